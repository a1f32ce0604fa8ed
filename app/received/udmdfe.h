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
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/data/TDBConnection.h"

// The configuration columns the received-document services read.
struct TConfiguracaoDFe {
  std::string CertificadoDigital;  // serial number of a store certificate
  std::string Certificado;         // PFX bytes kept in the database
  std::string SenhaCertificado;    // enciphered
  std::string SSLType, SSLLib, UsaCertBD;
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

class TdmDFe {
 public:
  TdmDFe(TDBConnection& conexao, int64_t idEmpresa);

  // The clock of every date and time written (tests set their own).
  std::function<TDateTime()> Agora = [] { return TDateTime::Now(); };

  int64_t IdEmpresa() const { return FIdEmpresa; }
  TDBConnection& Conexao() { return FConexao; }

  // The company's configuration row joined with its web-service state; false without a row.
  bool getConfiguracao(TConfiguracaoDFe& cfg);
  // The moment of the last 656 refusal of the NF-e (cte: CT-e) query; false when none.
  bool getControleConsulta(TDateTime& momento, bool cte = false);
  // Records a refusal at that moment (the company's row made when missing).
  void setControleConsulta(const TDateTime& momento, bool cte = false);
  // The moment of the last completed query; false when none was recorded.
  bool getUltimaConsulta(TDateTime& momento);
  // Records now as the company's last completed query.
  bool setDataConsutla();

  // The company's document with that key, if stored.
  std::optional<int64_t> getTemDFe(const std::string& chave);
  int64_t InsereDFe(const TNovoDFe& dfe);
  void setSituacaoDocumento(int64_t idDFe, const std::string& situacao);
  void setSituacaoManifesto(int64_t idDFe, const std::string& situacao);
  void setTomadorCTe(int64_t idDFe, const std::string& tomador);

  // With iConsideraIgualZero: true when the document has no XML yet; without: true when it has.
  // A database error gives false.
  bool getXML(int64_t idDFe, bool iConsideraIgualZero);
  void InsereXML(int64_t idDFe, const std::string& xml);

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

 private:
  void setNSU(const char* coluna, int64_t iNSU);
  TDBConnection& FConexao;
  int64_t FIdEmpresa;
};
