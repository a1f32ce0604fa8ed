#pragma once
// What the tool screens of this folder share: the white header (logo, title, "Empresa ativa: "
// line and the window buttons), the wait panel with its animation, the handler wrapper that
// shows a failure in the "Atenção" box, a second database connection for background work and
// the one background task a screen runs at a time.

#include <QFrame>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QDateEdit;
class QLabel;
class QModelIndex;
class QPushButton;
class QWidget;
class TDBConnection;
class TKvWait;

namespace tela_ferramenta {

struct TCabecalho {
  QFrame* Painel = nullptr;
  QLabel *lblTitulo = nullptr, *lblEmpresaAtiva = nullptr;
  QPushButton *btnMinimizar = nullptr, *btnMaximizar = nullptr, *btnFechar = nullptr;
};
// The header; the window buttons only when asked for, `nomeFechar` naming the close button.
TCabecalho CriaCabecalho(QWidget* tela, const QString& titulo, bool minMax,
                         const char* nomeFechar = "btnFechar");
// Minimise (the whole application) and maximise (switches with normal) of the header.
void LigaBotoesJanela(QWidget* tela, const TCabecalho& c);
// "Empresa ativa: " and the working context's company title.
QString TextoEmpresaAtiva();

// The wait panel "Aguarde..." over `sobre` (hidden), and its animation while shown.
class TEspera {
 public:
  TEspera(QWidget* sobre, const QString& texto = "Aguarde...", const char* nome = "pnCarregando");
  ~TEspera();
  void Mostra(bool ativo);
  QFrame* Painel() const { return painel_; }

 private:
  QWidget* sobre_;
  QFrame* painel_;
  std::unique_ptr<TKvWait> animacao_;
};

// A date edit of the screens' period ("dd/MM/yyyy", calendar pop-up), at today.
QDateEdit* CriaData(const char* nome);

// The text of a grid cell as the received-document screens show it: dates "dd/mm/yyyy",
// moments "dd/mm/yyyy hh:mm:ss", decimals with two places and thousands ("1.234,50"); other
// values as the model gives them. (A field's display handler serves only the current row.)
QString TextoCelula(const QModelIndex& i);

// Enter moves the focus on as Tab does, in the controls it is installed on.
class TEnterComoTab : public QObject {
 public:
  explicit TEnterComoTab(QWidget* tela);
  void Instala(std::initializer_list<QWidget*> controles);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The handler as a click slot: a failure goes to the "Atenção" box with its text.
std::function<void()> Protegido(std::function<void()> acao);

// A connection to the same database, account and character set as `c`, opened.
std::unique_ptr<TDBConnection> ConexaoIgual(const TDBConnection& c);

// One background task at a time: the task runs on a thread of its own; its end (the failure's
// text, empty when none) reaches `fim` on the interface thread, through `dono`'s event queue.
// Destroying it waits for a running task.
class TTrabalhoFundo {
 public:
  explicit TTrabalhoFundo(QObject* dono) : dono_(dono) {}
  ~TTrabalhoFundo();
  TTrabalhoFundo(const TTrabalhoFundo&) = delete;
  TTrabalhoFundo& operator=(const TTrabalhoFundo&) = delete;

  bool Ocupado() const { return ocupado_; }
  // False (and nothing started) while a task runs.
  bool Inicia(std::function<void()> tarefa, std::function<void(const std::string& erro)> fim);

 private:
  QObject* dono_;
  std::thread thread_;
  std::atomic<bool> ocupado_{false};
};

}  // namespace tela_ferramenta
