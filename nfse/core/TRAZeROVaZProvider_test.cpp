/*
 * Runs the provider base class through the component, using a test provider whose hooks (Ganchos)
 * take the place of single steps and whose Chamadas logs the steps in order. The fixture registers
 * a factory that also hands the new provider to the test as a raw pointer. A test then adjusts the
 * provider's settings, calls a service on the component and reads the reply object, the log and
 * the status changes. Later tests sign with a test certificate and let xmlsec1 judge the result,
 * and the last one checks the code converters.
 */
#include "nfse/core/TRAZeROVaZProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace {

using teste_nfse::TClienteFalso;
using teste_nfse::TProviderTeste;

// One section holds service addresses by environment, the other describes a city under its code.
// In Params, "|" separates the entries and ":" parts a name from its value, so "Aliquota4Casas:"
// is a parameter with an empty value that TemParametro still finds.
const std::vector<std::string> kTabela = {"[Teste]",
                                          "ProRecepcionar=https://prov/pro",
                                          "HomRecepcionar=https://prov/hom",
                                          "HomConsultarLote=https://prov/hom-lote",
                                          "[1000001]",
                                          "Nome=Cidade",
                                          "UF=SC",
                                          "Provedor=Betha",
                                          "Params=Aliquota4Casas:|Assinar:AssRpsGerarNFSe"};

// Owns the component under test and the log of its statuses. The factory it registers captures
// this fixture, so TearDown has to take it out of the process-wide table before the fixture is
// gone.
class TProviderFixture : public ::testing::Test {
 protected:
  // The order matters: the factory and the city table must be in place before SetCodigoMunicipio,
  // which makes the component look the city up and create its provider. Until then the provider
  // pointer is null, so its settings can be touched just after that call.
  void SetUp() override {
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         [this](TRAZeROVaZ& c) {
                                           auto p = std::make_shared<TProviderTeste>(&c);
                                           p->AposConfiguracao = aposConfiguracao;
                                           p->DefinirConfiguracao();
                                           // A non-owning view: the returned shared pointer keeps
                                           // the object alive. A later provider made by this
                                           // factory moves the pointer, so it follows the newest
                                           // one.
                                           provider = p.get();
                                           return p;
                                         });
    comp.Configuracoes().WebServices().Params() = kTabela;
    comp.Configuracoes().Arquivos().SetPathSalvar(pasta.Texto());
    comp.Configuracoes().Geral().SetSalvar(false);
    comp.OnStatusChange = [this](void*) { status.push_back(comp.Status()); };
    // An empty function, so a pause that the component asks for through it takes no time.
    comp.Aguardar = [](unsigned) {};
    comp.Configuracoes().Geral().SetCodigoMunicipio(1000001);
    // Most requests in these tests are tiny made-up texts that no schema would accept; the schema
    // test switches validation back on.
    provider->ConfigSchemas().Validar = false;
  }
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha); }

  // Members are destroyed in reverse order, so the folder outlives the component that writes into
  // it.
  teste::TPastaTemporaria pasta;
  std::function<void(TRAZeROVaZProvider&)> aposConfiguracao;
  TRAZeROVaZ comp;
  TProviderTeste* provider = nullptr;
  std::vector<TStatusRAVeZAZa> status;
};

using enum TStatusRAVeZAZa;

