#pragma once
// The INI form of one CT-e (models 57, 67 and 64): the plain-text form in which another program
// hands a transport document to the system, or gets it back, as named sections of "key=value"
// lines whose names are mostly the layout's tags. The collection's Conhecimento plugs it in
// (GerarCTeIni, LerArqIni).
//
// It shares the text conventions of the NF-e's INI form (dfe/core/NFeIniTexto.h): names
// without regard to case, the first block of a repeated section and the first line of a repeated
// key win; decimal comma without thousands separator, dates "dd/mm/yyyy", date-times
// "dd/mm/yyyy hh:nn:ss" and times "hh:nn:ss" whatever the machine; values that the line format
// would lose (line breaks, blanks at either end, "\xHH") written as "\xHH".
//
// Promises:
// - The document's own model and layout decide what is written and read (never the
//   component's settings, which the reader leaves alone).
// - What the writer writes, the reader reads back: every group the XML writer writes, so a
//   document written to INI and read back writes the same XML. Lists are numbered from 1 in
//   three digits (autXML and infCteComp in two); an entry of a list that ends on an empty key is
//   left out instead of hiding those after it.
// - The insurance of a CT-e OS is written once (Seg), that of a CT-e once (infSeg); the ICMS
//   situation once, in the section of the document's situation (ICMS45 for 40, 41 and 51).
//
// How it fails (the reader appends to lists and overwrites fields; nothing is cleared first):
// - RORIvUDuRezuzavev "CTe Inconsistente para gerar INI. Chave Inválida." from GerarCTeIni when
//   infCTe.Id is no valid access key; nothing is written.
// - RORIvUDuRezuzavev from the reader with "String INI informada não é válida.", "Arquivo: <name>
//   não encontrado.", and for content that cannot be taken: a code the field does not know, a
//   date or time that does not convert, a wagon number that is no whole number (each naming
//   section, key and value); and from GerarCTeIni for a list longer than its numbers reach.

#include <string>

#include "cte/model/pcteCTe.h"
#include "cte/model/pcteConversaoCTe.h"
#include "dfe/xml/pcnConversao.h"

namespace cte {

// What the reader takes from the component when the text does not say it.
struct TCTeIniConfig {
  TVersaoCTe VersaoDF = TVersaoCTe::ve400;  // infCTe versao
  TpcnTipoAmbiente Ambiente = TpcnTipoAmbiente::taHomologacao;
  TpcnTipoEmissao FormaEmissao = TpcnTipoEmissao::teNormal;
};

// The INI text of the document, lines ended by CR LF, no empty line; the document is not changed.
std::string GerarCTeIni(const TCTe& CTe);

// Fills the document from INI text, or from the file of that name when the argument does not
// hold "[", "]" and "=". True when read (faults raise, see above).
bool LerCTeIni(TCTe& CTe, const std::string& TextoOuArquivo, const TCTeIniConfig& Config = {});

}  // namespace cte
