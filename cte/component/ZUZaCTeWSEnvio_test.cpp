/*
 * Drives the CT-e send road end to end against a simulated SEFAZ and checks what went over the
 * wire, what was applied to the loaded documents and how a failure is classified. A test sets the
 * layout version, loads documents, prepares the replies, sends through Enviar or
 * WebServices().Envia, and then reads the recorded requests, the documents and the service
 * objects. Order matters: a reply that quotes a key or a digest can be built only after the
 * documents are generated and signed. The component, the simulated clock and the recorded query
 * times live in the fixture, so the steps of one test share them.
 */
#include "cte/component/ZUZaCTeWSEnvio.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/model/testsupport/CTeEscritorCasos.h"
#include "cte/model/testsupport/CTeExemplo.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"
#include "platform/report/ReportPrint.h"

namespace cte {
namespace {

using teste::Falha;
using teste_sefaz::TMemoriaSefaz;
using teste_sefaz::TRespostaSefaz;

const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
const std::string kWsdl = "http://www.portalfiscal.inf.br/cte/wsdl/";

// The test's own address table: the published one holds only the 4.00 services, and the batch
// road (3.00) stands for an authoriser still serving it.
std::vector<std::string> Tabela(const std::string& base) {
  // The batch reception and the receipt query have a 3.00 entry alone; the synchronous, CT-e OS
  // and GTV-e receptions have a 4.00 entry alone. The 3.00 tests of those three still expect the
  // 4.00 paths, such as /cte/sinc4, so adding 3.00 entries here would change what they prove. The
  // CT-e OS and GTV-e sections hold no addresses and point to the CT-e section through Usar.
  return {"[CTe_SP_H]",
          "CTeRecepcao_3.00=" + base + "/cte/recepcao",
          "CTeRetRecepcao_3.00=" + base + "/cte/retrecepcao",
          "CTeRecepcaoSinc_4.00=" + base + "/cte/sinc4",
          "CTeRecepcaoOS_4.00=" + base + "/cte/os4",
          "CTeRecepcaoGTVe_4.00=" + base + "/cte/gtve4",
          "CTeInutilizacao_3.00=" + base + "/cte/inut3",
          "CTeInutilizacao_4.00=" + base + "/cte/inut4",
          "CTeConsultaCadastro_3.00=" + base + "/cte/cad3",
          "CTeConsultaCadastro_4.00=" + base + "/cte/cad4",
          "URL-QRCode=https://127.0.0.1/cte/qrCode",
          "[CTeOS_SP_H]",
          "Usar=CTe_SP_H",
          "[GTVe_SP_H]",
          "Usar=CTe_SP_H",
          "[CTe_MT_H]",
          "CTeConsultaCadastro_3.00=" + base + "/cte/cad-mt",
          "CTeConsultaCadastro_4.00=" + base + "/cte/cad-mt"};
}

std::string ProtCTe(const std::string& chave, int cStat, const std::string& xMotivo,
                    const std::string& nProt, const std::string& digVal) {
  // An empty nProt or digVal still produces its element, with no content, which is how the
  // rejected document of a batch is written below. The digest passed here decides whether the
  // protocol fits the loaded document.
  return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<chCTe>" +
         chave + "</chCTe><dhRecbto>2026-12-10T10:05:00-03:00</dhRecbto><nProt>" + nProt +
         "</nProt><digVal>" + digVal + "</digVal><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protCTe>";
}

std::string RetEnviCte103(const std::string& nRec) {
  // Status 103 sends the caller on to the receipt polling with this nRec. The tMed of 1 is
  // deliberately unlike the configured first wait of 2500 ms, which is the one the clock test
  // expects.
  return "<retEnviCte " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cUF>35</cUF>"
         "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>" +
         nRec +
         "</nRec><dhRecbto>2026-12-10T10:05:00-03:00</dhRecbto><tMed>1</tMed></infRec>"
         "</retEnviCte>";
}

std::string RetConsReci(int cStat, const std::string& xMotivo, const std::string& prots = "") {
  // The receipt number is fixed, so a test that polls must hand out the same 351000000000001 in
  // its reception reply. Protocols go in as ready XML after cUF; the default of none suits a batch
  // still in processing (105).
  return "<retConsReciCTe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<nRec>351000000000001</nRec><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>35</cUF>" + prots +
         "</retConsReciCTe>";
}

// The content of the first element `nome` of a request body (its cteDadosMsg, say).
std::string Conteudo(const std::string& corpo, const std::string& nome) {
  // The name is matched as a prefix, so attributes are skipped up to the next '>', but a longer
  // name that begins the same way and comes earlier would match first. When the element is absent
  // the positions wrap round and the whole body comes back, so a comparison fails with the full
  // text shown.
  const size_t a = corpo.find("<" + nome);
  const size_t b = corpo.find('>', a);
  const size_t f = corpo.find("</" + nome + ">", b);
  return corpo.substr(b + 1, f - b - 1);
}

// The element <nome ...>...</nome> of a text.
std::string Elemento(const std::string& xml, const std::string& nome) {
  // The space after the name keeps "CTe" from matching "<CTeOS ", and requires the element to have
  // an attribute. The 3 added to the name's length covers "</" and ">" of the closing tag. An
  // absent element makes substr throw out_of_range.
  size_t a = xml.find("<" + nome + " ");
  const size_t f = xml.find("</" + nome + ">", a);
  return xml.substr(a, f + nome.size() + 3 - a);
}

// Holds one component wired to the simulated SEFAZ, with its polling waits replaced by a counter,
// so that a test of several seconds of waiting takes no real time.
class TCTeEnvioTest : public teste_sefaz::TSefazFixture {
 protected:
  // The base SetUp comes first because the address table and the documents folder below are built
  // from the server address and the folder it provides.
  void SetUp() override {
    TSefazFixture::SetUp();
    FixarFusoDosTestesCTe();
    Sefaz().Apontar(c);
    TConfiguracoesCTe& conf = c.Configuracoes();
    // Replacing Params is not enough: CarregarParamsServicos has to follow for the new addresses
    // to be used. The closed-port test further down repeats the same pair of steps.
    conf.WebServices().Params() = Tabela(Sefaz().Base());
    c.CarregarParamsServicos(false);
    // Documents are saved under the fixture's own folder, and saving must stay on because
    // ExigirProcessadoValido reads the file back from disk.
    conf.Arquivos().SetPathCTe(Sefaz().Pasta() + "/docs/ctes");
    conf.Arquivos().SetSalvar(true);
    // The first wait (2500) differs from the interval (2000) so that the recorded times show which
    // setting produced which wait. With 3 attempts the polling may make 3 + 1 = 4 queries.
    conf.WebServices().SetAguardarConsultaRet(2500);
    conf.WebServices().SetIntervaloTentativas(2000);
    conf.WebServices().SetTentativas(3);
    // the test's clock: a wait moves it, and each query is stamped with it
    c.WebServices().Retorno().Aguardar = [this](unsigned ms) { agora += ms; };
    // The text names the polling class, so the log line of a reception is not counted as a query.
    // A changed start message or class name would leave consultas empty. A test that sets its own
    // OnGerarLog loses this recording.
    c.OnGerarLog = [this](const std::string& linha, bool&) {
      if (linha == "Inicio TCTeRetRecepcao") consultas.push_back(agora);
    };
  }
  // n road CT-e, numbers 1..n, each with its own key.
  void Carregar(int n, const std::string& caso = "") {
    // Emptying the collection first makes a second load within one test start again at number 1.
    c.Conhecimentos().Clear();
    for (int i = 1; i <= n; ++i) {
      Conhecimento& k = c.Conhecimentos().Add();
      PreencherCTeRodoviario(k.CTe(), 4);
      // The named case is laid over the road CT-e, before the numbers are set, so the number and
      // code below win over whatever the case fills in.
      if (!caso.empty()) PreparacaoDoCasoCTe(caso)(k.CTe());
      k.CTe().ide.nCT = i;
      // Number and code are both part of the access key, so changing them per document keeps the
      // keys distinct: the second document gets nCT 2 and cCT 10203042. GerarXML comes last so
      // that the XML and the key reflect them.
      k.CTe().ide.cCT = 10203040 + i;
      k.GerarXML();
    }
  }
  // The index starts at 0 while the document numbers start at 1: Doc(0) is the CT-e with nCT 1.
  Conhecimento& Doc(int i) { return c.Conhecimentos()[i]; }
  std::string Chave(int i) { return Doc(i).NumID(); }
  // Names come in order of arrival, so comparing the list checks the sequence of calls and also
  // that no extra request was made.
  std::vector<std::string> Servicos() {
    std::vector<std::string> s;
    for (const auto& r : Sefaz().Requisicoes()) s.push_back(r.Servico);
    return s;
  }
  // The processed file saved for a document validates against its official schema.
  void ExigirProcessadoValido(int i) {
    // Checks the processed XML held in memory against the schema, then requires the file on disk
    // to be identical to it, so a save that is missing or stale fails as well.
    const std::string xml = Doc(i).XMLOriginal();
    EXPECT_EQ(ValidarNoEsquemaCTe(xml, EsquemaDoCTe(xml)), "") << xml;
    const std::string arquivo = Doc(i).CalcularNomeArquivoCompleto();
    EXPECT_EQ(teste_rede::LerArquivo(arquivo), xml) << arquivo;
  }

