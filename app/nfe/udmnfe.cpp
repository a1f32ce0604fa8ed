/*
 * Supplies the invoice screens with data through sets that share the main module's connection.
 * Each load method reopens its set through Reabre with bound values, and the bool ones tell
 * whether rows came back. The constructor ties the editable sets to their tables and adds
 * listeners; a data event then makes a handler compute button states with an Estado function and
 * pass them to the callback a screen has installed. Sums and direct commands bypass the sets, so a
 * set already open shows their effect only after a reload. Company-wide loads read the global
 * idEmpresa at call time, so it must be set first.
 */
#include "app/nfe/udmnfe.h"

#include <openssl/rand.h>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/data/TFormatoExibicao.h"

// Starts null, and the constructor does not assign it; whoever creates the module has to set it
// before others use it.
TdmNFe* dmNFe = nullptr;

namespace {

TDecimal D(TClientDataSet& c, const char* campo) { return c.FieldByName(campo).AsDecimal(); }

// Ids arrive as the text of integer columns; an empty text finds no row.
TDBValue IdTexto(const std::string& texto) {
  // -1 stands for "no row". Loads for an unsaved invoice or item therefore run normally and leave
  // an open, empty set. This relies on no record ever having the id -1.
  if (texto.empty()) return TDBValue::Integer(-1);
  return TDBValue::Integer(TDBValue::Text(texto).AsInteger());
}

// Evaluated at each call, so a change of company takes effect at the next load; with no company
// chosen the filter becomes -1 and finds nothing.
TDBValue EmpresaAtiva() { return IdTexto(idEmpresa); }

// A closed set counts as empty, so handlers can ask before a screen has loaded anything.
bool TemLinhas(const TClientDataSet& c) { return c.Active() && !c.IsEmpty(); }

// Runs one screen's button refresh: a refresh never stops the change that caused it.
template <typename F>
void IgnoraFalhas(F f) {
  // Everything is swallowed, including errors from the screen's own callback. The buttons then
  // simply keep their previous state, so only refreshes belong in here, never work whose failure
  // matters.
  try {
    f();
  } catch (...) {
  }
}

// Runs one statement in a transaction of its own (unless one is open already), undoing it when it
// fails, and raises the context text followed by the database's message.
template <typename F>
auto EmTransacao(TDBConnection& c, const std::string& contexto, F f) -> decltype(f()) {
  // When the caller already has a transaction open, this helper neither commits nor rolls back:
  // the statement joins the caller's transaction, and the caller decides its fate once the
  // exception arrives.
  const bool propria = !c.InTransaction();
  try {
    if (propria) c.StartTransaction();
    // The result is held until after the commit, so f has to return a value; that is why the
    // commands below return what Exec gives them even though nobody reads it.
    auto r = f();
    if (propria) c.Commit();
    return r;
  } catch (const std::exception& e) {
    // The second test matters because the failure may come from StartTransaction itself, or the
    // transaction may already be over; a rollback would then have nothing to undo.
    if (propria && c.InTransaction()) {
      // A failing rollback is ignored so that the caller gets the message of the original error,
      // not that of the clean-up.
      try {
        c.Rollback();
      } catch (const std::exception&) {
      }
    }
    throw EDatabaseError(contexto + e.what());
  }
}

// Returns the first column of the first row, or a null value when there is none. The queries
// passed here are aggregates without grouping, which give exactly one row even for an invoice
// without records.
TDBValue Primeiro(TDBConnection& c, const std::string& sql, const std::vector<TDBValue>& v) {
  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  TSQLQuery::Fetch(c, sql, v, defs, rows);
  if (rows.empty() || rows[0].empty()) return TDBValue();
  return rows[0][0];
}

}  // namespace

// The leading :: picks the free function; without it the method would call itself endlessly.
TDateTime TdmNFe::AgoraDoEmitente() { return ::AgoraDoEmitente(); }

