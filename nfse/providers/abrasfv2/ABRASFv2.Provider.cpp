/*
 * Builds the request messages of an ABRASF 2 web service and reads its replies. For most services
 * a MontarPedido method checks the input and prepares prefixes and parameters, a MontarMensagem
 * method joins them into R.ArquivoEnvio, and an AnalisarRetorno method reads the reply through a
 * lambda given to Analisar. The response object R carries input, errors and results through these
 * steps, so a failed check adds an error and returns before a message is built. Returned notes go
 * through CarregarNotaRetornada, which ties them to the notes already held by the component. Note
 * queries pick their form in FormaDaConsulta, consulted again at each step.
 */
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

using namespace nfse_erros;

using namespace abrasf;

// --- configuration ---------------------------------------------------------------------------

void TRAVeZAZaProviderABRASFv2::DefinirConfiguracao() {
  // The base configuration has to come first, because the assignments below replace some of its
  // values.
  TRAZeROVaZProvider::DefinirConfiguracao();
  FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = TZUZaTipoCampo::tcDatHor;
  TConfigGeral& g = ConfigGeral();
  g.Layout = TLayout::loABRASF;
  g.ModoEnvio = TmodoEnvio::meLoteSincrono;
  // ABRASF's table: E10 "RPS já informado.", E4 "Esse RPS não foi enviado para a nossa base de
  // dados."
  g.CodigosJaRecebido = {"E10"};
  g.CodigosInexistente = {"E4"};
  // Range queries are on, and the end number is left out when it equals the start;
  // MontarPedidoConsultaNFSePorFaixa reads the second setting.
  g.ConsultaPorFaixa = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = false;
  DefinirNameSpaceUnico(kNameSpaceABRASFv2);
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.00";
  ConfigWebServices().AtribVerLote = "versao";
  // InfElemento names the inner element and DocElemento the outer one. PrepararRps puts the prefix
  // before the latter to find the RPS element.
  ConfigMsgDados().XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  ConfigMsgDados().XmlRps.DocElemento = "Rps";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigMsgDados().GerarNSLoteRps = false;
}

// --- shared mechanics ------------------------------------------------------------------------

TRAVeZAZaProviderABRASFv2::TPrefixos TRAVeZAZaProviderABRASFv2::Prefixos(
    const TDocElement& E, const std::string& ANameSpaceRps) {
  // The qualified name is needed: inside the class a plain Prefixos means this method, which hides
  // the helper.
  return abrasf::Prefixos(ConfigMsgDados(), E, ANameSpaceRps);
}

// Joins the two identifying elements in the order CpfCnpj, InscricaoMunicipal, with no group
// around them; callers wrap the result in Prestador, Tomador or another group.
std::string TRAVeZAZaProviderABRASFv2::MontarIdentificacao(const std::string& ACnpj,
                                                           const std::string& AIM,
                                                           const std::string& AP2) {
  return Tag(AP2, "CpfCnpj", MontarTagCpfCnpj(ACnpj, AP2)) + MontarTagInscricaoMunicipal(AIM, AP2);
}

// Group and content take separate prefixes because a layout may declare the message and its types
// in different namespaces. The identification is that of the configured issuer, not of a note.
std::string TRAVeZAZaProviderABRASFv2::MontarPrestador(const std::string& AGrupo,
                                                       const std::string& AP1,
                                                       const std::string& AP2) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  return Tag(AP1, AGrupo, MontarIdentificacao(e.CNPJ, e.InscMun, AP2));
}

// The nested calls work from the inside out: RpsParaEnvio obtains the note's XML, with signing if
// asked, and the two text adjustments follow on its result. A new step has to be placed with that
// order in mind.
std::string TRAVeZAZaProviderABRASFv2::PrepararRps(TNotaFiscal& ANota, bool AAssinar,
                                                   const std::string& AP2) {
  return AjustarTagRps(
      SemDeclaracao(RpsParaEnvio(ANota, AAssinar, AP2 + ConfigMsgDados().XmlRps.DocElemento,
                                 [](const std::string& xml) { return RpsEmUmaLinha(xml); })));
}

