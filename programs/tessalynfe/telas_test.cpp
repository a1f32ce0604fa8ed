// Geometry of every screen: each form of the registry below is opened offscreen at the size it
// opens with, every page of its tab widgets in turn, and checked as an operator would look at
// it: no label, button, check box or combo box narrower or lower than its text (a clipped or
// elided caption), no tab caption cut and no scroll arrows on a tab bar, no visible control
// outside the window or outside the widget that holds it, and the window no larger than a
// common 1366 x 768 screen.
//
// A new form joins by adding one row to Telas(): its name and a factory that builds it over
// the test's database and working context (TAmbiente), with its data as the operator would
// open it. Nothing else is needed.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <memory>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/ucaddestinatario.h"
#include "app/core/ucadempresa.h"
#include "app/core/ucadlocalretirada.h"
#include "app/core/ucadprodutos.h"
#include "app/core/ucadtransportadora.h"
#include "app/core/uconfigbase.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "app/core/udmCustVerdanta.h"
#include "app/core/ulogin.h"
#include "app/core/unfeocorrencias.h"
#include "app/core/uselempresa.h"
#include "app/core/utabelapreco.h"
#include "app/core/utrocasenha.h"
#include "app/nfe/uImporNFRefEdicao.h"
#include "app/nfe/ucadcartacorrecao.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/ucancelandonfe.h"
#include "app/nfe/ucannfeimportado.h"
#include "app/nfe/ucartacorrecao.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uemitirNfe.h"
#include "app/nfe/uexportacao.h"
#include "app/nfe/ugerarparcelas.h"
#include "app/nfe/ugerarqnfe.h"
#include "app/nfe/uimportandonfe.h"
#include "app/nfe/uinfodataemissaonfe.h"
#include "app/nfe/uinfolote.h"
#include "app/nfe/uinfopagamento.h"
#include "app/nfe/uinutilizacao.h"
#include "app/nfe/ujustificativacontingencianfe.h"
#include "app/nfe/ulistanfref.h"
#include "app/nfe/unfe.h"
#include "app/nfe/unfedadosadicao.h"
#include "app/nfe/unfref.h"
#include "app/nfe/upesquisanfeArqImportado.h"
#include "app/nfe/upesquisanfecartacorrecao.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "app/nfe/uprodutosnfe.h"
#include "app/nfe/uprodutosnfecomplemento.h"
#include "app/nfe/uresumonfe.h"
#include "app/nfe/uresumonfeimportado.h"
#include "app/nfe/utransmitirnfe.h"
#include "app/nfe/uvencimento.h"
#include "app/received/uConsultaCNPJEdge.h"
#include "app/received/uconfigintegracao.h"
#include "app/received/uconsultaNFePortal.h"
#include "app/received/uimportador.h"
#include "app/received/ulogintegracao.h"
#include "app/received/urelacaoicms.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"
#include "platform/web/testsupport/TPaginaFalsa.h"
#include "programs/tessalynfe/uprincipal.h"
#include "programs/tessalynfe/usobre.h"

namespace fs = std::filesystem;

namespace {

// What a form needs: a program folder with its settings, the suite's database connected, a
// company selected and a user loaded.
class TAmbiente {
 public:
  // Settings are written before VerificaConexaoBancoDados is called, and that call comes before
  // the inserts, which need the open connection. The globals are set last, so when a step throws
  // they are not left pointing at a half-built object; the destructor would not run in that case.
  TAmbiente() {
    TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
    TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
    TacUtils::escreveKey("sobreEnderecoWeb", "https://www.korvalis.example/tessaly");
    TacUtils::escreveKey("sobreTelefone", "(11) 4000-1234");
    // The exception leaves through the factory loop of the first test, so a missing database ends
    // the test at once instead of showing up as a geometry problem on some form.
    if (!dm_.VerificaConexaoBancoDados()) throw std::runtime_error("sem banco");
    TacUsuario::CriaUsuarioPadrao(dm_.FDConexao);
    // long texts, as real companies have
    TSQLQuery::Exec(dm_.FDConexao,
                    "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_fantasia, emp_situacao) "
                    "values (5, '12345678000195', ?, ?, 'A')",
                    {TDBValue::Text("Comércio de Máquinas e Equipamentos Paulista Ltda"),
                     TDBValue::Text("Máquinas Paulista")});
    // From here on the global points at this object's own member, so only one TAmbiente can be
    // current at a time. The forms must be built after this line and destroyed before the
    // destructor clears the pointer.
    dm = &dm_;
    // The global and the data module's field get the same id. It must stay equal to the emp_id
    // inserted above and to the literal 5 in the inserts of Produtos, DmNFe and ImportadaDeTeste,
    // or their rows would belong to another company.
    idEmpresa = dm_.idEmpresa = "5";
    tituloEmpresa = MontaTituloEmpresa("Comércio de Máquinas e Equipamentos Paulista Ltda",
                                       "Máquinas Paulista");
    // CriaUsuarioPadrao has to run first, because the user is loaded here by id from the same
    // connection. TfrmTrocaSenha later takes this object by reference.
    usuario = std::make_unique<TacUsuario>(dm_.FDConexao, "1");
  }
  // The invoice module was built over dm_ and the user over its connection, so both go first. The
  // globals outlive the object and are reset here, before the members dm_ and pasta are destroyed,
  // so that the next environment starts from a clean context.
  ~TAmbiente() {
    dmNFe_.reset();
    usuario.reset();
    dm = nullptr;
    LimpaContexto();
  }
  Tdm& Dm() { return dm_; }
  // A medicine with long texts and a price table holding it.
  void Produtos() {
    // The rows go in parent first: the NCM before the product that points at it, the product and
    // the price table before the value row that joins them. The ids are fixed, so call this once
    // per environment. DmNFe also inserts a product with prod_id 1, so a factory uses one or the
    // other, not both.
    for (const char* sql :
         {"insert into ncm (ncm_id, ncm_codigo, ncm_nome, ncm_status) values (1, '3004.90.99', "
          "'Outros medicamentos para uso humano', 'A')",
          "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
          "prod_situacao, prod_tipo_produto, prod_fk_ncm, prod_fk_unidade, "
          "prod_fk_origem_mercadoria, prod_cod_anvisa, prod_vr_max_med) values (1, 5, "
          "'MED-000123', 'Dipirona monoidratada 500 mg comprimidos caixa com 20', 'A', 'M', 1, "
          "1, '0', '1234567890123', 19.90)",
          "insert into tabela_preco (tp_id, tp_descricao, tp_situacao, tp_fk_empresa) values (1, "
          "'Farmácias do interior de São Paulo', 'A', 5)",
          "insert into tabela_preco_valores (tpv_id, tpv_fk_tabela_preco, tpv_fk_produto, "
          "tpv_valor_pj, tpv_valor_pf) values (1, 1, 1, 12.5, 14.9)",
          "insert into tabela_preco_rel_uf (tpuf_id, tpuf_fk_tabela_preco, tpuf_fk_uf) values "
          "(1, 1, 26)"})
      TSQLQuery::Exec(dm_.FDConexao, sql, {});
  }

