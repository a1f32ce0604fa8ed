/*
 * Cleans XML text by plain text replacement, without parsing it, and turns the content of a node
 * into a typed field value. ConteudoNodePorTipo trims the content, picks the reading by field type
 * and reports unreadable integers, dates and times through Invalido, which names the tag. Absent
 * or empty content is not an error: it gives the zero, false or empty text of the requested type.
 */
#include "dfe/xml/ZUZaXmlBase.h"

#include <cstdlib>

#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

int CasasDecimaisXml(TZUZaTipoCampo Tipo) {
  switch (Tipo) {
    case TZUZaTipoCampo::tcDe2:
      return 2;
    case TZUZaTipoCampo::tcDe3:
      return 3;
    case TZUZaTipoCampo::tcDe4:
      return 4;
    case TZUZaTipoCampo::tcDe5:
      return 5;
    case TZUZaTipoCampo::tcDe6:
      return 6;
    case TZUZaTipoCampo::tcDe7:
      return 7;
    case TZUZaTipoCampo::tcDe8:
      return 8;
    case TZUZaTipoCampo::tcDe10:
      return 10;
    // Types without a fixed number of decimals give 0.
    default:
      return 0;
  }
}

std::string ZUZaTipoAmbienteParaCodigo(TZUZaTipoAmbiente t) {
  return t == TZUZaTipoAmbiente::taProducao ? "1" : "2";
}

std::string PrepararConteudoXml(bool RetirarEspacos, const std::string& Texto, bool RetirarAcentos,
                                bool SubstituirQuebrasLinha, const std::string& QuebraLinha) {
  return PrepararTextoXML(RetirarEspacos, Texto, RetirarAcentos, SubstituirQuebrasLinha,
                          QuebraLinha);
}

std::string LimparEspacosEntreTags(const std::string& Texto) {
  std::string r = Texto, antes;
  // Removing one space can bring the next one up against a tag, so the passes repeat until nothing
  // changes. The loop ends because each replacement shortens the text. Spaces at the edges of a
  // field go too: "<a> x </a>" becomes "<a>x</a>".
  do {
    antes = r;
    r = SubstituirTexto(r, " <", "<");
    r = SubstituirTexto(r, "\r<", "<");
    r = SubstituirTexto(r, "> ", ">");
    r = SubstituirTexto(r, ">\r", ">");
    r = SubstituirTexto(r, "\r", "");
  } while (r != antes);
  return r;
}

std::string EscaparMenorMaior(const std::string& Texto) {
  // "&" itself is left alone, so entities already in the text are not escaped a second time.
  return SubstituirTexto(SubstituirTexto(Texto, "<", "&lt;"), ">", "&gt;");
}

std::string DesfazerEscapeMenorMaiorAspas(const std::string& Texto) {
  return SubstituirTexto(SubstituirTexto(SubstituirTexto(Texto, "&lt;", "<"), "&gt;", ">"),
                         "&quot;", "\"");
}

std::string EnvolverEmCDATA(const std::string& Texto) { return "<![CDATA[" + Texto + "]]>"; }

std::string RetirarCDATA(const std::string& Texto) {
  return SubstituirTexto(SubstituirTexto(Texto, "<![CDATA[", ""), "]]>", "");
}

std::string RetirarPrefixos(const std::string& Texto, const std::vector<std::string>& Prefixos) {
  std::string r = Texto;
  for (const auto& p : Prefixos) {
    if (p.empty()) continue;
    // The prefix must include its colon: with "ns1:", "<ns1:Nota>" becomes "<Nota>". Only tag
    // openings and closings are touched; attributes such as xmlns:ns1 stay.
    r = SubstituirTexto(r, "<" + p, "<");
    r = SubstituirTexto(r, "</" + p, "</");
  }
  return r;
}

