/*
 * Runs the cached data set through edits, applies, conflicts, filters and refreshes, and checks
 * both sides: the cache through its own fields and counts, the database through a separate query
 * that reads the product table back. Each test that needs a database builds its own from the same
 * small schema, so none sees another's rows. The usual path is open, move with Locate, edit, Post,
 * then ApplyUpdates, with the table compared after it. Expected counts and texts depend on the
 * exact seed rows.
 */
#include "platform/data/TClientDataSet.h"

#include <gtest/gtest.h>

#include "platform/data/testsupport/TempDatabase.h"

namespace {

// The tests lean on details of these rows: the unique PROD_CODIGO makes the failing inserts fail,
// its NOT NULL drives the required check, the default 'A' fills rows inserted without a situation,
// and product 3 is the one with no UF and situation 'I'. A seed row added or changed here shifts
// the expected counts and texts below.
const std::vector<std::string> kSchema = {
    "CREATE TABLE UF (UF_ID INTEGER NOT NULL PRIMARY KEY, UF_SIGLA CHAR(2))",
    "CREATE TABLE PRODUTOS (PROD_ID INTEGER NOT NULL PRIMARY KEY, "
    "PROD_CODIGO VARCHAR(20) NOT NULL UNIQUE, PROD_DESCRICAO VARCHAR(120) COLLATE WIN_PTBR, "
    "PROD_VALOR_UNITARIO NUMERIC(18,10), PROD_FK_UF INTEGER REFERENCES UF(UF_ID), "
    "PROD_SITUACAO CHAR(1) DEFAULT 'A')",
    "INSERT INTO UF VALUES (1, 'SP')",
    "INSERT INTO PRODUTOS VALUES (1, 'A1', 'Açúcar', 3.5, 1, 'A')",
    "INSERT INTO PRODUTOS VALUES (2, 'B2', 'Feijão', 8.25, 1, 'A')",
    "INSERT INTO PRODUTOS VALUES (3, 'C3', 'Arroz', 5, NULL, 'I')",
};

// The LEFT JOIN keeps product 3, whose PROD_FK_UF is null; an inner join would return two rows
// instead of three. UF_SIGLA comes from the second table, which gives the tests a column that must
// stay out of the update.
const char* kSelect =
    "SELECT P.*, U.UF_SIGLA FROM PRODUTOS P LEFT JOIN UF U ON U.UF_ID = P.PROD_FK_UF "
    "ORDER BY P.PROD_ID";

// Reads the table by a query of its own, so the result shows what the database holds and not what
// a data set has cached. A null gives an empty part: a product with only id, code and situation
// reads "5|E5|||A". The order by PROD_ID lets callers compare whole lists or pick a row by
// position.
std::vector<std::string> Table(TDBConnection& c) {
  TSQLQuery q(c);
  q.SetSQL(
      "SELECT PROD_ID, PROD_CODIGO, PROD_DESCRICAO, PROD_VALOR_UNITARIO, PROD_SITUACAO "
      "FROM PRODUTOS ORDER BY PROD_ID");
  q.Open();
  std::vector<std::string> out;
  for (const auto& r : q.Rows())
    out.push_back(r[0].AsString() + "|" + r[1].AsString() + "|" + r[2].AsString() + "|" +
                  r[3].AsString() + "|" + r[4].AsString());
  return out;
}

}  // namespace

