/*
 * Formats a date and time by handing it to DataHoraDoLog.
 */
#include "nfe/component/internal/NFeWSTexto.h"

#include "dfe/core/ZEVaVArUtil.h"

namespace nfews {

std::string DataHoraTexto(const TDateTime& d) { return DataHoraDoLog(d); }

}  // namespace nfews
