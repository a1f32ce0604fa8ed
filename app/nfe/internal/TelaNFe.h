#pragma once
// What the invoice screens share: the header bar with the active company, labelled fields laid
// out in a grid, the focus highlight on entering and leaving an edit, a grid model showing chosen
// columns of a data set in a chosen order (and moving the set's current record with the grid's
// selection), and the handler guard that shows a failure in an "Atenção" box.

#include <QAbstractTableModel>
#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"
#include "platform/ui/TMensagem.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class QDialog;

namespace telanfe {

// the handler guard of every screen
using tela::Clique;
using tela::Protegido;

// The dark title bar: a caption, "Empresa ativa: " + the company title, and a close button.
QWidget* Cabecalho(QWidget* pai, const std::string& titulo, QLabel*& lblEmpresaAtiva,
                   QPushButton*& btnFechar);

QLineEdit* Edit(QWidget* pai, const char* nome, int largura = 0);
QComboBox* Combo(QWidget* pai, const char* nome, int largura = 0);
QPushButton* Botao(QWidget* pai, const char* nome, const std::string& texto);
// A square button of one or three characters ("...", "X") beside an edit or in the header.
QPushButton* BotaoPequeno(QWidget* pai, const char* nome, const std::string& texto);
// Places the caption above the control, in cell (linha, coluna) of the grid.
QLabel* Par(QGridLayout* g, int linha, int coluna, const std::string& titulo, QWidget* w,
            int vaos = 1);

// A field with a small widget beside it (its search button, a "%", the state), as one cell.
QWidget* ComAoLado(QWidget* pai, QWidget* campo, QWidget* aoLado);

// The item forms' group " Dados Produto ": the code with its search button, and the product's
// description (over `vaosDescricao` columns), NCM, CEST and EAN, read-only.
void GrupoProduto(QWidget* pai, int vaosDescricao, QGroupBox*& gbProduto, QLineEdit*& edtProduto,
                  QPushButton*& btnPesqProduto, QLineEdit*& edtDescricaoProduto, QLineEdit*& edtNCM,
                  QLineEdit*& edtCEST, QLineEdit*& edtCodigoBarras);

// Paints the edits and combo boxes under `raiz` on entering ("E") and leaving ("S").
void RealceFoco(QWidget* raiz);

// Fills a combo box with (shown text, key) from a data set; keeps the item of `atual`.
void PreencheLookup(QComboBox* c, TClientDataSet& ds, const std::string& chave,
                    const std::vector<std::string>& mostrados, const std::string& separador = " - ",
                    const std::string& vazio = "");

// A value as the grids show it: amounts of two places as "1.234,56", dates as dd/mm/yyyy.
std::string TextoGrade(const TField& f, const TDBValue& v);

// Chosen columns of a data set, in order.
class TModeloColunas : public QAbstractTableModel {
 public:
  TModeloColunas(TClientDataSet& ds, std::vector<std::pair<std::string, std::string>> colunas,
                 QObject* pai = nullptr);
  ~TModeloColunas() override;
  int rowCount(const QModelIndex& p = QModelIndex()) const override;
  int columnCount(const QModelIndex& p = QModelIndex()) const override;
  QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override;
  QVariant headerData(int s, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  // Shows or hides a column by its field (the CST/CSOSN switch of the items grid).
  void MostraColuna(const std::string& campo, bool visivel, QTableView* grade);
  // Shows a column's stored values as words (a status letter as its name, for example).
  void TextoColuna(const std::string& campo, std::function<std::string(const TDBValue&)> texto);

 private:
  TClientDataSet& ds_;
  std::vector<std::pair<std::string, std::string>> colunas_;
  std::map<std::string, std::function<std::string(const TDBValue&)>> textos_;
  int ouvinte_ = 0;
};

// A read-only grid over the model: a click moves the data set's current record.
QTableView* Grade(QWidget* pai, const char* nome, TClientDataSet& ds, TModeloColunas* modelo);

// A date edit bound (TDBControles::Liga) to a date column, as the other date boxes: the mask
// "99/99/9999" (the digits typed, "17122026" reads 17/12/2026), the date stored once it is whole;
// on leaving, a date that cannot be read is refused in words naming `titulo` and the stored one
// is shown again.
void LigaData(QLineEdit* e, TClientDataSet& ds, const std::string& campo,
              const std::string& titulo = "");

// dd/mm/yyyy.
std::string DataBR(const TDateTime& d);

// The number of characters of a UTF-8 text (what the operator counts in a justification).
size_t Caracteres(const std::string& s);

// Sizes a dialog to what its layout asks for.
void Ajusta(QDialog* d);

}  // namespace telanfe
