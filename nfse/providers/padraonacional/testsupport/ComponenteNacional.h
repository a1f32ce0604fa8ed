#pragma once
// A component on the national provider for the tests that need no server: the services table
// names the national provider for São Paulo, the provider is registered, homologation.

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"

namespace teste_nacional {

inline std::vector<std::string> TabelaNacional(const std::string& url) {
  return {"[PadraoNacional]",
          "HomRecepcionar=" + url,
          "HomConsultarParam=" + url,
          "HomConsultarDFe=" + url,
          "HomLinkURL=https://consulta.exemplo/?tpc=1&chave=%ChaveAcesso%",
          "ProRecepcionar=" + url,
          "ProLinkURL=https://consulta.exemplo/?chave=%ChaveAcesso%",
          "[3550308]",
          "Nome=São Paulo",
          "UF=SP",
          "Provedor=PadraoNacional",
          "Versao=1.00"};
}

// The component's settings for the national provider of version AVersao.
inline void ConfigurarNacional(TRAZeROVaZ& comp, const std::string& url,
                               TVersaoNFSe AVersao = TVersaoNFSe::ve100) {
  RegistrarProvedorPadraoNacional();
  TConfiguracoesNFSe& c = comp.Configuracoes();
  c.WebServices().Params() = TabelaNacional(url);
  c.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  TGeralConfNFSe& g = c.Geral();
  g.Emitente.CNPJ = "11.222.333/0001-81";
  g.Emitente.InscMun = "12345";
  g.SetCodigoMunicipio(3550308);
  if (AVersao != TVersaoNFSe::ve100) comp.SetProvedor(TnfseProvedor::proPadraoNacional, AVersao);
}

}  // namespace teste_nacional
