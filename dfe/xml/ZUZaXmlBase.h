#pragma once
// Shared pieces of the DOM-based layer that the service-invoice writers and readers build on:
// its field types, the environment codes, the text functions (escaping, CDATA, prefix removal,
// line-break cleaning, code tables) and the conversion of an element's content by field type.
// All replacements are case-sensitive. Only ConteudoNodePorTipo raises (EZUZaXmlException), for
// an integer or date content that is not one.

#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/ValorCampo.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "dfe/xml/pcnConversao.h"

enum class TZUZaTipoCampo {
  tcStr,
  tcInt,
  tcInt64,
  tcDat,
  tcDatHor,
  tcEsp,
  tcDe2,
  tcDe3,
  tcDe4,
  tcDe5,
  tcDe6,
  tcDe7,
  tcDe8,
  tcDe10,
  tcHor,
  tcDatCFe,
  tcHorCFe,
  tcDatVcto,
  tcDatHorCFe,
  tcBool,
  tcStrOrig,
  tcNumStr,
  tcDatUSA  // MM/DD/YYYY
};

// Decimal places of a decimal type of the DOM layer; 0 for the other types.
int CasasDecimaisXml(TZUZaTipoCampo Tipo);

enum class TZUZaTipoAmbiente { taProducao, taHomologacao };
std::string ZUZaTipoAmbienteParaCodigo(TZUZaTipoAmbiente t);  // "1", "2"

// The escaping of a field text (accents, entities, blanks, line breaks), as the text generator.
std::string PrepararConteudoXml(bool RetirarEspacos, const std::string& Texto,
                                bool RetirarAcentos = true, bool SubstituirQuebrasLinha = true,
                                const std::string& QuebraLinha = ";");

template <typename... A>
auto BuscarValorPorCodigoXml(A&&... a) {
  return BuscarValorPorCodigo(std::forward<A>(a)...);
}
template <typename... A>
auto BuscarCodigoPorValorXml(A&&... a) {
  return BuscarCodigoPorValor(std::forward<A>(a)...);
}

// Until nothing changes: " <" and CR "<" become "<", "> " and ">" CR become ">", other CRs go;
// line feeds stay.
std::string LimparEspacosEntreTags(const std::string& Texto);
std::string EscaparMenorMaior(const std::string& Texto);
std::string DesfazerEscapeMenorMaiorAspas(const std::string& Texto);
std::string EnvolverEmCDATA(const std::string& Texto);
std::string RetirarCDATA(const std::string& Texto);
std::string RetirarPrefixos(const std::string& Texto, const std::vector<std::string>& Prefixos);
// ns1: to ns5:, tc:, ii:, p1:, nfse: off start and end tags; declarations stay.
std::string RetirarPrefixosNamespace(const std::string& Texto);
std::string LimparQuebrasDeLinha(const std::string& Texto);
std::string TextoBooleanoNormalizado(const std::string& Texto);  // "True" / "False"
std::string ConteudoAtributo(const TZUZaXmlAttribute* AAttribute);

// The content of the node (trimmed; none gives the empty value of the type) by type: text for
// tcStr/tcEsp/tcStrOrig/tcNumStr, an integer (sign kept, stray characters refused), a TDecimal,
// a TDateTime, or a Boolean.
TValorCampo ConteudoNodePorTipo(const TZUZaXmlNode* ANode, TZUZaTipoCampo Tipo);
