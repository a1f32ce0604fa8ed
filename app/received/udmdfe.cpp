#include "app/received/udmdfe.h"

#include <cstdio>
#include <vector>

#include "platform/data/TSQLQuery.h"

namespace {

using TLinhas = std::vector<TRow>;

TLinhas Ler(TDBConnection& c, const std::string& sql, const std::vector<TDBValue>& valores) {
  std::vector<TFieldDef> campos;
  TLinhas linhas;
  TSQLQuery::Fetch(c, sql, valores, campos, linhas);
  return linhas;
}

// A time of day as the old rows hold it ("hh:mm:ss", hours of one or two digits).
std::optional<TDateTime> HoraTexto(const std::string& t) {
  int h = 0, m = 0, s = 0;
  char resto = 0;
  int n = std::sscanf(t.c_str(), "%d:%d:%d%c", &h, &m, &s, &resto);
  if (n < 2 || n > 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  return TDateTime::FromMilliseconds((h * 3600LL + m * 60LL + s) * 1000LL);
}

std::string HoraLonga(const TDateTime& d) {
  int h, m, s, ms;
  d.DecodeTime(h, m, s, ms);
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", h, m, s);
  return b;
}

}  // namespace

TdmDFe::TdmDFe(TDBConnection& conexao, int64_t idEmpresa)
    : FConexao(conexao), FIdEmpresa(idEmpresa) {}

int64_t TdmDFe::geraID(const std::string& procedimento) {
  try {
    TStoredProc sp(FConexao);
    sp.StoredProcName = procedimento;
    sp.ExecProc();
    return sp.FirstOutput().AsInteger();
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro ao gera ID. ") + e.what());
  }
}

bool TdmDFe::getConfiguracao(TConfiguracaoDFe& cfg) {
  TLinhas l = Ler(FConexao,
                  "select c.config_certificado_digital, c.config_certificado, "
                  "c.config_senha_certificado, c.config_ssltype, c.config_ssllib, "
                  "c.config_nsu_nfe, c.config_nsu_cte, c.config_ambiente_manifesto, "
                  "c.config_auto_ciencia, uf.uf_sigla, uf.uf_cod_ibge, c.config_usa_cert_bd "
                  "from configuracao_sistema c left outer join uf on uf.uf_id = "
                  "c.config_fk_uf_web_service where c.config_fk_empresa = ?",
                  {TDBValue::Integer(FIdEmpresa)});
  if (l.empty()) return false;
  const TRow& r = l.front();
  cfg = TConfiguracaoDFe();
  cfg.CertificadoDigital = r[0].AsString();
  cfg.Certificado = r[1].RawText();
  cfg.SenhaCertificado = r[2].AsString();
  cfg.SSLType = r[3].AsString();
  cfg.SSLLib = r[4].AsString();
  cfg.NSUNFe = r[5].AsInteger();
  cfg.NSUCTe = r[6].AsInteger();
  cfg.AmbienteManifesto = r[7].AsString();
  cfg.AutoCiencia = r[8].AsString();
  cfg.UFSigla = r[9].AsString();
  cfg.UFCodIBGE = static_cast<int>(r[10].AsInteger());
  cfg.UsaCertBD = r[11].AsString();
  return true;
}

bool TdmDFe::getControleConsulta(TDateTime& momento, bool cte) {
  TLinhas l = Ler(FConexao,
                  "select c.dfecontrol_data_hora, c.dfecontrol_data, c.dfecontrol_hora, "
                  "c.dfecontrol_data_hora_cte from dfe_controla_hora_consulta c where "
                  "c.dfecontrol_fk_empresa = ? order by c.dfecontrol_id",
                  {TDBValue::Integer(FIdEmpresa)});
  if (l.empty()) return false;
  const TRow& r = l.front();
  if (cte) {
    if (r[3].IsNull()) return false;
    momento = r[3].AsDateTime();
    return true;
  }
  if (!r[0].IsNull()) {
    momento = r[0].AsDateTime();
    return true;
  }
  // a row of the old form: date and time of day as text; empty text means no lock
  const std::string hora = r[2].AsString();
  if (hora.find_first_not_of(' ') == std::string::npos || r[1].IsNull()) return false;
  std::optional<TDateTime> h = HoraTexto(hora);
  if (!h) return false;
  momento =
      TDateTime::FromMilliseconds(r[1].AsDateTime().DateOnly().Milliseconds() + h->Milliseconds());
  return true;
}

void TdmDFe::setControleConsulta(const TDateTime& momento, bool cte) {
  TLinhas l = Ler(FConexao,
                  "select c.dfecontrol_id from dfe_controla_hora_consulta c where "
                  "c.dfecontrol_fk_empresa = ? order by c.dfecontrol_id",
                  {TDBValue::Integer(FIdEmpresa)});
  int64_t id = 0;
  if (l.empty()) {
    // the required date and time text of the row start as "no NF-e lock"
    id = geraID("GERA_ID_CONTROL_HORA");
    TSQLQuery::Exec(
        FConexao,
        "insert into dfe_controla_hora_consulta (dfecontrol_id, dfecontrol_fk_empresa, "
        "dfecontrol_data, dfecontrol_hora) values (?, ?, ?, '')",
        {TDBValue::Integer(id), TDBValue::Integer(FIdEmpresa), TDBValue::Date(momento.DateOnly())});
  } else {
    id = l.front()[0].AsInteger();
  }
  if (cte) {
    TSQLQuery::Exec(FConexao,
                    "update dfe_controla_hora_consulta set dfecontrol_data_hora_cte = ? where "
                    "dfecontrol_id = ?",
                    {TDBValue::DateTime(momento), TDBValue::Integer(id)});
    return;
  }
  TSQLQuery::Exec(FConexao,
                  "update dfe_controla_hora_consulta set dfecontrol_data_hora = ?, "
                  "dfecontrol_data = ?, dfecontrol_hora = ? where dfecontrol_id = ?",
                  {TDBValue::DateTime(momento), TDBValue::Date(momento.DateOnly()),
                   TDBValue::Text(HoraLonga(momento)), TDBValue::Integer(id)});
}

bool TdmDFe::getUltimaConsulta(TDateTime& momento) {
  TLinhas l = Ler(FConexao,
                  "select d.dfeult_data_hora from dfe_ultima_consulta d where "
                  "d.dfeult_fk_empresa = ? order by d.dfeult_id",
                  {TDBValue::Integer(FIdEmpresa)});
  if (l.empty()) return false;
  momento = l.front()[0].AsDateTime();
  return true;
}

bool TdmDFe::setDataConsutla() {
  TLinhas l = Ler(FConexao,
                  "select d.dfeult_id from dfe_ultima_consulta d where d.dfeult_fk_empresa = ? "
                  "order by d.dfeult_id",
                  {TDBValue::Integer(FIdEmpresa)});
  const TDBValue agora = TDBValue::DateTime(Agora());
  if (l.empty())
    TSQLQuery::Exec(
        FConexao,
        "insert into dfe_ultima_consulta (dfeult_id, dfeult_fk_empresa, "
        "dfeult_data_hora) values (?, ?, ?)",
        {TDBValue::Integer(geraID("GERA_ID_DFE_ULTIMA")), TDBValue::Integer(FIdEmpresa), agora});
  else
    TSQLQuery::Exec(FConexao,
                    "update dfe_ultima_consulta set dfeult_data_hora = ? where dfeult_id = ?",
                    {agora, l.front()[0]});
  return true;
}

std::optional<int64_t> TdmDFe::getTemDFe(const std::string& chave) {
  TLinhas l = Ler(FConexao,
                  "select d.dfe_id from dfe_manifesto d where d.dfe_fk_empresa = ? and "
                  "d.dfe_chave = ? order by d.dfe_id",
                  {TDBValue::Integer(FIdEmpresa), TDBValue::Text(chave)});
  if (l.empty()) return std::nullopt;
  return l.front()[0].AsInteger();
}

int64_t TdmDFe::InsereDFe(const TNovoDFe& d) {
  const int64_t id = geraID("GERA_ID_DFE");
  auto trecho = [&](size_t ini, size_t n) {
    return TDBValue::Text(d.Chave.size() >= ini + n ? d.Chave.substr(ini, n) : std::string());
  };
  TSQLQuery::Exec(
      FConexao,
      "insert into dfe_manifesto (dfe_id, dfe_fk_empresa, dfe_numero, dfe_serie, dfe_chave, "
      "dfe_data_emissao, dfe_data_consulta, dfe_valor, dfe_situacao_documento, "
      "dfe_situacao_manifesto, dfe_cnpj_emitente, dfe_razao_emitente, dfe_tipo_documento, "
      "dfe_tomador_cte) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {TDBValue::Integer(id), TDBValue::Integer(FIdEmpresa), trecho(25, 9), trecho(22, 3),
       TDBValue::Text(d.Chave),
       d.DataEmissao.IsZero() ? TDBValue() : TDBValue::Date(d.DataEmissao.DateOnly()),
       TDBValue::Date(Agora().DateOnly()), TDBValue::Decimal(d.Valor.Round(2)),
       TDBValue::Text(d.SituacaoDocumento), TDBValue::Text(d.SituacaoManifesto),
       TDBValue::Text(d.CNPJEmitente), TDBValue::Text(d.RazaoEmitente.substr(0, 60)),
       TDBValue::Text(d.TipoDocumento), TDBValue::Text(d.TomadorCTe)});
  return id;
}

