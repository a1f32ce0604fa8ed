#pragma once
// The printing forms the DANFE and DACTE data share: CNPJ/CPF, CEP, telephone, dates, money,
// municipality names without accents. Brazilian separators whatever the machine's locale.

#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/Decimal.h"

// 14 digits as a CNPJ, any other count padded to 11 as a CPF; empty stays empty.
std::string DANFeCNPJouCPF(std::string_view doc);
// Always a CNPJ: padded to 14 digits (empty gives the all-zero CNPJ).
std::string DANFeCNPJ(std::string_view doc);
std::string DANFeCPF(std::string_view doc);
std::string DANFeCEP(int cep);
std::string DANFeFone(std::string_view fone);
std::string DANFeData(const TDateTime& d);               // DD/MM/YYYY
std::string DANFeDataHora(const TDateTime& d);           // DD/MM/YYYY hh:nn:ss
std::string DANFeMoeda(const TDecimal& v);               // 1.234,50
std::string DANFeMascara(const TDecimal& v, int casas);  // grouped, n places
std::string RemoverAcentosMaiusculas(std::string_view s);
std::string SubstituirTodos(std::string s, std::string_view de, std::string_view para);
// The bytes of a logo: the file named by `logo` when it is a file, otherwise `logo` itself (a
// logo given as image data).
std::string BytesDoLogo(const std::string& logo);
// "dd/mm/yyyy hh:nn:ss" (the time may be left out); zero when it does not read.
TDateTime LerDataHoraBR(std::string_view s);
