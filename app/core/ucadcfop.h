#pragma once
// TfrmCadCFOP: the CFOP register ("Cadastro de CFOP"); the typed code is the key and a second one
// is refused. A picker returning the code. Everything else is the shared register behaviour
// (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadCFOP : public TfrmCadastro {
 public:
  explicit TfrmCadCFOP(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadCFOP* frmCadCFOP;
