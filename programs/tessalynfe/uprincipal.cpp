/*
 * Builds the main window and drives the program from its first showing to its close. The
 * constructor creates the menu actions disabled, and RegistraTela later ties each one to the
 * function that opens its screen, kept in telas_. Inicia then runs the start-up in a fixed order:
 * data module, database connection, first user, login, company. Choosing a company frees the
 * invoice commands listed in nfe_ and shows the manifesto entry. The current user, company and
 * database path are globals shared with the dialogs, so changing company clears and refills them,
 * and closing reads them for the backup.
 */
#include "programs/tessalynfe/uprincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>
#include <iostream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigbase.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "app/core/udmCustVerdanta.h"
#include "app/core/ulogin.h"
#include "app/core/uselempresa.h"
#include "app/script/udm.h"
#include "platform/ui/TAjusteTela.h"
#include "platform/ui/TFiguras.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"
#include "programs/tessalynfe/RegistraCadastros.h"
#include "programs/tessalynfe/RegistraFerramentas.h"
#include "programs/tessalynfe/RegistraNFSe.h"
#include "programs/tessalynfe/RegistraNFe.h"
#include "programs/tessalynfe/RegistraRelatorios.h"
#include "programs/tessalynfe/TBackupBase.h"
#include "programs/tessalynfe/umanual.h"
#include "programs/tessalynfe/usobre.h"

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: std::toupper is undefined for negative values, which a plain
// char holding a non-ASCII byte can be. The argument is a copy, so the caller's string stays as it
// was; "p2" gives "P2".
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A clickable shortcut of the left panel: its picture, then its text. The picture is a child
// of the label, so it is disabled with it and a click on it reaches the label. It follows its
// action: enabled (and looking clickable) exactly while the action is.
class TAtalho : public QLabel {
 public:
  // The action must outlive the label, which keeps only a plain pointer to it. The object name has
  // to contain "lbl", because the name of the picture is made from it: "lblAtalhoProdutos" gives
  // "imgAtalhoProdutos".
  TAtalho(const QString& texto, QAction* acao, TFiguraAtalho figura, const char* nome)
      : QLabel(texto), acao_(acao) {
    setObjectName(nome);
    setEnabled(acao->isEnabled());
    // QAction::changed is also emitted for changes of text or visibility, so the state is read
    // again from the action each time. With this as the context object, Qt drops the connection
    // when the label is destroyed.
    connect(acao, &QAction::changed, this, [this] { setEnabled(acao_->isEnabled()); });
    setCursor(Qt::PointingHandCursor);
    const QPixmap p = TFiguras::Atalho(figura, kTamanho);
    auto* img = new QLabel(this);
    img->setObjectName(QString(nome).replace("lbl", "img"));
    img->setPixmap(p);
    img->setGeometry(kMargem, kMargem, kTamanho, kTamanho);
    // Reserves the room of the picture, since the text is drawn inside the contents margins. With
    // a size of 32 and a margin of 4 the picture covers x 4 to 35, the text starts at 40 and the
    // label is at least 40 high.
    setContentsMargins(kTamanho + 2 * kMargem, kMargem, kMargem, kMargem);
    setMinimumHeight(kTamanho + 2 * kMargem);
  }
  static constexpr int kTamanho = 32, kMargem = 4;

 protected:
  // Triggers the action rather than opening a screen directly, so a click here takes the same path
  // as the menu entry, with its lookup in telas_ and its error handling.
  void mouseReleaseEvent(QMouseEvent*) override {
    if (acao_->isEnabled()) acao_->trigger();
  }

 private:
  QAction* acao_;
};

}  // namespace

