/*
 * Keeps Qt input widgets and the fields of one client data set in step, in both directions. Data
 * set events reach a listener that runs each binding's display closure; widget signals go the
 * other way through Grava, which opens the edit where allowed and stores the value. One flag, up
 * during a display, stops the signals the display itself causes from being stored as input. A
 * pointer to the edit being typed into keeps a refresh from disturbing its text and cursor. The
 * free functions translate between the Brazilian notation on screen and the plain form a field
 * takes.
 */
#include "platform/ui/TDBControles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <optional>

#include "platform/data/TFormatoExibicao.h"

TDBControles::TDBControles(TClientDataSet& ds, QObject* parent) : QObject(parent), ds_(ds) {
  // The closure holds `this`, so the destructor has to take it off the data set again. The kind of
  // event is ignored: each one redraws all the bindings.
  listener_ = ds_.AddListener([this](TDataEvent) { Atualiza(); });
}

TDBControles::~TDBControles() { ds_.RemoveListener(listener_); }

bool TDBControles::Editando() const {
  return ds_.State() == TDataSetState::dsEdit || ds_.State() == TDataSetState::dsInsert;
}

bool TDBControles::Editavel() const {
  return Editando() ||
         (AutoEdit && ds_.Active() && !ds_.IsEmpty() && ds_.State() == TDataSetState::dsBrowse);
}

// A new binding shows the record without writing back what its widget's signals echo.
void TDBControles::MostraUltima() {
  mostrando_ = true;
  ligacoes_.back().mostra();
  mostrando_ = false;
}

void TDBControles::Atualiza() {
  // setChecked and setValue emit toggled and valueChanged even when code calls them. With the flag
  // up, Grava drops those echoes; without it, scrolling to another record would write to it.
  mostrando_ = true;
  for (auto& l : ligacoes_) l.mostra();
  mostrando_ = false;
}

void TDBControles::EntraEmEdicao() {
  if (Editando()) return;
  // Edit() may notify the listener before the typed value is in the field. The flag tells the
  // edit's display closure to leave its text alone during that refresh, or the first keystroke
  // would be replaced by the old value. It is lowered on failure too, so later refreshes work
  // normally.
  abrindoEdicao_ = true;
  try {
    ds_.Edit();
  } catch (...) {
    abrindoEdicao_ = false;
    throw;
  }
  abrindoEdicao_ = false;
}

// `i` is the binding's index in ligacoes_, used to redraw that widget if the store fails. The
// catch also covers a failing Edit() or an unknown field name, so neither escapes into Qt's signal
// handling.
void TDBControles::Grava(const std::string& campo, const TDBValue& v, size_t i) {
  if (mostrando_ || !Editavel()) return;
  try {
    EntraEmEdicao();
    ds_.FieldByName(campo).SetValue(v);
  } catch (const std::exception&) {
    MostraRecusado(i);
  }
}

void TDBControles::Grava(const std::string& campo, const std::string& texto, size_t i) {
  if (mostrando_ || !Editavel()) return;
  try {
    EntraEmEdicao();
    TField& f = ds_.FieldByName(campo);
    if (texto.empty())
      f.Clear();
    else
      f.SetAsString(texto);
  } catch (const std::exception&) {
    MostraRecusado(i);
  }
}

// A refused value: the widget shows what the field still holds, over the operator's text.
void TDBControles::MostraRecusado(size_t i) {
  // The display closure spares the edit named by digitando_, so the pointer is set aside to force
  // a full setText, then put back for the signal handler that is still running.
  const QLineEdit* digitando = digitando_;
  digitando_ = nullptr;
  mostrando_ = true;
  ligacoes_[i].mostra();
  mostrando_ = false;
  digitando_ = digitando;
}

