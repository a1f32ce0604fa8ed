/*
 * Builds the ABRASF 1.00 request messages and turns the replies into response fields, error lists
 * and loaded notes. A request is made in two steps: the MontarPedido methods check the input and
 * gather parameters, then the MontarMensagem methods write R.ArquivoEnvio, so a derived provider
 * can change a message's text and keep its checks. The AnalisarRetorno methods read the reply in a
 * lambda given to Analisar, collecting the service's messages before they look for data. Notes
 * found in replies go through LerNfseRetorno, which pairs them with the component's NotasFiscais
 * list. DefinirConfiguracao has to run before these steps, which read the date formats and element
 * names it leaves.
 */
#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"

using namespace abrasf;
using namespace nfse_erros;

// The base's settings are made first and the ABRASF ones laid over them; calling the base last
// could undo the values set here. A derived provider follows the same order to change single
// settings.
void TRAVeZAZaProviderABRASFv1::DefinirConfiguracao() {
  TRAZeROVaZProvider::DefinirConfiguracao();
  // Three fields, because separate replies use them: the batch receipt, the emission date in the
  // query by RPS, and the cancellation times. A derived provider can change one and leave the
  // other two.
  FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = TZUZaTipoCampo::tcDatHor;
  TConfigGeral& g = ConfigGeral();
  g.Layout = TLayout::loABRASF;
  // MontarPedidoEmite refuses the synchronous, single and test modes with X001, so the default has
  // to be the asynchronous batch.
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  // ABRASF's table: E10 "RPS já informado.", E4 "Esse RPS não foi enviado para a nossa base de
  // dados."
  g.CodigosJaRecebido = {"E10"};
  g.CodigosInexistente = {"E4"};
  g.ConsultaSitLote = true;
  // Goes with MontarPedidoConsultaNFSe, which answers a query by number range with X001.
  g.ConsultaPorFaixa = false;
  DefinirNameSpaceUnico(kNameSpaceABRASFv1);
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "1.00";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
}

// One body for the batch-status query and the batch query: P brings the prefixes and the envelope
// of whichever is being made. Prestador comes before Protocolo, as the schema's sequence asks. The
// protocol is text the service chose, so it is escaped before it goes into the XML.
std::string TRAVeZAZaProviderABRASFv1::MensagemPorProtocolo(const std::string& AProtocolo,
                                                            const TNFSeParamsResponse& P) {
  return Envelope(
      P, Prestador(P.Prefixo, P.Prefixo2) + Tag(P.Prefixo, "Protocolo", EscaparXml(AProtocolo)));
}

// AP1 is the prefix of the outer element and AP2 that of its children, which may live in another
// namespace. The CNPJ loses its punctuation: 11.222.333/0001-81 is written as 11222333000181.
std::string TRAVeZAZaProviderABRASFv1::Prestador(const std::string& AP1, const std::string& AP2) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  return Tag(
      AP1, "Prestador",
      Tag(AP2, "Cnpj", SomenteNumeros(e.CNPJ)) + MontarTagInscricaoMunicipal(e.InscMun, AP2));
}

void TRAVeZAZaProviderABRASFv1::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string& ALista,
                                                        const std::string& AItem) {
  // A null node means there is nothing to collect; it is not an error here.
  if (!ANode) return;
  No lista = Filho(ANode, ALista);
  if (!lista) lista = Filho(ANode, "ListaMensagemRetornoLote");
  if (!lista) lista = Filho(ANode, "Listamensagemretorno");
  if (!lista) lista = ANode;
  TZUZaXmlNodeArray itens = lista->Childrens().FindAllAnyNs(AItem);
  // The second item name is tried only when the first finds nothing, so a list that mixes both
  // names yields just the first kind.
  if (itens.empty()) itens = lista->Childrens().FindAllAnyNs("tcMensagemRetorno");
  for (No m : itens) AdicionarMensagem(m, R);
}

