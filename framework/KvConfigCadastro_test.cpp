// The register settings readers, on Firebird (embedded and server).
#include "framework/KvConfigCadastro.h"

#include <gtest/gtest.h>

#include "framework/KvConfigCadastro_FD.h"
#include "framework/TClassUtils.h"
#include "framework/testsupport/BaseERP.h"

namespace {

class TConfiguracoes : public TTesteERP {
 protected:
  void SetUp() override {
    TTesteERP::SetUp();
    // A skip in the base SetUp returns from that function only, so this one has to stop by itself
    // before it uses erp_.
    if (IsSkipped()) return;
    // Company 1 mixes filled columns with ones left out, so defaults for null are checked beside
    // real values; the lower-case 'a' and the 0 in CONFEMP_QTDE_IDENT_PROD are its edge cases.
    // Company 2 fills just the web service number, the column company 1 leaves null.
    erp_->Executa({
        "insert into CONFIG_EMP (CONFEMP_FK_EMPRESA, CONFEMP_COD_CLI_AUT_MAN, "
        "CONFEMP_COD_CLI_ULT_NUM, CONFEMP_COD_FOR_AUT_MAN, CONFEMP_PERM_NUM_CLIENTE, "
        "CONFEMP_M_CNPJ_CPF, CONFEMP_VALIDA_CNPJ, CONFEMP_CEP_CONFIGURA, CONFEMP_CEP_USUARIO, "
        "CONFEMP_QTDE_IDENT_PROD, CONFEMP_QTDE_DESC_PROD) values (1, 'A', 41, 'a', 'S', 'S', 2, "
        "'S', 'ana', 0, 120)",
        "insert into CONFIG_EMP (CONFEMP_FK_EMPRESA, CONFEMP_CEP_WEBSERVICE) values (2, 3)",
    });
  }
};

TEST_P(TConfiguracoes, PropertiesOfTheCompanysRow) {
  KvTipos::TPointerConnection c = &erp_->Conexao();
  TConfigCadastro um(c, 1);
  EXPECT_TRUE(um.IdentificadorClienteAutomatico());
  EXPECT_EQ(um.UltimoIdentificadorCliente(), 41);
  EXPECT_FALSE(um.IdentificadorFornecedorAutomatico()) << "\"a\" is not \"A\"";
  EXPECT_EQ(um.UltimoIdentificadorFornecedor(), 0) << "null";
  EXPECT_TRUE(um.PermiteSoNumeroIdentifCliente());
  EXPECT_FALSE(um.PermiteSoNumeroIdentifFornecedor());
  EXPECT_TRUE(um.PermiteMesmoCNPJInativo());
  EXPECT_EQ(um.ValidaCNPJ(), 2);
  EXPECT_TRUE(um.CEPConfigura());
  EXPECT_EQ(um.CEPWebService(), -1) << "null";
  EXPECT_EQ(um.CEPUsuario(), "ana");
  EXPECT_EQ(um.CEPSenha(), "");
  TConfigCadastro dois(c, 2);
  EXPECT_EQ(dois.CEPWebService(), 3);
  // Company 9 has no row: the constructor still succeeds, and the getters answer as they do for
  // null columns.
  TConfigCadastro nenhum(c, 9);
  EXPECT_FALSE(nenhum.IdentificadorClienteAutomatico());
  EXPECT_EQ(nenhum.CEPWebService(), -1);

  // The pool has to be registered before umFD is built, because fd is not connected and the
  // constructor then opens it by the pool's name.
  erp_->RegistraPool();
  TKvConexao fd;
  TConfigCadastroFD umFD(fd, 1);
  EXPECT_TRUE(fd.Connected()) << "prepared under the pool's name";
  EXPECT_EQ(umFD.MaxCaracterIdentProduto(), 50) << "0 gives 50";
  EXPECT_EQ(umFD.MaxCaracterDescProduto(), 120);
  EXPECT_TRUE(umFD.IdentificadorClienteAutomatico());
  // Without a company nothing is loaded, so Linha is null, Numero gives 0 and the limit becomes
  // 50.
  TConfigCadastroFD vazio(fd);
  EXPECT_EQ(vazio.MaxCaracterDescProduto(), 50);
  EXPECT_EQ(vazio.FDConnection(), &fd);
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TConfiguracoes);

}  // namespace
