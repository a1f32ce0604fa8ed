/*
 * Talks to the provider's SOAP service: it sets up the configuration, builds each request as text
 * and interprets each reply. For every operation a Montar method checks the input and fills
 * ArquivoEnvio, or adds an error and leaves it alone, and an Analisar method gathers the server's
 * messages before it looks for the result. A note in a reply is joined by MontarXmlNfse with the
 * RPS that was sent, loaded and saved. The city code read in DefinirConfiguracao goes into the
 * messages that name the service provider, so the configuration must be made first.
 */
#include "nfse/providers/equiplano/Equiplano.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace equiplano {
namespace {

using proprio::Filho;
using proprio::No;
using proprio::Texto;

// The children of an element, as markup.
std::string Interno(No ANo) {
  std::string r;
  for (int i = 0; i < ANo->Childrens().Count(); ++i) r += ANo->Childrens()[i].OuterXml();
  return r;
}

// The first element named ANome (case ignored) of the text, the root included.
No Procurar(No ANo, const std::string& ANome) {
  // Accepting null lets callers pass the root of an empty document. The search goes down into each
  // child before its next sibling, and the pointer returned lives only as long as the document
  // searched.
  if (!ANo) return nullptr;
  if (TextoIgualSemCaixa(ANo->LocalName(), ANome)) return ANo;
  for (int i = 0; i < ANo->Childrens().Count(); ++i)
    if (No r = Procurar(&ANo->Childrens()[i], ANome)) return r;
  return nullptr;
}

// The content of the first element ANome of a text; empty when there is none or it does not
// parse (a note without an RPS text).
std::string ConteudoDe(const std::string& AXml, const std::string& ANome) {
  // A blank text is a normal case, a note with no RPS at hand, and is answered without trying to
  // parse it.
  if (Trim(AXml).empty()) return "";
  TZUZaXmlDocument d;
  try {
    d.LoadFromXml(abrasf::SemDeclaracao(AXml));
  } catch (const std::exception&) {
    return "";
  }
  No n = Procurar(d.Root(), ANome);
  // The markup is copied into a string here, before the local document and its nodes are
  // destroyed.
  return n ? Interno(n) : "";
}

}  // namespace

