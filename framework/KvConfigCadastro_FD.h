#pragma once
// TConfigCadastroFD: the register settings of TConfigCadastro (KvConfigCadastro.h) read through
// a pooled entity base, with the product identifier and description limits.

#include "framework/KvConfigCadastro.h"
#include "framework/KvSuperClassFD.h"

class TConfigCadastroFD : public TKvSuperClassFD, public TConfigCadastroLeitura {
 public:
  TConfigCadastroFD(TKvConexao& iFDConnection, int IDEmpresa);
  explicit TConfigCadastroFD(TKvConexao& iFDConnection);  // loads nothing

  int MaxCaracterIdentProduto() const;  // 50 when 0 or less, or null
  int MaxCaracterDescProduto() const;
  TKvConexao* FDConnection() const { return FFDConnection; }

 protected:
  TClientDataSet* Linha() const override;

 private:
  TKvConexao* FFDConnection;
  bool carregado_ = false;
};
