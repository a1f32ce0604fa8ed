/*
 * Lets the ABRASF reader fill the note, then puts a bare list group back over the item it derived.
 */
#include "nfse/providers/remodelados/ISSNet.LerXml.h"

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/providers/remodelados/ISSNet.GravarXml.h"

namespace {

// Searches depth first, in document order, by local name, so a prefix does not matter; null when
// nothing matches.
const TZUZaXmlNode* Procurar(const TZUZaXmlNode& ANo, const std::string& ANome) {
  for (int i = 0; i < ANo.Childrens().Count(); ++i) {
    const TZUZaXmlNode& f = ANo.Childrens()[i];
    if (f.LocalName() == ANome) return &f;
    if (const TZUZaXmlNode* r = Procurar(f, ANome)) return r;
  }
  return nullptr;
}

}  // namespace

bool TNFSeR_ISSNet::LerXml() {
  const bool ok = TNFSeR_ABRASFv1::LerXml();
  // the text as the base read it (normalised): the item as the city wrote it
  TZUZaXmlDocument d;
  d.LoadFromXml(Arquivo);
  const TZUZaXmlNode* item = d.Root() ? Procurar(*d.Root(), "ItemListaServico") : nullptr;
  const std::string grupo = item ? remodelados::GrupoISSNet(item->Content()) : "";
  // An item such as 14.01 gives an empty group, and the base's reading stands.
  if (!grupo.empty()) {
    TDadosServico& s = NFSe().Servico;
    s.ItemListaServico = grupo;
    s.xItemListaServico = ObterDescricaoServico(grupo);
  }
  return ok;
}
