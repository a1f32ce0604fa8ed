#pragma once
// TfrmCadEmpresa ("Cadastro de Empresa"): the companies that issue documents with the system,
// shared by the whole database: names, CNPJ and state registration (checked for the chosen
// state), address with the postal-code lookup, tax regime, logo and the service activities of
// the company's service invoices. Not a picker.
//
// A CNPJ belongs to one company: the save refuses a CNPJ another company holds, and the
// database refuses it too. The activities are cached with the company and reach the database
// after it; when they cannot be written the operator sees why, the company is already written
// and stays open in edit mode with the activities still pending, so "Gravar" writes them again.

#include <QByteArray>
#include <functional>
#include <memory>
#include <string>

#include "app/core/ZUZaCEP.h"
#include "app/core/ucadastro.h"

class QTabWidget;
class QTableView;

class TfrmCadEmpresa : public TfrmCadastro {
 public:
  explicit TfrmCadEmpresa(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadEmpresa() override;
  static TDefCadastro Definicao(Tdm& dm);

  // What the operator is told about a municipality (IBGE code) without a provider of service
  // invoices; empty when it has one. The program sets it (the service-invoice road lives above
  // this library); unset, nothing is told.
  static inline std::function<std::string(int)> AvisoNFSeDoMunicipio;

  static constexpr const char* kCNPJDuplicado =
      "Já existe uma empresa cadastrada com o CNPJ informado!\rPor favor verifique!";

  QTabWidget* pgcDados = nullptr;
  QPushButton *btnBuscaEndereco, *btnLocalizarLogo, *btnApagaLogo, *btnIncluirAtividade,
      *btnExcluirAtividade;
  QLabel *imgLogo, *lblAliquotaSimples, *lblPercentualSimples;
  // shown under the address while the chosen municipality has no NFS-e provider
  QLabel* lblAvisoNFSe;
  QLineEdit *edtCodAtividade, *edtDescricaoAtividade;
  QTableView* gridAtividade;
  TZUZaCEP ZUZaCEP;

  void btnNovoClick() override;
  void btnAlterarClick() override;
  void btnGravarClick() override;
  void btnExcluirClick() override;
  void edtUFChange();
  void edtTributacaoChange();
  void edtTributacaoClick();
  void btnBuscaEnderecoClick();
  void ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos);
  void btnLocalizarLogoClick();
  // The picture file chosen by "Localizar" goes into the logo box (not yet into the row).
  void CarregaLogoArquivo(const std::string& arquivo);
  void btnApagaLogoClick();
  void btnIncluirAtividadeClick();
  void btnExcluirAtividadeClick();
  // Whether the logo box holds a picture.
  bool TemLogo() const { return !logo_.isEmpty(); }

 protected:
  void ControlDetail(bool editando) override;
  void DepoisDeGravar() override;
  void DepoisDeCancelar() override;

 private:
  void CarregaUF();
  void CarregaMunicipio(const std::string& sigla);
  void AvisaNFSe();
  void CarregaComponenteCEP();
  void CarregaAtividades(int64_t idEmpresa);
  void CarregaImage();
  void GravaImagem();
  void MostraLogo();
  void Exige(const std::string& controle, const std::string& mensagem, bool digitos = false);
  QByteArray logo_;
  std::unique_ptr<TDataSetModel> modelAtividade_;
};

extern TfrmCadEmpresa* frmCadEmpresa;
