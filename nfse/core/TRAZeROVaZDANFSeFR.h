#pragma once
// TRAZeROVaZDANFSeFR: the DANFSe of the program, on our report engine. It previews, prints or
// exports as PDF the notes of the linked NFS-e component from a template (FastFile: a file name
// ending in ".fr3", any case, or the template text itself; Report/DANFSe.fr3 is the program's
// own). Templates are data: they read the nine named data sets filled from each note before its
// preparation (DataSet(name)), and nothing in them runs as code.
//
//   TRAZeROVaZDANFSeFR danfse;   danfse.SetRAVeZAZa(&comp);
//   danfse.FastFile = pastaReport + "DANFSe.fr3";
//   danfse.SetPathPDF("/saida"); comp.NotasFiscais()[0].ImprimirPDF();  // /saida/<id>-nfse.pdf
//
// Printing never changes a note: the fill reads it as const. The QR code is the note's Link or,
// lacking one, the address found in its OutrasInformacoes, as written; without either the box
// says how to check the note (ConsultaSemQRCode). The rate prints as the percentage the note
// holds; a municipality of incidence the note does not state is its own where the ISS is due
// there, "—" otherwise. Without FormatarNumeroDocumentoNFSe the numbers print without the zeros
// a layout pads them with. A prepared note names the report "<number>-NFSe.pdf" (NomeDocumento
// when set): the preview proposes that name to save it under. Printing without a note
// prints every note of the component in one report, each after the other; a PDF export without
// a note writes each note's own file (named after that note; NomeDocumento names the file of one
// note given, or of a list of one), and ArquivoPDF() names the last one. Names made of a note's
// numbers keep only letters, digits, "-", "_" and ".".
//
// Failures raise ERAZeROVaZDANFSeFR (messages below) before anything is printed or written;
// template and engine errors (EReportError) pass unchanged. A failed PDF export leaves
// ArquivoPDF() empty and writes no file under the target name.
//   "Caminho do arquivo de impressão do DANFSe não assinalado."
//   "Caminho do arquivo de impressão do DANFSe "<name>" inválido."
//   "Propriedade RAVeZAZa não assinalada."
//   "Nenhum provedor selecionado"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/core/TRAZeROVaZDANFSeClass.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

class ERAZeROVaZDANFSeFR : public std::runtime_error {
 public:
  explicit ERAZeROVaZDANFSeFR(const std::string& msg) : std::runtime_error(msg) {}
};

class IReportPrintSink;
class IRAZeROVaZProvider;

class TRAZeROVaZDANFSeFR : public TRAZeROVaZDANFSeClass {
 public:
  TRAZeROVaZDANFSeFR();
  ~TRAZeROVaZDANFSeFR() override;

  // The DANFSe whose settings the data come from: this one.
  const TRAZeROVaZDANFSeFR* DANFSeXClassOwner() const { return this; }

  std::string FastFile;
  int EspessuraBorda = 1;
  // Kept for callers: the engine always embeds its fonts and draws backgrounds.
  bool IncorporarFontesPdf = false;
  bool IncorporarBackgroundPdf = false;

  // Where prints go; null: the process's sink.
  void SetPrintSink(std::shared_ptr<IReportPrintSink> sink);

  // Loads the template and prepares one note, or every note of the component (appended one
  // after the other); false when there was nothing to prepare.
  bool PrepararRelatorio(const TNFSe* NFSe = nullptr);
  // Every note of the component prepared; null without a template or notes.
  TReport* PreparedReport();
  TReport& frxReport() { return FReport; }

  void ImprimirDANFSe(TNFSe* NFSe = nullptr) override;
  void ImprimirDANFSePDF(TNFSe* NFSe = nullptr) override;
  void ImprimirDANFSePDF(std::ostream& AStream, TNFSe* NFSe = nullptr) override;

  // The data sets by the names templates use (without regard to case); null when unknown.
  TReportDataSet* DataSet(std::string_view name) const;
  // The nine, in registration order.
  const std::vector<TReportDataSet*>& DataSets() const { return FOrdem; }
  // Fills the nine from one note (run by the preparation); needs the linked component.
  void PreencherDados(const TNFSe& NFSe);
  // The text of the QR code of the note last filled (empty: no QR code).
  const std::string& TextoQRCode() const { return FTextoQR; }
  // Without a QR code, where and how the note is checked: its verification code and the
  // municipality's consultation address of the services table (empty with a QR code).
  std::string ConsultaSemQRCode(const TNFSe& N) const;

 private:
  void CarregarModelo();
  IRAZeROVaZProvider& Provider() const;
  bool Preparar(const TNFSe& NFSe, bool Limpar);
  void AplicarMargens();
  void Mostrar();
  void Exportar(const TNFSe* NFSe, std::ostream* AStream, bool NomeDaNota);
  void TratarAntesDeImprimir(TReportComponent& Sender);

  void PreencherIdentificacao(const TNFSe& N);
  void PreencherPrestador(const TNFSe& N);
  void PreencherTomador(const TNFSe& N);
  void PreencherServicos(const TNFSe& N);
  void PreencherItens(const TNFSe& N);
  void PreencherParametros(const TNFSe& N);
  void PreencherTransportadora(const TNFSe& N);
  void PreencherCondicaoPagamento(const TNFSe& N);

  TReport FReport;
  TReportPDFExport FPDF;
  std::vector<std::unique_ptr<TReportDataSet>> FSets;
  std::vector<TReportDataSet*> FOrdem;
  std::string FTextoQR;
  // The template's own label of "Memo12", which a note without a number relabels.
  std::string FRotuloMemo12;
  bool FTemMemo12 = false;
};
