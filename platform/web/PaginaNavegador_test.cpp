#include "platform/web/PaginaNavegador.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <optional>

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

}  // namespace
