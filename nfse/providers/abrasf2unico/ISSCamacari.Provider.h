#pragma once
// ISSCamacari (2.01) and ISSPortoVelho (2.00): the ten services of the ABRASF 2 service model
// itself (nfse:<operation>Request, SOAPAction of the ABRASF service namespace, header and data
// escaped, the result under outputXML). ISSPortoVelho has its own special-regime codes.

#include <span>
#include <string>

#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

// A client of the ABRASF 2 service model with the reply cleaning of its provider.
template <TPassoLimpeza... Passos>
class TClienteModeloAbrasf : public abrasf2unico::TCliente<Passos...> {
 public:
  using abrasf2unico::TCliente<Passos...>::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override {
    return abrasf2unico::TabelaModeloAbrasf();
  }
};

class TRAZeROVaZWebserviceISSCamacari201
    : public TClienteModeloAbrasf<TPassoLimpeza::DesfazerEscape> {
 public:
  using TClienteModeloAbrasf::TClienteModeloAbrasf;
};

class TRAZeROVaZWebserviceISSPortoVelho200
    : public TClienteModeloAbrasf<TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml> {
 public:
  using TClienteModeloAbrasf::TClienteModeloAbrasf;
};

class TRAVeZAZaProviderISSCamacari201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSCamacari201,
                             TNFSeR_ISSCamacari201, TRAZeROVaZWebserviceISSCamacari201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderISSPortoVelho200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSPortoVelho200,
                             TNFSeR_ISSPortoVelho200, TRAZeROVaZWebserviceISSPortoVelho200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};

void RegistrarProvedorISSCamacari();
void RegistrarProvedorISSPortoVelho();
