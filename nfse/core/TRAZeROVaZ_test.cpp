/*
 * Exercises the NFS-e component against a scripted fake provider, so nothing here waits for real
 * or calls a web service. The fixture registers a factory for the fake. A test then puts callbacks
 * in its Roteiro, runs a public method of the component and compares the names gathered in
 * Chamadas with the expected order. Waits go into that same list, which lets one comparison prove
 * both the calls and the pauses between them. A second group of tests builds components without
 * the fixture and checks how configured secrets are masked, cut out or kept when text is stored.
 */
#include "nfse/core/TRAZeROVaZ.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/internal/LocaisSegredo.h"
#include "nfse/core/testsupport/ProviderFalso.h"
#include "nfse/tables/ENFSeConversaoException.h"
#include "platform/NomeArquivo.h"
#include "platform/TextFile.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/SaidaComando.h"

namespace {

using teste_nfse::TProviderFalso;

class TRAZeROVaZTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration has to come before SetProvedor, because that call makes the component build its
    // provider through this factory, which in turn fills falso. The tests dereference falso from
    // their first line.
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         [this](TRAZeROVaZ&) {
                                           auto p = std::make_shared<TProviderFalso>();
                                           // The component owns the fake through the returned
                                           // shared_ptr; falso is only a view of it. Choosing
                                           // another provider in a test could leave the pointer
                                           // dangling.
                                           falso = p.get();
                                           return p;
                                         });
    comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve202);
    // Replaces the real pause. Writing the wait into the fake's call list places it in sequence
    // with the service calls, for instance "Emite", "espera 500", "ConsultaLoteRps".
    comp.Aguardar = [this](unsigned ms) {
      esperas.push_back(ms);
      falso->Chamadas.push_back("espera " + std::to_string(ms));
    };
    // Hooked up after SetProvedor, so status holds only changes made from here on, and a test can
    // compare the whole vector.
    comp.OnStatusChange = [this](void*) { status.push_back(comp.Status()); };
  }
  // The factory captures this fixture, while the registration is kept by the manager beyond it.
  // Without the removal, a later lookup of proBetha would run a lambda whose this is gone.
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha); }

  TRAZeROVaZ comp;
  TProviderFalso* falso = nullptr;
  std::vector<unsigned> esperas;
  std::vector<TStatusRAVeZAZa> status;
};

// Four attempts are allowed, so the situations "1", "x", "2" and "2" are consumed and "4" is never
// asked for. An unreadable answer such as "x" uses up an attempt but doesn't end the polling.
// Running out of attempts is no error either: the batch query still follows.
TEST_F(TRAZeROVaZTeste, EmitirPollsTheBatchStatusWithinTheAttempts) {
  falso->ConfigGeral().ConsultaSitLote = true;
  comp.Configuracoes().WebServices().SetAguardarConsultaRet(3000);
  comp.Configuracoes().WebServices().SetTentativas(4);
  // 200 ms becomes 1000 ms, as the "espera 1000" entries below show.
  comp.Configuracoes().WebServices().SetIntervaloTentativas(200);  // raised to the floor
  falso->Roteiro["Emite"] = [this] {
    EXPECT_EQ(comp.WebService().Emite.NumeroLote, "15");
    comp.WebService().Emite.Protocolo = "P1";
  };
  // One more entry than there are attempts, so a polling loop that ran once too often would fail
  // the comparison of calls instead of reading past the end.
  std::vector<std::string> situacoes = {"1", "x", "2", "2", "4"};
  size_t n = 0;
  falso->Roteiro["ConsultaSituacao"] = [&] {
    EXPECT_EQ(comp.WebService().ConsultaSituacao.Protocolo, "P1");
    comp.WebService().ConsultaSituacao.Situacao = situacoes[n++];
  };
  falso->Roteiro["ConsultaLoteRps"] = [this] {
    EXPECT_EQ(comp.WebService().ConsultaLoteRps.Protocolo, "P1");
    EXPECT_EQ(comp.WebService().ConsultaLoteRps.NumeroLote, "");  // UsarNumLoteConsLote off
  };
  comp.Emitir("15", TmodoEnvio::meLoteAssincrono);
  // The initial wait of 3000 happens once, before the first query. The interval follows each
  // query, the last one included, so a wait also stands directly before ConsultaLoteRps.
  EXPECT_EQ(falso->Chamadas,
            (std::vector<std::string>{"Emite", "espera 3000", "ConsultaSituacao", "espera 1000",
                                      "ConsultaSituacao", "espera 1000", "ConsultaSituacao",
                                      "espera 1000", "ConsultaSituacao", "espera 1000",
                                      "ConsultaLoteRps"}));
}

