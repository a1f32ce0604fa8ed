/*
 * Checks the text, Base64 and number helpers with tables of input and expected output, each row
 * traced by name or text so that a failure tells which one broke. Two tables of the code under
 * test are compared with outside programs run through popen: iconv for Windows-1252 and python3
 * for the HTML names. Both programs must be on the path; without them the lists come back empty
 * and the closing checks on refused bytes and on the name count fail. The tests share no state and
 * can run in any order.
 */
#include "platform/ZUZaUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

// iconv's UTF-8 for each of the bytes 0-255; nullopt for the bytes it refuses. The code page is
// single-byte, so each input byte gives exactly one character of output, and iconv writes what it
// converted before stopping at a refused byte: a few runs cover all 256.
std::vector<std::optional<std::string>> IconvDosBytes(const std::filesystem::path& dir) {
  // Every entry starts as nullopt, so a byte that is refused, or never reached because popen
  // failed, needs no marking.
  std::vector<std::optional<std::string>> resultado(256);
  auto entrada = dir / "bytes.bin";
  int inicio = 0;
  while (inicio < 256) {
    {
      // The inner block closes the stream, which flushes the file before iconv opens it. Each run
      // truncates the file and writes only the bytes from inicio on.
      std::ofstream f(entrada, std::ios::binary);
      for (int b = inicio; b < 256; ++b) f.put(static_cast<char>(b));
    }
    // A refused byte is an expected outcome here, so iconv's complaint is discarded and only its
    // exit status counts.
    std::string cmd = "iconv -f CP1252 -t UTF-8 < '" + entrada.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) break;
    std::string out;
    char buf[256];
    // Appending by length matters: byte 0 converts to a NUL, which would end a C string at the
    // first character.
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    // split the output into one character per input byte
    int b = inicio;
    // b advances once per character while i advances by its byte length, taken from the lead byte.
    // Byte 0x80 comes out as E2 82 AC, so i moves by 3 and b by 1. After the loop b is the first
    // byte without output.
    for (std::size_t i = 0; i < out.size(); ++b) {
      std::size_t len = 1;
      auto c = static_cast<unsigned char>(out[i]);
      if (c >= 0xF0)
        len = 4;
      else if (c >= 0xE0)
        len = 3;
      else if (c >= 0xC0)
        len = 2;
      resultado[static_cast<std::size_t>(b)] = out.substr(i, len);
      i += len;
    }
    // A zero status means everything up to 255 was converted. Otherwise the next run starts past
    // the refused byte: the first stops at 129 and the second begins at 130. Since b is at least
    // inicio, each round moves forward and the loop ends even if iconv writes nothing.
    if (rc == 0) break;
    inicio = b + 1;  // byte b was refused
  }
  return resultado;
}

TEST(Win1252, AllBytesAgreeWithIconv) {
  // The process id keeps test processes running at the same time from overwriting each other's
  // input file.
  auto dir = std::filesystem::temp_directory_path() / ("zuza_iconv_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto referencia = IconvDosBytes(dir);
  // The directory goes before the first check, so a failed expectation leaves nothing behind.
  std::filesystem::remove_all(dir);
  std::string recusados;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    std::string byte(1, static_cast<char>(b));
    std::string nosso = Win1252ParaUTF8(byte);
    const auto& ref = referencia[static_cast<std::size_t>(b)];
    if (ref) {
      EXPECT_EQ(nosso, *ref);
    } else {
      // undefined in the code page: kept as the C1 control of the same number
      recusados += std::to_string(b) + " ";
      EXPECT_EQ(nosso, CodigoParaUTF8(static_cast<char32_t>(b)));
    }
    EXPECT_TRUE(UTF8Valido(nosso));
    // This must hold for the undefined bytes too: 129 becomes U+0081 (C2 81) and has to come back
    // as the single byte 0x81, not as "?".
    EXPECT_EQ(UTF8ParaWin1252(nosso), byte) << "round trip";
  }
  // Pins the exact refusals. Without it, a reference that came back empty or partial would only be
  // compared with the C1 rule.
  EXPECT_EQ(recusados, "129 141 143 144 157 ");
}

