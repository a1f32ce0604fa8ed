#include "app/nfe/ucancelandonfe.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unfe.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TMensagem.h"

namespace {

// The number of characters of a UTF-8 text.
size_t Caracteres(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool Aceito(int cStat) {
  return cStat == 101 || cStat == 135 || cStat == 136 || cStat == 151 || cStat == 155;
}

}  // namespace

TfrmCancelandoNFe::TfrmCancelandoNFe(TfrmNFe& g, QWidget* parent) : QDialog(parent), gerencia(g) {
  setObjectName("frmCancelandoNFe");
  setWindowTitle("Cancelando NF-e");
  // fixed settings of this screen; the set-up replaces state, time-out and the rest
  TConfiguracoesNFe& c = ZUZaNFe1.Configuracoes();
  c.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  c.Geral().SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  c.Geral().SetVersaoQRCode(TpcnVersaoQrCode::veqr000);
  c.WebServices().SetUF("SP");
  c.WebServices().SetAguardarConsultaRet(0);
  c.WebServices().SetTimeOut(30000);
  c.WebServices().SetQuebradeLinha("|");
  c.RespTec().SetIdCSRT(0);
  ZUZaNFe1.OnStatusChange = [](void*) { QApplication::processEvents(); };

  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QLabel("Cancelamento NF-e");
  cab->setObjectName("lblCabecalho");
  QFont f = cab->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  cab->setFont(f);
  raiz->addWidget(cab);
  lblEmpresa = new QLabel(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);
  auto* form = new QFormLayout;
  auto campo = [&](QLineEdit*& e, const char* nome, const char* titulo, const char* coluna) {
    e = new QLineEdit;
    e->setObjectName(nome);
    e->setReadOnly(true);
    TClientDataSet& nf = dmNFe->cdsNF;
    if (nf.Active() && !nf.IsEmpty())
      e->setText(QString::fromStdString(nf.FieldByName(coluna).AsString()));
    form->addRow(titulo, e);
  };
  campo(edtNumero, "edtNumero", "Número NF-e:", "NF_NUMERO");
  campo(edtSerie, "edtSerie", "Série NF-e:", "NF_SERIE");
  campo(edtRazao, "edtRazao", "Razão Social:", "NF_DEST_RAZAO_SOCIAL");
  campo(edtNatureza, "edtNatureza", "Natureza Operação:", "NF_NATUREZA_OPERACAO");
  raiz->addLayout(form);
  raiz->addWidget(new QLabel("Justificativa"));
  memJustificativa = new QPlainTextEdit;
  memJustificativa->setObjectName("memJustificativa");
  memJustificativa->setMinimumHeight(90);
  {
    TClientDataSet& nf = dmNFe->cdsNF;
    if (nf.Active() && !nf.IsEmpty())
      memJustificativa->setPlainText(
          QString::fromStdString(nf.FieldByName("NF_JUSTIFICATIVA_CANCELAMENTO").AsString()));
  }
  // at most 255 characters typed
  connect(memJustificativa, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = memJustificativa->toPlainText();
    if (t.size() > 255) memJustificativa->setPlainText(t.left(255));
  });
  raiz->addWidget(memJustificativa, 1);
  pnlCarregando = new QFrame;
  pnlCarregando->setObjectName("pnlCarregando");
  auto* lc = new QVBoxLayout(pnlCarregando);
  auto* aguarde = new QLabel("Aguarde...");
  lc->addWidget(aguarde);
  lblCarregando = new QLabel;
  lblCarregando->setObjectName("lblCarregando");
  lc->addWidget(lblCarregando);
  pbCarregando = new QProgressBar;
  pbCarregando->setObjectName("pbCarregando");
  pbCarregando->setRange(0, 0);
  lc->addWidget(pbCarregando);
  pnlCarregando->hide();
  raiz->addWidget(pnlCarregando);
  auto* lb = new QHBoxLayout;
  lb->addStretch();
  btnEmitir = new QPushButton("Enviar Cancelamento");
  btnEmitir->setObjectName("btnEmitir");
  btnCancelar = new QPushButton("Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  lb->addWidget(btnEmitir);
  lb->addWidget(btnCancelar);
  raiz->addLayout(lb);
  connect(btnEmitir, &QPushButton::clicked, this, [this] {
    try {
      btnEmitirClick();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what());
    }
  });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(620, 460);
}

TfrmCancelandoNFe::~TfrmCancelandoNFe() = default;

