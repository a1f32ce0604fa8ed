#pragma once
// The check of the issuer's signature in a document the authority delivered: the signed element
// is taken alone (the authority's own signature of its reply part is not the issuer's, and the
// checker takes one signature per document) and verified; any failure, an exception of the
// checker included, is a false with its reason.
//
// Private to cte/component.

#include <string>

class TDFeSSL;

namespace ctews {

// `raiz`: the signed document element ("CTe", "eventoCTe"...); `inf`: the signed element.
bool ConferirAssinaturaRecebida(TDFeSSL& SSL, const std::string& Xml, const std::string& raiz,
                                const std::string& inf, std::string& Msg);

}  // namespace ctews
