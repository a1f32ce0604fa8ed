/*
 * Builds the shared pieces of the tool screens, from the header to the background task.
 * CriaCabecalho and LigaBotoesJanela work as a pair: the first leaves null the buttons that were
 * not asked for, and the second skips them. Header and wait-panel widgets belong to their Qt
 * parents, while the animation and the worker thread belong to the C++ objects that start them. A
 * task's end comes back through the event queue, so its handler runs as one more interface event.
 */
#include "app/received/internal/TelaFerramenta.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TKvWait.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TFormatoExibicao.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TMensagem.h"

namespace tela_ferramenta {

// The close button comes back unconnected and the panel in no layout; both are left to the caller.
TCabecalho CriaCabecalho(QWidget* tela, const QString& titulo, bool minMax,
                         const char* nomeFechar) {
  TCabecalho c;
  c.Painel = new QFrame(tela);
  c.Painel->setObjectName("pnCabecalho");
  c.Painel->setStyleSheet("#pnCabecalho { background-color: white; }");
  auto* h = new QHBoxLayout(c.Painel);
  auto* textos = new QVBoxLayout;
  c.lblTitulo = new QLabel(titulo);
  c.lblTitulo->setObjectName("lblTitulo");
  c.lblTitulo->setStyleSheet("color: rgb(110, 110, 110);");
  QFont f = c.lblTitulo->font();
  f.setPointSize(f.pointSize() + 4);
  f.setBold(true);
  f.setItalic(true);
  c.lblTitulo->setFont(f);
  c.lblEmpresaAtiva = new QLabel("Empresa ativa: ");
  c.lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
  textos->addWidget(c.lblTitulo);
  textos->addWidget(c.lblEmpresaAtiva);
  h->addLayout(textos, 1);
  auto botao = [&](const char* nome, const char* texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    b->setFlat(true);
    b->setAutoDefault(false);
    // Without focus the buttons are passed over by Tab and by TEnterComoTab, and a click leaves
    // the focus in the edit being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    h->addWidget(b, 0, Qt::AlignTop);
    return b;
  };
  if (minMax) {
    c.btnMinimizar = botao("btnMinimizar", "_");
    c.btnMaximizar = botao("btnMaximizar", "□");
  }
  c.btnFechar = botao(nomeFechar, "X");
  return c;
}

void LigaBotoesJanela(QWidget* tela, const TCabecalho& c) {
  if (c.btnMaximizar)
    QObject::connect(c.btnMaximizar, &QPushButton::clicked, tela,
                     [tela] { tela->isMaximized() ? tela->showNormal() : tela->showMaximized(); });
  if (c.btnMinimizar)
    QObject::connect(c.btnMinimizar, &QPushButton::clicked, tela, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->showMinimized();
    });
}

QDateEdit* CriaData(const char* nome) {
  auto* d = new QDateEdit(HojeDaMaquina());
  d->setObjectName(nome);
  d->setCalendarPopup(true);
  d->setDisplayFormat("dd/MM/yyyy");
  return d;
}

// Falls back to the model's own display text when the model is not a TDataSetModel, the column has
// no field or the row is past the last record.
QString TextoCelula(const QModelIndex& i) {
  const auto* m = dynamic_cast<const TDataSetModel*>(i.model());
  TField* f = m ? m->FieldOfColumn(i.column()) : nullptr;
  if (!f || i.row() >= m->DataSet().RecordCount()) return i.data(Qt::DisplayRole).toString();
  const TDBValue v = m->DataSet().ValueAt(i.row(), f->Index());
  if (v.IsNull()) return QString();
  char b[32];
  switch (f->DataType()) {
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: {
      int a, me, d, h, mi, s, ms;
      const TDateTime t = v.AsDateTime();
      t.DecodeDate(a, me, d);
      t.DecodeTime(h, mi, s, ms);
      // 5 March 2026 at 14:07:09 gives "05/03/2026" for ftDate and "05/03/2026 14:07:09" for
      // ftDateTime; milliseconds are dropped.
      if (f->DataType() == TFieldType::ftDate)
        std::snprintf(b, sizeof b, "%02d/%02d/%04d", d, me, a);
      else
        std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", d, me, a, h, mi, s);
      return QString::fromLatin1(b);
    }
    case TFieldType::ftFMTBcd:
      return QString::fromStdString(FormataValorBR(v.AsDecimal()));
    default:
      return i.data(Qt::DisplayRole).toString();
  }
}

