#pragma once
// The reader of Tecnos: the ABRASF 2.x reader, once the wrappers Tecnos's RPS carries
// (tcDeclaracaoPrestacaoServico around the declaration, tcDadosServico around the service) are
// taken away, so that an RPS written here reads back.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_Tecnos201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  bool LerXml() override;
};
