#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/Proprio.Sessao.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"

namespace sessao_propria_teste {

std::string Estado(TStatusRAVeZAZa s) {
  switch (s) {
    case TStatusRAVeZAZa::stNFSeIdle:
      return "parado";
    case TStatusRAVeZAZa::stNFSeRecepcao:
      return "recepcao";
    case TStatusRAVeZAZa::stNFSeAbrirSessao:
      return "abrindo";
    case TStatusRAVeZAZa::stNFSeFecharSessao:
      return "fechando";
    case TStatusRAVeZAZa::stNFSeEnvioWebService:
      return "enviando";
    case TStatusRAVeZAZa::stNFSeAguardaProcesso:
      return "lendo";
    default:
      return "outro";
  }
}

// What happened, in order: each hook and each request with the component's status then.
using TRegistro = std::vector<std::string>;

// A client that answers each operation from the test's list ("!" in front: the transport fails
// with that text) and writes down what it was sent.
class TClienteSessao : public TRAZeROVaZWebservice {
 public:
  TClienteSessao(TRAZeROVaZ* AComp, TMetodo AMetodo, TRegistro& ARegistro,
                 const std::map<std::string, std::string>& ARespostas)
      : TRAZeROVaZWebservice(AComp, AMetodo, "https://prov/x"),
        comp_(*AComp),
        registro_(ARegistro),
        respostas_(ARespostas) {}

#define SESSAO_OPERACAO(Nome)                                              \
  std::string Nome(const std::string&, const std::string& AMSG) override { \
    return Responder(#Nome, AMSG);                                         \
  }
  SESSAO_OPERACAO(AbrirSessao)
  SESSAO_OPERACAO(FecharSessao)
  SESSAO_OPERACAO(Recepcionar)
#undef SESSAO_OPERACAO

 private:
  std::string Responder(const std::string& AOp, const std::string& AMSG) {
    registro_.push_back("envia " + AOp + " " + AMSG + " (" + Estado(comp_.Status()) + ")");
    FPEnvio = AMSG;
    const auto r = respostas_.find(AOp);
    const std::string resposta = r == respostas_.end() ? "" : r->second;
    if (!resposta.empty() && resposta[0] == '!') throw std::runtime_error(resposta.substr(1));
    return resposta;
  }
  TRAZeROVaZ& comp_;
  TRegistro& registro_;
  const std::map<std::string, std::string>& respostas_;
};

// The provider's side of a session: requests that name what they carry, replies read with the
// own-layout frame ("<erro><c/><t/></erro>" messages, "<aviso>" alerts, "<hash>", "<protocolo>").
class TProviderSessaoTeste : public TRAVeZAZaProviderProprioSessao {
 public:
  using TRAVeZAZaProviderProprioSessao::TRAVeZAZaProviderProprioSessao;
  TRegistro Registro;
  std::map<std::string, std::string> Respostas;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<teste_nfse::TEscritorTeste>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<teste_nfse::TLeitorTeste>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    return std::make_unique<TClienteSessao>(&RAVeZAZa(), AMetodo, Registro, Respostas);
  }
  void Anota(const std::string& AQue) {
    Registro.push_back(AQue + " (" + Estado(RAVeZAZa().Status()) + ")");
  }
  // The server's messages of a reply: "<erro>" lines are errors, "<aviso>" lines alerts.
  template <class TResposta>
  static void Mensagens(proprio::No raiz, TResposta& R) {
    proprio::ColetarMensagens(raiz, R, {"", "erro", "c", "t", "", false});
    proprio::ColetarMensagens(raiz, R, {"", "aviso", "c", "t", "", true});
  }

