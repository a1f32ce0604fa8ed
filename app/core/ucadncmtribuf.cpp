/*
 * Edits one row of dm_.cdsTribUF in a modal, frameless dialog. ChamaForm lets Prepara load the
 * state list and put the dataset into insert or edit state, then runs the event loop. From there
 * btnOKClick checks and posts the row, while the other ways out reach reject, which cancels what
 * is pending. The dataset's state and gravou_ tell reject whether there is something to cancel, so
 * Prepara has to run before the dialog is shown.
 */
#include "app/core/ucadncmtribuf.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

TfrmNCMTribUF* frmNCMTribUF = nullptr;

TfrmNCMTribUF::TfrmNCMTribUF(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dm_(dm) {
  setObjectName("frmNCMTribUF");
  setWindowTitle("Tributação UF Destinatário ( IVA )");
  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QHBoxLayout;
  auto* titulo = new QLabel("Tributação UF Destinatário ( IVA )");
  QFont f = titulo->font();
  f.setBold(true);
  titulo->setFont(f);
  lblEmpresaAtiva = new QLabel;
  lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
  auto* fechar = new QPushButton("X");
  fechar->setObjectName("btnFechar");
  fechar->setFlat(true);
  // Push buttons of a QDialog are auto-default; without this, Enter in an edit could press one of
  // them.
  fechar->setAutoDefault(false);
  auto* textos = new QVBoxLayout;
  textos->addWidget(titulo);
  textos->addWidget(lblEmpresaAtiva);
  cab->addLayout(textos, 1);
  cab->addWidget(fechar, 0, Qt::AlignTop);
  raiz->addLayout(cab);
  auto* g = new QGroupBox(" Dados Tributação ");
  auto* form = new QFormLayout(g);
  cbUF = new QComboBox;
  cbUF->setObjectName("cbUF");
  cbTipoST = new QComboBox;
  cbTipoST->setObjectName("cbTipoST");
  edtIVA = new QLineEdit;
  edtIVA->setObjectName("edtIVA");
  edtAliquotaInterna = new QLineEdit;
  edtAliquotaInterna->setObjectName("edtAliquotaInterna");
  lblPercIVA = new QLabel("%");
  auto* hIVA = new QHBoxLayout;
  hIVA->addWidget(edtIVA);
  hIVA->addWidget(lblPercIVA);
  form->addRow("UF", cbUF);
  form->addRow("Tipo ST", cbTipoST);
  form->addRow("IVA", hIVA);
  form->addRow("Alíquota Interna", edtAliquotaInterna);
  raiz->addWidget(g);
  auto* botoes = new QHBoxLayout;
  btnOK = new QPushButton("OK");
  btnOK->setObjectName("btnOK");
  btnCancelar = new QPushButton("Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  for (auto* b : {btnOK, btnCancelar}) b->setAutoDefault(false);
  botoes->addStretch();
  botoes->addWidget(btnOK);
  botoes->addWidget(btnCancelar);
  raiz->addLayout(botoes);

  ctl_ = std::make_unique<TDBControles>(dm_.cdsTribUF);
  ctl_->Liga(cbTipoST, "TRIBUF_TIPO_ST", {{"Percentual", "P"}, {"Pauta", "T"}});
  ctl_->Liga(edtIVA, "TRIBUF_IVA");
  ctl_->Liga(edtAliquotaInterna, "TRIBUF_ALIQUOTA_INTERNA");
  ctl_->LigaLookup(cbUF, "TRIBUF_FK_UF");
  // activated fires for the operator's choice and not for changes made by code, which is why
  // Prepara calls cbTipoSTChange itself.
  connect(cbTipoST, qOverload<int>(&QComboBox::activated), this, [this](int) { cbTipoSTChange(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    try {
      btnOKClick();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    }
  });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
  connect(fechar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
  resize(420, 260);
}

// Defined here, where TDBControles is complete: the header just declares it, and unique_ptr needs
// the full type to delete it.
TfrmNCMTribUF::~TfrmNCMTribUF() = default;

void TfrmNCMTribUF::Prepara(const std::string& modo, const std::string& idNCM) {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  TClientDataSet& t = dm_.cdsTribUF;
  TSQLQuery q(dm_.FDConexao);
  const int64_t ncm = idNCM.empty() ? -1 : std::stoll(idNCM);
  if (modo == "I") {
    // only the states the NCM has no stored row for
    q.SetSQL(
        "select uf.uf_id, uf.uf_sigla from uf where not exists(select 1 from tributacao_uf t "
        "where t.tribuf_fk_ncm = :pNCM and t.tribuf_fk_uf = uf.uf_id) order by uf.uf_sigla");
    q.Params.ParamByName("pNCM").SetAsInteger(ncm);
  } else {
    q.SetSQL("select uf.uf_id, uf.uf_sigla from uf order by uf.uf_sigla");
  }
  q.Open();
  {
    QSignalBlocker b(cbUF);
    cbUF->clear();
    for (const auto& r : q.Rows())
      cbUF->addItem(QString::fromStdString(r[1].AsString()), QString::number(r[0].AsInteger()));
  }
  if (modo == "I") {
    t.Append();
    // A failing key generator must not leave the dataset in insert state, so the half-filled row
    // is cancelled before the error goes on.
    try {
      t.FieldByName("TRIBUF_ID").SetAsInteger(dm_.geraID("GERA_ID_TRIBUTACAO_UF"));
      t.FieldByName("TRIBUF_FK_NCM").SetAsInteger(ncm);
    } catch (...) {
      t.Cancel();
      throw;
    }
    // Empty matches no chosen state, so a new row is compared with the others in btnOKClick.
    ufInicial_.clear();
  } else {
    t.Edit();
    ufInicial_ = t.FieldByName("UF_SIGLA").AsString();
  }
  ctl_->Atualiza();
  cbTipoSTChange();
  gravou_ = false;
}

void TfrmNCMTribUF::ChamaForm(const std::string& modo, const std::string& idNCM) {
  frmNCMTribUF = this;
  // The destructor clears the global also when Prepara throws, so the pointer does not outlast
  // this call.
  struct TLimpa {
    ~TLimpa() { frmNCMTribUF = nullptr; }
  } limpa;
  Prepara(modo, idNCM);
  exec();
}

void TfrmNCMTribUF::cbTipoSTChange() {
  lblPercIVA->setVisible(cbTipoST->currentData().toString() == "P");
}

void TfrmNCMTribUF::btnOKClick() {
  TClientDataSet& t = dm_.cdsTribUF;
  if (cbUF->currentIndex() < 0) {
    cbUF->setFocus();
    throw ECadastro("Informe a UF antes de gravar.");
  }
  if (cbTipoST->currentIndex() < 0) {
    cbTipoST->setFocus();
    throw ECadastro("Informe o Tipo ST antes de gravar.");
  }
  const std::string uf = cbUF->currentText().toStdString();
  // An unchanged state skips the search. Otherwise the row being edited must not match itself:
  // RecNo counts from 1 and ValueAt from 0, so RecNo 3 is skipped as index 2. A row being inserted
  // has no index to skip, and -1 matches none.
  if (uf != ufInicial_) {
    // another row of this NCM, stored or only cached, holds the state
    const int cur = t.State() == TDataSetState::dsInsert ? -1 : t.RecNo() - 1;
    const int col = t.FieldByName("UF_SIGLA").Index();
    for (int i = 0; i < t.RecordCount(); ++i)
      if (i != cur && t.ValueAt(i, col).AsString() == uf) {
        cbUF->setFocus();
        throw ECadastro("UF já informada!");
      }
  }
  try {
    // The duplicate search and Prepara read UF_SIGLA, so the cached row needs the state's text as
    // well as the bound key TRIBUF_FK_UF.
    t.FieldByName("UF_SIGLA").SetAsString(uf);
    t.FieldByName("TIPO").SetAsString(cbTipoST->currentText().toStdString());
    t.Post();
  } catch (const std::exception& e) {
    throw ECadastro(std::string("Ocorreu um erro: ") + e.what());
  }
  gravou_ = true;
  accept();
}

void TfrmNCMTribUF::btnCancelarClick() { reject(); }

// Esc and closing the window arrive here too, as QDialog routes both to reject. Cancel runs just
// for a row still in edit or insert state.
void TfrmNCMTribUF::reject() {
  TClientDataSet& t = dm_.cdsTribUF;
  if (!gravou_ && (t.State() == TDataSetState::dsEdit || t.State() == TDataSetState::dsInsert))
    t.Cancel();
  QDialog::reject();
}
