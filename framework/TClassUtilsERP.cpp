// The wider ERP's document, order and stock state operations of the framework's utility class.
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "framework/TClassUtils.h"
#include "framework/internal/Leitura.h"
#include "framework/internal/Nomes.h"
#include "framework/internal/Pool.h"
#include "framework/internal/Texto.h"
#include "framework/internal/Transacao.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace kv {

namespace {

using kv_interno::Le;
using kv_interno::Primeiro;
using kv_interno::TTransacaoPropria;

// Txt and Int wrap the values that are bound to the question marks. Text passed this way may hold
// quotes without changing the statement.
TDBValue Txt(const std::string& s) { return TDBValue::Text(s); }
TDBValue Int(int64_t n) { return TDBValue::Integer(n); }

// Runs the statement in a transaction of its own; a failure in the operation's own words.
void Marca(TPointerConnection conexao, const char* codigo, int idNota, const char* erro) {
  // The transaction is opened inside the try, so a null connection is also reported behind the
  // operation's own words. If Exec throws, `t` is destroyed without its Commit and the mark does
  // not stay.
  try {
    TTransacaoPropria t(conexao);
    // The number of rows changed is not looked at: an id that matches no invoice leaves the table
    // as it is and raises nothing.
    TSQLQuery::Exec(t.Conexao(), "update FAT_NF set FNF_EMITIDA = ? where FNF_ID = ?",
                    {Txt(codigo), Int(idNota)});
    t.Commit();
  } catch (const std::exception& e) {
    // The original exception type is lost here; callers get a runtime_error whose text is the
    // prefix followed by the cause.
    throw std::runtime_error(std::string(erro) + e.what());
  }
}

// Shared by both overloads of SetNFSituacaoPadrao, so that the same failure reads the same on
// either kind of connection.
constexpr const char* kErroVolta =
    "Erro ao voltar a situação da nota fiscal com a seguinte mensagem:\r\n";

// The undo of the marks of one company's invoices and its error list, on the connection's
// transaction.
void Volta(TDBConnection& c, bool consulta, bool cancelamento, bool servico, int empresa) {
  // One step of the undo: rows that carry `antigo` receive `novo`.
  struct TPasso {
    const char* novo;
    const char* antigo;
  };
  std::vector<TPasso> passos;
  // The query flag is tested first and wins when both flags are set, so aCancelamento matters only
  // without it. The pairs mirror the marks set by SetNFConsultarSituacao, SetNFCancelar and
  // SetNFEmitir: W returns to 4, Y to 7, C to 1 and E to 0.
  if (consulta)
    passos = {{"4", "W"}, {"7", "Y"}};  // "X" rows go back with the first
  else if (cancelamento)
    passos = {{"1", "C"}};
  else
    passos = {{"0", "E"}};
  // The "P" bound below stands for service invoices, and the flag only turns the comparison round.
  // A row whose FNF_ES is null satisfies neither form, since SQL compares null with nothing, and
  // keeps its mark.
  const std::string es = servico ? " and FNF_ES = ?" : " and FNF_ES <> ?";
  // The values must follow the order of the question marks: new code, old code, "X", "P", company.
  // Each step also takes the "X" rows, so in the two-step case they have already become "4" when
  // the second step looks for them.
  for (const auto& p : passos)
    TSQLQuery::Exec(c,
                    "update FAT_NF set FNF_EMITIDA = ? where ((FNF_EMITIDA = ?) or (FNF_EMITIDA = "
                    "?))" +
                        es + " and FNF_FK_EMPRESA = ?",
                    {Txt(p.novo), Txt(p.antigo), Txt("X"), Txt("P"), Int(empresa)});
  // The error list is emptied for the whole company, whichever kind of invoice was undone. It
  // shares the transaction with the updates, so a failure here takes the restored marks back as
  // well.
  TSQLQuery::Exec(c, "delete from FAT_NF_ERROS where FNERR_FK_EMPRESA = ?", {Int(empresa)});
}

void Procedimento(TDBConnection& c, const char* nome, const std::vector<TDBValue>& entradas) {
  // A database that lacks the procedure is accepted: the call does nothing and reports nothing.
  if (!kv_interno::ProcedimentoExiste(c, nome)) return;
  TStoredProc sp(c);
  sp.StoredProcName = nome;
  sp.Inputs = entradas;
  sp.ExecProc();
}

bool VendaAberta(TDBConnection& c, TTipoDestinatario tipo, int destinatario, int empresa,
                 bool produto) {
  // The join yields one row for each item, so the count is of items, not orders; only whether it
  // is above zero matters. An order without an item of the requested kind is not counted as open.
  std::string sql = "select Count(p.pv_id) QTDE from ped_venda p ";
  sql += produto ? "join ped_venda_prod pp on (pp.pvp_fk_ped_venda = p.pv_id)"
                 : "join ped_venda_serv ps on (ps.pvs_fk_ped_venda = p.pv_id)";
  // Any recipient type other than tdCliente is looked up in the supplier column.
  sql += tipo == TTipoDestinatario::tdCliente ? " where p.pv_fk_cliente = ?"
                                              : " where p.pv_fk_fornec = ?";
  // An order is open while pv_baixado is "P" or "X"; any other code, or null, counts as closed.
  sql += " and ((p.pv_baixado = ?) or (p.pv_baixado = ?)) and p.pv_fk_empresa = ?";
  return Primeiro(c, sql, {Int(destinatario), Txt("P"), Txt("X"), Int(empresa)}).AsInteger() > 0;
}

bool SemTitulosAtrasados(TDBConnection& c, int cliente, int empresa) {
  // Where the database has no such procedure there is nothing to hold against the customer, and
  // the answer is true. An empty result below is read the same way.
  if (!kv_interno::ProcedimentoExiste(c, "TITULOS_EM_ATRASO")) return true;
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c, "Select * from TITULOS_EM_ATRASO(?, ?)", {Int(cliente), Int(empresa)}, campos,
                   linhas);
  if (linhas.empty()) return true;
  // The column is found by its name because "select *" leaves the order of the columns to the
  // procedure. Only the first row is read, and a zero TOTAL means that nothing is overdue.
  for (size_t i = 0; i < campos.size(); ++i)
    if (kv_interno::Dobrado(campos[i].Name) == "TOTAL") return linhas[0][i].AsDecimal().IsZero();
  // A result without TOTAL cannot be judged, so it is an error and not a silent yes; the TitulosOK
  // that takes a connection turns it into false.
  throw std::runtime_error("TITULOS_EM_ATRASO não devolve TOTAL.");
}

