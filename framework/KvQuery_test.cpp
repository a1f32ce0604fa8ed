// The query wrappers and entity bases of the framework, on Firebird (embedded and server).
#include "framework/KvQuery.h"

#include <gtest/gtest.h>

#include "framework/KvQueryFD.h"
#include "framework/KvSuperClassFD.h"
#include "framework/TClassUtils.h"
#include "framework/testsupport/BaseERP.h"

namespace {

TEST(TKvQuery, BlankTextsAreRefusedBeforeTheDatabase) {
  // A named variable is needed even for a null connection, since TKvQuery keeps its address and
  // reads it at each operation.
  KvTipos::TPointerConnection nenhuma = nullptr;
  TKvQuery q(nenhuma);
  EXPECT_EQ(MensagemDe([&] { q.LoadData("*", "FAT_NF", "  ", false); }),
            "Valor para pesquisa não informado.");
  EXPECT_EQ(MensagemDe([&] { q.LoadData(" ", false); }), "String de pesquisa não informada.");
  EXPECT_EQ(MensagemDe([&] { q.ExecutaSQL(""); }), "Comando SQL não informado.");
  // LoadData answers false for a null connection, while Count below goes through Exige and raises.
  EXPECT_FALSE(q.LoadData("select 1 from RDB$DATABASE", false)) << "no connection: false";
  TKvQueryFD fd(nullptr);
  EXPECT_EQ(MensagemDe([&] { fd.Count("FNF_ID", "FAT_NF", ""); }),
            "Ocorreu algum erro ao buscar as informações no banco de dados: Conexão com o banco "
            "de dados não está aberta.")
      << "a read without a connection reports it instead of answering 0";
}

class TConsultas : public TTesteERP {};

TEST_P(TConsultas, CountsAndTheLastRegisteredValue) {
  TKvQuery q(c_);
  EXPECT_EQ(q.Count("FNF_ID", "FAT_NF", ""), 0);
  EXPECT_EQ(q.LastRegister("FNF_ID", "FNF_NUMERO", "FAT_NF", ""), "Tabela Vazia");
  erp_->Executa({"insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA, FNF_NUMERO) values (1, 1, 10)",
                 "insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA, FNF_NUMERO) values (2, 1, 20)",
                 "insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA, FNF_NUMERO) values (3, 2, 30)"});
  // Lower-case names are accepted, because they are matched against the database's own before the
  // SQL is built; the next call shows that "*" is accepted as a key.
  EXPECT_EQ(q.Count("fnf_id", "fat_nf", ""), 3);
  EXPECT_EQ(q.Count("*", "FAT_NF", "FNF_FK_EMPRESA = 1"), 2);
  EXPECT_EQ(q.LastRegister("FNF_ID", "FNF_NUMERO", "FAT_NF", ""), "30");
  EXPECT_EQ(q.LastRegister("FNF_ID", "FNF_NUMERO", "FAT_NF", "FNF_FK_EMPRESA = 1"), "20")
      << "the highest key among the rows the conditions keep";
  // The whole text is taken as one table name, which does not exist, so the second statement in it
  // does not run; the count of 3 further down confirms it.
  EXPECT_EQ(MensagemDe([&] { q.Count("FNF_ID", "FAT_NF; delete from FAT_NF", ""); }),
            "Ocorreu algum erro ao buscar as informações no banco de dados: Tabela \"FAT_NF; "
            "delete from FAT_NF\" não encontrada no banco de dados.");
  // NADA is no column, so the database refuses the statement. Only the start is compared, as the
  // rest is the database's own wording: rfind with position 0 gives 0 just when the text begins
  // with the prefix.
  EXPECT_EQ(MensagemDe([&] {
              q.Count("FNF_ID", "FAT_NF", "NADA = 1");
            }).rfind("Ocorreu algum erro ao buscar as informações no banco de dados: ", 0),
            0u);
  EXPECT_EQ(erp_->Valor("select count(*) from FAT_NF"), "3");
  TKvQueryFD fd(c_);
  EXPECT_EQ(fd.Count("FNF_ID", "FAT_NF", ""), 3);
  EXPECT_EQ(fd.GetID("GERA_ID_NF") + 1, fd.GetID("GERA_ID_NF"));
  EXPECT_EQ(MensagemDe([&] { fd.GetID("GERA_ID_NADA"); }),
            "Erro ao gerar a chave com GERA_ID_NADA: Procedimento \"GERA_ID_NADA\" não "
            "encontrado no banco de dados.");
}

TEST_P(TConsultas, LoadEditAndWriteBack) {
  erp_->Executa({"insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA) values (1, 1)",
                 "insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA) values (2, 1)"});
  TKvQuery q(c_);
  ASSERT_TRUE(
      q.LoadData("FNF_ID, FNF_FK_EMPRESA, FNF_EMITIDA", "FAT_NF", "FNF_FK_EMPRESA = 1", false));
  // No match gives false and still replaces the loaded rows with an empty set, which is why the
  // rows are loaded again before the edit.
  EXPECT_FALSE(q.LoadData("*", "FAT_NF", "FNF_FK_EMPRESA = 9", false));
  // The order puts the cursor on FNF_ID 1, and the Next further down then reaches FNF_ID 2.
  ASSERT_TRUE(q.LoadData("select * from FAT_NF order by FNF_ID", false));
  q.Data().Edit();
  q.Data().FieldByName("FNF_EMITIDA").SetAsString("E");
  q.Data().Post();
  // Post keeps the change in the data set; it reaches the table here, which the next line checks
  // by reading the database itself.
  EXPECT_TRUE(q.Gravar());
  EXPECT_EQ(erp_->Valor("select FNF_EMITIDA from FAT_NF where FNF_ID = 1"), "E");

  // a refused row is reported and nothing of the write stays
  q.Data().Next();
  // One write now carries two changes: this update of row 2 and an added row whose key is already
  // taken.
  q.Data().Edit();
  q.Data().FieldByName("FNF_EMITIDA").SetAsString("C");
  q.Data().Post();
  q.Data().Append();
  q.Data().FieldByName("FNF_ID").SetAsInteger(1);  // the key of another row
  q.Data().FieldByName("FNF_FK_EMPRESA").SetAsInteger(1);
  q.Data().FieldByName("FNF_EMITIDA").SetAsString("0");
  q.Data().FieldByName("FNF_ES").SetAsString("S");
  q.Data().Post();
  const std::string erro = MensagemDe([&] { q.Gravar(); });
  EXPECT_EQ(erro.rfind("Ocorreu algum erro ao tentar salvar os dados com a seguinte mensagem: ", 0),
            0u)
      << erro;
  // Row 2 still holding "0" and not "C" shows that the refused insert took the update with it.
  EXPECT_EQ(erp_->Valor("select FNF_EMITIDA from FAT_NF where FNF_ID = 2"), "0");
  EXPECT_EQ(erp_->Valor("select count(*) from FAT_NF"), "2");

  TKvQueryFD fd(c_);
  // One row is loaded, so the current row that Excluir deletes is FNF_ID 2, and one of the two
  // rows in the table remains.
  ASSERT_TRUE(fd.LoadData("select * from FAT_NF where FNF_ID = 2", false));
  EXPECT_TRUE(fd.Excluir());
  EXPECT_EQ(erp_->Valor("select count(*) from FAT_NF"), "1");
  // NADA is no table; the failure of a direct statement carries the prefix of TKvQueryFD's writes.
  EXPECT_EQ(MensagemDe([&] { fd.ExecutaSQL("update NADA set X = 1"); }).rfind("Erro. ", 0), 0u);
}

TEST_P(TConsultas, TheCallersTransactionIsUsedAndLeftOpen) {
  TKvQueryFD fd(c_);
  TKvTransacao t(c_);
  t.StartTransaction();
  EXPECT_TRUE(fd.ExecutaSQL("insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA) values (5, 1)", &t));
  // LoadData takes no transaction, yet it works on the connection where t is active, and so finds
  // the uncommitted row 5.
  EXPECT_TRUE(fd.LoadData("select * from FAT_NF", false)) << "it sees its own transaction's row";
  EXPECT_TRUE(t.Active()) << "not committed by the wrapper";
  // The rollback can remove the row only if ExecutaSQL left it uncommitted, so the count of 0
  // proves that it did.
  t.Rollback();
  EXPECT_EQ(erp_->Valor("select count(*) from FAT_NF"), "0");
  // without one given: one of its own, committed
  TKvQuery q(c_);
  EXPECT_TRUE(q.ExecutaSQL("insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA) values (6, 1)"));
  // The transaction made for the statement has ended, and the row found next shows that it ended
  // in a commit.
  EXPECT_FALSE(erp_->Conexao().InTransaction());
  EXPECT_EQ(erp_->Valor("select count(*) from FAT_NF"), "1");
}

TEST_P(TConsultas, PooledEntityBases) {
  // Has to come before the entity is built, since its constructor opens the connection by the
  // pool's name.
  erp_->RegistraPool();
  erp_->Executa({"insert into FAT_NF (FNF_ID, FNF_FK_EMPRESA, FNF_NUMERO) values (7, 1, 70)"});
  // Reader is protected in the base, so a local class opens it to the test.
  struct TEntidade : TKvSuperClassFD {
    using TKvSuperClassFD::TKvSuperClassFD;
    TKvQueryFD& Leitor() { return *Reader; }
  };
  TEntidade e(kv::TClassUtils::kPool);
  ASSERT_TRUE(e.Conexao()->Connected());
  EXPECT_EQ(e.Leitor().Count("FNF_ID", "FAT_NF", ""), 1);
  EXPECT_EQ(e.getMemTable("  "), nullptr);
  // The table returned is a copy of its own: the reader that fetched the rows is gone by the time
  // it is checked.
  auto tabela = e.getMemTable("select FNF_ID, FNF_NUMERO from FAT_NF");
  ASSERT_NE(tabela, nullptr);
  EXPECT_EQ(tabela->RecordCount(), 1);
  EXPECT_EQ(tabela->FieldByName("FNF_NUMERO").AsInteger(), 70);

  TKvConexao ligada;
  // Connected before the entity sees it, so the constructor skips Prepara; the name and the Pooled
  // flag checked below would show a change.
  ASSERT_TRUE(kv::TClassUtils::ConfiguraConexao(ligada, erp_->Base().Local(), "", ""));
  TEntidade daConexao(ligada);
  EXPECT_EQ(ligada.ConnectionName, "FBConnection") << "a connected connection is left as it is";
  EXPECT_FALSE(ligada.Pooled);

  // An unknown definition does not make the constructor throw. The entity stays unconnected, and
  // the first read raises through Exige.
  TEntidade semPool("NADA");
  EXPECT_FALSE(semPool.Conexao()->Connected());
  EXPECT_THROW(semPool.Leitor().Count("FNF_ID", "FAT_NF", ""), std::runtime_error);
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TConsultas);

}  // namespace
