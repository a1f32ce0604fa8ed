/*
 * Reads an XML signature out of a libxml2 tree, resolves what it refers to, and computes or checks
 * the hashes and RSA signatures over the resulting text. LerAssinaturaDSig fills a TAssinaturaLida
 * first; ConteudoDaReferencia and the certificate functions then work from its nodes, which still
 * belong to the document and must not outlive it. Parsing and resolving report a refusal as
 * message text, while the crypto helpers return a plain bool and clear the OpenSSL error queue
 * when they fail. No state is kept between calls.
 */
#include "platform/crypto/XmlDSig.h"

#include <openssl/err.h>
#include <openssl/rsa.h>

#include <cstring>

#include "platform/crypto/OpenSSLUtil.h"
#include "platform/xml/XmlSeguro.h"

const EVP_MD* MDDoHash(THashDSig h) {
  switch (h) {
    case THashDSig::SHA256:
      return EVP_sha256();
    case THashDSig::SHA512:
      return EVP_sha512();
    case THashDSig::SHA1:
      break;
  }
  return EVP_sha1();
}

namespace {
// Compares the namespace URI and not the prefix, so a prefixed Signature and one under a default
// namespace both match. A null node is accepted and gives false.
bool EhDSig(xmlNodePtr n, const char* nome) {
  return n != nullptr && n->type == XML_ELEMENT_NODE && n->ns != nullptr &&
         n->ns->href != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(n->ns->href), dsig::kNs) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(n->name), nome) == 0;
}

// The URIs by which a SignatureMethod and a DigestMethod name each hash.
struct TUrisDoHash {
  THashDSig Hash;
  const char* Assinatura;
  const char* Digest;
};
// Each row ties both URIs to one hash value, which is what lets LerAssinaturaDSig compare the
// signature's hash with the digest's. A new hash needs its row here and its case in MDDoHash.
constexpr TUrisDoHash kUrisDoHash[] = {
    {THashDSig::SHA1, dsig::kRsaSha1, dsig::kSha1},
    {THashDSig::SHA256, dsig::kRsaSha256, dsig::kSha256},
    {THashDSig::SHA512, dsig::kRsaSha512, dsig::kSha512},
};

// The hash the algorithm URI names (as a signature method or as a digest method); false for an
// URI of no hash supported.
bool HashDaUri(const std::string& uri, const char* TUrisDoHash::*coluna, THashDSig& hash) {
  // Only the column chosen by the caller is searched, so a digest URI placed in a SignatureMethod
  // is not recognised. On false, hash keeps its previous value.
  for (const auto& u : kUrisDoHash)
    if (uri == u.*coluna) {
      hash = u.Hash;
      return true;
    }
  return false;
}

// A missing element and a missing attribute both give "", which equals no supported URI, so
// callers refuse them by the same test as an unknown algorithm.
std::string Algoritmo(xmlNodePtr n) {
  if (n == nullptr) return {};
  xmlChar* a = xmlGetNoNsProp(n, BAD_CAST "Algorithm");
  std::string s = a != nullptr ? reinterpret_cast<const char*>(a) : "";
  xmlFree(a);
  return s;
}

// Goes down into matching elements too, so a Signature nested in another one is also counted.
// Results come in document order; recursion depth follows element nesting, while siblings are
// handled by the loop.
void Coletar(xmlNodePtr n, const char* nome, std::vector<xmlNodePtr>& out) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (EhDSig(n, nome)) out.push_back(n);
    Coletar(n->children, nome, out);
  }
}

void ColetarId(xmlNodePtr n, const std::string& id, std::vector<xmlNodePtr>& out) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next) {
      const char* an = reinterpret_cast<const char*>(a->name);
      // Only attributes without a namespace count, in these three spellings; they are matched by
      // name, so no DTD has to declare them as IDs.
      if (a->ns == nullptr && (std::strcmp(an, "Id") == 0 || std::strcmp(an, "ID") == 0 ||
                               std::strcmp(an, "id") == 0)) {
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        bool igual = v != nullptr && id == reinterpret_cast<const char*>(v);
        xmlFree(v);
        if (igual) {
          // Leaving the attribute loop here keeps an element carrying both Id and ID with the same
          // value from being listed twice and taken for a repeated id.
          out.push_back(n);
          break;
        }
      }
    }
    ColetarId(n->children, id, out);
  }
}

