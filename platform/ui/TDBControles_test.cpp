/*
 * Drives the bindings with simulated mouse and keyboard input over in-memory data sets, then
 * checks both what the widgets show and what the fields hold. In the binding tests the data set is
 * declared first, the widgets next and the bindings last, so destruction runs the other way and
 * the listener is gone before anything it touches. Number reading and formatting are checked by
 * tables, the second one also as a round trip. The last two tests cover recorded messages and the
 * layout settings kept in files.
 */
#include "platform/ui/TDBControles.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/ui/TLayoutUsuario.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

// An in-memory data set with one record: a text, a flag, a code and an integer.
struct Dados {
  TClientDataSet ds;
  static TFieldDef Def(const char* nome, TFieldType tipo, int tamanho) {
    TFieldDef d;
    d.Name = nome;
    d.DataType = tipo;
    d.Size = tamanho;
    return d;
  }
  // The field definitions have to come before CreateDataSet. Post ends the insert, so each test
  // starts by browsing one saved record, and the accented name also checks that text survives the
  // trip to the widget.
  Dados() {
    ds.AddFieldDef(Def("NOME", TFieldType::ftString, 40));
    ds.AddFieldDef(Def("ATIVO", TFieldType::ftString, 1));
    ds.AddFieldDef(Def("TIPO", TFieldType::ftString, 1));
    ds.AddFieldDef(Def("CASAS", TFieldType::ftInteger, 0));
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("NOME").SetAsString("Açúcar");
    ds.FieldByName("ATIVO").SetAsString("S");
    ds.FieldByName("TIPO").SetAsString("P");
    ds.FieldByName("CASAS").SetAsInteger(4);
    ds.Post();
  }
};

}  // namespace

TEST(TDBControles, ShowsTheRecordAndWritesOnlyWhileEditing) {
  Dados d;
  // Declared before the widgets, which become its children through the layout. They are destroyed
  // first and leave their parent; in the other order the window would try to delete objects that
  // live on the stack.
  QWidget janela;
  QLineEdit nome;
  QCheckBox ativo("Ativo");
  QComboBox tipo;
  QSpinBox casas;
  casas.setRange(2, 10);
  auto* coluna = new QVBoxLayout(&janela);
  for (QWidget* w : std::initializer_list<QWidget*>{&nome, &ativo, &tipo, &casas})
    coluna->addWidget(w);
  TDBControles c(d.ds);
  c.Liga(&nome, "NOME");
  c.Liga(&ativo, "ATIVO");
  c.Liga(&tipo, "TIPO", {{"Retrato", "R"}, {"Paisagem", "P"}});
  c.Liga(&casas, "CASAS");

  // No refresh is asked for: each Liga call shows the current record by itself.
  EXPECT_EQ(nome.text().toStdString(), "Açúcar");
  EXPECT_TRUE(ativo.isChecked());
  // The stored "P" is looked up in the item data, while the box shows the caption that goes with
  // it.
  EXPECT_EQ(tipo.currentText().toStdString(), "Paisagem");
  EXPECT_EQ(casas.value(), 4);
  EXPECT_TRUE(nome.isReadOnly());
  ASSERT_TRUE(operador::ExibeAtiva(&janela));

  // browsing: a click does not reach the field
  operador::Clica(&ativo);
  // The data set is browsing and AutoEdit is off, so Grava returns before touching the field,
  // whatever the box shows after the click.
  EXPECT_EQ(d.ds.FieldByName("ATIVO").AsString(), "S");

  d.ds.Edit();
  EXPECT_FALSE(nome.isReadOnly());
  operador::Digita(&nome, "Sal", false);
  // Clicks only when ticked, so the box ends up unticked no matter what the earlier click while
  // browsing left on screen.
  if (ativo.isChecked()) operador::Clica(&ativo);
  ASSERT_TRUE(operador::EscolheComMouse(&tipo, "Retrato"));
  operador::Digita(&casas, "6");
  EXPECT_EQ(casas.value(), 6);
  d.ds.Post();
  EXPECT_EQ(d.ds.FieldByName("NOME").AsString(), "Sal");
  EXPECT_EQ(d.ds.FieldByName("ATIVO").AsString(), "N");
  EXPECT_EQ(d.ds.FieldByName("TIPO").AsString(), "R");
  EXPECT_EQ(d.ds.FieldByName("CASAS").AsInteger(), 6);

  // an emptied edit stores a null, not an empty text
  d.ds.Edit();
  operador::Digita(&nome, "", false);
  EXPECT_TRUE(d.ds.FieldByName("NOME").IsNull());
  d.ds.Cancel();
  // Cancel drops the null, and the refresh that follows brings the posted text back into the box.
  EXPECT_EQ(nome.text().toStdString(), "Sal");
}