// ANfse supplies the figures and ANota the XML that is loaded and saved. ANota is the enclosing
// element, so a NfseCancelamento beside the Nfse stays in the note's XML. Returns false, with R
// untouched, when there is no InfNfse; the caller decides which error that is.
bool TRAVeZAZaProviderABRASFv1::LerNfseRetorno(const TZUZaXmlNode* ANfse, const TZUZaXmlNode* ANota,
                                               TNFSeWebserviceResponse& R,
                                               std::string& ACodigoVerificacao) {
  No inf = Filho(ANfse, "InfNfse");
  if (!inf) return false;
  std::string numero = Texto(inf, "Numero"), cod = Texto(inf, "CodigoVerificacao");
  No id = Filho(inf, "IdentificacaoRps");
  std::string numRps = Texto(id, "Numero"), serie = Texto(id, "Serie");
  // Resumos gains an entry per note, while the single fields of R are overwritten each time. After
  // a batch with notes 501 and 502, Resumos has both and R.NumeroNota is 502.
  TNFSeResumoCollectionItem& res = R.Resumos.New();
  res.NumeroNota = numero;
  res.CodigoVerificacao = cod;
  res.NumeroRps = numRps;
  res.SerieRps = serie;
  R.NumeroNota = numero;
  ACodigoVerificacao = cod;
  R.NumeroRps = numRps;
  R.SerieRps = serie;
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  TNotaFiscal* nota = nullptr;
  // The RPS number is the better key, since the caller's unsent notes have no NFS-e number yet. A
  // returned note without an RPS can be looked up only by its own number.
  if (!Trim(numRps).empty()) {
    bool ok = false;
    TTipoRPS tipo = StrToTipoRPS(ok, Texto(id, "Tipo"));
    // A type the converter does not know is passed as no type at all, so the default value left in
    // tipo does not take part in the match.
    nota = notas.FindByRps(numRps, serie, ok ? std::optional<TTipoRPS>(tipo) : std::nullopt);
  } else {
    nota = notas.FindByNFSe(numero);
  }
  GravarXmlNfse(CarregarXmlNfse(R, nota, ANota->OuterXml()));
  return true;
}

// Accepts two shapes: a CompNfse per note, or a CompNfse that wraps several tcCompNfse. The inner
// loop treats both alike, so two wrapped notes give two entries in Resumos. The first note without
// InfNfse ends the reading with X203, and the notes read before it stay loaded.
void TRAVeZAZaProviderABRASFv1::LerListaNfse(const TZUZaXmlNode* ALista, TNFSeWebserviceResponse& R,
                                             std::string& ACodigoVerificacao) {
  TZUZaXmlNodeArray notas = ALista->Childrens().FindAllAnyNs("CompNfse");
  if (notas.empty()) notas = ALista->Childrens().FindAllAnyNs("ComplNfse");
  if (notas.empty()) {
    R.Erros.Adicionar("X203", X203);
    return;
  }
  for (No nota : notas) {
    TZUZaXmlNodeArray partes = nota->Childrens().FindAllAnyNs("tcCompNfse");
    // Without wrappers the CompNfse is itself the only part. The cast just fits the array's
    // element type; the node is not changed here.
    if (partes.empty()) partes.push_back(const_cast<TZUZaXmlNode*>(nota));
    for (No p : partes) {
      if (!LerNfseRetorno(Filho(p, "Nfse"), p, R, ACodigoVerificacao)) {
        R.Erros.Adicionar("X203", X203);
        return;
      }
      R.Situacao = "4";
    }
  }
}

// The result is the parent of the notes, not a note, because LerListaNfse searches among the
// children of what it is given. That is why a CompNfse straight under the root makes the root the
// answer.
const TZUZaXmlNode* TRAVeZAZaProviderABRASFv1::NotasDoRetornoGerar(const TZUZaXmlNode* ARaiz) {
  if (No lista = Filho(ARaiz, "ListaNfse")) return lista;
  return Filho(ARaiz, "CompNfse") || Filho(ARaiz, "ComplNfse") ? ARaiz : nullptr;
}

// --- emission --------------------------------------------------------------------------------

void TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // The three checks add their errors without stopping, so the caller learns of them together: a
  // synchronous send with an empty list reports X001 and X002. Any error then ends the method
  // before an RPS is generated or signed.
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (R.ModoEnvio == TmodoEnvio::meLoteSincrono || R.ModoEnvio == TmodoEnvio::meUnitario ||
      R.ModoEnvio == TmodoEnvio::meTeste)
    R.Erros.Adicionar("X001", X001);
  if (notas.Count() == 0) R.Erros.Adicionar("X002", X002);
  // The limit itself is allowed: with MaxRps 50, a list of 50 passes and one of 51 gives X003.
  if (notas.Count() > R.MaxRps) R.Erros.Adicionar("X003", X003(R.MaxRps, notas.Count()));
  if (R.Erros.Count() > 0) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  TPrefixos p = Prefixos(m, m.LoteRps);
  std::string lista;
  // The notes' XML is joined in list order into one text. An XML declaration may stand only at the
  // start of a document, so SemDeclaracao removes it from each RPS before it goes inside the
  // batch.
  for (TNotaFiscal& n : notas)
    lista += AjustarTagRps(
        SemDeclaracao(RpsParaEnvio(n, ConfigAssinar().Rps, p.P2 + m.XmlRps.DocElemento,
                                   [](const std::string& xml) { return RpsEmUmaLinha(xml); })));
  TNFSeParamsResponse P = ParametrosLote(*this, p, m.LoteRps.DocElemento, lista, R.NumeroLote);
  MontarMensagemEmite(R, P);
}

// Only the asynchronous mode wraps the RPS in the LoteRps group with the batch number, issuer and
// note count. In another mode, which a derived provider may let through, P.Xml goes into the
// envelope as it is.
void TRAVeZAZaProviderABRASFv1::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  const std::string& p2 = P.Prefixo2;
  std::string corpo = P.Xml;
  if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono) {
    const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
    corpo = GrupoLoteRps(
        P, R.NumeroLote,
        Tag(p2, "Cnpj", SomenteNumeros(e.CNPJ)) + MontarTagInscricaoMunicipal(e.InscMun, p2),
        RAVeZAZa().NotasFiscais().Count());
  }
  R.ArquivoEnvio = Envelope(P, corpo);
}

void TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  Analisar(R, [&](No raiz) {
    // Messages are collected first because the protocol check below counts the errors. A refusal
    // such as E10 without a protocol keeps its own message and gets no X212, while an L000 message
    // is an alert and does not hold X212 back.
    ColetarMensagensRetorno(raiz, R);
    R.Data = Data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    R.Protocolo = Texto(raiz, "Protocolo");
    // a batch the service neither took (no protocol) nor refused is not known to be received
    if (R.Erros.Count() == 0 && Trim(R.Protocolo).empty()) R.Erros.Adicionar("X212", X212);
  });
}

// --- batch status and batch query ------------------------------------------------------------

void TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  // P is complete only when ParametrosPorProtocolo returns true. With an empty protocol it leaves
  // X101 in R and no message is built.
  TNFSeParamsResponse P;
  if (ParametrosPorProtocolo(R, ConfigMsgDados(), ConfigMsgDados().ConsultarSituacao,
                             "ConsultarSituacaoLoteRpsEnvio", P))
    MontarMensagemConsultaSituacao(R, P);
}

void TRAVeZAZaProviderABRASFv1::MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse& R,
                                                               TNFSeParamsResponse& P) {
  R.ArquivoEnvio = MensagemPorProtocolo(R.Protocolo, P);
}

void TRAVeZAZaProviderABRASFv1::AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    R.NumeroLote = Texto(raiz, "NumeroLote");
    R.Situacao = Texto(raiz, "Situacao");
    // Has to follow the reading of Situacao, which would otherwise overwrite it: a reply with an
    // error message ends as "3" whatever status it carries.
    if (R.Erros.Count() > 0) R.Situacao = "3";
  });
}

void TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  TNFSeParamsResponse P;
  if (ParametrosPorProtocolo(R, ConfigMsgDados(), ConfigMsgDados().ConsultarLote,
                             "ConsultarLoteRpsEnvio", P))
    MontarMensagemConsultaLoteRps(R, P);
}

