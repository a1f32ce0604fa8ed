/*
 * Checks the settings against two services tables: a small invented one, kTabela, handed to the
 * component as parameters, and the built-in table or a file that replaces it. The first fixtures
 * register fake providers and follow a code through lookup, provider choice, addresses, folders
 * and INI storage. The later fixture registers providers built on the real base, so that a code is
 * followed down to its addresses, and one test walks every section of the built-in table.
 * Registered providers live in a registry shared by the tests, so each fixture takes its own out
 * again.
 */
#include "nfse/core/TConfiguracoesNFSe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArRecursos.h"
#include "nfse/core/TConfigGeral.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProviderFalso.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "platform/IniFile.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace {

using teste_nfse::TProviderFalso;

// A table of the tests: a city with addresses of its own, a city with only provider and
// version, a city with only a production reception address, a city without provider.
const std::vector<std::string> kTabela = {
    "[Betha]",
    "ProRecepcionar=https://betha/pro",
    "ProConsultarLote=https://betha/pro-lote",
    "HomRecepcionar=https://betha/hom",
    "ProLinkURL=https://betha/link",
    "ProNameSpace=ns-betha",
    "Params=NaoGerarTag:ItemLei116",
    "[PadraoNacional]",
    "ProRecepcionar=https://nacional/pro",
    "HomRecepcionar=https://nacional/hom",
    "[1000001]",
    "Nome=Cidade Propria",
    "UF=SC",
    "Provedor=betha",
    "Versao=2.02",
    "ProRecepcionar=https://cidade/pro",
    "ProLinkURL=https://cidade/link",
    "Params=Aliquota4Casas:",
    "[1000002]",
    "Nome=Cidade Simples",
    "UF=SC",
    "Provedor=Betha",
    "[1000003]",
    "Nome=Cidade So Recepcao",
    "UF=PR",
    "Provedor=Betha",
    "ProRecepcionar=https://so/pro",
    "[1000004]",
    "Nome=Sem Provedor",
    "UF=RO",
    "Provedor=",
    "[1000005]",
    "Nome=Provedor Estranho",
    "UF=RO",
    "Provedor=NaoExiste",
};

// The table reaches the component through WebServices().Params(), so these lookups use the
// invented cities above. Tests that make their own TRAZeROVaZ and look a city up must hand it the
// table or a file themselves.
class TConfiguracoesNFSeTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt, [](TRAZeROVaZ&) {
      auto p = std::make_shared<TProviderFalso>("Betha");
      // Differs from the default loABRASF, so a test can tell that Layout() came from the
      // provider.
      p->ConfigGeral().Layout = TLayout::loProprio;
      return p;
    });
    TRAZeROVaZProviderManager::Registrar(
        TnfseProvedor::proPadraoNacional, std::nullopt,
        [](TRAZeROVaZ&) { return std::make_shared<TProviderFalso>("Nacional"); });
    comp.Configuracoes().WebServices().Params() = kTabela;
  }
  void TearDown() override {
    // The registry outlives the fixture; an entry left in it would still be there for later tests,
    // one of which needs a provider without a class.
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proPadraoNacional);
  }
  TGeralConfNFSe& Geral() { return comp.Configuracoes().Geral(); }
  // Gives the lookup's message, or an empty text when it went through, so failures can be compared
  // in one line.
  std::string Erro(int codigo) {
    try {
      Geral().SetCodigoMunicipio(codigo);
    } catch (const EZEVaVArException& e) {
      return e.what();
    }
    return "";
  }

  TRAZeROVaZ comp;
};

TEST_F(TConfiguracoesNFSeTeste, DefaultsOfNewSettings) {
  // A second component, without the table SetUp gives to comp, so that only constructor defaults
  // are seen.
  TRAZeROVaZ novo;
  TConfiguracoesNFSe& c = novo.Configuracoes();
  EXPECT_EQ(c.SessaoIni(), "NFSe");
  EXPECT_EQ(c.WebServices().ResourceName(), "DEZiDOVuDAdudirad");
  EXPECT_TRUE(c.Geral().ConsultaLoteAposEnvio);
  EXPECT_TRUE(c.Geral().ConsultaAposCancelar);
  EXPECT_TRUE(c.Geral().MontarPathSchema);
  EXPECT_EQ(c.Geral().LayoutNFSe, TLayoutNFSe::lnfsProvedor);
  EXPECT_EQ(c.Geral().Assinaturas, TAssinaturas::taConfigProvedor);
  EXPECT_EQ(c.Geral().Provedor(), TnfseProvedor::proNenhum);
  EXPECT_EQ(c.Geral().Versao(), TVersaoNFSe::ve100);
  EXPECT_FALSE(c.Arquivos().TabServicosExt());
  EXPECT_FALSE(c.Arquivos().NomeLongoNFSe);
}

