// The fiscal tables the suite's scripts seed: the interstate ICMS rates of the Senate's
// resolution, the national CFOP table and the IPI legal frameworks of data/fiscal/, each row
// checked against its source; run again, the scripts keep what an operator changed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/script/testsupport/ScriptTeste.h"
#include "app/script/udm.h"
#include "platform/data/TSQLQuery.h"

namespace {

// The rows of a CSV file of data/ (RFC 4180, a header row): column name -> value, per row.
std::vector<std::map<std::string, std::string>> Csv(const std::string& nome) {
  // A file that can't be opened gives an empty text and so an empty result; the callers' checks on
  // the row count catch that.
  std::ifstream f(std::string(TESSALY_SOURCE_DIR) + "/data/fiscal/" + nome);
  const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Starts with one empty row so that linhas.back() is valid from the first character on.
  std::vector<std::vector<std::string>> linhas(1);
  std::string campo;
  bool aspas = false;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (aspas) {
      // Inside quotes a doubled quote stands for one, and the extra ++i skips its second half: "x,
      // ""y""" becomes x, "y". Commas and line breaks are also plain text here, as this branch
      // comes before the tests for them.
      if (c == '"' && i + 1 < texto.size() && texto[i + 1] == '"') {
        campo += '"';
        ++i;
      } else if (c == '"') {
        aspas = false;
      } else {
        campo += c;
      }
    } else if (c == '"') {
      aspas = true;
    } else if (c == ',') {
      linhas.back().push_back(campo);
      campo.clear();
    } else if (c == '\n') {
      // A field is stored only when a comma or a line break ends it, so the file has to end with a
      // line break for its last field to count.
      linhas.back().push_back(campo);
      campo.clear();
      linhas.emplace_back();
    } else {
      campo += c;
    }
  }
  // The line break that ends the file has already opened one more row; it is empty and is dropped
  // here.
  if (linhas.back().empty()) linhas.pop_back();
  std::vector<std::map<std::string, std::string>> r;
  for (size_t l = 1; l < linhas.size(); ++l) {
    std::map<std::string, std::string> m;
    // A row shorter than the header simply lacks the last columns, and at() in the tests then
    // throws instead of comparing an empty text.
    for (size_t k = 0; k < linhas[0].size() && k < linhas[l].size(); ++k)
      m[linhas[0][k]] = linhas[l][k];
    r.push_back(m);
  }
  return r;
}

class DadosFiscais : public ScriptTest {
 protected:
  std::string Texto(TDBConnection& c, const std::string& sql, const std::vector<TDBValue>& v) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(c, sql, v, campos, linhas);
    // The marker tells a missing row from a row whose value is empty.
    return linhas.empty() ? "<nenhuma>" : linhas[0][0].AsString();
  }
  // The table uf is joined twice, once for each side of the pair, so the order of the arguments
  // matters: SP to BA is another row than BA to SP.
  std::string Aliquota(TDBConnection& c, const char* origem, const char* destino) {
    return Texto(c,
                 "select cast(r.uficms_aliquota as numeric(18,2)) from uf_relacao_icms r join uf "
                 "o on o.uf_id = r.uficms_fk_uf_origem join uf d on d.uf_id = "
                 "r.uficms_fk_uf_destino where o.uf_sigla = ? and d.uf_sigla = ?",
                 {TDBValue::Text(origem), TDBValue::Text(destino)});
  }
};

