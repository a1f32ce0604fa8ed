/*
 * Sends service invoices (NFS-e) to the municipality's web service, cancels them, and settles
 * those whose outcome is unknown, keeping the rows of table nfs in step with what the service
 * holds. The status nfs_emitida drives it all: "0" waits to be sent, "4" is claimed or in doubt,
 * "1" is issued and "2" is cancelled. An emission claims the row, reserves an RPS number, builds
 * the RPS, stores what is about to leave, sends it, and turns the reply, or a consultation when
 * the reply settles nothing, into the new status. Claims come from TReservaNFe, and the updates
 * that settle a claimed row carry its guard, so a row that has left the expected state is not
 * overwritten. TCaso carries one note's claim, identity and messages to the methods that record an
 * outcome, which emission, later settlement and cancellation share.
 */
#include "app/nfse/TEmissaoNFSe.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "app/core/TReservaNFe.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfse/CodigoServicoProvedor.h"
#include "app/nfse/TCalculoServico.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/uconfigurandonfse.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace {
using nfse_interno::Numero;
using nfse_interno::Registros;
using nfse_interno::SoDigitos;
using nfse_interno::Texto;
using nfse_interno::TRegistro;
using nfse_interno::Valor;
}  // namespace

namespace {

// Works on a copy and swaps one character for one, so the length stays the same: "Porcas & Cia"
// gives "Porcas e Cia", and "P&D" gives "PeD".
std::string TrocaEComercial(std::string s) {
  for (char& c : s)
    if (c == '&') c = 'e';
  return s;
}

// std::stoi reads the leading digits and ignores what follows, so "12a" gives 12. Empty text, text
// without leading digits and numbers too large for int throw, and all of these give 0 instead of
// stopping the caller.
int Inteiro(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return 0;
  }
}

// Turns one row of nfs_servicos into the form that SomaServicos adds up. IssDevido is true for
// exactly "S"; a blank or a lowercase "s" counts as false.
TLinhaServico Linha(const TRegistro& l) {
  TLinhaServico r;
  r.Quantidade = Numero(l, "NFSERV_QTDE");
  r.ValorUnitario = Numero(l, "NFSERV_VALOR_UNITARIO");
  r.DescPerc = Numero(l, "NFSERV_DESC_PERC");
  r.AliqISS = Numero(l, "NFSERV_ISS_ALIQ");
  r.ValorTotal = Numero(l, "NFSERV_VALOR_TOTAL");
  r.DescValor = Numero(l, "NFSERV_DESC_VALOR");
  r.ISS = Numero(l, "NFSERV_ISS_VALOR");
  r.PIS = Numero(l, "NFSERV_PIS_VALOR");
  r.COFINS = Numero(l, "NFSERV_COFINS_VALOR");
  r.INSS = Numero(l, "NFSERV_INSS_VALOR");
  r.CSLL = Numero(l, "NFSERV_CSLL_VALOR");
  r.IR = Numero(l, "NFSERV_IRRF_VALOR");
  r.IssDevido = Texto(l, "NFSERV_ISS_DEVIDO") == "S";
  return r;
}

}  // namespace

// Fills the RPS purely from the records it is given and reads no database. The caller supplies the
// clock as `agora`, and the service codes in `linhas` must already be in the provider's form, as
// MontaNota leaves them.
void MontaRps(TNFSe& rps, const TRegistro& nota, const std::vector<TRegistro>& linhas,
              const TRegistro& empresa, const TRegistro& atividade, bool producao,
              const std::string& numero, const std::string& serie, const TDateTime& agora) {
  // RPS number 125 gives the ID "Rps125". EmiteNota reads this field again after generation and
  // stores the result as nfs_id_dps, which later consultations use.
  rps.InfID.ID = "Rps" + numero;
  rps.IdentificacaoRps.Numero = numero;
  rps.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  rps.IdentificacaoRps.Serie = serie;
  rps.SeriePrestacao = "1";
  rps.verAplic = "3.18 - TessalyNFe";  // the national DPS names the program that made it

  TDadosPrestador& p = rps.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = SoDigitos(Texto(empresa, "EMP_CNPJ"));
  p.IdentificacaoPrestador.InscricaoMunicipal =
      TacUtils::RemoveCarecter(Texto(empresa, "EMP_IM"), ".-/,");
  p.IdentificacaoPrestador.Tipo = TTipoPessoa::tpPJdoMunicipio;
  p.RazaoSocial = TrocaEComercial(Texto(empresa, "EMP_RAZAO"));
  p.NomeFantasia = TrocaEComercial(Texto(empresa, "EMP_FANTASIA"));
  p.Endereco.Endereco = TrocaEComercial(Texto(empresa, "EMP_LOGRADOURO"));
  p.Endereco.Numero = TrocaEComercial(Texto(empresa, "EMP_NUMERO"));
  p.Endereco.Bairro = TrocaEComercial(Texto(empresa, "EMP_BAIRRO"));
  p.Endereco.Complemento = TrocaEComercial(Texto(empresa, "EMP_COMPLEMENTO"));
  p.Endereco.xMunicipio = TrocaEComercial(Texto(empresa, "MI_NOME"));
  p.Endereco.CodigoMunicipio = Texto(empresa, "MI_CODIGO");
  p.Endereco.UF = Texto(empresa, "UF_SIGLA");
  p.Endereco.CEP = SoDigitos(Texto(empresa, "EMP_CEP"));
  p.Endereco.CodigoPais = 1058;
  p.Endereco.xPais = "BRASIL";

  rps.DataEmissao = agora;
  rps.DataEmissaoRps = agora;
  // The month of service comes from the note when it has a service date; a null date falls back to
  // the moment of issue.
  const TDBValue& competencia = Valor(nota, "NFS_DATA_PRESTACAO_SERV");
  rps.Competencia = competencia.IsNull() ? agora : competencia.AsDateTime();
  rps.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  rps.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
  rps.IncentivadorCultural = TnfseSimNao::snNao;
  rps.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  const std::string regime = Texto(empresa, "EMP_REGIME_TRIBUTARIO");
  rps.OptanteSimplesNacional = regime == "S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  rps.OptanteSN = regime == "M"   ? TOptanteSN::osnOptanteMEI
                  : regime == "E" ? TOptanteSN::osnOptanteMEEPP
                                  : TOptanteSN::osnNaoOptante;
  rps.StatusRps = TStatusRPS::srNormal;
  rps.Producao = producao ? TnfseSimNao::snSim : TnfseSimNao::snNao;

  const std::string detalhe = Texto(nota, "NFS_DETALHAMENTO_SERV");
  // A note without lines leaves the whole Servico group untouched. The test also protects the
  // reads of linhas[0] further down.
  if (!linhas.empty()) {
    // The totals are added up from the lines by SomaServicos and not read from the note's own
    // total columns, so header and items come from the same figures. The conditional discount is
    // the exception: it exists on the note alone.
    std::vector<TLinhaServico> calc;
    for (const TRegistro& l : linhas) calc.push_back(Linha(l));
    const TTotaisNFSe t = SomaServicos(calc);
    TValores& v = rps.Servico.Valores;
    v.ValorServicos = t.Servicos;
    v.ValorDeducoes = TDecimal();
    v.ValorPis = t.PIS;
    v.ValorCofins = t.COFINS;
    v.ValorInss = t.INSS;
    v.ValorIr = t.IR;
    v.ValorCsll = t.CSLL;
    v.ValorIss = t.ISS;
    v.ValorIssRetido = t.IssRetido;
    v.OutrasRetencoes = TDecimal();
    v.DescontoIncondicionado = TDecimal();
    v.DescontoCondicionado = Numero(nota, "NFS_DESCONTO_VALOR");
    // Deductions and the unconditional discount were set to zero above, so the base equals the
    // services total: services of 1000.00 with a conditional discount of 50.00 keep a base of
    // 1000.00. The conditional discount does not touch the base; it is handed to Liquido for the
    // net value.
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.Aliquota = t.Aliquota;
    // The single flag t.Retido decides this field, tpRetISSQN and ResponsavelRetencao below. The
    // three must agree, or the RPS would name different parties as withholding the ISS.
    v.IssRetido =
        t.Retido ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    // the national DPS says who withholds in its own group: without it a withheld ISS would go
    // out as not withheld
    v.tribMun.tpRetISSQN = t.Retido ? TtpRetISSQN::trRetidoPeloTomador : TtpRetISSQN::trNaoRetido;
    v.ValorLiquidoNfse = t.Liquido(v.DescontoCondicionado);

    TDadosServico& s = rps.Servico;
    s.ResponsavelRetencao =
        t.Retido ? TnfseResponsavelRetencao::rtTomador : TnfseResponsavelRetencao::rtPrestador;
    // The header has room for one service code and takes that of the first line, which is why the
    // order of `linhas` matters. The loop below gives each item its own code.
    s.ItemListaServico = Texto(linhas[0], "SERV_COD_TRIBUTACAO_MUNICIPIO");
    s.CodigoTributacaoMunicipio = Texto(atividade, "EMPATIV_COD_ATIVIDADE");
    s.Tributacao = TTributacao::ttTributavelSN;
    s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
    s.CodigoPais = 1058;
    // A blank or non-numeric city code becomes 0 here, while the text field on the next line keeps
    // it as it stands in the company record.
    s.MunicipioIncidencia = Inteiro(Texto(empresa, "MI_CODIGO"));
    s.CodigoMunicipio = Texto(empresa, "MI_CODIGO");
    s.CodigoCnae = Texto(empresa, "EMP_CNAE");
    s.Discriminacao = detalhe;
    s.Descricao = detalhe;
    rps.OutrasInformacoes = detalhe;
    for (const TRegistro& l : linhas) {
      TItemServicoCollectionItem& it = s.ItemServico.New();
      it.Descricao = Texto(l, "SERV_DESCRICAO");
      it.CodServ = Texto(l, "SERV_COD_TRIBUTACAO_MUNICIPIO");
      // the layouts that code each item (IPM, EloTech, RLZ, ...) read it here, not from CodServ
      it.ItemListaServico = it.CodServ;
      it.Quantidade = Numero(l, "NFSERV_QTDE");  // decimals kept
      it.ValorUnitario = Numero(l, "NFSERV_VALOR_UNITARIO");
      it.ValorTotal = Numero(l, "NFSERV_VALOR_TOTAL");
      it.Aliquota = Numero(l, "NFSERV_ISS_ALIQ");
      it.ValorISS = Numero(l, "NFSERV_ISS_VALOR");
      it.ValorCSLL = Numero(l, "NFSERV_CSLL_VALOR");
      it.ValorPIS = Numero(l, "NFSERV_PIS_VALOR");
      it.ValorCOFINS = Numero(l, "NFSERV_COFINS_VALOR");
      it.ValorIRRF = Numero(l, "NFSERV_IRRF_VALOR");
      it.ValorINSS = Numero(l, "NFSERV_INSS_VALOR");
    }
  }

  TDadosTomador& t = rps.Tomador;
  // Outside production the recipient gets a fixed test identity in place of the customer's
  // document and name. The address and telephone below still come from the note in both
  // environments.
  if (!producao) {
    t.IdentificacaoTomador.CpfCnpj = "99999999000191";
    t.RazaoSocial = "INSCRICAO DE TESTE";
  } else {
    t.IdentificacaoTomador.CpfCnpj = SoDigitos(Texto(nota, "NFS_DEST_CNPJ"));
    t.RazaoSocial = TrocaEComercial(Texto(nota, "NFS_DEST_RAZAO"));
    t.NomeFantasia = t.RazaoSocial;
  }
  t.IdentificacaoTomador.InscricaoMunicipal.clear();
  t.Endereco.Endereco = TrocaEComercial(Texto(nota, "NFS_DEST_RUA"));
  t.Endereco.Numero = Texto(nota, "NFS_DEST_NUMERO");
  t.Endereco.Complemento = TrocaEComercial(Texto(nota, "NFS_DEST_COMPLEMENTO"));
  t.Endereco.Bairro = Texto(nota, "NFS_DEST_BAIRRO");
  t.Endereco.CodigoMunicipio = Texto(nota, "NFS_DEST_COD_CIDADE");
  t.Endereco.xMunicipio = Texto(nota, "NFS_DEST_CIDADE");
  t.Endereco.UF = Texto(nota, "NFS_DEST_UF");
  t.Endereco.CEP = SoDigitos(Texto(nota, "NFS_DEST_CEP"));
  // Keeps at most the first 11 digits, so a number of 13 digits loses its last two. An empty
  // telephone stays empty, since substr(0, 11) is valid on an empty string.
  t.Contato.Telefone = SoDigitos(Texto(nota, "NFS_DEST_TELEFONE")).substr(0, 11);
  t.Contato.Email.clear();
}