TdmNFe::TdmNFe(Tdm& dmPrincipal) : dm(dmPrincipal) {
  // Every set that runs a query on this module's connection must be listed here. cdsNFErro is
  // absent because it is filled in memory and never opened from a query.
  TClientDataSet* todos[] = {
      &cdsGridNFe,
      &cdsNF,
      &cdsNFProd,
      &cdsNFVenc,
      &cdsPagamento,
      &cdsNFREF,
      &cdsNFImportacao,
      &cdsNFExportacao,
      &cdsProdLote,
      &cdsAutorizacao,
      &cdsGravaAutorizacao,
      &cdsNFOcorrencias,
      &cdsCartaCorrecao,
      &cdsNFInutilizacao,
      &cdsOF,
      &cdsCFOPOF,
      &cdsPesquisaProduto,
      &cdsUFServico,
      &cdsUFImposto,
      &cdsMunicipioServico,
      &cdsMunicipioImposto,
      &cdsListaServico,
      &cdsProdLotMed,
      &cdsCalcTotaisProd,
      &cdsTotaisQtde,
      &cdsClone,
      &cdsCloneProdutos,
      &cdsClonePagamento,
      &cdsClonaNfReferencia,
      &cdsListagemNFe,
  };
  for (TClientDataSet* c : todos) c->SetConnection(&dm.FDConexao);
  // the edited sets write only their own table; joined columns never go back
  cdsNF.UpdateTableName = "NF";
  cdsNF.KeyFields = "NF_ID";
  // cdsGravaAutorizacao, cdsNF and cdsClone write the same table through separate sets, so each
  // can hold a different invoice and none shows the edits of another until it is reloaded.
  cdsGravaAutorizacao.UpdateTableName = "NF";
  cdsGravaAutorizacao.KeyFields = "NF_ID";
  cdsNFProd.UpdateTableName = "NF_PRODUTO";
  cdsNFProd.KeyFields = "NFPROD_ID";
  cdsNFVenc.UpdateTableName = "NF_VENCIMENTO";
  cdsNFVenc.KeyFields = "NFVENC_ID";
  cdsPagamento.UpdateTableName = "NF_PAGAMENTO";
  cdsPagamento.KeyFields = "NFPAG_ID";
  cdsNFREF.UpdateTableName = "NF_REFERENCIADA";
  cdsNFREF.KeyFields = "NFREF_ID";
  cdsNFImportacao.UpdateTableName = "NF_IMPORTACAO";
  cdsNFImportacao.KeyFields = "NFIMP_ID";
  cdsNFExportacao.UpdateTableName = "NF_EXPORTACAO";
  cdsNFExportacao.KeyFields = "NFEXP_ID";
  cdsProdLote.UpdateTableName = "NF_PROD_LOTE";
  cdsProdLote.KeyFields = "NFPRODLOTE_ID";
  cdsAutorizacao.UpdateTableName = "NF_XML_AUTORIZACAO";
  // This table's key has no _ID suffix, unlike the others set here.
  cdsAutorizacao.KeyFields = "NFXMLAUTO";
  cdsNFOcorrencias.UpdateTableName = "NF_OCORRENCIAS";
  cdsNFOcorrencias.KeyFields = "NFO_ID";
  cdsCartaCorrecao.UpdateTableName = "NF_CARTA_CORRECAO";
  cdsCartaCorrecao.KeyFields = "NFCC_ID";
  cdsNFInutilizacao.UpdateTableName = "NF_INUTILIZACAO";
  cdsNFInutilizacao.KeyFields = "NFINUT_ID";

  // Builds a reconcile handler that turns a refused row into an exception with a prefix naming the
  // operation. The prefix is captured by value because the handler stays in the set long after
  // this constructor has returned.
  auto recusa = [](const std::string& prefixo) {
    return [prefixo](TClientDataSet&, const std::string& m, TUpdateKind) {
      throw EDatabaseError(prefixo + m);
    };
  };
  cdsNF.OnReconcileError = recusa("Erro: ");
  cdsNFProd.OnReconcileError = recusa("Erro: ");
  cdsNFExportacao.OnReconcileError = recusa("Erro exportação. ");
  cdsClone.UpdateTableName = "NF";
  // The clone sets are opened without rows, so table and key are named here for the rows a copy
  // will insert.
  cdsClone.KeyFields = "NF_ID";
  cdsClone.OnReconcileError = recusa("Erro: ");
  cdsCloneProdutos.UpdateTableName = "NF_PRODUTO";
  cdsCloneProdutos.KeyFields = "NFPROD_ID";
  cdsCloneProdutos.OnReconcileError = recusa("Erro Clone Produtos. ");
  cdsClonePagamento.UpdateTableName = "NF_PAGAMENTO";
  cdsClonePagamento.KeyFields = "NFPAG_ID";
  cdsClonaNfReferencia.UpdateTableName = "NF_REFERENCIADA";
  cdsClonaNfReferencia.KeyFields = "NFREF_ID";

  // the emission run's error list lives in memory only
  Tdm::CriaListaResultados(cdsNFErro);

  // The listeners capture this, so the module must stay at its address for as long as the sets can
  // raise events.
  cdsGridNFe.AddListener([this](TDataEvent) { dsGridNFeDataChange(); });
  for (TClientDataSet* c : {&cdsNFProd, &cdsNFREF, &cdsAutorizacao})
    c->AddListener([this](TDataEvent) { dsCadNFeDataChange(); });
  // cdsNFProd is in this list and in the previous one: an event on the items refreshes both the
  // invoice screen and the item screen.
  for (TClientDataSet* c : {&cdsNFProd, &cdsNFExportacao, &cdsNFImportacao, &cdsProdLote})
    c->AddListener([this](TDataEvent) { dsProdutoNFeDataChange(); });
  for (TClientDataSet* c : {&cdsNFVenc, &cdsPagamento})
    c->AddListener([this](TDataEvent) { dsResumoNFeDataChange(); });

  // Read once, while the module is built; this code does not look at the keys again, so a later
  // change of them is not noticed here. A missing key gives empty text.
  RespTec.CNPJ = TacUtils::leKey("RespTecCNPJ", "");
  RespTec.xContato = TacUtils::leKey("RespTecContato", "");
  RespTec.email = TacUtils::leKey("RespTecEmail", "");
  RespTec.fone = TacUtils::leKey("RespTecFone", "");
}

// Pure function of the row's columns: s is the NF_EMITIDA code, e the environment and t the
// emission type. For instance s "1" with t "2" enables cancelling, DANFE and the FSDA sending but
// not the consultation, while s "0" enables altering and deleting.
TEstadoGridNFe TdmNFe::EstadoGridNFe(bool vazio, const std::string& s, const std::string& e,
                                     const std::string& t) {
  TEstadoGridNFe r;
  // Without a current row the struct's default values go out unchanged.
  if (vazio) return r;
  // Both "0" and "9" count as not issued, and alter, delete and consult all hang on this one test.
  const bool naoEmitida = s == "0" || s == "9";
  r.btnAlterar = naoEmitida;
  // an invoice SEFAZ knows is never deleted, not even in homologation (btnExcluirClick refuses
  // it): the button says so beforehand
  (void)e;
  r.btnExcluir = naoEmitida;
  r.btnCancelar = s == "1";
  r.Danfe1 = s == "1" || s == "2";
  r.Etiqueta1 = s == "1";
  r.btnImprimir = true;
  // Codes "1", "2", "4" and "5" can be consulted as long as the emission type is not "2".
  r.popConsultarNFe = !naoEmitida && t != "2";
  r.EnviarNFeemitidaFSDA1 = s == "1" && t == "2";
  // Code "5" can still be saved to disk but is not offered for DANFE printing or e-mail, which
  // accept only "1" and "2".
  r.SalvarDanfe1 = r.SalvarXML1 = s == "1" || s == "2" || s == "5";
  r.EnviarXMLporEMail1 = s == "1" || s == "2";
  r.SalvarXMLCancelado1 = s == "2";
  r.ClonarNotaFiscal1 = r.CopiarConteudodaColuna1 = true;
  return r;
}

void TdmNFe::dsGridNFeDataChange() {
  // With no screen attached there is nobody to tell, so the event costs nothing. A screen that
  // closes has to clear its callback, otherwise the next event calls into it.
  if (!BotoesGridNFe) return;
  IgnoraFalhas([this] {
    TClientDataSet& g = cdsGridNFe;
    const bool vazio = !TemLinhas(g);
    auto campo = [&g, vazio](const char* n) {
      // Fields are looked up only when there is a row, and FindField lets a query without the
      // column yield empty text instead of an error.
      TField* f = vazio ? nullptr : g.FindField(n);
      return f ? f->AsString() : std::string();
    };
    BotoesGridNFe(
        EstadoGridNFe(vazio, campo("NF_EMITIDA"), campo("NF_AMBIENTE"), campo("NF_TIPO_EMISSAO")));
  });
}

// Each flag tells whether the matching list has rows; the edit and delete buttons of one list
// always go together.
TEstadoCadNFe TdmNFe::EstadoCadNFe(bool itens, bool referencias, bool autorizacoes) {
  TEstadoCadNFe r;
  r.btnAlterar = r.btnExcluir = itens;
  r.btnAlteraNFRef = r.btnExcluirNFRef = referencias;
  r.btnExcluiAutorizacao = autorizacoes;
  return r;
}

