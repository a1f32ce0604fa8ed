/*
 * Tests the text importer at two levels. The first two tests call the line cutter and the unit
 * value conversion directly with tables of inputs. The others drive the real window through the
 * fixture: Arquivo writes a file, Importa types its path, clicks the button and returns the one
 * message box as text, and Linhas reads the staging tables back with SQL. What reached the
 * database is therefore checked apart from what the operator was told.
 */
#include "app/received/uimportador.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/received/testsupport/ConsultaBanco.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

namespace {

TEST(ImportarTexto, CutsAtEveryBarKeepingEmptyFieldsAndNothingTrimmed) {
  struct Row {
    const char* name;
    const char* linha;
    std::vector<std::string> campos;
  } rows[] = {
      {"empty line is one empty field", "", {""}},
      {"final bar gives an empty last field", "E|1|", {"E", "1", ""}},
      {"blanks are kept", " a | b", {" a ", " b"}},
      {"two bars in a row", "I||x", {"I", "", "x"}},
  };
  // One object serves all rows on purpose: fields left over from the previous line would show up
  // in the comparison.
  TImportarTexto t;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    t.Clear();
    EXPECT_EQ(t.Delimitador, '|');
    t.LinhaEntrada = r.linha;
    t.Execute();
    EXPECT_EQ(t.Registro, r.campos);
  }
}

// Each accepted text is a whole number or decimal divided by 10000: "1.000.000" is 1000000 and
// gives 100. "..." is refused because it has no digit, although an empty field is 0.
TEST(ImportarTexto, UnitValuesCarryFourImpliedPlacesWhateverTheLocale) {
  struct Row {
    const char* campo;
    const char* valor;  // empty: refused
  } rows[] = {{"12.3456", "12.3456"},
              {"123456", "12.3456"},
              {"5", "0.0005"},
              {"", "0"},
              {"1234,5678", "0.12345678"},
              {"1.000.000", "100"},
              {"...", ""},
              {"12a", ""},
              {"-5", ""},
              {"1,2,3", ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.campo);
    if (*r.valor) {
      EXPECT_EQ(TfrmImportador::ValorUnitario(r.campo), TDecimal::FromString(r.valor));
    } else {
      try {
        TfrmImportador::ValorUnitario(r.campo);
        // Reached only if nothing was raised; it records a failure without throwing, so the catch
        // below does not swallow it.
        ADD_FAILURE() << "accepted";
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'" + std::string(r.campo) + "' não é um valor numérico válido.");
      }
    }
  }
}

class ImportadorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set with its mask, so the digits-only value expected in the tables proves that the import
    // strips it.
    cnpjEmpresa = "12.345.678/0001-95";
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
  }
  // cnpjEmpresa is a global and would otherwise carry over into later tests.
  void TearDown() override { cnpjEmpresa.clear(); }
  std::string Arquivo(const std::vector<std::string>& linhas, const char* fim = "\r\n") {
    const fs::path a = banco.pasta.Folder() / "dados.txt";
    // Binary mode writes the line ends exactly as given in fim. Each call overwrites the same
    // dados.txt.
    std::ofstream f(a, std::ios::binary);
    f << "\xEF\xBB\xBF";  // a UTF-8 mark, skipped
    for (const auto& l : linhas) f << l << fim;
    return a.string();
  }
  std::string Linhas(const std::string& sql) {
    // The leading :: is needed, since the member of the same name hides the free function.
    // "<nulo>" tells an SQL null from an empty text.
    return ::Linhas(banco.dm->FDConexao, sql, "<nulo>");
  }
  // The file typed in and "Processar" clicked; `antes` runs just before the click.
  std::string Importa(TfrmImportador& f, const std::string& arquivo,
                      const std::function<void()>& antes = {}) {
    EXPECT_TRUE(operador::ExibeAtiva(&f));
    operador::Digita(f.edtArquivo, QString::fromStdString(arquivo));
    // Drops the boxes of an earlier run, so the count below belongs to this click alone.
    msgs.Exibidas.clear();
    if (antes) antes();
    operador::Clica(f.btnProcessarDados);
    // Any number of boxes other than one comes back as a text such as "<2 caixas>", which fails
    // the caller's comparison and shows the count.
    if (msgs.Exibidas.size() != 1) return "<" + std::to_string(msgs.Exibidas.size()) + " caixas>";
    return msgs.Exibidas[0].Titulo + ": " + msgs.Exibidas[0].Texto;
  }

  TNFeBanco banco;
  TMensagensGravadas msgs;
};

