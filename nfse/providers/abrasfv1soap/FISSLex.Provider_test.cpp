#include <gtest/gtest.h>

#include <string>

#include "nfse/providers/abrasfv1soap/testsupport/VariantesTeste.h"

// FISSLex: replies one level deeper with "tcCompNfse" or "ComplNfse" items, and queries sent as
// their message's content (refused when the document element is not there).

namespace {

using teste_variantes::Envolver;
using teste_variantes::Resposta;
using teste_variantes::Variante;

class TFISSLexTeste : public teste_variantes::TVariantesTeste {
 protected:
  void SetUp() override {
    TVariantesTeste::SetUp();
    Preparar(Variante(TnfseProvedor::proFISSLex));
  }
};

TEST_F(TFISSLexTeste, BatchQueryReadsWrappedNotes) {
  struct {
    const char* Resposta;
    int Notas;
  } casos[] = {{"fisslex-lote-tccompnfse", 2}, {"fisslex-lote-complnfse", 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Resposta);
    Servidor().Limpar();
    Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proFISSLex), Resposta(c.Resposta),
                                        "Consultarloterpsresposta")});
    comp.NotasFiscais().Clear();
    comp.ConsultarLoteRps("PROT123");
    const TNFSeConsultaLoteRpsResponse& r = comp.WebService().ConsultaLoteRps;
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    EXPECT_EQ(r.Situacao, "4");
    ASSERT_EQ(comp.NotasFiscais().Count(), c.Notas);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "777");
    if (c.Notas == 2) EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "778");
  }
}

// The query goes as the content of its document element, unescaped; a message whose document
// element is not written with the ABRASF declaration is refused before any call.
TEST_F(TFISSLexTeste, QueriesSendTheirContentOrNothing) {
  Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proFISSLex), Resposta("situacao4"),
                                      "Consultarsituacaoloterpsresposta")});
  comp.ConsultarSituacao("PROT123");
  EXPECT_TRUE(comp.WebService().ConsultaSituacao.Sucesso)
      << Erros(comp.WebService().ConsultaSituacao);
  EXPECT_NE(Servidor().Requisicoes().at(0).Corpo.find(
                "<fiss:Consultarsituacaoloterpsenvio><Prestador><Cnpj>11222333000181</Cnpj>"),
            std::string::npos);

  Servidor().Limpar();
  comp.Provider()->ConfigMsgDados().ConsultarSituacao.xmlns = "http://outro/nfse.xsd";
  comp.Provider()->ConfigSchemas().Validar = false;  // the reduction's own check speaks
  comp.ConsultarSituacao("PROT123");
  EXPECT_EQ(Erros(comp.WebService().ConsultaSituacao),
            "X800 Erro de Validação: elemento ConsultarSituacaoLoteRpsEnvio do namespace "
            "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd não encontrado na mensagem da "
            "consulta.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

}  // namespace
