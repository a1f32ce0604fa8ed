#include "platform/web/PaginaNavegador.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/net/TConfiancaTLS.h"
#include "platform/web/testsupport/ServidorPaginas.h"

namespace {

// This program does not link the engine: only the loader brings it in.
TEST(PaginaNavegadorNavegador, TheEngineIsLoadedOnTheFirstPageOnly) {
  EXIGE_NAVEGADOR();
  EXPECT_FALSE(NavegadorCarregado()) << "nothing of the engine before a page is asked for";
  auto pagina = NovaPaginaNavegador();
  ASSERT_TRUE(pagina);
  EXPECT_TRUE(NavegadorCarregado());
  ASSERT_NE(pagina->Widget(), nullptr);
  pagina->Widget()->resize(400, 300);
  pagina->Widget()->show();
  std::optional<bool> carregou;
  pagina->OnCarregado = [&](bool ok) { carregou = ok; };
  pagina->Navega("data:text/html,<html><body><p id='p'>ok</p></body></html>");
  QElapsedTimer t;
  t.start();
  while (!carregou && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(carregou, std::optional<bool>(true));
  EXPECT_TRUE(pagina->ExisteElemento("p"));
  EXPECT_EQ(pagina->ExecutaScript("document.getElementById('p').textContent"), "\"ok\"");
  // a second page comes from the library already loaded
  EXPECT_TRUE(NovaPaginaNavegador("").get() != nullptr);
}

// Whether the page loaded (false also when it did not answer in time).
bool Carrega(TPaginaWeb& pagina, const std::string& url) {
  pagina.Widget()->resize(400, 300);
  pagina.Widget()->show();
  std::optional<bool> carregou;
  pagina.OnCarregado = [&](bool ok) { carregou = ok; };
  pagina.Navega(url);
  QElapsedTimer t;
  t.start();
  while (!carregou && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return carregou.value_or(false);
}

// An outside page of a server under an authority of the operator's "Certificados confiáveis
// adicionais" opens as the other connections of the program reach it; without the setting the
// engine refuses it.
TEST(PaginaNavegadorNavegador, PagesTrustTheSharedExtraCertificates) {
  EXIGE_NAVEGADOR();
  namespace fs = std::filesystem;
  const fs::path pasta = fs::temp_directory_path() / ("paginas-" + std::to_string(getpid()));
  fs::create_directories(pasta);
  std::ofstream(pasta / "pagina.html") << "<html><body><p id='p'>ok</p></body></html>";
  teste_rede::TProcessoServidor servidor(
      std::string(TESSALY_SOURCE_DIR) + "/platform/web/testdata/servidor_paginas.py",
      {"--cert", teste_rede::Pki().P("servidor.pem"), "--key", teste_rede::Pki().P("servidor.key"),
       "--pasta", pasta.string(), "--log", (pasta / "log").string()});
  const std::string url = "https://127.0.0.1:" + std::to_string(servidor.Porta) + "/pagina.html";
  TConfiancaTLS::DefinirAdicional("");
  {
    auto pagina = NovaPaginaNavegador();
    EXPECT_FALSE(Carrega(*pagina, url));
  }
  TConfiancaTLS::DefinirAdicional(teste_rede::Pki().P("ca.pem"));
  {
    auto pagina = NovaPaginaNavegador();
    ASSERT_TRUE(Carrega(*pagina, url));
    EXPECT_TRUE(pagina->ExisteElemento("p"));
  }
  TConfiancaTLS::DefinirAdicional("");
  fs::remove_all(pasta);
}

}  // namespace