// Export and import buttons need both a visible tab and rows, while the batch buttons depend on
// rows alone.
TEstadoProdutoNFe TdmNFe::EstadoProdutoNFe(const TDecimal& totalItem, const TAbasProdutoNFe& abas,
                                           bool exportacoes, bool adicoes, bool lotes) {
  TEstadoProdutoNFe r;
  // The total label shows only for amounts above zero; zero and negative totals hide it.
  r.lblTotalProduto = totalItem.Sign() > 0;
  // a hidden tab's set may still hold the rows of the item shown before
  r.btnAlterarDrawBack = r.btnExcluirDrawBack = abas.tbsExportacao && exportacoes;
  r.btnAlterarImportacao = r.btnExcluirImportacao = abas.tbsDadosAdicao && adicoes;
  r.btnAlterarLote = r.btnExcluirLote = lotes;
  return r;
}

TEstadoResumoNFe TdmNFe::EstadoResumoNFe(bool vencimentos, bool pagamentos) {
  TEstadoResumoNFe r;
  r.btnAlterar = r.btnExcluir = vencimentos;
  r.btnAlterarPagamento = r.btnExcluirPagamento = pagamentos;
  return r;
}

void TdmNFe::dsCadNFeDataChange() {
  if (!BotoesCadNFe) return;
  IgnoraFalhas([this] {
    BotoesCadNFe(
        EstadoCadNFe(TemLinhas(cdsNFProd), TemLinhas(cdsNFREF), TemLinhas(cdsAutorizacao)));
  });
}

// Runs for events on the item and on its three detail sets, since each of them can alter one of
// the flags.
void TdmNFe::dsProdutoNFeDataChange() {
  if (!BotoesProdutoNFe) return;
  IgnoraFalhas([this] {
    // the current item, also one being typed: its total shows as soon as it has one
    TField* f = cdsNFProd.Active() ? cdsNFProd.FindField("NFPROD_VALOR_TOTAL") : nullptr;
    // A first item still being inserted leaves the set empty as far as IsEmpty is concerned, so
    // the insert state is tested as well; otherwise its total would stay hidden until it was
    // posted.
    const bool temItem = cdsNFProd.Active() &&
                         (!cdsNFProd.IsEmpty() || cdsNFProd.State() == TDataSetState::dsInsert);
    const TDecimal total = f && temItem ? f->AsDecimal() : TDecimal();
    // The visible tabs are asked for at every refresh because they depend on the screen. With no
    // callback the default tab flags are used.
    const TAbasProdutoNFe abas = AbasProdutoNFe ? AbasProdutoNFe() : TAbasProdutoNFe();
    BotoesProdutoNFe(EstadoProdutoNFe(total, abas, TemLinhas(cdsNFExportacao),
                                      TemLinhas(cdsNFImportacao), TemLinhas(cdsProdLote)));
  });
}

void TdmNFe::dsResumoNFeDataChange() {
  if (!BotoesResumoNFe) return;
  IgnoraFalhas(
      [this] { BotoesResumoNFe(EstadoResumoNFe(TemLinhas(cdsNFVenc), TemLinhas(cdsPagamento))); });
}

// Single route by which the load methods open their sets. Values are bound as parameters, so text
// typed by the user never becomes part of the SQL.
void TdmNFe::Reabre(TClientDataSet& cds, const std::string& sql,
                    const std::vector<std::pair<std::string, TDBValue>>& params) {
  // The order matters: the old result is closed, the new text brings its parameter names, the
  // values go in, and only then is the query opened. Setting values before the text would address
  // the parameters of the previous query.
  cds.Close();
  cds.SetCommandText(sql);
  for (const auto& [n, v] : params) cds.Params.ParamByName(n) = v;
  cds.Open();
}

// ---------------------------------------------------------------------------------------------
// Invoice sets
// ---------------------------------------------------------------------------------------------

void TdmNFe::CarregaGridNFe() {
  // Lists every invoice of the active company, newest id first. The fiscal operation is an outer
  // join, so an invoice without one still appears with an empty description.
  Reabre(
      cdsGridNFe,
      "select nf.nf_id, nf.nf_numero, nf.nf_serie, nf.nf_valor_total_nf, nf.nf_tipo_emissao, "
      "nf.nf_natureza_operacao, nf.nf_data_hora_emissao, nf.nf_chave_nfe, case nf.nf_tipo_operacao "
      "when 'E' then 'ENTRADA' else 'SAÍDA' end as operacao, nf.nf_ambiente, nf.nf_emitida, "
      "nf.nf_dest_razao_social, nf.nf_dest_nome_fantasia, nf.nf_dest_cnpjcpf, "
      "nf.nf_dest_municipio, "
      "nf.nf_dest_uf, nf.nf_data_emissao, nf.nf_data_saida, nf.nf_data_lancamento, "
      "opf.of_descricao "
      "from nf left outer join operacao_fiscal opf on (opf.of_id = nf.nf_fk_operacao_fiscal) "
      "where nf.nf_fk_empresa = :PEMPRESA order by nf.nf_id desc",
      {{"PEMPRESA", EmpresaAtiva()}});
}

// The invoice with its recipient and the texts the screens show for its codes.
static const char* kSelectNF =
    "select nf.*, opf.of_descricao as operacao, case nf.nf_dest_contribuinte_icms when 'S' then "
    "'SIM' else 'NÃO' end as contribuinte, case nf.nf_emitida when '0' then 'NÃO EMITIDA' when "
    "'1' "
    "then 'NF-E AUTORIZADA' when '2' then 'CANCELADA' when '4' then 'EM PROCESSAMENTO' when '5' "
    "then 'DENEGADA' end as status, d.dest_indicador_ie from nf inner join destinatario d on "
    "(d.dest_id = nf.nf_dest_id) left outer join operacao_fiscal opf on (opf.of_id = "
    "nf.nf_fk_operacao_fiscal) ";

// Loads by id alone, without a company filter. The shared select joins the recipient with an inner
// join, so an invoice whose recipient row is gone comes back as an empty set.
void TdmNFe::CarregaNF(const std::string& iID) {
  Reabre(cdsNF, std::string(kSelectNF) + "where nf.nf_id = :PID", {{"PID", IdTexto(iID)}});
}

// campo chooses the column: 0 number, 1 access key, 2 recipient name. Empty text or another campo
// drops the filter and lists all authorised invoices of the company. The result tells whether any
// were found.
bool TdmNFe::CarregaNFAutorizadas(int campo, const std::string& texto) {
  static const char* const clausulas[] = {" and nf.nf_numero = :PTEXTO",
                                          " and nf.nf_chave_nfe = :PTEXTO",
                                          " and nf.nf_dest_razao_social like :PTEXTO"};
  std::string sql =
      std::string(kSelectNF) + "where nf.nf_emitida = '1' and nf.nf_fk_empresa = :PEMPRESA";
  std::vector<std::pair<std::string, TDBValue>> p = {{"PEMPRESA", EmpresaAtiva()}};
  // The range test also protects the index into clausulas. For campo 2 the text goes to LIKE as it
  // stands, so "PADARIA%" finds names beginning that way, while "PADARIA" finds only that exact
  // name.
  if (!texto.empty() && campo >= 0 && campo <= 2) {
    sql += clausulas[campo];
    p.push_back({"PTEXTO", TDBValue::Text(texto)});
  }
  Reabre(cdsNF, sql + " order by nf.nf_id desc", p);
  return !cdsNF.IsEmpty();
}

