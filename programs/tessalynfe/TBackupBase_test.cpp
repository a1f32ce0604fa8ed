// The close-time backup proved by restoring it: taken while another program writes, on the
// embedded file and on the server, it restores to a database with exactly the units that were
// committed when it started, each whole.
#include "programs/tessalynfe/TBackupBase.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace fs = std::filesystem;

namespace {

// Items per invoice: the writer inserts this many in one transaction, so any other count in the
// restored copy means a unit was cut in half.
constexpr int kItens = 4;

// First column of the first row as an integer; the query must return a row, since at() throws on
// an empty result.
int64_t Valor(TDBConnection& c, const std::string& sql) {
  TSQLQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Rows().at(0).at(0).AsInteger();
}

// NF_ID -> "number|sum of its items|item count", the content a restore must give back.
std::map<int64_t, std::string> Notas(TDBConnection& c) {
  TSQLQuery q(c);
  q.SetSQL(
      "SELECT N.NF_ID, N.NF_NUMERO, (SELECT SUM(P.NFPROD_VALOR_TOTAL) FROM NF_PRODUTO P WHERE "
      "P.NFPROD_FK_NF = N.NF_ID), (SELECT COUNT(*) FROM NF_PRODUTO P WHERE P.NFPROD_FK_NF = "
      "N.NF_ID) FROM NF N ORDER BY N.NF_ID");
  q.Open();
  std::map<int64_t, std::string> m;
  for (const auto& r : q.Rows())
    m[r.at(0).AsInteger()] =
        r.at(1).AsString() + "|" + r.at(2).AsString() + "|" + r.at(3).AsString();
  return m;
}

// Writes invoices with their items, one transaction each, until the file named in Extra exists;
// keys from the key procedures, as the composition screen takes them.
const bool kGravaNotas = RegistraTrabalho("grava-notas", [](const TTarefa& t) {
  TSuiteFolder pasta;
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, t.Local);
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, t.Usuario);
  TacUtils::GravaSenhaBanco(t.Senha);
  Tdm dm("TessalyNFe");
  if (!dm.VerificaConexaoBancoDados()) throw std::runtime_error("sem conexão com " + t.Local);
  TDBConnection& c = dm.FDConexao;
  // The stop file is looked for only between invoices, so the writer never leaves its last one
  // half done.
  for (int i = 1; !fs::exists(t.Extra); ++i) {
    c.StartTransaction();
    const int64_t id = dm.geraID("GERA_ID_NF");
    TSQLQuery::Exec(c, "INSERT INTO NF (NF_ID, NF_NUMERO, NF_EMITIDA) VALUES (?, ?, '0')",
                    {TDBValue::Integer(id), TDBValue::Integer(i)});
    // Amounts differ by invoice and item: invoice 3 gets 3.11, 3.12, 3.13 and 3.14, which sum to
    // 12.50, so a lost or exchanged item changes the text Notas builds.
    for (int j = 1; j <= kItens; ++j) {
      TSQLQuery::Exec(c,
                      "INSERT INTO NF_PRODUTO (NFPROD_ID, NFPROD_FK_NF, NFPROD_VALOR_TOTAL) VALUES "
                      "(?, ?, ?)",
                      {TDBValue::Integer(dm.geraID("GERA_ID_NF_PRODUTO")), TDBValue::Integer(id),
                       TDBValue::Decimal(TDecimal::FromString(std::to_string(i) + "." +
                                                              std::to_string(10 + j)))});
      // Keeps each transaction open for at least 8 ms over its four items, which makes it likely
      // that the backup starts in the middle of one.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    c.Commit();
    // Reported after the commit, so a line the test has waited for stands for an invoice that
    // other connections can already read.
    Relata("gravada " + std::to_string(id));
  }
});

