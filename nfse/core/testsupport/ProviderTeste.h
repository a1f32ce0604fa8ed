#pragma once
// A provider of the tests on the real provider base: every hook a test scripts (a std::function
// per hook name) runs in place of the base's, and every hook called is recorded in order; the
// web-service client is whatever the test's factory makes (TClienteFalso below, or a real
// transport against the loopback service). Header-only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProvider.h"

namespace teste_nfse {

// A writer that writes the RPS number (and the issue date with its offset, when set) and a reader
// that reads the number back.
class TEscritorTeste : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TEscritorTeste"; }
  bool GerarXml() override {
    auto rps = Document().CreateElement("Rps");
    rps->AddChild("Numero").SetContent(NFSe().IdentificacaoRps.Numero);
    // The offset of this thread's time-zone settings, which GerarXml copied from the component.
    if (!NFSe().DataEmissao.IsZero())
      rps->AddChild("DataEmissao").SetContent(DataHoraComFusoDaSiglaUF("SP", NFSe().DataEmissao));
    Document().SetRoot(std::move(rps));
    if (NFSe().IdentificacaoRps.Numero.empty()) ListaDeAlertas.push_back("Numero vazio");
    return true;
  }
};

class TLeitorTeste : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TLeitorTeste"; }
  bool LerXml() override {
    Document().LoadFromXml(Arquivo);
    if (TZUZaXmlNode* n = Document().Root()->Childrens().FindAnyNs("Numero"))
      NFSe().IdentificacaoRps.Numero = n->Content();
    tpXML = Document().Root()->LocalName() == "CompNfse" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    return true;
  }
};

// A client that sends nothing: each operation records itself and answers through Resposta,
// which may raise.
class TClienteFalso : public TRAZeROVaZWebservice {
 public:
  using TRAZeROVaZWebservice::TRAZeROVaZWebservice;
  std::function<std::string(const std::string& Operacao, const std::string& Mensagem)> Resposta;
  std::vector<std::string>* Registro = nullptr;

#define NFSE_OPERACAO(Nome)                                                \
  std::string Nome(const std::string&, const std::string& AMSG) override { \
    return Responder(#Nome, AMSG);                                         \
  }
  NFSE_OPERACAO(Recepcionar)
  NFSE_OPERACAO(ConsultarLote)
  NFSE_OPERACAO(ConsultarSituacao)
  NFSE_OPERACAO(ConsultarNFSePorRps)
  NFSE_OPERACAO(ConsultarNFSe)
  NFSE_OPERACAO(ConsultarNFSePorFaixa)
  NFSE_OPERACAO(ConsultarNFSeServicoPrestado)
  NFSE_OPERACAO(ConsultarNFSeServicoTomado)
  NFSE_OPERACAO(Cancelar)
  NFSE_OPERACAO(GerarNFSe)
  NFSE_OPERACAO(RecepcionarSincrono)
  NFSE_OPERACAO(SubstituirNFSe)
  NFSE_OPERACAO(GerarToken)
  NFSE_OPERACAO(TesteEnvio)
  NFSE_OPERACAO(EnviarEvento)
  NFSE_OPERACAO(ConsultarEvento)
  NFSE_OPERACAO(ConsultarDFe)
  NFSE_OPERACAO(ConsultarParam)
#undef NFSE_OPERACAO

 private:
  std::string Responder(const std::string& op, const std::string& msg) {
    if (Registro) Registro->push_back("cliente " + op + " " + Prefixo + " " + Path);
    FPEnvio = "env:" + msg;
    FPRetorno = "ret";
    return Resposta ? Resposta(op, msg) : "<ok/>";
  }
};

class TProviderTeste : public TRAZeROVaZProvider {
 public:
  using TRAZeROVaZProvider::TRAZeROVaZProvider;

  std::map<std::string, std::function<void(TNFSeWebserviceResponse&)>> Ganchos;
  std::vector<std::string> Chamadas;
  // The client of each call; none given: a TClienteFalso that answers "<ok/>".
  std::function<std::unique_ptr<TRAZeROVaZWebservice>(TProviderTeste&, TMetodo)> FabricaCliente;
  std::function<void(TRAZeROVaZProvider&)> AposConfiguracao;

  void DefinirConfiguracao() override {
    TRAZeROVaZProvider::DefinirConfiguracao();
    if (AposConfiguracao) AposConfiguracao(*this);
  }

  using TRAZeROVaZProvider::AssinarDocumento;
  void Validar(TNFSeWebserviceResponse& R, TMetodo M) { TRAZeROVaZProvider::ValidarEnvioXsd(R, M); }

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TEscritorTeste>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TLeitorTeste>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    Chamadas.push_back("cliente criado");
    if (FabricaCliente) return FabricaCliente(*this, AMetodo);
    auto c = std::make_unique<TClienteFalso>(&RAVeZAZa(), AMetodo, ObterUrlServico(AMetodo));
    c->Registro = &Chamadas;
    return c;
  }
  void ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo M) override {
    if (!Rodar("ValidarEnvioXsd", R)) TRAZeROVaZProvider::ValidarEnvioXsd(R, M);
  }

#define NFSE_GANCHO(Servico, TResposta)                                                     \
  void MontarPedido##Servico(TResposta& R) override {                                       \
    if (!Rodar("MontarPedido" #Servico, R)) R.ArquivoEnvio = "<Pedido" #Servico "/>";       \
  }                                                                                         \
  void AssinarPedido##Servico(TResposta& R) override {                                      \
    if (!Rodar("AssinarPedido" #Servico, R)) TRAZeROVaZProvider::AssinarPedido##Servico(R); \
  }                                                                                         \
  void AnalisarRetorno##Servico(TResposta& R) override { Rodar("AnalisarRetorno" #Servico, R); }
  NFSE_GANCHO(Emite, TNFSeEmiteResponse)
  NFSE_GANCHO(ConsultaSituacao, TNFSeConsultaSituacaoResponse)
  NFSE_GANCHO(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
  NFSE_GANCHO(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
  NFSE_GANCHO(ConsultaNFSe, TNFSeConsultaNFSeResponse)
  NFSE_GANCHO(CancelaNFSe, TNFSeCancelaNFSeResponse)
  NFSE_GANCHO(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
  NFSE_GANCHO(GerarToken, TNFSeGerarTokenResponse)
  NFSE_GANCHO(EnviarEvento, TNFSeEnviarEventoResponse)
  NFSE_GANCHO(ConsultarEvento, TNFSeConsultarEventoResponse)
  NFSE_GANCHO(ConsultarDFe, TNFSeConsultarDFeResponse)
  NFSE_GANCHO(ConsultarParam, TNFSeConsultarParamResponse)
#undef NFSE_GANCHO

 private:
  bool Rodar(const std::string& nome, TNFSeWebserviceResponse& R) {
    Chamadas.push_back(nome);
    auto it = Ganchos.find(nome);
    if (it == Ganchos.end() || !it->second) return false;
    it->second(R);
    return true;
  }
};

}  // namespace teste_nfse
