#pragma once
// TfrmCadMunicipio: the municipality register ("Cadastro de Município"): name, IBGE code and state;
// one IBGE code per state (the database refuses a second). Everything else is the shared register
// behaviour (ucadastro.h).

#include "app/core/ucadastro.h"

class TfrmCadMunicipio : public TfrmCadastro {
 public:
  explicit TfrmCadMunicipio(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);

 protected:
  // "Atualizar" reloads the states of the lookup first.
  void AoAtualizar() override;

 private:
  void CarregaUF();
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadMunicipio* frmCadMunicipio;