TEST_F(TConfiguracoesNFSeTeste, MunicipalityLookupChoosesTheProvider) {
  Geral().SetCodigoMunicipio(1000001);
  EXPECT_EQ(Geral().xMunicipio(), "Cidade Propria");
  EXPECT_EQ(Geral().xUF(), "SC");
  EXPECT_EQ(Geral().xProvedor(), "betha");
  EXPECT_EQ(Geral().Provedor(), TnfseProvedor::proBetha);  // name compared case-blind
  EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve202);
  ASSERT_TRUE(comp.Provider());
  EXPECT_EQ(static_cast<TProviderFalso&>(*comp.Provider()).Nome, "Betha");
  EXPECT_EQ(Geral().Layout(), TLayout::loProprio);

  // The same component goes from 2.02 back to 1.00, so the version of the previous city is not
  // carried over.
  Geral().SetCodigoMunicipio(1000002);
  EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve100);  // no Versao key
}

TEST_F(TConfiguracoesNFSeTeste, MunicipalityLookupFailures) {
  EXPECT_EQ(Erro(1000004),
            "CodIBGE/Município: [1000004/Sem Provedor] não está associado a nenhum Provedor.");
  EXPECT_EQ(Geral().CodigoMunicipio(), 1000004);  // stored all the same
  EXPECT_EQ(Erro(9999999), "Código do Município [9999999] não Encontrado.");
  // The city exists and names a provider, but the name matches no known one; the message is that
  // of an unknown code.
  EXPECT_EQ(Erro(1000005), "Código do Município [1000005] não Encontrado.");
  // Each of these lookups raised before the call that makes a provider.
  EXPECT_FALSE(comp.Provider());
}

// A services table beside the program replaces the built-in one: its municipality entries and a
// provider's namespaces are no addresses; an address without https refuses the whole table.
TEST_F(TConfiguracoesNFSeTeste, ATableBesideTheProgramIsReadWhenItsAddressesAreHttps) {
  teste::TPastaTemporaria pasta("nfse_tabela_");
  const std::string arquivo = pasta.Texto() + "DEZiDOVuDAdudirad.ini";
  // The http values here belong to ProNameSpace, HomSoapAction and ProLinkURL, and loading accepts
  // them; the reception address is https.
  const std::string tabela =
      "[1000002]\nNome=Cidade Simples\nUF=SC\nProvedor=Betha\nVersao=2.04\n[Betha]\n"
      "ProRecepcionar=https://betha/pro\nProNameSpace=http://www.abrasf.org.br/nfse.xsd\n"
      "HomSoapAction=http://betha/acao\nProLinkURL=http://betha/nota\nParams=Aliquota4Casas:\n";
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // lookup opens it.
  std::ofstream(arquivo, std::ios::binary) << tabela;
  TRAZeROVaZ c;
  c.Configuracoes().Arquivos().SetIniServicos(arquivo);
  c.Configuracoes().Geral().SetCodigoMunicipio(1000002);
  EXPECT_EQ(c.Configuracoes().Geral().xMunicipio(), "Cidade Simples");
  EXPECT_EQ(c.Configuracoes().Geral().Versao(), TVersaoNFSe::ve204);

  // Now the reception address itself is plain http, which refuses the file; the message names the
  // section, the key and the address.
  std::ofstream(arquivo, std::ios::binary)
      << "[1000002]\nNome=Cidade Simples\nUF=SC\nProvedor=Betha\n[Betha]\n"
         "ProRecepcionar=http://betha/pro\n";
  TRAZeROVaZ d;
  d.Configuracoes().Arquivos().SetIniServicos(arquivo);
  try {
    d.Configuracoes().Geral().SetCodigoMunicipio(1000002);
    ADD_FAILURE() << "sem exceção";
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo de serviços " + arquivo +
                                         " recusado: endereço de serviço sem https: [Betha] "
                                         "ProRecepcionar=http://betha/pro");
  }
}

TEST_F(TConfiguracoesNFSeTeste, NationalLayoutOverridesEveryMunicipality) {
  // Set before the codes, because the lookup reads the layout in force when it runs. Under the
  // other layout 1000004 and 9999999 would raise.
  Geral().LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv1;
  for (int codigo : {1000001, 1000004, 9999999}) {
    SCOPED_TRACE(codigo);
    EXPECT_EQ(Erro(codigo), "");
    EXPECT_EQ(Geral().Provedor(), TnfseProvedor::proPadraoNacional);
    EXPECT_EQ(Geral().xProvedor(), "PadraoNacional");
    EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve100);
    ASSERT_TRUE(comp.Provider());
    EXPECT_EQ(static_cast<TProviderFalso&>(*comp.Provider()).Nome, "Nacional");
  }
  EXPECT_EQ(Geral().xMunicipio(), "");  // 9999999 is not in the table
}

