/*
 * Tables of inputs and expected results check TCNUtils, with outside referees where the class
 * should not judge itself: Python's hashlib and zipfile, the hostname command, local sockets, and
 * a script standing in for xdg-open. Tests that touch files work in a PastaTemp, which deletes
 * itself. The address list and PATH belong to the whole process, so whoever changes them puts them
 * back. Failure cases check the answer and also that no file was left behind.
 */
#include "programs/lumeport/CNUtils.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/core/acClassUtils.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace fs = std::filesystem;
using teste_rede::LerArquivo;
using teste_rede::Saida;

namespace {

// The text an ECNUtils carries, or "(nenhuma falha)".
std::string Falha(const std::function<void()>& f) {
  // Catches ECNUtils and nothing else: another exception type escapes and fails the test, so
  // comparing the text proves the type as well.
  try {
    f();
  } catch (const ECNUtils& e) {
    return e.what();
  }
  return "(nenhuma falha)";
}

// Owns one new folder under /tmp from construction to destruction. Pass it by reference: a copy's
// destructor would delete the folder while the first object still uses it.
class PastaTemp {
 public:
  PastaTemp() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tessaly-cnutils-XXXXXX";
    p_ = mkdtemp(tmpl);
  }
  ~PastaTemp() {
    // The form with an error code does not throw for a file system error, as suits a destructor.
    std::error_code ec;
    fs::remove_all(p_, ec);
  }
  std::string operator/(const std::string& n) const { return (p_ / n).string(); }
  const fs::path& Path() const { return p_; }

 private:
  fs::path p_;
};

TEST(TCNUtils, TextRules) {
  // The results are computed while the table is being built, so an exception in one row ends the
  // test before any row is compared. For the partial mask, "1234" fills the CPF groups in turn:
  // "123", "4", nothing, nothing, which leaves "123.4.-".
  struct Row {
    const char* name;
    std::string obtido, esperado;
  } rows[] = {
      {"CNPJ typed with punctuation to digits",
       TCNUtils::RemoveCaracter("11.222.333/0001-81", "./-"), "11222333000181"},
      {"removal of an accented letter", TCNUtils::RemoveCaracter("São Paulo", "ã "), "SoPaulo"},
      {"14 digits as CNPJ", TCNUtils::MascaraCNPJ("11222333000181", true), "11.222.333/0001-81"},
      {"11 digits as CPF", TCNUtils::MascaraCNPJ("11144477735", true), "111.444.777-35"},
      {"unformatted only strips", TCNUtils::MascaraCNPJ("11.222,333/0001-81", false),
       "11222333000181"},
      {"empty gives the bare mask", TCNUtils::MascaraCNPJ("", true), "..-"},
      {"short input, partial mask", TCNUtils::MascaraCNPJ("1234", true), "123.4.-"},
      {"postal code formatted", TCNUtils::MascaraCEP("01.001,000", true), "01001-000"},
      {"postal code stripped", TCNUtils::MascaraCEP("01001-000", false), "01001000"},
      {"parameter escaped", TCNUtils::adjustParameter("a/b#c%d//"), "a[&]b(&)c(@)d[&][&]"},
      {"parameter restored", TCNUtils::ParameterAdjust("a[&]b(&)c(@)d[&][&]"), "a/b#c%d//"},
      {"fill on the right with #", TCNUtils::FormataTexto(" ação ", 6, "#", true), "ACAO##"},
      {"fill on the left with -", TCNUtils::FormataTexto("ação", 6, "-", false), "--ACAO"},
      {"fill with *", TCNUtils::FormataTexto("x", 3, "*", true), "X**"},
      {"a digit fills", TCNUtils::FormataTexto("7", 3, "0", false), "007"},
      {"another fill becomes a blank", TCNUtils::FormataTexto("x", 3, "?", true), "X  "},
      {"cut on the right keeps the start", TCNUtils::FormataTexto("abcdef", 3, "#", true), "ABC"},
      {"cut on the left keeps the end", TCNUtils::FormataTexto("abcdef", 3, "#", false), "DEF"},
      {"question mark and others become blanks", TCNUtils::FormataTexto("a?b§c", 5, "#", true),
       "A B C"},
      {"punctuation that stays", TCNUtils::FormataTexto("<a@b.c>", 7, "#", true), "<A@B.C>"},
      {"MD5 of nothing", TCNUtils::geraMD5(""), "D41D8CD98F00B204E9800998ECF8427E"},
      {"MD5 of abc", TCNUtils::geraMD5("abc"), "900150983CD24FB0D6963F7D28E17F72"},
      {"MD5 of UTF-8 text, as Python computes it", TCNUtils::geraMD5("Ação"),
       Saida({teste_rede::Python(), "-c",
              "import hashlib; print(hashlib.md5('Ação'.encode()).hexdigest().upper(), end='')"})},
      {"the machine's name", TCNUtils::GetComputerNameFunc() + "\n", Saida({"hostname"})},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.obtido, r.esperado);
  }
}