// Builds the note as the reader expects it, compNfse holding nfse. For a reply with nrNfse,
// cdAutenticacao, nrRps and further fields, the first two are copied and the children of the sent
// "rps" follow them. An empty ARps gives a note with the reply's part alone.
std::string MontarXmlNfse(const std::string& ARps, const std::string& AResposta) {
  std::string nota;
  TZUZaXmlDocument d;
  try {
    d.LoadFromXml(abrasf::SemDeclaracao(AResposta));
  } catch (const std::exception&) {
    // A reply that does not parse counts as one without a note, and the result then holds just the
    // RPS fields.
    d.Clear();
  }
  // the note's own element (an entry of a list holds it inside another nfse)
  No nfse = d.Root() ? Procurar(d.Root(), "nfse") : nullptr;
  while (nfse && Filho(nfse, "nfse")) nfse = Filho(nfse, "nfse");
  // the reply's own copy of the RPS fields, and what follows it, gives way to the RPS sent
  for (int i = 0; nfse && i < nfse->Childrens().Count(); ++i) {
    const TZUZaXmlNode& c = nfse->Childrens()[i];
    // The cut depends on element order: whichever of the two names comes first ends the copy, so
    // nothing the RPS supplies appears twice.
    if (c.LocalName() == "nrEmissorRps" || c.LocalName() == "nrRps") break;
    nota += c.OuterXml();
  }
  // The default namespace on the outer element covers the unprefixed elements inside it.
  return std::string("<compNfse xmlns=\"") + kEsquema + "\"><nfse>" + nota +
         ConteudoDe(ARps, "rps") + "</nfse></compNfse>";
}

}  // namespace equiplano

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// One row per operation, binding the method to its SOAP element, its action and the path to the
// reply. The prefix ser used in the names is declared by NameSpaces in the same row, so the two
// change together; the address there is the same text as equiplano::kServico. The first row is
// irregular: it is called esRecepcionarLoteRps but its reply is esEnviarLoteRpsResposta.
// Designated initializers must keep the order in which the members are declared.
const TLinhaOperacao kEquiplano[] = {
    {tmRecepcionar,
     {.Elemento = "ser:esRecepcionarLoteRps",
      .ParteCabecalho = "ser:nrVersaoXml",
      .ParteDados = "ser:xml",
      .SoapAction = "urn:esRecepcionarLoteRps",
      .Caminho = {"return", "esEnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ser=\"http://www.equiplano.com.br/enfsws/services\""}}},
    {tmConsultarSituacao,
     {.Elemento = "ser:esConsultarSituacaoLoteRps",
      .ParteCabecalho = "ser:nrVersaoXml",
      .ParteDados = "ser:xml",
      .SoapAction = "urn:esConsultarSituacaoLoteRps",
      .Caminho = {"return", "esConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:ser=\"http://www.equiplano.com.br/enfsws/services\""}}},
    {tmConsultarLote,
     {.Elemento = "ser:esConsultarLoteRps",
      .ParteCabecalho = "ser:nrVersaoXml",
      .ParteDados = "ser:xml",
      .SoapAction = "urn:esConsultarLoteRps",
      .Caminho = {"return", "esConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ser=\"http://www.equiplano.com.br/enfsws/services\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ser:esConsultarNfsePorRps",
      .ParteCabecalho = "ser:nrVersaoXml",
      .ParteDados = "ser:xml",
      .SoapAction = "urn:esConsultarNfsePorRps",
      .Caminho = {"return", "esConsultarNfsePorRpsResposta"},
      .NameSpaces = {"xmlns:ser=\"http://www.equiplano.com.br/enfsws/services\""}}},
    {tmConsultarNFSe,
     {.Elemento = "ser:esConsultarNfse",
      .ParteCabecalho = "ser:nrVersaoXml",
      .ParteDados = "ser:xml",
      .SoapAction = "urn:esConsultarNfse",
      .Caminho = {"return", "esConsultarNfseResposta"},
      .NameSpaces = {"xmlns:ser=\"http://www.equiplano.com.br/enfsws/services\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ser:esCancelarNfse",
      .ParteCabecalho = "ser:nrVersaoXml",
      .ParteDados = "ser:xml",
      .SoapAction = "urn:esCancelarNfse",
      .Caminho = {"return", "esCancelarNfseResposta"},
      .NameSpaces = {"xmlns:ser=\"http://www.equiplano.com.br/enfsws/services\""}}},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so nothing is copied or
// owned.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceEquiplano::Tabela() const { return kEquiplano; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEquiplano::PassosLimpeza() const {
  // An escaped declaration, tag or prefix shows up as markup only once the escape is undone, which
  // is why the steps dealing with those are listed after DesfazerEscape.
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::PrefixosNamespace};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderEquiplano::DefinirConfiguracao() {
  // The base goes first, so the values set below have the last word.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  // Sending a lot yields a protocol rather than the notes, which are then asked for with the lot
  // queries.
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.DetalharServico = true;
  // Kept in a field because Prestador and MontarMensagemEmite both write it as idEntidade.
  FCodigoCidade = g.Params.ValorParametro("CodigoCidade");

  TConfigAssinar& a = ConfigAssinar();
  // Every request of the six operations is marked for signing.
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe =
      a.CancelarNFSe = true;

  DefinirNameSpaceUnico(equiplano::kEsquema);
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "es";
  m.DadosCabecalho = "1";
  // Pairs the root of a message with the element inside it. Both names must match the text built
  // by the Montar methods below.
  const auto elementos = [](TDocElement& e, const char* doc, const char* inf) {
    e.DocElemento = doc;
    e.InfElemento = inf;
  };
  elementos(m.LoteRps, "enviarLoteRpsEnvio", "lote");
  elementos(m.ConsultarSituacao, "esConsultarSituacaoLoteRpsEnvio", "prestador");
  elementos(m.ConsultarLote, "esConsultarLoteRpsEnvio", "prestador");
  // This is the one query whose message opens with rps and has prestador after it, as
  // MontarPedidoConsultaNFSeporRps writes it.
  elementos(m.ConsultarNFSeRps, "esConsultarNfsePorRpsEnvio", "rps");
  elementos(m.ConsultarNFSe, "esConsultarNfseEnvio", "prestador");
  elementos(m.CancelarNFSe, "esCancelarNfseEnvio", "prestador");

  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  // The lot's schema is named after esRecepcionarLoteRpsEnvio although the message root is
  // enviarLoteRpsEnvio, so one name cannot be derived from the other.
  s.Recepcionar = "esRecepcionarLoteRpsEnvio_v01.xsd";
  s.ConsultarSituacao = "esConsultarSituacaoLoteRpsEnvio_v01.xsd";
  s.ConsultarLote = "esConsultarLoteRpsEnvio_v01.xsd";
  s.ConsultarNFSeRps = "esConsultarNfsePorRpsEnvio_v01.xsd";
  s.ConsultarNFSe = "esConsultarNfseEnvio_v01.xsd";
  s.CancelarNFSe = "esCancelarNfseEnvio_v01.xsd";
  s.Validar = true;
}

// Takes the children of the "rps" and wraps them in a bare tag. The attributes of the original
// tag, such as the default namespace set by GerarXml, are dropped, since the elements around it in
// listaRps are written without one. A text with no "rps" gives an empty element, and a parsing
// error is not caught here.
std::string TRAVeZAZaProviderEquiplano::AjustarTagRps(const std::string& AXml) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  equiplano::No rps = equiplano::Procurar(doc.Root(), "rps");
  return "<rps>" + (rps ? equiplano::Interno(rps) : std::string()) + "</rps>";
}

// The writer uses these codes for isIssRetido, and StrToSituacaoTributaria must accept the same
// ones. A value outside the three gives an empty text.
std::string TRAVeZAZaProviderEquiplano::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao:
      return "1";
    case TnfseSituacaoTributaria::stNormal:
      return "2";
    case TnfseSituacaoTributaria::stSubstituicao:
      return "3";
    default:
      return "";
  }
}