  // The invoice data module over one stored invoice of the company (an export sale of one
  // item with an export detail, an instalment and a payment), as the invoice screens open it.
  TdmNFe& DmNFe() {
    // Factories call DmNFe() several times in a row, to load, to put a dataset in edit state and
    // to pass the module on. Returning the same object keeps that state between the calls and
    // stops the inserts below from running twice with the same ids.
    if (dmNFe_) return *dmNFe_;
    // These two are globals of the working context, set before the module is built and the invoice
    // loaded, so that whatever reads them during loading finds them filled.
    regimeTributarioEmpresa = "N";
    ufEmpresa = "SP";
    // Shorthand for the statements that have no parameters; the recipient below has two and calls
    // TSQLQuery directly.
    auto exec = [&](const std::string& sql) { TSQLQuery::Exec(dm_.FDConexao, sql, {}); };
    exec(
        "insert into operacao_fiscal (of_id, of_fk_empresa, of_tipo_operacao, of_descricao, "
        "of_situacao, of_finalidade_nfe, of_servico, of_nf_import_export, of_icms_fk_stb, "
        "of_ipi_fk_stb, of_ipi_fk_enquadramento, of_pis_fk_stb, of_cofins_fk_stb) values (1, 5, "
        "'S', 'VENDA DE MERCADORIA PARA O EXTERIOR', 'A', '1', 'N', 'S', '00', '53', 1, '01', "
        "'01')");
    // Ties CFOP 7.102 to operation 1. The invoice item below uses the same code, so the item and
    // the operation of the invoice agree.
    exec(
        "insert into operacao_fiscal_cfop (ofcfop_id, ofcfop_fk_of, ofcfop_fk_cfop) values (1, "
        "1, '7.102')");
    exec(
        "insert into produtos (prod_id, prod_codigo, prod_descricao, prod_fk_empresa, "
        "prod_fk_unidade, prod_valor_unitario, prod_controla_lote) values (1, '000123', "
        "'Torno mecânico de bancada com motor trifásico', 5, 1, 12.50, 'S')");
    TSQLQuery::Exec(dm_.FDConexao,
                    "insert into destinatario (dest_id, dest_fk_empresa, dest_razao, "
                    "dest_nome_fantasia, dest_cnpjcpf, dest_situacao, dest_fk_municipio, "
                    "dest_logradouro, dest_numero, dest_bairro, dest_cep) values (1, 5, ?, ?, "
                    "'12.345.678/0001-95', 'A', 3830, 'Avenida Brigadeiro Faria Lima', '3477', "
                    "'Itaim Bibi', '04538133')",
                    {TDBValue::Text("Distribuidora de Ferramentas Industriais do Brasil Ltda"),
                     TDBValue::Text("Ferramentas Brasil")});
    // The amounts of the invoice agree with its children: 2 units at 12.50 make the item total of
    // 25.00, which is also the product total, the invoice total, the single instalment and the
    // single payment. Change one and the others must follow.
    exec(
        "insert into nf (nf_id, nf_fk_empresa, nf_fk_operacao_fiscal, nf_tipo_operacao, "
        "nf_natureza_operacao, nf_modelo_doc_fiscal, nf_finalidade_nfe, nf_emitida, "
        "nf_indicador_presenca_comp, nf_dest_id, nf_dest_razao_social, nf_dest_uf, "
        "nf_dest_municipio, nf_frete_conta, nf_valor_total_produtos, nf_valor_total_nf) values "
        "(1, 5, 1, 'S', 'VENDA DE MERCADORIA PARA O EXTERIOR', '55', '1', '0', '2', 1, "
        "'Distribuidora de Ferramentas Industriais do Brasil Ltda', 'SP', 'São Paulo', 'E', "
        "25.00, 25.00)");
    exec(
        "insert into nf_produto (nfprod_id, nfprod_fk_nf, nfprod_fk_produto, "
        "nfprod_quantidade, nfprod_valor_unitario, nfprod_valor_total, nfprod_fk_unidade, "
        "nfprod_fk_cfop, nfprod_cst_icms, nfprod_cst_pis, nfprod_cst_cofins) values (1, 1, 1, 2, "
        "12.50, 25.00, 1, '7.102', '00', '01', '01')");
    // The detail hangs on both the invoice and its item (1 and 1), the same pair the
    // TfrmExportacao row passes to CarregaExportacao before it calls Edit.
    exec(
        "insert into nf_exportacao (nfexp_id, nfexp_fk_nf, nfexp_fk_nfprod, "
        "nfexp_numero_drawback) values (1, 1, 1, '20260001')");
    // One stored instalment gives the TfrmVencimento row a record to edit; the payment below does
    // the same for TfrmInfoPagamento.
    exec(
        "insert into nf_vencimento (nfvenc_id, nfvenc_fk_nf, nfvenc_numero_parc, "
        "nfvenc_numero_fatura, nfvenc_valor_parcela, nfvenc_data_vencimento) values (1, 1, 1, "
        "'001', 25.00, '2027-01-10')");
    exec(
        "insert into nf_pagamento (nfpag_id, nfpag_fk_nf, nfpag_forma_pagto, "
        "nfpag_valor_pagamento) values (1, 1, '15', 25.00)");
    // The inserts above must be done by now, since the loads read the tables. The grid is loaded
    // and placed on invoice 1 before the invoice and its products are loaded, so the current grid
    // row and the loaded invoice are the same one.
    dmNFe_ = std::make_unique<TdmNFe>(dm_);
    dmNFe_->CarregaGridNFe();
    dmNFe_->cdsGridNFe.Locate("NF_ID", {TDBValue::Integer(1)});
    dmNFe_->CarregaNF("1");
    dmNFe_->CarregaProdutosNF("1");
    return *dmNFe_;
  }

