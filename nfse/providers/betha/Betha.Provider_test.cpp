#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/betha/Betha.Provider.h"

// Betha 1.00 and 2.02 against the loopback service: every operation's request byte for byte
// (testdata/golden), the signed ones through xmlsec1, the messages through xmllint with Betha's
// packages (1.00: the v01 set; 2.02: nfse_v202.xsd), the replies' note, code and messages, the
// writers' rules.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/betha/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/Betha/";
const std::string kNs = betha::kNameSpace;

const TAlvo kV1{TnfseProvedor::proBetha, TVersaoNFSe::ve100, "Betha", "betha", 1200203};
const TAlvo kV2{TnfseProvedor::proBetha, TVersaoNFSe::ve202, "Betha", "betha202", 1200203};

class TBethaTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresBetha();
  }
  // The RPS of a note through the provider's writer; the writer's alerts in AAlertas.
  std::string Rps(TNFSe& ANota, std::string& AAlertas) {
    std::string xml;
    EXPECT_TRUE(comp.Provider()->GerarXml(ANota, xml, AAlertas));
    return xml;
  }
};

TEST_F(TBethaTeste, Layout100RequestsAreGoldenSignedAndValid) {
  Preparar(kV1);
  const std::string e = "1.00/";
  const std::vector<TCaso> casos = {
      {"lote", "EnviarLoteRpsEnvio", "enviar", "EnviarLoteRpsEnvio",
       e + "servico_enviar_lote_rps_envio_v01.xsd", ""},
      {"situacao", "ConsultarSituacaoLoteRpsEnvio", "situacao4", "ConsultarSituacaoLoteRpsEnvio",
       e + "servico_consultar_situacao_lote_rps_envio_v01.xsd", ""},
      {"consulta-lote", "ConsultarLoteRpsEnvio", "lote", "ConsultarLoteRpsEnvio",
       e + "servico_consultar_lote_rps_envio_v01.xsd", ""},
      {"por-rps", "ConsultarNfsePorRpsEnvio", "rps", "ConsultarNfsePorRpsEnvio",
       e + "servico_consultar_nfse_rps_envio_v01.xsd", ""},
      {"nfse", "ConsultarNfseEnvio", "nfse", "ConsultarNfseEnvio",
       e + "servico_consultar_nfse_envio_v01.xsd", ""},
      {"cancelar", "CancelarNfseEnvio", "cancelar", "CancelarNfseEnvio",
       e + "servico_cancelar_nfse_envio_v01.xsd", ""},
  };
  for (const TCaso& c : casos) {
    const std::string m = Conferir(kV1, c, kRespostas, kPasta + "golden/", kEsquemas);
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]), "");
    // the message is the body: its root prefixed, declaring only "ns3"
    const std::string raiz = "<ns3:" + c.Operacao + " xmlns:ns3=\"" + kNs + "\">";
    EXPECT_NE(q[0].Corpo.find("<soapenv:Header/><soapenv:Body>" + raiz), std::string::npos)
        << q[0].Corpo;
    EXPECT_EQ(m.find("xmlns=\"" + kNs), std::string::npos) << m;
    if (c.Nome == "lote") {
      EXPECT_NE(m.find(raiz + "<LoteRps Id="), std::string::npos) << m;
      EXPECT_NE(m.find("</Signature></ns3:EnviarLoteRpsEnvio>"), std::string::npos) << m;
      // the RPS and the batch signed inside the prefixed root: both verify as sent
      EXPECT_EQ(teste_provedor::ContarAssinaturas(m), 2);
      int n = 0;
      EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {"InfRps", "LoteRps"}, n), "");
    }
    if (c.Nome == "cancelar") {
      // the signature lies inside Pedido
      EXPECT_NE(m.find(raiz + "<Pedido><InfPedidoCancelamento"), std::string::npos) << m;
      EXPECT_NE(m.find("</Signature></Pedido></ns3:CancelarNfseEnvio>"), std::string::npos) << m;
      // signed inside the prefixed root: it verifies in the message as sent
      EXPECT_EQ(teste_provedor::ContarAssinaturas(m), 1);
      EXPECT_EQ(teste_provedor::VerificarAssinatura(m, {"InfPedidoCancelamento"}, 1), "");
      EXPECT_EQ(comp.WebService().CancelaNFSe.RetCancelamento.Pedido.IdentificacaoNfse.Numero,
                "123");
    }
  }
}

