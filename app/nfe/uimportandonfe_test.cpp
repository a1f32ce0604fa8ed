/*
 * Drives the import dialog against a test database and checks the rows left in import_nf, the
 * counters, the refusal texts and the messages shown. SetUp makes company 1 the issuer of the
 * sample files and writes a working configuration, which a test may change before it builds the
 * dialog. Importa then puts the paths in Arquivos and clicks the button, while two tests go
 * through the chooser or the text field instead. Refusal cases take a valid sample, spoil one
 * thing in it and write the result to a folder of the test's own, so the expected reason can be
 * matched to the text in full.
 */
#include "app/nfe/uimportandonfe.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TTraducoes.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

namespace {

// The result is compared as plain text with Arquivos, so it must be spelled exactly as the dialog
// reports the path, separators included.
std::string Fixture(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/app/nfe/testdata/" + nome;
}

// Binary mode keeps line ends and control bytes as they are, since the text is altered and written
// out again or compared byte for byte with a copy. A file that cannot be opened gives an empty
// string, not an error.
std::string Ler(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The text with the first `de` replaced by `para` (which must be there).
std::string Troca(std::string s, const std::string& de, const std::string& para) {
  const size_t p = s.find(de);
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
  // and the guard below keeps replace from throwing on npos. The test then goes on with the text
  // unchanged.
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) s.replace(p, de.size(), para);
  return s;
}

// GoogleTest builds a new object of this class for each test. The tests count import_nf rows from
// zero, so banco has to start with that table empty.
class ImportandoNFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // the company that issued the test files
    banco.Alterar("EMPRESA", "EMP_ID", 1, {{"EMP_CNPJ", Txt("11222333000181")}});
    Config("N", "N", "");
    // The folder has to exist before Grava runs, because an ofstream does not create missing
    // folders and reports nothing when it fails to open.
    pasta = banco.pasta.Folder() / "entrada";
    fs::create_directories(pasta);
  }
  // Writes the settings of company 1 and has to run before the import. With numera "S" the invoice
  // is stored without its number, series and key. copia goes to config_remove_arquivo, yet "S"
  // there makes the import copy the file to pastaCopia and leave the chosen one in place. The
  // certificate is set on each call because an import without one ends at once.
  void Config(const std::string& numera, const std::string& copia, const std::string& pastaCopia) {
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_certificado_digital = '01', "
                    "config_num_nf_import = ?, config_remove_arquivo = ?, config_copia_arq_dig = ? "
                    "where config_fk_empresa = 1",
                    {Txt(numera), Txt(copia), Txt(pastaCopia)});
  }
  std::string Grava(const std::string& nome, const std::string& conteudo) {
    const std::string c = (pasta / nome).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // dialog can read the whole file. The string is written by its length, so a NUL inside it is
    // kept.
    std::ofstream(c, std::ios::binary) << conteudo;
    return c;
  }
  // For queries that give one row with one number, such as count(*), which returns a row even for
  // an empty table. With no row, at(0) throws and the test fails.
  int64_t Conta(const std::string& sql) {
    TSQLQuery q(banco.dm->FDConexao);
    q.SetSQL(sql);
    q.Open();
    return q.Rows().at(0).at(0).AsInteger();
  }
  int64_t Linhas() { return Conta("select count(*) from import_nf"); }
  // Imports the files through the dialog's own button, as the operator does.
  TfrmImportandoNFe& Importa(const std::vector<std::string>& arquivos) {
    // A new dialog per call means that the totals and refusals read afterwards belong to this run
    // alone. The dialog of the call before is destroyed here, and references to it die with it.
    form = std::make_unique<TfrmImportandoNFe>(*banco.dm);
    form->Arquivos = arquivos;
    form->btnImportar->click();
    return *form;
  }

  // The order of these members matters: they are destroyed from last to first, so the dialog goes
  // before banco, whose data module it holds by reference.
  TNFeBanco banco;
  TMensagensGravadas msgs;
  fs::path pasta;
  std::unique_ptr<TfrmImportandoNFe> form;
};

