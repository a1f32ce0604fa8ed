// The emission run of several programs (processes) on one database at once, on the embedded file
// and on the server, against one SEFAZ that remembers: every program is given the same invoices
// (in orders of its own), some are killed in the middle of the first round, and a second round
// goes over them all again. Every invoice SEFAZ authorised ends authorised with SEFAZ's protocol,
// SEFAZ received each of those keys once, each number and key was handed out once, and an invoice
// SEFAZ refused keeps its number.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Chave;
using teste_emissao::ClonaNotas;
using teste_emissao::Prepara;
using teste_emissao::TBancoEmissao;
using teste_sefaz::TRespostaSefaz;

// The invoices of the test: ids 2 .. 1 + Quantidade; every fifth one SEFAZ refuses (by the
// recipient's street the note carries).
int64_t PrimeiraNota() { return 2; }
bool Recusada(int64_t id) { return id % 5 == 0; }
const char* const kRuaRecusada = "RUA QUE A SEFAZ RECUSA";

// Emits every invoice of the test, starting at a place of its own, against the SEFAZ at the base
// address in Extra ("<sefaz>|<certificate-password key>"); reports the id of each invoice it
// starts and each problem of the run.
const bool kEmissao = RegistraTrabalho("emissao-nfe", [](const TTarefa& t) {
  const std::string sefaz = t.Extra.substr(0, t.Extra.find('|'));
  TSuiteFolder pasta;
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, t.Local);
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, t.Usuario);
  TacUtils::GravaSenhaBanco(t.Senha);
  // the installation's key of the certificate password, as every PC of it has
  TacUtils::escreveKey("chaveSenhaCertificado", t.Extra.substr(t.Extra.find('|') + 1));
  fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Report", pasta.Folder() / "Report");
  idEmpresa = "1";
  regimeTributarioEmpresa = "N";
  ufEmpresa = "SP";
  TEmissaoNFe run(t.Local, "1");
  Prepara(run, teste_sefaz::TSefazTeste::TabelaServicos(sefaz));
  run.OnProgresso = [](int, int, int64_t idNF) { Relata("inicio " + std::to_string(idNF)); };
  std::vector<int64_t> ids;
  for (int i = 0; i < t.Quantidade; ++i)
    ids.push_back(PrimeiraNota() + (i + t.Indice * 3) % t.Quantidade);
  for (const auto& e : run.Executa(ids, tpNFeEmissao::tpnfeNormal, ""))
    Relata("ERRO " + std::to_string(e.idNF) + " " + e.Motivo);
  Relata("fim");
  LimpaContexto();
});

