#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"

#include <cctype>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace abrasfv1soap {

std::string HorusServico(const std::string& AAlias) {
  return "http://" + AAlias + "." + kHorusDominio + "/service?wsdl";
}

namespace {

TOperacaoSoap Linha(const std::string& AElemento, TFormaCorpo AForma, const std::string& AParte,
                    const std::string& AAcao, std::vector<std::string> ACaminho,
                    std::vector<std::string> ANameSpaces = {}) {
  TOperacaoSoap o;
  o.Elemento = AElemento;
  o.Forma = AForma;
  o.ParteDados = AParte;
  o.SoapAction = AAcao;
  o.Caminho = std::move(ACaminho);
  o.NameSpaces = std::move(ANameSpaces);
  return o;
}

std::string Declarar(const std::string& APrefixo, const std::string& ANs) {
  return "xmlns:" + APrefixo + "=\"" + EscaparXml(ANs) + "\"";
}

// A host label: letters, digits and inner hyphens only (the alias names a host).
bool RotuloDeHost(const std::string& AAlias) {
  if (AAlias.empty() || AAlias.front() == '-' || AAlias.back() == '-') return false;
  for (unsigned char ch : AAlias)
    if (!std::isalnum(ch) && ch != '-') return false;
  return true;
}

}  // namespace
}  // namespace abrasfv1soap

using abrasfv1soap::Declarar;
using abrasfv1soap::Linha;
using configurados::Procurar;
using configurados::TNomes;

// --- clients ---------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebservicegeNFe::Operacao(TMetodo AMetodo) const {
  static const std::vector<TNomes> nomes = {
      {TMetodo::tmRecepcionar, "RecepcionarLoteRPSRequest", "RecepcionarLoteRPS",
       "EnviarLoteRpsResposta"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRpsRequest", "ConsultarLoteRps",
       "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsRequest", "ConsultarSituacaoLoteRps",
       "ConsultarSituacaoLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsRequest", "ConsultarNfseRps",
       "ConsultarNfseRpsResposta"},
      {TMetodo::tmConsultarNFSe, "ConsultarNfseRequest", "ConsultarNfse", "ConsultarNfseResposta"},
      {TMetodo::tmCancelarNFSe, "CancelarNfseRequest", "CancelarNfse", "CancelarNfseResposta"},
  };
  const TNomes* n = Procurar(nomes, AMetodo);
  if (!n) return std::nullopt;
  TOperacaoSoap o = Linha(std::string("ns1:") + n->Operacao, TFormaCorpo::UmaParte, "inputXML",
                          std::string("urn:NFSE#") + n->Acao, {"outputXML", n->Resposta});
  o.Declaracao = " xmlns:ns1=\"urn:NFSE\"";
  return o;
}

// an answer sent escaped is read as markup (one level)
std::vector<TPassoLimpeza> TRAZeROVaZWebservicegeNFe::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceGovBr::Operacao(TMetodo AMetodo) const {
  const TNomes* n = Procurar(configurados::NomesABRASFv1(), AMetodo);
  if (!n) return std::nullopt;
  const bool geracao = AMetodo == TMetodo::tmRecepcionar || AMetodo == TMetodo::tmCancelarNFSe;
  const std::string t = abrasfv1soap::kGovBrServico;
  return Linha(std::string("tem:") + n->Operacao, TFormaCorpo::UmaParte, "tem:xmlEnvio",
               t + (geracao ? "INFSEGeracao/" : "INFSEConsultas/") + n->Acao,
               {"outputXML", n->Resposta}, {Declarar("tem", t)});
}