TEST_F(TConfiguracoesNFSeTeste, CodeZeroKeepsTheProvider) {
  Geral().SetCodigoMunicipio(1000001);
  // Holding the old provider keeps it alive, so equality below means the very same object and not
  // a new one at the same address.
  auto antes = comp.Provider();
  Geral().SetCodigoMunicipio(0);
  EXPECT_EQ(comp.Provider(), antes);
  EXPECT_EQ(Geral().Provedor(), TnfseProvedor::proBetha);
}

TEST_F(TConfiguracoesNFSeTeste, AddressesOfTheCityOrOfItsProvider) {
  TIniFile ini;
  ini.SetStrings(kTabela);
  // Each row gives the section of the city, the provider whose section completes it, and what must
  // come out of the two.
  struct Caso {
    const char* nome;
    std::string cidade;
    TnfseProvedor provedor;
    std::string proRecepcionar, proConsultarLote, proCancelar, homRecepcionar, link, ns, params;
  };
  // Row one, by hand: city 1000001 has its own ProRecepcionar, so the production services it does
  // not name, such as ConsultarLote, take that address and not Betha's pro-lote. It has no
  // HomRecepcionar, so the homologation address comes from Betha.
  const Caso casos[] = {
      {"city's own production addresses, homologation from the provider", "1000001",
       TnfseProvedor::proBetha, "https://cidade/pro", "https://cidade/pro", "https://cidade/pro",
       "https://betha/hom", "https://cidade/link", "ns-betha", "Aliquota4Casas:"},
      {"everything from the provider section", "1000002", TnfseProvedor::proBetha,
       "https://betha/pro", "https://betha/pro-lote", "https://betha/pro", "https://betha/hom",
       "https://betha/link", "ns-betha", "NaoGerarTag:ItemLei116"},
      {"one reception address serves every production service", "1000003", TnfseProvedor::proBetha,
       "https://so/pro", "https://so/pro", "https://so/pro", "https://betha/hom",
       "https://betha/link", "ns-betha", "NaoGerarTag:ItemLei116"},
      {"the national standard always takes its provider's addresses", "1000001",
       TnfseProvedor::proPadraoNacional, "https://nacional/pro", "https://nacional/pro",
       "https://nacional/pro", "https://nacional/hom", "https://cidade/link", "",
       "Aliquota4Casas:"},
  };
  // With the national provider the city's service addresses are passed over, yet its link and
  // Params still count, and the namespace is empty since [PadraoNacional] has none.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TConfigWebServices w;
    TConfigGeral g;
    std::string prov = c.provedor == TnfseProvedor::proPadraoNacional ? "PadraoNacional" : "Betha";
    CarregarEnderecosMunicipio(w, g, ini, c.cidade, prov, c.provedor);
    EXPECT_EQ(w.Producao.Recepcionar, c.proRecepcionar);
    // No table row names TesteEnvio, so it is expected to follow Recepcionar.
    EXPECT_EQ(w.Producao.TesteEnvio, c.proRecepcionar);
    EXPECT_EQ(w.Producao.ConsultarLote, c.proConsultarLote);
    EXPECT_EQ(w.Producao.CancelarNFSe, c.proCancelar);
    EXPECT_EQ(w.Homologacao.Recepcionar, c.homRecepcionar);
    EXPECT_EQ(w.Producao.LinkURL, c.link);
    EXPECT_EQ(w.Producao.NameSpace, c.ns);
    EXPECT_EQ(g.Params.AsString(), c.params);
  }
}

TEST_F(TConfiguracoesNFSeTeste, FoldersOfTheIssuer) {
  teste::TPastaTemporaria pasta;
  TArquivosConfNFSe& a = comp.Configuracoes().Arquivos();
  // No literal is added by default, so the general folder is /ger itself and the subfolder of the
  // kind goes right under it.
  a.PathGer = pasta.Pasta().string() + "/ger";
  EXPECT_EQ(a.GetPathRPS(), pasta.Pasta().string() + "/ger/Recibos/");
  EXPECT_EQ(a.GetPathEvento(), pasta.Pasta().string() + "/ger/Eventos/");
  // Once PathCan is set, cancellations and events both land there, and the Eventos subfolder is no
  // longer used.
  a.PathCan = pasta.Pasta().string() + "/can";
  EXPECT_EQ(a.GetPathCan(), pasta.Pasta().string() + "/can/");
  EXPECT_EQ(a.GetPathEvento(), pasta.Pasta().string() + "/can/");
  EXPECT_TRUE(std::filesystem::is_directory(pasta.Pasta().string() + "/ger/Recibos"));

  TRAZeROVaZ outro;
  TArquivosConfNFSe& b = outro.Configuracoes().Arquivos();
  // With literals on, the general folder gains NFSe before the kind, giving /lit/NFSe/Recibos/; a
  // folder of the kind's own gets its literal directly, giving /notas/Notas/.
  b.SetAdicionarLiteral(true);
  b.PathGer = pasta.Pasta().string() + "/lit";
  EXPECT_EQ(b.GetPathRPS(), pasta.Pasta().string() + "/lit/NFSe/Recibos/");
  b.PathNFSe = pasta.Pasta().string() + "/notas";
  EXPECT_EQ(b.GetPathNFSe(), pasta.Pasta().string() + "/notas/Notas/");
}

