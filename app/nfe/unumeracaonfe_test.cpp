#include "app/nfe/unumeracaonfe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/nfe/testsupport/NFeBanco.h"
#include "platform/data/TSQLQuery.h"
#include "platform/testsupport/AmbienteFilho.h"

namespace {

std::string Consulta(TDBConnection& c, const std::string& sql, const std::vector<TDBValue>& v) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c, sql, v, campos, linhas);
  return linhas.empty() ? "<sem linha>" : linhas[0][0].AsString();
}

class NumeracaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_ultimo_numero_nfe = '41', "
                    "config_serie_nfe = '1' where config_fk_empresa = 1",
                    {});
    banco.Alterar("NF", "NF_ID", 1, {{"NF_NUMERO", TDBValue()}, {"NF_SERIE", TDBValue()}});
  }
  void NovaNota(int64_t id, const TDBValue& numero = TDBValue()) {
    banco.Inserir("NF", {{"NF_ID", Int(id)},
                         {"NF_FK_EMPRESA", Int(1)},
                         {"NF_EMITIDA", Txt("0")},
                         {"NF_NUMERO", numero},
                         {"NF_SERIE", numero.IsNull() ? TDBValue() : Txt("7")}});
  }
  TNFeBanco banco;
};

TEST_F(NumeracaoTest, NumbersAreTakenInTurnAndAGivenNumberStays) {
  NovaNota(2);
  NovaNota(3, Txt("15"));
  TDBConnection& c = banco.dm->FDConexao;
  struct Caso {
    const char* name;
    int64_t id;
    std::string numero, serie, ultimo;
  };
  const Caso casos[] = {
      {"primeira", 1, "42", "1", "42"},
      {"segunda", 2, "43", "1", "43"},
      {"ja_numerada_mantem", 1, "42", "1", "43"},
      {"numero_anterior_mantem_serie", 3, "15", "7", "43"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    const TNumeroNFe n = NumeraNFe(c, caso.id);
    EXPECT_EQ(n.Numero, caso.numero);
    EXPECT_EQ(n.Serie, caso.serie);
    EXPECT_EQ(Consulta(c, "select nf_numero from nf where nf_id = ?", {Int(caso.id)}), caso.numero);
    EXPECT_EQ(Consulta(c,
                       "select config_ultimo_numero_nfe from configuracao_sistema where "
                       "config_fk_empresa = 1",
                       {}),
              caso.ultimo);
    EXPECT_FALSE(c.InTransaction());
  }
}

TEST_F(NumeracaoTest, FailuresChangeNothing) {
  TDBConnection& c = banco.dm->FDConexao;
  try {
    NumeraNFe(c, 99);
    FAIL() << "sem exceção";
  } catch (const ENumeracaoNFe& e) {
    EXPECT_STREQ(e.what(),
                 "Erro ao gerar a numeração da NF-e ID 99. NF-e ou configuração do sistema da "
                 "empresa não encontrada.");
  }
  TSQLQuery::Exec(c,
                  "update configuracao_sistema set config_ultimo_numero_nfe = '12A' where "
                  "config_fk_empresa = 1",
                  {});
  try {
    NumeraNFe(c, 1);
    FAIL() << "sem exceção";
  } catch (const ENumeracaoNFe& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao gerar a numeração da NF-e ID 1. ", 0), 0u)
        << e.what();
  }
  EXPECT_EQ(Consulta(c, "select nf_numero from nf where nf_id = 1", {}), "");
  EXPECT_FALSE(c.InTransaction());
  c.StartTransaction();
  EXPECT_THROW(NumeraNFe(c, 1), ENumeracaoNFe) << "never inside someone else's transaction";
  c.Rollback();
}

// Two processes number the same 40 invoices at once, one from the first, the other from the
// last: every invoice gets one number, the same whoever asked, and no number is given twice.
TEST_F(NumeracaoTest, TwoProcessesAtOnceNeverShareANumber) {
  const int kNotas = 40;
  std::vector<int64_t> ids;
  for (int i = 0; i < kNotas; ++i) {
    const int64_t id = 100 + i;
    NovaNota(id);
    ids.push_back(id);
  }
  const std::string base = banco.dm->caminhoBaseDados;
  std::vector<std::unique_ptr<QProcess>> filhos;
  for (int f = 0; f < 2; ++f) {
    std::string lista;
    for (int i = 0; i < kNotas; ++i)
      lista += (lista.empty() ? "" : ",") +
               std::to_string(ids[static_cast<size_t>(f == 0 ? i : kNotas - 1 - i)]);
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = AmbienteDoFilho();
    env.insert("TESSALY_NUMERACAO_BASE", QString::fromStdString(base));
    env.insert("TESSALY_NUMERACAO_IDS", QString::fromStdString(lista));
    env.insert(
        "TESSALY_NUMERACAO_SAIDA",
        QString::fromStdString((banco.pasta.Folder() / ("filho" + std::to_string(f))).string()));
    p->setProcessEnvironment(env);
    p->setProgram(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()));
    p->setArguments({"--gtest_filter=NumeracaoFilho.NumeraAsNotasDaLista"});
    filhos.push_back(std::move(p));
  }
  for (auto& p : filhos) p->start();
  std::vector<std::map<int64_t, std::string>> vistos(2);
  for (int f = 0; f < 2; ++f) {
    ASSERT_TRUE(filhos[static_cast<size_t>(f)]->waitForFinished(240000));
    EXPECT_EQ(filhos[static_cast<size_t>(f)]->exitCode(), 0)
        << filhos[static_cast<size_t>(f)]->readAllStandardOutput().toStdString();
    std::ifstream in(banco.pasta.Folder() / ("filho" + std::to_string(f)));
    int64_t id;
    std::string numero;
    while (in >> id >> numero) vistos[static_cast<size_t>(f)][id] = numero;
    EXPECT_EQ(vistos[static_cast<size_t>(f)].size(), static_cast<size_t>(kNotas));
  }
  std::set<int> numeros;
  for (int64_t id : ids) {
    SCOPED_TRACE(id);
    EXPECT_EQ(vistos[0][id], vistos[1][id]);
    EXPECT_EQ(Consulta(banco.dm->FDConexao, "select nf_numero from nf where nf_id = ?", {Int(id)}),
              vistos[0][id]);
    numeros.insert(std::atoi(vistos[0][id].c_str()));
  }
  EXPECT_EQ(numeros.size(), static_cast<size_t>(kNotas));
  EXPECT_EQ(*numeros.begin(), 42);
  EXPECT_EQ(*numeros.rbegin(), 42 + kNotas - 1);
  EXPECT_EQ(Consulta(banco.dm->FDConexao,
                     "select config_ultimo_numero_nfe from configuracao_sistema where "
                     "config_fk_empresa = 1",
                     {}),
            std::to_string(42 + kNotas - 1));
}

// The child of the test above: numbers the invoices of its list on its own connection and
// writes "id number" lines. Skipped when not started by it.
TEST(NumeracaoFilho, NumeraAsNotasDaLista) {
  const char* base = std::getenv("TESSALY_NUMERACAO_BASE");
  const char* lista = std::getenv("TESSALY_NUMERACAO_IDS");
  const char* saida = std::getenv("TESSALY_NUMERACAO_SAIDA");
  if (!base || !lista || !saida) GTEST_SKIP() << "só como processo filho";
  TDBConnection c;
  c.User_Name = "SYSDBA";
  c.Database = base;
  c.Open();
  std::ofstream out(saida);
  std::stringstream ids(lista);
  std::string id;
  while (std::getline(ids, id, ',')) {
    const TNumeroNFe n = NumeraNFe(c, std::stoll(id));
    out << id << " " << n.Numero << "\n";
  }
}

}  // namespace
