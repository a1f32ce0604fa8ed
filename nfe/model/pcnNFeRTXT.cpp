/*
 * Fills a TNFe from a pipe-separated text whose lines each start with a record identifier, taking
 * fields by name through the layout of the file's version. CarregarArquivo loads the lines,
 * ConferirArquivo checks them as loaded, and LerTxt then rewrites them with marks and hands them
 * one by one to LerRegistro, so the check has to run before the read. LerRegistro keeps the
 * current line in Registro and its identifier in ID; the four LerRegistro methods for header,
 * item, tax and closing records pick their branch by ID and read fields through LerCampo, which
 * relies on the same two members.
 */
#include "nfe/model/pcnNFeRTXT.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "nfe/model/pcnLayoutTXT.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace {

// Its length in bytes depends on the encoding of the source, so the code below uses kInicio.size()
// and never assumes one character.
const std::string kInicio = "§";  // marks the start of a prepared line
const std::string kTrema = "¨";   // closes a field name in the layout

// Only a to z change; the bytes of accented letters stay as they are, so the text keeps its length
// and multi-byte characters are not broken.
std::string MaiusculasASCII(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool SoDigitos(const std::string& s) {
  // An empty text does not count as digits, so a missing part of a date or key is refused here and
  // std::stoi never gets an empty string.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The characters [ini, ini + n) of the text, counted from 1, as far as the text reaches.
std::string Copia(const std::string& s, std::size_t ini, std::size_t n) {
  // substr throws when it starts past the end, hence the test first. From "2024-05-10", start 6
  // and length 2 give "05", while start 12 gives an empty text that the caller's digit check then
  // refuses.
  return ini - 1 < s.size() ? s.substr(ini - 1, n) : std::string();
}

// The layout version a file's first two lines name ("" when they are no TXT NF-e).
std::string VersaoDoCabecalho(const std::vector<std::string>& ALinhas) {
  // Works on the lines as loaded. Once LerTxt has put its mark before them the version is no
  // longer at characters 3 to 6, so a second read needs the file loaded again.
  if (ALinhas.size() < 2) return "";
  const std::string& Primeira = ALinhas[0];
  // The last test accepts "NOTAFISCAL|" anywhere in the line, so characters in front of the word
  // do not make the file unknown.
  if (Primeira.compare(0, 10, "NOTAFISCAL") != 0 && Primeira.compare(0, 11, "NOTA FISCAL") != 0 &&
      Primeira.find("NOTAFISCAL|") == std::string::npos)
    return "";
  // In "A|4.00|NFe..." the characters 3 to 6 are "4.00".
  const std::string V = Copia(ALinhas[1], 3, 4);
  // The bars around V make the search match a whole version. Without them a piece such as ".10|"
  // would be found inside the list.
  if (V.empty() || std::string("|1.10|2.00|3.10|4.00|").find("|" + V + "|") == std::string::npos)
    return "";
  return V;
}

// The record identifier of a line, upper case.
std::string RegistroDaLinha(const std::string& ALinha) {
  // Without a bar, find gives npos and the whole line is taken as the identifier.
  return MaiusculasASCII(Trim(ALinha.substr(0, ALinha.find('|'))));
}

// The group a record belongs to for its order: the letters before its first digit, the records of
// an item (H to V) all one group, and a group's entries (GA of G) with it.
std::string GrupoDoRegistro(const std::string& R) {
  // N10A gives "N" and so "item", BA10 gives "BA" and so "B", ZC04 gives "ZC". The first letter
  // alone decides for items, which brings LA, NA and UA in with H.
  std::string g;
  for (char c : R) {
    if (c >= '0' && c <= '9') break;
    g += c;
  }
  if (!g.empty() && g[0] >= 'H' && g[0] <= 'V') return "item";
  if (g == "BA") return "B";
  if (g == "GA") return "G";
  return g;
}

// The records that start a new entry of a list (the reader's New): a reference, an authorised
// party, an item and its lists, a trailer, a volume and its seals, an instalment, a payment, the
// free fields and processes, the daily supplies and deductions of sugar cane.
bool AbreEntrada(const std::string& R) {
  static const char* const kAbrem[] = {
      "B13",  "B14", "B20A", "B20I", "B20J", "BA02", "BA03", "BA10", "BA20", "GA02",
      "GA03", "H",   "I05A", "I18",  "I25",  "I50",  "I80",  "K",    "L",    "X22",
      "X26",  "X33", "Y07",  "YA",   "YA01", "Z04",  "Z07",  "Z10",  "ZC04", "ZC10"};
  for (const char* a : kAbrem)
    if (R == a) return true;
  return false;
}

}  // namespace

TNFeRTXT::TNFeRTXT(TNFe& AOwner) : NFe(AOwner) {}

// Throws ENFeRTXTException at the first breach and changes nothing. A text whose first two lines
// are not recognised passes silently here, because LerTxt answers that case with false.
void TNFeRTXT::ConferirArquivo() const {
  const std::string V = VersaoDoCabecalho(ConteudoArquivo);
  if (V.empty()) return;
  const std::vector<std::string>& L = ConteudoArquivo;
  // the notes the header declares and the A records that open them
  int notas = 0;
  // Identifiers are compared in upper case, so a line starting "a|" counts as well.
  for (const std::string& l : L)
    if (RegistroDaLinha(l) == "A") ++notas;
  const std::string& cabecalho = L[0];
  const size_t barra = cabecalho.find('|');
  // A header without a bar declares no number, and the comparison of counts is then left out.
  if (barra != std::string::npos) {
    // When there is no second bar the length wraps to a huge number and substr stops at the end of
    // the line, so "NOTAFISCAL|1" and "NOTAFISCAL|1|" both give "1".
    const std::string declarado =
        Trim(cabecalho.substr(barra + 1, cabecalho.find('|', barra + 1) - barra - 1));
    if (!SoDigitos(declarado))
      throw ENFeRTXTException("o cabeçalho do arquivo (linha 1) não traz o número de notas: \"" +
                              cabecalho.substr(0, 60) + "\".");
    // Drops leading zeros but keeps one digit: "0001" becomes "1", and "000", where find gives
    // npos, becomes "0" through the min. The numbers are compared as text, so a very long declared
    // number cannot overflow.
    const std::string sem =
        declarado.substr(std::min(declarado.find_first_not_of('0'), declarado.size() - 1));
    if (sem != std::to_string(notas))
      throw ENFeRTXTException("o cabeçalho do arquivo (linha 1) declara " + sem +
                              (sem == "1" ? " nota" : " notas") + ", mas o arquivo traz " +
                              std::to_string(notas) + " (registros A).");
  }
  // LerTxt fills a single note, and a second A record would run its items and lists into those of
  // the first. A file with no A record goes on to the next test, which refuses it.
  if (notas > 1)
    throw ENFeRTXTException("o arquivo traz " + std::to_string(notas) +
                            " notas (registros A); a importação lê uma NF-e por arquivo TXT.");
  if (RegistroDaLinha(L[1]) != "A")
    throw ENFeRTXTException("a linha 2 do arquivo não é o registro A (versão e chave da NF-e).");

  // the order of the records: that of the version's layout
  std::vector<std::string> ordem;
  // A record's index in this vector is its rank in the order. Only what follows ">" on a layout
  // line counts, the same cut LerTxt makes.
  for (const std::string& l : DividirLinhas(MontarLayoutTXT(V))) {
    const auto p = l.find('>');
    ordem.push_back(RegistroDaLinha(Trim(p == std::string::npos ? l : l.substr(p + 1))));
  }
  // an item's taxes (M to U) come in the order of the XML, which puts the service tax before
  // PIS and COFINS: one place for them all
  auto imposto = [](const std::string& R) {
    // A layout line whose name holds a blank is not taken for a tax record. The UA records are
    // left out too and keep their own rank, so they are still checked against the shared place of
    // the other taxes.
    return R.find(' ') == std::string::npos && GrupoDoRegistro(R) == "item" && R[0] >= 'M' &&
           R[0] <= 'U' && R.rfind("UA", 0) != 0;
  };
  // Rank of the first tax record in the layout, lent to all of them. If that is 60, then U, Q02
  // and S02 all rank 60 and may follow each other in any order, since only a smaller rank is a
  // step back.
  long impostos = -1;
  for (size_t k = 0; k < ordem.size() && impostos < 0; ++k)
    if (!ordem[k].empty() && imposto(ordem[k])) impostos = static_cast<long>(k);
  // Gives -1 for an identifier the version's layout does not have, which the loop below takes as a
  // line to pass over.
  auto posicao = [&](const std::string& R) {
    for (size_t k = 0; k < ordem.size(); ++k)
      if (ordem[k] == R) return imposto(R) ? impostos : static_cast<long>(k);
    return -1L;
  };
  long anterior = -1;
  std::string registroAnterior;
  size_t linhaAnterior = 0;
  bool itemAberto = false;
  for (size_t i = 1; i < L.size(); ++i) {
    const std::string R = RegistroDaLinha(L[i]);
    const long k = R.empty() ? -1 : posicao(R);
    if (k < 0) continue;  // no record of the layout: passed over
    const std::string grupo = GrupoDoRegistro(R);
    const std::string onde = "o registro " + R + " (linha " + std::to_string(i + 1) + ")";
    if (k < anterior && !(AbreEntrada(R) && grupo == GrupoDoRegistro(registroAnterior)))
      throw ENFeRTXTException(onde + " está fora da ordem do leiaute: vem depois do registro " +
                              registroAnterior + " (linha " + std::to_string(linhaAnterior) + ").");
    if (grupo == "item") {
      // Stays true from the first H on, so this catches only item records that come before any
      // item.
      if (R == "H") itemAberto = true;
      if (!itemAberto)
        throw ENFeRTXTException(onde + " é de um item, mas vem antes do registro H que o abre.");
    }
    // Reached only by records of the layout, so the error text names the last line that counted
    // for the order, not a skipped one between them.
    anterior = k;
    registroAnterior = R;
    linhaAnterior = i + 1;
  }
}

// Compares the key written in the A record with the identifier of the note. Gives an empty text
// when they agree and otherwise a message for the user; it does not throw, so the caller decides
// what a difference means.
std::string TNFeRTXT::ConferirChave(const std::string& AIdDoArquivo, const std::string& AIdDaNota) {
  const std::string id = Trim(AIdDoArquivo);
  // 47 characters are "NFe" and 44 digits. Anything else leaves chave empty, which the digit test
  // below refuses.
  const std::string chave = id.size() == 47 && id.compare(0, 3, "NFe") == 0 ? id.substr(3) : "";
  // The order of the tests matters: chave[43], the 44th digit, may be read only once the length is
  // known to be 44. It is compared with Modulo11 of the 43 digits before it.
  if (!SoDigitos(chave) || chave.size() != 44 ||
      chave[43] - '0' != Modulo11(chave.substr(0, 43), 2, 9))
    return "o registro A não traz uma chave de acesso do leiaute (NFe e 44 dígitos com o dígito "
           "verificador): \"" +
           id.substr(0, 60) + "\".";
  if (id == AIdDaNota) return "";
  // A note identifier of another length is replaced by 44 blanks, so the substr calls below stay
  // in range and the parts show up as differing, with nothing printed for the note's side.
  const std::string nota = AIdDaNota.size() == 47 ? AIdDaNota.substr(3) : std::string(44, ' ');
  // Offsets count from 0 within the 44 digits and the parts follow one another without gap or
  // overlap (2+4+14+2+3+9+1+8+1 = 44), so a differing digit is reported under exactly one name.
  static const struct {
    size_t Ini, Tam;
    const char* Nome;
  } kPartes[] = {{0, 2, "a UF"},
                 {2, 4, "o ano e mês da emissão"},
                 {6, 14, "o CNPJ/CPF do emitente"},
                 {20, 2, "o modelo"},
                 {22, 3, "a série"},
                 {25, 9, "o número"},
                 {34, 1, "o tipo de emissão"},
                 {35, 8, "o código numérico"},
                 {43, 1, "o dígito verificador"}};
  std::string diferencas;
  for (const auto& p : kPartes) {
    const std::string a = chave.substr(p.Ini, p.Tam), b = nota.substr(p.Ini, p.Tam);
    if (a == b) continue;
    diferencas += (diferencas.empty() ? "" : "; ") + std::string(p.Nome) + " (" + a +
                  " na chave, " + Trim(b) + " na nota)";
  }
  return "a chave de acesso do registro A (" + id + ") não é a dos campos da nota (" + AIdDaNota +
         "): " + diferencas + ".";
}

// Gives false, with the lines of an earlier load kept, when the path is not a regular file. The
// error_code form of the test reports a failing path as false instead of throwing.
bool TNFeRTXT::CarregarArquivo(const std::string& CaminhoArquivo) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(CaminhoArquivo, ec)) return false;
  ConteudoArquivo = CarregarLinhasArquivo(CaminhoArquivo);
  return true;
}

