// The wider ERP's document, order and stock state operations, on Firebird (embedded and
// server), the numbering by several processes at once.
#include <gtest/gtest.h>

#include <set>

#include "framework/KvConexao.h"
#include "framework/TClassUtils.h"
#include "framework/testsupport/BaseERP.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

using kv::TClassUtils;
using KvTipos::TTipoDestinatario;

class TEstadosERP : public TTesteERP {
 protected:
  void SetUp() override {
    TTesteERP::SetUp();
    if (IsSkipped()) return;
  }
  // FNF_ID: code, kind ("P" service), company.
  void Notas(const std::vector<std::tuple<int, const char*, const char*, int>>& notas) {
    // One insert for each tuple, with the codes written straight into the SQL, so they must not
    // hold a quote.
    std::vector<std::string> sql;
    for (const auto& [id, codigo, es, empresa] : notas)
      sql.push_back("insert into FAT_NF (FNF_ID, FNF_EMITIDA, FNF_ES, FNF_FK_EMPRESA) values (" +
                    std::to_string(id) + ", '" + codigo + "', '" + es + "', " +
                    std::to_string(empresa) + ")");
    erp_->Executa(sql);
  }
  // The state codes of all invoices joined in the order of their ids, one letter for each: "ECWYE"
  // says that invoice 1 is at E, 2 at C, and so on. The order by is what makes the texts
  // comparable.
  std::string Estados() {
    std::string s;
    TSQLQuery q(erp_->Conexao());
    q.SetSQL("select FNF_EMITIDA from FAT_NF order by FNF_ID");
    q.Open();
    for (const auto& r : q.Rows()) s += r[0].AsString();
    return s;
  }
};

