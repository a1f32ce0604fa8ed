/*
 * Keeps the database side of the fiscal documents a company receives: the documents, their XML,
 * their events, the NSU counters and the times that hold queries back. Outside a batch each
 * statement runs on its own on FConexao. While a TLoteDFe is open, FEmLote sends Consulta and
 * Executa to statements prepared once per SQL text, and FChavesDoLote remembers which keys were
 * looked up. TLoteDFe owns that transaction and empties both stores when it ends. For the screens,
 * a filter becomes SQL and values in SQLLista, LeLista fetches the rows and CarregaLista puts them
 * in cdsDF.
 */
#include "app/received/udmdfe.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/data/TSQLQuery.h"

namespace {

using TLinhas = std::vector<TRow>;

// Brings the whole result into memory and drops the field definitions. Callers therefore pick
// values by their position in the select list, and a column added or moved there has to be matched
// in the indexes below it.
TLinhas Ler(TDBConnection& c, const std::string& sql, const std::vector<TDBValue>& valores) {
  std::vector<TFieldDef> campos;
  TLinhas linhas;
  TSQLQuery::Fetch(c, sql, valores, campos, linhas);
  return linhas;
}

// A time of day as the old rows hold it ("hh:mm:ss", hours of one or two digits).
std::optional<TDateTime> HoraTexto(const std::string& t) {
  // The final %c only fills when something follows the seconds, so "8:05:30x" yields 4 and is
  // refused. "8:05" yields 2 and is accepted, with the seconds left at 0.
  int h = 0, m = 0, s = 0;
  char resto = 0;
  int n = std::sscanf(t.c_str(), "%d:%d:%d%c", &h, &m, &s, &resto);
  if (n < 2 || n > 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  // "8:05:30" becomes 28,800 + 300 + 30 = 29,130 seconds, so 29,130,000 milliseconds since
  // midnight.
  return TDateTime::FromMilliseconds((h * 3600LL + m * 60LL + s) * 1000LL);
}

std::string HoraLonga(const TDateTime& d) {
  int h, m, s, ms;
  d.DecodeTime(h, m, s, ms);
  // "hh:mm:ss" takes 8 characters and the terminator. Milliseconds are dropped, so HoraTexto reads
  // the text back to the whole second.
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", h, m, s);
  return b;
}

}  // namespace

// Lays out the two in-memory tables field by field and then creates them. Their field names are
// looked up as text, so the odd spellings must stay the same here and in getViewEvento. cdsDF gets
// no fields here because its columns arrive with the rows in CarregaLista.
TdmDFe::TdmDFe(TDBConnection& conexao, int64_t idEmpresa)
    : FConexao(conexao), FIdEmpresa(idEmpresa) {
  auto campo = [](TClientDataSet& c, const char* nome, TFieldType tipo, int tamanho = 0) {
    TFieldDef d;
    d.Name = nome;
    d.DataType = tipo;
    d.Size = tamanho;
    c.AddFieldDef(d);
  };
  campo(cdsManifestar, "MFT_FK_DFE", TFieldType::ftInteger);
  campo(cdsManifestar, "MFT_CHAVE", TFieldType::ftString, 44);
  campo(cdsManifestar, "MTF_DATA_EVENTO", TFieldType::ftDate);
  campo(cdsManifestar, "MTF_JUSTIFICATIVA", TFieldType::ftString, 250);
  campo(cdsManifestar, "MTF_STATUS", TFieldType::ftString, 50);
  campo(cdsManifestar, "MTF_TIPO_EVENTO", TFieldType::ftInteger);
  campo(cdsManifestar, "MTF_DESCRICAO_EVENTO", TFieldType::ftString, 50);
  cdsManifestar.CreateDataSet();
  campo(cdsViewEventos, "DFEVENT_ID", TFieldType::ftInteger);
  campo(cdsViewEventos, "DFEEVENT_FK_TIPO_EVENTO", TFieldType::ftInteger);
  campo(cdsViewEventos, "DFE_DESCRICAO_EVENTO", TFieldType::ftString, 35);
  campo(cdsViewEventos, "DFEEVENT_DATA_HORA", TFieldType::ftDateTime);
  campo(cdsViewEventos, "DFEEVENT_JUSTIFICATVIA", TFieldType::ftString, 255);
  cdsViewEventos.CreateDataSet();
  cdsDF.SetConnection(&conexao);
}

TdmDFe::~TdmDFe() = default;

// The SQL text is the key of the prepared statement in a batch. Anything that varies has to be
// bound through `valores`, since a value written into the text would prepare and keep a new
// statement for each call.
std::vector<TRow> TdmDFe::Consulta(const std::string& sql, const std::vector<TDBValue>& valores) {
  if (!FEmLote) return Ler(FConexao, sql, valores);
  auto& p = FPreparados[sql];
  // The lookup above leaves an empty pointer for a new text. If preparing throws, the entry stays
  // empty and the next call with that text tries again.
  if (!p) p = std::make_unique<TSQLPreparado>(FConexao, sql);
  return p->Fetch(valores);
}

// Shares the store of prepared statements with Consulta, under the same rule about the text.
void TdmDFe::Executa(const std::string& sql, const std::vector<TDBValue>& valores) {
  if (!FEmLote) {
    TSQLQuery::Exec(FConexao, sql, valores);
    return;
  }
  auto& p = FPreparados[sql];
  if (!p) p = std::make_unique<TSQLPreparado>(FConexao, sql);
  p->Exec(valores);
}

// Takes the next id from a stored procedure. In a batch the call goes through Consulta, so the
// procedure is prepared once and reused. Errors come out as EDatabaseError with a common prefix
// and the first message kept, including the one thrown just below for an empty answer.
int64_t TdmDFe::geraID(const std::string& procedimento) {
  try {
    if (FEmLote) {
      // the procedure's name is one of this file's constants
      const std::vector<TRow> l = Consulta("EXECUTE PROCEDURE " + procedimento, {});
      if (l.empty() || l.front().empty())
        throw EDatabaseError("O procedimento " + procedimento + " não retornou valores.");
      return l.front().front().AsInteger();
    }
    TStoredProc sp(FConexao);
    sp.StoredProcName = procedimento;
    sp.ExecProc();
    return sp.FirstOutput().AsInteger();
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro ao gera ID. ") + e.what());
  }
}

// Returns false, with `cfg` untouched, when the company has no configuration row. The state is
// outer joined, so a configuration without one is still found, with the two uf columns null.
bool TdmDFe::getConfiguracao(TConfiguracaoDFe& cfg) {
  TLinhas l = Ler(FConexao,
                  "select c.config_certificado_digital, c.config_certificado, "
                  "c.config_senha_certificado, c.config_ssltype, c.config_ssllib, "
                  "c.config_nsu_nfe, c.config_nsu_cte, c.config_ambiente_manifesto, "
                  "c.config_auto_ciencia, uf.uf_sigla, uf.uf_cod_ibge, c.config_usa_cert_bd, "
                  "c.config_certificado_a3, c.config_pin_certificado_a3 "
                  "from configuracao_sistema c left outer join uf on uf.uf_id = "
                  "c.config_fk_uf_web_service where c.config_fk_empresa = ?",
                  {TDBValue::Integer(FIdEmpresa)});
  if (l.empty()) return false;
  const TRow& r = l.front();
  // Starts from a fresh object so that nothing set earlier by the caller survives. The indexes
  // below follow the order of the select list.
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
  cfg.CertificadoA3 = r[12].AsString() == "S";
  cfg.PinCertificadoA3 = r[13].AsString();
  return true;
}

// Tells when the company's query lock was set, with a separate moment for CT-e. `momento` is
// written only when the result is true. The lowest id wins if there are several rows, the same
// choice IdControle makes, so reads and writes meet on one row.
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
  // The full timestamp takes precedence; the separate date and text are consulted only when it is
  // null.
  if (!r[0].IsNull()) {
    momento = r[0].AsDateTime();
    return true;
  }
  // a row of the old form: date and time of day as text; empty text means no lock
  const std::string hora = r[2].AsString();
  // A text of spaces alone counts as empty too, and without a date the time of day cannot be
  // placed.
  if (hora.find_first_not_of(' ') == std::string::npos || r[1].IsNull()) return false;
  std::optional<TDateTime> h = HoraTexto(hora);
  if (!h) return false;
  // Midnight of the stored date plus the time of day: "8:05:30" adds 29,130,000 milliseconds to
  // it.
  momento =
      TDateTime::FromMilliseconds(r[1].AsDateTime().DateOnly().Milliseconds() + h->Milliseconds());
  return true;
}