namespace tessalynfe {

// The result is true when there is nothing to do as well as when the database was built. A
// database that is already there is never opened or updated here.
bool PreparaBasePadrao(const std::function<void(const std::string&)>& log) {
  // PathEXE() is joined without a separator, so it has to end in one.
  const std::string padrao = TacUtils::PathEXE() + "Base/TessalyNFe.fdb";
  // "NNN" is the default handed to leKey and stands for a setting that has no value. A setting of
  // "/dados/outra.fdb" therefore returns true at the next test and creates nothing, even if that
  // file is missing.
  const std::string local = TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN");
  // the default file, also when it was removed after a first start wrote its name
  if (local != "NNN" && local != padrao) return true;
  if (fs::exists(padrao)) return true;
  script::Tdm s(log);
  if (!s.VerificaConexaoBancoDados()) return false;
  // Counts the scripts that failed; a single failure makes the whole preparation report false. The
  // connection is closed on both outcomes, and Inicia opens its own through dm.
  int falhas = s.ExecutaScriptsDoPrograma();
  s.FDConexao.Close();
  return falhas == 0;
}

// Creates one menu entry, owned by the window. The object name is how other code and the tests can
// find it, and an empty key sequence means no shortcut.
QAction* TfrmPrincipal::Acao(QMenu* menu, const char* nome, const char* titulo,
                             const QKeySequence& tecla) {
  auto* a = new QAction(QString::fromUtf8(titulo), this);
  a->setObjectName(nome);
  if (!tecla.isEmpty()) a->setShortcut(tecla);
  a->setEnabled(false);  // until its screen exists
  menu->addAction(a);
  // The screen is looked up when the action fires, not when it is created. A later RegistraTela
  // call for the same action therefore replaces what it opens, without connecting again.
  connect(a, &QAction::triggered, this, [this, a] {
    auto it = telas_.find(a);
    if (it != telas_.end()) Executa(it->second);
  });
  return a;
}

// The order of the steps matters: the actions come first, then the nfe_ list, then the
// registrations, which read both. The shortcut panel needs the actions too, and the NF-e screens
// are registered after it.
TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmPrincipal");
  // every window of the program stays inside the screen, also one that grows while shown
  AjustaJanelasATela();
  auto* MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");
  QMenu* cad = MainMenu1->addMenu("Cadastros");
  acCadempresa = Acao(cad, "acCadempresa", "Cadastro de Empresa", Qt::Key_F2);
  acCadUsuario = Acao(cad, "acCadUsuario", "Cadastro de Usuários", Qt::Key_F3);
  acCadLocRetirada = Acao(cad, "acCadLocRetirada", "Cadastro de Locais de Retirada");
  acCadProdutos = Acao(cad, "acCadProdutos", "Cadastro de Produtos", Qt::Key_F4);
  acCadServicos = Acao(cad, "acCadServicos", "Cadastro de Serviços", Qt::Key_F7);
  acCadDestinatario = Acao(cad, "acCadDestinatario", "Cadastro Destinatário NF-e", Qt::Key_F6);
  acCadTransportadora = Acao(cad, "acCadTransportadora", "Cadastro de Transportadora");
  RelaoICMSUFOrigemxUFDestino1 =
      Acao(cad, "RelaoICMSUFOrigemxUFDestino1", "Relação ICMS - UF Origem x UF Destino");
  acCadOperacaoFiscal = Acao(cad, "acCadOperacaoFiscal", "Cadastro Operação Fiscal", Qt::Key_F8);
  acCadOrigemMercadoria =
      Acao(cad, "acCadOrigemMercadoria", "Cadastro Situação Tributária - Origem Mercadoria");
  acCadSTBICMS = Acao(cad, "acCadSTBICMS", "Cadastro Situação Tributária - ICMS");
  acCadSTBIPI = Acao(cad, "acCadSTBIPI", "Cadastro Situação Tributária - IPI");
  acCadSTBPisCofins = Acao(cad, "acCadSTBPisCofins", "Cadastro Situação Tributária - PIS/COFINS");
  // These four entries are created like the others, so their pointers are valid and they can be
  // registered, but a hidden action cannot be triggered from the menu.
  for (QAction* oculto : {acCadOrigemMercadoria, acCadSTBICMS, acCadSTBIPI, acCadSTBPisCofins})
    oculto->setVisible(false);
  acCadEstados = Acao(cad, "acCadEstados", "Cadastro de Estados");
  acCadMunicipio = Acao(cad, "acCadMunicipio", "Cadastro de Município");
  acCadNCM = Acao(cad, "acCadNCM", "Cadastro de NCM");
  acCadUnidade = Acao(cad, "acCadUnidade", "Cadastro de Unidade");
  acCadCFOP = Acao(cad, "acCadCFOP", "Cadastro de CFOP");
  acCadObservacoes = Acao(cad, "acCadObservacoes", "Cadastro de Observações");

