/*
 * Carries each operation from request to loaded note. A MontarPedido method leaves the message or
 * bare value in ArquivoEnvio; the web service wraps it in the operation's parameter, adds the
 * issuer's fields and sends it by the row of the operation table. The AnalisarRetorno methods then
 * collect messages, status and protocol, and the two batch-style queries share LerNotas to load
 * and save the notes. The provider must be registered with the manager before it can be selected
 * by its enumeration value.
 */
#include "nfse/providers/nfsebrasil/NFSeBrasil.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace nfsebrasil {
namespace {
using abrasf::Filho;
using abrasf::No;
using abrasf::Texto;

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// Writes the value as it is given, so the caller must escape whatever may hold markup characters.
std::string Campo(const std::string& ANome, const std::string& AValor) {
  return "<" + ANome + " xsi:type=\"xsd:string\">" + AValor + "</" + ANome + ">";
}
}  // namespace
}  // namespace nfsebrasil

// --- client ----------------------------------------------------------------------------------

std::string TRAZeROVaZWebserviceNFSeBrasil::DadosUsuario() const {
  // Without an owner there is no configuration to read; the request then carries the operation's
  // parameter alone.
  if (!FPDFeOwner) return "";
  const TGeralConfNFSe& g = FPDFeOwner->Configuracoes().Geral();
  // The municipality code and the CNPJ are digits and need no escaping. The access key is free
  // text: it is put in lower case first and escaped after, so "AB12" goes as "ab12".
  return nfsebrasil::Campo("codMunicipio", std::to_string(g.CodigoMunicipio())) +
         nfsebrasil::Campo("cnpjPrestador", SomenteNumeros(g.Emitente.CNPJ)) +
         nfsebrasil::Campo("hashValidador", EscaparConteudo(Minusculas(g.Emitente.WSChaveAcesso)));
}

std::string TRAZeROVaZWebserviceNFSeBrasil::Parametros(TMetodo AMetodo,
                                                       const std::string& AMSG) const {
  // The last branch serves both the note query and the cancellation, which share the parameter
  // numeroNFSE. An operation added to the table falls there too unless it gets a branch here.
  const char* p = AMetodo == TMetodo::tmRecepcionar           ? "xml"
                  : AMetodo == TMetodo::tmConsultarLote       ? "protocolo"
                  : AMetodo == TMetodo::tmConsultarNFSePorRps ? "numeroRPS"
                                                              : "numeroNFSE";
  // Only the batch parameter declares its type; the bare values go without the attribute.
  const std::string tipo = AMetodo == TMetodo::tmRecepcionar ? " xsi:type=\"xsd:string\"" : "";
  // Escaping turns the whole batch into the text of one parameter instead of nested elements. For
  // a batch query with protocol 0001234567, the protocolo element holds those digits and the three
  // issuer fields follow as its siblings.
  return std::string("<") + p + tipo + ">" + EscaparConteudo(AMSG) + "</" + p + ">" +
         DadosUsuario();
}

