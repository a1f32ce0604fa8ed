#pragma once
// NEAInformatica: ABRASF 2.00, ten services; each operation ("nfse:" + Op, the ABRASF service
// namespace) holds the message unescaped in CDATA inside an element named after the message;
// no header and an empty SOAP action.

#include <optional>
#include <string>

#include "nfse/providers/abrasf2outros/Outros.Comum.h"

namespace neainformatica {
inline void Regras(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
}
}  // namespace neainformatica

NFSE_ESCRITOR_OUTROS(TNFSeW_NEAInformatica200, neainformatica::Regras);
NFSE_LEITOR_OUTROS(TNFSeR_NEAInformatica200);

class TRAZeROVaZWebserviceNEAInformatica200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
};

class TRAVeZAZaProviderNEAInformatica200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_NEAInformatica200,
                             TNFSeR_NEAInformatica200, TRAZeROVaZWebserviceNEAInformatica200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorNEAInformatica();
