/*
 * Decides which codes, rates and visible tax groups an invoice item gets from its operation, its
 * product and the lookups in the context. PadroesNovoItem seeds a new item, CompletaItemEditado
 * fills a reopened one, and ImpostosDoProduto applies a chosen product by running the ICMS rule of
 * the company's regime first, then the product's IPI, PIS and COFINS codes. The Regra functions
 * for codes cut the stored code down, set flags from it and may then adjust values, with later
 * steps reading the flags just set. State lives in the item and visibility records passed by
 * reference, so a flag that a rule leaves alone keeps its earlier value.
 */
#include "app/nfe/TRegrasImpostoItem.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool Um(const std::string& codigo, std::initializer_list<const char*> lista) {
  return std::any_of(lista.begin(), lista.end(), [&](const char* c) { return codigo == c; });
}

// The code part of a stored code: its first `n` characters after leading blanks.
std::string Codigo(const std::string& texto, std::size_t n) {
  // Only the space character is skipped, and a text of nothing but spaces gives an empty code,
  // which matches no list. With n = 2, "  00 - x" gives "00", and " 5 x" gives "5" once the
  // trailing blank is cut.
  auto i = texto.find_first_not_of(' ');
  if (i == std::string::npos) return "";
  std::string c = texto.substr(i, n);
  while (!c.empty() && c.back() == ' ') c.pop_back();
  return c;
}

// Calling an unset std::function would throw, hence the test. The zero answered instead sends
// CascataTabela to the operation's rate.
TDecimal RelacaoICMS(const TContextoItemNFe& ctx) {
  return ctx.getRelacaoICMS ? ctx.getRelacaoICMS(ctx.ufEmpresa, ctx.ufDestinatario) : TDecimal();
}

TDecimal CargaMedia(const TContextoItemNFe& ctx) {
  return ctx.RetornaCargaMedia ? ctx.RetornaCargaMedia() : TDecimal();
}

// A rate of zero on the operation counts as not set, and the company's rate is used.
TDecimal AliqSimples(const TOperacaoItemNFe& of, const TContextoItemNFe& ctx) {
  return of.OF_ALIQ_SIMPLES > 0 ? of.OF_ALIQ_SIMPLES : ctx.EMP_ALIQUOTA_SIMPLES;
}

// Zero from the table is read as no rate for the pair: a table rate of 12 wins over an operation
// rate of 17, while 0 leaves 17. The item's rate is overwritten, so RegraCSTICMS, which keeps a
// typed rate, tests for zero before it gets here.
void CascataTabela(TItemCalculoNFe& item, const TOperacaoItemNFe& of, const TContextoItemNFe& ctx) {
  TDecimal r = RelacaoICMS(ctx);
  item.NFPROD_ALIQ_ICMS = r > 0 ? r : of.OF_ICMS_ALIQUOTA;
}

// Shared by CST 60 and CSOSN 500. Besides the ST columns it clears the item's ICMS rate, base
// reduction and average load, but not the code itself.
void ZeraST(TItemCalculoNFe& item) {
  item.NFPROD_IVA = 0;
  item.NFPROD_ALIQ_INTERNA = 0;
  item.NFPROD_ALIQ_ICMS = 0;
  item.NFPROD_REDUCAO_ICMS = 0;
  item.NFPROD_VR_ST = 0;
  item.NFPROD_ST_REDUC_BASE = 0;
  item.NFPROD_CARGA_MEDIA = 0;
}

void TributacaoNCM(TItemCalculoNFe& item, const TVisibilidadeImpostos& vis,
                   const TProdutoItemNFe* produto, const TContextoItemNFe& ctx, bool produtoNovo) {
  // Reads vis.gbST, so the caller must have set that flag for the current code first.
  if (!vis.gbST || produto == nullptr || produto->PROD_FK_NCM == 0 || !produtoNovo) return;
  std::optional<TTributacaoUFCalculo> regra;
  if (ctx.CarregaTributacaoUF)
    regra = ctx.CarregaTributacaoUF(produto->PROD_FK_NCM, ctx.ufDestinatario);
  // When the state has no rule, zeros are written instead of keeping the old numbers, so a margin
  // of 40 from the previous product does not carry over to the new one.
  item.NFPROD_IVA = regra ? regra->TRIBUF_IVA : TDecimal();
  item.NFPROD_ALIQ_INTERNA = regra ? regra->TRIBUF_ALIQUOTA_INTERNA : TDecimal();
}