TnfseSituacaoTributaria TRAVeZAZaProviderEquiplano::StrToSituacaoTributaria(bool& ok,
                                                                            const std::string& s) {
  const std::string c = Trim(s);
  // Callers must look at ok: an unknown code also returns stNormal, the same value as a valid "2".
  // Spaces around the code are ignored.
  ok = c == "1" || c == "2" || c == "3";
  if (c == "1") return TnfseSituacaoTributaria::stRetencao;
  if (c == "3") return TnfseSituacaoTributaria::stSubstituicao;
  return TnfseSituacaoTributaria::stNormal;
}

// Used by the queries and the cancellation. The lot has a prestador of its own, with the tax
// number called nrCnpj and placed first and the Simples Nacional flag added, so this text cannot
// serve there.
std::string TRAVeZAZaProviderEquiplano::Prestador() {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  return "<prestador>" + proprio::Tag("nrInscricaoMunicipal", SomenteNumeros(e.InscMun)) +
         proprio::Tag("cnpj", proprio::CnpjEmitente(*this)) +
         proprio::Tag("idEntidade", FCodigoCidade) + "</prestador>";
}

// Only the root carries the es prefix. No default namespace is declared, so the unprefixed
// elements of AConteudo are in no namespace. The content is inserted as it is and must already be
// well-formed markup.
std::string TRAVeZAZaProviderEquiplano::Pedido(const std::string& ARaiz,
                                               const std::string& AConteudo) {
  return "<es:" + ARaiz + " xmlns:es=\"" + equiplano::kEsquema + "\">" + AConteudo +
         "</es:" + ARaiz + ">";
}

void TRAVeZAZaProviderEquiplano::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                     TNFSeParamsResponse& P) {
  // The lot number is required, and nothing is built without it.
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // The lot states the flag once, so the first note speaks for all of them. The count is tested
  // before notas[0] is touched, and an empty list gives an empty flag.
  const std::string optante =
      notas.Count() > 0 ? SimNaoToStr(notas[0].NFSe().OptanteSimplesNacional) : "";
  // P.NameSpace is joined directly to the element name, so it has to begin with a space, and it
  // has to declare the es prefix used by both root tags. qtRps counts the loaded notes, so P.Xml
  // must hold one rps for each of them.
  R.ArquivoEnvio =
      "<es:enviarLoteRpsEnvio" + P.NameSpace + "><lote>" + proprio::Tag("nrLote", R.NumeroLote) +
      proprio::Tag("qtRps", std::to_string(notas.Count())) + proprio::Tag("nrVersaoXml", "1") +
      "<prestador>" + proprio::Tag("nrCnpj", proprio::CnpjEmitente(*this)) +
      proprio::Tag("nrInscricaoMunicipal", SomenteNumeros(e.InscMun)) +
      proprio::Tag("isOptanteSimplesNacional", optante) +
      proprio::Tag("idEntidade", FCodigoCidade) + "</prestador><listaRps>" + P.Xml +
      "</listaRps></lote></es:enviarLoteRpsEnvio>";
}

