#pragma once
// The totals pass of an invoice: each item's share of freight, insurance, other charges and
// discount, its IPI, ICMS, ICMS-ST, FCP, PIS, COFINS and service taxes, and then the invoice
// totals with the Simples Nacional credit text. Plain functions over plain records: the NF-e data
// module reads the rows of NF and NF_PRODUTO into these records and stores them back, so every
// amount here can be checked without a database.
//
// Every column keeps the scale of its database column (TColuna<casas>): an assignment rounds the
// value to that scale, halves away from zero, as storing it in the row does. Intermediate values
// are exact decimals; the rounding points of the rules are written where they apply.
//
// Failures: ECalculoNFe with the operator's text (a products total of zero while an amount is
// apportioned, an ICMS rate of 100 in an import gross-up, an internal rate of zero in the average
// load rule). The items before the failing one keep their new values, as the screen shows them.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Decimal.h"

class ECalculoNFe : public std::runtime_error {
 public:
  explicit ECalculoNFe(const std::string& msg) : std::runtime_error(msg) {}
};

// A numeric column of `Casas` decimals: what is assigned is held to that scale.
template <int Casas>
class TColuna {
 public:
  TColuna() = default;
  TColuna(const TDecimal& v) : v_(v.Round(Casas)) {}  // NOLINT: columns take decimals
  TColuna& operator=(const TDecimal& v) {
    v_ = v.Round(Casas);
    return *this;
  }
  operator TDecimal() const { return v_; }  // NOLINT
  const TDecimal& Valor() const { return v_; }
  bool operator==(const TDecimal& o) const { return v_ == o; }
  bool operator!=(const TDecimal& o) const { return v_ != o; }
  bool operator>(const TDecimal& o) const { return v_ > o; }
  bool operator<(const TDecimal& o) const { return v_ < o; }
  bool operator>=(const TDecimal& o) const { return v_ >= o; }
  bool operator<=(const TDecimal& o) const { return v_ <= o; }

 private:
  TDecimal v_;
};

template <int C>
TDecimal operator+(const TColuna<C>& a, const TDecimal& b) {
  return a.Valor() + b;
}
template <int C>
TDecimal operator-(const TColuna<C>& a, const TDecimal& b) {
  return a.Valor() - b;
}
template <int C>
TDecimal operator*(const TColuna<C>& a, const TDecimal& b) {
  return a.Valor() * b;
}
template <int C>
TDecimal operator/(const TColuna<C>& a, const TDecimal& b) {
  return a.Valor() / b;
}
template <int C>
std::ostream& operator<<(std::ostream& os, const TColuna<C>& v) {
  return os << v.Valor();
}

using N2 = TColuna<2>;
using N4 = TColuna<4>;
using N5 = TColuna<5>;

// One row of NF_PRODUTO, the columns the pass and the item rules read and write.
struct TItemCalculoNFe {
  int NFPROD_ID = 0;
  int NFPROD_FK_PRODUTO = 0;
  int PROD_FK_NCM = 0;  // the product's NCM key (0: none)
  std::string NFPROD_CST_ICMS, NFPROD_CSOSN, NFPROD_CST_IPI, NFPROD_CST_PIS, NFPROD_CST_COFINS;
  std::string NFPROD_CST_ORIGEM_MERCADORIA;
  std::string NFPROD_MOD_BASE_ICMS;  // "M", "P", "T", "V"
  std::string NFPROD_TIPO_TRIB_IPI, NFPROD_TIPO_TRIB_PIS, NFPROD_TIPO_TRIB_COFINS;  // "V": per unit
  int NFPROD_FK_UNIDADE = 0;
  int NFPROD_FK_DESONERACAO_ICMS = 0;
  int NFPROD_FK_ENQUADRAMENTO_IPI = 0;

