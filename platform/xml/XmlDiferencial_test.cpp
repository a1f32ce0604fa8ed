// The fast paths against libxml2 itself, over documents mutated at random from the benchmark
// invoice (unsigned and with a signature) and a document with prefixes, and from a road CT-e
// (signed, and its modal part alone): namespace values and prefixes, CDATA, processing
// instructions, comments, references, structure (delete, duplicate, swap, nest, rename) and
// encodings, then text-level damage. For every mutant:
//   - a text the light reader takes, strictly or widely, is one libxml2 parses without an error,
//     to as many elements;
//   - the light reading's canonical form of an element, and the tree writer's (when it answers),
//     are the octets xmlC14NDocDumpMemory gives for that element's node set (with a subtree left
//     out, as the enveloped signature is); where libxml2 cannot canonicalise, neither answers;
//     and where the light reading gives that form in place (the pieces the signer digests
//     without writing them out), the pieces are those octets too;
//   - a document the quick schema test calls certainly valid, over the light reading (strict or
//     wide) or over the tree, is one libxml2's validator accepts.
// The suite runs a fixed seed and a bounded count. A longer run:
//   tools/diferencial.sh [cases] [seed]
// (or TESSALY_DIFERENCIAL_CASOS=N TESSALY_DIFERENCIAL_SEMENTE=S on this test program).

#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace {

const std::string kFonte = TESSALY_SOURCE_DIR;

std::string LerArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

long Ambiente(const char* nome, long padrao) {
  const char* v = std::getenv(nome);
  return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : padrao;
}

// The document with an enveloped signature of the layout's form (values of the right shapes; no
// key is needed to compare parsers), before the end tag of its root.
std::string ComAssinatura(const std::string& nfe, const std::string& raiz = "NFe") {
  const std::string assinatura =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod "
      "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod>"
      "<Reference URI=\"#NFe35261211222333000181550010000000011583910270\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
      "<Transform "
      "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
      "<DigestValue>c6ldRJAa+VvPTcCx7GlmyKLXHjo=</DigestValue></Reference></SignedInfo>"
      "<SignatureValue>QUJDRA==</SignatureValue><KeyInfo><X509Data>"
      "<X509Certificate>TUlJQg==</X509Certificate></X509Data></KeyInfo></Signature>";
  std::string r = nfe;
  while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
  r.insert(r.rfind("</" + raiz + ">"), assinatura);
  return r;
}

const char* kPrefixos =
    "<r:raiz xmlns:z=\"urn:z\" xmlns:r=\"urn:r\" xmlns=\"urn:d\" xml:lang=\"pt\"><m "
    "xmlns:a=\"urn:a\" a:t=\"1\"><x xmlns:z=\"urn:z\" b=\"2\" a=\"1\" z:c=\"3\">texto<y "
    "xmlns=\"urn:d\">&amp; &lt;</y><w xmlns=\"\"><v k=\"&quot;\"></v></w></x></m><n>9</n></r:raiz>";

// What libxml2 says of a text: the tree, when it parsed it without any error.
struct TReferencia {
  TXmlDocPtr doc;
  bool semErro = false;
};

void SemSaida(void*, xmlErrorPtr) {}

TReferencia Analisar(const std::string& texto) {
  int erros = 0;
  xmlSetStructuredErrorFunc(&erros, [](void* ctx, xmlErrorPtr e) {
    if (e != nullptr && e->level != XML_ERR_WARNING) ++*static_cast<int*>(ctx);
  });
  TReferencia r;
  r.doc.reset(xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr,
                            XML_PARSE_NONET));
  xmlSetStructuredErrorFunc(nullptr, SemSaida);
  r.semErro = r.doc && erros == 0 && xmlDocGetRootElement(r.doc.get()) != nullptr &&
              r.doc->intSubset == nullptr;
  return r;
}

