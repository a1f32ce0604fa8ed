#pragma once
// TDFeWinCrypt: the crypto back end over the certificate store (cryWinCrypt), here the store
// stand-in of platform/crypto (a folder of certificate files; see CertStore.h). It loads the
// certificate from PFX bytes into a temporary store or by serial number from a system store,
// fills the certificate data, lists the store, asks the program's selection callback in place of
// the dialog, computes and verifies digests and RSA signatures with the certificate's key, and
// hands the certificate on as a store context (a TCertContext*) or as PFX bytes.
// The smart-card store (slSmartCard) is the tokens a PKCS#11 module shows (TokenPKCS11.h): the
// facade's password is the PIN, presented once per certificate and process while it is loaded,
// and the token signs. Software keys are never exported in the clear: exporting needs the
// facade's password; token keys are not exported at all.
// Failures raise EZEVaVArException with the texts of the store services; a key that may not be
// exported raises EZEVaVArExceptionNoPrivateKey.

#include <memory>
#include <string>

#include "dfe/core/ZEVaVArSSL.h"
#include "platform/crypto/CertStore.h"

class EZEVaVArExceptionNoPrivateKey : public EZEVaVArException {
 public:
  explicit EZEVaVArExceptionNoPrivateKey(const std::string& Msg) : EZEVaVArException(Msg) {}
};

class TDFeWinCrypt : public TDFeSSLCryptClass {
 public:
  explicit TDFeWinCrypt(TDFeSSL& ADFeSSL);
  ~TDFeWinCrypt() override;

  std::string NomeClasse() const override { return "TDFeWinCrypt"; }

  void* GetCertContextWinApi() override;
  std::string GetCertPFXData() override;
  void CarregarCertificadoDeDadosPFX() override;
  void CarregarCertificadoDeNumeroSerie() override;
  void PreencherDadosCertificado() override;
  std::string Versao() override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado) override;
  void DescarregarCertificado() override;
  std::string SelecionarCertificado() override;
  void LerCertificadosStore() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

  TCertContext* Certificado() const { return FpCertContext.get(); }

 private:
  void AbrirStore();
  // Presents the PIN (the facade's password) to the token and takes the certificate's key.
  void DefinirPIN();

  TCertContextPtr FpCertContext;
  std::unique_ptr<TCertStore> FpStore;
  std::string FpPFXData;
  std::string FpSeriePin;  // the token certificate whose login this back end holds a share of
};

// Imports PFX bytes into a temporary store and gives the certificate that has its private key.
void PFXDataToCertContextWinApi(const std::string& AData, const std::string& APass,
                                std::unique_ptr<TCertStore>& AStore, TCertContextPtr& AContext);
// The certificate, its chain and key as PFX bytes protected by the password.
std::string ExportCertStoreToPFXData(const TCertContext& AContext, const std::string& APass);
// Provider type, key container and provider name of the certificate's key.
void GetProviderInfo(const TCertContext& AContext, int& ProviderType, std::string& ContainerName,
                     std::string& ProviderName);
// Fills a data record from a context (kind detection: A1 for a software key, unknown without).
void PreencherDadosDoContexto(const TCertContext& AContext, TDadosCertificado& ADados,
                              bool DetectarTipo);