std::string Faltando(const char* nome) {
  return std::string("Elemento ") + nome + " não encontrado na Assinatura";
}
}  // namespace

// Picks the signer among the certificates sharing one X509Data: the first whose subject is not the
// issuer of another one there. With an authority followed by the certificate it issued, the
// authority is passed over and the second is returned. The result is the element's text, not DER.
std::string CertificadoDaAssinaturaDSig(const TAssinaturaLida& a) {
  if (a.X509Certificate == nullptr) return {};
  std::vector<std::pair<std::string, X509Ptr>> certs;
  for (xmlNodePtr n = a.X509Certificate->parent->children; n != nullptr; n = n->next) {
    if (!EhDSig(n, "X509Certificate")) continue;
    std::string b64 = ConteudoNo(n), der;
    X509Ptr c = Base64Decodificar(b64, der) ? CertificadoDoDER(der) : nullptr;
    // A certificate that does not decode is kept with a null pointer, so its text still counts for
    // the single-certificate case and the final fallback.
    certs.emplace_back(b64, std::move(c));
  }
  if (certs.size() == 1) return certs.front().first;
  for (const auto& [b64, c] : certs) {
    if (!c) continue;
    bool emissor = false;
    for (const auto& [b2, outro] : certs)
      if (outro && outro != c &&
          X509_NAME_cmp(X509_get_subject_name(c.get()), X509_get_issuer_name(outro.get())) == 0)
        emissor = true;
    if (!emissor) return b64;
  }
  return certs.front().first;
}

std::vector<X509Ptr> CadeiaDaAssinaturaDSig(const TAssinaturaLida& a) {
  std::vector<X509Ptr> r;
  if (a.X509Certificate == nullptr) return r;
  const std::string assinante = CertificadoDaAssinaturaDSig(a);
  bool pulado = false;
  for (xmlNodePtr n = a.X509Certificate->parent->children; n != nullptr; n = n->next) {
    if (!EhDSig(n, "X509Certificate")) continue;
    std::string b64 = ConteudoNo(n), der;
    // Only the first text equal to the signer's is left out; a second copy of it would stay in the
    // chain. Entries that do not decode are dropped.
    if (!pulado && b64 == assinante) {
      pulado = true;
      continue;
    }
    if (X509Ptr c = Base64Decodificar(b64, der) ? CertificadoDoDER(der) : nullptr)
      r.push_back(std::move(c));
  }
  return r;
}

namespace {
xmlNodePtr FilhoDeNome(xmlNodePtr pai, const char* nome) {
  if (pai == nullptr) return nullptr;
  for (xmlNodePtr c = pai->children; c != nullptr; c = c->next)
    if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST nome)) return c;
  return nullptr;
}
}  // namespace

std::string DocumentoDoEmitenteDSig(xmlNodePtr assinado) {
  // The emit group is tried before the signed element itself, and within each CNPJ before CPF. An
  // element without digits does not end the search.
  for (xmlNodePtr grupo : {FilhoDeNome(assinado, "emit"), assinado}) {
    if (grupo == nullptr) continue;
    for (const char* nome : {"CNPJ", "CPF"}) {
      xmlNodePtr n = FilhoDeNome(grupo, nome);
      if (n == nullptr) continue;
      std::string d;
      // Punctuation is dropped, so 123.456.789-09 becomes 12345678909.
      for (const char c : ConteudoNo(n))
        if (c >= '0' && c <= '9') d += c;
      if (!d.empty()) return d;
    }
  }
  return {};
}

// Looks at direct children only and returns the first match. Null in gives null out, which lets
// lookups be chained without a test at each level.
xmlNodePtr FilhoDSig(xmlNodePtr pai, const char* nome) {
  if (pai == nullptr) return nullptr;
  for (xmlNodePtr c = pai->children; c != nullptr; c = c->next)
    if (EhDSig(c, nome)) return c;
  return nullptr;
}

std::vector<xmlNodePtr> ElementosDSig(xmlDocPtr doc, const char* nome) {
  std::vector<xmlNodePtr> out;
  Coletar(xmlDocGetRootElement(doc), nome, out);
  return out;
}

