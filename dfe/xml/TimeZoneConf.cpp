/*
 * Works out the UTC offset that goes with a date and time in a Brazilian state and writes the ISO
 * 8601 text carrying it. The formatting functions lead to ObterTimeZone, which uses the offset the
 * date already holds or else asks the system clock, the state table or a manual text, as the
 * detection mode says. The state table rests on summer-time limits computed from Sundays, Carnival
 * and Easter. Overloads without a settings argument read the calling thread's own copy, so a mode
 * set on one thread doesn't reach another.
 */
#include "dfe/xml/TimeZoneConf.h"

#include <cstdio>
#include <ctime>

#include "dfe/xml/pcnAuxiliar.h"

namespace {

// The dots around each code make the search match whole entries; the length test keeps a text such
// as "MT.MS" from matching across two of them.
bool ContemSigla(const char* lista, const std::string& UF) {
  return UF.size() == 2 && std::string(lista).find("." + UF + ".") != std::string::npos;
}

constexpr const char* kEstadosComVerao = ".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.";

std::string Dois(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

}  // namespace

// Leaving manual mode drops the text; entering it with none starts from the system's offset.
void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao AValue) {
  if (AValue == FModoDeteccao) return;
  FModoDeteccao = AValue;
  if (FModoDeteccao != TTimeZoneModoDeteccao::tzManual)
    FTimeZoneStr.clear();
  else if (FTimeZoneStr.empty())
    FTimeZoneStr = TimeZoneDoSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const std::string& AValue) {
  if (AValue == FTimeZoneStr) return;
  // The mode must be set to manual first: in the other modes the given text is discarded without
  // an exception.
  if (FModoDeteccao != TTimeZoneModoDeteccao::tzManual) {
    FTimeZoneStr.clear();
    return;
  }
  if (AValue.find_first_not_of(" \t\r\n") == std::string::npos) {
    FTimeZoneStr = TimeZoneDoSistema();
    return;
  }
  auto digito = [](char c) { return c >= '0' && c <= '9'; };
  // The length comes first because the checks below index up to position 5.
  if (AValue.size() != 6)
    throw ETimeZoneConfException("Tamanho de TimeZone deve ser 6. Ex: -03:00");
  if (AValue[0] != '+' && AValue[0] != '-')
    throw ETimeZoneConfException("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
  if (AValue[3] != ':') throw ETimeZoneConfException("Quarto caractere deve ser \":\". Ex: -03:00");
  if (!digito(AValue[1]) || !digito(AValue[2]))
    throw ETimeZoneConfException("Hora deve estar entre -11 a +14. Ex: -03:00");
  int hora = (AValue[1] - '0') * 10 + (AValue[2] - '0');
  // The sign is applied before the range test, so "+12:00" passes and "-12:00" raises.
  if (AValue[0] == '-') hora = -hora;
  if (hora < -11 || hora > 14)
    throw ETimeZoneConfException("Hora deve estar entre -11 a +14. Ex: -03:00");
  if (!digito(AValue[4]) || !digito(AValue[5]) || (AValue[4] - '0') * 10 + (AValue[5] - '0') > 59)
    throw ETimeZoneConfException("Minuto deve estar entre 0 a 59. Ex: -03:00");
  FTimeZoneStr = AValue;
}

TTimeZoneConf& InstanciaTimeZoneConf() {
  // One per thread: emission and distribution threads each copy their own settings in.
  thread_local TTimeZoneConf conf;
  return conf;
}

std::string ObterTimeZone(const std::string& UF, const TDateTime& DataHora,
                          const TTimeZoneConf& Conf) {
  // An offset stored in the date wins over every mode.
  if (DataHora.OffsetMinutes) return TextoDoFuso(*DataHora.OffsetMinutes);
  switch (Conf.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzSistema:
      return TimeZoneDoSistema();
    case TTimeZoneModoDeteccao::tzPCN:
      return TimeZonePorUF(UF, DataHora);
    case TTimeZoneModoDeteccao::tzManual:
      return Conf.TimeZoneStr();
  }
  return TimeZoneDoSistema();
}

std::string ObterTimeZone(const std::string& UF, const TDateTime& DataHora) {
  return ObterTimeZone(UF, DataHora, InstanciaTimeZoneConf());
}

std::string TimeZonePorUF(const std::string& UF, const TDateTime& DataHora) {
  // An empty UF and the codes 90 and 91 count as DF.
  std::string uf = (UF.empty() || UF == "90" || UF == "91") ? std::string("DF") : UF;
  const bool verao = HorarioDeVeraoEmVigor(uf, DataHora);
  // Of these, only MT and MS are in kEstadosComVerao, so the others stay at -04:00 all year.
  if (ContemSigla(".AM.RR.RO.MT.MS.", uf)) return verao ? "-03:00" : "-04:00";
  if (ContemSigla(".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.", uf))
    return verao ? "-02:00" : "-03:00";
  if (uf == "AC") return "-05:00";
  return "-03:00";
}

bool HorarioDeVeraoEmVigor(const std::string& UF, const TDateTime& DataHora) {
  const int ano = DataHora.Year();
  const int mes = DataHora.Month();
  // A season crosses the new year, so January to September look to the one begun the year before:
  // January 2018 is tested against 15 October 2017 to 18 February 2018.
  const int primeiro = mes >= 10 ? ano : ano - 1;
  const TDateTime inicio = InicioHorarioDeVerao(primeiro);
  const TDateTime fim = FimHorarioDeVerao(primeiro + 1);
  return inicio <= DataHora && DataHora <= fim && ContemSigla(kEstadosComVerao, UF);
}

TDateTime InicioHorarioDeVerao(int Ano) {
  if (Ano <= 2017) return TerceiroDomingoDoMes(Ano, 10);
  if (Ano == 2018) return PrimeiroDomingoDoMes(Ano, 11);
  // From the 2019 season on, start and end are the same default value, which leaves no real period
  // between them.
  return TDateTime();
}

TDateTime FimHorarioDeVerao(int Ano) {
  if (Ano >= 2020) return TDateTime();
  TDateTime domingo = TerceiroDomingoDoMes(Ano, 2);
  // Carnival is a Tuesday, so two days earlier is its Sunday; summer time then ends a week later.
  // In 2015 both fall on 15 February and the end moves to the 22nd.
  if (domingo == DataDoCarnaval(Ano).AddDays(-2)) domingo = domingo.AddDays(7);
  return domingo;
}

TDateTime PrimeiroDomingoDoMes(int Ano, int Mes) {
  TDateTime d = TDateTime::EncodeDate(Ano, Mes, 1);
  while (d.DayOfWeek() != 1) d = d.AddDays(1);
  return d;
}

TDateTime TerceiroDomingoDoMes(int Ano, int Mes) {
  return PrimeiroDomingoDoMes(Ano, Mes).AddDays(14);
}

TDateTime DataDoCarnaval(int Ano) { return DataDaPascoa(Ano).AddDays(-47); }

// Gauss's method: 2015 gives a = 13 and b = 1, so 14 - 9 = 5 April; 2024 gives 4 and 5, a sum
// below 10, so 22 + 9 = 31 March.
TDateTime DataDaPascoa(int Ano) {
  const int a = (19 * (Ano % 19) + 24) % 30;
  const int b = (2 * (Ano % 4) + 4 * (Ano % 7) + 6 * a + 5) % 7;
  if (a + b < 10) return TDateTime::EncodeDate(Ano, 3, 22 + a + b);
  return TDateTime::EncodeDate(Ano, 4, a + b - 9);
}

std::string TimeZoneDoSistema() {
  std::time_t agora = static_cast<std::time_t>(RelogioUnixSegundos());
  struct tm lt;
  localtime_r(&agora, &lt);
  // tm_gmtoff is in seconds east of UTC: -10800 becomes -180 and then "-03:00".
  return TextoDoFuso(static_cast<int>(lt.tm_gmtoff / 60));
}

std::string TextoDoFuso(int Minutos) {
  // The sign is taken before dividing, or -30 would lose it; it gives "-00:30".
  const char sinal = Minutos < 0 ? '-' : '+';
  if (Minutos < 0) Minutos = -Minutos;
  return std::string(1, sinal) + Dois(Minutos / 60) + ":" + Dois(Minutos % 60);
}

std::optional<int> MinutosDoFuso(std::string_view Fuso) {
  if (Fuso == "Z") return 0;
  auto digito = [&](size_t i) { return Fuso[i] >= '0' && Fuso[i] <= '9'; };
  // The size test must stay first: it stops the evaluation before a shorter text is indexed.
  if (Fuso.size() != 6 || (Fuso[0] != '+' && Fuso[0] != '-') || Fuso[3] != ':' || !digito(1) ||
      !digito(2) || !digito(4) || !digito(5))
    return std::nullopt;
  const int h = (Fuso[1] - '0') * 10 + (Fuso[2] - '0');
  const int m = (Fuso[4] - '0') * 10 + (Fuso[5] - '0');
  if (h > 14 || m > 59) return std::nullopt;
  // The sign covers hours and minutes together: "-03:30" is -210.
  return (Fuso[0] == '-' ? -1 : 1) * (h * 60 + m);
}

TDateTime DataHoraAtualDaSiglaUF(const std::string& UF, const TTimeZoneConf& Conf) {
  const TDateTime utc =
      TDateTime::FromMilliseconds(kUnixEpochSerialDay * 86400000LL + RelogioUnixMs());
  int minutos = 0;
  switch (Conf.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzSistema:
      minutos = MinutosDoFuso(TimeZoneDoSistema()).value_or(0);
      break;
    case TTimeZoneModoDeteccao::tzPCN:
      // summer time (none since 2019) is decided on the state's standard-time date
      minutos = MinutosDoFuso(TimeZonePorUF(UF, utc.AddMinutes(-180))).value_or(-180);
      break;
    case TTimeZoneModoDeteccao::tzManual:
      minutos = MinutosDoFuso(Conf.TimeZoneStr()).value_or(0);
      break;
  }
  TDateTime agora = utc.AddMinutes(minutos);
  // Storing the offset makes ObterTimeZone later write the one used here instead of working it out
  // again.
  agora.OffsetMinutes = minutos;
  return agora;
}

// Milliseconds are cut, not rounded, and no offset is written.
std::string DataHoraParaISO(const TDateTime& DataHora) {
  int y, m, d, h, n, s, ms;
  DataHora.DecodeDate(y, m, d);
  DataHora.DecodeTime(h, n, s, ms);
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", y % 10000, m, d, h, n, s);
  return b;
}

std::string DataHoraISOComFuso(const std::string& TimeZone, const TDateTime& DataHora) {
  return DataHoraParaISO(DataHora) + TimeZone;
}

std::string DataHoraComFusoDoCodigoUF(int CodigoUF, const TDateTime& DataHora,
                                      const TTimeZoneConf& Conf) {
  return DataHoraComFusoDaSiglaUF(SiglaDoCodigoUF(CodigoUF), DataHora, Conf);
}

std::string DataHoraComFusoDoCodigoUF(int CodigoUF, const TDateTime& DataHora) {
  return DataHoraComFusoDoCodigoUF(CodigoUF, DataHora, InstanciaTimeZoneConf());
}

// The offset is only appended; the clock time isn't converted to it.
std::string DataHoraComFusoDaSiglaUF(const std::string& UF, const TDateTime& DataHora,
                                     const TTimeZoneConf& Conf) {
  return DataHoraISOComFuso(ObterTimeZone(UF, DataHora, Conf), DataHora);
}

std::string DataHoraComFusoDaSiglaUF(const std::string& UF, const TDateTime& DataHora) {
  return DataHoraComFusoDaSiglaUF(UF, DataHora, InstanciaTimeZoneConf());
}

TDateTime DataHoraDoCodigoUF(int /*CodigoUF*/, const TDateTime& DataHora) { return DataHora; }

TDateTime DataHoraDaSiglaUF(const std::string& /*UF*/, const TDateTime& DataHora) {
  return DataHora;
}
