#pragma once
// The tax rules of an invoice item as the item form applies them: where an item's default codes
// and rates come from (the fiscal operation, the product, the interstate ICMS table, the per-state
// NCM taxation, the recipient's average load), which tax groups a code shows or hides, and which
// values a code change clears. Plain functions over the item record of the totals pass and a
// visibility record the form copies onto its groups; no amount is computed here (that is the
// totals pass).
//
// Codes are compared as codes (the first two or three characters of the stored code), never as
// the text a lookup shows. Nothing here raises; a missing lookup answers 0 / no rule.

#include <functional>
#include <optional>
#include <string>

#include "app/nfe/TCalculoNFe.h"

// The defaults of the invoice's fiscal operation.
struct TOperacaoItemNFe {
  std::string OF_ICMS_FK_STB, OF_ICMS_FK_STB_SN, OF_IPI_FK_STB, OF_PIS_FK_STB, OF_COFINS_FK_STB;
  TDecimal OF_ICMS_ALIQUOTA, OF_ICMS_REDUCAO_BASE, OF_ICMS_VALOR_ST, OF_ICMS_PERC_RED_BASE_ST;
  TDecimal OF_IPI_ALIQUOTA, OF_PIS_ALIQUOTA, OF_COFINS_ALIQUOTA, OF_ALIQ_SIMPLES;
  TDecimal OF_ALIQ_IR, OF_ALIQ_INSS, OF_ALIQ_ISS, OF_ALIQ_CSLL;
  std::string OF_IPI_TIPO_TRIBUTACAO, OF_PIS_TIPO_TRIBUTACAO, OF_COFINS_TIPO_TRIBUTACAO;
  std::string OF_MOD_BASE_ICMS;
  int OF_ICMS_FK_DESONERACAO = 0;
  int OF_IPI_FK_ENQUADRAMENTO = 0;
  std::string OF_SERVICO, OF_TIPO_OPERACAO, OF_NF_IMPORT_EXPORT;
};

// The product chosen for the item; an empty code is a null one.
struct TProdutoItemNFe {
  std::string PROD_FK_CST_IPI, PROD_FK_CST_PIS, PROD_FK_CST_COFINS;
  TDecimal PROD_ALIQ_IPI, PROD_ALIQ_PIS, PROD_ALIQ_COFINS;
  std::optional<TDecimal> PROD_ALIQ_INTER_ICMS;  // the rate inside the company's state
  int PROD_FK_NCM = 0;
  std::string PROD_CODIGO;
  std::string PROD_FK_ORIGEM_MERCADORIA;
  int PROD_FK_UNIDADE = 0;
};

struct TContextoItemNFe {
  std::string regimeTributarioEmpresa = "N";  // "N", "S", "C"
  std::string ufEmpresa;
  std::string ufDestinatario;  // NF_DEST_UF; "EX" abroad
  TDecimal EMP_ALIQUOTA_SIMPLES;
  // UFICMS_ALIQUOTA of the pair, 0 when the pair is not registered
  std::function<TDecimal(const std::string& ufOrigem, const std::string& ufDestino)> getRelacaoICMS;
  std::function<std::optional<TTributacaoUFCalculo>(int ncm, const std::string& uf)>
      CarregaTributacaoUF;
  std::function<TDecimal()> RetornaCargaMedia;  // the recipient's DEST_PERCENT_CARGA_MEDIA
};

// What the form shows of the item's tax groups.
struct TVisibilidadeImpostos {
  bool desoneracao = false;  // relief reason and relief value
  bool tbsICMSBasicos = true;
  bool tbsCSTRetidos = false;
  bool gbAliquotaICMS = true;
  bool gbBaseCalculoICMS = false;
  bool gbReducaoICMS = true;
  bool gbST = true;
  bool gbIPI = true;
  bool gbPIS = true;
  bool gbCOFINS = true;
};

// "N" and "C" take the ICMS CST; any other regime the CSOSN.
bool RegimeCST(const std::string& regime);

// Interstate rate (or the operation's), then the product's own rate inside the company's state.
void CascataAliquotaICMS(TItemCalculoNFe& item, const TOperacaoItemNFe& of,
                         const TProdutoItemNFe* produto, const TContextoItemNFe& ctx);

// A new item, before a product is chosen.
void PadroesNovoItem(TItemCalculoNFe& item, const TOperacaoItemNFe& of,
                     const TContextoItemNFe& ctx);
// An item opened for change: only empty columns are filled.
void CompletaItemEditado(TItemCalculoNFe& item, const TOperacaoItemNFe& of,
                         const TProdutoItemNFe& produto, const TContextoItemNFe& ctx);

// The code rules. `produtoNovo`: the product typed differs from the item's stored one (a new item
// or another product), so the per-state NCM rule replaces margin and internal rate. `emEdicao`:
// the row is being edited or inserted, so the rule may change values.
void RegraCSTICMS(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TOperacaoItemNFe& of,
                  const TProdutoItemNFe* produto, const TContextoItemNFe& ctx, bool produtoNovo,
                  bool emEdicao);
void RegraCSOSN(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TProdutoItemNFe* produto,
                const TContextoItemNFe& ctx, bool produtoNovo);
void RegraCSTIPI(const TItemCalculoNFe& item, TVisibilidadeImpostos& vis);
void RegraCSTPIS(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TOperacaoItemNFe& of,
                 bool emEdicao);
void RegraCSTCOFINS(TItemCalculoNFe& item, TVisibilidadeImpostos& vis, const TOperacaoItemNFe& of,
                    bool emEdicao);

// The taxes of a product just chosen for the item.
void ImpostosDoProduto(TItemCalculoNFe& item, TVisibilidadeImpostos& vis,
                       const TOperacaoItemNFe& of, const TProdutoItemNFe& produto,
                       const TContextoItemNFe& ctx, bool produtoNovo, bool emEdicao);

// The base modality: the base group shows for "T" and "M"; "Pauta (Valor)" makes the rate group
// a value ("Valor ICMS", no "%").
struct TModalidadeBaseICMS {
  bool gbBaseCalculoICMS = false;
  std::string tituloAliquota = "Alíquota ICMS";
  bool rotuloPercentual = true;
};
TModalidadeBaseICMS RegraModalidadeBase(const std::string& valor, const std::string& textoMostrado);

// Caption of a rate group by its value kind: 0 rate, 1 value per unit.
struct TTipoValorImposto {
  std::string titulo;
  bool rotuloPercentual = true;
};
TTipoValorImposto TipoValorIPI(int item);
TTipoValorImposto TipoValorPIS(int item);
TTipoValorImposto TipoValorCOFINS(int item);
