/*
 * Plugs ISSNet into the provider framework in two layouts, 1.00 over the ABRASF 1 base and 2.04
 * over the ABRASF 2 base. In each, a static table ties methods to SOAP operations, PassosLimpeza
 * lists the cleaning of a reply, DefinirConfiguracao replaces base settings and the MontarMensagem
 * methods leave the XML to send in R.ArquivoEnvio. The configuration has to be in place before a
 * message is built: the 1.00 cancellation reads FpNameSpaceCanc from it. RegistrarProvedoresISSNet
 * enters both layouts in the manager.
 */
#include "nfse/providers/remodelados/ISSNet.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace issnet {

// Builds a 1.00 namespace from a schema's file name: kDominio, the fixed folder, then AArquivo
// unchanged. XML compares namespaces as plain strings, so a change of case or of a slash makes
// another namespace.
std::string NameSpaceEsquema(const std::string& AArquivo) {
  return std::string(kDominio) + "/webserviceabrasf/vsd/" + AArquivo;
}

}  // namespace issnet

using abrasf::Tag;

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// 1.00: the message escaped in "xml" (after its own declaration, see the header).
const TLinhaOperacao kISSNet[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .Declaracao = " xmlns=\"http://www.issnetonline.com.br/webservice/nfd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "http://www.issnetonline.com.br/webservice/nfd/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .Declaracao = " xmlns=\"http://www.issnetonline.com.br/webservice/nfd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "http://www.issnetonline.com.br/webservice/nfd/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ConsultaSituacaoLoteRPS",
      .Declaracao = " xmlns=\"http://www.issnetonline.com.br/webservice/nfd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "http://www.issnetonline.com.br/webservice/nfd/ConsultaSituacaoLoteRPS",
      .Caminho = {"ConsultaSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNFSePorRPS",
      .Declaracao = " xmlns=\"http://www.issnetonline.com.br/webservice/nfd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "http://www.issnetonline.com.br/webservice/nfd/ConsultarNFSePorRPS",
      .Caminho = {"ConsultarNFSePorRPSResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ConsultarNfse",
      .Declaracao = " xmlns=\"http://www.issnetonline.com.br/webservice/nfd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "http://www.issnetonline.com.br/webservice/nfd/ConsultarNfse",
      .Caminho = {"ConsultarNfseResult", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .Declaracao = " xmlns=\"http://www.issnetonline.com.br/webservice/nfd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "http://www.issnetonline.com.br/webservice/nfd/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
};

// 2.04: the envelope declares "nfse", the ABRASF 2.x service namespace; the parts go as markup.
const char* const kNfse = "xmlns:nfse=\"http://nfse.abrasf.org.br\"";

// The reply path has one element here, where the 1.00 rows go through a Result element first.
// Elemento carries the nfse prefix, so each row needs kNfse in NameSpaces, or the prefix would be
// undeclared; SoapAction takes the name without it. Unlike 1.00, there is no row for
// tmConsultarSituacao.
const TLinhaOperacao kISSNet204[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"EnviarLoteRpsResposta"},
      .NameSpaces = {kNfse}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincrono",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRps",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfseRpsResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixa",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"ConsultarNfseFaixaResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestado",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomado",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {kNfse}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfse",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/GerarNfse",
      .Caminho = {"GerarNfseResposta"},
      .NameSpaces = {kNfse}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/CancelarNfse",
      .Caminho = {"CancelarNfseResposta"},
      .NameSpaces = {kNfse}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfse",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.abrasf.org.br/SubstituirNfse",
      .Caminho = {"SubstituirNfseResult"},
      .NameSpaces = {kNfse}}},
};

}  // namespace

// The span only views the table, which outlives it because the array has static storage.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSNet::Tabela() const { return kISSNet; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSNet::PassosLimpeza() const {
  // Unescaping comes first: while the reply is escaped text, there are no tags, declaration or
  // prefixes for the later steps to find.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::PrefixosNamespace,
          TPassoLimpeza::QuebrasDeLinha};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSNet204::Tabela() const { return kISSNet204; }

// An escaped reply is unescaped one level by parsing, which keeps a "&" of a value escaped.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSNet204::PassosLimpeza() const {
  // The prefixes stay on at this stage, unlike in 1.00; TNFSeR_ISSNet204 takes them off when it
  // normalises a note's text.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::QuebrasDeLinha};
}

// --- 1.00 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderISSNet::DefinirConfiguracao() {
  // The base goes first, so that the values set below are the ones that remain.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  using issnet::NameSpaceEsquema;
  ConfigGeral().Identificador.clear();
  TConfigMsgDados& m = ConfigMsgDados();
  m.PrefixoTS = "tc";
  // The shared types that the tc prefix stands for. Each service below takes its namespace from
  // the same file name that its schema gets further down, so the two change together.
  m.XmlRps.xmlns = NameSpaceEsquema("tipos_complexos.xsd");
  m.LoteRps.xmlns = NameSpaceEsquema("servico_enviar_lote_rps_envio.xsd");
  m.ConsultarSituacao.xmlns = NameSpaceEsquema("servico_consultar_situacao_lote_rps_envio.xsd");
  m.ConsultarLote.xmlns = NameSpaceEsquema("servico_consultar_lote_rps_envio.xsd");
  m.ConsultarNFSeRps.xmlns = NameSpaceEsquema("servico_consultar_nfse_rps_envio.xsd");
  m.ConsultarNFSe.xmlns = NameSpaceEsquema("servico_consultar_nfse_envio.xsd");
  m.CancelarNFSe.xmlns = NameSpaceEsquema("servico_cancelar_nfse_envio.xsd");
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;

  // Has to precede the six names below, which replace whatever it gave those services.
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio.xsd";
  s.Validar = true;

  // Starts with a space because MontarMensagemCancelaNFSe puts it straight after the element name.
  // That message depends on it for p1, the prefix of its root, and tc, the prefix of its contents.
  FpNameSpaceCanc = " xmlns:ts=\"" + NameSpaceEsquema("tipos_simples.xsd") + "\" xmlns:tc=\"" +
                    NameSpaceEsquema("tipos_complexos.xsd") + "\" xmlns:p1=\"" +
                    NameSpaceEsquema("servico_cancelar_nfse_envio.xsd") + "\"";
}

