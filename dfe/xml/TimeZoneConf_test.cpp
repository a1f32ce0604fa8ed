/*
 * Checks the time-zone rules partly against outside references and partly against fixed tables.
 * Summer time is compared day by day with the transitions that `zdump` lists, and Easter with
 * `ncal`, so both commands must be installed. The remaining tests fix the offset of each sample
 * state, the checks on the manual text, the effect of switching modes, the clock of a new document
 * and the settings of separate threads. Tests that depend on the machine's zone set it themselves
 * for each case, and a result may not lean on the zone the test run started with.
 */
#include "dfe/xml/TimeZoneConf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/testsupport/FusoDaMaquina.h"
#include "platform/testsupport/SaidaComando.h"

namespace {

TDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return TDateTime::EncodeDateTime(y, m, d, h, n, s, ms);
}

using teste::SaidaDoComando;

// Gives 1 to 12 for the English abbreviations that zdump prints, and 0 for any other text.
int Mes(const std::string& m) {
  static const char* nomes[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i)
    if (m == nomes[i]) return i + 1;
  return 0;
}

// Transitions of a zone as zdump lists them: the UT instant from which isdst holds.
std::vector<std::pair<TDateTime, bool>> Transicoes(const std::string& zona) {
  // Entries keep the order in which zdump prints them, oldest first. The caller relies on that
  // order.
  std::vector<std::pair<TDateTime, bool>> r;
  std::istringstream in(SaidaDoComando("zdump -v -c 2007,2021 " + zona));
  std::string linha;
  while (std::getline(in, linha)) {
    std::istringstream t(linha);
    std::string z, dia, mes, hora, ut;
    int d = 0, ano = 0;
    // The seven fields read are zone, weekday, month, day, time, year and the mark "UT". A line of
    // another shape is skipped, so only instants given in universal time are collected.
    if (!(t >> z >> dia >> mes >> d >> hora >> ano >> ut) || ut != "UT") continue;
    auto p = linha.find("isdst=");
    if (p == std::string::npos) continue;
    // The time has fixed columns: "03:00:00" has its hour at 0, its minute at 3 and its second at
    // 6.
    int h = std::stoi(hora.substr(0, 2)), n = std::stoi(hora.substr(3, 2)),
        s = std::stoi(hora.substr(6, 2));
    // "isdst=" is six characters long, so the character at p + 6 is the flag itself.
    r.emplace_back(D(ano, Mes(mes), d, h, n, s), linha[p + 6] == '1');
  }
  return r;
}

TEST(TimeZoneConf, SummerTimeAgreesWithTheZoneDatabase) {
  struct Caso {
    const char* name;
    const char* uf;
    const char* zona;
  };
  for (const Caso& c :
       {Caso{"Sao Paulo", "SP", "America/Sao_Paulo"}, Caso{"Cuiaba", "MT", "America/Cuiaba"}}) {
    SCOPED_TRACE(c.name);
    auto tr = Transicoes(c.zona);
    // Without zdump the list would be empty and each day would count as standard time; stopping
    // here reports the real cause instead of a mismatch on some summer day.
    ASSERT_GT(tr.size(), 20u) << "zdump gave no transitions";
    int dias = 0;
    // Covers 2008 up to and including 2019; the zdump range is wider on both sides, so the first
    // day already has an earlier transition to take its state from.
    for (TDateTime dia = D(2008, 1, 1); dia < D(2020, 1, 1); dia = dia.AddDays(1)) {
      const TDateTime meioDia = dia.AddSeconds(12 * 3600);
      const TDateTime ut = meioDia.AddSeconds(3 * 3600);  // far from any transition hour
      // The last transition not later than `ut` wins, because the loop goes on overwriting `dst`
      // through a list in time order.
      bool dst = false;
      for (const auto& [quando, isdst] : tr)
        if (quando <= ut) dst = isdst;
      ASSERT_EQ(HorarioDeVeraoEmVigor(c.uf, meioDia), dst) << meioDia.IsoDate();
      ++dias;
    }
    // Twelve years of 365 days make 4380, and the leap days of 2008, 2012 and 2016 bring it to
    // 4383. The count proves that the day loop really ran.
    EXPECT_EQ(dias, 4383);
  }
}

