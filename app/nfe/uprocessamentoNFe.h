#pragma once
// TfrmProcessamentoNFe ("Processamento das NF-e"): the result rows of a run (number, series and
// message of each invoice) in a grid, shown modally after a cancellation.

#include <QDialog>
#include <memory>

#include "platform/data/TClientDataSet.h"

class QLabel;
class QPushButton;
class QTableView;
class TDataSetModel;

class TfrmProcessamentoNFe : public QDialog {
 public:
  explicit TfrmProcessamentoNFe(QWidget* parent = nullptr);
  ~TfrmProcessamentoNFe() override;
  // Points the grid at the rows (fields Numero, Serie, Motivo) and shows the window modally.
  void ChamaForm(TClientDataSet& ds);
  // The same without running it (tests and the geometry check).
  void Mostra(TClientDataSet& ds);

  QLabel* lblEmpresa = nullptr;
  QTableView* grid = nullptr;
  QPushButton* BitBtn1 = nullptr;

 private:
  std::unique_ptr<TDataSetModel> modelo_;
};
