#include "dfe/core/ZEVaVArConfiguracoes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace fs = std::filesystem;

namespace {

using teste::TPastaTemporaria;

class TDFeTeste : public TZEVaVAr {
 public:
  std::string GetNomeModeloDFe() const override { return "NFe"; }

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override {
    return std::make_unique<TConfiguracoes>(this, "NFe");
  }
};

std::string XOR(const std::string& t, const std::string& k) {
  std::string r = t;
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i] != k[i % k.size()]) r[i] = static_cast<char>(r[i] ^ k[i % k.size()]);
  return r;
}

TEST(TConfiguracoes, Defaults) {
  TDFeTeste dfe;
  TConfiguracoes& c = dfe.Configuracoes();
  EXPECT_EQ(c.SessaoIni(), "NFe");
  EXPECT_EQ(c.ChaveCryptINI(), "");
  const TGeralConf& g = c.Geral();
  EXPECT_EQ(g.SSLLib(), TSSLLib::libNone);
  EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryNone);
  EXPECT_EQ(g.SSLHttpLib(), TSSLHttpLib::httpNone);
  EXPECT_EQ(g.SSLXmlSignLib(), TSSLXmlSignLib::xsNone);
  EXPECT_EQ(g.FormaEmissao(), TpcnTipoEmissao::teNormal);
  EXPECT_EQ(g.FormaEmissaoCodigo(), 1);
  EXPECT_TRUE(g.Salvar());
  EXPECT_TRUE(g.ExibirErroSchema());
  EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  EXPECT_TRUE(g.RetirarAcentos());
  EXPECT_TRUE(g.RetirarEspacos());
  EXPECT_FALSE(g.IdentarXML());
  EXPECT_TRUE(g.ValidarDigest());
  const TWebServicesConf& w = c.WebServices();
  EXPECT_EQ(w.UF(), "SP");
  EXPECT_EQ(w.UFCodigo(), 35);
  EXPECT_EQ(w.Ambiente(), TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(w.AmbienteCodigo(), 2);
  EXPECT_FALSE(w.Visualizar());
  EXPECT_EQ(w.AguardarConsultaRet(), 0u);
  EXPECT_EQ(w.Tentativas(), 5);
  EXPECT_EQ(w.IntervaloTentativas(), 1000u);
  EXPECT_FALSE(w.AjustaAguardaConsultaRet());
  EXPECT_FALSE(w.Salvar());
  EXPECT_EQ(w.TimeOut(), 5000);
  EXPECT_FALSE(w.TimeOutPorThread());
  EXPECT_EQ(w.SSLType(), TSSLType::LT_TLSv1_2);
  EXPECT_EQ(w.QuebradeLinha(), "|");
  EXPECT_EQ(w.TimeZoneConf().ModoDeteccao(), TTimeZoneModoDeteccao::tzPCN);
  EXPECT_EQ(w.ResourceName(), "VUDeDodeduro");
  EXPECT_TRUE(w.Params().empty());
  const TCertificadosConf& ce = c.Certificados();
  EXPECT_EQ(ce.Senha(), "");
  EXPECT_TRUE(ce.VerificarValidade());
  TArquivosConf& a = c.Arquivos();
  const std::string app = fs::canonical("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(a.PathSalvar(), app + "Docs/");
  EXPECT_EQ(a.PathSchemas(), app + "Schemas/");
  EXPECT_EQ(a.IniServicos(), app + "VUDeDodeduro.ini");
  EXPECT_EQ(ce.PastaACs(), app + "ACs/");
  EXPECT_TRUE(a.Salvar());
  EXPECT_FALSE(a.AdicionarLiteral() || a.SepararPorCNPJ() || a.SepararPorIE() ||
               a.SepararPorModelo() || a.SepararPorAno() || a.SepararPorMes() || a.SepararPorDia());
  EXPECT_EQ(c.RespTec().IdCSRT(), 0);
  EXPECT_EQ(c.RespTec().CSRT(), "");

  TConfiguracoes solta(nullptr);  // without an owner no folder default is taken
  EXPECT_EQ(solta.Arquivos().PathSalvar(), "");
}

TEST(TConfiguracoes, SetterRules) {
  TDFeTeste dfe;
  TWebServicesConf& w = dfe.Configuracoes().WebServices();
  struct UFRow {
    const char* name;
    const char* valor;
    const char* uf;
    int codigo;
  } ufs[] = {{"state acronym", "BA", "BA", 29},
             {"lower case is ignored", "rj", "BA", 29},
             {"abroad is not a state", "EX", "BA", 29},
             {"empty is ignored", "", "BA", 29},
             {"Federal District", "DF", "DF", 53}};
  for (const auto& r : ufs) {
    SCOPED_TRACE(r.name);
    w.SetUF(r.valor);
    EXPECT_EQ(w.UF(), r.uf);
    EXPECT_EQ(w.UFCodigo(), r.codigo);
  }
  w.SetTentativas(0);
  EXPECT_EQ(w.Tentativas(), 5);
  w.SetTentativas(-3);
  EXPECT_EQ(w.Tentativas(), 5);
  w.SetTentativas(2);
  EXPECT_EQ(w.Tentativas(), 2);
  w.SetIntervaloTentativas(999);
  EXPECT_EQ(w.IntervaloTentativas(), 1000u);
  w.SetIntervaloTentativas(2500);
  EXPECT_EQ(w.IntervaloTentativas(), 2500u);

  TArquivosConf& a = dfe.Configuracoes().Arquivos();
  a.SetSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.SetSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());
  a.SetPathSalvar("  /tmp/x  ");
  EXPECT_EQ(a.PathSalvar(), "/tmp/x/");

  TGeralConf& g = dfe.Configuracoes().Geral();
  g.SetFormatoAlerta("sem marcadores");
  EXPECT_EQ(g.FormatoAlerta(), TGeralConf::FormatoAlertaPadrao);
  g.SetFormatoAlerta("%MSG%");
  EXPECT_EQ(g.FormatoAlerta(), "%MSG%");

  TCertificadosConf& ce = dfe.Configuracoes().Certificados();
  ce.SetNumeroSerie(" 1a 2b 3c ");
  EXPECT_EQ(ce.NumeroSerie(), "1A2B3C");
  ce.SetSenha("senha1");
  EXPECT_EQ(ce.Senha(), "senha1");
  EXPECT_EQ(dfe.SSL().Senha(), "senha1");
  ce.SetPastaACs(" /etc/acs ");
  EXPECT_EQ(ce.PastaACs(), "/etc/acs/");
  EXPECT_EQ(dfe.SSL().PastaACs(), "/etc/acs/");
}

