// A distribution run of 50 batches of 50 NF-e summaries against the loopback SEFAZ (docZip items
// gzipped and Base64-encoded by its Python server), stored in an embedded database made by the
// suite's scripts, with forced writes as the program makes its own (a commit's pages written
// through to the disk): the whole run of the received-documents worker, requests, replies, key
// look-ups, inserts and the NSU saved after each batch. Reported: documents stored per second of
// the process's CPU time (our side; the server is another process), of wall time, and of wall
// time less the server's CPU (cpu_servidor_s): pinned to one core, the server's gzip, Base64
// and TLS take that core from the run, and most of the wall time beyond our CPU is theirs.
//
// Each run stores the same 2,500 documents again (the database emptied, the files left): their
// files are found with the same bytes and not written again, as for a batch asked again. Figures
// of one run: bench/README.md.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/received/TConsultaDistribuicaoDFe.h"
#include "bench/BancoBench.h"
#include "bench/Vezes.h"
#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/data/TSQLQuery.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLotes = 50;
constexpr int kPorLote = 50;

std::string Chave(int n) {
  char b[64];
  std::snprintf(b, sizeof b, "35261211222333000181550010%08d1%08d", n, n);
  int dv = 0;
  CalcularDigitoChaveAcesso(dv, b);
  return b + std::to_string(dv);
}

