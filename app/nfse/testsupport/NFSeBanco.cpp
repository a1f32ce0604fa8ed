/*
 * Builds a private NFS-e database for each test and imitates the municipal service's side of the
 * conversation. The constructor copies the suite's database, moves it to the server when asked,
 * and seeds one company with its settings, certificate, customer and services; NovaNota then hangs
 * notes on those rows. The ApontaServico family writes the services table beside the program,
 * which ties the municipality to a provider and a URL. RegistraProviderTeste changes the
 * program-wide provider manager, so it is paired with RemoveProviderTeste. The Resposta functions
 * build the XML that the service gives back.
 */
#include "app/nfse/testsupport/NFSeBanco.h"

#include <filesystem>
#include <fstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfse/TCalculoServico.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/uconfigurandonfse.h"
#include "nfse/core/TConfiguracoesNFSe.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"
#include "nfse/providers/betha/Betha.Provider.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "nfse/providers/padraonacional/testsupport/ComponenteNacional.h"
#include "platform/data/TSQLQuery.h"

namespace teste_nfse_telas {

namespace {

TDBValue T(const std::string& s) { return TDBValue::Text(s); }
TDBValue I(int64_t v) { return TDBValue::Integer(v); }
// Amounts arrive as text and become decimals directly, so "0.65" never passes through floating
// point here.
TDBValue N(const std::string& s) { return TDBValue::Decimal(TDecimal::FromString(s)); }

}  // namespace

// The file copy comes first for both kinds of database: embedded tests use it in place, server
// tests load it through CopiaDe. Path, user and password are written to the settings before Tdm is
// created and its connection checked.
TNFSeBanco::TNFSeBanco(TTipoBase tipo) {
  const auto arquivo = pasta.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(arquivo);
  if (tipo == TTipoBase::Servidor) {
    base = std::make_unique<TBaseTeste>(tipo, "TessalyNFe.fdb");
    base->CopiaDe(arquivo.string());
    TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, base->Local());
    TacUtils::escreveKey(TacUtils::kUsuarioBanco, base->Usuario());
    TacUtils::GravaSenhaBanco(base->Senha());
  }
  dm = std::make_unique<Tdm>("TessalyNFe");
  if (!dm->VerificaConexaoBancoDados()) throw std::runtime_error("sem banco de teste");
  idEmpresa = "1";
  dm->idEmpresa = "1";
  tituloEmpresa = "[ EMPRESA TESTE LTDA ] | [ TESTE ]";
  // This is the key of the municipality's row, not its public code; the foreign keys below need
  // the key. If the code is not in the table, Valor answers a marker text, stoll throws on it and
  // the setup stops here.
  municipioId = std::stoll(Valor("select mi_id from municipios_ibge where mi_codigo = ?",
                                 {T(std::to_string(kMunicipio))}));
  // The '&' in the company name has to be escaped in any XML that carries it, and the municipal
  // registration is stored with its punctuation.
  Exec(
      "insert into empresa (emp_id, emp_regime_tributario, emp_cnpj, emp_razao, emp_fantasia, "
      "emp_ie, emp_im, emp_cnae, emp_logradouro, emp_numero, emp_bairro, emp_cep, "
      "emp_fk_municipio, emp_situacao) values (1, 'N', '11222333000181', 'EMPRESA TESTE & CIA', "
      "'TESTE', 'ISENTO', '123.45-6', '6201501', 'RUA DAS FLORES', '100', 'CENTRO', '88010000', ?, "
      "'A')",
      {I(municipioId)});
  // The two environment columns differ on purpose of telling them apart: 'P' in the general one,
  // 'H' in the NFS-e one, so code reading the wrong column gives a different result.
  Exec(
      "insert into configuracao_sistema (config_fk_empresa, config_ambiente, "
      "config_ambiente_nfse, config_num_rps, config_serie_nfse, config_ssltype, config_ssllib) "
      "values (1, 'P', 'H', '41', 'A', '5', '0')");
  GravaCertificadoTeste(*dm);
  Exec(
      "insert into empresa_atividades (empativ_id, empativ_fk_empresa, empativ_descricao, "
      "empativ_cod_atividade) values (1, 1, 'DESENVOLVIMENTO', '010501')");
  // The tax id and telephone are stored with their masks here, while NovaNota writes the same
  // values as bare digits. The doubled quote is SQL escaping: the stored name has a single
  // apostrophe.
  Exec(
      "insert into destinatario (dest_id, dest_fk_empresa, dest_codigo, dest_razao, "
      "dest_nome_fantasia, dest_cnpjcpf, dest_ie, dest_logradouro, dest_numero, dest_bairro, "
      "dest_cep, dest_telefone, dest_fk_municipio, dest_situacao) values (1, 1, 'C1', "
      "'CLIENTE D''ÁGUA LTDA', 'AGUA', '44.555.666/0001-99', 'ISENTO', 'RUA A', '10', 'CENTRO', "
      "'88015200', '(48)98765-4321', ?, 'A')",
      {I(municipioId)});
  Exec(
      "insert into servico (serv_id, serv_fk_empresa, serv_codigo, serv_descricao, "
      "serv_valor_unitario, serv_situacao, serv_iss_aliquota, serv_irrf, serv_aliq_pis, "
      "serv_aliq_cofins, serv_cod_tributacao_municipio) values (1, 1, 'DEV', 'DESENVOLVIMENTO "
      "DE SISTEMAS', 100, 'A', 5, 1.5, 0.65, 3, '01.05')");
  // A second service with situation 'I' instead of 'A', and with the IRRF, PIS and COFINS columns
  // left out of the insert.
  Exec(
      "insert into servico (serv_id, serv_fk_empresa, serv_codigo, serv_descricao, "
      "serv_valor_unitario, serv_situacao, serv_iss_aliquota, serv_cod_tributacao_municipio) "
      "values (2, 1, 'OLD', 'SUPORTE ANTIGO', 50, 'I', 2, '01.07')");
  // Services 1 and 2 were inserted with explicit ids, so the sequence has to move past them or a
  // generated id could collide. The separate ranges also make a service, note or item id easy to
  // tell apart.
  Exec("alter sequence gen_servico restart with 10");
  Exec("alter sequence gen_nfs restart with 100");
  Exec("alter sequence gen_nfs_servicos restart with 1000");
}

