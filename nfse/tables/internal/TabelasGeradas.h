#pragma once
// The constant tables that the build generates from the repository's reference data (data/) with
// tools/gerar_tabelas.py, which checks them before it writes them. Private to nfse/tables.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nfse_tabelas {

// One municipality: its IBGE code and its TOM (SIAFI) code, 1 to 9997.
struct TMunicipioTOM {
  std::int32_t IBGE;
  std::int16_t TOM;
};
// The municipalities of one state: kMunicipios[Inicio .. Inicio + Quantidade), codes De to Ate.
struct TParteUF {
  std::int8_t CodigoUF;
  std::int32_t De;
  std::int32_t Ate;
  std::uint16_t Inicio;
  std::uint16_t Quantidade;
};
// A sub-item NN.SS of the service list as NN * 100 + SS, with its description (UTF-8).
struct TItemServico {
  std::int32_t Codigo;
  std::string_view Descricao;
};
struct TPais {
  std::int32_t CodigoBACEN;
  char ISO[3];
};

inline constexpr std::size_t kQuantidadeMunicipios = 5570;
inline constexpr std::size_t kQuantidadePartesUF = 27;
inline constexpr std::size_t kQuantidadeTOM = 9998;  // codes 0 .. 9997
inline constexpr std::size_t kQuantidadeItensServico = 208;
inline constexpr std::size_t kQuantidadePaises = 248;

// Sorted by IBGE code; the parts in the order of the state codes, the Federal District last.
extern const TMunicipioTOM kMunicipios[kQuantidadeMunicipios];
extern const TParteUF kPartesUF[kQuantidadePartesUF];
// The IBGE code of each TOM code; 0 where no municipality has the code.
extern const std::int32_t kIBGEPorTOM[kQuantidadeTOM];
// Sorted by code.
extern const TItemServico kItensServico[kQuantidadeItensServico];
// Sorted by BACEN code.
extern const TPais kPaises[kQuantidadePaises];

}  // namespace nfse_tabelas