TEST_F(TProviderFixture, DefaultsAndAddressesOfAFreshProvider) {
  TRAZeROVaZProvider& p = *provider;
  EXPECT_EQ(p.ConfigGeral().Identificador, "Id");
  EXPECT_EQ(p.ConfigGeral().QuebradeLinha, ";");
  EXPECT_EQ(p.ConfigGeral().NumMaxRpsGerar, 1);
  EXPECT_EQ(p.ConfigGeral().NumMaxRpsEnviar, 50);
  EXPECT_TRUE(p.ConfigGeral().UseCertificateHTTP);
  EXPECT_TRUE(p.ConfigGeral().ConsultaLote);
  EXPECT_TRUE(p.ConfigGeral().ConsultaNFSe);
  EXPECT_FALSE(p.ConfigGeral().ConsultaSitLote);
  EXPECT_EQ(p.ConfigGeral().Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(p.ConfigGeral().CodIBGE, "1000001");
  // The fixture sets no environment, so this is the default one.
  EXPECT_EQ(p.ConfigGeral().Ambiente, TZUZaTipoAmbiente::taHomologacao);
  EXPECT_EQ(p.ConfigMsgDados().LoteRps.DocElemento, "EnviarLoteRpsEnvio");
  EXPECT_EQ(p.ConfigMsgDados().CancelarNFSe.InfElemento, "InfPedidoCancelamento");
  EXPECT_TRUE(p.ConfigAssinar().IncluirURI);
  EXPECT_FALSE(p.ConfigAssinar().LoteRps);
  EXPECT_EQ(p.ConfigSchemas().Recepcionar, "nfse.xsd");
  EXPECT_EQ(p.ConfigSchemas().ConsultarParam, "nfse.xsd");
  EXPECT_TRUE(p.ConfigGeral().Params.TemParametro("Aliquota4Casas"));
  EXPECT_TRUE(p.ConfigGeral().Params.ParamTemValor("Assinar", "AssRpsGerarNFSe"));
  // The whole value is compared: "AssRps" is merely the start of the configured "AssRpsGerarNFSe"
  // and does not match.
  EXPECT_FALSE(p.ConfigGeral().Params.ParamTemValor("Assinar", "AssRps"));
}

TEST_F(TProviderFixture, ServiceAddressOfTheEnvironment) {
  TRAZeROVaZProvider& p = *provider;
  p.ConfigWebServices().Homologacao.Recepcionar = "https://h/rec";
  p.ConfigWebServices().Homologacao.ConsultarLote = "https://h/lote";
  p.ConfigWebServices().Producao.Recepcionar = "https://p/rec";
  EXPECT_EQ(p.ObterUrlServico(TMetodo::tmRecepcionar), "https://h/rec");
  EXPECT_EQ(p.ObterUrlServico(TMetodo::tmConsultarLote), "https://h/lote");
  // A method without an address gives an empty text, not an error.
  EXPECT_EQ(p.ObterUrlServico(TMetodo::tmGerarLote), "");
  EXPECT_EQ(p.ObterUrlServico(TMetodo::tmTodos), "");
  // Changing the setting is enough: the provider object already configured answers with the
  // production address from here on.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(p.ObterUrlServico(TMetodo::tmRecepcionar), "https://p/rec");
}

TEST_F(TProviderFixture, TagsAndAttributesOfTheRequests) {
  TRAZeROVaZProvider& p = *provider;
  // Punctuation is dropped and the digits left decide the tag: 14 give Cnpj and 11 give Cpf. The
  // 13-digit number below also becomes a Cpf, so a short number is not refused, and a text without
  // digits gives no tag at all.
  EXPECT_EQ(p.MontarTagCpfCnpj("11.222.333/0001-81", ""), "<Cnpj>11222333000181</Cnpj>");
  EXPECT_EQ(p.MontarTagCpfCnpj("123.456.789-09", "tc:"), "<tc:Cpf>12345678909</tc:Cpf>");
  EXPECT_EQ(p.MontarTagCpfCnpj("1234567890123", ""), "<Cpf>1234567890123</Cpf>");
  EXPECT_EQ(p.MontarTagCpfCnpj("sem digitos", ""), "");
  EXPECT_EQ(p.MontarTagInscricaoMunicipal("12<b>", "ns:"),
            "<ns:InscricaoMunicipal>12&lt;b&gt;</ns:InscricaoMunicipal>");
  EXPECT_EQ(p.MontarTagInscricaoMunicipal("", ""), "");
  EXPECT_EQ(p.AtributoIdLote("15"), " Id=\"Lote_15\"");
  // The quotes are escaped, so the batch number stays inside its attribute instead of ending it
  // and starting another.
  EXPECT_EQ(p.AtributoIdLote("1\" x=\"y"), " Id=\"Lote_1&quot; x=&quot;y\"");
  // The arguments are joined without separators: 111, 22 and 3 become 111223.
  EXPECT_EQ(p.AtributoIdCancelamento("111", "22", "3"), " Id=\"Canc_111223\"");
  p.ConfigMsgDados().XmlRps.xmlns = "http://ns";
  EXPECT_EQ(p.MontarDadosCabecalho(""),
            "<cabecalho versao=\"\" xmlns=\"http://ns\"><versaoDados></versaoDados></cabecalho>");
  p.ConfigMsgDados().PrefixoTS = "tc";
  EXPECT_EQ(p.AjustarTagRps("<ns2:Rps xmlns=\"a\"><X/></ns2:Rps>"), "<tc:Rps><X/></ns2:Rps>");
  // Identificador is the attribute's name, so an empty one leaves the attribute out altogether.
  p.ConfigGeral().Identificador = "";
  EXPECT_EQ(p.AtributoIdLote("15"), "");
}

TEST_F(TProviderFixture, StepsAndStatusesOfOneCall) {
  provider->Ganchos["AnalisarRetornoConsultaSituacao"] = [](TNFSeWebserviceResponse& r) {
    // The analysis step works on the content taken out of the reply, "<ok/>", while
    // EnvelopeRetorno keeps the raw "ret" checked below.
    EXPECT_EQ(r.ArquivoRetorno, "<ok/>");
    r.Situacao = "4";
  };
  comp.ConsultarSituacao("PROT", "7");
  // The full sequence of a service: build, sign, validate, create the client, call it, analyse the
  // reply. The client's line holds the operation, the file prefix and the save folder; the folder
  // is empty here, hence the trailing blank.
  EXPECT_EQ(
      provider->Chamadas,
      (std::vector<std::string>{
          "MontarPedidoConsultaSituacao", "AssinarPedidoConsultaSituacao", "ValidarEnvioXsd",
          "cliente criado", "cliente ConsultarSituacao PROT ", "AnalisarRetornoConsultaSituacao"}));
  EXPECT_EQ(status, (std::vector<TStatusRAVeZAZa>{stNFSeConsultaSituacao, stNFSeEnvioWebService,
                                                  stNFSeAguardaProcesso, stNFSeIdle}));
  const TNFSeConsultaSituacaoResponse& r = comp.WebService().ConsultaSituacao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Situacao, "4");
  // The envelope is what the client made of the request; the fake client just puts "env:" in front
  // of the text that the build step wrote.
  EXPECT_EQ(r.EnvelopeEnvio, "env:<PedidoConsultaSituacao/>");
  EXPECT_EQ(r.EnvelopeRetorno, "ret");
}

