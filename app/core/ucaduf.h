#pragma once
// TfrmCadUF: the state register ("Cadastro de Estado"): name, abbreviation, IBGE code and the
// state's ICMS, reduction and poverty-fund rates. Everything else is the shared register behaviour
// (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadUF : public TfrmCadastro {
 public:
  explicit TfrmCadUF(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadUF* frmCadUF;
