#pragma once
// A small, schema-valid NF-e of layout 4.00 filled in the model, and the official-schema referee,
// shared by the reader and authorised-invoice tests.

#include <string>

#include "nfe/model/pcnNFe.h"

// Issuer, recipient, one simple item, totals, no freight and one cash payment; dummy signature
// values, so that the writer writes the Signature group.
void PreencherNFeExemplo(TNFe& n);

// Fixes the offsets written after date-times to -03:00 on the calling thread.
void FixarFusoDosTestes();

// xmllint --schema of the official NF-e schema file `esquema`; empty when the text validates,
// otherwise xmllint's report.
std::string ValidarNoEsquemaNFe(const std::string& xml, const std::string& esquema);