// An error added to the reply by a step ends the service before the next step. No client is
// created, the sending statuses never appear, and the status still returns to stNFSeIdle.
TEST_F(TProviderFixture, TheFlowStopsAtTheFirstError) {
  struct Caso {
    const char* nome;
    const char* gancho;
    std::vector<std::string> chamadas;
  };
  const Caso casos[] = {
      {"building", "MontarPedidoConsultaLoteRps", {"MontarPedidoConsultaLoteRps"}},
      {"signing",
       "AssinarPedidoConsultaLoteRps",
       {"MontarPedidoConsultaLoteRps", "AssinarPedidoConsultaLoteRps"}},
      {"validating",
       "ValidarEnvioXsd",
       {"MontarPedidoConsultaLoteRps", "AssinarPedidoConsultaLoteRps", "ValidarEnvioXsd"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The same provider serves all the cases, so the log and the hook of the previous case have to
    // go first.
    provider->Chamadas.clear();
    provider->Ganchos.clear();
    status.clear();
    provider->Ganchos[c.gancho] = [](TNFSeWebserviceResponse& r) {
      r.Erros.Adicionar("X101", nfse_erros::X101);
    };
    comp.ConsultarLoteRps("");
    EXPECT_EQ(provider->Chamadas, c.chamadas);
    EXPECT_EQ(status, (std::vector<TStatusRAVeZAZa>{stNFSeConsulta, stNFSeIdle}));
    EXPECT_FALSE(comp.WebService().ConsultaLoteRps.Sucesso);
    // The reply object belongs to the component and is used again by each run, so a count of one
    // also shows that the previous case's error was cleared.
    ASSERT_EQ(comp.WebService().ConsultaLoteRps.Erros.Count(), 1);
  }
}

TEST_F(TProviderFixture, AClientExceptionBecomesX999) {
  provider->FabricaCliente = [](TProviderTeste& p, TMetodo m) {
    auto c = std::make_unique<TClienteFalso>(&p.RAVeZAZa(), m, "https://x");
    // The return type is spelled out because the body just throws: it would be deduced as void,
    // which does not fit a function returning a string.
    c->Resposta = [](const std::string&, const std::string&) -> std::string {
      throw EZEVaVArException("sem rede");
    };
    return c;
  };
  comp.ConsultarNFSePorRps("10", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(r.Erros.Count(), 1);
  // The exception does not leave the service: its message is placed behind a fixed prefix in an
  // X999 error of the reply.
  EXPECT_EQ(r.Erros[0].Codigo, "X999");
  EXPECT_EQ(r.Erros[0].Descricao, "Erro de Conexão: sem rede");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.EnvelopeEnvio, "env:<PedidoConsultaNFSeporRps/>");  // what was sent is kept
  EXPECT_EQ(provider->Chamadas.back(), "cliente criado");         // no reply analysis
  EXPECT_EQ(status.back(), stNFSeIdle);
}

// A provider that writes no service of its own.
class TProviderMinimo : public TRAZeROVaZProvider {
 public:
  using TRAZeROVaZProvider::TRAZeROVaZProvider;
  // Counts the clients created; zero at the end of the test proves that the X001 error came before
  // any attempt to reach a service.
  int Clientes = 0;

 protected:
  // shared_from_this needs the provider to be owned by a shared pointer already, so this may not
  // run from the constructor or on a provider created on the stack.
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& n) override {
    return std::make_unique<TNFSeWClass>(shared_from_this(), n);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& n) override {
    return std::make_unique<TNFSeRClass>(shared_from_this(), n);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo m) override {
    ++Clientes;
    return std::make_unique<TRAZeROVaZWebservice>(&RAVeZAZa(), m, "https://x");
  }
};

TEST_F(TProviderFixture, ServicesTheProviderDoesNotWriteAreX001) {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proABase, std::nullopt,
                                       CriarProvider<TProviderMinimo>);
  // From here on the fixture's provider pointer no longer names the component's provider, so the
  // test goes through comp.Provider().
  comp.SetProvedor(TnfseProvedor::proABase, TVersaoNFSe::ve201);
  comp.GerarToken();
  // Removed before the checks, since a failing ASSERT returns at once and would leave the row for
  // later tests. The component keeps the provider it already has.
  TRAZeROVaZProviderManager::Remover(TnfseProvedor::proABase);
  const TNFSeGerarTokenResponse& r = comp.WebService().GerarToken;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0].Codigo, "X001");
  EXPECT_EQ(r.Erros[0].Descricao, "Serviço não implementado pelo Provedor.");
  EXPECT_EQ(static_cast<TProviderMinimo&>(*comp.Provider()).Clientes, 0);
  // Neither writer nor reader of its own: the bases say so.
  TNotaFiscal& n = comp.NotasFiscais().New();
  try {
    n.GerarXML();
    FAIL();
  } catch (const EZEVaVArException& e) {
    EXPECT_STREQ(e.what(), "TNFSeWClass.GerarXml, não implementado");
  }
}

TEST_F(TProviderFixture, EmissionModeAndClientOperation) {
  struct Caso {
    const char* nome;
    TmodoEnvio pedido, doProvedor;
    const char* operacao;
    int maxRps;
  };
  // The limits are the configuration defaults: 50 is NumMaxRpsEnviar and 1 is NumMaxRpsGerar. Two
  // cases both send with GerarNFSe and still differ: unit mode asked for by the caller allows 1
  // note, while unit sending reached through automatic on both sides keeps 50.
  const Caso casos[] = {
      {"automatic takes the provider's synchronous mode", TmodoEnvio::meAutomatico,
       TmodoEnvio::meLoteSincrono, "RecepcionarSincrono", 50},
      {"both automatic is a single-note send with the batch limit", TmodoEnvio::meAutomatico,
       TmodoEnvio::meAutomatico, "GerarNFSe", 50},
      {"unit", TmodoEnvio::meUnitario, TmodoEnvio::meLoteSincrono, "GerarNFSe", 1},
      {"asynchronous", TmodoEnvio::meLoteAssincrono, TmodoEnvio::meAutomatico, "Recepcionar", 50},
      {"test", TmodoEnvio::meTeste, TmodoEnvio::meAutomatico, "TesteEnvio", 50},
  };
  // Keeps the run to the sending alone, without a batch query behind it.
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provider->Chamadas.clear();
    provider->ConfigGeral().ModoEnvio = c.doProvedor;
    comp.Emitir("33", c.pedido, false);
    // Entry 4 is the client's own line, after build, sign, validate and "cliente criado" at 0 to
    // 3.
    EXPECT_EQ(provider->Chamadas[4], std::string("cliente ") + c.operacao + " 33 ");
    EXPECT_EQ(comp.WebService().Emite.MaxRps, c.maxRps);
  }
}

