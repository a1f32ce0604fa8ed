/*
 * Runs the authorisation services end to end against a scripted SEFAZ server, from loading and
 * signing notes to the files left on disk. Free functions build the XML replies, the fixture
 * queues them by request name, and the tests call Enviar or Consultar and then compare note
 * status, Resultados, messages, recorded requests and saved files. Notes must be loaded and signed
 * before a reply is built, because protocols quote their keys and digests. The polling pauses land
 * in a vector instead of being slept. A few tests also need xmllint, xmlsec1, gunzip and pdftotext
 * to be installed.
 */
#include "nfe/component/ZUZaNFeWSAutorizacao.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/testsupport/NFeRegrasExemplo.h"
#include "platform/ZUZaUtil.h"
#include "platform/report/ReportPrint.h"

namespace {

using teste::Falha;
using teste_sefaz::TRespostaSefaz;

const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const std::string kSchemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/";

// Builds one protocol. An empty nProt or digVal drops the whole element rather than writing an
// empty one, which is how a rejection (no protocol number, no digest) is told from an
// authorisation.
std::string ProtNFe(const std::string& chave, int cStat, const std::string& xMotivo,
                    const std::string& nProt, const std::string& digVal) {
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<chNFe>" +
         chave + "</chNFe><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto>" +
         (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") +
         (digVal.empty() ? "" : "<digVal>" + digVal + "</digVal>") + "<cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
}

// The reply that opens the asynchronous road: status 103 and a receipt number, with no protocol.
// Its tMed of 1 does not set the first pause; the tests expect the configured 2500 ms.
std::string RetEnviNFe103(const std::string& nRec) {
  return "<retEnviNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>103</cStat>"
         "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto><infRec><nRec>" +
         nRec + "</nRec><tMed>1</tMed></infRec></retEnviNFe>";
}

// The reply of the synchronous road. With prot filled it is a processed batch whose note has its
// own status; without it the status speaks for the whole batch, as the 656 case needs.
std::string RetEnviNFe(int cStat, const std::string& xMotivo, const std::string& prot = "") {
  return "<retEnviNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto>" + prot +
         "</retEnviNFe>";
}

// The receipt number is fixed here, so tests give the same 351000000000001 to RetEnviNFe103.
// Several protocols can be concatenated in prots, one for each note of the batch.
std::string RetConsReci(int cStat, const std::string& xMotivo, const std::string& prots = "") {
  return "<retConsReciNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<nRec>351000000000001</nRec><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:05:01-03:00</dhRecbto>" + prots +
         "</retConsReciNFe>";
}

// The key given here is the one in the reply's own chNFe. The protocol in prot carries its key
// separately, so a test can make the two disagree.
std::string RetConsSit(int cStat, const std::string& xMotivo, const std::string& chave,
                       const std::string& prot = "", const std::string& eventos = "") {
  return "<retConsSitNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T11:00:00-03:00</dhRecbto><chNFe>" + chave +
         "</chNFe>" + prot + eventos + "</retConsSitNFe>";
}

// The key as the DANFE prints it: groups of four digits.
std::string ChaveEmGrupos(const std::string& k) {
  std::string g;
  // The separator goes before each group but the first, so no blank is left at either end: 44
  // digits become 11 groups and 10 blanks, beginning "3526 1211".
  for (size_t p = 0; p < k.size(); p += 4) g += (p ? " " : "") + k.substr(p, 4);
  return g;
}

// Holds the component under test and the pauses it asks for. Note indexes in the helpers count
// from 0 while the note numbers count from 1, so Chave(0) is the key of note number 1.
class AutorizacaoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(nfe);
    // The first pause before any receipt query, in milliseconds. It is the first entry the polling
    // tests expect in esperas.
    nfe.Configuracoes().WebServices().SetAguardarConsultaRet(2500);
    // An interval of 0 does not mean polling without a pause: the loop raises it to 1000 ms, as
    // the first test checks. A test that wants another pause sets its own interval.
    nfe.Configuracoes().WebServices().SetIntervaloTentativas(0);
    // These tries come on top of the first query, so a batch that stays in processing is queried 1
    // + 3 = 4 times.
    nfe.Configuracoes().WebServices().SetTentativas(3);
    // Replaces the real sleep with a record of the milliseconds asked for. Without it each
    // asynchronous test would really wait 2.5 seconds or more.
    nfe.WebServices().Retorno().Aguardar = [this](unsigned ms) { esperas.push_back(ms); };
  }
  // n notes of the fixture, numbers 1..n, each with its own key.
  void CarregarNotas(int n) {
    nfe.NotasFiscais().Clear();
    for (int i = 1; i <= n; ++i) {
      // The ASSERT macros need a function that returns void, so the helper reports a load failure
      // this way and hands nothing back. The path is relative, so the tests depend on their
      // working directory.
      ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile("testdata/nfe_v4.00.xml"));
      NotaFiscal& nota = nfe.NotasFiscais()[i - 1];
      // All the notes come from one file. Clearing the name keeps them from sharing it;
      // ArquivoNota later looks for each one under its own key in the docs folder.
      nota.SetNomeArq("");
      nota.NFe().Ide.nNF = i;
      nota.NFe().Ide.cNF = 1000 + i;
      // The order of these steps matters. The key depends on the number and code just changed, the
      // XML carries the key, and the signature covers the XML. Changing a field after Assinar
      // would leave a digest that no longer fits the note.
      AtualizarChaveRegras(nota.NFe());
      nota.GerarXML();
      nota.Assinar();
    }
  }
  std::string Chave(int i) { return nfe.NotasFiscais()[i].NumID(); }
  // Filled by signing, so it is meaningful once CarregarNotas has run. A protocol has to quote
  // this exact value to be merged.
  std::string Digest(int i) { return nfe.NotasFiscais()[i].NFe().signature.DigestValue; }
  std::string ProtAutorizado(int i, int cStat = 100,
                             const std::string& xMotivo = "Autorizado o uso da NF-e") {
    // The protocol number ends in the note number: index 0 gives 135260000000001 and index 2 gives
    // 135260000000003. It keeps its 15 digits for indexes 0 to 8.
    return ProtNFe(Chave(i), cStat, xMotivo, "13526000000000" + std::to_string(i + 1), Digest(i));
  }
  // The saved file of a note (any sub-folder of docs), or empty.
  std::string ArquivoNota(const std::string& chave) {
    // The search is recursive so that the tests do not depend on how the component arranges its
    // sub-folders. The docs folder has to exist, or the iterator throws.
    for (const auto& e : std::filesystem::recursive_directory_iterator(Sefaz().Pasta() + "/docs"))
      if (e.path().filename() == chave + "-nfe.xml") return e.path().string();
    return "";
  }
  // The saved file of the note holds its nfeProc (the signed note alone is saved on signing).
  bool ComNFeProc(const std::string& chave) {
    std::string a = ArquivoNota(chave);
    return !a.empty() && teste_rede::LerArquivo(a).find("<nfeProc") != std::string::npos;
  }
  std::string ArquivoTerminadoEm(const std::string& fim) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(Sefaz().Pasta() + "/docs")) {
      std::string n = e.path().filename().string();
      // The length test must come first: the sizes are unsigned, and a name shorter than the
      // ending would make the subtraction wrap to a huge position. When several files match, the
      // first one met is returned.
      if (n.size() >= fim.size() && n.substr(n.size() - fim.size()) == fim)
        return e.path().string();
    }
    return "";
  }
  void ExigirNFeProcValido(const std::string& arquivo) {
    // Stops here when ArquivoNota found nothing, so the external tools are not run on an empty
    // path.
    ASSERT_FALSE(arquivo.empty());
    // The schema check and the signature check are both EXPECT, so a file that fails the first is
    // still put through the second and the test shows both results.
    EXPECT_EQ(teste_rede::Executar(
                  {"xmllint", "--noout", "--schema", kSchemas + "procNFe_v4.00.xsd", arquivo}),
              0)
        << arquivo;
    // The --id-attr option tells xmlsec1 that Id on infNFe is an identifier. The signature refers
    // to the note by that Id, and without the option the reference would not resolve. The signing
    // certificate is checked against the test authority's ca.pem.
    EXPECT_EQ(teste_rede::Executar({"xmlsec1", "--verify", "--id-attr:Id", "infNFe",
                                    "--trusted-pem", teste_rede::Pki().P("ca.pem"), arquivo}),
              0)
        << arquivo;
  }

  TZUZaNFe nfe;
  // Pauses in milliseconds, in the order asked for. Nothing clears it within a test, so a second
  // send in the same test would add to it.
  std::vector<unsigned> esperas;
};

