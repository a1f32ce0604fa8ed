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

namespace {

using enum TMetodo;

// The envelope declares "ws"; the message goes in an element named like its document element.
const char* const kWs = "xmlns:ws=\"http://www.sigep.com.br/ws/\"";

const TLinhaOperacao kSigep200[] = {
    {tmRecepcionarSincrono,
     {.Elemento = "ws:enviarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "EnviarLoteRpsSincronoEnvio",
      .Caminho = {"EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {kWs}}},
    {tmGerar,
     {.Elemento = "ws:gerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "GerarNfseEnvio",
      .Caminho = {"GerarNfseRetorno", "GerarNfseResposta"},
      .NameSpaces = {kWs}}},
    {tmConsultarLote,
     {.Elemento = "ws:consultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultarLoteRpsEnvio",
      .Caminho = {"ConsultarLoteRpsResposta", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {kWs}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:consultarNfseRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultarNfseRpsEnvio",
      .Caminho = {"ConsultarNfseRpsResposta", "ConsultarNfseRpsResposta"},
      .NameSpaces = {kWs}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:cancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "CancelarNfseEnvio",
      .Caminho = {"CancelarNfseResposta", "CancelarNfseResposta"},
      .NameSpaces = {kWs}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSigep200::Tabela() const { return kSigep200; }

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