// Gathers errors from the ALista group, or from a bare MensagemRetorno when that is missing, and
// then from ListaMensagemRetornoLote. Alerts go to R.Alertas, apart from the errors. A null node
// is accepted, and repeated calls on the root and on a nested list add up.
void TRAVeZAZaProviderABRASFv2::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string& ALista,
                                                        const std::string& AItem) {
  if (!ANode) return;
  auto ler = [&](No lista) {
    if (!lista) return;
    TZUZaXmlNodeArray itens = lista->Childrens().FindAllAnyNs(AItem);
    // A group without AItem children is taken as being the message itself. The const_cast only
    // satisfies the array's element type; the node is still read through a const pointer.
    if (itens.empty()) itens.push_back(const_cast<TZUZaXmlNode*>(lista));
    for (No m : itens) AdicionarMensagem(m, R);
  };
  No lista = Filho(ANode, ALista);
  ler(lista ? lista : Filho(ANode, "MensagemRetorno"));
  ler(Filho(ANode, "ListaMensagemRetornoLote"));
  if (No alertas = Filho(ANode, "ListaMensagemAlertaRetorno")) {
    TZUZaXmlNodeArray itens = alertas->Childrens().FindAllAnyNs(AItem);
    if (itens.empty()) itens.push_back(const_cast<TZUZaXmlNode*>(alertas));
    // Alerts without text are dropped, so an empty group adds nothing.
    for (No m : itens)
      if (!Texto(m, "Mensagem").empty())
        R.Alertas.Adicionar(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
  }
}

// Finds the local note by RPS first and by note number second, then loads the returned XML into
// it. With no match nota is still null when CarregarXmlNfse receives it.
void TRAVeZAZaProviderABRASFv2::CarregarNotaRetornada(
    TNFSeWebserviceResponse& R, const TZUZaXmlNode* ACompNfse, const std::string& ANumRps,
    const std::string& ASerie, const std::string& ATipo, const std::string& ANumNfse) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  TNotaFiscal* nota = nullptr;
  // A blank RPS number skips the first search, so the note is looked for by its own number.
  if (!SomenteNumeros(ANumRps).empty() || !Trim(ANumRps).empty()) {
    bool ok = false;
    TTipoRPS tipo = StrToTipoRPS(ok, ATipo);
    // A type the converter does not know is passed as nullopt, so the value left in tipo is not
    // used as a search key.
    nota = notas.FindByRps(ANumRps, ASerie, ok ? std::optional<TTipoRPS>(tipo) : std::nullopt);
  }
  if (!nota && !ANumNfse.empty()) nota = notas.FindByNFSe(ANumNfse);
  // The whole CompNfse is handed over, not just Nfse: the reader looks for cancellation and
  // substitution beside Nfse and would lose them otherwise.
  GravarXmlNfse(CarregarXmlNfse(R, nota, ACompNfse->OuterXml()));
}

// Reads one returned note into R and into a new summary item. It returns false before writing
// anything when the declaration is missing, and the callers turn that into X203. With several
// notes R keeps the numbers of the last one, while Resumos has an entry for each.
bool TRAVeZAZaProviderABRASFv2::LerNfseRetorno(const TZUZaXmlNode* ANfse,
                                               const TZUZaXmlNode* ACompNfse,
                                               TNFSeWebserviceResponse& R,
                                               std::string& ACodigoVerificacao) {
  No inf = Filho(ANfse, "InfNfse");
  No dec = Filho(inf, "DeclaracaoPrestacaoServico");
  if (!dec) dec = Filho(inf, "Rps");
  No infDec = Filho(dec, "InfDeclaracaoPrestacaoServico");
  if (!infDec) return false;
  std::string numero = Texto(inf, "Numero"), cod = Texto(inf, "CodigoVerificacao");
  TDateTime data = Data(inf, "DataEmissao", TZUZaTipoCampo::tcDatHor);
  No idRps = Filho(Filho(infDec, "Rps"), "IdentificacaoRps");
  std::string numRps = Texto(idRps, "Numero"), serie = Texto(idRps, "Serie");
  TNFSeResumoCollectionItem& res = R.Resumos.New();
  res.NumeroNota = numero;
  res.Data = data;
  res.CodigoVerificacao = cod;
  res.NumeroRps = numRps;
  res.SerieRps = serie;
  R.NumeroNota = numero;
  ACodigoVerificacao = cod;
  R.NumeroRps = numRps;
  R.SerieRps = serie;
  CarregarNotaRetornada(R, ACompNfse, numRps, serie, Texto(idRps, "Tipo"), numero);
  return true;
}

// --- emission --------------------------------------------------------------------------------

void TRAVeZAZaProviderABRASFv2::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // Both count checks run before the early return. With MaxRps at 50, an empty list gives X002 and
  // 51 notes give X003; in either case no message is built.
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (notas.Count() == 0) R.Erros.Adicionar("X002", X002);
  if (notas.Count() > R.MaxRps) R.Erros.Adicionar("X003", X003(R.MaxRps, notas.Count()));
  if (R.Erros.Count() > 0) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  // The sending mode decides the root element: synchronous batch, single note, or the plain batch
  // for the modes left.
  const TDocElement& E = R.ModoEnvio == TmodoEnvio::meLoteSincrono ? m.LoteRpsSincrono
                         : R.ModoEnvio == TmodoEnvio::meUnitario   ? m.GerarNFSe
                                                                   : m.LoteRps;
  TPrefixos p = Prefixos(E, m.LoteRps.xmlns);
  bool lote =
      R.ModoEnvio == TmodoEnvio::meLoteAssincrono || R.ModoEnvio == TmodoEnvio::meLoteSincrono;
  // Batches and single notes have separate signing settings, so switching one on does not sign the
  // other.
  bool assinar = (ConfigAssinar().Rps && lote) ||
                 (ConfigAssinar().RpsGerarNFSe && R.ModoEnvio == TmodoEnvio::meUnitario);
  std::string lista;
  // The RPS are joined in list order into one string, which becomes the content of the batch or,
  // for a single note, the body itself.
  for (TNotaFiscal& n : notas) lista += PrepararRps(n, assinar, p.P2);
  TNFSeParamsResponse P = ParametrosLote(*this, p, E.DocElemento, lista, R.NumeroLote);
  MontarMensagemEmite(R, P);
}

