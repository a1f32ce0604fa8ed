#pragma once
// TfrmCadServico ("Cadastro de Serviços"): the active company's register of services (table
// SERVICO): identifier, description, default unit value and rates, municipal taxation code and
// active/inactive state. Service lines choose from it. Everything but the refusal of an inactive
// service in "Selecionar" is the shared register behaviour (ucadastro.h): searches bind the typed
// text, a save checks the identifier, the description and the taxation code, a delete asks first.

#include "app/core/ucadastro.h"

class TfrmCadServico : public TfrmCadastro {
 public:
  explicit TfrmCadServico(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
  // Raises ECadastro "O serviço selecionado está inativo, por favor selecione outro item." for an
  // inactive service.
  void btnSelecionarClick() override;

  static constexpr const char* kInativo =
      "O serviço selecionado está inativo, por favor selecione outro item.";
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadServico* frmCadServico;
