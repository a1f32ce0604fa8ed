#pragma once
// TfrmDFe ("DF-e - Manifesto Destinatário"): the NF-e and CT-e that other companies issued to
// the active company, as the distribution stored them. The operator filters and searches the
// list, marks rows and, from here, runs the distribution query, manifests the marked rows,
// prints the DANFE or DACTE of the current row, saves the marked rows' XML, downloads the full
// NF-e by its key, and opens the event list and the public-portal reader.
//
// The screen creates the received-document store on showing and frees it on closing; the
// screens it opens work on that store.
//
// Sound behaviour where the documented screen went wrong:
// - the list is read on a worker with a connection of its own and loaded into the grid on the
//   interface thread; a failed read is reported ("Erro. " and the reason), not shown as an
//   empty list;
// - "Salvar XML" reads and writes on a worker, names the files only by 44-digit keys and says
//   what was written and what failed;
// - the download by key runs on a worker; its set-up failures are reported;
// - one background run at a time, and the screen does not close while one goes on.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTableView;
class Tdm;
class TdmDFe;
class TDataSetModel;
class TZUZaNFe;
class TZUZaNFeDANFEFR;
class TConsultaDistribuicaoDFe;
class TfrmConsultaDFe;
class TfrmEnviaEvento;
namespace cte {
class TZUZaCTe;
}
class TZUZaCTeDACTEFR;
struct TFiltroDFe;
namespace tela_ferramenta {
class TEspera;
class TTrabalhoFundo;
}  // namespace tela_ferramenta

class TfrmDFe : public QDialog {
 public:
  explicit TfrmDFe(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmDFe() override;

  TdmDFe* dmDFe() const { return dmDFe_.get(); }

  // The list and its controls.
  TFiltroDFe Filtro() const;
  void FiltraDados();  // on the interface thread
  void btnAtualizarClick();
  void BloqueiaPaineis(bool bloqueia);
  void cbPesquisaChange();
  void cbkTipoDocCTeClick();
  void cbkSelecionaTodosClick();
  void gridPrincipalCellClick(int coluna);
  void gridPrincipalTitleClick(int coluna);
  bool Ocupado() const;

  // Actions.
  void btnConsultarDFeClick();
  void btnManifestarClick();
  void Manifesta(const std::string& letra);
  void PreparaManifesto(const std::string& letra);
  void btnDanfeDacteClick();
  void PreparaImpressao(bool cte);
  void btnGravarXMLLocalClick();
  void btnEventosClick();
  void Fazerdownloadarquivoxml1Click();
  void ConsultarNFenoportal1Click();

  QFrame *pnBotoes = nullptr, *pnPesquisa = nullptr;
  QPushButton *btnConsultarDFe = nullptr, *btnManifestar = nullptr, *btnAtualizar = nullptr,
              *btnDanfeDacte = nullptr, *btnGravarXMLLocal = nullptr, *btnEventos = nullptr;
  QPushButton *btnMinimizar = nullptr, *btnMaximizar = nullptr, *btnFechar = nullptr;
  QComboBox *cbPesquisa = nullptr, *cbSituacao = nullptr, *cbPeriodo = nullptr;
  QLineEdit* edtPesquisa = nullptr;
  QPushButton* btnPesquisa = nullptr;
  QRadioButton *rbComeca = nullptr, *rbContem = nullptr;
  QGroupBox* gbFiltro = nullptr;
  QDateEdit *edtDe = nullptr, *edtAte = nullptr;
  QCheckBox *cbkTipoDocNfe = nullptr, *cbkTipoDocCTe = nullptr, *cbkSomenteTomadorServico = nullptr,
            *cbkSelecionaTodos = nullptr;
  QTableView* gridPrincipal = nullptr;
  QPushButton *btnPrimeiro = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr,
              *btnUltimo = nullptr;
  QLabel* lblEmpresaAtiva = nullptr;
  QMenu *PopManifestar = nullptr, *PopupMenuDownload = nullptr;
  QAction *CinciadaOperao1 = nullptr, *ConfirmarOperao1 = nullptr,
          *DesconhecimentodaOperao1 = nullptr, *DesconhecimentodaOperao2 = nullptr,
          *DesacordoCTe1 = nullptr, *Fazerdownloadarquivoxml1 = nullptr,
          *ConsultarNFenoportal1 = nullptr;
  QFrame* pnCarregando() const;

  // The printing components.
  std::unique_ptr<TZUZaNFe> NFeDanfe;
  std::unique_ptr<TZUZaNFeDANFEFR> Danfe;
  std::unique_ptr<cte::TZUZaCTe> CTeDacte;
  std::unique_ptr<TZUZaCTeDACTEFR> Dacte;

  // The per-user layout file.
  std::string ArquivoLayout;

  // Seams of the program and the tests.
  // The folder dialog of "Salvar XML": the chosen folder, empty when cancelled.
  std::function<std::string()> EscolhePasta;
  // The print itself (the preview); set: called instead, after the set-up.
  std::function<void(bool cte)> Imprime;
  // Adjusts the runs of the screens opened here and of the download (servers, schemas).
  std::function<void(TConsultaDistribuicaoDFe&)> PreparaRun;
  // Called with each screen opened here before it runs (tests drive it).
  std::function<void(TfrmConsultaDFe&)> AoAbrirConsulta;
  std::function<void(TfrmEnviaEvento&)> AoAbrirEnvio;
  // The public-portal reader of a document (id, key); unset: not available here.
  std::function<void(const std::string& idDFe, const std::string& chave)> AbrePortal;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Liga();
  void Desliga();
  void SetAguarde(bool on);
  std::string Campo(const char* nome) const;
  bool ListaVazia() const;
  void SincronizaAtual();

  Tdm& dm_;
  std::unique_ptr<TdmDFe> dmDFe_;
  std::unique_ptr<TDataSetModel> model_;
  std::unique_ptr<tela_ferramenta::TEspera> espera_;
  bool mostrado_ = false;
  // last: its thread is waited for before anything it uses goes
  std::unique_ptr<tela_ferramenta::TTrabalhoFundo> trabalho_;
};