// The connection is closed before the context is cleared and before the members holding the
// database and its folder are destroyed.
TNFSeBanco::~TNFSeBanco() {
  dm.reset();
  LimpaContexto();
}

void TNFSeBanco::Exec(const std::string& sql, const std::vector<TDBValue>& valores) {
  TSQLQuery::Exec(dm->FDConexao, sql, valores);
}

// Answers only the first column of the first row. The two markers keep a missing row and a null
// apart from an empty text: a note that does not exist gives "<nenhuma linha>", an unfilled column
// "<nulo>".
std::string TNFSeBanco::Valor(const std::string& sql, const std::vector<TDBValue>& valores) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(dm->FDConexao, sql, valores, campos, linhas);
  if (linhas.empty()) return "<nenhuma linha>";
  return linhas[0][0].IsNull() ? "<nulo>" : linhas[0][0].AsString();
}

// Items are inserted before the note itself, because the note's totals are known only once each
// line has been calculated. Both share the id generated at the start.
int64_t TNFSeBanco::NovaNota(const std::vector<TLinhaTeste>& linhas) {
  const int64_t id = dm->geraID("GERA_ID_NFS");
  std::vector<TLinhaServico> calc;
  for (const TLinhaTeste& l : linhas) {
    TLinhaServico c;
    c.Quantidade = TDecimal::FromString(l.qtde);
    c.ValorUnitario = TDecimal::FromString(l.unitario);
    c.AliqISS = TDecimal::FromString(l.aliqIss);
    // Only an exact "S" counts as due; the text itself is stored unchanged in the item's row.
    c.IssDevido = l.issDevido == "S";
    CalculaServico(c);
    calc.push_back(c);
    Exec(
        "insert into nfs_servicos (nfserv_id, nfserv_fk_nfs, nfserv_fk_servico, nfserv_qtde, "
        "nfserv_valor_unitario, nfserv_valor_total, nfserv_iss_aliq, nfserv_iss_valor, "
        "nfserv_iss_devido) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {I(dm->geraID("GERA_ID_NFS_SERVICOS")), I(id), I(l.servico), N(l.qtde), N(l.unitario),
         TDBValue::Decimal(c.ValorTotal), N(l.aliqIss), TDBValue::Decimal(c.ISS), T(l.issDevido)});
  }
  // The totals come from the program's own calculation, so the seeded note agrees with what its
  // lines add up to. The note's total, the services' total and the ISS base all receive the same
  // sum, meaning no deduction or discount.
  const TTotaisNFSe t = SomaServicos(calc);
  Exec(
      "insert into nfs (nfs_id, nfs_fk_empresa, nfs_emitida, nfs_data_lancamento, nfs_dest_id, "
      "nfs_dest_razao, nfs_dest_cnpj, nfs_dest_rua, nfs_dest_numero, nfs_dest_bairro, "
      "nfs_dest_cep, nfs_dest_uf, nfs_dest_cidade, nfs_dest_cod_cidade, nfs_dest_telefone, "
      "nfs_fk_tipo_tributacao, nfs_fk_atividade_emp, nfs_fk_municipio_pres_serv, "
      "nfs_detalhamento_serv, nfs_valor_total_nfs, nfs_valor_total_servicos, nfs_iss_base, "
      "nfs_iss_valor) values (?, 1, '0', ?, 1, 'CLIENTE D''ÁGUA LTDA', "
      "'44555666000199', 'RUA A', '10', 'CENTRO', '88015200', 'SC', 'Florianópolis', "
      "'4205407', '48987654321', 1, 1, ?, 'DESENVOLVIMENTO DO MODULO X', ?, ?, ?, ?)",
      {I(id), TDBValue::Date(AgoraDoEmitenteNFSe(*dm).DateOnly()), I(municipioId),
       TDBValue::Decimal(t.Servicos), TDBValue::Decimal(t.Servicos), TDBValue::Decimal(t.Servicos),
       TDBValue::Decimal(t.ISS)});
  return id;
}