// The claims read only the status, owner, time, pending act, sent text (NFS_XML_RPS), protocol and
// justification columns; the others name the NFS-e's own columns of the same roles.
const TTabelaNota kTabelaNFS = {"nfs",
                                "nfs_id",
                                "nfs_emitida",
                                "nfs_fk_empresa",
                                "nfs_chave_acesso",
                                "nfs_protocolo",
                                "nfs_xml_rps",
                                "nfs_ambiente",
                                "nfs_reserva_dono",
                                "nfs_reserva_data",
                                "nfs_pendencia",
                                "nfs_id_dps",
                                "nfs_just_cancelamento",
                                "nfs_protocolo_cancelamento",
                                "nfs_data_cancelamento",
                                "nfs_xml_cancelamento",
                                "1"};

namespace {

// Follows "A NFS-e ID n" directly, hence the leading space. EmiteNota uses it both when the claim
// is not obtained and when the claim is found lost just before sending.
const char* const kOutroPrograma = " está em processamento em outro programa e não foi enviada.";

std::string IdTexto(int64_t id) { return std::to_string(id); }

// An update of note `id` guarded by `g`; false when the row is not in the state it names.
bool Grava(TDBConnection& c, int64_t id, const std::string& campos, std::vector<TDBValue> v,
           const TGuarda& g) {
  // Parameters are bound by position, so the order must follow the SQL text: the values of
  // `campos`, then the id, then those of the guard. With campos "nfs_protocolo = ?" and one value
  // p, the list becomes p, id, guard values. `v` is a copy, so the caller's list does not grow.
  v.push_back(TDBValue::Integer(id));
  g.Valores(v);
  // nfs_id picks the row and the guard adds the expected state, so one changed row means success
  // and zero means that the note is no longer where this run left it.
  return TSQLQuery::Exec(c, "update nfs set " + campos + " where nfs_id = ?" + g.Sql(kTabelaNFS),
                         v) == 1;
}

// The next RPS number of the configuration, advanced and stored with the note in one
// transaction; the note's own number when it has one. The note is this run's (`dono`).
std::string ReservaRps(Tdm& dm, int64_t id, const std::string& idEmpresa, const std::string& dono,
                       std::string& serie) {
  TDBConnection& c = dm.FDConexao;
  c.StartTransaction();
  try {
    // The conversion stands inside the try, so that a company id that is not a number also rolls
    // back the transaction just opened.
    const TDBValue empresa = TDBValue::Integer(std::stoll(idEmpresa));
    // the configuration row is taken first: two runs never read the same last number
    TSQLQuery::Exec(c,
                    "update configuracao_sistema set config_num_rps = config_num_rps where "
                    "config_fk_empresa = ?",
                    {empresa});
    // The claim is checked again inside the transaction: the row must still belong to this
    // company, have status "4" and name this owner. If it does not, the exception rolls back and
    // EmiteNota releases its claim.
    auto nota = Registros(c,
                          "select nfs_rps_reservado, nfs_serie_rps from nfs where nfs_id = ? and "
                          "nfs_fk_empresa = ? and nfs_emitida = '4' and nfs_reserva_dono = ?",
                          {TDBValue::Integer(id), empresa, TDBValue::Text(dono)});
    if (nota.empty()) throw std::runtime_error("A nota foi alterada por outro processo.");
    std::string numero = Texto(nota[0], "NFS_RPS_RESERVADO");
    // A note keeps its number over repeated sends, so the service can recognise a second send of
    // the same RPS instead of issuing a second note. The commit merely ends the transaction and
    // frees the configuration row; the counter did not move.
    if (!numero.empty()) {
      serie = Texto(nota[0], "NFS_SERIE_RPS");
      c.Commit();
      return numero;
    }
    auto cfg = Registros(c,
                         "select config_num_rps, config_serie_nfse from configuracao_sistema "
                         "where config_fk_empresa = ?",
                         {empresa});
    // With no configuration row, or a last number that cannot be read, counting starts from 0 and
    // the first candidate is 1. Without a configuration row `serie` also stays as the caller
    // passed it.
    int64_t ultimo = 0;
    if (!cfg.empty()) {
      try {
        ultimo = std::stoll(Texto(cfg[0], "CONFIG_NUM_RPS"));
      } catch (const std::exception&) {
        ultimo = 0;
      }
      serie = Texto(cfg[0], "CONFIG_SERIE_NFSE");
    }
    // a number given to another note, or released for good, is never sent again
    int64_t proximo = ultimo + 1;
    // Tries candidates until one is free: with a last number of 41, 42 reserved by another note
    // and 43 released, it stops at 44. The series is part of the test, so the same number in
    // another series does not block, and coalesce makes a null series equal to an empty one. The
    // table rdb$database has a single row in Firebird, so the query gives one row or none.
    while (!Registros(c,
                      "select 1 as usado from rdb$database where exists (select 1 from "
                      "nfs_rps_liberado where nfsrl_fk_empresa = ? and nfsrl_serie = ? and "
                      "nfsrl_rps = ?) or exists (select 1 from nfs where nfs_fk_empresa = ? and "
                      "nfs_rps_reservado = ? and coalesce(nfs_serie_rps, '') = ?)",
                      {empresa, TDBValue::Text(serie), TDBValue::Text(std::to_string(proximo)),
                       empresa, TDBValue::Text(std::to_string(proximo)), TDBValue::Text(serie)})
                .empty())
      ++proximo;
    numero = std::to_string(proximo);
    // Stores the number actually taken, so the next run starts after it and does not walk over the
    // skipped ones again.
    TSQLQuery::Exec(
        c, "update configuracao_sistema set config_num_rps = ? where config_fk_empresa = ?",
        {TDBValue::Text(numero), empresa});
    // The condition on a null nfs_rps_reservado keeps a number already present from being
    // replaced. If no row changes, the exception below undoes the counter as well, and the number
    // is not used up.
    const int n = TSQLQuery::Exec(c,
                                  "update nfs set nfs_rps_reservado = ?, nfs_serie_rps = ? where "
                                  "nfs_id = ? and nfs_emitida = '4' and nfs_reserva_dono = ? and "
                                  "nfs_rps_reservado is null",
                                  {TDBValue::Text(numero), TDBValue::Text(serie),
                                   TDBValue::Integer(id), TDBValue::Text(dono)});
    if (n != 1) throw std::runtime_error("A nota foi alterada por outro processo.");
    c.Commit();
    return numero;
  } catch (...) {
    // Undoes the counter and the note's number together and frees the configuration row, then
    // passes the cause on to EmiteNota, which turns it into a message for this note.
    c.Rollback();
    throw;
  }
}

// The note's RPS built into the component's list (one note of batch `lote`) and generated.
nfse::TNotaFiscal& MontaNota(Tdm& dm, TRAZeROVaZ& comp, const TRegistro& nota,
                             const std::string& numero, const std::string& serie,
                             const std::string& lote) {
  TDBConnection& c = dm.FDConexao;
  const TDBValue empresaId = TDBValue::Integer(std::stoll(dm.idEmpresa));
  const TRegistro empresa = PesquisaEmpresa(dm, dm.idEmpresa);
  // Stays empty when the note names no activity or the company does not have the one it names;
  // neither case is an error. A query that fails is reported with a text that says which data
  // could not be loaded.
  TRegistro atividade;
  const TDBValue& fkAtividade = Valor(nota, "NFS_FK_ATIVIDADE_EMP");
  if (!fkAtividade.IsNull()) {
    try {
      auto a = Registros(c,
                         "select * from empresa_atividades ea where ea.empativ_fk_empresa = ? "
                         "and ea.empativ_id = ?",
                         {empresaId, TDBValue::Integer(fkAtividade.AsInteger())});
      if (!a.empty()) atividade = a[0];
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("Erro ao carregar dados da Atividade da Empresa. ") +
                               e.what());
    }
  }
  // The outer join keeps a line whose service is no longer registered, so its value still enters
  // the totals. The order by nfserv_id makes the sequence stable, and with it the line that gives
  // the header its code.
  auto linhas = Registros(c,
                          "select s.*, e.serv_codigo, e.serv_descricao, "
                          "e.serv_cod_tributacao_municipio from nfs_servicos s left outer "
                          "join servico e on (e.serv_id = s.nfserv_fk_servico) where "
                          "s.nfserv_fk_nfs = ? order by s.nfserv_id",
                          {Valor(nota, "NFS_ID")});
  // each service's code in the form the provider takes
  for (TRegistro& l : linhas) {
    // A line whose code has no form for this provider stops the build with the reason in Recusa.
    // Otherwise the converted code replaces the registered one in the record, so MontaRps uses it
    // in the header and in the item without knowing about the conversion.
    const TCodigoServicoProvedor cod = CodigoServicoParaProvedor(
        comp, Texto(l, "SERV_COD_TRIBUTACAO_MUNICIPIO"),
        NomeServicoNFSe(Texto(l, "SERV_CODIGO"), Texto(l, "SERV_DESCRICAO")));
    if (!cod.Codigo) throw std::runtime_error(cod.Recusa);
    l["SERV_COD_TRIBUTACAO_MUNICIPIO"] = TDBValue::Text(*cod.Codigo);
  }
  const bool producao =
      comp.Configuracoes().WebServices().Ambiente() == TpcnTipoAmbiente::taProducao;
  // The component's list is emptied first, so that a send carries this one note and nothing from
  // an earlier build. The returned reference points into that list and must not be kept past the
  // next call.
  comp.NotasFiscais().Clear();
  comp.NotasFiscais().NumeroLote = lote;
  comp.NotasFiscais().Transacao = true;
  nfse::TNotaFiscal& n = comp.NotasFiscais().New();
  // the issuer's clock, whatever zone the machine runs in
  MontaRps(n.NFSe(), nota, linhas, empresa, atividade, producao, numero, serie,
           DataHoraAtualNoFusoConfigurado(comp));
  // Generation needs the fields MontaRps has just filled, so it comes last. EmiteNota takes the
  // text to store, XmlRps, from the result.
  comp.NotasFiscais().GerarNFSe();
  return n;
}