  N4 NFPROD_QUANTIDADE;
  N2 NFPROD_VALOR_TOTAL;
  N2 NFPROD_NF_VALOR_DESCONTO, NFPROD_VALOR_FRETE, NFPROD_VALOR_SEGURO, NFPROD_VALOR_DESP_ACESS;
  N2 NFPROD_PIS_TOTAL_UND_TRIB, NFPROD_COFINS_TOTAL_UND_TRIB, NFPROD_VALOR_PIS, NFPROD_VALOR_COFINS;
  N2 NFPROD_VALOR_IPI, NFPROD_VALOR_ICMS, NFPROD_IPI_TOTAL_UND_TRIB, NFPROD_IPI_BASE;
  N2 NFPROD_ICMS_BASE;
  // The ICMS base as the operator typed it (modality "T", and "M" for CSOSN "900"): the pass
  // reduces NFPROD_ICMS_BASE from it, so a second pass starts from the typed base again. Empty on
  // rows from before the column existed: the stored base is taken as typed.
  std::optional<TDecimal> NFPROD_ICMS_BASE_INFORMADA;
  N2 NFPROD_VALOR_ST, NFPROD_ST_BASE, NFPROD_VALOR_SIMPLES;
  N2 NFPROD_VR_BASE_PIS, NFPROD_VR_BASE_COFINS, NFPROD_TOTAL_DESCONTO;
  N2 NFPROD_VALOR_FCP, NFPROD_VALOR_FCP_ST, NFPROD_FCP_BASE, NFPROD_FCP_BASE_ST;
  N2 NFPROD_FCP_RETIDO_BASE, NFPROD_FCP_RETIDO_VALOR, NFPROD_BASE_ST_RETIDO;
  N2 NFPROD_VR_ICMS_SUBSTITUTO, NFPROD_VR_ICMS_ST_RETIDO;

  N5 NFPROD_ALIQ_ICMS, NFPROD_ALIQ_IPI, NFPROD_ALIQ_PIS, NFPROD_ALIQ_COFINS, NFPROD_REDUCAO_ICMS;
  N5 NFPROD_VR_ST, NFPROD_ST_REDUC_BASE, NFPROD_IVA, NFPROD_ALIQ_INTERNA;
  N5 NFPROD_VR_ICMS_DESONERACAO, NFPROD_CARGA_MEDIA;
  N5 NFPROD_IMP_IMPORTACAO, NFPROD_IMP_DESP_ADUANEIRAS, NFPROD_IMP_IOF, NFPROD_IMP_AFRMM;
  N5 NFPROD_IMP_BASE_CALCULO, NFPROD_ALIQ_SIMPLES;
  N5 NFPROD_BASE_IR, NFPROD_VALOR_IR, NFPROD_BASE_ISS, NFPROD_VALOR_ISS, NFPROD_VALOR_CSLL;
  N5 NFPROD_VALOR_INSS, NFPROD_ALIQ_IR, NFPROD_ALIQ_INSS, NFPROD_ALIQ_ISS, NFPROD_ALIQ_CSLL;
  N5 NFPROD_PERC_FCP, NFPROD_FCP_PRECT_ST, NFPROD_FCP_RETIDO_PERC, NFPROD_PERC_ST_RETIDO;
};

// The invoice row (NF): what the pass reads, and the totals it writes.
struct TNFCalculo {
  std::string NF_FINALIDADE_NFE = "1";
  std::string NF_TIPO_OPERACAO;  // "E" entry, otherwise exit
  std::string NF_TIPO_DESCONTO;  // "P": NF_DESCONTO_PERCENTUAL is a percentage
  std::string NF_DEST_UF, NF_DEST_REGIME_TRIBUTARIO;
  std::string NF_IMP_CALC_ICMS_PIS_COF, NF_IMP_CALC_IPI_DES_ACESS;
  std::string NF_DEDUCAO_POR;  // "P": NF_VALOR_DEDUCAO is a percentage
  std::string NF_EMITIDA = "0";
  std::string NF_INFORMACOES_FISCO;

