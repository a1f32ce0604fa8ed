#pragma once
// TRAVeZAZaProviderISSSaoPaulo: São Paulo's own layout over SOAP 1.1. Every request is built as
// text in the provider's namespace, signed as a whole (enveloped signature, URI of the document)
// and carried escaped in nfe:MensagemXML beside nfe:VersaoSchema "1". Each RPS of a batch
// carries the RSA-SHA1 signature of its fixed string, the cancellation that of its own. Batch,
// test batch, single RPS, batch status, batch query, query by RPS, by note number, by period
// (services taken) and cancellation; the other services refuse before anything is sent.
//
// Problems of the request ("X001", "X002", "X003", "X102", "X103", "X108", "X111", "X115",
// "X116", "X127") are reply errors and nothing is sent; so is a signing failure of an RPS or
// cancellation string ("X801"). Server messages go to Erros (Erro) and Alertas (Alerta).

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.GravarXml.h"
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.LerXml.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace isssaopaulo {
// The messages' namespace when the services table names none.
inline constexpr const char* kNameSpace = "http://www.prefeitura.sp.gov.br/nfe";
}  // namespace isssaopaulo

class TRAZeROVaZWebserviceISSSaoPaulo
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // the provider's batch namespace in the action and the envelope
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderISSSaoPaulo
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_ISSSaoPaulo, TNFSeR_ISSSaoPaulo,
                             TRAZeROVaZWebserviceISSSaoPaulo> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The note's Assinatura: the Base64 RSA-SHA1 signature of its RPS string (code page 1252).
  // Raises the signer's exception without a usable certificate.
  void CalcularAssinatura(TNFSe& ANFSe);

 protected:
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  // <Cabecalho xmlns="" Versao="1"> with the sender and then AResto.
  std::string Cabecalho(const std::string& AResto);
  // The request's root in the messages' namespace around ACorpo.
  std::string Raiz(const std::string& ANome, const std::string& ACorpo);
  std::string InscricaoPrestador();
  // Base64 RSA-SHA1 of the text in code page 1252.
  std::string Assinar(const std::string& ACadeia);
  // The common start of every analysis, then APasso on the reply's element.
  template <class F>
  void Analisar(TNFSeWebserviceResponse& R, F APasso);
  // The NFe elements of a reply loaded into the notes of their RPS (else of their number, else
  // new ones) and saved; "X203" when there is none, and for a note of another RPS (ARps) or
  // another number (ANota) than the one asked for, which is not taken in.
  void CarregarNotas(TNFSeWebserviceResponse& R, const TZUZaXmlNode* ARaiz,
                     const std::string& ARps = "", const std::string& ANota = "");
};

// Registers proISSSaoPaulo (every version) with the provider manager.
void RegistrarProvedorISSSaoPaulo();
