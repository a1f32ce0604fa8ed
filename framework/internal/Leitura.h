#pragma once
// Reading a selection on a connection, as the framework's operations do it: every row at once
// (values bound to the "?" markers), or the first column of the first row (null without one).

#include <string>
#include <vector>

#include "platform/data/TSQLQuery.h"

namespace kv_interno {

std::vector<TRow> Le(TDBConnection& c, const std::string& sql,
                     const std::vector<TDBValue>& valores = {});
TDBValue Primeiro(TDBConnection& c, const std::string& sql,
                  const std::vector<TDBValue>& valores = {});

}  // namespace kv_interno