// The identity the note went out under, from its row.
TIdentidadeNFSe Identidade(Tdm& dm, const TRegistro& r) {
  // Collects what a consultation may ask by, with fallbacks for rows that lack the newer columns.
  // The number tries the reserved RPS first and then nfs_rps, the column GravaEmitida fills.
  TIdentidadeNFSe i;
  i.Rps = Texto(r, "NFS_RPS_RESERVADO");
  if (i.Rps.empty()) i.Rps = Texto(r, "NFS_RPS");
  i.SerieRps = Texto(r, "NFS_SERIE_RPS");
  // A row without a series takes the one configured now, which is a fallback only: a series stored
  // with the note wins even if the configuration has changed since.
  if (i.SerieRps.empty()) {
    auto cfg = Registros(dm.FDConexao,
                         "select config_serie_nfse from configuracao_sistema where "
                         "config_fk_empresa = ?",
                         {Valor(r, "NFS_FK_EMPRESA")});
    if (!cfg.empty()) i.SerieRps = Texto(cfg[0], "CONFIG_SERIE_NFSE");
  }
  i.IdDps = Texto(r, "NFS_ID_DPS");
  i.Chave = Texto(r, "NFS_CHAVE_ACESSO");
  // Without a stored access key, the key is looked for in the note's own XML.
  if (i.Chave.empty()) i.Chave = ChaveDoXmlNFSe(Texto(r, "NFS_XML_NOTA"));
  i.Protocolo = Texto(r, "NFS_PROTOCOLO");
  i.Lote = Texto(r, "NFS_NUM_LOTE");
  i.CodigoVerificacao = Texto(r, "NFS_CODIGO_VERIFICACAO");
  i.Valor = Numero(r, "NFS_VALOR_TOTAL_SERVICOS");
  return i;
}

// Joins the texts with line breaks between them and none at the ends: "a" and "b" give "a\r\nb",
// and an empty list gives an empty string, which Consulta tests for.
std::string Linhas(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += (s.empty() ? "" : "\r\n") + l;
  return s;
}

}  // namespace

// One note this run holds: its connection, component, claim and row, and where its outcome goes.
struct TEmissaoNFSe::TCaso {
  // The connection, component, claim and error list are references, so a TCaso must not outlive
  // the call that made it, and Erro writes straight into the caller's list. The callers fill the
  // struct by position, so a new field belongs at the end or needs each of those lists changed.
  Tdm& dm;
  TRAZeROVaZ& comp;
  TReservaNFe& reserva;
  int64_t id;
  TIdentidadeNFSe ident;
  std::vector<TErroNFSe>& erros;
  std::string retorno;              // the emission's reply, stored with the note it gave
  std::vector<std::string> recusa;  // a refusal that the consultation checks
  // The outcome in one sentence for the user, which LiquidaNota, Consulta and Cancela hand back.
  // It stays empty when the outcome is told only through Erro, as with a refusal.
  std::string mensagem;

  void Erro(const std::string& m) { erros.push_back({id, m}); }
  TGuarda Guarda() const { return reserva.Guarda(); }
  // The service holds nothing of it: not issued, its RPS kept for the next send.
  void NaoEmitida() {
    // Leaves nfs_rps_reservado alone, so the next ReservaRps returns the same number and EmiteNota
    // sees that the RPS was reserved before. The result is not checked: if the claim is gone the
    // row simply stays as it is.
    Grava(dm.FDConexao, id,
          "nfs_emitida = '0', nfs_pendencia = null, nfs_reserva_dono = null, nfs_reserva_data = "
          "null, nfs_rps_ocupado = null",
          {}, Guarda());
  }
  // In doubt still: the claim let go, the status and the pending act kept.
  void Solta() {
    // Filters by owner, so it cannot clear the claim of a run that took the note over. The status
    // stays "4", which keeps EmiteNota from sending the note again and lets CompletaEmDuvida find
    // it.
    TSQLQuery::Exec(dm.FDConexao,
                    "update nfs set nfs_reserva_dono = null, nfs_reserva_data = null where nfs_id "
                    "= ? and nfs_reserva_dono = ?",
                    {TDBValue::Integer(id), TDBValue::Text(reserva.Dono())});
  }
};

TEmissaoNFSe::TEmissaoNFSe(std::string caminhoBase, std::string idEmpresa)
    : caminhoBase_(std::move(caminhoBase)), idEmpresa_(std::move(idEmpresa)) {}

// the issuer's clock, whatever zone the machine runs in
TDateTime TEmissaoNFSe::Momento(TRAZeROVaZ& comp) const {
  // Agora, when set, replaces the clock. This moment fills the dates of issue or cancellation that
  // the service did not give; the dates inside the RPS come from MontaNota.
  return Agora ? Agora() : DataHoraAtualNoFusoConfigurado(comp);
}

