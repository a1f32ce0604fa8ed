/*
 * Lists the three operations offered here, issue, query and cancel, each with the full address of
 * its SOAP action. In all three the body is the message alone, the call is RPC and the answer is
 * found under return, then item.
 */
#include "nfse/providers/webfisco/Facundo.Provider.h"

namespace {

using enum TMetodo;

const TLinhaOperacao kFacundo[] = {
    {tmGerar,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "https://www.facundo.com.br/issqn/wservice/wsnfeenvia.php/EnvNfe",
      .Caminho = {"return", "item"},
      .Rpc = true}},
    {tmConsultarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "https://www.facundo.com.br/issqn/wservice/wsnfeconsultaxml.php/ConsultaNfe",
      .Caminho = {"return", "item"},
      .Rpc = true}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "https://www.facundo.com.br/issqn/wservice/wsnfecancela.php/CancelaNfe",
      .Caminho = {"return", "item"},
      .Rpc = true}},
};

}  // namespace

// The span only points at kFacundo, which is static, so it stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceFacundo::Tabela() const { return kFacundo; }
