#pragma once
// The Google Test fixture of the loopback SEFAZ (SefazTeste.h says how to use it).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dfe/core/testsupport/SefazTeste.h"

namespace teste_sefaz {

// One loopback SEFAZ per test suite; each test starts with no script, no records and an empty
// Pasta()/docs, and trusts the test CA while it runs.
class TSefazFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FSefaz = new TSefazTeste(); }
  static void TearDownTestSuite() {
    delete FSefaz;
    FSefaz = nullptr;
  }
  void SetUp() override {
    FSefaz->Limpar();
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
  }
  void TearDown() override { TDFeSSLHttpClass::DefinirArquivoCA(""); }

  static TSefazTeste& Sefaz() { return *FSefaz; }
  // A file the component saved into Pasta()/docs, or empty.
  static std::string Doc(const std::string& nome) {
    return teste_rede::LerArquivo(FSefaz->Pasta() + "/docs/" + nome);
  }
  static bool ExisteDoc(const std::string& nome) {
    return std::filesystem::exists(FSefaz->Pasta() + "/docs/" + nome);
  }

  static inline TSefazTeste* FSefaz = nullptr;
};

}  // namespace teste_sefaz
