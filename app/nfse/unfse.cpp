/*
 * Manages the company's service invoices from one list: it filters and shows them and starts
 * creating, editing, deleting, cloning, emitting, cancelling, consulting, printing and e-mailing.
 * FiltraDados loads linhas_ and PreencheGrade paints it row for row, so the current grid row is
 * the index by which other methods find a note. Buttons and menu entries run through Ocupado,
 * which disables them during the action, and AtualizaBotoes then enables what the selected note's
 * state allows. Notes in doubt (state "4") are settled by a background thread started at the first
 * show; while consultando_ is set the actions stay disabled and the window stays open.
 */
#include "app/nfse/unfse.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "app/core/uContaEmail.h"
#include "app/core/udm.h"
#include "app/core/unfeocorrencias.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/internal/TelaNFSe.h"
#include "app/nfse/uCancelamentoNFSe.h"
#include "app/nfse/ucadnotaservico.h"
#include "app/nfse/uconfigurandonfse.h"
#include "app/nfse/uemissaonfseLote.h"
#include "dfe/core/DANFeFormatacao.h"
#include "dfe/core/TVUDiDezu.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using nfse_interno::DataBR;
using nfse_interno::Numero;
using nfse_interno::Registros;
using nfse_interno::Texto;
using nfse_interno::TRegistro;
using nfse_interno::Valor;
using telanfse::Cabecalho;
using telanfse::Clique;
using telanfse::Protegido;
using telanfse::TituloEmpresa;
}  // namespace

// Makes the object that draws the DANFSe. While it is empty, printing and e-mailing refuse with a
// message, because calling an empty std::function throws an error that would tell the operator
// nothing.
std::function<std::unique_ptr<TRAZeROVaZDANFSeClass>()> FabricaDANFSe;

namespace {

// The order is that of the header labels set in the constructor. PreencheGrade also relies on the
// columns from cId to cCnpj being consecutive, so a new column has to be added in all three
// places.
enum Coluna {
  cSituacao,
  cSelecione,
  cId,
  cRps,
  cLancamento,
  cNumero,
  cEmissao,
  cValor,
  cDest,
  cCnpj
};

TDBValue Data(const QDate& d) {
  return TDBValue::Date(TDateTime::EncodeDate(d.year(), d.month(), d.day()));
}

// Why a note in doubt is refused an act.
std::string EmDuvida(int64_t id, const char* ato) {
  // The act is worded to follow "antes de", as in "excluí-la" or "cloná-la".
  return "A NFS-e ID " + std::to_string(id) +
         " está em dúvida: a prefeitura pode tê-la emitido sem que a resposta chegasse. "
         "Consulte-a (\"Consultar NFS-e\") antes de " +
         ato + ".";
}

// "RPS 42 é da NFS-e 900 (250,00); esta: 100,00" of a row whose RPS the municipality holds for
// another service's note; empty for any other row.
std::string RpsOcupado(const TRegistro& r) {
  const std::string o = Texto(r, "NFS_RPS_OCUPADO");
  if (o.empty()) return "";
  // The field holds the number and the value of the other note split by a bar: "900|250" gives the
  // number 900 and the value 250,00. Without a bar the whole text is taken as the number and the
  // value is left out of the sentence.
  const size_t barra = o.find('|');
  const std::string valor =
      barra == std::string::npos ? "" : TDecimal::FromString(o.substr(barra + 1)).Format(2, ',');
  return "RPS " + Texto(r, "NFS_RPS_RESERVADO") + " é da NFS-e " + o.substr(0, barra) +
         (valor.empty() ? "" : " (" + valor + ")") +
         "; esta: " + Numero(r, "NFS_VALOR_TOTAL_SERVICOS").Format(2, ',');
}

}  // namespace

