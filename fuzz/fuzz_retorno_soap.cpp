// The SOAP reply unwrapper against libxml2: for each element name of a reply libxml2 parses, the
// content it gives is what libxml2 reads inside the first element of that name (the same nodes,
// names, namespaces, attributes and characters, in the same order), and nothing for a reply
// libxml2 refuses.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArWebService.h"
#include "platform/ZUZaUtil.h"
#include "platform/xml/XmlSeguro.h"

namespace {

std::string Texto(const xmlChar* s) { return s != nullptr ? reinterpret_cast<const char*>(s) : ""; }
std::string Ns(const xmlNs* ns) { return ns != nullptr ? Texto(ns->href) : std::string(); }

bool Iguais(xmlNodePtr a, xmlNodePtr b);

bool ListasIguais(xmlNodePtr a, xmlNodePtr b) {
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
    if (!Iguais(a, b)) return false;
  return a == nullptr && b == nullptr;
}

bool Iguais(xmlNodePtr a, xmlNodePtr b) {
  if (a->type != b->type) return false;
  switch (a->type) {
    case XML_ELEMENT_NODE: {
      if (Texto(a->name) != Texto(b->name) || Ns(a->ns) != Ns(b->ns)) return false;
      xmlAttrPtr x = a->properties, y = b->properties;
      for (; x != nullptr && y != nullptr; x = x->next, y = y->next) {
        xmlChar* vx = xmlNodeListGetString(a->doc, x->children, 1);
        xmlChar* vy = xmlNodeListGetString(b->doc, y->children, 1);
        const bool igual =
            Texto(x->name) == Texto(y->name) && Ns(x->ns) == Ns(y->ns) && Texto(vx) == Texto(vy);
        xmlFree(vx);
        xmlFree(vy);
        if (!igual) return false;
      }
      return x == nullptr && y == nullptr && ListasIguais(a->children, b->children);
    }
    case XML_PI_NODE:
      return Texto(a->name) == Texto(b->name) && Texto(a->content) == Texto(b->content);
    default:
      return Texto(a->content) == Texto(b->content);
  }
}

// Whether the content given, read by libxml2 inside an element declaring the namespaces in scope
// at `alvo`, holds the same nodes as `alvo`. The content is in the reply's declared encoding, or
// in UTF-8 when the unwrapper had to serialise it (a reply it could not scan): either reading
// may be the one.
bool ConteudoIgual(xmlDocPtr doc, xmlNodePtr alvo, const std::string& conteudo) {
  std::string envolto = "<w";
  if (xmlNsPtr* lista = xmlGetNsList(doc, alvo)) {
    for (xmlNsPtr* ns = lista; *ns != nullptr; ++ns) {
      envolto += " xmlns";
      if ((*ns)->prefix != nullptr) envolto += ":" + Texto((*ns)->prefix);
      envolto += "=\"" + CodificarEntidadesXML(Texto((*ns)->href)) + "\"";
    }
    xmlFree(lista);
  }
  envolto += ">" + conteudo + "</w>";
  auto igual = [&](const std::string& t) {
    TXmlDocPtr d = LerXmlSeguro(t);
    return d && ListasIguais(alvo->children, xmlDocGetRootElement(d.get())->children);
  };
  if (doc->encoding != nullptr &&
      igual("<?xml version=\"1.0\" encoding=\"" + Texto(doc->encoding) + "\"?>" + envolto))
    return true;
  return igual(envolto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  TXmlDocPtr doc = LerXmlSeguro(texto);
  if (!doc) {
    if (!ConteudoElemento(texto, "nfeResultMsg").empty()) std::abort();
    return 0;
  }
  // every element name of the reply, first occurrence each (a few), and one it does not hold
  xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
  std::vector<std::string> nomes;
  for (xmlNodePtr n = raiz; n != nullptr && nomes.size() < 8; n = ProximoNo(n, raiz)) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string nome = Texto(n->name);
    bool visto = false;
    for (const std::string& v : nomes) visto = visto || v == nome;
    if (!visto) nomes.push_back(nome);
  }
  nomes.push_back("nenhumElementoComEsteNome");
  for (const std::string& nome : nomes) {
    xmlNodePtr alvo = nullptr;
    for (xmlNodePtr n = raiz; n != nullptr && alvo == nullptr; n = ProximoNo(n, raiz))
      if (n->type == XML_ELEMENT_NODE && nome == Texto(n->name)) alvo = n;
    const std::string conteudo = ConteudoElemento(texto, nome);
    if (alvo == nullptr) {
      if (!conteudo.empty()) std::abort();
      continue;
    }
    bool temElementos = false;
    for (xmlNodePtr c = alvo->children; c != nullptr; c = c->next)
      temElementos = temElementos || c->type == XML_ELEMENT_NODE;
    if (!temElementos) {
      if (conteudo != ConteudoNo(alvo)) std::abort();
      continue;
    }
    if (!ConteudoIgual(doc.get(), alvo, conteudo)) std::abort();
  }
  return 0;
}
