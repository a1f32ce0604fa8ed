/*
 * Signs, verifies and schema-validates XML through MSXML-like document and signature objects.
 * Signing and verifying share one opening: the XPath and its prefix declarations get their
 * defaults, the text is loaded with white space kept, and the signature node is looked up. Signing
 * then takes the private key from the certificate's key container, while verifying takes the
 * public key from the certificate inside the signature. Signing and a mismatched schema namespace
 * report by exception; the other two operations mostly return false with a text in MsgErro.
 */
#include "dfe/core/ZEVaVArXsMsXml.h"

#include "dfe/core/ZEVaVArWinCrypt.h"
#include "dfe/core/internal/ZEVaVArSSLUtil.h"
#include "platform/crypto/MsXml.h"
#include "platform/crypto/XmlDSig.h"

using namespace zevavar_ssl;

namespace {
const std::string kPadraoNo = ".//ds:Signature";
const std::string kDeclDs = "xmlns:ds='http://www.w3.org/2000/09/xmldsig#'";  // 45 characters
}  // namespace

// Edits both arguments in place, so callers pass copies. An empty SelectionNamespaces becomes the
// ds declaration; "xmlns:n='urn:x'" becomes that declaration, a space, then "xmlns:n='urn:x'"; a
// list that already starts with the declaration is left alone, so a second call changes nothing.
void TDFeSSLXmlSignMsXml::AjustarPadroesAssinatura(std::string& SignatureNode,
                                                   std::string& SelectionNamespaces) {
  if (SignatureNode.empty()) SignatureNode = kPadraoNo;
  if (SelectionNamespaces.empty())
    SelectionNamespaces = kDeclDs;
  else if (SelectionNamespaces.compare(0, kDeclDs.size(), kDeclDs) != 0)
    SelectionNamespaces = kDeclDs + " " + SelectionNamespaces;
}

std::string TDFeSSLXmlSignMsXml::Assinar(const std::string& ConteudoXML,
                                         const std::string& docElement, const std::string&,
                                         const std::string& SignatureNode,
                                         const std::string& SelectionNamespaces,
                                         const std::string& IdSignature,
                                         const std::string& IdAttr) {
  FpDFeSSL.CarregarCertificadoSeNecessario();
  std::string no = SignatureNode, nss = SelectionNamespaces;
  AjustarPadroesAssinatura(no, nss);
  // Line breaks are removed after signing; take them out first so the signed text is returned.
  std::string xml = SemQuebras(ConteudoXML);
  // The search runs on a lower-cased copy, so "<Signature" is found while xml keeps its case. A
  // signature already present is reused only with the default XPath; a caller who names another
  // node gets a template inserted in either case.
  if (Minusculas(xml).find("<signature") == std::string::npos || no != kPadraoNo)
    xml = InserirModeloAssinatura(xml, false, IdAttr, IdSignature, docElement);

  TMsXmlDocument doc;
  doc.async = false;
  doc.validateOnParse = false;
  // White space between elements is part of the canonical text that is digested. Dropping it on
  // load would make the digest differ from that of the text being signed or verified.
  doc.preserveWhiteSpace = true;
  if (!doc.loadXML(xml)) throw EZEVaVArException("Não foi possível carregar XML\r\n" + xml);
  // Must come before selectSingleNode, since the XPath uses the prefix ds and can't be resolved
  // until it is declared.
  doc.setProperty("SelectionNamespaces", nss);
  TMsXmlDigitalSignature dsig;
  dsig.signature(doc.selectSingleNode(no));
  if (!dsig.signature()) throw EZEVaVArException("Erro ao encontrar nó para Assinatura");

  auto* ctx = static_cast<TCertContext*>(FpDFeSSL.CertContextWinApi());
  if (ctx == nullptr)
    throw EZEVaVArException("Falha ao obter a Chave Privada do Certificado para Assinatura.");
  int tipo = 0;
  std::string container, provedor;
  // The container comes before the provider here, but createKeyFromCSP takes the provider first.
  // All are strings, so a swap would still compile.
  GetProviderInfo(*ctx, tipo, container, provedor);
  TMsXmlKeyPtr chave;
  try {
    chave = dsig.createKeyFromCSP(tipo, provedor, container, 0);
  } catch (const EMsXmlErro& e) {
    // Only a message holding both fragments leads to a second attempt, with a fixed provider and
    // the same container. After another EMsXmlErro chave is still null, and the check below turns
    // that into the private key exception.
    std::string m = Minusculas(e.what());
    if (m.find("provider type") != std::string::npos &&
        m.find("not supported") != std::string::npos)
      chave =
          dsig.createKeyFromCSP(1, "Microsoft Enhanced Cryptographic Provider v1.0", container, 0);
  }
  if (!chave)
    throw EZEVaVArException("Falha ao obter a Chave Privada do Certificado para Assinatura.");
  if (!dsig.sign(chave, 2)) throw EZEVaVArException("Assinatura Falhou.");
  // The document is serialised only after sign has filled in the signature, and the loaded
  // certificate goes along in Base64 for completing the KeyInfo.
  return CompletarXMLAssinado(doc.xml(), FpDFeSSL.DadosCertificado().DERBase64);
}

