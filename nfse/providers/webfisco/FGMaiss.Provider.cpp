/*
 * Returns one fixed address, ending in a slash, whatever the configuration.
 */
#include "nfse/providers/webfisco/FGMaiss.Provider.h"

std::string TRAZeROVaZWebserviceFGMaiss::ObterBaseSoapAction() const {
  return "https://www.fgmaiss.com.br/issqn/wservice/";
}
