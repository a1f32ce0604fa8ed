#pragma once
// TRetratoRegistro: what a record held when the operator started editing it, so that a form can
// tell whether anything was typed since and ask before Escape or its close button throws the
// changes away (TMensagem::ConfirmaSairSemGravar).

#include <vector>

#include "platform/data/TClientDataSet.h"

class TRetratoRegistro {
 public:
  // Takes the current record (the edit buffer while editing or inserting).
  void Tira(TClientDataSet& ds);
  void Limpa() { valores_.clear(); }
  bool Tirado() const { return !valores_.empty(); }
  // Whether the data set is editing or inserting and a field differs from the picture; without
  // a picture, any record being edited counts as changed.
  bool Mudou(TClientDataSet& ds) const;

 private:
  std::vector<TDBValue> valores_;
};
