#include "cte/component/ZUZaCTeWebServices.h"

#include <gtest/gtest.h>

#include "cte/component/ZUZaCTe.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"

namespace cte {
namespace {

using teste::Falha;
using teste_sefaz::TRespostaSefaz;

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Together with kDecl, the exact start of each envelope; the comparisons are byte for byte, so the
// order of the namespaces and the spacing count.
const std::string kSoap =
    "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">";

// Builds a status reply for either layout. The suffix, "Cte" or "CTe", must be the one the call
// under test expects, and there is no xObs, which is why Msg ends in a bare line break.
std::string RetConsStatServCTe(const std::string& sufixo, const std::string& versao, int cStat,
                               const std::string& xMotivo) {
  return "<retConsStatServ" + sufixo + " xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"" +
         versao + "\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:00:00-03:00</dhRecbto><tMed>2</tMed>"
         "</retConsStatServ" +
         sufixo + ">";
}

class TCTeWebServicesTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(c);
    // the published table holds the 4.00 services only; the 3.00 service of this test's table
    // stands for an authoriser still serving the older layout
    c.Configuracoes().WebServices().Params() = {
        "[CTe_SP_H]", "CTeStatusServico_3.00=" + Sefaz().Base() + "/cte/status3",
        "CTeStatusServico_4.00=" + Sefaz().Base() + "/cte/status4"};
    // Loaded once Params holds the local addresses, which contain the server's base and so are
    // known only at run time.
    c.CarregarParamsServicos(false);
  }
  TZUZaCTe c;
};

// The status envelope of each layout, byte for byte: in 3.00 with the cteCabecMsg header of the
// state and version, in 4.00 without a header and with the state in the message.
TEST_F(TCTeWebServicesTest, EnvelopeDoStatusEm300E400) {
  // Each row holds what differs by layout: the root's suffix, the service name, the message, the
  // header (none in 4.00) and the path that shows which table entry was chosen.
  const struct {
    const char* name;
    TVersaoCTe versao;
    const char* sufixo;
    const char* servico;
    std::string dados, cabecalho, caminho;
  } casos[] = {
      {"3.00", TVersaoCTe::ve300, "Cte", "CteStatusServico",
       "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2"
       "</tpAmb><xServ>STATUS</xServ></consStatServCte>",
       "<soap12:Header><cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/"
       "CteStatusServico\"><cUF>35</cUF><versaoDados>3.00</versaoDados></cteCabecMsg>"
       "</soap12:Header>",
       "/cte/status3"},
      {"4.00", TVersaoCTe::ve400, "CTe", "CTeStatusServicoV4",
       "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2"
       "</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>",
       "", "/cte/status4"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // Forgets the previous layout's request, so exactly one is expected below.
    Sefaz().Limpar();
    c.Configuracoes().Geral().SetVersaoDF(k.versao);
    Sefaz().Responder(std::string("consStatServ") + k.sufixo,
                      {TRespostaSefaz::ComCorpo(RetConsStatServCTe(
                          k.sufixo, k.versao == TVersaoCTe::ve300 ? "3.00" : "4.00", 107,
                          "Serviço em Operação"))});
    std::vector<TStatusZUZaCTe> vistos;
    // Records the component's status at each change; a successful call has to produce two entries,
    // the status service and then idle.
    c.OnStatusChange = [&](void*) { vistos.push_back(c.Status()); };
    TCTeStatusServico& st = c.WebServices().StatusServico();
    ASSERT_TRUE(st.Executar());
    EXPECT_EQ(st.cStat, 107);
    EXPECT_EQ(st.xMotivo, "Serviço em Operação");
    EXPECT_EQ(st.TMed, 2);
    // The reply's time carries the offset -03:00; the text compared here has the local time
    // without it.
    EXPECT_EQ(st.dhRecbto.IsoDateTime(), "2026-12-15T10:00:00");
    EXPECT_EQ(vistos, (std::vector<TStatusZUZaCTe>{TStatusZUZaCTe::stCTeStatusServico,
                                                   TStatusZUZaCTe::stCTeIdle}));
    const std::string ns = std::string("http://www.portalfiscal.inf.br/cte/wsdl/") + k.servico;
    auto r = Sefaz().Requisicoes();
    ASSERT_EQ(r.size(), 1u);
    // The service namespace appears on cteDadosMsg and, in 3.00, on the header as well.
    EXPECT_EQ(r[0].Corpo, kDecl + kSoap + k.cabecalho + "<soap12:Body><cteDadosMsg xmlns=\"" + ns +
                              "\">" + k.dados + "</cteDadosMsg></soap12:Body></soap12:Envelope>");
    EXPECT_EQ(r[0].Caminho, k.caminho);
    EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + ns + "/cteStatusServicoCT\"");
    // A search that must match at position 0 is a "starts with" check: the server saw the
    // company's certificate as the client's.
    EXPECT_EQ(r[0].Sujeito.rfind("commonName=EMPRESA TESTE LTDA:11222333000181", 0), 0u);
  }
}