void TfrmCancelandoNFe::done(int r) {
  // an unsent justification is dropped
  TClientDataSet& nf = dmNFe->cdsNF;
  if (nf.Active() && (nf.State() == TDataSetState::dsEdit || nf.State() == TDataSetState::dsInsert))
    nf.CancelUpdates();
  QDialog::done(r);
}

void TfrmCancelandoNFe::PainelCarregando(bool mostrar, const std::string& texto) {
  lblCarregando->setText(QString::fromStdString(texto));
  pnlCarregando->setVisible(mostrar);
  QApplication::processEvents();
}

void TfrmCancelandoNFe::btnEmitirClick() {
  btnEmitir->setEnabled(false);
  struct TReativa {
    QPushButton* b;
    ~TReativa() { b->setEnabled(true); }
  } reativa{btnEmitir};
  const std::string just = memJustificativa->toPlainText().toStdString();
  if (Trim(just).empty()) {
    memJustificativa->setFocus();
    throw std::runtime_error("Informe a justificativa do cancelamento da NF-e.");
  }
  if (Caracteres(Trim(just)) < 15) {
    memJustificativa->setFocus();
    throw std::runtime_error("Defina uma justificativa com no mínimo 15 caracter.");
  }
  TClientDataSet& nf = dmNFe->cdsNF;
  PainelCarregando(true, "Carregando XML...");
  try {
    ZUZaNFe1.NotasFiscais().Clear();
    const std::string xml = nf.IsEmpty() ? "" : nf.FieldByName("NF_XML_AUTORIZADO").AsString();
    if (xml.empty() || !ZUZaNFe1.NotasFiscais().LoadFromString(xml, false))
      throw std::runtime_error("XML autorizado da NF-e não encontrado.");
    gerencia.ConfigurandoZuza(ZUZaNFe1.NotasFiscais()[0].NFe().Ide.tpEmis, ZUZaNFe1);
    ZUZaNFe1.SSL().CarregarCertificadoSeNecessario();
  } catch (const std::exception& e) {
    PainelCarregando(false);
    throw std::runtime_error(std::string("Erro ao carregar XML. ") + e.what());
  }
  PainelCarregando(true, "Cancelando NF-e...");
  try {
    CancelandoNFe();
  } catch (...) {
    PainelCarregando(false);
    throw;
  }
  PainelCarregando(false);
  if (!dmNFe->cdsNFErro.IsEmpty()) {
    TfrmProcessamentoNFe p;
    p.ChamaForm(dmNFe->cdsNFErro);
  }
  gerencia.FiltraDados();
  accept();
}

void TfrmCancelandoNFe::MudarSituacao(const std::string& situacao) {
  TClientDataSet& nf = dmNFe->cdsNF;
  try {
    if (nf.State() == TDataSetState::dsBrowse) nf.Edit();
    nf.FieldByName("NF_EMITIDA").SetAsString(situacao);
    nf.Post();
    if (nf.ApplyUpdates(0) != 0) throw std::runtime_error("");
    nf.MergeChangeLog();
    nf.Refresh();
  } catch (const std::exception& e) {
    nf.CancelUpdates();
    throw std::runtime_error(std::string("A situação da NF-e não pôde ser gravada. ") + e.what());
  }
}

void TfrmCancelandoNFe::GravaCancelamentoNFe(const std::string& situacao,
                                             const std::string& protocolo,
                                             const std::string& xmlEvento,
                                             const TDateTime& dataHora) {
  TClientDataSet& nf = dmNFe->cdsNF;
  try {
    nf.Edit();
    nf.FieldByName("NF_EMITIDA").SetAsString(situacao);
    nf.FieldByName("NF_DATA_HORA_REC_CANC").SetAsDateTime(dataHora);
    nf.FieldByName("NF_PROTOCOLO_CANCELAMENTO").SetAsString(protocolo);
    nf.FieldByName("NF_XML_CANCELAMENTO").SetAsString(xmlEvento);
    nf.Post();
    if (nf.ApplyUpdates(0) != 0) throw std::runtime_error("");
    nf.MergeChangeLog();
    nf.Refresh();
  } catch (const std::exception& e) {
    nf.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao gravar cancelamento. ") + e.what() +
                             "\rO cancelamento foi registrado na SEFAZ (protocolo " + protocolo +
                             "); a NF-e ficou em processamento: consulte-a para gravá-lo.");
  }
}

