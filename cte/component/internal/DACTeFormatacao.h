#pragma once
// The text forms only the DACTE data use; the ones the DANFE shares are in DANFeFormatacao.h.

#include <string>
#include <string_view>

// 99999-999 with zeros on the left; empty for a code of zero or less.
std::string TextoCEP(int cep);
// Upper case without accents; blanks, hyphens, digits and letters stay, other ASCII goes, any
// other character becomes a blank ("Pau-d'Arco" gives "PAU-DARCO").
std::string NormalizarNomeMunicipio(std::string_view nome);
// The characters of `valor` placed into the '#' places of `mascara`, its other characters
// copied; places left over stay blank.
std::string FormatarMascaraEdicao(std::string_view valor, std::string_view mascara);
// A number written with `digitos` digits, zeros on the left; a text that is not a whole number
// (a received document's free text) comes back as it is.
std::string NumeroComZeros(const std::string& texto, int digitos);
// `n` characters from position `de` (counted from 1) of an access key; what the key lacks is
// left out.
std::string ParteDaChave(const std::string& chave, size_t de, size_t n);
// The text split at every ";" (a part in double quotes stays whole), each part ended by CR LF;
// a blank text gives the empty text.
std::string TextoEmLinhas(const std::string& texto);
