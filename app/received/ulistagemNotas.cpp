#include "app/received/ulistagemNotas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/received/internal/TelaFerramenta.h"
#include "platform/data/TFormatoExibicao.h"
#include "platform/report/Report.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;

namespace {

TDateTime DeQDate(const QDate& d) { return TDateTime::EncodeDate(d.year(), d.month(), d.day()); }

std::string Data(const QDate& d) { return d.toString("dd/MM/yyyy").toStdString(); }

// A text as a report string expression.
std::string Literal(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
  return r + "'";
}

// The listing's columns, as the template reads them.
struct TColuna {
  const char* nome;
  TReportFieldType tipo;
  int tamanho;
};
const TColuna kColunas[] = {{"NF_ID", TReportFieldType::ftInteger, 0},
                            {"NF_NUMERO", TReportFieldType::ftString, 9},
                            {"NF_SERIE", TReportFieldType::ftString, 3},
                            {"NF_NATUREZA_OPERACAO", TReportFieldType::ftString, 60},
                            {"NF_DEST_RAZAO_SOCIAL", TReportFieldType::ftString, 60},
                            {"NF_CHAVE_NFE", TReportFieldType::ftString, 44},
                            {"NF_DATA_LANCAMENTO", TReportFieldType::ftDateTime, 0},
                            {"NF_DATA_EMISSAO", TReportFieldType::ftDateTime, 0},
                            {"NF_EMITIDA", TReportFieldType::ftString, 1},
                            {"NF_VALOR_TOTAL_NF", TReportFieldType::ftFloat, 0},
                            {"SITUACAO", TReportFieldType::ftString, 11}};

}  // namespace