// A lock or update conflict with a concurrent numbering: waited out and tried again.
bool Conflito(const std::string& msg) {
  // The error is recognised by its text, lowered first so that the engine's capitals do not
  // matter. Numeracao relies on this to tell a passing conflict from a lasting error.
  const std::string m = Minusculas(msg);
  return m.find("deadlock") != std::string::npos || m.find("conflict") != std::string::npos ||
         m.find("lock") != std::string::npos;
}

}  // namespace

void TClassUtils::SetNFEmitir(TPointerConnection aConexao, int aIDNota) {
  Marca(aConexao, "E", aIDNota,
        "Erro ao marcar a nota fiscal para emissão com a seguinte mensagem:\r\n");
}

void TClassUtils::SetNFCancelar(TPointerConnection aConexao, int aIDNota) {
  Marca(aConexao, "C", aIDNota,
        "Erro ao marcar a nota fiscal para cancelamento com a seguinte mensagem:\r\n");
}

void TClassUtils::SetNFConsultarSituacao(TPointerConnection aConexao, int aIDNota,
                                         bool aCancelamento) {
  // The two query marks keep apart where the invoice came from: Y, for a cancellation, is later
  // undone to 7, and W to 4.
  Marca(aConexao, aCancelamento ? "Y" : "W", aIDNota,
        "Erro ao marcar a nota fiscal para consultar no SEFAZ com a seguinte mensagem:\r\n");
}

void TClassUtils::SetNFSituacaoPadrao(TPointerConnection aConexao, bool aConsultaSituacao,
                                      bool aCancelamento, bool aNFServico, int aIDEmpresa) {
  try {
    // Marks and error list are changed under this one transaction, so the Commit keeps both
    // changes or an error drops both.
    TTransacaoPropria t(aConexao);
    Volta(t.Conexao(), aConsultaSituacao, aCancelamento, aNFServico, aIDEmpresa);
    t.Commit();
  } catch (const std::exception& e) {
    throw std::runtime_error(kErroVolta + std::string(e.what()));
  }
}

