/*
 * Checks the distribution reader by building whole replies in memory, running LerXml on them and
 * comparing the resulting fields with known fixtures. Payloads come partly from outside encoders
 * and partly from the platform's own, so that decoding is not merely tested against its own
 * counterpart. Resposta wraps the payloads in a reply, and small text substitutions in the
 * fixtures produce the variants. The later tests cover failures: which exception is raised, which
 * message it carries and what remains readable afterwards. The outside encoders need gzip, base64
 * and python3 on the machine.
 */
#include "dfe/xml/pcnRetDistDFeInt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "dfe/xml/pcnDistDFeInt.h"
#include "dfe/xml/testsupport/ValidacaoSchema.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"
#include "platform/testsupport/PicoMemoria.h"

namespace {

// Repeated here because the reader's own constant sits in an unnamed namespace; the expected XML
// texts are built with it.
const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The NF-e layer registers the real converter at start-up; this stand-in knows two codes.
TpcnTpEvento ConversorNFeTeste(bool& ok, std::string_view s) {
  // ok is set first and taken back at the end, so each known code can return directly.
  ok = true;
  if (s == "110111") return TpcnTpEvento::teCancelamento;
  if (s == "210210") return TpcnTpEvento::teManifDestCiencia;
  ok = false;
  return TpcnTpEvento::teNaoMapeado;
}

class TRetDistDFeIntTest : public ::testing::Test {
 protected:
  // Registers a converter for "NFe" only. The CT-e event test counts on that family having none
  // and expects teNaoMapeado.
  void SetUp() override { RegistrarConversorTpEvento(&ConversorNFeTeste, "NFe"); }
};

// Payloads made by encoders outside our code, each with its own Base64.
std::string PorGzip(const std::string& doc) {
  // The -n option leaves file name and time out of the gzip header, so equal input gives equal
  // bytes. The base64 tool may wrap its output, in which case the payload also carries line breaks
  // through the decoder.
  return ExecutarFiltro("gzip -c -n -9 | base64", doc);
}
std::string PorZlib(const std::string& doc) {
  // Reads and compresses raw bytes through sys.stdin.buffer, so no text decoding in Python can
  // alter the document.
  return ExecutarFiltro(
      "python3 -c \"import sys,zlib,base64; "
      "sys.stdout.write(base64.b64encode(zlib.compress(sys.stdin.buffer.read())).decode())\"",
      doc);
}
std::string PorZip(const std::string& doc) {
  // The archive holds one deflated member. It must be closed before getvalue, because closing
  // writes the central directory that a zip file needs.
  return ExecutarFiltro(
      "python3 -c \"import sys,io,zipfile,base64; b=io.BytesIO(); "
      "z=zipfile.ZipFile(b,'w',zipfile.ZIP_DEFLATED); z.writestr('doc.xml', "
      "sys.stdin.buffer.read()); z.close(); "
      "sys.stdout.write(base64.b64encode(b.getvalue()).decode())\"",
      doc);
}
// The platform's own encoder, for the cases that only need some valid payload.
std::string PorPlataforma(const std::string& doc) { return CodificarBase64(CompactarGZip(doc)); }

// One docZip entry. Resposta inserts these strings into the markup without escaping, so they must
// not contain XML special characters.
struct Doc {
  std::string NSU;
  std::string schema;
  std::string payload;
};

// The default NSUs lie just above 2147483647, the largest signed 32-bit value, so any test using
// them would notice a narrowing to int. They are padded to 15 digits, and the zeros must come back
// too.
std::string Resposta(const std::vector<Doc>& docs, const std::string& ultNSU = "000002147483649",
                     const std::string& maxNSU = "000002147483700") {
  std::string r =
      "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
      "<tpAmb>1</tpAmb><verAplic>1.7.6</verAplic><cStat>138</cStat>"
      "<xMotivo>Documento(s) localizado(s)</xMotivo><dhResp>2026-12-15T10:20:30-03:00</dhResp>"
      "<ultNSU>" +
      ultNSU + "</ultNSU><maxNSU>" + maxNSU + "</maxNSU>";
  // With no documents the loteDistDFeInt group is left out altogether, which the reader must
  // accept as a successful reply.
  if (!docs.empty()) {
    r += "<loteDistDFeInt>";
    for (const auto& d : docs)
      r += "<docZip NSU=\"" + d.NSU + "\" schema=\"" + d.schema + "\">" + d.payload + "</docZip>";
    r += "</loteDistDFeInt>";
  }
  return r + "</retDistDFeInt>";
}

// A fixture file may end with a line break, whereas an extracted group stops at its closing tag.
// The expected text is trimmed to match.
std::string SemFimDeLinha(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

TEST_F(TRetDistDFeIntTest, FourKindsOfNFeDocumentsDecodeToTheirOwnBytes) {
  const std::string resNFe = LerFixture("dist_resNFe.xml");
  const std::string procNFe = LerFixture("dist_procNFe.xml");
  const std::string resEvento = LerFixture("dist_resEvento.xml");
  const std::string procEvento = LerFixture("dist_procEventoNFe.xml");
  // The summary fixtures are validated first, so a later mismatch points to the reader and not to
  // an invalid sample.
  ASSERT_EQ(ErrosSchemaNFe(resNFe, "resNFe_v1.01.xsd"), "");
  ASSERT_EQ(ErrosSchemaNFe(resEvento, "resEvento_v1.01.xsd"), "");
  // Each document kind is paired with a different encoder: gzip, zlib, the platform's own and zip.
  // The NSUs run from 2147483646 to 2147483649 and so cross the signed 32-bit limit within one
  // reply.
  const std::vector<Doc> docs = {
      {"000002147483646", "resNFe_v1.01.xsd", PorGzip(resNFe)},
      {"000002147483647", "procNFe_v4.00.xsd", PorZlib(procNFe)},
      {"000002147483648", "resEvento_v1.01.xsd", PorPlataforma(resEvento)},
      {"000002147483649", "procEventoNFe_v1.00.xsd", PorZip(procEvento)},
  };
  const std::string xml = Resposta(docs);
  ASSERT_EQ(ErrosSchemaNFe(xml, "retDistDFeInt_v1.01.xsd"), "");

  TRetDistDFeInt r("NFe");
  // LerXml works on the text placed in Leitor.Arquivo; there is no parameter for it.
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.XML, xml);
  EXPECT_EQ(r.versao, "1.01");
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.verAplic, "1.7.6");
  EXPECT_EQ(r.cStat, 138);
  EXPECT_EQ(r.xMotivo, "Documento(s) localizado(s)");
  // The expected text has the local time as sent; the -03:00 offset neither shifts it nor appears
  // in it.
  EXPECT_EQ(r.dhResp.IsoDateTime(), "2026-12-15T10:20:30");
  EXPECT_EQ(r.ultNSU, "000002147483649");
  EXPECT_EQ(r.maxNSU, "000002147483700");
  ASSERT_EQ(r.docZip().Count(), 4);

