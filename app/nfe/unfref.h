#pragma once
// TfrmNFRef ("Notas Referenciadas"): one document the invoice references (a row of `cdsNFREF`
// the composition form appended or put in edit): an NF-e key, or a fiscal coupon. Choosing an
// option clears the row's reference data. "&Confirma" requires the key for the first option and
// applies the row ("Ocorreu um erro ao gravar dados NF Referenciada. " + cause on failure, the
// dialog stays open).

#include "app/nfe/uexportacao.h"

class QComboBox;
class QGroupBox;
class QRadioButton;
class Tdm;

class TfrmNFRef : public TDialogoFilho {
 public:
  TfrmNFRef(Tdm& dm, TdmNFe& dmNFe, QWidget* parent = nullptr);
  void btnOKClick() override;
  void rgOpcaoClick();
  // Selects option 0 (key) or 1 (coupon); `limpa` runs the option rule (which clears the row).
  void rgOpcaoSeleciona(int opcao, bool limpa = true);
  void CarregaUF();
  int Opcao() const;

  QGroupBox *rgOpcao, *gbChave, *gbCupom, *gbDataEmissao;
  QRadioButton *rbChave, *rbCupom;
  QLineEdit *edtChaveNFe, *edtOrdemECF, *edtCOO, *edtDataEmissao;
  QComboBox* edtModelo;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Tdm& dm_;
};