  // The order of the members matters: the folder is built first and destroyed last, so it exists
  // for as long as dm_, whose database lies in it. The two pointers come after dm_ because what
  // they hold uses it.
  TSuiteFolder pasta;
  Tdm dm_{"TessalyNFe"};
  std::unique_ptr<TdmNFe> dmNFe_;
  std::unique_ptr<TacUsuario> usuario;
};

// The cancellation screen over the management screen that opens it.
struct TGerenciaAberta {
  // Kept in a base class of its own so that it can be built before the cancellation form, which
  // takes a reference to it.
  std::unique_ptr<TfrmNFe> tela;
};
// Bases are built in the order they are listed and destroyed in reverse. With the holder first,
// the management screen exists when TfrmCancelandoNFe receives it and is still there when that
// form is destroyed. A plain member would be built too late, and swapping the bases would
// dereference a pointer not yet set.
class TCancelamentoSobreGerencia : private TGerenciaAberta, public TfrmCancelandoNFe {
 public:
  explicit TCancelamentoSobreGerencia(Tdm& dm)
      : TGerenciaAberta{std::make_unique<TfrmNFe>(dm)}, TfrmCancelandoNFe(*tela) {}
};

// The imported invoice's cancellation screen over the imported-invoice screen that opens it.
struct TGradeImportadasAberta {
  // Owned here for the same reason as in TGerenciaAberta: the form built over it needs it before
  // any member of the derived class exists.
  std::unique_ptr<TfrmGerArqNFe> grade;
};
// Unlike the class above, it receives a grid screen that is already built, because the factory has
// to run FiltraDados on it before the cancellation form is constructed.
class TCancImportadoSobreGrade : private TGradeImportadasAberta, public TfrmCancNFeImportado {
 public:
  // The form is given *grade and not *g: by the time the second base is built, g has been moved
  // from and is null.
  explicit TCancImportadoSobreGrade(std::unique_ptr<TfrmGerArqNFe> g)
      : TGradeImportadasAberta{std::move(g)}, TfrmCancNFeImportado(*grade) {}
};

// The processing window with one row (the data module outlives the window).
struct TDadosProcessamento {
  // Fills the dataset with one posted row, using a long reason text so that the window is measured
  // with realistic content. The row must be posted before Mostra receives the dataset.
  explicit TDadosProcessamento(Tdm& dm) : nfe_(dm) {
    nfe_.cdsNFErro.Append();
    nfe_.cdsNFErro.FieldByName("Numero").SetAsString("123456");
    nfe_.cdsNFErro.FieldByName("Serie").SetAsString("1");
    nfe_.cdsNFErro.FieldByName("Motivo").SetAsString(
        "Cancelamento enviado com sucesso. Evento vinculado à NF-e.");
    nfe_.cdsNFErro.Post();
  }
  TdmNFe nfe_;
};
// The private base comes first, so the module with its row is built before the window and
// destroyed after it. Mostra can run in the constructor body because both bases are complete by
// then.
class TProcessamentoComLinha : private TDadosProcessamento, public TfrmProcessamentoNFe {
 public:
  explicit TProcessamentoComLinha(Tdm& dm) : TDadosProcessamento(dm) { Mostra(nfe_.cdsNFErro); }
};

// One imported invoice (id 7) of the active company with the import fixture's file and one
// reference, with the longest texts its grid shows.
void ImportadaDeTeste(Tdm& dm) {
  // TESSALY_SOURCE_DIR is a macro that must expand to a string literal. Binary mode keeps the
  // bytes of the file as they are on disk, since they are stored unchanged in the row below.
  std::ifstream f(std::string(TESSALY_SOURCE_DIR) + "/app/nfe/testdata/importar_nfe.xml",
                  std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named xml instead of building a string.
  const std::string xml((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Id 7 is repeated by the callers, in the list given to TfrmTransmitirNFe, in CarregaNFRef(7)
  // and in TfrmListaNFRef, so it can't change here alone. The company is 5, the one TAmbiente
  // selects. Call it once per environment, as the ids are fixed.
  TSQLQuery::Exec(dm.FDConexao,
                  "insert into import_nf (impnf_id, impnf_fk_empresa, impnf_numero, impnf_serie, "
                  "impnf_chave_nfe, impnf_situacao, impnf_ambiente, impnf_tipo_emissao, "
                  "impnf_finalidade_nfe, impnf_natureza_operacao, impnf_dest_razao, "
                  "impnf_dest_fantasia, impnf_valor_total_nf, impnf_data_lancamento, "
                  "impnf_arq_importado) values (7, 5, '123', '1', "
                  "'35261211222333000181550010000001231000001238', '0', 'H', '1', '1', ?, ?, ?, "
                  "123456.78, ?, ?)",
                  {TDBValue::Text("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"),
                   TDBValue::Text("Comércio de Máquinas e Equipamentos Paulista Ltda"),
                   TDBValue::Text("Máquinas Paulista"), TDBValue::Date(TDateTime::Today()),
                   TDBValue::Bytes(xml)});
  // Points at invoice 7 above, so it has to be inserted after it; CarregaNFRef(7) is what reads it
  // back for the reference screens.
  TSQLQuery::Exec(dm.FDConexao,
                  "insert into import_nf_ref (impnfref_id, impnfref_fk_importnf, "
                  "impnfref_chave_acesso, impnfref_data_emissao) values (1, 7, "
                  "'35261211222333000181550010000000991482159370', ?)",
                  {TDBValue::Date(TDateTime::Today())});
}

// The name labels failures and becomes part of the picture's file name, so keep it unique and free
// of characters a file name can't hold. The factory hands over ownership of a form that may still
// refer to the environment, so the form must be destroyed first.
struct TTela {
  const char* nome;
  std::function<std::unique_ptr<QWidget>(TAmbiente&)> cria;
};

// The list is built once, on the first call, but no form is created until its factory is called.
// The lambdas capture nothing: whatever a form needs comes from the TAmbiente argument. The text
// in brackets tells apart rows that open the same class in different states.
const std::vector<TTela>& Telas() {
  static const std::vector<TTela> telas = {
      {"TfrmLogin", [](TAmbiente& a) { return std::make_unique<TfrmLogin>(a.Dm().FDConexao); }},
      {"TfrmTrocaSenha",
       [](TAmbiente& a) { return std::make_unique<TfrmTrocaSenha>(*a.usuario, "inicial-1"); }},
      {"TfrmSelEmpresa",
       [](TAmbiente& a) { return std::make_unique<TfrmSelEmpresa>(a.Dm().cdsSelEmpresa); }},
      {"TfrmConfigSistema (nova configuração)",
       [](TAmbiente& a) {
         // The form is opened over a record that is already being edited. If no configuration is
         // loaded, a new one is appended and given the company key, since an appended record has
         // none.
         Tdm& dm = a.Dm();
         if (dm.CarregaConfiguracao()) {
           dm.cdsConfig.Edit();
         } else {
           dm.cdsConfig.Append();
           dm.cdsConfig.FieldByName("CONFIG_FK_EMPRESA").SetAsString(idEmpresa);
         }
         return std::make_unique<TfrmConfigSistema>(dm);
       }},
      {"TfrmCadProdutos (lista)",
       [](TAmbiente& a) {
         a.Produtos();
         auto f = std::make_unique<TfrmCadProdutos>(a.Dm());
         // The form is shown and active before the simulated clicks, which act on it as an
         // operator would. The filter is chosen first and the list refreshed after it, so that the
         // list reflects the choice.
         operador::ExibeAtiva(f.get());
         operador::Clica(f->rbTodos);
         operador::Clica(f->btnAtualizar);
         return f;
       }},
      {"TfrmCadProdutos (alterando)",
       [](TAmbiente& a) {
         // Same steps as the list row above, then one click more: the list has to be refreshed
         // before btnAlterar, so that there is a product to open. The environment is a new one,
         // hence the second call to Produtos.
         a.Produtos();
         auto f = std::make_unique<TfrmCadProdutos>(a.Dm());
         operador::ExibeAtiva(f.get());
         operador::Clica(f->rbTodos);
         operador::Clica(f->btnAtualizar);
         operador::Clica(f->btnAlterar);
         return f;
       }},
      {"TfrmTabelaPreco (alterando)",
       [](TAmbiente& a) {
         a.Produtos();
         auto f = std::make_unique<TfrmTabelaPreco>(a.Dm());
         // The handler is called directly here, after show(), so the screen is measured in its
         // editing state and not on the list.
         f->show();
         f->btnAlterarClick();
         return f;
       }},
      {"TfrmConfigBase", [](TAmbiente& a) { return std::make_unique<TfrmConfigBase>(a.Dm()); }},
      {"TfrmSobre", [](TAmbiente&) { return std::make_unique<tessalynfe::TfrmSobre>(); }},
      {"TfrmEmitirNFe",
       [](TAmbiente& a) {
         // Stores the invoice whose id, 7, is handed to the form below; the two must match.
         // Recipient and operation are long on purpose, to widen the texts shown.
         TSQLQuery::Exec(a.Dm().FDConexao,
                         "insert into nf (nf_id, nf_fk_empresa, nf_emitida, nf_numero, "
                         "nf_dest_razao_social, nf_natureza_operacao, nf_valor_total_nf) values "
                         "(7, 5, '0', '123456', ?, ?, 123456.78)",
                         {TDBValue::Text("Comércio de Máquinas e Equipamentos Paulista Ltda"),
                          TDBValue::Text("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS")});
         return std::make_unique<TfrmEmitirNFe>(a.Dm(), std::vector<int64_t>{7});
       }},
      {"TfrmJustificativaContingenciaNfe",
       [](TAmbiente&) { return std::make_unique<TfrmJustificativaContingenciaNfe>(); }},
      {"TfrmInfoDataEmissaoNFe",
       [](TAmbiente& a) { return std::make_unique<TfrmInfoDataEmissaoNFe>(a.Dm()); }},
      {"TfrmNFeOcorrencias",
       [](TAmbiente&) {
         auto f = std::make_unique<TfrmNFeOcorrencias>();
         // One long rejection line, so that the list is measured with content and not empty.
         f->Carrega(
             {"ID NF: 7  -  Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso"});
         return f;
       }},
      {"TfrmCadDestinatario (dados)",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmCadDestinatario>(a.Dm());
         f->show();
         f->btnNovoClick();
         return f;
       }},
      {"TfrmConsultaCNPJEdge",
       [](TAmbiente& a) {
         // The page object comes from the test support code, so the form is built without opening
         // a real web page.
         auto f = std::make_unique<TfrmConsultaCNPJEdge>(a.Dm(), nullptr,
                                                         std::make_unique<TPaginaFalsa>());
         f->SetCNPJConsultar("11.222.333/0001-81");
         return f;
       }},
      {"TfrmConsultaCNPJEdge (dados)",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmConsultaCNPJEdge>(a.Dm(), nullptr,
                                                         std::make_unique<TPaginaFalsa>());
         f->show();
         // Calls the handler directly with a quoted, percent-encoded page, as if a script had just
         // returned it, which takes the form on from its first state.
         f->EdgeBrowser1ExecuteScript("\"%3Chtml%3E%3C/html%3E\"");
         return f;
       }},
      {"TfrmConsultaNFePortal",
       [](TAmbiente& a) {
         return std::make_unique<TfrmConsultaNFePortal>(a.Dm(), std::make_unique<TPaginaFalsa>());
       }},
      {"TfrmRelacaoICMS", [](TAmbiente& a) { return std::make_unique<TfrmRelacaoICMS>(a.Dm()); }},
      {"TfrmImportador", [](TAmbiente& a) { return std::make_unique<TfrmImportador>(a.Dm()); }},
      {"TfrmConfigIntegracao",
       [](TAmbiente& a) {
         // The form receives *dados by reference, so the module can't be a local of the lambda: it
         // would be gone when the factory returns. The static pointer keeps it alive while the
         // form is shown and checked; the next call replaces it.
         static std::unique_ptr<TdmCustVerdanta> dados;
         dados = std::make_unique<TdmCustVerdanta>(a.Dm().FDConexao);
         return std::make_unique<TfrmConfigIntegracao>(a.Dm(), *dados);
       }},
      {"TfrmLogIntegracao",
       [](TAmbiente& a) {
         static std::unique_ptr<TdmCustVerdanta> dados;
         dados = std::make_unique<TdmCustVerdanta>(a.Dm().FDConexao);
         return std::make_unique<TfrmLogIntegracao>(a.Dm(), *dados);
       }},
      {"TfrmCadTransportadora (dados)",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmCadTransportadora>(a.Dm());
         // show() comes first, then the handler that starts a new record, so the data fields are
         // what gets measured. The pickup location and company rows follow the same order.
         f->show();
         f->btnNovoClick();
         return f;
       }},
      {"TfrmCadLocalRetirada (dados)",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmCadLocalRetirada>(a.Dm());
         f->show();
         f->btnNovoClick();
         return f;
       }},
      {"TfrmCadEmpresa (dados)",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmCadEmpresa>(a.Dm());
         f->show();
         f->btnAlterarClick();
         return f;
       }},
      {"TfrmCadNFe (nova NF-e)",
       [](TAmbiente& a) {
         // DmNFe() inserts and loads the stored invoice even for a new one, since the form needs
         // the module either way; it is Prepara that then chooses the mode.
         auto f = std::make_unique<TfrmCadNFe>(a.Dm(), a.DmNFe());
         f->Prepara("I");
         return f;
       }},
      {"TfrmCadNFe (detalhes)",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmCadNFe>(a.Dm(), a.DmNFe());
         // The steps depend on each other: Prepara sets the mode, FormActivate is run by hand
         // because the form has not been shown yet, and btnOKClick then moves on to the details.
         f->Prepara("A");
         f->FormActivate();
         f->btnOKClick();
         return f;
       }},
      {"TfrmProdutoNFe",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmProdutoNFe>(a.Dm(), a.DmNFe());
         f->Prepara("A");
         return f;
       }},
      {"TfrmProdutoNFeComplemento",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmProdutoNFeComplemento>(a.Dm(), a.DmNFe());
         f->Prepara("A");
         return f;
       }},
      {"TfrmResumoNFe",
       [](TAmbiente& a) { return std::make_unique<TfrmResumoNFe>(a.Dm(), a.DmNFe()); }},
      {"TfrmGerarVencimentos",
       [](TAmbiente& a) {
         auto f = std::make_unique<TfrmGerarVencimentos>(a.Dm(), a.DmNFe());
         // The amount to split equals the total of the stored invoice, 25.00.
         f->SetValor(TDecimal(25));
         return f;
       }},
      {"TfrmVencimento",
       [](TAmbiente& a) {
         // The dialogs over the invoice module share one pattern: load the dataset, put it in edit
         // or insert state, then build the form on it. This works because DmNFe() returns the same
         // module each time. Edit is used where DmNFe stored a row (instalment, payment, export
         // detail).
         a.DmNFe().CarregaVencimentoNF("1");
         a.DmNFe().cdsNFVenc.Edit();
         return std::make_unique<TfrmVencimento>(a.DmNFe());
       }},
      {"TfrmInfoPagamento",
       [](TAmbiente& a) {
         a.DmNFe().CarregaPagamentosNF("1");
         a.DmNFe().cdsPagamento.Edit();
         return std::make_unique<TfrmInfoPagamento>(a.DmNFe());
       }},
      {"TfrmExportacao",
       [](TAmbiente& a) {
         a.DmNFe().CarregaExportacao("1", "1");
         a.DmNFe().cdsNFExportacao.Edit();
         return std::make_unique<TfrmExportacao>(a.DmNFe());
       }},
      {"TfrmNfeDadosAdicao",
       [](TAmbiente& a) {
         a.DmNFe().CarregaImportacao("1", "1");
         // No import detail is stored by DmNFe, so a record is appended instead of edited; the lot
         // and reference rows below do the same.
         a.DmNFe().cdsNFImportacao.Append();
         return std::make_unique<TfrmNfeDadosAdicao>(a.DmNFe());
       }},
      {"TfrmInfoLote",
       [](TAmbiente& a) {
         a.DmNFe().CarregaProdLote("1");
         a.DmNFe().cdsProdLote.Append();
         return std::make_unique<TfrmInfoLote>(a.DmNFe());
       }},
      {"TfrmNFRef",
       [](TAmbiente& a) {
         a.DmNFe().CarregaNFReferenciadas("1");
         a.DmNFe().cdsNFREF.Append();
         return std::make_unique<TfrmNFRef>(a.Dm(), a.DmNFe());
       }},
      {"TfrmNFe", [](TAmbiente& a) { return std::make_unique<TfrmNFe>(a.Dm()); }},
      {"TfrmCancelandoNFe",
       [](TAmbiente& a) { return std::make_unique<TCancelamentoSobreGerencia>(a.Dm()); }},
      {"TfrmProcessamentoNFe",
       [](TAmbiente& a) { return std::make_unique<TProcessamentoComLinha>(a.Dm()); }},
      {"TfrmInutilizacao", [](TAmbiente& a) { return std::make_unique<TfrmInutilizacao>(a.Dm()); }},
      {"TfrmGerArqNFe (com notas)",
       [](TAmbiente& a) {
         ImportadaDeTeste(a.Dm());
         return std::make_unique<TfrmGerArqNFe>(a.Dm());
       }},
      {"TfrmCancNFeImportado",
       [](TAmbiente& a) {
         ImportadaDeTeste(a.Dm());
         // The grid is filtered before it is moved into the wrapper, so the cancellation form
         // finds the invoice loaded. The wrapper then owns the grid for as long as the form
         // exists.
         auto grade = std::make_unique<TfrmGerArqNFe>(a.Dm());
         grade->FiltraDados();
         return std::make_unique<TCancImportadoSobreGrade>(std::move(grade));
       }},
      {"TfrmImportandoNFe",
       [](TAmbiente& a) { return std::make_unique<TfrmImportandoNFe>(a.Dm()); }},
      {"TfrmTransmitirNFe",
       [](TAmbiente& a) {
         ImportadaDeTeste(a.Dm());
         return std::make_unique<TfrmTransmitirNFe>(a.Dm(), std::vector<int64_t>{7});
       }},
      {"TfrmResumoNFeImportado",
       [](TAmbiente& a) {
         ImportadaDeTeste(a.Dm());
         // The grid screen serves only to load the data. It may be a local because the summary
         // form is built on the data module alone and keeps no reference to it.
         TfrmGerArqNFe grade(a.Dm());
         grade.FiltraDados();
         auto f = std::make_unique<TfrmResumoNFeImportado>(a.Dm());
         f->carregaDados();
         return f;
       }},
      {"TfrmListaNFRef",
       [](TAmbiente& a) {
         ImportadaDeTeste(a.Dm());
         TfrmGerArqNFe grade(a.Dm());
         // Loads the references of invoice 7 before the list is built with the same id; the grid
         // screen itself is dropped when the factory returns.
         grade.CarregaNFRef(7);
         return std::make_unique<TfrmListaNFRef>(a.Dm(), 7);
       }},
      {"TfrmImporNFRefEdicao",
       [](TAmbiente& a) {
         ImportadaDeTeste(a.Dm());
         TfrmGerArqNFe grade(a.Dm());
         grade.CarregaNFRef(7);
         // The dataset lives in the data module, so it stays loaded after the local grid is gone.
         // The form edits the record appended here.
         a.Dm().cdsImpNFRef.Append();
         return std::make_unique<TfrmImporNFRefEdicao>(a.Dm());
       }},
      {"TfrmCartaCorrecao",
       [](TAmbiente& a) { return std::make_unique<TfrmCartaCorrecao>(a.Dm()); }},
      {"TfrmCadCorrecao",
       [](TAmbiente& a) {
         a.DmNFe().CarregaCartaCorrecao();
         // The form takes only the dataset, not the module, so the new record must be open before
         // it is built.
         a.DmNFe().cdsCartaCorrecao.Append();
         return std::make_unique<TfrmCadCorrecao>(a.DmNFe().cdsCartaCorrecao);
       }},
      {"TfrmPesquisaNFeCartaCorrecao",
       [](TAmbiente& a) {
         return std::make_unique<TfrmPesquisaNFeCartaCorrecao>(a.DmNFe(),
                                                               a.DmNFe().cdsCartaCorrecao);
       }},
      {"TfrmPesquisaNFeArqImportado",
       [](TAmbiente& a) {
         return std::make_unique<TfrmPesquisaNFeArqImportado>(a.DmNFe(),
                                                              a.DmNFe().cdsCartaCorrecao);
       }},
      {"TfrmPrincipal",
       [](TAmbiente&) {
         auto f = std::make_unique<tessalynfe::TfrmPrincipal>();
         // Has to be cleared here: the test calls show() as soon as the factory returns, and by
         // then it would be too late.
         f->IniciaAoMostrar = false;
         return f;
       }},
  };
  return telas;
}

