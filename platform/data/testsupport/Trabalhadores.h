#pragma once
// Test helper: several processes working on one database at once, as several PCs do. A test
// registers a job (a function of its file) by name; the harness starts N copies of the running
// test program, each running that job once with the location, the account, a count and its own
// number, and collects what each reported. A job reports with Relata (one line each, kept in
// order); a job that raises fails its process.
//
// A test program that uses it compiles Trabalhadores.cpp (it holds the worker's entry, the test
// TrabalhadorDeTeste.Executa, which does nothing when not started by the harness).

#include <QProcess>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TTarefa {
  std::string Local, Usuario, Senha;
  int Indice = 0;      // 0 .. N-1
  int Quantidade = 0;  // how much to do
  std::string Extra;   // anything else the job needs
};

using TTrabalho = std::function<void(const TTarefa&)>;

// Registers a job; returns true so that it can initialise a static.
bool RegistraTrabalho(const std::string& nome, TTrabalho trabalho);
// Inside a job: one line of its result, written at once (a process killed later keeps it).
void Relata(const std::string& linha);

struct TResultadoTrabalhador {
  int Codigo = -1;                  // exit code; -1 when it crashed or was killed
  std::vector<std::string> Linhas;  // what the job reported
  std::string Saida;                // the whole output, for failure messages
};

// Starts `n` workers of the job at once and waits for all (at most `limiteMs` each).
std::vector<TResultadoTrabalhador> ExecutaTrabalhadores(const std::string& nome, int n,
                                                        const TTarefa& base, int limiteMs = 180000);

// One worker started and left running, for the tests that kill it.
class TTrabalhadorVivo {
 public:
  TTrabalhadorVivo(const std::string& nome, const TTarefa& tarefa);
  ~TTrabalhadorVivo();
  // Waits until the job has reported `n` lines (false when it ended or the time ran out).
  bool EsperaLinhas(size_t n, int limiteMs = 60000);
  // Waits for the job to end by itself; true when it ended without failing.
  bool EsperaFim(int limiteMs = 60000);
  void Mata();  // SIGKILL, then waits for the end
  std::vector<std::string> Linhas();
  std::string Saida() const { return saida_; }

 private:
  void Le();
  std::unique_ptr<QProcess> p_;
  std::string saida_;
};
