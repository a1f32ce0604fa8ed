#pragma once
// A small, schema-valid NF-e of layout 4.00 filled in the model, and the official-schema referee,
// shared by the reader and authorised-invoice tests.

#include <string>

#include "nfe/model/pcnNFe.h"

// Issuer, recipient, one simple item, totals, no freight and one cash payment; dummy signature
// values, so that the writer writes the Signature group.
void PreencherNFeExemplo(TNFe& n);

// The identification of that note: São Paulo, model 55 series 1 number 1, an outgoing sale to a
// final consumer present, issued 2020-01-15 10:30.
void PreencherIdeExemplo(TIde& Ide);

// The writer's simple sale of layout `versao`: normal-regime issuer in São Paulo, one product
// (item 1, ICMS 00 on 100.25, PIS and COFINS 07) and its totals; no transport, payment or
// signature, which each test adds as it needs.
void PreencherVendaUmItem(TNFe& n, double versao);

// Adds to that sale the items of the older layouts (a good with ST passed on to the destination
// state, a service and the old product groups), volumes, one instalment and the service totals.
void PreencherItensAntigos(TNFe& n);

// Fixes the offsets written after date-times to -03:00 on the calling thread.
void FixarFusoDosTestes();

// xmllint --schema of the official NF-e schema file `esquema`; empty when the text validates,
// otherwise xmllint's report.
std::string ValidarNoEsquemaNFe(const std::string& xml, const std::string& esquema);
