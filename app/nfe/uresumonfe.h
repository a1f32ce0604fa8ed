#pragma once
// TfrmResumoNFe ("Resumo da NF-e"): the invoice's totals, read-only, with its instalments
// (NF_VENCIMENTO) and payments (NF_PAGAMENTO). "&Gravar" finishes the invoice (asking first when
// it has no payment) and sets `ResumoFinalizado`; "&Voltar" goes back to the composition.
// Handlers raise EfrmDetalheNFe with the operator's text.

#include <QDialog>
#include <QRect>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tdm;
class TdmNFe;
class TDBControles;

// Set by the summary when it closes: true when the operator finished the invoice.
extern bool ResumoFinalizado;

class TfrmResumoNFe : public QDialog {
 public:
  TfrmResumoNFe(Tdm& dm, TdmNFe& dmNFe, QWidget* parent = nullptr);
  ~TfrmResumoNFe() override;

  void FormShow();
  void btnIncluirClick();
  void btnAlterarClick();
  void btnExcluirClick();
  void btnGerarParcelasClick();
  void ReordenaParcelas();
  void btnIncluirPagamentoClick();
  void btnAlterarPagamentoClick();
  void btnExcluirPagamentoClick();
  void btnGravarClick();
  void btnVoltarClick();
  void btnMaximizarClick();
  void btnMinimizarClick();

  QLabel* lblEmpresaAtiva = nullptr;
  QPushButton* btnFecharTopo = nullptr;
  QLabel *lblProdutos, *lblDescontoPercentual;
  QLineEdit *edtProdutos, *edtDescontoPercentual, *edtTotalNF;
  QTableView *gridVencimentos, *gridPagamentos;
  QPushButton *btnIncluir, *btnAlterar, *btnExcluir, *btnGerarParcelas, *btnIncluirPagamento,
      *btnAlterarPagamento, *btnExcluirPagamento, *btnGravar, *btnVoltar, *btnMaximizar,
      *btnMinimizar;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  std::string NFID();
  Tdm& dm_;
  TdmNFe& dmNFe_;
  std::unique_ptr<TDBControles> ctl_;
  bool saindo_ = false;
  bool maximizada_ = false;
  QRect geometriaNormal_;
  std::vector<std::pair<QLineEdit*, std::string>> totais_;
};
