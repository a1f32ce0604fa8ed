#pragma once
// TConfigCadastro (and TConfigCadastroFD, KvConfigCadastro_FD.h): one company's register settings
// (its row of CONFIG_EMP) as read-only properties, evaluated on each read from the loaded row.
// Without a row every property answers its empty value (false, 0, the stated default, ""). Loading
// errors reach the caller from the reader. Flags compare exactly ("a" is not "A").

#include <string>

#include "framework/KvSuperClass.h"

// The reading shared by both classes, over the reader's loaded row.
class TConfigCadastroLeitura {
 public:
  virtual ~TConfigCadastroLeitura() = default;
  bool IdentificadorClienteAutomatico() const;
  int UltimoIdentificadorCliente() const;
  bool IdentificadorFornecedorAutomatico() const;
  int UltimoIdentificadorFornecedor() const;
  bool PermiteSoNumeroIdentifCliente() const;
  bool PermiteSoNumeroIdentifFornecedor() const;
  bool PermiteSoNumeroIdentifTransportadora() const;
  bool ProdutoImprimirComplIInaNF() const;
  bool ProdutoConsideraDescricaoMaisComplemento() const;
  bool ProdutoLimitaTamanhoDescricaoLayoutNF() const;
  bool ProdutoLimitaTamanhoComplementoLayoutNF() const;
  bool PermiteMesmoCNPJInativo() const;
  int ValidaCNPJ() const;
  int ValidaCPF() const;
  bool CEPConfigura() const;
  int CEPWebService() const;  // -1 when null
  std::string CEPUsuario() const;
  std::string CEPSenha() const;
  std::string CEPChaveAcesso() const;

  // The columns read (the FireDAC class adds two).
  static const char* const kColunas;

 protected:
  virtual TClientDataSet* Linha() const = 0;
  TDBValue Coluna(const char* nome) const;
  bool Sim(const char* coluna, const char* valor) const;
  int Numero(const char* coluna, int nulo) const;
};

class TConfigCadastro : public TKvSuperClass, public TConfigCadastroLeitura {
 public:
  TConfigCadastro(KvTipos::TPointerConnection& PointerConnection, int IDEmpresa);

 protected:
  TClientDataSet* Linha() const override;
};