// Finds the company's control row or creates it on first use, so the setters can go on with a
// plain update by id. `momento` matters only for a new row, where it fills the date column.
int64_t TdmDFe::IdControle(const TDateTime& momento) {
  TLinhas l = Ler(FConexao,
                  "select c.dfecontrol_id from dfe_controla_hora_consulta c where "
                  "c.dfecontrol_fk_empresa = ? order by c.dfecontrol_id",
                  {TDBValue::Integer(FIdEmpresa)});
  if (!l.empty()) return l.front()[0].AsInteger();
  // the required date and time text of the row start as "no NF-e lock"
  const int64_t id = geraID("GERA_ID_CONTROL_HORA");
  TSQLQuery::Exec(
      FConexao,
      "insert into dfe_controla_hora_consulta (dfecontrol_id, dfecontrol_fk_empresa, "
      "dfecontrol_data, dfecontrol_hora) values (?, ?, ?, '')",
      {TDBValue::Integer(id), TDBValue::Integer(FIdEmpresa), TDBValue::Date(momento.DateOnly())});
  return id;
}

// A column name cannot be bound as a parameter, so it is chosen from two constants. No row and a
// null column both mean that there is no wait, and `ate` is then left as it was.
bool TdmDFe::getEsperaConsulta(TDateTime& ate, bool cte) {
  TLinhas l =
      Ler(FConexao,
          std::string("select c.") + (cte ? "dfecontrol_espera_cte" : "dfecontrol_espera_nfe") +
              " from dfe_controla_hora_consulta c where c.dfecontrol_fk_empresa = ? "
              "order by c.dfecontrol_id",
          {TDBValue::Integer(FIdEmpresa)});
  if (l.empty() || l.front()[0].IsNull()) return false;
  ate = l.front()[0].AsDateTime();
  return true;
}