namespace {

// The run's own connection and component; false (reported) when the set-up failed.
bool Abre(Tdm& dm, TRAZeROVaZ& comp, const std::string& caminho, const std::string& empresa,
          const std::function<void(TRAZeROVaZ&)>& apos, std::vector<TErroNFSe>& erros) {
  try {
    TacUtils::conecta(dm.FDConexao, caminho);
    // The company and the path are set before ConfigurandoNFSe, which receives dm and configures
    // the component from it.
    dm.idEmpresa = empresa;
    dm.caminhoBaseDados = caminho;
    ConfigurandoNFSe(dm, comp, false);
    // Runs after the configuration, so the caller's hook has the last word on the component's
    // settings.
    if (apos) apos(comp);
  } catch (const std::exception& e) {
    // The id 0 marks an error of the run itself, not of one note. Executa uses the same
    // convention.
    erros.push_back({0, e.what()});
    return false;
  }
  return true;
}

}  // namespace

// Opens a connection and a component that live for this call alone, then hands over to the
// overload below. A failed set-up returns its single error and touches no note.
std::vector<TErroNFSe> TEmissaoNFSe::Executa(const std::vector<int64_t>& idsNFS) {
  std::vector<TErroNFSe> erros;
  Tdm dm{"TessalyNFe"};
  TRAZeROVaZ comp;
  if (!Abre(dm, comp, caminhoBase_, idEmpresa_, AposConfigurar, erros)) return erros;
  return Executa(dm, comp, idsNFS);
}

// Takes the notes one by one in the order given. Problems of a single note are added to the list
// and the loop goes on; an exception ends the run, and the ids after it are not tried.
std::vector<TErroNFSe> TEmissaoNFSe::Executa(Tdm& dm, TRAZeROVaZ& comp,
                                             const std::vector<int64_t>& idsNFS) {
  std::vector<TErroNFSe> erros;
  // a credential the provider needs that the configuration lacks, for the emission or the
  // queries that settle it: no note is claimed nor built
  using S = TServicoCredencial;
  for (const S servico : {S::scEmissao, S::scConsultaSituacao, S::scConsultaLote, S::scConsultaRps})
    if (const std::string falta = comp.CredencialFaltando(servico); !falta.empty()) {
      erros.push_back({0, falta});
      return erros;
    }
  int atual = 0;
  for (const int64_t id : idsNFS) {
    // The stop request is looked at between notes and not within one, so a note already begun is
    // carried on to an outcome.
    if (Pare && Pare->load()) break;
    ++atual;
    // Counts from 1 and before the attempt, so three notes report 1, 2 and 3 of 3 even when some
    // of them are refused.
    if (OnProgresso) OnProgresso(atual, static_cast<int>(idsNFS.size()), id);
    try {
      EmiteNota(dm, comp, id, erros);
    } catch (const std::exception& e) {
      // a fault of the configuration or of the database ends the run here
      if (dm.FDConexao.InTransaction()) dm.FDConexao.Rollback();
      // Reported under id 0, since the fault belongs to the run. The rollback comes first so that
      // the shared connection is not handed back inside an open transaction.
      erros.push_back({0, e.what()});
      break;
    }
  }
  return erros;
}

// Returns normally when the matter concerns this note alone and throws when the run should end.
// From ReservaEnvio on the row has status "4", so a new way out of this method has to settle the
// row or let the claim go, unless the claim was lost to another run.
void TEmissaoNFSe::EmiteNota(Tdm& dm, TRAZeROVaZ& comp, int64_t id, std::vector<TErroNFSe>& erros) {
  TDBConnection& c = dm.FDConexao;
  const std::string idTexto = IdTexto(id);
  // Read before the claim on purpose: ReservaRps fills nfs_rps_reservado later, and only this
  // earlier value tells whether the note had a number before this send.
  auto antes = Registros(c,
                         "select nfs_emitida, nfs_rps_reservado from nfs where nfs_id = ? and "
                         "nfs_fk_empresa = ?",
                         {TDBValue::Integer(id), TDBValue::Integer(std::stoll(dm.idEmpresa))});
  if (antes.empty()) {
    erros.push_back({id, "A NFS-e ID " + idTexto + " não foi encontrada."});
    return;
  }
  const std::string situacao = Texto(antes[0], "NFS_EMITIDA");
  TReservaNFe reserva(c, kTabelaNFS);
  // Status "4" is kept apart from the other refusals because the service may already hold the
  // note, and sending it again could issue it twice.
  if (situacao == "4") {
    erros.push_back({id, "A NFS-e ID " + idTexto +
                             " está em dúvida ou em processamento em outro programa e não foi "
                             "enviada: consulte-a na lista de NFS-e."});
    return;
  }
  // Issued and cancelled notes end here, with a plain message and no claim made.
  if (situacao != "0") {
    erros.push_back({id, "A NFS-e ID " + idTexto + " não está aguardando envio."});
    return;
  }
  // a service code the provider cannot take refuses the note before anything is claimed
  if (const std::string recusa = ConfereCodigosServicoDaNota(dm, comp, id); !recusa.empty()) {
    erros.push_back({id, "A NFS-e ID " + idTexto + " não foi enviada. " + recusa});
    return;
  }
  bool reservada = false;
  try {
    // Losing the race for the row shows in two ways: a false result, or a lock conflict raised by
    // the database. Both end in the same message for this note, while other database errors are
    // rethrown and end the run.
    reservada = reserva.ReservaEnvio(id);
  } catch (const std::exception& e) {
    // another program's claim on the row, not yet committed: the note is that program's
    if (!ConflitoDeTrava(e.what())) throw;
    // The failed statement may have left its transaction open, and the next note uses the same
    // connection.
    if (c.InTransaction()) c.Rollback();
  }
  if (!reservada) {
    erros.push_back({id, "A NFS-e ID " + idTexto + kOutroPrograma});
    return;
  }
  // an RPS that went out before may be at the municipality: its refusal is checked there
  const bool jaSaiu = !Texto(antes[0], "NFS_RPS_RESERVADO").empty();
  std::string serie;
  std::string numero;
  try {
    numero = ReservaRps(dm, id, dm.idEmpresa, reserva.Dono(), serie);
  } catch (const std::exception& e) {
    // No number means nothing was sent, so the claim is released and the note waits as before. The
    // run goes on to the next note, unlike the failures of the build below, which are rethrown.
    reserva.Libera(id);
    const std::string causa = e.what();
    erros.push_back({id, "Não foi possível reservar o número de RPS da NFS-e ID " + idTexto +
                             (causa.empty() ? "." : ". " + causa)});
    return;
  }
  // Read again in full after the claim and the reservation, so that the build works on the row as
  // it is now and not as it was before another program could change it.
  const TRegistro nota =
      Registros(c, "select * from nfs where nfs_id = ?", {TDBValue::Integer(id)}).at(0);
  TCaso k{dm, comp, reserva, id, Identidade(dm, nota), erros, "", {}, ""};
  // The number and series that ReservaRps returned replace what Identidade worked out, since
  // Identidade falls back to the configured series when the row has none. The consultation must
  // ask for exactly what is sent.
  k.ident.Rps = numero;
  k.ident.SerieRps = serie;
  // the batch of an earlier send is not this send's
  k.ident.Protocolo.clear();
  std::string lote;
  try {
    // Firebird generators stand outside transactions, so a batch number is not handed out again
    // after a failure; gaps in the sequence are normal.
    lote =
        std::to_string(Registros(c, "select gen_id(gen_nfs_lote, 1) as lote from rdb$database", {})
                           .at(0)
                           .at("LOTE")
                           .AsInteger());
    nfse::TNotaFiscal& n = MontaNota(dm, comp, nota, numero, serie, lote);
    // Taken from the RPS just built and not from `nota`, whose nfs_id_dps is null or belongs to an
    // earlier send.
    k.ident.IdDps = n.NFSe().InfID.ID;
    k.ident.Lote = lote;
    const bool producao =
        comp.Configuracoes().WebServices().Ambiente() == TpcnTipoAmbiente::taProducao;
    // what leaves, the identity it leaves under and where it goes, stored before it leaves
    const TProvedorDoEnvio destino = ProvedorDoEnvio(comp);
    // If the program stops right after sending, this row is the one trace of it. LiquidaNota reads
    // a null nfs_xml_rps as "nothing left" and puts the note back to wait, so the text must be
    // stored before Emitir and not after it.
    if (!Grava(c, id,
               "nfs_xml_rps = ?, nfs_id_dps = ?, nfs_num_lote = ?, nfs_protocolo = null, "
               "nfs_ambiente = ?, nfs_provedor_envio = ?, nfs_versao_envio = ?, "
               "nfs_municipio_envio = ?, nfs_im_envio = ?, nfs_servicos_envio = ?, "
               "nfs_rps_ocupado = null",
               {TDBValue::Text(n.XmlRps()), TDBValue::Text(k.ident.IdDps), TDBValue::Text(lote),
                TDBValue::Text(producao ? "P" : "H"), TDBValue::Text(destino.Provedor),
                TDBValue::Text(destino.Versao), TDBValue::Integer(destino.Municipio),
                TDBValue::Text(destino.InscricaoMunicipal), TDBValue::Text(destino.Secoes)},
               k.Guarda())) {
      // The guard found the row out of this run's hands, so nothing is sent, and there is no claim
      // of its own left to release.
      erros.push_back({id, "A NFS-e ID " + idTexto + kOutroPrograma});
      return;
    }
  } catch (...) {
    // Whatever fails up to this point happened before sending, so the claim can be released
    // without asking the service. The exception goes on to Executa and ends the run.
    reserva.Libera(id);
    throw;
  }

  std::string falha;
  try {
    comp.Emitir(lote, TmodoEnvio::meAutomatico, false);
  } catch (const std::exception& e) {
    // An exception alone does not tell whether the RPS reached the service; Envio does. If nothing
    // left, the note waits again and the fault ends the run. Otherwise the text is kept in `falha`
    // and the case is handled as a lost reply.
    if (comp.WebService().Emite.Envio == TEnvioNFSe::enNaoEnviado) {
      k.NaoEmitida();  // nothing left
      throw;
    }
    falha = e.what();
  }
  Passo("enviada");
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  const TCodigosDesfecho codigos = CodigosDesfecho(comp);
  // A failure after sending overrides whatever the reply seems to say: with `falha` set the
  // verdict is vnSemResposta, and the consultation decides.
  TNotaDoServico emitida = NotaDaEmissao(comp, numero);
  TVereditoNFSe v =
      falha.empty() ? VereditoDaEmissao(r, emitida.Numero, codigos) : TVereditoNFSe::vnSemResposta;
  std::vector<std::string> motivos = MotivosResposta(r);
  if (!falha.empty()) motivos.push_back(falha);
  k.retorno = r.ArquivoRetorno;
  // The service may give the batch a number of its own, and the batch is then known there by that
  // number. It replaces ours for the consultation and for the row.
  if (!r.NumeroLote.empty()) k.ident.Lote = r.NumeroLote;
  switch (v) {
    case TVereditoNFSe::vnEmitida:
      if (emitida.Xml.empty()) {
        // the note's XML, when the emission did not bring it
        TIdentidadeNFSe i = k.ident;
        // Works on a copy, so the key from the reply helps this one query while k.ident stays as
        // it was sent.
        i.Chave = emitida.Chave;
        try {
          const TNotaDoServico q = ConsultaPorIdentidade(comp, i, false);
          if (q.Veredito == TVereditoNFSe::vnEmitida) {
            emitida.Xml = q.Xml;
            if (emitida.Chave.empty()) emitida.Chave = q.Chave;
          }
        } catch (const std::exception&) {
          // the note is issued either way; its XML can be fetched again from the list
        }
      }
      // what came beside the note is told with it
      if (GravaEmitida(k, emitida))
        for (auto& m : motivos) k.Erro(m);
      // When GravaEmitida returned false it has already reported why, and the remarks that came
      // with the reply are left out.
      return;
    case TVereditoNFSe::vnRecusada:
      // a refusal is checked at the service before the note is released: an earlier send of this
      // RPS may be what it holds, a code of "already received" its table does not name may be
      // one, and a batch it gave a protocol for is its to settle. A first send to a provider
      // whose answers of "none held" are not known is not asked.
      if (!jaSaiu && r.Protocolo.empty() && codigos.Inexistente.empty() && !codigos.Inexistente404)
        break;
      // Goes on with v still vnRecusada. The test after the consultation relies on that to tell a
      // refusal from a duplicate.
      [[fallthrough]];
    case TVereditoNFSe::vnDuplicada:
      // the service's words are shown whatever the consultation settles
      k.recusa = motivos;
      [[fallthrough]];
    case TVereditoNFSe::vnSemResposta: {
      // the protocol of a batch the service accepted, for the batch query
      if (!r.Protocolo.empty()) {
        // Kept in memory for the query that follows and in the row for a later run, which can then
        // still ask by batch if this one does not settle the note.
        k.ident.Protocolo = r.Protocolo;
        Grava(c, id, "nfs_protocolo = ?", {TDBValue::Text(r.Protocolo)}, k.Guarda());
      }
      TNotaDoServico q;
      try {
        q = ConsultaPorIdentidade(comp, k.ident, false);
      } catch (const std::exception& e) {
        // A query that fails becomes one of the reasons shown instead of an exception, so the note
        // still goes through the code below and does not end the run with its claim held.
        q.Motivos.push_back(e.what());
      }
      // the refusal of a first send stands unless the service shows a note of its RPS: a query
      // it cannot answer (or a provider without one) does not hold a refused note
      const bool achou = q.Veredito == TVereditoNFSe::vnEmitida ||
                         q.Veredito == TVereditoNFSe::vnCancelada ||
                         q.Veredito == TVereditoNFSe::vnDivergente;
      // Applies to a first send without a protocol: refused, and then a query that fails, leaves
      // the note waiting with the refusal's words. The same refusal on a second send goes to
      // Desfecho instead, because the earlier send may have produced a note.
      if (v == TVereditoNFSe::vnRecusada && !jaSaiu && k.ident.Protocolo.empty() && !achou) break;
      // With neither a refusal nor an answer from the query to show, the emission's own reasons
      // are used, such as the text of a lost connection.
      if (k.recusa.empty() && q.Motivos.empty()) q.Motivos = motivos;
      Desfecho(k, q, v == TVereditoNFSe::vnDuplicada);
      return;
    }
    default:
      break;
  }
  // refused, or nothing left: not issued, its RPS kept
  k.NaoEmitida();
  // Without a text of its own a refusal would return an empty error list, which the caller could
  // not tell from success.
  if (motivos.empty())
    motivos.push_back("A prefeitura não devolveu o número da NFS-e: a nota não foi autorizada.");
  for (auto& m : motivos) k.Erro(m);
}

