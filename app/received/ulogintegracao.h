#pragma once
// TfrmLogIntegracao ("Log de Integração"): the integration log between two days, both whole days
// included, optionally narrowed by a text at the start of or anywhere in the file name, the
// order number or the occurrence; the detail lines of the entry under the cursor below it.
//
// "Atualizar" (and the search button, and choosing "Todos") reads the log on a connection of its
// own in the background while the wait panel shows; the grid is detached meanwhile and a second
// press waits for the first. The typed text is a bound value. A failure reads "Erro. " and the
// reason in the "Atenção" box.

#include <QDate>
#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class TDataSetModel;
class Tdm;
class TdmCustVerdanta;
namespace tela_ferramenta {
class TEspera;
class TTrabalhoFundo;
}  // namespace tela_ferramenta

class TfrmLogIntegracao : public QDialog {
 public:
  TfrmLogIntegracao(Tdm& dm, TdmCustVerdanta& dados, QWidget* parent = nullptr);
  ~TfrmLogIntegracao() override;

  // What a search asks for, read from the screen before the background run.
  struct TFiltro {
    QDate De, Ate;
    int Campo = 3;  // 0 file name, 1 order number, 2 occurrence, 3 "Nenhum", 4 empty
    int Modo = 1;   // 0 "Todos", 1 "Começa com", 2 "Contém"
    std::string Texto;
  };
  TFiltro Filtro() const;
  // Reopens the module's log set with the search (on whatever connection the set has); true
  // when rows came back. A database error reads "Erro. " and its text.
  static bool getDados(TdmCustVerdanta& dados, const TFiltro& f);

  void btnAtualizarClick();
  void btnPesquisaClick() { btnAtualizarClick(); }
  void rbTodosClick();
  void btnFecharClick();
  bool aguarde() const { return aguarde_; }
  void setAguarde(bool on);
  bool Ocupado() const;

  QComboBox* cbCampo = nullptr;
  QRadioButton *rbTodos = nullptr, *rbComecaCom = nullptr, *rbContem = nullptr;
  QLabel* lblPesquisa = nullptr;
  QLineEdit* edtPesquisa = nullptr;
  QPushButton *btnPesquisa = nullptr, *btnAtualizar = nullptr, *btnFechar = nullptr;
  QDateEdit *edtDe = nullptr, *edtAte = nullptr;
  QTableView *gridPrincipal = nullptr, *gridDados = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Liga();
  void Desliga();
  Tdm& dm_;
  TdmCustVerdanta& dados_;
  std::unique_ptr<TDataSetModel> modelLog_, modelDados_;
  std::unique_ptr<tela_ferramenta::TEspera> espera_;
  bool aguarde_ = false;
  // last: its thread is waited for before anything it uses goes
  std::unique_ptr<tela_ferramenta::TTrabalhoFundo> trabalho_;
};