TEST(TCNUtils, CheckDigitsAndDocuments) {
  // The edges are the remainders whose check digit is special or easily mistaken. 123456789 with
  // base 10 sums to 210, remainder 1, and 11 - 1 = 10 is no single digit, hence "0"; remainder 10
  // gives an ordinary 1. An empty text sums to nothing.
  struct Digito {
    const char* valor;
    int base;
    bool resto;
    const char* esperado;
  } digitos[] = {
      {"123456789", 10, false, "0"},     // remainder 1
      {"123456789", 10, true, "1"},      // 210 mod 11
      {"111444777", 10, false, "3"},     // first CPF digit
      {"1114447773", 11, false, "5"},    // second CPF digit
      {"112223330001", 9, false, "8"},   // first CNPJ digit
      {"1122233300018", 9, false, "1"},  // second CNPJ digit
      {"1122233300018", 9, true, "10"},  // remainder 10: digit 1
      {"", 9, true, "0"},
  };
  for (const auto& d : digitos) {
    SCOPED_TRACE(std::string(d.valor) + " base " + std::to_string(d.base));
    EXPECT_EQ(TCNUtils::Modulo11(d.valor, d.base, d.resto), d.esperado);
  }
  // Called directly, Modulo11 lets the conversion error out, unlike ValidaCPF_CNPJ below, which
  // answers false to a letter. ADD_FAILURE, unlike FAIL, does not leave the function, so the
  // documents are still checked.
  try {
    TCNUtils::Modulo11("12a", 9, true);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'a' não é um valor inteiro válido.");
  }

  // Each check digit is spoiled on its own: 111444777 calls for 3 and then 5, so "-36" fails on
  // the second and "-45" on the first. The asterisk row has blanks at both ends, which go only
  // after the punctuation does.
  struct Documento {
    const char* name;
    const char* valor;
    bool valido;
  } documentos[] = {
      {"CPF with punctuation", "111.444.777-35", true},
      {"CPF, wrong second digit", "111.444.777-36", false},
      {"CPF, wrong first digit", "111.444.777-45", false},
      {"CNPJ with punctuation", "11.222.333/0001-81", true},
      {"CNPJ, wrong digit", "11.222.333/0001-80", false},
      {"blanks at the ends and an asterisk", " *11222333000181 ", true},
      {"a letter is no digit", "1114447773a", false},
      {"twelve digits", "112223330001", false},
      {"empty", "", false},
  };
  for (const auto& d : documentos) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(TCNUtils::ValidaCPF_CNPJ(d.valor), d.valido);
  }
}

