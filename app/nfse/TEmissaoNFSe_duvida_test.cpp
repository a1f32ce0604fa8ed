// The national road against a service that remembers what it issued, on the embedded database
// and on the run's server: whatever reply is lost (a dropped connection after the request was
// read, a 500 or a 502 after the work, a client time-out, a program killed between sending and
// storing, a duplicate refusal, two programs on one note), every note the service issued ends
// issued with its number, key and XML; the service never holds two notes of one row; no RPS
// number is given twice; a note the service did not process ends not issued and goes once more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfe/TReservaNFe.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

using namespace teste_nfse_telas;
using teste_nfse::TRespostaNFSe;

// What a job gets in TTarefa::Extra: program folder | certificate-password key | step.
std::vector<std::string> Extra(const std::string& s) {
  std::vector<std::string> v;
  std::stringstream in(s);
  for (std::string c; std::getline(in, c, '|');) v.push_back(c);
  v.resize(3);
  return v;
}

// One PC of the installation: the program folder shared with the test (the services table, the
// schemas), settings of its own, the database of the test, company 1.
TEmissaoNFSe Processo(const TTarefa& t) {
  const auto x = Extra(t.Extra);
  TacUtils::SetPathEXE(x[0]);
  TacUtils::SetPastaConfiguracao(x[0] + "/config-" + std::to_string(getpid()));
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, t.Local);
  if (!t.Usuario.empty()) {
    TacUtils::escreveKey(TacUtils::kUsuarioBanco, t.Usuario);
    TacUtils::GravaSenhaBanco(t.Senha);
  }
  TacUtils::escreveKey("chaveSenhaCertificado", x[1]);
  TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
  RegistrarProvedorPadraoNacional();
  idEmpresa = "1";
  return TEmissaoNFSe(t.Local, "1");
}

// Emits note `Quantidade`, telling each step, and kills itself at the step named in Extra (no
// handler, no clean-up: as a power cut of the program).
const bool kEmite = RegistraTrabalho("nfse-emite", [](const TTarefa& t) {
  TEmissaoNFSe run = Processo(t);
  const std::string passo = Extra(t.Extra)[2];
  run.AoPasso = [&passo](const char* p) {
    Relata(p);
    if (passo == p) raise(SIGKILL);
  };
  for (const auto& e : run.Executa({t.Quantidade})) Relata("ERRO " + e.Motivo);
  Relata("fim");
  LimpaContexto();
});

class DuvidaNacionalTest : public TLoopbackNFSe {
 protected:
  void SetUp() override {
    TLoopbackNFSe::SetUp();
    if (IsSkipped()) return;
    banco->ApontaServicoNacional(Servidor().Base());
    Servidor().Lembrar();
  }
  std::vector<TErroNFSe> Completa() {
    TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
    return run.CompletaEmDuvida();
  }
  // Issued as the service holds it: its number, key and XML, one note of its DPS received
  // `recebida` times.
  void EsperaEmitida(int64_t id, int recebida = 1) {
    SCOPED_TRACE("NFS " + std::to_string(id));
    const std::string dps = Nota(id, "nfs_id_dps");
    const auto estado = Servidor().Estado();
    ASSERT_EQ(estado.Notas.count(dps), 1u) << dps;
    const teste_nfse::TNotaNacional& n = estado.Notas.at(dps);
    EXPECT_EQ(Nota(id,
                   "nfs_emitida || '|' || nfs_numero || '|' || nfs_chave_acesso || '|' || "
                   "coalesce(nfs_reserva_dono, '-') || coalesce(nfs_pendencia, '-')"),
              "1|" + std::to_string(n.Numero) + "|" + n.Chave + "|--");
    const std::string xml = Nota(id, "nfs_xml_nota");
    EXPECT_EQ(NoXml(xml, {"infNFSe", "@Id"}), "NFS" + n.Chave);
    EXPECT_EQ(NoXml(xml, {"infNFSe", "nNFSe"}), std::to_string(n.Numero));
    EXPECT_EQ(NoXml(xml, {"infDPS", "@Id"}), dps);
    EXPECT_EQ(estado.Recebidas.at(dps), recebida);
  }
  TTarefa Tarefa(int64_t id, const std::string& passo) {
    TTarefa t;
    t.Local = banco->dm->caminhoBaseDados;
    if (banco->base) {
      t.Usuario = banco->base->Usuario();
      t.Senha = banco->base->Senha();
    }
    t.Quantidade = static_cast<int>(id);
    t.Extra = banco->pasta.Folder().string() + "|" + TfrmConfigSistema::ChaveSenhaCertificado() +
              "|" + passo;
    return t;
  }
};

