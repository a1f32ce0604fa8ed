/*
 * Shows messages, questions and text prompts through the installed IMensagens, or through Qt's own
 * boxes when none is installed. It also holds the recorded variant, which answers from queues, the
 * flag that tells the program is ending, and the wrapper that turns exceptions from a screen
 * action into messages.
 */
#include "platform/ui/TMensagem.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

#include "platform/data/TClientDataSet.h"

namespace {

// A plain pointer that nothing here deletes: whoever installs an object must keep it alive until
// another, or null, is installed.
IMensagens* instalada = nullptr;
bool terminado = false;

QString Linhas(const std::string& s) {
  QString t = QString::fromStdString(s);
  // The pair must go before the lone "\r". In the other order "a\r\nb" would become "a\n\nb", with
  // a blank line between.
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

TMsgResposta Padrao(const TMsgExibida& m) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(m.Titulo));
  box.setText(Linhas(m.Texto));
  switch (m.Icone) {
    case TMsgIcone::miInformacao:
      box.setIcon(QMessageBox::Information);
      break;
    case TMsgIcone::miAviso:
      box.setIcon(QMessageBox::Warning);
      break;
    case TMsgIcone::miErro:
      box.setIcon(QMessageBox::Critical);
      break;
    case TMsgIcone::miPergunta:
      box.setIcon(QMessageBox::Question);
      break;
  }
  if (m.Botoes == TMsgBotoes::mbSimNao) {
    QPushButton* sim = box.addButton("Sim", QMessageBox::YesRole);
    box.addButton("Não", QMessageBox::NoRole);
    box.exec();
    // Whatever ends the box other than Sim counts as No, so a question is never confirmed by
    // closing it.
    return box.clickedButton() == static_cast<QAbstractButton*>(sim) ? TMsgResposta::mrSim
                                                                     : TMsgResposta::mrNao;
  }
  box.addButton("OK", QMessageBox::AcceptRole);
  box.exec();
  return TMsgResposta::mrOK;
}

std::optional<std::string> EntradaPadrao(const TMsgEntrada& e) {
  bool ok = false;
  QString t = QInputDialog::getText(nullptr, QString::fromStdString(e.Titulo),
                                    QString::fromStdString(e.Prompt), QLineEdit::Normal,
                                    QString::fromStdString(e.Inicial), &ok);
  // Tells a cancelled prompt from an empty text that was accepted.
  if (!ok) return std::nullopt;
  return t.toStdString();
}

}  // namespace

std::optional<std::string> IMensagens::Entrada(const TMsgEntrada& e) { return EntradaPadrao(e); }

std::optional<std::string> TMensagem::InputQuery(const std::string& titulo,
                                                 const std::string& prompt,
                                                 const std::string& inicial) {
  TMsgEntrada e{titulo, prompt, inicial};
  return instalada ? instalada->Entrada(e) : EntradaPadrao(e);
}

std::string TMensagem::InputBox(const std::string& titulo, const std::string& prompt,
                                const std::string& inicial) {
  // Cancelling gives back the initial text, the same as accepting it unchanged; a caller that must
  // tell the two apart needs InputQuery.
  return InputQuery(titulo, prompt, inicial).value_or(inicial);
}

std::optional<std::string> TMensagensGravadas::Entrada(const TMsgEntrada& e) {
  // Recorded before the queue is looked at, so a prompt left without a text is still listed. Such
  // a prompt counts as cancelled.
  Entradas.push_back(e);
  if (Textos.empty()) return std::nullopt;
  std::optional<std::string> t = Textos.front();
  Textos.pop_front();
  return t;
}

void TMensagem::Instala(IMensagens* m) { instalada = m; }

TMsgResposta TMensagem::Exibe(const std::string& titulo, const std::string& texto, TMsgIcone icone,
                              TMsgBotoes botoes) {
  TMsgExibida m{titulo, texto, icone, botoes};
  return instalada ? instalada->Exibe(m) : Padrao(m);
}

void TMensagem::Atencao(const std::string& texto, TMsgIcone icone) {
  Exibe(kAtencao, texto, icone);
}

void TMensagem::Confirmacao(const std::string& texto) {
  Exibe(kConfirmacao, texto, TMsgIcone::miInformacao);
}

bool TMensagem::Pergunta(const std::string& texto) {
  return Exibe(kAtencao, texto, TMsgIcone::miPergunta, TMsgBotoes::mbSimNao) == TMsgResposta::mrSim;
}

TMsgResposta TMensagensGravadas::Exibe(const TMsgExibida& msg) {
  Exibidas.push_back(msg);
  // A message with just OK takes nothing from the queue, so Respostas needs entries for questions
  // alone. A question with no answer left gets No.
  if (msg.Botoes == TMsgBotoes::mbOK) return TMsgResposta::mrOK;
  if (Respostas.empty()) return TMsgResposta::mrNao;
  TMsgResposta r = Respostas.front();
  Respostas.pop_front();
  return r;
}

void TAplicacao::Terminate() {
  // Set at once, while the quit below is only posted: code still running can see Terminated()
  // before the event loop ends. Without an application object the flag is the whole effect.
  terminado = true;
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

bool TAplicacao::Terminated() { return terminado; }
// Clears the flag alone; a quit already posted still arrives.
void TAplicacao::Reinicia() { terminado = false; }

namespace tela {

// EAbort ends the action silently, and a std::exception is shown with its what() text. Anything
// else thrown passes through to the caller.
void Protegido(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what());
  }
}

void Clique(QPushButton* b, const std::function<void()>& f) {
  // The lambda keeps its own copy of f, as the slot runs long after this call. Protegido matters
  // here because exceptions must not travel from a slot into Qt's event loop.
  QObject::connect(b, &QPushButton::clicked, b, [f] { Protegido(f); });
}

}  // namespace tela
