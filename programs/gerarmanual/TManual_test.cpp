#include "programs/gerarmanual/TManual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "platform/testsupport/ComparaPdf.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/SaidaComando.h"

namespace fs = std::filesystem;

namespace {

std::string Texto(const fs::path& pdf, int pagina = 0) {
  std::string faixa =
      pagina ? " -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) : "";
  return teste::SaidaDoComando("pdftotext -enc UTF-8" + faixa + " '" + pdf.string() +
                               "' - 2>/dev/null");
}

// the resolution of each image pdfimages lists (its x-ppi), its two heading lines off
std::vector<int> Imagens(const fs::path& pdf) {
  std::stringstream ss(teste::SaidaDoComando("pdfimages -list '" + pdf.string() + "' 2>/dev/null"));
  std::string linha;
  std::vector<int> ppi;
  for (int n = 0; std::getline(ss, linha); ++n) {
    if (n < 2) continue;
    std::stringstream campos(linha);
    std::string c;
    for (int i = 0; i < 13 && campos >> c; ++i)
      if (i == 12) ppi.push_back(std::stoi(c));
  }
  return ppi;
}

int PaginasPdf(const fs::path& pdf) {
  const std::string info = teste::SaidaDoComando("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  std::smatch m;
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m.str(1)) : 0;
}

}  // namespace

TEST(TManual, EveryChapterOnItsPageWithItsFiguresAndTheMissingOneSaid) {
  teste::TPastaTemporaria pasta;
  const fs::path pdf = pasta.Pasta() / "Manual.pdf";
  const TManualGerado r = GeraManual("testdata", "testdata", pdf);
  EXPECT_EQ(r.Capitulos, (std::vector<std::string>{"Primeiro capítulo", "Segundo capítulo"}));
  EXPECT_EQ(r.Figuras, (std::vector<std::string>{"tela.png", "tela.png"}));
  EXPECT_EQ(r.FigurasAusentes, std::vector<std::string>{"ausente.png"});
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(pdf.string() + ".tmp"));
  EXPECT_EQ(PaginasPdf(pdf), r.Paginas);
  EXPECT_GE(r.Paginas, 2);

  const std::string tudo = Texto(pdf);
  EXPECT_NE(tudo.find("coração"), std::string::npos) << tudo;
  EXPECT_NE(tudo.find("Uma seção"), std::string::npos);
  // letters as typed, no ligature ("ﬁ") in their place
  EXPECT_NE(tudo.find("fica no certificado"), std::string::npos) << tudo;
  EXPECT_NE(tudo.find("Série"), std::string::npos);  // the table
  // what follows a figure, on a page after a table
  EXPECT_NE(tudo.find("Um texto depois da figura"), std::string::npos) << tudo;
  EXPECT_NE(tudo.find("ausente.png"), std::string::npos);  // the notice in the figure's place
  // the page numbers print() adds
  EXPECT_NE(tudo.find("\n1\n"), std::string::npos) << tudo;
  // the second chapter begins a page: not on the first one, at the top of the last
  EXPECT_EQ(Texto(pdf, 1).find("Segundo capítulo"), std::string::npos);
  EXPECT_EQ(Texto(pdf, r.Paginas).rfind("Segundo capítulo", 0), 0u) << Texto(pdf, r.Paginas);
  // the text within 2 cm (56.7 points) of the page's left edge, the words of a line reaching
  // towards the right one (A4: 595 points wide)
  double esquerda = 1e9, direita = 0;
  for (const teste::TPalavraPdf& p : teste::PalavrasPdf(pdf.string()))
    if (p.Pagina == 1 && p.Texto != "1") {
      esquerda = std::min(esquerda, p.X0);
      direita = std::max(direita, p.X1);
    }
  EXPECT_NEAR(esquerda, 56.7, 2);
  EXPECT_GT(direita, 400);
  EXPECT_LE(direita, 595 - 56.7 + 1);
  // the picture itself, where each figure shows it, at the scale of a screen as wide as the
  // text: 320 of 1280 pixels over 17 cm, about 191 pixels an inch
  const std::vector<int> ppi = Imagens(pdf);
  ASSERT_EQ(ppi.size(), 2u);
  for (int p : ppi) EXPECT_NEAR(p, 191, 10);
}

TEST(TManual, AFolderWithoutChaptersIsRefusedInWords) {
  teste::TPastaTemporaria pasta;
  const fs::path pdf = pasta.Pasta() / "Manual.pdf";
  try {
    GeraManual(pasta.Pasta(), "testdata", pdf);
    FAIL() << "sem capítulos";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Nenhum capítulo do manual"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(pdf));
}

TEST(TManual, APdfThatCannotBeWrittenIsRefusedAndLeavesNothing) {
  teste::TPastaTemporaria pasta;
  const fs::path pdf = pasta.Pasta() / "nao-existe" / "Manual.pdf";
  EXPECT_THROW(GeraManual("testdata", "testdata", pdf), std::runtime_error);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(pdf.string() + ".tmp"));
}