// The asynchronous road in full: 103 gives a receipt, the first query answers 105 and keeps the
// loop going, the second answers 104 with the protocol and ends it.
TEST_F(AutorizacaoTest, AsyncReceivedThenInProcessingThenAuthorised) {
  CarregarNotas(1);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
  // Replies are served in the order listed, one per query.
  Sefaz().Responder(
      "consReciNFe",
      {TRespostaSefaz::ComCorpo(RetConsReci(105, "Lote em processamento")),
       TRespostaSefaz::ComCorpo(RetConsReci(104, "Lote processado", ProtAutorizado(0)))});
  EXPECT_TRUE(nfe.Enviar("7"));
  NotaFiscal& n = nfe.NotasFiscais()[0];
  EXPECT_TRUE(n.Confirmada());
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_EQ(n.NFe().procNFe.nProt, "135260000000001");
  EXPECT_EQ(nfe.WebServices().Enviar().Recibo(), "351000000000001");
  EXPECT_EQ(nfe.WebServices().Retorno().Protocolo, "135260000000001");
  // First wait, then one pause of the 1000 ms minimum between the two queries.
  EXPECT_EQ(esperas, (std::vector<unsigned>{2500, 1000}));
  auto env = Sefaz().Requisicoes("enviNFe");
  ASSERT_EQ(env.size(), 1u);
  // Asynchronous is the default of Enviar, hence indSinc 0. The search text runs on into <NFe to
  // pin the order of the elements and the absence of blanks between them.
  EXPECT_NE(env[0].Corpo.find("<idLote>7</idLote><indSinc>0</indSinc><NFe"), std::string::npos);
  auto rec = Sefaz().Requisicoes("consReciNFe");
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_NE(rec[1].Corpo.find("<nRec>351000000000001</nRec>"), std::string::npos);
  // The XML declaration <?xml version="1.0" encoding="UTF-8"?> is 38 characters long, so the
  // nfeProc root must follow it at once, with no line break between.
  EXPECT_EQ(n.XMLOriginal().find("<nfeProc"), 38u) << n.XMLOriginal().substr(0, 80);
  ExigirNFeProcValido(ArquivoNota(Chave(0)));
  EXPECT_EQ(nfe.WebServices().Retorno().Resultados().at(0).Situacao, TSituacaoNota::snAutorizada);
  EXPECT_EQ(nfe.Status(), TStatusZUZaNFe::stIdle);
}

TEST_F(AutorizacaoTest, SyncAuthorisedMergesAtOnceWithoutPolling) {
  CarregarNotas(1);
  Sefaz().Responder(
      "enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", ProtAutorizado(0)))});
  // The arguments are batch number, printing, synchronous and, as a fourth, zipped.
  EXPECT_TRUE(nfe.Enviar("8", false, true));
  NotaFiscal& n = nfe.NotasFiscais()[0];
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_EQ(n.NFe().procNFe.nProt, "135260000000001");
  EXPECT_EQ(nfe.WebServices().Enviar().Protocolo, "135260000000001");
  // With indSinc 1 the protocol arrives in the first reply, so a receipt query here would mean
  // that the two roads had been mixed.
  EXPECT_TRUE(Sefaz().Requisicoes("consReciNFe").empty());
  EXPECT_NE(Sefaz().Requisicoes("enviNFe")[0].Corpo.find("<indSinc>1</indSinc>"),
            std::string::npos);
  ExigirNFeProcValido(ArquivoNota(Chave(0)));
  EXPECT_FALSE(ArquivoTerminadoEm("-pro-lot.xml").empty());
}

