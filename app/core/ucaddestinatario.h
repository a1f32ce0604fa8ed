#pragma once
// TfrmCadDestinatario ("Cadastro Destinatário NF-e"): the active company's customers and other
// parties it issues invoices to: CNPJ or CPF (one per recipient of the company, the all-zero
// numbers excepted), state registration by its indicator ("ISENTO" for exempt recipients),
// Brazilian or foreign address (state "EX" with city and country), carrier, delivery address or
// pickup place, and the e-mail addresses that receive the issued XML. As a picker it returns
// DEST_ID and refuses an inactive recipient.
//
// Saving writes the recipient first, then its delivery row and its e-mail rows. When the
// database refuses any of them the operator sees why; rows not written stay pending and the
// recipient stays open in edit mode, so "Gravar" writes them again. The CNPJ lookup at the tax
// authority is a screen of the received-documents library; the program gives it in
// ConsultaCNPJ.

#include <functional>
#include <memory>

#include "app/core/ZUZaCEP.h"
#include "app/core/ucadastro.h"

class QTabWidget;
class QRadioButton;

class TfrmCadDestinatario : public TfrmCadastro {
 public:
  explicit TfrmCadDestinatario(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadDestinatario() override;
  static TDefCadastro Definicao(Tdm& dm);

  // Opens the CNPJ lookup with the masked CNPJ; unset: the lookup is not part of this program.
  static std::function<void(TfrmCadDestinatario&, const std::string& cnpj)> ConsultaCNPJ;

  QTabWidget* pgcDados = nullptr;
  QPushButton *btnBuscarRFB, *btnBuscarEndereco, *btnBuscarEnderecoEntrega, *btnTransportadora,
      *btnPesquisarLocalRetirada, *btnIncluirEmail, *btnExcluirEmail;
  QLabel *lblCidade, *lblMunicipio, *lblNomePais, *lblCodPais;
  QPlainTextEdit* edtEmailLista = nullptr;
  QRadioButton *rbEmailAtivo, *rbEmailInativo;
  QTableView* gridEmail = nullptr;
  // Delivery address (bound to the delivery row) and the chosen pickup place (read-only).
  QLineEdit *edtEntregaCEP, *edtEntregaLogradouro, *edtEntregaNumero, *edtEntregaComplemento,
      *edtEntregaBairro;
  QComboBox *edtEntregaUF, *edtEntregaMunicipio;
  QLineEdit* edtRetirada = nullptr;
  TZUZaCEP ZUZaCEP;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnGravarClick() override;
  void btnSelecionarClick() override;
  void edtUFChange();
  void edtEntregaUFChange();
  void edtIndicadorIEChange();
  void edtCNPJExit();
  void btnBuscarRFBClick();
  // "Buscar Endereço" beside the main CEP (false) or on the delivery page (true).
  void btnBuscarEnderecoClick(bool entrega);
  void ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos);
  void btnTransportadoraClick();
  void btnPesquisarLocalRetiradaClick();
  void btnIncluirEmailClick();
  void btnExcluirEmailClick();

 protected:
  void AoAtualizar() override;
  void DepoisDeCancelar() override;

 private:
  void CarregaTransportadoras();
  void CarregaEmails(int64_t idDestinatario);
  void MostraRetirada();
  void Falha(const std::string& controle, const std::string& mensagem, bool pagina = true);
  void Grava();
  std::unique_ptr<TDBControles> ctlEntrega_;
  std::unique_ptr<TDataSetModel> modelEmail_;
  TClientDataSet::TNotify afterOpenAnterior_;
  std::string keyFieldsEntrega_;
  bool buscaEntrega_ = false;
};

extern TfrmCadDestinatario* frmCadDestinatario;