TEST(TCNUtils, NamesCodesAndNumbers) {
  // Both spellings of a month below ten are tried, and near misses too: "010" must not pass as
  // October nor " 1" as January.
  struct Mes {
    const char* numero;
    const char* nome;
  } meses[] = {{"1", "Janeiro"},   {"01", "Janeiro"}, {"2", "Fevereiro"}, {"03", "Março"},
               {"09", "Setembro"}, {"10", "Outubro"}, {"12", "Dezembro"}, {"13", ""},
               {"0", ""},          {"010", ""},       {" 1", ""},         {"", ""}};
  for (const auto& m : meses) {
    SCOPED_TRACE(m.numero);
    EXPECT_EQ(TCNUtils::getNomeMes(m.numero), m.nome);
  }

  using A = TArquivoXML;
  // Lists every value of the enum; a new one needs its row here as well as its case in
  // TArquivoXMLToStr.
  const std::pair<A, const char*> codigos[] = {{A::taXMLAutorizado, "1"},
                                               {A::taXMLCancelado, "2"},
                                               {A::taXMLCiencia, "3"},
                                               {A::taXMLConfirmacao, "4"},
                                               {A::taXMLOperacaoNaoRealizada, "5"},
                                               {A::taXMLDesconhecimentoOperacao, "6"},
                                               {A::taXMLCartaCorrecaoNFe, "7"},
                                               {A::taXMLCartaCorrecaoCTe, "8"},
                                               {A::taXMLDesacordoCTe, "9"},
                                               {A::taOutros, "0"}};
  for (const auto& [v, c] : codigos) EXPECT_EQ(TCNUtils::TArquivoXMLToStr(v), c);
  // The last three rows fix the fallback: other event codes and an empty text give taOutros
  // instead of failing.
  const std::pair<const char*, A> eventos[] = {{"210200", A::taXMLConfirmacao},
                                               {"210220", A::taXMLDesconhecimentoOperacao},
                                               {"210240", A::taXMLOperacaoNaoRealizada},
                                               {"610110", A::taXMLDesacordoCTe},
                                               {"210210", A::taXMLCiencia},
                                               {"110111", A::taOutros},
                                               {"110110", A::taOutros},
                                               {"", A::taOutros}};
  for (const auto& [codigo, v] : eventos) {
    SCOPED_TRACE(codigo);
    EXPECT_EQ(TCNUtils::TCodigoEventoToTArquivoXML(codigo), v);
  }

  // The last row is an Arabic-Indic digit. Its UTF-8 bytes all lie outside '0' to '9', so a digit
  // of another script is refused.
  struct Numero {
    const char* texto;
    bool numerico;
  } numeros[] = {{"0123456789", true}, {"7", true},   {"", false},    {"12a", false},
                 {" 1", false},        {"-1", false}, {"1.0", false}, {"١", false}};
  for (const auto& n : numeros) {
    SCOPED_TRACE(n.texto);
    EXPECT_EQ(TCNUtils::isNumeric(n.texto), n.numerico);
  }

  // The suite's cipher both ways: what one enciphers the other deciphers.
  EXPECT_EQ(TacUtils::CriptDecript("D", TCNUtils::Criptografia("E", "senha ção", "17"), "17"),
            "senha ção");
  // Each direction pairs the wrapper with TacUtils itself, so arguments handed on in the wrong
  // order would show, which a round trip through the wrapper alone might hide.
  EXPECT_EQ(TCNUtils::Criptografia("D", TacUtils::CriptDecript("E", "senha ção", "17"), "17"),
            "senha ção");
  // An action other than "E" or "D" gives an empty text, not an exception.
  EXPECT_EQ(TCNUtils::Criptografia("X", "senha", "17"), "");
}

// A port that accepts connections (the kernel completes them from the backlog) and one that
// refuses them.
int Escutar(bool aberta) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at 0, so the kernel picks a free one and getsockname reads it back; a fixed
  // number could clash with another program.
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  if (aberta) {
    // No accept is needed, because IsNetConected asks for nothing beyond the connection. The
    // socket stays open after the return, since the test connects to it later.
    listen(s, 8);
  } else {
    // The port was bound a moment ago and nobody listens on it now, so a connection is refused at
    // once instead of waiting for the timeout.
    close(s);
    s = -1;
  }
  static std::vector<int> abertas;
  if (s >= 0) abertas.push_back(s);
  return ntohs(a.sin_port);
}