TEST_F(AutorizacaoTest, RejectionsDenialsAndOtherStatusesAreNotSuccess) {
  struct Row {
    const char* name;
    std::string resposta;  // built from the note's key
    // On the synchronous road a rejection leaves the note's cStat at 0 and is found in Resultados.
    // On the receipt road the note itself takes the status, as the batch of three shows with 539.
    int cStatNota;
    bool salvo;
    std::string msg;
  };
  // Must come before the rows, which quote the key of the loaded note.
  CarregarNotas(1);
  std::vector<Row> rows = {
      {"539",
       RetEnviNFe(
           104, "Lote processado",
           ProtNFe(Chave(0), 539, "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso",
                   "", "")),
       0, false, "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso"},
      {"204",
       RetEnviNFe(104, "Lote processado",
                  ProtNFe(Chave(0), 204, "Rejeicao: Duplicidade de NF-e", "", "")),
       0, false, "Rejeicao: Duplicidade de NF-e"},
      {"656", RetEnviNFe(656, "Rejeicao: Consumo Indevido"), 0, false,
       "Rejeicao: Consumo Indevido"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(row.resposta)});
    // Enviar throws when no note was confirmed, and the text is the reason SEFAZ gave: the note's
    // own for 539 and 204, the batch's for 656.
    EXPECT_EQ(Falha([&] { nfe.Enviar("9", false, true); }), row.msg);
    EXPECT_EQ(nfe.NotasFiscais()[0].cStat(), row.cStatNota);
    EXPECT_FALSE(nfe.NotasFiscais()[0].Confirmada());
    // Asks for the nfeProc rather than for the file, since signing already saves the bare note.
    EXPECT_FALSE(ComNFeProc(Chave(0)));
    // The send raised an error, yet nothing failed in transport: the reply came and was read. A
    // rejection must not put the note in doubt.
    EXPECT_EQ(nfe.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNenhuma);
    // The 656 reply holds no protocol, and still the note gets an outcome: the batch status is
    // given to it.
    EXPECT_EQ(nfe.WebServices().Enviar().Resultados().at(0).Situacao, TSituacaoNota::snRejeitada);
  }
}

TEST_F(AutorizacaoTest, DenialIsMergedAndSavedButNotConfirmed) {
  for (int cStat : {110, 301, 302}) {
    SCOPED_TRACE(cStat);
    Sefaz().Limpar();
    // Loads the note afresh for each status, so that a denial merged in the previous round cannot
    // satisfy the checks of this one.
    CarregarNotas(1);
    Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
    Sefaz().Responder("consReciNFe",
                      {TRespostaSefaz::ComCorpo(RetConsReci(
                          104, "Lote processado", ProtAutorizado(0, cStat, "Uso Denegado")))});
    // The number before the arrow is the note number, not its index. For 302 the component
    // completes the short "Uso Denegado" of the reply with the recipient's irregularity, while 110
    // and 301 keep the reason as sent.
    EXPECT_EQ(Falha([&] { nfe.Enviar("10"); }),
              "Nota(s) não confirmadas:\r\n1->" + std::to_string(cStat) + "-" +
                  (cStat == 302 ? "Uso Denegado: Irregularidade fiscal do destinatario"
                                : "Uso Denegado") +
                  "\r\n");
    NotaFiscal& n = nfe.NotasFiscais()[0];
    EXPECT_EQ(n.cStat(), cStat);
    EXPECT_FALSE(n.Confirmada());
    // Processada and Confirmada part ways here: SEFAZ has closed the case and the nfeProc is kept,
    // but the note may not be used as authorised.
    EXPECT_TRUE(n.Processada());
    ExigirNFeProcValido(ArquivoNota(Chave(0)));
    EXPECT_EQ(nfe.WebServices().Retorno().Resultados().at(0).Situacao, TSituacaoNota::snDenegada);
  }
}

TEST_F(AutorizacaoTest, BatchOfThreeWithOneRejectedGivesEachNoteItsOutcome) {
  CarregarNotas(3);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
  Sefaz().Responder(
      "consReciNFe",
      {TRespostaSefaz::ComCorpo(
          RetConsReci(104, "Lote processado",
                      ProtAutorizado(0) + ProtNFe(Chave(1), 539, "Rejeição: Duplicidade", "", "") +
                          ProtAutorizado(2)))});
  // Returns false instead of throwing, because two of the three notes were confirmed. An exception
  // is kept for the case where none was.
  EXPECT_FALSE(nfe.Enviar("11"));
  auto& notas = nfe.NotasFiscais();
  EXPECT_EQ(notas[0].cStat(), 100);
  EXPECT_EQ(notas[1].cStat(), 539);
  // The reply says "Rejeição"; the note keeps the reason without its accents under the default
  // configuration.
  EXPECT_EQ(notas[1].Msg(), "Rejeicao: Duplicidade");
  EXPECT_EQ(notas[2].cStat(), 100);
  EXPECT_TRUE(ComNFeProc(Chave(0)));
  EXPECT_FALSE(ComNFeProc(Chave(1)));
  EXPECT_TRUE(ComNFeProc(Chave(2)));
  EXPECT_EQ(nfe.WebServices().Retorno().Msg(),
            "Nota(s) não confirmadas:\r\n2->539-Rejeicao: Duplicidade\r\n");
  const auto& r = nfe.WebServices().Retorno().Resultados();
  // The outcomes follow the order of the loaded notes, and the size is asserted first because the
  // indexing below is unchecked.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Situacao, TSituacaoNota::snAutorizada);
  EXPECT_EQ(r[1].Situacao, TSituacaoNota::snRejeitada);
  EXPECT_EQ(r[2].Situacao, TSituacaoNota::snAutorizada);
}