TEST(TDBControles, AutoEditPutsTheBrowsedRecordInEditOnTheFirstChange) {
  Dados d;
  QWidget janela;
  QLineEdit nome;
  QCheckBox ativo("Ativo");
  auto* coluna = new QVBoxLayout(&janela);
  coluna->addWidget(&nome);
  coluna->addWidget(&ativo);
  TDBControles c(d.ds);
  // Set before the bindings because it is a plain member whose change refreshes nothing. Liga
  // reads it when it first shows the record; set afterwards, the edit would stay read-only until
  // the next refresh.
  c.AutoEdit = true;
  c.Liga(&nome, "NOME");
  c.Liga(&ativo, "ATIVO");
  EXPECT_FALSE(nome.isReadOnly());
  // Binding alone must not open the edit; only a change by the operator does.
  EXPECT_EQ(d.ds.State(), TDataSetState::dsBrowse);
  ASSERT_TRUE(operador::ExibeAtiva(&janela));
  operador::Digita(&nome, "Sal grosso", false);
  EXPECT_EQ(d.ds.State(), TDataSetState::dsEdit);
  // The first key opens the edit while the field still holds the old name. The whole text is here
  // only if that refresh left the box alone.
  EXPECT_EQ(nome.text().toStdString(), "Sal grosso");
  ASSERT_TRUE(ativo.isChecked());
  // The record is already in edit, so this second change is stored without opening it again.
  operador::Clica(&ativo);
  d.ds.Post();
  EXPECT_EQ(d.ds.FieldByName("NOME").AsString(), "Sal grosso");
  EXPECT_EQ(d.ds.FieldByName("ATIVO").AsString(), "N");
  // nothing to edit without a record
  d.ds.Delete();
  EXPECT_TRUE(nome.isReadOnly());
  // A read-only edit takes no typing, so the signal is raised by hand to reach Grava's own check.
  // With no record left it must neither store nor change the state.
  Q_EMIT nome.textEdited("X");
  EXPECT_EQ(d.ds.State(), TDataSetState::dsBrowse);
}

// A choice made with the mouse in the open list is stored, and the list shows it.
TEST(TDBControles, AComboStoresTheEntryClickedInItsList) {
  Dados d;
  QWidget janela;
  auto* tipo = new QComboBox(&janela);
  TDBControles c(d.ds);
  c.Liga(tipo, "TIPO", {{"Retrato", "R"}, {"Paisagem", "P"}});
  // AutoEdit is off here, so without this call the choice would be dropped.
  d.ds.Edit();
  ASSERT_TRUE(operador::ExibeAtiva(&janela));
  ASSERT_TRUE(operador::EscolheComMouse(tipo, "Retrato"));
  EXPECT_FALSE(tipo->view()->isVisible());
  EXPECT_EQ(tipo->currentText().toStdString(), "Retrato");
  EXPECT_EQ(d.ds.FieldByName("TIPO").AsString(), "R");
  // and an entry below the current one of a narrow list
  tipo->setMaximumWidth(60);
  ASSERT_TRUE(operador::EscolheComMouse(tipo, "Paisagem"));
  EXPECT_EQ(d.ds.FieldByName("TIPO").AsString(), "P");
}

