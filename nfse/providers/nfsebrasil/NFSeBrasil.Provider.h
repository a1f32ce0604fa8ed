#pragma once
// NFSeBrasil: an RPC-style SOAP 1.1 service ("tm_lote_rps_service") over the ABRASF 1.00
// provider. The batch goes escaped in "xml"; the batch query, the query by RPS, the note query
// and the cancellation send a bare value (protocol, RPS or note number); every call adds the
// issuer's identification (municipality, CNPJ, validation hash). Only the asynchronous batch is
// served. Replies are "RespostaLoteRps" with "status", "protocolo", "erros"/"erro",
// "avisos"/"aviso" and "notas"/"nota"/"xml" around the returned notes, whose layout the reader
// of this folder reads. The hash is a secret: it is masked wherever a copy is kept.

#include <optional>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/nfsebrasil/NFSeBrasil.GravarXml.h"
#include "nfse/providers/nfsebrasil/NFSeBrasil.LerXml.h"

namespace nfsebrasil {
// The RPS schema namespace (its host a configuration value).
inline constexpr const char* kEsquema = "http://www.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd";
}  // namespace nfsebrasil

class TRAZeROVaZWebserviceNFSeBrasil
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;
  // codMunicipio, cnpjPrestador and hashValidador (the access key in lower case), read at
  // each call.
  std::string DadosUsuario() const;

#define NFSE_NFSEBRASIL_OPERACAO(Metodo, TM)                                        \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override {   \
    return TRAZeROVaZWebserviceTabela::Metodo(ACab, Parametros(TMetodo::TM, AMSG)); \
  }
  NFSE_NFSEBRASIL_OPERACAO(Recepcionar, tmRecepcionar)
  NFSE_NFSEBRASIL_OPERACAO(ConsultarLote, tmConsultarLote)
  NFSE_NFSEBRASIL_OPERACAO(ConsultarNFSePorRps, tmConsultarNFSePorRps)
  NFSE_NFSEBRASIL_OPERACAO(ConsultarNFSe, tmConsultarNFSe)
  NFSE_NFSEBRASIL_OPERACAO(Cancelar, tmCancelarNFSe)
#undef NFSE_NFSEBRASIL_OPERACAO

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;

 private:
  // The operation's parameter element holding the escaped message, then DadosUsuario.
  std::string Parametros(TMetodo AMetodo, const std::string& AMSG) const;
};

class TRAVeZAZaProviderNFSeBrasil
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_NFSeBrasil, TNFSeR_NFSeBrasil,
                             TRAZeROVaZWebserviceNFSeBrasil> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // Every "erro" of every list element is an error line without code; every "aviso" of every
  // "avisos" an alert.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista = "erros",
                               const std::string& AItem = "erro") override;
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  // The notes of "notas": each "nota"'s "xml" loaded into the note of its NFS-e number (or a
  // new one) and saved; X202 without "notas", X203 without a "nota" or at one without "xml".
  // AConsulta: the query by RPS, whose reply also takes the note's numbers.
  void LerNotas(const TZUZaXmlNode* AResposta, TNFSeWebserviceResponse& R,
                TNFSeConsultaNFSeporRpsResponse* AConsulta);
};

// Registers proNFSeBrasil (every version) with the provider manager.
void RegistrarProvedorNFSeBrasil();
