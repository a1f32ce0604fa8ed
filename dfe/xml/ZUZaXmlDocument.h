#pragma once
// The XML object model over libxml2. TZUZaXmlDocument owns one libxml2 document; every element
// of it that the program touches is wrapped by a TZUZaXmlNode with its attribute, namespace and
// child-element lists (text and comments are reached only through an element's Content).
//
// Ownership: a document owns its root node, a node owns the wrappers in its three lists, and
// releasing a wrapper releases the XML it wraps (Remove from a list, Clear, replacing the root).
// A node made by CreateElement belongs to the caller (a unique_ptr) until it is appended to a
// parent or set as root. Text is UTF-8 in and out.
//
// Parsing is hardened for text from outside: no network, no DTD (a DOCTYPE is refused, so
// neither external entities nor entity expansion can happen), a bounded depth and size. Every
// error raises EZUZaXmlException with the reason in Portuguese (libxml2's message for parse and
// save failures); a failed load leaves the document as it was.

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/DateTime.h"
#include "platform/ZUDEdAzuvavEzez.h"
#include "platform/ZUZaUtil.h"

class EZUZaXmlException : public EZUZaException {
 public:
  explicit EZUZaXmlException(const std::string& msg) : EZUZaException(msg) {}
};

// Sum of libxml2 save flags (XML_SAVE_FORMAT 1, XML_SAVE_NO_DECL 2, XML_SAVE_NO_EMPTY 4,
// XML_SAVE_AS_XML 32, ...).
using TSaveOptions = int;

class TZUZaXmlDocument;
class TZUZaXmlNode;
using TZUZaXmlNodeArray = std::vector<TZUZaXmlNode*>;  // not owning

class TZUZaXmlAttribute {
 public:
  TZUZaXmlAttribute(TZUZaXmlNode* AParent, xmlAttrPtr AAttr)
      : FParentNode(AParent), xmlAttInternal(AAttr) {}
  TZUZaXmlNode& Node() const { return *FParentNode; }
  std::string Name() const;
  void SetName(const std::string& AName);  // keeps the value
  std::string Content() const;
  void SetContent(const std::string& AContent);
  xmlAttrPtr Internal() const { return xmlAttInternal; }

 private:
  TZUZaXmlNode* FParentNode;
  xmlAttrPtr xmlAttInternal;
};

class TZUZaXmlNamespace {
 public:
  TZUZaXmlNamespace(TZUZaXmlNode* AParent, xmlNsPtr ANs)
      : FParentNode(AParent), xmlNsInternal(ANs) {}
  TZUZaXmlNode& Node() const { return *FParentNode; }
  std::string Prefixo() const;  // empty for the default namespace
  void SetPrefixo(const std::string& APrefixo);
  std::string Content() const;  // the URI
  void SetContent(const std::string& AContent);
  xmlNsPtr Internal() const { return xmlNsInternal; }

 private:
  TZUZaXmlNode* FParentNode;
  xmlNsPtr xmlNsInternal;
};

class TZUZaXMLNodeList {
 public:
  explicit TZUZaXMLNodeList(TZUZaXmlNode* AParent) : FParent(AParent) {}
  TZUZaXmlNode& Parent() const { return *FParent; }
  int Count() const { return FItems.Count(); }
  TZUZaXmlNode& Items(int i) const { return const_cast<ZUDEdAzuvavEzez<TZUZaXmlNode>&>(FItems)[i]; }
  TZUZaXmlNode& operator[](int i) const { return Items(i); }
  // Frees the item and its XML; raises "Item não se encontra na lista." for a foreign item.
  void Remove(const TZUZaXmlNode& Item);
  // Exact, case-sensitive Name; the AnyNs forms compare the local name whatever the prefix.
  TZUZaXmlNode* Find(const std::string& Name) const;
  TZUZaXmlNodeArray FindAll(const std::string& Name) const;
  TZUZaXmlNode* FindAnyNs(const std::string& Name) const;
  TZUZaXmlNodeArray FindAllAnyNs(const std::string& Name) const;
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  friend class TZUZaXmlNode;
  TZUZaXmlNode* FParent;
  ZUDEdAzuvavEzez<TZUZaXmlNode> FItems;
};

