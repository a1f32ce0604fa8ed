#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/pronim/Pronim.Provider.h"

// Pronim 1.00, 2.02 and 2.03 against the loopback service: every operation's request byte for
// byte (testdata/golden) with its header in the SOAP Header, the signed ones through xmlsec1 as
// they are sent (without the ABRASF namespace), the messages through xmllint with the ABRASF
// package of their version once the namespace is put back (no Pronim package was handed over).

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/pronim/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";

const TAlvo kV1{TnfseProvedor::proPronim, TVersaoNFSe::ve100, "Pronim", "pronim", 3113404};
const TAlvo kV2{TnfseProvedor::proPronim, TVersaoNFSe::ve202, "Pronim", "pronim202", 3113404};
const TAlvo kV3{TnfseProvedor::proPronim, TVersaoNFSe::ve203, "Pronim", "pronim203", 3113404};

class TPronimTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresPronim();
  }
  void PrepararPronim(const TAlvo& a) {
    Preparar(a);
    // 1.00 goes without the client certificate
    EXPECT_EQ(comp.Provider()->ConfigGeral().UseCertificateHTTP, a.Versao != TVersaoNFSe::ve100);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
};

std::string Cabecalho(const std::string& v, const std::string& d) {
  return "<soapenv:Header><tem:cabecalho versao=\"" + v + "\"><tem:versaoDados>" + d +
         "</tem:versaoDados></tem:cabecalho></soapenv:Header>";
}

TEST_F(TPronimTeste, Layout100RequestsAreGoldenSignedAndValid) {
  PrepararPronim(kV1);
  const std::vector<TCaso> casos = {
      {"lote", "RecepcionarLoteRps", "enviar", "xmlEnvio", "", "id@LoteRps"},
      {"situacao", "ConsultarSituacaoLoteRps", "situacao4", "xmlEnvio", "", ""},
      {"consulta-lote", "ConsultarLoteRps", "lote", "xmlEnvio", "", ""},
      {"por-rps", "ConsultarNfsePorRps", "rps", "xmlEnvio", "", ""},
      {"nfse", "ConsultarNfse", "nfse", "xmlEnvio", "", ""},
      {"cancelar", "CancelarNfse", "cancelar", "xmlEnvio", "", ""},
  };
  for (const TCaso& c : casos) {
    const std::string m = Conferir(kV1, c, kRespostas, kPasta + "golden/", kEsquemas);
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    const bool geracao = c.Nome == "lote" || c.Nome == "cancelar";
    EXPECT_EQ(teste_provedor::Acao(q[0]), std::string("http://tempuri.org/") +
                                              (geracao ? "INFSEGeracao/" : "INFSEConsultas/") +
                                              c.Operacao);
    EXPECT_NE(q[0].Corpo.find(Cabecalho("1.00", "1.00")), std::string::npos) << q[0].Corpo;
    EXPECT_EQ(m.find("xmlns=\"" + std::string(kNameSpaceABRASFv1)), std::string::npos) << m;
    EXPECT_EQ(teste_nfse::ValidarNoEsquema(pronim::ComNameSpaceNaRaiz(m, kNameSpaceABRASFv1),
                                           kEsquemas + "abrasf_v1.00/nfse.xsd"),
              "");
  }
}

