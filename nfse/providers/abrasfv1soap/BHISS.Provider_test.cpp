#include <gtest/gtest.h>

#include <string>

#include "nfse/providers/abrasfv1soap/testsupport/VariantesTeste.h"

// BHISS' single-note generation and number-range query, its reader, and CIGA's HTML error pages
// and cancellation replies, against the loopback service.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_variantes::Envolver;
using teste_variantes::Resposta;
using teste_variantes::Variante;

class TBHISSTeste : public teste_variantes::TVariantesTeste {
 protected:
  void SetUp() override {
    TVariantesTeste::SetUp();
    Preparar(Variante(TnfseProvedor::proBHISS));
  }
};

// Up to three RPS, at least one; a reply is a success only once its notes are read.
TEST_F(TBHISSTeste, SingleNoteGenerationIsASuccessOnlyWithItsNotes) {
  for (int i = 0; i < 4; ++i) CarregarNota(i % 3);
  comp.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4|");
  comp.NotasFiscais().Clear();
  comp.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "X002 Nenhum RPS adicionado ao componente.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());

  const teste_variantes::TVariante& v = Variante(TnfseProvedor::proBHISS);
  struct {
    const char* Nome;
    TRespostaNFSe Resposta;
    const char* Erros;
  } casos[] = {
      {"sem ListaNfse", Envolver(v, Resposta("bhiss-gerar-sem-lista")),
       "X202 Lista de NFSe não encontrada! (ListaNfse)|"},
      {"sem CompNfse", Envolver(v, Resposta("bhiss-gerar-sem-nota")),
       "X203 Não foi retornado nenhuma NFSe.|"},
      {"vazia", TRespostaNFSe::SemCorpo(200), "X201 WebService retornou um XML vazio.|"},
      {"com a nota", Envolver(v, Resposta("gerar")), ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder("*", {c.Resposta});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = comp.WebService().Emite;
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.Sucesso, std::string(c.Erros).empty());
    ASSERT_EQ(Servidor().Requisicoes().size(), 1u);
  }
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "777");
}

// The batch of the generation carries the Id only when the URI is signed, the version always;
// the range query sends digits and the page.
TEST_F(TBHISSTeste, GenerationBatchAndRangeQuery) {
  Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proBHISS), Resposta("gerar"))});
  for (bool uri : {true, false}) {
    SCOPED_TRACE(uri);
    Servidor().Limpar();
    Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proBHISS), Resposta("gerar"))});
    comp.Provider()->ConfigAssinar().IncluirURI = uri;
    comp.Provider()->ConfigAssinar().LoteGerarNFSe = comp.Provider()->ConfigAssinar().Rps =
        comp.Provider()->ConfigAssinar().RpsGerarNFSe = false;
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.Emitir("7", TmodoEnvio::meUnitario, false);
    const std::string m =
        teste_variantes::Mensagem(Servidor().Requisicoes().at(0).Corpo, "nfseDadosMsg");
    EXPECT_NE(m.find(uri ? "<LoteRps Id=\"Lote_7\" versao=\"1.00\">" : "<LoteRps versao=\"1.00\">"),
              std::string::npos)
        << m;
  }
  Servidor().Limpar();
  Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proBHISS), Resposta("nfse-faixa"))});
  comp.ConsultarNFSePorNumero("12-3/4", 2);
  const std::string m =
      teste_variantes::Mensagem(Servidor().Requisicoes().at(0).Corpo, "nfseDadosMsg");
  EXPECT_NE(m.find("<Faixa><NumeroNfseInicial>1234</NumeroNfseInicial><NumeroNfseFinal>1234"
                   "</NumeroNfseFinal></Faixa><Pagina>2</Pagina>"),
            std::string::npos)
      << m;
}

// A stray "&>" of the server reads as a blank.
TEST_F(TBHISSTeste, ReaderTurnsAmpersandBracketIntoABlank) {
  const std::string xml =
      SubstituirTexto(Resposta("nfse"), "Desenvolvimento de sistemas", "Linha um&>linha dois");
  const size_t a = xml.find("<CompNfse>"), f = xml.find("</CompNfse>") + 11;
  TNFSe n;
  TtpXML tipo{};
  std::string tratado, alertas;
  ASSERT_TRUE(comp.Provider()->LerXML(xml.substr(a, f - a), n, tipo, tratado, alertas)) << alertas;
  EXPECT_EQ(n.Servico.Discriminacao, "Linha um linha dois");
}

class TCIGATeste : public teste_variantes::TVariantesTeste {
 protected:
  void SetUp() override {
    TVariantesTeste::SetUp();
    Preparar(Variante(TnfseProvedor::proCIGA));
  }
};

// The HTML error page, with any status, becomes one server message with no code.
TEST_F(TCIGATeste, HtmlErrorPageIsAServerMessage) {
  const std::string pagina =
      teste_rede::LerArquivo(teste_variantes::kPasta + "respostas/ciga-pagina-erro.html");
  for (int status : {200, 500}) {
    SCOPED_TRACE(status);
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo(pagina, status)});
    comp.ConsultarSituacao("PROT123");
    const TNFSeConsultaSituacaoResponse& r = comp.WebService().ConsultaSituacao;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
    EXPECT_EQ(r.Erros[0].Codigo, "");
    EXPECT_EQ(r.Erros[0].Descricao, "Serviço & fila indisponível");
  }
  // without the error division, the title speaks
  EXPECT_NE(abrasfv1soap::PaginaHtmlComoMensagem(
                "<!DOCTYPE html><html><head><title>Manutenção</title></head></html>")
                .find("<Mensagem>Manutenção</Mensagem>"),
            std::string::npos);
  // an XML reply is no page
  EXPECT_EQ(abrasfv1soap::PaginaHtmlComoMensagem("<a>x</a>"), "<a>x</a>");
}

// "RetCancelamento" without "NfseCancelamento" is read itself; neither gives X209.
TEST_F(TCIGATeste, CancellationReplies) {
  const teste_variantes::TVariante& v = Variante(TnfseProvedor::proCIGA);
  const std::string ns = "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  struct {
    const char* Nome;
    std::string Resposta, Erros, Sucesso;
  } casos[] = {
      {"RetCancelamento",
       "<CancelarNfseResposta " + ns +
           "><RetCancelamento><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
           "<DataHora>2026-12-03T11:00:00</DataHora></InfConfirmacaoCancelamento>"
           "</RetCancelamento></CancelarNfseResposta>",
       "", "true"},
      {"nenhum", "<CancelarNfseResposta " + ns + "><Outro/></CancelarNfseResposta>",
       "X209 Retorno do Cancelamento não encontrado.|", ""},
      {"Cancelamento", Resposta("cancelar"), "", "true"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder("*", {Envolver(v, c.Resposta)});
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    comp.CancelarNFSe(ic);
    const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.RetCancelamento.Sucesso, c.Sucesso);
    if (c.Erros.empty())
      EXPECT_EQ(r.RetCancelamento.DataHora, TDateTime::EncodeDateTime(2026, 12, 3, 11, 0, 0, 0));
  }
}

}  // namespace
