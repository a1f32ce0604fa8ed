#pragma once
// TfrmConfigSistema ("Configuração do Sistema"): edits the selected company's configuration row
// (`Tdm.cdsConfig`, already in edit or insert mode when the form opens), its XML and DANFE copy
// folders and its e-mail account, and starts the e-mail tester Pirelmo.
//
// Passwords: the certificate password and the e-mail account password are stored enciphered
// with the installation key "chaveSenhaCertificado" (drawn at random and kept in the settings
// when missing); the form never shows a stored password, and a stored one is kept unless a new
// one is typed. An empty field never becomes a stored password, and "Testar E-Mail" leaves
// both fields as typed. A PFX is saved only when its password opens it; its serial number then
// fills "Número de Série Certificado Digital". A save that fails anywhere is reported as "Erro ao
// gravar configuração. " + the cause and the form stays open with what was not yet saved; nothing
// is lost.
//
// The NFS-e page shows the provider the company's municipality selects (name and version, or why
// there is none) and the web-service fields it asks for, labelled as the provider names them
// (PaginaNFSe, given by the program's NFS-e part; without it the page shows none); they are
// stored per company, the secrets enciphered as the certificate password is and never shown. For
// a provider that takes its addresses from the operator, or a municipality the services table
// gives none, the page asks for the production and homologation addresses (and SOAP action and
// namespace when the provider needs them); "Gravar" refuses an address EnderecoNFSeRecusado
// refuses. Ticking "Emitir NFS-e pelo Padrão Nacional" shows that provider's fields at once.
//
// The click handlers raise EfrmConfigSistema with the operator-facing text; the buttons show
// it in an "Atenção" box.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QLineEdit;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;
class QLabel;
class QFormLayout;
class Tdm;
class TDBControles;
class TDataSetModel;

// One certificate of the store as the picker lists it.
struct TCertificadoLista {
  std::string Subject, CNPJ, Emissor, Validade, NumeroSerie;
};

// The certificate picker of "Selecionar": the certificates of the store folder and of the chosen
// PFX with subject, CNPJ, issuer and expiry; "OK" (or a double click) chooses the current row.
// With none, `lblNenhum` shows `semCertificados` and "OK" is disabled.
class TfrmSelecionaCertificado : public QDialog {
 public:
  TfrmSelecionaCertificado(const std::vector<TCertificadoLista>& certificados,
                           QWidget* parent = nullptr, const std::string& semCertificados = "");
  QTableWidget* gridCertificados;
  QLabel* lblNenhum;
  QPushButton *btnOK, *btnCancelar;
  // The serial number of the chosen row, "" when none.
  std::string Escolhido() const;

 private:
  std::vector<TCertificadoLista> lista_;
};

// What the NFS-e page shows for the company's municipality.
struct TPaginaNFSe {
  // "Provedor do município: Conam, versão 1.00", or why the municipality has none
  std::string Provedor;
  // The label of each web-service field the provider asks for, in the order of the columns
  // TfrmConfigSistema::kColunasWSNFSe; empty: not asked.
  std::array<std::string, 5> Rotulos;
  // the production and homologation addresses, their SOAP actions, their namespaces
  bool Endereco = false, SoapAction = false, NameSpace = false;
};

class EfrmConfigSistema : public std::runtime_error {
 public:
  explicit EfrmConfigSistema(const std::string& msg) : std::runtime_error(msg) {}
};

