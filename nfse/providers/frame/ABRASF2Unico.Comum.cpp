/*
 * Supplies the SOAP rows of the ABRASF 2 service model and the text of a namespace declaration for
 * the Envelope element. A row ties a TMetodo value to the request element, its SOAPAction, the
 * path to the result in the reply and the declarations the request needs. The table is constant
 * data private to this file, reached through the span that TabelaModeloAbrasf returns.
 */
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

#include "nfse/core/TRAZeROVaZProvider.h"

namespace abrasf2unico {

namespace {

using enum TMetodo;

// Names are spelled out because the result element does not follow from the operation:
// RecepcionarLoteRps answers with EnviarLoteRpsResposta, and ConsultarNfsePorRps with
// ConsultarNfseRpsResposta. The nfse prefix in Elemento is bound by NameSpaces in the same row, so
// the two must change together. The SOAPAction is that namespace, a slash and the operation name,
// without the Request ending.
const TLinhaOperacao kModeloAbrasf[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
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
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
};

}  // namespace

// The span is a view that copies nothing; the array has static storage, so the view stays valid
// for the whole run, and its length follows the array when a row is added.
std::span<const TLinhaOperacao> TabelaModeloAbrasf() { return kModeloAbrasf; }

std::string DeclaracaoEnvelope(const std::string& APrefixo, const std::string& ANameSpace,
                               const std::string& APadrao) {
  // APadrao counts only when there is a prefix: prefix "a" with an empty namespace and default
  // "urn:x" gives xmlns:a="urn:x", but without a prefix the result is xmlns="", which XML allows.
  // The text has no leading space, so the caller must separate it from what comes before.
  const std::string ns = ANameSpace.empty() && !APrefixo.empty() ? APadrao : ANameSpace;
  return (APrefixo.empty() ? std::string("xmlns") : "xmlns:" + APrefixo) + "=\"" + EscaparXml(ns) +
         "\"";
}

}  // namespace abrasf2unico