// Counterpart of CarregaNFAutorizadas for imported invoices, with the same meaning of campo and
// texto, but the rows land in a set of the main data module.
bool TdmNFe::CarregaImpNFAutorizadas(int campo, const std::string& texto) {
  static const char* const clausulas[] = {" and i.impnf_numero = :PTEXTO",
                                          " and i.impnf_chave_nfe = :PTEXTO",
                                          " and i.impnf_dest_razao like :PTEXTO"};
  std::string sql =
      "select i.*, case i.impnf_finalidade_nfe when '1' then 'NF-E NORMAL' when '2' then "
      "'NF-E COMPLEMENTAR' when '3' then 'NF-E AJUSTE' when '4' then 'NF-E DEVOLUÇÃO/RETORNO' "
      "end as finalidade from import_nf i where i.impnf_fk_empresa = :PEMPRESA and "
      "i.impnf_situacao = '1'";
  std::vector<std::pair<std::string, TDBValue>> p = {{"PEMPRESA", EmpresaAtiva()}};
  if (!texto.empty() && campo >= 0 && campo <= 2) {
    sql += clausulas[campo];
    p.push_back({"PTEXTO", TDBValue::Text(texto)});
  }
  Reabre(dm.cdsGridImpNF, sql + " order by i.impnf_id desc", p);
  return !dm.cdsGridImpNF.IsEmpty();
}

bool TdmNFe::CarregaProdutosNF(const std::string& idNF) {
  // The product is an inner join, so an item needs its product row to appear; unit, NCM, service,
  // municipality and batch are outer joins and may be missing. municipios_ibge is joined twice,
  // once for the service and once for the tax municipality, hence the second set of aliases.
  Reabre(
      cdsNFProd,
      "select np.*, p.prod_codigo, p.prod_tipo_produto, p.prod_descricao, p.prod_cod_anvisa, "
      "u.und_descricao, u.und_sigla, n.ncm_codigo, p.prod_cean, p.prod_codigo_cest, p.prod_fk_ncm, "
      "ms.mi_codigo, ms.mi_nome, ls.listserv_codigo, ls.listserv_descricao, mimp.mi_codigo as "
      "codmuniimp, mimp.mi_fk_uf as idufimp, ut.und_sigla as undtrib, p.prod_controla_lote, "
      "lm.prodlt_med_lote, lm.prodlt_med_qtd, lm.prodlt_med_data_fab, lm.prodlt_med_data_val "
      "from nf_produto np inner join produtos p on (p.prod_id = np.nfprod_fk_produto) "
      "left outer join unidade u on (u.und_id = np.nfprod_fk_unidade) "
      "left outer join ncm n on (n.ncm_id = p.prod_fk_ncm) "
      "left outer join municipios_ibge ms on (ms.mi_id = np.nfprod_fk_municipio) "
      "left outer join lista_servico ls on (ls.listserv_id = np.nfprod_fk_list_serv) "
      "left outer join municipios_ibge mimp on (mimp.mi_id = np.nfprod_fk_municipio_imp) "
      "left outer join unidade ut on (ut.und_id = np.nfprod_fk_unidade_trib) "
      "left outer join prod_lote_med lm on (lm.prodlt_med_id = np.nfprod_fk_prod_lote_med) "
      "where np.nfprod_fk_nf = :PNF order by np.nfprod_id",
      {{"PNF", IdTexto(idNF)}});
  return !cdsNFProd.IsEmpty();
}

// Due date comes first and instalment number second, so instalments due on the same day keep a
// fixed order.
void TdmNFe::CarregaVencimentoNF(const std::string& pIDNF) {
  Reabre(cdsNFVenc,
         "select v.* from nf_vencimento v where v.nfvenc_fk_nf = :pNF order by "
         "v.nfvenc_data_vencimento, v.nfvenc_numero_parc",
         {{"pNF", IdTexto(pIDNF)}});
}

void TdmNFe::CarregaVencimentos(const std::string& idNF) { CarregaVencimentoNF(idNF); }

bool TdmNFe::CarregaPagamentosNF(const std::string& pIDNF) {
  // formapagto is only a label computed by the query; a payment code outside the list leaves it
  // null while the row itself is still returned.
  Reabre(
      cdsPagamento,
      "select p.*, case p.nfpag_forma_pagto when '01' then 'DINHEIRO' when '02' then 'CHEQUE' "
      "when '03' then 'CARTÃO DE CRÉDITO' when '04' then 'CARTÃO DE DÉBITO' when '05' then "
      "'CRÉDITO LOJA' when '10' then 'VALE ALIMENTAÇÃO' when '11' then 'VALE REFEIÇÃO' when '12' "
      "then 'VALE PRESENTE' when '13' then 'VALE COMBUSTÍVEL' when '14' then 'DUPLICATA MERCANTIL' "
      "when '15' then 'BOLETO BANCÁRIO' when '16' then 'DEPÓSITO BANCÁRIO' when '17' then "
      "'PAGAMENTO INSTANTÂNEO (PIX)' when '18' then 'TRANSFERÊNCIA BANCÁRIA, CARTEIRA DIGITAL' "
      "when '19' then 'PROGRAMA FIDELIDADE, CASHBACK, CRÉDITO VIRTUAL' when '90' then "
      "'SEM PAGAMENTO' when '99' then 'OUTROS' end as formapagto from nf_pagamento p where "
      "p.nfpag_fk_nf = :PNF order by p.nfpag_id",
      {{"PNF", IdTexto(pIDNF)}});
  return !cdsPagamento.IsEmpty();
}

bool TdmNFe::CarregaNFReferenciadas(const std::string& idNF) {
  // The state is an outer join, so a referenced document without one is still listed.
  Reabre(cdsNFREF,
         "select r.*, uf.uf_sigla, uf.uf_cod_ibge from nf_referenciada r left outer join uf on "
         "(uf.uf_id = r.nfref_fk_uf) where r.nfref_fk_nf = :pNF order by r.nfref_id",
         {{"pNF", IdTexto(idNF)}});
  return !cdsNFREF.IsEmpty();
}

