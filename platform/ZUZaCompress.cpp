/*
 * Recognises compressed data by its first bytes and unpacks it in memory, and packs bytes as gzip
 * or files as a zip archive. Unpacking tests the format first, then goes to one zlib loop for gzip
 * and zlib or to minizip for zip; both add up the output and stop before it passes the caller's
 * limit. minizip is given callbacks that treat a memory buffer as its file, one set for reading
 * and one for writing, which share the open, close and seek rules.
 */
#include "platform/ZUZaCompress.h"

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/DateTime.h"

namespace {

[[noreturn]] void Corrompido() { throw EZUZaCompressao("Dados compactados corrompidos"); }

[[noreturn]] void AcimaDoLimite(std::size_t limite) {
  throw EZUZaCompressao("Conteúdo descompactado maior que o limite de " + std::to_string(limite) +
                        " bytes");
}

// gzip (windowBits 31) or zlib (15) stream; concatenated gzip members are joined.
std::string Inflar(std::string_view dados, int windowBits, std::size_t limite) {
  // avail_in is an unsigned int, so longer input could not be handed over in one piece.
  if (dados.size() > UINT_MAX) AcimaDoLimite(limite);
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK)
    throw EZUZaCompressao("Falha ao iniciar a descompactação");
  // Made only after a successful init, so that inflateEnd runs on each way out, exceptions
  // included.
  std::unique_ptr<z_stream, int (*)(z_streamp)> guarda(&zs, inflateEnd);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  zs.avail_in = static_cast<uInt>(dados.size());
  std::string out;
  char buf[16384];
  for (;;) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    int rc = inflate(&zs, Z_NO_FLUSH);
    std::size_t produzidos = sizeof buf - zs.avail_out;
    // Tested before the append. With a limit of 20000, a first round of 16384 bytes is kept and a
    // second full one would make 32768, so it is refused; a total equal to the limit passes.
    if (out.size() + produzidos > limite) AcimaDoLimite(limite);
    out.append(buf, produzidos);
    if (rc == Z_STREAM_END) {
      // another gzip member may follow; anything else after the end is ignored
      if (windowBits > 15 && zs.avail_in >= 2 && zs.next_in[0] == 0x1F && zs.next_in[1] == 0x8B) {
        // The reset leaves next_in and avail_in where the finished member ended, and out keeps
        // growing, so the limit holds for the members together.
        if (inflateReset(&zs) != Z_OK) Corrompido();
        continue;
      }
      return out;
    }
    if (rc != Z_OK) Corrompido();  // bad data, or Z_BUF_ERROR: the stream ends too early
  }
}

// minizip reads the archive from memory through these callbacks.
struct MemoriaZip {
  // pos stays between 0 and the size of dados: reads stop at the end and Buscar refuses to pass
  // it. ZipLer's subtraction depends on that.
  std::string_view dados;
  std::size_t pos = 0;
};