TEST(TimeZoneConf, EasterAgreesWithNcal) {
  // Gauss's rule without its corrections holds from 1982 to 2048.
  std::istringstream saida(SaidaDoComando("for a in $(seq 1982 2048); do ncal -e $a; done"));
  // The shell loop prints one line a year in the same order, so lines and years must advance
  // together; a missing line ends the test rather than shifting the later years.
  for (int ano = 1982; ano <= 2048; ++ano) {
    SCOPED_TRACE(ano);
    std::string linha;
    ASSERT_TRUE(std::getline(saida, linha)) << "ncal is missing";
    const TDateTime p = DataDaPascoa(ano);
    char esperado[16];
    // Month, day and two-digit year, as ncal prints them: Easter of 31 March 2024 is "03/31/24".
    std::snprintf(esperado, sizeof esperado, "%02d/%02d/%02d", p.Month(), p.Day(), ano % 100);
    EXPECT_EQ(linha, esperado);
  }
}

TEST(TimeZoneConf, SeasonLimits) {
  // The start is the third Sunday of October up to 2017 and the first Sunday of November in 2018;
  // the end is the third Sunday of February. October 2017 began on a Sunday, so its third Sunday
  // is the 15th.
  EXPECT_EQ(InicioHorarioDeVerao(2017), D(2017, 10, 15));
  EXPECT_EQ(FimHorarioDeVerao(2018), D(2018, 2, 18));
  EXPECT_EQ(InicioHorarioDeVerao(2018), D(2018, 11, 4));
  EXPECT_EQ(FimHorarioDeVerao(2019), D(2019, 2, 17));
  EXPECT_TRUE(InicioHorarioDeVerao(2019).IsZero());
  EXPECT_TRUE(FimHorarioDeVerao(2020).IsZero());
  // Carnival Sunday pushes the end one week on.
  EXPECT_EQ(FimHorarioDeVerao(2012), D(2012, 2, 26));
  // The third Sunday of February 2015 is the 15th, two days before Carnival Tuesday on the 17th,
  // so the end moves to the 22nd.
  EXPECT_EQ(FimHorarioDeVerao(2015), D(2015, 2, 22));
  // Carnival Tuesday lies 47 days before Easter: 31 March 2024 less 47 days is 13 February.
  EXPECT_EQ(DataDoCarnaval(2024), D(2024, 2, 13));

  // Both limits belong to the season: it holds from midnight of the start day and still holds at
  // midnight exactly of the end day, but not one second later.
  EXPECT_TRUE(HorarioDeVeraoEmVigor("SP", D(2017, 10, 15)));
  EXPECT_FALSE(HorarioDeVeraoEmVigor("SP", D(2017, 10, 14, 23, 59, 59)));
  EXPECT_TRUE(HorarioDeVeraoEmVigor("SP", D(2018, 2, 18)));
  EXPECT_FALSE(HorarioDeVeraoEmVigor("SP", D(2018, 2, 18, 0, 0, 1)));
  EXPECT_FALSE(HorarioDeVeraoEmVigor("BA", D(2017, 12, 1)));
}

