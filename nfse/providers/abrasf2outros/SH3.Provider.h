#pragma once
// SH3: ABRASF 2.00, ten services as "nfse:" + Op + "Request" elements under the ABRASF service
// namespace; its replies begin at the city's ResponseTag parameter; line breaks go as
// "&lt;br&gt"; only the batch is signed.

#include <optional>
#include <string>

#include "nfse/providers/abrasf2outros/Outros.Comum.h"

namespace sh3 {
inline void Regras(TNFSeW_ABRASFv2& w) { w.NrOcorrValorIss = w.NrOcorrAliquota = 1; }
}  // namespace sh3

NFSE_ESCRITOR_OUTROS(TNFSeW_SH3200, sh3::Regras);
NFSE_LEITOR_OUTROS(TNFSeR_SH3200);

class TRAZeROVaZWebserviceSH3200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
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