// Hands the opaque pointer back as the stream, so the name given when opening reaches no file.
voidpf ZipAbrir(voidpf opaque, const void*, int) { return opaque; }
uLong ZipLer(voidpf, voidpf stream, void* buf, uLong size) {
  auto* m = static_cast<MemoriaZip*>(stream);
  std::size_t n = std::min<std::size_t>(size, m->dados.size() - m->pos);
  std::memcpy(buf, m->dados.data() + m->pos, n);
  m->pos += n;
  return static_cast<uLong>(n);
}
uLong ZipEscrever(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZipPosicao(voidpf, voidpf stream) { return static_cast<MemoriaZip*>(stream)->pos; }
// A seek inside `tamanho` bytes, for reading and for writing alike.
long Buscar(std::size_t& pos, std::size_t tamanho, ZPOS64_T offset, int origem) {
  // Offsets are unsigned and count forward from base. With 100 bytes and pos 40, a seek of 60 from
  // the current place goes to 100, and one of 61 returns -1 with pos unchanged. Comparing with
  // what is left, and not adding first, avoids a sum that wraps.
  std::size_t base = origem == ZLIB_FILEFUNC_SEEK_CUR   ? pos
                     : origem == ZLIB_FILEFUNC_SEEK_END ? tamanho
                                                        : 0;
  if (offset > tamanho - base) return -1;
  pos = base + static_cast<std::size_t>(offset);
  return 0;
}
long ZipBuscar(voidpf, voidpf stream, ZPOS64_T offset, int origem) {
  auto* m = static_cast<MemoriaZip*>(stream);
  return Buscar(m->pos, m->dados.size(), offset, origem);
}
int ZipFechar(voidpf, voidpf) { return 0; }
int ZipErro(voidpf, voidpf) { return 0; }

// Every file entry (folders skipped); with `primeiro`, only the first.
std::vector<TZUZaArquivoZip> LerZip(std::string_view dados, std::size_t limite, bool primeiro) {
  // an archive that starts with its end record holds no entry (minizip refuses to open it)
  if (dados.substr(0, 4) == "PK\x05\x06") throw EZUZaCompressao("Arquivo zip sem conteúdo");
  MemoriaZip memoria{dados};
  zlib_filefunc64_def funcoes{};
  funcoes.zopen64_file = ZipAbrir;
  funcoes.zread_file = ZipLer;
  funcoes.zwrite_file = ZipEscrever;
  funcoes.ztell64_file = ZipPosicao;
  funcoes.zseek64_file = ZipBuscar;
  funcoes.zclose_file = ZipFechar;
  funcoes.zerror_file = ZipErro;
  funcoes.opaque = &memoria;
  unzFile zip = unzOpen2_64("memoria", &funcoes);
  if (!zip) Corrompido();
  std::unique_ptr<void, int (*)(unzFile)> guarda(zip, unzClose);

  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) Corrompido();
  if (global.number_entry == 0) throw EZUZaCompressao("Arquivo zip sem conteúdo");
  std::vector<TZUZaArquivoZip> arquivos;
  std::size_t total = 0;
  // rc outlives the loop so that the normal end of the list can be told from a failed step.
  int rc = unzGoToFirstFile(zip);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    char nome[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nome, sizeof nome, nullptr, 0, nullptr, 0) != UNZ_OK)
      Corrompido();
    std::size_t n = std::strlen(nome);
    if (n > 0 && nome[n - 1] == '/') continue;
    if (info.flag & 1) throw EZUZaCompressao("Arquivo zip protegido por senha");
    if (unzOpenCurrentFile(zip) != UNZ_OK) Corrompido();
    std::string out;
    char buf[16384];
    int lidos;
    while ((lidos = unzReadCurrentFile(zip, buf, sizeof buf)) > 0) {
      // The limit is on the sum over the entries: with 100 allowed and 70 already unpacked, the
      // next entry fails if it yields more than 30.
      if (total + out.size() + static_cast<std::size_t>(lidos) > limite) {
        unzCloseCurrentFile(zip);
        AcimaDoLimite(limite);
      }
      out.append(buf, static_cast<std::size_t>(lidos));
    }
    int fechou = unzCloseCurrentFile(zip);  // reports a CRC mismatch
    if (lidos < 0 || fechou != UNZ_OK) Corrompido();
    total += out.size();
    arquivos.push_back({std::string(nome, n), std::move(out)});
    if (primeiro) return arquivos;
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) Corrompido();
  if (arquivos.empty()) throw EZUZaCompressao("Arquivo zip sem conteúdo");
  return arquivos;
}

// minizip writes the archive into memory through these callbacks; it seeks back to complete
// each entry's header.
struct SaidaZip {
  std::string dados;
  std::size_t pos = 0;
};
uLong ZipGravar(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* s = static_cast<SaidaZip*>(stream);
  // Grows only past the end; a write after seeking back replaces bytes in place. With 100 bytes
  // and pos 14, writing 12 leaves the size at 100 and pos at 26.
  if (s->pos + size > s->dados.size()) s->dados.resize(s->pos + size);
  std::memcpy(s->dados.data() + s->pos, buf, size);
  s->pos += size;
  return size;
}
uLong ZipLerSaida(voidpf, voidpf, void*, uLong) { return 0; }
ZPOS64_T ZipPosicaoSaida(voidpf, voidpf stream) { return static_cast<SaidaZip*>(stream)->pos; }
long ZipBuscarSaida(voidpf, voidpf stream, ZPOS64_T offset, int origem) {
  auto* s = static_cast<SaidaZip*>(stream);
  return Buscar(s->pos, s->dados.size(), offset, origem);
}

}  // namespace

// The tests cannot overlap: the zlib one needs 8 in the low four bits of the first byte, where
// gzip's 1F has 15 and the letter P has 0. For 78 9C the check is 0x789C = 30876 = 31 * 996. Input
// too short for a test just fails it.
TZUZaFormatoCompressao FormatoCompressao(std::string_view d) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
  if (d.size() >= 3 && b(0) == 0x1F && b(1) == 0x8B && b(2) == 8)
    return TZUZaFormatoCompressao::fcGZip;
  if (d.size() >= 4 && d.substr(0, 2) == "PK" &&
      (d.substr(2, 2) == "\x03\x04" || d.substr(2, 2) == "\x05\x06"))
    return TZUZaFormatoCompressao::fcZip;
  // zlib header: deflate method, window up to 32K, check bits
  if (d.size() >= 2 && (b(0) & 0x0F) == 8 && (b(0) >> 4) <= 7 && (b(0) * 256 + b(1)) % 31 == 0)
    return TZUZaFormatoCompressao::fcZLib;
  return TZUZaFormatoCompressao::fcDesconhecido;
}