// Reads errors and alerts in two passes over one description of the names. The last two parameters
// are not used, and a reply without mensagemRetorno adds nothing.
void TRAVeZAZaProviderEquiplano::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                         TNFSeWebserviceResponse& R,
                                                         const std::string&, const std::string&) {
  equiplano::No m = equiplano::Filho(ANode, "mensagemRetorno");
  if (!m) return;
  proprio::TListaMensagens l;
  l.Grupo = "listaErros";
  l.Item = "erro";
  l.Codigo = "cdMensagem";
  l.Descricao = "dsMensagem";
  proprio::ColetarMensagens(m, R, l);
  if (equiplano::No alertas = equiplano::Filho(m, "listaAlertas")) {
    // The node passed this time is the list itself, so there is no group left to step into. Item
    // and Alertas must change before the second call, or the alerts would be looked up and filed
    // as errors.
    l.Grupo.clear();
    l.Item = "alerta";
    l.Alertas = true;
    proprio::ColetarMensagens(alertas, R, l);
  }
}

void TRAVeZAZaProviderEquiplano::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemProtocolo, [&](equiplano::No raiz) {
    // Messages are gathered before the protocol is looked for, so a refusal without one still
    // leaves its reasons in R. The analysis methods below keep the same order.
    ColetarMensagensRetorno(raiz, R, "", "");
    equiplano::No p = equiplano::Filho(raiz, "protocolo");
    if (!p) return false;
    R.Data = proprio::Data(p, "dtRecebimento");
    R.Protocolo = equiplano::Texto(p, "nrProtocolo");
    // An empty protocol number counts as no protocol, even when the element is there.
    return !R.Protocolo.empty();
  });
}

// Shared by the two lot queries. It returns the identifying element in ACampos, or adds both
// errors and returns false when neither value was given.
bool TRAVeZAZaProviderEquiplano::ProtocoloOuLote(TNFSeWebserviceResponse& R, std::string& ACampos) {
  if (R.Protocolo.empty() && R.NumeroLote.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return false;
  }
  // The protocol wins when both are known, and the lot number is then not sent.
  ACampos = R.Protocolo.empty() ? proprio::Tag("nrLoteRps", R.NumeroLote)
                                : proprio::Tag("nrProtocolo", R.Protocolo);
  return true;
}

void TRAVeZAZaProviderEquiplano::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  std::string campos;
  // On false the errors are already in R and ArquivoEnvio keeps its value.
  if (ProtocoloOuLote(R, campos))
    R.ArquivoEnvio = Pedido("esConsultarSituacaoLoteRpsEnvio", Prestador() + campos);
}

void TRAVeZAZaProviderEquiplano::AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  proprio::Analisar(R, proprio::kSemSituacao, [&](equiplano::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    const std::string lote = equiplano::Texto(raiz, "nrLoteRps");
    // A reply that leaves out the lot number does not erase the one asked for.
    if (!lote.empty()) R.NumeroLote = lote;
    // The status is kept as the server's own code, with no translation here.
    R.Situacao = equiplano::Texto(raiz, "stLote");
    return !R.Situacao.empty();
  });
}

void TRAVeZAZaProviderEquiplano::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  std::string campos;
  if (ProtocoloOuLote(R, campos))
    R.ArquivoEnvio = Pedido("esConsultarLoteRpsEnvio", Prestador() + campos);
}