// Builds the text that identifies a widget in a problem: class, then object name, then caption in
// quotes, leaving out what is empty. A label named lblNome with text Nome gives: QLabel lblNome
// "Nome". Two widgets with the same class, name and text give the same string, so equal problems
// of theirs merge in Confere.
std::string Nome(const QWidget* w) {
  std::string n = w->objectName().toStdString();
  std::string texto;
  if (auto* l = qobject_cast<const QLabel*>(w)) texto = l->text().toStdString();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text().toStdString();
  return std::string(w->metaObject()->className()) + (n.empty() ? "" : " " + n) +
         (texto.empty() ? "" : " \"" + texto + "\"");
}

// Inside a scroll area's viewport or a compound widget's own parts, placement is the
// container's business.
bool ParteInterna(const QWidget* w, const QWidget* janela) {
  // The walk starts at the parent, so a table, combo box or tab bar is itself still checked and
  // only what lies inside it is skipped. It stops at the window. QTabWidget is not in the list, so
  // the controls on its pages are checked like the rest.
  for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QLineEdit*>(p))
      return true;
  return false;
}

void ConfereVisiveis(QWidget* janela, std::vector<std::string>& problemas) {
  // findChildren goes down the whole tree, but a page that is not the current one of its tab
  // widget is hidden, and its controls are skipped by the test below. That is why Confere calls
  // this again after each change of page.
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(janela) || ParteInterna(w, janela)) continue;
    // geometry() is relative to the parent; mapTo gives the position in the window, however deep
    // the widget is nested. A control at x = 700 and 120 wide reaches 820 and is reported in a
    // window 800 wide.
    const QRect naJanela(w->mapTo(janela, QPoint(0, 0)), w->size());
    // The parent is looked at only if the widget is inside the window, so one misplaced widget
    // gives one placement problem, not two. For instance, a child at x = 150 and 60 wide ends at
    // 210, outside a parent 200 wide, even with plenty of window left.
    if (!janela->rect().contains(naJanela))
      problemas.push_back(Nome(w) + " fora da janela");
    else if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
      problemas.push_back(Nome(w) + " fora de " + Nome(w->parentWidget()));
    auto* label = qobject_cast<QLabel*>(w);
    // A word-wrapped label is left out because it can be narrower than its size hint and still
    // show its whole text on more lines. An empty label has nothing to cut. Check boxes and radio
    // buttons come in as QAbstractButton.
    const bool texto = (label && !label->text().isEmpty() && !label->wordWrap()) ||
                       qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
    // QToolButton is also a QAbstractButton, so it passes the condition above and is taken out
    // here.
    if (texto && !qobject_cast<QToolButton*>(w)) {
      const QSize quer = w->sizeHint();
      // The size hint stands for the room the text needs in the current font and style. An equal
      // size passes; 80x20 against a hint of 95x20 is reported as "cortado: 80x20 para 95x20".
      if (w->width() < quer.width() || w->height() < quer.height())
        problemas.push_back(Nome(w) + " cortado: " + std::to_string(w->width()) + "x" +
                            std::to_string(w->height()) + " para " + std::to_string(quer.width()) +
                            "x" + std::to_string(quer.height()));
    }
    if (auto* barra = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < barra->count(); ++i) {
        if (!barra->isTabVisible(i)) continue;  // a hidden page is not offered to the operator
        const QRect aba = barra->tabRect(i);
        const int largura = barra->fontMetrics().horizontalAdvance(barra->tabText(i));
        // Two ways to lose a caption: the tab lies partly outside the bar, or it is narrower than
        // its text. Only the text is measured, without the padding of the tab.
        if (!barra->rect().contains(aba) || aba.width() < largura)
          problemas.push_back("aba \"" + barra->tabText(i).toStdString() + "\" cortada");
      }
      // The arrows are children of the bar, so ParteInterna keeps them out of the main loop and
      // they have to be looked for here. The bar can hold them while hidden; only visible ones
      // mean that the tabs do not fit.
      for (QToolButton* seta : barra->findChildren<QToolButton*>())
        if (seta->isVisible()) problemas.push_back("setas de rolagem na barra de abas");
    }
  }
}

