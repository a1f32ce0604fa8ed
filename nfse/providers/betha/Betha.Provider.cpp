/*
 * Connects the ABRASF providers to the Betha service in layouts 1.00 and 2.02. Each web service
 * client supplies a table that ties an operation to its body form, action and reply path, plus the
 * clean-up steps for replies. In 1.00 the inherited code builds a request first, then its root is
 * rewritten with the "ns3" prefix, and for a batch the RPS are signed only after that rewrite.
 * Layout 2.02 keeps the inherited messages and changes just the configuration and the batch Id.
 * Registration at the end makes both layouts available to the provider manager.
 */
#include "nfse/providers/betha/Betha.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace betha {

namespace {
// The match is on the exact text: a root with another attribute, or with different spacing, is not
// found.
std::string Abertura(const std::string& AElemento) {
  return "<" + AElemento + " xmlns=\"" + kNameSpace + "\">";
}
}  // namespace

// Takes the text between the opening tag and the first closing tag of the same name after it.
// Without a closing tag, the rest of the text is returned.
std::string Conteudo(const std::string& AXml, const std::string& AElemento) {
  const std::string abre = Abertura(AElemento);
  const size_t i = AXml.find(abre);
  if (i == std::string::npos) return "";
  const size_t ini = i + abre.size();
  const size_t fim = AXml.find("</" + AElemento + ">", ini);
  return AXml.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
}

// Only the root gains the prefix. The children lose the default namespace they inherited from the
// old root and become unqualified, which is the form this layout sends.
std::string ComPrefixoNs3(const std::string& AXml, const std::string& AElemento) {
  return "<ns3:" + AElemento + " xmlns:ns3=\"" + kNameSpace + "\">" + Conteudo(AXml, AElemento) +
         "</ns3:" + AElemento + ">";
}

}  // namespace betha

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Layout 1.00: the message is the whole body.
const TLinhaOperacao kBetha[] = {
    {tmRecepcionar, {.Forma = TFormaCorpo::SoMensagem, .Caminho = {"EnviarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Forma = TFormaCorpo::SoMensagem, .Caminho = {"ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarLote, {.Forma = TFormaCorpo::SoMensagem, .Caminho = {"ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Forma = TFormaCorpo::SoMensagem, .Caminho = {"ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Caminho = {"ConsultarNfseResposta"}}},
    {tmCancelarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Caminho = {"CancelarNfseResposta"}}},
};

// Layout 2.02: the envelope declares "tns", the service namespace.
const char* const kTns = "xmlns:tns=\"http://www.betha.com.br/e-nota-contribuinte-ws\"";

// Replies are read through "return" first, then the response root. Names do not always follow the
// operation: ConsultarNfsePorRps is called with action ConsultarNfseRpsEnvio and answered by
// ConsultarNfseRpsResposta, so each row spells out all three.
const TLinhaOperacao kBetha202[] = {
    {tmRecepcionar,
     {.Elemento = "tns:RecepcionarLoteRps",
      .SoapAction = "RecepcionarLoteRpsEnvio",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {kTns}}},
    {tmRecepcionarSincrono,
     {.Elemento = "tns:RecepcionarLoteRpsSincrono",
      .SoapAction = "RecepcionarLoteRpsSincronoEnvio",
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {kTns}}},
    {tmGerar,
     {.Elemento = "tns:GerarNfse",
      .SoapAction = "GerarNfseEnvio",
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {kTns}}},
    {tmConsultarLote,
     {.Elemento = "tns:ConsultarLoteRps",
      .SoapAction = "ConsultarLoteRpsEnvio",
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {kTns}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "tns:ConsultarNfseFaixa",
      .SoapAction = "ConsultarNfseFaixaEnvio",
      .Caminho = {"return", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {kTns}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tns:ConsultarNfsePorRps",
      .SoapAction = "ConsultarNfseRpsEnvio",
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {kTns}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "tns:ConsultarNfseServicoPrestado",
      .SoapAction = "ConsultarNfseServicoPrestadoEnvio",
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {kTns}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "tns:ConsultarNfseServicoTomado",
      .SoapAction = "ConsultarNfseServicoTomadoEnvio",
      .Caminho = {"return", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {kTns}}},
    {tmCancelarNFSe,
     {.Elemento = "tns:CancelarNfse",
      .SoapAction = "CancelarNfseEnvio",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {kTns}}},
    {tmSubstituirNFSe,
     {.Elemento = "tns:SubstituirNfse",
      .SoapAction = "SubstituirNfseEnvio",
      .Caminho = {"return", "SubstituirNfseResposta"},
      .NameSpaces = {kTns}}},
};

}  // namespace

// The span points to a constant array with static lifetime, so it stays valid after the client is
// gone.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceBetha::Tabela() const { return kBetha; }

// An "&amp;" of a reply is read as XML reads it: the "&" it stands for.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceBetha::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::PrefixosNamespace,
          TPassoLimpeza::QuebrasDeLinha};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceBetha202::Tabela() const { return kBetha202; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceBetha202::PassosLimpeza() const {
  // Unlike layout 1.00, this list has no namespace prefix step, but it adds steps for the XML
  // declaration and the spaces between tags.
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags};
}

// --- layout 1.00 -----------------------------------------------------------------------------

void TRAVeZAZaProviderBetha::DefinirConfiguracao() {
  // The inherited defaults come first so that the Betha values below replace them.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().DetalharServico = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  DefinirNameSpaceUnico(betha::kNameSpace);
  TConfigMsgDados& m = ConfigMsgDados();
  // Must equal the root name that MontarPedidoConsultaNFSeporRps passes to ComPrefixoNs3; with a
  // different name the content would not be found and the request would go out empty.
  m.ConsultarNFSeRps.DocElemento = "ConsultarNfsePorRpsEnvio";
  m.XmlRps.xmlns.clear();

  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio_v01.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v01.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio_v01.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v01.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio_v01.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio_v01.xsd";
  s.Validar = true;
}

// Each message's root takes the "ns3" prefix; a check of the base that failed still leaves the
// empty root (the template stops before signing).
void TRAVeZAZaProviderBetha::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // the RPS are signed inside the prefixed root: signed before it, their signatures would not
  // hold in the message sent (the declaration in scope changes their canonical form)
  struct TSemAssinarRps {
    // A reference to the live setting, so the destructor puts the old value back even when the
    // inherited code throws.
    bool& Flag;
    bool Antes;
    ~TSemAssinarRps() { Flag = Antes; }
  } guarda{ConfigAssinar().Rps, ConfigAssinar().Rps};
  // Keeps the inherited code from signing the RPS while the root is still unprefixed.
  ConfigAssinar().Rps = false;
  TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(R);
  // Restored as soon as the inherited part is done; the guard then merely writes the same value
  // again.
  ConfigAssinar().Rps = guarda.Antes;
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "EnviarLoteRpsEnvio");
  // Uses the saved setting, and skips signing when errors were recorded, since the root may then
  // be empty. The batch signature covers the RPS, so their signatures have to be in the text
  // before it is made.
  if (guarda.Antes && R.Erros.Count() == 0) AssinarRpsNoLote(R);
}