TEST(TConfiguracoes, PresetFollowsTheThreeBackEnds) {
  TDFeTeste dfe;
  TGeralConf& g = dfe.Configuracoes().Geral();
  g.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
  g.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
  EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
  g.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  EXPECT_EQ(g.SSLLib(), TSSLLib::libOpenSSL);
  g.SetSSLHttpLib(TSSLHttpLib::httpNone);
  EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
  g.SetSSLLib(TSSLLib::libNone);
  EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryNone);
  EXPECT_EQ(g.SSLXmlSignLib(), TSSLXmlSignLib::xsNone);
  EXPECT_EQ(dfe.SSL().SSLCryptLib(), TSSLCryptLib::cryNone);
  g.SetSSLLib(TSSLLib::libCustom);  // changes none of the three
  EXPECT_EQ(g.SSLLib(), TSSLLib::libCustom);
  EXPECT_EQ(g.SSLCryptLib(), TSSLCryptLib::cryNone);
}

TEST(TConfiguracoes, PresetSetsItsThreeBackEnds) {
  struct Row {
    const char* name;
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib xmlSign;
  } rows[] = {
      {"OpenSSL", TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL,
       TSSLXmlSignLib::xsLibXml2},
      {"store", TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp,
       TSSLXmlSignLib::xsLibXml2},
      {"none", TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone,
       TSSLXmlSignLib::xsNone},
  };
  TDFeTeste dfe;
  TGeralConf& g = dfe.Configuracoes().Geral();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    g.SetSSLLib(row.lib);
    EXPECT_EQ(g.SSLLib(), row.lib);
    EXPECT_EQ(g.SSLCryptLib(), row.crypt);
    EXPECT_EQ(g.SSLHttpLib(), row.http);
    EXPECT_EQ(g.SSLXmlSignLib(), row.xmlSign);
    EXPECT_EQ(dfe.SSL().SSLHttpLib(), row.http);
  }
}