// IdControle runs first because the update needs an existing row; with none, it would change
// nothing and raise no error.
void TdmDFe::setEsperaConsulta(const TDateTime& ate, bool cte) {
  const int64_t id = IdControle(ate);
  TSQLQuery::Exec(FConexao,
                  std::string("update dfe_controla_hora_consulta set ") +
                      (cte ? "dfecontrol_espera_cte" : "dfecontrol_espera_nfe") +
                      " = ? where dfecontrol_id = ?",
                  {TDBValue::DateTime(ate), TDBValue::Integer(id)});
}

// For NF-e the moment is stored twice, as a timestamp and as the date with "hh:mm:ss" text, so
// readers of either form find the same second. The CT-e moment has only its timestamp and leaves
// the NF-e columns alone.
void TdmDFe::setControleConsulta(const TDateTime& momento, bool cte) {
  const int64_t id = IdControle(momento);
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

// False means that the company has no row yet, and `momento` is then not touched.
bool TdmDFe::getUltimaConsulta(TDateTime& momento) {
  TLinhas l = Ler(FConexao,
                  "select d.dfeult_data_hora from dfe_ultima_consulta d where "
                  "d.dfeult_fk_empresa = ? order by d.dfeult_id",
                  {TDBValue::Integer(FIdEmpresa)});
  if (l.empty()) return false;
  momento = l.front()[0].AsDateTime();
  return true;
}

// Stamps the current time on the row getUltimaConsulta reads, the one of lowest id, or creates it
// the first time. It returns true on both paths.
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
  // An entry holding nullopt means the key was read and has no document, which is an answer in
  // itself. Only a key missing from the map goes on to the database.
  if (FEmLote)
    if (auto lida = FChavesDoLote.find(chave); lida != FChavesDoLote.end()) return lida->second;
  TLinhas l = Consulta(
      "select d.dfe_id from dfe_manifesto d where d.dfe_fk_empresa = ? and "
      "d.dfe_chave = ? order by d.dfe_id",
      {TDBValue::Integer(FIdEmpresa), TDBValue::Text(chave)});
  if (l.empty()) return std::nullopt;
  return l.front()[0].AsInteger();
}

// Fills FChavesDoLote ahead of the getTemDFe calls, ten keys per statement. Each new key first
// enters the map as nullopt, "not there", and the rows found then put ids in. Keys already in the
// map, repeated ones included, are not read again. Outside a batch it does nothing, since there is
// no store to fill.
void TdmDFe::LerChaves(const std::vector<std::string>& chaves) {
  if (!FEmLote) return;
  // One text for every group, so that it is prepared once for the batch (a short group repeats
  // its last key). Each key with its company, as the index's two columns: with "in (...)" the
  // engine matches the company alone and reads all its rows. No "order by" either, which walks
  // the whole primary key: the first document of a key is the one of the lowest id.
  constexpr size_t kPorConsulta = 10;
  static const std::string sql = [] {
    std::string t = "select d.dfe_chave, d.dfe_id from dfe_manifesto d where ";
    for (size_t i = 0; i < kPorConsulta; ++i)
      t += std::string(i ? " or " : "") + "(d.dfe_fk_empresa = ? and d.dfe_chave = ?)";
    return t;
  }();
  std::vector<std::string> novas;
  // an access key has 44 digits: anything else is left to getTemDFe's own statement, where a
  // text longer than the column cannot fail the whole group
  for (const std::string& c : chaves)
    if (c.size() == 44 && FChavesDoLote.emplace(c, std::nullopt).second) novas.push_back(c);
  // With 23 new keys the groups start at 0, 10 and 20, which makes three statements instead of 23.
  for (size_t ini = 0; ini < novas.size(); ini += kPorConsulta) {
    std::vector<TDBValue> valores;
    for (size_t i = 0; i < kPorConsulta; ++i) {
      valores.push_back(TDBValue::Integer(FIdEmpresa));
      // In the last group of 23 keys, i from 0 to 2 picks keys 20 to 22, and from 3 on the index
      // stays at 22. The statement needs all twenty parameters filled, and a repeated condition
      // does not return a row twice.
      valores.push_back(TDBValue::Text(novas[std::min(ini + i, novas.size() - 1)]));
    }
    try {
      for (const TRow& linha : Consulta(sql, valores)) {
        std::optional<int64_t>& id = FChavesDoLote[linha[0].AsString()];
        // Rows come in no set order, so the lower id is kept: 91 followed by 57 leaves 57, the
        // document getTemDFe's own statement would return.
        if (!id || linha[1].AsInteger() < *id) id = linha[1].AsInteger();
      }
    } catch (...) {
      // the keys not read are looked up one by one, as without this
      for (size_t i = ini; i < novas.size(); ++i) FChavesDoLote.erase(novas[i]);
      // Entries left at nullopt would make getTemDFe report documents as absent without asking,
      // and they could be inserted again. Groups before `ini` were read in full and stay.
      throw;
    }
  }
}

