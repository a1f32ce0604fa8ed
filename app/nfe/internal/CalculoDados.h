#pragma once
// The rows of the invoice screens as the records of the totals pass and of the item tax rules:
// the invoice row, its current item row and its fiscal operation read into the plain records,
// and the records written back into the rows (which must be editing or inserting). A column the
// set does not hold is skipped; a null reads as zero or an empty text.

#include <string>
#include <utility>
#include <vector>

#include "app/nfe/TCalculoNFe.h"
#include "app/nfe/TRegrasImpostoItem.h"
#include "platform/data/TClientDataSet.h"

class Tdm;

namespace calculodados {

TItemCalculoNFe LeItem(TClientDataSet& prod);
void GravaItem(const TItemCalculoNFe& item, TClientDataSet& prod);

TNFCalculo LeNF(TClientDataSet& nf);
// Writes the totals the pass computes (never the charges the operator typed).
void GravaTotais(const TNFCalculo& nf, TClientDataSet& cds);

TOperacaoCalculoNFe LeOperacao(TClientDataSet& of, Tdm& dm);
TOperacaoItemNFe LeOperacaoItem(TClientDataSet& of);

// The rate lookups of the main data module.
TFontesAliquotasNFe Fontes(Tdm& dm);

// Text of a field, "" for a null or a missing column.
std::string Texto(TClientDataSet& c, const std::string& campo);
TDecimal Valor(TClientDataSet& c, const std::string& campo);

// Closes the set, gives it the statement and its bound values, and opens it again.
void Reabre(TClientDataSet& c, const std::string& sql,
            const std::vector<std::pair<std::string, TDBValue>>& p = {});

}  // namespace calculodados