class TfrmConfigSistema : public QDialog {
 public:
  explicit TfrmConfigSistema(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmConfigSistema() override;

  QTabWidget* pgcConfiguracao = nullptr;
  QLabel* lblEmpresaAtiva = nullptr;
  // "Gerenciamento NF-e"
  QLineEdit *edtCertificadoDigital, *edtFonteLeiTransp, *edtUltimoNumeroNFe, *edtSerieNFe,
      *edtNomeArq, *edtSenhaCertificado;
  QPushButton *btnSelecionarCertificado, *btnSelecionarArquivo;
  QCheckBox *chkEnvioAutomaticoXML, *chkEnvioDanfe, *chkEnvioXMLCancelado, *chkEnvioCCXML,
      *chkImpDtSaida, *chkUsaCapicom;
  QComboBox *cbTipoDanfe, *cbAmbiente, *cbUFWebService, *cbSSLLib, *cbSSLType;
  // the folder of the certificate store, an installation setting
  QLineEdit* edtPastaCertificados;
  // "Certificados confiáveis adicionais": a PEM file of authorities the servers may be signed by,
  // besides the system's and the ICP-Brasil chain installed with the program (installation-wide)
  QLineEdit* edtCertificadosConfiaveis;
  QPushButton* btnSelecionarCertificadosConfiaveis;
  QSpinBox *spnCasasDecimais, *spnCasasDecimaisQtd;
  // "Importação Arquivos"
  QComboBox* cbNumNFImport;
  QCheckBox* chkRemoveArquivo;
  QLineEdit* edtCopiaArqDig;
  // "Cópia do XML/ Danfe"
  QTableView *gridCopiaXML, *gridCopiaDanfe;
  QLineEdit *edtLocalXML, *edtLocalDanfe;
  QPushButton *btnIncluirXML, *btnExcluirXML, *btnIncluirDanfe, *btnExcluirDanfe;
  // "Configuração SMTP"
  QLineEdit *edtPOP3, *edtPOP3Porta, *edtSMTP, *edtSMTPPorta, *edtContaEmail, *edtNomeUsuario,
      *edtSenhaEmail;
  QComboBox *cbRequerAutent, *cbRequerCript;
  QPushButton* btnTestarEmail;
  // "Geral"
  QCheckBox *chkCopiaSeguranca, *chkAutorizaBaixaXML;
  QLineEdit *edtLocalCopiaSeg, *edtEmailContabilidade, *edtCNPJContabil;
  QComboBox* cbWebServiceCEP;
  // "Manifesto"
  QLineEdit *edtNSUNFe, *edtNSUCTe;
  QComboBox* cbAmbienteManifesto;
  QCheckBox* chkAutoCiencia;
  // "NFS-e"
  QLineEdit *edtNumRPS, *edtSerieRPS, *edtUltimoNumeroNFSe;
  QComboBox* cbAmbienteNFSe;
  // every service invoice through the national standard, whatever provider the table names
  QCheckBox* chkNFSePadraoNacional;
  // the provider of the company's municipality, and what it asks for
  QLabel* lblProvedorNFSe;
  // user, password, secret phrase, access key, authorisation key (kColunasWSNFSe's order)
  std::array<QLineEdit*, 5> edtWSNFSe{};
  QLineEdit *edtURLProducaoNFSe, *edtURLHomologacaoNFSe, *edtSoapActionProducaoNFSe,
      *edtSoapActionHomologacaoNFSe, *edtNameSpaceProducaoNFSe, *edtNameSpaceHomologacaoNFSe;
  // an A3 certificate: the serial number names a certificate of the token, the PIN opens it
  QCheckBox* chkCertificadoA3;
  QLineEdit* edtPinCertificadoA3;

  QPushButton* btnGravar;

  void btnGravarClick();
  void btnTestarEmailClick();
  // "Selecionar" of the certificate serial: lists the store and stores the chosen serial number;
  // any failure, cancelling included, leaves the field as it was.
  void btnSelecionarCertificadoClick();
  // The certificates of the store folder's "My" and of the chosen PFX (the certificate password
  // opens protected files).
  std::vector<TCertificadoLista> CertificadosStore();
  // What the picker says when there is nothing to list.
  std::string SemCertificados() const;
  void btnIncluirXMLClick();
  void btnIncluirDanfeClick();
  void btnExcluirXMLClick();
  void btnExcluirDanfeClick();
  void edtSerieNFeExit(QLineEdit* edt);
  void chkCopiaSegurancaClick();
  void chkRemoveArquivoClick();
  // "Selecionar" of the PFX file, with the chosen file (the button asks for it).
  void SelecionaArquivoCertificado(const std::string& arquivo);
  // "Selecionar" of the extra trusted certificates: asks for a PEM file.
  void btnSelecionarCertificadosConfiaveisClick();

  // The installation key of the stored passwords.
  static std::string ChaveSenhaCertificado();
  // The stored certificate password in the clear ("" when none); one that cannot be deciphered
  // raises kSenhaIlegivel.
  static std::string DecifraSenhaCertificado(const std::string& cifrada);
  static constexpr const char* kSenhaIlegivel =
      "A senha do certificado digital gravada não pode ser lida: redigite a senha do "
      "certificado na configuração.";
  // The setting of the store folder ("" for the default), applied at start and on "Gravar".
  static constexpr const char* kPastaCertificados = "pastaCertificados";
  static void AplicaPastaCertificados();

  // The columns of the NFS-e web-service fields: the user (stored as typed), then the secrets
  // (stored enciphered: DecifraSenhaCertificado reads them).
  static constexpr std::array<const char*, 5> kColunasWSNFSe = {
      "CONFIG_NFSE_WS_USUARIO", "CONFIG_NFSE_WS_SENHA", "CONFIG_NFSE_WS_FRASE_SECRETA",
      "CONFIG_NFSE_WS_CHAVE_ACESSO", "CONFIG_NFSE_WS_CHAVE_AUTORIZ"};
  // The columns of the operator's addresses: production, homologation.
  static constexpr const char* kURLProducaoNFSe = "CONFIG_NFSE_URL_PRODUCAO";
  static constexpr const char* kURLHomologacaoNFSe = "CONFIG_NFSE_URL_HOMOLOGACAO";
  static constexpr const char* kSoapActionProducaoNFSe = "CONFIG_NFSE_SOAPACTION_PRODUCAO";
  static constexpr const char* kSoapActionHomologacaoNFSe = "CONFIG_NFSE_SOAPACTION_HOMOLOG";
  static constexpr const char* kNameSpaceProducaoNFSe = "CONFIG_NFSE_NAMESPACE_PRODUCAO";
  static constexpr const char* kNameSpaceHomologacaoNFSe = "CONFIG_NFSE_NAMESPACE_HOMOLOG";
  // The page for the active company's municipality, the national standard ticked or not.
  static inline std::function<TPaginaNFSe(Tdm&, bool padraoNacional)> PaginaNFSe;
  // Why an address typed on the NFS-e page cannot be used; empty when it can.
  static inline std::function<std::string(const std::string&)> EnderecoNFSeRecusado;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Mostra();
  void Grava(bool fecha);
  void Inclui(bool xml);
  void Exclui(bool xml);
  // The password typed, else the stored one.
  std::string SenhaCertificado() const;
  // Checks the chosen PFX opens with the password and copies its serial number to the form.
  void ConfereCertificadoArquivo(bool obrigatorio);
  // The NFS-e page's provider and fields for the ticked choice of the national standard.
  void MostraProvedorNFSe();
  // The typed NFS-e secrets and the addresses into the row (the addresses checked first).
  void GravaNFSe();

  Tdm& dm_;
  std::unique_ptr<TDBControles> ctlConfig_, ctlEmail_;
  std::unique_ptr<TDataSetModel> modelXML_, modelDanfe_;
  std::string pastaMostrada_;
  // the NFS-e page's form, its rows shown and hidden with the provider
  QFormLayout* formNFSe_ = nullptr;
};