// Imports the same two files twice under the same settings. The first run must store both, the
// second must recognise both and leave the table at two rows.
TEST_F(ImportandoNFeTest, TxtAndXmlAreStoredAndASecondImportCountsDuplicates) {
  const std::vector<std::string> arquivos = {Fixture("importar_nfe.txt"),
                                             Fixture("importar_nfe.xml")};
  auto& f = Importa(arquivos);
  EXPECT_EQ(f.TotalImportadas(), 2);
  EXPECT_EQ(f.TotalNaoImportadas(), 0) << (f.Recusas().empty() ? "" : f.Recusas()[0]);
  EXPECT_EQ(f.lbltotalNF->text().toStdString(), "2");
  EXPECT_FALSE(f.lbltotalNF->isHidden());
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "A data de emissão da NF-e, será redefinida no momento da transmissão do arquivo "
            "para SEFAZ.");

  TSQLQuery q(banco.dm->FDConexao);
  // Sorting by id gives the rows in the order they were stored, which is the order of the files
  // and of esperado below.
  q.SetSQL(
      "select impnf_numero, impnf_serie, impnf_chave_nfe, impnf_situacao, impnf_ambiente, "
      "impnf_tipo_emissao, impnf_finalidade_nfe, impnf_valor_total_nf, impnf_dest_cnpj, "
      "impnf_arq_importado, impnf_fk_empresa from import_nf order by impnf_id");
  q.Open();
  // The key repeats the invoice's own fields. In the second one, 35 is the state, 2612 the year
  // and month, then come the CNPJ 11222333000181, model 55, series 001, number 000000123, emission
  // type 1, code 00000123 and check digit 8. A null cnpj skips that check. The other value has 11
  // digits, so it is a CPF kept in the CNPJ column.
  struct {
    const char *numero, *chave, *cnpj;
  } esperado[] = {{"1", "35200111222333000181550010000000011876543214", nullptr},
                  {"123", "35261211222333000181550010000001231000001238", "12345678909"}};
  ASSERT_EQ(q.RecordCount(), 2);
  for (size_t linha = 0; linha < 2; ++linha) {
    const auto& e = esperado[linha];
    SCOPED_TRACE(e.numero);
    auto campo = [&](const char* nome) { return q.Rows()[linha][q.FieldIndex(nome)]; };
    EXPECT_EQ(campo("IMPNF_NUMERO").AsString(), e.numero);
    EXPECT_EQ(campo("IMPNF_SERIE").AsString(), "1");
    EXPECT_EQ(campo("IMPNF_CHAVE_NFE").AsString(), e.chave);
    EXPECT_EQ(campo("IMPNF_SITUACAO").AsString(), "0");
    EXPECT_EQ(campo("IMPNF_AMBIENTE").AsString(), "H");
    EXPECT_EQ(campo("IMPNF_TIPO_EMISSAO").AsString(), "1");
    EXPECT_EQ(campo("IMPNF_FINALIDADE_NFE").AsString(), "1");
    EXPECT_EQ(campo("IMPNF_FK_EMPRESA").AsInteger(), 1);
    if (e.cnpj) {
      EXPECT_EQ(campo("IMPNF_DEST_CNPJ").AsString(), e.cnpj);
    }
    // The column holds the bare 44 digits, while the Id attribute in the XML has "NFe" in front of
    // them. Finding the prefixed form shows that the document kept belongs to this row.
    const std::string xml = campo("IMPNF_ARQ_IMPORTADO").AsString();
    EXPECT_NE(xml.find(std::string("Id=\"NFe") + e.chave + "\""), std::string::npos);
  }

  // This replaces the dialog, so f must not be used from here on.
  auto& g = Importa(arquivos);
  EXPECT_EQ(g.TotalImportadas(), 0);
  EXPECT_EQ(g.TotalNaoImportadas(), 2);
  EXPECT_EQ(g.Recusas()[1], "importar_nfe.xml: NF-e 123 série 1 já importada.");
  EXPECT_EQ(Linhas(), 2);
}

