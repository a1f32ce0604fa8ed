#include "nfse/providers/abrasf2outros/SafeWeb.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

void TNFSeW_SafeWeb200::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  NrOcorrAliquota = 1;
  GerarIDDeclaracao = false;
  GerarIDRps = true;
}

void TNFSeW_SafeWeb200::DefinirIdRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  NFSe().InfID.ID = "rps" + SomenteNumeros(r.Numero) + r.Serie;
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSafeWeb200::Operacao(TMetodo AMetodo) const {
  struct TOp {
    const char *Op, *Parte, *Resposta;
  };
  std::optional<TOp> op;
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      op = TOp{"RecepcionarLoteRps", "enviarLoteRpsEnvio", "EnviarLoteRpsResposta"};
      break;
    case TMetodo::tmConsultarLote:
      op = TOp{"ConsultarLoteRps", "consultarLoteRpsEnvio", "ConsultarLoteRpsResposta"};
      break;
    case TMetodo::tmConsultarNFSePorFaixa:
      op = TOp{"ConsultarNfseFaixa", "consultarNfseFaixaEnvio", "ConsultarNfseFaixaResposta"};
      break;
    case TMetodo::tmConsultarNFSePorRps:
      op = TOp{"ConsultarNfsePorRps", "consultarNfseRpsEnvio", "ConsultarNfseRpsResposta"};
      break;
    case TMetodo::tmCancelarNFSe:
      op = TOp{"CancelarNfse", "cancelarNfseEnvio", "CancelarNfseResposta"};
      break;
    case TMetodo::tmSubstituirNFSe:
      op = TOp{"SubstituirNfse", "substituirNfseEnvio", "SubstituirNfseResposta"};
      break;
    default:
      return std::nullopt;
  }
  const std::string t = abrasf2outros::kTempuri, nome = op->Op;
  TOperacaoSoap o = abrasf2x::Linha(nome, abrasf2outros::DeclaracaoPadrao(t), t + nome,
                                    {nome + "Result", op->Resposta});
  o.ParteCabecalho = "cabecalho";
  o.ParteDados = op->Parte;
  return o;
}

void TRAVeZAZaProviderSafeWeb200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the user goes as the Cnpj of every call's header, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario)};
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // No package of its own, and none of ABRASF 2.00 was handed over.
  ConfigSchemas().Validar = false;
  const TConfiguracoesNFSe& c = RAVeZAZa().Configuracoes();
  ConfigMsgDados().DadosCabecalho =
      std::string("<CabecalhoEnvio versao=\"2\" xmlns=\"") + abrasf2outros::kMensagemABRASF +
      "\"><versaoDados>2</versaoDados><TpAmb>" + std::to_string(c.WebServices().AmbienteCodigo()) +
      "</TpAmb><Cnpj>" + EscaparXml(c.Geral().Emitente.WSUser) + "</Cnpj><CodigoIbge>" +
      std::to_string(c.Geral().CodigoMunicipio()) + "</CodigoIbge></CabecalhoEnvio>";
}

void RegistrarProvedorSafeWeb() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSafeWeb, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSafeWeb200>);
}
