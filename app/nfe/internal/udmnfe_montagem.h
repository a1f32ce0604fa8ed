#pragma once
// State and field helpers shared by the stages of the NF-e builder.

#include <string>

#include "app/nfe/udmnfe.h"
#include "platform/ZUZaUtil.h"

struct TdmNFe::TEstadoMontagem {
  int item = 0;
  TDecimal totalTributos;  // approximate taxes of the items
  TDecimal somaUFDest, somaUFRemet, somaFCPUFDest;
  bool temCSOSN900 = false;
  std::string ufDest, ufEmit;
  int anoReferencia = 0;  // year of the last referenced key, 0 when none
  TDateTime hoje;
};

namespace udmnfe {

inline std::string S(TClientDataSet& c, const char* campo) {
  return c.FieldByName(campo).AsString();
}
inline TDecimal D(TClientDataSet& c, const char* campo) { return c.FieldByName(campo).AsDecimal(); }
inline bool Nulo(TClientDataSet& c, const char* campo) { return c.FieldByName(campo).IsNull(); }
// The whole number a stored text holds; raises EdmNFe naming the field otherwise.
int Inteiro(const std::string& texto, const std::string& campo);
// An unknown code stops the build: "ERRO. <onde>: código "<code>" inválido em <campo>."
[[noreturn]] void CodigoInvalido(const std::string& onde, const std::string& campo,
                                 const std::string& codigo);
template <typename E, typename F>
E Converte(F conversor, const std::string& codigo, const std::string& onde,
           const std::string& campo) {
  bool ok = true;
  E v = conversor(ok, codigo);
  // an empty code is the converters' "not given", never a situation the document can carry
  if (!ok || codigo.empty()) CodigoInvalido(onde, campo, codigo);
  return v;
}
bool UmDe(const std::string& v, std::initializer_list<const char*> lista);

}  // namespace udmnfe
