#pragma once
// The fixture pages of the browser tests, served over HTTPS on 127.0.0.1 from a folder with the
// test authority's server certificate (trusted by the engine through TPaginaWebEngine::Confia),
// each request's path written to a log the test reads. Skips the test unless it runs on an X
// server (tools/test.sh runs these tests under xvfb-run).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSslCertificate>

#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/web/engine/TPaginaWebEngine.h"

#define EXIGE_NAVEGADOR()                                                             \
  do {                                                                                \
    if (QGuiApplication::platformName() != "xcb") {                                   \
      if (qEnvironmentVariableIsSet("TESSALY_EXIGE_X11")) FAIL() << "sem servidor X"; \
      GTEST_SKIP() << "sem servidor X (corre sob xvfb-run em tools/test.sh)";         \
    }                                                                                 \
  } while (0)

class TServidorPaginas {
 public:
  // `pasta`: the folder whose files are served; `log`: the file that receives the paths.
  TServidorPaginas(const std::string& pasta, const std::string& log)
      : log_(log),
        processo_(std::string(TESSALY_SOURCE_DIR) + "/platform/web/testdata/servidor_paginas.py",
                  {"--cert", teste_rede::Pki().P("servidor.pem"), "--key",
                   teste_rede::Pki().P("servidor.key"), "--pasta", pasta, "--log", log}) {
    const auto ca =
        QSslCertificate::fromPath(QString::fromStdString(teste_rede::Pki().P("ca.pem")));
    if (!ca.isEmpty()) TPaginaWebEngine::Confia(ca.first());
  }
  int Porta() const { return processo_.Porta; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(processo_.Porta); }
  std::string Url(const std::string& caminho) const { return "https://" + Host() + caminho; }
  // The paths requested so far, one a line.
  std::string Pedidos() const { return teste_rede::LerArquivo(log_); }

 private:
  std::string log_;
  teste_rede::TProcessoServidor processo_;
};
