#pragma once
// TfrmCadTransportadora ("Cadastro de Transportadora"): the carriers of the active company, with
// CNPJ or CPF (checked by its length once the punctuation is removed), state registration
// (digits or "ISENTO", checked for the chosen state) and address, filled from the postal-code
// lookup. A carrier abroad has the state "EX" and a city name instead of a municipality. As a
// picker it returns TRANS_ID and refuses an inactive carrier.

#include "app/core/ZUZaCEP.h"
#include "app/core/ucadastro.h"

class QTabWidget;

class TfrmCadTransportadora : public TfrmCadastro {
 public:
  explicit TfrmCadTransportadora(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadTransportadora() override;
  static TDefCadastro Definicao(Tdm& dm);
  static constexpr const char* kSoNumerosOuIsento =
      "Informe apenas números ou a palavra ISENTO nesse campo!";

  QTabWidget* pgcDados = nullptr;
  QPushButton* btnBuscaEndereco = nullptr;
  QLabel* lblCidade = nullptr;
  QLabel* lblMunicipio = nullptr;
  TZUZaCEP ZUZaCEP;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnGravarClick() override;
  void btnSelecionarClick() override;
  void edtUFChange();
  void btnBuscaEnderecoClick();
  void ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos);
  void edtCNPJExit();
  void edtIEExit();
  // Whether the key may be typed in the state-registration box.
  static bool edtIEKeyPress(const QString& tecla);
  // True when every character is a digit (also for an empty text).
  static bool SomenteNumeros(const std::string& texto);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Falha(const std::string& controle, const std::string& mensagem);
};

extern TfrmCadTransportadora* frmCadTransportadora;
