#pragma once
// Test helper: where a database test runs. The database tests that matter run twice, on an
// embedded file and on the Firebird server that tools/test.sh starts for its run; the server's
// address comes in TESSALY_TESTE_SERVIDOR ("127.0.0.1/port"), its data folder and passwords in
// the variables beside it (tools/servidor-firebird.sh). Without a server (ctest started by hand)
// the server half skips with a message saying so.
//
// The account is the suite's own, TESSALY, never the administrator: it owns every database it
// creates and everything in it. On the server its password is the run's; embedded, none.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/TDBConnection.h"

enum class TTipoBase { Embutida, Servidor };

namespace servidor_teste {
inline constexpr const char* kConta = "TESSALY";
bool Disponivel();
std::string Endereco();    // "127.0.0.1/port"
std::string Pasta();       // its data folder (the server runs on this machine)
std::string SenhaAdmin();  // SYSDBA of the run
std::string SenhaConta();  // TESSALY of the run
inline constexpr const char* kSemServidor =
    "sem servidor Firebird de teste: TESSALY_TESTE_SERVIDOR não definido (tools/test.sh inicia "
    "um; ver tools/servidor-firebird.sh)";
}  // namespace servidor_teste

// "Embutida" / "Servidor": names of the parameterised tests (and what ctest shows of them).
std::string NomeTipoBase(const ::testing::TestParamInfo<TTipoBase>& info);
inline void PrintTo(TTipoBase t, std::ostream* os) {
  *os << (t == TTipoBase::Servidor ? "Servidor" : "Embutida");
}

// A database file of one test, embedded in a temporary folder or in the server's data folder;
// the file and the folder are removed with the object. Nothing is created until Cria or CopiaDe.
class TBaseTeste {
 public:
  explicit TBaseTeste(TTipoBase tipo, const std::string& nome = "teste.fdb");
  ~TBaseTeste();
  TBaseTeste(const TBaseTeste&) = delete;
  TBaseTeste& operator=(const TBaseTeste&) = delete;

  TTipoBase Tipo() const { return tipo_; }
  const std::string& Arquivo() const { return arquivo_; }  // the file on this machine
  std::string Local() const;                               // what the programs connect to
  std::string Usuario() const { return servidor_teste::kConta; }
  std::string Senha() const;
  // Another file beside this one (removed with it), as a location.
  std::string LocalAoLado(const std::string& nome) const;

  void Cria();                                     // an empty database owned by the account
  void CopiaDe(const std::string& arquivoModelo);  // a copy of a closed database file
  std::unique_ptr<TDBConnection> Conecta() const;  // with the account

 private:
  TTipoBase tipo_;
  std::string pasta_, arquivo_;
};

// Fixture of the tests that take the kind of database as their parameter; skips the server half
// when no server was started.
class TTesteBase : public ::testing::TestWithParam<TTipoBase> {
 protected:
  void SetUp() override {
    if (GetParam() == TTipoBase::Servidor && !servidor_teste::Disponivel())
      GTEST_SKIP() << servidor_teste::kSemServidor;
  }
};

#define TESSALY_BASES_EMBUTIDA_E_SERVIDOR(Fixture) \
  INSTANTIATE_TEST_SUITE_P(                        \
      Bases, Fixture, ::testing::Values(TTipoBase::Embutida, TTipoBase::Servidor), NomeTipoBase)