  TZUZaCTe c;
  // Milliseconds waited so far, moved by Aguardar alone; real time spent in requests does not
  // count.
  unsigned agora = 0;
  // The value of agora at the start of each receipt query of the polling.
  std::vector<unsigned> consultas;
};

// The batch road: 103, then 105 while SEFAZ is late, then 104 with each document's protocol.
TEST_F(TCTeEnvioTest, LoteRecebidoEmProcessamentoEProcessado) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  Sefaz().Lembrar();
  // Two late answers mean three queries (105, 105, 104), within the four that the configured
  // attempts allow.
  Sefaz().Atrasar(2);
  Carregar(2);
  // The arguments are the batch number, whether to print and whether to send synchronously. Both
  // switches are off here, and under 3.00 that selects the batch with a receipt.
  ASSERT_TRUE(c.Enviar("77", false, false));
  EXPECT_EQ(Servicos(),
            (std::vector<std::string>{"enviCTe", "consReciCTe", "consReciCTe", "consReciCTe"}));
  const auto envio = Sefaz().Requisicoes("enviCTe");
  ASSERT_EQ(envio.size(), 1u);
  EXPECT_EQ(envio[0].Caminho, "/cte/recepcao");
  EXPECT_EQ(envio[0].Cabecalho("SOAPAction"), "\"" + kWsdl + "CteRecepcao/cteRecepcaoLote\"");
  // the batch and its header are of the 3.00 service the address table names, not of the
  // layout of the documents inside it
  EXPECT_EQ(Conteudo(envio[0].Corpo, "cteCabecMsg"),
            "<cUF>35</cUF><versaoDados>3.00</versaoDados>");
  // both documents, in collection order, as signed, uncompressed
  EXPECT_EQ(Conteudo(envio[0].Corpo, "cteDadosMsg"),
            "<enviCTe " + kNs + " versao=\"3.00\"><idLote>77</idLote>" +
                Elemento(Doc(0).XMLAssinado(), "CTe") + Elemento(Doc(1).XMLAssinado(), "CTe") +
                "</enviCTe>");
  const auto recibo = Sefaz().Requisicoes("consReciCTe");
  EXPECT_EQ(Conteudo(recibo[0].Corpo, "cteDadosMsg"),
            "<consReciCTe " + kNs +
                " versao=\"3.00\"><tpAmb>2</tpAmb><nRec>351000000000001</nRec></consReciCTe>");
  // The simulated SEFAZ numbers its protocols in the order of the batch, so document i must hold
  // the one ending in i + 1. A protocol applied to the wrong document would show here, and again
  // in the digest comparison.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Doc(i).Confirmado());
    EXPECT_EQ(Doc(i).CTe().procCTe.nProt, "13526000000000" + std::to_string(i + 1));
    EXPECT_EQ(Doc(i).CTe().procCTe.digVal, Doc(i).CTe().signature.DigestValue);
    ExigirProcessadoValido(i);
  }
  // For a batch, the polling's own Protocolo is that of the first document, while the others are
  // found on the documents themselves.
  EXPECT_EQ(c.WebServices().Retorno().Protocolo, "135260000000001");
  EXPECT_EQ(c.Status(), TStatusZUZaCTe::stCTeIdle);
}