  const auto& a = r.docZip().GetItem(0);
  EXPECT_EQ(a.NSU, "000002147483646");
  EXPECT_EQ(a.schema, TSchemaDFe::schresNFe);
  // The payload must be kept exactly as delivered, including any line breaks the encoder put in.
  EXPECT_EQ(a.InfZip, docs[0].payload);
  EXPECT_EQ(a.XML, kDeclaracao + SemFimDeLinha(resNFe));
  EXPECT_EQ(a.resDFe.chDFe, "35261211222333000181550010000001231123456780");
  EXPECT_EQ(a.resDFe.CNPJCPF, "11222333000181");
  // An ampersand has to be escaped in XML text, so this shows that field values are unescaped,
  // while a.XML above keeps the markup of the document.
  EXPECT_EQ(a.resDFe.xNome, "Peças & Serviços Ltda");
  EXPECT_EQ(a.resDFe.IE, "110042490114");
  EXPECT_EQ(a.resDFe.dhEmi.IsoDateTime(), "2026-12-14T09:30:00");
  EXPECT_EQ(a.resDFe.tpNF, TpcnTipoNFe::tnSaida);
  EXPECT_EQ(a.resDFe.vNF, TDecimal::FromString("1234.56"));
  EXPECT_EQ(a.resDFe.digVal, "q8Zp2mJ6C1b0Wg3wN5mH2kQ0f3s=");
  EXPECT_EQ(a.resDFe.dhRecbto.IsoDateTime(), "2026-12-14T09:31:05");
  EXPECT_EQ(a.resDFe.nProt, "135260000000001");
  EXPECT_EQ(a.resDFe.cSitDFe, TSituacaoDFe::snAutorizado);
  EXPECT_TRUE(a.resDFe.cSitDFeInformado);
  EXPECT_EQ(a.resEvento.nProt, "") << "only the matching part is filled";

