/*
 * Runs the INI readers of the query, cancellation and event records on small literal texts and
 * checks the fields they fill or the message they raise. Most checks are tables of rows, each
 * named by SCOPED_TRACE so that a failure tells which row it came from. Readers differ in
 * strictness: a bad period date or event type raises, while other unreadable values become zero.
 * The last test also writes a real file, since the same argument may be a file name.
 */
#include "nfse/core/TInfConsultaNFSe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "nfse/core/ERAVeZAZaException.h"

namespace {

TEST(TInfConsultaNFSe, LerFromIni) {
  struct Caso {
    const char* nome;
    std::string ini;
    std::function<void(const TInfConsultaNFSe&)> conferir;
  };
  const Caso casos[] = {
      {"defaults of a section without keys", "[ConsultarNFSe]\nx=1\n",
       [](const TInfConsultaNFSe& i) {
         // The section has one unknown key, so these are the member initialisers of the record: a
         // missing key must leave them alone.
         EXPECT_EQ(i.Pagina, 1);
         EXPECT_EQ(i.tpConsulta, TtpConsulta::tcPorNumero);
         EXPECT_EQ(i.tpRetorno, TtpRetorno::trXml);
         EXPECT_EQ(i.tpDocumento, TtpDocumento::tdNFSe);
         EXPECT_TRUE(i.DataInicial.IsZero());
       }},
      {"query by verification code", "[ConsultarNFSe]\ntpConsulta=6\n",
       [](const TInfConsultaNFSe& i) {
         EXPECT_EQ(i.tpConsulta, TtpConsulta::tcPorCodigoVerificacao);
       }},
      {"an unknown query type falls back to by number", "[ConsultarNFSe]\ntpConsulta=9\n",
       [](const TInfConsultaNFSe& i) { EXPECT_EQ(i.tpConsulta, TtpConsulta::tcPorNumero); }},
      {"pdf in lower case", "[ConsultarNFSe]\ntpRetorno=pdf\n",
       [](const TInfConsultaNFSe& i) { EXPECT_EQ(i.tpRetorno, TtpRetorno::trPDF); }},
      {"period and numbers",
       "[ConsultarNFSe]\ntpConsulta=3\ntpPeriodo=2\nDataInicial=01/02/2024\n"
       "DataFinal=29-02-2024 23:59:58\nNumeroIniNFSe=10\nNumeroFinNFSe=20\nPagina=3\nTipo=2\n"
       "CNPJTomador=1\nRazaoInter=R\n",
       [](const TInfConsultaNFSe& i) {
         EXPECT_EQ(i.tpConsulta, TtpConsulta::tcPorPeriodo);
         EXPECT_EQ(i.tpPeriodo, TtpPeriodo::tpCompetencia);
         // Day comes first: 01/02/2024 is 1 February, not 2 January. The other date uses "-" and
         // carries a time, and it falls on a leap day, so the calendar check must accept it.
         EXPECT_EQ(i.DataInicial, TDateTime::EncodeDate(2024, 2, 1));
         EXPECT_EQ(i.DataFinal, TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 58));
         EXPECT_EQ(i.NumeroIniNFSe + "-" + i.NumeroFinNFSe, "10-20");
         EXPECT_EQ(i.Pagina, 3);
         // The document type comes from the key "Tipo", not from one named after the field.
         EXPECT_EQ(i.tpDocumento, TtpDocumento::tdRPS);
         EXPECT_EQ(i.CNPJTomador, "1");
         EXPECT_EQ(i.RazaoInter, "R");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh record for each row, or the defaults expected by one row could be hidden by values
    // read in another.
    TInfConsultaNFSe i;
    EXPECT_TRUE(i.LerFromIni(c.ini));
    c.conferir(i);
  }
}

TEST(TInfConsultaNFSe, AnUnreadablePeriodDateIsAnError) {
  TInfConsultaNFSe i;
  try {
    i.LerFromIni("[ConsultarNFSe]\nDataInicial=31/02/2024\n");
    FAIL() << "a date that does not exist was read";
  } catch (const ERAVeZAZaException& e) {
    // EXPECT_STREQ compares the characters; with two C strings EXPECT_EQ would compare their
    // addresses.
    EXPECT_STREQ(e.what(), "Data inválida: 31/02/2024");
  }
}

TEST(TInfCancelamento, LerFromIniReadsTheValueWithEitherSeparator) {
  // The last separator decides: in "1.234,56" it is the comma, so the dot is dropped and 1234.56
  // remains; in "1,234.56" the roles swap. A lone dot is decimal too, so "10.5" is not 105.
  const std::pair<std::string, std::string> casos[] = {
      {"1.234,56", "1234.56"}, {"10.5", "10.5"}, {"10,5", "10.5"},
      {"1,234.56", "1234.56"}, {"", "0"},        {"abc", "0"}};
  for (const auto& [texto, esperado] : casos) {
    SCOPED_TRACE(texto);
    TInfCancelamento c;
    EXPECT_TRUE(c.LerFromIni("[CancelarNFSe]\nValorNFSe=" + texto + "\n"));
    EXPECT_EQ(c.ValorNFSe.ToString(), esperado);
  }
  TInfCancelamento c;
  c.LerFromIni(
      "[CancelarNFSe]\nNumeroNFSe=15\nChaveNFSe=K\nCodCancelamento=2\nMotCancelamento=M\n"
      "NumeroRps=x\nDataEmissaoNFSe=nada\nTipo=2\n");
  EXPECT_EQ(c.NumeroNFSe, "15");
  EXPECT_EQ(c.ChaveNFSe, "K");
  EXPECT_EQ(c.CodCancelamento, "2");
  EXPECT_EQ(c.MotCancelamento, "M");
  // "x" and "nada" are unreadable, yet here they give zero and no exception, unlike the dates of a
  // query period.
  EXPECT_EQ(c.NumeroRps, 0);
  EXPECT_TRUE(c.DataEmissaoNFSe.IsZero());
  EXPECT_EQ(c.tpDocumento, TtpDocumento::tdRPS);
}

TEST(TInfEvento, LerFromIniFillsTheRequestAndRefusesUnknownTypes) {
  TInfEvento e;
  e.verAplic = "meu";
  EXPECT_TRUE(
      e.LerFromIni("[Evento]\ntpAmb=2\nverAplic=APP\nchNFSe=K\ntpEvento=E105102\ncMotivo=3\n"
                   "xMotivo=Erro\nnPedRegEvento=1\ndhEvento=05/03/2024 10:00:00\n"));
  // Both the event and its request have a verAplic; the INI key goes to the request, and the
  // caller's value in the outer one survives.
  EXPECT_EQ(e.verAplic, "meu");
  EXPECT_EQ(e.pedRegEvento.verAplic, "APP");
  EXPECT_EQ(e.pedRegEvento.tpAmb, 2);
  // The code is matched whatever the case of its letter: "E105102" is accepted in capitals.
  EXPECT_EQ(e.pedRegEvento.tpEvento, TtpEvento::teCancelamentoSubstituicao);
  EXPECT_EQ(e.pedRegEvento.cMotivo, 3);
  EXPECT_EQ(e.pedRegEvento.dhEvento, TDateTime::EncodeDateTime(2024, 3, 5, 10, 0, 0));
  EXPECT_EQ(e.ID(), "");

  const std::pair<std::string, std::string> recusados[] = {
      {"[Evento]\nchNFSe=K\n", "Tipo de Evento não informado."},
      {"[Evento]\ntpEvento=e999999\n", "Tipo de Evento inválido: e999999"},
      {"[Evento]\ntpEvento=101101\n", "Tipo de Evento inválido: 101101"},
  };
  for (const auto& [ini, msg] : recusados) {
    SCOPED_TRACE(msg);
    TInfEvento r;
    // A marker to show that the type is checked before any field is stored: the first row does
    // carry chNFSe=K, which would replace it.
    r.pedRegEvento.chNFSe = "antes";
    try {
      r.LerFromIni(ini);
      // Records the failure without leaving the function, so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const ERAVeZAZaException& ex) {
      EXPECT_EQ(ex.what(), msg);
    }
    EXPECT_EQ(r.pedRegEvento.chNFSe, "antes");  // nothing read
  }
}

TEST(TInfConsultaNFSe, IniSourceIsTextOrAFileName) {
  auto dir = std::filesystem::temp_directory_path() /
             ("nfse-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  std::string arq = (dir / "consulta.ini").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(arq) << "[ConsultarNFSe]\nPagina=4\n";
  TInfConsultaNFSe i;
  EXPECT_TRUE(i.LerFromIni(arq));
  EXPECT_EQ(i.Pagina, 4);

  const std::pair<std::string, std::string> casos[] = {
      {(dir / "falta.ini").string(),
       "Arquivo: " + (dir / "falta.ini").string() + " não encontrado."},
      {std::string(300, 'a'), "String INI informada não é válida."},
      {"<a>b</a>", "String INI informada não é válida."},
  };
  for (const auto& [texto, msg] : casos) {
    SCOPED_TRACE(msg);
    try {
      i.LerFromIni(texto);
      ADD_FAILURE() << "accepted";
    } catch (const ERAVeZAZaException& e) {
      EXPECT_EQ(e.what(), msg);
    }
  }
  // Failed expectations above do not return early, so the directory is still removed after them.
  std::filesystem::remove_all(dir);
}

}  // namespace