TfrmNFSe::TfrmNFSe(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName("frmNFSe");
  setWindowTitle("NFS-e - Nota Fiscal de Serviço Eletrônica");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 8);
  raiz->addWidget(Cabecalho(this, "Gerenciamento Nota Fiscal de Serviço Eletrônica",
                            lblEmpresaAtiva, pnAmbiente, btnFechar));
  auto* barra = new QHBoxLayout;
  barra->setContentsMargins(8, 0, 8, 0);
  // Creates a button and appends it to the bar, so the order of the calls below is the order on
  // the screen. It captures barra by reference and is used only inside the constructor.
  auto botao = [&barra](const char* nome, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto));
    b->setObjectName(nome);
    b->setAutoDefault(false);
    barra->addWidget(b);
    return b;
  };
  btnNovo = botao("btnNovo", "Novo");
  btnAlterar = botao("btnAlterar", "Alterar");
  btnExcluir = botao("btnExcluir", "Excluir");
  btnAtualizar = botao("btnAtualizar", "Atualizar");
  btnEmitir = botao("btnEmitir", "Emitir NFS-e");
  btnCancelar = botao("btnCancelar", "Cancelar NFS-e");
  btnImprimir = botao("btnImprimir", "Imprimir");
  btnConsultar = botao("btnConsultar", "Consultar NFS-e");
  barra->addStretch();
  PopImprimir = new QMenu(this);
  PopImprimir->setObjectName("PopImprimir");
  QAction* rps = PopImprimir->addAction("RPS");
  rps->setObjectName("EspelhodaNota1");
  QAction* nota = PopImprimir->addAction("Nota Fiscal");
  nota->setObjectName("NotaFiscal1");
  btnImprimir->setMenu(PopImprimir);
  raiz->addLayout(barra);

  auto* filtros = new QHBoxLayout;
  filtros->setContentsMargins(8, 0, 8, 0);
  auto* gf = new QGroupBox(" Filtro ");
  auto* lf = new QGridLayout(gf);
  cbPeriodo = new QComboBox;
  cbPeriodo->setObjectName("cbPeriodo");
  cbPeriodo->addItems({"Data de Lançamento", "Data de Emissão"});
  // Both dates are provisional: the first showEvent replaces them with days taken from the
  // issuer's clock.
  edtDe = new QDateEdit(HojeDaMaquina());
  edtDe->setObjectName("edtDe");
  edtAte = new QDateEdit(HojeDaMaquina());
  edtAte->setObjectName("edtAte");
  for (QDateEdit* d : {edtDe, edtAte}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("dd/MM/yyyy");
  }
  cbSituacao = new QComboBox;
  cbSituacao->setObjectName("cbSituacao");
  // The position of each entry is the index into situacoes in FiltraDados; reordering one without
  // the other would filter by the wrong state.
  cbSituacao->addItems({"Todas", "Não Emitidas", "Emitidas", "Canceladas"});
  lf->addWidget(cbPeriodo, 0, 0);
  lf->addWidget(new QLabel("De"), 0, 1);
  lf->addWidget(edtDe, 0, 2);
  lf->addWidget(new QLabel("Até"), 0, 3);
  lf->addWidget(edtAte, 0, 4);
  lf->addWidget(new QLabel("Situação"), 0, 5);
  lf->addWidget(cbSituacao, 0, 6);
  filtros->addWidget(gf);
  auto* gp = new QGroupBox(" Selecionar por ");
  auto* lp = new QGridLayout(gp);
  cbPesquisa = new QComboBox;
  cbPesquisa->setObjectName("cbPesquisa");
  // The position of each entry selects the clause in FiltraDados and also decides there whether
  // the period applies.
  cbPesquisa->addItems({"Nenhum", "ID", "RPS", "Número NFS-e", "Razão Social/Nome", "CNPJ/CPF"});
  edtPesquisa = new QLineEdit;
  edtPesquisa->setObjectName("edtPesquisa");
  rbComeca = new QRadioButton("Começa com");
  rbComeca->setObjectName("rbComeca");
  rbComeca->setChecked(true);
  rbContem = new QRadioButton("Contém");
  rbContem->setObjectName("rbContem");
  lp->addWidget(cbPesquisa, 0, 0);
  lp->addWidget(edtPesquisa, 0, 1);
  lp->addWidget(rbComeca, 0, 2);
  lp->addWidget(rbContem, 0, 3);
  filtros->addWidget(gp, 1);
  raiz->addLayout(filtros);
  lblConsultando =
      new QLabel(QString::fromUtf8("Aguarde... consultando na prefeitura as NFS-e em dúvida."));
  lblConsultando->setObjectName("lblConsultando");
  lblConsultando->setContentsMargins(8, 0, 8, 0);
  lblConsultando->setVisible(false);
  raiz->addWidget(lblConsultando);

  gridPrincipal = new QTableWidget(0, 10);
  gridPrincipal->setObjectName("gridPrincipal");
  gridPrincipal->setHorizontalHeaderLabels({"Situação", "Selecione", "ID", "RPS",
                                            "Data de Lançamento", "Número NFS-e", "Data de Emissão",
                                            "Valor Total NFS-e", "Destinatário", "CPF/CNPJ"});
  gridPrincipal->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridPrincipal->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridPrincipal->setSelectionMode(QAbstractItemView::SingleSelection);
  gridPrincipal->setAlternatingRowColors(true);
  gridPrincipal->setStyleSheet("QTableWidget { alternate-background-color: rgb(242, 242, 242); }");
  gridPrincipal->verticalHeader()->setVisible(false);
  gridPrincipal->verticalHeader()->setDefaultSectionSize(22);
  gridPrincipal->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(gridPrincipal, 1);

  PopGrade = new QMenu(this);
  PopGrade->setObjectName("PopGrade");
  ConsultarNFSe1 = PopGrade->addAction("Consultar NFS-e");
  ConsultarNFSe1->setObjectName("ConsultarNFSe1");
  PopGrade->addSeparator();
  ClonarNotaFiscal1 = PopGrade->addAction("Clonar Nota Fiscal de Serviço");
  ClonarNotaFiscal1->setObjectName("ClonarNotaFiscal1");
  EnviarEmail1 = PopGrade->addAction("Enviar NFS-e por E-mail");
  EnviarEmail1->setObjectName("EnviarEmail1");
  PopGrade->addSeparator();
  LiberarRps1 = PopGrade->addAction("Liberar RPS");
  LiberarRps1->setObjectName("LiberarRps1");
  Ocorrencias1 = PopGrade->addAction(QString::fromUtf8("Ocorrências da NFS-e"));
  Ocorrencias1->setObjectName("Ocorrencias1");
  gridPrincipal->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in viewport coordinates, so it is the viewport, not the table with its
  // header, that maps it to the screen.
  connect(gridPrincipal, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopGrade->popup(gridPrincipal->viewport()->mapToGlobal(p)); });

  // Turns a method of this class into a callable that runs it inside Ocupado. It returns a
  // function and runs nothing itself, so buttons and menu entries can share it.
  auto acao = [this](void (TfrmNFSe::*f)()) {
    return [this, f] { Ocupado([this, f] { (this->*f)(); }); };
  };
  // Menu entries have no Clique, so this helper passes them through Protegido itself.
  auto menu = [this](QAction* a, const std::function<void()>& f) {
    connect(a, &QAction::triggered, this, [f] { Protegido(f); });
  };
  Clique(btnAtualizar, [this] { Ocupado([this] { FiltraDados(); }); });
  Clique(btnNovo, acao(&TfrmNFSe::btnNovoClick));
  Clique(btnAlterar, acao(&TfrmNFSe::btnAlterarClick));
  Clique(btnExcluir, acao(&TfrmNFSe::btnExcluirClick));
  Clique(btnEmitir, acao(&TfrmNFSe::btnEmitirClick));
  Clique(btnCancelar, acao(&TfrmNFSe::btnCancelarClick));
  Clique(btnConsultar, acao(&TfrmNFSe::ConsultarNFSe1Click));
  Clique(btnFechar, [this] { reject(); });
  menu(rps, acao(&TfrmNFSe::ImprimeDANFSe));
  menu(nota, acao(&TfrmNFSe::ImprimeDANFSe));
  menu(ConsultarNFSe1, acao(&TfrmNFSe::ConsultarNFSe1Click));
  menu(ClonarNotaFiscal1, acao(&TfrmNFSe::ClonarNotaFiscal1Click));
  menu(EnviarEmail1, acao(&TfrmNFSe::EnviarEmail1Click));
  menu(LiberarRps1, acao(&TfrmNFSe::LiberarRps1Click));
  menu(Ocorrencias1, acao(&TfrmNFSe::Ocorrencias1Click));
  // Only a click in the "Selecione" column toggles the mark; elsewhere in the row a click just
  // selects.
  connect(gridPrincipal, &QTableWidget::cellClicked, this, [this](int l, int c) {
    if (c == cSelecione) MarcaNota(l);
  });
  connect(gridPrincipal, &QTableWidget::currentCellChanged, this,
          [this](int, int, int, int) { AtualizaBotoes(); });
  resize(1180, 640);
}

TfrmNFSe::~TfrmNFSe() {
  // The flag has to be raised before the join; otherwise closing the program would wait for the
  // settling of all the remaining notes. The join itself is needed because the thread uses this
  // object's members.
  pare_ = true;  // the settling stops before its next note
  if (consulta_.joinable()) consulta_.join();
}

void TfrmNFSe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can be shown more than once. The set-up runs the first time only, so a later show
  // keeps the filters the operator chose.
  if (mostrou_) return;
  mostrou_ = true;
  lblEmpresaAtiva->setText(TituloEmpresa());
  // the days the notes are stamped with: the issuer's
  const QDate hoje = DataQt(AgoraDoEmitenteNFSe(dm_));
  // The list opens on three days, today and the two before it: on the 10th it covers the 8th to
  // the 10th.
  edtDe->setDate(hoje.addDays(-2));
  edtAte->setDate(hoje);
  cbSituacao->setCurrentIndex(0);
  pnAmbiente->setVisible(HomologacaoNFSe(dm_));
  // Read before the first FiltraDados, since PreencheGrade uses it for the text and tooltip of the
  // notes not yet issued.
  semProvedor_ = AvisoSemProvedorNFSe(dm_);
  Protegido([this] { FiltraDados(); });
  if (!semProvedor_.empty()) TMensagem::Atencao(semProvedor_);
  Protegido([this] {
    const std::string mudou = AvisoMunicipioMudou();
    if (!mudou.empty()) TMensagem::Atencao(mudou);
  });
  // notes a send left in doubt (a lost reply, a program that died) are settled now
  Protegido([this] { LiquidaEmDuvida(); });
}

void TfrmNFSe::done(int r) {
  // QDialog's accept and reject both end in done, so refusing here covers each way of closing the
  // dialog through them.
  if (consultando_) return;  // the settling ends first
  QDialog::done(r);
}