TEST_P(DuvidaNacionalTest, ANoteTheServiceIssuedWhoseReplyWasLostEndsIssued) {
  // the service did the work, then: the answer lost, or replaced by a server error
  TRespostaNFSe r500 = TRespostaNFSe::DaMemoria();
  r500.Status = 500;
  r500.Json = {{"erro", {{"codigo", "500"}, {"descricao", "Erro interno"}}}};
  TRespostaNFSe r502 = TRespostaNFSe::DaMemoria();
  r502.Status = 502;
  r502.Envelope = "<html><body>502 Bad Gateway</body></html>";
  r502.ContentType = "text/html";
  // and the controls where it did not: the same faults before the work
  TRespostaNFSe n500 = TRespostaNFSe::ComJson({{"erro", {{"codigo", "500"}}}}, 500);
  TRespostaNFSe n502 = TRespostaNFSe::ComEnvelope("<html>502</html>", 502, "text/html");
  TRespostaNFSe nLenta = TRespostaNFSe::ComJson({{"erro", {{"codigo", "504"}}}}, 504);
  nLenta.AtrasoMs = 1500;
  struct TCaso {
    const char* nome;
    TRespostaNFSe resposta;
    bool processada;
    int tempoMs;
  } casos[] = {
      {"derrubada depois de ler o pedido", TRespostaNFSe::DaMemoria(true), true, 0},
      {"500 depois do trabalho", r500, true, 0},
      {"502 depois do trabalho", r502, true, 0},
      {"tempo do cliente esgotado", TRespostaNFSe::DaMemoria(false, 1500), true, 400},
      {"derrubada sem trabalho", TRespostaNFSe::Queda(), false, 0},
      {"500 sem trabalho", n500, false, 0},
      {"502 sem trabalho", n502, false, 0},
      {"tempo esgotado sem trabalho", nLenta, false, 400},
  };
  std::set<std::string> dps;
  int notas = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int64_t id = banco->NovaNota({{"1", "100", "5"}});
    Servidor().Responder("nacional-emitir", {c.resposta, TRespostaNFSe::DaMemoria()});
    const auto erros = Emite({id}, c.tempoMs);
    const std::string rps = std::to_string(42 + notas++);
    EXPECT_EQ(Nota(id, "nfs_rps_reservado"), rps);
    dps.insert(Nota(id, "nfs_id_dps"));
    if (c.processada) {
      EXPECT_EQ(Motivos(erros), "");
      EsperaEmitida(id);
      EXPECT_EQ(Nota(id, "nfs_rps"), rps);
    } else {
      // the service holds none: not issued, and it goes once more under its own RPS
      EXPECT_EQ(Motivos(erros), std::to_string(id) + ": A NFS-e ID " + std::to_string(id) +
                                    " (RPS " + rps +
                                    ") não chegou à prefeitura: ela voltou a aguardar envio. "
                                    "Emita-a de novo.|");
      EXPECT_EQ(Nota(id, "nfs_emitida"), "0");
      EXPECT_EQ(Motivos(Emite({id})), "");
      EsperaEmitida(id);
      EXPECT_EQ(Nota(id, "nfs_rps"), rps);
    }
    // the consultation asked by the DPS Id the note went under
    const auto req = Servidor().Requisicoes("nacional-dps");
    ASSERT_FALSE(req.empty());
    EXPECT_EQ(req.back().Caminho, "/nacional/dps/" + Nota(id, "nfs_id_dps"));
  }
  // one note per row, one RPS per note
  EXPECT_EQ(dps.size(), 8u);
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "49");
}

TEST_P(DuvidaNacionalTest, ADuplicateRefusalIsSettledByTheServicesOwnNote) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  // the service issued it, the reply was lost and so was the consultation
  Servidor().Responder("nacional-emitir", {TRespostaNFSe::DaMemoria(true)});
  Servidor().Responder("nacional-dps", {TRespostaNFSe::Queda()});
  const auto erros = Emite({id});
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].Motivo.rfind("A NFS-e ID " + std::to_string(id) +
                                      " (RPS 42) ficou em dúvida: a prefeitura pode tê-la emitido",
                                  0),
            0u)
      << erros[0].Motivo;
  EXPECT_EQ(Nota(id, "nfs_emitida || nfs_pendencia"), "4E");
  // the row as an earlier version of the road left such a note: not issued, its RPS kept
  banco->Exec(
      "update nfs set nfs_emitida = '0', nfs_pendencia = null, nfs_id_dps = null where nfs_id = ?",
      {TDBValue::Integer(id)});
  Servidor().Responder("nacional-emitir", {TRespostaNFSe::DaMemoria()});
  Servidor().Responder("nacional-dps", {TRespostaNFSe::DaMemoria()});
  // sent again: the service refuses the DPS it holds, and the consultation stores its note
  EXPECT_EQ(Motivos(Emite({id})), "");
  EsperaEmitida(id, 2);
  EXPECT_EQ(Servidor().Requisicoes("nacional-emitir").size(), 2u);
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "42");
}

