#pragma once
// TfrmSelEmpresa: the company selection that follows the login and the main menu's change of
// company. It lists the active companies of the main data module's `cdsSelEmpresa`; choosing
// one fills the working context (ContextoTrabalho.h), tells the main window through
// OnEmpresaSelecionada, puts the company logo (a JPEG in EMP_LOGO, else "tessaly_nfe.png" beside
// the program) on the label given as `imgLogo`, and closes. Cancelling, or closing with no
// company chosen, ends the program. A logo that cannot be decoded gives the warning
// "Não foi possível carregar o logotipo." and the program goes on without it.

#include <QDialog>
#include <functional>

class QPushButton;
class QTableView;
class QLabel;
class QFrame;
class TClientDataSet;
class TDataSetModel;

class TfrmSelEmpresa : public QDialog {
 public:
  explicit TfrmSelEmpresa(TClientDataSet& cdsSelEmpresa, QWidget* parent = nullptr);
  ~TfrmSelEmpresa() override;

  QLabel* lblTitulo = nullptr;
  QTableView* gridSelEmpresa = nullptr;
  QPushButton* btnSelecionar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnCadastrarEmpresa = nullptr;
  QFrame* pnCarregando = nullptr;

  // Where the logo goes (the main window's imgLogo); none: the logo is not loaded.
  QLabel* imgLogo = nullptr;
  // The main window enables its invoice commands here.
  std::function<void()> OnEmpresaSelecionada;
  // Opens the company register; while unset "Cadastrar Empresa" stays disabled.
  std::function<void()> OnCadastrarEmpresa;

  bool CarregaEmpresas();
  void btnSelecionarClick();
  void btnCancelarClick();
  void btnCadastrarEmpresaClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CarregaLogo();
  TClientDataSet& cds_;
  TDataSetModel* model_ = nullptr;
};
