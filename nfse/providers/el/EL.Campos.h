#pragma once
// The groups of EL's own layout that its writer and its reader go through alike (element, field,
// sizes, occurrence), so the reader reads every element the writer writes, under its name.

#include <string>

#include "nfse/core/TNFSe.h"

namespace el_campos {

struct TCampoEndereco {
  const char* Tag;
  std::string TEndereco::*Campo;
  int Min, Max, Ocorr;
  bool Digitos;  // only the digits are written
};
inline const TCampoEndereco kEndereco[] = {
    {"LogradouroTipo", &TEndereco::TipoLogradouro, 1, 125, 0, false},
    {"Logradouro", &TEndereco::Endereco, 1, 125, 0, false},
    {"LogradouroNumero", &TEndereco::Numero, 1, 10, 0, false},
    {"LogradouroComplemento", &TEndereco::Complemento, 1, 60, 0, false},
    {"Bairro", &TEndereco::Bairro, 1, 60, 0, false},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio, 7, 7, 0, true},
    {"Municipio", &TEndereco::xMunicipio, 1, 100, 0, false},
    {"Uf", &TEndereco::UF, 2, 2, 1, false},
    {"Cep", &TEndereco::CEP, 8, 8, 0, true},
};

// The totals, four places each.
struct TCampoValor {
  const char* Tag;
  TDecimal TValores::*Campo;
  int Ocorr;
};
inline const TCampoValor kValores[] = {
    {"ValorServicos", &TValores::ValorServicos, 1},
    {"ValorDeducoes", &TValores::ValorDeducoes, 0},
    {"ValorPis", &TValores::ValorPis, 0},
    {"ValorCofins", &TValores::ValorCofins, 0},
    {"ValorInss", &TValores::ValorInss, 0},
    {"ValorIr", &TValores::ValorIr, 0},
    {"ValorCsll", &TValores::ValorCsll, 0},
    {"ValorIss", &TValores::ValorIss, 0},
    {"ValorOutrasRetencoes", &TValores::OutrasRetencoes, 0},
    {"ValorLiquidoNfse", &TValores::ValorLiquidoNfse, 0},
    {"ValorIssRetido", &TValores::ValorIssRetido, 0},
    {"OutrosDescontos", &TValores::OutrosDescontos, 0},
};

}  // namespace el_campos
