#pragma once
// TConsultaDistribuicaoDFe: one run of the national DF-e distribution for the active company,
// NF-e then CT-e, as the distribution screen starts it on its worker. For each batch after the
// last NSU stored in the configuration it stores every new summary in the received-document
// store, sends the awareness event when the configuration asks for it and, once that event is
// confirmed, downloads and stores the full NF-e; it marks stored NF-e cancelled from their
// cancellation events, takes the full CT-e that the CT-e reply carries (with the taker flag),
// saves the new last NSU after every batch and goes on while the reply's maximum NSU is higher.
// Every step is a progress line (TProgressoDFe); the stop request is polled between steps.
//
// Promises: NSUs are 64-bit integers end to end; each batch is stored with its NSU in one
// transaction (TLoteDFe), so a batch that cannot be finished keeps neither its documents nor its
// NSU, and the next run asks for it again and skips what earlier batches stored; a summary whose
// situation is neither authorised, denied nor cancelled is logged and skipped and its NSU still
// counts, so distribution never sticks on one batch. A refusal for improper use (656) records a
// lock that holds NF-e queries until 60 minutes after its moment (also past midnight); the CT-e
// query has a lock of its own. A reply "nothing found" (137) ends that query's run, whatever
// maximum NSU it names, and the next query of its kind waits the hour the national rules ask for.
// The awareness event is tried at most four times, never again after 656, with a pause before each
// retry of another undecided status. Downloaded XML is parsed without DTD, entities or network, and
// file names are built only from 44-digit keys.
//
// The run uses the store's connection only (the worker opens one of its own) and the components
// owned here; nothing else may use them while it runs. Set-up failures write their lines and
// raise EAbort; ConsultaDFe catches what its two loops raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/received/TProgressoDFe.h"
#include "app/received/udmdfe.h"
#include "nfe/component/ZUZaNFe.h"

class QObject;
class TRetDistDFeInt;
class TdocZipCollectionItem;
namespace cte {
class TZUZaCTe;
}

// The national CT-e distribution as the run uses it: a component whose settings the set-up
// writes, the request by last NSU, its decoded reply and the folder where the full CT-e land.
class IDistribuicaoCTe {
 public:
  virtual ~IDistribuicaoCTe() = default;
  virtual TZUZaNFe& Componente() = 0;
  virtual void DefinirPathDownload(const std::string& pasta) = 0;
  virtual std::string PathDownload() const = 0;
  // The service's address; empty: the national address of the configured environment.
  virtual void DefinirURLServico(const std::string& url) = 0;
  // True for 137 and 138; otherwise raises EZEVaVArException with the reply's reason, the reply
  // staying readable.
  virtual bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                        const std::string& AultNSU) = 0;
  virtual const TRetDistDFeInt& retDistDFeInt() const = 0;
};

// The national service of the CT-e component.
std::unique_ptr<IDistribuicaoCTe> NovaDistribuicaoCTe();

// Writes on the CT-e component what a CT-e call takes of the settings the set-up wrote on an NF-e
// component: certificate, TLS, environment, state, time-outs and folders, layout 4.00, saving on,
// with the CT-e's own address table or, when `tabela` is not empty, that table in its place.
void CopiaConfiguracaoCTe(const TZUZaNFe& de, cte::TZUZaCTe& para,
                          const std::vector<std::string>& tabela = {});

// The working context of a run.
struct TContextoConsultaDFe {
  int64_t IdEmpresa = 0;
  std::string CNPJEmpresa;  // masked or not: only its digits are used
  std::string UFEmpresa;    // the company's own state (author of the download by key)
  std::string NomeUsuario;
  std::string PastaPrograma;  // ends with "/"
};

class TConsultaDistribuicaoDFe {
 public:
  TConsultaDistribuicaoDFe(TdmDFe& dm, TProgressoDFe& progresso, TContextoConsultaDFe contexto,
                           std::unique_ptr<IDistribuicaoCTe> cte = nullptr);
  ~TConsultaDistribuicaoDFe();

