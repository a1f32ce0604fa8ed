#pragma once
// TfrmConsultaCNPJEdge ("Consultar dados na Receita Federal"): fills the recipient the register
// is editing from the federal revenue's CNPJ registration page. The screen opens the page for
// the CNPJ over HTTPS (host from the setting "hostReceitaCNPJ"); the operator answers the page's
// human check and submits it, then presses "Extrair Dados": the page's HTML is taken, the
// registration fields are cut out of it by their labels into edit boxes for review, and
// "&Atualizar dados" copies them into the register's record, with its state and municipality
// choices, and closes. The screen writes nothing to the database; the register's save does.
//
// A field whose label or markers are not found, or whose value is only punctuation and
// asterisks, leaves its edit as it was. A failure while copying reads "Erro. " and its reason,
// and the screen stays open.

#include <QDialog>
#include <memory>
#include <string>

#include "platform/web/TPaginaWeb.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Tdm;
class TfrmCadDestinatario;

class TfrmConsultaCNPJEdge : public QDialog {
 public:
  // The page's fields, in the order they are cut.
  struct TCampos {
    std::string RazaoSocial, Fantasia, Endereco, Numero, Complemento, CEP, Bairro, Cidade, UF,
        Email, Telefone;
  };
  // Cuts the fields out of the HTML text; a field not found (or only punctuation) is left as
  // it is in `campos`.
  static void CortaCampos(const std::string& html, TCampos& campos);
  // The HTML text of the script's JSON answer (a JSON string of encodeURI'd text); empty for
  // "null" or anything else.
  static std::string HtmlDaResposta(const std::string& json);
  // The folder the page keeps its cookies in, the same at every opening.
  static std::string PastaDadosNavegador();

  // `cadastro`: the register whose record is filled (may be null: nothing to copy into).
  TfrmConsultaCNPJEdge(Tdm& dm, TfrmCadDestinatario* cadastro,
                       std::unique_ptr<TPaginaWeb> pagina = nullptr, QWidget* parent = nullptr);
  ~TfrmConsultaCNPJEdge() override;

  void SetCNPJConsultar(const std::string& cnpj) { cnpj_ = cnpj; }
  std::string CNPJConsultar() const { return cnpj_; }
  static std::string UrlConsulta(const std::string& cnpj);

  void FormShow();
  void btnBuscarClick();
  void btnExtrairDadosClick();
  void EdgeBrowser1ExecuteScript(const std::string& json);
  void btnAtualizarDadosClick();
  void btnCancelarClick();

  TPaginaWeb& Pagina() { return *pagina_; }
  QLabel* lblEmpresaAtiva = nullptr;
  QFrame *pnCNPJ = nullptr, *pnBotaoExtrairDados = nullptr, *pnDadosparaImport = nullptr;
  QLineEdit* edtCNPJ = nullptr;
  QPushButton *btnBuscar = nullptr, *btnExtrairDados = nullptr, *btnAtualizarDados = nullptr,
              *btnCancelar = nullptr;
  QPlainTextEdit* mHTML = nullptr;
  QLineEdit *edtRazaoSocial = nullptr, *edtFantasia = nullptr, *edtEndereco = nullptr,
            *edtNumero = nullptr, *edtComplemento = nullptr, *edtCEP = nullptr,
            *edtBairro = nullptr, *edtCidade = nullptr, *edtUF = nullptr, *edtEmail = nullptr,
            *edtTelefone = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Copia();
  Tdm& dm_;
  TfrmCadDestinatario* cadastro_;
  std::unique_ptr<TPaginaWeb> pagina_;
  std::string cnpj_;
  bool mostrou_ = false;
};
