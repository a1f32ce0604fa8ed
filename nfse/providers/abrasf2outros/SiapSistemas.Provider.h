#pragma once
// SiapSistemas: ABRASF 2.03 messages with lower-case document elements, a batch laid out by the
// provider (Id and version as elements), sent as bare operation bodies (the header, then the
// message, as they are) under the namespace and SOAP actions of the city's AliasCidade
// parameter. Batches, one note, batch query and cancellation; nothing is signed.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace siapsistemas {
inline void Regras(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.FormatoEmissao = w.FormatoCompetencia = TZUZaTipoCampo::tcDat;
  w.NrOcorrCodigoPaisServico = w.NrOcorrRegimeEspecialTributacao = -1;
  w.NrOcorrID = 1;
  w.TagTomador = "TomadorServico";
}
}  // namespace siapsistemas

class TNFSeW_SiapSistemas203 final
    : public TEscritorRegras<TNFSeW_SiapSistemas203, TNFSeW_ABRASFv2, siapsistemas::Regras> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_SiapSistemas203 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceSiapSistemas203 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override { return {}; }
  // The header text and the message, both as they are.
  std::string Corpo(const TOperacaoSoap& AOp, const std::string& ACab,
                    const std::string& AMSG) override {
    return MontarCorpoOperacao(AOp, "", ACab + AMSG);
  }

 private:
  std::string ObterDeclaracaoNamespace() const;
  std::string ObterPrefixoAcao() const;
};

class TRAVeZAZaProviderSiapSistemas203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SiapSistemas203,
                             TNFSeR_SiapSistemas203, TRAZeROVaZWebserviceSiapSistemas203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
};

void RegistrarProvedorSiapSistemas();