TEST_F(TProviderFixture, ClientPrefixesOfTheQueries) {
  comp.ConsultarNFSePorFaixa("15", "20", 1);
  // Each number is padded to 15 digits, so 15 becomes thirteen zeros and "15"; the page follows in
  // six digits, which makes a prefix of 36 characters.
  EXPECT_EQ(provider->Chamadas[4], "cliente ConsultarNFSe " + std::string(13, '0') + "15" +
                                       std::string(13, '0') + "20" + "000001 ");
  provider->Chamadas.clear();
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2024, 1, 2),
                               TDateTime::EncodeDate(2024, 2, 3));
  // The first and last day as year, month and day, joined without a separator.
  EXPECT_EQ(provider->Chamadas[4], "cliente ConsultarNFSe 2024010220240203 ");

  provider->Chamadas.clear();
  // Without this, a query could follow the cancellation and add its own entries to the log.
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  comp.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
  TInfCancelamento c;
  c.ChaveNFSe = "K1";  // shorter than a national key: no number taken from it
  comp.CancelarNFSe(c);
  std::string pastaCan = comp.Configuracoes().Arquivos().GetPathCan(TDateTime(), "11222333000181");
  EXPECT_EQ(provider->Chamadas[4], "cliente Cancelar K1 " + pastaCan);

  provider->Chamadas.clear();
  comp.ConsultarParametros(TParamMunic::pmAliquota, "0101");
  // The prefix is the city code and the name of the parameter; the service code "0101" does not
  // enter it.
  EXPECT_EQ(provider->Chamadas[4], "cliente ConsultarParam 1000001-Aliquota ");
}

// The build hook may change Metodo in the reply. The client is then created for that method, the
// operation called is the matching one, and tpConsulta ends up in agreement with it.
TEST_F(TProviderFixture, TheNoteQueryFollowsTheMethodItsBuildHookSet) {
  struct Caso {
    TMetodo metodo;
    const char* operacao;
    TtpConsulta tipo;
  };
  const Caso casos[] = {
      {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNFSePorFaixa", TtpConsulta::tcPorFaixa},
      {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNFSeServicoPrestado",
       TtpConsulta::tcServicoPrestado},
      {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNFSeServicoTomado",
       TtpConsulta::tcServicoTomado},
      {TMetodo::tmConsultarNFSe, "ConsultarNFSe", TtpConsulta::tcPorNumero},
  };
  std::vector<TMetodo> clientes;
  // Notes which method the client is asked for. Registro must point at the provider's log, or the
  // client's call would not show up in Chamadas.
  provider->FabricaCliente = [&clientes](TProviderTeste& p, TMetodo m) {
    clientes.push_back(m);
    auto c = std::make_unique<TClienteFalso>(&p.RAVeZAZa(), m, "");
    c->Registro = &p.Chamadas;
    return c;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.operacao);
    provider->Chamadas.clear();
    clientes.clear();
    provider->Ganchos["MontarPedidoConsultaNFSe"] = [&c](TNFSeWebserviceResponse& R) {
      // Hooks receive the base type; the cast holds because this step is handed the reply object
      // of the note query.
      auto& r = static_cast<TNFSeConsultaNFSeResponse&>(R);
      r.Metodo = c.metodo;
      r.ArquivoEnvio = "<Consulta/>";
    };
    // The caller asks for a range; the build hook decides the form it writes.
    comp.ConsultarNFSePorFaixa("15", "20", 1);
    ASSERT_EQ(clientes.size(), 1u);
    EXPECT_EQ(clientes[0], c.metodo);
    // The prefix still comes from the range that the caller gave: "20000001" is the end number 20
    // followed by page 000001.
    EXPECT_EQ(provider->Chamadas[4], std::string("cliente ") + c.operacao + " " +
                                         std::string(13, '0') + "15" + std::string(13, '0') +
                                         "20000001 ");
    EXPECT_EQ(comp.WebService().ConsultaNFSe.InfConsultaNFSe.tpConsulta, c.tipo);
  }
}

TEST_F(TProviderFixture, GeraLoteSavesTheBatchWhateverSalvarSays) {
  // Saving is off, yet the file is expected below: writing the batch is the purpose of GerarLote,
  // not a side copy.
  comp.Configuracoes().Arquivos().SetSalvar(false);
  provider->Ganchos["MontarPedidoEmite"] = [](TNFSeWebserviceResponse& r) {
    r.ArquivoEnvio =
        "<EnviarLoteRpsEnvio><LoteRps><NumeroLote>15</NumeroLote></LoteRps>"
        "</EnviarLoteRpsEnvio>";
  };
  comp.GerarLote("15", 0, TmodoEnvio::meLoteAssincrono);
  // A reference to the component's reply object, so it also shows the results of the later
  // GerarLote calls.
  const TNFSeEmiteResponse& g = comp.WebService().Gerar;
  EXPECT_EQ(g.NomeArq, pasta.Texto() + "15-env-lot.xml");
  // The saved file starts with an XML declaration that the request text itself does not have.
  EXPECT_EQ(teste_rede::LerArquivo(g.NomeArq),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsEnvio><LoteRps><NumeroLote>15"
            "</NumeroLote></LoteRps></EnviarLoteRpsEnvio>");
  // No sending status appears, because the batch is built and saved but not sent.
  EXPECT_EQ(status, (std::vector<TStatusRAVeZAZa>{stNFSeRecepcao, stNFSeIdle}));

  // A batch number names a file of the save folder only, as the send names it.
  for (const char* lote : {"12.345/6", "../../9"}) {
    SCOPED_TRACE(lote);
    comp.GerarLote(lote, 0, TmodoEnvio::meLoteAssincrono);
    // Just the digits of the batch number reach the file name: "12.345/6" gives 123456 and
    // "../../9" gives 9, so the number cannot lead to another folder.
    std::string esperado = std::string(lote) == "../../9" ? "9" : "123456";
    EXPECT_EQ(g.NomeArq, pasta.Texto() + esperado + "-env-lot.xml");
    EXPECT_TRUE(std::filesystem::exists(g.NomeArq));
  }

  // Validation comes before saving, so a batch that fails it leaves no file behind.
  provider->Ganchos["ValidarEnvioXsd"] = [](TNFSeWebserviceResponse& r) {
    r.Erros.Adicionar("X800", "Erro de Validação: x");
  };
  comp.GerarLote("16", 0, TmodoEnvio::meLoteAssincrono);
  EXPECT_FALSE(std::filesystem::exists(pasta.Texto() + "16-env-lot.xml"));
}