// The operator clicks "...", finds the chooser in Portuguese and on both kinds of file, types
// the two names and clicks "Abrir"; then "Importar".
TEST_F(ImportandoNFeTest, TheChooserOpensOnEverySupportedFileAndTakesWhatIsTyped) {
  // Has to come before the chooser is opened, because Qt looks up the texts when it builds the
  // dialog. Without the translations the label checked below would not be in Portuguese.
  ASSERT_TRUE(CarregaTraducoesQt());
  form = std::make_unique<TfrmImportandoNFe>(*banco.dm);
  form->show();
  TRespostasDialogos dialogos;
  dialogos.Respostas = {"Abrir"};
  std::string filtro, rotulo;
  // What the operator does inside the chooser is set up here, ahead of the click that opens it,
  // since the results are checked as soon as that click returns. An ASSERT in this lambda leaves
  // the lambda only, and the test itself goes on.
  dialogos.AoExibir = [&](QDialog& d) {
    auto* f = qobject_cast<QFileDialog*>(&d);
    ASSERT_NE(f, nullptr);
    filtro = f->selectedNameFilter().toStdString();
    if (QLabel* l = f->findChild<QLabel*>("fileTypeLabel")) rotulo = l->text().toStdString();
    // These object names belong to Qt's own file dialog. A native system chooser has no such child
    // widgets, so the test depends on the Qt one being used.
    QLineEdit* nome = f->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    // Several names, each in quotes and separated by a space, are how Qt's chooser takes more than
    // one file in its name field.
    QTest::keyClicks(nome, QString::fromStdString("\"" + Fixture("importar_nfe.txt") + "\" \"" +
                                                  Fixture("importar_nfe.xml") + "\""));
    // the list of suggestions the typing opened is closed with Escape before "Abrir"
    if (QCompleter* c = nome->completer(); c && c->popup()->isVisible())
      QTest::keyClick(c->popup(), Qt::Key_Escape);
    // Escape must reach the list of suggestions and not the chooser, which would close on it as a
    // cancel.
    EXPECT_TRUE(f->isVisible());
    teste_tela::Captura(d, "importar-seletor");
  };
  QTest::mouseClick(form->btnSelecionar, Qt::LeftButton);
  EXPECT_EQ(dialogos.Exibidos, std::vector<std::string>{"Selecione a NF-e"});
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(dialogos.Falhas.empty()) << dialogos.Falhas.front();
  EXPECT_EQ(filtro, "Arquivos de NF-e (*.TXT *.txt *.XML *.xml)");
  EXPECT_EQ(rotulo, "Arquivos do tipo:");
  EXPECT_EQ(form->Arquivos,
            (std::vector<std::string>{Fixture("importar_nfe.txt"), Fixture("importar_nfe.xml")}));
  QTest::mouseClick(form->btnImportar, Qt::LeftButton);
  EXPECT_EQ(form->TotalImportadas(), 2);
  EXPECT_EQ(Linhas(), 2);
}

// "Importar" with the field empty says so and reads nothing; a path typed in the field (as it
// is written, or pasted in the chooser's quotes) is what gets imported.
TEST_F(ImportandoNFeTest, AnEmptyFieldIsRefusedAndATypedPathIsImported) {
  form = std::make_unique<TfrmImportandoNFe>(*banco.dm);
  ASSERT_TRUE(operador::ExibeAtiva(form.get()));
  EXPECT_FALSE(form->edtArquivo->isReadOnly());
  QTest::mouseClick(form->btnImportar, Qt::LeftButton);
  // Exactly one message shows that the empty field is caught before the notice about the issue
  // date, which is the first message of a run with files.
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, TfrmImportandoNFe::kSemArquivo);
  EXPECT_EQ(Linhas(), 0);

  operador::Digita(form->edtArquivo, QString::fromStdString(Fixture("importar_nfe.txt")));
  QTest::mouseClick(form->btnImportar, Qt::LeftButton);
  EXPECT_EQ(form->TotalImportadas(), 1) << (form->Recusas().empty() ? "" : form->Recusas()[0]);
  EXPECT_EQ(Linhas(), 1);

  // the chooser's quoting, typed over: only the second file this time
  operador::Digita(form->edtArquivo,
                   QString::fromStdString("\"" + Fixture("importar_nfe.xml") + "\""));
  // Checked before the click: typing alone updates Arquivos, drops the surrounding quotes and
  // replaces the file of the earlier import.
  EXPECT_EQ(form->Arquivos, std::vector<std::string>{Fixture("importar_nfe.xml")});
  QTest::mouseClick(form->btnImportar, Qt::LeftButton);
  // This is the second import in the same dialog and the total is 1, not 2, so the count starts
  // again with each click while the table keeps both rows.
  EXPECT_EQ(form->TotalImportadas(), 1);
  EXPECT_EQ(Linhas(), 2);
}

