#pragma once
// NEAInformatica: ABRASF 2.00, ten services; each operation ("nfse:" + Op, the ABRASF service
// namespace) holds the message unescaped in CDATA inside an element named after the message;
// no header and an empty SOAP action.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace neainformatica {
inline void Regras(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
}
}  // namespace neainformatica

class TNFSeW_NEAInformatica200 final
    : public TEscritorRegras<TNFSeW_NEAInformatica200, TNFSeW_ABRASFv2, neainformatica::Regras> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_NEAInformatica200 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceNEAInformatica200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderNEAInformatica200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_NEAInformatica200,
                             TNFSeR_NEAInformatica200, TRAZeROVaZWebserviceNEAInformatica200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorNEAInformatica();
