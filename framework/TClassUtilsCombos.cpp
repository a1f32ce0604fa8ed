// Combo-box loaders of the framework's utility class: register and fiscal-code lists, years and
// months.
#include <QAbstractItemView>
#include <QComboBox>

#include "framework/TClassUtils.h"
#include "framework/internal/Pool.h"
#include "framework/internal/Texto.h"
#include "framework/internal/Transacao.h"
#include "platform/data/TSQLQuery.h"

namespace kv {

namespace {

// Builds one list description per register (SQL text, marker values, column, look) and pours the
// fetched rows into a QComboBox. The query lists take one path: a builder returns the description,
// the pooled or the own-connection helper fetches the texts, and one filler rewrites the box. The
// box is touched only after the fetch has succeeded, so a failed statement leaves the earlier
// items standing. The two overloads of a loader share a builder, but the one with a connection may
// change the first item, the selection, the width or the line count. Years and months skip the
// database and fill the box directly.
enum class TVariante {
  vPadrao,            // empty first item, nothing selected
  vEspaco,            // a blank first item, nothing selected
  vVazioSelecionado,  // empty first item, selected
  vSemPrimeiro,       // no first item, nothing selected
  vPrimeiraLinha,     // no first item, the first row selected
  // With no rows, or with two or more, the selection stays at none, so the user has to choose.
  vLinhaUnica,        // no first item, the only row selected
};

// Aggregate-initialised by the builders, so the order of the fields matters: statement, values,
// column, then the look, which keeps its defaults unless a builder or loader changes it.
struct TLista {
  std::string sql;  // "?" markers for the values
  // One value for each marker, in the order the markers stand in sql; whatever appends a condition
  // must push its value in the same step.
  std::vector<TDBValue> valores;
  // The name the statement gives the result column, hence the alias where texts are joined. Upper
  // and lower case are not told apart.
  std::string coluna;
  TVariante variante = TVariante::vPadrao;
  bool largura = false;  // the dropped width follows the longest item
  // Negative means the count is worked out from the number of rows.
  int contagem = -1;     // a fixed drop-down count
};

TDBValue Int(int64_t n) { return TDBValue::Integer(n); }
TDBValue Txt(const std::string& s) { return TDBValue::Text(s); }

// Runs the statement and returns one text per row, taken from the single column the list names. It
// knows nothing of the box, so both overload helpers can finish the database work before filling.
std::vector<std::string> Itens(TDBConnection& c, const TLista& l) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c, l.sql, l.valores, campos, linhas);
  int coluna = -1;
  // The search runs to the end without stopping, so of two columns with the same name the last is
  // taken.
  for (size_t i = 0; i < campos.size(); ++i)
    if (kv_interno::MaiusculasASCII(campos[i].Name) == kv_interno::MaiusculasASCII(l.coluna))
      coluna = static_cast<int>(i);
  // The check comes before the rows are read, so a wrong column name is reported even for an empty
  // result, and the index below is never negative.
  if (coluna < 0) throw EDatabaseError("Campo não encontrado: " + l.coluna);
  std::vector<std::string> itens;
  for (const auto& r : linhas) itens.push_back(r[static_cast<size_t>(coluna)].AsString());
  return itens;
}

