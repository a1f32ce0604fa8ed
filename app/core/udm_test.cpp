/*
 * Runs Tdm against a scratch copy of the scripted database and checks what its screens rely on:
 * finding the file, handing out keys, opening data sets, answering lookups and starting helper
 * programs. The fixture ties a temporary program folder to one module, and most tests begin with
 * Connect, which puts the file at the default place and opens it. The location test and the
 * ChamaExe test skip that step, because they need to control what lies in the folder. Several
 * tests compare error texts word for word, so rewording a message in the module means changing it
 * here too.
 */
#include "app/core/udm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"

namespace fs = std::filesystem;

namespace {

class TdmTest : public ::testing::Test {
 protected:
  // A connected data module on a fresh copy of the scripted database.
  void Connect() {
    // This is the default place beside the program, so with no location stored the module finds
    // the copy by itself; LocationRules covers that path.
    fs::path db = folder_.Folder() / "Base" / "TessalyNFe.fdb";
    TSuiteFolder::CopySuiteDatabase(db);
    ASSERT_TRUE(dm_.VerificaConexaoBancoDados());
  }
  // Uses the module's own connection, so Connect has to come first; rows added here are then
  // visible to the module's queries.
  void Exec(const std::string& sql, const std::vector<TDBValue>& v = {}) {
    TSQLQuery::Exec(dm_.FDConexao, sql, v);
  }
  // Declared before dm_, so the folder exists when the module is built and is removed only after
  // the module has been destroyed.
  TSuiteFolder folder_;
  Tdm dm_{"TessalyNFe"};
};

}  // namespace

