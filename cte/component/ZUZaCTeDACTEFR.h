#pragma once
// TZUZaCTeDACTEFR: the DACTE of the program, on our report engine. It prints, previews or
// exports as PDF three reports, each from a template (a file name ending in ".fr3", any case,
// or the template text itself; the voiding template only as a file): the DACTE of one or more
// CT-e, CT-e OS or GTV-e, an event of a CT-e (correction letter, cancellation, disagreement,
// proof of delivery) and a number voiding. Templates are data: they read the thirty named data
// sets filled before each preparation (DataSet(name)), and nothing in them runs as code.
//
//   TZUZaCTeDACTeConhecimentos docs;  docs.Conhecimentos = {&cte};
//   TZUZaCTeDACTEFR dacte;            dacte.SetZUZaCTE(&docs);
//   dacte.FastFile = pastaReport + "DACTE_Retrato.fr3";
//   dacte.SetPathPDF("/saida");       dacte.ImprimirDACTePDF();   // /saida/<key>-cte.pdf
//
// Every report starts from the data its own fill gives: the event type that chooses a template's
// event bands is this report's, and a document fill forgets it, so a DACTE printed after an event
// never shows that event's bands. Texts the fill reads as numbers (a paper invoice's nDoc, the
// number digits of a key, a voyage number) print as given when they are not numbers.
//
// Failures raise EZUZaCTeDACTEFR (messages below) before anything is printed or written;
// template and engine errors (EReportError) pass unchanged. A failed PDF export leaves
// ArquivoPDF() empty and writes no file under the target name.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cte/component/ZUZaCTeDACTEClass.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

class EZUZaCTeDACTEFR : public std::runtime_error {
 public:
  explicit EZUZaCTeDACTEFR(const std::string& msg) : std::runtime_error(msg) {}
};

class IReportPrintSink;

class TZUZaCTeDACTEFR : public TZUZaCTeDACTEClass {
 public:
  TZUZaCTeDACTEFR();
  ~TZUZaCTeDACTEFR() override;

  std::string FastFile;
  std::string FastFileEvento;
  std::string FastFileInutilizacao;
  int EspessuraBorda = 1;

  // What the fill reads: the document, event batch and voiding being printed (not owned).
  const cte::TCTe* CTE = nullptr;
  const TDACTeEventos* Evento = nullptr;
  const TDACTeInutilizacao* Inutilizacao = nullptr;

  // Where prints go; null: the process's sink.
  void SetPrintSink(std::shared_ptr<IReportPrintSink> sink);

  bool PrepararRelatorio(const cte::TCTe* ACTe = nullptr);
  bool PrepararRelatorioEvento();
  bool PrepararRelatorioInutilizacao();
  TReport* PreparedReport();
  TReport* PreparedReportEvento();
  TReport* PreparedReportInutilizacao();
  TReport& frxReport() { return FReport; }

  void ImprimirDACTe(const cte::TCTe* ACTe = nullptr) override;
  void ImprimirDACTePDF(const cte::TCTe* ACTe = nullptr) override;
  void ImprimirDACTePDF(std::ostream& AStream, const cte::TCTe* ACTe = nullptr) override;
  void ImprimirEVENTO(const cte::TCTe* ACTe = nullptr) override;
  void ImprimirEVENTOPDF(const cte::TCTe* ACTe = nullptr) override;
  void ImprimirINUTILIZACAO(const cte::TCTe* ACTe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(const cte::TCTe* ACTe = nullptr) override;

  // The data sets, by the names templates use (without regard to case); null when unknown.
  TReportDataSet* DataSet(std::string_view name) const;
  // The thirty, in registration order.
  const std::vector<TReportDataSet*>& DataSets() const { return FOrdem; }
  // The type of the last event row this report filled; teNaoMapeado after a document fill.
  TpcnTpEvento TipoEventoLembrado() const { return FTipoEvento; }

  // The fills (run by the preparations).
  void PreencherDadosCTe();
  void PreencherEventos();
  void PreencherInutilizacao();

 private:
  enum class TTipoRelatorio { trDACTE, trEvento, trInutilizacao };
  void CarregarModelo(TTipoRelatorio tipo);
  void AplicarMargens();
  void Mostrar();
  void Exportar(TTipoRelatorio tipo, std::ostream* AStream);
  void TratarAntesDeImprimir(TReportComponent& Sender);

  void PreencherIdentificacao();
  void PreencherTomador();
  void PreencherParte(const char* nome);
  static void Endereco(TReportDataSet& ds, const cte::TEndereco& e, bool NormalizarMunicipio);
  void PreencherDadosNotasFiscais();
  void PreencherParametros();
  void PreencherCalculoImposto();
  void PreencherVolumes();
  void PreencherComponentesPrestacao();
  void PreencherInformacoesAdicionais();
  void PreencherSeguro();
  void PreencherModalRodoviario();
  void PreencherModalAereo();
  void PreencherMultiModal();
  void PreencherModalAquaviario();
  void PreencherDocAnterior();
  void PreencherAnuladoComple();
  void PreencherProdutosPerigosos();
  void PreencherVeiculosNovos();
  void PreencherInfServico();
  void PreencherInfTribFed();
  void PreencherPercurso();

  TReport FReport;
  TReportPDFExport FPDF;
  std::vector<std::unique_ptr<TReportDataSet>> FSets;
  std::vector<TReportDataSet*> FOrdem;
  TpcnTpEvento FTipoEvento = TpcnTpEvento::teNaoMapeado;
};
