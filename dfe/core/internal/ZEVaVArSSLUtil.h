#pragma once
// Helpers private to the certificate and signing units: XML declaration handling and the CNPJ and
// CPF check digits.

#include <libxml/tree.h>

#include <string>
#include <string_view>

#include "dfe/core/ZEVaVArSSL.h"

struct TAssinaturaLida;

namespace zevavar_ssl {

// "encoding" followed later by "utf-8" within the first 50 characters, case ignored.
bool DeclaraUTF8(std::string_view xml);
// The declaration (from the first "<?" to the next "?>"), or empty.
std::string DeclaracaoXml(std::string_view xml);
// The text without its declaration (and the blanks after it).
std::string RemoverDeclaracao(std::string_view xml);
// The text with its CR and LF removed: both signing back ends sign the document without breaks.
std::string SemQuebras(const std::string& s);
std::string SomenteNumeros(std::string_view s);
std::string Minusculas(std::string_view s);
// "" when valid, otherwise the reason.
std::string MotivoCNPJInvalido(const std::string& cnpj);
std::string MotivoCPFInvalido(const std::string& cpf);
bool CNPJValido(const std::string& cnpj);
bool CPFValido(const std::string& cpf);

// A name given with a prefix ("ns:infNFe") cut after the colon.
std::string SemPrefixo(const std::string& nome);

// The element a new signature references, and its identifying attribute's value (IdAttr, "Id"
// when empty), read from the parsed document: the signed element itself (the first infElement
// from the root), or, with no infElement, the first element carrying the attribute at or under
// docElement (the root when empty). Null with `id` empty when that element has no such
// attribute: the whole document is signed.
xmlNodePtr ElementoAssinado(xmlNodePtr raiz, const std::string& docElement,
                            const std::string& infElement, const std::string& IdAttr,
                            std::string& id);

// The text escaped for an attribute value between double quotes.
std::string EscaparAtributo(const std::string& s);

// The checks both signing back ends make around a signature, so that they give the same
// verdicts. First, right after the signature's structure is read: "" when infElement is empty or
// the Reference URI is "#" followed by the Id of the infElement element (the first from the
// root), else the reason; a whole-document reference (URI "") never stands for infElement.
std::string ConferirElementoAssinado(xmlDocPtr doc, const TAssinaturaLida& lida,
                                     const std::string& infElement);
// "" when the signing certificate of the signature may sign for the issuer of `assinado`: for a
// CNPJ issuer, a CNPJ certificate of the same root (8 digits), as SEFAZ requires (a CPF
// certificate does not sign for a company); for a CPF issuer, that holder's certificate (a SEFAZ
// reply is signed by the authority, though it names the issuer); and, when `pastaACs` holds
// authority certificates, its chain leads to one of them (an empty folder: no chain check).
// Otherwise the reason.
std::string ConferirAssinante(const TAssinaturaLida& lida, xmlNodePtr assinado,
                              const std::string& pastaACs);

}  // namespace zevavar_ssl