void TdmDFe::setSituacaoDocumento(int64_t idDFe, const std::string& situacao) {
  TSQLQuery::Exec(FConexao, "update dfe_manifesto set dfe_situacao_documento = ? where dfe_id = ?",
                  {TDBValue::Text(situacao), TDBValue::Integer(idDFe)});
}

void TdmDFe::setSituacaoManifesto(int64_t idDFe, const std::string& situacao) {
  TSQLQuery::Exec(FConexao, "update dfe_manifesto set dfe_situacao_manifesto = ? where dfe_id = ?",
                  {TDBValue::Text(situacao), TDBValue::Integer(idDFe)});
}

void TdmDFe::setTomadorCTe(int64_t idDFe, const std::string& tomador) {
  TSQLQuery::Exec(FConexao, "update dfe_manifesto set dfe_tomador_cte = ? where dfe_id = ?",
                  {TDBValue::Text(tomador), TDBValue::Integer(idDFe)});
}

bool TdmDFe::getXML(int64_t idDFe, bool iConsideraIgualZero) {
  try {
    TLinhas l = Ler(FConexao, "select x.dfexml_id from dfe_xml x where x.dfexml_fk_dfe = ?",
                    {TDBValue::Integer(idDFe)});
    return iConsideraIgualZero ? l.empty() : !l.empty();
  } catch (const std::exception&) {
    return false;
  }
}

