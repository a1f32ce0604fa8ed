/*
 * Builds and runs the message box: title bar, picture, text and either Sim and Não or a single Ok.
 * The constructor writes the picture files and lays out the widgets, SetTipoMensagem then picks
 * title, picture and buttons, and showing the dialog runs FormActivate, which fills in the text,
 * size, position and focus. Texts and FocoBotaoSim must therefore be set before it is shown. The
 * button handlers leave the answer in Resultado and close the dialog.
 */
#include "framework/uKvFormDialog.h"

#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "framework/TClassUtils.h"

using KvTipos::TTipoMensagem;

namespace {

QStyle::StandardPixmap Padrao(TTipoMensagem t) {
  switch (t) {
    case TTipoMensagem::tmPergunta:
      return QStyle::SP_MessageBoxQuestion;
    case TTipoMensagem::tmAviso:
      return QStyle::SP_MessageBoxWarning;
    case TTipoMensagem::tmErro:
      // Leaves the switch for the critical icon below, which also serves a value outside the
      // enumeration.
      break;
  }
  return QStyle::SP_MessageBoxCritical;
}

// Written beside its name and renamed, so a half-written picture is never shown.
void EscreveFigura(TTipoMensagem t) {
  const std::string arquivo = TKvFormDialog::ArquivoFigura(t);
  std::error_code ec;
  // An existing file is kept as it is, so the style's icon is drawn only when the picture is
  // missing.
  if (std::filesystem::exists(arquivo, ec)) return;
  // The process id keeps two programs that start together from writing the same temporary file.
  const std::string tmp = arquivo + ".tmp-" + std::to_string(::getpid());
  const QPixmap p = QApplication::style()->standardIcon(Padrao(t)).pixmap(64, 64);
  if (p.save(QString::fromStdString(tmp), "PNG")) std::filesystem::rename(tmp, arquivo, ec);
  // Clears what a failed save or rename left behind; after a successful rename there is nothing by
  // this name, and the error code absorbs that.
  std::filesystem::remove(tmp, ec);
}

QPushButton* Botao(const char* texto, QWidget* pai) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setFixedSize(120, 31);
  b->setCursor(Qt::PointingHandCursor);
  // Qt makes buttons inside a dialog auto-default; turning that off keeps a button from becoming
  // the dialog's default just by having the focus.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TKvFormDialog::TKvFormDialog(QWidget* owner) : QDialog(owner) {
  // The files must exist before SetTipoMensagem, called at the end of this constructor, loads one
  // of them.
  for (auto t : {TTipoMensagem::tmPergunta, TTipoMensagem::tmErro, TTipoMensagem::tmAviso})
    EscreveFigura(t);
  setObjectName("KvFormDialog");
  setWindowTitle("Tessaly System");
  setStyleSheet("QDialog#KvFormDialog { background-color: #FFFBF0; }");
  QFont fonte("Tahoma");
  fonte.setPixelSize(11);
  setFont(fonte);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnTitulo = new QLabel("Erro!", this);
  pnTitulo->setObjectName("pnTitulo");
  pnTitulo->setFixedHeight(34);
  pnTitulo->setAlignment(Qt::AlignCenter);
  pnTitulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnTitulo->setStyleSheet(
      "background-color: white; color: black; font-family: Tahoma; font-size: 13px; "
      "font-weight: bold;");
  layout->addWidget(pnTitulo);