TEST_F(TProviderFixture, SchemaValidation) {
  comp.Configuracoes().Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  comp.Configuracoes().Arquivos().SetPathSchemas("testdata/esquemas");
  comp.Configuracoes().Geral().SetVersao(TVersaoNFSe::ve204);  // folder Betha/2.04
  provider->ConfigSchemas().Validar = true;
  struct Caso {
    const char* nome;
    std::string xml;
    std::string esquema;
    std::string codigo;
  };
  // An empty code means that no error is expected. The name "***" in place of a schema marks a
  // service that the provider does not offer; it gives X001 without a file of that name being
  // needed.
  const Caso casos[] = {
      {"valid",
       "<EnviarLoteRpsEnvio><LoteRps><NumeroLote>15</NumeroLote></LoteRps>"
       "</EnviarLoteRpsEnvio>",
       "nfse.xsd", ""},
      {"invalid",
       "<EnviarLoteRpsEnvio><LoteRps><NumeroLote>x</NumeroLote></LoteRps>"
       "</EnviarLoteRpsEnvio>",
       "nfse.xsd", "X800"},
      {"not offered", "<qualquer/>", "***", "X001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provider->ConfigSchemas().Recepcionar = c.esquema;
    // A new reply for each case, so errors cannot add up; Validar is called directly, without the
    // other steps.
    TNFSeEmiteResponse r;
    r.ArquivoEnvio = c.xml;
    provider->Validar(r, TMetodo::tmRecepcionar);
    if (c.codigo.empty()) {
      EXPECT_EQ(r.Erros.Count(), 0);
      continue;
    }
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, c.codigo);
    if (c.codigo == "X001")
      EXPECT_EQ(r.Erros[0].Descricao, "Serviço não implementado pelo Provedor.");
    if (c.codigo == "X800") {
      // rfind with position 0 tests whether the text starts with the prefix. The rest comes from
      // the XML library, so the test just looks for the element's name in it.
      EXPECT_EQ(r.Erros[0].Descricao.rfind("Erro de Validação: ", 0), 0u) << r.Erros[0].Descricao;
      EXPECT_NE(r.Erros[0].Descricao.find("NumeroLote"), std::string::npos);
    }
  }
  // A schema file that is missing reaches the caller.
  provider->ConfigSchemas().Recepcionar = "falta.xsd";
  TNFSeEmiteResponse r;
  r.ArquivoEnvio = "<a/>";
  // An invalid document is an error in the reply, but a missing schema file is an exception, as it
  // is a fault of the installation and not of the request.
  EXPECT_THROW(provider->Validar(r, TMetodo::tmRecepcionar), EZEVaVArException);
  // fintelISS is never validated.
  provider->ConfigGeral().Provedor = TnfseProvedor::profintelISS;
  // The schema name still points to the missing file and nothing is thrown, so the provider is
  // checked before the schema is opened.
  provider->Validar(r, TMetodo::tmRecepcionar);
  EXPECT_EQ(r.Erros.Count(), 0);
}

TEST_F(TProviderFixture, SubstitutionCarriesTheCancellationOrItsErrors) {
  comp.NotasFiscais().New();
  provider->Ganchos["MontarPedidoCancelaNFSe"] = [](TNFSeWebserviceResponse& r) {
    // The hook copies the number of the note to cancel into the request, so the check on PedCanc
    // also proves that SubstituirNFSe passed on its "77".
    r.ArquivoEnvio = "<ns2:CancelarNfseEnvio xmlns:ns2=\"u\"><Pedido>" +
                     static_cast<TNFSeCancelaNFSeResponse&>(r).InfCancelamento.NumeroNFSe +
                     "</Pedido></ns2:CancelarNfseEnvio>";
  };
  provider->Ganchos["MontarPedidoSubstituiNFSe"] = [](TNFSeWebserviceResponse& r) {
    r.ArquivoEnvio = "<Sub>" + static_cast<TNFSeSubstituiNFSeResponse&>(r).PedCanc + "</Sub>";
  };
  comp.SubstituirNFSe("77", "A", "1");
  // Just the Pedido element is taken from the cancellation request, without its prefixed outer
  // element, and it is in place before the substitution request is built.
  EXPECT_EQ(comp.WebService().SubstituiNFSe.PedCanc, "<Pedido>77</Pedido>");
  EXPECT_EQ(comp.WebService().SubstituiNFSe.EnvelopeEnvio, "env:<Sub><Pedido>77</Pedido></Sub>");

  provider->Chamadas.clear();
  provider->Ganchos["MontarPedidoCancelaNFSe"] = [](TNFSeWebserviceResponse& r) {
    r.Erros.Adicionar("X108", nfse_erros::X108, "informe");
  };
  comp.SubstituirNFSe("77", "A", "1");
  const TNFSeSubstituiNFSeResponse& s = comp.WebService().SubstituiNFSe;
  // The error was added to the cancellation's reply; it has to reach the substitution's reply,
  // which is the one the caller reads.
  ASSERT_EQ(s.Erros.Count(), 1);
  EXPECT_EQ(s.Erros[0].Codigo + s.Erros[0].Descricao + s.Erros[0].Correcao,
            "X108Número da NFSe não informado.informe");
  // The service ends at the failed cancellation request: the substitution is not even built.
  EXPECT_EQ(provider->Chamadas, std::vector<std::string>{"MontarPedidoCancelaNFSe"});
}