// Adds one document and returns its new id. Number and series are cut from the access key,
// counting from 0: series at 22 to 24, number at 25 to 33. A stretch "001000012345" starting at 22
// gives series "001" and number "000012345". A key too short for a cut gives empty text.
int64_t TdmDFe::InsereDFe(const TNovoDFe& d) {
  auto trecho = [&](size_t ini, size_t n) {
    return TDBValue::Text(d.Chave.size() >= ini + n ? d.Chave.substr(ini, n) : std::string());
  };
  // These values go in the order of `colunas` below, and the batch path reaches dfe_valor by its
  // index, 6. A column added or moved has to change in all three places.
  std::vector<TDBValue> valores = {
      TDBValue::Integer(FIdEmpresa),
      trecho(25, 9),
      trecho(22, 3),
      TDBValue::Text(d.Chave),
      d.DataEmissao.IsZero() ? TDBValue() : TDBValue::Date(d.DataEmissao.DateOnly()),
      TDBValue::Date(Agora().DateOnly()),
      TDBValue::Decimal(d.Valor.Round(2)),
      TDBValue::Text(d.SituacaoDocumento),
      TDBValue::Text(d.SituacaoManifesto),
      TDBValue::Text(d.CNPJEmitente),
      TDBValue::Text(d.RazaoEmitente.substr(0, 60)),
      TDBValue::Text(d.TipoDocumento),
      TDBValue::Text(d.TomadorCTe),
      TDBValue::Text(d.XMLPendente ? "S" : "N")};
  // the statements' texts, made once
  static const struct TTextos {
    std::string Insert, Bloco;
  } kTextos = [] {
    // From this one list come the plain insert and the Firebird "execute block", which needs a
    // typed parameter for each value. For dfe_numero the pieces are "?", "p_dfe_numero type of
    // column dfe_manifesto.dfe_numero = ?" and ":p_dfe_numero".
    const char* const colunas[] = {"dfe_fk_empresa",
                                   "dfe_numero",
                                   "dfe_serie",
                                   "dfe_chave",
                                   "dfe_data_emissao",
                                   "dfe_data_consulta",
                                   "dfe_valor",
                                   "dfe_situacao_documento",
                                   "dfe_situacao_manifesto",
                                   "dfe_cnpj_emitente",
                                   "dfe_razao_emitente",
                                   "dfe_tipo_documento",
                                   "dfe_tomador_cte",
                                   "dfe_xml_pendente"};
    std::string nomes, marcas, parametros, variaveis;
    for (const std::string c : colunas) {
      const std::string sep = nomes.empty() ? "" : ", ";
      nomes += sep + c;
      marcas += sep + "?";
      // the value goes as text into the column's exact type, as every decimal is bound
      parametros += sep + "p_" + c +
                    (c == "dfe_valor" ? " varchar(48)" : " type of column dfe_manifesto." + c) +
                    " = ?";
      variaveis += sep + ":p_" + c;
    }
    return TTextos{"insert into dfe_manifesto (dfe_id, " + nomes + ") values (?, " + marcas + ")",
                   "execute block (" + parametros +
                       ") returns (id integer) as begin execute procedure gera_id_dfe "
                       "returning_values :id; insert into dfe_manifesto (dfe_id, " +
                       nomes + ") values (:id, " + variaveis + "); suspend; end"};
  }();
  int64_t id = 0;
  if (!FEmLote) {
    id = geraID("GERA_ID_DFE");
    // dfe_id is the first column of the insert, so its value goes in front and moves the others by
    // one place.
    valores.insert(valores.begin(), TDBValue::Integer(id));
    Executa(kTextos.Insert, valores);
    return id;
  }
  // In a batch the id and the row are one statement, prepared once for the batch: a document is
  // one trip to the engine instead of two.
  valores[6] = TDBValue::Text(d.Valor.Round(2).ToString());
  // The block returns its id as a row, so it runs as a query although it inserts.
  const std::vector<TRow> l = Consulta(kTextos.Bloco, valores);
  if (l.empty() || l.front().empty())
    throw EDatabaseError("O procedimento GERA_ID_DFE não retornou valores.");
  id = l.front().front().AsInteger();
  // A key looked up earlier as absent now has a document. Without this, a second arrival of the
  // same key in the batch would be taken for new. An id already in the map is kept.
  if (auto lida = FChavesDoLote.find(d.Chave); lida != FChavesDoLote.end() && !lida->second)
    lida->second = id;
  return id;
}

