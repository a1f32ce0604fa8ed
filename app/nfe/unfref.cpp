#include "app/nfe/unfref.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "app/core/udm.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TDBControles.h"

namespace {
using telanfe::Combo;
using telanfe::Edit;
using telanfe::LigaData;
using telanfe::Par;
using telanfe::Protegido;
using telanfe::RealceFoco;
}  // namespace

TfrmNFRef::TfrmNFRef(Tdm& dm, TdmNFe& dmNFe, QWidget* parent)
    : TDialogoFilho(dmNFe.cdsNFREF, "frmNFRef", "Notas Referenciadas", "&Confirma", parent),
      dm_(dm) {
  AplicaSozinho = true;
  rgOpcao = new QGroupBox(" Selecione Opção ", corpo_);
  rgOpcao->setObjectName("rgOpcao");
  auto* h = new QHBoxLayout(rgOpcao);
  rbChave = new QRadioButton("Informar Chave NF-e", rgOpcao);
  rbChave->setObjectName("rbChave");
  rbCupom = new QRadioButton("Informar Cupom Fiscal Referenciado", rgOpcao);
  rbCupom->setObjectName("rbCupom");
  h->addWidget(rbChave);
  h->addWidget(rbCupom);
  grade_->addWidget(rgOpcao, 0, 0, 1, 2);
  gbChave = new QGroupBox(" Chave NF-e ", corpo_);
  gbChave->setObjectName("gbChave");
  auto* gc = new QGridLayout(gbChave);
  edtChaveNFe = Edit(gbChave, "edtChaveNFe", 360);
  gc->addWidget(edtChaveNFe, 0, 0);
  grade_->addWidget(gbChave, 1, 0, 1, 2);
  gbCupom = new QGroupBox(" Cupom Fiscal ", corpo_);
  gbCupom->setObjectName("gbCupom");
  auto* gp = new QGridLayout(gbCupom);
  edtModelo = Combo(gbCupom, "edtModelo");
  Par(gp, 0, 0, "Modelo Documento", edtModelo);
  edtOrdemECF = Edit(gbCupom, "edtOrdemECF");
  Par(gp, 0, 1, "Número Ordem Sequencial ECF", edtOrdemECF);
  edtCOO = Edit(gbCupom, "edtCOO");
  Par(gp, 1, 0, "Número do Contador de Ordem de Operação - COO", edtCOO, 2);
  grade_->addWidget(gbCupom, 2, 0, 1, 2);
  gbDataEmissao = new QGroupBox("Data de Emissão", corpo_);
  gbDataEmissao->setObjectName("gbDataEmissao");
  auto* gd = new QGridLayout(gbDataEmissao);
  edtDataEmissao = Edit(gbDataEmissao, "edtDataEmissao");
  gd->addWidget(edtDataEmissao, 0, 0);
  grade_->addWidget(gbDataEmissao, 3, 0);
  ctl_->Liga(edtChaveNFe, "NFREF_CHAVE_NFE");
  ctl_->Liga(edtModelo, "NFREF_MODELO", {{"2B", "2B"}, {"2C", "2C"}, {"2D", "2D"}});
  ctl_->Liga(edtOrdemECF, "NFREF_ORDEM_SEQ_ECF");
  ctl_->Liga(edtCOO, "NREF_ORDEM_OPERACAO_COO");
  ctl_->Liga(edtDataEmissao, "NFREF_DATA_EMISSAO");
  gbChave->setEnabled(false);
  gbCupom->setEnabled(false);
  connect(rbChave, &QRadioButton::clicked, this, [this] { Protegido([this] { rgOpcaoClick(); }); });
  connect(rbCupom, &QRadioButton::clicked, this, [this] { Protegido([this] { rgOpcaoClick(); }); });
  LigaData(edtDataEmissao, ds_, "NFREF_DATA_EMISSAO", "Data de Emissão");
  Termina();
  RealceFoco(gbChave);
}

int TfrmNFRef::Opcao() const { return rbChave->isChecked() ? 0 : rbCupom->isChecked() ? 1 : -1; }

void TfrmNFRef::rgOpcaoSeleciona(int opcao, bool limpa) {
  (opcao == 0 ? rbChave : rbCupom)->setChecked(true);
  if (limpa) {
    rgOpcaoClick();
  } else {
    gbChave->setEnabled(opcao == 0);
    gbCupom->setEnabled(opcao == 1);
    gbDataEmissao->setEnabled(opcao == 0);
  }
}

void TfrmNFRef::rgOpcaoClick() {
  if (Editando())
    for (const char* c :
         {"NFREF_CHAVE_NFE", "NFREF_NUMERO", "NFREF_SERIE", "NFREF_CNPJ", "NFREF_MODELO",
          "NFREF_FK_UF", "NFREF_DATA_EMISSAO", "NFREF_ORDEM_SEQ_ECF", "NREF_ORDEM_OPERACAO_COO"})
      if (TField* f = ds_.FindField(c)) f->Clear();
  const int o = Opcao();
  gbChave->setEnabled(o == 0);
  gbCupom->setEnabled(o == 1);
  gbDataEmissao->setEnabled(o == 0);
}

void TfrmNFRef::CarregaUF() { dm_.getUF(); }

void TfrmNFRef::showEvent(QShowEvent* e) {
  TDialogoFilho::showEvent(e);
  Protegido([this] { CarregaUF(); });
}

void TfrmNFRef::btnOKClick() {
  if (Opcao() == 0 && edtChaveNFe->text().trimmed().isEmpty()) {
    edtChaveNFe->setFocus();
    throw EfrmDetalheNFe("Informe a Chave da NF-e.");
  }
  try {
    if (Editando()) ds_.Post();
    if (ds_.ApplyUpdates(0) > 0) {
      const auto& e = ds_.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    ds_.MergeChangeLog();
    ds_.Refresh();
  } catch (const std::exception& e) {
    throw EfrmDetalheNFe(std::string("Ocorreu um erro ao gravar dados NF Referenciada. ") +
                         e.what());
  }
  close();
}