// Cuts each RPS out of the batch, wraps it in a temporary element that declares the same "ns3"
// namespace as the real root, signs it there and puts the signed RPS back in its place. The
// wrapper gives the signer the namespace scope that the RPS has in the final message.
void TRAVeZAZaProviderBetha::AssinarRpsNoLote(TNFSeEmiteResponse& R) {
  const std::string abre = "<ns3:A xmlns:ns3=\"" + std::string(betha::kNameSpace) + "\">";
  // Name of the Id attribute handed to the signer: the configured identifier when URIs are
  // included, otherwise "ID".
  const std::string id = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  std::string& x = R.ArquivoEnvio;
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // Pairs the RPS with the notes by position, so the batch must list them in the order of the
  // notes collection.
  int k = 0;
  // Finds only an Rps tag without attributes. The 6 added to the end position is the length of the
  // closing tag: an RPS starting at 100 whose closing tag starts at 400 is cut as 306 characters.
  for (size_t i = 0; (i = x.find("<Rps>", i)) != std::string::npos; ++k) {
    const size_t fim = x.find("</Rps>", i);
    if (fim == std::string::npos) break;
    std::string assinado;
    try {
      assinado = RAVeZAZa().SSL().Assinar(abre + x.substr(i, fim + 6 - i) + "</ns3:A>", "Rps",
                                          ConfigMsgDados().XmlRps.InfElemento, "", "", "", id);
    } catch (const EZEVaVArException& e) {
      // RPS signed before the failure stay signed in the message; this one and those after it stay
      // unsigned, and the recorded error marks the request as failed.
      R.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
      return;
    }
    // First opening and last closing tag, so the wrapper and anything else the signer puts around
    // the RPS are dropped.
    const size_t ini = assinado.find("<Rps>");
    const size_t ate = assinado.rfind("</Rps>");
    if (ini == std::string::npos || ate == std::string::npos) break;
    const std::string rps = assinado.substr(ini, ate + 6 - ini);
    x.replace(i, fim + 6 - i, rps);
    // An RPS beyond the last note is still signed in the batch, but there is no note to store it
    // in.
    if (k < notas.Count()) {
      // The note receives the text as returned by SemSegredos, while the batch keeps the signed
      // text unchanged.
      notas[k].SetXmlRps(RAVeZAZa().SemSegredos(rps));
      GravarXmlRps(notas[k]);
    }
    // Continues after the signed text, whose length differs from the one it replaced, so no RPS is
    // signed twice.
    i += rps.size();
  }
}

// This and the other queries share one pattern: the inherited code builds the request, then the
// root is replaced. The name given must be the root that the inherited code wrote, or the result
// is an empty prefixed root.
void TRAVeZAZaProviderBetha::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaSituacao(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarSituacaoLoteRpsEnvio");
}

void TRAVeZAZaProviderBetha::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaLoteRps(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarLoteRpsEnvio");
}

void TRAVeZAZaProviderBetha::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaNFSeporRps(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarNfsePorRpsEnvio");
}

void TRAVeZAZaProviderBetha::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaNFSe(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarNfseEnvio");
}

// The root takes the "ns3" prefix before the signing, which signs "Pedido" in place: the
// signature lies inside "Pedido" and holds for the message as it is sent.
void TRAVeZAZaProviderBetha::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoCancelaNFSe(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "CancelarNfseEnvio");
}

// --- layout 2.02 -----------------------------------------------------------------------------

void TRAVeZAZaProviderBetha202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  // RpsGerarNFSe extends the signing to the single note sent through GerarNfse, which does not
  // travel in a batch.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  DefinirNameSpaceUnico(betha::kNameSpace);
  // Built after the version and the namespace are set, because the header text carries both.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v202.xsd");
}

// Starts with a space so it can follow the element name directly: with identifier Id, batch number
// 1 gives Id="lote1". The number is escaped because it lands inside an attribute value.
std::string TRAVeZAZaProviderBetha202::AtributoIdLote(const std::string& ANumLote) {
  return " " + ConfigGeral().Identificador + "=\"lote" + EscaparXml(ANumLote) + "\"";
}

// Has to run before a component selects Betha, since the manager only finds the versions
// registered here.
void RegistrarProvedoresBetha() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderBetha>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderBetha202>);
}
