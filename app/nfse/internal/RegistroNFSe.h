#pragma once
// Rows of the NFS-e screens' reads as name -> value maps (column names in upper case), so the
// building of a document reads each column by its name. Every value is bound.

#include <map>
#include <string>
#include <vector>

#include "platform/data/TDBValue.h"

class TDBConnection;

namespace nfse_interno {

using TRegistro = std::map<std::string, TDBValue>;

std::vector<TRegistro> Registros(TDBConnection& c, const std::string& sql,
                                 const std::vector<TDBValue>& valores);
// The value of a column, null when the row has none of that name.
const TDBValue& Valor(const TRegistro& r, const std::string& coluna);
std::string Texto(const TRegistro& r, const std::string& coluna);  // trimmed, "" for null
TDecimal Numero(const TRegistro& r, const std::string& coluna);    // 0 for null
std::string SoDigitos(const std::string& s);
// A date as "DD/MM/YYYY"; "" for null.
std::string DataBR(const TDBValue& v);

}  // namespace nfse_interno
