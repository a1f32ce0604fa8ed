#pragma once
// The five configuration objects every provider owns: general behaviour (TConfigGeral), service
// addresses per environment (TConfigWebServices), names and namespaces of the message elements
// (TConfigMsgDados), what to sign (TConfigAssinar) and which XSD validates each message
// (TConfigSchemas), with the city's special parameters (TRAZeROVaZConfigParams). The provider
// base gives them their defaults; the families and municipal providers change what they need;
// the services table fills the addresses and the parameters.
//
// The table readers (Load...) overwrite their field with the key's value, or with the empty text
// when the key is absent. Nothing here raises.

#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/ZUZaXmlBase.h"
#include "nfse/tables/CodigoServicoNFSe.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/TnfseProvedor.h"
#include "platform/IniFile.h"

// The special parameters of a city for its provider: "key:value|key:value,value|flag:".
// Each pair splits at its first ":" (a value may hold a host and port); a piece without ":" is a
// key without value. Every write replaces the whole list.
class TRAZeROVaZConfigParams {
 public:
  const std::string& AsString() const { return FAsString; }
  void SetAsString(const std::string& AValue);

  // A key equal to the trimmed argument, without regard to case.
  bool TemParametro(const std::string& AParam) const;
  // The value of the first pair of that key (case-blind); empty when absent or without value.
  std::string ValorParametro(const std::string& AParam) const;
  // The value of AParam, split at ",", holds AValor as one whole item (case-blind): "AssRps" is
  // not "AssRpsGerarNFSe".
  bool ParamTemValor(const std::string& AParam, const std::string& AValor) const;

  // The parsed pairs, in text order.
  const std::vector<std::pair<std::string, std::string>>& Pares() const { return FPares; }

 private:
  std::string FAsString;
  std::vector<std::pair<std::string, std::string>> FPares;
};

// The service keys of one environment in the services table, after "Pro" or "Hom".
inline constexpr const char* kServicosTabelaNFSe[] = {"Recepcionar",
                                                      "ConsultarSituacao",
                                                      "ConsultarLote",
                                                      "ConsultarNFSeRps",
                                                      "ConsultarNFSe",
                                                      "CancelarNFSe",
                                                      "GerarNFSe",
                                                      "RecepcionarSincrono",
                                                      "SubstituirNFSe",
                                                      "AbrirSessao",
                                                      "FecharSessao",
                                                      "GerarToken",
                                                      "EnviarEvento",
                                                      "ConsultarEvento",
                                                      "ConsultarDFe",
                                                      "ConsultarParam",
                                                      "ConsultarNFSePorFaixa",
                                                      "ConsultarNFSeServicoPrestado",
                                                      "ConsultarNFSeServicoTomado"};

// A web-service credential of the issuer (Configuracoes.Geral.Emitente).
enum class TCredencialWS : unsigned char {
  cwUsuario,           // WSUser
  cwSenha,             // WSSenha
  cwFraseSecreta,      // WSFraseSecr
  cwChaveAcesso,       // WSChaveAcesso
  cwChaveAutorizacao,  // WSChaveAutoriz
};
inline constexpr TCredencialWS kCredenciaisWS[] = {
    TCredencialWS::cwUsuario, TCredencialWS::cwSenha, TCredencialWS::cwFraseSecreta,
    TCredencialWS::cwChaveAcesso, TCredencialWS::cwChaveAutorizacao};
// The member's name ("WSUser").
std::string NomeCredencialWS(TCredencialWS ACredencial);
// The label the configuration gives it unless the provider names it otherwise ("Usuário do
// WebService", "Senha do WebService", "Frase secreta", "Chave de acesso", "Chave de
// autorização").
std::string RotuloCredencialWS(TCredencialWS ACredencial);
// Every credential but the user is a secret: never shown, stored enciphered, masked in copies.
inline bool CredencialSecreta(TCredencialWS ACredencial) {
  return ACredencial != TCredencialWS::cwUsuario;
}

// The kinds of service a credential may be needed for.
enum class TServicoCredencial : unsigned char {
  scEmissao,           // emission, the batch it builds and the queries that follow it
  scConsultaSituacao,  // the status of a batch
  scConsultaLote,      // a batch
  scConsultaRps,       // a note by its RPS (the national DPS by its key)
  scConsultaNFSe,      // notes by number, key or period, and a note's PDF
  scConsultaFaixa,     // notes by a range of numbers
  scConsultaPrestado,  // services rendered
  scConsultaTomado,    // services taken
  scCancelamento,      // cancellation and the query that follows it
  scSubstituicao,      // replacement
  scToken,             // the token or login request
  scEvento,            // sending an event
  scConsultaEvento,    // the events of a note
  scConsultaDFe,       // the documents by NSU or key
  scParametros,        // the municipality's parameters
};

