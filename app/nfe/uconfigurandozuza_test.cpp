/*
 * Checks the component's settings after the two configuration stages, against a test database and,
 * in the last two tests, a loopback SEFAZ server. The database tests write company 1's
 * configuration row, run TelaZuza and ConfigurandoZuza on a fresh component and read its settings
 * back. The loopback tests go on to send a status request and look at the certificate and XML the
 * server received. Reconfiguring the same component after changing the row shows what must not be
 * carried over from one call to the next.
 */
#include "app/nfe/uconfigurandozuza.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/crypto/testsupport/TokenTeste.h"

namespace {

// One configuration row as stored text, followed by the settings it must lead to. The text members
// allow empty and unexpected values, which is where the fallbacks show.
struct TCasoConfig {
  const char* nome;
  const char* ambiente;
  const char* ssllib;
  const char* ssltype;
  const char* uf;
  TpcnTipoAmbiente esperaAmbiente;
  TSSLCryptLib esperaCrypt;
  TSSLHttpLib esperaHttp;
  TSSLType esperaTipo;
  // Neither configuration stage sets the number of attempts outside BA, so the 5 in those cases is
  // the component's own default, and only the BA case expects 10.
  int esperaTentativas;
  unsigned esperaAguardar, esperaIntervalo;
};

// The emission screen's own values (10000 / 2000) stay for every state but BA.
const TCasoConfig kCasos[] = {
    {"producao", "P", "0", "5", "SP", TpcnTipoAmbiente::taProducao, TSSLCryptLib::cryOpenSSL,
     TSSLHttpLib::httpOpenSSL, TSSLType::LT_TLSv1_2, 5, 10000, 2000},
    {"homologacao_H", "H", "1", "6", "SP", TpcnTipoAmbiente::taHomologacao,
     TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLType::LT_TLSv1_3, 5, 10000, 2000},
    {"ambiente_vazio_ssllib_vazio", "", "", "", "MG", TpcnTipoAmbiente::taHomologacao,
     TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLType::LT_TLSv1_2, 5, 10000, 2000},
    {"ambiente_minusculo_tipo_8", "p", "0", "8", "RJ", TpcnTipoAmbiente::taHomologacao,
     TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLType::LT_TLSv1_2, 5, 10000, 2000},
    {"tipo_0_todos", "P", "0", "0", "SP", TpcnTipoAmbiente::taProducao, TSSLCryptLib::cryOpenSSL,
     TSSLHttpLib::httpOpenSSL, TSSLType::LT_all, 5, 10000, 2000},
    {"bahia", "H", "0", "", "BA", TpcnTipoAmbiente::taHomologacao, TSSLCryptLib::cryOpenSSL,
     TSSLHttpLib::httpOpenSSL, TSSLType::LT_TLSv1_2, 10, 30000, 5000},
};

// GoogleTest builds the fixture anew for each test, so configuration written by one test is not
// seen by the next. Cases looped inside one test do share the database, and Configura overwrites
// the five columns each time.
class ConfigurandoZuzaTest : public ::testing::Test {
 protected:
  // Updates company 1 only. The state is stored as an id looked up from its two-letter code, so
  // the code must exist in the uf table for the component to receive it.
  void Configura(const std::string& serie, const std::string& ambiente, const std::string& ssllib,
                 const std::string& ssltype, const std::string& uf) {
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_certificado_digital = ?, "
                    "config_ambiente = ?, config_ssllib = ?, config_ssltype = ?, "
                    "config_fk_uf_web_service = (select uf_id from uf where uf_sigla = ?) "
                    "where config_fk_empresa = 1",
                    {Txt(serie), Txt(ambiente), Txt(ssllib), Txt(ssltype), Txt(uf)});
  }
  TNFeBanco banco;
};

