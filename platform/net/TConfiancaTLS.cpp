/*
 * Gathers the trusted certificates from the system bundle, the installed chain and the extra
 * files, gives them to an OpenSSL context, and words the reason when a server is refused. Preparar
 * must run before the handshake: it loads the files through Carregar, obtains a store from LojaCom
 * and installs AoVerificar, which fills the TDiagnosticoTLS while the chain is checked. Mensagem
 * reads that record afterwards. The configured paths, the parsed files and the last store are
 * shared by the process under GMutex, which is not recursive: code holding it must not call a
 * function that locks it.
 */
#include "platform/net/TConfiancaTLS.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace {

using X509Ptr = std::shared_ptr<X509>;

// One parsed file with the size and time stamp it had. The certificates are shared pointers, so
// lists already handed out stay valid when the entry is replaced.
struct TArquivoLido {
  std::uintmax_t Tamanho = 0;
  std::filesystem::file_time_type Data;
  std::vector<X509Ptr> Certificados;
};

std::mutex GMutex;
std::string GCadeia;
std::string GAdicional;
// Tells a path set to "" (no installed chain wanted) from one never set, for which CadeiaInstalada
// works out the default.
bool GCadeiaDefinida = false;
std::map<std::string, TArquivoLido> GLidos;

std::string Nome(const X509_NAME* n) {
  if (!n) return "";
  BIO* b = BIO_new(BIO_s_mem());
  // UTF-8 kept as it is: the names are shown to the operator.
  X509_NAME_print_ex(b, n, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  // The text belongs to the BIO and has no closing zero, so it is copied by its length before the
  // BIO is freed.
  char* p = nullptr;
  long len = BIO_get_mem_data(b, &p);
  std::string r(p, static_cast<size_t>(len));
  BIO_free(b);
  return r;
}

std::vector<X509Ptr> LerPem(const std::string& arquivo) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(arquivo, ec))
    throw std::runtime_error("o arquivo de certificados \"" + arquivo + "\" não foi encontrado");
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  // An empty file gets past this test, because the failed copy marks ss and not f; it is refused
  // below as holding no certificate.
  if (!f && !f.eof())
    throw std::runtime_error("o arquivo de certificados \"" + arquivo + "\" não pôde ser lido");
  const std::string dados = ss.str();
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(dados.data(), static_cast<int>(dados.size())), BIO_free);
  std::vector<X509Ptr> r;
  // OpenSSL's error queue belongs to the thread and may hold entries from earlier calls; emptied
  // here, what is found after the loop comes from this file.
  ERR_clear_error();
  while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
    r.emplace_back(x, X509_free);
  // The loop ends at the end of the text (no further start line) or at a damaged certificate.
  const unsigned long e = ERR_peek_last_error();
  const bool fim = ERR_GET_LIB(e) == ERR_LIB_PEM && ERR_GET_REASON(e) == PEM_R_NO_START_LINE;
  ERR_clear_error();
  // One damaged certificate refuses the whole file: with two good ones before it, the message says
  // "depois do 2º" and neither of the two is returned.
  if (e != 0 && !fim)
    throw std::runtime_error("o arquivo de certificados \"" + arquivo +
                             "\" tem um certificado danificado (depois do " +
                             std::to_string(r.size()) + "º)");
  if (r.empty())
    throw std::runtime_error("o arquivo \"" + arquivo + "\" não contém certificado em formato PEM");
  return r;
}

// The certificates of a file, read again only when it changed.
std::vector<X509Ptr> Carregar(const std::string& arquivo) {
  std::error_code ec;
  // Size and time are taken before the reading, so a file replaced meanwhile is kept under its old
  // stamp and read again on the next call.
  auto tamanho = std::filesystem::file_size(arquivo, ec);
  auto data = std::filesystem::last_write_time(arquivo, ec);
  {
    std::lock_guard<std::mutex> lk(GMutex);
    auto it = GLidos.find(arquivo);
    // When the file's data cannot be obtained the cached copy is not used, and LerPem gets to
    // raise the error.
    if (!ec && it != GLidos.end() && it->second.Tamanho == tamanho && it->second.Data == data)
      return it->second.Certificados;
  }
  // Parsed without the lock, so a slow file does not hold up other threads. Two threads may parse
  // the same file at once; the later one's result stays in the cache.
  std::vector<X509Ptr> certs = LerPem(arquivo);
  std::lock_guard<std::mutex> lk(GMutex);
  GLidos[arquivo] = {tamanho, data, certs};
  return certs;
}

