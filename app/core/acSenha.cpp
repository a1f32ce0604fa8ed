#include "app/core/acSenha.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "app/core/acClassUtils.h"

namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

bool DeHex(const std::string& s, std::vector<unsigned char>& out) {
  if (s.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < s.size(); i += 2) {
    auto v = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int a = v(s[i]), b = v(s[i + 1]);
    if (a < 0 || b < 0) return false;
    out.push_back(static_cast<unsigned char>(a * 16 + b));
  }
  return true;
}

bool Deriva(const std::string& senha, const std::vector<unsigned char>& sal, int iter,
            unsigned char* out, size_t n) {
  return PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()), sal.data(),
                           static_cast<int>(sal.size()), iter, EVP_sha256(), static_cast<int>(n),
                           out) == 1;
}

}  // namespace

std::string TacSenha::Gera(const std::string& senha) {
  std::vector<unsigned char> sal(16);
  if (RAND_bytes(sal.data(), static_cast<int>(sal.size())) != 1)
    throw EacSenha("Não foi possível gerar a senha.");
  unsigned char h[32];
  if (!Deriva(senha, sal, kIteracoes, h, sizeof h))
    throw EacSenha("Não foi possível gerar a senha.");
  return "PBKDF2$" + std::to_string(kIteracoes) + "$" + Hex(sal.data(), sal.size()) + "$" +
         Hex(h, sizeof h);
}

bool TacSenha::EhHash(const std::string& armazenada) { return armazenada.rfind("PBKDF2$", 0) == 0; }

bool TacSenha::Confere(const std::string& senha, const std::string& armazenada,
                       const std::string& idUsuario, bool& regravar) {
  regravar = false;
  if (EhHash(armazenada)) {
    size_t a = armazenada.find('$', 7);
    size_t b = a == std::string::npos ? a : armazenada.find('$', a + 1);
    if (b == std::string::npos) return false;
    int iter = 0;
    try {
      iter = std::stoi(armazenada.substr(7, a - 7));
    } catch (...) {
      return false;
    }
    std::vector<unsigned char> sal, esperado;
    if (iter < 1 || !DeHex(armazenada.substr(a + 1, b - a - 1), sal) ||
        !DeHex(armazenada.substr(b + 1), esperado) || esperado.empty())
      return false;
    std::vector<unsigned char> h(esperado.size());
    if (!Deriva(senha, sal, iter, h.data(), h.size())) return false;
    return CRYPTO_memcmp(h.data(), esperado.data(), h.size()) == 0;
  }
  // the old reversible form: a hex text keyed with the user id
  if (armazenada.size() < 4 || idUsuario.empty()) return false;
  try {
    if (TacUtils::CriptDecript("D", armazenada, idUsuario) != senha) return false;
  } catch (...) {
    return false;
  }
  regravar = true;
  return true;
}

std::string TacSenha::Aleatoria(size_t tamanho) {
  static const char* c = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  const size_t n = 56;
  std::string s;
  while (s.size() < tamanho) {
    unsigned char b;
    if (RAND_bytes(&b, 1) != 1) throw EacSenha("Não foi possível gerar a senha.");
    if (b < 224) s += c[b % n];  // 224 = 4 * 56: no bias
  }
  return s;
}
