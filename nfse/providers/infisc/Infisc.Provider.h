#pragma once
// Infisc (own layout, versions 1.00 and 1.01): a batch "envioLote" of notes, the batch query
// (pedidoStatusLote) that gives the batch's situation and a summary of its notes, the note query
// by number range or issue period (pedidoLoteNFSe) that loads the issued notes, and the
// cancellation by the note's key (pedCancelaNFSe). Version 1.01 signs the four messages; 1.00
// signs nothing. Every message of the server is an error. A note whose issuer has no valid UF
// has no key: the batch is not sent.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/infisc/Infisc.GravarXml.h"
#include "nfse/providers/infisc/Infisc.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace infisc {
// The provider's service namespace: the messages' and the SOAP envelope's default namespace.
inline constexpr const char* kServico = "http://ws.infisc.com.br/";
// A note of the batch without its key (refNF): its issuer's UF is not a state.
inline const proprio::TFalta kSemChave{
    "X130", "UF do prestador inválida: chave da NFS-e (refNF) não gerada."};
}  // namespace infisc

class TRAZeROVaZWebserviceInfisc : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderInfisc : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Infisc,
                                                       TNFSeR_Infisc, TRAZeROVaZWebserviceInfisc> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<NFS-e>" + the content of the note's NFS-e element + "</NFS-e>".
  std::string AjustarTagRps(const std::string& AXml) override;
  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // motivos/mot: each mot's own mot child, else its text; every one an error without code.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // "<ARaiz versao="1.0">" + the issuer's CNPJ + AConteudo + "</ARaiz>".
  std::string Pedido(const std::string& ARaiz, const std::string& AConteudo);
  // The notes of a reply: its NFS-e children, else its NFSe children.
  static std::vector<const TZUZaXmlNode*> Notas(const TZUZaXmlNode* ARaiz);
};

class TRAVeZAZaProviderInfisc101 : public TRAVeZAZaProviderInfisc {
 public:
  using TRAVeZAZaProviderInfisc::TRAVeZAZaProviderInfisc;
  void DefinirConfiguracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeW_Infisc101>(shared_from_this(), aNFSe);
  }
};

// Registers proInfisc: TRAVeZAZaProviderInfisc for 1.00, TRAVeZAZaProviderInfisc101 for 1.01.
namespace infisc {
// A mending of the ABRASF 2.01 service's replies: every ADe becomes APara, in markup and in its
// escaped form, before the reply is parsed.
struct TConserto {
  const char* Nome;
  const char* De;
  const char* Para;
};
extern const TConserto kConsertos201[3];
std::string ConsertarRetorno201(const std::string& ARetorno);
}  // namespace infisc

// ABRASF 2.01 and 2.03: each operation element holds nfseCabecMsg and nfseDadosMsg with the
// header and the message as they are, under the ABRASF service namespace; the replies are mended
// (infisc::kConsertos201) before they are read.
class TRAZeROVaZWebserviceInfisc201 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAZeROVaZWebserviceInfisc203 : public TRAZeROVaZWebserviceInfisc201 {
 public:
  using TRAZeROVaZWebserviceInfisc201::TRAZeROVaZWebserviceInfisc201;
};

class TRAVeZAZaProviderInfisc201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Infisc201, TNFSeR_Infisc201,
                             TRAZeROVaZWebserviceInfisc201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderInfisc203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Infisc203, TNFSeR_Infisc203,
                             TRAZeROVaZWebserviceInfisc203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

// Registers proInfisc: 1.00, 1.01 (own layout), 2.01 and 2.03 (ABRASF).
void RegistrarProvedoresInfisc();
