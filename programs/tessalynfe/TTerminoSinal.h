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
// One object per process, made on the user-interface thread after the QApplication.

#include <QObject>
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

 private:
  void Recebe();
  void Encerra();
  int fd_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> aviso_;
  std::unique_ptr<QTimer> fecha_;
  bool pedido_ = false;
};
