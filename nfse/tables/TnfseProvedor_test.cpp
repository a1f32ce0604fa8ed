/*
 * Checks the conversion between provider values and their names in both directions. The first test
 * walks the numeric values and sends each name back as written, in capitals and in small letters;
 * the second feeds written-out texts, including near misses that must give proNenhum.
 */
#include "nfse/tables/TnfseProvedor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Values 0 to 126 are reached by a cast, so the enum has to run without gaps. A name given to
// value 127 makes the check after the loop fail until this count is raised.
constexpr int kProvedores = 127;

TEST(TnfseProvedor, EveryNameBothWaysInAnyCase) {
  std::set<std::string> nomes;
  for (int i = 0; i < kProvedores; ++i) {
    const auto p = static_cast<TnfseProvedor>(i);
    const std::string nome = ProvedorToStr(p);
    SCOPED_TRACE(nome);
    ASSERT_FALSE(nome.empty());
    EXPECT_TRUE(nomes.insert(nome).second) << "name given twice";
    std::string maiusculo = nome, minusculo = nome;
    // Capitals and small letters lie 32 apart in ASCII ('a' is 97, 'A' is 65). Doing the sum by
    // hand leaves other bytes alone and keeps the locale out of it.
    for (char& c : maiusculo) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    for (char& c : minusculo) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    EXPECT_EQ(StrToProvedor(nome), p);
    EXPECT_EQ(StrToProvedor(maiusculo), p);
    EXPECT_EQ(StrToProvedor(minusculo), p);
  }
  EXPECT_EQ(ProvedorToStr(static_cast<TnfseProvedor>(kProvedores)), "");
  EXPECT_EQ(ProvedorToStr(TnfseProvedor::proWebISS), "WebISS") << "the last value";
}

TEST(TnfseProvedor, NamesOfTheServicesTable) {
  struct TCaso {
    const char* nome;
    // "Nenhum" and an unknown name both give proNenhum, so the result alone does not tell them
    // apart. The two cases with escaped bytes are UTF-8 letters that Unicode case rules relate to
    // i, while the comparison may fold ASCII letters only.
    std::string texto;
    TnfseProvedor esperado;
  } casos[] = {
      {"empty name", "", TnfseProvedor::proNenhum},
      {"plain name", "Betha", TnfseProvedor::proBetha},
      {"small letters", "betha", TnfseProvedor::proBetha},
      {"capitals", "BETHA", TnfseProvedor::proBetha},
      {"national standard", "PadraoNacional", TnfseProvedor::proPadraoNacional},
      {"table writes Elotech", "Elotech", TnfseProvedor::proEloTech},
      {"table writes SigIss", "SigIss", TnfseProvedor::proSigISS},
      {"small first letter", "eGoverneISS", TnfseProvedor::proeGoverneISS},
      {"small first letter, fintel", "fintelISS", TnfseProvedor::profintelISS},
      {"small first letters, iiBrasil", "iiBrasil", TnfseProvedor::proiiBrasil},
      {"named by no table entry", "Giss", TnfseProvedor::proGiss},
      {"prefix written twice", "proBetha", TnfseProvedor::proNenhum},
      {"blank before", " Betha", TnfseProvedor::proNenhum},
      {"blank after", "Betha ", TnfseProvedor::proNenhum},
      {"blank inside", "ISS SaoPaulo", TnfseProvedor::proNenhum},
      {"whole name", "ISSSaoPaulo", TnfseProvedor::proISSSaoPaulo},
      {"the no-provider name", "Nenhum", TnfseProvedor::proNenhum},
      {"a name that is none", "Desconhecido", TnfseProvedor::proNenhum},
      {"dotless i is no i",
       "\xC4\xB1\xC4\xB1"
       "Brasil",
       TnfseProvedor::proNenhum},
      {"dotted capital I is no I", "\xC4\xB0SSNet", TnfseProvedor::proNenhum},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(StrToProvedor(c.texto), c.esperado);
  }
}

}  // namespace
