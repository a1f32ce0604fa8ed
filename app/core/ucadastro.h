#pragma once
// TfrmCadastro: the behaviour every register form shares. A register is a modal window over one
// data set of the main data module: a list tab (search bar and a read-only grid) and a data tab
// (data-aware controls), with "Novo", "Alterar", "Excluir", "Atualizar", "Gravar", "Cancelar"
// and, when it is opened as a picker, "Selecionar". A register describes itself in a
// TDefCadastro (table, controls, search clauses, required fields, messages); the form does the
// rest.
//
// Searches bind the operator's text as a parameter (the "%" and "_" typed keep their LIKE
// meaning); nothing typed becomes part of a statement. Uniqueness is kept by the database: the
// form checks it before saving for an early message and gives the same message when the
// database refuses the row. A save or delete the database refuses leaves the row as it was
// before the attempt, ready to be corrected (save) or still listed (delete).
//
// Handlers raise ECadastro with the operator-facing text; a click shows it in an "Atenção" box.
// ChamaForm runs the form modally and returns the value chosen with "Selecionar", or "" when
// the form was closed without choosing. Closing it (Escape, its close button) while a row holds
// typed changes asks first (TMensagem::ConfirmaSairSemGravar); leaving cancels the row. After a
// save the list shows the saved row, also when the search in use would not list it.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"
#include "platform/ui/TRetratoRegistro.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class QFormLayout;
class QVBoxLayout;
class QPlainTextEdit;
class Tdm;
class TDBControles;
class TDataSetModel;
class TfrmCadastro;
class TDelegateFigura;

// Whether the data set holds a row being edited or inserted.
inline bool Editando(const TClientDataSet& cds) {
  return cds.State() == TDataSetState::dsEdit || cds.State() == TDataSetState::dsInsert;
}

class ECadastro : public std::runtime_error {
 public:
  explicit ECadastro(const std::string& msg) : std::runtime_error(msg) {}
};

using TItensCombo = std::vector<std::pair<std::string, std::string>>;  // (caption, stored value)

enum class TTipoControle {
  tcEdit,    // line edit bound to the field
  tcMemo,    // multi-line text bound to the field
  tcCombo,   // fixed items (caption, stored value)
  tcLookup,  // items filled by the register (key as item data)
  tcSenha,   // password box not bound to the data set
  tcCheck    // check box: Itens[0] (its caption, the value when checked), Itens[1] (-, unchecked)
};

struct TCampoCadastro {
  std::string Nome;    // object name of the control ("edtNome")
  std::string Campo;   // field of the data set (empty for unbound controls)
  std::string Titulo;  // caption beside the control
  TTipoControle Tipo = TTipoControle::tcEdit;
  int Tamanho = 0;  // maximum characters (0: none)
  TItensCombo Itens;
};

// A line edit of a register's field table.
inline TCampoCadastro CampoEdit(const char* nome, const char* campo, const char* titulo,
                                int tamanho) {
  return TCampoCadastro{nome, campo, titulo, TTipoControle::tcEdit, tamanho, {}};
}

struct TObrigatorio {
  std::string Controle;
  std::string Mensagem;
};

struct TUnicidade {
  std::string Campo;     // the rule's column: checked only when its value changed
  std::string Controle;  // receives the focus
  std::string Mensagem;
  // The existence check of the main data module for the value now in the row.
  std::function<bool(TfrmCadastro&)> Existe;
};

struct TCampoPesquisa {
  std::string Titulo;    // item of the field chooser
  std::string Clausula;  // condition text before the pattern parameter
};

enum class TModoPesquisa { mpTodos = 0, mpComecaCom = 1, mpContem = 2 };

struct TDefCadastro {
  std::string Nome;    // object name of the form ("frmCadUF")
  std::string Titulo;  // register title; empty keeps the window's design caption
  std::string CaptionProjeto;
  bool Antigo = false;  // the older look: framed window, button panel with "Fechar"
  TClientDataSet* cds = nullptr;
  std::string CampoChave;         // key column
  std::string ProcedimentoChave;  // GERA_ID_ procedure; empty: the operator types the key
  std::string CampoEmpresa;       // per-company column (set to idEmpresa on creation)
  std::string CampoSituacao;      // status column ("A" on creation)
  // The list draws the status column as the active/inactive picture, this many pixels from the
  // cell's left edge and one below its top (0: the column shows its text).
  int FiguraSituacaoX = 0;
  bool SituacaoPrimeira = false;  // the status column comes first in the list
  // Base SELECT; a per-company base ends with its company condition (bound, see BaseEmpresa).
  std::string SelectBase;
  bool BaseEmpresa = false;  // the base SELECT ends with "= :pEmpresa"
  bool BaseTemWhere = false;
  // Status or type filter ("Situação", "Tipo"): items after "Todos", and its condition.
  std::string FiltroTitulo;
  TItensCombo FiltroItens;
  std::string FiltroCondicao;  // " where u.usu_status = "
  // With a filter and no WHERE in the base, a field clause is preceded by " where "/" and ".
  bool ClausulaPrecedida = false;
  std::vector<TCampoPesquisa> Pesquisa;  // "Nenhum" is added last
  bool SemPesquisa = false;              // no search bar at all
  TModoPesquisa ModoInicial = TModoPesquisa::mpComecaCom;
  bool MantemTexto = false;      // the box keeps its text when it becomes usable
  bool AtualizaAoMudar = false;  // a change of mode or field runs the search
  std::vector<TCampoCadastro> Campos;
  // The list's columns in order, (field, title); empty: every field, titled by the controls.
  std::vector<std::pair<std::string, std::string>> ColunasLista;
  std::vector<TObrigatorio> Obrigatorios;
  bool ObrigatorioSemTrim = false;
  std::optional<TUnicidade> Unicidade;
  // Message when the database refuses a duplicate key ("" : the save-failure text).
  std::string MensagemDuplicado;
  std::function<std::string(const std::string& causa)> FalhaGravar;
  std::function<std::string(TClientDataSet&)> PerguntaExcluir;
  std::string PrefixoFalhaExcluir;
  std::string CampoRetorno;  // "Selecionar" returns this column; empty: not a picker
  bool Guardado = false;     // "Selecionar" does nothing on an empty list
  bool SelecionarSegueLinhas = false;
  std::string FocoNovo;                                      // control focused by "Novo"/"Alterar"
  std::vector<std::pair<std::string, std::string>> Padroes;  // field defaults on "Novo"
  // The buttons follow only whether the list has rows; the panel is disabled while editing.
  bool BotoesSoLinhas = false;
  // The register places the data controls itself (pages of its own) instead of one form.
  bool LayoutProprio = false;
};

