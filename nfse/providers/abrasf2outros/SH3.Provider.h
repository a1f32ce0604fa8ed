#pragma once
// SH3: ABRASF 2.00, ten services as "nfse:" + Op + "Request" elements under the ABRASF service
// namespace; its replies begin at the city's ResponseTag parameter; line breaks go as
// "&lt;br&gt"; only the batch is signed.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace sh3 {
inline void Regras(TNFSeW_ABRASFv2& w) { w.NrOcorrValorIss = w.NrOcorrAliquota = 1; }
}  // namespace sh3

class TNFSeW_SH3200 final : public TEscritorRegras<TNFSeW_SH3200, TNFSeW_ABRASFv2, sh3::Regras> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_SH3200 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceSH3200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::DesfazerEscape,
            TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::QuebrasDeLinha};
  }
  // Its replies may repeat their declaration inside the CDATA: every copy goes first.
  std::string TratarXmlRetornado(const std::string& ARetorno) override {
    return TCliente::TratarXmlRetornado(abrasf2outros::SemCopiasDaDeclaracao(ARetorno));
  }

 private:
  std::string ObterTagResposta() const;
};

class TRAVeZAZaProviderSH3200 : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SH3200,
                                                       TNFSeR_SH3200, TRAZeROVaZWebserviceSH3200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorSH3();
