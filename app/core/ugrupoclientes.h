#pragma once
// TfrmGrupoCliente: the customer-group register of the active company, with no search bar. A picker
// returning GRPCLI_ID. Everything else is the shared register behaviour (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmGrupoCliente : public TfrmCadastro {
 public:
  explicit TfrmGrupoCliente(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
  // A list that cannot be read raises "Erro ao carregar dados.\r" + the cause.
  void btnAtualizarClick() override;
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmGrupoCliente* frmGrupoCliente;
