/*
 * Turns a service note into the fixed-width text records of a remittance, and reads a note back
 * from either a positional return file or an XML answer. For writing, GerarXml hands the note to
 * RegistrosRemessa, which builds each record from the Campo helpers so that every field keeps its
 * width in characters, not bytes. For reading, LerXml looks at the text to pick the format: XML
 * goes to LerXmlNfse, and anything else is cut into lines that LerRegistro files by their first
 * character. Both readers fill the same NFSe(), which is cleared first, so the order of records
 * and assignments decides which value stays when a field is written twice.
 */
#include "nfse/providers/issbarueri/ISSBarueri.Arquivo.h"

#include <algorithm>
#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/ZUZaUtil.h"

namespace issbarueri {
namespace {

// Byte offsets of the first n characters of a UTF-8 text.
std::size_t BytesDe(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  char32_t cp = 0;
  // The step is at least one byte, so the walk still advances when LerUTF8 reports zero for a
  // sequence it can't decode. A text shorter than n characters ends the loop early and gives its
  // whole length.
  for (std::size_t c = 0; c < n && i < s.size(); ++c)
    i += std::max<std::size_t>(1, LerUTF8(s, i, cp));
  return i;
}

std::string SemQuebras(const std::string& s) {
  // The CRLF pair goes first so that it becomes one bar: "a\r\nb" gives "a|b". With the loop alone
  // it would give two bars. A break left inside a field would split the record in two.
  std::string r = SubstituirTexto(s, "\r\n", "|");
  for (char& c : r)
    if (c == '\r' || c == '\n') c = '|';
  return r;
}

std::string DataRemessa(const TDateTime& d) {
  // A zero date still fills its eight columns, with blanks, so the fields after it don't shift.
  if (d.IsZero()) return std::string(8, ' ');
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.Year() % 10000, d.Month(), d.Day());
  return b;
}

// Ties a withholding code to the flag and the amount it depends on, through member pointers. The
// record 3 lines and the withheld total both run over this one table, so a new withholding needs
// just one more row here.
struct TRetencaoBR {
  const char* Codigo;
  TnfseSimNao TValores::*Flag;
  TDecimal TValores::*Valor;
};
constexpr TRetencaoBR kRetencoesBR[] = {
    {"01", &TValores::RetidoIr, &TValores::ValorIr},
    {"02", &TValores::RetidoPis, &TValores::ValorPis},
    {"03", &TValores::RetidoCofins, &TValores::ValorCofins},
    {"04", &TValores::RetidoCsll, &TValores::ValorCsll},
};

// Both conditions count: a flag set with a zero amount, or an amount without its flag, is not
// withheld.
bool RetidoBR(const TValores& v, const TRetencaoBR& r) {
  return v.*r.Flag == TnfseSimNao::snSim && (v.*r.Valor).Sign() > 0;
}

// Uses the same test as the record 3 loop in RegistrosRemessa, so the total equals the sum of the
// lines sent. With IR 15.00 flagged and PIS 6.50 not flagged, it is 15.00.
TDecimal TotalRetidoBR(const TValores& v) {
  TDecimal t;
  for (const TRetencaoBR& r : kRetencoesBR)
    if (RetidoBR(v, r)) t += v.*r.Valor;
  return t;
}

}  // namespace

// Line breaks are replaced before the cut, because a CRLF counts as two characters and its bar as
// one. Text that is too long loses its end, and the cut falls between characters, never inside a
// multi-byte one.
std::string CampoTexto(const std::string& ATexto, int ALargura) {
  const std::string s = SemQuebras(ATexto);
  return PreencherDireita(s.substr(0, BytesDe(s, static_cast<std::size_t>(ALargura))), ALargura);
}

// Text that is too long loses its beginning, the opposite of CampoTexto: "123456789012" in 11
// columns gives "23456789012". The subtraction n - w is unsigned and relies on the n > w test.
std::string CampoNumero(const std::string& ATexto, int ALargura, char AFill) {
  const std::string s = SemQuebras(ATexto);
  const std::size_t n = TamanhoUTF8(s), w = static_cast<std::size_t>(ALargura);
  if (n > w) return s.substr(BytesDe(s, n - w));
  return PreencherEsquerda(s, ALargura, AFill);
}