// Rewrites the box from texts already fetched. An object that is not a QComboBox is left alone
// without an error, though by then the statement has been run.
void Preenche(QObject* alvo, const TLista& l, const std::vector<std::string>& itens) {
  auto* combo = qobject_cast<QComboBox*>(alvo);
  if (!combo) return;
  combo->clear();
  const bool primeiro = l.variante == TVariante::vPadrao || l.variante == TVariante::vEspaco ||
                        l.variante == TVariante::vVazioSelecionado;
  // The first item is added before the rows, so it takes index 0 and the first row moves to index
  // 1.
  if (primeiro) combo->addItem(l.variante == TVariante::vEspaco ? " " : "");
  // Counted in QString characters, not in bytes of the UTF-8 text, so an accented letter such as
  // "á" counts once.
  int maior = 0;
  for (const auto& i : itens) {
    const QString t = QString::fromStdString(i);
    combo->addItem(t);
    maior = std::max(maior, static_cast<int>(t.size()));
  }
  // Counts rows only; the first item is not in it, which is what lets a single row be recognised
  // by n == 1.
  const int n = static_cast<int>(itens.size());
  // -1 is "nothing selected" in Qt. The three cases below exclude one another, and the two that
  // select a row also need one to exist.
  int indice = -1;
  if (l.variante == TVariante::vVazioSelecionado) indice = 0;
  if (l.variante == TVariante::vPrimeiraLinha && n > 0) indice = 0;
  if (l.variante == TVariante::vLinhaUnica && n == 1) indice = 0;
  // Must follow the adding of items: Qt selects the first item by itself when one is added to an
  // empty box, and this call undoes that where no selection is wanted.
  combo->setCurrentIndex(indice);
  // Rows plus two, levelling off at 22: 3 rows give 5, 19 give 21, and 20 or more give 22. The two
  // are added whether or not there is a first item, so a lone row without one gives 3.
  combo->setMaxVisibleItems(l.contagem >= 0 ? l.contagem : (n < 20 ? n + 2 : 22));
  // Seven pixels per character of the longest row: 25 characters give 175. Without largura the
  // view keeps whatever minimum width it had.
  if (l.largura) combo->view()->setMinimumWidth(7 * maior);
}

// The pooled overload: nothing happens to the box when the rows cannot be had.
void Agrupado(QObject* combo, const TLista& l) {
  std::vector<std::string> itens;
  // The texts are carried out of the callback and the box is filled only after the call has
  // returned true, so no widget work happens while the pooled connection is in use.
  if (!kv_interno::Agrupado(false, [&](TDBConnection& c) {
        itens = Itens(c, l);
        return true;
      }))
    return;
  Preenche(combo, l, itens);
}

// The overload with a connection: its error reaches the caller, the box unchanged.
void NaConexao(TPointerConnection conexao, QObject* combo, const TLista& l) {
  kv_interno::TTransacaoPropria t(conexao);
  const auto itens = Itens(t.Conexao(), l);
  // Committed before the box is filled: filling emits Qt signals, and slots connected to them then
  // run after this transaction has ended. An exception up to this point also finds the box
  // untouched.
  t.Commit();
  Preenche(combo, l, itens);
}

// Works on its own copy and returns it, so a builder's list can get another first item or
// selection for one overload while the other keeps the default.
TLista Com(TLista l, TVariante v) {
  l.variante = v;
  return l;
}

