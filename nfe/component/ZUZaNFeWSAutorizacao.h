#pragma once
// The authorisation road of the NF-e services: sending a batch (TNFeRecepcao), polling its
// receipt and merging the protocols (TNFeRetRecepcao), one receipt query that touches no note
// (TNFeRecibo) and the consultation of one note by its key (TNFeConsulta).
//
// Promises:
// - Each note of a batch carries its own outcome (Resultados): authorised, denied, rejected, a
//   protocol whose digest does not match the note, or no protocol at all. A digest mismatch is
//   recorded for that note and the merge goes on for the others; a protocol that matches no
//   loaded note is listed in ProtocolosSemNota and in Msg. A consultation gives the loaded note
//   the status SEFAZ answered for its key (217 included), and merges a protocol only when it
//   names that key (snChaveDivergente otherwise) and carries its digest.
// - When a call fails, FalhaEnvio() says whether the request may have reached SEFAZ
//   (ffPodeTerSaido: time-out, dropped connection, an HTTP error or an unreadable reply) or
//   certainly never left (ffNaoSaiu: message refused, connection refused, TLS handshake). A note
//   that may have left is in doubt until a consultation by key settles it.
// - Event files extracted from a consultation reply are named only from a 44-digit key, a
//   six-digit event type and a digit sequence; anything else is refused.
// - The polling pauses go through Aguardar, which tests replace (no real sleep in tests).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArFalhaEnvio.h"
#include "dfe/xml/pcnRetConsReciDFe.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "nfe/component/pcnRetConsSitNFe.h"
#include "nfe/component/pcnRetEnvNFe.h"

class NotaFiscal;
class TNotasFiscais;

enum class TSituacaoNota {
  snSemProtocolo,      // no protocol for this note in the reply
  snAutorizada,        // 100, 150
  snDenegada,          // 110, 301, 302, 303: merged and saved, but not an authorisation
  snRejeitada,         // any other status
  snDigestDivergente,  // the protocol's digest is not this note's: nothing merged
  snChaveDivergente,   // the consultation's protocol names another key: nothing merged
};

struct TResultadoNota {
  std::string Chave;
  int nNF = 0;
  TSituacaoNota Situacao = TSituacaoNota::snSemProtocolo;
  int cStat = 0;
  std::string xMotivo;
  std::string nProt;
};

// The NF-e service base with the record of where a failure happened and of each note's outcome.
class TNFeWebServiceLote : public TComFalhaEnvio<TNFeWebService> {
 public:
  using TComFalhaEnvio<TNFeWebService>::TComFalhaEnvio;
  const std::vector<TResultadoNota>& Resultados() const { return FResultados; }
  const std::vector<std::string>& ProtocolosSemNota() const { return FSemNota; }

 protected:
  // The layout version of the first note, or the configured one.
  TpcnVersaoDF VersaoDaPrimeiraNota() const;
  // Service table lookup with the first note's model, state and version (environment checked).
  void DefinirURLDasNotas(TLayOut AAutorizacao, TLayOut AAntigo);
  // Protocol record, nfeProc and saving of one note; false (nothing merged) on a digest mismatch.
  bool IncorporarProtocolo(NotaFiscal& Nota, const TProcNFe& Prot, const std::string& XMLProt,
                           bool ExigirDigestExato, bool RemoverAcentosMotivo);
  void SalvarNotaIncorporada(NotaFiscal& Nota, bool TestarApenasProcessadas);
  TResultadoNota& Resultado(NotaFiscal& Nota);
  void RegistrarSemNota(const std::string& Chave);

  TNotasFiscais& Notas() const;
  TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
  std::vector<TResultadoNota> FResultados;
  std::vector<std::string> FSemNota;
};

class TNFeRecepcao : public TNFeWebServiceLote {
 public:
  explicit TNFeRecepcao(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeRecepcao"; }
  void Clear() override;

  std::string Lote() const;
  void SetLote(const std::string& AValue) { FLote = AValue; }
  bool Sincrono = false;
  bool Zipado = false;

  std::string versao;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  int TMed = 0;
  std::string Protocolo;
  std::string Recibo() const;
  TpcnVersaoDF VersaoDF() const { return FVersaoDF; }
  TRetConsSitNFe& NFeRetornoSincrono() const { return *FNFeRetornoSincrono; }
  TretEnvNFe& NFeRetorno() const { return *FNFeRetorno; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string CarimboArquivo() override;

 private:
  bool LidoAssincrono() const;
  std::string FLote;
  std::string FRecibo;
  std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
  std::unique_ptr<TretEnvNFe> FNFeRetorno;
};

// One receipt query; the base of the polling.
class TNFeRecibo : public TNFeWebServiceLote {
 public:
  explicit TNFeRecibo(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeRecibo"; }
  void Clear() override;

  std::string Recibo() const;
  void SetRecibo(const std::string& AValue) { FRecibo = AValue; }
  std::string versao, verAplic, xMotivo, xMsg;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  int cStat = 0, cUF = 0, cMsg = 0;
  TpcnVersaoDF VersaoDF() const { return FVersaoDF; }
  TRetConsReciDFe& NFeRetorno() const { return *FNFeRetorno; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;

  std::string FRecibo;
  std::unique_ptr<TRetConsReciDFe> FNFeRetorno;
};

class TNFeRetRecepcao : public TNFeRecibo {
 public:
  explicit TNFeRetRecepcao(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeRetRecepcao"; }
  void Clear() override;
  // The polling loop; true when the merge confirmed at least one note.
  bool Executar() override;

  std::string Protocolo;
  std::string ChaveNFe;
  // Blocks for the pause between queries; tests replace it.
  std::function<void(unsigned Ms)> Aguardar;
  // Pauses asked for by the last Executar (milliseconds, in order).
  const std::vector<unsigned>& Pausas() const { return FPausas; }

 protected:
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string CarimboArquivo() override;

 private:
  bool IncorporarProtocolos();
  std::vector<unsigned> FPausas;
};

class TNFeConsulta : public TNFeWebServiceLote {
 public:
  explicit TNFeConsulta(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeConsulta"; }
  void Clear() override;

  const std::string& NFeChave() const { return FNFeChave; }
  // Keeps the digits; raises "Chave "<value>" inválida." when they are not an access key.
  void SetNFeChave(const std::string& AValue);
  bool ExtrairEventos = false;

  std::string versao, verAplic, XMotivo;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  int cStat = 0, cUF = 0;
  std::string Protocolo;
  TDateTime DhRecbto;
  std::string RetNFeDFe;
  TProcNFe& protNFe() const { return *FprotNFe; }
  TRetCancNFe& retCancNFe() const { return *FretCancNFe; }
  // The events of the last reply (empty list before a reply).
  TRetEventoNFeCollection& procEventoNFe() const;
  TRetConsSitNFe& Retorno() const { return *FRetorno; }
  // Event files refused because their name in the reply was not a key and sequence.
  const std::vector<std::string>& EventosRecusados() const { return FEventosRecusados; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarElementoUF() override;
  std::string TextoLog() override;
  std::string CarimboArquivo() override;

 private:
  void GravarEventosExtraidos(const std::string& Texto);
  std::string FNFeChave;
  std::unique_ptr<TProcNFe> FprotNFe;
  std::unique_ptr<TRetCancNFe> FretCancNFe;
  std::unique_ptr<TRetConsSitNFe> FRetorno;
  std::unique_ptr<TRetEventoNFeCollection> FSemEventos;
  std::vector<std::string> FEventosRecusados;
};
