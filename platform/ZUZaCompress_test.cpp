/*
 * These tests check the compression helpers against independent tools: payloads made by Python are
 * decompressed here, and archives and gzip streams made here are read back by Python and the gzip
 * program. The suite setup writes the Python payloads once into a temporary directory, and the
 * tests read them from there by name and add their own scratch files. Damaged, empty and oversized
 * inputs are checked by the exact message of the exception. Running the suite needs a POSIX shell
 * with python3 and gzip on the path.
 */
#include "platform/ZUZaCompress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Runs a shell command and returns what it printed (binary safe).
std::string Executar(const std::string& cmd) {
  // If the shell cannot be started the result is empty, so the caller's comparison has to notice
  // it.
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose gives the command's exit status. A non-zero one marks the test as failed, with the
  // command shown, but the output read so far is still returned.
  EXPECT_EQ(pclose(p), 0) << cmd;
  return out;
}

// The text is pasted between single quotes in the Python script, so it must hold no single quote
// or backslash. Its accented letters take two bytes each in UTF-8, which makes it 46 bytes for 44
// characters.
const std::string kXml = "<resNFe><xNome>Empresa Ação</xNome></resNFe>";

// Payloads compressed by Python's standard library, outside our code path; made once for the
// whole suite because starting the interpreter is the slow part.
class CompressTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("zuzacompress_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    auto script = (dir_ / "gen.py").string();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the script before python3 is started on it.
    std::ofstream(script)
        << "import gzip, zlib, zipfile, sys, os\n"
           "os.chdir(sys.argv[1])\n"
           "x = '"
        << kXml
        << "'.encode()\n"
           "open('gzip', 'wb').write(gzip.compress(x))\n"
           "open('gzip2', 'wb').write(gzip.compress(x) + gzip.compress(x))\n"
           "open('zlib', 'wb').write(zlib.compress(x, 9))\n"
           "with zipfile.ZipFile('deflated', 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "  z.writestr('pasta/', '')\n  z.writestr('a.xml', x)\n  z.writestr('b.xml', 'outro')\n"
           "with zipfile.ZipFile('stored', 'w', zipfile.ZIP_STORED) as z:\n"
           "  z.writestr('a.xml', x)\n"
           "zipfile.ZipFile('empty', 'w').close()\n";
    Executar("python3 '" + script + "' '" + dir_.string() + "'");
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
  // Reads in binary mode so that no byte is translated. A file that does not exist gives an empty
  // string.
  static std::string Arquivo(const std::string& nome) {
    std::ifstream f(dir_ / nome, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  // Static because the suite-level setup and teardown, which create and remove the directory, run
  // without a test object.
  static inline std::filesystem::path dir_;
};

// Turns the outcome into text so that a table row can state it. Another exception type is not
// caught here and fails the test.
std::string Erro(std::string_view dados, std::size_t limite = kLimiteDescompactacaoPadrao) {
  try {
    Descompactar(dados, limite);
  } catch (const EZUZaCompressao& e) {
    return e.what();
  }
  return "no error";
}

TEST_F(CompressTest, RecognisesGzipZlibAndZipByTheirFirstBytes) {
  struct Row {
    const char* name;
    std::string dados;
    TZUZaFormatoCompressao formato;
    std::string texto;
  };
  // The "deflated" archive begins with the folder "pasta/" and also holds b.xml after a.xml, so
  // the expected text proves both that the folder is passed over and that reading stops after one
  // file.
  const Row rows[] = {
      {"gzip", Arquivo("gzip"), TZUZaFormatoCompressao::fcGZip, kXml},
      {"two gzip members are joined", Arquivo("gzip2"), TZUZaFormatoCompressao::fcGZip,
       kXml + kXml},
      {"zlib", Arquivo("zlib"), TZUZaFormatoCompressao::fcZLib, kXml},
      {"zip gives its first file, folders skipped", Arquivo("deflated"),
       TZUZaFormatoCompressao::fcZip, kXml},
      {"stored zip entry", Arquivo("stored"), TZUZaFormatoCompressao::fcZip, kXml},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatoCompressao(row.dados), row.formato);
    EXPECT_EQ(Descompactar(row.dados), row.texto);
  }
}

TEST_F(CompressTest, GzipOutputReadByGunzip) {
  std::string grande;
  // About 249,000 bytes in the end, far more than the 4096-byte buffer of Executar, so that output
  // arrives in many reads.
  for (int i = 0; i < 5000; ++i) grande += kXml + std::to_string(i);
  for (const std::string& dados : {std::string(), kXml, grande}) {
    std::string gz = CompactarGZip(dados);
    EXPECT_EQ(FormatoCompressao(gz), TZUZaFormatoCompressao::fcGZip);
    auto arq = (dir_ / "x.gz").string();
    // The temporary stream closes the file here, before gzip opens it on the next line.
    std::ofstream(arq, std::ios::binary) << gz;
    EXPECT_EQ(Executar("gzip -dc '" + arq + "'"), dados);
    EXPECT_EQ(Descompactar(gz), dados);
  }
}

TEST_F(CompressTest, BadOrOversizedPayloadsRaise) {
  const std::string gz = CompactarGZip(kXml);
  std::string corrompido = gz;
  // A gzip header without optional fields has ten bytes, so index 12 is the third byte of the
  // deflate data.
  corrompido[12] = static_cast<char>(corrompido[12] ^ 0x55);
  std::string crcErrado = gz;
  // A gzip member ends with four bytes of CRC-32 and four of length. The sixth byte from the end
  // is therefore part of the checksum, and the compressed data stays intact.
  crcErrado[crcErrado.size() - 6] = static_cast<char>(crcErrado[crcErrado.size() - 6] ^ 1);
  const std::string zipArmazenado = Arquivo("stored");
  std::string zipCrc = zipArmazenado;
  // The local header takes 30 bytes and the name "a.xml" 5, so the data starts at index 35.
  zipCrc[40] = static_cast<char>(zipCrc[40] ^ 1);  // inside the stored data
  const std::string zipVazio = Arquivo("empty");
  // Two MiB of zeros shrink to a tiny payload that expands to twice the 1 MiB cap used in its row.
  const std::string bomba = CompactarGZip(std::string(2 * 1024 * 1024, '\0'));

  struct Row {
    const char* name;
    std::string dados;
    std::size_t limite;
    std::string erro;
  };
  const Row rows[] = {
      {"plain xml is not compressed data", kXml, kLimiteDescompactacaoPadrao,
       "Formato de dados compactados não reconhecido"},
      {"empty payload", "", kLimiteDescompactacaoPadrao,
       "Formato de dados compactados não reconhecido"},
      {"flipped byte in the deflate data", corrompido, kLimiteDescompactacaoPadrao,
       "Dados compactados corrompidos"},
      {"gzip checksum mismatch", crcErrado, kLimiteDescompactacaoPadrao,
       "Dados compactados corrompidos"},
      {"truncated gzip", gz.substr(0, gz.size() - 10), kLimiteDescompactacaoPadrao,
       "Dados compactados corrompidos"},
      {"zip entry with wrong checksum", zipCrc, kLimiteDescompactacaoPadrao,
       "Dados compactados corrompidos"},
      {"truncated zip", zipArmazenado.substr(0, 30), kLimiteDescompactacaoPadrao,
       "Dados compactados corrompidos"},
      {"zip without files", zipVazio, kLimiteDescompactacaoPadrao, "Arquivo zip sem conteúdo"},
      {"output above the cap", bomba, 1024 * 1024,
       "Conteúdo descompactado maior que o limite de 1048576 bytes"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Erro(row.dados, row.limite), row.erro);
  }
  EXPECT_EQ(Descompactar(bomba).size(), 2u * 1024 * 1024) << "default cap allows it";
}

}  // namespace