std::string Descompactar(std::string_view dados, std::size_t limite) {
  switch (FormatoCompressao(dados)) {
    case TZUZaFormatoCompressao::fcGZip:
      return Inflar(dados, 15 + 16, limite);
    case TZUZaFormatoCompressao::fcZLib:
      return Inflar(dados, 15, limite);
    case TZUZaFormatoCompressao::fcZip:
      // LerZip returns at least one entry or raises, so front() has something to refer to.
      return std::move(LerZip(dados, limite, true).front().Conteudo);
    case TZUZaFormatoCompressao::fcDesconhecido:
      break;
  }
  throw EZUZaCompressao("Formato de dados compactados não reconhecido");
}

std::string CompactarGZip(std::string_view dados, int nivel) {
  z_stream zs{};
  if (nivel < -1 || nivel > 9) nivel = -1;
  if (deflateInit2(&zs, nivel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EZUZaCompressao("Falha ao iniciar a compactação");
  std::unique_ptr<z_stream, int (*)(z_streamp)> guarda(&zs, deflateEnd);
  // deflateBound gives the worst-case size, so a single call with Z_FINISH can end the stream; the
  // spare bytes are cut afterwards.
  std::string out(deflateBound(&zs, static_cast<uLong>(dados.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  zs.avail_in = static_cast<uInt>(dados.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw EZUZaCompressao("Falha ao compactar os dados");
  out.resize(zs.total_out);
  return out;
}

std::string CompactarZip(const std::vector<TZUZaArquivoZip>& arquivos) {
  SaidaZip saida;
  zlib_filefunc64_def funcoes{};
  funcoes.zopen64_file = ZipAbrir;
  funcoes.zread_file = ZipLerSaida;
  funcoes.zwrite_file = ZipGravar;
  funcoes.ztell64_file = ZipPosicaoSaida;
  funcoes.zseek64_file = ZipBuscarSaida;
  funcoes.zclose_file = ZipFechar;
  funcoes.zerror_file = ZipErro;
  funcoes.opaque = &saida;
  zipFile zip = zipOpen2_64("memoria", APPEND_STATUS_CREATE, nullptr, &funcoes);
  if (!zip) throw EZUZaCompressao("Falha ao iniciar a compactação");
  // the entries carry the moment they were written, as any archiver's do
  std::time_t agora = static_cast<std::time_t>(RelogioUnixSegundos());
  std::tm t{};
  localtime_r(&agora, &t);
  zip_fileinfo info{};
  // The month stays counted from 0 as in tm, but the year is given in full: tm_year 100 becomes
  // 2000.
  info.tmz_date = {static_cast<uInt>(t.tm_sec),  static_cast<uInt>(t.tm_min),
                   static_cast<uInt>(t.tm_hour), static_cast<uInt>(t.tm_mday),
                   static_cast<uInt>(t.tm_mon),  static_cast<uInt>(t.tm_year + 1900)};
  // A failure is noted and not raised inside the loop, because zipClose must still run to release
  // the handle. An empty list is no failure: it gives an archive with only the end record, which
  // LerZip refuses.
  bool ok = true;
  for (const TZUZaArquivoZip& a : arquivos) {
    if (a.Conteudo.size() > UINT_MAX) {
      ok = false;
      break;
    }
    ok = zipOpenNewFileInZip64(zip, a.Nome.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, a.Conteudo.data(), static_cast<unsigned>(a.Conteudo.size())) ==
             ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
    if (!ok) break;
  }
  // zipClose stands first so that it runs even when ok is false; it also writes the central
  // directory, without which the bytes are no readable archive.
  if (zipClose(zip, nullptr) != ZIP_OK || !ok) throw EZUZaCompressao("Falha ao compactar os dados");
  return std::move(saida.dados);
}

std::vector<TZUZaArquivoZip> DescompactarZipArquivos(std::string_view dados, std::size_t limite) {
  if (FormatoCompressao(dados) != TZUZaFormatoCompressao::fcZip)
    throw EZUZaCompressao("Formato de dados compactados não reconhecido");
  return LerZip(dados, limite, false);
}
