/*
 * Connects an ABRASF 2.0x provider whose namespaces and SOAPActions depend on the host in use, so
 * they are worked out at run time instead of being written in the operation table. The client
 * builds them from ObterUrlBase and puts them into each operation in AjustarLinha. On the
 * provider's side, every request passes through TrocarNameSpace before it is signed, which moves
 * its document element to the service namespace; a failure there is recorded as an error and the
 * signing is skipped. The 2.00 provider holds the common behaviour, and 2.01 and 2.02 add their
 * versions, schemas and header through ConfigurarVersa.
 */
#include "nfse/providers/abrasfconfig/VersaTecnologia.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace versatecnologia {

namespace {

// The document elements TrocarNameSpace may touch, compared as whole names without a prefix. A
// request missing from this list goes out in the message namespace with no error, so a new
// operation needs its document added here.
const char* const kDocumentos[] = {"EnviarLoteRpsEnvio",
                                   "ConsultarLoteRpsEnvio",
                                   "ConsultarNfseRpsEnvio",
                                   "ConsultarNfseFaixaEnvio",
                                   "ConsultarNfseServicoPrestadoEnvio",
                                   "ConsultarNfseServicoTomadoEnvio",
                                   "CancelarNfseEnvio",
                                   "GerarNfseEnvio",
                                   "EnviarLoteRpsSincronoEnvio",
                                   "SubstituirNfseEnvio"};

// The end of the markup at p ("<...>", a comment, a CDATA section), npos when unclosed.
size_t FimDaMarcacao(const std::string& s, size_t p) {
  // Comments and CDATA are tested first because either may hold a ">" in its text, where the plain
  // search below would stop too early. The result is the position just past the markup.
  if (s.compare(p, 4, "<!--") == 0) {
    const size_t f = s.find("-->", p);
    return f == std::string::npos ? f : f + 3;
  }
  if (s.compare(p, 9, "<![CDATA[") == 0) {
    const size_t f = s.find("]]>", p);
    return f == std::string::npos ? f : f + 3;
  }
  // attribute values hold no ">" of their own: the writers escape it
  const size_t f = s.find('>', p);
  return f == std::string::npos ? f : f + 1;
}

}  // namespace

// True means there is nothing to complain about, which includes the cases where the text is left
// as it was: no element found, a document element not in kDocumentos, an empty ANovo, or one equal
// to AAntigo. The text is rebuilt in a copy and assigned only on success. Tags are counted, not
// matched by name, so the input must be well formed.
bool TrocarNameSpace(std::string& AXml, const std::string& AAntigo, const std::string& ANovo) {
  size_t p = AXml.find('<');
  while (p != std::string::npos && AXml.compare(p, 2, "<?") == 0) p = AXml.find('<', p + 1);
  if (p == std::string::npos) return true;
  // For a document that starts with GerarNfseEnvio, p is 0 and n stops at 15, which gives the 14
  // letters of the name.
  size_t n = p + 1;
  while (n < AXml.size() && AXml[n] != ' ' && AXml[n] != '>' && AXml[n] != '/') ++n;
  const std::string nome = AXml.substr(p + 1, n - p - 1);
  bool servico = false;
  for (const char* d : kDocumentos) servico = servico || nome == d;
  if (!servico || ANovo.empty() || ANovo == AAntigo) return true;
  const std::string inicio = "<" + nome + " xmlns=\"" + EscaparXml(AAntigo) + "\">";
  // The opening tag must match to the letter: the namespace in double quotes, as the only
  // attribute, with nothing else before the ">". A tag with one attribute more is refused.
  if (AXml.compare(p, inicio.size(), inicio) != 0) return false;

  std::string r = AXml.substr(0, p) + "<" + nome + " xmlns=\"" + EscaparXml(ANovo) + "\">";
  size_t i = p + inicio.size();
  // Depth inside the document element: 0 while looking at its direct children, 1 inside one of
  // them. With Rps as a child and an empty X within it, Rps is met at 0 and gets the declaration,
  // X is met at 1 and is copied as it is, and the end of Rps brings the depth back to 0.
  int nivel = 0;
  while (i < AXml.size()) {
    const size_t t = AXml.find('<', i);
    if (t == std::string::npos) return false;
    r.append(AXml, i, t - i);
    const size_t f = FimDaMarcacao(AXml, t);
    if (f == std::string::npos) return false;
    std::string marca = AXml.substr(t, f - t);
    const bool fecha = marca.compare(0, 2, "</") == 0;
    const bool especial = marca.compare(0, 2, "<!") == 0 || marca.compare(0, 2, "<?") == 0;
    // An empty element has its slash just before the ">", so it opens no level that a closing tag
    // would later take back.
    const bool vazia = !fecha && !especial && marca.size() >= 2 && marca[marca.size() - 2] == '/';
    if (fecha) {
      // A closing tag at depth 0 can only be the document element's own, so it and whatever
      // follows are copied unchanged and the work is done.
      if (nivel == 0) {
        r.append(AXml, t, std::string::npos);
        AXml = r;
        return true;
      }
      --nivel;
    } else if (!especial) {
      // A child that already declares a default namespace keeps it, since a second declaration
      // would be a repeated attribute and invalid XML. The search includes the leading space and
      // the "=", so a prefixed declaration such as xmlns:ds does not count.
      if (nivel == 0 && marca.find(" xmlns=") == std::string::npos) {
        size_t fimNome = 1;
        while (fimNome < marca.size() && marca[fimNome] != ' ' && marca[fimNome] != '>' &&
               marca[fimNome] != '/')
          ++fimNome;
        marca.insert(fimNome, " xmlns=\"" + EscaparXml(AAntigo) + "\"");
      }
      if (!vazia) ++nivel;
    }
    r += marca;
    i = f;
  }
  // The text ended before the document element was closed; AXml still holds what the caller
  // passed.
  return false;
}

