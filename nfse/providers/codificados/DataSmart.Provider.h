#pragma once
// DataSmart: ABRASF 2.02 with one address for both environments. Each request names the
// environment and the city in the body: an operation element whose "parameters" points (href)
// at a separate request element holding the header and the message escaped and the issuer's
// web-service user, password and city (the city's "AliasCidade" in production, the provider's
// demonstration base otherwise), every value escaped. Its replies hand the notes (CompNfse)
// straight under the document element; an error reply of any service comes as
// gerarNfseResponse/GerarNfseResposta.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/codificados/DataSmart.GravarXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace datasmart {
// The provider's service namespace (configuration), prefix of its SOAPActions.
inline constexpr const char* kD1 = "http://nfse.datasmart.com.br/";
inline constexpr const char* kDemonstracao = "BANCO_DEMONSTRACAO";
// The user data of a request, every value escaped.
std::string UsuarioPrefeitura(const std::string& AUsuario, const std::string& ASenha,
                              const std::string& APrefeitura);
// The body of an operation Op whose request element is Env.
std::string Corpo(const std::string& AOp, const std::string& AEnv, const std::string& ACab,
                  const std::string& AMsg, const std::string& AUsuario);
}  // namespace datasmart

class TRAZeROVaZWebserviceDataSmart202
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACab, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;
  // The user data of the component's issuer and environment.
  std::string MontarUsuarioPrefeitura() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
  }
};

class TRAVeZAZaProviderDataSmart202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_DataSmart202, TNFSeR_DataSmart202,
                             TRAZeROVaZWebserviceDataSmart202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  // The error reply's messages; true when it was one.
  bool RespostaDeErro(const TZUZaXmlNode* ARaiz, TNFSeWebserviceResponse& R);
  // One CompNfse into its note (the note of its RPS, or a new one), saved; its RPS number.
  std::string CarregarComp(const TZUZaXmlNode* AComp, TNFSeWebserviceResponse& R);
};

void RegistrarProvedorDataSmart();
