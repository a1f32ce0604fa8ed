// TessalyNFe, the main program: the application, the main window and the dimmer, then the
// message loop. The program reads no command-line arguments.
#include <QApplication>
#include <QEvent>
#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "nfe/component/ZUZaNFeDANFeAquecimento.h"
#include "platform/report/preview/TfrmPreview.h"
#include "platform/ui/TEstilo.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TTraducoes.h"
#include "platform/ui/TfrmFundo.h"
#include "programs/tessalynfe/TTerminoSinal.h"
#include "programs/tessalynfe/uprincipal.h"

namespace {

// Once the login window is first painted, the DANFE templates are printed to nowhere in a
// thread of their own, so that the operator's first print costs what the next ones do. With
// TESSALY_TEMPO_LOGIN set, the wall-clock time (ns) of that paint and the processor time (ms)
// the program has used by then go to the error output: what bench/tempo_ate_login.sh measures
// the start by.
class TMarcaLogin : public QObject {
 public:
  ~TMarcaLogin() override {
    if (aquecimento_.joinable()) aquecimento_.join();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->objectName() == "frmLogin") {
      if (qEnvironmentVariableIsSet("TESSALY_TEMPO_LOGIN")) {
        timespec t{}, cpu{};
        clock_gettime(CLOCK_REALTIME, &t);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::clog << "login pintado: " << (t.tv_sec * 1000000000LL + t.tv_nsec) << " cpu "
                  << (cpu.tv_sec * 1000LL + cpu.tv_nsec / 1000000) << std::endl;
      }
      qApp->removeEventFilter(this);
      const std::string pasta = TacUtils::PathEXE() + "Report/";
      aquecimento_ = std::thread([pasta] {
        AquecerDANFE({pasta + "DANFeRetrato.fr3", pasta + "DANFePaisagem_Basic.fr3"});
      });
    }
    return false;
  }

 private:
  std::thread aquecimento_;
};

}  // namespace

int main(int argc, char** argv) {
  // the screens that show outside pages share the browser engine's drawing contexts
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PreparaLocalidadeBrasileira();  // calendars and the file chooser in Portuguese on any machine
  QApplication app(argc, argv);
  // SIGTERM ends the program here, not the engine's connections under it
  TTerminoSinal termino;
  TMarcaLogin marca;
  app.installEventFilter(&marca);
  QApplication::setStyle(CriaEstiloPrograma());
  CarregaTraducoesQt();  // Qt's own dialogs and the locale in the system's language
  try {
    TfrmConfigSistema::AplicaPastaCertificados();  // the store folder of this installation
  } catch (const std::exception& e) {
    std::clog << e.what() << "\n";
  }
  try {
    if (!tessalynfe::PreparaBasePadrao([](const std::string& l) { std::clog << l << "\n"; }))
      std::clog << "Não foi possível criar o banco de dados padrão.\n";
  } catch (const std::exception& e) {
    std::clog << e.what() << "\n";
  }
  tessalynfe::TfrmPrincipal principal;
  TfrmFundo fundo(&principal);
  frmFundo = &fundo;
  // every report the program shows opens in the preview window; prints go to a chosen printer
  InstalaPreviewRelatorios();
  principal.MostraNaTela();
  int r = TAplicacao::Terminated() ? 0 : app.exec();
  frmFundo = nullptr;
  // the end waits a few seconds at most for the database (a detach may hang)
  termino.Encerrando(std::chrono::seconds(3));
  // asked to end: the database is closed before the process goes
  if (termino.Pedido() && dm) dm->FDConexao.Close();
  LimpaContexto();
  return r;
}
