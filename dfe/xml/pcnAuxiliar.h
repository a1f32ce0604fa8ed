#pragma once
// Auxiliary functions shared by every fiscal-document layout: the states and their IBGE codes,
// the escaping of field text for XML and its reverse, the check digits of the access key and of
// the public registers (IBGE municipality, BACEN country, SUFRAMA), the readers that take an
// access key apart, the forbidden random codes, and a few text functions. None keeps state and
// none raises: a conversion that fails gives 0, an empty text or false.

#include <string>
#include <string_view>

#include "platform/Decimal.h"

// --- States ------------------------------------------------------------------------------------

// Acronym of an IBGE state code; "DF" also for 90 and 91; empty for any other code.
std::string SiglaDoCodigoUF(int CodigoUF);
// IBGE code of an upper-case acronym; 0 for "EX", lower case and unknown acronyms.
int CodigoDaSiglaUF(std::string_view SiglaUF);
// The 27 state codes, 90 and 91.
bool CodigoUFValido(int CodigoUF);
// The 27 acronyms and "EX" (abroad), upper case only.
bool UFValida(std::string_view SiglaUF);

// --- XML text ----------------------------------------------------------------------------------

// Field text ready for an XML element: accents removed when asked, characters outside
// Windows-1252 as "?", the five XML specials escaped (apostrophe as "&#39;"), runs of blanks
// collapsed when asked, line breaks replaced by `QuebraLinha` when asked, and the ends trimmed.
std::string PrepararTextoXML(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos,
                             bool SubstituirQuebrasLinha = true,
                             std::string_view QuebraLinha = ";");
// Printable ASCII with nothing to escape, no blank at an end nor two in a row: a text that
// PrepararTextoXML gives back as it is, whatever it is asked. `AcimaDeASCII`: bytes beyond
// ASCII pass too (a text that may only want its accents removed).
bool TextoXMLSimples(std::string_view Texto, bool AcimaDeASCII = false);
// An element or attribute value as plain text: the first CDATA section unwrapped (nothing else
// decoded then), or else every entity and character reference decoded once; ends trimmed.
std::string DecodificarTextoXML(std::string_view Texto);

// --- Check digits and codes --------------------------------------------------------------------

// Check digit of the first 43 digits of `Chave` (non-digits ignored); true only when the text
// holds exactly 43 digits. With fewer, Digito is 0.
bool CalcularDigitoChaveAcesso(int& Digito, std::string_view Chave);
// 44 digits, right check digit, valid state, valid year-month, valid CNPJ or CPF of the issuer.
bool ValidarChaveAcesso(std::string_view Chave);
// Four digits whose last two are a month 01-12.
bool ValidarAAMM(std::string_view AAMM);
// 1 when the BACEN code is in the built-in list, 0 when it is not but its check digit holds,
// -1 otherwise.
int ValidarCodigoPais(int CodigoPais);
// An item of the national service list as an integer (1.01 as 101).
bool CodigoListaServicoValido(int Codigo);
// An IBGE municipality code (9999999, abroad, included).
bool CodigoMunicipioValido(int CodigoMunicipio);
bool InscricaoSuframaValida(std::string_view Inscricao);
// Model of a referenced paper invoice: 1 below layout 4.00; 1 or 2 from 4.00 on.
bool ModeloNFReferenciadaValido(int Modelo, double Versao);

// The document validator's answers.
bool CPFValido(std::string_view CPF);
bool CNPJValido(std::string_view CNPJ);
// CNPJ check when the text has more than 11 digits, else CPF check.
bool CNPJCPFValido(std::string_view Documento);
bool InscricaoEstadualValida(std::string_view IE, std::string_view SiglaUF);
bool GTINValido(std::string_view GTIN);
bool PrefixoGTINValido(std::string_view GTIN);

// A drawn numeric code of `Digitos` (7 or 8) digits is allowed when it differs from the document
// number and from the 20 forbidden codes of that length.
bool CodigoNumericoPermitido(int CodigoNumerico, int NumeroDocumento, int Digitos);

// --- Access-key readers (positions of the 44-digit key) ----------------------------------------

// Characters 21-22 of the text as given.
std::string ModeloDaChave(std::string_view Chave);
// The rest drop every non-digit first; 0 when the part is missing or not numeric.
int CodigoUFDaChave(std::string_view Chave);
int SerieDaChave(std::string_view Chave);
int CodigoNumericoDaChave(std::string_view Chave);
int TipoEmissaoDaChave(std::string_view Chave);
int DigitoDaChave(std::string_view Chave);
// The issuer's CNPJ (14 digits from 7) or CPF (11 digits from 10), chosen by model, emission
// type and series.
std::string CNPJCPFDaChave(std::string_view Chave);

// --- Numbers ---------------------------------------------------------------------------------

// The value LerDecimalOuZero gives for a field's text (0 when it is not a number). Plain text
// such as "-12.50" is read in place; anything else goes the general way.
TDecimal LerDecimalCampo(std::string_view Texto);

// --- Text functions ----------------------------------------------------------------------------

// 1-based position of `SubTexto` in `Texto` at or after `Inicio`; 0 when absent or empty.
int PosicaoTextoAPartirDe(std::string_view SubTexto, std::string_view Texto, int Inicio);
// True when the text starts with one of the non-empty items of "|item|item|".
bool TextoIniciaComItemDaLista(std::string_view Texto, std::string_view Lista);
// Not empty and only the digits 0-9.
bool TextoNumerico(std::string_view Texto);
// The number left-filled with "0" to `Largura`; a longer number keeps its rightmost characters.
std::string IntParaTextoComZeros(int Numero, int Largura);

// Chooses between two values in one expression.
template <typename T>
T IIfVariant(bool Condicao, const T& Verdadeiro, const T& Falso) {
  return Condicao ? Verdadeiro : Falso;
}