// Writes the amount in cents without a separator: 1234.5 is formatted as "1234.50" and becomes
// "123450", filled on the left to 15. A negative amount puts its sign in the first column and the
// digits in the other 14, so the fill never lands before the minus and the width stays 15.
std::string CampoValor(const TDecimal& AValor) {
  const std::string c = SubstituirTexto(AValor.Round(2).Format(2), ".", "");
  if (c.front() != '-') return CampoNumero(c, 15);
  return "-" + CampoNumero(c.substr(1), 14);
}

// Eight date digits plus three of milliseconds make 11 characters, exactly the width record 1
// gives the identifier, so CampoNumero cuts nothing from it.
std::string DataHoraMilissegundos() {
  const TDateTime t = TDateTime::Now();  // machine clock: a file name, unique per sending
  char b[24];
  // The double remainder keeps the value within 0 to 999 even if Milliseconds() is negative: -5
  // gives 995. More than three digits would break the 11-character length.
  std::snprintf(b, sizeof b, "%s%03d", DataRemessa(t).c_str(),
                static_cast<int>(((t.Milliseconds() % 1000) + 1000) % 1000));
  return b;
}

// A cancelled RPS gets an identifier from the clock instead of its own number. Each call reads the
// clock again, so two calls for the same cancelled note can differ; keep the result if it is
// needed twice.
std::string IdentificadorRemessa(const TNFSe& n) {
  return n.StatusRps == TStatusRPS::srCancelado ? DataHoraMilissegundos()
                                                : n.IdentificacaoRps.Numero;
}

// Builds the records in sending order: header 1, detail 2, one record 3 per withholding, and
// trailer 9. The trailer has to come last because it counts the lines already in the list.
std::vector<std::string> RegistrosRemessa(const TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  const TEndereco& e = t.Endereco;
  const bool canc = n.StatusRps == TStatusRPS::srCancelado;
  std::vector<std::string> l;
  l.push_back("1" + CampoTexto(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 7) +
              "PMB002" + CampoNumero(IdentificadorRemessa(n), 11));

  // The same 204 columns of the customer's address go into record 2 twice, first as the place of
  // service and later as the customer's own address.
  const auto endereco = [&] {
    return CampoTexto(e.Endereco, 75) + CampoTexto(e.Numero, 9) + CampoTexto(e.Complemento, 30) +
           CampoTexto(e.Bairro, 40) + CampoTexto(e.xMunicipio, 40) + CampoTexto(e.UF, 2) +
           CampoTexto(e.CEP, 8);
  };
  std::string quantidade = "1";
  if (n.Servico.ItemServico.Count() >= 2)
    quantidade = n.Servico.ItemServico[0].Quantidade.Trunc(0).Format(0);
  const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
  const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
  // Fields are found by column alone, so each one is written at full width even when it doesn't
  // apply: the cancellation fields hold blanks for an "E" record and values only for a "C" one.
  // The document type comes from the length: 14 characters give "2" (CNPJ), while 11 or fewer,
  // including an empty one, give "1". A CPF is then filled with blanks on the left up to 14.
  std::string r =
      "2RPS  " + CampoTexto(n.IdentificacaoRps.Serie, 4) + std::string(5, ' ') +
      CampoNumero(n.IdentificacaoRps.Numero, 10) + DataRemessa(n.DataEmissaoRps) + "000000" +
      (canc ? "C" : "E") + CampoTexto(canc ? n.CodigoCancelamento : "", 2) +
      CampoTexto(canc ? n.Numero : "", 7) + CampoTexto(canc ? n.SeriePrestacao : "", 5) +
      (canc ? DataRemessa(n.DataEmissao) : std::string(8, ' ')) +
      CampoTexto(canc ? n.MotivoCancelamento : "", 180) +
      CampoTexto(n.Servico.CodigoTributacaoMunicipio, 9) +
      (tipo == TTipoPessoa::tpPJforaMunicipio || tipo == TTipoPessoa::tpPJforaPais ? "2" : "1") +
      (n.Servico.PrestadoEmViasPublicas ? "1" : "2") + endereco() + CampoNumero(quantidade, 6) +
      CampoValor(v.ValorServicos) + std::string(5, ' ') + CampoValor(TotalRetidoBR(v)) + "2" +
      std::string(3, ' ') + "2" + (TamanhoUTF8(doc) > 11 ? "2" : "1") + CampoNumero(doc, 14, ' ') +
      CampoTexto(t.RazaoSocial, 60) + endereco() + CampoTexto(t.Contato.Email, 152) +
      std::string(36, ' ') + CampoTexto(n.Servico.Discriminacao, 1000);
  l.push_back(std::move(r));
  for (const TRetencaoBR& x : kRetencoesBR)
    if (RetidoBR(v, x)) l.push_back(std::string("3") + x.Codigo + CampoValor(v.*x.Valor));
  // The + 1 counts the trailer itself, which is not yet in the list while this text is built. With
  // two withholdings the list holds 1, 2, 3, 3, so the count written is 5.
  l.push_back("9" + CampoTexto(std::to_string(l.size() + 1), 7) + CampoValor(v.ValorServicos) +
              CampoValor(TotalRetidoBR(v)));
  return l;
}

}  // namespace issbarueri

