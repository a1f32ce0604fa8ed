/*
 * Drives a small status window through one e-mail test. An activation or a direct call reaches
 * Inicia, which queues Executa; that asks for the address, connects, loads the account into `dm_`,
 * logs in, builds the message in `smtp_` and sends it. Failures travel as exceptions to one
 * handler in Executa, which shows the box and sets Resultado. The account must be loaded before
 * ConfiguraSMTP and ConfiguraEmail, as both read it from `dm_`.
 */
#include "programs/pirelmo/uprincipal.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/acClassUtils.h"
#include "platform/ui/TMensagem.h"

namespace {

std::string Minusculo(const std::string& s) {
  return QString::fromStdString(s).toLower().toStdString();
}

// The client's own words for a refused step: why the connection failed, else the server's
// reply, else the library's error. (After STARTTLS the last reply is the server's "go ahead".)
std::string MensagemCliente(const TSmtpCliente& c) {
  // The order goes from the most specific reason to the least. The connection's cause must come
  // before the last reply, which may be a positive answer from before the failure.
  if (const std::string causa = c.CausaConexao(); !causa.empty()) return causa;
  if (!c.UltimaResposta().empty()) return c.UltimaResposta();
  if (!c.DescricaoErro().empty()) return c.DescricaoErro();
  return "Falha na comunicação com o servidor SMTP.";
}

}  // namespace

TfrmPrincipal::TfrmPrincipal(std::string idEmpresa, QWidget* parent)
    : QWidget(parent), idEmpresa_(std::move(idEmpresa)), dm_(std::make_unique<pirelmo::Tdm>()) {
  setObjectName("frmPrincipal");
  setWindowTitle("Testando E-Mail");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  resize(612, 93);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grupo = new QGroupBox(this);
  auto* gl = new QVBoxLayout(grupo);
  lblTitulo = new QLabel("Testando Envio E-Mail...         Aguarde...", grupo);
  lblTitulo->setObjectName("lblTitulo");
  lblTitulo->setAlignment(Qt::AlignCenter);
  lblTitulo->setStyleSheet("font-weight: bold; font-size: 16px;");
  btnOK = new QPushButton("OK", grupo);
  btnOK->setObjectName("btnOK");
  btnOK->setCursor(Qt::PointingHandCursor);
  gl->addWidget(lblTitulo);
  gl->addWidget(btnOK, 0, Qt::AlignCenter);
  layout->addWidget(grupo);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

TfrmPrincipal::~TfrmPrincipal() = default;

QRect TfrmPrincipal::JanelaChamadora(const QStringList& argumentos) {
  for (const QString& a : argumentos) {
    // The first argument with this prefix decides: if it is malformed, the result is empty and
    // later arguments are not looked at.
    if (!a.startsWith("--janela=")) continue;
    // The prefix is 9 characters long, so "--janela=100,50,800,600" leaves "100,50,800,600" and
    // gives a rectangle 800 by 600 at (100, 50).
    const QStringList p = a.mid(9).split(',');
    if (p.size() != 4) return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
      bool ok = false;
      v[i] = p[i].trimmed().toInt(&ok);
      if (!ok) return {};
    }
    // Only the size must be positive; x and y may be negative, as on a monitor to the left of the
    // primary one.
    if (v[2] <= 0 || v[3] <= 0) return {};
    return QRect(v[0], v[1], v[2], v[3]);
  }
  return {};
}

void TfrmPrincipal::CentralizaEm(const QRect& janela) {
  QScreen* tela = janela.isEmpty() ? QGuiApplication::primaryScreen()
                                   : QGuiApplication::screenAt(janela.center());
  // screenAt answers null when the caller's centre lies on no screen.
  if (!tela) tela = QGuiApplication::primaryScreen();
  const QRect area = tela ? tela->availableGeometry() : QRect();
  // the size it shows with (its contents may ask more than the size it was given)
  ensurePolished();
  if (layout()) layout()->activate();
  QRect r(QPoint(0, 0), size().expandedTo(minimumSizeHint()));
  r.moveCenter(janela.isEmpty() ? area.center() : janela.center());
  if (!area.isEmpty()) {
    // Right and bottom are corrected before left and top, so a box larger than the screen keeps
    // its top left corner visible. On an area from x 0 to 1919, a box 612 wide centred at 1900
    // spans 1595 to 2206 and is moved to 1308 to 1919.
    r.moveRight(std::min(r.right(), area.right()));
    r.moveBottom(std::min(r.bottom(), area.bottom()));
    r.moveLeft(std::max(r.left(), area.left()));
    r.moveTop(std::max(r.top(), area.top()));
  }
  move(r.topLeft());
}

void TfrmPrincipal::Mostra(const std::string& texto, int pausaMs) {
  lblTitulo->setText(QString::fromStdString(texto));
  // The sleep below blocks the window's thread, so the new text has to be painted before it.
  QCoreApplication::processEvents();
  // PausaMs scales each pause against 500: at 500 a pause keeps its length, at 250 a pause of 500
  // becomes 250, and at 0 there is none.
  if (pausaMs > 0 && PausaMs > 0)
    QThread::msleep(static_cast<unsigned long>(pausaMs * PausaMs / 500));
}

void TfrmPrincipal::ConectaBancoDados(const std::string& caminho) {
  Mostra("Conectando com banco de dados...", 500);
  TacUtils::conecta(dm_->FDConexao, caminho);
}

