/*
 * Tests both service lists: the built-in one by chosen codes and against the reference CSV, and
 * the user's TabServicos.txt through files placed in a temporary folder. The file tests use the
 * overload that takes a folder, so each works on its own copy; one call without a folder covers
 * the default place. The last test walks one file through a series of rewrites to show when the
 * copy in memory answers and when the file is read again.
 */
#include "nfse/tables/ItemListaServico.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "nfse/tables/internal/TabelasGeradas.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace nfse_tabelas {
namespace {

namespace fs = std::filesystem;

// The codes go in as text, because the form matters as much as the number: "0101" is 101, but
// "1.01", " 101" and "+101" are refused. Vetoed sub-items are entries with the text "(VETADO)",
// unlike 1105, which is absent and gives the empty text. The two long numbers differ in their
// zeros: the first shrinks to 101, the second keeps 21 digits and must be refused before any
// conversion could overflow.
TEST(ItemListaServico, BuiltInListCases) {
  struct TCaso {
    const char* nome;
    std::string codigo;
    std::string descricao;
  } casos[] = {
      {"1.01", "101", "Analise e desenvolvimento de sistemas."},
      {"leading zero", "0101", "Analise e desenvolvimento de sistemas."},
      {"with its point", "1.01", ""},
      {"empty", "", ""},
      {"zero", "0", ""},
      {"blank before", " 101", ""},
      {"sign", "+101", ""},
      {"4.01 with its period", "401", "Medicina e biomedicina."},
      {"40.30 without one", "4030", "Medicina e biomedicina"},
      {"vetoed 3.01", "301", "(VETADO)"},
      {"vetoed 7.14", "714", "(VETADO)"},
      {"vetoed 7.15", "715", "(VETADO)"},
      {"vetoed 13.01", "1301", "(VETADO)"},
      {"vetoed 17.07", "1707", "(VETADO)"},
      {"11.05 is not in the list", "1105", ""},
      {"41.01 is not in the list", "4101", ""},
      {"outside the list, with accents", "1520",
       "Engenharia, agronomia, arquitetura, urbanismo e congêneres."},
      {"outside the list 27.98", "2798",
       "Licenciamento ou cessão de direito de uso de programas de computação, inclusive "
       "distribuição."},
      {"outside the list 64.91", "6491",
       "Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de empregados ou "
       "trabalhadores, avulsos ou temporários, contratados pelo prestador de serviço."},
      {"17.11 folded", "1711",
       "Organizacao de festas e recepcoes; bufe (exceto o fornecimento de alimentacao e bebidas, "
       "que fica sujeito ao ICMS)."},
      {"legal note left out", "103",
       "Processamento, armazenamento ou hospedagem de dados, textos, imagens, videos, paginas "
       "eletronicas, aplicativos e sistemas de informacao, entre outros formatos, e "
       "congeneres."},
      {"own wording of 4.21", "421",
       "Unidade de atendimento, assistencia ou tratamento movel, e congeneres."},
      {"own wording of 15.05", "1505",
       "Cadastro, elaboracao de ficha cadastral, renovacao cadastral e congeneres, inclusao ou "
       "exclusao no Cadastro de Emitentes de Cheques sem Fundos CCF ou em quaisquer outros "
       "bancos cadastrais."},
      {"last of the list", "4001", "Obras de arte sob encomenda."},
      {"too many digits", "000000000000000000101", "Analise e desenvolvimento de sistemas."},
      {"a huge number", "999999999999999999999", ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ItemListaServicoDescricao(c.codigo), c.descricao);
  }
}

// The list must be the 204 sub-items of the CSV plus the four named below, 208 in all. Counting
// through a set also catches a code that is listed twice.
TEST(ItemListaServico, BuiltInListHoldsTheSubitemsOfTheLawAndFourMore) {
  std::set<int> codigos;
  for (const TItemServico& i : kItensServico) {
    codigos.insert(i.Codigo);
    EXPECT_EQ(ItemListaServicoDescricao(std::to_string(i.Codigo)), i.Descricao);
  }
  EXPECT_EQ(codigos.size(), 208u);
  for (int fora : {1520, 2798, 4030, 6491}) EXPECT_TRUE(codigos.count(fora)) << fora;
  // Every sub-item of data/lc116/servicos.csv, read here on a path of its own.
  std::ifstream f(std::string(TESSALY_SOURCE_DIR) + "/data/lc116/servicos.csv");
  // Stops the test at once, since without the file the loop below would compare nothing.
  ASSERT_TRUE(f);
  std::string linha;
  std::getline(f, linha);
  int lidos = 0;
  while (std::getline(f, linha)) {
    // Takes characters 0-1 and 3-4 and skips the one between: a row starting with "14.01" gives 14
    // * 100 + 1 = 1401. The item must therefore have two digits in the CSV.
    const int codigo = std::stoi(linha.substr(0, 2)) * 100 + std::stoi(linha.substr(3, 2));
    EXPECT_TRUE(codigos.count(codigo)) << linha;
    ++lidos;
  }
  // Guards against a shortened CSV, whose remaining rows would all still be found.
  EXPECT_EQ(lidos, 204);
}

// The same table in the four encodings a user's file comes in.
class TabServicosExt : public ::testing::TestWithParam<const char*> {};

// Each encoding is copied under the one name the lookup opens, and all must give the same UTF-8
// descriptions. "01" is the number 1, not the beginning of 0101, so it finds nothing. 0108 stands
// only inside the line of 9999 and is no entry, while 9999 is found although it is no sub-item of
// the law.
TEST_P(TabServicosExt, Cases) {
  teste::TPastaTemporaria pasta;
  fs::copy_file(fs::path("testdata") / GetParam(), pasta.Pasta() / "TabServicos.txt");
  struct TCaso {
    const char* nome;
    std::string codigo;
    std::string descricao;
  } casos[] = {
      {"second line", "0101", "Análise de sistemas"},
      {"first line", "0107", "Suporte técnico"},
      {"same sub-item without the zero", "101", "Análise de sistemas"},
      {"same sub-item with its point", "1.01", "Análise de sistemas"},
      {"a line with only the code is passed over", "0103", "Programação"},
      {"only lines without description", "0102", ""},
      {"the code twice keeps the second", "0104", "Item 0104 revisto"},
      {"dash between code and text", "0105", "Licenciamento de programas"},
      {"written with its point and a semicolon", "0106", "Assessoria em informática"},
      {"tab after the code", "0201", "Pesquisa e desenvolvimento"},
      {"inside a line is no entry", "0108", ""},
      {"first token of a line", "9999", "texto 0108 no meio"},
      {"part of a code is no code", "01", ""},
      {"empty code", "", ""},
      {"code that is nowhere", "4001", ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ItemListaServicoDescricaoExt(c.codigo, pasta.Texto()), c.descricao);
  }
}

INSTANTIATE_TEST_SUITE_P(Codificacoes, TabServicosExt,
                         ::testing::Values("TabServicos-utf8.txt", "TabServicos-utf16le.txt",
                                           "TabServicos-utf16be.txt", "TabServicos-cp1252.txt"));

TEST(ItemListaServico, WithoutTheFileEveryCodeIsEmpty) {
  teste::TPastaTemporaria pasta;
  for (const char* codigo : {"0101", "101", ""}) {
    EXPECT_EQ(ItemListaServicoDescricaoExt(codigo, pasta.Texto()), "") << codigo;
  }
  // The program's own folder has no such file either.
  EXPECT_EQ(ItemListaServicoDescricaoExt("0101"), "");
}

// Every step depends on the one before, as the kept copy lives on between the calls. Times are set
// by hand, so the result does not hang on how finely the file system records them.
TEST(ItemListaServico, TheFileIsReadAgainWhenItChanges) {
  teste::TPastaTemporaria pasta;
  const fs::path arquivo = pasta.Pasta() / "TabServicos.txt";
  // The stream is a temporary, closed at the end of the statement; the text is on file before a
  // later line sets the time.
  const auto gravar = [&](const std::string& texto) { std::ofstream(arquivo) << texto; };
  gravar("0101 Primeira\n");
  EXPECT_EQ(ItemListaServicoDescricaoExt("0101", pasta.Texto()), "Primeira");
  const auto quando = fs::last_write_time(arquivo);

  // Same size and time: the copy in memory answers.
  gravar("0101 Seguinte\n");
  // Both texts are 14 bytes long, so with the old time put back nothing tells the files apart, and
  // the outdated answer is the expected one.
  fs::last_write_time(arquivo, quando);
  EXPECT_EQ(ItemListaServicoDescricaoExt("0101", pasta.Texto()), "Primeira");

  // Only the time moves now, which alone must cause a new read.
  fs::last_write_time(arquivo, quando + std::chrono::seconds(1));
  EXPECT_EQ(ItemListaServicoDescricaoExt("0101", pasta.Texto()), "Seguinte");

  gravar("0101 Terceira, mais longa\n");
  // The time equals that of the previous step, so only the greater size gives the change away.
  fs::last_write_time(arquivo, quando + std::chrono::seconds(1));
  EXPECT_EQ(ItemListaServicoDescricaoExt("0101", pasta.Texto()), "Terceira, mais longa");

  // A missing file gives the empty text even though its entries are still in memory.
  fs::remove(arquivo);
  EXPECT_EQ(ItemListaServicoDescricaoExt("0101", pasta.Texto()), "");
}

}  // namespace
}  // namespace nfse_tabelas
