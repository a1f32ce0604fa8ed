/*
 * Turns one CONFIG_EMP row into typed answers, looking each column up by name in the data set that
 * Linha supplies, so the same getters serve both classes that derive from them. Flags go through
 * Sim and integers through Numero, and both of these, like the text getters, end in Coluna, which
 * turns a missing data set, row or field into a null value. The TConfigCadastro constructor does
 * the one load, and the getters keep no copy of what they read.
 */
#include "framework/KvConfigCadastro.h"

// A column named by a getter has to be listed here as well: one that is not selected is not found
// by Coluna and reads as null, with no error. The literals are joined as they stand, so each line
// but the last ends in a comma and a space.
const char* const TConfigCadastroLeitura::kColunas =
    "CONFEMP_PERM_NUM_CLIENTE, CONFEMP_PERM_NUM_FORNECEDOR, CONFEMP_PERM_NUM_TRASP, "
    "CONFEMP_IMP_COMP_II, CONFEMP_VALIDA_DESC_COMP_PROD, CONFEMP_TAM_DESC_PROD_LAYOUT, "
    "CONFEMP_TAM_COMPL_PROD_LAYOUT, CONFEMP_M_CNPJ_CPF, CONFEMP_VALIDA_CNPJ, CONFEMP_VALIDA_CPF, "
    "CONFEMP_COD_CLI_AUT_MAN, CONFEMP_COD_CLI_ULT_NUM, CONFEMP_COD_FOR_AUT_MAN, "
    "CONFEMP_COD_FOR_ULT_NUM, CONFEMP_CEP_WEBSERVICE, CONFEMP_CEP_USUARIO, CONFEMP_CEP_SENHA, "
    "CONFEMP_CEP_CHAVE_ACESSO, CONFEMP_CEP_CONFIGURA";

TDBValue TConfigCadastroLeitura::Coluna(const char* nome) const {
  TClientDataSet* d = Linha();
  // Linha may give null (the FD class before a load), so the pointer is tested first, and the rows
  // are asked about only on an open data set.
  if (!d || !d->Active() || d->IsEmpty()) return TDBValue();
  TField* f = d->FindField(nome);
  return f ? f->Value() : TDBValue();
}

bool TConfigCadastroLeitura::Sim(const char* coluna, const char* valor) const {
  // A null column reads as "", which matches neither "S" nor "A", so an unset flag is false.
  return Coluna(coluna).AsString() == valor;
}

int TConfigCadastroLeitura::Numero(const char* coluna, int nulo) const {
  const TDBValue v = Coluna(coluna);
  // Null is tested before the conversion, which keeps it apart from a stored 0: with nulo = -1,
  // null gives -1 and 0 gives 0.
  return v.IsNull() ? nulo : static_cast<int>(v.AsInteger());
}

bool TConfigCadastroLeitura::IdentificadorClienteAutomatico() const {
  return Sim("CONFEMP_COD_CLI_AUT_MAN", "A");
}
int TConfigCadastroLeitura::UltimoIdentificadorCliente() const {
  return Numero("CONFEMP_COD_CLI_ULT_NUM", 0);
}
bool TConfigCadastroLeitura::IdentificadorFornecedorAutomatico() const {
  return Sim("CONFEMP_COD_FOR_AUT_MAN", "A");
}
int TConfigCadastroLeitura::UltimoIdentificadorFornecedor() const {
  return Numero("CONFEMP_COD_FOR_ULT_NUM", 0);
}
bool TConfigCadastroLeitura::PermiteSoNumeroIdentifCliente() const {
  return Sim("CONFEMP_PERM_NUM_CLIENTE", "S");
}
bool TConfigCadastroLeitura::PermiteSoNumeroIdentifFornecedor() const {
  return Sim("CONFEMP_PERM_NUM_FORNECEDOR", "S");
}
bool TConfigCadastroLeitura::PermiteSoNumeroIdentifTransportadora() const {
  return Sim("CONFEMP_PERM_NUM_TRASP", "S");
}
bool TConfigCadastroLeitura::ProdutoImprimirComplIInaNF() const {
  return Sim("CONFEMP_IMP_COMP_II", "S");
}
bool TConfigCadastroLeitura::ProdutoConsideraDescricaoMaisComplemento() const {
  return Sim("CONFEMP_VALIDA_DESC_COMP_PROD", "S");
}
bool TConfigCadastroLeitura::ProdutoLimitaTamanhoDescricaoLayoutNF() const {
  return Sim("CONFEMP_TAM_DESC_PROD_LAYOUT", "S");
}
bool TConfigCadastroLeitura::ProdutoLimitaTamanhoComplementoLayoutNF() const {
  return Sim("CONFEMP_TAM_COMPL_PROD_LAYOUT", "S");
}
bool TConfigCadastroLeitura::PermiteMesmoCNPJInativo() const {
  return Sim("CONFEMP_M_CNPJ_CPF", "S");
}
int TConfigCadastroLeitura::ValidaCNPJ() const { return Numero("CONFEMP_VALIDA_CNPJ", 0); }
int TConfigCadastroLeitura::ValidaCPF() const { return Numero("CONFEMP_VALIDA_CPF", 0); }
bool TConfigCadastroLeitura::CEPConfigura() const { return Sim("CONFEMP_CEP_CONFIGURA", "S"); }
int TConfigCadastroLeitura::CEPWebService() const { return Numero("CONFEMP_CEP_WEBSERVICE", -1); }
std::string TConfigCadastroLeitura::CEPUsuario() const {
  return Coluna("CONFEMP_CEP_USUARIO").AsString();
}
std::string TConfigCadastroLeitura::CEPSenha() const {
  return Coluna("CONFEMP_CEP_SENHA").AsString();
}
std::string TConfigCadastroLeitura::CEPChaveAcesso() const {
  return Coluna("CONFEMP_CEP_CHAVE_ACESSO").AsString();
}

TConfigCadastro::TConfigCadastro(KvTipos::TPointerConnection& PointerConnection, int IDEmpresa)
    : TKvSuperClass(PointerConnection) {
  // The condition is never blank, which LoadData would refuse. Its result is not looked at, since
  // a company without a row is a valid state.
  Reader->LoadData(kColunas, "CONFIG_EMP", "CONFEMP_FK_EMPRESA = " + std::to_string(IDEmpresa),
                   false);
}

// A later load on Reader replaces the data set, so this pointer is fetched for each read and not
// kept.
TClientDataSet* TConfigCadastro::Linha() const { return &Reader->Data(); }
