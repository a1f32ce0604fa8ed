/*
 * Fills a TCTe from the XML text held by the reader, over a light indexed reading of the text or,
 * when that reading declines it, over a libxml2 tree. The helpers at the top give both node kinds
 * the same questions, so TLeitura and LerDocumento are written once as templates. LerDocumento
 * checks Id and versao, lets TLeitura walk the groups by tag name into a new document, adds the
 * matching protocol and moves the result into the destination as its last step. An exception on
 * the way therefore leaves the destination as it was. Absent elements are passed along as empty
 * nodes whose text is empty, which is why most lookups are chained without tests.
 */
#include "cte/model/pcteCTeR.h"

#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/xml/XmlRapido.h"

namespace cte {
namespace {

using T = TpcnTipoCampo;

// The reader runs over either of two readings of the text, with the same few questions asked of
// an element: its first child of a name, its children of a name, its text, an attribute, its
// parent. NoArvore is an element of libxml2's tree; NoLeve one of the light reading.
using NoArvore = xmlNodePtr;
// Declared ahead because NoLeve needs no more than a pointer to it; the table itself is defined
// further down, after the name comparison it uses.
class TPrimeiros;
// A small handle copied by value: the reading, the index of an element in it and the lookup table
// built for that reading. It owns nothing, so it is good only while both objects live and hold the
// same document. A default one has index -1 and means no element, as a null pointer does for
// NoArvore.
struct NoLeve {
  const TXmlLeve* x = nullptr;
  int i = -1;
  const TPrimeiros* primeiros = nullptr;
  // Index 0 is a real element, so the test is for a negative index, not for zero. With this
  // conversion the templates can write one condition that suits a pointer and a handle alike.
  explicit operator bool() const { return i >= 0; }
  // Needs a handle that tests true: index -1 turned into size_t would be far outside the vector.
  const TXmlLeve::TElemento& E() const { return x->Elementos()[static_cast<size_t>(i)]; }
};

// Lets a unique_ptr free the libxml2 document, and with it the whole tree. NoArvore pointers taken
// from that tree die at the same moment.
struct TLiberarDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// libxml2 keeps an element's local name apart from its prefix.
std::string_view Nome(NoArvore n) { return reinterpret_cast<const char*>(n->name); }

// Calls f for each child element of that name, in document order, until f gives true.
template <typename F>
void Percorrer(NoArvore pai, std::string_view nome, F&& f) {
  // A missing parent simply has no children. Callers rely on this to chain lookups such as
  // Filho(Filho(g, "KeyInfo"), "X509Data") without testing the middle step.
  if (!pai) return;
  // The node type is tested before the name because text, CDATA and comment nodes stand in the
  // same sibling chain and need not carry a usable name. f comes last in the condition, so it sees
  // matching elements alone.
  for (NoArvore c = pai->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && Nome(c) == nome && f(c)) return;
}
// The length and the first letter rule out most other names without a call.
bool MesmoNome(std::string_view a, std::string_view b) {
  // Two empty names do not match, and the emptiness test also guards the access to the first
  // letter. CNPJ against cMun is settled by the first letter; xNome against xFant agrees in length
  // and first letter and goes on to memcmp.
  return a.size() == b.size() && !a.empty() && a[0] == b[0] &&
         std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// The first child of each name of every element of a light reading, found by one probe: the
// reader asks each group for every field its layouts name, most of them absent, and walking a
// group's children for each cost more than the reading itself.
class TPrimeiros {
 public:
  // Builds an open-addressing hash table from the pair (parent, name) to an element index. It
  // keeps a pointer to the reading's own vector and stores indexes into it, so it must run again
  // after each new reading and before any lookup.
  void Montar(const TXmlLeve& leve) {
    elementos_ = &leve.Elementos();
    // The size is a power of two, at least 64 and at least twice the number of elements. With 100
    // elements it goes 64, 128, 256 and stops, since 256 is not below 200. At most half the slots
    // are then taken, so a probe is sure to meet a free one and end.
    size_t n = 64;
    while (n < 2 * elementos_->size()) n *= 2;
    // Clears what the previous document left, with -1 marking a free slot. The vector keeps its
    // storage when the new size fits, which helps when one table serves many documents.
    tabela_.assign(n, -1);
    // Masking stands in for the remainder of a division, which is right only because n is a power
    // of two.
    mascara_ = n - 1;
    // in document order: the first child of a name takes the slot, later ones find it taken
    for (size_t k = 0; k < elementos_->size(); ++k) {
      const TXmlLeve::TElemento& e = (*elementos_)[k];
      // An element without a parent is nobody's child, so it gets no entry; lookups start from a
      // valid element and could not ask for it.
      if (e.pai < 0) continue;
      // Linear probing: from the hashed slot on to the next, wrapping to 0 after the last. The
      // walk ends at a free slot, which takes the element, or at an equal pair, which keeps the
      // earlier one. A slot held by a different pair is passed over.
      for (size_t h = Espalhar(e.pai, e.nome) & mascara_;; h = (h + 1) & mascara_) {
        const int o = tabela_[h];
        if (o < 0) {
          tabela_[h] = static_cast<int>(k);
          break;
        }
        const TXmlLeve::TElemento& x = (*elementos_)[static_cast<size_t>(o)];
        if (x.pai == e.pai && MesmoNome(x.nome, e.nome)) break;
      }
    }
  }
  // The first child of that name of element `pai`, -1 when none.
  int Buscar(int pai, std::string_view nome) const {
    // An empty name has no letters for Espalhar to read, so it is answered before the hash is
    // computed.
    if (nome.empty()) return -1;
    // Follows the same path as Montar. Entries are not removed between one build and the next, so
    // a free slot proves that the pair was not entered and the search can stop there.
    for (size_t h = Espalhar(pai, nome) & mascara_;; h = (h + 1) & mascara_) {
      const int o = tabela_[h];
      if (o < 0) return -1;
      const TXmlLeve::TElemento& x = (*elementos_)[static_cast<size_t>(o)];
      // The parent is compared as well as the name: xNome occurs under many groups, and unrelated
      // pairs can meet in one run of slots.
      if (x.pai == pai && MesmoNome(x.nome, nome)) return o;
    }
  }

 private:
  // the parent, the length and three letters of the name: enough to spread a document's names
  static size_t Espalhar(int pai, std::string_view nome) {
    // Going through unsigned char keeps a byte above 127 positive; sign extension would otherwise
    // fill the upper bits and drown the other fields packed beside it.
    const auto c = [&](size_t k) {
      return static_cast<uint64_t>(static_cast<unsigned char>(nome[k]));
    };
    // The arithmetic is unsigned, so overflow wraps by definition and the result is the same on
    // each call for the same pair. Montar and Buscar depend on that.
    uint64_t h = static_cast<uint64_t>(pai) * 0x9E3779B97F4A7C15ULL;
    // Length, first, middle and last letter are packed side by side before the multiplication. For
    // CNPJ that is 4, C, P (position 4 / 2 = 2) and J. Names that agree in these four under one
    // parent collide, which costs extra probes but not a wrong answer. The name must not be empty,
    // as the last position is size - 1.
    h ^= (nome.size() << 24 | c(0) << 16 | c(nome.size() / 2) << 8 | c(nome.size() - 1)) *
         0xFF51AFD7ED558CCDULL;
    // The low bits of a product depend only on the low bits of its factors, and the mask keeps
    // just the low bits. Folding the upper half down lets the length and the first letter
    // influence the slot too.
    return static_cast<size_t>(h ^ (h >> 31));
  }
  // Borrowed from the TXmlLeve given to Montar; null until the first build, so Buscar must not run
  // before it.
  const std::vector<TXmlLeve::TElemento>* elementos_ = nullptr;
  // For each slot, the index of an element in document order, or -1 when free.
  std::vector<int> tabela_;
  size_t mascara_ = 0;
};
// The same walk over the light reading. An element's content is a chain of items linked by index,
// ended by a negative one, where an item is either a child element or a piece of text (elemento
// below 0). The handle given to f carries the lookup table along, so searches below that child
// work too.
template <typename F>
void Percorrer(NoLeve pai, std::string_view nome, F&& f) {
  if (!pai || nome.empty()) return;
  const auto& itens = pai.x->Itens();
  const auto& elementos = pai.x->Elementos();
  for (int k = pai.E().primeiroItem; k >= 0; k = itens[static_cast<size_t>(k)].proximo) {
    const int filho = itens[static_cast<size_t>(k)].elemento;
    if (filho >= 0 && MesmoNome(elementos[static_cast<size_t>(filho)].nome, nome) &&
        f(NoLeve{pai.x, filho, pai.primeiros}))
      return;
  }
}

// The first child element of that name; none when there is none (or no parent).
template <typename No>
No Filho(No pai, std::string_view nome) {
  // Value initialisation gives the no-element value of either kind: a null pointer for the tree,
  // index -1 for the light reading.
  No r{};
  Percorrer(pai, nome, [&](No c) {
    r = c;
    return true;
  });
  return r;
}

// Preferred over the template of the same name for a NoLeve, since an ordinary function wins when
// both fit equally well. It must give what the template would, the first match in document order,
// and Montar sees to that. When nothing is found the handle still carries its pointers but tests
// false through its index.
NoLeve Filho(NoLeve pai, std::string_view nome) {
  if (!pai) return {};
  return NoLeve{pai.x, pai.primeiros->Buscar(pai.i, nome), pai.primeiros};
}

// Calls f for each child element of that name, in document order.
template <typename No, typename F>
void Filhos(No pai, std::string_view nome, F&& f) {
  // The callback's constant false keeps the walk going to the last match, so repeated elements
  // give one call each. A caller that wants just one of them has to keep its own flag, as the
  // protocol search does.
  Percorrer(pai, nome, [&](No c) {
    f(c);
    return false;
  });
}

// Needs a node that exists. For the root element libxml2 gives the document node as parent, which
// can still be walked for children.
NoArvore Pai(NoArvore n) { return n->parent; }
// For an element without a parent the index becomes negative, so the result tests false and a walk
// from it visits nothing.
NoLeve Pai(NoLeve n) { return NoLeve{n.x, n.E().pai, n.primeiros}; }

// The text of the element as XML defines it (its text and CDATA, comments and instructions
// left out), with blanks trimmed.
void AcrescentarTexto(NoArvore n, std::string& r) {
  // Child elements are entered in place, so the pieces come out in reading order: a text 12
  // followed by a child holding 3 gives 123.
  for (NoArvore c = n->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      if (c->content) r += reinterpret_cast<const char*>(c->content);
    } else if (c->type == XML_ELEMENT_NODE) {
      AcrescentarTexto(c, r);
    }
  }
}
// Must yield the same string as the tree version, since the two readings share the code that
// interprets it. A non-negative elemento means a nested element; otherwise the item is text and is
// appended as it stands.
void AcrescentarTexto(NoLeve n, std::string& r) {
  const auto& itens = n.x->Itens();
  for (int k = n.E().primeiroItem; k >= 0; k = itens[static_cast<size_t>(k)].proximo) {
    const TXmlLeve::TItem& item = itens[static_cast<size_t>(k)];
    if (item.elemento >= 0)
      AcrescentarTexto(NoLeve{n.x, item.elemento, n.primeiros}, r);
    else
      r.append(item.texto);
  }
}

// An absent element, an empty one and one of blanks give the same empty string, so code that gets
// its text here cannot tell them apart.
std::string Texto(NoArvore n) {
  if (!n) return {};
  std::string r;
  AcrescentarTexto(n, r);
  return Trim(r);
}
std::string Texto(NoLeve n) {
  if (!n) return {};
  // With no child elements, first and last item being equal means one piece of text or none at
  // all. Nearly all fields end here, without building and then trimming an intermediate string.
  const TXmlLeve::TElemento& e = n.E();
  // a field: one text or none, trimmed where it stands
  if (e.nFilhos == 0 && e.primeiroItem == e.ultimoItem)
    return e.primeiroItem < 0 ? std::string()
                              : Trim(n.x->Itens()[static_cast<size_t>(e.primeiroItem)].texto);
  // Several pieces are joined first and trimmed after, so blanks between them survive: a text 12
  // with a trailing blank, then a CDATA 3, gives 12 3. Trimming each piece would give 123.
  std::string r;
  AcrescentarTexto(n, r);
  return Trim(r);
}

std::string Atributo(NoArvore n, const char* nome) {
  if (!n) return {};
  // xmlGetProp hands over a newly allocated copy, or null when the attribute is absent, so a
  // non-null result has to go back through xmlFree. Unlike element text, the value is returned
  // without trimming.
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nome));
  if (!v) return {};
  std::string r(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return r;
}
std::string Atributo(NoLeve n, const char* nome) {
  if (!n) return {};
  const TXmlLeve::TElemento& e = n.E();
  // The attributes of the whole document lie in one array, and an element owns a consecutive
  // stretch of it. With primeiroAtributo 5 and nAtributos 2 the loop looks at 5 and 6; with none
  // it does not run.
  for (int k = e.primeiroAtributo; k < e.primeiroAtributo + e.nAtributos; ++k) {
    const TXmlLeve::TAtributo& a = n.x->Atributos()[static_cast<size_t>(k)];
    if (a.nome == nome) return std::string(a.valor);
  }
  return {};
}

// Does not return, so code after a call may take the content as accepted.
[[noreturn]] void Invalido(std::string_view tag, const std::string& conteudo) {
  throw ECTeRException("Tag <" + Maiusculas(tag) + "> com conteúdo inválido. " + conteudo);
}

// Used on the Id attribute: one ASCII digit is enough, so CTe alone is refused while CTe followed
// by digits passes. Neither length nor prefix is looked at here.
bool TemDigito(std::string_view s) {
  for (char c : s)
    if (c >= '0' && c <= '9') return true;
  return false;
}

// The versao attribute as a number, a point or a comma as separator; false when it is none.
bool LerVersao(const std::string& texto, double& v) {
  // from_chars ignores the locale and skips no leading blanks, hence the trim and the change of
  // comma to point: 4,00 becomes 4.00 and reads as 4.
  std::string t = Trim(texto);
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return false;
  const char* fim = t.data() + t.size();
  const auto r = std::from_chars(t.data(), fim, v);
  // The whole text must be used up, so 4.00x fails although its start is a number; v may already
  // hold that 4 when false is returned. isfinite is needed because from_chars also accepts inf and
  // nan.
  return r.ec == std::errc() && r.ptr == fim && std::isfinite(v);
}

// Every group of the document, moved into another document; the protocol record and the
// signature keep their builder's and generator's state, only their values are taken.
void Transferir(TCTe& de, TCTe& para) {
  // TCTe cannot be copied or moved as a whole, so its groups are moved one by one. A member added
  // to TCTe needs its line here too, or it would be read correctly and then lost with the
  // temporary document.
  para.infCTe = std::move(de.infCTe);
  para.ide = std::move(de.ide);
  para.Compl = std::move(de.Compl);
  para.emit = std::move(de.emit);
  para.toma = std::move(de.toma);
  para.rem = std::move(de.rem);
  para.exped = std::move(de.exped);
  para.receb = std::move(de.receb);
  para.dest = std::move(de.dest);
  para.vPrest = std::move(de.vPrest);
  para.imp = std::move(de.imp);
  para.infCTeNorm = std::move(de.infCTeNorm);
  para.infCteComp = std::move(de.infCteComp);
  para.infCteComp10 = std::move(de.infCteComp10);
  para.infCteAnu = std::move(de.infCteAnu);
  para.autXML = std::move(de.autXML);
  para.infRespTec = std::move(de.infRespTec);
  para.infCTeSupl = std::move(de.infCTeSupl);
  para.origem = std::move(de.origem);
  para.destino = std::move(de.destino);
  para.detGTV = std::move(de.detGTV);
  // Values are assigned even when the document just read had no protocol. A destination reused
  // from an earlier read thus loses the old protocol number instead of showing it beside the new
  // document.
  TProcCTe& p = para.procCTe;
  const TProcCTe& q = de.procCTe;
  p.tpAmb = q.tpAmb;
  p.verAplic = q.verAplic;
  p.chCTe = q.chCTe;
  p.dhRecbto = q.dhRecbto;
  p.nProt = q.nProt;
  p.digVal = q.digVal;
  p.cStat = q.cStat;
  p.xMotivo = q.xMotivo;
  p.Id = q.Id;
  p.cMsg = q.cMsg;
  p.xMsg = q.xMsg;
  para.signature.Assign(de.signature);
}

// One read: the document being filled from a reading of the text.
template <typename No>
class TLeitura {
 public:
  // Keeps a reference to the document, which must outlive the object. The layout is fixed for the
  // whole read, and the groups branch on it rather than on infCTe.versao.
  TLeitura(TCTe& C, TVersaoCTe V) : C(C), V(V) {}

