/*
 * Checks the shared helpers of the own-layout providers in two ways. The first tests feed literal
 * XML or field values to the helpers and compare the resulting error lines, flattened to "code
 * text", with those listed in a table of cases. The last test runs a small client, defined here
 * with its own operation table, against the fixture's service, which must have its replies queued
 * before the client calls. Reply order and the final request count are part of what is checked
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "nfse/providers/frame/testsupport/TabelaTeste.h"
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

// The code and text come back as the expected line of the case with an empty list and no result,
// so the two must stay equal.
const proprio::TFalta kFalta{"X212", "Não foi retornado o número do Protocolo do lote."};

// Plays the part of a provider's reading code: it collects the messages, reads the result and
// tells the frame whether the result is there.
void AnalisarExemplo(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, kFalta, [&](proprio::No raiz) {
    proprio::TListaMensagens l;
    l.Grupo = "erros";
    l.Item = "msg";
    l.Codigo = "cod";
    l.Descricao = "txt";
    // The messages must be in R before the lambda returns, because the frame adds kFalta only when
    // Erros is still empty at that point.
    proprio::ColetarMensagens(raiz, R, l);
    R.Protocolo = proprio::Texto(raiz, "protocolo");
    return !R.Protocolo.empty();
  });
}

TEST(MolduraPropria, TheReplyFrameJudgesEveryReplyAlike) {
  // A message makes the reply a failure even beside a result: the E9 case holds protocol 77 and
  // still expects Sucesso false. Its line ends in a space because the item has a code but no text.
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
    // The frame takes the reply from this field, so it must be set before either branch runs.
    r.ArquivoRetorno = c.Retorno;
    // The case's name picks the reading code: without "bad date" in it, the row would go through
    // AnalisarExemplo, which never reads the element d.
    if (std::string(c.Nome).find("bad date") != std::string::npos) {
      proprio::Analisar(r, kFalta, [&](proprio::No raiz) {
        // The text "x" is no date, so this raises and the return below is not reached. Since that
        // return says the result is there, the expected X999 can come only from the exception.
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
      // For X999 only the code is compared here, because the rest of its text depends on what was
      // raised; the fixed beginning is checked separately below.
      linhas.push_back(e.Codigo == "X999" ? e.Codigo : l);
      if (e.Codigo == "X999") {
        EXPECT_EQ(e.Descricao.rfind("Erro de Conexão: ", 0), 0u) << e.Descricao;
      }
    }
    // Comparing whole vectors checks order and count too: three messages must give exactly three
    // lines, with no X212 added after them.
    EXPECT_EQ(linhas, c.Linhas);
  }
}

// The list in its group, or on the node itself; text-only items; alerts.
TEST(MolduraPropria, MessageListsAreReadWhereverTheyStand) {
  // In the first case the group is absent, so the items are taken from the root itself, and the
  // blank second item is dropped. In the second case the inner element has the item's name but is
  // read as its description and not as another item, because only direct children of the group
  // count. Lines without a code start with a space, since code and text are joined by one.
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
    // Called without the analysis frame, so no line for a missing result can mix with the
    // collected ones.
    proprio::ColetarMensagens(d.Root(), r, c.Lista);
    std::vector<std::string> erros, alertas;
    for (const auto& e : r.Erros) erros.push_back(e.Codigo + " " + e.Descricao);
    for (const auto& a : r.Alertas)
      alertas.push_back(a.Codigo + " " + a.Descricao + " " + a.Correcao);
    // Both lists are compared in each case, so a line that landed in the wrong one, or in both,
    // would show.
    EXPECT_EQ(erros, c.Erros);
    EXPECT_EQ(alertas, c.Alertas);
  }
}

// A value from outside is text of the request, never markup.
TEST(MolduraPropria, RequestElementsEscapeTheirValues) {
  EXPECT_EQ(proprio::Tag("senha", "a<b>&\"c'"), "<senha>a&lt;b&gt;&amp;&quot;c&#39;</senha>");
  // The value "&amp;" tells whether the ampersand itself is escaped: put in as it stands, it would
  // be read back as a bare "&".
  for (const std::string v : {"]]></senha><admin>1</admin>", "&amp;", "ção", ""}) {
    SCOPED_TRACE(v);
    TZUZaXmlDocument d;
    d.LoadFromXml("<p>" + proprio::Tag("senha", v) + "</p>");
    // Markup let through from the value would either break the parsing above or could appear as a
    // second child.
    ASSERT_EQ(d.Root()->Childrens().Count(), 1);
    EXPECT_EQ(proprio::Texto(d.Root(), "senha"), v);
  }
}

// An RPS goes into a batch under a plain element of the name asked: its own namespace and
// attributes dropped, its content kept as markup; found by name whatever the letter case and
// prefix, the root included. Finding and the inner markup of an element likewise.
TEST(MolduraPropria, PiecesOfADocument) {
  // The batch case holds two RPS elements and expects number 7, the first in document order. Its
  // result is named rps, as asked, and not RPS as in the source. When nothing matches, the result
  // is an empty element and not an error.
  struct {
    const char* Nome;
    std::string Xml, Elemento, Esperado;
  } casos[] = {
      {"the root itself, namespace and attributes dropped",
       "<Rps xmlns=\"urn:b\" Id=\"r1\"><Numero>1</Numero><Texto>A &amp; B</Texto></Rps>", "Rps",
       "<Rps><Numero>1</Numero><Texto>A &amp; B</Texto></Rps>"},
      {"the first one deep in a batch, by another letter case",
       "<Lote><Lista><RPS Id=\"a\"><Numero>7</Numero></RPS><RPS><Numero>8</Numero></RPS></Lista>"
       "</Lote>",
       "rps", "<rps><Numero>7</Numero></rps>"},
      {"none: an empty element", "<Lote><Outro/></Lote>", "Rps", "<Rps></Rps>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(proprio::ElementoSemNamespace(c.Xml, c.Elemento), c.Esperado);
  }
  // Numero is not closed, so the text does not parse; that raises, unlike a name that is merely
  // not found.
  EXPECT_ANY_THROW(proprio::ElementoSemNamespace("<Rps><Numero>1</Rps>", "Rps"));

  TZUZaXmlDocument d;
  d.LoadFromXml(
      "<ns:R xmlns:ns=\"urn:x\"><ns:A><ns:Resultado><b>1</b><c/></ns:Resultado></ns:A>"
      "<Resultado>outro</Resultado></ns:R>");
  // Two elements match: one nested in ns:A and a later one directly under the root. The nested one
  // comes first in document order, so the inner markup below is that of b and c and not "outro".
  proprio::No achado = proprio::Procurar(d.Root(), "RESULTADO");
  ASSERT_NE(achado, nullptr);
  EXPECT_EQ(proprio::Interno(achado), "<b>1</b><c/>");
  EXPECT_EQ(proprio::Procurar(d.Root(), "r"), d.Root());
  EXPECT_EQ(proprio::Procurar(d.Root(), "Nada"), nullptr);
  EXPECT_EQ(proprio::Procurar(nullptr, "R"), nullptr);
  EXPECT_EQ(proprio::Interno(nullptr), "");
  EXPECT_EQ(proprio::Filhos(d.Root(), "A").size(), 1u);
  // The same name that Procurar found inside ns:A is counted once here, because the nested element
  // is not a direct child of the root.
  EXPECT_EQ(proprio::Filhos(d.Root(), "Resultado").size(), 1u) << "children only";
}

// A query or cancellation missing what it needs names the first thing missing, one line only.
TEST(MolduraPropria, RequestsMissingTheirDataAreRefused) {
  TRAZeROVaZ comp;
  auto prov = std::make_shared<teste_nfse::TProviderTeste>(&comp);
  // A reference into the component's configuration: the user and password set for each row below
  // reach the provider, which was built on the same component.
  TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
  // The first row lacks all three values and still expects X108 alone, which fixes the order of
  // the checks: number, then user, then password.
  struct {
    const char* Numero;
    const char* Usuario;
    const char* Senha;
    const char* Erro;  // "" for none
  } consultas[] = {
      {"", "", "", "X108 Número da NFSe não informado."},
      {"10", "", "x", "X119 Emitente.WSUser não informado."},
      {"10", "u", "", "X120 Emitente.WSSenha não informada."},
      {"10", "u", "x", ""},
  };
  for (const auto& c : consultas) {
    SCOPED_TRACE(c.Erro);
    TNFSeConsultaNFSeResponse r;
    r.InfConsultaNFSe.NumeroIniNFSe = c.Numero;
    e.WSUser = c.Usuario;
    e.WSSenha = c.Senha;
    // An empty Erro means that nothing is missing, so the function must return true exactly for
    // those rows.
    EXPECT_EQ(proprio::NumeroUsuarioESenha(*prov, r), *c.Erro == '\0');
    std::vector<std::string> linhas;
    for (const auto& l : r.Erros) linhas.push_back(l.Codigo + " " + l.Descricao);
    EXPECT_EQ(linhas, *c.Erro ? std::vector<std::string>{c.Erro} : std::vector<std::string>{});
  }
  // The first two rows differ only in the reason and expect the same X108 line: the number is
  // checked before the reason.
  struct {
    const char* Numero;
    const char* Motivo;
    const char* Erro;
  } cancelamentos[] = {
      {"", "", "X108 Número da NFSe não informado."},
      {"", "Erro", "X108 Número da NFSe não informado."},
      {"10", "", "X110 Motivo do Cancelamento não informado."},
      {"10", "Erro na nota", ""},
  };
  for (const auto& c : cancelamentos) {
    SCOPED_TRACE(c.Erro);
    TNFSeCancelaNFSeResponse r;
    r.InfCancelamento.NumeroNFSe = c.Numero;
    r.InfCancelamento.MotCancelamento = c.Motivo;
    EXPECT_EQ(proprio::NumeroEMotivo(r), *c.Erro == '\0');
    std::vector<std::string> linhas;
    for (const auto& l : r.Erros) linhas.push_back(l.Codigo + " " + l.Descricao);
    EXPECT_EQ(linhas, *c.Erro ? std::vector<std::string>{c.Erro} : std::vector<std::string>{});
  }
}

// The own-layout client: its rows serve the session and token operations too, and a row whose
// result is the whole reply still sees a SOAP fault as the failure it is.
class TClientePropriaTeste : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using proprio::TCliente<TRAZeROVaZWebserviceSoap11>::TCliente;

 protected:
  // The table is static because the returned span only points at the rows. Only the first row has
  // a Caminho; the other two take the whole reply as their result, which is where the client's own
  // fault check applies. There is no row for tmFecharSessao, and the end of the test relies on
  // that.
  std::span<const TLinhaOperacao> Tabela() const override {
    static const TLinhaOperacao linhas[] = {
        {TMetodo::tmAbrirSessao,
         {.Elemento = "ws:autenticar",
          .Forma = TFormaCorpo::UmaParte,
          .ParteDados = "xml",
          .SoapAction = "urn:autenticar",
          .Caminho = {"return"},
          .NameSpaces = {"xmlns:ws=\"urn:propria\""}}},
        {TMetodo::tmGerarToken,
         {.Elemento = "ws:token",
          .Forma = TFormaCorpo::UmaParte,
          .ParteDados = "xml",
          .SoapAction = "urn:token",
          .NameSpaces = {"xmlns:ws=\"urn:propria\""}}},
        {TMetodo::tmRecepcionar,
         {.Elemento = "ws:enviar",
          .Forma = TFormaCorpo::UmaParte,
          .ParteDados = "xml",
          .SoapAction = "urn:enviar",
          .NameSpaces = {"xmlns:ws=\"urn:propria\""}}},
    };
    return linhas;
  }
};

class ClientePropria : public teste_tabela::TFixtureCliente {
 protected:
  // The qualified name is needed: this method hides the fixture's template of the same name. The
  // method passed in must match the operation then called on the client.
  std::unique_ptr<TClientePropriaTeste> Cliente(TMetodo AMetodo) {
    return TFixtureCliente::Cliente<TClientePropriaTeste>(AMetodo);
  }
};

TEST_F(ClientePropria, SessionRowsAndFaultsInAWholeReply) {
  using teste_nfse::TRespostaNFSe;
  // The faultstring is the text looked for in the exception further down.
  const std::string falha =
      "<soapenv:Fault xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>"
      "soapenv:Server</faultcode><faultstring>Usuário bloqueado</faultstring></soapenv:Fault>";
  Servidor().Responder("autenticar",
                       {TRespostaNFSe::ComCorpo("<ws:autenticarResponse xmlns:ws=\"urn:propria\">"
                                                "<return>H-77</return></ws:autenticarResponse>")});
  // Two replies are queued for this operation and used in order: the token for the first call, the
  // fault for the second one, made in the loop.
  Servidor().Responder(
      "token", {TRespostaNFSe::ComCorpo("<token>T1</token>"), TRespostaNFSe::ComCorpo(falha)});
  Servidor().Responder("enviar", {TRespostaNFSe::ComCorpo(falha)});
  // The result keeps the tags of the element named by the row's path, not just the text H-77.
  EXPECT_EQ(Cliente(TMetodo::tmAbrirSessao)->AbrirSessao("", "<login/>"), "<return>H-77</return>");
  const auto q = Servidor().Requisicoes("autenticar");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Cabecalho("SOAPAction"), "urn:autenticar");
  EXPECT_EQ(Cliente(TMetodo::tmGerarToken)->GerarToken("", "<pedido/>"), "<token>T1</token>");
  // One operation that TCliente adds and one ordinary operation, both from rows without a path: in
  // either case the fault must raise and not be returned as the result.
  for (TMetodo m : {TMetodo::tmGerarToken, TMetodo::tmRecepcionar}) {
    SCOPED_TRACE(static_cast<int>(m));
    auto cli = Cliente(m);
    try {
      (void)(m == TMetodo::tmGerarToken ? cli->GerarToken("", "<pedido/>")
                                        : cli->Recepcionar("", "<pedido/>"));
      ADD_FAILURE() << "a fault taken as the result";
    } catch (const EZEVaVArException& e) {
      EXPECT_NE(std::string(e.what()).find("Usuário bloqueado"), std::string::npos) << e.what();
    }
  }
  // a session operation without a row is not served
  try {
    // With no row to serve it, FecharSessao falls back to the transport's own method, which raises
    // before sending anything.
    Cliente(TMetodo::tmFecharSessao)->FecharSessao("", "<sair/>");
    ADD_FAILURE() << "served without a row";
  } catch (const EZEVaVArException& e) {
    EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
  }
  // One request for autenticar, two for token and one for enviar make four; a fifth would mean
  // that the closing had gone out.
  EXPECT_EQ(Servidor().Requisicoes().size(), 4u) << "the closing was not sent";
}

}  // namespace
