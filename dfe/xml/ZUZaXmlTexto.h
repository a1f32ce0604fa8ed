#pragma once
// TZUZaXmlNoTexto: an element of a writer that makes its document as text instead of a libxml2
// tree (the national DPS, where the writer is a large part of an emission beside its one
// signature). It takes the calls the writers make on the object model (attributes, namespace,
// content as escaped text, children) and writes them byte for byte as TZUZaXmlDocument::Xml
// writes the same element with the writers' options: namespace declarations before the
// attributes, an empty element as a start and an end tag, text and attribute values escaped as
// libxml2 escapes them (entity and character references of the content decoded first).
//
// A child becomes text when it is appended, so it cannot be changed in its parent afterwards.
// Errors raise EZUZaXmlException with the object model's texts.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TZUZaXmlNoTexto {
 public:
  // Raises "O nome do nó não pode ser vazio." for an empty name, as CreateElement does.
  explicit TZUZaXmlNoTexto(std::string_view ANome);

  const std::string& Name() const { return FNome; }
  // A second value for the same name replaces the first, in its place.
  void SetAttribute(const std::string& AName, const std::string& AContent);
  // Raises "Erro Namespace não pode ser vazio ou nulo" for an empty address and "Erro ao
  // adicionar namespace" for a prefix declared twice.
  void SetNamespace(const std::string& AHref, const std::string& APrefix = "");
  // Escaped XML text, as the object model's SetContent takes it: replaces what the element
  // holds. A value wrapped in "<![CDATA[" ... "]]>" is added as a CDATA section instead (in
  // place of the one set before).
  void SetContent(std::string_view AContent);
  // the same, taking the text where it is written as it stands
  void SetContent(std::string&& AContent);
  void AppendChild(std::unique_ptr<TZUZaXmlNoTexto> AFilho);

  // The element; a document of it is this and a line break.
  std::string Xml() const;
  void GravarEm(std::string& ASaida) const;

 private:
  std::string FNome;
  std::string FNamespaces;  // as written: ` xmlns="..."`
  std::vector<std::string> FPrefixos;
  std::vector<std::pair<std::string, std::string>> FAtributos;
  std::string FConteudo;                        // as written
  std::size_t FCdataInicio = 0, FCdataFim = 0;  // the CDATA section in it, if any
};

// Escaped XML text (the object model's SetContent) as libxml2 writes it back in an element:
// the five entities and character references decoded, then "&", "<", ">" and CR escaped. What
// this does not know how to read (another entity, a reference outside XML's characters) goes
// through libxml2 itself.
std::string TextoXmlComoGravado(std::string_view AEscapado);
// Plain text appended as libxml2 escapes it when it writes it: "&", "<", ">" and CR; in an
// attribute's value also '"', LF and tab.
void EscaparComoLibXml2(std::string_view ATexto, std::string& ASaida, bool AAtributo);
// An attribute value (plain text) as libxml2 writes it between double quotes in a document of
// the object model.
std::string AtributoXmlComoGravado(std::string_view AValor);
