#include "nfse/providers/abrasf2itens/fintelISS.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace fintel {
// The service namespace: the environment's NameSpace of the services table, else the address's
// scheme and host + "/WebService".
std::string Servico(TRAZeROVaZ& AComponente, const std::string& AURL) {
  const std::string ns = abrasf2x::InfoAmbiente(AComponente).NameSpace;
  if (!ns.empty()) return ns;
  const size_t esquema = AURL.find("//");
  const size_t barra = esquema == std::string::npos ? esquema : AURL.find('/', esquema + 2);
  return AURL.substr(0, barra) + "/WebService";
}
}  // namespace fintel

namespace {

using enum TMetodo;

// SoapAction holds "/<operation>": the service namespace goes before it, and is declared for web
// on the envelope (AjustarLinha).
const TLinhaOperacao kfintelISS[] = {
    {tmRecepcionar,
     {.Elemento = "web:RecepcionarLoteRps",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "web:RecepcionarLoteRpsSincrono",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/RecepcionarLoteRpsSincrono",
      .Caminho = {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "web:ConsultarLoteRps",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "web:ConsultarNfsePorRps",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "web:ConsultarNfseFaixa",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/ConsultarNfseFaixa",
      .Caminho = {"ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "web:ConsultarNfseServicoPrestado",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/ConsultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "web:ConsultarNfseServicoTomado",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/ConsultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "web:GerarNfse",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/GerarNfse",
      .Caminho = {"GerarNfseResult", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "web:CancelarNfse",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "web:SubstituirNfse",
      .ParteCabecalho = "web:cabecalho",
      .ParteDados = "web:xml",
      .SoapAction = "/SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebservicefintelISS200::Tabela() const {
  return kfintelISS;
}

void TRAZeROVaZWebservicefintelISS200::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const std::string f = fintel::Servico(*FPDFeOwner, URL());
  AOp.SoapAction = f + AOp.SoapAction;
  AOp.NameSpaces = {abrasf2x::Declaracao("web", f, false)};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebservicefintelISS200::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// The attribute goes before the escape is undone as well: an inner document that uses the xsi
// prefix without declaring it would not parse.
std::string TRAZeROVaZWebservicefintelISS200::TratarXmlRetornado(const std::string& ARetorno) {
  const std::string r = SubstituirTexto(ARetorno, " xsi:nil=&quot;true&quot;", "");
  return SubstituirTexto(TRAZeROVaZWebserviceTabela::TratarXmlRetornado(r), " xsi:nil=\"true\"",
                         "");
}

void TRAVeZAZaProviderfintelISS200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigWebServices().AtribVerLote = "versao";
  DefinirNameSpaceUnico(kNameSpaceABRASFv2);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
}

void TRAVeZAZaProviderfintelISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderfintelISS200::DefinirConfiguracao();
  ConfigGeral().DetalharServico = true;
  ConfigAssinar().Rps = false;
  ConfigWebServices().AtribVerLote.clear();
  // a city without one keeps the ABRASF namespace (an empty one would make every RPS fail)
  const std::string ns = ConfigWebServices().Producao.XMLNameSpace;
  if (!ns.empty()) {
    ConfigMsgDados().XmlRps.xmlns = ns;
    DefinirNameSpaceUnico(ns);
  }
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho(ns);
}

void RegistrarProvedorfintelISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::profintelISS, TVersaoNFSe::ve200,
                                       CriarProvider<TRAVeZAZaProviderfintelISS200>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::profintelISS, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderfintelISS202>);
}
