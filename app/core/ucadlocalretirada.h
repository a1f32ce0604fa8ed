#pragma once
// TfrmCadLocalRetirada ("Cadastro de Locais de Retirada"): the places where the active company's
// goods are picked up, with their address filled from the postal-code lookup. A new place carries
// the company's CNPJ digits. As a picker it returns LOCRET_ID.

#include "app/core/ZUZaCEP.h"
#include "app/core/ucadastro.h"

class TfrmCadLocalRetirada : public TfrmCadastro {
 public:
  explicit TfrmCadLocalRetirada(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadLocalRetirada() override;
  static TDefCadastro Definicao(Tdm& dm);

  QPushButton* ntnBuscaCEp = nullptr;
  TZUZaCEP ZUZaCEP;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnGravarClick() override;
  void edtEntregaUFChange();
  void ntnBuscaCEpClick();
  void ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos);

 private:
  void CarregaUF();
};

extern TfrmCadLocalRetirada* frmCadLocalRetirada;
