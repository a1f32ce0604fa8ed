/*
 * Stateless checks and cuts on text, where a key or Id that fails gives false or an empty result.
 */
#include "cte/component/internal/CTeEventosTexto.h"

#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace ctews {

std::string SemDeclaracao(std::string s) {
  const size_t i = s.find("<?xml");
  if (i == std::string::npos) return s;
  const size_t f = s.find("?>", i);
  if (f != std::string::npos) s.erase(i, f + 2 - i);
  return s;
}

bool ChaveConferida(const std::string& chave) {
  // The length goes first: it makes substr(0, 43) and chave[43] below valid.
  if (chave.size() != 44 || SomenteNumeros(chave) != chave) return false;
  int digito = -1;
  return CalcularDigitoChaveAcesso(digito, chave.substr(0, 43)) && digito == chave[43] - '0';
}

std::string DigitosDoIdEvento(const std::string& Id) {
  // 2 for "ID", 6 for the type, 44 for the key and 2 or 3 for the sequence make 54 or 55.
  if ((Id.size() != 54 && Id.size() != 55) || Id.compare(0, 2, "ID") != 0) return "";
  const std::string digitos = Id.substr(2);
  if (SomenteNumeros(digitos) != digitos || !ChaveConferida(digitos.substr(6, 44))) return "";
  return digitos;
}

}  // namespace ctews
