/*
 * Prepares the shared datasets of an invoicing program and answers its lookups over one
 * connection, FDConexao. The constructor gives the datasets their SQL, write table and display
 * hooks but opens none of the queries; VerificaConexaoBancoDados finds the database path and
 * connects, which the queries need first. Many loaders go through Reabre, which swaps the SQL of a
 * shared dataset, so a lookup replaces the rows an earlier call left there. The checks built on
 * Existe leave those datasets alone, and the company-bound ones read idEmpresa at call time. The
 * rest starts sibling programs and decides which buttons a screen enables.
 */
#include "app/core/udm.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <filesystem>

#include "app/core/acClassUtils.h"
#include "app/core/uCertificadosConfiaveis.h"

namespace fs = std::filesystem;

namespace {

// Binds a dataset to its connection and statement without opening it. The table is named
// separately because many of the statements join other tables for display, while changes belong to
// a single one.
void Setup(TClientDataSet& cds, TDBConnection& c, const std::string& sql,
           const std::string& table) {
  cds.SetConnection(&c);
  cds.SetCommandText(sql);
  cds.UpdateTableName = table;
}

// CNPJ/CPF columns are shown with their mask; an odd value keeps its text.
void MascaraCNPJ(TClientDataSet& cds, const std::string& field) {
  // The field is looked up in AfterOpen, once the set has its columns. The handler already in
  // place is captured before the assignment and runs first, so helpers can stack on one dataset:
  // cdsGridImpNF gets both its mask and its blank columns this way.
  cds.AfterOpen = [field, prev = cds.AfterOpen](TClientDataSet& d) {
    if (prev) prev(d);
    if (TField* f = d.FindField(field))
      f->OnGetText = [](const TField& fl) {
        std::string v = fl.AsString();
        if (v.empty()) return v;
        try {
          return TacUtils::MascaraCNPJ(v);
        } catch (...) {
          return v;
        }
      };
  };
}

// Columns the grids draw themselves show no text.
void SemTexto(TClientDataSet& cds, std::vector<std::string> fields) {
  // Only the displayed text goes blank; the value stays in the field for code that reads it. Names
  // the opened set lacks are passed over, and the earlier handler is kept as in MascaraCNPJ.
  cds.AfterOpen = [fields, prev = cds.AfterOpen](TClientDataSet& d) {
    if (prev) prev(d);
    for (const auto& n : fields)
      if (TField* f = d.FindField(n)) f->OnGetText = [](const TField&) { return std::string(); };
  };
}

// Works byte by byte, which suits searches for ASCII text such as the key violation message below.
// The cast to unsigned char is needed because std::toupper is undefined for negative values, and
// accented bytes are negative where char is signed.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// This text has to end inside its where clause: TemEmpresa appends " and " plus a condition, so an
// order by placed here would break that statement. The inactive companies are already excluded for
// the three users of the text.
const char* kSelEmpresa =
    "select e.*, m.mi_codigo, m.mi_nome, uf.uf_id, uf.uf_cod_ibge, uf.uf_sigla from empresa e "
    "left outer join municipios_ibge m on(m.mi_id = e.emp_fk_municipio) "
    "left outer join uf on(uf.uf_id = m.mi_fk_uf) where e.emp_situacao = 'A'";

}  // namespace