TEST_P(TEstadosERP, MarksAndTheirUndoForOneCompany) {
  // Invoice 4 is the only service invoice and invoice 5 the only one of company 2. They show that
  // the undo keeps to the kind and the company it was given.
  Notas({{1, "0", "S", 1}, {2, "1", "S", 1}, {3, "4", "S", 1}, {4, "4", "P", 1}, {5, "0", "S", 2}});
  TClassUtils::SetNFEmitir(c_, 1);
  TClassUtils::SetNFCancelar(c_, 2);
  TClassUtils::SetNFConsultarSituacao(c_, 3, false);
  TClassUtils::SetNFConsultarSituacao(c_, 4, true);
  TClassUtils::SetNFEmitir(c_, 5);
  EXPECT_EQ(Estados(), "ECWYE");
  // One error row for each company, so that the undo for company 1 can be seen to leave the other
  // row alone.
  erp_->Executa({"insert into FAT_NF_ERROS values (1, 1, 1, 'x')",
                 "insert into FAT_NF_ERROS values (2, 2, 5, 'y')"});

  // The rows form a chain and cannot be reordered: `antes` of each is `depois` of the one before.
  // In the third row both flags are set and the query flag wins, so W goes back to 4 while the Y
  // of the service invoice waits for the fourth row.
  struct Row {
    const char* name;
    bool consulta, cancelamento, servico;
    const char* antes;
    const char* depois;
  } rows[] = {
      {"emission undone, the other company's mark stays", false, false, false, "ECWYE", "0CWYE"},
      {"cancellation undone", false, true, false, "0CWYE", "01WYE"},
      {"status query of goods invoices undone; the service one stays", true, true, false, "01WYE",
       "014YE"},
      {"status query of service invoices: Y goes to 7", true, false, true, "014YE", "0147E"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Estados(), r.antes);
    // Always company 1, which is why the last letter remains E from the first row to the last.
    TClassUtils::SetNFSituacaoPadrao(c_, r.consulta, r.cancelamento, r.servico, 1);
    EXPECT_EQ(Estados(), r.depois);
  }
  EXPECT_EQ(erp_->Valor("select list(FNERR_FK_EMPRESA) from FAT_NF_ERROS"), "2")
      << "only the company's error list is emptied";
  // an X mark goes back with the first statement
  erp_->Executa({"update FAT_NF set FNF_EMITIDA = 'X' where FNF_ID = 1",
                 "update FAT_NF set FNF_EMITIDA = 'Y' where FNF_ID = 2"});
  // The state before this call is "XY47E". The first step turns X into 4, the second turns Y into
  // 7, and the invoices already at 4 and 7 match neither.
  TClassUtils::SetNFSituacaoPadrao(c_, true, false, false, 1);
  EXPECT_EQ(Estados(), "4747E");

  // The overload without a connection draws on the pool, which therefore has to be registered
  // before the first such call.
  erp_->RegistraPool();
  TClassUtils::SetNFEmitir(c_, 1);
  TClassUtils::SetNFSituacaoPadrao(false, false, false, 1);
  EXPECT_EQ(Estados(), "0747E");
  TClassUtils::DeleteErrorNFEmitir(c_, 2);
  EXPECT_EQ(erp_->Valor("select count(*) from FAT_NF_ERROS"), "0");

  // Invoice 1 is marked again so that the failing undo below has a row it would change.
  TClassUtils::SetNFEmitir(c_, 1);
  // The pool is closed before the table is dropped, since its open connections could keep the
  // table in use, and it is registered again afterwards.
  TFDManager::Instancia().Fecha();
  erp_->Executa({"drop table FAT_NF_ERROS"});
  erp_->RegistraPool();
  // rfind with position 0 gives 0 only when the message begins with the text. What follows is the
  // engine's own wording and is not compared.
  EXPECT_EQ(MensagemDe([&] {
              TClassUtils::SetNFSituacaoPadrao(false, false, false, 1);
            }).rfind("Erro ao voltar a situação da nota fiscal com a seguinte mensagem:\r\n", 0),
            0u);
  // The update of the mark ran before the deletion failed on the missing table, so the E proves
  // that both belonged to one transaction.
  EXPECT_EQ(Estados(), "E747E") << "nothing of the failed undo stays";
  EXPECT_EQ(MensagemDe([&] {
              TClassUtils::DeleteErrorNFEmitir(c_, 1);
            }).rfind("Erro ao apagar os erros de emissão com a seguinte mensagem:\r\n", 0),
            0u);
  EXPECT_FALSE(erp_->Conexao().InTransaction());
  // Here the whole message can be compared, as the cause comes from the framework's own check and
  // not from the engine.
  const std::string erro = MensagemDe([&] { TClassUtils::SetNFEmitir(nullptr, 1); });
  EXPECT_EQ(erro,
            "Erro ao marcar a nota fiscal para emissão com a seguinte mensagem:\r\nConexão com o "
            "banco de dados não informada.");
}

