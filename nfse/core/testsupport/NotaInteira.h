#pragma once
// A note read whole from a published reply: every value its XML carries (each leaf element,
// signatures aside) has a row of the test's table naming where it reaches the note, and the
// note holds it there. A value the table does not name is a failure too, so a reader that
// drops a field the municipality sends cannot pass unseen.
//
//   EXPECT_EQ(teste_nfse::ConferirNotaInteira(compNfse, nota, campos), "");

#include <functional>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNFSe.h"
#include "platform/Decimal.h"
#include "platform/ZUZaUtil.h"

namespace teste_nfse {

// One value of the layout: its path below the note's element ("Nfse/InfNfse/Numero", local
// names joined by "/"), the note's field as text and, for a code the layout gives a meaning
// (a flag, a fraction), what the layout says the XML's text stands for in the note's terms.
struct TCampoNota {
  std::string Caminho;
  std::function<std::string(const TNFSe&)> Valor;
  std::function<std::string(const std::string&)> Significa = nullptr;
};

// A date and time as the layouts write them, "YYYY-MM-DDTHH:MM:SS".
inline std::string Iso(TDateTime d) { return d.IsoDateTime(); }

// The XML's text and the note's agree: the same text, the same number (80000.00 and 80000),
// or a date the note holds at midnight.
inline bool MesmoValor(const std::string& AXml, const std::string& ANota) {
  if (AXml == ANota) return true;
  const auto a = TDecimal::Parse(AXml), b = TDecimal::Parse(ANota);
  if (a && b) return Compare(*a, *b) == 0;
  return AXml.size() == 10 && ANota == AXml + "T00:00:00";
}

namespace detalhe {
inline void Folhas(const TZUZaXmlNode& ANo, const std::string& ACaminho,
                   std::vector<std::pair<std::string, std::string>>& AFolhas) {
  for (int i = 0; i < ANo.Childrens().Count(); ++i) {
    const TZUZaXmlNode& f = ANo.Childrens()[i];
    if (f.LocalName() == "Signature") continue;
    const std::string c = ACaminho.empty() ? f.LocalName() : ACaminho + "/" + f.LocalName();
    if (f.Childrens().Count() == 0)
      AFolhas.emplace_back(c, Trim(f.Content()));
    else
      Folhas(f, c, AFolhas);
  }
}
}  // namespace detalhe

// Empty when every leaf of AXml (paths from its root's children) has its row and the note
// holds its value; else one line per leaf without a row or with another value.
inline std::string ConferirNotaInteira(const std::string& AXml, const TNFSe& ANota,
                                       const std::vector<TCampoNota>& ACampos) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  std::vector<std::pair<std::string, std::string>> folhas;
  detalhe::Folhas(*d.Root(), "", folhas);
  std::string r;
  for (const auto& [caminho, valor] : folhas) {
    const TCampoNota* campo = nullptr;
    for (const TCampoNota& c : ACampos)
      if (c.Caminho == caminho) campo = &c;
    if (!campo) {
      r += "sem linha na tabela: " + caminho + " = " + valor + "\n";
      continue;
    }
    const std::string nota = campo->Valor(ANota);
    if (!MesmoValor(campo->Significa ? campo->Significa(valor) : valor, nota))
      r += caminho + ": o XML traz '" + valor + "', a nota '" + nota + "'\n";
  }
  return r;
}

}  // namespace teste_nfse