// The lists, as their statements read them.
TLista Banco() {
  return {
      "select bco_nome from bancos b where bco_fk_status = 1 order by bco_nome", {}, "bco_nome"};
}
// A null status counts as active. The left join keeps cost centres without any profile, so with
// perfil at zero or below they are listed too; the profile condition, when added, drops them.
TLista CentroCusto(int empresa, int perfil) {
  TLista l{
      " select cc.cc_descricao  from centro_custo cc  left outer join centro_custo_rel_perfil "
      "ccr on (ccr.ccrelperf_fk_centro_custo = cc.cc_id)  where ((cc.cc_fk_status = 1) or "
      "(cc.cc_fk_status is null))  and cc.cc_fk_empresa = ?",
      {Int(empresa)},
      "cc_descricao"};
  if (perfil > 0) {
    // Appended after the company condition, so its marker is the second and its value goes second
    // as well. The ordering has to wait until the conditions are complete.
    l.sql += " and ccr.ccrelperf_fk_perfil = ?";
    l.valores.push_back(Int(perfil));
  }
  l.sql += " order by cc.cc_descricao ";
  l.largura = true;
  return l;
}
TLista CentroTrabalho(int empresa) {
  return {
      " select ct.ct_descricao  from centro_trabalho ct  where ct.ct_fk_empresa = ? order by "
      "ct.ct_descricao ",
      {Int(empresa)},
      "ct_descricao"};
}
// Lists the company's own accounts and those shared with it by another. The company appears under
// two markers, so it is passed twice.
TLista ContaBancaria(int empresa) {
  return {
      "select ctas_nome from bancos_contas where ((ctas_fk_empresa = ?) or (ctas_id in "
      "(select bcc_fk_conta from bancos_contas_compartilhada bp where bcc_fk_empresa = ?))) "
      "and ctas_fk_status = 1 order by ctas_nome",
      {Int(empresa), Int(empresa)},
      "ctas_nome"};
}
// The company given is not compared with the depot's own: config_emp names the company whose
// depots it uses. If companies 1 and 2 both point to 1, both list the depots of 1. Without a
// configuration row the subquery is null and nothing is listed.
TLista Deposito(int empresa) {
  return {
      "select d.edep_nome from est_deposito d where d.edep_fk_empresa = (select "
      "c.confemp_tab_est_deposito from config_emp c where c.confemp_fk_empresa = ?)  and "
      "d.edep_fk_status = 1  order by d.edep_nome",
      {Int(empresa)},
      "edep_nome"};
}
// Lists the active companies linked to the user. The alias emp_nome names the joined text so that
// the column lookup can find it; the sorting is by razao_social alone.
TLista Empresa(int usuario) {
  return {
      " select (e.emp_razao_social || ' - ' || e.emp_nome_fantasia) as emp_nome  from empresa "
      "e  join usuario_empresa u on (u.ue_fk_id_empresa = e.emp_id)  where e.emp_fk_status = "
      "1  and u.ue_fk_id_usuario =  ? order by e.emp_razao_social ",
      {Int(usuario)},
      "emp_nome"};
}
TLista FilialExterna() {
  return {"select fe_nome from filial_externa order by fe_nome", {}, "fe_nome"};
}
TLista FormaPagamento() {
  return {
      "select (fp_codigo || ' - ' || fp_descricao) descricao from forma_pagamento where "
      "fp_fk_status = 1 order by fp_codigo",
      {},
      "descricao"};
}
TLista GrupoCliente() {
  return {"select gc_descricao from grupo_cliente where gc_fk_status = 1 order by gc_descricao",
          {},
          "gc_descricao"};
}
// Goes through the same company redirection as the depots. The depot condition is always applied,
// so a deposito of 0 does not mean all depots.
TLista Localizacao(int empresa, int deposito) {
  return {
      "select l.el_descricao from est_localizacao l  where l.el_fk_empresa = (select "
      "c.confemp_tab_est_deposito from config_emp c where c.confemp_fk_empresa = ?)  and "
      "l.el_fk_status = 1 and l.el_fk_deposito = ? order by L.EL_DESCRICAO",
      {Int(empresa), Int(deposito)},
      "el_descricao"};
}
TLista Motorista(int empresa) {
  return {
      " select m.mot_razao_nome  from motorista m  where m.mot_fk_status = 1  and "
      "m.mot_fk_empresa = ? order by m.mot_razao_nome ",
      {Int(empresa)},
      "mot_razao_nome"};
}
// The state is passed as a value, so a quote in it cannot break the statement. The cast gives the
// marker a width of its own instead of that of uf_sigla, so a text that is too long just matches
// no state.
TLista Municipio(const std::string& uf) {
  return {
      "select m.MI_NOME from municipios_ibge m  where m.mi_fk_uf = (select u.uf_id from uf u "
      "where u.uf_sigla = cast(? as varchar(8000))) order by m.MI_NOME",
      {Txt(uf)},
      "MI_NOME"};
}
// No order is asked for, so the rows come in whatever order the database returns them.
TLista Projeto(int empresa) {
  return {"select p.p_nome from projeto p where p.p_situacao = 0 and p.p_fk_empresa = ?",
          {Int(empresa)},
          "p_nome"};
}
TLista SegmentoMercado() {
  return {
      "select segm_descricao from segmento_mercado order by segm_descricao", {}, "segm_descricao"};
}
TLista TabelaPreco() {
  return {"select tp_nome from tabela_preco order by tp_nome", {}, "tp_nome"};
}
TLista UF() { return {"select UF_SIGLA from UF order by UF_SIGLA", {}, "UF_SIGLA"}; }
TLista Usuario(int empresa) {
  return {
      "select u.us_nome from usuario u join usuario_empresa ue on(ue.ue_fk_id_usuario = "
      "u.us_id) where u.us_fk_status = 1  and ue.ue_fk_id_empresa = ? order by u.us_nome "
      "ascending ",
      {Int(empresa)},
      "us_nome"};
}

// "E" for the movements of entry, "S" for those of exit.
std::string Movimento(TTipoMovimento t) {
  // Any movement not named here becomes "S", including an enumerator added later.
  return t == TTipoMovimento::tmEntrada || t == TTipoMovimento::tmOutrasEntradas ||
                 t == TTipoMovimento::tmTomadorServico
             ? "E"
             : "S";
}
// The text form accepts "T" and "X" as entries besides "E". The comparison is exact, so "e" and an
// empty text give "S".
std::string Movimento(const std::string& t) { return t == "E" || t == "T" || t == "X" ? "E" : "S"; }

