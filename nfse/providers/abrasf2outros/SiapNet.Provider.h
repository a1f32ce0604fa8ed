#pragma once
// SiapNet: ABRASF 2.00, ten services as "nfse:" + Op + "Request" elements under the ABRASF
// service namespace; the RPS and the batch are signed; the batch's reply is named after its
// operation.

#include <optional>
#include <string>

#include "nfse/providers/abrasf2outros/Outros.Comum.h"

NFSE_ESCRITOR_LEITOR_PADRAO(TNFSeW_SiapNet200, TNFSeR_SiapNet200);

class TRAZeROVaZWebserviceSiapNet200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
            TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::EspacosEntreTags};
  }
};

class TRAVeZAZaProviderSiapNet200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SiapNet200, TNFSeR_SiapNet200,
                             TRAZeROVaZWebserviceSiapNet200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorSiapNet();