TEST_P(TEstadosERP, ProceduresAccountsAndReceivables) {
  // The procedures created below write their arguments to this table, so the test can see which of
  // them ran, and with what.
  erp_->Executa({"create table LOG_T (TEXTO varchar(40))"});
  // the ERP's procedures, as its database would hold them
  erp_->Executa(
      {"create procedure AJUSTA_NUM_ITEM_PRODUTO (ID_NOTA_FISCAL integer) as begin "
       "insert into LOG_T values ('produto ' || :ID_NOTA_FISCAL); end",
       "create procedure REORGANIZA_SALDO_BANCARIO (ID_CONTA_ENT integer, ID_EMPRESA "
       "integer) as begin insert into LOG_T values ('saldo ' || :ID_CONTA_ENT || ' ' || "
       ":ID_EMPRESA); end"});
  // Only the product procedure exists. The one for services is passed over in silence and the log
  // holds a single line.
  TClassUtils::AjustaNumeracaoItem(c_, 7);
  TClassUtils::ReabrePedidoVenda(c_, 7);  // no such procedure: nothing happens
  EXPECT_EQ(erp_->Valor("select list(TEXTO) from LOG_T"), "produto 7");
  // The two overloads take different ids, 3 and 1 here and 4 and 2 below, so each leaves a line of
  // its own in the log.
  EXPECT_TRUE(TClassUtils::ReorganizaSaldo(c_, "3", "1"));
  erp_->RegistraPool();
  EXPECT_TRUE(TClassUtils::ReorganizaSaldo(4, 2));
  EXPECT_EQ(erp_->Valor("select list(TEXTO, '|') from LOG_T"), "produto 7|saldo 3 1|saldo 4 2");

  erp_->Executa({"insert into BANCOS_CONTAS (CTAS_ID, CTAS_NOME) values (1, 'Conta')",
                 "insert into RECEBER (RCB_ID) values (1)"});
  // The leading zeros must come back from the database, which holds only while the value is
  // treated as text.
  EXPECT_TRUE(TClassUtils::AtualizaNossoNumero("000123", "1"));
  EXPECT_EQ(erp_->Valor("select CTAS_ULTIMO_NOSSO_NUMERO from BANCOS_CONTAS"), "000123");
  EXPECT_FALSE(TClassUtils::AtualizaNossoNumero("000124", "9")) << "no such account";
  TClassUtils::AtualizaobsReceber("1", "pago em dinheiro");
  EXPECT_EQ(erp_->Valor("select RCB_OBS from RECEBER"), "    pago em dinheiro")
      << "a blank for no note, three blanks, the note";
  // The apostrophe would break a statement put together from text; it arrives whole because the
  // note is bound as a parameter. The old note is there now, so three blanks are added and not
  // four.
  TClassUtils::AtualizaobsReceber("1", "d'água");
  EXPECT_EQ(erp_->Valor("select RCB_OBS from RECEBER"), "    pago em dinheiro   d'água");
}

