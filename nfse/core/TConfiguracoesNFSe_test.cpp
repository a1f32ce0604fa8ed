#include "nfse/core/TConfiguracoesNFSe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nfse/core/TConfigGeral.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProviderFalso.h"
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

class TConfiguracoesNFSeTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt, [](TRAZeROVaZ&) {
      auto p = std::make_shared<TProviderFalso>("Betha");
      p->ConfigGeral().Layout = TLayout::loProprio;
      return p;
    });
    TRAZeROVaZProviderManager::Registrar(
        TnfseProvedor::proPadraoNacional, std::nullopt,
        [](TRAZeROVaZ&) { return std::make_shared<TProviderFalso>("Nacional"); });
    comp.Configuracoes().WebServices().Params() = kTabela;
  }
  void TearDown() override {
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proPadraoNacional);
  }
  TGeralConfNFSe& Geral() { return comp.Configuracoes().Geral(); }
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

  Geral().SetCodigoMunicipio(1000002);
  EXPECT_EQ(Geral().Versao(), TVersaoNFSe::ve100);  // no Versao key
}

TEST_F(TConfiguracoesNFSeTeste, MunicipalityLookupFailures) {
  EXPECT_EQ(Erro(1000004),
            "CodIBGE/Município: [1000004/Sem Provedor] não está associado a nenhum Provedor.");
  EXPECT_EQ(Geral().CodigoMunicipio(), 1000004);  // stored all the same
  EXPECT_EQ(Erro(9999999), "Código do Município [9999999] não Encontrado.");
  EXPECT_EQ(Erro(1000005), "Código do Município [1000005] não Encontrado.");
  EXPECT_FALSE(comp.Provider());
}

// A services table beside the program replaces the built-in one: its municipality entries and a
// provider's namespaces are no addresses; an address without https refuses the whole table.
TEST_F(TConfiguracoesNFSeTeste, ATableBesideTheProgramIsReadWhenItsAddressesAreHttps) {
  teste::TPastaTemporaria pasta("nfse_tabela_");
  const std::string arquivo = pasta.Texto() + "DEZiDOVuDAdudirad.ini";
  const std::string tabela =
      "[1000002]\nNome=Cidade Simples\nUF=SC\nProvedor=Betha\nVersao=2.04\n[Betha]\n"
      "ProRecepcionar=https://betha/pro\nProNameSpace=http://www.abrasf.org.br/nfse.xsd\n"
      "HomSoapAction=http://betha/acao\nProLinkURL=http://betha/nota\nParams=Aliquota4Casas:\n";
  std::ofstream(arquivo, std::ios::binary) << tabela;
  TRAZeROVaZ c;
  c.Configuracoes().Arquivos().SetIniServicos(arquivo);
  c.Configuracoes().Geral().SetCodigoMunicipio(1000002);
  EXPECT_EQ(c.Configuracoes().Geral().xMunicipio(), "Cidade Simples");
  EXPECT_EQ(c.Configuracoes().Geral().Versao(), TVersaoNFSe::ve204);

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
  auto antes = comp.Provider();
  Geral().SetCodigoMunicipio(0);
  EXPECT_EQ(comp.Provider(), antes);
  EXPECT_EQ(Geral().Provedor(), TnfseProvedor::proBetha);
}

TEST_F(TConfiguracoesNFSeTeste, AddressesOfTheCityOrOfItsProvider) {
  TIniFile ini;
  ini.SetStrings(kTabela);
  struct Caso {
    const char* nome;
    std::string cidade;
    TnfseProvedor provedor;
    std::string proRecepcionar, proConsultarLote, proCancelar, homRecepcionar, link, ns, params;
  };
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
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TConfigWebServices w;
    TConfigGeral g;
    std::string prov = c.provedor == TnfseProvedor::proPadraoNacional ? "PadraoNacional" : "Betha";
    CarregarEnderecosMunicipio(w, g, ini, c.cidade, prov, c.provedor);
    EXPECT_EQ(w.Producao.Recepcionar, c.proRecepcionar);
    EXPECT_EQ(w.Producao.TesteEnvio, c.proRecepcionar);
    EXPECT_EQ(w.Producao.ConsultarLote, c.proConsultarLote);
    EXPECT_EQ(w.Producao.CancelarNFSe, c.proCancelar);
    EXPECT_EQ(w.Homologacao.Recepcionar, c.homRecepcionar);
    EXPECT_EQ(w.Producao.LinkURL, c.link);
    EXPECT_EQ(w.Producao.NameSpace, c.ns);
    EXPECT_EQ(g.Params.AsString(), c.params);
  }
}