// With "S" the number, series and key are stored as null, so the second import of the same file
// finds no duplicate and both rows stay. The total of 1 is that of the second dialog alone.
TEST_F(ImportandoNFeTest, NumberedBySystemImportsTheSameFileTwiceWithoutNumberOrKey) {
  Config("S", "N", "");
  Importa({Fixture("importar_nfe.xml")});
  Importa({Fixture("importar_nfe.xml")});
  EXPECT_EQ(form->TotalImportadas(), 1);
  EXPECT_EQ(Conta("select count(*) from import_nf where impnf_numero is null and impnf_serie is "
                  "null and impnf_chave_nfe is null"),
            2);
}

// Each case is expected to fail for one exact reason. Recusas keeps the order of the files, so
// entry i is compared with case i, and a new case needs its full text.
TEST_F(ImportandoNFeTest, HostileFilesAreRefusedWithAReasonAndNothingIsStored) {
  const std::string valido = Ler(Fixture("importar_nfe.xml"));
  const std::string txt = Ler(Fixture("importar_nfe.txt"));
  std::string autXML;  // one party more than the layout's ten
  for (int i = 0; i < 11; ++i) autXML += "<autXML><CNPJ>11444777000161</CNPJ></autXML>";
  // the customer's records moved before the issuer's
  const std::string ordemTrocada = [&] {
    // The span from e up to f holds the customer's records. It is cut from the copy and put back,
    // taken from the untouched txt, in front of the issuer's C record. The C record then follows
    // E05, which is the order the expected reason complains about.
    const size_t e = txt.find("E|FULANO"), f = txt.find("F|RUA DO DEPOSITO");
    std::string s = txt;
    s.erase(e, f - e);
    s.insert(s.find("C|EMPRESA"), txt.substr(e, f - e));
    return s;
  }();
  // The header declares 32 and 32 notes follow, so the count agrees with the header and the
  // refusal comes from the rule of one invoice per TXT file. substr drops the sample's own header
  // line.
  std::string muitas = "NOTA FISCAL|32\n";  // 32 notes declared and given
  for (int i = 0; i < 32; ++i) muitas += txt.substr(txt.find('\n') + 1);
  // Puts the DTD in front of the NFe element and the entity reference in place of the 19
  // characters of "VENDA DE MERCADORIA", a field where an expanded entity would show up. In
  // bomba.xml, &c; would grow to 10 x 10 x 10 = 1000 letters. Both cases expect the refusal for
  // the DTD itself.
  auto comDoctype = [&](const std::string& dtd, const std::string& uso) {
    std::string s = valido;
    s.replace(s.find("<NFe "), 0, dtd);
    s.replace(s.find("VENDA DE MERCADORIA"), 19, uso);
    return s;
  };
  struct {
    const char* nome;
    std::string conteudo;
    const char* motivo;
  } casos[] = {
      {"xxe.xml", comDoctype("<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>", "&x;"),
       "o XML traz uma DTD (<!DOCTYPE>), que o leiaute da NF-e não admite."},
      {"bomba.xml",
       comDoctype("<!DOCTYPE NFe [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;"
                  "&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>",
                  "&c;"),
       "o XML traz uma DTD (<!DOCTYPE>), que o leiaute da NF-e não admite."},
      {"xinclude.xml",
       Troca(valido, "<infCpl>",
             "<infCpl><xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" "
             "href=\"file:///etc/passwd\" parse=\"text\"/>"),
       "o XML traz um xi:include, que o leiaute da NF-e não admite."},
      {"nome-enorme.xml", Troca(valido, "MERCADO EXEMPLO LTDA", std::string(200000, 'A')),
       "NF-e 123 fora do leiaute: TAG:<emit> ID:C03/xNome(Razão Social ou Nome) - Tamanho maior "
       "que o máximo permitido [AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...]."},
      {"nome-enorme.txt",
       Troca(txt, "C|EMPRESA TESTE LTDA|", "C|" + std::string(200000, 'B') + "|"),
       "NF-e 1 fora do leiaute: TAG:<emit> ID:C03/xNome(Razão Social ou Nome) - Tamanho maior "
       "que o máximo permitido [BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB...]."},
      {"autorizados.xml", Troca(valido, "</dest>", "</dest>" + autXML),
       "NF-e 123 fora do leiaute: TAG: ID:G50/autXML() - Número de ocorrências maior que o "
       "máximo permitido - Máximo 10."},
      {"chave.xml", Ler(Fixture("importar_chave_invalida.xml")),
       "NF-e 123 com chave de acesso inválida "
       "(\"NFe35261211222333000181550010000001231000001230\")."},
      {"lixo.xml", "isto não é uma nota", "não é uma NF-e em TXT nem em XML legível."},
      {"24_duas_declaradas_uma.txt", Troca(txt, "NOTA FISCAL|1", "NOTA FISCAL|2"),
       "o cabeçalho do arquivo (linha 1) declara 2 notas, mas o arquivo traz 1 (registros A)."},
      {"32_muitas_notas.txt", muitas,
       "o arquivo traz 32 notas (registros A); a importação lê uma NF-e por arquivo TXT."},
      {"25_ordem_trocada.txt", ordemTrocada,
       "o registro C (linha 12) está fora da ordem do leiaute: vem depois do registro E05 "
       "(linha 11)."},
      {"31_chave_errada.txt",
       Troca(txt, "NFe35200111222333000181550010000000011876543214",
             "NFe35200112345678000195550010000000011876543215"),
       "NF-e 1: a chave de acesso do registro A (NFe35200112345678000195550010000000011876543215) "
       "não é a dos campos da nota (NFe35200111222333000181550010000000011876543214): o CNPJ/CPF "
       "do emitente (12345678000195 na chave, 11222333000181 na nota); o dígito verificador (5 "
       "na chave, 4 na nota)."},
  };
  std::vector<std::string> arquivos;
  for (const auto& c : casos) arquivos.push_back(Grava(c.nome, c.conteudo));
  // files past the size limit (just past it, and one of 10 MB) are not even read
  for (const auto& [nome, tamanho] :
       {std::pair{"grande.xml", TfrmImportandoNFe::MaxBytesArquivo + 1},
        std::pair{"enorme.txt", std::uintmax_t{10} << 20}}) {
    arquivos.push_back(Grava(nome, ""));
    // resize_file extends the empty file with zeros, to 512001 and 10485760 bytes here, without
    // building the content in memory. Both sizes are uintmax_t because the two pairs in the braced
    // list must have the same type.
    fs::resize_file(arquivos.back(), tamanho);
  }
  const size_t n = std::size(casos);

  auto& f = Importa(arquivos);
  EXPECT_EQ(f.TotalImportadas(), 0);
  EXPECT_EQ(f.TotalNaoImportadas(), static_cast<int>(n + 2));
  ASSERT_EQ(f.Recusas().size(), n + 2);
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(casos[i].nome);
    EXPECT_EQ(f.Recusas()[i], std::string(casos[i].nome) + ": " + casos[i].motivo);
  }
  for (const char* nome : {"grande.xml", "enorme.txt"})
    EXPECT_NE(std::find(f.Recusas().begin(), f.Recusas().end(),
                        std::string(nome) +
                            ": arquivo maior que o limite de 500 KB de uma NF-e; não foi lido."),
              f.Recusas().end())
        << nome;
  EXPECT_EQ(Linhas(), 0);
  ASSERT_FALSE(msgs.Exibidas.empty());
  // rfind with position 0 returns 0 only if the text starts with this prefix. The summary is the
  // last message and lists the refusals from the first one on.
  EXPECT_EQ(msgs.Exibidas.back().Texto.rfind("Arquivos ou notas não importados:\rxxe.xml: ", 0),
            0u);
}

