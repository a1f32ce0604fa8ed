/*
 * Each service method passes its own name to one private helper, which logs the call and then runs
 * the script stored under that name. Scripts take no arguments and return nothing, so they act
 * through what they capture or by throwing. Reading and writing XML go through the same helper and
 * then fill their output parameters with fixed, simple results. Configuration lives in members
 * handed out by reference, while the enum converters ignore their input and are not logged.
 */
#pragma once
// A provider of the tests that speaks to no server: it counts and records the services called,
// in order, and runs what the test scripts for each one (a std::function per service name).
// The converters give empty texts and first values. Header-only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nfse/core/IRAZeROVaZProvider.h"

namespace teste_nfse {

class TProviderFalso : public IRAZeROVaZProvider {
 public:
  std::string Nome;  // which factory made it
  // A repeated call adds a repeated entry, and nothing in this class empties the list, so a test
  // that checks a second phase clears it first.
  std::vector<std::string> Chamadas;
  // The key must match the method's name exactly, case included: "ConsultaNFSeporRps" has a small
  // p and "LerXML" a capital ML. A key spelled otherwise never runs and raises no error.
  std::map<std::string, std::function<void()>> Roteiro;

  explicit TProviderFalso(std::string ANome = "") : Nome(std::move(ANome)) {
    // Both queries start enabled; a test can switch them off through ConfigGeral(), which returns
    // this same object.
    FConfigGeral.ConsultaLote = true;
    FConfigGeral.ConsultaNFSe = true;
  }

  bool GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) override {
    // The script runs before the number is read, so a change it makes to the note shows in the
    // XML. If it throws, aXml and aAlerts keep what the caller had in them.
    Chamar("GerarXml");
    // Number 12 gives "<Rps><Numero>12</Numero></Rps>"; the text is inserted without escaping.
    aXml = "<Rps><Numero>" + aNFSe.IdentificacaoRps.Numero + "</Numero></Rps>";
    aAlerts.clear();
    return true;
  }
  bool LerXML(const std::string& aXML, TNFSe&, TtpXML& ATipo, std::string& aXmlTratado,
              std::string& aAlerts) override {
    Chamar("LerXML");
    // A plain case-sensitive search, with no parsing: "InfNfse" anywhere in the text means an
    // NFSe, and everything else, empty text included, counts as an RPS. The note passed in is left
    // untouched and the result is still true.
    ATipo = aXML.find("InfNfse") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    aXmlTratado = aXML;
    aAlerts.clear();
    return true;
  }
  void GeraLote() override { Chamar("GeraLote"); }
  void Emite() override { Chamar("Emite"); }
  void ConsultaSituacao() override { Chamar("ConsultaSituacao"); }
  void ConsultaLoteRps() override { Chamar("ConsultaLoteRps"); }
  void ConsultaNFSeporRps() override { Chamar("ConsultaNFSeporRps"); }
  void ConsultaNFSe() override { Chamar("ConsultaNFSe"); }
  void CancelaNFSe() override { Chamar("CancelaNFSe"); }
  void SubstituiNFSe() override { Chamar("SubstituiNFSe"); }
  void GerarToken() override { Chamar("GerarToken"); }
  void EnviarEvento() override { Chamar("EnviarEvento"); }
  void ConsultarEvento() override { Chamar("ConsultarEvento"); }
  void ConsultarDFe() override { Chamar("ConsultarDFe"); }
  void ConsultarParam() override { Chamar("ConsultarParam"); }

  // The reference stays valid as long as the provider does, and what a caller changes through it
  // is seen by later calls.
  TConfigGeral& ConfigGeral() override { return FConfigGeral; }
  TConfigWebServices& ConfigWebServices() override { return FConfigWebServices; }
  TConfigMsgDados& ConfigMsgDados() override { return FConfigMsgDados; }
  TConfigAssinar& ConfigAssinar() override { return FConfigAssinar; }
  TConfigSchemas& ConfigSchemas() override { return FConfigSchemas; }
  std::string GetSchemaPath() override { return ""; }

  std::string SimNaoToStr(TnfseSimNao) override { return ""; }
  TnfseSimNao StrToSimNao(bool& ok, const std::string&) override {
    return Primeiro<TnfseSimNao>(ok);
  }
  std::string SimNaoDescricao(TnfseSimNao) override { return ""; }
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao) override { return ""; }
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string&) override {
    return Primeiro<TnfseRegimeEspecialTributacao>(ok);
  }
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao) override {
    return "";
  }
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria) override { return ""; }
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string&) override {
    return Primeiro<TnfseSituacaoTributaria>(ok);
  }
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria) override { return ""; }
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao) override { return ""; }
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string&) override {
    return Primeiro<TnfseResponsavelRetencao>(ok);
  }
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao) override { return ""; }
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao) override { return ""; }
  std::string TipoPessoaToStr(TTipoPessoa) override { return ""; }
  TTipoPessoa StrToTipoPessoa(bool& ok, const std::string&) override {
    return Primeiro<TTipoPessoa>(ok);
  }
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS) override { return ""; }
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const std::string&) override {
    return Primeiro<TnfseExigibilidadeISS>(ok);
  }
  std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS) override { return ""; }
  std::string TipoRPSToStr(TTipoRPS) override { return ""; }
  TTipoRPS StrToTipoRPS(bool& ok, const std::string&) override { return Primeiro<TTipoRPS>(ok); }
  std::string SituacaoTribToStr(TSituacaoTrib) override { return ""; }
  TSituacaoTrib StrToSituacaoTrib(bool& ok, const std::string&) override {
    return Primeiro<TSituacaoTrib>(ok);
  }
  std::string TributacaoToStr(TTributacao) override { return ""; }
  TTributacao StrToTributacao(bool& ok, const std::string&) override {
    return Primeiro<TTributacao>(ok);
  }
  std::string TributacaoDescricao(TTributacao) override { return ""; }
  std::string TipoDeducaoToStr(TTipoDeducao) override { return ""; }
  TTipoDeducao StrToTipoDeducao(bool& ok, const std::string&) override {
    return Primeiro<TTipoDeducao>(ok);
  }

 private:
  // The name is logged before the script runs, so a script finds its own call last in Chamadas,
  // and a call whose script throws is still recorded. The script's exception reaches the caller of
  // the service.
  void Chamar(const std::string& servico) {
    Chamadas.push_back(servico);
    auto it = Roteiro.find(servico);
    // An entry holding an empty function counts as no script; calling it would throw
    // std::bad_function_call.
    if (it != Roteiro.end() && it->second) it->second();
  }
  // Reports failure through ok and returns the enum's zero value, so callers that test ok take
  // their path for unrecognized text whatever they pass.
  template <typename E>
  static E Primeiro(bool& ok) {
    ok = false;
    return E{};
  }

  TConfigGeral FConfigGeral;
  TConfigWebServices FConfigWebServices;
  TConfigMsgDados FConfigMsgDados;
  TConfigAssinar FConfigAssinar;
  TConfigSchemas FConfigSchemas;
};

}  // namespace teste_nfse