// Returns "" on success and the reason otherwise; after a failure, out holds only what was read up
// to that point.
std::string LerAssinaturaDSig(xmlNodePtr signature, TAssinaturaLida& out) {
  out = TAssinaturaLida{};
  out.Signature = signature;
  out.SignedInfo = FilhoDSig(signature, "SignedInfo");
  if (out.SignedInfo == nullptr) return Faltando("SignedInfo");
  out.SignatureValue = FilhoDSig(signature, "SignatureValue");
  if (out.SignatureValue == nullptr) return Faltando("SignatureValue");
  // The certificate is optional here: without it X509Certificate stays null, and the functions
  // that read certificates return empty results.
  xmlNodePtr keyInfo = FilhoDSig(signature, "KeyInfo");
  if (keyInfo != nullptr)
    out.X509Certificate = FilhoDSig(FilhoDSig(keyInfo, "X509Data"), "X509Certificate");

  std::string c14n = Algoritmo(FilhoDSig(out.SignedInfo, "CanonicalizationMethod"));
  if (c14n != dsig::kC14N) return "Algoritmo de canonicalização não suportado: " + c14n;
  std::string sm = Algoritmo(FilhoDSig(out.SignedInfo, "SignatureMethod"));
  if (!HashDaUri(sm, &TUrisDoHash::Assinatura, out.HashAssinatura))
    return "Algoritmo de assinatura não suportado: " + sm;

  // References are counted instead of taking the first, since a TAssinaturaLida describes one and
  // a second would go unchecked.
  int refs = 0;
  for (xmlNodePtr c = out.SignedInfo->children; c != nullptr; c = c->next)
    if (EhDSig(c, "Reference")) {
      ++refs;
      out.Reference = c;
    }
  if (refs != 1) return "A Assinatura deve conter exatamente uma Reference";

  xmlChar* uri = xmlGetNoNsProp(out.Reference, BAD_CAST "URI");
  // An absent URI and an empty one both become "", which ResolverReferenciaDSig takes as the
  // document's root.
  out.URI = uri != nullptr ? reinterpret_cast<const char*>(uri) : "";
  xmlFree(uri);

  if (xmlNodePtr transforms = FilhoDSig(out.Reference, "Transforms")) {
    for (xmlNodePtr t = transforms->children; t != nullptr; t = t->next) {
      if (t->type != XML_ELEMENT_NODE) continue;
      // An element that is not a Transform of the signature namespace gets an empty name and is
      // refused like an unknown algorithm.
      std::string a = EhDSig(t, "Transform") ? Algoritmo(t) : std::string();
      if (a != dsig::kEnveloped && a != dsig::kC14N)
        return "Algoritmo de transformação não suportado: " + a;
    }
  }
  std::string dm = Algoritmo(FilhoDSig(out.Reference, "DigestMethod"));
  if (!HashDaUri(dm, &TUrisDoHash::Digest, out.HashDigest))
    return "Algoritmo de digest não suportado: " + dm;
  if (out.HashDigest != out.HashAssinatura)
    return "DigestMethod não corresponde ao SignatureMethod da Assinatura";
  out.DigestValue = FilhoDSig(out.Reference, "DigestValue");
  if (out.DigestValue == nullptr) return Faltando("DigestValue");
  return {};
}

// For "#A1" the id sought is "A1"; a lone "#" is refused. Two elements with the same id are an
// error, because either could be the one signed.
xmlNodePtr ResolverReferenciaDSig(xmlDocPtr doc, const std::string& uri, std::string& motivo) {
  motivo.clear();
  xmlNodePtr raiz = xmlDocGetRootElement(doc);
  if (uri.empty()) return raiz;
  if (uri.size() < 2 || uri[0] != '#') {
    motivo = "Reference URI não suportada: " + uri;
    return nullptr;
  }
  std::string id = uri.substr(1);
  std::vector<xmlNodePtr> achados;
  ColetarId(raiz, id, achados);
  if (achados.empty()) {
    motivo = "Elemento referenciado pela Assinatura não encontrado: " + uri;
    return nullptr;
  }
  if (achados.size() > 1) {
    motivo = "Id " + id + " repetido no documento";
    return nullptr;
  }
  return achados.front();
}

namespace {
// Elements of the subtree at `raiz` other than `alvo` with alvo's name and namespace.
int ContarHomonimos(xmlNodePtr raiz, xmlNodePtr alvo) {
  const xmlChar* ns = alvo->ns != nullptr ? alvo->ns->href : nullptr;
  int n = 0;
  for (xmlNodePtr cur = raiz->children; cur != nullptr; cur = ProximoNo(cur, raiz)) {
    if (cur->type != XML_ELEMENT_NODE) continue;
    const xmlChar* cns = cur->ns != nullptr ? cur->ns->href : nullptr;
    // xmlStrEqual takes two null pointers as equal, so two elements without a namespace can match
    // each other.
    if (cur != alvo && xmlStrEqual(cur->name, alvo->name) && xmlStrEqual(cns, ns)) ++n;
  }
  return n;
}
}  // namespace

