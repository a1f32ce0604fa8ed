/*
 * Adapts the ABRASF 1.00 provider to FISSLex, whose queries travel without their document element.
 * The table gives each operation its element, part, action and reply path, and its query rows are
 * marked to go untouched. That relies on ValidarEnvioXsd, which checks the complete message and
 * then cuts a query down to its inner content before it is sent. Replies are unescaped and cleaned
 * before the table's paths are followed.
 */
#include "nfse/providers/abrasfv1soap/FISSLex.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// The batch and the cancellation go escaped; a query goes as is (the content of its message,
// without its document element).
const TLinhaOperacao kFISSLex[] = {
    {tmRecepcionar,
     {.Elemento = "fiss:WS_RecepcionarLoteRps.Execute",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "fiss:Enviarloterpsenvio",
      .SoapAction = "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute",
      .Caminho = {"Enviarloterpsresposta", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:fiss=\"FISS-LEX\""}}},
    {tmConsultarLote,
     {.Elemento = "fiss:WS_ConsultaLoteRps.Execute",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "fiss:Consultarloterpsenvio",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "FISS-LEXaction/AWS_CONSULTALOTERPS.Execute",
      .Caminho = {"Consultarloterpsresposta"},
      .NameSpaces = {"xmlns:fiss=\"FISS-LEX\""}}},
    {tmConsultarSituacao,
     {.Elemento = "fiss:WS_ConsultarSituacaoLoteRps.Execute",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "fiss:Consultarsituacaoloterpsenvio",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "FISS-LEXaction/AWS_CONSULTARSITUACAOLOTERPS.Execute",
      .Caminho = {"Consultarsituacaoloterpsresposta"},
      .NameSpaces = {"xmlns:fiss=\"FISS-LEX\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "fiss:WS_ConsultaNfsePorRps.Execute",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "fiss:Consultarnfserpsenvio",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "FISS-LEXaction/AWS_CONSULTANFSEPORRPS.Execute",
      .Caminho = {"Consultarnfserpsresposta"},
      .NameSpaces = {"xmlns:fiss=\"FISS-LEX\""}}},
    {tmConsultarNFSe,
     {.Elemento = "fiss:WS_ConsultaNfse.Execute",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "fiss:Consultarnfseenvio",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "FISS-LEXaction/AWS_CONSULTANFSE.Execute",
      .Caminho = {"Consultarnfseresposta"},
      .NameSpaces = {"xmlns:fiss=\"FISS-LEX\""}}},
    {tmCancelarNFSe,
     {.Elemento = "fiss:WS_CancelarNfse.Execute",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "fiss:Cancelarnfseenvio",
      .SoapAction = "FISS-LEXaction/AWS_CANCELARNFSE.Execute",
      .Caminho = {"Cancelarnfseresposta", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:fiss=\"FISS-LEX\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceFISSLex::Tabela() const { return kFISSLex; }

// Unescaping is listed first: tags that arrive escaped must become markup before the blanks
// between them can be found.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceFISSLex::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags};
}

std::string TRAVeZAZaProviderFISSLex::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderFISSLex::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  ConfigAssinar().LoteRps = true;
}

// Validation has to see the whole message, as the content left after the cut has no single
// document element of its own to check. The cut therefore always follows the base call.
void TRAVeZAZaProviderFISSLex::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(Response, aMetodo);
  std::string elemento;
  switch (aMetodo) {
    case TMetodo::tmConsultarSituacao:
      elemento = "ConsultarSituacaoLoteRpsEnvio";
      break;
    case TMetodo::tmConsultarLote:
      elemento = "ConsultarLoteRpsEnvio";
      break;
    // The message element is not named after the operation here: the request is
    // "ConsultarNfseRpsEnvio", without "Por".
    case TMetodo::tmConsultarNFSePorRps:
      elemento = "ConsultarNfseRpsEnvio";
      break;
    case TMetodo::tmConsultarNFSe:
      elemento = "ConsultarNfseEnvio";
      break;
    // The batch and the cancellation, like any other method, keep their message whole.
    default:
      return;
  }
  // After a validation error the message stays uncut, and no second error is added on top.
  if (Response.Erros.Count() > 0) return;
  // The start tag is matched as literal text, so it must have this namespace as its one attribute,
  // with this exact spacing and no prefix. A change in how the query messages are built must be
  // mirrored here, or the queries end in X800.
  const std::string inicio = "<" + elemento + " xmlns=\"" + kNameSpaceABRASFv1 + "\">";
  const std::string fim = "</" + elemento + ">";
  const std::string& a = Response.ArquivoEnvio;
  const size_t i = a.find(inicio);
  // A missing start tag passes its npos on to f, so the single test below covers both tags.
  // Searching backwards takes the last end tag.
  const size_t f = i == std::string::npos ? i : a.rfind(fim);
  // The second condition refuses an end tag that lies before the content starts, which would make
  // the unsigned length below wrap round. Equality is let through: the element is there but empty.
  if (f == std::string::npos || f < i + inicio.size()) {
    Response.Erros.Adicionar("X800", "Erro de Validação: elemento " + elemento + " do namespace " +
                                         kNameSpaceABRASFv1 +
                                         " não encontrado na mensagem da consulta.");
    return;
  }
  // With a start tag of 60 characters at position 0 and the end tag at 100, the 40 characters from
  // 60 on are kept. Anything outside the element, such as an XML declaration, goes too. substr
  // builds a new string before the assignment, so it doesn't matter that a refers to the field
  // being replaced.
  Response.ArquivoEnvio = a.substr(i + inicio.size(), f - i - inicio.size());
}

void RegistrarProvedorFISSLex() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFISSLex, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFISSLex>);
}