void TClassUtils::SetNFSituacaoPadrao(bool aConsultaSituacao, bool aCancelamento, bool aNFServico,
                                      int aIDEmpresa) {
  try {
    // This overload takes no connection and gets one from the wrapper. The lambda's true only
    // satisfies the wrapper's result; failure travels as an exception, which the catch below puts
    // behind the same words as the other overload.
    kv_interno::AgrupadoOuErro(true, [&](TDBConnection& c) {
      Volta(c, aConsultaSituacao, aCancelamento, aNFServico, aIDEmpresa);
      return true;
    });
  } catch (const std::exception& e) {
    throw std::runtime_error(kErroVolta + std::string(e.what()));
  }
}

void TClassUtils::DeleteErrorNFEmitir(TPointerConnection Conexao, int IDEmpresa) {
  try {
    TTransacaoPropria t(Conexao);
    // The same deletion as at the end of Volta, without touching the marks of the invoices.
    TSQLQuery::Exec(t.Conexao(), "delete from FAT_NF_ERROS where FNERR_FK_EMPRESA = ?",
                    {Int(IDEmpresa)});
    t.Commit();
  } catch (const std::exception& e) {
    throw std::runtime_error("Erro ao apagar os erros de emissão com a seguinte mensagem:\r\n" +
                             std::string(e.what()));
  }
}

void TClassUtils::AjustaNumeracaoItem(TPointerConnection Conexao, int IDNotaFiscal) {
  // Both renumberings share one transaction, so services and products change together or not at
  // all. If one of the procedures is missing the other still runs. Nothing is caught here, so an
  // error reaches the caller in its own words.
  TTransacaoPropria t(Conexao);
  Procedimento(t.Conexao(), "AJUSTA_NUM_ITEM_SERVICO", {Int(IDNotaFiscal)});
  Procedimento(t.Conexao(), "AJUSTA_NUM_ITEM_PRODUTO", {Int(IDNotaFiscal)});
  t.Commit();
}

void TClassUtils::ReabrePedidoVenda(TPointerConnection Conexao, int IDNotaFiscal) {
  TTransacaoPropria t(Conexao);
  Procedimento(t.Conexao(), "REABRE_PEDIDOS_VENDAS", {Int(IDNotaFiscal)});
  t.Commit();
}

bool TClassUtils::AtualizaNossoNumero(const std::string& pNossoNumero,
                                      const std::string& pIDConta) {
  return kv_interno::Agrupado(false, [&](TDBConnection& c) {
    // The count of updated rows is the answer: an unknown account updates none and gives false.
    // The number is bound as text, so leading zeros such as "000123" survive.
    return TSQLQuery::Exec(c,
                           "update bancos_contas set ctas_ultimo_nosso_numero = ? where "
                           "ctas_id = ?",
                           {Txt(pNossoNumero), Txt(pIDConta)}) > 0;
  });
}

void TClassUtils::AtualizaobsReceber(const std::string& pIDReceber, const std::string& pObs) {
  kv_interno::Agrupado(false, [&](TDBConnection& c) {
    // The note is added behind the old one after three blanks. Coalesce is needed because joining
    // anything to a null gives null in SQL; a receivable without a note therefore begins with four
    // blanks. The result is cut at 5000 characters from the left, so what no longer fits is the
    // end of the new note.
    TSQLQuery::Exec(c,
                    "update receber r set r.rcb_obs = substring((coalesce(r.rcb_obs, ' ') || "
                    "'   ' || ?) from 1 for 5000) where r.rcb_id = ?",
                    {Txt(pObs), Txt(pIDReceber)});
    return true;
  });
}

bool TClassUtils::ReorganizaSaldo(int pIDConta, int pIDEmpresa) {
  return kv_interno::Agrupado(false, [&](TDBConnection& c) {
    TStoredProc sp(c);
    sp.StoredProcName = "REORGANIZA_SALDO_BANCARIO";
    // Inputs are positional: account first, then company, in the order the procedure declares
    // them.
    sp.Inputs = {Int(pIDConta), Int(pIDEmpresa)};
    sp.ExecProc();
    return true;
  });
}