// In the two batch modes the RPS are wrapped in a batch group with its number, issuer and count;
// otherwise they go straight into the envelope.
void TRAVeZAZaProviderABRASFv2::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  const std::string& p2 = P.Prefixo2;
  std::string corpo;
  if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono || R.ModoEnvio == TmodoEnvio::meLoteSincrono) {
    const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
    // The issuer's data go into the batch either inside a Prestador group or as bare elements, as
    // the configuration says.
    std::string ident = ConfigMsgDados().GerarPrestadorLoteRps
                            ? MontarPrestador("Prestador", p2, p2)
                            : MontarIdentificacao(e.CNPJ, e.InscMun, p2);
    corpo = GrupoLoteRps(P, R.NumeroLote, ident, RAVeZAZa().NotasFiscais().Count());
  } else {
    corpo = P.Xml;
  }
  R.ArquivoEnvio = Envelope(P, corpo);
}

void TRAVeZAZaProviderABRASFv2::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  Analisar(R, [&](No raiz) {
    // Messages are collected before the structure is checked, so the municipality's own errors are
    // kept even when the reading stops early.
    ColetarMensagensRetorno(raiz, R);
    R.Data = Data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    R.Protocolo = Texto(raiz, "Protocolo");
    // An asynchronous batch is answered with a receipt only. Date and protocol are stored by now,
    // and the notes are fetched later through the batch query.
    if (R.ModoEnvio != TmodoEnvio::meLoteSincrono && R.ModoEnvio != TmodoEnvio::meUnitario) return;
    No lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      R.Erros.Adicionar("X202", X202);
      return;
    }
    ColetarMensagensRetorno(lista, R);
    TZUZaXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      R.Erros.Adicionar("X203", X203);
      return;
    }
    // With several notes the fields of R end with the last one read. R.Data changes meaning here,
    // from the date of receipt to the date of issue. An incomplete note ends the loop, and those
    // loaded before it stay loaded.
    for (No comp : comps) {
      No inf = Filho(Filho(comp, "Nfse"), "InfNfse");
      if (!inf) return;
      R.NumeroNota = Texto(inf, "Numero");
      R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      R.Data = Data(inf, "DataEmissao", TZUZaTipoCampo::tcDatHor);
      No dec = Filho(inf, "DeclaracaoPrestacaoServico");
      if (!dec) dec = Filho(inf, "Rps");
      No infDec = Filho(dec, "InfDeclaracaoPrestacaoServico");
      if (!infDec) return;
      No rps = Filho(infDec, "Rps");
      No id = Filho(rps, "IdentificacaoRps");
      // An Rps without identification stops the reading. A declaration with no Rps at all goes on
      // with empty RPS data, and the note is then matched by its own number.
      if (rps && !id) return;
      CarregarNotaRetornada(R, comp, Texto(id, "Numero"), Texto(id, "Serie"), Texto(id, "Tipo"),
                            R.NumeroNota);
    }
  });
}

// --- services ABRASF 2 lacks -----------------------------------------------------------------

void TRAVeZAZaProviderABRASFv2::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  NaoOferecido(RAVeZAZa());
}
void TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse&,
                                                               TNFSeParamsResponse&) {
  // MontarPedidoConsultaSituacao does not lead here, so the exception meets only a direct call or
  // one from a derived class.
  throw EZEVaVArException("Serviço não implementado para este provedor.");
}
void TRAVeZAZaProviderABRASFv2::AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  throw EZEVaVArException("Serviço não implementado para este provedor.");
}

// Defines one request method per service by pasting the name: GerarToken becomes
// MontarPedidoGerarToken with its own response type. The macro is undefined after use so that it
// cannot spread further.
#define NFSE_NAO_OFERECIDO(Servico, TResposta) \
  void TRAVeZAZaProviderABRASFv2::MontarPedido##Servico(TResposta&) { NaoOferecido(RAVeZAZa()); }
NFSE_NAO_OFERECIDO(GerarToken, TNFSeGerarTokenResponse)
NFSE_NAO_OFERECIDO(EnviarEvento, TNFSeEnviarEventoResponse)
NFSE_NAO_OFERECIDO(ConsultarEvento, TNFSeConsultarEventoResponse)
NFSE_NAO_OFERECIDO(ConsultarDFe, TNFSeConsultarDFeResponse)
NFSE_NAO_OFERECIDO(ConsultarParam, TNFSeConsultarParamResponse)
#undef NFSE_NAO_OFERECIDO

// --- batch query and query by RPS ------------------------------------------------------------

void TRAVeZAZaProviderABRASFv2::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  const TDocElement& E = ConfigMsgDados().ConsultarLote;
  TNFSeParamsResponse P;
  // When ParametrosPorProtocolo returns false, no message is assembled.
  if (ParametrosPorProtocolo(R, ConfigMsgDados(), E, E.DocElemento, P))
    MontarMensagemConsultaLoteRps(R, P);
}

void TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                                              TNFSeParamsResponse& P) {
  // The batch number is sent only if the configuration asks for it, after Protocolo. Both values
  // come from the caller and are escaped, since an ampersand in them would break the XML.
  std::string lote = ConfigMsgDados().UsarNumLoteConsLote
                         ? Tag(P.Prefixo, "NumeroLote", EscaparXml(R.NumeroLote))
                         : "";
  R.ArquivoEnvio = Envelope(P, MontarPrestador("Prestador", P.Prefixo, P.Prefixo2) +
                                   Tag(P.Prefixo, "Protocolo", EscaparXml(R.Protocolo)) + lote);
}

void TRAVeZAZaProviderABRASFv2::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  Analisar(R, [&](No raiz) {
    R.Situacao = "3";
    ColetarMensagensRetorno(raiz, R);
    R.Situacao = Texto(raiz, "Situacao");
    // The state is accepted under two element names; SituacaoLoteRps is read only if Situacao is
    // empty.
    if (R.Situacao.empty()) R.Situacao = Texto(raiz, "SituacaoLoteRps");
    No lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      R.Erros.Adicionar("X202", X202);
      return;
    }
    ColetarMensagensRetorno(lista, R);
    TZUZaXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      R.Erros.Adicionar("X203", X203);
      return;
    }
    for (No comp : comps) {
      if (!LerNfseRetorno(Filho(comp, "Nfse"), comp, R, R.CodigoVerificacao)) {
        R.Erros.Adicionar("X203", X203);
        return;
      }
      // Set for each note loaded, overriding the state the reply gave. If the first note cannot be
      // read, the reply's own value stands beside X203; if a later one fails, "4" stays.
      R.Situacao = "4";
    }
  });
}

void TRAVeZAZaProviderABRASFv2::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  TNFSeParamsResponse P;
  if (ParametrosConsultaPorRps(R, ConfigMsgDados(), P)) MontarMensagemConsultaNFSeporRps(R, P);
}

void TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                                                 TNFSeParamsResponse& P) {
  // IdentificacaoRps goes before Prestador: the ABRASF schema fixes the order of the child
  // elements.
  R.ArquivoEnvio =
      Envelope(P, IdentificacaoRps(R, P) + MontarPrestador("Prestador", P.Prefixo, P.Prefixo2));
}

void TRAVeZAZaProviderABRASFv2::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No lista = Filho(raiz, "ListaNfse");
    // CompNfse may be inside ListaNfse or directly under the root.
    No comp = Filho(lista ? lista : raiz, "CompNfse");
    if (!comp) {
      R.Erros.Adicionar("X203", X203);
      return;
    }
    // Cancellation and substitution are read before Nfse, so their data reach R even if the note
    // itself turns out to be missing.
    No canc = Filho(comp, "NfseCancelamento");
    No conf = Filho(canc, "Confirmacao");
    if (!conf) conf = Filho(canc, "ConfirmacaoCancelamento");
    if (conf) R.DataCanc = Data(conf, "DataHora", FpFormatoDataHora);
    R.DescSituacao.clear();
    if (R.DataCanc > TDateTime()) R.DescSituacao = "Nota Cancelada";
    // Comes after the cancellation text on purpose of precedence: a reply with both a cancellation
    // date and a replacing note number ends as "Nota Substituida".
    if (No subst = Filho(Filho(comp, "NfseSubstituicao"), "SubstituicaoNfse")) {
      R.NumNotaSubstituidora = Texto(subst, "NfseSubstituidora");
      if (!R.NumNotaSubstituidora.empty()) R.DescSituacao = "Nota Substituida";
    }
    No nfse = Filho(comp, "Nfse");
    if (!nfse) {
      R.Erros.Adicionar("X203", X203);
      return;
    }
    No inf = Filho(nfse, "InfNfse");
    if (!inf) return;
    // Filled before the RPS comparison below, so these three fields describe the returned note
    // even when it is not loaded.
    R.NumeroNota = Texto(inf, "Numero");
    R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    R.Data = Data(inf, "DataEmissao", FpFormatoDataEmissao);
    No dec = Filho(inf, "DeclaracaoPrestacaoServico");
    if (!dec) dec = Filho(inf, "Rps");
    No id = Filho(Filho(Filho(dec, "InfDeclaracaoPrestacaoServico"), "Rps"), "IdentificacaoRps");
    // the note of another RPS is not loaded
    if (!ConferirRpsRetornado(R, R.NumeroRps, Texto(id, "Numero"))) return;
    CarregarNotaRetornada(R, comp, Texto(id, "Numero"), Texto(id, "Serie"), Texto(id, "Tipo"),
                          R.NumeroNota);
  });
}

// --- note queries ----------------------------------------------------------------------------