bool TfrmPrincipal::CarregaDadosConfiguracao(const std::string& idEmpresa) {
  const bool ok = dm_->CarregaDadosConfiguracao(idEmpresa);
  Mostra("Buscando dados da configuração...", 500);
  return ok;
}

bool TfrmPrincipal::ConfiguraSMTP() {
  Mostra("Configurando SMTP. aguarde...", 0);
  // Ends any earlier session before the settings are replaced.
  smtp_.SMTP().Logout();
  // the tester logs in with the user name as stored
  smtp_.SMTP().Config = dm_->cdsConfigEmail.ConfigSMTP(false);
  // A refused login throws and never returns false, so it ends in the error box and not as
  // "nothing sent".
  if (!smtp_.SMTP().Login()) throw std::runtime_error(MensagemCliente(smtp_.SMTP()));
  return true;
}

void TfrmPrincipal::ConfiguraEmail(const std::string& remetente, const std::string& destino) {
  Mostra("Configurando E-Mail. aguarde...", 500);
  smtp_.Clear();
  // The sender and the destination are lowercased here; Executa lowercases the destination again
  // for the envelope, so that header and envelope agree.
  smtp_.From = Minusculo(remetente);
  // the account's address under the company's name, as the automatic messages go
  smtp_.FromName =
      dm_->NomeEmpresa.empty() ? dm_->cdsConfigEmail.CONFIGEMAIL_NOME_USUARIO : dm_->NomeEmpresa;
  smtp_.AddAddress(Minusculo(destino));
  smtp_.SetPriority(TMessPriority::MP_high);
  smtp_.Subject = "Teste de E-mail Tessaly NF-e";
  smtp_.IsHTML = false;
  smtp_.AltBody = {"SUCESSO!!!  E-MAIL TESTE TESSALY NF-E."};
}

void TfrmPrincipal::Executa() {
  // Set here as well as in Inicia, because Executa can be called directly. The dialogs below take
  // the focus and give it back, and that activation must not start a second run.
  executou_ = true;
  btnOK->setEnabled(false);
  Mostra("Iniciando teste envio de E-Mail...", 500);
  std::string caminho;
  try {
    caminho = TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN", TacUtils::kAplicacao);
  } catch (const std::exception&) {
    // An unreadable setting falls back to the same default as an absent one; a failure to connect
    // with it is then reported by the handler below.
    caminho = "NNN";
  }
  const std::optional<std::string> digitado =
      TMensagem::InputQuery("Envio teste para E-Mail.", "Informe o E-Mail", "Informe aqui!");
  if (!digitado) {
    // cancelled: no test, nothing to say
    Resultado = 2;
    // Queued, so that Executa returns with Resultado already set before the event loop ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    return;
  }
  const std::string email = *digitado;
  if (email.empty()) {
    TMensagem::Exibe(TMensagem::kAtencao, "Nenhum e-mail informado.", TMsgIcone::miErro);
    Resultado = 2;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    return;
  }
  Mostra("Iniciando teste envio de E-Mail...", 500);
  // Stays 2 when a condition below is false without an exception: no connection, no company id or
  // no complete account.
  Resultado = 2;
  try {
    ConectaBancoDados(caminho);
    // The conditions run from left to right and each needs the one before it: the account is read
    // over the open connection, and the login uses that account.
    if (dm_->FDConexao.Connected() && !idEmpresa_.empty() && CarregaDadosConfiguracao(idEmpresa_) &&
        ConfiguraSMTP()) {
      ConfiguraEmail(dm_->cdsConfigEmail.CONFIGEMAIL_CONTA_EMAIL, email);
      Mostra("Enviando E-Mail. aguarde...", 500);
      smtp_.BuildMimeMess();
      if (!smtp_.SMTP().Enviar(smtp_.From, {Minusculo(email)}, smtp_.MimeStream()))
        throw std::runtime_error(MensagemCliente(smtp_.SMTP()));
      Mostra("SUCESSO. E-Mail enviado para o destinatário informado.", 100);
      TMensagem::Exibe(TMensagem::kConfirmacao, "E-Mail enviado com sucesso!",
                       TMsgIcone::miInformacao);
      smtp_.SMTP().Logout();
      Resultado = 0;
    }
  } catch (const std::exception& e) {
    // The failure may have come after the login, so the session is ended here too.
    smtp_.SMTP().Logout();
    Mostra("Erro. Não foi possível realizar teste.", 0);
    btnOK->setEnabled(true);
    TMensagem::Exibe(TMensagem::kAtencao,
                     std::string("Ocorreu um erro ao enviar e-mail teste. ") + e.what(),
                     TMsgIcone::miErro);
    Resultado = 1;
  }
  dm_->FDConexao.Close();
  QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

void TfrmPrincipal::btnOKClick() { QCoreApplication::quit(); }

void TfrmPrincipal::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // This event comes both when the window gains and when it loses activation; only the gain starts
  // the run.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Inicia();
}

void TfrmPrincipal::Inicia() {
  if (executou_) return;
  // Set before the run is queued, so a second activation or the program's start timer arriving in
  // between does nothing. The queued call belongs to `this` and is dropped if the form is
  // destroyed first.
  executou_ = true;
  QTimer::singleShot(0, this, [this] { Executa(); });
}