// The result is left in FConteudoTxt as separate records, replacing those of an earlier call.
// Alerts are cleared on each run.
bool TNFSeW_ISSBarueri::GerarXml() {
  DefinirRegrasEscrita();
  ListaDeAlertas.clear();
  FConteudoTxt = issbarueri::RegistrosRemessa(NFSe());
  return true;
}

// --- reader ------------------------------------------------------------------------------------

namespace issbarueri {
namespace {

using NoBR = const TZUZaXmlNode*;

// Accepts a null node and returns null, so lookups can be chained without a test at each level.
// The nodes belong to the XML document and are valid only while it lives.
NoBR FilhoBR(NoBR n, const std::string& nome) {
  return n ? n->Childrens().FindAnyNs(nome) : nullptr;
}
// A missing element and an empty one both give "", so callers that must tell them apart test
// FilhoBR first.
std::string TextoBR(NoBR n, const std::string& nome) {
  NoBR f = FilhoBR(n, nome);
  return f ? Trim(f->Content()) : "";
}
TDecimal DecimalBR(NoBR n, const std::string& nome) {
  return LerDecimalOuZero(SubstituirTexto(TextoBR(n, nome), ",", "."));
}
// Text that is not an integer gives 0 instead of an error.
int InteiroBR(const std::string& s) {
  return static_cast<int>(LerNumeroInteiro(Trim(s), false).value_or(0));
}

// "yyyy-mm-ddThh:nn:ss.zzz" by positions; empty or missing is the zero date. A text that is
// no date raises (the provider reports it).
TDateTime IsoBR(const std::string& s) {
  if (s.empty()) return {};
  // A piece beyond the end of the text counts as 0, so "2024-05-10" is read as midnight of that
  // day. A piece that is there but not numeric raises.
  auto num = [&](std::size_t p, std::size_t w) {
    if (s.size() < p + w) return 0;
    const std::string d = s.substr(p, w);
    if (!EhNumerico(d)) throw EZEVaVArException("'" + s + "' não é uma data válida");
    return InteiroBR(d);
  };
  // Needed because num gives 0 for short text: without it "2024" would reach the encoder as month
  // 0 and day 0.
  if (s.size() < 10) throw EZEVaVArException("'" + s + "' não é uma data válida");
  return TDateTime::EncodeDateTime(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2),
                                   num(17, 2), num(20, 3));
}
TDateTime IsoBR(NoBR n, const std::string& nome) { return IsoBR(TextoBR(n, nome)); }

// Characters [p, p + w) of a record (1-based), trimmed; blanks past its end.
std::string PosBR(const std::string& l, std::size_t p, std::size_t w) {
  const std::size_t i = BytesDe(l, p - 1);
  if (i >= l.size()) return "";
  return Trim(l.substr(i, BytesDe(l.substr(i), w)));
}

// Unlike IsoBR, this never raises for a bad date: a text without eight digits, or an impossible
// day such as "20241345", gives the zero date. A time that is not six digits counts as midnight,
// so "20240510" with "143005" is 14:30:05 and with "" is 00:00:00.
TDateTime DataBR(const std::string& d, const std::string& h = "") {
  if (d.size() != 8 || !EhNumerico(d)) return {};
  const int hh = h.size() == 6 && EhNumerico(h) ? InteiroBR(h.substr(0, 2)) : 0;
  const int nn = h.size() == 6 && EhNumerico(h) ? InteiroBR(h.substr(2, 2)) : 0;
  const int ss = h.size() == 6 && EhNumerico(h) ? InteiroBR(h.substr(4, 2)) : 0;
  try {
    return TDateTime::EncodeDateTime(InteiroBR(d.substr(0, 4)), InteiroBR(d.substr(4, 2)),
                                     InteiroBR(d.substr(6, 2)), hh, nn, ss, 0);
  } catch (const std::exception&) {
    return {};
  }
}

// The field carries two implied decimals: "000000000012345" gives 123.45, and a rate of "0250"
// gives 2.5. Text that is not a number gives the default decimal.
TDecimal CentavosBR(const std::string& s) {
  auto v = LerDecimal(SubstituirTexto(s, ",", "."));
  return v ? v->Div(TDecimal(100), 4) : TDecimal();
}

}  // namespace