void TRAVeZAZaProviderISSNet::Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  // The cancellation is built with tc:Cnpj directly inside tc:IdentificacaoNfse and keeps that
  // form; the CpfCnpj group is for the other messages.
  if (AMetodo == TMetodo::tmCancelarNFSe) return;
  remodelados::EnvolverPrimeiro(R.ArquivoEnvio, "tc:Cnpj", "tc:CpfCnpj", R);
}

// Built from the inside out: ident goes into tc:IdentificacaoNfse, which joins the code and the
// reason in tc:InfPedidoCancelamento, inside a Pedido without prefix. The issuer's numbers come
// from the configuration, not from the note being cancelled.
void TRAVeZAZaProviderISSNet::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                        TNFSeParamsResponse& P) {
  const std::string p2 = "tc:";
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const TInfCancelamento& c = R.InfCancelamento;
  // The note's number is free text and is escaped, so a "&" in it does not break the XML. The CNPJ
  // is cut to its digits instead: 11.222.333/0001-81 goes as 11222333000181.
  const std::string ident = Tag(p2, "Numero", EscaparXml(c.NumeroNFSe)) +
                            Tag(p2, "Cnpj", SomenteNumeros(e.CNPJ)) +
                            MontarTagInscricaoMunicipal(e.InscMun, p2) +
                            Tag(p2, "CodigoMunicipio", EscaparXml(ConfigGeral().CodIBGE));
  // P.Motivo is added without escaping, so it has to arrive as finished markup.
  R.ArquivoEnvio =
      "<p1:CancelarNfseEnvio" + FpNameSpaceCanc + "><Pedido>" +
      Tag(p2, "InfPedidoCancelamento",
          Tag(p2, "IdentificacaoNfse", ident) +
              Tag(p2, "CodigoCancelamento", EscaparXml(c.CodCancelamento)) + P.Motivo) +
      "</Pedido></p1:CancelarNfseEnvio>";
}

// --- 2.04 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderISSNet204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // One chained assignment turns signing on for these nine messages. The query of a lot is not
  // among them and keeps the base's setting.
  a.Rps = a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe =
          a.RpsGerarNFSe = a.SubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "1.00";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

// The texts given here open with the number of their code: no5 gives "5 - Imunidade". no3 and
// other values without a case get the base's text.
std::string TRAVeZAZaProviderISSNet204::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  switch (t) {
    case TnfseNaturezaOperacao::no1:
      return "1 - Exigível";
    case TnfseNaturezaOperacao::no2:
      return "2 - Não Incidência";
    case TnfseNaturezaOperacao::no4:
      return "4 - Exportação";
    case TnfseNaturezaOperacao::no5:
      return "5 - Imunidade";
    case TnfseNaturezaOperacao::no6:
      return "6 - Exigibilidade Suspensa por Decisão Judicial";
    case TnfseNaturezaOperacao::no7:
      return "7 - Exigibilidade Suspensa por Processo Administrativo";
    default:
      return TRAVeZAZaProviderABRASFv2::NaturezaOperacaoDescricao(t);
  }
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R, TNFSeParamsResponse& P) {
  // The RPS identification comes before the provider, while the queries below open with the
  // provider or enquirer. ABRASF schemas define sequences, so the order counts.
  R.ArquivoEnvio = abrasf::Envelope(
      P, Tag("", "Pedido", abrasf::IdentificacaoRps(R, P) + MontarPrestador("Prestador", "", "")));
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                                                    TNFSeParamsResponse& P) {
  // P.Xml comes without its Faixa element, which is put round it here. Pagina closes the request
  // and is written whatever its value, even 0.
  R.ArquivoEnvio = "<ConsultarNfseFaixaEnvio" + P.NameSpace + ">" +
                   Tag("", "Pedido",
                       MontarPrestador("Prestador", "", "") + Tag("", "Faixa", P.Xml) +
                           Tag("", "Pagina", std::to_string(R.InfConsultaNFSe.Pagina))) +
                   "</ConsultarNfseFaixaEnvio>";
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  // Here P.Xml sits directly in Pedido with no element round it, so it must bring its own.
  R.ArquivoEnvio = "<ConsultarNfseServicoPrestadoEnvio" + P.NameSpace + ">" +
                   Tag("", "Pedido",
                       MontarPrestador("Prestador", "", "") + P.Xml +
                           Tag("", "Pagina", std::to_string(R.InfConsultaNFSe.Pagina))) +
                   "</ConsultarNfseServicoPrestadoEnvio>";
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  // The one asking is the taker of the service, so the identification goes under Consulente, not
  // Prestador; the rest follows the order of the query for services provided.
  R.ArquivoEnvio = "<ConsultarNfseServicoTomadoEnvio" + P.NameSpace + ">" +
                   Tag("", "Pedido",
                       MontarPrestador("Consulente", "", "") + P.Xml +
                           Tag("", "Pagina", std::to_string(R.InfConsultaNFSe.Pagina))) +
                   "</ConsultarNfseServicoTomadoEnvio>";
}

// Each layout has its own version as part of its key, which is how the manager tells the two
// apart. Only the factory function is handed over; no provider is created at this point.
void RegistrarProvedoresISSNet() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNet, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderISSNet>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNet, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderISSNet204>);
}
