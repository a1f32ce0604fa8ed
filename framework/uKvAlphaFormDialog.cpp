/*
 * Runs one message from the showing of the overlay to its closing. showEvent queues FormActivate,
 * which copies the overlay's fields into a new dialog and blocks in ExecutaDialogo until it is
 * answered. The two file-level variables are shared by all overlays and have no lock, so the calls
 * belong on the GUI thread.
 */
#include "framework/uKvAlphaFormDialog.h"

#include <QMetaObject>
#include <memory>

#include "framework/uKvFormDialog.h"
#include "platform/ui/TDialogoModal.h"

namespace {
bool g_exibindo = false;
TKvFormDialog* g_formDialog = nullptr;
}  // namespace

TKvAlphaFormDialog::TKvAlphaFormDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("KvAlphaFormDialog");
  setWindowTitle("KvAlphaFormDialog");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setStyleSheet("QDialog#KvAlphaFormDialog { background-color: #E3E3E3; }");
  setWindowOpacity(150.0 / 255.0);
  QFont fonte("Tahoma");
  fonte.setPixelSize(11);
  setFont(fonte);
}

bool TKvAlphaFormDialog::Exibindo() { return g_exibindo; }
TKvFormDialog* TKvAlphaFormDialog::FormDialog() { return g_formDialog; }

void TKvAlphaFormDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // the dialog opens once the overlay is up, not from inside its showing
  QMetaObject::invokeMethod(
      this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TKvAlphaFormDialog::FormActivate() {
  if (g_exibindo) return;
  g_exibindo = true;
  auto dialogo = std::make_unique<TKvFormDialog>(this);
  g_formDialog = dialogo.get();
  struct TFim {
    TKvAlphaFormDialog& overlay;
    std::unique_ptr<TKvFormDialog>& dialogo;
    // Runs on return and on an exception alike. Resultado is copied before the dialog is
    // destroyed, and the close is queued so that it happens after FormActivate has unwound; Qt
    // drops the queued call if the overlay is gone by then.
    ~TFim() {
      g_exibindo = false;
      overlay.Resultado = dialogo->Resultado;
      dialogo.reset();
      g_formDialog = nullptr;
      QMetaObject::invokeMethod(
          &overlay, [o = &overlay] { o->close(); }, Qt::QueuedConnection);
    }
  } fim{*this, dialogo};
  dialogo->setWindowTitle(windowTitle());
  dialogo->SetTipoMensagem(TipoMensagem);
  dialogo->Mensagem01 = Mensagem01;
  dialogo->Mensagem02 = Mensagem02;
  dialogo->Mensagem03 = Mensagem03;
  dialogo->FocoBotaoSim = FocoSim;
  ExecutaDialogo(*dialogo);
}