// Records a note the service holds, issued or already cancelled, and ends the claim in the same
// update. It returns false when the row is no longer this run's; it has then reported that itself,
// and the caller decides about the claim.
bool TEmissaoNFSe::GravaEmitida(TCaso& k, const TNotaDoServico& n) {
  const bool cancelada = n.Veredito == TVereditoNFSe::vnCancelada;
  const TDateTime emissao = n.Emissao.IsZero() ? Momento(k.comp) : n.Emissao;
  std::string campos =
      "nfs_emitida = ?, nfs_numero = ?, nfs_rps = ?, nfs_serie = ?, nfs_data_emissao = ?, "
      "nfs_hora_emissao = ?, nfs_codigo_verificacao = ?, nfs_pendencia = null, nfs_reserva_dono "
      "= null, nfs_reserva_data = null, nfs_rps_ocupado = null";
  // These values match the question marks of `campos` one by one. The code below extends both
  // together, and a column added to one without the other would shift every value after it.
  std::vector<TDBValue> v = {TDBValue::Text(cancelada ? "2" : "1"),
                             TDBValue::Text(n.Numero),
                             TDBValue::Text(k.ident.Rps),
                             TDBValue::Text(n.Serie),
                             TDBValue::Date(emissao),
                             TDBValue::Time(emissao),
                             TDBValue::Text(n.CodigoVerificacao)};
  // what the service gave; what it did not give stays as the row has it
  const std::pair<const char*, std::string> opcionais[] = {
      {"nfs_protocolo", n.Protocolo},
      {"nfs_num_lote", k.ident.Lote},
      {"nfs_xml_rps", k.retorno},
      {"nfs_xml_nota", n.Xml},
      {"nfs_chave_acesso", n.Chave},
      {"nfs_protocolo_cancelamento", n.ProtocoloCancelamento},
      {"nfs_xml_cancelamento", n.RetornoCancelamento}};
  // An empty value adds nothing, so it cannot erase what the row has. If only the XML came, ",
  // nfs_xml_nota = ?" and one value are added. When a later consultation settles the note,
  // k.retorno is empty and nfs_xml_rps keeps the text that was sent.
  for (const auto& [campo, valor] : opcionais)
    if (!valor.empty()) {
      campos += std::string(", ") + campo + " = ?";
      v.push_back(TDBValue::Text(valor));
    }
  if (cancelada) {
    campos += ", nfs_data_cancelamento = ?";
    v.push_back(TDBValue::DateTime(n.Cancelamento.IsZero() ? Momento(k.comp) : n.Cancelamento));
  }
  // The service has issued the note but the row cannot take it, so the number would be lost. It
  // goes to the log as well as to the errors, together with the RPS and the id needed to match
  // them by hand.
  if (!Grava(k.dm.FDConexao, k.id, campos, v, k.Guarda())) {
    const std::string msg = "A NFS-e número " + n.Numero + " (RPS " + k.ident.Rps +
                            ") foi emitida pela prefeitura, mas a nota ID " + IdTexto(k.id) +
                            " não está mais aguardando envio no banco de dados.";
    bool tratado = false;
    k.comp.FazerLog(msg, tratado);
    k.Erro(msg);
    return false;
  }
  k.mensagem = cancelada ? "Nota Fiscal Cancelada!" : "Nota Fiscal Autorizada!";
  Passo("gravada");
  return true;
}