// The system store's bundle as the transport library would load it.
std::string BundleDoSistema() {
  // Asked of libcurl once per process. The result is "" when the library names no bundle, and
  // Preparar then skips this source.
  static const std::string caminho = [] {
    std::string r;
    if (CURL* h = curl_easy_init()) {
      char* p = nullptr;
      if (curl_easy_getinfo(h, CURLINFO_CAINFO, &p) == CURLE_OK && p) r = p;
      curl_easy_cleanup(h);
    }
    return r;
  }();
  return caminho;
}

// The slot where Preparar hangs the diagnosis on the context and AoVerificar finds it again. It is
// allocated once, since both must use the same number.
int IndiceDiagnostico() {
  static const int i = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return i;
}

// The names shown when the certificate belongs to another host. The common name is used only if no
// DNS or IPv4 entry was found; IPv6 entries, which have 16 bytes, are passed over.
std::vector<std::string> NomesDe(X509* c) {
  std::vector<std::string> r;
  auto* nomes =
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(c, NID_subject_alt_name, nullptr, nullptr));
  for (int i = 0; nomes && i < sk_GENERAL_NAME_num(nomes); ++i) {
    const GENERAL_NAME* g = sk_GENERAL_NAME_value(nomes, i);
    if (g->type == GEN_DNS) {
      const ASN1_STRING* s = g->d.dNSName;
      r.emplace_back(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                     static_cast<size_t>(ASN1_STRING_length(s)));
    } else if (g->type == GEN_IPADD && ASN1_STRING_length(g->d.iPAddress) == 4) {
      const unsigned char* b = ASN1_STRING_get0_data(g->d.iPAddress);
      // The longest dotted form has 15 characters, and the closing zero makes 16.
      char buf[16];
      snprintf(buf, sizeof buf, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
      r.emplace_back(buf);
    }
  }
  GENERAL_NAMES_free(nomes);
  if (r.empty()) {
    const X509_NAME* n = X509_get_subject_name(c);
    int i = X509_NAME_get_index_by_NID(n, NID_commonName, -1);
    if (i >= 0) {
      const ASN1_STRING* s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(n, i));
      r.emplace_back(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                     static_cast<size_t>(ASN1_STRING_length(s)));
    }
  }
  return r;
}

// Records what the chain showed, and leaves the verdict as the library gave it.
int AoVerificar(int ok, X509_STORE_CTX* sc) {
  auto* ssl =
      static_cast<SSL*>(X509_STORE_CTX_get_ex_data(sc, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* d = ssl ? static_cast<TDiagnosticoTLS*>(
                      SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), IndiceDiagnostico()))
                : nullptr;
  if (!d) return ok;
  // OpenSSL may call this several times for one chain, and the current certificate can be an
  // authority's; the server's own is therefore asked for explicitly, and recorded once.
  if (X509* folha = X509_STORE_CTX_get0_cert(sc); folha && d->Assunto.empty()) {
    d->Assunto = Nome(X509_get_subject_name(folha));
    d->Emissor = Nome(X509_get_issuer_name(folha));
    d->Nomes = NomesDe(folha);
  }
  // Only the first failure is kept. If an intermediate's issuer is unknown, the current
  // certificate is that intermediate, so EmissorDoErro names the missing authority while Emissor
  // still names the intermediate.
  if (!ok && d->ErroCadeia == 0) {
    d->ErroCadeia = X509_STORE_CTX_get_error(sc);
    X509* c = X509_STORE_CTX_get_current_cert(sc);
    d->EmissorDoErro = c ? Nome(X509_get_issuer_name(c)) : d->Emissor;
  }
  // Returning 1 here for a failed step would make OpenSSL accept it.
  return ok;
}

