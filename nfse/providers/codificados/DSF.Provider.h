#pragma once
// DSF, one class set per layout version:
// - 1.x: the ABRASF 1.x messages sent to the "V3" operations, the header (a fixed "cabecalho" of
//   version 3) and the message as CDATA arguments "arg0" and "arg1"; the messages are in the
//   ABRASF 2 namespace written with a single slash after the scheme. The namespace is that from
//   the start, so the batch and the cancellation are signed as they go.
// - 2.00: the ABRASF 2.x messages bare inside the operation, no header; the batch's first default
//   declaration of the ABRASF namespace goes before it is signed (the other messages lose it
//   after validation), so its signature still verifies.
// - 2.03: 2.00 with version 2.03, messages without namespace and every request signed.
// The services table's other versions of DSF have no provider.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/codificados/DSF.GravarXml.h"
#include "nfse/providers/codificados/DSF.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace dsf {
// The ABRASF 2 message namespace, as ABRASF writes it and as DSF 1.x does.
inline constexpr const char* kA2 = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kA2s = "http:/www.abrasf.org.br/nfse.xsd";
// The ABRASF web-service namespace (of its service description).
inline constexpr const char* kW = "http://www.abrasf.org.br";
// The fixed header of DSF 1.x.
std::string Cabecalho();
// Every A2 of the text as A2s.
std::string AlterarNameSpace(const std::string& ATexto);
// The text without its first ' xmlns="A2"'; later ones stay.
std::string SemNameSpacePadrao(const std::string& ATexto);
}  // namespace dsf

class TRAZeROVaZWebserviceDSF : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;
  // The namespace as the server reads it, wherever a message still writes ABRASF's: no row
  // rewrites a message.
#define NFSE_DSF_ALTERAR(Metodo)                                                  \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override { \
    return TRAZeROVaZWebserviceTabela::Metodo(ACab, dsf::AlterarNameSpace(AMSG)); \
  }
  NFSE_DSF_ALTERAR(Recepcionar)
  NFSE_DSF_ALTERAR(ConsultarSituacao)
  NFSE_DSF_ALTERAR(ConsultarLote)
  NFSE_DSF_ALTERAR(ConsultarNFSePorRps)
  NFSE_DSF_ALTERAR(ConsultarNFSe)
  NFSE_DSF_ALTERAR(Cancelar)
#undef NFSE_DSF_ALTERAR

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
  }
};

class TRAZeROVaZWebserviceDSF200 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // an escaped inner document is read as markup: its "&" stays an "&" of the text
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape};
  }
};

class TRAVeZAZaProviderDSF : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_DSF,
                                                    TNFSeR_DSF, TRAZeROVaZWebserviceDSF> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderDSF200 : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_DSF200,
                                                       TNFSeR_DSF200, TRAZeROVaZWebserviceDSF200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void AssinarPedidoEmite(TNFSeEmiteResponse& R) override;
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

class TRAVeZAZaProviderDSF203 : public TRAVeZAZaProviderDSF200 {
 public:
  using TRAVeZAZaProviderDSF200::TRAVeZAZaProviderDSF200;
  void DefinirConfiguracao() override;
};

// Registers proDSF 1.00, 2.00 and 2.03.
void RegistrarProvedoresDSF();
