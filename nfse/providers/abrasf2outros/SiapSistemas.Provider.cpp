#include "nfse/providers/abrasf2outros/SiapSistemas.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

std::string TRAZeROVaZWebserviceSiapSistemas203::ObterDeclaracaoNamespace() const {
  return abrasf2x::Declaracao(
      "nfse", Componente().Provider()->ConfigGeral().Params.ValorParametro("AliasCidade") + "RPS",
      false);
}

std::string TRAZeROVaZWebserviceSiapSistemas203::ObterPrefixoAcao() const {
  return Componente().Provider()->ConfigGeral().Params.ValorParametro("AliasCidade") + "RPSaction/";
}

namespace {

using enum TMetodo;

// The SOAPAction follows the city's alias + "RPSaction/", and the envelope declares nfse as
// the alias + "RPS" (AjustarLinha).
const TLinhaOperacao kSiapSistemas203[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ARECEPCIONARLOTERPS.Execute",
      .Caminho = {"Enviarloterpsresposta"}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ACONSULTARLOTERPS.Execute",
      .Caminho = {"Consultarloterpsresposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ACANCELARNFSE.Execute",
      .Caminho = {"Cancelarnfseresposta"}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfse.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "AGERARNFSE.Execute",
      .Caminho = {"Gerarnfseresposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincrono.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ARECEPCIONARLOTERPSSINCRONO.Execute",
      .Caminho = {"Enviarloterpssincronoresposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSiapSistemas203::Tabela() const {
  return kSiapSistemas203;
}

void TRAZeROVaZWebserviceSiapSistemas203::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  AOp.SoapAction = ObterPrefixoAcao() + AOp.SoapAction;
  AOp.NameSpaces = {ObterDeclaracaoNamespace()};
}

void TRAVeZAZaProviderSiapSistemas203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaNFSe = false;
  ConfigAssinar().IncluirURI = false;
  ConfigWebServices().AtribVerLote.clear();
  // No package of its own, and its element names are not ABRASF's.
  ConfigSchemas().Validar = false;
  TConfigMsgDados& m = ConfigMsgDados();
  m.LoteRps.DocElemento = "nfse:Enviarloterpsenvio";
  m.ConsultarLote.DocElemento = "nfse:Consultarloterpsenvio";
  m.GerarNFSe.DocElemento = "nfse:Gerarnfseenvio";
  m.LoteRpsSincrono.DocElemento = "nfse:Enviarloterpssincronoenvio";
  m.DadosCabecalho = std::string("<nfse:Cabecalho xmlns=\"") + abrasf2outros::kMensagemABRASF +
                     "\"><Versao>1.0</Versao><versaoDados>2.03</versaoDados></nfse:Cabecalho>";
}

// A batch is the provider's own layout: number, issuer, count and list, then its Id and version
// as elements; one note goes as the base writes it.
void TRAVeZAZaProviderSiapSistemas203::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                           TNFSeParamsResponse& P) {
  if (R.ModoEnvio != TmodoEnvio::meLoteAssincrono && R.ModoEnvio != TmodoEnvio::meLoteSincrono) {
    TRAVeZAZaProviderABRASFv2::MontarMensagemEmite(R, P);
    return;
  }
  using abrasf::Tag;
  const std::string& p2 = P.Prefixo2;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const std::string lote = EscaparXml(R.NumeroLote);
  const std::string corpo =
      "<" + P.Prefixo + "LoteRps" + P.NameSpace2 + ">" + Tag(p2, "NumeroLote", lote) +
      Tag(p2, "Cnpj", MontarTagCpfCnpj(e.CNPJ, p2)) + MontarTagInscricaoMunicipal(e.InscMun, p2) +
      Tag(p2, "QuantidadeRps", std::to_string(RAVeZAZa().NotasFiscais().Count())) +
      Tag(p2, "ListaRps", P.Xml) + Tag(p2, "Id", "Lote_" + lote) +
      Tag(p2, "Versao", EscaparXml(ConfigWebServices().VersaoDados)) + "</" + P.Prefixo +
      "LoteRps>";
  R.ArquivoEnvio = abrasf::Envelope(P, corpo);
}

// The cancellation under its lower-case envelope element.
void TRAVeZAZaProviderSiapSistemas203::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                                 TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemCancelaNFSe(R, P);
  const std::string de = P.Prefixo + "CancelarNfseEnvio", para = "nfse:Cancelarnfseenvio";
  std::string& t = R.ArquivoEnvio;
  if (t.rfind("<" + de, 0) == 0) t.replace(1, de.size(), para);
  const size_t fim = t.rfind("</" + de + ">");
  if (fim != std::string::npos) t.replace(fim + 2, de.size(), para);
}

void RegistrarProvedorSiapSistemas() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSiapSistemas, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSiapSistemas203>);
}