  const auto& b = r.docZip().GetItem(1);
  EXPECT_EQ(b.schema, TSchemaDFe::schprocNFe);
  EXPECT_EQ(b.XML, kDeclaracao + SemFimDeLinha(procNFe));
  // A full document has its key taken from the Id attribute of infNFe, not from a chNFe tag as in
  // the summary.
  EXPECT_EQ(b.resDFe.chDFe, "35261211222333000181550010000001241123456796");
  EXPECT_EQ(b.resDFe.CNPJCPF, "11222333000181");
  EXPECT_EQ(b.resDFe.xNome, "Indústria Exemplo S/A");
  EXPECT_EQ(b.resDFe.IE, "110042490114");
  EXPECT_EQ(b.resDFe.dhEmi.IsoDateTime(), "2026-12-13T08:00:00");
  EXPECT_EQ(b.resDFe.tpNF, TpcnTipoNFe::tnEntrada);
  EXPECT_EQ(b.resDFe.vNF, TDecimal::FromString("510.25"));
  EXPECT_EQ(b.resDFe.nProt, "135260000000002");
  // The protocol in this fixture carries status 101, which the reader maps to cancelled.
  EXPECT_EQ(b.resDFe.cSitDFe, TSituacaoDFe::snCancelado);
  EXPECT_TRUE(b.resDFe.cSitDFeInformado);

  const auto& c = r.docZip().GetItem(2);
  EXPECT_EQ(c.schema, TSchemaDFe::schresEvento);
  EXPECT_EQ(c.XML, kDeclaracao + SemFimDeLinha(resEvento));
  EXPECT_EQ(c.resEvento.cOrgao, 35);
  // Eleven digits: the shared CNPJCPF field holds a person's CPF here, and a company's CNPJ in the
  // summary above.
  EXPECT_EQ(c.resEvento.CNPJCPF, "12345678909");
  EXPECT_EQ(c.resEvento.chDFe, "35261211222333000181550010000001241123456796");
  EXPECT_EQ(c.resEvento.dhEvento.IsoDateTime(), "2026-12-14T11:00:00");
  // Depends on the converter from SetUp, which maps 110111 to this value.
  EXPECT_EQ(c.resEvento.tpEvento, TpcnTpEvento::teCancelamento);
  EXPECT_EQ(c.resEvento.nSeqEvento, 1);
  EXPECT_EQ(c.resEvento.xEvento, "Cancelamento");
  EXPECT_EQ(c.resEvento.dhRecbto.IsoDateTime(), "2026-12-14T11:00:02");
  EXPECT_EQ(c.resEvento.nProt, "135260000000009");