class EmissaoBases : public TTesteBase {
 protected:
  // `n` programs over `quantidade` invoices, the odd ones killed in the first round (on the
  // server).
  void EmissaoConcorrente(int n, int quantidade) {
    sefaz_.Lembrar({0, {{kRuaRecusada, 778, "Rejeicao: Informado NCM inexistente"}}});
    TTarefa t;
    {
      TBancoEmissao banco;
      auto& c = banco.dm->FDConexao;
      // no e-mail hand-off: the stand-in lives in this process's folder only
      TSQLQuery::Exec(c, "update configuracao_sistema set config_envio_danfe = 'N'", {});
      // nor copies: their folders go with this process's
      TSQLQuery::Exec(c, "delete from configuracao_copia_xml", {});
      TSQLQuery::Exec(c, "delete from configuracao_copia_danfe", {});
      ClonaNotas(c, PrimeiraNota(), PrimeiraNota() + quantidade - 1);
      for (int64_t id = PrimeiraNota(); id < PrimeiraNota() + quantidade; ++id)
        if (Recusada(id))
          TSQLQuery::Exec(c, "update nf set nf_dest_logradouro = ? where nf_id = ?",
                          {TDBValue::Text(kRuaRecusada), TDBValue::Integer(id)});
      const std::string arquivo = (banco.pasta.Folder() / "Base" / "TessalyNFe.fdb").string();
      t.Extra = sefaz_.Base() + "|" + TfrmConfigSistema::ChaveSenhaCertificado();
      banco.dmNFe.reset();
      banco.dm.reset();
      base_ = std::make_unique<TBaseTeste>(GetParam(), "TessalyNFe.fdb");
      base_->CopiaDe(arquivo);
    }
    t.Local = base_->Local();
    t.Usuario = base_->Usuario();
    t.Senha = base_->Senha();
    t.Quantidade = quantidade;

    // first round: every program starts; on the server the odd ones die in the middle of their work
    {
      std::vector<std::unique_ptr<TTrabalhadorVivo>> vivos;
      for (int i = 0; i < n; ++i) {
        TTarefa ti = t;
        ti.Indice = i;
        vivos.push_back(std::make_unique<TTrabalhadorVivo>("emissao-nfe", ti));
      }
      // On the embedded file every program runs the engine itself over one shared lock table,
      // and a program killed while its engine holds that table's lock leaves every other one
      // waiting for good (the embedded engine does not recover it; the server does). There the
      // programs only run side by side; the kills are the server's case (and a program killed
      // alone is TEmissaoNFe_queda_test's).
      const bool mata = GetParam() == TTipoBase::Servidor;
      for (int i = 1; mata && i < n; i += 2) {
        SCOPED_TRACE("morto " + std::to_string(i));
        EXPECT_TRUE(vivos[static_cast<size_t>(i)]->EsperaLinhas(2)) << vivos[i]->Saida();
        vivos[static_cast<size_t>(i)]->Mata();
      }
      for (int i = 0; i < n; i += mata ? 2 : 1) {
        SCOPED_TRACE("processo " + std::to_string(i));
        EXPECT_TRUE(vivos[static_cast<size_t>(i)]->EsperaFim(170000)) << vivos[i]->Saida();
      }
    }
    // second round: the next start of every program, over all the invoices again
    for (const auto& r : ExecutaTrabalhadores("emissao-nfe", n, t)) {
      ASSERT_EQ(r.Codigo, 0) << r.Saida;
      ASSERT_FALSE(r.Linhas.empty());
      EXPECT_EQ(r.Linhas.back(), "fim");
    }

    const teste_sefaz::TEstadoSefaz sefaz = sefaz_.Estado();
    auto con = base_->Conecta();
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(*con,
                     "select nf_id, nf_emitida, nf_numero, nf_serie, nf_chave_nfe, "
                     "nf_protocolo_autorizacao, nf_xml_autorizado, nf_tipo_emissao, "
                     "nf_reserva_dono from nf where nf_id > 1 order by nf_id",
                     {}, campos, linhas);
    ASSERT_EQ(linhas.size(), static_cast<size_t>(quantidade));
    std::set<int> numeros;
    std::set<std::string> chaves;
    for (const auto& l : linhas) {
      const int64_t id = l[0].AsInteger();
      SCOPED_TRACE("NF " + std::to_string(id));
      ASSERT_FALSE(l[2].IsNull()) << "every invoice was numbered";
      const int numero = std::stoi(l[2].AsString());
      EXPECT_TRUE(numeros.insert(numero).second) << "number given twice: " << numero;
      EXPECT_EQ(l[3].AsString(), "1");
      const std::string chave = l[4].AsString();
      EXPECT_EQ(chave, Chave(numero));
      EXPECT_TRUE(chaves.insert(chave).second) << "key given twice: " << chave;
      EXPECT_TRUE(l[8].IsNull()) << "no claim left behind";
      if (Recusada(id)) {
        EXPECT_EQ(l[1].AsString(), "0") << "refused: not issued, number kept";
        EXPECT_EQ(sefaz.Notas.count(chave), 0u);
        continue;
      }
      // SEFAZ's truth: it holds the key, took it once, and its protocol is the stored one
      ASSERT_EQ(sefaz.Notas.count(chave), 1u);
      EXPECT_EQ(sefaz.Recebimentos.at(chave), 1) << "sent once";
      const std::string& prot = sefaz.Notas.at(chave).nProt;
      EXPECT_EQ(l[1].AsString(), "1");
      EXPECT_EQ(l[5].AsString(), prot);
      const std::string xml = l[6].AsString();
      EXPECT_NE(xml.find("<nProt>" + prot + "</nProt>"), std::string::npos);
      EXPECT_NE(xml.find("Id=\"NFe" + chave + "\""), std::string::npos);
      EXPECT_EQ(mensagens::ErrosXsd(xml, "procNFe_v4.00.xsd"), "");
      EXPECT_EQ(l[7].AsString(), "1");
    }
    // SEFAZ holds nothing the database does not show authorised
    for (const auto& [chave, nota] : sefaz.Notas) EXPECT_EQ(chaves.count(chave), 1u) << chave;
    // the numbers are the next ones of the configuration, without a gap
    EXPECT_EQ(*numeros.begin(), 42);
    EXPECT_EQ(*numeros.rbegin(), 41 + quantidade);
    TSQLQuery::Fetch(*con,
                     "select config_ultimo_numero_nfe from configuracao_sistema where "
                     "config_fk_empresa = 1",
                     {}, campos, linhas);
    EXPECT_EQ(linhas.at(0).at(0).AsString(), std::to_string(41 + quantidade));
  }
  teste_sefaz::TSefazTeste sefaz_;
  std::unique_ptr<TBaseTeste> base_;
};

TEST_P(EmissaoBases, TwoProcessesOverTheSameInvoicesWithAKillSendNothingTwice) {
  EmissaoConcorrente(2, 6);
}
TEST_P(EmissaoBases, EightProcessesOverTheSameInvoicesWithKillsSendNothingTwice) {
  EmissaoConcorrente(8, 10);
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(EmissaoBases);

}  // namespace
