// Working days, holidays and due days of the framework's utility class, on the ERP's tables.
#include <gtest/gtest.h>

#include "app/core/acClassUtils.h"
#include "framework/TClassUtils.h"
#include "framework/testsupport/BaseERP.h"
#include "platform/data/TClientDataSet.h"

namespace {

using kv::TClassUtils;

TDateTime Dia(int a, int m, int d) { return TDateTime::EncodeDate(a, m, d); }

// Holidays of 2024 registered: Carnival Monday and Tuesday, Good Friday, 30 Dec.
class TDiasUteis : public TTesteERP {
 protected:
  // The base SetUp may skip the test, and a skip ends only the function that raised it. This one
  // therefore asks IsSkipped before it touches erp_.
  void SetUp() override {
    TTesteERP::SetUp();
    if (IsSkipped()) return;
    // The dates are chosen to touch weekends. 12 and 13 February 2024 follow a Sunday, and 29
    // March is a Friday. Saturday 28 December to Wednesday 1 January is one run of five days
    // without work, which lies between Friday the 27th and Thursday 2 January.
    erp_->Executa({
        "insert into FERIADOS (F_ID, F_DATA, F_DESCRICAO) values (1, '2024-02-12', 'Carnaval')",
        "insert into FERIADOS (F_ID, F_DATA, F_DESCRICAO) values (2, '2024-02-13', 'Carnaval')",
        "insert into FERIADOS (F_ID, F_DATA, F_DESCRICAO) values (3, '2024-03-29', 'Paixão')",
        "insert into FERIADOS (F_ID, F_DATA, F_DESCRICAO) values (4, '2024-12-30', 'Recesso')",
        "insert into FERIADOS (F_ID, F_DATA, F_DESCRICAO) values (5, '2024-12-31', 'Recesso')",
        "insert into FERIADOS (F_ID, F_DATA, F_DESCRICAO) values (6, '2025-01-01', 'Ano novo')",
    });
  }
  TDBConnection* C() { return &erp_->Conexao(); }
};

TEST_P(TDiasUteis, WorkingDaysAcrossHolidaysMonthEndsAndYears) {
  EXPECT_FALSE(TClassUtils::EhDiaUtil(C(), Dia(2024, 2, 10))) << "a Saturday";
  EXPECT_FALSE(TClassUtils::EhDiaUtil(C(), Dia(2024, 2, 11))) << "a Sunday";
  EXPECT_FALSE(TClassUtils::EhDiaUtil(C(), Dia(2024, 2, 12))) << "a registered holiday";
  EXPECT_TRUE(TClassUtils::EhDiaUtil(C(), Dia(2024, 2, 14)));
  // getFeriadoCadastrado answers from the FERIADOS rows alone, while EhDiaUtil above also refuses
  // Saturdays and Sundays.
  EXPECT_TRUE(TClassUtils::getFeriadoCadastrado(C(), Dia(2024, 3, 29)));
  EXPECT_FALSE(TClassUtils::getFeriadoCadastrado(C(), Dia(2024, 3, 28)));

  // The letter picks the direction: 'P' walks forward to the next working day, 'A' walks back to
  // the previous one, and 'M' returns the date as it came. Any other letter returns a working day
  // unchanged and an empty TDateTime for a day off. Saturday 10 February under 'P' passes the
  // 11th, 12th and 13th and stops on Wednesday the 14th.
  struct Row {
    const char* name;
    TDateTime data;
    char tipo;
    TDateTime esperado;
  } rows[] = {
      {"a working day stays", Dia(2024, 2, 14), 'P', Dia(2024, 2, 14)},
      {"Saturday before Carnival goes to Wednesday", Dia(2024, 2, 10), 'P', Dia(2024, 2, 14)},
      {"Carnival Monday back to Friday", Dia(2024, 2, 12), 'A', Dia(2024, 2, 9)},
      {"Good Friday back to Thursday", Dia(2024, 3, 29), 'A', Dia(2024, 3, 28)},
      {"Good Friday on to Monday of April", Dia(2024, 3, 29), 'P', Dia(2024, 4, 1)},
      {"year end on to the next year", Dia(2024, 12, 28), 'P', Dia(2025, 1, 2)},
      {"new year back to the old one", Dia(2025, 1, 1), 'A', Dia(2024, 12, 27)},
      {"M keeps a holiday", Dia(2024, 2, 12), 'M', Dia(2024, 2, 12)},
      {"another code keeps a working day", Dia(2024, 2, 14), 'Z', Dia(2024, 2, 14)},
      {"another code on a holiday gives no date", Dia(2024, 2, 12), 'Z', TDateTime()},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TClassUtils::getDiaUtil(C(), r.data, r.tipo), r.esperado);
  }
  // Without a letter the search goes forward, as with 'P': from Sunday 29 December over the three
  // holidays to Thursday 2 January.
  EXPECT_EQ(TClassUtils::getDiaUtil(C(), Dia(2024, 12, 29)), Dia(2025, 1, 2));
  EXPECT_FALSE(erp_->Conexao().InTransaction()) << "each call commits its own transaction";
}