// The operation is turned into its one-character code and passed as a text of length one to match
// tc_tipo.
TLista CFOP(int tipoNF, TTipoOperacaoNF operacao) {
  return {
      "select x.cfop_codigo from tipo_nf_cfop c  join cfop x on (x.cfop_id = c.tc_fk_cfop)  "
      "where c.tc_fk_tipo_nf = ? and c.tc_tipo = ?",
      {Int(tipoNF), Txt(std::string(1, TClassUtils::TipoOperacaoNFToChar(operacao)))},
      "cfop_codigo"};
}
TLista CSOSN() { return {"select SOS_DESCRICAO from SIT_OPERAC_SIMPLES", {}, "SOS_DESCRICAO"}; }
TLista CSTICMS() { return {"select STB_DESCRICAO from SIT_TRIBUT_B", {}, "STB_DESCRICAO"}; }
TLista CSTOrigem() { return {"select STA_DESCRICAO from SIT_TRIBUT_A", {}, "STA_DESCRICAO"}; }
// The first statement opens a parenthesis that is closed only together with the order by, so both
// paths have to reach that last append.
TLista CSTPISCofins(const std::string& movimento, bool fatura) {
  TLista l{"select s.STPC_DESCRICAO from SIT_TRIBUT_PIS_COFINS s where (s.STPC_TIPO = ?",
           {Txt(movimento)},
           "STPC_DESCRICAO"};
  // a movement that is not invoiced lists only the codes that do not calculate
  if (!fatura) {
    // The null test is needed because <> against null is not true in SQL and would drop the row.
    // For "E", a code marked "S" is left out, while one whose stpc_calcula is null stays.
    l.sql += " and ((s.stpc_calcula <> ?) or (s.stpc_calcula is null)) ";
    l.valores.push_back(Txt("S"));
  }
  l.sql += ") order by s.stpc_codigo";
  l.largura = true;
  return l;
}
TLista EnquadramentoIPI(int grupo) {
  TLista l{"select IE_DESCRICAO from IPI_ENQUADRAMENTO where IE_STATUS = 1 ", {}, "IE_DESCRICAO"};
  if (grupo > 0) {
    l.sql += " and IE_FK_GRUPO_CST in  (?)";
    l.valores.push_back(Int(grupo));
  }
  // Has no leading space: without a group the first statement ends in one, and with a group the
  // closing parenthesis already separates the words.
  l.sql += "order by IE_CODIGO";
  return l;
}
TLista IPI(const std::string& movimento) {
  return {"select STI_DESCRICAO from SIT_TRIBUT_IPI where STI_TIPO = ?",
          {Txt(movimento)},
          "STI_DESCRICAO"};
}
// The joined text needs the alias modelo, since the column is looked up by that name and a miss
// throws.
TLista ModeloDocFiscal() {
  return {
      "select m.mdf_codigo || ' - ' ||m.mdf_modelo modelo from modelo_docs_fiscais m where "
      "m.mdf_fk_status = 1 order by m.mdf_codigo ",
      {},
      "modelo"};
}
TLista MotivoDesoneracaoICMS() {
  return {"select IMD_DESCRICAO from ICMS_MOT_DESONERACAO where IMD_FK_STATUS = 1 order by IMD_ID",
          {},
          "IMD_DESCRICAO"};
}
TLista RegimeTributario() {
  return {"select rtrib_descricao from regime_tributario order by rtrib_descricao",
          {},
          "rtrib_descricao"};
}

// Counterpart of Com for the width, used where only the overload with a connection widens its
// list. The two can be nested in either order.
TLista ComLargura(TLista l) {
  l.largura = true;
  return l;
}

}  // namespace

