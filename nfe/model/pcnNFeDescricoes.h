#pragma once
// The upper-case texts that the DANFE prints for NF-e codes: the new-vehicle details, the firearm
// type and the freight modality. Each text is the code, a hyphen and the name; a code outside a
// table gives the code followed directly by "NÃO DEFINIDO" or "NÃO DEFINIDA" (see each function).
// Fixed tables, no state, nothing raises.

#include <string>

#include "nfe/model/pcnConversaoNFe.h"

// tpRest: "0-NÃO HÁ" ... "9-OUTRAS"; other codes: the code + "NÃO DEFINIDO".
std::string RestricaoVeiculoDescricao(int tpRest);
// cCorDENATRAN read as an integer: "01-AMARELO" ... "16-FANTASIA"; other: the text + "NÃO
// DEFINIDA".
std::string CorDenatranDescricao(const std::string& cCorDENATRAN);
std::string CondicaoVeiculoDescricao(TpcnCondicaoVeiculo condVeic);
// "R" and "N" exactly; anything else "NÃO DEFINIDA" alone.
std::string VINDescricao(const std::string& VIN);
// espVeic: "01-PASSAGEIRO" ... "07-COLEÇÃO"; other codes: the code + "NÃO DEFINIDA".
std::string EspecieVeiculoDescricao(int espVeic);
// tpVeic: "01-BICICLETA" ... "26-MOTOR-CASA"; other codes: the code + "NÃO DEFINIDO".
std::string TipoVeiculoDescricao(int tpVeic);
// tpComb read as an integer: "01-ÁLCOOL" ... "18-GASOLINA/ELÉTRICO"; other: the text + "NÃO
// DEFINIDO".
std::string CombustivelVeiculoDescricao(const std::string& tpComb);
std::string TipoOperacaoDescricao(TpcnTipoOperacao tpOP);
std::string TipoArmaDescricao(TpcnTipoArma tpArma);
// The freight label; the first two modalities read differently from layout 4.00 on.
std::string ModalidadeFreteDescricao(TpcnModalidadeFrete modFrete, TpcnVersaoDF Versao);