TEST(TClientDataSet, CachedRoundTripWritesOnlyOnApply) {
  TTempDatabase db(kSchema);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText(kSelect);
  cds.Open();
  ASSERT_EQ(cds.RecordCount(), 3);
  EXPECT_EQ(cds.FieldByName("PROD_DESCRICAO").AsString(), "Açúcar");

  cds.Append();
  cds.FieldByName("PROD_ID").SetAsInteger(4);
  // The quote would end a literal if the value were pasted into the statement text; as a bound
  // parameter it arrives unchanged.
  cds.FieldByName("PROD_CODIGO").SetAsString("D'4");
  cds.FieldByName("PROD_DESCRICAO").SetAsString("Café “extra”");
  // Eighteen digits, 8 before the point and 10 after, fill NUMERIC(18,10) completely. A double
  // cannot hold that many reliably, so a conversion through floating point on the way would show
  // in the final comparison.
  cds.FieldByName("PROD_VALOR_UNITARIO").SetAsString("12345678.1234567891");
  cds.Post();
  ASSERT_TRUE(cds.Locate("PROD_ID", {TDBValue::Integer(2)}));
  cds.Edit();
  cds.FieldByName("PROD_DESCRICAO").SetAsString("Feijão preto");
  cds.FieldByName("UF_SIGLA").SetAsString("XX");  // joined column: never written
  cds.Post();
  ASSERT_TRUE(cds.Locate("PROD_ID", {TDBValue::Integer(3)}));
  cds.Delete();
  EXPECT_EQ(cds.ChangeCount(), 3);
  EXPECT_EQ(Table(db.Connection()).size(), 3u) << "nothing written before ApplyUpdates";

  EXPECT_EQ(cds.ApplyUpdates(0), 0);
  EXPECT_EQ(cds.ChangeCount(), 0);
  cds.MergeChangeLog();
  // Refresh raises while changes are pending, so it has to follow the apply. It also replaces the
  // cached "XX" in UF_SIGLA with the joined value, which is why "SP" is expected at the end.
  cds.Refresh();
  EXPECT_EQ(Table(db.Connection()),
            (std::vector<std::string>{"1|A1|Açúcar|3.5|A", "2|B2|Feijão preto|8.25|A",
                                      "4|D'4|Café “extra”|12345678.1234567891|A"}))
      << "the null situation of the new row took the column default";
  EXPECT_EQ(cds.RecordCount(), 3);
  ASSERT_TRUE(cds.Locate("PROD_ID", {TDBValue::Integer(2)}));
  EXPECT_EQ(cds.FieldByName("UF_SIGLA").AsString(), "SP");
}