  N5 NF_VALOR_TOTAL_PRODUTOS, NF_VALOR_INDUS, NF_VALOR_FRETE, NF_SEGURO, NF_DESPESAS_ADICIONAIS;
  N2 NF_DESCONTO_PERCENTUAL;
  N5 NF_VALOR_DEDUCAO;

  // totals
  N2 NF_ICMS_BASE, NF_ICMS_VALOR, NF_ICMS_ST_BASE, NF_ICMS_ST_VALOR, NF_IPI_QTDE_TOTAL;
  N2 NF_IPI_TOTAL_VALOR_UND, NF_IPI_BASE, NF_IPI_VALOR, NF_TOTAL_IMPOSTO_IMPORT;
  N2 NF_ICMS_TOTAL_DESONERADO, NF_VALOR_ARFMM, NF_SIMPLES_VALOR_TOTAL, NF_VALOR_TOTAL_NF;
  N2 NF_TOTAL_PIS, NF_TOTAL_COFINS, NF_VALOR_PIS, NF_TOTAL_FRETE, NF_TOTAL_SEGURO;
  N2 NF_TOTAL_DESP_ACESS, NF_TOTAL_IOF, NF_IMPORTACAO_BASE, NF_TOTAL_FCP, NF_TOTAL_FCPST;
  N2 NF_TOTAL_FCP_RETIDO, NF_DESCONTO;
  N5 NF_VALOR_COFINS, NF_TOTAL_DESP_ADUANEIRAS;
  N5 NF_BASE_IR, NF_VALOR_IR, NF_BASE_ISS, NF_VALOR_ISS, NF_VALOR_CSLL, NF_VALOR_INSS;
};

// The invoice's fiscal operation: its flags as stored ("S" = yes).
struct TOperacaoCalculoNFe {
  std::string OF_NF_COMPLEMENTAR, OF_NF_ZONA_FRANCA_MANAUS, OF_SERVICO;
  std::string OF_NF_IMPORT_EXPORT;  // "S", "N" or empty
  std::string OF_TIPO_OPERACAO;     // "E" entry, "S" exit
  std::string OF_BASE_IPI_DESCONTO, OF_BASE_IPI_FRETE, OF_BASE_IPI_SEGURO, OF_BASE_IPI_DESP_ACESS;
  std::string OF_INFO_BASE_PIS_COFINS, OF_BASE_PIS_VR_ICMS, OF_BASE_COFINS_VR_ICMS;
  std::string OF_BASE_ICMS_DESCONTO, OF_BASE_ICMS_FRETE, OF_BASE_ICMS_SEGURO,
      OF_BASE_ICMS_DESP_ACESS;
  std::string OF_NF_VENDA_CONSUMIDOR_FINAL;
  std::string OF_ICMS_TIPO_ST;  // "T": unit-value ST
  // The state of OF_FK_UF_TIPO_RED_IMPORTACAO, by its sigla (the import reduction of CST "20").
  std::string OF_UF_TIPO_RED_IMPORTACAO;
  TDecimal OF_VR_MINIMO_CALC_IR;
  TDecimal OF_ALIQ_SIMPLES;
};

// The company of the working context.
struct TContextoCalculoNFe {
  std::string regimeTributarioEmpresa = "N";  // "N", "S", "C"
  std::string ufEmpresa;
  TDecimal EMP_ALIQUOTA_SIMPLES;
};

// The per-state NCM rule of a product (TRIBUTACAO_UF).
struct TTributacaoUFCalculo {
  std::string TRIBUF_TIPO_ST;  // "P" margin, "T" unit value
  TDecimal TRIBUF_IVA;
  TDecimal TRIBUF_ALIQUOTA_INTERNA;
};

// The rate lookups of the main data module. An unset lookup answers 0 / no rule.
struct TFontesAliquotasNFe {
  std::function<TDecimal(int produto, const std::string& uf)> getAliqProdFCP;
  std::function<TDecimal(const std::string& uf)> getPFCP;
  std::function<std::optional<TTributacaoUFCalculo>(int ncm, const std::string& uf)>
      CarregaTributacaoUF;
};