TEST(TimeZoneConf, OffsetByState) {
  struct Caso {
    const char* name;
    const char* uf;
    TDateTime quando;
    const char* fuso;
  };
  // December dates fall inside a season up to 2018, so a state with summer time shows one hour
  // less behind UTC. That is how the rows for "91" and the empty text tell DF (-02:00) from the
  // fallback for unknown states (-03:00).
  const Caso casos[] = {
      {"SP in the 2018 season", "SP", D(2018, 12, 1, 10), "-02:00"},
      {"SP after the seasons ended", "SP", D(2019, 12, 1, 10), "-03:00"},
      {"MT in summer time", "MT", D(2017, 12, 1), "-03:00"},
      {"MT outside", "MT", D(2017, 6, 1), "-04:00"},
      {"AM never changes", "AM", D(2017, 12, 1), "-04:00"},
      {"AC", "AC", D(2017, 12, 1), "-05:00"},
      {"abroad", "EX", D(2017, 12, 1), "-03:00"},
      {"91 is DF", "91", D(2017, 12, 1), "-02:00"},
      {"empty is DF", "", D(2017, 12, 1), "-02:00"},
      {"BA has no summer time", "BA", D(2017, 12, 1), "-03:00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeZonePorUF(c.uf, c.quando), c.fuso);
  }
}

TEST(TimeZoneConf, ManualTextIsChecked) {
  struct Caso {
    const char* name;
    std::string valor;
    std::string erro;
  };
  // The rows also fix the order of the checks: "-3:00" has no ":" in fourth place either, yet the
  // length is what must be reported.
  const Caso casos[] = {
      {"too short", "-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"no sign", " 03:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
      {"wrong separator", "-03.00", "Quarto caractere deve ser \":\". Ex: -03:00"},
      {"hour below", "-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"hour above", "+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"hour not a number", "+a1:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"minute", "-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
  };
  TTimeZoneConf conf;
  conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  // A valid text goes in first, so that the check after each refused value can show that the old
  // text survived.
  conf.SetTimeZoneStr("-03:00");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    try {
      conf.SetTimeZoneStr(c.valor);
      // Reached only when the setter accepts a bad value; it records the failure and lets the
      // remaining rows run.
      ADD_FAILURE() << "aceito";
    } catch (const ETimeZoneConfException& e) {
      EXPECT_EQ(e.what(), c.erro);
    }
    EXPECT_EQ(conf.TimeZoneStr(), "-03:00");
  }
  conf.SetTimeZoneStr("+14:00");
  EXPECT_EQ(conf.TimeZoneStr(), "+14:00");
  // In manual mode a blank text is not an error: the system's current offset is stored in its
  // place.
  conf.SetTimeZoneStr("  ");
  EXPECT_EQ(conf.TimeZoneStr(), TimeZoneDoSistema());
}

TEST(TimeZoneConf, ModeSwitching) {
  TTimeZoneConf conf;
  conf.SetTimeZoneStr("-03:00");  // ignored outside manual mode
  EXPECT_EQ(conf.TimeZoneStr(), "");
  // Entering manual mode fills the empty text with the system's offset, and leaving it clears the
  // text again, so "-04:00" cannot influence the result for AC below.
  conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  EXPECT_EQ(conf.TimeZoneStr(), TimeZoneDoSistema());
  conf.SetTimeZoneStr("-04:00");
  conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
  EXPECT_EQ(conf.TimeZoneStr(), "");
  EXPECT_EQ(ObterTimeZone("AC", D(2020, 1, 1), conf), "-05:00");
  TTimeZoneConf copia;
  copia.Assign(conf);
  EXPECT_EQ(copia.ModoDeteccao(), TTimeZoneModoDeteccao::tzPCN);
}

// A date-time read with an offset is written with it, whatever the settings and the machine's
// zone; one without takes the settings, whose default is the issuer's state, not the machine.
TEST(TimeZoneConf, ReadOffsetStaysAndTheDefaultIsTheIssuersState) {
  // The same wall clock is used with and without an offset; -180 minutes is "-03:00".
  TDateTime lida = D(2026, 12, 10, 10, 0, 0);
  lida.OffsetMinutes = -180;
  const TDateTime nova = D(2026, 12, 10, 10, 0, 0);
  TTimeZoneConf padrao, sistema, manual;
  sistema.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
  manual.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  manual.SetTimeZoneStr("+05:30");
  EXPECT_EQ(padrao.ModoDeteccao(), TTimeZoneModoDeteccao::tzPCN);
  // Starts with a value other than the expected one, so the comparison passes only if the new
  // thread wrote to it. A fresh thread is used because its settings have not been touched by any
  // other test.
  TTimeZoneModoDeteccao daThread = TTimeZoneModoDeteccao::tzManual;
  std::thread([&] { daThread = InstanciaTimeZoneConf().ModoDeteccao(); }).join();
  EXPECT_EQ(daThread, TTimeZoneModoDeteccao::tzPCN);
  // In a POSIX TZ text the sign is reversed: "JST-9" is nine hours east of UTC.
  for (const char* tz : {"UTC0", "JST-9"}) {
    SCOPED_TRACE(tz);
    teste::TFusoDaMaquina fuso(tz);
    // AM alone would give -04:00, so -03:00 under all three settings shows that the offset read
    // with the value takes precedence.
    for (const TTimeZoneConf* conf : {&padrao, &sistema, &manual})
      EXPECT_EQ(DataHoraComFusoDaSiglaUF("AM", lida, *conf), "2026-12-10T10:00:00-03:00");
    // No season exists in 2026, so SP has -03:00 even in December.
    EXPECT_EQ(DataHoraComFusoDaSiglaUF("SP", nova, padrao), "2026-12-10T10:00:00-03:00");
    EXPECT_EQ(DataHoraComFusoDaSiglaUF("AM", nova, padrao), "2026-12-10T10:00:00-04:00");
    EXPECT_EQ(DataHoraComFusoDaSiglaUF("SP", nova, manual), "2026-12-10T10:00:00+05:30");
    EXPECT_EQ(DataHoraComFusoDaSiglaUF("SP", nova, sistema),
              std::string("2026-12-10T10:00:00") + (tz[0] == 'U' ? "+00:00" : "+09:00"));
    // the offset goes along when the value moves
    EXPECT_EQ(DataHoraComFusoDaSiglaUF("AM", lida.AddSeconds(-130), sistema),
              "2026-12-10T09:57:50-03:00");
  }
}

// The clock of a new document is the wall clock of the zone the settings give, carrying its
// offset: the same moment however the machine is set.
TEST(TimeZoneConf, ClockOfANewDocumentIsTheIssuersWallClock) {
  TTimeZoneConf padrao, sistema, manual;
  sistema.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
  manual.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  manual.SetTimeZoneStr("+05:30");
  // `minutos` is the expected offset east of UTC: 540 is nine hours, 330 is +05:30, and -240 is
  // AM's -04:00.
  const struct {
    const char* tz;
    const TTimeZoneConf* conf;
    const char* uf;
    int minutos;
  } casos[] = {
      {"UTC0", &padrao, "SP", -180}, {"JST-9", &padrao, "SP", -180}, {"JST-9", &padrao, "AM", -240},
      {"UTC0", &padrao, "AC", -300}, {"JST-9", &sistema, "SP", 540}, {"UTC0", &manual, "SP", 330},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tz) + " " + c.uf + " " + std::to_string(c.minutos));
    teste::TFusoDaMaquina fuso(c.tz);
    // The clock may tick during the call, so it is read before and after, and the result must lie
    // between the two readings.
    const int64_t antes = RelogioUnixSegundos();
    const TDateTime agora = DataHoraAtualDaSiglaUF(c.uf, *c.conf);
    const int64_t depois = RelogioUnixSegundos();
    ASSERT_TRUE(agora.OffsetMinutes.has_value());
    EXPECT_EQ(*agora.OffsetMinutes, c.minutos);
    // its UTC moment, in seconds since 1970
    const int64_t momento =
        agora.Milliseconds() / 1000 - kUnixEpochSerialDay * 86400 - c.minutos * 60LL;
    // Subtracting the offset turns wall time into UTC: with -180 minutes, 10800 seconds are added.
    // The division drops milliseconds, so both bounds must admit equality.
    EXPECT_GE(momento, antes);
    EXPECT_LE(momento, depois);
  }
}

