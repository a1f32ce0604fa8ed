#pragma once
// TfrmCadNCM ("Cadastro de NCM"): the goods classification codes with their approximate tax
// rates and, per code, the taxation in each destination state (edited in TfrmNCMTribUF). A code
// is "9999.99.99": digits and dots only, ten characters once typed; a code is registered once
// (the database refuses a second, the form says so). The per-state rows are cached and reach
// the database with the NCM's "Gravar"; "Cancelar" drops them with the NCM's changes. A picker
// returning NCM_ID.

#include "app/core/ucadastro.h"

class QTabWidget;

class TfrmCadNCM : public TfrmCadastro {
 public:
  explicit TfrmCadNCM(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadNCM() override;
  static TDefCadastro Definicao(Tdm& dm);

  QTabWidget* pgcDados = nullptr;
  QTableView* gridIVA = nullptr;
  QPushButton *btnAdicionarIVA, *btnAlterarIVA, *btnExcluirIVA;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnCancelarClick() override;
  void btnGravarClick() override;
  // Leaving a data field: a code that is not empty must have ten characters.
  void CampoExit();
  void btnAdicionarIVAClick();
  void btnAlterarIVAClick();
  void btnExcluirIVAClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void DepoisDeGravar() override;

 private:
  void CarregaIVA(int64_t idNCM);
  void AbreIVA(const std::string& modo);
  std::unique_ptr<TDataSetModel> modelIVA_;
};

extern TfrmCadNCM* frmCadNCM;
