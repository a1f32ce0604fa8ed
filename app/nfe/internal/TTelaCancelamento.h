#pragma once
// What the two cancellation screens share (invoices composed here and imported ones): the
// header with the active company, the invoice's number, series, recipient and nature shown
// read-only, the justification memo, the "Aguarde..." panel, the send and close buttons, the
// screen's own NF-e component with its fixed settings, and the road of the cancellation event.
//
// The road: the justification must not be blank and must keep 15 characters after trimming (it
// is sent as typed); the authorised XML is loaded, the component configured and the certificate
// loaded ("Erro ao carregar XML. " + reason: nothing is sent, nothing changes); the invoice is
// stored as in processing ("4") with the justification; the event is sent. SEFAZ's acceptance
// (101, 135, 136, 151, 155) stores the cancellation, writes the event file to every copy folder
// and adds a result row, shown in the processing window; a refusal (573 included) shows SEFAZ's
// reason and gives the invoice its status back. A send that fails may still have reached SEFAZ:
// the invoice is then consulted, which settles it as cancelled or authorised, and it stays in
// processing when the consultation fails too. An accepted cancellation whose storing fails is
// reported with its protocol; the invoice stays in processing until a consultation stores it.
//
// Each screen tells where its invoice lives through the hooks below.

#include <QDialog>
#include <string>

#include "nfe/component/ZUZaNFe.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TClientDataSet;
class Tdm;

class TTelaCancelamento : public QDialog {
 public:
  ~TTelaCancelamento() override;

  // The send button: checks, loads, sends, shows the result rows and closes the screen.
  void EnviaCancelamento();
  // Sends the cancellation event of the loaded invoice and stores its outcome; true when sent.
  bool CancelandoNFe();
  // Shows or hides the wait panel with its line ("Carregando XML...", "Cancelando NF-e...").
  void PainelCarregando(bool mostrar, const std::string& texto = "");

  TZUZaNFe ZUZaNFe1;
  QLabel* lblEmpresa = nullptr;
  QLineEdit *edtNumero = nullptr, *edtSerie = nullptr, *edtRazao = nullptr, *edtNatureza = nullptr;
  QPlainTextEdit* memJustificativa = nullptr;
  QPushButton *btnEnviar = nullptr, *btnCancelar = nullptr;
  QFrame* pnlCarregando = nullptr;
  QLabel* lblCarregando = nullptr;
  QProgressBar* pbCarregando = nullptr;

 protected:
  // What the screen shows of its invoice.
  struct TDadosNota {
    std::string Numero, Serie, Razao, Natureza, Justificativa;
  };
  TTelaCancelamento(Tdm& dm, const char* nome, const char* titulo, const char* nomeBotao,
                    const TDadosNota& dados, QWidget* parent);

  // The invoice's authorised file (nfeProc); empty when it has none.
  virtual std::string XmlAutorizado() = 0;
  // The opening screen's component set-up, for the emission form of the loaded invoice.
  virtual void Configura(TpcnTipoEmissao forma) = 0;
  // Stores the invoice as in processing ("4") with the justification; answers its status before.
  virtual std::string MarcaEmProcessamento(const std::string& justificativa) = 0;
  virtual void MudaSituacao(const std::string& situacao) = 0;
  // Stores the accepted cancellation (status "2"); raises ErroGravacao when it cannot.
  virtual void GravaCancelamento(const std::string& protocolo, const std::string& xmlEvento,
                                 const TDateTime& dataHora) = 0;
  // The result rows (Numero, Serie, Motivo) shown afterwards.
  virtual TClientDataSet& Resultados() = 0;
  // After an accepted cancellation was stored and copied.
  virtual void AposAceito() {}
  // After the send, before the screen closes.
  virtual void AposEnvio() {}

  // "Erro ao gravar cancelamento. " + reason, with the protocol SEFAZ registered.
  static std::string ErroGravacao(const std::string& motivo, const std::string& protocolo);

  Tdm& dm_;

 private:
  std::string ConsultaAposFalha();
  std::string situacaoAnterior_ = "1";
};
