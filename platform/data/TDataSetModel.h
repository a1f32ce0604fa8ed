#pragma once
// TDataSetModel: a Qt item model over a TClientDataSet, for the grids of the screens. Rows are
// the visible records, columns the visible fields with their display labels; the display role
// shows DisplayText. Editing a cell puts the data set in edit mode on that record and posts the
// value; a value the field refuses is reported by returning false and leaves the record as it
// was. The model follows every change of the data set (it listens to it).

#include <QAbstractTableModel>
#include <vector>

#include "platform/data/TClientDataSet.h"

class TDataSetModel : public QAbstractTableModel {
 public:
  explicit TDataSetModel(TClientDataSet& ds, QObject* parent = nullptr);
  ~TDataSetModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // The field shown in a column.
  TField* FieldOfColumn(int column) const;
  TClientDataSet& DataSet() const { return ds_; }

 private:
  void Changed(TDataEvent e);
  void Columns();

  TClientDataSet& ds_;
  int listener_ = 0;
  std::vector<int> columns_;  // field indices of the visible fields
};
