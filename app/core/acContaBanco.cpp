// The installation's database account: its name and its password in protected form.
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/core/acClassUtils.h"

namespace fs = std::filesystem;

namespace {

// SenhaBanco recognises a protected value by this start and Decifra cuts it off by its length. If
// the text changed, values already stored would be taken for clear passwords and enciphered a
// second time.
constexpr const char* kPrefixo = "protegida:v1:";
// Sizes in bytes. 12 is the nonce length GCM assumes by default, so neither routine sets it on the
// context.
constexpr size_t kNonce = 12, kTag = 16;

// A file that cannot be opened gives the same empty text as an empty one, so callers have to judge
// by the length.
std::string LeArquivo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
            : std::string();
}

// The key: the user's random key file (made on first use, owner only) mixed with this machine's
// identity, so that neither the settings folder nor the key file alone gives the password.
std::vector<unsigned char> Chave() {
  const fs::path pasta = fs::path(TacUtils::ArquivoConfiguracao()).parent_path();
  const fs::path arquivo = pasta / "chave-local";
  std::string segredo = LeArquivo(arquivo);
  // Any length other than 32 means there is no usable key. A file of the wrong length is not
  // overwritten: link refuses the existing name, the second read finds the same length and the
  // routine raises.
  if (segredo.size() != 32) {
    std::error_code ec;
    fs::create_directories(pasta, ec);
    unsigned char novo[32];
    if (RAND_bytes(novo, sizeof novo) != 1)
      throw EacUtils("Não foi possível gerar a chave da senha do banco de dados.");
    // The process id keeps two programs from writing the same temporary file. The key gets its
    // final name only once it is complete, so no reader finds half a key there.
    const fs::path tmp = arquivo.string() + "." + std::to_string(getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0 && ::write(fd, novo, sizeof novo) == static_cast<ssize_t>(sizeof novo);
    if (fd >= 0) ::close(fd);
    // link, not rename: a key another program wrote first is kept
    if (!ok || ::link(tmp.c_str(), arquivo.c_str()) != 0) {
      fs::remove(tmp, ec);
      // When another program won the race, its key is the one to use; returning our own would
      // encipher a password that nobody could read back.
      segredo = LeArquivo(arquivo);
      if (segredo.size() != 32)
        throw EacUtils("Não foi possível gravar a chave da senha do banco de dados em " +
                       arquivo.string() + ".");
    } else {
      fs::remove(tmp, ec);
      segredo.assign(reinterpret_cast<char*>(novo), sizeof novo);
    }
  }
  // The order, the separators and the final text are all part of the key: changing any of them
  // makes every stored password unreadable. With the user id in it, a key file copied to another
  // user of the same machine gives a different key.
  std::string mistura = segredo + '\0' + LeArquivo("/etc/machine-id") + '\0' +
                        std::to_string(getuid()) + '\0' + "senhaBancoDados";
  std::vector<unsigned char> k(SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const unsigned char*>(mistura.data()), mistura.size(), k.data());
  return k;
}

// Returns the prefix and the Base64 of nonce, ciphertext and tag, in that order. A 7-byte password
// makes 12 + 7 + 16 = 35 bytes, 48 characters in Base64. The nonce is drawn anew at each call,
// because GCM must not use one twice with the same key.
std::string Cifra(const std::string& senha) {
  const auto k = Chave();
  unsigned char nonce[kNonce];
  if (RAND_bytes(nonce, sizeof nonce) != 1)
    throw EacUtils("Não foi possível proteger a senha do banco de dados.");
  std::vector<unsigned char> out(senha.size() + 16);
  unsigned char tag[kTag];
  int n = 0, f = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The chain stops at the first failure, and the tag exists only after the final step. The
  // context is freed before the result is tested, so raising does not leak it.
  bool ok =
      ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k.data(), nonce) == 1 &&
      EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(senha.data()),
                        static_cast<int>(senha.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx, out.data() + n, &f) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTag, tag) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw EacUtils("Não foi possível proteger a senha do banco de dados.");
  QByteArray bytes(reinterpret_cast<const char*>(nonce), kNonce);
  bytes.append(reinterpret_cast<const char*>(out.data()), n + f);
  bytes.append(reinterpret_cast<const char*>(tag), kTag);
  return kPrefixo + bytes.toBase64().toStdString();
}

std::string Decifra(const std::string& protegida) {
  const QByteArray bytes = QByteArray::fromBase64(
      QByteArray::fromStdString(protegida.substr(std::string(kPrefixo).size())));
  const std::string erro =
      "A senha do banco de dados das configurações não pode ser lida neste computador; "
      "grave-a novamente.";
  // Must come before the subtraction below, which would otherwise give a negative length. 28 bytes
  // exactly is an empty ciphertext and passes.
  if (bytes.size() < static_cast<qsizetype>(kNonce + kTag)) throw EacUtils(erro);
  const auto k = Chave();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  const int len = static_cast<int>(bytes.size() - kNonce - kTag);
  std::vector<unsigned char> out(len + 16);
  unsigned char tag[kTag];
  // Copied because OpenSSL takes the tag through a pointer that is not const.
  std::copy(b + kNonce + len, b + kNonce + len + kTag, tag);
  int n = 0, f = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The update step already writes text into the buffer, but only the final step compares the tag.
  // Nothing may be read from the buffer until the whole chain has succeeded; a different key or
  // one altered byte ends in the error.
  bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k.data(), b) == 1 &&
            EVP_DecryptUpdate(ctx, out.data(), &n, b + kNonce, len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTag, tag) == 1 &&
            EVP_DecryptFinal_ex(ctx, out.data() + n, &f) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw EacUtils(erro);
  return std::string(reinterpret_cast<char*>(out.data()), n + f);
}

}  // namespace

std::string TacUtils::UsuarioBanco() { return leKey(kUsuarioBanco, kUsuarioBancoPadrao); }

std::string TacUtils::SenhaBanco() {
  const std::string v = leKey(kSenhaBanco, "");
  if (v.empty()) return v;
  if (v.rfind(kPrefixo, 0) == 0) return Decifra(v);
  // written in clear: used, and kept from now on only in protected form
  try {
    // If this raises, the clear value stays in the settings and the next call tries again.
    GravaSenhaBanco(v);
  } catch (const EacUtils&) {
    // settings that cannot be written still let the program connect
  }
  return v;
}

void TacUtils::GravaSenhaBanco(const std::string& senha) {
  // An empty password is stored as empty, without making a key file, and SenhaBanco hands it back
  // as no password.
  escreveKey(kSenhaBanco, senha.empty() ? std::string() : Cifra(senha));
}
