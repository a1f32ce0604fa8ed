#pragma once
// TfrmCadSTBIPI: the IPI tax-situation register; the typed code is the key. A picker returning the
// code. Everything else is the shared register behaviour (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadSTBIPI : public TfrmCadastro {
 public:
  explicit TfrmCadSTBIPI(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadSTBIPI* frmCadSTBIPI;