namespace {

// Every file of an archive, as Python's zipfile lists and reads it.
TEST_F(CompressTest, ZipArchivesBothWays) {
  // The explicit length 3 is needed: without it the string would end at its leading zero byte.
  const std::vector<TZUZaArquivoZip> arquivos = {
      {"a.xml", kXml}, {"pasta/b.bin", std::string("\x00\x01\xff", 3)}, {"vazio.txt", ""}};
  const std::string zip = CompactarZip(arquivos);
  EXPECT_EQ(FormatoCompressao(zip), TZUZaFormatoCompressao::fcZip);
  auto arq = (dir_ / "nosso.zip").string();
  std::ofstream(arq, std::ios::binary) << zip;
  // testzip returns None when every checksum matches, and compression type 8 is deflate, expected
  // for the empty file too.
  EXPECT_EQ(Executar("python3 -c \"import zipfile, sys; z = zipfile.ZipFile(sys.argv[1]); "
                     "assert z.testzip() is None; "
                     "print([(i.filename, i.compress_type, z.read(i)) for i in z.infolist()])\" '" +
                     arq + "'"),
            "[('a.xml', 8, b'" +
                std::string("<resNFe><xNome>Empresa A\\xc3\\xa7\\xc3\\xa3o</xNome>"
                            "</resNFe>") +
                "'), ('pasta/b.bin', 8, b'\\x00\\x01\\xff'), ('vazio.txt', 8, b'')]\n");
  // Compares names, contents and order in one go.
  EXPECT_EQ(DescompactarZipArquivos(zip), arquivos);
  EXPECT_EQ(DescompactarZipArquivos(Arquivo("deflated")),
            (std::vector<TZUZaArquivoZip>{{"a.xml", kXml}, {"b.xml", "outro"}}));
  // The cap holds for the files together.
  try {
    // Each file has 600 bytes and would fit alone; the two make 1200, above the cap of 1000.
    DescompactarZipArquivos(
        CompactarZip({{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}}), 1000);
    ADD_FAILURE() << "no error";
  } catch (const EZUZaCompressao& e) {
    EXPECT_EQ(std::string(e.what()), "Conteúdo descompactado maior que o limite de 1000 bytes");
  }
  try {
    // Descompactar accepts gzip data, but the archive reader must refuse it.
    DescompactarZipArquivos(CompactarGZip(kXml));
    ADD_FAILURE() << "no error";
  } catch (const EZUZaCompressao& e) {
    EXPECT_EQ(std::string(e.what()), "Formato de dados compactados não reconhecido");
  }
}

}  // namespace