// Every kind of service but the token request (a credential the token request goes without).
std::vector<TServicoCredencial> ServicosSemToken();

// One credential a provider's requests need, as its configuration defaults declare it.
struct TCredencialProvedor {
  TCredencialWS Credencial = TCredencialWS::cwUsuario;
  std::string Rotulo;  // how the configuration names it to the operator
  // The services that cannot go without it; empty: every service.
  std::vector<TServicoCredencial> Servicos;
  bool Precisa(TServicoCredencial AServico) const;
};
// The declaration with the default label when ARotulo is empty.
TCredencialProvedor Credencial(TCredencialWS ACredencial, const std::string& ARotulo = "",
                               std::vector<TServicoCredencial> AServicos = {});

class TConfigGeral {
 public:
  // Reads the key "Params" of the section into Params.
  void LoadParams(const TIniFile& AINI, const std::string& ASession);

  std::string Identificador;
  std::string QuebradeLinha;
  bool UseCertificateHTTP = false;
  bool UseAuthorizationHeader = false;
  int NumMaxRpsGerar = 0;
  int NumMaxRpsEnviar = 0;
  bool TabServicosExt = false;
  TmodoEnvio ModoEnvio = TmodoEnvio::meAutomatico;
  bool ConsultaSitLote = false;
  bool ConsultaLote = false;
  bool ConsultaNFSe = false;
  bool ConsultaPorFaixa = false;
  bool CancPreencherMotivo = false;
  bool CancPreencherSerieNfse = false;
  bool CancPreencherCodVerificacao = false;
  bool ConsultaPorFaixaPreencherNumNfseFinal = false;
  TRAZeROVaZConfigParams Params;
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TVersaoNFSe Versao = TVersaoNFSe::ve100;
  std::string xMunicipio;
  TZUZaTipoAmbiente Ambiente = TZUZaTipoAmbiente::taProducao;
  std::string CodIBGE;
  bool DetalharServico = false;
  TLayout Layout = TLayout::loABRASF;
  // The service's own codes for what it holds, as the provider's documentation names them: a
  // refusal because it holds that RPS (or DPS) already, and a query of one it holds nothing of.
  // The services table adds to them ("Params" of the municipality, or else of the provider:
  // "CodigosJaRecebido:E10,E11|CodigosInexistente:E4").
  std::vector<std::string> CodigosJaRecebido;
  std::vector<std::string> CodigosInexistente;

  // What the provider needs that only the operator can give, for the configuration to ask and
  // the component to refuse without (the base declares nothing): the issuer's credentials its
  // requests carry; whether the service addresses, the SOAP action and the namespace must come
  // from the operator (the services table cannot give them for its cities).
  std::vector<TCredencialProvedor> Credenciais;
  bool EnderecoDoOperador = false;
  bool SoapActionDoOperador = false;
  bool NameSpaceDoOperador = false;
  // The form of service code its messages carry.
  TFormaCodigoServico FormaCodigoServico = TFormaCodigoServico::fcsItemLC116;
};

// The addresses of one environment.
class TWebserviceInfo {
 public:
  std::string LinkURL;
  std::string NameSpace;
  std::string XMLNameSpace;
  std::string Recepcionar;
  std::string ConsultarLote;
  std::string ConsultarNFSeRps;
  std::string ConsultarSituacao;
  std::string ConsultarNFSe;
  std::string ConsultarNFSePorFaixa;
  std::string ConsultarNFSeServicoPrestado;
  std::string ConsultarNFSeServicoTomado;
  std::string CancelarNFSe;
  std::string GerarNFSe;
  std::string RecepcionarSincrono;
  std::string SubstituirNFSe;
  std::string AbrirSessao;
  std::string FecharSessao;
  std::string TesteEnvio;
  std::string SoapAction;
  std::string GerarToken;
  std::string EnviarEvento;
  std::string ConsultarEvento;
  std::string ConsultarDFe;
  std::string ConsultarParam;
};

class TConfigWebServices {
 public:
  // The 19 service keys of one environment ("Pro"/"Hom" + name); an absent key takes the
  // address of Recepcionar, TesteEnvio always equals it.
  void LoadUrlProducao(const TIniFile& AINI, const std::string& ASession);
  void LoadUrlHomologacao(const TIniFile& AINI, const std::string& ASession);
  void LoadLinkUrlProducao(const TIniFile& AINI, const std::string& ASession);
  void LoadLinkUrlHomologacao(const TIniFile& AINI, const std::string& ASession);
  void LoadNameSpaceProducao(const TIniFile& AINI, const std::string& ASession);
  void LoadNameSpaceHomologacao(const TIniFile& AINI, const std::string& ASession);
  void LoadXMLNameSpaceProducao(const TIniFile& AINI, const std::string& ASession);
  void LoadXMLNameSpaceHomologacao(const TIniFile& AINI, const std::string& ASession);
  void LoadSoapActionProducao(const TIniFile& AINI, const std::string& ASession);
  void LoadSoapActionHomologacao(const TIniFile& AINI, const std::string& ASession);

