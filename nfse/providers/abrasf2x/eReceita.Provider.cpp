#include "nfse/providers/abrasf2x/eReceita.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace ereceita {
// Namespaces and SOAPAction bases per environment (configuration values of the provider).
inline constexpr const char* kProducao = "https://webservice.ereceita.net.br/soap/NfseWebService";
inline constexpr const char* kHomologacao =
    "https://homologacao.ereceita.net.br/soap/NfseWebService";
inline constexpr const char* kAcaoProducao = "https://webservice.ereceita.net.br/";
inline constexpr const char* kAcaoHomologacao = "https://homologacao.ereceita.net.br/ereceita/rpp/";
}  // namespace ereceita

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceeReceita202::Operacao(TMetodo AMetodo) const {
  if (AMetodo == TMetodo::tmConsultarNFSeServicoPrestado ||
      AMetodo == TMetodo::tmConsultarNFSeServicoTomado)
    return std::nullopt;
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const std::string nome =
      AMetodo == TMetodo::tmConsultarNFSePorFaixa ? std::string("ConsultarNfseFaixa") : op->Op;
  const bool h = Homologacao();
  TOperacaoSoap o = abrasf2x::Linha(
      "nfs:" + nome + "Request", "",
      std::string(h ? ereceita::kAcaoHomologacao : ereceita::kAcaoProducao) + nome,
      {"outputXML", op->Resposta},
      {abrasf2x::Declaracao("nfs", h ? ereceita::kHomologacao : ereceita::kProducao, false)});
  o.ParteCabecalho = "nfs:nfseCabecMsg";
  o.ParteDados = "nfs:nfseDadosMsg";
  return o;
}

void TRAVeZAZaProvidereReceita202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigGeral().UseCertificateHTTP = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProvidereReceita202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void RegistrarProvedoreReceita() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proeReceita, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvidereReceita202>);
}
