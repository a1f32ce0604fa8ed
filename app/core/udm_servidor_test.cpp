// The main data module on both roads, the embedded file and the server, and several programs
// (processes) taking keys and numbers from one database at once.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

// A program's start-up on the location with the installation's account: the settings hold the
// location, the account and its password as an installation writes them.
void Instala(const std::string& local, const std::string& usuario, const std::string& senha) {
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, local);
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, usuario);
  TacUtils::GravaSenhaBanco(senha);
}

// Takes `Quantidade` keys of NF and NF_PRODUTO and customer numbers, as the screens do, and
// reports each as "<kind> <value>".
const bool kChaves = RegistraTrabalho("chaves-e-numeros", [](const TTarefa& t) {
  TSuiteFolder pasta;
  Instala(t.Local, t.Usuario, t.Senha);
  Tdm dm("TessalyNFe");
  if (!dm.VerificaConexaoBancoDados()) throw std::runtime_error("sem conexão com " + t.Local);
  for (int i = 0; i < t.Quantidade; ++i) {
    Relata("GERA_ID_NF " + std::to_string(dm.geraID("GERA_ID_NF")));
    Relata("GERA_ID_NF_PRODUTO " + std::to_string(dm.geraID("GERA_ID_NF_PRODUTO")));
    Relata("GET_NUMERACAO " + std::to_string(dm.getNumeracaoCodigoCliente()));
  }
});

class TdmBases : public TTesteBase {
 protected:
  void SetUp() override {
    TTesteBase::SetUp();
    if (IsSkipped()) return;
    base_ = std::make_unique<TBaseTeste>(GetParam(), "TessalyNFe.fdb");
    TSuiteFolder::CopySuiteDatabase(base_->Arquivo());
  }
  TTarefa Tarefa(int quantidade) const {
    TTarefa t;
    t.Local = base_->Local();
    t.Usuario = base_->Usuario();
    t.Senha = base_->Senha();
    t.Quantidade = quantidade;
    return t;
  }
  // N processes at once; every key and number handed out once, and all of them there.
  void ProcessosDistintos(int n) {
    constexpr int kCada = 15;
    auto r = ExecutaTrabalhadores("chaves-e-numeros", n, Tarefa(kCada));
    std::map<std::string, std::set<int64_t>> vistos;
    size_t total = 0;
    for (size_t i = 0; i < r.size(); ++i) {
      SCOPED_TRACE("processo " + std::to_string(i));
      ASSERT_EQ(r[i].Codigo, 0) << r[i].Saida;
      ASSERT_EQ(r[i].Linhas.size(), 3u * kCada) << r[i].Saida;
      for (const auto& l : r[i].Linhas) {
        const auto sp = l.find(' ');
        auto [_, novo] = vistos[l.substr(0, sp)].insert(std::stoll(l.substr(sp + 1)));
        EXPECT_TRUE(novo) << "handed out twice: " << l;
        ++total;
      }
    }
    EXPECT_EQ(total, static_cast<size_t>(3 * n * kCada));
    for (const auto& [proc, valores] : vistos) {
      SCOPED_TRACE(proc);
      EXPECT_EQ(valores.size(), static_cast<size_t>(n * kCada));
    }
  }
  TSuiteFolder pasta_;
  std::unique_ptr<TBaseTeste> base_;
};

TEST_P(TdmBases, StartUpConnectsWithTheInstallationsAccount) {
  Instala(base_->Local(), base_->Usuario(), base_->Senha());
  Tdm dm("TessalyNFe");
  ASSERT_TRUE(dm.VerificaConexaoBancoDados());
  EXPECT_EQ(dm.caminhoBaseDados, base_->Local());
  TSQLQuery q(dm.FDConexao);
  q.SetSQL(
      "SELECT TRIM(CURRENT_USER) AS U, TRIM(MON$REMOTE_PROTOCOL) AS P FROM MON$ATTACHMENTS "
      "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
  q.Open();
  EXPECT_EQ(q.FieldByName("U").AsString(), "TESSALY");
  EXPECT_EQ(q.FieldByName("P").IsNull(), GetParam() == TTipoBase::Embutida);
  EXPECT_GT(dm.geraID("GERA_ID_NF"), 0);
  EXPECT_TRUE(dm.getUF());  // the scripted rows are readable
}

TEST_P(TdmBases, AWrongPasswordOnTheServerAsksForTheLocation) {
  if (GetParam() == TTipoBase::Embutida) GTEST_SKIP() << "o arquivo embutido não tem senha";
  Instala(base_->Local(), base_->Usuario(), "nao-e-esta");
  Tdm dm("TessalyNFe");
  EXPECT_FALSE(dm.VerificaConexaoBancoDados());
  EXPECT_FALSE(dm.FDConexao.Connected());
}

TEST_P(TdmBases, TwoProcessesGetDistinctKeysAndNumbers) { ProcessosDistintos(2); }
TEST_P(TdmBases, EightProcessesGetDistinctKeysAndNumbers) { ProcessosDistintos(8); }

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TdmBases);

}  // namespace
