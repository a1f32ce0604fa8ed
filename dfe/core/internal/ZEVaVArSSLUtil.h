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

// The checks both signing back ends make around a signature that verifies, so that they give
// the same verdicts. "" when the signature's Reference designates the element named infElement
// (any element when infElement or the URI is empty), else the reason.
std::string ConferirElementoAssinado(xmlDocPtr doc, const TAssinaturaLida& lida,
                                     xmlNodePtr assinado, const std::string& infElement);
// "" when the signing certificate of the signature may sign for the issuer of `assinado`: its
// CNPJ root (8 digits) is the issuer's, as SEFAZ requires (a CPF certificate signs for its
// holder's companies; a SEFAZ reply is signed by the authority), and, when `pastaACs` holds
// authority certificates, its chain leads to one of them (an empty folder: no chain check).
// Otherwise the reason.
std::string ConferirAssinante(const TAssinaturaLida& lida, xmlNodePtr assinado,
                              const std::string& pastaACs);

}  // namespace zevavar_ssl