  const auto& d = r.docZip().GetItem(3);
  EXPECT_EQ(d.NSU, "000002147483649");
  EXPECT_EQ(d.schema, TSchemaDFe::schprocEventoNFe);
  EXPECT_EQ(d.XML, SemFimDeLinha(procEvento)) << "its own declaration is kept, not doubled";
  const TprocEvento& e = d.procEvento;
  EXPECT_EQ(e.Id, "ID2102103526121122233300018155001000000123112345678001");
  EXPECT_EQ(e.cOrgao, 91);
  EXPECT_EQ(e.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_TRUE(e.tpAmbInformado);
  EXPECT_EQ(e.CNPJ, "99888777000150");
  EXPECT_EQ(e.chDFe, "35261211222333000181550010000001231123456780");
  EXPECT_EQ(e.dhEvento.IsoDateTime(), "2026-12-14T15:00:00");
  EXPECT_EQ(e.tpEvento, TpcnTpEvento::teManifDestCiencia);
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.verEvento, "1.00");
  EXPECT_EQ(e.detEvento.versao, "1.00");
  EXPECT_EQ(e.detEvento.descEvento, "Ciencia da Operacao");
  EXPECT_EQ(e.detEvento.xJust, "Justificativa & motivo");
  EXPECT_EQ(e.detEvento.itensAverbados.Count(), 0);
  // The registration has an Id of its own. Comparing it with the event's Id above shows that the
  // reader moved from one group to the other.
  EXPECT_EQ(e.RetinfEvento.Id, "ID891260000000077");
  EXPECT_EQ(e.RetinfEvento.verAplic, "AN_1.4.0");
  EXPECT_EQ(e.RetinfEvento.cOrgao, 91);
  EXPECT_EQ(e.RetinfEvento.cStat, 135);
  EXPECT_EQ(e.RetinfEvento.xMotivo, "Evento registrado e vinculado a NF-e");
  EXPECT_EQ(e.RetinfEvento.tpEvento, TpcnTpEvento::teManifDestCiencia);
  EXPECT_EQ(e.RetinfEvento.xEvento, "Ciência da Operação");
  EXPECT_EQ(e.RetinfEvento.CNPJDest, "99888777000150");
  EXPECT_EQ(e.RetinfEvento.dhRegEvento.IsoDateTime(), "2026-12-14T15:00:05");
  EXPECT_EQ(e.RetinfEvento.nProt, "891260000000077");
}

// 4294967296 is 2 to the power of 32, so an NSU cut to 32 bits would become 0, and 4294967299
// would become 3. The value is read from a reply and passed on to the next request, where it must
// appear with its leading zeros.
TEST_F(TRetDistDFeIntTest, NSUAbove32BitsSurvivesTheRoundTrip) {
  TRetDistDFeInt r("NFe");
  r.Leitor.Arquivo = Resposta({}, "000004294967296", "000004294967299");
  ASSERT_TRUE(r.LerXml());
  TDistDFeInt pedido("1.01", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "", "consChNFe",
                     "chNFe", true);
  pedido.CNPJCPF = "11222333000181";
  pedido.cUFAutor = 35;
  // Assigned from text to text, with no numeric step in between that could drop zeros or high
  // digits.
  pedido.ultNSU = r.ultNSU;
  ASSERT_TRUE(pedido.GerarXML());
  EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
            "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
            "<tpAmb>1</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>"
            "<distNSU><ultNSU>000004294967296</ultNSU></distNSU></distDFeInt>");
  EXPECT_EQ(r.maxNSU, "000004294967299");
}

