#pragma once
// TRAVeZAZaProviderISSDSF: the DSF layout's messages over SOAP 1.1, each request in the
// operation's mensagemXml as CDATA (split at "]]>"). Batch (synchronous by default,
// asynchronous, test), batch query, query by RPS, note query by period and cancellation; every
// other service refuses before anything is sent. Each RPS of a batch carries the Base64
// RSA-SHA1 signature of its fixed string in the note's Assinatura.
//
// TRAVeZAZaProviderSiat: the same provider with asynchronous batches by default, the request
// escaped instead of CDATA, namespace prefixes kept in replies, and no synchronous, test or
// by-RPS operation (those end with "X999" "Erro de Conexão: Serviço não implementado para este
// provedor.").
//
// Problems of the request ("X001", "X002", "X003", "X102", "X103", "X108", "X110", "X111",
// "X115", "X116", "X117") are reply errors and nothing is sent; so is a signing failure of a
// note's string ("X801"). Server messages go to Erros (Erro) and Alertas (Alerta); a reply with
// any of them is not a success. The reply elements are found whether the reply is the element
// itself or holds it.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/issdsf/ISSDSF.GravarXml.h"
#include "nfse/providers/issdsf/ISSDSF.LerXml.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace issdsf {
// The messages' namespaces and the schemas' base address when the services table names none.
inline constexpr const char* kLote = "http://localhost:8080/WsNFe2/lote";
inline constexpr const char* kTipos = "http://localhost:8080/WsNFe2/tp";
inline constexpr const char* kEsquemas = "http://localhost:8080/WsNFe2";
}  // namespace issdsf

class TRAZeROVaZWebserviceISSDSF : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // the municipality's namespace of the environment, when the configuration gives one
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceSiat : public TRAZeROVaZWebserviceISSDSF {
 public:
  using TRAZeROVaZWebserviceISSDSF::TRAZeROVaZWebserviceISSDSF;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

// The provider of the layout with the client that carries its requests and the writer and reader
// of its name (ISSDSF's or Siat's).
template <class TCliente, class TEscritor, class TLeitor>
class TProvedorDSF
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TEscritor, TLeitor, TCliente> {
 public:
  using TFabricasPadrao<TRAVeZAZaProviderProprio, TEscritor, TLeitor, TCliente>::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The note's Assinatura: the Base64 RSA-SHA1 signature of its signature string (code page
  // 1252). Raises the signer's exception without a usable certificate.
  void CalcularAssinatura(TNFSe& ANFSe);

 protected:
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  // The document element with the namespace declarations and schema location, around ACorpo.
  std::string Raiz(const std::string& ANome, const std::string& AEsquema,
                   const std::string& ACorpo);
  // <Cabecalho> with CodCidade and CPFCNPJRemetente, then AResto.
  std::string Cabecalho(const std::string& AResto);
  // The common start of every analysis: APasso on the reply's element ANome (the reply itself
  // or its child; the root when AExigir is off); "X203" when it is required and missing.
  template <class F>
  void Analisar(TNFSeWebserviceResponse& R, const std::string& ANome, bool AExigir, F APasso);
  // Every Nota of the list into the note of its RPS, else of its number, else a new one; "X203"
  // for a list without one, and for a note of another RPS than ARps (when given).
  void CarregarNotas(TNFSeWebserviceResponse& R, const TZUZaXmlNode* ALista, bool APropriosFilhos,
                     const std::string& ARps = "");
};

extern template class TProvedorDSF<TRAZeROVaZWebserviceISSDSF, TNFSeW_ISSDSF, TNFSeR_ISSDSF>;
extern template class TProvedorDSF<TRAZeROVaZWebserviceSiat, TNFSeW_Siat, TNFSeR_Siat>;

class TRAVeZAZaProviderISSDSF final
    : public TProvedorDSF<TRAZeROVaZWebserviceISSDSF, TNFSeW_ISSDSF, TNFSeR_ISSDSF> {
 public:
  using TProvedorDSF::TProvedorDSF;
};

class TRAVeZAZaProviderSiat final
    : public TProvedorDSF<TRAZeROVaZWebserviceSiat, TNFSeW_Siat, TNFSeR_Siat> {
 public:
  using TProvedorDSF::TProvedorDSF;
  void DefinirConfiguracao() override;
};

// Register proISSDSF / proSiat (every version) with the provider manager.
void RegistrarProvedorISSDSF();
void RegistrarProvedorSiat();
