#pragma once
// The shape of the child-row dialogs of the invoice screens: the header bar with the active
// company, a grid of data-aware controls over one data set, and the confirm and cancel buttons.
// The caller has appended the row or put it in edit. Closing without confirming drops only the
// row being edited (Cancel), never rows of the same set that earlier dialogs confirmed and that
// wait to be applied with their item; Escape and the header's close button ask first when the
// row was changed since the dialog opened.

#include <QDialog>
#include <memory>
#include <string>

#include "platform/data/TClientDataSet.h"
#include "platform/ui/TRetratoRegistro.h"

class QGridLayout;
class QLabel;
class QPushButton;
class TDBControles;

class TDialogoFilho : public QDialog {
 public:
  TDialogoFilho(TClientDataSet& ds, const std::string& nome, const std::string& titulo,
                const std::string& textoConfirma, QWidget* parent = nullptr);
  ~TDialogoFilho() override;

  virtual void btnOKClick() = 0;
  void btnCancelarClick();
  void FormShow();
  virtual void FormClose();

  QLabel* lblEmpresaAtiva = nullptr;
  QPushButton *btnFecharTopo = nullptr, *btnOK = nullptr, *btnCancelar = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Escape closes without a close event: the row is dropped here too.
  void reject() override;
  bool Editando() const;
  // Posts the row and closes the dialog.
  void Confirma();
  // Lays the form out once its controls are in place.
  void Termina();

  // The dialog applies its own row: closing also drops it when its apply failed.
  bool AplicaSozinho = false;
  TClientDataSet& ds_;
  QWidget* corpo_;
  QGridLayout* grade_;
  std::unique_ptr<TDBControles> ctl_;

 private:
  // Whether the dialog may close: confirmed, cancelled by name, nothing changed, or the operator
  // chose to leave without saving.
  bool PodeFechar();
  TRetratoRegistro retrato_;
  bool saindo_ = false;
};