// An invoice of another issuer, one with a name holding control characters and one whose key
// carries another number are refused, each with its reason, and nothing of them is stored.
TEST_F(ImportandoNFeTest, ForeignOrInconsistentInvoicesAreRefused) {
  const std::string txt = Ler(Fixture("importar_nfe.txt"));
  const std::string xml = Ler(Fixture("importar_nfe.xml"));
  // Changing the issuer leaves the old CNPJ inside the key, and the reason expected is still the
  // foreign issuer. In numero.xml the key is intact and its check digit is right, so the refusal
  // has to come from comparing its number, 123, with the 124 in nNF.
  struct {
    const char* nome;
    std::string conteudo;
    const char* motivo;
  } const casos[] = {
      {"outro-emitente.txt", Troca(txt, "C02|11222333000181", "C02|11444777000161"),
       "NF-e 1 de outro emitente (CNPJ/CPF 11444777000161): a empresa ativa é o CNPJ "
       "11222333000181."},
      {"outro-emitente.xml", Troca(xml, "<emit><CNPJ>11222333000181", "<emit><CNPJ>11444777000161"),
       "NF-e 123 de outro emitente (CNPJ/CPF 11444777000161): a empresa ativa é o CNPJ "
       "11222333000181."},
      {"nul.txt", Troca(txt, "E|FULANO DE TAL|", std::string("E|FULANO\0DE TAL|", 17)),
       "NF-e 1: o nome do destinatário contém caracteres de controle (NUL, quebras de linha ou "
       "outros)."},
      {"controle.txt", Troca(txt, "C|EMPRESA TESTE LTDA|", "C|EMPRESA\x01TESTE LTDA|"),
       "NF-e 1: o nome do emitente contém caracteres de controle (NUL, quebras de linha ou "
       "outros)."},
      {"numero.xml", Troca(xml, "<nNF>123</nNF>", "<nNF>124</nNF>"),
       "NF-e 124 com chave de acesso de outro número (123)."},
  };
  std::vector<std::string> arquivos;
  for (const auto& c : casos) arquivos.push_back(Grava(c.nome, c.conteudo));
  auto& f = Importa(arquivos);
  EXPECT_EQ(f.TotalImportadas(), 0);
  EXPECT_EQ(f.TotalNaoImportadas(), 5);
  ASSERT_EQ(f.Recusas().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(casos[i].nome);
    EXPECT_EQ(f.Recusas()[i], std::string(casos[i].nome) + ": " + casos[i].motivo);
  }
  EXPECT_EQ(Linhas(), 0);
}