  QMenu* ger = MainMenu1->addMenu("Gerenciamento");
  acConfiguracao = Acao(ger, "acConfiguracao", "Configuração Sistema");

  QMenu* man = MainMenu1->addMenu("Manutenção");
  acGerenciarNFe = Acao(man, "acGerenciarNFe", "Gerenciar NF-e", Qt::Key_F10);
  acCartaCorrecao = Acao(man, "acCartaCorrecao", "Carta de Correção");
  acInutilizacao = Acao(man, "acInutilizacao", "Inutilizar Faixa de Numeração");
  acNFSe = Acao(man, "acNFSe", "Gerenciar NFS-e");
  acGerenciarArquivoNFe = Acao(man, "acGerenciarArquivoNFe", "Importar XML da NF-e");
  acGerenciarArquivoNFe->setStatusTip(
      "Importa NF-e de arquivos XML (ou TXT) de outro sistema, para emiti-las por aqui");
  acDFeManifesto = Acao(man, "acDFeManifesto", "DF-e - Manifesto do Destinatário", Qt::Key_F11);
  acDFeManifesto->setVisible(false);  // shown once a company is selected

  MenuIntegracao = MainMenu1->addMenu("Integração");
  MenuIntegracao->setObjectName("MenuIntegracao");
  ConfiguraesdoProcessodeIntegrao1 = Acao(MenuIntegracao, "ConfiguraesdoProcessodeIntegrao1",
                                          "Configurações do Processo de Integração");
  CadastrodeGrupodeClientes1 =
      Acao(MenuIntegracao, "CadastrodeGrupodeClientes1", "Cadastro de Grupo de Clientes");
  abeladePreo1 = Acao(MenuIntegracao, "abeladePreo1", "Tabela de Preço");
  LogdaIntegrao1 = Acao(MenuIntegracao, "LogdaIntegrao1", "Log da Integração");

  QMenu* rel = MainMenu1->addMenu("Relatório");
  acListagem = Acao(rel, "acListagem", "Listagem de Notas Fiscais");

  QMenu* fer = MainMenu1->addMenu("Ferramentas");
  acMudaEmpresa = Acao(fer, "acMudaEmpresa", "Mudar de Empresa");
  acImportaDados = Acao(fer, "acImportaDados", "Importar Dados Zavovaz Urededuv");
  acSuporteRemoto = Acao(fer, "acSuporteRemoto", "Suporte Remoto");

  QMenu* aju = MainMenu1->addMenu("Ajuda");
  acManual = Acao(aju, "acManual", "Manual do Sistema", Qt::Key_F1);
  SobreTessalyNFe1 = Acao(aju, "SobreTessalyNFe1", "Sobre Tessaly NF-e");

  QMenu* sair = MainMenu1->addMenu("Sair");
  EncerrarSesso1 = Acao(sair, "EncerrarSesso1", "Encerr&ar Sessão");

  // Marks the commands that need a company. This has to come before any of them is registered:
  // RegistraTela enables at once an action it does not find in this map.
  for (QAction* a : {acGerenciarNFe, acCartaCorrecao, acInutilizacao, acNFSe, acGerenciarArquivoNFe,
                     acDFeManifesto})
    nfe_[a] = false;

