#pragma once
// ISSRecife, ISSRio, Publica and Thema: the ABRASF 1.00 provider with a send mode the base
// refuses. ISSRecife, ISSRio and Publica add the single-RPS emission (GerarNfse, all the
// component's RPS in one GerarNfseEnvio), Thema the synchronous batch, sent to one of two
// operations by the number of RPS. Both are answered with a note list. Each message travels in one
// SOAP 1.1 part.
//
// ISSRecife's GerarNfse declares the ABRASF namespace under ns2 and its own as the default; ISSRio
// writes the message in the ABRASF namespace and, at the validation step (no package of the four
// is shipped, so none checks), sends it with GerarNfseEnvio in its own and every InfRps in the
// ABRASF one. Recife does not sign that message; Rio signs each RPS (its
// manual's example), and the rewrite keeps each signed InfRps in the namespace it was signed in.
//
// Publica: messages in its own namespace sent as CDATA, most of them signed; the note query is
// a query by number range and the cancellation names the note, both with 15-digit numbers; its
// RPS carries the payment instalments.

#include <span>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv1unitario/Unitario.GravarXml.h"
#include "nfse/providers/abrasfv1unitario/Unitario.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

// Hosts of the namespaces (configuration values of the family).
namespace unitario {
inline constexpr const char* kRecifeEsquema =
    "http://nfse.recife.pe.gov.br/WSNacional/XSD/1/nfse_recife_v01.xsd";
inline constexpr const char* kRioEsquema =
    "http://notacarioca.rio.gov.br/WSNacional/XSD/1/nfse_pcrj_v01.xsd";
inline constexpr const char* kPublica = "http://www.publica.inf.br";
// Up to this many RPS go to Thema's limited operation.
inline constexpr int kThemaLimitado = 3;
}  // namespace unitario

class TRAZeROVaZWebserviceISSRecife
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;
  // Code, not a row: it rewrites the message's own namespaces, not its wrapping.
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceISSRio : public TRAZeROVaZWebserviceISSRecife {
 public:
  using TRAZeROVaZWebserviceISSRecife::TRAZeROVaZWebserviceISSRecife;
  // The message as ISSRio's provider rewrote it: no namespace change of its own.
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override {
    return TRAZeROVaZWebserviceTabela::GerarNFSe(ACab, AMSG);
  }

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAZeROVaZWebserviceThema : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebservicePublica : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderISSRecife
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSRecife, TNFSeR_ISSRecife,
                             TRAZeROVaZWebserviceISSRecife> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  // The note-list reply of the modes the base does not serve.
  void AnalisarListaDeNotas(TNFSeEmiteResponse& R);
};

class TRAVeZAZaProviderISSRio : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSRio,
                                                       TNFSeR_ISSRio, TRAZeROVaZWebserviceISSRio> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  // The note-list reply of the modes the base does not serve.
  void AnalisarListaDeNotas(TNFSeEmiteResponse& R);
  // Validated in the ABRASF namespace, then rewritten (GerarNfse only).
  void ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
};

class TRAVeZAZaProviderThema : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Thema,
                                                      TNFSeR_Thema, TRAZeROVaZWebserviceThema> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;

 protected:
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  // The note-list reply of the modes the base does not serve.
  void AnalisarListaDeNotas(TNFSeEmiteResponse& R);
};

class TRAVeZAZaProviderPublica
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Publica, TNFSeR_Publica,
                             TRAZeROVaZWebservicePublica> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;

 protected:
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarListaDeNotas(TNFSeEmiteResponse& R);
  // The note of ListaNfse/CompNfse, else of ComplNfse under the root.
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  // The range ConsultarNfseFaixaEnvio, its numbers in 15 digits.
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  // The reason goes when given; Publica's layout does not demand one.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // The queries are signed on the issuer's Prestador, the signature right after it.
  void AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AssinarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AssinarNoPrestador(TNFSeWebserviceResponse& R, bool AAssinar, const std::string& AEnvio);
};

// Registers proISSRecife, proISSRio, proPublica and proThema (every version) with the provider
// manager.
void RegistrarProvedoresABRASFv1Unitario();
