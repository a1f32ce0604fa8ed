/*
 * Forwards to TacUtils, so both classes share one removal rule.
 */
#include "app/core/TClassUtils.h"

#include "app/core/acClassUtils.h"

std::string TClassUtils::RemoveCaracter(const std::string& texto, const std::string& caracteres) {
  return TacUtils::RemoveCarecter(texto, caracteres);
}