void TRAVeZAZaProviderABRASFv1::MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                                              TNFSeParamsResponse& P) {
  R.ArquivoEnvio = MensagemPorProtocolo(R.Protocolo, P);
}

void TRAVeZAZaProviderABRASFv1::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  Analisar(R, [&](No raiz) {
    R.Situacao = "3";
    ColetarMensagensRetorno(raiz, R);
    R.Situacao = Texto(raiz, "SituacaoLoteRps");
    No lista = Filho(raiz, "ListaNfse");
    // The service's messages are already in R by now, so a reply without a list reports them
    // together with X202.
    if (!lista) {
      R.Erros.Adicionar("X202", X202);
      return;
    }
    LerListaNfse(lista, R, R.CodigoVerificacao);
  });
}

// --- query by RPS and note query -------------------------------------------------------------

void TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  TNFSeParamsResponse P;
  if (ParametrosConsultaPorRps(R, ConfigMsgDados(), P)) MontarMensagemConsultaNFSeporRps(R, P);
}

void TRAVeZAZaProviderABRASFv1::MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                                                 TNFSeParamsResponse& P) {
  // Here the RPS identification precedes Prestador, the reverse of the protocol queries; the
  // schema fixes the order of each message.
  R.ArquivoEnvio = Envelope(P, IdentificacaoRps(R, P) + Prestador(P.Prefixo, P.Prefixo2));
}

// Tries several places for the cancellation time and stops at the first that gives one; an empty
// TDateTime stands for "not found". A node without NfseCancelamento leaves R as it was.
void TRAVeZAZaProviderABRASFv1::LerConfirmacaoCancelamento(const TZUZaXmlNode* ANode,
                                                           TNFSeWebserviceResponse& R) {
  No nc = Filho(ANode, "NfseCancelamento");
  if (!nc) return;
  No conf = Filho(nc, "Confirmacao");
  // The confirmation may also stand beside NfseCancelamento under another name, so ANode is
  // searched again, not nc.
  if (!conf) conf = Filho(ANode, "ConfirmacaoCancelamento");
  if (conf) {
    if (No inf = Filho(conf, "InfConfirmacaoCancelamento"))
      R.DataCanc = Data(inf, "DataHora", FpFormatoDataHora);
    if (R.DataCanc == TDateTime())
      R.DataCanc = Data(conf, "DataHoraCancelamento", TZUZaTipoCampo::tcDatHor);
    if (R.DataCanc == TDateTime()) R.DataCanc = Data(conf, "DataHora", TZUZaTipoCampo::tcDatHor);
  }
  // The description is cleared first so that text from an earlier reading does not remain when no
  // cancellation time is found.
  R.DescSituacao.clear();
  if (R.DataCanc > TDateTime()) R.DescSituacao = "Nota Cancelada";
}

void TRAVeZAZaProviderABRASFv1::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No nota = Filho(raiz, "CompNfse");
    if (!nota) nota = Filho(raiz, "ComplNfse");
    if (!nota) {
      R.Erros.Adicionar("X203", X203);
      return;
    }
    // Steps into the wrapper when there is one; from here on w is the element that holds Nfse and
    // NfseCancelamento side by side.
    No w = Filho(nota, "tcCompNfse");
    if (!w) w = nota;
    // Read before the note's data, so the cancellation is recorded even if the RPS check below
    // stops the note from being loaded.
    LerConfirmacaoCancelamento(w, R);
    No inf = Filho(Filho(w, "Nfse"), "InfNfse");
    if (!inf) return;
    if (const TZUZaXmlAttribute* a = inf->Attributes().Items("Id")) R.idNota = Trim(a->Content());
    R.NumeroNota = Texto(inf, "Numero");
    R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    R.Data = Data(inf, "DataEmissao", FpFormatoDataEmissao);
    // the note of another RPS is not loaded
    if (!ConferirRpsRetornado(R, R.NumeroRps, Texto(Filho(inf, "IdentificacaoRps"), "Numero")))
      return;
    // LerNfseRetorno gets the outer nota, so the loaded XML keeps any tcCompNfse wrapper. It also
    // replaces R.NumeroRps with the returned number, which is why the comparison with the
    // requested one comes earlier.
    std::string cod;
    LerNfseRetorno(Filho(w, "Nfse"), nota, R, cod);
    R.CodigoVerificacao = cod;
  });
}

void TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  // Neither query by number range nor query of services taken is served here, so both end with
  // X001 before a message is made.
  if (i.tpConsulta == TtpConsulta::tcPorFaixa || i.tpConsulta == TtpConsulta::tcServicoTomado) {
    R.Erros.Adicionar("X001", X001);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  const TDocElement& E = ConfigMsgDados().ConsultarNFSe;
  TPrefixos p = Prefixos(ConfigMsgDados(), E);
  const std::string& p1 = p.P1;
  const std::string& p2 = p.P2;
  std::string x;
  // Only the digits count: a number without any, like an empty one, leaves the filter out. The
  // filters are then added in the schema's order of number, period, Tomador and
  // IntermediarioServico.
  std::string num = SomenteNumeros(i.NumeroIniNFSe);
  if (!num.empty()) x += Tag(p1, "NumeroNfse", num);
  // The period needs both ends; with only one date given, no PeriodoEmissao is written.
  if (i.DataInicial > TDateTime() && i.DataFinal > TDateTime())
    x += Tag(p1, "PeriodoEmissao",
             Tag(p1, "DataInicial", DataIso(i.DataInicial)) +
                 Tag(p1, "DataFinal", DataIso(i.DataFinal)));
  if (!i.CNPJTomador.empty())
    x += Tag(p1, "Tomador",
             Tag(p2, "CpfCnpj", MontarTagCpfCnpj(i.CNPJTomador, p2)) +
                 MontarTagInscricaoMunicipal(i.IMTomador, p2));
  if (!i.CNPJInter.empty())
    x += Tag(p1, "IntermediarioServico",
             (i.RazaoInter.empty() ? "" : Tag(p2, "RazaoSocial", EscaparXml(i.RazaoInter))) +
                 Tag(p2, "CpfCnpj", MontarTagCpfCnpj(i.CNPJInter, p2)) +
                 MontarTagInscricaoMunicipal(i.IMInter, p2));
  TNFSeParamsResponse P = Parametros(p, E.DocElemento, x);
  MontarMensagemConsultaNFSe(R, P);
}

void TRAVeZAZaProviderABRASFv1::MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& R,
                                                           TNFSeParamsResponse& P) {
  // Prestador goes before the filters in P.Xml, so the message has its issuer even when no filter
  // was given.
  R.ArquivoEnvio = Envelope(P, Prestador(P.Prefixo, P.Prefixo2) + P.Xml);
}

void TRAVeZAZaProviderABRASFv1::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      R.Erros.Adicionar("X202", X202);
      return;
    }
    LerListaNfse(lista, R, R.CodigoVerificacao);
  });
}

// --- cancellation ----------------------------------------------------------------------------

void TRAVeZAZaProviderABRASFv1::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  TPrefixos p;
  TNFSeParamsResponse P;
  // The order matters: the first call fills p and P, which the second reads. When the first fails,
  // the && skips the reason check, so the caller sees the earlier error alone.
  if (ParametrosCancelamento(*this, R, p, P) && MotivoCancelamento(*this, R, p.P2, P))
    MontarMensagemCancelaNFSe(R, P);
}

void TRAVeZAZaProviderABRASFv1::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                          TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  const std::string& p2 = P.Prefixo2;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const TInfCancelamento& c = R.InfCancelamento;
  std::string ident = Tag(p2, "Numero", EscaparXml(c.NumeroNFSe)) +
                      Tag(p2, "Cnpj", SomenteNumeros(e.CNPJ)) +
                      MontarTagInscricaoMunicipal(e.InscMun, p2) +
                      Tag(p2, "CodigoMunicipio", EscaparXml(ConfigGeral().CodIBGE));
  // Written by hand because two prefixes alternate: p1 for the message and Pedido, p2 for the
  // content. P.IdAttr carries the id attribute with its leading space, and P.Motivo is finished
  // markup or empty, so neither is escaped here.
  R.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + P.NameSpace + "><" + p1 + "Pedido><" + p2 +
                   "InfPedidoCancelamento" + P.IdAttr + ">" + Tag(p2, "IdentificacaoNfse", ident) +
                   Tag(p2, "CodigoCancelamento", EscaparXml(c.CodCancelamento)) + P.Motivo + "</" +
                   p2 + "InfPedidoCancelamento></" + p1 + "Pedido></" + p1 + "CancelarNfseEnvio>";
}

