#pragma once
// TfrmListagemNotas ("Listagem de Notas Fiscais"): prints the active company's invoices of a
// period (by entry or by issue date, both days included), optionally of some statuses, sorted by
// number, recipient or value. "Imprimir" fills the screen's listing set over the program's
// connection, lays the listing out with the template "Report/ListagemNFe.fr3" beside the program
// and shows it as a PDF; the set is closed afterwards, also on failure.
//
// The query binds the company, the dates and nothing typed; the statuses are the screen's own
// codes. Failures reach the caller as exceptions with the operator's text: no invoice found
// ("Nenhuma NF-e encontrada com os dados de pesquisa informado."), a missing template (named),
// a database error.

#include <QDialog>
#include <functional>
#include <string>

#include "platform/data/TClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSet.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class Tdm;

class TfrmListagemNotas : public QDialog {
 public:
  static constexpr const char* kNenhumaNota =
      "Nenhuma NF-e encontrada com os dados de pesquisa informado.";

  explicit TfrmListagemNotas(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmListagemNotas() override;

  void FormShow();
  void cbkTodasClick();
  void cbkNaoEmitidasClick();  // the click of each of the four status boxes
  // Fills the listing set; true when it holds an invoice.
  bool CarregaInformacoes();
  void btnImprimirClick();
  void btnFecharClick();
  // The period text of the report ("de Emissão no Período de: 01/09/2023 Até 30/09/2023").
  std::string TextoFiltro() const;

  // The listing: every column of NF and SITUACAO (the status text) of the invoices found. The
  // screen's own set, so the listing stands on the main data module alone.
  TClientDataSet cdsListagemNFe;
  // The report and its data set, as the template reads them ("frxDBDataset1").
  TReport frxReport;
  TReportDataSet frxDBDataset1{"frxDBDataset1"};
  // Shows the prepared listing; by default exported as PDF and opened in the desktop's viewer,
  // from which the operator prints or keeps it. Tests replace it.
  std::function<void(TReport&)> MostraRelatorio;

  QLabel* lblEmpresaAtiva = nullptr;
  QComboBox *cbData = nullptr, *cbOrdenacao = nullptr;
  QDateEdit *edtDe = nullptr, *edtAte = nullptr;
  QCheckBox *cbkTodas = nullptr, *cbkNaoEmitidas = nullptr, *cbkEmitidas = nullptr,
            *cbkCanceladas = nullptr, *cbkDenegadas = nullptr;
  QPushButton *btnImprimir = nullptr, *btnFechar = nullptr, *btnFecharTopo = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void PreencheDados();
  bool mostrou_ = false;
};
