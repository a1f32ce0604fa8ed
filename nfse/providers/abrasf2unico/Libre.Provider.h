#pragma once
// Libre: ABRASF 2.04 writer rules over the 2.00 messages, asynchronous batch and seven more
// services, the message escaped in "xml" under the operation element (nfse: in the services
// table's NameSpace, read at each call), an empty SOAPAction. No Id attribute anywhere and no
// version on the batch. The server's own error reply to a batch (ErroWebServiceResposta with
// CodigoErro and MensagemErro beside an empty message list) becomes an ABRASF message. A city
// without that NameSpace gets the message namespace there (a prefix bound to nothing would make
// the envelope unreadable).

#include <span>
#include <string>

#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

namespace libre {
// The message namespace (configuration).
inline constexpr const char* kNameSpace = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
// The server's error reply to a batch (CodigoErro and MensagemErro with no message in its
// ListaMensagemRetorno) as the ABRASF reply with them as its one message; any other text as it is.
std::string ErroComoMensagem(const std::string& ARetorno);
}  // namespace libre

class TRAZeROVaZWebserviceLibre204
    : public abrasf2unico::TCliente<TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAVeZAZaProviderLibre204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Libre204, TNFSeR_Libre204,
                             TRAZeROVaZWebserviceLibre204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
};

void RegistrarProvedorLibre();
