#pragma once
// Test helpers of the CT-e model, shared with the tests of the folders above it: the fixtures of
// cte/model/testdata, the official schemas through xmllint, and a document with every group and
// every list filled.

#include <string>

#include "cte/model/pcteCTe.h"

// The bytes of cte/model/testdata/<Nome>, found from any test folder.
std::string LerFixtureCTe(const std::string& Nome);

// Empty when xmllint validates the text against Schemas/CTe/<Esquema>; otherwise its report.
std::string ValidarNoEsquemaCTe(const std::string& Xml, const std::string& Esquema);

// Fills every field of the tree with a value that is not its default and every list with two
// items, each item's own lists included; texts are long enough to live on the heap. Not a valid
// document (all modals and all models at once): a tree to destroy, copy field by field or dump.
void PreencherCTeCompleto(cte::TCTe& CTe);
