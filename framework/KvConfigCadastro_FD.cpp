/*
 * Reads the shared settings through TKvQueryFD and adds two product limits; carregado_ tells
 * whether a load was made, and until then Linha gives null, so the getters answer their defaults.
 */
#include "framework/KvConfigCadastro_FD.h"

TConfigCadastroFD::TConfigCadastroFD(TKvConexao& iFDConnection)
    : TKvSuperClassFD(iFDConnection), FFDConnection(&iFDConnection) {}

TConfigCadastroFD::TConfigCadastroFD(TKvConexao& iFDConnection, int IDEmpresa)
    : TConfigCadastroFD(iFDConnection) {
  // The shared list ends without a comma, so the two extra columns bring their own.
  Reader->LoadData(std::string(kColunas) + ", CONFEMP_QTDE_IDENT_PROD, CONFEMP_QTDE_DESC_PROD",
                   "CONFIG_EMP", "CONFEMP_FK_EMPRESA = " + std::to_string(IDEmpresa), false);
  carregado_ = true;
}

TClientDataSet* TConfigCadastroFD::Linha() const { return carregado_ ? &Reader->FData() : nullptr; }

int TConfigCadastroFD::MaxCaracterIdentProduto() const {
  const int n = Numero("CONFEMP_QTDE_IDENT_PROD", 0);
  // Null has become 0 by now, so a single test covers null, 0 and negative values; 120 stays 120.
  return n > 0 ? n : 50;
}

int TConfigCadastroFD::MaxCaracterDescProduto() const {
  const int n = Numero("CONFEMP_QTDE_DESC_PROD", 0);
  return n > 0 ? n : 50;
}