// The share of the current item (`item` of `quantidade` items, counted from 1) in an invoice
// amount of which `jaRateado` was given to the items before: the ratio of the rounded item total
// to the rounded products total, to three places, times the amount; the last item takes what
// rounding left.
TDecimal RateiaProdutos(const TDecimal& iValorRateio, const TDecimal& iTotal,
                        const TDecimal& valorItem, const TDecimal& totalProdutos, int item,
                        int quantidade);
// SUFRAMA discount: 7 % of the total, plus the PIS and COFINS rates of it, each to cents.
TDecimal DescontoSuframa(const TDecimal& iValorTotalProdutos, const TDecimal& aliqPis,
                         const TDecimal& aliqCofins);
// (100 - rate) / 100.
TDecimal FatorImportacao(const TDecimal& iAliquota);

// Step 1 of "RESUMO NF-E": every item recomputed in order (ICMS by `CalculaICMSItem`).
void CalculandoTotais(const TNFCalculo& nf, std::vector<TItemCalculoNFe>& itens,
                      const TOperacaoCalculoNFe& of, const TContextoCalculoNFe& ctx,
                      const TFontesAliquotasNFe& fontes);
// The ICMS, ICMS-ST and FCP of one goods item (step 6 of the pass); `somaImportacao` is the
// item's import sum, which the unit-value ST of CST "10" adds.
void CalculaICMSItem(const TNFCalculo& nf, TItemCalculoNFe& item, const TOperacaoCalculoNFe& of,
                     const TContextoCalculoNFe& ctx, const TFontesAliquotasNFe& fontes,
                     TDecimal& somaImportacao);

// The item sums of an invoice, as the summing query gives them.
struct TSomasItensNFe {
  TDecimal TOTALPISUND, TOTALCOFINSUND, TOTALIPI, TOTALPIS, TOTALCOFINS, TOTALICMS, TOTALIPIUND;
  TDecimal TOTALBASEIPI, TOTALBASEICMS, TOTALST, TOTALSTBASE, TOTALDESCONTO, TOTALFRETE;
  TDecimal TOTALSEGURO, TOTALDESPACESS, TOTALICMSDESONERADO, TOTALIMPOSTOIMPORTACAO;
  TDecimal TOTALDESPADUANEIRAS, TOTALIOF, TOTALAFRMM, TOTALBASEIMPORTACAO, TOTALSIMPLES;
  TDecimal TOTALIR, TOTALISS, TOTALCSLL, TOTALINSS, TOTALBASEIR, TOTALBASEISS;
  TDecimal TOTALDESCONTOPRODUTO, TOTALFCP, TOTALFCPST, TOTALFCPRETIDO;
  TDecimal QTDE_UND_IPI;
  // PIS/COFINS of the items whose CST is neither "05" nor "09", and of the items with ICMS CST
  // "30" (the SUFRAMA shift).
  TDecimal CalcTotalPis, CalcTotalCofins, TotalPisSUFRAMA, TotalCofinsSUFRAMA;
};
TSomasItensNFe SomaItensNFe(const std::vector<TItemCalculoNFe>& itens);

// Step 2: the invoice totals from the item sums, the Simples credit text, the IR threshold and
// the invoice total; a "9" (not released) invoice becomes "0". NF_SIMPLES_VALOR_TOTAL of `nf` is
// read as the value stored before this edit.
void GravaTotalNF(TNFCalculo& nf, const TSomasItensNFe& somas, const TOperacaoCalculoNFe& of,
                  const TContextoCalculoNFe& ctx);
// The invoice total of the row's total columns.
TDecimal TotalizaNF(const TNFCalculo& nf, const TOperacaoCalculoNFe& of);

// Number texts of the credit text, in the fixed pt-BR form: thousands ".", decimals ",".
std::string FormataNumeroBR(const TDecimal& v, int casas, int digitosSignificativos = 0);
// Rounds half to even (the banker's rounding of a few rules).
TDecimal ArredondaPar(const TDecimal& v, int casas);