// False means the first two lines were not recognised and nothing was changed. A bad field or a
// record without its parent throws, and what earlier records put into the note stays there.
// Nothing is cleared beforehand and the lists only grow, so the note handed in should be a new
// one.
bool TNFeRTXT::LerTxt() {
  const std::string V = VersaoDoCabecalho(ConteudoArquivo);
  if (V.empty()) return false;

  LayoutArquivoTXT = DividirLinhas(MontarLayoutTXT(V));
  // "A|4.00|" takes seven characters, so the key starts at the eighth. This has to happen before
  // the loop below puts the mark in front of the line and shifts every position.
  NFe.infNFe.ID = Copia(ConteudoArquivo[1], 8, std::string::npos);

  // The mark tells the start of a line from a field, and the added bar closes the last field:
  // "H|1|abc" becomes "§H|1|abc|". RetornarConteudoTag depends on both.
  for (std::string& Linha : ConteudoArquivo) Linha = kInicio + Linha + "|";
  // Layout lines get the same mark, so that a record's line can be found by mark, identifier and
  // bar.
  for (std::string& Linha : LayoutArquivoTXT) {
    const auto p = Linha.find('>');
    Linha = kInicio + Trim(p == std::string::npos ? Linha : Linha.substr(p + 1));
  }

  // Kept as a number for Abaixo, which the record methods ask where the versions differ.
  FVersao = V == "1.10" ? 1.1 : V == "2.00" ? 2.0 : V == "3.10" ? 3.1 : 4.0;
  NFe.infNFe.SetVersao(FVersao);

  // Starts after the header line. The A record passes through too but matches no branch; its
  // version and key were taken above. FLinha counts from 1, as an editor shows it.
  for (std::size_t i = 1; i < ConteudoArquivo.size(); ++i) {
    FLinha = static_cast<int>(i) + 1;
    LerRegistro(ConteudoArquivo[i]);
  }
  return true;
}

// Describes the record being read, so it is meaningful only after LerTxt has set FLinha and
// LerRegistro has set ID.
std::string TNFeRTXT::Onde() const {
  return " (registro " + ID + ", linha " + std::to_string(FLinha) + ")";
}

// Never returns. Callers rely on that: after a failed check they go straight on to convert the
// text.
void TNFeRTXT::ErroCampo(const std::string& TAG, const std::string& Texto) const {
  throw ENFeRTXTException("Erro ao ler o campo " + TAG + ". Conteúdo inválido = " + Texto + Onde());
}

// The position is the number of bars up to and including the one before the field; 0 means the
// field is not there. In "§H|NITEM¨|INFADPROD¨|" the field INFADPROD gives 2. The closing mark in
// the search keeps VBC from matching VBCST.
int TNFeRTXT::LocalizarPosicaoTAG(const std::string& TAG, const std::string& Conteudo) {
  const auto P = Conteudo.find("|" + Trim(TAG) + kTrema);
  if (P == std::string::npos) return 0;
  int n = 0;
  for (std::size_t k = 0; k <= P; ++k)
    if (Conteudo[k] == '|') ++n;
  return n;
}

