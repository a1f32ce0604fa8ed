#include "nfse/providers/remodelados/Sigep.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace sigep {
namespace {

// The document element of each offered method's message.
const char* Documento(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmConsultarLote:
      return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps:
      return "ConsultarNfseRpsEnvio";
    case TMetodo::tmCancelarNFSe:
      return "CancelarNfseEnvio";
    case TMetodo::tmGerar:
      return "GerarNfseEnvio";
    case TMetodo::tmRecepcionarSincrono:
      return "EnviarLoteRpsSincronoEnvio";
    default:
      return nullptr;
  }
}

}  // namespace
}  // namespace sigep

// --- client ----------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSigep200::Operacao(TMetodo AMetodo) const {
  auto linha = [AMetodo](const char* op, std::vector<std::string> caminho) {
    TOperacaoSoap o;
    o.Elemento = std::string("ws:") + op;
    o.Forma = TFormaCorpo::UmaParte;
    o.ParteDados = sigep::Documento(AMetodo);
    o.Caminho = std::move(caminho);
    o.NameSpaces = {std::string("xmlns:ws=\"") + sigep::kServico + "\""};
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionarSincrono:
      return linha("enviarLoteRpsSincrono",
                   {"EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoResposta"});
    case TMetodo::tmGerar:
      return linha("gerarNfse", {"GerarNfseRetorno", "GerarNfseResposta"});
    case TMetodo::tmConsultarLote:
      return linha("consultarLoteRps",
                   {"ConsultarLoteRpsResposta", "EnviarLoteRpsSincronoResposta"});
    case TMetodo::tmConsultarNFSePorRps:
      return linha("consultarNfseRps", {"ConsultarNfseRpsResposta", "ConsultarNfseRpsResposta"});
    case TMetodo::tmCancelarNFSe:
      return linha("cancelarNfse", {"CancelarNfseResposta", "CancelarNfseResposta"});
    default:
      return std::nullopt;
  }
}

// The text stays UTF-8: no step turns its bytes into another code page.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSigep200::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderSigep200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha),
                               Credencial(TCredencialWS::cwChaveAcesso)};
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ConsultaNFSe = false;
  g.CancPreencherMotivo = g.CancPreencherCodVerificacao = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  a.IncluirURI = false;
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

void TRAVeZAZaProviderSigep200::Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  if (e.WSUser.empty()) {
    R.Erros.Adicionar("X119", "Emitente.WSUser não informado.");
    return;
  }
  if (e.WSSenha.empty()) {
    R.Erros.Adicionar("X120", "Emitente.WSSenha não informada.");
    return;
  }
  const char* doc = sigep::Documento(AMetodo);
  if (!doc) return;
  const std::string credenciais = "<credenciais><usuario>" + EscaparXml(e.WSUser) +
                                  "</usuario><senha>" + EscaparXml(e.WSSenha) +
                                  "</senha><chavePrivada>" + EscaparXml(e.WSChaveAcesso) +
                                  "</chavePrivada></credenciais>";
  const std::string inicio =
      std::string("<") + doc + " xmlns=\"" + EscaparXml(kNameSpaceABRASFv2) + "\">";
  std::string x = R.ArquivoEnvio;
  if (!remodelados::InserirAntes(x, inicio, "", R)) return;
  x.insert(x.find(inicio) + inicio.size(), credenciais);
  if (AMetodo == TMetodo::tmConsultarNFSePorRps)
    x = remodelados::RetirarTrecho(x, "<Serie>", "<Tipo>");
  if (AMetodo == TMetodo::tmCancelarNFSe) {
    x = SubstituirTexto(x, "<MotivoCancelamento>", "<DescricaoCancelamento>");
    x = SubstituirTexto(x, "</MotivoCancelamento>", "</DescricaoCancelamento>");
    x = remodelados::RetirarTrecho(x, "<CodigoMunicipio>", "<CodigoVerificacao>");
  }
  R.ArquivoEnvio = x;
}

void RegistrarProvedoresSigep() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigep, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSigep200>);
}
