#pragma once
// TTerminoSinal: the program's end on SIGTERM (and SIGINT). Left alone, the database engine
// catches those signals, shuts down every connection and leaves the program running on dead
// ones. While an object of this class exists the engine's shutdown is refused instead; the
// request reaches the user-interface thread, which sets terminoPedido (a SEFAZ run then stops
// before its next invoice, the one under way finishing its storing) and calls AoTerminar. By
// default that asks the program to end (TAplicacao::Terminate) and closes the modal screens one
// after another, as Escape would, for as long as this object lives (a screen whose run is still
// storing closes once it ends); main then closes the database.
//
// The end never waits on the database for long: once the message loop has ended (Encerrando),
// or when a second signal comes, the process ends at once; after a signal the engine itself
// closes every connection within a given time (the plain detach that follows the refused
// shutdown can spin in the engine), and what takes longer is not waited for.
//
// One object per process, made on the user-interface thread after the QApplication.

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

class TTerminoSinal : public QObject {
 public:
  TTerminoSinal();
  ~TTerminoSinal() override;
  TTerminoSinal(const TTerminoSinal&) = delete;
  TTerminoSinal& operator=(const TTerminoSinal&) = delete;

  std::function<void()> AoTerminar;
  // True once a signal asked the program to end.
  bool Pedido() const { return pedido_; }
  // Called by main when its message loop has ended: from now on a signal ends the process at
  // once. When a signal asked for the end, the engine closes every connection now (waiting at
  // most `prazo`), and the process ends by itself `prazo` from now (with status 0) if main has
  // not ended it before.
  void Encerrando(std::chrono::milliseconds prazo);

 private:
  void Recebe();
  void Encerra();
  int fd_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> aviso_;
  std::unique_ptr<QTimer> fecha_;
  bool pedido_ = false;
};