TEST_F(ConfigurandoZuzaTest, ConfigurationColumnsDecideTheComponent) {
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(caso.nome);
    // The serial is stored with spaces and lower-case letters on purpose: " 0a 1b " has to come
    // out of the component as "0A1B", although ConfigurandoZuza passes the column on unchanged.
    Configura(" 0a 1b ", caso.ambiente, caso.ssllib, caso.ssltype, caso.uf);
    TZUZaNFe zuza;
    TelaZuza(TTelaZuza::tzEmissao, zuza);
    // A contingency type is passed so that the later check on FormaEmissao cannot succeed merely
    // because the component starts with teNormal.
    ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teSVCAN, zuza);
    const auto& c = zuza.Configuracoes();
    EXPECT_EQ(c.WebServices().Ambiente(), caso.esperaAmbiente);
    EXPECT_EQ(c.WebServices().UF(), caso.uf);
    EXPECT_EQ(c.Geral().SSLCryptLib(), caso.esperaCrypt);
    EXPECT_EQ(c.Geral().SSLHttpLib(), caso.esperaHttp);
    EXPECT_EQ(c.Geral().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(c.WebServices().SSLType(), caso.esperaTipo);
    // The type is checked in the settings and again in the SSL object, since a value that stayed
    // in the settings would not affect the connection.
    EXPECT_EQ(zuza.SSL().SSLType(), caso.esperaTipo);
    // The emission preset set 45000 before, so 60000 proves that the second stage ran over it.
    EXPECT_EQ(c.WebServices().TimeOut(), 60000);
    EXPECT_EQ(c.WebServices().Tentativas(), caso.esperaTentativas);
    EXPECT_EQ(c.WebServices().AguardarConsultaRet(), caso.esperaAguardar);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), caso.esperaIntervalo);
    EXPECT_EQ(c.Geral().FormaEmissao(), TpcnTipoEmissao::teSVCAN);
    EXPECT_EQ(c.Geral().VersaoDF(), TpcnVersaoDF::ve400);
    EXPECT_TRUE(c.Geral().ExibirErroSchema());
    EXPECT_TRUE(c.Arquivos().SepararPorCNPJ());
    EXPECT_EQ(c.Certificados().NumeroSerie(), "0A1B");
  }
}

TEST_F(ConfigurandoZuzaTest, FoldersAreMadeBelowTheProgramFolder) {
  Configura("0A1B", "H", "0", "", "SP");
  TZUZaNFe zuza;
  // TelaZuza is not called here: the folders and paths depend on ConfigurandoZuza alone.
  ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teNormal, zuza);
  const std::string programa = banco.pasta.Folder().string() + "/";
  for (const char* p : {"NFe", "NFe/Evento", "NFe/Salvar"}) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(std::filesystem::is_directory(programa + p));
  }
  const auto& a = zuza.Configuracoes().Arquivos();
  EXPECT_EQ(a.PathNFe(), programa + "NFe");
  EXPECT_EQ(a.PathEvento(), programa + "NFe/Evento");
  // The schema path is handed over without a final slash and read back with one, unlike the other
  // two paths checked here.
  EXPECT_EQ(a.PathSchemas(), programa + "Schemas/NFe/");
}

TEST_F(ConfigurandoZuzaTest, NoCertificateStopsBeforeAnyChange) {
  for (const char* serie : {"", "   "}) {
    SCOPED_TRACE(std::string("[") + serie + "]");
    // The row asks for production and BA, both different from what the component holds beforehand,
    // so a setter that ran before the refusal would show in the checks below.
    Configura(serie, "P", "0", "6", "BA");
    // taking the certificate from the database does not excuse the missing serial number
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_usa_cert_bd = 'S' where "
                    "config_fk_empresa = 1",
                    {});
    TZUZaNFe zuza;
    TelaZuza(TTelaZuza::tzGerenciamento, zuza);
    try {
      ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teFSDA, zuza);
      FAIL() << "sem exceção";
    } catch (const EConfiguracaoZuza& e) {
      EXPECT_STREQ(e.what(),
                   "Certificado digital não informado na configuração do sistema!\r"
                   "Para informar: Tela Inicial -> Menu Gerenciamento -> Configuração do Sistema.");
    }
    const auto& c = zuza.Configuracoes();
    // "SP" comes from the management preset, not from the row, which says BA.
    EXPECT_EQ(c.WebServices().UF(), "SP");
    EXPECT_EQ(c.WebServices().Ambiente(), TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(c.Geral().FormaEmissao(), TpcnTipoEmissao::teNormal);
    // No NFe folder exists either, which shows that the certificate check comes before the folders
    // are created.
    EXPECT_FALSE(std::filesystem::exists(banco.pasta.Folder() / "NFe"));
  }
}

