#pragma once
// TacSenha: how user passwords are kept. A stored password is a salted PBKDF2-HMAC-SHA256 hash
// ("PBKDF2$<iterations>$<salt hex>$<hash hex>", 16 random bytes of salt), so the database
// never holds a password that can be turned back. Older rows hold the reversible cipher of
// TacUtils.CriptDecript keyed with the user id; Confere still accepts them and tells the caller
// to store the password again as a hash.
//
// Gera raises EacSenha when the random source or the hash fails; Confere never raises (a text
// that is neither form does not match).

#include <stdexcept>
#include <string>

class EacSenha : public std::runtime_error {
 public:
  explicit EacSenha(const std::string& msg) : std::runtime_error(msg) {}
};

class TacSenha {
 public:
  static constexpr int kIteracoes = 100000;

  static std::string Gera(const std::string& senha);
  static bool EhHash(const std::string& armazenada);
  // True when `senha` is the stored one; `regravar` is set when it matched the old reversible
  // form (keyed with `idUsuario`) and must be stored again with Gera.
  static bool Confere(const std::string& senha, const std::string& armazenada,
                      const std::string& idUsuario, bool& regravar);
  // A random password of letters and digits (the default login's first password).
  static std::string Aleatoria(size_t tamanho);
};
