#pragma once
// Test helper: after ConfigurandoZuza, points the component's service addresses at the loopback
// SEFAZ and trusts its test authority, and reads the schemas from the repository (a test's
// program folder has none). Everything else stays as the configuration set it.

#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "app/nfe/uconfigurandozuza.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "nfe/component/ZUZaNFe.h"
#include "platform/data/TSQLQuery.h"

namespace teste_sefaz {

// `tabela`: the server's address table (TSefazTeste::TabelaServicos).
inline void ApontarEnderecos(const std::vector<std::string>& tabela, TZUZaNFe& zuza) {
  TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
  zuza.Configuracoes().Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe");
  zuza.Configuracoes().WebServices().Params() = tabela;
  zuza.CarregarParamsServicos(false);
}
inline void ApontarEnderecos(const TSefazTeste& sefaz, TZUZaNFe& zuza) {
  ApontarEnderecos(sefaz.TabelaServicos(), zuza);
}

// The loopback SEFAZ's client certificate stored in the company's configuration as the
// configuration screen stores a PFX kept in the database (password ciphered), with its serial.
inline void GravarCertificadoNoBanco(Tdm& dm, int64_t idEmpresa, const std::string& serie = "01") {
  const auto& pki = teste_rede::Pki();
  TSQLQuery::Exec(
      dm.FDConexao,
      "update configuracao_sistema set config_usa_cert_bd = 'S', config_certificado = ?, "
      "config_senha_certificado = ?, config_certificado_digital = ?, config_ssllib = "
      "'0' where config_fk_empresa = ?",
      {TDBValue::Bytes(pki.PfxBytes("cliente")),
       TDBValue::Text(
           TacUtils::CriptDecript("E", pki.SenhaPfx, TfrmConfigSistema::ChaveSenhaCertificado())),
       TDBValue::Text(serie), TDBValue::Integer(idEmpresa)});
}

}  // namespace teste_sefaz
