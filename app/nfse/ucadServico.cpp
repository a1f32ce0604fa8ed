/*
 * Describes the service register to the shared form TfrmCadastro and adds the rules for the
 * municipal taxation code. Definicao supplies the fields, searches, messages and defaults; the
 * constructor then finds out which form of code the company's provider takes and shows it beside
 * the field, with matching suggestions. The form and the provider name found there are kept for
 * the form's lifetime, and AntesDeGravar checks the code against them. An empty provider name
 * means that none was found, and the code is then not checked.
 */
#include "app/nfse/ucadServico.h"

#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

#include "app/core/udm.h"
#include "app/nfse/CodigoServicoProvedor.h"
#include "app/nfse/uconfigurandonfse.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/tables/ItemListaServico.h"
#include "platform/ZUZaUtil.h"

TfrmCadServico* frmCadServico = nullptr;

// Static because the constructor passes its result to the base class, at a moment when no
// TfrmCadServico exists yet.
TDefCadastro TfrmCadServico::Definicao(Tdm& dm) {
  using TT = TTipoControle;
  TDefCadastro d;
  d.Nome = "frmCadServico";
  d.Titulo = "Cadastro de Serviços";
  d.cds = &dm.cdsServico;
  d.CampoChave = "SERV_ID";
  d.ProcedimentoChave = "GERA_ID_SERVICO";
  d.CampoEmpresa = "SERV_FK_EMPRESA";
  d.CampoSituacao = "SERV_SITUACAO";
  d.FiguraSituacaoX = 25;
  d.SituacaoPrimeira = true;
  d.SelectBase = "select * from servico s where s.serv_fk_empresa = :pEmpresa";
  // The base select already has its where clause with the company, which is why the filter and
  // search fragments below begin with " and".
  d.BaseEmpresa = d.BaseTemWhere = true;
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " and s.serv_situacao = ";
  // The numeric id is cast to text so that it can be searched with "like", as the other two
  // columns are.
  d.Pesquisa = {{"ID", " and CAST(s.SERV_ID AS VARCHAR(20)) like "},
                {"Identificador", " and s.SERV_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição", " and s.SERV_DESCRICAO COLLATE WIN_PTBR like "}};
  d.ModoInicial = TModoPesquisa::mpComecaCom;
  const auto E = CampoEdit;
  d.Campos = {
      E("edtCodigo", "SERV_CODIGO", "Identificação *", 30),
      E("edtDescricao", "SERV_DESCRICAO", "Descrição *", 200),
      E("edtValorUnitario", "SERV_VALOR_UNITARIO", "Valor Unitário", 0),
      {"cbSituacao",
       "SERV_SITUACAO",
       "Situação",
       TT::tcCombo,
       0,
       {{"Ativo", "A"}, {"Inativo", "I"}}},
      E("edtAliqISS", "SERV_ISS_ALIQUOTA", "Alíq. ISS %", 0),
      E("edtAliqPIS", "SERV_ALIQ_PIS", "Alíq. Pis %", 0),
      E("edtAliqCOFINS", "SERV_ALIQ_COFINS", "Alíq. Cofins %", 0),
      E("edtCodTributacao", "SERV_COD_TRIBUTACAO_MUNICIPIO", "Código Tributação Municipio *", 50),
      E("edtAliqINSS", "SERV_ALIQ_INSS", "Alíq. INSS %", 0),
      E("edtAliqIR", "SERV_IRRF", "Alíq. IR %", 0),
      E("edtAliqCSLL", "SERV_ALIQ_CSLL", "Alíq. CSLL %", 0),
      {"chkInformaImposto",
       "SERV_INFORMA_VR_IMPOSTO",
       "Lei Transparência",
       TT::tcCheck,
       0,
       {{"Informar valor dos imposto na nota.", "S"}, {"", "N"}}},
      E("edtAliqImposto", "SERV_ALIQ_IMPOSTO", "Alíquota %", 0),
  };
  d.ColunasLista = {{"SERV_SITUACAO", "Situação"},
                    {"SERV_ID", "ID"},
                    {"SERV_CODIGO", "Identificador"},
                    {"SERV_DESCRICAO", "Descrição"},
                    {"SERV_COD_TRIBUTACAO_MUNICIPIO", "Código Tributação"}};
  // These are the fields whose labels carry an asterisk; a change to this list should be matched
  // in the labels above.
  d.Obrigatorios = {{"edtCodigo", "Informe um Identificador antes de gravar."},
                    {"edtDescricao", "Informe Descrição antes de gravar."},
                    {"edtCodTributacao", "Informe o Código da Tributação do Município."}};
  d.FalhaGravar = [](const std::string& c) { return "Erro: Verifique os dados digitados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o Serviço Selecionado selecionado?\rIdentificador: " +
           c.FieldByName("SERV_CODIGO").AsString() +
           "\rDescrição: " + c.FieldByName("SERV_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o Serviço. ";
  d.CampoRetorno = "SERV_ID";
  d.Guardado = true;
  d.FocoNovo = "edtCodigo";
  // A new row starts with zeros in these values and with "N" for the tax information, which is the
  // unchecked value of its check box.
  d.Padroes = {{"SERV_VALOR_UNITARIO", "0"},
               {"SERV_ISS_ALIQUOTA", "0"},
               {"SERV_ALIQ_PIS", "0"},
               {"SERV_ALIQ_COFINS", "0"},
               {"SERV_INFORMA_VR_IMPOSTO", "N"}};
  return d;
}

TfrmCadServico::TfrmCadServico(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {
  resize(960, 620);
  // the form of code the company's provider takes
  std::string motivo;
  // A failure to find the provider must not keep the register from opening. Whether it comes as a
  // returned text or as an exception, it ends in motivo; provedor_ stays empty and forma_ keeps
  // its initial LC 116 item form. The component is needed only for this lookup and is gone at the
  // end of the block.
  try {
    TRAZeROVaZ comp;
    motivo = ProcuraProvedorDaEmpresa(dm, comp);
    if (motivo.empty()) {
      forma_ = FormaCodigoServicoDoProvedor(comp);
      provedor_ = comp.Configuracoes().Geral().xProvedor();
    }
  } catch (const std::exception& e) {
    motivo = e.what();
  }
  auto* edt = qobject_cast<QLineEdit*>(Controle("edtCodTributacao"));
  lblFormaCodigo = new QLabel(this);
  lblFormaCodigo->setObjectName("lblFormaCodigo");
  lblFormaCodigo->setWordWrap(true);
  const std::string texto =
      !provedor_.empty()
          ? "O provedor de NFS-e da empresa (" + provedor_ + ") recebe o " +
                DescricaoFormaCodigoServico(forma_) +
                (forma_ == TFormaCodigoServico::fcsItemLC116
                     ? "; um código de tributação nacional (ex.: 010501) é convertido no seu item."
                     : ".")
          : "Provedor de NFS-e da empresa não encontrado (" + Trim(motivo) +
                "): o código é gravado como digitado.";
  lblFormaCodigo->setText(QString::fromStdString(texto));
  int linha = -1;
  QFormLayout::ItemRole papel{};
  // linha stays -1 when the field is missing or is not directly in the form layout; the label then
  // goes to the end of the data area. Otherwise it is inserted just below the field: with the
  // field in row 7, it becomes row 8.
  if (edt && formDados_) formDados_->getWidgetPosition(edt, &linha, &papel);
  if (linha >= 0)
    formDados_->insertRow(linha + 1, QString(), lblFormaCodigo);
  else if (layoutDados_)
    layoutDados_->addWidget(lblFormaCodigo);
  // The suggestions and the tooltip need the field itself; the label above is useful without it.
  if (!edt) return;
  // the codes of that form the program knows: the LC 116 sub-items (for the national form, the
  // first four digits of its codes, which the operator completes with the subdivision)
  auto* modelo = new QStandardItemModel(this);
  for (const auto& [item, descricao] : ItensListaServico()) {
    // For the national form the separator at position 2 is dropped: "01.05" gives "01" + "05" =
    // "0105". The cut relies on items written as two digits, one separator and two digits.
    const std::string codigo = forma_ == TFormaCodigoServico::fcsTributacaoNacional
                                   ? item.substr(0, 2) + item.substr(3, 2)
                                   : item;
    auto* i = new QStandardItem(QString::fromStdString(codigo + " - " + descricao));
    // The code is stored apart from the visible "code - description" text. The completer matches
    // on this role and also inserts it, so choosing a suggestion puts only the code in the field,
    // while the popup still shows the description.
    i->setData(QString::fromStdString(codigo), Qt::UserRole);
    modelo->appendRow(i);
  }
  auto* completa = new QCompleter(modelo, this);
  completa->setObjectName("completaCodigo");
  completa->setCompletionRole(Qt::UserRole);
  completa->setCaseSensitivity(Qt::CaseInsensitive);
  completa->setMaxVisibleItems(12);
  edt->setCompleter(completa);
  edt->setToolTip(QString::fromStdString(
      forma_ == TFormaCodigoServico::fcsTributacaoNacional
          ? "Código de tributação nacional: item, subitem e desdobro (6 dígitos, ex.: 010501)"
          : "Item da lista de serviços da LC 116 (ex.: 01.05)"));
}

void TfrmCadServico::AntesDeGravar() {
  // Without a provider there is no form to check against, so the code is saved as typed, as the
  // label tells the operator.
  if (provedor_.empty()) return;
  TClientDataSet& ds = DataSet();
  // a row saved before keeps its code until the code itself is changed
  TField& campo = ds.FieldByName("SERV_COD_TRIBUTACAO_MUNICIPIO");
  // An inserted row is always checked. For an existing row, only a changed code is: editing just
  // the description of an old service passes even if its code would be refused today.
  if (ds.State() != TDataSetState::dsInsert && campo.OldValue().AsString() == campo.AsString())
    return;
  const TCodigoServicoProvedor c = CodigoServicoParaProvedor(
      forma_, provedor_, ds.FieldByName("SERV_COD_TRIBUTACAO_MUNICIPIO").AsString(),
      NomeServicoNFSe(ds.FieldByName("SERV_CODIGO").AsString(),
                      ds.FieldByName("SERV_DESCRICAO").AsString()));
  // An empty Codigo means refusal, with the text to show in Recusa. The focus moves first because
  // the exception ends the method, and the operator should land on the field to correct.
  if (!c.Codigo) {
    Foca("edtCodTributacao");
    throw ECadastro(c.Recusa);
  }
  // the national code kept as its six digits ("01.05.01" -> "010501")
  if (forma_ == TFormaCodigoServico::fcsTributacaoNacional &&
      ds.FieldByName("SERV_COD_TRIBUTACAO_MUNICIPIO").AsString() != *c.Codigo)
    ds.FieldByName("SERV_COD_TRIBUTACAO_MUNICIPIO").SetAsString(*c.Codigo);
}

void TfrmCadServico::btnSelecionarClick() {
  TClientDataSet& ds = DataSet();
  // The state is read only when there is a current row; with a closed or empty dataset the
  // decision is left to the shared behaviour. Raising before the base call keeps an inactive
  // service from being returned to the caller.
  if (ds.Active() && !ds.IsEmpty() && ds.FieldByName("SERV_SITUACAO").AsString() == "I")
    throw ECadastro(kInativo);
  TfrmCadastro::btnSelecionarClick();
}
