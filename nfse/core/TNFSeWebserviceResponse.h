#pragma once
// The reply objects of the NFS-e services: one per service, kept by the component's TWebServices
// for its whole life. The component clears one and writes the request into it; the provider
// records what was sent and received and fills the outcome (Sucesso, the situation, numbers,
// dates, protocol, link), the errors and alerts (Erros, Alertas: code, description, correction;
// the core's own codes are "X" and three digits) and one summary per note (Resumos).
//
// A kind's own field named like a base field (CodigoVerificacao, NumeroRps, SerieRps) is a field
// of its own that hides the base one. Clear resets a reply for the next call; the request records
// a reply holds (InfConsultaNFSe, InfCancelamento, RetCancelamento, Cancelamento) are reset in
// place, so a reference taken to one stays valid. Nothing here raises.

#include <string>
#include <vector>

#include "nfse/core/TInfConsultaNFSe.h"
#include "nfse/core/TNFSe.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/ConversaoPadraoNacional.h"
#include "platform/DateTime.h"
#include "platform/ZUDEdAzuvavEzez.h"

// One error or alert.
class TNFSeEventoCollectionItem {
 public:
  std::string Codigo;
  std::string Descricao;
  std::string Correcao;
};

class TNFSeEventoCollection : public ZUDEdAzuvavEzez<TNFSeEventoCollectionItem> {
 public:
  // Appends an item with these texts.
  TNFSeEventoCollectionItem& Adicionar(const std::string& Codigo, const std::string& Descricao,
                                       const std::string& Correcao = "") {
    TNFSeEventoCollectionItem& i = New();
    i.Codigo = Codigo;
    i.Descricao = Descricao;
    i.Correcao = Correcao;
    return i;
  }
};

// The summary of one note, RPS or document of a reply.
class TNFSeResumoCollectionItem {
 public:
  std::string NumeroNota;
  std::string CodigoVerificacao;
  std::string NumeroRps;
  std::string SerieRps;
  std::string Situacao;
  std::string DescSituacao;
  std::string Link;
  std::string Protocolo;
  std::string SerieNota;
  TDateTime Data;
  int NSU = 0;
  std::string ChaveDFe;
  std::string TipoDoc;
};
using TNFSeResumoCollection = ZUDEdAzuvavEzez<TNFSeResumoCollectionItem>;

class TNotasCanceladasCollectionItem {
 public:
  std::string NumeroNota;
  std::string CodigoVerficacao;
  std::string InscricaoMunicipalPrestador;
};
using TNotasCanceladasCollection = ZUDEdAzuvavEzez<TNotasCanceladasCollectionItem>;

class TRetCancelamento {
 public:
  std::string NumeroLote;
  std::string Situacao;
  TDateTime DataHora;
  std::string MsgCanc;
  std::string Sucesso;  // as the provider returns it
  std::string Link;
  std::string NumeroNota;
  TPedidoCancelamento Pedido;
  TNotasCanceladasCollection NotasCanceladas;
};

// The cancellation data of a note found by its RPS.
class TNFSeCancelamento {
 public:
  TDateTime DataHora;
  std::string Motivo;
  // A date after zero and a reason that is not only blanks.
  bool Cancelada() const;
};

// The parts of a request message the provider hooks pass on to each other.
class TNFSeParamsResponse {
 public:
  void Clear() { *this = TNFSeParamsResponse(); }
  std::string Xml;
  std::string TagEnvio;
  std::string Prefixo;
  std::string Prefixo2;
  std::string NameSpace;
  std::string NameSpace2;
  std::string IdAttr;
  std::string Versao;
  std::string Serie;
  std::string Motivo;
  std::string CodigoVerificacao;
};

// How far a call went: nothing left (the template stopped before the send, or the transport
// refused before any byte could leave), an answer came (its HTTP status in CodigoHttp), or the
// request may have reached the service and no answer came (a time-out, a dropped connection). A
// request that may have reached the service leaves what it asked for in doubt.
enum class TEnvioNFSe { enNaoEnviado, enRespondido, enSemResposta };

// ---------------------------------------------------------------------------------------------

class TNFSeWebserviceResponse {
 public:
  TNFSeWebserviceResponse() = default;
  virtual ~TNFSeWebserviceResponse() = default;
  TNFSeWebserviceResponse(const TNFSeWebserviceResponse&) = delete;
  TNFSeWebserviceResponse& operator=(const TNFSeWebserviceResponse&) = delete;

  virtual void Clear();
  // A note of the reply was not the one asked for (another RPS, number, key or code than the
  // query's): X203 with why (once), and at the end of the service the reply forgets what it said
  // of that note (EsquecerNota).
  void RecusarNota(const std::string& AMotivo);
  // The number, series, key, link, dates and state of the reply's note are dropped.
  virtual void EsquecerNota();