namespace {

using enum TMetodo;

// The operation element holds the parameters Parametros writes.
const TLinhaOperacao kNFSeBrasil[] = {
    {tmRecepcionar,
     {.Elemento = "urn:tm_lote_rps_service.importarLoteRPS",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "urn:loterpswsdl#tm_lote_rps_service.importarLoteRPS",
      .Caminho = {"return", "RespostaLoteRps"},
      .NameSpaces = {"xmlns:urn=\"urn:loterpswsdl\"",
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""}}},
    {tmConsultarLote,
     {.Elemento = "urn:tm_lote_rps_service.consultarLoteRPS",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "urn:loterpswsdl#tm_lote_rps_service.consultarLoteRPS",
      .Caminho = {"return"},
      .NameSpaces = {"xmlns:urn=\"urn:loterpswsdl\"",
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "urn:tm_lote_rps_service.consultarRPS",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "urn:loterpswsdl#tm_lote_rps_service.consultarRPS",
      .Caminho = {"return"},
      .NameSpaces = {"xmlns:urn=\"urn:loterpswsdl\"",
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""}}},
    {tmConsultarNFSe,
     {.Elemento = "urn:tm_lote_rps_service.consultarNFSE",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "urn:loterpswsdl#tm_lote_rps_service.consultarNFSE",
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:urn=\"urn:loterpswsdl\"",
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""}}},
    {tmCancelarNFSe,
     {.Elemento = "urn:tm_lote_rps_service.cancelarNFSE",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "urn:loterpswsdl#tm_lote_rps_service.cancelarNFSE",
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:urn=\"urn:loterpswsdl\"",
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceNFSeBrasil::Tabela() const {
  // The span points at a constant array with static lifetime, so it outlives the call. The rows
  // differ in Caminho, and the reply handlers depend on it: the batch submission descends to
  // RespostaLoteRps, so its handler reads status directly, while the batch and RPS queries stop at
  // return and look for RespostaLoteRps themselves.
  return kNFSeBrasil;
}

// The standard steps only: the server's texts ("R$", "]]", an "&amp;" in a name) stay as sent.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceNFSeBrasil::PassosLimpeza() const {
  // Undoing the escape stands first because the reply arrives as escaped text, and the steps
  // concerned with tags, prefixes and the declaration need real markup to work on.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::PrefixosNamespace,
          TPassoLimpeza::QuebrasDeLinha};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderNFSeBrasil::DefinirConfiguracao() {
  // The base sets its defaults first; run later, it could undo the settings below.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso)};
  ConfigGeral().UseCertificateHTTP = false;
  // there is no batch-status service: the batch is queried straight away
  ConfigGeral().ConsultaSitLote = false;
  TConfigMsgDados& m = ConfigMsgDados();
  // This prefix is not only stored: MontarPedidoEmite builds the batch's xmlns declaration from
  // it.
  m.Prefixo = "xs";
  // The batch declaration takes its address from the LoteRps entry of these message settings.
  DefinirNameSpaceUnico(nfsebrasil::kEsquema);
  m.ConsultarNFSe.DocElemento = "ConsultarNfsePorRpsEnvio";
  ConfigWebServices().AtribVerLote = "versao";
  DefinirSchemaUnico("rps.xsd");
  // no package is shipped: nothing is validated before it goes
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderNFSeBrasil::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                          TNFSeWebserviceResponse& R,
                                                          const std::string& ALista,
                                                          const std::string& AItem) {
  if (!ANode) return;
  // One routine serves errors and alerts. It walks every matching list and every item in it, so
  // two lists of one error each give the same two lines as one list of two.
  auto ler = [&](const std::string& lista, const std::string& item, TNFSeEventoCollection& c) {
    for (nfsebrasil::No l : ANode->Childrens().FindAllAnyNs(lista))
      for (nfsebrasil::No i : l->Childrens().FindAllAnyNs(item)) {
        const std::string t = Trim(i->Content());
        // An item that is empty or only blanks adds no line; otherwise an empty error element
        // would count as an error. The code stays empty because only the item's text is read.
        if (!t.empty()) c.Adicionar("", t, "");
      }
  };
  ler(ALista, AItem, R.Erros);
  // The two name parameters choose the error elements only; the alert names are fixed.
  ler("avisos", "aviso", R.Alertas);
}

void TRAVeZAZaProviderNFSeBrasil::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // The three checks do not stop at the first failure, so a wrong mode and an empty list are
  // reported together. For example, three notes with a maximum of 2 give X003.
  if (R.ModoEnvio != TmodoEnvio::meLoteAssincrono) R.Erros.Adicionar("X001", nfse_erros::X001);
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (notas.Count() > R.MaxRps)
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count()));
  // Any error, including one already in the response, ends the method before a message is built.
  if (R.Erros.Count() > 0) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  std::string lista;
  // Each note's RPS is reduced to one line and loses its XML declaration, since the pieces are
  // joined inside a single ListaRps and a declaration is allowed only at the start of a document.
  for (TNotaFiscal& n : notas)
    lista += AjustarTagRps(abrasf::SemDeclaracao(
        RpsParaEnvio(n, ConfigAssinar().Rps, m.XmlRps.DocElemento,
                     [](const std::string& xml) { return abrasf::RpsEmUmaLinha(xml); })));
  TNFSeParamsResponse P;
  // Takes out every CR and LF still in the joined list, also those inside element text.
  P.Xml = SubstituirTexto(SubstituirTexto(lista, "\r", ""), "\n", "");
  P.TagEnvio = m.LoteRps.DocElemento;
  // the RPS namespace under xs and the schema-instance one
  P.NameSpace = " xmlns:" + m.Prefixo + "=\"" + EscaparXml(m.LoteRps.xmlns) + "\" xmlns:xsi=\"" +
                nfsebrasil::kXsi + "\"";
  // The batch version is fixed here and does not follow the configured data version.
  P.Versao = " versao=\"1\"";
  const std::string& id = ConfigGeral().Identificador;
  // The batch identifier is written only when the configuration names the attribute: with "Id" and
  // batch 1 the element gets Id="1". An empty name leaves it out.
  if (!id.empty()) P.IdAttr = " " + id + "=\"" + EscaparXml(R.NumeroLote) + "\"";
  MontarMensagemEmite(R, P);
}

