#pragma once
// TfrmNFe ("Gerenciamento NF-e"): the operator's daily screen over the company's invoices. The
// grid shows one page of rows at a time, read from the database with bound filters (status,
// period, a search column) over indexed columns, so a long history never loads whole. From
// here the operator marks invoices for emission, consults an invoice at SEFAZ, clones, deletes,
// cancels, prints the DANFE, the label or the mirror, saves the XML and asks for the e-mail.
//
// Screens of other units that the grid opens are reached through TTelasNFe: the program sets
// them; an empty entry makes its action report that the screen is not available.
//
// Sound behaviour where the documented screen went wrong:
// - "Excluir" refuses authorised ("1") and cancelled ("2") invoices, and one in processing.
// - the consultation settles an invoice in processing as the emission does (TDesfechoNFe): a
//   protocol only of its key and digest, a cancellation registered at SEFAZ as cancelled, an
//   invoice SEFAZ may still hold never back to "not issued";
// - "Nova Numeração NF-e" gives a not issued invoice a new number and key, after asking, as
//   the operator must do when SEFAZ says its number is another key's (539);
// - a failed start of the e-mail program ("Enviar XML por E-Mail") is reported;
// - the mirror print's edit of the invoice row is cancelled after printing.
//
// The consultation is the emission's own settling (TEmissaoNFe::ConsultaNFe), run in a
// background thread on a connection and a component of its own; the screen reads the stored
// outcome afterwards on the user-interface thread. When the screen opens, invoices left in
// processing are completed by such a run (CompletaEmProcessamento), and the missing XML files of
// authorised invoices are written again from their rows.

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "app/nfe/TEmissaoNFe.h"
#include "app/nfe/udmnfe.h"
#include "dfe/xml/pcnConversao.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QGroupBox;
class QAction;
class TKvWait;
class TfrmNFe;
class TModeloGridNFe;

// Entries to screens built elsewhere; the program fills them at start-up.
struct TTelasNFe {
  // The emission screen over the marked invoices, already loaded in dmNFe->cdsNF.
  std::function<void(TfrmNFe&)> Emitir;
  // The FS-DA re-send of the authorised XML of the invoice loaded in cdsNF.
  std::function<void(TfrmNFe&, const std::string& xmlAutorizado)> EmitirFSDA;
  // The composition screen: "I" a new invoice, "A" the invoice `idNF`.
  std::function<void(TfrmNFe&, const std::string& modo, const std::string& idNF)> CadNFe;
  // The emission-date dialog for an invoice not issued yet.
  std::function<void(TfrmNFe&, const std::string& idNF, const TDateTime& data)> DataEmissao;
};
extern TTelasNFe TelasNFe;

// The grid's query: the documented columns, the filters as bound parameters, one page.
struct TFiltroGridNFe {
  int Situacao = 0;  // cbSituacao item: 0 all, 1 "0", 2 "1", 3 "2", 4 "4", 5 "5", 6 "9"
  int Periodo = 0;   // 0 NF_DATA_LANCAMENTO, 1 NF_DATA_EMISSAO
  TDateTime De, Ate;
  int Pesquisa = 0;  // cbPesquisa item
  bool Contem = false;
  std::string Texto;
  std::string Ordem = "NF_ID";  // a column of the grid
  bool Decrescente = false;
  int Pagina = 0;  // 0-based
};
inline constexpr int kLinhasPaginaNFe = 200;
// Reopens `cds` on one page (plus one row, which tells there is a next page) of the active
// company's invoices; returns whether the page has rows. Raises EDatabaseError.
bool AbrePaginaGridNFe(TClientDataSet& cds, const std::string& idEmpresaAtiva,
                       const TFiltroGridNFe& f);