  std::string VersaoDados;
  std::string VersaoAtrib;
  std::string AtribVerLote;
  TWebserviceInfo Producao;
  TWebserviceInfo Homologacao;
};

// One message element: its namespace, the element that carries the Id and is signed, and the
// document element that receives the signature.
class TDocElement {
 public:
  std::string xmlns;
  std::string InfElemento;
  std::string DocElemento;
};

class TConfigMsgDados {
 public:
  std::string Prefixo;
  std::string PrefixoTS;
  std::string DadosCabecalho;
  TDocElement XmlRps;
  TDocElement LoteRps;
  TDocElement LoteRpsSincrono;
  TDocElement ConsultarSituacao;
  TDocElement ConsultarLote;
  TDocElement ConsultarNFSeRps;
  TDocElement ConsultarNFSe;
  TDocElement ConsultarNFSePorFaixa;
  TDocElement ConsultarNFSeServicoPrestado;
  TDocElement ConsultarNFSeServicoTomado;
  TDocElement CancelarNFSe;
  TDocElement GerarNFSe;
  TDocElement SubstituirNFSe;
  TDocElement AbrirSessao;
  TDocElement FecharSessao;
  TDocElement GerarToken;
  TDocElement EnviarEvento;
  TDocElement ConsultarEvento;
  TDocElement ConsultarDFe;
  TDocElement ConsultarParam;
  bool GerarNSLoteRps = false;
  bool GerarPrestadorLoteRps = false;
  bool UsarNumLoteConsLote = false;
};

class TConfigAssinar {
 public:
  bool Rps = false;
  bool LoteRps = false;
  bool ConsultarSituacao = false;
  bool ConsultarLote = false;
  bool ConsultarNFSeRps = false;
  bool ConsultarNFSe = false;
  bool ConsultarNFSePorFaixa = false;
  bool ConsultarNFSeServicoPrestado = false;
  bool ConsultarNFSeServicoTomado = false;
  bool CancelarNFSe = false;
  bool RpsGerarNFSe = false;
  bool LoteGerarNFSe = false;
  bool RpsSubstituirNFSe = false;
  bool SubstituirNFSe = false;
  bool AbrirSessao = false;
  bool FecharSessao = false;
  bool GerarToken = false;
  bool EnviarEvento = false;
  bool ConsultarEvento = false;
  bool ConsultarDFe = false;
  bool ConsultarParam = false;
  bool IncluirURI = false;
  bool AssinaturaAdicional = false;
  TAssinaturas Assinaturas = TAssinaturas::taConfigProvedor;
};

// One XSD file name per message; "***" marks a message the provider does not offer.
class TConfigSchemas {
 public:
  std::string Recepcionar;
  std::string ConsultarSituacao;
  std::string ConsultarLote;
  std::string ConsultarNFSeRps;
  std::string ConsultarNFSe;
  std::string ConsultarNFSePorFaixa;
  std::string ConsultarNFSeServicoPrestado;
  std::string ConsultarNFSeServicoTomado;
  std::string CancelarNFSe;
  std::string GerarNFSe;
  std::string RecepcionarSincrono;
  std::string SubstituirNFSe;
  std::string AbrirSessao;
  std::string FecharSessao;
  std::string Teste;
  std::string GerarToken;
  std::string EnviarEvento;
  std::string ConsultarEvento;
  std::string ConsultarDFe;
  std::string ConsultarParam;
  bool Validar = false;
};

// Writes the keys the operator gave (Geral.ChavesInformadas: name, value) into the section of
// the municipality, over the table's: empty values are skipped, values are trimmed, and an
// address of Recepcionar first clears every service address of its environment there, so that
// all the services take it.
void AplicarChavesInformadas(TIniFile& AINI, const std::string& ASecao,
                             const std::vector<std::pair<std::string, std::string>>& AChaves);

// The addresses, namespaces, SOAP actions and parameters of a provider for a municipality, from
// the services table: the city's section first; an environment whose Recepcionar the city does
// not give takes all its service addresses from the provider's section (the national standard
// always does); each other value, and Params, from the provider's section when the city leaves
// it empty.
void CarregarEnderecosMunicipio(TConfigWebServices& AWebServices, TConfigGeral& AGeral,
                                const TIniFile& AINI, const std::string& ACodigoMunicipio,
                                const std::string& ANomeProvedor, TnfseProvedor AProvedor);
