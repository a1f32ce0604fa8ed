#include <gtest/gtest.h>

#include <string>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv1soap/testsupport/VariantesTeste.h"

// DBSeller 1.00 and Contass: errors as "ErroWebServiceResposta", the namespace on the service's
// own host, Contass sending what DBSeller sends, and the layouts not carried.

namespace {

using teste_variantes::Envolver;
using teste_variantes::Resposta;
using teste_variantes::Variante;

class TDBSellerTeste : public teste_variantes::TVariantesTeste {
 protected:
  void SetUp() override {
    TVariantesTeste::SetUp();
    Preparar(Variante(TnfseProvedor::proDBSeller));
  }
};

TEST_F(TDBSellerTeste, ServerErrorsOfTheirOwnElement) {
  struct {
    const char* Resposta;
    const char* Erros;
  } casos[] = {
      {"dbseller-erro-webservice", "E99 Lote inexistente|"},
      {"dbseller-lista-e-erro", "E10 Da lista|"},
      {"dbseller-erro-vazio", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Resposta);
    Servidor().Limpar();
    Servidor().Responder("*",
                         {Envolver(Variante(TnfseProvedor::proDBSeller), Resposta(c.Resposta))});
    comp.ConsultarSituacao("PROT123");
    const TNFSeConsultaSituacaoResponse& r = comp.WebService().ConsultaSituacao;
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.Sucesso, std::string(c.Erros).empty());
  }
}

// The namespace is the client's base address, "/webservice/index/" and the environment; an
// address with a path keeps the base's "/" (so "//"). The message goes in CDATA, unescaped.
TEST_F(TDBSellerTeste, NamespaceOnTheServiceHost) {
  for (TpcnTipoAmbiente amb : {TpcnTipoAmbiente::taProducao, TpcnTipoAmbiente::taHomologacao}) {
    SCOPED_TRACE(static_cast<int>(amb));
    Servidor().Limpar();
    Servidor().Responder("*",
                         {Envolver(Variante(TnfseProvedor::proDBSeller), Resposta("situacao4"))});
    comp.Configuracoes().WebServices().SetAmbiente(amb);
    comp.SetProvedor(TnfseProvedor::proDBSeller, TVersaoNFSe::ve100);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    comp.ConsultarSituacao("PROT123");
    const std::string corpo = Servidor().Requisicoes().at(0).Corpo;
    EXPECT_NE(corpo.find("xmlns:e=\"" + Servidor().Base() + "//webservice/index/" +
                         (amb == TpcnTipoAmbiente::taProducao ? "producao" : "homologacao") + "\""),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("<xml><![CDATA[<ConsultarSituacaoLoteRpsEnvio"), std::string::npos);
  }
}

// Contass's requests are DBSeller's byte for byte; a DBSeller layout other than 1.00 and 2.04
// gives no provider.
TEST_F(TDBSellerTeste, ContassSendsWhatDBSellerSendsAndOtherLayoutsAreNotCarried) {
  const std::string golden = teste_variantes::kPasta + "golden/";
  for (const char* caso : {"lote", "situacao", "consulta-lote", "por-rps", "nfse", "cancelar"}) {
    SCOPED_TRACE(caso);
    EXPECT_EQ(teste_rede::LerArquivo(golden + "contass-" + caso + ".txt"),
              teste_rede::LerArquivo(golden + "dbseller-" + caso + ".txt"));
  }
  TRAZeROVaZ outro;
  outro.SetProvedor(TnfseProvedor::proDBSeller, TVersaoNFSe::ve203);
  EXPECT_EQ(outro.Provider(), nullptr);
  outro.SetProvedor(TnfseProvedor::proContass, TVersaoNFSe::ve204);
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderContass*>(outro.Provider().get()), nullptr);
}

}  // namespace