// The recursive query yields i from 0 to kLimiteBusca + 10, so the holidays run without a gap from
// 2030-01-01 to beyond the reach of the search. The ids start at 100 to keep clear of the 1 to 6
// that SetUp inserts.
TEST_P(TDiasUteis, TheSearchIsBounded) {
  // a year and more of registered holidays: the search gives up instead of running on
  erp_->Executa(
      {"insert into FERIADOS (F_ID, F_DATA) with recursive n as (select 0 i from "
       "rdb$database union all select i + 1 from n where i < " +
       std::to_string(TClassUtils::kLimiteBusca + 10) +
       ") select 100 + i, dateadd(i day to date '2030-01-01') from n"});
  // Giving up is reported by an empty date, not by an exception, so a caller has to test for it.
  EXPECT_EQ(TClassUtils::getDiaUtil(C(), Dia(2030, 1, 1), 'P'), TDateTime());
}

TEST_P(TDiasUteis, FixedDaysOfTheMonthForDueDates) {
  // The second value is the customer and the third the day of the month. Customer 10 has only the
  // 31st, and customer 20 has the 10th and the 20th.
  erp_->Executa({
      "insert into CLIENTE_DIA_MES_RECEB values (1, 10, 31)",
      "insert into CLIENTE_DIA_MES_RECEB values (2, 20, 10)",
      "insert into CLIENTE_DIA_MES_RECEB values (3, 20, 20)",
  });
  // It starts as true so that the false expected below can only come from the call, which writes
  // this argument.
  bool tem = true;
  EXPECT_EQ(TClassUtils::getDiaFixoVencimento(C(), 99, Dia(2024, 2, 5), nullptr, "", tem),
            Dia(2024, 2, 5));
  EXPECT_FALSE(tem) << "a customer without fixed days";
  // A month that lacks the fixed day is passed over, and the day is not cut down to the month's
  // last one: from 5 February the answer is 31 March, not 29 February.
  EXPECT_EQ(TClassUtils::getDiaFixoVencimento(C(), 10, Dia(2024, 2, 5), nullptr, "", tem),
            Dia(2024, 3, 31))
      << "only the 31st: February has none, March has";
  EXPECT_TRUE(tem);
  EXPECT_EQ(TClassUtils::getDiaFixoVencimento(C(), 10, Dia(2024, 4, 1), nullptr, "", tem),
            Dia(2024, 5, 31))
      << "April has no 31st";
  // The starting date itself counts when it falls on a fixed day.
  EXPECT_EQ(TClassUtils::getDiaFixoVencimento(C(), 10, Dia(2024, 12, 31), nullptr, "", tem),
            Dia(2024, 12, 31));

  // instalments already due on the 10th and 20th of March
  TClientDataSet parcelas;
  // The field's name is free, since getDiaFixoVencimento is told which column holds the due dates
  // through its fifth argument.
  parcelas.AddFieldDef({"VENCIMENTO", TFieldType::ftDate, 0, 0, "", false});
  parcelas.CreateDataSet();
  for (auto d : {Dia(2024, 3, 10), Dia(2024, 3, 20)}) {
    parcelas.Append();
    parcelas.FieldByName("VENCIMENTO").SetAsDateTime(d);
    parcelas.Post();
  }
  // Both March days are taken by instalments, so the search moves on to the first fixed day of
  // April.
  EXPECT_EQ(
      TClassUtils::getDiaFixoVencimento(C(), 20, Dia(2024, 3, 1), &parcelas, "VENCIMENTO", tem),
      Dia(2024, 4, 10));
  // Delete removes the current record, so the cursor must first stand on the 10th; after the last
  // Post it was on the 20th.
  parcelas.First();
  parcelas.Delete();  // the 10th is free again
  EXPECT_EQ(
      TClassUtils::getDiaFixoVencimento(C(), 20, Dia(2024, 3, 1), &parcelas, "VENCIMENTO", tem),
      Dia(2024, 3, 10));
  EXPECT_EQ(
      TClassUtils::getDiaFixoVencimento(C(), 20, Dia(2024, 3, 11), &parcelas, "VENCIMENTO", tem),
      Dia(2024, 4, 10))
      << "the 20th is taken: next month";
  // On 21 December both fixed days of the month are past, and the search has to carry over into
  // January of the next year.
  EXPECT_EQ(
      TClassUtils::getDiaFixoVencimento(C(), 20, Dia(2024, 12, 21), &parcelas, "VENCIMENTO", tem),
      Dia(2025, 1, 10));
}

