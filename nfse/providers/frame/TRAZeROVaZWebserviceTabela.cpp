/*
 * Turns a table row and a message into a SOAP operation body, and turns the reply back into plain
 * XML. On the way out, OperacaoDaTabela makes an editable copy of the constant row and
 * MontarCorpoOperacao wraps the treated parts in their elements. On the way back, LimparRetorno
 * runs the provider's cleaning steps in list order, each on the result of the one before. The
 * functions share no mutable state, and the parsing ones answer unreadable XML with their input or
 * with false instead of throwing.
 */
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

#include <functional>

#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/ZUZaUtil.h"

std::string EscaparConteudo(const std::string& ATexto) {
  // Replacing the ampersand last would escape the entities just written, turning &lt; into
  // &amp;lt; and adding a second level.
  return SubstituirTexto(SubstituirTexto(SubstituirTexto(ATexto, "&", "&amp;"), "<", "&lt;"), ">",
                         "&gt;");
}

std::string EnvolverEmCDATASeguro(const std::string& ATexto) {
  // For the text a]]>b, the first section ends after a]] and the second starts with >b, so the
  // terminator never appears whole inside the content.
  return "<![CDATA[" + SubstituirTexto(ATexto, "]]>", "]]]]><![CDATA[>") + "]]>";
}

std::string TratarConteudo(TTratamento ATratamento, const std::string& ATexto) {
  switch (ATratamento) {
    case TTratamento::Escapado:
      return EscaparConteudo(ATexto);
    case TTratamento::CDATA:
      return EnvolverEmCDATASeguro(ATexto);
    // Nothing is escaped here, so the text must already be well formed where it lands.
    case TTratamento::Intacto:
      break;
  }
  return ATexto;
}

namespace {

const char* const kTipoTexto = " xsi:type=\"xsd:string\"";
const char* const kEstiloCodificacao =
    " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";

std::string Parte(const std::string& ANome, const std::string& AConteudo,
                  const std::string& AAtributos = "") {
  // Attributes go only into the start tag, so AAtributos must bring its own leading blank and
  // ANome must be a bare name.
  return "<" + ANome + AAtributos + ">" + AConteudo + "</" + ANome + ">";
}

// Without the byte-order mark (a document saved with one and then escaped whole keeps it in the
// text) and the XML declaration it begins with.
std::string SemDeclaracaoInicial(const std::string& ATexto) {
  std::string t = TrimLeft(ATexto);
  const bool marca = t.rfind("\xEF\xBB\xBF", 0) == 0;
  if (marca) t = TrimLeft(t.substr(3));
  // With nothing to remove, the original is returned with its leading blanks; they are dropped
  // only if a mark or a declaration went.
  if (t.rfind("<?", 0) != 0) return marca ? t : ATexto;
  const size_t fim = t.find("?>");
  return fim == std::string::npos ? ATexto : t.substr(fim + 2);
}

// A cheap test of the outer characters only; callers still parse the text to learn whether it
// really is markup.
bool PareceMarcacao(const std::string& ATexto) {
  const std::string t = Trim(ATexto);
  return t.size() > 2 && t.front() == '<' && t.back() == '>';
}

// Leaves are gathered before any is changed. Markup imported later is therefore not visited, which
// keeps the unescaping to one level.
void ColetarFolhas(TZUZaXmlNode& ANo, std::vector<TZUZaXmlNode*>& AFolhas) {
  if (ANo.Childrens().Count() == 0) {
    if (PareceMarcacao(SemDeclaracaoInicial(ANo.Content()))) AFolhas.push_back(&ANo);
    return;
  }
  for (int i = 0; i < ANo.Childrens().Count(); ++i) ColetarFolhas(ANo.Childrens()[i], AFolhas);
}

}  // namespace

std::string MontarCorpoOperacao(const TOperacaoSoap& AOp, const std::string& ACabecalho,
                                const std::string& AMensagem) {
  // The message is the complete body here, so element, wrapper, treatment and Rpc settings of the
  // row have no effect.
  if (AOp.Forma == TFormaCorpo::SoMensagem) return AMensagem;
  std::string corpo;
  const std::string tipo = AOp.Rpc ? kTipoTexto : "";
  switch (AOp.Forma) {
    case TFormaCorpo::CabecalhoEDados:
      corpo = Parte(AOp.ParteCabecalho, TratarConteudo(AOp.Tratamento, ACabecalho), tipo) +
              Parte(AOp.ParteDados, TratarConteudo(AOp.Tratamento, AMensagem), tipo);
      break;
    case TFormaCorpo::UmaParte:
      corpo = Parte(AOp.ParteDados, TratarConteudo(AOp.Tratamento, AMensagem), tipo);
      break;
    default:
      // This is the Nua shape: the treatment still applies, but no part element is written and the
      // header is dropped.
      corpo = TratarConteudo(AOp.Tratamento, AMensagem);
      break;
  }
  // The wrapper encloses header and data parts together, inside the operation element.
  if (!AOp.Envoltorio.empty()) corpo = Parte(AOp.Envoltorio, corpo);
  return "<" + AOp.Elemento + AOp.Declaracao + (AOp.Rpc ? kEstiloCodificacao : "") + ">" + corpo +
         "</" + AOp.Elemento + ">";
}