// Builds the key name for the database path, then prepares the datasets. No connection is needed
// yet, since the statements are only stored.
Tdm::Tdm(const std::string& nomePrograma) {
  std::string nome = nomePrograma;
  // With no name given, the running executable's own file name is used. The error_code overload
  // returns an empty path instead of throwing when the link can't be read.
  if (nome.empty()) {
    std::error_code ec;
    nome = fs::read_symlink("/proc/self/exe", ec).filename().string();
  }
  // The extension is added only when there is none, so a program keeps one key name with or
  // without it: both "nfe" and "nfe.exe" give "nfe.exe_caminhoBaseDados".
  if (fs::path(nome).extension().empty()) nome += ".exe";
  nomeValor_ = nome + "_caminhoBaseDados";
  // the servers this program talks to are verified against the operator's extra authorities too
  TCertificadosConfiaveis::Aplicar();

  auto& c = FDConexao;
  Setup(cdsUsuario, c, "select u.* from usuario u order by u.usu_nome", "USUARIO");
  Setup(cdsEmpresa, c, kSelEmpresa, "EMPRESA");
  Setup(cdsSelEmpresa, c, kSelEmpresa, "EMPRESA");
  // A statement with a named parameter such as :pEmpresa needs its value set before each opening.
  Setup(cdsPesquisaEmpresa, c, "select e.* from empresa e where e.emp_id = :pEmpresa", "EMPRESA");
  Setup(cdsEmpAtividade, c,
        "select a.* from empresa_atividades a where a.empativ_fk_empresa = :pEmpresa",
        "EMPRESA_ATIVIDADES");
  Setup(cdsUF, c, "select uf.* from uf order by uf.uf_sigla", "UF");
  Setup(
      cdsMunicipio, c,
      "select m.*, uf.uf_sigla from municipios_ibge m left outer join uf on(uf.uf_id = m.mi_fk_uf) "
      "order by m.mi_nome",
      "MUNICIPIOS_IBGE");
  Setup(cdsNCM, c, "select n.* from ncm n", "NCM");
  // A key of -1 stands for no selection, so this statement is a starting point that shows no rows
  // until CarregaTributacaoUF puts in the real filter. The case has no else branch, so a type
  // other than P or T gives a null description.
  Setup(cdsTribUF, c,
        "select t.*, uf.uf_sigla, uf.uf_percent_fcp, case t.tribuf_tipo_st when 'P' then "
        "'Percentual' "
        "when 'T' then 'Pauta' end as tipo from tributacao_uf t left outer join uf on(uf.uf_id = "
        "t.tribuf_fk_uf) "
        "where t.tribuf_fk_ncm = -1",
        "TRIBUTACAO_UF");
  Setup(cdsOrigemMercadoria, c, "select o.* from situacao_trib_origem o", "SITUACAO_TRIB_ORIGEM");
  Setup(cdsSTBICMS, c, "select s.* from situacao_trib_icms s", "SITUACAO_TRIB_ICMS");
  Setup(cdsSTBIPI, c, "select s.* from situacao_trib_ipi s", "SITUACAO_TRIB_IPI");
  Setup(cdsSTBPISCOFINS, c, "select s.* from situacao_trib_pis_cofins s",
        "SITUACAO_TRIB_PIS_COFINS");
  Setup(cdsSTBSN, c, "select s.* from situacao_trib_sn s order by s.sos_codigo",
        "SITUACAO_TRIB_SN");
  Setup(cdsDesoneracaoICMS, c, "select d.* from icms_mot_desoneracao d order by d.imd_id",
        "ICMS_MOT_DESONERACAO");
  Setup(cdsEnquadramentoIPI, c, "select i.* from ipi_enquadramento i order by i.ie_codigo",
        "IPI_ENQUADRAMENTO");
  Setup(
      cdsTransportadora, c,
      "select t.*, m.mi_nome, uf.uf_sigla from transportadora t left outer join municipios_ibge m "
      "on(m.mi_id = t.trans_fk_municipio) left outer join uf on(uf.uf_id = t.trans_fk_uf)",
      "TRANSPORTADORA");
  Setup(cdsDestinatario, c,
        "select d.*, m.mi_nome, uf.uf_sigla, t.trans_razao from destinatario d left outer join "
        "municipios_ibge m on(m.mi_id = d.dest_fk_municipio) left outer join uf on(uf.uf_id = "
        "d.dest_fk_uf) left outer join transportadora t on(t.trans_id = d.dest_fk_transportadora)",
        "DESTINATARIO");
  // getDestEmail changes only the parameter and keeps this text, so the name PDEST must stay the
  // same in both places.
  Setup(cdsDestEmail, c, "select e.* from destinatario_email e where e.destemail_fk_dest = :PDEST",
        "DESTINATARIO_EMAIL");
  Setup(cdsEndEntrega, c,
        "select l.*, m.mi_codigo, m.mi_nome, uf.uf_sigla from destinatario_loc_entrega l left "
        "outer join "
        "municipios_ibge m on(m.mi_id = l.dlocent_fk_municipio) left outer join uf on(uf.uf_id = "
        "l.dlocent_fk_uf) where l.dlocent_fk_destinatario = -1",
        "DESTINATARIO_LOC_ENTREGA");
  Setup(cdsLocalEntrega, c,
        "select l.* from destinatario_loc_entrega l where l.dlocent_fk_destinatario = -1",
        "DESTINATARIO_LOC_ENTREGA");
  Setup(cdsUFEntrega, c, "select uf.* from uf order by uf.uf_sigla", "UF");
  Setup(cdsMunicipioEntrega, c, "select m.* from municipios_ibge m order by m.mi_nome",
        "MUNICIPIOS_IBGE");
  Setup(
      cdsLocalRetirada, c,
      "select l.*, m.mi_nome, uf.uf_sigla from local_retirada l left outer join municipios_ibge m "
      "on(m.mi_id = l.locret_fk_municipio) left outer join uf on(uf.uf_id = l.locret_fk_uf)",
      "LOCAL_RETIRADA");
  Setup(
      cdsProduto, c,
      "select p.*, n.ncm_codigo, u.und_sigla, o.stborigem_descricao, g.sgi_descricao from produtos "
      "p "
      "left outer join ncm n on(n.ncm_id = p.prod_fk_ncm) left outer join unidade u on(u.und_id = "
      "p.prod_fk_unidade) left outer join situacao_trib_origem o on(o.stborigem_codigo = "
      "p.prod_fk_origem_mercadoria) left outer join sped_genero_item g on(g.sgi_codigo = "
      "p.prod_fk_genero)",
      "PRODUTOS");
  Setup(cdsGenero, c, "select g.* from sped_genero_item g", "SPED_GENERO_ITEM");
  Setup(cdsLoteMed, c, "select l.* from prod_lote_med l where l.prodlt_med_fk_prod = -1",
        "PROD_LOTE_MED");
  Setup(cdsProdFCP, c,
        "select f.*, uf.uf_sigla from produtos_uf_fcp f left outer join uf on(uf.uf_id = "
        "f.prodfcp_fk_uf) "
        "where f.prodfcp_fk_produto = -1",
        "PRODUTOS_UF_FCP");
  Setup(cdsUnidade, c, "select u.* from unidade u", "UNIDADE");
  // Everything but 'E', a null included, is shown as 'Saída' here.
  Setup(cdsOperacaoFiscal, c,
        "select o.*, case o.of_tipo_operacao when 'E' then 'Entrada' else 'Saída' end as operacao "
        "from operacao_fiscal o",
        "OPERACAO_FISCAL");
  Setup(cdsOFCFOP, c,
        "select o.*, c.cfop_descricao from operacao_fiscal_cfop o left outer join cfop c "
        "on(c.cfop_codigo = "
        "o.ofcfop_fk_cfop) where o.ofcfop_fk_of = -1",
        "OPERACAO_FISCAL_CFOP");
  Setup(cdsCFOP, c, "select c.* from cfop c", "CFOP");
  Setup(cdsObservacao, c, "select o.* from observacoes o", "OBSERVACOES");
  Setup(cdsGrupoCliente, c, "select g.* from grupo_clientes g", "GRUPO_CLIENTES");
  Setup(
      cdsRelacaoICMS, c,
      "select r.*, o.uf_sigla as uf_origem, d.uf_sigla as uf_destino from uf_relacao_icms r "
      "left outer join uf o on(o.uf_id = r.uficms_fk_uf_origem) left outer join uf d on(d.uf_id = "
      "r.uficms_fk_uf_destino)",
      "UF_RELACAO_ICMS");
  // CarregaConfiguracao replaces this text with the same column list and a real company filter. A
  // column added here is lost at that reload unless it is added there as well.
  Setup(cdsConfig, c,
        "select c.*, uf.uf_sigla, uf.uf_cod_ibge from configuracao_sistema c left outer join uf "
        "on(uf.uf_id = c.config_fk_uf_web_service) where c.config_fk_empresa = -1",
        "CONFIGURACAO_SISTEMA");
  Setup(cdsConfigCopiaXML, c,
        "select c.* from configuracao_copia_xml c where c.ccxml_fk_config = -1",
        "CONFIGURACAO_COPIA_XML");
  Setup(cdsConfigCopiaDanfe, c,
        "select c.* from configuracao_copia_danfe c where c.ccdanfe_fk_config = -1",
        "CONFIGURACAO_COPIA_DANFE");
  // CarregaConfigEmail relies on this statement and supplies only pConfig, unlike the two copy
  // settings above, whose loaders bring their own SQL.
  Setup(cdsConfigEmail, c,
        "select c.* from configuracao_conta_email c where c.configemail_fk_config = :pConfig",
        "CONFIGURACAO_CONTA_EMAIL");
  Setup(cdsImpNF, c, "select i.* from import_nf i where i.impnf_id = -1", "IMPORT_NF");
  Setup(cdsGridImpNF, c, "select i.* from import_nf i where i.impnf_fk_empresa = -1", "IMPORT_NF");
  Setup(cdsImpNFRef, c, "select r.* from import_nf_ref r where r.impnfref_fk_importnf = -1",
        "IMPORT_NF_REF");
  Setup(cdsIntegDestinatario, c, "select i.* from integ_destinatario i where i.itgpdest_id = -1",
        "INTEG_DESTINATARIO");
  Setup(cdsIntegProd, c, "select i.* from integ_produtos i where i.itgprod_id = -1",
        "INTEG_PRODUTOS");
  Setup(cdsIntegTransp, c, "select i.* from integ_transportadora i where i.itgtransp_id = -1",
        "INTEG_TRANSPORTADORA");
  Setup(cdsServico, c, "select s.* from servico s", "SERVICO");
  Setup(cdsServicoPesquisa, c, "select s.* from servico s", "SERVICO");
  Setup(cdsCadNFSe, c, "select n.* from nfs n where n.nfs_id = -1", "NFS");
  Setup(cdsCadNFSeServico, c, "select s.* from nfs_servicos s where s.nfserv_fk_nfs = -1",
        "NFS_SERVICOS");
  Setup(cdsGridNFSe, c, "select n.* from nfs n where n.nfs_fk_empresa = -1", "NFS");

  // the database assigns these keys
  cdsIntegDestinatario.AfterOpen = [](TClientDataSet& d) {
    // The flag is set after every opening, since it belongs to the field objects of the open set.
    // It keeps the key out of the update, so no value from this side competes with the database's.
    if (TField* f = d.FindField("ITGPDEST_ID")) f->InUpdate = false;
  };
  cdsIntegProd.AfterOpen = [](TClientDataSet& d) {
    if (TField* f = d.FindField("ITGPROD_ID")) f->InUpdate = false;
  };

  // These helpers wrap the handler they find, whereas a plain assignment to AfterOpen drops it. A
  // dataset that needs both must therefore get its plain assignment first.
  MascaraCNPJ(cdsConfig, "CONFIG_CNPJ_CONTABIL");
  MascaraCNPJ(cdsDestinatario, "DEST_CNPJCPF");
  MascaraCNPJ(cdsGridImpNF, "IMPNF_DEST_CNPJ");
  MascaraCNPJ(cdsGridNFSe, "NFS_DEST_CNPJ");
  MascaraCNPJ(cdsCadNFSe, "NFS_DEST_CNPJ");
  SemTexto(cdsDestEmail, {"DESTEMAIL_SITUACAO"});
  SemTexto(cdsImpNF, {"IMPNF_SITUACAO"});
  SemTexto(cdsGridImpNF, {"IMPNF_SITUACAO", "SELECIONE"});
  SemTexto(cdsProduto, {"PROD_SITUACAO", "SELECIONAR"});

  // the user list shows the status by its meaning and never the stored password hash
  cdsUsuario.AfterOpen = [](TClientDataSet& d) {
    if (TField* f = d.FindField("USU_SENHA")) f->Visible = false;
    if (TField* f = d.FindField("USU_STATUS"))
      f->OnGetText = [](const TField& fl) {
        const std::string v = fl.AsString();
        return v == "A" ? std::string("Ativo") : v == "I" ? std::string("Inativo") : v;
      };
  };

  // Errors when applying: the messages of the registers.
  cdsUsuario.OnReconcileError = [](TClientDataSet&, const std::string& msg, TUpdateKind) {
    // Comparing in upper case makes the match independent of how the database library writes the
    // message. The exception replaces the technical text with one a user can act on.
    if (Upper(msg).find("VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT") != std::string::npos)
      throw EDatabaseError("O Login informado já está sendo usado por outro usuário!");
  };
  cdsProduto.OnReconcileError = [](TClientDataSet&, const std::string& msg, TUpdateKind) {
    throw EDatabaseError("Erro no cadastro de produto. " + msg);
  };
  cdsOperacaoFiscal.OnReconcileError = [](TClientDataSet&, const std::string& msg, TUpdateKind) {
    throw EDatabaseError("Erro: " + msg);
  };
  // per-state FCP rows come only from the procedure: an insert is undone at once
  cdsProdFCP.AfterInsert = [](TClientDataSet& d) { d.Cancel(); };
  // This list has no statement or table behind it, so its columns must be defined before rows can
  // be added.
  CriaListaResultados(cdsNFImpErro);
}

