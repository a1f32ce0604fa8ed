#pragma once
// TdmNFe: the NF-e data module. It holds the data sets over the invoice tables (NF and its
// children), loads them by id, computes the sums the invoice screens check, and turns one stored
// invoice into the NF-e document (`GerandoCabecalhoNFe`). Some loaders fill data sets of the main
// data module (company, recipient, carrier, pick-up and delivery places, state, NCM), because the
// builder and the register screens read them there.
//
// Every outside value reaches the database as a bound parameter. Loaders let database errors pass
// (EDatabaseError); the sums and commands raise EDatabaseError with their context text instead of
// answering 0, so no limit is checked against a sum that was never read.
//
// The builder reads the stored values; it computes only the approximate-tax texts, the interstate
// share for final consumers and the Zona Franca adjustments. It raises EdmNFe with the operator's
// text when the invoice cannot become a valid document (no NCM, no origin, an unknown code, a
// missing destination rate, instalments above the total, a fractional number of volumes); the
// document is then half filled and must be discarded by the caller.
//
// One instance at a time, reached through `dmNFe`. Nothing else may use its data sets, the main
// data module's register sets or the document while a build runs.

#include <functional>
#include <stdexcept>
#include <string>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "nfe/model/pcnNFe.h"
#include "platform/data/TClientDataSet.h"

class EdmNFe : public std::runtime_error {
 public:
  explicit EdmNFe(const std::string& msg) : std::runtime_error(msg) {}
};

// The technical responsible written into every document (installation settings "RespTecCNPJ",
// "RespTecContato", "RespTecEmail", "RespTecFone").
struct TRespTecNFe {
  std::string CNPJ, xContato, email, fone;
};

// What the management grid's controls allow for its current row: status S (NF_EMITIDA),
// environment E (NF_AMBIENTE) and emission form T (NF_TIPO_EMISSAO). All false on an empty grid.
struct TEstadoGridNFe {
  bool btnAlterar = false, btnExcluir = false, btnCancelar = false, Danfe1 = false,
       Etiqueta1 = false,  // "Danfe Simplificado"
      btnImprimir = false, popConsultarNFe = false, EnviarNFeemitidaFSDA1 = false,
       SalvarDanfe1 = false, SalvarXML1 = false, EnviarXMLporEMail1 = false,
       SalvarXMLCancelado1 = false, ClonarNotaFiscal1 = false, CopiarConteudodaColuna1 = false;
};

// What the composition screen allows: change and delete of the current item, referenced document
// and XML-download party, each while its list has rows.
struct TEstadoCadNFe {
  bool btnAlterar = false, btnExcluir = false, btnAlteraNFRef = false, btnExcluirNFRef = false,
       btnExcluiAutorizacao = false;
};

// The item screen's tabs that gate their grids' buttons (the screen answers when asked).
struct TAbasProdutoNFe {
  bool tbsExportacao = false, tbsDadosAdicao = false;
};

// What the item screen shows and allows: the item total only above 0; change and delete of an
// export detail or an import addition while its tab is visible and its grid has rows, of a batch
// while the batch grid has rows.
struct TEstadoProdutoNFe {
  bool lblTotalProduto = false, btnAlterarDrawBack = false, btnExcluirDrawBack = false,
       btnAlterarImportacao = false, btnExcluirImportacao = false, btnAlterarLote = false,
       btnExcluirLote = false;
};

// What the invoice summary allows: change and delete of the current instalment and payment.
struct TEstadoResumoNFe {
  bool btnAlterar = false, btnExcluir = false, btnAlterarPagamento = false,
       btnExcluirPagamento = false;
};

class TdmNFe {
 public:
  explicit TdmNFe(Tdm& dmPrincipal);
  TdmNFe(const TdmNFe&) = delete;
  TdmNFe& operator=(const TdmNFe&) = delete;

  Tdm& dm;

  TClientDataSet cdsGridNFe, cdsNF, cdsNFProd, cdsNFVenc, cdsPagamento, cdsNFREF, cdsNFImportacao,
      cdsNFExportacao, cdsProdLote, cdsAutorizacao, cdsGravaAutorizacao, cdsNFOcorrencias,
      cdsCartaCorrecao, cdsNFInutilizacao, cdsOF, cdsCFOPOF, cdsPesquisaProduto, cdsUFServico,
      cdsUFImposto, cdsMunicipioServico, cdsMunicipioImposto, cdsListaServico, cdsProdLotMed,
      cdsCalcTotaisProd, cdsTotaisQtde, cdsClone, cdsCloneProdutos, cdsClonePagamento,
      cdsClonaNfReferencia, cdsListagemNFe, cdsNFErro;

