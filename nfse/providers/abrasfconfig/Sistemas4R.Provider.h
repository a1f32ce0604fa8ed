#pragma once
// Sistemas4R: ABRASF 2.00, one "<op>.Execute" element per service with its own default
// namespace, the message escaped in Entrada and no header; homologation has its own names.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebservice4R200
    : public configurados::TCliente<TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::EspacosEntreTags> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProvider4R200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Sistemas4R200, TNFSeR_Sistemas4R200,
                             TRAZeROVaZWebservice4R200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorSistemas4R();