TRAVeZAZaProviderABRASFv2::TForma TRAVeZAZaProviderABRASFv2::FormaDaConsulta(
    const TNFSeConsultaNFSeResponse& R) {
  // Single place that maps the query type to a message form. Building, signing and reading each
  // call it, so InfConsultaNFSe must not change between them or the reply would be read as another
  // form.
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  switch (i.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
      return TForma::Faixa;
    case TtpConsulta::tcPorPeriodo:
      // A period is asked as the issue period of the services rendered; without both dates
      // there is nothing to ask.
      return i.DataInicial > TDateTime() && i.DataFinal > TDateTime() ? TForma::Prestado
                                                                      : TForma::Nenhuma;
    // Unlike a period query, a query by services rendered is accepted without dates;
    // MontarConsultaServico then leaves the period out.
    case TtpConsulta::tcServicoPrestado:
      return TForma::Prestado;
    case TtpConsulta::tcServicoTomado:
      return TForma::Tomado;
    default:
      return TForma::Nenhuma;
  }
}

void TRAVeZAZaProviderABRASFv2::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  switch (FormaDaConsulta(R)) {
    case TForma::Faixa:
      return MontarPedidoConsultaNFSePorFaixa(R);
    case TForma::Prestado:
      return MontarPedidoConsultaNFSeServicoPrestado(R);
    case TForma::Tomado:
      return MontarPedidoConsultaNFSeServicoTomado(R);
    case TForma::Nenhuma:
      // Reached, for example, by a period query with DataInicial but no DataFinal. The error is
      // recorded and no message is built.
      R.Erros.Adicionar("X001", X001);
  }
}

void TRAVeZAZaProviderABRASFv2::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  switch (FormaDaConsulta(R)) {
    case TForma::Faixa:
      return AssinarPedidoConsultaNFSePorFaixa(R);
    case TForma::Prestado:
      return AssinarPedidoConsultaNFSeServicoPrestado(R);
    case TForma::Tomado:
      return AssinarPedidoConsultaNFSeServicoTomado(R);
    // Nothing to sign: the building step has already recorded X001 for this case.
    case TForma::Nenhuma:
      break;
  }
}

void TRAVeZAZaProviderABRASFv2::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  switch (FormaDaConsulta(R)) {
    case TForma::Faixa:
      return AnalisarRetornoConsultaNFSePorFaixa(R);
    case TForma::Prestado:
      return AnalisarRetornoConsultaNFSeServicoPrestado(R);
    case TForma::Tomado:
      return AnalisarRetornoConsultaNFSeServicoTomado(R);
    case TForma::Nenhuma:
      R.Erros.Adicionar("X001", X001);
  }
}

void TRAVeZAZaProviderABRASFv2::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  TPrefixos p = Prefixos(ConfigMsgDados().ConsultarNFSePorFaixa);
  R.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  std::string ini = SomenteNumeros(i.NumeroIniNFSe), fin = SomenteNumeros(i.NumeroFinNFSe);
  // the range's numbers are elements of the message, as Faixa is (the layout's local elements)
  std::string faixa = Tag(p.P1, "NumeroNfseInicial", ini);
  // A range from 10 to 20 sends both numbers. From 10 to 10 it sends only NumeroNfseInicial,
  // unless the configuration asks for the end number as well. The comparison is on digits alone,
  // so punctuation makes no difference.
  if (fin != ini || ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal)
    faixa += Tag(p.P1, "NumeroNfseFinal", fin);
  TNFSeParamsResponse P = Parametros(p, "", faixa);
  MontarMensagemConsultaNFSePorFaixa(R, P);
}

// Writes the root element's name itself, since the caller passes an empty name to Parametros.
// P.Xml holds the range elements, already tagged, and only needs the Faixa group around it.
void TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                                                   TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  R.ArquivoEnvio = "<" + p1 + "ConsultarNfseFaixaEnvio" + P.NameSpace + ">" +
                   MontarPrestador("Prestador", p1, P.Prefixo2) + Tag(p1, "Faixa", P.Xml) +
                   Tag(p1, "Pagina", std::to_string(R.InfConsultaNFSe.Pagina)) + "</" + p1 +
                   "ConsultarNfseFaixaEnvio>";
}

// Shared by the queries of services rendered and taken. Each filter is added only if filled, in a
// fixed order: number, period, provider, customer, intermediary.
void TRAVeZAZaProviderABRASFv2::MontarConsultaServico(TNFSeConsultaNFSeResponse& R,
                                                      const TDocElement& E, bool ATomado) {
  TPrefixos p = Prefixos(E);
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  const std::string& p1 = p.P1;
  const std::string& p2 = p.P2;
  std::string x;
  std::string num = SomenteNumeros(i.NumeroIniNFSe);
  if (!num.empty()) x += Tag(p1, "NumeroNfse", num);
  // Both dates are needed for the period; a single one is left out without an error, and the other
  // filters still apply.
  if (i.DataInicial > TDateTime() && i.DataFinal > TDateTime())
    x += Tag(p1, "PeriodoEmissao",
             Tag(p1, "DataInicial", DataIso(i.DataInicial)) +
                 Tag(p1, "DataFinal", DataIso(i.DataFinal)));
  // The provider is a filter only for services taken. For services rendered the message method
  // writes the configured issuer as Prestador, so adding it here would repeat the element.
  if (ATomado && !i.CNPJPrestador.empty())
    x += Tag(p1, "Prestador", MontarIdentificacao(i.CNPJPrestador, i.IMPrestador, p2));
  if (!i.CNPJTomador.empty())
    x += Tag(p1, "Tomador", MontarIdentificacao(i.CNPJTomador, i.IMTomador, p2));
  if (!i.CNPJInter.empty())
    x += Tag(p1, "Intermediario", MontarIdentificacao(i.CNPJInter, i.IMInter, p2));
  TNFSeParamsResponse P = Parametros(p, "", x);
  // The filters go in already tagged as P.Xml; the two message methods differ in the root element
  // and in how they name the issuer.
  if (ATomado)
    MontarMensagemConsultaNFSeServicoTomado(R, P);
  else
    MontarMensagemConsultaNFSeServicoPrestado(R, P);
}