// Expects a code already cut by Codigo. Both operation marks must hold to hide the group
// regardless of the code.
bool PisCofinsVisivel(const std::string& cst, const TOperacaoItemNFe& of) {
  if (of.OF_TIPO_OPERACAO == "E" && of.OF_NF_IMPORT_EXPORT == "S") return false;
  return Um(cst, {"01", "02", "03", "05", "09", "49"});
}

}  // namespace

bool RegimeCST(const std::string& regime) { return regime == "N" || regime == "C"; }

void CascataAliquotaICMS(TItemCalculoNFe& item, const TOperacaoItemNFe& of,
                         const TProdutoItemNFe* produto, const TContextoItemNFe& ctx) {
  // The order matters: the table's rate goes in first and the product's own rate may then
  // overwrite it. With a product rate of 25, SP to SP gives 25 even if the table says 18, while SP
  // to RJ keeps the table's 12.
  CascataTabela(item, of, ctx);
  if (produto && produto->PROD_ALIQ_INTER_ICMS && *produto->PROD_ALIQ_INTER_ICMS > 0 &&
      ctx.ufDestinatario == ctx.ufEmpresa)
    item.NFPROD_ALIQ_ICMS = *produto->PROD_ALIQ_INTER_ICMS;
}

void PadroesNovoItem(TItemCalculoNFe& item, const TOperacaoItemNFe& of,
                     const TContextoItemNFe& ctx) {
  const bool cst = RegimeCST(ctx.regimeTributarioEmpresa);
  // Only the code column of the company's regime is written; the other one keeps its content.
  if (cst) {
    item.NFPROD_CST_ICMS = of.OF_ICMS_FK_STB;
  } else {
    item.NFPROD_CSOSN = of.OF_ICMS_FK_STB_SN;
  }
  item.NFPROD_CST_IPI = of.OF_IPI_FK_STB;
  item.NFPROD_CST_PIS = of.OF_PIS_FK_STB;
  item.NFPROD_CST_COFINS = of.OF_COFINS_FK_STB;
  // For "EX" the interstate table is not consulted. Elsewhere only a CST regime gets a rate here;
  // under the CSOSN the column stays as it was.
  if (ctx.ufDestinatario == "EX") {
    item.NFPROD_ALIQ_ICMS = of.OF_ICMS_ALIQUOTA;
  } else if (cst) {
    CascataTabela(item, of, ctx);
  }
  item.NFPROD_REDUCAO_ICMS = of.OF_ICMS_REDUCAO_BASE;
  item.NFPROD_VR_ST = of.OF_ICMS_VALOR_ST;
  item.NFPROD_ST_REDUC_BASE = of.OF_ICMS_PERC_RED_BASE_ST;
  item.NFPROD_ALIQ_IPI = of.OF_IPI_ALIQUOTA;
  item.NFPROD_ALIQ_PIS = of.OF_PIS_ALIQUOTA;
  item.NFPROD_ALIQ_COFINS = of.OF_COFINS_ALIQUOTA;
  item.NFPROD_TIPO_TRIB_IPI = of.OF_IPI_TIPO_TRIBUTACAO;
  item.NFPROD_FK_DESONERACAO_ICMS = of.OF_ICMS_FK_DESONERACAO;
  item.NFPROD_FK_ENQUADRAMENTO_IPI = of.OF_IPI_FK_ENQUADRAMENTO;
  item.NFPROD_CARGA_MEDIA = CargaMedia(ctx);
  item.NFPROD_TIPO_TRIB_PIS = of.OF_PIS_TIPO_TRIBUTACAO;
  item.NFPROD_TIPO_TRIB_COFINS = of.OF_COFINS_TIPO_TRIBUTACAO;
  item.NFPROD_MOD_BASE_ICMS = of.OF_MOD_BASE_ICMS;
  item.NFPROD_ALIQ_SIMPLES = cst ? TDecimal() : AliqSimples(of, ctx);
  if (of.OF_SERVICO == "S") {
    item.NFPROD_ALIQ_IR = of.OF_ALIQ_IR;
    item.NFPROD_ALIQ_INSS = of.OF_ALIQ_INSS;
    item.NFPROD_ALIQ_ISS = of.OF_ALIQ_ISS;
    item.NFPROD_ALIQ_CSLL = of.OF_ALIQ_CSLL;
  }
}

