#pragma once
// The operation names of the ABRASF layouts, from which most clients make their rows: the six
// services of ABRASF 1.00 and the ten of ABRASF 2, and a row per named operation.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace abrasf {

// An operation's names: the method, the operation and the ABRASF reply element.
struct TNomesOperacao {
  TMetodo Metodo;
  const char* Operacao;
  const char* Resposta;
};

// The row ALinha(operation, reply) makes for AMetodo; none when the list does not name it.
template <class F>
std::optional<TOperacaoSoap> Escolher(TMetodo AMetodo, std::initializer_list<TNomesOperacao> ANomes,
                                      F ALinha) {
  for (const TNomesOperacao& n : ANomes)
    if (n.Metodo == AMetodo) return ALinha(n.Operacao, n.Resposta);
  return std::nullopt;
}

}  // namespace abrasf

namespace configurados {

// The names of one operation of a provider: the method, the operation element's local name,
// the name its SOAPAction ends with and the reply element (empty: the first name alone).
struct TNomes {
  TMetodo Metodo;
  std::string Operacao, Acao, Resposta;
};
// The row of AMetodo in ANomes, or none.
const TNomes* Procurar(const std::vector<TNomes>& ANomes, TMetodo AMetodo);

// The six ABRASF 1 services with their reply elements (operation and action: the ABRASF names).
const std::vector<TNomes>& NomesABRASFv1();
// The ten ABRASF 2 services (operation and action: the ABRASF names).
const std::vector<TNomes>& NomesABRASFv2();

}  // namespace configurados
