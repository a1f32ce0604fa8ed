/*
 * Drives both providers through the public component against a loopback HTTP service and checks
 * what went over the wire and what was read back. A test registers canned replies per operation,
 * calls the component, then inspects the recorded requests and the response object of that
 * service. The fixture rebuilds the component and its services table for each test; Parte digs a
 * message out of a recorded envelope, so that schema, signature and field checks work on the
 * message itself. The suites run once per family, and the settings have to be in place before
 * SetProvedor selects the provider. One plain test reads the built-in services table instead and
 * sends nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"

// Ginfes and ISSFortaleza against the loopback service: the requests byte for byte (golden
// files in testdata/golden), each signed one through xmlsec1 and each message through xmllint
// with the Ginfes package, the asynchronous batch end to end, and the frame's edge cases.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;

// Ends in a slash because the callers append "respostas/" or "golden/" directly.
const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/ginfes/testdata/";
// Also ends in a slash: the schema's file name is appended as it stands.
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/Ginfes/1.00/";

// One provider of the family, as its tests see it.
struct TFamilia {
  // The provider to select; the tests also branch on it where the two families differ.
  TnfseProvedor Provedor;
  // Serves three purposes: the provider's section in the services table, the "Provedor=" value of
  // the city's row, and the suffix of the test names. GoogleTest accepts letters, digits and
  // underscores there, so it can hold no spaces or hyphens.
  const char* Nome;
  const char* Arquivos;  // prefix of its reply files and golden requests
  // The city's section in the test's services table and the code given to the configuration; both
  // must be the same number for the city to be found.
  int Municipio;
  const char* ParteDados;  // where the message of a batch goes
};
// The code 1500800 is expected again in the v03 cancellation and in the services table test, so a
// change here has to be made there too.
const TFamilia kGinfes{TnfseProvedor::proGinfes, "Ginfes", "ginfes", 1500800, "arg1"};
const TFamilia kFortaleza{TnfseProvedor::proISSFortaleza, "ISSFortaleza", "fortaleza", 2304400,
                          "EnviarLoteRpsEnvio"};

// The canned reply of that name, of the family's files or (AArquivos) of others.
std::string Resposta(const TFamilia& f, const std::string& nome,
                     const std::string& AArquivos = "") {
  // For kGinfes, "situacao4" reads respostas/ginfes-situacao4.xml; with "ginfes200" as the third
  // argument, "cancelar" reads respostas/ginfes200-cancelar.xml.
  return teste_rede::LerArquivo(kPasta + "respostas/" +
                                (AArquivos.empty() ? f.Arquivos : AArquivos) + "-" + nome + ".xml");
}

// The text of the first element of that local name in the request's body, as libxml2 reads it.
std::string Parte(const std::string& AEnvelope, const std::string& ANome) {
  // The document owns the nodes the stack points to, so it has to outlive the walk; the caller
  // gets a string of its own.
  TZUZaXmlDocument d;
  d.LoadFromXml(AEnvelope);
  // Depth-first walk with an explicit stack, starting at the root, which can itself be the match.
  std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
  while (!pilha.empty()) {
    const TZUZaXmlNode* n = pilha.back();
    pilha.pop_back();
    // Either form of the name matches: "Numero" finds an element written as ns4:Numero. Content
    // comes unescaped, so a message carried as escaped text in a part is XML again and can be
    // passed to a second call.
    if (n->LocalName() == ANome || n->Name() == ANome) return n->Content();
    // Children are pushed last to first, so the first one is popped next and the walk follows
    // document order. Pushed the other way, a name that occurs twice would yield its last
    // occurrence.
    for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
  }
  // A missing element and an empty one give the same result, which is why the request test asserts
  // that the message is not empty before using it.
  return "";
}

// The component is a member, so settings, notes and responses changed by one test do not reach the
// next.
class TGinfesTeste : public teste_nfse::TNFSeServidorFixture,
                     public ::testing::WithParamInterface<TFamilia> {
 protected:
  // The base comes first because Preparar needs the running service, and the registration comes
  // before Preparar because SetProvedor looks the provider up in the manager.
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    RegistrarProvedoresGinfes();
    Preparar(GetParam());
  }
  // Can be called again within a test to start from known settings. An empty AEndereco leaves the
  // service addresses blank instead of pointing them at the loopback service.
  void Preparar(const TFamilia& f, const std::string& AEndereco = "/ws") {
    Servidor().Apontar(comp);
    const std::string url = AEndereco.empty() ? "" : Servidor().Base() + AEndereco;
    // Two sections: the provider with its addresses, and the city naming its provider. Production
    // and homologation get the same address, so a test can switch the environment and still reach
    // the loopback service.
    comp.Configuracoes().WebServices().Params() = {
        "[" + std::string(f.Nome) + "]",         "ProRecepcionar=" + url, "HomRecepcionar=" + url,
        "[" + std::to_string(f.Municipio) + "]", "Nome=Cidade",           "UF=PA",
        "Provedor=" + std::string(f.Nome)};
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    // Comes after the table above, because the city code is what picks the provider from its rows.
    g.SetCodigoMunicipio(f.Municipio);
    g.SetSalvar(false);
    comp.Configuracoes().WebServices().SetSalvar(false);
    // The asynchronous batch test looks for the saved note on disk, so this kind of saving stays
    // on while the two others are off.
    comp.Configuracoes().Arquivos().SetSalvar(true);
    // Replaces the wait between status queries with nothing, so the polling runs without delay.
    comp.Aguardar = [](unsigned) {};
    // Last step: the provider is selected with everything above already set. A test that changes
    // the environment afterwards selects it again.
    comp.SetProvedor(f.Provedor, TVersaoNFSe::ve100);
  }
  // Note 0 of the ABRASF fixtures with the hostile texts, as RPS 101 series A.
  void CarregarNota(int k = 0) {
    // The list owns the new note, and this reference fills it in place.
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(k, n.NFSe());
    // A fixed date keeps the request the same on every run, as the byte for byte comparison needs.
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    n.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    // The same difficult text goes into a short and a long field; the request test reads both back
    // from the message sent.
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  }
  TRAZeROVaZ comp;
};

// Each service of the family: its request byte for byte, its signature through xmlsec1, its
// message through xmllint with the package's schema, the hostile texts read back unchanged.
TEST_P(TGinfesTeste, RequestsAreGoldenSignedAndValid) {
  const TFamilia& f = GetParam();
  const bool ginfes = f.Provedor == TnfseProvedor::proGinfes;
  const std::string ns = "http://www.ginfes.com.br/";
  // Operacao is both the key of the canned reply and the filter of the recorded requests. Parte
  // names the element carrying the message, Esquema its schema file, and NoId the element whose
  // identifier the signature check needs, qualified by a namespace in some cases and bare in
  // others.
  struct TCaso {
    const char* Nome;
    const char* Operacao;
    const char* Resposta;
    std::string Parte, Esquema, NoId;
  };
  // No operation appears twice for a family, so each case finds exactly one request under its name
  // although the service is not cleared between cases.
  const std::vector<TCaso> casos = {
      {"lote", "RecepcionarLoteRpsV3", "enviar", f.ParteDados,
       "servico_enviar_lote_rps_envio_v03.xsd",
       ns + "servico_enviar_lote_rps_envio_v03.xsd:LoteRps"},
      {"situacao", "ConsultarSituacaoLoteRpsV3", "situacao4",
       ginfes ? "arg1" : "ConsultarSituacaoLoteRpsEnvio",
       "servico_consultar_situacao_lote_rps_envio_v03.xsd", "ConsultarSituacaoLoteRpsEnvio"},
      {"consulta-lote", "ConsultarLoteRpsV3", "lote", ginfes ? "arg1" : "ConsultarLoteRpsEnvio",
       "servico_consultar_lote_rps_envio_v03.xsd", "ConsultarLoteRpsEnvio"},
      {"por-rps", "ConsultarNfsePorRpsV3", "rps", ginfes ? "arg1" : "ConsultarNfseRpsEnvio",
       "servico_consultar_nfse_rps_envio_v03.xsd", "ConsultarNfseRpsEnvio"},
      {"nfse", "ConsultarNfseV3", "nfse", ginfes ? "arg1" : "ConsultarNfseEnvio",
       "servico_consultar_nfse_envio_v03.xsd", "ConsultarNfseEnvio"},
      // Ginfes cancels with its v03 message, ISSFortaleza with the v02 one
      ginfes
          ? TCaso{"cancelar", "CancelarNfseV3", "cancelar", "arg1",
                  "servico_cancelar_nfse_envio_v03.xsd", ns + "tipos_v03.xsd:InfPedidoCancelamento"}
          : TCaso{"cancelar", "CancelarNfse", "cancelar", "CancelarNfseEnvio",
                  "servico_cancelar_nfse_envio_v02.xsd", "CancelarNfseEnvio"},
  };
  // With this on, Emitir would go on to query the status and the batch, and those operations would
  // then have more than the one request their own cases expect.
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The reply files hold just the content of the Body, so the envelope is put around them here.
    Servidor().Responder(
        c.Operacao,
        {TRespostaNFSe::ComEnvelope("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/"
                                    "soap/envelope/\"><soap:Body>" +
                                    Resposta(f, c.Resposta) + "</soap:Body></soap:Envelope>")});
    // Each service leaves its result in its own response object; the common base lets the checks
    // after the branches treat them alike.
    const TNFSeWebserviceResponse* r = nullptr;
    const std::string nome = c.Nome;
    if (nome == "lote") {
      comp.NotasFiscais().Clear();
      CarregarNota();
      comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
      r = &comp.WebService().Emite;
    } else if (nome == "situacao") {
      comp.ConsultarSituacao("PROT123");
      r = &comp.WebService().ConsultaSituacao;
    } else if (nome == "consulta-lote") {
      comp.ConsultarLoteRps("PROT123");
      r = &comp.WebService().ConsultaLoteRps;
    } else if (nome == "por-rps") {
      comp.ConsultarNFSePorRps("45", "1", "1");
      r = &comp.WebService().ConsultaNFSeporRps;
    } else if (nome == "nfse") {
      comp.ConsultarNFSePorNumero("123");
      r = &comp.WebService().ConsultaNFSe;
    } else {
      // Only the note number and the code are given here. The rest of the v03 identification, such
      // as the city code 1500800 checked below, comes from the configuration.
      TInfCancelamento ic;
      ic.NumeroNFSe = "123";
      ic.CodCancelamento = "1";
      comp.CancelarNFSe(ic);
      r = &comp.WebService().CancelaNFSe;
    }
    EXPECT_TRUE(r->Sucesso) << Erros(*r);
    const std::vector<teste_nfse::TRequisicaoNFSe> q = Servidor().Requisicoes(c.Operacao);
    // Fatal on purpose: q[0] is read right after it.
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/" + f.Arquivos + "-" + c.Nome + ".txt");
    // Taken out of the envelope first, so the schema and the signature are checked on the message
    // as the service would unpack it, not on its escaped form.
    const std::string mensagem = Parte(q[0].Corpo, c.Parte);
    ASSERT_FALSE(mensagem.empty()) << q[0].Corpo;
    // Both validators return an empty string for success and the diagnostic otherwise, so
    // comparing with "" prints the reason on failure.
    EXPECT_EQ(teste_nfse::ValidarNoEsquema(mensagem, kEsquemas + c.Esquema), "");
    EXPECT_EQ(teste_nfse::VerificarAssinatura(mensagem, c.NoId), "");
    // The text has been through two layers by now, the message and the envelope part, and equality
    // shows that neither lost nor doubled an escape.
    if (nome == "lote") {
      EXPECT_EQ(Parte(mensagem, "RazaoSocial"), teste_nfse::kTextoHostil);
      EXPECT_EQ(Parte(mensagem, "Discriminacao"), teste_nfse::kTextoHostil);
      EXPECT_EQ(Parte(q[0].Corpo, ginfes ? "arg0" : "Cabecalho"),
                comp.Provider()->ConfigMsgDados().DadosCabecalho);
    }
    if (nome == "cancelar") {
      if (ginfes) {
        // v03: the header in arg0, the note's identification and the cancellation code
        EXPECT_EQ(Parte(q[0].Corpo, "arg0"), comp.Provider()->ConfigMsgDados().DadosCabecalho);
        EXPECT_EQ(Parte(mensagem, "Numero"), "123");
        EXPECT_EQ(Parte(mensagem, "CodigoCancelamento"), "1");
        EXPECT_EQ(Parte(mensagem, "CodigoMunicipio"), "1500800");
      } else {
        // the single-part body: no header
        EXPECT_EQ(q[0].Corpo.find("cabecalho"), std::string::npos);
      }
      EXPECT_EQ(comp.WebService().CancelaNFSe.RetCancelamento.Sucesso, "True");
      EXPECT_EQ(comp.WebService().CancelaNFSe.RetCancelamento.DataHora,
                TDateTime::EncodeDateTime(2026, 12, 2, 11, 0, 0, 0));
    }
  }
}

// The batch goes, the status is asked until it is processed, the batch query loads the note
// into the RPS sent and the note is saved as "-nfse.xml".
TEST_P(TGinfesTeste, AsynchronousBatchEndToEnd) {
  const TFamilia& f = GetParam();
  // The replacements work on the raw reply, where the inner message is still escaped, hence the
  // &lt; and &gt; in the search text. The note gets number 777, and RPS 45 becomes 101, the number
  // CarregarNota gives the RPS, so the reply can be matched to the note sent.
  auto env = [&](const std::string& nome) {
    return TRespostaNFSe::ComEnvelope(
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
        SubstituirTexto(SubstituirTexto(Resposta(f, nome), "{{NUMERO}}", "777"),
                        "&lt;ns4:Numero&gt;45&lt;", "&lt;ns4:Numero&gt;101&lt;") +
        "</soap:Body></soap:Envelope>");
  };
  Servidor().Responder("RecepcionarLoteRpsV3", {env("enviar")});
  // Replies are served in order: situation 2 keeps the polling going and 4 ends it, which gives
  // the two requests counted below.
  Servidor().Responder("ConsultarSituacaoLoteRpsV3", {env("situacao2"), env("situacao4")});
  Servidor().Responder("ConsultarLoteRpsV3", {env("lote")});
  // An upper limit above the two queries needed, so the loop ends because of the reply and not
  // because the attempts ran out.
  comp.Configuracoes().WebServices().SetTentativas(5);
  CarregarNota();
  comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Serie = "1";
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "PROT123");
  EXPECT_EQ(Servidor().Requisicoes("ConsultarSituacaoLoteRpsV3").size(), 2u);
  EXPECT_EQ(comp.WebService().ConsultaSituacao.Situacao, "4");
  const TNFSeConsultaLoteRpsResponse& lote = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(lote.Sucesso) << Erros(lote);
  // Still one note: the reply was merged into the RPS sent and not added as a second entry.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "777");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV777");
  bool salva = false;
  // Walks the whole documents folder, so the check does not depend on the subfolder the note is
  // saved in.
  for (const auto& e : fs::recursive_directory_iterator(Servidor().Docs()))
    if (e.path().filename().string().find("-nfse.xml") != std::string::npos) salva = true;
  EXPECT_TRUE(salva);
}

// The operation element declares the production namespace in production, the homologation one
// in homologation.
TEST_P(TGinfesTeste, OperationNamespaceFollowsTheEnvironment) {
  const TFamilia& f = GetParam();
  const bool ginfes = f.Provedor == TnfseProvedor::proGinfes;
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo(Resposta(f, "situacao4"))});
  for (int ambiente : {1, 2}) {
    SCOPED_TRACE(ambiente);
    // Drops the request of the previous turn, so that the count below is 1 in both; the reply is
    // registered again after it.
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo(Resposta(f, "situacao4"))});
    comp.Configuracoes().WebServices().SetAmbiente(ambiente == 1 ? TpcnTipoAmbiente::taProducao
                                                                 : TpcnTipoAmbiente::taHomologacao);
    // Selecting the provider again makes it configure itself for the environment just set, which
    // decides the namespace of the operation.
    comp.SetProvedor(f.Provedor, TVersaoNFSe::ve100);
    comp.ConsultarSituacao("PROT123");
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    const std::string host =
        ambiente == 1 ? (ginfes ? ginfes::kOperacoesProducao : ginfes::kFortalezaProducao)
                      : (ginfes ? ginfes::kOperacoesHomologacao : ginfes::kFortalezaHomologacao);
    // The match includes the closing bracket, so the operation element may carry this one
    // declaration and nothing else after it.
    EXPECT_NE(q[0].Corpo.find("<ns1:ConsultarSituacaoLoteRpsV3 xmlns:ns1=\"" + host + "\">"),
              std::string::npos)
        << q[0].Corpo;
  }
}

// Services the family does not offer fail before any call; a cancellation namespace ending in
// "_v03.xsd" loses the suffix; more RPS than allowed are refused; ISSFortaleza wants the note
// number before anything else.
TEST_P(TGinfesTeste, RefusalsBeforeAnyCall) {
  const TFamilia& f = GetParam();
  comp.ConsultarNFSePorFaixa("1", "2");
  // Erros writes each error as its code, a space, its text and a bar, so the equality also proves
  // that there is just one error.
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");

  // Three notes against a limit of 2 go just past it. The limit is set on the selected provider,
  // so another SetProvedor would bring back the configured one.
  comp.Provider()->ConfigGeral().NumMaxRpsEnviar = 2;
  for (int i = 0; i < 3; ++i) CarregarNota(i % 3);
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_NE(Erros(comp.WebService().Emite).find("X003"), std::string::npos);
  // Covers both refusals above: neither the range query nor the oversized batch reached the
  // service.
  EXPECT_TRUE(Servidor().Requisicoes().empty());

  if (f.Provedor == TnfseProvedor::proISSFortaleza) {
    TInfCancelamento ic;
    comp.CancelarNFSe(ic);
    EXPECT_EQ(Erros(comp.WebService().CancelaNFSe), "X108 Número da NFSe não informado.|");
    // Reports any request by the name of its service, which tells more than a failed count.
    for (const auto& q : Servidor().Requisicoes()) ADD_FAILURE() << q.Servico;
  }

  // the v02 message: ISSFortaleza's, and that of a Ginfes city on layout 2.00
  if (f.Provedor == TnfseProvedor::proGinfes) {
    // The version is switched before the provider's settings are edited below, since those edits
    // belong to the provider selected at that moment.
    comp.SetProvedor(f.Provedor, TVersaoNFSe::ve200);
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo(Resposta(f, "cancelar", "ginfes200"))});
  } else {
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo(Resposta(f, "cancelar"))});
  }
  // With validation off, the request goes out whatever the schema says about the namespace altered
  // on the next line.
  comp.Provider()->ConfigSchemas().Validar = false;
  // A namespace ending in servico_cancelar_nfse_envio_v03.xsd must leave as
  // servico_cancelar_nfse_envio, which the two searches in the request confirm.
  comp.Provider()->ConfigMsgDados().CancelarNFSe.xmlns += "_v03.xsd";
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.CodCancelamento = "1";
  comp.CancelarNFSe(ic);
  const auto q = Servidor().Requisicoes("CancelarNfse");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NE(q[0].Corpo.find("xmlns:ns3=\"http://www.ginfes.com.br/servico_cancelar_nfse_envio\""),
            std::string::npos)
      << q[0].Corpo;
  EXPECT_EQ(q[0].Corpo.find("_v03.xsd"), std::string::npos);
  // The v02 message travels alone, so on Ginfes it takes arg0, the place the header has in the v03
  // calls, where the message is in arg1.
  const std::string v02 =
      Parte(q[0].Corpo, f.Provedor == TnfseProvedor::proGinfes ? "arg0" : "CancelarNfseEnvio");
  EXPECT_EQ(Parte(v02, "NumeroNfse"), "123") << q[0].Corpo;
  EXPECT_EQ(comp.WebService().CancelaNFSe.RetCancelamento.Sucesso, "True");
}

// A message with non-ASCII text comes out of the cleaning as the same UTF-8 text.
TEST_P(TGinfesTeste, RepliesStayUtf8) {
  const TFamilia& f = GetParam();
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo(Resposta(f, "lote-erro"))});
  comp.ConsultarLoteRps("PROT123");
  const TNFSeConsultaLoteRpsResponse& r = comp.WebService().ConsultaLoteRps;
  EXPECT_FALSE(r.Sucesso);
  // Stops the test before Erros[0] is read from an empty list.
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0].Codigo, "E10");
  EXPECT_EQ(r.Erros[0].Descricao, "RPS já informado.");
  EXPECT_EQ(r.Erros[0].Correcao, "Consulte o RPS.");
}

// The last argument names the instances after the family, giving names that end in /Ginfes and
// /ISSFortaleza instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Familia, TGinfesTeste, ::testing::Values(kGinfes, kFortaleza),
                         [](const auto& i) { return std::string(i.param.Nome); });

// --- the writer --------------------------------------------------------------------------------

class TGinfesEscritor : public TGinfesTeste {};

// The rate goes only for a Simples Nacional optant on Ginfes, never on ISSFortaleza; the taxes
// always; and the RPS reads back into the same note.
TEST_P(TGinfesEscritor, RateOfTheOptantAndRoundTrip) {
  const TFamilia& f = GetParam();
  for (TnfseSimNao optante : {TnfseSimNao::snSim, TnfseSimNao::snNao}) {
    SCOPED_TRACE(optante == TnfseSimNao::snSim ? "optante" : "não optante");
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.ConstrucaoCivil = TDadosConstrucaoCivil();
    n.OptanteSimplesNacional = optante;
    n.Servico.Valores.Aliquota = TDecimal();  // not filled: only the optant writes it
    std::string xml, alertas;
    // Generates the XML directly, without a batch or a call; the test stops here on failure
    // because everything below reads the result.
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    const bool aliquota = xml.find("<ns4:Aliquota>") != std::string::npos;
    // Of the four combinations of family and option, one expects the element: the optant on
    // Ginfes.
    EXPECT_EQ(aliquota, optante == TnfseSimNao::snSim && f.Provedor == TnfseProvedor::proGinfes)
        << xml;
    EXPECT_NE(xml.find("<ns4:ValorPis>"), std::string::npos);
    EXPECT_NE(xml.find("<ns4:ValorIss>"), std::string::npos);
    EXPECT_NE(xml.find("<ns4:Rps xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\">"),
              std::string::npos)
        << xml;

    // A fresh note, so a field that the reader skips shows up as a difference and cannot keep a
    // value from the note written.
    TNFSe lida;
    TtpXML tipo{};
    std::string tratado;
    ASSERT_TRUE(comp.Provider()->LerXML(xml, lida, tipo, tratado, alertas)) << alertas;
    EXPECT_EQ(lida.IdentificacaoRps.Numero, n.IdentificacaoRps.Numero);
    EXPECT_EQ(lida.IdentificacaoRps.Serie, n.IdentificacaoRps.Serie);
    EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, n.Tomador.Endereco.CodigoMunicipio);
    EXPECT_EQ(lida.Tomador.Endereco.UF, n.Tomador.Endereco.UF);
    EXPECT_EQ(lida.Servico.Valores.ValorServicos, n.Servico.Valores.ValorServicos);
    EXPECT_EQ(lida.Servico.Valores.ValorPis, n.Servico.Valores.ValorPis);
    EXPECT_EQ(lida.Servico.Valores.ValorIss, n.Servico.Valores.ValorIss);
    // The writer sends digits only, so the original is reduced the same way: 11.222.333/0001-81
    // would read back as 11222333000181.
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj,
              SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj));
    EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
    // the line breaks as the provider marks them
    EXPECT_EQ(lida.Servico.Discriminacao,
              SubstituirTexto(n.Servico.Discriminacao, ";",
                              comp.Provider()->ConfigGeral().QuebradeLinha));
    EXPECT_EQ(lida.OptanteSimplesNacional, n.OptanteSimplesNacional);
  }
}

// A derived fixture does not take over its base's instantiation, so each one needs its own or its
// tests would not run.
INSTANTIATE_TEST_SUITE_P(Familia, TGinfesEscritor, ::testing::Values(kGinfes, kFortaleza),
                         [](const auto& i) { return std::string(i.param.Nome); });

// --- the services table ------------------------------------------------------------------------

// A Ginfes city and Fortaleza through the built-in table: the provider's class and addresses.
TEST(GinfesTabela, CitiesSelectTheirProviderThroughTheServicesTable) {
  // There is no fixture here, so the test registers the providers itself.
  RegistrarProvedoresGinfes();
  struct {
    int Municipio;
    TnfseProvedor Provedor;
    const char* Homologacao;
  } casos[] = {
      {1500800, TnfseProvedor::proGinfes, "https://homologacao.ginfes.com.br//ServiceGinfesImpl"},
      {2304400, TnfseProvedor::proISSFortaleza,
       "https://isshomo.sefin.fortaleza.ce.gov.br/grpfor-iss/ServiceGinfesImplService"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Municipio);
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.SetCodigoMunicipio(c.Municipio);
    // The city code alone has chosen the provider; nothing in the test sets it by hand.
    // SetProvedor then creates the one that was found.
    EXPECT_EQ(g.Provedor(), c.Provedor);
    comp.SetProvedor(g.Provedor(), g.Versao());
    // A borrowed pointer: the component keeps ownership, so it is valid only while comp lives and
    // keeps this provider.
    auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
    ASSERT_NE(p, nullptr);
    if (c.Provedor == TnfseProvedor::proGinfes)
      EXPECT_NE(dynamic_cast<TRAVeZAZaProviderGinfes*>(p), nullptr);
    else
      EXPECT_NE(dynamic_cast<TRAVeZAZaProviderISSFortaleza*>(p), nullptr);
    // Both operations are expected at one address, since the table entry of the batch service also
    // answers for the cancellation.
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionar), c.Homologacao);
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmCancelarNFSe), c.Homologacao);
  }
}

}  // namespace

namespace {

// The frame's edge cases, on Ginfes as the ABRASF provider of the frame.
class TMolduraABRASF : public TGinfesTeste {};

TEST_P(TMolduraABRASF, EdgeCases) {
  const TFamilia& f = GetParam();
  {
    SCOPED_TRACE("a version the manager row does not list gives no provider");
    // Borrows the entry of another provider and fills it for version 1.00 alone, so asking for
    // 2.01 finds the provider but not the version.
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAbaco, TVersaoNFSe::ve100,
                                         CriarProvider<TRAVeZAZaProviderGinfes>);
    TRAZeROVaZ outro;
    outro.SetProvedor(TnfseProvedor::proAbaco, TVersaoNFSe::ve201);
    EXPECT_EQ(outro.Provider(), nullptr);
    // Using a component without a provider must throw with this message; a call that returns
    // normally is reported as a failure.
    try {
      outro.ConsultarSituacao("1");
      ADD_FAILURE() << "sem exceção";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Nenhum provedor selecionado");
    }
    // The manager is shared by the whole process, so the borrowed entry is removed or it would be
    // seen by later tests.
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proAbaco);
  }
  // An empty address, a path without a host and a scheme without a host, each in both
  // environments: all six combinations must count as an address not given.
  for (const char* endereco : {"", "/ServiceGinfesImpl", "https:///x"}) {
    for (TpcnTipoAmbiente amb : {TpcnTipoAmbiente::taProducao, TpcnTipoAmbiente::taHomologacao}) {
      SCOPED_TRACE(std::string("address \"") + endereco + "\"");
      Preparar(f, "");
      // Written out again because Preparar would put the service's base in front of the address,
      // making "/ServiceGinfesImpl" a complete URL.
      comp.Configuracoes().WebServices().Params() = {"[" + std::string(f.Nome) + "]",
                                                     std::string("ProRecepcionar=") + endereco,
                                                     std::string("HomRecepcionar=") + endereco,
                                                     "[" + std::to_string(f.Municipio) + "]",
                                                     "Nome=Cidade",
                                                     "UF=PA",
                                                     "Provedor=" + std::string(f.Nome)};
      comp.Configuracoes().WebServices().SetAmbiente(amb);
      comp.Configuracoes().Geral().SetCodigoMunicipio(f.Municipio);
      comp.SetProvedor(f.Provedor, TVersaoNFSe::ve100);
      comp.ConsultarSituacao("PROT123");
      // The error names the environment whose address is lacking.
      const std::string texto = amb == TpcnTipoAmbiente::taProducao ? "Produção" : "Homologação";
      EXPECT_EQ(Erros(comp.WebService().ConsultaSituacao),
                "X999 Erro de Conexão: Não informado a URL de " + texto +
                    ", favor entrar em contato com a Prefeitura ou Provedor.|");
    }
  }
  EXPECT_TRUE(Servidor().Requisicoes().empty());

  // Brings back the loopback address. The loop leaves the environment in homologation, which does
  // no harm because Preparar gives both environments the same address.
  Preparar(f);
  // An empty Erros means the call must succeed, and only then is Situacao compared.
  struct TCaso {
    const char* Nome;
    TRespostaNFSe Resposta;
    std::string Erros, Situacao;
  };
  const std::string envelope =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
  const std::string fim = "</soap:Body></soap:Envelope>";
  const std::string sit = "<Situacao>%</Situacao>";
  // Builds one situation element: s("2") gives <Situacao>2</Situacao>.
  auto s = [&](const char* v) { return SubstituirTexto(sit, "%", v); };
  const std::string op = "ns1:ConsultarSituacaoLoteRpsV3Response";
  std::vector<TCaso> casos;
  casos.push_back(
      {"empty reply", TRespostaNFSe::SemCorpo(200), "X201 WebService retornou um XML vazio.|", ""});
  casos.push_back({"empty body", TRespostaNFSe::ComEnvelope(envelope + fim),
                   "X201 WebService retornou um XML vazio.|", ""});
  // the first entry of the response path: "return" (Ginfes), the reply's own name (ISSFortaleza)
  const std::string w =
      f.Provedor == TnfseProvedor::proGinfes ? "return" : "ConsultarSituacaoLoteRpsResposta";
  casos.push_back({"empty result",
                   TRespostaNFSe::ComEnvelope(envelope + "<" + op + " xmlns:ns1=\"x\"><" + w +
                                              "/></" + op + ">" + fim),
                   "X201 WebService retornou um XML vazio.|", ""});
  // The element named after the operation is absent, so the reader tries the root X, finds the
  // child named by w and reads situation 2 inside it.
  casos.push_back({"a step missing: the root's child named by the first entry",
                   TRespostaNFSe::ComEnvelope(envelope + "<X><" + w + "><Y/>" + s("2") + "</" + w +
                                              "></X>" + fim),
                   "", "2"});
  // Here not even that child exists, so X itself is taken as the result and its situation 3 is
  // read.
  casos.push_back({"first step missing: the root",
                   TRespostaNFSe::ComEnvelope(envelope + "<X>" + s("3") + "</X>" + fim), "", "3"});
  // Two situations compete: 1 at the end of the usual path and 4 directly under the root. Getting
  // 4 shows that the path is not followed for this root.
  casos.push_back({"root \"a\" is the result whatever the path",
                   TRespostaNFSe::ComEnvelope(
                       envelope + "<a><" + w + "><ConsultarSituacaoLoteRpsResposta>" + s("1") +
                       "</ConsultarSituacaoLoteRpsResposta></" + w + ">" + s("4") + "</a>" + fim),
                   "", "4"});
  if (f.Provedor == TnfseProvedor::proGinfes) {
    // The text is escaped twice: &amp;amp; becomes &amp; when the envelope is read and & when the
    // message is read. One more round of unescaping before the second parse would turn <C> into a
    // tag and break the message.
    casos.push_back(
        {"an escaped value keeps its escape",
         TRespostaNFSe::ComEnvelope(
             envelope + "<" + op +
             " xmlns:ns1=\"x\"><return>&lt;ConsultarSituacaoLoteRpsResposta&gt;"
             "&lt;ListaMensagemRetorno&gt;&lt;MensagemRetorno&gt;&lt;Codigo&gt;E1&lt;/Codigo&gt;"
             "&lt;Mensagem&gt;A &amp;amp; B &amp;lt;C&amp;gt;&lt;/Mensagem&gt;"
             "&lt;/MensagemRetorno&gt;&lt;/ListaMensagemRetorno&gt;"
             "&lt;/ConsultarSituacaoLoteRpsResposta&gt;</return></" +
             op + ">" + fim),
         "E1 A & B <C>|", "3"});
  }
  for (TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Clears requests and replies of the previous case, so one request is expected each time.
    Servidor().Limpar();
    Servidor().Responder("*", {c.Resposta});
    comp.ConsultarSituacao("PROT123");
    const TNFSeConsultaSituacaoResponse& r = comp.WebService().ConsultaSituacao;
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.Sucesso, c.Erros.empty());
    if (c.Erros.empty()) EXPECT_EQ(r.Situacao, c.Situacao);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    // Starts as false, so a missing header fails just like one with a value. The name is compared
    // without regard to case, as HTTP header names are.
    bool acao = false;
    for (const auto& [k, v] : q[0].Cabecalhos)
      if (TextoIgualSemCaixa(k, "SOAPAction")) acao = v.empty();
    EXPECT_TRUE(acao) << "SOAPAction vazio enviado";
  }
}

INSTANTIATE_TEST_SUITE_P(Familia, TMolduraABRASF, ::testing::Values(kGinfes, kFortaleza),
                         [](const auto& i) { return std::string(i.param.Nome); });

}  // namespace