class TZUZaXMLAttributeList {
 public:
  explicit TZUZaXMLAttributeList(TZUZaXmlNode* AParent) : FParent(AParent) {}
  TZUZaXmlNode& Parent() const { return *FParent; }
  int Count() const { return FItems.Count(); }
  TZUZaXmlAttribute& Items(int i) const {
    return const_cast<ZUDEdAzuvavEzez<TZUZaXmlAttribute>&>(FItems)[i];
  }
  TZUZaXmlAttribute& operator[](int i) const { return Items(i); }
  // The first attribute of that name, or nullptr.
  TZUZaXmlAttribute* Items(const std::string& AName) const;
  void Remove(const TZUZaXmlAttribute& Item);
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  friend class TZUZaXmlNode;
  TZUZaXmlNode* FParent;
  ZUDEdAzuvavEzez<TZUZaXmlAttribute> FItems;
};

class TZUZaXMLNamespaceList {
 public:
  explicit TZUZaXMLNamespaceList(TZUZaXmlNode* AParent) : FParent(AParent) {}
  TZUZaXmlNode& Parent() const { return *FParent; }
  int Count() const { return FItems.Count(); }
  TZUZaXmlNamespace& Items(int i) const {
    return const_cast<ZUDEdAzuvavEzez<TZUZaXmlNamespace>&>(FItems)[i];
  }
  TZUZaXmlNamespace& operator[](int i) const { return Items(i); }
  // Declares the namespace and puts the element itself into it.
  TZUZaXmlNamespace& Add(const std::string& ANamespace, const std::string& APrefix = "");
  // Elements and attributes that used the declaration are left without namespace.
  void Remove(const TZUZaXmlNamespace& Item);
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  friend class TZUZaXmlNode;
  TZUZaXmlNode* FParent;
  ZUDEdAzuvavEzez<TZUZaXmlNamespace> FItems;
};

class TZUZaXmlNode {
 public:
  // Wraps the element with its namespaces, attributes and element children, recursively.
  TZUZaXmlNode(TZUZaXmlDocument* xmlDoc, xmlNodePtr xmlNode);
  ~TZUZaXmlNode();
  TZUZaXmlNode(const TZUZaXmlNode&) = delete;
  TZUZaXmlNode& operator=(const TZUZaXmlNode&) = delete;

  // The owning document; a node made by a document that is gone has none (and raises).
  TZUZaXmlDocument& Document() const;
  std::string Name() const;
  void SetName(const std::string& AName);
  std::string LocalName() const;  // Name after its first ":"
  // The text of the element and all its descendants.
  std::string Content() const;
  // A value wrapped in "<![CDATA[" ... "]]>" becomes a CDATA section (replacing the one set
  // before); any other value replaces the whole content and is taken as escaped XML text.
  void SetContent(const std::string& AContent);
  std::string OuterXml() const;

  TZUZaXMLNamespaceList& Namespaces() { return FNamespaceList; }
  TZUZaXMLNodeList& Childrens() { return FNodeList; }
  TZUZaXMLAttributeList& Attributes() { return FAttributeList; }
  const TZUZaXMLNamespaceList& Namespaces() const { return FNamespaceList; }
  const TZUZaXMLNodeList& Childrens() const { return FNodeList; }
  const TZUZaXMLAttributeList& Attributes() const { return FAttributeList; }
  bool FloatIsIntString = false;

  TZUZaXmlNode& AddChild(const std::string& AName, const std::string& ANamespace = "",
                         const std::string& APrefix = "");
  TZUZaXmlNode& AppendChild(std::unique_ptr<TZUZaXmlNode> ANode);
  // Parses the text (hardened) and appends a copy of each of its top-level elements.
  void ImportXml(const std::string& AXmlString);
  void SetAttribute(const std::string& AName, const std::string& AContent);
  void SetNamespace(const std::string& AHref, const std::string& APrefix = "");

  // Walk a list; false after the last item, and the next call starts again from the first.
  bool GetNextChild(TZUZaXmlNode*& ANode);
  bool GetNextAttribute(TZUZaXmlAttribute*& AAttribute);
  bool GetNextNamespace(TZUZaXmlNamespace*& ANamespace);

  std::string AsString() const { return Content(); }
  int AsInteger() const;    // raises for anything but a sign and digits
  double AsDouble() const;  // "." or "," as separator
  // Format: a date part ("YYYY/MM/DD", "DD/MM/YYYY", "MM/DD/YYYY"), a blank and a time part;
  // an empty content or "0" gives the zero date.
  TDateTime AsDateTime(const std::string& Format = "YYYY/MM/DD hh:nn:ss") const;
  TDateTime AsDate(const std::string& Format = "YYYY/MM/DD") const;
  TDateTime AsTime(const std::string& Format = "hh:nn:ss") const;

  xmlNodePtr Internal() const { return FXmlNode; }