// Fills the box with an empty item and the years of the range, both ends included, DOWN putting
// the newest first. Unlike the query lists it selects the empty item and leaves the drop-down
// count alone.
void TClassUtils::LoadComboAno(QObject* aCombo, int aAnoIni, int aAnoFim, bool DOWN) {
  const int ano = Agora().Year();
  // Each bound defaults separately. With the clock in 2026, 0 and 0 give 2016 to 2026, eleven
  // years, but 0 and 2010 give 2016 to 2010, which is reversed.
  if (aAnoIni == 0) aAnoIni = ano - 10;
  if (aAnoFim == 0) aAnoFim = ano;
  auto* combo = qobject_cast<QComboBox*>(aCombo);
  if (!combo) return;
  combo->clear();
  combo->addItem("");
  // A reversed range is not swapped; the box keeps just the empty item.
  if (aAnoIni <= aAnoFim) {
    if (DOWN)
      for (int a = aAnoFim; a >= aAnoIni; --a) combo->addItem(QString::number(a));
    else
      for (int a = aAnoIni; a <= aAnoFim; ++a) combo->addItem(QString::number(a));
  }
  combo->setCurrentIndex(0);
}

// Takes the month numbers as given, without defaults for 0, and adds their names after an empty
// item; a reversed range leaves that item alone.
void TClassUtils::LoadComboMes(QObject* aCombo, int aMesIni, int aMesFim) {
  auto* combo = qobject_cast<QComboBox*>(aCombo);
  if (!combo) return;
  combo->clear();
  combo->addItem("");
  for (int m = aMesIni; m <= aMesFim; ++m) combo->addItem(QString::fromStdString(Mes(m)));
  combo->setCurrentIndex(-1);  // as clearing left it
  // Follows the number of the last month, not how many are listed: months 3 to 5 make four items
  // but give 6. The lower bound of 1 covers an end month of zero or below.
  combo->setMaxVisibleItems(std::max(aMesFim + 1, 1));
}

