#pragma once
// The authorisation road of the CT-e services: the reception of documents (TCTeRecepcao: a batch
// of up to 50 CT-e answered by a receipt, a single synchronous CT-e, a CT-e OS or a GTV-e), the
// receipt polling that applies the protocols to the loaded documents (TCTeRetRecepcao) and one
// receipt query that touches no document (TCTeRecibo).
//
// Promises:
// - Each loaded document carries its own outcome (Resultados): authorised, denied, rejected, a
//   protocol whose digest is not the document's, or no protocol at all. A digest mismatch keeps
//   the reply, flags that document (nothing is applied to it) and the others are still applied.
// - When a call fails, FalhaEnvio() says whether the request may have reached SEFAZ
//   (ffPodeTerSaido: time-out, dropped connection, an HTTP error, an unreadable reply) or never
//   left (ffNaoSaiu: refused before sending, connection refused, TLS handshake). A document that
//   may have left is in doubt until a consultation by its key settles it.
// - The polling waits go through Aguardar, which tests replace with a clock of their own; it
//   makes at most Tentativas + 1 queries, IntervaloTentativas (at least 1000 ms) apart.
// - A new send or receipt query empties the protocol data the previous receipt gave a document,
//   except for a document already processed (authorised or denied): its protocol stays.
// - Messages are compressed as the UTF-8 bytes they are (gzip, Base64).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTeWebServices.h"
#include "cte/component/pcteRetEnvCTe.h"
#include "dfe/core/ZEVaVArFalhaEnvio.h"
#include "dfe/xml/pcnRetConsReciDFe.h"

namespace cte {

class Conhecimento;
class TConhecimentos;

enum class TSituacaoCTe {
  scSemProtocolo,      // no protocol for this document in the reply
  scAutorizado,        // 100, 150
  scDenegado,          // 110, 301, 302: a processed document, but not an authorisation
  scRejeitado,         // any other status
  scDigestDivergente,  // the protocol's digest is not this document's: nothing applied
};

struct TResultadoCTe {
  std::string Chave;
  int nCT = 0;
  TSituacaoCTe Situacao = TSituacaoCTe::scSemProtocolo;
  int cStat = 0;
  std::string xMotivo;
  std::string nProt;
};

// The CT-e service base of the calls that carry the loaded documents.
class TCTeWebServiceLote : public TComFalhaEnvio<TCTeWebService> {
 public:
  using TComFalhaEnvio<TCTeWebService>::TComFalhaEnvio;
  const std::vector<TResultadoCTe>& Resultados() const { return FResultados; }
  // Keys of protocols that named no loaded document.
  const std::vector<std::string>& ProtocolosSemCTe() const { return FSemCTe; }
  TVersaoCTe VersaoCTe() const { return FVersaoCTe; }

 protected:
  TConhecimentos& Documentos() const;
  // The layout version of the first document, or the configured one.
  TVersaoCTe VersaoDoPrimeiroDocumento() const;
  // Lookup of FPLayout with the first document's model and state (its environment checked).
  void DefinirURLDosDocumentos();
  // The document whose key is the protocol's, or null.
  Conhecimento* DocumentoDaChave(const std::string& Chave) const;
  // Protocol fields into procCTe and, when ComProcessado, the processed file as XMLOriginal,
  // saved; false (nothing applied, the document flagged) on a digest mismatch.
  bool AplicarProtocolo(Conhecimento& Doc, const TProcCTe& Prot, const std::string& XMLProt,
                        bool ComProcessado);
  void SalvarDocumento(Conhecimento& Doc);
  TResultadoCTe& Resultado(Conhecimento& Doc);
  void ClearResultados();

  TVersaoCTe FVersaoCTe = TVersaoCTe::ve400;
  std::vector<TResultadoCTe> FResultados;
  std::vector<std::string> FSemCTe;
};

class TCTeRecepcao : public TCTeWebServiceLote {
 public:
  explicit TCTeRecepcao(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeRecepcao"; }
  void Clear() override;

  std::string Lote() const;
  void SetLote(const std::string& AValue) { FLote = AValue; }
  std::string Recibo() const;
  bool Sincrono = false;
  std::string MsgUnZip;  // the message before compression

  std::string versao;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  std::string xMotivo;
  TDateTime dhRecbto;
  int TMed = 0;
  std::string Protocolo;
  TRetRecepcaoSincCTe& CTeRetornoSincrono() const { return *FCTeRetornoSincrono; }
  // A CT-e batch, answered by a receipt; every other reception answers with the protocol.
  bool EmLote() const;

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;
  std::string CarimboArquivo() override;

 private:
  TModeloCTe Modelo() const;
  bool TratarSincrono();
  std::string FLote;
  std::string FRecibo;
  std::unique_ptr<TretEnvCTe> FRetEnvCTe;
  std::unique_ptr<TRetRecepcaoSincCTe> FCTeRetornoSincrono;
};

// One receipt query; the base of the polling.
class TCTeRecibo : public TCTeWebServiceLote {
 public:
  explicit TCTeRecibo(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeRecibo"; }
  void Clear() override;

  std::string Recibo() const;
  void SetRecibo(const std::string& AValue) { FRecibo = AValue; }
  std::string versao, verAplic, xMotivo, xMsg;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  int cStat = 0, cUF = 0, cMsg = 0;
  TRetConsReciDFe& CTeRetorno() const { return *FCTeRetorno; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;

  std::string FRecibo;
  std::unique_ptr<TRetConsReciDFe> FCTeRetorno;
};

class TCTeRetRecepcao : public TCTeRecibo {
 public:
  explicit TCTeRetRecepcao(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeRetRecepcao"; }
  void Clear() override;
  // The polling loop; true when at least one loaded document is confirmed.
  bool Executar() override;

  std::string Protocolo;
  std::string ChaveCTe;
  // Blocks for a wait of the polling (milliseconds); tests replace it with their clock.
  std::function<void(unsigned Ms)> Aguardar;

 protected:
  bool TratarResposta() override;
  void EncerrarServico() override {}
  std::string TextoLog() override;
  std::string CarimboArquivo() override;

 private:
  bool AplicarProtocolos();
};

}  // namespace cte
