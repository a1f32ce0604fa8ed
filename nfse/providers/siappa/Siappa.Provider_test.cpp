/*
 * Runs the Siappa provider through whole operations against a loopback SOAP service or injected
 * replies, and checks its writer and reader on XML alone. Tests on TSiappaTeste call
 * PrepararSiappa first, queue a reply, start an operation through comp, and then look at the
 * service response, the note list and the recorded requests. NotaSiappa, Consultar and Cancelar
 * supply a complete valid input for emission, query and cancellation, so a test changes only what
 * it examines. Tests on TSiappaEscrita write a note and compare single elements, or read XML back
 * into a note and compare fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "nfse/providers/siappa/Siappa.Provider.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

// The root comes from a macro set by the build, so the test data does not depend on the working
// directory. The folder constants end in a slash because file names are appended directly, and
// each is built from one defined above it, so their order must stay.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/siappa/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

// Both Preparar and SetProvedor take their values from here, which keeps the configuration and the
// provider in use on the same provider and version.
const TAlvo kSiappa{TnfseProvedor::proSiappa, TVersaoNFSe::ve100, "Siappa", "Siappa", 3524006};

// Holds "&", "<" and ">" on purpose: written into XML without escaping, it would break the request
// or fail the search for its escaped form.
const char* const kSenha = "S3nh@&<1>";
const char* const kToken = "TOKEN-9f8e";

// A reply: the response element of the operation holding AConteudo.
std::string Retorno(const std::string& AOperacao, const std::string& AConteudo) {
  // AOperacao comes without its suffix: "ws_gera_token" gives the element
  // "ws_gera_token.ExecuteResponse". AConteudo is inserted as it is, so callers must pass text
  // that is already escaped; an empty one makes a reply without records.
  return teste_proprio::Envelope("<" + AOperacao + ".ExecuteResponse xmlns=\"issqnwebev3v2\">" +
                                 AConteudo + "</" + AOperacao + ".ExecuteResponse>");
}

// Fixture for the tests that run operations; comp and the loopback service come from the base
// class, and the helpers below only fill inputs and start calls.
class TSiappaTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // The base set-up goes first, then the provider is registered so that SetProvedor can find it.
  // Registration is repeated for each test, so it has to tolerate several calls in one process.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorSiappa();
  }
  // Every operation needs the three issuer credentials set here; tests that want a refusal clear
  // them afterwards. Homologation is the default, and production must be asked for.
  void PrepararSiappa(TpcnTipoAmbiente AAmbiente = TpcnTipoAmbiente::taHomologacao) {
    Preparar(kSiappa);
    comp.Configuracoes().WebServices().SetAmbiente(AAmbiente);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = "77";
    e.WSSenha = kSenha;
    e.WSChaveAutoriz = kToken;
    comp.SetProvedor(kSiappa.Provedor, kSiappa.Versao);
    // Must come after SetProvedor, because the flag is set on the provider object that comp holds
    // from that call on.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  // Leaves exactly one note in the list, which the tests rely on when they expect a count of 1 and
  // read index 0. The particular values are assigned after PreencherNota, so that the general
  // filling cannot replace them.
  void NotaSiappa() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().Servico.ItemListaServico = "0105";
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  }
  // Maps a short name to a stored reply: "enviar" loads "Siappa-enviar" from the reply folder.
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "Siappa-" + ANome));
  }
  // Starts from a fresh TInfConsultaNFSe so that no field of an earlier query remains. The note
  // list is left alone: a caller that needs it empty clears it first, and one test depends on a
  // note surviving a second query.
  void Consultar() {
    comp.WebService().ConsultaNFSe.Clear();
    TInfConsultaNFSe& c = comp.WebService().ConsultaNFSe.InfConsultaNFSe;
    c = TInfConsultaNFSe();
    c.tpConsulta = TtpConsulta::tcPorNumero;
    c.NumeroIniNFSe = "123";
    c.DataInicial = TDateTime::EncodeDate(2026, 12, 2);
    c.CodServ = "0105";
    c.CodVerificacao = "CV123";
    comp.ConsultarNFSe();
  }
  void Cancelar() {
    TInfCancelamento c;
    c.NumeroNFSe = "123";
    c.DataEmissaoNFSe = TDateTime::EncodeDate(2026, 12, 2);
    c.CodServ = "0105";
    c.CodVerificacao = "CV123";
    c.MotCancelamento = "Erro";
    // Keeps the cancellation a single request; the tests prepare a reply for the cancel operation
    // only.
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    comp.CancelarNFSe(c);
  }
};

// The four requests: golden, the records inside their operation elements as they are, the login
// in each, the token only where it belongs, "T" in homologation.
TEST_F(TSiappaTeste, TheFourRequestsAreGolden) {
  PrepararSiappa();
  TWebServices& w = comp.WebService();
  // Nome selects the golden file and labels failures, Operacao is the full element name including
  // ".Execute", and Resposta names the stored reply. Rodar performs the call and hands back the
  // response object that comp owns.
  struct TCasoPedido {
    std::string Nome, Operacao, Resposta;
    std::function<const TNFSeWebserviceResponse&()> Rodar;
  };
  // The lambdas spell out a reference as return type. A deduced type would be a copy, and the
  // std::function would then return a reference to a temporary that is already gone.
  const std::vector<TCasoPedido> casos = {
      {"sincrono", "ws_gera_nfse_token.Execute", "enviar",
       [&]() -> const TNFSeWebserviceResponse& {
         NotaSiappa();
         comp.Emitir("1", TmodoEnvio::meAutomatico, false);
         return w.Emite;
       }},
      {"nfse", "ws_consulta_nfse_token.Execute", "nfse",
       [&]() -> const TNFSeWebserviceResponse& {
         // Removes the note left by the emission case, so that the query begins with an empty
         // list.
         comp.NotasFiscais().Clear();
         Consultar();
         return w.ConsultaNFSe;
       }},
      {"cancelar", "ws_cancela_nfse_token.Execute", "cancelar",
       [&]() -> const TNFSeWebserviceResponse& {
         Cancelar();
         return w.CancelaNFSe;
       }},
      {"token", "ws_gera_token.Execute", "token",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.GerarToken();
         return w.GerarToken;
       }},
  };
  for (const TCasoPedido& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder(c.Operacao, {R(c.Resposta)});
    const TNFSeWebserviceResponse& r = c.Rodar();
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto q = Servidor().Requisicoes(c.Operacao);
    // An ASSERT, not an EXPECT, since q[0] is read next and an empty list has no such element.
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + "Siappa-" + c.Nome + ".txt");
    EXPECT_EQ(teste_provedor::Acao(q[0]), "");
    const std::string corpo = q[0].Corpo;
    // The namespace has to stand on the operation element itself, as in "<ws_gera_token.Execute
    // xmlns="issqnwebev3v2">"; finding the name alone would not prove that.
    EXPECT_NE(corpo.find(std::string("<") + c.Operacao + " xmlns=\"issqnwebev3v2\">"),
              std::string::npos)
        << corpo;
    // The body is XML, so the password is looked for in its escaped form; the raw text would not
    // be found in a correct request.
    EXPECT_EQ(corpo.find(EscaparXml(kSenha)) != std::string::npos, true);
    // Comparing two booleans tests both directions: the token must be present in three requests
    // and absent from the one that asks for a new token.
    EXPECT_EQ(corpo.find(kToken) != std::string::npos, c.Nome != "token");
  }
  // These checks run after the whole loop, so they also show that a later operation leaves the
  // responses of the earlier ones intact.
  EXPECT_EQ(w.Emite.NumeroNota, "123");
  EXPECT_EQ(w.Emite.Link, "https://siappa.exemplo/nfse?n=123&c=1");
  EXPECT_EQ(w.GerarToken.Token, "TK-123");
  EXPECT_EQ(w.GerarToken.DataExpiracao.IsoDateTime(), "2026-12-02T18:30:00");
  // the provider keeps no token of its own: the next request takes the issuer's
  EXPECT_EQ(comp.Configuracoes().Geral().Emitente.WSChaveAutoriz, kToken);
  // The reply is expected to give the day of the run, not the 2 December 2026 that Cancelar passes
  // as the issue date of the note.
  EXPECT_EQ(w.CancelaNFSe.RetCancelamento.DataHora, TDateTime::Today());
  EXPECT_EQ(w.ConsultaNFSe.Link, "https://siappa.exemplo/nfse?n=123&c=1");
}

// The emission: "D" in production on the same URL; the note issued goes into the RPS sent
// and is saved; neither the stored RPS nor the saved copies hold the password or the token.
TEST_F(TSiappaTeste, ProductionSendsDAndNoCopyKeepsTheSecrets) {
  PrepararSiappa(TpcnTipoAmbiente::taProducao);
  // Both kinds of saving are switched on, since the scan further down needs files to look through.
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  Servidor().Responder("ws_gera_nfse_token.Execute", {R("enviar")});
  NotaSiappa();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  const auto q = Servidor().Requisicoes("ws_gera_nfse_token.Execute");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "ws_001_in_opcao_execucao"), "D");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNotaFiscal& n = comp.NotasFiscais()[0];
  // NotaSiappa gave the RPS the number 45, so 123 and CV123 can only come from the reply. The
  // taker's name shows that data already in the note survives the merge.
  EXPECT_EQ(n.NFSe().Numero, "123");
  EXPECT_EQ(n.NFSe().CodigoVerificacao, "CV123");
  EXPECT_EQ(n.NFSe().Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  EXPECT_EQ(n.XmlRps().find(kToken), std::string::npos) << n.XmlRps();
  // Only the start of the password is searched. It ends before the "&", so it matches a raw copy
  // as well as an escaped one.
  EXPECT_EQ(n.XmlRps().find("S3nh@"), std::string::npos) << n.XmlRps();
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);
  int copias = 0;
  // Walks subfolders too, so a copy is checked wherever below the folder it was saved.
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    ++copias;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    EXPECT_EQ(t.find(kToken), std::string::npos) << e.path();
    EXPECT_EQ(t.find("S3nh@"), std::string::npos) << e.path();
  }
  // Without this lower bound the loop above would pass on an empty folder, having compared
  // nothing.
  EXPECT_GE(copias, 3);
}

// Missing inputs: the first failed check only, nothing sent.
TEST_F(TSiappaTeste, MissingInputsSendNothing) {
  PrepararSiappa();
  // Clears what was recorded before, so that the last line of the test sees only requests caused
  // here.
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  TInfConsultaNFSe& c = w.ConsultaNFSe.InfConsultaNFSe;
  // Builds a valid query, lets AMudar spoil it, runs it and returns the error codes, each followed
  // by a space. Comparing the whole text, such as "X115 ", catches an extra error as well as a
  // missing one.
  auto consultar = [&](const std::function<void(TInfConsultaNFSe&)>& AMudar) {
    w.ConsultaNFSe.Clear();
    c = TInfConsultaNFSe();
    c.tpConsulta = TtpConsulta::tcPorNumero;
    c.NumeroIniNFSe = "123";
    c.DataInicial = TDateTime::EncodeDate(2026, 12, 2);
    c.CodServ = "0105";
    c.CodVerificacao = "CV";
    AMudar(c);
    comp.ConsultarNFSe();
    std::string r;
    for (const auto& e : w.ConsultaNFSe.Erros) r += e.Codigo + " ";
    return r;
  };
  EXPECT_EQ(consultar([](TInfConsultaNFSe& x) { x.DataInicial = TDateTime(); }), "X115 ");
  // Two inputs are missing but only X108 is expected: the number is checked before the service
  // code, and checking stops at the first failure.
  EXPECT_EQ(consultar([](TInfConsultaNFSe& x) {
              x.NumeroIniNFSe.clear();
              x.CodServ.clear();
            }),
            "X108 ");
  EXPECT_EQ(consultar([](TInfConsultaNFSe& x) { x.CodServ.clear(); }), "X123 ");
  EXPECT_EQ(consultar([](TInfConsultaNFSe& x) { x.CodVerificacao.clear(); }), "X117 ");
  // The query is otherwise complete here, so X120 can only be due to the empty password.
  comp.Configuracoes().Geral().Emitente.WSSenha.clear();
  EXPECT_EQ(consultar([](TInfConsultaNFSe&) {}), "X120 ");
  comp.GerarToken();
  ASSERT_EQ(w.GerarToken.Erros.Count(), 1);
  EXPECT_EQ(w.GerarToken.Erros[0].Codigo, "X120");
  // User and password are now both empty; getting X119 instead of X120 shows that the user is
  // checked first.
  comp.Configuracoes().Geral().Emitente.WSUser.clear();
  comp.GerarToken();
  ASSERT_EQ(w.GerarToken.Erros.Count(), 1);
  EXPECT_EQ(w.GerarToken.Erros[0].Codigo, "X119");
  // without the credentials, the cancellation is refused before its own checks
  TInfCancelamento semData;
  semData.NumeroNFSe = "1";
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  comp.CancelarNFSe(semData);
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X119");
  // With the credentials back, the same incomplete cancellation gets as far as its own checks and
  // fails there with X122.
  comp.Configuracoes().Geral().Emitente.WSUser = "77";
  comp.Configuracoes().Geral().Emitente.WSSenha = kSenha;
  semData = TInfCancelamento();
  semData.NumeroNFSe = "1";
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  comp.CancelarNFSe(semData);
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X122");
  // Any recorded request becomes a failure that names its service; the test passes only if the
  // list is empty.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

// The replies: a record with status "N" is an error; a record whose status is no success is
// neither a note nor a success, whatever the other records say.
TEST_F(TSiappaTeste, TheRepliesAreJudgedByStatus) {
  PrepararSiappa();
  const auto emissao = [](const std::string& c) { return Retorno("ws_gera_nfse_token", c); };
  // Every record carries code 7 and a message, even with status "S". The "issued" case thus also
  // proves that a code by itself is no error; the status decides. The message is escaped here and
  // expected back as "Texto & mais".
  const auto registro = [](const char* status, const char* extra) {
    return std::string("<Sdt_ws_001_out_gera_nfse_token><ws_001_out_status_retorno>") + status +
           "</ws_001_out_status_retorno><ws_001_out_codigo_retorno>7</ws_001_out_codigo_retorno>"
           "<ws_001_out_msg_retorno>Texto &amp; mais</ws_001_out_msg_retorno>" +
           extra + "</Sdt_ws_001_out_gera_nfse_token>";
  };
  const char* numero = "<ws_001_out_nfse_numero>9</ws_001_out_nfse_numero>";
  // The list is assigned anew before each of the three operations, so cases of one never run
  // against another.
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"issued", emissao(registro("S", numero)), true, {}, {}});
  casos.push_back({"refused", emissao(registro("N", "")), false, {"7"}, {"Texto & mais"}});
  casos.push_back({"no status: an error", emissao(registro("", "")), false, {"7"}, {}});
  // The first record has a note number and status "S", yet the second one is refused, so the whole
  // response must fail with code 7.
  casos.push_back({"issued and a refused record",
                   emissao(registro("S", numero) + registro("N", "")),
                   false,
                   {"7"},
                   {}});
  casos.push_back({"no record", emissao(""), false, {"X201"}, {}});
  // The note is rebuilt for each case; otherwise a note accepted in one case would be sent again,
  // already numbered, in the next.
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    NotaSiappa();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });

  const auto token = [](const std::string& c) { return Retorno("ws_gera_token", c); };
  casos = teste_proprio::ComunsDaMoldura();
  // The token reply is judged by the token and not by a status: T1 alone is a success, whereas the
  // next case has no token and its code 3 becomes the error.
  casos.push_back(
      {"a token, no status", token("<Ws_000_out_token>T1</Ws_000_out_token>"), true, {}, {}});
  casos.push_back({"neither token nor status",
                   token("<Ws_000_out_codigo_retorno>3</Ws_000_out_codigo_retorno>"
                         "<Ws_000_out_msg_retorno>Senha inválida</Ws_000_out_msg_retorno>"),
                   false,
                   {"3"},
                   {"Senha inválida"}});
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    comp.GerarToken();
    return comp.WebService().GerarToken;
  });

  // Code 5 is present for both statuses, so the accepted case must ignore it and the refused case
  // must report it.
  const auto cancela = [](const char* status) {
    return Retorno("ws_cancela_nfse_token",
                   std::string("<Sdt_ws_002_out_canc_nfse_token><ws_002_out_status_retorno>") +
                       status +
                       "</ws_002_out_status_retorno><ws_002_out_codigo_retorno>5"
                       "</ws_002_out_codigo_retorno></Sdt_ws_002_out_canc_nfse_token>");
  };
  casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"cancelled", cancela("S"), true, {}, {}});
  casos.push_back({"refused", cancela("N"), false, {"5"}, {}});
  casos.push_back({"no record", Retorno("ws_cancela_nfse_token", ""), false, {"X201"}, {}});
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    Cancelar();
    return comp.WebService().CancelaNFSe;
  });
}

// The note query loads only the records that are a success, and marks a cancelled test note.
TEST_F(TSiappaTeste, TheQueryLoadsOnlySuccessfulRecords) {
  PrepararSiappa();
  // The number is used twice, so "10" also gives the validation code "C10" and a mix-up between
  // records would show. The message goes in unescaped and must hold no markup.
  const auto registro = [](const char* status, const char* numero, const char* mensagem) {
    return std::string("<Sdt_ws_003_out_cons_nfse_token><ws_003_out_status_retorno>") + status +
           "</ws_003_out_status_retorno><ws_003_out_codigo_retorno>8"
           "</ws_003_out_codigo_retorno><ws_003_out_msg_retorno>" +
           mensagem + "</ws_003_out_msg_retorno><ws_003_out_nfse_numero>" + numero +
           "</ws_003_out_nfse_numero><ws_003_out_nfse_cod_validacao>C" + numero +
           "</ws_003_out_nfse_cod_validacao></Sdt_ws_003_out_cons_nfse_token>";
  };
  // Feeds replies straight into comp in place of the loopback service; Respostas can be replaced
  // between calls, as done for the second query.
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {
      Retorno("ws_consulta_nfse_token", registro("S", "10", "A nfs-e de teste está cancelada") +
                                            registro("N", "11", "Nota inexistente"))};
  d.Instalar(comp);
  comp.NotasFiscais().Clear();
  Consultar();
  // A reference into comp, so after the second Consultar it shows the new result without being
  // fetched again.
  const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
  // Refused record 11 makes the query fail as a whole, but note 10 is still loaded; callers cannot
  // take a false Sucesso to mean an empty list.
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0].Codigo, "8");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "10");
  EXPECT_EQ(n.CodigoVerificacao, "C10");
  // Record 10 has status "S", so the cancelled state can only come from its message text.
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_EQ(n.StatusRps, TStatusRPS::srCancelado);

  // The list is not cleared this time, and the message no longer speaks of a cancellation. The
  // reader must therefore also set the state back to normal, not only mark cancelled notes.
  d.Respostas = {Retorno("ws_consulta_nfse_token", registro("S", "10", "Consulta efetuada"))};
  Consultar();
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);  // the same note, found by its number
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().SituacaoNfse, TStatusNFSe::snNormal);
  // d is local to this test while comp belongs to the fixture, so the hook is removed before d
  // goes out of scope.
  comp.OnTransmit = nullptr;
}

// --- writer and reader -----------------------------------------------------------------------

class TSiappaEscrita
    : public teste_proprio::TEscrita<RegistrarProvedorSiappa, TnfseProvedor::proSiappa> {};

// Each case alters a filled note and checks some elements of the result. Only a document of 11
// digits counts as a person: "123.456.789-09" gives "F" and 12345678909, while 12 digits give "J".
// The rate is written only if the taker is outside the provider's city and the rate is not zero,
// so 2.5 becomes "2.50". A line break in the description becomes ";".
TEST_F(TSiappaEscrita, WriterEdgeCases) {
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // element, text ("-": absent)
  } casos[] = {
      {"an 11-digit CPF",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
       {{"ws_001_in_tom_nat", "F"}, {"ws_001_in_tom_cpf_cnpj", "12345678909"}}},
      {"12 digits",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123456789012"; },
       {{"ws_001_in_tom_nat", "J"}}},
      {"no remarks",
       [](TNFSe& n) { n.OutrasInformacoes.clear(); },
       {{"ws_001_in_nfse_desc_resumida", "VIDE DESCRICAO DETALHADA"}}},
      {"a taker of the provider's city",
       [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = n.Prestador.Endereco.CodigoMunicipio; },
       {{"ws_001_in_nfse_local_retencao", "S"}, {"ws_001_in_nfse_aliquota_aplicada", "-"}}},
      {"a taker elsewhere",
       [](TNFSe& n) { n.Servico.Valores.Aliquota = TDecimal::FromString("2.5"); },
       {{"ws_001_in_nfse_local_retencao", "N"}, {"ws_001_in_nfse_aliquota_aplicada", "2.50"}}},
      {"a taker elsewhere, rate zero",
       [](TNFSe& n) { n.Servico.Valores.Aliquota = TDecimal(); },
       {{"ws_001_in_nfse_aliquota_aplicada", "-"}}},
      {"no e-mail",
       [](TNFSe& n) { n.Tomador.Contato.Email.clear(); },
       {{"ws_001_in_nfse_opcao_envio_e_mail", "N"}, {"ws_001_in_tom_e_mail", "-"}}},
      {"two lines",
       [](TNFSe& n) { n.Servico.Discriminacao = "Linha 1\nLinha 2"; },
       {{"ws_001_in_nfse_desc_detalhada", "Linha 1;Linha 2"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const std::string xml = Escrever(c.Mudar);
    for (const auto& [tag, texto] : c.Esperado) {
      // The searched text has no closing bracket, so an element that is empty or closes itself
      // also counts as present.
      if (texto == "-")
        EXPECT_EQ(xml.find("<" + tag), std::string::npos) << tag;
      else
        EXPECT_EQ(teste_provedor::Parte(xml, tag), texto) << tag;
    }
  }
}

TEST(SiappaQuebras, LineBreaksTravelAsCharacterReferences) {
  RegistrarProvedorSiappa();
  TRAZeROVaZ comp;
  comp.SetProvedor(TnfseProvedor::proSiappa, TVersaoNFSe::ve100);
  // AjustarQuebraDeLinha is called on the concrete class, hence the cast, which gives null if
  // another provider is in use. The pointer is borrowed and valid only while comp holds the
  // provider.
  auto* p = dynamic_cast<TRAVeZAZaProviderSiappa*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  // "\r\n" counts as one break, a lone "\r" or "\n" as one each, and an already escaped
  // "&amp;#10;" is brought to the same reference. Blank text, as in the next check, comes back
  // unchanged.
  EXPECT_EQ(p->AjustarQuebraDeLinha("<a>1\r\n2\r3\n4&amp;#10;</a>", ";"),
            "<a>1&#10;2&#10;3&#10;4&#10;</a>");
  EXPECT_EQ(p->AjustarQuebraDeLinha(" \n", ";"), " \n");
  // The day comes first, so 02/12 is 2 December. Missing seconds read as zero, and an empty text
  // or an impossible date such as 31 February gives a zero date and no exception.
  EXPECT_EQ(siappa::DataHora("02/12/2026 10:20:30").IsoDateTime(), "2026-12-02T10:20:30");
  EXPECT_EQ(siappa::DataHora("02/12/2026 10:20").IsoDateTime(), "2026-12-02T10:20:00");
  EXPECT_TRUE(siappa::DataHora("").IsZero());
  EXPECT_TRUE(siappa::DataHora("31/02/2026 10:20").IsZero());
}

// Write, then read back: what the record carries comes back, but no credential.
TEST_F(TSiappaEscrita, WriteThenReadGivesTheSameNote) {
  // The credentials are set before writing, so that the round trip runs with real values in the
  // configuration.
  comp.Configuracoes().Geral().Emitente.WSSenha = kSenha;
  comp.Configuracoes().Geral().Emitente.WSChaveAutoriz = kToken;
  const std::string xml = Escrever([](TNFSe& n) {
    n.Servico.ItemListaServico = "0105";
    n.Servico.Discriminacao = teste_nfse::kTextoHostil;
    n.Tomador.Endereco.TipoLogradouro = "Av";
    n.Tomador.Endereco.Complemento = "Bloco B";
    n.Servico.Valores.Aliquota = TDecimal::FromString("5");
  });
  // This reference is still used after New() adds a second note, so the list must not move its
  // notes when it grows.
  const TNFSe& a = comp.NotasFiscais()[0].NFSe();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  // Prefers the XML stored in the note, the form later code would read, and falls back to the text
  // just written when none is stored.
  lida.LerXML(comp.NotasFiscais()[0].XmlRps().empty() ? xml : comp.NotasFiscais()[0].XmlRps());
  const TNFSe& b = lida.NFSe();
  EXPECT_EQ(teste_proprio::Diferencas(
                a, b,
                {"OutrasInformacoes", "Prestador.CpfCnpj", "Tomador.CpfCnpj", "Tomador.RazaoSocial",
                 "Tomador.TipoLogradouro", "Tomador.Endereco", "Tomador.Numero",
                 "Tomador.Complemento", "Tomador.Bairro", "Tomador.xMunicipio", "Tomador.UF",
                 "Tomador.CEP", "Tomador.Email", "Valores.ValorServicos", "Valores.ValorDeducoes"}),
            "");
  EXPECT_EQ(b.Servico.ItemListaServico, "0105");
  // The text must return character by character, which tests the writer's escaping and the
  // reader's unescaping as a pair.
  EXPECT_EQ(b.Servico.Discriminacao, teste_nfse::kTextoHostil);
  EXPECT_EQ(b.Servico.Valores.Aliquota, TDecimal::FromString("5"));
}

// A stored note: its record and header.
TEST_F(TSiappaEscrita, TheStoredNoteIsRead) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  n.LerXML(teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml"));
  const TNFSe& r = n.NFSe();
  // The number is kept as text without any numeric check, so a value that is not made of digits
  // passes through unchanged.
  EXPECT_EQ(r.Numero, "{{NUMERO}}");
  EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(r.DataEmissao.IsoDateTime(), "2026-12-02T10:00:00");
  EXPECT_EQ(r.Competencia, r.DataEmissao);
  EXPECT_EQ(r.Servico.Valores.ValorLiquidoNfse, TDecimal::FromString("100"));
  EXPECT_EQ(r.SituacaoNfse, TStatusNFSe::snNormal);
}

}  // namespace
