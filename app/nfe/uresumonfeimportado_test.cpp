/*
 * Runs the imported-invoice summary against rows in a test database, with the management grid's
 * form supplying the dataset the summary reads. Simulated typing and clicks drive the dialogs, and
 * results are read back by SQL, so pending dataset changes do not pass for stored ones. A test
 * places the grid's cursor first, since the summary loads the current row. The last test uses the
 * same invoices to check the list of referenced access keys.
 */
#include "app/nfe/uresumonfeimportado.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/uImporNFRefEdicao.h"
#include "app/nfe/ugerarqnfe.h"
#include "app/nfe/ulistanfref.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

using teste_emissao::Chave;
using teste_emissao::Ler;

// Read once, before any test runs, and shared by the invoices that SetUp stores.
const std::string kArquivo =
    Ler(std::string(TESSALY_SOURCE_DIR) + "/app/nfe/testdata/importar_nfe.xml");

// Gives each test two imported invoices, 1 and 2, with the same file, and an open management grid
// over them.
class ResumoImportadaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    idEmpresa = "1";
    tituloEmpresa = "[ EMPRESA TESTE LTDA ] | [ TESTE ]";
    Nota(1, kArquivo);
    Nota(2, kArquivo);
    // Created after the company is set and the rows are inserted, so the grid finds both. A row
    // added later needs FiltraDados before it can be located.
    grade = std::make_unique<TfrmGerArqNFe>(*banco.dm);
    grade->show();
  }
  // Stores an invoice in situation '0', the one the summary's update requires. The number column
  // gets 100 + id, for example 101, while the file says 123, so a form that showed the column
  // instead of the file would be caught.
  void Nota(int64_t id, const std::string& arquivo) {
    banco.Inserir("IMPORT_NF", {{"IMPNF_ID", Int(id)},
                                {"IMPNF_FK_EMPRESA", Int(1)},
                                {"IMPNF_NUMERO", Txt(std::to_string(100 + id))},
                                {"IMPNF_SERIE", Txt("1")},
                                {"IMPNF_SITUACAO", Txt("0")},
                                {"IMPNF_AMBIENTE", Txt("H")},
                                {"IMPNF_TIPO_EMISSAO", Txt("1")},
                                {"IMPNF_FINALIDADE_NFE", Txt("1")},
                                {"IMPNF_DATA_LANCAMENTO", TDBValue::Date(TDateTime::Today())},
                                {"IMPNF_DATA_SAIDA", Data(2026, 12, 20)},
                                {"IMPNF_ARQ_IMPORTADO", TDBValue::Bytes(arquivo)}});
  }
  // Returns the stored purpose at index 0 and exit date at index 1. at(0) throws when the row does
  // not exist, so a missing invoice fails the test instead of reading past the end.
  TRow Linha(int64_t id) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> l;
    TSQLQuery::Fetch(banco.dm->FDConexao,
                     "select impnf_finalidade_nfe, impnf_data_saida from import_nf where "
                     "impnf_id = ?",
                     {Int(id)}, campos, l);
    return l.at(0);
  }
  // The stored keys of one invoice in id order, which makes the comparison with a list repeatable.
  std::vector<std::string> Referencias(int64_t id) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> l;
    TSQLQuery::Fetch(banco.dm->FDConexao,
                     "select impnfref_chave_acesso from import_nf_ref where impnfref_fk_importnf "
                     "= ? order by impnfref_id",
                     {Int(id)}, campos, l);
    std::vector<std::string> r;
    for (const auto& x : l) r.push_back(x[0].AsString());
    return r;
  }

  TNFeBanco banco;
  TMensagensGravadas msgs;
  // Declared last so that it is destroyed first: the grid form holds a reference to the data
  // module inside `banco`.
  std::unique_ptr<TfrmGerArqNFe> grade;
};

TEST_F(ResumoImportadaTest, ShowsWhatTheFileHolds) {
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(1)}));
  TfrmResumoNFeImportado f(*banco.dm);
  f.carregaDados();
  EXPECT_EQ(f.lblNumero->text().toStdString(), "123");
  EXPECT_EQ(f.lblSerie->text().toStdString(), "1");
  // The recipient in the file has an 11-digit CPF, so this field is formatted as such and not as a
  // CNPJ.
  EXPECT_EQ(f.lblCNPJ->text().toStdString(), "123.456.789-09");
  const std::string razao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  EXPECT_EQ(f.lblRazao->text().toStdString(), razao);
  EXPECT_EQ(f.lblFantasia->text().toStdString(), razao);  // the file has no trade name
  EXPECT_EQ(f.lblLogradouro->text().toStdString(), "RUA DO CLIENTE");
  EXPECT_EQ(f.lblMunicipio->text().toStdString(), "SAO PAULO");
  EXPECT_EQ(f.lblUF->text().toStdString(), "SP");
  // Asserted because item() returns null for a cell that does not exist, and the next lines
  // dereference it.
  ASSERT_EQ(f.gridItens->rowCount(), 1);
  EXPECT_EQ(f.gridItens->item(0, 0)->text().toStdString(), "1");
  EXPECT_EQ(f.gridItens->item(0, 1)->text().toStdString(), "PRODUTO DE TESTE NUMERO 1");
  EXPECT_EQ(f.gridItens->item(0, 2)->text().toStdString(), "1,00");
  EXPECT_EQ(f.gridItens->item(0, 4)->text().toStdString(), "10,00");
  EXPECT_EQ(f.edtDataSaida->text().toStdString(), "20/12/2026");
  EXPECT_EQ(f.cbFinalidade->currentText().toStdString(), "1: NF-e Normal");
}

