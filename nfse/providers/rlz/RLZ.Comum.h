#pragma once
// What RLZ's reader and provider share to read its documents: children by local name and
// their trimmed texts.

#include <string>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/ZUZaUtil.h"

namespace rlz {

using No = const TZUZaXmlNode*;

inline No Filho(No n, const std::string& nome) {
  return n ? n->Childrens().FindAnyNs(nome) : nullptr;
}
inline std::string Texto(No n, const std::string& nome) {
  No f = Filho(n, nome);
  return f ? Trim(f->Content()) : "";
}

}  // namespace rlz
