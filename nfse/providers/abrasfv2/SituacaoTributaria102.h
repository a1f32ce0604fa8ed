#pragma once
// The tax-situation codes of the providers that write and read "1" retained, "0" not retained
// and "2" substitution: the same table both ways, so a note read back keeps its situation.

#include <string>

#include "nfse/core/TNFSe.h"
#include "platform/ZUZaUtil.h"

namespace abrasf {

inline std::string SituacaoTributaria102(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao:
      return "1";
    case TnfseSituacaoTributaria::stNormal:
      return "0";
    case TnfseSituacaoTributaria::stSubstituicao:
      return "2";
    default:
      return "";
  }
}

// An unknown code gives AOutro and ok false; the empty text stNenhum.
inline TnfseSituacaoTributaria StrToSituacaoTributaria102(bool& ok, const std::string& s,
                                                          TnfseSituacaoTributaria AOutro) {
  ok = true;
  const std::string c = Trim(s);
  if (c == "1") return TnfseSituacaoTributaria::stRetencao;
  if (c == "0") return TnfseSituacaoTributaria::stNormal;
  if (c == "2") return TnfseSituacaoTributaria::stSubstituicao;
  if (c.empty()) return TnfseSituacaoTributaria::stNenhum;
  ok = false;
  return AOutro;
}

inline std::string SituacaoTributariaDescricao102(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao:
      return "1 - Sim";
    case TnfseSituacaoTributaria::stNormal:
      return "0 - Não";
    case TnfseSituacaoTributaria::stSubstituicao:
      return "2 - Substituição";
    default:
      return "";
  }
}

}  // namespace abrasf