TEST(Win1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string win1252;
  };
  const Row rows[] = {
      {"latin letters map to one byte", "ação", "a\xE7\xE3o"},
      {"euro sign from the 80-9F block", "€", "\x80"},
      {"character missing from the code page", "\xE2\x88\x9A", "?"},  // square root
      {"four-byte character is one question mark", "\xF0\x9F\x98\x80", "?"},
      {"malformed byte is one question mark each", "a\xC3", "a?"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UTF8ParaWin1252(row.utf8), row.win1252);
  }
}

TEST(UTF8, Validity) {
  struct Row {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // The overlong rows both carry the bits of "/" (2F) in two and three bytes; ED A0 80 would be
  // U+D800 and F4 90 80 80 would be U+110000, the first value past the limit. The lone byte's
  // literal is split because "\xE7a" would be read as one longer hex escape.
  const Row rows[] = {
      {"empty text", "", true},
      {"two, three and four byte forms", "\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"lone Windows-1252 byte",
       "a\xE7"
       "a",
       false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three-byte form", "\xE0\x80\xAF", false},
      {"surrogate half", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"truncated at the end", "\xE2\x82", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UTF8Valido(row.bytes), row.valid);
  }
  // The same word in both encodings: E7 opens a three-byte form but E3 cannot continue it, so the
  // bytes are read as Windows-1252. The next text is valid UTF-8 and is kept.
  EXPECT_EQ(TextoParaUTF8("ma\xE7\xE3"), "maçã");
  EXPECT_EQ(TextoParaUTF8("maçã"), "maçã");
}

TEST(Texto, RemoverAcentos) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  // Blanks are counted per character, not per byte: in "5€ ©" the three-byte euro gives one, the
  // existing blank stays and the © gives one, three in all.
  const Row rows[] = {
      {"portuguese letters", "ÁÀÂÃÄ áàâãä ÉÊ éê Í í ÓÔÕ óôõ Úü ú Çç Ññ",
       "AAAAA aaaaa EE ee I i OOO ooo Uu u Cc Nn"},
      {"ordinals and ligatures", "Nº 1ª Æß", "No 1a AEss"},
      {"tab and other controls become blanks, line breaks stay",
       "a\tb\x01"
       "c\r\nd\be",
       "a b c\r\nd\be"},
      {"symbols become one blank each", "R$ 5€ ©", "R$ 5   "},
      {"typographic quotes and dashes fold", "“x” ‘y’ a–b…", "\"x\" 'y' a-b..."},
      {"malformed byte becomes a blank",
       "a\xE7"
       "b",
       "a b"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RemoverAcentos(row.in), row.out);
  }
}

TEST(Texto, SoLatin1KeepsTheAccentsAndFoldsWhatLiesBeyond) {
  EXPECT_EQ(SoLatin1("Avenida São João, nº 120 — Piauí “x” …"),
            "Avenida São João, nº 120 - Piauí \"x\" ...");
  // ÿ is U+00FF, the last character of Latin-1, and stays. The euro sign lies beyond it and
  // becomes a blank next to the one already there, hence two after the 5.
  EXPECT_EQ(SoLatin1("Œuvre ÿ 5€ a\tb\r\n"), "OEuvre ÿ 5  a b\r\n");
}

TEST(Texto, SmallHelpers) {
  EXPECT_EQ(SomenteNumeros("12.345.678/0001-95"), "12345678000195");
  EXPECT_TRUE(EhNumerico("0123"));
  EXPECT_FALSE(EhNumerico(""));
  EXPECT_FALSE(EhNumerico("12 3"));
  EXPECT_FALSE(EhNumerico("-1"));

  EXPECT_EQ(PreencherEsquerda("7", 3, '0'), "007");
  // "ção" has 3 characters in 5 bytes; a width measured in bytes would add nothing.
  EXPECT_EQ(PreencherEsquerda("ção", 5), "  ção") << "width counts characters, not bytes";
  EXPECT_EQ(PreencherEsquerda("12345", 3, '0'), "12345") << "never cuts";
  EXPECT_EQ(PreencherDireita("ab", 4, '.'), "ab..");

  EXPECT_EQ(SubstituirTexto("%TAG% e %tag% e %TAG%", "%TAG%", "x"), "x e %tag% e x");
  // Rescanning would find a new "a" in each replacement and never finish.
  EXPECT_EQ(SubstituirTexto("aaa", "a", "aa"), "aaaaaa") << "replaced text is not rescanned";
  EXPECT_EQ(SubstituirTexto("abc", "", "x"), "abc");

  EXPECT_EQ(Trim("\r\n\t a b \x01"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim(" ção "), "ção") << "UTF-8 bytes are not blanks";

  EXPECT_EQ(TextoEntre("<a><cStat>100</cStat></a>", "<cStat>", "</cStat>"), "100");
  EXPECT_EQ(TextoEntre("<cStat>100", "<cStat>", "</cStat>"), "");
  // The text opens with a "</b>" that precedes the first "<b>"; searching for the end from the
  // beginning of the text would pick that one.
  EXPECT_EQ(TextoEntre("x</b><b>1</b>", "<b>", "</b>"), "1") << "end searched after the start";
}

TEST(Texto, CaseOfPortugueseText) {
  // ÿ and œ have capitals outside Latin-1 (U+0178 and U+0152), so a fixed distance between small
  // and capital letters does not cover them.
  EXPECT_EQ(Maiusculas("ação é órgão ü ÿ œ"), "AÇÃO É ÓRGÃO Ü Ÿ Œ");
  // × (U+00D7) sits among the Latin-1 capitals, and the usual step of 0x20 would turn it into ÷. ß
  // is already a small letter.
  EXPECT_EQ(Minusculas("AÇÃO É ÓRGÃO × ß"), "ação é órgão × ß");
  EXPECT_EQ(Maiusculas("a\xE7"), "A\xE7") << "malformed bytes pass through";
  EXPECT_TRUE(TextoIgualSemCaixa("Produção", "PRODUÇÃO"));
  // Only case is folded; a missing accent still makes the texts differ.
  EXPECT_FALSE(TextoIgualSemCaixa("Producao", "PRODUÇÃO"));
  EXPECT_LT(CompararTextoSemCaixa("abc", "ABD"), 0);
}

TEST(XmlTexto, EntitiesEncodeAndDecodeOnce) {
  EXPECT_EQ(CodificarEntidadesXML("a<b>&\"c'd é"), "a&lt;b&gt;&amp;&quot;c&#39;d é");
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  // Decoding is a single pass: "&amp;lt;" yields "&lt;" and its result is not looked at again,
  // otherwise escaped markup would turn into markup. Whatever cannot be decoded comes back byte
  // for byte, including the "&".
  const Row rows[] = {
      {"five xml entities", "&amp;&lt;&gt;&quot;&apos;&#39;", "&<>\"''"},
      {"each entity decoded once", "&amp;lt;", "&lt;"},
      {"double escaped ampersand", "&amp;amp;", "&amp;"},
      {"decimal reference", "&#45;&#233;", "-é"},
      {"hex reference names the unicode character", "&#xE9;&#x20AC;&#X1F600;",
       "é€\xF0\x9F\x98\x80"},
      {"named latin letters", "&ccedil;&atilde;&Otilde;&nbsp;", "çãÕ\xC2\xA0"},
      {"reference without semicolon stays", "&#233 x", "&#233 x"},
      {"reference with bad digits stays", "&#xZZ; &#12a;", "&#xZZ; &#12a;"},
      {"reference to no character stays", "&#0; &#xD800; &#x110000;", "&#0; &#xD800; &#x110000;"},
      {"unknown name stays", "&foo; & alone", "&foo; & alone"},
      {"empty reference stays", "&; &#; &#x;", "&; &#; &#x;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DecodificarEntidadesXML(row.in), row.out);
  }
  const std::string original = "R&D <x> \"q\" 'a' ção";
  EXPECT_EQ(DecodificarEntidadesXML(CodificarEntidadesXML(original)), original);
}

// Before a parser reads a text: the HTML names XML lacks become characters, the XML ones and
// the references stay, a stray "&" becomes "&amp;"; twice is once.
TEST(XmlTexto, HtmlEntitiesAreDecodedBeforeParsingButNeverTheXmlOnes) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  // "&#1;" is escaped although it is well formed, since XML 1.0 does not allow U+0001 even as a
  // reference. In the Latin-1 document the numbers are the code points: ç is 231, ã is 227 and the
  // non-breaking space is 160.
  const Row rows[] = {
      {"latin letters and a non-breaking space", "Informa&ccedil;&atilde;o&nbsp;inv&aacute;lida",
       "Informação\xC2\xA0inválida"},
      {"symbols and specials of html 4", "&euro; &ndash; &hellip; &Omega; &rsquo;", "€ – … Ω ’"},
      {"the five xml entities stay", "&amp;&lt;&gt;&quot;&apos;", "&amp;&lt;&gt;&quot;&apos;"},
      {"an escaped entity stays escaped", "&amp;ccedil; &amp;amp;", "&amp;ccedil; &amp;amp;"},
      {"references stay", "&#231;&#xE7;", "&#231;&#xE7;"},
      {"a stray ampersand becomes text", "Tom & Filhos", "Tom &amp; Filhos"},
      {"unknown names and bad references become text", "&foo; &#xZZ; &#0; &#1; &;",
       "&amp;foo; &amp;#xZZ; &amp;#0; &amp;#1; &amp;;"},
      {"markup is not touched", "<a b=\"&eacute;\">x</a>", "<a b=\"é\">x</a>"},
      {"a document in utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><m>a&ccedil;</m>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><m>aç</m>"},
      // UTF-8 bytes would be read as two Latin-1 letters each
      {"a document in latin-1 gets references",
       "<?xml version='1.0' encoding='ISO-8859-1'?><m>Informa&ccedil;&atilde;o&nbsp;&amp;</m>",
       "<?xml version='1.0' encoding='ISO-8859-1'?><m>Informa&#231;&#227;o&#160;&amp;</m>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DecodificarEntidadesHtml(row.in), row.out);
    // Feeding the output back shows that a second pass changes nothing; an "&amp;" made from a
    // stray "&" must not grow into "&amp;amp;".
    EXPECT_EQ(DecodificarEntidadesHtml(row.out), row.out) << "decoded twice";
  }
  // The table is HTML 4's whole (Python's html.entities is the outside referee): every name
  // gives the character Python names for it.
  FILE* p = popen(
      "python3 -c 'import html.entities as h\n"
      "for n, c in sorted(h.name2codepoint.items()): print(n, c)'",
      "r");
  // A null pointer means only that the command could not be started at all. If the shell runs but
  // python3 does not, no line is read and the count after the loop catches it.
  ASSERT_NE(p, nullptr);
  int nomes = 0;
  char nome[32];
  unsigned cp = 0;
  // The width of 31 leaves room in nome for the terminator. The loop stops at the end of the
  // output or at the first line that is not a name and a number.
  while (std::fscanf(p, "%31s %u", nome, &cp) == 2) {
    SCOPED_TRACE(nome);
    ++nomes;
    const std::string ent = std::string("&") + nome + ";";
    std::string esperado;
    // These four names belong to both HTML 4 and XML, so they must pass through undecoded.
    // "&apos;" is not an HTML 4 name and does not come up in this list.
    if (ent == "&amp;" || ent == "&lt;" || ent == "&gt;" || ent == "&quot;") {
      esperado = ent;
    } else {
      // the character in UTF-8
      if (cp < 0x80) {
        esperado = std::string(1, static_cast<char>(cp));
      } else if (cp < 0x800) {
        esperado = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
      } else {
        // Three bytes suffice, as the HTML 4 names all lie below U+10000. For the euro, U+20AC,
        // the parts are E2, 82 and AC.
        esperado = {static_cast<char>(0xE0 | (cp >> 12)),
                    static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F))};
      }
    }
    EXPECT_EQ(DecodificarEntidadesHtml(ent), esperado);
  }
  pclose(p);
  EXPECT_EQ(nomes, 252);
}

TEST(Base64, KnownVectorsAndRoundTrip) {
  struct Row {
    std::string raw;
    std::string b64;
  };
  // The last row needs an explicit length, because its first byte is NUL and would end the
  // literal. Its bits split into 0, 15, 63 and 62, which also covers the two symbols "/" and "+".
  const Row rows[] = {{"", ""},
                      {"f", "Zg=="},
                      {"fo", "Zm8="},
                      {"foo", "Zm9v"},
                      {"foob", "Zm9vYg=="},
                      {"fooba", "Zm9vYmE="},
                      {"foobar", "Zm9vYmFy"},
                      {std::string("\x00\xFF\xFE", 3), "AP/+"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.b64);
    EXPECT_EQ(CodificarBase64(row.raw), row.b64);
    EXPECT_EQ(DecodificarBase64(row.b64), row.raw);
  }
  // 256 bytes leave one over after groups of three, so this round trip also goes through "=="
  // padding.
  std::string todos;
  for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
  EXPECT_EQ(DecodificarBase64(CodificarBase64(todos)), todos);
  EXPECT_EQ(DecodificarBase64("Zm9v\r\nYmFy\n"), "foobar") << "line breaks of XML payloads";
  EXPECT_EQ(DecodificarBase64("Zm9vYg"), "foob") << "missing padding tolerated";
}

TEST(Base64, BadTextRaises) {
  // "Zm9vY" leaves a single symbol, 6 bits, too few for a byte. Padding may be left out altogether
  // but not half written ("Zg="), nor added to a complete group ("Zm9v="), nor followed by more
  // symbols.
  const char* rows[] = {"Zm9v*", "Zm9vY", "Zg==Zg==", "Zm9v=", "Zg=", "é"};
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    try {
      DecodificarBase64(row);
      // Reached only when nothing was raised. An exception of another type is not caught here and
      // fails the test through the framework.
      ADD_FAILURE() << "no error";
    } catch (const EZUZaException& e) {
      EXPECT_STREQ(e.what(), "Conteúdo Base64 inválido");
    }
  }
}