TEST_P(TEstadosERP, CostsOrdersTitlesAndCfop) {
  // Sales order 1 is open for customer 10 with a product, 2 is closed for customer 11, and 3 is
  // open for supplier 20 with a service. Purchase order 1 belongs to supplier 20 and has a
  // service. Only company 2 has a closing in May 2024, which must not show in the answers for
  // company 1.
  erp_->Executa({
      "insert into CUSTO_MEDIO_FECH values (1, 1, 11, 2023)",
      "insert into CUSTO_MEDIO_FECH values (2, 1, 2, 2024)",
      "insert into CUSTO_MEDIO_FECH values (3, 2, 5, 2024)",
      "insert into CENTRO_CUSTO_VALORES values (1, '2024-03-31', 10)",
      "insert into PED_VENDA values (1, 1, 10, null, 'P')",
      "insert into PED_VENDA values (2, 1, 11, null, 'B')",
      "insert into PED_VENDA values (3, 1, null, 20, 'X')",
      "insert into PED_VENDA_PROD values (1, 1)",
      "insert into PED_VENDA_PROD values (2, 2)",
      "insert into PED_VENDA_SERV values (1, 3)",
      "insert into PED_COMPRA values (1, 1, 20, 'P')",
      "insert into PED_COMPRA_SERV values (1, 1)",
      "insert into TIPO_NF values (1, 'Venda')",
      "update CFOP set CFOP_ID = 1 where CFOP_CODIGO = '5.102'",
      "insert into TIPO_NF_CFOP values (1, 1, 1, 'E', 'N')",
  });
  // February is closed by its record in CUSTO_MEDIO_FECH and March only by a cost-centre value;
  // April has neither.
  EXPECT_TRUE(TClassUtils::CustoFechado(c_, 2, 2024));
  EXPECT_TRUE(TClassUtils::CustoFechado(c_, 3, 2024)) << "cost-centre values on the 31st";
  EXPECT_FALSE(TClassUtils::CustoFechado(c_, 4, 2024));
  // The start values differ from every expected result, so a call that left them alone would be
  // noticed.
  int mes = -1, ano = -1;
  TClassUtils::UltimoFechamentoCustoMedio(c_, 1, mes, ano);
  // Company 1 closed 11/2023 and 2/2024, so the later year must win over the higher month.
  EXPECT_EQ(std::make_pair(mes, ano), std::make_pair(2, 2024));
  TClassUtils::UltimoFechamentoCustoMedio(c_, 9, mes, ano);
  EXPECT_EQ(std::make_pair(mes, ano), std::make_pair(0, 0));

  EXPECT_TRUE(TClassUtils::PedidoVendaAberto(c_, TTipoDestinatario::tdCliente, 10, 1, true));
  EXPECT_FALSE(TClassUtils::PedidoVendaAberto(c_, TTipoDestinatario::tdCliente, 11, 1, true))
      << "closed";
  EXPECT_FALSE(TClassUtils::PedidoVendaAberto(c_, TTipoDestinatario::tdCliente, 10, 1, false))
      << "no service items";
  EXPECT_TRUE(TClassUtils::PedidoVendaAberto(c_, TTipoDestinatario::tdFornecedor, 20, 1, false));
  EXPECT_FALSE(TClassUtils::PedidoVendaAberto(c_, TTipoDestinatario::tdCliente, 10, 2, true));
  EXPECT_TRUE(TClassUtils::PedidoCompraAberto(c_, TTipoDestinatario::tdFornecedor, 20, 1, false));
  // The supplier's order exists, but a recipient type other than supplier is turned away before
  // the database is asked.
  EXPECT_FALSE(TClassUtils::PedidoCompraAberto(c_, TTipoDestinatario::tdCliente, 20, 1, false));

  EXPECT_TRUE(TClassUtils::TitulosOK(c_, 10, 1)) << "no overdue procedure";
  erp_->Executa(
      {"create procedure TITULOS_EM_ATRASO (CLIENTE integer, EMPRESA integer) returns "
       "(TOTAL numeric(18,2)) as begin TOTAL = iif(CLIENTE = 10, 150.5, 0); suspend; "
       "end"});
  EXPECT_FALSE(TClassUtils::TitulosOK(c_, 10, 1));
  EXPECT_TRUE(TClassUtils::TitulosOK(c_, 11, 1));
  erp_->RegistraPool();
  EXPECT_FALSE(TClassUtils::TitulosOK(10, 1));
  EXPECT_TRUE(TClassUtils::PedidoVendaAberto(TTipoDestinatario::tdCliente, 10, 1, true));

  erp_->Executa({"update CFOP set CFOP_FATURA = 'N' where CFOP_CODIGO = '5.102'"});
  EXPECT_FALSE(TClassUtils::cfopFatura("5.102"));
  // A code that is not in the table counts as billable, unlike "5.102", which has just been set to
  // "N".
  EXPECT_TRUE(TClassUtils::cfopFatura("9.999"));
  EXPECT_FALSE(TClassUtils::CFOPMovimentaEstoque(c_, "5.102", 1));
  EXPECT_TRUE(TClassUtils::CFOPMovimentaEstoque(c_, "5.102", 2)) << "not in that invoice type";
  EXPECT_TRUE(TClassUtils::cfopOK("5.102"));
  EXPECT_FALSE(TClassUtils::cfopOK("6.202"));
  EXPECT_TRUE(TClassUtils::checaBancoBoleto("001"));
  EXPECT_FALSE(TClassUtils::checaBancoBoleto("1"));
}

