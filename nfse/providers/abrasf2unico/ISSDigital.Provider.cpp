/*
 * Connects four NFS-e services, ISSDigital, ISSe, ISSVitoria and Link3, to the ABRASF 2 base. For
 * each, a constant table gives the SOAP form of ten operations and the path to the reply inside
 * the response; the web service class exposes it through Tabela, and ISSe completes each row in
 * AjustarLinha. The provider class runs the base configuration and then changes signing, version,
 * schema or credential settings. ISSDigital also inserts the issuer's password and phrase into
 * four of its queries just before the base's validation step. The registration functions must have
 * run before the manager can supply these providers.
 */
#include "nfse/providers/abrasf2unico/ISSDigital.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// Request and reply names are written out in full because one cannot be derived from the other:
// ConsultarNfsePorRps is answered by ConsultarNfseRpsResposta, and ConsultarNfseFaixa by
// ConsultarNfsePorFaixaResposta. The ws prefix in Elemento is bound by the NameSpaces entry of the
// same row, so the two must change together. No row sets a SoapAction. Designated initializers
// have to follow the order in which the fields are declared, so a field added to a row must go in
// its proper place.
const TLinhaOperacao kISSDigital[] = {
    {tmRecepcionar,
     {.Elemento = "ws:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ws:RecepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmConsultarLote,
     {.Elemento = "ws:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ws:ConsultarNfseFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfsePorFaixaResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ws:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ws:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmGerar,
     {.Elemento = "ws:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "ws:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issdigital.com.br/\""}}},
};

// SoapAction holds "#<operation>": the services table's SoapAction of the environment goes
// before it and is ws's namespace (AjustarLinha).
const TLinhaOperacao kISSe[] = {
    {tmRecepcionar,
     {.Elemento = "ws:EnviarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#EnviarLoteRps",
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ws:EnviarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#EnviarLoteRpsSincrono",
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ws:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarLoteRps",
      .Caminho = {"return", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ConsultarNfseRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseRps",
      .Caminho = {"return", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ws:ConsultarNfseFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseFaixa",
      .Caminho = {"return", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ws:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseServicoPrestado",
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ws:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseServicoTomado",
      .Caminho = {"return", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "ws:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#GerarNfse",
      .Caminho = {"return", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#CancelarNfse",
      .Caminho = {"return", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "ws:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#SubstituirNfse",
      .Caminho = {"return", "SubstituirNfseResposta"}}},

};

// These elements carry no prefix: Declaracao makes the ABRASF namespace the default one on the
// operation element, and its leading space keeps it apart from the element name. Each SoapAction
// is that namespace, a slash and the operation. The first step of Caminho is the operation name
// plus "Result", so GerarNfse is read from GerarNfseResult and then GerarNfseResposta. The range
// query answers with ConsultarNfseFaixaResposta here, without the "Por" that ISSDigital and Link3
// have.
const TLinhaOperacao kISSVitoria[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "RecepcionarLoteRpsSincrono",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRpsSincrono",
      .Caminho = {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRps",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ConsultarNfseFaixa",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfseFaixa",
      .Caminho = {"ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ConsultarNfseServicoPrestado",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ConsultarNfseServicoTomado",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "GerarNfse",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/GerarNfse",
      .Caminho = {"GerarNfseResult", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "SubstituirNfse",
      .Declaracao = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXML",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"}}},
};

// The body form is Nua and no row names a data part, unlike the other three tables. SoapAction is
// the bare operation name, equal to Elemento without its tns prefix and with the same lower-case
// first letter. The reply lies one level deeper than in the other tables: return, then outputXML,
// then the response element, as in return, outputXML, GerarNfseResposta for gerarNfse.
const TLinhaOperacao kLink3[] = {
    {tmRecepcionar,
     {.Elemento = "tns:recepcionarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "recepcionarLoteRps",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "tns:recepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "recepcionarLoteRpsSincrono",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmConsultarLote,
     {.Elemento = "tns:consultarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "consultarLoteRps",
      .Caminho = {"return", "outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tns:consultarNfsePorRps",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "consultarNfsePorRps",
      .Caminho = {"return", "outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "tns:consultarNfsePorFaixa",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "consultarNfsePorFaixa",
      .Caminho = {"return", "outputXML", "ConsultarNfsePorFaixaResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "tns:consultarNfseServicoPrestado",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "consultarNfseServicoPrestado",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "tns:consultarNfseServicoTomado",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "consultarNfseServicoTomado",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmGerar,
     {.Elemento = "tns:gerarNfse",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "gerarNfse",
      .Caminho = {"return", "outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tns:cancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "cancelarNfse",
      .Caminho = {"return", "outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "tns:substituirNfse",
      .Forma = TFormaCorpo::Nua,
      .SoapAction = "substituirNfse",
      .Caminho = {"return", "outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:tns=\"http://impl.nfse.link3.com.br/\""}}},
};

}  // namespace

// The span only points at the constant table, which lives as long as the program, so the caller
// owns nothing and may keep it. The same holds for the other three Tabela methods.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSDigital200::Tabela() const {
  return kISSDigital;
}

// These rows are incomplete as they stand: their SoapAction is just the "#" part and they declare
// no namespace for the ws prefix that Elemento uses. AjustarLinha has to run on a row before an
// envelope is built from it.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSe201::Tabela() const { return kISSe; }

// Read at each call; without a base, "#<op>" and the ABRASF namespace for ws (a prefix bound to
// nothing would make the envelope unreadable).
void TRAZeROVaZWebserviceISSe201::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // One copy of the base feeds both the action and the namespace below, so the two cannot come
  // from different environments within a call. The provider pointer is dereferenced without a test
  // and must be set by then.
  const std::string base = abrasf2x::InfoAmbiente(*FPDFeOwner).SoapAction;
  // With a base B, the row of tmGerar goes from "#GerarNfse" to "B#GerarNfse". The text is put in
  // front of what AOp already holds, so AOp must arrive with the table's own value; a second pass
  // over the same object would prefix it twice.
  AOp.SoapAction = base + AOp.SoapAction;
  // The assignment replaces the whole list, so a namespace added to a row of kISSe would be lost
  // here.
  AOp.NameSpaces = {abrasf2unico::DeclaracaoEnvelope("ws", base, kNameSpaceABRASFv2)};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSVitoria200::Tabela() const {
  return kISSVitoria;
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceLink3200::Tabela() const { return kLink3; }

void TRAVeZAZaProviderISSDigital200::DefinirConfiguracao() {
  // The base goes first so that the settings below have the last word. No signing flag is touched
  // here, so which messages get signed is left to the base configuration.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its RPS and its queries of the services rendered carry, asked on
  // the configuration's NFS-e page (the query of the services taken goes without them; the
  // cancellation's own request does too, not the query that follows it)
  using S = TServicoCredencial;
  // One list serves both credentials, so the password and the phrase are asked for the same eight
  // services. A service added here should agree with what the messages really carry; for the
  // queries that is decided by the switch in ValidarEnvioXsd.
  const std::vector<S> servicos = {S::scEmissao,       S::scSubstituicao,    S::scCancelamento,
                                   S::scConsultaLote,  S::scConsultaRps,     S::scConsultaNFSe,
                                   S::scConsultaFaixa, S::scConsultaPrestado};
  // This replaces the complete list of credentials; one that the base may have put there does not
  // survive.
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwSenha, "", servicos),
                               Credencial(TCredencialWS::cwFraseSecreta, "", servicos)};
  ConfigGeral().UseCertificateHTTP = false;
  // No package of its own is shipped and ABRASF's does not describe its messages (which carry the
  // password and phrase): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

// The password and phrase go after signing (they are not signed) and before the validation.
void TRAVeZAZaProviderISSDigital200::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                     TMetodo aMetodo) {
  // Only the four queries that need the pair added at this stage are listed. Other methods, the
  // query of services taken among them, reach the base with their message unchanged. A new query
  // that must carry the credentials needs its own case here.
  switch (aMetodo) {
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado: {
      // The issuer is read from the configuration at each call, so a changed password or phrase
      // takes effect with the next message.
      const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
      // The search wants the closing tag without a namespace prefix and takes the first one. If it
      // starts at position 120, the new elements go in at 120 and push the tag back, which makes
      // them the last children of Prestador, Senha before FraseSecreta.
      const size_t i = Response.ArquivoEnvio.find("</Prestador>");
      // A message without that tag is passed on as it is, with no credentials and no error. Both
      // values are escaped before insertion, because an ampersand or an angle bracket in a
      // password would otherwise break the XML. Nothing checks whether the pair is already there,
      // so this step must run once per message.
      if (i != std::string::npos)
        Response.ArquivoEnvio.insert(i, "<Senha>" + EscaparXml(e.WSSenha) +
                                            "</Senha><FraseSecreta>" + EscaparXml(e.WSFraseSecr) +
                                            "</FraseSecreta>");
      break;
    }
    default:
      break;
  }
  // The base step runs for every method, including those the switch leaves alone, and has to come
  // last so that it works on the message with the credentials in it.
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
}

void TRAVeZAZaProviderISSe201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // The doubled backslashes make this the four visible characters backslash, s, backslash, n, and
  // not a real line feed.
  ConfigGeral().QuebradeLinha = "\\s\\n";
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // Rps and RpsSubstituirNFSe are left out on purpose of this chain's scope: they keep the values
  // the base configuration gave them, whereas ISSVitoria turns them on.
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // The same "2.01" appears here, in the schema name below and in GetSchemaPath. A move to another
  // layout has to change all three, or messages would be checked against the schemas of a
  // different version.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

// The messages of ISSe and ISSVitoria are ABRASF 2.01's: that package.
std::string TRAVeZAZaProviderISSe201::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}
// The folder is that of 2.01 although the class name ends in 200; it has to match the schema and
// the VersaoDados chosen in DefinirConfiguracao.
std::string TRAVeZAZaProviderISSVitoria200::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

void TRAVeZAZaProviderISSVitoria200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // All five flags are set, so the single RPS and the replacement are signed as well, which ISSe
  // does not ask for here.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // Only VersaoDados changes; VersaoAtrib stays as the base left it, while ISSe sets both.
  ConfigWebServices().VersaoDados = "2.01";
  // The messages get the same ABRASF namespace constant that ISSe falls back on for its envelope
  // when its environment has no base.
  DefinirNameSpaceUnico(kNameSpaceABRASFv2);
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

void TRAVeZAZaProviderLink3200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // RpsSubstituirNFSe is the one flag of ISSVitoria's five that is missing, so for it the base's
  // value stands. Version and namespace are not set either and also come from the base.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // No package of its own is shipped and ABRASF's does not describe its messages: they are not
  // validated before they go.
  ConfigSchemas().Validar = false;
}

// The factory is passed as a function and not called, so registering builds no provider. Each of
// the four functions ties one enum value to one class; a new provider needs its own function of
// this kind, and that function has to be run.
void RegistrarProvedorISSDigital() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSDigital, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSDigital200>);
}
void RegistrarProvedorISSe() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSe, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSe201>);
}
void RegistrarProvedorISSVitoria() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSVitoria, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSVitoria200>);
}
void RegistrarProvedorLink3() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proLink3, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderLink3200>);
}
