#pragma once
// ISSLencois: SOAP 1.2 (the action in the content type), one note per call (GerarNotaFiscal)
// and the cancellation (CancelarNotaFiscal); each call carries the issuer's municipal
// registration and validation code (Emitente.WSSenha) beside the message, escaped.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/isslencois/ISSLencois.GravarXml.h"
#include "nfse/providers/isslencois/ISSLencois.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TRAZeROVaZWebserviceISSLencois : public proprio::TCliente<TRAZeROVaZWebserviceSoap12> {
 public:
  using TCliente::TCliente;
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;

 private:
  // The operation element around the registration (AInscricao names it), the validation code
  // and the message escaped.
  std::string Enviar(TMetodo AMetodo, const std::string& AInscricao, const std::string& AMSG);
};

class TRAVeZAZaProviderISSLencois
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_ISSLencois, TNFSeR_ISSLencois,
                             TRAZeROVaZWebserviceISSLencois> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // The group's AItem children: Codigo, Descricao (else the item's text), AvisoTecnico.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // The component's note for an issued note: the one with its number, else the RPS sent (the
  // first), else none (a new one).
  TNotaFiscal* NotaDoRetorno(const std::string& ANumero);
  // The reply's "Retorno" with its link taken, after its error lines; none when there are errors
  // (or, without it, "X201").
  proprio::No Retorno(proprio::No ARaiz, TNFSeWebserviceResponse& R);
};

// Registers proISSLencois: TRAVeZAZaProviderISSLencois whatever the version.
void RegistrarProvedorISSLencois();
