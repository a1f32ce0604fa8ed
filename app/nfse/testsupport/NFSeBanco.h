#pragma once
// Test helpers of the NFS-e screens: a program folder with the suite's database (embedded, or on
// the run's Firebird server) holding company 1 of Florianópolis (SC) with one activity, its
// configuration (NFS-e homologation, last RPS 41, series "A", the test PKI's certificate kept in
// the database), a customer, an active and an inactive service, and notes made on demand; and the
// loopback municipal service: a services table beside the program that gives Florianópolis the
// ABRASF 2.04 provider of the tests, which posts to the loopback NFS-e service.

#include <memory>
#include <string>
#include <vector>

#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "nfse/tables/TnfseProvedor.h"
#include "platform/data/testsupport/BaseTeste.h"

namespace teste_nfse_telas {

inline constexpr int kMunicipio = 4205407;  // Florianópolis

struct TLinhaTeste {
  std::string qtde, unitario, aliqIss;
  std::string issDevido = "N";
  int64_t servico = 1;
};

class TNFSeBanco {
 public:
  explicit TNFSeBanco(TTipoBase tipo = TTipoBase::Embutida);
  ~TNFSeBanco();

  void Exec(const std::string& sql, const std::vector<TDBValue>& valores = {});
  std::string Valor(const std::string& sql, const std::vector<TDBValue>& valores = {});
  // A note of status "0" for customer 1 with its lines computed; answers its id.
  int64_t NovaNota(const std::vector<TLinhaTeste>& linhas);
  // The services table for the loopback at `base` ("https://127.0.0.1:port"), the municipality
  // served by `provedor` (a provider name of the table).
  void ApontaServico(const std::string& base, const std::string& provedor = "Betha");
  // The services table giving Florianópolis the national provider, its routes under
  // `base` + "/nacional", the schemas beside the program, the national codes of the service, the
  // activity and the series ("7"); the provider registered.
  void ApontaServicoNacional(const std::string& base);
  // The services table giving Florianópolis Ginfes, its address `base` + "/ginfes", the schemas
  // beside the program; the provider registered. `params`, when given, the Params line of
  // Florianópolis' section.
  void ApontaServicoGinfes(const std::string& base, const std::string& params = "");
  // The same for Betha 2.02 (synchronous, no client certificate), its address `base` + "/betha".
  void ApontaServicoBetha202(const std::string& base, const std::string& params = "");
  // The test's own connection closed (while other programs work on the embedded file) and
  // opened again.
  void Fecha();
  void Abre();

  TSuiteFolder pasta;
  std::unique_ptr<TBaseTeste> base;  // the server's copy, when on the server
  std::unique_ptr<Tdm> dm;
  int64_t municipioId = 0;  // MI_ID of Florianópolis
};

// The test PKI's client certificate kept in company 1's configuration (its own unit: the NF-e
// helpers it reuses cannot meet the NFS-e model in one unit).
void GravaCertificadoTeste(Tdm& dm);

// Registers the ABRASF 2.04 provider of the tests for Betha (the provider of the table), posting
// to `url`; Remove forgets it.
void RegistraProviderTeste(const std::string& url,
                           TnfseProvedor provedor = TnfseProvedor::proBetha);
void RemoveProviderTeste(TnfseProvedor provedor = TnfseProvedor::proBetha);

// The ABRASF 2 note of that number for that RPS (services of 100.00), cancelled when asked.
std::string CompNfseTeste(const std::string& nfse, const std::string& rps,
                          const std::string& serie = "A", bool cancelada = false);
// A reply of the loopback: the synchronous batch with one note of that number for that RPS.
std::string RespostaEmissao(const std::string& nfse, const std::string& rps,
                            const std::string& serie = "A");
// The reply of the query by RPS holding that note.
std::string RespostaConsultaRps(const std::string& nfse, const std::string& rps,
                                bool cancelada = false);
// A reply with error lines (code, message) and no note, under that root element.
std::string RespostaErros(const std::vector<std::pair<std::string, std::string>>& erros,
                          const std::string& raiz = "EnviarLoteRpsSincronoResposta");

}  // namespace teste_nfse_telas