namespace {

// Runs `passos` in one transaction of the connection (or in the caller's, when one is open).
template <class F>
void NumaTransacao(TDBConnection& c, F&& passos) {
  // Only the one who opened the transaction ends it. Inside a caller's transaction an error just
  // passes through, and undoing the steps is up to that caller.
  const bool propria = !c.InTransaction();
  if (propria) c.StartTransaction();
  try {
    passos();
    if (propria) c.Commit();
  } catch (...) {
    if (propria) c.Rollback();
    throw;
  }
}

}  // namespace

// Stores the document and its XML together, so that neither remains without the other once the
// transaction is undone. The pending mark is forced off because the XML goes in right after. An
// exception from AntesDoXML undoes the document as well.
int64_t TdmDFe::InsereDFeComXML(const TNovoDFe& dfe, const std::string& xml) {
  int64_t id = 0;
  NumaTransacao(FConexao, [&] {
    TNovoDFe d = dfe;
    d.XMLPendente = false;
    id = InsereDFe(d);
    if (AntesDoXML) AntesDoXML();
    InsereXML(id, xml);
  });
  return id;
}

void TdmDFe::GravaXMLPendente(int64_t idDFe, const std::string& xml) {
  NumaTransacao(FConexao, [&] {
    // With `true`, getXML answers whether the document has no XML yet. One that already has it
    // gets no second copy, only the mark cleared.
    if (getXML(idDFe, true)) InsereXML(idDFe, xml);
    TSQLQuery::Exec(FConexao,
                    "update dfe_manifesto set dfe_xml_pendente = 'N' where dfe_id = ? and "
                    "dfe_fk_empresa = ?",
                    {TDBValue::Integer(idDFe), TDBValue::Integer(FIdEmpresa)});
  });
}

// Lists up to `limite` NF-e that still carry the 'S' mark written by InsereDFe, lowest ids first.
// GravaXMLPendente takes them off this list.
std::vector<std::pair<int64_t, std::string>> TdmDFe::XMLPendentes(int limite) {
  TLinhas l = Ler(FConexao,
                  "select first " + std::to_string(limite) +
                      " d.dfe_id, d.dfe_chave from dfe_manifesto d where d.dfe_fk_empresa = ? "
                      "and d.dfe_tipo_documento = 'N' and d.dfe_xml_pendente = 'S' order by "
                      "d.dfe_id",
                  {TDBValue::Integer(FIdEmpresa)});
  std::vector<std::pair<int64_t, std::string>> r;
  for (const TRow& linha : l) r.emplace_back(linha[0].AsInteger(), linha[1].AsString());
  return r;
}

// SQLLista shows 'R', 'C' and 'D' as words; another letter would leave that column of the list
// null.
void TdmDFe::setSituacaoDocumento(int64_t idDFe, const std::string& situacao) {
  TSQLQuery::Exec(FConexao, "update dfe_manifesto set dfe_situacao_documento = ? where dfe_id = ?",
                  {TDBValue::Text(situacao), TDBValue::Integer(idDFe)});
}

// The list's filter finds documents by the letters in kSituacoes, so a letter outside them is
// shown but cannot be filtered for.
void TdmDFe::setSituacaoManifesto(int64_t idDFe, const std::string& situacao) {
  TSQLQuery::Exec(FConexao, "update dfe_manifesto set dfe_situacao_manifesto = ? where dfe_id = ?",
                  {TDBValue::Text(situacao), TDBValue::Integer(idDFe)});
}

// 'S' is what the list shows as "SIM"; for a CT-e anything else shows as "NÃO".
void TdmDFe::setTomadorCTe(int64_t idDFe, const std::string& tomador) {
  TSQLQuery::Exec(FConexao, "update dfe_manifesto set dfe_tomador_cte = ? where dfe_id = ?",
                  {TDBValue::Text(tomador), TDBValue::Integer(idDFe)});
}

// The flag turns the question round: false asks whether there is an XML, true whether there is
// none. With one row stored the answers are true and false. A failed read gives false in both
// cases.
bool TdmDFe::getXML(int64_t idDFe, bool iConsideraIgualZero) {
  try {
    TLinhas l = Consulta("select x.dfexml_id from dfe_xml x where x.dfexml_fk_dfe = ?",
                         {TDBValue::Integer(idDFe)});
    return iConsideraIgualZero ? l.empty() : !l.empty();
  } catch (const std::exception&) {
    return false;
  }
}

// Does not look for an XML already stored; GravaXMLPendente checks that before calling. The id and
// the insert both use the batch's prepared statements when one is open.
void TdmDFe::InsereXML(int64_t idDFe, const std::string& xml) {
  Executa(
      "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) "
      "values (?, ?, ?, ?)",
      {TDBValue::Integer(geraID("GERA_ID_DFEXML")), TDBValue::Integer(idDFe),
       TDBValue::Date(Agora().DateOnly()), TDBValue::Text(xml)});
}

