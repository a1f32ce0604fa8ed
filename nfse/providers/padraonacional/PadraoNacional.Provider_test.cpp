/*
 * Exercises the national-standard NFS-e provider end to end: the component under test sends to a
 * local test server, and the assertions look at both sides of the exchange. A typical test scripts
 * the reply for a named route, calls one operation of the component, then checks the request the
 * server recorded, the response object under WebService(), the notes in NotasFiscais() and the
 * files on disk. Replies have to be scripted before the call that consumes them, and response
 * objects are read after it, since they belong to the component and are filled by the operation.
 * Other tests expect a refusal and check that the server saw no request. Two tests mostly skip the
 * network and look at the provider's configuration tables and its error parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "nfse/providers/padraonacional/testsupport/ComponenteNacional.h"
#include "nfse/providers/padraonacional/testsupport/PadraoNacionalTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using nlohmann::json;
using teste_nacional::PreencherNota;
using teste_nfse::TRespostaNFSe;

// The access key used throughout. It has the 50 digits the provider insists on, so the refusal
// tests derive their bad keys by cutting or altering it.
const std::string kChave = "35503082211222333000181000000000000012326120000001";
const std::string kNs = "http://www.sped.fazenda.gov.br/nfse";

// An event of the national environment for the key: type code and sequence.
std::string Evento(const std::string& chave, const std::string& codigo, const std::string& seq) {
  // The Id joins the prefix, the key, the type code and the three-digit sequence. The sequence is
  // passed as text to keep its zeros: "001" is written as is, and the tests expect it back as the
  // number 1.
  return "<evento xmlns=\"" + kNs + "\" versao=\"1.00\"><infEvento Id=\"EVT" + chave + codigo +
         seq + "\"><verAplic>SefinNac</verAplic><ambGer>2</ambGer><nSeqEvento>" + seq +
         "</nSeqEvento><dhProc>2026-12-02T09:00:00-03:00</dhProc><nDFe>5</nDFe><pedRegEvento "
         "versao=\"1.00\"><infPedReg Id=\"PRE1\"><chNFSe>" +
         chave + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
}

// googletest builds a new fixture for each test, so notes, configuration and scripted replies do
// not carry over between tests. Within one test they do, which is why the loops below clear state
// themselves.
class ProviderNacional : public teste_nfse::TNFSeServidorFixture {
 protected:
  // The base set-up has to run first, because the lines after it already use the server it
  // provides.
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    Servidor().Apontar(comp);
    // The "/nacional" suffix becomes the start of every path the tests expect, such as
    // "/nacional/nfse" for an emission.
    teste_nacional::ConfigurarNacional(comp, Servidor().Base() + "/nacional");
    // Expected documents contain literal times such as 2026-12-02T08:30:00-03:00, so the offset
    // must not depend on the machine running the tests.
    teste_nacional::FusoFixo(comp);
    TConfiguracoesNFSe& c = comp.Configuracoes();
    c.Geral().SetSalvar(false);
    c.WebServices().SetSalvar(false);
    // Of the three save switches only this one is on; the tests that look for XML and PDF files
    // depend on it.
    c.Arquivos().SetSalvar(true);
  }
  // Adds a filled note to the component and returns a reference into its list. The reference is
  // good only while the note stays there, so it must not be used after NotasFiscais().Clear().
  TNotaFiscal& Nota(int k) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    PreencherNota(k, n.NFSe());
    return n;
  }
  // The note's DPS as the writer writes it, unsigned.
  std::string Dps(int k) {
    TNFSe n;
    PreencherNota(k, n);
    std::string xml, a;
    comp.Provider()->GerarXml(n, xml, a);
    return xml;
  }
  TRAZeROVaZ comp;
};

// Follows one note through the whole round trip: request, reply, reread note and saved files.
TEST_F(ProviderNacional, EmissionPostsTheSignedDpsAndLoadsTheReturnedNote) {
  TNotaFiscal& nota = Nota(0);
  // The returned NFS-e wraps the DPS of the same note 0 that is about to be sent. That is what
  // allows the fields read back to be compared with the original further down.
  Servidor().Responder(
      "nacional-emitir",
      {TRespostaNFSe::ComJson({{"tipoAmbiente", 2},
                               {"dataHoraProcessamento", "2026-12-01T10:21:00.123-03:00"},
                               {"idDPS", "DPS355030821122233300018100001000000000000123"},
                               {"chaveAcesso", kChave},
                               {"nfseXmlGZipB64", TRespostaNFSe::GzipB64(teste_nacional::MontarNFSe(
                                                      Dps(0), kChave, "77"))}},
                              201)});
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_EQ(Erros(r), "");
  EXPECT_TRUE(r.Sucesso);

  // The request: one JSON member whose document, decoded by Python, is the signed DPS on one
  // line without declaration, valid, its signature sound.
  auto q = Servidor().Requisicoes("nacional-emitir");
  // An ASSERT rather than an EXPECT, because the lines after it index q[0] and would read past an
  // empty list.
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Metodo, "POST");
  EXPECT_EQ(q[0].Caminho, "/nacional/nfse");
  EXPECT_EQ(q[0].Cabecalho("Content-Type"), "application/json");
  ASSERT_TRUE(q[0].Json.is_object());
  EXPECT_EQ(q[0].Json.size(), 1u);
  EXPECT_EQ(q[0].MembroNacional, "dpsXmlGZipB64");
  EXPECT_EQ(q[0].ErroNacional, "");
  const std::string& dps = q[0].DocumentoNacional;
  // With a start position of 0, rfind can only match at the beginning, so this is a prefix test.
  // The Id is "DPS" and 42 digits, among them the municipality 3550308, the CNPJ 11222333000181,
  // the series 00001 and the number 000000000000123.
  EXPECT_EQ(dps.rfind("<DPS xmlns=\"" + kNs + "\" versao=\"1.00\"><infDPS Id=\"" +
                          "DPS355030821122233300018100001000000000000123\">",
                      0),
            0u)
      << dps;
  EXPECT_EQ(dps.find_first_of("\r\n"), std::string::npos);
  // The schema check and the signature check complement each other: a document can fit the schema
  // and still carry a signature that does not match its content.
  EXPECT_EQ(teste_nacional::ValidarNoEsquema(dps, "nacional_v1.00/DPS_v1.00.xsd"), "");
  EXPECT_EQ(teste_nacional::VerificarAssinatura(dps, "infDPS"), "");
  EXPECT_NE(dps.find("<Signature"), std::string::npos);
  EXPECT_FALSE(q[0].Sujeito.empty());  // the client certificate went along

  // The reply: the note of that DPS got its NFS-e, the access key and the public link.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  // Compares addresses, not contents: the reply must be loaded into the note that was sent, not
  // into a second one appended to the list.
  EXPECT_EQ(&comp.NotasFiscais()[0], &nota);
  const TNFSe& n = nota.NFSe();
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.ChaveAcesso, kChave);
  const std::string link = "https://consulta.exemplo/?tpc=1&chave=" + kChave;
  EXPECT_EQ(n.Link, link);
  EXPECT_EQ(r.Link, link);  // a link, not the key
  EXPECT_EQ(r.idNota, "DPS355030821122233300018100001000000000000123");
  // The reply says 10:21:00.123-03:00 and the expected value is exactly 10:21:00, so the
  // milliseconds are dropped when the time is read.
  EXPECT_EQ(r.Data, TDateTime::EncodeDateTime(2026, 12, 1, 10, 21, 0));
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos[0].ChaveDFe, kChave);
  EXPECT_TRUE(nota.Confirmada);

  // The note read from the returned NFS-e is the note sent.
  TNFSe original;
  // The component's note was overwritten by the reply, so the values sent have to be produced
  // again. This relies on PreencherNota giving the same data for the same index.
  PreencherNota(0, original);
  EXPECT_EQ(n.InfID.ID, "DPS355030821122233300018100001000000000000123");
  EXPECT_EQ(n.IdentificacaoRps.Numero, original.IdentificacaoRps.Numero);
  EXPECT_EQ(n.DataEmissao, original.DataEmissao);
  EXPECT_EQ(n.Competencia, original.Competencia);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.RazaoSocial, original.Prestador.RazaoSocial);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, original.Tomador.IdentificacaoTomador.CpfCnpj);
  EXPECT_EQ(n.Tomador.RazaoSocial, original.Tomador.RazaoSocial);
  EXPECT_EQ(n.Tomador.Endereco.CEP, original.Tomador.Endereco.CEP);
  EXPECT_EQ(n.Servico.ItemListaServico, original.Servico.ItemListaServico);
  EXPECT_EQ(n.Servico.Discriminacao, original.Servico.Discriminacao);
  EXPECT_EQ(n.Servico.Valores.ValorServicos, original.Servico.Valores.ValorServicos);
  EXPECT_EQ(n.Servico.Valores.tribMun.pAliq, original.Servico.Valores.tribMun.pAliq);
  EXPECT_EQ(n.Servico.Valores.tribFed.vPis, original.Servico.Valores.tribFed.vPis);
  EXPECT_EQ(n.Servico.Valores.totTrib.vTotTribMun, original.Servico.Valores.totTrib.vTotTribMun);

  // The files: the signed DPS and the NFS-e as returned.
  auto rps = Arquivos("1231-rps.xml");  // number and series
  ASSERT_EQ(rps.size(), 1u);
  // The note keeps its signed DPS after the reply has been loaded, and the file must hold the same
  // text byte for byte.
  EXPECT_EQ(teste_rede::LerArquivo(rps[0]), nota.XmlRps());
  auto nfse = Arquivos("77-nfse.xml");
  ASSERT_EQ(nfse.size(), 1u) << Servidor().Docs();
  // NomeArq ends up pointing at the returned NFS-e, not at the DPS file written for the same
  // emission.
  EXPECT_EQ(nota.NomeArq, nfse[0]);
  EXPECT_NE(teste_rede::LerArquivo(nfse[0]).find("<nNFSe>77</nNFSe>"), std::string::npos);
}

// A refusal with status 400 still has a JSON body. Its errors must reach the response, while the
// note stays as it was before sending.
TEST_F(ProviderNacional, ServerErrorsLeaveTheNoteUnconfirmed) {
  TNotaFiscal& nota = Nota(0);
  Servidor().Responder(
      "nacional-emitir",
      {TRespostaNFSe::ComJson({{"dataHoraProcessamento", "2026-12-01T10:21:00-03:00"},
                               {"erros",
                                {{{"Codigo", "E0014"},
                                  {"Descricao", "Conjunto de dados <inválido>"},
                                  {"Complemento", "nDPS"}}}}},
                              400)});
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
  EXPECT_EQ(r.Erros[0].Codigo, "E0014");
  // The angle brackets must come through untouched; the text is taken from JSON and is not to be
  // treated as markup or escaped.
  EXPECT_EQ(r.Erros[0].Descricao, "Conjunto de dados <inválido>");
  // The service's "Complemento" has no field of its own in the error item and lands in Correcao.
  EXPECT_EQ(r.Erros[0].Correcao, "nDPS");
  EXPECT_FALSE(nota.Confirmada);
  EXPECT_EQ(nota.XmlNfse(), "");
  EXPECT_TRUE(Arquivos("77-nfse.xml").empty());
}

// Envio has three outcomes here: answered, sent without an answer, and not sent. Only the middle
// one leaves open whether the service processed the request, so mixing it up with the third could
// lead to a note being issued twice or given up wrongly.
TEST_F(ProviderNacional, EachReplyTellsHowFarItsRequestWent) {
  // what a settling of a note in doubt reads: whether the request may be at the service
  struct TCaso {
    const char* nome;
    TRespostaNFSe resposta;
    // Independent of success: an error status or an HTML page from a gateway still counts as
    // answered, because something replied over HTTP.
    TEnvioNFSe envio;
    // 0 stands for no HTTP status at all, as when the connection is dropped.
    int http;
  } casos[] = {
      {"issued", TRespostaNFSe::ComJson({{"idDPS", "x"}}, 201), TEnvioNFSe::enRespondido, 201},
      {"refused", TRespostaNFSe::ComJson({{"erros", {{{"Codigo", "E1"}}}}}, 400),
       TEnvioNFSe::enRespondido, 400},
      {"a gateway's page", TRespostaNFSe::ComEnvelope("<html>502</html>", 502, "text/html"),
       TEnvioNFSe::enRespondido, 502},
      {"dropped", TRespostaNFSe::Queda(), TEnvioNFSe::enSemResposta, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    // An emission takes a single DPS. Without clearing, the second round would hold two notes and
    // be refused before sending, and Envio would tell nothing about the reply.
    comp.NotasFiscais().Clear();
    Nota(2);
    Servidor().Responder("nacional-emitir", {c.resposta});
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(comp.WebService().Emite.Envio, c.envio);
    EXPECT_EQ(comp.WebService().Emite.CodigoHttp, c.http);
  }
  // a DPS the service does not hold
  Servidor().Responder("nacional-dps",
                       {TRespostaNFSe::ComJson({{"erro", {{"codigo", "E2220"}}}}, 404)});
  // This Id is well formed, so the query goes out and the 404 comes from the service. That still
  // counts as answered.
  comp.ConsultarDPSPorChave("DPS355030821122233300018100001000000000000123");
  EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.Envio, TEnvioNFSe::enRespondido);
  EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.CodigoHttp, 404);
  // The reply gives a code and no description, which leaves just the separating space between the
  // code and the bar.
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSeporRps), "E2220 |");
  // refused before anything left: a bad DPS Id, a closed port
  comp.ConsultarDPSPorChave("DPS1");
  EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.Envio, TEnvioNFSe::enNaoEnviado);
  // Nothing could be transmitted if the connection was never opened, so this must be told apart
  // from the dropped reply above, where the request may have arrived.
  teste_nacional::ConfigurarNacional(comp, "https://127.0.0.1:9/nacional");
  comp.ConsultarDPSPorChave("DPS355030821122233300018100001000000000000123");
  EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.Envio, TEnvioNFSe::enNaoEnviado)
      << Erros(comp.WebService().ConsultaNFSeporRps);
}

// The component starts with no notes, so the one found afterwards was added by the query.
TEST_F(ProviderNacional, NoteQueryByKeyAddsTheNote) {
  Servidor().Responder(
      "nacional-nfse",
      {TRespostaNFSe::ComJson({{"dataHoraProcessamento", "2026-12-01T10:21:00-03:00"},
                               {"nfseXmlGZipB64", TRespostaNFSe::GzipB64(teste_nacional::MontarNFSe(
                                                      Dps(2), kChave, "78"))}})});
  comp.ConsultarNFSePorChave(kChave);
  const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
  EXPECT_EQ(Erros(r), "");
  EXPECT_TRUE(r.Sucesso);
  auto q = Servidor().Requisicoes("nacional-nfse");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Metodo, "GET");
  EXPECT_EQ(q[0].Caminho, "/nacional/nfse/" + kChave);
  EXPECT_EQ(q[0].Corpo, "");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "78");
  // Index 2 yields RPS number 125, as index 0 yields 123. The number comes from the DPS inside the
  // NFS-e, while 78 is the number of the NFS-e itself.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero, "125");
  EXPECT_EQ(Arquivos("78-nfse.xml").size(), 1u);
}

// An unknown code must not cost the user the whole document: the query succeeds, the note is
// loaded, and the odd value is reported as an alert instead of an error.
TEST_F(ProviderNacional, CodesTheReaderDoesNotKnowAreAlertsOfTheReply) {
  // Starts from a good document and changes a single code, so the alert can have no other cause.
  std::string nfse = SubstituirTexto(teste_nacional::MontarNFSe(Dps(2), kChave, "78"),
                                     "<tpEmis>1</tpEmis>", "<tpEmis>8</tpEmis>");
  Servidor().Responder(
      "nacional-nfse",
      {TRespostaNFSe::ComJson({{"dataHoraProcessamento", "2026-12-01T10:21:00-03:00"},
                               {"nfseXmlGZipB64", TRespostaNFSe::GzipB64(nfse)}})});
  comp.ConsultarNFSePorChave(kChave);
  const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
  EXPECT_EQ(Erros(r), "");
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(r.Alertas.Count(), 1);
  // The alert has no code, only a text naming the note, the field and the value found.
  EXPECT_EQ(r.Alertas[0].Codigo, "");
  EXPECT_EQ(r.Alertas[0].Descricao, "NFS-e 78: tpEmis: código \"8\" desconhecido.");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  // The field keeps the value of a cleared note, not the first code of the table.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().infNFSe.tpEmis, TNFSe().infNFSe.tpEmis);
}

TEST_F(ProviderNacional, DanfsePdfWrittenOnlyWhenSaving) {
  // The length is given explicitly because the data contains a zero byte: built from the bare
  // literal, the string would stop after "%PDF-1.4\n". Together with the 0xff byte this shows
  // whether the PDF is handled as raw bytes or as text.
  const std::string pdf = std::string("%PDF-1.4\n\x00\xff binario\n%%EOF\n", 27);
  for (bool salvar : {true, false}) {
    SCOPED_TRACE(salvar);
    // Starts the round afresh; with the first round's request still recorded, the count below
    // would be 2.
    Servidor().Limpar();
    Servidor().Responder("nacional-danfse", {TRespostaNFSe::ComBytes(pdf)});
    comp.Configuracoes().Arquivos().SetSalvar(salvar);
    comp.ObterDANFSE(kChave);
    const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
    EXPECT_EQ(Erros(r), "");
    auto q = Servidor().Requisicoes("nacional-danfse");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Caminho, "/nacional/danfse/" + kChave);
    auto f = Arquivos(kChave + "-nfse.pdf");
    if (salvar) {
      ASSERT_EQ(f.size(), 1u);
      EXPECT_EQ(teste_rede::LerArquivo(f[0]), pdf);
    } else {
      EXPECT_TRUE(f.empty());
    }
  }
}

// The test sets no request ID: the provider has to derive it from the key, the event type and the
// request number, and then use it in the XML, in the response and in both file names.
TEST_F(ProviderNacional, SubstitutionEventPostedValidatedAndItsReplyRead) {
  const std::string substituta = "35503082211222333000181000000000000012426120000002";
  TInfEvento ev;
  TpedRegEvento& p = ev.pedRegEvento;
  p.verAplic = "Tessaly 1.0";
  p.dhEvento = TDateTime::EncodeDateTime(2026, 12, 2, 8, 30, 0);
  p.chNFSe = kChave;
  p.nPedRegEvento = 1;
  p.tpEvento = TtpEvento::teCancelamentoSubstituicao;
  p.cMotivo = 1;
  p.xMotivo = "Dados do tomador errados";
  p.chSubstituta = substituta;
  Servidor().Responder(
      "nacional-evento",
      {TRespostaNFSe::ComJson(
          {{"dataHoraProcessamento", "2026-12-02T09:00:00-03:00"},
           {"eventoXmlGZipB64", TRespostaNFSe::GzipB64(Evento(kChave, "105102", "001"))}})});
  comp.EnviarEvento(ev);
  const TNFSeEnviarEventoResponse& r = comp.WebService().EnviarEvento;
  EXPECT_EQ(Erros(r), "");
  EXPECT_TRUE(r.Sucesso);
  // 50 digits of key, 105102 for the event type and 001 for the request number. The "PRE" of the
  // request and the "EVT" of the returned event are left off here.
  const std::string id = kChave + "105102001";
  EXPECT_EQ(r.InfEvento.pedRegEvento.ID, id);

  auto q = Servidor().Requisicoes("nacional-evento");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Caminho, "/nacional/nfse/" + kChave + "/eventos");
  EXPECT_EQ(q[0].MembroNacional, "pedidoRegistroEventoXmlGZipB64");
  EXPECT_EQ(q[0].Json.size(), 1u);
  const std::string& doc = q[0].DocumentoNacional;
  EXPECT_EQ(teste_nacional::ValidarNoEsquema(doc, "nacional_v1.00/pedRegEvento_v1.00.xsd"), "");
  EXPECT_EQ(teste_nacional::VerificarAssinatura(doc, "infPedReg"), "");
  // The expected body fixes the order of the elements and the formatting: request number 1 becomes
  // "001", and reason 1 becomes "01" for this event type. The plain cancellation further down
  // writes the same reason as "1", so the width depends on the type.
  const std::string corpo =
      "<infPedReg Id=\"PRE" + id +
      "\"><tpAmb>2</tpAmb><verAplic>Tessaly 1.0</verAplic><dhEvento>2026-12-02T08:30:00-03:00"
      "</dhEvento><CNPJAutor>11222333000181</CNPJAutor><chNFSe>" +
      kChave +
      "</chNFSe><nPedRegEvento>001</nPedRegEvento><e105102><xDesc>Cancelamento de NFS-e por "
      "Substituicao</xDesc><cMotivo>01</cMotivo><xMotivo>Dados do tomador errados</xMotivo>"
      "<chSubstituta>" +
      substituta + "</chSubstituta></e105102></infPedReg>";
  // Only the beginning is compared, since the signature follows </infPedReg> in the document sent.
  EXPECT_EQ(doc.rfind("<pedRegEvento xmlns=\"" + kNs + "\" versao=\"1.00\">" + corpo, 0), 0u)
      << doc;

  // The request before signing and the event returned, in the events folder.
  auto ped = Arquivos(id + "-pedRegEvento.xml");
  ASSERT_EQ(ped.size(), 1u);
  // Searched for instead of compared whole, because the file also has the enclosing pedRegEvento
  // element around this body.
  EXPECT_NE(teste_rede::LerArquivo(ped[0]).find(corpo), std::string::npos);
  EXPECT_EQ(r.tpEvento, TtpEvento::teCancelamentoSubstituicao);
  EXPECT_EQ(r.idEvento, id);
  EXPECT_EQ(r.nSeqEvento, 1);
  EXPECT_EQ(r.idNota, kChave);
  EXPECT_EQ(r.Data, TDateTime::EncodeDateTime(2026, 12, 2, 9, 0, 0));
  auto proc = Arquivos(id + "-procEveNFSe.xml");
  ASSERT_EQ(proc.size(), 1u);
  // The event is saved exactly as it was unpacked from the reply, without being parsed and written
  // out again.
  EXPECT_EQ(teste_rede::LerArquivo(proc[0]), Evento(kChave, "105102", "001"));
}

// The path grows with what the caller supplies: sequence 2 is appended as "002", and without a
// type the path ends at "/eventos".
TEST_F(ProviderNacional, EventQueryPaths) {
  struct Caso {
    const char* nome;
    TtpEvento tipo;
    // 0 means the test leaves the argument out of the call, so the default value of
    // ConsultarEvento is what gets exercised.
    int seq;
    std::string caminho;
  };
  const Caso casos[] = {
      {"type and sequence", TtpEvento::teCancelamento, 2, "/eventos/101101/002"},
      {"type only", TtpEvento::teCancelamento, 0, "/eventos/101101"},
      {"every event", TtpEvento::teNenhum, 0, "/eventos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Servidor().Limpar();
    Servidor().Responder(
        "nacional-eventos",
        {TRespostaNFSe::ComJson(
            {{"eventoXmlGZipB64", TRespostaNFSe::GzipB64(Evento(kChave, "101101", "002"))}})});
    // Taken before the call on purpose or not, the reference works because the operation fills
    // this same object in place.
    TNFSeConsultarEventoResponse& r = comp.WebService().ConsultarEvento;
    if (c.seq) {
      comp.ConsultarEvento(kChave, c.tipo, c.seq);
    } else {
      comp.ConsultarEvento(kChave, c.tipo);
    }
    EXPECT_EQ(Erros(r), "");
    auto q = Servidor().Requisicoes("nacional-eventos");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Caminho, "/nacional/nfse/" + kChave + c.caminho);
    // The reply is the same in all three cases, including the one asked without a type. Type and
    // sequence therefore have to come from the returned event, not from the arguments.
    EXPECT_EQ(r.tpEvento, TtpEvento::teCancelamento);
    EXPECT_EQ(r.nSeqEvento, 2);
  }
}

// Two replies are scripted for the two queries below, and they are served in that order. The first
// holds a mixed batch, the second reports nothing found.
TEST_F(ProviderNacional, DFeByNsuLoadsTheNotesFound) {
  Servidor().Responder(
      "nacional-dfe",
      {TRespostaNFSe::ComJson(
           {{"StatusProcessamento", "DOCUMENTOS_LOCALIZADOS"},
            {"DataHoraProcessamento", "2026-12-03T08:00:00"},
            {"LoteDFe",
             {{{"NSU", 41},
               {"ChaveAcesso", kChave},
               {"TipoDocumento", "NFSE"},
               {"ArquivoXml",
                TRespostaNFSe::GzipB64(teste_nacional::MontarNFSe(Dps(1), kChave, "79"))}},
              {{"NSU", 42},
               {"ChaveAcesso", kChave},
               {"TipoDocumento", "EVENTO"},
               {"ArquivoXml", TRespostaNFSe::GzipB64(Evento(kChave, "101101", "001"))}}}}}),
       TRespostaNFSe::ComJson({{"StatusProcessamento", "NENHUM_DOCUMENTO_LOCALIZADO"}})});
  comp.ConsultarDFe(40);
  const TNFSeConsultarDFeResponse& r = comp.WebService().ConsultarDFe;
  EXPECT_EQ(Erros(r), "");
  EXPECT_EQ(Servidor().Requisicoes("nacional-dfe")[0].Caminho, "/nacional/DFe/40");
  // Both documents of the batch are summarised, but only the one of type NFSE becomes a note; the
  // event must not be loaded as if it were one.
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos[0].NSU, 41);
  EXPECT_EQ(r.Resumos[1].TipoDoc, "EVENTO");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "79");

  comp.ConsultarDFe(43);
  // Back to 0 from the 2 of the previous query: the response object is reused, so each query has
  // to empty its list first.
  EXPECT_EQ(comp.WebService().ConsultarDFe.Resumos.Count(), 0);
  EXPECT_EQ(comp.WebService().ConsultarDFe.Situacao, "NENHUM_DOCUMENTO_LOCALIZADO");
}

TEST_F(ProviderNacional, MunicipalRatesQuery) {
  Servidor().Responder(
      "nacional-parametros",
      {TRespostaNFSe::ComJson(
          {{"mensagem", "Parâmetros localizados"},
           {"dataHoraProcessamento", "01-03-2024"},
           {"aliquotas",
            {{"01.01.01.000", {{{"aliq", 2.5}, {"dtIni", "2024-01-01T00:00:00"}}}}}}})});
  // The service code goes into the path with its dots, and it is also the name under which the
  // reply lists the rates.
  comp.ConsultarParametros(TParamMunic::pmAliquota, "01.01.01.000",
                           TDateTime::EncodeDate(2024, 3, 1));
  const TNFSeConsultarParamResponse& r = comp.WebService().ConsultarParam;
  EXPECT_EQ(Erros(r), "");
  // The path writes the date month first, 03-01-2024, while the reply's "01-03-2024" is day first.
  // Both are 1 March 2024, and swapping either order would turn it into 3 January.
  EXPECT_EQ(Servidor().Requisicoes("nacional-parametros")[0].Caminho,
            "/nacional/parametros_municipais/3550308/01.01.01.000/03-01-2024/aliquota");
  EXPECT_EQ(r.Data, TDateTime::EncodeDate(2024, 3, 1));
  // Each value found becomes one line of text. The rate keeps its decimal point, and the ISO start
  // date is rewritten as day/month/year with the time.
  EXPECT_EQ(r.Parametros,
            (std::vector<std::string>{"Mensagem: Parâmetros localizados", "Alíquota: 2.5",
                                      "Data Inicial: 01/01/2024 00:00:00"}));
}

// What would go into a path is checked first: nothing is sent for a bad value.
TEST_F(ProviderNacional, BadKeysAndCodesRefusedBeforeAnyRequest) {
  struct Caso {
    const char* nome;
    // Each lambda spells out its return type because it must hand back a reference to the
    // component's own response. With a deduced type it would return a copy, and the reference
    // given by std::function would dangle.
    std::function<const TNFSeWebserviceResponse&()> chamar;
    std::string erro;
  };
  auto evento = [this](const std::string& chave) -> const TNFSeWebserviceResponse& {
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = chave;
    ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    comp.EnviarEvento(ev);
    return comp.WebService().EnviarEvento;
  };
  // One digit dropped leaves 49.
  const std::string curta = kChave.substr(1);
  // 47 digits and "/.." make exactly 50 characters, so a check of the length alone would let this
  // through; every character has to be a digit.
  const std::string barra = kChave.substr(0, 47) + "/..";
  // An empty key gets its own code, X118 instead of X119, and for an event it is reported as X004,
  // as if there were no event. The benefit number "1234567890/../" likewise has the right 14
  // characters but not 14 digits.
  const Caso casos[] = {
      {"note query, key too short",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorChave(curta);
         return comp.WebService().ConsultaNFSe;
       },
       "X119 Chave da NFSe inválida: informe os 50 dígitos.|"},
      {"DANFSe, key with a path",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ObterDANFSE(barra);
         return comp.WebService().ConsultaNFSe;
       },
       "X119 Chave da NFSe inválida: informe os 50 dígitos.|"},
      {"note query without key",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorChave("");
         return comp.WebService().ConsultaNFSe;
       },
       "X118 Chave da NFSe não informada.|"},
      {"event, key with a path", [&]() -> const TNFSeWebserviceResponse& { return evento(barra); },
       "X119 Chave da NFSe inválida: informe os 50 dígitos.|"},
      {"event without key", [&]() -> const TNFSeWebserviceResponse& { return evento(""); },
       "X004 Nenhum Evento adicionado ao componente|"},
      {"event query, letters in the key",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarEvento(kChave.substr(0, 49) + "x");
         return comp.WebService().ConsultarEvento;
       },
       "X119 Chave da NFSe inválida: informe os 50 dígitos.|"},
      {"DF-e of a note, key too short",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarDFe(curta);
         return comp.WebService().ConsultarDFe;
       },
       "X119 Chave da NFSe inválida: informe os 50 dígitos.|"},
      {"DPS without its letters",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarDPSPorChave("355030821122233300018100001000000000000123");
         return comp.WebService().ConsultaNFSeporRps;
       },
       "X127 Identificador da DPS inválido: informe DPS e 42 dígitos.|"},
      {"rates of a service code of eight digits",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarParametros(TParamMunic::pmAliquota, "01.01.01.00",
                                  TDateTime::EncodeDate(2024, 3, 1));
         return comp.WebService().ConsultarParam;
       },
       "X130 Código do serviço inválido: informe os 9 dígitos.|"},
      {"benefit number with a path",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarParametros(TParamMunic::pmBeneficios, "", TDateTime::EncodeDate(2024, 3, 1),
                                  "1234567890/../");
         return comp.WebService().ConsultarParam;
       },
       "X131 Número do benefício inválido: informe os 14 dígitos.|"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TNFSeWebserviceResponse& r = c.chamar();
    // Erros joins all items, so the comparison also proves that the refusal produced a single
    // error.
    EXPECT_EQ(Erros(r), c.erro);
    EXPECT_FALSE(r.Sucesso);
    // Asked without a route name, so a request to any route fails the test. Nothing is cleared
    // between cases, so the list must stay empty to the end.
    EXPECT_TRUE(Servidor().Requisicoes().empty());
    // An early refusal must also bring the component back to idle, not leave it in the state of
    // the operation it gave up.
    EXPECT_EQ(comp.Status(), TStatusRAVeZAZa::stNFSeIdle);
  }
}

// A successful HTTP status is not enough for a successful emission: the reply must also contain a
// document that can be unpacked.
TEST_F(ProviderNacional, ReplyWithoutNoteOrUndecodableDocument) {
  Nota(0);
  Servidor().Responder("nacional-emitir",
                       {TRespostaNFSe::ComJson({{"chaveAcesso", kChave}}),
                        TRespostaNFSe::ComJson({{"nfseXmlGZipB64", "bm9wZQ=="}})});
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "X203 Não foi retornado nenhuma NFSe.|");
  // The link is built from the key alone, so it is available even though no note came back.
  EXPECT_EQ(comp.WebService().Emite.Link, "https://consulta.exemplo/?tpc=1&chave=" + kChave);
  // Sends the same note again and consumes the second reply.
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  // Only the code is compared, which leaves the wording of the unpacking error free to change.
  EXPECT_EQ(r.Erros[0].Codigo, "X999");
  EXPECT_FALSE(r.Sucesso);
}

// These values steer the shared sending code: which element is signed, which schema is applied and
// which namespace is written. A change here shows up in every request built by the tests above.
TEST_F(ProviderNacional, ConfigurationOfTheNationalStandard) {
  IRAZeROVaZProvider& p = *comp.Provider();
  EXPECT_EQ(p.ConfigGeral().Layout, TLayout::loProprio);
  EXPECT_EQ(p.ConfigGeral().ModoEnvio, TmodoEnvio::meUnitario);
  EXPECT_FALSE(p.ConfigGeral().ConsultaLote);
  EXPECT_TRUE(p.ConfigGeral().UseCertificateHTTP);
  EXPECT_EQ(p.ConfigWebServices().VersaoDados, "1.00");
  EXPECT_EQ(p.ConfigWebServices().AtribVerLote, "versao");
  EXPECT_EQ(p.ConfigMsgDados().XmlRps.xmlns, kNs);
  EXPECT_EQ(p.ConfigMsgDados().XmlRps.InfElemento, "infDPS");
  EXPECT_EQ(p.ConfigMsgDados().XmlRps.DocElemento, "DPS");
  EXPECT_EQ(p.ConfigMsgDados().EnviarEvento.xmlns, kNs);
  EXPECT_EQ(p.ConfigMsgDados().EnviarEvento.InfElemento, "infPedReg");
  EXPECT_EQ(p.ConfigMsgDados().EnviarEvento.DocElemento, "pedRegEvento");
  EXPECT_TRUE(p.ConfigAssinar().RpsGerarNFSe);
  EXPECT_TRUE(p.ConfigAssinar().EnviarEvento);
  EXPECT_EQ(p.ConfigSchemas().GerarNFSe, "DPS_v1.00.xsd");
  EXPECT_EQ(p.ConfigSchemas().EnviarEvento, "pedRegEvento_v1.00.xsd");
  EXPECT_EQ(p.ConfigSchemas().Recepcionar, "***");
  EXPECT_TRUE(p.ConfigSchemas().Validar);

  struct Regime {
    TnfseRegimeEspecialTributacao valor;
    const char* codigo;
    const char* descricao;
  };
  using R = TnfseRegimeEspecialTributacao;
  const Regime regimes[] = {{R::retNenhum, "0", "0 - Nenhum"},
                            {R::retCooperativa, "1", "1 - Cooperativa"},
                            {R::retEstimativa, "2", "2 - Estimativa"},
                            {R::retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
                            {R::retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
                            {R::retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
                            {R::retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"}};
  for (const Regime& r : regimes) {
    SCOPED_TRACE(r.codigo);
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(r.valor), r.codigo);
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(r.valor), r.descricao);
    // Starts as false, so a conversion that forgets to set the flag fails the test; the check of
    // the unknown code below starts from true for the same reason.
    bool ok = false;
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, r.codigo), r.valor);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  // An unknown code returns the same value as code "0", so the flag is the only way for a caller
  // to tell them apart.
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "7"), R::retNenhum);
  EXPECT_FALSE(ok);
}

// Calls the parser directly, without a request. It is asked for "erros" and must also accept
// "erro", either as a list or as a single object, with member names in both spellings.
TEST_F(ProviderNacional, ErrorListsInTheirThreeForms) {
  struct Caso {
    const char* nome;
    json reply;
    std::string erros;
  };
  // The number of braces matters: nlohmann::json turns a list of pairs that start with a string
  // into an object, and one more level of braces around it into an array. That is the only
  // difference between the two "erro" cases.
  const Caso casos[] = {
      {"named list, capitalised members",
       {{"erros", {{{"Codigo", "E1"}, {"Descricao", "d1"}, {"Complemento", "c1"}}}}},
       "E1 d1 c1|"},
      {"lower-case members",
       {{"erros", {{{"codigo", "E2"}, {"descricao", "d2"}, {"complemento", "c2"}}}}},
       "E2 d2 c2|"},
      {"array erro", {{"erro", {{{"codigo", "E3"}, {"descricao", "d3"}}}}}, "E3 d3 |"},
      {"object erro", {{"erro", {{"codigo", "E4"}, {"descricao", "d4"}}}}, "E4 d4 |"},
      {"an item without code is skipped",
       {{"erros", {{{"Descricao", "sem codigo"}}, {{"Codigo", "E5"}, {"Descricao", "d5"}}}}},
       "E5 d5 |"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeConsultaNFSeporRpsResponse r;
    TRAVeZAZaProviderPadraoNacional::ProcessarMensagensErros(c.reply, r, "erros");
    std::string s;
    // A member absent from the reply stays empty but its separator is still written, hence the
    // space before the bar in "E3 d3 |".
    for (const auto& e : r.Erros) s += e.Codigo + " " + e.Descricao + " " + e.Correcao + "|";
    EXPECT_EQ(s, c.erros);
  }
}

TEST_F(ProviderNacional, WithoutAddressNothingIsSent) {
  // The municipality has a name, a state and a provider but no service address.
  comp.Configuracoes().WebServices().Params() = {"[3550308]", "Nome=São Paulo", "UF=SP",
                                                 "Provedor=PadraoNacional"};
  comp.SetProvedor(TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve100);
  // The key is well formed, so the refusal can only come from the address and not from the key
  // check.
  comp.ConsultarNFSePorChave(kChave);
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe),
            "X999 Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato "
            "com a Prefeitura ou Provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// 17 MiB are 17825792 bytes, just over the limit of 16777216 (16 MiB). Repeated text compresses to
// a small reply, so the limit has to apply to the unpacked size; the size of the reply would give
// no warning.
TEST_F(ProviderNacional, DecompressedDocumentsAreBounded) {
  Servidor().Responder("nacional-nfse",
                       {TRespostaNFSe::ComJson(
                           {{"nfseXmlGZipB64", TRespostaNFSe::GzipB64("a", 17 * 1024 * 1024)}})});
  comp.ConsultarNFSePorChave(kChave);
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe),
            "X999 Erro de Conexão: Conteúdo descompactado maior que o limite de 16777216 bytes|");
  EXPECT_EQ(comp.NotasFiscais().Count(), 0);
}

// The version selects the schema and the layout of the DPS, so it is set before the emission. The
// reply carries no document and X203 is expected; what matters here is the request that went out.
TEST_F(ProviderNacional, Version101EmissionValidatesAgainstItsSchema) {
  comp.SetProvedor(TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve101);
  EXPECT_EQ(comp.Provider()->ConfigSchemas().GerarNFSe, "DPS_v1.01.xsd");
  Nota(0);
  Servidor().Responder("nacional-emitir", {TRespostaNFSe::ComJson({{"chaveAcesso", kChave}})});
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "X203 Não foi retornado nenhuma NFSe.|");
  auto q = Servidor().Requisicoes("nacional-emitir");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(
      teste_nacional::ValidarNoEsquema(q[0].DocumentoNacional, "nacional_v1.01/DPS_v1.01.xsd"), "");
  EXPECT_EQ(teste_nacional::VerificarAssinatura(q[0].DocumentoNacional, "infDPS"), "");
}

TEST_F(ProviderNacional, CancellationEventValidates) {
  TInfEvento ev;
  ev.pedRegEvento.verAplic = "Tessaly 1.0";
  ev.pedRegEvento.dhEvento = TDateTime::EncodeDateTime(2026, 12, 2, 8, 30, 0);
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.nPedRegEvento = 2;
  ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  ev.pedRegEvento.cMotivo = 1;
  ev.pedRegEvento.xMotivo = "Servico nao prestado";
  // An empty object is accepted as the reply to an event, whereas an emission without a returned
  // document is an error.
  Servidor().Responder("nacional-evento", {TRespostaNFSe::ComJson(json::object())});
  comp.EnviarEvento(ev);
  EXPECT_EQ(Erros(comp.WebService().EnviarEvento), "");
  auto q = Servidor().Requisicoes("nacional-evento");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(teste_nacional::ValidarNoEsquema(q[0].DocumentoNacional,
                                             "nacional_v1.00/pedRegEvento_v1.00.xsd"),
            "");
  EXPECT_NE(q[0].DocumentoNacional.find("<e101101><xDesc>Cancelamento de NFS-e</xDesc><cMotivo>1"
                                        "</cMotivo><xMotivo>Servico nao prestado</xMotivo>"
                                        "</e101101>"),
            std::string::npos);
  EXPECT_EQ(comp.WebService().EnviarEvento.InfEvento.pedRegEvento.ID, kChave + "101101002");
}

// This query needs neither service code nor date, and the path ends in the kind of parameter.
TEST_F(ProviderNacional, AgreementParameters) {
  Servidor().Responder("nacional-parametros",
                       {TRespostaNFSe::ComJson({{"mensagem", "ok"},
                                                {"parametrosConvenio",
                                                 {{"aderenteAmbienteNacional", 1},
                                                  {"aderenteEmissorNacional", 0},
                                                  {"aderenteMAN", 1},
                                                  {"origCad", 2},
                                                  {"permiteAproveitametoDeCreditos", true}}}})});
  comp.ConsultarParametros(TParamMunic::pmConvenio);
  const TNFSeConsultarParamResponse& r = comp.WebService().ConsultarParam;
  EXPECT_EQ(Erros(r), "");
  EXPECT_EQ(Servidor().Requisicoes("nacional-parametros")[0].Caminho,
            "/nacional/parametros_municipais/3550308/convenio");
  // Numbers and booleans are shown as they arrive, 1 and 0 next to true, and are not translated
  // into yes or no.
  EXPECT_EQ(r.Parametros,
            (std::vector<std::string>{"Mensagem: ok", "Aderente ao Ambiente Nacional: 1",
                                      "Aderente ao Emissor Nacional: 0", "Aderente ao MAN: 1",
                                      "orig Cad: 2", "Permite Aproveitameto de Créditos: true"}));
}

// The two limits on the number of notes, none and more than one, are checked on the same
// component.
TEST_F(ProviderNacional, OneDpsPerEmissionAndNoneWithoutNotes) {
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "X002 Nenhum RPS adicionado ao componente.|");
  Nota(0);
  Nota(1);
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X003 Conjunto de DPS transmitidos (máximo de 1 DPS) excedido. Quantidade atual: 2|");
  // The refusal comes before any DPS is generated, so the first note has no XML either; it is not
  // sent on its own while the second is left behind.
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps(), "");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

TEST_F(ProviderNacional, AnIndividualAuthorSignsAsCpf) {
  // The CNPJ field also takes the CPF of an individual. The punctuation is removed, and the 11
  // digits that remain, 52998224725, lead to CPFAutor instead of the CNPJAutor written for the 14
  // digits of a company.
  comp.Configuracoes().Geral().Emitente.CNPJ = "529.982.247-25";
  TInfEvento ev;
  ev.pedRegEvento.verAplic = "Tessaly 1.0";
  ev.pedRegEvento.dhEvento = TDateTime::EncodeDateTime(2026, 12, 2, 8, 30, 0);
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.nPedRegEvento = 1;
  ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  ev.pedRegEvento.cMotivo = 2;
  ev.pedRegEvento.xMotivo = "Servico nao prestado";
  Servidor().Responder("nacional-evento", {TRespostaNFSe::ComJson(json::object())});
  comp.EnviarEvento(ev);
  auto q = Servidor().Requisicoes("nacional-evento");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NE(q[0].DocumentoNacional.find("</dhEvento><CPFAutor>52998224725</CPFAutor><chNFSe>"),
            std::string::npos);
}

}  // namespace