  // the window's own commands
  RegistraTela(
      acConfiguracao, [this] { acConfiguracaoExecute(); }, false);
  // The window's own commands pass false for the dimmer. This one raises it itself through
  // ExecutaSobreFundo, so wrapping it here as well would nest one dimmer call in another.
  RegistraTela(
      acMudaEmpresa, [this] { acMudaEmpresaExecute(); }, false);
  RegistraTela(
      acSuporteRemoto, [this] { acSuporteRemotoExecute(); }, false);
  RegistraTela(
      acManual, [this] { acManualExecute(); }, false);
  RegistraTela(
      SobreTessalyNFe1, [this] { SobreTessalyNFe1Click(); }, false);
  // Goes through close(), so leaving by the menu runs closeEvent and its backup just as the
  // window's close button does.
  RegistraTela(
      EncerrarSesso1, [this] { close(); }, false);
  RegistraCadastros(*this);
  RegistraRelatorios(*this);
  RegistraFerramentas(*this);

  auto* centro = new QWidget;
  auto* raiz = new QVBoxLayout(centro);
  auto* meio = new QHBoxLayout;
  pnLeft = new QFrame;
  pnLeft->setObjectName("pnLeft");
  auto* atalhos = new QVBoxLayout(pnLeft);
  auto* produtos =
      new TAtalho("Produtos", acCadProdutos, TFiguraAtalho::faProdutos, "lblAtalhoProdutos");
  auto* destinatario = new TAtalho("Destinatário", acCadDestinatario, TFiguraAtalho::faDestinatario,
                                   "lblAtalhoDestinatario");
  lblAtalhoGerenciarNFE = new TAtalho("Gerenciar NF-e", acGerenciarNFe,
                                      TFiguraAtalho::faGerenciarNFe, "lblAtalhoGerenciarNFE");
  lblAtalhoGerenciarNFE->setEnabled(false);
  // follows its action: enabled once a company is selected
  lblAtalhoNFSe =
      new TAtalho("Gerenciar NFS-e", acNFSe, TFiguraAtalho::faGerenciarNFSe, "lblAtalhoNFSe");
  // The frame lets the whole manifesto shortcut be hidden and shown as one item. It goes together
  // with acDFeManifesto, which is hidden until a company is selected.
  pnManifesto = new QFrame;
  pnManifesto->setObjectName("pnManifesto");
  auto* man1 = new QVBoxLayout(pnManifesto);
  man1->setContentsMargins(0, 0, 0, 0);
  auto* manifesto = new TAtalho("DF-e Manifesto", acDFeManifesto, TFiguraAtalho::faManifesto,
                                "lblAtalhoManifesto");
  man1->addWidget(manifesto);
  for (QWidget* w : std::initializer_list<QWidget*>{produtos, destinatario, lblAtalhoGerenciarNFE,
                                                    lblAtalhoNFSe, pnManifesto})
    atalhos->addWidget(w);
  atalhos->addStretch();
  meio->addWidget(pnLeft);
  pnLogo = new QFrame;
  pnLogo->setObjectName("pnLogo");
  auto* logo = new QVBoxLayout(pnLogo);
  imgLogo = new QLabel;
  imgLogo->setObjectName("imgLogo");
  imgLogo->setAlignment(Qt::AlignCenter);
  logo->addWidget(imgLogo);
  // The stretch factor gives the logo area the spare width, while the shortcut panel keeps the
  // width it needs.
  meio->addWidget(pnLogo, 1);
  raiz->addLayout(meio, 1);
  pnBottom = new QFrame;
  pnBottom->setObjectName("pnBottom");
  auto* baixo = new QHBoxLayout(pnBottom);
  lblInfoPrincipal = new QLabel;
  lblInfoPrincipal->setObjectName("lblInfoPrincipal");
  baixo->addWidget(lblInfoPrincipal);
  raiz->addWidget(pnBottom);
  // The window takes ownership of the central widget, and with it of the panels and labels placed
  // in its layouts, so nothing here is deleted by hand.
  setCentralWidget(centro);
  setWindowState(Qt::WindowMaximized);
  RegistraTelasNFe(*this);  // after the shortcut panel, which follows the grid's entry
  RegistraTelasNFSe(*this);

