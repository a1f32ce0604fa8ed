/*
 * Carries out the print settings shared by the fiscal-document reports: it settles the PDF folder
 * and name, formats item quantities and unit prices, and passes data sets, printer options and
 * margins to a TReport. The two path setters feed each other, so a full file name given to either
 * one ends up split between folder and name. A derived report hands over its data sets first, and
 * sets margins once pages are prepared.
 */
#include "dfe/core/ZEVaVArReport.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "dfe/core/ZEVaVArUtil.h"
#include "platform/ZUZaUtil.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFormat.h"

const char* const kCreditoSistemaPadrao = "TessalyNFe - emissão de documentos fiscais";

std::string PastaDoPrograma() {
  std::error_code ec;
  // Linux keeps this link to the running binary; when it cannot be read, the current folder stands
  // in.
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return PastaComBarra(std::filesystem::current_path().string());
  return PastaComBarra(p.parent_path().string());
}

void TCasasDecimais::SetqCom(int v) { FqCom = std::clamp(v, 0, 4); }
void TCasasDecimais::SetvUnCom(int v) { FvUnCom = std::clamp(v, 0, 10); }

TZEVaVArReport::TZEVaVArReport() : Sistema(kCreditoSistemaPadrao) {}

std::string TZEVaVArReport::PathPDF() const {
  std::string p = Trim(FPathPDF);
  if (p.empty()) p = PastaDoPrograma() + "pdf/";
  // Applied after the default folder is chosen, so a derived class separates that one too.
  if (UsaSeparadorPathPDF) p = MontarPathPDFSeparado(p);
  return PastaComBarra(p);
}

void TZEVaVArReport::SetPathPDF(const std::string& Value) {
  if (Value == FPathPDF) return;
  std::string v = Trim(Value);
  std::filesystem::path p(v);
  std::string folder = v;
  // "/tmp/a.pdf" becomes folder "/tmp/" and name "a.pdf"; a bare "a.pdf" sets the name and keeps
  // the folder.
  if (p.has_extension() && !v.empty() && v.back() != '/') {
    SetNomeDocumento(p.filename().string());
    folder = p.has_parent_path() ? p.parent_path().string() : std::string();
  }
  if (!folder.empty()) FPathPDF = PastaComBarra(folder);
}

void TZEVaVArReport::SetNomeDocumento(const std::string& Value) {
  if (Value == FNomeDocumento) return;
  std::string v = Trim(Value);
  std::filesystem::path p(v);
  // "saida/nota" moves the folder to "saida/" and leaves "nota", stored below as "nota.pdf".
  if (p.has_parent_path() && v.find('/') != std::string::npos) {
    FPathPDF = PastaComBarra(p.parent_path().string());
    v = p.filename().string();
  }
  if (v.empty()) return;
  if (!std::filesystem::path(v).has_extension()) v += ".pdf";
  FNomeDocumento = v;
}

std::string TZEVaVArReport::MascaraDeCasas(int n) {
  if (n <= 0) return "0";
  // 2 gives ",0.00" and 4 gives ",0.0000".
  return ",0." + std::string(static_cast<size_t>(n), '0');
}

std::string TZEVaVArReport::FormatarQuantidade(const TDecimal& dValor, bool dForcarDecimais) const {
  TDecimal frac = dValor - dValor.Trunc(0);
  // 5 unforced prints without decimals; forced, it goes through the mask as 5.5 does.
  if (frac.Sign() <= 0 && !dForcarDecimais) return NumeroParaTextoBR(dValor);
  if (CasasDecimais.Formato == TDetFormato::tdetMascara) {
    std::string m = CasasDecimais.MaskqCom.empty() ? ",0.00" : CasasDecimais.MaskqCom;
    return FormatarNumeroMascara(dValor, m);
  }
  return FormatarNumeroMascara(dValor, MascaraDeCasas(CasasDecimais.qCom()));
}

std::string TZEVaVArReport::FormatarValorUnitario(const TDecimal& dValor) const {
  if (CasasDecimais.Formato == TDetFormato::tdetMascara) {
    std::string m = CasasDecimais.MaskvUnCom.empty() ? ",0.00" : CasasDecimais.MaskvUnCom;
    return FormatarNumeroMascara(dValor, m);
  }
  return FormatarNumeroMascara(dValor, MascaraDeCasas(CasasDecimais.vUnCom()));
}

void TZEVaVArReport::EntregarAoRelatorio(TReport& R,
                                         const std::vector<TReportDataSet*>& Conjuntos) const {
  // Without this, a report used twice would keep the sets of the previous call.
  R.ClearDataSets();
  for (auto* ds : Conjuntos) R.AddDataSet(*ds);
  R.Copies = NumCopias();
  R.ShowPrintDialog = MostraSetup;
  R.ShowProgress = MostraStatus;
  // the printer chosen here is the one printed to, whether or not the template names one
  R.PrinterName = Impressora;
}

void TZEVaVArReport::MostrarOuImprimir(TReport& R) const {
  if (MostraPreview)
    R.ShowPreparedReport();
  else
    R.Print();
}

void TZEVaVArReport::AplicarMargensNasPaginas(TReport& R) const {
  for (int i = 0; i < R.PreparedPageCount(); ++i) {
    TReportPreparedPage& p = R.PreparedPage(i);
    // Zero or less leaves the margin that the prepared page already has.
    if (MargemSuperior > 0) p.TopMargin = MargemSuperior;
    if (MargemInferior > 0) p.BottomMargin = MargemInferior;
    if (MargemEsquerda > 0) p.LeftMargin = MargemEsquerda;
    if (MargemDireita > 0) p.RightMargin = MargemDireita;
  }
}