// Each byte against the decoder's alphabet: the one DecodificarBase64 takes for a symbol.
TEST(Base64, TheAlphabetIsTheDecodersOwn) {
  for (int b = 0; b < 256; ++b) {
    const std::string c(1, static_cast<char>(b));
    // The decoder accepts these characters without their being symbols, skipping blanks and
    // reading "=" as padding, so the absence of an exception would prove nothing about them.
    bool simbolo = b != '=' && b != ' ' && b != '\t' && b != '\r' && b != '\n';
    if (simbolo) {
      try {
        // Three known symbols complete a group of four, so an exception can only come from c
        // itself.
        DecodificarBase64(c + "AAA");
      } catch (const EZUZaException&) {
        simbolo = false;
      }
    }
    EXPECT_EQ(SoAlfabetoBase64(c), simbolo) << b;
    EXPECT_EQ(SoAlfabetoBase64(c, true), simbolo || b == '=') << b;
  }
  EXPECT_TRUE(SoAlfabetoBase64(""));
  EXPECT_TRUE(SoAlfabetoBase64("Zm9vYg==", true));
  EXPECT_FALSE(SoAlfabetoBase64("Zm9vYg=="));
}

TEST(Numero, FormattingRoundsTiesAwayFromZero) {
  EXPECT_EQ(FormatarDecimal(TDecimal::FromString("1234.5"), 2), "1234.50");
  EXPECT_EQ(FormatarDecimal(TDecimal::FromString("1234.5"), 2, ','), "1234,50");
  EXPECT_EQ(FormatarDecimal(TDecimal::FromString("-0.125"), 2), "-0.13");
  // The sign is dropped when rounding leaves nothing but zeros.
  EXPECT_EQ(FormatarDecimal(TDecimal::FromString("-0.001"), 2), "0.00") << "no negative zero";

  struct Row {
    const char* name;
    double v;
    int casas;
    char sep;
    std::string out;
  };
  // 0.125 and -2.5 are held exactly in binary, so they are true ties and move away from zero.
  // 2.675 is held slightly lower and rounds down to 2.67. The carry row must also gain an integer
  // digit: 9.9996 becomes 10.000.
  const Row rows[] = {
      {"padding with zeros", 0.1, 4, '.', "0.1000"},
      {"negative integer", -3, 2, '.', "-3.00"},
      {"comma separator", 1234.5, 2, ',', "1234,50"},
      {"exact tie goes away from zero", 0.125, 2, '.', "0.13"},
      {"negative exact tie", -2.5, 0, '.', "-3"},
      {"binary value just below the tie", 2.675, 2, '.', "2.67"},
      {"carry through nines", 9.9996, 3, '.', "10.000"},
      {"tiny negative gives zero", -0.0001, 2, '.', "0.00"},
      {"large value", 12345678901234.5, 1, '.', "12345678901234.5"},
      {"very small value", 1e-20, 4, '.', "0.0000"},
      {"no decimals", 1234.4, 0, '.', "1234"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatarFloat(row.v, row.casas, row.sep), row.out);
  }
}

