/*
 * Holds the constant ABRASF 2 operation rows and a few stateless helpers for replies and logins.
 * The rows tell a table-driven client which element and SOAPAction to send for a method and which
 * elements lead to its result. The error collector turns the error items of a parsed reply into
 * lines of the response object, and the text helpers return new strings. Nothing is kept between
 * calls.
 */
#include "nfse/providers/abrasfconfig/Configurados.Comum.h"

#include <cctype>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace configurados {

namespace {

using enum TMetodo;

// The reply element cannot be derived from the operation's name: RecepcionarLoteRps answers in
// EnviarLoteRpsResposta and ConsultarNfsePorRps in ConsultarNfseRpsResposta, so each row spells
// out its path. The nfse: prefix in Elemento is bound by the same row's NameSpaces entry; change
// both together.
const TLinhaOperacao kModeloAbrasf[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and copies no row.
std::span<const TLinhaOperacao> LinhasModeloAbrasf() { return kModeloAbrasf; }

std::string Maiusculas(std::string ATexto) {
  // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
  // can hold in accented text.
  for (char& c : ATexto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ATexto;
}

void ColetarErrosProprios(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                          const std::string& ALista) {
  if (!ANode) return;
  // ANode stands in only when the list element is absent. A list that is present without Erro
  // items adds nothing, even if ANode has Erro children of its own.
  const TZUZaXmlNode* lista = abrasf::Filho(ANode, ALista);
  if (!lista) lista = ANode;
  // Chosen field by field, so an item may mix both namings: Codigo C1 beside ErroID E1 gives C1,
  // while an empty Mensagem still falls back to ErroMensagem.
  auto um = [](const TZUZaXmlNode* e, const char* a, const char* b) {
    std::string t = abrasf::Texto(e, a);
    return t.empty() ? abrasf::Texto(e, b) : t;
  };
  for (const TZUZaXmlNode* e : lista->Childrens().FindAllAnyNs("Erro"))
    R.Erros.Adicionar(um(e, "Codigo", "ErroID"), um(e, "Mensagem", "ErroMensagem"),
                      um(e, "Correcao", "ErroSolucao"));
}

// Meant for a single value, encoded once: "a b/+" becomes "a%20b%2F%2B", and since % is itself
// encoded, a second pass would turn %20 into %2520.
std::string CodificarParaUrl(const std::string& ATexto) {
  static const char* kHexa = "0123456789ABCDEF";
  std::string r;
  // Read as unsigned so that c >> 4 stays within 0 to 15, the range of kHexa; a UTF-8 letter of
  // two bytes gives two %XX groups.
  for (unsigned char c : ATexto) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += kHexa[c >> 4];
      r += kHexa[c & 15];
    }
  }
  return r;
}

}  // namespace configurados