TEST_F(TConfiguracoesNFSeTeste, TabServicosExtReachesTheProvider) {
  comp.Configuracoes().Arquivos().SetTabServicosExt(true);  // no provider yet
  Geral().SetCodigoMunicipio(1000002);
  ASSERT_TRUE(comp.Provider());
  // The flag was stored before there was a provider, so the new one must have been given it when
  // made.
  EXPECT_TRUE(comp.Provider()->ConfigGeral().TabServicosExt);
  comp.Configuracoes().Arquivos().SetTabServicosExt(false);
  EXPECT_FALSE(comp.Provider()->ConfigGeral().TabServicosExt);
}

class TConfiguracoesNFSeIni : public TConfiguracoesNFSeTeste {
 protected:
  void Preencher(TConfiguracoesNFSe& c) {
    // This runs a real lookup, so the component passed in needs kTabela first.
    c.Geral().SetCodigoMunicipio(1000002);
    c.Geral().CNPJPrefeitura = "00111222000133";
    c.Geral().ConsultaLoteAposEnvio = false;
    c.Geral().Assinaturas = TAssinaturas::taAssinar;
    c.Geral().Emitente.CNPJ = "11222333000181";
    c.Geral().Emitente.WSUser = "usuario";
    c.Geral().Emitente.WSSenha = "s3nh@";
    c.Geral().Emitente.WSFraseSecr = "frase";
    c.Geral().Emitente.WSChaveAcesso = "chave";
    c.Geral().Emitente.WSChaveAutoriz = "autoriz";
    c.Geral().Emitente.DadosEmitente.Email = "a@b.c";
    c.Arquivos().PathRPS = "/tmp/rps";
    c.Arquivos().NomeLongoNFSe = true;
  }
  teste::TPastaTemporaria pasta;
};

TEST_F(TConfiguracoesNFSeIni, RoundTripWithAKeyEnciphersTheCredentials) {
  TConfiguracoesNFSe& c = comp.Configuracoes();
  // The key file goes into the temporary folder, so no key file of the machine is used. Reading
  // back is done with the same file and the same phrase.
  c.SetArquivoChaveINI(pasta.Pasta().string() + "/chave.key");
  c.SetChaveCryptINI("minha-chave");
  Preencher(c);
  TIniFile ini;
  c.GravarIni(ini);
  EXPECT_EQ(ini.ReadString("NFSe", "CodigoMunicipio", ""), "1000002");
  EXPECT_EQ(ini.ReadString("NFSe", "PathRps", ""), "/tmp/rps");
  EXPECT_EQ(ini.ReadString("NFSe", "Emitente.WSUser", ""), "usuario");
  for (const char* k : {"Emitente.WSSenha", "Emitente.WSFraseSecr", "Emitente.WSChaveAcesso",
                        "Emitente.WSChaveAutoriz"}) {
    SCOPED_TRACE(k);
    std::string gravado = ini.ReadString("NFSe", k, "");
    // rfind with position 0 is a prefix test: the saved text must start with the mark of an
    // enciphered value.
    EXPECT_EQ(gravado.rfind("enc1:", 0), 0u) << gravado;
  }
  // Searches the complete text, so the password may not show up under another key either.
  EXPECT_EQ(ini.GetText().find("s3nh@"), std::string::npos);

  // A fresh component, so each value checked below can only have come from the file or its
  // default.
  TRAZeROVaZ outro;
  TConfiguracoesNFSe& d = outro.Configuracoes();
  // Loading runs the municipality lookup at once, so the table has to be in place before LerIni.
  d.WebServices().Params() = kTabela;
  d.SetArquivoChaveINI(pasta.Pasta().string() + "/chave.key");
  d.SetChaveCryptINI("minha-chave");
  d.LerIni(ini);
  EXPECT_EQ(d.Geral().CodigoMunicipio(), 1000002);
  EXPECT_EQ(d.Geral().Provedor(), TnfseProvedor::proBetha);
  EXPECT_TRUE(outro.Provider());
  EXPECT_EQ(d.Geral().CNPJPrefeitura, "00111222000133");
  EXPECT_FALSE(d.Geral().ConsultaLoteAposEnvio);
  EXPECT_EQ(d.Geral().Assinaturas, TAssinaturas::taAssinar);
  EXPECT_EQ(d.Geral().Emitente.WSSenha, "s3nh@");
  EXPECT_EQ(d.Geral().Emitente.WSFraseSecr, "frase");
  EXPECT_EQ(d.Geral().Emitente.WSChaveAcesso, "chave");
  EXPECT_EQ(d.Geral().Emitente.WSChaveAutoriz, "autoriz");
  EXPECT_EQ(d.Geral().Emitente.DadosEmitente.Email, "a@b.c");
  EXPECT_EQ(d.Arquivos().PathRPS, "/tmp/rps");
  EXPECT_TRUE(d.Arquivos().NomeLongoNFSe);
}