// With a service that keeps answering 105: Tentativas + 1 queries, the first after
// AguardarConsultaRet, the others IntervaloTentativas apart on the test's clock.
TEST_F(TCTeEnvioTest, ConsultasDoReciboEspacadasNoRelogioDoTeste) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  Carregar(1);
  Sefaz().Responder("enviCTe", {TRespostaSefaz::ComCorpo(RetEnviCte103("351000000000001"))});
  // One prepared reply is enough: it goes on answering each of the four queries, so the batch
  // never leaves processing.
  Sefaz().Responder("consReciCTe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(105, "Lote em processamento"))});
  EXPECT_EQ(Falha([&] { c.Enviar("78", false, false); }), "Lote em processamento");
  // Clock trace: 0 + 2500 for the first query, then 2000 more for each of the three repeats,
  // giving 4500, 6500 and 8500. No wait follows the last query that a fifth one could use.
  EXPECT_EQ(consultas, (std::vector<unsigned>{2500, 4500, 6500, 8500}));
  EXPECT_EQ(Sefaz().Requisicoes("consReciCTe").size(), 4u);
  // The component must be back to idle after a failed send too, not just after a successful one.
  EXPECT_EQ(c.Status(), TStatusZUZaCTe::stCTeIdle);
}

// Layout 4.00 is always synchronous: the CT-e compressed and Base64-encoded, no header, the
// protocol applied at once.
TEST_F(TCTeEnvioTest, Sincrono400ComprimidoEAutorizado) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  Sefaz().Lembrar();
  Carregar(1);
  // The batch number can also be given as an integer. The synchronous switch is false on purpose:
  // 4.00 must go by the synchronous service all the same.
  ASSERT_TRUE(c.Enviar(79, false, false));
  const auto r = Sefaz().Requisicoes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Servico, "CTe");
  EXPECT_EQ(r[0].Caminho, "/cte/sinc4");
  EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + kWsdl + "CTeRecepcaoSincV4/cteRecepcao\"");
  EXPECT_EQ(r[0].Corpo.find("Header"), std::string::npos);
  const std::string dados = Conteudo(r[0].Corpo, "cteDadosMsg");
  // Decoding in the reverse order of encoding, Base64 first and then gzip, must give back exactly
  // the signed element. MsgUnZip must hold that same text, since the compressed body cannot be
  // read directly.
  EXPECT_EQ(Descompactar(DecodificarBase64(dados)), Elemento(Doc(0).XMLAssinado(), "CTe"));
  EXPECT_EQ(c.WebServices().Enviar().MsgUnZip, Elemento(Doc(0).XMLAssinado(), "CTe"));
  EXPECT_TRUE(Doc(0).Confirmado());
  // With no receipt there is no polling, so the protocol is found on the reception object and not
  // on Retorno.
  EXPECT_EQ(c.WebServices().Enviar().Protocolo, "135260000000001");
  ExigirProcessadoValido(0);
}