void TClassUtils::LoadComboBanco(QObject* c) { Agrupado(c, Banco()); }
void TClassUtils::LoadComboBanco(TPointerConnection x, QObject* c) { NaConexao(x, c, Banco()); }
void TClassUtils::LoadComboCentroCusto(QObject* c, int e, int p) { Agrupado(c, CentroCusto(e, p)); }
void TClassUtils::LoadComboCentroCusto(TPointerConnection x, QObject* c, int e, int p) {
  NaConexao(x, c, CentroCusto(e, p));
}
void TClassUtils::LoadComboCentroTrabalho(QObject* c, int e) { Agrupado(c, CentroTrabalho(e)); }
void TClassUtils::LoadComboCentroTrabalho(TPointerConnection x, QObject* c, int e) {
  NaConexao(x, c, CentroTrabalho(e));
}
void TClassUtils::LoadComboContaBancaria(QObject* c, int e) { Agrupado(c, ContaBancaria(e)); }
void TClassUtils::LoadComboContaBancaria(TPointerConnection x, QObject* c, int e) {
  NaConexao(x, c, ContaBancaria(e));
}
void TClassUtils::LoadComboDeposito(QObject* c, int e) { Agrupado(c, Deposito(e)); }
void TClassUtils::LoadComboDeposito(TPointerConnection x, QObject* c, int e) {
  // With a connection the empty item goes, and a company's only depot is already chosen; the
  // pooled overload keeps the empty item and selects nothing.
  NaConexao(x, c, Com(Deposito(e), TVariante::vLinhaUnica));
}
void TClassUtils::LoadComboEmpresa(QObject* c, int u) { Agrupado(c, Empresa(u)); }
void TClassUtils::LoadComboEmpresa(TPointerConnection x, QObject* c, int u) {
  NaConexao(x, c, Com(Empresa(u), TVariante::vSemPrimeiro));
}
void TClassUtils::LoadComboFatorConversao(QObject* c) {
  Agrupado(c, {"select u.UND_NOME from UNIDADE u order by u.und_nome", {}, "UND_NOME"});
}
void TClassUtils::LoadComboFilialExterna(QObject* c) { Agrupado(c, FilialExterna()); }
void TClassUtils::LoadComboFilialExterna(TPointerConnection x, QObject* c) {
  NaConexao(x, c, FilialExterna());
}
void TClassUtils::LoadComboFormaPagamento(QObject* c) { Agrupado(c, FormaPagamento()); }
void TClassUtils::LoadComboFormaPagamento(TPointerConnection x, QObject* c) {
  NaConexao(x, c, FormaPagamento());
}
void TClassUtils::LoadComboGrupoCliente(QObject* c) { Agrupado(c, GrupoCliente()); }
void TClassUtils::LoadComboGrupoCliente(TPointerConnection x, QObject* c) {
  NaConexao(x, c, GrupoCliente());
}
// Lists the active groups of one level. A parent above zero narrows them to its children; zero or
// below lists the whole level. The level is the first marker and the company the second, the
// reverse of the parameters.
void TClassUtils::LoadComboGrupoItem(QObject* c, int empresa, int nivel, int pai) {
  TLista l{
      " select g.gp_descricao from grupo_prod g where g.gp_nivel = ? and g.gp_fk_empresa = ? "
      "and g.gp_fk_status = 1 ",
      {Int(nivel), Int(empresa)},
      "gp_descricao"};
  if (pai > 0) {
    l.sql += " and g.gp_fk_grupo_pai = ?";
    l.valores.push_back(Int(pai));
  }
  l.sql += " order by gp_descricao ";
  Agrupado(c, l);
}
void TClassUtils::LoadComboLocalizacao(QObject* c, int e, int d) { Agrupado(c, Localizacao(e, d)); }
void TClassUtils::LoadComboLocalizacao(TPointerConnection x, QObject* c, int e, int d) {
  // Here the empty item is the selected one, index 0, whereas the pooled overload leaves the index
  // at -1.
  NaConexao(x, c, Com(Localizacao(e, d), TVariante::vVazioSelecionado));
}
void TClassUtils::LoadComboMotorista(QObject* c, int e) { Agrupado(c, Motorista(e)); }
void TClassUtils::LoadComboMotorista(TPointerConnection x, QObject* c, int e) {
  NaConexao(x, c, Motorista(e));
}
void TClassUtils::LoadComboMunicipio(QObject* c, const std::string& uf) {
  Agrupado(c, Municipio(uf));
}
void TClassUtils::LoadComboMunicipio(TPointerConnection x, QObject* c, const std::string& uf) {
  TLista l = Municipio(uf);
  // Replaces the computed count, so the box shows up to 20 lines even for a state with few or no
  // rows.
  l.contagem = 20;
  NaConexao(x, c, l);
}
void TClassUtils::LoadComboProjeto(QObject* c, int e) { Agrupado(c, Projeto(e)); }
void TClassUtils::LoadComboProjeto(TPointerConnection x, QObject* c, int e) {
  NaConexao(x, c, Com(Projeto(e), TVariante::vEspaco));
}
void TClassUtils::LoadComboSegmentoMercado(QObject* c) { Agrupado(c, SegmentoMercado()); }
void TClassUtils::LoadComboSegmentoMercado(TPointerConnection x, QObject* c) {
  NaConexao(x, c, SegmentoMercado());
}
void TClassUtils::LoadComboTabelaPreco(QObject* c) { Agrupado(c, TabelaPreco()); }
void TClassUtils::LoadComboTabelaPreco(TPointerConnection x, QObject* c) {
  NaConexao(x, c, TabelaPreco());
}
void TClassUtils::LoadComboTipoOperacaoItem(QObject* c) {
  Agrupado(c, {"select t.t_descricao from tipo_operacao_item t order by t.t_descricao ",
               {},
               "t_descricao"});
}
// Anything but an exact "R" lists the payables, so "r" and an empty text are read as "P".
void TClassUtils::LoadComboTipoPagtoRec(QObject* c, const std::string& Tipo) {
  Agrupado(c, {"select t.tpr_descricao from tipo_pag_receb t where t.tpr_tipo = ?  and "
               "t.tpr_fk_status = 1 order by t.tpr_descricao ",
               {Txt(Tipo == "R" ? "R" : "P")},
               "tpr_descricao"});
}
void TClassUtils::LoadComboUF(QObject* c) { Agrupado(c, UF()); }
void TClassUtils::LoadComboUF(TPointerConnection x, QObject* c) { NaConexao(x, c, UF()); }
void TClassUtils::LoadComboUsuario(QObject* c, int e) { Agrupado(c, Usuario(e)); }
void TClassUtils::LoadComboUsuario(TPointerConnection x, QObject* c, int e) {
  NaConexao(x, c, Com(Usuario(e), TVariante::vEspaco));
}

