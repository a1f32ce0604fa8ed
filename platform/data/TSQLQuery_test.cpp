/*
 * Checks queries, stored procedures and prepared statements against a real database, so that text
 * encoding, decimals, dates, blobs and errors are proved through driver and engine together. Each
 * test builds its own TTempDatabase from kSchema, so keys and sequence values start afresh and no
 * test leans on another's rows. Values go in through named or positional parameters and come back
 * through typed accessors, where a loss in either direction shows as a difference from the
 * original.
 */
#include "platform/data/TSQLQuery.h"

#include <gtest/gtest.h>

#include "platform/data/testsupport/TempDatabase.h"

namespace {

// The column types select the conversions under test: WIN1252 text, decimals with 2 and 10 places,
// and one text and one binary blob. The procedure names G_PESSOA, so the sequence has to be
// created before it.
const std::vector<std::string> kSchema = {
    "CREATE TABLE PESSOA (P_ID INTEGER NOT NULL PRIMARY KEY, "
    "P_NOME VARCHAR(60) CHARACTER SET WIN1252 COLLATE WIN_PTBR, "
    "P_VALOR NUMERIC(18,2), P_UNIT NUMERIC(18,10), P_DATA DATE, P_MOMENTO TIMESTAMP, "
    "P_TEXTO BLOB SUB_TYPE TEXT CHARACTER SET WIN1252, P_BYTES BLOB SUB_TYPE BINARY)",
    "CREATE SEQUENCE G_PESSOA",
    "CREATE PROCEDURE GERA_ID_PESSOA RETURNS (ID INTEGER) AS BEGIN ID = NEXT VALUE FOR G_PESSOA; "
    "END",
};

void Insert(TDBConnection& c, int id, const std::string& nome) {
  TSQLQuery q(c);
  q.SetSQL("INSERT INTO PESSOA (P_ID, P_NOME) VALUES (:id, :nome)");
  q.Params.ParamByName("id").SetAsInteger(id);
  q.Params.ParamByName("nome").SetAsString(nome);
  q.ExecSQL();
}

}  // namespace

TEST(TSQLQuery, TextsRoundTripThroughWin1252Columns) {
  TTempDatabase db(kSchema);
  // Curly quotes, the dash and the euro sign exist in WIN1252 but not in Latin-1, so this text
  // tells the two apart. It has 31 characters; OCTET_LENGTH counts stored bytes, and a UTF-8
  // column would report more.
  const std::string text = "Ação “citação” ‘x’ – 10 € ç ã Ü";
  Insert(db.Connection(), 1, text);
  TSQLQuery q(db.Connection());
  q.SetSQL("SELECT P_NOME, OCTET_LENGTH(P_NOME) AS BYTES FROM PESSOA WHERE P_ID = 1");
  q.Open();
  EXPECT_EQ(q.FieldByName("P_NOME").AsString(), text);
  // stored as one byte per character: the column really is WIN1252
  EXPECT_EQ(q.FieldByName("BYTES").AsInteger(), 31);
}

TEST(TSQLQuery, CharacterOutsideWin1252IsRefusedNotMangled) {
  TTempDatabase db(kSchema);
  // Neither character has a WIN1252 code, so the insert has to fail; a silent substitute would
  // lose the name for good.
  EXPECT_THROW(Insert(db.Connection(), 1, "日本"), EDatabaseError);
}