// Runs from cheap to costly and stops at the first failure: load, signature node, embedded
// certificate, signed element, digest and signature value, signer. The last two parameters are
// unnamed because the Id values play no part here.
bool TDFeSSLXmlSignMsXml::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                              const std::string& infElement,
                                              const std::string& SignatureNode,
                                              const std::string& SelectionNamespaces,
                                              const std::string&, const std::string&) {
  MsgErro.clear();
  std::string no = SignatureNode, nss = SelectionNamespaces;
  AjustarPadroesAssinatura(no, nss);
  TMsXmlDocument doc;
  doc.async = false;
  doc.validateOnParse = false;
  doc.preserveWhiteSpace = true;
  TMsXmlDigitalSignature dsig;
  if (!doc.loadXML(ConteudoXML)) {
    MsgErro = "Não foi possível carregar o arquivo.";
    return false;
  }
  doc.setProperty("SelectionNamespaces", nss);
  dsig.signature(doc.selectSingleNode(no));
  if (!dsig.signature()) {
    MsgErro = "Não foi possível ler o nó de Assinatura (" + no + ")";
    return false;
  }
  // The leading "." keeps the search inside the chosen signature, so a certificate elsewhere in
  // the document is not picked up. A key taken from here shows only that the signature matches its
  // own certificate; whose certificate that is gets decided by ConferirAssinante at the end.
  TMsXmlNode cert =
      dsig.signature().selectSingleNode(".//ds:KeyInfo/ds:X509Data/ds:X509Certificate");
  if (!cert) {
    MsgErro = "Erro ao ler <X509Data> da Assinatura";
    return false;
  }
  TMsXmlKeyPtr chave = dsig.createKeyFromNode(cert);
  if (!chave) {
    MsgErro = "Erro obter a Chave Publica de <X509Certificate>";
    return false;
  }
  // The signature object checks the signature alone. Which element it signs and whose
  // certificate signed are checked as by the libxml2 back end, in the same order, so that both
  // give the same verdicts: the signed element before the digest, the signer last.
  TAssinaturaLida lida;
  std::string fonte, motivo;
  xmlNodePtr alvo = nullptr;
  if (LerAssinaturaDSig(dsig.signature().node, lida).empty()) {
    MsgErro = ConferirElementoAssinado(doc.documento(), lida, infElement);
    if (!MsgErro.empty()) return false;
    alvo = ConteudoDaReferencia(doc.documento(), lida, fonte, motivo);
  }
  try {
    if (dsig.verify(chave) == nullptr) return false;
  } catch (const EMsXmlErro& e) {
    MsgErro = std::string("Erro ao verificar assinatura do arquivo: ") + e.what();
    return false;
  }
  // An empty text means the signer is accepted, so the result is simply whether MsgErro stayed
  // empty.
  MsgErro = ConferirAssinante(lida, alvo, FpDFeSSL.PastaACs());
  return MsgErro.empty();
}

// Works in two stages: loadXML reports malformed text with code, line and position, and validate
// then checks the tree against the schema. Signatures are not looked at.
bool TDFeSSLXmlSignMsXml::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                  std::string& MsgErro) {
  MsgErro.clear();
  TMsXmlDocument doc;
  doc.async = false;
  doc.resolveExternals = false;
  doc.validateOnParse = true;
  TMsXmlSchemaCache cache;
  if (!doc.loadXML(ConteudoXML)) {
    const TMsXmlParseError& e = doc.parseError();
    MsgErro = "Não foi possível carregar o arquivo.\r\nErr: " + std::to_string(e.errorCode) +
              ", Lin: " + std::to_string(e.line) + ", Pos: " + std::to_string(e.linepos) + " - " +
              e.reason;
    return false;
  }
  cache.add(FpDFeSSL.NameSpaceURI(), ArqSchema);
  // The document is given the address of the local cache, so the cache has to stay alive until
  // validate has returned.
  doc.schemas = &cache;
  TMsXmlParseError r = doc.validate();
  // The reason is copied whatever the outcome; the verdict rests on errorCode alone.
  MsgErro = r.reason;
  return r.errorCode == 0;
}