TEST_P(TDiasUteis, ReceivingWeekdays) {
  // Weekdays are numbered from 1 for Sunday to 7 for Saturday, one row for each day on which the
  // customer receives.
  erp_->Executa({
      "insert into CLIENTE_DIA_RECEB values (1, 30, 3)",  // Tuesdays
      "insert into CLIENTE_DIA_RECEB values (2, 31, 2)",  // Mondays and Thursdays
      "insert into CLIENTE_DIA_RECEB values (3, 31, 5)",
      "insert into CLIENTE_DIA_RECEB values (4, 32, 7)",  // Saturdays only
  });
  // The step is the receiving weekday minus the date's own, plus 7 when that is negative. Thursday
  // 1 February is 5 and Tuesday is 3, so 3 + 7 - 5 gives 5 days and the 6th. With several
  // receiving days the nearest wins. Under 'P' the day must also be a working day, so Carnival
  // Tuesday the 13th gives way to the 20th; a customer with Saturdays only can never meet that,
  // and the given date comes back.
  struct Row {
    const char* name;
    int cliente;
    TDateTime data;
    char tipo;
    TDateTime esperado;
  } rows[] = {
      {"Thursday to the next Tuesday: 3 + 7 - 5 days", 30, Dia(2024, 2, 1), 'M', Dia(2024, 2, 6)},
      {"a Tuesday stays", 30, Dia(2024, 2, 6), 'M', Dia(2024, 2, 6)},
      {"Saturday to Monday", 31, Dia(2024, 2, 3), 'M', Dia(2024, 2, 5)},
      {"Tuesday to Thursday", 31, Dia(2024, 2, 6), 'M', Dia(2024, 2, 8)},
      {"Carnival Tuesday is no working day under P", 30, Dia(2024, 2, 13), 'P', Dia(2024, 2, 20)},
      {"but under M it is taken", 30, Dia(2024, 2, 13), 'M', Dia(2024, 2, 13)},
      {"no receiving days: the date itself", 99, Dia(2024, 2, 1), 'P', Dia(2024, 2, 1)},
      {"only Saturdays under P never work: the date itself", 32, Dia(2024, 2, 1), 'P',
       Dia(2024, 2, 1)},
      {"only Saturdays under M", 32, Dia(2024, 2, 1), 'M', Dia(2024, 2, 3)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TClassUtils::getDiaRecebimentoCliente(C(), r.cliente, r.data, r.tipo), r.esperado);
  }
}

TEST_P(TDiasUteis, DatabaseErrorsReachTheCaller) {
  // Without the table the holiday query fails inside the call, which shows that the error is
  // passed on and not read as "no holiday".
  erp_->Executa({"drop table FERIADOS"});
  EXPECT_THROW(TClassUtils::EhDiaUtil(C(), Dia(2024, 2, 14)), EDatabaseError);
  EXPECT_FALSE(erp_->Conexao().InTransaction()) << "its transaction is rolled back";
  // A null connection is refused with an exception type of its own, so it can be told from a
  // failing database.
  EXPECT_THROW(TClassUtils::EhDiaUtil(nullptr, Dia(2024, 2, 14)), std::invalid_argument);
}

// TEST_P bodies run only for an instantiated suite; this line supplies the databases on which they
// are repeated.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TDiasUteis);

// These functions take no connection, so plain TEST is enough. Fixed holidays depend on day and
// month alone, whatever the year.
TEST(TClassUtilsDatas, FixedHolidaysNamesAndMonths) {
  EXPECT_TRUE(TClassUtils::getFeriadoFixo(Dia(2031, 4, 21)));
  EXPECT_TRUE(TClassUtils::getFeriadoFixo(Dia(1999, 12, 25)));
  EXPECT_FALSE(TClassUtils::getFeriadoFixo(Dia(2024, 12, 24)));
  EXPECT_EQ(TClassUtils::getDiaDaSemana(Dia(2024, 2, 13)), "TERÇA-FEIRA");
  EXPECT_EQ(TClassUtils::getDiaDaSemana(Dia(2024, 2, 10)), "SÁBADO");
  EXPECT_EQ(TClassUtils::getMes(Dia(2024, 3, 1), false), "Março");
  EXPECT_EQ(TClassUtils::getMes(Dia(2024, 3, 1), true), "MARÇO");
  EXPECT_EQ(TClassUtils::Mes(12), "Dezembro");
  EXPECT_EQ(TClassUtils::Mes(13), "");
  EXPECT_EQ(TClassUtils::Mes(0), "");
  // The name is matched after lowering a to z only. "JANEIRO" is found that way, but the Ç of
  // "MARÇO" stays a capital and differs from "março", which gives 0, the answer for an unknown
  // name.
  EXPECT_EQ(TClassUtils::Mes(std::string("março")), 3);
  EXPECT_EQ(TClassUtils::Mes(std::string("MARÇO")), 0) << "only a to z change case";
  EXPECT_EQ(TClassUtils::Mes(std::string("JANEIRO")), 1);
  EXPECT_EQ(TClassUtils::getultimoDia("2", "2024"), "29/02/2024");
  EXPECT_EQ(TClassUtils::getultimoDia("2", "2023"), "28/02/2023");
  EXPECT_EQ(TClassUtils::getultimoDia("12", "2024"), "31/12/2024");
  // Month 13 is an error here, while Mes(13) above answers with an empty text.
  EXPECT_THROW(TClassUtils::getultimoDia("13", "2024"), EConvertError);
}