// Returns the problems sorted and without repeats; an empty list means that the form passed. It
// leaves the tab widgets on their first page, which the pictures taken afterwards rely on.
std::vector<std::string> Confere(QWidget* janela) {
  std::vector<std::string> problemas;
  // The limits are inclusive: 1366x768 passes and 1367x768 does not. A maximized window takes its
  // size from the screen, so it is exempt.
  if (!janela->isMaximized() && (janela->width() > 1366 || janela->height() > 768))
    problemas.push_back("janela maior que 1366x768: " + std::to_string(janela->width()) + "x" +
                        std::to_string(janela->height()));
  // A first look at the form as it opened, before any tab is changed. For a form without tab
  // widgets it is the only one.
  ConfereVisiveis(janela, problemas);
  // every page of every tab widget, opened as the operator opens it (its tab and the tabs of
  // the pages around it clicked); a page the operator cannot open (its tab disabled or hidden)
  // is still looked at
  for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
    for (int i = 0; i < abas->count(); ++i) {
      // Thanks to the short circuit, MostraAba is tried only on an enabled, visible tab. When it
      // is not tried, or reports failure, the page is set by code instead.
      if (!(abas->isTabEnabled(i) && abas->isTabVisible(i) && operador::MostraAba(abas->widget(i))))
        abas->setCurrentIndex(i);
      // Lets the pending layout and show events of the new page run; measured earlier, its
      // controls could still have their old sizes.
      QCoreApplication::processEvents();
      // Looks at the whole window again, so a problem outside the tabs is added once per page. The
      // unique step below removes the copies.
      ConfereVisiveis(janela, problemas);
    }
    // Back to the first page, so that the next tab widget is looked at with this one in its
    // opening position.
    if (!operador::MostraAba(abas->widget(0))) abas->setCurrentIndex(0);
  }
  // unique only drops neighbours that are equal, so the sort must come first: A, B, A becomes A,
  // A, B and then A, B.
  std::sort(problemas.begin(), problemas.end());
  problemas.erase(std::unique(problemas.begin(), problemas.end()), problemas.end());
  return problemas;
}

}  // namespace

