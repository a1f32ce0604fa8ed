// The emission run of several programs (processes) on one database at once, on the embedded file
// and on the server: each number and key handed out once, every stored invoice complete, a
// rejected invoice keeping its number.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "nfe/component/testsupport/MensagensSefazTeste.h"
#include "nfe/component/testsupport/SefazTeste.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

using teste_sefaz::TRespostaSefaz;
using namespace teste_emissao;

// The invoice that each worker has SEFAZ refuse: its last one.
int64_t PrimeiraNota(const TTarefa& t) { return 2 + int64_t{t.Indice} * t.Quantidade; }
int64_t UltimaNota(const TTarefa& t) { return PrimeiraNota(t) + t.Quantidade - 1; }

// Emits its `Quantidade` invoices through one run against a SEFAZ of its own, which authorises
// every invoice but the last (refused, "778"); reports each problem of the run.
const bool kEmissao = RegistraTrabalho("emissao-nfe", [](const TTarefa& t) {
  TSuiteFolder pasta;
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, t.Local);
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, t.Usuario);
  TacUtils::GravaSenhaBanco(t.Senha);
  // the installation's key of the certificate password, as every PC of it has
  TacUtils::escreveKey("chaveSenhaCertificado", t.Extra);
  fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Report", pasta.Folder() / "Report");
  idEmpresa = "1";
  regimeTributarioEmpresa = "N";
  ufEmpresa = "SP";
  teste_sefaz::TSefazTeste sefaz;
  TEmissaoNFe run(t.Local, "1");
  Prepara(run, sefaz);
  int64_t atual = 0;
  run.OnProgresso = [&](int, int, int64_t idNF) { atual = idNF; };
  // the reply carries the key of the number just given, known only now
  run.CodigoNumerico = [&](int nNF) {
    const bool recusa = atual == UltimaNota(t);
    char prot[32];
    std::snprintf(prot, sizeof prot, "1352600%08d", nNF);
    const std::string p = recusa
                              ? ProtNFe(Chave(nNF), 778, "Rejeicao: Informado NCM inexistente", "")
                              : ProtNFe(Chave(nNF), 100, "Autorizado o uso da NF-e", prot);
    sefaz.Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", p))});
    sefaz.Responder(
        "consSitNFe",
        {TRespostaSefaz::ComCorpo(RetConsSit(recusa ? 778 : 100, "Consulta", Chave(nNF), p))});
    return kCodigo;
  };
  std::vector<int64_t> ids;
  for (int64_t id = PrimeiraNota(t); id <= UltimaNota(t); ++id) ids.push_back(id);
  for (const auto& e : run.Executa(ids, tpNFeEmissao::tpnfeNormal, ""))
    Relata("ERRO " + std::to_string(e.idNF) + " " + e.Motivo);
  LimpaContexto();
});

class EmissaoBases : public TTesteBase {
 protected:
  // `n` processes of `cada` invoices each, from copies of invoice 1 (ids 2..).
  void EmissaoConcorrente(int n, int cada) {
    TTarefa t;
    {
      TBancoEmissao banco;
      auto& c = banco.dm->FDConexao;
      // no e-mail hand-off: the stand-in lives in this process's folder only
      TSQLQuery::Exec(c, "update configuracao_sistema set config_envio_danfe = 'N'", {});
      // nor copies: their folders go with this process's
      TSQLQuery::Exec(c, "delete from configuracao_copia_xml", {});
      TSQLQuery::Exec(c, "delete from configuracao_copia_danfe", {});
      ClonaNotas(c, 2, 1 + int64_t{n} * cada);
      const std::string arquivo = (banco.pasta.Folder() / "Base" / "TessalyNFe.fdb").string();
      t.Extra = TfrmConfigSistema::ChaveSenhaCertificado();
      banco.dmNFe.reset();
      banco.dm.reset();
      base_ = std::make_unique<TBaseTeste>(GetParam(), "TessalyNFe.fdb");
      base_->CopiaDe(arquivo);
    }
    t.Local = base_->Local();
    t.Usuario = base_->Usuario();
    t.Senha = base_->Senha();
    t.Quantidade = cada;

    auto r = ExecutaTrabalhadores("emissao-nfe", n, t);
    std::set<int64_t> recusadas;
    for (size_t i = 0; i < r.size(); ++i) {
      SCOPED_TRACE("processo " + std::to_string(i));
      ASSERT_EQ(r[i].Codigo, 0) << r[i].Saida;
      TTarefa ti = t;
      ti.Indice = static_cast<int>(i);
      recusadas.insert(UltimaNota(ti));
      // the one problem of each run is its refused invoice
      ASSERT_EQ(r[i].Linhas.size(), 1u) << r[i].Saida;
      EXPECT_EQ(r[i].Linhas[0].rfind("ERRO " + std::to_string(UltimaNota(ti)) + " ID NF: ", 0), 0u)
          << r[i].Linhas[0];
    }

    auto con = base_->Conecta();
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(*con,
                     "select nf_id, nf_emitida, nf_numero, nf_serie, nf_chave_nfe, "
                     "nf_protocolo_autorizacao, nf_xml_autorizado, nf_data_hora_recibo, "
                     "nf_tipo_emissao from nf where nf_id > 1 order by nf_id",
                     {}, campos, linhas);
    ASSERT_EQ(linhas.size(), static_cast<size_t>(n * cada));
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
      if (recusadas.count(id)) {
        EXPECT_EQ(l[1].AsString(), "0") << "refused: back to not issued, number kept";
        EXPECT_TRUE(l[5].IsNull() || l[5].AsString().empty());
      } else {
        char prot[32];
        std::snprintf(prot, sizeof prot, "1352600%08d", numero);
        EXPECT_EQ(l[1].AsString(), "1");
        EXPECT_EQ(l[5].AsString(), prot);
        const std::string xml = l[6].AsString();
        EXPECT_NE(xml.find("<chNFe>" + chave + "</chNFe>"), std::string::npos);
        EXPECT_NE(xml.find("<nProt>" + std::string(prot) + "</nProt>"), std::string::npos);
        EXPECT_NE(xml.find("Id=\"NFe" + chave + "\""), std::string::npos);
        EXPECT_EQ(mensagens::ErrosXsd(xml, "procNFe_v4.00.xsd"), "");
        EXPECT_FALSE(l[7].IsNull()) << "the protocol's receipt time";
        EXPECT_EQ(l[8].AsString(), "1");
      }
    }
    // the numbers are the next ones of the configuration, without a gap
    EXPECT_EQ(*numeros.begin(), 42);
    EXPECT_EQ(*numeros.rbegin(), 41 + n * cada);
    TSQLQuery::Fetch(*con,
                     "select config_ultimo_numero_nfe from configuracao_sistema where "
                     "config_fk_empresa = 1",
                     {}, campos, linhas);
    EXPECT_EQ(linhas.at(0).at(0).AsString(), std::to_string(41 + n * cada));
  }
  std::unique_ptr<TBaseTeste> base_;
};

TEST_P(EmissaoBases, TwoProcessesEmitWithDistinctNumbersAndKeys) { EmissaoConcorrente(2, 3); }
TEST_P(EmissaoBases, EightProcessesEmitWithDistinctNumbersAndKeys) { EmissaoConcorrente(8, 2); }

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(EmissaoBases);

}  // namespace