void TRAVeZAZaProviderABRASFv2::MontarPedidoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R) {
  R.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
  MontarConsultaServico(R, ConfigMsgDados().ConsultarNFSeServicoPrestado, false);
}

void TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  R.ArquivoEnvio = "<" + p1 + "ConsultarNfseServicoPrestadoEnvio" + P.NameSpace + ">" +
                   MontarPrestador("Prestador", p1, P.Prefixo2) + P.Xml +
                   Tag(p1, "Pagina", std::to_string(R.InfConsultaNFSe.Pagina)) + "</" + p1 +
                   "ConsultarNfseServicoPrestadoEnvio>";
}

void TRAVeZAZaProviderABRASFv2::MontarPedidoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R) {
  // The method is recorded before the message is built. The true argument selects the Tomado
  // message and allows the provider filter.
  R.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
  MontarConsultaServico(R, ConfigMsgDados().ConsultarNFSeServicoTomado, true);
}

void TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  // the inquirer's identification is of the types, as the issuer's is
  std::string ts = !P.Prefixo2.empty() ? P.Prefixo2 : PrefixoTS.empty() ? "" : PrefixoTS + ":";
  // The configured issuer appears as Consulente, the party asking. The group takes p1 and its
  // content takes ts: Prefixo2 if set, else PrefixoTS with a colon. With Prefixo2 empty and
  // PrefixoTS "tipos", the content is prefixed "tipos:".
  R.ArquivoEnvio = "<" + p1 + "ConsultarNfseServicoTomadoEnvio" + P.NameSpace + ">" +
                   MontarPrestador("Consulente", p1, ts) + P.Xml +
                   Tag(p1, "Pagina", std::to_string(R.InfConsultaNFSe.Pagina)) + "</" + p1 +
                   "ConsultarNfseServicoTomadoEnvio>";
}

// Signs the message only when the form's own setting asks for it. The element name needs the same
// prefix as in the message; the colon is added only when a prefix exists, so an empty one leaves
// the bare name.
void TRAVeZAZaProviderABRASFv2::AssinarForma(TNFSeConsultaNFSeResponse& R, bool AAssinar,
                                             const TDocElement& E) {
  if (!AAssinar) return;
  const std::string& pre = ConfigMsgDados().Prefixo;
  AssinarDocumento(R, (pre.empty() ? "" : pre + ":") + E.DocElemento, E.InfElemento);
}

void TRAVeZAZaProviderABRASFv2::AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  AssinarForma(R, ConfigAssinar().ConsultarNFSePorFaixa, ConfigMsgDados().ConsultarNFSePorFaixa);
}
void TRAVeZAZaProviderABRASFv2::AssinarPedidoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R) {
  AssinarForma(R, ConfigAssinar().ConsultarNFSeServicoPrestado,
               ConfigMsgDados().ConsultarNFSeServicoPrestado);
}
void TRAVeZAZaProviderABRASFv2::AssinarPedidoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R) {
  AssinarForma(R, ConfigAssinar().ConsultarNFSeServicoTomado,
               ConfigMsgDados().ConsultarNFSeServicoTomado);
}

// Reads the replies of the three note queries. ARaizServe tells whether CompNfse may stand
// directly under the root; when it is false a missing ListaNfse is reported as X202.
void TRAVeZAZaProviderABRASFv2::LerListaNfse(TNFSeConsultaNFSeResponse& R, bool ARaizServe) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No lista = Filho(raiz, "ListaNfse");
    if (!lista && !ARaizServe) {
      R.Erros.Adicionar("X202", X202);
      return;
    }
    // Messages can be at both levels, so the list is searched as well as the root.
    if (lista) ColetarMensagensRetorno(lista, R);
    No base = lista ? lista : raiz;
    TZUZaXmlNodeArray comps = base->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      R.Erros.Adicionar("X203", X203);
      return;
    }
    std::string cod;
    for (No comp : comps) {
      No nfse = Filho(comp, "Nfse");
      // A CompNfse without Nfse ends the reading with no error added, whereas a note without its
      // declaration adds X203. Notes loaded before either case remain.
      if (!nfse) return;
      if (!LerNfseRetorno(nfse, comp, R, cod)) {
        R.Erros.Adicionar("X203", X203);
        return;
      }
      R.CodigoVerificacao = cod;
    }
  });
}

