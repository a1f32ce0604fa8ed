#include "nfse/providers/abrasfconfig/Virtual.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::string TRAZeROVaZWebserviceVirtual202::ObterSoapAction() {
  return std::string(virtual_::kServico) + "action/awsnfsebarradogarcas.";
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceVirtual202::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  const bool faixa = AMetodo == TMetodo::tmConsultarNFSePorFaixa;
  return abrasf2x::Linha(
      "nfse:" + n->Operacao + "Request", "",
      ObterSoapAction() + (faixa ? "CONSULTARNFSEFAIXA" : configurados::Maiusculas(n->Acao)),
      {"return", "outputXML", faixa ? "ConsultarNfsePorFaixaResposta" : n->Resposta},
      {abrasf2unico::DeclaracaoEnvelope("nfse", virtual_::kServico)});
}

void TRAVeZAZaProviderVirtual202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Its declaration goes with an empty Id, which ABRASF's package refuses: the golden files
  // hold its requests.
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderVirtual202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void RegistrarProvedorVirtual() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proVirtual, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderVirtual202>);
}