TEST_F(TBethaTeste, Layout202RequestsAreGoldenSignedAndValid) {
  Preparar(kV2);
  EXPECT_FALSE(comp.Provider()->ConfigGeral().UseCertificateHTTP);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  const std::string e = "2.02/nfse_v202.xsd";
  const std::string ns = kNs + ":";
  const std::string rps = ns + "InfDeclaracaoPrestacaoServico";
  const std::vector<TCaso> casos = {
      {"lote", "RecepcionarLoteRps", "enviar", "nfseDadosMsg", e, rps + " " + ns + "LoteRps"},
      {"sincrono", "RecepcionarLoteRpsSincrono", "sincrono", "nfseDadosMsg", e,
       rps + " " + ns + "LoteRps"},
      {"gerar", "GerarNfse", "gerar", "nfseDadosMsg", e, rps},
      {"consulta-lote", "ConsultarLoteRps", "lote", "nfseDadosMsg", e, ""},
      {"por-rps", "ConsultarNfsePorRps", "rps", "nfseDadosMsg", e, ""},
      {"faixa", "ConsultarNfseFaixa", "faixa", "nfseDadosMsg", e, ""},
      {"cancelar", "CancelarNfse", "cancelar", "nfseDadosMsg", e, ns + "InfPedidoCancelamento"},
  };
  for (const TCaso& c : casos) {
    const std::string m = Conferir(kV2, c, kRespostas, kPasta + "golden/", kEsquemas);
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]),
              c.Nome == "por-rps" ? "ConsultarNfseRpsEnvio" : c.Operacao + "Envio");
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "nfseCabecMsg"),
              "<cabecalho versao=\"2.02\" xmlns=\"" + kNs + "\"><versaoDados>2.02</versaoDados>" +
                  "</cabecalho>");
    // the Ids of Betha: "lote" and the number, "rps" and the RPS number
    if (c.Nome == "lote") {
      EXPECT_NE(m.find("<LoteRps Id=\"lote1\" versao=\"2.02\">"), std::string::npos) << m;
      EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico Id=\"rps101\">"), std::string::npos) << m;
    }
  }
}

// The 2.02 services no golden file covers: each reaches its operation with its action, and an
// error reply at the row's path is read back with its code and its "&".
TEST_F(TBethaTeste, Layout202ServicesWithoutGoldenReachTheirRows) {
  Preparar(kV2);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  const std::vector<teste_provedor::TServicoSemGolden> servicos = {
      {"prestado", "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoEnvio",
       "ConsultarNfseServicoPrestadoResposta",
       "<ns2:ConsultarNfseServicoPrestadoResponse "
       "xmlns:ns2=\"http://www.betha.com.br/e-nota-contribuinte-ws\"><return>",
       "</return></ns2:ConsultarNfseServicoPrestadoResponse>"},
      {"tomado", "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoEnvio",
       "ConsultarNfseServicoTomadoResposta",
       "<ns2:ConsultarNfseServicoTomadoResponse "
       "xmlns:ns2=\"http://www.betha.com.br/e-nota-contribuinte-ws\"><return>",
       "</return></ns2:ConsultarNfseServicoTomadoResponse>"},
      {"substituir", "SubstituirNfse", "SubstituirNfseEnvio", "SubstituirNfseResposta",
       "<ns2:SubstituirNfseResponse "
       "xmlns:ns2=\"http://www.betha.com.br/e-nota-contribuinte-ws\"><return>",
       "</return></ns2:SubstituirNfseResponse>"},
  };
  ConferirServicosSemGolden(servicos, "http://www.betha.com.br/e-nota-contribuinte-ws");
}

// The replies fill the note's number and verification code, an "&amp;" of a reply is the "&"
// it stands for (never another text), and a message line keeps its "&".
TEST_F(TBethaTeste, RepliesFillTheNoteAndKeepTheAmpersand) {
  for (const TAlvo& a : {kV1, kV2}) {
    SCOPED_TRACE(a.Arquivos);
    Preparar(a);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    ConferirRespostas(a, kRespostas);
  }
}

// The asynchronous 1.00 batch end to end: send, status until processed, batch query, the note
// loaded and saved as "-nfse.xml".
TEST_F(TBethaTeste, Layout100BatchEndToEnd) {
  Preparar(kV1);
  auto env = [&](const std::string& nome) {
    return TRespostaNFSe::ComEnvelope(
        SubstituirTexto(Resposta(kRespostas, "betha-" + nome), "<Numero>45<", "<Numero>101<"));
  };
  LoteAssincronoPontaAPonta("EnviarLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
                            "ConsultarLoteRpsEnvio", env);
}