// Builds an in-memory table of three text columns: number and series of 10 characters and a reason
// of 500. CreateDataSet comes last because it makes the table from the definitions added before
// it.
void Tdm::CriaListaResultados(TClientDataSet& ds) {
  // The first entry spells out its pair type, which lets the compiler deduce the type of the
  // shorter entries that follow.
  for (const auto& [nome, tamanho] :
       {std::pair<const char*, int>{"Numero", 10}, {"Serie", 10}, {"Motivo", 500}}) {
    TFieldDef def;
    def.Name = nome;
    def.DataType = TFieldType::ftString;
    def.Size = tamanho;
    ds.AddFieldDef(def);
  }
  ds.CreateDataSet();
}

// Returns true only when the connection is made. A failure to read the stored path throws EacUtils
// with advice for the user, while a missing default database or a failed connection gives false,
// so callers have to handle both outcomes.
bool Tdm::VerificaConexaoBancoDados() {
  TacUtils::escreveKey("nomePrograma", "Tessaly NF-e ");
  TacUtils::escreveKey("versaoPrograma", "[ 3.00 ]");
  // Pending window events are handled before the connection attempt blocks this thread. The check
  // allows use without a Qt application object.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  try {
    caminhoBaseDados = TacUtils::leKey(nomeValor_, "NNN");
  } catch (const std::exception& e) {
    throw EacUtils(std::string(e.what()) + "\nNão foi possível executar o programa.\n" +
                   "Por favor verifique se o usuário do sistema operacional tem direitos de \n" +
                   "escrita e leitura no registro do windows.");
  }
  try {
    // "NNN" is the fallback passed to leKey, so getting it back means no path is stored yet. The
    // default under the program folder is then taken and stored only if that file exists;
    // otherwise the key stays unwritten and the next start looks again.
    if (caminhoBaseDados == "NNN") {
      std::string padrao = TacUtils::PathEXE() + "Base/TessalyNFe.fdb";
      if (!fs::exists(padrao)) return false;
      caminhoBaseDados = padrao;
      TacUtils::escreveKey(nomeValor_, padrao);
    }
    ConfiguraFileRecover();
    return TacUtils::conecta(FDConexao, caminhoBaseDados);
  } catch (const std::exception&) {
    return false;
  }
}

