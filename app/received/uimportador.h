#pragma once
// TfrmImportador ("Importar Dados"): imports customers ("E"), products ("I") and carriers ("X")
// from a pipe-separated text file into the staging tables integ_destinatario, integ_produtos
// and integ_transportadora, each row stamped with the active company's CNPJ (digits). Every
// record is written on its own as the loop reaches it; the first record that fails (a bad
// value, a value longer than its column, a row the database refuses) ends the import with
// "Erro ao importar dados. " and its line, and the records before it stay.
//
// Unit values carry four implied decimal places in a fixed form, whatever the regional
// settings: digits, "." as a group mark (removed), "," as the decimal separator; 123456 and
// 12.3456 are 12.3456, 5 is 0.0005, an empty field is 0.
//
// While an import runs the screen takes no second one and does not close.

#include <QDialog>
#include <string>
#include <vector>

#include "platform/Decimal.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class QLabel;
class Tdm;
namespace tela_ferramenta {
class TEspera;
}

// TImportarTexto: cuts one line at every "|" into Registro (k bars give k+1 fields; the text
// after the last bar is the last field; nothing is trimmed).
class TImportarTexto {
 public:
  std::string LinhaEntrada;
  char Delimitador = '|';
  std::vector<std::string> Registro;

  void Clear();
  void Execute();
};

class TfrmImportador : public QDialog {
 public:
  static constexpr const char* kArquivoInvalido = "Arquivo não é válido, verifique.";
  static constexpr const char* kSucesso = "Arquivo processado com sucesso!";

  explicit TfrmImportador(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmImportador() override;

  // The unit value of a product field (four implied places); raises "'<texto>' não é um valor
  // numérico válido." for any other text.
  static TDecimal ValorUnitario(const std::string& campo);

  void FormShow();
  void btnProcessarDadosClick();
  void btnFecharClick();
  void CarregaClientIntegDestinatario();
  void CarregaClientIntegProduto();
  void CarregaClientIntegTransportadora();
  bool Importando() const { return importando_; }
  // Records written by the last import.
  int Gravados() const { return gravados_; }

  QLabel* lblEmpresaAtiva = nullptr;
  QLineEdit* edtArquivo = nullptr;
  QToolButton* btnLocalizar = nullptr;
  QPushButton *btnProcessarDados = nullptr, *btnFechar = nullptr, *btnFecharTopo = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Importa(const std::string& arquivo);
  void Cliente(const std::vector<std::string>& r);
  void Produto(const std::vector<std::string>& r);
  void Transportadora(const std::vector<std::string>& r);
  Tdm& dm_;
  std::unique_ptr<tela_ferramenta::TEspera> espera_;
  bool importando_ = false;
  bool mostrou_ = false;
  int gravados_ = 0;
};
