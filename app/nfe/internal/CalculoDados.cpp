/*
 * Copies the invoice, item and fiscal operation rows into plain records for the calculation, and
 * copies the computed values back. Most columns are named once, in the field lists below; a
 * reading macro and a writing macro are expanded over the same list, so both directions stay in
 * step. The Le functions turn nulls into zero or empty text, and the Grava functions go through
 * the Poe helpers, which skip missing columns and leave equal values alone. Fontes wraps the rate
 * lookups of the data module, so the calculation needs no data set of its own.
 */
#include "app/nfe/internal/CalculoDados.h"

#include "app/core/udm.h"

// clang-format off
#define ITEM_N4(X) X(NFPROD_QUANTIDADE)
// The three numeric lists are read and written in the same way here. Each entry must be both a
// member of TItemCalculoNFe and the exact column name, because the macros use it as a token and as
// a string.
#define ITEM_N2(X) \
  X(NFPROD_VALOR_TOTAL) X(NFPROD_NF_VALOR_DESCONTO) X(NFPROD_VALOR_FRETE) X(NFPROD_VALOR_SEGURO) \
  X(NFPROD_VALOR_DESP_ACESS) X(NFPROD_PIS_TOTAL_UND_TRIB) X(NFPROD_COFINS_TOTAL_UND_TRIB) \
  X(NFPROD_VALOR_PIS) X(NFPROD_VALOR_COFINS) X(NFPROD_VALOR_IPI) X(NFPROD_VALOR_ICMS) \
  X(NFPROD_IPI_TOTAL_UND_TRIB) X(NFPROD_IPI_BASE) X(NFPROD_ICMS_BASE) X(NFPROD_VALOR_ST) \
  X(NFPROD_ST_BASE) X(NFPROD_VALOR_SIMPLES) X(NFPROD_VR_BASE_PIS) X(NFPROD_VR_BASE_COFINS) \
  X(NFPROD_TOTAL_DESCONTO) X(NFPROD_VALOR_FCP) X(NFPROD_VALOR_FCP_ST) X(NFPROD_FCP_BASE) \
  X(NFPROD_FCP_BASE_ST) X(NFPROD_FCP_RETIDO_BASE) X(NFPROD_FCP_RETIDO_VALOR) \
  X(NFPROD_BASE_ST_RETIDO) X(NFPROD_VR_ICMS_SUBSTITUTO) X(NFPROD_VR_ICMS_ST_RETIDO)
#define ITEM_N5(X) \
  X(NFPROD_ALIQ_ICMS) X(NFPROD_ALIQ_IPI) X(NFPROD_ALIQ_PIS) X(NFPROD_ALIQ_COFINS) \
  X(NFPROD_REDUCAO_ICMS) X(NFPROD_VR_ST) X(NFPROD_ST_REDUC_BASE) X(NFPROD_IVA) \
  X(NFPROD_ALIQ_INTERNA) X(NFPROD_VR_ICMS_DESONERACAO) X(NFPROD_CARGA_MEDIA) \
  X(NFPROD_IMP_IMPORTACAO) X(NFPROD_IMP_DESP_ADUANEIRAS) X(NFPROD_IMP_IOF) X(NFPROD_IMP_AFRMM) \
  X(NFPROD_IMP_BASE_CALCULO) X(NFPROD_ALIQ_SIMPLES) X(NFPROD_BASE_IR) X(NFPROD_VALOR_IR) \
  X(NFPROD_BASE_ISS) X(NFPROD_VALOR_ISS) X(NFPROD_VALOR_CSLL) X(NFPROD_VALOR_INSS) \
  X(NFPROD_ALIQ_IR) X(NFPROD_ALIQ_INSS) X(NFPROD_ALIQ_ISS) X(NFPROD_ALIQ_CSLL) \
  X(NFPROD_PERC_FCP) X(NFPROD_FCP_PRECT_ST) X(NFPROD_FCP_RETIDO_PERC) X(NFPROD_PERC_ST_RETIDO)