TEST(TClientDataSet, ChangeBySomeoneElseIsAConflictAndNothingIsWritten) {
  TTempDatabase db(kSchema);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText(kSelect);
  cds.Open();
  auto other = db.Connect();
  TSQLQuery::Exec(*other, "UPDATE PRODUTOS SET PROD_DESCRICAO = 'Açúcar mascavo' WHERE PROD_ID = 1",
                  {});

  cds.Append();  // a good row before the conflicting one
  cds.FieldByName("PROD_ID").SetAsInteger(9);
  cds.FieldByName("PROD_CODIGO").SetAsString("Z9");
  cds.Post();
  ASSERT_TRUE(cds.Locate("PROD_ID", {TDBValue::Integer(1)}));
  cds.Edit();
  // The edit touches only the price, while the other connection changed the description. The
  // default upWhereAll also compares the description as it was read, "Açúcar", with the stored
  // "Açúcar mascavo", so no row matches. With upWhereChanged or upWhereKeyOnly this update would
  // find its row.
  cds.FieldByName("PROD_VALOR_UNITARIO").SetAsDecimal(TDecimal::FromString("4.10"));
  cds.Post();

  std::vector<std::string> reported;
  // This handler only records the message and returns, so ApplyUpdates ends normally and reports
  // the failure as its result.
  cds.OnReconcileError = [&](TClientDataSet&, const std::string& msg, TUpdateKind) {
    reported.push_back(msg);
  };
  EXPECT_EQ(cds.ApplyUpdates(0), 1);
  EXPECT_EQ(reported,
            std::vector<std::string>{"Registro não encontrado ou alterado por outro usuário."});
  EXPECT_EQ(cds.ChangeCount(), 2) << "the log is kept for another try";
  EXPECT_EQ(Table(db.Connection()),
            (std::vector<std::string>{"1|A1|Açúcar mascavo|3.5|A", "2|B2|Feijão|8.25|A",
                                      "3|C3|Arroz|5|I"}))
      << "the good insert was undone with the failing update";

  // the operator decides to keep the other change and drops his own
  cds.CancelUpdates();
  EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST(TClientDataSet, FailingRowUndoesTheWholeApply) {
  TTempDatabase db(kSchema);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText("SELECT * FROM PRODUTOS ORDER BY PROD_ID");
  cds.Open();
  ASSERT_TRUE(cds.Locate("PROD_ID", {TDBValue::Integer(3)}));
  cds.Delete();
  cds.Append();
  cds.FieldByName("PROD_ID").SetAsInteger(5);
  cds.FieldByName("PROD_CODIGO").SetAsString("E5");
  cds.Post();
  cds.Append();
  cds.FieldByName("PROD_ID").SetAsInteger(6);
  cds.FieldByName("PROD_CODIGO").SetAsString("A1");  // unique code already taken
  cds.Post();
  // Raising here makes the failure leave ApplyUpdates as this exception instead of as a count. Of
  // the three logged changes only the insert of product 6 can fail, hence the expected kind.
  cds.OnReconcileError = [](TClientDataSet&, const std::string& msg, TUpdateKind kind) {
    EXPECT_EQ(kind, TUpdateKind::ukInsert);
    throw std::runtime_error("Erro no cadastro de produto. " + msg);
  };
  try {
    cds.ApplyUpdates(0);
    FAIL() << "the duplicate code was accepted";
  } catch (const std::runtime_error& e) {
    // rfind with position 0 looks for the prefix at the very start only, so 0 means the text
    // begins with it.
    EXPECT_EQ(std::string(e.what()).rfind("Erro no cadastro de produto. ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find("UNIQUE"), std::string::npos) << e.what();
  }
  // Three rows means that the valid delete of product 3 and the valid insert of product 5 were
  // undone along with the duplicate.
  EXPECT_EQ(Table(db.Connection()).size(), 3u);
  // An exception out of the handler must not leave the transaction open: StartTransaction refuses
  // to begin while another is active, and the same connection is used again for the second apply.
  EXPECT_FALSE(db.Connection().InTransaction());
  EXPECT_EQ(cds.ChangeCount(), 3);

  // corrected, the same log applies
  ASSERT_TRUE(cds.Locate("PROD_ID", {TDBValue::Integer(6)}));
  cds.Edit();
  cds.FieldByName("PROD_CODIGO").SetAsString("F6");
  cds.Post();
  // Without the handler, a failure in the second apply would show as a nonzero result.
  cds.OnReconcileError = nullptr;
  EXPECT_EQ(cds.ApplyUpdates(0), 0);
  EXPECT_EQ(Table(db.Connection()),
            (std::vector<std::string>{"1|A1|Açúcar|3.5|A", "2|B2|Feijão|8.25|A", "5|E5|||A",
                                      "6|F6|||A"}));
}

TEST(TClientDataSet, NegativeMaxErrorsWritesWhatItCan) {
  TTempDatabase db(kSchema);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText("SELECT * FROM PRODUTOS ORDER BY PROD_ID");
  cds.Open();
  cds.Append();
  cds.FieldByName("PROD_ID").SetAsInteger(7);
  cds.FieldByName("PROD_CODIGO").SetAsString("B2");
  cds.Post();
  cds.Append();
  cds.FieldByName("PROD_ID").SetAsInteger(8);
  cds.FieldByName("PROD_CODIGO").SetAsString("H8");
  cds.Post();
  // Product 7 reuses the code of product 2 and fails, yet product 8 after it is still written: 3 +
  // 1 = 4 rows in the table, and one change left in the log.
  EXPECT_EQ(cds.ApplyUpdates(-1), 1);
  EXPECT_EQ(cds.ChangeCount(), 1);
  EXPECT_EQ(Table(db.Connection()).size(), 4u);
}

TEST(TClientDataSet, PostChecksRequiredColumnsAndCancelDropsTheEdit) {
  TTempDatabase db(kSchema);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText("SELECT * FROM PRODUTOS ORDER BY PROD_ID");
  cds.Open();
  cds.Append();
  cds.FieldByName("PROD_ID").SetAsInteger(10);
  try {
    cds.Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "O campo PROD_CODIGO deve ter um valor.");
  }
  // A refused Post leaves the insert open with its values, so the missing one can be filled in;
  // here Cancel ends it, and the setter then raises because nothing is being edited.
  EXPECT_EQ(cds.State(), TDataSetState::dsInsert);
  cds.Cancel();
  EXPECT_EQ(cds.RecordCount(), 3);
  EXPECT_THROW(cds.FieldByName("PROD_CODIGO").SetAsString("x"), EDatabaseError);
  cds.Edit();
  cds.FieldByName("PROD_DESCRICAO").SetAsString("mudado");
  cds.Cancel();
  EXPECT_EQ(cds.FieldByName("PROD_DESCRICAO").AsString(), "Açúcar");
  EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST(TClientDataSet, RefreshRefusesPendingChangesAndShowsOtherUsersRows) {
  TTempDatabase db(kSchema);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText("SELECT * FROM PRODUTOS WHERE PROD_SITUACAO = :sit ORDER BY PROD_ID");
  cds.Params.ParamByName("sit").SetAsString("A");
  cds.Open();
  EXPECT_EQ(cds.RecordCount(), 2);
  cds.Last();
  // PROD_SITUACAO is omitted, so the default 'A' applies and the new row meets the :sit condition.
  // It sorts after product 2, which was the last record, so a refresh that simply went to the end
  // would land on 11.
  TSQLQuery::Exec(db.Connection(), "INSERT INTO PRODUTOS (PROD_ID, PROD_CODIGO) VALUES (11, 'K')",
                  {});
  cds.Refresh();
  EXPECT_EQ(cds.RecordCount(), 3);
  EXPECT_EQ(cds.FieldByName("PROD_ID").AsInteger(), 2) << "the current record stays";
  cds.Edit();
  cds.FieldByName("PROD_CODIGO").SetAsString("X");
  cds.Post();
  try {
    cds.Refresh();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "É preciso gravar as alterações antes de atualizar os dados.");
  }
}

TEST(TClientDataSet, FilterSortAndLocate) {
  TTempDatabase db(kSchema);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText("SELECT * FROM PRODUTOS");
  cds.Open();
  cds.SetIndexFieldNames("PROD_DESCRICAO");
  std::vector<std::string> order;
  for (cds.First(); !cds.Eof(); cds.Next())
    order.push_back(cds.FieldByName("PROD_CODIGO").AsString());
  // The second letter decides between the first two: 'r' is byte 0x72, while 'ç' begins with 0xC3
  // in UTF-8, so "Arroz" precedes "Açúcar".
  EXPECT_EQ(order, (std::vector<std::string>{"C3", "A1", "B2"}));  // Arroz, Açúcar (bytes), Feijão
  // a named descending index, and the field names again
  cds.AddIndexDef({"PROD_DESCRICAO_INV", "PROD_DESCRICAO", true});
  cds.SetIndexName("prod_descricao_inv");
  EXPECT_EQ(cds.IndexFieldNames(), "");
  order.clear();
  for (cds.First(); !cds.Eof(); cds.Next())
    order.push_back(cds.FieldByName("PROD_CODIGO").AsString());
  EXPECT_EQ(order, (std::vector<std::string>{"B2", "A1", "C3"}));
  EXPECT_THROW(cds.SetIndexName("OUTRO"), EDatabaseError);
  cds.SetIndexFieldNames("PROD_DESCRICAO");
  EXPECT_EQ(cds.IndexName(), "");
  cds.First();
  EXPECT_EQ(cds.FieldByName("PROD_CODIGO").AsString(), "C3");

  cds.OnFilterRecord = [](TClientDataSet& d) {
    return d.FieldByName("PROD_SITUACAO").AsString() == "A";
  };
  cds.SetFiltered(true);
  EXPECT_EQ(cds.RecordCount(), 2);
  // C3 is still cached, but its situation 'I' hides it, and Locate searches visible records only.
  EXPECT_FALSE(cds.Locate("PROD_CODIGO", {TDBValue::Text("C3")}));
  cds.SetFiltered(false);
  // The options are CaseInsensitive, then PartialKey. "feij" finds "Feijão" only with both;
  // without the partial match the whole text has to be equal.
  EXPECT_TRUE(cds.Locate("PROD_DESCRICAO", {TDBValue::Text("feij")}, {true, true}));
  EXPECT_EQ(cds.FieldByName("PROD_ID").AsInteger(), 2);
  EXPECT_FALSE(cds.Locate("PROD_DESCRICAO", {TDBValue::Text("feij")}, {true, false}));
}

TEST(TClientDataSet, InMemoryDataSet) {
  TClientDataSet cds;
  cds.AddFieldDef({"NOME", TFieldType::ftString, 30, 0, "", false});
  cds.AddFieldDef({"VALOR", TFieldType::ftFMTBcd, 15, 2, "", false});
  cds.CreateDataSet();
  cds.Append();
  cds.FieldByName("NOME").SetAsString("x");
  cds.FieldByName("VALOR").SetAsString("0.1");
  cds.Post();
  cds.Append();
  cds.FieldByName("VALOR").SetAsString("0.2");
  cds.Post();
  TDecimal sum;
  for (cds.First(); !cds.Eof(); cds.Next()) sum += cds.FieldByName("VALOR").AsDecimal();
  // Binary floating point would give 0.30000000000000004 for 0.1 + 0.2; the decimal sum is exact.
  EXPECT_EQ(sum.ToString(), "0.3");
  // Two records were posted, but a data set made with CreateDataSet does not count them as
  // changes.
  EXPECT_EQ(cds.ChangeCount(), 0);
  EXPECT_THROW(cds.FieldByName("VALOR").SetAsString("abc"), EDatabaseError);
}

// Rows read elsewhere (a worker's own connection) open the data set as its own read would.
TEST(TClientDataSet, OpenRowsBehavesAsOpenWithThoseRows) {
  TTempDatabase db(kSchema);
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(db.Connection(), kSelect, {}, campos, linhas);
  TClientDataSet cds(&db.Connection());
  cds.SetCommandText(kSelect);
  cds.OpenRows(campos, linhas);
  ASSERT_TRUE(cds.Active());
  EXPECT_EQ(cds.RecordCount(), 3);
  EXPECT_EQ(cds.RecNo(), 1);
  EXPECT_EQ(cds.ChangeCount(), 0);
  cds.SetIndexFieldNames("PROD_DESCRICAO");
  // Sorting keeps the current record, not the position: product 1 stays current although "Arroz"
  // now comes first.
  EXPECT_EQ(cds.FieldByName("PROD_DESCRICAO").AsString(), "Açúcar");
  ASSERT_TRUE(cds.Locate("PROD_ID", {TDBValue::Integer(2)}));
  cds.Edit();
  cds.FieldByName("PROD_DESCRICAO").SetAsString("Feijão preto");
  cds.Post();
  // UpdateTableName and KeyFields are empty, so the target table and its key have to come from the
  // column definitions handed to OpenRows.
  EXPECT_EQ(cds.ApplyUpdates(0), 0);
  EXPECT_EQ(Table(db.Connection())[1], "2|B2|Feijão preto|8.25|A");
  // opening again replaces the rows
  cds.OpenRows(campos, {});
  EXPECT_TRUE(cds.IsEmpty());
}