TEST(TClassUtilsDatas, MinutesAndComparisons) {
  const auto t = [](int d, int h, int m, int s = 0) {
    return TDateTime::EncodeDateTime(2024, 2, d, h, m, s);
  };
  // The span crosses midnight: one hour on each side makes 120 minutes.
  EXPECT_EQ(TClassUtils::TotalMinutos(t(1, 23, 0), t(2, 1, 0)), 120);
  EXPECT_EQ(TClassUtils::TotalMinutos(t(1, 10, 0), t(3, 9, 0)), 47 * 60) << "two days apart";
  // Seconds are dropped from both times before they are subtracted, so 10:00:59 to 10:01:00 counts
  // as one minute although one second has passed.
  EXPECT_EQ(TClassUtils::TotalMinutos(t(1, 10, 0, 59), t(1, 10, 1, 0)), 1) << "seconds ignored";
  EXPECT_EQ(TClassUtils::TotalMinutos(t(1, 10, 0), t(1, 10, 0)), 0);
  // An end before the start gives 0, not a negative count, and so does an empty start.
  EXPECT_EQ(TClassUtils::TotalMinutos(t(2, 10, 0), t(1, 10, 0)), 0);
  EXPECT_EQ(TClassUtils::TotalMinutos(TDateTime(), t(1, 10, 0)), 0);
  // ValidaDatas compares the days alone, so 23:00 to 01:00 of one day passes; ValidaDataHora
  // compares the time too and accepts equal moments.
  EXPECT_TRUE(TClassUtils::ValidaDatas(t(1, 23, 0), t(1, 1, 0))) << "the same day";
  EXPECT_FALSE(TClassUtils::ValidaDatas(t(2, 0, 0), t(1, 23, 0)));
  EXPECT_FALSE(TClassUtils::ValidaDataHora(t(1, 23, 0), t(1, 1, 0)));
  EXPECT_TRUE(TClassUtils::ValidaDataHora(t(1, 1, 0), t(1, 1, 0)));
}

TEST(TClassUtilsDatas, TypedDatesAreCompleted) {
  // The clock is fixed at 14 July 2026 because the missing parts of a typed date are taken from
  // it.
  TClassUtils::SetRelogio([] { return TDateTime::EncodeDateTime(2026, 7, 14, 9, 30, 0); });
  // Digits without separators are read by their number: 1 is a day, 4 are day and month, 6 or 8
  // bring the year. What is missing comes from the clock, so "0509" becomes 05/09/2026 and "15/"
  // becomes 15/07/2026. An impossible date is emptied, or replaced by today when hojeNoErro is
  // set. "abc" gives today even without the flag, and an empty text stays empty even with it.
  struct Row {
    const char* digitado;
    bool hojeNoErro;
    const char* esperado;
  } rows[] = {
      {"150923", false, "15/09/2023"},     {"0509", false, "05/09/2026"},
      {"7", false, "07/07/2026"},          {"15092023", false, "15/09/2023"},
      {"15.09.2023", false, "15/09/2023"}, {"15/9", false, "15/09/2026"},
      {"1/2/99", false, "01/02/1999"},     {"15/", false, "15/07/2026"},
      {"//", false, "14/07/2026"},         {"31/02/2024", false, ""},
      {"31/02/2024", true, "14/07/2026"},  {"abc", false, "14/07/2026"},
      {"12345", true, "14/07/2026"},       {"", true, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.digitado);
    // CompletaDataGrid rewrites its argument in place, so it works on a copy of the row's text.
    std::string s = r.digitado;
    TClassUtils::CompletaDataGrid(s, r.hojeNoErro);
    EXPECT_EQ(s, r.esperado);
  }
  // The clock is shared by the whole class; passing nullptr takes the fixed one away again, so
  // that later tests do not run in 2026.
  TClassUtils::SetRelogio(nullptr);
}

}  // namespace