// Undoes the header layout by dropping what stands before the mark, then the mark itself:
// "11234567PMB00200000000042" gives "00000000042". Without the mark the whole line is returned,
// trimmed.
std::string Identificador(const std::string& ALinha) {
  const std::size_t p = ALinha.find("PMB002");
  return Trim(SubstituirTexto(p == std::string::npos ? ALinha : ALinha.substr(p), "PMB002", ""));
}

TDateTime DataRegistro2(const std::string& ALinha) {
  return DataBR(PosBR(ALinha, 13, 8), PosBR(ALinha, 21, 6));
}

// APos counts from 1, and neither argument may be negative, since both are cast to unsigned.
std::string Posicao(const std::string& ALinha, int APos, int ALargura) {
  return PosBR(ALinha, static_cast<std::size_t>(APos), static_cast<std::size_t>(ALargura));
}

TDateTime LerDataIso(const std::string& ATexto) { return IsoBR(ATexto); }

}  // namespace issbarueri

// --- return file -------------------------------------------------------------------------------

void TNFSeR_ISSBarueri::LerRegistro(const std::string& l) {
  using issbarueri::Posicao;
  if (l.empty()) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  switch (l[0]) {
    case '1':
      // Provisional: record 2 writes the same field from its own columns, so the header's value
      // stays only when no record 2 follows.
      n.IdentificacaoRps.Numero = issbarueri::Identificador(l);
      n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Posicao(l, 2, 7);
      break;
    case '2': {
      n.Numero = Posicao(l, 7, 6);
      n.DataEmissao = issbarueri::DataRegistro2(l);
      n.CodigoVerificacao = Posicao(l, 27, 24);
      n.IdentificacaoRps.Serie = Posicao(l, 51, 4);
      n.IdentificacaoRps.Numero = Posicao(l, 55, 10);
      const std::string trib = Maiusculas(Posicao(l, 65, 1));
      // Anything other than 2, 3 or 4, blank included, counts as taxed in the municipality.
      n.TipoTributacaoRPS = trib == "2"   ? TTipoTributacaoRPS::ttTribforaMun
                            : trib == "3" ? TTipoTributacaoRPS::ttTribnoMunIsento
                            : trib == "4" ? TTipoTributacaoRPS::ttTribnoMunSuspensa
                                          : TTipoTributacaoRPS::ttTribnoMun;
      v.IssRetido = Posicao(l, 66, 1) == "S" ? TnfseSituacaoTributaria::stRetencao
                                             : TnfseSituacaoTributaria::stNormal;
      n.SituacaoNfse = Posicao(l, 67, 1) == "C" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
      const std::string canc = Posicao(l, 68, 8);
      // The status letter and this date are read independently. Any text here marks the
      // cancellation as successful, and text that is not a valid date leaves DataHora at zero.
      if (!canc.empty()) {
        n.NfseCancelamento.Sucesso = true;
        n.NfseCancelamento.DataHora = issbarueri::DataBR(canc);
      }
      TDadosTomador& t = n.Tomador;
      t.IdentificacaoTomador.CpfCnpj = Posicao(l, 94, 14);
      t.RazaoSocial = Posicao(l, 108, 100);
      t.Endereco.Endereco = Posicao(l, 208, 100);
      t.Endereco.Numero = Posicao(l, 308, 9);
      t.Endereco.Complemento = Posicao(l, 317, 20);
      t.Endereco.Bairro = Posicao(l, 337, 40);
      t.Endereco.xMunicipio = Posicao(l, 377, 40);
      t.Endereco.UF = Posicao(l, 417, 2);
      t.Endereco.CEP = Posicao(l, 419, 8);
      t.Endereco.xPais = Posicao(l, 427, 50);
      t.Contato.Email = Posicao(l, 477, 152);
      // Reverses what SemQuebras does on sending, turning the bars back into line breaks.
      n.Servico.Discriminacao = SubstituirTexto(Posicao(l, 629, 1000), "|", "\r\n");
      break;
    }
    case '3': {
      // Each record 3 adds an item. Description, service code and rate are also copied to the
      // note, so with several records the note keeps those of the last one. An unreadable quantity
      // becomes 1.
      TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
      auto q = LerDecimal(SubstituirTexto(Posicao(l, 2, 6), ",", "."));
      i.Quantidade = q ? *q : TDecimal(1);
      i.Descricao = n.Servico.Descricao = Posicao(l, 8, 60);
      i.CodServ = n.Servico.CodigoMunicipio = Posicao(l, 68, 9);
      i.ValorUnitario = issbarueri::CentavosBR(Posicao(l, 77, 15));
      i.Aliquota = v.Aliquota = issbarueri::CentavosBR(Posicao(l, 92, 4));
      break;
    }
    case '4': {
      const std::string codigo = Posicao(l, 2, 2);
      const TDecimal valor = issbarueri::CentavosBR(Posicao(l, 4, 15));
      // before any record 3 there is no item to carry it: the note's values alone
      TItemServicoCollectionItem* i =
          n.Servico.ItemServico.Count() > 0 ? &n.Servico.ItemServico[0] : nullptr;
      // A throwaway item lets the assignments below run unchanged when the note has no item; what
      // is written to it is lost on return. When items exist, the amounts go to the first one, not
      // the latest.
      TItemServicoCollectionItem nenhum;
      TItemServicoCollectionItem& it = i ? *i : nenhum;
      if (codigo == "01")
        v.ValorIr = it.ValorIRRF = valor;
      else if (codigo == "02")
        v.ValorPis = it.ValorPIS = valor;
      else if (codigo == "03")
        v.ValorCofins = it.ValorCOFINS = valor;
      else if (codigo == "04")
        v.ValorCsll = it.ValorCSLL = valor;
      else
        it.ValorTotal = valor;
      break;
    }
    // Records with another first character are skipped without an error.
    default:
      break;
  }
}