bool TfrmNFSe::FiltraDados() {
  // The selected id is taken before linhas_ is replaced; afterwards the same row could belong to
  // another note.
  const int64_t atual = IdAtual();
  std::string sql =
      "select nfs.nfs_id, nfs.nfs_numero, nfs.nfs_rps, nfs.nfs_data_emissao, "
      "nfs.nfs_valor_total_nfs, nfs.nfs_emitida, nfs.nfs_data_lancamento, nfs.nfs_dest_id, "
      "nfs.nfs_dest_razao, nfs.nfs_dest_cnpj, nfs.nfs_serie, nfs.nfs_num_lote, "
      "nfs.nfs_codigo_verificacao, nfs.nfs_protocolo, nfs.nfs_protocolo_cancelamento, "
      "nfs.nfs_rps_reservado, nfs.nfs_rps_ocupado, nfs.nfs_valor_total_servicos from nfs where "
      "nfs.nfs_fk_empresa = ?";
  std::vector<TDBValue> v = {TDBValue::Integer(std::stoll(dm_.idEmpresa))};
  // Maps the combo's index to the stored state: 1 gives "0", 2 gives "1", 3 gives "2". Index 0
  // adds no condition, and it is the only choice that lists notes in doubt, stored as "4".
  static const char* const situacoes[] = {"", "0", "1", "2"};
  if (cbSituacao->currentIndex() > 0) {
    sql += " and nfs.nfs_emitida = ?";
    v.push_back(TDBValue::Text(situacoes[cbSituacao->currentIndex()]));
  }
  const int campo = cbPesquisa->currentIndex();
  const std::string texto = edtPesquisa->text().toStdString();
  // The period applies without a search or when searching by name or CNPJ/CPF. A search by ID, RPS
  // or note number drops it, so an old note is found whatever the dates say. With one of those
  // three chosen and no text typed, neither condition is added and the dates limit nothing.
  if (campo == 0 || campo == 4 || campo == 5) {
    sql += cbPeriodo->currentIndex() == 0 ? " and nfs.nfs_data_lancamento between ? and ?"
                                          : " and nfs.nfs_data_emissao between ? and ?";
    v.push_back(Data(edtDe->date()));
    v.push_back(Data(edtAte->date()));
  }
  if (campo > 0 && !texto.empty()) {
    // Indexed by the combo's position, with an unused first entry. The SQL text comes from this
    // fixed table and the typed text is bound as a parameter. The id is cast because LIKE compares
    // text.
    static const char* const clausulas[] = {"",
                                            " and cast(nfs.nfs_id as varchar(20)) like ?",
                                            " and nfs.nfs_rps COLLATE WIN_PTBR like ?",
                                            " and nfs.nfs_numero COLLATE WIN_PTBR like ?",
                                            " and nfs.nfs_dest_razao COLLATE WIN_PTBR like ?",
                                            " and nfs.nfs_dest_cnpj COLLATE WIN_PTBR like ?"};
    sql += clausulas[campo];
    // For the text 12, "Começa com" binds 12% and finds 12 and 123; "Contém" binds %12% and also
    // finds 312.
    v.push_back(TDBValue::Text(rbContem->isChecked() ? "%" + texto + "%" : texto + "%"));
  }
  sql += " order by nfs.nfs_id";
  // From here on linhas_ and the grid differ until PreencheGrade has run, so nothing that looks a
  // note up by row belongs in between.
  linhas_ = Registros(dm_.FDConexao, sql, v);
  marcadas_.clear();  // the marks vanish at each refresh
  PreencheGrade();
  // Returns to the note that was selected, or to the first row if the new filter no longer
  // contains it.
  Seleciona(atual);
  return !linhas_.empty();
}

void TfrmNFSe::PreencheGrade() {
  gridPrincipal->setRowCount(static_cast<int>(linhas_.size()));
  // Grid row i shows linhas_[i]. IdAtual, SituacaoAtual and MarcaNota depend on this, so sorting
  // the grid by itself would make them act on the wrong note.
  for (int i = 0; i < static_cast<int>(linhas_.size()); ++i) {
    const TRegistro& r = linhas_[static_cast<size_t>(i)];
    const std::string s = Texto(r, "NFS_EMITIDA");
    // a note that cannot be sent says so where the operator looks for it
    const bool semProvedor = s == "0" && !semProvedor_.empty();
    // the municipality holds the note's RPS for another service: both values, and what to do
    const std::string ocupado = s == "4" ? RpsOcupado(r) : "";
    // The order of the tests matters: the missing provider is tested before the plain "0", and the
    // occupied RPS before the plain "4". A state not known here is shown as stored.
    auto* st = new QTableWidgetItem(
        semProvedor        ? QString::fromUtf8("Não pode ser enviada: município sem provedor")
        : s == "0"         ? QString::fromUtf8("Não emitida")
        : s == "1"         ? QString::fromUtf8("Emitida")
        : s == "2"         ? QString::fromUtf8("Cancelada")
        : !ocupado.empty() ? QString::fromStdString("Em dúvida: " + ocupado)
        : s == "4"         ? QString::fromUtf8("Em dúvida")
                           : QString::fromStdString(s));
    if (semProvedor) st->setToolTip(QString::fromStdString(semProvedor_));
    if (!ocupado.empty())
      st->setToolTip(QString::fromUtf8(
          "A prefeitura guarda o RPS desta nota para outro serviço. Se ele foi usado por outra "
          "nota, \"Liberar RPS\" (botão direito) dá a esta um novo RPS."));
    st->setForeground(Qt::white);
    // Grey, green and red stand for the states "0", "1" and "2"; everything else, doubt included,
    // is orange. A note without a provider keeps the grey of "0".
    st->setBackground(s == "0"   ? QColor(128, 128, 128)
                      : s == "1" ? QColor(46, 160, 67)
                      : s == "2" ? QColor(200, 40, 40)
                                 : QColor(230, 140, 30));
    gridPrincipal->setItem(i, cSituacao, st);
    auto* sel = new QTableWidgetItem;
    // Without the user-checkable flag Qt does not toggle the box on its own. The tick changes in
    // MarcaNota, which keeps it equal to marcadas_.
    sel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    sel->setCheckState(Qt::Unchecked);
    gridPrincipal->setItem(i, cSelecione, sel);
    // An empty document number stays empty and does not go through the mask.
    const std::string cnpj = Texto(r, "NFS_DEST_CNPJ");
    const std::string textos[] = {Texto(r, "NFS_ID"),
                                  Texto(r, "NFS_RPS"),
                                  DataBR(Valor(r, "NFS_DATA_LANCAMENTO")),
                                  Texto(r, "NFS_NUMERO"),
                                  DataBR(Valor(r, "NFS_DATA_EMISSAO")),
                                  DANFeMoeda(Numero(r, "NFS_VALOR_TOTAL_NFS")),
                                  Texto(r, "NFS_DEST_RAZAO"),
                                  cnpj.empty() ? cnpj : TacUtils::MascaraCNPJ(cnpj)};
    // The eight texts fill the columns from cId on: textos[0] goes to column 2 and textos[7] to
    // column 9, cCnpj.
    for (int c = 0; c < 8; ++c)
      gridPrincipal->setItem(i, cId + c, new QTableWidgetItem(QString::fromStdString(textos[c])));
  }
  gridPrincipal->resizeColumnsToContents();
  AtualizaBotoes();
}

