#pragma once
// SiapSistemas: ABRASF 2.03 messages with lower-case document elements, a batch laid out by the
// provider (Id and version as elements), sent as bare operation bodies (the header, then the
// message, as they are) under the namespace and SOAP actions of the city's AliasCidade
// parameter. Batches, one note, batch query and cancellation; nothing is signed.

#include <optional>
#include <string>

#include "nfse/providers/abrasf2outros/Outros.Comum.h"

namespace siapsistemas {
inline void Regras(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.FormatoEmissao = w.FormatoCompetencia = TZUZaTipoCampo::tcDat;
  w.NrOcorrCodigoPaisServico = w.NrOcorrRegimeEspecialTributacao = -1;
  w.NrOcorrID = 1;
  w.TagTomador = "TomadorServico";
}
}  // namespace siapsistemas

NFSE_ESCRITOR_OUTROS(TNFSeW_SiapSistemas203, siapsistemas::Regras);
NFSE_LEITOR_OUTROS(TNFSeR_SiapSistemas203);

class TRAZeROVaZWebserviceSiapSistemas203 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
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