  // FormCreate: the "lbr" value
  validaIntermediadorSempre = false;
  clienteEspecifico = false;
  try {
    // A missing value is stored as "P1", so the next read finds it and the flag stays false. A
    // stored "p2" turns the flag on through Upper, while the setting itself keeps its lower-case
    // text.
    if (TacUtils::leKey("lbr", "NNN") == "NNN") TacUtils::escreveKey("lbr", "P1");
    validaIntermediadorSempre = Upper(TacUtils::leKey("lbr", "NNN")) == "P2";
  } catch (const std::exception& e) {
    // the start-up reports settings it cannot read; the flag keeps its safe value here
    qWarning("Valor \"lbr\" não lido: %s", e.what());
  }
  // An explicit hide keeps the frame hidden when the window is shown; EmpresaSelecionada shows it
  // again.
  pnManifesto->hide();
}

TfrmPrincipal::~TfrmPrincipal() = default;

// Registering an action twice replaces its screen. The dimmer wrapper keeps its own copy of abre,
// so the caller's function need not outlive this call.
void TfrmPrincipal::RegistraTela(QAction* acao, std::function<void()> abre, bool comFundo) {
  telas_[acao] = comFundo ? std::function<void()>([abre] { ExecutaSobreFundo(abre); }) : abre;
  // An action outside nfe_ is enabled at once. One inside it is enabled only if its flag is
  // already true, as for a screen registered after the company was chosen.
  auto it = nfe_.find(acao);
  // the invoice commands wait for a selected company
  acao->setEnabled(it == nfe_.end() || it->second);
  if (acao == acGerenciarNFe) lblAtalhoGerenciarNFE->setEnabled(acao->isEnabled());
}

// Stops exceptions at the border of the event loop: this runs inside a Qt slot, and Qt does not
// support exceptions thrown through its signal delivery. The operator sees the text and the window
// goes on.
void TfrmPrincipal::Executa(const std::function<void()>& passo) {
  try {
    passo();
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what(), TMsgIcone::miErro);
  }
}

void TfrmPrincipal::MostraNaTela() {
  // The geometry is set before showMaximized, which only asks the window manager for the size.
  // Without a usable screen the window keeps the size it had.
  if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
    setGeometry(tela->availableGeometry());
  showMaximized();
}

// Qt sends a show event each time the window is shown again, so iniciou_ limits the start-up to
// the first one. It is set before Inicia because the dialogs there run their own event loops, in
// which another show event could arrive.
void TfrmPrincipal::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (iniciou_ || !IniciaAoMostrar) return;
  iniciou_ = true;
  Inicia();
}

