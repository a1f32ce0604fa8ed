/*
 * Turns typed field values into XML elements and collects an alert for each rule a value breaks.
 * GerarCampo and GerarCampoTexto share the template CampoGerado and differ only in the maker they
 * hand it, so the object model and the text nodes follow the same rules. The CNPJ/CPF makers
 * choose the tag by the number of digits and then go through those same field makers. Problems
 * found in values do not stop the writing: they go to ListaDeAlertas through GerarAlerta, and a
 * null result means there is no element to append.
 */
#include "dfe/xml/ZUZaXmlWriter.h"

#include <cstdio>

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnGerador.h"
#include "platform/ZUZaUtil.h"

namespace {

// The two enumerations are matched name by name, except tcBool, which becomes tcBoolStr, and
// tcDatUSA, which borrows tcDatVcto until CampoGerado rewrites its content.
TpcnTipoCampo TipoDoGerador(TZUZaTipoCampo t) {
  switch (t) {
    case TZUZaTipoCampo::tcStr:
      return TpcnTipoCampo::tcStr;
    case TZUZaTipoCampo::tcInt:
      return TpcnTipoCampo::tcInt;
    case TZUZaTipoCampo::tcInt64:
      return TpcnTipoCampo::tcInt64;
    case TZUZaTipoCampo::tcDat:
      return TpcnTipoCampo::tcDat;
    case TZUZaTipoCampo::tcDatHor:
      return TpcnTipoCampo::tcDatHor;
    case TZUZaTipoCampo::tcEsp:
      return TpcnTipoCampo::tcEsp;
    case TZUZaTipoCampo::tcDe2:
      return TpcnTipoCampo::tcDe2;
    case TZUZaTipoCampo::tcDe3:
      return TpcnTipoCampo::tcDe3;
    case TZUZaTipoCampo::tcDe4:
      return TpcnTipoCampo::tcDe4;
    case TZUZaTipoCampo::tcDe5:
      return TpcnTipoCampo::tcDe5;
    case TZUZaTipoCampo::tcDe6:
      return TpcnTipoCampo::tcDe6;
    case TZUZaTipoCampo::tcDe7:
      return TpcnTipoCampo::tcDe7;
    case TZUZaTipoCampo::tcDe8:
      return TpcnTipoCampo::tcDe8;
    case TZUZaTipoCampo::tcDe10:
      return TpcnTipoCampo::tcDe10;
    case TZUZaTipoCampo::tcHor:
      return TpcnTipoCampo::tcHor;
    case TZUZaTipoCampo::tcDatCFe:
      return TpcnTipoCampo::tcDatCFe;
    case TZUZaTipoCampo::tcHorCFe:
      return TpcnTipoCampo::tcHorCFe;
    case TZUZaTipoCampo::tcDatVcto:
      return TpcnTipoCampo::tcDatVcto;
    case TZUZaTipoCampo::tcDatHorCFe:
      return TpcnTipoCampo::tcDatHorCFe;
    case TZUZaTipoCampo::tcBool:
      return TpcnTipoCampo::tcBoolStr;
    case TZUZaTipoCampo::tcStrOrig:
      return TpcnTipoCampo::tcStrOrig;
    case TZUZaTipoCampo::tcNumStr:
      return TpcnTipoCampo::tcNumStr;
    case TZUZaTipoCampo::tcDatUSA:
      return TpcnTipoCampo::tcDatVcto;  // formatted below
  }
  // Reached only by a value that is none of the enumerators above.
  return TpcnTipoCampo::tcStr;
}

}  // namespace

// TZUZaXmlNoTexto writes this same form by itself, without a declaration and with an end tag on
// empty elements, so changing these options would make the two outputs differ.
TZUZaXmlWriter::TZUZaXmlWriter() { FDocument.SaveOptions = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY; }

TZUZaXmlWriterOptions& TZUZaXmlWriter::Opcoes() {
  // The options are made at first use. CriarOpcoes may return null, and the plain options then
  // take its place.
  if (!FOpcoes) {
    FOpcoes = CriarOpcoes();
    if (!FOpcoes) FOpcoes = std::make_unique<TZUZaXmlWriterOptions>();
  }
  return *FOpcoes;
}

std::unique_ptr<TZUZaXmlNode> TZUZaXmlWriter::CriarElemento(const std::string& AName,
                                                            const std::string& ANamespace,
                                                            const std::string& APrefix) {
  return FDocument.CreateElement(ComPrefixo(AName), ANamespace, APrefix);
}