// Why a chain was refused, in the operator's words (the library has English ones only).
std::string MotivoDaCadeia(int erro) {
  // Called from Mensagem's default branch, so the codes that have a case there (unknown issuer,
  // expiry, wrong name) need none here. Other codes keep their number in the text.
  switch (erro) {
    case X509_V_ERR_CERT_REVOKED:
      return "o certificado foi revogado";
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_CRL_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
      return "a assinatura do certificado não confere";
    case X509_V_ERR_INVALID_PURPOSE:
      return "o certificado não é de uso de servidor";
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_PATH_LENGTH_EXCEEDED:
      return "a cadeia do certificado passa por um certificado que não é de autoridade "
             "certificadora";
    case X509_V_ERR_CERT_CHAIN_TOO_LONG:
      return "a cadeia do certificado é longa demais";
    case X509_V_ERR_EE_KEY_TOO_SMALL:
    case X509_V_ERR_CA_KEY_TOO_SMALL:
    case X509_V_ERR_CA_MD_TOO_WEAK:
      return "o certificado usa uma chave ou um algoritmo fraco demais";
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
      return "as datas de validade do certificado são ilegíveis";
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_REJECTED:
      return "o certificado não é aceito para este uso";
    default:
      return "erro " + std::to_string(erro) + " da verificação da cadeia de certificados";
  }
}

std::string Juntar(const std::vector<std::string>& v) {
  std::string r;
  for (const auto& s : v) r += (r.empty() ? "" : ", ") + s;
  return r;
}

}  // namespace

void TConfiancaTLS::DefinirCadeiaInstalada(const std::string& AArquivo) {
  std::lock_guard<std::mutex> lk(GMutex);
  GCadeia = AArquivo;
  GCadeiaDefinida = true;
}

std::string TConfiancaTLS::CadeiaInstalada() {
  {
    std::lock_guard<std::mutex> lk(GMutex);
    if (GCadeiaDefinida) return GCadeia;
  }
  std::error_code ec;
  // A program at /opt/app/prog gives /opt/app/icp-brasil/icp-brasil.pem. If the link cannot be
  // read the result is "", which Preparar takes as no installed chain.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return (exe.parent_path() / kCadeiaRelativa).string();
}

void TConfiancaTLS::DefinirAdicional(const std::string& AArquivo) {
  std::lock_guard<std::mutex> lk(GMutex);
  // Only the path is stored. Preparar opens the file for each connection it prepares, so a bad
  // file shows up there and a new path does not touch contexts already prepared.
  GAdicional = AArquivo;
}

std::string TConfiancaTLS::Adicional() {
  std::lock_guard<std::mutex> lk(GMutex);
  return GAdicional;
}

std::vector<TCertificadoConfiavel> TConfiancaTLS::Conteudo(const std::string& AArquivo) {
  std::vector<TCertificadoConfiavel> r;
  // Reads through LerPem and not the cache, so the answer reflects the file as it is now.
  for (const auto& c : LerPem(AArquivo)) {
    TCertificadoConfiavel i;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(c.get(), EVP_sha256(), md, &n);
    static const char* kHex = "0123456789ABCDEF";
    for (unsigned int k = 0; k < n; ++k) {
      // High half first: the byte 0xAF becomes "AF", and the 32 bytes of a SHA-256 digest become
      // 64 characters.
      i.Sha256 += kHex[md[k] >> 4];
      i.Sha256 += kHex[md[k] & 15];
    }
    i.Assunto = Nome(X509_get_subject_name(c.get()));
    // X509_check_ca gives several nonzero values, not just the one for basicConstraints CA:TRUE; a
    // self-signed version 1 certificate also counts.
    i.AC = X509_check_ca(c.get()) != 0;
    // Self-issued: one root's key is of an algorithm the library cannot check (it is kept, and
    // simply never matches).
    i.Raiz = X509_NAME_cmp(X509_get_subject_name(c.get()), X509_get_issuer_name(c.get())) == 0;
    r.push_back(std::move(i));
  }
  return r;
}