// Both ids have to match. For an item not saved yet its empty id becomes -1, which gives an open
// set without rows instead of another item's data. CarregaExportacao works the same way.
bool TdmNFe::CarregaImportacao(const std::string& idNF, const std::string& idNFProd) {
  Reabre(cdsNFImportacao,
         "select i.* from nf_importacao i where i.nfimp_fk_nf_prod = :pIDProd and i.nfimp_fk_nf = "
         ":pidNF order by i.nfimp_id",
         {{"pIDProd", IdTexto(idNFProd)}, {"pidNF", IdTexto(idNF)}});
  return !cdsNFImportacao.IsEmpty();
}

bool TdmNFe::CarregaExportacao(const std::string& idNF, const std::string& idNFProd) {
  Reabre(cdsNFExportacao,
         "select e.* from nf_exportacao e where e.nfexp_fk_nfprod = :pNFProd and e.nfexp_fk_nf = "
         ":pNF order by e.nfexp_id",
         {{"pNFProd", IdTexto(idNFProd)}, {"pNF", IdTexto(idNF)}});
  return !cdsNFExportacao.IsEmpty();
}

// Unlike the import and export loads, the item id alone selects the batches.
bool TdmNFe::CarregaProdLote(const std::string& idProdNF) {
  Reabre(cdsProdLote,
         "select l.* from nf_prod_lote l where l.nfprodlote_fk_nf_prod = :pProd order by "
         "l.nfprodlote_id",
         {{"pProd", IdTexto(idProdNF)}});
  return !cdsProdLote.IsEmpty();
}

bool TdmNFe::CarregaLoteMedicamento(const std::string&, const std::string& idNFProd,
                                    const std::string&) {
  // the batch is found by the second argument alone, as the item screens pass it
  Reabre(cdsProdLotMed,
         "select l.*, p.prod_descricao from prod_lote_med l left outer join produtos p on "
         "(p.prod_id = l.prodlt_med_fk_prod) where l.prodlt_med_id = :pId",
         {{"pId", IdTexto(idNFProd)}});
  return !cdsProdLotMed.IsEmpty();
}

bool TdmNFe::getNFAutorizacao(const std::string& idNF) {
  Reabre(cdsAutorizacao,
         "select a.* from nf_xml_autorizacao a where a.nfxmlauto_fk_nf = :PNF order by a.nfxmlauto",
         {{"PNF", IdTexto(idNF)}});
  // The mask only shapes the text shown: the handler formats a copy of the value and writes
  // nothing back. It is set again after each load, and a result without the column is left alone.
  if (TField* f = cdsAutorizacao.FindField("NFXMLAUTO_CNPJ"))
    f->OnGetText = [](const TField& c) { return TacUtils::MascaraCNPJ(c.AsString()); };
  return !cdsAutorizacao.IsEmpty();
}

void TdmNFe::CarregaOperacaoFiscal(const std::string& pID) {
  // Company and id must both match, so an operation id that belongs to another company finds
  // nothing.
  Reabre(cdsOF,
         "select o.* from operacao_fiscal o where o.of_fk_empresa = :pEmpresa and o.of_id = :pID",
         {{"pEmpresa", EmpresaAtiva()}, {"pID", IdTexto(pID)}});
}

bool TdmNFe::CarregaCFOPOperacao(const std::string& pOPF) {
  Reabre(cdsCFOPOF, "select c.* from operacao_fiscal_cfop c where c.ofcfop_fk_of = :pOPF",
         {{"pOPF", IdTexto(pOPF)}});
  return !cdsCFOPOF.IsEmpty();
}

bool TdmNFe::CarregaOcorrencias(const std::string& pNF) {
  Reabre(cdsNFOcorrencias,
         "select o.* from nf_ocorrencias o where o.nfo_fk_nf = :pNF order by o.nfo_id",
         {{"pNF", IdTexto(pNF)}});
  return !cdsNFOcorrencias.IsEmpty();
}

bool TdmNFe::CarregaCartaCorrecao() {
  // A letter refers either to an invoice issued here or to an imported one. Both are outer joins,
  // and coalesce takes the issued invoice's value first and the imported one's otherwise, so the
  // screen reads one set of columns for both kinds.
  Reabre(cdsCartaCorrecao,
         "select cc.*, coalesce(nf.nf_numero, imp.impnf_numero) as numero, "
         "coalesce(nf.nf_natureza_operacao, imp.impnf_natureza_operacao) as natureza, "
         "coalesce(nf.nf_chave_nfe, imp.impnf_chave_nfe) as chave, "
         "coalesce(nf.nf_valor_total_nf, imp.impnf_valor_total_nf) as total, "
         "coalesce(nf.nf_data_emissao, imp.impnf_data_emissao) as emissao, "
         "coalesce(nf.nf_dest_razao_social, imp.impnf_dest_razao) as destinatario, "
         "coalesce(nf.nf_xml_autorizado, imp.impnf_xml_autorizado) as xml_autorizado "
         "from nf_carta_correcao cc left outer join nf on (nf.nf_id = cc.nfcc_fk_nf) "
         "left outer join import_nf imp on (imp.impnf_id = cc.nfcc_fk_nf_imp) "
         "where cc.nfcc_fk_empresa = :pEmpresa order by cc.nfcc_id desc",
         {{"pEmpresa", EmpresaAtiva()}});
  return !cdsCartaCorrecao.IsEmpty();
}

bool TdmNFe::CarregaInutilizacao() {
  // Only 'D' is labelled as in doubt; every other value, null included, reads INUTILIZADA.
  Reabre(cdsNFInutilizacao,
         "select i.*, case i.nfinut_situacao when 'D' then 'EM DÚVIDA' else 'INUTILIZADA' end "
         "as situacao from nf_inutilizacao i where i.nfinut_fk_empresa = :pEmpresa order by "
         "i.nfinut_id desc",
         {{"pEmpresa", EmpresaAtiva()}});
  return !cdsNFInutilizacao.IsEmpty();
}

// ---------------------------------------------------------------------------------------------
// Register sets of the main data module
// ---------------------------------------------------------------------------------------------

bool TdmNFe::CarregaDadosEmpresa(const std::string& IdEmpresa) {
  Reabre(
      dm.cdsEmpresa,
      "select e.*, mi.mi_codigo, mi.mi_nome, uf.uf_id, uf.uf_cod_ibge, uf.uf_sigla from empresa e "
      "left outer join municipios_ibge mi on (mi.mi_id = e.emp_fk_municipio) left outer join uf on "
      "(uf.uf_id = mi.mi_fk_uf) where e.emp_id = :pId",
      {{"pId", IdTexto(IdEmpresa)}});
  return !dm.cdsEmpresa.IsEmpty();
}