// A synchronous CT-e in 3.00 goes compressed without a header; an answer with a receipt and 103
// is followed by the polling.
TEST_F(TCTeEnvioTest, Sincrono300ComReciboSegueParaAConsulta) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  Carregar(1);
  // Signed before the replies are prepared, because the receipt reply quotes the digest of this
  // signature. If it were another one, the protocol would count as divergent and not be applied.
  c.Conhecimentos().Assinar();
  Sefaz().Responder(
      "CTe", {TRespostaSefaz::ComCorpo(
                 "<retCTe " + kNs +
                 " versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SEFAZ-TESTE</verAplic>"
                 "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>"
                 "351000000000001</nRec></infRec></retCTe>")});
  Sefaz().Responder("consReciCTe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(
                        104, "Lote processado",
                        ProtCTe(Chave(0), 100, "Autorizado o uso do CT-e", "135260000000005",
                                Doc(0).CTe().signature.DigestValue)))});
  ASSERT_TRUE(c.WebServices().Envia("87", true));
  EXPECT_EQ(Servicos(), (std::vector<std::string>{"CTe", "consReciCTe"}));
  const auto r = Sefaz().Requisicoes("CTe");
  // The address and the action come from different versions here: the table has no 3.00
  // synchronous entry and the 4.00 path is used, while the SOAPAction stays that of the 3.00
  // service.
  EXPECT_EQ(r[0].Caminho, "/cte/sinc4");
  EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + kWsdl + "CteRecepcaoSinc/cteRecepcaoSinc\"");
  EXPECT_EQ(r[0].Corpo.find("Header"), std::string::npos);
  EXPECT_TRUE(Doc(0).Confirmado());
  EXPECT_EQ(c.WebServices().Retorno().Protocolo, "135260000000005");
}

// A CT-e OS and a GTV-e go alone to their own services, with no receipt to poll: compressed in
// 4.00; in 3.00 the CT-e OS goes as it is, with the header, and the GTV-e still compressed.
TEST_F(TCTeEnvioTest, CTeOSEGTVe) {
  // The version under test is the one set in the configuration; the 3.00 rows reuse the samples
  // whose names say 4.00. The CT-e OS in 3.00 is the one row sent as plain XML with a header, so
  // the last two columns differ from the others there.
  const struct {
    const char* name;
    TVersaoCTe versao;
    TModeloCTe modelo;
    const char* caso;
    const char* servico;
    const char* caminho;
    const char* acao;
    bool comprimido, cabecalho;
  } casos[] = {
      {"CT-e OS 4.00", TVersaoCTe::ve400, TModeloCTe::moCTeOS, "CT-e OS de passageiros 4.00",
       "CTeOS", "/cte/os4", "CTeRecepcaoOSV4/cteRecepcaoOS", true, false},
      {"GTV-e 4.00", TVersaoCTe::ve400, TModeloCTe::moGTVe, "GTV-e 4.00", "GTVe", "/cte/gtve4",
       "CTeRecepcaoGTVeV4/cteRecepcaoGTVe", true, false},
      {"CT-e OS 3.00", TVersaoCTe::ve300, TModeloCTe::moCTeOS, "CT-e OS de passageiros 4.00",
       "CTeOS", "/cte/os4", "CteRecepcaoOS/cteOSRecepcao", false, true},
      {"GTV-e 3.00", TVersaoCTe::ve300, TModeloCTe::moGTVe, "GTV-e 4.00", "GTVe", "/cte/gtve4",
       "CTeRecepcaoGTVe/cteRecepcaoGTVe", true, false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // Clearing drops the requests and the replies of the previous row, so the memory has to be
    // switched on again after it. Without the clearing, the count of one request would fail from
    // the second row on.
    Sefaz().Limpar();
    Sefaz().Lembrar();
    // Version and model are set before Carregar, because loading already generates the XML.
    c.Configuracoes().Geral().SetVersaoDF(k.versao);
    c.Configuracoes().Geral().SetModeloDF(k.modelo);
    Carregar(1, k.caso);
    ASSERT_TRUE(c.Enviar("80", false, false));
    const auto r = Sefaz().Requisicoes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Servico, k.servico);
    EXPECT_EQ(r[0].Caminho, k.caminho);
    EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + kWsdl + k.acao + "\"");
    const std::string dados = Conteudo(r[0].Corpo, "cteDadosMsg");
    // The signed XML is compared under its own root name, CTeOS or GTVe, after undoing the
    // compression where the row says there is some.
    EXPECT_EQ(k.comprimido ? Descompactar(DecodificarBase64(dados)) : dados,
              Elemento(Doc(0).XMLAssinado(), k.servico));
    EXPECT_EQ(r[0].Corpo.find("<soap12:Header>") != std::string::npos, k.cabecalho);
    EXPECT_TRUE(Doc(0).Confirmado());
    ExigirProcessadoValido(0);
  }
}

