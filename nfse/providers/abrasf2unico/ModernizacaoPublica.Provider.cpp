/*
 * Defines two providers that share the ABRASF v2 base and differ in their operation tables,
 * configuration and error reading. Each webservice class returns its table through Tabela(), from
 * which the shared client takes the request element, the message parts and the way down to the
 * result. Each DefinirConfiguracao runs the base version first and then overrides it. The second
 * provider also extends the collection of error messages, and the two registration functions at
 * the end make the providers available to the manager.
 */
#include "nfse/providers/abrasf2unico/ModernizacaoPublica.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// The reply's name cannot be built from the operation's name, so each row spells it out:
// ConsultarNfsePorRps answers with ConsultarNfseRpsResposta and ConsultarNfsePorFaixa with
// ConsultarNfseFaixaResposta. The namespace prefix in NameSpaces has to be the one used in
// Elemento, here ns2, or the request would carry an undeclared prefix.
const TLinhaOperacao kMitra[] = {
    {tmRecepcionar,
     {.Elemento = "ns2:RecepcionarLoteRpsRequest",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ns2:RecepcionarLoteRpsSincronoRequest",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmConsultarLote,
     {.Elemento = "ns2:ConsultarLoteRpsRequest",
      .Caminho = {"return", "outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns2:ConsultarNfsePorRpsRequest",
      .Caminho = {"return", "outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ns2:ConsultarNfsePorFaixaRequest",
      .Caminho = {"return", "outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ns2:ConsultarNfseServicoPrestadoRequest",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ns2:ConsultarNfseServicoTomadoRequest",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmGerar,
     {.Elemento = "ns2:GerarNfseRequest",
      .Caminho = {"return", "outputXML", "GerarNfseResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ns2:CancelarNfseRequest",
      .Caminho = {"return", "outputXML", "CancelarNfseResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "ns2:SubstituirNfseRequest",
      .Caminho = {"return", "outputXML", "SubstituirNfseResposta"},
      .NameSpaces =
          {"xmlns:ns2=\"https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\""}}},
};

}  // namespace

// The span points at the static table above, so it stays valid for the whole run and nothing is
// copied.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceMitra200::Tabela() const { return kMitra; }

// The base configuration comes first because the settings below replace some of its values; called
// last, it could put its own defaults back.
void TRAVeZAZaProviderMitra200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  // The same namespace constant goes to the messages and to the header, so both change together.
  // The operation table repeats the address as literal text and has to be changed by hand with it.
  DefinirNameSpaceUnico(mitra::kNameSpace);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho(mitra::kNameSpace);
  DefinirSchemaUnico("rps_importacao_manual.xsd");
  // No package of its own is shipped and ABRASF's does not describe its messages: they are not
  // validated before they go.
  ConfigSchemas().Validar = false;
}

namespace {

// Unlike the table above, these rows name the header and data parts, and the first step of the
// path is the operation's name followed by Return, as in GerarNfse and GerarNfseReturn. A new row
// needs Elemento, both parts and this wrapper to agree. The prefix def is declared in every row
// because each request is built from its own row.
const TLinhaOperacao kModernizacaoPublica[] = {
    {tmRecepcionar,
     {.Elemento = "def:RecepcionarLoteRps",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"RecepcionarLoteRpsReturn", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "def:RecepcionarLoteRpsSincrono",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"RecepcionarLoteRpsSincronoReturn", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarLote,
     {.Elemento = "def:ConsultarLoteRps",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarLoteRpsReturn", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "def:ConsultarNfsePorRps",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfsePorRpsReturn", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "def:ConsultarNfsePorFaixa",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfsePorFaixaReturn", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "def:ConsultarNfseServicoPrestado",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfseServicoPrestadoReturn", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "def:ConsultarNfseServicoTomado",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"ConsultarNfseServicoTomadoReturn", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmGerar,
     {.Elemento = "def:GerarNfse",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"GerarNfseReturn", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmCancelarNFSe,
     {.Elemento = "def:CancelarNfse",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"CancelarNfseReturn", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "def:SubstituirNfse",
      .ParteCabecalho = "Nfsecabecmsg",
      .ParteDados = "Nfsedadosmsg",
      .Caminho = {"SubstituirNfseReturn", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:def=\"http://DefaultNamespace\""}}},
};

}  // namespace

// Hands out a view of the static table, with no copy and no ownership passed to the caller.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceModernizacaoPublica202::Tabela() const {
  return kModernizacaoPublica;
}

// Starts from the base configuration and then changes what differs: no client certificate, a
// reason in the cancellation, four signatures switched on and layout 2.02.
void TRAVeZAZaProviderModernizacaoPublica202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().CancPreencherMotivo = true;
  // A reference, so the flags set through it change the provider's own configuration and not a
  // copy.
  TConfigAssinar& a = ConfigAssinar();
  // Batches, the RPS inside them, cancellations and the single-note request each have a flag of
  // their own; clearing one leaves the other three signatures on.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // Both version settings take one value in a single chain, so the data version and the version
  // attribute cannot drift apart here.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Its own package is not shipped and ABRASF's does not describe its cancellation (which carries
  // the reason): its messages are not validated before they go.
  DefinirSchemaUnico("nfse_v202.xsd");
  ConfigSchemas().Validar = false;
}

// The ABRASF messages, then every Erro of the list (or of the node itself), in document order.
void TRAVeZAZaProviderModernizacaoPublica202::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                                      TNFSeWebserviceResponse& R,
                                                                      const std::string& ALista,
                                                                      const std::string& AItem) {
  // The base runs first, and also for a null node, so the ABRASF messages come before the Erro
  // entries in R.Erros. AItem serves only this call; the loop below looks for Erro whatever the
  // item name is.
  TRAVeZAZaProviderABRASFv2::ColetarMensagensRetorno(ANode, R, ALista, AItem);
  // Everything below reads through the node, so a reply without it ends here with just what the
  // base collected.
  if (!ANode) return;
  const TZUZaXmlNode* lista = abrasf::Filho(ANode, ALista);
  // Without the list element the Erro elements are looked for directly under the node, so both
  // shapes of reply are read by the same loop.
  if (!lista) lista = ANode;
  // For <Erro><ErroID>E1</ErroID><ErroMensagem>Falha</ErroMensagem></Erro> it adds code E1 with
  // the text Falha. The entries are appended to those of the base and not compared with them, so a
  // reply that carries both forms keeps both.
  for (const TZUZaXmlNode* e : lista->Childrens().FindAllAnyNs("Erro"))
    R.Erros.Adicionar(abrasf::Texto(e, "ErroID"), abrasf::Texto(e, "ErroMensagem"),
                      abrasf::Texto(e, "ErroSolucao"));
}

// Registration has to run before a component asks for this provider; it hands over a factory, and
// no provider is created at this point.
void RegistrarProvedorMitra() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proMitra, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderMitra200>);
}

// Separate from the registration above, so a program can take one provider without the other.
void RegistrarProvedorModernizacaoPublica() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proModernizacaoPublica, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderModernizacaoPublica202>);
}