TEST(TDBControles, UnknownStoredValueSelectsNoItem) {
  Dados d;
  d.ds.Edit();
  // "X" is the data of neither item, and it is stored before the binding exists, so the very first
  // display meets it.
  d.ds.FieldByName("TIPO").SetAsString("X");
  d.ds.Post();
  QComboBox tipo;
  TDBControles c(d.ds);
  c.Liga(&tipo, "TIPO", {{"Retrato", "R"}, {"Paisagem", "P"}});
  EXPECT_EQ(tipo.currentIndex(), -1);
}

TEST(NumeroDigitado, TheDecimalCommaThePointAndThousands) {
  struct Row {
    const char* name;
    const char* digitado;
    // Keeps two results apart: an empty string means an empty box, to be stored as null, while no
    // value means the text is refused.
    std::optional<std::string> esperado;
  };
  // Two rows that look alike part at the comma: "1.234,56" has its point before it, a thousands
  // mark, whereas "1,234.5" leaves "234.5" as the fraction, which is not all digits and is
  // refused.
  const std::vector<Row> rows = {
      {"comma", "12,50", "12.50"},
      {"point", "12.50", "12.50"},
      {"integer", "12", "12"},
      {"blanks around", " 12,5 ", "12.5"},
      {"empty", "", ""},
      {"only blanks", "  ", ""},
      {"thousands with a comma", "1.234,56", "1234.56"},
      {"several thousands", "1.234.567,8", "1234567.8"},
      {"several points are thousands", "1.234.567", "1234567"},
      {"one point is the decimal point", "1.234", "1.234"},
      {"comma ending the typing", "12,", "12"},
      {"point ending the typing", "12.", "12"},
      {"leading comma", ",5", "0.5"},
      {"negative", "-3,25", "-3.25"},
      {"plus sign", "+3,25", "3.25"},
      {"lone sign", "-", std::nullopt},
      {"lone comma", ",", std::nullopt},
      {"two commas", "1,2,3", std::nullopt},
      {"bad thousands group", "1.23,45", std::nullopt},
      {"thousands after the comma", "1,234.5", std::nullopt},
      {"bad groups without a comma", "12.34.56", std::nullopt},
      {"letters", "12a", std::nullopt},
      {"exponent", "1E3", std::nullopt},
      {"blank inside", "1 234", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NumeroDigitado(row.digitado), row.esperado);
  }
}

// Typed key by key, as the operator types: the comma stays while it is typed, the value is exact.
TEST(TDBControles, NumericBoxesTakeTheDecimalCommaKeyByKey) {
  TClientDataSet ds;
  TFieldDef valor;
  valor.Name = "VALOR";
  valor.DataType = TFieldType::ftFMTBcd;
  valor.Size = 18;
  valor.Scale = 4;
  // Copied from the decimal column, so it keeps that size and scale; only the name and type
  // differ.
  TFieldDef qtd = valor;
  qtd.Name = "QTD";
  qtd.DataType = TFieldType::ftInteger;
  TFieldDef codigo;
  codigo.Name = "CFOP";
  codigo.DataType = TFieldType::ftString;
  codigo.Size = 10;
  ds.AddFieldDef(valor);
  ds.AddFieldDef(qtd);
  ds.AddFieldDef(codigo);
  ds.CreateDataSet();
  // The record stays in insert until the Post at the end, so every keystroke is stored without an
  // Edit call.
  ds.Append();
  QLineEdit eValor, eQtd, eCodigo;
  TDBControles c(ds);
  c.Liga(&eValor, "VALOR");
  c.Liga(&eQtd, "QTD");
  c.Liga(&eCodigo, "CFOP");
  // Backspace over the selection empties the box first, which stores a null. Each following key
  // then makes its own trip through the field, unlike a single setText, which would not emit
  // textEdited at all.
  auto digita = [](QLineEdit& e, const char* texto) {
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClicks(&e, texto);
  };
  // Each prefix is a number of its own: "1.234" is stored as 1.234, and the comma typed next turns
  // the point into a thousands mark, making it 1234. The box must keep the typed text through all
  // of these values.
  digita(eValor, "1.234,56");
  EXPECT_EQ(eValor.text().toStdString(), "1.234,56");
  EXPECT_EQ(ds.FieldByName("VALOR").AsDecimal(), TDecimal::FromString("1234.56"));
  digita(eValor, "12,50");
  // The box would show 12.5 as "12,50" anyway, but on the way there "12," and "12,5" must not be
  // reformatted under the cursor.
  EXPECT_EQ(eValor.text().toStdString(), "12,50");
  EXPECT_EQ(ds.FieldByName("VALOR").AsDecimal(), TDecimal::FromString("12.5"));
  digita(eValor, "0.1");
  EXPECT_EQ(ds.FieldByName("VALOR").AsDecimal(), TDecimal::FromString("0.1"));
  // a text that is no number is refused: the box shows the stored value again
  digita(eValor, "7x");
  EXPECT_EQ(ds.FieldByName("VALOR").AsDecimal(), TDecimal::FromString("7"));
  EXPECT_EQ(eValor.text().toStdString(), "7,00");
  digita(eQtd, "3");
  EXPECT_EQ(ds.FieldByName("QTD").AsInteger(), 3);
  // text columns keep what is typed, points and commas alike
  digita(eCodigo, "5.102");
  EXPECT_EQ(ds.FieldByName("CFOP").AsString(), "5.102");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("VALOR").AsDecimal(), TDecimal::FromString("7"));
}

