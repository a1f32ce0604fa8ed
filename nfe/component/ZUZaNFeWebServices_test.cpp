/*
 * Runs the status service end to end against a scripted test server and checks both sides: what
 * the service object reads from the reply and what the server recorded of the request. A test
 * queues its replies under the message's root element, calls Executar through the component's
 * container and then inspects the fields, the raised text or Requisicoes. The container hands out
 * the same service object for the life of the component, so repeated calls in one test also show
 * that nothing of an earlier reply stays behind. The fixture's setup has to point the component at
 * the server before any call.
 */
#include "nfe/component/ZUZaNFeWebServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFe.h"
#include "platform/crypto/testsupport/TokenTeste.h"

namespace {

using teste::Falha;
using teste_sefaz::RetConsStatServ;
using teste_sefaz::TRespostaSefaz;

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Compared byte for byte, so element order and the lack of white space count. The text is used
// twice: bare inside the envelope, and after the declaration in the saved request file.
const std::string kDados =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
// Also spliced into regular expressions further down, where its full stop matches any character;
// it holds nothing else special to a pattern.
const std::string kErroStatus =
    "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";

class StatusServicoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(nfe);
    // Without saving switched on, the docs folder would lack the four files the first test reads
    // back.
    nfe.Configuracoes().WebServices().SetSalvar(true);
  }
  // The files saved into the docs folder whose names end with `sufixo`, after the stamp.
  std::vector<std::string> Arquivos(const std::string& sufixo) {
    std::vector<std::string> r;
    // The suffix is itself a pattern, so callers escape its dots. regex_match needs the whole name
    // to fit: "sta\.xml" takes 20261215100000-sta.xml but not 20261215100000-ped-sta.xml, which
    // keeps requests and replies apart.
    std::regex re("[0-9]{14}-" + sufixo);
    for (const auto& e : std::filesystem::directory_iterator(Sefaz().Pasta() + "/docs")) {
      std::string n = e.path().filename().string();
      if (std::regex_match(n, re)) r.push_back(n);
    }
    return r;
  }
  TZUZaNFe nfe;
};

TEST_F(StatusServicoTest, InOperationSendsTheExactEnvelopeAndSavesTheFourFiles) {
  Sefaz().Responder("consStatServ",
                    {TRespostaSefaz::ComCorpo(RetConsStatServ(107, "Serviço em Operação", 35,
                                                              "2026-12-15T10:00:00-03:00", 3))});
  std::vector<TStatusZUZaNFe> vistos;
  // The handler asks the component for its status instead of using the argument, so the new status
  // must already be set when the notification comes.
  nfe.OnStatusChange = [&](void*) { vistos.push_back(nfe.Status()); };
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  ASSERT_TRUE(st.Executar());
  EXPECT_EQ(st.cStat, 107);
  EXPECT_EQ(st.xMotivo, "Serviço em Operação");
  // Msg is the reason, a line break and the observation. The line break stays when, as here, the
  // reply has no observation.
  EXPECT_EQ(st.Msg(), "Serviço em Operação\r\n");
  EXPECT_EQ(st.TMed, 3);
  EXPECT_EQ(st.cUF, 35);
  EXPECT_EQ(st.verAplic, "SEFAZ-TESTE");
  // The wall clock of the reply is kept as written; its -03:00 offset does not shift the hour.
  EXPECT_EQ(st.dhRecbto.IsoDateTime(), "2026-12-15T10:00:00");
  EXPECT_EQ(vistos, (std::vector<TStatusZUZaNFe>{TStatusZUZaNFe::stNFeStatusServico,
                                                 TStatusZUZaNFe::stIdle}));

  // Layout 4.00 has no soap12:Header, and the payload sits in the envelope without a declaration
  // of its own; the single declaration goes in front of the whole body.
  const std::string envelope =
      "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
      "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
      kDados + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
  auto r = Sefaz().Requisicoes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Corpo, kDecl + envelope);
  EXPECT_EQ(r[0].Metodo, "POST");
  EXPECT_EQ(r[0].Caminho, "/ws/nfestatusservico4.asmx");
  EXPECT_EQ(r[0].Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(r[0].Cabecalho("SOAPAction"),
            "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\"");
  // rfind with start 0 tests for a prefix. The subject is the one the server saw in the TLS
  // handshake, which proves that the configured client certificate was presented.
  EXPECT_EQ(r[0].Sujeito.rfind("commonName=EMPRESA TESTE LTDA:11222333000181", 0), 0u);

  auto ped = Arquivos("ped-sta\\.xml"), pedSoap = Arquivos("ped-sta-soap\\.xml");
  auto sta = Arquivos("sta\\.xml"), staSoap = Arquivos("sta-soap\\.xml");
  ASSERT_EQ(ped.size(), 1u);
  ASSERT_EQ(pedSoap.size(), 1u);
  ASSERT_EQ(sta.size(), 1u);
  ASSERT_EQ(staSoap.size(), 1u);
  EXPECT_EQ(Doc(ped[0]), kDecl + kDados);
  EXPECT_EQ(Doc(pedSoap[0]), kDecl + envelope);
  // RetWS is the result element's content and gets a declaration when saved, while RetornoWS is
  // the full SOAP answer and is saved untouched.
  EXPECT_EQ(Doc(sta[0]), kDecl + st.RetWS());
  EXPECT_EQ(Doc(staSoap[0]), st.RetornoWS());
}

