#include "nfe/component/ZUZaNFeDANFeAquecimento.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/testsupport/DANFeFixtures.h"
#include "platform/testsupport/ComparaPdf.h"

namespace {

namespace fs = std::filesystem;

std::string Modelo(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/Report/" + nome;
}

// The DANFE of the one-item fixture with the portrait template, as a PDF file.
std::string Imprimir(const fs::path& arquivo) {
  TNFe n;
  PreencherNotaDANFe(n, TFixtureDANFe::fdUmItem);
  TZUZaNFeDANFeNotas notas;
  notas.NotasFiscais = {&n};
  TZUZaNFeDANFEFR danfe;
  danfe.SetZUZaNFe(&notas);
  danfe.MostraPreview = false;
  danfe.MostraStatus = false;
  danfe.SetFastFile(Modelo("DANFeRetrato.fr3"));
  std::ofstream f(arquivo, std::ios::binary);
  danfe.ImprimirDANFEPDF(f, &n);
  return arquivo.string();
}

// A print in another thread while the warm-up runs, and one after it, give the same pages: the
// process's fonts and layouts are shared between threads under their lock. Missing or broken
// templates only leave the warm-up without them.
TEST(AquecimentoDANFe, PrintsWhileAndAfterWarmingUpAreTheSame) {
  const fs::path pasta = fs::temp_directory_path() / ("aquecimento-" + std::to_string(getpid()));
  fs::create_directories(pasta);
  { std::ofstream(pasta / "quebrado.fr3") << "<TfrxReport><nada"; }
  std::thread aquecimento([&] {
    AquecerDANFE({(pasta / "ausente.fr3").string(), (pasta / "quebrado.fr3").string(),
                  Modelo("DANFeRetrato.fr3"), Modelo("DANFePaisagem_Basic.fr3")});
  });
  const std::string durante = Imprimir(pasta / "durante.pdf");
  aquecimento.join();
  const std::string depois = Imprimir(pasta / "depois.pdf");
  EXPECT_NE(teste::TextoPdfCompacto(durante), "");
  EXPECT_EQ(teste::TextoPdfCompacto(durante), teste::TextoPdfCompacto(depois));
  EXPECT_EQ(teste::DiferencasPdf(durante, depois, 0.01), "");
  fs::remove_all(pasta);
}

}  // namespace
