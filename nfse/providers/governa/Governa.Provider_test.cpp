/*
 * Checks the provider from both ends. TGovernaTeste runs whole operations against a local test
 * server: it compares the requests with golden files, makes sure that missing inputs send nothing,
 * and feeds canned replies to see which count as success and with what error codes.
 * TGovernaEscrita needs no server and looks at the writer and the reader alone, down to a
 * write-then-read comparison. Both fixtures register the provider in SetUp, and their helpers put
 * the Params lines in place before SetProvedor, since the provider reads its file version while it
 * is being configured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/governa/Governa.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

// Comes first because the paths below are built from it, and objects in one source file are
// initialised from top to bottom.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/governa/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

// The last number is the one that heads the "[3148004]" section in TGovernaEscrita::Escrever.
const TAlvo kGoverna{TnfseProvedor::proGoverna, TVersaoNFSe::ve101, "Governa", "Governa", 3148004};

// The children's names of an element, in order.
std::vector<std::string> Nomes(proprio::No ANo) {
  // A null element gives an empty list, so a missing node shows up as a failed comparison rather
  // than a crash.
  std::vector<std::string> r;
  for (int i = 0; ANo && i < ANo->Childrens().Count(); ++i)
    r.push_back(ANo->Childrens()[i].LocalName());
  return r;
}

// The result document escaped inside the operation's result, as the service answers.
std::string Retorno(const std::string& AOperacao, const std::string& ADocumento) {
  // Mirrors what the client has to undo: the document is escaped text inside the Result element,
  // and the names match the Caminho of the operation.
  return teste_proprio::Envelope("<" + AOperacao + "Response xmlns=\"" + governa::kServico +
                                 "\"><" + AOperacao + "Result>" + EscaparXml(ADocumento) + "</" +
                                 AOperacao + "Result></" + AOperacao + "Response>");
}

// Prepares a component that talks to the test server. A test calls PrepararGoverna once, then
// queues replies and runs operations.
class TGovernaTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    // Registration has to come before PrepararGoverna, whose SetProvedor looks the provider up.
    RegistrarProvedorGoverna();
  }
  // The order matters: the Params line and the access key are in place before SetProvedor, and the
  // certificate flag is switched on after it, because DefinirConfiguracao turns it off.
  void PrepararGoverna() {
    Preparar(kGoverna);
    // Different values for the two versions, so that a request that mixed them up would fail.
    comp.Configuracoes().WebServices().Params().push_back(
        "Params=VersaoArquivo:4|VersaoImpressao:5");
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = "CHAVE-1";
    comp.SetProvedor(kGoverna.Provedor, kGoverna.Versao);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  // Leaves exactly one note in the component, however often it runs. Its number, 45, is the RPS
  // number that the accepted replies of these tests carry.
  void NotaGoverna() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().Servico.CodigoTributacaoMunicipio = "0105";
    n.NFSe().RegRec = TRegRec::regSimplesNacional;
    n.NFSe().FrmRec = TFrmRec::frmRetidoNaFonte;
    n.NFSe().Competencia = TDateTime::EncodeDate(2026, 12, 1);
  }
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "Governa-" + ANome));
  }
  // The message escaped in pArquivoXML of the request, parsed.
  static std::string Mensagem(const teste_nfse::TRequisicaoNFSe& q) {
    return teste_provedor::Parte(q.Corpo, "pArquivoXML");
  }
};

// The three requests: golden, with their SOAP actions, the header elements first and the
// hostile texts carried unchanged.
TEST_F(TGovernaTeste, TheThreeRequestsAreGolden) {
  PrepararGoverna();
  // One operation with its expected traffic. Rodar is run only inside the loop, so each case sets
  // up its own notes right before its call.
  struct TCasoPedido {
    std::string Nome, Operacao;
    std::function<const TNFSeWebserviceResponse&()> Rodar;
    std::vector<std::string> Elementos;  // of the message's root
  };
  TWebServices& w = comp.WebService();
  const std::vector<TCasoPedido> casos = {
      {"lote",
       "RecepcionarLoteRps",
       [&]() -> const TNFSeWebserviceResponse& {
         NotaGoverna();
         comp.Emitir("15", TmodoEnvio::meAutomatico, false);
         return w.Emite;
       },
       {"tsCodCadBic", "tsVrsArq", "tsChvAcs", "tcRps"}},
      {"por-rps",
       "RecepcionarConsultaRPS",
       [&]() -> const TNFSeWebserviceResponse& {
         NotaGoverna();
         // The number is that of the note NotaGoverna just added, so the reply lands in it and no
         // second note appears.
         comp.ConsultarNFSePorRps("45", "1", "1", "CV123");
         return w.ConsultaNFSeporRps;
       },
       {"tsCodCadBic", "tsVrsArq", "tsChvAcs", "tcInfConsultaRPS"}},
      {"cancelar",
       "RecepcionarLoteNotasCanceladas",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento c;
         c.NumeroNFSe = "123";
         c.CodVerificacao = "CV123";
         // The hostile text passes through two layers, the request document and its escaped copy
         // in pArquivoXML, and must come out unchanged.
         c.MotCancelamento = teste_nfse::kTextoHostil;
         // Keeps the cancellation to a single request; no reply is prepared here for a query
         // afterwards.
         comp.Configuracoes().Geral().ConsultaAposCancelar = false;
         comp.CancelarNFSe(c);
         return w.CancelaNFSe;
       },
       {"tsCodCadBic", "tsVrsArq", "tsChvAcs", "tcNotCan"}},
  };
  const std::map<std::string, std::string> respostas = {
      {"lote", "enviar"}, {"por-rps", "rps"}, {"cancelar", "cancelar"}};
  for (const TCasoPedido& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Requests of earlier cases would spoil the count of one below.
    Servidor().Limpar();
    Servidor().Responder(c.Operacao, {R(respostas.at(c.Nome))});
    const TNFSeWebserviceResponse& r = c.Rodar();
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + "Governa-" + c.Nome + ".txt");
    EXPECT_EQ(teste_provedor::Acao(q[0]), "http://tempuri.org/" + c.Operacao);
    TZUZaXmlDocument d;
    d.LoadFromXml(Mensagem(q[0]));
    // Compares names and order at once, which pins the three header tags ahead of the payload.
    EXPECT_EQ(Nomes(d.Root()), c.Elementos);
    EXPECT_EQ(proprio::Texto(d.Root(), "tsCodCadBic"), "12345");
    EXPECT_EQ(proprio::Texto(d.Root(), "tsVrsArq"), "4");
    EXPECT_EQ(proprio::Texto(d.Root(), "tsChvAcs"), "CHAVE-1");
    if (c.Nome == "lote") {
      proprio::No inf = proprio::Filho(proprio::Filho(d.Root(), "tcRps"), "tcInfRps");
      EXPECT_EQ(proprio::Texto(inf, "tsNomTmd"), teste_nfse::kTextoHostil);
      EXPECT_EQ(proprio::Texto(inf, "tsObs"), teste_nfse::kTextoHostil);
      EXPECT_EQ(proprio::Texto(inf, "tsVrsImp"), "5");
      EXPECT_EQ(w.Emite.NumeroNota, "123");
      ASSERT_EQ(w.Emite.Resumos.Count(), 1);
      EXPECT_EQ(w.Emite.Resumos[0].NumeroRps, "45");
    }
    if (c.Nome == "cancelar")
      EXPECT_EQ(proprio::Texto(proprio::Filho(proprio::Filho(d.Root(), "tcNotCan"), "tcInfNotCan"),
                               "tsDesMotCan"),
                teste_nfse::kTextoHostil);
    if (c.Nome == "por-rps") {
      // the note of the reply goes into the RPS it answers, and is saved
      ASSERT_EQ(comp.NotasFiscais().Count(), 1);
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV123");
      // The saved file takes its name from the note number in the reply.
      EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);
    }
  }
}

// Missing inputs: the first error of each request, nothing sent.
TEST_F(TGovernaTeste, MissingInputsSendNothing) {
  PrepararGoverna();
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  // Empties the log so that the loop at the end sees only requests made here.
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  // Gives the error code if there is exactly one error, and "?" otherwise, so a second error from
  // a check that should have been skipped fails the comparison too.
  auto cancelar = [&](const char* numero, const char* codigo, const char* motivo) {
    TInfCancelamento c;
    c.NumeroNFSe = numero;
    c.CodVerificacao = codigo;
    c.MotCancelamento = motivo;
    comp.CancelarNFSe(c);
    return w.CancelaNFSe.Erros.Count() == 1 ? w.CancelaNFSe.Erros[0].Codigo : "?";
  };
  auto porRps = [&](const char* numero, const char* codigo) {
    comp.ConsultarNFSePorRps(numero, "1", "1", codigo);
    return w.ConsultaNFSeporRps.Erros.Count() == 1 ? w.ConsultaNFSeporRps.Erros[0].Codigo : "?";
  };
  // Within each operation a call fills in one more input than the last, which walks through the
  // checks in their order.
  EXPECT_EQ(porRps("", ""), "X102");
  EXPECT_EQ(porRps("45", ""), "X117");
  EXPECT_EQ(cancelar("", "", ""), "X108");
  EXPECT_EQ(cancelar("1", "", ""), "X117");
  EXPECT_EQ(cancelar("1", "CV", ""), "X110");
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

// The emission's replies: a record or a message flagged other than "V" is an error with the
// flag as its code, so a refused record is never a success.
TEST_F(TGovernaTeste, TheEmissionJudgesItsReplies) {
  PrepararGoverna();
  const auto resposta = [](const std::string& c) {
    return Retorno("RecepcionarLoteRps", "<tcRetornoLoteRps>" + c + "</tcRetornoLoteRps>");
  };
  // An accepted record, so in the cases that use it the messages alone decide the outcome.
  const std::string registro =
      "<tcRetRps><tcInfRetRps><tsNumRps>45</tsNumRps><tsNumNot>9</tsNumNot><tsCodVer>C9</tsCodVer>"
      "<tsFlgRet>V</tsFlgRet><tsDesOco>Ok</tsDesOco></tcInfRetRps></tcRetRps>";
  // Starts from the shared cases. A case holds a name, the reply, whether it should succeed, and
  // the expected error codes and descriptions.
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  // With no tcValidaLoteRps in the reply, the error can come only from the record: tsFlgRet gives
  // the code, tsDesOco the text.
  casos.push_back({"a record refused, no messages",
                   resposta("<tcRetRps><tcInfRetRps><tsNumRps>45</tsNumRps><tsFlgRet>E</tsFlgRet>"
                            "<tsDesOco>CPF inválido</tsDesOco></tcInfRetRps></tcRetRps>"),
                   false,
                   {"E"},
                   {"CPF inválido"}});
  // The flag is part of the text taken, hence the leading "E". The accepted record beside it does
  // not rescue the result.
  casos.push_back({"a message without tsDesOco: its whole text",
                   resposta("<tcValidaLoteRps><tsFlgEtt>E</tsFlgEtt>Lote &amp; falha"
                            "</tcValidaLoteRps>" +
                            registro),
                   false,
                   {"E"},
                   {"ELote & falha"}});
  // A "V" message is skipped, so its "Aceito" must not turn up among the errors.
  casos.push_back({"a message flagged V and the note",
                   resposta("<tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt><tsDesOco>Aceito</tsDesOco>"
                            "</tcValidaLoteRps>" +
                            registro),
                   true,
                   {},
                   {}});
  // The group is there but empty, which has its own code; the next case lacks the group and ends
  // in X201.
  casos.push_back({"no records", resposta("<tcRetRps/>"), false, {"X203"}, {}});
  casos.push_back({"nothing", resposta(""), false, {"X201"}, {}});
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    NotaGoverna();
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });
}

// The query by RPS and the cancellation judge their replies alike.
TEST_F(TGovernaTeste, TheQueryAndTheCancellationJudgeTheirReplies) {
  PrepararGoverna();
  const auto rps = [](const std::string& c) {
    return Retorno("RecepcionarConsultaRPS",
                   "<tcRetornoConsultaRPS>" + c + "</tcRetornoConsultaRPS>");
  };
  const auto nota = [](const char* numeroRps) {
    return std::string("<tcRetConsultaRPS><tcInfRetConsultaRPS><tsNumRps>") + numeroRps +
           "</tsNumRps><tsNumNot>9</tsNumNot><tsCodVer>C9</tsCodVer><tsFlgRet>V</tsFlgRet>"
           "</tcInfRetConsultaRPS></tcRetConsultaRPS>";
  };
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"the note", rps(nota("45")), true, {}, {}});
  // Asked for 45, answered with 46: the note is turned down and X203 recorded.
  casos.push_back({"the note of another RPS", rps(nota("46")), false, {"X203"}, {}});
  // Flag "A" shows that it is not one error letter that counts but everything other than "V".
  casos.push_back({"an error beside the note",
                   rps("<tcValidaConsultaRPS><tsFlgEtt>A</tsFlgEtt><tsDesOco>Pendente"
                       "</tsDesOco></tcValidaConsultaRPS>" +
                       nota("45")),
                   false,
                   {"A"},
                   {"Pendente"}});
  casos.push_back({"no note", rps(""), false, {"X201"}, {}});
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    NotaGoverna();
    comp.ConsultarNFSePorRps("45", "1", "1", "CV123");
    return comp.WebService().ConsultaNFSeporRps;
  });

  const auto can = [](const std::string& c) {
    return Retorno("RecepcionarLoteNotasCanceladas",
                   "<tcRetornoLoteCancelamento>" + c + "</tcRetornoLoteCancelamento>");
  };
  const auto registro = [](const char* flag) {
    return std::string("<tcRetNotCan><tcInfRetNotCan><tsNumNot>9</tsNumNot><tsFlgRet>") + flag +
           "</tsFlgRet><tsDesOco>Texto</tsDesOco></tcInfRetNotCan></tcRetNotCan>";
  };
  casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"cancelled", can(registro("V")), true, {}, {}});
  // Here the code is X209 and not the flag "E" as in the emission, because the cancellation parser
  // records no error for a refused record.
  casos.push_back({"a record refused", can(registro("E")), false, {"X209"}, {}});
  casos.push_back({"no records", can("<tcRetNotCan/>"), false, {"X203"}, {}});
  // Set before the cases run, as a follow-up query would need a reply these cases do not contain.
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodVerificacao = "C9";
    c.MotCancelamento = "Erro";
    comp.CancelarNFSe(c);
    return comp.WebService().CancelaNFSe;
  });
}

// --- writer and reader -----------------------------------------------------------------------

class TGovernaEscrita : public ::testing::Test {
 protected:
  // These tests only write and read XML, so registering the provider is all the setup they need.
  void SetUp() override { RegistrarProvedorGoverna(); }
  // The RPS of the fixture note changed by AMudar, written on the layout version AVersao.
  std::string Escrever(TVersaoNFSe AVersao, const std::function<void(TNFSe&)>& AMudar,
                       std::string* AAlertas = nullptr) {
    // Replaces the whole list, so settings of an earlier call do not pile up.
    comp.Configuracoes().WebServices().Params() = {"[3148004]", "Provedor=Governa",
                                                   "Params=VersaoImpressao:5"};
    // Needs the list above and has to come before the writing, because the version chosen here
    // decides the regime block.
    comp.SetProvedor(TnfseProvedor::proGoverna, AVersao);
    return teste_proprio::EscreverRps(
        comp,
        [&](TNFSe& n) {
          // The defaults come first and AMudar last, so a test can override them.
          n.Competencia = TDateTime::EncodeDate(2026, 11, 1);
          n.Servico.UFPrestacao = "MG";
          if (AMudar) AMudar(n);
        },
        AAlertas);
  }
  TRAZeROVaZ comp;
};

TEST_F(TGovernaEscrita, TheRegimeBlockFollowsTheLayoutVersion) {
  // The tags every version writes before the regime block, in order.
  const std::vector<std::string> inicio = {
      "tsNumRps",    "tsCodVer", "tsVrsImp",    "tsNumDocTmd", "tsInsEstTmd", "tsTlfTmd",
      "tsInsMunTmd", "tsNomTmd", "tsDesEndTmd", "tsNomBaiTmd", "tsNomCidTmd", "tsCodEstTmd",
      "tsCEPTmd",    "tsEmlTmd", "tsCodAti",    "tsPerAlq"};
  const std::vector<std::string> valores = {"tsVlrRep", "tsVlrDed",    "tsVlrDsc",
                                            "tsVlrPIS", "tsVlrCOFINS", "tsVlrINSS",
                                            "tsVlrIR",  "tsVlrCSLL",   "tsVlrOtrRtn"};
  const std::vector<std::string> local = {"tsEstServ", "tsMunSvc", "tsDesOtrRtn"};
  // Bloco goes between the common start and the amounts, Depois behind the amounts.
  struct {
    const char* Nome;
    TVersaoNFSe Versao;
    TRegRec Regime;
    std::vector<std::string> Bloco, Depois;
  } casos[] = {
      {"no regime", TVersaoNFSe::ve101, TRegRec::regNenhum, {"tsFrmTrb", "tsTipRec"}, {}},
      {"1.01",
       TVersaoNFSe::ve101,
       TRegRec::regSimplesNacional,
       {"tsRegRec", "tsFrmRec", "tsMesCmp", "tsAnoCmp", "tsDatEmsRps"},
       local},
      {"1.00",
       TVersaoNFSe::ve100,
       TRegRec::regSimplesNacional,
       {"tsRegRec", "tsFrmRec", "tsDatEmsRps", "tsAnoCpt", "tsMesCpt"},
       local},
      {"another version",
       TVersaoNFSe::ve200,
       TRegRec::regMovimento,
       {"tsRegRec", "tsFrmRec"},
       local},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const std::string xml = Escrever(c.Versao, [&](TNFSe& n) {
      n.RegRec = c.Regime;
      n.FrmRec = TFrmRec::frmRetidoNaFonte;
      n.TipoRecolhimento = "A";
    });
    TZUZaXmlDocument d;
    d.LoadFromXml(xml);
    proprio::No inf = proprio::Filho(d.Root(), "tcInfRps");
    // Assembles the full list of children; comparing it as a whole catches missing, extra and
    // misplaced tags alike.
    std::vector<std::string> esperado = inicio;
    esperado.insert(esperado.end(), c.Bloco.begin(), c.Bloco.end());
    esperado.insert(esperado.end(), valores.begin(), valores.end());
    esperado.insert(esperado.end(), c.Depois.begin(), c.Depois.end());
    esperado.push_back("tsObs");
    esperado.push_back("tcItensRps");
    EXPECT_EQ(Nomes(inf), esperado);
    if (c.Regime == TRegRec::regNenhum) {
      EXPECT_EQ(proprio::Texto(inf, "tsFrmTrb"), "11");
      EXPECT_EQ(proprio::Texto(inf, "tsTipRec"), "A");
      // The tags checked below do not exist without a regime.
      continue;
    }
    EXPECT_EQ(proprio::Texto(inf, "tsRegRec"), c.Regime == TRegRec::regMovimento ? "00" : "11");
    EXPECT_EQ(proprio::Texto(inf, "tsFrmRec"), "01");
    // The competence is in month 11 and the emission in month 12, so a mix-up of the two dates
    // would show.
    if (c.Versao == TVersaoNFSe::ve101) {
      EXPECT_EQ(proprio::Texto(inf, "tsMesCmp"), "11");
      EXPECT_EQ(proprio::Texto(inf, "tsAnoCmp"), "2026");
      EXPECT_EQ(proprio::Texto(inf, "tsDatEmsRps"), "20261201");
    }
  }
}

TEST_F(TGovernaEscrita, WriterEdgeCases) {
  // Each case changes the note and lists tags with the exact text they must hold; zero amounts are
  // expected too, as tsPerAlq shows with "0,00".
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;
  } casos[] = {
      {"a comma as decimal separator",
       [](TNFSe& n) { n.Servico.Valores.ValorRepasse = TDecimal::FromString("1234.5"); },
       {{"tsVlrRep", "1234,50"}, {"tsPerAlq", "0,00"}}},
      {"the taker's UF without the service's",
       [](TNFSe& n) {
         // A regime code is needed for these tags to be written at all.
         n.RegRec = TRegRec::regMovimento;
         // Undoes the "MG" that Escrever sets, so that the taker's address is used.
         n.Servico.UFPrestacao.clear();
         n.Servico.CodigoMunicipio.clear();
       },
       {{"tsEstServ", "RO"}, {"tsMunSvc", "1100106"}}},
      {"the service's own UF",
       [](TNFSe& n) { n.RegRec = TRegRec::regMovimento; },
       {{"tsEstServ", "MG"}, {"tsMunSvc", "1100205"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const std::string xml = Escrever(TVersaoNFSe::ve101, c.Mudar);
    for (const auto& [tag, texto] : c.Esperado) EXPECT_EQ(teste_provedor::Parte(xml, tag), texto);
  }
  std::string alertas;
  // Fills up to 21 items whatever the fixture note brings, one past the limit of 20.
  const std::string xml = Escrever(
      TVersaoNFSe::ve101,
      [](TNFSe& n) {
        while (n.Servico.ItemServico.Count() < 21) n.Servico.ItemServico.New().Descricao = "Item";
      },
      &alertas);
  TZUZaXmlDocument d;
  d.LoadFromXml(xml);
  const auto itens = proprio::Filhos(
      proprio::Filho(proprio::Filho(d.Root(), "tcInfRps"), "tcItensRps"), "tcItemRps");
  ASSERT_EQ(itens.size(), 21u);
  // The item over the limit is written like the others; the alert is the only consequence.
  EXPECT_EQ(proprio::Texto(itens[20], "tsSeqItem"), "21");
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 20"),
            std::string::npos)
      << alertas;
}

// Reading: the items at quantity 1 make the totals; the regime codes; the document element,
// not a text inside, says what was read.
TEST_F(TGovernaEscrita, TheReaderRebuildsTheTotals) {
  comp.SetProvedor(TnfseProvedor::proGoverna, TVersaoNFSe::ve101);
  TNotaFiscal& n = comp.NotasFiscais().New();
  // Items of 10, 20 and 30 add up to 60, and the rate of 2 percent makes 1.2 of it.
  n.LerXML(
      "<tcRps><tcInfRps><tsNumRps>7</tsNumRps><tsPerAlq>2,00</tsPerAlq><tsRegRec>00</tsRegRec>"
      "<tsFrmRec>01</tsFrmRec><tsDatEmsRps>20261201</tsDatEmsRps><tcItensRps>"
      "<tcItemRps><tsDesSvc>A</tsDesSvc><tsVlrUnt>10,00</tsVlrUnt></tcItemRps>"
      "<tcItemRps><tsDesSvc>B</tsDesSvc><tsVlrUnt>20,00</tsVlrUnt></tcItemRps>"
      "<tcItemRps><tsDesSvc>C</tsDesSvc><tsVlrUnt>30,00</tsVlrUnt></tcItemRps>"
      "</tcItensRps></tcInfRps></tcRps>");
  const TNFSe& r = n.NFSe();
  EXPECT_EQ(r.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(r.Servico.Valores.ValorServicos, TDecimal::FromString("60"));
  EXPECT_EQ(r.Servico.Valores.BaseCalculo, TDecimal::FromString("60"));
  EXPECT_EQ(r.Servico.Valores.ValorIss, TDecimal::FromString("1.2"));
  // Tells a real match from the fallback, as an unknown code would give the first value of the
  // enum.
  EXPECT_EQ(r.RegRec, TRegRec::regMovimento);
  EXPECT_EQ(r.FrmRec, TFrmRec::frmRetidoNaFonte);
  EXPECT_EQ(r.DataEmissao.IsoDate(), "2026-12-01");
  ASSERT_EQ(r.Servico.ItemServico.Count(), 3);
  EXPECT_EQ(r.Servico.ItemServico[2].ValorTotal, TDecimal::FromString("30"));

  TNotaFiscal& nota = comp.NotasFiscais().New();
  // The root is NFSe and tcRps occurs just as text in Obs, so a search for the name instead of a
  // look at the root would choose the RPS branch.
  nota.LerXML(
      "<NFSe><Nfse><NumNot>9</NumNot><CodVer>C9</CodVer><Obs>Ver tcRps</Obs><ItemNfse>"
      "<DesSvc>A</DesSvc><QdeSvc>2,00</QdeSvc><VlrUnt>5,00</VlrUnt></ItemNfse></Nfse></NFSe>");
  EXPECT_EQ(nota.NFSe().Numero, "9");
  EXPECT_EQ(nota.NFSe().OutrasInformacoes, "Ver tcRps");
  EXPECT_EQ(nota.NFSe().Servico.Valores.ValorLiquidoNfse, TDecimal::FromString("10"));
}

// Write, then read back: every field the RPS carries is the same.
TEST_F(TGovernaEscrita, WriteThenReadGivesTheSameNote) {
  // Sets fields to values of their own, so that a tag the reader missed would show as a
  // difference.
  const std::string xml = Escrever(TVersaoNFSe::ve101, [](TNFSe& n) {
    n.RegRec = TRegRec::regSimplesNacional;
    n.FrmRec = TFrmRec::frmRetidoNaFonte;
    n.DataEmissao = TDateTime::EncodeDate(2026, 12, 1);
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = "ISENTO";
    n.Servico.CodigoTributacaoMunicipio = "0105";
    n.Servico.Valores.ValorRepasse = TDecimal::FromString("3");
    n.Servico.Valores.valorOutrasRetencoes = TDecimal::FromString("1.25");
    n.Servico.Valores.DescricaoOutrasRetencoes = "Outras";
    n.Servico.Valores.Aliquota = TDecimal::FromString("5");
    n.CodigoVerificacao = "CV1";
  });
  TNotaFiscal& escrita = comp.NotasFiscais()[0];
  const TNFSe& a = escrita.NFSe();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  const TNFSe& b = lida.NFSe();
  // Covers the named fields in one go; others are compared one by one below, as the RPS does not
  // carry the whole note.
  EXPECT_EQ(teste_proprio::Diferencas(a, b,
                                      {"Rps.Numero",
                                       "DataEmissao",
                                       "OutrasInformacoes",
                                       "Tomador.CpfCnpj",
                                       "Tomador.InscricaoMunicipal",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Bairro",
                                       "Tomador.xMunicipio",
                                       "Tomador.UF",
                                       "Tomador.CEP",
                                       "Tomador.Telefone",
                                       "Tomador.Email",
                                       "Servico.CodigoMunicipio",
                                       "Valores.ValorDeducoes",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorInss",
                                       "Valores.ValorIr",
                                       "Valores.ValorCsll"}),
            "");
  EXPECT_EQ(b.CodigoVerificacao, a.CodigoVerificacao);
  EXPECT_EQ(b.Tomador.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  EXPECT_EQ(b.Servico.CodigoTributacaoMunicipio, "0105");
  EXPECT_EQ(b.Servico.UFPrestacao, "MG");
  EXPECT_EQ(b.RegRec, a.RegRec);
  EXPECT_EQ(b.FrmRec, a.FrmRec);
  // Compares equal because Escrever used day 1: the RPS holds year and month, and the reader adds
  // the first day.
  EXPECT_EQ(b.Competencia, TDateTime::EncodeDate(2026, 11, 1));
  EXPECT_EQ(b.Servico.Valores.Aliquota, a.Servico.Valores.Aliquota);
  EXPECT_EQ(b.Servico.Valores.ValorRepasse, a.Servico.Valores.ValorRepasse);
  EXPECT_EQ(b.Servico.Valores.valorOutrasRetencoes, a.Servico.Valores.valorOutrasRetencoes);
  EXPECT_EQ(b.Servico.Valores.DescricaoOutrasRetencoes, "Outras");
  EXPECT_EQ(b.Servico.Valores.DescontoCondicionado, a.Servico.Valores.DescontoCondicionado);
  // the items at quantity 1: their descriptions and unit values
  ASSERT_EQ(b.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(b.Servico.ItemServico[0].Descricao, teste_nfse::kTextoHostil);
  EXPECT_EQ(b.Servico.ItemServico[1].ValorUnitario, TDecimal::FromString("400"));
}

}  // namespace