TEST(Telas, EveryFormShowsEveryControlAtTheSizeItOpensWith) {
  for (const TTela& tela : Telas()) {
    // Adds the form's name to failures reported inside the loop; the problems themselves name only
    // the controls.
    SCOPED_TRACE(tela.nome);
    // The order of these three matters, as they are destroyed in reverse: the form first, then the
    // environment it refers to, and the message recorder last, so that it covers the building and
    // closing of both.
    TMensagensGravadas msgs;
    // A new folder, database copy and context per form. That is what lets the factories repeat
    // fixed ids such as 1 and 7, and keeps the data left by one form from changing the next.
    TAmbiente ambiente;
    std::unique_ptr<QWidget> f = tela.cria(ambiente);
    f->show();
    QCoreApplication::processEvents();
    // Comparing with an empty list, instead of testing for emptiness, prints the problems found.
    // EXPECT lets the loop go on, so one run reports the faulty forms together.
    EXPECT_EQ(Confere(f.get()), std::vector<std::string>{});
    // TESSALY_CAPTURA=<folder>: a picture of every page, to be looked at
    if (const char* captura = std::getenv("TESSALY_CAPTURA")) {
      // Numbers the pictures of one form from 0, in the order taken: TfrmLogin gives
      // TfrmLogin-0.png in the given folder. The folder must exist already, as save() does not
      // create it.
      int n = 0;
      auto grava = [&] {
        f->grab().save(QString("%1/%2-%3.png").arg(captura, tela.nome).arg(n++));
      };
      // Confere left the tab widgets on their first page, so this picture already covers page 0
      // and the loop below starts at 1.
      grava();
      for (QTabWidget* abas : f->findChildren<QTabWidget*>())
        for (int i = 1; i < abas->count(); ++i)
          if (abas->isTabVisible(i) && abas->isVisible()) {
            if (!(abas->isTabEnabled(i) && operador::MostraAba(abas->widget(i))))
              abas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            grava();
          }
    }
    // Closed while the environment still exists, so that anything the form does on closing finds
    // its data.
    f->close();
  }
}