// Finds the loaded note that belongs to a returned one, joins the two texts, loads the result and
// saves it. With AUltima only the last loaded note is considered, and only if its RPS number is
// ARps; otherwise the list is searched. False means that no note matched and nothing was saved.
bool TRAVeZAZaProviderEquiplano::CarregarNota(TNFSeWebserviceResponse& R, const std::string& ARps,
                                              const std::string& AParte, bool AUltima) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  TNotaFiscal* nota = nullptr;
  if (AUltima) {
    // The numbers are compared as text, so "012" and "12" are different.
    if (notas.Count() > 0 && notas[notas.Count() - 1].NFSe().IdentificacaoRps.Numero == ARps)
      nota = &notas[notas.Count() - 1];
  } else if (!ARps.empty()) {
    nota = notas.FindByRps(ARps);
  }
  if (!nota) return false;
  const std::string rps = nota->XmlRps().empty() ? nota->XmlNfse() : nota->XmlRps();
  GravarXmlNfse(CarregarXmlNfse(R, nota, equiplano::MontarXmlNfse(rps, AParte)));
  return true;
}

// Handles two shapes of reply: a single nfse directly under the root, or a listaNfse with several
// entries.
void TRAVeZAZaProviderEquiplano::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](equiplano::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    if (equiplano::No nfse = equiplano::Filho(raiz, "nfse")) {
      R.NumeroNota = equiplano::Texto(nfse, "nrNfse");
      R.CodigoVerificacao = equiplano::Texto(nfse, "cdAutenticacao");
      R.Data = proprio::Data(nfse, "dtEmissaoNfs", TZUZaTipoCampo::tcDat);
      R.NumeroRps = equiplano::Texto(nfse, "nrRps");
      // The result is ignored on purpose of the flow below: the query succeeds when the reply has
      // a note number, whether or not its RPS is loaded.
      CarregarNota(R, R.NumeroRps, raiz->OuterXml(), true);
      return !R.NumeroNota.empty();
    }
    equiplano::No lista = equiplano::Filho(raiz, "listaNfse");
    if (!lista) return false;
    const std::vector<equiplano::No> entradas = proprio::Filhos(lista, "nfse");
    // A list that is present but empty gets an error of its own, unlike a reply without any list.
    if (entradas.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    for (equiplano::No e : entradas) {
      TNFSeResumoCollectionItem& s = R.Resumos.New();
      s.NumeroNota = equiplano::Texto(e, "nrNfse");
      s.CodigoVerificacao = equiplano::Texto(e, "cdAutenticacao");
      s.NumeroRps = equiplano::Texto(e, "nrRps");
      s.Data = proprio::Data(e, "dtEmissaoNfs", TZUZaTipoCampo::tcDat);
      // The main fields come from the first entry with a number; later entries go into the
      // summaries.
      if (R.NumeroNota.empty()) {
        R.NumeroNota = s.NumeroNota;
        R.CodigoVerificacao = s.CodigoVerificacao;
        R.NumeroRps = s.NumeroRps;
        R.Data = s.Data;
      }
      if (CarregarNota(R, s.NumeroRps, e->OuterXml(), false)) break;
    }
    return true;
  });
}

void TRAVeZAZaProviderEquiplano::MontarPedidoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  // The series is fixed at "1", so only the RPS number tells one request from another.
  R.ArquivoEnvio = Pedido("esConsultarNfsePorRpsEnvio",
                          "<rps>" + proprio::Tag("nrRps", R.NumeroRps) +
                              proprio::Tag("nrEmissorRps", "1") + "</rps>" + Prestador());
}

void TRAVeZAZaProviderEquiplano::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  // Copied now because R.NumeroRps is overwritten with the reply's number below, and the
  // comparison needs the one that was asked for.
  const std::string pedido = R.NumeroRps;
  proprio::Analisar(R, proprio::kSemNota, [&](equiplano::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    equiplano::No nfse = equiplano::Filho(raiz, "nfse");
    if (!nfse) return false;
    R.NumeroNota = equiplano::Texto(nfse, "nrNfse");
    R.CodigoVerificacao = equiplano::Texto(nfse, "cdAutenticacao");
    R.Data = proprio::Data(nfse, "dtEmissaoNfs");
    const std::string rps = equiplano::Texto(nfse, "nrRps");
    // Cancellation data is optional, and its absence leaves R.Cancelamento as it was.
    if (equiplano::No c = equiplano::Filho(nfse, "cancelamento")) {
      R.Cancelamento.DataHora = proprio::Data(c, "dtCancelamento");
      R.Cancelamento.Motivo = equiplano::Texto(c, "dsCancelamento");
    }
    R.NumeroRps = rps;
    // the note of another RPS is not taken: the reply's RPS is the one its note stands for
    if (!abrasf::ConferirRpsRetornado(R, pedido, rps)) return !R.NumeroNota.empty();
    // When the last loaded note is not the one returned, the note is still loaded and saved, with
    // no RPS text and no existing note to attach it to.
    if (!CarregarNota(R, rps, raiz->OuterXml(), true))
      GravarXmlNfse(CarregarXmlNfse(R, nullptr, equiplano::MontarXmlNfse("", raiz->OuterXml())));
    return !R.NumeroNota.empty();
  });
}