// Situation "3" ends the polling after one query, though the interval is still waited out before
// the batch query. An interval of 2500 lies above the floor and is kept as given. With no initial
// wait configured, a wait of 0 is still requested.
TEST_F(TRAZeROVaZTeste, EmitirStopsPollingAtAFinalSituation) {
  falso->ConfigGeral().ConsultaSitLote = true;
  // With this switch on, the batch query carries the batch number "7" besides the protocol; the
  // previous test shows the field staying empty without it.
  falso->ConfigMsgDados().UsarNumLoteConsLote = true;
  comp.Configuracoes().WebServices().SetIntervaloTentativas(2500);
  falso->Roteiro["Emite"] = [this] { comp.WebService().Emite.Protocolo = "P1"; };
  falso->Roteiro["ConsultaSituacao"] = [this] {
    comp.WebService().ConsultaSituacao.Situacao = "3";
  };
  falso->Roteiro["ConsultaLoteRps"] = [this] {
    EXPECT_EQ(comp.WebService().ConsultaLoteRps.NumeroLote, "7");
  };
  comp.Emitir("7", TmodoEnvio::meLoteAssincrono);
  EXPECT_EQ(falso->Chamadas, (std::vector<std::string>{"Emite", "espera 0", "ConsultaSituacao",
                                                       "espera 2500", "ConsultaLoteRps"}));
}

