/*
 * Loads, queries and validates XML documents over libxml2, and creates or checks the XML-DSig
 * signature inside them. A document is loaded first, its Signature node is selected by XPath and
 * handed to the signature object, and then sign or verify works with a key made from a key
 * container or a certificate node. Nodes are raw pointers into the document's tree, so they are
 * usable only while that tree stays loaded. sign changes the tree in place, and xml() then returns
 * the signed text. Some failures raise EMsXmlErro, others come back as null, false or an error
 * record.
 */
#include "platform/crypto/MsXml.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>

#include "platform/crypto/XmlDSig.h"

namespace {

// Pairs prefix=uri from "xmlns:ds='uri' xmlns:x=\"uri\"".
std::vector<std::pair<std::string, std::string>> LerNamespaces(const std::string& s) {
  // For xmlns:ds='uri', pos is 0 and eq is 8, so the prefix is "ds"; q1 is 9 and q2 is 13, which
  // gives "uri". A malformed declaration ends the scan, and the pairs found before it are kept.
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = 0;
  while ((pos = s.find("xmlns:", pos)) != std::string::npos) {
    size_t eq = s.find('=', pos);
    if (eq == std::string::npos) break;
    std::string prefixo = s.substr(pos + 6, eq - pos - 6);
    size_t q1 = eq + 1;
    if (q1 >= s.size() || (s[q1] != '\'' && s[q1] != '"')) break;
    size_t q2 = s.find(s[q1], q1 + 1);
    if (q2 == std::string::npos) break;
    out.emplace_back(prefixo, s.substr(q1 + 1, q2 - q1 - 1));
    pos = q2 + 1;
  }
  return out;
}

TMsXmlNode Selecionar(TMsXmlDocument* d, xmlNodePtr contexto, const std::string& xpath) {
  // No loaded document or no match gives an empty node, while a malformed expression raises.
  TMsXmlNode r{d, nullptr};
  if (d == nullptr || d->documento() == nullptr) return r;
  TCapturaErrosXml cap;
  xmlXPathContextPtr ctx = xmlXPathNewContext(d->documento());
  for (const auto& [p, u] : LerNamespaces(d->selectionNamespaces()))
    xmlXPathRegisterNs(ctx, BAD_CAST p.c_str(), BAD_CAST u.c_str());
  // Relative expressions start at this node; for the document's own selectSingleNode it is the
  // document node.
  ctx->node = contexto;
  xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
  if (res == nullptr) {
    xmlXPathFreeContext(ctx);
    throw EMsXmlErro("Expressão XPath inválida: " + xpath);
  }
  if (res->type == XPATH_NODESET && res->nodesetval != nullptr && res->nodesetval->nodeNr > 0)
    r.node = res->nodesetval->nodeTab[0];
  xmlXPathFreeObject(res);
  xmlXPathFreeContext(ctx);
  return r;
}

TMsXmlParseError ParaParseError(const TErroXml& e, int padrao) {
  TMsXmlParseError p;
  // A failure without a code of its own takes padrao, so errorCode does not read as 0, the value
  // for no error.
  p.errorCode = e.Codigo != 0 ? e.Codigo : padrao;
  p.line = e.Linha;
  p.linepos = e.Coluna;
  p.reason = e.Mensagem;
  return p;
}

}  // namespace

TMsXmlNode TMsXmlNode::selectSingleNode(const std::string& xpath) const {
  return Selecionar(doc, node, xpath);
}

std::string TMsXmlNode::text() const { return ConteudoNo(node); }

void TMsXmlSchemaCache::add(const std::string& namespaceURI, const std::string& arquivo) {
  TStatusSchema st;
  TErroXml erro;
  auto s = SchemaEmCache(arquivo, st, erro);
  if (!s)
    throw EMsXmlErro("Schema inválido: " + arquivo + (erro.Existe() ? " - " + erro.Mensagem : ""));
  std::string alvo = NamespaceDoSchema(*s);
  // validate looks schemas up by this key alone, so the name given must equal the schema's real
  // target namespace.
  if (alvo != namespaceURI)
    throw EMsXmlErro("O namespace '" + namespaceURI + "' difere do targetNamespace do schema '" +
                     alvo + "'");
  for (auto& [ns, sc] : schemas_)
    if (ns == namespaceURI) {
      // A second schema for the same namespace replaces the first, keeping one entry per
      // namespace.
      sc = s;
      return;
    }
  schemas_.emplace_back(namespaceURI, std::move(s));
}

