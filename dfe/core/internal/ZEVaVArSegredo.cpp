/*
 * Turns a secret into printable text fit for storing and turns that text back into the secret.
 * Both directions read the 32-byte key file, mix it with the caller's extra key through
 * HMAC-SHA256 and use the result as the cipher key, so the same file and extra key must be given
 * each time. Only encryption may create the key file; decryption just fails without it, since a
 * fresh key could not open an older text. No key stays cached between calls, and failures come
 * back as an empty string or false.
 */
#include "dfe/core/internal/ZEVaVArSegredo.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "dfe/core/internal/ZEVaVArTexto.h"

namespace zevavar_interno {

namespace {

constexpr std::size_t kTamChave = 32;
constexpr std::size_t kTamNonce = 12;
constexpr std::size_t kTamTag = 16;

// Reads the key file, refusing one that others may read or that is not ours.
bool LerChaveArquivo(const std::string& arquivo, std::string& chave) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. The checks
  // below go through this descriptor, so the file examined is the very file read.
  int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Modes 0600 and 0400 pass; 0640 fails because 0640 & 077 is 040.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(kTamChave);
  if (ok) {
    chave.assign(kTamChave, '\0');
    // A short read counts as failure, and chave may then hold partial bytes: use it only after
    // true.
    ok = ::read(fd, chave.data(), kTamChave) == static_cast<ssize_t>(kTamChave);
  }
  ::close(fd);
  return ok;
}

bool CriarChaveArquivo(const std::string& arquivo, std::string& chave) {
  std::error_code ec;
  std::filesystem::path pasta = std::filesystem::path(arquivo).parent_path();
  if (!pasta.empty() && !std::filesystem::exists(pasta, ec)) {
    std::filesystem::create_directories(pasta, ec);
    if (ec) return false;
    ::chmod(pasta.c_str(), 0700);
  }
  std::string nova(kTamChave, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nova.data()), kTamChave) != 1) return false;
  // With O_EXCL one creator wins when several start together; the others get EEXIST and take the
  // winner's key from the file.
  int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST && LerChaveArquivo(arquivo, chave);  // made meanwhile
  bool ok = ::write(fd, nova.data(), kTamChave) == static_cast<ssize_t>(kTamChave);
  // close comes first in the expression so that the descriptor is released even when the write
  // failed.
  ok = ::close(fd) == 0 && ok;
  // A partial file left here would block later calls: reading refuses its size and O_EXCL refuses
  // to make it anew.
  if (!ok) {
    ::unlink(arquivo.c_str());
    return false;
  }
  chave = nova;
  return true;
}

// The HMAC output is 32 bytes, just what AES-256 takes as its key. Changing the fixed label or the
// extra key makes texts already stored undecipherable.
std::string Derivar(const std::string& chaveArquivo, const std::string& chaveExtra) {
  std::string dados = "TessalyNFe INI v1|" + chaveExtra;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  HMAC(EVP_sha256(), chaveArquivo.data(), static_cast<int>(chaveArquivo.size()),
       reinterpret_cast<const unsigned char*>(dados.data()), dados.size(), out, &n);
  return std::string(reinterpret_cast<char*>(out), n);
}

struct TCtxFree {
  void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
using TCtx = std::unique_ptr<EVP_CIPHER_CTX, TCtxFree>;

}  // namespace

// A variable set to an empty string counts as unset. With only HOME=/home/u the result is
// /home/u/.config/TessalyNFe/chave-ini.key; with neither variable the path is relative to the
// current folder.
std::string ArquivoChavePadrao() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/TessalyNFe/chave-ini.key";
}

std::string CifrarSegredo(const std::string& segredo, const std::string& arquivoChave,
                          const std::string& chaveExtra) {
  std::string chaveArq;
  // A key file that exists but is refused is not overwritten: creation meets EEXIST, reads it
  // again and fails too.
  if (!LerChaveArquivo(arquivoChave, chaveArq) && !CriarChaveArquivo(arquivoChave, chaveArq))
    return "";
  std::string chave = Derivar(chaveArq, chaveExtra);
  unsigned char nonce[kTamNonce];
  // GCM must not repeat a nonce under one key, so each call draws a new one, and the same secret
  // gives a different text each time.
  if (RAND_bytes(nonce, kTamNonce) != 1) return "";
  TCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return "";
  std::string cifrado(segredo.size() + 16, '\0');
  int n1 = 0, n2 = 0;
  unsigned char tag[kTamTag];
  // The order matters: the tag can be fetched only after the final step has closed the encryption.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(chave.data()), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()), &n1,
                        reinterpret_cast<const unsigned char*>(segredo.data()),
                        static_cast<int>(segredo.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()) + n1, &n2) !=
          1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTamTag, tag) != 1)
    return "";
  cifrado.resize(static_cast<std::size_t>(n1 + n2));
  // A 5-byte secret packs into 12 + 5 + 16 = 33 bytes, which is 44 Base64 characters after the
  // prefix.
  std::string pacote(reinterpret_cast<char*>(nonce), kTamNonce);
  pacote += cifrado;
  pacote.append(reinterpret_cast<char*>(tag), kTamTag);
  return std::string(kPrefixoSegredo) + CodificarBase64(pacote);
}

bool DecifrarSegredo(const std::string& gravado, const std::string& arquivoChave,
                     const std::string& chaveExtra, std::string& segredo) {
  const std::string prefixo = kPrefixoSegredo;
  if (gravado.compare(0, prefixo.size(), prefixo) != 0) return false;
  std::string pacote;
  if (!DecodificarBase64(gravado.substr(prefixo.size()), pacote)) return false;
  // Keeps the unsigned subtraction below from wrapping. Exactly 28 bytes is allowed and stands for
  // an empty secret.
  if (pacote.size() < kTamNonce + kTamTag) return false;
  std::string chaveArq;
  if (!LerChaveArquivo(arquivoChave, chaveArq)) return false;
  std::string chave = Derivar(chaveArq, chaveExtra);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pacote.data());
  std::size_t tamCifrado = pacote.size() - kTamNonce - kTamTag;
  TCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  std::string claro(tamCifrado + 16, '\0');
  int n1 = 0, n2 = 0;
  unsigned char tag[kTamTag];
  std::copy(p + kTamNonce + tamCifrado, p + pacote.size(), tag);
  // The tag has to be set before the final step, which compares it. Until that succeeds claro is
  // unverified, so segredo is assigned only afterwards and keeps its old value on failure.
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(chave.data()), p) != 1 ||
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()), &n1,
                        p + kTamNonce, static_cast<int>(tamCifrado)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTamTag, tag) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()) + n1, &n2) != 1)
    return false;
  claro.resize(static_cast<std::size_t>(n1 + n2));
  segredo = claro;
  return true;
}

}  // namespace zevavar_interno
