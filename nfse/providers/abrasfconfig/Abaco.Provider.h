#pragma once
// Abaco: procedures of one application server, e:<procedure>.Execute with header and data
// escaped in e:Nfsecabecmsg and e:Nfsedadosmsg, SOAPActions "<namespace>action/A<PROCEDURE>",
// the reply in "Outputxml". Layout 1.00 (its own V2010 messages, the batch signed as a whole
// document, Ids "id"), 1.01 (the same messages without a namespace) and 2.04 (ABRASF's, the
// RPS and the cancellation signed, the batch asynchronous with the provider inside).

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace abaco {
// The provider's namespace (configuration); its SOAPActions follow it directly.
inline constexpr const char* kNameSpace = "http://www.e-nfs.com.br";
}  // namespace abaco

class TRAZeROVaZWebserviceAbaco : public configurados::TCliente<TPassoLimpeza::DesfazerEscape,
                                                                TPassoLimpeza::EspacosEntreTags> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAZeROVaZWebserviceAbaco204
    : public configurados::TCliente<TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::EspacosEntreTags> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderAbaco : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Abaco,
                                                      TNFSeR_Abaco, TRAZeROVaZWebserviceAbaco> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
  // ' id="L<number>"'; empty without the identifier's name.
  std::string AtributoIdLote(const std::string& ANumLote) override;
};

class TRAVeZAZaProviderAbaco101 : public TRAVeZAZaProviderAbaco {
 public:
  using TRAVeZAZaProviderAbaco::TRAVeZAZaProviderAbaco;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderAbaco204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Abaco204, TNFSeR_Abaco204,
                             TRAZeROVaZWebserviceAbaco204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

void RegistrarProvedoresAbaco();
