#pragma once
// The two forms of service code the NFS-e layouts carry, and the conversion between them: the
// national taxation code (cTribNac of the national standard: 6 digits, item, sub-item and the
// national subdivision, "010501") and the sub-item of the LC 116 list (ItemListaServico of the
// ABRASF layouts and most municipal ones: "01.05", written by each writer in its own way).
//
// A national code names exactly one sub-item (its first four digits), so it converts to the item
// form; an item names no subdivision, so it has no national code. Pure functions, no state.

#include <optional>
#include <string>
#include <string_view>

enum class TFormaCodigoServico : unsigned char {
  fcsItemLC116,           // "01.05": the sub-item of the LC 116 list
  fcsTributacaoNacional,  // "010501": the national taxation code
};

// The six digits of a code written as the national taxation code ("010501" or "01.05.01",
// blanks around allowed); nullopt for any other text.
std::optional<std::string> CodigoTributacaoNacional(std::string_view ACodigo);

// "NN.SS" of a code written as an LC 116 sub-item ("01.05", "1.05", "0105", "105"); nullopt for
// any other text and for a number that is no sub-item of the list.
std::optional<std::string> ItemLC116(std::string_view ACodigo);

// The code a provider of that form gets for the code of a service:
// - item form: a national code becomes its sub-item ("010501" -> "01.05"); any other text goes
//   as it is (the writers format items; a municipality's own code stays what it was);
// - national form: the six digits of a national code.
// nullopt when there is no exact code of the form: an item, or a national code of a sub-item the
// list does not have, for the item form's conversion.
std::optional<std::string> CodigoServicoParaForma(std::string_view ACodigo,
                                                  TFormaCodigoServico AForma);

// How the form is named to the operator: "código de tributação nacional de 6 dígitos (item,
// subitem e desdobro; ex.: 010501)" or "item da lista de serviços da LC 116 (ex.: 01.05)".
std::string DescricaoFormaCodigoServico(TFormaCodigoServico AForma);
