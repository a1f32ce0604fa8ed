/*
 * Gives a test a database of its own, either embedded or on a test server named by environment
 * variables. The constructor makes a unique folder and fixes the file path, Cria or CopiaDe then
 * puts the database there, Conecta opens it, and the destructor removes the folder with everything
 * in it.
 */
#include "platform/data/testsupport/BaseTeste.h"

#include <unistd.h>

#include <QDir>
#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
std::string Env(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}
std::atomic<int> g_serial{0};
}  // namespace

namespace servidor_teste {
// An address without a folder is not enough, since the files are also placed and deleted directly
// through the file system.
bool Disponivel() { return !Endereco().empty() && !Pasta().empty(); }
std::string Endereco() { return Env("TESSALY_TESTE_SERVIDOR"); }
std::string Pasta() { return Env("TESSALY_TESTE_SERVIDOR_PASTA"); }
std::string SenhaAdmin() { return Env("TESSALY_TESTE_SERVIDOR_ADMIN_SENHA"); }
std::string SenhaConta() { return Env("TESSALY_TESTE_SERVIDOR_SENHA"); }
}  // namespace servidor_teste

std::string NomeTipoBase(const ::testing::TestParamInfo<TTipoBase>& info) {
  return info.param == TTipoBase::Servidor ? "Servidor" : "Embutida";
}

TBaseTeste::TBaseTeste(TTipoBase tipo, const std::string& nome) : tipo_(tipo) {
  const std::string raiz =
      tipo == TTipoBase::Servidor ? servidor_teste::Pasta() : QDir::tempPath().toStdString();
  if (raiz.empty()) throw std::runtime_error(servidor_teste::kSemServidor);
  std::string tmpl = raiz + "/tessaly-base-" + std::to_string(getpid()) + "-" +
                     std::to_string(++g_serial) + "-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp: " + tmpl);
  pasta_ = buf.data();
  arquivo_ = pasta_ + "/" + nome;
}

TBaseTeste::~TBaseTeste() {
  std::error_code ec;
  // The error code form does not throw on file system errors, which would end the program inside a
  // destructor.
  fs::remove_all(pasta_, ec);
}

std::string TBaseTeste::Local() const { return LocalAoLado(fs::path(arquivo_).filename()); }

std::string TBaseTeste::LocalAoLado(const std::string& nome) const {
  const std::string arquivo = pasta_ + "/" + nome;
  // The server gets "address:path" and opens that path itself, so the folder must have the same
  // path there as in the test process.
  return tipo_ == TTipoBase::Servidor ? servidor_teste::Endereco() + ":" + arquivo : arquivo;
}

std::string TBaseTeste::Senha() const {
  return tipo_ == TTipoBase::Servidor ? servidor_teste::SenhaConta() : "";
}

void TBaseTeste::Cria() { TDBConnection::CreateDatabase(Local(), Usuario(), Senha(), false); }

void TBaseTeste::CopiaDe(const std::string& arquivoModelo) {
  fs::copy_file(arquivoModelo, arquivo_, fs::copy_options::overwrite_existing);
}

std::unique_ptr<TDBConnection> TBaseTeste::Conecta() const {
  auto c = std::make_unique<TDBConnection>();
  c->User_Name = Usuario();
  c->Password = Senha();
  c->Database = Local();
  c->Open();
  return c;
}