// Each step needs the one before it, and the first that fails ends the sequence with false. The
// flag is set here too, so that a direct call before the window is shown is not followed by a
// second start-up.
bool TfrmPrincipal::Inicia() {
  iniciou_ = true;
  setWindowTitle(kNomePrograma);
  clienteEspecifico = false;
  // the integration screens are reached only through this menu
  MenuIntegracao->menuAction()->setVisible(true);
  usuarioLogado.reset();
  if (!dm) dm = new Tdm("TessalyNFe");  // lives until the program ends
  // the integration data module, over the main module's connection, as long as it
  static const Tdm* integracaoDe = nullptr;
  if (!dmCustVerdanta || integracaoDe != dm) {
    delete dmCustVerdanta;  // a main module of an earlier start (tests) is gone with its connection
    dmCustVerdanta = new TdmCustVerdanta(dm->FDConexao);
    integracaoDe = dm;
  }
  try {
    // False here means no usable database yet, and leads to the location dialog. An exception is
    // shown as a message instead and ends the start-up.
    if (!dm->VerificaConexaoBancoDados()) {
      const std::string local = TacUtils::leKey(dm->NomeValorCaminho(), "NNN");
      // Only an absolute path is checked against the file system. The "NNN" of a missing setting
      // or a location starting with a host name does not begin with '/', so the dialog opens
      // without the message about a missing file.
      if (!local.empty() && local[0] == '/' && !fs::exists(local))
        TMensagem::Atencao("O arquivo do banco de dados não foi encontrado: " + local +
                               "\nIndique onde ele está ou restaure uma cópia de segurança.",
                           TMsgIcone::miErro);
      TfrmConfigBase base(*dm);
      base.MostraLocal(local);
      // "Cancelar" ends the program
      if (base.exec() != QDialog::Accepted) TAplicacao::Terminate();
    }
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    return false;
  }
  // Decides by the connection itself, not by how the dialog ended. It also ends the sequence when
  // the dialog was cancelled and Terminate returned here.
  if (!dm->FDConexao.Connected()) return false;
  caminhoBaseDados = dm->caminhoBaseDados;
  try {
    // the operator at the terminal reads the first password here (the README says so)
    if (TacUsuario::CriaUsuarioPadrao(dm->FDConexao))
      std::clog << "Usuário ADMIN criado. Senha inicial: "
                << TacUtils::leKey(TacUsuario::kSenhaInicial, "") << " (valor \""
                << TacUsuario::kSenhaInicial << "\" de " << TacUtils::ArquivoConfiguracao()
                << ", até a troca no primeiro acesso)" << std::endl;
  } catch (const std::exception& e) {
    // the engine's text is English: it goes to the terminal, the operator reads what to do
    std::clog << e.what() << std::endl;
    TMensagem::Atencao("O banco de dados " + caminhoBaseDados +
                           " não tem a estrutura do sistema (a tabela de usuários não pôde ser "
                           "lida).\nAtualize-o com o programa Script, que fica na pasta do "
                           "programa, ou indique outro banco de dados.",
                       TMsgIcone::miErro);
    return false;
  }
  {
    // The block destroys the login window before the company selection opens. The return value of
    // exec is not used; loginValido tells whether somebody logged in.
    TfrmLogin login(dm->FDConexao);
    login.exec();
  }
  if (!loginValido) return false;
  SelecionaEmpresa();
  // An empty id means that the selection was left without choosing a company.
  if (idEmpresa.empty()) return false;
  // the start-up sets the customer mode as the change of company does
  clienteEspecifico = EhClienteEspecifico(numeroRegistroEmpresa);
  AtualizaTitulo();
  return true;
}

// Used by both the start-up and the change of company. The dialog is local and modal, so the
// callbacks that capture this cannot outlive the window.
void TfrmPrincipal::SelecionaEmpresa() {
  TfrmSelEmpresa sel(dm->cdsSelEmpresa);
  sel.imgLogo = imgLogo;
  sel.OnEmpresaSelecionada = [this] { EmpresaSelecionada(); };
  // The dialog gets a way to register a company only if that screen was registered before this
  // point; otherwise the callback stays unset.
  if (telas_.count(acCadempresa)) sel.OnCadastrarEmpresa = [this] { telas_[acCadempresa](); };
  sel.exec();
}

// May run many times, once for each company chosen; repeating it changes nothing that is already
// enabled.
void TfrmPrincipal::EmpresaSelecionada() {
  // Made visible before the loop below, since Qt keeps a hidden action disabled.
  acDFeManifesto->setVisible(true);
  pnManifesto->show();
  // The flag is raised even for a command without a screen, so that a later RegistraTela enables
  // it at once. Until then the action itself stays disabled.
  for (auto& [acao, liberado] : nfe_) {
    liberado = true;
    acao->setEnabled(telas_.count(acao) > 0);
  }
  lblAtalhoGerenciarNFE->setEnabled(acGerenciarNFe->isEnabled());
  QCoreApplication::processEvents();
}

// Reads the shared company title and user, so it has to be called after they change. With nobody
// logged in the name is simply left empty.
void TfrmPrincipal::AtualizaTitulo() {
  setWindowTitle(QString::fromStdString(std::string(kNomePrograma) + " - " + tituloEmpresa));
  std::string nome = usuarioLogado ? usuarioLogado->getNomeUsuario() : "";
  lblInfoPrincipal->setText(QString::fromStdString(std::string("Versão:  ") + kVersaoPrograma +
                                                   "     " + "Usuário:  " + nome + "     " +
                                                   "Atualização:  " + kVersaoAtualizacao));
}