TEST(TCNUtils, IsNetConectedAsksTheAddressesInOrder) {
  // Kept to be restored at the end. The default addresses are only counted, never contacted, so
  // the test needs no network.
  const std::vector<std::string> antes = TCNUtils::EnderecosConexao();
  EXPECT_EQ(antes.size(), 3u);
  const std::string aberta = "http://127.0.0.1:" + std::to_string(Escutar(true)) + "/";
  const std::string fechada = "http://127.0.0.1:" + std::to_string(Escutar(false)) + "/";
  // Two refusals ahead of the open port show that the search goes on after a failure, and the
  // empty list shows that asking nobody counts as not connected.
  struct Row {
    const char* name;
    std::vector<std::string> enderecos;
    bool conectado;
  } rows[] = {
      {"the first answers", {aberta, fechada}, true},
      {"a later one answers", {fechada, fechada, aberta}, true},
      {"none answers", {fechada, fechada}, false},
      {"no address", {}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TCNUtils::SetEnderecosConexao(r.enderecos);
    EXPECT_EQ(TCNUtils::IsNetConected(), r.conectado);
  }
  // Reached even when a row fails, because EXPECT_EQ does not leave the function; later tests find
  // the usual list again.
  TCNUtils::SetEnderecosConexao(antes);
}

// Python's zipfile is the referee of what the archive holds.
std::string ListaDoZip(const std::string& arquivo) {
  // testzip checks the CRC of each entry. A failed assert ends the script before it prints, so the
  // comparison with the expected listing fails. Each line gives name, method and content; method 8
  // is deflate.
  return Saida({teste_rede::Python(), "-c",
                "import zipfile, sys\n"
                "z = zipfile.ZipFile(sys.argv[1])\n"
                "assert z.testzip() is None\n"
                "for i in z.infolist(): print(i.filename, i.compress_type, z.read(i).decode())\n",
                arquivo});
}

TEST(TCNUtils, CompactaArquivoZipsTheFile) {
  PastaTemp d;
  const std::string xml = d / "35201211222333000181550010000001231000001239-nfe.xml";
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before
  // CompactaArquivo reads them.
  std::ofstream(xml) << "<NFe>ação</NFe>";
  std::string stream = "anterior";
  // The folder is given here without a final slash and below as "outra/" with one; both must lead
  // to the same kind of path. The old text in stream has to be replaced, not added to.
  ASSERT_TRUE(TCNUtils::CompactaArquivo(stream, xml, d / "temp", false));
  const std::string zip = d / "temp/35201211222333000181550010000001231000001239-nfe.xml.rar";
  EXPECT_EQ(stream, LerArquivo(zip));
  EXPECT_EQ(ListaDoZip(zip),
            "35201211222333000181550010000001231000001239-nfe.xml 8 <NFe>ação</NFe>\n");
  // Deleted when asked; the stream still holds it.
  fs::remove(zip);
  ASSERT_TRUE(TCNUtils::CompactaArquivo(stream, xml, d / "outra/", true));
  EXPECT_FALSE(fs::exists(d / "outra/35201211222333000181550010000001231000001239-nfe.xml.rar"));
  // The archive itself has been deleted, so the bytes held in stream are saved under another name
  // for Python to read.
  const std::string copia = d / "copia.zip";
  std::ofstream(copia, std::ios::binary) << stream;
  EXPECT_EQ(ListaDoZip(copia),
            "35201211222333000181550010000001231000001239-nfe.xml 8 <NFe>ação</NFe>\n");
  // A missing file: false, nothing made.
  stream = "anterior";
  EXPECT_FALSE(TCNUtils::CompactaArquivo(stream, d / "nao-existe.xml", d / "nada", true));
  EXPECT_EQ(stream, "anterior");
  EXPECT_FALSE(fs::exists(d / "nada"));
  // A folder that cannot be made.
  EXPECT_EQ(Falha([&] {
              // xml is a regular file, so no folder can be made beneath it. Only the start of the
              // message is compared, because the reason after it comes from the library.
              TCNUtils::CompactaArquivo(stream, xml, xml + "/dentro", true);
            }).rfind("Erro ao compactar arquivo. \r", 0),
            0u);
}

// Archives made by Python: two files (one in a folder), and one whose entry leaves the folder.
struct Arquivos {
  // Declared before the texts and kept for the life of the struct, since the tests also use this
  // folder for their own output.
  PastaTemp d;
  std::string bom, fuga;
  Arquivos() {
    // In the second archive a good entry comes before the one that leaves the folder. Code that
    // checked names while writing would already have saved ok.txt, so finding nothing on disk
    // proves that the check comes first.
    teste_rede::Executar({teste_rede::Python(), "-c",
                          "import zipfile, sys\n"
                          "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                          "  z.writestr('a.xml', '<a>ção</a>')\n"
                          "  z.writestr('sub/b.txt', 'bê')\n"
                          "with zipfile.ZipFile(sys.argv[2], 'w') as z:\n"
                          "  z.writestr('ok.txt', 'ok')\n"
                          "  z.writestr('../fora.txt', 'fora')\n",
                          d / "bom.zip", d / "fuga.zip"});
    bom = LerArquivo(d / "bom.zip");
    fuga = LerArquivo(d / "fuga.zip");
  }
};

TEST(TCNUtils, DescompactaArquivoExtractsEveryFileInsideTheFolder) {
  Arquivos a;
  const PastaTemp& d = a.d;
  // Four ways to the same two files: blob as Base64, blob as raw bytes, an archive already on
  // disk, and the form without Decode, which overwrites what is there.
  struct Row {
    const char* name;
    std::function<bool(const std::string& arquivo, const std::string& saida)> chamar;
    bool arquivoExiste;  // the archive file is there before the call
  } rows[] = {
      {"missing archive written from Base64",
       [&](const std::string& arq, const std::string& out) {
         return TCNUtils::DescompactaArquivo(CodificarBase64(a.bom), arq, out, true);
       },
       false},
      {"missing archive written from raw bytes",
       [&](const std::string& arq, const std::string& out) {
         return TCNUtils::DescompactaArquivo(a.bom, arq, out, false);
       },
       false},
      {"an existing archive is used, the blob ignored",
       [&](const std::string& arq, const std::string& out) {
         return TCNUtils::DescompactaArquivo("lixo", arq, out, true);
       },
       true},
      {"the plain form writes the blob over the file",
       [&](const std::string& arq, const std::string& out) {
         return TCNUtils::DescompactaArquivo(a.bom, arq, out);
       },
       true},
  };
  int i = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row has its own folders, and "caso1" does not exist yet when row 1 runs: the method has
    // to create it to write the archive.
    const std::string arq = d / ("caso" + std::to_string(++i) + "/nfe.rar");
    const std::string saida = d / ("saida" + std::to_string(i));
    if (r.arquivoExiste) {
      fs::create_directories(fs::path(arq).parent_path());
      // Row 4 starts from "antigo", which is no archive, so it can succeed only if the blob
      // replaces the file. Row 3 is the reverse: a good file and a useless blob that must be
      // ignored.
      std::ofstream(arq, std::ios::binary) << (i == 4 ? "antigo" : a.bom);
    }
    EXPECT_TRUE(r.chamar(arq, saida));
    EXPECT_EQ(LerArquivo(saida + "/a.xml"), "<a>ção</a>");
    EXPECT_EQ(LerArquivo(saida + "/sub/b.txt"), "bê");
    EXPECT_FALSE(fs::exists(arq)) << "the archive is deleted";
  }

  struct Falhas {
    const char* name;
    std::function<bool(const std::string& arquivo, const std::string& saida)> chamar;
  } falhas[] = {
      {"an entry leaving the folder",
       [&](const std::string& arq, const std::string& out) {
         return TCNUtils::DescompactaArquivo(a.fuga, arq, out);
       }},
      {"not Base64",
       [&](const std::string& arq, const std::string& out) {
         return TCNUtils::DescompactaArquivo("não é base64!", arq, out, true);
       }},
      {"not an archive",
       [&](const std::string& arq, const std::string& out) {
         return TCNUtils::DescompactaArquivo("texto", arq, out, false);
       }},
  };
  for (const auto& f : falhas) {
    SCOPED_TRACE(f.name);
    const std::string arq = d / "falha/nfe.rar";
    // The output is one level deeper than the folder checked below, so "../fora.txt" would land in
    // "falha/saida" and be noticed there.
    const std::string saida = d / "falha/saida/dentro";
    EXPECT_FALSE(f.chamar(arq, saida));
    EXPECT_FALSE(fs::exists(d / "falha/saida")) << "nothing extracted";
    EXPECT_FALSE(fs::exists(arq)) << "no archive left behind to be reused";
  }
}

