/*
 * Adapts the ABRASF 2.x provider to a service that takes each message escaped in a single
 * "remessa" parameter. The base builds the messages; the overrides supply the Ids of batch and
 * cancellation, add the issuer's name to two queries and drop a namespace from the cancellation.
 * The client's table then picks the SOAP operation and the path to the answer, and
 * ColetarMensagensRetorno sorts what comes back into errors and alerts. The element names in the
 * configuration must match the wrappers made by the RPS writer.
 */
#include "nfse/providers/remodelados/Tecnos.Provider.h"

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace tecnos {
namespace {

// Gives the fixed-width numbers inside the Ids: 45 in 9 places becomes 000000045. It follows the
// same rule as the RPS writer's function of this name.
std::string Digitos(const std::string& ANumero, size_t ATamanho) {
  std::string d = SomenteNumeros(ANumero);
  if (d.size() > ATamanho) return d.substr(0, ATamanho);
  return std::string(ATamanho - d.size(), '0') + d;
}

using enum TnfseRegimeEspecialTributacao;
// "None" has a code of its own here, 0, so it is written as a value like the others.
const remodelados::TTabelaCodigos<TnfseRegimeEspecialTributacao> kRegime = {
    {retNenhum, "0", "0 - Nenhum"},
    {retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
};

using enum TnfseResponsavelRetencao;
// The codes start at 1 for nobody, which puts the customer at 2 and the intermediary at 3. The
// writer's ResponsavelRetencao element gets its value from this table.
const remodelados::TTabelaCodigos<TnfseResponsavelRetencao> kRetencao = {
    {rtNenhum, "1", "1 - Nenhum"},
    {rtTomador, "2", "2 - Tomador"},
    {rtIntermediario, "3", "3 - Intermediário"},
};

}  // namespace
}  // namespace tecnos

// --- client ----------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The message escaped in "remessa"; the prestados query's result element is spelled apart.
const TLinhaOperacao kTecnos201[] = {
    {tmRecepcionar,
     {.Elemento = "mRecepcaoLoteRPS",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mRecepcaoLoteRPS",
      .Caminho = {"mRecepcaoLoteRPSResult", "RecepcaoLoteRPSResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "mEnvioLoteRPSSincrono",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mEnvioLoteRPSSincrono",
      .Caminho = {"mEnvioLoteRPSSincronoResult", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "mConsultaLoteRPS",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mConsultaLoteRPS",
      .Caminho = {"mConsultaLoteRPSResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "mConsultaNFSePorFaixa",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mConsultaNFSePorFaixa",
      .Caminho = {"mConsultaNFSePorFaixaResult", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "mConsultaNFSePorRPS",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mConsultaNFSePorRPS",
      .Caminho = {"mConsultaNFSePorRPSResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "mConsultaNFSeServicosPrestados",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mConsultaNFSeServicosPrestados",
      .Caminho = {"mConsultaNFSeServicoPrestadosResult", "ConsultarNfseServicoPrestadosResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "mConsultaNFSeServicosTomadosIntermediados",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mConsultaNFSeServicosTomadosIntermediados",
      .Caminho = {"mConsultaNFSeServicosTomadosIntermediadosResult",
                  "ConsultaNFSeServicosTomadosIntermediadosResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "mCancelamentoNFSe",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "remessa",
      .SoapAction = "http://tempuri.org/mCancelamentoNFSe",
      .Caminho = {"mCancelamentoNFSeResult", "CancelarNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceTecnos201::Tabela() const { return kTecnos201; }

// The answer comes as escaped text, so it is unescaped first; only then can the XML declaration
// inside it be found and removed. The namespace prefixes are not stripped here.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceTecnos201::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderTecnos201::DefinirConfiguracao() {
  // The base's configuration is the starting point, so it must run before the changes below.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().CancPreencherMotivo = true;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // The declaration is signed by itself, both in a batch and in the unit emission, and so is the
  // cancellation. The flag for the batch as a whole is not touched here.
  a.Rps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "20.01";
  TConfigMsgDados& m = ConfigMsgDados();
  // The signature covers the inner element and is placed in the outer one. Both names repeat what
  // the writer's EscreverInfDeclaracao produces; if they differed, the element to sign would not
  // be found.
  m.XmlRps.InfElemento = m.LoteRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  m.XmlRps.DocElemento = m.LoteRps.DocElemento = "tcDeclaracaoPrestacaoServico";
  // Gives all operations one schema name, so it has to come before the individual names, which it
  // would otherwise overwrite.
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.ConsultarLote = "ConsultarLoteRpsEnvio.xsd";
  s.ConsultarNFSeRps = "ConsultarNfseRpsEnvio.xsd";
  s.ConsultarNFSePorFaixa = "ConsultarNfseFaixaEnvio.xsd";
  s.ConsultarNFSeServicoPrestado = "ConsultarNfseServicoPrestadoEnvio.xsd";
  s.CancelarNFSe = "CancelarNfseEnvio.xsd";
  s.GerarNFSe = "GeracaoNFSe.xsd";
  s.RecepcionarSincrono = "EnviarLoteRpsSincronoEnvio.xsd";
  s.SubstituirNFSe = "SubstituicaoNFSe.xsd";
  // no package was handed over: the names above are what its services publish
  s.Validar = false;
}

// Batch 25 sent in 2024 by an issuer with a 14-digit CNPJ gets 1, 2024, the CNPJ and
// 0000000000000025, 35 digits in all. The leading blank lets the caller put the attribute straight
// after a tag name.
std::string TRAVeZAZaProviderTecnos201::AtributoIdLote(const std::string& ANumLote) {
  const TConfiguracoesNFSe& c = RAVeZAZa().Configuracoes();
  // The year is taken at the issuer's state, not from the machine's clock: at 23:30 on 31 December
  // in a state three hours behind UTC, the Id still carries the old year.
  const TDateTime agora =
      DataHoraAtualDaSiglaUF(c.Geral().Emitente.DadosEmitente.UF, c.WebServices().TimeZoneConf());
  return " " + ConfigGeral().Identificador + "=\"1" + std::to_string(agora.Year()) +
         SomenteNumeros(c.Geral().Emitente.CNPJ) + tecnos::Digitos(ANumLote, 16) + "\"";
}

// Unlike the batch's Id, this one has neither the leading 1 nor the year: note 45 gives the CNPJ
// followed by 000000045. The municipal registration is ignored.
std::string TRAVeZAZaProviderTecnos201::AtributoIdCancelamento(const std::string& ACNPJ,
                                                               const std::string& /*AIM*/,
                                                               const std::string& ANumero) {
  return " " + ConfigGeral().Identificador + "=\"" + SomenteNumeros(ACNPJ) +
         tecnos::Digitos(ANumero, 9) + "\"";
}

// Only the batch query and the query by RPS get the issuer's name; other messages pass unchanged.
void TRAVeZAZaProviderTecnos201::Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmConsultarLote && AMetodo != TMetodo::tmConsultarNFSePorRps) return;
  // The accents go first and the escaping comes last, so that the entities it creates are not
  // processed again: "Comércio & Cia" loses its accent, and then its ampersand becomes an entity.
  const std::string razao =
      EscaparXml(RemoverAcentos(RAVeZAZa().Configuracoes().Geral().Emitente.RazSocial));
  // The position counts: the name has to stand right before the municipal registration, whose tag
  // is looked up without a prefix.
  remodelados::InserirAntes(R.ArquivoEnvio, "<InscricaoMunicipal>",
                            "<RazaoSocial>" + razao + "</RazaoSocial>", R);
}

void TRAVeZAZaProviderTecnos201::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                           TNFSeParamsResponse& P) {
  // Has to be cleared before the base composes the text, or the namespace would end up in the
  // message. P is a reference, so the caller sees it empty afterwards too.
  P.NameSpace2.clear();
  TRAVeZAZaProviderABRASFv2::MontarMensagemCancelaNFSe(R, P);
}

// Collects the messages in two independent passes: first a general list, whose entries become
// errors or alerts by their code, then a list made only of alerts. A null node adds nothing.
void TRAVeZAZaProviderTecnos201::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                         TNFSeWebserviceResponse& R,
                                                         const std::string& ALista,
                                                         const std::string& AItem) {
  if (!ANode) return;
  using abrasf::Texto;
  // A container without AItem children is taken as the message itself. That covers an answer with
  // a single MensagemRetorno holding the code and the text directly. The cast only fits the
  // array's element type; the nodes are just read.
  auto itens = [&](abrasf::No lista) {
    TZUZaXmlNodeArray r = lista->Childrens().FindAllAnyNs(AItem);
    if (r.empty()) r.push_back(const_cast<TZUZaXmlNode*>(lista));
    return r;
  };
  // The first name found wins and the others are not read, so the list the caller asked for takes
  // precedence over the batch's list and over a lone message.
  abrasf::No lista = abrasf::Filho(ANode, ALista);
  if (!lista) lista = abrasf::Filho(ANode, "ListaMensagemRetornoLote");
  if (!lista) lista = abrasf::Filho(ANode, "MensagemRetorno");
  if (lista) {
    for (abrasf::No m : itens(lista)) {
      // A0000 is filed as an alert, so it does not make the request count as failed; any other
      // code, even an empty one, is an error.
      const std::string msg = Texto(m, "Mensagem"), cod = Texto(m, "Codigo");
      // An entry with a code but no text is skipped.
      if (msg.empty()) continue;
      (cod == "A0000" ? R.Alertas : R.Erros).Adicionar(cod, msg, Texto(m, "Correcao"));
    }
  }
  // Read whether or not a list was found above; everything here is an alert, whatever its code.
  if (abrasf::No alertas = abrasf::Filho(ANode, "ListaMensagemAlertaRetorno"))
    for (abrasf::No m : itens(alertas))
      if (!Texto(m, "Mensagem").empty())
        R.Alertas.Adicionar(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
}

// Each use ties one enum's conversions to its table, so the text written and the text read come
// from the same rows.
REMODELADOS_CODIGOS(TRAVeZAZaProviderTecnos201, RegimeEspecialTributacao,
                    TnfseRegimeEspecialTributacao, tecnos::kRegime)
REMODELADOS_CODIGOS(TRAVeZAZaProviderTecnos201, ResponsavelRetencao, TnfseResponsavelRetencao,
                    tecnos::kRetencao)

void RegistrarProvedoresTecnos() {
  // No version is given, so this one provider serves them all, unlike SimplISS, which registers
  // two by version.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTecnos, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderTecnos201>);
}