  auto* meio = new QWidget(this);
  auto* lm = new QHBoxLayout(meio);
  lm->setContentsMargins(10, 10, 25, 10);
  Image1 = new QLabel(meio);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(78, 65);
  Image1->setAlignment(Qt::AlignCenter);
  lblMensagem = new QLabel(meio);
  lblMensagem->setObjectName("lblMensagem");
  lblMensagem->setWordWrap(true);
  lblMensagem->setMinimumWidth(380);
  lblMensagem->setStyleSheet("color: navy; font-family: Verdana; font-size: 11px;");
  // Without this policy the label would not emit customContextMenuRequested, and the Copiar menu
  // would not open.
  lblMensagem->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  Copiar1 = PopupMenu1->addAction("Copiar");
  Copiar1->setObjectName("Copiar1");
  connect(Copiar1, &QAction::triggered, this, [this] { Copiar1Click(); });
  connect(lblMensagem, &QLabel::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(lblMensagem->mapToGlobal(p)); });
  lm->addWidget(Image1, 0, Qt::AlignVCenter);
  lm->addSpacing(12);
  lm->addWidget(lblMensagem, 1);
  layout->addWidget(meio, 1);

  Panel3 = new QFrame(this);
  Panel3->setObjectName("Panel3");
  Panel3->setFixedHeight(41);
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel3->setStyleSheet("QFrame#Panel3 { background-color: white; }");
  auto* lb = new QHBoxLayout(Panel3);
  lb->setContentsMargins(5, 5, 5, 5);
  lb->addStretch(1);
  btnOK = Botao("&Ok", Panel3);
  btnSim = Botao("&Sim", Panel3);
  btnNao = Botao("&Não", Panel3);
  btnOK->setObjectName("btnOK");
  btnSim->setObjectName("btnSim");
  btnNao->setObjectName("btnNao");
  lb->addWidget(btnOK);
  lb->addWidget(btnSim);
  lb->addWidget(btnNao);
  layout->addWidget(Panel3);
  connect(btnSim, &QPushButton::clicked, this, [this] { btnSimClick(); });
  connect(btnNao, &QPushButton::clicked, this, [this] { btnNaoClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  // Comes last because it uses the title, the picture and all three buttons.
  SetTipoMensagem(TTipoMensagem::tmErro);
}

std::string TKvFormDialog::ArquivoFigura(TTipoMensagem t) {
  const char* nome = t == TTipoMensagem::tmPergunta ? "Pergunta.png"
                     : t == TTipoMensagem::tmAviso  ? "Aviso.png"
                                                    : "Erro.png";
  return kv::TClassUtils::PathTemp() + nome;
}

// May be called again at any time before showing; each call sets all three buttons, so nothing
// remains of the previous kind.
void TKvFormDialog::SetTipoMensagem(TTipoMensagem t) {
  tipo_ = t;
  const bool pergunta = t == TTipoMensagem::tmPergunta;
  btnSim->setVisible(pergunta);
  btnNao->setVisible(pergunta);
  btnOK->setVisible(!pergunta);
  pnTitulo->setText(pergunta                      ? QString::fromUtf8("Atenção!")
                    : t == TTipoMensagem::tmAviso ? QString("Aviso!")
                                                  : QString("Erro!"));
  // A file that cannot be read gives a null pixmap: the picture area stays blank and the message
  // still shows.
  Image1->setPixmap(QPixmap(QString::fromStdString(ArquivoFigura(t))));
}

// Mensagem01 is included even when empty, the other two only when they have text. "A" and "B" give
// " \r\nA\r\n\r\nB\r\n \r\n".
std::string TKvFormDialog::Texto() const {
  std::string t = " \r\n" + Mensagem01 + "\r\n";
  if (!Mensagem02.empty()) t += "\r\n" + Mensagem02 + "\r\n";
  if (!Mensagem03.empty()) t += "\r\n" + Mensagem03 + "\r\n";
  return t + " \r\n";
}

void TKvFormDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

// Must run with the dialog already visible: isVisible() is false for every button before that, and
// the focus choice at the end would fall to Ok even for a question. Sim gets the focus only when
// FocoBotaoSim asks for it and the button is showing.
void TKvFormDialog::FormActivate() {
  // Closing the window without a button therefore counts as 0, the same as Não.
  Resultado = 0;
  QString t = QString::fromStdString(Texto());
  t.replace("\r\n", "\n");
  lblMensagem->setText(t);
  // The size has to follow the new text before centring, which works from the dialog's current
  // geometry.
  adjustSize();
  if (QWidget* dono = parentWidget()) {
    // centred on the form that owns it
    QRect r = geometry();
    r.moveCenter(dono->geometry().center());
    move(r.topLeft());
  }
  (FocoBotaoSim && btnSim->isVisible() ? btnSim : btnNao->isVisible() ? btnNao : btnOK)->setFocus();
}

void TKvFormDialog::btnSimClick() {
  Resultado = 1;
  // The same number becomes the dialog's result code, so exec() and Resultado agree.
  done(Resultado);
}

void TKvFormDialog::btnNaoClick() {
  Resultado = 0;
  done(Resultado);
}

void TKvFormDialog::btnOKClick() {
  Resultado = 0;
  done(Resultado);
}

// Takes the text as displayed, with "\n" line ends, and not the string from Texto().
void TKvFormDialog::Copiar1Click() { QApplication::clipboard()->setText(lblMensagem->text()); }