void TClassUtils::LoadComboCFOP(QObject* c, int t, TTipoOperacaoNF o) { Agrupado(c, CFOP(t, o)); }
void TClassUtils::LoadComboCFOP(TPointerConnection x, QObject* c, int t, TTipoOperacaoNF o) {
  NaConexao(x, c, Com(CFOP(t, o), TVariante::vLinhaUnica));
}
void TClassUtils::LoadComboCSOSN(QObject* c) { Agrupado(c, CSOSN()); }
void TClassUtils::LoadComboCSOSN(TPointerConnection x, QObject* c) {
  NaConexao(x, c, Com(CSOSN(), TVariante::vPrimeiraLinha));
}
void TClassUtils::LoadComboCSTICMS(QObject* c) { Agrupado(c, CSTICMS()); }
void TClassUtils::LoadComboCSTICMS(TPointerConnection x, QObject* c) {
  // Only this overload widens the drop-down and selects the first row; the pooled one has neither.
  NaConexao(x, c, ComLargura(Com(CSTICMS(), TVariante::vPrimeiraLinha)));
}
void TClassUtils::LoadComboCSTOrigem(QObject* c) { Agrupado(c, CSTOrigem()); }
void TClassUtils::LoadComboCSTOrigem(TPointerConnection x, QObject* c) {
  NaConexao(x, c, Com(CSTOrigem(), TVariante::vPrimeiraLinha));
}
// The movement is reduced to "E" or "S" before it reaches the statement. With f false, the codes
// marked as calculating are left out.
void TClassUtils::LoadComboCSTPISCofins(QObject* c, TTipoMovimento m, bool f) {
  Agrupado(c, CSTPISCofins(Movimento(m), f));
}
void TClassUtils::LoadComboCSTPISCofins(TPointerConnection x, QObject* c, TTipoMovimento m,
                                        bool f) {
  NaConexao(x, c, Com(CSTPISCofins(Movimento(m), f), TVariante::vPrimeiraLinha));
}
void TClassUtils::LoadComboCSTPISCofins(QObject* c, const std::string& m, bool f) {
  Agrupado(c, CSTPISCofins(Movimento(m), f));
}
void TClassUtils::LoadComboEnquadramentoIPI(QObject* c, int g) { Agrupado(c, EnquadramentoIPI(g)); }
void TClassUtils::LoadComboEnquadramentoIPI(TPointerConnection x, QObject* c, int g) {
  NaConexao(x, c, Com(EnquadramentoIPI(g), TVariante::vLinhaUnica));
}
void TClassUtils::LoadComboIPI(QObject* c, TTipoMovimento m) { Agrupado(c, IPI(Movimento(m))); }
void TClassUtils::LoadComboIPI(TPointerConnection x, QObject* c, TTipoMovimento m) {
  NaConexao(x, c, Com(IPI(Movimento(m)), TVariante::vPrimeiraLinha));
}
void TClassUtils::LoadComboIPI(QObject* c, const std::string& m) { Agrupado(c, IPI(Movimento(m))); }
void TClassUtils::LoadComboModeloDocFiscal(QObject* c) { Agrupado(c, ModeloDocFiscal()); }
void TClassUtils::LoadComboModeloDocFiscal(TPointerConnection x, QObject* c) {
  NaConexao(x, c, Com(ModeloDocFiscal(), TVariante::vSemPrimeiro));
}
void TClassUtils::LoadComboMotivoDesoneracaoICMS(QObject* c) {
  Agrupado(c, MotivoDesoneracaoICMS());
}
void TClassUtils::LoadComboMotivoDesoneracaoICMS(TPointerConnection x, QObject* c) {
  NaConexao(x, c, ComLargura(MotivoDesoneracaoICMS()));
}
void TClassUtils::LoadComboRegimeTributario(QObject* c) { Agrupado(c, RegimeTributario()); }
void TClassUtils::LoadComboRegimeTributario(TPointerConnection x, QObject* c) {
  NaConexao(x, c, RegimeTributario());
}
// Joins code and description with a bar, as in "00|Mercadoria para revenda". The alias repeats the
// name of the description column, and the order follows the code.
void TClassUtils::LoadComboTipoItem(QObject* c) {
  Agrupado(c, {"select (t.STPI_CODIGO || '|' || t.stpi_descricao) stpi_descricao from "
               "sped_tipo_item t order by t.STPI_CODIGO ",
               {},
               "stpi_descricao"});
}

}  // namespace kv