int64_t TfrmNFSe::IdAtual() const {
  const int l = gridPrincipal->currentRow();
  // Returns 0 when no row is selected or the row lies outside linhas_; callers take 0 as "no note"
  // and stop. The upper bound matters because changing the grid's row count can fire
  // currentCellChanged in the middle of a refresh.
  if (l < 0 || l >= static_cast<int>(linhas_.size())) return 0;
  return Valor(linhas_[static_cast<size_t>(l)], "NFS_ID").AsInteger();
}

std::string TfrmNFSe::SituacaoAtual() const {
  const int l = gridPrincipal->currentRow();
  // The empty string means no selection and equals none of the states the callers compare with.
  if (l < 0 || l >= static_cast<int>(linhas_.size())) return "";
  return Texto(linhas_[static_cast<size_t>(l)], "NFS_EMITIDA");
}

void TfrmNFSe::Seleciona(int64_t id) {
  // Row 0 is the fallback and -1 stands for an empty list. With ids 10, 12 and 15, asking for 12
  // selects row 1 and asking for 11 selects row 0.
  int alvo = linhas_.empty() ? -1 : 0;
  for (size_t i = 0; i < linhas_.size(); ++i)
    if (Valor(linhas_[i], "NFS_ID").AsInteger() == id) alvo = static_cast<int>(i);
  if (alvo >= 0) gridPrincipal->setCurrentCell(alvo, cId);
  // Needed even after setCurrentCell: Qt emits no change signal if that cell was already current,
  // though the note's state may have changed.
  AtualizaBotoes();
}

void TfrmNFSe::AtualizaBotoes() {
  // Tested first, so that a refresh or a change of row during the settling cannot enable a button
  // again.
  if (consultando_) {
    // the settling of the notes in doubt is writing them
    for (QPushButton* b : {btnNovo, btnAlterar, btnExcluir, btnAtualizar, btnEmitir, btnCancelar,
                           btnImprimir, btnConsultar})
      b->setEnabled(false);
    for (QAction* a : {ConsultarNFSe1, ClonarNotaFiscal1, EnviarEmail1, LiberarRps1, Ocorrencias1})
      a->setEnabled(false);
    return;
  }
  btnNovo->setEnabled(true);
  btnAtualizar->setEnabled(true);
  const TEstadoGridNFSe e = Tdm::EstadoGridNFSe(linhas_.empty(), SituacaoAtual());
  // Emission works on the marked notes, not on the selected one. One mark is enough to enable the
  // button even if the current row is an issued note.
  btnEmitir->setEnabled(e.btnEmitir || !marcadas_.empty());
  btnAlterar->setEnabled(e.btnAlterar);
  const std::string s = SituacaoAtual();
  // a note in doubt is refused with the reason
  btnExcluir->setEnabled(e.btnExcluir || s == "4");
  btnCancelar->setEnabled(s == "1");  // only an issued note is cancelled
  btnImprimir->setEnabled(!linhas_.empty());
  btnConsultar->setEnabled(!linhas_.empty());
  ConsultarNFSe1->setEnabled(!linhas_.empty());
  ClonarNotaFiscal1->setEnabled(!linhas_.empty());
  // A cancelled note can be e-mailed too; EnviarEmail1Click accepts the same two states and
  // mentions the cancellation in the text.
  EnviarEmail1->setEnabled(s == "1" || s == "2");
  // The same two conditions are tested again in LiberarRps1Click: a note in doubt, and an RPS the
  // municipality holds for another note.
  LiberarRps1->setEnabled(s == "4" && !RpsOcupadoAtual().empty());
  Ocorrencias1->setEnabled(!linhas_.empty());
}

void TfrmNFSe::Ocupado(const std::function<void()>& acao) {
  // Everything is disabled before the action starts, so a second click handled while a dialog of
  // the action is open cannot start another action.
  for (QPushButton* b : {btnNovo, btnAlterar, btnExcluir, btnAtualizar, btnEmitir, btnCancelar,
                         btnImprimir, btnConsultar})
    b->setEnabled(false);
  for (QAction* a : {ConsultarNFSe1, ClonarNotaFiscal1, EnviarEmail1, LiberarRps1, Ocorrencias1})
    a->setEnabled(false);
  // Restores the buttons from a destructor, so they also come back when acao throws.
  struct TLibera {
    TfrmNFSe& t;
    ~TLibera() {
      t.btnNovo->setEnabled(true);
      t.btnAtualizar->setEnabled(true);
      // Runs last because it has the final word: it recalculates the state for the selected note
      // and disables everything again if the action started a settling.
      t.AtualizaBotoes();
    }
  } libera{*this};
  acao();
}

void TfrmNFSe::MarcaNota(int linha) {
  if (linha < 0 || linha >= static_cast<int>(linhas_.size())) return;
  const TRegistro& r = linhas_[static_cast<size_t>(linha)];
  if (Texto(r, "NFS_EMITIDA") != "0") return;  // only notes not issued are marked
  const int64_t id = Valor(r, "NFS_ID").AsInteger();
  QTableWidgetItem* it = gridPrincipal->item(linha, cSelecione);
  // erase tells both cases apart: it returns 0 if the id was not marked, and the note is then
  // marked; otherwise the mark has just been removed.
  if (marcadas_.erase(id) == 0) {
    marcadas_.insert(id);
    it->setCheckState(Qt::Checked);
  } else {
    it->setCheckState(Qt::Unchecked);
  }
  AtualizaBotoes();
}

std::vector<int64_t> TfrmNFSe::Marcadas() const {
  // Walks the list instead of returning the marks directly, so the notes are emitted in the order
  // shown, by ascending id, and only ids present in the list are returned.
  std::vector<int64_t> r;
  for (const TRegistro& l : linhas_) {
    const int64_t id = Valor(l, "NFS_ID").AsInteger();
    if (marcadas_.count(id)) r.push_back(id);
  }
  return r;
}

void TfrmNFSe::btnNovoClick() {
  TfrmCadNotaServico f(dm_, this);
  std::string erro;
  // An error while preparing does not stop the editor from opening. Its text is kept and thrown at
  // the end, once the editor is closed and the list refreshed.
  try {
    f.Prepara("I");
  } catch (const std::exception& e) {
    erro = e.what();
  }
  if (AoAbrirEditor) AoAbrirEditor(f);
  ExecutaModal(f);
  raise();
  FiltraDados();
  if (!erro.empty()) throw std::runtime_error(erro);
}