std::string DesfazerEscapeUmNivel(const std::string& AXml) {
  if (Trim(AXml).empty()) return AXml;
  if (TrimLeft(AXml).rfind('<', 0) != 0) {
    // the whole reply is an escaped document
    const std::string t = DecodificarEntidadesXML(AXml);
    // If the decoded text does not look like markup, the original is returned, so a plain message
    // keeps its entities.
    return PareceMarcacao(SemDeclaracaoInicial(t)) ? PrepararXmlRetorno(SemDeclaracaoInicial(t))
                                                   : AXml;
  }
  try {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(AXml);
    if (!doc.Root()) return AXml;
    std::vector<TZUZaXmlNode*> folhas;
    ColetarFolhas(*doc.Root(), folhas);
    if (folhas.empty()) return AXml;
    for (TZUZaXmlNode* f : folhas) {
      const std::string interno = PrepararXmlRetorno(SemDeclaracaoInicial(f->Content()));
      // a document, or elements side by side (a reply's error list beside its result); text
      // between them would be lost, so that stays text too
      if (Trim(interno).empty() || Trim(interno).front() != '<' || Trim(interno).back() != '>')
        continue;
      try {
        TZUZaXmlDocument teste;
        // The temporary root lets several sibling elements parse as one document; without it, an
        // error list beside a result would be rejected for having two roots.
        teste.LoadFromXml("<a>" + interno + "</a>");
        bool soElementos = true;
        // The raw libxml2 list is walked because it includes text and CDATA nodes lying between
        // the elements; blanks there are tolerated.
        for (xmlNodePtr c = teste.Root()->Internal()->children; c; c = c->next)
          if (c->type == XML_CDATA_SECTION_NODE ||
              (c->type == XML_TEXT_NODE &&
               !Trim(reinterpret_cast<const char*>(c->content)).empty()))
            soElementos = false;
        if (!soElementos) continue;
      } catch (const std::exception&) {
        continue;  // text that only looks like markup stays text
      }
      // The old text is cleared first, otherwise the escaped copy would remain beside the imported
      // elements.
      f->SetContent("");
      f->ImportXml(interno);
    }
    return doc.Root()->OuterXml();
  } catch (const std::exception&) {
    return AXml;
  }
}

namespace {

std::string LimparQuebras(const std::string& ATexto) {
  std::string t = ATexto;
  // Breaks and tabs vanish without leaving a blank, so two words parted only by a line feed are
  // joined.
  for (const char* de : {"\r\n", "\n", "\r", "\t", "&#xD;", "&#xd;", "&#13;", "&#xA;", "&#10;"})
    t = SubstituirTexto(t, de, "");
  return SubstituirTexto(SubstituirTexto(t, "<br>", ";"), "<br >", ";");
}

}  // namespace

const char* const kNameSpaceXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
const char* const kNameSpaceXsd = "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

namespace {

// A bound attribute is judged by its namespace URI, whatever its prefix. An unbound one is judged
// by the prefix text left in its name, and a plain attribute called type is kept.
bool TipoSoap(const TZUZaXmlAttribute& A) {
  const xmlAttrPtr a = A.Internal();
  if (!a || !a->name) return false;
  const std::string nome = reinterpret_cast<const char*>(a->name);
  if (!a->ns || !a->ns->href) {
    // the Body cut out of its envelope: the prefixes the envelope declared are undeclared here
    const size_t dp = nome.find(':');
    if (dp == std::string::npos) return false;
    const std::string local = nome.substr(dp + 1);
    return (nome.substr(0, dp) == "xsi" && local == "type") || local == "arrayType" ||
           local == "encodingStyle";
  }
  const std::string ns = reinterpret_cast<const char*>(a->ns->href);
  return (ns == "http://www.w3.org/2001/XMLSchema-instance" && nome == "type") ||
         (ns == "http://schemas.xmlsoap.org/soap/encoding/" && nome == "arrayType") ||
         (ns == "http://schemas.xmlsoap.org/soap/envelope/" && nome == "encodingStyle");
}

void RemoverTipos(TZUZaXmlNode& ANo) {
  // Going backwards keeps the indexes still to be visited valid after a removal.
  for (int i = ANo.Attributes().Count() - 1; i >= 0; --i)
    if (TipoSoap(ANo.Attributes()[i])) ANo.Attributes().Remove(ANo.Attributes()[i]);
  for (int i = 0; i < ANo.Childrens().Count(); ++i) RemoverTipos(ANo.Childrens()[i]);
}

}  // namespace