// In the header's example the "://" is at 5, so the host starts at 8 and the next "/" at 14 leaves
// 6 characters, "h:8080". Without a scheme the host starts at 0, and without a "/", "?" or "#" it
// runs to the end.
std::string Host(const std::string& AURL) {
  size_t i = AURL.find("://");
  i = i == std::string::npos ? 0 : i + 3;
  return AURL.substr(i, AURL.find_first_of("/?#", i) - i);
}

}  // namespace versatecnologia

std::string TRAZeROVaZWebserviceVersaTecnologia200::ObterUrlBase() const {
  std::string host;
  TVersaoNFSe versao = TVersaoNFSe::ve202;
  if (FPDFeOwner && FPDFeOwner->Provider()) {
    const TConfigGeral& g = FPDFeOwner->Provider()->ConfigGeral();
    host = Trim(g.Params.ValorParametro(Homologacao() ? "URLHomologacao" : "URLProducao"));
    versao = g.Versao;
  }
  // a city without the key: the host its address names
  if (host.empty()) host = versatecnologia::Host(FPURL);
  return host + (versao == TVersaoNFSe::ve201 ? "/webservice" : "/webservices/2.02");
}

std::string TRAZeROVaZWebserviceVersaTecnologia200::ObterNameSpace() const {
  // Escaped because the value goes inside an attribute, and the host may come from configuration.
  return "xmlns:ns1=\"" + EscaparXml("http://" + ObterUrlBase() + "/nfse.wsdl") + "\"";
}

std::string TRAZeROVaZWebserviceVersaTecnologia200::ObterSoapAction() const {
  return "http://" + ObterUrlBase() + "/servicos#";
}