#define ITEM_TXT(X) \
  X(NFPROD_CST_ICMS) X(NFPROD_CSOSN) X(NFPROD_CST_IPI) X(NFPROD_CST_PIS) X(NFPROD_CST_COFINS) \
  X(NFPROD_CST_ORIGEM_MERCADORIA) X(NFPROD_MOD_BASE_ICMS) X(NFPROD_TIPO_TRIB_IPI) \
  X(NFPROD_TIPO_TRIB_PIS) X(NFPROD_TIPO_TRIB_COFINS)
// Links to other tables, kept as integers. They are written through PoeChave, where 0 means no
// link.
#define ITEM_FK(X) X(NFPROD_FK_DESONERACAO_ICMS) X(NFPROD_FK_ENQUADRAMENTO_IPI)

// Read by LeNF but not written by GravaTotais. A column that the calculation has to store belongs
// in the list below, not here.
#define NF_ENTRADA(X) \
  X(NF_VALOR_TOTAL_PRODUTOS) X(NF_VALOR_INDUS) X(NF_VALOR_FRETE) X(NF_SEGURO) \
  X(NF_DESPESAS_ADICIONAIS) X(NF_DESCONTO_PERCENTUAL) X(NF_VALOR_DEDUCAO)
#define NF_TOTAIS(X) \
  X(NF_ICMS_BASE) X(NF_ICMS_VALOR) X(NF_ICMS_ST_BASE) X(NF_ICMS_ST_VALOR) X(NF_IPI_QTDE_TOTAL) \
  X(NF_IPI_TOTAL_VALOR_UND) X(NF_IPI_BASE) X(NF_IPI_VALOR) X(NF_TOTAL_IMPOSTO_IMPORT) \
  X(NF_ICMS_TOTAL_DESONERADO) X(NF_VALOR_ARFMM) X(NF_SIMPLES_VALOR_TOTAL) X(NF_VALOR_TOTAL_NF) \
  X(NF_TOTAL_PIS) X(NF_TOTAL_COFINS) X(NF_VALOR_PIS) X(NF_TOTAL_FRETE) X(NF_TOTAL_SEGURO) \
  X(NF_TOTAL_DESP_ACESS) X(NF_TOTAL_IOF) X(NF_IMPORTACAO_BASE) X(NF_TOTAL_FCP) X(NF_TOTAL_FCPST) \
  X(NF_TOTAL_FCP_RETIDO) X(NF_DESCONTO) X(NF_VALOR_COFINS) X(NF_TOTAL_DESP_ADUANEIRAS) \
  X(NF_BASE_IR) X(NF_VALOR_IR) X(NF_BASE_ISS) X(NF_VALOR_ISS) X(NF_VALOR_CSLL) X(NF_VALOR_INSS)
// All are read, but GravaTotais names the two it writes back, NF_EMITIDA and NF_INFORMACOES_FISCO;
// a new entry here is not stored by itself.
#define NF_TXT(X) \
  X(NF_FINALIDADE_NFE) X(NF_TIPO_OPERACAO) X(NF_TIPO_DESCONTO) X(NF_DEST_UF) \
  X(NF_DEST_REGIME_TRIBUTARIO) X(NF_IMP_CALC_ICMS_PIS_COF) X(NF_IMP_CALC_IPI_DES_ACESS) \
  X(NF_DEDUCAO_POR) X(NF_EMITIDA) X(NF_INFORMACOES_FISCO)
// clang-format on

