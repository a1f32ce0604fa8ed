/*
 * Edits one correction letter in a dialog: the invoice it belongs to and the text of the
 * correction. SetOrigem decides whether the invoice is searched through OnBuscaNFe or typed, and
 * MostraLinha copies the current row into the controls. btnGravarClick takes the way back, passing
 * the texts through VerificaCartaCorrecao before it posts and applies the row. However the dialog
 * ends, done() runs and drops the pending row unless gravado_ was set.
 */
#include "app/nfe/ucadcartacorrecao.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadastro.h"
#include "app/nfe/internal/TelaNFe.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/TMensagem.h"

namespace {

// Goes through QString so that spaces, tabs and line breaks at both ends are removed without
// cutting into a multi-byte character.
std::string Apara(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

// A check that failed: its message, with the control to focus.
struct ECampoCarta : std::runtime_error {
  // Derives from runtime_error, so the handler of btnGravar must catch it before std::exception or
  // the focus would be lost.
  ECampoCarta(const std::string& m, QWidget* w) : std::runtime_error(m), Controle(w) {}
  QWidget* Controle;
};

}  // namespace

// Stops at the first failure and returns its text. Key and number are examined only for a typed
// invoice, since a picked one comes from a stored row.
std::string VerificaCartaCorrecao(const std::string& correcao, bool manual,
                                  const std::string& chave, const std::string& numero) {
  const QString texto = QString::fromStdString(correcao).trimmed();
  if (texto.isEmpty()) return "Informe a descrição da correção.";
  // characters, not bytes: "ção" is three
  if (texto.size() < 15) return "É necessário ter mais de 15 caracteres na descrição da correção.";
  if (!manual) return "";
  const std::string k = Apara(chave);
  if (k.empty()) return "Informe a Chave da NF-e.";
  if (Apara(numero).empty()) return "Informe o Número da NF-e";
  const std::string invalida = "A Chave da NF-e informada está inválida. Verifique.";
  // exactly 44 digits: the column holds 44, and a longer text is no key
  if (k.size() != 44) return invalida;
  // The last digit must equal the modulo 11 digit of the first 43, with weights up to 9. An
  // exception from the calculation counts as an invalid key instead of reaching the caller.
  try {
    if (TacUtils::CalculaModulo11(k.substr(0, 43), 9) != k.substr(43, 1)) return invalida;
  } catch (const std::exception&) {
    return invalida;
  }
  return "";
}

TfrmCadCorrecao::TfrmCadCorrecao(TClientDataSet& cdsCartaCorrecao, QWidget* parent)
    : QDialog(parent), cds_(cdsCartaCorrecao) {
  setObjectName("frmCadCorrecao");
  setWindowTitle("Motivo Carta Correção");
  resize(760, 460);
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel("Motivo da Correção");
  titulo->setObjectName("lblTitulo");
  raiz->addWidget(titulo);
  raiz->addWidget(new QLabel(QString::fromStdString("Empresa ativa: " + tituloEmpresa)));

  auto* busca = new QGroupBox(" Buscar NF-e ");
  busca->setObjectName("pnPesquisaNFe");
  auto* lb = new QHBoxLayout(busca);
  rbSistema = new QRadioButton("NF-e Origem Sistema (Tessaly NF-e)");
  rbImportada = new QRadioButton("NF-e Origem Arquivo Importado (txt ou xml)");
  rbManual = new QRadioButton("Informar Manualmente");
  auto* grupo = new QButtonGroup(this);
  // The ids 0, 1 and 2 follow the order of the list and must match TOrigem, because the idClicked
  // handler casts the id straight to it.
  int i = 0;
  for (auto* r : {rbSistema, rbImportada, rbManual}) {
    grupo->addButton(r, i++);
    lb->addWidget(r);
  }
  rbSistema->setChecked(true);
  btnLocalizaNF = new QPushButton("&Buscar NF-e");
  btnLocalizaNF->setObjectName("btnLocalizaNF");
  lb->addWidget(btnLocalizaNF);
  raiz->addWidget(busca);

  auto* form = new QFormLayout;
  // The fields start read-only; SetOrigem opens number and key for typing when the invoice is
  // given by hand.
  auto edit = [&](const char* nome, const char* rotulo) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setReadOnly(true);
    form->addRow(rotulo, e);
    return e;
  };
  edtNumero = edit("edtNumero", "Número da NF-e");
  edtEmissao = edit("edtEmissao", "Data de Emissão");
  edtDestinatario = edit("edtDestinatario", "Destinatário");
  edtChave = edit("edtChave", "Chave NF-e");
  edtChave->setMaxLength(44);
  edtNatureza = edit("edtNatureza", "Natureza Operação");
  edtCorrecao = new QPlainTextEdit;
  edtCorrecao->setObjectName("edtCorrecao");
  // The text stays locked until an invoice was searched or manual entry was chosen; a stored
  // letter unlocks it in showEvent.
  edtCorrecao->setEnabled(false);
  form->addRow("Motivo da Correção", edtCorrecao);
  raiz->addLayout(form);

