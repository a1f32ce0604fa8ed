#pragma once
// NotaInteligente: ABRASF 2.00 by asynchronous batch (batch, one note, batch query,
// cancellation, substitution; no note query): each operation, unprefixed, holds the escaped
// message in "Body", in the city's service namespace declared as the envelope's default; its
// action is the operation's name and its reply the whole cleaned body.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace notainteligente {
inline void Regras(TNFSeW_ABRASFv2& w) { w.TagTomador = "TomadorServico"; }
}  // namespace notainteligente

class TNFSeW_NotaInteligente200 final
    : public TEscritorRegras<TNFSeW_NotaInteligente200, TNFSeW_ABRASFv2, notainteligente::Regras> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_NotaInteligente200 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceNotaInteligente200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
  }

 private:
  std::string ObterDeclaracaoNamespace() const;
};

class TRAVeZAZaProviderNotaInteligente200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_NotaInteligente200,
                             TNFSeR_NotaInteligente200, TRAZeROVaZWebserviceNotaInteligente200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorNotaInteligente();