TEST(TSQLQuery, SearchWithWinPtbrIgnoresAccentsAndCase) {
  TTempDatabase db(kSchema);
  Insert(db.Connection(), 1, "José da Conceição");
  Insert(db.Connection(), 2, "JOAO D'AVILA");
  Insert(db.Connection(), 3, "Maria Ângela");
  struct Row {
    const char* name;
    const char* typed;
    bool contains;
    std::vector<int64_t> ids;
  };
  const Row rows[] = {
      {"starts with, no accents, lower case", "jose", false, {1}},
      {"contains, accents typed differently", "conceicão", true, {1}},
      {"quote in typed text is data, not SQL", "joão d'a", false, {2}},
      {"capital accented letter", "angela", true, {3}},
      {"percent typed stays a pattern of its own", "nada", true, {}},
      {"injection attempt finds nothing", "x' OR '1'='1", true, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TSQLQuery q(db.Connection());
    q.SetSQL("SELECT P_ID FROM PESSOA WHERE P_NOME COLLATE WIN_PTBR LIKE :t ORDER BY P_ID");
    // The wildcards go into the bound value, not into the SQL: "jose" becomes "jose%" and "angela"
    // becomes "%angela%". Because the value is bound, the apostrophe in "joão d'a" needs no
    // doubling.
    q.Params.ParamByName("t").SetAsString(std::string(r.contains ? "%" : "") + r.typed + "%");
    q.Open();
    std::vector<int64_t> got;
    for (const auto& row : q.Rows()) got.push_back(row[0].AsInteger());
    EXPECT_EQ(got, r.ids);
  }
}

TEST(TSQLQuery, DecimalsAreExactBothWays) {
  TTempDatabase db(kSchema);
  TSQLQuery ins(db.Connection());
  ins.SetSQL("INSERT INTO PESSOA (P_ID, P_VALOR, P_UNIT) VALUES (1, :v, :u)");
  // Both numbers use all 18 digits of their columns, more than a double can hold: near 10^16
  // doubles are 2 apart, so 9999999999999999.99 would turn into 10000000000000000.
  ins.Params.ParamByName("v").SetAsDecimal(TDecimal::FromString("9999999999999999.99"));
  ins.Params.ParamByName("u").SetAsDecimal(TDecimal::FromString("12345678.1234567891"));
  ins.ExecSQL();
  TSQLQuery q(db.Connection());
  q.SetSQL(
      "SELECT P_VALOR, P_UNIT, CAST(P_UNIT AS VARCHAR(30)) AS TXT FROM PESSOA "
      "WHERE P_UNIT = :u ORDER BY P_ID");
  q.Params.ParamByName("u").SetAsDecimal(TDecimal::FromString("12345678.1234567891"));
  q.Open();
  // The WHERE compares all ten decimal places, so a parameter that differed from the stored value
  // in the last one would find no row.
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields()[0].DataType, TFieldType::ftFMTBcd);
  EXPECT_EQ(q.Fields()[1].Scale, 10);
  EXPECT_EQ(q.FieldByName("P_VALOR").AsDecimal().ToString(), "9999999999999999.99");
  EXPECT_EQ(q.FieldByName("P_UNIT").AsDecimal().ToString(), "12345678.1234567891");
  // The engine itself wrote this text, so it shows what is stored without going through the
  // decimal conversion on the reading side.
  EXPECT_EQ(q.FieldByName("TXT").AsString(), "12345678.1234567891");
}

TEST(TSQLQuery, DatesBlobsAndNullsRoundTrip) {
  TTempDatabase db(kSchema);
  TSQLQuery ins(db.Connection());
  ins.SetSQL(
      "INSERT INTO PESSOA (P_ID, P_DATA, P_MOMENTO, P_TEXTO, P_BYTES, P_NOME) "
      "VALUES (1, :d, :m, :t, :b, :n)");
  ins.Params.ParamByName("d").SetAsDate(TDateTime::EncodeDate(2026, 2, 28));
  // Half past midnight with milliseconds: a conversion through a local zone could move the hour or
  // even the day, and a coarser time type would drop the 123.
  ins.Params.ParamByName("m").SetAsDateTime(TDateTime::EncodeDateTime(2026, 10, 18, 0, 30, 5, 123));
  ins.Params.ParamByName("t").SetAsString("<xml>ção €</xml>");
  // The explicit length 3 is needed because the first byte is zero; a string built from the bare
  // literal would be empty.
  ins.Params.ParamByName("b") = TDBValue::Bytes(std::string("\x00\x01\xff", 3));
  ins.Params.ParamByName("n").Clear();
  ins.ExecSQL();
  TSQLQuery q(db.Connection());
  q.SetSQL("SELECT P_DATA, P_MOMENTO, P_TEXTO, P_BYTES, P_NOME FROM PESSOA");
  q.Open();
  EXPECT_EQ(q.FieldByName("P_DATA").AsDateTime(), TDateTime::EncodeDate(2026, 2, 28));
  EXPECT_EQ(q.FieldByName("P_MOMENTO").AsDateTime(),
            TDateTime::EncodeDateTime(2026, 10, 18, 0, 30, 5, 123));
  EXPECT_EQ(q.FieldByName("P_TEXTO").AsString(), "<xml>ção €</xml>");
  EXPECT_EQ(q.Fields()[2].DataType, TFieldType::ftMemo);
  EXPECT_EQ(q.FieldByName("P_BYTES").AsString(), std::string("\x00\x01\xff", 3));
  EXPECT_EQ(q.Fields()[3].DataType, TFieldType::ftBlob);
  EXPECT_TRUE(q.FieldByName("P_NOME").IsNull());
}

TEST(TSQLQuery, ParameterMarkersInsideQuotesAndCommentsAreText) {
  TTempDatabase db(kSchema);
  Insert(db.Connection(), 1, "a :b 'c'");
  TSQLQuery q(db.Connection());
  // Only :id is a marker here. The block comment hides :nao, the line comment hides :nem up to the
  // line break, so the WHERE after it is live, and the doubled quotes keep :b inside the literal.
  q.SetSQL(
      "SELECT P_ID /* :nao */ FROM PESSOA -- :nem\n WHERE P_NOME = 'a :b ''c''' AND P_ID = :id");
  ASSERT_EQ(q.Params.Count(), 1);
  // The text says :id and the lookup says ID, so names are found regardless of case.
  q.Params.ParamByName("ID").SetAsInteger(1);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_THROW(q.Params.ParamByName("nao"), EDatabaseError);
}