// Only the initial number of the range is used, so each request asks for one note.
void TRAVeZAZaProviderEquiplano::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  if (R.InfConsultaNFSe.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = Pedido("esConsultarNfseEnvio",
                          Prestador() + proprio::Tag("nrNfse", R.InfConsultaNFSe.NumeroIniNFSe));
}

void TRAVeZAZaProviderEquiplano::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](equiplano::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    equiplano::No lista = equiplano::Filho(raiz, "listaNfse");
    if (!lista) return false;
    // the entries stand in the list (as the package says) or beside it
    std::vector<equiplano::No> entradas = proprio::Filhos(lista, "nfse");
    if (entradas.empty()) entradas = proprio::Filhos(raiz, "nfse");
    bool alguma = false;
    for (equiplano::No e : entradas) {
      // An entry may hold the note in an inner nfse or hold the fields itself; both are read
      // through dentro.
      equiplano::No dentro = equiplano::Filho(e, "nfse");
      if (!dentro) dentro = e;
      const std::string rps = equiplano::Texto(dentro, "nrRps");
      const std::string numero = equiplano::Texto(dentro, "nrNfse");
      // Skipped before a summary is created, so an entry without a number leaves no blank line in
      // Resumos.
      if (numero.empty()) continue;
      TNFSeResumoCollectionItem& s = R.Resumos.New();
      s.NumeroNota = numero;
      s.CodigoVerificacao = equiplano::Texto(dentro, "cdAutenticacao");
      s.NumeroRps = rps;
      // Done before alguma is set, so the number kept in R is that of the first valid entry.
      if (!alguma) R.NumeroNota = numero;
      alguma = true;
      // The note may be null here. Then the RPS text is empty, MontarXmlNfse uses the reply's
      // fields alone, and the entry is saved all the same, unlike in CarregarNota.
      TNotaFiscal* nota = rps.empty() ? nullptr : RAVeZAZa().NotasFiscais().FindByRps(rps);
      const std::string xmlRps = nota ? nota->XmlRps() : std::string();
      GravarXmlNfse(CarregarXmlNfse(R, nota, equiplano::MontarXmlNfse(xmlRps, e->OuterXml())));
    }
    // Covers both an empty list and one whose entries all lack a number.
    if (!alguma) R.Erros.Adicionar("X203", nfse_erros::X203);
    return alguma;
  });
}

// Note number and reason are both required. They are checked in turn, so a request lacking both
// reports the number alone.
void TRAVeZAZaProviderEquiplano::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  R.ArquivoEnvio =
      Pedido("esCancelarNfseEnvio", Prestador() + proprio::Tag("nrNfse", c.NumeroNFSe) +
                                        proprio::Tag("dsMotivoCancelamento", c.MotCancelamento));
}

void TRAVeZAZaProviderEquiplano::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](equiplano::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    R.RetCancelamento.Situacao = equiplano::Texto(raiz, "sucesso");
    R.RetCancelamento.DataHora = proprio::Data(raiz, "dtCancelamento");
    // The text of sucesso is copied as it came, so a refusal is visible in Situacao too.
    R.Situacao = R.RetCancelamento.Situacao;
    // "false" is no cancellation, whatever else the reply holds
    return R.RetCancelamento.Situacao == "true" || R.RetCancelamento.Situacao == "1";
  });
}

// Nothing in these sources registers the provider by itself at start-up; this has to be called
// before the manager can be asked for proEquiplano.
void RegistrarProvedoresEquiplano() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEquiplano, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderEquiplano>);
}