// gbak, the engine's own tool, restores the backup: an outside referee of the file.
void Restaura(const std::string& fbk, const std::string& local, const TBaseTeste& b) {
  QStringList args{"-c", "-user", QString::fromStdString(b.Usuario())};
  if (!b.Senha().empty()) args << "-password" << QString::fromStdString(b.Senha());
  args << QString::fromStdString(fbk) << QString::fromStdString(local);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("gbak", args);
  // False after two minutes, and also when gbak could not be started.
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

class BackupBases : public TTesteBase {
 protected:
  void SetUp() override {
    TTesteBase::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before a database is made.
    if (IsSkipped()) return;
    base_ = std::make_unique<TBaseTeste>(GetParam(), "TessalyNFe.fdb");
    TSuiteFolder::CopySuiteDatabase(base_->Arquivo());
    copias_ = pasta_.Folder() / "copias";
    fs::create_directories(copias_);
  }
  TSuiteFolder pasta_;
  std::unique_ptr<TBaseTeste> base_;
  fs::path copias_;
};

TEST_P(BackupBases, ABackupTakenWhileAnotherProgramWritesRestoresItsCommittedRows) {
  TTarefa t;
  t.Local = base_->Local();
  t.Usuario = base_->Usuario();
  t.Senha = base_->Senha();
  t.Extra = (pasta_.Folder() / "pare").string();
  TTrabalhadorVivo escritor("grava-notas", t);
  ASSERT_TRUE(escritor.EsperaLinhas(5)) << escritor.Saida();

  auto c = base_->Conecta();
  // antes and depois bracket the moment the backup started. With 5 before and 40 after, a copy
  // holding anything from 5 to 40 invoices is right, as the exact number depends on timing.
  const int64_t antes = Valor(*c, "SELECT COUNT(*) FROM NF");
  const std::string fbk =
      TBackupBase::Executa(base_->Local(), copias_.string(), base_->Usuario(), base_->Senha());
  const int64_t depois = Valor(*c, "SELECT COUNT(*) FROM NF");
  // Two lines beyond depois can only come if the writer went on committing after the backup
  // returned, so the backup neither stopped nor blocked it for good.
  ASSERT_TRUE(escritor.EsperaLinhas(static_cast<size_t>(depois) + 2)) << escritor.Saida();
  // The writer must have ended before the source is read below; otherwise its rows would still be
  // changing during the comparison.
  std::ofstream(t.Extra) << "fim";
  ASSERT_TRUE(escritor.EsperaFim()) << escritor.Saida();
  EXPECT_GT(depois, antes) << "the other program wrote while the backup ran";

  // only the backup itself is left in the folder
  EXPECT_EQ(fs::path(fbk).parent_path(), copias_);
  // A leftover ".parcial" file would be counted as a second entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(copias_), fs::directory_iterator()), 1);

  const std::string restaurada = base_->LocalAoLado("restaurada.fdb");
  Restaura(fbk, restaurada, *base_);
  TDBConnection r;
  r.User_Name = base_->Usuario();
  r.Password = base_->Senha();
  r.Database = restaurada;
  r.Open();

  const auto origem = Notas(*c);
  const auto copia = Notas(r);
  // one consistent moment: the units committed before it started, and none half
  EXPECT_GE(static_cast<int64_t>(copia.size()), antes);
  EXPECT_LE(static_cast<int64_t>(copia.size()), depois);
  // Both maps are ordered by NF_ID, so they are walked side by side. If the source holds 1, 2, 3
  // and the copy 1, 3, the second step compares 3 with 2 and fails: the copy must be an unbroken
  // beginning of the source.
  auto o = origem.begin();
  for (const auto& [id, conteudo] : copia) {
    SCOPED_TRACE("NF_ID " + std::to_string(id));
    ASSERT_NE(o, origem.end());
    EXPECT_EQ(id, o->first) << "the copy holds the first units, in order";
    EXPECT_EQ(conteudo, o->second);
    // The text after the last "|" is the item count. It is checked by itself because equality with
    // the source would not show that the unit is whole.
    EXPECT_EQ(conteudo.substr(conteudo.rfind('|') + 1), std::to_string(kItens));
    ++o;
  }
  // Counted over the whole table, since Notas only sees items through their invoice: 12 invoices
  // must give 48 items, and an item restored without its invoice would exceed that.
  EXPECT_EQ(Valor(r, "SELECT COUNT(*) FROM NF_PRODUTO"),
            static_cast<int64_t>(copia.size()) * kItens);
  // and everything else as it was
  for (const char* tabela : {"UF", "MUNICIPIOS_IBGE", "CFOP", "USUARIO"}) {
    SCOPED_TRACE(tabela);
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + tabela;
    // The writer inserts no rows in these tables, so the source can be counted now although the
    // backup was taken earlier.
    EXPECT_EQ(Valor(r, sql), Valor(*c, sql));
  }
  TSQLQuery q(r);
  // MON$OWNER is a fixed-width column padded with blanks, hence the TRIM.
  q.SetSQL("SELECT TRIM(MON$OWNER) FROM MON$DATABASE");
  q.Open();
  EXPECT_EQ(q.Rows().at(0).at(0).AsString(), "TESSALY");
}

TEST_P(BackupBases, AFailedBackupRaisesTheEnginesMessageAndLeavesNoFile) {
  try {
    TBackupBase::Executa(base_->LocalAoLado("nao-existe.fdb"), copias_.string(), base_->Usuario(),
                         base_->Senha());
    FAIL() << "backed up a database that does not exist";
  } catch (const EBackupBase& e) {
    EXPECT_NE(std::string(e.what()).find("nao-existe.fdb"), std::string::npos) << e.what();
  }
  // Executa opens its partial file before it names the database to the engine, so an error that
  // mentions the database comes after that file existed; the empty folder shows it was removed.
  EXPECT_TRUE(fs::is_empty(copias_));
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(BackupBases);

}  // namespace