// The old company is cleared before the selection opens, both in the shared context and in the
// data module's own copy of the id, so neither keeps it if the operator leaves without choosing.
void TfrmPrincipal::acMudaEmpresaExecute() {
  setWindowTitle("");
  LimpaEmpresa();
  if (dm) dm->idEmpresa.clear();
  lblInfoPrincipal->clear();
  // Its destructor refreshes the title and the customer mode on every way out, including an
  // exception from the selection, which Executa then reports.
  struct Depois {
    TfrmPrincipal* f;
    ~Depois() {
      f->AtualizaTitulo();
      clienteEspecifico = EhClienteEspecifico(numeroRegistroEmpresa);
    }
  } depois{this};
  ExecutaSobreFundo([this] { SelecionaEmpresa(); });
}

void TfrmPrincipal::acConfiguracaoExecute() {
  // Puts the record into edit or insert state before the form opens. A new record gets its company
  // key here, which links it to the current company. The data module must exist, so Inicia has to
  // have run.
  if (dm->CarregaConfiguracao()) {
    dm->cdsConfig.Edit();
  } else {
    dm->cdsConfig.Append();
    dm->cdsConfig.FieldByName("CONFIG_FK_EMPRESA").SetAsString(idEmpresa);
  }
  TfrmConfigSistema f(*dm);
  ExecutaModal(f);
}

void TfrmPrincipal::SobreTessalyNFe1Click() {
  TfrmSobre f;
  ExecutaModal(f);
}

void TfrmPrincipal::acManualExecute() { AbreManual(this); }

void TfrmPrincipal::acSuporteRemotoExecute() {
  // Tries the bare name first and then the same name with ".exe". The second test applies to
  // whichever name is left, so the message appears only when neither exists. The program is
  // started detached, in the program's folder, and keeps running after this window closes.
  std::string arq = TacUtils::PathEXE() + "SuporteRemoto";
  if (!fs::exists(arq)) arq += ".exe";
  if (!fs::exists(arq)) {
    TMensagem::Atencao(
        "Programa de Suporte Remoto não encontrado, por favor comunique o administrador do sistema "
        "ou entre em contato com o suporte técnico.",
        TMsgIcone::miAviso);
    return;
  }
  // an argument vector, no shell, normal priority
  QProcess::startDetached(QString::fromStdString(arq), {},
                          QString::fromStdString(TacUtils::PathEXE()));
}

bool TfrmPrincipal::ProcessaCopiaSeguranca() {
  try {
    // The conditions are evaluated from left to right and stop at the first that holds: dm is
    // tested before it is used, and the settings are loaded only with an open connection and a
    // company.
    if (!dm || !dm->FDConexao.Connected() || idEmpresa.empty() || !dm->CarregaConfiguracao())
      return false;
    TField& copia = dm->cdsConfig.FieldByName("CONFIG_COPIA_SEGURANCA");
    std::string pasta = dm->cdsConfig.FieldByName("CONFIG_LOCAL_COPIA_SEG").AsString();
    // A copy needs the value "S" and a folder that exists. Anything else returns false without a
    // message, so closing is not interrupted when the folder is absent.
    if (copia.AsString() != "S" || pasta.empty() || !fs::is_directory(pasta)) return false;
    const std::string arquivo = TBackupBase::Executa(
        caminhoBaseDados, pasta, TacUtils::UsuarioBanco(), TacUtils::SenhaBanco());
    // the operator who closes sees that the copy exists, and where
    TMensagem::Confirmacao("Cópia de segurança gravada em:\r" + arquivo);
    return true;
  } catch (const std::exception& e) {
    // The failure is reported and swallowed, so a backup that cannot be made does not keep the
    // window from closing.
    TMensagem::Atencao(std::string("Erro ao fazer cópia de segurança. ") + e.what(),
                       TMsgIcone::miErro);
    return false;
  }
}

// The backup comes first, while the connection and the company are still set. The event is
// accepted whatever the backup returned.
void TfrmPrincipal::closeEvent(QCloseEvent* e) {
  ProcessaCopiaSeguranca();
  usuarioLogado.reset();
  e->accept();
}

}  // namespace tessalynfe
