#pragma once
// TDBControles: data-aware bindings of plain Qt widgets to the fields of a TClientDataSet, in
// place of the platform's DB edits. A binding shows the current record's value whenever the data
// set scrolls, opens, changes state or changes data, and writes what the operator types back to
// the field while the data set is editing or inserting (the widgets are read-only otherwise).
//
// Kinds: a line edit holds the value's text (an empty text is a null; a number is shown the
// Brazilian way, see NumeroMostrado, may be typed with the decimal comma, see NumeroDigitado, and
// is stored exact; a date is shown and typed as dd/mm/yyyy, see DataDigitada, and reaches the
// field only once it is a whole date, a box left empty storing a null); a check box holds two
// stored values ("S"/"N" by default); a combo box lists fixed items whose stored values are
// their item data (an unknown value selects nothing); a spin box holds an integer.
//
// A value the field refuses (a text in an integer column) raises EDatabaseError from the
// field; the binding shows the field's value again and re-raises nothing on the UI thread, so
// the operator sees the old value. What the operator types stays as typed, with the cursor where
// it was (masked edits too): the value is shown again only when the field holds something else
// than the keystroke wrote. The bindings object must not outlive the data set.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"

class QLineEdit;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;

// A number as the operator types it into a numeric box, as the plain text the field takes: the
// decimal comma ("12,50", with optional thousands points "1.234,56") or, without a comma, the
// point ("12.50"; several points are thousands, "1.234.567"). A separator may end the text while
// it is typed ("12,"). Empty for an empty text; nothing for a text that is no number.
std::optional<std::string> NumeroDigitado(const std::string& digitado);

// A date as the operator types it into a date box (the mask "99/99/9999": "17/12/2026", or the
// digits alone, "17122026"): the day, or nothing while the digits are no whole date that exists.
// `vazia` (when given) says that no digit was typed at all: the box then stores a null.
std::optional<TDateTime> DataDigitada(const std::string& digitado, bool* vazia = nullptr);

// A number as a numeric box shows it: the decimal comma, thousands points, at least two decimals
// and every significant one ("1.234,56", "20,50", "0,12345", "-3,00"). NumeroDigitado reads it
// back to the same value.
std::string NumeroMostrado(const TDecimal& valor);

class TDBControles : public QObject {
 public:
  explicit TDBControles(TClientDataSet& ds, QObject* parent = nullptr);
  ~TDBControles() override;

  void Liga(QLineEdit* e, const std::string& campo);
  void Liga(QCheckBox* c, const std::string& campo, const std::string& marcado = "S",
            const std::string& desmarcado = "N");
  // Items: (caption, stored value).
  void Liga(QComboBox* c, const std::string& campo,
            const std::vector<std::pair<std::string, std::string>>& itens);
  // A combo box already filled whose item data are the stored values (lookups).
  void LigaLookup(QComboBox* c, const std::string& campo);
  void Liga(QSpinBox* s, const std::string& campo);

  // Shows the current record in every widget again.
  void Atualiza();
  // While editing: every empty field whose widget shows a value anyway gets that value, so the
  // row stores what the form shows: an unticked check box its unticked value, a spin box its
  // minimum, a combo box of fixed items its first item. Lookups and line edits are left alone.
  void GravaPadroes();
  TClientDataSet& DataSet() { return ds_; }
  // As a data source that edits on its own: while the data set browses a record, the widgets
  // stay typeable and the operator's first change puts the record in edit mode (the screen posts
  // it with its own save). Off by default: browsing widgets are read-only.
  bool AutoEdit = false;

 private:
  struct TLigacao {
    QWidget* w;
    std::string campo;
    std::function<void()> mostra;
    std::function<void()> padrao;  // writes the shown default into an empty field
  };
  bool Editando() const;
  // Editing, or a browsed record that AutoEdit would put in edit mode.
  bool Editavel() const;
  void MostraUltima();
  void MostraRecusado(size_t i);
  // Edit mode for the first change of a browsed record (AutoEdit).
  void EntraEmEdicao();
  void Grava(const std::string& campo, const TDBValue& v, size_t i);
  void Grava(const std::string& campo, const std::string& texto, size_t i);

  TClientDataSet& ds_;
  int listener_ = 0;
  bool mostrando_ = false;
  const QLineEdit* digitando_ = nullptr;  // the edit whose typing is being stored
  bool abrindoEdicao_ = false;            // inside EntraEmEdicao
  std::vector<TLigacao> ligacoes_;
};