  void Ler(No doc, No infCte);
  void LerProtocolo(No prot, No infProt);

 private:
  // --- Fields ---------------------------------------------------------------------------------
  std::string Str(No g, const char* tag) { return Texto(Filho(g, tag)); }
  // The integer, date, date-time and time kinds convert as the document layer's reader does,
  // from the element's text alone.
  TValorCampo Converter(T Tipo, const char* tag, const std::string& c) {
    // The content is about to be wrapped in a tag pair as text, so a markup character inside it
    // would change what the converter finds. Such content is refused first, with the tag named.
    if (c.find_first_of("<>&") != std::string::npos) Invalido(tag, c);
    L.Grupo.assign("<").append(tag).append(">").append(c).append("</").append(tag).append(">");
    // Failures of the document layer are rethrown as ECTeRException with the same message, so a
    // bad field reaches the caller as the same type as the reader's own errors.
    try {
      return L.rCampo(Tipo, tag);
    } catch (const ELeitorException& e) {
      throw ECTeRException(e.what());
    }
  }
  int Int(No g, const char* tag) {
    const std::string c = Str(g, tag);
    // Absent and empty both give 0, the model's default for its numbers. Where 0 is also a
    // meaningful code, the caller has to test the text itself, as is done for cUnid.
    if (c.empty()) return 0;
    // plain digits that fit are their value; anything else as the document layer converts it
    if (c.size() <= 9 && c.find_first_not_of("0123456789") == std::string::npos) {
      // Nine digits reach at most 999999999, which fits a 32-bit int; ten might not. 353 builds up
      // as 3, 35, 353, and leading zeros are harmless. Signs, other characters and longer texts go
      // to Converter.
      int v = 0;
      for (const char d : c) v = v * 10 + (d - '0');
      return v;
    }
    return Converter(T::tcInt, tag, c).AsInteger();
  }
  TDecimal Dec(No g, const char* tag) { return LerDecimalOuZero(Str(g, tag)); }
  TDateTime Dat(No g, const char* tag) { return Data(T::tcDat, g, tag); }
  TDateTime DatHor(No g, const char* tag) { return Data(T::tcDatHor, g, tag); }
  // Shared by dates and date-times, which differ just in the kind passed on. A missing field gives
  // the zero TDateTime that the model takes as not given, so optional dates do not raise an error.
  TDateTime Data(T Tipo, No g, const char* tag) {
    const std::string c = Str(g, tag);
    return c.empty() ? TDateTime() : Converter(Tipo, tag, c).AsDateTime();
  }
  // A time of day in its one form, hh:mm:ss, whatever the locale.
  TDateTime Hora(No g, const char* tag) {
    const std::string c = Str(g, tag);
    if (c.empty()) return TDateTime();
    // The length is tested first, which makes positions 2 and 5 valid to read. 08:30:00 passes,
    // 8:30:00 has seven characters and is refused. Whether the parts form a real time is left to
    // the conversion.
    if (c.size() != 8 || c[2] != ':' || c[5] != ':') Invalido(tag, c);
    return Converter(T::tcHor, tag, c).AsDateTime();
  }
  std::string CNPJCPF(No g) {
    // CNPJ wins when it has text; an absent or empty one falls back to CPF, and with neither the
    // result is empty.
    std::string r = Str(g, "CNPJ");
    return r.empty() ? Str(g, "CPF") : r;
  }
  // A coded field through its conversion; an unknown code gives the table's first value.
  template <typename F>
  auto Cod(F Conversao, No g, const char* tag) {
    // ok is demanded by the conversion functions and dropped here. An absent tag is converted too,
    // as empty text, so the result replaces the model's default. Fields that must keep that
    // default in some layout are guarded by the caller.
    bool ok = false;
    return Conversao(ok, Str(g, tag));
  }

