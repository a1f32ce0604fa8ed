#pragma once
// What a referee command prints, for the tests of any folder. Header-only.

#include <cstdio>
#include <string>

namespace teste {

// The standard output of a shell command (binary safe); empty when it cannot start. The exit
// status is not looked at: the caller judges the output. The command is built by the test from
// fixed words and its own paths only.
inline std::string SaidaDoComando(const std::string& comando) {
  std::string saida;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return saida;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
  pclose(p);
  return saida;
}

}  // namespace teste