namespace {

// The store last built, for the certificates it holds and the verification flags it was made
// with: every connection of a process trusts the same files, and filling a store of its own
// with the system's hundred and more authorities was much of a handshake's cost.
struct TLojaFeita {
  // Holding the certificates keeps their addresses from being reused, which the pointer comparison
  // in LojaCom depends on.
  std::vector<X509Ptr> Certificados;
  unsigned long Flags = 0;
  X509_STORE* Loja = nullptr;
};
TLojaFeita GLoja;

// A store with those certificates and the parameters of `atual` (one reference is the
// caller's).
X509_STORE* LojaCom(const std::vector<X509Ptr>& certs, X509_STORE* atual) {
  const X509_VERIFY_PARAM* param = X509_STORE_get0_param(atual);
  const unsigned long flags = X509_VERIFY_PARAM_get_flags(param);
  std::lock_guard<std::mutex> lk(GMutex);
  // The lists compare by pointer and order. Certificates from the cache match; a file that was
  // read again yields new objects and so a new store, even if its contents are the same.
  if (!GLoja.Loja || GLoja.Flags != flags || GLoja.Certificados != certs) {
    X509_STORE* nova = X509_STORE_new();
    // On failure the previous shared store stays in place, and the null result makes Preparar fill
    // the context's own store instead.
    if (!nova || X509_STORE_set1_param(nova, param) != 1) {
      X509_STORE_free(nova);
      return nullptr;
    }
    for (const auto& c : certs) X509_STORE_add_cert(nova, c.get());  // the caller clears errors
    // Drops only the cache's reference; contexts still using the old store hold their own.
    X509_STORE_free(GLoja.Loja);
    GLoja = {certs, flags, nova};
  }
  // Taken while the lock is held, otherwise another thread could replace and free the store before
  // the caller has its reference.
  X509_STORE_up_ref(GLoja.Loja);
  return GLoja.Loja;
}

}  // namespace

// ADiag has to be fresh for each connection: nothing here clears it, and AoVerificar fills the
// subject and the error only while they are still unset.
bool TConfiancaTLS::Preparar(ssl_ctx_st* ACtx, const std::string& AExtra, TDiagnosticoTLS* ADiag) {
  std::vector<X509Ptr> certs;
  auto juntar = [&](const std::vector<X509Ptr>& v) {
    certs.insert(certs.end(), v.begin(), v.end());
  };
  // The system store comes from our cache too: the library would parse its bundle again for
  // every connection.
  if (const std::string sistema = BundleDoSistema(); !sistema.empty()) {
    // A system bundle that cannot be read is passed over, since the other sources may be enough; a
    // bad extra file, further down, stops the connection.
    try {
      juntar(Carregar(sistema));
    } catch (const std::exception&) {
    }
  }
  const std::string cadeia = CadeiaInstalada();
  if (!cadeia.empty()) {
    try {
      juntar(Carregar(cadeia));
    } catch (const std::exception&) {
      // The system store may still be enough; the message says so if it is not.
      ADiag->CadeiaAusente = cadeia;
    }
  }
  // the operator's file, and the client's own when it names another
  std::vector<std::string> extras = {Adicional()};
  // The same path is not loaded twice. With "a.pem" configured and AExtra empty the list is
  // {"a.pem", ""}, and the loop skips the empty entry.
  if (AExtra != extras.front()) extras.push_back(AExtra);
  for (const std::string& extra : extras) {
    if (extra.empty()) continue;
    try {
      juntar(Carregar(extra));
    } catch (const std::exception& e) {
      // The context has not been changed at this point: its store and callback are still the
      // transport's.
      ADiag->ErroArquivo = std::string("Certificados confiáveis adicionais: ") + e.what() +
                           ". Corrija o arquivo em \"Certificados confiáveis adicionais\", na "
                           "Configuração do Sistema.";
      ERR_clear_error();
      return false;
    }
  }
  X509_STORE* loja = SSL_CTX_get_cert_store(ACtx);
  // A context whose store the transport already filled keeps it, with ours added; an empty one
  // (the usual case) takes the process's shared store.
  X509_STORE* comum =
      sk_X509_OBJECT_num(X509_STORE_get0_objects(loja)) == 0 ? LojaCom(certs, loja) : nullptr;
  if (comum) {
    // Frees the context's former store, so `loja` must not be used after this, and takes over the
    // reference LojaCom added, so nothing is released here.
    SSL_CTX_set_cert_store(ACtx, comum);
  } else {
    // The store takes its own reference to each certificate, so the local list can go when the
    // function returns.
    for (const auto& c : certs) X509_STORE_add_cert(loja, c.get());
  }
  ERR_clear_error();  // a certificate already in the store is not a failure
  SSL_CTX_set_ex_data(ACtx, IndiceDiagnostico(), ADiag);
  // Mode and callback are set by the same call; the mode is read back so that only the callback
  // changes.
  SSL_CTX_set_verify(ACtx, SSL_CTX_get_verify_mode(ACtx), AoVerificar);
  return true;
}

