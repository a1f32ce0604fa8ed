/*
 * Recognises service codes by their shape and converts the national form to the item form, never
 * the reverse. CodigoServicoParaForma tries the text as a national code first. For the item form,
 * the first four digits of that code then go through ItemLC116, which accepts a number only when
 * ItemListaServicoDescricao has a description for it.
 */
#include "nfse/tables/CodigoServicoNFSe.h"

#include <algorithm>

#include "nfse/tables/ItemListaServico.h"
#include "platform/ZUZaUtil.h"

namespace {

bool Digitos(std::string_view s) {
  // std::all_of is true for an empty range, so empty text is refused here; ItemLC116 relies on
  // that before it calls std::stoi.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> CodigoTributacaoNacional(std::string_view ACodigo) {
  const std::string_view c = TrimView(ACodigo);
  if (c.size() == 6 && Digitos(c)) return std::string(c);
  // The length test comes first and keeps the indexing and the substr calls inside the text.
  if (c.size() == 8 && c[2] == '.' && c[5] == '.' && Digitos(c.substr(0, 2)) &&
      Digitos(c.substr(3, 2)) && Digitos(c.substr(6, 2)))
    return std::string(c.substr(0, 2)) + std::string(c.substr(3, 2)) + std::string(c.substr(6, 2));
  return std::nullopt;
}

std::optional<std::string> ItemLC116(std::string_view ACodigo) {
  const std::string_view c = TrimView(ACodigo);
  std::string item, subitem;
  const std::size_t ponto = c.find('.');
  if (ponto == std::string_view::npos) {
    if (!Digitos(c) || c.size() < 3 || c.size() > 4) return std::nullopt;
    item = std::string(c.substr(0, c.size() - 2));
    subitem = std::string(c.substr(c.size() - 2));
  } else {
    item = std::string(c.substr(0, ponto));
    subitem = std::string(c.substr(ponto + 1));
    if (!Digitos(item) || item.size() > 2 || !Digitos(subitem) || subitem.size() != 2)
      return std::nullopt;
  }
  if (item.size() == 1) item = "0" + item;
  // The list is asked without a leading zero: "01" and "05" make 1 * 100 + 5, so "105".
  if (ItemListaServicoDescricao(std::to_string(std::stoi(item) * 100 + std::stoi(subitem))).empty())
    return std::nullopt;
  return item + "." + subitem;
}

std::optional<std::string> CodigoServicoParaForma(std::string_view ACodigo,
                                                  TFormaCodigoServico AForma) {
  const std::optional<std::string> nacional = CodigoTributacaoNacional(ACodigo);
  if (AForma == TFormaCodigoServico::fcsTributacaoNacional) return nacional;
  // This text goes back untrimmed, blanks included.
  if (!nacional) return std::string(ACodigo);
  return ItemLC116(nacional->substr(0, 4));
}

std::string DescricaoFormaCodigoServico(TFormaCodigoServico AForma) {
  return AForma == TFormaCodigoServico::fcsTributacaoNacional
             ? "código de tributação nacional de 6 dígitos (item, subitem e desdobro; ex.: "
               "010501)"
             : "item da lista de serviços da LC 116 (ex.: 01.05)";
}
