#pragma once
// TRetEventoCTe: the reader of CT-e event XML. It takes a text holding an event ("eventoCTe" or
// "evento"), a reply ("retEnvEvento", "retEventoCTe" or "retEvento") or both (a processed
// event) and fills InfEvento, the signature values and the results (appended to retEvento; a
// reply without infEvento gives one empty result). LerXml is true when an event or a reply was
// found and read without error; an error while reading (a malformed date) gives false, keeping
// what was read before it, and Encontrado() still says whether anything was found.

#include <cstdint>
#include <string>

#include "cte/component/pcteEventoCTe.h"
#include "dfe/xml/pcnLeitor.h"
#include "dfe/xml/pcnSignature.h"

namespace cte {

class TRetEventoCTe {
 public:
  TLeitor Leitor;
  int64_t idLote = 0;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  TInfEvento InfEvento;
  TRetInfEventoCollection retEvento;
  std::string XML;
  TSignature signature;

  bool LerXml();
  bool Encontrado() const { return FEncontrado; }

 private:
  bool FEncontrado = false;
};

}  // namespace cte