bool TNFSeR_ISSBarueri::LerXml() {
  // Checked before Clear(), so a call with no text leaves the note from an earlier read as it was.
  if (Arquivo.empty()) throw EZEVaVArException("Arquivo XML não carregado.");
  Arquivo = NormalizarEntidades(Arquivo);
  NFSe().Clear();
  tpXML = TtpXML::txmlNFSe;
  if (Arquivo.find("<ConsultarNfeServPrestadoResposta") != std::string::npos ||
      Arquivo.find("<CompNfe>") != std::string::npos) {
    TZUZaXmlDocument d;
    d.LoadFromXml(Arquivo);
    const TZUZaXmlNode* raiz = d.Root();
    if (!raiz) throw EZEVaVArException("Arquivo XML vazio.");
    using issbarueri::FilhoBR;
    // Points into d, so LerXmlNfse has to finish before this block ends and the document is
    // destroyed.
    const TZUZaXmlNode* nota = nullptr;
    if (const TZUZaXmlNode* lista = FilhoBR(raiz, "ListaNfeServPrestado"))
      nota = FilhoBR(FilhoBR(FilhoBR(lista, "CompNfeServPrestado"), "NfeServPrestado"),
                     "InfNfeServPrestado");
    else
      nota = FilhoBR(FilhoBR(raiz, "Nfe"), "InfNFe");
    // a note element that is not there is a note with nothing in it
    return LerXmlNfse(nota);
  }
  std::size_t i = 0;
  // The <= allows one last pass when the text ends in CRLF; that pass yields an empty line, which
  // LerRegistro ignores. Without a final CRLF, f becomes the size and i = f + 2 ends the loop
  // after the last record.
  while (i <= Arquivo.size()) {
    std::size_t f = Arquivo.find("\r\n", i);
    if (f == std::string::npos) f = Arquivo.size();
    LerRegistro(Arquivo.substr(i, f - i));
    i = f + 2;
  }
  return true;
}

