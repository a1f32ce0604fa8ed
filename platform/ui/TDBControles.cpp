#include "platform/ui/TDBControles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

TDBControles::TDBControles(TClientDataSet& ds, QObject* parent) : QObject(parent), ds_(ds) {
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
  mostrando_ = true;
  for (auto& l : ligacoes_) l.mostra();
  mostrando_ = false;
}

void TDBControles::Grava(const std::string& campo, const TDBValue& v, size_t i) {
  if (mostrando_ || !Editavel()) return;
  try {
    if (!Editando()) ds_.Edit();
    ds_.FieldByName(campo).SetValue(v);
  } catch (const std::exception&) {
    mostrando_ = true;
    ligacoes_[i].mostra();
    mostrando_ = false;
  }
}

void TDBControles::Grava(const std::string& campo, const std::string& texto, size_t i) {
  if (mostrando_ || !Editavel()) return;
  try {
    if (!Editando()) ds_.Edit();
    TField& f = ds_.FieldByName(campo);
    if (texto.empty())
      f.Clear();
    else
      f.SetAsString(texto);
  } catch (const std::exception&) {
    mostrando_ = true;
    ligacoes_[i].mostra();
    mostrando_ = false;
  }
}

void TDBControles::GravaPadroes() {
  if (!Editando()) return;
  for (auto& l : ligacoes_) {
    if (!l.padrao) continue;
    TField* f = ds_.FindField(l.campo);
    if (f && f->IsNull()) l.padrao();
  }
  Atualiza();
}

namespace {
std::string Texto(TClientDataSet& ds, const std::string& campo) {
  if (!ds.Active() || (ds.IsEmpty() && ds.State() != TDataSetState::dsInsert)) return "";
  TField* f = ds.FindField(campo);
  return f ? f->AsString() : "";
}
}  // namespace

void TDBControles::Liga(QLineEdit* e, const std::string& campo) {
  size_t i = ligacoes_.size();
  ligacoes_.push_back({e,
                       campo,
                       [this, e, campo] {
                         e->setText(QString::fromStdString(Texto(ds_, campo)));
                         e->setReadOnly(!Editavel());
                       },
                       {}});
  connect(e, &QLineEdit::textEdited, this,
          [this, campo, i](const QString& t) { Grava(campo, t.toStdString(), i); });
  MostraUltima();
}

void TDBControles::Liga(QCheckBox* c, const std::string& campo, const std::string& marcado,
                        const std::string& desmarcado) {
  size_t i = ligacoes_.size();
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
                         s->setValue(t.empty() ? s->minimum() : QString::fromStdString(t).toInt());
                         s->setReadOnly(!Editavel());
                       },
                       [this, s, campo] { ds_.FieldByName(campo).SetAsInteger(s->minimum()); }});
  connect(s, &QSpinBox::valueChanged, this,
          [this, campo, i](int v) { Grava(campo, TDBValue::Integer(v), i); });
  MostraUltima();
}
