#pragma once
// TRAVeZAZaProviderPadraoNacional: the provider of the national NFS-e standard. A note goes out
// as a signed DPS (TNFSeW_PadraoNacional), gzip-compressed and Base64-encoded inside a JSON
// object posted to the national REST service; the NFS-e, events and DF-e come back the same way
// and are read by TNFSeR_PadraoNacional. Cancellations and the other acts on a note are events
// (pedRegEvento) posted to "/nfse/<key>/eventos". Queries by access key (XML or the DANFSe PDF),
// by DPS identifier, of events, of DF-e by NSU and of municipal parameters are GETs.
//
// What goes into a URL path is checked before anything is sent: an access key has 50 digits, a
// DPS identifier is "DPS" and 42 digits, a service code 9 digits, a benefit number 14 digits, a
// municipality 7 digits; anything else is a reply error and no request is made. Decompressed
// documents are bounded (kLimiteDocumentoNacional). Server errors, empty replies and documents
// that do not decode are reply errors; a reply with errors is never Sucesso.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZWebservice.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

inline constexpr const char* kNameSpacePadraoNacional = "http://www.sped.fazenda.gov.br/nfse";
// The largest document a reply may decompress to.
inline constexpr std::size_t kLimiteDocumentoNacional = 16u * 1024u * 1024u;

class TRAVeZAZaProviderPadraoNacional : public TRAVeZAZaProviderProprio {
 public:
  using TRAVeZAZaProviderProprio::TRAVeZAZaProviderProprio;
  void DefinirConfiguracao() override;
  // Schema root + "nacional_v" + layout version ("nacional_v1.00/").
  std::string GetSchemaPath() override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;

  // The JSON reply's error items (the list named ALista, the array "erro" or the object "erro")
  // into R.Erros.
  static void ProcessarMensagensErros(const nlohmann::json& AJson, TNFSeWebserviceResponse& R,
                                      const std::string& ALista);

  // The path and method of the last request built.
  const std::string& Path() const { return FpPath; }
  const std::string& Method() const { return FpMethod; }

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;

  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoEnviarEvento(TNFSeEnviarEventoResponse& R) override;
  void AnalisarRetornoEnviarEvento(TNFSeEnviarEventoResponse& R) override;
  void MontarPedidoConsultarEvento(TNFSeConsultarEventoResponse& R) override;
  void AnalisarRetornoConsultarEvento(TNFSeConsultarEventoResponse& R) override;
  void MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& R) override;
  void AnalisarRetornoConsultarDFe(TNFSeConsultarDFeResponse& R) override;
  void MontarPedidoConsultarParam(TNFSeConsultarParamResponse& R) override;
  void AnalisarRetornoConsultarParam(TNFSeConsultarParamResponse& R) override;

  std::string FpPath;
  std::string FpMethod;
  std::string FpChave;

 private:
  // A GET of that path (ArquivoEnvio is the path).
  void Obter(TNFSeWebserviceResponse& R, const std::string& APath);
  // The NFS-e of a reply loaded into the note of its DPS number (else a new note) and saved.
  TNotaFiscal* CarregarNFSe(TNFSeWebserviceResponse& R, const std::string& AXml);
  void AnalisarEvento(TNFSeWebserviceResponse& R);
  // The public query page of the key (the environment's link template); empty without a key.
  std::string LinkDaChave(const TNFSe& ANFSe, const std::string& AChave);
};

// The national service's client: the message goes as it is (a JSON body or nothing), the reply
// comes back unchanged (a JSON text or the PDF's bytes). A PDF reply is not saved as a text file.
class TRAZeROVaZWebservicePadraoNacional : public TRAZeROVaZWebserviceRest {
 public:
  using TRAZeROVaZWebserviceRest::TRAZeROVaZWebserviceRest;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  std::string TratarXmlRetornado(const std::string& ARetorno) override { return ARetorno; }
  // The reply is JSON (or a PDF), never taken apart as XML.
  std::string ObterConteudoRetorno(const std::string& ARetorno,
                                   const std::vector<std::string>& AResponseTag) override;
  // A JSON reply with an error status is the server's answer, not a transport failure.
  void RealizarRequisicaoHttp(int& AHttpResultCode, int& AInternalErrorCode) override;
  void GravarEnvelopeRetorno(const std::string& ARetorno) override;
  void GravarArquivoRetorno(const std::string& AResultado) override;

 private:
  std::string Chamar(const std::string& AMSG);
};

// Registers the national provider with the provider manager (every layout version).
void RegistrarProvedorPadraoNacional();