namespace {

using enum TMetodo;

// The SOAPAction is the operation after the environment's "http://<host><path>/servicos#"
// and the envelope declares ns1 as that base's nfse.wsdl (AjustarLinha).
const TLinhaOperacao kVersaTecnologia[] = {
    {tmRecepcionar,
     {.Elemento = "ns1:RecepcionarLoteRpsRequest",
      .SoapAction = "RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ns1:ConsultarLoteRpsRequest",
      .SoapAction = "ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns1:ConsultarNfsePorRpsRequest",
      .SoapAction = "ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ns1:ConsultarNfsePorFaixaRequest",
      .SoapAction = "ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ns1:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ns1:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ns1:CancelarNfseRequest",
      .SoapAction = "CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
    {tmGerar,
     {.Elemento = "ns1:GerarNfseRequest",
      .SoapAction = "GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ns1:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "ns1:SubstituirNfseRequest",
      .SoapAction = "SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceVersaTecnologia200::Tabela() const {
  return kVersaTecnologia;
}

// The row's SoapAction holds just the operation, so this must be applied once to each AOp; a
// second pass would put the base in front again. NameSpaces is replaced, not extended.
void TRAZeROVaZWebserviceVersaTecnologia200::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  AOp.SoapAction = ObterSoapAction() + AOp.SoapAction;
  AOp.NameSpaces = {ObterNameSpace()};
}

void TRAVeZAZaProviderVersaTecnologia200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // no package of layout 2.00 is shipped
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderVersaTecnologia200::NameSpaceMensagem() {
  const std::string& ns = ConfigWebServices().Producao.XMLNameSpace;
  return ns.empty() || ConfigGeral().Versao == TVersaoNFSe::ve200 ? ConfigMsgDados().XmlRps.xmlns
                                                                  : ns;
}

std::string TRAVeZAZaProviderVersaTecnologia200::NameSpaceServico() {
  std::string ns = abrasf2x::InfoAmbiente(*this).NameSpace;
  if (ConfigWebServices().VersaoDados == "2.01") {
    const size_t w = ns.find("/webservice");
    // Removes the 11 characters of "/webservice", so in 2.01 a namespace with "h/webservice/nfse"
    // becomes "h/nfse".
    if (w != std::string::npos) ns.erase(w, 11);
  }
  return ns;
}

void TRAVeZAZaProviderVersaTecnologia200::TrocarNameSpace(TNFSeWebserviceResponse& R) {
  // The qualified name is needed, as the member of the same name hides the free function. On
  // failure ArquivoEnvio is unchanged, and the error added here is what makes the AssinarPedido
  // methods skip the signature.
  if (!versatecnologia::TrocarNameSpace(R.ArquivoEnvio, NameSpaceMensagem(), NameSpaceServico()))
    R.Erros.Adicionar("X802",
                      "Namespace do serviço não aplicado: o documento não declara o "
                      "namespace das mensagens (" +
                          NameSpaceMensagem() + ").");
}

namespace {

void ConfigurarVersa(TRAVeZAZaProviderVersaTecnologia200& p, const char* AVersao,
                     const char* AAtrib, const std::string& AServico) {
  p.ConfigWebServices().VersaoDados = AVersao;
  p.ConfigWebServices().VersaoAtrib = AAtrib;
  const std::string& ns = p.ConfigWebServices().Producao.XMLNameSpace;
  if (!ns.empty()) p.DefinirNameSpaceUnico(ns);
  // Comes last, once the versions and the message namespace are settled.
  p.ConfigMsgDados().DadosCabecalho = p.MontarDadosCabecalho(AServico);
}

}  // namespace

void TRAVeZAZaProviderVersaTecnologia201::DefinirConfiguracao() {
  TRAVeZAZaProviderVersaTecnologia200::DefinirConfiguracao();
  ConfigurarVersa(*this, "2.01", "201", abrasf2x::InfoAmbiente(*this).NameSpace);
  DefinirSchemaUnico("nfse_v201.xsd");
  // no package of its own is shipped: the city's folder is where one would go
  ConfigSchemas().Validar = false;
}

// The 2.02 provider inherits this, so both layouts look in a subfolder named by the city's IBGE
// code.
std::string TRAVeZAZaProviderVersaTecnologia201::GetSchemaPath() {
  return TRAVeZAZaProviderABRASFv2::GetSchemaPath() + ConfigGeral().CodIBGE + "/";
}

void TRAVeZAZaProviderVersaTecnologia201::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                                    TNFSeParamsResponse& P) {
  // A copy, so that clearing NameSpace2 does not reach the caller's P.
  TNFSeParamsResponse semRepetir = P;
  semRepetir.NameSpace2.clear();
  TRAVeZAZaProviderABRASFv2::MontarMensagemCancelaNFSe(R, semRepetir);
}

void TRAVeZAZaProviderVersaTecnologia202::DefinirConfiguracao() {
  // Calls the 2.00 configuration directly, although the class derives from 2.01, so the 2.01
  // versions and schema are never set on the way.
  TRAVeZAZaProviderVersaTecnologia200::DefinirConfiguracao();
  ConfigurarVersa(*this, "2.02", "202", abrasf2x::InfoAmbiente(*this).NameSpace);
  DefinirSchemaUnico("nfse_v202.xsd");
  ConfigSchemas().Validar = false;
}

void RegistrarProvedoresVersaTecnologia() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proVersaTecnologia, TVersaoNFSe::ve200,
                                       CriarProvider<TRAVeZAZaProviderVersaTecnologia200>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proVersaTecnologia, TVersaoNFSe::ve201,
                                       CriarProvider<TRAVeZAZaProviderVersaTecnologia201>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proVersaTecnologia, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderVersaTecnologia202>);
}