// An empty id lists all recipients of the active company, where most lookups by id would give
// none. The uf table is joined three times: for the recipient's municipality, for the state stored
// on the recipient itself (ufsiglaex) and for the pick-up place.
bool TdmNFe::CarregaDestinatario(const std::string& pID) {
  std::string sql =
      "select d.*, mi.mi_codigo, mi.mi_nome, uf.uf_id, uf.uf_sigla, uf.uf_cod_ibge, ufx.uf_sigla "
      "as "
      "ufsiglaex, t.trans_razao, lr.locret_cep, lr.locret_logradouro, lr.locret_numero, "
      "lr.locret_complemento, lr.locret_bairro, mr.mi_nome as cidaderetirada, ur.uf_sigla as "
      "ufretirada from destinatario d left outer join municipios_ibge mi on (mi.mi_id = "
      "d.dest_fk_municipio) left outer join uf on (uf.uf_id = mi.mi_fk_uf) left outer join uf ufx "
      "on "
      "(ufx.uf_id = d.dest_fk_uf) left outer join transportadora t on (t.trans_id = "
      "d.dest_fk_transportadora) left outer join local_retirada lr on (lr.locret_id = "
      "d.dest_fk_end_retirada) left outer join municipios_ibge mr on (mr.mi_id = "
      "lr.locret_fk_municipio) left outer join uf ur on (ur.uf_id = lr.locret_fk_uf) where "
      "d.dest_fk_empresa = :pEmpresa";
  std::vector<std::pair<std::string, TDBValue>> p = {{"pEmpresa", EmpresaAtiva()}};
  // The clause and its parameter are added together; the statement must never contain :pID without
  // a value, nor receive a value it does not name.
  if (!pID.empty()) {
    sql += " and d.dest_id = :pID";
    p.push_back({"pID", IdTexto(pID)});
  }
  Reabre(dm.cdsDestinatario, sql + " order by d.dest_razao", p);
  return !dm.cdsDestinatario.IsEmpty();
}

// Here an empty id means no pick-up place, so the set opens empty; it does not fall back to the
// whole list as CarregaDestinatario does.
bool TdmNFe::CarregaLocalRetirada(const std::string& idLocalRetirada) {
  Reabre(
      dm.cdsLocalRetirada,
      "select l.*, mi.mi_codigo, mi.mi_nome, uf.uf_sigla, uf.uf_cod_ibge from local_retirada l "
      "left outer join municipios_ibge mi on (mi.mi_id = l.locret_fk_municipio) left outer join uf "
      "on (uf.uf_id = l.locret_fk_uf) where l.locret_fk_empresa = :pEmpresa and l.locret_id = :pID",
      {{"pEmpresa", EmpresaAtiva()},
       {"pID", IdTexto(idLocalRetirada.empty() ? "-1" : idLocalRetirada)}});
  return !dm.cdsLocalRetirada.IsEmpty();
}

// Selects by recipient, not by the place's own id, so one call may return several delivery places.
bool TdmNFe::CarregaLocalEntrega(const std::string& idDestinatario) {
  Reabre(dm.cdsLocalEntrega,
         "select l.*, mi.mi_codigo, mi.mi_nome, uf.uf_sigla, uf.uf_cod_ibge from "
         "destinatario_loc_entrega l left outer join municipios_ibge mi on (mi.mi_id = "
         "l.dlocent_fk_municipio) left outer join uf on (uf.uf_id = l.dlocent_fk_uf) where "
         "l.dlocent_fk_destinatario = :pDest",
         {{"pDest", IdTexto(idDestinatario.empty() ? "-1" : idDestinatario)}});
  return !dm.cdsLocalEntrega.IsEmpty();
}

// Follows CarregaDestinatario: with an id one carrier, with empty text all carriers of the company
// sorted by name.
bool TdmNFe::CarregaTransportadora(const std::string& idTransp) {
  std::string sql =
      "select t.*, mi.mi_nome, uf.uf_sigla, uf.uf_id, ufx.uf_sigla as uf_ex from transportadora t "
      "left outer join municipios_ibge mi on (mi.mi_id = t.trans_fk_municipio) left outer join uf "
      "on "
      "(uf.uf_id = mi.mi_fk_uf) left outer join uf ufx on (ufx.uf_id = t.trans_fk_uf) where "
      "t.trans_fk_empresa = :pEmpresa";
  std::vector<std::pair<std::string, TDBValue>> p = {{"pEmpresa", EmpresaAtiva()}};
  if (!idTransp.empty()) {
    sql += " and t.trans_id = :pID";
    p.push_back({"pID", IdTexto(idTransp)});
  }
  Reabre(dm.cdsTransportadora, sql + " order by t.trans_razao", p);
  return !dm.cdsTransportadora.IsEmpty();
}

bool TdmNFe::CarregaUF(const std::string& idUF, const std::string& pSigla) {
  // The two-letter code wins when both arguments are given: with id "7" and code "BA" the id is
  // ignored. With neither, the id path looks for -1 and finds nothing.
  if (!pSigla.empty())
    Reabre(dm.cdsUF, "select uf.* from uf where uf.uf_sigla = :pSigla",
           {{"pSigla", TDBValue::Text(pSigla)}});
  else
    Reabre(dm.cdsUF, "select uf.* from uf where uf.uf_id = :pID", {{"pID", IdTexto(idUF)}});
  return !dm.cdsUF.IsEmpty();
}

bool TdmNFe::CarregaNCM(const std::string& idNCM) {
  Reabre(dm.cdsNCM, "select n.* from ncm n where n.ncm_id = :pID", {{"pID", IdTexto(idNCM)}});
  // Makes the loaded row the set's baseline with an empty change log, so it starts without pending
  // changes.
  dm.cdsNCM.MergeChangeLog();
  return !dm.cdsNCM.IsEmpty();
}

bool TdmNFe::CarregaUFServico() {
  Reabre(cdsUFServico, "select uf.uf_id, uf.uf_nome, uf.uf_sigla from uf order by uf.uf_sigla");
  // The index is set after opening and gives the local rows UF_SIGLA as their key order, in line
  // with the query's own sorting.
  cdsUFServico.SetIndexFieldNames("UF_SIGLA");
  return !cdsUFServico.IsEmpty();
}

bool TdmNFe::CarregaUFImposto() {
  // Same list as CarregaUFServico in a set of its own, so that the service and tax selections can
  // stand on different states at the same time.
  Reabre(cdsUFImposto, "select uf.uf_id, uf.uf_nome, uf.uf_sigla from uf order by uf.uf_sigla");
  cdsUFImposto.SetIndexFieldNames("UF_SIGLA");
  return !cdsUFImposto.IsEmpty();
}

static const char* kMunicipiosDaUF =
    "select m.* from municipios_ibge m inner join uf on (uf.uf_id = m.mi_fk_uf) where uf.uf_sigla "
    "= "
    ":pUF order by m.mi_nome";

