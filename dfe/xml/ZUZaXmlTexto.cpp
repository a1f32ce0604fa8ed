/*
 * Builds XML elements directly as text, with the bytes libxml2 would write for them. A node keeps
 * its declarations, attribute values and content already escaped, so writing it only joins
 * strings, and appending a child copies its finished text into the parent's content. Element
 * content is decoded once and escaped again, while attribute values are taken as plain text and
 * only escaped. Where the local rules do not cover an input, a throw-away TZUZaXmlDocument
 * produces the bytes instead.
 */
#include "dfe/xml/ZUZaXmlTexto.h"

#include <algorithm>
#include <cstdint>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/ZUZaUtil.h"

namespace {

// A set of bytes sought in a text by one look-up a byte (find_first_of asks memchr at each).
struct TBytes {
  // Indexed by the byte as unsigned, because a char above ASCII can be negative.
  bool tem[256] = {};
  constexpr explicit TBytes(std::string_view s) {
    for (char c : s) tem[static_cast<unsigned char>(c)] = true;
  }
  bool Em(std::string_view t) const {
    for (char c : t)
      if (tem[static_cast<unsigned char>(c)]) return true;
    return false;
  }
};
constexpr TBytes kEscapaTexto{std::string_view("&<>\r")};
// The length is given because a view made from the bare literal would stop before the NUL.
constexpr TBytes kEscapaTextoOuNulo{std::string_view("&<>\r\0", 5)};
constexpr TBytes kEscapaAtributo{std::string_view("&<>\"\r\n\t")};

// libxml2 takes every name and value up to its first NUL.
std::string_view AteNulo(std::string_view s) { return s.substr(0, s.find('\0')); }

// The character range of XML 1.0. Surrogates, 0xFFFE, 0xFFFF and the controls other than tab, LF
// and CR fall outside it, so a content with "&#1;" is left to libxml2.
bool CaractereXml(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// "&#N;" or "&#xH;" at the start of r (after the "&#"); false for any other form.
bool LerReferencia(std::string_view r, std::size_t& tamanho, std::uint32_t& c) {
  // Only a lower-case x marks a hexadecimal number; "&#X41;" fails at the X as a decimal digit.
  const bool hexa = !r.empty() && r[0] == 'x';
  std::size_t i = hexa ? 1 : 0;
  c = 0;
  const std::size_t inicio = i;
  for (; i < r.size() && r[i] != ';'; ++i) {
    int d;
    const char ch = r[i];
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (hexa && ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (hexa && ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return false;
    c = c * (hexa ? 16 : 10) + static_cast<std::uint32_t>(d);
    // Checked at each digit so that c cannot wrap: from at most 0x10FFFF, one more hexadecimal
    // digit gives at most 0x10FFFFFF, which fits in 32 bits.
    if (c > 0x10FFFF) return false;
  }
  // No digits, as in "&#;", or no closing semicolon, as in "&#65".
  if (i == inicio || i >= r.size()) return false;
  // Counts the x, if there is one, the digits and the semicolon: 3 for "65;".
  tamanho = i + 1;
  return CaractereXml(c);
}

// The content as libxml2 makes it of the escaped text; false where only libxml2 knows.
bool Decodificar(std::string_view t, std::string& r) {
  r.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    // A bare "<" or ">" passes as an ordinary character and is escaped when the text is written
    // again.
    if (t[i] != '&') {
      r += t[i];
      continue;
    }
    std::string_view resto = t.substr(i + 1);
    static constexpr std::pair<std::string_view, char> kEntidades[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    bool lida = false;
    for (const auto& [nome, c] : kEntidades)
      if (resto.substr(0, nome.size()) == nome) {
        r += c;
        // Leaves i on the semicolon, and the loop's own step goes past it. What was decoded is not
        // read again, so "&amp;lt;" gives the text "&lt;" and not "<".
        i += nome.size();
        lida = true;
        break;
      }
    if (lida) continue;
    std::size_t n;
    std::uint32_t c;
    // On false, r holds only part of the text and must be dropped.
    if (resto.empty() || resto[0] != '#' || !LerReferencia(resto.substr(1), n, c)) return false;
    AnexarUTF8(r, static_cast<char32_t>(c));
    // For "&#65;" n is 3, so i moves 4 places from the "&" to the semicolon.
    i += 1 + n;
  }
  return true;
}

// What the object model writes of a root "x" holding the content, less the tags.
std::string PeloModelo(std::string_view AEscapado) {
  TZUZaXmlDocument d("x");
  // The cut below counts on both options: a declaration would come before "<x>", and an empty
  // element written as "<x/>" would have no end tag to remove.
  d.SaveOptions = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;
  d.Root()->SetContent(std::string(AEscapado));
  std::string x = d.XmlPelaLibXml2();
  return x.substr(3, x.size() - 3 - 5);  // "<x>" ... "</x>\n"
}

}  // namespace

void EscaparComoLibXml2(std::string_view ATexto, std::string& ASaida, bool AAtributo) {
  // Start of the stretch not copied yet. Unescaped bytes are appended in one go before each
  // escape: "a<b" appends "a", "&lt;" and, after the loop, "b".
  size_t de = 0;
  for (size_t i = 0; i < ATexto.size(); ++i) {
    const char* e;
    switch (ATexto[i]) {
      case '&':
        e = "&amp;";
        break;
      case '<':
        e = "&lt;";
        break;
      case '>':
        e = "&gt;";
        break;
      case '\r':
        e = "&#13;";
        break;
      case '"':
        e = AAtributo ? "&quot;" : nullptr;
        break;
      case '\n':
        e = AAtributo ? "&#10;" : nullptr;
        break;
      case '\t':
        e = AAtributo ? "&#9;" : nullptr;
        break;
      default:
        e = nullptr;
    }
    if (e == nullptr) continue;
    ASaida.append(ATexto, de, i - de);
    ASaida += e;
    de = i + 1;
  }
  ASaida.append(ATexto, de, std::string_view::npos);
}

std::string TextoXmlComoGravado(std::string_view AEscapado) {
  AEscapado = AteNulo(AEscapado);
  if (!kEscapaTexto.Em(AEscapado)) return std::string(AEscapado);
  std::string texto;
  // One form Decodificar cannot read sends the whole content through libxml2, not just that piece.
  if (!Decodificar(AEscapado, texto)) return PeloModelo(AEscapado);
  std::string r;
  r.reserve(texto.size() + 16);
  EscaparComoLibXml2(texto, r, false);
  return r;
}

std::string AtributoXmlComoGravado(std::string_view AValor) {
  AValor = AteNulo(AValor);
  // libxml2 writes the bytes above ASCII of an attribute as character references in a document
  // without a declared encoding, which the object model's are
  if (std::any_of(AValor.begin(), AValor.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    // The whole value goes through the model, so its ASCII escapes are libxml2's too.
    TZUZaXmlDocument d("x");
    d.SaveOptions = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;
    d.Root()->SetAttribute("a", std::string(AValor));
    std::string x = d.XmlPelaLibXml2();
    return x.substr(6, x.size() - 6 - 7);  // `<x a="` ... `"></x>` "\n"
  }
  if (!kEscapaAtributo.Em(AValor)) return std::string(AValor);
  std::string r;
  r.reserve(AValor.size() + 16);
  EscaparComoLibXml2(AValor, r, true);
  return r;
}

TZUZaXmlNoTexto::TZUZaXmlNoTexto(std::string_view ANome) : FNome(AteNulo(ANome)) {
  // The whole name is tested for blanks, while FNome stops at the first NUL.
  if (TrimView(ANome).empty()) throw EZUZaXmlException("O nome do nó não pode ser vazio.");
}

void TZUZaXmlNoTexto::SetAttribute(const std::string& AName, const std::string& AContent) {
  if (TrimView(AName).empty()) throw EZUZaXmlException("Erro ao adicionar atributo");
  std::string valor = AtributoXmlComoGravado(AContent);
  // Names are compared after the cut at NUL, so "a\0b" and "a" are the same attribute.
  const std::string_view nomeNovo = AteNulo(AName);
  for (auto& [nome, v] : FAtributos)
    if (nome == nomeNovo) {
      v = std::move(valor);
      return;
    }
  FAtributos.emplace_back(nomeNovo, std::move(valor));
}

void TZUZaXmlNoTexto::SetNamespace(const std::string& AHref, const std::string& APrefix) {
  if (TrimView(AHref).empty()) throw EZUZaXmlException("Erro Namespace não pode ser vazio ou nulo");
  const std::string prefixo(TrimView(APrefix).empty() ? std::string_view() : AteNulo(APrefix));
  const std::string href(AteNulo(AHref));
  // libxml2 declares a prefix once on an element, and "xml" never
  if (prefixo == "xml" || std::find(FPrefixos.begin(), FPrefixos.end(), prefixo) != FPrefixos.end())
    throw EZUZaXmlException("Erro ao adicionar namespace");
  // An empty entry stands for the default namespace, which can therefore be declared only once
  // too.
  FPrefixos.push_back(prefixo);
  FNamespaces += prefixo.empty() ? " xmlns=" : " xmlns:" + prefixo + "=";
  // as libxml2 quotes a namespace's address
  if (href.find('"') == std::string::npos) {
    FNamespaces += '"' + href + '"';
  } else if (href.find('\'') == std::string::npos) {
    FNamespaces += '\'' + href + '\'';
  } else {
    // With both quotes in the address, urn:"a'b is written as "urn:&quot;a'b".
    FNamespaces += '"' + SubstituirTexto(href, "\"", "&quot;") + '"';
  }
}

void TZUZaXmlNoTexto::SetContent(std::string_view AContent) {
  static constexpr std::string_view kIni = "<![CDATA[", kFim = "]]>";
  // The size test comes first so that the subtraction cannot wrap on a very short content.
  if (AContent.size() >= kIni.size() + kFim.size() && AContent.substr(0, kIni.size()) == kIni &&
      AContent.substr(AContent.size() - kFim.size()) == kFim) {
    // as libxml2 writes a CDATA section: one more section after each "]]"
    std::string_view dentro =
        AteNulo(AContent.substr(kIni.size(), AContent.size() - kIni.size() - kFim.size()));
    // a second section replaces the first, and goes to the end (the object model's rule)
    if (FCdataFim > FCdataInicio) FConteudo.erase(FCdataInicio, FCdataFim - FCdataInicio);
    // The section's place is kept as offsets into FConteudo, so children appended later stay
    // outside it and survive its replacement.
    FCdataInicio = FConteudo.size();
    if (dentro.empty()) FConteudo += "<![CDATA[]]>";
    std::size_t inicio = 0;
    // Each cut falls between "]]" and ">", so no section holds its own end: "a]]>b" becomes
    // "<![CDATA[a]]]]><![CDATA[>b]]>".
    for (std::size_t p = dentro.find("]]>"); p != std::string_view::npos;
         p = dentro.find("]]>", p + 1)) {
      FConteudo.append(kIni).append(dentro.substr(inicio, p + 2 - inicio)).append(kFim);
      inicio = p + 2;
    }
    // False only for an empty section, written above; after a cut at least the ">" is left.
    if (inicio < dentro.size()) FConteudo.append(kIni).append(dentro.substr(inicio)).append(kFim);
    FCdataFim = FConteudo.size();
    return;
  }
  // Replaces all the content, children included, so the section's offsets are cleared with it.
  FConteudo = TextoXmlComoGravado(AContent);
  FCdataInicio = FCdataFim = 0;
}

void TZUZaXmlNoTexto::SetContent(std::string&& AContent) {
  // The text is moved only if there is nothing to decode, escape or cut at a NUL. A CDATA wrapper
  // holds "<", so it takes the other overload as well.
  if (kEscapaTextoOuNulo.Em(AContent)) return SetContent(std::string_view(AContent));
  FConteudo = std::move(AContent);
  FCdataInicio = FCdataFim = 0;
}

void TZUZaXmlNoTexto::AppendChild(std::unique_ptr<TZUZaXmlNoTexto> AFilho) {
  // A null child is skipped, so the result of a field maker that wrote nothing can be passed
  // straight in.
  if (AFilho) AFilho->GravarEm(FConteudo);
}

void TZUZaXmlNoTexto::GravarEm(std::string& ASaida) const {
  // The exact size: 5 for the "<", ">", "</" and ">" of the two tags, and 4 for the space, "=" and
  // quotes of each attribute.
  std::size_t n = 2 * FNome.size() + FNamespaces.size() + FConteudo.size() + 5;
  for (const auto& [nome, v] : FAtributos) n += nome.size() + v.size() + 4;
  ASaida.reserve(ASaida.size() + n);
  ASaida.append(1, '<').append(FNome).append(FNamespaces);
  for (const auto& [nome, v] : FAtributos)
    ASaida.append(1, ' ').append(nome).append("=\"").append(v).append(1, '"');
  ASaida.append(1, '>').append(FConteudo).append("</").append(FNome).append(1, '>');
}

std::string TZUZaXmlNoTexto::Xml() const {
  std::string r;
  GravarEm(r);
  return r;
}