// Turns a field name into a column through the layout and takes that column from Registro. With
// position 2, "§H|1|abc|" gives "abc".
std::string TNFeRTXT::RetornarConteudoTag(const std::string& TAG) const {
  int n = 0;
  // Mark and bar on both sides make the identifier whole; with ID "I" the line of I05A is not
  // taken.
  const std::string Marca = kInicio + ID + "|";
  for (const std::string& Linha : LayoutArquivoTXT)
    if (Linha.find(Marca) != std::string::npos) {
      // The name is raised to upper case and then searched byte for byte, so only upper-case names
      // in the layout can match.
      n = LocalizarPosicaoTAG(MaiusculasASCII(TAG), Linha);
      break;
    }
  // For a field the layout does not have, the result is then the mark and the identifier, such as
  // "§H". LerCampo recognises the mark and makes it an empty value, which is why the record
  // methods may ask for fields that exist only in some versions.
  std::size_t Pos = 0;  // start of the line while the field is not in the record's layout
  if (n > 0) {
    std::size_t Ultima = std::string::npos;
    int Vistas = 0;
    for (std::size_t k = 0; k < Registro.size(); ++k)
      if (Registro[k] == '|') {
        // A record with fewer fields than the layout ends here on its last bar, the one LerTxt
        // added, so the result is empty. Without that bar a short record would give its last field
        // in place of the missing one.
        Ultima = k;
        if (++Vistas == n) break;
      }
    if (Ultima == std::string::npos) return std::string();
    Pos = Ultima + 1;
  }
  const auto Fim = Registro.find('|', Pos);
  return Registro.substr(Pos, Fim == std::string::npos ? std::string::npos : Fim - Pos);
}

// Reads one field of the current record and converts it by type. The type held by the result
// follows Tipo, and the short accessors below count on that pairing.
TValorTXT TNFeRTXT::LerCampo(TpcnTipoCampo Tipo, const std::string& TAG) {
  std::string Texto = TrimLeft(RetornarConteudoTag(TAG));
  if (Texto.compare(0, kInicio.size(), kInicio) == 0) Texto.clear();

  // Takes year, month and day by position (1 to 4, 6 to 7, 9 to 10) and does not look at the
  // separators. IsValidDate comes before EncodeDate, so 2023-02-29 is a field error.
  auto Data = [&](const std::string& t) {
    const std::string a = Copia(t, 1, 4), m = Copia(t, 6, 2), d = Copia(t, 9, 2);
    if (!SoDigitos(a) || !SoDigitos(m) || !SoDigitos(d)) ErroCampo(TAG, Texto);
    const int ano = std::stoi(a), mes = std::stoi(m), dia = std::stoi(d);
    if (!TDateTime::IsValidDate(ano, mes, dia)) ErroCampo(TAG, Texto);
    return TDateTime::EncodeDate(ano, mes, dia);
  };
  // Reads hours, minutes and seconds at ini, ini + 3 and ini + 6 and gives milliseconds since
  // midnight: "13:45:30" is ((13*60 + 45)*60 + 30)*1000 = 49530000. Seconds are required, and 60
  // is refused.
  auto Hora = [&](const std::string& t, std::size_t ini) {
    const std::string h = Copia(t, ini, 2), m = Copia(t, ini + 3, 2), s = Copia(t, ini + 6, 2);
    if (!SoDigitos(h) || !SoDigitos(m) || !SoDigitos(s)) ErroCampo(TAG, Texto);
    const int hh = std::stoi(h), mm = std::stoi(m), ss = std::stoi(s);
    if (hh > 23 || mm > 59 || ss > 59) ErroCampo(TAG, Texto);
    return static_cast<int64_t>(((hh * 60 + mm) * 60 + ss)) * 1000;
  };

  switch (Tipo) {
    case TpcnTipoCampo::tcStr:
      return Trim(Texto);
    case TpcnTipoCampo::tcEsp:
      // Keeps trailing blanks, unlike tcStr; the leading ones were already removed above.
      return Texto;
    case TpcnTipoCampo::tcInt:
    case TpcnTipoCampo::tcInt64: {
      // An optional sign and digits, blanks around them; an empty field is 0, and anything
      // else is an error rather than a number made of the digits it happens to hold.
      const std::string t = Trim(Texto);
      if (t.empty()) {
        // The two returns differ in type, not in value: int and int64_t are separate alternatives
        // of the result.
        if (Tipo == TpcnTipoCampo::tcInt) return 0;
        return int64_t{0};
      }
      const bool negativo = t[0] == '-';
      const std::size_t ini = (t[0] == '-' || t[0] == '+') ? 1 : 0;
      // A sign with nothing after it is refused here.
      if (ini >= t.size() || !SoDigitos(t.substr(ini))) ErroCampo(TAG, Texto);
      // leading zeros carry nothing; more than 19 digits cannot fit either type
      const auto p = t.find_first_not_of('0', ini);
      const std::string Sig = p == std::string::npos ? "0" : t.substr(p);
      // The largest 19-digit number, 9999999999999999999, still fits unsigned long long, so stoull
      // cannot overflow and the exact limit is tested afterwards.
      if (Sig.size() > 19) ErroCampo(TAG, Texto);
      const unsigned long long v = std::stoull(Sig);
      const unsigned long long limite =
          Tipo == TpcnTipoCampo::tcInt
              ? static_cast<unsigned long long>(std::numeric_limits<int>::max())
              : static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
      // The negative side reaches one further: for tcInt, -2147483648 is accepted and 2147483648
      // is an error.
      if (v > limite + (negativo ? 1 : 0)) ErroCampo(TAG, Texto);
      // The subtraction is done unsigned because the magnitude of the lowest int64_t has no
      // positive counterpart in that type.
      const int64_t r = negativo ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
      if (Tipo == TpcnTipoCampo::tcInt) return static_cast<int>(r);
      return r;
    }
    case TpcnTipoCampo::tcDat: {
      const std::string t = Trim(Texto);
      // An empty date is no error and gives a default TDateTime; the date-time and time cases
      // below do the same.
      if (t.empty()) return TDateTime();
      return Data(t);
    }
    case TpcnTipoCampo::tcDatHor: {
      const std::string t = Trim(Texto);
      if (t.empty()) return TDateTime();
      const TDateTime d = Data(t);
      // In "2024-05-10T13:45:30-03:00" the time starts at character 12 and the offset at character
      // 20. A date alone is a field error here, because Hora then finds no digits.
      TDateTime r = TDateTime::FromMilliseconds(d.Milliseconds() + Hora(t, 12));
      // an offset after the seconds stays with the value, which is written again with it
      if (t.size() > 19) r.OffsetMinutes = MinutosDoFuso(std::string_view(t).substr(19));
      return r;
    }
    case TpcnTipoCampo::tcHor: {
      const std::string t = Trim(Texto);
      if (t.empty()) return TDateTime();
      return TDateTime::FromMilliseconds(Hora(t, 1));
    }
    case TpcnTipoCampo::tcDe1:
    case TpcnTipoCampo::tcDe2:
    case TpcnTipoCampo::tcDe3:
    case TpcnTipoCampo::tcDe4:
    case TpcnTipoCampo::tcDe5:
    case TpcnTipoCampo::tcDe6:
    case TpcnTipoCampo::tcDe7:
    case TpcnTipoCampo::tcDe8:
    case TpcnTipoCampo::tcDe10: {
      // The 0 put in front turns an empty field into the text "0". The decimal types share this
      // code, so the number of places in the type's name changes nothing.
      const auto v = LerDecimal("0" + Trim(Texto));
      if (!v) ErroCampo(TAG, Texto);
      return *v;
    }
    default:
      ErroCampo(TAG, Texto);
  }
}

// This and the accessors below must ask std::get for the type LerCampo returns for that field
// type; a mismatch compiles but throws std::bad_variant_access when the field is read.
std::string TNFeRTXT::Str(const std::string& TAG) {
  return std::get<std::string>(LerCampo(TpcnTipoCampo::tcStr, TAG));
}
std::string TNFeRTXT::Esp(const std::string& TAG) {
  return std::get<std::string>(LerCampo(TpcnTipoCampo::tcEsp, TAG));
}
int TNFeRTXT::Int(const std::string& TAG) {
  return std::get<int>(LerCampo(TpcnTipoCampo::tcInt, TAG));
}
TDateTime TNFeRTXT::Dat(const std::string& TAG) {
  return std::get<TDateTime>(LerCampo(TpcnTipoCampo::tcDat, TAG));
}
TDateTime TNFeRTXT::DatHor(const std::string& TAG) {
  return std::get<TDateTime>(LerCampo(TpcnTipoCampo::tcDatHor, TAG));
}
TDateTime TNFeRTXT::Hor(const std::string& TAG) {
  return std::get<TDateTime>(LerCampo(TpcnTipoCampo::tcHor, TAG));
}
// Used for quantities, rates and amounts alike. Asking for tcDe2 does not cut the value to two
// places, since LerCampo treats the decimal types the same.
TDecimal TNFeRTXT::Dec(const std::string& TAG) {
  return std::get<TDecimal>(LerCampo(TpcnTipoCampo::tcDe2, TAG));
}