// Counts are refused before anything is signed or sent.
TEST_F(TCTeEnvioTest, QuantidadesRecusadasAntesDoEnvio) {
  // The limits are taken at their edges: 0 documents, 2 where one is allowed, 51 where 50 are. The
  // second row asks for an asynchronous send, yet the limit of 1 applies because 4.00 is
  // synchronous regardless.
  const struct {
    const char* name;
    TVersaoCTe versao;
    bool sincrono;
    int n;
    std::string erro;
  } casos[] = {
      {"nenhum", TVersaoCTe::ve300, false, 0, "ERRO: Nenhum CT-e adicionado ao Lote"},
      {"4.00 pedido assincrono ainda e sincrono", TVersaoCTe::ve400, false, 2,
       "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2"},
      {"3.00 sincrono", TVersaoCTe::ve300, true, 2,
       "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2"},
      {"3.00 lote de 51", TVersaoCTe::ve300, false, 51,
       "ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: 51"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    c.Configuracoes().Geral().SetVersaoDF(k.versao);
    c.Conhecimentos().Clear();
    // The documents are filled in but their XML is not generated here, since the count must be
    // refused before their content matters.
    for (int i = 0; i < k.n; ++i) PreencherCTeRodoviario(c.Conhecimentos().Add().CTe(), 4);
    EXPECT_EQ(Falha([&] { c.Enviar("81", false, k.sincrono); }), k.erro);
    EXPECT_TRUE(Sefaz().Requisicoes().empty());
  }
}

// A CT-e OS or a GTV-e goes alone: two are refused by the reception before anything leaves.
TEST_F(TCTeEnvioTest, DoisCTeOSOuGTVeRecusados) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  // An asynchronous 3.00 send would allow 50 CT-e, so two documents pass that limit and it is the
  // model's own limit of one that stops them. The error names the model, which tells this refusal
  // from the general one.
  const struct {
    const char* name;
    TModeloCTe modelo;
    const char* caso;
    std::string erro;
  } casos[] = {
      {"CT-e OS", TModeloCTe::moCTeOS, "CT-e OS de passageiros 4.00",
       "ERRO: Conjunto de CT-e OS transmitidos (máximo de 1 CT-e OS) excedido. Quantidade atual: "
       "2"},
      {"GTV-e", TModeloCTe::moGTVe, "GTV-e 4.00",
       "ERRO: Conjunto de GTV-e transmitidos (máximo de 1 GTV-e) excedido. Quantidade atual: 2"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    c.Configuracoes().Geral().SetModeloDF(k.modelo);
    Carregar(2, k.caso);
    EXPECT_EQ(Falha([&] { c.Enviar("88", false, false); }), k.erro);
    EXPECT_EQ(c.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNaoSaiu);
    EXPECT_TRUE(Sefaz().Requisicoes().empty());
  }
}

// The document's environment must be the component's.
TEST_F(TCTeEnvioTest, AmbienteDoDocumentoDiferenteRecusado) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  Carregar(1);
  // The environment is changed after loading, so the documents keep the test environment while the
  // component now stands in production. Nothing may be sent in that state, whichever of the two is
  // the mistaken one.
  c.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  const std::string erro = Falha([&] { c.WebServices().Envia("82", true); });
  EXPECT_NE(erro.find("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                      "(Configuracoes.WebServices.Ambiente)"),
            std::string::npos)
      << erro;
  EXPECT_EQ(c.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNaoSaiu);
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

// 512000 characters of message leave; one more is refused before sending.
TEST_F(TCTeEnvioTest, MensagemDe512000CaracteresSaiEUmAMaisRecusada) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  // the batch number stamps the log files: none here
  c.Configuracoes().Geral().SetSalvar(false);
  c.Configuracoes().WebServices().SetSalvar(false);
  Carregar(1);
  Sefaz().Responder("enviCTe", {TRespostaSefaz::ComCorpo(RetEnviCte103("351000000000001"))});
  Sefaz().Responder(
      "consReciCTe",
      {TRespostaSefaz::ComCorpo(RetConsReci(
          104, "Lote processado",
          ProtCTe(Chave(0), 100, "Autorizado o uso do CT-e", "135260000000009", "outro")))});
  // The replies carry the digest "outro", which is not the document's. With the check off the
  // protocol is still applied, so the sends can succeed and the test measures size alone.
  c.Configuracoes().Geral().SetValidarDigest(false);
  ASSERT_TRUE(c.WebServices().Envia("1", false));
  // A one-digit batch number measures the rest of the message: base is its size without that
  // digit. If the first message had 9000 characters, base would be 8999 and a number of 503001
  // digits would fill it to exactly 512000. This holds because the same document is sent each
  // time, so only the number changes length.
  const size_t base = c.WebServices().Enviar().DadosMsg().size() - 1;
  // Clearing removes the prepared replies along with the recorded requests, so both are prepared
  // again for the second send.
  Sefaz().Limpar();
  Sefaz().Responder("enviCTe", {TRespostaSefaz::ComCorpo(RetEnviCte103("351000000000001"))});
  Sefaz().Responder(
      "consReciCTe",
      {TRespostaSefaz::ComCorpo(RetConsReci(
          104, "Lote processado",
          ProtCTe(Chave(0), 100, "Autorizado o uso do CT-e", "135260000000009", "outro")))});
  EXPECT_TRUE(c.WebServices().Envia(std::string(512000 - base, '7'), false));
  EXPECT_EQ(c.WebServices().Enviar().DadosMsg().size(), 512000u);
  Sefaz().Limpar();
  const std::string erro =
      Falha([&] { c.WebServices().Envia(std::string(512001 - base, '7'), false); });
  // The reported size is in whole Kbytes: 512001 / 1024 gives 500, the same figure as the limit,
  // even though the message is one character over it.
  EXPECT_NE(erro.find("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes"),
            std::string::npos)
      << erro;
  EXPECT_EQ(c.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNaoSaiu);
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

// A lost answer is told apart from a failure before sending; the consultation by key then tells
// what SEFAZ did.
TEST_F(TCTeEnvioTest, TempoEsgotadoDepoisDoEnvioPodeTerSaidoEAConsultaEsclarece) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  Sefaz().Lembrar();
  Carregar(1);
  // the reply comes late; the handshake (system store and installed chain loaded) is not rushed
  c.Configuracoes().WebServices().SetTimeOut(1000);
  // The reply takes 2500 ms against a time-out of 1000 ms, so the client gives up after the
  // request was delivered. The simulated SEFAZ still keeps the document, which the consultation
  // below depends on.
  Sefaz().Responder("CTe", {TRespostaSefaz::DaMemoria(false, 2500)});
  EXPECT_THROW(c.Enviar("83", false, false), EZEVaVArException);
  EXPECT_EQ(c.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffPodeTerSaido);
  // Zero means that no outcome was applied: the document is in doubt, neither authorised nor
  // rejected.
  EXPECT_EQ(Doc(0).cStat(), 0);

  // The longer time-out is restored before the consultation, which must not fail for the same
  // reason as the send.
  c.Configuracoes().WebServices().SetTimeOut(10000);
  // This service sends the XML it is given to the URL and action set on it, so its reply is
  // checked as text and the loaded document is not updated by the test.
  TCTeEnvioWebService& e = c.WebServices().EnvioWebService();
  e.XMLEnvio = "<consSitCTe " + kNs +
               " versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chCTe>" + Chave(0) +
               "</chCTe></consSitCTe>";
  e.URLEnvio = Sefaz().Base() + "/cte/consulta4";
  e.SoapActionEnvio = kWsdl + "CTeConsultaV4";
  ASSERT_TRUE(e.Executar());
  EXPECT_NE(e.RetWS().find("<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"),
            std::string::npos)
      << e.RetWS();
  EXPECT_NE(e.RetWS().find("<chCTe>" + Chave(0) + "</chCTe>"), std::string::npos);

  // a port nobody listens on: refused before anything leaves
  std::vector<std::string> t = Tabela("https://127.0.0.1:1");
  // The same document is sent again with the addresses swapped, so the connection is refused and
  // the classification must change from possibly sent to not sent.
  c.Configuracoes().WebServices().Params() = t;
  c.CarregarParamsServicos(false);
  EXPECT_THROW(c.Enviar("84", false, false), EZEVaVArException);
  EXPECT_EQ(c.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNaoSaiu);
}

// A receipt query whose answer was lost may have left; the reception itself did not fail.
TEST_F(TCTeEnvioTest, RespostaDaConsultaDoReciboPerdida) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  Carregar(1);
  Sefaz().Responder("enviCTe", {TRespostaSefaz::ComCorpo(RetEnviCte103("351000000000001"))});
  Sefaz().Responder("consReciCTe", {TRespostaSefaz::Queda()});
  EXPECT_THROW(c.Enviar("89", false, false), EZEVaVArException);
  // The reception and the polling keep separate failure states. Here the reception ended well and
  // still holds its receipt, so the query can be repeated with that number without sending the
  // document again.
  EXPECT_EQ(c.WebServices().Enviar().FalhaEnvio(), TFalhaEnvio::ffNenhuma);
  EXPECT_EQ(c.WebServices().Enviar().Recibo(), "351000000000001");
  EXPECT_EQ(c.WebServices().Retorno().FalhaEnvio(), TFalhaEnvio::ffPodeTerSaido);
  EXPECT_EQ(c.Status(), TStatusZUZaCTe::stCTeIdle);
}