TEST_P(TEstadosERP, NumberingOfOneCompany) {
  // Company 2 gets a row without counters, so its columns are null and not zero.
  erp_->Executa({"insert into NUMERACAO (NUM_FK_EMPRESA, NUM_PEDIDO_VENDA) values (1, 41)",
                 "insert into NUMERACAO (NUM_FK_EMPRESA) values (2)"});
  EXPECT_EQ(TClassUtils::Numeracao(c_, "NUM_PEDIDO_VENDA", 1), "42");
  EXPECT_EQ(erp_->Valor("select NUM_PEDIDO_VENDA from NUMERACAO where NUM_FK_EMPRESA = 1"), "42");
  // The field name is given in small letters and is still found among the table's fields.
  EXPECT_EQ(TClassUtils::Numeracao(c_, "num_orcamento", 2), "1") << "a null counter starts at 1";
  EXPECT_EQ(MensagemDe([&] { TClassUtils::Numeracao(c_, "NUM_PEDIDO_VENDA", 9); }),
            "Erro ao atualizar numeração:\r\nNumeração da empresa 9 não encontrada.");
  // The text would be a valid piece of an update if it were joined in unchecked. It is looked up
  // whole as one field name, and the message quotes it that way.
  EXPECT_EQ(
      MensagemDe([&] { TClassUtils::Numeracao(c_, "NUM_PEDIDO_VENDA = 0, NUM_FK_EMPRESA", 1); }),
      "Erro ao atualizar numeração:\r\nCampo \"NUM_PEDIDO_VENDA = 0, NUM_FK_EMPRESA\" não "
      "encontrado na tabela \"NUMERACAO\".");
}

// A worker of the numbering test: takes its numbers one by one and reports each.
const bool kNumeracao = RegistraTrabalho("numeracao", [](const TTarefa& t) {
  // Each worker is a process of its own and cannot share the test's connection, so it opens one
  // from the data in the task it was handed.
  TDBConnection c;
  c.User_Name = t.Usuario;
  c.Password = t.Senha;
  c.Database = t.Local;
  c.Open();
  // No transaction is open around the call, so Numeracao uses one of its own for each number and
  // may wait out conflicts with the other workers.
  for (int i = 0; i < t.Quantidade; ++i) Relata(TClassUtils::Numeracao(&c, "NUM_PEDIDO_VENDA", 1));
});

TEST_P(TEstadosERP, EightProcessesNeverShareANumber) {
  // The counter starts at 100, so the first number handed out must be 101.
  erp_->Executa({"insert into NUMERACAO (NUM_FK_EMPRESA, NUM_PEDIDO_VENDA) values (1, 100)"});
  TTarefa base;
  base.Local = erp_->Base().Local();
  base.Usuario = erp_->Base().Usuario();
  base.Senha = erp_->Base().Senha();
  // 15 numbers for each of the 8 workers make the 120 expected below.
  base.Quantidade = 15;
  const auto resultados = ExecutaTrabalhadores("numeracao", 8, base);
  // A multiset keeps repeated values, so its size is the count of all numbers reported; the set
  // made from it further down drops them, and equal sizes prove that none was given twice.
  std::multiset<int> numeros;
  for (const auto& r : resultados) {
    EXPECT_EQ(r.Codigo, 0) << r.Saida;
    for (const auto& l : r.Linhas) numeros.insert(std::stoi(l));
  }
  // ASSERT and not EXPECT: with no numbers at all, reading the first and last element of the set
  // would be undefined.
  ASSERT_EQ(numeros.size(), 120u);
  std::set<int> unicos(numeros.begin(), numeros.end());
  EXPECT_EQ(unicos.size(), 120u) << "no number given twice";
  // With 120 different numbers, a lowest of 101 and a highest of 220 leave no room for a gap,
  // since 220 - 101 + 1 is 120.
  EXPECT_EQ(*unicos.begin(), 101);
  EXPECT_EQ(*unicos.rbegin(), 220) << "and none skipped";
  // The stored counter equals the highest number handed out, so no try raised it without
  // delivering its number.
  EXPECT_EQ(erp_->Valor("select NUM_PEDIDO_VENDA from NUMERACAO"), "220");
}

// Instantiates the suite so that each TEST_P above runs against both kinds of Firebird database.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TEstadosERP);

}  // namespace
