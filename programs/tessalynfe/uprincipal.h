#pragma once
// TfrmPrincipal: the main window of TessalyNFe, with its menu, the shortcut panel, the company
// logo and the status line. Its first showing runs the start-up: the main data module, the
// database (a first run creates the default database beside the program from the suite's
// scripts), the login and the company selection. The menu opens every screen modally over the
// dimmer; an entry whose screen is not part of this program yet stays disabled. Closing the
// window takes the configured backup through the engine's online backup.
//
// Screens that later libraries bring are registered with RegistraTela; the configuration, the
// change of company, the About box, the manual, the remote support and the end of the session
// are the window's own.

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QFrame;
class QMenu;
class Tdm;

namespace tessalynfe {

class TfrmPrincipal : public QMainWindow {
 public:
  explicit TfrmPrincipal(QWidget* parent = nullptr);
  ~TfrmPrincipal() override;

  // Menu and actions (object names as the commands are known).
  QMenu* MenuIntegracao = nullptr;
  QAction *acCadempresa, *acCadUsuario, *acCadLocRetirada, *acCadProdutos, *acCadServicos,
      *acCadDestinatario, *acCadTransportadora, *RelaoICMSUFOrigemxUFDestino1, *acCadOperacaoFiscal,
      *acCadOrigemMercadoria, *acCadSTBICMS, *acCadSTBIPI, *acCadSTBPisCofins, *acCadEstados,
      *acCadMunicipio, *acCadNCM, *acCadUnidade, *acCadCFOP, *acCadObservacoes, *acConfiguracao,
      *acGerenciarNFe, *acCartaCorrecao, *acInutilizacao, *acNFSe, *acGerenciarArquivoNFe,
      *acDFeManifesto, *ConfiguraesdoProcessodeIntegrao1, *CadastrodeGrupodeClientes1,
      *abeladePreo1, *LogdaIntegrao1, *acListagem, *acMudaEmpresa, *acImportaDados,
      *acSuporteRemoto, *acManual, *SobreTessalyNFe1, *EncerrarSesso1;
  QFrame* pnLeft = nullptr;
  QFrame* pnManifesto = nullptr;
  QLabel* lblAtalhoGerenciarNFE = nullptr;
  QLabel* lblAtalhoNFSe = nullptr;  // "Gerenciar NFS-e", with its action
  QFrame* pnLogo = nullptr;
  QLabel* imgLogo = nullptr;
  QFrame* pnBottom = nullptr;
  QLabel* lblInfoPrincipal = nullptr;

  // A screen of another library: the action opens it (with the dimmer unless told otherwise)
  // and becomes enabled.
  void RegistraTela(QAction* acao, std::function<void()> abre, bool comFundo = true);

  // The start-up sequence (run by the first showing unless turned off, as tests of the window
  // alone do); false when it stopped.
  bool Inicia();
  bool IniciaAoMostrar = true;
  // Shows the window at its working size, the available area of its screen with the menu in
  // view: maximised where a window manager maximises, and that size where none does (a plain X
  // server leaves a maximised window at its smallest).
  void MostraNaTela();
  void acConfiguracaoExecute();
  void acMudaEmpresaExecute();
  void acManualExecute();
  void acSuporteRemotoExecute();
  void SobreTessalyNFe1Click();
  // The backup of the close; true when a backup was taken.
  bool ProcessaCopiaSeguranca();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QAction* Acao(QMenu* menu, const char* nome, const char* titulo, const QKeySequence& tecla = {});
  void Executa(const std::function<void()>& passo);
  void EmpresaSelecionada();
  void AtualizaTitulo();
  void SelecionaEmpresa();

  std::map<QAction*, bool> nfe_;  // the invoice commands that a selected company enables
  std::map<QAction*, std::function<void()>> telas_;
  bool iniciou_ = false;
};

// The first run: with no location in the settings (or the default one) and no default database
// beside the program, create "Base/TessalyNFe.fdb" and apply the suite's scripts: those of the
// "Script" folder beside the program and, for what the folder lacks (an update deletes what it
// ran), the ones the program carries. Returns false when that failed (the start-up then asks for
// the location). Lines of the update go to `log`.
bool PreparaBasePadrao(const std::function<void(const std::string&)>& log = {});

}  // namespace tessalynfe
