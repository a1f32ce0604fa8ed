#pragma once
// TfrmProdutoNFe ("Produto NF-e"): adds one item to the invoice being composed or edits the
// current one (a row of NF_PRODUTO in `cdsNFProd`), with its product, quantity and price, CFOP,
// tax codes and rates, service data, import additions, export details, batches and medicine
// batch. The defaults and the show/hide rules of the tax fields are those of TRegrasImpostoItem.
//
// Failures: the checks of "&Continuar" raise EfrmProdutoNFe with the operator's text and keep the
// form open with the row in edit; a failed apply is reported as "Ocorreu um erro ao tentar gravar
// o produto. " + cause and leaves the row unsaved. Closing without saving cancels the item and
// every pending change of its export, addition and batch rows (deleted rows come back): they are
// applied only with the item. Escape or the close button ask first when something was typed.

#include <QDialog>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/nfe/TRegrasImpostoItem.h"
#include "platform/ui/TRetratoRegistro.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class Tdm;
class TdmNFe;
class TDBControles;
class TClientDataSet;

class EfrmProdutoNFe : public std::runtime_error {
 public:
  explicit EfrmProdutoNFe(const std::string& msg) : std::runtime_error(msg) {}
};

class TfrmProdutoNFe : public QDialog {
 public:
  TfrmProdutoNFe(Tdm& dm, TdmNFe& dmNFe, QWidget* parent = nullptr);
  ~TfrmProdutoNFe() override;

  // "I" a new item, "A" the current item; shows the form modally.
  void ChamaForm(const std::string& modo);
  // The opening steps without the modal run.
  void Prepara(const std::string& modo);

  void btnOKClick();
  void btnCancelarClick();
  void FormShow();
  void FormClose();
  void edtProdutoExit();
  void SpeedButton1Click();
  void edtQuantidadeExit();
  void btnPesqUnidadeClick();
  void edtCSTICMSClick();
  void edtCSOSNClick();
  void edtCSTIPIChange();
  void edtCSTPISChange();
  // The service and tax states: their municipalities.
  void edtUFServicoClick();
  void edtUFImpostoClick();
  void edtCSTCOFINSChange();
  void edtModalidadeBaseCalculoICMSChange();
  void btnNovoDrawBackClick();
  void btnAlterarDrawBackClick();
  void btnExcluirDrawBackClick();
  void btnNovoImportacaoClick();
  void btnAlterarImportacaoClick();
  void btnExcluirImportacaoClick();
  void btnIncluirLoteClick();
  void btnAlterarLoteClick();
  void btnExcluirLoteClick();
  void btnGravarLoteProdMedClick();

  // Quantity × unit value, less the item discount, each step to cents (halves away from zero).
  // Raises EfrmProdutoNFe ("Erro ao calcular o valor do item. " + cause) instead of hiding a
  // failure.
  void CalculaProduto();
  bool pesquisaProduto(const std::string& codigo, const std::string& id);
  void IncluiDadosProduto();
  void LimpaDadosProdutos();
  void CarregaInfoProduto();
  void CarregaOPFCFOP();