void TRAVeZAZaProviderABRASFv2::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  LerListaNfse(R, false);
}
void TRAVeZAZaProviderABRASFv2::AnalisarRetornoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R) {
  LerListaNfse(R, false);
}
void TRAVeZAZaProviderABRASFv2::AnalisarRetornoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R) {
  // The reply for services taken may bring the notes without a ListaNfse group, hence true here
  // and false in the two other queries.
  LerListaNfse(R, true);
}

// --- cancellation ----------------------------------------------------------------------------

void TRAVeZAZaProviderABRASFv2::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  TPrefixos p;
  TNFSeParamsResponse P;
  // p and P are filled by this call and used by the lines below, so a false result has to end the
  // method.
  if (!ParametrosCancelamento(*this, R, p, P)) return;
  P.NameSpace2 = p.NameSpaceElemento;
  const TInfCancelamento& c = R.InfCancelamento;
  const TConfigGeral& g = ConfigGeral();
  // Series and verification code are required only by configuration. Each is stored as a finished
  // element, trimmed and escaped; when not asked for it stays out of the message. The first
  // missing value ends the method.
  if (g.CancPreencherSerieNfse) {
    if (c.SerieNFSe.empty()) {
      R.Erros.Adicionar("X112", X112);
      return;
    }
    P.Serie = Tag(p.P2, "Serie", EscaparXml(Trim(c.SerieNFSe)));
  }
  if (!MotivoCancelamento(*this, R, p.P1, P)) return;
  if (g.CancPreencherCodVerificacao) {
    if (c.CodVerificacao.empty()) {
      R.Erros.Adicionar("X117", X117);
      return;
    }
    P.CodigoVerificacao = Tag(p.P1, "CodigoVerificacao", EscaparXml(Trim(c.CodVerificacao)));
  }
  MontarMensagemCancelaNFSe(R, P);
}

void TRAVeZAZaProviderABRASFv2::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                          TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  const std::string& p2 = P.Prefixo2;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const TInfCancelamento& c = R.InfCancelamento;
  // P.Serie and P.CodigoVerificacao already contain their tags, so they are joined as they are;
  // wrapping or escaping them again would spoil the XML. The issuer comes from the configuration,
  // the note number from the request.
  std::string ident = Tag(p2, "Numero", EscaparXml(c.NumeroNFSe)) + P.Serie +
                      Tag(p2, "CpfCnpj", MontarTagCpfCnpj(e.CNPJ, p2)) +
                      MontarTagInscricaoMunicipal(e.InscMun, p2) +
                      Tag(p2, "CodigoMunicipio",
                          std::to_string(RAVeZAZa().Configuracoes().Geral().CodigoMunicipio())) +
                      P.CodigoVerificacao;
  // Pedido is an element of the message, its content of the types
  R.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + P.NameSpace + ">" + "<" + p1 + "Pedido>" + "<" +
                   p2 + "InfPedidoCancelamento" + P.IdAttr + P.NameSpace2 + ">" +
                   Tag(p2, "IdentificacaoNfse", ident) +
                   Tag(p2, "CodigoCancelamento", EscaparXml(c.CodCancelamento)) + P.Motivo + "</" +
                   p2 + "InfPedidoCancelamento></" + p1 + "Pedido></" + p1 + "CancelarNfseEnvio>";
}

void TRAVeZAZaProviderABRASFv2::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    // The answer's groups are accepted under two names each. Without RetCancelamento or
    // RetornoCancelamento the error is X209; without NfseCancelamento inside it, X210.
    No ret = Filho(raiz, "RetCancelamento");
    if (!ret) ret = Filho(raiz, "RetornoCancelamento");
    if (!ret) {
      R.Erros.Adicionar("X209", X209);
      return;
    }
    No nc = Filho(ret, "NfseCancelamento");
    if (!nc) {
      R.Erros.Adicionar("X210", X210);
      return;
    }
    No conf = Filho(nc, "Confirmacao");
    if (!conf) conf = Filho(nc, "ConfirmacaoCancelamento");
    // If no confirmation group exists, its parent is searched instead, and the same is done for
    // the request group below. The date and InfPedidoCancelamento are thus found with or without
    // the intermediate levels.
    if (!conf) conf = nc;
    R.RetCancelamento.DataHora = Data(conf, "DataHora", FpFormatoDataHora);
    No ped = Filho(conf, "Pedido");
    if (!ped) ped = Filho(conf, "PedidoCancelamento");
    if (!ped) ped = conf;
    No inf = Filho(ped, "InfPedidoCancelamento");
    // By now the cancellation date is stored; a reply that does not repeat the request still
    // delivers it.
    if (!inf) return;
    TPedidoCancelamento& pc = R.RetCancelamento.Pedido;
    // The attribute name follows the signing setup: the configured identifier when a URI is
    // included, otherwise "ID".
    std::string id = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    if (const TZUZaXmlAttribute* a = inf->Attributes().Items(id)) pc.InfID.ID = a->Content();
    pc.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    No idn = Filho(inf, "IdentificacaoNfse");
    if (!idn) return;
    pc.IdentificacaoNfse.Numero = Texto(idn, "Numero");
    // Inside CpfCnpj the Cnpj is preferred and Cpf fills in when it is empty; without that group
    // Cnpj is read directly. Either document ends in the field Cnpj.
    if (No cc = Filho(idn, "CpfCnpj")) {
      pc.IdentificacaoNfse.Cnpj = Texto(cc, "Cnpj");
      if (pc.IdentificacaoNfse.Cnpj.empty()) pc.IdentificacaoNfse.Cnpj = Texto(cc, "Cpf");
    } else {
      pc.IdentificacaoNfse.Cnpj = Texto(idn, "Cnpj");
    }
    pc.IdentificacaoNfse.InscricaoMunicipal = Texto(idn, "InscricaoMunicipal");
    pc.IdentificacaoNfse.CodigoMunicipio = Texto(idn, "CodigoMunicipio");
  });
}

