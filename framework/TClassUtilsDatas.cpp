// Working days, holidays and due days of the framework's utility class.
#include <cctype>

#include "app/core/acClassUtils.h"
#include "framework/TClassUtils.h"
#include "framework/internal/Pool.h"
#include "framework/internal/Texto.h"
#include "framework/internal/Transacao.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TSQLQuery.h"

namespace kv {

namespace {

using kv_interno::TTransacaoPropria;

// Null means the machine clock. SetRelogio replaces it for the whole process, and passing nullptr
// restores the default.
TDateTime (*g_relogio)() = nullptr;

// Indexed by month minus 1. Mes also searches it to turn a name back into a number, so a changed
// spelling changes what it accepts.
const char* const kMeses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                              "Maio",     "Junho",     "Julho",    "Agosto",
                              "Setembro", "Outubro",   "Novembro", "Dezembro"};
const char* const kMesesMaiusculos[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                        "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                        "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
// Indexed by DayOfWeek minus 1, which counts from Sunday as 1 to Saturday as 7.
const char* const kDiasSemana[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                   "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};

bool FimDeSemana(const TDateTime& d) { return d.DayOfWeek() == 1 || d.DayOfWeek() == 7; }

// Tries 31 and goes down until the date exists: February gives 29 in 2024 and 28 in 2023. The stop
// at 28 ends the loop even for a month that is not valid.
int UltimoDiaDoMes(int mes, int ano) {
  int d = 31;
  while (d > 28 && !TDateTime::IsValidDate(ano, mes, d)) --d;
  return d;
}

// True when `feriados` has the date (the row form of the holiday query).
bool TemFeriado(TDBConnection& c, const TDateTime& d) {
  TSQLQuery q(c);
  q.SetSQL("select f.f_data from feriados f where f.f_Data = :DATA");
  // The time of day is dropped, otherwise a date with hours would not equal the stored one.
  q.Params.ParamByName("DATA").SetAsDate(d.DateOnly());
  q.Open();
  return !q.IsEmpty();
}

// The customer's rows of a register statement.
void AbreDoCliente(TSQLQuery& q, const char* sql, int cliente) {
  // The statement must have a :CLIENTE parameter, and the caller's query must already be on an
  // open transaction.
  q.SetSQL(sql);
  q.Params.ParamByName("CLIENTE").SetAsInteger(cliente);
  q.Open();
}

// The weekend is tested first, so Saturdays and Sundays cost no query.
bool Util(TDBConnection& c, const TDateTime& d) { return !FimDeSemana(d) && !TemFeriado(c, d); }

// Whether a row of the instalments holds the date in the field (the cursor does not move).
bool DataUsada(TClientDataSet* cds, const std::string& campo, const TDateTime& data) {
  // A missing, closed or empty data set means that no date is taken. Stored values lose their time
  // before the comparison, so `data` must come without one, as EncodeDate gives it.
  if (!cds || !cds->Active() || cds->IsEmpty()) return false;
  const int f = cds->FieldByName(campo).Index();
  for (int i = 0; i < cds->RecordCount(); ++i) {
    const TDBValue v = cds->ValueAt(i, f);
    if (!v.IsNull() && v.AsDateTime().DateOnly() == data) return true;
  }
  return false;
}

// "d/m", "d/m/yy" or "d/m/yyyy" under the short date format; the zero date when it is none.
TDateTime LeDataCurta(const std::string& texto, const TDateTime& hoje) {
  std::vector<int> partes;
  std::string atual;
  // The added slash closes the last part, so the loop needs no extra step after it. An empty part,
  // as in "5//3", or one longer than four digits gives the zero date; the limit also keeps stoi
  // within range.
  for (char c : texto + "/") {
    if (c == '/') {
      if (atual.empty() || atual.size() > 4) return TDateTime();
      partes.push_back(std::stoi(atual));
      atual.clear();
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      atual += c;
    } else {
      return TDateTime();
    }
  }
  if (partes.size() < 2 || partes.size() > 3) return TDateTime();
  int ano = hoje.Year();
  if (partes.size() == 3) {
    ano = partes[2];
    // Counts the digits as typed, not the value: in "5/3/24" it is 6 - 3 - 1 = 2, so the century
    // is added, while a year of three or four digits is taken literally.
    const std::size_t digitos = texto.size() - texto.rfind('/') - 1;
    if (digitos <= 2) {
      // two digits: the year of the century window around this year
      ano += hoje.Year() / 100 * 100;
      // With 2025 as the current year, 75 stays 2075, but 76 becomes 2076, which is past the
      // limit, and so 1976. The next line does the opposite late in a century: in 2060, "05" gives
      // 2005 and is moved to 2105.
      if (ano > hoje.Year() + 50) ano -= 100;
      if (ano <= hoje.Year() - 50) ano += 100;
    }
  }
  if (!TDateTime::IsValidDate(ano, partes[1], partes[0])) return TDateTime();
  return TDateTime::EncodeDate(ano, partes[1], partes[0]);
}

}  // namespace

void TClassUtils::SetRelogio(TDateTime (*agora)()) { g_relogio = agora; }
// machine clock: the ERP's working days
TDateTime TClassUtils::Agora() { return g_relogio ? g_relogio() : TDateTime::Now(); }

// A weekend is answered without touching the connection, so it works even when none is at hand.
// Only the holidays registered in the table count; the fixed list of getFeriadoFixo is not
// consulted.
bool TClassUtils::EhDiaUtil(TPointerConnection Conexao, const TDateTime& Data) {
  if (FimDeSemana(Data)) return false;
  TTransacaoPropria t(Conexao);
  TSQLQuery q(t.Conexao());
  q.SetSQL("select Count(f.f_id) QTDE from feriados f where f.f_Data = :DATA");
  q.Params.ParamByName("DATA").SetAsDate(Data.DateOnly());
  q.Open();
  t.Commit();
  // Read after the commit, so this relies on the query keeping its rows once opened. The count
  // always yields one row, with 0 for a working day.
  return q.FieldByName("QTDE").AsInteger() == 0;
}

TDateTime TClassUtils::getDiaUtil(TPointerConnection Conexao, const TDateTime& Data) {
  return getDiaUtil(Conexao, Data, 'P');
}

// 'P' searches forward, 'A' backward, and the date itself is the first candidate: a Saturday gives
// Monday or Friday if neither is a holiday. 'M' returns the date untouched, time included. Any
// other letter tests only the given day. The zero date means that nothing was found.
TDateTime TClassUtils::getDiaUtil(TPointerConnection Conexao, const TDateTime& Data,
                                  char TipoDiaUtil) {
  if (TipoDiaUtil == 'M') return Data;
  TTransacaoPropria t(Conexao);
  TDateTime d = Data.DateOnly();
  // Bounds the search, so a holiday table that covers a long stretch cannot keep it running
  // forever.
  for (int i = 0; i < kLimiteBusca; ++i) {
    if (Util(t.Conexao(), d)) {
      t.Commit();
      return d;
    }
    if (TipoDiaUtil == 'A')
      d = d.AddDays(-1);
    else if (TipoDiaUtil == 'P')
      d = d.AddDays(1);
    else
      break;
  }
  t.Commit();
  return TDateTime();
}

// Pairs are day first, then month: {21, 4} is 21 April. The year plays no part, and movable
// holidays are not covered.
bool TClassUtils::getFeriadoFixo(const TDateTime& Data) {
  static const int kFixos[][2] = {{1, 1},   {21, 4}, {1, 5},   {7, 9},
                                  {12, 10}, {2, 11}, {15, 11}, {25, 12}};
  for (const auto& f : kFixos)
    if (Data.Day() == f[0] && Data.Month() == f[1]) return true;
  return false;
}

bool TClassUtils::getFeriadoCadastrado(TPointerConnection Conexao, const TDateTime& Data) {
  TTransacaoPropria t(Conexao);
  const bool tem = TemFeriado(t.Conexao(), Data);
  t.Commit();
  return tem;
}

// Moves a due date to one of the customer's fixed days of the month. The flag tells whether the
// customer has rows at all, so it may be true while the original date is returned because no row
// led to a usable day.
TDateTime TClassUtils::getDiaFixoVencimento(TPointerConnection Conexao, int IDCliente,
                                            const TDateTime& DataOriginal, TClientDataSet* iCDS,
                                            const std::string& CampoDataVencimento,
                                            bool& TemDiaFixoCadastrado) {
  TemDiaFixoCadastrado = false;
  TTransacaoPropria t(Conexao);
  TSQLQuery q(t.Conexao());
  AbreDoCliente(q,
                "select x.cdmr_dia_mes DIA from cliente_dia_mes_receb x where x.cdmr_fk_cliente "
                "= :CLIENTE order by x.cdmr_dia_mes",
                IDCliente);
  t.Commit();
  if (q.IsEmpty()) return DataOriginal;
  TemDiaFixoCadastrado = true;
  const TDateTime r = getDiaFixoVencimentoRecursivo(
      DataOriginal.Day(), DataOriginal.Month(), DataOriginal.Year(), q, iCDS, CampoDataVencimento);
  return r.IsZero() ? DataOriginal : r;
}

// Works as a loop, despite the name. The rows must be in ascending order, since the first day not
// before Dia is taken. With days 5 and 20, 12 March gives 20 March; if an instalment already has
// that date, Dia becomes 21, no row fits, and the search goes on to 5 April.
TDateTime TClassUtils::getDiaFixoVencimentoRecursivo(int Dia, int Mes, int Ano,
                                                     const TSQLQuery& auxQry, TClientDataSet* iCDS,
                                                     const std::string& CampoDataVencimento) {
  const int coluna = auxQry.FieldIndex("DIA");
  if (coluna < 0 || Mes < 1 || Mes > 12) return TDateTime();
  // each turn either moves on a day within the month or moves to the next month
  for (int meses = 0; meses <= kLimiteBusca;) {
    int achado = 0;
    for (const auto& linha : auxQry.Rows()) {
      const TDBValue& v = linha[static_cast<size_t>(coluna)];
      if (v.IsNull()) continue;
      const int64_t dia = v.AsInteger();
      // Null days and days outside 1 to 31 are passed over; if no other is left, every month fails
      // and the result is the zero date.
      if (dia >= Dia && dia >= 1 && dia <= 31) {
        achado = static_cast<int>(dia);
        break;
      }
    }
    // A day the month lacks is skipped, not shortened: with days 10 and 31, 15 April finds 31,
    // which is over 30, and moves on to 10 May.
    if (achado > 0 && achado <= UltimoDiaDoMes(Mes, Ano)) {
      const TDateTime candidato = TDateTime::EncodeDate(Ano, Mes, achado);
      if (!DataUsada(iCDS, CampoDataVencimento, candidato)) return candidato;
      Dia = achado + 1;
      continue;
    }
    Dia = 1;
    if (++Mes > 12) {
      Mes = 1;
      ++Ano;
    }
    // Only changes of month are counted. Within a month Dia grows on each turn, so those turns end
    // by themselves.
    ++meses;
  }
  return TDateTime();
}

// Moves the date to the next weekday on which the customer receives; the date itself qualifies.
// With 'P' it must also be a working day. A customer without valid weekdays, or a search that
// reaches its limit, gets the original date.
TDateTime TClassUtils::getDiaRecebimentoCliente(TPointerConnection Conexao, int IDCliente,
                                                const TDateTime& DataOriginal, char TipoDiaUtil) {
  TTransacaoPropria t(Conexao);
  TSQLQuery q(t.Conexao());
  AbreDoCliente(q,
                "select CDR_DIA_RECEBIMENTO from CLIENTE_DIA_RECEB where CDR_FK_CLIENTE = "
                ":CLIENTE order by CDR_DIA_RECEBIMENTO",
                IDCliente);
  std::vector<int> dias;  // ascending, valid weekdays only
  for (const auto& linha : q.Rows())
    if (!linha[0].IsNull() && linha[0].AsInteger() >= 1 && linha[0].AsInteger() <= 7)
      dias.push_back(static_cast<int>(linha[0].AsInteger()));
  TDateTime d = DataOriginal;
  TDateTime resultado = DataOriginal;
  if (!dias.empty()) {
    for (int i = 0; i < kLimiteBusca; ++i) {
      const int w = d.DayOfWeek();
      // Assumes the first weekday of next week, then the loop prefers one still ahead in this
      // week. With Monday and Thursday (2 and 5), a Friday (6) finds none ahead and moves 2 + 7 -
      // 6 = 3 days, to Monday.
      int offset = dias.front() + 7 - w;
      for (int dia : dias)
        if (dia >= w) {
          offset = dia - w;
          break;
        }
      const TDateTime r = d.AddDays(offset);
      if (TipoDiaUtil == 'P' && !Util(t.Conexao(), r)) {
        // Restarts from the day after the rejected one: if that Monday is a holiday, Tuesday (3)
        // leads to Thursday, 5 - 3 = 2 days on.
        d = r.AddDays(1);
        continue;
      }
      resultado = r;
      break;
    }
  }
  t.Commit();
  return resultado;
}

std::string TClassUtils::getDiaDaSemana(const TDateTime& Data) {
  return kDiasSemana[Data.DayOfWeek() - 1];
}

std::string TClassUtils::getMes(const TDateTime& Data, bool EmMaiusculo) {
  return EmMaiusculo ? kMesesMaiusculos[Data.Month() - 1] : kMeses[Data.Month() - 1];
}

// A number outside 1 to 12 gives an empty text instead of reading past the table.
std::string TClassUtils::Mes(int Value) {
  return Value >= 1 && Value <= 12 ? kMeses[Value - 1] : "";
}

// Both sides are folded the same way before comparing. The full name is needed, and 0 means that
// no month matched.
int TClassUtils::Mes(const std::string& Value) {
  const std::string v = kv_interno::MaiusculasASCII(Value);
  for (int i = 0; i < 12; ++i)
    if (kv_interno::MaiusculasASCII(kMeses[i]) == v) return i + 1;
  return 0;
}

std::string TClassUtils::getultimoDia(const std::string& mes, const std::string& ano) {
  auto m = LerNumeroInteiro(Trim(mes), false);
  auto a = LerNumeroInteiro(Trim(ano), false);
  // Testing day 1 validates month and year together before the last day is sought. The message
  // quotes the texts as received, untrimmed.
  if (!m || !a || !TDateTime::IsValidDate(static_cast<int>(*a), static_cast<int>(*m), 1))
    throw EConvertError("'01/" + mes + "/" + ano + "' não é uma data válida.");
  const int mi = static_cast<int>(*m), ai = static_cast<int>(*a);
  return kv_interno::DataCurta(TDateTime::EncodeDate(ai, mi, UltimoDiaDoMes(mi, ai)));
}

int64_t TClassUtils::TotalMinutos(const TDateTime& aDataHoraInicio, const TDateTime& aDataHoraFim) {
  const int64_t a = aDataHoraInicio.Milliseconds(), b = aDataHoraFim.Milliseconds();
  if (a <= 0 || b <= 0 || a >= b) return 0;
  // Each moment is reduced to whole minutes before subtracting, so clock minutes are counted, not
  // elapsed time: 10:00:59 to 10:01:00 gives 1, 10:00:00 to 10:00:59 gives 0.
  return b / 60000 - a / 60000;
}

bool TClassUtils::ValidaDatas(const TDateTime& D1, const TDateTime& D2) {
  // Times are ignored, so two moments of the same day are valid in either order; ValidaDataHora
  // does compare the time. Equal values pass in both.
  return !(D1.DateOnly() > D2.DateOnly());
}

bool TClassUtils::ValidaDataHora(const TDateTime& A, const TDateTime& B) { return !(A > B); }

// Completes what was typed in a grid cell and rewrites it as a short date, in place. An empty text
// stays empty. Text made only of separators becomes today whatever NowIfError says; that flag
// decides only for text that yields no date.
void TClassUtils::CompletaDataGrid(std::string& StrLikeDate, bool NowIfError) {
  if (StrLikeDate.empty()) return;
  const TDateTime hoje = Agora().DateOnly();
  std::string t;
  int barras = 0;
  for (std::size_t i = 0; i < StrLikeDate.size();) {
    const unsigned char c = static_cast<unsigned char>(StrLikeDate[i]);
    std::size_t n = 1;  // one character, however many bytes it takes
    // A lead byte of UTF-8 takes its continuation bytes with it, so an accented letter becomes one
    // slash. One slash per byte would leave an empty part, which LeDataCurta rejects.
    if (c >= 0xC0)
      while (i + n < StrLikeDate.size() &&
             (static_cast<unsigned char>(StrLikeDate[i + n]) & 0xC0) == 0x80)
        ++n;
    if (std::isdigit(c)) {
      t += static_cast<char>(c);
    } else {
      t += '/';
      ++barras;
    }
    i += n;
  }
  // Trailing separators are dropped and uncounted, so "15/" is treated like "15" and gets the
  // current month.
  while (!t.empty() && t.back() == '/') {
    t.pop_back();
    --barras;
  }
  if (barras == 0) {
    // Digits alone are split by length: "5" gets the current month, "0503" becomes 05/03. Other
    // lengths, such as 3 or 5, stay as one part and yield no date.
    switch (t.size()) {
      case 0:
        t = kv_interno::DataCurta(hoje);
        break;
      case 1:
      case 2:
        t += "/" + std::to_string(hoje.Month());
        break;
      case 4:
        t.insert(2, "/");
        break;
      case 6:
      case 8:
        // The later slash goes in first, so that position 2 is still right for the other:
        // "05032024" becomes "0503/2024", then "05/03/2024".
        t.insert(4, "/");
        t.insert(2, "/");
        break;
      default:
        break;
    }
  }
  const TDateTime d = LeDataCurta(t, hoje);
  if (!d.IsZero())
    StrLikeDate = kv_interno::DataCurta(d);
  else
    StrLikeDate = NowIfError ? kv_interno::DataCurta(hoje) : "";
}

}  // namespace kv

// The pooled forms: the same steps on a connection of the pool, their defaults on any failure.
namespace kv {

// False may mean a day off or a failure of the pool; a caller that must tell them apart needs the
// form with a connection.
bool TClassUtils::EhDiaUtil(const TDateTime& Data) {
  return kv_interno::Agrupado(false, [&](TDBConnection& c) { return EhDiaUtil(&c, Data); });
}

TDateTime TClassUtils::getDiaUtil(const TDateTime& Data) {
  return kv_interno::Agrupado(TDateTime(), [&](TDBConnection& c) { return getDiaUtil(&c, Data); });
}

TDateTime TClassUtils::getDiaUtil(const TDateTime& Data, char TipoDiaUtil) {
  // Answered before asking for a connection, so 'M' gives the date back even without a pool, where
  // the default would be the zero date.
  if (TipoDiaUtil == 'M') return Data;
  return kv_interno::Agrupado(TDateTime(),
                              [&](TDBConnection& c) { return getDiaUtil(&c, Data, TipoDiaUtil); });
}

TDateTime TClassUtils::getDiaFixoVencimento(int IDCliente, const TDateTime& DataOriginal,
                                            TClientDataSet* iCDS,
                                            const std::string& CampoDataVencimento,
                                            bool& TemDiaFixoCadastrado) {
  // Cleared here as well, because the inner method does not run when no connection is obtained.
  TemDiaFixoCadastrado = false;
  return kv_interno::Agrupado(DataOriginal, [&](TDBConnection& c) {
    return getDiaFixoVencimento(&c, IDCliente, DataOriginal, iCDS, CampoDataVencimento,
                                TemDiaFixoCadastrado);
  });
}

// On failure the original date comes back, the same answer as for a customer without registered
// weekdays.
TDateTime TClassUtils::getDiaRecebimentoCliente(int IDCliente, const TDateTime& DataOriginal,
                                                char TipoDiaUtil) {
  return kv_interno::Agrupado(DataOriginal, [&](TDBConnection& c) {
    return getDiaRecebimentoCliente(&c, IDCliente, DataOriginal, TipoDiaUtil);
  });
}

}  // namespace kv