void TDBControles::GravaPadroes() {
  if (!Editando()) return;
  // Bindings without a default are skipped, and a field that already holds a value is never
  // overwritten. The stores go straight to the field, not through Grava, so a refusal reaches the
  // caller as an exception.
  for (auto& l : ligacoes_) {
    if (!l.padrao) continue;
    TField* f = ds_.FindField(l.campo);
    if (f && f->IsNull()) l.padrao();
  }
  Atualiza();
}

std::string NumeroMostrado(const TDecimal& valor) {
  // Normalized() drops trailing zeros before the decimals are counted: 12.3400 counts two, 0.12345
  // counts five, and 850 is raised to two.
  return FormataValorBR(valor, 2, std::max(2, valor.Normalized().Scale()));
}

std::optional<TDateTime> DataDigitada(const std::string& digitado, bool* vazia) {
  std::string d;
  for (char c : digitado)
    if (c >= '0' && c <= '9') d += c;
  // Set before the length check, so the caller can tell an untouched mask from a half-typed date;
  // both return nothing.
  if (vazia) *vazia = d.empty();
  if (d.size() != 8) return std::nullopt;
  const int dia = std::stoi(d.substr(0, 2)), mes = std::stoi(d.substr(2, 2)),
            ano = std::stoi(d.substr(4, 4));
  // Eight digits may still be no day: 31/02/2026 passes the length check and is refused by QDate.
  if (ano < 1900 || !QDate(ano, mes, dia).isValid()) return std::nullopt;
  return TDateTime::EncodeDate(ano, mes, dia);
}

namespace {
// Integers are left out on purpose of the two-decimal format: a quantity of 3 shows as "3", not
// "3,00".
bool Decimal(TFieldType t) { return t == TFieldType::ftFMTBcd || t == TFieldType::ftFloat; }

std::string Texto(TClientDataSet& ds, const std::string& campo) {
  // A record being inserted can be shown although the data set still counts as empty; otherwise an
  // empty set has no current record to read.
  if (!ds.Active() || (ds.IsEmpty() && ds.State() != TDataSetState::dsInsert)) return "";
  TField* f = ds.FindField(campo);
  if (!f) return "";
  if (Decimal(f->DataType()) && !f->IsNull()) return NumeroMostrado(f->AsDecimal());
  if (f->DataType() == TFieldType::ftDate && !f->IsNull()) {
    const TDateTime d = f->AsDateTime();
    return QString::asprintf("%02d/%02d/%04d", d.Day(), d.Month(), d.Year()).toStdString();
  }
  return f->AsString();
}
}  // namespace

