/*
 * Checks the text that AdicionaLog builds, first line by line on one thread, then with a second
 * thread appending while the test copies it.
 */
#include "app/received/TProgressoDFe.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(TProgressoDFe, LinesUpperCasedWithTheirAccentsEachAfterCrLf) {
  struct {
    const char* name;
    std::vector<std::string> linhas;
    std::string texto;
  } casos[] = {
      {"accents kept", {"ciência da operação"}, "\r\nCIÊNCIA DA OPERAÇÃO"},
      {"an empty line is one CR LF", {"a", "", "b"}, "\r\nA\r\n\r\nB"},
      {"nothing yet", {}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TProgressoDFe p;
    for (const auto& l : c.linhas) p.AdicionaLog(l);
    EXPECT_EQ(p.TextoProgresso(), c.texto);
  }
}

// A copy taken while the worker appends never holds half a line.
TEST(TProgressoDFe, ACopyNeverSeesHalfALine) {
  TProgressoDFe p;
  const std::string linha(200, 'X');
  std::thread t([&] {
    for (int i = 0; i < 2000; ++i) p.AdicionaLog(linha);
  });
  for (int i = 0; i < 200; ++i) {
    const std::string copia = p.TextoProgresso();
    // Each append adds 202 bytes, CR LF plus 200 letters, so a copy holding whole lines divides
    // evenly. A copy taken before the first append has size 0 and passes too.
    ASSERT_EQ(copia.size() % (linha.size() + 2), 0u);
  }
  t.join();
  EXPECT_EQ(p.TextoProgresso().size(), 2000 * (linha.size() + 2));
}

}  // namespace