TEST_F(TCTeWebServicesTest, StatusForaDeOperacaoEFalhaDeTransporte) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  // Two replies for two calls: the first is a valid answer with a code that means not in
  // operation, the second an HTTP 500.
  Sefaz().Responder("consStatServCTe",
                    {TRespostaSefaz::ComCorpo(RetConsStatServCTe("CTe", "4.00", 108, "Paralisado")),
                     TRespostaSefaz::ComEnvelope("erro interno", 500)});
  TCTeStatusServico& st = c.WebServices().StatusServico();
  // Code 108 is an answer, not an error, so Executar returns false and leaves the text in Msg.
  EXPECT_FALSE(st.Executar());
  EXPECT_EQ(st.Msg(), "Paralisado\r\n");
  // Falha hands back the text of the exception; only its start is compared, because the cause
  // follows it.
  const std::string erro = Falha([&] { st.Executar(); });
  EXPECT_EQ(erro.rfind("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente "
                       "novamente.\r\n",
                       0),
            0u)
      << erro;
  // The status returns to idle even though the last call ended in an exception.
  EXPECT_EQ(c.Status(), TStatusZUZaCTe::stCTeIdle);
}

// The free-form sender posts the caller's message unchanged, with the header of its version; it
// succeeds on an answer only: a SOAP fault and an HTTP error are errors.
TEST_F(TCTeWebServicesTest, EnvioLivreFalhaComFalhaSoapOuErroHttp) {
  const std::string msg =
      "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<xServ>CONSULTAR</xServ><chCTe>35240111222333000181570010000001231102030404</chCTe>"
      "</consSitCTe>";
  // Used unchanged as SOAP action and as namespace, unlike the status query, which appends a
  // method name to its namespace.
  const std::string acao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4";
  // A fault queued without an error code, so it has to be recognised by its content; the third
  // reply is the one that fails by its HTTP code.
  const std::string falha =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
      "<soap:Text xml:lang=\"pt\">Mensagem fora do padrao</soap:Text></soap:Reason></soap:Fault>"
      "</soap:Body></soap:Envelope>";
  const std::string resposta =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<cteConsultaCTResult><retConsSitCTe versao=\"4.00\"><cStat>217</cStat></retConsSitCTe>"
      "</cteConsultaCTResult></soap:Body></soap:Envelope>";
  Sefaz().Responder("consSitCTe",
                    {TRespostaSefaz::ComEnvelope(resposta), TRespostaSefaz::ComEnvelope(falha),
                     TRespostaSefaz::ComEnvelope("indisponivel", 503)});
  TCTeEnvioWebService& e = c.WebServices().EnvioWebService();
  // Set once and reused by all three calls below, since executing does not consume them.
  e.XMLEnvio = msg;
  e.URLEnvio = Sefaz().Base() + "/cte/consulta";
  e.SoapActionEnvio = acao;
  EXPECT_TRUE(e.Executar());
  // The version comes from the message's own versao attribute, not from the configuration.
  EXPECT_EQ(e.Versao(), "4.00");
  // RetWS holds what is inside the SOAP body, without the Body tags.
  EXPECT_EQ(e.RetWS(),
            "<cteConsultaCTResult><retConsSitCTe versao=\"4.00\"><cStat>217</cStat></retConsSitCTe>"
            "</cteConsultaCTResult>");
  auto r = Sefaz().Requisicoes("consSitCTe");
  ASSERT_EQ(r.size(), 1u);
  // The header is present with the message's version 4.00, although the status query in 4.00 sends
  // none.
  EXPECT_EQ(r[0].Corpo, kDecl + kSoap + "<soap12:Header><cteCabecMsg xmlns=\"" + acao +
                            "\"><cUF>35</cUF><versaoDados>4.00</versaoDados></cteCabecMsg>"
                            "</soap12:Header><soap12:Body><cteDadosMsg xmlns=\"" +
                            acao + "\">" + msg + "</cteDadosMsg></soap12:Body></soap12:Envelope>");
  const std::string prefixo =
      "WebService: " + acao + "\r\n- Inativo ou Inoperante tente novamente.";
  // The names only label the rounds; which failure occurs depends on the queue, so the order here
  // has to match it.
  for (const char* caso : {"falha SOAP", "erro HTTP"}) {
    SCOPED_TRACE(caso);
    const std::string erro = Falha([&] { e.Executar(); });
    EXPECT_EQ(erro.rfind(prefixo, 0), 0u) << erro;
  }
  // One successful and two failed calls make three requests: a failed call is not sent again.
  EXPECT_EQ(Sefaz().Requisicoes("consSitCTe").size(), 3u);
}

}  // namespace
}  // namespace cte
