#include "nfse/providers/abrasf2outros/NEAInformatica.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceNEAInformatica200::Operacao(
    TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  // the part is named after the message (the batches' as their messages are)
  const std::string parte = op->Op == "RecepcionarLoteRps"           ? "EnviarLoteRpsEnvio"
                            : op->Op == "RecepcionarLoteRpsSincrono" ? "EnviarLoteRpsSincronoEnvio"
                                                                     : op->Op + "Envio";
  TOperacaoSoap o = abrasf2x::Linha("nfse:" + op->Op, "", "", {"outputXML", op->Op + "Response"},
                                    {abrasf2x::Declaracao("nfse", abrasf2x::kW, false)});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = parte;
  o.Tratamento = TTratamento::CDATA;
  return o;
}

void TRAVeZAZaProviderNEAInformatica200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "|";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // No package of its own, and none of ABRASF 2.00 was handed over.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorNEAInformatica() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proNEAInformatica, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderNEAInformatica200>);
}