TEST(TimeZoneConf, OffsetTexts) {
  const struct {
    const char* texto;
    std::optional<int> minutos;
  } casos[] = {{"-03:00", -180},
               {"+05:30", 330},
               {"+00:00", 0},
               {"Z", 0},
               {"+14:00", 840},
               {"-3:00", std::nullopt},
               {"-03.00", std::nullopt},
               {"+15:00", std::nullopt},
               {"-03:60", std::nullopt},
               {"", std::nullopt},
               {"03:00", std::nullopt}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(MinutosDoFuso(c.texto), c.minutos);
    // "Z" is left out of the way back because 0 minutes is always written "+00:00".
    if (c.minutos && std::string(c.texto) != "Z") EXPECT_EQ(TextoDoFuso(*c.minutos), c.texto);
  }
}

TEST(TimeZoneConf, SystemOffset) {
  const char* antes = std::getenv("TZ");
  // The text is copied at once, since a later setenv may invalidate the pointer that getenv
  // returned.
  const std::string guardado = antes ? antes : "";
  const std::pair<const char*, const char*> casos[] = {{"UTC", "+00:00"},
                                                       {"America/Sao_Paulo", "-03:00"},
                                                       {"Asia/Kolkata", "+05:30"},
                                                       {"America/St_Johns", "-03:30"}};
  for (const auto& [zona, fuso] : casos) {
    SCOPED_TRACE(zona);
    setenv("TZ", zona, 1);
    // Makes the C library take up the changed TZ before the offset is asked for.
    tzset();
    std::string esperado = fuso;
    // This zone still has summer time, so its offset depends on the day of the run; `date`
    // inherits TZ and supplies the expected value. Six characters are kept, which cuts off the
    // newline.
    if (std::string(zona) == "America/St_Johns")
      esperado = SaidaDoComando("date +%:z").substr(0, 6);
    EXPECT_EQ(TimeZoneDoSistema(), esperado);
  }
  // An unset TZ is not the same as an empty one, so the variable is removed again if it was not
  // there before.
  if (antes)
    setenv("TZ", guardado.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(TimeZoneConf, DateTimeTexts) {
  // 999 milliseconds are cut off, not rounded up to second 11.
  EXPECT_EQ(DataHoraParaISO(D(2024, 3, 5, 8, 9, 10, 999)), "2024-03-05T08:09:10");
  EXPECT_EQ(DataHoraISOComFuso("-03:00", D(2024, 3, 5, 8, 9, 10)), "2024-03-05T08:09:10-03:00");
  TTimeZoneConf pcn;
  pcn.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
  // Code 35 is SP, which was in its 2018 season on that day.
  EXPECT_EQ(DataHoraComFusoDoCodigoUF(35, D(2018, 12, 1, 10), pcn), "2018-12-01T10:00:00-02:00");
  EXPECT_EQ(DataHoraComFusoDaSiglaUF("AM", D(2018, 12, 1, 10), pcn), "2018-12-01T10:00:00-04:00");
  // An invalid code gives no acronym, which counts as DF.
  EXPECT_EQ(DataHoraComFusoDoCodigoUF(99, D(2018, 12, 1, 10), pcn), "2018-12-01T10:00:00-02:00");
  EXPECT_EQ(DataHoraDoCodigoUF(35, D(2018, 12, 1, 10)), D(2018, 12, 1, 10));
}

// Emission threads each keep the settings their builder copied in.
TEST(TimeZoneConf, EachThreadHasItsOwnSettings) {
  // Each round copies the settings in, yields so that the other thread can run, and only then
  // formats; settings shared between threads would show up as the other thread's offset. The early
  // return leaves the wrong text in `lido` for the comparison after the join.
  auto trabalho = [](const char* fuso, std::string& lido) {
    TTimeZoneConf conf;
    conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    conf.SetTimeZoneStr(fuso);
    for (int i = 0; i < 2000; ++i) {
      InstanciaTimeZoneConf().Assign(conf);
      std::this_thread::yield();
      lido = DataHoraComFusoDaSiglaUF("SP", D(2024, 1, 1));
      if (lido != std::string("2024-01-01T00:00:00") + fuso) return;
    }
  };
  std::string a, b;
  std::thread t1(trabalho, "-03:00", std::ref(a));
  std::thread t2(trabalho, "+01:00", std::ref(b));
  t1.join();
  t2.join();
  EXPECT_EQ(a, "2024-01-01T00:00:00-03:00");
  EXPECT_EQ(b, "2024-01-01T00:00:00+01:00");
  // The two threads' manual settings must not have reached the main thread.
  EXPECT_EQ(InstanciaTimeZoneConf().ModoDeteccao(), TTimeZoneModoDeteccao::tzPCN);
}

}  // namespace