TEST_F(TConfiguracoesNFSeIni, WithoutAKeyTheCredentialsAreLeftOut) {
  TConfiguracoesNFSe& c = comp.Configuracoes();
  // A key file is named but ChaveCryptINI is not set, and the file alone must not be enough to
  // write credentials.
  c.SetArquivoChaveINI(pasta.Pasta().string() + "/chave.key");
  Preencher(c);
  TIniFile ini;
  c.GravarIni(ini);
  for (const char* k : {"Emitente.WSSenha", "Emitente.WSFraseSecr", "Emitente.WSChaveAcesso",
                        "Emitente.WSChaveAutoriz"})
    EXPECT_FALSE(ini.ValueExists("NFSe", k)) << k;
  EXPECT_EQ(ini.ReadString("NFSe", "Emitente.WSUser", ""), "usuario");

  TRAZeROVaZ outro;
  outro.Configuracoes().WebServices().Params() = kTabela;
  // A value to lose: with the key absent from the file, loading must leave it alone.
  outro.Configuracoes().Geral().Emitente.WSSenha = "anterior";
  outro.Configuracoes().LerIni(ini);
  EXPECT_EQ(outro.Configuracoes().Geral().Emitente.WSSenha, "anterior");
}

TEST_F(TConfiguracoesNFSeIni, LoadingRunsTheLookupWithTheLayoutInForce) {
  TIniFile ini;
  // The file asks for layout 1, but the code is looked up before that key is read. The default
  // layout applies, and 1000004 has no provider under it, so loading raises.
  ini.WriteInteger("NFSe", "CodigoMunicipio", 1000004);
  ini.WriteInteger("NFSe", "LayoutNFSe", 1);
  try {
    comp.Configuracoes().LerIni(ini);
    FAIL() << "loaded";
  } catch (const EZEVaVArException& e) {
    EXPECT_STREQ(e.what(),
                 "CodIBGE/Município: [1000004/Sem Provedor] não está associado a nenhum Provedor.");
  }
}

// ---------------------------------------------------------------------------------------------
// The built-in table, as the program carries it (generated from data/ by
// resources/gerar_tabela_servicos.py; a test of the build checks it against the data).

class TTabelaEmbutida : public ::testing::Test {
 protected:
  static const std::string& Texto() {
    // A function-local static is built at first use, so the tests that need the text share one
    // read of it.
    static const std::string texto = [] {
      RegistrarTabelaServicosNFSe();
      return LerRecursoEmbutido(TConfiguracoesNFSe::NomeTabelaServicos);
    }();
    return texto;
  }
  // A provider on the real base for each name, so that a lookup goes the whole way: code ->
  // provider and version -> the provider's class -> its addresses.
  void Registrar(std::initializer_list<TnfseProvedor> provedores) {
    for (TnfseProvedor p : provedores) {
      TRAZeROVaZProviderManager::Registrar(p, std::nullopt,
                                           CriarProvider<teste_nfse::TProviderTeste>);
      // Remembered so that TearDown removes just what this test registered.
      registrados.push_back(p);
    }
  }
  void TearDown() override {
    for (TnfseProvedor p : registrados) TRAZeROVaZProviderManager::Remover(p);
  }
  // A component that reads the built-in table (no file beside the program).
  static std::unique_ptr<TRAZeROVaZ> Componente(const std::string& arquivo = "/nao/existe.ini") {
    auto c = std::make_unique<TRAZeROVaZ>();
    // A path that does not exist makes the lookup fall back to the built-in table.
    c->Configuracoes().Arquivos().SetIniServicos(arquivo);
    return c;
  }
  static std::string Erro(TRAZeROVaZ& c, int codigo) {
    try {
      c.Configuracoes().Geral().SetCodigoMunicipio(codigo);
    } catch (const EZEVaVArException& e) {
      return e.what();
    }
    return "";
  }
  std::vector<TnfseProvedor> registrados;
};