void Tdm::ConfiguraFileRecover() {
  std::error_code ec;
  // An existing folder is no error for create_directories, and the error_code overload doesn't
  // report a failed creation by throwing, so the connection is still tried.
  fs::create_directories(TacUtils::PathEXE() + "ArquivosRec", ec);
}

// Runs a stored procedure that takes no inputs and returns the new key as its first output. The
// procedure name chooses the sequence, and failures come out as EDatabaseError with the cause
// appended.
int64_t Tdm::geraID(const std::string& procedimento) {
  try {
    TStoredProc sp(FDConexao);
    sp.StoredProcName = procedimento;
    sp.ExecProc();
    return sp.FirstOutput().AsInteger();
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro ao gera ID. ") + e.what());
  }
}

void Tdm::GeraRegistroProdFCP(int64_t idProduto) {
  // When the caller already has a transaction open, the work joins it and the caller decides on
  // commit or rollback. Only a transaction started here is ended here, so a failure inside a
  // larger save can't undo or confirm the caller's other changes behind its back.
  bool own = !FDConexao.InTransaction();
  try {
    if (own) FDConexao.StartTransaction();
    TStoredProc sp(FDConexao);
    sp.StoredProcName = "GERA_REGISTRO_PROD_FCP";
    sp.Inputs = {TDBValue::Integer(idProduto)};
    sp.ExecProc();
    if (own) FDConexao.Commit();
  } catch (const std::exception& e) {
    if (own) FDConexao.Rollback();
    throw EDatabaseError(std::string("Erro ao gerar registro FCP. ") + e.what());
  }
}

