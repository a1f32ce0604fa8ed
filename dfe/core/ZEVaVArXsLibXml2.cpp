#include "dfe/core/ZEVaVArXsLibXml2.h"

#include <libxml/parser.h>

#include <cstring>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/internal/ZEVaVArSSLUtil.h"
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
  // The signed text was returned without the declaration the signer put before it (the writer's
  // output has none): the reading is also the one of `texto` without it.
  bool semDeclaracao = false;
  bool De(const std::string& t) const {
    if (!assinado) return false;
    if (!semDeclaracao) return texto == t;
    constexpr size_t n = sizeof(kDeclaracaoUTF8) - 1;
    return texto.size() == t.size() + n && texto.compare(n, std::string::npos, t) == 0;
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

// Only the digests the template can name; the signature and its digest use the same one.
TSSLDgst DigestDoModelo(TSSLDgst d) {
  if (d == TSSLDgst::dgstSHA256 || d == TSSLDgst::dgstSHA512) return d;
  return TSSLDgst::dgstSHA1;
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
  // Line breaks go before the digest, so the returned text is the one that was signed.
  std::string xml = SemQuebrasSeHouver(
      tinhaUTF8 ? ConteudoXML : kDeclaracaoUTF8 + RemoverDeclaracao(ConteudoXML));

  if (LeituraLeve) {
    std::string r;
    if (AssinarLeve(xml, IdAttr, docElement, infElement, sigNome, IdSignature, r)) {
      // the kept reading is of the signed text as returned: with or without the declaration put
      // before it, and dropped on any other change
      TLeituraDaThread& guardada = LeituraDaThread();
      if (TemQuebra(r)) guardada.assinado = false;
      if (!tinhaUTF8) {
        r = RemoverDeclaracao(r);
        guardada.semDeclaracao = true;
      }
      return SemQuebrasSeHouver(std::move(r));
    }
  }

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

  PreencherAssinatura(doc.get(), assinatura, fonte, dgst);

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
                                                const std::string& fonte, TSSLDgst dgst) {
  xmlNodePtr digestNo = BuscarElemento(assinatura, "DigestValue");
  if (digestNo == nullptr) throw EZEVaVArException("Node DigestValue não encontrado");
  DefinirConteudo(digestNo, FpDFeSSL.CalcHash(fonte, dgst, TSSLHashOutput::outBase64, false));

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
  if (infNome.empty() || docNome.empty() || xml.find("/>") != std::string::npos) return false;
  // one reading per thread, its storage kept from document to document
  TLeituraDaThread& guardada = LeituraDaThread();
  guardada.assinado = false;
  guardada.semDeclaracao = false;
  TXmlLeve& leve = guardada.leitura;
  if (!leve.Ler(xml) || leve.Buscar(sigNome) >= 0) return false;
  const int inf = leve.Buscar(infNome), destino = leve.Buscar(docNome);
  if (inf < 0 || destino < 0) return false;
  const std::string_view atributo = IdAttr.empty() ? std::string_view("Id") : IdAttr;
  std::string ref;
  const TXmlLeve::TElemento& e = leve.Elementos()[static_cast<size_t>(inf)];
  for (int a = e.primeiroAtributo; a < e.primeiroAtributo + e.nAtributos; ++a)
    if (leve.Atributos()[static_cast<size_t>(a)].nome == atributo)
      ref = leve.Atributos()[static_cast<size_t>(a)].valor;
  if (ref.empty()) return false;
  const std::string fecha = "</" + docNome + ">";
  const size_t p = xml.find(fecha);
  if (p == std::string::npos || xml.find(fecha, p + 1) != std::string::npos) return false;
  std::string fonte;
  leve.C14N(inf, fonte);

  // The signature is filled in a document of its own: its SignedInfo has the same namespaces in
  // scope there (its own default) as inside the signed document.
  const TSSLDgst dgst = DigestDoModelo(FpDFeSSL.SSLDgst());
  std::string modelo =
      "<a>" + MontarModeloAssinatura(EscaparAtributo(ref), true, IdSignature, dgst) + "</a>";
  TXmlDocPtr mdoc = LerXmlSeguro(modelo);
  if (!mdoc) return false;
  xmlNodePtr assinatura = xmlDocGetRootElement(mdoc.get())->children;
  if (assinatura == nullptr) return false;

  PreencherAssinatura(mdoc.get(), assinatura, fonte, dgst);

  const std::string texto = GravarNo(mdoc.get(), assinatura);
  r = xml;
  r.insert(p, texto);
  // the reading of the signed text: the one of `xml` with the signature's grafted in
  thread_local TXmlLeve parte;
  guardada.texto = r;
  guardada.assinado = parte.Ler(texto) && leve.Inserir(destino, p, parte, guardada.texto);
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
  TXmlLeve& leve = guardada.leitura;
  bool lido = false;
  if (!doc && LeituraLeve) {
    lido = guardada.De(ConteudoXML);
    if (!lido) {
      guardada.assinado = false;
      lido = leve.Ler(ConteudoXML);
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
    if (CertamenteValido(*schema, leve)) return true;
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
