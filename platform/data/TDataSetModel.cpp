/*
 * Gives Qt views a live window on a client data set: no cell value is cached here, only the list
 * of visible field indices. A read goes from the model column through that list to a field, then
 * to the data set's value at the row; an edit goes back through Edit and Post. A listener turns
 * data set events into resets or row repaints, so the data set must outlive the model.
 */
#include "platform/data/TDataSetModel.h"

#include "platform/data/TFormatoExibicao.h"

TDataSetModel::TDataSetModel(TClientDataSet& ds, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds) {
  Columns();
  listener_ = ds_.AddListener([this](TDataEvent e) { Changed(e); });
}

// The callback holds this, so it has to be removed before the model is gone.
TDataSetModel::~TDataSetModel() { ds_.RemoveListener(listener_); }

// With fields 0 and 2 visible and 1 hidden, columns_ becomes {0, 2}, and model column 1 is field
// 2.
void TDataSetModel::Columns() {
  columns_.clear();
  for (int i = 0; i < ds_.FieldCount(); ++i)
    if (ds_.Fields(i).Visible) columns_.push_back(i);
}

void TDataSetModel::Changed(TDataEvent e) {
  switch (e) {
    case TDataEvent::deLayoutChange:
    case TDataEvent::deDataSetChange:
      // The list is rebuilt inside the reset so that views drop their old indexes before columns
      // shift.
      beginResetModel();
      Columns();
      endResetModel();
      break;
    case TDataEvent::deRecordChange:
      // RecNo counts from 1 and model rows from 0; 0 or less means there is no row to repaint.
      if (ds_.RecNo() > 0 && !columns_.empty())
        Q_EMIT dataChanged(index(ds_.RecNo() - 1, 0),
                           index(ds_.RecNo() - 1, static_cast<int>(columns_.size()) - 1));
      break;
    default:
      break;
  }
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !ds_.Active() ? 0 : ds_.RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

TField* TDataSetModel::FieldOfColumn(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
  return &ds_.Fields(columns_[static_cast<size_t>(column)]);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= ds_.RecordCount()) return {};
  TField* f = FieldOfColumn(index.column());
  if (!f) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  TDBValue v = ds_.ValueAt(index.row(), f->Index());
  if (role == Qt::DisplayRole && f->OnGetText) {
    // the display handler reads the current record: show the row through it only there
    if (index.row() == ds_.RecNo() - 1) return QString::fromStdString(f->DisplayText());
  }
  // amounts and dates as the operator reads them; the editor keeps the value's own text
  if (role == Qt::DisplayRole)
    return QString::fromStdString(TextoExibicao(v, f->DataType(), f->Scale()));
  return QString::fromStdString(v.AsString());
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Vertical) return section + 1;
  TField* f = FieldOfColumn(section);
  return f ? QString::fromStdString(f->DisplayLabel) : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = QAbstractTableModel::flags(index);
  TField* f = FieldOfColumn(index.column());
  if (f && !f->ReadOnly) fl |= Qt::ItemIsEditable;
  return fl;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  TField* f = FieldOfColumn(index.column());
  if (!f || f->ReadOnly) return false;
  try {
    // Edit works on the current record, so the edited row has to become current first.
    ds_.SetRecNo(index.row() + 1);
    ds_.Edit();
    f->SetAsString(value.toString().toStdString());
    ds_.Post();
  } catch (const std::exception&) {
    ds_.Cancel();
    return false;
  }
  return true;
}
