// Each road (the national one, and Ginfes of the ABRASF providers) against a service that
// remembers what it issued, on the embedded database and on the run's server: whatever reply is
// lost (a dropped connection after the request was read, a 500 or a 502 after the work, a client
// time-out, a program killed between sending and storing, a duplicate refusal, two programs on
// one note), every note the service issued ends issued with its number, key and XML; the service
// never holds two notes of one row; no RPS number is given twice; a note the service did not
// process ends not issued and goes once more. One table of cases for every road: what differs is
// the road's own (TEstrada).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TReservaNFe.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_nfse_telas::NoXml;
using teste_nfse_telas::TLoopbackNFSeDe;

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
  RegistrarProvedoresGinfes();
  idEmpresa = "1";
  TEmissaoNFSe run(t.Local, "1");
  run.AposConfigurar = [](TRAZeROVaZ& c) { c.Aguardar = [](unsigned) {}; };
  return run;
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

// A road a note goes out by: the national standard (REST, by the DPS Id and the key) or Ginfes
// (ABRASF 1 over SOAP, by the batch protocol and the RPS).
enum class TEstrada { Nacional, Ginfes };
struct TParametro {
  TTipoBase Base;
  TEstrada Estrada;
};
std::string Nome(const TParametro& p) {
  return std::string(p.Estrada == TEstrada::Nacional ? "Nacional" : "Ginfes") +
         (p.Base == TTipoBase::Servidor ? "Servidor" : "Embutida");
}
std::string NomeParametro(const ::testing::TestParamInfo<TParametro>& i) { return Nome(i.param); }
void PrintTo(const TParametro& p, std::ostream* os) { *os << Nome(p); }