TEST_F(TRetDistDFeIntTest, TransportDocumentTakesItsServiceValue) {
  const std::string cte = LerFixture("dist_procCTe.xml");
  TRetDistDFeInt r("CTe");
  // Resposta writes the NF-e namespace, and this turns it into the CT-e one. The closing quote in
  // the pattern keeps the change out of the payload, since Base64 has no quote character.
  r.Leitor.Arquivo = SubstituirTexto(
      Resposta({{"000000000000010", "procCTe_v4.00.xsd", PorZlib(cte)}}), "/nfe\"", "/cte\"");
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip().Count(), 1);
  const auto& i = r.docZip().GetItem(0);
  EXPECT_EQ(i.schema, TSchemaDFe::schprocCTe);
  EXPECT_EQ(i.XML, kDeclaracao + SemFimDeLinha(cte));
  EXPECT_EQ(i.resDFe.chDFe, "35261211222333000181570010000000771000007778");
  EXPECT_EQ(i.resDFe.xNome, "Transportes Exemplo");
  EXPECT_EQ(i.resDFe.dhEmi.IsoDateTime(), "2026-12-10T07:45:00");
  // The document has no NF-e total, so this amount comes from vTPrest through the reader's
  // fallback.
  EXPECT_EQ(i.resDFe.vNF, TDecimal::FromString("870.40"));
  EXPECT_EQ(i.resDFe.nProt, "135260000000555");
  // Among the protocol statuses, 132 is the one that leads to this value.
  EXPECT_EQ(i.resDFe.cSitDFe, TSituacaoDFe::snEncerrado);
}

TEST_F(TRetDistDFeIntTest, TransportEventWithItsDetailsAndRegistration) {
  const std::string ev = LerFixture("dist_procEventoCTe.xml");
  TRetDistDFeInt r("CTe");
  // The reply keeps the NF-e namespace although the reader is set up for "CTe": the family comes
  // from the constructor argument, not from the namespace.
  r.Leitor.Arquivo = Resposta({{"000000000000011", "procEventoCTe_v4.00.xsd", PorZip(ev)}});
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip().Count(), 1);
  const auto& i = r.docZip().GetItem(0);
  EXPECT_EQ(i.schema, TSchemaDFe::schprocEventoCTe);
  EXPECT_EQ(i.XML, kDeclaracao + SemFimDeLinha(ev));
  const TprocEvento& e = i.procEvento;
  EXPECT_EQ(e.Id, "ID6101103526121122233300018157001000000077100000777801");
  EXPECT_EQ(e.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(e.chDFe, "35261211222333000181570010000000771000007778");
  EXPECT_EQ(e.nSeqEvento, 2);
  EXPECT_EQ(e.tpEvento, TpcnTpEvento::teNaoMapeado) << "no converter registered for CT-e here";
  EXPECT_EQ(e.detEvento.descEvento, "Averbação para Exportação");
  EXPECT_EQ(e.detEvento.tpAutor, 5);
  EXPECT_EQ(e.detEvento.verAplic, "SVRS1");
  // Both angle brackets must return as plain characters, although a '<' can stand in XML text only
  // in escaped form.
  EXPECT_EQ(e.detEvento.xJust, "Carga <a granel>");
  EXPECT_EQ(e.detEvento.CTe.chCTe, "35261211222333000181570010000000771000007778");
  EXPECT_EQ(e.detEvento.CTe.modal, TpcteModal::mdAquaviario);
  EXPECT_EQ(e.detEvento.CTe.nProt, "135260000000555");
  EXPECT_EQ(e.detEvento.CTe.dhRecbto.IsoDateTime(), "2026-12-10T07:45:09");
  EXPECT_EQ(e.detEvento.emit.xNome, "Transportes & Cia");
  EXPECT_EQ(e.detEvento.emit.IE, "110042490114");
  // The second entry is the one checked in detail: if the loop kept reading the first group, the
  // count might still be right but these values would not.
  ASSERT_EQ(e.detEvento.itensAverbados.Count(), 2);
  const auto& a2 = e.detEvento.itensAverbados.GetItem(1);
  EXPECT_EQ(a2.dhEmbarque.IsoDateTime(), "2026-12-12T10:00:00");
  EXPECT_EQ(a2.dhAverbacao.IsoDateTime(), "2026-12-12T11:00:00");
  EXPECT_EQ(a2.nDue, "26BR0000012346");
  EXPECT_EQ(a2.nItem, 2);
  EXPECT_EQ(a2.nItemDue, 4);
  EXPECT_EQ(a2.qItem, 20);
  EXPECT_EQ(a2.motAlteracao, 2);
  EXPECT_EQ(e.RetinfEvento.Id, "ID135260000000777") << "read from retEventoCTe";
  EXPECT_EQ(e.RetinfEvento.cStat, 135);
  EXPECT_EQ(e.RetinfEvento.xEvento, "Averbação");
  EXPECT_EQ(e.RetinfEvento.nProt, "135260000000777");
}