// An A3 certificate: the client certificate and its key are on a (software) token, the PIN is
// the password, and the server sees the token's certificate.
TEST_F(StatusServicoTest, AnA3CertificateAuthenticatesWithTheTokensKey) {
  const std::string serie =
      teste_token::Token(teste_rede::Pki().P("cliente.key"), teste_rede::Pki().P("cliente.pem"))
          .Serie;

  TConfiguracoesNFe& c = nfe.Configuracoes();
  c.Geral().SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  c.Geral().SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  // The PFX bytes are emptied and the certificate is named by its serial number instead, so the
  // key has to be used through the token.
  c.Certificados().SetDadosPFX("");
  c.Certificados().SetNumeroSerie(serie);
  c.Certificados().SetSenha(teste_token::kPin);
  nfe.SSL().SetStoreLocation(TSSLStoreLocation::slSmartCard);
  // No reply is scripted in this test; the true result rests on the fixture's own answer to a
  // status request.
  ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
  EXPECT_EQ(nfe.SSL().CertTipo(), TSSLTipoCertificado::tpcA3);
  auto r = Sefaz().Requisicoes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Sujeito.rfind("commonName=EMPRESA TESTE LTDA:11222333000181", 0), 0u);
}

// Two answers serve three calls: 108 gives false, 107 gives true, and the third call gets 107
// again.
TEST_F(StatusServicoTest, TheScriptAnswersCallByCallAndTheLastAnswerRepeats) {
  Sefaz().Responder("consStatServ",
                    {TRespostaSefaz::ComCorpo(RetConsStatServ(108, "Paralisado")),
                     TRespostaSefaz::ComCorpo(RetConsStatServ(107, "Em Operação"))});
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  EXPECT_FALSE(st.Executar());
  EXPECT_TRUE(st.Executar());
  EXPECT_TRUE(st.Executar());
  auto r = Sefaz().Requisicoes("consStatServ");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Chamada, 1);
  EXPECT_EQ(r[2].Chamada, 3);
  EXPECT_TRUE(Sefaz().Requisicoes("enviNFe").empty());
  // Digits 21-22 of this key are 65, hence NFC-e. The blank key below has no such digits and falls
  // back to the configured model, NF-e here.
  EXPECT_EQ(nfe.WebServices().StatusServico().ModeloDFDaChave(
                "35261211222333000181650010000001231000001230"),
            TpcnModeloDF::moNFCe);
  EXPECT_EQ(nfe.WebServices().StatusServico().ModeloDFDaChave(" "), TpcnModeloDF::moNFe);
}

