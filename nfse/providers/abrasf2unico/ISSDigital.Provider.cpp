#include "nfse/providers/abrasf2unico/ISSDigital.Provider.h"

#include <cctype>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace issdigital {
namespace {

TOperacaoSoap UmaParte(TOperacaoSoap o, const std::string& AParte) {
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = AParte;
  return o;
}

}  // namespace
}  // namespace issdigital

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSDigital200::Operacao(TMetodo AMetodo) const {
  return abrasf2unico::LinhaAbrasf(AMetodo, [&](std::string op, std::string r) {
    if (AMetodo == TMetodo::tmConsultarNFSePorFaixa) {
      op = "ConsultarNfseFaixa";
      r = "ConsultarNfsePorFaixaResposta";
    }
    return issdigital::UmaParte(
        abrasf2x::Linha("ws:" + op, "", "", {"return", r},
                        {abrasf2unico::DeclaracaoEnvelope("ws", issdigital::kServico)}),
        "xml");
  });
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSe201::Operacao(TMetodo AMetodo) const {
  return abrasf2unico::LinhaAbrasf(AMetodo, [&](std::string op, const std::string& r) {
    switch (AMetodo) {
      case TMetodo::tmRecepcionar:
        op = "EnviarLoteRps";
        break;
      case TMetodo::tmRecepcionarSincrono:
        op = "EnviarLoteRpsSincrono";
        break;
      case TMetodo::tmConsultarNFSePorFaixa:
        op = "ConsultarNfseFaixa";
        break;
      case TMetodo::tmConsultarNFSePorRps:
        op = "ConsultarNfseRps";
        break;
      default:
        break;
    }
    const std::string base = abrasf2x::InfoAmbiente(*FPDFeOwner).SoapAction;
    return issdigital::UmaParte(
        abrasf2x::Linha("ws:" + op, "", base + "#" + op, {"return", r},
                        {abrasf2unico::DeclaracaoEnvelope("ws", base, kNameSpaceABRASFv2)}),
        "xml");
  });
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSVitoria200::Operacao(TMetodo AMetodo) const {
  return abrasf2unico::LinhaAbrasf(AMetodo, [&](std::string op, const std::string& r) {
    if (AMetodo == TMetodo::tmConsultarNFSePorFaixa) op = "ConsultarNfseFaixa";
    const std::string ns = kNameSpaceABRASFv2;
    return issdigital::UmaParte(
        abrasf2x::Linha(op, " xmlns=\"" + ns + "\"", ns + "/" + op, {op + "Result", r}),
        "mensagemXML");
  });
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceLink3200::Operacao(TMetodo AMetodo) const {
  return abrasf2unico::LinhaAbrasf(AMetodo, [&](std::string op, std::string r) {
    if (AMetodo == TMetodo::tmConsultarNFSePorFaixa) r = "ConsultarNfsePorFaixaResposta";
    op[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(op[0])));
    TOperacaoSoap o =
        abrasf2x::Linha("tns:" + op, "", op, {"return", "outputXML", r},
                        {abrasf2unico::DeclaracaoEnvelope("tns", issdigital::kServicoLink3)});
    o.Forma = TFormaCorpo::Nua;
    return o;
  });
}

void TRAVeZAZaProviderISSDigital200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its RPS and its queries of the services rendered carry, asked on
  // the configuration's NFS-e page (the query of the services taken goes without them; the
  // cancellation's own request does too, not the query that follows it)
  using S = TServicoCredencial;
  const std::vector<S> servicos = {S::scEmissao,       S::scSubstituicao,    S::scCancelamento,
                                   S::scConsultaLote,  S::scConsultaRps,     S::scConsultaNFSe,
                                   S::scConsultaFaixa, S::scConsultaPrestado};
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwSenha, "", servicos),
                               Credencial(TCredencialWS::cwFraseSecreta, "", servicos)};
  ConfigGeral().UseCertificateHTTP = false;
  // No package of its own is shipped and ABRASF's does not describe its messages (which carry the
  // password and phrase): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

// The password and phrase go after signing (they are not signed) and before the validation.
void TRAVeZAZaProviderISSDigital200::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                     TMetodo aMetodo) {
  switch (aMetodo) {
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado: {
      const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
      const size_t i = Response.ArquivoEnvio.find("</Prestador>");
      if (i != std::string::npos)
        Response.ArquivoEnvio.insert(i, "<Senha>" + EscaparXml(e.WSSenha) +
                                            "</Senha><FraseSecreta>" + EscaparXml(e.WSFraseSecr) +
                                            "</FraseSecreta>");
      break;
    }
    default:
      break;
  }
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
}

void TRAVeZAZaProviderISSe201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "\\s\\n";
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

// The messages of ISSe and ISSVitoria are ABRASF 2.01's: that package.
std::string TRAVeZAZaProviderISSe201::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}
std::string TRAVeZAZaProviderISSVitoria200::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

void TRAVeZAZaProviderISSVitoria200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.01";
  DefinirNameSpaceUnico(kNameSpaceABRASFv2);
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

void TRAVeZAZaProviderLink3200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // No package of its own is shipped and ABRASF's does not describe its messages: they are not
  // validated before they go.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorISSDigital() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSDigital, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSDigital200>);
}
void RegistrarProvedorISSe() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSe, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSe201>);
}
void RegistrarProvedorISSVitoria() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSVitoria, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSVitoria200>);
}
void RegistrarProvedorLink3() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proLink3, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderLink3200>);
}
