#include "platform/crypto/TokenPKCS11.h"

#include <libp11.h>
#include <openssl/err.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

// PKCS#11 return values the messages tell apart.
constexpr unsigned long kCkrPinIncorrect = 0xA0;
constexpr unsigned long kCkrPinInvalid = 0xA1;
constexpr unsigned long kCkrPinLenRange = 0xA2;
constexpr unsigned long kCkrPinLocked = 0xA4;
constexpr unsigned long kCkrTokenNotPresent = 0xE0;
constexpr unsigned long kCkrUserAlreadyLoggedIn = 0x100;

struct TModulo {
  PKCS11_CTX* ctx = nullptr;
  PKCS11_SLOT* slots = nullptr;
  unsigned n = 0;
  int referencias = 0;  // live TRefToken: while any lives the slot array stays as it is
};

// Never destroyed: modules stay loaded until the process ends, and contexts released during
// the process's own end still reach the lock.
struct TEstado {
  std::mutex mutex;  // guards everything here and every call into libp11 but signatures
  std::string modulo;
  std::map<std::string, TModulo*> modulos;
};
TEstado& Estado() {
  static auto* e = new TEstado;
  return *e;
}

// What a context of a token certificate carries: its slot and the certificate's object id.
struct TRefToken {
  TModulo* modulo;
  PKCS11_SLOT* slot;
  std::string id;
  explicit TRefToken(TModulo* m, PKCS11_SLOT* s, std::string i)
      : modulo(m), slot(s), id(std::move(i)) {
    ++modulo->referencias;
  }
  ~TRefToken() {
    std::lock_guard<std::mutex> lock(Estado().mutex);
    --modulo->referencias;
  }
  TRefToken(const TRefToken&) = delete;
  TRefToken& operator=(const TRefToken&) = delete;
};

// The PKCS#11 code of the last libp11 failure, 0 when the queue holds none of its errors.
unsigned long CodigoDaFalha() {
  unsigned long codigo = 0;
  const int lib = ERR_get_CKR_code();
  while (unsigned long e = ERR_get_error())
    if (ERR_GET_LIB(e) == lib) codigo = static_cast<unsigned long>(ERR_GET_REASON(e));
  return codigo;
}

TResultadoToken ResultadoDoCodigo(unsigned long codigo) {
  switch (codigo) {
    case kCkrPinIncorrect:
    case kCkrPinInvalid:
    case kCkrPinLenRange:
      return TResultadoToken::PinErrado;
    case kCkrPinLocked:
      return TResultadoToken::PinBloqueado;
    case kCkrTokenNotPresent:
      return TResultadoToken::SemToken;
    default:
      return TResultadoToken::Falha;
  }
}

// The loaded module of the current setting; null when it does not load. Caller holds the lock.
TModulo* ModuloCarregado(const std::string& caminho, unsigned long& codigo) {
  auto it = Estado().modulos.find(caminho);
  if (it != Estado().modulos.end()) return it->second;
  PKCS11_CTX* ctx = PKCS11_CTX_new();
  if (ctx == nullptr) return nullptr;
  if (PKCS11_CTX_load(ctx, caminho.c_str()) != 0) {
    codigo = CodigoDaFalha();
    PKCS11_CTX_free(ctx);
    return nullptr;
  }
  auto* m = new TModulo;
  m->ctx = ctx;
  Estado().modulos[caminho] = m;
  return m;
}

// Reads the slots anew (a token plugged in since), unless handed-out contexts still point
// into the current list.
bool AtualizarSlots(TModulo& m, unsigned long& codigo) {
  if (m.slots != nullptr && m.referencias > 0) return true;
  if (m.slots != nullptr) PKCS11_release_all_slots(m.ctx, m.slots, m.n);
  m.slots = nullptr;
  m.n = 0;
  if (PKCS11_enumerate_slots(m.ctx, &m.slots, &m.n) != 0) {
    codigo = CodigoDaFalha();
    m.slots = nullptr;
    m.n = 0;
    return codigo == 0;  // no slot at all: no reader, so no token
  }
  return true;
}

PKCS11_CERT* CertificadoDoId(PKCS11_TOKEN* token, const std::string& id) {
  PKCS11_CERT* certs = nullptr;
  unsigned n = 0;
  if (PKCS11_enumerate_certs(token, &certs, &n) != 0) return nullptr;
  for (unsigned i = 0; i < n; ++i)
    if (std::string(reinterpret_cast<const char*>(certs[i].id), certs[i].id_len) == id)
      return &certs[i];
  return nullptr;
}

}  // namespace

