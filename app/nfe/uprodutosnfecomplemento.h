#pragma once
// TfrmProdutoNFeComplemento ("Produto NF-e - Complemento"): the item form of complementary and
// CIAP operations. The item carries the tax amounts being complemented, typed directly; nothing
// is computed. The ICMS code follows the company's regime as the document builder reads it: the
// CST for "N" and "C", the CSOSN for "S". An item needs a product, a CFOP, the ICMS code, the IPI
// code and framework. Failures raise EfrmProdutoNFe; a failed apply is reported as "Ocorreu um
// erro ao tentar gravar o produto. " + cause and keeps the form open.

#include <QDialog>
#include <memory>
#include <string>

#include "app/nfe/uprodutosnfe.h"
#include "platform/ui/TRetratoRegistro.h"

class TfrmProdutoNFeComplemento : public QDialog {
 public:
  TfrmProdutoNFeComplemento(Tdm& dm, TdmNFe& dmNFe, QWidget* parent = nullptr);
  ~TfrmProdutoNFeComplemento() override;

  void ChamaForm(const std::string& modo);
  void Prepara(const std::string& modo);
  void btnOKClick();
  void btnCancelarClick();
  void btnPesqProdutoClick();
  void edtProdutoExit();
  void FormShow();
  void FormClose();
  void IncluiDadosProduto();
  void LimpaDadosProdutos();
  void LimpaInfoProduto();
  void CarregaInfoProduto();

  QLabel* lblEmpresaAtiva = nullptr;
  QPushButton* btnFecharTopo = nullptr;
  QGroupBox* gbProduto;
  QLineEdit *edtProduto, *edtDescricaoProduto, *edtNCM, *edtCEST, *edtCodigoBarras, *edtObservacao;
  QPushButton *btnPesqProduto, *btnPesqUnidade;
  QComboBox *edtOrigemMercadoria, *edtUnidade, *edtCFOP, *edtCSTICMS, *edtCSOSN,
      *edtMotivoDesoneracaoICMS, *edtCSTIPI, *edtEnquadramentoLegal, *edtCSTPIS, *edtCSTCOFINS;
  QLabel* lblCST;
  QTabWidget* pgcComplemento;
  QLineEdit *edtBaseICMS, *edtValorICMS, *edtAliqICMS, *edtValorST, *edtBaseST, *edtValorIPI,
      *edtValorPIS, *edtValorCOFINS, *edtValorDesoneracao;
  QWidget *tbsICMS, *tbsIPI, *tbsPISCOFINS;
  QPushButton *btnOK, *btnCancelar;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Escape closes without a close event: the item is dropped here too.
  void reject() override;

 private:
  Tdm& dm_;
  TdmNFe& dmNFe_;
  std::unique_ptr<TDBControles> ctl_;
  bool PodeFechar();
  bool salvo_ = false;
  bool saindo_ = false;  // leaving was chosen: no second question
  TRetratoRegistro retrato_;
};