void TRAVeZAZaProviderNFSeBrasil::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                      TNFSeParamsResponse& P) {
  const TGeralConfNFSe& g = RAVeZAZa().Configuracoes().Geral();
  using abrasf::Tag;
  // QuantidadeRps counts the same collection from which MontarPedidoEmite built the list, so the
  // number and the list agree as long as no note is added or removed between the two. P.Xml is
  // already markup and goes in as such; the finished message is escaped as a whole later, in
  // Parametros.
  R.ArquivoEnvio = "<" + P.TagEnvio + P.NameSpace + ">" + "<LoteRps codMunicipio=\"" +
                   std::to_string(g.CodigoMunicipio()) + "\"" + P.Versao + P.NameSpace2 + P.IdAttr +
                   ">" + Tag("", "NumeroLote", EscaparXml(R.NumeroLote)) +
                   Tag("", "Cnpj", SomenteNumeros(g.Emitente.CNPJ)) +
                   MontarTagInscricaoMunicipal(g.Emitente.InscMun, "") +
                   Tag("", "QuantidadeRps", std::to_string(RAVeZAZa().NotasFiscais().Count())) +
                   Tag("", "ListaRps", P.Xml) + "</LoteRps></" + P.TagEnvio + ">";
}

void TRAVeZAZaProviderNFSeBrasil::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  abrasf::Analisar(R, [&](nfsebrasil::No raiz) {
    ColetarMensagensRetorno(raiz, R);
    R.Situacao = nfsebrasil::Texto(raiz, "status");
    R.Protocolo = nfsebrasil::Texto(raiz, "protocolo");
    // A protocol without any digit, such as "---", is treated as none. One with digits is kept
    // whole, so "0001234567" does not lose its zeros.
    if (SomenteNumeros(R.Protocolo).empty()) R.Protocolo.clear();
  });
}

void TRAVeZAZaProviderNFSeBrasil::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // Only the bare value is set here and in the next three builders; Parametros gives it its
  // element and escapes it.
  R.ArquivoEnvio = R.Protocolo;
}

void TRAVeZAZaProviderNFSeBrasil::MontarPedidoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  R.ArquivoEnvio = R.NumeroRps;
}

void TRAVeZAZaProviderNFSeBrasil::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  // The method is set explicitly because it decides both the table row and the parameter name.
  R.Metodo = TMetodo::tmConsultarNFSe;
  // The query takes one number, so only the start of a requested range is sent.
  R.ArquivoEnvio = R.InfConsultaNFSe.NumeroIniNFSe;
}

void TRAVeZAZaProviderNFSeBrasil::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The cancellation message is the note number alone; the cancellation code in the same structure
  // is not part of it.
  R.ArquivoEnvio = R.InfCancelamento.NumeroNFSe;
}