TEST_F(TProviderFixture, NoteXmlThroughTheWriterAndTheReader) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  n.NFSe().IdentificacaoRps.Numero = "42";
  EXPECT_EQ(n.GerarXML(), "<Rps><Numero>42</Numero></Rps>\n");
  EXPECT_EQ(n.Alertas(), "");
  // With a null note, the text read becomes a new note of the component's list, so the count goes
  // from one to two.
  TNotaFiscal& m = provider->CarregarXmlNfse(comp.WebService().ConsultaNFSe, nullptr,
                                             "<CompNfse><Numero>9</Numero></CompNfse>");
  EXPECT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(m.NFSe().IdentificacaoRps.Numero, "9");
  EXPECT_EQ(m.XmlNfse(), "<CompNfse><Numero>9</Numero></CompNfse>");
  provider->GravarXmlNfse(m);
  EXPECT_TRUE(m.Confirmada);
  EXPECT_EQ(m.NomeArq, comp.Configuracoes().Arquivos().GetPathNFSe() + "9-nfse.xml");
  // A number from the server that cannot name a file names none, and nothing is written; outside
  // a service the caller is told (inside one, the reply's alerts: RegistroProvedoresNFSe_test).
  comp.Configuracoes().Arquivos().SetSalvar(true);
  // Hides the fixture's member of the same name: from here to the end of the test, pasta is the
  // folder of the notes.
  const std::string pasta = comp.Configuracoes().Arquivos().GetPathNFSe();
  struct Caso {
    std::string numero, mensagem;
  } casos[] = {{"../../9", "Nome de arquivo inválido: \"../../9\""},
               {"9 $(x);|*\n\"'", "Nome de arquivo inválido: \"9 $(x);|*?\"'\""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    m.NFSe().Numero = c.numero;
    try {
      provider->GravarXmlNfse(m);
      ADD_FAILURE() << "accepted";
    } catch (const ERAVeZAZaException& e) {
      EXPECT_EQ(e.what(), c.mensagem);
    }
    // The name left by the earlier successful save is cleared, so the note does not point to a
    // file that is not its own. It stays confirmed, since the bad name concerns the saving alone.
    EXPECT_EQ(m.NomeArq, "");
    EXPECT_TRUE(m.Confirmada);
  }
  EXPECT_THROW(provider->GravarPdfNfse("../p", "%PDF"), ERAVeZAZaException);
  // Counts the entries of the folder; the refused names must not have added any.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta),
                          std::filesystem::directory_iterator()),
            1);  // 9-nfse.xml alone
}

// A layout may write a credential into the RPS: the request carries it, the note and its saved
// copy never do: they keep the RPS without the element that holds it.
TEST_F(TProviderFixture, TheRpsKeepsNoSecret) {
  comp.Configuracoes().Geral().Emitente.WSSenha = "Segredo7";
  comp.Configuracoes().Arquivos().SetSalvar(true);
  TNotaFiscal& n = comp.NotasFiscais().New();
  n.NFSe().IdentificacaoRps.Numero = "Segredo7";  // the test writer writes the number
  // The password equals the number, so the whole Numero element is taken out, not just its text.
  EXPECT_EQ(n.GerarXML(), "<Rps></Rps>\n");
  n.NFSe().IdentificacaoRps.Numero = "77";
  comp.Configuracoes().Geral().Emitente.WSSenha = "77";
  // The returned text is for the request and keeps the element; the note and the file written for
  // it get the version without it.
  const std::string envio = provider->RpsParaEnvio(n, false, "Rps");
  EXPECT_EQ(envio, "<Rps><Numero>77</Numero></Rps>\n");
  EXPECT_EQ(n.XmlRps(), "<Rps></Rps>\n");
  EXPECT_EQ(teste_rede::LerArquivo(n.NomeArqRps),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps></Rps>\n");
  std::ostringstream s;
  // With the stored text emptied, GravarStream has to produce the RPS again, and that path must
  // leave the element out too.
  n.SetXmlRps("");
  n.GravarStream(s);
  EXPECT_EQ(s.str(), "<Rps></Rps>\n");
  // a secret that is no element's value leaves the RPS as written
  comp.Configuracoes().Geral().Emitente.WSSenha = "7";
  // The password "7" occurs inside "77", but the value of an element must match as a whole for the
  // element to go.
  EXPECT_EQ(n.GerarXML(), "<Rps><Numero>77</Numero></Rps>\n");
}

// Each thread writes the same local time with its own component's offset. If the zone were shared
// by the process, one side would now and then write the other's.
TEST_F(TProviderFixture, ComponentsInTwoThreadsKeepTheirOwnTimeZone) {
  TRAZeROVaZ outro;
  // The factory also points the fixture's provider at this component's object, so the test works
  // through the two components instead.
  outro.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve100);
  struct Lado {
    TRAZeROVaZ* comp;
    std::string fuso;
    // Written by its own thread and read after the join, so it needs no lock.
    int erradas = 0;
  };
  Lado lados[] = {{&comp, "-02:00"}, {&outro, "-05:00"}};
  for (Lado& l : lados) {
    TTimeZoneConf& tz = l.comp->Configuracoes().WebServices().TimeZoneConf();
    tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    tz.SetTimeZoneStr(l.fuso);
    TNotaFiscal& n = l.comp->NotasFiscais().New();
    n.NFSe().IdentificacaoRps.Numero = "1";
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2024, 3, 5, 14, 30, 0);
  }
  std::vector<std::thread> fios;
  // The loop variable is a reference, so the capture leads to the array element itself, which
  // lives until after the joins.
  for (Lado& l : lados)
    fios.emplace_back([&l] {
      const std::string esperado = "<Rps><Numero>1</Numero><DataEmissao>2024-03-05T14:30:00" +
                                   l.fuso + "</DataEmissao></Rps>\n";
      TNotaFiscal& n = l.comp->NotasFiscais()[0];
      // Many rounds make it likely that the two threads overlap; a single one could pass by luck.
      for (int i = 0; i < 300; ++i)
        if (n.GerarXML() != esperado) ++l.erradas;
    });
  for (std::thread& f : fios) f.join();
  EXPECT_EQ(lados[0].erradas, 0);
  EXPECT_EQ(lados[1].erradas, 0);
}

