#pragma once
// TfrmFundo: the full-screen dimmer that every modal screen is shown over: borderless, black,
// 180 of 255 opaque, no controls. One is created at start-up (`frmFundo`) and lives until the
// program ends.
//
// ExecutaModal is the suite's modal-screen pattern: show the dimmer, run the screen modally,
// hide the dimmer; the dimmer is hidden also when the screen raises, and the exception goes on
// to the caller.

#include <QDialog>
#include <QWidget>
#include <functional>

class TfrmFundo : public QWidget {
 public:
  explicit TfrmFundo(QWidget* parent = nullptr);
  static constexpr int kOpacidade = 180;
};

// The program-wide dimmer; null while none exists (then screens run without it).
extern TfrmFundo* frmFundo;

// Runs `form` modally over the dimmer (when `comFundo` and one exists); returns its result.
int ExecutaModal(QDialog& form, bool comFundo = true);
// Runs any modal step (a register's ChamaForm, for example) between showing and hiding the
// dimmer.
void ExecutaSobreFundo(const std::function<void()>& passo);
