/*
 * Holds the SOAP rows of an ABRASF 2 service and small helpers that depend on the provider's
 * configuration. The helpers build namespace declarations and the names of schema folders and
 * files, and pick the web service settings of the current environment. ExigirNameSpace relies on
 * that same choice to stop with an exception when the chosen environment has no namespace.
 */
#include "nfse/providers/frame/ABRASF2x.Comum.h"

#include "nfse/core/TRAZeROVaZProvider.h"
#include "platform/ZUZaUtil.h"

namespace abrasf2x {

namespace {

using enum TMetodo;

// These rows match kModeloAbrasf of abrasf2unico in operations, elements and result paths, but use
// a different namespace host in SoapAction and NameSpaces. The tables are therefore not
// interchangeable: a service matches on the exact namespace text. Within a row, the SOAPAction and
// the nfse declaration must keep the same base.
const TLinhaOperacao kServicoAbrasf[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TabelaServicoAbrasf() { return kServicoAbrasf; }

// AEspaco adds the leading space needed when the text follows an element name or another attribute
// directly. APrefixo must not be empty, since "xmlns:" is always written.
std::string Declaracao(const std::string& APrefixo, const std::string& ANameSpace, bool AEspaco) {
  return std::string(AEspaco ? " " : "") + "xmlns:" + APrefixo + "=\"" + EscaparXml(ANameSpace) +
         "\"";
}

std::string PastaPacoteABRASF(TRAZeROVaZProvider& AProvider, const std::string& AVersao) {
  std::string raiz = Trim(AProvider.RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  // The slash is added only to a non-empty path: "/s" gives "/s/", while an empty setting stays
  // empty and the folder becomes relative instead of starting at the filesystem root.
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "abrasf_v" + AVersao + "/";
}

// The file name takes underscores where the folder of PastaPacoteABRASF keeps dots: version "a.b"
// gives "nfse_va_b.xsd" inside "abrasf_va.b/".
std::string EsquemaABRASF(const std::string& AVersao) {
  return "nfse_v" + SubstituirTexto(AVersao, ".", "_") + ".xsd";
}

// Code 2 selects Homologacao and any other value falls to Producao. The result is a reference into
// the provider's own settings, not a copy, so it must not be kept beyond the provider's life.
const TWebserviceInfo& InfoAmbiente(TRAZeROVaZ& AComponente) {
  const auto& p = AComponente.Provider();
  TConfigWebServices& w = p->ConfigWebServices();
  return AComponente.Configuracoes().WebServices().AmbienteCodigo() == 2 ? w.Homologacao
                                                                         : w.Producao;
}

// Same choice starting from the provider, which reaches the environment code through its
// component; a change to the rule has to be made in both overloads.
const TWebserviceInfo& InfoAmbiente(TRAZeROVaZProvider& AProvider) {
  TConfigWebServices& w = AProvider.ConfigWebServices();
  return AProvider.RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2 ? w.Homologacao
                                                                                  : w.Producao;
}

// A namespace of blanks counts as missing. Call it before building a request that needs the
// namespace; it returns silently when there is one.
void ExigirNameSpace(TRAZeROVaZProvider& AProvider) {
  if (!Trim(InfoAmbiente(AProvider).NameSpace).empty()) return;
  // Repeats the test of InfoAmbiente so that the message names the environment whose settings were
  // actually read.
  const bool h = AProvider.RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2;
  throw EZEVaVArException(std::string("Não informado o NameSpace de ") +
                          (h ? "Homologação" : "Produção") +
                          ", favor entrar em contato com a Prefeitura ou Provedor.");
}

}  // namespace abrasf2x