void TfrmNFSe::btnAlterarClick() {
  // Only a note not yet issued can be edited; for any other state the method returns without a
  // message.
  if (SituacaoAtual() != "0") return;
  // Kept before the editor opens so that the same note can be selected again after FiltraDados has
  // rebuilt the list.
  const int64_t id = IdAtual();
  TfrmCadNotaServico f(dm_, this);
  std::string erro;
  try {
    f.Prepara("A", id);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  if (AoAbrirEditor) AoAbrirEditor(f);
  ExecutaModal(f);
  raise();
  FiltraDados();
  Seleciona(id);
  if (!erro.empty()) throw std::runtime_error(erro);
}

void TfrmNFSe::btnEmitirClick() {
  const std::vector<int64_t> ids = Marcadas();
  if (ids.empty())
    throw std::runtime_error(
        "Antes de emitir a NFS-e, faça um filtro de notas não emitidas e marque ao menos uma nota "
        "fiscal!");
  TfrmEmissaoNFSeLote f(dm_, ids, this);
  if (AoAbrirEmissao) AoAbrirEmissao(f);
  // Refreshes the list however the emission dialog ends, also by an exception. Declared after f,
  // it is destroyed first. An exception leaving a destructor would end the program, so the refresh
  // goes through Protegido.
  struct TAtualiza {
    TfrmNFSe& t;
    ~TAtualiza() {
      t.raise();
      Protegido([this] { t.FiltraDados(); });
    }
  } atualiza{*this};
  ExecutaModal(f);
}

void TfrmNFSe::btnCancelarClick() {
  // Repeats the condition of the button, because the method can be called without it.
  if (SituacaoAtual() != "1")
    throw std::runtime_error("Somente uma NFS-e autorizada pode ser cancelada.");
  const int64_t id = IdAtual();
  if (!TMensagem::Pergunta("Deseja realmente cancelar a NFS-e selecionada?")) return;
  TfrmCancelamentoNFSe f(dm_, id, this);
  if (AoAbrirCancelamento) AoAbrirCancelamento(f);
  ExecutaModal(f);
  raise();
  FiltraDados();
  Seleciona(id);
}

// Loads a stored note into the component, ready to print or send. The component is left pointing
// at danfse, so the caller has to detach it before danfse is destroyed; both callers do so with a
// TSolta.
void TfrmNFSe::PreparaNota(TRAZeROVaZ& comp, TRAZeROVaZDANFSeClass& danfse, const TRegistro& r) {
  const std::string xml = Texto(r, "NFS_XML_NOTA");
  if (xml.empty()) throw std::runtime_error("A NFS-e não tem o XML da nota guardado.");
  ConfigurandoNFSe(dm_, comp);
  // The hook runs before the environment is set, so the environment stored with the note wins over
  // what the hook chose.
  if (AposConfigurar) AposConfigurar(comp);
  // the environment the note was issued in, not the configuration's of today
  const std::string ambiente = Texto(r, "NFS_AMBIENTE");
  // "P" selects production and any other text homologation. An empty field leaves the configured
  // environment as it is.
  if (!ambiente.empty())
    comp.Configuracoes().WebServices().SetAmbiente(
        ambiente == "P" ? TpcnTipoAmbiente::taProducao : TpcnTipoAmbiente::taHomologacao);
  comp.SetDANFSE(&danfse);
  comp.NotasFiscais().Clear();
  comp.NotasFiscais().LoadFromString(xml);
  // and the note's state
  const bool cancelada = Texto(r, "NFS_EMITIDA") == "2";
  for (int i = 0; i < comp.NotasFiscais().Count(); ++i) {
    TNFSe& n = comp.NotasFiscais()[i].NFSe();
    // The stored XML is the note as loaded; a cancellation recorded in the row has to be put on it
    // here to reach the printed document.
    if (cancelada) n.SituacaoNfse = TStatusNFSe::snCancelado;
    if (!ambiente.empty()) n.Producao = ambiente == "P" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    // a national note read back from its XML carries its key in infNFSe's Id only: without the
    // key and its public link the DANFSe would have no QR code
    const std::string& idNFSe = n.infNFSe.ID;
    // The Id has to be "NFS" followed by 50 characters, 53 in all; cutting the first three leaves
    // the key. Any other length or prefix is left alone and the key stays empty.
    if (n.ChaveAcesso.empty() && idNFSe.size() == 53 && idNFSe.rfind("NFS", 0) == 0)
      n.ChaveAcesso = idNFSe.substr(3);
    // Comes after the key is filled in, because the link is built from it. A link already present
    // is kept.
    if (n.Link.empty() && !n.ChaveAcesso.empty()) n.Link = comp.LinkNFSe("", "", n.ChaveAcesso, "");
  }
}

void TfrmNFSe::ImprimeDANFSe() {
  const int64_t id = IdAtual();
  if (id == 0) return;
  if (!FabricaDANFSe) throw std::runtime_error("A impressão do DANFSe não está disponível.");
  // The list does not load the XML, so it is read here for the one note to be printed.
  auto r = Registros(dm_.FDConexao,
                     "select nfs_emitida, nfs_xml_nota, nfs_ambiente from nfs where nfs_id = ?",
                     {TDBValue::Integer(id)});
  if (r.empty()) return;
  TRAZeROVaZ comp;
  std::unique_ptr<TRAZeROVaZDANFSeClass> danfse = FabricaDANFSe();
  // Locals are destroyed in reverse order, which would remove danfse while comp still points at
  // it. solta is declared last, so it runs first and detaches the two, also when printing throws.
  struct TSolta {
    TRAZeROVaZ& c;
    ~TSolta() { c.SetDANFSE(nullptr); }
  } solta{comp};
  PreparaNota(comp, *danfse, r[0]);
  for (int i = 0; i < comp.NotasFiscais().Count(); ++i) comp.NotasFiscais()[i].Imprimir();
}

void TfrmNFSe::btnExcluirClick() {
  const int64_t id = IdAtual();
  if (id == 0) return;
  static const char* const kNaoEmitida = "Somente uma NFS-e não emitida pode ser excluída.";
  // Doubt is tested before the general refusal so that the operator is told to consult the note.
  // These tests use the list as last loaded; the deciding ones follow inside the transaction.
  if (SituacaoAtual() == "4") throw std::runtime_error(EmDuvida(id, "excluí-la"));
  if (SituacaoAtual() != "0") throw std::runtime_error(kNaoEmitida);
  if (!TMensagem::Pergunta("Deseja realmente excluir a NFS-e selecionada?\rID: " +
                           std::to_string(id)))
    return;
  TDBConnection& c = dm_.FDConexao;
  const TDBValue chave = TDBValue::Integer(id);
  // Covers the locked read and both deletes: either the note and its service lines disappear
  // together or both stay.
  c.StartTransaction();
  try {
    // read again inside the transaction: another PC may have sent it meanwhile
    auto r = Registros(c,
                       "select nfs_emitida, nfs_rps_reservado from nfs where nfs_id = ? and "
                       "nfs_fk_empresa = ? with lock",
                       {chave, TDBValue::Integer(std::stoll(dm_.idEmpresa))});
    if (r.empty()) throw std::runtime_error("A NFS-e ID " + std::to_string(id) + " não existe.");
    if (Texto(r[0], "NFS_EMITIDA") == "4") throw std::runtime_error(EmDuvida(id, "excluí-la"));
    if (Texto(r[0], "NFS_EMITIDA") != "0") throw std::runtime_error(kNaoEmitida);
    const std::string rps = Texto(r[0], "NFS_RPS_RESERVADO");
    // A reserved RPS blocks the deletion even in state "0", since the note was sent at least once
    // and may exist at the municipality.
    if (!rps.empty())
      throw std::runtime_error("A NFS-e ID " + std::to_string(id) + " já foi enviada com o RPS " +
                               rps +
                               " e a prefeitura pode tê-la recebido: consulte-a antes. Ela não "
                               "será excluída.");
    // The service lines go first, so that no line refers to a note already deleted.
    TSQLQuery::Exec(c, "delete from nfs_servicos where nfserv_fk_nfs = ?", {chave});
    // The state is part of the condition and exactly one row must go. With any other count the
    // exception leads to the rollback, which also brings the service lines back.
    if (TSQLQuery::Exec(c, "delete from nfs where nfs_id = ? and nfs_emitida = '0'", {chave}) != 1)
      throw std::runtime_error(kNaoEmitida);
    c.Commit();
  } catch (const std::exception& e) {
    // The rollback comes before the refresh, so the list is read again without the undone deletes.
    // The error is then passed on with a prefix.
    c.Rollback();
    FiltraDados();
    throw std::runtime_error(std::string("Erro ao excluir a NFS-e. ") + e.what());
  }
  FiltraDados();
  TMensagem::Confirmacao("Registro excluído com sucesso!");
}

namespace {

// Inserts the row as it stands: the column names are the table's own, every value bound.
void Insere(TDBConnection& c, const std::string& tabela, const TRegistro& r) {
  std::string colunas, marcas;
  std::vector<TDBValue> v;
  // Builds names, placeholders and values in one pass so that they stay aligned. Columns A and B
  // give "(A, B) values (?, ?)" with two bound values.
  for (const auto& [nome, valor] : r) {
    colunas += (colunas.empty() ? "" : ", ") + nome;
    marcas += marcas.empty() ? "?" : ", ?";
    v.push_back(valor);
  }
  TSQLQuery::Exec(c, "insert into " + tabela + " (" + colunas + ") values (" + marcas + ")", v);
}

}  // namespace

namespace {

// What a new note is made of: the taker, the service, its values and taxes. Everything else of a
// row (number, RPS, code, key, DPS Id, protocol, batch, XML, pending act, claim, where it was
// sent, what the municipality gave) is the municipality's or a send's, and a copy starts
// without it.
const char* const kComposicaoNFS[] = {"NFS_FK_EMPRESA",
                                      "NFS_NATUREZA_OPERACAO",
                                      "NFS_VALOR_TOTAL_NFS",
                                      "NFS_VALOR_TOTAL_SERVICOS",
                                      "NFS_ISS_BASE",
                                      "NFS_ISS_VALOR",
                                      "NFS_IRRF",
                                      "NFS_COFINS",
                                      "NFS_PIS",
                                      "NFS_CSLL",
                                      "NFS_INSS",
                                      "NFS_FRETE",
                                      "NFS_SEGURO",
                                      "NFS_VALOR_FCP",
                                      "NFS_IRRF_BASE",
                                      "NFS_INSS_BASE",
                                      "NFS_DESCONTO_PERCENT",
                                      "NFS_VALOR_DEDUCAO_ISS",
                                      "NFS_DESCONTO_VALOR",
                                      "NFS_DEST_ID",
                                      "NFS_DEST_CODIGO",
                                      "NFS_DEST_RAZAO",
                                      "NFS_DEST_NOME_FANTASIA",
                                      "NFS_DEST_IE",
                                      "NFS_DEST_CNPJ",
                                      "NFS_DEST_RUA",
                                      "NFS_DEST_NUMERO",
                                      "NFS_DEST_BAIRRO",
                                      "NFS_DEST_COMPLEMENTO",
                                      "NFS_DEST_UF",
                                      "NFS_DEST_COD_UF",
                                      "NFS_DEST_CIDADE",
                                      "NFS_DEST_COD_CIDADE",
                                      "NFS_DEST_CEP",
                                      "NFS_DEST_TELEFONE",
                                      "NFS_DESCONTA_IMP_FEDERAIS",
                                      "NFS_INF_VR_IMP_MANUAL",
                                      "NFS_TIPO_DESCONTO",
                                      "NFS_TIPO_DEDUCAO",
                                      "NFS_OBSERVACAO_USUARIO",
                                      "NFS_FK_OPERACAO_FISCAL",
                                      "NFS_FK_TIPO_TRIBUTACAO",
                                      "NFS_FK_UF_PRESTACAO_SERV",
                                      "NFS_FK_MUNICIPIO_PRES_SERV",
                                      "NFS_DATA_PRESTACAO_SERV",
                                      "NFS_DETALHAMENTO_SERV",
                                      "NFS_FK_ATIVIDADE_EMP"};

}  // namespace

void TfrmNFSe::ClonarNotaFiscal1Click() {
  const int64_t id = IdAtual();
  if (id == 0) return;
  TDBConnection& c = dm_.FDConexao;
  const TDBValue chave = TDBValue::Integer(id);
  auto nota = Registros(c, "select * from nfs where nfs_id = ? and nfs_fk_empresa = ?",
                        {chave, TDBValue::Integer(std::stoll(dm_.idEmpresa))});
  if (nota.empty()) return;
  // a copy of a note the municipality may have issued would be a second note of one service
  if (Texto(nota[0], "NFS_EMITIDA") == "4") throw std::runtime_error(EmDuvida(id, "cloná-la"));
  // The lines are read before the transaction starts; inside it there are only the new ids and the
  // inserts.
  auto linhas = Registros(
      c, "select * from nfs_servicos where nfserv_fk_nfs = ? order by nfserv_id", {chave});
  int64_t novo = 0;
  // the copy and its lines are one unit: all or nothing
  c.StartTransaction();
  try {
    novo = dm_.geraID("GERA_ID_NFS");
    TRegistro r;
    // A column the table does not have is skipped, so the copy also works on a row without it. A
    // new column is not copied until it is added to kComposicaoNFS.
    for (const char* campo : kComposicaoNFS)
      if (nota[0].count(campo)) r[campo] = nota[0].at(campo);
    // These three are set after the copy: an id of its own, state "0" so that it can be edited and
    // sent, and today by the issuer's clock as the launch date.
    r["NFS_ID"] = TDBValue::Integer(novo);
    r["NFS_EMITIDA"] = TDBValue::Text("0");
    r["NFS_DATA_LANCAMENTO"] = TDBValue::Date(AgoraDoEmitenteNFSe(dm_).DateOnly());
    Insere(c, "nfs", r);
    // The loop variable is a copy on purpose: its key and its link to the note are replaced, while
    // the other columns of the line go over unchanged.
    for (TRegistro l : linhas) {
      l["NFSERV_ID"] = TDBValue::Integer(dm_.geraID("GERA_ID_NFS_SERVICOS"));
      l["NFSERV_FK_NFS"] = TDBValue::Integer(novo);
      Insere(c, "nfs_servicos", l);
    }
    c.Commit();
  } catch (const std::exception& e) {
    c.Rollback();
    throw std::runtime_error(std::string("Erro ao clonar a NFS-e. ") + e.what());
  }
  FiltraDados();
  // Selects the copy if the current filter shows it; otherwise the first row is selected, and the
  // message still gives the new id.
  Seleciona(novo);
  TMensagem::Confirmacao("NFS-e clonada com sucesso! Nova NFS-e ID: " + std::to_string(novo));
}

void TfrmNFSe::EnviarEmail1Click() {
  const int64_t id = IdAtual();
  if (id == 0) return;
  const TDBValue empresa = TDBValue::Integer(std::stoll(dm_.idEmpresa));
  // The outer joins keep the note in the result when its taker or company is missing, so the
  // operator gets the message about the address instead of no reaction at all.
  auto r = Registros(dm_.FDConexao,
                     "select n.nfs_emitida, n.nfs_numero, n.nfs_xml_nota, n.nfs_ambiente, "
                     "n.nfs_dest_id, d.dest_email, e.emp_razao from nfs n left outer join "
                     "destinatario d on (d.dest_id = n.nfs_dest_id) left outer join empresa e on "
                     "(e.emp_id = n.nfs_fk_empresa) where n.nfs_id = ? and n.nfs_fk_empresa = ?",
                     {TDBValue::Integer(id), empresa});
  if (r.empty()) return;
  const std::string situacao = Texto(r[0], "NFS_EMITIDA");
  if (situacao != "1" && situacao != "2")
    throw std::runtime_error("Somente uma NFS-e emitida ou cancelada pode ser enviada por e-mail.");
  const std::string para = Texto(r[0], "DEST_EMAIL");
  if (para.empty()) throw std::runtime_error("O destinatário da NFS-e não tem e-mail cadastrado.");
  TContaEmail conta;
  // The account is loaded first and checked for completeness only if the loading succeeded. This
  // and the other preconditions come before the question, so nobody confirms a message that cannot
  // be sent.
  if (!conta.Carrega(dm_.FDConexao, dm_.idEmpresa) || !conta.Completa())
    throw std::runtime_error(
        "Conta de e-mail da empresa não configurada!\r"
        "Para informar: Tela Inicial -> Menu Gerenciamento -> Configuração do Sistema.");
  if (!FabricaDANFSe) throw std::runtime_error("A impressão do DANFSe não está disponível.");
  // Collects further addresses of the taker for copies: only those with situation 'A', and empty
  // ones are skipped. A note without a taker id has none.
  std::vector<std::string> copias;
  if (!Valor(r[0], "NFS_DEST_ID").IsNull())
    for (const TRegistro& e : Registros(dm_.FDConexao,
                                        "select destemail_email from destinatario_email where "
                                        "destemail_fk_dest = ? and destemail_situacao = 'A' "
                                        "order by destemail_id",
                                        {Valor(r[0], "NFS_DEST_ID")}))
      if (!Texto(e, "DESTEMAIL_EMAIL").empty()) copias.push_back(Texto(e, "DESTEMAIL_EMAIL"));
  const std::string numero = Texto(r[0], "NFS_NUMERO");
  if (!TMensagem::Pergunta("Enviar a NFS-e " + numero + " por e-mail para " + para + "?")) return;

  TVUDiDezu mail;
  mail.SMTP().Config = conta.ConfigSMTP(true);
  // The sender's address is trimmed and lower-cased before use.
  mail.From = QString::fromStdString(Trim(conta.CONFIGEMAIL_CONTA_EMAIL)).toLower().toStdString();
  mail.FromName = Texto(r[0], "EMP_RAZAO");
  TRAZeROVaZ comp;
  std::unique_ptr<TRAZeROVaZDANFSeClass> danfse = FabricaDANFSe();
  // the PDF is made for this message only, in a folder of its own removed after it
  QTemporaryDir pasta(QDir::tempPath() + "/tessaly-danfse-XXXXXX");
  // QTemporaryDir reports a folder it could not create through isValid only, so without this test
  // the PDF path would be unusable.
  if (!pasta.isValid()) throw std::runtime_error("Não foi possível criar a pasta do DANFSe.");
  danfse->SetPathPDF(pasta.path().toStdString());
  // Detaches both helpers on every way out. danfse is destroyed before comp, so comp must not keep
  // pointing at it.
  struct TSolta {
    TRAZeROVaZ& c;
    ~TSolta() {
      c.SetDANFSE(nullptr);
      c.SetMAIL(nullptr);
    }
  } solta{comp};
  PreparaNota(comp, *danfse, r[0]);
  comp.SetMAIL(&mail);
  if (comp.NotasFiscais().Count() == 0)
    throw std::runtime_error("A NFS-e não tem o XML da nota guardado.");
  // Kept in a local because the call below receives its address. For note 900 in state "2" the
  // sentence ends in "[900], cancelada.".
  const std::vector<std::string> corpo = {
      "Você está recebendo em anexo o arquivo XML e o DANFSe referente à Nota Fiscal de Serviço "
      "Eletrônica de número [" +
          numero + "]" + (situacao == "2" ? ", cancelada." : "."),
      "", Texto(r[0], "EMP_RAZAO")};
  try {
    // The copies are passed as a pointer: null when the taker has no further address, the list
    // otherwise.
    comp.NotasFiscais()[0].EnviarEmail(para, "NFS-e " + numero + " - " + Texto(r[0], "EMP_RAZAO"),
                                       &corpo, true, copias.empty() ? nullptr : &copias, nullptr,
                                       nullptr, false);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Não foi possível enviar o e-mail para ") + para + ": " +
                             e.what());
  }
  TMensagem::Confirmacao("E-mail enviado com sucesso para " + para + "!");
}

