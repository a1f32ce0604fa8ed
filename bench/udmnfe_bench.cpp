// Building the document of a stored 100-item invoice from the database: every loader, lookup and
// item row of the builder, on the embedded engine. The database is made by the suite's scripts,
// then seeded with one company, its invoice and 100 products (codes unique per company). Not the
// benchmark invoice: it measures the builder's queries, which the other libraries do not have.
//
// Figures (2026-12-16, Release, the shared 8-core VM under a load average of 22): 94 ms CPU.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/udmnfe.h"
#include "bench/BancoBench.h"
#include "platform/data/TSQLScript.h"

namespace fs = std::filesystem;

namespace {

void Exec(TDBConnection& c, const std::string& sql, const std::vector<TDBValue>& v) {
  TSQLQuery::Exec(c, sql, v);
}
TDBValue T(const char* s) { return TDBValue::Text(s); }
TDBValue N(const char* s) { return TDBValue::Decimal(TDecimal::FromString(s)); }
TDBValue I(int64_t v) { return TDBValue::Integer(v); }

// Owns the temporary folder, the database in it and the two data modules. The constructor's order
// matters: folder, database file, connection, scripts that create the tables, seed rows, and only
// then the builder that reads them.
struct TBase {
  fs::path pasta;
  std::unique_ptr<Tdm> dm;
  std::unique_ptr<TdmNFe> dmNFe;