// The general test does not look inside tables, because ParteInterna skips them, so the column
// widths of the company list are checked here.
TEST(Telas, CompanyListShowsCnpjAndCompanyNameWhole) {
  TMensagensGravadas msgs;
  TAmbiente ambiente;
  TfrmSelEmpresa f(ambiente.Dm().cdsSelEmpresa);
  f.show();
  QCoreApplication::processEvents();
  auto* modelo = f.gridSelEmpresa->model();
  // Fatal, unlike the checks below: without a row there would be no text to measure. The one row
  // expected is the company inserted by TAmbiente.
  ASSERT_EQ(modelo->rowCount(), 1);
  for (int coluna : {0, 1}) {
    const QString texto = modelo->index(0, coluna).data().toString();
    // Compares the column with the text as displayed, in the grid's own font. The text is streamed
    // into the message so that a failure shows which value did not fit.
    EXPECT_GE(f.gridSelEmpresa->columnWidth(coluna),
              f.gridSelEmpresa->fontMetrics().horizontalAdvance(texto))
        << texto.toStdString();
  }
  // length() is the sum of the header's sections and the viewport is the area left for cells, so a
  // longer header would mean horizontal scrolling.
  EXPECT_LE(f.gridSelEmpresa->horizontalHeader()->length(), f.gridSelEmpresa->viewport()->width())
      << "no horizontal scrolling for the first two columns";
}

