#pragma once
// TZUZaCEP: the postal-code lookup of the registers. Given a CEP it asks one of two public
// services (República Virtual, answering XML, or ViaCEP, answering JSON) and hands the addresses
// found (street, complement, district, state abbreviation, municipality name) to OnBuscaEfetuada.
// A CEP the service does not know gives an empty list. Only the eight digits of the typed text
// reach the service; any other text is refused before a request is made.
//
// Failures (a CEP that is not eight digits, no answer, an HTTP error, an answer that cannot be
// read) raise EZUZaCEP with the operator-facing text and fire no event, so the caller's address
// stays as it was. The search blocks the calling thread for at most TimeOut milliseconds.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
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
  int TimeOut = 15000;
  std::vector<TZUZaEndereco> Buscar(const std::string& cep) override;
  // Reads an answer; "resultado" 0 (or none) means an unknown CEP.
  static std::vector<TZUZaEndereco> LerResposta(const std::string& xml, const std::string& cep);
};

// ViaCEP: GET <URLBase><cep>/json/, a JSON object (or a list of them); {"erro": true} means an
// unknown CEP.
class TZUZaCEPViaCep : public IZUZaCEPServico {
 public:
  std::string URLBase = "https://viacep.com.br/ws/";
  int TimeOut = 15000;
  std::vector<TZUZaEndereco> Buscar(const std::string& cep) override;
  static std::vector<TZUZaEndereco> LerResposta(const std::string& json);
};

class TZUZaCEP {
 public:
  TZUZaCEPWebService WebService = TZUZaCEPWebService::wsRepublicaVirtual;
  // Fired at the end of a search that got an answer, with the addresses in the service's order.
  std::function<void(const std::vector<TZUZaEndereco>&)> OnBuscaEfetuada;
  // The addresses of the last search.
  std::vector<TZUZaEndereco> Enderecos;

  // The eight digits of the typed text (blanks, "." and "-" dropped); raises EZUZaCEP
  // "CEP inválido: informe os 8 dígitos do CEP." for anything else.
  static std::string SoDigitos(const std::string& cep);
  void BuscarPorCEP(const std::string& cep);

  // Which service object serves a choice; the tests put a fake here. Unset: the real services.
  static std::function<std::unique_ptr<IZUZaCEPServico>(TZUZaCEPWebService)> Fabrica;
};

// The municipality name as the register lists compare it: without accents, in upper case,
// blanks trimmed.
std::string NomeMunicipioComparavel(const std::string& nome);
