#pragma once
// TfrmServicoNFSe ("Serviço - NFSe"): adds or changes one service line (NFS_SERVICOS) of the
// note the editor has open in cdsCadNFSe. Leaving any of the quantity, unit value, discount and
// rate boxes computes the line (CalculaServico); choosing a service copies its unit value and
// rates. "Continuar" checks the service, the quantity and the unit value, then writes the line;
// "Cancelar" (or Escape) drops what was typed. Failures of the checks and of the database are
// shown in an "Atenção" box and the line stays open for a correction.

#include <QDialog>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;
class TDBControles;

class TfrmServicoNFSe : public QDialog {
 public:
  explicit TfrmServicoNFSe(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmServicoNFSe() override;

  // "I" a new line of the editor's note, "A" the current line; then shows the form modally.
  int ChamaForm(const std::string& iTipo);
  void Prepara(const std::string& iTipo);

  void edtServicoChange();
  void edtQuantidadeExit();
  void btnOKClick();  // raises with the operator's text
  void btnCancelarClick();

  QLabel *lblEmpresaAtiva, *pnAmbiente, *lblTotal;
  QComboBox* edtServico;
  QLineEdit *edtQuantidade, *edtvalorUnitario, *edtDesconto, *edtAliqISS, *edtAliqPIS,
      *edtAliqCOFINS, *edtAliqINSS, *edtAliqCSLL, *edtAliqIR, *edtValorISS, *edtValorPIS,
      *edtValorCOFINS, *edtValorINSS, *edtValorCSLL, *edtValorIR;
  QCheckBox* chkIssDevido;
  QPushButton *btnOK, *btnCancelar, *btnFechar;

 protected:
  void reject() override;

 private:
  void MostraTotal();
  Tdm& dm_;
  std::unique_ptr<TDBControles> ctl_;
  int ouvinte_ = 0;
};