// Records a manifestation in three tables as one unit: the document's letter, the event and the
// user who did it. It joins a transaction already open, leaving its end to the caller, or else
// opens and closes its own.
void TdmDFe::GravaManifesto(int64_t idDFe, const std::string& letra, int tipoEvento,
                            int64_t idUsuario, const std::string& justificativa) {
  const bool propria = !FConexao.InTransaction();
  if (propria) FConexao.StartTransaction();
  try {
    // Read once, so the event and the user's row carry exactly the same moment.
    const TDateTime agora = Agora();
    TSQLQuery::Exec(
        FConexao,
        "update dfe_manifesto set dfe_situacao_manifesto = ? where dfe_id = ? and "
        "dfe_fk_empresa = ?",
        {TDBValue::Text(letra), TDBValue::Integer(idDFe), TDBValue::Integer(FIdEmpresa)});
    TSQLQuery::Exec(
        FConexao,
        "insert into dfe_eventos (dfevent_id, dfeevent_fk_dfe, dfeevent_fk_tipo_evento, "
        "dfeevent_data_hora, dfeevent_data_cadastro, dfeevent_justificatvia) values (?, ?, ?, ?, "
        "?, ?)",
        {TDBValue::Integer(geraID("GERA_ID_DFE_EVENTOS")), TDBValue::Integer(idDFe),
         TDBValue::Integer(tipoEvento), TDBValue::DateTime(agora), TDBValue::Date(agora.DateOnly()),
         justificativa.empty() ? TDBValue() : TDBValue::Text(justificativa)});
    TSQLQuery::Exec(
        FConexao,
        "insert into dfe_usuario_manifestou (dfeusu_id, dfeusu_fk_dfe, "
        "dfeusu_fk_usuario, dfeusu_data_hora, dfeusu_fk_tipo_evento, "
        "dfeusu_fk_empresa) values (?, ?, ?, ?, ?, ?)",
        {TDBValue::Integer(geraID("GERA_ID_DFE_USU_MANIFESTOU")), TDBValue::Integer(idDFe),
         TDBValue::Integer(idUsuario), TDBValue::DateTime(agora), TDBValue::Integer(tipoEvento),
         TDBValue::Integer(FIdEmpresa)});
    if (propria) FConexao.Commit();
  } catch (...) {
    if (propria) FConexao.Rollback();
    throw;
  }
}

