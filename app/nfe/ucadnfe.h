#pragma once
// TfrmCadNFe ("Cadastro NF-e"): composes one goods invoice, or edits one not yet issued, over the
// NF-e data module's invoice row and child rows. Stage 1 shows the header (operation, dates,
// purpose, model, presence, intermediary, recipient); "&Continuar" checks and saves it and opens
// stage 2 with the detail tabs; "RESUMO NF-E" saves everything, computes the taxes and totals and
// opens the summary.
//
// Failures: every check raises EfrmCadNFe with the operator's text, and the buttons show it in an
// "Atenção" box; the form stays open in the state reached. A failure while opening (an inactive
// recipient, a database error) is shown at once and the form does not open, so nothing is typed
// into an invoice that cannot be saved. "Incluir"/"Alterar" of an item stop when the invoice row
// could not be saved; "Fechar" after a failed save asks before discarding what was not saved;
// "RESUMO NF-E" reports a row the database refused instead of opening the summary over totals
// that were not stored.
//
// The register pickers go through `PesquisasNFe` (each answers the chosen key or text, or "" when
// nothing was chosen), so the form does not depend on how a register is opened.

#include <QDialog>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;
class Tdm;
class TdmNFe;
class TDBControles;
namespace telanfe {
class TModeloColunas;
}

class EfrmCadNFe : public std::runtime_error {
 public:
  explicit EfrmCadNFe(const std::string& msg) : std::runtime_error(msg) {}
};

// Register pickers of the invoice screens. An unset picker chooses nothing.
struct TPesquisasNFe {
  std::function<std::string()> Destinatario;    // DEST_ID
  std::function<std::string()> OperacaoFiscal;  // OF_ID
  std::function<std::string()> Observacao;      // the observation text
  std::function<std::string()> Produto;         // PROD_ID
  std::function<std::string()> Unidade;         // UND_ID
};
extern TPesquisasNFe PesquisasNFe;

class TfrmCadNFe : public QDialog {
 public:
  TfrmCadNFe(Tdm& dm, TdmNFe& dmNFe, QWidget* parent = nullptr);
  ~TfrmCadNFe() override;

  // "I": a new invoice; "A": the invoice under the cursor of the management grid (cdsGridNFe).
  // Shows the form modally and returns when it closes.
  void ChamaForm(const std::string& modo);
  // The opening steps of ChamaForm without the modal run; raises what the opening raised.
  void Prepara(const std::string& modo);

  // Handlers (raise EfrmCadNFe or the database's error).
  void FormShow();
  void FormActivate();
  void btnOKClick();
  void btnCancelarClick();
  void btnFecharClick();
  void btnResumoNFeClick();
  void btnIncluirClick();
  void btnAlterarClick();
  void btnExcluirClick();
  void btnIncluirNFREfClick();
  void btnAlteraNFRefClick();
  void btnExcluirNFRefClick();
  void BitBtn2Click();
  void btnExcluiAutorizacaoClick();
  void btnPesqOFClick();
  void btnPesqDestinatario1Click();
  void btnPesqInfoContribuinteClick();
  void btnPesqInfoFiscoClick();
  void edtOperacaoClick();
  void edtPresencaCompradorChange();
  void edtIntermediadorChange();
  void edtCNPJIntermediadorExit();
  void edtComboDestinatarioChange();
  void edtComboDestinatarioEnter();
  void edtComboDestinatarioCloseUp();
  // A key typed on the recipient picker: Backspace, Esc or a character (code 32 to 255).
  void edtComboDestinatarioKeyPress(int tecla, const std::string& texto);
  void edtTipoDescontoClick();
  void edtvalorDescontoExit();
  void edtDeducaoPorChange();
  void Fixar1Click();
  void FixaValor1Click();

  // Loaders.
  void CarregaDadosOperacaoFiscal();
  void CarregaTransportadora();
  void CarregaUF();
  void CarregaDestinatario(const std::string& textoPesquisa);
  // One recipient by CNPJ/CPF and/or id; raises "Destinatário com a situação inativa!".
  bool CarregaDestinatario(const std::string& cnpjCpf, const std::string& id);
  bool CarregaDadosEmpresa(const std::string& idEmp);
  void IncluiDadosDestinatario();
  void LimpaDadosDestinatario();
  static bool SuframaOK(const std::string& uf);

  // The totals pass over the item rows (each posted, not applied) and the invoice totals
  // (written, posted and applied; "Erro ao gravar totais da NF: " + cause).
  void CalculandoTotais();
  void GravaTotalNF(const std::string& pIDNF);