namespace calculodados {

std::string Texto(TClientDataSet& c, const std::string& campo) {
  TField* f = c.FindField(campo);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

// A missing column, a null and a stored zero all give zero. Where the difference matters, as for
// NFPROD_ICMS_BASE_INFORMADA in LeItem, the field itself has to be asked.
TDecimal Valor(TClientDataSet& c, const std::string& campo) {
  TField* f = c.FindField(campo);
  return f && !f->IsNull() ? f->AsDecimal() : TDecimal();
}

namespace {

int Inteiro(TClientDataSet& c, const std::string& campo) {
  TField* f = c.FindField(campo);
  return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
}

// Writes only what changed, so an unchanged row stays unmodified.
void PoeValor(TClientDataSet& c, const std::string& campo, const TDecimal& v) {
  TField* f = c.FindField(campo);
  if (!f) return;
  // Only a column that holds a value can count as equal. A null column is written even when v is
  // zero, so it goes from null to 0.
  if (!f->IsNull() && f->AsDecimal() == v) return;
  f->SetAsDecimal(v);
}

// Null and empty text count as the same value: an empty v leaves a null column untouched and
// clears one that holds text.
void PoeTexto(TClientDataSet& c, const std::string& campo, const std::string& v) {
  TField* f = c.FindField(campo);
  if (!f) return;
  if (Texto(c, campo) == v) return;
  if (v.empty())
    f->Clear();
  else
    f->SetAsString(v);
}

void PoeChave(TClientDataSet& c, const std::string& campo, int v) {
  TField* f = c.FindField(campo);
  if (!f) return;
  // Zero stands for no link and is stored as null. With v 7 over a stored 7 nothing happens, and
  // so with v 0 over a null; v 0 over a stored 0 goes on and clears the column.
  if (Inteiro(c, campo) == v && (v != 0 || f->IsNull())) return;
  if (v == 0)
    f->Clear();
  else
    f->SetAsInteger(v);
}

}  // namespace

// Reads the current row only and does not move the cursor. The informed ICMS base is an optional:
// it stays unset for a null column, so that a stored zero remains different from no value at all.
TItemCalculoNFe LeItem(TClientDataSet& p) {
  TItemCalculoNFe it;
  it.NFPROD_ID = Inteiro(p, "NFPROD_ID");
  it.NFPROD_FK_PRODUTO = Inteiro(p, "NFPROD_FK_PRODUTO");
  it.PROD_FK_NCM = Inteiro(p, "PROD_FK_NCM");
  it.NFPROD_FK_UNIDADE = Inteiro(p, "NFPROD_FK_UNIDADE");
// LE_NUM(NFPROD_IVA) becomes it.NFPROD_IVA = Valor(p, "NFPROD_IVA"); the macros rely on the local
// names it and p.
#define LE_NUM(c) it.c = Valor(p, #c);
#define LE_TXT(c) it.c = Texto(p, #c);
#define LE_INT(c) it.c = Inteiro(p, #c);
  ITEM_N4(LE_NUM)
  ITEM_N2(LE_NUM)
  ITEM_N5(LE_NUM)
  ITEM_TXT(LE_TXT)
  ITEM_FK(LE_INT)
  if (TField* f = p.FindField("NFPROD_ICMS_BASE_INFORMADA"); f && !f->IsNull())
    it.NFPROD_ICMS_BASE_INFORMADA = f->AsDecimal();
  return it;
}

// The item, product, NCM and unit keys that LeItem reads are not written back. An unset informed
// base leaves its column as it is; it does not clear it.
void GravaItem(const TItemCalculoNFe& it, TClientDataSet& p) {
#define GR_NUM(c) PoeValor(p, #c, it.c.Valor());
#define GR_TXT(c) PoeTexto(p, #c, it.c);
#define GR_INT(c) PoeChave(p, #c, it.c);
  ITEM_N4(GR_NUM)
  ITEM_N2(GR_NUM)
  ITEM_N5(GR_NUM)
  ITEM_TXT(GR_TXT)
  ITEM_FK(GR_INT)
  if (it.NFPROD_ICMS_BASE_INFORMADA)
    PoeValor(p, "NFPROD_ICMS_BASE_INFORMADA", *it.NFPROD_ICMS_BASE_INFORMADA);
}

// Charges and totals are both read, so the record starts from what the row holds. An empty purpose
// becomes "1" and an empty NF_EMITIDA becomes "0", so later comparisons meet no empty code.
TNFCalculo LeNF(TClientDataSet& n) {
  TNFCalculo nf;
#define LE_NFNUM(c) nf.c = Valor(n, #c);
  NF_ENTRADA(LE_NFNUM)
  NF_TOTAIS(LE_NFNUM)
#define LE_NFTXT(c) nf.c = Texto(n, #c);
  NF_TXT(LE_NFTXT)
  if (nf.NF_FINALIDADE_NFE.empty()) nf.NF_FINALIDADE_NFE = "1";
  if (nf.NF_EMITIDA.empty()) nf.NF_EMITIDA = "0";
  return nf;
}

// NF_EMITIDA got its default in LeNF, so a row where it was null is stored with "0" even if the
// calculation did not touch it.
void GravaTotais(const TNFCalculo& nf, TClientDataSet& n) {
#define GR_NFNUM(c) PoeValor(n, #c, nf.c.Valor());
  NF_TOTAIS(GR_NFNUM)
  PoeTexto(n, "NF_EMITIDA", nf.NF_EMITIDA);
  PoeTexto(n, "NF_INFORMACOES_FISCO", nf.NF_INFORMACOES_FISCO);
}

// The import state is stored as a key and turned into its abbreviation through the data module;
// with a null or zero key no lookup is made and the member keeps its initial value.
TOperacaoCalculoNFe LeOperacao(TClientDataSet& o, Tdm& dm) {
  TOperacaoCalculoNFe of;
// Used again by LeOperacaoItem, so both functions must name the record of and the data set o.
#define OF_TXT(c) of.c = Texto(o, #c);
  OF_TXT(OF_NF_COMPLEMENTAR)
  OF_TXT(OF_NF_ZONA_FRANCA_MANAUS)
  OF_TXT(OF_SERVICO)
  OF_TXT(OF_NF_IMPORT_EXPORT)
  OF_TXT(OF_TIPO_OPERACAO)
  OF_TXT(OF_BASE_IPI_DESCONTO)
  OF_TXT(OF_BASE_IPI_FRETE)
  OF_TXT(OF_BASE_IPI_SEGURO)
  OF_TXT(OF_BASE_IPI_DESP_ACESS)
  OF_TXT(OF_INFO_BASE_PIS_COFINS)
  OF_TXT(OF_BASE_PIS_VR_ICMS)
  OF_TXT(OF_BASE_COFINS_VR_ICMS)
  OF_TXT(OF_BASE_ICMS_DESCONTO)
  OF_TXT(OF_BASE_ICMS_FRETE)
  OF_TXT(OF_BASE_ICMS_SEGURO)
  OF_TXT(OF_BASE_ICMS_DESP_ACESS)
  OF_TXT(OF_NF_VENDA_CONSUMIDOR_FINAL)
  OF_TXT(OF_ICMS_TIPO_ST)
  if (const int uf = Inteiro(o, "OF_FK_UF_TIPO_RED_IMPORTACAO"); uf > 0)
    of.OF_UF_TIPO_RED_IMPORTACAO = dm.getUFSigla(uf);
  // a text column: a value that is no number means no minimum
  if (auto v = TDecimal::Parse(Texto(o, "OF_VR_MINIMO_CALC_IR"))) of.OF_VR_MINIMO_CALC_IR = *v;
  of.OF_ALIQ_SIMPLES = Valor(o, "OF_ALIQ_SIMPLES");
  return of;
}

// Reads the part of the fiscal operation that concerns a single item: tax codes, rates and base
// reductions. The tax code columns are read as text, unlike the two links at the end, which are
// integers with 0 for none.
TOperacaoItemNFe LeOperacaoItem(TClientDataSet& o) {
  TOperacaoItemNFe of;
  OF_TXT(OF_ICMS_FK_STB)
  OF_TXT(OF_ICMS_FK_STB_SN)
  OF_TXT(OF_IPI_FK_STB)
  OF_TXT(OF_PIS_FK_STB)
  OF_TXT(OF_COFINS_FK_STB)
  OF_TXT(OF_IPI_TIPO_TRIBUTACAO)
  OF_TXT(OF_PIS_TIPO_TRIBUTACAO)
  OF_TXT(OF_COFINS_TIPO_TRIBUTACAO)
  OF_TXT(OF_MOD_BASE_ICMS)
  OF_TXT(OF_SERVICO)
  OF_TXT(OF_TIPO_OPERACAO)
  OF_TXT(OF_NF_IMPORT_EXPORT)
#define OF_NUM(c) of.c = Valor(o, #c);
  OF_NUM(OF_ICMS_ALIQUOTA)
  OF_NUM(OF_ICMS_REDUCAO_BASE)
  OF_NUM(OF_ICMS_VALOR_ST)
  OF_NUM(OF_ICMS_PERC_RED_BASE_ST)
  OF_NUM(OF_IPI_ALIQUOTA)
  OF_NUM(OF_PIS_ALIQUOTA)
  OF_NUM(OF_COFINS_ALIQUOTA)
  OF_NUM(OF_ALIQ_SIMPLES)
  OF_NUM(OF_ALIQ_IR)
  OF_NUM(OF_ALIQ_INSS)
  OF_NUM(OF_ALIQ_ISS)
  OF_NUM(OF_ALIQ_CSLL)
  of.OF_ICMS_FK_DESONERACAO = Inteiro(o, "OF_ICMS_FK_DESONERACAO");
  of.OF_IPI_FK_ENQUADRAMENTO = Inteiro(o, "OF_IPI_FK_ENQUADRAMENTO");
  return of;
}

// The functions keep a reference to dm, so the returned record must not be used after the data
// module is gone.
TFontesAliquotasNFe Fontes(Tdm& dm) {
  TFontesAliquotasNFe f;
  f.getAliqProdFCP = [&dm](int produto, const std::string& uf) {
    return dm.getAliqProdFCP(produto, uf);
  };
  f.getPFCP = [&dm](const std::string& uf) { return dm.getPFCP(uf); };
  // A failed lookup gives an empty optional, which the caller can tell from rates of zero. After a
  // successful one the values are copied out of dm.cdsTribUF at once, because that set is shared
  // and another lookup can replace its row.
  f.CarregaTributacaoUF = [&dm](int ncm,
                                const std::string& uf) -> std::optional<TTributacaoUFCalculo> {
    if (!dm.CarregaTributacaoUF(ncm, uf)) return std::nullopt;
    TTributacaoUFCalculo t;
    t.TRIBUF_TIPO_ST = Texto(dm.cdsTribUF, "TRIBUF_TIPO_ST");
    t.TRIBUF_IVA = Valor(dm.cdsTribUF, "TRIBUF_IVA");
    t.TRIBUF_ALIQUOTA_INTERNA = Valor(dm.cdsTribUF, "TRIBUF_ALIQUOTA_INTERNA");
    return t;
  };
  return f;
}

// The order matters: the set is closed before its statement changes, the values are bound by name
// once the new statement is in place, and opening comes last so that it runs with them.
void Reabre(TClientDataSet& c, const std::string& sql,
            const std::vector<std::pair<std::string, TDBValue>>& p) {
  c.Close();
  c.SetCommandText(sql);
  for (const auto& [n, v] : p) c.Params.ParamByName(n) = v;
  c.Open();
}

}  // namespace calculodados

// the field lists end with this file: a unity batch compiles other units after it
#undef ITEM_N4
#undef ITEM_N2
#undef ITEM_N5
#undef ITEM_TXT
#undef ITEM_FK
#undef NF_ENTRADA
#undef NF_TOTAIS
#undef NF_TXT
#undef LE_NUM
#undef LE_TXT
#undef LE_INT
#undef GR_NUM
#undef GR_TXT
#undef GR_INT
#undef LE_NFNUM
#undef LE_NFTXT
#undef GR_NFNUM
#undef OF_TXT
#undef OF_NUM