// Turns a consultation's answer into the note's state: found notes are stored, refused or unknown
// ones wait again, and anything else stays in doubt. `duplicada` says that the emission was
// answered with "already received", which changes what a "none held" answer is worth.
void TEmissaoNFSe::Desfecho(TCaso& k, const TNotaDoServico& q, bool duplicada) {
  const std::string nota = "A NFS-e ID " + IdTexto(k.id) + " (RPS " + k.ident.Rps + ")";
  switch (q.Veredito) {
    case TVereditoNFSe::vnEmitida:
    case TVereditoNFSe::vnCancelada:
      GravaEmitida(k, q);
      return;
    case TVereditoNFSe::vnRecusada:
      // its batch processed with errors: the service's own words, as a refusal shows them
      k.NaoEmitida();
      for (const auto& m : q.Motivos) k.Erro(m);
      if (q.Motivos.empty())
        k.Erro("A prefeitura recusou o lote da NFS-e ID " + IdTexto(k.id) + " (RPS " + k.ident.Rps +
               ").");
      return;
    case TVereditoNFSe::vnInexistente:
      if (duplicada) break;  // it said it had it: the two answers settle nothing
      k.NaoEmitida();
      // When the emission was refused, the service's own words explain more than a general text,
      // so they are shown alone. Otherwise the RPS got lost on the way, and the user is told to
      // send the note again.
      if (!k.recusa.empty()) {
        for (const auto& m : k.recusa) k.Erro(m);
      } else {
        k.mensagem = nota + " não chegou à prefeitura: ela voltou a aguardar envio.";
        k.Erro(k.mensagem + " Emita-a de novo.");
      }
      return;
    default:
      break;
  }
  // what the service holds for this RPS when it is another service's note, for "Liberar RPS"
  const bool ocupado = q.Veredito == TVereditoNFSe::vnDivergente && !q.NumeroOcupado.empty();
  // The number and the value of the other note go into one column with a bar between them, the
  // number first; LiberaRps splits the text at that bar. In other doubtful cases the column is set
  // to null, so an older answer cannot offer a release that no longer applies.
  TSQLQuery::Exec(
      k.dm.FDConexao, "update nfs set nfs_rps_ocupado = ? where nfs_id = ? and nfs_emitida = '4'",
      {ocupado ? TDBValue::Text(q.NumeroOcupado + "|" + q.ValorOcupado.Format(2)) : TDBValue(),
       TDBValue::Integer(k.id)});
  // Comes after the update above, so the column is written while the note is still held. From here
  // on another run may claim the note and ask again.
  k.Solta();
  k.mensagem = nota +
               " ficou em dúvida: a prefeitura pode tê-la emitido, e a consulta não o confirmou. "
               "Ela é consultada de novo quando a lista de NFS-e é aberta, ou por \"Consultar "
               "NFS-e\"; não a clone nem a exclua.";
  k.Erro(k.mensagem);
  for (const auto& m : k.recusa) k.Erro(m);
  for (const auto& m : q.Motivos) k.Erro(m);
  if (ocupado)
    k.Erro("Se o RPS " + k.ident.Rps + " foi usado por outro serviço, libere-o (\"Liberar RPS\" " +
           "na lista de NFS-e): esta nota passa a um novo RPS e pode ser emitida.");
}

// Settles a cancellation. `recusa` holds the service's reasons for refusing it and is empty when
// the reply was lost or nothing was refused. A note shown as cancelled wins over a refusal, a
// refusal wins over an unclear answer, and what remains stays in doubt.
void TEmissaoNFSe::DesfechoCancelamento(TCaso& k, const TNotaDoServico& q,
                                        const std::vector<std::string>& recusa) {
  TDBConnection& c = k.dm.FDConexao;
  if (q.Veredito == TVereditoNFSe::vnCancelada) {
    // The service's own time of cancellation is preferred; the issuer's clock stands in when none
    // came.
    const TDateTime momento = q.Cancelamento.IsZero() ? Momento(k.comp) : q.Cancelamento;
    std::string campos =
        "nfs_emitida = '2', nfs_data_cancelamento = ?, nfs_pendencia = null, nfs_reserva_dono = "
        "null, nfs_reserva_data = null";
    std::vector<TDBValue> v = {TDBValue::DateTime(momento)};
    if (!q.ProtocoloCancelamento.empty()) {
      campos += ", nfs_protocolo_cancelamento = ?";
      v.push_back(TDBValue::Text(q.ProtocoloCancelamento));
    }
    if (!q.RetornoCancelamento.empty()) {
      campos += ", nfs_xml_cancelamento = ?";
      v.push_back(TDBValue::Text(q.RetornoCancelamento));
    }
    if (!Grava(c, k.id, campos, v, k.Guarda())) {
      k.Erro("A prefeitura cancelou a NFS-e ID " + IdTexto(k.id) +
             ", mas a nota não está mais em cancelamento no banco de dados.");
      return;
    }
    // Cancelled in spite of a refusal means that the service had it registered before, so the user
    // is told that instead of a fresh success.
    k.mensagem = recusa.empty() ? "Cancelamento Realizado com Sucesso!"
                                : "A prefeitura já tinha registrado o cancelamento desta NFS-e.";
    return;
  }
  // the service shows it not cancelled, or a refusal said so: issued again
  if ((q.Veredito == TVereditoNFSe::vnEmitida && !q.CancelamentoIncerto) || !recusa.empty()) {
    // Being shown as issued counts only when CancelamentoIncerto is not set; otherwise the answer
    // does not prove that the cancellation failed. A refusal is enough by itself.
    DevolveAutorizada(c, kTabelaNFS, k.id, k.Guarda());
    if (!recusa.empty()) {
      for (const auto& m : recusa) k.Erro(m);
    } else {
      k.mensagem = "A prefeitura não registrou o cancelamento da NFS-e ID " + IdTexto(k.id) +
                   ": ela continua autorizada.";
      k.Erro(k.mensagem + " Envie o cancelamento de novo.");
    }
    return;
  }
  // The pending act stays in the row along with the status, so LiquidaNota will ask about the
  // cancellation again and not about the emission.
  k.Solta();
  k.mensagem = "O cancelamento da NFS-e ID " + IdTexto(k.id) +
               " ficou em dúvida: a prefeitura pode tê-lo registrado, e a consulta não o "
               "confirmou. Ela é consultada de novo quando a lista de NFS-e é aberta, ou por "
               "\"Consultar NFS-e\".";
  k.Erro(k.mensagem);
  for (const auto& m : q.Motivos) k.Erro(m);
}

std::vector<TErroNFSe> TEmissaoNFSe::Liquida(Tdm& dm, TRAZeROVaZ& comp, int64_t id,
                                             std::string& mensagem, const std::string& dono) {
  // With true, a note held by another run is reported. CompletaEmDuvida passes false and skips
  // such notes in silence.
  return LiquidaNota(dm, comp, id, mensagem, dono, true);
}

std::vector<TErroNFSe> TEmissaoNFSe::LiquidaNota(Tdm& dm, TRAZeROVaZ& comp, int64_t id,
                                                 std::string& mensagem, const std::string& dono,
                                                 bool relataOutro) {
  std::vector<TErroNFSe> erros;
  TDBConnection& c = dm.FDConexao;
  TReservaNFe reserva(c, kTabelaNFS, dono);
  std::string outro;
  // A false result has two meanings: `outro` names the run that holds the note, or it is empty and
  // there is nothing pending to settle. The second case returns an empty list without a message.
  if (!reserva.ReservaPendente(id, &outro)) {
    // a fresh claim of another run is that run's to settle
    if (!outro.empty() && relataOutro)
      erros.push_back(
          {id, "A NFS-e ID " + IdTexto(id) + " está em processamento em outro programa."});
    return erros;
  }
  const auto linhas = Registros(c, "select * from nfs where nfs_id = ?", {TDBValue::Integer(id)});
  if (linhas.empty()) return erros;
  const TRegistro& nota = linhas[0];
  const bool cancelamento = Texto(nota, "NFS_PENDENCIA") == "C";
  // EmiteNota stores the text before it sends, so a null here means that the run stopped between
  // claiming and sending. A pending cancellation is left out of this test, because its note was
  // issued and has to be asked about.
  if (!cancelamento && Valor(nota, "NFS_XML_RPS").IsNull()) {
    // nothing left: not issued
    reserva.Libera(id);
    mensagem = "A NFS-e ID " + IdTexto(id) + " não chegou a ser enviada: ela aguarda envio.";
    return erros;
  }
  TCaso k{dm, comp, reserva, id, Identidade(dm, nota), erros, "", {}, ""};
  TNotaDoServico q;
  try {
    // asked where it went, whatever the company's configuration says today
    TProvedorDaNota destino(comp, nota);
    q = ConsultaPorIdentidade(comp, k.ident, cancelamento);
  } catch (const std::exception& e) {
    // Without an answer nothing is settled: the claim is let go, the note stays in doubt, and the
    // next run can try again.
    k.Solta();
    k.Erro(e.what());
    return erros;
  }
  if (cancelamento)
    DesfechoCancelamento(k, q, {});
  else
    Desfecho(k, q, false);
  mensagem = k.mensagem;
  return erros;
}

std::vector<TErroNFSe> TEmissaoNFSe::CompletaEmDuvida() {
  std::vector<TErroNFSe> erros;
  Tdm dm{"TessalyNFe"};
  TRAZeROVaZ comp;
  if (!Abre(dm, comp, caminhoBase_, idEmpresa_, AposConfigurar, erros)) return erros;
  return CompletaEmDuvida(dm, comp);
}

