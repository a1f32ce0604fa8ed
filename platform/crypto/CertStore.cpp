/*
 * Turns certificate files, PKCS#12 bytes or a single certificate and key into shared contexts, and
 * keeps them in stores that can be offered to a selection callback or exported. AbrirSistema and
 * ImportarPFX both build their contexts with CriarCertContext, which names and records a key
 * container, so that ContextoDoContainer can later find the key from the name alone. The folder,
 * the callback and the container table are process-wide and guarded by one mutex; a store's own
 * list has no lock. That mutex is not recursive, so Pasta and CriarCertContext must be called
 * without holding it.
 */
#include "platform/crypto/CertStore.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;
std::string g_pasta;
TCertStore::TSelecao g_selecao;
// Weak references, so the table never keeps a key alive: a container stops resolving once the last
// holder of its context lets go.
std::map<std::string, std::weak_ptr<TCertContext>> g_containers;
// Atomic because CriarCertContext increments it before taking g_mutex.
std::atomic<unsigned> g_proximo{1};

std::string LerArquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string Minusculo(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// PEM password callback: u is the std::string with the password, and the return value is its
// length, cut to the buffer size OpenSSL gives. No terminator is needed.
int SenhaPEM(char* buf, int size, int, void* u) {
  const std::string* senha = static_cast<const std::string*>(u);
  int n = std::min<int>(size, static_cast<int>(senha->size()));
  std::copy_n(senha->data(), n, buf);
  return n;
}

// Certificates of a PEM or DER file, the key (if any) paired with the certificate it opens.
void LerArquivoCertificados(const std::string& bytes, const std::string& senha,
                            std::vector<TCertContextPtr>& out) {
  std::vector<X509Ptr> certs;
  EVP_PKEYPtr chave;
  if (bytes.find("-----BEGIN") != std::string::npos) {
    BIOPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) certs.emplace_back(c);
    // Reading the certificates used up the first BIO, so the key search starts over from the first
    // byte, whatever order the blocks have.
    BIOPtr bk(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    std::string s = senha;
    chave.reset(PEM_read_bio_PrivateKey(bk.get(), nullptr, SenhaPEM, &s));
    LimparSegredo(s);
  } else if (X509Ptr c = CertificadoDoDER(bytes)) {
    certs.push_back(std::move(c));
  }
  ERR_clear_error();
  if (certs.empty()) return;
  // The first certificate becomes the context's own and the rest its chain; a key that does not
  // match that first one is dropped.
  X509Ptr principal = std::move(certs.front());
  certs.erase(certs.begin());
  if (chave && X509_check_private_key(principal.get(), chave.get()) != 1) chave.reset();
  ERR_clear_error();
  out.push_back(CriarCertContext(std::move(principal), std::move(chave), std::move(certs), true));
}
}  // namespace

std::string TCertContext::NumeroSerie() const {
  const ASN1_INTEGER* sn = X509_get0_serialNumber(Certificado.get());
  unsigned char* der = nullptr;
  int n = i2d_ASN1_INTEGER(const_cast<ASN1_INTEGER*>(sn), &der);
  // Tag and length alone take two bytes, so n <= 2 means no content, or an encoding error when
  // negative.
  if (n <= 2) {
    OPENSSL_free(der);
    return {};
  }
  // skip tag and length
  int pos = 1;
  // With the high bit set, the low seven bits count the length bytes that follow. Bytes 02 02 00
  // 80 give pos 2 and "0080"; a length starting with 81 gives pos 3.
  if (der[1] & 0x80)
    pos += 1 + (der[1] & 0x7F);
  else
    pos += 1;
  std::string out =
      ParaHexa(std::string_view(reinterpret_cast<char*>(der) + pos, static_cast<size_t>(n - pos)));
  OPENSSL_free(der);
  return out;
}

TCertContextPtr CriarCertContext(X509Ptr cert, EVP_PKEYPtr chave, std::vector<X509Ptr> cadeia,
                                 bool exportavel) {
  auto ctx = std::make_shared<TCertContext>();
  ctx->Certificado = std::move(cert);
  ctx->Chave = std::move(chave);
  ctx->Cadeia = std::move(cadeia);
  ctx->ChaveExportavel = exportavel;
  if (ctx->Chave) {
    // The counter keeps names apart when the same certificate is loaded twice, so each context
    // with a key has its own entry.
    ctx->Container =
        "tessaly-" + ThumbprintSHA1(ctx->Certificado.get()) + "-" + std::to_string(g_proximo++);
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_containers.begin(); it != g_containers.end();)
      it = it->second.expired() ? g_containers.erase(it) : std::next(it);
    g_containers[ctx->Container] = ctx;
  }
  return ctx;
}

