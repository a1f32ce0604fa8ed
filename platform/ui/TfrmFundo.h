#pragma once
// TfrmFundo: the dimmer that every modal screen is shown over. It is a translucent black layer
// (180 of 255) inside the main window, painted by the program itself, so the window stays
// visible behind it on every window system: a separate full-screen window made translucent
// needs a compositor, and without one (plain X servers, Xvfb, many remote desktops) it turns
// the whole screen black. One is created at start-up over the main window (`frmFundo`) and lives
// until the program ends; it follows the window's size.
//
// ExecutaModal is the suite's modal-screen pattern: show the dimmer, run the screen modally,
// hide the dimmer; the dimmer is hidden also when the screen raises, and the exception goes on
// to the caller. A screen opened from another one leaves the dimmer in place when it closes: it
// goes with the outermost screen.

#include <QDialog>
#include <QWidget>
#include <functional>

class TfrmFundo : public QWidget {
 public:
  // `janela` is the window it covers.
  explicit TfrmFundo(QWidget* janela);
  static constexpr int kOpacidade = 180;
  // Covers the whole window, above its other contents.
  void Mostra();

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The program-wide dimmer; null while none exists (then screens run without it).
extern TfrmFundo* frmFundo;

// Runs `form` modally over the dimmer (when `comFundo` and one exists); returns its result.
int ExecutaModal(QDialog& form, bool comFundo = true);
// Runs any modal step (a register's ChamaForm, for example) between showing and hiding the
// dimmer.
void ExecutaSobreFundo(const std::function<void()>& passo);