std::string Resumo(int n) {
  return "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + Chave(n) +
         "</chNFe><CNPJ>11222333000181</CNPJ><xNome>Pecas e Servicos Ltda</xNome><IE>110042490114"
         "</IE><dhEmi>2026-12-14T09:30:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1234.56</vNF><digVal>"
         "q8Zp2mJ6C1b0Wg3wN5mH2kQ0f3s=</digVal><dhRecbto>2026-12-14T09:31:05-03:00</dhRecbto>"
         "<nProt>135260000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

std::string NSU(int n) {
  char b[32];
  std::snprintf(b, sizeof b, "%015d", n);
  return b;
}

struct TAmbiente {
  fs::path pasta;
  std::string banco;
  teste_sefaz::TSefazTeste sefaz;

  TAmbiente() {
    pasta = fs::temp_directory_path() / ("dfe-recebidos-bench-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta / "Schemas" / "NFe");
    fs::create_directories(pasta / "Schemas" / "CTe");
    TacUtils::SetPathEXE(pasta.string());
    TacUtils::SetPastaConfiguracao((pasta / "config").string());
    banco = (pasta / "bench.fdb").string();
    TDBConnection::CreateDatabase(banco, "SYSDBA", "");
    auto c = Conecta();
    banco_bench::AplicarScripts(*c);
    const auto& pki = teste_rede::Pki();
    TSQLQuery::Exec(*c, "insert into empresa (emp_id, emp_cnpj) values (1, '99888777000150')", {});
    TSQLQuery::Exec(
        *c,
        "insert into configuracao_sistema (config_fk_empresa, config_fk_uf_web_service, "
        "config_ambiente_manifesto, config_auto_ciencia, config_ssllib, config_ssltype, "
        "config_usa_cert_bd, config_certificado, config_senha_certificado) values (1, 26, 'H', "
        "'N', '0', '6', 'S', ?, ?)",
        {TDBValue::Bytes(pki.PfxBytes("cliente")),
         TDBValue::Text(TacUtils::CriptDecript("E", pki.SenhaPfx,
                                               TfrmConfigSistema::ChaveSenhaCertificado()))});
    Roteiro();
  }
  ~TAmbiente() {
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
  std::unique_ptr<TDBConnection> Conecta() const {
    auto c = std::make_unique<TDBConnection>();
    c->User_Name = "SYSDBA";
    c->Database = banco;
    c->Open();
    return c;
  }
  // Back to a company that never ran a query (and the server's call counts to batch 1).
  void Reinicia() {
    auto c = Conecta();
    TSQLQuery::Exec(*c, "delete from dfe_manifesto", {});
    TSQLQuery::Exec(*c, "delete from dfe_ultima_consulta", {});
    TSQLQuery::Exec(*c, "update configuracao_sistema set config_nsu_nfe = 0, config_nsu_cte = 0",
                    {});
    sefaz.Limpar();
    Roteiro();
  }
  // 50 batches of 50 summaries for the NF-e, nothing for the CT-e.
  void Roteiro() {
    std::vector<teste_sefaz::TRespostaSefaz> lotes;
    for (int l = 0; l < kLotes; ++l) {
      const int ultimo = (l + 1) * kPorLote;
      teste_sefaz::TDistribuicaoSefaz d(138, NSU(ultimo), NSU(kLotes * kPorLote));
      for (int i = l * kPorLote + 1; i <= ultimo; ++i) d.Doc(NSU(i), "resNFe_v1.01.xsd", Resumo(i));
      lotes.push_back(d.Resposta());
    }
    sefaz.Responder("distDFeInt", lotes);
    sefaz.Responder("cte:distDFeInt",
                    {teste_sefaz::TDistribuicaoSefaz(137, NSU(0), NSU(0)).Resposta()});
  }
};

double CPU() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// CPU seconds of this process's children (the loopback SEFAZ): pinned to one core with the
// benchmark, its time serving the requests is part of the wall time, not of our side's.
double CPUDosFilhos() {
  double total = 0;
  const long tique = sysconf(_SC_CLK_TCK);
  std::error_code ec;
  for (const auto& tarefa : fs::directory_iterator("/proc/self/task", ec)) {
    std::ifstream filhos(tarefa.path() / "children");
    for (long pid; filhos >> pid;) {
      std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
      std::string linha;
      std::getline(f, linha);
      // the fields after the command's ")": utime and stime are the 12th and 13th
      std::istringstream campos(linha.substr(linha.rfind(')') + 2));
      std::string campo;
      double utime = 0, stime = 0;
      for (int i = 1; i <= 13 && campos >> campo; ++i) {
        if (i == 12) utime = std::stod(campo);
        if (i == 13) stime = std::stod(campo);
      }
      total += (utime + stime) / static_cast<double>(tique);
    }
  }
  return total;
}

void BM_DistribuicaoRecebidos(benchmark::State& state) {
  static TAmbiente amb;
  double cpu = 0, servidor = 0, parede = 0;
  int documentos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    amb.Reinicia();
    auto conexao = amb.Conecta();
    TdmDFe dm(*conexao, 1);
    TProgressoDFe progresso;
    TContextoConsultaDFe ctx;
    ctx.IdEmpresa = 1;
    ctx.CNPJEmpresa = "99888777000150";
    ctx.UFEmpresa = "SP";
    ctx.PastaPrograma = amb.pasta.string() + "/";
    TConsultaDistribuicaoDFe run(dm, progresso, ctx);
    run.Esperar = [](int) {};  // the 50 ms after each batch is SEFAZ's courtesy, not our cost
    run.AposConfigurarNFe = [&](TZUZaNFe& z) {
      TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
      z.Configuracoes().Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe");
      z.Configuracoes().WebServices().Params() = amb.sefaz.TabelaServicos();
      z.CarregarParamsServicos(false);
      z.Configuracoes().WebServices().SetSalvar(false);
      z.Configuracoes().Geral().SetSalvar(false);
    };
    run.AposConfigurarCTe = [&](IDistribuicaoCTe& c) {
      c.Componente().Configuracoes().Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) +
                                                               "/Schemas/CTe");
      c.DefinirURLServico(amb.sefaz.Base() + "/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
    };
    state.ResumeTiming();
    const double c0 = CPU(), s0 = CPUDosFilhos();
    const auto t0 = std::chrono::steady_clock::now();
    run.Executar();
    parede += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += CPU() - c0;
    servidor += CPUDosFilhos() - s0;
    state.PauseTiming();
    TSQLQuery q(*conexao);
    q.SetSQL("select count(*) from dfe_manifesto");
    q.Open();
    documentos += static_cast<int>(q.Rows()[0][0].AsInteger());
    state.ResumeTiming();
  }
  state.counters["documentos"] = documentos;
  state.counters["docs_por_s_cpu"] = cpu > 0 ? documentos / cpu : 0;
  state.counters["docs_por_s"] = benchmark::Counter(documentos, benchmark::Counter::kIsRate);
  // the wall time without the loopback server's own CPU (what it costs on a shared core)
  state.counters["cpu_servidor_s"] = servidor;
  state.counters["docs_por_s_sem_servidor"] =
      parede > servidor ? documentos / (parede - servidor) : 0;
}
BENCHMARK(BM_DistribuicaoRecebidos)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::Vezes<3>)
    ->UseRealTime();

}  // namespace
