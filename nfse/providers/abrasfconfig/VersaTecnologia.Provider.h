#pragma once
// VersaTecnologia: ABRASF 2.0x under ns1:<op>Request, header and data escaped, with a namespace
// and SOAPActions built from the host of the environment ("URLProducao" / "URLHomologacao" of
// the city's Params, else the service address's host). Its messages are built in the message
// namespace and then their document element declares the environment's service namespace;
// done before signing, and with the message namespace declared again on the document
// element's children, so what is signed is what goes and every signature verifies. Each RPS,
// the batch and the cancellation signed; no client certificate.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace versatecnologia {
// The message AXml with its document element, when it is one of the service documents, moved
// from the namespace AAntigo to ANovo; the document element's children declare AAntigo, so
// everything below keeps the namespace it was built (and signed) in. False, with AXml as it
// was, when such a document element does not declare AAntigo.
bool TrocarNameSpace(std::string& AXml, const std::string& AAntigo, const std::string& ANovo);
// The host of an address ("https://h:8080/x" gives "h:8080").
std::string Host(const std::string& AURL);
}  // namespace versatecnologia

class TRAZeROVaZWebserviceVersaTecnologia200
    : public configurados::TCliente<TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml> {
 public:
  using TCliente::TCliente;
  // The environment's host and the layout's path ("/webservice" in 2.01, else
  // "/webservices/2.02").
  std::string ObterUrlBase() const;
  std::string ObterNameSpace() const;
  std::string ObterSoapAction() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
};

class TRAVeZAZaProviderVersaTecnologia200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_VersaTecnologia200,
                             TNFSeR_VersaTecnologia200, TRAZeROVaZWebserviceVersaTecnologia200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // The message namespace and the environment's service namespace.
  std::string NameSpaceMensagem();
  std::string NameSpaceServico();
  // The service namespace on the request's document element (X802 when it cannot be).
  void TrocarNameSpace(TNFSeWebserviceResponse& R);
#define NFSE_VERSA_ASSINAR(Servico, TResposta)                                      \
  void AssinarPedido##Servico(TResposta& R) override {                              \
    TrocarNameSpace(R);                                                             \
    if (R.Erros.Count() == 0) TRAVeZAZaProviderABRASFv2::AssinarPedido##Servico(R); \
  }
  NFSE_VERSA_ASSINAR(Emite, TNFSeEmiteResponse)
  NFSE_VERSA_ASSINAR(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
  NFSE_VERSA_ASSINAR(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
  NFSE_VERSA_ASSINAR(ConsultaNFSe, TNFSeConsultaNFSeResponse)
  NFSE_VERSA_ASSINAR(CancelaNFSe, TNFSeCancelaNFSeResponse)
  NFSE_VERSA_ASSINAR(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
#undef NFSE_VERSA_ASSINAR
};

// 2.01 and 2.02: their versions, the message namespace of the services table, the header in the
// service namespace, each city its schema folder.
class TRAVeZAZaProviderVersaTecnologia201 : public TRAVeZAZaProviderVersaTecnologia200 {
 public:
  using TRAVeZAZaProviderVersaTecnologia200::TRAVeZAZaProviderVersaTecnologia200;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeW_VersaTecnologia201>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeR_VersaTecnologia201>(shared_from_this(), aNFSe);
  }
  // InfPedidoCancelamento without the repeated namespace declaration.
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
};

class TRAVeZAZaProviderVersaTecnologia202 : public TRAVeZAZaProviderVersaTecnologia201 {
 public:
  using TRAVeZAZaProviderVersaTecnologia201::TRAVeZAZaProviderVersaTecnologia201;
  void DefinirConfiguracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeW_VersaTecnologia202>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeR_VersaTecnologia202>(shared_from_this(), aNFSe);
  }
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override {
    TRAVeZAZaProviderABRASFv2::MontarMensagemCancelaNFSe(R, P);
  }
};

void RegistrarProvedoresVersaTecnologia();
