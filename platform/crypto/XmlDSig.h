#pragma once
// The enveloped XML-DSig signature as the fiscal layouts use it, over libxml2 and OpenSSL: the
// algorithm identifiers, reading a Signature element with its structure checked, resolving its
// same-document reference, and computing and checking digests and RSA PKCS#1 v1.5 values.
//
// The checks refuse what signature-wrapping attacks rely on: more than one Signature in the
// document, more than one Reference, an Id carried by two elements, transforms or methods other
// than enveloped signature + inclusive C14N 1.0, and a DigestMethod whose hash differs from the
// SignatureMethod's. The messages are the system's own texts.

#include <libxml/tree.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "platform/crypto/OpenSSLUtil.h"

namespace dsig {
inline constexpr const char* kNs = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr const char* kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr const char* kRsaSha512 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
inline constexpr const char* kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr const char* kSha512 = "http://www.w3.org/2001/04/xmlenc#sha512";
}  // namespace dsig

enum class THashDSig { SHA1, SHA256, SHA512 };
const EVP_MD* MDDoHash(THashDSig h);

// What a Signature element says, after the structure checks.
struct TAssinaturaLida {
  xmlNodePtr Signature = nullptr;
  xmlNodePtr SignedInfo = nullptr;
  xmlNodePtr Reference = nullptr;
  xmlNodePtr DigestValue = nullptr;
  xmlNodePtr SignatureValue = nullptr;
  xmlNodePtr X509Certificate = nullptr;  // the first one, null when absent
  std::string URI;                       // as written ("" or "#id")
  THashDSig HashAssinatura = THashDSig::SHA1;
  THashDSig HashDigest = THashDSig::SHA1;
};

// The Base64 of the signing certificate among the X509Certificate elements of KeyInfo: the one
// that issued none of the others (signers such as xmlsec1 write the chain too); "" when none.
std::string CertificadoDaAssinaturaDSig(const TAssinaturaLida& a);

// Every X509Certificate of KeyInfo but the signing one (the chain some signers write), decoded.
std::vector<X509Ptr> CadeiaDaAssinaturaDSig(const TAssinaturaLida& a);
// The digits of the issuer's CNPJ or CPF in a signed element: emit/CNPJ, emit/CPF (a note) or
// its own CNPJ or CPF child (an event, a voiding); "" when it names none.
std::string DocumentoDoEmitenteDSig(xmlNodePtr assinado);

// The first child element of `pai` in the XML-DSig namespace with that name.
xmlNodePtr FilhoDSig(xmlNodePtr pai, const char* nome);
// Every element of the document in the XML-DSig namespace with that name.
std::vector<xmlNodePtr> ElementosDSig(xmlDocPtr doc, const char* nome);

// Reads the signature; "" when the structure is sound, otherwise the reason.
std::string LerAssinaturaDSig(xmlNodePtr signature, TAssinaturaLida& out);

// The element a same-document URI "#id" designates (attributes Id, ID or id); null with the
// reason when none or more than one carries the value. "" designates the whole document: the
// root is returned.
xmlNodePtr ResolverReferenciaDSig(xmlDocPtr doc, const std::string& uri, std::string& motivo);

// The octets the Reference digests: the designated element (the document for URI ""),
// canonicalised, with the signature left out (enveloped transform). Null with the reason when the
// document holds more than one Signature, the Id is missing or not unique, or the element is
// neither the signature's parent nor one of its siblings (a moved signed element), or another
// element of its name and namespace stands under its parent ("Elemento "x" repetido no
// documento").
xmlNodePtr ConteudoDaReferencia(xmlDocPtr doc, const TAssinaturaLida& a, std::string& saida,
                                std::string& motivo);

// Digest, signature and verification with a key; raw bytes.
bool CalcularDigest(THashDSig h, const std::string& dados, std::string& saida);
bool AssinarRSA(EVP_PKEY* chave, THashDSig h, const std::string& dados, std::string& saida);
bool VerificarRSA(EVP_PKEY* chavePublica, THashDSig h, const std::string& dados,
                  const std::string& assinatura);

// Sets the text content of an element (replacing its children).
void DefinirConteudo(xmlNodePtr no, const std::string& texto);
