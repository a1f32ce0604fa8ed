#pragma once
// SigCorp: two web services. 2.03 sends the escaped header and message in the operations of the
// .NET default namespace, reads dates in the order the city's FormatoData names and reads its
// cancellation reply its own way; 2.04 sends the message in CDATA inside "xml", in the service
// namespace the city gives for the environment (ProNameSpace / HomNameSpace; without one the call
// is a configuration error and nothing is sent).

#include <span>
#include <string>

#include "nfse/providers/abrasf2outros/SigCorp.GravarXml.h"
#include "nfse/providers/abrasf2outros/SigCorp.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Outros.Comum.h"

class TRAZeROVaZWebserviceSigCorp203 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceSigCorp204 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderSigCorp203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SigCorp203, TNFSeR_SigCorp203,
                             TRAZeROVaZWebserviceSigCorp203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF package of its version: its messages are ABRASF's.
  std::string GetSchemaPath() override;

 protected:
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

class TRAVeZAZaProviderSigCorp204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SigCorp204, TNFSeR_SigCorp204,
                             TRAZeROVaZWebserviceSigCorp204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF package of its version: its messages are ABRASF's.
  std::string GetSchemaPath() override;

 protected:
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
};

void RegistrarProvedorSigCorp();
