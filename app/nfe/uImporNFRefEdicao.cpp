/*
 * Edits one referenced document of an imported invoice: its access key and emission date. The
 * constructor binds both edits to the current row of the data set, and btnOKClick checks the key,
 * posts the row, applies it and closes.
 */
#include "app/nfe/uImporNFRefEdicao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/uexportacao.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TDBControles.h"

namespace {
using telanfe::Edit;
using telanfe::LigaData;
}  // namespace

TfrmImporNFRefEdicao::TfrmImporNFRefEdicao(Tdm& dm, QWidget* parent)
    : TDialogoFilho(dm.cdsImpNFRef, "frmImporNFRefEdicao", "Notas Fiscais Referenciadas",
                    "&Confirma", parent) {
  AplicaSozinho = true;
  auto* gbChave = new QGroupBox(" Chave NF-e ", corpo_);
  auto* gc = new QGridLayout(gbChave);
  edtChave = Edit(gbChave, "edtChave", 380);
  gc->addWidget(edtChave, 0, 0);
  grade_->addWidget(gbChave, 0, 0);
  auto* gbData = new QGroupBox(" Data de Emissão ", corpo_);
  auto* gd = new QGridLayout(gbData);
  edtDataEmissao = Edit(gbData, "edtDataEmissao", 120);
  gd->addWidget(edtDataEmissao, 0, 0);
  grade_->addWidget(gbData, 1, 0);
  ctl_->Liga(edtChave, "IMPNFREF_CHAVE_ACESSO");
  ctl_->Liga(edtDataEmissao, "IMPNFREF_DATA_EMISSAO");
  LigaData(edtDataEmissao, ds_, "IMPNFREF_DATA_EMISSAO", "Data de Emissão");
  // Suggests the issuer's current day for a row without a date; a date already there is kept.
  if (Editando() && ds_.FieldByName("IMPNFREF_DATA_EMISSAO").IsNull())
    ds_.FieldByName("IMPNFREF_DATA_EMISSAO").SetValue(TDBValue::Date(AgoraDoEmitente().DateOnly()));
  Termina();
}

void TfrmImporNFRefEdicao::btnOKClick() {
  const std::string chave = Trim(edtChave->text().toStdString());
  // the transmission writes it as a reference: SEFAZ refuses anything but a real key
  if (!gerencianfe::ChaveAcessoValida(chave)) {
    // Raised before the row is touched, so the operator can correct the key and confirm again.
    edtChave->setFocus();
    throw EfrmDetalheNFe("Chave informada é inválida.");
  }
  try {
    // Writes the trimmed key over the bound text, so surrounding spaces are not stored.
    if (Editando()) {
      ds_.FieldByName("IMPNFREF_CHAVE_ACESSO").SetAsString(chave);
      ds_.Post();
    }
    // ApplyUpdates returns the number of refused rows; the first recorded error becomes the cause.
    if (ds_.ApplyUpdates(0) > 0) {
      const auto& e = ds_.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    ds_.MergeChangeLog();
    ds_.Refresh();
  } catch (const std::exception& e) {
    throw EfrmDetalheNFe(std::string("Erro ao gravar os dados. ") + e.what());
  }
  // Reached only after the row was stored and reread; a failure above leaves the dialog open.
  close();
}
