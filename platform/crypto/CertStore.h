#pragma once
// Stand-in for the Windows certificate store the Windows crypto back end and the MSXML-like
// signer call on. A system store is a folder of certificate files:
//   <Pasta()>/<StoreName>                 for the current user,
//   <Pasta()>/LocalMachine/<StoreName>    for the machine,
// holding PKCS#12 files (*.pfx, *.p12), opened with the password the caller gives (or none), and
// PEM or DER certificates (*.pem, *.crt, *.cer), a PEM file may also hold the private key. Files
// that cannot be opened are left out, as a store shows only what it can read. The selection
// dialog is a callback the program installs; without one nothing is chosen.
//
// Keys live in memory only. A context's key is reachable through its key container name (as a
// signer reaches a CryptoAPI key); exporting keys needs a password: a key never leaves in the
// clear.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/OpenSSLUtil.h"

enum class TLocalStore { CurrentUser, LocalMachine };

// One certificate of a store with its key (a "certificate context").
struct TCertContext {
  // The token a smart-card certificate came from (opaque; see TokenPKCS11.h), null otherwise.
  // First member: it outlives the key, whose operations run on that token.
  std::shared_ptr<void> Dispositivo;
  X509Ptr Certificado;
  EVP_PKEYPtr Chave;  // null when the store holds no key for the certificate
  bool ChaveExportavel = true;
  bool ChaveEmHardware = false;  // the key is on a token or smart card (A3)
  std::vector<X509Ptr> Cadeia;
  std::string Container;  // key container name, "" without key
  std::string Provedor = "Tessaly Software Key Provider";
  int TipoProvedor = 24;  // RSA with AES, as the software provider answers
  // Serial number as the store keeps it (the DER integer's bytes, sign byte included), most
  // significant first, two upper-case hexadecimal digits each.
  std::string NumeroSerie() const;
};
using TCertContextPtr = std::shared_ptr<TCertContext>;

class TCertStore {
 public:
  // Folder of the system stores: the value set here, else $TESSALY_CERT_STORE, else
  // $HOME/.tessaly/certificados.
  static void DefinirPasta(const std::string& pasta);
  static std::string Pasta();

  using TSelecao =
      std::function<TCertContextPtr(const std::vector<TCertContextPtr>& certificados,
                                    const std::string& titulo, const std::string& texto)>;
  // The program's replacement for the selection dialog; empty to remove it.
  static void DefinirSelecao(TSelecao selecao);

  // Opens a system store; null when its folder does not exist.
  static std::unique_ptr<TCertStore> AbrirSistema(TLocalStore local, const std::string& nome,
                                                  const std::string& senha);
  // An empty store in memory.
  static std::unique_ptr<TCertStore> Memoria();
  // Imports PKCS#12 bytes into a temporary store, keys exportable; null when the bytes cannot
  // be opened with the password.
  static std::unique_ptr<TCertStore> ImportarPFX(const std::string& pfx, const std::string& senha);

  const std::vector<TCertContextPtr>& Certificados() const { return certificados_; }
  // Adds, or replaces the certificate with the same thumbprint.
  void Adicionar(TCertContextPtr ctx);
  // Runs the selection callback; null when there is none or nothing was chosen.
  TCertContextPtr Selecionar(const std::string& titulo, const std::string& texto) const;

  enum class TErroExportacao { Nenhum, ChaveNaoExportavel, SemChave, SenhaVazia, Falha };
  // Every certificate of the store, with its key and chain, as PKCS#12 protected by the
  // password (current algorithms).
  std::string ExportarPFX(const std::string& senha, TErroExportacao& erro) const;

 private:
  std::vector<TCertContextPtr> certificados_;
};

// Makes a context of a certificate and its key and registers the key's container.
TCertContextPtr CriarCertContext(X509Ptr cert, EVP_PKEYPtr chave, std::vector<X509Ptr> cadeia,
                                 bool exportavel);

// The context whose key a container holds, as a CSP gives it: null with the reason when the
// provider type is not RSA (1 or 24) ("provider type not supported") or no such container exists.
TCertContextPtr ContextoDoContainer(int tipoProvedor, const std::string& provedor,
                                    const std::string& container, std::string& erro);

// Version text of the stand-in (in place of the system library's file version).
std::string VersaoCertStore();
