#pragma once
// TfrmNFSe ("NFS-e - Nota Fiscal de Serviço Eletrônica"): the operator's list of the company's
// service invoices, filtered by period, status and an optional search (every value bound, the
// search pattern too). From here the operator creates and edits notes not yet issued, marks
// notes of status "0" and emits them (the batch screen), cancels an issued note, asks the
// provider about a note and prints its DANFSe. Its pop-up menu clones a note (a new note of
// status "0" with the same taker, service and lines) and sends an issued or cancelled note to
// its taker by e-mail (the XML and the DANFSe PDF, through the company's e-mail account).
//
// "Excluir" deletes a note not issued, with its lines, in one transaction; a note whose RPS
// number was already reserved by a send is kept: the municipality may have received it. While
// an action runs the toolbar is disabled; it is enabled again however the action ends.
//
// A note in doubt ("4": a send whose reply was lost, a program that died between sending and
// storing, a cancellation whose reply was lost) is settled with the municipality when the list
// opens, in the background on a connection of its own (TEmissaoNFSe::CompletaEmDuvida), while the
// toolbar waits; "Consultar NFS-e" settles one at once. "Excluir" and "Clonar" refuse a note in
// doubt and say why; its RPS column shows the RPS it went out under. A note in doubt whose RPS
// the municipality holds for another service's note says so with both values and offers "Liberar
// RPS". A note in doubt is settled where it went (TProvedorDaNota); when the company's
// municipality changed since, the opening says which.
//
// The DANFSe is made by FabricaDANFSe (the program's report component); without one, printing
// says it is not available. The report gets the note's own environment and its cancelled state.

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/nfse/internal/RegistroNFSe.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class Tdm;
class TRAZeROVaZ;
class TRAZeROVaZDANFSeClass;
class TEmissaoNFSe;
class TfrmEmissaoNFSeLote;
class TfrmCadNotaServico;
class TfrmCancelamentoNFSe;
class TfrmNFeOcorrencias;

// The program's DANFSe report, made for each print; unset: none.
extern std::function<std::unique_ptr<TRAZeROVaZDANFSeClass>()> FabricaDANFSe;

class TfrmNFSe : public QDialog {
 public:
  explicit TfrmNFSe(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmNFSe() override;

  bool FiltraDados();
  void MarcaNota(int linha);
  std::vector<int64_t> Marcadas() const;
  int64_t IdAtual() const;
  std::string SituacaoAtual() const;
  void Seleciona(int64_t id);

  void btnNovoClick();
  void btnAlterarClick();
  void btnEmitirClick();    // raises with the operator's text
  void btnCancelarClick();  // raises with the operator's text
  void ImprimeDANFSe();     // raises with the operator's text
  void ConsultarNFSe1Click();
  void btnExcluirClick();         // raises with the operator's text
  void ClonarNotaFiscal1Click();  // raises with the operator's text
  void EnviarEmail1Click();       // raises with the operator's text
  // A note in doubt whose RPS the municipality holds for another service's note: after a
  // confirmation naming that note's number and value, the RPS is released (TEmissaoNFSe::
  // LiberaRps) and the note waits to be emitted with a new one. Raises with the operator's text.
  void LiberarRps1Click();
  void Ocorrencias1Click();  // the current note's occurrences
  // What the operator is told at the opening when notes in doubt went to another municipality
  // than the company's of today (they are settled where they went); empty when none did.
  std::string AvisoMunicipioMudou();

  // Hooks of the screens this one opens (tests drive them; each runs after its screen is made
  // and before it is shown).
  std::function<void(TfrmEmissaoNFSeLote&)> AoAbrirEmissao;
  std::function<void(TfrmCadNotaServico&)> AoAbrirEditor;
  std::function<void(TfrmCancelamentoNFSe&)> AoAbrirCancelamento;
  std::function<void(TfrmNFeOcorrencias&)> AoAbrirOcorrencias;
  // Called right after the set-up of the list's own component (consultation, print, the
  // settling of the notes in doubt).
  std::function<void(TRAZeROVaZ&)> AposConfigurar;
  // Called on the interface thread when the settling of the notes in doubt has ended.
  std::function<void()> OnEmDuvidaLiquidadas;

  // Starts the settling of the company's notes in doubt; false when there is none.
  bool LiquidaEmDuvida();
  bool Consultando() const { return consultando_; }

  QLabel *lblEmpresaAtiva, *pnAmbiente, *lblConsultando;
  QComboBox *cbPeriodo, *cbSituacao, *cbPesquisa;
  QDateEdit *edtDe, *edtAte;
  QLineEdit* edtPesquisa;
  QRadioButton *rbComeca, *rbContem;
  QTableWidget* gridPrincipal;
  QPushButton *btnNovo, *btnAlterar, *btnExcluir, *btnAtualizar, *btnEmitir, *btnCancelar,
      *btnImprimir, *btnConsultar, *btnFechar;
  QMenu *PopImprimir, *PopGrade;
  QAction *ConsultarNFSe1, *ClonarNotaFiscal1, *EnviarEmail1, *LiberarRps1, *Ocorrencias1;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void AtualizaBotoes();
  std::string RpsOcupadoAtual() const;
  // Runs an action with the toolbar disabled, enabled again however it ends.
  void Ocupado(const std::function<void()>& acao);
  // The component of the list set up for the note `r` (its XML, environment and state) with the
  // program's DANFSe linked.
  void PreparaNota(TRAZeROVaZ& comp, TRAZeROVaZDANFSeClass& danfse,
                   const nfse_interno::TRegistro& r);
  void PreencheGrade();
  Tdm& dm_;
  std::vector<nfse_interno::TRegistro> linhas_;
  std::set<int64_t> marcadas_;
  // What the operator was told when the company's municipality has no provider; empty else.
  std::string semProvedor_;
  bool mostrou_ = false;
  bool consultando_ = false;
  std::atomic<bool> pare_{false};
  std::thread consulta_;
};