// Overwrites the whole table, so the last ApontaServico call wins. It registers no provider: that
// is left to RegistraProviderTeste. Production and homologation share one address, so either
// environment reaches the test service.
void TNFSeBanco::ApontaServico(const std::string& base, const std::string& provedor) {
  std::ofstream f(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                  std::ios::binary);
  f << "[" << kMunicipio << "]\nNome=Florianópolis\nUF=SC\nProvedor=" << provedor
    << "\nVersao=2.04\n[" << provedor << "]\nProRecepcionar=" << base
    << "/abrasf\nHomRecepcionar=" << base << "/abrasf\n";
}

namespace {

// The schemas beside the program, against which the provider checks what it sends.
void SchemasAoLado() {
  const std::filesystem::path schemas = TacUtils::PathEXE() + "Schemas";
  std::filesystem::create_directories(schemas);
  // The link is made only when absent, so repeated calls in the same folder do not fail. Being a
  // link, it checks against the source tree's current schemas.
  if (!std::filesystem::exists(schemas / "NFSe"))
    std::filesystem::create_directory_symlink(std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe",
                                              schemas / "NFSe");
}

}  // namespace

namespace {

// The services table giving Florianópolis `provedor` of that version at `base` + `caminho`.
void TabelaDoProvedor(const std::string& provedor, const std::string& versao,
                      const std::string& url, const std::string& params) {
  // `url` arrives complete, path included, and serves both environments.
  SchemasAoLado();
  std::ofstream f(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                  std::ios::binary);
  f << "[" << provedor << "]\nProRecepcionar=" << url << "\nHomRecepcionar=" << url << "\n["
    << kMunicipio << "]\nNome=Florianópolis\nUF=SC\nProvedor=" << provedor << "\nVersao=" << versao
    << "\n";
  // Has to stay last: the key belongs to the municipality's section, the one still open at this
  // point. With empty `params` the key is not written at all.
  if (!params.empty()) f << "Params=" << params << "\n";
}

}  // namespace

void TNFSeBanco::ApontaServicoGinfes(const std::string& base, const std::string& params) {
  RegistrarProvedoresGinfes();
  TabelaDoProvedor("Ginfes", "1.00", base + "/ginfes", params);
}

void TNFSeBanco::ApontaServicoBetha202(const std::string& base, const std::string& params) {
  RegistrarProvedoresBetha();
  TabelaDoProvedor("Betha", "2.02", base + "/betha", params);
}

// Also changes the seeded rows, so it belongs after the constructor and before the emission under
// test. Series 'A' becomes '7', and service 1 goes from '01.05' to '010501'; service 2 keeps its
// old code.
void TNFSeBanco::ApontaServicoNacional(const std::string& base) {
  RegistrarProvedorPadraoNacional();
  SchemasAoLado();
  std::ofstream f(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                  std::ios::binary);
  for (const std::string& l : teste_nacional::TabelaNacional(base + "/nacional")) f << l << "\n";
  f << "[" << kMunicipio << "]\nNome=Florianópolis\nUF=SC\nProvedor=PadraoNacional\nVersao=1.00\n";
  // the national codes: the service's six-digit national item, the activity's three digits, a
  // series of digits
  Exec("update configuracao_sistema set config_serie_nfse = '7'");
  Exec("update servico set serv_cod_tributacao_municipio = '010501' where serv_id = 1");
  Exec("update empresa_atividades set empativ_cod_atividade = '001'");
}

// Releases the connection but keeps the database and the settings. Exec, Valor and NovaNota all go
// through dm, so none may be called until Abre.
void TNFSeBanco::Fecha() { dm.reset(); }