void TRAVeZAZaProviderNFSeBrasil::LerNotas(const TZUZaXmlNode* AResposta,
                                           TNFSeWebserviceResponse& R,
                                           TNFSeConsultaNFSeporRpsResponse* AConsulta) {
  using nfsebrasil::Filho;
  using nfsebrasil::No;
  // An absent notas element and an empty one are told apart: the first gives X202, the second
  // X203.
  No notas = Filho(AResposta, "notas");
  if (!notas) {
    R.Erros.Adicionar("X202", nfse_erros::X202);
    return;
  }
  TZUZaXmlNodeArray lista = notas->Childrens().FindAllAnyNs("nota");
  if (lista.empty()) {
    R.Erros.Adicionar("X203", nfse_erros::X203);
    return;
  }
  for (No nota : lista) {
    No xml = Filho(nota, "xml");
    No inf = Filho(Filho(Filho(xml, "CompNfse"), "Nfse"), "InfNfse");
    // An unusable entry stops the loop, but notes loaded before it stay. With notes 201, an empty
    // one and 203, only 201 is loaded and X203 is reported.
    if (!inf) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    const std::string numero = nfsebrasil::Texto(inf, "Numero");
    // Only the query by RPS passes AConsulta. Its fields are filled before the RPS number is
    // compared, so they are set even when the comparison then ends the method.
    if (AConsulta) {
      if (const TZUZaXmlAttribute* a = inf->Attributes().Items("Id"))
        AConsulta->idNota = Trim(a->Content());
      AConsulta->NumeroNota = numero;
      AConsulta->CodigoVerificacao = nfsebrasil::Texto(inf, "CodigoVerificacao");
      // its dates are day first
      AConsulta->Data = abrasf::Data(inf, "DataEmissao", TZUZaTipoCampo::tcDatVcto);
    }
    // the note of another RPS is not the one asked for: not loaded
    if (AConsulta &&
        !abrasf::ConferirRpsRetornado(R, AConsulta->NumeroRps, nfsebrasil::Texto(inf, "NumeroRps")))
      return;
    // The search by NFS-e number lets a note already in the collection be updated instead of being
    // added twice.
    TNotaFiscal* n = RAVeZAZa().NotasFiscais().FindByNFSe(numero);
    // The text passed on includes the xml element itself, which becomes the reader's root; that is
    // why LerXmlNfse looks for CompNfse as a child first.
    GravarXmlNfse(CarregarXmlNfse(R, n, xml->OuterXml()));
    // A loaded note settles the status as "4", whatever status the reply carried before.
    R.Situacao = "4";
  }
}

void TRAVeZAZaProviderNFSeBrasil::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  abrasf::Analisar(R, [&](nfsebrasil::No raiz) {
    // This value remains only when RespostaLoteRps is missing; otherwise the reply's own status
    // replaces it below.
    R.Situacao = "3";
    nfsebrasil::No resp = nfsebrasil::Filho(raiz, "RespostaLoteRps");
    if (!resp) {
      R.Erros.Adicionar("X201", nfse_erros::X201);
      return;
    }
    // The server's messages are collected before the notes, so they come ahead of an X202 or X203
    // that LerNotas may add. The status must also be read before that call, or it would overwrite
    // the "4" of a loaded note.
    ColetarMensagensRetorno(resp, R);
    R.Situacao = nfsebrasil::Texto(resp, "status");
    LerNotas(resp, R, nullptr);
  });
}

void TRAVeZAZaProviderNFSeBrasil::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  abrasf::Analisar(R, [&](nfsebrasil::No raiz) {
    R.Situacao = "3";
    // Messages are looked for at two levels, here directly under the root and below inside
    // RespostaLoteRps, so an error sent without that element is still reported next to X202.
    ColetarMensagensRetorno(raiz, R);
    nfsebrasil::No resp = nfsebrasil::Filho(raiz, "RespostaLoteRps");
    if (!resp) {
      R.Erros.Adicionar("X202", nfse_erros::X202);
      return;
    }
    ColetarMensagensRetorno(resp, R);
    R.Situacao = nfsebrasil::Texto(resp, "status");
    R.Protocolo = nfsebrasil::Texto(resp, "protocolo");
    // The response is passed twice: as the place for errors and status, and as the query whose RPS
    // number is checked and whose note fields are filled.
    LerNotas(resp, R, &R);
  });
}

void RegistrarProvedorNFSeBrasil() {
  // The empty version option registers the provider for every version instead of a single one.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proNFSeBrasil, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderNFSeBrasil>);
}