// The margin keeps rounding of the double out of the comparison: for a 3.10 file Abaixo(3.1) is
// false and Abaixo(4.0) is true.
bool TNFeRTXT::Abaixo(double Versao) const { return FVersao < Versao - 1e-6; }

// Sets Registro and ID, on which the field accessors depend, before any record method runs. All
// four methods are called for a line, and an identifier that none of them tests is passed over
// without error.
void TNFeRTXT::LerRegistro(const std::string& ARegistro) {
  Registro = ARegistro;
  const std::size_t Ini = Registro.compare(0, kInicio.size(), kInicio) == 0 ? kInicio.size() : 0;
  const auto Barra = Registro.find('|', Ini);
  ID = MaiusculasASCII(
      Registro.substr(Ini, Barra == std::string::npos ? std::string::npos : Barra - Ini));
  // A blank line arrives as the mark and a bar and ends here.
  if (ID.empty()) return;
  try {
    LerRegistroCabecalho();
    LerRegistroItem();
    LerRegistroImposto();
    LerRegistroFinal();
  } catch (const EListError& e) {
    // the list's own error, told where in the file it came from
    throw EListError(e.what() + Onde());
  }
}

void TNFeRTXT::LerRegistroCabecalho() {
  // The conversion functions need this flag, but it is not read here or in the other record
  // methods: for an unknown code the value the function gives is kept and the read goes on.
  bool ok = false;
  const std::string& R = ID;
  if (R == "B") {
    TIde& Ide = NFe.Ide;
    Ide.cUF = Int("cUF");
    Ide.cNF = Int("cNF");
    Ide.natOp = Str("natOp");
    // In 4.00 the payment indicator belongs to the single payment and is read with YA01.
    if (Abaixo(4.0)) Ide.indPag = CodigoParaIndicadorPagamento(ok, Str("indPag"));
    Ide.modelo = Int("mod");
    Ide.serie = Int("serie");
    Ide.nNF = Int("nNF");
    // Before 3.10 the issue date has no time and the exit time is a field of its own; from 3.10 on
    // one field holds date, time and offset.
    if (Abaixo(3.1)) {
      Ide.dEmi = Dat("dEmi");
      Ide.dSaiEnt = Dat("dSaiEnt");
      Ide.hSaiEnt = Hor("hSaiEnt");
    } else {
      Ide.dEmi = DatHor("dhEmi");
      Ide.dSaiEnt = DatHor("dhSaiEnt");
    }
    Ide.tpNF = CodigoParaTipoNFe(ok, Str("tpNF"));
    Ide.idDest = CodigoParaDestinoOperacao(ok, Str("idDest"));
    Ide.cMunFG = Int("cMunFG");
    Ide.tpImp = CodigoParaTipoImpressao(ok, Str("tpImp"));
    Ide.tpEmis = CodigoParaTipoEmissao(ok, Str("tpEmis"));
    Ide.cDV = Int("cDV");
    Ide.tpAmb = LerTipoAmbiente(Str("tpAmb"), Ide.tpAmbInformado);
    Ide.finNFe = TextoParaFinalidadeNFe(ok, Str("finNFe"));
    Ide.indFinal = CodigoParaConsumidorFinal(ok, Str("indFinal"));
    Ide.indPres = CodigoParaPresencaComprador(ok, Str("indPres"));
    Ide.indIntermed = TextoParaIndIntermed(ok, Str("indIntermed"));
    Ide.procEmi = CodigoParaProcessoEmissao(ok, Str("procEmi"));
    Ide.verProc = Str("verProc");
    Ide.dhCont = DatHor("dhCont");
    Ide.xJust = Str("xJust");
  } else if (R == "B13" || R == "BA02") {
    // The B and BA identifiers name the same record in different layouts, so one branch serves
    // both. New makes a fresh entry for this reference.
    NFe.Ide.NFref.New().refNFe = Esp("refNFe");
  } else if (R == "B14" || R == "BA03") {
    TRefNF& Ref = NFe.Ide.NFref.New().RefNF;
    Ref.cUF = Int("cUF");
    Ref.AAMM = Esp("AAMM");
    Ref.CNPJ = Esp("CNPJ");
    Ref.modelo = Int("mod");
    Ref.serie = Int("serie");
    Ref.nNF = Int("nNF");
  } else if (R == "B20A" || R == "BA10") {
    TNFrefCollectionItem& Item = NFe.Ide.NFref.New();
    TRefNFP& Ref = Item.RefNFP;
    Ref.cUF = Int("cUF");
    Ref.AAMM = Esp("AAMM");
    Ref.IE = Str("IE");
    Ref.modelo = Str("mod");
    Ref.serie = Int("serie");
    Ref.nNF = Int("nNF");
    if (!Abaixo(3.1)) Item.refCTe = Esp("refCTe");
  } else if (R == "B20D" || R == "BA13") {
    // Completes the producer reference that B20A or BA10 opened just before. With no reference in
    // the list the record is passed over.
    if (!NFe.Ide.NFref.Empty()) NFe.Ide.NFref.Last().RefNFP.CNPJCPF = Esp("CNPJ");
  } else if (R == "B20E" || R == "BA14") {
    if (!NFe.Ide.NFref.Empty()) NFe.Ide.NFref.Last().RefNFP.CNPJCPF = Esp("CPF");
  } else if (R == "B20I") {
    NFe.Ide.NFref.New().refCTe = Esp("refCTe");
  } else if (R == "B20J" || R == "BA20") {
    TRefECF& Ref = NFe.Ide.NFref.New().RefECF;
    Ref.modelo = CodigoParaECFModRef(ok, Str("mod"));
    Ref.nECF = Str("nECF");
    Ref.nCOO = Str("nCOO");
  } else if (R == "C") {
    TEmit& Emit = NFe.Emit;
    Emit.xNome = Str("xNome");
    Emit.xFant = Str("xFant");
    Emit.IE = Str("IE");
    Emit.IEST = Str("IEST");
    Emit.IM = Str("IM");
    Emit.CNAE = Str("CNAE");
    Emit.CRT = CodigoParaCRT(ok, Str("CRT"));
  } else if (R == "C02") {
    // The first document found stays: an empty C02 leaves the field open for C02A, while a filled
    // one makes a later C02A count for nothing. For the recipient, E02 and E03 simply overwrite.
    if (NFe.Emit.CNPJCPF.empty()) NFe.Emit.CNPJCPF = Str("CNPJ");
  } else if (R == "C02A") {
    if (NFe.Emit.CNPJCPF.empty()) NFe.Emit.CNPJCPF = Str("CPF");
  } else if (R == "C05" || R == "E05") {
    // Issuer and recipient addresses have the same fields, so they are read once into a local and
    // assigned whole at the end.
    TenderEmit E;
    E.xLgr = Str("xLgr");
    E.nro = Str("nro");
    E.xCpl = Str("xCpl");
    E.xBairro = Str("xBairro");
    E.cMun = Int("cMun");
    E.xMun = Str("xMun");
    E.UF = Str("UF");
    E.CEP = Int("CEP");
    E.cPais = Int("cPais");
    E.xPais = Str("xPais");
    E.fone = Str("fone");
    // An empty or zero country code means the layout's default country, and the name read from the
    // file is replaced along with it.
    if (E.cPais == 0) {
      E.cPais = 1058;
      E.xPais = "BRASIL";
    }
    if (R == "C05") {
      NFe.Emit.EnderEmit = E;
    } else {
      // The cast assigns only the shared address part, as the recipient's address is a type of its
      // own.
      static_cast<TEndereco&>(NFe.Dest.EnderDest) = E;
    }
  } else if (R == "D") {
    TAvulsa& A = NFe.Avulsa;
    A.CNPJ = Str("CNPJ");
    A.xOrgao = Str("xOrgao");
    A.matr = Str("matr");
    A.xAgente = Str("xAgente");
    A.fone = Str("fone");
    A.UF = Str("UF");
    A.nDAR = Str("nDAR");
    A.dEmi = Dat("dEmi");
    A.vDAR = Dec("vDAR");
    A.repEmi = Str("repEmi");
    A.dPag = Dat("dPag");
  } else if (R == "E") {
    TDest& D = NFe.Dest;
    D.xNome = Str("xNome");
    D.indIEDest = CodigoParaIndIEDest(ok, Str("indIEDest"));
    D.IE = Str("IE");
    D.ISUF = Str("ISUF");
    D.IM = Str("IM");
    D.Email = Str("email");
  } else if (R == "E02") {
    NFe.Dest.CNPJCPF = Str("CNPJ");
  } else if (R == "E03") {
    NFe.Dest.CNPJCPF = Str("CPF");
  } else if (R == "E03A") {
    NFe.Dest.idEstrangeiro = Str("idEstrangeiro");
  } else if (R == "F" || R == "G") {
    // The pick-up and delivery places are different types with the same field names; the auto&
    // parameter lets one body fill either.
    auto Ler = [&](auto& L) {
      // the 1.10 place names its CNPJ first; later layouts give it a record of its own
      const std::string CNPJ = Str("CNPJ");
      if (!CNPJ.empty()) L.CNPJCPF = CNPJ;
      L.xLgr = Str("xLgr");
      L.nro = Str("nro");
      L.xCpl = Str("xCpl");
      L.xBairro = Str("xBairro");
      L.cMun = Int("cMun");
      L.xMun = Str("xMun");
      L.UF = Str("UF");
      L.CEP = Int("CEP");
      L.cPais = Int("cPais");
      L.xPais = Str("xPais");
      L.fone = Str("fone");
      L.Email = Str("email");
      L.IE = Str("IE");
    };
    if (R == "F")
      Ler(NFe.Retirada);
    else
      Ler(NFe.Entrega);
  } else if (R == "F02") {
    NFe.Retirada.CNPJCPF = Str("CNPJ");
  } else if (R == "F02A") {
    NFe.Retirada.CNPJCPF = Str("CPF");
  } else if (R == "F02B") {
    NFe.Retirada.xNome = Str("xNome");
  } else if (R == "G02") {
    NFe.Entrega.CNPJCPF = Str("CNPJ");
  } else if (R == "G02A") {
    NFe.Entrega.CNPJCPF = Str("CPF");
  } else if (R == "G02B") {
    NFe.Entrega.xNome = Str("xNome");
  } else if (R == "GA02") {
    NFe.autXML.New().CNPJCPF = Str("CNPJ");
  } else if (R == "GA03") {
    NFe.autXML.New().CNPJCPF = Str("CPF");
  }
}