TEST_F(StatusServicoTest, StatusOtherThan107IsFalseWithTheRepliesText) {
  struct Row {
    const char* name;
    int cStat;
    std::string xMotivo, xObs, msg;
  } rows[] = {
      {"paralisado momentaneamente", 108, "Serviço Paralisado Momentaneamente (curto prazo)",
       "Manutencao", "Serviço Paralisado Momentaneamente (curto prazo)\r\nManutencao"},
      {"paralisado sem previsão", 109, "Serviço Paralisado sem Previsão", "",
       "Serviço Paralisado sem Previsão\r\n"},
  };
  // Both rows go through the same service object. The second has no observation, so its expected
  // text would fail if "Manutencao" were left over from the first.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sefaz().Responder("consStatServ",
                      {TRespostaSefaz::ComCorpo(RetConsStatServ(
                          row.cStat, row.xMotivo, 35, "2026-12-15T10:00:00-03:00", 1, row.xObs))});
    TNFeStatusServico& st = nfe.WebServices().StatusServico();
    EXPECT_FALSE(st.Executar());
    EXPECT_EQ(st.cStat, row.cStat);
    EXPECT_EQ(st.Msg(), row.msg);
    EXPECT_EQ(nfe.Status(), TStatusZUZaNFe::stIdle);
  }
}

TEST_F(StatusServicoTest, TransportFailuresGiveTheServicesMessage) {
  // In milliseconds. It must stay well below the 3000 of the delayed answer, and the 10[0-9][0-9]
  // in that row's pattern accepts an abort after 1000 to 1099.
  nfe.Configuracoes().WebServices().SetTimeOut(1000);
  std::string url = Sefaz().Base() + "/ws/nfestatusservico4.asmx";
  // The expected error is a pattern, not a literal. With an HTTP answer the internal code is 0 and
  // the HTTP code is set; without one it is the reverse. The .* of the time-out row cannot cross a
  // line end, so the closing line break is still checked.
  struct Row {
    const char* name;
    TRespostaSefaz resposta;
    std::string erro;
  } rows[] = {
      {"HTTP 500 with a SOAP fault",
       TRespostaSefaz::ComEnvelope("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
                                   "soap-envelope\"><soap:Body><soap:Fault><soap:Reason><soap:Text>"
                                   "Falha</soap:Text></soap:Reason></soap:Fault></soap:Body>"
                                   "</soap:Envelope>",
                                   500),
       "^" + kErroStatus + "\r\nErro Interno: 0\r\nErro HTTP: 500\r\nURL: " + url +
           "\r\n\r\n<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><soap:Fault><soap:Reason><soap:Text>Falha</soap:Text></soap:Reason>"
           "</soap:Fault></soap:Body></soap:Envelope>$"},
      {"connection dropped without an answer", TRespostaSefaz::Queda(),
       "^" + kErroStatus + "\r\nErro Interno: 56\r\nErro HTTP: 0\r\nURL: " + url +
           "\r\nRecv failure: Connection reset by peer\r\n$"},
      {"no answer within the time-out", TRespostaSefaz::Atraso(3000, RetConsStatServ(107, "x")),
       "^" + kErroStatus + "\r\nErro Interno: 28\r\nErro HTTP: 0\r\nURL: " + url +
           "\r\nOperation timed out after 10[0-9][0-9] milliseconds.*\r\n$"},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sefaz().Responder("consStatServ", {row.resposta});
    TNFeStatusServico& st = nfe.WebServices().StatusServico();
    std::string erro = Falha([&] { st.Executar(); });
    EXPECT_TRUE(std::regex_match(erro, std::regex(row.erro))) << erro;
    // The raise must not leave the component showing the status call as running.
    EXPECT_EQ(nfe.Status(), TStatusZUZaNFe::stIdle);
  }
}

// With the clock at 10:00, 10:51 is 51 minutes off and becomes 09:51, while 10:50 is 50 off and
// stays. The distance counts in both directions but the shift does not: 09:09 goes back to 08:09,
// not forward.
TEST_F(StatusServicoTest, ReceiptTimeOfTheVirtualAuthorityAnHourOffIsMovedBack) {
  struct Row {
    const char* name;
    std::string host;  // the part of the address that marks the virtual authority
    std::string dhRecbto;
    std::string esperado;
  } rows[] = {
      {"51 minutes ahead, outside summer time: one hour back", "127.0.0.1",
       "2026-07-15T10:51:00-03:00", "2026-07-15T09:51:00"},
      {"50 minutes ahead: kept", "127.0.0.1", "2026-07-15T10:50:00-03:00", "2026-07-15T10:50:00"},
      {"51 minutes behind: one hour back", "127.0.0.1", "2026-07-15T09:09:00-03:00",
       "2026-07-15T08:09:00"},
      {"another authority's server: kept", "svrs.rs.gov.br", "2026-07-15T10:51:00-03:00",
       "2026-07-15T10:51:00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sefaz().Responder("consStatServ", {TRespostaSefaz::ComCorpo(RetConsStatServ(
                                          107, "Serviço em Operação", 35, row.dhRecbto, 3))});
    TNFeStatusServico& st = nfe.WebServices().StatusServico();
    st.HostSVRS = row.host;
    // A fixed clock keeps the 50 and 51 minute limits exact, whenever and wherever the test runs.
    st.Agora = [] { return TDateTime::EncodeDateTime(2026, 7, 15, 10, 0, 0); };
    ASSERT_TRUE(st.Executar());
    EXPECT_EQ(st.dhRecbto.IsoDateTime(), row.esperado);
  }
}