TEST_F(ImportadorTest, CustomersProductsAndCarriersGoToTheirStagingTablesAsTheLayoutSays) {
  TfrmImportador f(*banco.dm);
  const std::string a = Arquivo({
      // 19 fields: code, masked CNPJ, name, ISENTO, no SUFRAMA, street, number, no complement,
      // district, municipality, its name (not read), state, postal code, country, telephone
      "E|C01|11.222.333/0001-81|ALFA LTDA|ISENTO||RUA A|10||CENTRO|3550308|SAO PAULO|SP|"
      "01001000|1058|BRASIL|1133334444||",
      "E05|C02||SEM DOCUMENTO|123",       // field 2 empty: fourteen zeros; IE given: indicator 1
      "E||529.982.247-25|PESSOA|123456",  // a CPF: indicator 2
      "E||11222333000181|OUTRA||",        // a CNPJ with an empty IE: 1
      "E||11222333000181|MINUSCULA|isento",
      "E||1|EXTERIOR|||AV X|1||BAIRRO|9999999|LISBOA|EX",
      "I|P-01.A|Caneta azul|7891234567890|9608.10.00|x|y|un|12.3456|a|b|c|d|1234567",
      "I05|P02|Lápis|||||cx|5",
      "X||11.222.333/0001-81|TRANSPORTES|123|rua b, 5|são paulo|sp",
      "",
      "|E|linha que começa com barra",
      "Z|outro tipo",
  });
  EXPECT_EQ(Importa(f, a), "Confirmação: Arquivo processado com sucesso!");
  // Six customers, two products and one carrier; the empty line, the one starting with a bar and
  // the "Z" line are passed over without an error.
  EXPECT_EQ(f.Gravados(), 9);
  // A field present but empty is stored as an empty text, while one beyond the end of the line
  // stays null: "OUTRA||" has an empty SUFRAMA, "MINUSCULA|isento" a null one. The city name is
  // null for 3550308 and stored for 9999999. The customer code in field 1 is not stored, hence the
  // null at each row's end.
  EXPECT_EQ(Linhas("select itgpdest_cnpj_cpf, itgpdest_razao, itgpdest_nome_fantasia, "
                   "itgpdest_ie, itgpdest_indicador_ie, itgpdest_cod_suframa, "
                   "itgpdest_logradouro, itgpdest_numero, itgpdest_complemento, "
                   "itgpdest_bairro, itgpdest_cod_ibge_cidade, itgdest_nome_cidade, "
                   "itgpdest_sigla_uf, itgpdest_cep, itgdest_cod_pais, itgdest_nome_pais, "
                   "itgpdest_telefone, itgpdest_email, itgpdest_cnpj_empresa, itgpdest_codigo "
                   "from integ_destinatario order by itgpdest_id"),
            "11222333000181|ALFA LTDA|ALFA LTDA|ISENTO|2||RUA A|10||CENTRO|3550308|<nulo>|SP|"
            "01001000|1058|BRASIL|1133334444||12345678000195|<nulo>\n"
            "00000000000000|SEM DOCUMENTO|SEM DOCUMENTO|123|1|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|"
            "<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|12345678000195|<nulo>\n"
            "52998224725|PESSOA|PESSOA|123456|2|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|"
            "<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|12345678000195|<nulo>\n"
            "11222333000181|OUTRA|OUTRA||1||<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|"
            "<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|12345678000195|<nulo>\n"
            "11222333000181|MINUSCULA|MINUSCULA|isento|1|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|"
            "<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|12345678000195|<nulo>\n"
            "1|EXTERIOR|EXTERIOR||2||AV X|1||BAIRRO|9999999|LISBOA|EX|<nulo>|<nulo>|<nulo>|"
            "<nulo>|<nulo>|12345678000195|<nulo>\n");
  // The code loses its point and hyphen but the NCM keeps its points. The second line stops at
  // field 8, so its CEST is null.
  EXPECT_EQ(Linhas("select itgprod_codigo, itgprod_descricao, itgprod_cean, itgprod_codigo_ncm, "
                   "itgprod_unidade, itgprod_valor_unitario, itgprod_codigo_cest, "
                   "itgprod_cnpj_empresa from integ_produtos order by itgprod_id"),
            "P01A|Caneta azul|7891234567890|9608.10.00|UN|12.3456|1234567|12345678000195\n"
            "P02|Lápis|||CX|0.0005|<nulo>|12345678000195\n");
  EXPECT_EQ(Linhas("select itgtransp_cnpj_cpf, itgtransp_razao, itgtransp_ie, "
                   "itgtransp_endereco, itgtransp_municipio, itgtransp_sigla_uf, "
                   "itgtransp_cnpj_empresa from integ_transportadora"),
            "11222333000181|TRANSPORTES|123|RUA B, 5|SÃO PAULO|SP|12345678000195\n");
  // nothing recognises rows imported earlier
  EXPECT_EQ(Importa(f, a), "Confirmação: Arquivo processado com sucesso!");
  // The same six customers are added again, 6 + 6.
  EXPECT_EQ(Linhas("select count(*) from integ_destinatario"), "12\n");
}