TEST_F(ConfigurandoZuzaTest, ASecondCallGivesTheSameComponentAndDropsAnEarlierPfx) {
  Configura("0A1B", "H", "0", "3", "BA");
  teste_sefaz::GravarCertificadoNoBanco(*banco.dm, 1, "0A1B");
  TZUZaNFe zuza;
  TelaZuza(TTelaZuza::tzEmissao, zuza);
  ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teNormal, zuza);
  // This is a reference into the component, so the same name shows the new values after each later
  // call.
  const auto& c = zuza.Configuracoes();
  EXPECT_EQ(c.Certificados().DadosPFX(), teste_rede::Pki().PfxBytes("cliente"));
  EXPECT_EQ(c.Certificados().Senha(), teste_rede::Pki().SenhaPfx);
  EXPECT_EQ(c.WebServices().SSLType(), TSSLType::LT_TLSv1);
  // Repeating the call with an unchanged row must neither lose the PFX nor alter the BA waiting
  // values.
  ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teNormal, zuza);
  EXPECT_EQ(c.Certificados().DadosPFX(), teste_rede::Pki().PfxBytes("cliente"));
  EXPECT_EQ(c.WebServices().Tentativas(), 10);
  EXPECT_EQ(c.WebServices().AguardarConsultaRet(), 30000u);

  // the company now uses the certificate store: the PFX of the earlier call is not kept
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_usa_cert_bd = 'N' where "
                  "config_fk_empresa = 1",
                  {});
  ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teNormal, zuza);
  EXPECT_EQ(c.Certificados().DadosPFX(), "");
  // The serial number stays although the PFX is cleared, because it still names the certificate to
  // be used.
  EXPECT_EQ(c.Certificados().NumeroSerie(), "0A1B");
}

TEST(TelaZuzaTest, ScreensKeepTheirOwnFixedSettings) {
  // Two separate components are needed: the presets set different members, so running both on one
  // object would mix their values.
  TZUZaNFe gerencia, emissao;
  TelaZuza(TTelaZuza::tzGerenciamento, gerencia);
  TelaZuza(TTelaZuza::tzEmissao, emissao);
  EXPECT_EQ(gerencia.Configuracoes().Geral().SSLLib(), TSSLLib::libCustom);
  EXPECT_EQ(gerencia.Configuracoes().Geral().SSLHttpLib(), TSSLHttpLib::httpWinINet);
  EXPECT_FALSE(gerencia.Configuracoes().Arquivos().Salvar());
  EXPECT_TRUE(gerencia.Configuracoes().Arquivos().SalvarApenasNFeProcessadas());
  EXPECT_EQ(gerencia.Configuracoes().WebServices().AguardarConsultaRet(), 1000u);
  EXPECT_EQ(gerencia.Configuracoes().WebServices().QuebradeLinha(), ";");
  EXPECT_EQ(emissao.Configuracoes().Geral().SSLLib(), TSSLLib::libWinCrypt);
  EXPECT_TRUE(emissao.Configuracoes().Arquivos().SalvarEvento());
  EXPECT_TRUE(emissao.Configuracoes().WebServices().Salvar());
  EXPECT_EQ(emissao.Configuracoes().WebServices().TimeOut(), 45000);
  EXPECT_EQ(emissao.Configuracoes().WebServices().IntervaloTentativas(), 2000u);
  EXPECT_EQ(emissao.Configuracoes().WebServices().QuebradeLinha(), "|");
}

// The configured component really talks to SEFAZ: the certificate from the database is the
// client certificate the loopback server checks.
class ConfigurandoZuzaSefazTest : public teste_sefaz::TSefazFixture {};