std::string TConfiancaTLS::Mensagem(const std::string& AHost, const TDiagnosticoTLS& ADiag) {
  // Comes first because Preparar failed before any handshake, so there is nothing recorded about a
  // server certificate.
  if (!ADiag.ErroArquivo.empty()) return ADiag.ErroArquivo;
  std::string m;
  switch (ADiag.ErroCadeia) {
    case 0:
      // With no chain error, an empty subject means no certificate was recorded; a filled one
      // means the refusal came from the name, as in SoONome.
      if (ADiag.Assunto.empty()) {
        m = "O certificado do servidor " + AHost +
            " não pôde ser verificado. Confira o endereço do serviço e a data e a hora deste "
            "computador.";
      } else {
        // The chain verified: the certificate names another host.
        m = "O certificado apresentado pelo servidor " + AHost + " é de outro nome (" +
            Juntar(ADiag.Nomes) + "), emitido por \"" + ADiag.Emissor +
            "\". Confira o endereço do serviço na configuração; se ele estiver certo, a conexão "
            "pode estar sendo interceptada e não deve prosseguir.";
      }
      break;
    // These codes share one cause for the operator: the chain does not reach a trusted authority,
    // whether its issuer is missing or it ends in an unknown self-signed certificate.
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
      m = "O servidor " + AHost + " apresentou um certificado emitido por \"" +
          ADiag.EmissorDoErro +
          "\", autoridade certificadora em que este computador não confia. Se o endereço está "
          "certo, obtenha o certificado dessa autoridade (arquivo PEM, publicado pela ICP-Brasil, "
          "pelo órgão ou pelo responsável pelo servidor) e informe-o em \"Certificados "
          "confiáveis adicionais\", na Configuração do Sistema.";
      // A missing installed chain is mentioned only here, where it can explain the unknown
      // authority; for expiry or a wrong name it would mislead.
      if (!ADiag.CadeiaAusente.empty())
        m += " A cadeia ICP-Brasil que acompanha o programa não foi encontrada em \"" +
             ADiag.CadeiaAusente + "\": reinstale o programa.";
      break;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      m = "O certificado do servidor " + AHost + " (emitido por \"" + ADiag.Emissor + "\") " +
          (ADiag.ErroCadeia == X509_V_ERR_CERT_HAS_EXPIRED ? "está vencido"
                                                           : "ainda não é válido") +
          ". Confira a data e a hora deste computador; se estiverem certas, o certificado do "
          "servidor precisa ser renovado: tente mais tarde ou avise o responsável pelo serviço.";
      break;
    // Same text as for a verified chain with another name: this case applies when OpenSSL itself
    // compares the host, the other when the transport does so afterwards.
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      m = "O certificado apresentado pelo servidor " + AHost + " é de outro nome (" +
          Juntar(ADiag.Nomes) + "), emitido por \"" + ADiag.Emissor +
          "\". Confira o endereço do serviço na configuração; se ele estiver certo, a conexão "
          "pode estar sendo interceptada e não deve prosseguir.";
      break;
    default:
      m = "O certificado do servidor " + AHost + " (emitido por \"" + ADiag.Emissor +
          "\") não pôde ser verificado: " + MotivoDaCadeia(ADiag.ErroCadeia) +
          ". Avise o responsável pelo serviço; se ele indicar uma autoridade certificadora "
          "nova, informe o arquivo PEM dela em \"Certificados confiáveis adicionais\", na "
          "Configuração do Sistema.";
      break;
  }
  return m;
}