std::string RetirarPrefixosNamespace(const std::string& Texto) {
  return RetirarPrefixos(Texto,
                         {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:", "ii:", "p1:", "nfse:"});
}

std::string LimparQuebrasDeLinha(const std::string& Texto) {
  // Newlines go first, so a break tag split across lines is still recognised: "a<br", newline,
  // ">b" becomes "a<br>b" and then "a;b".
  std::string r = SubstituirTexto(Texto, "\n", "");
  for (const char* de : {"<br >", "<br>"}) r = SubstituirTexto(r, de, ";");
  for (const char* de : {"&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;", "\t", "\n", "\r"})
    r = SubstituirTexto(r, de, "");
  return r;
}

std::string TextoBooleanoNormalizado(const std::string& Texto) {
  // No trimming takes place, so any surrounding space gives "False".
  return Minusculas(Texto) == "true" ? "True" : "False";
}

std::string ConteudoAtributo(const TZUZaXmlAttribute* AAttribute) {
  return AAttribute ? Trim(AAttribute->Content()) : std::string();
}

namespace {

[[noreturn]] void Invalido(const TZUZaXmlNode* n, const std::string& c) {
  throw EZUZaXmlException("Tag <" + n->Name() + "> com conteúdo inválido. " + c);
}

// Reads `n` digits from position `p1`, counted from 1. It returns -1 when the text is too short or
// holds a non-digit there.
int Numero(const std::string& s, std::size_t p1, std::size_t n) {
  if (p1 - 1 + n > s.size()) return -1;
  int v = 0;
  for (std::size_t i = p1 - 1; i < p1 - 1 + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

TDateTime Hora(const TZUZaXmlNode* no, const std::string& c, int h, int n, int s) {
  // Seconds that could not be read count as 0, so "08:09" is accepted, whereas hour and minute are
  // required. 08:09:10 becomes 29350 seconds, or 29350000 milliseconds.
  if (s < 0) s = 0;
  if (h < 0 || h > 23 || n < 0 || n > 59 || s > 59) Invalido(no, c);
  return TDateTime::FromMilliseconds(((h * 60LL + n) * 60 + s) * 1000);
}

}  // namespace

TValorCampo ConteudoNodePorTipo(const TZUZaXmlNode* ANode, TZUZaTipoCampo Tipo) {
  // A null node reads as empty content. Invalido dereferences the node, so each path to it must
  // first have returned on empty content.
  const std::string bruto = ANode ? ANode->Content() : std::string();
  const std::string c = Trim(bruto);
  const bool inteiroComoTexto = ANode ? ANode->FloatIsIntString : false;
  auto data = [&](const char* formato) -> TValorCampo {
    // Empty content gives a zero date-time, not the empty kind, so the caller still receives a
    // date-time value.
    if (c.empty()) return TDateTime();
    try {
      // The reader's own exception is replaced by one that names the tag.
      return LerDataHoraXml(c, formato);
    } catch (const EZUZaXmlException&) {
      Invalido(ANode, c);
    }
  };
  switch (Tipo) {
    case TZUZaTipoCampo::tcStr:
    case TZUZaTipoCampo::tcEsp:
    case TZUZaTipoCampo::tcNumStr:
      return c;
    case TZUZaTipoCampo::tcStrOrig:
      return bruto;
    case TZUZaTipoCampo::tcInt:
    case TZUZaTipoCampo::tcInt64: {
      if (c.empty()) return int64_t{0};
      // The sign counts and nothing else may stand beside the digits.
      std::optional<int64_t> v = LerNumeroInteiro(c, Tipo != TZUZaTipoCampo::tcInt);
      if (!v) Invalido(ANode, c);
      return *v;
    }
    case TZUZaTipoCampo::tcDe2:
    case TZUZaTipoCampo::tcDe3:
    case TZUZaTipoCampo::tcDe4:
    case TZUZaTipoCampo::tcDe5:
    case TZUZaTipoCampo::tcDe6:
    case TZUZaTipoCampo::tcDe7:
    case TZUZaTipoCampo::tcDe8:
    case TZUZaTipoCampo::tcDe10: {
      if (!inteiroComoTexto) return LerDecimalOuZero(c);
      // In this mode, content that is not numeric gives zero and no error.
      if (!EhNumerico(c)) return TDecimal();
      const int casas = CasasDecimaisXml(Tipo);
      // The digits carry an implied decimal point. With two decimals "12345" becomes "123.45"; "5"
      // is first padded to "005", which leaves a digit before the point and gives "0.05".
      std::string d = PreencherEsquerda(c, casas + 1, '0');
      return LerDecimalOuZero(d.substr(0, d.size() - casas) + "." + d.substr(d.size() - casas));
    }
    case TZUZaTipoCampo::tcHor:
      if (c.empty()) return TDateTime();
      // Positions 1, 4 and 7 fit "08:09:10"; the CFe form below has no separators, as in "080910",
      // and uses 1, 3 and 5.
      return Hora(ANode, c, Numero(c, 1, 2), Numero(c, 4, 2), Numero(c, 7, 2));
    case TZUZaTipoCampo::tcHorCFe:
      if (c.empty()) return TDateTime();
      return Hora(ANode, c, Numero(c, 1, 2), Numero(c, 3, 2), Numero(c, 5, 2));
    case TZUZaTipoCampo::tcDat:
    case TZUZaTipoCampo::tcDatHor:
    case TZUZaTipoCampo::tcDatCFe:
    case TZUZaTipoCampo::tcDatHorCFe:
      return data("YYYY/MM/DD");
    case TZUZaTipoCampo::tcDatVcto:
      return data("DD/MM/YYYY");
    case TZUZaTipoCampo::tcDatUSA:
      return data("MM/DD/YYYY");
    case TZUZaTipoCampo::tcBool:
      // Only "true", in any case, counts as true; other content, "1" included, gives false without
      // an error.
      return !c.empty() && Minusculas(c) == "true";
  }
  return TValorCampo();
}
