// The table runner against the loopback service: what a row says is what goes (operation
// element, parts, SOAPAction, envelope declarations, the header in the envelope's Header), the
// element at the row's path (its markup) is what comes back, after the client's cleaning steps;
// an empty result is "" and a method without a row sends nothing.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/frame/testsupport/TabelaTeste.h"

namespace tabela_envio_teste {

using teste_nfse::TRespostaNFSe;

const TLinhaOperacao kLinhas[] = {
    {TMetodo::tmRecepcionar,
     {.Elemento = "ws:RecepcionarLoteRps",
      .SoapAction = "urn:teste#Recepcionar",
      .Caminho = {"outputXML", "Resposta"},
      .NameSpaces = {"xmlns:ws=\"urn:teste\""}}},
    {TMetodo::tmConsultarLote,
     {.Elemento = "ws:ConsultarLote",
      .Forma = TFormaCorpo::UmaParte,
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "urn:teste#ConsultarLote",
      .Caminho = {"return"},
      .NameSpaces = {"xmlns:ws=\"urn:teste\""}}},
    {TMetodo::tmConsultarSituacao,
     {.Elemento = "ws:ConsultarSituacao",
      .Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .NameSpaces = {"xmlns:ws=\"urn:teste\""}}},
    {TMetodo::tmCancelarNFSe,
     {.Elemento = "ws:CancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "urn:teste#Cancelar",
      .Caminho = {"return"},
      .NameSpaces = {"xmlns:ws=\"urn:teste\""},
      .CabecalhoNoHeaderSoap = true}},
};

class TClienteTabela : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;
  std::vector<TPassoLimpeza> Passos;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override { return kLinhas; }
  // the homologation service has an action of its own
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override {
    if (AMetodo == TMetodo::tmRecepcionar && Homologacao()) AOp.SoapAction += "-homologacao";
  }
  std::vector<TPassoLimpeza> PassosLimpeza() const override { return Passos; }
};

using teste_tabela::Elemento;

class TabelaEnvio : public teste_tabela::TFixtureCliente {
 protected:
  std::unique_ptr<TClienteTabela> Cliente(TMetodo AMetodo) {
    return TFixtureCliente::Cliente<TClienteTabela>(AMetodo);
  }
};

