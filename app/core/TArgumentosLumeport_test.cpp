/*
 * Checks the reading of argument lists, row by row, and then a round trip through Monta and Le.
 * The rows cover short and empty lists as well as the precedence between the correction letter and
 * the address.
 */
#include "app/core/TArgumentosLumeport.h"

#include <gtest/gtest.h>

namespace {

using TDoc = TArgumentosLumeport::TDocumento;

TEST(TArgumentosLumeport, ReadsWhatTheCallersWrite) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    TDoc documento;
    const char* id;
  } rows[] = {
      {"invoice after emission", {"12", "1", "-", "FALSE"}, TDoc::dNFe, "12"},
      {"correction letter", {"7", "0", "-", "TRUE"}, TDoc::dCartaCorrecao, "7"},
      {"correction letter wins over an address",
       {"7", "0", "a@b.com", "TRUE"},
       TDoc::dCartaCorrecao,
       "7"},
      {"imported invoice with three values", {"5", "1", "a@b.com"}, TDoc::dImportada, "5"},
      {"only dashes are no address", {"5", "1", "---"}, TDoc::dNFe, "5"},
      {"lower-case true is not a correction letter", {"5", "1", "-", "true"}, TDoc::dNFe, "5"},
      {"nothing at all", {}, TDoc::dNFe, ""},
  };
  for (const auto& r : rows) {
    // Names the row in a failure message, since the rows share the same two checks.
    SCOPED_TRACE(r.name);
    const auto a = TArgumentosLumeport::Le(r.args);
    EXPECT_EQ(a.Documento, r.documento);
    EXPECT_EQ(a.Id, r.id);
  }
  // The empty address must come out as "-", and the list written must read back as the correction
  // letter.
  const auto escritos = TArgumentosLumeport::Monta("9", "3", "", true);
  EXPECT_EQ(escritos, (std::vector<std::string>{"9", "3", "-", "TRUE"}));
  EXPECT_EQ(TArgumentosLumeport::Le(escritos).Documento, TDoc::dCartaCorrecao);
}

}  // namespace
