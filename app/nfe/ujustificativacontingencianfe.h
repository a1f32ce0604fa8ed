#pragma once
// TfrmJustificativaContingenciaNfe ("Justificativa de Contingência"): asks for the reason of an
// emission in contingency. The reason must have 15 to 256 characters (what the NF-e layout
// takes in xJust); a blank one asks whether to cancel, and cancelling answers an empty text,
// with which the caller refuses to run.

#include <QDialog>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Empty when the text is an acceptable justification, else the message to show.
std::string ValidaJustificativaContingencia(const std::string& texto);

class TfrmJustificativaContingenciaNfe : public QDialog {
 public:
  explicit TfrmJustificativaContingenciaNfe(QWidget* parent = nullptr);

  // Shows the dialog modally; the justification typed, or empty when cancelled.
  static std::string ChamaForm(QWidget* parent = nullptr);

  QLabel *lblTitulo, *lblEmpresaAtiva, *lblJustificativa;
  QPlainTextEdit* edtJustificativa;
  QPushButton *btnOK, *btnFecharTitulo;
  std::string Justificativa;

  void btnOKClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override { btnOKClick(); }
};