// Three of the rows end as snAutorizado with the flag false: a missing code, the unknown code 9
// and protocol status 150. The value alone would look like a real authorisation, so every row
// checks the flag as well.
TEST_F(TRetDistDFeIntTest, SituationNotGivenIsVisible) {
  const std::string base = LerFixture("dist_resNFe.xml");
  const std::string proc = LerFixture("dist_procNFe.xml");
  struct Caso {
    const char* name;
    std::string doc;
    TSituacaoDFe cSitDFe;
    bool informado;
  } casos[] = {
      {"cancelled summary", SubstituirTexto(base, "<cSitNFe>1</cSitNFe>", "<cSitNFe>3</cSitNFe>"),
       TSituacaoDFe::snCancelado, true},
      {"denied summary", SubstituirTexto(base, "<cSitNFe>1</cSitNFe>", "<cSitNFe>2</cSitNFe>"),
       TSituacaoDFe::snDenegado, true},
      {"absent situation", SubstituirTexto(base, "<cSitNFe>1</cSitNFe>", ""),
       TSituacaoDFe::snAutorizado, false},
      {"unknown situation", SubstituirTexto(base, "<cSitNFe>1</cSitNFe>", "<cSitNFe>9</cSitNFe>"),
       TSituacaoDFe::snAutorizado, false},
      {"protocol status outside the four",
       SubstituirTexto(proc, "<cStat>101</cStat>", "<cStat>150</cStat>"),
       TSituacaoDFe::snAutorizado, false},
      {"protocol status 110 denies",
       SubstituirTexto(proc, "<cStat>101</cStat>", "<cStat>110</cStat>"), TSituacaoDFe::snDenegado,
       true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetDistDFeInt r("NFe");
    // The schema name says resNFe even for the rows built from the full document. They are still
    // read as full documents, since the groups in the text select the part to fill.
    r.Leitor.Arquivo = Resposta({{"1", "resNFe_v1.01.xsd", PorPlataforma(caso.doc)}});
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.docZip().Count(), 1);
    EXPECT_EQ(r.docZip().GetItem(0).resDFe.cSitDFe, caso.cSitDFe);
    EXPECT_EQ(r.docZip().GetItem(0).resDFe.cSitDFeInformado, caso.informado);
  }
}

TEST_F(TRetDistDFeIntTest, SummaryOfAPersonGivesTheCPF) {
  const std::string doc = SubstituirTexto(LerFixture("dist_resNFe.xml"),
                                          "<CNPJ>11222333000181</CNPJ>", "<CPF>12345678909</CPF>");
  // Confirms that the edited summary is still valid, so the CPF form is one the schema allows and
  // not just one the reader tolerates.
  ASSERT_EQ(ErrosSchemaNFe(doc, "resNFe_v1.01.xsd"), "");
  TRetDistDFeInt r("NFe");
  r.Leitor.Arquivo = Resposta({{"1", "resNFe_v1.01.xsd", PorPlataforma(doc)}});
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.docZip().GetItem(0).resDFe.CNPJCPF, "12345678909");
}