// A run in which nothing was stored must still leave a copy of the file.
TEST_F(ImportandoNFeTest, TheCopyIsMadeAlsoWhenEveryInvoiceWasADuplicate) {
  const fs::path copias = banco.pasta.Folder() / "copias";
  fs::create_directories(copias);
  Config("N", "S", copias.string());
  const std::string arquivo = Grava("nota.xml", Ler(Fixture("importar_nfe.xml")));
  Importa({arquivo});
  // The first import made this copy. It is removed so that a copy found at the end can only come
  // from the second run, the one with the duplicate.
  fs::remove(copias / "nota.xml");
  Importa({arquivo});
  EXPECT_EQ(form->TotalNaoImportadas(), 1);
  EXPECT_EQ(Ler((copias / "nota.xml").string()), Ler(arquivo));
  EXPECT_TRUE(fs::exists(arquivo));  // the chosen file stays where it was
}

// The update has no where clause and clears the certificate of every configuration row. The single
// message expected shows that the check also comes before the notice about the issue date.
TEST_F(ImportandoNFeTest, NoCertificateEndsTheImportBeforeAnyFileIsRead) {
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_certificado_digital = null", {});
  auto& f = Importa({Fixture("importar_nfe.xml")});
  EXPECT_EQ(f.TotalImportadas(), 0);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto.rfind("Certificado digital não informado", 0), 0u);
  EXPECT_EQ(Linhas(), 0);
}

// The trigger refuses number 123 alone, so the first file is stored and the second fails. The
// third repeats the first and would add a refusal as a duplicate if it were tried, so a list of
// one entry proves that the import stopped.
TEST_F(ImportandoNFeTest, ADatabaseFailureEndsTheImportAndKeepsWhatWasStored) {
  // The exception has to exist before the trigger that names it can be created.
  TSQLQuery::ExecDirect(banco.dm->FDConexao, "create exception e_teste 'recusada pelo teste'");
  TSQLQuery::ExecDirect(banco.dm->FDConexao,
                        "create trigger t_teste for import_nf before insert as begin if "
                        "(new.impnf_numero = '123') then exception e_teste; end");
  auto& f = Importa(
      {Fixture("importar_nfe.txt"), Fixture("importar_nfe.xml"), Fixture("importar_nfe.txt")});
  EXPECT_EQ(f.TotalImportadas(), 1);
  ASSERT_EQ(f.Recusas().size(), 1u);
  EXPECT_NE(f.Recusas()[0].find("importar_nfe.xml: erro ao gravar a NF-e 123: "),
            std::string::npos);
  EXPECT_NE(f.Recusas()[0].find("A importação foi interrompida."), std::string::npos);
  EXPECT_EQ(Linhas(), 1);
  // The refused row must not stay pending in the shared dataset, where a later save could send it
  // again.
  EXPECT_EQ(banco.dm->cdsImpNF.ChangeCount(), 0);
}

}  // namespace