// The company's CNPJ and CEP as the operator types them: every key lands where the cursor is,
// and a key typed in the middle of a text stays in the middle.
TEST(TDBControles, MaskedAndPlainEditsKeepTheCursorWhileTyped) {
  TClientDataSet ds;
  for (const char* nome : {"CNPJ", "CEP", "NOME"}) {
    TFieldDef d;
    d.Name = nome;
    d.DataType = TFieldType::ftString;
    d.Size = 40;
    ds.AddFieldDef(d);
  }
  ds.CreateDataSet();
  ds.Append();
  QLineEdit cnpj, cep, nome;
  // The masks are set before the binding, so the first display already goes through them.
  cnpj.setInputMask("99.999.999/9999-99;_");
  cep.setInputMask("99999-999;_");
  TDBControles c(ds);
  c.Liga(&cnpj, "CNPJ");
  c.Liga(&cep, "CEP");
  c.Liga(&nome, "NOME");
  // Showing the empty record may leave the cursor at the end of the mask, where digits would be
  // lost, so typing starts from the first position.
  cnpj.setCursorPosition(0);
  QTest::keyClicks(&cnpj, "11222333000181");
  EXPECT_EQ(cnpj.displayText().toStdString(), "11.222.333/0001-81");
  // text() of a masked edit includes the separators, so the field stores the punctuation along
  // with the fourteen digits.
  EXPECT_EQ(ds.FieldByName("CNPJ").AsString(), "11.222.333/0001-81");
  cep.setCursorPosition(0);
  QTest::keyClicks(&cep, "40015970");
  EXPECT_EQ(cep.displayText().toStdString(), "40015-970");
  EXPECT_EQ(ds.FieldByName("CEP").AsString(), "40015-970");
  QTest::keyClicks(&nome, "Sal grosso");
  nome.setCursorPosition(3);
  QTest::keyClicks(&nome, " fino");
  EXPECT_EQ(nome.text().toStdString(), "Sal fino grosso");
  // Five characters typed from position 3 end at 8. A refresh that reset the cursor would have
  // scattered them or sent them to the end.
  EXPECT_EQ(nome.cursorPosition(), 8);
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Sal fino grosso");
  ds.Post();
  // a record shown afresh fills the mask
  EXPECT_EQ(cnpj.displayText().toStdString(), "11.222.333/0001-81");
}

