/*
 * Small text conversions without shared state, which answer unusable input with an empty or
 * unchanged text.
 */
#include "cte/component/internal/DACTeFormatacao.h"

#include "dfe/core/DANFeFormatacao.h"
#include "platform/ZUZaUtil.h"

std::string TextoCEP(int cep) {
  if (cep <= 0) return {};
  // 1310100 is padded to "01310100" and then cut before its last three digits: "01310-100".
  std::string d = PreencherEsquerda(std::to_string(cep), 8, '0');
  return d.substr(0, d.size() - 3) + "-" + d.substr(d.size() - 3);
}

std::string NormalizarNomeMunicipio(std::string_view nome) {
  return SubstituirTodos(RemoverAcentosMaiusculas(nome), "'", "");
}

std::string FormatarMascaraEdicao(std::string_view valor, std::string_view mascara) {
  std::string out;
  size_t k = 0;
  for (char m : mascara) {
    if (m != '#') {
      out += m;
    } else {
      out += k < valor.size() ? valor[k] : ' ';
      ++k;
    }
  }
  return out;
}

std::string NumeroComZeros(const std::string& texto, int digitos) {
  std::string t = Trim(texto);
  // The trimmed text serves the test and the padding only; a refused text goes back with its
  // blanks. With 3 digits, " 7 " gives "007" and "1234" stays "1234".
  if (t.empty() || t.size() > static_cast<size_t>(digitos) ||
      t.find_first_not_of("0123456789") != std::string::npos)
    return texto;
  return PreencherEsquerda(t, digitos, '0');
}

std::string ParteDaChave(const std::string& chave, size_t de, size_t n) {
  return de >= 1 && de - 1 < chave.size() ? chave.substr(de - 1, n) : std::string();
}

std::string TextoEmLinhas(const std::string& texto) {
  if (Trim(texto).empty()) return {};
  std::string out, parte;
  bool aspas = false;
  for (char c : texto) {
    // Quotes only switch the state and are dropped: a;"b;c" gives the lines a and b;c. Two ";" in
    // a row give an empty line, but a ";" at the end adds none.
    if (c == '"') {
      aspas = !aspas;
    } else if (c == ';' && !aspas) {
      out += parte + "\r\n";
      parte.clear();
    } else {
      parte += c;
    }
  }
  if (!parte.empty()) out += parte + "\r\n";
  return out;
}
