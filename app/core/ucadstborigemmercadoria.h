#pragma once
// TfrmCadStbOrigemMercadoria: the origin-of-goods register; the operator types the code, which is
// the key. A picker returning the code. Everything else is the shared register behaviour
// (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadStbOrigemMercadoria : public TfrmCadastro {
 public:
  explicit TfrmCadStbOrigemMercadoria(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadStbOrigemMercadoria* frmCadStbOrigemMercadoria;