TEST_F(ImportadorTest, AnErrorOnLineTenKeepsLinesOneToNineAndStopsThere) {
  std::vector<std::string> linhas;
  for (int i = 1; i <= 9; ++i) linhas.push_back("I|P" + std::to_string(i) + "|Produto||||||100");
  // Fails after the row was appended and partly filled but before it was written, so the import
  // has to cancel a row still being edited.
  linhas.push_back("I|P10|Produto||||||...");
  linhas.push_back("I|P11|Produto||||||100");
  TfrmImportador f(*banco.dm);
  // while the import runs (it lets the window work between records) a second press and
  // closing are not taken
  bool tentou = false;
  auto durante = [&] {
    // Queued before the click, the timer fires once events are processed, which the import does
    // after a written record. The checks inside thus run in the middle of the loop.
    QTimer::singleShot(0, &f, [&] {
      tentou = true;
      EXPECT_TRUE(f.Importando());
      operador::Clica(f.btnProcessarDados);
      operador::Clica(f.btnFechar);
      EXPECT_TRUE(f.isVisible());
    });
  };
  EXPECT_EQ(Importa(f, Arquivo(linhas, "\n"), durante),
            "Atenção: Erro ao importar dados.\rErro ao importar dados. Linha 10: '...' não é um "
            "valor numérico válido.");
  // As text, P10 and P11 sort between P1 and P9, so the minimum and maximum alone would not reveal
  // them; the count of 9 does.
  EXPECT_EQ(Linhas("select count(*), min(itgprod_codigo), max(itgprod_codigo) from "
                   "integ_produtos"),
            "9|P1|P9\n");
  // Without this, a timer that never fired would let the checks inside it go unnoticed.
  EXPECT_TRUE(tentou);
  EXPECT_FALSE(f.Importando());
}

TEST_F(ImportadorTest, RefusesWhatTheColumnsCannotHoldAndAFileThatIsNotThere) {
  // The product line has indexes 0 to 7 only, so field 8 is missing, not empty. In the customer
  // line the seven bars after NOME put "1" in field 10, "x" in 11 and the seven letters in 12.
  struct Row {
    const char* name;
    std::string linha;
    const char* erro;
  } rows[] = {
      {"a product code longer than its column", "I|" + std::string(61, 'C') + "|Produto||||||1",
       "Linha 1: o campo 1 tem 61 caracteres e a coluna ITGPROD_CODIGO aceita 60."},
      {"a product line of eight fields", "I|P1|Produto|||||UN",
       "Linha 1: o valor unitário (campo 8) não foi informado."},
      {"a state longer than its column", "E||1|NOME|||||||1|x|" + std::string(7, 'S'),
       "Linha 1: o campo 12 tem 7 caracteres e a coluna ITGPDEST_SIGLA_UF aceita 6."},
  };
  TfrmImportador f(*banco.dm);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Importa(f, Arquivo({r.linha})),
              std::string("Atenção: Erro ao importar dados.\rErro ao importar dados. ") + r.erro);
  }
  // Each of these lines is refused while its row is being filled, before anything is sent to the
  // database.
  EXPECT_EQ(Linhas("select count(*) from integ_produtos"), "0\n");
  EXPECT_EQ(Linhas("select count(*) from integ_destinatario"), "0\n");
  // A missing file is refused before the import starts, so the box carries the bare message
  // without the import prefix or a line number.
  EXPECT_EQ(Importa(f, (banco.pasta.Folder() / "nada.txt").string()),
            std::string("Atenção: ") + TfrmImportador::kArquivoInvalido);
}

}  // namespace
