#include "dfe/core/ZEVaVArFalhaEnvio.h"

#include <gtest/gtest.h>

#include <functional>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/testsupport/ServidorHttpsTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"

// Every HTTP engine the configuration offers, against the loopback server: what could not leave
// (a refused connection, a bad address, a server certificate no trusted root signed, a client
// certificate that cannot be used) is told apart from what may have reached the server (a
// time-out, an HTTP error), by each engine's own codes.

namespace {

using teste_rede::Pki;

class FalhaEnvioTest : public teste::TServidorHttpsTeste {};

struct TMotor {
  const char* nome;
  TSSLHttpLib lib;
};
const TMotor kMotores[] = {{"repositório (WinHTTP)", TSSLHttpLib::httpWinHttp},
                           {"repositório (WinINet)", TSSLHttpLib::httpWinINet},
                           {"OpenSSL", TSSLHttpLib::httpOpenSSL},
                           {"transporte SOAP", TSSLHttpLib::httpIndy}};

TEST_F(FalhaEnvioTest, EachEngineTellsARefusalBeforeSendingFromALostReply) {
  struct TCaso {
    const char* nome;
    std::string url;
    std::function<void(TDFeSSL&)> prepara;
    bool antes;
  };
  const std::string base = Base();
  const TCaso casos[] = {
      {"porta sem servidor", "https://127.0.0.1:1/eco", {}, true},
      {"endereço sem protocolo conhecido", "htps://127.0.0.1:1/eco", {}, true},
      {"certificado do servidor de raiz desconhecida", base + "/eco",
       [](TDFeSSL&) { TDFeSSLHttpClass::DefinirArquivoCA(Pki().P("outra-ca.pem")); }, true},
      {"senha errada do certificado do cliente", base + "/eco",
       [](TDFeSSL& s) { s.SetSenha("errada"); }, true},
      {"tempo esgotado", base + "/lento/3000", [](TDFeSSL& s) { s.SetTimeOut(800); }, false},
      {"erro do servidor", base + "/status/500", {}, false},
  };
  for (const TMotor& m : kMotores) {
    for (const TCaso& c : casos) {
      SCOPED_TRACE(std::string(m.nome) + ": " + c.nome);
      TDFeSSLHttpClass::DefinirArquivoCA(Pki().P("ca.pem"));
      InstalarFabricaHttpDFe();
      TDFeSSL ssl;
      ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
      ssl.SetDadosPFX(Pki().PfxBytes("cliente"));
      ssl.SetSenha(Pki().SenhaPfx);
      ssl.SetSSLHttpLib(m.lib);
      ssl.SetTimeOut(5000);
      if (c.prepara) c.prepara(ssl);
      bool falhou = false;
      try {
        ssl.Enviar("<a/>", c.url, "a");
      } catch (const std::exception& e) {
        falhou = true;
        EXPECT_EQ(FalhaAntesDoEnvio(e, ssl), c.antes)
            << e.what() << "\ncódigo " << ssl.InternalErrorCode();
      }
      EXPECT_TRUE(falhou);
    }
  }
}

}  // namespace
