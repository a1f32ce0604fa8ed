#include "nfse/providers/abrasfconfig/Sudoeste.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

using enum TMetodo;

const TLinhaOperacao kSudoeste202[] = {
    {tmRecepcionar,
     {.Elemento = "def:RecepcionarLoteRps",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"RecepcionarLoteRpsReturn", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarLote,
     {.Elemento = "def:ConsultarLoteRps",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarLoteRpsReturn", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "def:ConsultarNfsePorRps",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfsePorRpsReturn", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "def:ConsultarNfsePorFaixa",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfsePorFaixaReturn", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "def:ConsultarNfseServicoPrestado",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfseServicoPrestadoReturn", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "def:ConsultarNfseServicoTomado",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfseServicoTomadoReturn", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmCancelarNFSe,
     {.Elemento = "def:CancelarNfse",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"CancelarNfseReturn", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmGerar,
     {.Elemento = "def:GerarNfse",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"GerarNfseReturn", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "def:RecepcionarLoteRpsSincrono",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"RecepcionarLoteRpsSincronoReturn", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "def:SubstituirNfse",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"SubstituirNfseReturn", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSudoeste202::Tabela() const {
  return kSudoeste202;
}

void TRAVeZAZaProviderSudoeste202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().CancPreencherMotivo = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

// Its messages are ABRASF's: the ABRASF package of its layout.
std::string TRAVeZAZaProviderSudoeste202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void TRAVeZAZaProviderSudoeste202::ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmCancelarNFSe && AMetodo != TMetodo::tmSubstituirNFSe)
    TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(R, AMetodo);
}

void TRAVeZAZaProviderSudoeste202::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                           TNFSeWebserviceResponse& R,
                                                           const std::string& ALista,
                                                           const std::string& AItem) {
  TRAVeZAZaProviderABRASFv2::ColetarMensagensRetorno(ANode, R, ALista, AItem);
  configurados::ColetarErrosProprios(ANode, R, ALista);
}

void RegistrarProvedorSudoeste() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSudoeste, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSudoeste202>);
}