// A protocol whose digest is not the document's: the reply stays, the document is flagged and
// keeps no protocol.
TEST_F(TCTeEnvioTest, DigestDivergenteGuardaARespostaEMarcaODocumento) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  Carregar(1);
  c.Conhecimentos().Assinar();
  Sefaz().Responder(
      "CTe", {TRespostaSefaz::ComCorpo(
                 "<retCTe " + kNs +
                 " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SEFAZ-TESTE</verAplic>"
                 "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>" +
                 ProtCTe(Chave(0), 100, "Autorizado o uso do CT-e", "135260000000007",
                         "AAAAAAAAAAAAAAAAAAAAAAAAAAA=") +
                 "</retCTe>")});
  EXPECT_EQ(Falha([&] { c.WebServices().Envia("85", true); }),
            "DigestValue do documento " + Chave(0) + " não confere.");
  const TCTeRecepcao& env = c.WebServices().Enviar();
  ASSERT_EQ(env.Resultados().size(), 1u);
  EXPECT_EQ(env.Resultados()[0].Situacao, TSituacaoCTe::scDigestDivergente);
  // The protocol number stays in the result and in the parsed reply even though the document
  // receives none, so the caller can still see what SEFAZ answered.
  EXPECT_EQ(env.Resultados()[0].nProt, "135260000000007");
  EXPECT_EQ(env.CTeRetornoSincrono().protCTe.nProt, "135260000000007");
  // A reply arrived and was read, so this error is not a transmission failure and leaves no doubt
  // about whether the request was sent.
  EXPECT_EQ(env.FalhaEnvio(), TFalhaEnvio::ffNenhuma);
  EXPECT_EQ(Doc(0).cStat(), 0);
  EXPECT_TRUE(Doc(0).CTe().procCTe.nProt.empty());
}