  void MontarPedidoAbrirSessao(TNFSeAbreSessaoResponse& R) override {
    Anota("monta abertura do lote " + R.NumeroLote);
    if (R.NumeroLote.empty())
      R.Erros.Adicionar("X111", "Número do Lote não informado.");
    else
      R.ArquivoEnvio = "<abrir/>";
  }
  void AnalisarRetornoAbrirSessao(TNFSeAbreSessaoResponse& R) override {
    Anota("le abertura");
    // a reply without the identifier is the base's to refuse
    proprio::Analisar(R, {"", ""}, [&](proprio::No raiz) {
      Mensagens(raiz, R);
      R.HashIdent = proprio::Texto(raiz, "hash");
      return true;
    });
  }
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse&) override {
    Anota("monta lote com " + FPHash + " (segredo " + RAVeZAZa().SegredoSessao + ")");
    R.ArquivoEnvio = "<lote>" + FPHash + "</lote>";
  }
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override {
    Anota("le lote");
    proprio::Analisar(R, proprio::kSemProtocolo, [&](proprio::No raiz) {
      Mensagens(raiz, R);
      R.Protocolo = proprio::Texto(raiz, "protocolo");
      return !R.Protocolo.empty();
    });
  }
  void MontarPedidoFecharSessao(TNFSeFechaSessaoResponse& R) override {
    Anota("monta fechamento de " + R.HashIdent);
    R.ArquivoEnvio = "<fechar>" + R.HashIdent + "</fechar>";
  }
  void AnalisarRetornoFecharSessao(TNFSeFechaSessaoResponse& R) override {
    Anota("le fechamento");
    proprio::Analisar(R, {"", ""}, [&](proprio::No raiz) {
      Mensagens(raiz, R);
      return true;
    });
  }
};

class SessaoPropria : public teste_proprio::TFixtureProvider<TProviderSessaoTeste> {
 protected:
  // One note sent as batch ALote, the replies given; the emission's reply.
  const TNFSeEmiteResponse& Emitir(const std::map<std::string, std::string>& ARespostas,
                                   const std::string& ALote = "7") {
    prov->Registro.clear();
    prov->Respostas = ARespostas;
    comp.NotasFiscais().Clear();
    comp.NotasFiscais().New().NFSe().IdentificacaoRps.Numero = "1";
    comp.Emitir(ALote, TmodoEnvio::meLoteAssincrono, false);
    return comp.WebService().Emite;
  }
  // The operations sent, in order.
  std::vector<std::string> Enviadas() const {
    std::vector<std::string> r;
    for (const std::string& l : prov->Registro)
      if (l.rfind("envia ", 0) == 0) r.push_back(l.substr(6, l.find(' ', 6) - 6));
    return r;
  }
  static std::vector<std::string> Linhas(const TNFSeEventoCollection& c) {
    std::vector<std::string> r;
    for (const auto& e : c) r.push_back(e.Codigo + " " + e.Descricao);
    return r;
  }
  // What every emission leaves behind: no identifier, no secret, the component idle.
  void NadaFicou() {
    EXPECT_EQ(prov->HashSessao(), "");
    EXPECT_EQ(comp.SegredoSessao, "");
    EXPECT_EQ(comp.Status(), TStatusRAVeZAZa::stNFSeIdle);
  }
};

const std::string kAberta =
    "<r><hash>H-1</hash><aviso><c>A1</c><t>Senha vence amanhã</t></aviso></r>";
const std::string kLote = "<r><protocolo>P9</protocolo></r>";

// Open, batch, close: each step's request built and sent and its reply read in that order,
// under its status; the batch carries the session's identifier, which is the component's
// secret only while the session is open; the opening's alert reaches the emission's reply.
TEST_F(SessaoPropria, TheSessionWrapsTheBatch) {
  const TNFSeEmiteResponse& r =
      Emitir({{"AbrirSessao", kAberta}, {"Recepcionar", kLote}, {"FecharSessao", "<r/>"}});
  EXPECT_EQ(prov->Registro, (TRegistro{
                                "monta abertura do lote 7 (abrindo)",
                                "envia AbrirSessao <abrir/> (enviando)",
                                "le abertura (lendo)",
                                "monta lote com H-1 (segredo H-1) (recepcao)",
                                "envia Recepcionar <lote>H-1</lote> (enviando)",
                                "le lote (lendo)",
                                "monta fechamento de H-1 (fechando)",
                                "envia FecharSessao <fechar>H-1</fechar> (enviando)",
                                "le fechamento (lendo)",
                            }));
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "P9");
  EXPECT_EQ(Linhas(r.Erros), std::vector<std::string>{});
  EXPECT_EQ(Linhas(r.Alertas), std::vector<std::string>{"A1 Senha vence amanhã"});
  NadaFicou();
}