void CompletaItemEditado(TItemCalculoNFe& item, const TOperacaoItemNFe& of,
                         const TProdutoItemNFe& produto, const TContextoItemNFe& ctx) {
  const bool cst = RegimeCST(ctx.regimeTributarioEmpresa);
  if (item.NFPROD_CST_ORIGEM_MERCADORIA.empty())
    item.NFPROD_CST_ORIGEM_MERCADORIA = produto.PROD_FK_ORIGEM_MERCADORIA;
  if (item.NFPROD_FK_UNIDADE == 0) item.NFPROD_FK_UNIDADE = produto.PROD_FK_UNIDADE;
  // Must run before the code is filled in below, since the empty code is the sign that the rate is
  // still to be found.
  if (item.NFPROD_CST_ICMS.empty() && cst) CascataAliquotaICMS(item, of, &produto, ctx);
  if (!cst) {
    item.NFPROD_ALIQ_SIMPLES = AliqSimples(of, ctx);
  } else {
    item.NFPROD_ALIQ_SIMPLES = 0;
    if (item.NFPROD_CST_ICMS.empty()) item.NFPROD_CST_ICMS = of.OF_ICMS_FK_STB;
  }
  if (item.NFPROD_MOD_BASE_ICMS.empty()) item.NFPROD_MOD_BASE_ICMS = of.OF_MOD_BASE_ICMS;
  auto taxa = [](const TDecimal& produtoTaxa, const TDecimal& operacaoTaxa) {
    return produtoTaxa > 0 ? produtoTaxa : operacaoTaxa;
  };
  // The rate is looked at only when the code was missing too, and filled only if it is zero. An
  // item stored with a code and a zero rate therefore keeps the zero. PIS and COFINS follow the
  // same pattern.
  if (item.NFPROD_CST_IPI.empty()) {
    item.NFPROD_CST_IPI = of.OF_IPI_FK_STB;
    if (item.NFPROD_ALIQ_IPI.Valor().IsZero())
      item.NFPROD_ALIQ_IPI = taxa(produto.PROD_ALIQ_IPI, of.OF_IPI_ALIQUOTA);
  }
  if (item.NFPROD_FK_ENQUADRAMENTO_IPI == 0)
    item.NFPROD_FK_ENQUADRAMENTO_IPI = of.OF_IPI_FK_ENQUADRAMENTO;
  if (item.NFPROD_CST_PIS.empty()) {
    item.NFPROD_CST_PIS = of.OF_PIS_FK_STB;
    if (item.NFPROD_ALIQ_PIS.Valor().IsZero())
      item.NFPROD_ALIQ_PIS = taxa(produto.PROD_ALIQ_PIS, of.OF_PIS_ALIQUOTA);
  }
  if (item.NFPROD_CST_COFINS.empty()) {
    item.NFPROD_CST_COFINS = of.OF_COFINS_FK_STB;
    if (item.NFPROD_ALIQ_COFINS.Valor().IsZero())
      item.NFPROD_ALIQ_COFINS = taxa(produto.PROD_ALIQ_COFINS, of.OF_COFINS_ALIQUOTA);
  }
}