std::string TfrmCancelandoNFe::ConsultaAposFalha() {
  try {
    ZUZaNFe1.Consultar("", false);
  } catch (const std::exception&) {
    return "A NF-e ficou em processamento: consulte-a no gerenciamento.";
  }
  TNFeConsulta& q = ZUZaNFe1.WebServices().Consulta();
  for (const auto& ev : q.procEventoNFe())
    for (const auto& ri : ev.RetEventoNFe.retEvento)
      if (ri.RetInfEvento.tpEvento == TpcnTpEvento::teCancelamento &&
          ZUZaNFe1.CstatCancelada(ri.RetInfEvento.cStat)) {
        GravaCancelamentoNFe("2", ri.RetInfEvento.nProt, ev.RetEventoNFe.XML,
                             ri.RetInfEvento.dhRegEvento);
        return "A consulta encontrou o cancelamento registrado: a NF-e foi gravada como cancelada.";
      }
  if (ZUZaNFe1.CstatConfirmada(q.protNFe().cStat)) {
    MudarSituacao(situacaoAnterior_);
    return "A consulta mostrou a NF-e autorizada, sem cancelamento.";
  }
  return "A NF-e ficou em processamento: consulte-a no gerenciamento.";
}

bool TfrmCancelandoNFe::CancelandoNFe() {
  TClientDataSet& nf = dmNFe->cdsNF;
  const std::string just = memJustificativa->toPlainText().toStdString();
  ZUZaNFe1.EventoNFe().Evento.Clear();
  ZUZaNFe1.EventoNFe().idLote = 1;
  TInfEvento& ev = ZUZaNFe1.EventoNFe().Evento.New().InfEvento;
  ev.dhEvento = TDateTime::Now();
  ev.tpEvento = TpcnTpEvento::teCancelamento;
  ev.detEvento.xJust = just;

  situacaoAnterior_ = nf.FieldByName("NF_EMITIDA").AsString();
  try {
    nf.Edit();
    nf.FieldByName("NF_JUSTIFICATIVA_CANCELAMENTO").SetAsString(just);
    MudarSituacao("4");
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Erro ao cancelar NF-e: ") + e.what());
  }
  try {
    ZUZaNFe1.EnviarEvento(1);
  } catch (const std::exception& e) {
    // it may have reached SEFAZ: only a consultation tells
    const std::string erro = e.what();
    std::string situacao;
    try {
      situacao = ConsultaAposFalha();
    } catch (const std::exception& e2) {
      situacao = e2.what();
    }
    throw std::runtime_error("Erro ao cancelar NF-e: " + erro + "\r" + situacao);
  }
  TClientDataSet& erros = dmNFe->cdsNFErro;
  erros.EmptyDataSet();
  const TRetInfEvento& r = ZUZaNFe1.EventoNFe().Evento.Items(0).RetInfEvento;
  if (!Aceito(r.cStat)) {
    TMensagem::Atencao(r.xMotivo, TMsgIcone::miAviso);
    MudarSituacao(situacaoAnterior_);
    return true;
  }
  GravaCancelamentoNFe("2", r.nProt, r.XML, r.dhRegEvento);
  const NotaFiscal& nota = ZUZaNFe1.NotasFiscais()[0];
  const std::string chave = nota.NumID();
  Tdm& dm = dmNFe->dm;
  dm.CarregaConfigCopiaXML(std::stoll(idEmpresa));
  for (dm.cdsConfigCopiaXML.First(); !dm.cdsConfigCopiaXML.Eof(); dm.cdsConfigCopiaXML.Next())
    gerencianfe::GravaArquivo(dm.cdsConfigCopiaXML.FieldByName("CCXML_LOCAL").AsString() + "/" +
                                  chave + "-CancelamentoNF-e.xml",
                              r.XML);
  dm.CarregaConfiguracao();
  if (!dm.cdsConfig.IsEmpty() &&
      dm.cdsConfig.FieldByName("CONFIG_ENVIO_AUTOMATICO_XML_C").AsString() == "S" &&
      !dm.ChamaExe("Lumeport", nf.FieldByName("NF_ID").AsString() + " 2 - FALSE"))
    TMensagem::Atencao("Não foi possível iniciar o programa de envio de e-mail (Lumeport).",
                       TMsgIcone::miErro);
  erros.Append();
  erros.FieldByName("Numero").SetAsString(std::to_string(nota.NFe().Ide.nNF));
  erros.FieldByName("Serie").SetAsString(std::to_string(nota.NFe().Ide.serie));
  erros.FieldByName("Motivo").SetAsString(
      "Cancelamento enviado com sucesso. Envento vinculado a NF-e.");
  erros.Post();
  return true;
}