TEST_F(TTabelaEmbutida, SampleMunicipalitiesSelectTheirProviderWithItsAddresses) {
  // producao and homologacao are the expected Recepcionar addresses of the two environments; an
  // empty text means that none is expected.
  struct Caso {
    int codigo;
    const char *nome, *uf;
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    const char *producao, *homologacao, *params;
  };
  const Caso casos[] = {
      // issues through the national emitter, named by no provider table
      {1200401, "Rio Branco", "AC", TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve100,
       "https://sefin.nfse.gov.br/SefinNacional",
       "https://sefin.producaorestrita.nfse.gov.br/SefinNacional", ""},
      {3550308, "São Paulo", "SP", TnfseProvedor::proISSSaoPaulo, TVersaoNFSe::ve100,
       "https://nfe.prefeitura.sp.gov.br/ws/lotenfe.asmx", "", ""},
      {3304557, "Rio de Janeiro", "RJ", TnfseProvedor::proISSRio, TVersaoNFSe::ve100,
       "https://notacarioca.rio.gov.br/WSNacional/nfse.asmx",
       "https://notacariocahom.rio.gov.br/WSNacional/nfse.asmx", ""},
      {3106200, "Belo Horizonte", "MG", TnfseProvedor::proBHISS, TVersaoNFSe::ve100,
       "https://bhissdigital.pbh.gov.br:443/bhiss-ws/nfse",
       "https://bhisshomologa.pbh.gov.br:443/bhiss-ws/nfse", ""},
      {4106902, "Curitiba", "PR", TnfseProvedor::proISSCuritiba, TVersaoNFSe::ve100,
       "https://srv2-isscuritiba.curitiba.pr.gov.br/Iss.NfseWebService/nfsews.asmx?wsdl",
       "https://piloto-iss.curitiba.pr.gov.br/nfse_ws/NfseWs.asmx?wsdl", ""},
      // the shared addresses of the provider's section
      {3518800, "Guarulhos", "SP", TnfseProvedor::proGinfes, TVersaoNFSe::ve100,
       "https://producao.ginfes.com.br//ServiceGinfesImpl",
       "https://homologacao.ginfes.com.br//ServiceGinfesImpl", ""},
      {3122306, "Divinópolis", "MG", TnfseProvedor::proBetha, TVersaoNFSe::ve202,
       "http://e-gov.betha.com.br/e-nota-contribuinte-ws/nfseWS",
       "http://e-gov.betha.com.br/e-nota-contribuinte-test-ws/nfseWS", ""},
      {4102307, "Balsa Nova", "PR", TnfseProvedor::proEquiplano, TVersaoNFSe::ve100,
       "https://www.esnfs.com.br:8444/enfsws/services/Enfs",
       "https://www.esnfs.com.br:9444/homologacaows/services/Enfs", "CodigoCidade:23"},
  };
  for (const Caso& c : casos) Registrar({c.provedor});
  auto comp = Componente();  // each lookup replaces what the one before chose
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    TGeralConfNFSe& g = comp->Configuracoes().Geral();
    g.SetCodigoMunicipio(c.codigo);
    EXPECT_EQ(g.xMunicipio(), c.nome);
    EXPECT_EQ(g.xUF(), c.uf);
    EXPECT_EQ(g.Provedor(), c.provedor);
    EXPECT_EQ(g.xProvedor(), ProvedorToStr(c.provedor));
    EXPECT_EQ(g.Versao(), c.versao);
    // An ASSERT, because the lines below dereference the provider. The cast also proves that the
    // registered test class was made.
    ASSERT_TRUE(dynamic_cast<teste_nfse::TProviderTeste*>(comp->Provider().get()));
    const TConfigWebServices& w = comp->Provider()->ConfigWebServices();
    EXPECT_EQ(w.Producao.Recepcionar, c.producao);
    EXPECT_EQ(w.Homologacao.Recepcionar, c.homologacao);
    EXPECT_EQ(comp->Provider()->ConfigGeral().Params.AsString(), c.params);
  }
}

