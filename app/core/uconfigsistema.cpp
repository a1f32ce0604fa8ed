/*
 * Builds the settings dialog of the active company, fills and stores it, and offers a picker of
 * certificates. The constructor creates the widgets once; Mostra then ties them to dm_.cdsConfig
 * and dm_.cdsConfigEmail through two TDBControles whenever the program shows the form. Boxes for
 * secrets and for paths that depend on a check box are not tied: btnGravarClick checks them and
 * copies them into the data set. Grava then applies the four data sets, and "Testar E-Mail" uses
 * it too, with the form left open. Secrets are enciphered with one key kept in the settings.
 */
#include "app/core/uconfigsistema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/acSenha.h"
#include "app/core/uCertificadoA3.h"
#include "app/core/uCertificadosConfiaveis.h"
#include "app/core/udm.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/ZEVaVArWinCrypt.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/CertStore.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;

namespace {

const char* kPirelmo = "Pirelmo";

// "CN=..." of a distinguished name ("C=BR, O=..., CN=NAME:CNPJ"); the whole name without one.
std::string NomeComum(const std::string& dn) {
  size_t p = dn.find("CN=");
  if (p == std::string::npos) return dn;
  p += 3;
  // The name ends at the next ", " or at the end of the text. "CN=LOJA:123, C=BR" has p at 3 and
  // fim at 11, which gives "LOJA:123".
  size_t fim = dn.find(", ", p);
  return dn.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
}

using TItens = std::vector<std::pair<std::string, std::string>>;
const TItens kSimNao = {{"SIM", "S"}, {"NÃO", "N"}};
const TItens kAmbiente = {{"Homologação", "H"}, {"Produção", "P"}};

template <class W>
W* Nomeado(W* w, const char* nome) {
  // The widget comes back with its own type, so it can be created, named and assigned to its
  // member in one expression.
  w->setObjectName(nome);
  return w;
}

QLineEdit* Edit(const char* nome) { return Nomeado(new QLineEdit, nome); }
QCheckBox* Check(const char* nome, const char* titulo) {
  return Nomeado(new QCheckBox(QString::fromUtf8(titulo)), nome);
}
QComboBox* Combo(const char* nome) {
  auto* c = Nomeado(new QComboBox, nome);
  c->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // items arrive when the form shows
  return c;
}
QPushButton* Botao(const char* nome, const char* titulo) {
  auto* b = Nomeado(new QPushButton(QString::fromUtf8(titulo)), nome);
  // Buttons inside a QDialog are auto-default unless told otherwise, and Enter in a text box would
  // then press one of them.
  b->setAutoDefault(false);
  return b;
}

// Applies one data set; a failed row raises its message and keeps the change log.
void Aplica(TClientDataSet& cds, bool refresca) {
  // A data set that was not opened has nothing to store and is passed over without an error.
  if (!cds.Active()) return;
  if (cds.ApplyUpdates(0) > 0) {
    const auto& erros = cds.LastApplyErrors();
    throw EDatabaseError(erros.empty() ? "registro não gravado." : erros.front());
  }
  // Reached only when no row failed. Merging marks the applied changes as settled, so the next
  // call does not send them again; after the throw above they stay pending and a new attempt can
  // send them.
  cds.MergeChangeLog();
  if (refresca) cds.Refresh();
}

}  // namespace

// The key is made on first use and stored before it is returned, so later calls read the same one.
// It enciphers the certificate password, the A3 PIN, the e-mail password and the NFS-e secrets. If
// the stored key were lost or replaced, this method would quietly make another, and what was
// enciphered before could no longer be read with it.
std::string TfrmConfigSistema::ChaveSenhaCertificado() {
  std::string chave = TacUtils::leKey("chaveSenhaCertificado", "");
  if (chave.empty()) {
    chave = TacSenha::Aleatoria(32);
    TacUtils::escreveKey("chaveSenhaCertificado", chave);
  }
  return chave;
}

std::string TfrmConfigSistema::DecifraSenhaCertificado(const std::string& cifrada) {
  // Nothing stored means no password. Returning here also avoids creating a key just to decipher
  // an empty text.
  if (cifrada.empty()) return "";
  try {
    // Only EConvertError is turned into the message for the operator; other exceptions pass to the
    // caller unchanged.
    return TacUtils::CriptDecript("D", cifrada, ChaveSenhaCertificado());
  } catch (const EConvertError&) {
    throw EfrmConfigSistema(kSenhaIlegivel);
  }
}

// Takes the folder from the settings, not from the screen, so a new folder has to be written there
// before this call, as Grava does. The folder belongs to TCertStore itself and so counts for the
// other users of the store too.
void TfrmConfigSistema::AplicaPastaCertificados() {
  TCertStore::DefinirPasta(TacUtils::leKey(kPastaCertificados, ""));
}

