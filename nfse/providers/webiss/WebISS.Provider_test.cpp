#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/webiss/WebISS.Provider.h"

// WebISS 1.00 and 2.02 against the loopback service: every operation's request byte for byte
// (testdata/golden), the signed ones through xmlsec1, the 1.00 messages through xmllint with the
// WebISS package and the 2.02 ones with the ABRASF 2.02 package (no WebISS 2.02 package was
// handed over: its messages are the standard's), the replies' note, code and messages.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/webiss/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";

const TAlvo kV1{TnfseProvedor::proWebISS, TVersaoNFSe::ve100, "WebISS", "webiss", 1702109};
const TAlvo kV2{TnfseProvedor::proWebISS, TVersaoNFSe::ve202, "WebISS", "webiss202", 1702109};

class TWebISSTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresWebISS();
  }
};

TEST_F(TWebISSTeste, Layout100RequestsAreGoldenSignedAndValid) {
  Preparar(kV1);
  const std::string e = "WebISS/1.00/";
  const std::vector<TCaso> casos = {
      {"lote", "RecepcionarLoteRps", "enviar", "msg", e + "servico_enviar_lote_rps_envio.xsd",
       "http://www.abrasf.org.br/nfse:LoteRps"},
      {"situacao", "ConsultarSituacaoLoteRps", "situacao4", "msg",
       e + "servico_consultar_situacao_lote_rps_envio.xsd", ""},
      {"consulta-lote", "ConsultarLoteRps", "lote", "msg",
       e + "servico_consultar_lote_rps_envio.xsd", ""},
      {"por-rps", "ConsultarNfsePorRps", "rps", "msg", e + "servico_consultar_nfse_rps_envio.xsd",
       ""},
      {"nfse", "ConsultarNfse", "nfse", "msg", e + "servico_consultar_nfse_envio.xsd", ""},
      {"cancelar", "CancelarNfse", "cancelar", "msg", e + "servico_cancelar_nfse_envio.xsd", ""},
  };
  std::string lote;
  for (const TCaso& c : casos) {
    const std::string m = Conferir(kV1, c, kRespostas, kPasta + "golden/", kEsquemas);
    if (c.Nome == "lote") lote = m;
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]), "http://tempuri.org/INfseServices/" + c.Operacao);
    // the header names the WebISS message namespace and version 1.00
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "cabec"),
              "<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse\"><versaoDados>"
              "1.00</versaoDados></cabecalho>");
    EXPECT_NE(m.find("xmlns=\"http://www.abrasf.org.br/nfse\""), std::string::npos) << m;
  }
  // the rate always, as a fraction; the item as the service list numbers it
  EXPECT_NE(lote.find("<Aliquota>0.0500</Aliquota>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<ItemListaServico>1.05</ItemListaServico>"), std::string::npos) << lote;
}

TEST_F(TWebISSTeste, Layout202RequestsAreGoldenSignedAndValid) {
  Preparar(kV2);
  const std::string e = "abrasf_v2.02/nfse_v2_02.xsd";
  const std::string ns = "http://www.abrasf.org.br/nfse.xsd:";
  const std::string rps = ns + "InfDeclaracaoPrestacaoServico";
  const std::vector<TCaso> casos = {
      {"lote", "RecepcionarLoteRpsRequest", "enviar", "nfseDadosMsg", e,
       rps + " " + ns + "LoteRps"},
      {"sincrono", "RecepcionarLoteRpsSincronoRequest", "sincrono", "nfseDadosMsg", e,
       rps + " " + ns + "LoteRps"},
      {"gerar", "GerarNfseRequest", "gerar", "nfseDadosMsg", e, rps},
      {"consulta-lote", "ConsultarLoteRpsRequest", "lote", "nfseDadosMsg", e, ""},
      {"por-rps", "ConsultarNfsePorRpsRequest", "rps", "nfseDadosMsg", e, ""},
      {"faixa", "ConsultarNfsePorFaixaRequest", "faixa", "nfseDadosMsg", e, ""},
      {"cancelar", "CancelarNfseRequest", "cancelar", "nfseDadosMsg", e,
       ns + "InfPedidoCancelamento"},
  };
  for (const TCaso& c : casos) {
    Conferir(kV2, c, kRespostas, kPasta + "golden/", kEsquemas);
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    const std::string acao = c.Operacao.substr(0, c.Operacao.size() - 7);  // less "Request"
    EXPECT_EQ(teste_provedor::Acao(q[0]), "http://nfse.abrasf.org.br/" + acao);
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "nfseCabecMsg"),
              "<cabecalho versao=\"2.02\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>"
              "2.02</versaoDados></cabecalho>");
  }
  const TNFSeCancelaNFSeResponse& canc = comp.WebService().CancelaNFSe;
  EXPECT_EQ(canc.RetCancelamento.Pedido.IdentificacaoNfse.Numero, "123");
}

