#pragma once
// TdmDFe: the received-document store of the active company: the summaries of the NF-e and
// CT-e issued to it (dfe_manifesto), their XML (dfe_xml), the time of its last completed
// distribution query (dfe_ultima_consulta), the lock that follows a refusal for improper use
// (dfe_controla_hora_consulta) and the two NSU counters of its system configuration.
//
// The store works on the connection it is given (the distribution run opens one of its own);
// every value a statement uses is a bound parameter. Keys come from the GERA_ID_ procedures.
// Database failures raise EDatabaseError with the engine's message; a key that cannot be made
// raises "Erro ao gera ID. " and the reason. A company holds at most one row per access key:
// writers look the key up with getTemDFe first.
//
// The NF-e lock is one moment (DFECONTROL_DATA_HORA); rows written before it existed hold the
// date and the time of day as text, which getControleConsulta still reads. The CT-e query has a
// lock of its own (DFECONTROL_DATA_HORA_CTE).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLQuery.h"

// The configuration columns the received-document services read.
struct TConfiguracaoDFe {
  std::string CertificadoDigital;  // serial number of a store certificate
  std::string Certificado;         // PFX bytes kept in the database
  std::string SenhaCertificado;    // enciphered
  std::string SSLType, SSLLib, UsaCertBD;
  bool CertificadoA3 = false;    // on a token or smart card, by serial number
  std::string PinCertificadoA3;  // enciphered
  int64_t NSUNFe = 0, NSUCTe = 0;
  std::string AmbienteManifesto, AutoCiencia;
  std::string UFSigla;
  int UFCodIBGE = 0;
};

// A new row of dfe_manifesto.
struct TNovoDFe {
  std::string Chave;
  TDateTime DataEmissao;
  TDecimal Valor;
  std::string SituacaoDocumento = "R";  // R regular, C cancelled, D denied
  std::string SituacaoManifesto = "S";
  std::string CNPJEmitente, RazaoEmitente;
  std::string TipoDocumento = "N";  // N NF-e, C CT-e
  std::string TomadorCTe = "N";
  // The complete NF-e could not be had yet: the next run fetches it by key.
  bool XMLPendente = false;
};

// One manifest event of a document, with its type's description when the type is known.
struct TEventoDFe {
  int64_t Id = 0;
  int TipoEvento = 0;
  TDateTime DataHora;
  TDateTime DataCadastro;
  std::string Justificativa;
  std::string Descricao;  // empty when the type has no row in dfe_tipo_evento
};

// The filter of the received-documents list, as the screen's controls hold it.
struct TFiltroDFe {
  // The situation and the period apply only while their group is in force (the screen greys it
  // out while a search field is chosen): a filter the operator sees disabled filters nothing.
  bool FiltroAtivo = true;
  int Situacao = 0;  // 0 every one; 1..6: "S", "C", "F", "D", "N", "O"
  bool NFe = true, CTe = false;
  bool SomenteTomador = false;  // with CT-e: the taker's documents ("S") or the others ("N")
  int Periodo = 0;              // 0 registration date, 1 issue date
  TDateTime De, Ate;            // both days included
  int Pesquisa = 0;             // 0 none, 1 id, 2 number, 3 issuer name, 4 issuer CNPJ, 5 key
  std::string Texto;
  bool Contem = false;  // otherwise the text starts the value
};

class TdmDFe {
 public:
  TdmDFe(TDBConnection& conexao, int64_t idEmpresa);
  ~TdmDFe();

  // The clock of every date and time written (tests set their own); the events take their
  // run's (TConsultaDistribuicaoDFe::Agora). machine clock: the store's own dates.
  std::function<TDateTime()> Agora = [] { return TDateTime::Now(); };

  int64_t IdEmpresa() const { return FIdEmpresa; }
  TDBConnection& Conexao() { return FConexao; }

  // The company's configuration row joined with its web-service state; false without a row.
  bool getConfiguracao(TConfiguracaoDFe& cfg);
  // The moment of the last 656 refusal of the NF-e (cte: CT-e) query; false when none.
  bool getControleConsulta(TDateTime& momento, bool cte = false);
  // Records a refusal at that moment (the company's row made when missing).
  void setControleConsulta(const TDateTime& momento, bool cte = false);
  // Until when the next NF-e (cte: CT-e) query waits after the service found nothing new (137);
  // false when no wait was recorded.
  bool getEsperaConsulta(TDateTime& ate, bool cte = false);
  void setEsperaConsulta(const TDateTime& ate, bool cte = false);
  // The moment of the last completed query; false when none was recorded.
  bool getUltimaConsulta(TDateTime& momento);
  // Records now as the company's last completed query.
  bool setDataConsutla();

  // The company's document with that key, if stored.
  std::optional<int64_t> getTemDFe(const std::string& chave);
  // During a batch (TLoteDFe): reads which of these keys the company has, in a few statements
  // instead of one a document; getTemDFe then answers them from memory until the batch ends,
  // with the documents the batch stores among them.
  void LerChaves(const std::vector<std::string>& chaves);
  int64_t InsereDFe(const TNovoDFe& dfe);
  void setSituacaoDocumento(int64_t idDFe, const std::string& situacao);
  void setSituacaoManifesto(int64_t idDFe, const std::string& situacao);
  void setTomadorCTe(int64_t idDFe, const std::string& tomador);

