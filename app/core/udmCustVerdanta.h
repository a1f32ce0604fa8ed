#pragma once
// TdmCustVerdanta: the price-table data module. Its data sets hold the company's price tables,
// the products of one table with their prices for legal entities and private persons, the
// states a table applies to, the list of states, and the products chosen in the product picker
// (in memory). Created by the price-table screen over the main connection and freed with it.
//
// The loaders take the table id as decimal text (an empty or odd text matches no row); every
// value reaches the database as a bound parameter.

#include <string>

#include "platform/data/TClientDataSet.h"

class TdmCustVerdanta {
 public:
  explicit TdmCustVerdanta(TDBConnection& conexao);
  TdmCustVerdanta(const TdmCustVerdanta&) = delete;
  TdmCustVerdanta& operator=(const TdmCustVerdanta&) = delete;

  TClientDataSet cdsTabelaPreco, cdsTabPrecoProduto, cdsTempProd, cdsUF, cdsUFTabPreco;

  // Items of a table, with PROD_CODIGO and PROD_DESCRICAO; true when there are any.
  bool getTabPrecoProduto(const std::string& idTabela);
  // Every state but "EX", by UF_ID; true when there are any.
  bool getUF();
  // States of a table, with UF_NOME and UF_SIGLA; true when there are any.
  bool getUFTabPreco(const std::string& idTabela);
};
