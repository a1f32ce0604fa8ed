#pragma once
// TdmCustVerdanta: the integration data module. Its data sets hold the integration settings
// (one row for the whole database: the folder XML files are read from, the folder processed
// files go to, the reading interval), the integration log with its detail lines, the company's
// price tables, the products of one table with their prices for legal entities and private
// persons, the states a table applies to, the list of states, and the products chosen in the
// product picker (in memory). The program makes its one instance, dmCustVerdanta, over the main
// connection right after the main data module; the price-table screen makes one of its own.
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
  TClientDataSet cdsConfigIntegracao, cdsLog, cdsLogDados;

  // The settings row (no company condition); true when there is one.
  bool getConfigIntegracao();
  // The detail lines of one log entry (LOGDADOS_FK_LOG), by time; true when there are any.
  bool getLogDados(int64_t idLog);

  // Items of a table, with PROD_CODIGO and PROD_DESCRICAO; true when there are any.
  bool getTabPrecoProduto(const std::string& idTabela);
  // Every state but "EX", by UF_ID; true when there are any.
  bool getUF();
  // States of a table, with UF_NOME and UF_SIGLA; true when there are any.
  bool getUFTabPreco(const std::string& idTabela);
};

// The program's instance (null until the start-up makes it).
extern TdmCustVerdanta* dmCustVerdanta;