bool TdmNFe::CarregaMunicipioServico(const std::string& pSiglaUF) {
  // Shares its SQL with CarregaMunicipioImposto but not its set; choosing another state for the
  // tax does not replace the municipalities offered for the service.
  Reabre(cdsMunicipioServico, kMunicipiosDaUF, {{"pUF", TDBValue::Text(pSiglaUF)}});
  return !cdsMunicipioServico.IsEmpty();
}

bool TdmNFe::CarregaMunicipioImposto(const std::string& pSiglaUF) {
  Reabre(cdsMunicipioImposto, kMunicipiosDaUF, {{"pUF", TDBValue::Text(pSiglaUF)}});
  return !cdsMunicipioImposto.IsEmpty();
}

void TdmNFe::CarregaListaServico() {
  Reabre(cdsListaServico, "select l.* from lista_servico l order by l.listserv_codigo");
}

void TdmNFe::CarregaGravaAutorizacao(const std::string& pID) {
  // Reads the bare invoice row with no joins into its own set, so writing an authorisation does
  // not disturb the invoice that cdsNF is showing.
  Reabre(cdsGravaAutorizacao, "select nf.* from nf where nf.nf_id = :PID", {{"PID", IdTexto(pID)}});
}

bool TdmNFe::CarregaPesquisaProduto() {
  // Loads the company's whole product list; there is no search argument, so any narrowing has to
  // happen on the loaded rows.
  Reabre(cdsPesquisaProduto,
         "select p.*, n.ncm_codigo from produtos p left outer join ncm n on (n.ncm_id = "
         "p.prod_fk_ncm) "
         "where p.prod_fk_empresa = :pEmpresa order by p.prod_descricao",
         {{"pEmpresa", EmpresaAtiva()}});
  return !cdsPesquisaProduto.IsEmpty();
}

void TdmNFe::CarregaCalcTotaisProd(const std::string& pIDNF) {
  // Pairs of SQL expression and result column. The texts are pasted straight into the statement,
  // so they must remain constants. The ST amount is cast to two decimals per item before summing:
  // two items of 0.004 add up to 0.00, not 0.008.
  static const char* const kSomas[][2] = {{"NFPROD_PIS_TOTAL_UND_TRIB", "TOTALPISUND"},
                                          {"NFPROD_COFINS_TOTAL_UND_TRIB", "TOTALCOFINSUND"},
                                          {"NFPROD_VALOR_IPI", "TOTALIPI"},
                                          {"NFPROD_VALOR_PIS", "TOTALPIS"},
                                          {"NFPROD_VALOR_COFINS", "TOTALCOFINS"},
                                          {"NFPROD_VALOR_ICMS", "TOTALICMS"},
                                          {"NFPROD_IPI_TOTAL_UND_TRIB", "TOTALIPIUND"},
                                          {"NFPROD_IPI_BASE", "TOTALBASEIPI"},
                                          {"NFPROD_ICMS_BASE", "TOTALBASEICMS"},
                                          {"CAST(NFPROD_VALOR_ST AS NUMERIC(15,2))", "TOTALST"},
                                          {"NFPROD_ST_BASE", "TOTALSTBASE"},
                                          {"NFPROD_NF_VALOR_DESCONTO", "TOTALDESCONTO"},
                                          {"NFPROD_VALOR_FRETE", "TOTALFRETE"},
                                          {"NFPROD_VALOR_SEGURO", "TOTALSEGURO"},
                                          {"NFPROD_VALOR_DESP_ACESS", "TOTALDESPACESS"},
                                          {"NFPROD_VR_ICMS_DESONERACAO", "TOTALICMSDESONERADO"},
                                          {"NFPROD_IMP_IMPORTACAO", "TOTALIMPOSTOIMPORTACAO"},
                                          {"NFPROD_IMP_DESP_ADUANEIRAS", "TOTALDESPADUANEIRAS"},
                                          {"NFPROD_IMP_IOF", "TOTALIOF"},
                                          {"NFPROD_IMP_AFRMM", "TOTALAFRMM"},
                                          {"NFPROD_IMP_BASE_CALCULO", "TOTALBASEIMPORTACAO"},
                                          {"NFPROD_VALOR_SIMPLES", "TOTALSIMPLES"},
                                          {"NFPROD_VALOR_IR", "TOTALIR"},
                                          {"NFPROD_VALOR_ISS", "TOTALISS"},
                                          {"NFPROD_VALOR_CSLL", "TOTALCSLL"},
                                          {"NFPROD_VALOR_INSS", "TOTALINSS"},
                                          {"NFPROD_BASE_IR", "TOTALBASEIR"},
                                          {"NFPROD_BASE_ISS", "TOTALBASEISS"},
                                          {"NFPROD_TOTAL_DESCONTO", "TOTALDESCONTOPRODUTO"},
                                          {"NFPROD_VALOR_FCP", "TOTALFCP"},
                                          {"NFPROD_VALOR_FCP_ST", "TOTALFCPST"},
                                          {"NFPROD_FCP_RETIDO_VALOR", "TOTALFCPRETIDO"}};
  std::string sql = "select ";
  bool primeiro = true;
  for (const auto& s : kSomas) {
    // Only the first pair goes without a comma. Coalesce turns the null sum of an invoice without
    // items into 0, so readers of the single result row always get a number.
    sql += std::string(primeiro ? "" : ", ") + "coalesce(sum(" + s[0] + "), 0) as " + s[1];
    primeiro = false;
  }
  Reabre(cdsCalcTotaisProd, sql + " from nf_produto where nfprod_fk_nf = :pIDNF",
         {{"pIDNF", IdTexto(pIDNF)}});
}

// Adds the quantities of only those items that have a per-unit IPI total. With 10 units at an IPI
// total of 5.00 and 4 units at 0 the result is 10; a null total also leaves the item out.
TDecimal TdmNFe::CarregaTotaisQtde(const std::string& pIDNF) {
  Reabre(cdsTotaisQtde,
         "select coalesce(sum(np.nfprod_quantidade), 0) as qtde_und_ipi from nf_produto np where "
         "np.nfprod_fk_nf = :pIDNF and np.nfprod_ipi_total_und_trib > 0",
         {{"pIDNF", IdTexto(pIDNF)}});
  // The sum always yields one row, so the field can be read without testing for an empty set.
  return D(cdsTotaisQtde, "QTDE_UND_IPI");
}

void TdmNFe::CarregaListagemNFe(const std::string& pID) {
  // These labels are coarser than those of the invoice screens: everything other than '1', '2' and
  // '5' reads as not issued, including '4', which kSelectNF shows as being processed.
  Reabre(cdsListagemNFe,
         "select nf.*, case nf.nf_emitida when '1' then 'Emitida' when '2' then 'Cancelada' when "
         "'5' then "
         "'Denegada' else 'Não Emitida' end as situacao from nf where nf.nf_id = :pID",
         {{"pID", IdTexto(pID)}});
}