namespace {

// One field by the writer's rules, as an element the writer's Criar makes (the object model's
// or a text node): nullptr when nothing is to be written.
template <class Criar>
auto CampoGerado(TZUZaXmlWriter& w, Criar&& criar, TZUZaTipoCampo Tipo, const std::string& ID,
                 const std::string& TAG, int min, int max, int ocorrencias,
                 const TValorCampo& valor, const std::string& Descricao, bool ParseTextoXML,
                 const std::string& Atributo) -> decltype(criar(std::string())) {
  // A negative count switches the field off before any check, so it raises no alert either.
  if (ocorrencias < 0) return nullptr;
  // the names as they come where nothing is to be trimmed (nearly always)
  std::string aparados[3];
  // Returns either the argument or the copy made in aparados, so that array has to live as long as
  // the three references below.
  auto aparado = [&](const std::string& s, std::string& copia) -> const std::string& {
    const std::string_view v = TrimView(s);
    if (v.size() == s.size()) return s;
    copia = v;
    return copia;
  };
  const std::string &id = aparado(ID, aparados[0]), &tag = aparado(TAG, aparados[1]),
                    &atributo = aparado(Atributo, aparados[2]);
  TZUZaXmlWriterOptions& o = w.Opcoes();

  // the alert's maker holds one reference: a function of one pointer is made without
  // allocating (the field's names would make it allocate at every field)
  const struct {
    TZUZaXmlWriter& w;
    const std::string &id, &tag, &descricao;
  } campo{w, id, tag, Descricao};
  // The callback keeps only a pointer to campo, which is a local: it may be called during
  // FormatarCampo but not after this function returns.
  TCampoFormatado f = FormatarCampo(
      TipoDoGerador(Tipo), valor, min, max, ocorrencias, o.DecimalChar, o.SuprimirDecimais,
      [c = &campo](const std::string& a) { c->w.GerarAlerta(c->id, c->tag, c->descricao, a); });
  // The borrowed format is replaced by month/day/year: 5 March 2026 becomes "03/05/2026". An empty
  // field is skipped, as it has no date to write.
  if (Tipo == TZUZaTipoCampo::tcDatUSA && !f.Vazio) {
    TDateTime d = valor.AsDateTime();
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", d.Month(), d.Day(), d.Year());
    f.Conteudo = b;
  }

  // a simple text is ASCII: a character a byte
  const bool simples = TextoXMLSimples(f.Conteudo);
  // Sizes are counted in characters, not bytes: "São" is 3, though it takes 4 bytes in UTF-8. The
  // limits compared below are those FormatarCampo returned, not the min and max arguments.
  const int tamanho = static_cast<int>(simples ? f.Conteudo.size() : TamanhoUTF8(f.Conteudo));
  std::string alerta;
  if (ocorrencias == 1 && f.Vazio && f.Min > 0) alerta = "Nenhum valor informado";
  // Contents of 0 or 1 character get no alert here: with a minimum of 3, "12" is reported and "5"
  // is not.
  if (tamanho < f.Min && alerta.empty() && tamanho > 1)
    alerta = "Tamanho menor que o mínimo permitido";
  // Tested last and without looking at alerta, so it replaces a message set above; at most one
  // alert leaves these checks.
  if (tamanho > f.Max) alerta = "Tamanho maior que o máximo permitido";
  // A size alert shows the value as the caller gave it, not the formatted content. There is
  // nothing to show for a missing value.
  if (!alerta.empty() && alerta != "Nenhum valor informado" && !f.Vazio)
    alerta += " [" + ValorParaAlerta(valor.AsString()) + "]";
  if (!alerta.empty()) w.GerarAlerta(id, tag, Descricao, alerta);

  // Has to stay after the alerts, which are the whole result when only validating.
  if (o.SomenteValidar) return nullptr;
  // An empty field still gets its element when exactly one is required; with 0 or more than 1 it
  // is left out.
  if (f.Vazio) return ocorrencias == 1 ? criar(tag) : nullptr;

  auto no = criar(tag);
  // most contents are given back as they are: moved, not copied again
  no->SetContent(!ParseTextoXML || simples
                     ? std::move(f.Conteudo)
                     : PrepararConteudoXml(o.RetirarEspacos, f.Conteudo, o.RetirarAcentos, true,
                                           o.QuebraLinha));
  if (!atributo.empty()) {
    auto igual = atributo.find('=');
    // For Id = "x1" the name is Id and the value x1, without its quotes. With no "=", igual is
    // npos, so the whole text is the name and the value is empty.
    std::string nome = Trim(atributo.substr(0, igual));
    std::string v = igual == std::string::npos ? std::string() : Trim(atributo.substr(igual + 1));
    // The size test keeps a lone quote from being taken as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    no->SetAttribute(nome, Trim(v));
  }
  return no;
}

// <CPF> or <CNPJ> by the number's size, with its alerts, through one of the writer's field
// makers (the object model's GerarCampo or GerarCampoTexto).
template <class M>
auto CampoCNPJCPF(TZUZaXmlWriter& w, M gerar, const std::string& ID1, const std::string& ID2,
                  const std::string& CNPJCPF, bool obrigatorio, bool PreencheZeros) {
  const int ocorr = obrigatorio ? 1 : 0;
  auto campo = [&](const std::string& id, const char* tag, int max, const std::string& v) {
    // The minimum is 0 because the size of the number is judged below, by L and the check digits.
    return (w.*gerar)(TZUZaTipoCampo::tcStr, id, tag, 0, max, ocorr, v, "", true, "");
  };
  std::string v = SomenteNumeros(Trim(CNPJCPF));
  std::size_t L = v.size();
  // The call inside decltype is not run; it only gives the pointer type, which depends on the
  // maker passed in.
  decltype(campo("", "", 0, std::string())) r;
  // From 1 to 11 digits make a CPF; none, or 12 and more, make a CNPJ.
  if (L >= 1 && L <= 11) {
    if (PreencheZeros && L != 11) {
      // "191" becomes "00000000191". L follows the new size so that the last check does not report
      // the original one.
      v = PreencherEsquerda(v, 11, '0');
      L = 11;
    }
    r = campo(ID2, "CPF", 11, v);
    if (!CPFValido(v)) w.GerarAlerta(ID2, "CPF", "CPF", "Conteúdo inválido");
  } else {
    // An empty number is filled with zeros only when it is mandatory; an optional one stays empty
    // and can be left out.
    if (PreencheZeros && L != 14 && (obrigatorio || L > 0)) {
      // Filling also cuts: of 15 digits, the first 14 are kept.
      v = L < 14 ? PreencherEsquerda(v, 14, '0') : v.substr(0, 14);
      L = 14;
    }
    r = campo(ID1, "CNPJ", 14, v);
    // An empty number is not tested, so an optional field left blank raises no alert here.
    if (L > 0 && !CNPJValido(v)) w.GerarAlerta(ID1, "CNPJ", "CNPJ", "Conteúdo inválido");
  }
  // Comes on top of the alerts above: without filling, 12 digits are written as a CNPJ and
  // reported here under both IDs.
  if (L != 0 && L != 11 && L != 14)
    w.GerarAlerta(ID1 + "-" + ID2, "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
  return r;
}

}  // namespace

std::unique_ptr<TZUZaXmlNode> TZUZaXmlWriter::GerarCampo(TZUZaTipoCampo Tipo, const std::string& ID,
                                                         const std::string& TAG, int min, int max,
                                                         int ocorrencias, const TValorCampo& valor,
                                                         const std::string& Descricao,
                                                         bool ParseTextoXML,
                                                         const std::string& Atributo) {
  return CampoGerado(
      *this, [this](const std::string& t) { return CriarElemento(t); }, Tipo, ID, TAG, min, max,
      ocorrencias, valor, Descricao, ParseTextoXML, Atributo);
}

std::unique_ptr<TZUZaXmlNoTexto> TZUZaXmlWriter::CriarElementoTexto(const std::string& AName) {
  return std::make_unique<TZUZaXmlNoTexto>(ComPrefixo(AName));
}

std::unique_ptr<TZUZaXmlNoTexto> TZUZaXmlWriter::GerarCampoTexto(
    TZUZaTipoCampo Tipo, const std::string& ID, const std::string& TAG, int min, int max,
    int ocorrencias, const TValorCampo& valor, const std::string& Descricao, bool ParseTextoXML,
    const std::string& Atributo) {
  return CampoGerado(
      *this, [this](const std::string& t) { return CriarElementoTexto(t); }, Tipo, ID, TAG, min,
      max, ocorrencias, valor, Descricao, ParseTextoXML, Atributo);
}

std::unique_ptr<TZUZaXmlNode> TZUZaXmlWriter::GerarCampoCNPJCPF(const std::string& ID1,
                                                                const std::string& ID2,
                                                                const std::string& CNPJCPF,
                                                                bool obrigatorio,
                                                                bool PreencheZeros) {
  return CampoCNPJCPF(*this, &TZUZaXmlWriter::GerarCampo, ID1, ID2, CNPJCPF, obrigatorio,
                      PreencheZeros);
}

std::unique_ptr<TZUZaXmlNoTexto> TZUZaXmlWriter::GerarCampoCNPJCPFTexto(const std::string& ID1,
                                                                        const std::string& ID2,
                                                                        const std::string& CNPJCPF,
                                                                        bool obrigatorio,
                                                                        bool PreencheZeros) {
  // The same digits and alerts as GerarCampoCNPJCPF; only the member passed changes, and with it
  // the type of node returned.
  return CampoCNPJCPF(*this, &TZUZaXmlWriter::GerarCampoTexto, ID1, ID2, CNPJCPF, obrigatorio,
                      PreencheZeros);
}

void TZUZaXmlWriter::GerarAlerta(const std::string& ID, const std::string& TAG,
                                 const std::string& Descricao, const std::string& Alerta) {
  // A blank message adds nothing to the list, so callers need not test for it.
  if (Trim(Alerta).empty()) return;
  // Works on a copy of the format. With "%TAG%: %MSG%", an invalid CPF gives "CPF: Conteúdo
  // inválido"; a marker the format lacks simply leaves its part out.
  std::string linha = Opcoes().FormatoAlerta;
  linha = SubstituirTexto(linha, "%TAGNIVEL%", "<" + TAG + ">");
  linha = SubstituirTexto(linha, "%TAG%", TAG);
  linha = SubstituirTexto(linha, "%ID%", ID);
  linha = SubstituirTexto(linha, "%MSG%", Alerta);
  linha = SubstituirTexto(linha, "%DESCRICAO%", Trim(Descricao));
  ListaDeAlertas.push_back(linha);
}
