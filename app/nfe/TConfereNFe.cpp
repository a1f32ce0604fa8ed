/*
 * Reads the invoice header and then its item rows with two queries on the caller's connection, and
 * turns the gaps it finds into messages in the returned list. The header also gives two switches,
 * service operation and simplified regime, which choose the fiscal fields the item loop asks for.
 * Nothing is written and no exception is caught here, so a database failure reaches the caller.
 */
#include "app/nfe/TConfereNFe.h"

#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace {

std::string Texto(const TDBValue& v) { return Trim(v.AsString()); }
// Blank text counts as missing, so a column holding spaces is reported like a null one.
bool Vazio(const TDBValue& v) { return v.IsNull() || Texto(v).empty(); }
// The null test comes first, so a null column is not asked for its decimal value; zero and
// negative amounts are reported too.
bool NaoPositivo(const TDBValue& v) { return v.IsNull() || v.AsDecimal().Sign() <= 0; }

}  // namespace

std::vector<std::string> ConfereNFe(TDBConnection& conexao, int64_t idNF) {
  std::vector<std::string> r;
  std::vector<TFieldDef> campos;
  std::vector<TRow> nf;
  TSQLQuery::Fetch(conexao,
                   "select nf.nf_fk_operacao_fiscal, nf.nf_dest_id, o.of_servico, "
                   "e.emp_regime_tributario from nf left join operacao_fiscal o on o.of_id = "
                   "nf.nf_fk_operacao_fiscal left join empresa e on e.emp_id = nf.nf_fk_empresa "
                   "where nf.nf_id = ?",
                   {TDBValue::Integer(idNF)}, campos, nf);
  if (nf.empty()) return r;
  if (Vazio(nf[0][0])) r.push_back("Operação Fiscal: Informe a Operação Fiscal que deseja usar!");
  if (Vazio(nf[0][1])) r.push_back("Destinatário: Informe o Destinatário!");
  // Any text but "S" takes the goods branch of the item loop, which asks for CFOP, tax situation
  // and origin in place of the service.
  const bool servico = Texto(nf[0][2]) == "S";
  const bool csosn = Texto(nf[0][3]) == "S";  // the simplified regime: CSOSN instead of CST

  std::vector<TRow> itens;
  TSQLQuery::Fetch(
      conexao,
      "select pr.prod_codigo, p.nfprod_fk_produto, p.nfprod_quantidade, p.nfprod_valor_unitario, "
      "p.nfprod_fk_cfop, p.nfprod_cst_icms, p.nfprod_csosn, p.nfprod_cst_pis, "
      "p.nfprod_cst_cofins, pr.prod_fk_ncm, p.nfprod_cst_origem_mercadoria, "
      "p.nfprod_fk_list_serv from nf_produto p left join "
      "produtos pr on pr.prod_id = p.nfprod_fk_produto where p.nfprod_fk_nf = ? order by "
      "p.nfprod_id",
      {TDBValue::Integer(idNF)}, campos, itens);
  if (itens.empty()) r.push_back("Produtos: Inclua ao menos um produto na NF-e.");
  for (size_t i = 0; i < itens.size(); ++i) {
    const TRow& p = itens[i];
    const std::string codigo = Texto(p[0]);
    // The position counts from 1 in nfprod_id order; a third row whose product has no code reads
    // "Item 3 - ".
    const std::string item =
        "Item " + std::to_string(i + 1) + (codigo.empty() ? "" : " (" + codigo + ")") + " - ";
    auto falta = [&](bool vazio, const char* rotulo, const char* mensagem) {
      if (vazio) r.push_back(item + rotulo + ": " + mensagem);
    };
    falta(Vazio(p[1]), "Produto", "Informe o item antes de continuar.");
    falta(NaoPositivo(p[2]), "Quantidade", "Informe a quantidade antes de continuar.");
    falta(NaoPositivo(p[3]), "Valor Unitário", "Informe um valor unitário antes de continuar.");
    if (servico) {
      falta(Vazio(p[11]), "Serviço", "Informe um serviço antes de continuar.");
    } else {
      falta(Vazio(p[4]), "CFOP", "Selecione um CFOP para item.");
      if (csosn)
        falta(Vazio(p[6]), "CSOSN", "Selecione CSOSN ICMS para item.");
      else
        falta(Vazio(p[5]), "CST ICMS", "Selecione um CST ICMS para item.");
      falta(Vazio(p[10]), "Origem da Mercadoria",
            "Informe o Código CST - Origem da Mercadoria antes de gravar.");
    }
    falta(Vazio(p[7]), "CST PIS", "Selecione CST PIS para Item.");
    falta(Vazio(p[8]), "CST COFINS", "Selecione CST COFINS para Item.");
    // The NCM comes from the product's record, so an item with no product linked gets the
    // "Produto" message and not a second one for the NCM.
    falta(!Vazio(p[1]) && Vazio(p[9]), "NCM", "Informe o NCM do Produto antes de gravar.");
  }
  return r;
}