bool TMsXmlDocument::loadXML(const std::string& texto) {
  parseError_ = {};
  TErroXml erro;
  doc_ = LerXmlSeguro(texto, &erro, preserveWhiteSpace);
  if (!doc_) {
    parseError_ = ParaParseError(erro, 1);
    return false;
  }
  // Skips blanks and the bytes of a UTF-8 byte order mark, so a declaration behind either is still
  // noticed for xml().
  size_t i = texto.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  temDeclaracao_ = i != std::string::npos && texto.compare(i, 5, "<?xml") == 0;
  if (validateOnParse && schemas != nullptr) {
    TMsXmlParseError v = validate();
    if (v.errorCode != 0) {
      parseError_ = v;
      // A document that fails validation is discarded as if it had not parsed; parseError keeps
      // the reason.
      doc_.reset();
      return false;
    }
  }
  return true;
}

void TMsXmlDocument::setProperty(const std::string& nome, const std::string& valor) {
  if (nome == "SelectionNamespaces") selectionNamespaces_ = valor;
}

TMsXmlNode TMsXmlDocument::selectSingleNode(const std::string& xpath) {
  return Selecionar(this, reinterpret_cast<xmlNodePtr>(doc_.get()), xpath);
}

std::string TMsXmlDocument::xml() const {
  if (!doc_) return {};
  std::string s = temDeclaracao_ ? "<?xml version=\"1.0\"?>\r\n" : "";
  return s + GravarNo(doc_.get(), xmlDocGetRootElement(doc_.get()));
}

TMsXmlParseError TMsXmlDocument::validate() {
  if (!doc_) return TMsXmlParseError{1, 0, 0, "Documento não carregado"};
  xmlNodePtr raiz = xmlDocGetRootElement(doc_.get());
  std::string ns = raiz->ns != nullptr ? reinterpret_cast<const char*>(raiz->ns->href) : "";
  if (schemas == nullptr) return TMsXmlParseError{1, 0, 0, "Nenhum schema associado ao documento"};
  for (const auto& [uri, s] : schemas->schemas_) {
    if (uri != ns) continue;
    TStatusSchema st;
    TErroXml erro;
    int r = ValidarDocumento(*s, doc_.get(), st, erro);
    if (r == 0) return {};
    return ParaParseError(erro, r);
  }
  return TMsXmlParseError{1, 0, 0, "Nenhum schema para o namespace '" + ns + "'"};
}

TMsXmlKeyPtr TMsXmlDigitalSignature::createKeyFromCSP(int tipoProvedor, const std::string& provedor,
                                                      const std::string& container, int) {
  std::string erro;
  TCertContextPtr ctx = ContextoDoContainer(tipoProvedor, provedor, container, erro);
  if (!ctx) throw EMsXmlErro(erro);
  auto k = std::make_shared<TMsXmlKey>();
  // Sharing the context keeps the key alive, since the container table holds only a weak
  // reference.
  k->contexto = std::move(ctx);
  return k;
}

TMsXmlKeyPtr TMsXmlDigitalSignature::createKeyFromNode(const TMsXmlNode& x509Certificate) {
  std::string der;
  if (!x509Certificate || !Base64Decodificar(x509Certificate.text(), der)) return nullptr;
  X509Ptr c = CertificadoDoDER(der);
  if (!c) return nullptr;
  auto k = std::make_shared<TMsXmlKey>();
  k->certificado = std::move(c);
  return k;
}

