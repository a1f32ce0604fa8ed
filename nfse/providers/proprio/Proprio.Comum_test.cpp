#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/providers/proprio/Proprio.Comum.h"

namespace {

// The analysis frame: one reply of a service whose result is the element "protocolo", read
// with a message list of items "msg" in the group "erros" (code "cod", text "txt").
struct TCasoFrame {
  const char* Nome;
  std::string Retorno;
  bool Sucesso;
  std::vector<std::string> Linhas;  // "code text" of each error line, in order
};

const proprio::TFalta kFalta{"X212", "Não foi retornado o número do Protocolo do lote."};

void AnalisarExemplo(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, kFalta, [&](proprio::No raiz) {
    proprio::TListaMensagens l;
    l.Grupo = "erros";
    l.Item = "msg";
    l.Codigo = "cod";
    l.Descricao = "txt";
    proprio::ColetarMensagens(raiz, R, l);
    R.Protocolo = proprio::Texto(raiz, "protocolo");
    return !R.Protocolo.empty();
  });
}

TEST(MolduraPropria, TheReplyFrameJudgesEveryReplyAlike) {
  const TCasoFrame casos[] = {
      {"empty reply: X201 alone", "", false, {"X201 WebService retornou um XML vazio."}},
      {"no XML", "<r><protocolo>1</r>", false, {"X999"}},
      {"result, empty list", "<r><erros/><protocolo>77</protocolo></r>", true, {}},
      {"result, no list", "<r><protocolo>77</protocolo></r>", true, {}},
      {"empty list and no result is no success",
       "<r><erros/></r>",
       false,
       {"X212 Não foi retornado o número do Protocolo do lote."}},
      {"three messages in order, no stand-in line",
       "<r><erros><msg><cod>E1</cod><txt>um &amp; dois</txt></msg><msg><cod>E2</cod>"
       "<txt>dois</txt></msg><msg><cod>E3</cod><txt>tres</txt></msg></erros></r>",
       false,
       {"E1 um & dois", "E2 dois", "E3 tres"}},
      {"a message beside the result",
       "<ns:r xmlns:ns=\"urn:x\"><ns:erros><ns:msg><ns:cod>E9</ns:cod></ns:msg></ns:erros>"
       "<ns:protocolo>77</ns:protocolo></ns:r>",
       false,
       {"E9 "}},
      {"an empty item is no message",
       "<r><erros><msg/></erros><protocolo>7</protocolo></r>",
       true,
       {}},
      {"a bad date raises inside: X999",
       "<r><protocolo>1</protocolo><d>x</d></r>",
       false,
       {"X999"}},
  };
  for (const TCasoFrame& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFSeEmiteResponse r;
    r.ArquivoRetorno = c.Retorno;
    if (std::string(c.Nome).find("bad date") != std::string::npos) {
      proprio::Analisar(r, kFalta, [&](proprio::No raiz) {
        r.Data = proprio::Data(raiz, "d");
        return true;
      });
    } else {
      AnalisarExemplo(r);
    }
    EXPECT_EQ(r.Sucesso, c.Sucesso);
    std::vector<std::string> linhas;
    for (const auto& e : r.Erros) {
      const std::string l = e.Codigo + " " + e.Descricao;
      linhas.push_back(e.Codigo == "X999" ? e.Codigo : l);
      if (e.Codigo == "X999") {
        EXPECT_EQ(e.Descricao.rfind("Erro de Conexão: ", 0), 0u) << e.Descricao;
      }
    }
    EXPECT_EQ(linhas, c.Linhas);
  }
}

// The list in its group, or on the node itself; text-only items; alerts.
TEST(MolduraPropria, MessageListsAreReadWhereverTheyStand) {
  struct {
    const char* Nome;
    std::string Xml;
    proprio::TListaMensagens Lista;
    std::vector<std::string> Erros, Alertas;
  } casos[] = {
      {"items of text only, no group element",
       "<return><mensagens>Senha inválida</mensagens><mensagens> </mensagens></return>",
       {"grupo", "mensagens", "", "mensagens", "", false},
       {" Senha inválida"},
       {}},
      {"items with a child of the item's name",
       "<raiz><return><mensagens><mensagens>Lote já enviado</mensagens></mensagens></return>"
       "</raiz>",
       {"return", "mensagens", "", "mensagens", "", false},
       {" Lote já enviado"},
       {}},
      {"code, text and correction, as alerts",
       "<raiz><avisos><aviso><c>A1</c><t>Atenção</t><k>Corrija</k></aviso></avisos></raiz>",
       {"avisos", "aviso", "c", "t", "k", true},
       {},
       {"A1 Atenção Corrija"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TZUZaXmlDocument d;
    d.LoadFromXml(c.Xml);
    TNFSeConsultaLoteRpsResponse r;
    proprio::ColetarMensagens(d.Root(), r, c.Lista);
    std::vector<std::string> erros, alertas;
    for (const auto& e : r.Erros) erros.push_back(e.Codigo + " " + e.Descricao);
    for (const auto& a : r.Alertas)
      alertas.push_back(a.Codigo + " " + a.Descricao + " " + a.Correcao);
    EXPECT_EQ(erros, c.Erros);
    EXPECT_EQ(alertas, c.Alertas);
  }
}

// A value from outside is text of the request, never markup.
TEST(MolduraPropria, RequestElementsEscapeTheirValues) {
  EXPECT_EQ(proprio::Tag("senha", "a<b>&\"c'"), "<senha>a&lt;b&gt;&amp;&quot;c&#39;</senha>");
}

}  // namespace