void RegraCSTICMS(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TOperacaoItemNFe& of,
                  const TProdutoItemNFe* produto, const TContextoItemNFe& ctx, bool produtoNovo,
                  bool emEdicao) {
  const std::string c = Codigo(item.NFPROD_CST_ICMS, 2);
  vis.desoneracao = Um(c, {"20", "30", "40", "41", "50", "70", "90"});
  // Returns before the reduction, ST and rate flags are set, so those keep the state of the
  // previous code.
  if (c == "60") {
    vis.tbsICMSBasicos = false;
    vis.tbsCSTRetidos = true;
    ZeraST(item);
    return;
  }
  vis.tbsICMSBasicos = true;
  vis.tbsCSTRetidos = false;
  vis.gbReducaoICMS = Um(c, {"20", "70"});
  // Has to be settled before TributacaoNCM runs, which applies the NCM rule only while this group
  // shows.
  vis.gbST = Um(c, {"10", "30", "70"});
  vis.gbAliquotaICMS = Um(c, {"00", "10", "20", "30", "70"});
  TributacaoNCM(item, vis, produto, ctx, produtoNovo);
  // The flags are complete by now, so a row that is merely displayed still gets the right groups.
  if (!emEdicao) return;
  // A rate other than zero is kept: 7 stays 7, while 0 is replaced by the operation's rate for
  // "EX" or by the cascade's result elsewhere.
  if (vis.gbAliquotaICMS) {
    if (ctx.ufDestinatario == "EX") {
      if (item.NFPROD_ALIQ_ICMS.Valor().IsZero()) item.NFPROD_ALIQ_ICMS = of.OF_ICMS_ALIQUOTA;
    } else if (RegimeCST(ctx.regimeTributarioEmpresa) && item.NFPROD_ALIQ_ICMS.Valor().IsZero()) {
      CascataAliquotaICMS(item, of, produto, ctx);
    }
  }
  // Hiding has two different effects: the base reduction falls back to the operation's, the ST
  // base reduction goes to zero.
  if (!vis.gbReducaoICMS) item.NFPROD_REDUCAO_ICMS = of.OF_ICMS_REDUCAO_BASE;
  if (!vis.gbST) item.NFPROD_ST_REDUC_BASE = 0;
  item.NFPROD_CARGA_MEDIA = CargaMedia(ctx);
}

void RegraCSOSN(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TProdutoItemNFe* produto,
                const TContextoItemNFe& ctx, bool produtoNovo) {
  const std::string c = Codigo(item.NFPROD_CSOSN, 3);
  vis.desoneracao = false;
  if (c != "500") {
    vis.tbsICMSBasicos = true;
    vis.tbsCSTRetidos = false;
    // The three groups move together: shown for these four codes, hidden for the rest, such as
    // "101", whose rate and margin stay stored.
    const bool st = Um(c, {"201", "202", "203", "900"});
    vis.gbReducaoICMS = st;
    vis.gbST = st;
    vis.gbAliquotaICMS = st;
    TributacaoNCM(item, vis, produto, ctx, produtoNovo);
  } else {
    // Where CST 60 leaves these three flags as they were, CSOSN 500 turns them off.
    vis.gbReducaoICMS = false;
    vis.gbST = false;
    vis.gbAliquotaICMS = false;
    ZeraST(item);
    vis.tbsICMSBasicos = false;
    vis.tbsCSTRetidos = true;
  }
}

void RegraCSTIPI(const TItemCalculoNFe& item, TVisibilidadeImpostos& vis) {
  vis.gbIPI = Um(Codigo(item.NFPROD_CST_IPI, 2), {"50", "00", "05", "09"});
}

void RegraCSTPIS(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TOperacaoItemNFe& of,
                 bool emEdicao) {
  vis.gbPIS = PisCofinsVisivel(Codigo(item.NFPROD_CST_PIS, 2), of);
  // The rate goes with its group, so 2.1 typed earlier does not stay on the row once PIS is
  // hidden. Outside edit it is left alone.
  if (!vis.gbPIS && emEdicao) item.NFPROD_ALIQ_PIS = 0;
}

void RegraCSTCOFINS(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TOperacaoItemNFe& of,
                    bool emEdicao) {
  vis.gbCOFINS = PisCofinsVisivel(Codigo(item.NFPROD_CST_COFINS, 2), of);
  if (!vis.gbCOFINS && emEdicao) item.NFPROD_ALIQ_COFINS = 0;
}

