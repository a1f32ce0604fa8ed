/*
 * Configures the Ginfes and ISSFortaleza providers and their SOAP clients, which share the v03
 * layout on top of the ABRASF 1.00 base. ConfigurarV03 sets the common namespaces, signatures and
 * schemas, with cancellation in its v02 form. Ginfes then moves cancellation to v03 unless the
 * configured version is ve200, while ISSFortaleza stays with v02. The clients pick an operation
 * from a table, and AjustarLinha adds the namespace of the environment in use. Both providers read
 * cancellation replies through the same analysis.
 */
#include "nfse/providers/ginfes/Ginfes.Provider.h"

#include <functional>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace ginfes {

// Must run after the base class's DefinirConfiguracao, whose values it replaces. The cancellation
// entries are the v02 ones, so a provider that wants v03 has to overwrite them afterwards.
void ConfigurarV03(TRAZeROVaZProvider& AProvider) {
  const std::string v = kEsquemas;
  TConfigMsgDados& m = AProvider.ConfigMsgDados();
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
  m.DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + v +
                     "/cabecalho_v03.xsd\"><versaoDados>3</versaoDados></ns2:cabecalho>";
  // Each service has a namespace of its own, while the types share the one in XmlRps. The messages
  // therefore need two prefixes, ns3 for the service and ns4 for the types.
  m.XmlRps.xmlns = v + "/tipos_v03.xsd";
  m.LoteRps.xmlns = v + "/servico_enviar_lote_rps_envio_v03.xsd";
  m.ConsultarSituacao.xmlns = v + "/servico_consultar_situacao_lote_rps_envio_v03.xsd";
  m.ConsultarLote.xmlns = v + "/servico_consultar_lote_rps_envio_v03.xsd";
  m.ConsultarNFSeRps.xmlns = v + "/servico_consultar_nfse_rps_envio_v03.xsd";
  m.ConsultarNFSe.xmlns = v + "/servico_consultar_nfse_envio_v03.xsd";
  // Unlike its neighbours, this namespace has no "_v03.xsd" ending, in line with the v02 schema
  // chosen below.
  m.CancelarNFSe = {v + "/servico_cancelar_nfse_envio", "Prestador", "CancelarNfseEnvio"};

  TConfigAssinar& a = AProvider.ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe =
      a.CancelarNFSe = true;

  // Comes before the assignments below so that the file names given there are the ones that stay.
  AProvider.DefinirSchemaUnico("***");
  TConfigSchemas& s = AProvider.ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v03.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio_v03.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v03.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio_v03.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio_v02.xsd";
  s.Validar = true;
}

// Every version other than ve200 counts as v03. The Ginfes configuration, message and SOAP
// operation all ask this function, which keeps them in step: a v02 message in a v03 operation
// would not fit.
bool CancelamentoV03(TVersaoNFSe AVersao) { return AVersao != TVersaoNFSe::ve200; }