TEST_F(TabelaEnvio, EachRowSendsWhatItSaysAndTakesItsPath) {
  struct {
    const char* Nome;
    TMetodo Metodo;
    std::string Servico;  // the first element of the Body, as the server saw it
    TRespostaNFSe Resposta;
    std::string Acao;     // SOAPAction
    std::string Parte;    // the part that carries the message ("" for none)
    std::string Retorno;  // what the operation returns
  } casos[] = {
      {"header and data escaped; the path leads into the document the reply escaped",
       TMetodo::tmRecepcionar, "RecepcionarLoteRps",
       TRespostaNFSe::ComCorpo("<ws:RecepcionarLoteRpsResponse xmlns:ws=\"urn:teste\"><outputXML>"
                               "&lt;Resposta&gt;&lt;Protocolo&gt;P &amp;amp; 1&lt;/Protocolo&gt;"
                               "&lt;/Resposta&gt;</outputXML></ws:RecepcionarLoteRpsResponse>"),
       "urn:teste#Recepcionar-homologacao", "nfseDadosMsg",
       "<Resposta><Protocolo>P &amp; 1</Protocolo></Resposta>"},
      {"one part in CDATA; an empty result element is nothing", TMetodo::tmConsultarLote,
       "ConsultarLote",
       TRespostaNFSe::ComCorpo("<ws:ConsultarLoteResponse xmlns:ws=\"urn:teste\"><return/>"
                               "</ws:ConsultarLoteResponse>"),
       "urn:teste#ConsultarLote", "nfseDadosMsg", ""},
      {"the message as the whole body; no path: the cleaned reply", TMetodo::tmConsultarSituacao,
       "Pedido",
       TRespostaNFSe::ComCorpo("<R><return>&lt;D&gt;x &amp;amp; y&lt;/D&gt;</return></R>"), "", "",
       "<R><return><D>x &amp; y</D></return></R>"},
      {"the header in the envelope's Header, the message bare in the operation",
       TMetodo::tmCancelarNFSe, "CancelarNfse",
       TRespostaNFSe::ComCorpo("<ws:CancelarNfseResponse xmlns:ws=\"urn:teste\"><return>ok"
                               "</return></ws:CancelarNfseResponse>"),
       "urn:teste#Cancelar", "", "<return>ok</return>"},
      {"a reply of no bytes is an empty reply, not a failure", TMetodo::tmConsultarLote,
       "ConsultarLote", TRespostaNFSe::SemCorpo(), "urn:teste#ConsultarLote", "nfseDadosMsg", ""},
  };
  const std::string cabecalho = "<cabecalho versao=\"1\"/>";
  // a CDATA section of its own: "]]>" inside the part's CDATA
  const std::string mensagem =
      "<Pedido><Texto>a &amp; b</Texto><Obs><![CDATA[<c>]]></Obs></Pedido>";
  for (auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder(c.Servico, {c.Resposta});
    auto cli = Cliente(c.Metodo);
    // replies whose result is an escaped document inside an element
    cli->Passos = {TPassoLimpeza::DesfazerEscape};
    std::string r;
    switch (c.Metodo) {
      case TMetodo::tmRecepcionar:
        r = cli->Recepcionar(cabecalho, mensagem);
        break;
      case TMetodo::tmConsultarLote:
        r = cli->ConsultarLote(cabecalho, mensagem);
        break;
      case TMetodo::tmConsultarSituacao:
        r = cli->ConsultarSituacao(cabecalho, mensagem);
        break;
      case TMetodo::tmCancelarNFSe:
        r = cli->Cancelar(cabecalho, mensagem);
        break;
      default:
        FAIL();
    }
    EXPECT_EQ(r, c.Retorno);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Servico, c.Servico);
    EXPECT_EQ(q[0].Cabecalho("SOAPAction"), c.Acao);
    // the row's declaration on the envelope
    EXPECT_NE(q[0].Corpo.find("<soapenv:Envelope xmlns:soapenv="), std::string::npos);
    EXPECT_NE(q[0].Corpo.substr(0, q[0].Corpo.find('>')).find("xmlns:ws=\"urn:teste\""),
              std::string::npos)
        << q[0].Corpo;
    // the message reads back as it was, in its part or as the body itself
    if (!c.Parte.empty()) {
      EXPECT_EQ(Elemento(q[0].Corpo, c.Parte), mensagem);
    } else {
      EXPECT_EQ(Elemento(q[0].Corpo, "Texto"), "a & b");
      EXPECT_EQ(Elemento(q[0].Corpo, "Obs"), "<c>");
    }
    const bool comCabecalho = c.Metodo == TMetodo::tmRecepcionar;
    EXPECT_EQ(Elemento(q[0].Corpo, "nfseCabecMsg"), comCabecalho ? cabecalho : "(ausente)");
    if (c.Metodo == TMetodo::tmCancelarNFSe)
      EXPECT_EQ(Elemento(Elemento(q[0].Corpo, "Header"), "cabecalho"), "");
  }
}

// A refused reply is a failure; a method the table does not serve is refused before anything
// goes out.
TEST_F(TabelaEnvio, FailuresAndMethodsWithoutARow) {
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComCorpo("<erro/>", 500)});
  EXPECT_ANY_THROW(Cliente(TMetodo::tmRecepcionar)->Recepcionar("", "<Pedido/>"));
  Servidor().Limpar();
  for (TMetodo m : {TMetodo::tmGerar, TMetodo::tmSubstituirNFSe, TMetodo::tmTeste}) {
    auto cli = Cliente(m);
    try {
      if (m == TMetodo::tmGerar) cli->GerarNFSe("", "<Pedido/>");
      if (m == TMetodo::tmSubstituirNFSe) cli->SubstituirNFSe("", "<Pedido/>");
      if (m == TMetodo::tmTeste) cli->TesteEnvio("", "<Pedido/>");
      ADD_FAILURE() << "served without a row";
    } catch (const EZEVaVArException& e) {
      EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
    }
  }
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

}  // namespace tabela_envio_teste