  QLabel* lblEmpresaAtiva = nullptr;
  QPushButton* btnFecharTopo = nullptr;
  QGroupBox* gbProduto;
  QLineEdit *edtProduto, *edtDescricaoProduto, *edtNCM, *edtCEST, *edtCodigoBarras;
  QPushButton *btnPesqProduto, *btnPesqUnidade, *btnPesqUnidadeTrib;
  QLineEdit *edtQuantidade, *edtValorUnitario, *edtPercDesconto, *edtValorTotal, *edtInfoAdicionais;
  QLabel* lblTotalProduto;  // "Total Produto:", shown with the total only when it is above 0
  QComboBox *edtUnidade, *edtUnidadeTrib;
  QCheckBox* cbInformarValoraproximadoImpostos;
  QTabWidget* PageControl1;
  QWidget *tbsICMS, *tbsIPI, *tbsPISCOFINS, *tbsServico, *tbsAliquotasServico, *tbsImportacao,
      *tbsDadosAdicao, *tbsExportacao, *tbsLote, *tbsMedicamento;
  // ICMS
  QComboBox *edtCFOP, *edtOrigemMercadoria, *edtCSTICMS, *edtCSOSN, *edtModalidadeBaseCalculoICMS,
      *edtMotivoDesoneracaoICMS;
  QLabel *lblCST, *lblAliqSimples;
  QGroupBox *gbICMSBasicos, *gbAliquotaICMS, *gbReducaoICMS, *gbBaseCalculoICMS, *gbST,
      *gbDesoneracao, *gbCSTRetidos;
  QLineEdit *edtAliqICMS, *edtReducaoICMS, *edtBaseICMS, *edtIVA, *edtAliqInterna, *edtRedBaseST,
      *edtValorST, *edtValorDesoneracao, *edtAliqSimples, *edtPercFCP, *edtBaseSTRetido,
      *edtPercSTRetido, *edtValorSTRetido;
  // IPI
  QComboBox *edtCSTIPI, *edtEnquadramentoLegal, *rgTipoTributacaoIPI;
  QGroupBox* gbIPI;
  QLineEdit* edtAliqIPI;
  // PIS/COFINS
  QComboBox *edtCSTPIS, *edtCSTCOFINS, *rgTribPIS, *rgTribCofins;
  QGroupBox *gbPIS, *gbCOFINS, *gbValorBasePis, *gbValorBaseCOFINS;
  QLineEdit *edtAliqPIS, *edtAliqCOFINS, *edtBasePIS, *edtBaseCOFINS;
  // Services
  QComboBox *edtListaServico, *edtUFServico, *edtMunicipioServico, *edtISSDevido, *edtExigibilidade,
      *edtIncentivoFiscal, *edtUFImposto, *edtMunicipioImposto;
  QLineEdit *edtAliqIR, *edtAliqINSS, *edtAliqISS, *edtAliqCSLL;
  // Import
  QLineEdit *edtImpImportacao, *edtImpDespAduaneiras, *edtImpIOF, *edtImpAFRMM, *edtImpBase,
      *edtNumeroFCI;
  // Sub-grids
  QTableView *gridImportacao, *gridExportacao, *gridLote, *gridLoteMed;
  QPushButton *btnNovoImportacao, *btnAlterarImportacao, *btnExcluirImportacao, *btnNovoDrawBack,
      *btnAlterarDrawBack, *btnExcluirDrawBack, *btnIncluirLote, *btnAlterarLote, *btnExcluirLote,
      *btnGravarLoteProdMed;
  QLabel* lbllote;
  QPushButton *btnOK, *btnCancelar;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Monta();
  void Liga();
  void CarregaListas();
  void RegimeICMS();
  void AplicaVisibilidade();
  void RegrasDosCodigos();
  void MunicipiosDaUF(QComboBox* uf, QComboBox* municipio, TClientDataSet& lista,
                      bool (TdmNFe::*carrega)(const std::string&), const char* campo);
  bool ParaConsumidorFinal();
  TOperacaoItemNFe Operacao();
  TContextoItemNFe Contexto();
  TProdutoItemNFe Produto();
  void AplicaRegra(const std::function<void(TItemCalculoNFe&)>& regra);
  void Aplica(TClientDataSet& c, const std::string& contexto);

  Tdm& dm_;
  TdmNFe& dmNFe_;
  std::unique_ptr<TDBControles> ctl_;
  TVisibilidadeImpostos vis_;
  std::string modo_;
  // Whether the form may close: saved, asked to cancel, nothing typed, or the operator chose to
  // leave without saving.
  bool PodeFechar();
  bool salvo_ = false;
  bool saindo_ = false;  // leaving was chosen: no second question
  TRetratoRegistro retrato_;
  int produtoDoItem_ = 0;  // NFPROD_FK_PRODUTO when the form opened
};