TfrmListagemNotas::TfrmListagemNotas(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  cdsListagemNFe.SetConnection(&dm.FDConexao);
  setObjectName("frmListagemNotas");
  setWindowTitle("Listagem de Notas Fiscais");
  setStyleSheet("#frmListagemNotas { background-color: white; }");
  // the report preview of the program (a PDF in the preview folder when none is installed)
  MostraRelatorio = [](TReport& r) { r.ShowPreparedReport(); };
  auto* raiz = new QVBoxLayout(this);

  auto* cab = new QFrame;
  cab->setObjectName("pnCabecalho");
  cab->setStyleSheet(
      "#pnCabecalho { background-color: rgb(45, 62, 80); } QLabel, QPushButton { color: white; }");
  auto* h = new QHBoxLayout(cab);
  auto* textos = new QVBoxLayout;
  auto* titulo = new QLabel("Listagem de Notas Fiscais");
  titulo->setObjectName("lblTitulo");
  QFont f = titulo->font();
  f.setPointSize(f.pointSize() + 3);
  f.setBold(true);
  titulo->setFont(f);
  lblEmpresaAtiva = new QLabel("Empresa ativa: ");
  lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
  textos->addWidget(titulo);
  textos->addWidget(lblEmpresaAtiva);
  h->addLayout(textos, 1);
  btnFecharTopo = new QPushButton("X");
  btnFecharTopo->setObjectName("btnFecharTopo");
  btnFecharTopo->setFlat(true);
  btnFecharTopo->setAutoDefault(false);
  h->addWidget(btnFecharTopo, 0, Qt::AlignTop);
  raiz->addWidget(cab);

  auto* periodo = new QGroupBox(" Período ");
  auto* gp = new QGridLayout(periodo);
  cbData = new QComboBox;
  cbData->setObjectName("cbData");
  cbData->addItems({"Data de Lançamento", "Data de Emissão"});
  edtDe = tela_ferramenta::CriaData("edtDe");
  edtAte = tela_ferramenta::CriaData("edtAte");
  gp->addWidget(cbData, 0, 0, 1, 4);
  gp->addWidget(new QLabel("De"), 1, 0);
  gp->addWidget(edtDe, 1, 1);
  gp->addWidget(new QLabel("Até"), 1, 2);
  gp->addWidget(edtAte, 1, 3);
  raiz->addWidget(periodo);

  auto* situacoes = new QGroupBox(" Situações ");
  auto* gs = new QGridLayout(situacoes);
  auto caixa = [](const char* nome, const char* texto) {
    auto* c = new QCheckBox(QString::fromUtf8(texto));
    c->setObjectName(nome);
    return c;
  };
  cbkTodas = caixa("cbkTodas", "Todas");
  cbkNaoEmitidas = caixa("cbkNaoEmitidas", "Não Emitidas");
  cbkEmitidas = caixa("cbkEmitidas", "Emitidas");
  cbkCanceladas = caixa("cbkCanceladas", "Canceladas");
  cbkDenegadas = caixa("cbkDenegadas", "Denegadas");
  cbkTodas->setChecked(true);
  gs->addWidget(cbkTodas, 0, 0);
  int c = 0;
  for (QCheckBox* b : {cbkNaoEmitidas, cbkEmitidas, cbkCanceladas, cbkDenegadas})
    gs->addWidget(b, 1, c++);
  raiz->addWidget(situacoes);

  auto* ordenacao = new QGroupBox(" Ordenação ");
  auto* go = new QHBoxLayout(ordenacao);
  cbOrdenacao = new QComboBox;
  cbOrdenacao->setObjectName("cbOrdenacao");
  cbOrdenacao->addItems({"Número Nota", "Destinatário", "Valor"});
  go->addWidget(cbOrdenacao);
  raiz->addWidget(ordenacao);
  raiz->addStretch(1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  btnImprimir = new QPushButton("Imprimir");
  btnImprimir->setObjectName("btnImprimir");
  btnFechar = new QPushButton("Fechar");
  btnFechar->setObjectName("btnFechar");
  for (QPushButton* b : {btnImprimir, btnFechar}) {
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  raiz->addLayout(botoes);

  auto atencao = [](std::function<void()> acao) {
    return [acao] {
      try {
        acao();
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    };
  };
  connect(cbkTodas, &QCheckBox::clicked, this, [this] { cbkTodasClick(); });
  for (QCheckBox* b : {cbkNaoEmitidas, cbkEmitidas, cbkCanceladas, cbkDenegadas})
    connect(b, &QCheckBox::clicked, this, [this] { cbkNaoEmitidasClick(); });
  connect(btnImprimir, &QPushButton::clicked, this, atencao([this] { btnImprimirClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
  connect(btnFecharTopo, &QPushButton::clicked, this, [this] { btnFecharClick(); });

  cbData->setCurrentIndex(1);
  resize(std::max(635, minimumSizeHint().width()), std::max(410, minimumSizeHint().height()));
}

TfrmListagemNotas::~TfrmListagemNotas() = default;

void TfrmListagemNotas::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrou_) return;
  mostrou_ = true;
  FormShow();
}

void TfrmListagemNotas::FormShow() {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
}

void TfrmListagemNotas::cbkTodasClick() {
  if (!cbkTodas->isChecked()) return;
  for (QCheckBox* b : {cbkNaoEmitidas, cbkEmitidas, cbkCanceladas, cbkDenegadas})
    b->setChecked(false);
}

void TfrmListagemNotas::cbkNaoEmitidasClick() {
  for (QCheckBox* b : {cbkNaoEmitidas, cbkEmitidas, cbkCanceladas, cbkDenegadas})
    if (b->isChecked()) {
      cbkTodas->setChecked(false);
      return;
    }
}

bool TfrmListagemNotas::CarregaInformacoes() {
  // the status codes and texts are the screen's own; the company and the dates are bound
  std::string sql =
      "select nf.*, case when nf.nf_emitida = '0' then 'Não Emitida' when nf.nf_emitida = '1' "
      "then 'Emitida' when nf.nf_emitida = '2' then 'Cancelada' when nf.nf_emitida = '5' then "
      "'Denegada' end as Situacao from nf where nf.NF_FK_EMPRESA = :pEmpresa";
  sql += cbData->currentIndex() == 0 ? " and nf.nf_data_lancamento between :pDe and :pAte"
                                     : " and nf.nf_data_emissao between :pDe and :pAte";
  std::string situacoes;
  const std::pair<QCheckBox*, const char*> caixas[] = {
      {cbkNaoEmitidas, "'0'"}, {cbkEmitidas, "'1'"}, {cbkCanceladas, "'2'"}, {cbkDenegadas, "'5'"}};
  for (const auto& [b, codigo] : caixas)
    if (b->isChecked()) situacoes += (situacoes.empty() ? "" : ",") + std::string(codigo);
  if (!situacoes.empty()) sql += " and NF_EMITIDA IN(" + situacoes + ")";
  static const char* ordens[] = {" order by NF_NUMERO", " order by NF_DEST_RAZAO_SOCIAL",
                                 " order by NF_VALOR_TOTAL_NF"};
  sql += ordens[std::clamp(cbOrdenacao->currentIndex(), 0, 2)];
  TClientDataSet& l = cdsListagemNFe;
  l.Close();
  l.SetCommandText(sql);
  l.Params.ParamByName("pEmpresa") =
      TDBValue::Integer(idEmpresa.empty() ? -1 : std::stoll(idEmpresa));
  l.Params.ParamByName("pDe") = TDBValue::Date(DeQDate(edtDe->date()));
  l.Params.ParamByName("pAte") = TDBValue::Date(DeQDate(edtAte->date()));
  l.Open();
  return !l.IsEmpty();
}

std::string TfrmListagemNotas::TextoFiltro() const {
  return std::string(cbData->currentIndex() == 0 ? "de Lançamento no Período de: "
                                                 : "de Emissão no Período de: ") +
         Data(edtDe->date()) + " Até " + Data(edtAte->date());
}

void TfrmListagemNotas::PreencheDados() {
  TReportDataSet& d = frxDBDataset1;
  d.Close();
  d.ClearFields();
  for (const TColuna& c : kColunas) d.AddField(c.nome, c.tipo, c.tamanho);
  d.CreateDataSet();
  TClientDataSet& l = cdsListagemNFe;
  for (l.First(); !l.Eof(); l.Next()) {
    d.Append();
    for (const TColuna& c : kColunas) {
      const TDBValue v = l.FieldByName(c.nome).Value();
      if (v.IsNull()) continue;
      switch (c.tipo) {
        case TReportFieldType::ftInteger:
          d.SetField(c.nome, TReportValue(v.AsInteger()));
          break;
        case TReportFieldType::ftFloat:
          d.SetField(c.nome, TReportValue(v.AsDecimal()));
          break;
        case TReportFieldType::ftDateTime:
          d.SetField(c.nome, TReportValue(v.AsDateTime()));
          break;
        default:
          d.SetField(c.nome, TReportValue(v.AsString()));
      }
    }
    d.Post();
  }
  d.First();
}

void TfrmListagemNotas::btnImprimirClick() {
  // the rows live only for this run
  struct TFecha {
    TClientDataSet& l;
    ~TFecha() { l.Close(); }
  } fecha{cdsListagemNFe};
  if (!cbkTodas->isChecked() && !cbkNaoEmitidas->isChecked() && !cbkEmitidas->isChecked() &&
      !cbkCanceladas->isChecked() && !cbkDenegadas->isChecked())
    cbkTodas->setChecked(true);
  if (!CarregaInformacoes()) throw std::runtime_error(kNenhumaNota);
  const std::string modelo = TacUtils::PathEXE() + "Report/ListagemNFe.fr3";
  // a listing without its layout would be an empty page shown as if nothing were found
  if (!fs::exists(modelo))
    throw std::runtime_error("Arquivo de relatório não encontrado: " + modelo);
  frxReport.LoadFromFile(modelo);
  frxReport.FileName = modelo;
  PreencheDados();
  TDecimal total;
  TClientDataSet& l = cdsListagemNFe;
  for (l.First(); !l.Eof(); l.Next())
    total = total + l.FieldByName("NF_VALOR_TOTAL_NF").AsDecimal();
  frxReport.ClearDataSets();
  frxReport.AddDataSet(frxDBDataset1);
  frxReport.ClearVariables();
  frxReport.SetVariable("filtro", Literal(TextoFiltro()));
  frxReport.SetVariable("ValorTotal", Literal(FormataValorBR(total)));
  frxReport.PrepareReport(true);
  MostraRelatorio(frxReport);
}

void TfrmListagemNotas::btnFecharClick() { reject(); }
