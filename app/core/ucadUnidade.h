#pragma once
// TfrmCadUnidade: the unit register ("Cadastro de Unidades"). A picker returning UND_ID.
// Everything else is the shared register behaviour (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadUnidade : public TfrmCadastro {
 public:
  explicit TfrmCadUnidade(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadUnidade* frmCadUnidade;
