// The postal-code lookup: both real clients against a loopback server that answers with the
// services' recorded answers, the typed text checked before any request, and the fake the
// register tests use.
#include "app/core/ZUZaCEP.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/core/testsupport/CEPFalso.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

// One server process serves all tests of the suite: it is started before the first and deleted
// after the last. Base() builds the address from the port the process reports, so no fixed port is
// needed.
class CEPTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    servidor_ = new teste_rede::TProcessoServidor(
        std::string(TESSALY_SOURCE_DIR) + "/app/core/testdata/servidor_cep.py",
        {std::string(TESSALY_SOURCE_DIR) + "/app/core/testdata/cep"});
  }
  static void TearDownTestSuite() {
    delete servidor_;
    servidor_ = nullptr;
  }
  static std::string Base() { return "http://127.0.0.1:" + std::to_string(servidor_->Porta); }
  static teste_rede::TProcessoServidor* servidor_;
};
teste_rede::TProcessoServidor* CEPTest::servidor_ = nullptr;

}  // namespace

TEST_F(CEPTest, ViaCepAnswersAreRead) {
  TZUZaCEPViaCep via;
  // The base ends in a slash because Buscar appends the CEP and "/json/" directly, giving
  // "/ws/01001000/json/".
  via.URLBase = Base() + "/ws/";
  auto r = via.Buscar("01001000");
  // An assertion that stops the test, since r[0] below would be out of range on an empty list.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].CEP, "01001000");
  EXPECT_EQ(r[0].Logradouro, "Praça da Sé");
  EXPECT_EQ(r[0].Complemento, "lado ímpar");
  EXPECT_EQ(r[0].Bairro, "Sé");
  EXPECT_EQ(r[0].Municipio, "São Paulo");
  EXPECT_EQ(r[0].UF, "SP");
  EXPECT_EQ(r[0].IBGE_Municipio, "3550308");
  // an unknown CEP is {"erro": true}: no address, no failure
  EXPECT_TRUE(via.Buscar("99999999").empty());
}

// Accented names such as "Maringá" come out right only if the reader honours the encoding the
// answer declares, which makes them the check on the byte-level parse.
TEST_F(CEPTest, RepublicaVirtualAnswersAreReadFromLatin1) {
  TZUZaCEPRepublicaVirtual rv;
  rv.URLBase = Base() + "/web_cep.php";
  auto r = rv.Buscar("87013000");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].CEP, "87013000");
  // The type is kept in its own field and also leads the street name, so both are checked.
  EXPECT_EQ(r[0].Tipo_Logradouro, "Avenida");
  EXPECT_EQ(r[0].Logradouro, "Avenida Brasil");
  EXPECT_EQ(r[0].Bairro, "Zona 01");
  EXPECT_EQ(r[0].Municipio, "Maringá");
  EXPECT_EQ(r[0].UF, "PR");
  // a CEP of a whole town: the town, no street
  r = rv.Buscar("13525000");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Logradouro, "");
  EXPECT_EQ(r[0].Municipio, "Águas de São Pedro");
  // resultado 0
  EXPECT_TRUE(rv.Buscar("99999999").empty());
}