// Only widgets, layouts and connections are made here; no data is read, because Mostra does that
// at each showing. Widgets placed in a layout get their parent when that layout is set on its
// page, and are deleted with the dialog.
TfrmConfigSistema::TfrmConfigSistema(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      dm_(dm) {
  setObjectName("frmConfigSistema");
  setWindowTitle("Configuração do Sistema");
  auto* raiz = new QVBoxLayout(this);
  lblEmpresaAtiva = Nomeado(new QLabel, "lblEmpresaAtiva");
  raiz->addWidget(lblEmpresaAtiva);
  pgcConfiguracao = Nomeado(new QTabWidget, "pgcConfiguracao");
  // every caption whole and no scroll arrows: the window is as wide as its tabs
  pgcConfiguracao->setUsesScrollButtons(false);
  pgcConfiguracao->setElideMode(Qt::ElideNone);
  raiz->addWidget(pgcConfiguracao);

  // "Gerenciamento NF-e"
  // two columns, so that the page fits a common screen
  auto* p1 = new QWidget;
  auto* colunas1 = new QHBoxLayout(p1);
  auto* f1 = new QFormLayout;
  auto* f1b = new QFormLayout;
  colunas1->addLayout(f1);
  colunas1->addSpacing(12);
  colunas1->addLayout(f1b);
  edtCertificadoDigital = Edit("edtCertificadoDigital");
  btnSelecionarCertificado = Botao("btnSelecionarCertificado", "Selecionar");
  auto* l = new QHBoxLayout;
  l->addWidget(edtCertificadoDigital);
  l->addWidget(btnSelecionarCertificado);
  f1->addRow("Número de Série Certificado Digital", l);
  edtFonteLeiTransp = Edit("edtFonteLeiTransp");
  f1->addRow("Fonte Lei da Transparência", edtFonteLeiTransp);
  auto* gConf = new QGroupBox("Configurações");
  auto* vConf = new QVBoxLayout(gConf);
  chkEnvioAutomaticoXML = Check("chkEnvioAutomaticoXML", "Envio Automático Arquivo XML");
  chkEnvioDanfe = Check("chkEnvioDanfe", "Envio Automático do Arquivo XML e Danfe");
  chkEnvioXMLCancelado = Check("chkEnvioXMLCancelado", "Envio Automático XML Cancelado");
  chkEnvioCCXML = Check("chkEnvioCCXML", "Envio Automático XML / Canhoto Carta de Correção");
  for (auto* c : {chkEnvioAutomaticoXML, chkEnvioDanfe, chkEnvioXMLCancelado, chkEnvioCCXML})
    vConf->addWidget(c);
  f1->addRow(gConf);
  cbTipoDanfe = Combo("cbTipoDanfe");
  f1->addRow("Tipo de Danfe", cbTipoDanfe);
  spnCasasDecimais = Nomeado(new QSpinBox, "spnCasasDecimais");
  spnCasasDecimaisQtd = Nomeado(new QSpinBox, "spnCasasDecimaisQtd");
  // Both boxes accept 2 to 10 decimal places; QSpinBox brings a value outside that range to the
  // nearest end.
  for (auto* s : {spnCasasDecimais, spnCasasDecimaisQtd}) s->setRange(2, 10);
  f1->addRow("Casas decimais Vr. Unitário", spnCasasDecimais);
  f1->addRow("Casas decimais Quant.", spnCasasDecimaisQtd);
  chkImpDtSaida = Check("chkImpDtSaida", "Imprime Data Saída (Danfe)");
  chkImpDtSaida->hide();
  chkUsaCapicom = Check("chkUsaCapicom", "Usar CAPICOM para assinatura");
  // a Windows signing library: nothing to choose here (the column keeps its value)
  chkUsaCapicom->hide();
  edtUltimoNumeroNFe = Edit("edtUltimoNumeroNFe");
  f1b->addRow("Último Número NF-e Emitida", edtUltimoNumeroNFe);
  edtSerieNFe = Edit("edtSerieNFe");
  f1b->addRow("Série da NF-e", edtSerieNFe);
  cbAmbiente = Combo("cbAmbiente");
  f1b->addRow("Ambiente NF-e", cbAmbiente);
  cbUFWebService = Combo("cbUFWebService");
  f1b->addRow("WebService NF-e", cbUFWebService);
  auto* gCert = new QGroupBox("Gravar Certificado Digital Banco de Dados");
  auto* fCert = new QFormLayout(gCert);
  edtNomeArq = Edit("edtNomeArq");
  btnSelecionarArquivo = Botao("btnSelecionarArquivo", "Selecionar");
  auto* la = new QHBoxLayout;
  la->addWidget(edtNomeArq);
  la->addWidget(btnSelecionarArquivo);
  fCert->addRow("Arquivo", la);
  edtSenhaCertificado = Edit("edtSenhaCertificado");
  edtSenhaCertificado->setEchoMode(QLineEdit::Password);
  fCert->addRow("Senha do Certificado", edtSenhaCertificado);
  f1b->addRow(gCert);
  auto* gSSL = new QGroupBox("Configuração Certificado");
  auto* fSSL = new QFormLayout(gSSL);
  cbSSLLib = Combo("cbSSLLib");
  cbSSLType = Combo("cbSSLType");
  cbSSLLib->setToolTip(QString::fromUtf8(
      "De onde vem o certificado digital: \"libOpenSSL\" lê o arquivo PFX (guardado na base ou "
      "na pasta dos certificados); \"Repositório de certificados\" usa o certificado instalado "
      "no repositório do usuário (também o A3). As duas formas assinam com OpenSSL."));
  fSSL->addRow("SSLlib", cbSSLLib);
  fSSL->addRow("SSL Type", cbSSLType);
  edtPastaCertificados = Edit("edtPastaCertificados");
  edtPastaCertificados->setToolTip(
      "Pasta do repositório de certificados: os certificados do usuário ficam na subpasta My");
  fSSL->addRow("Pasta dos certificados", edtPastaCertificados);
  chkCertificadoA3 = Check("chkCertificadoA3", "Certificado A3 (token/cartão)");
  fSSL->addRow(chkCertificadoA3);
  edtPinCertificadoA3 = Edit("edtPinCertificadoA3");
  edtPinCertificadoA3->setEchoMode(QLineEdit::Password);
  fSSL->addRow("PIN do Certificado A3", edtPinCertificadoA3);
  edtCertificadosConfiaveis = Edit("edtCertificadosConfiaveis");
  edtCertificadosConfiaveis->setToolTip(
      "Arquivo PEM com autoridades certificadoras em que confiar além das do sistema e da cadeia "
      "ICP-Brasil instalada com o programa, em todas as conexões: SEFAZ, NFS-e, e-mail, CEP e "
      "páginas externas");
  btnSelecionarCertificadosConfiaveis = Botao("btnSelecionarCertificadosConfiaveis", "Selecionar");
  auto* lc = new QHBoxLayout;
  lc->addWidget(edtCertificadosConfiaveis);
  lc->addWidget(btnSelecionarCertificadosConfiaveis);
  fSSL->addRow("Certificados confiáveis adicionais", lc);
  f1b->addRow(gSSL);
  pgcConfiguracao->addTab(p1, "Gerenciamento NF-e");

  // "Importação Arquivos"
  auto* p2 = new QWidget;
  auto* f2 = new QFormLayout(p2);
  cbNumNFImport = Combo("cbNumNFImport");
  f2->addRow("Importação de Arquivos", cbNumNFImport);
  chkRemoveArquivo =
      Check("chkRemoveArquivo", "Copiar arquivo importado para diretório de destino ?");
  f2->addRow(chkRemoveArquivo);
  edtCopiaArqDig = Edit("edtCopiaArqDig");
  f2->addRow("Diretório de destino", edtCopiaArqDig);
  pgcConfiguracao->addTab(p2, "Importação Arquivos");

  // "Cópia do XML/ Danfe"
  auto* p3 = new QWidget;
  auto* v3 = new QVBoxLayout(p3);
  // Builds one group with a grid, a path box and two buttons. The widget pointers are taken by
  // reference because the lambda assigns the form's members, so the XML and DANFE lists get the
  // same structure from two calls.
  auto lista = [&](const char* titulo, QTableView*& grade, const char* nomeGrade, QLineEdit*& edt,
                   const char* nomeEdt, QPushButton*& inc, const char* nomeInc, QPushButton*& exc,
                   const char* nomeExc) {
    auto* g = new QGroupBox(QString::fromUtf8(titulo));
    auto* v = new QVBoxLayout(g);
    grade = Nomeado(new QTableView, nomeGrade);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is read-only: rows come and go through Inclui and Exclui, which also take care of
    // the keys.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grade);
    auto* h = new QHBoxLayout;
    edt = Edit(nomeEdt);
    inc = Botao(nomeInc, "Incluir");
    exc = Botao(nomeExc, "Excluir");
    h->addWidget(edt);
    h->addWidget(inc);
    h->addWidget(exc);
    v->addLayout(h);
    v3->addWidget(g);
  };
  lista("Local para cópia do XML", gridCopiaXML, "gridCopiaXML", edtLocalXML, "edtLocalXML",
        btnIncluirXML, "btnIncluirXML", btnExcluirXML, "btnExcluirXML");
  lista("Local para cópia do Danfe", gridCopiaDanfe, "gridCopiaDanfe", edtLocalDanfe,
        "edtLocalDanfe", btnIncluirDanfe, "btnIncluirDanfe", btnExcluirDanfe, "btnExcluirDanfe");
  pgcConfiguracao->addTab(p3, "Cópia do XML/ Danfe");

  // "Configuração SMTP"
  auto* p4 = new QWidget;
  auto* f4 = new QFormLayout(p4);
  edtPOP3 = Edit("edtPOP3");
  edtPOP3Porta = Edit("edtPOP3Porta");
  edtSMTP = Edit("edtSMTP");
  edtSMTPPorta = Edit("edtSMTPPorta");
  edtContaEmail = Edit("edtContaEmail");
  cbRequerAutent = Combo("cbRequerAutent");
  edtNomeUsuario = Edit("edtNomeUsuario");
  cbRequerCript = Combo("cbRequerCript");
  edtSenhaEmail = Edit("edtSenhaEmail");
  edtSenhaEmail->setEchoMode(QLineEdit::Password);
  f4->addRow("POP3", edtPOP3);
  f4->addRow("Porta", edtPOP3Porta);
  f4->addRow("SMTP", edtSMTP);
  f4->addRow("Porta", edtSMTPPorta);
  f4->addRow("Conta de Email", edtContaEmail);
  f4->addRow("Servidor saída requer autenticação", cbRequerAutent);
  f4->addRow("Nome do Usuário", edtNomeUsuario);
  f4->addRow("Servidor requer conexão criptografada", cbRequerCript);
  f4->addRow("Senha", edtSenhaEmail);
  btnTestarEmail = Botao("btnTestarEmail", "Testar E-Mail");
  f4->addRow(btnTestarEmail);
  pgcConfiguracao->addTab(p4, "Configuração SMTP");

  // "Geral"
  auto* p5 = new QWidget;
  auto* f5 = new QFormLayout(p5);
  chkCopiaSeguranca = Check("chkCopiaSeguranca", "Fazer cópia de segurança");
  f5->addRow(chkCopiaSeguranca);
  edtLocalCopiaSeg = Edit("edtLocalCopiaSeg");
  f5->addRow("Diretório de destino da cópia de segurança", edtLocalCopiaSeg);
  cbWebServiceCEP = Combo("cbWebServiceCEP");
  f5->addRow("WebService para o CEP", cbWebServiceCEP);
  auto* gCont = new QGroupBox("Contabilidade");
  auto* fCont = new QFormLayout(gCont);
  edtEmailContabilidade = Edit("edtEmailContabilidade");
  edtCNPJContabil = Edit("edtCNPJContabil");
  chkAutorizaBaixaXML = Check("chkAutorizaBaixaXML", "Autoriza baixa XML");
  fCont->addRow("E-Mail Contabil", edtEmailContabilidade);
  fCont->addRow("CNPJ Autorizado", edtCNPJContabil);
  fCont->addRow(chkAutorizaBaixaXML);
  f5->addRow(gCont);
  pgcConfiguracao->addTab(p5, "Geral");

  // "Manifesto"
  auto* p6 = new QWidget;
  auto* f6 = new QFormLayout(p6);
  edtNSUNFe = Edit("edtNSUNFe");
  edtNSUCTe = Edit("edtNSUCTe");
  cbAmbienteManifesto = Combo("cbAmbienteManifesto");
  chkAutoCiencia = Check("chkAutoCiencia", "Envia evento ciência da operação automaticamente");
  f6->addRow("NSU NF-e", edtNSUNFe);
  f6->addRow("NSU CT-e", edtNSUCTe);
  f6->addRow("Ambiente", cbAmbienteManifesto);
  f6->addRow(chkAutoCiencia);
  pgcConfiguracao->addTab(p6, "Manifesto");

  // "NFS-e"
  auto* p7 = new QWidget;
  auto* f7 = new QFormLayout(p7);
  edtNumRPS = Edit("edtNumRPS");
  // most municipal layouts refuse an RPS without its series
  edtSerieRPS = Edit("edtSerieRPS");
  edtSerieRPS->setMaxLength(10);
  cbAmbienteNFSe = Combo("cbAmbienteNFSe");
  edtUltimoNumeroNFSe = Edit("edtUltimoNumeroNFSe");
  chkNFSePadraoNacional =
      Check("chkNFSePadraoNacional", "Emitir NFS-e pelo Padrão Nacional (Emissor Nacional)");
  f7->addRow("Último Número RPS", edtNumRPS);
  f7->addRow("Série do RPS", edtSerieRPS);
  f7->addRow("Ambiente", cbAmbienteNFSe);
  f7->addRow("Último Número NFS-e", edtUltimoNumeroNFSe);
  f7->addRow(chkNFSePadraoNacional);
  lblProvedorNFSe = Nomeado(new QLabel, "lblProvedorNFSe");
  lblProvedorNFSe->setWordWrap(true);
  f7->addRow(lblProvedorNFSe);
  // the web-service fields, shown with the labels the provider gives them
  const char* nomesWS[] = {"edtWSUsuarioNFSe", "edtWSSenhaNFSe", "edtWSFraseSecretaNFSe",
                           "edtWSChaveAcessoNFSe", "edtWSChaveAutorizNFSe"};
  const char* rotulosWS[] = {"Usuário do WebService", "Senha do WebService", "Frase secreta",
                             "Chave de acesso", "Chave de autorização"};
  // Position i means the same thing in nomesWS, rotulosWS, edtWSNFSe, kColunasWSNFSe and the
  // provider's Rotulos, so a new field has to go into all of them at the same place. Position 0 is
  // the user name, shown in clear and tied to its column; the later ones are secrets, masked here
  // and enciphered by GravaNFSe.
  for (size_t i = 0; i < edtWSNFSe.size(); ++i) {
    edtWSNFSe[i] = Edit(nomesWS[i]);
    if (i > 0) {
      edtWSNFSe[i]->setEchoMode(QLineEdit::Password);
      // what is stored enciphered must fit its column
      edtWSNFSe[i]->setMaxLength(1999);
    } else {
      edtWSNFSe[i]->setMaxLength(255);
    }
    f7->addRow(rotulosWS[i], edtWSNFSe[i]);
  }
  edtURLProducaoNFSe = Edit("edtURLProducaoNFSe");
  edtURLHomologacaoNFSe = Edit("edtURLHomologacaoNFSe");
  edtSoapActionProducaoNFSe = Edit("edtSoapActionProducaoNFSe");
  edtSoapActionHomologacaoNFSe = Edit("edtSoapActionHomologacaoNFSe");
  edtNameSpaceProducaoNFSe = Edit("edtNameSpaceProducaoNFSe");
  edtNameSpaceHomologacaoNFSe = Edit("edtNameSpaceHomologacaoNFSe");
  for (auto* e :
       {edtURLProducaoNFSe, edtURLHomologacaoNFSe, edtSoapActionProducaoNFSe,
        edtSoapActionHomologacaoNFSe, edtNameSpaceProducaoNFSe, edtNameSpaceHomologacaoNFSe})
    e->setMaxLength(500);
  edtURLProducaoNFSe->setPlaceholderText("https://...");
  edtURLHomologacaoNFSe->setPlaceholderText("https://...");
  f7->addRow("Endereço do WebService (Produção)", edtURLProducaoNFSe);
  f7->addRow("Endereço do WebService (Homologação)", edtURLHomologacaoNFSe);
  f7->addRow("SOAPAction (Produção)", edtSoapActionProducaoNFSe);
  f7->addRow("SOAPAction (Homologação)", edtSoapActionHomologacaoNFSe);
  f7->addRow("Namespace (Produção)", edtNameSpaceProducaoNFSe);
  f7->addRow("Namespace (Homologação)", edtNameSpaceHomologacaoNFSe);
  // Kept because MostraProvedorNFSe later shows and hides whole rows of this layout, label
  // included.
  formNFSe_ = f7;
  pgcConfiguracao->addTab(p7, "NFS-e");

  btnGravar = Botao("btnGravar", "&Gravar");
  raiz->addWidget(btnGravar);

  // Wraps a handler so that what it throws becomes a message box. An exception must not travel out
  // of a slot into Qt's event loop, and this lets the handlers stop at any point with a plain
  // throw. Handlers connected without it either catch for themselves or have no throw of their
  // own.
  auto protegido = [](std::function<void()> f) {
    return [f] {
      try {
        f();
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    };
  };
  connect(btnGravar, &QPushButton::clicked, this, protegido([this] { btnGravarClick(); }));
  connect(btnTestarEmail, &QPushButton::clicked, this,
          protegido([this] { btnTestarEmailClick(); }));
  connect(btnSelecionarCertificado, &QPushButton::clicked, this,
          [this] { btnSelecionarCertificadoClick(); });
  connect(btnIncluirXML, &QPushButton::clicked, this, protegido([this] { btnIncluirXMLClick(); }));
  connect(btnIncluirDanfe, &QPushButton::clicked, this,
          protegido([this] { btnIncluirDanfeClick(); }));
  connect(btnExcluirXML, &QPushButton::clicked, this, protegido([this] { btnExcluirXMLClick(); }));
  connect(btnExcluirDanfe, &QPushButton::clicked, this,
          protegido([this] { btnExcluirDanfeClick(); }));
  // Uses clicked, which Qt emits for the operator's action but not for setChecked. Loading the
  // stored value in Mostra therefore does not run the handler, which would empty the backup path
  // when the box is off.
  connect(chkCopiaSeguranca, &QCheckBox::clicked, this, [this] { chkCopiaSegurancaClick(); });
  // the national standard has fields of its own
  connect(chkNFSePadraoNacional, &QCheckBox::toggled, this,
          protegido([this] { MostraProvedorNFSe(); }));
  connect(chkRemoveArquivo, &QCheckBox::clicked, this, [this] { chkRemoveArquivoClick(); });
  connect(btnSelecionarArquivo, &QPushButton::clicked, this, protegido([this] {
            QFileDialog d(this, "Selecione o Certificado Digital");
            d.setObjectName("dlgCertificado");
            d.setFileMode(QFileDialog::ExistingFile);
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setDefaultSuffix("pfx");
            d.setNameFilters(
                {"Certificado Digital (*.pfx *.PFX *.p12 *.P12)", "Todos os Arquivos (*)"});
            // Cancelling leaves the name and the certificate already held untouched.
            if (ExecutaDialogo(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
            SelecionaArquivoCertificado(d.selectedFiles().front().toStdString());
          }));
  // a path typed in "Arquivo" is read as if chosen in the dialog
  connect(edtNomeArq, &QLineEdit::editingFinished, this, protegido([this] {
            // Only text with a "/" is taken as a path, since the box normally shows the bare file
            // name that SelecionaArquivoCertificado stored. "loja.pfx" is left alone, while
            // "/tmp/loja.pfx" is read if it is a regular file. The error code keeps a path that
            // cannot be examined from throwing.
            const std::string t = Trim(edtNomeArq->text().toStdString());
            std::error_code ec;
            if (t.find('/') != std::string::npos && fs::is_regular_file(t, ec))
              SelecionaArquivoCertificado(t);
          }));
  connect(btnSelecionarCertificadosConfiaveis, &QPushButton::clicked, this,
          protegido([this] { btnSelecionarCertificadosConfiaveisClick(); }));
  connect(edtSerieNFe, &QLineEdit::editingFinished, this,
          protegido([this] { edtSerieNFeExit(edtSerieNFe); }));
  connect(edtNSUCTe, &QLineEdit::editingFinished, this,
          protegido([this] { edtSerieNFeExit(edtNSUCTe); }));
  // The digits-only rule for this box is in eventFilter, which sees its key presses before the box
  // does.
  edtCNPJContabil->installEventFilter(this);
}

TfrmConfigSistema::~TfrmConfigSistema() {
  // a box that still has the cursor loses it while the dialog goes: its exit handler must not
  // run on a form half destroyed
  for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
  // The models belong to unique_ptr members, which are destroyed before QDialog deletes its child
  // grids, so the grids let go of them first.
  gridCopiaXML->setModel(nullptr);
  gridCopiaDanfe->setModel(nullptr);
}

// Returning true swallows the key, so the refused character does not reach the box. "5" passes and
// "a" is refused with the message; an arrow key has no text and Backspace gives a control
// character, so both go on to the box.
bool TfrmConfigSistema::eventFilter(QObject* o, QEvent* e) {
  if (o == edtCNPJContabil && e->type() == QEvent::KeyPress) {
    QString t = static_cast<QKeyEvent*>(e)->text();
    // printable characters other than digits are refused; editing keys still work
    if (!t.isEmpty() && t[0].isPrint() && !t[0].isDigit()) {
      TMensagem::Atencao("Digite apenas números.", TMsgIcone::miAviso);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void TfrmConfigSistema::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // shown again by the window system (restored from the task bar): what was typed stays
  if (e->spontaneous()) return;
  // Mostra runs queries and can throw, and an exception must not leave a Qt event handler.
  try {
    Mostra();
  } catch (const std::exception& ex) {
    TMensagem::Atencao(ex.what(), TMsgIcone::miErro);
  }
}

// Prepares the form for one showing. dm_.cdsConfig must already be on the company's row, since the
// other three data sets are loaded by its CONFIG_FK_EMPRESA. The order matters: the lookup items
// and the e-mail row have to exist before the controls are tied to them, and the boxes that depend
// on a check box are set from the data set at the end. Secret boxes are emptied first, so text
// from an earlier showing cannot be stored by mistake.
void TfrmConfigSistema::Mostra() {
  edtCopiaArqDig->clear();
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  pgcConfiguracao->setCurrentIndex(0);
  edtSenhaCertificado->clear();
  edtPinCertificadoA3->clear();
  edtSenhaEmail->clear();
  // Remembered so that Grava can tell whether the operator changed the folder.
  pastaMostrada_ = TCertStore::Pasta();
  edtPastaCertificados->setText(QString::fromStdString(pastaMostrada_));
  edtCertificadosConfiaveis->setText(QString::fromStdString(TCertificadosConfiaveis::Arquivo()));

  // the states of the web-service lookup, without the pseudo-state of foreign addresses
  cbUFWebService->clear();
  TSQLQuery q(dm_.FDConexao);
  q.SetSQL("select uf.* from uf where uf.uf_sigla <> :ex order by uf.uf_sigla ");
  q.Params.ParamByName("ex").SetAsString("EX");
  q.Open();
  int iSigla = q.FieldIndex("UF_SIGLA"), iId = q.FieldIndex("UF_ID");
  for (const auto& r : q.Rows())
    cbUFWebService->addItem(QString::fromStdString(r.at(iSigla).AsString()),
                            QString::fromStdString(r.at(iId).AsString()));

  TClientDataSet& cfg = dm_.cdsConfig;
  const int64_t id = cfg.FieldByName("CONFIG_FK_EMPRESA").AsInteger();
  dm_.CarregaConfigCopiaXML(id);
  dm_.CarregaConfigCopiaDanfe(id);
  dm_.CarregaConfigEmail(id);
  TClientDataSet& email = dm_.cdsConfigEmail;
  // A company without an e-mail account gets a new row linked to it; an existing row is put in
  // edit state. Either way the fields can be written.
  if (email.IsEmpty()) {
    email.Append();
    email.FieldByName("CONFIGEMAIL_FK_CONFIG").SetAsInteger(id);
  } else {
    email.Edit();
  }
  // stored passwords are never shown: an empty field keeps them
  const QString guardada = "(senha gravada: digite para trocar)";
  edtSenhaCertificado->setPlaceholderText(
      cfg.FieldByName("CONFIG_SENHA_CERTIFICADO").AsString().empty() ? "" : guardada);
  edtSenhaEmail->setPlaceholderText(
      email.FieldByName("CONFIGEMAIL_SENHA").AsString().empty() ? "" : guardada);
  edtPinCertificadoA3->setPlaceholderText(
      cfg.FieldByName("CONFIG_PIN_CERTIFICADO_A3").AsString().empty()
          ? ""
          : "(PIN gravado: digite para trocar)");
  // Starts at 1 because position 0, the user name, is no secret and is tied to its column further
  // down.
  for (size_t i = 1; i < edtWSNFSe.size(); ++i) {
    edtWSNFSe[i]->clear();
    edtWSNFSe[i]->setPlaceholderText(
        cfg.FieldByName(kColunasWSNFSe[i]).AsString().empty() ? "" : guardada);
  }

  // Each showing gets a fresh set of ties, and the assignment discards the one from the showing
  // before. The e-mail boxes have their own object below because they write to another data set.
  ctlConfig_ = std::make_unique<TDBControles>(cfg);
  auto& c = *ctlConfig_;
  c.Liga(edtCertificadoDigital, "CONFIG_CERTIFICADO_DIGITAL");
  c.Liga(edtFonteLeiTransp, "CONFIG_FONTE_INFO_LEI_TRASP");
  c.Liga(chkEnvioAutomaticoXML, "CONFIG_ENVIO_AUTOMATICO_XML");
  c.Liga(chkEnvioDanfe, "CONFIG_ENVIO_DANFE");
  c.Liga(chkEnvioXMLCancelado, "CONFIG_ENVIO_AUTOMATICO_XML_C");
  c.Liga(chkEnvioCCXML, "CONFIG_ENVIO_CC_XML");
  c.Liga(cbTipoDanfe, "CONFIG_TIPO_DANFE", {{"Retrato", "R"}, {"Paisagem", "P"}});
  c.Liga(spnCasasDecimais, "CONFIG_CASAS_DECIMAIS");
  c.Liga(spnCasasDecimaisQtd, "CONFIG_CASAS_DECIMAIS_QTD");
  c.Liga(chkImpDtSaida, "CONFIG_IMP_DT_SAIDA_NFE");
  c.Liga(chkUsaCapicom, "CONFIG_USA_CAPICOM");
  c.Liga(edtUltimoNumeroNFe, "CONFIG_ULTIMO_NUMERO_NFE");
  c.Liga(edtSerieNFe, "CONFIG_SERIE_NFE");
  c.Liga(cbAmbiente, "CONFIG_AMBIENTE", kAmbiente);
  c.LigaLookup(cbUFWebService, "CONFIG_FK_UF_WEB_SERVICE");
  c.Liga(edtNomeArq, "CONFIG_NOME_ARQ");
  // "1" reads the certificate from the user's certificate store (OpenSSL signs in both)
  c.Liga(cbSSLLib, "CONFIG_SSLLIB", {{"libOpenSSL", "0"}, {"Repositório de certificados", "1"}});
  // no choice below TLS 1.2
  c.Liga(cbSSLType, "CONFIG_SSLTYPE", {{"LT_TLSv1_2", "5"}, {"LT_TLSv1_3", "6"}});
  c.Liga(cbNumNFImport, "CONFIG_NUM_NF_IMPORT",
         {{"Manter o número e a série da nota do arquivo", "M"},
          {"Seguir o último número de nota emitida", "S"}});
  c.Liga(chkRemoveArquivo, "CONFIG_REMOVE_ARQUIVO");
  c.Liga(chkCopiaSeguranca, "CONFIG_COPIA_SEGURANCA");
  c.Liga(cbWebServiceCEP, "CONFIG_WEBSERVICE_CEP", {{"República Virtual", "0"}, {"ViaCEP", "1"}});
  c.Liga(edtEmailContabilidade, "CONFIG_EMAIL_CONTABILIDADE");
  c.Liga(edtCNPJContabil, "CONFIG_CNPJ_CONTABIL");
  c.Liga(chkAutorizaBaixaXML, "CONFIG_AUTORIZA_BAIXA_XML");
  c.Liga(edtNSUNFe, "CONFIG_NSU_NFE");
  c.Liga(edtNSUCTe, "CONFIG_NSU_CTE");
  c.Liga(cbAmbienteManifesto, "CONFIG_AMBIENTE_MANIFESTO", kAmbiente);
  c.Liga(chkAutoCiencia, "CONFIG_AUTO_CIENCIA");
  c.Liga(edtNumRPS, "CONFIG_NUM_RPS");
  c.Liga(edtSerieRPS, "CONFIG_SERIE_NFSE");
  c.Liga(cbAmbienteNFSe, "CONFIG_AMBIENTE_NFSE", kAmbiente);
  c.Liga(edtUltimoNumeroNFSe, "CONFIG_ULTIMO_NUMERO_NFSE");
  c.Liga(chkNFSePadraoNacional, "CONFIG_NFSE_PADRAO_NACIONAL");
  c.Liga(edtWSNFSe[0], kColunasWSNFSe[0]);
  c.Liga(edtURLProducaoNFSe, kURLProducaoNFSe);
  c.Liga(edtURLHomologacaoNFSe, kURLHomologacaoNFSe);
  c.Liga(edtSoapActionProducaoNFSe, kSoapActionProducaoNFSe);
  c.Liga(edtSoapActionHomologacaoNFSe, kSoapActionHomologacaoNFSe);
  c.Liga(edtNameSpaceProducaoNFSe, kNameSpaceProducaoNFSe);
  c.Liga(edtNameSpaceHomologacaoNFSe, kNameSpaceHomologacaoNFSe);
  c.Liga(chkCertificadoA3, "CONFIG_CERTIFICADO_A3");

  ctlConfig_->GravaPadroes();

  ctlEmail_ = std::make_unique<TDBControles>(email);
  auto& m = *ctlEmail_;
  m.Liga(edtPOP3, "CONFIGEMAIL_POP3");
  m.Liga(edtPOP3Porta, "CONFIGEMAIL_POP3_PORTA");
  m.Liga(edtSMTP, "CONFIGEMAIL_SMTP");
  m.Liga(edtSMTPPorta, "CONFIGEMAIL_SMTP_PORTA");
  m.Liga(edtContaEmail, "CONFIGEMAIL_CONTA_EMAIL");
  m.Liga(cbRequerAutent, "CONFIGEMAIL_SERV_REQUER_AUTENT", kSimNao);
  m.Liga(edtNomeUsuario, "CONFIGEMAIL_NOME_USUARIO");
  m.Liga(cbRequerCript, "CONFIGEMAIL_SERV_REQUER_CRIPT",
         {{"NÃO", "N"}, {"SSL", "S"}, {"TLS", "T"}});
  m.GravaPadroes();

  // Gives a grid a new model that shows one column. The old model is detached before the
  // assignment destroys it, and the fields' visibility and title are set before the new model is
  // built over the data set.
  auto grade = [](QTableView* g, std::unique_ptr<TDataSetModel>& model, TClientDataSet& cds,
                  const char* campo) {
    g->setModel(nullptr);
    for (int i = 0; i < cds.FieldCount(); ++i) cds.Fields(i).Visible = false;
    if (TField* f = cds.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = "Local Arquivo";
    }
    model = std::make_unique<TDataSetModel>(cds);
    g->setModel(model.get());
  };
  grade(gridCopiaXML, modelXML_, dm_.cdsConfigCopiaXML, "CCXML_LOCAL");
  grade(gridCopiaDanfe, modelDanfe_, dm_.cdsConfigCopiaDanfe, "CCDANFE_LOCAL");

  // The path box is not tied to its column: it shows the stored path only while backup is on, and
  // is empty and disabled otherwise.
  const bool backup = cfg.FieldByName("CONFIG_COPIA_SEGURANCA").AsString() == "S";
  edtLocalCopiaSeg->setEnabled(backup);
  edtLocalCopiaSeg->setText(
      backup ? QString::fromStdString(cfg.FieldByName("CONFIG_LOCAL_COPIA_SEG").AsString())
             : QString());
  // The same rule for the copy of imported files; the box was emptied at the start, so it needs
  // text only when the option is on and a folder is stored.
  const bool copia = cfg.FieldByName("CONFIG_REMOVE_ARQUIVO").AsString() == "S";
  edtCopiaArqDig->setEnabled(copia);
  std::string dest = cfg.FieldByName("CONFIG_COPIA_ARQ_DIG").AsString();
  if (copia && !dest.empty()) edtCopiaArqDig->setText(QString::fromStdString(dest));
  // Called directly because the check box emits toggled only when its value changes. If it already
  // had the stored value, the rows would not be brought up to date.
  MostraProvedorNFSe();
  edtUltimoNumeroNFe->setFocus();
}

// Fits the NFS-e page to the provider and to the national-standard check box as it stands on the
// screen, saved or not. PaginaNFSe is an optional hook; without it the page says that the provider
// was not consulted. Only visibility and captions change here, so a hidden box keeps its text.
void TfrmConfigSistema::MostraProvedorNFSe() {
  TPaginaNFSe pagina;
  if (PaginaNFSe) {
    pagina = PaginaNFSe(dm_, chkNFSePadraoNacional->isChecked());
  } else {
    pagina.Provedor = "Provedor do município: não consultado.";
  }
  lblProvedorNFSe->setText(QString::fromStdString(pagina.Provedor));
  for (size_t i = 0; i < edtWSNFSe.size(); ++i) {
    // An empty label means that the provider does not ask for this field. If only Rotulos[0] has
    // text, the user name row shows and the secret rows are hidden.
    const bool pede = !pagina.Rotulos[i].empty();
    formNFSe_->setRowVisible(edtWSNFSe[i], pede);
    if (pede) {
      auto* rotulo = qobject_cast<QLabel*>(formNFSe_->labelForField(edtWSNFSe[i]));
      if (rotulo) rotulo->setText(QString::fromStdString(pagina.Rotulos[i]));
      edtWSNFSe[i]->setAccessibleName(QString::fromStdString(pagina.Rotulos[i]));
    }
  }
  formNFSe_->setRowVisible(edtURLProducaoNFSe, pagina.Endereco);
  formNFSe_->setRowVisible(edtURLHomologacaoNFSe, pagina.Endereco);
  formNFSe_->setRowVisible(edtSoapActionProducaoNFSe, pagina.SoapAction);
  formNFSe_->setRowVisible(edtSoapActionHomologacaoNFSe, pagina.SoapAction);
  formNFSe_->setRowVisible(edtNameSpaceProducaoNFSe, pagina.NameSpace);
  formNFSe_->setRowVisible(edtNameSpaceHomologacaoNFSe, pagina.NameSpace);
}

// Checks both addresses before it writes any secret to the data set, so a refused address stops
// the save first. It runs from btnGravarClick ahead of Grava, which does the actual storing.
void TfrmConfigSistema::GravaNFSe() {
  TClientDataSet& cfg = dm_.cdsConfig;
  // an address the component would refuse at the first note is refused here
  const std::pair<QLineEdit*, const char*> enderecos[] = {
      {edtURLProducaoNFSe, "de produção"}, {edtURLHomologacaoNFSe, "de homologação"}};
  for (const auto& [edt, ambiente] : enderecos) {
    const std::string url = Trim(edt->text().toStdString());
    // A blank address is allowed, and without the EnderecoNFSeRecusado hook there is no check. The
    // hook returns the reason for a refusal, or an empty text when it accepts the address.
    if (url.empty() || !EnderecoNFSeRecusado) continue;
    const std::string motivo = EnderecoNFSeRecusado(url);
    if (!motivo.empty())
      throw EfrmConfigSistema("O endereço do WebService da NFS-e " + std::string(ambiente) + " \"" +
                              url + "\" não pode ser usado: " + motivo);
  }
  // a stored secret stays unless a new one is typed
  for (size_t i = 1; i < edtWSNFSe.size(); ++i) {
    // An empty box means "unchanged", since stored secrets are shown only as a placeholder.
    if (edtWSNFSe[i]->text().isEmpty()) continue;
    cfg.FieldByName(kColunasWSNFSe[i])
        .SetAsString(TacUtils::CriptDecript("E", edtWSNFSe[i]->text().toStdString(),
                                            ChaveSenhaCertificado()));
  }
}

// Switching backup off empties the column as well as the box. btnGravarClick writes the path only
// while the option is on, so without this the old path would stay in the row.
void TfrmConfigSistema::chkCopiaSegurancaClick() {
  edtLocalCopiaSeg->setEnabled(chkCopiaSeguranca->isChecked());
  if (!chkCopiaSeguranca->isChecked()) {
    edtLocalCopiaSeg->clear();
    TClientDataSet& cfg = dm_.cdsConfig;
    // A data set in browse state refuses writes to its fields, so the column is cleared only while
    // the row is being edited or inserted.
    if (cfg.State() != TDataSetState::dsBrowse) cfg.FieldByName("CONFIG_LOCAL_COPIA_SEG").Clear();
  }
}

void TfrmConfigSistema::chkRemoveArquivoClick() {
  edtCopiaArqDig->setEnabled(chkRemoveArquivo->isChecked());
  // Only the box is emptied. The column keeps the last folder, and Mostra shows it again only when
  // the stored option is "S".
  if (!chkRemoveArquivo->isChecked()) edtCopiaArqDig->clear();
}

// Shared exit handler that brings a typed number to its plain form: " 007 " becomes 7 in both the
// column and the box, and "1a" is refused with a message. A blank box is accepted as it is.
void TfrmConfigSistema::edtSerieNFeExit(QLineEdit* edt) {
  std::string t = Trim(edt->text().toStdString());
  if (t.empty()) return;
  bool ok = false;
  qlonglong n = QString::fromStdString(t).toLongLong(&ok);
  if (!ok) throw EfrmConfigSistema("'" + t + "' não é um número inteiro válido.");
  // Any box other than edtSerieNFe is taken as the CT-e NSU, so connecting a third box means
  // extending this choice.
  const char* campo = edt == edtSerieNFe ? "CONFIG_SERIE_NFE" : "CONFIG_NSU_CTE";
  dm_.cdsConfig.FieldByName(campo).SetAsString(std::to_string(n));
  edt->setText(QString::number(n));
}

// Loads the chosen file into the data set: the bare name, "loja.pfx" for "/tmp/loja.pfx", and the
// whole content as bytes. Nothing reaches the database until Grava applies the row. Atualiza at
// the end makes the tied boxes show the new values.
void TfrmConfigSistema::SelecionaArquivoCertificado(const std::string& arquivo) {
  // A path that is not a regular file is ignored without a message, and the earlier certificate
  // stays.
  if (!fs::is_regular_file(arquivo)) return;
  std::ifstream in(arquivo, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in && !in.eof()) throw EfrmConfigSistema("Não foi possível ler o arquivo do certificado.");
  TClientDataSet& cfg = dm_.cdsConfig;
  cfg.FieldByName("CONFIG_NOME_ARQ").SetAsString(fs::path(arquivo).filename().string());
  cfg.FieldByName("CONFIG_CERTIFICADO").SetValue(TDBValue::Bytes(ss.str()));
  try {
    // Tries the password already at hand, so that the serial number can appear at once. With false
    // a password that does not fit is no error yet, because the operator may type it after
    // choosing the file.
    ConfereCertificadoArquivo(false);
  } catch (const std::exception&) {
    // without its password yet: "Gravar" checks it
  }
  ctlConfig_->Atualiza();
}

std::string TfrmConfigSistema::SenhaCertificado() const {
  // What is on the screen wins over what is stored, so a new password can be checked before it is
  // saved. The stored one may fail to decipher, and that exception goes to the caller.
  if (!edtSenhaCertificado->text().isEmpty()) return edtSenhaCertificado->text().toStdString();
  return DecifraSenhaCertificado(dm_.cdsConfig.FieldByName("CONFIG_SENHA_CERTIFICADO").AsString());
}

// Opens the stored PFX with the current password and copies its serial number into the
// configuration, so that CONFIG_CERTIFICADO_DIGITAL names the certificate in the file. obrigatorio
// decides what a wrong password means: a quiet return when a file has just been chosen, an error
// when saving. Without a PFX there is nothing to check.
void TfrmConfigSistema::ConfereCertificadoArquivo(bool obrigatorio) {
  TClientDataSet& cfg = dm_.cdsConfig;
  const std::string pfx = cfg.FieldByName("CONFIG_CERTIFICADO").AsString();
  if (pfx.empty()) return;
  std::string senha = SenhaCertificado();
  TConteudoPKCS12 c;
  const bool abriu = LerPKCS12(pfx, senha, c);
  // The password is wiped straight after its only use, before either way out below.
  LimparSegredo(senha);
  if (!abriu) {
    if (!obrigatorio) return;
    throw EfrmConfigSistema("A senha do certificado digital não abre o arquivo \"" +
                            cfg.FieldByName("CONFIG_NOME_ARQ").AsString() +
                            "\": confira a senha e digite-a novamente.");
  }
  const std::string serie =
      CriarCertContext(std::move(c.Certificado), nullptr, {}, false)->NumeroSerie();
  // Written only when it differs, so the field is not assigned a value that it already has.
  if (cfg.FieldByName("CONFIG_CERTIFICADO_DIGITAL").AsString() != serie)
    cfg.FieldByName("CONFIG_CERTIFICADO_DIGITAL").SetAsString(serie);
  ctlConfig_->Atualiza();
}

// Adds a folder to one of the two copy lists. The tables differ only in their column prefix, so p
// + "ID" gives CCXML_ID or CCDANFE_ID. Post leaves the row in the client data set, and it is
// stored when Grava applies that set.
void TfrmConfigSistema::Inclui(bool xml) {
  QLineEdit* edt = xml ? edtLocalXML : edtLocalDanfe;
  std::string pasta = edt->text().toStdString();
  if (pasta.empty() || !fs::is_directory(pasta))
    throw EfrmConfigSistema("Diretório informado não existe.");
  TClientDataSet& cds = xml ? dm_.cdsConfigCopiaXML : dm_.cdsConfigCopiaDanfe;
  const std::string p = xml ? "CCXML_" : "CCDANFE_";
  // Taken only after the folder was accepted, so a refused folder uses up no number.
  int64_t id = dm_.geraID(xml ? "GERA_ID_CONFIG_COPIA" : "GERA_ID_CONFIG_COPIA_DANFE");
  cds.Append();
  cds.FieldByName(p + "ID").SetAsInteger(id);
  cds.FieldByName(p + "FK_CONFIG")
      .SetAsInteger(dm_.cdsConfig.FieldByName("CONFIG_FK_EMPRESA").AsInteger());
  cds.FieldByName(p + "LOCAL").SetAsString(pasta);
  cds.Post();
  edt->clear();
}

void TfrmConfigSistema::Exclui(bool xml) {
  TClientDataSet& cds = xml ? dm_.cdsConfigCopiaXML : dm_.cdsConfigCopiaDanfe;
  if (cds.IsEmpty()) throw EfrmConfigSistema("Não há dados a serem excluídos.");
  QTableView* g = xml ? gridCopiaXML : gridCopiaDanfe;
  // Grid rows count from 0 and records from 1, so row 2 is record 3. With no current cell, the
  // record on which the data set already stands is the one offered for deletion.
  if (g->currentIndex().isValid()) cds.SetRecNo(g->currentIndex().row() + 1);
  if (TMensagem::Pergunta("Deseja realmente excluir o diretório selecionado?")) cds.Delete();
}

void TfrmConfigSistema::btnIncluirXMLClick() { Inclui(true); }
void TfrmConfigSistema::btnIncluirDanfeClick() { Inclui(false); }
void TfrmConfigSistema::btnExcluirXMLClick() { Exclui(true); }
void TfrmConfigSistema::btnExcluirDanfeClick() { Exclui(false); }

// Runs the checks, completes the row and saves. The folders and the trusted-certificates file are
// checked before the data set is touched, and the PFX and the NFS-e addresses before Grava applies
// anything. Each failure leaves through the same catch, which adds the common prefix, and the form
// stays open for correction.
void TfrmConfigSistema::btnGravarClick() {
  try {
    if (chkCopiaSeguranca->isChecked()) {
      std::string p = edtLocalCopiaSeg->text().toStdString();
      if (Trim(p).empty()) throw EfrmConfigSistema("Informe o local da cópia de segurança.");
      if (!fs::is_directory(p))
        throw EfrmConfigSistema("Diretório informado do local de segurança não existe.");
    }
    if (chkRemoveArquivo->isChecked()) {
      std::string p = edtCopiaArqDig->text().toStdString();
      if (Trim(p).empty())
        throw EfrmConfigSistema(
            "Informe o local onde será copiado oa arquivo txt/xml após importação pelo sistema.");
      if (!fs::is_directory(p))
        throw EfrmConfigSistema(
            "Diretório informado do local arquivo txt/xml para importação não existe.");
    }
    // a file that would not load refuses every server later: it is refused here, before saving
    TCertificadosConfiaveis::Conferir(edtCertificadosConfiaveis->text().toStdString());
    TClientDataSet& cfg = dm_.cdsConfig;
    // The field assignments below need the row in edit or insert state, and an earlier attempt may
    // have left it in browse state.
    if (cfg.State() == TDataSetState::dsBrowse) cfg.Edit();
    // The file name decides where the certificate comes from. With a name, its content must have
    // been loaded and must open with its password, and the flag becomes "S". Without one, the flag
    // becomes "N" and the stored password is removed.
    if (!cfg.FieldByName("CONFIG_NOME_ARQ").AsString().empty()) {
      if (cfg.FieldByName("CONFIG_CERTIFICADO").AsString().empty())
        throw EfrmConfigSistema("Selecione o arquivo do certificado digital: \"" +
                                cfg.FieldByName("CONFIG_NOME_ARQ").AsString() +
                                "\" não foi encontrado.");
      // a PFX its password does not open would fail at the first signature
      ConfereCertificadoArquivo(true);
      cfg.FieldByName("CONFIG_USA_CERT_BD").SetAsString("S");
      // a stored password stays unless a new one is typed; an empty one is stored as nothing
      if (!edtSenhaCertificado->text().isEmpty())
        cfg.FieldByName("CONFIG_SENHA_CERTIFICADO")
            .SetAsString(TacUtils::CriptDecript("E", edtSenhaCertificado->text().toStdString(),
                                                ChaveSenhaCertificado()));
    } else {
      // No file in use, so its password is not kept either.
      cfg.FieldByName("CONFIG_USA_CERT_BD").SetAsString("N");
      cfg.FieldByName("CONFIG_SENHA_CERTIFICADO").SetAsString("");
    }
    // the PIN is kept enciphered, and only while the certificate is an A3 one
    if (!chkCertificadoA3->isChecked())
      cfg.FieldByName("CONFIG_PIN_CERTIFICADO_A3").SetAsString("");
    else if (!edtPinCertificadoA3->text().isEmpty())
      cfg.FieldByName("CONFIG_PIN_CERTIFICADO_A3")
          .SetAsString(TacUtils::CriptDecript("E", edtPinCertificadoA3->text().toStdString(),
                                              ChaveSenhaCertificado()));
    GravaNFSe();
    // These two paths are not tied to their columns and have to be copied here. They were checked
    // at the top of the method, and an option that is off writes nothing.
    if (chkCopiaSeguranca->isChecked())
      cfg.FieldByName("CONFIG_LOCAL_COPIA_SEG").SetAsString(edtLocalCopiaSeg->text().toStdString());
    if (chkRemoveArquivo->isChecked())
      cfg.FieldByName("CONFIG_COPIA_ARQ_DIG").SetAsString(edtCopiaArqDig->text().toStdString());
    Grava(true);
  } catch (const std::exception& e) {
    throw EfrmConfigSistema(std::string("Erro ao gravar configuração. ") + e.what());
  }
}

// Stores all that the form holds. With fecha true it also saves the certificate folder, reports
// success and closes the dialog; with false it serves the e-mail test and puts the rows back in
// edit state. Only the e-mail password is enciphered here. The certificate password, the PIN and
// the NFS-e secrets go through btnGravarClick, so a test leaves them typed but not stored.
void TfrmConfigSistema::Grava(bool fecha) {
  TClientDataSet& email = dm_.cdsConfigEmail;
  if (!edtSenhaEmail->text().isEmpty()) {
    if (email.State() == TDataSetState::dsBrowse) email.Edit();
    email.FieldByName("CONFIGEMAIL_SENHA")
        .SetAsString(TacUtils::CriptDecript("E", edtSenhaEmail->text().toStdString(),
                                            ChaveSenhaCertificado()));
  }
  // each set in turn; one that fails keeps its changes and the form stays open
  Aplica(dm_.cdsConfig, !fecha);
  // The two copy lists and the e-mail account are read again after being stored, whereas the
  // configuration row is read again only when the form stays open.
  Aplica(dm_.cdsConfigCopiaXML, true);
  Aplica(dm_.cdsConfigCopiaDanfe, true);
  Aplica(email, true);
  // the password fields keep what was typed: "Testar E-Mail" saves without them being stored
  TCertificadosConfiaveis::Gravar(edtCertificadosConfiaveis->text().toStdString());
  if (fecha) {
    const std::string pasta = Trim(edtPastaCertificados->text().toStdString());
    // An untouched box writes nothing, so showing the folder in use does not turn it into a stored
    // setting. After a change the setting is written first, because AplicaPastaCertificados reads
    // it from there.
    if (pasta != pastaMostrada_) {
      TacUtils::escreveKey(kPastaCertificados, pasta);
      AplicaPastaCertificados();
    }
    // the screen closes at once: without a word the operator cannot tell it was stored
    TMensagem::Confirmacao("Configuração gravada com sucesso!");
    accept();
  } else {
    // Applying the changes ends the edit, so both rows are opened again for the boxes still on the
    // screen.
    dm_.cdsConfig.Edit();
    email.Edit();
  }
}

void TfrmConfigSistema::btnSelecionarCertificadosConfiaveisClick() {
  QString f = QFileDialog::getOpenFileName(this, "Selecionar", edtCertificadosConfiaveis->text(),
                                           "Certificados (*.pem *.crt *.cer);;Todos (*)");
  // An empty result means that the dialog was cancelled, and the path in the box stays.
  if (!f.isEmpty()) edtCertificadosConfiaveis->setText(f);
}

// Checks the account, saves the form and starts the separate test program. The first missing item
// stops it with its own message, before anything is saved.
void TfrmConfigSistema::btnTestarEmailClick() {
  auto vazio = [](QLineEdit* e) { return Trim(e->text().toStdString()).empty(); };
  if (vazio(edtSMTP)) throw EfrmConfigSistema("Informe o SMTP antes de realizar o teste.");
  if (vazio(edtPOP3))
    throw EfrmConfigSistema("Informe a configuração POP antes de realizar o teste.");
  if (vazio(edtNomeUsuario))
    throw EfrmConfigSistema("Informe o nome do usuário antes de realizar o teste.");
  if (vazio(edtContaEmail))
    throw EfrmConfigSistema("Informe a conta de e-mail antes de realizar o teste.");
  // Either a password just typed or one already stored will do, since the box is blank when a
  // stored one exists.
  if (edtSenhaEmail->text().isEmpty() &&
      dm_.cdsConfigEmail.FieldByName("CONFIGEMAIL_SENHA").AsString().empty())
    throw EfrmConfigSistema("Informe a senha antes de realizar o teste.");
  // The tester reads the account from the database: it runs only once the account is saved,
  // and the operator hears when it cannot run.
  try {
    Grava(false);
  } catch (const std::exception& e) {
    throw EfrmConfigSistema(std::string("Erro ao gravar configuração. ") + e.what());
  }
  // the company, and this window's place: the tester's progress box shows centred on it
  const QRect janela = window()->frameGeometry();
  const std::vector<std::string> args = {
      dm_.cdsConfig.FieldByName("CONFIG_FK_EMPRESA").AsString(),
      "--janela=" + std::to_string(janela.x()) + "," + std::to_string(janela.y()) + "," +
          std::to_string(janela.width()) + "," + std::to_string(janela.height())};
  if (!dm_.ChamaExe(kPirelmo, args))
    throw EfrmConfigSistema(Tdm::ProgramaNaoIniciado("programa de teste de e-mail", kPirelmo));
}

// Shows the certificates in a grid and lets the operator pick one. Grid row i stands for
// lista_[i], and Escolhido relies on that, so sorting or filtering the grid would need another
// link between the two. With an empty list, OK is disabled and the label shows the caller's text,
// or a general one if that is empty.
TfrmSelecionaCertificado::TfrmSelecionaCertificado(const std::vector<TCertificadoLista>& lista,
                                                   QWidget* parent,
                                                   const std::string& semCertificados)
    : QDialog(parent), lista_(lista) {
  setObjectName("frmSelecionaCertificado");
  setWindowTitle("Selecione um Certificado");
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel("Selecione o Certificado que deseja utilizar:"));
  gridCertificados = new QTableWidget(static_cast<int>(lista_.size()), 5);
  gridCertificados->setObjectName("gridCertificados");
  gridCertificados->setHorizontalHeaderLabels(
      {"Nome", "CNPJ", "Validade", "Número de Série", "Emissor"});
  gridCertificados->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridCertificados->setSelectionMode(QAbstractItemView::SingleSelection);
  gridCertificados->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridCertificados->verticalHeader()->hide();
  gridCertificados->horizontalHeader()->setStretchLastSection(true);
  for (size_t i = 0; i < lista_.size(); ++i) {
    const auto& c = lista_[i];
    int col = 0;
    // the common names; the whole names show as the cells' tips
    for (const std::string* t : {&c.Subject, &c.CNPJ, &c.Validade, &c.NumeroSerie, &c.Emissor}) {
      // The addresses tell which field is in hand, so only the subject and issuer are cut to their
      // common names. This works because c refers to the list's entry and is not a copy.
      auto* item = new QTableWidgetItem(
          QString::fromStdString(t == &c.Subject || t == &c.Emissor ? NomeComum(*t) : *t));
      item->setToolTip(QString::fromStdString(*t));
      gridCertificados->setItem(static_cast<int>(i), col++, item);
    }
  }
  gridCertificados->resizeColumnsToContents();
  if (!lista_.empty()) gridCertificados->selectRow(0);
  v->addWidget(gridCertificados, 1);
  lblNenhum =
      Nomeado(new QLabel(QString::fromStdString(
                  semCertificados.empty() ? "Nenhum certificado encontrado." : semCertificados)),
              "lblNenhum");
  lblNenhum->setWordWrap(true);
  lblNenhum->setStyleSheet("font-weight: bold;");
  lblNenhum->setVisible(lista_.empty());
  v->addWidget(lblNenhum);
  auto* h = new QHBoxLayout;
  h->addStretch();
  btnOK = Botao("btnOK", "OK");
  btnCancelar = Botao("btnCancelar", "Cancelar");
  h->addWidget(btnOK);
  h->addWidget(btnCancelar);
  btnOK->setEnabled(!lista_.empty());
  v->addLayout(h);
  // A certificate without a serial number cannot be accepted, because an empty text from Escolhido
  // means that nothing was chosen.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (!Escolhido().empty()) accept();
  });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // A double click goes through the OK button, so the same test applies and a disabled button
  // ignores it.
  connect(gridCertificados, &QTableWidget::cellDoubleClicked, this, [this] { btnOK->click(); });
  resize(900, 360);
}

std::string TfrmSelecionaCertificado::Escolhido() const {
  const int r = gridCertificados->currentRow();
  // currentRow is -1 when no row is current; the upper limit keeps the index inside the list.
  if (r < 0 || r >= static_cast<int>(lista_.size())) return "";
  return lista_[static_cast<size_t>(r)].NumeroSerie;
}

namespace {
std::string DataVenc(const TDateTime& d) {
  int a, m, dia;
  d.DecodeDate(a, m, dia);
  char venc[16];
  // Day first, with zeros in front: day 5 of month 3 begins "05/03/". With a four-digit year the
  // text has 10 characters and fits the buffer with its terminator.
  std::snprintf(venc, sizeof venc, "%02d/%02d/%04d", dia, m, a);
  return venc;
}

// The folder store read for the picker is the one on the screen, saved or not.
class TPastaTemporaria {
 public:
  // The folder in use is saved before it is replaced, and the destructor puts it back on each way
  // out of the scope, exceptions included. While the object lives, other code that asks TCertStore
  // for its folder gets the temporary one.
  explicit TPastaTemporaria(const std::string& pasta) : antes_(TCertStore::Pasta()) {
    TCertStore::DefinirPasta(pasta);
  }
  ~TPastaTemporaria() { TCertStore::DefinirPasta(antes_); }

 private:
  std::string antes_;
};
}  // namespace

// Gathers what the picker shows, using the screen's folder, password and A3 choice even when they
// are not saved. First come the certificates of the store or token, then the one in the PFX held
// by the configuration. A source that cannot be read adds nothing, so the result may be empty, and
// SemCertificados then explains where the search was made.
std::vector<TCertificadoLista> TfrmConfigSistema::CertificadosStore() {
  std::string senha;
  try {
    senha = SenhaCertificado();
  } catch (const std::exception&) {
    // an unreadable stored password opens nothing; the files without one are still listed
  }
  std::vector<TCertificadoLista> r;
  const bool a3 = chkCertificadoA3->isChecked();
  {
    // as the component reads the store: the Windows crypto back end over the folder store
    TPastaTemporaria pasta(Trim(edtPastaCertificados->text().toStdString()));
    // Declared after pasta, so it is destroyed first, while the temporary folder is still set.
    TDFeSSL ssl;
    ssl.SetSSLType(TSSLType::LT_TLSv1_2);
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    if (a3) {
      // a token lists its certificates without the PIN
      AplicarModuloPKCS11();
      ssl.SetStoreLocation(TSSLStoreLocation::slSmartCard);
    } else {
      ssl.SetSenha(senha);
    }
    try {
      ssl.LerCertificadosStore();
    } catch (const std::exception&) {
      // no such folder: nothing from the store, and the picker says where it looked
    }
    for (int i = 0; i < ssl.ListaCertificados().Count(); ++i) {
      const TDadosCertificado& d = ssl.ListaCertificados()[i];
      // The values follow the field order of TCertificadoLista, with the issuer third; the
      // picker's columns are arranged differently.
      r.push_back({d.SubjectName(), d.CNPJ, d.IssuerName(), DataVenc(d.DataVenc), d.NumeroSerie});
    }
  }
  // With an A3 certificate only the token counts, so the PFX is not added to the list.
  if (a3) {
    LimparSegredo(senha);
    return r;
  }
  // the PFX chosen under "Gravar Certificado Digital Banco de Dados"
  const std::string pfx = dm_.cdsConfig.FieldByName("CONFIG_CERTIFICADO").AsString();
  std::unique_ptr<TCertStore> arquivo;
  TCertContextPtr ctx;
  // On failure ctx stays empty, and the test below leaves the file out.
  try {
    PFXDataToCertContextWinApi(pfx, senha, arquivo, ctx);
  } catch (const std::exception&) {
    // none chosen, or its password does not open it: it is not listed
  }
  if (ctx) {
    TDadosCertificado d;
    PreencherDadosDoContexto(*ctx, d, true);
    // The certificate in the PFX may be installed in the store as well. The serial number is what
    // the picker returns, so one entry for each number is enough.
    if (std::none_of(r.begin(), r.end(),
                     [&](const auto& c) { return c.NumeroSerie == d.NumeroSerie; }))
      r.push_back({d.SubjectName(), d.CNPJ, d.IssuerName(), DataVenc(d.DataVenc), d.NumeroSerie});
  }
  LimparSegredo(senha);
  return r;
}

// Names the places searched, as they stand on the screen: with "/certs" in the box the text
// mentions "/certs/My". The PFX is mentioned only if one is loaded, with a hint about its
// password, since a wrong one also keeps it off the list. The text is built for each picker but
// shows only when the list is empty.
std::string TfrmConfigSistema::SemCertificados() const {
  const fs::path my = fs::path(Trim(edtPastaCertificados->text().toStdString())) / "My";
  std::string texto = "Nenhum certificado encontrado na pasta \"" + my.string() + "\"";
  if (!dm_.cdsConfig.FieldByName("CONFIG_CERTIFICADO").AsString().empty())
    texto += " nem no arquivo \"" + dm_.cdsConfig.FieldByName("CONFIG_NOME_ARQ").AsString() +
             "\" (confira a senha do certificado)";
  return texto + ".";
}

// Catches its own exceptions because it is connected without the wrapper used for the other
// buttons. The list and its explanation are both read while the picker is being built, so changes
// made to the boxes just before count.
void TfrmConfigSistema::btnSelecionarCertificadoClick() {
  try {
    TfrmSelecionaCertificado f(CertificadosStore(), this, SemCertificados());
    if (f.exec() != QDialog::Accepted) return;
    const std::string serie = f.Escolhido();
    if (serie.empty()) return;
    TClientDataSet& cfg = dm_.cdsConfig;
    // The row may be in browse state here, and the assignment below needs it in edit state. The
    // serial number is stored only when the form is saved.
    if (cfg.State() == TDataSetState::dsBrowse) cfg.Edit();
    cfg.FieldByName("CONFIG_CERTIFICADO_DIGITAL").SetAsString(serie);
    ctlConfig_->Atualiza();
  } catch (const std::exception& e) {
    // the field keeps its value, as when the selection is cancelled; a token not found is said
    if (chkCertificadoA3->isChecked()) TMensagem::Atencao(e.what(), TMsgIcone::miErro);
  }
}
