#pragma once
// Test pieces of the table clients (header-only): the loopback service of
// nfse/core/testsupport with a component pointed at it that saves nothing, a client of the
// test's own class made for one method against it, and the element of a name in a request.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"

namespace teste_tabela {

class TFixtureCliente : public teste_nfse::TNFSeServidorFixture {
 protected:
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    Servidor().Apontar(comp);
    comp.Configuracoes().WebServices().SetSalvar(false);
    comp.Configuracoes().Geral().SetSalvar(false);
  }
  // A client of class TCliente for AMetodo, posting to the service.
  template <class TCliente>
  std::unique_ptr<TCliente> Cliente(TMetodo AMetodo) {
    return std::make_unique<TCliente>(&comp, AMetodo, Servidor().Base() + "/ws");
  }
  TRAZeROVaZ comp;
};

// The first element of that local name in the text: its text, or its markup when it has
// children; "(ausente)" when none.
inline std::string Elemento(const std::string& AXml, const std::string& ANome) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
  while (!pilha.empty()) {
    const TZUZaXmlNode* n = pilha.back();
    pilha.pop_back();
    if (n->LocalName() == ANome) return n->Childrens().Count() == 0 ? n->Content() : n->OuterXml();
    for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
  }
  return "(ausente)";
}

}  // namespace teste_tabela