// A stand-in for the desktop's opener records what it was asked to open.
class AbridorTeste {
 public:
  // Puts an executable script named xdg-open ahead of the real one for as long as the object
  // lives. The script writes its arguments to "aberto.tmp", one to a line, and then renames it, so
  // Aberto never reads a half-written record.
  AbridorTeste() {
    fs::create_directories(d_.Path() / "bin");
    const std::string abridor = d_ / "bin/xdg-open";
    std::ofstream(abridor) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (d_ / "aberto.tmp")
                           << "'\nmv '" << (d_ / "aberto.tmp") << "' '" << (d_ / "aberto") << "'\n";
    fs::permissions(abridor, fs::perms::owner_all);
    path_ = getenv("PATH") ? getenv("PATH") : "";
    // Its own folder goes first and the old PATH stays behind it, because the script still needs
    // mv from there.
    setenv("PATH", ((d_ / "bin") + ":" + path_).c_str(), 1);
  }
  // The body runs before d_ is destroyed, so PATH stops naming the folder before the folder goes.
  ~AbridorTeste() { setenv("PATH", path_.c_str(), 1); }
  // What the opener received (it runs apart from the test: wait a little for it).
  std::string Aberto() {
    // The wait ends as soon as the record appears; ten seconds is just the limit for a slow
    // machine.
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(d_ / "aberto") && std::chrono::steady_clock::now() < fim)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string r = LerArquivo(d_ / "aberto");
    // Removed so that the next call waits for a new opening instead of reading this one again.
    fs::remove(d_ / "aberto");
    return r;
  }
  const PastaTemp& Pasta() const { return d_; }

 private:
  PastaTemp d_;
  std::string path_;
};

