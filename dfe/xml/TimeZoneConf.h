#pragma once
// Time zones of the fiscal layouts: which UTC offset follows a date-time ("-03:00"), taken from
// the operating system, from the issuer's state with the Brazilian summer-time rule of the years
// up to 2019 (the default: servers often run in UTC, the issuer's clock never does), or from a
// fixed text the user sets; and the date-time texts built from it.
//
// A date-time read with an offset keeps it (TDateTime::OffsetMinutes) and is written with it
// whatever the settings, so reading and writing a document never moves its moments; the clock
// of a new document (DataHoraAtualDaSiglaUF) is the wall clock of the zone the settings give,
// whatever zone the machine is set to.
//
// Settings are never unsynchronised process-wide state: `InstanciaTimeZoneConf` gives the
// settings of the calling thread (each emission thread has its own), and every function that
// depends on them also takes the settings explicitly. A builder copies its configured settings
// in right before it generates, on the thread that generates.
//
// Only the `TimeZoneStr` setter fails, raising ETimeZoneConfException with the reason.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

class ETimeZoneConfException : public std::runtime_error {
 public:
  explicit ETimeZoneConfException(const std::string& msg) : std::runtime_error(msg) {}
};

enum class TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
 public:
  TTimeZoneConf() = default;

  TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
  const std::string& TimeZoneStr() const { return FTimeZoneStr; }

  void SetModoDeteccao(TTimeZoneModoDeteccao AValue);
  // Checks "+hh:mm"/"-hh:mm" in manual mode; outside manual mode the text is always empty.
  void SetTimeZoneStr(const std::string& AValue);

  // Copies both values as they are, without the setters' checks.
  void Assign(const TTimeZoneConf& Source) {
    FModoDeteccao = Source.FModoDeteccao;
    FTimeZoneStr = Source.FTimeZoneStr;
  }

 private:
  TTimeZoneModoDeteccao FModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
  std::string FTimeZoneStr;
};

// The settings of the calling thread, created (tzPCN, empty text) on first use.
TTimeZoneConf& InstanciaTimeZoneConf();

// Offset text for a state and date-time: the one the date-time was read with, else the one the
// given settings (or the thread's settings) give.
std::string ObterTimeZone(const std::string& UF, const TDateTime& DataHora,
                          const TTimeZoneConf& Conf);
std::string ObterTimeZone(const std::string& UF, const TDateTime& DataHora);

// The state's offset with summer time; "90", "91" and "" count as DF, unknown states "-03:00".
std::string TimeZonePorUF(const std::string& UF, const TDateTime& DataHora);
bool HorarioDeVeraoEmVigor(const std::string& UF, const TDateTime& DataHora);
// Zero date-time when the year has no season (start from 2019, end from 2020).
TDateTime InicioHorarioDeVerao(int Ano);
TDateTime FimHorarioDeVerao(int Ano);

TDateTime PrimeiroDomingoDoMes(int Ano, int Mes);
TDateTime TerceiroDomingoDoMes(int Ano, int Mes);
TDateTime DataDoCarnaval(int Ano);  // Carnival Tuesday
TDateTime DataDaPascoa(int Ano);    // Gauss's rule, no correction for its exceptional years

// The system's current offset, "+hh:mm" or "-hh:mm" ("+00:00" for UTC).
std::string TimeZoneDoSistema();
// Minutes east of UTC written "+hh:mm" or "-hh:mm", and back (also "Z"); nullopt for any other
// text.
std::string TextoDoFuso(int Minutos);
std::optional<int> MinutosDoFuso(std::string_view Fuso);

// Now, as the wall clock of the zone the settings give for the state (the machine's own zone
// with tzSistema), carrying that offset.
TDateTime DataHoraAtualDaSiglaUF(const std::string& UF, const TTimeZoneConf& Conf);

// YYYY-MM-DDThh:nn:ss, milliseconds dropped; the second form appends the offset unchanged.
std::string DataHoraParaISO(const TDateTime& DataHora);
std::string DataHoraISOComFuso(const std::string& TimeZone, const TDateTime& DataHora);

std::string DataHoraComFusoDoCodigoUF(int CodigoUF, const TDateTime& DataHora,
                                      const TTimeZoneConf& Conf);
std::string DataHoraComFusoDoCodigoUF(int CodigoUF, const TDateTime& DataHora);
std::string DataHoraComFusoDaSiglaUF(const std::string& UF, const TDateTime& DataHora,
                                     const TTimeZoneConf& Conf);
std::string DataHoraComFusoDaSiglaUF(const std::string& UF, const TDateTime& DataHora);

// The date-time to use for a state: the one given.
TDateTime DataHoraDoCodigoUF(int CodigoUF, const TDateTime& DataHora);
TDateTime DataHoraDaSiglaUF(const std::string& UF, const TDateTime& DataHora);
