#pragma once
// The dump of DespejarCTe without what a new document already holds: only the lines whose
// "path=value" a freshly constructed TCTe does not have (the filled fields, every line of a list
// item, the counts of lists that are not empty), in the tree's order. Golden files of the reader
// stay short and say what the document carried; a field set when it should not be, or left at
// its default when it should not be, shows as a line too many or too few.

#include <string>

#include "cte/model/pcteCTe.h"

std::string DespejarCTeResumo(const cte::TCTe& CTe);
