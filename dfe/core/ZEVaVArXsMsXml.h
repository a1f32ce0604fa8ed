#pragma once
// TDFeSSLXmlSignMsXml: the XML-signing back end over the MSXML-like objects of
// platform/crypto/MsXml.h (xsMsXml). It signs through the certificate's key container (reached
// through the crypto back end's store context, which both crypto back ends give), verifies with
// the certificate embedded in the signature and validates against a schema registered under the
// facade's NameSpaceURI. SignatureNode is an XPath expression (".//ds:Signature" by default) and
// SelectionNamespaces the declarations of its prefixes. Verification refuses what the libxml2
// back end refuses, with the same texts (the signature object's own after "Erro ao verificar
// assinatura do arquivo: "): a Reference to another element than infElement, a signed element
// repeated, a certificate of another CNPJ root than the issuer's or, when TDFeSSL::PastaACs
// holds authority certificates, of no chain to them. The facade's loaded certificate is left
// as it was.
// Assinar raises EZEVaVArException; VerificarAssinatura and Validar report document problems in
// MsgErro with false; errors of the objects outside those cases (a schema of another target
// namespace) propagate as EMsXmlErro.

#include <string>

#include "dfe/core/ZEVaVArSSL.h"

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignMsXml(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

  std::string NomeClasse() const override { return "TDFeSSLXmlSignMsXml"; }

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

  // Defaults: ".//ds:Signature" and the declaration of the prefix ds for XML-DSig.
  void AjustarPadroesAssinatura(std::string& SignatureNode, std::string& SelectionNamespaces);
};