TEST_F(AutorizacaoTest, DigestMismatchOnOneProtocolLeavesTheOtherMergedAndUnknownReported) {
  CarregarNotas(2);
  // Has the 44 digits of a key but belongs to none of the loaded notes.
  const std::string alheia = "35261211222333000181550010000099991000099990";
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
  // Three cases in one reply: note 1 with a digest that is not its own, note 2 in order, and a
  // protocol for a key that is not loaded. The merge has to get past the first to reach the
  // second.
  Sefaz().Responder(
      "consReciNFe",
      {TRespostaSefaz::ComCorpo(RetConsReci(
          104, "Lote processado",
          ProtNFe(Chave(0), 100, "Autorizado o uso da NF-e", "135260000000001",
                  "AAAAAAAAAAAAAAAAAAAAAAAAAAA=") +
              ProtAutorizado(1) + ProtNFe(alheia, 100, "Autorizado", "135260000000009", "")))});
  EXPECT_FALSE(nfe.Enviar("12"));
  auto& notas = nfe.NotasFiscais();
  // The protocol claims 100, but a digest that differs means SEFAZ authorised other content under
  // this key, so the note takes neither the status nor the protocol.
  EXPECT_EQ(notas[0].cStat(), 0);
  EXPECT_EQ(notas[1].cStat(), 100);
  EXPECT_TRUE(ComNFeProc(Chave(1)));
  EXPECT_FALSE(ComNFeProc(Chave(0)));
  const auto& ret = nfe.WebServices().Retorno();
  EXPECT_EQ(ret.Resultados().at(0).Situacao, TSituacaoNota::snDigestDivergente);
  EXPECT_EQ(ret.Resultados().at(0).xMotivo,
            "DigestValue do documento " + Chave(0) + " não confere.");
  EXPECT_EQ(ret.ProtocolosSemNota(), std::vector<std::string>{alheia});
  // A search, not a comparison, because the message also has to report the other note's problem.
  EXPECT_NE(ret.Msg().find("Protocolo sem NF-e carregada: " + alheia), std::string::npos);
}

TEST_F(AutorizacaoTest, TimeOutAfterSendMayHaveLeftAndConsultationSettlesIt) {
  CarregarNotas(1);
  // The limit of 300 ms is well under the 1500 ms the server waits, so the batch arrives and the
  // reply comes too late.
  nfe.Configuracoes().WebServices().SetTimeOut(300);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::Atraso(
                                   1500, RetEnviNFe(104, "Lote processado", ProtAutorizado(0)))});
  EXPECT_THROW(nfe.Enviar("13", false, true), EZEVaVArException);
  EXPECT_EQ(nfe.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffPodeTerSaido);
  EXPECT_EQ(nfe.NotasFiscais()[0].cStat(), 0);

  // The limit is raised again before the consultation, which would otherwise run under the 300 ms
  // one.
  nfe.Configuracoes().WebServices().SetTimeOut(10000);
  Sefaz().Responder("consSitNFe",
                    {TRespostaSefaz::ComCorpo(
                        RetConsSit(100, "Autorizado o uso da NF-e", Chave(0), ProtAutorizado(0)))});
  // Without a key, the notes that are loaded are consulted. The protocol found is merged as if the
  // send had been answered, and the nfeProc is saved.
  EXPECT_TRUE(nfe.Consultar());
  NotaFiscal& n = nfe.NotasFiscais()[0];
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_TRUE(n.Confirmada());
  EXPECT_EQ(nfe.WebServices().Consulta().Protocolo, "135260000000001");
  ExigirNFeProcValido(ArquivoNota(Chave(0)));
}