  TBase() {
    // The process id keeps two runs at the same time apart; remove_all clears what an earlier
    // process with the same id may have left there.
    pasta = fs::temp_directory_path() / ("udmnfe-bench-" + std::to_string(getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    // Set before Tdm is constructed, so that a configuration lookup made from then on goes to the
    // temporary folder.
    TacUtils::SetPastaConfiguracao(pasta.string());
    const std::string banco = (pasta / "bench.fdb").string();
    TDBConnection::CreateDatabase(banco, "SYSDBA", "", false);
    dm = std::make_unique<Tdm>("TessalyNFe");
    TDBConnection& c = dm->FDConexao;
    c.User_Name = "SYSDBA";
    c.Database = banco;
    c.Open();
    banco_bench::AplicarScripts(c);
    // Apart from dm's own idEmpresa, these are globals rather than members of TBase. They have to
    // agree with the rows seeded below: company 1, whose emp_regime_tributario is also N.
    idEmpresa = dm->idEmpresa = "1";
    regimeTributarioEmpresa = "N";
    ufEmpresa = "SP";
    // One transaction holds the whole seed, and rows are inserted after those they point to: the
    // company before its settings, the NCM before the products, the invoice and products before
    // the items.
    c.StartTransaction();
    Exec(c,
         "insert into empresa (emp_id, emp_regime_tributario, emp_cnpj, emp_razao, emp_ie, "
         "emp_telefone, "
         "emp_logradouro, emp_numero, emp_cep, emp_bairro, emp_fk_municipio) values "
         "(?,?,?,?,?,?,?,?,?,?,?)",
         {I(1), T("N"), T("12345678000195"), T("EMPRESA TESTE LTDA"), T("110042490114"),
          T("1133334444"), T("RUA DAS FLORES"), T("100"), T("01001000"), T("CENTRO"), I(3830)});
    Exec(c, "insert into configuracao_sistema (config_fk_empresa, config_tipo_danfe) values (?,?)",
         {I(1), T("R")});
    Exec(c, "insert into ncm (ncm_id, ncm_codigo, ncm_aliq_nac) values (?,?,?)",
         {I(1), T("6109.10.00"), N("13.45")});
    // the scripts seed the unit UN as 1; kept so the bench does not rest on that seed
    Exec(c, "update or insert into unidade (und_id, und_sigla) values (?,?) matching (und_id)",
         {I(1), T("UN")});
    // Gives only the recipient's IE indicator; the name, tax number and address are on the invoice
    // row itself, in its nf_dest columns.
    Exec(c, "insert into destinatario (dest_id, dest_fk_empresa, dest_indicador_ie) values (?,?,?)",
         {I(1), I(1), T("9")});
    Exec(c,
         "insert into operacao_fiscal (of_id, of_fk_empresa, of_tipo_operacao, of_servico) values "
         "(?,?,?,?)",
         {I(1), I(1), T("S"), T("N")});
    // The values are bound by position, so the 20 parameters must keep the order of the column
    // list. The total of 10000 is that of the items below: 100 items of 1 x 100.
    Exec(c,
         "insert into nf (nf_id, nf_numero, nf_serie, nf_modelo_doc_fiscal, nf_natureza_operacao, "
         "nf_fk_empresa, "
         "nf_fk_operacao_fiscal, nf_tipo_operacao, nf_ambiente, nf_finalidade_nfe, "
         "nf_consumidor_final, "
         "nf_indicador_presenca_comp, nf_data_emissao, nf_dest_id, nf_dest_razao_social, "
         "nf_dest_cnpjcpf, "
         "nf_dest_cep, nf_dest_uf, nf_dest_cod_ibge_municipio, nf_valor_total_nf) values "
         "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
         {I(1),
          T("1"),
          T("1"),
          T("55"),
          T("VENDA"),
          I(1),
          I(1),
          T("S"),
          T("H"),
          T("1"),
          T("S"),
          T("1"),
          TDBValue::Date(TDateTime::EncodeDate(2026, 12, 10)),
          I(1),
          T("FULANO"),
          T("11144477735"),
          T("01310-100"),
          T("SP"),
          T("3550308"),
          N("10000")});
    // Each item points to a product of its own, so a lookup by product meets 100 different keys,
    // while the NCM, unit and CFOP are the same for all of them. Item 7, for example, is product 7
    // with code P7.
    for (int i = 1; i <= 100; ++i) {
      Exec(c,
           "insert into produtos (prod_id, prod_codigo, prod_descricao, prod_fk_empresa, "
           "prod_fk_ncm) values "
           "(?,?,?,?,?)",
           {I(i), TDBValue::Text("P" + std::to_string(i)), T("PRODUTO"), I(1), I(1)});
      // The tax figures agree with each other: a base of 100 at 18 % gives the ICMS of 18.
      Exec(c,
           "insert into nf_produto (nfprod_id, nfprod_fk_produto, nfprod_fk_nf, nfprod_quantidade, "
           "nfprod_valor_unitario, nfprod_valor_total, nfprod_fk_unidade, nfprod_cst_icms, "
           "nfprod_cst_origem_mercadoria, nfprod_fk_cfop, nfprod_cst_pis, nfprod_cst_cofins, "
           "nfprod_cst_ipi, "
           "nfprod_icms_base, nfprod_aliq_icms, nfprod_valor_icms, nfprod_info_valor_impos) values "
           "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
           {I(i), I(i), I(1), N("1"), N("100"), N("100"), I(1), T("00"), T("0"), T("5.102"),
            T("01"), T("01"), T("50"), N("100"), N("18"), N("18"), T("S")});
    }
    // A single payment covers the invoice's whole total of 10000.
    Exec(c,
         "insert into nf_pagamento (nfpag_id, nfpag_fk_nf, nfpag_forma_pagto, "
         "nfpag_valor_pagamento) values "
         "(?,?,?,?)",
         {I(1), I(1), T("01"), N("10000")});
    c.Commit();
    dmNFe = std::make_unique<TdmNFe>(*dm);
  }
  // The builder was made from *dm, so it goes first. Destroying dm takes its connection with it,
  // and only then is the folder holding the database file removed.
  ~TBase() {
    dmNFe.reset();
    dm.reset();
    fs::remove_all(pasta);
  }
};

void BM_MontaNFe100Itens(benchmark::State& state) {
  // Static because the library may call this function several times while it looks for an
  // iteration count: the database is made once, on the first call, and outside the timed loop.
  static TBase base;
  for (auto _ : state) {
    // A new document in each iteration, so the items of one do not pile up on the next; making and
    // destroying it is part of the time.
    TNFe n;
    n.infNFe.SetVersao(4.0);
    // Loads the invoice whose nf_id is 1, the only one seeded, before the document is generated
    // from it.
    base.dmNFe->CarregaNF("1");
    base.dmNFe->GerandoCabecalhoNFe(TpcnTipoEmissao::teNormal, n, "");
    benchmark::DoNotOptimize(n.Det.Count());
  }
}
BENCHMARK(BM_MontaNFe100Itens)->Unit(benchmark::kMillisecond);

}  // namespace