xmlNodePtr ConteudoDaReferencia(xmlDocPtr doc, const TAssinaturaLida& a, std::string& saida,
                                std::string& motivo) {
  saida.clear();
  if (ElementosDSig(doc, "Signature").size() != 1) {
    motivo = "Documento com mais de uma Assinatura";
    return nullptr;
  }
  xmlNodePtr alvo = ResolverReferenciaDSig(doc, a.URI, motivo);
  if (alvo == nullptr) return nullptr;
  // The target must be the Signature's parent or its sibling. A matching id elsewhere in the tree
  // is refused, even if its digest would agree.
  if (!a.URI.empty() && alvo != a.Signature->parent && alvo->parent != a.Signature->parent) {
    motivo = "Elemento referenciado pela Assinatura fora da posição assinada";
    return nullptr;
  }
  // The signed element alone of its name under its parent: a copy beside it (after the
  // signature, say) would be what another program reading the first or last of them takes.
  if (!a.URI.empty() && alvo->parent != nullptr && alvo->parent->type == XML_ELEMENT_NODE &&
      ContarHomonimos(alvo->parent, alvo) > 0) {
    motivo = "Elemento \"" + std::string(reinterpret_cast<const char*>(alvo->name)) +
             "\" repetido no documento";
    return nullptr;
  }
  // With an empty URI a null node is passed for the whole document, while the function still
  // returns the root element.
  if (!C14N(doc, a.URI.empty() ? nullptr : alvo, a.Signature, saida)) {
    motivo = "Erro ao aplicar transformação C14N";
    return nullptr;
  }
  return alvo;
}

bool CalcularDigest(THashDSig h, const std::string& dados, std::string& saida) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(dados.data(), dados.size(), md, &n, MDDoHash(h), nullptr) != 1) {
    ERR_clear_error();
    return false;
  }
  saida.assign(reinterpret_cast<char*>(md), n);
  return true;
}

// Signs in two calls: the first, without a buffer, gives the largest size (256 bytes for a
// 2048-bit key), the second writes the signature and sets its real length. pctx belongs to ctx and
// must not be freed.
bool AssinarRSA(EVP_PKEY* chave, THashDSig h, const std::string& dados, std::string& saida) {
  saida.clear();
  if (chave == nullptr) return false;
  EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
  EVP_PKEY_CTX* pctx = nullptr;
  size_t len = 0;
  bool ok = EVP_DigestSignInit(ctx.get(), &pctx, MDDoHash(h), nullptr, chave) == 1 &&
            EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_DigestSign(ctx.get(), nullptr, &len,
                           reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
  if (ok) {
    saida.resize(len);
    ok = EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &len,
                        reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
    saida.resize(ok ? len : 0);
  }
  if (!ok) ERR_clear_error();
  return ok;
}

// EVP_DigestVerify can return 0 or a negative value, so each result is compared with 1; a mismatch
// and an error both come out as false.
bool VerificarRSA(EVP_PKEY* chavePublica, THashDSig h, const std::string& dados,
                  const std::string& assinatura) {
  if (chavePublica == nullptr) return false;
  EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
  EVP_PKEY_CTX* pctx = nullptr;
  bool ok =
      EVP_DigestVerifyInit(ctx.get(), &pctx, MDDoHash(h), nullptr, chavePublica) == 1 &&
      EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1 &&
      EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.data()),
                       assinatura.size(), reinterpret_cast<const unsigned char*>(dados.data()),
                       dados.size()) == 1;
  // Cleared on every outcome, since a mismatch leaves entries that a later ErroOpenSSL would
  // report as its own.
  ERR_clear_error();
  return ok;
}

void DefinirConteudo(xmlNodePtr no, const std::string& texto) {
  // xmlNodeSetContent reads entity references in its argument, so a raw ampersand in the text has
  // to be escaped first. The node's previous children are freed, and pointers to them become
  // invalid.
  xmlChar* esc = xmlEncodeSpecialChars(no->doc, BAD_CAST texto.c_str());
  xmlNodeSetContent(no, esc);
  xmlFree(esc);
}