namespace {

// Both event queries feed this by position, so their six columns have to stay in the same order.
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

// The outer join keeps events whose type is not in dfe_tipo_evento; they come without a
// description. Newest first.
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

// Unlike getEventos, the inner join leaves out events of an unregistered type, and an error ends
// as an empty list and false instead of an exception.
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

// With no event the result is false and both outputs keep their values.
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

// Goes through Executa so that in a batch the counter belongs to the same transaction as the
// documents. If the batch is undone the counter goes back too, and does not run ahead of documents
// that were not stored. The new number replaces the old one without comparison.
void TdmDFe::setNSU(const char* coluna, int64_t iNSU) {
  if (AntesDoNSU) AntesDoNSU();
  // the column name is one of the two constants below, never outside text
  Executa(
      std::string("update configuracao_sistema set ") + coluna + " = ? where config_fk_empresa = ?",
      {TDBValue::Integer(iNSU), TDBValue::Integer(FIdEmpresa)});
}

void TdmDFe::setNSUConfiguracaoNFe(int64_t iNSU) { setNSU("config_nsu_nfe", iNSU); }
void TdmDFe::setNSUConfiguracaoCTe(int64_t iNSU) { setNSU("config_nsu_cte", iNSU); }

// The transaction starts before the flag is set: if starting fails, the destructor does not run,
// and FEmLote must not be left on.
TLoteDFe::TLoteDFe(TdmDFe& dm) : FDM(dm) {
  FDM.FConexao.StartTransaction();
  FAberto = true;
  FDM.FEmLote = true;
}

// A batch left without Confirmar, by an exception for instance, is rolled back here. Statements
// are released and keys forgotten first, since ids read or created in the batch may no longer hold
// after it. The rollback's error is swallowed because a destructor must not throw.
TLoteDFe::~TLoteDFe() {
  FDM.FEmLote = false;
  FDM.FPreparados.clear();
  FDM.FChavesDoLote.clear();
  if (!FAberto) return;
  try {
    FDM.FConexao.Rollback();
  } catch (const std::exception&) {
    // a connection already gone has undone the batch itself
  }
}

// Ends batch mode before committing, so later calls run as single statements again. FAberto is
// cleared first too: if Commit throws, the error reaches the caller and the destructor does not
// try a rollback.
void TLoteDFe::Confirmar() {
  FDM.FEmLote = false;
  FDM.FPreparados.clear();
  FDM.FChavesDoLote.clear();
  FAberto = false;
  FDM.FConexao.Commit();
}

// The text is stored as it is received; no conversion takes place here.
void TdmDFe::setSenhaCertificado(const std::string& cifrada) {
  TSQLQuery::Exec(FConexao,
                  "update configuracao_sistema set config_senha_certificado = ? where "
                  "config_fk_empresa = ?",
                  {TDBValue::Text(cifrada), TDBValue::Integer(FIdEmpresa)});
}

// --- The screens' side ---

namespace {

// Indexed by Situacao - 1, so choice 3 filters for "F".
const char* const kSituacoes[] = {"S", "C", "F", "D", "N", "O"};
// Indexed directly by Pesquisa. The first two are blank because 0 searches nothing and 1 has its
// own branch for the id.
const char* const kColunasPesquisa[] = {
    "", "", "dfe_numero", "dfe_razao_emitente", "dfe_cnpj_emitente", "dfe_chave"};

TFieldDef Campo(const char* nome, TFieldType tipo, int tamanho = 0) {
  TFieldDef d;
  d.Name = nome;
  d.DataType = tipo;
  d.Size = tamanho;
  return d;
}

}  // namespace

// Builds the list's SQL and its values side by side: each "?" added needs its value pushed at the
// same point. For NF-e only, an active filter with Situacao 2, Periodo 1, Pesquisa 3, Contem and
// the text "ABC", the values are the company, "C", De, Ate and "%ABC%".
std::string TdmDFe::SQLLista(const TFiltroDFe& f, std::vector<TDBValue>& v, int64_t idEmpresa) {
  v.clear();
  // the columns in the list's order; the hidden ones last
  std::string sql =
      "select d.dfe_situacao_manifesto, d.dfe_id, "
      "cast(case d.dfe_tipo_documento when 'N' then 'NF-e' when 'C' then 'CT-e' end as "
      "char(4)) as tipodoc, d.dfe_numero, d.dfe_chave, d.dfe_valor, "
      "cast(case when d.dfe_tipo_documento = 'C' and d.dfe_tomador_cte = 'S' then 'SIM' when "
      "d.dfe_tipo_documento = 'C' then 'NÃO' else '---' end as varchar(3)) as tomador, "
      "cast(case d.dfe_situacao_documento when 'R' then 'Regular' when 'C' then 'Cancelada' "
      "when 'D' then 'Denegada' end as char(9)) as situacaodfe, d.dfe_data_emissao, "
      "d.dfe_data_consulta, d.dfe_cnpj_emitente, d.dfe_razao_emitente, d.dfe_fk_empresa, "
      "d.dfe_serie, d.dfe_situacao_documento, d.dfe_tipo_documento, d.dfe_tomador_cte "
      "from dfe_manifesto d where d.dfe_fk_empresa = ?";
  v.push_back(TDBValue::Integer(idEmpresa));
  // A Situacao outside 1 to 6 adds no condition, which also keeps the index within kSituacoes.
  if (f.FiltroAtivo && f.Situacao >= 1 && f.Situacao <= 6) {
    sql += " and d.dfe_situacao_manifesto = ?";
    v.push_back(TDBValue::Text(kSituacoes[f.Situacao - 1]));
  }
  const TDBValue tomador = TDBValue::Text(f.SomenteTomador ? "S" : "N");
  // With neither type chosen no condition is added and both types come. The taker's condition
  // applies to CT-e alone, so NF-e rows are not lost to it when both are chosen.
  if (f.NFe && !f.CTe) {
    sql += " and d.dfe_tipo_documento = 'N'";
  } else if (f.CTe && !f.NFe) {
    sql += " and d.dfe_tipo_documento = 'C' and d.dfe_tomador_cte = ?";
    v.push_back(tomador);
  } else if (f.CTe && f.NFe) {
    sql +=
        " and ((d.dfe_tipo_documento = 'C' and d.dfe_tomador_cte = ?) or "
        "(d.dfe_tipo_documento = 'N'))";
    v.push_back(tomador);
  }
  // an id or a number names the document: no period then
  if (f.FiltroAtivo && f.Pesquisa != 1 && f.Pesquisa != 2) {
    // "between" includes both days. Periodo 1 goes by the issue date, any other value by the date
    // of the query.
    sql += f.Periodo == 1 ? " and d.dfe_data_emissao between ? and ?"
                          : " and d.dfe_data_consulta between ? and ?";
    v.push_back(TDBValue::Date(f.De.DateOnly()));
    v.push_back(TDBValue::Date(f.Ate.DateOnly()));
  }
  if (f.Pesquisa >= 1 && f.Pesquisa <= 5 && !f.Texto.empty()) {
    if (f.Pesquisa == 1) {
      // a text that is not a whole number names no row
      std::string t = f.Texto;
      // For a text of blanks alone this erases everything, and the next line then works on an
      // empty string without harm.
      t.erase(0, t.find_first_not_of(" \t"));
      t.erase(t.find_last_not_of(" \t") + 1);
      int64_t id = -1;
      bool ok =
          !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos;
      // Eighteen digits at most always fit in 64 bits, so stoll cannot overflow. " 123 " searches
      // for id 123, while "12a" leaves -1.
      if (ok) id = std::stoll(t);
      sql += " and d.dfe_id = ?";
      v.push_back(TDBValue::Integer(ok ? id : -1));
    } else {
      // WIN_PTBR compares without regard to case or accents. The column name comes from the
      // constant table and the text is bound.
      sql += std::string(" and d.") + kColunasPesquisa[f.Pesquisa] + " collate WIN_PTBR like ?";
      // "ABC" becomes "%ABC%" to match anywhere, or "ABC%" to match only at the start.
      v.push_back(TDBValue::Text(f.Contem ? "%" + f.Texto + "%" : f.Texto + "%"));
    }
  }
  return sql;
}

// Works from its arguments alone, without the object's connection or datasets, so the list can be
// read over another connection and loaded later by CarregaLista.
void TdmDFe::LeLista(TDBConnection& c, int64_t idEmpresa, const TFiltroDFe& f,
                     std::vector<TFieldDef>& campos, std::vector<TRow>& linhas) {
  std::vector<TDBValue> v;
  const std::string sql = SQLLista(f, v, idEmpresa);
  TSQLQuery::Fetch(c, sql, v, campos, linhas);
  // the mark is the list's second column
  campos.insert(campos.begin() + 1, Campo("SELECIONE", TFieldType::ftBoolean));
  // Each row gets its value at the same position as the new field; otherwise the later columns
  // would be read one place off. All rows start unmarked.
  for (TRow& r : linhas) r.insert(r.begin() + 1, TDBValue::Boolean(false));
}

// Replaces the content of cdsDF, taking over the rows. The display text of the manifest column is
// made blank while its value stays readable. Sorting is by query date and then by id, with the
// cursor on the first row.
void TdmDFe::CarregaLista(const std::vector<TFieldDef>& campos, std::vector<TRow> linhas) {
  cdsDF.OpenRows(campos, std::move(linhas));
  if (TField* f = cdsDF.FindField("DFE_SITUACAO_MANIFESTO"))
    f->OnGetText = [](const TField&) { return std::string(); };
  cdsDF.SetFiltered(false);
  cdsDF.SetIndexFieldNames("DFE_DATA_CONSULTA;DFE_ID");
  cdsDF.First();
}

// The rows are read in full before cdsDF is touched, so if the query fails the list on screen
// stays as it was.
void TdmDFe::FiltraDados(const TFiltroDFe& f) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  LeLista(FConexao, FIdEmpresa, f, campos, linhas);
  CarregaLista(campos, std::move(linhas));
}

