#include "programs/pirelmo/udm.h"

namespace pirelmo {

bool Tdm::CarregaDadosConfiguracao(const std::string& idEmpresa) {
  cdsConfigEmail = TContaEmail();
  return cdsConfigEmail.Carrega(FDConexao, idEmpresa) && cdsConfigEmail.Completa();
}

}  // namespace pirelmo
