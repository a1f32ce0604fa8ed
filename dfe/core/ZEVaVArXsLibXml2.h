#pragma once
// TDFeSSLXmlSignLibXml2: the XML-signing back end over libxml2 (xsLibXml2). It signs a document
// with an enveloped XML-DSig signature (inclusive C14N 1.0; RSA-SHA1/SHA-1 for NF-e, or SHA-256 /
// SHA-512 after the facade's SSLDgst), verifies such a signature and validates a document
// against an XSD file. Digests and RSA values come from the facade's crypto back end.
//
// Documents are parsed with no network access, no DTD loading and no entity substitution.
// Verification accepts only a document with exactly one Signature whose single Reference points
// at the signed element (its Id unique, the element where the signature envelops it), whose
// digest equals the stated one and whose value verifies with the embedded certificate; signature
// wrapping fails. The certificate must then be the issuer's (the CNPJ root of emit/CNPJ, or of the
// signed element's own CNPJ, equals the certificate's) and, when TDFeSSL::PastaACs names a folder
// holding authority certificates, lead to one of them; an empty folder means no chain check.
// Schemas are parsed once per process (see platform/xml/XmlSeguro.h). Plain texts are read in
// one light pass (platform/xml/XmlRapido.h) instead of a libxml2 tree. The reading of a text just
// signed (one per thread), or else its tree (one per signer), is kept and used by the next
// validation of that same text. Assinar raises EZEVaVArException; VerificarAssinatura and Validar
// report document problems in MsgErro and return false.

#include <mutex>
#include <string>

#include "dfe/core/ZEVaVArSSL.h"
#include "platform/xml/XmlSeguro.h"

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

  std::string NomeClasse() const override { return "TDFeSSLXmlSignLibXml2"; }

  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                      const std::string& infElement, const std::string& SignatureNode,
                      const std::string& SelectionNamespaces, const std::string& IdSignature,
                      const std::string& IdAttr) override;
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
               std::string& MsgErro) override;
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                           const std::string& infElement, const std::string& SignatureNode,
                           const std::string& SelectionNamespaces, const std::string& IdSignature,
                           const std::string& IdAttr) override;

  // Name and namespace of the signature element: always Signature in the XML-DSig namespace.
  virtual void AjustarPadroesAssinatura(std::string& SignatureNode,
                                        std::string& SelectionNamespaces);

  // Plain texts are signed and validated over a light reading of their own instead of a libxml2
  // tree (platform/xml/XmlRapido.h), with the same output; tests turn it off to compare.
  bool LeituraLeve = true;

 private:
  bool FLibXml2Inicializada = false;
  void IniciarLibXml2();

  // The tree of the last text signed, handed to the first validation of that exact text (the
  // emission path validates what it has just signed) instead of parsing it again.
  bool AssinarLeve(const std::string& xml, const std::string& IdAttr, const std::string& docElement,
                   const std::string& infElement, const std::string& sigNome,
                   const std::string& IdSignature, std::string& r);
  // The filled signature element written directly, as the template path writes it; false (and
  // the template path is taken) when anything in it would be escaped or the signature has an Id.
  bool AssinaturaComposta(const std::string& ref, const std::string& IdSignature,
                          const std::string& digest, TSSLDgst dgst, std::string& assinatura);
  // The signature's values: the given digest of the signed element, the signature value over
  // SignedInfo, the certificate.
  void PreencherAssinatura(xmlDocPtr doc, xmlNodePtr assinatura, const std::string& digest,
                           TSSLDgst dgst);
  void GuardarArvore(const std::string& texto, TXmlDocPtr doc);
  TXmlDocPtr TomarArvore(const std::string& texto);
  std::mutex FArvoreMutex;
  std::string FTextoArvore;
  TXmlDocPtr FArvore;
};
