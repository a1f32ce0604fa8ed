/*
 * Subtracts the dump of an empty tree from that of the given one by looking up whole lines in a
 * set, built once on the first call.
 */
#include "cte/model/testsupport/CTeDespejoResumo.h"

#include <sstream>
#include <unordered_set>

#include "cte/model/testsupport/CTeDespejo.h"

std::string DespejarCTeResumo(const cte::TCTe& CTe) {
  static const std::unordered_set<std::string> novo = [] {
    cte::TCTe vazio;
    std::unordered_set<std::string> linhas;
    std::istringstream s(DespejarCTe(vazio));
    for (std::string l; std::getline(s, l);) linhas.insert(l);
    return linhas;
  }();
  std::string r;
  std::istringstream s(DespejarCTe(CTe));
  for (std::string l; std::getline(s, l);)
    if (!novo.count(l)) r += l + "\n";
  return r;
}