void ImpostosDoProduto(TItemCalculoNFe& item, TVisibilidadeImpostos& vis,
                       const TOperacaoItemNFe& of, const TProdutoItemNFe& produto,
                       const TContextoItemNFe& ctx, bool produtoNovo, bool emEdicao) {
  // Comes first because it decides gbAliquotaICMS, which the rate step further down reads.
  if (RegimeCST(ctx.regimeTributarioEmpresa)) {
    RegraCSTICMS(item, vis, of, &produto, ctx, produtoNovo, emEdicao);
  } else {
    RegraCSOSN(item, vis, &produto, ctx, produtoNovo);
  }
  // A product without an IPI code leaves the item's code and gbIPI in place, and the rate test
  // below then goes by that flag.
  if (!produto.PROD_FK_CST_IPI.empty()) {
    item.NFPROD_CST_IPI = produto.PROD_FK_CST_IPI;
    RegraCSTIPI(item, vis);
  }
  // RegraCSTICMS keeps a rate already present; choosing a product replaces it, so under a CST
  // regime an earlier 7 becomes the table's 12.
  if (vis.gbAliquotaICMS) {
    if (ctx.ufDestinatario == "EX") {
      item.NFPROD_ALIQ_ICMS = of.OF_ICMS_ALIQUOTA;
    } else if (RegimeCST(ctx.regimeTributarioEmpresa)) {
      CascataAliquotaICMS(item, of, &produto, ctx);
    }
  }
  if (vis.gbIPI && produto.PROD_ALIQ_IPI > 0) item.NFPROD_ALIQ_IPI = produto.PROD_ALIQ_IPI;
  if (!produto.PROD_FK_CST_PIS.empty()) {
    item.NFPROD_CST_PIS = produto.PROD_FK_CST_PIS;
    // Must precede the copy of the rate: it refreshes gbPIS for the product's code and may zero
    // the old rate. Without a PIS code on the product, its PIS rate is not taken either.
    RegraCSTPIS(item, vis, of, emEdicao);
    if (vis.gbPIS && produto.PROD_ALIQ_PIS > 0) item.NFPROD_ALIQ_PIS = produto.PROD_ALIQ_PIS;
  }
  if (!produto.PROD_FK_CST_COFINS.empty()) {
    item.NFPROD_CST_COFINS = produto.PROD_FK_CST_COFINS;
    RegraCSTCOFINS(item, vis, of, emEdicao);
    if (vis.gbCOFINS && produto.PROD_ALIQ_COFINS > 0)
      item.NFPROD_ALIQ_COFINS = produto.PROD_ALIQ_COFINS;
  }
}

TModalidadeBaseICMS RegraModalidadeBase(const std::string& valor,
                                        const std::string& textoMostrado) {
  TModalidadeBaseICMS m;
  // The base group goes by the stored value and the caption by the shown text, so each can change
  // without the other. Any other text keeps the struct's default caption and percent label.
  m.gbBaseCalculoICMS = valor == "T" || valor == "M";
  if (textoMostrado == "Pauta (Valor)") {
    m.tituloAliquota = "Valor ICMS";
    m.rotuloPercentual = false;
  }
  return m;
}

TTipoValorImposto TipoValorIPI(int item) {
  // Any number other than 0, negative ones included, gives the value caption. The surrounding
  // blanks are part of the text.
  return item == 0 ? TTipoValorImposto{" Alíquota IPI ", true}
                   : TTipoValorImposto{" Valor IPI ", false};
}
TTipoValorImposto TipoValorPIS(int item) {
  return item == 0 ? TTipoValorImposto{" Alíquota PIS ", true}
                   : TTipoValorImposto{" Valor PIS ", false};
}
TTipoValorImposto TipoValorCOFINS(int item) {
  return item == 0 ? TTipoValorImposto{"Alíquota COFINS", true}
                   : TTipoValorImposto{" Valor COFINS ", false};
}