// The payment condition of 1.00: cash unless on credit with instalments; every instalment
// written, more than 10 with one alert; the withheld ISS after the net value only.
TEST_F(TBethaTeste, Layout100PaymentConditionAndInstalments) {
  Preparar(kV1);
  auto base = [](TNFSe& n) {
    teste_abrasf::PreencherNota(0, n);
    n.ConstrucaoCivil = TDadosConstrucaoCivil();
  };
  auto parcelas = [](TNFSe& n, int q) {
    for (int i = 1; i <= q; ++i) {
      TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
      p.Parcela = std::to_string(i);
      p.DataVencimento = TDateTime::EncodeDate(2027, 1, i);
      p.Valor = TDecimal::FromString("10.00");
    }
    n.CondicaoPagamento.QtdParcela = q;
  };
  struct {
    const char* Nome;
    TnfseCondicaoPagamento Condicao;
    int Parcelas, QtdParcela;
    std::string Esperado;
    bool Alerta;
  } casos[] = {
      {"on credit without instalments", TnfseCondicaoPagamento::cpAPrazo, 0, 0,
       "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento></InfRps>", false},
      {"cash with instalments", TnfseCondicaoPagamento::cpAVista, 2, 2,
       "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento></InfRps>", false},
      {"on credit, two", TnfseCondicaoPagamento::cpAPrazo, 2, 2,
       "<CondicaoPagamento><Condicao>A_PRAZO</Condicao><QtdParcela>2</QtdParcela><Parcelas>"
       "<Parcela>1</Parcela><DataVencimento>01/01/2027</DataVencimento><Valor>10.00</Valor>"
       "</Parcelas><Parcelas><Parcela>2</Parcela><DataVencimento>02/01/2027</DataVencimento>"
       "<Valor>10.00</Valor></Parcelas></CondicaoPagamento></InfRps>",
       false},
      {"on credit, eleven", TnfseCondicaoPagamento::cpAPrazo, 11, 11, "<QtdParcela>11</QtdParcela>",
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFSe n;
    base(n);
    parcelas(n, c.Parcelas);
    n.CondicaoPagamento.Condicao = c.Condicao;
    std::string alertas;
    const std::string xml = Rps(n, alertas);
    EXPECT_NE(xml.find(c.Esperado), std::string::npos) << xml;
    size_t k = 0;
    for (size_t p = 0; (p = xml.find("<Parcelas>", p)) != std::string::npos; ++p) ++k;
    EXPECT_EQ(k, c.Condicao == TnfseCondicaoPagamento::cpAPrazo ? size_t(c.Parcelas) : 0u);
    EXPECT_EQ(alertas.find("Máximo 10") != std::string::npos, c.Alerta) << alertas;
  }
  TNFSe n;
  base(n);
  n.Servico.Valores.ValorIssRetido = TDecimal::FromString("5.00");
  n.Servico.Valores.ValorLiquidoNfse = TDecimal::FromString("995.00");
  std::string alertas;
  const std::string xml = Rps(n, alertas);
  EXPECT_NE(xml.find("</ValorLiquidoNfse><ValorIssRetido>5.00</ValorIssRetido>"), std::string::npos)
      << xml;
  size_t k = 0;
  for (size_t p = 0; (p = xml.find("<ValorIssRetido>", p)) != std::string::npos; ++p) ++k;
  EXPECT_EQ(k, 1u);
}

// The 2.02 writer: the withholding party only with retention, the taker's country only abroad,
// no country in the service, the declaration's Id from the RPS digits.
TEST_F(TBethaTeste, Layout202WriterRules) {
  Preparar(kV2);
  for (bool retido : {false, true}) {
    for (const char* municipio : {"9999999", "4205407"}) {
      SCOPED_TRACE(std::string(retido ? "retido " : "normal ") + municipio);
      TNFSe n;
      teste_abrasf::PreencherNota(0, n);
      n.IdentificacaoRps.Numero = "000123";
      n.Servico.Valores.IssRetido =
          retido ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
      n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
      n.Tomador.Endereco.CodigoMunicipio = municipio;
      n.Tomador.Endereco.CodigoPais = 1058;
      n.Servico.CodigoPais = 1058;
      std::string alertas;
      const std::string xml = Rps(n, alertas);
      EXPECT_EQ(xml.find("<ResponsavelRetencao>") != std::string::npos, retido) << xml;
      EXPECT_EQ(xml.find("<Tomador>") != std::string::npos &&
                    xml.find("<CodigoPais>", xml.find("<Tomador>")) != std::string::npos,
                std::string(municipio) == "9999999")
          << xml;
      EXPECT_NE(xml.find("Id=\"rps000123\""), std::string::npos) << xml;
    }
  }
}

// Versions the manager does not list give no provider; 1.00 refuses what it does not offer.
TEST_F(TBethaTeste, VersionsAndRefusals) {
  TRAZeROVaZ outro;
  outro.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve201);
  EXPECT_EQ(outro.Provider(), nullptr);
  Preparar(kV1);
  comp.ConsultarNFSePorFaixa("1", "2");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Cruzeiro do Sul selects Betha 2.02 through the services table, with the provider's addresses.
TEST(BethaTabela, ACitySelectsItsProviderThroughTheServicesTable) {
  RegistrarProvedoresBetha();
  TRAZeROVaZ comp;
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(kV1.Municipio);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proBetha);
  EXPECT_EQ(g.Versao(), TVersaoNFSe::ve202);
  comp.SetProvedor(g.Provedor(), g.Versao());
  auto* p = dynamic_cast<TRAVeZAZaProviderBetha202*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ObterUrlServico(TMetodo::tmGerar),
            "http://e-gov.betha.com.br/e-nota-contribuinte-test-ws/nfseWS");
}

}  // namespace