TEST(Telas, DatabaseLocationTakesALongPathAndTheAboutBoxShowsTheDeveloper) {
  TMensagensGravadas msgs;
  TAmbiente ambiente;
  TfrmConfigBase base(ambiente.Dm());
  base.show();
  QCoreApplication::processEvents();
  const QString caminho = "/home/operador/TessalyNFe/Base/TessalyNFe.fdb";
  // The path is only measured in the field's font, never typed in; the field's own text plays no
  // part. A line edit is not among the widgets whose text ConfereVisiveis measures, hence this
  // check.
  EXPECT_GE(base.edtArquivo->width(), base.edtArquivo->fontMetrics().horizontalAdvance(caminho));

  tessalynfe::TfrmSobre sobre;
  sobre.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(sobre.lblTitulo->text().toStdString(), "Tessaly NF-e");
  EXPECT_FALSE(sobre.imgLogo->pixmap().isNull());
  // The address is the one TAmbiente stored under sobreEnderecoWeb, shown inside a link whose
  // target is just "#". The telephone below comes from sobreTelefone in the same way, so a change
  // to either key there must be repeated here.
  EXPECT_EQ(sobre.lblSite->text().toStdString(),
            "<a href=\"#\">https://www.korvalis.example/tessaly</a>");
  EXPECT_EQ(sobre.lblTelefone->text().toStdString(), "(11) 4000-1234");
  EXPECT_EQ(sobre.lblVersao->text().toStdString(), "Versão: [ 3.00 ]");
}