// A comma, if present, is the decimal mark and points before it are thousands: "1.234,56" gives
// "1234.56". Without a comma the number of points decides: "1.234.567" gives "1234567", but
// "1.234" stays 1.234.
std::optional<std::string> NumeroDigitado(const std::string& digitado) {
  const std::string t = QString::fromStdString(digitado).trimmed().toStdString();
  if (t.empty()) return std::string();
  size_t p = 0;
  std::string sinal;
  if (t[0] == '-' || t[0] == '+') {
    if (t[0] == '-') sinal = "-";
    p = 1;
  }
  const std::string corpo = t.substr(p);
  auto digitos = [](const std::string& s) {
    // True for an empty string as well, which is what lets "12," and ",5" through.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // "1.234.567": groups of three after the first, which has one to three digits
  auto milhares = [&](const std::string& s, std::string& inteiro) {
    inteiro.clear();
    size_t ini = 0;
    bool primeiro = true;
    while (true) {
      const size_t ponto = s.find('.', ini);
      const std::string grupo = s.substr(ini, ponto == std::string::npos ? ponto : ponto - ini);
      // "1.23" before a comma fails here, since its second group has two digits instead of three.
      if (!digitos(grupo) || (primeiro ? grupo.empty() || grupo.size() > 3 : grupo.size() != 3))
        return false;
      inteiro += grupo;
      primeiro = false;
      if (ponto == std::string::npos) return true;
      ini = ponto + 1;
    }
  };
  std::string inteiro, fracao;
  const size_t virgula = corpo.find(',');
  if (virgula != std::string::npos) {
    inteiro = corpo.substr(0, virgula);
    fracao = corpo.substr(virgula + 1);
    if (fracao.find(',') != std::string::npos || !digitos(fracao)) return std::nullopt;
    if (inteiro.find('.') != std::string::npos) {
      std::string semPontos;
      if (!milhares(inteiro, semPontos)) return std::nullopt;
      inteiro = semPontos;
    } else if (!digitos(inteiro)) {
      return std::nullopt;
    }
  } else if (std::count(corpo.begin(), corpo.end(), '.') > 1) {
    if (!milhares(corpo, inteiro)) return std::nullopt;
  } else {
    const size_t ponto = corpo.find('.');
    inteiro = corpo.substr(0, ponto);
    if (ponto != std::string::npos) fracao = corpo.substr(ponto + 1);
    if (!digitos(inteiro) || !digitos(fracao)) return std::nullopt;
  }
  if (inteiro.empty() && fracao.empty()) return std::nullopt;  // "-", "," while typing
  // A bare fraction gets its zero (",5" gives "0.5") and a trailing separator vanishes ("12,"
  // gives "12"). A plus sign is dropped.
  return sinal + (inteiro.empty() ? "0" : inteiro) + (fracao.empty() ? "" : "." + fracao);
}

namespace {
bool Numerico(TFieldType t) {
  return t == TFieldType::ftInteger || t == TFieldType::ftFMTBcd || t == TFieldType::ftFloat;
}

// Whether the edit's text already says the field's value ("12," while 12 is stored), so that
// showing the value again would only undo what the operator is typing.
bool MostraOValor(const QLineEdit* e, const TField& f) {
  if (!Numerico(f.DataType())) return false;
  const auto t = NumeroDigitado(e->text().toStdString());
  if (!t) return false;
  // An empty box matches only a null field; one empty side alone is a difference to be shown.
  if (t->empty() || f.IsNull()) return t->empty() && f.IsNull();
  const auto digitado = TDecimal::Parse(*t);
  return digitado && *digitado == f.AsDecimal();
}
}  // namespace

void TDBControles::Liga(QLineEdit* e, const std::string& campo) {
  // An index, not a reference: later bindings grow the vector and may move its elements.
  size_t i = ligacoes_.size();
  ligacoes_.push_back({e,
                       campo,
                       [this, e, campo] {
                         const QString texto = QString::fromStdString(Texto(ds_, campo));
                         TField* f = ds_.Active() ? ds_.FindField(campo) : nullptr;
                         if (e != digitando_) {
                           e->setText(texto);
                         } else if (abrindoEdicao_) {
                           // the first keystroke puts the record in edit: it is not there yet
                         } else if (texto != e->text() && !(f && MostraOValor(e, *f))) {
                           // the field took something else than the keystroke wrote: shown, and
                           // the cursor stays where the operator types (a masked edit would put
                           // it at the end on every key)
                           const int cursor = e->cursorPosition();
                           e->setText(texto);
                           e->setCursorPosition(cursor);
                         }
                         // Recomputed at every refresh, because a change of state reaches the
                         // widget only this way.
                         e->setReadOnly(!Editavel());
                       },
                       {}});
  // textEdited fires for the operator's input, not for setText, so the display closure cannot call
  // back into this handler. digitando_ is set only around Grava, where the store may trigger a
  // refresh.
  connect(e, &QLineEdit::textEdited, this, [this, e, campo, i](const QString& t) {
    std::string texto = t.toStdString();
    TField* f = ds_.FindField(campo);
    if (f && f->DataType() == TFieldType::ftDate) {
      // a date goes in whole or not at all, never a half-typed text; an emptied box only when
      // the operator leaves it so (typing over a date starts by clearing it)
      const auto d = DataDigitada(texto);
      if (!d) return;
      digitando_ = e;
      Grava(campo, TDBValue::Date(*d), i);
      digitando_ = nullptr;
      return;
    }
    if (f && Numerico(f->DataType())) {
      // the decimal comma of the operator, or the point; a text that is no number is refused
      const auto n = NumeroDigitado(texto);
      // "?" is handed on so that the field refuses it and Grava's error path restores the stored
      // value.
      texto = n ? *n : "?";
    }
    digitando_ = e;
    Grava(campo, texto, i);
    digitando_ = nullptr;
  });
  connect(e, &QLineEdit::editingFinished, this, [this, e, campo, i] {
    TField* f = ds_.Active() ? ds_.FindField(campo) : nullptr;
    bool vazia = false;
    if (!f || f->DataType() != TFieldType::ftDate || f->IsNull()) return;
    DataDigitada(e->text().toStdString(), &vazia);
    if (vazia) Grava(campo, std::string(), i);
  });
  MostraUltima();
}

void TDBControles::Liga(QCheckBox* c, const std::string& campo, const std::string& marcado,
                        const std::string& desmarcado) {
  size_t i = ligacoes_.size();
  // Any value other than `marcado`, a null included, shows as unticked. That is why the default
  // for a null field is the unticked value.
  ligacoes_.push_back(
      {c, campo, [this, c, campo, marcado] { c->setChecked(Texto(ds_, campo) == marcado); },
       [this, campo, desmarcado] { ds_.FieldByName(campo).SetAsString(desmarcado); }});
  connect(c, &QCheckBox::toggled, this, [this, campo, marcado, desmarcado, i](bool on) {
    Grava(campo, TDBValue::Text(on ? marcado : desmarcado), i);
  });
  MostraUltima();
}

void TDBControles::Liga(QComboBox* c, const std::string& campo,
                        const std::vector<std::pair<std::string, std::string>>& itens) {
  c->clear();
  for (const auto& [titulo, valor] : itens)
    c->addItem(QString::fromStdString(titulo), QString::fromStdString(valor));
  // The items must be in place first, because LigaLookup shows the record at once and looks its
  // value up among them. The binding it adds is the last one, which back() then completes with a
  // default.
  LigaLookup(c, campo);
  if (!itens.empty()) {
    const std::string primeiro = itens.front().second;
    ligacoes_.back().padrao = [this, campo, primeiro] {
      ds_.FieldByName(campo).SetAsString(primeiro);
    };
  }
}

void TDBControles::LigaLookup(QComboBox* c, const std::string& campo) {
  size_t i = ligacoes_.size();
  ligacoes_.push_back({c,
                       campo,
                       [this, c, campo] {
                         // findData gives -1 for a value not in the list, and index -1 clears the
                         // selection.
                         c->setCurrentIndex(c->findData(QString::fromStdString(Texto(ds_, campo))));
                       },
                       {}});
  connect(c, &QComboBox::activated, this, [this, c, campo, i](int idx) {
    Grava(campo, c->itemData(idx).toString().toStdString(), i);
  });
  MostraUltima();
}

void TDBControles::Liga(QSpinBox* s, const std::string& campo) {
  size_t i = ligacoes_.size();
  ligacoes_.push_back({s, campo,
                       [this, s, campo] {
                         std::string t = Texto(ds_, campo);
                         // setValue clamps to the box's range: with 2 to 10, a stored 12 shows as
                         // 10 and stays 12 in the field. A null shows as the minimum, and leaving
                         // it there emits no signal, so only GravaPadroes stores it.
                         s->setValue(t.empty() ? s->minimum() : QString::fromStdString(t).toInt());
                         s->setReadOnly(!Editavel());
                       },
                       [this, s, campo] { ds_.FieldByName(campo).SetAsInteger(s->minimum()); }});
  connect(s, &QSpinBox::valueChanged, this,
          [this, campo, i](int v) { Grava(campo, TDBValue::Integer(v), i); });
  MostraUltima();
}
