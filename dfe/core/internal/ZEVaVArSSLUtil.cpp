/*
 * Holds the text handling and the checks that surround signing an XML document and verifying a
 * signature. The first half works on plain strings: XML declarations, line breaks, and CNPJ and
 * CPF numbers. The second half works on the parsed libxml2 tree, finding the element to sign,
 * confirming that a signature refers to the expected element, and confirming that its certificate
 * fits the issuer. The checks report by returned text: empty means accepted, anything else is the
 * reason for the refusal.
 */
#include "dfe/core/internal/ZEVaVArSSLUtil.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dfe/core/ZEVaVArWinCrypt.h"
#include "platform/ZUZaUtil.h"
#include "platform/ZUZaValidador.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/OpenSSLUtil.h"
#include "platform/crypto/XmlDSig.h"
#include "platform/xml/XmlSeguro.h"

namespace zevavar_ssl {

// The cast to unsigned char matters for UTF-8 text: bytes above 127 may be negative as char, and
// passing those to tolower is undefined.
std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool DeclaraUTF8(std::string_view xml) {
  // A usual declaration with version and encoding takes 38 characters, so it fits in the 50; a
  // shorter text is simply taken whole.
  std::string ini = Minusculas(xml.substr(0, 50));
  size_t p = ini.find("encoding");
  return p != std::string::npos && ini.find("utf-8", p) != std::string::npos;
}

std::string DeclaracaoXml(std::string_view xml) {
  size_t a = xml.find("<?");
  if (a == std::string::npos) return {};
  size_t b = xml.find("?>", a);
  if (b == std::string::npos) return {};
  return std::string(xml.substr(a, b + 2 - a));
}

std::string RemoverDeclaracao(std::string_view xml) {
  size_t i = xml.find_first_not_of(" \t\r\n");
  // Only a declaration that is the first thing after leading blanks is removed. In other cases,
  // including one that is never closed, the text comes back unchanged, leading blanks included.
  if (i == std::string::npos || xml.compare(i, 5, "<?xml") != 0) return std::string(xml);
  size_t b = xml.find("?>", i);
  if (b == std::string::npos) return std::string(xml);
  size_t r = xml.find_first_not_of(" \t\r\n", b + 2);
  return r == std::string::npos ? std::string() : std::string(xml.substr(r));
}

std::string SemQuebras(const std::string& s) {
  // the runs between breaks are copied whole: a writer's text has one break, at its end
  const char* const fim = s.data() + s.size();
  const auto proxima = [fim](const char* de, char c) {
    const void* p = std::memchr(de, c, static_cast<size_t>(fim - de));
    return p ? static_cast<const char*>(p) : fim;
  };
  const char* lf = proxima(s.data(), '\n');
  const char* cr = proxima(s.data(), '\r');
  // Text without breaks is returned as it is, without building a second string piece by piece.
  if (lf == fim && cr == fim) return s;
  std::string r;
  r.reserve(s.size());
  const char* de = s.data();
  while (de < fim) {
    // Each position is searched again only once the copy has passed it, so a text without CR is
    // scanned for it just once. For "a\r\nb" the loop appends "a", then an empty run between CR
    // and LF, then "b".
    if (lf < de) lf = proxima(de, '\n');
    if (cr < de) cr = proxima(de, '\r');
    const char* q = std::min(lf, cr);
    r.append(de, q);
    de = q + (q < fim ? 1 : 0);
  }
  return r;
}

std::string SomenteNumeros(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

namespace {
// Callers check the length first, so s has a first character to compare with.
bool TodosIguais(const std::string& s) { return s.find_first_not_of(s[0]) == std::string::npos; }
}  // namespace

std::string MotivoCNPJInvalido(const std::string& cnpj) {
  // Comparing with the digits alone also refuses punctuation, so a formatted number must be
  // stripped by the caller.
  if (cnpj.size() != 14 || SomenteNumeros(cnpj) != cnpj) return "CNPJ deve ter 14 dígitos";
  if (TodosIguais(cnpj)) return "CNPJ inválido";
  // Fourteen digits, not all equal: all the platform's check can still refuse is a check digit.
  if (!ValidarCNPJ(cnpj).empty()) return "Dígito verificador do CNPJ inválido";
  return {};
}

std::string MotivoCPFInvalido(const std::string& cpf) {
  if (cpf.size() != 11 || SomenteNumeros(cpf) != cpf) return "CPF deve ter 11 dígitos";
  // Repeated digits need their own test because they can satisfy the check digits: for 11111111111
  // the weighted sums are 54 and 65, both leave 10 modulo 11, and both give the digit 1.
  if (TodosIguais(cpf)) return "CPF inválido";
  // Eleven digits, not all equal: all the platform's check can still refuse is a check digit.
  if (!ValidarCPF(cpf).empty()) return "Dígito verificador do CPF inválido";
  return {};
}

bool CNPJValido(const std::string& cnpj) { return MotivoCNPJInvalido(cnpj).empty(); }
bool CPFValido(const std::string& cpf) { return MotivoCPFInvalido(cpf).empty(); }

std::string SemPrefixo(const std::string& nome) {
  size_t p = nome.find(':');
  // Cuts at the first colon and then trims, so "ns: infNFe " gives "infNFe".
  std::string r = p == std::string::npos ? nome : nome.substr(p + 1);
  size_t a = r.find_first_not_of(" \t");
  size_t b = r.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : r.substr(a, b - a + 1);
}

namespace {
// libxml2 returns an allocated copy that must be released with xmlFree, after its text is in r. A
// missing attribute and an empty one both give "".
std::string Atributo(xmlNodePtr e, const char* nome) {
  xmlChar* v = xmlGetNoNsProp(e, BAD_CAST nome);
  std::string r = v != nullptr ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return r;
}
}  // namespace

xmlNodePtr ElementoAssinado(xmlNodePtr raiz, const std::string& docElement,
                            const std::string& infElement, const std::string& IdAttr,
                            std::string& id) {
  id.clear();
  const std::string atributo = IdAttr.empty() ? "Id" : IdAttr;
  const xmlChar* nome = BAD_CAST atributo.c_str();
  const std::string inf = SemPrefixo(infElement);
  xmlNodePtr alvo = nullptr;
  if (!inf.empty()) {
    alvo = BuscarElemento(raiz, inf);
    // The first element with the name decides: if it lacks the attribute, later ones with the same
    // name are not tried.
    if (alvo != nullptr && xmlHasNsProp(alvo, nome, nullptr) == nullptr) alvo = nullptr;
  } else {
    const std::string doc = SemPrefixo(docElement);
    xmlNodePtr topo = doc.empty() ? raiz : BuscarElemento(raiz, doc);
    for (xmlNodePtr n = topo; n != nullptr && alvo == nullptr; n = ProximoNo(n, topo))
      if (n->type == XML_ELEMENT_NODE && xmlHasNsProp(n, nome, nullptr) != nullptr) alvo = n;
  }
  if (alvo != nullptr) id = Atributo(alvo, atributo.c_str());
  // An attribute that is present but empty counts as absent, so a non-null result always comes
  // with a usable id.
  return id.empty() ? nullptr : alvo;
}

std::string EscaparAtributo(const std::string& s) { return CodificarEntidadesXML(s); }

std::string ConferirElementoAssinado(xmlDocPtr doc, const TAssinaturaLida& lida,
                                     const std::string& infElement) {
  const std::string inf = SemPrefixo(infElement);
  if (inf.empty()) return {};
  if (xmlNodePtr e = BuscarElemento(xmlDocGetRootElement(doc), inf); e != nullptr)
    for (const char* nome : {"Id", "ID", "id"}) {
      const std::string id = Atributo(e, nome);
      // Empty values are skipped, so a bare "#" does not match an element whose Id is empty.
      if (!id.empty() && lida.URI == "#" + id) return {};
    }
  return "A Reference URI da Assinatura não aponta para o elemento \"" + inf + "\"";
}

std::string ConferirAssinante(const TAssinaturaLida& lida, xmlNodePtr assinado,
                              const std::string& pastaACs) {
  std::string der;
  X509Ptr cert =
      Base64Decodificar(CertificadoDaAssinaturaDSig(lida), der) ? CertificadoDoDER(der) : nullptr;
  if (!cert) return "Certificado da Assinatura (X509Certificate) inválido";
  // The issuer's company signs its own documents; a SEFAZ reply (retInutNFe, ...) is signed by
  // the authority, though it names the issuer.
  const xmlNodePtr pai = assinado->parent;
  const bool resposta = pai != nullptr && pai->type == XML_ELEMENT_NODE &&
                        std::strncmp(reinterpret_cast<const char*>(pai->name), "ret", 3) == 0;
  // An empty issuer skips the comparison with the certificate's number, but the chain check
  // further down still applies to replies.
  const std::string emitente = resposta ? std::string() : DocumentoDoEmitenteDSig(assinado);
  if (emitente.size() == 14 || emitente.size() == 11) {
    // the CNPJ or CPF as the crypto back ends read it, from the subject or the alternative names
    TCertContext contexto;
    contexto.Certificado = DuplicarX509(cert.get());
    TDadosCertificado dados;
    PreencherDadosDoContexto(contexto, dados, false);
    const std::string doCert = SomenteNumeros(dados.CNPJ);
    // Only the first eight digits have to agree, so a branch may use the head office's
    // certificate: 12345678000195 and 12345678000276 share 12345678.
    if (emitente.size() == 14 && (doCert.size() != 14 || doCert.compare(0, 8, emitente, 0, 8) != 0))
      return "CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital";
    if (emitente.size() == 11 && doCert != emitente)
      return "CPF do Emitente difere do CPF do Certificado Digital";
  }
  if (pastaACs.empty()) return {};
  std::vector<X509Ptr> cadeia = CadeiaDaAssinaturaDSig(lida);
  std::vector<X509*> intermediarios;
  // These are borrowed pointers; cadeia owns the certificates and has to live until the chain has
  // been checked.
  for (const X509Ptr& c : cadeia) intermediarios.push_back(c.get());
  const std::string motivo = VerificarCadeiaCertificado(cert.get(), intermediarios, pastaACs);
  if (motivo.empty()) return {};
  return "Certificado da Assinatura não leva a uma Autoridade Certificadora confiável: " + motivo;
}

}  // namespace zevavar_ssl
