#pragma once
// TcheInfo: ABRASF 2.04 one note at a time under nfse:NfseWebService.<OP>, a header of its own
// with the login and token, no client certificate.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TConfiguracoesNFSe;

namespace tcheinfo {
// The messages' namespace fixed by ABRASF, also the stem of the SOAPActions.
inline constexpr const char* kNameSpace = "http://www.abrasf.org.br/nfse.xsd";
// The header for the environment, city and credentials in force: homologation names the test
// city 9999999; the login and token escaped.
std::string Cabecalho(const TConfiguracoesNFSe& AConfiguracoes);
}  // namespace tcheinfo

class TRAZeROVaZWebserviceTcheInfo204
    : public configurados::TCliente<TPassoLimpeza::DesfazerEscape, TPassoLimpeza::QuebrasDeLinha> {
 public:
  using TCliente::TCliente;
  // The header is built for every call, so a change of environment or credentials is never
  // sent stale.
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACab, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;

 private:
  std::string CabecalhoAtual(const std::string& ACab) const;
};

class TRAVeZAZaProviderTcheInfo204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_TcheInfo204, TNFSeR_TcheInfo204,
                             TRAZeROVaZWebserviceTcheInfo204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

void RegistrarProvedorTcheInfo();