// Amounts are shown the Brazilian way and read back to the same value.
TEST(NumeroMostrado, CommaThousandsAndTwoDecimalsAtLeast) {
  struct Row {
    const char* name;
    const char* valor;
    const char* mostrado;
  };
  const std::vector<Row> rows = {
      {"two decimals", "1234.56", "1.234,56"},   {"one decimal gets two", "20.5", "20,50"},
      {"integer gets two", "850", "850,00"},     {"more decimals stay", "0.12345", "0,12345"},
      {"trailing zeros go", "12.3400", "12,34"}, {"negative", "-3", "-3,00"},
      {"millions", "1234567.8", "1.234.567,80"}, {"under a thousand", "999.99", "999,99"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TDecimal v = TDecimal::FromString(row.valor);
    EXPECT_EQ(NumeroMostrado(v), row.mostrado);
    // The shown text may differ from the source yet mean the same: 1234567.8 is shown as
    // "1.234.567,80" and read back as "1234567.80", so values are compared, not strings.
    const auto lido = NumeroDigitado(NumeroMostrado(v));
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(TDecimal::FromString(*lido), v);
  }
}

TEST(TMensagem, RecordsCaptionsAndAnswersQuestions) {
  TMensagensGravadas m;
  // One answer for two questions: the first takes it and the second finds the queue empty.
  m.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_TRUE(TMensagem::Pergunta("Deseja realmente excluir o registro selecionado?"));
  EXPECT_FALSE(TMensagem::Pergunta("De novo?"));  // empty queue answers No
  TMensagem::Confirmacao("Registro excluído com sucesso!");
  TMensagem::Atencao("Erro.", TMsgIcone::miErro);
  // An ASSERT, since the lines below index entries 0 to 3: two questions, a confirmation and a
  // warning, in call order.
  ASSERT_EQ(m.Exibidas.size(), 4u);
  EXPECT_EQ(m.Exibidas[0].Titulo, "Atenção");
  EXPECT_EQ(m.Exibidas[0].Botoes, TMsgBotoes::mbSimNao);
  EXPECT_EQ(m.Exibidas[2].Titulo, "Confirmação");
  EXPECT_EQ(m.Exibidas[2].Texto, "Registro excluído com sucesso!");
  EXPECT_EQ(m.Exibidas[3].Icone, TMsgIcone::miErro);
}

TEST(TLayoutUsuario, KeepsFlagsAndGridLayoutsPerFile) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder. Anything
  // left there by an earlier run with the same id is removed first, or the default-value check
  // could read an old flag.
  fs::path dir = fs::temp_directory_path() / ("tessaly-ui-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string ini = TLayoutUsuario::ArquivoUsrIni(dir.string());
  EXPECT_EQ(ini, (dir / "usr.ini").string());
  EXPECT_FALSE(TLayoutUsuario::LeBool(ini, "Geral", "NaoMostra", false));
  TLayoutUsuario::EscreveBool(ini, "Geral", "NaoMostra", true);
  // Read with the same default, false, as before the write, so true can only come from the file.
  EXPECT_TRUE(TLayoutUsuario::LeBool(ini, "Geral", "NaoMostra", false));

  std::string tela = TLayoutUsuario::PastaConfTela(dir.string());
  EXPECT_TRUE(fs::is_directory(tela));
  QStandardItemModel model(1, 3);
  model.setHorizontalHeaderLabels({"CNPJ", "Razão Social", "Nome Fantasia"});
  QTableView a;
  a.setModel(&model);
  // Column 1 gets an unusual width and column 2 moves to the front, giving a visual order of 2, 0,
  // 1.
  a.horizontalHeader()->resizeSection(1, 222);
  a.horizontalHeader()->moveSection(2, 0);
  TLayoutUsuario::SalvaGrade(a, tela + "grade.cfgtela");
  // A second view that was never resized or reordered, so the width and order checked below must
  // come from the saved file.
  QTableView b;
  b.setModel(&model);
  TLayoutUsuario::CarregaGrade(b, tela + "grade.cfgtela");
  // sectionSize takes the logical index: column 1 is still 1 here, although it is now drawn last.
  EXPECT_EQ(b.horizontalHeader()->sectionSize(1), 222);
  EXPECT_EQ(b.horizontalHeader()->visualIndex(2), 0);
  fs::remove_all(dir);
}
