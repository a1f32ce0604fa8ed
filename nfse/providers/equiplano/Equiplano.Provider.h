#pragma once
// Equiplano: its own dialect (prefix "es") for the six classic services, every request signed
// with the issuer's certificate and naming the issuer by CNPJ, municipal registration and the
// municipality's entity code on the provider's side (the services table's parameter
// "CodigoCidade"). Each SOAP operation carries the version ("1") and the message escaped.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/equiplano/Equiplano.GravarXml.h"
#include "nfse/providers/equiplano/Equiplano.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace equiplano {
// The NFS-e of a note: compNfse holding one nfse with the reply's nfse part up to its RPS
// fields, followed by the content of the RPS the note was sent with.
std::string MontarXmlNfse(const std::string& ARps, const std::string& AResposta);
}  // namespace equiplano

class TRAZeROVaZWebserviceEquiplano : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderEquiplano
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Equiplano, TNFSeR_Equiplano,
                             TRAZeROVaZWebserviceEquiplano> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<rps>" + the content of the RPS's rps element + "</rps>": no namespace of its own.
  std::string AjustarTagRps(const std::string& AXml) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  // The municipality's entity code, from the services table.
  const std::string& CodigoCidade() const { return FCodigoCidade; }

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // mensagemRetorno: its listaErros (or itself) erro into Erros, listaAlertas alerta into
  // Alertas; code cdMensagem, description dsMensagem.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // prestador: registration, CNPJ, entity code.
  std::string Prestador();
  // The root of a request: "<es:ARaiz xmlns:es=...>" + AConteudo + "</es:ARaiz>".
  std::string Pedido(const std::string& ARaiz, const std::string& AConteudo);
  // The protocol, else the batch number; "X101" and "X111" when both are empty.
  bool ProtocoloOuLote(TNFSeWebserviceResponse& R, std::string& ACampos);
  // The note of the component whose RPS is ARps (the last one when AUltima) receives the NFS-e
  // built from its RPS and AParte, and is saved; false when none has it.
  bool CarregarNota(TNFSeWebserviceResponse& R, const std::string& ARps, const std::string& AParte,
                    bool AUltima);
  std::string FCodigoCidade;
};

// Registers proEquiplano: TRAVeZAZaProviderEquiplano whatever the version.
void RegistrarProvedoresEquiplano();