// --- substitution ----------------------------------------------------------------------------

void TRAVeZAZaProviderABRASFv2::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) {
  // The cancellation request must already be in R.PedCanc as XML, because the message method
  // inserts it as it stands.
  if (R.PedCanc.empty()) {
    R.Erros.Adicionar("X107", X107);
    return;
  }
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // A substitution carries exactly one new note: none gives X002 and two give X003 with a limit of
  // 1. The check also protects the use of notas[0] below.
  if (notas.Count() == 0) R.Erros.Adicionar("X002", X002);
  if (notas.Count() > 1) R.Erros.Adicionar("X003", X003(1, notas.Count()));
  if (R.Erros.Count() > 0) return;
  const TDocElement& E = ConfigMsgDados().SubstituirNFSe;
  TPrefixos p = Prefixos(E);
  TNFSeParamsResponse P =
      Parametros(p, E.DocElemento, PrepararRps(notas[0], ConfigAssinar().RpsSubstituirNFSe, p.P2));
  const std::string& ident = ConfigGeral().Identificador;
  // The id comes from the digits of the RPS number: with identifier "Id" and RPS 123 the value is
  // "Sub_123". Without a configured identifier IdAttr is not set here.
  if (!ident.empty())
    P.IdAttr = " " + ident + "=\"" +
               EscaparXml("Sub_" + SomenteNumeros(notas[0].NFSe().IdentificacaoRps.Numero)) + "\"";
  MontarMensagemSubstituiNFSe(R, P);
}

void TRAVeZAZaProviderABRASFv2::MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R,
                                                            TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  // The cancellation request comes first and the new RPS after it, both inside SubstituicaoNfse,
  // which carries the id.
  R.ArquivoEnvio = "<" + p1 + P.TagEnvio + P.NameSpace + "><" + p1 + "SubstituicaoNfse" + P.IdAttr +
                   ">" + R.PedCanc + P.Xml + "</" + p1 + "SubstituicaoNfse></" + p1 + P.TagEnvio +
                   ">";
}

void TRAVeZAZaProviderABRASFv2::AnalisarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No ret = Filho(raiz, "RetSubstituicao");
    if (!ret) {
      R.Erros.Adicionar("X205", X205);
      return;
    }
    ColetarMensagensRetorno(ret, R);
    // Loads one of the two notes and stores its number. It returns null both when CompNfse is
    // missing, with X203 added, and when InfNfse is missing, with no error; the caller has to tell
    // them apart. A note without Numero is not loaded.
    auto lerNota = [&](No grupo, std::string& numero) -> No {
      No comp = Filho(grupo, "CompNfse");
      if (!comp) {
        R.Erros.Adicionar("X203", X203);
        return nullptr;
      }
      No inf = Filho(Filho(comp, "Nfse"), "InfNfse");
      if (Filho(inf, "Numero")) {
        numero = Texto(inf, "Numero");
        No id = Filho(
            Filho(Filho(Filho(inf, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico"),
                  "Rps"),
            "IdentificacaoRps");
        CarregarNotaRetornada(R, comp, Texto(id, "Numero"), Texto(id, "Serie"), Texto(id, "Tipo"),
                              numero);
      }
      return inf;
    };
    No subst = Filho(ret, "NfseSubstituida");
    if (!subst) {
      R.Erros.Adicionar("X206", X206);
      return;
    }
    No inf = lerNota(subst, R.NumNotaSubstituida);
    // Repeats the CompNfse test because a null inf alone does not show which level was missing.
    // Only a missing CompNfse stops here; with InfNfse absent the new note is still read.
    if (!Filho(subst, "CompNfse")) return;
    if (inf) {
      // Verification code and date are those of the replaced note. The replacing note adds its
      // number to R below, and its other data go into the loaded note.
      R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      R.Data = Data(inf, "DataEmissao", FpFormatoDataEmissao);
    }
    No subtora = Filho(ret, "NfseSubstituidora");
    if (!subtora) {
      R.Erros.Adicionar("X207", X207);
      return;
    }
    lerNota(subtora, R.NumNotaSubstituidora);
  });
}