// An opening that fails stops the emission with its reason: no batch is built, nothing more is
// sent, and no closing goes for a session that was not opened.
TEST_F(SessaoPropria, AFailedOpeningStopsEverything) {
  struct {
    const char* Nome;
    std::string Lote, Abertura;
    std::vector<std::string> Erros, Enviadas;
  } casos[] = {
      {"no batch number", "", kAberta, {"X111 Número do Lote não informado."}, {}},
      {"transport failure",
       "7",
       "!conexão recusada",
       {"X999 Erro de Conexão: conexão recusada"},
       {"AbrirSessao"}},
      {"empty reply", "7", "", {"X201 WebService retornou um XML vazio."}, {"AbrirSessao"}},
      {"server message",
       "7",
       "<r><erro><c>E1</c><t>Senha inválida</t></erro></r>",
       {"E1 Senha inválida"},
       {"AbrirSessao"}},
      {"no identifier",
       "7",
       "<r/>",
       {"X220 Sessão não aberta: o WebService não retornou o identificador da sessão."},
       {"AbrirSessao"}},
      {"a blank identifier",
       "7",
       "<r><hash>  </hash></r>",
       {"X220 Sessão não aberta: o WebService não retornou o identificador da sessão."},
       {"AbrirSessao"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TNFSeEmiteResponse& r = Emitir(
        {{"AbrirSessao", c.Abertura}, {"Recepcionar", kLote}, {"FecharSessao", "<r/>"}}, c.Lote);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(Linhas(r.Erros), c.Erros);
    EXPECT_EQ(Enviadas(), c.Enviadas);
    EXPECT_TRUE(r.Protocolo.empty());
    for (const std::string& l : prov->Registro)
      EXPECT_EQ(l.find("monta lote"), std::string::npos) << l;
    NadaFicou();
  }
}

// Once opened, the session is closed whatever became of the batch; a closing that fails does
// not undo the batch's verdict: its reason stands among the alerts.
TEST_F(SessaoPropria, TheClosingFollowsTheBatchAndItsFailureIsAnAlert) {
  struct {
    const char* Nome;
    std::string Lote, Fechamento;
    bool Sucesso;
    std::vector<std::string> Erros, Alertas;
  } casos[] = {
      {"closing refused by the server",
       kLote,
       "<r><erro><c>F1</c><t>Sessão expirada</t></erro></r>",
       true,
       {},
       {"A1 Senha vence amanhã", "F1 Sessão expirada"}},
      {"closing lost on the way",
       kLote,
       "!tempo esgotado",
       true,
       {},
       {"A1 Senha vence amanhã", "X999 Erro de Conexão: tempo esgotado"}},
      {"closing answered with nothing",
       kLote,
       "",
       true,
       {},
       {"A1 Senha vence amanhã", "X201 WebService retornou um XML vazio."}},
      {"batch refused, session still closed",
       "<r><erro><c>L1</c><t>Lote inválido</t></erro></r>",
       "<r/>",
       false,
       {"L1 Lote inválido"},
       {"A1 Senha vence amanhã"}},
      {"batch lost, session still closed",
       "!conexão caiu",
       "<r/>",
       false,
       {"X999 Erro de Conexão: conexão caiu"},
       {"A1 Senha vence amanhã"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TNFSeEmiteResponse& r =
        Emitir({{"AbrirSessao", kAberta}, {"Recepcionar", c.Lote}, {"FecharSessao", c.Fechamento}});
    EXPECT_EQ(r.Sucesso, c.Sucesso);
    EXPECT_EQ(r.Protocolo, c.Sucesso ? "P9" : "");
    EXPECT_EQ(Linhas(r.Erros), c.Erros);
    EXPECT_EQ(Linhas(r.Alertas), c.Alertas);
    EXPECT_EQ(Enviadas(), (std::vector<std::string>{"AbrirSessao", "Recepcionar", "FecharSessao"}));
    NadaFicou();
  }
}

}  // namespace sessao_propria_teste
