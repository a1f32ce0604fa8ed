/*
 * Exercises the provider against a local test service and checks both directions: the requests it
 * sends, compared with golden files, and its verdict on prepared replies. The fixture registers
 * the provider, and each service test calls PrepararSimple before using the component. Refusals
 * are checked twice, by the error reported and by the absence of any request at the service. The
 * writer and reader tests at the end work on XML text directly, and the last test checks that a
 * municipality code leads to this provider.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "nfse/providers/simple/Simple.Provider.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/simple/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

const TAlvo kSimple{TnfseProvedor::proSimple, TVersaoNFSe::ve100, "Simple", "Simple", 4203204};

// Wraps a result the way the client's table expects to find it: "CancelarNota" gives
// CancelarNotaResponse holding CancelarNotaResult, the name in that operation's Caminho. The
// result is inserted as it stands, so it must be well-formed XML.
std::string Retorno(const std::string& AOperacao, const std::string& AResultado) {
  return teste_proprio::Envelope("<" + AOperacao + "Response xmlns=\"http://tempuri.org\"><" +
                                 AOperacao + "Result>" + AResultado + "</" + AOperacao +
                                 "Result></" + AOperacao + "Response>");
}

class TSimpleTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    // Registering in the set-up lets each test run alone or in any order.
    RegistrarProvedorSimple();
  }
  void PrepararSimple() {
    Preparar(kSimple);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = "login";
    // The password holds "&", "<" and ">" on purpose: written without escaping, it would break the
    // request's XML.
    e.WSSenha = "S3nh@&<1>";
    comp.SetProvedor(kSimple.Provedor, kSimple.Versao);
    // The flag belongs to the provider's own configuration, so it is set after SetProvedor has
    // chosen the provider.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  void NotaSimple(int AQuantas = 1) {
    // Old notes go first, so the batch holds exactly AQuantas notes, with RPS numbers 45, 46 and
    // so on.
    comp.NotasFiscais().Clear();
    for (int i = 0; i < AQuantas; ++i) {
      TNotaFiscal& n = comp.NotasFiscais().New();
      teste_proprio::PreencherNota(n.NFSe());
      n.NFSe().IdentificacaoRps.Numero = std::to_string(45 + i);
    }
  }
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "Simple-" + ANome));
  }
};

// The five requests, golden: the login after the message or before it, escaped.
TEST_F(TSimpleTeste, TheFiveRequestsAreGolden) {
  PrepararSimple();
  TWebServices& w = comp.WebService();
  struct TCasoPedido {
    std::string Nome, Operacao;
    std::function<const TNFSeWebserviceResponse&()> Rodar;
  };
  // The order of the cases matters. The second one clears the two notes of the first, and the
  // queries after it fill the list again, which the count at the end of the test relies on. Each
  // function runs its service and returns a reference to the response kept in the component.
  const std::vector<TCasoPedido> casos = {
      {"sincrono", "LeRPSeGravaNota",
       [&]() -> const TNFSeWebserviceResponse& {
         NotaSimple(2);
         comp.Emitir("1", TmodoEnvio::meAutomatico, false);
         return w.Emite;
       }},
      {"por-rps", "ConsultaNotaporRPS",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.NotasFiscais().Clear();
         comp.ConsultarNFSePorRps("45", "1", "1");
         return w.ConsultaNFSeporRps;
       }},
      {"nfse", "ConsultaNota",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorNumero("123");
         return w.ConsultaNFSe;
       }},
      {"periodo", "ListarNotas",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                                      TDateTime::EncodeDate(2026, 12, 31));
         return w.ConsultaNFSe;
       }},
      {"cancelar", "CancelarNota",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento c;
         c.NumeroNFSe = "123";
         c.SerieNFSe = "1";
         c.MotCancelamento = teste_nfse::kTextoHostil;
         // Switched off so that this case is about the cancellation alone.
         comp.Configuracoes().Geral().ConsultaAposCancelar = false;
         comp.CancelarNFSe(c);
         return w.CancelaNFSe;
       }},
  };
  for (const TCasoPedido& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Emptying the service's record makes the count of one request below belong to this case.
    Servidor().Limpar();
    Servidor().Responder(c.Operacao, {R(c.Nome)});
    const TNFSeWebserviceResponse& r = c.Rodar();
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    // A copy is altered for the golden comparison; q[0] keeps the body as it was sent for the
    // checks that follow.
    teste_nfse::TRequisicaoNFSe g = q[0];
    const std::string hoje = "<dDataCancelamento>" + TDateTime::Today().IsoDate();
    // Only the cancellation carries this element, so the other bodies reach the comparison
    // unchanged.
    if (const size_t k = g.Corpo.find(hoje); k != std::string::npos)  // the golden's day is fixed
      g.Corpo.replace(k, hoje.size(), "<dDataCancelamento>AAAA-MM-DD");
    teste_nfse::ConferirGolden(g, kGolden + "Simple-" + c.Nome + ".txt");
    // The parsed value must equal the raw password, which shows that it was escaped once and not
    // twice.
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "sSenha"), "S3nh@&<1>");
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "iCMC"), "12345");
    if (c.Nome == "cancelar")
      EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "sMotivoCanc"), teste_nfse::kTextoHostil);
    if (c.Nome == "sincrono") {
      TZUZaXmlDocument d;
      d.LoadFromXml(q[0].Corpo);
      proprio::No op = proprio::Filho(proprio::Filho(d.Root(), "Body"), "LeRPSeGravaNota");
      std::vector<std::string> nomes;
      // A missing operation element leaves the list empty, and the comparison below then reports
      // it.
      for (int i = 0; op && i < op->Childrens().Count(); ++i)
        nomes.push_back(op->Childrens()[i].LocalName());
      // The golden file fixes the whole text; this states the one order that matters for sending,
      // the message before the three login fields.
      EXPECT_EQ(nomes, (std::vector<std::string>{"tNota", "iCMC", "sLogin", "sSenha"}));
      EXPECT_EQ(proprio::Filhos(proprio::Filho(op, "tNota"), "Nota").size(), 2u);
    }
  }
  // Three queries returned note 123, yet it is held once, because a later reply is loaded into the
  // note already found by its number.
  EXPECT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
}

// Remarks over 1,000 characters are refused before anything is sent, never cut.
TEST_F(TSimpleTeste, LongRemarksAreRefused) {
  PrepararSimple();
  Servidor().Limpar();
  NotaSimple();
  // One character over the limit, the smallest length that must be refused.
  comp.NotasFiscais()[0].NFSe().OutrasInformacoes = std::string(1001, 'a');
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Erros.Count(), 1);
  EXPECT_EQ(e.Erros[0].Codigo, "X130");
  EXPECT_EQ(e.Erros[0].Descricao,
            "Observações do RPS 45 com 1001 caracteres: o provedor aceita até 1000.");
  // Any request that did arrive is reported as a failure with its service's name.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

// Missing inputs: the first missing value's error and nothing sent; the services Simple does
// not offer say so.
TEST_F(TSimpleTeste, MissingInputsSendNothing) {
  PrepararSimple();
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  // With no notes loaded, the RPS number can come only from the argument, which is empty here.
  comp.NotasFiscais().Clear();
  comp.ConsultarNFSePorRps("", "1", "1");
  // The helper joins each error as code, space, text and a bar, so the comparison also proves that
  // there is exactly one error.
  EXPECT_EQ(Erros(w.ConsultaNFSeporRps), "X102 Número do RPS não informado.|");
  comp.ConsultarNFSePorNumero("");
  EXPECT_EQ(Erros(w.ConsultaNFSe), "X108 Número da NFSe não informado.|");

  const TDateTime dia = TDateTime::EncodeDate(2026, 12, 1);
  const struct {
    const char* Nome;
    TDateTime Inicial, Final;
    const char* Erro;
  } periodos[] = {
      {"start", TDateTime(), dia, "X115 Data Inicial não informada.|"},
      {"end", dia, TDateTime(), "X116 Data Final não informada.|"},
      {"neither", TDateTime(), TDateTime(), "X115 Data Inicial não informada.|"},
  };
  for (const auto& c : periodos) {
    SCOPED_TRACE(c.Nome);
    comp.ConsultarNFSePorPeriodo(c.Inicial, c.Final);
    EXPECT_EQ(Erros(w.ConsultaNFSe), c.Erro);
  }

  const struct {
    const char* Nome;
    std::function<void(TInfCancelamento&)> Mudar;
    const char* Erro;
  } cancelamentos[] = {
      {"number", [](TInfCancelamento& c) { c.NumeroNFSe = ""; },
       "X108 Número da NFSe não informado.|"},
      {"series", [](TInfCancelamento& c) { c.SerieNFSe = ""; },
       "X112 Série da NFSe não informada.|"},
      {"reason", [](TInfCancelamento& c) { c.MotCancelamento = ""; },
       "X110 Motivo do Cancelamento não informado.|"},
      {"first check first",
       [](TInfCancelamento& c) { c.NumeroNFSe = c.SerieNFSe = c.MotCancelamento = ""; },
       "X108 Número da NFSe não informado.|"},
  };
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  for (const auto& c : cancelamentos) {
    SCOPED_TRACE(c.Nome);
    // Each case starts from a complete cancellation and blanks only what it is about, so the error
    // can have no other cause.
    TInfCancelamento i;
    i.NumeroNFSe = "123";
    i.SerieNFSe = "1";
    i.MotCancelamento = "Erro";
    c.Mudar(i);
    comp.CancelarNFSe(i);
    EXPECT_EQ(Erros(w.CancelaNFSe), c.Erro);
  }

  // Returns the exception's text, or an empty text when nothing was thrown, so a service that
  // fails to refuse also fails the comparison.
  const auto recusa = [](const std::function<void()>& AServico) {
    try {
      AServico();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // Neither the situation query nor the batch query has a row in kSimple.
  EXPECT_EQ(recusa([&] { comp.ConsultarSituacao("1", "1"); }),
            "Serviço não implementado para este provedor.");
  EXPECT_EQ(recusa([&] { comp.ConsultarLoteRps("1", "1"); }),
            "Serviço não implementado para este provedor.");
  // The service's record was emptied only at the start, so this covers every call made in the
  // test.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

// The replies: a Nota whose message is not "Atualizado OK" is an error; the cancellation's
// header never hides an error line.
TEST_F(TSimpleTeste, TheRepliesAreJudged) {
  PrepararSimple();
  const auto nota = [](const char* m) {
    return std::string("<Nota><sRetorno>") + m + "</sRetorno><iNota>9</iNota></Nota>";
  };
  // The shared cases come first, then those that depend on Simple's own message texts.
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"ok", Retorno("LeRPSeGravaNota", nota("Atualizado OK")), true, {}, {}});
  // One accepted and one refused Nota: a single refusal is enough to fail the reply. The expected
  // code is empty because ColetarMensagensRetorno adds the service's texts without one.
  casos.push_back({"refused",
                   Retorno("LeRPSeGravaNota", nota("Atualizado OK") + nota("CPF inválido")),
                   false,
                   {""},
                   {"CPF inválido"}});
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    NotaSimple(2);
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });
  // Puts the line's message and the header's verdict side by side, so that the cases can make them
  // disagree.
  const auto canc = [](const char* m, const char* s) {
    return Retorno("CancelarNota", std::string("<CancelamentoNota><sRetornoCanc>") + m +
                                       "</sRetornoCanc></CancelamentoNota><Cabecalho><Sucesso>" +
                                       s + "</Sucesso></Cabecalho>");
  };
  // The assignment drops the batch cases, so only the shared ones and those of the cancellation
  // run below.
  casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"cancelled", canc("Nota Cancelada", "S"), true, {}, {}});
  // The header says "S", but the line's message still has to fail the reply.
  casos.push_back(
      {"an error and S", canc("Nota inexistente", "S"), false, {""}, {"Nota inexistente"}});
  // The reverse: the line reads as a success, so the header's "N" alone must produce X209.
  casos.push_back({"N", canc("Nota Cancelada", "N"), false, {"X209"}, {}});
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.SerieNFSe = "1";
    c.MotCancelamento = "Erro";
    comp.CancelarNFSe(c);
    return comp.WebService().CancelaNFSe;
  });
}

// --- writer and reader -----------------------------------------------------------------------

class TSimpleEscrita
    : public teste_proprio::TEscrita<RegistrarProvedorSimple, TnfseProvedor::proSimple> {};

TEST_F(TSimpleEscrita, TheRemarksGoInSlices) {
  std::string texto;
  // The alphabet repeats every 26 letters and a slice holds 100, so the slices start with
  // different letters ("a", "w", "s") and a swapped or shifted slice would show.
  for (int i = 0; i < 250; ++i) texto += static_cast<char>('a' + i % 26);
  const std::string xml = Escrever([&](TNFSe& n) { n.OutrasInformacoes = texto; });
  EXPECT_EQ(teste_provedor::Parte(xml, "sObservacao1"), texto.substr(0, 100));
  EXPECT_EQ(teste_provedor::Parte(xml, "sObservacao2"), texto.substr(100, 100));
  EXPECT_EQ(teste_provedor::Parte(xml, "sObservacao3"), texto.substr(200));
  // The 250 characters end within the third slice, so no empty fourth one may appear.
  EXPECT_EQ(xml.find("sObservacao4"), std::string::npos);
  std::string alertas;
  const std::string xml100 = Escrever(
      [](TNFSe& n) {
        while (n.Servico.ItemServico.Count() < 100) n.Servico.ItemServico.New().Descricao = "x";
      },
      &alertas);
  const std::string excesso = "Número de ocorrências maior que o máximo permitido - Máximo 99";
  // Equal first and last positions mean the text does not occur twice. They are also equal when it
  // is absent, which the next check rules out.
  EXPECT_EQ(alertas.find(excesso), alertas.rfind(excesso));  // one alert
  EXPECT_NE(alertas.find(excesso), std::string::npos);
  size_t itens = 0;
  for (size_t k = xml100.find("<Itens>"); k != std::string::npos; k = xml100.find("<Itens>", k + 1))
    ++itens;
  // The alert cuts nothing: the hundredth item is still in the XML.
  EXPECT_EQ(itens, 100u);
}

// Write, then read back; an item of unit value zero reads without dividing by zero.
TEST_F(TSimpleEscrita, WriteThenReadGivesTheSameNote) {
  std::string texto;
  for (int i = 0; i < 250; ++i) texto += static_cast<char>('a' + i % 26);
  const std::string xml = Escrever([&](TNFSe& n) {
    n.OutrasInformacoes = texto;
    // A unit value of zero is the case in which the reader cannot divide to get the quantity.
    n.Servico.ItemServico[1].ValorUnitario = TDecimal();
    // The codes are digits only because the writer drops everything else: "1.05" would come back
    // as "105".
    n.Servico.ItemServico[0].ItemListaServico = "105";
    n.Servico.ItemServico[1].ItemListaServico = "105";
  });
  const TNFSe& a = comp.NotasFiscais()[0].NFSe();
  // The XML is read into a fresh note, so what it holds afterwards comes from the reading and not
  // from the source note.
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  const TNFSe& b = lida.NFSe();
  EXPECT_EQ(teste_proprio::Diferencas(
                a, b,
                {"Rps.Numero", "OutrasInformacoes", "Prestador.CpfCnpj", "Tomador.CpfCnpj",
                 "Tomador.RazaoSocial", "Tomador.xMunicipio", "Tomador.Endereco", "Tomador.UF",
                 "Tomador.Email", "Valores.ValorServicos", "Valores.ValorIss",
                 "Valores.BaseCalculo", "Valores.ValorIr", "Valores.ValorPis",
                 "Valores.ValorCofins", "Valores.ValorInss", "Valores.ValorCsll"}),
            "");
  ASSERT_EQ(b.Servico.ItemServico.Count(), 2);
  // The quantity is not in the XML; this 2 is the item's total divided by its unit value.
  EXPECT_EQ(b.Servico.ItemServico[0].Quantidade, TDecimal::FromString("2"));
  EXPECT_EQ(b.Servico.ItemServico[0].Descricao, teste_nfse::kTextoHostil);
  EXPECT_TRUE(b.Servico.ItemServico[1].Quantidade.IsZero());
  // The total is read from its own element, so it survives although the unit value and the
  // quantity are zero.
  EXPECT_EQ(b.Servico.ItemServico[1].ValorTotal, TDecimal::FromString("400"));
}

TEST(SimpleTabela, CamboriuSelectsTheProvider) {
  // This test does not use the fixture, so it has to register the provider itself.
  RegistrarProvedorSimple();
  TRAZeROVaZ comp;
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  // Nothing names the provider here; the municipality code alone must select it.
  g.SetCodigoMunicipio(4203204);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proSimple);
  comp.SetProvedor(g.Provedor(), g.Versao());
  // The cast checks that the factory built this very class, not just that some provider exists.
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderSimple*>(comp.Provider().get()), nullptr);
}

}  // namespace
