/*
 * Copies the record's field values in field order and later compares them index by index.
 */
#include "platform/ui/TRetratoRegistro.h"

void TRetratoRegistro::Tira(TClientDataSet& ds) {
  valores_.clear();
  // An inactive data set leaves the picture empty, so Tirado() answers false afterwards.
  if (!ds.Active()) return;
  for (int i = 0; i < ds.FieldCount(); ++i) valores_.push_back(ds.Fields(i).Value());
}

bool TRetratoRegistro::Mudou(TClientDataSet& ds) const {
  if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) return false;
  if (valores_.size() != static_cast<size_t>(ds.FieldCount())) return true;
  for (int i = 0; i < ds.FieldCount(); ++i)
    if (!(ds.Fields(i).Value() == valores_[static_cast<size_t>(i)])) return true;
  return false;
}
