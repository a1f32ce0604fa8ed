#pragma once
// TfrmSTBPISCOFINS: the PIS/COFINS tax-situation register with its direction and whether the
// operation is computed; the typed code is the key. A picker returning the code. Everything else is
// the shared register behaviour (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmSTBPISCOFINS : public TfrmCadastro {
 public:
  explicit TfrmSTBPISCOFINS(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmSTBPISCOFINS* frmSTBPISCOFINS;