  TZUZaNFe NFeConsulta;
  TZUZaNFe NFeEventos;
  // The download by key has a component of its own: its reply must not replace the batch that
  // is being worked through.
  TZUZaNFe NFeDownload;
  IDistribuicaoCTe& CTeConsulta() { return *FCTe; }

  // The clock of the lines, the lock and the events: the company's state's, whatever zone the
  // machine runs in (an event dated by the machine's wall clock may lie hours ahead); the pause
  // between tries (ms).
  std::function<TDateTime()> Agora = [this] {
    return DataHoraAtualDaSiglaUF(FContexto.UFEmpresa,
                                  NFeEventos.Configuracoes().WebServices().TimeZoneConf());
  };
  std::function<void(int)> Esperar;
  // Called at the end of every set-up (tests point the components at their server here).
  std::function<void(TZUZaNFe&)> AposConfigurarNFe;
  std::function<void(IDistribuicaoCTe&)> AposConfigurarCTe;
  // Pause before another try of an undecided awareness event.
  int IntervaloCiencia = 2000;

  // The worker's run: ConsultaDFe unless a stop was already asked, then the end lines.
  void Executar();

  bool ConfiguraZUZa(TZUZaNFe& iZUZa);
  bool ConfiguraZUZa(IDistribuicaoCTe& iZUZA);
  void ConsultaDFe();
  void getConsultaNFe();
  void getConsultaCTe();
  bool EnviaCiencia(std::string& SituacaoCiencia, const std::string& chave);
  bool getDownloadNFe(std::string& stream, const std::string& chave);
  bool getDownloadCTe(std::string& stream, const std::string& chave);

  // The time-of-day text of the lines and the lock ("hh:mm:ss") and the date-time text
  // ("dd/mm/yyyy hh:mm:ss").
  static std::string HoraTexto(const TDateTime& d);
  static std::string DataHoraTexto(const TDateTime& d);

 private:
  void AdicionaLog(const std::string& linha) { FProgresso.AdicionaLog(linha); }
  void Linhas(int n);
  void ConfigurarComum(TZUZaNFe& z, const std::string& palavra);
  void ResumoNFe(const TdocZipCollectionItem& item);
  void ResumoEventoNFe(const TdocZipCollectionItem& item);
  void EventoNFe(const TdocZipCollectionItem& item);
  void ResumoCTe(const TdocZipCollectionItem& item);
  // Commits a batch; a failure is written and stops the query (false).
  bool ConfirmaLote(TLoteDFe& lote, const std::string& tipo);
  // After "nothing found" (137) the next query of that kind waits an hour: EmEspera writes the
  // refusal's lines while the wait holds, RegistraEspera records it.
  bool EmEspera(bool cte);
  // Downloads by key the NF-e kept as "XML pendente" by an earlier run.
  void BuscaXMLPendentes();
  void RegistraEspera(bool cte);
  std::string LinhaInterrupcao();
  std::string CNPJ() const;

  TdmDFe& FDM;
  TProgressoDFe& FProgresso;
  TContextoConsultaDFe FContexto;
  std::unique_ptr<IDistribuicaoCTe> FCTe;
  TConfiguracaoDFe FConfig;
  // Marked "XML pendente" by this run: asked again on the next run, not at once.
  std::set<int64_t> FPendentesDaExecucao;
};

// Starts a run on a worker thread of its own: the stop request is cleared, the connection is
// opened there (abrirConexao), `preparar` may adjust the run (tests point it at their servers),
// and when the run has ended the end step `aoTerminar` runs on the thread of `contexto` (the
// screen) while the worker waits for it. A connection that cannot be opened is one more line of
// the log. The caller joins or detaches the thread.
std::thread IniciarConsultaDFe(std::function<std::unique_ptr<TDBConnection>()> abrirConexao,
                               TProgressoDFe& progresso, TContextoConsultaDFe contexto,
                               QObject* contextoTela, std::function<void()> aoTerminar,
                               std::function<void(TConsultaDistribuicaoDFe&)> preparar = nullptr);