void TdmDFe::InsereXML(int64_t idDFe, const std::string& xml) {
  TSQLQuery::Exec(FConexao,
                  "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) "
                  "values (?, ?, ?, ?)",
                  {TDBValue::Integer(geraID("GERA_ID_DFEXML")), TDBValue::Integer(idDFe),
                   TDBValue::Date(Agora().DateOnly()), TDBValue::Text(xml)});
}

namespace {

std::vector<TEventoDFe> Eventos(const TLinhas& l) {
  std::vector<TEventoDFe> r;
  for (const TRow& x : l) {
    TEventoDFe e;
    e.Id = x[0].AsInteger();
    e.TipoEvento = static_cast<int>(x[1].AsInteger());
    e.DataHora = x[2].AsDateTime();
    e.DataCadastro = x[3].AsDateTime();
    e.Justificativa = x[4].AsString();
    e.Descricao = x[5].AsString();
    r.push_back(std::move(e));
  }
  return r;
}

}  // namespace

bool TdmDFe::getEventos(int64_t idDFe, std::vector<TEventoDFe>& eventos) {
  eventos = Eventos(Ler(FConexao,
                        "select d.dfevent_id, d.dfeevent_fk_tipo_evento, d.dfeevent_data_hora, "
                        "d.dfeevent_data_cadastro, d.dfeevent_justificatvia, "
                        "t.dfe_descricao_evento from dfe_eventos d left outer join "
                        "dfe_tipo_evento t on t.dfe_codigo_evento = d.dfeevent_fk_tipo_evento "
                        "where d.dfeevent_fk_dfe = ? order by d.dfeevent_data_hora desc",
                        {TDBValue::Integer(idDFe)}));
  return !eventos.empty();
}

bool TdmDFe::getViewEvento(int64_t idDFe, std::vector<TEventoDFe>& eventos) {
  try {
    eventos = Eventos(Ler(FConexao,
                          "select d.dfevent_id, d.dfeevent_fk_tipo_evento, d.dfeevent_data_hora, "
                          "d.dfeevent_data_cadastro, d.dfeevent_justificatvia, "
                          "t.dfe_descricao_evento from dfe_eventos d inner join "
                          "dfe_tipo_evento t on t.dfe_codigo_evento = d.dfeevent_fk_tipo_evento "
                          "where d.dfeevent_fk_dfe = ? order by d.dfeevent_data_hora desc",
                          {TDBValue::Integer(idDFe)}));
    return !eventos.empty();
  } catch (const std::exception&) {
    eventos.clear();
    return false;
  }
}

bool TdmDFe::getUltimoEvento(int64_t idDFe, int& tipo, TDateTime& dataHora) {
  TLinhas l = Ler(FConexao,
                  "select first 1 d.dfeevent_fk_tipo_evento, d.dfeevent_data_hora from "
                  "dfe_eventos d where d.dfeevent_fk_dfe = ? order by d.dfeevent_data_hora desc",
                  {TDBValue::Integer(idDFe)});
  if (l.empty()) return false;
  tipo = static_cast<int>(l.front()[0].AsInteger());
  dataHora = l.front()[1].AsDateTime();
  return true;
}

void TdmDFe::setNSU(const char* coluna, int64_t iNSU) {
  // the column name is one of the two constants below, never outside text
  TSQLQuery::Exec(
      FConexao,
      std::string("update configuracao_sistema set ") + coluna + " = ? where config_fk_empresa = ?",
      {TDBValue::Integer(iNSU), TDBValue::Integer(FIdEmpresa)});
}

void TdmDFe::setNSUConfiguracaoNFe(int64_t iNSU) { setNSU("config_nsu_nfe", iNSU); }
void TdmDFe::setNSUConfiguracaoCTe(int64_t iNSU) { setNSU("config_nsu_cte", iNSU); }

void TdmDFe::setSenhaCertificado(const std::string& cifrada) {
  TSQLQuery::Exec(FConexao,
                  "update configuracao_sistema set config_senha_certificado = ? where "
                  "config_fk_empresa = ?",
                  {TDBValue::Text(cifrada), TDBValue::Integer(FIdEmpresa)});
}
