#include "nfse/providers/abrasfconfig/Sistemas4R.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebservice4R200::Linha(TMetodo AMetodo, bool AHomologacao) {
  struct TLinha {
    TMetodo Metodo;
    const char *Operacao, *Acao, *Servico, *Resposta;
  };
  // the batch query alone lives in its own service, whose actions carry no "/"
  static const TLinha kLinhas[] = {
      {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
       "Abrasf2action/A%RECEPCIONARLOTERPSSINCRONO", "Abrasf2", "EnviarLoteRpsSincronoResposta"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRps", "AbrasfNFSeactionA%CONSULTARLOTERPS",
       "AbrasfNFSe", "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "Abrasf2action/A%CONSULTARNFSEPORRPS",
       "Abrasf2", "ConsultarNfseRpsResposta"},
      {TMetodo::tmCancelarNFSe, "CancelarNfse", "Abrasf2action/A%CANCELARNFSE", "Abrasf2",
       "CancelarNfseResposta"},
  };
  for (const TLinha& l : kLinhas) {
    if (l.Metodo != AMetodo) continue;
    const std::string h = AHomologacao ? "h" : "";
    std::string acao = l.Acao;
    acao.replace(acao.find('%'), 1, AHomologacao ? "H" : "");
    TOperacaoSoap o =
        abrasf2x::Linha(h + l.Operacao + ".Execute", " xmlns=\"" + std::string(l.Servico) + "\"",
                        acao + ".Execute", {"Resposta", l.Resposta});
    o.Forma = TFormaCorpo::UmaParte;
    o.ParteDados = "Entrada";
    return o;
  }
  return std::nullopt;
}

void TRAVeZAZaProvider4R200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "<br>";
  ConfigGeral().ConsultaNFSe = false;
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  // The RPS signed is the inner Rps, the one with the Id; the document element is an Rps too,
  // without an Id, and signed by name it would be referenced as "" (the whole document), which
  // no longer verifies once the RPS sits in a batch. Unnamed, the signer takes the first element
  // under the document element that carries the Id.
  ConfigMsgDados().XmlRps.InfElemento.clear();
  ConfigMsgDados().XmlRps.DocElemento = "Rps";
  // no 2.00 package is shipped: the golden files hold its requests
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorSistemas4R() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSistemas4R, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvider4R200>);
}