TEST_F(TPronimTeste, Layout2xRequestsAreGoldenSignedAndValid) {
  for (const TAlvo& a : {kV2, kV3}) {
    SCOPED_TRACE(a.Arquivos);
    PrepararPronim(a);
    const bool v203 = a.Versao == TVersaoNFSe::ve203;
    // the ABRASF 2.03 writer does not write the intermediary's city, which 2.03 requires
    SemIntermediario = v203;
    const std::string esquema =
        kEsquemas + (v203 ? "abrasf_v2.03/nfse_v2_03.xsd" : "abrasf_v2.02/nfse_v2_02.xsd");
    const std::vector<TCaso> casos = {
        {"lote", "RecepcionarLoteRps", "enviar", "xmlEnvio", "", "LoteRps"},
        {"sincrono", "EnviarLoteRpsSincrono", "sincrono", "xmlEnvio", "", "LoteRps"},
        {"gerar", "GerarNfse", "gerar", "xmlEnvio", "", "InfDeclaracaoPrestacaoServico"},
        {"consulta-lote", "ConsultarLoteRps", "lote", "xmlEnvio", "", ""},
        {"por-rps", "ConsultarNfsePorRps", "rps", "xmlEnvio", "", ""},
        {"faixa", "ConsultarNfsePorFaixa", "faixa", "xmlEnvio", "", ""},
        {"cancelar", "CancelarNfse", "cancelar", "xmlEnvio", "", "InfPedidoCancelamento"},
    };
    const TAlvo arquivos{a.Provedor, a.Versao, a.Nome, "pronim202", a.Municipio};
    for (const TCaso& c : casos) {
      TCaso k = c;
      const std::string m =
          Conferir(arquivos, k, kRespostas, kPasta + "golden/" + (v203 ? "203-" : ""), kEsquemas);
      const auto q = Servidor().Requisicoes(c.Operacao);
      ASSERT_EQ(q.size(), 1u);
      EXPECT_NE(q[0].Corpo.find("<tem:xmlEnvio><![CDATA["), std::string::npos) << q[0].Corpo;
      EXPECT_NE(q[0].Corpo.find(v203 ? Cabecalho("203", "2.03") : Cabecalho("202", "2.02")),
                std::string::npos)
          << q[0].Corpo;
      EXPECT_EQ(m.find(kNameSpaceABRASFv2), std::string::npos) << m;
      EXPECT_EQ(
          teste_nfse::ValidarNoEsquema(pronim::ComNameSpaceNaRaiz(m, kNameSpaceABRASFv2), esquema),
          "");
    }
  }
}

// The 2.x services no golden file covers: each reaches its operation with its action, and an
// error reply at the row's path is read back with its code and its "&".
TEST_F(TPronimTeste, Layout2xServicesWithoutGoldenReachTheirRows) {
  PrepararPronim(kV2);
  const std::vector<teste_provedor::TServicoSemGolden> servicos = {
      {"prestado", "ConsultarNfseServicoPrestado",
       "http://tempuri.org/INFSEConsultas/ConsultarNfseServicoPrestado",
       "ConsultarNfseServicoPrestadoResposta",
       "<ns2:ConsultarNfseServicoPrestadoResponse "
       "xmlns:ns2=\"http://tempuri.org/\"><ConsultarNfseServicoPrestadoResult>",
       "</ConsultarNfseServicoPrestadoResult></ns2:ConsultarNfseServicoPrestadoResponse>"},
      {"tomado", "ConsultarNfseServicoTomado",
       "http://tempuri.org/INFSEConsultas/ConsultarNfseServicoTomado",
       "ConsultarNfseServicoTomadoResposta",
       "<ns2:ConsultarNfseServicoTomadoResponse "
       "xmlns:ns2=\"http://tempuri.org/\"><ConsultarNfseServicoTomadoResult>",
       "</ConsultarNfseServicoTomadoResult></ns2:ConsultarNfseServicoTomadoResponse>"},
      {"substituir", "SubstituirNfse", "http://tempuri.org/INFSEGeracao/SubstituirNfse",
       "SubstituirNfseResposta",
       "<ns2:SubstituirNfseResponse xmlns:ns2=\"http://tempuri.org/\"><SubstituirNfseResult>",
       "</SubstituirNfseResult></ns2:SubstituirNfseResponse>"},
  };
  ConferirServicosSemGolden(servicos, "http://www.abrasf.org.br/nfse.xsd");
}

// The replies fill the note's number and verification code and keep the "&" of a message line.
TEST_F(TPronimTeste, RepliesFillTheNoteAndKeepTheAmpersand) {
  for (const TAlvo& a : {kV1, kV2}) {
    SCOPED_TRACE(a.Arquivos);
    PrepararPronim(a);
    ConferirRespostas(a, kRespostas);
  }
}

// The 2.02 synchronous batch end to end: the note of the reply loaded into the RPS sent and
// saved as "-nfse.xml".
TEST_F(TPronimTeste, Layout202SynchronousBatchEndToEnd) {
  PrepararPronim(kV2);
  Servidor().Responder("EnviarLoteRpsSincrono",
                       {TRespostaNFSe::ComEnvelope(
                           SubstituirTexto(Resposta(kRespostas, "pronim202-sincrono"),
                                           "&lt;Numero&gt;45&lt;", "&lt;Numero&gt;101&lt;"))});
  CarregarNota();
  comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Serie = "1";
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  ConferirNotaCarregada();
}

