#pragma once
// TZUZaCEP: the postal-code lookup of the registers. Given a CEP it asks one of two public
// services (República Virtual, answering XML, or ViaCEP, answering JSON) and hands the addresses
// found (street, complement, district, state abbreviation, municipality name) to OnBuscaEfetuada.
// A CEP the service does not know gives an empty list. Only the eight digits of the typed text
// reach the service; any other text is refused before a request is made.
//
// Failures (a CEP that is not eight digits, no answer, an HTTP error, an answer that cannot be
// read) raise EZUZaCEP with the operator-facing text, in Portuguese also when the network is
// down, and fire no event, so the caller's address stays as it was. BuscarPorCEP blocks the
// calling thread for a few seconds at most (TimeOut for the connection, the name lookup
// included, and again for each wait for data); the forms use BuscarPorCEPEmSegundoPlano, which
// runs the search on a thread of its own and answers on the interface thread.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class EZUZaCEP : public std::runtime_error {
 public:
  explicit EZUZaCEP(const std::string& msg) : std::runtime_error(msg) {}
};

struct TZUZaEndereco {
  std::string CEP;  // eight digits
  std::string Tipo_Logradouro;
  std::string Logradouro;  // with its type in front ("Praça da Sé")
  std::string Complemento;
  std::string Bairro;
  std::string Municipio;
  std::string UF;
  std::string IBGE_Municipio;  // empty when the service does not tell
};

enum class TZUZaCEPWebService { wsRepublicaVirtual, wsViaCep };

// Milliseconds a service has to connect (name lookup included) and then for each wait for data.
inline constexpr int kTempoLimiteCEP = 4000;

// One public service: the addresses of an eight-digit CEP (empty when unknown); raises EZUZaCEP.
class IZUZaCEPServico {
 public:
  virtual ~IZUZaCEPServico() = default;
  virtual std::vector<TZUZaEndereco> Buscar(const std::string& cep) = 0;
};

// República Virtual: GET <URLBase>?cep=<cep>&formato=xml, an XML answer in ISO-8859-1.
class TZUZaCEPRepublicaVirtual : public IZUZaCEPServico {
 public:
  std::string URLBase = "http://cep.republicavirtual.com.br/web_cep.php";
  int TimeOut = kTempoLimiteCEP;
  std::vector<TZUZaEndereco> Buscar(const std::string& cep) override;
  // Reads an answer; "resultado" 0 (or none) means an unknown CEP.
  static std::vector<TZUZaEndereco> LerResposta(const std::string& xml, const std::string& cep);
};

// ViaCEP: GET <URLBase><cep>/json/, a JSON object (or a list of them); {"erro": true} means an
// unknown CEP.
class TZUZaCEPViaCep : public IZUZaCEPServico {
 public:
  std::string URLBase = "https://viacep.com.br/ws/";
  int TimeOut = kTempoLimiteCEP;
  std::vector<TZUZaEndereco> Buscar(const std::string& cep) override;
  static std::vector<TZUZaEndereco> LerResposta(const std::string& json);
};

class TZUZaCEP {
 public:
  TZUZaCEP();
  // Waits for a search still running (its time limit at most); its answer is then dropped.
  ~TZUZaCEP();
  TZUZaCEP(const TZUZaCEP&) = delete;
  TZUZaCEP& operator=(const TZUZaCEP&) = delete;

  TZUZaCEPWebService WebService = TZUZaCEPWebService::wsRepublicaVirtual;
  // Fired at the end of a search that got an answer, with the addresses in the service's order.
  std::function<void(const std::vector<TZUZaEndereco>&)> OnBuscaEfetuada;
  // Fired instead when a search of BuscarPorCEPEmSegundoPlano failed, with the failure's text.
  std::function<void(const std::string&)> OnFalha;
  // Fired at the end of such a search, answered or failed, after the other event.
  std::function<void()> OnTerminada;
  // The addresses of the last search.
  std::vector<TZUZaEndereco> Enderecos;

  // The eight digits of the typed text (blanks, "." and "-" dropped); raises EZUZaCEP
  // "CEP inválido: informe os 8 dígitos do CEP." for anything else.
  static std::string SoDigitos(const std::string& cep);
  void BuscarPorCEP(const std::string& cep);
  // The same search on a thread of its own, so the form stays usable while the service is slow
  // or unreachable; the events fire on the thread that called (the interface thread, whose
  // event loop must run). The CEP is checked at once (EZUZaCEP). False, and nothing started,
  // while an earlier search still runs.
  bool BuscarPorCEPEmSegundoPlano(const std::string& cep);
  bool Buscando() const { return buscando_; }
  // Searches of every TZUZaCEP still running (tests wait for them).
  static int BuscasEmAndamento();

  // Which service object serves a choice; the tests put a fake here. Unset: the real services.
  static std::function<std::unique_ptr<IZUZaCEPServico>(TZUZaCEPWebService)> Fabrica;

 private:
  std::unique_ptr<IZUZaCEPServico> Servico() const;
  std::thread busca_;
  std::atomic<bool> buscando_{false};
  std::unique_ptr<QObject> receptor_;  // the answers' way back to the calling thread
};

// The municipality name as the register lists compare it: without accents, in upper case,
// blanks trimmed.
std::string NomeMunicipioComparavel(const std::string& nome);