// Fetches the next customer code from GET_NUMERACAO, with the same transaction rule as
// GeraRegistroProdFCP. Inside a caller's transaction the number is only as final as that
// transaction.
int64_t Tdm::getNumeracaoCodigoCliente() {
  bool own = !FDConexao.InTransaction();
  try {
    if (own) FDConexao.StartTransaction();
    TStoredProc sp(FDConexao);
    sp.StoredProcName = "GET_NUMERACAO";
    sp.ExecProc();
    // The output is read before the commit, while the procedure's result still belongs to the
    // running transaction.
    int64_t n = sp.FirstOutput().AsInteger();
    if (own) FDConexao.Commit();
    return n;
  } catch (const std::exception& e) {
    if (own) FDConexao.Rollback();
    throw EDatabaseError(std::string("Ocorreu um erro ao gerar código do cliente. \r") + e.what());
  }
}

// Deletes straight in the table, not through cdsProduto, so a product list that is open keeps
// showing the row until it is reloaded. It joins an open transaction in the same way as the
// methods above.
void Tdm::DeleteRegistroProduto(int64_t idProduto) {
  bool own = !FDConexao.InTransaction();
  try {
    if (own) FDConexao.StartTransaction();
    TSQLQuery::Exec(FDConexao, "DELETE FROM PRODUTOS WHERE PROD_ID = ?",
                    {TDBValue::Integer(idProduto)});
    if (own) FDConexao.Commit();
  } catch (const std::exception& e) {
    if (own) FDConexao.Rollback();
    throw EDatabaseError(std::string("Erro ao excluir o produto. ") + e.what());
  }
}

// The order matters: the set is closed before its statement changes, and the parameters are filled
// after the new text is in place because they are found by the names in that text. The new SQL
// stays on the dataset after the call.
void Tdm::Reabre(TClientDataSet& cds, const std::string& sql,
                 const std::vector<std::pair<std::string, TDBValue>>& params) {
  cds.Close();
  cds.SetCommandText(sql);
  for (const auto& [n, v] : params) cds.Params.ParamByName(n) = v;
  cds.Open();
}

// Turns the company text into a query value: "12" becomes the integer 12 and an empty text becomes
// -1.
static TDBValue Id(const std::string& text) {
  // the working context keeps the company as decimal text; none matches no row
  if (text.empty()) return TDBValue::Integer(-1);
  return TDBValue::Integer(TDBValue::Text(text).AsInteger());
}

// False means that the current company has no settings row, which is also the result when no
// company is selected.
bool Tdm::CarregaConfiguracao() {
  Reabre(cdsConfig,
         "select c.*, uf.uf_sigla, uf.uf_cod_ibge from configuracao_sistema c left outer join uf "
         "on(uf.uf_id = c.config_fk_uf_web_service) where c.config_fk_empresa = :pEmpresa",
         {{"pEmpresa", Id(idEmpresa)}});
  return !cdsConfig.IsEmpty();
}

void Tdm::CarregaConfigCopiaXML(int64_t idConfig) {
  Reabre(cdsConfigCopiaXML,
         "select c.* from configuracao_copia_xml c where c.ccxml_fk_config = :pConfig",
         {{"pConfig", TDBValue::Integer(idConfig)}});
  // The rows just loaded become the baseline, so that only later edits count as changes to apply.
  cdsConfigCopiaXML.MergeChangeLog();
}

void Tdm::CarregaConfigCopiaDanfe(int64_t idConfig) {
  Reabre(cdsConfigCopiaDanfe,
         "select c.* from configuracao_copia_danfe c where c.ccdanfe_fk_config = :pConfig",
         {{"pConfig", TDBValue::Integer(idConfig)}});
  cdsConfigCopiaDanfe.MergeChangeLog();
}

void Tdm::CarregaConfigEmail(int64_t idConfig) {
  cdsConfigEmail.Close();
  cdsConfigEmail.Params.ParamByName("pConfig").SetAsInteger(idConfig);
  cdsConfigEmail.Open();
}

// Loads the recipient's delivery addresses with city and state names, and tells whether there are
// any. The rows remain in cdsEndEntrega for the caller to read.
bool Tdm::CarregaEnderecoEntrega(int64_t idDestinatario) {
  Reabre(cdsEndEntrega,
         "select l.*, m.mi_codigo, m.mi_nome, uf.uf_sigla from destinatario_loc_entrega l left "
         "outer join "
         "municipios_ibge m on(m.mi_id = l.dlocent_fk_municipio) left outer join uf on(uf.uf_id = "
         "l.dlocent_fk_uf) where l.dlocent_fk_destinatario = :pDest",
         {{"pDest", TDBValue::Integer(idDestinatario)}});
  cdsEndEntrega.MergeChangeLog();
  return !cdsEndEntrega.IsEmpty();
}

// Narrows the tax rows of one NCM to one state. Because the filter tests uf.uf_sigla, rows without
// a matching state drop out despite the outer join.
bool Tdm::CarregaTributacaoUF(int64_t idNCM, const std::string& ufSigla) {
  Reabre(cdsTribUF,
         "select t.*, uf.uf_sigla, uf.uf_percent_fcp, case t.tribuf_tipo_st when 'P' then "
         "'Percentual' "
         "when 'T' then 'Pauta' end as tipo from tributacao_uf t left outer join uf on(uf.uf_id = "
         "t.tribuf_fk_uf) where t.tribuf_fk_ncm = :pNCM and uf.uf_sigla = :pUF",
         {{"pNCM", TDBValue::Integer(idNCM)}, {"pUF", TDBValue::Text(ufSigla)}});
  return !cdsTribUF.IsEmpty();
}

