#pragma once
// Helpers private to the certificate and signing units: XML declaration handling and the CNPJ and
// CPF check digits.

#include <string>
#include <string_view>

#include "dfe/core/ZEVaVArSSL.h"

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

}  // namespace zevavar_ssl
