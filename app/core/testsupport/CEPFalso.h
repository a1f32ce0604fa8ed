#pragma once
// Test support: the postal-code lookup without the internet. While a TCEPFalso lives, every
// TZUZaCEP search is answered from its table (an unknown CEP: no address), and each search is
// recorded with the service that was chosen. `Falha` makes the next searches fail as a service
// that cannot be reached does; `AntesDeResponder`, when set, runs inside each search before it
// answers (on the search's thread: a test holds a slow service there).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/ZUZaCEP.h"

class TCEPFalso {
 public:
  TCEPFalso() {
    TZUZaCEP::Fabrica = [this](TZUZaCEPWebService ws) {
      return std::unique_ptr<IZUZaCEPServico>(new TServico(*this, ws));
    };
  }
  ~TCEPFalso() { TZUZaCEP::Fabrica = nullptr; }
  TCEPFalso(const TCEPFalso&) = delete;
  TCEPFalso& operator=(const TCEPFalso&) = delete;

  std::map<std::string, std::vector<TZUZaEndereco>> Enderecos;  // by eight-digit CEP
  std::string Falha;                                            // not empty: searches raise it
  std::vector<std::pair<TZUZaCEPWebService, std::string>> Buscas;
  std::function<void()> AntesDeResponder;

 private:
  class TServico : public IZUZaCEPServico {
   public:
    TServico(TCEPFalso& f, TZUZaCEPWebService ws) : f_(f), ws_(ws) {}
    std::vector<TZUZaEndereco> Buscar(const std::string& cep) override {
      f_.Buscas.push_back({ws_, cep});
      if (f_.AntesDeResponder) f_.AntesDeResponder();
      if (!f_.Falha.empty()) throw EZUZaCEP(f_.Falha);
      auto it = f_.Enderecos.find(cep);
      return it == f_.Enderecos.end() ? std::vector<TZUZaEndereco>{} : it->second;
    }

   private:
    TCEPFalso& f_;
    TZUZaCEPWebService ws_;
  };
};