  // The defaults file of the operator: index stored under "PRESENCA"/"INTERMEDIADOR", -1 when
  // none.
  static int LeDefault(const std::string& chave);

  bool Estagio2() const;
  // Back to stage 1 (header only), as the recipient search does.
  void MostraCabecalho();
  std::string Modo() const { return modo_; }
  std::string TextoPesquisa() const { return pesquisa_; }

  // Top bar.
  QLabel *lblEmpresaAtiva = nullptr, *lblHomologacao = nullptr;
  QPushButton* btnFecharTopo = nullptr;
  // Header.
  QComboBox *edtOperacao, *edtFinalidade, *edtModelo, *edtPresencaComprador, *edtIntermediador,
      *edtComboDestinatario;
  QPushButton *btnPesqOF, *btnPesqDestinatario1;
  QLineEdit *edtTipoOperacao, *edtDataSaida, *edtHoraSaida, *edtCNPJIntermediador,
      *edtNomeIntermediador;
  QLabel *lblIntermediador, *lblCNPJIntermediador, *lblNomeIntermediador;
  QLineEdit *edtRazao, *edtFantasia, *edtIE, *edtContribuinte, *edtLogradouro, *edtNumero,
      *edtComplemento, *edtBairro, *edtCEP, *edtCidade, *edtUF;
  QPushButton *btnOK, *btnCancelar;
  // Stage 2.
  QWidget* pnlDetalhe;
  QTabWidget* pgcDetalhe;
  QWidget *tbsProdutos, *tbsFrete, *tbsOutras, *tbsImpostos, *tbsObservacoes, *tbsServicos,
      *tbsExportacao, *tbsImportacao, *tbsReferenciadas, *tbsAutorizacao;
  QTableView *gridProdutos, *gridNFRef, *gridAutorizacao;
  QLabel *lblTotalProdutos, *lblValorTotalProdutos;
  QPushButton *btnIncluir, *btnAlterar, *btnExcluir, *btnIncluirNFRef, *btnAlteraNFRef,
      *btnExcluirNFRef, *BitBtn2, *btnExcluiAutorizacao;
  QComboBox *edtTransportadora, *edtMeioTransporte, *edtFreteConta, *edtUsarEndereco, *edtUFVeiculo;
  QLineEdit *edtValorFrete, *edtVolQtde, *edtVolEspecie, *edtVolMarca, *edtVolNumero, *edtPesoB,
      *edtPesoL, *edtPlaca;
  QLineEdit *edtSeguro, *edtDespesas, *edtvalorDesconto;
  QComboBox* edtTipoDesconto;
  QLabel* lblPercDesconto;
  QLineEdit *edtValorPis, *edtValorCofins, *edtCSLL, *edtINSS;
  QPlainTextEdit *memInfoContribuinte, *memInfoFisco;
  QPushButton *btnPesqInfoContribuinte, *btnPesqInfoFisco;
  QComboBox *edtDeducaoPor, *edtDeducaoTipo, *edtRegimeEspecial;
  QLineEdit *edtValorDeducao, *edtDataPrestacao;
  QLabel* lblPercDeducao;
  QComboBox* edtUFEmbarque;
  QLineEdit *edtLocalEmbarque, *edtLocalDespacho;
  QLineEdit *edtDINumero, *edtDIDataRegistro, *edtDILocal, *edtDIData, *edtDICNPJAdquirente;
  QComboBox *edtDIUF, *edtDIForma, *edtDIUFAdquirente, *edtDIViaTransporte;
  QCheckBox *chkICMSPisCofins, *chkICMSDespesas, *chkIPIDespesas;
  QPushButton *btnResumoNFe, *btnFechar;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void MontaCabecalho(QWidget* corpo);
  void MontaDetalhe();
  void MostraEstagio1();
  void LigaCampos();
  void RecarregaListas();
  std::string Presenca() const;
  std::string NFID();
  void EditaNF();
  // Posts and applies the invoice row; false (with the cause) when the database refused it.
  bool GravaNF(std::string& causa);
  void AbreItem(const std::string& modo);
  void AtualizaMemos();
  void GravaDefault(const std::string& chave, int indice);

  Tdm& dm_;
  TdmNFe& dmNFe_;
  std::unique_ptr<TDBControles> ctl_;
  telanfe::TModeloColunas *modProdutos_ = nullptr, *modNFRef_ = nullptr, *modAutorizacao_ = nullptr;
  QTimer* Timer1 = nullptr;
  std::string modo_;
  std::string pesquisa_;
  bool carregandoDest_ = false;
  bool fechando_ = false;
  int nfListener_ = 0;
};

// The program-wide reference to the open composition form.
extern TfrmCadNFe* frmCadNFe;