QString TextoEmpresaAtiva() { return QString::fromStdString("Empresa ativa: " + tituloEmpresa); }

// The panel is a child of `sobre` and is deleted with it, so Mostra must not be called once
// `sobre` is gone.
TEspera::TEspera(QWidget* sobre, const QString& texto, const char* nome)
    : sobre_(sobre), painel_(new QFrame(sobre)) {
  painel_->setObjectName(nome);
  painel_->setStyleSheet(QString("#%1 { background-color: rgb(245, 245, 245); border: 1px solid "
                                 "rgb(200, 200, 200); }")
                             .arg(nome));
  painel_->resize(251, 156);
  auto* l = new QLabel(texto, painel_);
  l->setObjectName("lblAguarde");
  l->setStyleSheet("color: rgb(24, 131, 218); font-weight: bold;");
  l->move(8, 6);
  painel_->hide();
}

// Defined here because unique_ptr needs the complete TKvWait, which the header only declares.
TEspera::~TEspera() = default;

void TEspera::Mostra(bool ativo) {
  if (ativo) {
    // Centred for the size at this call: over a width of 1000 the 251 wide panel starts at 374.
    // After a resize it is centred again only by the next Mostra(true), which keeps the running
    // animation.
    painel_->move((sobre_->width() - painel_->width()) / 2,
                  (sobre_->height() - painel_->height()) / 2);
    painel_->show();
    painel_->raise();
    if (!animacao_) {
      animacao_ = std::make_unique<TKvWait>();
      animacao_->AddParents(painel_);
      animacao_->SetEnabled(true);
    }
  } else {
    if (animacao_) {
      animacao_->SetEnabled(false);
      animacao_.reset();
    }
    painel_->hide();
  }
  // Lets the change be painted before the caller blocks the thread; other pending events run too,
  // so handlers may be entered from inside this call.
  QApplication::processEvents();
}

TEnterComoTab::TEnterComoTab(QWidget* tela) : QObject(tela) {}

void TEnterComoTab::Instala(std::initializer_list<QWidget*> controles) {
  for (QWidget* w : controles) w->installEventFilter(this);
}

bool TEnterComoTab::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // as the Tab key: the window's focus chain from the control
      if (QWidget* proximo = static_cast<QWidget*>(o)->nextInFocusChain()) {
        // The focus chain is a ring, so with no other usable control the walk comes back to `o`
        // and stops there.
        while (proximo != o && !(proximo->isEnabled() && proximo->isVisible() &&
                                 (proximo->focusPolicy() & Qt::TabFocus)))
          proximo = proximo->nextInFocusChain();
        proximo->setFocus(Qt::TabFocusReason);
      }
      // Eats the key, which could otherwise reach the dialog and press its default button.
      return true;
    }
  }
  return QObject::eventFilter(o, e);
}

std::function<void()> Protegido(std::function<void()> acao) {
  // An exception must not pass from a slot into Qt's event loop; types not derived from
  // std::exception are not caught here.
  return [acao] {
    try {
      acao();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    }
  };
}

std::unique_ptr<TDBConnection> ConexaoIgual(const TDBConnection& c) {
  auto r = std::make_unique<TDBConnection>();
  r->User_Name = c.User_Name;
  r->Password = c.Password;
  r->Database = c.Database;
  r->CharacterSet = c.CharacterSet;
  r->Role = c.Role;
  r->Open();
  return r;
}

TTrabalhoFundo::~TTrabalhoFundo() {
  if (thread_.joinable()) thread_.join();
}

bool TTrabalhoFundo::Inicia(std::function<void()> tarefa,
                            std::function<void(const std::string&)> fim) {
  if (ocupado_) return false;
  // Assigning to a std::thread that is still joinable ends the program.
  if (thread_.joinable()) thread_.join();
  ocupado_ = true;
  thread_ = std::thread([this, tarefa = std::move(tarefa), fim = std::move(fim)] {
    std::string erro;
    try {
      tarefa();
    } catch (const std::exception& e) {
      erro = e.what();
      // An empty text means success to `fim`, so an exception without a message needs one.
      if (erro.empty()) erro = "falha sem descrição";
    }
    QMetaObject::invokeMethod(
        dono_,
        [this, fim, erro] {
          // The worker has nothing left to do after queuing this, so the join is brief. The flag
          // falls before `fim` runs, which lets `fim` start the next task.
          if (thread_.joinable()) thread_.join();
          ocupado_ = false;
          fim(erro);
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace tela_ferramenta