TEST_F(AutorizacaoTest, DroppedConnectionMayHaveLeftAndConsultationSays217) {
  CarregarNotas(1);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::Queda()});
  EXPECT_THROW(nfe.Enviar("14", false, true), EZEVaVArException);
  EXPECT_EQ(nfe.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffPodeTerSaido);
  Sefaz().Responder("consSitNFe",
                    {TRespostaSefaz::ComCorpo(RetConsSit(
                        217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", Chave(0)))});
  // A key that SEFAZ does not hold gives false, not an exception. The 217 and its reason are read
  // from the consultation, while the note's own cStat stays at 0.
  EXPECT_FALSE(nfe.Consultar());
  EXPECT_EQ(nfe.WebServices().Consulta().cStat, 217);
  EXPECT_EQ(nfe.WebServices().Consulta().Msg(),
            "Rejeicao: NF-e nao consta na base de dados da SEFAZ");
  EXPECT_EQ(nfe.NotasFiscais()[0].cStat(), 0);
}

TEST_F(AutorizacaoTest, AConsultationProtocolOfAnotherKeyIsNotMerged) {
  CarregarNotas(2);
  // The second note is dropped so that the consultation deals with a single key.
  nfe.NotasFiscais().Delete(1);
  // SEFAZ answers with a protocol of another key (with this note's digest) for note 1
  const std::string alheia = "35261211222333000181550010000001241123456788";
  // The protocol has the right digest and the wrong key. A check of the digest alone would accept
  // it, so this case shows that the key is compared as well, even under an overall status of 100.
  Sefaz().Responder(
      "consSitNFe",
      {TRespostaSefaz::ComCorpo(RetConsSit(
          100, "Autorizado o uso da NF-e", Chave(0),
          ProtNFe(alheia, 100, "Autorizado o uso da NF-e", "135260000000009", Digest(0))))});
  EXPECT_FALSE(nfe.Consultar());
  const TNFeConsulta& q = nfe.WebServices().Consulta();
  ASSERT_EQ(q.Resultados().size(), 1u);
  EXPECT_EQ(q.Resultados()[0].Situacao, TSituacaoNota::snChaveDivergente);
  EXPECT_EQ(q.Resultados()[0].nProt, "");
  EXPECT_EQ(q.Msg(),
            "Protocolo da consulta é da NF-e " + alheia + ", não do documento " + Chave(0) + ".");
  EXPECT_EQ(nfe.NotasFiscais()[0].NFe().procNFe.nProt, "");
  EXPECT_FALSE(ComNFeProc(Chave(0)));
}

TEST_F(AutorizacaoTest, TheSefazThatRemembersAnswersAsSefazDoes) {
  // From here the server answers from what it has received instead of from a script, so the order
  // of the steps in this test is part of the test.
  Sefaz().Lembrar();
  CarregarNotas(2);
  // Both keys and the digest are copied while the notes are loaded; the deletes and clears below
  // take the notes away.
  const std::string k0 = Chave(0), k1 = Chave(1), d0 = Digest(0);
  // note 1 alone, by receipt: authorised with the digest it arrived with
  nfe.NotasFiscais().Delete(1);
  EXPECT_TRUE(nfe.Enviar("1"));
  ASSERT_EQ(nfe.WebServices().Retorno().Resultados().size(), 1u);
  // Copied by value: Resultados returns a reference to a list that later sends fill anew, and the
  // protocol number is needed to the end of the test.
  const TResultadoNota r0 = nfe.WebServices().Retorno().Resultados()[0];
  EXPECT_EQ(r0.Situacao, TSituacaoNota::snAutorizada);
  auto e = Sefaz().Estado();
  // Counted first because the square brackets below would create an empty entry for a key that is
  // absent.
  ASSERT_EQ(e.Notas.count(k0), 1u);
  EXPECT_EQ(e.Notas[k0].cStat, 100);
  EXPECT_EQ(e.Notas[k0].nProt, r0.nProt);
  EXPECT_EQ(e.Notas[k0].digVal, d0);

  // the same key again, in either mode: 204
  nfe.NotasFiscais().Clear();
  // The same file, number and code give the same key again, which is what makes this a duplicate.
  CarregarNotas(1);
  EXPECT_EQ(Falha([&] { nfe.Enviar("2", false, true); }),
            "Rejeicao: Duplicidade de NF-e [nRec:351000000000001]");
  EXPECT_EQ(nfe.WebServices().Enviar().Resultados().at(0).cStat, 204);
  // On the asynchronous road the duplicate comes to light at the receipt query, so its outcome is
  // read from Retorno and not from Enviar.
  Falha([&] { nfe.Enviar("3"); });
  EXPECT_EQ(nfe.WebServices().Retorno().Resultados().at(0).cStat, 204);
  EXPECT_EQ(nfe.WebServices().Retorno().Resultados().at(0).xMotivo.rfind(
                "Rejeicao: Duplicidade de NF-e [nRec:", 0),
            0u);
  // the same number under another key: 539, naming the key that holds it
  NotaFiscal& n = nfe.NotasFiscais()[0];
  // The code is part of the key and the number stays 1, so this is a second key for a number
  // already used. The key, XML and signature have to be redone in that order.
  n.NFe().Ide.cNF = 7777;
  AtualizarChaveRegras(n.NFe());
  n.GerarXML();
  n.Assinar();
  Falha([&] { nfe.Enviar("4", false, true); });
  EXPECT_EQ(nfe.WebServices().Enviar().Resultados().at(0).cStat, 539);
  EXPECT_NE(nfe.WebServices().Enviar().Resultados().at(0).xMotivo.find("[chNFe:" + k0 + "]"),
            std::string::npos);

  // the consultation: 100 with the protocol and digest; 217 for a key SEFAZ does not hold
  nfe.NotasFiscais().Clear();
  // Works with no note loaded, from the key alone. The key k1 was computed but its note never
  // sent, so it answers 217.
  EXPECT_TRUE(nfe.Consultar(k0));
  EXPECT_EQ(nfe.WebServices().Consulta().protNFe().nProt, r0.nProt);
  EXPECT_EQ(nfe.WebServices().Consulta().protNFe().digVal, d0);
  EXPECT_FALSE(nfe.Consultar(k1));
  EXPECT_EQ(nfe.WebServices().Consulta().cStat, 217);

  // late: the note it took is in processing for the four receipt queries and unknown to the
  // next consultation, then authorised
  Sefaz().Atrasar(5);
  CarregarNotas(2);
  // Leaves note number 2, whose key is k1. Note 1 is already authorised on the server.
  nfe.NotasFiscais().Delete(0);
  EXPECT_EQ(Falha([&] { nfe.Enviar("5"); }), "Lote em processamento");
  EXPECT_FALSE(nfe.Consultar());
  EXPECT_EQ(nfe.WebServices().Consulta().cStat, 217);
  EXPECT_TRUE(nfe.Consultar());
  EXPECT_EQ(nfe.WebServices().Consulta().Resultados().at(0).Situacao, TSituacaoNota::snAutorizada);
  // Received once: the doubt was settled by consulting, with no second send.
  EXPECT_EQ(Sefaz().Estado().Recebimentos[k1], 1);

  // a cancellation: registered once, 573 the second time, 101 in the consultation
  nfe.NotasFiscais().Clear();
  CarregarNotas(1);
  auto cancela = [&] {
    // The list is rebuilt on each call, so Items(0) below is the event just sent and not the
    // answer of an earlier one.
    nfe.EventoNFe().Evento.Clear();
    TInfEvento& ev = nfe.EventoNFe().Evento.New().InfEvento;
    ev.chNFe = k0;
    ev.CNPJ = "11222333000181";
    ev.dhEvento = TDateTime::EncodeDateTime(2026, 12, 15, 10, 20, 0);
    ev.tpEvento = TpcnTpEvento::teCancelamento;
    // The cancellation quotes the protocol of the authorisation, saved in r0 at the start.
    ev.detEvento.nProt = r0.nProt;
    ev.detEvento.xJust = "Nota emitida com valores errados";
    // The status is read from the event's own result, so an exception on a refusal is set aside
    // and the caller compares the number.
    try {
      nfe.EnviarEvento(1);
    } catch (const std::exception&) {
    }
    return nfe.EventoNFe().Evento.Items(0).RetInfEvento.cStat;
  };
  EXPECT_EQ(cancela(), 135);
  EXPECT_EQ(cancela(), 573);
  nfe.NotasFiscais().Clear();
  // True for a cancelled note too: 101 is a settled answer about the key, and its protocol is
  // still there.
  EXPECT_TRUE(nfe.Consultar(k0));
  EXPECT_EQ(nfe.WebServices().Consulta().cStat, 101);
  ASSERT_EQ(nfe.WebServices().Consulta().procEventoNFe().Count(), 1);
  e = Sefaz().Estado();
  EXPECT_TRUE(e.Notas[k0].Cancelada);
  // The refused second cancellation must not have been stored.
  ASSERT_EQ(e.Eventos.size(), 1u);
  EXPECT_EQ(e.Eventos[0].tpEvento, "110111");

  // voiding: a used number refused, a free range voided once, the same range again 563
  auto inutiliza = [&](int ini, int fim) {
    try {
      nfe.WebServices().Inutiliza("11222333000181", "Numeracao pulada por falha no sistema", 2026,
                                  55, 1, ini, fim);
    } catch (const std::exception&) {
    }
    return nfe.WebServices().Inutilizacao().cStat;
  };
  // The range 1 to 3 takes in numbers 1 and 2, both authorised above.
  EXPECT_EQ(inutiliza(1, 3), 241);
  EXPECT_EQ(inutiliza(5, 6), 102);
  EXPECT_EQ(inutiliza(5, 6), 563);
  // Shares only number 6 with the range already voided. A partial overlap answers 256, whereas the
  // identical range answers 563.
  EXPECT_EQ(inutiliza(6, 9), 256);
  e = Sefaz().Estado();
  ASSERT_EQ(e.Inutilizacoes.size(), 1u);
  EXPECT_EQ(e.Inutilizacoes[0].Inicial, 5);
  EXPECT_EQ(e.Inutilizacoes[0].Final, 6);
}

TEST_F(AutorizacaoTest, ServerErrorMayHaveLeftButRefusedConnectionNeverLeft) {
  CarregarNotas(1);
  // An HTTP 500 proves that the request reached a server but not what became of it, so the note
  // stays in doubt.
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComEnvelope("erro", 500)});
  EXPECT_THROW(nfe.Enviar("15", false, true), EZEVaVArException);
  EXPECT_EQ(nfe.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffPodeTerSaido);

  // A port nobody listens on: the connection is refused before anything leaves.
  std::vector<std::string> tabela = Sefaz().TabelaServicos();
  std::string base = Sefaz().Base();
  for (auto& l : tabela) {
    size_t p = l.find(base);
    // Swaps the address in the lines that hold it and keeps the path after it; other lines of the
    // table stay as they are.
    if (p != std::string::npos) l.replace(p, base.size(), "https://127.0.0.1:1");
  }
  nfe.Configuracoes().WebServices().Params() = tabela;
  // The edited table has to be loaded again before the next send for the new addresses to count.
  nfe.CarregarParamsServicos(false);
  EXPECT_THROW(nfe.Enviar("16", false, true), EZEVaVArException);
  EXPECT_EQ(nfe.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNaoSaiu);
}

TEST_F(AutorizacaoTest, PollingLostReplyIsReportedAsMayHaveLeft) {
  CarregarNotas(1);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
  Sefaz().Responder("consReciNFe", {TRespostaSefaz::Queda()});
  EXPECT_THROW(nfe.Enviar("17"), EZEVaVArException);
  // The batch itself was received with a receipt, so Enviar has no failure; the lost reply belongs
  // to the receipt query.
  EXPECT_EQ(nfe.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNenhuma);
  EXPECT_EQ(nfe.WebServices().Retorno().FalhaEnvio(), TFalhaEnvio::ffPodeTerSaido);
  // The status must go back to idle on the way out of an exception as well.
  EXPECT_EQ(nfe.Status(), TStatusZUZaNFe::stIdle);
}

TEST_F(AutorizacaoTest, PollingStopsAfterTheTriesWithTheLastReason) {
  CarregarNotas(1);
  // Above the 1000 ms minimum, so it is used as it stands.
  nfe.Configuracoes().WebServices().SetIntervaloTentativas(2000);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
  // The single scripted reply serves all four queries.
  Sefaz().Responder("consReciNFe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(105, "Lote em processamento"))});
  EXPECT_EQ(Falha([&] { nfe.Enviar("18"); }), "Lote em processamento");
  EXPECT_EQ(Sefaz().Requisicoes("consReciNFe").size(), 4u);
  // One first wait and one pause before each of the three repeats, 8500 ms in all had they been
  // slept.
  EXPECT_EQ(esperas, (std::vector<unsigned>{2500, 2000, 2000, 2000}));
}

TEST_F(AutorizacaoTest, ZippedBodyGunzipsToTheSignedBatch) {
  CarregarNotas(1);
  // A zipped message has no root element the server could read: it goes by the path.
  Sefaz().Responder(
      "nfeautorizacao4.asmx",
      {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", ProtAutorizado(0)))});
  EXPECT_TRUE(nfe.Enviar("19", false, true, true));
  auto env = Sefaz().Requisicoes("nfeautorizacao4.asmx");
  ASSERT_EQ(env.size(), 1u);
  std::string b64;
  size_t p = env[0].Corpo.find("<nfeDadosMsgZip");
  ASSERT_NE(p, std::string::npos);
  // The opening tag may carry attributes, so the content starts after its closing bracket and not
  // at a fixed distance from the name.
  size_t gt = env[0].Corpo.find('>', p);
  size_t f = env[0].Corpo.find("</nfeDadosMsgZip>", gt);
  b64 = env[0].Corpo.substr(gt + 1, f - gt - 1);
  std::string gz = Sefaz().Pasta() + "/lote.gz";
  teste_rede::GravarArquivo(gz, DecodificarBase64(b64));
  // Replaces lote.gz with the unpacked lote, which is the file read next.
  ASSERT_EQ(teste_rede::Executar({"gunzip", "-f", gz}), 0);
  std::string texto = teste_rede::LerArquivo(Sefaz().Pasta() + "/lote");
  // A search from the end limited to position 0 is a test of how the text begins.
  EXPECT_EQ(texto.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe " + kNs +
                            " versao=\"4.00\"><idLote>19</idLote><indSinc>1</indSinc><NFe",
                        0),
            0u);
  // The note inside the saved nfeProc is the signed note that travelled.
  std::string proc = nfe.NotasFiscais()[0].XMLOriginal();
  size_t a = proc.find("<NFe"), b = proc.find("</NFe>");
  ASSERT_NE(b, std::string::npos);
  // The 6 is the length of </NFe>, so the cut includes the closing tag. The search respects case
  // and does not stop at <nfeProc.
  std::string nfeTexto = proc.substr(a, b + 6 - a);
  // The comparison is by exact text, since any change in the signed note would break its
  // signature.
  EXPECT_NE(texto.find(nfeTexto), std::string::npos);
  EXPECT_EQ(nfe.NotasFiscais()[0].cStat(), 100);
}

TEST_F(AutorizacaoTest, InvalidKeyIsRefusedBeforeAnyCall) {
  // The four digits left of this value are not an access key, so it is refused with the text as it
  // was typed.
  EXPECT_EQ(Falha([&] { nfe.Consultar("3526 abc"); }), "Chave \"3526 abc\" inválida.");
  EXPECT_EQ(Falha([&] { nfe.Consultar(); }),
            "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
  EXPECT_EQ(Falha([&] { nfe.Enviar("1"); }), "ERRO: Nenhuma NF-e adicionada ao Lote");
  // Counts requests of any kind: all three refusals must happen before the network is used.
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

TEST_F(AutorizacaoTest, ConsultationExtractsEventsOnlyUnderCheckedNames) {
  CarregarNotas(1);
  const std::string k = Chave(0);
  // The Id is the part that varies, because the file name is taken from it; the key inside the
  // event is correct in both uses.
  auto evento = [&](const std::string& id) {
    return "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"" + id +
           "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + k +
           "</chNFe><dhEvento>2026-12-15T11:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
           "<nSeqEvento>1</nSeqEvento></infEvento></evento></procEventoNFe>";
  };
  // The first Id is well formed: ID, the type 110110, the key and the sequence 01. The second has
  // no key or sequence after the type, so its file must be refused without losing the first one.
  Sefaz().Responder("consSitNFe",
                    {TRespostaSefaz::ComCorpo(RetConsSit(
                        100, "Autorizado o uso da NF-e", k, ProtAutorizado(0),
                        evento("ID110110" + k + "01") + evento("ID110110../../../../tmp/x")))});
  EXPECT_TRUE(nfe.Consultar("", true));
  EXPECT_FALSE(ArquivoTerminadoEm(k + "-NFeDFe.xml").empty());
  EXPECT_FALSE(ArquivoTerminadoEm("110110" + k + "01-procEventoNFe.xml").empty());
  EXPECT_EQ(nfe.WebServices().Consulta().EventosRecusados().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("/tmp/x-procEventoNFe.xml"));
}

TEST_F(AutorizacaoTest, ReceiptReasonsAreNormalisedForTheMainProgramAndKeptForLumeport) {
  struct Row {
    const char* name;
    bool comoRecebido;
    std::string autorizada, denegada;  // the reasons the notes keep
  };
  const std::string autorizadaSefaz = "Autorizado o uso da NF-e – São Paulo";
  const std::string denegadaSefaz = "Uso Denegado: Irregularidade fiscal do destinatário";
  const std::vector<Row> rows = {
      {"main program", false, RemoverAcentos(autorizadaSefaz),
       "Uso Denegado: Irregularidade fiscal do destinatario"},
      {"Lumeport", true, autorizadaSefaz, denegadaSefaz},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sefaz().Limpar();
    CarregarNotas(2);
    // Set before the send, because the reasons are normalised while the reply is being merged.
    nfe.Configuracoes().Geral().SetMotivoComoRecebido(row.comoRecebido);
    Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
    Sefaz().Responder(
        "consReciNFe",
        {TRespostaSefaz::ComCorpo(
            RetConsReci(104, "Lote processado",
                        ProtAutorizado(0, 100, autorizadaSefaz) +
                            ProtNFe(Chave(1), 302, denegadaSefaz, "135260000000002", Digest(1))))});
    // False and not an exception: note 1 is authorised and note 2 is denied.
    EXPECT_FALSE(nfe.Enviar("30"));
    EXPECT_EQ(nfe.NotasFiscais()[0].Msg(), row.autorizada);
    EXPECT_EQ(nfe.NotasFiscais()[1].Msg(), row.denegada);
    EXPECT_EQ(nfe.NotasFiscais()[1].cStat(), 302);
    const TRetConsReciDFe& r = nfe.WebServices().Retorno().NFeRetorno();
    // The denied reason is written back into the reader's item, whereas the authorised item below
    // keeps the text as received. Code that reads NFeRetorno after the merge sees this difference.
    EXPECT_EQ(r.ProtDFe().Items(1).xMotivo, row.denegada);
    EXPECT_EQ(r.ProtDFe().Items(0).xMotivo, autorizadaSefaz);  // the reader keeps accents
  }
  // Makes sure the two rows really expect different texts. If RemoverAcentos changed nothing, both
  // would pass without telling the modes apart.
  EXPECT_EQ(RemoverAcentos(autorizadaSefaz).find("São"), std::string::npos);
}

TEST_F(AutorizacaoTest, ImprimirPrintsEachAuthorisedNoteThroughTheLinkedDANFE) {
  CarregarNotas(3);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103("351000000000001"))});
  Sefaz().Responder(
      "consReciNFe",
      {TRespostaSefaz::ComCorpo(
          RetConsReci(104, "Lote processado",
                      ProtAutorizado(0) +
                          ProtNFe(Chave(1), 539,
                                  "Rejeicao: Duplicidade de NF-e com diferenca na Chave", "", "") +
                          ProtAutorizado(2)))});
  TZUZaNFeDANFEFR danfe;
  danfe.MostraPreview = false;
  danfe.SetFastFile(std::string(TESSALY_SOURCE_DIR) + "/Report/DANFeRetrato.fr3");
  // Takes the place of a printer: each print becomes a file in the folder, listed in Written.
  auto spool = std::make_shared<TReportSpoolPrintSink>(Sefaz().Pasta() + "/spool");
  danfe.SetPrintSink(spool);
  nfe.SetDANFE(&danfe);
  EXPECT_EQ(danfe.ZUZaNFe(), &nfe.FonteDANFe());
  EXPECT_FALSE(nfe.Enviar("21", true));  // one of the three was rejected
  EXPECT_EQ(nfe.ErroImpressao(), "");
  // Two prints, one per authorised note, each naming its own key and protocol.
  ASSERT_EQ(spool->Written.size(), 2u);
  // Indexes of the authorised notes. Index 1 was rejected and must not be printed.
  const std::vector<int> autorizadas = {0, 2};
  for (size_t i = 0; i < autorizadas.size(); ++i) {
    SCOPED_TRACE(i);
    std::string texto = Sefaz().Pasta() + "/danfe" + std::to_string(i) + ".txt";
    ASSERT_EQ(teste_rede::Executar({"pdftotext", spool->Written[i], texto}), 0);
    std::string t = teste_rede::LerArquivo(texto);
    const std::string k = Chave(autorizadas[i]);
    EXPECT_NE(t.find(ChaveEmGrupos(k)), std::string::npos) << t.substr(0, 400);
    EXPECT_NE(t.find("13526000000000" + std::to_string(autorizadas[i] + 1)), std::string::npos);
    // The rejected note's key must not turn up in either print.
    EXPECT_EQ(t.find(ChaveEmGrupos(Chave(1))), std::string::npos);
  }
  // The same report as a PDF of one note, into a text.
  std::string pdf;
  EXPECT_TRUE(nfe.NotasFiscais()[0].ImprimirPDF(pdf));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
}

TEST_F(AutorizacaoTest, PrintingFailureNeverTurnsAnAuthorisationIntoAnError) {
  CarregarNotas(1);
  Sefaz().Responder(
      "enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", ProtAutorizado(0)))});
  TZUZaNFeDANFEFR danfe;
  danfe.MostraPreview = false;
  danfe.SetFastFile("/sem/modelo/DANFeRetrato.fr3");
  nfe.SetDANFE(&danfe);
  std::vector<std::string> log;
  nfe.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  // The answer is about the authorisation, so it stays true although the report model cannot be
  // opened. The failure is told through ErroImpressao and the log.
  EXPECT_TRUE(nfe.Enviar("22", true, true));
  EXPECT_EQ(nfe.NotasFiscais()[0].cStat(), 100);
  EXPECT_TRUE(ComNFeProc(Chave(0)));
  const std::string esperado = "Falha ao imprimir o DANFE da NF-e " + Chave(0) +
                               ": Caminho do arquivo de impressão do DANFE "
                               "\"/sem/modelo/DANFeRetrato.fr3\" inválido.";
  EXPECT_EQ(nfe.ErroImpressao(), esperado);
  // Calling back on an empty vector is undefined, so the test stops here when nothing was logged.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "ERRO: " + esperado);
}

