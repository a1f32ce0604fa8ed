/*
 * Declares the writer, reader, web service client and provider of this service, which the factory
 * template ties together: the provider names the other three as template arguments. What differs
 * from plain ABRASF v2 is a set of writer rules, the operation table, the reply clean-up and the
 * configuration.
 */
#pragma once
// Prodata: ABRASF 2.01 by asynchronous batch, ten services, each a "ser:" + Op + "Request"
// element of its service namespace with the escaped header and message.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace prodata {
// Changes the writer it receives in place; TEscritorRegras takes it as a template argument, so the
// rules are bound to the writer class at compile time.
inline void Regras(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrAliquota = 1;
  w.NrOcorrValorIss = -1;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}
}  // namespace prodata

class TNFSeW_Prodata201 final
    : public TEscritorRegras<TNFSeW_Prodata201, TNFSeW_ABRASFv2, prodata::Regras> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_Prodata201 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceProdata201 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // Unescaping is listed first because an escaped inner message has no real tags yet: "&lt;a&gt;
  // &lt;b&gt;" shows spaces between tags, or an XML declaration to drop, once it has become "<a>
  // <b>".
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
            TPassoLimpeza::SemDeclaracaoXml};
  }
};

class TRAVeZAZaProviderProdata201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Prodata201, TNFSeR_Prodata201,
                             TRAZeROVaZWebserviceProdata201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.01 package: its messages are ABRASF's.
  std::string GetSchemaPath() override { return abrasf2x::PastaPacoteABRASF(*this, "2.01"); }
};

void RegistrarProvedorProdata();
