/*
 * Adapts the ABRASF v2 base to a service with two SOAP operations, issuing one note and querying
 * by RPS. The webservice class hands the operation table to the shared client, and the provider
 * class settles configuration, schema folder and the trimmed query message.
 */
#include "nfse/providers/abrasf2unico/MegaSoft.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// Each Caminho lists the reply's elements from the outside in, down to the one that holds the
// result.
const TLinhaOperacao kMegaSoft[] = {
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://ws.megasoftarrecadanet.com.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.megasoftarrecadanet.com.br\""}}},
    {tmGerar,
     {.Elemento = "ws:GerarNfseRequest",
      .SoapAction = "http://ws.megasoftarrecadanet.com.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.megasoftarrecadanet.com.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceMegaSoft200::Tabela() const {
  return kMegaSoft;
}

void TRAVeZAZaProviderMegaSoft200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meUnitario;
  ConfigGeral().ConsultaNFSe = false;
  ConfigAssinar().RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "1.00";
  DefinirNameSpaceUnico(megasoft::kNameSpace);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho(megasoft::kNameSpace);
  DefinirSchemaUnico("***");
  // Has to follow DefinirSchemaUnico, which would otherwise put the "***" marker back over these
  // two services.
  ConfigSchemas().GerarNFSe = ConfigSchemas().ConsultarNFSeRps = "nfse_v01.xsd";
}

// Its one package, whatever version the city's table gives.
std::string TRAVeZAZaProviderMegaSoft200::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  // "/x/Schemas" and "/x/Schemas/" both end as "/x/Schemas/MegaSoft/2.00/"; a blank setting gives
  // the relative "MegaSoft/2.00/".
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "MegaSoft/2.00/";
}

// IdentificacaoRps keeps only its Numero (taken out before signing and validation).
void TRAVeZAZaProviderMegaSoft200::MontarMensagemConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R, TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSeporRps(R, P);
  std::string& m = R.ArquivoEnvio;
  // Cuts from the Serie tag up to the closing tag:
  // <Numero>101</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps> becomes
  // <Numero>101</Numero></IdentificacaoRps>.
  const size_t serie = m.find("<" + P.Prefixo2 + "Serie>");
  const size_t fim = m.find("</" + P.Prefixo + "IdentificacaoRps>");
  // The order check matters because both positions are unsigned: a fim before serie would wrap to
  // a huge length and erase the rest of the message.
  if (serie != std::string::npos && fim != std::string::npos && serie < fim)
    m.erase(serie, fim - serie);
}

void RegistrarProvedorMegaSoft() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proMegaSoft, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderMegaSoft200>);
}
