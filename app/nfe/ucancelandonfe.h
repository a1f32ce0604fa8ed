#pragma once
// TfrmCancelandoNFe ("Cancelando NF-e"): cancels the authorised invoice that the management
// screen loaded into dmNFe->cdsNF by sending the cancellation event with the operator's
// justification, and stores the event's result with the invoice.
//
// While the event travels the invoice is "4" (in processing). SEFAZ's acceptance (101, 135, 136,
// 151, 155) makes it "2" with the protocol, the date and the event file, copied to every copy
// folder, and the e-mail program starts when configured; a refusal (573 included) shows SEFAZ's
// reason and gives the invoice its status back. A send that fails may still have reached SEFAZ:
// the screen then consults the invoice, which settles it as cancelled or authorised, and leaves
// it in processing when the consultation fails too. A cancellation accepted whose storing fails
// is reported with its protocol; the invoice stays in processing until a consultation stores it.

#include <QDialog>
#include <functional>
#include <string>

#include "nfe/component/ZUZaNFe.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QFrame;
class QProgressBar;
class TfrmNFe;

class TfrmCancelandoNFe : public QDialog {
 public:
  explicit TfrmCancelandoNFe(TfrmNFe& gerencia, QWidget* parent = nullptr);
  ~TfrmCancelandoNFe() override;

  void btnEmitirClick();
  bool CancelandoNFe();
  void GravaCancelamentoNFe(const std::string& situacao, const std::string& protocolo,
                            const std::string& xmlEvento, const TDateTime& dataHora);
  void MudarSituacao(const std::string& situacao);
  void PainelCarregando(bool mostrar, const std::string& texto = "");

  TfrmNFe& gerencia;
  TZUZaNFe ZUZaNFe1;

  QLabel* lblEmpresa = nullptr;
  QLineEdit *edtNumero = nullptr, *edtSerie = nullptr, *edtRazao = nullptr, *edtNatureza = nullptr;
  QPlainTextEdit* memJustificativa = nullptr;
  QPushButton *btnEmitir = nullptr, *btnCancelar = nullptr;
  QFrame* pnlCarregando = nullptr;
  QLabel* lblCarregando = nullptr;
  QProgressBar* pbCarregando = nullptr;

 protected:
  void done(int r) override;

 private:
  std::string ConsultaAposFalha();
  std::string situacaoAnterior_ = "1";
};