std::string RemoverTiposSoap(const std::string& AXml) {
  if (AXml.find("type") == std::string::npos && AXml.find("encodingStyle") == std::string::npos)
    return AXml;
  try {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(AXml);
    if (!doc.Root()) return AXml;
    RemoverTipos(*doc.Root());
    return doc.Root()->OuterXml();
  } catch (const std::exception&) {
    return AXml;
  }
}

// The order of APassos matters and a step may appear twice. Removing the declaration after
// unescaping, for instance, also catches one that was hidden in a fully escaped reply.
std::string LimparRetorno(const std::string& ATexto, const std::vector<TPassoLimpeza>& APassos) {
  std::string t = ATexto;
  for (TPassoLimpeza p : APassos) {
    switch (p) {
      case TPassoLimpeza::QuebrasDeLinha:
        t = LimparQuebras(t);
        break;
      case TPassoLimpeza::DesfazerEscape:
        t = DesfazerEscapeUmNivel(t);
        break;
      case TPassoLimpeza::SemDeclaracaoXml:
        t = SemDeclaracaoInicial(t);
        break;
      case TPassoLimpeza::EspacosEntreTags:
        t = LimparEspacosEntreTags(t);
        break;
      case TPassoLimpeza::PrefixosNamespace:
        t = RetirarPrefixosNamespace(t);
        break;
      case TPassoLimpeza::TiposSoap:
        t = RemoverTiposSoap(t);
        break;
    }
  }
  return t;
}

bool CorpoSoapVazio(const std::string& ARetorno) {
  // A cheap search spares parsing replies that can't be envelopes.
  if (ARetorno.find("Envelope") == std::string::npos) return false;
  try {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(ARetorno);
    const TZUZaXmlNode* raiz = doc.Root();
    if (!raiz || raiz->LocalName() != "Envelope") return false;
    for (int i = 0; i < raiz->Childrens().Count(); ++i) {
      const TZUZaXmlNode& b = raiz->Childrens()[i];
      // The first Body decides; a fault inside it is a child element, so such a reply does not
      // count as empty.
      if (b.LocalName() == "Body") return b.Childrens().Count() == 0 && Trim(b.Content()).empty();
    }
  } catch (const std::exception&) {
  }
  return false;
}

bool ResultadoVazio(const std::string& AResultado) {
  if (Trim(AResultado).empty()) return true;
  // Plain text that is not blank is a result in itself, so it is never taken for empty.
  if (TrimLeft(AResultado).rfind('<', 0) != 0) return false;
  try {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(AResultado);
    const TZUZaXmlNode* raiz = doc.Root();
    // Attributes are not looked at: an element carrying only attributes still counts as empty.
    return raiz && raiz->Childrens().Count() == 0 && Trim(raiz->Content()).empty();
  } catch (const std::exception&) {
    return false;
  }
}

// The literals are copied into strings, so AjustarLinha can alter the row for one call without
// touching the shared table. The text pointers of a row must not be null, since std::string can't
// be built from null.
TOperacaoSoap OperacaoDaTabela(const TOperacaoTabela& AOp) {
  return {.Elemento = AOp.Elemento,
          .Declaracao = AOp.Declaracao,
          .Forma = AOp.Forma,
          .ParteCabecalho = AOp.ParteCabecalho,
          .ParteDados = AOp.ParteDados,
          .Envoltorio = AOp.Envoltorio,
          .Tratamento = AOp.Tratamento,
          .SoapAction = AOp.SoapAction,
          .Caminho = {AOp.Caminho.begin(), AOp.Caminho.end()},
          .NameSpaces = {AOp.NameSpaces.begin(), AOp.NameSpaces.end()},
          .CabecalhoNoHeaderSoap = AOp.CabecalhoNoHeaderSoap,
          .Rpc = AOp.Rpc};
}

std::string TextoSemUrl(TRAZeROVaZProvider& AProvider) {
  // Code 2 selects the homologation text; every other value gets the production one.
  return AProvider.RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2
             ? "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou "
               "Provedor."
             : "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou "
               "Provedor.";
}