TEST_F(DadosFiscais, TheScriptsSeedTheFiscalTablesAndKeepWhatOperatorsChanged) {
  // ExecutaScripts deletes the files it ran, so it works on copies and the source folder stays
  // whole.
  CopySuiteScripts();
  script::Tdm dm([](const std::string&) {});
  // The test's folder has no settings yet, so this creates the default database in it and the
  // scripts start from nothing.
  ASSERT_TRUE(dm.VerificaConexaoBancoDados());
  ASSERT_EQ(dm.ExecutaScripts(), 0);
  TDBConnection& c = dm.FDConexao;

  // every ordered pair of the 27 states, once
  EXPECT_EQ(Count(c, "select count(*) from uf_relacao_icms"), 27 * 26);
  // The total of 27 * 26 = 702 alone would let a repeated pair hide a missing one; this query
  // finds pairs stored more than once.
  EXPECT_EQ(Count(c,
                  "select count(*) from (select uficms_fk_uf_origem, uficms_fk_uf_destino from "
                  "uf_relacao_icms group by 1, 2 having count(*) > 1)"),
            0);
  // The cases cover both rates and their borders: 7 from the South and South-East, Espírito Santo
  // excepted, to the other regions and to Espírito Santo, and 12 for the rest.
  struct Par {
    const char* name;
    const char* origem;
    const char* destino;
    const char* aliquota;
  } const pares[] = {
      {"South-East to North-East", "SP", "BA", "7"},
      {"South to Centre-West", "RS", "MT", "7"},
      {"South to Espírito Santo", "PR", "ES", "7"},
      {"South-East to the Federal District", "MG", "DF", "7"},
      {"South-East to North", "RJ", "AM", "7"},
      {"Espírito Santo is no 7 % origin", "ES", "BA", "12"},
      {"South-East to South-East", "SP", "RJ", "12"},
      {"South to South-East", "SC", "SP", "12"},
      {"North-East to South-East", "BA", "SP", "12"},
      {"North to North", "AM", "PA", "12"},
      {"Centre-West to South", "GO", "PR", "12"},
  };
  for (const auto& p : pares) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Aliquota(c, p.origem, p.destino), p.aliquota);
  }
  EXPECT_EQ(Aliquota(c, "SP", "SP"), "<nenhuma>") << "no pair of a state with itself";

  // the CFOP table and the IPI frameworks, row by row
  const auto cfops = Csv("cfop.csv");
  // Stops the test when the file was not read or is incomplete; with an empty list the loop below
  // would check nothing and pass.
  ASSERT_EQ(cfops.size(), 619u);
  for (const auto& r : cfops) {
    // The file writes the code without a point and the table with one: "5656" becomes "5.656".
    const std::string codigo = r.at("codigo").substr(0, 1) + "." + r.at("codigo").substr(1);
    EXPECT_EQ(
        Texto(c, "select cfop_tipo from cfop where cfop_codigo = ?", {TDBValue::Text(codigo)}),
        r.at("entrada_saida"))
        << codigo;
  }
  EXPECT_EQ(Texto(c, "select cfop_descricao from cfop where cfop_codigo = '5.656'", {}),
            "Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a "
            "consumidor ou usuário final");
  const auto enquadramentos = Csv("ipi_enquadramento.csv");
  ASSERT_EQ(enquadramentos.size(), 129u);
  for (const auto& r : enquadramentos) {
    // Count takes no parameters, so the code is joined into the statement. Exactly one row is
    // expected, which rules out missing and repeated codes alike.
    EXPECT_EQ(Count(c, "select count(*) from ipi_enquadramento where ie_codigo = '" +
                           r.at("codigo") + "'"),
              1)
        << r.at("codigo");
    if (r.at("codigo") != "999")  // the suite's own text for the general code stays
      EXPECT_EQ(Texto(c, "select ie_descricao from ipi_enquadramento where ie_codigo = ?",
                      {TDBValue::Text(r.at("codigo"))}),
                r.at("descricao"));
  }
  // Each of the file's 129 codes was found once, so the same total here means that the table holds
  // no other code.
  EXPECT_EQ(Count(c, "select count(*) from ipi_enquadramento"), 129);

  // what the operator changed stays when the scripts run again
  TSQLQuery::Exec(c,
                  "update uf_relacao_icms set uficms_aliquota = 4 where uficms_fk_uf_origem = "
                  "(select uf_id from uf where uf_sigla = 'SP') and uficms_fk_uf_destino = "
                  "(select uf_id from uf where uf_sigla = 'BA')",
                  {});
  // The description changed here is the one compared with the seeded text above, so the later
  // check can't pass on a row that never had it.
  TSQLQuery::Exec(c, "update cfop set cfop_descricao = 'Venda da casa' where cfop_codigo = '5.656'",
                  {});
  TSQLQuery::Exec(
      c, "update ipi_enquadramento set ie_descricao = 'Isenção da casa' where ie_codigo = '301'",
      {});
  // ExecutaScripts starts a transaction of its own for each file on this same connection, so one
  // still open from the updates has to end first.
  if (c.InTransaction()) c.Commit();
  // the seeding scripts again, as an update that carried them anew would run them
  for (const char* s : {"0520_dados_icms_interestadual.sql", "0522_dados_cfop.sql",
                        "0523_dados_ipi_enquadramento.sql"})
    fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "Script" / s, dir_ / "Script" / s,
                  fs::copy_options::overwrite_existing);
  ASSERT_EQ(dm.ExecutaScripts(), 0);
  EXPECT_EQ(Aliquota(c, "SP", "BA"), "4");
  EXPECT_EQ(Texto(c, "select cfop_descricao from cfop where cfop_codigo = '5.656'", {}),
            "Venda da casa");
  EXPECT_EQ(Texto(c, "select ie_descricao from ipi_enquadramento where ie_codigo = '301'", {}),
            "Isenção da casa");
  // The unchanged totals show that the second run added no rows beside the ones the operator had
  // changed.
  EXPECT_EQ(Count(c, "select count(*) from uf_relacao_icms"), 27 * 26);
  EXPECT_EQ(Count(c, "select count(*) from ipi_enquadramento"), 129);
}

}  // namespace
