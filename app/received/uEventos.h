#pragma once
// TfrmEventos ("Eventos DF-e"): the manifest events recorded for one received document, newest
// first, as the received-documents screen loaded them into the store's cdsViewEventos; nothing
// is read or written here.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TDataSetModel;
class TClientDataSet;

class TfrmEventos : public QDialog {
 public:
  explicit TfrmEventos(TClientDataSet& cdsViewEventos, QWidget* parent = nullptr);
  ~TfrmEventos() override;

  QLabel *Label46 = nullptr, *lblEmpresaAtiva = nullptr;
  QPushButton* btnFechar = nullptr;
  QTableView* gridEventos = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<TDataSetModel> model_;
};