TEST_F(ResumoImportadaTest, AFileThatCannotBeReadStopsTheSummary) {
  // The XML breaks off inside a tag, so there is content to parse but no invoice comes out of it.
  Nota(3, "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe");
  grade->FiltraDados();
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(3)}));
  TfrmResumoNFeImportado f(*banco.dm);
  try {
    f.carregaDados();
    FAIL() << "unreadable file";
  } catch (const std::exception& e) {
    // The sentence appears twice because carregaDados puts its prefix before an error that already
    // has the same text.
    EXPECT_EQ(std::string(e.what()),
              "Não foi possivel carregar o arquivo! Não foi possivel carregar o arquivo!");
  }
}

// The first half closes the dialog after editing and expects the old values; the second half makes
// the same purpose change, confirms it, and expects the new ones. Without the second half, a form
// that never saved would pass.
TEST_F(ResumoImportadaTest, EditsAbandonedWithCloseAreNeverSavedLater) {
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(1)}));
  {
    TfrmResumoNFeImportado f(*banco.dm);
    f.carregaDados();
    ASSERT_TRUE(operador::EscolheComMouse(f.cbFinalidade, "4:"));
    // Only digits are typed, as the mask supplies the slashes.
    operador::Digita(f.edtDataSaida, "25122026");
    operador::Clica(f.BitBtn1);
  }
  // a later change stored through the grid's set carries nothing of it
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(2)}));
  msgs.Respostas = {TMsgResposta::mrSim};
  // Deleting invoice 2 makes the grid store its changes. An edit of invoice 1 left in that dataset
  // would be written along with it.
  grade->btnExcluirClick();
  EXPECT_EQ(Linha(1)[0].AsString(), "1");
  EXPECT_EQ(Linha(1)[1].AsDateTime(), TDateTime::EncodeDate(2026, 12, 20));

  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(1)}));
  {
    TfrmResumoNFeImportado f(*banco.dm);
    f.carregaDados();
    ASSERT_TRUE(operador::EscolheComMouse(f.cbFinalidade, "4:"));
    operador::Digita(f.edtDataSaida, "");  // no exit date: the transmission takes its own time
    operador::Clica(f.btnOK);
  }
  EXPECT_EQ(Linha(1)[0].AsString(), "4");
  EXPECT_TRUE(Linha(1)[1].IsNull());
  // Checks the grid as well as the table: the dataset was refreshed, and its cursor is still on
  // invoice 1.
  EXPECT_EQ(banco.dm->cdsGridImpNF.FieldByName("IMPNF_FINALIDADE_NFE").AsString(), "4");
}

TEST_F(ResumoImportadaTest, ReferenceKeysAreCheckedAndStoredWhenConfirmed) {
  const std::string valida = Chave(99);
  std::string digitoErrado = valida;
  // Index 43 is the last of the key's 44 characters, its check digit. Swapping it for another
  // digit leaves length and character kind right, so only the digit calculation can refuse it.
  digitoErrado[43] = valida[43] == '0' ? '1' : '0';
  grade->CarregaNFRef(1);
  // With no reference stored yet there is nothing to change or delete, so only the include button
  // is enabled.
  TfrmListaNFRef lista(*banco.dm, 1);
  EXPECT_FALSE(lista.btnAlteraNFRef->isEnabled());
  EXPECT_FALSE(lista.btnExcluirNFRef->isEnabled());
  EXPECT_TRUE(lista.btnIncluirNFREf->isEnabled());

  struct TCaso {
    const char* name;
    std::string chave;
  };
  // Each key fails for its own reason: blanks only, 43 characters, a wrong check digit, and a
  // letter in a key of the full 44 characters.
  const std::vector<TCaso> recusadas = {{"vazia", "   "},
                                        {"curta", valida.substr(0, 43)},
                                        {"digito_errado", digitoErrado},
                                        {"letras", "3526121122233300018155001000000099A000000996"}};
  for (const auto& caso : recusadas) {
    SCOPED_TRACE(caso.name);
    msgs.Exibidas.clear();
    // The hook gets the edit dialog and plays the operator. A refused OK leaves the dialog open,
    // so it must also press cancel; the appended row then has to be gone from both table and
    // dataset.
    lista.OnEditar = [&](TfrmImporNFRefEdicao& d) {
      operador::Digita(d.edtChave, QString::fromStdString(caso.chave));
      operador::Clica(d.btnOK);
      ASSERT_EQ(msgs.Exibidas.size(), 1u);
      EXPECT_EQ(msgs.Exibidas[0].Texto, "Chave informada é inválida.");
      operador::Clica(d.btnCancelar);
    };
    lista.btnIncluirNFREfClick();
    EXPECT_TRUE(Referencias(1).empty());
    EXPECT_EQ(banco.dm->cdsImpNFRef.RecordCount(), 0);
  }

  // Replaces the hook of the loop, which refers to a `caso` that no longer exists. The blanks
  // around the key must be accepted and trimmed, as the stored text is compared with the bare key.
  lista.OnEditar = [&](TfrmImporNFRefEdicao& d) {
    operador::Digita(d.edtChave, QString::fromStdString(" " + valida + " "));
    operador::Clica(d.btnOK);
  };
  lista.btnIncluirNFREfClick();
  EXPECT_EQ(Referencias(1), std::vector<std::string>{valida});
  EXPECT_TRUE(lista.btnAlteraNFRef->isEnabled());
  EXPECT_TRUE(lista.btnExcluirNFRef->isEnabled());

  msgs.Respostas = {TMsgResposta::mrSim};
  lista.btnExcluirNFRefClick();
  EXPECT_TRUE(Referencias(1).empty());
  // Deleting the only reference brings the buttons back to their state for an empty list.
  EXPECT_FALSE(lista.btnAlteraNFRef->isEnabled());
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Registro excluído com sucesso!");
}

}  // namespace
