#pragma once
// TfrmCadOperacaoFiscal ("Cadastro de Operação Fiscal"): the company's fiscal operations, with
// the default tax situations and rates that the invoice items take, the special-case flags and
// the CFOP codes allowed with each operation. Which tax groups a situation shows is decided on
// the situation's code (never on the text a lookup shows); hidden groups are zeroed when the
// operator picks a situation. A service operation keeps no ICMS situation or rates, a goods
// operation no service rates. The CFOP rows are cached and reach the database with "Gravar";
// "Cancelar" drops them with the operation's changes.

#include <memory>

#include "app/core/ucadastro.h"

class QCheckBox;
class QGroupBox;
class QTabWidget;
class TacCFOP;

class TfrmCadOperacaoFiscal : public TfrmCadastro {
 public:
  explicit TfrmCadOperacaoFiscal(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadOperacaoFiscal() override;
  static TDefCadastro Definicao(Tdm& dm);

  // What a situation code shows.
  struct TGruposICMS {
    bool motivoDesoneracao = false, importacao = false, reducaoBase = false, substituicao = false,
         aliquota = false;
  };
  static TGruposICMS RegraCST(const std::string& cst, bool importacaoExportacao);
  static TGruposICMS RegraCSOSN(const std::string& csosn);
  static bool RegraIPI(const std::string& cst);        // taxation type and rate
  static bool RegraPISCOFINS(const std::string& cst);  // rate and taxation type
  // "N" and "C" use the CST, any other regime the CSOSN.
  static bool RegimeCST(const std::string& regime) { return regime == "N" || regime == "C"; }

  QTabWidget* pgcDados = nullptr;
  QRadioButton *rbConsumidorFinal, *rbZonaFranca, *rbComplemento, *rbDevolucao, *rbImportExport;
  QPushButton* btnDesmarcarTodos;
  QGroupBox *gbConfiguracaoII, *gbAliquota, *gbReducaoBase, *gbSubstituicao, *gbImportacao,
      *gbAliquotaSimples, *gbIPITipo, *gbIPIAliquota, *gbPISTipo, *gbPISAliquota, *gbCOFINSTipo,
      *gbCOFINSAliquota;
  QLabel *lblMotivoDesoneracao, *lblModBaseICMS = nullptr, *lblPercICMS, *lblPercIPI, *lblPercPIS,
                                *lblPercCOFINS;
  QLineEdit *edtCFOP, *edtDescricaoCFOP;
  QPushButton *btnPesquisaCFOP, *btnAdicionarCFOP, *btnExcluirCFOP, *btnObsFisco,
      *btnObsContribuinte;
  QTableView* gridCFOP;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnCancelarClick() override;
  void btnGravarClick() override;
  void btnSelecionarClick() override;
  // Handlers of the data tab.
  void edttipoOperacaoChange();
  void edtSTBICMSChange(bool clique);
  void edtSTBCSOSNChange(bool clique);
  void edtSTBIPIChange(bool clique);
  void edtSTBPISChange(bool clique);
  void edtSTBCOFINSChange(bool clique);
  void ModBaseChange();
  void TipoTributacaoChange();
  void RadioClick();
  void btnDesmarcarTodosClick();
  void chkServicoClick();
  void edtCFOPExit();
  void btnPesquisaCFOPClick();
  void btnAdicionarCFOPClick();
  void btnExcluirCFOPClick();
  void btnObsClick(bool fisco);
  // Reloads the lookup lists (each activation of the form).
  void CarregaListas();

 protected:
  void AntesDeGravar() override;
  void DepoisDeGravar() override;
  void changeEvent(QEvent* e) override;

 private:
  QComboBox* Combo(const char* nome) const;
  void Preenche(QComboBox* c, const std::string& sql, bool codigoNoTexto);
  void Regime();
  void CarregaCFOP(int64_t idOperacao);
  void BuscaCFOP(const std::string& codigo);
  void Zera(const char* campo);
  std::unique_ptr<TacCFOP> cfop_;
  std::unique_ptr<TDataSetModel> modelCFOP_;
};

extern TfrmCadOperacaoFiscal* frmCadOperacaoFiscal;