TEST(TSQLQuery, ADataStatementWithReturningGivesItsOneRow) {
  TTempDatabase db(kSchema);
  Insert(db.Connection(), 1, "Ana");
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  // P_VALOR is null after Insert, hence the coalesce. Fetch takes positional markers and fills
  // both output vectors.
  TSQLQuery::Fetch(db.Connection(),
                   "update PESSOA set P_VALOR = coalesce(P_VALOR, 0) + 1 where P_ID = ? "
                   "returning P_ID, P_NOME",
                   {TDBValue::Integer(1)}, campos, linhas);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0][1].AsString(), "Ana");
  // The same vectors are passed again while still holding the first result; a size of 1 afterwards
  // shows that Fetch replaces old rows and does not append.
  TSQLQuery::Fetch(db.Connection(),
                   "insert into PESSOA (P_ID, P_NOME) values (2, 'Bia') returning P_ID", {}, campos,
                   linhas);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0][0].AsInteger(), 2);
}

TEST(TStoredProc, FirstOutputIsTheNextKey) {
  TTempDatabase db(kSchema);
  TStoredProc sp(db.Connection());
  sp.StoredProcName = "GERA_ID_PESSOA";
  sp.ExecProc();
  EXPECT_EQ(sp.FirstOutput().AsInteger(), 1);
  // Running the same object again must call the procedure again and refresh the output, not hand
  // back the first key.
  sp.ExecProc();
  EXPECT_EQ(sp.FirstOutput().AsInteger(), 2);
}

TEST(TStoredProc, NameMustBeAnIdentifier) {
  TTempDatabase db(kSchema);
  TStoredProc sp(db.Connection());
  sp.StoredProcName = "GERA_ID_PESSOA; DROP TABLE PESSOA";
  try {
    sp.ExecProc();
    // Reached only if nothing was thrown. FAIL records the failure and returns from the test, so
    // the catch below does not swallow it.
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Nome de procedimento inválido: GERA_ID_PESSOA; DROP TABLE PESSOA");
  }
  // A well-formed name passes the identifier check, so this error has to come from the missing
  // procedure.
  sp.StoredProcName = "NAO_EXISTE";
  EXPECT_THROW(sp.ExecProc(), EDatabaseError);
}

// A prepared statement runs many times in its transaction and again in the next one (the driver
// ties it to the first); a decimal given after an integer is bound as a decimal; outside a
// transaction and on a decimal column it refuses.
TEST(TSQLPreparado, RunsAgainInItsAndTheNextTransaction) {
  TTempDatabase db(kSchema);
  TDBConnection& c = db.Connection();
  TSQLPreparado id(c, "EXECUTE PROCEDURE GERA_ID_PESSOA");
  TSQLPreparado insere(c, "INSERT INTO PESSOA (P_ID, P_NOME, P_VALOR) VALUES (?, ?, ?)");
  TSQLPreparado busca(c, "SELECT P_ID, P_NOME FROM PESSOA WHERE P_NOME = ?");
  // No transaction is open yet, so this insert is refused and key 1 stays free for the loop.
  EXPECT_THROW(insere.Exec({TDBValue::Integer(1), TDBValue::Text("a"), TDBValue()}),
               EDatabaseError);
  std::vector<int64_t> ids;
  for (int t = 0; t < 2; ++t) {
    c.StartTransaction();
    for (int k = 0; k < 3; ++k) {
      ids.push_back(id.Fetch({}).at(0).at(0).AsInteger());
      // The middle row of each round switches the third parameter from integer to decimal and the
      // last one switches it back, on one prepared statement.
      const TDBValue valor = k == 1 ? TDBValue::Decimal(TDecimal::FromString("1234567890123.45"))
                                    : TDBValue::Integer(k);
      EXPECT_EQ(insere.Exec({TDBValue::Integer(ids.back()),
                             TDBValue::Text("Ação " + std::to_string(t)), valor}),
                1);
    }
    // The search runs before the commit, so it has to see the three uncommitted rows of its own
    // transaction. The round number in the name keeps the other round's rows out.
    const auto& linhas = busca.Fetch({TDBValue::Text("Ação " + std::to_string(t))});
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0][1].AsString(), "Ação " + std::to_string(t));
    c.Commit();
  }
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  TSQLQuery q(c);
  // Key 5 is the second row of the second round (3 + 2), thus one of the two decimal rows.
  q.SetSQL("SELECT P_VALOR FROM PESSOA WHERE P_ID = 5");
  q.Open();
  EXPECT_EQ(q.FieldByName("P_VALOR").AsDecimal().ToString(), "1234567890123.45");
  c.StartTransaction();
  TSQLPreparado decimal(c, "SELECT P_VALOR FROM PESSOA");
  EXPECT_THROW(decimal.Fetch({}), EDatabaseError);
  c.Rollback();
}
