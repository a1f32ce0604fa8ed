#pragma once
// Tecnos: the ABRASF 2.01 provider whose every operation is a document-style call with one
// parameter "remessa" holding the escaped message (the header is never sent). Its Ids are long
// digit strings of the issuer's CNPJ, its batch and RPS queries carry the company name, it has
// its own codes of the special regime and the withholding party, and a message coded "A0000"
// is an alert.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/remodelados/Remodelados.Comum.h"
#include "nfse/providers/remodelados/Tecnos.GravarXml.h"
#include "nfse/providers/remodelados/Tecnos.LerXml.h"

class TRAZeROVaZWebserviceTecnos201
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderTecnos201
    : public remodelados::TRemodelarAntesDeAssinar<
          TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Tecnos201, TNFSeR_Tecnos201,
                          TRAZeROVaZWebserviceTecnos201>> {
 public:
  using TRemodelarAntesDeAssinar::TRemodelarAntesDeAssinar;
  void DefinirConfiguracao() override;
  // ' Id="1<year><CNPJ><batch in 16 digits>"', the year of the issuer's clock.
  std::string AtributoIdLote(const std::string& ANumLote) override;
  // ' Id="<CNPJ><note number in 9 digits>"'.
  std::string AtributoIdCancelamento(const std::string& ACNPJ, const std::string& AIM,
                                     const std::string& ANumero) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) override;
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;

 protected:
  // The batch query and the query by RPS carry the company name right before the issuer's
  // InscricaoMunicipal.
  void Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
  // The base's cancellation without the namespace repeated on InfPedidoCancelamento.
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
  // The first message list only; "A0000" is an alert.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista = "ListaMensagemRetorno",
                               const std::string& AItem = "MensagemRetorno") override;
};

// Registers proTecnos (every version).
void RegistrarProvedoresTecnos();
