#include "nfse/providers/abrasfconfig/SystemPro.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSystemPro201::Operacao(TMetodo AMetodo) const {
  // the RPS travel in CDATA, the queries and the cancellation escaped
  bool cdata = true;
  switch (AMetodo) {
    case TMetodo::tmRecepcionarSincrono:
    case TMetodo::tmGerar:
    case TMetodo::tmSubstituirNFSe:
      break;
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmCancelarNFSe:
      cdata = false;
      break;
    default:
      return std::nullopt;
  }
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  const std::string op = AMetodo == TMetodo::tmRecepcionarSincrono     ? "EnviarLoteRpsSincrono"
                         : AMetodo == TMetodo::tmConsultarNFSePorFaixa ? "ConsultarNfseFaixa"
                                                                       : n->Operacao;
  TOperacaoSoap o = abrasf2x::Linha("ns2:" + op, "", "", {"return", n->Resposta},
                                    {abrasf2unico::DeclaracaoEnvelope("ns2", systempro::kServico)});
  o.Tratamento = cdata ? TTratamento::CDATA : TTratamento::Escapado;
  return o;
}

void TRAVeZAZaProviderSystemPro201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  // the batch is signed as a whole, its RPS not on their own
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  ConfigAssinar().RpsGerarNFSe = ConfigAssinar().RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

std::string TRAVeZAZaProviderSystemPro201::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

void RegistrarProvedorSystemPro() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSystemPro, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSystemPro201>);
}
