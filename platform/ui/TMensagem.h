#pragma once
// TMensagem: the message boxes of the screens. The captions are the suite's: "Atenção" for
// questions and errors, "Confirmação" for results. Texts use "\r" as line break, as the screens
// write them; the box shows it as a new line.
//
// Every box goes through one answerer. The program's default shows a QMessageBox; a test
// installs TMensagensGravadas, which records each box and answers from a queue, so forms run
// offscreen without blocking.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class TMsgIcone { miInformacao, miAviso, miErro, miPergunta };
enum class TMsgBotoes { mbOK, mbSimNao };
enum class TMsgResposta { mrOK, mrSim, mrNao };

struct TMsgExibida {
  std::string Titulo;
  std::string Texto;
  TMsgIcone Icone = TMsgIcone::miInformacao;
  TMsgBotoes Botoes = TMsgBotoes::mbOK;
};

// A text-entry box: caption, prompt and the initial text (also the answer when cancelled).
struct TMsgEntrada {
  std::string Titulo;
  std::string Prompt;
  std::string Inicial;
};

class QPushButton;

namespace tela {
// Runs a screen's handler: EAbort ends it silently, any other failure is shown as "Atenção".
void Protegido(const std::function<void()>& f);
// Connects a button to a handler through Protegido.
void Clique(QPushButton* b, const std::function<void()>& f);
}  // namespace tela

class IMensagens {
 public:
  virtual ~IMensagens() = default;
  virtual TMsgResposta Exibe(const TMsgExibida& msg) = 0;
  // The typed text, nullopt when cancelled; the default shows the program's entry box.
  virtual std::optional<std::string> Entrada(const TMsgEntrada& e);
};

class TMensagem {
 public:
  static constexpr const char* kAtencao = "Atenção";
  static constexpr const char* kConfirmacao = "Confirmação";

  // Installs the answerer (null restores the program's message boxes); the caller keeps it.
  static void Instala(IMensagens* m);

  static TMsgResposta Exibe(const std::string& titulo, const std::string& texto, TMsgIcone icone,
                            TMsgBotoes botoes = TMsgBotoes::mbOK);
  // "Atenção" with an OK button (errors, warnings, information before a choice).
  static void Atencao(const std::string& texto, TMsgIcone icone = TMsgIcone::miAviso);
  // "Confirmação" with an OK button (results).
  static void Confirmacao(const std::string& texto);
  // "Atenção" with Yes/No; true on Yes.
  static bool Pergunta(const std::string& texto);
  // The question before a form throws away what the operator typed (Escape, its close button);
  // true when the operator chose to leave without saving.
  static constexpr const char* kSairSemGravar =
      "As alterações não foram gravadas.\rDeseja realmente sair sem gravar?";
  static bool ConfirmaSairSemGravar() { return Pergunta(kSairSemGravar); }
  // Asks for a text; cancelling answers `inicial`.
  static std::string InputBox(const std::string& titulo, const std::string& prompt,
                              const std::string& inicial);
  // Asks for a text; nullopt when the operator cancels.
  static std::optional<std::string> InputQuery(const std::string& titulo, const std::string& prompt,
                                               const std::string& inicial);
};

// The test answerer: records every box; answers Yes/No questions from `Respostas` (No when the
// queue is empty) and OK boxes with OK.
class TMensagensGravadas : public IMensagens {
 public:
  TMensagensGravadas() { TMensagem::Instala(this); }
  ~TMensagensGravadas() override { TMensagem::Instala(nullptr); }
  TMsgResposta Exibe(const TMsgExibida& msg) override;

  std::optional<std::string> Entrada(const TMsgEntrada& e) override;

  std::vector<TMsgExibida> Exibidas;
  std::deque<TMsgResposta> Respostas;
  // Entry boxes shown, and their answers in turn (an empty queue or nullopt: cancelled).
  std::vector<TMsgEntrada> Entradas;
  std::deque<std::optional<std::string>> Textos;
};

// Ending the program from a screen: the request is remembered (so the start-up, which runs
// before the message loop, can see it) and the loop is asked to end as soon as it runs.
class TAplicacao {
 public:
  static void Terminate();
  static bool Terminated();
  static void Reinicia();  // tests: forget a request
};
