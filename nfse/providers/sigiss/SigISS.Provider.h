#pragma once
// SigISS: one note per call (GerarNota), the note query by number and the cancellation, over
// SOAP 1.1 with the request element as the body and RPC-encoded replies whose types are
// removed before reading (TPassoLimpeza::TiposSoap). The issuer's registration, CNPJ and
// password travel in every message (layout 1.03 also the user's CPF); nothing is signed.
// Layout 1.03 (TRAVeZAZaProviderSigISS103) has its own writer, query and cancellation and the
// municipality's namespace.
//
// Sucesso is "no error lines": a reply's Resultado other than "1" adds one, and never hides one.
// A query reply without DadosNota loads no note.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"
#include "nfse/providers/sigiss/SigISS.GravarXml.h"
#include "nfse/providers/sigiss/SigISS.LerXml.h"

namespace sigiss {
// The namespace of layout 1.03 (Londrina's own).
inline constexpr const char* kNameSpace103 = "https://iss.londrina.pr.gov.br/ws/v1_03";
}  // namespace sigiss

class TRAZeROVaZWebserviceSigISS : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;
  // The SOAP action base of the environment (the services table's HomSoapAction or
  // ProSoapAction); without one, the layout's namespace, so that the envelope never declares
  // an empty prefix.
  std::string ObterSoapAction() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // the SOAP action base of the environment
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderSigISS : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_SigISS,
                                                       TNFSeR_SigISS, TRAZeROVaZWebserviceSigISS> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The RPS as the writer made it: it is the whole message.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // The items of the node's AGrupo child (else Mensagens, else the node): an error with its
  // DescricaoErro as correction when that is not "Sem erros", else an alert of its
  // DescricaoProcesso.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& AGrupo, const std::string& AItem) override;
  // The issuer's trimmed InscMun, CNPJ and WSSenha; layout 1.03 puts its WSUser between.
  std::string Credenciais(bool ACpf);
  // The RetornoNota of an emission or cancellation: Resultado "1" is the success.
  bool Resultado(TNFSeWebserviceResponse& R, proprio::No ARaiz, bool AProtocolo);
};

class TRAVeZAZaProviderSigISS103
    : public TFabricasPadrao<TRAVeZAZaProviderSigISS, TNFSeW_SigISS103, TNFSeR_SigISS103,
                             TRAZeROVaZWebserviceSigISS> {
 public:
  using TFabricasPadrao::TFabricasPadrao;

  void DefinirConfiguracao() override;

 protected:
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

// Registers proSigISS: TRAVeZAZaProviderSigISS for layout 1.00, TRAVeZAZaProviderSigISS103 for
// 1.03; no other version.
void RegistrarProvedoresSigISS();
