#pragma once
// TfrmCadServico ("Cadastro de Serviços"): the active company's register of services (table
// SERVICO): identifier, description, default unit value and rates, municipal taxation code and
// active/inactive state. Service lines choose from it. Everything but the refusal of an inactive
// service in "Selecionar" is the shared register behaviour (ucadastro.h): searches bind the typed
// text, a save checks the identifier, the description and the taxation code, a delete asks first.
//
// The taxation code: the register says which form the provider of the company's municipality
// takes (the national taxation code of 6 digits for the national standard, the LC 116 sub-item
// for the others; lblFormaCodigo), offers the codes of that form as the code is typed (for the
// national form, the sub-items to complete with the national subdivision) and refuses on save a
// code that form cannot take exactly (an item for the national standard), naming the form. A
// national code is accepted for the item form (the note carries its sub-item). Rows saved before
// keep their code until it is changed.

#include "app/core/ucadastro.h"
#include "nfse/tables/CodigoServicoNFSe.h"

class QLabel;

class TfrmCadServico : public TfrmCadastro {
 public:
  explicit TfrmCadServico(Tdm& dm, QWidget* parent = nullptr);
  static TDefCadastro Definicao(Tdm& dm);
  // Raises ECadastro "O serviço selecionado está inativo, por favor selecione outro item." for an
  // inactive service.
  void btnSelecionarClick() override;

  static constexpr const char* kInativo =
      "O serviço selecionado está inativo, por favor selecione outro item.";

  // what the company's provider takes as service code
  QLabel* lblFormaCodigo = nullptr;
  TFormaCodigoServico FormaCodigo() const { return forma_; }
  const std::string& ProvedorCodigo() const { return provedor_; }

 protected:
  // Refuses a code the provider's form cannot take.
  void AntesDeGravar() override;

 private:
  TFormaCodigoServico forma_ = TFormaCodigoServico::fcsItemLC116;
  std::string provedor_;
};

// The open instance, set by whoever opens the form while it runs.
extern TfrmCadServico* frmCadServico;
