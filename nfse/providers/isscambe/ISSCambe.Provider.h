#pragma once
// ISSCambe: one RPS per call (GeracaoNFSeRequest) and the note query by number range or period
// (ConsultarNFSeRequest), plain SOAP 1.1 without action whose envelope header carries the login
// (user, password, CNPJ). The replies carry the note as a mirror document (ListaDadosNFSeInfo >
// DadosNFSe > EspelhoXML > NFSe). Exempt and immune notes have codes of their own, so each
// reads back as itself.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/isscambe/ISSCambe.GravarXml.h"
#include "nfse/providers/isscambe/ISSCambe.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TRAZeROVaZWebserviceISSCambe : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACab, const std::string& AMSG) override;
  // The SOAP header's content: auth:authentication with user, password and the CNPJ's digits.
  std::string MontarCabecalho() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderISSCambe
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_ISSCambe, TNFSeR_ISSCambe,
                             TRAZeROVaZWebserviceISSCambe> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  std::string TipoPessoaToStr(TTipoPessoa t) override;
  TTipoPessoa StrToTipoPessoa(bool& ok, const std::string& s) override;
  std::string SituacaoTribToStr(TSituacaoTrib t) override;
  TSituacaoTrib StrToSituacaoTrib(bool& ok, const std::string& s) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  // ListaMensagemRetorno's MensagemRetorno items with a Mensagem: errors (Codigo, Mensagem,
  // Correcao).
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // Both replies: the messages, then the note of the mirror into the component (the emission's
  // into the RPS sent).
  void AnalisarNota(TNFSeWebserviceResponse& R, bool AEmissao);
};

// Registers proISSCambe: TRAVeZAZaProviderISSCambe whatever the version.
void RegistrarProvedorISSCambe();