TEST_F(ConfigurandoZuzaSefazTest, TheConfiguredComponentReachesSefazWithTheStoredCertificate) {
  TNFeBanco banco;
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_ambiente = 'H', "
                  "config_fk_uf_web_service = (select uf_id from uf where uf_sigla = 'SP') "
                  "where config_fk_empresa = 1",
                  {});
  teste_sefaz::GravarCertificadoNoBanco(*banco.dm, 1);
  TZUZaNFe zuza;
  TelaZuza(TTelaZuza::tzEmissao, zuza);
  ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teNormal, zuza);
  // The addresses are redirected to the loopback server after configuration and before the first
  // request, so nothing is sent to a real service.
  teste_sefaz::ApontarEnderecos(Sefaz(), zuza);
  EXPECT_TRUE(zuza.WebServices().StatusServico().Executar());
  auto r = Sefaz().Requisicoes("consStatServ");
  // ASSERT stops the test when the count is wrong, so r[0] below is never read from an empty list.
  ASSERT_EQ(r.size(), 1u);
  // rfind with start position 0 that returns 0 is a "starts with" test; the rest of the
  // certificate subject is left open.
  EXPECT_EQ(r[0].Sujeito.rfind("commonName=EMPRESA TESTE LTDA:11222333000181", 0), 0u);
  // In the NF-e layout tpAmb 2 is homologation, so the 'H' of the row has reached the XML that was
  // sent.
  EXPECT_NE(r[0].Corpo.find("<tpAmb>2</tpAmb>"), std::string::npos);
}

// An A3 company: the serial number names the token's certificate, the stored PIN opens its key,
// and the server sees the token's certificate; the company back on a file leaves the token.
TEST_F(ConfigurandoZuzaSefazTest, AnA3CompanyReachesSefazWithTheTokensKey) {
  // The token is made from the same client key and certificate files as the PKI, which is why the
  // server is expected to see the same subject as with the stored PFX.
  const std::string serie =
      teste_token::Token(teste_rede::Pki().P("cliente.key"), teste_rede::Pki().P("cliente.pem"))
          .Serie;
  TNFeBanco banco;
  TacUtils::escreveKey("moduloPKCS11", teste_token::kModuloSoftHSM);
  // The PIN goes into the row encrypted with the key that TfrmConfigSistema supplies, in the form
  // the configuration column is read in, not as plain text.
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_ambiente = 'H', config_ssllib = '0', "
                  "config_fk_uf_web_service = (select uf_id from uf where uf_sigla = 'SP'), "
                  "config_certificado_a3 = 'S', config_certificado_digital = ?, "
                  "config_pin_certificado_a3 = ? where config_fk_empresa = 1",
                  {TDBValue::Text(serie),
                   TDBValue::Text(TacUtils::CriptDecript(
                       "E", teste_token::kPin, TfrmConfigSistema::ChaveSenhaCertificado()))});
  TZUZaNFe zuza;
  TelaZuza(TTelaZuza::tzEmissao, zuza);
  ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teNormal, zuza);
  teste_sefaz::ApontarEnderecos(Sefaz(), zuza);
  EXPECT_TRUE(zuza.WebServices().StatusServico().Executar());
  EXPECT_EQ(zuza.SSL().CertTipo(), TSSLTipoCertificado::tpcA3);
  auto r = Sefaz().Requisicoes("consStatServ");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Sujeito.rfind("commonName=EMPRESA TESTE LTDA:11222333000181", 0), 0u);

  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_certificado_a3 = 'N' where "
                  "config_fk_empresa = 1",
                  {});
  // The same component is configured again: it must go back to the current user's store, and the
  // certificate read from the token must no longer count as loaded.
  ConfigurandoZuza(*banco.dm, TpcnTipoEmissao::teNormal, zuza);
  EXPECT_EQ(zuza.SSL().StoreLocation(), TSSLStoreLocation::slCurrentUser);
  EXPECT_FALSE(zuza.SSL().CertificadoLido());
}

}  // namespace
