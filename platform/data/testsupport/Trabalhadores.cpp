/*
 * Runs registered jobs in child copies of the current test program and gathers their reports
 * through the child's output. Inicia passes the job's name and its TTarefa in environment
 * variables; in the child, TrabalhadorDeTeste.Executa reads them back, looks the name up and calls
 * the job. Relata marks each report line and LinhasDe picks the marked ones out again. A new
 * TTarefa field has to be added both in Inicia and in Executa.
 */
#include "platform/data/testsupport/Trabalhadores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/testsupport/AmbienteFilho.h"

namespace {

// Tells a job's reports from GoogleTest's own text in the same output: "@@trabalho@@ 42" is
// reported as "42", and a line without the mark at its very start is left out.
constexpr const char* kMarca = "@@trabalho@@ ";

std::map<std::string, TTrabalho>& Registro() {
  // Built on first use, so a static initialiser in another source file can register a job whatever
  // the initialisation order.
  static std::map<std::string, TTrabalho> r;
  return r;
}

std::string Env(const char* n) {
  const char* v = std::getenv(n);
  return v ? v : "";
}

std::unique_ptr<QProcess> Inicia(const std::string& nome, const TTarefa& t) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = AmbienteDoFilho();
  env.insert("TESSALY_TRABALHO", QString::fromStdString(nome));
  env.insert("TESSALY_TRABALHO_LOCAL", QString::fromStdString(t.Local));
  env.insert("TESSALY_TRABALHO_USUARIO", QString::fromStdString(t.Usuario));
  env.insert("TESSALY_TRABALHO_SENHA", QString::fromStdString(t.Senha));
  env.insert("TESSALY_TRABALHO_INDICE", QString::number(t.Indice));
  env.insert("TESSALY_TRABALHO_QUANTIDADE", QString::number(t.Quantidade));
  env.insert("TESSALY_TRABALHO_EXTRA", QString::fromStdString(t.Extra));
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
           {"--gtest_filter=TrabalhadorDeTeste.Executa"});
  return p;
}

std::vector<std::string> LinhasDe(const std::string& saida) {
  std::vector<std::string> v;
  std::istringstream in(saida);
  std::string l;
  const std::string marca = kMarca;
  while (std::getline(in, l))
    if (l.rfind(marca, 0) == 0) v.push_back(l.substr(marca.size()));
  return v;
}

}  // namespace

bool RegistraTrabalho(const std::string& nome, TTrabalho trabalho) {
  // Registering a name again replaces the earlier job.
  Registro()[nome] = std::move(trabalho);
  return true;
}

void Relata(const std::string& linha) {
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  // The parent reads through a pipe, where stdout is block-buffered: without the flush a line
  // could wait in memory and be lost on a kill. The lock keeps lines of several threads whole.
  std::fprintf(stdout, "%s%s\n", kMarca, linha.c_str());
  std::fflush(stdout);
}

std::vector<TResultadoTrabalhador> ExecutaTrabalhadores(const std::string& nome, int n,
                                                        const TTarefa& base, int limiteMs) {
  std::vector<std::unique_ptr<QProcess>> ps;
  for (int i = 0; i < n; ++i) {
    TTarefa t = base;
    t.Indice = i;
    ps.push_back(Inicia(nome, t));
  }
  std::vector<TResultadoTrabalhador> out;
  for (auto& p : ps) {
    TResultadoTrabalhador r;
    // Workers are awaited in index order while the others keep running, so out[i] belongs to
    // Indice i and each limit counts from its turn. Codigo stays -1 unless the exit was normal.
    if (p->waitForStarted(30000) && p->waitForFinished(limiteMs) &&
        p->exitStatus() == QProcess::NormalExit)
      r.Codigo = p->exitCode();
    if (p->state() != QProcess::NotRunning) {
      p->kill();
      p->waitForFinished(10000);
    }
    r.Saida = p->readAll().toStdString();
    r.Linhas = LinhasDe(r.Saida);
    out.push_back(std::move(r));
  }
  return out;
}

TTrabalhadorVivo::TTrabalhadorVivo(const std::string& nome, const TTarefa& tarefa)
    : p_(Inicia(nome, tarefa)) {
  p_->waitForStarted(30000);
}

TTrabalhadorVivo::~TTrabalhadorVivo() {
  if (p_->state() != QProcess::NotRunning) Mata();
}

void TTrabalhadorVivo::Le() { saida_ += p_->readAll().toStdString(); }

bool TTrabalhadorVivo::EsperaLinhas(size_t n, int limiteMs) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    // Read before the state is checked, so lines written just before the end still count. Each
    // wait lasts at most 200 ms, which bounds how late the time limit is noticed.
    Le();
    if (LinhasDe(saida_).size() >= n) return true;
    if (p_->state() == QProcess::NotRunning || t.elapsed() > limiteMs) return false;
    p_->waitForReadyRead(200);
  }
}

bool TTrabalhadorVivo::EsperaFim(int limiteMs) {
  const bool fim = p_->waitForFinished(limiteMs);
  Le();
  return fim && p_->exitStatus() == QProcess::NormalExit && p_->exitCode() == 0;
}

void TTrabalhadorVivo::Mata() {
  p_->kill();  // SIGKILL: no handler, no clean-up of any kind
  p_->waitForFinished(30000);
  Le();
}

std::vector<std::string> TTrabalhadorVivo::Linhas() {
  Le();
  return LinhasDe(saida_);
}

// The worker's entry: the harness starts the test program with this one test selected.
TEST(TrabalhadorDeTeste, Executa) {
  const std::string nome = Env("TESSALY_TRABALHO");
  if (nome.empty()) GTEST_SKIP() << "só roda quando iniciado pelos testes de vários processos";
  auto it = Registro().find(nome);
  ASSERT_NE(it, Registro().end()) << "trabalho não registrado: " << nome;
  TTarefa t;
  t.Local = Env("TESSALY_TRABALHO_LOCAL");
  t.Usuario = Env("TESSALY_TRABALHO_USUARIO");
  t.Senha = Env("TESSALY_TRABALHO_SENHA");
  t.Indice = std::atoi(Env("TESSALY_TRABALHO_INDICE").c_str());
  t.Quantidade = std::atoi(Env("TESSALY_TRABALHO_QUANTIDADE").c_str());
  t.Extra = Env("TESSALY_TRABALHO_EXTRA");
  it->second(t);
}
