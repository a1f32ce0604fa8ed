#include "nfse/providers/abrasf2outros/Siam.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSiam200::Operacao(TMetodo AMetodo) const {
  struct TOp {
    const char *Op, *Resposta;
  };
  std::optional<TOp> op;
  switch (AMetodo) {
    case TMetodo::tmRecepcionarSincrono:
      op = TOp{"EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta"};
      break;
    case TMetodo::tmConsultarLote:
      op = TOp{"ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"};
      break;
    case TMetodo::tmCancelarNFSe:
      op = TOp{"CancelarNfseEnvio", "CancelarNfseResposta"};
      break;
    default:
      return std::nullopt;
  }
  const std::string t = abrasf2outros::kTempuri, nome = op->Op;
  TOperacaoSoap o =
      abrasf2x::Linha("tem:" + nome, "", t + "INfse/" + nome, {"return", "outputXML", op->Resposta},
                      {abrasf2x::Declaracao("tem", t, false)});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "tem:param";
  return o;
}

void TRAVeZAZaProviderSiam200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  DefinirNameSpaceUnico(siam::kEsquema);
  // No package of its own: its messages are in its namespace.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorSiam() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSiam, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSiam200>);
}
