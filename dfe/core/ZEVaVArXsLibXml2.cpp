#include "dfe/core/ZEVaVArXsLibXml2.h"

#include <libxml/parser.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string_view>
#include <vector>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/internal/ZEVaVArSSLUtil.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/OpenSSLUtil.h"
#include "platform/crypto/XmlDSig.h"
#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

using namespace zevavar_ssl;

namespace {

std::string Sufixo(const TErroXml& e) {
  if (!e.Existe()) return {};
  return " --> " + std::to_string(e.Codigo) + " - " + e.Mensagem;
}

const char* kFalhaParse = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";
constexpr char kDeclaracaoUTF8[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool TemQuebra(const std::string& s) {
  return std::memchr(s.data(), '\n', s.size()) != nullptr ||
         std::memchr(s.data(), '\r', s.size()) != nullptr;
}

// The light reading of the last text this thread signed, kept with its own copy of the text for
// the validation that follows (the emission path validates what it has just signed).
struct TLeituraDaThread {
  TXmlLeve leitura;
  std::string texto;  // the text the reading points into, when it is the signed one
  bool assinado = false;
  // The signed text, or the signed text without its declaration (what the NF-e's validation
  // takes out of it): the reading is the one of either.
  bool De(const std::string& t) const {
    if (!assinado) return false;
    if (texto.size() == t.size()) return texto == t;
    constexpr size_t n = sizeof(kDeclaracaoUTF8) - 1;
    return texto.size() == t.size() + n && texto.compare(0, n, kDeclaracaoUTF8) == 0 &&
           texto.compare(n, std::string::npos, t) == 0;
  }
};
TLeituraDaThread& LeituraDaThread() {
  thread_local TLeituraDaThread l;
  return l;
}

// The text without line breaks, copied again only when it has any.
std::string SemQuebrasSeHouver(std::string s) { return TemQuebra(s) ? SemQuebras(s) : s; }

// The signature element by the finding rule: among the children of the signed element's parent
// after it (from the last backwards), then the signed element's following siblings, then the
// root's last child or the root's following siblings.
xmlNodePtr AcharAssinatura(xmlDocPtr doc, const std::string& infElement, const char* nome,
                           const char* ns) {
  auto eh = [&](xmlNodePtr n) {
    return n != nullptr && n->type == XML_ELEMENT_NODE && n->ns != nullptr &&
           std::string(reinterpret_cast<const char*>(n->name)) == nome &&
           std::string(reinterpret_cast<const char*>(n->ns->href)) == ns;
  };
  xmlNodePtr raiz = xmlDocGetRootElement(doc);
  std::string inf = SemPrefixo(infElement);
  if (!inf.empty()) {
    xmlNodePtr e = BuscarElemento(raiz, inf);
    if (e != nullptr) {
      if (e->parent != nullptr && e->parent->type == XML_ELEMENT_NODE) {
        for (xmlNodePtr c = e->parent->last; c != nullptr && c != e; c = c->prev)
          if (eh(c)) return c;
      }
      for (xmlNodePtr c = e->next; c != nullptr; c = c->next)
        if (eh(c)) return c;
    }
  }
  if (raiz != nullptr) {
    xmlNodePtr ultimo = xmlGetLastChild(raiz);
    while (ultimo != nullptr && ultimo->type != XML_ELEMENT_NODE) ultimo = ultimo->prev;
    if (eh(ultimo)) return ultimo;
    for (xmlNodePtr c = raiz->next; c != nullptr; c = c->next)
      if (eh(c)) return c;
  }
  return nullptr;
}

// Room kept after the text for the signature, besides its certificate.
constexpr size_t kFolgaAssinatura = 4096;

// A reference written alike in an attribute and in its canonical form: printable ASCII with
// nothing to escape.
bool TextoSimples(std::string_view s) {
  for (const char c : s)
    if (c <= ' ' || c > '~' || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
      return false;
  return true;
}

// the digest, the signature value and the certificate, at every signature
bool SoBase64(std::string_view s) { return !s.empty() && SoAlfabetoBase64(s, true); }

// The '<' and '>' of a text, and whether a '&' or a tab stands in it: sixteen bytes at a time
// where the machine has SSE2, as every ABRASF RPS is looked at so.
struct TSinais {
  size_t menores = 0, maiores = 0;
  bool referenciaOuTab = false;
};
TSinais ContarSinais(std::string_view t) {
  TSinais r;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>');
  const __m128i amp = _mm_set1_epi8('&'), tab = _mm_set1_epi8('\t');
  // a byte's lane counts to 255 at most before it is summed
  const auto somar = [&zero](__m128i v) {
    const __m128i s = _mm_sad_epu8(v, zero);
    return static_cast<size_t>(_mm_cvtsi128_si32(s)) +
           static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
  };
  __m128i cl = zero, cg = zero, proibidos = zero;
  int voltas = 0;
  for (; i + 16 <= t.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
    cl = _mm_sub_epi8(cl, _mm_cmpeq_epi8(v, lt));
    cg = _mm_sub_epi8(cg, _mm_cmpeq_epi8(v, gt));
    proibidos =
        _mm_or_si128(proibidos, _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, tab)));
    if (++voltas == 255) {
      r.menores += somar(cl);
      r.maiores += somar(cg);
      cl = cg = zero;
      voltas = 0;
    }
  }
  r.menores += somar(cl);
  r.maiores += somar(cg);
  r.referenciaOuTab = _mm_movemask_epi8(proibidos) != 0;
#endif
  for (; i < t.size(); ++i) {
    r.menores += t[i] == '<';
    r.maiores += t[i] == '>';
    r.referenciaOuTab |= t[i] == '&' || t[i] == '\t';
  }
  return r;
}

// Whether libxml2 writes the tree of a text read strictly (its declaration, if any, the UTF-8
// one) as that very text: no reference, no '>' outside a tag, no tab (written as a reference in
// a value), tags without extra blanks, nothing around the root.
bool EscritoComoLibXml2(const TXmlLeve& leve, std::string_view texto) {
  constexpr std::string_view kDecl = kDeclaracaoUTF8;
  const TXmlLeve::TElemento& raiz = leve.Elementos().front();
  if (raiz.inicio != 0 && !(raiz.inicio == kDecl.size() && texto.substr(0, kDecl.size()) == kDecl))
    return false;
  if (raiz.fim != texto.size() || !raiz.noLugar) return false;
  const TSinais sinais = ContarSinais(texto.substr(raiz.inicio));
  if (sinais.referenciaOuTab) return false;
  const std::string_view inicio = texto.substr(raiz.inicio, raiz.fimInicio - raiz.inicio);
  return sinais.menores == sinais.maiores && inicio.find("  ") == std::string_view::npos &&
         inicio.find(" >") == std::string_view::npos &&
         inicio.find(" =") == std::string_view::npos && inicio.find("= ") == std::string_view::npos;
}

// Only the digests the template can name; the signature and its digest use the same one.
TSSLDgst DigestDoModelo(TSSLDgst d) {
  if (d == TSSLDgst::dgstSHA256 || d == TSSLDgst::dgstSHA512) return d;
  return TSSLDgst::dgstSHA1;
}

// The digest (Base64) of the octets given in pieces, one of the template's digests: the pieces
// are views into the signed text, which is not copied for it.
std::string ResumoBase64(std::string_view inicio, const std::vector<std::string_view>& partes,
                         TSSLDgst d) {
  const EVP_MD* md = d == TSSLDgst::dgstSHA256   ? DigestBuscado("SHA256", EVP_sha256())
                     : d == TSSLDgst::dgstSHA512 ? DigestBuscado("SHA512", EVP_sha512())
                                                 : DigestBuscado("SHA1", EVP_sha1());
  EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) {
    ERR_clear_error();
    throw EZEVaVArException(std::string("Erro ao carregar Digest: ") + EVP_MD_get0_name(md));
  }
  EVP_DigestUpdate(ctx.get(), inicio.data(), inicio.size());
  for (std::string_view p : partes) EVP_DigestUpdate(ctx.get(), p.data(), p.size());
  return Base64Codificar(DigestFinal(ctx.get()));
}

}  // namespace