bool Tdm::getUF() {
  Reabre(cdsUF, "select uf.* from uf order by uf.uf_sigla");
  return !cdsUF.IsEmpty();
}

// Shares cdsUF with getUF and leaves only the requested state in it. A screen that lists all
// states from that dataset must call getUF again afterwards. An unknown id gives an empty text.
std::string Tdm::getUFSigla(int64_t idUF) {
  Reabre(cdsUF, "select uf.* from uf where uf.uf_id = :pUF", {{"pUF", TDBValue::Integer(idUF)}});
  return cdsUF.IsEmpty() ? "" : cdsUF.FieldByName("UF_SIGLA").AsString();
}

// False covers both a state without cities and a failed query, so the result alone doesn't tell a
// caller which of the two happened.
bool Tdm::GetMunicipio(int64_t idUF) {
  try {
    Reabre(cdsMunicipio,
           "select m.*, uf.uf_sigla from municipios_ibge m left outer join uf on(uf.uf_id = "
           "m.mi_fk_uf) "
           "where m.mi_fk_uf = :pUF order by m.mi_nome",
           {{"pUF", TDBValue::Integer(idUF)}});
    return !cdsMunicipio.IsEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

// Returns the rate for one origin and destination, in that direction: SP to RJ and RJ to SP are
// separate rows. A pair that isn't registered gives a default TDecimal, while a failed query
// throws.
TDecimal Tdm::getRelacaoICMS(const std::string& ufOrigem, const std::string& ufDestino) {
  try {
    Reabre(cdsRelacaoICMS,
           "select r.*, o.uf_sigla as uf_origem, d.uf_sigla as uf_destino from uf_relacao_icms r "
           "inner join uf o on(o.uf_id = r.uficms_fk_uf_origem) inner join uf d on(d.uf_id = "
           "r.uficms_fk_uf_destino) where o.uf_sigla = :pOrigem and d.uf_sigla = :pDestino",
           {{"pOrigem", TDBValue::Text(ufOrigem)}, {"pDestino", TDBValue::Text(ufDestino)}});
    return cdsRelacaoICMS.IsEmpty() ? TDecimal()
                                    : cdsRelacaoICMS.FieldByName("UFICMS_ALIQUOTA").AsDecimal();
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro. ") + e.what());
  }
}

// Reloads the complete table of state pairs, ordered by origin and destination. It also brings the
// list back after the overload above has narrowed the same dataset to one pair.
bool Tdm::getRelacaoICMS() {
  Reabre(
      cdsRelacaoICMS,
      "select r.*, o.uf_sigla as uf_origem, d.uf_sigla as uf_destino from uf_relacao_icms r "
      "left outer join uf o on(o.uf_id = r.uficms_fk_uf_origem) left outer join uf d on(d.uf_id = "
      "r.uficms_fk_uf_destino) order by o.uf_sigla, d.uf_sigla");
  return !cdsRelacaoICMS.IsEmpty();
}

// Looks up one product's rate in one state and leaves cdsProdFCP filtered to it. getProdUFFCP uses
// the same dataset for the full list, so the two must not be mixed while a grid depends on the
// rows.
TDecimal Tdm::getAliqProdFCP(int64_t idProduto, const std::string& ufSigla) {
  try {
    Reabre(cdsProdFCP,
           "select f.*, uf.uf_sigla from produtos_uf_fcp f inner join uf on(uf.uf_id = "
           "f.prodfcp_fk_uf) "
           "where f.prodfcp_fk_produto = :pProduto and uf.uf_sigla = :pUF",
           {{"pProduto", TDBValue::Integer(idProduto)}, {"pUF", TDBValue::Text(ufSigla)}});
    return cdsProdFCP.IsEmpty() ? TDecimal()
                                : cdsProdFCP.FieldByName("PRODFCP_ALIQUOTA").AsDecimal();
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro. ") + e.what());
  }
}

bool Tdm::getProdUFFCP(int64_t idProduto) {
  try {
    Reabre(cdsProdFCP,
           "select f.*, uf.uf_sigla from produtos_uf_fcp f left outer join uf on(uf.uf_id = "
           "f.prodfcp_fk_uf) "
           "where f.prodfcp_fk_produto = :pProduto order by uf.uf_sigla",
           {{"pProduto", TDBValue::Integer(idProduto)}});
    return !cdsProdFCP.IsEmpty();
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro. ") + e.what());
  }
}

// Uses a query of its own, so no shared dataset moves. An unknown state, a null percentage and a
// database error all end in a plain value instead of an exception, unlike getAliqProdFCP, which
// throws on errors.
TDecimal Tdm::getPFCP(const std::string& ufSigla) {
  try {
    TSQLQuery q(FDConexao);
    q.SetSQL("SELECT COALESCE(UF.UF_PERCENT_FCP,0) AS PFCP FROM UF WHERE UF.UF_SIGLA = :pUF");
    q.Params.ParamByName("pUF").SetAsString(ufSigla);
    q.Open();
    return q.IsEmpty() ? TDecimal() : q.FieldByName("PFCP").AsDecimal();
  } catch (const std::exception&) {
    return TDecimal();
  }
}

std::string Tdm::getEnquadramentoIPI(int64_t id) {
  TSQLQuery q(FDConexao);
  q.SetSQL("select i.IE_CODIGO from ipi_enquadramento i where i.ie_id = :pId");
  q.Params.ParamByName("pId").SetAsInteger(id);
  q.Open();
  std::string v = q.FieldByName("IE_CODIGO").AsString();
  // Callers get "0" in place of an empty code, so the result is never an empty text.
  return v.empty() ? "0" : v;
}

bool Tdm::getDestEmail(int64_t idDestinatario) {
  cdsDestEmail.Close();
  cdsDestEmail.Params.ParamByName("PDEST").SetAsInteger(idDestinatario);
  cdsDestEmail.Open();
  return !cdsDestEmail.IsEmpty();
}

// Common base of most of the Tem... checks: the values fill the question marks in order, and only
// the presence of a row counts. An error is thrown on, because answering false would make a failed
// query look like a record that isn't registered.
bool Tdm::Existe(const std::string& sql, const std::vector<TDBValue>& values) {
  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  try {
    TSQLQuery::Fetch(FDConexao, sql, values, defs, rows);
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro ao consultar o cadastro. ") + e.what());
  }
  return !rows.empty();
}

bool Tdm::TemCFOPCadastrado(const std::string& codigo) {
  return Existe("select c.cfop_codigo from cfop c where c.cfop_codigo = ?",
                {TDBValue::Text(codigo)});
}

// The number is compared exactly as passed, so it must have the same form as the stored column,
// mask or no mask. The search is limited to the company in idEmpresa; with none selected the
// answer is false.
bool Tdm::TemCNPJDestinatario(const std::string& cnpjCpf) {
  return Existe(
      "select d.dest_id from destinatario d where d.dest_cnpjcpf = ? and d.dest_fk_empresa = ?",
      {TDBValue::Text(cnpjCpf), Id(idEmpresa)});
}

bool Tdm::TemCodigoDestinatario(const std::string& codigo) {
  return Existe(
      "select d.dest_id from destinatario d where d.dest_codigo = ? and d.dest_fk_empresa = ?",
      {TDBValue::Text(codigo), Id(idEmpresa)});
}

bool Tdm::TemMunicipioCadastrado(const std::string& codigoIBGE, int64_t idUF) {
  return Existe("select m.mi_id from municipios_ibge m where m.mi_codigo = ? and m.mi_fk_uf = ?",
                {TDBValue::Text(codigoIBGE), TDBValue::Integer(idUF)});
}

bool Tdm::TemNCM(const std::string& codigo) {
  return Existe("select ncm.ncm_id from ncm where ncm.ncm_codigo = ?", {TDBValue::Text(codigo)});
}

// Takes the company as an argument instead of reading idEmpresa. Number and series are compared as
// text, so "1" and "001" are different values.
bool Tdm::TemNFImportada(const std::string& numero, const std::string& serie, int64_t empresa) {
  return Existe(
      "select imp.impnf_id from import_nf imp where imp.impnf_fk_empresa = ? and imp.impnf_numero "
      "= ? "
      "and imp.impnf_serie = ?",
      {TDBValue::Integer(empresa), TDBValue::Text(numero), TDBValue::Text(serie)});
}

bool Tdm::TemProdutoCadastrado(const std::string& codigo) {
  return Existe(
      "select p.prod_id from produtos p where p.prod_codigo = ? and p.prod_fk_empresa = ?",
      {TDBValue::Text(codigo), Id(idEmpresa)});
}

bool Tdm::TemUsuario(const std::string& login) {
  return Existe("select u.usu_id from usuario u where u.usu_login = ?", {TDBValue::Text(login)});
}

// Unlike the other checks, this one leaves the companies found in cdsEmpresa. The condition
// becomes part of the SQL, so values belong in params: "e.emp_id = :pId" needs a parameter pId
// there. A condition containing "or" needs its own parentheses, since "and" binds tighter and the
// active-company filter would otherwise cover only its first half.
bool Tdm::TemEmpresa(const std::string& condicao, const TParams& params) {
  std::string sql = kSelEmpresa;
  if (!condicao.empty()) sql += " and " + condicao;
  cdsEmpresa.Close();
  cdsEmpresa.SetCommandText(sql);
  // The parameters come from the finished statement and are matched by name, so their order in
  // params doesn't matter. Without a condition there are none and the loop does nothing.
  for (int i = 0; i < cdsEmpresa.Params.Count(); ++i)
    cdsEmpresa.Params[i].Value = params.ParamByName(cdsEmpresa.Params[i].Name).Value;
  cdsEmpresa.Open();
  return !cdsEmpresa.IsEmpty();
}

bool Tdm::ChamaExe(const std::string& programa, const std::string& parametros) {
  // the callers join their arguments with blanks: each becomes one argument of its own
  std::vector<std::string> args;
  // Repeated blanks produce no empty arguments: "5  ABC" gives "5" and "ABC". An argument that
  // itself contains a blank has to use the vector overload.
  for (const auto& a : QString::fromStdString(parametros).split(' ', Qt::SkipEmptyParts))
    args.push_back(a.toStdString());
  return ChamaExe(programa, args);
}

// Only builds the message for a failed start and launches nothing. It checks the file at that
// moment to separate a missing program from one that is there but didn't start.
std::string Tdm::ProgramaNaoIniciado(const std::string& descricao, const std::string& programa) {
  const std::string pasta = TacUtils::PathEXE();
  std::error_code ec;
  if (!fs::is_regular_file(pasta + programa, ec))
    return "Não foi possível iniciar o " + descricao + " (" + programa +
           "): ele não foi encontrado na pasta \"" + pasta + "\".";
  return "Não foi possível iniciar o " + descricao + " \"" + pasta + programa + "\".";
}

bool Tdm::ChamaExe(const std::string& programa, const std::vector<std::string>& argumentos) {
  const std::string pasta = TacUtils::PathEXE();
  const std::string completo = pasta + programa;
  // An empty name would leave the folder itself as the path, which exists, and a slash would lead
  // into another folder, so both are refused before the start.
  if (programa.empty() || programa.find('/') != std::string::npos || !fs::exists(completo))
    return false;
  QStringList args;
  for (const auto& a : argumentos) args << QString::fromStdString(a);
  // The arguments go to the program as a list with no shell in between, so quotes and blanks
  // arrive unchanged. The call doesn't wait for the program to end; true means only that it was
  // started.
  return QProcess::startDetached(QString::fromStdString(completo), args,
                                 QString::fromStdString(pasta));
}

// Derives the buttons from the dataset's state. Browsing an empty table enables new and refresh
// but not edit or delete; during an edit or insert only save and cancel of that group are on; a
// closed set turns them all off.
void Tdm::AtualizaBotoes(const TClientDataSet& cds, const TBotoesCadastro& b) {
  const bool navegando = cds.State() == TDataSetState::dsBrowse;
  const bool editando =
      cds.State() == TDataSetState::dsEdit || cds.State() == TDataSetState::dsInsert;
  const bool linhas = cds.Active() && !cds.IsEmpty();
  auto liga = [](QWidget* w, bool on) {
    if (w) w->setEnabled(on);
  };
  // In this mode only edit and delete are touched, and they follow the presence of rows whatever
  // the state. The other buttons keep the setting they had.
  if (b.SoLinhas) {
    liga(b.btnAlterar, linhas);
    liga(b.btnExcluir, linhas);
    return;
  }
  liga(b.btnNovo, navegando);
  liga(b.btnAlterar, navegando && linhas);
  liga(b.btnExcluir, navegando && linhas);
  liga(b.btnGravar, editando);
  liga(b.btnCancelar, editando);
  liga(b.btnAtualizar, navegando);
  // Selection depends on rows and on the button not being hidden, not on browse mode. The pointer
  // is tested here because isHidden is called on it before liga could skip a null.
  if (b.btnSelecionar) liga(b.btnSelecionar, !b.btnSelecionar->isHidden() && linhas);
}

// Keeps the buttons in step with the dataset by listening to its events. An earlier registration
// is removed first, so a second call replaces the buttons instead of adding another listener. The
// listener holds the addresses of this object and of the dataset, so RemoveBotoes must run before
// either goes away.
void Tdm::RegistraBotoes(TClientDataSet& cds, const TBotoesCadastro& botoes) {
  RemoveBotoes(cds);
  int id = cds.AddListener([this, c = &cds](TDataEvent) {
    // The buttons are looked up at each event instead of being captured, so an event that arrives
    // before the entry is stored, or after it is erased, does nothing.
    auto it = botoes_.find(c);
    if (it == botoes_.end()) return;
    try {
      AtualizaBotoes(*c, it->second.second);
    } catch (...) {
      // a refresh of buttons never stops the change that caused it
    }
  });
  botoes_[&cds] = {id, botoes};
  // Sets the buttons for the current state at once, without waiting for the first event.
  AtualizaBotoes(cds, botoes);
}

void Tdm::RemoveBotoes(TClientDataSet& cds) {
  auto it = botoes_.find(&cds);
  if (it == botoes_.end()) return;
  // The listener goes first because its id is kept in the entry that is erased next. A dataset
  // that was never registered has already returned above.
  cds.RemoveListener(it->second.first);
  botoes_.erase(it);
}

// Maps the row's three codes to the actions allowed on it, without touching a widget. For example,
// s "1" with t "2" enables cancelling, DANFE printing and popEnviarNFeemitidaFDSa but not
// popConsultarNFe. An empty grid returns the struct's initial values.
TEstadoGridImpNF Tdm::EstadoGridImpNF(bool vazio, const std::string& s, const std::string& t,
                                      const std::string& a) {
  TEstadoGridImpNF e;
  if (vazio) return e;
  // Either test is enough, so a row with a "H" can be deleted even when s isn't "0".
  e.btnExcluir = s == "0" || a == "H";
  e.btnCancelar = s == "1";
  e.btnImprimirDanfe = s == "1" || s == "2";
  e.popConsultarNFe = s != "0" && t != "2";
  e.popEnviarNFeemitidaFDSa = s == "1" && t == "2";
  // With t "2" the XML can be saved and mailed whatever s holds, even "0".
  e.SalvarXML1 = e.EnivarXMLporEMail1 = s == "1" || t == "2";
  // a cancelled invoice's DANFE can be saved too, as on the main management screen
  e.SalvarDanfe1 = e.SalvarXML1 || s == "2";
  e.ReferenciarNotas1 = e.AlteraraFinalidadedaNFe1 = s == "0";
  e.SalvarXMLCancelado1 = s == "2";
  return e;
}

// Issuing, editing and deleting share one condition: they are on only while the code is "0", and
// another value or an empty text turns all three off.
TEstadoGridNFSe Tdm::EstadoGridNFSe(bool vazio, const std::string& nfsEmitida) {
  TEstadoGridNFSe e;
  if (vazio) return e;
  e.btnEmitir = e.btnAlterar = e.btnExcluir = nfsEmitida == "0";
  return e;
}