// Copies the events into cdsViewEventos for display. The table is emptied even when nothing was
// read, so events of the document shown before do not remain.
bool TdmDFe::getViewEvento(int64_t idDFe) {
  std::vector<TEventoDFe> eventos;
  const bool tem = getViewEvento(idDFe, eventos);
  cdsViewEventos.EmptyDataSet();
  for (const TEventoDFe& e : eventos) {
    cdsViewEventos.Append();
    cdsViewEventos.FieldByName("DFEVENT_ID").SetAsInteger(e.Id);
    cdsViewEventos.FieldByName("DFEEVENT_FK_TIPO_EVENTO").SetAsInteger(e.TipoEvento);
    cdsViewEventos.FieldByName("DFEEVENT_DATA_HORA").SetAsDateTime(e.DataHora);
    cdsViewEventos.FieldByName("DFEEVENT_JUSTIFICATVIA").SetAsString(e.Justificativa);
    cdsViewEventos.FieldByName("DFE_DESCRICAO_EVENTO").SetAsString(e.Descricao);
    cdsViewEventos.Post();
  }
  cdsViewEventos.First();
  return tem;
}

// Takes the XML of lowest id if there are several. No row and a null content both give false, and
// `xml` is then unchanged.
bool TdmDFe::LeXML(int64_t idDFe, std::string& xml) {
  TLinhas l = Ler(FConexao,
                  "select x.dfexml_arquivo from dfe_xml x where x.dfexml_fk_dfe = ? order by "
                  "x.dfexml_id",
                  {TDBValue::Integer(idDFe)});
  if (l.empty() || l.front()[0].IsNull()) return false;
  xml = l.front()[0].RawText();
  return true;
}

// Leaves `cds` open with the company's row for the caller, and returns false if there is none.
// City and state are outer joined, so a company without them is still found. It closes first
// because `cds` may still be open with another command.
bool TdmDFe::CarregaDadosEmpresa(TClientDataSet& cds, int64_t idEmpresa) {
  cds.Close();
  cds.SetConnection(&FConexao);
  cds.SetCommandText(
      "select e.*, m.mi_codigo, m.mi_nome, uf.uf_id, uf.uf_cod_ibge, uf.uf_sigla from empresa e "
      "left outer join municipios_ibge m on m.mi_id = e.emp_fk_municipio left outer join uf on "
      "uf.uf_id = m.mi_fk_uf where e.emp_id = :pEmpresa");
  cds.Params.ParamByName("pEmpresa") = TDBValue::Integer(idEmpresa);
  cds.Open();
  return !cds.IsEmpty();
}