  // Loaders (ids as text; the flag is true when the set holds at least one row).
  void CarregaGridNFe();  // invoices of the active company
  void CarregaNF(const std::string& iID);
  // The company's authorised invoices for a correction letter, into cdsNF (own issue) or the
  // main data module's cdsGridImpNF (imported): all of them, or those whose number (campo 0)
  // or key (1) equals the text or whose recipient's name is like it (2). True when one is found.
  bool CarregaNFAutorizadas(int campo, const std::string& texto);
  bool CarregaImpNFAutorizadas(int campo, const std::string& texto);
  bool CarregaProdutosNF(const std::string& idNF);
  void CarregaVencimentoNF(const std::string& pIDNF);
  void CarregaVencimentos(const std::string& idNF);
  bool CarregaPagamentosNF(const std::string& pIDNF);
  bool CarregaNFReferenciadas(const std::string& idNF);
  bool CarregaImportacao(const std::string& idNF, const std::string& idNFProd);
  bool CarregaExportacao(const std::string& idNF, const std::string& idNFProd);
  bool CarregaProdLote(const std::string& idProdNF);
  bool CarregaLoteMedicamento(const std::string& idNF, const std::string& idNFProd,
                              const std::string& idmed);
  bool getNFAutorizacao(const std::string& idNF);
  void CarregaOperacaoFiscal(const std::string& pID);
  bool CarregaCFOPOperacao(const std::string& pOPF);
  bool CarregaOcorrencias(const std::string& pNF);
  bool CarregaCartaCorrecao();
  bool CarregaInutilizacao();
  bool CarregaDadosEmpresa(const std::string& IdEmpresa);
  bool CarregaDestinatario(const std::string& pID);
  bool CarregaLocalRetirada(const std::string& idLocalRetirada);
  bool CarregaLocalEntrega(const std::string& idDestinatario);
  bool CarregaTransportadora(const std::string& idTransp);
  bool CarregaUF(const std::string& idUF, const std::string& pSigla);
  bool CarregaNCM(const std::string& idNCM);
  bool CarregaUFServico();
  bool CarregaUFImposto();
  bool CarregaMunicipioServico(const std::string& pSiglaUF);
  bool CarregaMunicipioImposto(const std::string& pSiglaUF);
  void CarregaListaServico();
  void CarregaGravaAutorizacao(const std::string& pID);  // NF.* of the invoice, for the results
  bool CarregaPesquisaProduto();                         // the active company's products
  void CarregaCalcTotaisProd(const std::string& pIDNF);  // the item sums of the totals pass
  TDecimal CarregaTotaisQtde(const std::string& pIDNF);  // quantity of per-unit IPI items
  void CarregaListagemNFe(const std::string& pID);
  // Empty buffers (id -1) with the layouts of NF, NF_PRODUTO, NF_PAGAMENTO and NF_REFERENCIADA.
  void CarregaClientClone();
  bool CarregaCloneProduto();
  bool CarregaClonePagamento();
  void CarregaCloneReferencia();

  // Sums and commands; each raises EDatabaseError on failure (never a silent 0).
  TDecimal CarregaTotalProduto(const std::string& pIDNF);
  TDecimal PegaTotalVencimento(const std::string& pIDNF);  // each value cast to numeric(15,2)
  TDecimal PegaTotalPagamento(const std::string& pIDNF);
  // Highest correction-letter sequence of the key (or, without a key, of the invoice); 0 when none.
  int PegaSequenciaEnvento(const std::string& pIDNFe, const std::string& iChave);
  void AtualizaValorTotalProdutos(const TDecimal& iValor, const std::string& pIdNF);
  void deletaOcorrencias(const std::string& pIDNF);

  // Fills `NFe`, the document the component's collection has just added (preset with the
  // environment, layout version, payment indicator and countries), from the invoice `cdsNF`
  // holds (the caller ran CarregaNF). tEmissao is the chosen emission form, xJustificativa the
  // contingency justification (empty for normal emission). Raises EdmNFe (see above) or the
  // database's error; returns true otherwise.
  bool GerandoCabecalhoNFe(TpcnTipoEmissao tEmissao, TNFe& NFe, const std::string& xJustificativa);

