#pragma once
// TfrmConsultaNFePortal ("Consulta NF-e Portal"): brings the recipient-manifest events of one
// received NF-e in from the public consultation page of the national NF-e portal. The screen
// shows the page (over HTTPS; the host from the settings "hostPortalNFe" and
// "hostPortalNFeHomologacao" after the configuration's environment) and, on every document the
// page loads: fills the access key into the query field, moves from the summary to the
// complete consultation by itself, and on the complete consultation reads the events listed
// there. The operator answers the page's human check and submits the query.
//
// A successful reading is stored once, in the background on a connection of its own and in one
// transaction: each manifest event (confirmation 1, not recognised 2, not performed 3, awareness
// 4) gets or updates its dfe_eventos row, and the document's manifest situation (dfe_manifesto
// of the active company) follows its newest event; then the screen closes. A storing failure is
// shown ("Erro ao gravar os eventos da NF-e. " and the reason) and nothing of it stays; the
// screen stays open. Load notifications that come while a reading or a storing runs, or after
// the storing, start nothing.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/data/TClientDataSet.h"
#include "platform/web/TPaginaWeb.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;
namespace tela_ferramenta {
class TEspera;
class TTrabalhoFundo;
}  // namespace tela_ferramenta

// One element of the page's document, in document order: tag name (upper case), id, text.
struct TElementoPortal {
  std::string Tag, Id, Texto;
};

class TfrmConsultaNFePortal : public QDialog {
 public:
  static constexpr const char* kCampoChave = "ctl00_ContentPlaceHolder1_txtChaveAcessoResumo";
  static constexpr const char* kBotaoCompleta = "ctl00_ContentPlaceHolder1_btnConsultaCompleta";
  static constexpr const char* kLinkAutorizacao = "ctl00_ContentPlaceHolder1_hplExibirAutorizacao";
  static constexpr const char* kErroLeitura = "*** ERRO - No processo de Consulta da Nota na Sefaz";
  static constexpr const char* kErroGravacao = "Erro ao gravar os eventos da NF-e. ";
  // The script that lists the document's elements as JSON [[tag, id, text], ...].
  static const char* const kScriptElementos;

  explicit TfrmConsultaNFePortal(Tdm& dm, std::unique_ptr<TPaginaWeb> pagina = nullptr,
                                 QWidget* parent = nullptr);
  ~TfrmConsultaNFePortal() override;

  // Keeps the document's id and key and shows the screen modally.
  int ChamaForm(const std::string& pdDFe, const std::string& pChaveNFe);
  // The address of the query page for the configuration's environment ("P" production).
  static std::string UrlConsulta(const std::string& ambiente);

  // The event code of a page text (trimmed); empty when the text names no event read here.
  static std::string CodigoEvento(const std::string& texto);
  static int TipoEventoPorCodigo(const std::string& codigo);
  // Reads the events of the elements into cdsConsulta (emptied first); raises the reason when
  // a date is not found or not valid.
  void LeEventos(const std::vector<TElementoPortal>& elementos);
  // The page's elements, through kScriptElementos.
  static std::vector<TElementoPortal> Elementos(TPaginaWeb& pagina);
  // Stores the rows of cdsConsulta for the document on the connection, in one transaction,
  // registered on `hoje` (the issuer's day).
  void GravaEventos(TDBConnection& c, TDateTime hoje);

  void FormShow();
  void ConsultaNFe();
  bool LeEventosPortal();
  bool aguarde() const { return aguarde_; }
  void setAguarde(bool on);
  bool Ocupado() const;
  void btnFecharClick();

  TClientDataSet cdsConsulta;
  QLabel *lblTituloEvento = nullptr, *lblEmpresaAtiva = nullptr;
  QLineEdit* edtChaveAcesso = nullptr;
  QPushButton *btnMinimizar = nullptr, *btnMaximizar = nullptr, *btnFechar = nullptr;
  TPaginaWeb& Pagina() { return *pagina_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void IniciaGravacao();
  Tdm& dm_;
  std::string idDFe_, chave_;
  std::unique_ptr<TPaginaWeb> pagina_;
  std::unique_ptr<tela_ferramenta::TEspera> espera_;
  bool aguarde_ = false, mostrou_ = false;
  bool emConsulta_ = false, pendente_ = false, gravou_ = false;
  static constexpr int kNovasTentativas = 5, kIntervaloTentativaMs = 1000;
  int novasTentativas_ = 0;
  std::unique_ptr<tela_ferramenta::TTrabalhoFundo> trabalho_;
};