// The steps build on each other: first a folder without a database, then one with the default
// file, then stored locations that differ from it. Moving the copy of the default file further up
// would spoil the first check.
TEST_F(TdmTest, LocationRules) {
  const std::string value = "TessalyNFe.exe_caminhoBaseDados";
  EXPECT_EQ(dm_.NomeValorCaminho(), value);
  // The ".exe" is added only when the name lacks it, so both spellings share one stored setting.
  EXPECT_EQ(Tdm("TessalyNFe.exe").NomeValorCaminho(), value);
  EXPECT_EQ(Tdm("Faturamento").NomeValorCaminho(), "Faturamento.exe_caminhoBaseDados");

  // no value and no default file: ask the operator, nothing stored
  EXPECT_FALSE(dm_.VerificaConexaoBancoDados());
  // "NNN" is the fallback handed to leKey, so getting it back means that nothing was stored; an
  // empty string would mean that an empty value was.
  EXPECT_EQ(TacUtils::leKey(value, "NNN"), "NNN");
  EXPECT_EQ(TacUtils::leKey("nomePrograma", ""), "Tessaly NF-e ");
  EXPECT_EQ(TacUtils::leKey("versaoPrograma", ""), "[ 3.00 ]");

  // the default file beside the program is taken and its full path stored
  const fs::path padrao = folder_.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(padrao);
  EXPECT_TRUE(dm_.VerificaConexaoBancoDados());
  EXPECT_EQ(TacUtils::leKey(value, "NNN"), padrao.string());
  EXPECT_EQ(dm_.caminhoBaseDados, padrao.string());
  EXPECT_TRUE(fs::is_directory(folder_.Folder() / "ArquivosRec"));
  dm_.FDConexao.Close();

  struct Row {
    const char* name;
    std::string location;
    bool connects;
  };
  // The default file stays in place from here on, so the failing rows below also show that a bad
  // stored location is not quietly replaced by the default one.
  const fs::path outro = folder_.Folder() / "outro" / "dados.fdb";
  TSuiteFolder::CopySuiteDatabase(outro);
  const Row rows[] = {
      {"stored location is used", outro.string(), true},
      {"stored location of a missing file", (folder_.Folder() / "sumiu.fdb").string(), false},
      {"an empty value is not NNN", "", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The stored text is read back after the attempt: a failed connection must leave it as it was,
    // even when it is empty.
    TacUtils::escreveKey(value, r.location);
    EXPECT_EQ(dm_.VerificaConexaoBancoDados(), r.connects);
    EXPECT_EQ(dm_.caminhoBaseDados, r.location);
    EXPECT_EQ(TacUtils::leKey(value, "NNN"), r.location) << "the location stays as stored";
    dm_.FDConexao.Close();
  }
}

// A fresh copy starts its counters at zero, so the first key is 1 and the second 2.
// GERA_ID_PRODUTO still answers 1 after two NF keys, which shows that the counters are separate.
TEST_F(TdmTest, KeysComeFromTheProcedures) {
  Connect();
  EXPECT_EQ(dm_.geraID("GERA_ID_NF"), 1);
  EXPECT_EQ(dm_.geraID("GERA_ID_NF"), 2);
  EXPECT_EQ(dm_.geraID("GERA_ID_PRODUTO"), 1);
  EXPECT_EQ(dm_.getNumeracaoCodigoCliente(), 1);
  try {
    dm_.geraID("GERA_ID_NAO_EXISTE");
    FAIL();
  } catch (const EDatabaseError& e) {
    // rfind with position 0 tests for a prefix: only the module's own opening words are fixed,
    // while the database's text after them may vary.
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao gera ID. ", 0), 0u) << e.what();
  }
}

TEST_F(TdmTest, EveryDataSetOpensOnTheScriptedStructure) {
  Connect();
  // The list is kept by hand; a data set added to the module is covered only once it is entered
  // here.
  TClientDataSet* all[] = {&dm_.cdsUsuario,
                           &dm_.cdsEmpresa,
                           &dm_.cdsSelEmpresa,
                           &dm_.cdsPesquisaEmpresa,
                           &dm_.cdsEmpAtividade,
                           &dm_.cdsUF,
                           &dm_.cdsMunicipio,
                           &dm_.cdsNCM,
                           &dm_.cdsTribUF,
                           &dm_.cdsOrigemMercadoria,
                           &dm_.cdsSTBICMS,
                           &dm_.cdsSTBIPI,
                           &dm_.cdsSTBPISCOFINS,
                           &dm_.cdsSTBSN,
                           &dm_.cdsDesoneracaoICMS,
                           &dm_.cdsEnquadramentoIPI,
                           &dm_.cdsTransportadora,
                           &dm_.cdsDestinatario,
                           &dm_.cdsDestEmail,
                           &dm_.cdsEndEntrega,
                           &dm_.cdsLocalEntrega,
                           &dm_.cdsUFEntrega,
                           &dm_.cdsMunicipioEntrega,
                           &dm_.cdsLocalRetirada,
                           &dm_.cdsProduto,
                           &dm_.cdsGenero,
                           &dm_.cdsLoteMed,
                           &dm_.cdsProdFCP,
                           &dm_.cdsUnidade,
                           &dm_.cdsOperacaoFiscal,
                           &dm_.cdsOFCFOP,
                           &dm_.cdsCFOP,
                           &dm_.cdsObservacao,
                           &dm_.cdsGrupoCliente,
                           &dm_.cdsRelacaoICMS,
                           &dm_.cdsConfig,
                           &dm_.cdsConfigCopiaXML,
                           &dm_.cdsConfigCopiaDanfe,
                           &dm_.cdsConfigEmail,
                           &dm_.cdsImpNF,
                           &dm_.cdsGridImpNF,
                           &dm_.cdsImpNFRef,
                           &dm_.cdsIntegDestinatario,
                           &dm_.cdsIntegProd,
                           &dm_.cdsIntegTransp,
                           &dm_.cdsServico,
                           &dm_.cdsServicoPesquisa,
                           &dm_.cdsCadNFSe,
                           &dm_.cdsCadNFSeServico,
                           &dm_.cdsGridNFSe};
  for (TClientDataSet* cds : all) {
    SCOPED_TRACE(cds->CommandText());
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names every data
    // set whose SQL does not fit the structure, each with its command text from the trace.
    EXPECT_NO_THROW(cds->Open());
  }
  EXPECT_EQ(dm_.cdsUF.RecordCount(), 28);
}

TEST_F(TdmTest, ExistenceChecksBindTheirValuesAndRaiseOnDatabaseErrors) {
  Connect();
  // The product check looks only within this company, which is why the code OUTRA, stored for
  // company 2, is not found below.
  dm_.idEmpresa = "1";
  Exec("INSERT INTO PRODUTOS (PROD_ID, PROD_CODIGO, PROD_FK_EMPRESA) VALUES (1, 'X''1', 1)");
  Exec("INSERT INTO PRODUTOS (PROD_ID, PROD_CODIGO, PROD_FK_EMPRESA) VALUES (2, 'OUTRA', 2)");
  Exec("INSERT INTO USUARIO (USU_ID, USU_LOGIN) VALUES (1, 'joão')");
  EXPECT_TRUE(dm_.TemProdutoCadastrado("X'1"));
  EXPECT_FALSE(dm_.TemProdutoCadastrado("OUTRA")) << "a code of another company";
  // The whole text is compared as one value. Were it pasted into the SQL, the OR would match a row
  // and the answer would be true.
  EXPECT_FALSE(dm_.TemProdutoCadastrado("X' OR '1'='1"));
  EXPECT_TRUE(dm_.TemUsuario("joão"));
  EXPECT_FALSE(dm_.TemUsuario("maria"));
  int64_t sp = 0;
  {
    // The inner block ends the query before the connection is used further and finally closed.
    TSQLQuery q(dm_.FDConexao);
    q.SetSQL("SELECT UF_ID FROM UF WHERE UF_SIGLA = 'SP'");
    q.Open();
    sp = q.FieldByName("UF_ID").AsInteger();
  }
  EXPECT_TRUE(dm_.TemMunicipioCadastrado("3550308", sp));
  // The municipality must match on both code and state: the same code with the next state id is
  // not found.
  EXPECT_FALSE(dm_.TemMunicipioCadastrado("3550308", sp + 1));
  EXPECT_FALSE(dm_.TemNFImportada("1", "1", 1));
  EXPECT_EQ(dm_.getPFCP("SP"), TDecimal()) << "a state without percentage";

  // TemEmpresa takes a condition written by the caller, using the alias e, with its values kept
  // apart in the parameters. The same condition is run twice with only the value changed.
  TParams p;
  p.Add("cnpj").SetAsString("11222333000181");
  Exec("INSERT INTO EMPRESA (EMP_ID, EMP_CNPJ, EMP_SITUACAO) VALUES (1, '11222333000181', 'A')");
  EXPECT_TRUE(dm_.TemEmpresa("e.emp_cnpj = :cnpj", p));
  p.ParamByName("cnpj").SetAsString("x' or 'a'='a");
  EXPECT_FALSE(dm_.TemEmpresa("e.emp_cnpj = :cnpj", p));

  // Closing the connection forces an error inside the lookup. It has to surface as an exception,
  // since a plain false would let a caller take an existing login for a free one.
  dm_.FDConexao.Close();
  try {
    dm_.TemUsuario("joão");
    FAIL() << "a database error answered 'not found'";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao consultar o cadastro. Conexão com o banco de dados não está aberta.");
  }
}

// The win_ptbr collation makes LIKE ignore case and accents: "%SAO JOAO%" finds "Açougue São
// João". The doubled quote occurs only in the INSERT literal; the bound pattern carries a single
// one.
TEST_F(TdmTest, SearchWithTypedQuotesAndAccents) {
  Connect();
  Exec(
      "INSERT INTO DESTINATARIO (DEST_ID, DEST_RAZAO, DEST_FK_EMPRESA) VALUES (1, 'Padaria "
      "D''Ávila Ltda', 1)");
  Exec(
      "INSERT INTO DESTINATARIO (DEST_ID, DEST_RAZAO, DEST_FK_EMPRESA) VALUES (2, 'Açougue São "
      "João', 1)");
  struct Row {
    const char* name;
    std::string pattern;
    std::vector<int64_t> ids;
  };
  const Row rows[] = {
      {"quote typed, accent omitted", "padaria d'avila%", {1}},
      {"contains, no accents, upper case", "%SAO JOAO%", {2}},
      {"quote alone finds the quoted name", "%'%", {1}},
      {"nothing", "%zzz%", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The data set is reused for each row, so it is closed before its command and parameters are
    // set again.
    dm_.cdsDestinatario.Close();
    dm_.cdsDestinatario.SetCommandText(
        "select d.* from destinatario d where d.dest_fk_empresa = :emp and d.dest_razao collate "
        "win_ptbr like :texto order by d.dest_id");
    dm_.cdsDestinatario.Params.ParamByName("emp").SetAsInteger(1);
    dm_.cdsDestinatario.Params.ParamByName("texto").SetAsString(r.pattern);
    dm_.cdsDestinatario.Open();
    std::vector<int64_t> got;
    for (dm_.cdsDestinatario.First(); !dm_.cdsDestinatario.Eof(); dm_.cdsDestinatario.Next())
      got.push_back(dm_.cdsDestinatario.FieldByName("DEST_ID").AsInteger());
    EXPECT_EQ(got, r.ids);
  }
}

TEST_F(TdmTest, DuplicateLoginIsReportedAndNothingIsWritten) {
  Connect();
  auto& cds = dm_.cdsUsuario;
  cds.Open();
  // The third login repeats the first. All three rows are only posted to the data set here; the
  // clash shows up when ApplyUpdates sends them to the database.
  for (const char* login : {"ana", "bia", "ana"}) {
    cds.Append();
    cds.FieldByName("USU_ID").SetAsInteger(dm_.geraID("GERA_ID_USUARIO"));
    cds.FieldByName("USU_LOGIN").SetAsString(login);
    cds.FieldByName("USU_SENHA").SetAsString(TacUtils::CriptDecript("E", "segredo", "1"));
    cds.Post();
  }
  try {
    cds.ApplyUpdates(0);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "O Login informado já está sendo usado por outro usuário!");
  }
  // Counts in the database itself, not in the data set, which holds the posted rows. Zero means
  // that "ana" and "bia" were rolled back along with the duplicate.
  TSQLQuery q(dm_.FDConexao);
  q.SetSQL("SELECT COUNT(*) AS N FROM USUARIO");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
}

TEST_F(TdmTest, ProductFCPRowsComeOnlyFromTheProcedure) {
  Connect();
  // Only RJ gets a percentage, so the rates read below are 2 for RJ and zero for SP.
  Exec("UPDATE UF SET UF_PERCENT_FCP = 2 WHERE UF_SIGLA = 'RJ'");
  Exec("INSERT INTO PRODUTOS (PROD_ID, PROD_CODIGO, PROD_FK_EMPRESA) VALUES (7, 'P7', 1)");
  dm_.GeraRegistroProdFCP(7);
  dm_.GeraRegistroProdFCP(7);  // a second run adds nothing
  ASSERT_TRUE(dm_.getProdUFFCP(7));
  // One row fewer than the 28 states that cdsUF opens with, and still 27 after the second run.
  EXPECT_EQ(dm_.cdsProdFCP.RecordCount(), 27);
  EXPECT_EQ(dm_.getAliqProdFCP(7, "RJ"), TDecimal(2));
  EXPECT_EQ(dm_.getAliqProdFCP(7, "SP"), TDecimal());
  dm_.getProdUFFCP(7);
  // Append is expected to have no effect: the state stays dsBrowse and the count stays 27, so a
  // grid bound to this data set cannot add rows.
  dm_.cdsProdFCP.Append();
  EXPECT_EQ(dm_.cdsProdFCP.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(dm_.cdsProdFCP.RecordCount(), 27);
  dm_.DeleteRegistroProduto(7);
  EXPECT_FALSE(dm_.TemProdutoCadastrado("P7"));
}

TEST_F(TdmTest, ConfigurationOfTheSelectedCompany) {
  Connect();
  // The state id is looked up by its abbreviation instead of being written as a number, so the row
  // joins to SP whatever id the script gave it.
  Exec(
      "INSERT INTO CONFIGURACAO_SISTEMA (CONFIG_FK_EMPRESA, CONFIG_AMBIENTE, CONFIG_CNPJ_CONTABIL, "
      "CONFIG_FK_UF_WEB_SERVICE) SELECT 5, 'H', '11222333000181', UF_ID FROM UF WHERE UF_SIGLA = "
      "'SP'");
  dm_.idEmpresa = "4";
  EXPECT_FALSE(dm_.CarregaConfiguracao());
  dm_.idEmpresa = "5";
  ASSERT_TRUE(dm_.CarregaConfiguracao());
  EXPECT_EQ(dm_.cdsConfig.FieldByName("CONFIG_AMBIENTE").AsString(), "H");
  EXPECT_EQ(dm_.cdsConfig.FieldByName("UF_SIGLA").AsString(), "SP");
  EXPECT_EQ(dm_.cdsConfig.FieldByName("UF_COD_IBGE").AsInteger(), 35);
  // The column holds 14 bare digits; the punctuation belongs to the display text alone.
  EXPECT_EQ(dm_.cdsConfig.FieldByName("CONFIG_CNPJ_CONTABIL").DisplayText(), "11.222.333/0001-81");
  // the row is edited and applied as the configuration screen does
  dm_.cdsConfig.Edit();
  dm_.cdsConfig.FieldByName("CONFIG_AMBIENTE").SetAsString("P");
  dm_.cdsConfig.Post();
  EXPECT_EQ(dm_.cdsConfig.ApplyUpdates(0), 0);
  // Loading again reads the row back from the database, which proves that the edit was stored and
  // not just kept in memory.
  ASSERT_TRUE(dm_.CarregaConfiguracao());
  EXPECT_EQ(dm_.cdsConfig.FieldByName("CONFIG_AMBIENTE").AsString(), "P");
}

TEST_F(TdmTest, ChamaExeStartsWithAnArgumentVector) {
  EXPECT_FALSE(dm_.ChamaExe("Lumeport", "1 0 - FALSE"));
  const fs::path prog = folder_.Folder() / "Lumeport";
  const fs::path out = folder_.Folder() / "args.txt";
  {
    // The block closes the stream, so the script is complete on disk before it is started.
    std::ofstream f(prog);
    // The script writes each argument in brackets to a .tmp file and then renames it. The rename
    // makes args.txt appear in one step, so the waiting loop cannot read a half-written file.
    f << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" << out.string() << ".tmp\"\n"
      << "mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  }
  fs::permissions(prog, fs::perms::owner_all);
  // The string form is split at blanks into four arguments. The third holds shell syntax that
  // would create a file named x if a shell ever read it.
  EXPECT_TRUE(dm_.ChamaExe("Lumeport", "12 0 a@b.com;$(touch${IFS}x) FALSE"));
  // ChamaExe does not wait for the program to end, so the test polls for up to 100 × 50 ms, five
  // seconds.
  for (int i = 0; i < 100 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[12]\n[0]\n[a@b.com;$(touch${IFS}x)]\n[FALSE]\n");
  EXPECT_FALSE(fs::exists(folder_.Folder() / "x")) << "no shell read the arguments";
  // the vector form keeps a value with blanks as one argument
  fs::remove(out);
  EXPECT_TRUE(dm_.ChamaExe("Lumeport", std::vector<std::string>{"5", "dois  nomes", ""}));
  // This wait depends on the earlier output having been removed; otherwise it would end at once
  // and the old arguments would be read.
  for (int i = 0; i < 100 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in2(out);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>()),
            "[5]\n[dois  nomes]\n[]\n");
  EXPECT_FALSE(dm_.ChamaExe("../Lumeport", "1")) << "only programs of the program folder";
  // Taking away the execute permission leaves a file that exists but cannot be started, a
  // different case from the missing one at the top.
  fs::permissions(prog, fs::perms::owner_read);
  EXPECT_FALSE(dm_.ChamaExe("Lumeport", "1")) << "a program that cannot start is reported";
}