  // Further names of ArquivoEnvio and ArquivoRetorno.
  std::string& XmlEnvio() { return ArquivoEnvio; }
  const std::string& XmlEnvio() const { return ArquivoEnvio; }
  std::string& XmlRetorno() { return ArquivoRetorno; }
  const std::string& XmlRetorno() const { return ArquivoRetorno; }

  std::string Situacao;
  std::string DescSituacao;
  std::string NumeroLote;
  bool Sucesso = false;
  TEnvioNFSe Envio = TEnvioNFSe::enNaoEnviado;
  int CodigoHttp = 0;        // of the answer; 0 when none came
  bool RecusouNota = false;  // RecusarNota was called
  std::string NumeroNota;
  std::string SerieNota;
  TDateTime Data;
  TDateTime DataCanc;
  std::string idNota;
  std::string Link;
  std::string Protocolo;
  std::string NumeroRps;
  std::string SerieRps;
  std::string CodigoVerificacao;
  std::string idEvento;
  TtpEvento tpEvento = TtpEvento::teCancelamento;
  int nSeqEvento = 0;
  TNFSeEventoCollection Alertas;
  TNFSeEventoCollection Erros;
  TNFSeResumoCollection Resumos;
  std::string EnvelopeEnvio;
  std::string EnvelopeRetorno;
  std::string ArquivoEnvio;
  std::string ArquivoRetorno;
  std::string HtmlRetorno;
};

class TNFSeEmiteResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  int MaxRps = 0;
  TmodoEnvio ModoEnvio = TmodoEnvio::meAutomatico;
  std::string CodigoVerificacao;
  std::string NomeArq;
};

class TNFSeConsultaSituacaoResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
};

class TNFSeConsultaLoteRpsResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string CodigoVerificacao;
};

class TNFSeConsultaNFSeporRpsResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  void EsquecerNota() override;
  std::string NumeroRps;
  std::string SerieRps;
  std::string TipoRps;
  std::string CodigoVerificacao;
  TNFSeCancelamento Cancelamento;
  std::string NumNotaSubstituidora;
};

class TNFSeConsultaNFSeResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  TMetodo Metodo = TMetodo::tmConsultarNFSe;
  TInfConsultaNFSe InfConsultaNFSe;
};

class TNFSeCancelaNFSeResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string CodigoVerificacao;
  TInfCancelamento InfCancelamento;
  TRetCancelamento RetCancelamento;
};

class TNFSeSubstituiNFSeResponse : public TNFSeCancelaNFSeResponse {
 public:
  void Clear() override;
  std::string NumeroRps;
  std::string SerieRps;
  std::string TipoRps;
  std::string CodigoVerificacao;
  std::string PedCanc;
  std::string NumNotaSubstituida;
  std::string NumNotaSubstituidora;
};

class TNFSeGerarTokenResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string Token;
  TDateTime DataExpiracao;
};

class TNFSeAbreSessaoResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string HashIdent;
};

class TNFSeFechaSessaoResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string HashIdent;
};

class TNFSeEnviarEventoResponse : public TNFSeWebserviceResponse {
 public:
  // InfEvento keeps its values: the component overwrites the fields it sends.
  void Clear() override;
  std::string Token;
  TDateTime DataExpiracao;
  TInfEvento InfEvento;
};

class TNFSeConsultarEventoResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string ChaveNFSe;
};

class TNFSeConsultarDFeResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  int NSU = 0;
  std::string ChaveNFSe;
};

class TNFSeConsultarParamResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  TParamMunic tpParamMunic = TParamMunic::pmAliquota;
  int CodigoMunicipio = 0;
  std::string CodigoServico;
  TDateTime Competencia;
  std::string NumeroBeneficio;
  std::vector<std::string> Parametros;
};

// The component's reply holder: one reply per service, for the component's whole life.
// In a namespace of its own: the NF-e has a class of the same name, and a program links both.
namespace nfse {
class TWebServices {
 public:
  TWebServices() = default;
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TNFSeEmiteResponse Gerar;
  TNFSeEmiteResponse Emite;
  TNFSeConsultaSituacaoResponse ConsultaSituacao;
  TNFSeConsultaLoteRpsResponse ConsultaLoteRps;
  TNFSeConsultaNFSeporRpsResponse ConsultaNFSeporRps;
  TNFSeConsultaNFSeResponse ConsultaNFSe;
  TNFSeCancelaNFSeResponse CancelaNFSe;
  TNFSeSubstituiNFSeResponse SubstituiNFSe;
  TNFSeGerarTokenResponse GerarToken;
  TNFSeEnviarEventoResponse EnviarEvento;
  TNFSeConsultarEventoResponse ConsultarEvento;
  TNFSeConsultarDFeResponse ConsultarDFe;
  TNFSeConsultarParamResponse ConsultarParam;
};
}  // namespace nfse
using nfse::TWebServices;
