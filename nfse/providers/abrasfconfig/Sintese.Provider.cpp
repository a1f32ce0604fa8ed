#include "nfse/providers/abrasfconfig/Sintese.Provider.h"

#include <cctype>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// The operation element is the message's document element; the action the reply's name without
// "Resposta" (the batches': the operation's).
const TLinhaOperacao kSintese204[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:EnviarLoteRpsEnvio",
      .SoapAction = "http://nfse.sintese.com.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsEnvio",
      .SoapAction = "http://nfse.sintese.com.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfseRpsEnvio",
      .SoapAction = "http://nfse.sintese.com.br/ConsultarNfseRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfseFaixaEnvio",
      .SoapAction = "http://nfse.sintese.com.br/ConsultarNfseFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoEnvio",
      .SoapAction = "http://nfse.sintese.com.br/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoEnvio",
      .SoapAction = "http://nfse.sintese.com.br/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseEnvio",
      .SoapAction = "http://nfse.sintese.com.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseEnvio",
      .SoapAction = "http://nfse.sintese.com.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:EnviarLoteRpsSincronoEnvio",
      .SoapAction = "http://nfse.sintese.com.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseEnvio",
      .SoapAction = "http://nfse.sintese.com.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
};

// The service's names: the reply's without "Resposta", in upper case or capitalised.
const TLinhaOperacao kSysISS202[] = {
    {tmRecepcionar,
     {.Elemento = "ws:ws.ENVIARLOTERPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Enviarloterpsin",
      .SoapAction = "wsaction/AWS.ENVIARLOTERPS",
      .Caminho = {"Enviarloterpsout", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmConsultarLote,
     {.Elemento = "ws:ws.CONSULTARLOTERPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Consultarloterpsin",
      .SoapAction = "wsaction/AWS.CONSULTARLOTERPS",
      .Caminho = {"Consultarloterpsout", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ws.CONSULTARNFSERPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Consultarnfserpsin",
      .SoapAction = "wsaction/AWS.CONSULTARNFSERPS",
      .Caminho = {"Consultarnfserpsout", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ws:ws.CONSULTARNFSEFAIXA",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Consultarnfsefaixain",
      .SoapAction = "wsaction/AWS.CONSULTARNFSEFAIXA",
      .Caminho = {"Consultarnfsefaixaout", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ws:ws.CONSULTARNFSESERVICOPRESTADO",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Consultarnfseservicoprestadoin",
      .SoapAction = "wsaction/AWS.CONSULTARNFSESERVICOPRESTADO",
      .Caminho = {"Consultarnfseservicoprestadoout", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ws:ws.CONSULTARNFSESERVICOTOMADO",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Consultarnfseservicotomadoin",
      .SoapAction = "wsaction/AWS.CONSULTARNFSESERVICOTOMADO",
      .Caminho = {"Consultarnfseservicotomadoout", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:ws.CANCELARNFSE",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Cancelarnfsein",
      .SoapAction = "wsaction/AWS.CANCELARNFSE",
      .Caminho = {"Cancelarnfseout", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmGerar,
     {.Elemento = "ws:ws.GERARNFSE",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Gerarnfsein",
      .SoapAction = "wsaction/AWS.GERARNFSE",
      .Caminho = {"Gerarnfseout", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ws:ws.ENVIARLOTERPSSINCRONO",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Enviarloterpssincronoin",
      .SoapAction = "wsaction/AWS.ENVIARLOTERPSSINCRONO",
      .Caminho = {"Enviarloterpssincronoout", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "ws:ws.SUBSTITUIRNFSE",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:Substituirnfsein",
      .SoapAction = "wsaction/AWS.SUBSTITUIRNFSE",
      .Caminho = {"Substituirnfseout", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"ws\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSintese204::Tabela() const {
  return kSintese204;
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSysISS202::Tabela() const { return kSysISS202; }

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSisPMJP202::Tabela() const {
  return configurados::LinhasModeloAbrasf();
}

std::string sintese::EscaparEComercialSolto(const std::string& ATexto) {
  std::string r;
  r.reserve(ATexto.size());
  for (size_t i = 0; i < ATexto.size(); ++i) {
    r += ATexto[i];
    if (ATexto[i] != '&') continue;
    size_t j = i + 1;
    if (j < ATexto.size() && ATexto[j] == '#') ++j;
    const size_t inicio = j;
    while (j < ATexto.size() && std::isalnum(static_cast<unsigned char>(ATexto[j]))) ++j;
    if (!(j > inicio && j < ATexto.size() && ATexto[j] == ';')) r += "amp;";
  }
  return r;
}

std::string TRAZeROVaZWebserviceSysISS202::TratarXmlRetornado(const std::string& ARetorno) {
  const std::string r =
      Trim(sintese::EscaparEComercialSolto(TCliente::TratarXmlRetornado(ARetorno)));
  return LimparRetorno(r, {TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags,
                           TPassoLimpeza::QuebrasDeLinha});
}

void TRAVeZAZaProviderSintese204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderSintese204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void TRAVeZAZaProviderSysISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigAssinar().LoteRps = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderSysISS202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void TRAVeZAZaProviderSisPMJP202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderSisPMJP202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void RegistrarProvedoresSintese() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSintese, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSintese204>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSysISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSysISS202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSisPMJP, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSisPMJP202>);
}