  // The branches mostly ask whether the layout is 2.00 or not; the negation covers 3.00 and 4.00
  // together. V400 is needed just where 3.00 and 4.00 differ.
  bool V200() const { return V == TVersaoCTe::ve200; }
  bool V400() const { return V == TVersaoCTe::ve400; }

  // --- Groups ---------------------------------------------------------------------------------
  template <typename E>
  void LerEnderecoCurto(No g, E& e);
  void LerEndereco(No g, TEndereco& e);
  void LerLocal(No g, TLocColeta& l);
  void LerIde(No g);
  void LerCompl(No g);
  void LerEntrega(No g, TEntrega& e);
  void LerObs(No pai, const char* tag, TObsContCollection& lista);
  void LerEmit(No g);
  void LerToma(No g);
  void LerRem(No g);
  template <typename P>
  void LerParte(No g, P& p);
  void LerDest(No g);
  void LerVPrest(No g);
  void LerImp(No g);
  void LerICMS(No g, TICMS& icms);
  void LerInfCTeNorm(No g);
  void LerInfCarga(No g, TInfCarga& c);
  void LerInfDoc(No g, TInfDoc& d);
  template <typename Item>
  void LerUnidades(No g, Item& item);
  void LerUnidCarga(No g, TinfUnidCargaCollection& lista);
  void LerDocAnt(No g, TDocAnt& d);
  void LerPeri(No pai, TPeriCollection& lista);
  void LerRodo(No g, TRodo& r);
  void LerRodoOS(No g, TRodoOS& r);
  void LerAereo(No g, TAereo& a);
  void LerAquav(No g, TAquav& a);
  void LerFerrov(No g, TFerrov& f);
  void LerFerroEnv(No pai, TFerroEnvCollection& lista);
  void LerMultimodal(No g, TMultimodal& m);
  void LerCobr(No g, TCobr& c);
  void LerInfCteSub(No g, TInfCteSub& s);
  void LerInfCteComp(No infCte);
  void LerDetGTV(No g);
  void LerSignature(No g);