// Asks for an id that does not exist in order to get every column of NF with no rows, ready for
// the copy to be inserted.
void TdmNFe::CarregaClientClone() { Reabre(cdsClone, "select nf.* from nf where nf.nf_id = -1"); }

bool TdmNFe::CarregaCloneProduto() {
  // Empty by design, so the result is normally false, and that does not signal a failure.
  // CarregaClonePagamento behaves the same way.
  Reabre(cdsCloneProdutos, "select np.* from nf_produto np where np.nfprod_id = -1");
  return !cdsCloneProdutos.IsEmpty();
}

bool TdmNFe::CarregaClonePagamento() {
  Reabre(cdsClonePagamento, "select p.* from nf_pagamento p where p.nfpag_id = -1");
  return !cdsClonePagamento.IsEmpty();
}

void TdmNFe::CarregaCloneReferencia() {
  Reabre(cdsClonaNfReferencia, "select r.* from nf_referenciada r where r.nfref_id = -1");
}

// ---------------------------------------------------------------------------------------------
// Sums and commands
// ---------------------------------------------------------------------------------------------

TDecimal TdmNFe::CarregaTotalProduto(const std::string& pIDNF) {
  // Runs without the transaction wrapper used by the sums below, so a failure reaches the caller
  // with the database's own message and no added context.
  return Primeiro(dm.FDConexao,
                  "select coalesce(sum(np.nfprod_valor_total), 0) from nf_produto np where "
                  "np.nfprod_fk_nf = ?",
                  {IdTexto(pIDNF)})
      .AsDecimal();
}

// Each instalment is cast to two decimals before the sum: three of 33.333 give 99.99, the total of
// the amounts as shown, not 99.999. No instalments give 0.
TDecimal TdmNFe::PegaTotalVencimento(const std::string& pIDNF) {
  return EmTransacao(dm.FDConexao, "Erro ao somar as parcelas da nota. ", [&] {
    return Primeiro(dm.FDConexao,
                    "select coalesce(sum(cast(v.nfvenc_valor_parcela as numeric(15,2))), 0) from "
                    "nf_vencimento v where v.nfvenc_fk_nf = ?",
                    {IdTexto(pIDNF)})
        .AsDecimal();
  });
}

TDecimal TdmNFe::PegaTotalPagamento(const std::string& pIDNF) {
  // Payments are summed as stored, without the cast used for the instalments. The sum comes
  // straight from the table, so edits not yet applied from cdsPagamento are not counted.
  return EmTransacao(dm.FDConexao, "Erro ao somar os pagamentos da nota. ", [&] {
    return Primeiro(dm.FDConexao,
                    "select coalesce(sum(p.nfpag_valor_pagamento), 0) from nf_pagamento p where "
                    "p.nfpag_fk_nf = ?",
                    {IdTexto(pIDNF)})
        .AsDecimal();
  });
}

// Returns the highest sequence already recorded, not the next free one, and 0 when there is no
// letter. Stored sequences 1, 2 and null give 2.
int TdmNFe::PegaSequenciaEnvento(const std::string& pIDNFe, const std::string& iChave) {
  return EmTransacao(dm.FDConexao, "Erro ao obter a sequência da carta de correção. ", [&] {
    // A given access key takes precedence and the id is then ignored. The key also covers letters
    // for imported invoices, which are linked through another column than nfcc_fk_nf.
    TDBValue v = iChave.empty()
                     ? Primeiro(dm.FDConexao,
                                "select coalesce(max(coalesce(c.nfcc_seq_evento, 0)), 0) from "
                                "nf_carta_correcao c where c.nfcc_fk_nf = ?",
                                {IdTexto(pIDNFe)})
                     : Primeiro(dm.FDConexao,
                                "select coalesce(max(coalesce(c.nfcc_seq_evento, 0)), 0) from "
                                "nf_carta_correcao c where c.nfcc_chave_nfe = ?",
                                {TDBValue::Text(iChave)});
    return static_cast<int>(v.AsInteger());
  });
}

void TdmNFe::AtualizaValorTotalProdutos(const TDecimal& iValor, const std::string& pIdNF) {
  // Writes the table directly: a cdsNF already open keeps its old total until it is reloaded. An
  // empty or unknown id updates no row, and this method does not report that.
  EmTransacao(dm.FDConexao, "Erro ao atualizar o total dos produtos. ", [&] {
    return TSQLQuery::Exec(dm.FDConexao,
                           "update nf set nf_valor_total_produtos = ? where nf_id = ?",
                           {TDBValue::Decimal(iValor), IdTexto(pIdNF)});
  });
}

void TdmNFe::deletaOcorrencias(const std::string& pIDNF) {
  // Removes all occurrences of the invoice in one statement; rows already loaded in
  // cdsNFOcorrencias remain there until CarregaOcorrencias runs again.
  EmTransacao(dm.FDConexao, "Erro ao excluir as ocorrências da nota. ", [&] {
    return TSQLQuery::Exec(dm.FDConexao, "delete from nf_ocorrencias where nfo_fk_nf = ?",
                           {IdTexto(pIDNF)});
  });
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

namespace udmnfe {

std::string FormataValor(const TDecimal& v) { return FormataValorBR(v); }

// Draws a random code that differs from the invoice number. The result is a plain int, so 5 stands
// for 00000005 and has to be padded to eight digits where it is written out.
int GeraCodigoNumerico(int nNF) {
  // rejection sampling keeps every code of 00000000..99999999 equally likely
  constexpr uint32_t kCodigos = 100000000u;
  // 0xFFFFFFFF / 100000000 is 42, so the limit is 4200000000, the largest multiple of the code
  // count that fits in 32 bits.
  constexpr uint32_t kLimite = (0xFFFFFFFFu / kCodigos) * kCodigos;
  for (;;) {
    unsigned char b[4];
    // Without random bytes the method raises an error; it does not go on with whatever the buffer
    // holds.
    if (RAND_bytes(b, sizeof b) != 1)
      throw EdmNFe("ERRO. Não foi possível gerar o código numérico da chave de acesso.");
    const uint32_t v =
        (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    // Draws from 4200000000 to 4294967295 are thrown away. Kept, they would map only to codes 0 to
    // 94967295 and make those slightly more frequent.
    if (v >= kLimite) continue;
    // For example 1234567890 becomes 34567890; the remainder is below 100000000, so it fits an
    // int.
    const int codigo = static_cast<int>(v % kCodigos);
    // A code equal to the invoice number leads to a fresh draw instead of an adjustment such as
    // adding one, which would favour the neighbouring code.
    if (codigo != nNF) return codigo;
  }
}

}  // namespace udmnfe