TMsXmlKeyPtr TMsXmlDigitalSignature::sign(const TMsXmlKeyPtr& chave, int opcoes) {
  if (!chave || !chave->contexto || !chave->contexto->Chave || !signature_) return nullptr;
  xmlDocPtr doc = signature_.doc->documento();
  TAssinaturaLida a;
  std::string motivo = LerAssinaturaDSig(signature_.node, a);
  if (!motivo.empty()) throw EMsXmlErro(motivo);
  std::string dados, digest, valor;
  if (ConteudoDaReferencia(doc, a, dados, motivo) == nullptr) throw EMsXmlErro(motivo);
  if (!CalcularDigest(a.HashDigest, dados, digest)) return nullptr;
  // The digest must be in place before SignedInfo is canonicalised, because the signature value
  // covers the DigestValue text.
  DefinirConteudo(a.DigestValue, Base64Codificar(digest));
  std::string si;
  if (!C14N(doc, a.SignedInfo, nullptr, si)) throw EMsXmlErro("Erro ao aplicar transformação C14N");
  if (!AssinarRSA(chave->contexto->Chave.get(), a.HashAssinatura, si, valor)) return nullptr;
  DefinirConteudo(a.SignatureValue, Base64Codificar(valor));
  // Tests the bit of value 2 only: opcoes 2 and 3 write the certificate, 1 does not. KeyInfo lies
  // outside SignedInfo, so filling it now leaves the bytes just signed unchanged.
  if ((opcoes & 2) != 0) {
    xmlNodePtr keyInfo = FilhoDSig(a.Signature, "KeyInfo");
    if (keyInfo == nullptr) {
      keyInfo = xmlNewNode(a.Signature->ns, BAD_CAST "KeyInfo");
      // XML-DSig fixes the order SignedInfo, SignatureValue, KeyInfo.
      xmlAddNextSibling(a.SignatureValue, keyInfo);
    }
    while (keyInfo->children != nullptr) {
      xmlNodePtr c = keyInfo->children;
      // xmlFreeNode does not detach a node, so without the unlink keyInfo->children would still
      // point at freed memory.
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    }
    xmlNodePtr data = xmlNewChild(keyInfo, a.Signature->ns, BAD_CAST "X509Data", nullptr);
    std::string b64 = Base64Codificar(DERDoCertificado(chave->contexto->Certificado.get()));
    xmlNewChild(data, a.Signature->ns, BAD_CAST "X509Certificate", BAD_CAST b64.c_str());
  }
  return chave;
}

TMsXmlKeyPtr TMsXmlDigitalSignature::verify(const TMsXmlKeyPtr& chave) {
  if (!chave || !signature_) throw EMsXmlErro("Chave ou assinatura não informada");
  // A certificate read from a node comes before the one of a container context.
  X509* cert = chave->certificado
                   ? chave->certificado.get()
                   : (chave->contexto ? chave->contexto->Certificado.get() : nullptr);
  if (cert == nullptr) throw EMsXmlErro("Chave sem certificado");
  xmlDocPtr doc = signature_.doc->documento();
  TAssinaturaLida a;
  std::string motivo = LerAssinaturaDSig(signature_.node, a);
  if (!motivo.empty()) throw EMsXmlErro(motivo);
  std::string dados, digest, esperado, valor, si;
  const xmlNodePtr alvo = ConteudoDaReferencia(doc, a, dados, motivo);
  if (alvo == nullptr) throw EMsXmlErro(motivo);
  // First the content is tied to DigestValue, then SignedInfo, which holds that digest, is tied to
  // the key; both must hold for the content to count as signed.
  if (!CalcularDigest(a.HashDigest, dados, digest) ||
      !Base64Decodificar(ConteudoNo(a.DigestValue), esperado) || digest != esperado)
    throw EMsXmlErro("DigestValue não confere. Conteúdo de \"" +
                     std::string(reinterpret_cast<const char*>(alvo->name)) + "\" foi alterado");
  if (!C14N(doc, a.SignedInfo, nullptr, si)) throw EMsXmlErro("Erro ao aplicar transformação C14N");
  EVP_PKEYPtr pub(X509_get_pubkey(cert));
  if (!Base64Decodificar(ConteudoNo(a.SignatureValue), valor) ||
      !VerificarRSA(pub.get(), a.HashAssinatura, si, valor))
    throw EMsXmlErro("Assinatura inválida: SignatureValue não confere");
  return chave;
}
