#pragma once
// What the two cancellation screens share (invoices composed here and imported ones): the
// header with the active company, the invoice's number, series, recipient and nature shown
// read-only, the justification memo, the "Aguarde..." panel, the send and close buttons, the
// screen's own NF-e component with its fixed settings, and the road of the cancellation event.
//
// The road: the justification must not be blank and must keep 15 characters after trimming (it
// is sent as typed); the authorised XML is loaded, the component configured and the certificate
// loaded ("Erro ao carregar XML. " + reason: nothing is sent, nothing changes); the invoice is
// claimed for cancelling (TReservaNFe: "1" -> "4", pending "C", the justification stored; an
// invoice no longer authorised is refused); the event is sent. SEFAZ's acceptance (101, 135,
// 136, 151, 155) stores the cancellation, writes the event file to every copy folder and adds a
// result row, shown in the processing window. A 573 (SEFAZ already holds a cancellation of the
// invoice) and a send that fails (it may have reached SEFAZ) are settled by the emission's
// consultation (TEmissaoNFe::Liquida): cancelled with the registered event, authorised again
// when SEFAZ shows no cancellation, in processing when the consultation fails too. Any other
// refusal shows SEFAZ's reason and gives the invoice its status back. An accepted cancellation
// whose storing fails is reported with its protocol; the invoice stays in processing until a
// consultation stores it.
//
// Each screen tells where its invoice lives through the hooks below.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "app/core/TReservaNFe.h"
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
  // The table and id of the invoice.
  virtual const TTabelaNota& Tabela() const = 0;
  virtual int64_t IdNota() = 0;
  // Reads the invoice again after its row changed.
  virtual void Recarrega() {}
  // The result rows (Numero, Serie, Motivo) shown afterwards.
  virtual TClientDataSet& Resultados() = 0;
  // After an accepted cancellation was stored and copied.
  virtual void AposAceito() {}
  // A warning AposAceito leaves for the operator, shown after the result window.
  std::string AvisoAposResultado;
  // After the send, before the screen closes.
  virtual void AposEnvio() {}

  // "Erro ao gravar cancelamento. " + reason, with the protocol SEFAZ registered.
  static std::string ErroGravacao(const std::string& motivo, const std::string& protocolo);

  Tdm& dm_;

 private:
  // The emission's settling of the claimed invoice; answers what it found.
  std::string Liquida();
  std::string Situacao();
  std::unique_ptr<TReservaNFe> reserva_;
};
