/*
 * Returns one fixed address, ending in a slash, whatever the configuration.
 */
#include "nfse/providers/webfisco/PriMax.Provider.h"

std::string TRAZeROVaZWebservicePriMax::ObterBaseSoapAction() const {
  return "https://www.primax.com.br/issqn/wservice/";
}