// Reads the item records H to L. H adds an item and the others write to the last one, so their
// order in the file decides which item they belong to.
void TNFeRTXT::LerRegistroItem() {
  bool ok = false;
  const std::string& R = ID;
  if (R == "H") {
    TDetCollectionItem& Item = NFe.Det.New();
    // Items are numbered by their order in the file, 1 for the first; the number written in the H
    // record is not read.
    Item.Prod.nItem = NFe.Det.Count();
    Item.infAdProd = Str("infAdProd");
    return;
  }
  // every other item record fills the last item; none creates one
  auto Prod = [&]() -> TProd& { return NFe.Det.Last().Prod; };
  if (R == "I") {
    TProd& P = Prod();
    P.cProd = Str("cProd");
    P.cEAN = Str("cEAN");
    P.xProd = Str("xProd");
    P.NCM = Str("NCM");
    P.EXTIPI = Str("EXTIPI");
    P.CFOP = Esp("CFOP");
    P.uCom = Str("uCom");
    P.qCom = Dec("qCom");
    P.vUnCom = Dec("vUnCom");
    P.vProd = Dec("vProd");
    P.cEANTrib = Str("cEANTrib");
    P.uTrib = Str("uTrib");
    P.qTrib = Dec("qTrib");
    P.vUnTrib = Dec("vUnTrib");
    P.vFrete = Dec("vFrete");
    P.vSeg = Dec("vSeg");
    P.vDesc = Dec("vDesc");
    P.vOutro = Dec("vOutro");
    P.IndTot = CodigoParaIndicadorTotal(ok, Str("indTot"));
    P.xPed = Str("xPed");
    P.nItemPed = Str("nItemPed");
    P.nFCI = Str("nFCI");
    // These fields exist only from 4.00 on.
    if (!Abaixo(4.0)) {
      P.cBarra = Str("cBarra");
      P.cBarraTrib = Str("cBarraTrib");
      P.indEscala = TextoParaIndEscala(ok, Str("indEscala"));
      P.CNPJFab = Str("CNPJFab");
      P.cBenef = Str("cBenef");
    }
  } else if (R == "I05A") {
    Prod().NVE.New().NVE = Str("NVE");
  } else if (R == "I05C") {
    Prod().CEST = Str("CEST");
  } else if (R == "I18") {
    TDICollectionItem& DI = Prod().DI.New();
    DI.nDi = Str("nDI");
    DI.dDi = Dat("dDI");
    DI.xLocDesemb = Str("xLocDesemb");
    DI.UFDesemb = Str("UFDesemb");
    DI.dDesemb = Dat("dDesemb");
    DI.tpViaTransp = CodigoParaTipoViaTransp(ok, Str("tpViaTransp"));
    if (!Abaixo(3.1)) {
      DI.vAFRMM = Dec("vAFRMM");
      DI.tpIntermedio = CodigoParaTipoIntermedio(ok, Str("tpIntermedio"));
      DI.CNPJ = Str("CNPJ");
      DI.UFTerceiro = Str("UFTerceiro");
    }
    DI.cExportador = Str("cExportador");
  } else if (R == "I25") {
    // The addition goes to the last import declaration, so its I18 must come first.
    TAdiCollectionItem& Adi = Prod().DI.Last().adi.New();
    Adi.nAdicao = Int("nAdicao");
    Adi.nSeqAdi = Int("nSeqAdic");
    Adi.cFabricante = Str("cFabricante");
    Adi.vDescDI = Dec("vDescDI");
    Adi.nDraw = Str("nDraw");
  } else if (R == "I50") {
    Prod().detExport.New().nDraw = Str("nDraw");
  } else if (R == "I52") {
    // Completes the entry that I50 opened instead of adding one.
    TdetExportCollectionItem& E = Prod().detExport.Last();
    E.nRE = Str("nRE");
    E.chNFe = Str("chNFe");
    E.qExport = Dec("qExport");
  } else if (R == "I80") {
    TRastroCollectionItem& Ra = Prod().rastro.New();
    Ra.nLote = Str("nLote");
    Ra.qLote = Dec("qLote");
    Ra.dFab = Dat("dFab");
    Ra.dVal = Dat("dVal");
    Ra.cAgreg = Str("cAgreg");
  } else if (R == "J" || R == "JA") {
    TveicProd& V = Prod().veicProd;
    V.tpOP = TextoParaTipoOperacao(ok, Str("tpOp"));
    V.chassi = Str("chassi");
    V.cCor = Str("cCor");
    V.xCor = Str("xCor");
    V.pot = Str("pot");
    V.Cilin = Str("Cilin");
    V.pesoL = Str("pesoL");
    V.pesoB = Str("pesoB");
    V.nSerie = Str("nSerie");
    V.tpComb = Str("tpComb");
    V.nMotor = Str("nMotor");
    V.CMT = Str("CMT");
    V.dist = Str("dist");
    V.anoMod = Int("anoMod");
    V.anoFab = Int("anoFab");
    V.tpPint = Str("tpPint");
    V.tpVeic = Int("tpVeic");
    V.espVeic = Int("espVeic");
    V.VIN = Str("VIN");
    V.condVeic = TextoParaCondicaoVeiculo(ok, Str("condVeic"));
    V.cMod = Str("cMod");
    V.cCorDENATRAN = Str("cCorDENATRAN");
    V.lota = Int("lota");
    V.tpRest = Int("tpRest");
  } else if (R == "K") {
    TmedCollectionItem& M = Prod().med.New();
    // From 4.00 on, lot and dates are read from the I80 records, and K keeps the price and gains
    // the registration fields.
    if (Abaixo(4.0)) {
      M.nLote = Str("nLote");
      M.qLote = Dec("qLote");
      M.dFab = Dat("dFab");
      M.dVal = Dat("dVal");
    }
    M.vPMC = Dec("vPMC");
    if (!Abaixo(4.0)) {
      M.cProdANVISA = Str("cProdANVISA");
      M.xMotivoIsencao = Str("xMotivoIsencao");
    }
  } else if (R == "L") {
    TarmaCollectionItem& A = Prod().arma.New();
    A.tpArma = TextoParaTipoArma(ok, Str("tpArma"));
    // serial and barrel numbers are text: "0075A" stays "0075A"
    A.nSerie = Str("nSerie");
    A.nCano = Str("nCano");
    A.descr = Str("descr");
  } else if (R == "L01" || R == "LA") {
    TComb& C = Prod().comb;
    C.cProdANP = Int("cProdANP");
    // 4.00 replaces this one percentage by the product description and the separate shares read
    // below.
    if (Abaixo(4.0)) C.pMixGN = Dec("pMixGN");
    if (!Abaixo(4.0)) {
      C.descANP = Str("descANP");
      C.pGLP = Dec("pGLP");
      C.pGNn = Dec("pGNn");
      C.pGNi = Dec("pGNi");
      C.vPart = Dec("vPart");
    }
    C.CODIF = Esp("CODIF");
    C.qTemp = Dec("qTemp");
    C.UFcons = Str("UFCons");
  } else if (R == "L105" || R == "LA07") {
    TCIDE& C = Prod().comb.CIDE;
    C.qBCProd = Dec("qBCprod");
    C.vAliqProd = Dec("vAliqProd");
    C.vCIDE = Dec("vCIDE");
  } else if (R == "LA1" || R == "LA11") {
    Tencerrante& E = Prod().comb.encerrante;
    E.nBico = Int("nBico");
    E.nBomba = Int("nBomba");
    E.nTanque = Int("nTanque");
    E.vEncIni = Dec("vEncIni");
    E.vEncFin = Dec("vEncFin");
  } else if (R == "LB") {
    Prod().nRECOPI = Str("nRECOPI");
  } else if (R == "L109") {
    TICMSComb& C = Prod().comb.ICMS;
    C.vBCICMS = Dec("vBCICMS");
    C.vICMS = Dec("vICMS");
    C.vBCICMSST = Dec("vBCICMSST");
    C.vICMSST = Dec("vICMSST");
  } else if (R == "L114") {
    TICMSInter& C = Prod().comb.ICMSInter;
    C.vBCICMSSTDest = Dec("vBCICMSSTDest");
    C.vICMSSTDest = Dec("vICMSSTDest");
  } else if (R == "L117") {
    TICMSCons& C = Prod().comb.ICMSCons;
    C.vBCICMSSTCons = Dec("vBCICMSSTCons");
    C.vICMSSTCons = Dec("vICMSSTCons");
    C.UFcons = Str("UFcons");
  }
}