  auto* botoes = new QHBoxLayout;
  btnGravar = new QPushButton("&Gravar");
  btnGravar->setObjectName("btnGravar");
  btnCancelar = new QPushButton("&Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  botoes->addStretch();
  botoes->addWidget(btnGravar);
  botoes->addWidget(btnCancelar);
  raiz->addLayout(botoes);

  // idClicked reports clicks by the operator, not setChecked, so SetOrigem can check a button
  // itself without being called again.
  connect(grupo, &QButtonGroup::idClicked, this,
          [this](int id) { SetOrigem(static_cast<TOrigem>(id)); });
  connect(btnLocalizaNF, &QPushButton::clicked, this, [this] { btnLocalizaNFClick(); });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
  // Turns failures into messages here, before they reach Qt's event code. A failed check also
  // moves the focus to its control, and the dialog stays open in both cases.
  connect(btnGravar, &QPushButton::clicked, this, [this] {
    try {
      btnGravarClick();
    } catch (const ECampoCarta& e) {
      if (e.Controle) e.Controle->setFocus();
      TMensagem::Atencao(e.what(), TMsgIcone::miAviso);
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    }
  });
}

TfrmCadCorrecao::TOrigem TfrmCadCorrecao::Origem() const {
  return rbManual->isChecked() ? orManual : rbImportada->isChecked() ? orImportada : orSistema;
}

void TfrmCadCorrecao::SetOrigem(TOrigem o) {
  (o == orManual ? rbManual : o == orImportada ? rbImportada : rbSistema)->setChecked(true);
  const bool manual = o == orManual;
  btnLocalizaNF->setEnabled(!manual && static_cast<bool>(OnBuscaNFe));
  edtNumero->setReadOnly(!manual);
  edtChave->setReadOnly(!manual);
  edtCorrecao->setEnabled(manual);
  if (manual) {
    TMensagem::Atencao("Informe o Número e a Chave da NF-e.");
  } else if (Editando(cds_)) {
    // Leaving or switching a search origin empties key, number and both invoice links, so a pick
    // from the previous origin does not stay in the row. This needs the row in edit or insert
    // state.
    cds_.FieldByName("NFCC_CHAVE_NFE").Clear();
    cds_.FieldByName("NFCC_NUMERO_NFE").Clear();
    cds_.FieldByName("NFCC_FK_NF").Clear();
    cds_.FieldByName("NFCC_FK_NF_IMP").Clear();
    MostraLinha();
  }
}

// Copies from the row to the controls, without binding. A column that the data set lacks shows as
// empty text.
void TfrmCadCorrecao::MostraLinha() {
  auto texto = [&](const char* c) {
    TField* f = cds_.FindField(c);
    return QString::fromStdString(f ? f->DisplayText() : std::string());
  };
  edtNumero->setText(texto("NFCC_NUMERO_NFE"));
  edtChave->setText(texto("NFCC_CHAVE_NFE"));
  TField* emissao = cds_.FindField("EMISSAO");
  edtEmissao->setText(QString::fromStdString(
      emissao ? telanfe::TextoGrade(*emissao, emissao->Value()) : std::string()));
  edtDestinatario->setText(texto("DESTINATARIO"));
  edtNatureza->setText(texto("NATUREZA"));
  edtCorrecao->setPlainText(texto("NFCC_CORRECAO"));
}

void TfrmCadCorrecao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  MostraLinha();
  // the invoice of a stored letter never changes: only a new one searches
  const bool nova = cds_.State() == TDataSetState::dsInsert;
  for (auto* w : {static_cast<QWidget*>(rbSistema), static_cast<QWidget*>(rbImportada),
                  static_cast<QWidget*>(rbManual)})
    w->setEnabled(nova);
  // The search needs a new letter, an origin other than manual and a picker that has been set.
  btnLocalizaNF->setEnabled(nova && Origem() != orManual && static_cast<bool>(OnBuscaNFe));
  if (!nova) edtCorrecao->setEnabled(true);
}

