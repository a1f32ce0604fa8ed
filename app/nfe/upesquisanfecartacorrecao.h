#pragma once
// The pickers of the invoice a new correction letter corrects ("Pesquisa NF-e"): the company's
// authorised invoices, searched by number, key or recipient's name. "Selecionar" asks for
// confirmation and writes the invoice (its key to the letter's foreign key, number, key,
// nature, total, emission date and recipient) into the current letter row, which is being
// inserted; "Cancelar" and the close button write nothing.
//
// TfrmPesquisaNFe holds what both pickers share; TfrmPesquisaNFeCartaCorrecao picks an invoice
// of this system (TdmNFe::cdsNF), TfrmPesquisaNFeArqImportado (upesquisanfeArqImportado.h) an
// imported one (Tdm::cdsGridImpNF). The typed text is a bound value; no wildcard is added to
// the recipient's "like", so the operator types "%" where he wants one.

#include <QDialog>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TdmNFe;

// The columns of the picked set, by their role.
struct TColunasPesquisaNFe {
  const char *Id, *Numero, *Natureza, *Chave, *Total, *Emissao, *Destinatario;
  const char* ChaveCarta;  // the letter's foreign key that receives Id
};

class TfrmPesquisaNFe : public QDialog {
 public:
  // Loads the set: all rows with an empty text, else those matching it in field `campo`.
  using TCarrega = std::function<bool(int campo, const std::string& texto)>;
  TfrmPesquisaNFe(TClientDataSet& cds, TCarrega carrega, const TColunasPesquisaNFe& colunas,
                  TClientDataSet& carta, QWidget* parent);
  ~TfrmPesquisaNFe() override;

  QLabel* lblEmpresaAtiva = nullptr;
  QComboBox* edtCampoPesquisa = nullptr;  // "Número NF-e", "Chave NF-e", "Razão Social ..."
  QLineEdit* edtPesquisa = nullptr;
  QPushButton* btnPesquisa = nullptr;
  QTableView* gridPrincipal = nullptr;
  QPushButton* btnSelecionar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnFechar = nullptr;

  // Runs the picker modally; true when an invoice was written into the letter.
  bool ChamaForm();
  bool btnPesquisaClick();
  void btnSelecionarClick();
  bool Selecionou() const { return selecionou_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TClientDataSet& cds_;
  TCarrega carrega_;
  TColunasPesquisaNFe colunas_;
  TClientDataSet& carta_;
  bool selecionou_ = false;
  bool mostrou_ = false;
};

// An authorised invoice of this system.
class TfrmPesquisaNFeCartaCorrecao : public TfrmPesquisaNFe {
 public:
  TfrmPesquisaNFeCartaCorrecao(TdmNFe& dmNFe, TClientDataSet& carta, QWidget* parent = nullptr);
};