// an answer sent escaped is read as markup (one level)
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGovBr::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceHorus::Operacao(TMetodo AMetodo) const {
  static const std::vector<TNomes> nomes = {
      {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio", "", "EnviarLoteRpsResposta"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio", "", "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio", "",
       "ConsultarSituacaoLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "", "ConsultarNfseRpsResposta"},
      {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio", "", "ConsultarNfseResposta"},
      {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio", "", "CancelarNfseResposta"},
  };
  const TNomes* n = Procurar(nomes, AMetodo);
  if (!n) return std::nullopt;
  const std::string h = abrasfv1soap::HorusServico(AliasHorus(*this->FPDFeOwner));
  return Linha(std::string("ser:") + n->Operacao, TFormaCorpo::UmaParte, "xml",
               h + "#" + n->Operacao, {"return", n->Resposta}, {Declarar("ser", h)});
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceHorus::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::SemDeclaracaoXml};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSCuritiba::Operacao(TMetodo AMetodo) const {
  const TNomes* n = Procurar(configurados::NomesABRASFv1(), AMetodo);
  if (!n) return std::nullopt;
  const std::string e = abrasfv1soap::kCuritibaServico;
  TOperacaoSoap o =
      Linha(n->Operacao, TFormaCorpo::Nua, "", e + n->Acao, {std::string(n->Operacao) + "Result"});
  o.Declaracao = " xmlns=\"" + e + "\"";
  o.Tratamento = TTratamento::Intacto;
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSCuritiba::PassosLimpeza() const { return {}; }

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSIntel::Operacao(TMetodo AMetodo) const {
  const TNomes* n = Procurar(configurados::NomesABRASFv1(), AMetodo);
  if (!n) return std::nullopt;
  const TConfigWebServices& w = this->FPDFeOwner->Provider()->ConfigWebServices();
  const TWebserviceInfo& info = Homologacao() ? w.Homologacao : w.Producao;
  TOperacaoSoap o =
      Linha(std::string("urn:") + n->Operacao, TFormaCorpo::Nua, "", info.SoapAction + n->Acao,
            {n->Resposta}, {Declarar("urn", info.NameSpace)});
  o.Tratamento = TTratamento::Intacto;
  return o;
}

// The text stays as the parser reads it: an "&" of a message is never left bare.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSIntel::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::PrefixosNamespace, TPassoLimpeza::QuebrasDeLinha};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSNatal::Operacao(TMetodo AMetodo) const {
  const TNomes* n = Procurar(configurados::NomesABRASFv1(), AMetodo);
  if (!n) return std::nullopt;
  const std::string ns =
      Homologacao() ? abrasfv1soap::kNatalHomologacao : abrasfv1soap::kNatalProducao;
  TOperacaoSoap o =
      Linha(std::string("wsn:") + n->Operacao + "Request", TFormaCorpo::CabecalhoEDados,
            "nfseDadosMsg", "", {"outputXML", n->Resposta}, {Declarar("wsn", ns)});
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSNatal::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProvidergeNFe::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = true;
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

std::string TRAVeZAZaProviderGovBr::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderGovBr::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  ConfigAssinar().Rps = ConfigAssinar().CancelarNFSe = true;
}

void TRAVeZAZaProviderHorus::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  DefinirNameSpaceUnico(abrasfv1soap::kNameSpaceA2);
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "1.00";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

std::string AliasHorus(TRAZeROVaZ& AComponente) {
  if (AComponente.Configuracoes().WebServices().AmbienteCodigo() == 2) return "teste";
  return Trim(AComponente.Provider()->ConfigGeral().Params.ValorParametro("AliasCidade"));
}

std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderHorus::InstanciarClienteWebService(
    TMetodo AMetodo) {
  const std::string alias = AliasHorus(RAVeZAZa());
  if (alias.empty())
    throw EZEVaVArException(
        "Parâmetro AliasCidade não informado para o município: o endereço do serviço Horus não "
        "pode ser montado.");
  if (!abrasfv1soap::RotuloDeHost(alias))
    throw EZEVaVArException("Parâmetro AliasCidade inválido para o município: \"" + alias +
                            "\" não é um nome de servidor.");
  return TFabricasPadrao::InstanciarClienteWebService(AMetodo);
}

void TRAVeZAZaProviderISSCuritiba::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  DefinirNameSpaceUnico(abrasfv1soap::kCuritibaLayout);
  ConfigAssinar().LoteRps = true;
  DefinirSchemaUnico("nfse.xsd");
}

void TRAVeZAZaProviderISSIntel::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  DefinirNameSpaceUnico(abrasfv1soap::kNameSpaceA2);
  ConfigWebServices().AtribVerLote = "versao";
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

void TRAVeZAZaProviderISSIntel::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string& ALista,
                                                        const std::string& AItem) {
  TRAVeZAZaProviderABRASFv1::ColetarMensagensRetorno(ANode, R, ALista, AItem);
  abrasf::No lista = abrasf::Filho(ANode, ALista);
  if (!lista) return;
  for (abrasf::No m : lista->Childrens().FindAllAnyNs(AItem)) {
    const std::string msg = abrasf::Texto(m, "mensagem");
    if (!msg.empty())
      R.Erros.Adicionar(abrasf::Texto(m, "codigo"), msg, abrasf::Texto(m, "correcao"));
  }
}

void TRAVeZAZaProviderISSNatal::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "1";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

void RegistrarProvedoresgeNFe() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::progeNFe, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvidergeNFe>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGovBR, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGovBr>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proHorus, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderHorus>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSCuritiba, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSCuritiba>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSIntel, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSIntel>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNatal, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSNatal>);
}
