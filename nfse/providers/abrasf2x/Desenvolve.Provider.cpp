#include "nfse/providers/abrasf2x/Desenvolve.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace desenvolve {
// The service namespace (a configuration value of the provider).
inline constexpr const char* kServico = "http://ws.integracao.nfsd.desenvolvecidade.com.br/";
}  // namespace desenvolve

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceDesenvolve203::Operacao(TMetodo AMetodo) const {
  std::string elemento;
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      elemento = "enviarLoteRpsEnvio";
      break;
    case TMetodo::tmRecepcionarSincrono:
      elemento = "enviarLoteRpsSincronoEnvio";
      break;
    case TMetodo::tmGerar:
      elemento = "gerarNfseEnvio";
      break;
    case TMetodo::tmConsultarLote:
      elemento = "consultarLoteRpsEnvio";
      break;
    case TMetodo::tmConsultarNFSePorRps:
      elemento = "consultarNfseRpsEnvio";
      break;
    case TMetodo::tmCancelarNFSe:
      elemento = "cancelarNfseEnvio";
      break;
    default:
      return std::nullopt;
  }
  TOperacaoSoap o = abrasf2x::Linha("tns:" + elemento, "", "",
                                    {"return", abrasf2x::OperacaoAbrasf(AMetodo)->Resposta},
                                    {abrasf2x::Declaracao("tns", desenvolve::kServico, false)});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "xml";
  return o;
}

void TRAVeZAZaProviderDesenvolve203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().ConsultaNFSe = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  // No package of its own is shipped and ABRASF's does not describe its messages (it signs its
  // queries): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorDesenvolve() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDesenvolve, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderDesenvolve203>);
}
