#pragma once
// TfrmCadUsuario ("Cadastro de Usuários"): the users who may log in. A password is stored only
// as the salted hash of TacSenha, the one the login checks; the form never shows a stored
// password: the box is blank on "Alterar" and the stored one changes only when a new one is
// typed. A new user needs a password. A login is unique (the database refuses a second one;
// the form says "O Login informado já está sendo usado por outro usuário!").

#include "app/core/ucadastro.h"

class TfrmCadUsuario : public TfrmCadastro {
 public:
  explicit TfrmCadUsuario(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);

  QLineEdit* edtSenha = nullptr;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnCancelarClick() override;

 protected:
  bool ObrigatorioAtivo(const TObrigatorio& o) const override;
  void AntesDeGravar() override;
  void DepoisDeGravar() override;
};

extern TfrmCadUsuario* frmCadUsuario;