class TfrmNFe : public QDialog {
 public:
  explicit TfrmNFe(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmNFe() override;

  // Operations of the screen.
  bool FiltraDados();
  bool CarregandoNFe(const std::string& idNF);
  bool CarregaDadosEmpresa(const std::string& IdEmpresa);
  void ConfigurandoZuza(TpcnTipoEmissao tEmissao, TZUZaNFe& Zuza);
  // Prepares the component and the DANFE for the current row: the XML handed back is the
  // authorised invoice, or the cancellation event of a cancelled one.
  bool CarregaDanfe(std::string& XML, int Modelo, const std::string& NomeArquivo);
  // The consultation, synchronous (SetConsulta) or in the background with the wait panel
  // (popConsultarNFeClick; ConsultaEmAndamento tells when it ended).
  bool SetConsulta();
  void popConsultarNFeClick();
  bool ConsultaEmAndamento() const { return consultando_; }
  // When the screen opens: the company's invoices left in processing are consulted at SEFAZ and
  // completed in the background (TEmissaoNFe::CompletaEmProcessamento, with a connection of its
  // own), behind the wait panel; the problems are shown when it ends.
  void CompletaEmProcessamento();
  void Setaguarde(bool ligado);

  // Actions.
  void gridPrincipalCellClick(int linha, int coluna);
  void btnEmitirClick();
  // "Emitir" with nothing marked: offers the not-issued filter (or says to mark, when it is on).
  void OfereceNaoEmitidas();
  void btnCancelarClick();
  void btnNovoClick();
  void btnAlterarClick();
  void btnExcluirClick();
  void ClonarNotaFiscal1Click();
  void SalvarXML1Click();
  void SalvarXMLCancelado1Click();
  void EnviarXMLporEMail1Click();
  void EnviarNFeemitidaFSDA1Click();
  void CopiarConteudodaColuna1Click();
  void InformarDataEmissao1Click();
  // "Nova Numeração NF-e": after asking, a not issued invoice that has a number gets a new number
  // and key at its next emission (NovaNumeracaoNFe); the question names the key SEFAZ said holds
  // the number, when it said so.
  void NovaNumeracaoNFe1Click();
  void Danfe1Click();
  void Etiqueta1Click();
  void EspelhodaNota1Click();
  // "Salvar Danfe": the DANFE in PDF, also of a cancelled invoice; "Salvar Cancelamento em PDF":
  // the cancellation event's print.
  void SalvarDanfe1Click();
  void SalvarCancelamentoPDF1Click();
  void OrdenaPor(const std::string& campo);
  void ProximaPagina();
  void PaginaAnterior();
  void cbPesquisaChange();

  // The marks of the emission (ids), kept across pages and filters.
  const std::set<int64_t>& Marcadas() const { return marcadas_; }
  // Moves the grid cursor to the invoice; false when it is not on the page.
  bool Seleciona(int64_t idNF);

  // Run after every component set-up of this screen (tests point the component at their server).
  std::function<void(TZUZaNFe&)> AposConfigurandoZuza;
  // Asked for a file name in the save dialog; tests replace it (empty: cancelled).
  std::function<std::string(const std::string& nomeProposto)> PerguntaArquivo;
  // The same for a PDF (titled and filtered for it, in the documents folder).
  std::function<std::string(const std::string& nomeProposto)> PerguntaArquivoPDF;

  Tdm& dm;
  std::unique_ptr<TdmNFe> dmNFeProprio;
  TZUZaNFe ZUZaNFe1;
  TZUZaNFeDANFEFR Danfe;
  TZUZaNFeDANFeNotas NotasDanfe;
  TDANFeEventos EventosDanfe;
  // The per-user layout file of the grid.
  std::string ArquivoLayout;

  // Controls (object names as the screen knows them).
  QLabel* lblTitulo = nullptr;
  QComboBox *cbSituacao = nullptr, *cbPeriodo = nullptr, *cbPesquisa = nullptr;
  QDateEdit *edtDe = nullptr, *edtAte = nullptr;
  QLineEdit* edtPesquisa = nullptr;
  QRadioButton *rbComecaCom = nullptr, *rbContem = nullptr;
  QPushButton *btnPesquisar = nullptr, *btnAtualizar = nullptr;
  QGroupBox* gbFiltro = nullptr;
  QTableView* gridPrincipal = nullptr;
  QPushButton *btnEmitir = nullptr, *btnCancelar = nullptr, *btnNovo = nullptr,
              *btnAlterar = nullptr, *btnExcluir = nullptr, *btnFechar = nullptr;
  QToolButton* btnImprimir = nullptr;
  QPushButton *btnPaginaAnterior = nullptr, *btnProximaPagina = nullptr;
  QLabel* lblPagina = nullptr;
  QFrame* pnlAguarde = nullptr;
  QMenu *popGrid = nullptr, *popImprimir = nullptr;
  QAction *popConsultarNFe = nullptr, *SalvarDanfe1 = nullptr, *SalvarCancelamentoPDF1 = nullptr,
          *SalvarXML1 = nullptr, *SalvarXMLCancelado1 = nullptr, *EnviarXMLporEMail1 = nullptr,
          *EnviarNFeemitidaFSDA1 = nullptr, *ClonarNotaFiscal1 = nullptr,
          *CopiarConteudodaColuna1 = nullptr, *InformarDataEmissao1 = nullptr,
          *NovaNumeracaoNFe1 = nullptr, *EspelhodaNota1 = nullptr, *Danfe1 = nullptr,
          *Etiqueta1 = nullptr;

  TFiltroGridNFe Filtro;  // what the controls said at the last FiltraDados

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  struct TConsulta;
  void MontaTela();
  void FormShow();
  void LeFiltro();
  void AtualizaPagina();
  std::string Campo(const char* nome) const;  // of the grid's current row
  bool TemLinha() const;
  void ComoAtencao(const std::function<void()>& acao);
  // Consultation steps on the user-interface thread.
  bool PreparaConsulta(TConsulta& c);
  void ConcluiConsulta(TConsulta& c);
  void MostraProblemas(const std::vector<TErroEmissao>& erros);
  void ImprimeEventoCancelamento(const std::string& xml, bool pdf);
  void PreparaDanfe(int Modelo, const std::string& emitida);
  std::string PastaDocumentosEmpresa() const;
  void GravaArquivo(const std::string& arquivo, const std::string& conteudo);

  bool mostrado_ = false;
  std::set<int64_t> marcadas_;
  bool temProxima_ = false;
  int64_t idExtra_ = -1;
  std::atomic<bool> consultando_{false};
  std::atomic<bool> pare_{false};
  std::thread thread_;
  std::unique_ptr<TKvWait> espera_;
  std::unique_ptr<TModeloGridNFe> modelo_;
};

// The program-wide reference to the open management screen.
extern TfrmNFe* frmNFe;