bool TClassUtils::ReorganizaSaldo(TPointerConnection aConexao, const std::string& pIDConta,
                                  const std::string& pIDEmpresa) {
  TTransacaoPropria t(aConexao);
  // Unlike the overload above, this one works on the given connection and binds both ids as text,
  // which the engine converts to the procedure's types. It returns nothing but true; failure shows
  // as an exception.
  TSQLQuery::Exec(t.Conexao(), "execute procedure reorganiza_saldo_bancario(?, ?)",
                  {Txt(pIDConta), Txt(pIDEmpresa)});
  t.Commit();
  return true;
}

bool TClassUtils::CustoFechado(TPointerConnection aConexao, int aMes, int aAno) {
  // Checked before the transaction opens, so that a month such as 13 gives a clear message instead
  // of an error from EncodeDate.
  if (!TDateTime::IsValidDate(aAno, aMes, 1))
    throw std::invalid_argument("Mês inválido: " + std::to_string(aMes) + "/" +
                                std::to_string(aAno) + ".");
  TTransacaoPropria t(aConexao);
  const TDateTime inicio = TDateTime::EncodeDate(aAno, aMes, 1);
  // The last day of the month, without a table of lengths: 32 days after the 1st is always in the
  // next month, and stepping back by that day's number lands on the last day before it. For
  // February 2024, the 1st plus 32 days is 4 March, and 4 days back is 29 February.
  const TDateTime fim = inicio.AddDays(32).AddDays(-inicio.AddDays(32).Day());
  // A month counts as closed when either table has something for it: a closing record for month
  // and year, or a cost-centre value dated within it, both ends included. The sum needs just one
  // row to select from, which RDB$DATABASE provides. Neither count is limited to one company.
  const int64_t n =
      Primeiro(t.Conexao(),
               "select  (select Count(c.cmf_id)  from custo_medio_fech c  where c.cmf_mes = ? and "
               "c.cmf_ano = ?)  +  (select Count(x.ccv_id)  from centro_custo_valores x  where "
               "x.ccv_data between ? and ?)  QTDE_REGISTROS  from RDB$DATABASE",
               {Int(aMes), Int(aAno), TDBValue::Date(inicio), TDBValue::Date(fim)})
          .AsInteger();
  t.Commit();
  return n > 0;
}