// A table file beside the program replaces the built-in one: a copy of the built-in table is
// taken with its plain-http addresses (those the providers publish), and a key present with an
// empty value is an empty address.
TEST_F(TTabelaEmbutida, ACopyOfTheBuiltInTableBesideTheProgramIsTaken) {
  Registrar({TnfseProvedor::proBetha, TnfseProvedor::proPadraoNacional});
  teste::TPastaTemporaria pasta("nfse_tabela_");
  const std::string arquivo = pasta.Texto() + "DEZiDOVuDAdudirad.ini";
  std::ofstream(arquivo, std::ios::binary) << Texto();
  auto comp = Componente(arquivo);
  comp->Configuracoes().Geral().SetCodigoMunicipio(3122306);
  ASSERT_TRUE(comp->Provider());
  EXPECT_EQ(comp->Provider()->ConfigWebServices().Producao.Recepcionar,
            "http://e-gov.betha.com.br/e-nota-contribuinte-ws/nfseWS");

  // Opening again truncates the file, so nothing of the copied table remains. The city is new and
  // the provider section has an empty HomRecepcionar.
  std::ofstream(arquivo, std::ios::binary)
      << "[PadraoNacional]\nProRecepcionar=https://nacional/pro\nHomRecepcionar=\n"
         "[1000009]\nNome=Cidade Nova\nUF=SC\nProvedor=PadraoNacional\n";
  auto outro = Componente(arquivo);
  outro->Configuracoes().Geral().SetCodigoMunicipio(1000009);
  ASSERT_TRUE(outro->Provider());
  EXPECT_EQ(outro->Provider()->ConfigWebServices().Producao.Recepcionar, "https://nacional/pro");
  EXPECT_EQ(outro->Provider()->ConfigWebServices().Homologacao.Recepcionar, "");
  // The empty reception address is passed to the other services of homologation, and the
  // production one is not borrowed.
  EXPECT_EQ(outro->Provider()->ConfigWebServices().Homologacao.CancelarNFSe, "");
}

TEST_F(TTabelaEmbutida, AMunicipalityWithoutProviderOrOutsideTheTableRaisesTheLookupsMessage) {
  auto comp = Componente();
  // The name is in the table and only its provider is empty, so the message can show both code and
  // name.
  EXPECT_EQ(Erro(*comp, 1100015),
            "CodIBGE/Município: [1100015/Alta Floresta D'Oeste] não está "
            "associado a nenhum Provedor.");
  EXPECT_EQ(Erro(*comp, 9999999), "Código do Município [9999999] não Encontrado.");
  EXPECT_FALSE(comp->Provider());
}

// The municipality is known and its provider named, but no class of that provider is registered
// in the program (this one links none of the providers): the lookup passes and the first
// operation says so.
TEST_F(TTabelaEmbutida, ACityWhoseProviderHasNoClassFailsAtItsFirstOperation) {
  // The rest makes sense only while no class is registered for proPriMax, so the test stops here
  // otherwise.
  ASSERT_FALSE(TRAZeROVaZProviderManager::Registrado(TnfseProvedor::proPriMax, std::nullopt));
  auto comp = Componente();
  // The lookup needs just a known provider name; a missing class leaves Provider() empty without
  // raising.
  EXPECT_EQ(Erro(*comp, 3518602), "");
  EXPECT_EQ(comp->Configuracoes().Geral().Provedor(), TnfseProvedor::proPriMax);
  EXPECT_FALSE(comp->Provider());
  try {
    comp->ConsultarSituacao("123", "1");
    ADD_FAILURE() << "sem exceção";
  } catch (const ERAVeZAZaException& e) {
    EXPECT_STREQ(e.what(), "Nenhum provedor selecionado");
  }
}

namespace {

// An http or https address: a host name (letters, digits, dots and hyphens), an optional port,
// then nothing or a path or query without blanks, quotes or angle brackets ("{name}" placeholders
// of the REST services allowed).
bool EnderecoBemFormado(const std::string& url) {
  // rfind at position 0 tests a prefix. i becomes the first index after the scheme, 8 or 7, and 0
  // stands for no scheme.
  std::size_t i = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (i == 0) return false;
  const std::size_t inicioHost = i;
  // The cast to unsigned char is needed because isalnum has no defined result for negative values,
  // which bytes of accented letters can be.
  while (i < url.size() &&
         (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '.' || url[i] == '-'))
    ++i;
  // Refuses an empty host and one that starts or ends with a dot. The emptiness check comes first,
  // so url[i - 1] is a character of the host.
  if (i == inicioHost || url[inicioHost] == '.' || url[i - 1] == '.') return false;
  if (i < url.size() && url[i] == ':') {
    const std::size_t inicioPorta = ++i;
    while (i < url.size() && std::isdigit(static_cast<unsigned char>(url[i]))) ++i;
    // One to five digits. For a port of 123456 six digits are consumed, 6 > 5, and the address is
    // refused; a bare colon consumes none.
    if (i == inicioPorta || i - inicioPorta > 5) return false;
  }
  // Whatever stopped the host or port must be the end, a slash or a question mark; a blank, a
  // quote or # right after the host fails here.
  if (i < url.size() && url[i] != '/' && url[i] != '?') return false;
  for (; i < url.size(); ++i) {
    // Unsigned, so that bytes from 0x7f up compare as large numbers and non-ASCII text is refused.
    // Braces are not in the list and pass.
    const unsigned char ch = static_cast<unsigned char>(url[i]);
    if (ch <= ' ' || ch >= 0x7f || std::string("\"<>\\^`|").find(ch) != std::string::npos)
      return false;
  }
  return true;
}

}  // namespace

