// The invoice management grid over a history of 100,000 invoices (seeded by one script): the
// screen opening with its first page, and a change of filter, on the embedded engine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unfe.h"
#include "bench/BancoBench.h"
#include "platform/data/TSQLScript.h"

namespace fs = std::filesystem;

namespace {

// 100,000 invoices of company 1 over the last two years, a few statuses and recipients.
const char* const kSemeadura = R"(SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 100000) DO
  BEGIN
    INSERT INTO NF (NF_ID, NF_FK_EMPRESA, NF_EMITIDA, NF_TIPO_EMISSAO, NF_NUMERO, NF_SERIE,
      NF_NATUREZA_OPERACAO, NF_DEST_ID, NF_DEST_RAZAO_SOCIAL, NF_DEST_NOME_FANTASIA,
      NF_DEST_CNPJCPF, NF_DEST_MUNICIPIO, NF_VALOR_TOTAL_NF, NF_DATA_LANCAMENTO,
      NF_DATA_EMISSAO, NF_TIPO_OPERACAO)
    VALUES (:I, 1, CASE MOD(:I, 10) WHEN 0 THEN '0' WHEN 1 THEN '2' WHEN 2 THEN '4' ELSE '1' END,
      '1', :I, '1', 'VENDA DE MERCADORIA', MOD(:I, 500) + 1,
      'CLIENTE ' || MOD(:I, 500) || ' COMERCIO LTDA', 'CLIENTE ' || MOD(:I, 500),
      LPAD(MOD(:I, 500), 14, '0'), 'SAO PAULO', MOD(:I, 1000) + 0.5,
      DATEADD(-(730 - (:I * 730 / 100000)) DAY TO CURRENT_DATE),
      DATEADD(-(730 - (:I * 730 / 100000)) DAY TO CURRENT_DATE), 'S');
    I = I + 1;
  END
END^
SET TERM ; ^
)";

struct TBase {
  fs::path pasta;
  std::unique_ptr<Tdm> dm;

  TBase() {
    pasta = fs::temp_directory_path() / ("unfe-bench-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    TacUtils::SetPastaConfiguracao(pasta.string());
    TacUtils::SetPathEXE(pasta.string());
    const std::string banco = (pasta / "bench.fdb").string();
    TDBConnection::CreateDatabase(banco, "SYSDBA", "", false);
    dm = std::make_unique<Tdm>("TessalyNFe");
    TDBConnection& c = dm->FDConexao;
    c.User_Name = "SYSDBA";
    c.Database = banco;
    c.Open();
    banco_bench::AplicarScripts(c);
    c.StartTransaction();
    TSQLScript::Execute(c, kSemeadura);
    TSQLQuery::Exec(c, "insert into configuracao_sistema (config_fk_empresa) values (1)", {});
    c.Commit();
    // fresh index statistics, as a database in use has
    c.StartTransaction();
    for (const char* i : {"IDX_NF_EMPRESA_ID", "IDX_NF_EMPRESA_LANCAMENTO",
                          "IDX_NF_EMPRESA_EMISSAO", "IDX_NF_EMPRESA_SITUACAO"})
      TSQLQuery::Exec(c, std::string("set statistics index ") + i, {});
    c.Commit();
    idEmpresa = dm->idEmpresa = "1";
    ::dm = dm.get();
  }
  ~TBase() {
    ::dm = nullptr;
    dm.reset();
    fs::remove_all(pasta);
  }
};

// Made by the first benchmark that needs it, unmade by main.
std::unique_ptr<TBase> gBase;

TBase& Base() {
  if (!gBase) gBase = std::make_unique<TBase>();
  return *gBase;
}

// The screen made and shown: its first page over the default period (yesterday and today).
void BM_AbreGradePrimeiraPagina(benchmark::State& state) {
  TBase& b = Base();
  for (auto _ : state) {
    TfrmNFe tela(*b.dm);
    tela.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(tela.Marcadas().size());
  }
}
BENCHMARK(BM_AbreGradePrimeiraPagina)->Unit(benchmark::kMillisecond);

// The first page over the whole history (period of two years: every invoice matches).
void BM_PrimeiraPaginaHistoricoInteiro(benchmark::State& state) {
  TBase& b = Base();
  TfrmNFe tela(*b.dm);
  tela.show();
  QApplication::processEvents();
  tela.edtDe->setDate(QDate::currentDate().addYears(-3));
  for (auto _ : state) benchmark::DoNotOptimize(tela.FiltraDados());
}
BENCHMARK(BM_PrimeiraPaginaHistoricoInteiro)->Unit(benchmark::kMillisecond);

// Filter changes over the whole history: a status, a contained name, the next page.
void BM_TrocaDeFiltro(benchmark::State& state) {
  TBase& b = Base();
  TfrmNFe tela(*b.dm);
  tela.show();
  QApplication::processEvents();
  tela.edtDe->setDate(QDate::currentDate().addYears(-3));
  const int caso = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    tela.cbSituacao->setCurrentIndex(0);
    tela.cbPesquisa->setCurrentIndex(0);
    tela.FiltraDados();
    state.ResumeTiming();
    if (caso == 0) {
      tela.cbSituacao->setCurrentIndex(3);  // cancelled
      tela.FiltraDados();
    } else if (caso == 1) {
      tela.cbPesquisa->setCurrentIndex(4);  // recipient name contains
      tela.rbContem->setChecked(true);
      tela.edtPesquisa->setText("CLIENTE 42 ");
      tela.FiltraDados();
    } else if (caso == 2) {
      tela.cbPesquisa->setCurrentIndex(1);  // one id
      tela.edtPesquisa->setText("54321");
      tela.FiltraDados();
    } else {
      tela.ProximaPagina();
    }
  }
}
BENCHMARK(BM_TrocaDeFiltro)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The application object and the database are main's, unmade in this order before the program's
// statics: as statics themselves, the application outlived Qt SQL's connection registry and its
// destruction crashed the program at exit.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gBase.reset();
  return 0;
}
