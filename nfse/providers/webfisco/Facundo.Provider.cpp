#include "nfse/providers/webfisco/Facundo.Provider.h"

std::string TRAZeROVaZWebserviceFacundo::ObterBaseSoapAction() const {
  return "https://www.facundo.com.br/issqn/wservice/";
}