namespace {

// The v02 cancellation: the issuer and the note number, "_v03.xsd" off the declarations.
std::string MensagemCancelamento(TRAZeROVaZProvider& AProvider, const std::string& APrefixo,
                                 const std::string& ANameSpace, const std::string& APrefixo2,
                                 const std::string& ANumero) {
  // The prefixes must arrive with their colon and the declarations with a leading space, because
  // they are joined to the tag names as they are: "ns3:" gives <ns3:CancelarNfseEnvio.
  const TEmitenteConfNFSe& e = AProvider.RAVeZAZa().Configuracoes().Geral().Emitente;
  const std::string& p = APrefixo;
  // Removing the ending turns a declared ".../tipos_v03.xsd" into ".../tipos"; a namespace without
  // it is unchanged. The CNPJ is cut to its digits, and the note number is escaped because it
  // comes from the caller.
  return "<" + p + "CancelarNfseEnvio" + SubstituirTexto(ANameSpace, "_v03.xsd", "") + "><" + p +
         "Prestador><" + APrefixo2 + "Cnpj>" + SomenteNumeros(e.CNPJ) + "</" + APrefixo2 + "Cnpj>" +
         AProvider.MontarTagInscricaoMunicipal(e.InscMun, APrefixo2) + "</" + p + "Prestador><" +
         p + "NumeroNfse>" + EscaparXml(ANumero) + "</" + p + "NumeroNfse></" + p +
         "CancelarNfseEnvio>";
}

// Sucesso and DataHora of the root; a reply that does not say the note was cancelled, and
// gives no message why, is no success either.
void AnalisarCancelamentoV03(TNFSeCancelaNFSeResponse& R,
                             const std::function<void(abrasf::No)>& AColetar) {
  // The messages are collected first because the X209 decision at the end depends on whether any
  // error is already there.
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    AColetar(raiz);
    // v02 answers at the root, v03 in Cancelamento/Confirmacao/InfConfirmacaoCancelamento
    abrasf::No origem = raiz;
    // The source moves off the root only if all three levels exist; a Cancelamento without its
    // confirmation is still read at the root.
    if (abrasf::No c = abrasf::Filho(raiz, "Cancelamento"))
      if (abrasf::No conf = abrasf::Filho(c, "Confirmacao"))
        if (abrasf::No inf = abrasf::Filho(conf, "InfConfirmacaoCancelamento")) origem = inf;
    TRetCancelamento& rc = R.RetCancelamento;
    const std::string sucesso = abrasf::Texto(origem, "Sucesso");
    // A missing Sucesso stays empty rather than being normalised into a value, so the caller can
    // tell silence from a refusal. Both differ from "True" and lead to X209 below.
    rc.Sucesso = sucesso.empty() ? "" : TextoBooleanoNormalizado(sucesso);
    rc.DataHora = abrasf::Data(origem, "DataHora", TZUZaTipoCampo::tcDatHor);
    // Added only when nothing else was reported, so that the server's own reason is not followed
    // by a generic one.
    if (R.Erros.Count() == 0 && rc.Sucesso != "True") R.Erros.Adicionar("X209", nfse_erros::X209);
  });
}

}  // namespace
}  // namespace ginfes

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The operation element's namespace is the environment's (AjustarLinha declares it).
const TLinhaOperacao kGinfes[] = {
    {tmRecepcionar,
     {.Elemento = "ns1:RecepcionarLoteRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ns1:ConsultarLoteRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ns1:ConsultarSituacaoLoteRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns1:ConsultarNfsePorRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ns1:ConsultarNfseV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ns1:CancelarNfseV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "CancelarNfseResposta"}}},
};

// The v02 cancellation: the message alone, in arg0.
const TOperacaoSoap kGinfesCancelamentoV02 = {.Elemento = "ns1:CancelarNfse",
                                              .Forma = TFormaCorpo::UmaParte,
                                              .ParteCabecalho = "",
                                              .ParteDados = "arg0",
                                              .Caminho = {"return", "CancelarNfseResposta"}};

// The message parts are named after the documents they carry, where Ginfes uses arg0 and arg1. The
// result path repeats its name because the reply document sits in a part with the same name.
// Cancellation sends its data as a single part.
const TLinhaOperacao kISSFortaleza[] = {
    {tmRecepcionar,
     {.Elemento = "ns1:RecepcionarLoteRpsV3",
      .ParteCabecalho = "Cabecalho",
      .ParteDados = "EnviarLoteRpsEnvio",
      .Caminho = {"EnviarLoteRpsResposta", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ns1:ConsultarLoteRpsV3",
      .ParteCabecalho = "Cabecalho",
      .ParteDados = "ConsultarLoteRpsEnvio",
      .Caminho = {"ConsultarLoteRpsResposta", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ns1:ConsultarSituacaoLoteRpsV3",
      .ParteCabecalho = "Cabecalho",
      .ParteDados = "ConsultarSituacaoLoteRpsEnvio",
      .Caminho = {"ConsultarSituacaoLoteRpsResposta", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns1:ConsultarNfsePorRpsV3",
      .ParteCabecalho = "Cabecalho",
      .ParteDados = "ConsultarNfseRpsEnvio",
      .Caminho = {"ConsultarNfseRpsResposta", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ns1:ConsultarNfseV3",
      .ParteCabecalho = "Cabecalho",
      .ParteDados = "ConsultarNfseEnvio",
      .Caminho = {"ConsultarNfseResposta", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ns1:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteCabecalho = "Cabecalho",
      .ParteDados = "CancelarNfseEnvio",
      .Caminho = {"CancelarNfseResposta", "CancelarNfseResposta"}}},
};

// The leading space lets the declaration follow an element name directly.
std::string DeclaracaoNs1(const char* ANameSpace) {
  return std::string(" xmlns:ns1=\"") + ANameSpace + "\"";
}

}  // namespace

// Lists the v03 cancellation; AjustarLinha swaps in the v02 operation when the version calls for
// it. The span views a static array, so it stays valid after the return.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceGinfes::Tabela() const { return kGinfes; }

void TRAZeROVaZWebserviceGinfes::AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const {
  // The swap replaces the whole operation, its declaration included, so the namespace has to be
  // set after it.
  if (AMetodo == tmCancelarNFSe && !ginfes::CancelamentoV03(FPConfiguracoes->Geral().Versao()))
    AOp = kGinfesCancelamentoV02;
  AOp.Declaracao =
      DeclaracaoNs1(Homologacao() ? ginfes::kOperacoesHomologacao : ginfes::kOperacoesProducao);
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGinfes::PassosLimpeza() const {
  // Unescaping comes before the last two steps because the reply travels as escaped text inside
  // the envelope. Until it is unescaped, its XML declaration and prefixes are not markup that
  // those steps could find.
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::PrefixosNamespace};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSFortaleza::Tabela() const {
  return kISSFortaleza;
}

// Neither the method nor the version matters here: the table already holds the one form of
// cancellation, and the environment alone picks the namespace.
void TRAZeROVaZWebserviceISSFortaleza::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  AOp.Declaracao =
      DeclaracaoNs1(Homologacao() ? ginfes::kFortalezaHomologacao : ginfes::kFortalezaProducao);
}

// The text stays UTF-8: no step turns its bytes into another code page.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSFortaleza::PassosLimpeza() const {
  // Unescaping goes first here, so that the later steps work on the inner document's real tags,
  // including the spaces between them.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace};
}

// --- Ginfes ----------------------------------------------------------------------------------

void TRAVeZAZaProviderGinfes::DefinirConfiguracao() {
  // Goes from general to specific: the ABRASF base, the shared v03 settings, then the v03
  // cancellation. In another order the v02 entries would overwrite it.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // Two characters, a backslash and the letter n, not a newline.
  ConfigGeral().QuebradeLinha = "\\n";
  ginfes::ConfigurarV03(*this);
  // With ve200 the v02 cancellation set by ConfigurarV03 is already the right one.
  if (!ginfes::CancelamentoV03(RAVeZAZa().Configuracoes().Geral().Versao())) return;
  ConfigMsgDados().CancelarNFSe = {
      std::string(ginfes::kEsquemas) + "/servico_cancelar_nfse_envio_v03.xsd",
      "InfPedidoCancelamento", "Pedido"};
  ConfigSchemas().CancelarNFSe = "servico_cancelar_nfse_envio_v03.xsd";
}

void TRAVeZAZaProviderGinfes::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                        TNFSeParamsResponse& P) {
  // The v02 message has no Pedido block, so it is built here in full and the base class is not
  // called.
  if (!ginfes::CancelamentoV03(RAVeZAZa().Configuracoes().Geral().Versao())) {
    R.ArquivoEnvio = ginfes::MensagemCancelamento(*this, P.Prefixo, P.NameSpace, P.Prefixo2,
                                                  R.InfCancelamento.NumeroNFSe);
    return;
  }
  // v03: the ABRASF request, whose Pedido the schema leaves unqualified
  TRAVeZAZaProviderABRASFv1::MontarMensagemCancelaNFSe(R, P);
  // With prefix "ns3:" this turns <ns3:Pedido> into <Pedido> and its closing tag likewise, leaving
  // the elements inside as they are. The match includes the closing bracket, so it relies on the
  // base writing the tag without attributes.
  R.ArquivoEnvio =
      SubstituirTexto(SubstituirTexto(R.ArquivoEnvio, "<" + P.Prefixo + "Pedido>", "<Pedido>"),
                      "</" + P.Prefixo + "Pedido>", "</Pedido>");
}

// The shared analysis is a free function; the lambda lends it this provider's message collector.
void TRAVeZAZaProviderGinfes::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  ginfes::AnalisarCancelamentoV03(R, [&](abrasf::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
  });
}

// --- ISSFortaleza ----------------------------------------------------------------------------

void TRAVeZAZaProviderISSFortaleza::DefinirConfiguracao() {
  // The v02 cancellation from ConfigurarV03 stays for every version; nothing overrides it here.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ginfes::ConfigurarV03(*this);
}

std::string TRAVeZAZaProviderISSFortaleza::GetSchemaPath() {
  // The schemas are looked up in the Ginfes folder, which both providers share. A root "/schemas"
  // becomes "/schemas/Ginfes/", then the version and a slash. An empty root gets no slash, which
  // keeps the path relative instead of starting at the file system root.
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "Ginfes/" + VersaoNFSeToStr(RAVeZAZa().Configuracoes().Geral().Versao()) + "/";
}

void TRAVeZAZaProviderISSFortaleza::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The note number is the one field of the request this message uses, so it is the one checked.
  // On failure ArquivoEnvio is left alone.
  if (R.InfCancelamento.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string& nsCanc = m.CancelarNFSe.xmlns;
  // "ns3" becomes "ns3:", while an empty prefix stays empty so that no stray colon ends up in the
  // tags.
  const std::string prefixo = m.Prefixo.empty() ? "" : m.Prefixo + ":";
  const std::string prefixoTS = m.PrefixoTS.empty() ? "" : m.PrefixoTS + ":";
  std::string decl;
  if (!nsCanc.empty()) {
    decl = m.Prefixo.empty() ? " xmlns=\"" + nsCanc + "\""
                             : " xmlns:" + m.Prefixo + "=\"" + nsCanc + "\"";
    const std::string& nsRps = m.XmlRps.xmlns;
    // The types namespace is declared only when it differs from the cancellation's. With the
    // shared settings it does, so ns3 and ns4 are both declared, and MensagemCancelamento then
    // takes "_v03.xsd" off the second.
    if (!nsRps.empty() && nsRps != nsCanc)
      decl += m.PrefixoTS.empty() ? " xmlns=\"" + nsRps + "\""
                                  : " xmlns:" + m.PrefixoTS + "=\"" + nsRps + "\"";
  }
  R.ArquivoEnvio =
      ginfes::MensagemCancelamento(*this, prefixo, decl, prefixoTS, R.InfCancelamento.NumeroNFSe);
}

void TRAVeZAZaProviderISSFortaleza::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  ginfes::AnalisarCancelamentoV03(R, [&](abrasf::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
  });
}

// Has to run before a component selects either provider. No version is tied to the entries; the
// Ginfes class reads the configured version itself.
void RegistrarProvedoresGinfes() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGinfes, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGinfes>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSFortaleza, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSFortaleza>);
}