TEST_F(AutorizacaoTest, WithoutALinkedDANFENothingPrintsAndTheNoteSaysSo) {
  CarregarNotas(1);
  Sefaz().Responder(
      "enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", ProtAutorizado(0)))});
  // Printing is asked for with no DANFE linked. The send ignores the request quietly, while the
  // direct print calls below raise an error.
  EXPECT_TRUE(nfe.Enviar("23", true, true));
  EXPECT_EQ(nfe.ErroImpressao(), "");
  EXPECT_EQ(Falha([&] { nfe.NotasFiscais()[0].Imprimir(); }), "Componente DANFe não associado.");
  EXPECT_EQ(Falha([&] { nfe.NotasFiscais().Imprimir(); }), "Componente DANFE não associado.");
  EXPECT_EQ(Falha([&] { nfe.ImprimirEventoPDF(); }), "Componente DANFE não associado.");
}

TEST_F(AutorizacaoTest, BatchMessageOf512000CharactersLeavesAndOneMoreIsRefused) {
  CarregarNotas(1);
  // Request files are named after the batch number: none here.
  nfe.Configuracoes().Geral().SetSalvar(false);
  nfe.Configuracoes().WebServices().SetSalvar(false);
  auto resposta = [&] {
    return TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", ProtAutorizado(0)));
  };
  Sefaz().Responder("enviNFe", {resposta(), resposta()});
  ASSERT_TRUE(nfe.Enviar("1", false, true));
  // This length already counts the one character of batch number "1".
  const size_t base = nfe.WebServices().Enviar().DadosMsg().size();
  ASSERT_LT(base, 512000u);
  // The batch number is written as given: it pads the message to the size wanted.
  const std::string limite = "1" + std::string(512000 - base, '0');
  ASSERT_TRUE(nfe.Enviar(limite, false, true));
  EXPECT_EQ(nfe.WebServices().Enviar().DadosMsg().size(), 512000u);
  EXPECT_EQ(Sefaz().Requisicoes("enviNFe").size(), 2u);
  // One character over, 512001, still shows as 500 Kbytes in the message, because the division by
  // 1024 loses the remainder.
  EXPECT_EQ(Falha([&] { nfe.Enviar(limite + "0", false, true); }),
            "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
  EXPECT_EQ(Sefaz().Requisicoes("enviNFe").size(), 2u);  // nothing left
  EXPECT_EQ(nfe.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNaoSaiu);
}

}  // namespace
