#pragma once
// Mitra (2.00) and ModernizacaoPublica (2.02): the ten ABRASF 2 services, header and data
// escaped, an empty SOAPAction, no client certificate. Mitra: ns2:<op>Request, the result three
// steps deep (return, outputXML). ModernizacaoPublica: def:<op> with the parts Nfsecabecmsg and
// Nfsedadosmsg, the result under <op>Return, the server's messages in Erro elements of its own
// (read beside the ABRASF ones, so none is lost).

#include <span>
#include <string>

#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

namespace mitra {
// The message namespace (configuration).
inline constexpr const char* kNameSpace =
    "https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd";
}  // namespace mitra

// A result escaped or in CDATA is read as markup, one that is markup as it is.
class TRAZeROVaZWebserviceMitra200 : public abrasf2unico::TCliente<TPassoLimpeza::DesfazerEscape> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderMitra200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Mitra200, TNFSeR_Mitra200,
                             TRAZeROVaZWebserviceMitra200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAZeROVaZWebserviceModernizacaoPublica202
    : public abrasf2unico::TCliente<TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
                                    TPassoLimpeza::EspacosEntreTags,
                                    TPassoLimpeza::QuebrasDeLinha> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderModernizacaoPublica202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ModernizacaoPublica202,
                             TNFSeR_ModernizacaoPublica202,
                             TRAZeROVaZWebserviceModernizacaoPublica202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista = "ListaMensagemRetorno",
                               const std::string& AItem = "MensagemRetorno") override;
};

void RegistrarProvedorMitra();
void RegistrarProvedorModernizacaoPublica();
