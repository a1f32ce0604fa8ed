#pragma once
// A provider client's rows by name: most ABRASF 1.00 clients differ per operation only in the
// operation's name and its reply element, so they list those and make the row in one lambda.

#include <initializer_list>
#include <optional>

#include "nfse/core/TRAZeROVaZWebserviceTabela.h"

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