// Reconnects to the same database without seeding again, so earlier rows are still there. The
// company id lives in Tdm and must be set again on the new one.
void TNFSeBanco::Abre() {
  dm = std::make_unique<Tdm>("TessalyNFe");
  if (!dm->VerificaConexaoBancoDados()) throw std::runtime_error("sem banco de teste");
  dm->idEmpresa = "1";
}

void RegistraProviderTeste(const std::string& url, TnfseProvedor provedor) {
  // the stand-in replaces every row of the provider: a real one of an exact version would win
  TRAZeROVaZProviderManager::Remover(provedor);
  // The factory outlives this call, hence the copy of `url`. Each component gets its own provider,
  // built around it.
  TRAZeROVaZProviderManager::Registrar(provedor, std::nullopt, [url](TRAZeROVaZ& c) {
    auto p = std::make_shared<teste_abrasf::TProviderABRASFv2Teste>(&c);
    // Comes before the adjustments below, so that they have the last word over the defaults it
    // sets.
    p->DefinirConfiguracao();
    p->Url = url + "/abrasf";
    p->ConfigSchemas().Validar = false;
    p->ConfigMsgDados().GerarPrestadorLoteRps = true;
    p->AjustarEscritor = [](TNFSeW_ABRASFv2& w) {
      w.NrOcorrCodigoNBS = 0;
      w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
      w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
      // Tests that read the request by element path must look for the customer under this name.
      w.TagTomador = "TomadorServico";
    };
    return p;
  });
}

// Drops every row of the provider and does not restore those that RegistraProviderTeste replaced.
void RemoveProviderTeste(TnfseProvedor provedor) { TRAZeROVaZProviderManager::Remover(provedor); }

namespace {
// Declared once on the root of each answer; the nested CompNfse inherits it.
const std::string kNs = "http://www.abrasf.org.br/nfse.xsd";
}

// Number and verification code derive from `nfse`: "77" gives Id "n77" and code "CV77". Amounts
// and dates are fixed, whatever the note in the database holds. Arguments go in unescaped, so they
// must already be valid XML text. The cancellation, when asked for, follows Nfse inside the same
// CompNfse.
std::string CompNfseTeste(const std::string& nfse, const std::string& rps, const std::string& serie,
                          bool cancelada) {
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"n" + nfse + "\"><Numero>" + nfse +
         "</Numero><CodigoVerificacao>CV" + nfse +
         "</CodigoVerificacao><DataEmissao>2026-12-02T10:11:12</DataEmissao>"
         "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>5</Aliquota>"
         "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse>"
         "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"
         "<Numero>" +
         rps + "</Numero><Serie>" + serie +
         "</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps><Competencia>2026-12-01</Competencia>"
         "<Servico><Valores><ValorServicos>100.00</ValorServicos></Valores><Discriminacao>x"
         "</Discriminacao></Servico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
         "</InfNfse></Nfse>" +
         (cancelada ? "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
                      "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                      "<DataHora>2026-12-03T08:09:10</DataHora></Confirmacao></NfseCancelamento>"
                    : "") +
         "</CompNfse>";
}

// The lot number repeats the RPS number, and the protocol comes from the note: "77" gives "P-77".
std::string RespostaEmissao(const std::string& nfse, const std::string& rps,
                            const std::string& serie) {
  return "<EnviarLoteRpsSincronoResposta xmlns=\"" + kNs + "\"><NumeroLote>" + rps +
         "</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento><Protocolo>P-" + nfse +
         "</Protocolo><ListaNfse>" + CompNfseTeste(nfse, rps, serie) +
         "</ListaNfse></EnviarLoteRpsSincronoResposta>";
}

// The series is fixed at "A", the one the constructor seeds.
std::string RespostaConsultaRps(const std::string& nfse, const std::string& rps, bool cancelada) {
  return "<ConsultarNfseRpsResposta xmlns=\"" + kNs + "\">" +
         CompNfseTeste(nfse, rps, "A", cancelada) + "</ConsultarNfseRpsResposta>";
}

// Each pair is a code and its message, kept in the given order; `raiz` names the response element,
// so one builder serves any operation.
std::string RespostaErros(const std::vector<std::pair<std::string, std::string>>& erros,
                          const std::string& raiz) {
  std::string s = "<" + raiz + " xmlns=\"" + kNs + "\"><ListaMensagemRetorno>";
  for (const auto& [c, m] : erros)
    s += "<MensagemRetorno><Codigo>" + c + "</Codigo><Mensagem>" + m +
         "</Mensagem><Correcao>Corrija</Correcao></MensagemRetorno>";
  return s + "</ListaMensagemRetorno></" + raiz + ">";
}

}  // namespace teste_nfse_telas
