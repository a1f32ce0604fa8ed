#include "programs/tessalynfe/TTerminoSinal.h"

#include <fcntl.h>
#include <ibase.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <iostream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "platform/ui/TMensagem.h"

namespace {

// The write end of the live object's pipe; -1 when there is none.
std::atomic<int> saida{-1};
bool registrado = false;
// Signals seen by each way in (the engine may pass one signal on to our handler as well, so
// each way counts its own), and whether main's message loop has ended (nothing reads the pipe).
std::atomic<int> pelaMaquina{0}, peloPrograma{0};
std::atomic<bool> encerrando{false};
// Whether the end's reason was said: a second signal may end the process before the
// user-interface thread has read the first.
std::atomic<bool> avisado{false};
constexpr char kAviso[] = "Encerrando: o programa recebeu o pedido de término.\n";

void Avisa() {
  if (!avisado.exchange(true)) (void)!write(STDERR_FILENO, kAviso, sizeof kAviso - 1);
}

// A signal: handed to the user-interface thread the first time; the second time by the same
// way, or once the end is under way, the process ends here (only what is safe in a signal
// handler). False when no object lives to take it.
bool Entrega(std::atomic<int>& vezes) {
  const int fd = saida.load();
  if (fd < 0) return false;
  if (encerrando.load() || vezes.fetch_add(1) > 0) {
    Avisa();
    _exit(0);
  }
  const char c = 't';
  (void)!write(fd, &c, 1);
  return true;
}

// Called by the engine before it shuts down. A shutdown for a signal is refused and handed to
// the user-interface thread; any other (the program's own exit) goes on.
int Confirma(const int motivo, const int, void*) {
  if (motivo != fb_shutrsn_signal) return 0;
  return Entrega(pelaMaquina) ? 1 : 0;
}

// Before the engine is up (and wherever it leaves the signal to the program): the same hand-off.
extern "C" void AoSinal(int) { (void)Entrega(peloPrograma); }

struct sigaction antigoTerm, antigoInt;

}  // namespace

TTerminoSinal::TTerminoSinal() {
  AoTerminar = [this] { Encerra(); };
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd_) != 0) return;
  fcntl(fd_[1], F_SETFL, O_NONBLOCK);
  aviso_ = std::make_unique<QSocketNotifier>(fd_[0], QSocketNotifier::Read);
  QObject::connect(aviso_.get(), &QSocketNotifier::activated, this, [this] { Recebe(); });
  saida = fd_[1];
  struct sigaction sa {};
  sa.sa_handler = AoSinal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, &antigoTerm);
  sigaction(SIGINT, &sa, &antigoInt);
  if (!registrado) {
    // the engine's callbacks cannot be removed: registered once, they look for the live object
    ISC_STATUS_ARRAY st;
    fb_shutdown_callback(st, Confirma, fb_shut_confirmation, nullptr);
    registrado = true;
  }
}

void TTerminoSinal::Encerrando(std::chrono::milliseconds prazo) {
  encerrando = true;
  if (!pedido_) return;
  std::thread([prazo] {
    std::this_thread::sleep_for(prazo);
    std::clog << "Encerrando sem esperar o banco de dados." << std::endl;
    _exit(0);
  }).detach();
  // The engine's own end of every connection: after a refused shutdown for the signal, a plain
  // detach of the last connection to the embedded file may spin in the engine for minutes.
  fb_shutdown(static_cast<unsigned>(prazo.count()), fb_shutrsn_app_stopped);
}

TTerminoSinal::~TTerminoSinal() {
  if (fd_[0] >= 0) {
    sigaction(SIGTERM, &antigoTerm, nullptr);
    sigaction(SIGINT, &antigoInt, nullptr);
  }
  saida = -1;
  pelaMaquina = 0;
  peloPrograma = 0;
  encerrando = false;
  avisado = false;
  fecha_.reset();
  aviso_.reset();
  for (int& fd : fd_)
    if (fd >= 0) close(fd);
}

void TTerminoSinal::Recebe() {
  char b[16];
  (void)!read(fd_[0], b, sizeof b);
  if (pedido_) return;
  pedido_ = true;
  terminoPedido = true;
  std::clog << std::flush;
  Avisa();
  if (AoTerminar) AoTerminar();
}

void TTerminoSinal::Encerra() {
  TAplicacao::Terminate();
  fecha_ = std::make_unique<QTimer>();
  fecha_->setInterval(100);
  auto fecha = [] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      QApplication::quit();
      return;
    }
    if (auto* d = qobject_cast<QDialog*>(w))
      d->reject();
    else
      w->close();
  };
  QObject::connect(fecha_.get(), &QTimer::timeout, fecha_.get(), fecha);
  fecha_->start();
  fecha();
}
