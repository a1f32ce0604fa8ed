#pragma once
// ConfereNFe: the local check the emission runs on each invoice before it gives it a number. It
// looks for what the document builder or SEFAZ would refuse and the operator mends on the
// invoice's forms: no operation, no recipient, no item, and per item the product, quantity,
// unit value, CFOP, the tax situations the builder needs (CST ICMS, or CSOSN under the simplified
// regime; CST PIS, CST COFINS), the product's NCM and the goods' origin. Each problem is told in
// the forms' own words with the label of the field: "Item 1 (MES-01) - CST PIS: Selecione CST PIS
// para Item.". Empty when nothing was found.
//
// It only reads (on the connection given) and raises only what the database raises; an invoice
// that does not exist gives no problem (the run reports it as missing).

#include <cstdint>
#include <string>
#include <vector>

class TDBConnection;

std::vector<std::string> ConfereNFe(TDBConnection& conexao, int64_t idNF);
