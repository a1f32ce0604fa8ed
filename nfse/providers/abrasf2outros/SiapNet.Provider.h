#pragma once
// SiapNet: ABRASF 2.00, ten services as "nfse:" + Op + "Request" elements under the ABRASF
// service namespace; the RPS and the batch are signed; the batch's reply is named after its
// operation.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

class TNFSeW_SiapNet200 final : public TEscritorRegras<TNFSeW_SiapNet200, TNFSeW_ABRASFv2> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_SiapNet200 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceSiapNet200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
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