TEST(TCNUtils, OpenPDFHandsTheFileToTheDesktop) {
  AbridorTeste abridor;
  const PastaTemp& d = abridor.Pasta();
  // The blanks show that the path travels as a single argument: split by a shell it would come out
  // as three lines.
  const std::string pdf = d / "danfe com espaço.PDF";
  std::ofstream(pdf) << "%PDF-1.4";
  EXPECT_TRUE(TCNUtils::OpenPDF(pdf, 1));
  EXPECT_EQ(abridor.Aberto(), pdf + "\n");
  EXPECT_FALSE(TCNUtils::OpenPDF(d / "nao-existe.pdf", 1));

  // The length is given because the text holds a zero byte, where a plain C string would end: 8
  // characters, the line feed, the zero and 0xFF make 11.
  const std::string bytes("%PDF-1.4\n\x00\xff", 11);
  const std::string salvo = d / "do-json.pdf";
  // The member is spelled "Pdf" and sits inside "retorno", so one call tries both the search in
  // any case and the descent into nested objects.
  EXPECT_TRUE(TCNUtils::OpenPDF(
      salvo, "{\"status\": 200, \"retorno\": {\"Pdf\": \"" + CodificarBase64(bytes) + "\"}}"));
  EXPECT_EQ(LerArquivo(salvo), bytes);
  EXPECT_EQ(abridor.Aberto(), salvo + "\n");

  // The last two rows share a message by different ways: "@@@" is refused by the decoder, while
  // the number 12 is refused before decoding because it is not a text.
  struct Row {
    const char* name;
    std::string json, erro;
  } rows[] = {
      {"not JSON", "{pdf: ", "Erro. Conteúdo JSON inválido."},
      {"no PDF member", "{\"arquivo\": \"AAAA\"}", "Erro. Conteúdo JSON sem o membro PDF."},
      {"PDF not Base64", "{\"PDF\": \"@@@\"}", "Erro. Conteúdo Base64 inválido"},
      {"PDF not a text", "{\"PDF\": 12}", "Erro. Conteúdo Base64 inválido"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string arq = d / "falha.pdf";
    EXPECT_EQ(Falha([&] { TCNUtils::OpenPDF(arq, r.json); }), r.erro);
    EXPECT_FALSE(fs::exists(arq));
  }
}

}  // namespace
