// The connection on both roads, the embedded file and the server: the suite's own account,
// several processes on one database, and processes killed in the middle of their work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

int64_t Valor(TDBConnection& c, const std::string& sql) {
  TSQLQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Rows().at(0).at(0).AsInteger();
}

std::string Texto(TDBConnection& c, const std::string& sql) {
  TSQLQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Rows().at(0).at(0).IsNull() ? "<null>" : q.Rows().at(0).at(0).AsString();
}

TTarefa TarefaDe(const TBaseTeste& b, int quantidade) {
  TTarefa t;
  t.Local = b.Local();
  t.Usuario = b.Usuario();
  t.Senha = b.Senha();
  t.Quantidade = quantidade;
  return t;
}

std::unique_ptr<TDBConnection> ConectaTarefa(const TTarefa& t) {
  auto c = std::make_unique<TDBConnection>();
  c->User_Name = t.Usuario;
  c->Password = t.Senha;
  c->Database = t.Local;
  c->Open();
  return c;
}

constexpr int kFilhos = 8;

const char* kEstrutura[] = {
    "CREATE TABLE PAI (PAI_ID INTEGER NOT NULL PRIMARY KEY, PAI_PROCESSO INTEGER)",
    "CREATE TABLE FILHO (FILHO_ID INTEGER NOT NULL PRIMARY KEY, FILHO_FK_PAI INTEGER NOT NULL, "
    "FILHO_VALOR NUMERIC(18,2))",
};

// One unit of work: a parent and its children in one transaction. `pausaMs` between statements
// keeps the process inside the transaction most of its time.
void GravaUnidade(TDBConnection& c, int id, int filhos, int pausaMs) {
  TSQLQuery::Exec(c, "INSERT INTO PAI (PAI_ID, PAI_PROCESSO) VALUES (?, ?)",
                  {TDBValue::Integer(id), TDBValue::Integer(getpid())});
  for (int j = 0; j < filhos; ++j) {
    if (pausaMs) std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs));
    TSQLQuery::Exec(c, "INSERT INTO FILHO (FILHO_ID, FILHO_FK_PAI, FILHO_VALOR) VALUES (?, ?, ?)",
                    {TDBValue::Integer(id * 100 + j), TDBValue::Integer(id),
                     TDBValue::Decimal(TDecimal::FromString("10.25"))});
  }
}

// Commits `Quantidade` units, then opens one more, writes half of it, says so and waits to be
// killed.
const bool kMeioTransacao = RegistraTrabalho("meio-transacao", [](const TTarefa& t) {
  auto c = ConectaTarefa(t);
  for (int i = 1; i <= t.Quantidade; ++i) {
    c->StartTransaction();
    GravaUnidade(*c, i, kFilhos, 0);
    c->Commit();
    Relata("gravada " + std::to_string(i));
  }
  c->StartTransaction();
  GravaUnidade(*c, t.Quantidade + 1, kFilhos / 2, 0);
  Relata("aberta");
  std::this_thread::sleep_for(std::chrono::seconds(120));
});

// Commits units until killed, reporting each after its commit.
const bool kSemParar = RegistraTrabalho("sem-parar", [](const TTarefa& t) {
  auto c = ConectaTarefa(t);
  for (int i = 1; i < 100000; ++i) {
    c->StartTransaction();
    GravaUnidade(*c, i, kFilhos, 3);
    c->Commit();
    Relata("gravada " + std::to_string(i));
  }
});

// Writes its share of rows and reads them back while the others write.
const bool kEscreveLe = RegistraTrabalho("escreve-e-le", [](const TTarefa& t) {
  auto c = ConectaTarefa(t);
  const int inicio = 1000 * (t.Indice + 1);
  for (int i = 0; i < t.Quantidade; ++i)
    TSQLQuery::Exec(*c, "INSERT INTO PAI (PAI_ID, PAI_PROCESSO) VALUES (?, ?)",
                    {TDBValue::Integer(inicio + i), TDBValue::Integer(t.Indice)});
  Relata(std::to_string(
      Valor(*c, "SELECT COUNT(*) FROM PAI WHERE PAI_PROCESSO = " + std::to_string(t.Indice))));
});

// A screen's cached edits: `Quantidade` new rows applied at once, killed while they are written.
const bool kAplicaLote = RegistraTrabalho("aplica-lote", [](const TTarefa& t) {
  auto c = ConectaTarefa(t);
  TClientDataSet cds(c.get());
  cds.SetCommandText("SELECT PAI_ID, PAI_PROCESSO FROM PAI");
  cds.Open();
  for (int i = 1; i <= t.Quantidade; ++i) {
    cds.Append();
    cds.FieldByName("PAI_ID").SetAsInteger(i);
    cds.FieldByName("PAI_PROCESSO").SetAsInteger(getpid());
    cds.Post();
  }
  Relata("aplicando");
  cds.ApplyUpdates(0);
  Relata("aplicado");
});

class ConexaoBases : public TTesteBase {
 protected:
  void SetUp() override {
    TTesteBase::SetUp();
    if (IsSkipped()) return;
    base_ = std::make_unique<TBaseTeste>(GetParam());
    base_->Cria();
    auto c = base_->Conecta();
    for (const char* s : kEstrutura) TSQLQuery::ExecDirect(*c, s);
  }
  // What a crash may never leave: a parent without all its children, or children without one.
  void EsperaSoUnidadesCompletas(TDBConnection& c) {
    EXPECT_EQ(Valor(c,
                    "SELECT COUNT(*) FROM PAI P WHERE (SELECT COUNT(*) FROM FILHO F "
                    "WHERE F.FILHO_FK_PAI = P.PAI_ID) <> " +
                        std::to_string(kFilhos)),
              0);
    EXPECT_EQ(Valor(c,
                    "SELECT COUNT(*) FROM FILHO F WHERE NOT EXISTS (SELECT 1 FROM PAI P "
                    "WHERE P.PAI_ID = F.FILHO_FK_PAI)"),
              0);
  }
  std::unique_ptr<TBaseTeste> base_;
};

