#pragma once
// TDFeOpenSSL: the crypto back end over OpenSSL 3 (cryOpenSSL). It loads the certificate from
// PFX bytes (directly, from a file or from a URL), current and legacy (RC2/3DES) PKCS#12 alike,
// fills the certificate data (UTCTime years after RFC 5280), and computes and verifies digests
// and RSA PKCS#1 v1.5 signatures. It has no certificate store: loading by serial number, listing
// and selecting are refused. For the engines and signers that want a store context it imports the
// same PFX into a temporary store of the store stand-in.
// Failures raise EZEVaVArException: a PFX that cannot be opened gives "Erro ao ler informações
// do Certificado." + CR LF + "Provavelmente a senha está errada", whatever the cause.

#include <memory>
#include <string>

#include "dfe/core/ZEVaVArSSL.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/OpenSSLUtil.h"

class TDFeOpenSSL : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSL(TDFeSSL& ADFeSSL);
  ~TDFeOpenSSL() override;

  std::string NomeClasse() const override { return "TDFeOpenSSL"; }

  void* GetCertContextWinApi() override;
  void CarregarCertificadoDeDadosPFX() override;
  void Clear() override;
  std::string Versao() override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado) override;
  void DescarregarCertificado() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

  std::string OpenSSLVersion();
  bool OpenSSLOldVersion();
  X509* Certificado() const { return FCert.get(); }

 private:
  void LerInfoCertificado(X509* cert);

  std::unique_ptr<TCertStore> FStoreWinApi;
  TCertContextPtr FCertContextWinApi;
  EVP_PKEYPtr FPrivKey;
  X509Ptr FCert;
  std::string FVersion;
  bool FOldVersion = false;
};
