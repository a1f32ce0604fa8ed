/*
 * Checks the service code conversions against a table of cases and against the service list
 * itself. The first test drives CodigoServicoParaForma through both forms, including texts that
 * pass through unchanged and texts that have no exact code. The second calls ItemLC116 directly,
 * with short spellings, refused spellings and then each entry that ItensListaServico returns.
 */
#include "nfse/tables/CodigoServicoNFSe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "nfse/tables/ItemListaServico.h"

namespace {

using F = TFormaCodigoServico;

TEST(CodigoServicoNFSe, EachFormTakesWhatConvertsExactly) {
  struct TCaso {
    const char* nome;
    std::string codigo;
    F forma;
    std::optional<std::string> esperado;
  } casos[] = {
      {"national to item", "010501", F::fcsItemLC116, "01.05"},
      {"national with points to item", "01.05.01", F::fcsItemLC116, "01.05"},
      {"national of item 14", "140101", F::fcsItemLC116, "14.01"},
      {"national whose sub-item the list lacks", "990101", F::fcsItemLC116, std::nullopt},
      {"an item stays as typed", "01.05", F::fcsItemLC116, "01.05"},
      {"an item without point stays", "0105", F::fcsItemLC116, "0105"},
      {"a municipality's own code stays", "1401-1", F::fcsItemLC116, "1401-1"},
      {"empty stays empty", "", F::fcsItemLC116, ""},
      {"national stays national", "010501", F::fcsTributacaoNacional, "010501"},
      {"national with points and blanks", " 01.05.01 ", F::fcsTributacaoNacional, "010501"},
      {"an item has no national code", "01.05", F::fcsTributacaoNacional, std::nullopt},
      {"four digits are an item", "0105", F::fcsTributacaoNacional, std::nullopt},
      {"seven digits are no national code", "0105011", F::fcsTributacaoNacional, std::nullopt},
      {"letters", "01O501", F::fcsTributacaoNacional, std::nullopt},
      {"empty", "", F::fcsTributacaoNacional, std::nullopt},
  };
  for (const TCaso& c : casos) {
    // Names the row in a failure message, since all rows share one EXPECT_EQ.
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(CodigoServicoParaForma(c.codigo, c.forma), c.esperado);
  }
}

TEST(CodigoServicoNFSe, ItemsAreThoseOfTheList) {
  EXPECT_EQ(ItemLC116("1.05"), "01.05");
  // Without a point the last two digits are the sub-item, so "105" splits into "1" and "05".
  EXPECT_EQ(ItemLC116("105"), "01.05");
  EXPECT_EQ(ItemLC116("1401"), "14.01");
  EXPECT_EQ(ItemLC116("11.05"), std::nullopt);  // not in the list the repository holds
  EXPECT_EQ(ItemLC116("01.5"), std::nullopt);
  // An item without a point has three or four digits, so a national code is refused here.
  EXPECT_EQ(ItemLC116("010501"), std::nullopt);
  // every sub-item the list offers is an item of this form, written as the list writes it
  const auto itens = ItensListaServico();
  // A wrong size ends the test here, before front() could be called on an empty list.
  ASSERT_EQ(itens.size(), 208u);
  EXPECT_EQ(itens.front().first, "01.01");
  for (const auto& [codigo, descricao] : itens) {
    SCOPED_TRACE(codigo);
    EXPECT_EQ(ItemLC116(codigo), codigo);
    EXPECT_FALSE(descricao.empty());
  }
}

}  // namespace