namespace {
// Lists the ICMS records that share one branch of LerRegistroImposto. A new one has to be added
// here, or its line would be passed over without error.
bool EhRegistroICMS(const std::string& R) {
  static const char* const kICMS[] = {"N02",  "N03",  "N04",  "N05",  "N06",  "N07",
                                      "N08",  "N09",  "N10",  "N10A", "N10B", "N10C",
                                      "N10D", "N10E", "N10F", "N10G", "N10H"};
  for (const char* r : kICMS)
    if (R == r) return true;
  return false;
}
}  // namespace

// Reads the tax records M to UA, which write to the last item; with no item open, the list's error
// reaches LerRegistro and is given its place in the file.
void TNFeRTXT::LerRegistroImposto() {
  bool ok = false;
  const std::string& R = ID;
  auto Imposto = [&]() -> TImposto& { return NFe.Det.Last().Imposto; };
  if (R == "M") {
    Imposto().vTotTrib = Dec("vTotTrib");
  } else if (EhRegistroICMS(R)) {
    // Asks for the fields of every ICMS variant at once. Those the record's layout lacks come back
    // empty or zero, so one block serves all variants, but a second ICMS record in the same item
    // also resets what the first had set.
    TICMS& I = Imposto().ICMS;
    I.orig = CodigoParaOrigemMercadoria(ok, Str("orig"));
    I.CST = CodigoParaCSTIcms(ok, Str("CST"));
    I.CSOSN = CodigoParaCSOSNIcms(ok, Str("CSOSN"));
    I.modBC = CodigoParaDeterminacaoBaseIcms(ok, Str("modBC"));
    I.pRedBC = Dec("pRedBC");
    I.vBC = Dec("vBC");
    I.pICMS = Dec("pICMS");
    I.vICMSOp = Dec("vICMSOp");
    I.pDif = Dec("pDif");
    I.vICMSDif = Dec("vICMSDif");
    I.vICMS = Dec("vICMS");
    I.modBCST = CodigoParaDeterminacaoBaseIcmsST(ok, Str("modBCST"));
    I.pMVAST = Dec("pMVAST");
    I.pRedBCST = Dec("pRedBCST");
    I.vBCST = Dec("vBCST");
    I.pICMSST = Dec("pICMSST");
    I.vICMSST = Dec("vICMSST");
    I.UFST = Str("UFST");
    I.pBCOp = Dec("pBCOp");
    I.vBCSTRet = Dec("vBCSTRet");
    I.vICMSSTRet = Dec("vICMSSTRet");
    I.motDesICMS = CodigoParaMotivoDesoneracaoICMS(ok, Str("motDesICMS"));
    I.pCredSN = Dec("pCredSN");
    I.vCredICMSSN = Dec("vCredICMSSN");
    I.vBCSTDest = Dec("vBCSTDest");
    I.vICMSSTDest = Dec("vICMSSTDest");
    I.vICMSDeson = Dec("vICMSDeson");
    if (!Abaixo(4.0)) {
      I.pFCP = Dec("pFCP");
      I.vFCP = Dec("vFCP");
      I.vBCFCP = Dec("vBCFCP");
      I.vBCFCPST = Dec("vBCFCPST");
      I.pFCPST = Dec("pFCPST");
      I.vFCPST = Dec("vFCPST");
      I.pST = Dec("pST");
      I.vICMSSubstituto = Dec("vICMSSubstituto");
      I.vBCFCPSTRet = Dec("vBCFCPSTRet");
      I.pFCPSTRet = Dec("pFCPSTRet");
      I.vFCPSTRet = Dec("vFCPSTRet");
      I.pRedBCEfet = Dec("pRedBCEfet");
      I.vBCEfet = Dec("vBCEfet");
      I.pICMSEfet = Dec("pICMSEfet");
      I.vICMSEfet = Dec("vICMSEfet");
    }
    // The same CST number has two meanings and only the record tells them apart: code 10 read from
    // N10A becomes cstPart10, while from N03 it stays cst10. N10B does likewise for 41 and 60.
    // This must come after CST has been read.
    if (R == "N10A") {
      if (I.CST == TpcnCSTIcms::cst10) I.CST = TpcnCSTIcms::cstPart10;
      if (I.CST == TpcnCSTIcms::cst90) I.CST = TpcnCSTIcms::cstPart90;
    } else if (R == "N10B") {
      if (I.CST == TpcnCSTIcms::cst41) I.CST = TpcnCSTIcms::cstRep41;
      if (I.CST == TpcnCSTIcms::cst60) I.CST = TpcnCSTIcms::cstRep60;
    }
  } else if (R == "NA") {
    TICMSUFDest& U = Imposto().ICMSUFDest;
    U.vBCUFDest = Dec("vBCUFDest");
    if (!Abaixo(4.0)) U.vBCFCPUFDest = Dec("vBCFCPUFDest");
    U.pFCPUFDest = Dec("pFCPUFDest");
    U.vFCPUFDest = Dec("vFCPUFDest");
    U.pICMSUFDest = Dec("pICMSUFDest");
    U.pICMSInter = Dec("pICMSInter");
    U.pICMSInterPart = Dec("pICMSInterPart");
    U.vICMSUFDest = Dec("vICMSUFDest");
    U.vICMSUFRemet = Dec("vICMSUFRemet");
  } else if (R == "O") {
    TIPI& I = Imposto().IPI;
    if (Abaixo(4.0)) I.clEnq = Str("clEnq");
    I.CNPJProd = Str("CNPJProd");
    I.cSelo = Str("cSelo");
    I.qSelo = Int("qSelo");
    I.cEnq = Str("cEnq");
  } else if (R == "O07") {
    // O07 brings the code and value, and a following O10 or O11 the base and rate or quantity and
    // unit value. O08 has a code alone.
    TIPI& I = Imposto().IPI;
    I.CST = CodigoParaCstIpi(ok, Str("CST"));
    I.vIPI = Dec("vIPI");
  } else if (R == "O08") {
    Imposto().IPI.CST = CodigoParaCstIpi(ok, Str("CST"));
  } else if (R == "O10" || R == "O11") {
    TIPI& I = Imposto().IPI;
    if (R == "O10") {
      I.vBC = Dec("vBC");
      I.pIPI = Dec("pIPI");
    } else {
      I.qUnid = Dec("qUnid");
      I.vUnid = Dec("vUnid");
    }
    // the value of O07 stays unless this record gives one of its own
    const TDecimal v = Dec("vIPI");
    if (!v.IsZero()) I.vIPI = v;
  } else if (R == "P") {
    TII& I = Imposto().II;
    I.vBc = Dec("vBC");
    I.vDespAdu = Dec("vDespAdu");
    I.vII = Dec("vII");
    I.vIOF = Dec("vIOF");
  } else if (R == "Q02" || R == "Q03" || R == "Q04" || R == "Q05") {
    TPIS& P = Imposto().PIS;
    P.CST = CodigoParaCstPis(ok, Str("CST"));
    if (R == "Q02") {
      P.vBC = Dec("vBC");
      P.pPIS = Dec("pPIS");
    } else if (R == "Q03") {
      P.qBCProd = Dec("qBCProd");
      P.vAliqProd = Dec("vAliqProd");
    }
    // Q04 carries only the CST, so the value is left as it was. After Q05, the base and rate come
    // in Q07, or the quantities in Q10.
    if (R != "Q04") P.vPIS = Dec("vPIS");
  } else if (R == "Q07" || R == "Q10") {
    TPIS& P = Imposto().PIS;
    if (R == "Q07") {
      P.vBC = Dec("vBC");
      P.pPIS = Dec("pPIS");
    } else {
      P.qBCProd = Dec("qBCProd");
      P.vAliqProd = Dec("vAliqProd");
    }
    // Q05 gave the value already; a line without one keeps it
    const TDecimal v = Dec("vPIS");
    if (!v.IsZero()) P.vPIS = v;
  } else if (R == "R" || R == "R02" || R == "R04") {
    TPISST& P = Imposto().PISST;
    if (R == "R02") {
      P.vBc = Dec("vBC");
      P.pPis = Dec("pPIS");
    } else if (R == "R04") {
      P.qBCProd = Dec("qBCProd");
      P.vAliqProd = Dec("vAliqProd");
    }
    const TDecimal v = Dec("vPIS");
    // R sets the value even when it is zero, while R02 and R04 replace it only when they carry
    // one. An R with 12.00 followed by an R02 without value keeps 12.00.
    if (R == "R" || !v.IsZero()) P.vPIS = v;
  } else if (R == "S02" || R == "S03" || R == "S04" || R == "S05") {
    TCOFINS& C = Imposto().COFINS;
    C.CST = CodigoParaCstCofins(ok, Str("CST"));
    if (R == "S02") {
      C.vBC = Dec("vBC");
      C.pCOFINS = Dec("pCOFINS");
    } else if (R == "S03") {
      C.qBCProd = Dec("qBCProd");
      C.vAliqProd = Dec("vAliqProd");
    }
    // For S05 the value is taken here; S07 and S09 then add only base and rate, or quantity and
    // unit rate.
    if (R != "S04") C.vCOFINS = Dec("vCOFINS");
  } else if (R == "S07") {
    TCOFINS& C = Imposto().COFINS;
    C.vBC = Dec("vBC");
    C.pCOFINS = Dec("pCOFINS");
  } else if (R == "S09") {
    TCOFINS& C = Imposto().COFINS;
    C.qBCProd = Dec("qBCProd");
    C.vAliqProd = Dec("vAliqProd");
  } else if (R == "T") {
    Imposto().COFINSST.vCOFINS = Dec("vCOFINS");
  } else if (R == "T02") {
    TCOFINSST& C = Imposto().COFINSST;
    C.vBC = Dec("vBC");
    C.pCOFINS = Dec("pCOFINS");
  } else if (R == "T04") {
    TCOFINSST& C = Imposto().COFINSST;
    C.qBCProd = Dec("qBCProd");
    C.vAliqProd = Dec("vAliqProd");
  } else if (R == "U") {
    TISSQN& I = Imposto().ISSQN;
    I.vBC = Dec("vBC");
    I.vAliq = Dec("vAliq");
    I.vISSQN = Dec("vISSQN");
    I.cMunFG = Int("cMunFG");
    I.cListServ = Str("cListServ");
    I.vDeducao = Dec("vDeducao");
    I.vOutro = Dec("vOutro");
    I.vDescIncond = Dec("vDescIncond");
    I.vDescCond = Dec("vDescCond");
    I.vISSRet = Dec("vISSRet");
    I.indISS = CodigoParaIndISS(ok, Str("indISS"));
    I.cServico = Str("cServico");
    I.cMun = Int("cMun");
    I.cPais = Int("cPais");
    I.nProcesso = Str("nProcesso");
    I.indIncentivo = CodigoParaIndIncentivo(ok, Str("indIncentivo"));
    I.cSitTrib = CodigoParaISSQNcSitTrib(ok, Str("cSitTrib"));
  } else if (R == "UA") {
    TDetCollectionItem& D = NFe.Det.Last();
    D.pDevol = Dec("pDevol");
    // 3.10 keeps the returned IPI in this record too
    const TDecimal v = Dec("vIPIDevol");
    // Other layouts give the value in UA03 or UA3, so a UA record without one must not clear it.
    if (!v.IsZero()) D.vIPIDevol = v;
  } else if (R == "UA03" || R == "UA3") {
    NFe.Det.Last().vIPIDevol = Dec("vIPIDevol");
  }
}