  TLeitor L;  // converts a field's text as the document layer's reader converts it
  TCTe& C;
  TVersaoCTe V;
};

// A template because the address classes share field names but no base class. It does not test g:
// an empty node would overwrite the fields with empty values, so callers check the group first.
// Country and telephone, which not all of these classes have, are read by the callers.
template <typename No>
template <typename E>
void TLeitura<No>::LerEnderecoCurto(No g, E& e) {
  e.xLgr = Str(g, "xLgr");
  e.nro = Str(g, "nro");
  e.xCpl = Str(g, "xCpl");
  e.xBairro = Str(g, "xBairro");
  e.cMun = Int(g, "cMun");
  e.xMun = Str(g, "xMun");
  e.CEP = Int(g, "CEP");
  e.UF = Str(g, "UF");
}

template <typename No>
void TLeitura<No>::LerEndereco(No g, TEndereco& e) {
  // Without the group the address keeps its defaults.
  if (!g) return;
  LerEnderecoCurto(g, e);
  e.cPais = Int(g, "cPais");
  e.xPais = Str(g, "xPais");
}

// Serves locColeta and locEnt alike, as TLocEnt derives from TLocColeta.
template <typename No>
void TLeitura<No>::LerLocal(No g, TLocColeta& l) {
  if (!g) return;
  l.CNPJCPF = CNPJCPF(g);
  l.xNome = Str(g, "xNome");
  l.xLgr = Str(g, "xLgr");
  l.nro = Str(g, "nro");
  l.xCpl = Str(g, "xCpl");
  l.xBairro = Str(g, "xBairro");
  l.cMun = Int(g, "cMun");
  l.xMun = Str(g, "xMun");
  l.UF = Str(g, "UF");
}

template <typename No>
void TLeitura<No>::LerIde(No g) {
  if (!g) return;
  TIde& i = C.ide;
  i.cUF = Int(g, "cUF");
  i.cCT = Int(g, "cCT");
  i.CFOP = Int(g, "CFOP");
  i.natOp = Str(g, "natOp");
  // Read just in 2.00; converting the missing field of a later layout would replace the default
  // fpPago with whatever empty text converts to. indIEToma below is guarded for the same reason,
  // the other way round.
  if (V200()) i.forPag = Cod(TextoParaFormaPagamento, g, "forPag");
  i.modelo = Int(g, "mod");
  i.serie = Int(g, "serie");
  i.nCT = Int(g, "nCT");
  i.dhEmi = DatHor(g, "dhEmi");
  i.tpImp = Cod(CodigoParaTipoImpressao, g, "tpImp");
  i.tpEmis = Cod(CodigoParaTipoEmissao, g, "tpEmis");
  i.cDV = Int(g, "cDV");
  i.tpAmb = Cod(CodigoParaTipoAmbiente, g, "tpAmb");
  i.tpCTe = Cod(TextoParaTipoCTe, g, "tpCTe");
  i.procEmi = Cod(CodigoParaProcessoEmissao, g, "procEmi");
  i.verProc = Str(g, "verProc");
  // Compared directly instead of through a conversion: the text 1 means yes, and anything else,
  // absence included, means no.
  if (!V200())
    i.indGlobalizado = Str(g, "indGlobalizado") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
  // Names are matched with their case, and this tag ends in CTE while the field ends in CTe.
  i.refCTe = Str(g, "refCTE");
  i.cMunEnv = Int(g, "cMunEnv");
  i.xMunEnv = Str(g, "xMunEnv");
  i.UFEnv = Str(g, "UFEnv");
  i.modal = Cod(CodigoParaModal, g, "modal");
  i.tpServ = Cod(TextoParaTipoServico, g, "tpServ");
  i.cMunIni = Int(g, "cMunIni");
  i.xMunIni = Str(g, "xMunIni");
  i.UFIni = Str(g, "UFIni");
  i.cMunFim = Int(g, "cMunFim");
  i.xMunFim = Str(g, "xMunFim");
  i.UFFim = Str(g, "UFFim");
  i.retira = Cod(TextoParaRetira, g, "retira");
  i.xDetRetira = Str(g, "xDetRetira");
  i.dhCont = DatHor(g, "dhCont");
  i.xJust = Str(g, "xJust");
  if (!V200()) i.indIEToma = Cod(CodigoParaIndIEDest, g, "indIEToma");
  i.dhSaidaOrig = DatHor(g, "dhSaidaOrig");
  i.dhChegadaDest = DatHor(g, "dhChegadaDest");
  Filhos(g, "infPercurso", [&](No p) { i.infPercurso.New().UFPer = Str(p, "UFPer"); });

  // The taker: toma03 (2.00), toma3 (CT-e) or toma (GTV-e), or another party in toma4
  // (CT-e) or tomaTerceiro (GTV-e), whose code also goes into toma03.
  No t3 = Filho(g, "toma03");
  if (!t3) t3 = Filho(g, "toma3");
  // Lookups see direct children only, so this finds a toma group of ide itself and not the toma
  // code inside toma3 or toma4. The group and the code share the name, hence the second toma in
  // the line that follows.
  if (!t3) t3 = Filho(g, "toma");
  if (t3) i.toma03.Toma = Cod(TextoParaTomador, t3, "toma");
  No t4 = Filho(g, "toma4");
  if (!t4) t4 = Filho(g, "tomaTerceiro");
  // Runs after the plain taker group, so if a document had both, the code found here is the one
  // left in toma03.
  if (t4) {
    TToma4& t = i.toma4;
    t.toma = Cod(TextoParaTomador, t4, "toma");
    i.toma03.Toma = t.toma;
    t.CNPJCPF = CNPJCPF(t4);
    t.IE = Str(t4, "IE");
    t.xNome = Str(t4, "xNome");
    t.xFant = Str(t4, "xFant");
    t.fone = Str(t4, "fone");
    LerEndereco(Filho(t4, "enderToma"), t.enderToma);
    t.email = Str(t4, "email");
  }
}

template <typename No>
void TLeitura<No>::LerCompl(No g) {
  TCompl& c = C.Compl;
  if (!g) return;
  c.xCaracAd = Str(g, "xCaracAd");
  c.xCaracSer = Str(g, "xCaracSer");
  c.xEmi = Str(g, "xEmi");
  if (No f = Filho(g, "fluxo")) {
    c.fluxo.xOrig = Str(f, "xOrig");
    Filhos(f, "pass", [&](No p) { c.fluxo.pass.New().xPass = Str(p, "xPass"); });
    c.fluxo.xDest = Str(f, "xDest");
    c.fluxo.xRota = Str(f, "xRota");
  }
  // Called even when the group is absent; the selectors then stay at the not-informed values that
  // LerDocumento set before the read.
  LerEntrega(Filho(g, "Entrega"), c.Entrega);
  c.origCalc = Str(g, "origCalc");
  c.destCalc = Str(g, "destCalc");
  c.xObs = Str(g, "xObs");
  LerObs(g, "ObsCont", c.ObsCont);
  LerObs(g, "ObsFisco", c.ObsFisco);
}

// TipoData and TipoHora say which subgroup the document has (comData and comHora stand for the
// three codes each may carry); the codes themselves stay in the subgroups.
template <typename No>
void TLeitura<No>::LerEntrega(No g, TEntrega& e) {
  if (!g) return;
  // The subgroups are tried in a fixed order, so of several date groups the last present sets
  // TipoData, and likewise for the time groups. Date and time are independent: a document with
  // just a time group leaves TipoData not informed.
  if (No s = Filho(g, "semData")) {
    e.TipoData = TpcteTipoDataPeriodo::tdSemData;
    e.semData.tpPer = Cod(TextoParaTipoDataPeriodo, s, "tpPer");
  }
  if (No s = Filho(g, "comData")) {
    e.TipoData = TpcteTipoDataPeriodo::tdNaData;
    e.comData.tpPer = Cod(TextoParaTipoDataPeriodo, s, "tpPer");
    e.comData.dProg = Dat(s, "dProg");
  }
  if (No s = Filho(g, "noPeriodo")) {
    e.TipoData = TpcteTipoDataPeriodo::tdNoPeriodo;
    e.noPeriodo.tpPer = Cod(TextoParaTipoDataPeriodo, s, "tpPer");
    e.noPeriodo.dIni = Dat(s, "dIni");
    e.noPeriodo.dFim = Dat(s, "dFim");
  }
  if (No s = Filho(g, "semHora")) {
    e.TipoHora = TpcteTipoHorarioIntervalo::thSemHorario;
    e.semHora.tpHor = Cod(TextoParaTipoHorarioIntervalo, s, "tpHor");
  }
  if (No s = Filho(g, "comHora")) {
    e.TipoHora = TpcteTipoHorarioIntervalo::thNoHorario;
    e.comHora.tpHor = Cod(TextoParaTipoHorarioIntervalo, s, "tpHor");
    e.comHora.hProg = Hora(s, "hProg");
  }
  if (No s = Filho(g, "noInter")) {
    e.TipoHora = TpcteTipoHorarioIntervalo::thNoIntervalo;
    e.noInter.tpHor = Cod(TextoParaTipoHorarioIntervalo, s, "tpHor");
    e.noInter.hIni = Hora(s, "hIni");
    e.noInter.hFim = Hora(s, "hFim");
  }
}

// The two halves of an observation sit in different places: xCampo is an attribute of the element,
// xTexto a child of it. The tag is a parameter because ObsCont and ObsFisco have the same shape.
template <typename No>
void TLeitura<No>::LerObs(No pai, const char* tag, TObsContCollection& lista) {
  Filhos(pai, tag, [&](No o) {
    TObsContCollectionItem& item = lista.New();
    item.xCampo = Atributo(o, "xCampo");
    item.xTexto = Str(o, "xTexto");
  });
}

template <typename No>
void TLeitura<No>::LerEmit(No g) {
  if (!g) return;
  TEmit& e = C.emit;
  e.CNPJ = Str(g, "CNPJ");
  e.IE = Str(g, "IE");
  e.IEST = Str(g, "IEST");
  e.xNome = Str(g, "xNome");
  e.xFant = Str(g, "xFant");
  if (No d = Filho(g, "enderEmit")) {
    LerEnderecoCurto(d, e.enderEmit);
    e.enderEmit.fone = Str(d, "fone");
  }
  e.CRT = Cod(TextoParaCRT, g, "CRT");
}

template <typename No>
void TLeitura<No>::LerToma(No g) {
  if (!g) return;
  TToma& t = C.toma;
  t.CNPJCPF = CNPJCPF(g);
  t.IE = Str(g, "IE");
  t.xNome = Str(g, "xNome");
  t.xFant = Str(g, "xFant");
  t.fone = Str(g, "fone");
  LerEndereco(Filho(g, "enderToma"), t.enderToma);
  t.email = Str(g, "email");
}

template <typename No>
void TLeitura<No>::LerRem(No g) {
  if (!g) return;
  TRem& r = C.rem;
  r.CNPJCPF = CNPJCPF(g);
  r.IE = Str(g, "IE");
  r.xNome = Str(g, "xNome");
  r.xFant = Str(g, "xFant");
  r.fone = Str(g, "fone");
  LerEndereco(Filho(g, "enderReme"), r.enderReme);
  r.email = Str(g, "email");
  LerLocal(Filho(g, "locColeta"), r.locColeta);
}

// exped and receb.
template <typename No>
template <typename P>
void TLeitura<No>::LerParte(No g, P& p) {
  // The caller has already tested g. The address is left to it as well, since its tag and field
  // are called enderExped in one party and enderReceb in the other.
  p.CNPJCPF = CNPJCPF(g);
  p.IE = Str(g, "IE");
  p.xNome = Str(g, "xNome");
  p.fone = Str(g, "fone");
  p.email = Str(g, "email");
}

template <typename No>
void TLeitura<No>::LerDest(No g) {
  if (!g) return;
  TDest& d = C.dest;
  d.CNPJCPF = CNPJCPF(g);
  d.IE = Str(g, "IE");
  d.xNome = Str(g, "xNome");
  d.fone = Str(g, "fone");
  d.ISUF = Str(g, "ISUF");
  LerEndereco(Filho(g, "enderDest"), d.enderDest);
  d.email = Str(g, "email");
  LerLocal(Filho(g, "locEnt"), d.locEnt);
}

template <typename No>
void TLeitura<No>::LerVPrest(No g) {
  if (!g) return;
  C.vPrest.vTPrest = Dec(g, "vTPrest");
  C.vPrest.vRec = Dec(g, "vRec");
  Filhos(g, "Comp", [&](No c) {
    TCompCollectionItem& item = C.vPrest.Comp.New();
    item.xNome = Str(c, "xNome");
    item.vComp = Dec(c, "vComp");
  });
}

template <typename No>
void TLeitura<No>::LerImp(No g) {
  if (!g) return;
  TImp& i = C.imp;
  LerICMS(Filho(g, "ICMS"), i.ICMS);
  i.vTotTrib = Dec(g, "vTotTrib");
  i.infAdFisco = Str(g, "infAdFisco");
  if (No u = Filho(g, "ICMSUFFim")) {
    TICMSUFFim& f = i.ICMSUFFim;
    f.vBCUFFim = Dec(u, "vBCUFFim");
    f.pFCPUFFim = Dec(u, "pFCPUFFim");
    f.pICMSUFFim = Dec(u, "pICMSUFFim");
    f.pICMSInter = Dec(u, "pICMSInter");
    f.pICMSInterPart = Dec(u, "pICMSInterPart");
    f.vFCPUFFim = Dec(u, "vFCPUFFim");
    f.vICMSUFFim = Dec(u, "vICMSUFFim");
    f.vICMSUFIni = Dec(u, "vICMSUFIni");
  }
  if (No t = Filho(g, "infTribFed")) {
    TinfTribFed& f = i.infTribFed;
    f.vPIS = Dec(t, "vPIS");
    f.vCOFINS = Dec(t, "vCOFINS");
    f.vIR = Dec(t, "vIR");
    f.vINSS = Dec(t, "vINSS");
    f.vCSLL = Dec(t, "vCSLL");
  }
}

// A situation group counts only when its CST is one the group stands for; of several, the last
// that counts sets SituTrib.
template <typename No>
void TLeitura<No>::LerICMS(No g, TICMS& icms) {
  if (!g) return;
  const auto cst = [&](No s) { return Cod(CodigoParaCSTIcms, s, "CST"); };
  // The CST is compared as two-digit text, so a lone 0 does not count. When no group counts,
  // SituTrib keeps the cst00 of a new document and the ICMS00 values stay zero.
  if (No s = Filho(g, "ICMS00"); s && Str(s, "CST") == "00") {
    icms.SituTrib = TpcnCSTIcms::cst00;
    icms.ICMS00.CST = cst(s);
    icms.ICMS00.vBC = Dec(s, "vBC");
    icms.ICMS00.pICMS = Dec(s, "pICMS");
    icms.ICMS00.vICMS = Dec(s, "vICMS");
  }
  if (No s = Filho(g, "ICMS20"); s && Str(s, "CST") == "20") {
    icms.SituTrib = TpcnCSTIcms::cst20;
    icms.ICMS20.CST = cst(s);
    icms.ICMS20.pRedBC = Dec(s, "pRedBC");
    icms.ICMS20.vBC = Dec(s, "vBC");
    icms.ICMS20.pICMS = Dec(s, "pICMS");
    icms.ICMS20.vICMS = Dec(s, "vICMS");
  }
  // One group covers three situations, so SituTrib is taken from the converted code rather than
  // fixed: CST 41 gives cst41.
  if (No s = Filho(g, "ICMS45")) {
    const std::string c = Str(s, "CST");
    if (c == "40" || c == "41" || c == "51") {
      icms.ICMS45.CST = cst(s);
      icms.SituTrib = icms.ICMS45.CST;
    }
  }
  if (No s = Filho(g, "ICMS60"); s && Str(s, "CST") == "60") {
    icms.SituTrib = TpcnCSTIcms::cst60;
    icms.ICMS60.CST = cst(s);
    icms.ICMS60.vBCSTRet = Dec(s, "vBCSTRet");
    icms.ICMS60.vICMSSTRet = Dec(s, "vICMSSTRet");
    icms.ICMS60.pICMSSTRet = Dec(s, "pICMSSTRet");
    icms.ICMS60.vCred = Dec(s, "vCred");
  }
  if (No s = Filho(g, "ICMS90"); s && Str(s, "CST") == "90") {
    icms.SituTrib = TpcnCSTIcms::cst90;
    icms.ICMS90.CST = cst(s);
    icms.ICMS90.pRedBC = Dec(s, "pRedBC");
    icms.ICMS90.vBC = Dec(s, "vBC");
    icms.ICMS90.pICMS = Dec(s, "pICMS");
    icms.ICMS90.vICMS = Dec(s, "vICMS");
    icms.ICMS90.vCred = Dec(s, "vCred");
  }
  // Carries the same CST 90 as ICMS90, so it is the group's name that tells the two apart.
  // Afterwards SituTrib says cstICMSOutraUF, while the group's CST holds the converted 90.
  if (No s = Filho(g, "ICMSOutraUF"); s && Str(s, "CST") == "90") {
    icms.SituTrib = TpcnCSTIcms::cstICMSOutraUF;
    icms.ICMSOutraUF.CST = cst(s);
    icms.ICMSOutraUF.pRedBCOutraUF = Dec(s, "pRedBCOutraUF");
    icms.ICMSOutraUF.vBCOutraUF = Dec(s, "vBCOutraUF");
    icms.ICMSOutraUF.pICMSOutraUF = Dec(s, "pICMSOutraUF");
    icms.ICMSOutraUF.vICMSOutraUF = Dec(s, "vICMSOutraUF");
  }
  // Counts by its presence alone, with no CST test, and comes last, so it overrides a situation
  // set above. In 2.00 its CST keeps the default instead of being converted.
  if (No s = Filho(g, "ICMSSN")) {
    icms.SituTrib = TpcnCSTIcms::cstICMSSN;
    if (!V200()) icms.ICMSSN.CST = cst(s);
    icms.ICMSSN.indSN = Int(s, "indSN");
  }
}

template <typename No>
void TLeitura<No>::LerInfCTeNorm(No g) {
  if (!g) return;
  TInfCTeNorm& n = C.infCTeNorm;
  n.refCTeCanc = Str(g, "refCTeCanc");
  // qCarga sits one level deeper, in infQ. If infQ is missing, the empty node yields empty text
  // and the amount is read from that.
  if (No s = Filho(g, "infServico")) {
    n.infServico.xDescServ = Str(s, "xDescServ");
    n.infServico.qCarga = Dec(Filho(s, "infQ"), "qCarga");
  }
  Filhos(g, "infDocRef", [&](No d) {
    TinfDocRefCollectionItem& item = n.infDocRef.New();
    item.nDoc = Str(d, "nDoc");
    item.serie = Str(d, "serie");
    item.subserie = Str(d, "subserie");
    item.dEmi = Dat(d, "dEmi");
    item.vDoc = Dec(d, "vDoc");
    item.chBPe = Str(d, "chBPe");
  });
  LerInfCarga(Filho(g, "infCarga"), n.infCarga);
  LerInfDoc(Filho(g, "infDoc"), n.infDoc);
  LerDocAnt(Filho(g, "docAnt"), n.docAnt);
  Filhos(g, "seg", [&](No s) {
    TSegCollectionItem& item = n.seg.New();
    item.respSeg = Cod(TextoParaRspSeg, s, "respSeg");
    item.xSeg = Str(s, "xSeg");
    item.nApol = Str(s, "nApol");
    item.nAver = Str(s, "nAver");
    item.vCarga = Dec(s, "vCarga");
  });
  // The groups present decide what is filled; ide.modal is not consulted. Each modal reader
  // returns at once when its group is absent, leaving that part of the model at its defaults.
  if (No m = Filho(g, "infModal")) {
    LerRodo(Filho(m, "rodo"), n.rodo);
    LerRodoOS(Filho(m, "rodoOS"), n.rodoOS);
    LerAereo(Filho(m, "aereo"), n.aereo);
    LerAquav(Filho(m, "aquav"), n.aquav);
    LerFerrov(Filho(m, "ferrov"), n.ferrov);
    if (No d = Filho(m, "duto")) {
      n.duto.vTar = Dec(d, "vTar");
      n.duto.dIni = Dat(d, "dIni");
      n.duto.dFim = Dat(d, "dFim");
    }
    LerMultimodal(Filho(m, "multimodal"), n.multimodal);
  }
  // Dangerous goods stand in infCTeNorm in 2.00 and in the air modal from 3.00.
  if (V200()) LerPeri(g, n.peri);
  Filhos(g, "veicNovos", [&](No v) {
    TVeicNovosCollectionItem& item = n.veicNovos.New();
    item.chassi = Str(v, "chassi");
    item.cCor = Str(v, "cCor");
    item.xCor = Str(v, "xCor");
    item.cMod = Str(v, "cMod");
    item.vUnit = Dec(v, "vUnit");
    item.vFrete = Dec(v, "vFrete");
  });
  LerCobr(Filho(g, "cobr"), n.cobr);
  LerInfCteSub(Filho(g, "infCteSub"), n.infCteSub);
  n.infGlobalizado.xObs = Str(Filho(g, "infGlobalizado"), "xObs");
  Filhos(Filho(g, "infServVinc"), "infCTeMultimodal", [&](No m) {
    n.infServVinc.infCTeMultimodal.New().chCTeMultimodal = Str(m, "chCTeMultimodal");
  });
  Filhos(g, "infGTVe", [&](No v) {
    TinfGTVeCollectionItem& item = n.infGTVe.New();
    item.chCTe = Str(v, "chCTe");
    // item belongs to the outer list, which grows again only on the next turn of the outer walk,
    // so it still names the entry being filled while the inner list receives its own.
    Filhos(v, "Comp", [&](No c) {
      TinfGTVeCompCollectionItem& comp = item.Comp.New();
      comp.tpComp = Cod(TextoParaTpComp, c, "tpComp");
      comp.vComp = Dec(c, "vComp");
      comp.xComp = Str(c, "xComp");
    });
  });
}

template <typename No>
void TLeitura<No>::LerInfCarga(No g, TInfCarga& c) {
  if (!g) return;
  c.vCarga = Dec(g, "vCarga");
  c.proPred = Str(g, "proPred");
  c.xOutCat = Str(g, "xOutCat");
  Filhos(g, "infQ", [&](No q) {
    TInfQCollectionItem& item = c.infQ.New();
    // 00 to 05 are the six units; no other number, nor none, names one.
    const std::string codigo = Str(q, "cUnid");
    // Int turns an absent code into 0, which would pass for the unit 00; the emptiness of the text
    // is therefore tested separately. 05 is accepted, 06 is above the last enumerator and stops
    // the read. The cast is valid only because of this range check.
    const int unidade = Int(q, "cUnid");
    if (codigo.empty() || unidade < 0 || unidade > static_cast<int>(TUnidMed::uMMBTU))
      Invalido("cUnid", codigo);
    item.cUnid = static_cast<TUnidMed>(unidade);
    item.tpMed = Str(q, "tpMed");
    item.qCarga = Dec(q, "qCarga");
  });
  c.vCargaAverb = Dec(g, "vCargaAverb");
}

template <typename No>
void TLeitura<No>::LerInfDoc(No g, TInfDoc& d) {
  if (!g) return;
  Filhos(g, "infNF", [&](No f) {
    TInfNFCollectionItem& item = d.infNF.New();
    item.nRoma = Str(f, "nRoma");
    item.nPed = Str(f, "nPed");
    item.modelo = Cod(CodigoParaModeloNF, f, "mod");
    item.serie = Str(f, "serie");
    item.nDoc = Str(f, "nDoc");
    item.dEmi = Dat(f, "dEmi");
    item.vBC = Dec(f, "vBC");
    item.vICMS = Dec(f, "vICMS");
    item.vBCST = Dec(f, "vBCST");
    item.vST = Dec(f, "vST");
    item.vProd = Dec(f, "vProd");
    item.vNF = Dec(f, "vNF");
    item.nCFOP = Int(f, "nCFOP");
    item.nPeso = Dec(f, "nPeso");
    item.PIN = Str(f, "PIN");
    item.dPrev = Dat(f, "dPrev");
    LerUnidades(f, item);
  });
  Filhos(g, "infNFe", [&](No f) {
    TInfNFeCollectionItem& item = d.infNFe.New();
    item.chave = Str(f, "chave");
    item.PIN = Str(f, "PIN");
    item.dPrev = Dat(f, "dPrev");
    LerUnidades(f, item);
  });
  Filhos(g, "infOutros", [&](No f) {
    TInfOutrosCollectionItem& item = d.infOutros.New();
    item.tpDoc = Cod(TextoParaTipoDocumento, f, "tpDoc");
    item.descOutros = Str(f, "descOutros");
    item.nDoc = Str(f, "nDoc");
    item.dEmi = Dat(f, "dEmi");
    item.vDocFisc = Dec(f, "vDocFisc");
    item.dPrev = Dat(f, "dPrev");
    LerUnidades(f, item);
  });
}

// The units of a carried document: its transport units, each with its own cargo units, and the
// cargo units carried directly; each quantity is its own unit's.
template <typename No>
template <typename Item>
void TLeitura<No>::LerUnidades(No g, Item& item) {
  // Any item type with infUnidTransp and infUnidCarga fits, so paper invoices, NF-e and other
  // documents share this code in spite of their different list classes.
  Filhos(g, "infUnidTransp", [&](No u) {
    TinfUnidTranspCollectionItem& t = item.infUnidTransp.New();
    t.tpUnidTransp = Cod(CodigoParaUnidTransp, u, "tpUnidTransp");
    t.idUnidTransp = Str(u, "idUnidTransp");
    Filhos(u, "lacUnidTransp", [&](No l) { t.lacUnidTransp.New().nLacre = Str(l, "nLacre"); });
    LerUnidCarga(u, t.infUnidCarga);
    t.qtdRat = Dec(u, "qtdRat");
  });
  // Only direct children are visited, so units nested in a transport unit are not counted twice.
  // With one infUnidTransp holding two infUnidCarga and one more beside it, the transport unit
  // gets two and the document one.
  LerUnidCarga(g, item.infUnidCarga);
}

template <typename No>
void TLeitura<No>::LerUnidCarga(No g, TinfUnidCargaCollection& lista) {
  Filhos(g, "infUnidCarga", [&](No u) {
    TinfUnidCargaCollectionItem& c = lista.New();
    c.tpUnidCarga = Cod(CodigoParaUnidCarga, u, "tpUnidCarga");
    c.idUnidCarga = Str(u, "idUnidCarga");
    Filhos(u, "lacUnidCarga", [&](No l) { c.lacUnidCarga.New().nLacre = Str(l, "nLacre"); });
    c.qtdRat = Dec(u, "qtdRat");
  });
}

template <typename No>
void TLeitura<No>::LerDocAnt(No g, TDocAnt& d) {
  // Needs no test of g, since walking an empty node visits nothing.
  Filhos(g, "emiDocAnt", [&](No e) {
    TEmiDocAntCollectionItem& emi = d.emiDocAnt.New();
    emi.CNPJCPF = CNPJCPF(e);
    emi.IE = Str(e, "IE");
    emi.UF = Str(e, "UF");
    emi.xNome = Str(e, "xNome");
    Filhos(e, "idDocAnt", [&](No i) {
      TIdDocAntCollectionItem& id = emi.idDocAnt.New();
      Filhos(i, "idDocAntPap", [&](No p) {
        TIdDocAntPapCollectionItem& pap = id.idDocAntPap.New();
        pap.tpDoc = Cod(TextoParaTipoDocumentoAnterior, p, "tpDoc");
        pap.serie = Str(p, "serie");
        pap.subser = Str(p, "subser");
        pap.nDoc = Str(p, "nDoc");
        pap.dEmi = Dat(p, "dEmi");
      });
      Filhos(i, "idDocAntEle", [&](No p) {
        TIdDocAntEleCollectionItem& ele = id.idDocAntEle.New();
        // One of the two key fields is filled, according to the layout, and the other stays empty;
        // code that uses the key has to pick by the same rule.
        if (V200())
          ele.chave = Str(p, "chave");
        else
          ele.chCTe = Str(p, "chCTe");
      });
    });
  });
}

template <typename No>
void TLeitura<No>::LerPeri(No pai, TPeriCollection& lista) {
  Filhos(pai, "peri", [&](No p) {
    TPeriCollectionItem& item = lista.New();
    item.nONU = Str(p, "nONU");
    item.xNomeAE = Str(p, "xNomeAE");
    item.xClaRisco = Str(p, "xClaRisco");
    item.grEmb = Str(p, "grEmb");
    item.qVolTipo = Str(p, "qVolTipo");
    item.pontoFulgor = Str(p, "pontoFulgor");
    item.qTotEmb = Str(p, "qTotEmb");
    // From 3.00 the quantity and its unit are grouped in infTotAP.
    No q = V200() ? p : Filho(p, "infTotAP");
    // From 3.00, when infTotAP is missing, q is an empty node: the quantity becomes empty text and
    // the unit is what empty text converts to.
    item.qTotProd = Str(q, "qTotProd");
    item.uniAP = Cod(TextoParaUniMed, q, "uniAP");
  });
}

template <typename No>
void TLeitura<No>::LerRodo(No g, TRodo& r) {
  if (!g) return;
  r.RNTRC = Str(g, "RNTRC");
  r.dPrev = Dat(g, "dPrev");
  r.lota = Cod(TextoParaLotacao, g, "lota");
  r.CIOT = Str(g, "CIOT");
  Filhos(g, "occ", [&](No o) {
    TOccCollectionItem& item = r.occ.New();
    item.serie = Str(o, "serie");
    item.nOcc = Int(o, "nOcc");
    item.dEmi = Dat(o, "dEmi");
    if (No e = Filho(o, "emiOcc")) {
      item.emiOcc.CNPJ = Str(e, "CNPJ");
      item.emiOcc.cInt = Str(e, "cInt");
      item.emiOcc.IE = Str(e, "IE");
      item.emiOcc.UF = Str(e, "UF");
      item.emiOcc.fone = Str(e, "fone");
    }
  });
  Filhos(g, "valePed", [&](No v) {
    TValePedCollectionItem& item = r.valePed.New();
    item.CNPJForn = Str(v, "CNPJForn");
    item.nCompra = Str(v, "nCompra");
    item.CNPJPg = Str(v, "CNPJPg");
    item.vValePed = Dec(v, "vValePed");
  });
  Filhos(g, "veic", [&](No v) {
    TVeicCollectionItem& item = r.veic.New();
    item.cInt = Str(v, "cInt");
    item.RENAVAM = Str(v, "RENAVAM");
    item.placa = Str(v, "placa");
    item.tara = Int(v, "tara");
    item.capKG = Int(v, "capKG");
    item.capM3 = Int(v, "capM3");
    // tpProp occurs twice with different meanings: here the code of the vehicle, and inside prop
    // the code of its owner, with another conversion. Direct-child lookup keeps them apart.
    item.tpProp = Cod(TextoParaTipoPropriedade, v, "tpProp");
    item.tpVeic = Cod(TextoParaTipoVeiculo, v, "tpVeic");
    item.tpRod = Cod(CodigoParaTipoRodado, v, "tpRod");
    item.tpCar = Cod(CodigoParaTipoCarroceria, v, "tpCar");
    item.UF = Str(v, "UF");
    if (No p = Filho(v, "prop")) {
      item.Prop.CNPJCPF = CNPJCPF(p);
      item.Prop.RNTRC = Str(p, "RNTRC");
      item.Prop.xNome = Str(p, "xNome");
      item.Prop.IE = Str(p, "IE");
      item.Prop.UF = Str(p, "UF");
      item.Prop.tpProp = Cod(CodigoParaTipoProprietario, p, "tpProp");
    }
  });
  Filhos(g, "lacRodo", [&](No l) { r.lacRodo.New().nLacre = Str(l, "nLacre"); });
  Filhos(g, "moto", [&](No m) {
    TMotoCollectionItem& item = r.moto.New();
    item.xNome = Str(m, "xNome");
    item.CPF = Str(m, "CPF");
  });
}

template <typename No>
void TLeitura<No>::LerRodoOS(No g, TRodoOS& r) {
  if (!g) return;
  r.TAF = Str(g, "TAF");
  r.NroRegEstadual = Str(g, "NroRegEstadual");
  if (No v = Filho(g, "veic")) {
    r.veic.placa = Str(v, "placa");
    r.veic.RENAVAM = Str(v, "RENAVAM");
    if (No p = Filho(v, "prop")) {
      TPropOS& o = r.veic.prop;
      o.CNPJCPF = CNPJCPF(p);
      o.TAF = Str(p, "TAF");
      o.NroRegEstadual = Str(p, "NroRegEstadual");
      o.xNome = Str(p, "xNome");
      o.IE = Str(p, "IE");
      o.UF = Str(p, "UF");
      o.tpProp = Cod(CodigoParaTipoProprietario, p, "tpProp");
    }
    r.veic.UF = Str(v, "UF");
  }
  // Without the group tpFretamento stays tfNenhum, which is how the model says there is none.
  if (No f = Filho(g, "infFretamento")) {
    r.infFretamento.tpFretamento = Cod(TextoParaTpFretamento, f, "tpFretamento");
    r.infFretamento.dhViagem = DatHor(f, "dhViagem");
  }
}

template <typename No>
void TLeitura<No>::LerAereo(No g, TAereo& a) {
  if (!g) return;
  a.nMinu = Int(g, "nMinu");
  a.nOCA = Str(g, "nOCA");
  a.dPrevAereo = Dat(g, "dPrevAereo");
  a.xLAgEmi = Str(g, "xLAgEmi");
  a.IdT = Str(g, "IdT");
  if (No t = Filho(g, "tarifa")) {
    a.tarifa.CL = Str(t, "CL");
    a.tarifa.cTar = Str(t, "cTar");
    a.tarifa.vTar = Dec(t, "vTar");
  }
  if (No n = Filho(g, "natCarga")) {
    a.natCarga.xDime = Str(n, "xDime");
    Filhos(n, "cInfManu", [&](No c) {
      // Here the repeated element is itself the coded field, so its own text is taken rather than
      // that of a child. The layout picks the conversion because the codes are written differently
      // in 2.00.
      bool ok = false;
      const std::string codigo = Texto(c);
      a.natCarga.cinfManu.New().nInfManu =
          V200() ? TextoParaInfManuV200(ok, codigo) : TextoParaInfManu(ok, codigo);
    });
    a.natCarga.cIMP = Str(n, "cIMP");
  }
  // Fills the list of infCTeNorm, not a part of the air group, so users of the model find the
  // goods in one place. LerInfCTeNorm fills it under the opposite layout test, so one read does
  // not add the items twice.
  if (!V200()) LerPeri(g, C.infCTeNorm.peri);
}

template <typename No>
void TLeitura<No>::LerAquav(No g, TAquav& a) {
  if (!g) return;
  a.vPrest = Dec(g, "vPrest");
  a.vAFRMM = Dec(g, "vAFRMM");
  a.nBooking = Str(g, "nBooking");
  a.nCtrl = Str(g, "nCtrl");
  a.xNavio = Str(g, "xNavio");
  Filhos(g, "balsa", [&](No b) { a.balsa.New().xBalsa = Str(b, "xBalsa"); });
  a.nViag = Str(g, "nViag");
  a.direc = Cod(TextoParaDirecao, g, "direc");
  a.prtEmb = Str(g, "prtEmb");
  a.prtTrans = Str(g, "prtTrans");
  a.prtDest = Str(g, "prtDest");
  a.tpNav = Cod(CodigoParaTipoNavegacao, g, "tpNav");
  a.irin = Str(g, "irin");
  Filhos(g, "detCont", [&](No d) {
    TdetContCollectionItem& item = a.detCont.New();
    item.nCont = Str(d, "nCont");
    Filhos(d, "lacre", [&](No l) { item.Lacre.New().nLacre = Str(l, "nLacre"); });
    // the container's own documents, not those of infCTeNorm
    No doc = Filho(d, "infDoc");
    // doc may be empty when the container lists no documents; both walks then add nothing.
    Filhos(doc, "infNF", [&](No f) {
      TInfNFAquavCollectionItem& nf = item.infDoc.infNF.New();
      nf.serie = Str(f, "serie");
      nf.nDoc = Str(f, "nDoc");
      nf.unidRat = Dec(f, "unidRat");
    });
    Filhos(doc, "infNFe", [&](No f) {
      TInfNFeAquavCollectionItem& nfe = item.infDoc.infNFe.New();
      nfe.chave = Str(f, "chave");
      nfe.unidRat = Dec(f, "unidRat");
    });
  });
}

// 2.00 keeps the freight value and the railways in ferrov itself, with the wagons; from 3.00
// both stand in trafMut and there are no wagons.
template <typename No>
void TLeitura<No>::LerFerrov(No g, TFerrov& f) {
  if (!g) return;
  f.tpTraf = Cod(TextoParaTipoTrafego, g, "tpTraf");
  f.fluxo = Str(g, "fluxo");
  f.idTrem = Str(g, "idTrem");
  No m = Filho(g, "trafMut");
  if (m) {
    f.trafMut.respFat = Cod(TextoParaTrafegoMutuo, m, "respFat");
    f.trafMut.ferrEmi = Cod(TextoParaTrafegoMutuo, m, "ferrEmi");
  }
  if (V200()) {
    f.vFrete = Dec(g, "vFrete");
    LerFerroEnv(g, f.ferroEnv);
    Filhos(g, "detVag", [&](No v) {
      TDetVagCollectionItem& item = f.detVag.New();
      item.nVag = Int(v, "nVag");
      item.cap = Dec(v, "cap");
      item.tpVag = Str(v, "tpVag");
      item.pesoR = Dec(v, "pesoR");
      item.pesoBC = Dec(v, "pesoBC");
    });
  } else if (m) {
    // Reached only when trafMut is present. In 3.00 and 4.00 a document without it keeps a zero
    // freight value and no railways.
    f.vFrete = Dec(m, "vFrete");
    f.trafMut.chCTeFerroOrigem = Str(m, "chCTeFerroOrigem");
    LerFerroEnv(m, f.ferroEnv);
  }
}

template <typename No>
void TLeitura<No>::LerFerroEnv(No pai, TFerroEnvCollection& lista) {
  Filhos(pai, "ferroEnv", [&](No e) {
    TFerroEnvCollectionItem& item = lista.New();
    item.CNPJ = Str(e, "CNPJ");
    item.cInt = Str(e, "cInt");
    item.IE = Str(e, "IE");
    item.xNome = Str(e, "xNome");
    if (No d = Filho(e, "enderFerro")) LerEnderecoCurto(d, item.enderFerro);
  });
}

// The insurance of the multimodal operator, in its own seg group: not an item of infCTeNorm.seg.
template <typename No>
void TLeitura<No>::LerMultimodal(No g, TMultimodal& m) {
  if (!g) return;
  m.COTM = Str(g, "COTM");
  m.indNegociavel = Cod(TextoParaIndNegociavel, g, "indNegociavel");
  // seg and infSeg may each be missing. The empty nodes pass through and leave the four insurance
  // fields empty.
  No seg = Filho(g, "seg");
  No infSeg = Filho(seg, "infSeg");
  m.xSeg = Str(infSeg, "xSeg");
  m.CNPJ = Str(infSeg, "CNPJ");
  m.nApol = Str(seg, "nApol");
  m.nAver = Str(seg, "nAver");
}

template <typename No>
void TLeitura<No>::LerCobr(No g, TCobr& c) {
  if (!g) return;
  if (No f = Filho(g, "fat")) {
    c.fat.nFat = Str(f, "nFat");
    c.fat.vOrig = Dec(f, "vOrig");
    c.fat.vDesc = Dec(f, "vDesc");
    c.fat.vLiq = Dec(f, "vLiq");
  }
  Filhos(g, "dup", [&](No d) {
    TDupCollectionItem& item = c.dup.New();
    item.nDup = Str(d, "nDup");
    item.dVenc = Dat(d, "dVenc");
    item.vDup = Dec(d, "vDup");
  });
}

template <typename No>
void TLeitura<No>::LerInfCteSub(No g, TInfCteSub& s) {
  if (!g) return;
  s.chCte = Str(g, "chCte");
  // Read from the group itself, apart from the key of the same name inside tomaNaoICMS; each
  // lookup sees just its own level.
  if (!V200()) s.refCteAnu = Str(g, "refCteAnu");
  if (No t = Filho(g, "tomaICMS")) {
    s.tomaICMS.refNFe = Str(t, "refNFe");
    if (No r = Filho(t, "refNF")) {
      TRefNF& nf = s.tomaICMS.refNF;
      nf.CNPJCPF = CNPJCPF(r);
      nf.modelo = Str(r, "mod");
      nf.serie = Int(r, "serie");
      nf.subserie = Int(r, "subserie");
      nf.nro = Int(r, "nro");
      nf.valor = Dec(r, "valor");
      nf.dEmi = Dat(r, "dEmi");
    }
    s.tomaICMS.refCte = Str(t, "refCte");
  }
  s.tomaNaoICMS.refCteAnu = Str(Filho(g, "tomaNaoICMS"), "refCteAnu");
  // Tested for text first so that an absent field keeps the default tiNao instead of taking what
  // the conversion makes of empty text.
  const std::string altera = Str(g, "indAlteraToma");
  if (!altera.empty()) {
    bool ok = false;
    s.indAlteraToma = CodigoParaIndicador(ok, altera);
  }
}

// One group with the key (chave in 2.00, chCTe in 3.00), or in 4.00 a list of keys.
template <typename No>
void TLeitura<No>::LerInfCteComp(No infCte) {
  // Receives infCte rather than a group, because the element repeats directly below it. 4.00 fills
  // infCteComp10 and leaves infCteComp empty; the other layouts do the reverse.
  if (V400()) {
    Filhos(infCte, "infCteComp", [&](No c) { C.infCteComp10.New().chCTe = Str(c, "chCTe"); });
    return;
  }
  if (No c = Filho(infCte, "infCteComp")) C.infCteComp.chave = Str(c, V200() ? "chave" : "chCTe");
}

template <typename No>
void TLeitura<No>::LerDetGTV(No g) {
  if (!g) return;
  TdetGTV& d = C.detGTV;
  Filhos(g, "infEspecie", [&](No e) {
    TinfEspecieCollectionItem& item = d.infEspecie.New();
    item.tpEspecie = Cod(TextoParaEspecie, e, "tpEspecie");
    item.vEspecie = Dec(e, "vEspecie");
    item.tpNumerario = Cod(TextoParaTpNumerario, e, "tpNumerario");
    item.xMoedaEstr = Str(e, "xMoedaEstr");
  });
  d.qCarga = Dec(g, "qCarga");
  Filhos(g, "infVeiculo", [&](No v) {
    TinfVeiculoCollectionItem& item = d.infVeiculo.New();
    item.placa = Str(v, "placa");
    item.UF = Str(v, "UF");
    item.RNTRC = Str(v, "RNTRC");
  });
}

template <typename No>
void TLeitura<No>::LerSignature(No g) {
  if (!g) return;
  // Copies the text values and nothing more. A missing SignedInfo or Reference leaves ref empty,
  // and with it the URI and the digest.
  No ref = Filho(Filho(g, "SignedInfo"), "Reference");
  C.signature.URI = Atributo(ref, "URI");
  C.signature.DigestValue = Str(ref, "DigestValue");
  C.signature.SignatureValue = Str(g, "SignatureValue");
  C.signature.X509Certificate = Str(Filho(Filho(g, "KeyInfo"), "X509Data"), "X509Certificate");
}

template <typename No>
void TLeitura<No>::Ler(No doc, No infCte) {
  // Groups are fetched by name, so their order in the XML does not matter here. Most come from
  // infCte; Signature and infCTeSupl are its siblings and are looked up from doc.
  LerIde(Filho(infCte, "ide"));
  LerCompl(Filho(infCte, "compl"));
  LerEmit(Filho(infCte, "emit"));
  if (!V200()) LerToma(Filho(infCte, "toma"));
  LerRem(Filho(infCte, "rem"));
  if (No e = Filho(infCte, "exped")) {
    LerParte(e, C.exped);
    LerEndereco(Filho(e, "enderExped"), C.exped.enderExped);
  }
  if (No r = Filho(infCte, "receb")) {
    LerParte(r, C.receb);
    LerEndereco(Filho(r, "enderReceb"), C.receb.enderReceb);
  }
  LerDest(Filho(infCte, "dest"));
  if (No o = Filho(infCte, "origem")) {
    // Shares the short address reader with the issuer's address; the telephone is read separately
    // because that reader leaves it out.
    LerEnderecoCurto(o, C.origem);
    C.origem.fone = Str(o, "fone");
  }
  if (No d = Filho(infCte, "destino")) {
    LerEnderecoCurto(d, C.destino);
    C.destino.fone = Str(d, "fone");
  }
  LerDetGTV(Filho(infCte, "detGTV"));
  LerVPrest(Filho(infCte, "vPrest"));
  LerImp(Filho(infCte, "imp"));
  LerInfCTeNorm(Filho(infCte, "infCTeNorm"));
  LerInfCteComp(infCte);
  if (No a = Filho(infCte, "infCteAnu")) {
    // The tag ends in Cte and the field in CTe; lookup by the field's spelling would find nothing.
    C.infCteAnu.chCTe = Str(a, "chCte");
    C.infCteAnu.dEmi = Dat(a, "dEmi");
  }
  Filhos(infCte, "autXML", [&](No a) { C.autXML.New().CNPJCPF = CNPJCPF(a); });
  if (No r = Filho(infCte, "infRespTec")) {
    TinfRespTec& t = C.infRespTec;
    t.CNPJ = Str(r, "CNPJ");
    t.xContato = Str(r, "xContato");
    t.email = Str(r, "email");
    t.fone = Str(r, "fone");
    t.idCSRT = Int(r, "idCSRT");
    t.hashCSRT = Str(r, "hashCSRT");
  }
  LerSignature(Filho(doc, "Signature"));
  if (No s = Filho(doc, "infCTeSupl")) {
    // A text that still holds CDATA markers (escaped by a writer that wrapped it twice) loses
    // them: the QR code is the address between.
    std::string q = Str(s, "qrCodCTe");
    // Each marker is removed once, at its first occurrence, and a text without them passes
    // unchanged.
    for (std::string_view marca : {std::string_view("<![CDATA["), std::string_view("]]>")})
      if (const auto p = q.find(marca); p != std::string::npos) q.erase(p, marca.size());
    C.infCTeSupl.qrCodCTe = q;
  }
}

template <typename No>
void TLeitura<No>::LerProtocolo(No prot, No i) {
  // Takes two nodes because infFisco stands beside infProt, not inside it. When it is missing,
  // cMsg becomes 0 and xMsg empty.
  TProcCTe& p = C.procCTe;
  p.Id = Atributo(i, "Id");
  p.tpAmb = Cod(CodigoParaTipoAmbiente, i, "tpAmb");
  p.verAplic = Str(i, "verAplic");
  p.chCTe = Str(i, "chCTe");
  p.dhRecbto = DatHor(i, "dhRecbto");
  p.nProt = Str(i, "nProt");
  p.digVal = Str(i, "digVal");
  p.cStat = Int(i, "cStat");
  p.xMotivo = Str(i, "xMotivo");
  No fisco = Filho(prot, "infFisco");
  p.cMsg = Int(fisco, "cMsg");
  p.xMsg = Str(fisco, "xMsg");
}

// The first CTe, CTeOS or GTVe element holding an infCte, depth first.
bool EhDocumento(std::string_view nome) {
  // Envelope elements are not in the list, so the search goes through them to the document inside.
  return nome == "CTe" || nome == "CTeOS" || nome == "GTVe";
}
NoArvore AcharDocumento(NoArvore n) {
  // A candidate without an infCte child is not accepted, but its descendants are still searched
  // before its next sibling. A null start node gives null.
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (EhDocumento(Nome(n)) && Filho(n, "infCte")) return n;
    if (NoArvore d = AcharDocumento(n->children)) return d;
  }
  return nullptr;
}
// The light reading keeps its elements in document order.
NoLeve AcharDocumento(const TXmlLeve& leve, const TPrimeiros& primeiros) {
  // A scan in document order meets a parent before its children, and those before the next
  // sibling, so it finds the same element as the recursive search in the tree.
  for (size_t k = 0; k < leve.Elementos().size(); ++k) {
    const NoLeve n{&leve, static_cast<int>(k), &primeiros};
    if (EhDocumento(n.E().nome) && Filho(n, "infCte")) return n;
  }
  return {};
}

