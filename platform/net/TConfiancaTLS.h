#pragma once
// TConfiancaTLS: which certificate authorities every TLS client of the process trusts, and the
// operator's words for a server that is not trusted.
//
// A server is trusted when its chain ends at a root of the system store, of the ICP-Brasil chain
// installed beside the program ("icp-brasil/icp-brasil.pem": the roots and the intermediate
// authorities, since many tax-authority servers send their leaf alone), or of the operator's
// extra file ("Certificados confiáveis adicionais", for an authority newer than this release),
// which every client of the process trusts once it is given (DefinirAdicional), besides the one a
// client may name itself. Nothing else is trusted, and verification is never switched off.
//
// Certificate files (the system bundle among them) are read once and kept while their size and
// time stamp stay the same; each connection's store gets them from there.

#include <string>
#include <vector>

struct x509_store_st;
struct x509_store_ctx_st;
struct ssl_ctx_st;

// What the handshake learnt of the server's certificate, for the failure message.
struct TDiagnosticoTLS {
  std::string Assunto;             // the server certificate's subject (RFC 2253), "" when none seen
  std::string Emissor;             // its issuer
  std::vector<std::string> Nomes;  // its DNS and IP names (subjectAltName), else its CN
  int ErroCadeia = 0;              // first X509_V_ERR_* of the chain, 0 when it verified
  std::string EmissorDoErro;       // issuer of the certificate that failed
  std::string ErroArquivo;         // a trusted-certificates file that could not be read
  std::string CadeiaAusente;       // the installed chain's path, when it was not found there
};

// One certificate of a trusted-certificates file.
struct TCertificadoConfiavel {
  std::string Sha256;   // fingerprint, upper-case hex
  std::string Assunto;  // subject (RFC 2253)
  bool AC = false;      // basicConstraints CA:TRUE
  bool Raiz = false;    // self-issued (subject = issuer)
};

class TConfiancaTLS {
 public:
  // Where the installed chain lives, relative to the program's folder.
  static constexpr const char* kCadeiaRelativa = "icp-brasil/icp-brasil.pem";

  // The installed chain file; "" leaves the system store alone (tests). Without a call: beside
  // the running program.
  static void DefinirCadeiaInstalada(const std::string& AArquivo);
  static std::string CadeiaInstalada();

  // The operator's extra file, trusted by every TLS client of the process; "" none.
  static void DefinirAdicional(const std::string& AArquivo);
  static std::string Adicional();

  // The certificates of a PEM file; raises std::runtime_error with the operator's text when the
  // file is missing, unreadable or holds no certificate (what the configuration screen checks).
  static std::vector<TCertificadoConfiavel> Conteudo(const std::string& AArquivo);

  // Adds the installed chain, the operator's extra file and `AExtra` (may be empty) to the
  // context's store and records what the handshake sees into `ADiag` (which must outlive the
  // connection). False, with ADiag.ErroArquivo filled, when an extra file cannot be read: the
  // connection must not go on with less trust than the operator asked for.
  static bool Preparar(ssl_ctx_st* ACtx, const std::string& AExtra, TDiagnosticoTLS* ADiag);

  // The message for a server certificate that did not verify, in Portuguese throughout: which
  // host, which issuer and what to do (for an unknown authority, the setting that helps).
  static std::string Mensagem(const std::string& AHost, const TDiagnosticoTLS& ADiag);
  // Whether the chain verified and only the name was not the server's.
  static bool SoONome(const TDiagnosticoTLS& ADiag) {
    return ADiag.ErroArquivo.empty() && ADiag.ErroCadeia == 0 && !ADiag.Assunto.empty();
  }
};
