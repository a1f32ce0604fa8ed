#pragma once
// TZEVaVArReport: the settings every printed fiscal document shares (printer, copies, preview,
// PDF folder and name, logo, credit texts, margins, decimal places) and the two number rules of
// item lines. It prints nothing; the DANFE classes derived from it do.
//
// PDF folder and name: PathPDF given with a file name keeps only the folder and hands the name
// to NomeDocumento; NomeDocumento given with a folder moves that folder to PathPDF. A folder
// never set is the "pdf" folder beside the program. Folders always end with "/".

#include <string>
#include <vector>

#include "dfe/xml/pcnConversao.h"
#include "platform/Decimal.h"

class TCasasDecimais {
 public:
  TDetFormato Formato = TDetFormato::tdetInteger;
  int qCom() const { return FqCom; }
  int vUnCom() const { return FvUnCom; }
  void SetqCom(int v);    // clamped to 0..4
  void SetvUnCom(int v);  // clamped to 0..10
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";

 private:
  int FqCom = 2;
  int FvUnCom = 2;
};

class TExpandeLogoMarcaConfig {
 public:
  int Altura = 0, Esquerda = 0, Topo = 0, Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

class TReport;
class TReportDataSet;

class TZEVaVArReport {
 public:
  TZEVaVArReport();
  virtual ~TZEVaVArReport() = default;
  TZEVaVArReport(const TZEVaVArReport&) = delete;
  TZEVaVArReport& operator=(const TZEVaVArReport&) = delete;

  bool FormularioContinuo = false;
  bool UsaSeparadorPathPDF = false;
  std::string Impressora;
  bool MostraSetup = false;
  bool MostraPreview = true;
  bool MostraStatus = true;
  std::string Logo;  // a file name, or the image bytes themselves
  std::string Sistema;
  std::string Usuario, Site, Email;
  double MargemInferior = 8, MargemSuperior = 8, MargemEsquerda = 6, MargemDireita = 5.1;
  TCasasDecimais CasasDecimais;
  bool ExpandeLogoMarca = false;
  TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;

  int NumCopias() const { return FNumCopias; }
  void SetNumCopias(int v) {
    if (v >= 0) FNumCopias = v;
  }
  // The folder PDFs go to, ending with "/".
  std::string PathPDF() const;
  void SetPathPDF(const std::string& Value);
  const std::string& NomeDocumento() const { return FNomeDocumento; }
  void SetNomeDocumento(const std::string& Value);
  // Full name of the last PDF a derived report wrote; empty when none.
  const std::string& ArquivoPDF() const { return FArquivoPDF; }

  virtual std::string MontarPathPDFSeparado(const std::string& Folder) const { return Folder; }
  // Whole quantities print without decimals unless forced; others by the decimal settings.
  virtual std::string FormatarQuantidade(const TDecimal& dValor, bool dForcarDecimais = true) const;
  virtual std::string FormatarValorUnitario(const TDecimal& dValor) const;

  // ",0.0..0" with n places, "0" for none.
  static std::string MascaraDeCasas(int n);

  // The loaded template takes these data sets, in this order, and the copies, print dialog,
  // progress and printer (Impressora; empty: the default printer) asked.
  void EntregarAoRelatorio(TReport& R, const std::vector<TReportDataSet*>& Conjuntos) const;
  // The prepared report, previewed when MostraPreview, else printed.
  void MostrarOuImprimir(TReport& R) const;
  // Every prepared page takes each margin set above zero.
  void AplicarMargensNasPaginas(TReport& R) const;

 protected:
  std::string FArquivoPDF;

 private:
  int FNumCopias = 1;
  std::string FPathPDF;
  std::string FNomeDocumento;
};

// The credit line printed when none is configured.
extern const char* const kCreditoSistemaPadrao;
// Folder of the running program, ending with "/".
std::string PastaDoPrograma();
