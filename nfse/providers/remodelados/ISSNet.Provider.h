#pragma once
// ISSNet: the ABRASF 1.00 provider on its own typed schemas (each message in its namespace,
// the types in "tc", the issuer's Cnpj wrapped in tc:CpfCnpj, the cancellation as
// p1:CancelarNfseEnvio), whose operations take the message escaped after an XML declaration in
// one element "xml"; and the 2.04 provider on the ABRASF 2.x service (header and message as
// markup), whose queries wrap their content in "Pedido". The SOAP actions do not depend on the
// environment; only the address does.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/remodelados/ISSNet.GravarXml.h"
#include "nfse/providers/remodelados/ISSNet.LerXml.h"
#include "nfse/providers/remodelados/Remodelados.Comum.h"

namespace issnet {
// The provider's domain: its schema namespaces are kDominio + "/webserviceabrasf/vsd/<file>".
inline constexpr const char* kDominio = "http://www.issnetonline.com.br";
std::string NameSpaceEsquema(const std::string& AArquivo);
}  // namespace issnet

class TRAZeROVaZWebserviceISSNet : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

  // The message goes after an XML declaration of its own.
#define ISSNET_COM_DECLARACAO(Metodo)                                             \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override { \
    return TRAZeROVaZWebserviceTabela::Metodo(ACab, kDeclaracao + AMSG);          \
  }
  ISSNET_COM_DECLARACAO(Recepcionar)
  ISSNET_COM_DECLARACAO(ConsultarLote)
  ISSNET_COM_DECLARACAO(ConsultarSituacao)
  ISSNET_COM_DECLARACAO(ConsultarNFSePorRps)
  ISSNET_COM_DECLARACAO(ConsultarNFSe)
  ISSNET_COM_DECLARACAO(Cancelar)
#undef ISSNET_COM_DECLARACAO

 protected:
  static constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceISSNet204
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderISSNet
    : public remodelados::TRemodelarAntesDeAssinar<TFabricasPadrao<
          TRAVeZAZaProviderABRASFv1, TNFSeW_ISSNet, TNFSeR_ISSNet, TRAZeROVaZWebserviceISSNet>> {
 public:
  using TRemodelarAntesDeAssinar::TRemodelarAntesDeAssinar;
  void DefinirConfiguracao() override;

 protected:
  // The issuer's tc:Cnpj (the first of the message) wrapped in tc:CpfCnpj; the cancellation is
  // built in its final shape.
  void Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
  // p1:CancelarNfseEnvio with the three declarations, holding the Pedido that is signed.
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;

  std::string FpNameSpaceCanc;
};

class TRAVeZAZaProviderISSNet204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSNet204, TNFSeR_ISSNet204,
                             TRAZeROVaZWebserviceISSNet204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;

 protected:
  void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                        TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                          TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R,
                                                 TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R,
                                               TNFSeParamsResponse& P) override;
};

// Registers proISSNet: ve100 and ve204; any other version has no provider.
void RegistrarProvedoresISSNet();