void TDFeSSLXmlSignLibXml2::IniciarLibXml2() {
  ::IniciarLibXml2();
  FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::AjustarPadroesAssinatura(std::string& SignatureNode,
                                                     std::string& SelectionNamespaces) {
  SignatureNode = "Signature";
  SelectionNamespaces = dsig::kNs;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(
    const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
    const std::string& SignatureNode, const std::string& SelectionNamespaces,
    const std::string& IdSignature, const std::string& IdAttr) {
  IniciarLibXml2();
  std::string sigNome = SignatureNode, sigNs = SelectionNamespaces;
  AjustarPadroesAssinatura(sigNome, sigNs);
  const bool tinhaUTF8 = DeclaraUTF8(ConteudoXML);

  if (LeituraLeve) {
    // The light reading needs no declaration: a text without the UTF-8 one is signed as it is
    // returned, without any. Line breaks go before the digest, so the returned text is the one
    // that was signed; the text is copied only to take them or the declaration out.
    std::string semQuebras;
    const std::string* leve = &ConteudoXML;
    const bool semDeclaracao =
        ConteudoXML.compare(0, 1, "<") == 0 && ConteudoXML.compare(0, 5, "<?xml") != 0;
    if (!tinhaUTF8 && !(semDeclaracao && !TemQuebra(ConteudoXML))) {
      // as the declaration put before it and taken out again would leave it: no leading blanks
      semQuebras = RemoverDeclaracao(ConteudoXML);
      semQuebras.erase(0, std::min(semQuebras.size(), semQuebras.find_first_not_of(" \t\r\n")));
      semQuebras = SemQuebrasSeHouver(std::move(semQuebras));
      leve = &semQuebras;
    } else if (TemQuebra(ConteudoXML)) {
      semQuebras = SemQuebras(ConteudoXML);
      leve = &semQuebras;
    }
    std::string r;
    if (AssinarLeve(*leve, IdAttr, docElement, infElement, sigNome, IdSignature, r)) {
      // the kept reading is of the signed text as returned, and dropped on any change
      if (TemQuebra(r)) {
        LeituraDaThread().assinado = false;
        return SemQuebras(r);
      }
      return r;
    }
  }
  // Line breaks go before the digest, so the returned text is the one that was signed.
  std::string xml = SemQuebrasSeHouver(
      tinhaUTF8 ? ConteudoXML : kDeclaracaoUTF8 + RemoverDeclaracao(ConteudoXML));

  TErroXml erro;
  TXmlDocPtr doc = LerXmlSeguro(xml, &erro);
  if (!doc) throw EZEVaVArException(kFalhaParse + Sufixo(erro));
  xmlNodePtr raiz = xmlDocGetRootElement(doc.get());

  xmlNodePtr antiga = AcharAssinatura(doc.get(), infElement, sigNome.c_str(), sigNs.c_str());
  const bool tinhaAssinatura = antiga != nullptr;
  if (antiga != nullptr) {
    xmlUnlinkNode(antiga);
    xmlFreeNode(antiga);
  }

  // The reference is the Id of the parsed element (whatever blanks or quotes its attribute is
  // written with); the digest is of that element, or of the whole document when it has none.
  std::string ref;
  xmlNodePtr inf = ElementoAssinado(raiz, docElement, infElement, IdAttr, ref);
  std::string fonte;
  if (!C14N(doc.get(), inf, nullptr, fonte))
    throw EZEVaVArException("Erro ao aplicar transformação C14N");

  const TSSLDgst dgst = DigestDoModelo(FpDFeSSL.SSLDgst());
  std::string modelo =
      "<a>" + MontarModeloAssinatura(EscaparAtributo(ref), true, IdSignature, dgst) + "</a>";
  TXmlDocPtr mdoc = LerXmlSeguro(modelo);
  xmlNodePtr destino = BuscarElemento(raiz, SemPrefixo(docElement));
  if (destino == nullptr) throw EZEVaVArException("Nenhum elemento encontrado");
  xmlNodePtr assinatura = nullptr;
  for (xmlNodePtr c = xmlDocGetRootElement(mdoc.get())->children; c != nullptr; c = c->next) {
    xmlNodePtr copia = xmlDocCopyNode(c, doc.get(), 1);
    xmlAddChild(destino, copia);
    if (assinatura == nullptr) assinatura = copia;
  }

  PreencherAssinatura(doc.get(), assinatura,
                      FpDFeSSL.CalcHash(fonte, dgst, TSSLHashOutput::outBase64, false), dgst);

  // The serialisation of the whole document is the input with the signature in place whenever
  // the input has no self-closing tag and no signature was taken out: then only the signature is
  // written, and inserted before the one closing tag of its element.
  std::string r;
  bool textoDaArvore = false;
  if (!tinhaAssinatura && xml.compare(0, 1, "<") == 0 && xml.find("/>") == std::string::npos) {
    std::string qn = reinterpret_cast<const char*>(destino->name);
    if (destino->ns != nullptr && destino->ns->prefix != nullptr)
      qn = std::string(reinterpret_cast<const char*>(destino->ns->prefix)) + ":" + qn;
    const std::string fecha = "</" + qn + ">";
    size_t p = xml.find(fecha);
    if (p != std::string::npos && xml.find(fecha, p + 1) == std::string::npos) {
      r = std::move(xml);
      r.insert(p, GravarNo(doc.get(), assinatura));
      textoDaArvore = tinhaUTF8;
    }
  }
  if (r.empty()) r = GravarXml(doc.get());
  if (!tinhaUTF8) r = RemoverDeclaracao(r);
  if (TemQuebra(r)) return SemQuebras(r);
  // The tree is exactly what parsing the returned text gives: kept for a validation of it.
  if (textoDaArvore) GuardarArvore(r, std::move(doc));
  return r;
}

// Digest of the signed element's canonical form, signature value over SignedInfo, certificate.
void TDFeSSLXmlSignLibXml2::PreencherAssinatura(xmlDocPtr doc, xmlNodePtr assinatura,
                                                const std::string& digest, TSSLDgst dgst) {
  xmlNodePtr digestNo = BuscarElemento(assinatura, "DigestValue");
  if (digestNo == nullptr) throw EZEVaVArException("Node DigestValue não encontrado");
  DefinirConteudo(digestNo, digest);

  xmlNodePtr signedInfo = BuscarElemento(assinatura, "SignedInfo");
  if (signedInfo == nullptr) throw EZEVaVArException("Node SignedInfo não encontrado");
  std::string si;
  if (!C14N(doc, signedInfo, nullptr, si))
    throw EZEVaVArException("Erro ao aplicar transformação C14N");
  xmlNodePtr valorNo = BuscarElemento(assinatura, "SignatureValue");
  if (valorNo == nullptr) throw EZEVaVArException("Node SignatureValue não encontrado");
  DefinirConteudo(valorNo, FpDFeSSL.CalcHash(si, dgst, TSSLHashOutput::outBase64, true));

  xmlNodePtr certNo = BuscarElemento(assinatura, "X509Certificate");
  if (certNo == nullptr) throw EZEVaVArException("Node X509Certificate não encontrado");
  DefinirConteudo(certNo, FpDFeSSL.DadosCertificado().DERBase64);
}

bool TDFeSSLXmlSignLibXml2::AssinarLeve(const std::string& xml, const std::string& IdAttr,
                                        const std::string& docElement,
                                        const std::string& infElement, const std::string& sigNome,
                                        const std::string& IdSignature, std::string& r) {
  // The plain case only: a signed element with its Id, no signature yet, no self-closing tag,
  // one end tag of the element that receives the signature. Anything else takes the libxml2
  // tree.
  const std::string infNome = SemPrefixo(infElement), docNome = SemPrefixo(docElement);
  if (infNome.empty() || docNome.empty()) return false;
  // One reading per thread, its storage kept from document to document. It reads its own copy
  // of the text, with room for the signature: the signature goes into that copy in place, so
  // the reading of the signed text is the one of `xml` with the signature's grafted in, and
  // only what follows the signature moves.
  TLeituraDaThread& guardada = LeituraDaThread();
  guardada.assinado = false;
  TXmlLeve& leve = guardada.leitura;
  std::string& texto = guardada.texto;
  texto.clear();
  texto.reserve(xml.size() + kFolgaAssinatura + FpDFeSSL.DadosCertificado().DERBase64.size());
  texto.append(xml);
  // "/>" outside a tag is no self-closing tag, but the libxml2 path writes such a text anew
  if (!leve.Ler(texto) || leve.TemBarraMaior() || leve.Buscar(sigNome) >= 0) return false;
  const int inf = leve.Buscar(infNome), destino = leve.Buscar(docNome);
  if (inf < 0 || destino < 0) return false;
  const std::string_view atributo = IdAttr.empty() ? std::string_view("Id") : IdAttr;
  std::string ref;
  const TXmlLeve::TElemento& e = leve.Elementos()[static_cast<size_t>(inf)];
  for (int a = e.primeiroAtributo; a < e.primeiroAtributo + e.nAtributos; ++a)
    if (leve.Atributos()[static_cast<size_t>(a)].nome == atributo)
      ref = leve.Atributos()[static_cast<size_t>(a)].valor;
  if (ref.empty()) return false;
  // The signature goes just before the end tag of the first element of that name, which the
  // reading knows (a text read has no prefixes: the end tag is "</docNome>"). Where another
  // element of that name follows (the ABRASF RPS holds an Rps of its own) the libxml2 path
  // writes the whole text anew: the same text only where it writes nothing otherwise.
  for (size_t k = static_cast<size_t>(destino) + 1; k < leve.Elementos().size(); ++k)
    if (leve.Elementos()[k].nome == docNome && !EscritoComoLibXml2(leve, texto)) return false;
  const size_t p = leve.Elementos()[static_cast<size_t>(destino)].fim - docNome.size() - 3;
  // The digest is taken over the text itself where it already stands in canonical form (as
  // the writers write the signed groups), without writing that form out.
  const TSSLDgst dgst = DigestDoModelo(FpDFeSSL.SSLDgst());
  thread_local std::string inicio, fonte;
  thread_local std::vector<std::string_view> partes;
  if (!leve.C14NNoLugar(inf, inicio, partes)) {
    leve.C14N(inf, fonte);
    inicio.clear();
    partes.assign(1, fonte);
  }
  const std::string digest = ResumoBase64(inicio, partes, dgst);

  std::string assinatura;
  if (!AssinaturaComposta(ref, IdSignature, digest, dgst, assinatura)) {
    // The signature is filled in a document of its own: its SignedInfo has the same namespaces
    // in scope there (its own default) as inside the signed document.
    std::string modelo =
        "<a>" + MontarModeloAssinatura(EscaparAtributo(ref), true, IdSignature, dgst) + "</a>";
    TXmlDocPtr mdoc = LerXmlSeguro(modelo);
    if (!mdoc) return false;
    xmlNodePtr no = xmlDocGetRootElement(mdoc.get())->children;
    if (no == nullptr) return false;
    PreencherAssinatura(mdoc.get(), no, digest, dgst);
    assinatura = GravarNo(mdoc.get(), no);
  }

  // the reading of the signed text: the one of `xml` with the signature's grafted in
  thread_local TXmlLeve parte;
  const std::string_view antes = texto;
  texto.insert(p, assinatura);
  guardada.assinado = parte.Ler(assinatura) && antes.data() == texto.data() &&
                      leve.Inserir(destino, p, parte, texto);
  r = texto;
  return true;
}

bool TDFeSSLXmlSignLibXml2::AssinaturaComposta(const std::string& ref,
                                               const std::string& IdSignature,
                                               const std::string& digest, TSSLDgst dgst,
                                               std::string& assinatura) {
  // What the template filled in a libxml2 tree is written as, when nothing in it is escaped
  // and the signature has no Id of its own: SignedInfo's canonical form is then its text with
  // the namespace declared, and the rest is Base64.
  const std::string& certificado = FpDFeSSL.DadosCertificado().DERBase64;
  if (!IdSignature.empty() || !TextoSimples(ref) || !SoBase64(digest) || !SoBase64(certificado))
    return false;
  const TAlgoritmosAssinatura algoritmos = AlgoritmosAssinatura(dgst);
  constexpr std::string_view kAbreSignedInfo = "<SignedInfo";
  std::string si;
  for (std::string_view parte :
       {kAbreSignedInfo, std::string_view(" xmlns=\""), std::string_view(dsig::kNs),
        std::string_view("\"><CanonicalizationMethod Algorithm=\""), std::string_view(dsig::kC14N),
        std::string_view("\"></CanonicalizationMethod><SignatureMethod Algorithm=\""),
        std::string_view(algoritmos.Metodo),
        std::string_view("\"></SignatureMethod><Reference URI=\"#"), std::string_view(ref),
        std::string_view("\"><Transforms><Transform Algorithm=\""),
        std::string_view(dsig::kEnveloped),
        std::string_view("\"></Transform><Transform Algorithm=\""), std::string_view(dsig::kC14N),
        std::string_view("\"></Transform></Transforms><DigestMethod Algorithm=\""),
        std::string_view(algoritmos.Digest), std::string_view("\"></DigestMethod><DigestValue>"),
        std::string_view(digest), std::string_view("</DigestValue></Reference></SignedInfo>")})
    si += parte;
  const std::string valor = FpDFeSSL.CalcHash(si, dgst, TSSLHashOutput::outBase64, true);
  if (!SoBase64(valor)) return false;
  // in the signature, SignedInfo takes the namespace from Signature
  const std::string_view conteudoSI =
      std::string_view(si).substr(si.find('>', kAbreSignedInfo.size()));
  assinatura.clear();
  for (std::string_view parte :
       {std::string_view("<Signature xmlns=\""), std::string_view(dsig::kNs),
        std::string_view("\">"), kAbreSignedInfo, conteudoSI, std::string_view("<SignatureValue>"),
        std::string_view(valor),
        std::string_view("</SignatureValue><KeyInfo><X509Data><X509Certificate>"),
        std::string_view(certificado),
        std::string_view("</X509Certificate></X509Data></KeyInfo></Signature>")})
    assinatura += parte;
  return true;
}

void TDFeSSLXmlSignLibXml2::GuardarArvore(const std::string& texto, TXmlDocPtr doc) {
  std::lock_guard<std::mutex> lock(FArvoreMutex);
  FTextoArvore = texto;
  FArvore = std::move(doc);
}

TXmlDocPtr TDFeSSLXmlSignLibXml2::TomarArvore(const std::string& texto) {
  std::lock_guard<std::mutex> lock(FArvoreMutex);
  if (!FArvore || FTextoArvore.size() != texto.size() || FTextoArvore != texto) return nullptr;
  FTextoArvore.clear();
  return std::move(FArvore);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML,
                                                std::string& MsgErro, const std::string& infElement,
                                                const std::string& SignatureNode,
                                                const std::string& SelectionNamespaces,
                                                const std::string&, const std::string&) {
  IniciarLibXml2();
  MsgErro.clear();
  std::string sigNome = SignatureNode, sigNs = SelectionNamespaces;
  AjustarPadroesAssinatura(sigNome, sigNs);

  struct TDescarregar {
    TDFeSSL& ssl;
    ~TDescarregar() { ssl.DescarregarCertificado(); }
  } descarregar{FpDFeSSL};

  TErroXml erro;
  TXmlDocPtr doc = LerXmlSeguro(ConteudoXML, &erro);
  if (!doc) {
    MsgErro = kFalhaParse + Sufixo(erro);
    return false;
  }
  xmlNodePtr assinatura = AcharAssinatura(doc.get(), infElement, sigNome.c_str(), sigNs.c_str());
  if (assinatura == nullptr) {
    MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }
  const TSSLDgst dgst = LerAlgoritmoAssinatura(GravarNo(doc.get(), assinatura));

  TAssinaturaLida lida;
  MsgErro = LerAssinaturaDSig(assinatura, lida);
  if (!MsgErro.empty()) return false;
  MsgErro = ConferirElementoAssinado(doc.get(), lida, infElement);
  if (!MsgErro.empty()) return false;
  std::string fonte;
  xmlNodePtr alvo = ConteudoDaReferencia(doc.get(), lida, fonte, MsgErro);
  if (alvo == nullptr) return false;

  std::string esperado;
  if (!Base64Decodificar(ConteudoNo(lida.DigestValue), esperado) || esperado.empty())
    throw EZEVaVArException("DigestValue da Assinatura inválido");
  if (!FpDFeSSL.ValidarHash(fonte, dgst, esperado, false)) {
    MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }
  if (lida.X509Certificate == nullptr ||
      !FpDFeSSL.CarregarCertificadoPublico(CertificadoDaAssinaturaDSig(lida)))
    throw EZEVaVArException("Certificado da Assinatura (X509Certificate) inválido");
  std::string si, valor;
  if (!C14N(doc.get(), lida.SignedInfo, nullptr, si))
    throw EZEVaVArException("Erro ao aplicar transformação C14N");
  if (!Base64Decodificar(ConteudoNo(lida.SignatureValue), valor) || valor.empty() ||
      !FpDFeSSL.ValidarHash(si, dgst, valor, true)) {
    MsgErro = "Assinatura inválida: SignatureValue não confere";
    return false;
  }
  MsgErro = ConferirAssinante(lida, alvo, FpDFeSSL.PastaACs());
  return MsgErro.empty();
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
  IniciarLibXml2();
  MsgErro.clear();
  TErroXml erro;
  TXmlDocPtr doc = TomarArvore(ConteudoXML);
  // A plain text the light reading takes is well-formed: its tree is built only when the quick
  // schema test leaves it to libxml2.
  TLeituraDaThread& guardada = LeituraDaThread();
  const TXmlLeve* leve = &guardada.leitura;
  bool lido = false;
  if (!doc && LeituraLeve) {
    lido = guardada.De(ConteudoXML);
    if (!lido) {
      // another text (a CT-e's modal part) has a reading of its own: the signed text's stays for
      // the validation that follows; the schema test takes the wider subset
      thread_local TXmlLeve avulsa;
      lido = avulsa.Ler(ConteudoXML, true);
      leve = &avulsa;
    }
  }
  if (!doc && !lido) doc = LerXmlSeguro(ConteudoXML, &erro);
  if (!doc && !lido) {
    MsgErro = kFalhaParse + Sufixo(erro);
    return false;
  }
  TStatusSchema st;
  auto schema = SchemaEmCache(ArqSchema, st, erro);
  if (!schema) {
    MsgErro = (st == TStatusSchema::SemContexto
                   ? "Error: não foi possivel criar um contexto de validação para o Schema"
                   : "Erro: Schema inválido") +
              Sufixo(erro);
    return false;
  }
  if (lido) {
    if (CertamenteValido(*schema, *leve)) return true;
    doc = LerXmlSeguro(ConteudoXML, &erro);
    if (!doc) {
      MsgErro = kFalhaParse + Sufixo(erro);
      return false;
    }
  }
  int r = ValidarDocumento(*schema, doc.get(), st, erro);
  if (st == TStatusSchema::SchemaInvalido) {
    MsgErro = "Erro: Schema inválido" + Sufixo(erro);
    return false;
  }
  if (st == TStatusSchema::SemContextoValidacao) {
    MsgErro = "Erro: Não foi possivel criar um contexto para o Schema" + Sufixo(erro);
    return false;
  }
  if (r == 0) return true;
  MsgErro = erro.Existe() ? Sufixo(erro) : "Erro indefinido, ao validar o Documento com o Schema";
  return false;
}
