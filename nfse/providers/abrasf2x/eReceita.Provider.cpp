/*
 * Supplies the eReceita service with eight operations whose namespace and SOAPAction depend on the
 * environment. Unlike DeISS, both pairs of values are constants here and not read from the
 * services table. For a call, AjustarLinha asks Homologacao() once and completes the row from the
 * pair chosen. The provider adds signing, version, header and schema for ABRASF 2.02 to the ABRASF
 * 2 defaults.
 */
#include "nfse/providers/abrasf2x/eReceita.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace ereceita {
// Namespaces and SOAPAction bases per environment (configuration values of the provider).
inline constexpr const char* kProducao = "https://webservice.ereceita.net.br/soap/NfseWebService";
inline constexpr const char* kHomologacao =
    "https://homologacao.ereceita.net.br/soap/NfseWebService";
// The bases end in "/" because AjustarLinha appends the operation name directly.
inline constexpr const char* kAcaoProducao = "https://webservice.ereceita.net.br/";
// Has a longer path than the production base, so one cannot be turned into the other by changing
// the host alone.
inline constexpr const char* kAcaoHomologacao = "https://homologacao.ereceita.net.br/ereceita/rpp/";
}  // namespace ereceita

namespace {

using enum TMetodo;

// SoapAction holds the operation: the environment's base goes before it, and the environment's
// namespace is declared for nfs on the envelope (AjustarLinha).
const TLinhaOperacao keReceita[] = {
    {tmRecepcionar,
     {.Elemento = "nfs:RecepcionarLoteRpsRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfs:RecepcionarLoteRpsSincronoRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "nfs:ConsultarLoteRpsRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfs:ConsultarNfsePorRpsRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfs:ConsultarNfseFaixaRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "ConsultarNfseFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"}}},
    {tmGerar,
     {.Elemento = "nfs:GerarNfseRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "nfs:CancelarNfseRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfs:SubstituirNfseRequest",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"}}},
};

}  // namespace

// The query by range is named ConsultarNfseFaixa in this table, without the "Por" that DeISS and
// Digifred use; a row copied from them would call another operation.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceeReceita202::Tabela() const {
  return keReceita;
}

void TRAZeROVaZWebserviceeReceita202::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // One flag picks both values, so the action and the namespace cannot come from different
  // environments.
  const bool h = Homologacao();
  // In production the row's "GerarNfse" becomes the production base followed by "GerarNfse". The
  // parentheses matter: the base is chosen first, then joined to the operation.
  AOp.SoapAction = (h ? ereceita::kAcaoHomologacao : ereceita::kAcaoProducao) + AOp.SoapAction;
  // Declares the nfs prefix that the element and both parts of every row use. The list is
  // replaced, not extended.
  AOp.NameSpaces = {
      abrasf2x::Declaracao("nfs", h ? ereceita::kHomologacao : ereceita::kProducao, false)};
}

void TRAVeZAZaProvidereReceita202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // Substitution has a row in the table, but its signing flags are not set here and stay as the
  // base leaves them.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigGeral().UseCertificateHTTP = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  // The header is made at this point, so settings it draws on belong above this line.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

// Kept on the same version as the schema set in DefinirConfiguracao; both change together.
std::string TRAVeZAZaProvidereReceita202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void RegistrarProvedoreReceita() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proeReceita, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvidereReceita202>);
}