TEST(EnderecoBemFormado, TellsAddressesFromTexts) {
  for (const char* bom : {"https://a.b/c?d=e&f", "http://h:8080/x", "https://h.br?pg=rest",
                          "https://api.exemplo/nfse/{Chave}/eventos", "http://191.252.58.191:83/x"})
    EXPECT_TRUE(EnderecoBemFormado(bom)) << bom;
  // Between them these texts reach each "return false" of the function.
  for (const char* ruim :
       {"", "ftp://a/b", "https//a", "https://", "https://a b/c", "https://a.b/c d", "https://.a/",
        "https://a:/x", "https://a:123456/", "https://a\"b", "https://a.b#x", "www.exemplo.br/ws"})
    EXPECT_FALSE(EnderecoBemFormado(ruim)) << ruim;
}

TEST_F(TTabelaEmbutida, EveryMunicipalityEveryProviderNameAndEveryAddressIsValid) {
  TIniFile ini;
  ini.SetText(Texto());
  // Starts with the five text keys; the loop adds LinkURL and each service name under both the Pro
  // and the Hom prefix. Keys of the table are compared with this set, so a misspelled one fails
  // the test.
  std::set<std::string> chaves = {"Nome", "UF", "Provedor", "Versao", "Params"};
  for (const char* prefixo : {"Pro", "Hom"}) {
    chaves.insert(std::string(prefixo) + "LinkURL");
    for (const char* nome : kServicosTabelaNFSe) chaves.insert(std::string(prefixo) + nome);
  }

  int municipios = 0, comProvedor = 0, enderecos = 0;
  for (const std::string& secao : ini.ReadSections()) {
    SCOPED_TRACE(secao);
    // Seven digits mean a municipality code; any other section must be a provider's.
    const bool municipio =
        secao.size() == 7 && secao.find_first_not_of("0123456789") == std::string::npos;
    if (municipio) {
      ++municipios;
      EXPECT_FALSE(ini.ReadString(secao, "Nome", "").empty());
      EXPECT_EQ(ini.ReadString(secao, "UF", "").size(), 2u);
      const std::string provedor = ini.ReadString(secao, "Provedor", "");
      // An empty provider is allowed but the key must exist, which ReadString with its default
      // could not tell apart.
      EXPECT_TRUE(ini.ValueExists(secao, "Provedor"));
      if (!provedor.empty()) {
        ++comProvedor;
        EXPECT_NE(StrToProvedor(provedor), TnfseProvedor::proNenhum) << provedor;
        // StrToProvedor ignores letter case, so only the round trip shows a wrong spelling.
        EXPECT_EQ(ProvedorToStr(StrToProvedor(provedor)), provedor);  // as the values spell it
      }
      // Versao may be missing, as the lookup then reads 1.00; when present it must convert.
      if (ini.ValueExists(secao, "Versao")) {
        bool ok = false;
        StrToVersaoNFSe(ok, ini.ReadString(secao, "Versao", ""));
        EXPECT_TRUE(ok) << ini.ReadString(secao, "Versao", "");
      }
    } else {
      // a provider section bears the name of a provider value
      EXPECT_NE(StrToProvedor(secao), TnfseProvedor::proNenhum);
      EXPECT_EQ(ProvedorToStr(StrToProvedor(secao)), secao);
    }
    for (const std::string& chave : ini.ReadSection(secao)) {
      EXPECT_TRUE(chaves.count(chave)) << chave;
      // The five text keys are no addresses. Each other key is counted and checked, and an empty
      // value fails too.
      if (chave == "Nome" || chave == "UF" || chave == "Provedor" || chave == "Versao" ||
          chave == "Params")
        continue;
      ++enderecos;
      const std::string url = ini.ReadString(secao, chave, "");
      EXPECT_TRUE(EnderecoBemFormado(url)) << chave << "=" << url;
    }
  }
  EXPECT_EQ(municipios, 5571);  // every municipality of the IBGE list
  // Floors rather than exact counts, so that the table may grow, while a table that lost most of
  // its providers or addresses fails.
  EXPECT_GT(comProvedor, 3000);
  EXPECT_GT(enderecos, 400);
}

}  // namespace