TEST(Numero, ReaderTakesTheLastSeparator) {
  struct Row {
    const char* name;
    const char* in;
    std::optional<std::string> out;  // shortest text of the value
  };
  // A single separator is the decimal one even when three digits follow, so "1.234" is not 1234.
  // With several, the earlier ones are dropped: "1.234.567,8" reads as 1234567.8.
  const Row rows[] = {
      {"dot then comma", "1.234,56", "1234.56"},
      {"comma then dot", "1,234.56", "1234.56"},
      {"single comma is the separator", "10,5", "10.5"},
      {"single dot is the separator", "1.234", "1.234"},
      {"several thousands groups", "1.234.567,8", "1234567.8"},
      {"blanks and sign", "  -0,50 ", "-0.5"},
      {"leading separator", ",5", "0.5"},
      {"plain integer", "42", "42"},
      {"empty", "", std::nullopt},
      {"letters", "12a", std::nullopt},
      {"only separators", ".,", std::nullopt},
      {"inner blank", "1 234", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto d = LerDecimal(row.in);
    // An assertion rather than an expectation, because the next step dereferences both optionals.
    // A mismatch ends the test and leaves the remaining rows unchecked.
    ASSERT_EQ(d.has_value(), row.out.has_value());
    if (d) {
      EXPECT_EQ(d->ToString(), *row.out);
    }
  }
  EXPECT_EQ(LerDecimalOuZero("abc"), TDecimal(0));
  EXPECT_DOUBLE_EQ(*LerFloat("1.234,5678"), 1234.5678);
  EXPECT_FALSE(LerFloat("x").has_value());
}

TEST(Numero, WholeNumberReaderIsStrict) {
  struct Row {
    const char* name;
    const char* in;
    bool bits64;
    std::optional<int64_t> out;
  };
  // Length and range are separate limits. Twenty digits are refused though their value is 1, while
  // 9223372036854775808 has an allowed 19 digits and is refused for being one too large. The
  // 32-bit range is uneven: 2147483648 fits only with a minus sign.
  const Row rows[] = {
      {"plain", "42", true, 42},
      {"signs", "-7", true, -7},
      {"plus sign", "+7", true, 7},
      {"leading zeros", "007", false, 7},
      {"nineteen digits", "0000000000000000001", true, 1},
      {"twenty digits refused even when small", "00000000000000000001", true, std::nullopt},
      {"largest 64-bit", "9223372036854775807", true, INT64_MAX},
      {"past 64 bits", "9223372036854775808", true, std::nullopt},
      {"largest 32-bit", "2147483647", false, 2147483647},
      {"past 32 bits", "2147483648", false, std::nullopt},
      {"smallest 32-bit", "-2147483648", false, -2147483648LL},
      {"empty", "", true, std::nullopt},
      {"sign alone", "-", true, std::nullopt},
      {"blanks are not trimmed", " 1", true, std::nullopt},
      {"letters", "12a", true, std::nullopt},
      {"decimal point", "1.0", true, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The optionals are compared whole, so a refusal never equals a number, not even zero.
    EXPECT_EQ(LerNumeroInteiro(row.in, row.bits64), row.out);
  }
}

}  // namespace