void TClassUtils::UltimoFechamentoCustoMedio(TPointerConnection Conexao, int aIDEmpresa, int& aMes,
                                             int& aAno) {
  // Cleared before anything can fail, so 0 and 0 mean that the company has no closing, and the
  // caller's earlier values never pass for an answer.
  aMes = 0;
  aAno = 0;
  try {
    TTransacaoPropria t(Conexao);
    // The year is sorted before the month: sorted by month first, 11/2023 would come before
    // 2/2024.
    const auto l = Le(t.Conexao(),
                      "select first(1) cmf.cmf_mes, cmf.cmf_ano  from custo_medio_fech cmf where "
                      "cmf.cmf_fk_empresa = ? order by cmf.cmf_ano desc, cmf.cmf_mes desc",
                      {Int(aIDEmpresa)});
    t.Commit();
    if (!l.empty()) {
      aMes = static_cast<int>(l[0][0].AsInteger());
      aAno = static_cast<int>(l[0][1].AsInteger());
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

bool TClassUtils::PedidoVendaAberto(TPointerConnection Conexao, TTipoDestinatario TipoDestinatario,
                                    int pIDDestinatario, int pIDEmpresaAtiva, bool DeProduto) {
  // Any error, a null connection included, ends as false, so false means either that no order is
  // open or that it could not be found out.
  try {
    TTransacaoPropria t(Conexao);
    const bool r =
        VendaAberta(t.Conexao(), TipoDestinatario, pIDDestinatario, pIDEmpresaAtiva, DeProduto);
    t.Commit();
    return r;
  } catch (const std::exception&) {
    return false;
  }
}

bool TClassUtils::PedidoVendaAberto(TTipoDestinatario TipoDestinatario, int pIDDestinatario,
                                    int pIDEmpresaAtiva, bool DeProduto) {
  return kv_interno::Agrupado(false, [&](TDBConnection& c) {
    return VendaAberta(c, TipoDestinatario, pIDDestinatario, pIDEmpresaAtiva, DeProduto);
  });
}

bool TClassUtils::PedidoCompraAberto(TPointerConnection Conexao, TTipoDestinatario TipoDestinatario,
                                     int pIDEmitente, int pIDEmpresaAtiva, bool DeProduto) {
  // Purchase orders are made out to suppliers only, so any other type is answered without a query.
  if (TipoDestinatario != TTipoDestinatario::tdFornecedor) return false;
  try {
    TTransacaoPropria t(Conexao);
    // The same test as VendaAberta on the purchase tables: one row for each item, and "P" or "X"
    // as the open states.
    std::string sql = "select Count(p.pc_id) QTDE from ped_compra p ";
    sql += DeProduto ? "join ped_compra_prod pp on (pp.PCP_FK_PED_COMPRA = p.pc_id)"
                     : "join ped_compra_serv ps on (ps.PCS_FK_PED_COMPRA = p.pc_id)";
    sql +=
        " where p.PC_FK_FORNECEDOR = ? and ((p.pc_baixado = ?) or (p.pc_baixado = ?)) and "
        "p.pc_fk_empresa = ?";
    const bool r =
        Primeiro(t.Conexao(), sql, {Int(pIDEmitente), Txt("P"), Txt("X"), Int(pIDEmpresaAtiva)})
            .AsInteger() > 0;
    t.Commit();
    return r;
  } catch (const std::exception&) {
    return false;
  }
}

bool TClassUtils::TitulosOK(TPointerConnection Conexao, int IDCliente, int IDEmpresaAtiva) {
  // Here an error counts against the customer, while a database without the procedure counts in
  // his favour; SemTitulosAtrasados decides that second case before it runs a query.
  try {
    TTransacaoPropria t(Conexao);
    const bool r = SemTitulosAtrasados(t.Conexao(), IDCliente, IDEmpresaAtiva);
    t.Commit();
    return r;
  } catch (const std::exception&) {
    return false;  // what cannot be checked is not cleared
  }
}

bool TClassUtils::TitulosOK(int IDCliente, int IDEmpresaAtiva) {
  return kv_interno::Agrupado(
      false, [&](TDBConnection& c) { return SemTitulosAtrasados(c, IDCliente, IDEmpresaAtiva); });
}

bool TClassUtils::cfopFatura(const std::string& pCFOP) {
  return kv_interno::Agrupado(false, [&](TDBConnection& c) {
    // Only a stored "N" says no; a code that is not in the table is taken as billable. The cast
    // gives the parameter a width of its own, so a text longer than the column finds no row
    // instead of failing as too long.
    const auto l =
        Le(c, "select cfop_fatura from CFOP where cfop_codigo = cast(? as varchar(8000))",
           {Txt(pCFOP)});
    return l.empty() || l[0][0].AsString() != "N";
  });
}

bool TClassUtils::CFOPMovimentaEstoque(TPointerConnection aConexao, const std::string& aCFOP,
                                       int aIDTPNF) {
  TTransacaoPropria t(aConexao);
  // The answer belongs to the pair of operation code and invoice type. If the pair is not
  // registered, stock is taken to move; only an "N" on the pair stops it.
  const auto l = Le(t.Conexao(),
                    "select c.tc_mov_estoque from tipo_nf t join tipo_nf_cfop c on "
                    "(c.tc_fk_tipo_nf = t.tpnf_id) join cfop x on (x.cfop_id = c.tc_fk_cfop) "
                    "where x.cfop_codigo = cast(? as varchar(8000)) and t.tpnf_id = ?",
                    {Txt(aCFOP), Int(aIDTPNF)});
  t.Commit();
  return l.empty() || l[0][0].AsString() != "N";
}

bool TClassUtils::cfopOK(const std::string& pCFOP) {
  // The comparison is exact and includes the dot: "6.202" is refused, while "6202" matches no
  // entry and passes.
  static const char* const kSemFatura[] = {
      "6.201", "6.202", "6.208", "6.209", "6.210", "6.410", "6.411", "6.412", "6.413", "6.503",
      "6.553", "6.555", "6.556", "6.660", "6.661", "6.662", "6.664", "6.665", "6.902", "6.903",
      "6.906", "6.907", "6.909", "6.913", "6.916", "6.918", "6.919", "6.921", "6.925"};
  return std::none_of(std::begin(kSemFatura), std::end(kSemFatura),
                      [&](const char* c) { return pCFOP == c; });
}

bool TClassUtils::checaBancoBoleto(const std::string& Numbanco) {
  // Bank codes are compared as three-character text, so "001" is found and "1" is not.
  static const char* const kBancos[] = {"001", "008", "033", "104", "224", "237", "246",
                                        "341", "353", "356", "389", "399", "422", "604",
                                        "637", "643", "707", "745", "748", "756"};
  return std::any_of(std::begin(kBancos), std::end(kBancos),
                     [&](const char* b) { return Numbanco == b; });
}

std::string TClassUtils::Numeracao(TPointerConnection Conexao, const std::string& Campo,
                                   int IDEmpresa) {
  const std::string prefixo = "Erro ao atualizar numeração:\r\n";
  try {
    // Taken as a checked reference first, because the question whether a transaction is already
    // open must be answered before TTransacaoPropria opens one.
    TDBConnection& c = kv_interno::TTransacaoPropria::Verifica(Conexao);
    // in the caller's transaction there is one try; in our own, a conflict is waited out
    const bool propria = !c.InTransaction();
    // The seed mixes the company with the thread, so that threads which collide do not wait in
    // step and collide again. It serves only to spread the waits, each 1 to 10 milliseconds long.
    std::minstd_rand espera(
        static_cast<unsigned>(IDEmpresa) ^
        static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    // Counting from 0 and giving up at 500 allows 501 tries, with at most about five seconds spent
    // asleep between them.
    for (int tentativa = 0;; ++tentativa) {
      try {
        // Built anew on each turn: a retry needs a fresh transaction to see what the competing one
        // has committed.
        TTransacaoPropria t(&c);
        // A column name cannot be bound as a parameter, so it is joined into the statement, but
        // only after NomeCampo has found it among the fields of NUMERACAO. A text that is not a
        // field name ends here with an error.
        const std::string col = kv_interno::NomeCampo(c, "NUMERACAO", Campo);
        // the update takes the row's lock before it reads the value it raises
        const auto l = Le(c,
                          "update NUMERACAO set " + col + " = coalesce(" + col +
                              ", 0) + 1 where NUM_FK_EMPRESA = ? returning " + col,
                          {Int(IDEmpresa)});
        // The coalesce in the update turns a counter that is still null into 1, so a null here
        // does not stand for an unused counter.
        if (l.empty() || l[0].empty() || l[0][0].IsNull()) {
          // under a concurrent update the engine can answer no row for a row that is there:
          // only a row that is really missing is "not found"; otherwise it is tried again (the
          // transaction goes back with `t`)
          const auto existe =
              Le(c, "select 1 from NUMERACAO where NUM_FK_EMPRESA = ?", {Int(IDEmpresa)});
          if (existe.empty() || !propria || tentativa >= 500)
            throw std::invalid_argument("Numeração da empresa " + std::to_string(IDEmpresa) +
                                        " não encontrada.");
          std::this_thread::sleep_for(std::chrono::milliseconds(1 + espera() % 10));
          continue;
        }
        // The number leaves the function only after the Commit. A conflict raised by the Commit
        // itself is still inside the try and is handled like one from the update.
        t.Commit();
        return l[0][0].AsString();
      } catch (const std::invalid_argument&) {
        // This handler must stand before the general one, which would also catch invalid_argument;
        // a missing row is final and is not to be tried again.
        throw;
      } catch (const std::exception& e) {
        // When this runs, `t` has been destroyed by the exception, so the wait holds no
        // transaction and no row lock. In a caller's transaction a conflict is passed on, since
        // only the caller can start that work again.
        if (!propria || !Conflito(e.what()) || tentativa >= 500) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + espera() % 10));
      }
    }
  } catch (const std::exception& e) {
    // The one place where the prefix is added, so an error carries it once however many tries came
    // before.
    throw std::runtime_error(prefixo + e.what());
  }
}

}  // namespace kv
