#pragma once
// TfrmGerArqNFe ("Gerenciando Arquivo NF-e"): the management grid of the imported invoices of
// the selected company (Tdm::cdsGridImpNF). It lists them with a status filter, a period and a
// field search, lets the operator mark the not-issued ones for transmission, opens the file
// import, cancels authorised ones (TfrmCancNFeImportado), and deletes invoices that were never
// issued (or any transmitted in homologation).
//
// Every search value reaches the database as a bound parameter. The marks live only in the grid
// set: they are never written (each one is accepted into the set at once, so a later apply
// carries only real changes). A refused deletion leaves the row in the grid and the database.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/pcnConversao.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class Tdm;
class TDataSetModel;
class TfrmImportandoNFe;
class TfrmTransmitirNFe;
class TEmissaoNFe;
class TdmNFe;
class TZUZaNFe;
class TZUZaNFeDANFEFR;

class TfrmGerArqNFe : public QDialog {
 public:
  explicit TfrmGerArqNFe(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmGerArqNFe() override;

  // Status filter items: "Todas", "Não Emitidas", "Emitidas", "Canceladas",
  // "Em Processamento SEFAZ", "Denegada".
  QComboBox* cbSituacao = nullptr;
  QRadioButton* rbDataLancamento = nullptr;  // "Data de Lançamento"
  QRadioButton* rbDataEmissao = nullptr;     // "Data de Emissão"
  QDateEdit* dtpDe = nullptr;
  QDateEdit* dtpAte = nullptr;
  QGroupBox* gbFiltro = nullptr;
  // Search field: "Nenhum", "ID", "Número NF", "Natureza Operação", "Chave NF-e".
  QComboBox* cbPesquisa = nullptr;
  QLineEdit* edtPesquisa = nullptr;
  QPushButton* btnPesquisa = nullptr;
  QRadioButton* rbComecaCom = nullptr;
  QRadioButton* rbContem = nullptr;
  QPushButton* btnAtualizar = nullptr;
  QTableView* gridPrincipal = nullptr;
  QCheckBox* cbkSelecionaTodos = nullptr;
  QLabel* lblEmpresa = nullptr;
  QPushButton *btnEmitir = nullptr, *btnImportar = nullptr, *btnCancelar = nullptr,
              *btnExcluir = nullptr, *btnImprimirDanfe = nullptr, *btnFechar = nullptr;
  QMenu* popMenu = nullptr;
  QAction *SalvarDanfe1 = nullptr, *SalvarCancelamentoPDF1 = nullptr, *SalvarXML1 = nullptr,
          *SalvarXMLCancelado1 = nullptr, *EnivarXMLporEMail1 = nullptr, *popConsultarNFe = nullptr,
          *popEnviarNFeemitidaFDSa = nullptr, *AlteraraFinalidadedaNFe1 = nullptr,
          *ReferenciarNotas1 = nullptr;

  // Runs the list query; true when rows were found.
  bool FiltraDados();
  void cbPesquisaChange();
  // Toggles the mark of the current row (only rows not issued).
  void MarcaLinhaAtual();
  void cbkSelecionaTodosClick();
  void btnEmitirClick();
  void btnImportarClick();
  // "Cancelar NF-e": after the question, the cancellation screen over the current row; then the
  // list is refreshed with the same status filter and the same row.
  void btnCancelarClick();
  void btnExcluirClick();
  // Reopens the working set on the given ids, in id order; raises "Erro. " + message.
  bool CarregaImpNF(const std::vector<int64_t>& ids);
  // Sets the buttons and menu items from the current row.
  void AtualizaEstados();
  // Reopens Tdm::cdsImpNFRef on the references of an invoice; true when it has any. Raises
  // "Erro ao carregar dados NF REF. " + message.
  bool CarregaNFRef(int64_t idImpNF);

  // Actions on the current row (ugerarqnfe_acoes.cpp).
  void AlteraraFinalidadedaNFe1Click();  // "Resumo NF-e"
  void ReferenciarNotas1Click();
  void btnImprimirDanfeClick();
  // "Salvar Danfe": the DANFE in PDF, also of a cancelled invoice; "Salvar Cancelamento em PDF":
  // the cancellation event's print.
  void SalvarDanfe1Click();
  void SalvarCancelamentoPDF1Click();
  void SalvarXML1Click();
  void SalvarXMLCancelado1Click();
  // Starts Lumeport with IMPNF_ID, IMPNF_SITUACAO and the confirmed address.
  void EnivarXMLporEMail1Click();
  // Consults the invoice at SEFAZ in the background (TEmissaoNFe::ConsultaImportada) and
  // refreshes the list; ConsultaEmAndamento tells when it ended.
  void popConsultarNFeClick();
  bool ConsultaEmAndamento() const { return consultando_; }
  // Sends to SEFAZ the invoice of the current row, issued in FS-DA: the transmission screen in
  // its re-send mode over that invoice's id, so the XML it sends is that invoice's own.
  void popEnviarNFeemitidaFDSaClick();

  // Runs the transmission screen over the working set (filled with the marked invoices); tests
  // drive it. Unset, it is shown modally over the dimmer.
  std::function<void(TfrmTransmitirNFe&)> OnTransmitir;
  // Runs the import dialog (tests drive it); unset, it is shown modally over the dimmer.
  std::function<void(TfrmImportandoNFe&)> OnImportar;
  // Runs the summary and reference screens (tests drive them); unset, shown modally.
  std::function<void(QDialog&)> OnTela;
  // Asked for a file name in the save dialogs; tests replace it (empty: cancelled).
  std::function<std::string(const std::string& nomeProposto)> PerguntaArquivo;
  // The same for a PDF (titled and filtered for it, in the documents folder).
  std::function<std::string(const std::string& nomeProposto)> PerguntaArquivoPDF;
  // Called on the consultation's run before it starts (tests point it at their SEFAZ).
  std::function<void(TEmissaoNFe&)> PreparaConsulta;
  // Set while the cancellation runs, so that unchecking "Seleciona Todos" changes no mark.
  bool Cancelando = false;
  // The component set-up of this screen's SEFAZ work (the cancellation screen calls it).
  void ConfigurandoZuza(TpcnTipoEmissao tEmissao, TZUZaNFe& Zuza);
  // Run after every component set-up of this screen (tests point the component at their server).
  std::function<void(TZUZaNFe&)> AposConfigurandoZuza;
  Tdm& Dm() const { return dm_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void SincronizaLinha();
  std::string Campo(const char* nome) const;  // of the grid's current row
  bool TemLinha() const;
  void CarregaDanfe(std::string& xml);
  void Imprime(bool pdf);
  void ExecutaTela(QDialog& tela);
  void AbreTransmissao(TfrmTransmitirNFe& form);
  Tdm& dm_;
  std::unique_ptr<TdmNFe> dmNFe_;  // the company query of the DANFE
  std::unique_ptr<TZUZaNFe> zuza_;
  // the report unhooks itself from its source when it goes: the source is declared first
  TZUZaNFeDANFeNotas notasDanfe_;
  TDANFeEventos eventosDanfe_;
  std::unique_ptr<TZUZaNFeDANFEFR> danfe_;
  bool consultando_ = false;
  std::unique_ptr<TDataSetModel> modelo_;
  TDataSetModel* modeloAtual_ = nullptr;  // the grid's painter reads it
  int ouvinte_ = 0;
  bool semToggle_ = false;
};