// The 2.02 services no golden file covers: each reaches its operation with its action, and an
// error reply at the row's path is read back with its code and its "&".
TEST_F(TWebISSTeste, Layout202ServicesWithoutGoldenReachTheirRows) {
  Preparar(kV2);
  const std::vector<teste_provedor::TServicoSemGolden> servicos = {
      {"prestado", "ConsultarNfseServicoPrestadoRequest",
       "http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado",
       "ConsultarNfseServicoPrestadoResposta",
       "<ns2:ConsultarNfseServicoPrestadoResponse "
       "xmlns:ns2=\"http://nfse.abrasf.org.br\"><outputXML>",
       "</outputXML></ns2:ConsultarNfseServicoPrestadoResponse>"},
      {"tomado", "ConsultarNfseServicoTomadoRequest",
       "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta",
       "<ns2:ConsultarNfseServicoTomadoResponse "
       "xmlns:ns2=\"http://nfse.abrasf.org.br\"><outputXML>",
       "</outputXML></ns2:ConsultarNfseServicoTomadoResponse>"},
      {"substituir", "SubstituirNfseRequest", "http://nfse.abrasf.org.br/SubstituirNfse",
       "SubstituirNfseResposta",
       "<ns2:SubstituirNfseResponse xmlns:ns2=\"http://nfse.abrasf.org.br\"><outputXML>",
       "</outputXML></ns2:SubstituirNfseResponse>"},
  };
  ConferirServicosSemGolden(servicos, "http://www.abrasf.org.br/nfse.xsd");
}

// The replies fill the note's number and verification code, a message line keeps its "&",
// and an optant's rate is always written in 2.02.
// Both layouts write the service item as the service list numbers it (the dot kept, no leading
// zero), as WebISS's examples do, and read it back to the same item.
TEST_F(TWebISSTeste, TheServiceItemIsWrittenAsTheListNumbersIt) {
  struct TItem {
    const char* Nota;
    const char* Escrito;
  };
  for (const TAlvo& alvo : {kV1, kV2}) {
    for (const TItem& t : {TItem{"14.04", "14.04"}, TItem{"1404", "14.04"}, TItem{"01.01", "1.01"},
                           TItem{"1.01", "1.01"}, TItem{"0105", "1.05"}}) {
      SCOPED_TRACE(std::string(alvo.Arquivos) + " " + t.Nota);
      Preparar(alvo);
      TNFSe n;
      teste_abrasf::PreencherNota(0, n);
      n.Servico.ItemListaServico = t.Nota;
      std::string xml, alertas;
      comp.Provider()->GerarXml(n, xml, alertas);
      const std::string escrito = std::string("ItemListaServico>") + t.Escrito + "</";
      EXPECT_NE(xml.find(escrito), std::string::npos) << xml;
      TNotaFiscal& lida = comp.NotasFiscais().New();
      lida.LerXML(xml);
      comp.Provider()->GerarXml(lida.NFSe(), xml, alertas);
      EXPECT_NE(xml.find(escrito), std::string::npos) << xml;
    }
  }
}

TEST_F(TWebISSTeste, RepliesFillTheNoteAndKeepTheAmpersand) {
  for (const TAlvo& a : {kV1, kV2}) {
    SCOPED_TRACE(a.Arquivos);
    Preparar(a);
    ConferirRespostas(a, kRespostas);
  }
  Preparar(kV2);
  for (TnfseSimNao optante : {TnfseSimNao::snSim, TnfseSimNao::snNao}) {
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.OptanteSimplesNacional = optante;
    n.Servico.Valores.Aliquota = TDecimal();
    std::string xml, alertas;
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("<Aliquota>") != std::string::npos, optante == TnfseSimNao::snSim) << xml;
  }
}

// The asynchronous 1.00 batch end to end: send, status until processed, batch query, the note
// loaded and saved as "-nfse.xml".
TEST_F(TWebISSTeste, Layout100BatchEndToEnd) {
  Preparar(kV1);
  auto env = [&](const std::string& nome) {
    return TRespostaNFSe::ComEnvelope(SubstituirTexto(
        Resposta(kRespostas, "webiss-" + nome), "&lt;Numero&gt;45&lt;", "&lt;Numero&gt;101&lt;"));
  };
  LoteAssincronoPontaAPonta("RecepcionarLoteRps", "ConsultarSituacaoLoteRps", "ConsultarLoteRps",
                            env);
}

// Versions the manager does not list give no provider; 1.00 refuses what it does not offer.
TEST_F(TWebISSTeste, VersionsAndRefusals) {
  TRAZeROVaZ outro;
  outro.SetProvedor(TnfseProvedor::proWebISS, TVersaoNFSe::ve201);
  EXPECT_EQ(outro.Provider(), nullptr);
  Preparar(kV1);
  comp.ConsultarNFSePorFaixa("1", "2");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// A WebISS city of the services table selects the 2.02 class and its homologation address.
TEST(WebISSTabela, ACitySelectsItsProviderThroughTheServicesTable) {
  RegistrarProvedoresWebISS();
  TRAZeROVaZ comp;
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(1702109);  // Araguaína
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proWebISS);
  EXPECT_EQ(g.Versao(), TVersaoNFSe::ve202);
  comp.SetProvedor(g.Provedor(), g.Versao());
  auto* p = dynamic_cast<TRAVeZAZaProviderWebISS202*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionarSincrono),
            "https://homologacao.webiss.com.br/ws/nfse.asmx?wsdl");
}

}  // namespace