// A receipt with one authorised, one denied (302, no processed file) and one rejected document;
// a later send keeps the protocols of the processed ones and empties the rejected one's.
TEST_F(TCTeEnvioTest, ProtocolosDeDocumentosProcessadosSobrevivemAoProximoEnvio) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  Carregar(3);
  c.Conhecimentos().Assinar();
  // Read after Assinar, because the digest exists only once the document is signed.
  auto dig = [&](int i) { return Doc(i).CTe().signature.DigestValue; };
  Sefaz().Responder("enviCTe", {TRespostaSefaz::ComCorpo(RetEnviCte103("351000000000001"))});
  Sefaz().Responder(
      "consReciCTe",
      {TRespostaSefaz::ComCorpo(RetConsReci(
          104, "Lote processado",
          ProtCTe(Chave(0), 100, "Autorizado o uso do CT-e", "135260000000001", dig(0)) +
              ProtCTe(Chave(1), 302, "Uso Denegado", "135260000000002", dig(1)) +
              ProtCTe(Chave(2), 539, "Rejeicao: Duplicidade", "", "")))});
  // One authorised document is enough for the send to return true; the denied and the rejected
  // ones are reported through Msg and Resultados instead.
  ASSERT_TRUE(c.WebServices().Envia("86", false));
  // The list goes by document number, not by index, and includes the denied CT-e: it was
  // processed, but it does not count as confirmed.
  EXPECT_EQ(c.WebServices().Retorno().Msg(),
            "Conhecimento(s) não confirmados:\r\n2->302-Uso Denegado\r\n"
            "3->539-Rejeicao: Duplicidade\r\n");
  const auto& res = c.WebServices().Retorno().Resultados();
  ASSERT_EQ(res.size(), 3u);
  EXPECT_EQ(res[0].Situacao, TSituacaoCTe::scAutorizado);
  EXPECT_EQ(res[1].Situacao, TSituacaoCTe::scDenegado);
  EXPECT_EQ(res[2].Situacao, TSituacaoCTe::scRejeitado);
  // The denied document gets its protocol fields but no cteProc envelope; that file is made for
  // the authorised one.
  EXPECT_NE(Doc(0).XMLOriginal().find("<cteProc"), std::string::npos);
  EXPECT_EQ(Doc(1).XMLOriginal().find("<cteProc"), std::string::npos);

  // Clear does what the start of a later send does to the documents. The protocols with 100 and
  // 302 survive it, while the rejected document goes back from 539 to 0 and can take a new answer.
  c.WebServices().Retorno().Clear();
  EXPECT_EQ(Doc(0).CTe().procCTe.nProt, "135260000000001");
  EXPECT_EQ(Doc(1).CTe().procCTe.cStat, 302);
  EXPECT_EQ(Doc(2).CTe().procCTe.cStat, 0);
}

// The stand-alone receipt query reads the protocols and applies none of them.
TEST_F(TCTeEnvioTest, ConsultaDeReciboNaoAplicaProtocolos) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  Carregar(1);
  c.Conhecimentos().Assinar();
  Sefaz().Responder("consReciCTe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(
                        104, "Lote processado",
                        ProtCTe(Chave(0), 100, "Autorizado o uso do CT-e", "135260000000004",
                                Doc(0).CTe().signature.DigestValue)))});
  TCTeRecibo& rec = c.WebServices().Recibo();
  // The spaces around the number must be gone from the nRec that is sent, as the last check of
  // this test requires.
  rec.SetRecibo(" 351000000000001 ");
  ASSERT_TRUE(rec.Executar());
  EXPECT_EQ(rec.cStat, 104);
  ASSERT_EQ(rec.CTeRetorno().ProtDFe().Count(), 1);
  EXPECT_EQ(rec.CTeRetorno().ProtDFe().Items(0).nProt, "135260000000004");
  // The digest in the reply is the document's own, so a status still at 0 shows that the query
  // applies nothing, and not that a protocol was turned away.
  EXPECT_EQ(Doc(0).cStat(), 0);
  EXPECT_NE(Sefaz().Requisicoes("consReciCTe")[0].Corpo.find("<nRec>351000000000001</nRec>"),
            std::string::npos);
}

}  // namespace