void TfrmCadCorrecao::btnLocalizaNFClick() {
  const TOrigem o = Origem();
  // Picking nothing and a row without the link of the chosen origin are treated alike: the dialog
  // is rejected, and done() drops the pending row.
  const bool escolhida = OnBuscaNFe && OnBuscaNFe(o);
  edtCorrecao->setEnabled(true);
  const char* chaveFk = o == orSistema ? "NFCC_FK_NF" : "NFCC_FK_NF_IMP";
  if (!escolhida || cds_.FieldByName(chaveFk).IsNull()) {
    TMensagem::Atencao("Nenhuma NF-e selecionada.");
    reject();
    return;
  }
  MostraLinha();
}

void TfrmCadCorrecao::btnGravarClick() {
  const bool manual = Origem() == orManual;
  const std::string correcao = edtCorrecao->toPlainText().toStdString();
  const std::string chave = edtChave->text().toStdString();
  const std::string numero = edtNumero->text().toStdString();
  // The checks run on copies of the control texts, so a refused letter leaves the row unchanged.
  const std::string erro = VerificaCartaCorrecao(correcao, manual, chave, numero);
  if (!erro.empty()) {
    // The control is found by a word in the message: "Chave" leads to the key, "Número" to the
    // number, anything else to the text. Rewording a message in VerificaCartaCorrecao can change
    // where the focus goes.
    QWidget* foco = edtCorrecao;
    if (erro.find("Chave") != std::string::npos) foco = edtChave;
    if (erro.find("Número") != std::string::npos) foco = edtNumero;
    throw ECampoCarta(erro, foco);
  }
  try {
    // After a refused save the row may already be posted; reopening it lets the operator correct
    // the text and save again.
    if (!Editando(cds_)) cds_.Edit();
    cds_.FieldByName("NFCC_CORRECAO").SetAsString(Apara(correcao));
    // For a picked invoice, key and number were written by OnBuscaNFe and are left alone.
    if (manual) {
      cds_.FieldByName("NFCC_CHAVE_NFE").SetAsString(Apara(chave));
      cds_.FieldByName("NFCC_NUMERO_NFE").SetAsString(Apara(numero));
    }
    cds_.Post();
    // A count above zero means the database refused the row. The first error is carried to the
    // message.
    if (cds_.ApplyUpdates(0) > 0) {
      const auto& erros = cds_.LastApplyErrors();
      throw std::runtime_error(erros.empty() ? std::string() : erros.front());
    }
    cds_.MergeChangeLog();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Erro ao gravar a carta de correção. ") + e.what());
  }
  // Must be set before accept(), because accept() ends in done(), which would otherwise cancel the
  // changes.
  gravado_ = true;
  accept();
}

void TfrmCadCorrecao::done(int r) {
  // Cancel drops a row still being edited; CancelUpdates drops one that was posted but not
  // applied.
  if (!gravado_) {
    if (Editando(cds_)) cds_.Cancel();
    cds_.CancelUpdates();
  }
  edtCorrecao->setEnabled(false);
  QDialog::done(r);
}