  // Data-change handler of the management grid's data source: every change of cdsGridNFe's
  // state or current row hands the controls' states to `BotoesGridNFe`, which the management
  // screen sets while it is open (unset: nothing happens). Its failures are ignored.
  static TEstadoGridNFe EstadoGridNFe(bool vazio, const std::string& situacao,
                                      const std::string& ambiente, const std::string& tipoEmissao);
  std::function<void(const TEstadoGridNFe&)> BotoesGridNFe;
  void dsGridNFeDataChange();

  // The same for the invoice screens opened from the management screen, one rule and one
  // handler each. The composition screen follows cdsNFProd, cdsNFREF and cdsAutorizacao; the
  // item screen cdsNFProd (the current item's total), cdsNFExportacao, cdsNFImportacao and
  // cdsProdLote, and asks `AbasProdutoNFe` which tabs it shows; the summary cdsNFVenc and
  // cdsPagamento. Each screen sets its hook while it is open and calls its handler again when
  // it changes what the rule reads besides the sets (the item screen's tabs).
  static TEstadoCadNFe EstadoCadNFe(bool itens, bool referencias, bool autorizacoes);
  static TEstadoProdutoNFe EstadoProdutoNFe(const TDecimal& totalItem, const TAbasProdutoNFe& abas,
                                            bool exportacoes, bool adicoes, bool lotes);
  static TEstadoResumoNFe EstadoResumoNFe(bool vencimentos, bool pagamentos);
  std::function<void(const TEstadoCadNFe&)> BotoesCadNFe;
  std::function<TAbasProdutoNFe()> AbasProdutoNFe;
  std::function<void(const TEstadoProdutoNFe&)> BotoesProdutoNFe;
  std::function<void(const TEstadoResumoNFe&)> BotoesResumoNFe;
  void dsCadNFeDataChange();
  void dsProdutoNFeDataChange();
  void dsResumoNFeDataChange();

  TRespTecNFe RespTec;  // read from the installation settings at creation
  // The clock of the date rules, of dhCont and of the composition's exit time (tests fix it):
  // the issuer's wall clock, the zone of the company's state as the component reads it
  // (AgoraDoEmitente); the emission replaces it with its component's own
  // (DataHoraAtualNoFusoConfigurado).
  std::function<TDateTime()> Agora = AgoraDoEmitente;
  // Now at the issuer: the suite's clock in the zone of the selected company's state, carrying
  // its offset.
  static TDateTime AgoraDoEmitente();

 private:
  struct TEstadoMontagem;
  void Reabre(TClientDataSet& cds, const std::string& sql,
              const std::vector<std::pair<std::string, TDBValue>>& params = {});
  void Monta(TpcnTipoEmissao tEmissao, TNFe& NFe, const std::string& xJustificativa);
  void MontaIdentificacao(TEstadoMontagem& st, TpcnTipoEmissao tEmissao, TNFe& NFe,
                          const std::string& xJustificativa);
  void MontaEmitente(TEstadoMontagem& st, TNFe& NFe);
  void MontaDestinatario(TEstadoMontagem& st, TNFe& NFe);
  void MontaItens(TEstadoMontagem& st, TNFe& NFe);
  void MontaICMS(TEstadoMontagem& st, TNFe& NFe, TDetCollectionItem& det);
  void MontaICMSUFDest(TEstadoMontagem& st, TNFe& NFe, TDetCollectionItem& det);
  void MontaPISCOFINS(TEstadoMontagem& st, TDetCollectionItem& det);
  void MontaTotais(TEstadoMontagem& st, TNFe& NFe);
  void MontaTransporte(TEstadoMontagem& st, TNFe& NFe);
  void MontaPagamentos(TEstadoMontagem& st, TNFe& NFe);
  void MontaCobranca(TEstadoMontagem& st, TNFe& NFe);
  void MontaInfAdic(TEstadoMontagem& st, TNFe& NFe);
};

// The program-wide instance, set by the screen that created it.
extern TdmNFe* dmNFe;

// Helpers of the builder, also used by its tests.
namespace udmnfe {
// "###,#0.00" as the system shows it: thousands with ".", decimals with ",".
std::string FormataValor(const TDecimal& v);
// A uniformly random code of 8 digits from the system's secure generator, never `nNF`. Raises
// EdmNFe when the generator fails.
int GeraCodigoNumerico(int nNF);
}  // namespace udmnfe