// The whole read from the document element (none: no document) into a new document, replaced
// into `destino` only when it succeeds.
template <typename No>
TVersaoCTe LerDocumento(No doc, TCTe& destino) {
  const No infCte = Filho(doc, "infCte");

  // every member has its initialiser: no zeroing of the whole tree first
  std::unique_ptr<TCTe> novo(new TCTe);
  // With no document element, infCte is empty, Id comes out empty and the next test throws. That
  // test therefore also protects the later call of Pai, which needs an existing node.
  novo->infCTe.Id = Atributo(infCte, "Id");
  if (!TemDigito(novo->infCTe.Id)) throw ECTeRException("Não encontrei o atributo: Id");
  if (!LerVersao(Atributo(infCte, "versao"), novo->infCTe.versao))
    throw ECTeRException("Não encontrei o atributo: versao");
  // infCTe.versao keeps the number as it was written, while the layout derived from it steers the
  // branches of the read and is returned to the caller.
  bool ok = false;
  const TVersaoCTe versao = NumeroParaVersaoCTe(ok, novo->infCTe.versao);
  // A document without delivery terms has none, whatever the defaults of a new one say.
  novo->Compl.Entrega.TipoData = TpcteTipoDataPeriodo::tdNaoInformado;
  novo->Compl.Entrega.TipoHora = TpcteTipoHorarioIntervalo::thNaoInformado;

  TLeitura<No> leitura(*novo, versao);
  leitura.Ler(doc, infCte);
  // The protocol is the envelope's, and only for this document's key.
  const std::string chave = SomenteNumeros(novo->infCTe.Id);
  // Filhos cannot be stopped early, so the flag makes the first matching protocol count. In an
  // envelope with protocols for several documents, those whose chCTe differs from the digits of
  // this Id are passed over.
  bool protocolo = false;
  Filhos(Pai(doc), "protCTe", [&](No prot) {
    No infProt = Filho(prot, "infProt");
    if (!protocolo && infProt && Texto(Filho(infProt, "chCTe")) == chave) {
      leitura.LerProtocolo(prot, infProt);
      protocolo = true;
    }
  });

  // Kept as the last step that changes the destination: a bad date or unit code found earlier
  // throws while the destination still holds its former content.
  Transferir(*novo, destino);
  return versao;
}

}  // namespace