TEST_F(TConfiguracoesNFSeTeste, BuiltInTableKnowsTheNationalStandardAndSaoPaulo) {
  TRAZeROVaZ novo;
  TRAZeROVaZProviderManager::Registrar(
      TnfseProvedor::proISSSaoPaulo, std::nullopt,
      [](TRAZeROVaZ&) { return std::make_shared<TProviderFalso>("SP"); });
  novo.Configuracoes().Arquivos().SetIniServicos("/nao/existe.ini");
  novo.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  EXPECT_EQ(novo.Configuracoes().Geral().xMunicipio(), "São Paulo");
  EXPECT_EQ(novo.Configuracoes().Geral().Provedor(), TnfseProvedor::proISSSaoPaulo);
  TRAZeROVaZProviderManager::Remover(TnfseProvedor::proISSSaoPaulo);

  TIniFile ini;
  ini.SetStrings(novo.Configuracoes().WebServices().Params());
  TConfigWebServices w;
  TConfigGeral g;
  CarregarEnderecosMunicipio(w, g, ini, "3550308", "ISSSaoPaulo", TnfseProvedor::proISSSaoPaulo);
  EXPECT_EQ(w.Producao.Recepcionar, "https://nfe.prefeitura.sp.gov.br/ws/lotenfe.asmx");
  EXPECT_EQ(w.Homologacao.Recepcionar, "");  // present but empty; no provider section
  CarregarEnderecosMunicipio(w, g, ini, "3550308", "PadraoNacional",
                             TnfseProvedor::proPadraoNacional);
  EXPECT_EQ(w.Homologacao.Recepcionar, "https://sefin.producaorestrita.nfse.gov.br/SefinNacional");
}

TEST_F(TConfiguracoesNFSeTeste, FoldersOfTheIssuer) {
  teste::TPastaTemporaria pasta;
  TArquivosConfNFSe& a = comp.Configuracoes().Arquivos();
  a.PathGer = pasta.Pasta().string() + "/ger";
  EXPECT_EQ(a.GetPathRPS(), pasta.Pasta().string() + "/ger/Recibos/");
  EXPECT_EQ(a.GetPathEvento(), pasta.Pasta().string() + "/ger/Eventos/");
  a.PathCan = pasta.Pasta().string() + "/can";
  EXPECT_EQ(a.GetPathCan(), pasta.Pasta().string() + "/can/");
  EXPECT_EQ(a.GetPathEvento(), pasta.Pasta().string() + "/can/");
  EXPECT_TRUE(std::filesystem::is_directory(pasta.Pasta().string() + "/ger/Recibos"));

  TRAZeROVaZ outro;
  TArquivosConfNFSe& b = outro.Configuracoes().Arquivos();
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
  EXPECT_TRUE(comp.Provider()->ConfigGeral().TabServicosExt);
  comp.Configuracoes().Arquivos().SetTabServicosExt(false);
  EXPECT_FALSE(comp.Provider()->ConfigGeral().TabServicosExt);
}

class TConfiguracoesNFSeIni : public TConfiguracoesNFSeTeste {
 protected:
  void Preencher(TConfiguracoesNFSe& c) {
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
    EXPECT_EQ(gravado.rfind("enc1:", 0), 0u) << gravado;
  }
  EXPECT_EQ(ini.GetText().find("s3nh@"), std::string::npos);

  TRAZeROVaZ outro;
  TConfiguracoesNFSe& d = outro.Configuracoes();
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
  outro.Configuracoes().Geral().Emitente.WSSenha = "anterior";
  outro.Configuracoes().LerIni(ini);
  EXPECT_EQ(outro.Configuracoes().Geral().Emitente.WSSenha, "anterior");
}

TEST_F(TConfiguracoesNFSeIni, LoadingRunsTheLookupWithTheLayoutInForce) {
  TIniFile ini;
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

}  // namespace