void TfrmNFSe::ConsultarNFSe1Click() {
  const int64_t id = IdAtual();
  if (id == 0) return;
  TRAZeROVaZ comp;
  ConfigurandoNFSe(dm_, comp);
  if (AposConfigurar) AposConfigurar(comp);
  TEmissaoNFSe run(dm_.caminhoBaseDados, dm_.idEmpresa);
  std::string mensagem;
  const auto erros = run.Consulta(dm_, comp, id, mensagem);
  // The list is refreshed before errors are thrown, since the consultation may have changed the
  // note even if it reported a problem.
  FiltraDados();
  Seleciona(id);
  std::string texto;
  // Several errors become one message with a line each; an empty text means there was none.
  for (const auto& e : erros) texto += (texto.empty() ? "" : "\r\n") + e.Motivo;
  if (!texto.empty()) throw std::runtime_error(texto);
  // The title depends on an exact match with the text Consulta returns. Changing that text there
  // without changing it here loses the "Cancelada" title.
  if (mensagem == "Nota Fiscal Cancelada!")
    TMensagem::Exibe("Cancelada", mensagem, TMsgIcone::miInformacao);
  else if (!mensagem.empty())
    TMensagem::Exibe(TMensagem::kConfirmacao, mensagem, TMsgIcone::miInformacao);
}