TEST_P(ConexaoBases, TheSuitesAccountOwnsTheDatabaseOnTheRoadChosen) {
  auto c = base_->Conecta();
  EXPECT_EQ(Texto(*c, "SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE"), "TESSALY");
  EXPECT_EQ(Texto(*c, "SELECT TRIM(MON$OWNER) FROM MON$DATABASE"), "TESSALY");
  EXPECT_EQ(Texto(*c,
                  "SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                  "'FILHO'"),
            "TESSALY");
  EXPECT_EQ(Texto(*c,
                  "SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS WHERE "
                  "MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
            GetParam() == TTipoBase::Servidor ? "TCPv4" : "<null>");
  EXPECT_EQ(TDBConnection::IsRemoteLocation(base_->Local()), GetParam() == TTipoBase::Servidor);
}

TEST_P(ConexaoBases, AnotherAccountReadsNothingOfTheSuitesTables) {
  if (GetParam() == TTipoBase::Servidor) {
    // an account the server does not know is refused at the door
    TDBConnection c;
    c.User_Name = "TESSALY";
    c.Password = "senha-errada";
    c.Database = base_->Local();
    try {
      c.Open();
      FAIL() << "a wrong password opened the database";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("Your user name and password are not defined"),
                std::string::npos)
          << e.what();
    }
    return;
  }
  // embedded there is no password, but the privileges hold: a name that owns nothing reads nothing
  TDBConnection c;
  c.User_Name = "OUTRA_CONTA";
  c.Database = base_->Local();
  c.Open();
  try {
    Valor(c, "SELECT COUNT(*) FROM PAI");
    FAIL() << "another account read the table";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("no permission for SELECT access to TABLE PAI"),
              std::string::npos)
        << e.what();
  }
}

TEST_P(ConexaoBases, SeveralProcessesWriteAndReadOneDatabase) {
  constexpr int kLinhas = 30;
  auto r = ExecutaTrabalhadores("escreve-e-le", 3, TarefaDe(*base_, kLinhas));
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE("processo " + std::to_string(i));
    EXPECT_EQ(r[i].Codigo, 0) << r[i].Saida;
    ASSERT_EQ(r[i].Linhas.size(), 1u) << r[i].Saida;
    EXPECT_EQ(r[i].Linhas[0], std::to_string(kLinhas));
  }
  auto c = base_->Conecta();
  EXPECT_EQ(Valor(*c, "SELECT COUNT(*) FROM PAI"), 3 * kLinhas);
}

TEST_P(ConexaoBases, AProcessKilledInsideATransactionLeavesNoneOfIt) {
  constexpr int kGravadas = 3;
  TTrabalhadorVivo w("meio-transacao", TarefaDe(*base_, kGravadas));
  ASSERT_TRUE(w.EsperaLinhas(kGravadas + 1)) << w.Saida();
  ASSERT_EQ(w.Linhas().back(), "aberta");
  w.Mata();

  auto c = base_->Conecta();
  EXPECT_EQ(Valor(*c, "SELECT COUNT(*) FROM PAI"), kGravadas);
  EXPECT_EQ(Valor(*c, "SELECT COUNT(*) FROM FILHO"), kGravadas * kFilhos);
  EsperaSoUnidadesCompletas(*c);
  // the dead transaction holds nothing: its keys can be written at once
  c->StartTransaction();
  GravaUnidade(*c, kGravadas + 1, kFilhos, 0);
  c->Commit();
  EXPECT_EQ(Valor(*c, "SELECT COUNT(*) FROM PAI"), kGravadas + 1);
}

TEST_P(ConexaoBases, AProcessKilledAtAnyMomentKeepsEveryCommittedUnitWhole) {
  TTrabalhadorVivo w("sem-parar", TarefaDe(*base_, 0));
  ASSERT_TRUE(w.EsperaLinhas(12)) << w.Saida();
  // a moment of its own, most likely between two statements of a transaction
  std::this_thread::sleep_for(std::chrono::milliseconds(7 + (getpid() % 11)));
  w.Mata();
  const auto relatadas = w.Linhas().size();

  auto c = base_->Conecta();
  const int64_t pais = Valor(*c, "SELECT COUNT(*) FROM PAI");
  EXPECT_GE(pais, static_cast<int64_t>(relatadas));  // every commit reported is there
  EXPECT_LE(pais, static_cast<int64_t>(relatadas) + 1);
  EXPECT_EQ(Valor(*c, "SELECT COUNT(*) FROM PAI WHERE PAI_ID > " + std::to_string(pais)), 0)
      << "units are committed in order: no gap";
  EsperaSoUnidadesCompletas(*c);
}

TEST_P(ConexaoBases, CachedEditsKilledWhileBeingAppliedAreAllOrNothing) {
  constexpr int kLinhas = 6000;
  TTrabalhadorVivo w("aplica-lote", TarefaDe(*base_, kLinhas));
  ASSERT_TRUE(w.EsperaLinhas(1)) << w.Saida();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  w.Mata();
  const auto linhas = w.Linhas();
  auto c = base_->Conecta();
  const int64_t n = Valor(*c, "SELECT COUNT(*) FROM PAI");
  EXPECT_TRUE(n == 0 || n == kLinhas) << n << " of " << kLinhas << " rows";
  EXPECT_EQ(linhas.size(), 1u) << "killed only after the apply ended: make it longer";
  EXPECT_EQ(n, 0);
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(ConexaoBases);

}  // namespace