// Goes through the company's notes with status "4", which covers doubtful emissions and doubtful
// cancellations alike; LiquidaNota tells them apart by the pending act.
std::vector<TErroNFSe> TEmissaoNFSe::CompletaEmDuvida(Tdm& dm, TRAZeROVaZ& comp) {
  std::vector<TErroNFSe> erros;
  const auto ids = Registros(dm.FDConexao,
                             "select nfs_id from nfs where nfs_fk_empresa = ? and nfs_emitida = "
                             "'4' order by nfs_id",
                             {TDBValue::Integer(std::stoll(dm.idEmpresa))});
  for (const TRegistro& r : ids) {
    if (Pare && Pare->load()) break;
    std::string mensagem;
    // The try stands inside the loop, so a failure is reported under its own note and the others
    // are still settled. This differs from Executa, where an exception ends the run. The message
    // text is not returned here, only the errors.
    try {
      for (auto& e : LiquidaNota(dm, comp, Valor(r, "NFS_ID").AsInteger(), mensagem, "", false))
        erros.push_back(std::move(e));
    } catch (const std::exception& e) {
      erros.push_back({Valor(r, "NFS_ID").AsInteger(), e.what()});
    }
  }
  return erros;
}

// Brings a note up to date according to its status: one in doubt is settled, one that waits is
// stored if the service turns out to hold it, and an issued or cancelled one gets the data it
// lacks.
std::vector<TErroNFSe> TEmissaoNFSe::Consulta(Tdm& dm, TRAZeROVaZ& comp, int64_t id,
                                              std::string& mensagem) {
  TDBConnection& c = dm.FDConexao;
  const auto linhas =
      Registros(c, "select * from nfs where nfs_id = ? and nfs_fk_empresa = ?",
                {TDBValue::Integer(id), TDBValue::Integer(std::stoll(dm.idEmpresa))});
  if (linhas.empty()) return {};
  const TRegistro& nota = linhas[0];
  const std::string situacao = Texto(nota, "NFS_EMITIDA");
  if (situacao == "4") {
    auto erros = Liquida(dm, comp, id, mensagem);
    // what the note is now, as the consultation tells it
    const auto agora =
        Registros(c, "select nfs_emitida from nfs where nfs_id = ?", {TDBValue::Integer(id)});
    const std::string s = agora.empty() ? "" : Texto(agora[0], "NFS_EMITIDA");
    if (erros.empty() && s == "1") mensagem = "Nota Fiscal Autorizada!";
    if (erros.empty() && s == "2") mensagem = "Nota Fiscal Cancelada!";
    return erros;
  }
  std::vector<TErroNFSe> erros;
  TIdentidadeNFSe ident = Identidade(dm, nota);
  TProvedorDaNota destino(comp, nota);
  if (situacao == "0") {
    // A send always reserves a number first, and a refused note keeps it. An empty column
    // therefore means that there is nothing to ask about under this note's present identity.
    if (Texto(nota, "NFS_RPS_RESERVADO").empty()) {
      mensagem = "A NFS-e ID " + IdTexto(id) + " ainda não foi enviada à prefeitura.";
      return erros;
    }
    // a note sent before its identity was kept: the identity its RPS gives
    if (ident.IdDps.empty() &&
        comp.Configuracoes().Geral().Provedor() == TnfseProvedor::proPadraoNacional)
      ident.IdDps = MontaNota(dm, comp, nota, ident.Rps, ident.SerieRps, "1").NFSe().InfID.ID;
  }
  // `ident` now has the identifier rebuilt above if the row had none. The note rebuilt for it is
  // not sent, and its batch number "1" is not stored.
  const TNotaDoServico q = ConsultaPorIdentidade(comp, ident, true);
  const bool achada =
      q.Veredito == TVereditoNFSe::vnEmitida || q.Veredito == TVereditoNFSe::vnCancelada;
  if (achada && situacao == "0") {
    // the service holds the note whose reply was lost: it is stored now
    TReservaNFe reserva(c, kTabelaNFS);
    // The note still has status "0", so it has to be claimed as for a send before GravaEmitida can
    // store it under a guard. This also keeps another program from sending it at that moment.
    if (!reserva.ReservaEnvio(id)) {
      erros.push_back(
          {id, "A NFS-e ID " + IdTexto(id) + " está em processamento em outro programa."});
      return erros;
    }
    TCaso k{dm, comp, reserva, id, ident, erros, "", {}, ""};
    // If the row could not be updated, the claim just taken is given back.
    if (!GravaEmitida(k, q)) reserva.Libera(id);
    mensagem = k.mensagem;
    return erros;
  }
  if (achada) {
    // No claim is taken for these updates. Each carries its own condition instead, a column still
    // null or a status still "1", so they fill gaps without replacing a value and do nothing when
    // another program was faster.
    const TDBValue chave = TDBValue::Integer(id);
    // what the row lacks: the note's XML and key, and a cancellation the service holds
    if (!q.Xml.empty())
      TSQLQuery::Exec(c,
                      "update nfs set nfs_xml_nota = ? where nfs_id = ? and nfs_xml_nota is null",
                      {TDBValue::Text(q.Xml), chave});
    if (!q.Chave.empty())
      TSQLQuery::Exec(c,
                      "update nfs set nfs_chave_acesso = ? where nfs_id = ? and nfs_chave_acesso "
                      "is null",
                      {TDBValue::Text(q.Chave), chave});
    if (q.Veredito == TVereditoNFSe::vnCancelada && situacao == "1")
      TSQLQuery::Exec(c,
                      "update nfs set nfs_emitida = '2', nfs_data_cancelamento = ?, "
                      "nfs_protocolo_cancelamento = ? where nfs_id = ? and nfs_emitida = '1'",
                      {TDBValue::DateTime(q.Cancelamento.IsZero() ? Momento(comp) : q.Cancelamento),
                       TDBValue::Text(q.ProtocoloCancelamento), chave});
    mensagem = q.Veredito == TVereditoNFSe::vnCancelada ? "Nota Fiscal Cancelada!"
                                                        : "Nota Fiscal Autorizada!";
    return erros;
  }
  // "None held" is good news only for a note that waits. For one recorded as issued or cancelled
  // it contradicts the row, so it falls through to the error below and the row stays as it is.
  if (q.Veredito == TVereditoNFSe::vnInexistente && situacao == "0") {
    mensagem = "A prefeitura não tem NFS-e do RPS " + ident.Rps + " da NFS-e ID " + IdTexto(id) +
               ": ela continua aguardando envio.";
    return erros;
  }
  std::string texto = Linhas(q.Motivos);
  erros.push_back({id, texto.empty() ? "A prefeitura não devolveu a NFS-e consultada." : texto});
  return erros;
}

// Claims an authorised note, lets `envia` send the cancellation, and settles the row from the
// reply or from a consultation. `envia` reports through its argument, so that what it learnt
// before an exception is still available here.
std::vector<TErroNFSe> TEmissaoNFSe::Cancela(Tdm& dm, TRAZeROVaZ& comp, int64_t id,
                                             const std::string& justificativa,
                                             const std::function<void(TEnvioCancelamento&)>& envia,
                                             std::string& mensagem) {
  std::vector<TErroNFSe> erros;
  TDBConnection& c = dm.FDConexao;
  TReservaNFe reserva(c, kTabelaNFS);
  if (!reserva.ReservaCancelamento(id, justificativa)) {
    erros.push_back({id, "A NFS-e ID " + IdTexto(id) +
                             " não está mais autorizada ou está em processamento em outro "
                             "programa: o cancelamento não foi enviado."});
    return erros;
  }
  const TRegistro nota =
      Registros(c, "select * from nfs where nfs_id = ?", {TDBValue::Integer(id)}).at(0);
  TCaso k{dm, comp, reserva, id, Identidade(dm, nota), erros, "", {}, ""};
  // A pointer, because the object must be built inside the try and still exist during the
  // consultation further down.
  std::unique_ptr<TProvedorDaNota> destino;
  try {
    // cancelled where it was issued
    destino = std::make_unique<TProvedorDaNota>(comp, nota);
  } catch (...) {
    // Nothing has been sent yet, so the note goes straight back to authorised before the fault is
    // passed on.
    DevolveAutorizada(c, kTabelaNFS, id, k.Guarda());
    throw;
  }
  TEnvioCancelamento e;
  std::string falha;
  try {
    envia(e);
  } catch (const std::exception& ex) {
    // No reply object, or one marked as not sent, proves that the cancellation did not leave, and
    // the note returns to authorised. Any other exception counts as a lost reply, since the
    // service may have carried the cancellation out.
    if (!e.Resposta || e.Resposta->Envio == TEnvioNFSe::enNaoEnviado) {
      DevolveAutorizada(c, kTabelaNFS, id, k.Guarda());  // nothing left
      throw;
    }
    falha = ex.what();
  }
  // When `envia` returns normally it has to have set Resposta, because the reply is read from here
  // on. On the exception path the test above has already made sure of it.
  const TNFSeWebserviceResponse& r = *e.Resposta;
  const TVereditoNFSe v = falha.empty() ? VereditoDoCancelamento(r) : TVereditoNFSe::vnSemResposta;
  std::vector<std::string> motivos = MotivosResposta(r);
  if (!falha.empty()) motivos.push_back(falha);
  switch (v) {
    case TVereditoNFSe::vnCancelada: {
      // A direct confirmation is put into the form of a consultation's answer, so that
      // DesfechoCancelamento is the one place that records a cancellation.
      TNotaDoServico q;
      q.Veredito = v;
      q.Cancelamento = e.Momento;
      q.ProtocoloCancelamento = e.Protocolo;
      q.RetornoCancelamento = r.ArquivoRetorno;
      DesfechoCancelamento(k, q, {});
      break;
    }
    case TVereditoNFSe::vnNaoEnviada:
      DevolveAutorizada(c, kTabelaNFS, id, k.Guarda());
      if (motivos.empty()) motivos.push_back("O cancelamento não foi enviado.");
      for (auto& m : motivos) k.Erro(m);
      break;
    // A refusal without a reason gets a standard text, and not only for display:
    // DesfechoCancelamento takes an empty list to mean that nothing was refused and would leave
    // the note in doubt.
    default: {
      // refused or lost: the service shows whether the note is cancelled
      if (v == TVereditoNFSe::vnRecusada && motivos.empty())
        motivos.push_back("O provedor não confirmou o cancelamento e não informou o motivo.");
      TNotaDoServico q;
      try {
        q = ConsultaPorIdentidade(comp, k.ident, true);
      } catch (const std::exception& ex) {
        q.Motivos.push_back(ex.what());
      }
      // After a lost reply its reasons are put ahead of the query's. After a refusal they travel
      // separately as `recusa`, so they are not shown twice.
      if (v != TVereditoNFSe::vnRecusada)
        q.Motivos.insert(q.Motivos.begin(), motivos.begin(), motivos.end());
      DesfechoCancelamento(k, q,
                           v == TVereditoNFSe::vnRecusada ? motivos : std::vector<std::string>{});
      break;
    }
  }
  mensagem = k.mensagem;
  return erros;
}