// --- issued note in XML ------------------------------------------------------------------------

bool TNFSeR_ISSBarueri::LerXmlNfse(const TZUZaXmlNode* e) {
  using issbarueri::DecimalBR;
  using issbarueri::FilhoBR;
  using issbarueri::IsoBR;
  using issbarueri::NoBR;
  using issbarueri::TextoBR;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  n.Numero = TextoBR(e, "NumeroNfe");
  n.SeriePrestacao = TextoBR(e, "SerieNfe");
  n.CodigoVerificacao = TextoBR(e, "CodigoVerificacao");
  n.DataEmissao = IsoBR(e, "DataEmissao");
  NoBR vn = FilhoBR(e, "ValoresNfe");
  // Aliquota and ValorIss are provisional here: the service block further down writes both again,
  // and what it gives is what stays.
  v.BaseCalculo = DecimalBR(vn, "BaseCalculo");
  v.Aliquota = DecimalBR(vn, "Aliquota");
  v.ValorIss = DecimalBR(vn, "ValorIss");
  v.ValorLiquidoNfse = DecimalBR(vn, "ValorLiquidoNfe");

  NoBR p = FilhoBR(e, "PrestadorServico");
  n.Prestador.RazaoSocial = TextoBR(p, "RazaoSocial");
  NoBR ip = FilhoBR(p, "IdentificacaoPrestador");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = TextoBR(ip, "InscricaoMunicipal");
  if (NoBR d = FilhoBR(ip, "CpfCnpj"))
    n.Prestador.IdentificacaoPrestador.CpfCnpj = TextoBR(d, "Cnpj");
  NoBR pe = FilhoBR(p, "Endereco");
  n.Prestador.Endereco.Endereco = TextoBR(pe, "Endereco");
  n.Prestador.Endereco.Numero = TextoBR(pe, "NumeroEndereco");
  n.Prestador.Endereco.Bairro = TextoBR(pe, "Bairro");
  n.Prestador.Endereco.CEP = TextoBR(pe, "Cep");
  n.Prestador.Endereco.UF = TextoBR(pe, "Uf");
  n.Prestador.Endereco.xMunicipio = TextoBR(pe, "Cidade");

  // The declaration comes under one of two names. The second is tried only if the first outer
  // element is absent; if that element exists without its inner one, d stays null and the fields
  // below read as empty.
  NoBR d = FilhoBR(FilhoBR(e, "DeclaracaoServicoPrestado"), "InfDeclaracaoServicoPrestado");
  if (!FilhoBR(e, "DeclaracaoServicoPrestado"))
    d = FilhoBR(FilhoBR(e, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico");
  n.Competencia = IsoBR(d, "Competencia");
  if (NoBR rps = FilhoBR(d, "Rps")) {
    n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    n.DataEmissaoRps = IsoBR(rps, "DataEmissao");
    NoBR id = FilhoBR(rps, "IdentificacaoRps");
    n.IdentificacaoRps.Numero = TextoBR(id, "Numero");
    n.IdentificacaoRps.Serie = TextoBR(id, "Serie");
  }
  NoBR s = FilhoBR(d, "ServicoPrestado");
  if (!s) s = FilhoBR(d, "Servico");
  n.Servico.CodigoMunicipio = TextoBR(s, "CodigoServico");
  n.Servico.Descricao = TextoBR(s, "DescricaoServico");
  n.Servico.Discriminacao = TextoBR(s, "Discriminacao");
  n.InformacoesComplementares = TextoBR(s, "ObservacaoLocalTributado");
  // Going through an integer drops blanks and leading zeros, so "01" is looked up as "1". With no
  // element, no owner or an unknown code, IssRetido keeps the value it had after Clear().
  if (FilhoBR(s, "IssRetido") && FpAOwner) {
    bool ok = false;
    const TnfseSituacaoTributaria st = FpAOwner->StrToSituacaoTributaria(
        ok, std::to_string(issbarueri::InteiroBR(TextoBR(s, "IssRetido"))));
    if (ok) v.IssRetido = st;
  }
  NoBR vs = FilhoBR(s, "ValoresServicoPrestado");
  // Without a block of its own for the values, they are read directly from the service element.
  if (!vs) vs = s;
  v.ValorIss = DecimalBR(vs, "ValorIss");
  v.Aliquota = DecimalBR(vs, "Aliquota");
  v.ValorServicos = DecimalBR(vs, "ValorServicos");
  v.ValorPis = DecimalBR(vs, "ValorPis");
  v.ValorCofins = DecimalBR(vs, "ValorCofins");
  v.ValorIr = DecimalBR(vs, "ValorIr");
  v.ValorCsll = DecimalBR(vs, "ValorCsll");
  v.ValorTotalTributos = DecimalBR(vs, "ValTotTributos");
  // An invoice becomes a single instalment; without one, the list of instalments is not touched.
  if (NoBR f = FilhoBR(s, "Fatura")) {
    n.FormaPagamento = issbarueri::InteiroBR(TextoBR(f, "FormaPagamentoFatura"));
    auto& parcela = n.CondicaoPagamento.Parcelas.New();
    parcela.Parcela = TextoBR(f, "NumeroFatura");
    parcela.Valor = DecimalBR(f, "ValorFatura");
  }

  NoBR t = FilhoBR(d, "TomadorServico");
  n.Tomador.RazaoSocial = TextoBR(t, "RazaoSocial");
  NoBR it = FilhoBR(t, "IdentificacaoTomador");
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = TextoBR(it, "InscricaoMunicipal");
  if (NoBR doc = FilhoBR(it, "CpfCnpj")) {
    // The CNPJ wins when both are filled, and the CPF is used only when it is empty.
    std::string c = TextoBR(doc, "Cnpj");
    n.Tomador.IdentificacaoTomador.CpfCnpj = c.empty() ? TextoBR(doc, "Cpf") : c;
  }
  n.Tomador.Contato.Email = TextoBR(FilhoBR(t, "Contato"), "Email");
  NoBR te = FilhoBR(t, "Endereco");
  TEndereco& en = n.Tomador.Endereco;
  en.Endereco = TextoBR(te, "Endereco");
  en.Numero = TextoBR(te, "NumeroEndereco");
  en.Complemento = TextoBR(te, "ComplementoEndereco");
  en.Bairro = TextoBR(te, "Bairro");
  en.CEP = TextoBR(te, "Cep");
  en.UF = TextoBR(te, "Uf");
  en.xMunicipio = TextoBR(te, "Cidade");
  if (FilhoBR(d, "RegimeEspecialTributacao") && FpAOwner) {
    bool ok = false;
    const auto r =
        FpAOwner->StrToRegimeEspecialTributacao(ok, TextoBR(d, "RegimeEspecialTributacao"));
    if (ok) n.RegimeEspecialTributacao = r;
  }
  // The element alone doesn't cancel the note: only a filled date sets the status, the success
  // flag and the reason. The date goes through IsoBR, so a malformed one raises and stops the
  // read.
  if (NoBR c = FilhoBR(e, "CancelamentoNFe")) {
    n.NfseCancelamento.Sucesso = false;
    if (!TextoBR(c, "DataCancelamento").empty()) {
      n.NfseCancelamento.Sucesso = true;
      n.NfseCancelamento.DataHora = IsoBR(c, "DataCancelamento");
      n.MotivoCancelamento = TextoBR(c, "MotivoCancelamento");
      n.SituacaoNfse = TStatusNFSe::snCancelado;
    }
  }
  // Like the two code lookups above, this needs an owner; a reader without one skips it and still
  // returns the note.
  if (FpAOwner) LerCampoLink();
  return true;
}