void TRAVeZAZaProviderABRASFv1::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No res = Filho(raiz, "Cancelamento");
    if (!res) res = Filho(raiz, "RetCancelamento");
    // The two errors tell apart how far the reply got: X209 when it has no cancellation group,
    // X204 when the group is there without a Confirmacao.
    if (!res) {
      R.Erros.Adicionar("X209", X209);
      return;
    }
    // Some replies have one more level; res moves down so that the search for Confirmacao is the
    // same for both shapes.
    if (No nc = Filho(res, "NfseCancelamento")) res = nc;
    No conf = Filho(res, "Confirmacao");
    if (!conf) {
      R.Erros.Adicionar("X204", X204);
      return;
    }
    TRetCancelamento& rc = R.RetCancelamento;
    rc.DataHora = Data(conf, "DataHoraCancelamento", FpFormatoDataHora);
    if (rc.DataHora == TDateTime()) rc.DataHora = Data(conf, "DataHora", FpFormatoDataHora);
    // The attribute's name depends on the signature settings: the configured identifier when the
    // signature refers to an URI, "ID" otherwise. XML names are case sensitive, so "id" and "ID"
    // are different attributes.
    std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    if (No inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento")) {
      if (No idn = Filho(inf, "IdentificacaoNfse")) {
        if (const TZUZaXmlAttribute* a = inf->Attributes().Items(idAttr))
          rc.Pedido.InfID.ID = Trim(a->Content());
        rc.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
        rc.Pedido.IdentificacaoNfse.Numero = Texto(idn, "Numero");
        rc.Pedido.IdentificacaoNfse.Cnpj = Texto(idn, "Cnpj");
        rc.Pedido.IdentificacaoNfse.InscricaoMunicipal = Texto(idn, "InscricaoMunicipal");
        rc.Pedido.IdentificacaoNfse.CodigoMunicipio = Texto(idn, "CodigoMunicipio");
      }
    }
    // Read last, so the time in this group takes the place of the one found directly under
    // Confirmacao.
    if (No ic = Filho(conf, "InfConfirmacaoCancelamento")) {
      rc.Sucesso = Texto(ic, "Sucesso");
      rc.DataHora = Data(ic, "DataHora", FpFormatoDataHora);
    }
  });
}

// --- services ABRASF 1.00 lacks --------------------------------------------------------------

void TRAVeZAZaProviderABRASFv1::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) {
  // The error is recorded before NaoOferecido raises; after the raise nothing more of this method
  // would run.
  R.Erros.Adicionar("X001", X001);
  NaoOferecido(RAVeZAZa());
}

// Makes one override per service with the same body. Servico is joined to the method's name, so
// GerarToken gives MontarPedidoGerarToken, and the response has no parameter name because the body
// does not use it.
#define NFSE_NAO_OFERECIDO(Servico, TResposta) \
  void TRAVeZAZaProviderABRASFv1::MontarPedido##Servico(TResposta&) { NaoOferecido(RAVeZAZa()); }
NFSE_NAO_OFERECIDO(GerarToken, TNFSeGerarTokenResponse)
NFSE_NAO_OFERECIDO(EnviarEvento, TNFSeEnviarEventoResponse)
NFSE_NAO_OFERECIDO(ConsultarEvento, TNFSeConsultarEventoResponse)
NFSE_NAO_OFERECIDO(ConsultarDFe, TNFSeConsultarDFeResponse)
NFSE_NAO_OFERECIDO(ConsultarParam, TNFSeConsultarParamResponse)
#undef NFSE_NAO_OFERECIDO