  // With iConsideraIgualZero: true when the document has no XML yet; without: true when it has.
  // A database error gives false.
  bool getXML(int64_t idDFe, bool iConsideraIgualZero);
  void InsereXML(int64_t idDFe, const std::string& xml);
  // A new document together with its XML, all or nothing (one transaction): a program stopped
  // between the two leaves neither. Returns the new id.
  int64_t InsereDFeComXML(const TNovoDFe& dfe, const std::string& xml);
  // The XML of a document marked "XML pendente", and the mark cleared, in one transaction.
  void GravaXMLPendente(int64_t idDFe, const std::string& xml);
  // The company's NF-e still waiting for their XML (id, key), oldest first, at most `limite`.
  std::vector<std::pair<int64_t, std::string>> XMLPendentes(int limite);
  // Tests: called between the document's row and its XML, and before an NSU counter is saved.
  std::function<void()> AntesDoXML;
  std::function<void()> AntesDoNSU;

  // Records an accepted manifest event, all or nothing (one transaction): the document's
  // manifest letter when its row exists for the company, the dfe_eventos row and the
  // dfe_usuario_manifestou row. Raises on a database or key failure, leaving nothing written.
  void GravaManifesto(int64_t idDFe, const std::string& letra, int tipoEvento, int64_t idUsuario,
                      const std::string& justificativa);

  // The events of a document, newest first: every event (getEventos) or only those of a known
  // type (getViewEvento, which gives false on any error).
  bool getEventos(int64_t idDFe, std::vector<TEventoDFe>& eventos);
  bool getViewEvento(int64_t idDFe, std::vector<TEventoDFe>& eventos);
  // Type and moment of the newest event; false without events.
  bool getUltimoEvento(int64_t idDFe, int& tipo, TDateTime& dataHora);

  void setNSUConfiguracaoNFe(int64_t iNSU);
  void setNSUConfiguracaoCTe(int64_t iNSU);
  // Replaces the enciphered certificate password (the migration to the installation's key).
  void setSenhaCertificado(const std::string& cifrada);

  int64_t geraID(const std::string& procedimento);

  // --- The screens' side (the interface thread only). ---

  // The list statement of the company with the filter's conditions; every value bound.
  static std::string SQLLista(const TFiltroDFe& f, std::vector<TDBValue>& valores,
                              int64_t idEmpresa);
  // Reads the list on any connection (a worker's); the rows gain the in-memory mark SELECIONE
  // (false). Raises EDatabaseError.
  static void LeLista(TDBConnection& c, int64_t idEmpresa, const TFiltroDFe& f,
                      std::vector<TFieldDef>& campos, std::vector<TRow>& linhas);
  // Opens cdsDF on rows LeLista read, in registration date and id order.
  void CarregaLista(const std::vector<TFieldDef>& campos, std::vector<TRow> linhas);
  // Both steps on the store's own connection.
  void FiltraDados(const TFiltroDFe& f);

  // The received-documents list: the columns of dfe_manifesto, SITUACAODFE, TIPODOC, TOMADOR
  // and the mark SELECIONE, which is never stored.
  TClientDataSet cdsDF;
  // The work list of a manifest event (memory only): MFT_FK_DFE, MFT_CHAVE, MTF_DATA_EVENTO,
  // MTF_JUSTIFICATIVA, MTF_STATUS, MTF_TIPO_EVENTO, MTF_DESCRICAO_EVENTO.
  TClientDataSet cdsManifestar;
  // The events of one document with their descriptions (getViewEvento on the screen side).
  TClientDataSet cdsViewEventos;
  // Fills cdsViewEventos with the document's events of known type; false without one or on a
  // database error.
  bool getViewEvento(int64_t idDFe);
  // The stored XML text of a document; false without one (a database error raises).
  bool LeXML(int64_t idDFe, std::string& xml);

  // The company's row with its municipality and state (EMP_*, MI_CODIGO, MI_NOME, UF_ID,
  // UF_COD_IBGE, UF_SIGLA) into `cds`; false when the company does not exist.
  bool CarregaDadosEmpresa(TClientDataSet& cds, int64_t idEmpresa);

 private:
  friend class TLoteDFe;
  // The statement of that text: during a batch the one prepared for it in the batch's
  // transaction (TLoteDFe), otherwise run on its own.
  std::vector<TRow> Consulta(const std::string& sql, const std::vector<TDBValue>& valores);
  void Executa(const std::string& sql, const std::vector<TDBValue>& valores);
  bool FEmLote = false;
  std::map<std::string, std::unique_ptr<TSQLPreparado>> FPreparados;
  // the batch's keys read by LerChaves, with the id of the first document of each (if any)
  std::map<std::string, std::optional<int64_t>> FChavesDoLote;
  void setNSU(const char* coluna, int64_t iNSU);
  // The company's lock row, made when missing.
  int64_t IdControle(const TDateTime& momento);
  TDBConnection& FConexao;
  int64_t FIdEmpresa;
};

// One batch of the distribution's reply as one unit of work: its documents, their XML, the
// situations it changes and the NSU counter are written in one transaction, with the store's
// statements prepared once for the batch. A batch left before Confirmar (an error, a program
// stopped) keeps nothing, its NSU unsaved: the next run asks for it again.
class TLoteDFe {
 public:
  explicit TLoteDFe(TdmDFe& dm);
  ~TLoteDFe();
  TLoteDFe(const TLoteDFe&) = delete;
  TLoteDFe& operator=(const TLoteDFe&) = delete;
  // Commits the batch; raises EDatabaseError (the batch undone) when the engine refuses.
  void Confirmar();

 private:
  TdmDFe& FDM;
  bool FAberto = false;
};
