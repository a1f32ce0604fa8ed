#include "app/nfse/TEmissaoNFSe.h"

#include <sstream>

#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfse/TCalculoServico.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/uconfigurandonfse.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

using namespace nfse_interno;

std::vector<std::string> MotivosResposta(const TNFSeWebserviceResponse& r) {
  std::vector<std::string> m;
  for (int i = 0; i < r.Erros.Count(); ++i) {
    const auto& e = r.Erros[i];
    m.push_back("Código  : " + e.Codigo + "\r\nMensagem: " + e.Descricao +
                "\r\nCorreção: " + e.Correcao + "\r\n---------");
  }
  return m;
}

namespace {

std::string TrocaEComercial(std::string s) {
  for (char& c : s)
    if (c == '&') c = 'e';
  return s;
}

int Inteiro(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return 0;
  }
}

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

void MontaRps(TNFSe& rps, const TRegistro& nota, const std::vector<TRegistro>& linhas,
              const TRegistro& empresa, const TRegistro& atividade, bool producao,
              const std::string& numero, const std::string& serie, const TDateTime& agora) {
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
  if (!linhas.empty()) {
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
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.Aliquota = t.Aliquota;
    v.IssRetido =
        t.Retido ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    // the national DPS says who withholds in its own group: without it a withheld ISS would go
    // out as not withheld
    v.tribMun.tpRetISSQN = t.Retido ? TtpRetISSQN::trRetidoPeloTomador : TtpRetISSQN::trNaoRetido;
    v.ValorLiquidoNfse = t.Liquido(v.DescontoCondicionado);

    TDadosServico& s = rps.Servico;
    s.ResponsavelRetencao =
        t.Retido ? TnfseResponsavelRetencao::rtTomador : TnfseResponsavelRetencao::rtPrestador;
    s.ItemListaServico = Texto(linhas[0], "SERV_COD_TRIBUTACAO_MUNICIPIO");
    s.CodigoTributacaoMunicipio = Texto(atividade, "EMPATIV_COD_ATIVIDADE");
    s.Tributacao = TTributacao::ttTributavelSN;
    s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
    s.CodigoPais = 1058;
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
  t.Contato.Telefone = SoDigitos(Texto(nota, "NFS_DEST_TELEFONE")).substr(0, 11);
  t.Contato.Email.clear();
}

TEmissaoNFSe::TEmissaoNFSe(std::string caminhoBase, std::string idEmpresa)
    : caminhoBase_(std::move(caminhoBase)), idEmpresa_(std::move(idEmpresa)) {}

std::vector<TErroNFSe> TEmissaoNFSe::Executa(const std::vector<int64_t>& idsNFS) {
  std::vector<TErroNFSe> erros;
  Tdm dm{"TessalyNFe"};
  TRAZeROVaZ comp;
  try {
    TacUtils::conecta(dm.FDConexao, caminhoBase_);
    dm.idEmpresa = idEmpresa_;
    dm.caminhoBaseDados = caminhoBase_;
    ConfigurandoNFSe(dm, comp, false);
    if (AposConfigurar) AposConfigurar(comp);
  } catch (const std::exception& e) {
    erros.push_back({0, e.what()});
    return erros;
  }
  return Executa(dm, comp, idsNFS);
}

std::vector<TErroNFSe> TEmissaoNFSe::Executa(Tdm& dm, TRAZeROVaZ& comp,
                                             const std::vector<int64_t>& idsNFS) {
  std::vector<TErroNFSe> erros;
  int atual = 0;
  for (const int64_t id : idsNFS) {
    if (Pare && Pare->load()) break;
    ++atual;
    if (OnProgresso) OnProgresso(atual, static_cast<int>(idsNFS.size()), id);
    try {
      EmiteNota(dm, comp, id, erros);
    } catch (const std::exception& e) {
      // a fault of the configuration or of the database ends the run here
      if (dm.FDConexao.InTransaction()) dm.FDConexao.Rollback();
      erros.push_back({0, e.what()});
      break;
    }
  }
  return erros;
}

namespace {

// The next RPS number of the configuration, advanced and stored with the note in one
// transaction; the note's own number when it has one.
std::string ReservaRps(Tdm& dm, int64_t id, const std::string& idEmpresa, std::string& serie) {
  TDBConnection& c = dm.FDConexao;
  c.StartTransaction();
  try {
    const TDBValue empresa = TDBValue::Integer(std::stoll(idEmpresa));
    // the configuration row is taken first: two runs never read the same last number
    TSQLQuery::Exec(c,
                    "update configuracao_sistema set config_num_rps = config_num_rps where "
                    "config_fk_empresa = ?",
                    {empresa});
    auto nota = Registros(c,
                          "select nfs_rps_reservado, nfs_serie_rps, nfs_emitida from nfs where "
                          "nfs_id = ? and nfs_fk_empresa = ?",
                          {TDBValue::Integer(id), empresa});
    if (nota.empty()) throw std::runtime_error("");
    std::string numero = Texto(nota[0], "NFS_RPS_RESERVADO");
    if (!numero.empty()) {
      serie = Texto(nota[0], "NFS_SERIE_RPS");
      c.Commit();
      return numero;
    }
    auto cfg = Registros(c,
                         "select config_num_rps, config_serie_nfse from configuracao_sistema "
                         "where config_fk_empresa = ?",
                         {empresa});
    int64_t ultimo = 0;
    if (!cfg.empty()) {
      try {
        ultimo = std::stoll(Texto(cfg[0], "CONFIG_NUM_RPS"));
      } catch (const std::exception&) {
        ultimo = 0;
      }
      serie = Texto(cfg[0], "CONFIG_SERIE_NFSE");
    }
    numero = std::to_string(ultimo + 1);
    TSQLQuery::Exec(
        c, "update configuracao_sistema set config_num_rps = ? where config_fk_empresa = ?",
        {TDBValue::Text(numero), empresa});
    const int n =
        TSQLQuery::Exec(c,
                        "update nfs set nfs_rps_reservado = ?, nfs_serie_rps = ? where "
                        "nfs_id = ? and nfs_emitida = '0' and nfs_rps_reservado is null",
                        {TDBValue::Text(numero), TDBValue::Text(serie), TDBValue::Integer(id)});
    if (n != 1) throw std::runtime_error("");
    c.Commit();
    return numero;
  } catch (...) {
    c.Rollback();
    throw;
  }
}

std::string NotaTexto(TNotaFiscal& n) {
  std::ostringstream s;
  n.GravarStream(s);
  return s.str();
}

}  // namespace

void TEmissaoNFSe::EmiteNota(Tdm& dm, TRAZeROVaZ& comp, int64_t id, std::vector<TErroNFSe>& erros) {
  TDBConnection& c = dm.FDConexao;
  const std::string idTexto = std::to_string(id);
  const TDBValue empresaId = TDBValue::Integer(std::stoll(dm.idEmpresa));
  auto notas = Registros(c, "select * from nfs where nfs_id = ? and nfs_fk_empresa = ?",
                         {TDBValue::Integer(id), empresaId});
  if (notas.empty()) {
    erros.push_back({id, "A NFS-e ID " + idTexto + " não foi encontrada."});
    return;
  }
  const TRegistro& nota = notas[0];
  if (Texto(nota, "NFS_EMITIDA") != "0") {
    erros.push_back({id, "A NFS-e ID " + idTexto + " não está aguardando envio."});
    return;
  }
  std::string serie;
  std::string numero;
  try {
    numero = ReservaRps(dm, id, dm.idEmpresa, serie);
  } catch (const std::exception& e) {
    const std::string causa = e.what();
    erros.push_back({id, "Não foi possível reservar o número de RPS da NFS-e ID " + idTexto +
                             (causa.empty() ? "." : ". " + causa)});
    return;
  }
  const TRegistro empresa = PesquisaEmpresa(dm, dm.idEmpresa);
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
  const auto linhas = Registros(c,
                                "select s.*, e.serv_codigo, e.serv_descricao, "
                                "e.serv_cod_tributacao_municipio from nfs_servicos s left outer "
                                "join servico e on (e.serv_id = s.nfserv_fk_servico) where "
                                "s.nfserv_fk_nfs = ? order by s.nfserv_id",
                                {TDBValue::Integer(id)});
  const bool producao =
      comp.Configuracoes().WebServices().Ambiente() == TpcnTipoAmbiente::taProducao;
  const std::string lote =
      std::to_string(Registros(c, "select gen_id(gen_nfs_lote, 1) as lote from rdb$database", {})
                         .at(0)
                         .at("LOTE")
                         .AsInteger());

  comp.NotasFiscais().Clear();
  comp.NotasFiscais().NumeroLote = lote;
  comp.NotasFiscais().Transacao = true;
  TNotaFiscal& n = comp.NotasFiscais().New();
  // the issuer's clock, whatever zone the machine runs in
  MontaRps(n.NFSe(), nota, linhas, empresa, atividade, producao, numero, serie,
           DataHoraAtualNoFusoConfigurado(comp));
  comp.NotasFiscais().GerarNFSe();
  comp.Emitir(lote, TmodoEnvio::meAutomatico, false);

  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  const bool autorizada = r.Sucesso && r.Erros.Count() == 0 && !Trim(r.NumeroNota).empty();
  if (!autorizada) {
    auto motivos = MotivosResposta(r);
    if (motivos.empty())
      motivos.push_back("A prefeitura não devolveu o número da NFS-e: a nota não foi autorizada.");
    for (auto& m : motivos) erros.push_back({id, std::move(m)});
    return;
  }
  if (comp.NotasFiscais().Count() > 0 && comp.NotasFiscais()[0].XmlNfse().empty()) {
    try {  // the note's XML, when the emission did not bring it
      comp.ConsultarNFSePorRps(r.NumeroRps.empty() ? numero : r.NumeroRps,
                               r.SerieRps.empty() ? serie : r.SerieRps, "1", r.CodigoVerificacao);
    } catch (const std::exception&) {
      // the note is issued either way; its XML can be fetched again from the list
    }
  }
  const std::string xmlNota =
      comp.NotasFiscais().Count() > 0 ? NotaTexto(comp.NotasFiscais()[0]) : std::string();
  const TDateTime emissao = r.Data.IsZero() ? DataHoraAtualNoFusoConfigurado(comp) : r.Data;
  const int gravadas = TSQLQuery::Exec(
      c,
      "update nfs set nfs_numero = ?, nfs_rps = ?, nfs_serie = ?, nfs_data_emissao = ?, "
      "nfs_hora_emissao = ?, nfs_emitida = '1', nfs_codigo_verificacao = ?, nfs_protocolo = ?, "
      "nfs_num_lote = ?, nfs_xml_rps = ?, nfs_xml_nota = ?, nfs_ambiente = ? where nfs_id = ? and "
      "nfs_emitida = '0'",
      {TDBValue::Text(Trim(r.NumeroNota)),
       TDBValue::Text(r.NumeroRps.empty() ? numero : r.NumeroRps), TDBValue::Text(r.SerieNota),
       TDBValue::Date(emissao), TDBValue::Time(emissao), TDBValue::Text(r.CodigoVerificacao),
       TDBValue::Text(r.Protocolo), TDBValue::Text(r.NumeroLote.empty() ? lote : r.NumeroLote),
       TDBValue::Text(r.ArquivoRetorno), TDBValue::Text(xmlNota),
       TDBValue::Text(producao ? "P" : "H"), TDBValue::Integer(id)});
  if (gravadas != 1) {
    const std::string msg = "A NFS-e número " + Trim(r.NumeroNota) + " (RPS " + numero +
                            ") foi emitida pela prefeitura, mas a nota ID " + idTexto +
                            " não está mais aguardando envio no banco de dados.";
    bool tratado = false;
    comp.FazerLog(msg, tratado);
    erros.push_back({id, msg});
  }
}