// ---------------------------------------------------------------------------------------------
// Signing, with xmlsec1 as referee

class TAssinaturaProvider : public TProviderFixture {
 protected:
  // The base set-up goes first because it creates the provider. The certificate and its password
  // come from the test PKI, whose CA is the one that Verificar trusts.
  void SetUp() override {
    TProviderFixture::SetUp();
    TConfiguracoesNFSe& c = comp.Configuracoes();
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
    c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
  }
  // xmlsec1's exit status for the signed text, the Id found on that element.
  int Verificar(const std::string& xml, const std::string& elementoId) {
    std::string arq = pasta.Texto() + "assinado.xml";
    teste_rede::GravarArquivo(arq, xml);
    // Without a DTD, xmlsec1 does not know that Id is an identifier. The --id-attr option names
    // the element whose Id counts as one; without it, the signature's "#Lote_1" reference could
    // not be resolved.
    return teste_rede::Executar({"xmlsec1", "--verify", "--id-attr:Id", elementoId, "--trusted-pem",
                                 teste_rede::Pki().P("ca.pem"), arq});
  }
};

TEST_F(TAssinaturaProvider, ElementChoicesOfEachKindOfRequest) {
  // A case names two elements: raiz is where the signature is placed, and elementoId is the one
  // whose Id it refers to. In the cancellation these are Pedido and the InfPedidoCancelamento
  // inside it.
  struct Caso {
    const char* nome;
    std::function<void()> configurar;
    std::function<void()> executar;
    std::function<TNFSeWebserviceResponse&()> resposta;
    std::string xml;
    std::string raiz;  // local name of the element that receives the signature
    std::string elementoId;
  };
  const std::string lote =
      "<EnviarLoteRpsEnvio><LoteRps Id=\"Lote_1\"><NumeroLote>1</NumeroLote>"
      "</LoteRps></EnviarLoteRpsEnvio>";
  const Caso casos[] = {
      {"asynchronous batch", [this] { provider->ConfigAssinar().LoteRps = true; },
       [this] { comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false); },
       [this]() -> TNFSeWebserviceResponse& { return comp.WebService().Emite; }, lote,
       "EnviarLoteRpsEnvio", "LoteRps"},
      {"synchronous batch with a prefix",
       [this] {
         provider->ConfigAssinar().LoteRps = true;
         provider->ConfigMsgDados().Prefixo = "ns2";
       },
       [this] { comp.Emitir("1", TmodoEnvio::meLoteSincrono, false); },
       [this]() -> TNFSeWebserviceResponse& { return comp.WebService().Emite; },
       "<ns2:EnviarLoteRpsSincronoEnvio xmlns:ns2=\"http://t\"><ns2:LoteRps Id=\"Lote_2\">"
       "<ns2:NumeroLote>2</ns2:NumeroLote></ns2:LoteRps></ns2:EnviarLoteRpsSincronoEnvio>",
       "EnviarLoteRpsSincronoEnvio", "http://t:LoteRps"},
      {"unit emission with the type prefix",
       [this] {
         provider->ConfigAssinar().LoteGerarNFSe = true;
         // Names the element to be signed, as this request carries its Id there and not on a
         // LoteRps.
         provider->ConfigMsgDados().GerarNFSe.InfElemento = "InfDeclaracaoPrestacaoServico";
       },
       [this] { comp.Emitir("1", TmodoEnvio::meUnitario, false); },
       [this]() -> TNFSeWebserviceResponse& { return comp.WebService().Emite; },
       "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico Id=\"Dec_3\"><N>3</N>"
       "</InfDeclaracaoPrestacaoServico></Rps></GerarNfseEnvio>",
       "GerarNfseEnvio", "InfDeclaracaoPrestacaoServico"},
      {"cancellation", [this] { provider->ConfigAssinar().CancelarNFSe = true; },
       [this] {
         comp.Configuracoes().Geral().ConsultaAposCancelar = false;
         comp.CancelarNFSe(TInfCancelamento());
       },
       [this]() -> TNFSeWebserviceResponse& { return comp.WebService().CancelaNFSe; },
       "<CancelarNfseEnvio><Pedido><InfPedidoCancelamento Id=\"Canc_4\"><N>4</N>"
       "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>",
       "Pedido", "InfPedidoCancelamento"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Makes a new provider, so the signing choices and hooks of the previous case are gone. The
    // factory moves the provider pointer, and validation has to be switched off again on the new
    // object.
    comp.SetProvider();  // fresh settings each time
    provider->ConfigSchemas().Validar = false;
    c.configurar();
    const std::string xml = c.xml;
    // Both build steps get the text, as the case's service decides which of them runs.
    for (const char* g : {"MontarPedidoEmite", "MontarPedidoCancelaNFSe"})
      provider->Ganchos[g] = [xml](TNFSeWebserviceResponse& r) { r.ArquivoEnvio = xml; };
    c.executar();
    TNFSeWebserviceResponse& r = c.resposta();
    // The streamed part is evaluated just when the check fails, so Erros[0] is not read while the
    // list is empty.
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros[0].Descricao;
    TZUZaXmlDocument doc;
    doc.LoadFromXml(r.ArquivoEnvio);
    // The signature is the last child of the document element named.
    TZUZaXmlNode* alvo =
        doc.Root()->LocalName() == c.raiz ? doc.Root() : doc.Root()->Childrens().FindAnyNs(c.raiz);
    ASSERT_TRUE(alvo);
    ASSERT_GT(alvo->Childrens().Count(), 0);
    EXPECT_EQ(alvo->Childrens()[alvo->Childrens().Count() - 1].LocalName(), "Signature");
    // Exit status 0 means that both the digest and the certificate chain were accepted.
    EXPECT_EQ(Verificar(r.ArquivoEnvio, c.elementoId), 0) << r.ArquivoEnvio;
  }
}