TCertContextPtr ContextoDoContainer(int tipoProvedor, const std::string& provedor,
                                    const std::string& container, std::string& erro) {
  (void)provedor;
  erro.clear();
  if (tipoProvedor != 1 && tipoProvedor != 24) {
    erro = "The provider type is not supported (" + std::to_string(tipoProvedor) + ")";
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_containers.find(container);
  // lock() turns the weak entry into a shared owner, so the key stays valid for the caller after
  // the mutex is released.
  auto ctx = it != g_containers.end() ? it->second.lock() : nullptr;
  if (!ctx || !ctx->Chave) {
    erro = "Keyset does not exist";
    return nullptr;
  }
  return ctx;
}

void TCertStore::DefinirPasta(const std::string& pasta) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pasta = pasta;
}

std::string TCertStore::Pasta() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_pasta.empty()) return g_pasta;
  }
  if (const char* e = std::getenv("TESSALY_CERT_STORE"); e != nullptr && *e != '\0') return e;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.tessaly/certificados";
}

void TCertStore::DefinirSelecao(TSelecao selecao) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_selecao = std::move(selecao);
}

std::unique_ptr<TCertStore> TCertStore::AbrirSistema(TLocalStore local, const std::string& nome,
                                                     const std::string& senha) {
  fs::path pasta = Pasta();
  if (local == TLocalStore::LocalMachine) pasta /= "LocalMachine";
  pasta /= nome;
  std::error_code ec;
  if (nome.empty() || !fs::is_directory(pasta, ec)) return nullptr;
  auto store = std::make_unique<TCertStore>();
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(pasta, ec))
    if (e.is_regular_file(ec)) arquivos.push_back(e.path());
  // Directory order is unspecified; sorting fixes which certificate comes first, the one
  // ExportarPFX takes as principal, and which of two equal ones wins: the later path.
  std::sort(arquivos.begin(), arquivos.end());
  for (const auto& p : arquivos) {
    std::string ext = Minusculo(p.extension().string());
    std::string bytes = LerArquivo(p);
    if (ext == ".pfx" || ext == ".p12") {
      TConteudoPKCS12 c;
      if (LerPKCS12(bytes, senha, c))
        store->Adicionar(CriarCertContext(std::move(c.Certificado), std::move(c.Chave),
                                          std::move(c.Cadeia), true));
    } else if (ext == ".pem" || ext == ".crt" || ext == ".cer") {
      std::vector<TCertContextPtr> lidos;
      LerArquivoCertificados(bytes, senha, lidos);
      for (auto& c : lidos) store->Adicionar(std::move(c));
    }
    // A PEM file may hold an unencrypted key, so the raw bytes are wiped before the string is
    // freed.
    LimparSegredo(bytes);
  }
  return store;
}

std::unique_ptr<TCertStore> TCertStore::Memoria() { return std::make_unique<TCertStore>(); }

std::unique_ptr<TCertStore> TCertStore::ImportarPFX(const std::string& pfx,
                                                    const std::string& senha) {
  TConteudoPKCS12 c;
  if (!LerPKCS12(pfx, senha, c)) return nullptr;
  auto store = std::make_unique<TCertStore>();
  store->Adicionar(
      CriarCertContext(std::move(c.Certificado), std::move(c.Chave), std::move(c.Cadeia), true));
  return store;
}

void TCertStore::Adicionar(TCertContextPtr ctx) {
  std::string tp = ThumbprintSHA1(ctx->Certificado.get());
  for (auto& c : certificados_)
    if (ThumbprintSHA1(c->Certificado.get()) == tp) {
      // Replacing in place keeps the position, so re-adding the first certificate leaves it first.
      c = std::move(ctx);
      return;
    }
  certificados_.push_back(std::move(ctx));
}

TCertContextPtr TCertStore::Selecionar(const std::string& titulo, const std::string& texto) const {
  TSelecao sel;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The callback is copied and run outside the lock, so it may itself open stores or create
    // contexts without a deadlock.
    sel = g_selecao;
  }
  if (!sel) return nullptr;
  return sel(certificados_, titulo, texto);
}

std::string TCertStore::ExportarPFX(const std::string& senha, TErroExportacao& erro) const {
  erro = TErroExportacao::Nenhum;
  if (senha.empty()) {
    erro = TErroExportacao::SenhaVazia;
    return {};
  }
  if (certificados_.empty()) {
    erro = TErroExportacao::Falha;
    return {};
  }
  // Only the first certificate is written with its key; its chain and the store's other
  // certificates go along as plain certificates.
  const TCertContext& principal = *certificados_.front();
  if (!principal.Chave) {
    erro = TErroExportacao::SemChave;
    return {};
  }
  if (!principal.ChaveExportavel) {
    erro = TErroExportacao::ChaveNaoExportavel;
    return {};
  }
  std::vector<X509*> cadeia;
  for (const auto& c : principal.Cadeia) cadeia.push_back(c.get());
  for (size_t i = 1; i < certificados_.size(); ++i)
    cadeia.push_back(certificados_[i]->Certificado.get());
  std::string pfx = GravarPKCS12(principal.Certificado.get(), principal.Chave.get(), cadeia, senha);
  if (pfx.empty()) erro = TErroExportacao::Falha;
  return pfx;
}

std::string VersaoCertStore() { return "1.0.0.0"; }
