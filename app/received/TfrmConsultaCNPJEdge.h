#pragma once
// TfrmConsultaCNPJEdge ("Consultar dados na Receita Federal"): the CNPJ lookup at the tax
// authority that the recipient register opens with the CNPJ being edited. The lookup itself is
// not part of this version: the screen shows the CNPJ handed over, tells the operator that the
// lookup is not available yet and closes with "&Cancelar", writing nothing.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

class TfrmConsultaCNPJEdge : public QDialog {
 public:
  static constexpr const char* kIndisponivel =
      "A consulta de dados na Receita Federal ainda não está disponível nesta versão do "
      "sistema.\nPreencha os dados do destinatário manualmente.";

  explicit TfrmConsultaCNPJEdge(QWidget* parent = nullptr);

  // The CNPJ (as the recipient form shows it, masked) to consult when shown.
  void SetCNPJConsultar(const std::string& cnpj);
  std::string CNPJConsultar() const { return cnpj_; }

  QLabel* lblCNPJ = nullptr;
  QLabel* lblAviso = nullptr;
  QPushButton* btnCancelar = nullptr;

 private:
  std::string cnpj_;
};
