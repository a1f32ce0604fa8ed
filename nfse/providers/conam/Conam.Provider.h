#pragma once
// Conam: its own flat layout, nothing signed, no client certificate. Every request is a
// document named after the municipal system's procedure (Sdt_processarpsin, ...) carrying a
// Login group with the user code (Emitente.WSUser) and the contributor code (Emitente.WSSenha),
// sent as it is inside the SOAP operation element. Four services: the batch (the RPS records, a
// header derived from the notes and the Reg90 totals), its status and its notes by protocol, and
// the cancellation. No query by RPS, no note query.
//
// Saved copies of every request show the contributor code masked, as every secret of the
// component; the request sent carries it.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/conam/Conam.GravarXml.h"
#include "nfse/providers/conam/Conam.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace conam {
// An amount as the layout writes it: two places, no digit before the separator below 1
// (1234.5 "1234,50", 0.5 ",50", 0 ",00"), ASeparador the separator ("," in the batch, "." in
// the cancellation).
std::string FormatarValor(const TDecimal& AValor, char ASeparador);
}  // namespace conam

class TRAZeROVaZWebserviceConam : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderConam : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Conam,
                                                      TNFSeR_Conam, TRAZeROVaZWebserviceConam> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // The batch built here: the RPS of every note (generated and saved also when the credentials
  // then turn out to be missing), the header from the first note and the issue dates, the
  // totals. "X002", "X003", "X119", "X120"; nothing sent then.
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  // Every Reg20 of XML_Notas loaded into the note of its RPS (a new note when none has it) and
  // saved; "X203" for an XML_Notas without Reg20.
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // Messages > Message of the node: Id "Arquivo Aceito" an alert, "OK" and "EXITO" nothing, any
  // other an error; code the Id, description its Description.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& AGrupo, const std::string& AItem) override;

 private:
  // <Login> with both codes; false (and "X119" or "X120") when one is empty.
  bool Login(TNFSeWebserviceResponse& R, std::string& ALogin);
  // "X101" without protocol, then the credentials; the request of ARaiz.
  void PedidoPorProtocolo(TNFSeWebserviceResponse& R, const std::string& ARaiz);
};

// Registers proConam: TRAVeZAZaProviderConam whatever the version.
void RegistrarProvedorConam();
