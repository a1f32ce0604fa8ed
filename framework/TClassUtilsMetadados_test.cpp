// Metadata checks, generic record queries and the pooled unit of work's defaults, on Firebird
// (embedded and server).
#include <gtest/gtest.h>

#include "framework/KvConexao.h"
#include "framework/KvConfigCadastro.h"
#include "framework/TClassUtils.h"
#include "framework/testsupport/BaseERP.h"
#include "platform/data/TClientDataSet.h"

namespace {

using kv::TClassUtils;

// Fixture whose table, trigger and three rows are the input to every expectation below, so a
// changed row changes the counts, names and duplicate checks. The connection c_ and the database
// helper erp_ come from TTesteERP.
class TMetadados : public TTesteERP {
 protected:
  void SetUp() override {
    TTesteERP::SetUp();
    // A skip raised in the base SetUp ends just that function, so it has to be tested again here
    // before erp_ is used.
    if (IsSkipped()) return;
    // The schema goes in a call of its own ahead of the rows, as Firebird needs a table's creation
    // committed before inserts can use it. The trigger starts inactive so that the tests can watch
    // it being turned on.
    erp_->Executa({
        "create table CLIENTE_T (CLI_ID integer not null primary key, CLI_EMP integer, "
        "CLI_CNPJ varchar(20), CLI_STATUS varchar(1), CLI_NOME varchar(40), CLI_LIMITE "
        "numeric(18,2))",
        "create trigger TG_CLIENTE_T for CLIENTE_T inactive before insert as begin end",
    });
    // Rows 1 and 3 share a CNPJ but belong to companies 1 and 2, and row 2 is the one with status
    // '2'. The company, status and record-being-edited rules can thus be told apart.
    erp_->Executa({
        "insert into CLIENTE_T values (1, 1, '11.222.333/0001-81', '1', 'Ana', 100)",
        "insert into CLIENTE_T values (2, 1, '52.998.224/7250-00', '2', 'Bia', 200)",
        "insert into CLIENTE_T values (3, 2, '11.222.333/0001-81', '1', 'Caio', 300)",
    });
  }
};

TEST_P(TMetadados, TablesColumnsProceduresAndTriggers) {
  EXPECT_TRUE(TClassUtils::TabelaExiste(c_, "cliente_t")) << "created without quotes";
  EXPECT_FALSE(TClassUtils::TabelaExiste(c_, "NADA"));
  // The quote is part of the name looked up. Were it pasted into the statement, the condition
  // would hold for every row and the answer would be true.
  EXPECT_FALSE(TClassUtils::TabelaExiste(c_, "CLIENTE_T' or '1' = '1"));
  EXPECT_TRUE(TClassUtils::CampoBancoExiste(c_, "Cliente_T", "cli_nome"));
  EXPECT_FALSE(TClassUtils::CampoBancoExiste(c_, "CLIENTE_T", "CLI_IDADE"));
  EXPECT_TRUE(TClassUtils::StoreProcedureExiste(c_, "gera_id_nf"));
  EXPECT_FALSE(TClassUtils::StoreProcedureExiste(c_, "GERA_ID_NADA"));

  // The status reads backwards: 1 is inactive and 0 is active, so activating takes it from 1 to 0.
  EXPECT_EQ(TClassUtils::StatusTrigger(c_, "TG_CLIENTE_T"), 1);
  TClassUtils::AtivaTrigger(c_, "tg_cliente_t");
  EXPECT_EQ(TClassUtils::StatusTrigger(c_, "TG_CLIENTE_T"), 0);
  // Given a connection, an unknown trigger raises an error; the pooled form answers -1 instead.
  EXPECT_THROW(TClassUtils::StatusTrigger(c_, "TG_NADA"), std::invalid_argument);
  EXPECT_THROW(TClassUtils::AtivaTrigger(c_, "TG_NADA"), std::invalid_argument);

  erp_->Executa({"create procedure PR_VELHA as begin end"});
  EXPECT_THROW(TClassUtils::StoreProcedureDrop(c_, "PR_NADA"), std::invalid_argument);
  TClassUtils::StoreProcedureDrop(c_, "pr_velha");
  EXPECT_FALSE(TClassUtils::StoreProcedureExiste(c_, "PR_VELHA"));
  // Neither the changes nor the refused calls above may leave a transaction open on the shared
  // connection.
  EXPECT_FALSE(erp_->Conexao().InTransaction());
}

TEST_P(TMetadados, RecordQueries) {
  EXPECT_EQ(TClassUtils::qtdeRegistro(c_, "CLI_ID", "CLIENTE_T", ""), 3.0);
  EXPECT_EQ(TClassUtils::qtdeRegistro(c_, "CLI_ID", "CLIENTE_T", "CLI_EMP = 1"), 2.0);
  // The table name becomes part of the statement's text, so one with a semicolon is refused before
  // it can run.
  EXPECT_THROW(TClassUtils::qtdeRegistro(c_, "CLI_ID", "CLIENTE_T;", ""), std::invalid_argument);
  EXPECT_EQ(TClassUtils::ultimoRegistroCadastrado(c_, "CLI_NOME", "CLI_ID", "CLIENTE_T", ""),
            "Caio");
  EXPECT_EQ(
      TClassUtils::ultimoRegistroCadastrado(c_, "CLI_NOME", "CLI_ID", "CLIENTE_T", "CLI_EMP = 1"),
      "Bia")
      << "the condition chooses the rows the highest key is taken from";
  // Condition and company apply together. Status '1' leaves rows 1 and 3, company 1 leaves row 1,
  // hence Ana; without the company the highest key would give Caio.
  EXPECT_EQ(TClassUtils::ultimoRegistroCadastrado(c_, "CLI_NOME", "CLI_ID", "CLIENTE_T",
                                                  "CLI_STATUS = '1'", "CLI_EMP", 1),
            "Ana");
  // No row belongs to company 7, and an empty selection answers an empty text, not an error.
  EXPECT_EQ(TClassUtils::ultimoRegistroCadastrado(c_, "CLI_NOME", "CLI_ID", "CLIENTE_T", "",
                                                  "CLI_EMP", 7),
            "");
  EXPECT_EQ(TClassUtils::retornaValorStr(c_, "CLIENTE_T", "CLI_ID", "CLI_NOME", "2"), "Bia");
  EXPECT_EQ(TClassUtils::retornaValorStr(c_, "CLIENTE_T", "CLI_NOME", "CLI_ID", "x' or '1'='1"), "")
      << "the value is bound";
  EXPECT_EQ(TClassUtils::retornaValorStr(nullptr, "CLIENTE_T", "CLI_ID", "CLI_NOME", "  "), "")
      << "blanks: no statement at all";
}

TEST_P(TMetadados, ValuesAlreadyRegistered) {
  erp_->Executa(
      {"insert into CONFIG_EMP (CONFEMP_FK_EMPRESA, CONFEMP_M_CNPJ_CPF) values (1, 'S')",
       "insert into CONFIG_EMP (CONFEMP_FK_EMPRESA, CONFEMP_M_CNPJ_CPF) values (2, 'N')"});
  // Built after the inserts, so the settings exist whenever they are read: company 1 has 'S' and
  // lets a value held by an inactive record be used again, company 2 has 'N' and does not.
  TConfigCadastro permite(c_, 1), naoPermite(c_, 2);
  struct Row {
    const char* name;
    const char* campo;
    const char* valor;
    // Key field and value of the record to leave out of the search; both empty when nothing is
    // being edited.
    const char* chave;
    const char* valorChave;
    bool numerico;
    // With null the status is not looked at: the numeric case finds row 2 by its limit of 200
    // although its status is '2'.
    const TConfigCadastro* config;
    // Company to search in, where 0 means all of them. The edited-record case needs 1 here:
    // leaving out row 1 still leaves row 3 with the same CNPJ, and it is company 2 that rules it
    // out.
    int empresa;
    bool existe;
  } rows[] = {
      {"a bare CNPJ is compared masked", "CLI_CNPJ", "11222333000181", "", "", false, nullptr, 0,
       true},
      {"the record being edited does not count", "CLI_CNPJ", "11222333000181", "CLI_ID", "1", false,
       nullptr, 1, false},
      {"another company's record does not count", "CLI_NOME", "Caio", "", "", false, nullptr, 1,
       false},
      {"an inactive record does not count when allowed", "CLI_CNPJ", "52998224725000", "", "",
       false, &permite, 0, false},
      {"it counts when not allowed", "CLI_CNPJ", "52998224725000", "", "", false, &naoPermite, 0,
       true},
      {"numbers compared as numbers", "CLI_LIMITE", "200.00", "", "", true, nullptr, 0, true},
      {"no such value", "CLI_NOME", "Davi", "", "", false, nullptr, 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TClassUtils::RegistroExiste(c_, r.campo, r.valor, "CLIENTE_T", r.chave, r.valorChave,
                                          r.numerico, "CLI_STATUS", r.config, "CLI_EMP", r.empresa),
              r.existe);
  }
  erp_->RegistraPool();
  // The same search without a connection argument, which is why the pool is registered first. In
  // company 2 it is row 3 that holds the CNPJ.
  EXPECT_TRUE(TClassUtils::RegistroExisteFD("CLI_CNPJ", "11222333000181", "CLIENTE_T", "", "",
                                            false, "CLI_STATUS", nullptr, "CLI_EMP", 2));
}

TEST_P(TMetadados, PooledFormsAndTheirDefaults) {
  // without the pool every pooled form answers its default and raises nothing
  TClientDataSet parcelas;
  bool tem = true;
  const TDateTime dia = TDateTime::EncodeDate(2024, 2, 10);
  // Holds the answers expected when no query can run; the text passed in labels a failure.
  auto padroes = [&](const char* quando) {
    SCOPED_TRACE(quando);
    EXPECT_FALSE(TClassUtils::TabelaExiste("CLIENTE_T"));
    EXPECT_FALSE(TClassUtils::StoreProcedureExiste("GERA_ID_NF"));
    EXPECT_EQ(TClassUtils::StatusTrigger("TG_CLIENTE_T"), -1);
    EXPECT_EQ(TClassUtils::qtdeRegistro("CLI_ID", "CLIENTE_T", ""), 0.0);
    EXPECT_EQ(TClassUtils::ultimoRegistroCadastrado("CLI_NOME", "CLI_ID", "CLIENTE_T", ""), "");
    EXPECT_EQ(TClassUtils::retornaValorStr("CLIENTE_T", "CLI_ID", "CLI_NOME", "2"), "");
    // This is a Wednesday, and the same call answers true once the pool exists, so false here is
    // the default and not a calendar result.
    EXPECT_FALSE(TClassUtils::EhDiaUtil(TDateTime::EncodeDate(2024, 2, 14)));
    EXPECT_EQ(TClassUtils::getDiaUtil(dia), TDateTime());
    EXPECT_EQ(TClassUtils::getDiaUtil(dia, 'P'), TDateTime());
    // With 'M' the default is the date passed in, while the two calls above give an empty date.
    // Callers can therefore not test for an empty date in every mode.
    EXPECT_EQ(TClassUtils::getDiaUtil(dia, 'M'), dia);
    EXPECT_EQ(TClassUtils::getDiaFixoVencimento(1, dia, &parcelas, "", tem), dia);
    EXPECT_EQ(TClassUtils::getDiaRecebimentoCliente(1, dia, 'P'), dia);
    EXPECT_FALSE(TClassUtils::AtualizaNossoNumero("123", "1"));
    EXPECT_FALSE(TClassUtils::ReorganizaSaldo(1, 1));
    EXPECT_FALSE(TClassUtils::PedidoVendaAberto(KvTipos::TTipoDestinatario::tdCliente, 1, 1, true));
    EXPECT_FALSE(TClassUtils::TitulosOK(1, 1));
    EXPECT_FALSE(TClassUtils::cfopFatura("5.102"));
  };
  padroes("no pool");
  // with the pool, and the tables gone: the same defaults
  erp_->RegistraPool();
  // Real answers first, to show that the defaults above came from the missing pool and not from
  // the data.
  EXPECT_TRUE(TClassUtils::TabelaExiste("CLIENTE_T"));
  EXPECT_EQ(TClassUtils::qtdeRegistro("CLI_ID", "CLIENTE_T", ""), 3.0);
  EXPECT_EQ(TClassUtils::StatusTrigger("TG_CLIENTE_T"), 1);
  EXPECT_EQ(TClassUtils::retornaValorStr("CLIENTE_T", "CLI_ID", "CLI_NOME", "2"), "Bia");
  EXPECT_TRUE(TClassUtils::EhDiaUtil(TDateTime::EncodeDate(2024, 2, 14)));
  // 10 February 2024 is a Saturday, so the next working day is Monday the 12th.
  EXPECT_EQ(TClassUtils::getDiaUtil(dia), TDateTime::EncodeDate(2024, 2, 12));
  EXPECT_TRUE(TClassUtils::cfopFatura("5.102")) << "not registered: it invoices";
  EXPECT_TRUE(TClassUtils::TitulosOK(1, 1)) << "no overdue procedure";
  TFDManager::Instancia().Fecha();  // idle connections closed before the tables change
  // The trigger goes before the table it belongs to.
  erp_->Executa({"drop trigger TG_CLIENTE_T", "drop table CLIENTE_T", "drop table FERIADOS",
                 "drop table CLIENTE_DIA_RECEB", "drop table CLIENTE_DIA_MES_RECEB",
                 "drop table BANCOS_CONTAS", "drop table PED_VENDA_PROD"});
  // Registered again after Fecha, so that the defaults below come from failing statements and not
  // from an absent pool.
  erp_->RegistraPool();
  EXPECT_EQ(TClassUtils::getDiaUtil(dia, 'M'), dia);
  EXPECT_EQ(TClassUtils::qtdeRegistro("CLI_ID", "CLIENTE_T", ""), 0.0);
  EXPECT_FALSE(TClassUtils::EhDiaUtil(TDateTime::EncodeDate(2024, 2, 14)));
  EXPECT_EQ(TClassUtils::getDiaUtil(dia), TDateTime());
  EXPECT_EQ(TClassUtils::getDiaFixoVencimento(1, dia, &parcelas, "", tem), dia);
  EXPECT_EQ(TClassUtils::getDiaRecebimentoCliente(1, dia, 'P'), dia);
  EXPECT_FALSE(TClassUtils::AtualizaNossoNumero("123", "1"));
  EXPECT_FALSE(TClassUtils::PedidoVendaAberto(KvTipos::TTipoDestinatario::tdCliente, 1, 1, true));
  EXPECT_EQ(TClassUtils::StatusTrigger("TG_CLIENTE_T"), -1);
}

// TEST_P cases do not run until they are instantiated; this does it for both kinds of base.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TMetadados);

}  // namespace