// Reads the records after the items: totals, transport, billing, payment, additional information
// and the closing groups. List records add an entry, and those that complete one write to the
// last.
void TNFeRTXT::LerRegistroFinal() {
  bool ok = false;
  const std::string& R = ID;
  TICMSTot& Tot = NFe.Total.ICMSTot;
  TTransp& Transp = NFe.Transp;
  if (R == "W02") {
    Tot.vBC = Dec("vBC");
    Tot.vICMS = Dec("vICMS");
    Tot.vICMSDeson = Dec("vICMSDeson");
    // This and the other fields found only in newer layouts need no version test: where the layout
    // lacks them they read as zero.
    Tot.vFCP = Dec("vFCP");
    Tot.vBCST = Dec("vBCST");
    Tot.vST = Dec("vST");
    Tot.vFCPST = Dec("vFCPST");
    Tot.vFCPSTRet = Dec("vFCPSTRet");
    Tot.vProd = Dec("vProd");
    Tot.vFrete = Dec("vFrete");
    Tot.vSeg = Dec("vSeg");
    Tot.vDesc = Dec("vDesc");
    Tot.vII = Dec("vII");
    Tot.vIPI = Dec("vIPI");
    Tot.vIPIDevol = Dec("vIPIDevol");
    Tot.vPIS = Dec("vPIS");
    Tot.vCOFINS = Dec("vCOFINS");
    Tot.vOutro = Dec("vOutro");
    Tot.vNF = Dec("vNF");
    Tot.vTotTrib = Dec("vTotTrib");
  } else if (R == "W04C") {
    Tot.vFCPUFDest = Dec("vFCPUFDest");
  } else if (R == "W04E") {
    Tot.vICMSUFDest = Dec("vICMSUFDest");
  } else if (R == "W04G") {
    Tot.vICMSUFRemet = Dec("vICMSUFRemet");
  } else if (R == "W17") {
    TISSQNtot& I = NFe.Total.ISSQNtot;
    I.vServ = Dec("vServ");
    I.vBC = Dec("vBC");
    I.vISS = Dec("vISS");
    I.vPIS = Dec("vPIS");
    I.vCOFINS = Dec("vCOFINS");
    I.dCompet = Dat("dCompet");
    I.vDeducao = Dec("vDeducao");
    I.vOutro = Dec("vOutro");
    I.vDescIncond = Dec("vDescIncond");
    I.vDescCond = Dec("vDescCond");
    I.vISSRet = Dec("vISSRet");
    I.cRegTrib = CodigoParaRegTribISSQN(ok, Str("cRegTrib"));
  } else if (R == "W23") {
    TretTrib& T = NFe.Total.retTrib;
    T.vRetPIS = Dec("vRetPIS");
    T.vRetCOFINS = Dec("vRetCOFINS");
    T.vRetCSLL = Dec("vRetCSLL");
    T.vBCIRRF = Dec("vBCIRRF");
    T.vIRRF = Dec("vIRRF");
    T.vBCRetPrev = Dec("vBCRetPrev");
    T.vRetPrev = Dec("vRetPrev");
  } else if (R == "X") {
    Transp.modFrete = TextoParaModalidadeFrete(ok, Str("modFrete"));
  } else if (R == "X03") {
    TTransporta& T = Transp.Transporta;
    T.xNome = Str("xNome");
    T.IE = Str("IE");
    T.xEnder = Str("xEnder");
    T.xMun = Str("xMun");
    T.UF = Str("UF");
  } else if (R == "X04") {
    Transp.Transporta.CNPJCPF = Str("CNPJ");
  } else if (R == "X05") {
    Transp.Transporta.CNPJCPF = Str("CPF");
  } else if (R == "X11") {
    TretTransp& T = Transp.retTransp;
    T.vServ = Dec("vServ");
    T.vBCRet = Dec("vBCRet");
    T.pICMSRet = Dec("pICMSRet");
    T.vICMSRet = Dec("vICMSRet");
    T.CFOP = Esp("CFOP");
    // the municipality must be a number: an empty or other text is a field error
    const std::string cMunFG = Str("cMunFG");
    // Int would take an empty field as 0, so the text is checked by hand. At most nine digits are
    // allowed, and 999999999 fits an int, so stoi cannot overflow.
    if (!SoDigitos(cMunFG) || cMunFG.size() > 9) ErroCampo("cMunFG", cMunFG);
    T.cMunFG = std::stoi(cMunFG);
  } else if (R == "X18") {
    TveicTransp& V = Transp.veicTransp;
    V.placa = Str("placa");
    V.UF = Str("UF");
    V.RNTC = Str("RNTC");
  } else if (R == "X22") {
    TreboqueCollectionItem& Rb = Transp.Reboque.New();
    Rb.placa = Str("placa");
    Rb.UF = Str("UF");
    Rb.RNTC = Str("RNTC");
    // 3.10 names wagon and ferry in the trailer record
    const std::string Vagao = Str("vagao"), Balsa = Str("balsa");
    // Set only when given, so that a later trailer without them does not clear the value of an
    // earlier one.
    if (!Vagao.empty()) Transp.vagao = Vagao;
    if (!Balsa.empty()) Transp.balsa = Balsa;
  } else if (R == "X25A") {
    Transp.vagao = Str("vagao");
  } else if (R == "X25B") {
    Transp.balsa = Str("balsa");
  } else if (R == "X26") {
    TVolCollectionItem& V = Transp.Vol.New();
    V.qVol = Int("qVol");
    V.esp = Str("esp");
    V.marca = Str("marca");
    V.nVol = Str("nVol");
    V.pesoL = Dec("pesoL");
    V.pesoB = Dec("pesoB");
  } else if (R == "X33") {
    // The seal goes to the last volume, so its X26 must come before it.
    Transp.Vol.Last().Lacres.New().nLacre = Str("nLacre");
  } else if (R == "Y02") {
    TFat& F = NFe.Cobr.Fat;
    F.nFat = Str("nFat");
    F.vOrig = Dec("vOrig");
    F.vDesc = Dec("vDesc");
    F.vLiq = Dec("vLiq");
  } else if (R == "Y07") {
    TDupCollectionItem& D = NFe.Cobr.Dup.New();
    D.nDup = Str("nDup");
    D.dVenc = Dat("dVenc");
    D.vDup = Dec("vDup");
  } else if (R == "YA01") {
    TpagCollectionItem& P = NFe.pag.New();
    P.indPag = CodigoParaIndicadorPagamento(ok, Str("indPag"));
    P.tPag = CodigoParaFormaPagamento(ok, Str("tPag"));
    P.xPag = Str("xPag");
    P.vPag = Dec("vPag");
  } else if (R == "YA04") {
    // Completes the payment YA01 opened with its card data. The integration type comes from the
    // fixed code 1, not from a field of the record.
    TpagCollectionItem& P = NFe.pag.Last();
    P.tpIntegra = CodigoParaTpIntegra(ok, "1");
    P.CNPJ = Str("CNPJ");
    P.tBand = CodigoParaBandeiraCartao(ok, Str("tBand"));
    P.cAut = Str("cAut");
  } else if (R == "YA") {
    if (!Abaixo(4.0)) return;  // in 4.00 it only opens the payment group
    // Before 4.00 one record holds the whole payment, card data included, and the integration type
    // is read from the field named card.
    TpagCollectionItem& P = NFe.pag.New();
    P.tPag = CodigoParaFormaPagamento(ok, Str("tPag"));
    P.vPag = Dec("vPag");
    P.tpIntegra = CodigoParaTpIntegra(ok, Str("card"));
    P.CNPJ = Str("CNPJ");
    P.tBand = CodigoParaBandeiraCartao(ok, Str("tBand"));
    P.cAut = Str("cAut");
  } else if (R == "YA09") {
    // The change belongs to the payment list as a whole, not to one of its entries.
    NFe.pag.vTroco = Dec("vTroco");
  } else if (R == "Z") {
    NFe.InfAdic.infAdFisco = Str("infAdFisco");
    NFe.InfAdic.infCpl = Str("infCpl");
  } else if (R == "Z04") {
    TobsContCollectionItem& O = NFe.InfAdic.obsCont.New();
    O.xCampo = Str("xCampo");
    O.xTexto = Str("xTexto");
  } else if (R == "Z07") {
    TobsFiscoCollectionItem& O = NFe.InfAdic.obsFisco.New();
    O.xCampo = Str("xCampo");
    O.xTexto = Str("xTexto");
  } else if (R == "Z10") {
    TprocRefCollectionItem& P = NFe.InfAdic.procRef.New();
    P.nProc = Str("nProc");
    P.indProc = CodigoParaIndicadorProcesso(ok, Str("indProc"));
  } else if (R == "ZA") {
    TExporta& E = NFe.exporta;
    E.UFembarq = Str("UFembarq");
    E.xLocEmbarq = Str("xLocEmbarq");
    E.UFSaidaPais = Str("UFSaidaPais");
    E.xLocExporta = Str("xLocExporta");
    E.xLocDespacho = Str("xLocDespacho");
  } else if (R == "ZB") {
    NFe.compra.xNEmp = Str("xNEmp");
    NFe.compra.xPed = Str("xPed");
    NFe.compra.xCont = Str("xCont");
  } else if (R == "ZC") {
    TCana& C = NFe.cana;
    C.safra = Str("safra");
    C.ref = Str("ref");
    C.qTotMes = Dec("qTotMes");
    C.qTotAnt = Dec("qTotAnt");
    C.qTotGer = Dec("qTotGer");
    C.vFor = Dec("vFor");
    C.vTotDed = Dec("vTotDed");
    C.vLiqFor = Dec("vLiqFor");
  } else if (R == "ZC04") {
    TForDiaCollectionItem& F = NFe.cana.fordia.New();
    F.dia = Int("dia");
    F.qtde = Dec("qtde");
  } else if (R == "ZC10") {
    TDeducCollectionItem& D = NFe.cana.deduc.New();
    D.xDed = Str("xDed");
    D.vDed = Dec("vDed");
  } else if (R == "ZD01") {
    TinfRespTec& T = NFe.infRespTec;
    T.CNPJ = Str("CNPJ");
    T.xContato = Str("xContato");
    T.email = Str("email");
    T.fone = Str("fone");
  } else if (R == "ZD07") {
    // Fills the same group as ZD01 without touching the fields that record sets.
    NFe.infRespTec.idCSRT = Int("idCSRT");
    NFe.infRespTec.hashCSRT = Str("hashCSRT");
  }
}
