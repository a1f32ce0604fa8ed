#pragma once
// The parts of the INI form of a note, written with the field readers and writers of
// dfe/core/NFeIniCampos.h, and the note's reader that carries the component's defaults.

#include <string>

#include "dfe/core/NFeIniCampos.h"
#include "nfe/component/ZUZaNFeIni.h"

namespace nfeini {

// The note's reader: the fields' reader with the component's defaults for the note.
class TLeitor : public TLeitorCampos {
 public:
  TLeitor(const TIniLida& Ini, const TNFeIniConfig& Config) : TLeitorCampos(Ini), Config(Config) {}

  const TNFeIniConfig& Config;
};

// The three parts of the form, each writing and reading its own sections.
void EscreverCabecalho(TEscritor& W, const TNFe& NFe);
void EscreverAutXML(TEscritor& W, const TNFe& NFe);
void LerCabecalho(TLeitor& L, TNFe& NFe);
void EscreverItens(TEscritor& W, const TNFe& NFe);
void LerItens(TLeitor& L, TNFe& NFe);
void EscreverTotais(TEscritor& W, const TNFe& NFe);
void LerTotais(TLeitor& L, TNFe& NFe);

// The ICMS situation as the reader takes it back: the partition, ST-transfer, other state and
// simplified-regime values by the codes that name them alone.
std::string CodigoCSTIcmsIni(TpcnCSTIcms CST);

}  // namespace nfeini