bool TCTeR::LerXml() {
  // Reset first, so that after an exception or a fallback to the tree it does not still report the
  // light reading of an earlier call.
  LeituraLeve = false;
  if (!SempreArvore) {
    // one reading a thread, its storage kept from document to document
    thread_local TXmlLeve leve;
    // Belongs to the reading beside it and must be rebuilt whenever that one is refilled, because
    // its indexes point into it. Nodes are not kept past LerDocumento, so the next read on the
    // thread can reuse both.
    thread_local TPrimeiros primeiros;
    // Only a false result here leads to the tree. Once the text has been read, an exception from
    // LerDocumento, such as a missing Id, goes to the caller without a second attempt.
    if (leve.Ler(Leitor.Arquivo, true)) {
      primeiros.Montar(leve);
      // VersaoDF is assigned after LerDocumento returns, so a failed read leaves the earlier
      // layout in place along with the earlier document.
      VersaoDF = LerDocumento(AcharDocumento(leve, primeiros), CTe);
      LeituraLeve = true;
      return true;
    }
  }
  // Owned by a unique_ptr so that the tree is freed on return and also when LerDocumento throws.
  // The values put into the model are strings and numbers of its own, so nothing there points back
  // into the tree.
  std::unique_ptr<xmlDoc, TLiberarDoc> arvore;
  // Turns the XML layer's exception into ECTeRException, so malformed text is reported by the same
  // type as a missing attribute.
  try {
    arvore.reset(LerDocumentoXmlSeguro(Leitor.Arquivo));
  } catch (const EZUZaXmlException& e) {
    throw ECTeRException(e.what());
  }
  VersaoDF = LerDocumento(AcharDocumento(xmlDocGetRootElement(arvore.get())), CTe);
  // Failure is signalled by exception; both ways out of the method return true.
  return true;
}

}  // namespace cte