 private:
  friend class TZUZaXmlDocument;
  friend class TZUZaXMLNodeList;
  void SetDocument(TZUZaXmlDocument* ADoc);
  void DropChildWrappers();

  xmlNodePtr FXmlNode;
  xmlNodePtr FXmlCdataNode = nullptr;
  TZUZaXmlDocument* FXmlDoc;
  TZUZaXMLNamespaceList FNamespaceList{this};
  TZUZaXMLNodeList FNodeList{this};
  TZUZaXMLAttributeList FAttributeList{this};
  int FNamespaceIndex = -1, FChildIndex = -1, FAttributeIndex = -1;
  bool FFreeXml = true;  // false while a parent frees the XML with its own
  // in its document's list of elements not attached yet
  bool FSolto = false;
  TZUZaXmlNode* FSoltoAnterior = nullptr;
  TZUZaXmlNode* FSoltoProximo = nullptr;
};

class TZUZaXmlDocument {
 public:
  // With a name, the root of that name is created (declaring ANamespace with APrefix).
  explicit TZUZaXmlDocument(const std::string& AName = "", const std::string& ANamespace = "",
                            const std::string& APrefix = "");
  ~TZUZaXmlDocument();
  TZUZaXmlDocument(const TZUZaXmlDocument&) = delete;
  TZUZaXmlDocument& operator=(const TZUZaXmlDocument&) = delete;

  std::string Name() const;
  TZUZaXmlNode* Root() const { return xmlRootElement.get(); }
  // Frees the previous root with its tree; the node becomes the document element.
  TZUZaXmlNode& SetRoot(std::unique_ptr<TZUZaXmlNode> ANode);
  std::string Xml() const;
  // The same through libxml2's own writer, which Xml() is held to.
  std::string XmlPelaLibXml2() const;
  TSaveOptions SaveOptions = XML_SAVE_FORMAT | XML_SAVE_AS_XML;

  std::unique_ptr<TZUZaXmlNode> CreateElement(const std::string& AName,
                                              const std::string& ANamespace = "",
                                              const std::string& APrefix = "");
  void Clear();

  // Through a temporary file, so a failure leaves no half-written file.
  void SaveToFile(const std::string& AFilename) const;
  void SaveToStream(std::ostream& AStream) const;
  void LoadFromFile(const std::string& AFilename);
  void LoadFromXml(const std::string& AXmlDocument);
  void LoadFromStream(std::istream& AStream);

  xmlDocPtr Internal() const { return xmlDocInternal; }

 private:
  friend class TZUZaXmlNode;
  void Load(std::string_view bytes);
  xmlDocPtr xmlDocInternal;
  std::unique_ptr<TZUZaXmlNode> xmlRootElement;
  // Elements made here and not attached yet: they outlive the document safely, as orphans. A
  // list through the elements themselves (one is made and attached for every field written).
  TZUZaXmlNode* FPrimeiroSolto = nullptr;
  void Soltar(TZUZaXmlNode& ANode);
  void Prender(TZUZaXmlNode& ANode);
};

// Largest document the parser accepts.
inline constexpr std::size_t kZUZaXmlTamanhoMaximo = 64u << 20;

// What libxml2 refuses in any document, checked before a reader looks at one from outside: a NUL
// byte ("Erro ao ler o XML: caractere nulo na posição N") and a declaration naming an encoding
// libxml2 does not know ("Erro ao ler o XML: codificação não suportada: X"). Raises
// EZUZaXmlException. The readers that do not parse with libxml2 (the text readers of the DF-e
// replies) call it themselves; LerDocumentoXmlSeguro calls it for every parse.
void ConferirBytesXml(std::string_view bytes);

// Parses XML text from outside with the hardened rules above (valid UTF-8 text is read as
// UTF-8 whatever known encoding its declaration names; other bytes by their declaration, else as
// Windows-1252). The caller owns the result (xmlFreeDoc). Raises EZUZaXmlException.
xmlDocPtr LerDocumentoXmlSeguro(std::string_view bytes);

// The date readings of the DOM layer: a date in the order of Formato's date part ("YYYY/MM/DD",
// "DD/MM/YYYY", "MM/DD/YYYY") separated by "-", "/" or ".", or eight digits in that order,
// optionally followed by "T" or a blank and hh:nn[:ss]; empty or "0" gives zero, a year 0000
// gives zero. Raises EZUZaXmlException for any other text.
TDateTime LerDataHoraXml(const std::string& Texto, const std::string& Formato = "YYYY/MM/DD");
