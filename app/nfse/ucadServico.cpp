#include "app/nfse/ucadServico.h"

#include "app/core/udm.h"

TfrmCadServico* frmCadServico = nullptr;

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
  d.BaseEmpresa = d.BaseTemWhere = true;
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " and s.serv_situacao = ";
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
  d.Padroes = {{"SERV_VALOR_UNITARIO", "0"},
               {"SERV_ISS_ALIQUOTA", "0"},
               {"SERV_ALIQ_PIS", "0"},
               {"SERV_ALIQ_COFINS", "0"},
               {"SERV_INFORMA_VR_IMPOSTO", "N"}};
  return d;
}

TfrmCadServico::TfrmCadServico(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {
  resize(960, 620);
}

void TfrmCadServico::btnSelecionarClick() {
  TClientDataSet& ds = DataSet();
  if (ds.Active() && !ds.IsEmpty() && ds.FieldByName("SERV_SITUACAO").AsString() == "I")
    throw ECadastro(kInativo);
  TfrmCadastro::btnSelecionarClick();
}