// ---------------------------------------------------------------------------------------------
// INI persistence

class TConfiguracoesIni : public ::testing::Test {
 protected:
  void Preparar(TConfiguracoes& c) { c.SetArquivoChaveINI(tmp.Texto() + "chaves/chave-ini.key"); }
  TPastaTemporaria tmp;
};

TEST_F(TConfiguracoesIni, RoundTripWithSecretsProtected) {
  const std::string senha = "SenhaDoCertificado#1";
  const std::string proxySenha = "ProxyS3cret";
  const std::string csrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  const std::string chave = "chave-da-aplicacao";
  TIniFile ini;
  {
    TDFeTeste dfe;
    TConfiguracoes& c = dfe.Configuracoes();
    Preparar(c);
    c.SetChaveCryptINI(chave);
    c.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    c.Geral().SetFormaEmissao(TpcnTipoEmissao::teSVCRS);
    c.Geral().SetIdentarXML(true);
    c.WebServices().SetUF("MG");
    c.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    c.WebServices().SetProxyHost("proxy.local");
    c.WebServices().SetProxyPort("3128");
    c.WebServices().SetProxyUser("operador");
    c.WebServices().SetProxyPass(proxySenha);
    c.WebServices().SetTimeOut(60000);
    c.WebServices().SetTentativas(9);
    c.WebServices().SetSSLType(TSSLType::LT_TLSv1_3);
    c.WebServices().TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    c.WebServices().TimeZoneConf().SetTimeZoneStr("-04:00");
    c.Certificados().SetArquivoPFX("/certs/empresa.pfx");
    c.Certificados().SetDadosPFX(std::string("\x30\x82\x00\xff", 4));
    c.Certificados().SetSenha(senha);
    c.Arquivos().SetPathSalvar("/dados/docs");
    c.Arquivos().SetSepararPorDia(true);
    c.RespTec().SetIdCSRT(1);
    c.RespTec().SetCSRT(csrt);
    c.GravarIni(ini);
  }
  const std::string texto = ini.GetText();
  // None of the secrets is readable in the file, neither plain nor in the older reversible form.
  for (const std::string& s : {senha, proxySenha, csrt}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(texto.find(s), std::string::npos);
    EXPECT_EQ(texto.find(CodificarBase64(s)), std::string::npos);
    EXPECT_EQ(texto.find(CodificarBase64(XOR(s, chave))), std::string::npos);
  }
  EXPECT_EQ(ini.ReadString("DFe", "Senha", "").rfind("enc1:", 0), 0u);
  EXPECT_EQ(ini.ReadString("Proxy", "Senha", "").rfind("enc1:", 0), 0u);
  EXPECT_EQ(ini.ReadString("NFe", "CSRT", "").rfind("enc1:", 0), 0u);
  EXPECT_EQ(ini.ReadString("DFe", "SSLCryptLib", ""), "1");
  EXPECT_EQ(ini.ReadString("NFe", "FormaEmissao", ""), "6");
  EXPECT_EQ(ini.ReadString("DFe", "DadosPFX", ""), "MIIA/w==");

  struct stat st {};
  ASSERT_EQ(::stat((tmp.Texto() + "chaves/chave-ini.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  TDFeTeste outro;
  TConfiguracoes& c = outro.Configuracoes();
  Preparar(c);
  c.SetChaveCryptINI(chave);
  c.LerIni(ini);
  EXPECT_EQ(c.Geral().SSLLib(), TSSLLib::libOpenSSL);
  EXPECT_EQ(c.Geral().FormaEmissao(), TpcnTipoEmissao::teSVCRS);
  EXPECT_TRUE(c.Geral().IdentarXML());
  EXPECT_EQ(c.WebServices().UF(), "MG");
  EXPECT_EQ(c.WebServices().Ambiente(), TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(c.WebServices().ProxyHost(), "proxy.local");
  EXPECT_EQ(c.WebServices().ProxyPort(), "3128");
  EXPECT_EQ(c.WebServices().ProxyUser(), "operador");
  EXPECT_EQ(c.WebServices().ProxyPass(), proxySenha);
  EXPECT_EQ(c.WebServices().TimeOut(), 60000);
  EXPECT_EQ(c.WebServices().Tentativas(), 9);
  EXPECT_EQ(c.WebServices().SSLType(), TSSLType::LT_TLSv1_3);
  EXPECT_EQ(c.WebServices().TimeZoneConf().ModoDeteccao(), TTimeZoneModoDeteccao::tzManual);
  EXPECT_EQ(c.WebServices().TimeZoneConf().TimeZoneStr(), "-04:00");
  EXPECT_EQ(c.Certificados().ArquivoPFX(), "/certs/empresa.pfx");
  EXPECT_EQ(c.Certificados().DadosPFX(), std::string("\x30\x82\x00\xff", 4));
  EXPECT_EQ(c.Certificados().Senha(), senha);
  EXPECT_EQ(c.Arquivos().PathSalvar(), "/dados/docs/");
  EXPECT_TRUE(c.Arquivos().SepararPorDia());
  EXPECT_TRUE(c.Arquivos().SepararPorMes());
  EXPECT_EQ(c.RespTec().IdCSRT(), 1);
  EXPECT_EQ(c.RespTec().CSRT(), csrt);
  // the facade got what was read
  EXPECT_EQ(outro.SSL().Senha(), senha);
  EXPECT_EQ(outro.SSL().ProxyPass(), proxySenha);
  EXPECT_EQ(outro.SSL().TimeOut(), 60000);

  // another application key cannot read them: the secrets stay as they were
  TDFeTeste estranho;
  Preparar(estranho.Configuracoes());
  estranho.Configuracoes().SetChaveCryptINI("outra-chave");
  estranho.Configuracoes().LerIni(ini);
  EXPECT_EQ(estranho.Configuracoes().Certificados().Senha(), "");
  EXPECT_EQ(estranho.Configuracoes().WebServices().ProxyPass(), "");
  EXPECT_EQ(estranho.Configuracoes().RespTec().CSRT(), "");
}

TEST_F(TConfiguracoesIni, WithoutApplicationKeySecretsAreNotWritten) {
  TDFeTeste dfe;
  Preparar(dfe.Configuracoes());
  dfe.Configuracoes().Certificados().SetSenha("x1");
  dfe.Configuracoes().WebServices().SetProxyPass("x2");
  dfe.Configuracoes().RespTec().SetCSRT("x3");
  TIniFile ini;
  dfe.Configuracoes().GravarIni(ini);
  EXPECT_FALSE(ini.ValueExists("DFe", "Senha"));
  EXPECT_FALSE(ini.ValueExists("Proxy", "Senha"));
  EXPECT_FALSE(ini.ValueExists("NFe", "CSRT"));
  EXPECT_FALSE(fs::exists(tmp.Texto() + "chaves/chave-ini.key"));
}

TEST_F(TConfiguracoesIni, KeyFileOthersCanReadIsRefused) {
  fs::create_directories(tmp.Texto() + "chaves");
  {
    std::ofstream f(tmp.Texto() + "chaves/chave-ini.key", std::ios::binary);
    f << std::string(32, 'k');
  }
  ::chmod((tmp.Texto() + "chaves/chave-ini.key").c_str(), 0644);
  TDFeTeste dfe;
  Preparar(dfe.Configuracoes());
  dfe.Configuracoes().SetChaveCryptINI("k");
  dfe.Configuracoes().Certificados().SetSenha("segredo");
  TIniFile ini;
  dfe.Configuracoes().GravarIni(ini);
  EXPECT_FALSE(ini.ValueExists("DFe", "Senha"));
}

TEST_F(TConfiguracoesIni, OlderFilesAreStillRead) {
  const std::string chave = "minhachave";
  TIniFile ini;
  ini.WriteString("DFe", "Senha", CodificarBase64(XOR("certpass", chave)));
  ini.WriteString("Proxy", "Servidor", "proxy.host");
  ini.WriteString("Proxy", "Senha", CodificarBase64(XOR("proxypass", chave)));
  ini.WriteString("NFe", "CSRT", "CSRTEMCLARO");
  TDFeTeste dfe;
  Preparar(dfe.Configuracoes());
  dfe.Configuracoes().SetChaveCryptINI(chave);
  dfe.Configuracoes().LerIni(ini);
  EXPECT_EQ(dfe.Configuracoes().Certificados().Senha(), "certpass");
  EXPECT_EQ(dfe.Configuracoes().WebServices().ProxyPass(), "proxypass");
  EXPECT_EQ(dfe.Configuracoes().RespTec().CSRT(), "CSRTEMCLARO");

  // without an application key: the certificate password was Base64 only, the proxy password
  // enciphered under the proxy host
  TIniFile antigo;
  antigo.WriteString("DFe", "Senha", CodificarBase64("semchave"));
  antigo.WriteString("Proxy", "Servidor", "proxy.host");
  antigo.WriteString("Proxy", "Senha", CodificarBase64(XOR("pp", "proxy.host")));
  TDFeTeste sem;
  Preparar(sem.Configuracoes());
  sem.Configuracoes().LerIni(antigo);
  EXPECT_EQ(sem.Configuracoes().Certificados().Senha(), "semchave");
  EXPECT_EQ(sem.Configuracoes().WebServices().ProxyPass(), "pp");
}

TEST_F(TConfiguracoesIni, BadValuesInTheFileKeepTheCurrentOnes) {
  TIniFile ini;
  ini.SetText(
      "[DFe]\nUF=xx\nSSLCryptLib=77\n[NFe]\nAmbiente=9\nTentativas=0\nIntervaloTentativas=10\n");
  TDFeTeste dfe;
  dfe.Configuracoes().LerIni(ini);
  EXPECT_EQ(dfe.Configuracoes().WebServices().UF(), "SP");
  EXPECT_EQ(dfe.Configuracoes().Geral().SSLCryptLib(), TSSLCryptLib::cryNone);
  EXPECT_EQ(dfe.Configuracoes().WebServices().Ambiente(), TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(dfe.Configuracoes().WebServices().Tentativas(), 5);
  EXPECT_EQ(dfe.Configuracoes().WebServices().IntervaloTentativas(), 1000u);
}

TEST(TConfiguracoesParams, FromFileAndMissingFile) {
  TPastaTemporaria tmp;
  std::ofstream(tmp.Texto() + "tabela.ini") << "[NFe_SP_P]\r\nNfeStatusServico_4.00=https://x\r\n";
  TDFeTeste dfe;
  dfe.Configuracoes().LerParams(tmp.Texto() + "tabela.ini");
  EXPECT_EQ(dfe.Configuracoes().WebServices().Params(),
            std::vector<std::string>({"[NFe_SP_P]", "NfeStatusServico_4.00=https://x"}));
  try {
    dfe.Configuracoes().LerParams(tmp.Texto() + "nada.ini");
    ADD_FAILURE();
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Arquivo de Parâmetro não encontrado: " + tmp.Texto() + "nada.ini");
  }
}

// ---------------------------------------------------------------------------------------------
// GetPath

TEST(TArquivosConf, GetPathSubFolders) {
  TPastaTemporaria tmp;
  const TDateTime marco = TDateTime::EncodeDate(2024, 3, 5);
  struct Row {
    const char* name;
    bool cnpj, ie, modelo, ano, mes, dia, literal;
    std::string aPath, literalTexto, modeloDescr;
    std::string esperado;  // relative to the temporary folder
  } rows[] = {
      {"no separation", false, false, false, false, false, false, false, "", "", "", "docs/"},
      {"month alone is year and month", false, false, false, false, true, false, false, "", "", "",
       "docs/202403/"},
      {"year and month", false, false, false, true, true, false, false, "", "", "",
       "docs/2024/03/"},
      {"year, month and day", false, false, false, true, true, true, false, "", "", "",
       "docs/2024/03/05/"},
      {"CNPJ digits and IE digits", true, true, false, false, false, false, false, "", "", "",
       "docs/12345678000195/123456789/"},
      {"model from the component", false, false, true, false, false, false, false, "", "", "",
       "docs/NFe/"},
      {"model given", false, false, true, false, false, false, false, "", "", "NFCe", "docs/NFCe/"},
      {"literal", false, false, false, false, false, false, true, "", "Inu", "", "docs/Inu/"},
      {"literal not repeated", false, false, false, false, false, false, true, "base/Inu", "Inu",
       "", "base/Inu/"},
      {"everything in the default order", true, false, true, false, true, false, true, "", "Evento",
       "", "docs/12345678000195/NFe/202403/Evento/"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TDFeTeste dfe;
    TArquivosConf& a = dfe.Configuracoes().Arquivos();
    a.SetPathSalvar(tmp.Texto() + "docs");
    a.SetSepararPorCNPJ(r.cnpj);
    a.SetSepararPorIE(r.ie);
    a.SetSepararPorModelo(r.modelo);
    a.SetSepararPorAno(r.ano);
    a.SetSepararPorMes(r.mes);
    a.SetSepararPorDia(r.dia);
    a.SetAdicionarLiteral(r.literal);
    std::string base = r.aPath.empty() ? "" : tmp.Texto() + r.aPath;
    std::string pasta =
        a.GetPath(base, r.literalTexto, "12.345.678/0001-95", "123.456.789", marco, r.modeloDescr);
    EXPECT_EQ(pasta, tmp.Texto() + r.esperado);
    EXPECT_TRUE(fs::is_directory(pasta));
  }
}

TEST(TArquivosConf, OrderIsFixedByTheFirstCall) {
  TPastaTemporaria tmp;
  TDFeTeste dfe;
  TArquivosConf& a = dfe.Configuracoes().Arquivos();
  a.SetPathSalvar(tmp.Texto());
  a.SetSepararPorIE(true);
  EXPECT_EQ(a.GetPath("", "", "", "11"), tmp.Texto() + "11/");
  a.SetSepararPorCNPJ(true);
  EXPECT_EQ(a.GetPath("", "", "12345678000195", "11"), tmp.Texto() + "11/");
  EXPECT_EQ(a.OrdenacaoPath().Count(), 1);
  a.OrdenacaoPath().Clear();
  EXPECT_EQ(a.GetPath("", "", "12345678000195", "11"), tmp.Texto() + "12345678000195/11/");
  // no CNPJ given and no certificate at hand: no CNPJ folder
  EXPECT_EQ(a.GetPath("", "", "", "11"), tmp.Texto() + "11/");
}

TEST(TArquivosConf, CertificateCNPJNamesTheFolderWhenNoneIsGiven) {
  TPastaTemporaria tmp;
  TDFeTeste dfe;
  const auto& certs = teste::Certificados();
  TConfiguracoes& c = dfe.Configuracoes();
  c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  c.Certificados().SetArquivoPFX(certs.EmpresaPfx);
  c.Certificados().SetSenha(certs.Senha);
  c.Arquivos().SetPathSalvar(tmp.Texto());
  c.Arquivos().SetSepararPorCNPJ(true);
  EXPECT_EQ(c.Arquivos().GetPath("", ""), tmp.Texto() + "11222333000181/");
  EXPECT_EQ(c.Arquivos().GetPath("", "", "99.888.777/0001-66"), tmp.Texto() + "99888777000166/");
}

TEST(TArquivosConf, DownloadFolders) {
  TPastaTemporaria tmp;
  TDFeTeste dfe;
  TArquivosConf& a = dfe.Configuracoes().Arquivos();
  a.SetPathSalvar(tmp.Texto());
  a.DownloadDFe().SepararPorNome = true;
  a.SetAdicionarLiteral(true);
  EXPECT_EQ(a.GetPathDownload("Empresa Ltda."), tmp.Texto() + "EmpresaLtda/Down/");
  EXPECT_EQ(a.DownloadDFe().PathDownload, tmp.Texto());
  EXPECT_EQ(a.GetPathDownloadEvento(TpcnTpEvento::teCCe, "Empresa Ltda."),
            tmp.Texto() + "EmpresaLtda/Evento/" + TpEventoParaNome(TpcnTpEvento::teCCe) + "/");
}

}  // namespace
