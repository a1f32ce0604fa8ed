#pragma once
// fintelISS: ABRASF 2.00 and 2.02 (other versions: no provider), ten services each, one client:
// the header and the message escaped in "web:cabecalho" and "web:xml" of an operation of the
// fintelISS service namespace (the services table's NameSpace, else the service's host +
// "/WebService"); replies lose their xsi:nil="true" attributes. 2.00 signs the RPS, the batch,
// the cancellation and the generated RPS in the ABRASF namespace; 2.02 signs all but the RPS of a
// batch, in the services table's message namespace. Requests are never validated.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2itens/fintelISS.GravarXml.h"
#include "nfse/providers/abrasf2itens/fintelISS.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

class TRAZeROVaZWebservicefintelISS200
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAVeZAZaProviderfintelISS200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_fintelISS200, TNFSeR_fintelISS200,
                             TRAZeROVaZWebservicefintelISS200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderfintelISS202 : public TRAVeZAZaProviderfintelISS200 {
 public:
  using TRAVeZAZaProviderfintelISS200::TRAVeZAZaProviderfintelISS200;
  void DefinirConfiguracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeW_fintelISS202>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeR_fintelISS202>(shared_from_this(), aNFSe);
  }
};

void RegistrarProvedorfintelISS();
