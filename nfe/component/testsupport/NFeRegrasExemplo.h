#pragma once
// Notes that break no local business rule at the fixed test clock, for the rule tests and for
// the collection's tests: a NF-e 4.00 of a sale inside São Paulo and an NFC-e 4.00 at the counter.
// A test breaks one thing and calls AtualizarChaveRegras so that the key follows the fields.

#include "nfe/component/ZUZaNFeRegrasNegocios.h"
#include "nfe/model/pcnNFe.h"

// The clock the examples are built for: 2026-12-10 10:30 (SEFAZ receives at 10:35).
TDateTime AgoraRegrasExemplo();
// São Paulo, homologation, normal emission, that clock.
TParametrosRegrasNFe ParametrosRegrasExemplo();

// NF-e model 55 number 1 issued 10:00: one item (CFOP 5102, ICMS 00 18% on 100.00, PIS 1.65,
// COFINS 7.60, "SEM GTIN"), totals that match, no freight, one cash payment of 100.00.
void PreencherNFeRegrasExemplo(TNFe& n);
// The same sale as NFC-e model 65 issued 10:29 to an unidentified consumer, DANFE NFC-e.
void PreencherNFCeRegrasExemplo(TNFe& n);

// infNFe Id := "NFe" + the 44-digit key of the fields (state, year and month, issuer, model,
// series, number, emission type, code) with its check digit.
void AtualizarChaveRegras(TNFe& n);
