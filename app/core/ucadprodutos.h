#pragma once
// TfrmCadProdutos ("Cadastro de Produtos"): the company's goods with the tax defaults an invoice
// item starts from (NCM, CEST, origin, ICMS rate, IPI/PIS/COFINS situations and rates, units),
// the per-state poverty-fund (FCP) rates and, for medicines, the ANVISA code, the maximum
// consumer price and the batches.
//
// Nothing reaches the database before "Gravar": "Novo" only prepares a row in memory (its FCP
// rows are what the database procedure would create, read in a transaction that is rolled
// back), and "Gravar" writes the product, its FCP rows and its new or changed batches in one
// transaction, so a cancel, a closed form or a crash leaves no half-made product behind. A code
// is used once per company: the form checks it when the field is left and again on save, and
// the database refuses a second one (the same message either way).
//
// Opened from the menu, as a single-choice picker (ChamaForm(true) returns PROD_ID or "") and
// as a multi-choice picker (ChamaForm(iCDS) appends the ticked active products to the caller's
// set). Handlers raise ECadastro with the operator-facing text.

#include <set>

#include "app/core/ucadastro.h"

class QCheckBox;
class QGroupBox;
class QTabWidget;
class QAbstractItemModel;

class TfrmCadProdutos : public TfrmCadastro {
 public:
  explicit TfrmCadProdutos(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadProdutos() override;
  static TDefCadastro Definicao(Tdm& dm);

  // Whether the "Medicamento" page applies: type "M" and an NCM code starting with 3001..3006.
  static bool NCMMedicamento(const std::string& ncmCodigo);

  using TfrmCadastro::ChamaForm;
  // Multi-choice picker: `iCDS` has PROD_ID, PROD_COD and PROD_DESCRICAO; true when at least
  // one row was appended.
  bool ChamaForm(TClientDataSet& iCDS);
  bool MultiSelecao() const { return multi_; }

  QTabWidget* pgcDados = nullptr;
  QGroupBox* gbRecopi = nullptr;
  QWidget *tsProduto, *tsInfoAdicionais, *tsFCP, *tsMedicamento, *tsCombustivel;
  QPushButton *btnPesquisaNCM, *btnPesqCSTOrigem, *btnPesqCSTIPI, *btnCSTPIS, *btnPesqCSTCOFINS,
      *btnPesqUnidade, *btnPesquisaUnidadeTributavel;
  QTableView *gridFCP, *gridLote;
  QLineEdit *edtLote, *edtQuantidade, *edtDataFabricacao, *edtDataVencimento;
  QPushButton *btnGravarLote, *btnEditarLote;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnGravarClick() override;
  void btnCancelarClick() override;
  void btnSelecionarClick() override;
  void btnAtualizarClick() override;
  // Leaving the code: a code of another product of the company is refused.
  void edtCodProdutoExit();
  // The type rules (also run when the NCM changes).
  void edtTipoProdutoChange();
  void btnGravarLoteClick();
  void btnEditarLoteClick();
  // Ticks or unticks a row of the list (multi-choice, or the customer-specific mode).
  void MarcaLinha(int linha);
  bool Marcado(int64_t idProduto) const { return marcados_.count(idProduto) > 0; }
  // The pick buttons open the other registers; `escolhido` stands in for their answer in tests.
  void Pesquisa(const std::string& controle, const std::string& escolhido);
  void CarregaListas();

  void reject() override;

 private:
  QComboBox* Combo(const char* nome) const;
  void Preenche(QComboBox* c, const std::string& sql, const std::vector<TDBValue>& valores,
                bool codigoNoTexto);
  void CarregaFCP(int64_t idProduto);
  void CarregaLotes(int64_t idProduto);
  void LimpaLote();
  void DescartaEdicao();
  void ColunasLista();
  std::string CodigoNCM() const;
  void Grava();

  bool multi_ = false;
  std::set<int64_t> marcados_;
  std::unique_ptr<QAbstractItemModel> marcas_;
  std::unique_ptr<TDataSetModel> modelFCP_, modelLote_;
  TClientDataSet::TNotify afterOpenAnterior_;
  int64_t loteEditado_ = 0;  // batch being changed with "Salvar alteracoes", 0: none
};

extern TfrmCadProdutos* frmCadProdutos;