// The bad entry is the third of four, so each row can show that the two before it are kept, that
// it stays in the list itself and that the fourth is not reached.
TEST_F(TRetDistDFeIntTest, ABadDocumentStopsTheReadingAndKeepsTheOnesBefore) {
  const std::string bom = PorPlataforma(LerFixture("dist_resNFe.xml"));
  // 4096 bytes against a limit of 4000 in its row. The text is not XML, which does not matter,
  // because decompression stops first.
  const std::string grande(4096, 'x');
  const std::string gz = CompactarGZip(LerFixture("dist_resEvento.xml"));
  // Each row fails at a different step: Base64, format detection, decompression, size limit,
  // schema name or byte check. The row with the NUL gives its length, 18, explicitly, because a
  // plain literal would end at the NUL: 8 characters, the NUL and 9 more. The message counts from
  // 1 and so reports position 9.
  struct Caso {
    const char* name;
    Doc ruim;
    std::size_t limite;
    std::string mensagem;
  } casos[] = {
      {"payload is not Base64",
       {"3", "resNFe_v1.01.xsd", "@@@"},
       kLimiteDescompactacaoPadrao,
       "Conteúdo Base64 inválido"},
      {"payload is not compressed",
       {"3", "resNFe_v1.01.xsd", CodificarBase64("<resNFe/>")},
       kLimiteDescompactacaoPadrao,
       "Formato de dados compactados não reconhecido"},
      {"gzip cut short",
       {"3", "resNFe_v1.01.xsd", CodificarBase64(gz.substr(0, gz.size() / 2))},
       kLimiteDescompactacaoPadrao,
       "Dados compactados corrompidos"},
      {"document larger than the limit",
       {"3", "resNFe_v1.01.xsd", PorPlataforma(grande)},
       4000,
       "Conteúdo descompactado maior que o limite de 4000 bytes"},
      {"unknown schema",
       {"3", "resXYZ_v1.00.xsd", bom},
       kLimiteDescompactacaoPadrao,
       "\"schresXYZ\" não é um valor TSchemaDFe válido."},
      {"document with a NUL byte",
       {"3", "resNFe_v1.01.xsd", PorPlataforma(std::string("<resNFe>\0</resNFe>", 18))},
       kLimiteDocumentoDFe,
       "Erro ao ler o XML: caractere nulo na posição 9"},
      {"document in an encoding libxml2 does not know",
       {"3", "resNFe_v1.01.xsd",
        PorPlataforma("<?xml version=\"1.0\" encoding=\"X-DESCONHECIDA\"?><resNFe/>")},
       kLimiteDocumentoDFe,
       "Erro ao ler o XML: codificação não suportada: \"X-DESCONHECIDA\""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetDistDFeInt r("NFe");
    // Set before the reading because each payload is decompressed under the limit in force at that
    // moment. The two valid documents must fit within it as well, even in the row that uses 4000.
    r.LimiteDescompactacao = caso.limite;
    r.Leitor.Arquivo = Resposta({{"1", "resNFe_v1.01.xsd", bom},
                                 {"2", "resNFe_v1.01.xsd", bom},
                                 caso.ruim,
                                 {"4", "resNFe_v1.01.xsd", bom}});
    try {
      r.LerXml();
      // Reached only if nothing was raised; without it a reading that wrongly succeeds would pass
      // the try block unnoticed.
      ADD_FAILURE() << "no error raised";
    } catch (const ERetDistDFeIntException& e) {
      EXPECT_EQ(std::string(e.what()), caso.mensagem);
    }
    // Two complete items plus the failing one, which was added to the list before its contents
    // were read.
    ASSERT_EQ(r.docZip().Count(), 3);
    EXPECT_EQ(r.docZip().GetItem(0).resDFe.nProt, "135260000000001");
    EXPECT_EQ(r.docZip().GetItem(1).resDFe.nProt, "135260000000001");
    EXPECT_EQ(r.docZip().GetItem(2).NSU, "3");
    // Every failure in the table happens before LerDocumento, the place where XML is assigned.
    EXPECT_EQ(r.docZip().GetItem(2).XML, "");
    // The reply header is read before the documents and is not undone by the exception.
    EXPECT_EQ(r.cStat, 138);
  }
}

TEST_F(TRetDistDFeIntTest, ADecompressionBombStopsAtTheDocumentsBound) {
  // 1 GiB of zeros in some 1 MB: a thousand gzip members of one MiB each, which the reader joins.
  const std::string membro = CompactarGZip(std::string(1u << 20, '\0'));
  std::string bomba;
  // Concatenated gzip members form one valid stream, so this expands to 1024 times 1 MiB. The
  // default limit of 4 MiB equals four members and is passed at the fifth.
  for (int i = 0; i < 1024; ++i) bomba += membro;
  TRetDistDFeInt r("NFe");
  r.Leitor.Arquivo = Resposta({{"1", "resNFe_v1.01.xsd", CodificarBase64(bomba)}});
  // Created after the payload is built, so the memory used to prepare the input is not charged to
  // the reading.
  teste::TPicoMemoria memoria;
  try {
    r.LerXml();
    ADD_FAILURE() << "no error raised";
  } catch (const ERetDistDFeIntException& e) {
    EXPECT_EQ(std::string(e.what()), "Conteúdo descompactado maior que o limite de " +
                                         std::to_string(kLimiteDocumentoDFe) + " bytes");
  }
  // The bound leaves ample room for the reply text and its copies, yet lies far below the 1024 MiB
  // that full decompression would take.
  EXPECT_LT(memoria.AcimaDoInicioMB(), 200.0);
}

TEST_F(TRetDistDFeIntTest, AReplyLibxml2WouldRefuseIsRefused) {
  const std::string doc = PorPlataforma(LerFixture("dist_resNFe.xml"));
  // The explicit length of 8 covers the NUL and the seven characters of <cStat>. Without it the
  // string would be empty and the tag would simply vanish from the reply.
  const std::string nulo = SubstituirTexto(Resposta({{"1", "resNFe_v1.01.xsd", doc}}), "<cStat>",
                                           std::string("\0<cStat>", 8));
  TRetDistDFeInt r("NFe");
  r.Leitor.Arquivo = nulo;
  EXPECT_THROW(r.LerXml(), ERetDistDFeIntException);
  // The same reader object is used again after a failure. This time the declared encoding is the
  // cause, and the document inside is a good one.
  r.Leitor.Arquivo =
      "<?xml version=\"1.0\" encoding=\"EBCDIC-XX\"?>" + Resposta({{"1", "resNFe_v1.01.xsd", doc}});
  EXPECT_THROW(r.LerXml(), ERetDistDFeIntException);
}

// Feeds the reader a reply from another service. The object is new, so the checks that follow
// compare with the initial values and show that nothing was assigned.
TEST_F(TRetDistDFeIntTest, ReplyWithoutItsGroupReadsNothing) {
  TRetDistDFeInt r("NFe");
  r.Leitor.Arquivo = LerFixture("retConsStatServ.xml");
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(r.cStat, 0);
  EXPECT_EQ(r.versao, "");
  EXPECT_EQ(r.docZip().Count(), 0);
}

TEST_F(TRetDistDFeIntTest, ReadsFromAFile) {
  namespace fs = std::filesystem;
  // The file goes to the system's temporary directory and is removed below, before the assertions
  // on its contents.
  const fs::path arquivo = fs::temp_directory_path() / "tessaly_retDistDFeInt_teste.xml";
  {
    // Binary mode keeps line ends as they are, and the surrounding block closes the stream, so the
    // whole text is on disk before it is read.
    std::ofstream f(arquivo, std::ios::binary);
    f << Resposta({{"7", "resNFe_v1.01.xsd", PorPlataforma(LerFixture("dist_resNFe.xml"))}});
  }
  TRetDistDFeInt r("NFe");
  ASSERT_TRUE(r.LerXMLFromFile(arquivo.string()));
  fs::remove(arquivo);
  ASSERT_EQ(r.docZip().Count(), 1);
  EXPECT_EQ(r.docZip().GetItem(0).NSU, "7");
  // The file is gone by now, so loading fails, and the error must arrive as the reader's own
  // exception type.
  EXPECT_THROW(r.LerXMLFromFile(arquivo.string()), ERetDistDFeIntException);
}

}  // namespace
