#pragma once
// TfrmNCMTribUF ("Tributação UF Destinatário ( IVA )"): one per-state taxation row of an NCM in
// the main data module's cdsTribUF: the destination state, the kind of tax substitution, the
// added-value margin (IVA) and the state's internal rate. Mode "I" appends a row for the NCM
// (offering only the states it has no stored row for), any other mode edits the current row.
// The row stays in the cached set and reaches the database with the NCM's "Gravar"; "Cancelar"
// or closing the dialog drops the pending change. A state another row of the NCM holds is
// refused with "UF já informada!".

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;
class TDBControles;

class TfrmNCMTribUF : public QDialog {
 public:
  explicit TfrmNCMTribUF(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmNCMTribUF() override;

  // Prepares the row (mode "I": a new one for the NCM) and runs the dialog modally.
  void ChamaForm(const std::string& modo, const std::string& idNCM);
  // The preparation alone (ChamaForm's first half).
  void Prepara(const std::string& modo, const std::string& idNCM);

  QLabel *lblEmpresaAtiva, *lblPercIVA;
  QComboBox *cbUF, *cbTipoST;
  QLineEdit *edtIVA, *edtAliquotaInterna;
  QPushButton *btnOK, *btnCancelar;

  void btnOKClick();  // raises ECadastro with the operator-facing text
  void btnCancelarClick();
  void cbTipoSTChange();

 protected:
  void reject() override;

 private:
  Tdm& dm_;
  std::unique_ptr<TDBControles> ctl_;
  std::string ufInicial_;
  bool gravou_ = false;
};

extern TfrmNCMTribUF* frmNCMTribUF;
