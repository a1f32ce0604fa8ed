#pragma once
// TfrmCadStbICMS: the ICMS tax-situation (CST) register; the typed code is the key.
// Everything else is the shared register behaviour (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadStbICMS : public TfrmCadastro {
 public:
  explicit TfrmCadStbICMS(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadStbICMS* frmCadStbICMS;