namespace {

// pdftotext's reading of a printed PDF.
std::string TextoImpresso(const std::string& pdf) {
  // The "-layout" option keeps the printed arrangement of the text and "-" sends it to standard
  // output, from where it is captured. The tool has to be installed where the tests run.
  return teste_rede::Saida({"pdftotext", "-layout", pdf, "-"});
}

}  // namespace

// Asked to print, Enviar hands each confirmed document to the linked DACTE, and only those: a
// batch of three whose second is refused prints the first and the third, each with its own key
// and protocol.
TEST_F(TCTeEnvioTest, EnviarImprimeCadaDocumentoConfirmado) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  TMemoriaSefaz memoria;
  // The rule matches text in the document received, so the CT-e that Carregar numbered 2, Doc(1),
  // is rejected and the other two are authorised.
  memoria.Regras = {{"<nCT>2</nCT>", 539, "Rejeicao: Duplicidade de CT-e com diferenca na Chave"}};
  Sefaz().Lembrar(memoria);
  Carregar(3);
  TZUZaCTeDACTEFR dacte;
  dacte.MostraPreview = false;
  dacte.FastFile = std::string(TESSALY_SOURCE_DIR) + "/Report/DACTE_Retrato.fr3";
  auto spool = std::make_shared<TReportSpoolPrintSink>(Sefaz().Pasta() + "/spool");
  dacte.SetPrintSink(spool);
  c.SetDACTE(&dacte);
  // With the batch number alone, printing is on and the send is a batch: three documents would
  // have been refused by a synchronous one.
  ASSERT_TRUE(c.Enviar("80"));
  EXPECT_EQ(c.ErroImpressao(), "");
  EXPECT_FALSE(Doc(1).Confirmado());
  ASSERT_EQ(spool->Written.size(), 2u);
  // Pairs each printed file with its document: the second file, Written[1], belongs to Doc(2),
  // because the refused Doc(1) leaves no file between them.
  const int confirmados[] = {0, 2};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Conhecimento& d = Doc(confirmados[i]);
    ASSERT_TRUE(d.Confirmado());
    const std::string texto = TextoImpresso(spool->Written[i]);
    EXPECT_NE(texto.find(ChaveAcessoEmGrupos(d.NumID())), std::string::npos) << texto;
    EXPECT_NE(texto.find(d.CTe().procCTe.nProt), std::string::npos) << texto;
    EXPECT_EQ(texto.find(ChaveAcessoEmGrupos(Chave(1))), std::string::npos);
  }

  // not asked, nothing more is printed
  spool->Written.clear();
  Carregar(1);
  // Carregar numbers the document 1 again, a number already authorised in the batch above.
  // Changing it to 4 and generating the XML again gives it a new key.
  Doc(0).CTe().ide.nCT = 4;
  Doc(0).GerarXML();
  ASSERT_TRUE(c.Enviar("81", false));
  EXPECT_TRUE(Doc(0).Confirmado());
  EXPECT_TRUE(spool->Written.empty());
}

// A DACTE that cannot print never turns an authorisation into an error: the send is a success,
// the document keeps its processed file, and the failure is logged and kept in ErroImpressao.
TEST_F(TCTeEnvioTest, FalhaNaImpressaoNaoDesfazAAutorizacao) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  Sefaz().Lembrar();
  Carregar(1);
  TZUZaCTeDACTEFR dacte;
  dacte.MostraPreview = false;
  // The template path does not exist, so printing fails after the authorisation has been received
  // and applied.
  dacte.FastFile = "/sem/modelo/DACTE_Retrato.fr3";
  c.SetDACTE(&dacte);
  std::vector<std::string> log;
  // Takes the place of the fixture's handler; the query times are not needed, as a 4.00 send has
  // no polling.
  c.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  ASSERT_TRUE(c.Enviar("82", true));
  EXPECT_TRUE(Doc(0).Confirmado());
  ExigirProcessadoValido(0);
  const std::string esperado = "Falha ao imprimir o DACTE do CT-e " + Chave(0) +
                               ": Caminho do arquivo de impressão do DACTE "
                               "\"/sem/modelo/DACTE_Retrato.fr3\" inválido.";
  EXPECT_EQ(c.ErroImpressao(), esperado);
  ASSERT_FALSE(log.empty());
  // The failure must be the last line logged, with the prefix "ERRO: " that ErroImpressao itself
  // does not carry.
  EXPECT_EQ(log.back(), "ERRO: " + esperado);

  // the next send starts with no printing error
  dacte.FastFile = std::string(TESSALY_SOURCE_DIR) + "/Report/DACTE_Retrato.fr3";
  auto spool = std::make_shared<TReportSpoolPrintSink>(Sefaz().Pasta() + "/spool2");
  dacte.SetPrintSink(spool);
  Carregar(1);
  Doc(0).CTe().ide.nCT = 5;
  Doc(0).GerarXML();
  ASSERT_TRUE(c.Enviar("83", true));
  // The message of the failed printing must not outlast the next send, or a caller would take the
  // new document as not printed.
  EXPECT_EQ(c.ErroImpressao(), "");
  EXPECT_EQ(spool->Written.size(), 1u);
}
}  // namespace cte