TEST_F(TAssinaturaProvider, ASigningFailureIsX801AndNothingIsSent) {
  provider->ConfigAssinar().ConsultarLote = true;
  provider->Ganchos["MontarPedidoConsultaLoteRps"] = [](TNFSeWebserviceResponse& r) {
    r.ArquivoEnvio = "<ConsultarLoteRpsEnvio><Protocolo>1</Protocolo></ConsultarLoteRpsEnvio>";
  };
  // With the wrong password the PFX cannot be opened, so the failure happens in the signing step,
  // after the request was built.
  comp.Configuracoes().Certificados().SetSenha("errada");
  comp.ConsultarLoteRps("1");
  const TNFSeConsultaLoteRpsResponse& r = comp.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0].Codigo, "X801");
  EXPECT_EQ(r.Erros[0].Descricao.rfind("Erro ao Assinar: ", 0), 0u);
  // The reply still holds the request as it was built, so a failed signing does not lose or damage
  // it.
  EXPECT_EQ(r.ArquivoEnvio,
            "<ConsultarLoteRpsEnvio><Protocolo>1</Protocolo></ConsultarLoteRpsEnvio>");
  EXPECT_EQ(std::count(provider->Chamadas.begin(), provider->Chamadas.end(), "cliente criado"), 0);
}

// ---------------------------------------------------------------------------------------------
// Converters

TEST_F(TProviderFixture, AbrasfCodeConverters) {
  TRAZeROVaZProvider& p = *provider;
  // Reports whether the last text was a known code. A conversion returns a value either way, so
  // the caller has to look at ok to notice an unknown text.
  bool ok = true;
  EXPECT_EQ(p.StrToTributacao(ok, "t"), TTributacao::ttTributavel);
  EXPECT_TRUE(ok);
  // "S" is not a code: the result is snSim with ok false. An empty text is different, as it is
  // accepted and gives snNao.
  EXPECT_EQ(p.StrToSimNao(ok, "S"), TnfseSimNao::snSim);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToSimNao(ok, ""), TnfseSimNao::snNao);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToResponsavelRetencao(ok, ""), TnfseResponsavelRetencao::rtNenhum);
  EXPECT_TRUE(ok);
  // The fallback is a real value, rtTomador, and not rtNenhum, which stands for the empty text;
  // without ok the two outcomes would be easy to mistake.
  EXPECT_EQ(p.StrToResponsavelRetencao(ok, "3"), TnfseResponsavelRetencao::rtTomador);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToSituacaoTributaria(ok, "9"), TnfseSituacaoTributaria::stRetencao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToTipoDeducao(ok, "1"), TTipoDeducao::tdNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "14"), TnfseRegimeEspecialTributacao::retOutros);
  EXPECT_EQ(p.StrToSituacaoTrib(ok, "IM"), TSituacaoTrib::tsImune);
  // A value without a code gives an empty text instead of an error. Its description can still
  // exist, as "3 - Prestador" shows below.
  EXPECT_EQ(p.ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtPrestador), "");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retNenhum), "");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retFixo), "");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retImune), "10");
  EXPECT_EQ(p.TipoDeducaoToStr(TTipoDeducao::tdEquipamento), "");
  // Here the "none" value does have a code, "0", unlike the empty text given for retNenhum.
  EXPECT_EQ(p.TipoRPSToStr(TTipoRPS::trNone), "0");
  EXPECT_EQ(p.TipoPessoaToStr(TTipoPessoa::tpPJforaPais), "5");
  EXPECT_EQ(p.ExigibilidadeISSToStr(TnfseExigibilidadeISS::exiISSFixo), "8");
  EXPECT_EQ(p.SituacaoTribToStr(TSituacaoTrib::tsFixo), "");
  EXPECT_EQ(p.SimNaoDescricao(TnfseSimNao::snNao), "Não");
  EXPECT_EQ(p.SituacaoTributariaDescricao(TnfseSituacaoTributaria::stRetencao), "1 - Sim");
  EXPECT_EQ(p.ResponsavelRetencaoDescricao(TnfseResponsavelRetencao::rtPrestador), "3 - Prestador");
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retNenhum), "");
  EXPECT_EQ(p.ExigibilidadeISSDescricao(TnfseExigibilidadeISS::exiImunidade), "5 - Imunidade");
  EXPECT_EQ(p.TributacaoDescricao(TTributacao::ttMEI), "M - Micro Empreendedor Individual(MEI)");
  EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no114),
            "104 - ISS devido para origem prestado outro Município");
  EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no0), "");
}

}  // namespace