TEST_P(DuvidaNacionalTest, ANoteLeftInDoubtIsSettledWhenTheListNextOpensAndNotByTwoAtOnce) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder("nacional-emitir", {TRespostaNFSe::DaMemoria(true)});
  Servidor().Responder("nacional-dps", {TRespostaNFSe::Queda()});
  ASSERT_FALSE(Emite({id}).empty());
  EXPECT_EQ(Nota(id, "nfs_emitida || nfs_pendencia || coalesce(nfs_reserva_dono, '-')"), "4E-");
  Servidor().Responder("nacional-dps", {TRespostaNFSe::DaMemoria()});
  const size_t pedidos = Servidor().Requisicoes().size();

  // another run of this PC settles it right now: left alone
  TReservaNFe outro(banco->dm->FDConexao, kTabelaNFS);
  ASSERT_TRUE(outro.ReservaPendente(id));
  EXPECT_EQ(Motivos(Completa()), "");
  EXPECT_EQ(Servidor().Requisicoes().size(), pedidos);
  // a claim of another PC 20 minutes old is one of a program that died: taken over
  banco->Exec(
      "update nfs set nfs_reserva_dono = 'outro-pc:1:1:1', nfs_reserva_data = dateadd(-20 minute "
      "to current_timestamp) where nfs_id = ?",
      {TDBValue::Integer(id)});
  EXPECT_EQ(Motivos(Completa()), "");
  EsperaEmitida(id);
  EXPECT_EQ(Servidor().Requisicoes("nacional-emitir").size(), 1u) << "nothing is sent twice";
  EXPECT_EQ(Motivos(Completa()), "") << "nothing left in doubt";
}

TEST_P(DuvidaNacionalTest, AProgramKilledBetweenSendingAndStoringLeavesItForTheNextOpening) {
  struct TCaso {
    const char* passo;
    const char* situacao;  // right after the kill
  } casos[] = {{"enviada", "4"}, {"gravada", "1"}};
  std::vector<int64_t> ids;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.passo);
    const int64_t id = banco->NovaNota({{"1", "100", "5"}});
    ids.push_back(id);
    const TTarefa t = Tarefa(id, c.passo);
    banco->Fecha();  // the embedded file is the killed program's alone
    const auto r = ExecutaTrabalhadores("nfse-emite", 1, t);
    banco->Abre();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Codigo, -1) << "killed at its step\n" << r[0].Saida;
    EXPECT_EQ(r[0].Linhas.back(), c.passo) << r[0].Saida;
    EXPECT_EQ(Nota(id, "nfs_emitida"), c.situacao);
  }
  // the note whose storing the kill cut: the text that left and its identity are kept
  EXPECT_NE(Nota(ids[0], "nfs_xml_rps").find("<infDPS"), std::string::npos);
  EXPECT_EQ(Servidor().Estado().Notas.count(Nota(ids[0], "nfs_id_dps")), 1u);
  // the next opening of the list
  EXPECT_EQ(Motivos(Completa()), "");
  for (const int64_t id : ids) EsperaEmitida(id);
  EXPECT_EQ(Servidor().Requisicoes("nacional-emitir").size(), 2u) << "nothing is sent twice";
}

TEST_P(DuvidaNacionalTest, TwoProgramsOnOneNoteSendItOnce) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  // the service is slow: both programs are at the note at once
  Servidor().Responder("nacional-emitir", {TRespostaNFSe::DaMemoria(false, 1500)});
  const TTarefa t = Tarefa(id, "");
  banco->Fecha();
  const auto r = ExecutaTrabalhadores("nfse-emite", 2, t);
  banco->Abre();
  ASSERT_EQ(r.size(), 2u);
  std::multiset<std::string> fins;
  for (const auto& w : r) {
    ASSERT_EQ(w.Codigo, 0) << w.Saida;
    fins.insert(w.Linhas.size() > 1 && w.Linhas[w.Linhas.size() - 2] == "gravada" ? "emitiu"
                                                                                  : "recusou");
    if (w.Linhas.size() == 2 && w.Linhas[0].rfind("ERRO ", 0) == 0)
      EXPECT_NE(w.Linhas[0].find("A NFS-e ID " + std::to_string(id)), std::string::npos);
  }
  EXPECT_EQ(fins, (std::multiset<std::string>{"emitiu", "recusou"}));
  EsperaEmitida(id);
  EXPECT_EQ(Servidor().Requisicoes("nacional-emitir").size(), 1u);
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "42");
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(DuvidaNacionalTest);

}  // namespace
