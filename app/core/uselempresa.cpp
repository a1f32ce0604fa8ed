/*
 * Lets the operator pick the company to work with and publishes the choice in the global working
 * context. Showing the dialog loads the dataset into the grid; moving through the grid moves the
 * dataset's current record, and confirming reads that record. The confirmation fills the globals,
 * calls OnEmpresaSelecionada, loads the logo and accepts, in that order. Whichever way the dialog
 * closes, done() looks at idEmpresa, and an empty one ends the program.
 */
#include "app/core/uselempresa.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TMensagem.h"

// Keeps only a reference to the dataset, which therefore has to outlive the dialog.
TfrmSelEmpresa::TfrmSelEmpresa(TClientDataSet& cdsSelEmpresa, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), cds_(cdsSelEmpresa) {
  setObjectName("frmSelEmpresa");
  setWindowTitle("Selecione uma empresa para começar");
  resize(720, 420);
  auto* raiz = new QVBoxLayout(this);
  lblTitulo = new QLabel("Selecione a Empresa");
  lblTitulo->setObjectName("lblTitulo");
  raiz->addWidget(lblTitulo);

  gridSelEmpresa = new QTableView;
  gridSelEmpresa->setObjectName("gridSelEmpresa");
  gridSelEmpresa->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridSelEmpresa->setSelectionMode(QAbstractItemView::SingleSelection);
  gridSelEmpresa->setAlternatingRowColors(true);
  gridSelEmpresa->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridSelEmpresa->horizontalHeader()->setStretchLastSection(true);
  gridSelEmpresa->installEventFilter(this);
  raiz->addWidget(gridSelEmpresa);

  pnCarregando = new QFrame;
  pnCarregando->setObjectName("pnCarregando");
  auto* espera = new QHBoxLayout(pnCarregando);
  auto* indicador = new QProgressBar;
  indicador->setRange(0, 0);  // busy indicator
  espera->addWidget(indicador);
  espera->addWidget(new QLabel("carregando informações da empresa..."));
  espera->addWidget(new QLabel("Aguarde..."));
  pnCarregando->hide();
  raiz->addWidget(pnCarregando);

  auto* botoes = new QHBoxLayout;
  btnCadastrarEmpresa = new QPushButton("Cadastrar Empresa");
  btnCadastrarEmpresa->setObjectName("btnCadastrarEmpresa");
  // Hidden until a load finds no company; showEvent and the reload after registering decide on it.
  btnCadastrarEmpresa->hide();
  btnSelecionar = new QPushButton("&Selecionar");
  btnSelecionar->setObjectName("btnSelecionar");
  btnCancelar = new QPushButton("&Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  // Otherwise Qt would make one of them the default button and Enter would press it. Enter on the
  // grid is handled in eventFilter.
  for (auto* b : {btnCadastrarEmpresa, btnSelecionar, btnCancelar}) b->setAutoDefault(false);
  botoes->addWidget(btnCadastrarEmpresa);
  botoes->addStretch();
  botoes->addWidget(btnSelecionar);
  botoes->addWidget(btnCancelar);
  raiz->addLayout(botoes);

  // Wraps a handler so that an exception ends in a message instead of escaping into Qt's event
  // loop, which does not support that.
  auto protegido = [this](void (TfrmSelEmpresa::*f)()) {
    return [this, f] {
      try {
        (this->*f)();
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    };
  };
  connect(btnSelecionar, &QPushButton::clicked, this,
          protegido(&TfrmSelEmpresa::btnSelecionarClick));
  connect(btnCancelar, &QPushButton::clicked, this, protegido(&TfrmSelEmpresa::btnCancelarClick));
  connect(btnCadastrarEmpresa, &QPushButton::clicked, this,
          protegido(&TfrmSelEmpresa::btnCadastrarEmpresaClick));
  connect(gridSelEmpresa, &QTableView::doubleClicked, this, [this, protegido] {
    // A double click does not pass through the button, so its enabled state has to be checked here
    // too.
    if (!cds_.IsEmpty() && btnSelecionar->isEnabled())
      protegido (&TfrmSelEmpresa::btnSelecionarClick)();
  });
}

// The model has no parent and is deleted by hand, after the view has let go of it.
TfrmSelEmpresa::~TfrmSelEmpresa() {
  gridSelEmpresa->setModel(nullptr);
  delete model_;
}

// Can be called again at any time to reread the list; returns whether there is at least one
// company. View and model are dropped before the dataset closes, so nothing draws from a closed
// one.
bool TfrmSelEmpresa::CarregaEmpresas() {
  gridSelEmpresa->setModel(nullptr);
  delete model_;
  model_ = nullptr;
  cds_.Close();
  cds_.Open();
  // the grid shows three columns with their captions
  for (int i = 0; i < cds_.FieldCount(); ++i) cds_.Fields(i).Visible = false;
  const std::pair<const char*, const char*> colunas[] = {
      {"EMP_CNPJ", "CNPJ"}, {"EMP_RAZAO", "Razão Social"}, {"EMP_FANTASIA", "Nome Fantasia"}};
  for (const auto& [campo, titulo] : colunas)
    if (TField* f = cds_.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
  // the CNPJ as the operator writes it (11.222.333/0001-81), the digits kept in the column
  if (TField* f = cds_.FindField("EMP_CNPJ"))
    f->OnGetText = [](const TField& c) {
      const std::string d = c.AsString();
      return d.empty() ? d : TacUtils::MascaraCNPJ(d);
    };
  model_ = new TDataSetModel(cds_);
  gridSelEmpresa->setModel(model_);
  // CNPJ and Razão Social whole; the trade name takes what is left
  gridSelEmpresa->resizeColumnsToContents();
  // setModel gives the view a new selection model, so this connection has to be made again after
  // each load. Grid rows count from 0 and records from 1: the third row has index 2 and becomes
  // record 3.
  connect(gridSelEmpresa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) {
            if (atual.isValid()) cds_.SetRecNo(atual.row() + 1);
          });
  // Comes after the connection, so that selecting the first row also places the dataset on it.
  if (!cds_.IsEmpty()) gridSelEmpresa->selectRow(0);
  return !cds_.IsEmpty();
}

void TfrmSelEmpresa::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  lblTitulo->setAttribute(Qt::WA_TranslucentBackground);
  gridSelEmpresa->setFocus();
  // what the activation does: load the list, offer the register when it is empty
  bool tem = CarregaEmpresas();
  btnCadastrarEmpresa->setVisible(!tem);
  // Can be pressed only when the owner has supplied a way to open the register.
  btnCadastrarEmpresa->setEnabled(static_cast<bool>(OnCadastrarEmpresa));
  if (!tem) {
    TMensagem::Atencao(
        "Não existe nenhuma empresa cadastrada no sistema!\rAntes de continuar cadastre uma "
        "empresa!",
        TMsgIcone::miInformacao);
    btnSelecionar->setEnabled(false);
  }
}

bool TfrmSelEmpresa::eventFilter(QObject* o, QEvent* e) {
  if (o == gridSelEmpresa && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (btnSelecionar->isEnabled() && !cds_.IsEmpty()) btnSelecionar->click();
      // Enter is swallowed even when nothing can be selected, so it does not travel on to the grid
      // or the dialog.
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void TfrmSelEmpresa::btnCadastrarEmpresaClick() {
  // The reload sits in a destructor so that it also runs when OnCadastrarEmpresa throws; that
  // exception then goes on to the wrapper made in the constructor. The reload catches its own
  // errors, because one leaving a destructor would end the process.
  struct Recarrega {
    TfrmSelEmpresa* f;
    ~Recarrega() {
      try {
        bool tem = f->CarregaEmpresas();
        f->btnCadastrarEmpresa->setVisible(!tem);
        f->btnSelecionar->setEnabled(tem);
      } catch (const std::exception& e) {
        // the list could not be read again: say so, and leave only the way out
        f->btnSelecionar->setEnabled(false);
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    }
  } recarrega{this};
  if (OnCadastrarEmpresa) OnCadastrarEmpresa();
}

void TfrmSelEmpresa::btnSelecionarClick() {
  if (cds_.IsEmpty()) return;
  // Empties the context first, so that nothing of the previous company remains beside the new
  // values.
  LimpaEmpresa();
  idEmpresa = cds_.FieldByName("EMP_ID").AsString();
  std::string cnpj = cds_.FieldByName("EMP_CNPJ").AsString();
  cnpjEmpresa = cnpj.empty() ? cnpj : TacUtils::MascaraCNPJ(cnpj);
  numeroRegistroEmpresa = cds_.FieldByName("EMP_NUMERO_REGISTRO").AsString();
  regimeTributarioEmpresa = cds_.FieldByName("EMP_REGIME_TRIBUTARIO").AsString();
  ufEmpresa = cds_.FieldByName("UF_SIGLA").AsString();
  tituloEmpresa = MontaTituloEmpresa(cds_.FieldByName("EMP_RAZAO").AsString(),
                                     cds_.FieldByName("EMP_FANTASIA").AsString());
  // The data module keeps its own copy of the id, and both must agree.
  if (dm) dm->idEmpresa = idEmpresa;

  // Disabled before events are processed: a second click, double click or Enter waiting in the
  // queue would otherwise start the selection again inside this one.
  btnSelecionar->setEnabled(false);
  pnCarregando->show();
  QCoreApplication::processEvents();
  pnCarregando->hide();
  // By now the context is complete, so the callback can rely on the globals.
  if (OnEmpresaSelecionada) OnEmpresaSelecionada();
  QCoreApplication::processEvents();
  CarregaLogo();
  accept();
}

// The old logo is cleared first, so a failure never leaves another company's picture on the label.
// Without a stored logo the default image is used if the file exists; otherwise the label stays
// empty.
void TfrmSelEmpresa::CarregaLogo() {
  if (!imgLogo) return;
  imgLogo->clear();
  TField* logo = cds_.FindField("EMP_LOGO");
  if (!logo || logo->IsNull()) {
    std::string padrao = TacUtils::PathEXE() + "tessaly_nfe.png";
    if (std::filesystem::exists(padrao))
      imgLogo->setPixmap(QPixmap(QString::fromStdString(padrao)));
    return;
  }
  const std::string bytes = logo->Value().RawText();
  QImage img;
  if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                        static_cast<int>(bytes.size()), "JPEG")) {
    // the program goes on without a logo
    TMensagem::Atencao("Não foi possível carregar o logotipo.", TMsgIcone::miAviso);
    return;
  }
  imgLogo->setPixmap(QPixmap::fromImage(img));
}

void TfrmSelEmpresa::btnCancelarClick() {
  // Has to be emptied before reject(), because done() decides by it. On a change of company it
  // still holds the earlier one, and the program would go on.
  idEmpresa.clear();
  if (dm) dm->idEmpresa.clear();
  reject();
}

// Accepting, cancelling and Esc all pass through here. Esc does not empty idEmpresa, so with a
// company already chosen it only closes the dialog.
void TfrmSelEmpresa::done(int r) {
  if (idEmpresa.empty()) TAplicacao::Terminate();
  QDialog::done(r);
}