// ConsultaSitLote is left alone here, so no case expects a ConsultaSituacao call. A follow-up
// needs an asynchronous batch and ConsultaLoteAposEnvio together; a protocol alone doesn't cause
// one.
TEST_F(TRAZeROVaZTeste, EmitirFollowUpRules) {
  struct Caso {
    const char* nome;
    TmodoEnvio modo;
    bool consultaLoteAposEnvio;
    bool comProtocolo;
    std::vector<std::string> chamadas;
  };
  const Caso casos[] = {
      {"a synchronous batch queries nothing", TmodoEnvio::meLoteSincrono, true, true, {"Emite"}},
      {"a unit emission queries nothing", TmodoEnvio::meUnitario, true, true, {"Emite"}},
      {"switched off", TmodoEnvio::meLoteAssincrono, false, true, {"Emite"}},
      {"one wait, then the batch query",
       TmodoEnvio::meLoteAssincrono,
       true,
       true,
       {"Emite", "espera 500", "ConsultaLoteRps"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // All cases share one component and one fake, so the calls of the case before must be dropped
    // first.
    falso->Chamadas.clear();
    comp.Configuracoes().Geral().ConsultaLoteAposEnvio = c.consultaLoteAposEnvio;
    comp.Configuracoes().WebServices().SetAguardarConsultaRet(500);
    falso->Roteiro["Emite"] = [&] { comp.WebService().Emite.Protocolo = "P"; };
    // The empty batch number leaves the protocol set by the script as the only thing to query by.
    comp.Emitir("", c.modo);
    EXPECT_EQ(falso->Chamadas, c.chamadas);
  }
  // Neither protocol nor batch number: nothing to query.
  falso->Chamadas.clear();
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  // Removing the script means this emission sets no protocol. The earlier rounds left "P" in the
  // same service, so the test also demands that an old protocol doesn't trigger a query for a new
  // batch.
  falso->Roteiro["Emite"] = nullptr;
  comp.Emitir("", TmodoEnvio::meLoteAssincrono);
  EXPECT_EQ(falso->Chamadas, std::vector<std::string>{"Emite"});
}

// The caller leaves the mode out and the service sees meAutomatico. The provider changes it during
// the send, so the component must read the mode back from the service afterwards to decide on the
// follow-up; the mode it was called with would be the wrong one.
TEST_F(TRAZeROVaZTeste, EmitirTakesTheModeTheProviderResolved) {
  falso->Roteiro["Emite"] = [this] {
    EXPECT_EQ(comp.WebService().Emite.ModoEnvio, TmodoEnvio::meAutomatico);
    comp.WebService().Emite.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    comp.WebService().Emite.Protocolo = "P";
  };
  comp.Emitir("1");
  EXPECT_EQ(falso->Chamadas.back(), "ConsultaLoteRps");
}

// Records print requests instead of producing reports. A null note stands for all notes in
// ImprimirDANFSe, while ImprimirDANFSePDF dereferences its note and so needs one. The using
// declaration keeps the base's other overloads of that name visible, which the override would
// otherwise hide.
class TDANFSeFalso : public TRAZeROVaZDANFSeClass {
 public:
  std::vector<std::string> Impressos;
  using TRAZeROVaZDANFSeClass::ImprimirDANFSePDF;
  void ImprimirDANFSe(TNFSe* n) override { Impressos.push_back(n ? n->Numero : "(todas)"); }
  void ImprimirDANFSePDF(TNFSe* n) override { Impressos.push_back("pdf " + n->Numero); }
};

TEST_F(TRAZeROVaZTeste, EmitirPrintsTheConfirmedNotes) {
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  comp.NotasFiscais().New().NFSe().Numero = "1";
  // The reference is taken after the last New(), so no later insertion can disturb it.
  TNotaFiscal& confirmada = comp.NotasFiscais().New();
  confirmada.NFSe().Numero = "2";
  confirmada.Confirmada = true;
  TDANFSeFalso danfse;
  comp.SetDANFSE(&danfse);
  comp.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_TRUE(danfse.Impressos.empty());
  // The status goes through the printing step and back to idle even when the caller declined
  // printing.
  EXPECT_EQ(status, (std::vector<TStatusRAVeZAZa>{TStatusRAVeZAZa::stNFSeImprimir,
                                                  TStatusRAVeZAZa::stNFSeIdle}));
  comp.Emitir("1", TmodoEnvio::meUnitario, true);
  // Note "1" was never confirmed, so only "2" is printed. The component also hands its provider
  // and environment to the report, which the next two checks read.
  EXPECT_EQ(danfse.Impressos, std::vector<std::string>{"2"});
  EXPECT_EQ(danfse.Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(danfse.Producao, TnfseSimNao::snNao);  // homologation
}

// The link is kept on both objects, and each change must update the two ends. Giving d2 to outro
// therefore clears it in comp, and destroying d1 clears the pointer comp held, which would
// otherwise refer to freed memory.
TEST_F(TRAZeROVaZTeste, DanfseLinkFollowsBothSides) {
  auto d1 = std::make_unique<TDANFSeFalso>();
  TDANFSeFalso d2;
  comp.SetDANFSE(d1.get());
  EXPECT_EQ(d1->RAVeZAZa(), &comp);
  comp.SetDANFSE(&d2);
  EXPECT_EQ(d1->RAVeZAZa(), nullptr);
  EXPECT_EQ(d2.RAVeZAZa(), &comp);
  TRAZeROVaZ outro;
  outro.SetDANFSE(&d2);  // a report serves one component
  EXPECT_EQ(comp.DANFSE(), nullptr);
  EXPECT_EQ(d2.RAVeZAZa(), &outro);
  comp.SetDANFSE(d1.get());
  d1.reset();  // a freed report leaves no link behind
  EXPECT_EQ(comp.DANFSE(), nullptr);
}

TEST_F(TRAZeROVaZTeste, CancelarTakesTheNumberFromTheKey) {
  comp.Configuracoes().Geral().ConsultaAposCancelar = true;
  falso->ConfigGeral().ConsultaPorFaixa = true;
  TInfCancelamento c;
  // The pieces are 7, 14, 9 and 10 characters long, so the number starts at offset 21 and runs for
  // nine digits, giving "123456789". NumeroNFSe is left empty, which is what makes the component
  // look into the key.
  c.ChaveNFSe = "4106902" + std::string("11222333000181") + "123456789" + "0000000000";
  // CR LF together, a lone CR and a lone LF each turn into a single ";". Accents are dropped, but
  // the double blank stays.
  c.MotCancelamento = "Erro\r\nna  emissão\rdo valor\nfinal";
  c.NumeroLote = "8";
  std::string numeroNoCancelamento;
  falso->Roteiro["CancelaNFSe"] = [&] {
    // Copied while the service runs, which proves the number was filled in before the cancellation
    // was sent and not only for the query after it.
    numeroNoCancelamento = comp.WebService().CancelaNFSe.InfCancelamento.NumeroNFSe;
    EXPECT_EQ(comp.WebService().CancelaNFSe.InfCancelamento.MotCancelamento,
              "Erro;na  emissao;do valor;final");
  };
  falso->Roteiro["ConsultaNFSe"] = [&] {
    const TInfConsultaNFSe& i = comp.WebService().ConsultaNFSe.InfConsultaNFSe;
    // Because the provider supports ranges, the query after the cancellation is a range whose two
    // ends are the same number.
    EXPECT_EQ(i.tpConsulta, TtpConsulta::tcPorFaixa);
    EXPECT_EQ(i.NumeroIniNFSe, "123456789");
    EXPECT_EQ(i.NumeroFinNFSe, "123456789");
    EXPECT_EQ(i.NumeroLote, "8");
    EXPECT_EQ(i.Pagina, 1);
  };
  comp.CancelarNFSe(c);
  EXPECT_EQ(numeroNoCancelamento, "123456789");
  EXPECT_EQ(falso->Chamadas, (std::vector<std::string>{"CancelaNFSe", "ConsultaNFSe"}));
}

// Blanks, tabs, line breaks and characters outside ASCII are removed from the message, so "<a>ç
// b\t\n</a>" and "<a>b</a>" hash alike. The access key isn't filtered: its "ç" is hashed, as the
// one Windows-1252 byte E7.
TEST_F(TRAZeROVaZTeste, GerarIntegridadeIsTheSha512OfTheVisibleText) {
  comp.Configuracoes().Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  comp.Configuracoes().Geral().Emitente.WSChaveAcesso = "CHAVE-ç";
  // Python's hashlib of "<a>b</a>CHAVE-\xe7" (Windows-1252).
  const std::string esperado =
      "5af60f29c334d70aaeb0525abffa4e735085a589bec4bb1ad920b24f7e83b69a157b8aed7bd41859997af449df1"
      "51009a3cd573ff6c8d25c315b89c6d3467f9e";
  EXPECT_EQ(comp.GerarIntegridade("<a>ç b\t\n</a>"), esperado);
  EXPECT_EQ(comp.GerarIntegridade("<a>b</a>"), esperado);
}

// The RPS number and series serve as identifier until the note has a number of its own, then
// Numero and SeriePrestacao take over: "123A" becomes "9S". NomeLongoNFSe switches to the long
// form, with year and month as "2403", the CNPJ reduced to its digits and the number padded with
// zeros to 15 places. A null note raises an exception.
TEST_F(TRAZeROVaZTeste, NumIDOfANote) {
  TNFSe n;
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "A";
  EXPECT_EQ(comp.GetNumID(&n), "123A");
  n.Numero = "9";
  n.SeriePrestacao = "S";
  EXPECT_EQ(comp.GetNumID(&n), "9S");
  comp.Configuracoes().Arquivos().NomeLongoNFSe = true;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.DataEmissao = TDateTime::EncodeDate(2024, 3, 5);
  EXPECT_EQ(comp.GetNumID(&n),
            std::string("35") + "2403" + "11222333000181" + "56" + "000000000000009");
  try {
    comp.GetNumID(nullptr);
    FAIL();
  } catch (const ERAVeZAZaException& e) {
    EXPECT_STREQ(e.what(), "Não foi informado o objeto TNFSe para gerar a chave!");
  }
}

// The same service objects are reused from call to call, so each request must also reset the
// fields it doesn't use. After the query by key, the one by NSU 42 has to leave ChaveNFSe empty.
TEST_F(TRAZeROVaZTeste, RequestsReachTheirReplies) {
  comp.ConsultarDFe("CHAVE");
  EXPECT_EQ(comp.WebService().ConsultarDFe.NSU, -1);
  EXPECT_EQ(comp.WebService().ConsultarDFe.ChaveNFSe, "CHAVE");
  comp.ConsultarDFe(42);
  EXPECT_EQ(comp.WebService().ConsultarDFe.NSU, 42);
  EXPECT_EQ(comp.WebService().ConsultarDFe.ChaveNFSe, "");

  // A sequence of 0 is raised to 1 when an event type is given. Without a type it stays 0, as the
  // next call shows.
  comp.ConsultarEvento("K", TtpEvento::teCancelamento, 0);
  EXPECT_EQ(comp.WebService().ConsultarEvento.nSeqEvento, 1);
  comp.ConsultarEvento("K");
  EXPECT_EQ(comp.WebService().ConsultarEvento.tpEvento, TtpEvento::teNenhum);
  EXPECT_EQ(comp.WebService().ConsultarEvento.nSeqEvento, 0);

  comp.ConsultarNFSePorFaixa("15", "20", 2);
  // Being a reference into the service, i also shows what ObterDANFSE writes further down.
  const TInfConsultaNFSe& i = comp.WebService().ConsultaNFSe.InfConsultaNFSe;
  EXPECT_EQ(i.tpConsulta, TtpConsulta::tcPorFaixa);
  EXPECT_EQ(i.NumeroIniNFSe + "-" + i.NumeroFinNFSe, "15-20");
  EXPECT_EQ(i.Pagina, 2);

  comp.ObterDANFSE("CH");
  EXPECT_EQ(i.tpRetorno, TtpRetorno::trPDF);
  EXPECT_EQ(i.NumeroIniNFSe, "CH");

  TInfEvento e;
  e.pedRegEvento.tpEvento = TtpEvento::teRejeicaoTomador;
  // The reason of an event gets the same clean-up as that of a cancellation: accents dropped, CR
  // LF turned into ";".
  e.pedRegEvento.xMotivo = "Não\r\nconforme";
  comp.EnviarEvento(e);
  EXPECT_EQ(comp.WebService().EnviarEvento.InfEvento.pedRegEvento.tpEvento,
            TtpEvento::teRejeicaoTomador);
  EXPECT_EQ(comp.WebService().EnviarEvento.InfEvento.pedRegEvento.xMotivo, "Nao;conforme");
}

// The checks run in the order number, cancellation code, RPS. The third case passes valid
// arguments and fails only because the list of notes is still empty. Each refusal is logged
// exactly once, prefixed with "ERRO: ", before the exception reaches the caller.
TEST_F(TRAZeROVaZTeste, SubstituirChecksItsArguments) {
  std::vector<std::string> log;
  comp.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  const std::pair<std::vector<std::string>, std::string> casos[] = {
      {{"", "1"}, "Numero da NFS-e não informada"},
      {{"5", ""}, "Código de Cancelamento não informado"},
      {{"5", "1"}, "Nenhum RPS adicionado ao Lote"},
  };
  for (const auto& [args, msg] : casos) {
    SCOPED_TRACE(msg);
    log.clear();
    try {
      comp.SubstituirNFSe(args[0], "", args[1]);
      ADD_FAILURE() << "accepted";
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(e.what(), msg);
    }
    EXPECT_EQ(log, std::vector<std::string>{"ERRO: " + msg});
  }
  // A single note satisfies the last check, and the same call now reaches the provider.
  comp.NotasFiscais().New();
  comp.SubstituirNFSe("5", "A", "1", "mot", "9");
  EXPECT_EQ(comp.WebService().SubstituiNFSe.InfCancelamento.NumeroNFSe, "5");
  EXPECT_EQ(falso->Chamadas.back(), "SubstituiNFSe");
}

// The component starts idle, so setting idle again reports nothing, and the repeated
// stNFSeConsulta is reported once. Three calls give one notification.
TEST_F(TRAZeROVaZTeste, StatusChangesOnlyOnRealChanges) {
  comp.SetStatus(TStatusRAVeZAZa::stNFSeIdle);
  comp.SetStatus(TStatusRAVeZAZa::stNFSeConsulta);
  comp.SetStatus(TStatusRAVeZAZa::stNFSeConsulta);
  EXPECT_EQ(status, std::vector<TStatusRAVeZAZa>{TStatusRAVeZAZa::stNFSeConsulta});
}

// Placeholders without a value are replaced by nothing, as %xMunicipio% is here. An empty number
// falls back to that of the note in the list, "88".
TEST_F(TRAZeROVaZTeste, LinkNFSeUsesTheProviderTemplate) {
  falso->ConfigWebServices().Homologacao.LinkURL = "https://h/%NumeroNFSe%/%Cnpj%/%xMunicipio%";
  comp.Configuracoes().Geral().Emitente.CNPJ = "111";
  EXPECT_EQ(comp.LinkNFSe("77", "CV"), "https://h/77/111/");
  comp.NotasFiscais().New().NFSe().Numero = "88";
  EXPECT_EQ(comp.LinkNFSe("", "CV"), "https://h/88/111/");
}

}  // namespace

namespace {

// The forms Python's encoders give the secret (testdata/formas_segredo.py).
std::vector<std::string> FormasDoSegredo(const std::string& usuario, const std::string& segredo) {
  std::string saida =
      teste::SaidaDoComando("python3 testdata/formas_segredo.py " + CodificarBase64(usuario) + " " +
                            CodificarBase64(segredo));
  std::vector<std::string> formas;
  for (const std::string& l : DividirLinhas(saida)) formas.push_back(DecodificarBase64(l));
  return formas;
}

TEST(TRAZeROVaZCopias, EverySecretIsMaskedInEveryForm) {
  // Every character an encoder treats apart: XML's five, JSON's quote and slash, a blank for the
  // URL, a letter outside ASCII for Windows-1252 and \u escapes.
  const std::string segredo = "s3n&h<a>\"'/ ção";
  const std::string usuario = "usuario";
  struct Caso {
    const char* nome;
    std::function<void(TRAZeROVaZ&)> configurar;
  } casos[] = {
      {"password", [&](TRAZeROVaZ& c) { c.Configuracoes().Geral().Emitente.WSSenha = segredo; }},
      {"secret phrase",
       [&](TRAZeROVaZ& c) { c.Configuracoes().Geral().Emitente.WSFraseSecr = segredo; }},
      {"access key",
       [&](TRAZeROVaZ& c) { c.Configuracoes().Geral().Emitente.WSChaveAcesso = segredo; }},
      {"authorisation key",
       [&](TRAZeROVaZ& c) { c.Configuracoes().Geral().Emitente.WSChaveAutoriz = segredo; }},
      {"authorisation with its scheme",
       [&](TRAZeROVaZ& c) {
         // The configured value is the whole header text, yet the secret after the scheme must be
         // masked on its own as well.
         c.Configuracoes().Geral().Emitente.WSChaveAutoriz = "Bearer " + segredo;
       }},
      {"certificate password",
       [&](TRAZeROVaZ& c) { c.Configuracoes().Certificados().SetSenha(segredo); }},
      {"token of the token service",
       [&](TRAZeROVaZ& c) { c.WebService().GerarToken.Token = segredo; }},
      {"token of the event service",
       [&](TRAZeROVaZ& c) { c.WebService().EnviarEvento.Token = segredo; }},
      {"identifier of an open session", [&](TRAZeROVaZ& c) { c.SegredoSessao = segredo; }},
  };
  const std::vector<std::string> formas = FormasDoSegredo(usuario, segredo);
  // If the script failed and printed nothing, the loops below would compare two empty batches and
  // pass; this bound stops that.
  ASSERT_GE(formas.size(), 28u);
  std::string texto = "<Lote>";
  // The brackets set each form apart as a value of its own, which is the condition for masking the
  // short ones too.
  for (const std::string& f : formas) texto += "[" + f + "]";
  texto += "</Lote>";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh component for each case means that only the one secret set by configurar can account
    // for the masking.
    TRAZeROVaZ comp;
    // The user isn't masked itself, but it takes part in forms that join it with the secret, such
    // as the Base64 of "usuario:1234" in the next test.
    comp.Configuracoes().Geral().Emitente.WSUser = usuario;
    c.configurar(comp);
    const std::string mascarado = comp.MascararSegredos(texto);
    std::string esperado = "<Lote>";
    for (size_t i = 0; i < formas.size(); ++i) esperado += "[********]";
    EXPECT_EQ(mascarado, esperado + "</Lote>");
  }
  // Nothing configured: nothing changes; the user is not a secret.
  TRAZeROVaZ comp;
  comp.Configuracoes().Geral().Emitente.WSUser = usuario;
  EXPECT_EQ(comp.MascararSegredos(texto + usuario), texto + usuario);
}

// A secret is masked where it stands as a value of its own, in any of its forms; one of 6
// characters or more also as a word of a longer text; never inside another word or number. The
// digits of the document around it stay.
TEST(TRAZeROVaZCopias, ASecretIsMaskedWhereItStandsNotInsideOtherText) {
  const std::string m = TRAZeROVaZ::kMascaraSegredo;
  struct Caso {
    const char* nome;
    std::string senha, texto, esperado;
  } casos[] = {
      {"element", "1234", "<IM>12345</IM><Senha>1234</Senha><Valor>1234.00</Valor>",
       "<IM>12345</IM><Senha>" + m + "</Senha><Valor>1234.00</Valor>"},
      {"element with blanks", "1234", "<Senha>\n  1234\n</Senha>",
       "<Senha>\n  " + m + "\n</Senha>"},
      {"attribute", "12", "<a n=\"12\" cnpj=\"11222333000181\" d='12'/>",
       "<a n=\"" + m + "\" cnpj=\"11222333000181\" d='" + m + "'/>"},
      {"JSON member", "a", "{\"senha\":\"a\",\"nome\":\"a b\",\"x\":\"banana\"}",
       "{\"senha\":\"" + m + "\",\"nome\":\"a b\",\"x\":\"banana\"}"},
      {"escaped message inside an envelope", "1234",
       "<xml>&lt;Senha&gt;1234&lt;/Senha&gt;&lt;Rps&gt;12345&lt;/Rps&gt;</xml>",
       "<xml>&lt;Senha&gt;" + m + "&lt;/Senha&gt;&lt;Rps&gt;12345&lt;/Rps&gt;</xml>"},
      {"header with its scheme", "1234",
       "Authorization: Basic " + CodificarBase64("usuario:1234") + "\r\nX-Num: 12345\r\n",
       "Authorization: Basic " + m + "\r\nX-Num: 12345\r\n"},
      {"form field", "1234", "cnpj=11222333000181&senha=1234&im=12345",
       "cnpj=11222333000181&senha=" + m + "&im=12345"},
      {"digest as a value", "1234", "<hash>81dc9bdb52d04dc20036dbd8313ed055</hash>",
       "<hash>" + m + "</hash>"},
      {"short: not a word of a text", "1234", "<Msg>Senha 1234 recusada para 12345</Msg>",
       "<Msg>Senha 1234 recusada para 12345</Msg>"},
      {"long: a word of a text", "S3nh@-9", "<Msg>Senha S3nh@-9 recusada</Msg>",
       "<Msg>Senha " + m + " recusada</Msg>"},
      {"long: never inside another word or number", "123456",
       "<Fone>11123456789</Fone><Cod>123456</Cod><Msg>x123456y</Msg>",
       "<Fone>11123456789</Fone><Cod>" + m + "</Cod><Msg>x123456y</Msg>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRAZeROVaZ comp;
    comp.Configuracoes().Geral().Emitente.WSUser = "usuario";
    comp.Configuracoes().Certificados().SetSenha(c.senha);
    EXPECT_EQ(comp.MascararSegredos(c.texto), c.esperado);
  }
}

// What a note keeps of its RPS: the elements and attributes that hold a secret are gone, the
// rest is as written; without a secret, the very text (a signature stays valid).
TEST(TRAZeROVaZCopias, TheKeptRpsLeavesOutTheSecretsElements) {
  TRAZeROVaZ comp;
  comp.Configuracoes().Geral().Emitente.WSSenha = "1234";
  comp.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave-de-acesso-1";
  const std::string rps =
      "<Rps xmlns=\"urn:x\" Id=\"r1234\"><Numero>1234</Numero><Senha>1234</Senha>"
      "<Im>12345</Im><Cab senha=\"1234\" v=\"2\"/><Obs>use chave-de-acesso-1 hoje</Obs>"
      "<Signature><DigestValue>ab1234==</DigestValue></Signature></Rps>";
  EXPECT_EQ(comp.SemSegredos(rps),
            "<Rps xmlns=\"urn:x\" Id=\"r1234\"><Im>12345</Im><Cab v=\"2\"/>"
            "<Signature><DigestValue>ab1234==</DigestValue></Signature></Rps>");
  const std::string limpo = "<Rps><Numero>12345</Numero><Valor>1234.50</Valor></Rps>";
  EXPECT_EQ(comp.SemSegredos(limpo), limpo);
}

// The starts of the secrets' forms are found in one pass over the text; seeking each form on
// its own is the referee, over random texts of few characters (bytes outside ASCII among them),
// where forms meet, overlap, nest and repeat, of one length or of many.
TEST(TRAZeROVaZCopias, TheOnePassSearchFindsEveryStartOfEveryForm) {
  // The fixed seed repeats the same 500 cases in every run, so a failure can be reproduced.
  std::mt19937 g(122);
  // The last two bytes are the halves of a UTF-8 "ç". They are drawn one by one, so broken
  // sequences occur as well.
  const std::string letras = "ab1\"<>=\xc3\xa7";
  auto aleatorio = [&](size_t n) {
    std::string s;
    for (size_t k = 0; k < n; ++k) s += letras[g() % letras.size()];
    return s;
  };
  for (int caso = 0; caso < 500; ++caso) {
    const std::string texto = aleatorio(g() % 90);
    std::vector<nfse_segredos::TForma> formas;
    const size_t n = 1 + g() % 6;
    for (size_t k = 0; k < n; ++k) {
      // short forms, and longer ones taken from the text (the pass steps by the shortest)
      const size_t tamanho = caso % 2 == 0 ? g() % 5 : 2 + g() % 12;
      if (caso % 2 == 1 && g() % 2 == 0 && texto.size() >= tamanho)
        formas.push_back({texto.substr(g() % (texto.size() - tamanho + 1), tamanho), false});
      else
        formas.push_back({aleatorio(tamanho), false});
    }
    const nfse_segredos::TProcura procura(formas);
    // Empty and repeated forms must survive construction, since results refer to forms by their
    // index.
    ASSERT_EQ(procura.Formas().size(), n);
    std::vector<std::pair<size_t, size_t>> esperado;
    for (size_t k = 0; k < n; ++k) {
      const std::string& f = procura.Formas()[k].Texto;
      // The search reorders its forms from longest to shortest, so the expected pairs are built
      // from its own list and not from formas.
      if (k > 0) ASSERT_GE(procura.Formas()[k - 1].Texto.size(), f.size());
      // An empty form must give no starts, although find would match it at each position. Resuming
      // at p + 1 keeps overlapping hits: "aa" in "aaa" starts at 0 and at 1.
      for (size_t p = f.empty() ? std::string::npos : texto.find(f); p != std::string::npos;
           p = texto.find(f, p + 1))
        esperado.emplace_back(k, p);
    }
    // The order counts too: pairs come sorted by form index, then by position.
    EXPECT_EQ(procura.Inicios(texto), esperado) << "texto " << texto;
  }
}

// The format decides what happens to the content. By default a copy is masked and gets an XML
// declaration; fcTexto masks and writes Windows-1252, so "ç" becomes the byte E7; fcBinario writes
// the bytes unchanged. An empty folder argument means the configured save path.
TEST(TRAZeROVaZCopias, CopiesAreMaskedAndNamedInsideTheirFolder) {
  teste::TPastaTemporaria pasta;
  TRAZeROVaZ comp;
  comp.Configuracoes().Arquivos().SetPathSalvar(pasta.Texto());
  comp.Configuracoes().Geral().Emitente.WSSenha = "segredo-1";
  // This folder doesn't exist yet, so GravarCopia has to create it.
  const std::string sub = pasta.Texto() + "sub";
  EXPECT_TRUE(comp.GravarCopia(sub, "1-env-lot.xml", "<Senha>segredo-1</Senha>"));
  EXPECT_EQ(teste_rede::LerArquivo(sub + "/1-env-lot.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Senha>********</Senha>");
  EXPECT_TRUE(comp.GravarCopia("", "1.json", "{\"senha\":\"segredo-1\",\"x\":\"ç\"}",
                               TFormatoCopia::fcTexto));
  EXPECT_EQ(teste_rede::LerArquivo(pasta.Texto() + "1.json"),
            "{\"senha\":\"********\",\"x\":\"\xE7\"}");
  // A PDF refers to its parts by byte offset, so replacing text inside it could damage the file.
  EXPECT_TRUE(comp.GravarCopia("", "1.pdf", "%PDF segredo-1", TFormatoCopia::fcBinario));
  EXPECT_EQ(teste_rede::LerArquivo(pasta.Texto() + "1.pdf"), "%PDF segredo-1");
  // A name must be a plain file name with something before its extension. A parent step, an
  // absolute path, a subfolder, a bare extension and an empty name all raise an exception instead
  // of returning false.
  for (const char* nome : {"../fora.xml", "/fora.xml", "a/b.xml", ".xml", ""}) {
    SCOPED_TRACE(nome);
    EXPECT_THROW(comp.GravarCopia("", nome, "<a/>"), ENomeArquivoInvalido);
  }
  // Confirms that the refusal came before anything was written outside the folder.
  EXPECT_FALSE(std::filesystem::exists(pasta.Pasta().parent_path() / "fora.xml"));
  EXPECT_FALSE(std::filesystem::exists("/fora.xml"));
}

}  // namespace
