#pragma once
// A fixture whose suite runs the HTTPS test server (a client certificate of the test authority
// asked for) and whose tests make every HTTP engine trust that authority.

#include <gtest/gtest.h>

#include <string>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace teste {

class TServidorHttpsTeste : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    servidor = new teste_rede::TProcessoServidor(teste_rede::ScriptServidorHttps(),
                                                 teste_rede::ArgsServidorHttps(teste_rede::Pki()));
  }
  static void TearDownTestSuite() {
    delete servidor;
    servidor = nullptr;
  }
  void SetUp() override { TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem")); }
  void TearDown() override { TDFeSSLHttpClass::DefinirArquivoCA(""); }

  // "https://127.0.0.1:<port>"
  static std::string Base() { return "https://127.0.0.1:" + std::to_string(servidor->Porta); }

  static inline teste_rede::TProcessoServidor* servidor = nullptr;
};

}  // namespace teste
