#include "app/core/udmCustVerdanta.h"

namespace {

TDBValue Id(const std::string& texto) {
  try {
    size_t fim = 0;
    long long v = std::stoll(texto, &fim);
    if (fim == texto.size()) return TDBValue::Integer(v);
  } catch (const std::exception&) {
  }
  return TDBValue::Integer(-1);
}

void Abre(TClientDataSet& cds, const TDBValue& tabela) {
  cds.Close();
  cds.Params.ParamByName("PTABELA") = tabela;
  cds.Open();
}

}  // namespace

TdmCustVerdanta* dmCustVerdanta = nullptr;

TdmCustVerdanta::TdmCustVerdanta(TDBConnection& c) {
  for (TClientDataSet* d : {&cdsTabelaPreco, &cdsTabPrecoProduto, &cdsUF, &cdsUFTabPreco,
                            &cdsConfigIntegracao, &cdsLog, &cdsLogDados})
    d->SetConnection(&c);
  cdsConfigIntegracao.SetCommandText("select c.* from configuracao_integracao c");
  cdsConfigIntegracao.UpdateTableName = "CONFIGURACAO_INTEGRACAO";
  // the viewer sets the statement of each search
  cdsLog.SetCommandText(
      "select logd.* from log_integracao logd where logd.log_data_hora_integracao between "
      ":pInicio and :pFinal");
  cdsLogDados.SetCommandText(
      "select logd.* from log_integracao_dados logd where logd.logdados_fk_log = :pLog order by "
      "logd.logdados_datahora, logd.logdados_id");
  cdsTabelaPreco.SetCommandText(
      "select t.*, g.grpcli_descricao from tabela_preco t left outer join grupo_clientes g "
      "on(g.grpcli_id = t.tp_fk_grupo_cliente) where t.tp_id = -1");
  cdsTabelaPreco.UpdateTableName = "TABELA_PRECO";
  cdsTabPrecoProduto.SetCommandText(
      "select v.*, p.prod_codigo, p.prod_descricao from tabela_preco_valores v left outer join "
      "produtos p on(p.prod_id = v.tpv_fk_produto) where v.tpv_fk_tabela_preco = :PTABELA "
      "order by p.prod_codigo");
  cdsTabPrecoProduto.UpdateTableName = "TABELA_PRECO_VALORES";
  cdsUF.SetCommandText(
      "select uf.uf_id, uf.uf_nome, uf.uf_sigla from uf where uf.uf_sigla <> :PEX order by "
      "uf.uf_id");
  cdsUFTabPreco.SetCommandText(
      "select r.*, uf.uf_nome, uf.uf_sigla from tabela_preco_rel_uf r left outer join uf "
      "on(uf.uf_id = r.tpuf_fk_uf) where r.tpuf_fk_tabela_preco = :PTABELA order by uf.uf_sigla");
  cdsUFTabPreco.UpdateTableName = "TABELA_PRECO_REL_UF";
  TFieldDef d;
  d.Name = "PROD_COD";
  d.DataType = TFieldType::ftString;
  d.Size = 60;
  cdsTempProd.AddFieldDef(d);
  d.Name = "PROD_DESCRICAO";
  d.Size = 120;
  cdsTempProd.AddFieldDef(d);
  d.Name = "PROD_ID";
  d.DataType = TFieldType::ftInteger;
  d.Size = 0;
  cdsTempProd.AddFieldDef(d);
  cdsTempProd.CreateDataSet();
}

bool TdmCustVerdanta::getTabPrecoProduto(const std::string& idTabela) {
  Abre(cdsTabPrecoProduto, Id(idTabela));
  return !cdsTabPrecoProduto.IsEmpty();
}

bool TdmCustVerdanta::getUF() {
  cdsUF.Close();
  cdsUF.Params.ParamByName("PEX").SetAsString("EX");
  cdsUF.Open();
  return !cdsUF.IsEmpty();
}

bool TdmCustVerdanta::getUFTabPreco(const std::string& idTabela) {
  Abre(cdsUFTabPreco, Id(idTabela));
  return !cdsUFTabPreco.IsEmpty();
}

bool TdmCustVerdanta::getConfigIntegracao() {
  cdsConfigIntegracao.Close();
  cdsConfigIntegracao.Open();
  return !cdsConfigIntegracao.IsEmpty();
}

bool TdmCustVerdanta::getLogDados(int64_t idLog) {
  cdsLogDados.Close();
  cdsLogDados.Params.ParamByName("pLog").SetAsInteger(idLog);
  cdsLogDados.Open();
  return !cdsLogDados.IsEmpty();
}
