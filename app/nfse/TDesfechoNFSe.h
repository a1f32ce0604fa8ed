#pragma once
// The status table of the service-invoice road: what a reply of the municipality's service says
// of one note (TVereditoNFSe), and the one consultation that settles a note the service may hold
// (ConsultaPorIdentidade). Every road that learns a note's fate (the emission, the list's
// consultation, the next opening of the list, the cancellation) goes through it (TEmissaoNFSe).
//
// | verdict        | the service said                                  | the note                 |
// |----------------|---------------------------------------------------|--------------------------|
// | vnEmitida      | a note of this RPS/DPS, with its number           | "1", number, key, XML    |
// | vnCancelada    | that note, cancelled                              | "2"                      |
// | vnRecusada     | a refusal of its own (error lines, status < 500), | "0", RPS kept, its       |
// |                | or its batch processed with errors                | errors shown             |
// | vnNaoEnviada   | nothing: refused before anything left             | "0", RPS kept            |
// | vnDuplicada    | a refusal: it holds this RPS/DPS already          | consulted                |
// | vnSemResposta  | nothing usable after the request left (time-out,  | "4", consulted           |
// |                | dropped connection, 5xx, empty or unreadable)     |                          |
// | vnInexistente  | the consultation: no note of this identity, and   | "0", sent again later    |
// |                | no batch of it taken                              |                          |
// | vnPendente     | the consultation settled nothing, or its batch    | "4" (with its protocol)  |
// |                | was taken and is not processed yet                |                          |
// | vnDivergente   | a note of this identity that is not this one      | "4", reported            |
//
// How each family is asked: the national standard by the DPS Id (which gives the access key),
// then the note by its key, and for its state its cancellation event; the ABRASF providers by the
// batch protocol when the provider queries batches and one is known (and, when the batch query
// carries the service's errors, by the batch status, which tells a batch processed with errors
// from one not processed yet), then by the RPS (number, series, type). A batch the service gave
// a protocol for is held by it: until the batch query shows its note or its errors the note stays
// in doubt, whatever the query by RPS says. What each provider's service answers for "I hold
// this already" and "I hold none" are the codes of its configuration (TConfigGeral), to which
// the services table may add.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "nfse/tables/TnfseProvedor.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

class TRAZeROVaZ;
class TNFSeWebserviceResponse;

enum class TVereditoNFSe {
  vnEmitida,
  vnCancelada,
  vnRecusada,
  vnNaoEnviada,
  vnDuplicada,
  vnSemResposta,
  vnInexistente,
  vnPendente,
  vnDivergente,
};

// "Código  : c\r\nMensagem: d\r\nCorreção: x\r\n---------" of each error line of a reply.
std::vector<std::string> MotivosResposta(const TNFSeWebserviceResponse& r);

// The access key of a national note: its NFS-e's infNFSe Id without "NFS"; empty for another.
std::string ChaveDoXmlNFSe(const std::string& xml);

// The codes by which a provider's service says what it holds.
struct TCodigosDesfecho {
  std::set<std::string> Duplicidade;  // a refusal: it holds this RPS/DPS already
  std::set<std::string> Inexistente;  // a consultation: it holds no note of this identity
  bool Inexistente404 = false;        // a consultation answered 404 holds none (REST)
};
// The table of the component's provider: the codes of its configuration (ABRASF: E10, and E4
// for none; national: E0014, and 404 for none) with those the services table's "Params" add
// ("CodigosJaRecebido", "CodigosInexistente").
TCodigosDesfecho CodigosDesfecho(const TRAZeROVaZ& comp);

// The verdict of an emission reply; `numero`: the note number the reply (or the batch query it
// made) gave for this RPS, empty when none.
TVereditoNFSe VereditoDaEmissao(const TNFSeWebserviceResponse& r, const std::string& numero,
                                const TCodigosDesfecho& codigos);
// The verdict of a cancellation reply (vnCancelada, vnRecusada, vnNaoEnviada, vnSemResposta).
TVereditoNFSe VereditoDoCancelamento(const TNFSeWebserviceResponse& r);

// The identity a note went out under.
struct TIdentidadeNFSe {
  std::string Rps, SerieRps, TipoRps = "1";
  std::string IdDps;      // the national DPS Id
  std::string Chave;      // the national access key, once known
  std::string Protocolo;  // of a batch the service accepted
  std::string Lote;
  std::string CodigoVerificacao;
  TDecimal Valor;  // the services' value; zero: not compared
};

// What the service holds under an identity.
struct TNotaDoServico {
  TVereditoNFSe Veredito = TVereditoNFSe::vnPendente;
  std::string Numero, Serie, Chave, CodigoVerificacao, Protocolo, Rps;
  std::string Xml;  // the note as the component writes it (GravarStream)
  TDateTime Emissao;
  TDateTime Cancelamento;
  std::string ProtocoloCancelamento, RetornoCancelamento;
  // The note was found, its cancellation could not be asked (Veredito vnEmitida).
  bool CancelamentoIncerto = false;
  // vnDivergente of a note of this RPS/DPS with another value: the service's note and value.
  std::string NumeroOcupado;
  TDecimal ValorOcupado;
  // what the service said when it settled nothing, or of a batch it refused (vnRecusada)
  std::vector<std::string> Motivos;
};

// The note the emission reply (or the batch query the component made after it) holds for the
// RPS `rps`: vnEmitida with what the reply gave, else Veredito vnPendente and no number.
TNotaDoServico NotaDaEmissao(TRAZeROVaZ& comp, const std::string& rps);

// Asks the service for the note of that identity (the component set up; its note list ends with
// the note found). With `cancelamento`, whether the note is cancelled must be known (the
// national event is asked). Configuration faults of the component raise.
TNotaDoServico ConsultaPorIdentidade(TRAZeROVaZ& comp, const TIdentidadeNFSe& id,
                                     bool cancelamento);
