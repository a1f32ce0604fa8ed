#pragma once
// NumeraNFe: gives an invoice its number and series, atomically in the database. The next number
// of the invoice's company is taken from its configuration (CONFIG_ULTIMO_NUMERO_NFE + 1, series
// CONFIG_SERIE_NFE), written back as used and stored in the invoice in one transaction of its
// own (procedure NUMERA_NFE): the configuration row stays locked until that commit, so two runs,
// two processes or two PCs never get the same number. An invoice that already has a number
// keeps it and its series, whatever the configuration says now.
//
// The connection must have no transaction open (the numbering commits on its own, so a number
// once given is never rolled back with later work). A lock conflict with a concurrent numbering
// is waited out and retried; other failures raise ENumeracaoNFe with the Portuguese text below
// followed by the database's message, and nothing is changed.

#include <cstdint>
#include <stdexcept>
#include <string>

class TDBConnection;

class ENumeracaoNFe : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TNumeroNFe {
  std::string Numero;
  std::string Serie;
};

TNumeroNFe NumeraNFe(TDBConnection& conexao, int64_t idNF);

// The same for an imported invoice (IMPORT_NF) of a company that numbers its imported invoices:
// it always takes the next number and the configured series, whatever number it had.
TNumeroNFe NumeraImpNF(TDBConnection& conexao, int64_t idImpNF);