TEST_F(StatusServicoTest, AverageTimeCanSetTheWaitBeforeTheFirstReceiptQuery) {
  Sefaz().Responder("consStatServ",
                    {TRespostaSefaz::ComCorpo(RetConsStatServ(107, "Serviço em Operação", 35,
                                                              "2026-12-15T10:00:00-03:00", 3))});
  // The first call must leave this 0 alone although the reply has an average time of 3. Once the
  // adjustment is switched on, the same reply gives 3 x 1000 = 3000 milliseconds.
  nfe.Configuracoes().WebServices().SetAguardarConsultaRet(0);
  ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
  EXPECT_EQ(nfe.Configuracoes().WebServices().AguardarConsultaRet(), 0u);
  nfe.Configuracoes().WebServices().SetAjustaAguardaConsultaRet(true);
  ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
  EXPECT_EQ(nfe.Configuracoes().WebServices().AguardarConsultaRet(), 3000u);
}

TEST_F(StatusServicoTest, OlderLayoutsSendTheHeaderAndTheOldServiceName) {
  nfe.Configuracoes().Geral().SetVersaoDF(TpcnVersaoDF::ve310);
  // Lines of the address table: a section, then service_version=address. They take effect through
  // CarregarParamsServicos, so that call has to come after them.
  nfe.Configuracoes().WebServices().Params() = {
      "[NFe_SP_H]", "NfeStatusServico_3.10=" + Sefaz().Base() + "/ws/status310.asmx"};
  nfe.CarregarParamsServicos(false);
  Sefaz().Responder("consStatServ",
                    {TRespostaSefaz::ComCorpo(RetConsStatServ(107, "Serviço em Operação"))});
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  ASSERT_TRUE(st.Executar());
  // At 3.10 the action is the bare service namespace, without the method name that follows it at
  // 4.00.
  EXPECT_EQ(st.SoapAction(), "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
  auto r = Sefaz().Requisicoes();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NE(r[0].Corpo.find("<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/"
                            "nfe/wsdl/NfeStatusServico2\"><cUF>35</cUF><versaoDados>3.10"
                            "</versaoDados></nfeCabecMsg></soap12:Header>"),
            std::string::npos)
      << r[0].Corpo;
  // The header element is the base's again after the call.
  EXPECT_EQ(st.HeaderElement(), "nfeCabecMsg");
}

TEST_F(StatusServicoTest, ExpiredClientCertificateSendsNothing) {
  nfe.Configuracoes().Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente-expirado"));
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  std::string erro = Falha([&] { st.Executar(); });
  // Compared as a prefix, because the expiry date that follows depends on the certificate.
  EXPECT_EQ(erro.rfind(kErroStatus + "\r\nData de Validade do Certificado já expirou: ", 0), 0u)
      << erro;
  // The validity check comes before the sending: the server recorded no request.
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

TEST_F(StatusServicoTest, ServerRefusingOurCertificateIsAClearError) {
  nfe.Configuracoes().Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente-estranho"));
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  std::string erro = Falha([&] { st.Executar(); });
  // The refusal comes during the TLS handshake, so there is no HTTP status and the server records
  // no request. The last line is OpenSSL's own text; its version number is left open in the
  // pattern.
  EXPECT_TRUE(std::regex_match(
      erro,
      std::regex(kErroStatus + "\r\nErro Interno: 35\r\nErro HTTP: 0\r\nURL: " + Sefaz().Base() +
                 "/ws/nfestatusservico4.asmx\r\nOpenSSL/[0-9.]+: error:0A000418:SSL "
                 "routines::tlsv1 alert unknown ca\r\n")))
      << erro;
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

}  // namespace
