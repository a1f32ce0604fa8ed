#pragma once
// DBSeller in its 2.04 layout (its 1.00 layout is in abrasfv1soap): ABRASF 2.04 messages in
// ABRASF 2.04's namespace, ten services, each taking the escaped message alone in the part "xml"
// (the header is never sent) under an operation namespace the services table gives per
// environment, with an empty SOAPAction. Server errors also come as "ErroWebServiceResposta";
// the query of services rendered wraps its criteria in a ConsultarNfseEnvio of no prefix.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/DBSeller204.GravarXml.h"
#include "nfse/providers/abrasf2x/DBSeller204.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceDBSeller204 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderDBSeller204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_DBSeller204, TNFSeR_DBSeller204,
                             TRAZeROVaZWebserviceDBSeller204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // The ABRASF list when there is one, else the "ErroWebServiceResposta" of the reply.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista = "ListaMensagemRetorno",
                               const std::string& AItem = "MensagemRetorno") override;
  void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R,
                                                 TNFSeParamsResponse& P) override;
};

// Registers proDBSeller for the 2.04 layout.
void RegistrarProvedorDBSeller204();
