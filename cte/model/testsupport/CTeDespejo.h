#pragma once
// A text of every field of a CT-e tree, one "path=value" line each (ide.cUF=35,
// infCTeNorm.infDoc.infNF[0].nRoma=..., and "path#=n" with the item count of each list), in the
// tree's order: for golden files of the reader and for "the same tree" checks after a round trip,
// where a difference names its field. Enumerations are written as their ordinal, amounts in their
// shortest exact form, dates as yyyy-mm-ddThh:nn:ss (empty when not set), line breaks in a value
// as \n and \r. TProcCTe gives its protocol fields and texts, TSignature its four values; no
// generator.
//
// Every field of pcteCTe.h is here: a field added there must be added here (the test of this
// helper compares it with the fully filled tree of CTeExemplo).

#include <string>

#include "cte/model/pcteCTe.h"

std::string DespejarCTe(const cte::TCTe& CTe);