// The writers: 1.00 always writes the taxes and writes the withheld ISS after the net value;
// 2.x writes the rate for an optant only, the withholding party with retention only, the
// taker's country abroad only.
TEST_F(TPronimTeste, WriterRules) {
  PrepararPronim(kV1);
  {
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.Servico.Valores.ValorInss = TDecimal();
    n.Servico.Valores.ValorIssRetido = TDecimal::FromString("5.00");
    n.Servico.Valores.ValorLiquidoNfse = TDecimal::FromString("995.00");
    std::string xml, alertas;
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    EXPECT_NE(xml.find("<ValorInss>0.00</ValorInss>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("</ValorLiquidoNfse><ValorIssRetido>5.00</ValorIssRetido>"),
              std::string::npos)
        << xml;
  }
  PrepararPronim(kV2);
  for (bool optante : {false, true}) {
    for (const char* municipio : {"9999999", "3113404"}) {
      SCOPED_TRACE(std::string(optante ? "optante " : "") + municipio);
      TNFSe n;
      teste_abrasf::PreencherNota(0, n);
      n.OptanteSimplesNacional = optante ? TnfseSimNao::snSim : TnfseSimNao::snNao;
      n.Servico.Valores.Aliquota = TDecimal();
      n.Servico.Valores.IssRetido =
          optante ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
      n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
      n.Tomador.Endereco.CodigoMunicipio = municipio;
      n.Tomador.Endereco.CodigoPais = 1058;
      std::string xml, alertas;
      ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<Aliquota>") != std::string::npos, optante) << xml;
      EXPECT_EQ(xml.find("<ResponsavelRetencao>") != std::string::npos, optante) << xml;
      const size_t tomador = xml.find("<Tomador>");
      EXPECT_EQ(
          tomador != std::string::npos && xml.find("<CodigoPais>", tomador) != std::string::npos,
          std::string(municipio) == "9999999")
          << xml;
    }
  }
}

// A taker's CPF kept in fourteen digits goes as the Cpf it is; a CNPJ, even one that starts
// with zeros and ends in a valid CPF, as a Cnpj.
TEST_F(TPronimTeste, ATakersCpfIsWrittenAsCpf) {
  struct TDoc {
    const char* Nota;
    const char* Escrito;
  };
  for (const auto& alvo : {kV1, kV2}) {
    PrepararPronim(alvo);
    for (const TDoc& d : {TDoc{"00012345678909", "<Cpf>12345678909</Cpf>"},
                          TDoc{"123.456.789-09", "<Cpf>12345678909</Cpf>"},
                          TDoc{"00000000000191", "<Cnpj>00000000000191</Cnpj>"},
                          TDoc{"44555666000199", "<Cnpj>44555666000199</Cnpj>"}}) {
      SCOPED_TRACE(std::string(alvo.Arquivos) + " " + d.Nota);
      TNFSe n;
      teste_abrasf::PreencherNota(0, n);
      n.Tomador.IdentificacaoTomador.CpfCnpj = d.Nota;
      std::string xml, alertas;
      ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
      const size_t tomador = xml.find("Tomador>");
      ASSERT_NE(tomador, std::string::npos) << xml;
      EXPECT_EQ(xml.find(d.Escrito, tomador), xml.find("<CpfCnpj>", tomador) + 9) << xml;
    }
  }
}

// Versions the manager does not list give no provider; 1.00 refuses what it does not offer.
TEST_F(TPronimTeste, VersionsAndRefusals) {
  TRAZeROVaZ outro;
  outro.SetProvedor(TnfseProvedor::proPronim, TVersaoNFSe::ve201);
  EXPECT_EQ(outro.Provider(), nullptr);
  PrepararPronim(kV1);
  comp.ConsultarNFSePorFaixa("1", "2");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Caratinga selects Pronim 2.03 through the services table.
TEST(PronimTabela, ACitySelectsItsProviderThroughTheServicesTable) {
  RegistrarProvedoresPronim();
  TRAZeROVaZ comp;
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(3113404);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proPronim);
  EXPECT_EQ(g.Versao(), TVersaoNFSe::ve203);
  comp.SetProvedor(g.Provedor(), g.Versao());
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderPronim203*>(comp.Provider().get()), nullptr);
}

}  // namespace
