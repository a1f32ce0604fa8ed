#include "nfse/providers/abrasfconfig/SilTecnologia.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using configurados::TNomes;

TOperacaoSoap LinhaSil(const std::string& APrefixo, const TNomes& n) {
  TOperacaoSoap o =
      abrasf2x::Linha(APrefixo + ":" + n.Operacao, "", "", {"return"},
                      {abrasf2unico::DeclaracaoEnvelope(APrefixo, abrasf2unico::kServicoABRASF)});
  if (!n.Resposta.empty()) o.Caminho.push_back(n.Resposta);
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "xml";
  o.Tratamento = TTratamento::CDATA;
  return o;
}

}  // namespace

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSilTecnologia::Operacao(TMetodo AMetodo) const {
  static const std::vector<TNomes> kNomes = {
      {TMetodo::tmRecepcionar, "recepcionarLoteRps", "", "EnviarLoteRpsResposta"},
      {TMetodo::tmConsultarLote, "consultarLoteRps", "", "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarSituacao, "consultarSituacaoLoteRPS", "",
       "ConsultarSituacaoLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorRps, "consultarNFSePorRPS", "", "ConsultarNfseRpsResposta"},
      {TMetodo::tmConsultarNFSe, "consultarNfse", "", "ConsultarNfseResposta"},
      {TMetodo::tmCancelarNFSe, "cancelarNfse", "", ""},
  };
  const TNomes* n = configurados::Procurar(kNomes, AMetodo);
  return n ? std::optional<TOperacaoSoap>(LinhaSil("ns2", *n)) : std::nullopt;
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSilTecnologia203::Operacao(TMetodo AMetodo) const {
  const TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  TNomes s = *n;
  s.Operacao[0] = static_cast<char>(s.Operacao[0] - 'A' + 'a');
  // its queries of services rendered and taken answer as the plain note query
  if (AMetodo == TMetodo::tmConsultarNFSeServicoPrestado ||
      AMetodo == TMetodo::tmConsultarNFSeServicoTomado)
    s.Resposta = "ConsultarNfseResposta";
  return LinhaSil("nfse", s);
}

void TRAVeZAZaProviderSilTecnologia::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
  // ABRASF 1.00's package names the Ids "id", the base's messages "Id": not validated
  DefinirSchemaUnico("nfse.xsd");
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderSilTecnologia::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderSilTecnologia203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe =
          a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderSilTecnologia203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void TRAVeZAZaProviderSilTecnologia203::ValidarEnvioXsd(TNFSeWebserviceResponse& R,
                                                        TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado:
    case TMetodo::tmConsultarNFSeServicoTomado:
      return;
    default:
      TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(R, AMetodo);
  }
}

namespace siltecnologia {

std::optional<std::string> TextoDoReturn(const std::string& ARetorno) {
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(ARetorno);
    std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
    while (!pilha.empty()) {
      const TZUZaXmlNode* n = pilha.back();
      pilha.pop_back();
      if (!n) continue;
      if (TextoIgualSemCaixa(n->LocalName(), "return"))
        return n->Childrens().Count() == 0 ? std::optional<std::string>(Trim(n->Content()))
                                           : std::nullopt;
      for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
    }
  } catch (const std::exception&) {
    // not XML: no return element to read
  }
  return std::nullopt;
}

std::string SemReturn(const std::string& ARetorno) {
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(ARetorno);
    const TZUZaXmlNode* r = d.Root();
    if (r && r->LocalName() == "return" && r->Childrens().Count() == 1)
      return r->Childrens()[0].OuterXml();
  } catch (const std::exception&) {
    // not XML: the analysis reports it
  }
  return ARetorno;
}

}  // namespace siltecnologia

void TRAVeZAZaProviderSilTecnologia::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  R.ArquivoRetorno = siltecnologia::SemReturn(R.ArquivoRetorno);
  TRAVeZAZaProviderABRASFv1::AnalisarRetornoCancelaNFSe(R);
}

// A "return" of plain text is the server's word on the emission: an error line, also when the
// base analysis found nothing to complain about (no reply document means no success).
void TRAVeZAZaProviderSilTecnologia203::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  TRAVeZAZaProviderABRASFv2::AnalisarRetornoEmite(R);
  const std::optional<std::string> texto = siltecnologia::TextoDoReturn(R.ArquivoRetorno);
  if (!texto || texto->empty()) return;
  R.Erros.Adicionar("", *texto, "");
  R.Sucesso = false;
}

void RegistrarProvedoresSilTecnologia() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderSilTecnologia>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderSilTecnologia203>);
}
