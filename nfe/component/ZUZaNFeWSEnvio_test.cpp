/*
 * Checks the free-form send against the test server, once with a good reply and then in two ways
 * that must raise. The tests fill message, address and action by hand, then look at the service
 * object and at the requests the server recorded.
 */
#include "nfe/component/ZUZaNFeWSEnvio.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFe.h"

namespace {

using teste_sefaz::RetConsStatServ;
using teste_sefaz::TRespostaSefaz;

class EnvioLivreTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(nfe);
  }
  TZUZaNFe nfe;
};

const std::string kMsg =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";

TEST_F(EnvioLivreTest, SendsTheCallersMessageAndReturnsTheReplyBody) {
  Sefaz().Responder("consStatServ", {TRespostaSefaz::ComCorpo(RetConsStatServ(107, "Ok"))});
  TNFeEnvioWebService& e = nfe.WebServices().EnvioWebService();
  e.XMLEnvio = kMsg;
  e.URLEnvio = Sefaz().Base() + "/livre/servico.asmx";
  e.SoapActionEnvio = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
  ASSERT_TRUE(e.Executar());
  EXPECT_EQ(e.Versao(), "4.00");
  // A find from the end limited to position 0 is a "starts with" test: no envelope text may remain
  // before the result element.
  EXPECT_EQ(e.RetWS().rfind("<nfeResultMsg", 0), 0u);
  EXPECT_NE(e.RetWS().find("<cStat>107</cStat>"), std::string::npos);
  auto r = Sefaz().Requisicoes("consStatServ");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Caminho, "/livre/servico.asmx");
  // The message must arrive unchanged inside the envelope.
  EXPECT_NE(r[0].Corpo.find(kMsg), std::string::npos);
}

TEST_F(EnvioLivreTest, AnEmptyActionOrAFailedSendIsNoSuccess) {
  TNFeEnvioWebService& e = nfe.WebServices().EnvioWebService();
  e.XMLEnvio = kMsg;
  e.URLEnvio = Sefaz().Base() + "/livre/servico.asmx";
  e.SoapActionEnvio = "";
  EXPECT_NE(teste::Falha([&] { e.Executar(); }).find("Servico não definido para: "),
            std::string::npos);
  // An empty action must stop the call before anything reaches the network.
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
  Sefaz().Responder("consStatServ", {TRespostaSefaz::Queda()});
  e.SoapActionEnvio = "urn:livre";
  // Only the start is compared, since the prefix must name the action.
  EXPECT_EQ(teste::Falha([&] { e.Executar(); }).rfind("WebService: urn:livre\r\n", 0), 0u);
}

}  // namespace