namespace pkcs11 {

void DefinirModulo(const std::string& caminho) {
  std::lock_guard<std::mutex> lock(Estado().mutex);
  Estado().modulo = caminho;
}

std::string Modulo() {
  {
    std::lock_guard<std::mutex> lock(Estado().mutex);
    if (!Estado().modulo.empty()) return Estado().modulo;
  }
  if (const char* e = std::getenv("TESSALY_PKCS11_MODULO"); e != nullptr && *e != '\0') return e;
  return kModuloPadrao;
}

TResultadoToken ListarCertificados(std::vector<TCertContextPtr>& out, unsigned long& codigo) {
  out.clear();
  codigo = 0;
  const std::string caminho = Modulo();
  std::lock_guard<std::mutex> lock(Estado().mutex);
  TModulo* m = ModuloCarregado(caminho, codigo);
  if (m == nullptr) return TResultadoToken::ModuloIndisponivel;
  if (!AtualizarSlots(*m, codigo)) return ResultadoDoCodigo(codigo);
  bool algumToken = false;
  for (unsigned s = 0; s < m->n; ++s) {
    PKCS11_SLOT* slot = &m->slots[s];
    if (slot->token == nullptr || !slot->token->initialized) continue;
    algumToken = true;
    PKCS11_CERT* certs = nullptr;
    unsigned n = 0;
    if (PKCS11_enumerate_certs(slot->token, &certs, &n) != 0) {
      codigo = CodigoDaFalha();
      continue;
    }
    for (unsigned i = 0; i < n; ++i) {
      if (certs[i].x509 == nullptr) continue;
      auto ctx = CriarCertContext(DuplicarX509(certs[i].x509), nullptr, {}, false);
      ctx->ChaveEmHardware = true;
      ctx->Provedor = "Tessaly Smart Card Key Provider";
      ctx->TipoProvedor = 1;  // RSA full, as card providers answer
      ctx->Dispositivo = std::make_shared<TRefToken>(
          m, slot, std::string(reinterpret_cast<const char*>(certs[i].id), certs[i].id_len));
      out.push_back(std::move(ctx));
    }
  }
  ERR_clear_error();
  return algumToken ? TResultadoToken::Ok : TResultadoToken::SemToken;
}

TResultadoToken ChavePrivada(const TCertContext& ctx, const std::string& pin, EVP_PKEYPtr& chave,
                             unsigned long& codigo) {
  chave.reset();
  codigo = 0;
  auto* ref = static_cast<TRefToken*>(ctx.Dispositivo.get());
  if (ref == nullptr) return TResultadoToken::SemChave;
  std::lock_guard<std::mutex> lock(Estado().mutex);
  PKCS11_TOKEN* token = ref->slot->token;
  if (token == nullptr) return TResultadoToken::SemToken;
  int logado = 0;
  if (PKCS11_is_logged_in(ref->slot, 0, &logado) != 0) logado = 0;
  if (!logado && !pin.empty()) {
    if (token->userPinLocked) return TResultadoToken::PinBloqueado;
    if (PKCS11_login(ref->slot, 0, pin.c_str()) != 0) {
      codigo = CodigoDaFalha();
      if (codigo != kCkrUserAlreadyLoggedIn) {
        return ResultadoDoCodigo(codigo);
      }
      codigo = 0;
    }
  }
  PKCS11_CERT* cert = CertificadoDoId(token, ref->id);
  PKCS11_KEY* key = cert != nullptr ? PKCS11_find_key(cert) : nullptr;
  EVP_PKEY* pkey = key != nullptr ? PKCS11_get_private_key(key) : nullptr;
  if (pkey == nullptr) {
    codigo = CodigoDaFalha();
    return codigo == 0 ? TResultadoToken::SemChave : ResultadoDoCodigo(codigo);
  }
  chave.reset(pkey);
  ERR_clear_error();
  return TResultadoToken::Ok;
}

void Sair(const TCertContext& ctx) {
  auto* ref = static_cast<TRefToken*>(ctx.Dispositivo.get());
  if (ref == nullptr) return;
  std::lock_guard<std::mutex> lock(Estado().mutex);
  int logado = 0;
  if (PKCS11_is_logged_in(ref->slot, 0, &logado) == 0 && logado) PKCS11_logout(ref->slot);
  ERR_clear_error();
}

bool DoToken(const TCertContext& ctx) { return ctx.Dispositivo != nullptr; }

}  // namespace pkcs11
