#pragma once
// TfrmListaNFRef ("Lista NF Referenciadas"): the documents an imported invoice references
// (IMPORT_NF_REF, Tdm::cdsImpNFRef, loaded by the management grid's CarregaNFRef) with "Novo",
// "Alterar" and "Excluir"; each row is stored when its edit dialog is confirmed. "Alterar" and
// "Excluir" are enabled exactly while the list has rows. The transmission writes every key as
// a reference of the document, after those the file already holds.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class Tdm;
class TfrmImporNFRefEdicao;

class TfrmListaNFRef : public QDialog {
 public:
  TfrmListaNFRef(Tdm& dm, int64_t idImpNF, QWidget* parent = nullptr);
  ~TfrmListaNFRef() override;

  void btnIncluirNFREfClick();
  void btnAlteraNFRefClick();
  // Asks "Deseja realmente excluir a NF-e Referenciada?"; raises "Erro ao excluir NF Ref . " +
  // cause.
  void btnExcluirNFRefClick();
  void AtualizaBotoes();

  // Runs the edit dialog (tests drive it); unset, it is shown modally.
  std::function<void(TfrmImporNFRefEdicao&)> OnEditar;

  QLabel* lblEmpresa = nullptr;
  QTableView* gridListNFRef = nullptr;
  QPushButton *btnIncluirNFREf = nullptr, *btnAlteraNFRef = nullptr, *btnExcluirNFRef = nullptr,
              *btnFechar = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Edita();
  Tdm& dm_;
  int64_t id_;
  int ouvinte_ = 0;
};
