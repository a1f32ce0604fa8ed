#pragma once
// Simple: flat records of its own over five operations (the batch sent synchronously, the note
// queries by RPS, by number and by period, the cancellation), each carrying the taxpayer's
// registration, login and password beside the message. Remarks longer than the ten slices of the
// RPS hold are refused before anything is sent.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"
#include "nfse/providers/simple/Simple.GravarXml.h"
#include "nfse/providers/simple/Simple.LerXml.h"

class TRAZeROVaZWebserviceSimple : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;
  std::string RecepcionarSincrono(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACab, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;
  // iCMC, sLogin and sSenha, escaped.
  std::string DadosUsuario() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;

 private:
  // The operation's element around the message and the login (ALoginAntes: login first).
  std::string Enviar(TMetodo AMetodo, const std::string& AMSG, bool ALoginAntes);
};

class TRAVeZAZaProviderSimple : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Simple,
                                                       TNFSeR_Simple, TRAZeROVaZWebserviceSimple> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  // The root's Nota children (else CancelamentoNota): a sRetorno (else sRetornoCanc) other than
  // "Atualizado OK" and "Nota Cancelada" is an error.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // The notes of a query reply into the component (the RPS asked for, when given).
  void AnalisarNotas(TNFSeWebserviceResponse& R, const std::string& ARps);
};

// Registers proSimple: TRAVeZAZaProviderSimple whatever the version.
void RegistrarProvedorSimple();
