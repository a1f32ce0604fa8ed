#pragma once
// TfrmCadObservacoes: the observation texts of the active company. A picker returning the text
// itself. Everything else is the shared register behaviour (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadObservacoes : public TfrmCadastro {
 public:
  explicit TfrmCadObservacoes(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadObservacoes* frmCadObservacoes;