// Gives up the RPS of a doubtful note when the service holds that number for another service: the
// number is retired and the note goes back to waiting without one. It returns false with a message
// when this does not apply, and throws when the database fails, after undoing its work.
bool TEmissaoNFSe::LiberaRps(Tdm& dm, int64_t id, std::string& mensagem) {
  TDBConnection& c = dm.FDConexao;
  const std::string nota = "A NFS-e ID " + IdTexto(id);
  TReservaNFe reserva(c, kTabelaNFS);
  std::string outro;
  if (!reserva.ReservaPendente(id, &outro)) {
    mensagem = nota + (outro.empty() ? " não está mais em dúvida: atualize a lista."
                                     : " está em processamento em outro programa.");
    return false;
  }
  const TDBValue chave = TDBValue::Integer(id);
  auto linhas = Registros(c, "select * from nfs where nfs_id = ? and nfs_fk_empresa = ?",
                          {chave, TDBValue::Integer(std::stoll(dm.idEmpresa))});
  // Does the work of TCaso::Solta, as no TCaso exists here. The status and the pending act stay,
  // so the note remains in doubt.
  auto solta = [&] {
    TSQLQuery::Exec(c,
                    "update nfs set nfs_reserva_dono = null, nfs_reserva_data = null where "
                    "nfs_id = ? and nfs_reserva_dono = ?",
                    {chave, TDBValue::Text(reserva.Dono())});
  };
  const std::string ocupado = linhas.empty() ? "" : Texto(linhas[0], "NFS_RPS_OCUPADO");
  // `ocupado` is empty when no row was found, and the short circuit then keeps linhas[0] from
  // being read. Besides an occupied number written by Desfecho, the pending act must be "E"; a
  // cancellation in doubt is turned away.
  if (ocupado.empty() || Texto(linhas[0], "NFS_PENDENCIA") != "E") {
    solta();
    mensagem = nota + " não tem um RPS que a prefeitura guarde para outro serviço.";
    return false;
  }
  const TRegistro& r = linhas[0];
  const std::string rps =
      Texto(r, "NFS_RPS_RESERVADO").empty() ? Texto(r, "NFS_RPS") : Texto(r, "NFS_RPS_RESERVADO");
  const std::string serie = Texto(r, "NFS_SERIE_RPS");
  // Splits what Desfecho stored: the part before the bar is the other note's number, the rest its
  // value. Text without a bar counts wholly as the number, and the value is then left out of the
  // history entry.
  const size_t barra = ocupado.find('|');
  const std::string numeroOutra = ocupado.substr(0, barra);
  const std::string valorOutra =
      barra == std::string::npos ? ""
                                 : TDecimal::FromString(ocupado.substr(barra + 1)).Format(2, ',');
  const TDateTime agora = AgoraDoEmitenteNFSe(dm);
  // The retired number, the cleared note and the history entry must appear together. A note
  // cleared without its number retired would let ReservaRps hand that number out again.
  c.StartTransaction();
  try {
    // ReservaRps skips the numbers found in this table for the same company and series. "Update or
    // insert" with matching renews an existing entry, so releasing the same number twice does not
    // fail.
    TSQLQuery::Exec(c,
                    "update or insert into nfs_rps_liberado (nfsrl_fk_empresa, nfsrl_serie, "
                    "nfsrl_rps, nfsrl_fk_nfs, nfsrl_data) values (?, ?, ?, ?, ?) matching "
                    "(nfsrl_fk_empresa, nfsrl_serie, nfsrl_rps)",
                    {Valor(r, "NFS_FK_EMPRESA"), TDBValue::Text(serie), TDBValue::Text(rps), chave,
                     TDBValue::DateTime(agora)});
    // the note keeps its data and sends nothing of its old identity again
    if (!Grava(c, id,
               "nfs_emitida = '0', nfs_pendencia = null, nfs_reserva_dono = null, "
               "nfs_reserva_data = null, nfs_rps_reservado = null, nfs_rps = null, nfs_serie_rps "
               "= null, nfs_protocolo = null, nfs_num_lote = null, nfs_id_dps = null, "
               "nfs_xml_rps = null, nfs_rps_ocupado = null, nfs_provedor_envio = null, "
               "nfs_versao_envio = null, nfs_municipio_envio = null, nfs_im_envio = null, "
               "nfs_servicos_envio = null",
               {}, reserva.Guarda()))
      throw std::runtime_error(nota + " foi alterada por outro programa.");
    // Written before the commit, so the history shows a release only if it took effect. It names
    // both notes' values so that a reader can see that they were different services.
    RegistraOcorrenciaNFSe(dm, id,
                           "RPS " + rps + (serie.empty() ? "" : " (série " + serie + ")") +
                               " liberado: a prefeitura guarda para ele a NFS-e " + numeroOutra +
                               (valorOutra.empty() ? "" : ", de " + valorOutra) +
                               ", de outro serviço (esta nota: " +
                               Numero(r, "NFS_VALOR_TOTAL_SERVICOS").Format(2, ',') +
                               "). A nota volta a aguardar envio e recebe um novo RPS; o RPS " +
                               rps + " não é enviado de novo.",
                           agora);
    c.Commit();
  } catch (...) {
    // The order matters: the claim is let go after the rollback, because an update made before it
    // would be undone along with the rest and the note would stay claimed.
    c.Rollback();
    solta();
    throw;
  }
  mensagem = "O RPS " + rps + " foi liberado. " + nota +
             " aguarda envio e será emitida com um novo número de RPS.";
  return true;
}

// Adds one entry to the note's history on dm's connection, so it belongs to the transaction open
// there, as LiberaRps needs. Text beyond 2000 bytes is cut off.
void RegistraOcorrenciaNFSe(Tdm& dm, int64_t idNFS, const std::string& texto,
                            const TDateTime& momento) {
  TSQLQuery::Exec(
      dm.FDConexao,
      "insert into nfs_ocorrencias (nfso_id, nfso_fk_nfs, nfso_data, nfso_ocorrencia) "
      "values (?, ?, ?, ?)",
      {TDBValue::Integer(dm.geraID("GERA_ID_NFS_OCORRENCIAS")), TDBValue::Integer(idNFS),
       TDBValue::DateTime(momento), TDBValue::Text(texto.substr(0, 2000))});
}

// Returns the note's history in the order of the entry ids, one text each, with the date and time
// in front.
std::vector<std::string> OcorrenciasNFSe(Tdm& dm, int64_t idNFS) {
  std::vector<std::string> r;
  for (const TRegistro& o : Registros(dm.FDConexao,
                                      "select nfso_data, nfso_ocorrencia from nfs_ocorrencias "
                                      "where nfso_fk_nfs = ? order by nfso_id",
                                      {TDBValue::Integer(idNFS)})) {
    const TDBValue& d = Valor(o, "NFSO_DATA");
    std::string quando;
    // An entry without a date is shown as bare text, with no prefix.
    if (!d.IsNull()) {
      int h = 0, m = 0, seg = 0, ms = 0;
      d.AsDateTime().DecodeTime(h, m, seg, ms);
      // Room for "14:07" and the closing zero; snprintf is given the size and cannot write past
      // it.
      char hora[8];
      std::snprintf(hora, sizeof hora, "%02d:%02d", h, m);
      quando = nfse_interno::DataBR(d) + " " + hora + " - ";
    }
    r.push_back(quando + Texto(o, "NFSO_OCORRENCIA"));
  }
  return r;
}