class DuvidaTest : public TLoopbackNFSeDe<TParametro> {
 protected:
  void SetUp() override {
    TLoopbackNFSeDe::SetUp();
    if (IsSkipped()) return;
    if (Nacional()) {
      banco->ApontaServicoNacional(Servidor().Base());
      Servidor().Lembrar();
    } else {
      banco->ApontaServicoGinfes(Servidor().Base());
      Servidor().LembrarGinfes();
    }
  }
  bool Nacional() const { return GetParam().Estrada == TEstrada::Nacional; }
  // The road's services: the emission, and the consultation by the note's own identity.
  std::string Emissao() const { return Nacional() ? "nacional-emitir" : "RecepcionarLoteRpsV3"; }
  std::string Consulta() const { return Nacional() ? "nacional-dps" : "ConsultarNfsePorRpsV3"; }
  // What the service knows the note by: its DPS Id, or its RPS ("number/series/type").
  std::string Identidade(int64_t id) {
    return Nacional() ? Nota(id, "nfs_id_dps")
                      : Nota(id, "nfs_rps_reservado || '/' || nfs_serie_rps || '/1'");
  }
  // A reply of the work that holds neither the note nor its batch's protocol, nor a refusal.
  TRespostaNFSe SemNota() const {
    TRespostaNFSe r = TRespostaNFSe::DaMemoria();
    if (Nacional()) {
      r.Status = 201;
      r.Json = {{"dataHoraProcessamento", "2026-12-02T10:11:12-03:00"}};
    } else {
      r.Corpo =
          "<ns1:RecepcionarLoteRpsV3Response xmlns:ns1=\"http://homologacao.ginfes.com.br\">"
          "<return>&lt;ns3:EnviarLoteRpsResposta xmlns:ns3=\"http://www.ginfes.com.br/"
          "servico_enviar_lote_rps_resposta_v03.xsd\"&gt;&lt;ns3:NumeroLote&gt;1&lt;/"
          "ns3:NumeroLote&gt;&lt;/ns3:EnviarLoteRpsResposta&gt;</return>"
          "</ns1:RecepcionarLoteRpsV3Response>";
    }
    return r;
  }
  // A server error after the work or before it, as the road's service sends one.
  TRespostaNFSe Erro500(bool processada) const {
    TRespostaNFSe r = processada ? TRespostaNFSe::DaMemoria() : TRespostaNFSe();
    r.Status = 500;
    if (Nacional())
      r.Json = {{"erro", {{"codigo", "500"}, {"descricao", "Erro interno"}}}};
    else
      r.Envelope =
          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
          "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Erro interno</faultstring>"
          "</soap:Fault></soap:Body></soap:Envelope>";
    return r;
  }
  // The notes emitted by a run of their own (no waits between the batch queries).
  std::vector<TErroNFSe> Emite(const std::vector<int64_t>& ids, int tempoMs = 0) {
    TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
    run.AposConfigurar = [tempoMs](TRAZeROVaZ& c) {
      if (tempoMs) c.Configuracoes().WebServices().SetTimeOut(tempoMs);
      c.Aguardar = [](unsigned) {};
    };
    return run.Executa(ids);
  }
  std::vector<TErroNFSe> Completa() {
    TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
    return run.CompletaEmDuvida();
  }
  // Issued as the service holds it: its number, key and XML, one note of its identity received
  // `recebida` times.
  void EsperaEmitida(int64_t id, int recebida = 1) {
    SCOPED_TRACE("NFS " + std::to_string(id));
    const std::string ident = Identidade(id);
    const auto estado = Servidor().Estado();
    ASSERT_EQ(estado.Notas.count(ident), 1u) << ident;
    const teste_nfse::TNotaNacional& n = estado.Notas.at(ident);
    const std::string numero = std::to_string(n.Numero);
    EXPECT_EQ(Nota(id,
                   "nfs_emitida || '|' || nfs_numero || '|' || coalesce(nfs_chave_acesso, '') || "
                   "'|' || coalesce(nfs_reserva_dono, '-') || coalesce(nfs_pendencia, '-')"),
              "1|" + numero + "|" + n.Chave + "|--");
    const std::string xml = Nota(id, "nfs_xml_nota");
    if (Nacional()) {
      EXPECT_EQ(NoXml(xml, {"infNFSe", "@Id"}), "NFS" + n.Chave);
      EXPECT_EQ(NoXml(xml, {"infNFSe", "nNFSe"}), numero);
      EXPECT_EQ(NoXml(xml, {"infDPS", "@Id"}), ident);
    } else {
      EXPECT_EQ(NoXml(xml, {"InfNfse", "Numero"}), numero) << xml;
      EXPECT_EQ(NoXml(xml, {"InfNfse", "CodigoVerificacao"}), "CV" + numero);
      EXPECT_EQ(NoXml(xml, {"IdentificacaoRps", "Numero"}) + "/" +
                    NoXml(xml, {"IdentificacaoRps", "Serie"}) + "/1",
                ident);
      EXPECT_EQ(Nota(id, "nfs_codigo_verificacao"), "CV" + numero);
    }
    EXPECT_EQ(estado.Recebidas.at(ident), recebida);
  }
  // The consultation asked by the identity the note went under.
  void EsperaConsultada(int64_t id) {
    const auto req = Servidor().Requisicoes(Consulta());
    ASSERT_FALSE(req.empty());
    if (Nacional())
      EXPECT_EQ(req.back().Caminho, "/nacional/dps/" + Nota(id, "nfs_id_dps"));
    else
      EXPECT_NE(req.back().Corpo.find("IdentificacaoRps&gt;&lt;ns4:Numero&gt;" +
                                      Nota(id, "nfs_rps_reservado") + "&lt;"),
                std::string::npos)
          << req.back().Corpo;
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

TEST_P(DuvidaTest, ANoteTheServiceIssuedWhoseReplyWasLostEndsIssued) {
  // the service did the work, then: the answer lost, or replaced by a server error
  TRespostaNFSe r502 = TRespostaNFSe::DaMemoria();
  r502.Status = 502;
  r502.Envelope = "<html><body>502 Bad Gateway</body></html>";
  r502.ContentType = "text/html";
  // and the controls where it did not: the same faults before the work
  TRespostaNFSe n502 = TRespostaNFSe::ComEnvelope("<html>502</html>", 502, "text/html");
  TRespostaNFSe nLenta = TRespostaNFSe::ComEnvelope("<html>504</html>", 504, "text/html");
  nLenta.AtrasoMs = 1500;
  struct TCaso {
    const char* nome;
    TRespostaNFSe resposta;
    bool processada;
    int tempoMs;
  } casos[] = {
      {"derrubada depois de ler o pedido", TRespostaNFSe::DaMemoria(true), true, 0},
      {"500 depois do trabalho", Erro500(true), true, 0},
      {"502 depois do trabalho", r502, true, 0},
      {"tempo do cliente esgotado", TRespostaNFSe::DaMemoria(false, 1500), true, 400},
      {"sem nota nem protocolo depois do trabalho", SemNota(), true, 0},
      {"derrubada sem trabalho", TRespostaNFSe::Queda(), false, 0},
      {"500 sem trabalho", Erro500(false), false, 0},
      {"502 sem trabalho", n502, false, 0},
      {"tempo esgotado sem trabalho", nLenta, false, 400},
  };
  std::set<std::string> identidades;
  int notas = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int64_t id = banco->NovaNota({{"1", "100", "5"}});
    Servidor().Responder(Emissao(), {c.resposta, TRespostaNFSe::DaMemoria()});
    const auto erros = Emite({id}, c.tempoMs);
    const std::string rps = std::to_string(42 + notas++);
    EXPECT_EQ(Nota(id, "nfs_rps_reservado"), rps);
    identidades.insert(Identidade(id));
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
    EsperaConsultada(id);
  }
  // one note per row, one RPS per note
  EXPECT_EQ(identidades.size(), 9u);
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "50");
}

