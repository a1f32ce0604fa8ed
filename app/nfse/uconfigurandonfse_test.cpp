// The NFS-e component's set-up from the configuration, on the embedded database and on the run's
// server: a table over the TLS choice, the NFS-e environment, where the certificate is kept and
// the SSL library; the missing certificate; the provider of the company's municipality from the
// services table beside the program.
#include "app/nfse/uconfigurandonfse.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/ConfiguracaoZuza.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"

namespace {

using teste_nfse_telas::kMunicipio;
using teste_nfse_telas::TLoopbackNFSe;

class ConfigurandoNFSeTest : public TLoopbackNFSe {};

struct TCaso {
  const char* nome;
  const char *ssltype, *ambiente, *usaBD, *ssllib;
  TSSLType tipo;
  TpcnTipoAmbiente esperaAmbiente;
  TSSLHttpLib http;
  bool pfx;
};

const TCaso kCasos[] = {
    {"TLS 1.2, homologação, PFX no banco, OpenSSL", "5", "H", "S", "0", TSSLType::LT_TLSv1_2,
     TpcnTipoAmbiente::taHomologacao, TSSLHttpLib::httpOpenSSL, true},
    {"TLS 1.3, produção, repositório, WinHTTP", "6", "P", "N", "1", TSSLType::LT_TLSv1_3,
     TpcnTipoAmbiente::taProducao, TSSLHttpLib::httpWinHttp, false},
    {"todas as versões", "0", "P", "S", "0", TSSLType::LT_all, TpcnTipoAmbiente::taProducao,
     TSSLHttpLib::httpOpenSSL, true},
    {"TLS 1.0 fica como escolhido: o transporte recusa", "3", "H", "S", "0", TSSLType::LT_TLSv1,
     TpcnTipoAmbiente::taHomologacao, TSSLHttpLib::httpOpenSSL, true},
    {"valor fora da tabela fica em TLS 1.2", "9", "", "S", "", TSSLType::LT_TLSv1_2,
     TpcnTipoAmbiente::taHomologacao, TSSLHttpLib::httpWinHttp, true},
    {"ambiente em minúscula não é produção", "5", "p", "N", "0", TSSLType::LT_TLSv1_2,
     TpcnTipoAmbiente::taHomologacao, TSSLHttpLib::httpOpenSSL, false},
};

TEST_P(ConfigurandoNFSeTest, ConfigurationColumnsDecideTheComponent) {
  banco->Exec("update configuracao_sistema set config_certificado_digital = '0A1B'");
  for (const TCaso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    banco->Exec(
        "update configuracao_sistema set config_ssltype = ?, config_ambiente_nfse = ?, "
        "config_usa_cert_bd = ?, config_ssllib = ?",
        {TDBValue::Text(c.ssltype), TDBValue::Text(c.ambiente), TDBValue::Text(c.usaBD),
         TDBValue::Text(c.ssllib)});
    TRAZeROVaZ comp;
    ConfigurandoNFSe(*banco->dm, comp);
    const TConfiguracoesNFSe& cfg = comp.Configuracoes();
    EXPECT_EQ(cfg.WebServices().SSLType(), c.tipo);
    EXPECT_EQ(cfg.WebServices().Ambiente(), c.esperaAmbiente);
    EXPECT_EQ(cfg.Geral().SSLHttpLib(), c.http);
    EXPECT_EQ(cfg.Geral().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(cfg.Certificados().DadosPFX().empty(), !c.pfx);
    EXPECT_EQ(cfg.Certificados().Senha(), c.pfx ? teste_rede::Pki().SenhaPfx : "");
    if (!c.pfx) EXPECT_EQ(cfg.Certificados().NumeroSerie(), "0A1B");
    EXPECT_EQ(cfg.WebServices().TimeOut(), 60000);
    EXPECT_EQ(cfg.WebServices().Tentativas(), 10);
    EXPECT_EQ(cfg.Geral().Emitente.CNPJ, "11222333000181");
    EXPECT_EQ(cfg.Geral().Emitente.InscMun, "123.45-6");
    EXPECT_EQ(cfg.Geral().Emitente.RazSocial, "EMPRESA TESTE & CIA");
    // the provider of the municipality, from the table beside the program
    EXPECT_EQ(cfg.Geral().CodigoMunicipio(), kMunicipio);
    EXPECT_EQ(cfg.Geral().Provedor(), TnfseProvedor::proBetha);
    EXPECT_EQ(cfg.Geral().Versao(), TVersaoNFSe::ve204);
    EXPECT_NE(comp.Provider(), nullptr);
  }
  for (const char* p : {"Geracao", "Canceladas", "Nota", "RPS", "Salvar"}) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(std::filesystem::is_directory(TacUtils::PathEXE() + "NFSe/" + p));
  }
}

// An A3 certificate wins over the file the row also keeps: the token's serial number, the stored
// PIN, the smart-card store and the store back end (the only one that reaches a token).
TEST_P(ConfigurandoNFSeTest, AnA3CertificateIsLookedForOnTheToken) {
  banco->Exec(
      "update configuracao_sistema set config_certificado_digital = '0A1B', "
      "config_usa_cert_bd = 'S', config_ssllib = '0', config_certificado_a3 = 'S', "
      "config_pin_certificado_a3 = ?",
      {TDBValue::Text(
          TacUtils::CriptDecript("E", "4321", TfrmConfigSistema::ChaveSenhaCertificado()))});
  TRAZeROVaZ comp;
  ConfigurandoNFSe(*banco->dm, comp);
  const TConfiguracoesNFSe& cfg = comp.Configuracoes();
  EXPECT_EQ(cfg.Certificados().DadosPFX(), "");
  EXPECT_EQ(cfg.Certificados().NumeroSerie(), "0A1B");
  EXPECT_EQ(cfg.Certificados().Senha(), "4321");
  EXPECT_EQ(cfg.Geral().SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
  EXPECT_EQ(cfg.Geral().SSLHttpLib(), TSSLHttpLib::httpWinHttp);
  EXPECT_EQ(comp.SSL().StoreLocation(), TSSLStoreLocation::slSmartCard);
}

TEST_P(ConfigurandoNFSeTest, AMissingCertificateStopsBeforeAnyChange) {
  struct {
    const char *nome, *usaBD, *serie;
    bool semPfx;
  } casos[] = {{"PFX no banco, mas vazio", "S", "0A1B", true},
               {"repositório sem número de série", "N", "  ", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    banco->Exec(
        "update configuracao_sistema set config_usa_cert_bd = ?, "
        "config_certificado_digital = ?, config_ambiente_nfse = 'P'",
        {TDBValue::Text(c.usaBD), TDBValue::Text(c.serie)});
    if (c.semPfx) banco->Exec("update configuracao_sistema set config_certificado = null");
    TRAZeROVaZ comp;
    try {
      ConfigurandoNFSe(*banco->dm, comp);
      ADD_FAILURE() << "sem exceção";
    } catch (const EConfiguracaoZuza& e) {
      EXPECT_STREQ(e.what(),
                   "Certificado digital não informado na configuração do sistema!\r"
                   "Para informar: Tela Inicial -> Menu Gerenciamento -> Configuração do Sistema.");
    }
    EXPECT_EQ(comp.Configuracoes().WebServices().Ambiente(), TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(comp.Provider(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(TacUtils::PathEXE() + "NFSe"));
  }
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(ConfigurandoNFSeTest);

}  // namespace
