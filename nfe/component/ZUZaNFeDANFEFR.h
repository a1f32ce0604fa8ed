#pragma once
// TZUZaNFeDANFEFR: the DANFE of the program, on our report engine. It prints, previews or
// exports as PDF three reports, each from a template (a file name ending in ".fr3" or ".xml",
// any case, or the template text itself): the DANFE of one or more notes, the events of a note
// (cancellation, correction letter) and a number voiding. Templates are data: they read the
// eighteen named data sets that DIVUdUZuVUDiror fills before each preparation, and nothing in
// them runs as code.
//
// Giving notes and getting a PDF:
//   TZUZaNFeDANFeNotas notas;  notas.NotasFiscais = {&nfe};
//   TZUZaNFeDANFEFR danfe;     danfe.SetZUZaNFe(&notas);
//   danfe.SetFastFile(pastaReport + "DANFeRetrato.fr3");
//   danfe.SetPathPDF("/saida");  danfe.ImprimirDANFEPDF();   // /saida/<key>-nfe.pdf
//   danfe.ImprimirDANFEPDF(stream, &nfe);                     // the PDF into a stream
// Printing goes to the engine's print sink (lp with an argument vector, or a spool folder).
//
// Every report starts from empty data sets: an event or voiding report without a note shows no
// note's data. Parametros.Mensagem0 and Inutilizacao.xJust hold their texts whole (a watermark
// message too long for Mensagem0 is an error, not a cut text); other texts keep the contract's
// sizes.
//
// Failures raise EZUZaNFeDANFEFR (messages below) before anything is printed or written;
// template and engine errors (EReportError) pass unchanged.

#include <memory>
#include <ostream>
#include <string>

#include "nfe/component/ZUZaNFeDANFEClass.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

class EZUZaNFeDANFEFR : public std::runtime_error {
 public:
  explicit EZUZaNFeDANFEFR(const std::string& msg) : std::runtime_error(msg) {}
};

class TZUZaNFeDANFEFR;

// The report data object: the report, the PDF export and the eighteen data sets.
class DIVUdUZuVUDiror {
 public:
  explicit DIVUdUZuVUDiror(TZUZaNFeDANFEFR* AOwner);
  ~DIVUdUZuVUDiror();
  DIVUdUZuVUDiror(const DIVUdUZuVUDiror&) = delete;
  DIVUdUZuVUDiror& operator=(const DIVUdUZuVUDiror&) = delete;

  const TNFe* NFe = nullptr;
  const TDANFeEventos* Evento = nullptr;
  const TDANFeInutilizacao* Inutilizacao = nullptr;
  TZUZaNFeDANFEFR& DANFEClassOwner() const { return *FOwner; }
  TReport& frxReport() { return FReport; }
  TReportPDFExport& frxPDFExport() { return FPDF; }

  std::string FastFile, FastFileEvento, FastFileInutilizacao;
  bool IncorporarBackgroundPdf = true, IncorporarFontesPdf = true, OtimizaImpressaoPdf = true;
  bool ThreadSafe = false;

  bool PrepareReport(const TNFe* ANFE = nullptr);
  bool PrepareReportEvento(const TNFe* ANFE = nullptr);
  bool PrepareReportInutilizacao();
  TReport* GetPreparedReport();
  TReport* GetPreparedReportEvento();
  TReport* GetPreparedReportInutilizacao();

  void ImprimirDANFE(const TNFe* ANFE);
  void ImprimirDANFEResumido(const TNFe* ANFE);
  void ImprimirEVENTO(const TNFe* ANFE);
  void ImprimirINUTILIZACAO(const TNFe* ANFE);
  void ImprimirDANFEPDF(const TNFe* ANFE, std::ostream* AStream);
  void ImprimirEVENTOPDF(const TNFe* ANFE, std::ostream* AStream);
  void ImprimirINUTILIZACAOPDF(const TNFe* ANFE, std::ostream* AStream);

  void SetDataSetsToFrxReport();
  void CarregaDadosNFe();
  void CarregaDadosEventos();
  void CarregaDadosInutilizacao();

  // The data sets, by the names templates use.
  TReportDataSet* DataSet(std::string_view name);
  // The eighteen, in registration order.
  const std::vector<TReportDataSet*>& DataSets() const { return FOrdem; }

  // Loaders.
  void PreencherParametros();
  void PreencherIdentificacao();
  void PreencherEmitente();
  void PreencherDestinatario();
  void PreencherLocalRetirada();
  void PreencherLocalEntrega();
  void PreencherTransportador();
  void PreencherVeiculo();
  void PreencherVolumes();
  void PreencherInformacoesAdicionais();
  void PreencherDadosProdutos();
  void PreencherCalculoImposto();
  void PreencherISSQN();
  void PreencherDuplicatas();
  void PreencherFatura();
  void PreencherPagamento();

 private:
  enum class TTipoRelatorio { trDANFE, trEvento, trInutilizacao };
  void CarregarModelo(TTipoRelatorio tipo);
  void EsvaziarDadosNFe();
  void AplicarMargens();
  void AjustarObjetoAntesImprimir(TReportComponent& Sender);
  void Exportar(TTipoRelatorio tipo, std::ostream* AStream);
  void Mostrar();

  TZUZaNFeDANFEFR* FOwner;
  TReport FReport;
  TReportPDFExport FPDF;
  std::vector<std::unique_ptr<TReportDataSet>> FSets;
  std::vector<TReportDataSet*> FOrdem;
};

class TZUZaNFeDANFEFR : public TZUZaNFeDANFEClass {
 public:
  TZUZaNFeDANFEFR();
  ~TZUZaNFeDANFEFR() override;

  int EspessuraBorda = 1;
  std::string MarcaDaguaMSG;

  const std::string& FastFile() const { return FdmDanfe->FastFile; }
  void SetFastFile(const std::string& v) { FdmDanfe->FastFile = v; }
  const std::string& FastFileEvento() const { return FdmDanfe->FastFileEvento; }
  void SetFastFileEvento(const std::string& v) { FdmDanfe->FastFileEvento = v; }
  const std::string& FastFileInutilizacao() const { return FdmDanfe->FastFileInutilizacao; }
  void SetFastFileInutilizacao(const std::string& v) { FdmDanfe->FastFileInutilizacao = v; }
  bool ThreadSafe() const { return FdmDanfe->ThreadSafe; }
  void SetThreadSafe(bool v) { FdmDanfe->ThreadSafe = v; }
  // Where prints go; null: the process's sink.
  void SetPrintSink(std::shared_ptr<IReportPrintSink> sink) {
    FdmDanfe->frxReport().PrintSink = std::move(sink);
  }

  DIVUdUZuVUDiror& DadosRelatorio() { return *FdmDanfe; }
  TReport* PreparedReport() { return FdmDanfe->GetPreparedReport(); }
  TReport* PreparedReportEvento() { return FdmDanfe->GetPreparedReportEvento(); }
  TReport* PreparedReportInutilizacao() { return FdmDanfe->GetPreparedReportInutilizacao(); }

  void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr) override { ImprimirDANFEPDF(ANFe); }
  void ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override {
    ImprimirDANFEPDF(AStream, ANFe);
  }
  void ImprimirEVENTO(const TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;

 protected:
  std::string NomeClasse() const override { return "TZUZaNFeDANFEFR"; }

 private:
  std::unique_ptr<DIVUdUZuVUDiror> FdmDanfe;
};

// The longest Parametros.Mensagem0 and Inutilizacao.xJust this contract holds.
inline constexpr int kTamanhoMensagem0 = 255;
inline constexpr int kTamanhoXJustInutilizacao = 255;