TEST_P(DuvidaTest, ADuplicateRefusalIsSettledByTheServicesOwnNote) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  // the service issued it, the reply was lost and so was the consultation
  Servidor().Responder(Emissao(), {TRespostaNFSe::DaMemoria(true)});
  Servidor().Responder(Consulta(), {TRespostaNFSe::Queda()});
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
      "update nfs set nfs_emitida = '0', nfs_pendencia = null, nfs_id_dps = null, nfs_protocolo "
      "= null where nfs_id = ?",
      {TDBValue::Integer(id)});
  Servidor().Responder(Emissao(), {TRespostaNFSe::DaMemoria()});
  Servidor().Responder(Consulta(), {TRespostaNFSe::DaMemoria()});
  // sent again: the service refuses the DPS or RPS it holds, and the consultation stores its note
  EXPECT_EQ(Motivos(Emite({id})), "");
  EsperaEmitida(id, 2);
  EXPECT_EQ(Servidor().Requisicoes(Emissao()).size(), 2u);
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "42");
}

TEST_P(DuvidaTest, ABatchTheServiceTookIsSettledByItsProtocol) {
  if (Nacional()) GTEST_SKIP() << "the national road sends no batches";
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  // the batch was taken; every query after it was lost
  for (const char* s :
       {"ConsultarSituacaoLoteRpsV3", "ConsultarLoteRpsV3", "ConsultarNfsePorRpsV3"})
    Servidor().Responder(s, {TRespostaNFSe::Queda()});
  ASSERT_FALSE(Emite({id}).empty());
  EXPECT_EQ(Nota(id, "nfs_emitida || nfs_pendencia || nfs_protocolo"), "4EPROT501");
  // the next opening asks the batch first, and stores its note
  Servidor().Responder("ConsultarLoteRpsV3", {TRespostaNFSe::DaMemoria()});
  EXPECT_EQ(Motivos(Completa()), "");
  EsperaEmitida(id);
  // after the emission, by the emission's settling, and by the opening
  const auto req = Servidor().Requisicoes("ConsultarLoteRpsV3");
  ASSERT_EQ(req.size(), 3u);
  EXPECT_NE(req[2].Corpo.find("Protocolo&gt;PROT501&lt;"), std::string::npos) << req[2].Corpo;
  EXPECT_EQ(Servidor().Requisicoes("ConsultarNfsePorRpsV3").size(), 1u);
  EXPECT_EQ(Servidor().Requisicoes(Emissao()).size(), 1u);
}

TEST_P(DuvidaTest, ANoteLeftInDoubtIsSettledWhenTheListNextOpensAndNotByTwoAtOnce) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder(Emissao(), {TRespostaNFSe::DaMemoria(true)});
  Servidor().Responder(Consulta(), {TRespostaNFSe::Queda()});
  ASSERT_FALSE(Emite({id}).empty());
  EXPECT_EQ(Nota(id, "nfs_emitida || nfs_pendencia || coalesce(nfs_reserva_dono, '-')"), "4E-");
  Servidor().Responder(Consulta(), {TRespostaNFSe::DaMemoria()});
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
  EXPECT_EQ(Servidor().Requisicoes(Emissao()).size(), 1u) << "nothing is sent twice";
  EXPECT_EQ(Motivos(Completa()), "") << "nothing left in doubt";
}

TEST_P(DuvidaTest, AProgramKilledBetweenSendingAndStoringLeavesItForTheNextOpening) {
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
  EXPECT_NE(Nota(ids[0], "nfs_xml_rps").find(Nacional() ? "<infDPS" : "InfRps"), std::string::npos);
  EXPECT_EQ(Servidor().Estado().Notas.count(Identidade(ids[0])), 1u);
  // the next opening of the list
  EXPECT_EQ(Motivos(Completa()), "");
  for (const int64_t id : ids) EsperaEmitida(id);
  EXPECT_EQ(Servidor().Requisicoes(Emissao()).size(), 2u) << "nothing is sent twice";
}

TEST_P(DuvidaTest, TwoProgramsOnOneNoteSendItOnce) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  // the service is slow: both programs are at the note at once
  Servidor().Responder(Emissao(), {TRespostaNFSe::DaMemoria(false, 1500)});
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
      EXPECT_NE(w.Linhas[0].find("A NFS-e ID " + std::to_string(id)), std::string::npos) << w.Saida;
  }
  EXPECT_EQ(fins, (std::multiset<std::string>{"emitiu", "recusou"}));
  EsperaEmitida(id);
  EXPECT_EQ(Servidor().Requisicoes(Emissao()).size(), 1u);
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "42");
}

// Ginfes on the embedded file only: the claims and the kill behave by the database, not the road,
// and the national road has them on both.
INSTANTIATE_TEST_SUITE_P(Estradas, DuvidaTest,
                         ::testing::Values(TParametro{TTipoBase::Embutida, TEstrada::Nacional},
                                           TParametro{TTipoBase::Servidor, TEstrada::Nacional},
                                           TParametro{TTipoBase::Embutida, TEstrada::Ginfes}),
                         NomeParametro);

}  // namespace