bool TfrmNFSe::LiquidaEmDuvida() {
  // Returns true when a settling is running or has just been started, and false when no note is in
  // doubt.
  if (consultando_) return true;
  const auto n = Registros(dm_.FDConexao,
                           "select count(*) as n from nfs where nfs_fk_empresa = ? and "
                           "nfs_emitida = '4'",
                           {TDBValue::Integer(std::stoll(dm_.idEmpresa))});
  // The count avoids starting a thread and disabling the screen when there is nothing to settle.
  if (n.empty() || Valor(n[0], "N").AsInteger() == 0) return false;
  const std::string caminho =
      dm_.caminhoBaseDados.empty() ? dm_.FDConexao.Database : dm_.caminhoBaseDados;
  const std::string empresa = dm_.idEmpresa;
  // The hook is copied here, like the path and the company, so that the worker does not read them
  // from the dialog.
  auto prepara = AposConfigurar;
  // Set before AtualizaBotoes, which disables the actions because of it, and before the thread
  // starts.
  consultando_ = true;
  lblConsultando->setVisible(true);
  AtualizaBotoes();
  // Assigning to a std::thread that is still joinable ends the program, so an earlier one is
  // joined first.
  if (consulta_.joinable()) consulta_.join();
  // a run of its own (connection and component) in the background; the list waits for it
  consulta_ = std::thread([this, caminho, empresa, prepara] {
    std::vector<TErroNFSe> erros;
    try {
      TEmissaoNFSe run(caminho, empresa);
      run.AposConfigurar = prepara;
      // The run watches this flag and the destructor raises it. The pointer stays valid because
      // the destructor joins the thread before the members are destroyed.
      run.Pare = &pare_;
      erros = run.CompletaEmDuvida();
    } catch (const std::exception& e) {
      // An exception must not leave the thread's function, so it becomes an entry with id 0 and is
      // shown with the others.
      erros.push_back({0, e.what()});
    }
    // The queued call runs on the interface thread, where widgets may be touched, and carries its
    // own copy of the errors.
    QMetaObject::invokeMethod(
        this,
        [this, erros] {
          if (consulta_.joinable()) consulta_.join();
          // Cleared before FiltraDados, which ends in AtualizaBotoes; with the flag still set the
          // buttons would stay disabled.
          consultando_ = false;
          lblConsultando->setVisible(false);
          Protegido([this] { FiltraDados(); });
          std::string texto;
          for (const auto& e : erros) texto += (texto.empty() ? "" : "\r\n") + e.Motivo;
          if (!texto.empty()) TMensagem::Atencao(texto);
          if (OnEmDuvidaLiquidadas) OnEmDuvidaLiquidadas();
        },
        Qt::QueuedConnection);
  });
  return true;
}

