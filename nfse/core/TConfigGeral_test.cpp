/*
 * Pins how a parameter text such as "A:1|B:2" becomes a list of name and value pairs, and which
 * lookups then find them. Each test fills one object through SetAsString and reads it back through
 * the query methods, whose matching rules differ in trimming and in whole-item comparison.
 */
#include "nfse/core/TConfigGeral.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TRAZeROVaZConfigParams, ParsesPairsAtTheirFirstColon) {
  TRAZeROVaZConfigParams p;
  // The text is trimmed at both ends. A trailing colon and no colon at all both give an empty
  // value, and host:8080 keeps its colon because the split stops at the first one.
  p.SetAsString("  Aliquota4Casas:|NaoGerarTag:ItemLei116|URLProducao:host:8080|Solto  ");
  EXPECT_EQ(p.AsString(), "Aliquota4Casas:|NaoGerarTag:ItemLei116|URLProducao:host:8080|Solto");
  const std::vector<std::pair<std::string, std::string>> esperado = {{"Aliquota4Casas", ""},
                                                                     {"NaoGerarTag", "ItemLei116"},
                                                                     {"URLProducao", "host:8080"},
                                                                     {"Solto", ""}};
  EXPECT_EQ(p.Pares(), esperado);
  EXPECT_TRUE(p.TemParametro("aliquota4casas"));
  EXPECT_TRUE(p.TemParametro("  NaoGerarTag "));
  EXPECT_FALSE(p.TemParametro("Falta"));
  EXPECT_EQ(p.ValorParametro("naogerartag"), "ItemLei116");
  EXPECT_EQ(p.ValorParametro(" NaoGerarTag"), "");  // the argument is not trimmed
  EXPECT_EQ(p.ValorParametro("URLProducao"), "host:8080");
  EXPECT_EQ(p.ValorParametro("Falta"), "");
}

TEST(TRAZeROVaZConfigParams, ParamTemValorComparesWholeItems) {
  TRAZeROVaZConfigParams p;
  p.SetAsString("Assinar:AssRpsGerarNFSe, AssLoteRps");
  struct Caso {
    const char* valor;
    bool esperado;
  };
  // Letter case and the blank after the comma do not matter, but AssRps, a mere prefix of
  // AssRpsGerarNFSe, does not match.
  const Caso casos[] = {{"AssRpsGerarNFSe", true},
                        {"assloterps", true},
                        {"AssRps", false},
                        {"Gerar", false},
                        {"", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(p.ParamTemValor("Assinar", c.valor), c.esperado);
  }
}

TEST(TRAZeROVaZConfigParams, EachWriteReplacesTheList) {
  TRAZeROVaZConfigParams p;
  p.SetAsString("A:1|B:2");
  p.SetAsString("C:3");
  EXPECT_FALSE(p.TemParametro("A"));
  EXPECT_EQ(p.ValorParametro("C"), "3");
  p.SetAsString("");
  EXPECT_TRUE(p.Pares().empty());
}

}  // namespace