class TfrmCadastro : public QDialog {
 public:
  TfrmCadastro(Tdm& dm, TDefCadastro def, QWidget* parent = nullptr);
  ~TfrmCadastro() override;

  // Header (newer look) and toolbar.
  QLabel *lblTitulo = nullptr, *lblEmpresaAtiva = nullptr;
  QPushButton *btnMinimizar = nullptr, *btnMaximizar = nullptr, *btnFechar = nullptr;
  QPushButton *btnNovo, *btnAlterar, *btnExcluir, *btnAtualizar, *btnGravar, *btnCancelar,
      *btnSelecionar;
  // List tab.
  QWidget *tsLista, *tsDados;
  QComboBox* cbCampo = nullptr;  // field chooser, "Nenhum" last
  QRadioButton *rbTodos = nullptr, *rbComecaCom = nullptr, *rbContem = nullptr;
  QLineEdit* edtPesquisa = nullptr;
  QPushButton* btnPesquisa = nullptr;
  QComboBox* cbFiltro = nullptr;  // status or type filter
  QTableView* grid;

  // The control of a data field by its object name (null when absent).
  QWidget* Controle(const std::string& nome) const;
  // Text the operator sees in a control (edit, memo, combo, password).
  std::string TextoControle(const std::string& nome) const;
  const TDefCadastro& Def() const { return def_; }
  TClientDataSet& DataSet() { return *def_.cds; }
  Tdm& dm() { return dm_; }

  std::string ChamaForm(bool iPesquisa);
  std::string Selecao() const { return selecao_; }

  // Handlers (raise ECadastro).
  void FormShow();
  virtual void btnNovoClick();
  virtual void btnAlterarClick();
  virtual void btnExcluirClick();
  virtual void btnAtualizarClick();
  virtual void btnGravarClick();
  virtual void btnCancelarClick();
  void btnPesquisaClick();
  void rbTodosClick();
  virtual void btnSelecionarClick();
  void btnFecharClick();
  void btnMinimizarClick();
  void btnMaximizarClick();
  void TituloClick(int coluna);
  // Runs the search; true when the list holds at least one row.
  bool FiltraDados();
  virtual void ControlDetail(bool editando);
  // Whether the row being edited differs from what it held when "Novo" or "Alterar" opened it.
  virtual bool TemAlteracoes();
  void reject() override;

 protected:
  // True when the form may close: nothing typed, or the operator chose to leave without saving.
  bool PodeSair();
  // After a save: the list shows the row of that key and selects it.
  void MostraGravado(const TDBValue& chave);
  // Enables the search box and its button as the mode and the field chooser say.
  void HabilitaPesquisa();
  // Whether a required-field rule applies now (the user's password only on a new user).
  virtual bool ObrigatorioAtivo(const TObrigatorio&) const { return true; }
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  // Hooks of registers with more to do.
  virtual void AntesDeGravar() {}
  virtual void DepoisDeGravar() {}
  virtual void DepoisDeCancelar() {}
  virtual void AoAtualizar() {}
  // Runs a handler and shows its failure.
  void Protegido(const std::function<void()>& f);
  void Foca(const std::string& controle);
  void Aplica(const std::string& contexto);
  void LigaGrade();
  void ColunaSituacao();

  Tdm& dm_;
  TDefCadastro def_;
  std::unique_ptr<TDBControles> ctl_;
  std::unique_ptr<TDataSetModel> model_;
  TDelegateFigura* figuraSituacao_ = nullptr;  // owned by the grid
  int colunaFigura_ = -1;
  std::vector<std::pair<std::string, QWidget*>> controles_;
  QFormLayout* formDados_ = nullptr;
  QVBoxLayout* layoutDados_ = nullptr;  // holds formDados_; pages of a register go here
  std::string selecao_;
  bool mostrou_ = false;
  std::vector<int> memoListeners_;
  TRetratoRegistro retrato_;  // the row as editing began
};

// The picker caller contract: creates the register form, keeps it in its open-instance
// reference while it runs, and clears the reference also when the run ends by an exception.
template <class T>
std::string ChamaCadastro(T*& referencia, Tdm& dm, bool iPesquisa, QWidget* parent = nullptr) {
  T form(dm, parent);
  referencia = &form;
  struct TLimpa {
    T*& r;
    ~TLimpa() { r = nullptr; }
  } limpa{referencia};
  return form.ChamaForm(iPesquisa);
}