std::string TfrmNFSe::RpsOcupadoAtual() const {
  // Reads the raw field from the loaded list, not from the database; an empty result means no
  // selection or no other note holding the RPS.
  const int l = gridPrincipal->currentRow();
  if (l < 0 || l >= static_cast<int>(linhas_.size())) return "";
  return Texto(linhas_[static_cast<size_t>(l)], "NFS_RPS_OCUPADO");
}

std::string TfrmNFSe::AvisoMunicipioMudou() {
  const TRegistro empresa = PesquisaEmpresa(dm_, dm_.idEmpresa);
  const std::string atual = Texto(empresa, "MI_CODIGO");
  // Without a municipality code for the company there is nothing to compare with, and the empty
  // text tells showEvent to stay silent.
  if (atual.empty()) return "";
  // Finds the notes in doubt that were sent to another municipality than the current one. The
  // codes are compared as text, hence the casts, and the outer joins keep a note whose
  // municipality is not in the table.
  const auto notas = Registros(
      dm_.FDConexao,
      "select n.nfs_id, n.nfs_rps_reservado, n.nfs_provedor_envio, n.nfs_versao_envio, "
      "m.mi_nome, uf.uf_sigla from nfs n left outer join municipios_ibge m on (m.mi_codigo = "
      "cast(n.nfs_municipio_envio as varchar(20))) left outer join uf on (uf.uf_id = m.mi_fk_uf) "
      "where n.nfs_fk_empresa = ? and n.nfs_emitida = '4' and n.nfs_municipio_envio is not null "
      "and cast(n.nfs_municipio_envio as varchar(20)) <> ? order by n.nfs_id",
      {TDBValue::Integer(std::stoll(dm_.idEmpresa)), TDBValue::Text(atual)});
  if (notas.empty()) return "";
  std::string texto =
      "O município da empresa mudou. Estas NFS-e em dúvida foram enviadas a outro município e "
      "continuam sendo consultadas (e canceladas) lá, com o provedor a que foram enviadas:";
  for (const TRegistro& n : notas) {
    const std::string uf = Texto(n, "UF_SIGLA");
    // Gives one line for each note, with id, RPS, provider, version and city; the slash is added
    // only when the state's abbreviation is known.
    texto += "\r- NFS-e ID " + Texto(n, "NFS_ID") + " (RPS " + Texto(n, "NFS_RPS_RESERVADO") +
             "): " + Texto(n, "NFS_PROVEDOR_ENVIO") + " " + Texto(n, "NFS_VERSAO_ENVIO") + ", " +
             Texto(n, "MI_NOME") + (uf.empty() ? "" : "/" + uf);
  }
  return texto;
}

void TfrmNFSe::LiberarRps1Click() {
  const int64_t id = IdAtual();
  if (id == 0) return;
  // No bounds test is needed: IdAtual returned an id, so the current row lies inside linhas_. The
  // row is copied because FiltraDados replaces the list further down.
  const int l = gridPrincipal->currentRow();
  const TRegistro r = linhas_[static_cast<size_t>(l)];
  const std::string ocupado = Texto(r, "NFS_RPS_OCUPADO");
  if (Texto(r, "NFS_EMITIDA") != "4" || ocupado.empty())
    throw std::runtime_error(
        "Somente uma NFS-e em dúvida cujo RPS a prefeitura guarda para outro "
        "serviço tem o RPS liberado.");
  // Same split as in RpsOcupado: "900|250" gives note 900 and the value 250,00, and without a bar
  // the question omits the value.
  const size_t barra = ocupado.find('|');
  const std::string valor = barra == std::string::npos
                                ? ""
                                : TDecimal::FromString(ocupado.substr(barra + 1)).Format(2, ',');
  const std::string rps = Texto(r, "NFS_RPS_RESERVADO");
  if (!TMensagem::Pergunta(
          "A prefeitura guarda para o RPS " + rps + " a NFS-e " + ocupado.substr(0, barra) +
          (valor.empty() ? "" : ", de " + valor) + ", que não é esta nota (ID " +
          std::to_string(id) + ", de " + Numero(r, "NFS_VALOR_TOTAL_SERVICOS").Format(2, ',') +
          ").\r\rLiberar o RPS " + rps +
          "? A nota mantém seus dados, recebe um novo número de RPS e pode ser emitida; o RPS " +
          rps + " não será enviado de novo."))
    return;
  TEmissaoNFSe run(dm_.caminhoBaseDados, dm_.idEmpresa);
  std::string mensagem;
  // mensagem serves both outcomes: it is thrown as the error when the release is refused and shown
  // as the confirmation when it succeeds. The refresh comes before either, so the list already
  // shows the result.
  const bool liberado = run.LiberaRps(dm_, id, mensagem);
  FiltraDados();
  Seleciona(id);
  if (!liberado) throw std::runtime_error(mensagem);
  TMensagem::Confirmacao(mensagem);
}

void TfrmNFSe::Ocorrencias1Click() {
  const int64_t id = IdAtual();
  if (id == 0) return;
  const std::vector<std::string> ocorrencias = OcorrenciasNFSe(dm_, id);
  // With nothing to list, a short message replaces the dialog, so the operator does not face an
  // empty window.
  if (ocorrencias.empty()) {
    TMensagem::Exibe("Ocorrências", "A NFS-e ID " + std::to_string(id) + " não tem ocorrências.",
                     TMsgIcone::miInformacao);
    return;
  }
  TfrmNFeOcorrencias f(this);
  f.lblInfo->setText(QString::fromUtf8("Ocorrências NFS-e"));
  if (AoAbrirOcorrencias) AoAbrirOcorrencias(f);
  f.ChamaForm(TFormulario::tNFSe, ocorrencias);
  raise();
}