// Drives the blocking search end to end, with the real clients pointed at failing addresses, and
// checks both the exact text and that OnBuscaEfetuada stays silent.
TEST_F(CEPTest, FailuresOfTheServiceRaiseAndFireNoEvent) {
  // In the last row the base ends in "#", which turns the "?cep=..." that Buscar appends into a
  // fragment. The request then fetches the JSON answer of the other service, which the XML reader
  // refuses.
  struct Row {
    const char* name;
    TZUZaCEPWebService ws;
    std::string base;
    std::string mensagem;
  } rows[] = {
      {"HTTP 500 of ViaCEP", TZUZaCEPWebService::wsViaCep, Base() + "/falha/ws/",
       "Não foi possível consultar o CEP: o serviço respondeu com o código HTTP 500."},
      {"HTTP 500 of República Virtual", TZUZaCEPWebService::wsRepublicaVirtual,
       Base() + "/falha/web_cep.php",
       "Não foi possível consultar o CEP: o serviço respondeu com o código HTTP 500."},
      {"an answer that is not the service's", TZUZaCEPWebService::wsRepublicaVirtual,
       Base() + "/ws/01001000/json/#",
       "Não foi possível consultar o CEP: resposta inválida do serviço."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The factory builds real clients with another URLBase, because TZUZaCEP offers no way to set
    // the address itself. It holds `row` by reference and is replaced on each pass.
    TZUZaCEP::Fabrica = [&row](TZUZaCEPWebService ws) -> std::unique_ptr<IZUZaCEPServico> {
      if (ws == TZUZaCEPWebService::wsViaCep) {
        auto v = std::make_unique<TZUZaCEPViaCep>();
        v->URLBase = row.base;
        return v;
      }
      auto r = std::make_unique<TZUZaCEPRepublicaVirtual>();
      r->URLBase = row.base;
      return r;
    };
    TZUZaCEP cep;
    cep.WebService = row.ws;
    bool disparou = false;
    cep.OnBuscaEfetuada = [&](const std::vector<TZUZaEndereco>&) { disparou = true; };
    try {
      cep.BuscarPorCEP("01001-000");
      // Reached only when the search did not throw; without it a missing failure would go
      // unnoticed.
      ADD_FAILURE() << "no failure";
    } catch (const EZUZaCEP& e) {
      EXPECT_EQ(std::string(e.what()), row.mensagem);
    }
    EXPECT_FALSE(disparou);
  }
  // Fabrica is static and outlives this test, so leaving it set would hand later tests a lambda
  // that refers to rows already gone.
  TZUZaCEP::Fabrica = nullptr;
}

// Without a network the operator reads Portuguese, within the time limit: no server on the
// port, and a server that accepts the connection and never answers.
TEST_F(CEPTest, NoServerMeansAClearFailureInPortugueseWithinTheTimeLimit) {
  // a socket that listens and never reads: the connection is made, no answer ever comes
  const int mudo = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(mudo, 0);
  // Zero initialisation leaves the port at 0, which lets the system pick a free one; getsockname
  // reads it back further down.
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(mudo, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  // The kernel completes connections into the listen backlog without an accept, so the client gets
  // connected and then waits for data that never comes.
  ASSERT_EQ(listen(mudo, 4), 0);
  socklen_t tamanho = sizeof endereco;
  ASSERT_EQ(getsockname(mudo, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
  const std::string portaMuda = std::to_string(ntohs(endereco.sin_port));
  // The first row needs port 1 of the loopback to be closed and tests a failed connection; the
  // second tests the wait for data.
  struct Row {
    const char* name;
    std::string base;
    std::string mensagem;
  } const rows[] = {
      {"nothing listens", "http://127.0.0.1:1/ws/",
       "Não foi possível consultar o CEP: o serviço de CEP não pôde ser alcançado. Verifique a "
       "conexão com a internet."},
      {"silent server", "http://127.0.0.1:" + portaMuda + "/ws/",
       "Não foi possível consultar o CEP: o serviço de CEP não respondeu a tempo. Verifique a "
       "conexão com a internet."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TZUZaCEPViaCep via;
    via.URLBase = row.base;
    // The short limit keeps the silent row quick; the five-second bound below leaves ample room
    // for a loaded machine.
    via.TimeOut = 300;
    // A steady clock, so a change of the system time cannot upset the measured span.
    const auto inicio = std::chrono::steady_clock::now();
    try {
      via.Buscar("01001000");
      ADD_FAILURE() << "no failure";
    } catch (const EZUZaCEP& e) {
      EXPECT_EQ(std::string(e.what()), row.mensagem);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
  }
  // Closed only after the loop, as the silent row needs the socket listening throughout.
  close(mudo);
  // the limit of the real services is a few seconds
  EXPECT_LE(TZUZaCEPViaCep().TimeOut, 5000);
  EXPECT_LE(TZUZaCEPRepublicaVirtual().TimeOut, 5000);
}

// Accepted rows must reach the service exactly once with the bare digits; refused ones must raise
// the fixed text and leave the record of searches empty.
TEST(CEP, OnlyEightDigitsReachTheService) {
  struct Row {
    const char* name;
    const char* texto;
    const char* digitos;  // nullptr: refused
  } rows[] = {
      {"masked", "01001-000", "01001000"},
      {"digits", "01001000", "01001000"},
      {"dots and blanks", " 01.001-000 ", "01001000"},
      {"too short", "0100100", nullptr},
      {"too long", "010010000", nullptr},
      {"empty", "", nullptr},
      {"a path", "01001000/../x", nullptr},
      {"a query", "01001000&formato=json", nullptr},
  };
  TCEPFalso falso;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // One fake serves all rows, so its record is emptied to count only the current row's search.
    falso.Buscas.clear();
    TZUZaCEP cep;
    if (row.digitos) {
      cep.BuscarPorCEP(row.texto);
      ASSERT_EQ(falso.Buscas.size(), 1u);
      EXPECT_EQ(falso.Buscas[0].second, row.digitos);
    } else {
      try {
        cep.BuscarPorCEP(row.texto);
        ADD_FAILURE() << "accepted";
      } catch (const EZUZaCEP& e) {
        EXPECT_EQ(std::string(e.what()), "CEP inválido: informe os 8 dígitos do CEP.");
      }
      // Shows that the refusal came before any service was asked, which the exception alone would
      // not prove.
      EXPECT_TRUE(falso.Buscas.empty());
    }
  }
}

TEST(CEP, TheFakeAnswersFromItsTableWithTheChosenService) {
  TCEPFalso falso;
  // The table is keyed by bare digits, so the masked text searched below finds its entry only
  // after SoDigitos has stripped it. The values follow the field order of TZUZaEndereco; the
  // second one, the street type, is empty.
  falso.Enderecos["87013000"] = {
      {"87013000", "", "Avenida Brasil", "", "Zona 01", "Maringá", "PR", "4115200"}};
  TZUZaCEP cep;
  cep.WebService = TZUZaCEPWebService::wsViaCep;
  std::vector<TZUZaEndereco> recebidos;
  cep.OnBuscaEfetuada = [&](const std::vector<TZUZaEndereco>& l) { recebidos = l; };
  cep.BuscarPorCEP("87013-000");
  ASSERT_EQ(recebidos.size(), 1u);
  EXPECT_EQ(recebidos[0].Municipio, "Maringá");
  ASSERT_EQ(falso.Buscas.size(), 1u);
  EXPECT_EQ(falso.Buscas[0].first, TZUZaCEPWebService::wsViaCep);
}

// Covers the acute, tilde and cedilla marks, outer blanks and an apostrophe, which has to survive
// because it is no accent.
TEST(CEP, MunicipalityNamesCompareWithoutAccentsAndCase) {
  EXPECT_EQ(NomeMunicipioComparavel("São Paulo"), "SAO PAULO");
  EXPECT_EQ(NomeMunicipioComparavel(" Maringá "), "MARINGA");
  EXPECT_EQ(NomeMunicipioComparavel("Alta Floresta D'Oeste"), "ALTA FLORESTA D'OESTE");
  // Both sides are normalised, as a comparison of two register names would do it.
  EXPECT_EQ(NomeMunicipioComparavel("Itaí"), NomeMunicipioComparavel("ITAI"));
  EXPECT_EQ(NomeMunicipioComparavel("Mogi Guaçu"), "MOGI GUACU");
  EXPECT_EQ(NomeMunicipioComparavel("Xambioá"), "XAMBIOA");
}