std::vector<xmlNodePtr> Elementos(xmlDocPtr doc) {
  std::vector<xmlNodePtr> v;
  std::vector<xmlNodePtr> pilha{xmlDocGetRootElement(doc)};
  while (!pilha.empty()) {
    xmlNodePtr n = pilha.back();
    pilha.pop_back();
    if (n == nullptr) continue;
    v.push_back(n);
    std::vector<xmlNodePtr> filhos;
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next)
      if (c->type == XML_ELEMENT_NODE) filhos.push_back(c);
    pilha.insert(pilha.end(), filhos.rbegin(), filhos.rend());
  }
  return v;
}

// libxml2's canonical form of the element's node set, the subtree at `excluir` left out; false
// when libxml2 cannot canonicalise the document.
bool C14NReferencia(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluir, std::string& saida) {
  saida.clear();
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  std::string expr = "(.//. | .//@* | .//namespace::*)";
  if (excluir != nullptr) {
    xmlXPathRegisterVariable(ctx, BAD_CAST "excluir", xmlXPathNewNodeSet(excluir));
    expr += "[not(ancestor-or-self::node()[count(.|$excluir)=1])]";
  }
  xmlXPathObjectPtr nos = xmlXPathNodeEval(apice, BAD_CAST expr.c_str(), ctx);
  bool ok = false;
  if (nos != nullptr && nos->type == XPATH_NODESET) {
    xmlChar* buf = nullptr;
    const int n = xmlC14NDocDumpMemory(doc, nos->nodesetval, XML_C14N_1_0, nullptr, 0, &buf);
    if (n > 0 && buf != nullptr) {
      saida.assign(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
      ok = true;
    }
    xmlFree(buf);
  }
  xmlXPathFreeObject(nos);
  xmlXPathFreeContext(ctx);
  return ok;
}

std::string Serializar(xmlDocPtr doc, const char* codificacao, bool declaracao, bool semVazios) {
  xmlBufferPtr buf = xmlBufferCreate();
  int opcoes = (declaracao ? 0 : XML_SAVE_NO_DECL) | (semVazios ? XML_SAVE_NO_EMPTY : 0);
  xmlSaveCtxtPtr s = xmlSaveToBuffer(buf, codificacao, opcoes);
  xmlSaveDoc(s, doc);
  xmlSaveClose(s);
  std::string r(reinterpret_cast<const char*>(xmlBufferContent(buf)),
                static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return r;
}

class TMutador {
 public:
  // `nomes`: the element names a rename picks from (those of the documents mutated)
  TMutador(unsigned semente, std::vector<const char*> nomes)
      : g_(semente), nomes_(std::move(nomes)) {}

  size_t Ate(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(g_); }
  template <class T, size_t N>
  const T& Um(const T (&v)[N]) {
    return v[Ate(N)];
  }

  std::string Mutante(const std::string& base) {
    TXmlDocPtr doc(xmlReadMemory(base.data(), static_cast<int>(base.size()), nullptr, nullptr,
                                 XML_PARSE_NONET));
    const size_t nTree = Ate(4);
    for (size_t k = 0; k < nTree; ++k) MudarArvore(doc.get());
    static const char* codificacoes[] = {"UTF-8", "UTF-8",      "UTF-8",
                                         "UTF-8", "ISO-8859-1", "UTF-16"};
    const char* cod = Um(codificacoes);
    std::string texto =
        Serializar(doc.get(), cod, Ate(2) == 0 || std::string(cod) != "UTF-8", Ate(4) != 0);
    const size_t nTexto = Ate(3) == 0 ? 1 + Ate(2) : 0;
    for (size_t k = 0; k < nTexto; ++k) MudarTexto(texto);
    return texto;
  }

 private:
  std::mt19937 g_;
  std::vector<const char*> nomes_;

  void MudarArvore(xmlDocPtr doc) {
    std::vector<xmlNodePtr> els = Elementos(doc);
    if (els.empty()) return;
    xmlNodePtr e = els[Ate(els.size())];
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    static const char* nsValores[] = {"",
                                      "urn:a&b",
                                      "urn:a&amp;b",
                                      "urnnfe",
                                      "http//www.portalfiscal.inf.br/nfe",
                                      "a b",
                                      "http://www.portalfiscal.inf.br/nfe",
                                      "http://www.w3.org/2000/09/xmldsig#",
                                      "urn:x\"y",
                                      "urn:x'y",
                                      "urn:x\"'y",
                                      "urn:tab\there",
                                      "http://www.w3.org/XML/1998/namespace",
                                      "urn:outro"};
    static const char* textos[] = {"",
                                   " ",
                                   "123",
                                   "20.00",
                                   "a & b < c > d",
                                   "\"aspas\" 'simples'",
                                   "linha\r\nnova",
                                   "tab\there",
                                   "  dois  espaços  ",
                                   "ação ÇÃO",
                                   "\xC2\xA0nbsp",
                                   "\xF0\x9F\x98\x80",
                                   "]]>",
                                   "<det nItem=\"7\">",
                                   "9999999999999999999999",
                                   "SEM GTIN",
                                   "X"};
    switch (Ate(14)) {
      case 0:  // delete
        if (e != raiz) {
          xmlUnlinkNode(e);
          xmlFreeNode(e);
        }
        break;
      case 1:  // duplicate
        if (e != raiz) xmlAddNextSibling(e, xmlCopyNode(e, 1));
        break;
      case 2: {  // swap with the next element
        xmlNodePtr s = xmlNextElementSibling(e);
        if (s != nullptr) {
          xmlUnlinkNode(s);
          xmlAddPrevSibling(e, s);
        }
        break;
      }
      case 3: {  // nest the next element inside this one
        xmlNodePtr s = xmlNextElementSibling(e);
        if (s != nullptr) {
          xmlUnlinkNode(s);
          xmlAddChild(e, s);
        }
        break;
      }
      case 4:  // a namespace declaration, in use by the element or not
        if (Ate(2) == 0) {
          xmlNsPtr ns = xmlNewNs(e, BAD_CAST Um(nsValores), nullptr);
          if (ns != nullptr && Ate(2) == 0) xmlSetNs(e, ns);
        } else {
          for (xmlNsPtr ns = e->nsDef; ns != nullptr; ns = ns->next)
            if (ns->prefix == nullptr) {
              xmlFree(const_cast<xmlChar*>(ns->href));
              ns->href = xmlStrdup(BAD_CAST Um(nsValores));
            }
        }
        break;
      case 5: {  // a prefix on the element or an attribute
        static const char* prefixos[] = {"p", "q", "ds", "xml"};
        xmlNsPtr ns = xmlNewNs(e, BAD_CAST Um(nsValores), BAD_CAST Um(prefixos));
        if (ns == nullptr) break;
        if (Ate(2) == 0)
          xmlSetNs(e, ns);
        else
          xmlNewNsProp(e, ns, BAD_CAST "a", BAD_CAST Um(textos));
        break;
      }
      case 6: {  // CDATA
        const char* c = Um(textos);
        xmlAddChild(e, xmlNewCDataBlock(doc, BAD_CAST c, static_cast<int>(std::strlen(c))));
        break;
      }
      case 7: {  // a processing instruction, within or beside the root
        static const char* pis[] = {"x <det nItem=\"7\"", "", "dados", "a?b"};
        xmlNodePtr pi = xmlNewDocPI(doc, BAD_CAST(Ate(2) == 0 ? "x" : "pi"), BAD_CAST Um(pis));
        if (Ate(4) == 0)
          xmlAddPrevSibling(raiz, pi);
        else
          xmlAddChild(e, pi);
        break;
      }
      case 8: {  // a comment
        xmlNodePtr c = xmlNewDocComment(doc, BAD_CAST "nota <det>");
        if (Ate(4) == 0)
          xmlAddNextSibling(raiz, c);
        else
          xmlAddChild(e, c);
        break;
      }
      case 9:  // text with what must be escaped
        xmlAddChild(e, xmlNewDocText(doc, BAD_CAST Um(textos)));
        break;
      case 10:  // an attribute value with what must be escaped
        xmlSetProp(e, BAD_CAST(Ate(2) == 0 ? "Id" : "nItem"), BAD_CAST Um(textos));
        break;
      case 11:  // the text of a leaf
        if (xmlFirstElementChild(e) == nullptr) {
          xmlNodeSetContent(e, nullptr);
          xmlNodeAddContent(e, BAD_CAST Um(textos));
        }
        break;
      case 12:  // another name
        xmlNodeSetName(e, BAD_CAST nomes_[Ate(nomes_.size())]);
        break;
      default: {  // an attribute gone or a new one
        if (e->properties != nullptr && Ate(2) == 0) {
          xmlAttrPtr a = e->properties;
          xmlRemoveProp(a);
        } else {
          xmlSetProp(e, BAD_CAST(Ate(2) == 0 ? "versao" : "xmlnsx"), BAD_CAST "4.00");
        }
        break;
      }
    }
  }

  void MudarTexto(std::string& t) {
    if (t.empty()) return;
    static const char* insercoes[] = {"<!-- c -->",
                                      "<?pi d?>",
                                      "<![CDATA[x<y]]>",
                                      "&amp;",
                                      "&#x41;",
                                      "&#0;",
                                      "&bogus;",
                                      "\r\n",
                                      "\r",
                                      "<x/>",
                                      "</a>",
                                      ">",
                                      "]]>",
                                      "\xC3",
                                      "\xFF",
                                      "\xE2\x82\xAC",
                                      "&#xD;",
                                      "&#x1F600;",
                                      " xmlns=\"urn:z\"",
                                      " a=\"1\"",
                                      "'"};
    size_t pos = Ate(t.size());
    switch (Ate(6)) {
      case 0:
      case 1: {  // something inserted where a tag starts or ends
        size_t p = t.find(Ate(2) == 0 ? '<' : '>', pos);
        if (p == std::string::npos) p = pos;
        t.insert(p, Um(insercoes));
        break;
      }
      case 2:  // some bytes gone
        t.erase(pos, 1 + Ate(5));
        break;
      case 3:  // some bytes twice
        t.insert(pos, t.substr(pos, 1 + Ate(8)));
        break;
      case 4: {  // double quotes of one attribute turned single
        size_t p = t.find("=\"", pos);
        if (p == std::string::npos) break;
        size_t f = t.find('"', p + 2);
        if (f == std::string::npos) break;
        t[p + 1] = '\'';
        t[f] = '\'';
        break;
      }
      default: {  // a byte-order mark, a declaration or a DOCTYPE ahead
        static const char* cabecas[] = {"\xEF\xBB\xBF", "<?xml version=\"1.0\"?>",
                                        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                        "<!DOCTYPE NFe>", " "};
        t.insert(0, Um(cabecas));
        break;
      }
    }
  }
};

// The figures of one run over a family of documents.
struct TContagem {
  long lidos = 0, amplos = 0, comparados = 0, noLugar = 0, arvore = 0, certos = 0,
       recusadosPeloC14N = 0;
};

// `casos` mutants of the bases (the first ones as they are) against libxml2 and the schema.
void Comparar(const std::vector<std::string>& bases, const std::string& arqSchema,
              std::vector<const char*> nomes, long casos, unsigned semente, TContagem& n) {
  std::string motivo;
  auto rapido = CompilarSchema(arqSchema, &motivo);
  ASSERT_NE(rapido, nullptr) << motivo;
  xmlSetStructuredErrorFunc(nullptr, SemSaida);
  xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(arqSchema.c_str());
  xmlSchemaPtr schema = xmlSchemaParse(pctx);
  xmlSchemaFreeParserCtxt(pctx);
  ASSERT_NE(schema, nullptr);
  struct TLiberar {
    xmlSchemaPtr s;
    ~TLiberar() { xmlSchemaFree(s); }
  } liberar{schema};
  auto valido = [&](xmlDocPtr d) {
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema);
    const int r = xmlSchemaValidateDoc(v, d);
    xmlSchemaFreeValidCtxt(v);
    return r == 0;
  };

  TMutador m(semente, std::move(nomes));
  std::string inicio;
  std::vector<std::string_view> partes;
  for (long caso = 0; caso < casos; ++caso) {
    const std::string& base = bases[m.Ate(bases.size())];
    const std::string texto =
        caso < static_cast<long>(bases.size()) ? bases[static_cast<size_t>(caso)] : m.Mutante(base);
    SCOPED_TRACE("caso " + std::to_string(caso) + ", semente " + std::to_string(semente) + ": " +
                 texto.substr(0, 3000));
    TReferencia ref = Analisar(texto);
    TXmlLeve leve, amplo;
    const bool lido = leve.Ler(texto);
    const bool lidoAmplo = amplo.Ler(texto, true);
    if (lido) {
      ++n.lidos;
      ASSERT_TRUE(ref.semErro) << "the light reader took a text libxml2 refuses";
      ASSERT_TRUE(lidoAmplo) << "the wide reading refused what the strict one takes";
    }
    if (lidoAmplo) {
      ++n.amplos;
      ASSERT_TRUE(ref.semErro) << "the wide reading took a text libxml2 refuses";
    }
    if (!ref.semErro) continue;
    xmlDocPtr doc = ref.doc.get();
    const std::vector<xmlNodePtr> els = Elementos(doc);
    if (lido) {
      ASSERT_EQ(leve.Elementos().size(), els.size());
    }
    if (lidoAmplo) {
      ASSERT_EQ(amplo.Elementos().size(), els.size());
    }

    // the root, one element at random, and that element with one of its descendants left out
    const size_t k = m.Ate(els.size());
    xmlNodePtr excluir = nullptr;
    for (xmlNodePtr c = els[k]->children; c != nullptr && excluir == nullptr; c = c->next)
      if (c->type == XML_ELEMENT_NODE && m.Ate(2) == 0) excluir = c;
    const struct {
      size_t indice;
      xmlNodePtr excluir;
    } apices[] = {{0, nullptr}, {k, nullptr}, {k, excluir}};
    for (const auto& a : apices) {
      std::string esperado, obtido;
      const bool refOk = C14NReferencia(doc, els[a.indice], a.excluir, esperado);
      if (!refOk) ++n.recusadosPeloC14N;
      if (C14NArvoreRapida(els[a.indice], a.excluir, obtido)) {
        ++n.arvore;
        ASSERT_TRUE(refOk) << "the tree writer canonicalised what libxml2 refuses";
        ASSERT_EQ(obtido, esperado) << "tree writer, element " << a.indice;
      }
      for (const TXmlLeve* l : {lido ? &leve : nullptr, lidoAmplo ? &amplo : nullptr}) {
        if (l == nullptr || a.excluir != nullptr) continue;
        const char* qual = l == &leve ? "light reading" : "wide reading";
        ASSERT_TRUE(refOk) << "the " << qual << " took what libxml2 cannot canonicalise";
        l->C14N(static_cast<int>(a.indice), obtido);
        ASSERT_EQ(obtido, esperado) << qual << ", element " << a.indice;
        ++n.comparados;
        if (l->C14NNoLugar(static_cast<int>(a.indice), inicio, partes)) {
          for (std::string_view p : partes) inicio.append(p);
          ASSERT_EQ(inicio, esperado) << qual << " in place, element " << a.indice;
          ++n.noLugar;
        }
      }
    }

    const bool certoLeve = lido && DocumentoCertamenteValido(*rapido, leve);
    const bool certoAmplo = lidoAmplo && DocumentoCertamenteValido(*rapido, amplo);
    const bool certoArvore = DocumentoCertamenteValido(*rapido, doc);
    if (certoLeve || certoAmplo || certoArvore) {
      ++n.certos;
      ASSERT_TRUE(valido(doc)) << "the quick schema test passed what libxml2 refuses ("
                               << (certoLeve    ? "light reading"
                                   : certoAmplo ? "wide reading"
                                                : "tree")
                               << ")";
    }
  }
}

void Conferir(const TContagem& n, long casos, const char* familia) {
  // the mutants reached every verdict
  EXPECT_GT(n.lidos, casos / 20);
  EXPECT_GT(n.amplos, n.lidos);
  EXPECT_GT(n.comparados, casos / 20);
  EXPECT_GT(n.noLugar, casos / 20);
  EXPECT_GT(n.arvore, casos / 5);
  EXPECT_GT(n.certos, casos / 50);
  EXPECT_GT(n.recusadosPeloC14N, 0);
  std::printf(
      "%s, %ld cases: %ld lightly read (%ld widely), %ld light canonical forms (%ld in place), %ld "
      "tree ones, %ld certainly valid, %ld not canonicalisable\n",
      familia, casos, n.lidos, n.amplos, n.comparados, n.noLugar, n.arvore, n.certos,
      n.recusadosPeloC14N);
}

TEST(XmlDiferencial, FastPathsAgreeWithLibxml2OnMutatedDocuments) {
  const long casos = Ambiente("TESSALY_DIFERENCIAL_CASOS", 400);
  const unsigned semente = static_cast<unsigned>(Ambiente("TESSALY_DIFERENCIAL_SEMENTE", 20261216));
  const std::string nfe = LerArquivo(kFonte + "/bench/nfe-1-item.xml");
  ASSERT_FALSE(nfe.empty());
  const std::vector<std::string> bases = {nfe, ComAssinatura(nfe), kPrefixos};
  const std::string arqSchema = kFonte + "/Schemas/NFe/nfe_v4.00.xsd";
  // The signed invoice passes the quick schema test (the unsigned one lacks its Signature).
  {
    auto rapido = CompilarSchema(arqSchema);
    ASSERT_NE(rapido, nullptr);
    TXmlLeve leve;
    ASSERT_TRUE(leve.Ler(bases[1]));
    std::string onde;
    EXPECT_TRUE(DocumentoCertamenteValido(*rapido, leve, &onde)) << onde;
  }
  TContagem n;
  Comparar(bases, arqSchema,
           {"det", "prod", "xNome", "NFe", "infNFe", "Signature", "vBC", "IPI", "a", "b"}, casos,
           semente, n);
  Conferir(n, casos, "NF-e");
}

// The CT-e: the document and its modal part, each against its own schema (the document's modal
// slot takes any element, unchecked).
TEST(XmlDiferencial, FastPathsAgreeWithLibxml2OnMutatedCTe) {
  const long casos = Ambiente("TESSALY_DIFERENCIAL_CASOS", 400);
  const unsigned semente = static_cast<unsigned>(Ambiente("TESSALY_DIFERENCIAL_SEMENTE", 20261216));
  const std::string cte = ComAssinatura(
      LerArquivo(kFonte + "/cte/model/testdata/escritor/cte57_rodo_v4.00.xml"), "CTe");
  const size_t ini = cte.find("<rodo>"), fim = cte.find("</rodo>");
  ASSERT_NE(fim, std::string::npos);
  const std::string modal =
      "<rodo xmlns=\"http://www.portalfiscal.inf.br/cte\"" + cte.substr(ini + 5, fim + 7 - ini - 5);
  const std::string esquemaCTe = kFonte + "/Schemas/CTe/cte_v4.00.xsd";
  const std::string esquemaModal = kFonte + "/Schemas/CTe/cteModalRodoviario_v4.00.xsd";
  for (const auto& [texto, arquivo] :
       {std::pair{cte, esquemaCTe}, std::pair{modal, esquemaModal}}) {
    auto rapido = CompilarSchema(arquivo);
    ASSERT_NE(rapido, nullptr);
    TXmlLeve leve;
    ASSERT_TRUE(leve.Ler(texto, true));
    std::string onde;
    EXPECT_TRUE(DocumentoCertamenteValido(*rapido, leve, &onde)) << onde;
  }
  const std::vector<const char*> nomes = {"infCte", "ide",    "rodo",  "occ",       "infModal",
                                          "xNome",  "infNFe", "chave", "Signature", "a"};
  TContagem n;
  Comparar({cte}, esquemaCTe, nomes, casos, semente, n);
  Conferir(n, casos, "CT-e");
  TContagem nModal;
  Comparar({modal}, esquemaModal, nomes, casos / 2, semente + 1, nModal);
  Conferir(nModal, casos / 2, "modal rodoviário");
}

// The national DPS, signed and unsigned (its signature is optional), against its schema.
TEST(XmlDiferencial, FastPathsAgreeWithLibxml2OnMutatedDPS) {
  const long casos = Ambiente("TESSALY_DIFERENCIAL_CASOS", 400);
  const unsigned semente = static_cast<unsigned>(Ambiente("TESSALY_DIFERENCIAL_SEMENTE", 20261216));
  const std::string dps =
      LerArquivo(kFonte + "/nfse/providers/padraonacional/testdata/dps_v1.01_ibscbs.xml");
  ASSERT_FALSE(dps.empty());
  const std::vector<std::string> bases = {dps, ComAssinatura(dps, "DPS")};
  const std::string esquema = kFonte + "/Schemas/NFSe/nacional_v1.01/DPS_v1.01.xsd";
  {
    auto rapido = CompilarSchema(esquema);
    ASSERT_NE(rapido, nullptr);
    for (const std::string& texto : bases) {
      TXmlLeve leve;
      ASSERT_TRUE(leve.Ler(texto, true));
      std::string onde;
      EXPECT_TRUE(DocumentoCertamenteValido(*rapido, leve, &onde)) << onde;
    }
  }
  TContagem n;
  Comparar(
      bases, esquema,
      {"infDPS", "prest", "toma", "serv", "valores", "trib", "xNome", "IBSCBS", "Signature", "a"},
      casos, semente, n);
  Conferir(n, casos, "DPS");
}

// An ABRASF 2.04 batch of two signed RPS (numbers, decimals, dates) against its schema.
TEST(XmlDiferencial, FastPathsAgreeWithLibxml2OnMutatedAbrasfBatch) {
  const long casos = Ambiente("TESSALY_DIFERENCIAL_CASOS", 400);
  const unsigned semente = static_cast<unsigned>(Ambiente("TESSALY_DIFERENCIAL_SEMENTE", 20261216));
  const std::string lote = LerArquivo(kFonte + "/platform/xml/testdata/abrasf_v2.04_lote.xml");
  ASSERT_FALSE(lote.empty());
  const std::string esquema = kFonte + "/Schemas/NFSe/abrasf_v2.04/nfse_v2_04.xsd";
  {
    auto rapido = CompilarSchema(esquema);
    ASSERT_NE(rapido, nullptr);
    TXmlLeve leve;
    ASSERT_TRUE(leve.Ler(lote));
    std::string onde;
    EXPECT_TRUE(DocumentoCertamenteValido(*rapido, leve, &onde)) << onde;
  }
  TContagem n;
  Comparar({lote}, esquema,
           {"Rps", "Valores", "Aliquota", "ValorServicos", "DataEmissao", "NumeroLote", "Numero",
            "Signature", "Servico", "a"},
           casos, semente, n);
  Conferir(n, casos, "lote ABRASF 2.04");
}

}  // namespace
