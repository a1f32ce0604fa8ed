#pragma once
// Stand-in for the MSXML document, schema cache and digital-signature objects the MSXML signing
// back end calls on, over libxml2 and OpenSSL. It offers what that back end uses and behaves as
// it expects: loadXML with a parse error record, XPath selection with SelectionNamespaces, XSD
// validation through a schema cache keyed by target namespace, and enveloped XML-DSig signing and
// verification of the Signature element it is given, with the key of a certificate's container.
//
// Errors the real objects raise as COM errors are raised as EMsXmlErro. Documents are parsed with
// no network, no DTD loading and no entity substitution; schemas come from the process cache.

#include <libxml/tree.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/crypto/CertStore.h"
#include "platform/xml/XmlSeguro.h"

class EMsXmlErro : public std::runtime_error {
 public:
  explicit EMsXmlErro(const std::string& msg) : std::runtime_error(msg) {}
};

struct TMsXmlParseError {
  int errorCode = 0;  // 0 when there was no error
  int line = 0;
  int linepos = 0;
  std::string reason;
};

class TMsXmlDocument;

// A node of a document (null when nothing was selected).
struct TMsXmlNode {
  TMsXmlDocument* doc = nullptr;
  xmlNodePtr node = nullptr;
  explicit operator bool() const { return node != nullptr; }
  // XPath relative to this node, with the document's SelectionNamespaces.
  TMsXmlNode selectSingleNode(const std::string& xpath) const;
  std::string text() const;
};

class TMsXmlSchemaCache {
 public:
  // Registers the schema file under its namespace; raises EMsXmlErro when the file is not a
  // schema or its target namespace differs.
  void add(const std::string& namespaceURI, const std::string& arquivo);

 private:
  friend class TMsXmlDocument;
  std::vector<std::pair<std::string, std::shared_ptr<const TSchemaXml>>> schemas_;
};

class TMsXmlDocument {
 public:
  bool async = true;
  bool validateOnParse = true;
  bool preserveWhiteSpace = false;
  bool resolveExternals = false;
  TMsXmlSchemaCache* schemas = nullptr;

  bool loadXML(const std::string& texto);
  const TMsXmlParseError& parseError() const { return parseError_; }
  // Supports "SelectionNamespaces": declarations such as xmlns:ds='uri', separated by blanks.
  void setProperty(const std::string& nome, const std::string& valor);
  TMsXmlNode selectSingleNode(const std::string& xpath);
  // The document as text: an XML declaration without encoding and a line break when the
  // loaded text had a declaration, then the root element.
  std::string xml() const;
  // Validates against the schema registered for the root's namespace.
  TMsXmlParseError validate();

  xmlDocPtr documento() const { return doc_.get(); }
  const std::string& selectionNamespaces() const { return selectionNamespaces_; }

 private:
  TXmlDocPtr doc_;
  bool temDeclaracao_ = false;
  TMsXmlParseError parseError_;
  std::string selectionNamespaces_;
};

// A key as the signature object holds it: the private key of a container, or a public key taken
// from an X509Certificate element.
struct TMsXmlKey {
  TCertContextPtr contexto;  // set for a container key
  X509Ptr certificado;       // the certificate of a public key
};
using TMsXmlKeyPtr = std::shared_ptr<TMsXmlKey>;

class TMsXmlDigitalSignature {
 public:
  void signature(const TMsXmlNode& no) { signature_ = no; }
  const TMsXmlNode& signature() const { return signature_; }
  // Raises EMsXmlErro "... provider type ... not supported" for a provider type other than RSA.
  TMsXmlKeyPtr createKeyFromCSP(int tipoProvedor, const std::string& provedor,
                                const std::string& container, int flags);
  TMsXmlKeyPtr createKeyFromNode(const TMsXmlNode& x509Certificate);
  // Fills DigestValue and SignatureValue; with 2 in `opcoes` writes the certificate into KeyInfo.
  // Returns the key, or null when it cannot sign.
  TMsXmlKeyPtr sign(const TMsXmlKeyPtr& chave, int opcoes);
  // Returns the key when the reference digest and the signature value both verify; raises
  // EMsXmlErro with the reason otherwise.
  TMsXmlKeyPtr verify(const TMsXmlKeyPtr& chave);

 private:
  TMsXmlNode signature_;
};
