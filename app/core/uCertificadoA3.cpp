#include "app/core/uCertificadoA3.h"

#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "platform/crypto/TokenPKCS11.h"

namespace {

// A certificate loaded from the other store does not stay in use.
void Local(TZEVaVAr& comp, TSSLStoreLocation local) {
  if (comp.SSL().StoreLocation() == local) return;
  comp.SSL().DescarregarCertificado();
  comp.SSL().SetStoreLocation(local);
}

}  // namespace

void AplicarModuloPKCS11() { pkcs11::DefinirModulo(TacUtils::leKey("moduloPKCS11", "")); }

void UsarCertificadoA3(TZEVaVAr& comp, const std::string& serie, const std::string& pinCifrado) {
  AplicarModuloPKCS11();
  TConfiguracoes& c = comp.Configuracoes();
  // the preset rewrites the other back ends, so the signing one goes last
  c.Geral().SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  c.Geral().SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  c.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  Local(comp, TSSLStoreLocation::slSmartCard);
  c.Certificados().SetDadosPFX("");
  c.Certificados().SetNumeroSerie(serie);
  std::string pin =
      pinCifrado.empty()
          ? std::string()
          : TacUtils::CriptDecript("D", pinCifrado, TfrmConfigSistema::ChaveSenhaCertificado());
  c.Certificados().SetSenha(pin);
  std::fill(pin.begin(), pin.end(), '\0');
}

void UsarStoreDoUsuario(TZEVaVAr& comp) { Local(comp, TSSLStoreLocation::slCurrentUser); }
