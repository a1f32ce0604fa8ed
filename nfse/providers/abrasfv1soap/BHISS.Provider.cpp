/*
 * Builds the requests and reads the replies of two municipal invoice services that share the
 * ABRASF 1.00 base. A request is put together by a provider's Montar method and sent under the row
 * of the operation table that names its SOAP element, action and reply path. The reply then passes
 * the cleaning of the webservice class, and an Analisar method of the provider fills the response
 * object. Problems collect in that response's Erros list, and the builders here leave ArquivoEnvio
 * alone once they have added one. RegistrarProvedoresBHISS ties both providers to their enum
 * values.
 */
#include "nfse/providers/abrasfv1soap/BHISS.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"
#include "platform/ZUZaUtil.h"

namespace abrasfv1soap {

namespace {

// The text between the end of the start tag AInicio and the next AFim; empty when absent.
std::string Entre(const std::string& ATexto, const std::string& AInicio, const std::string& AFim) {
  // A plain substring search: AInicio has to match character for character, so a start tag with
  // one more attribute or other quotes counts as absent.
  const size_t i = ATexto.find(AInicio);
  if (i == std::string::npos) return "";
  const size_t c = i + AInicio.size();
  // Searching from c keeps an AFim that stands before the start tag from matching. With "x[ab]y"
  // and the marks "[" and "]", i is 1, c is 2, f is 4, and the two characters "ab" come back.
  const size_t f = ATexto.find(AFim, c);
  return f == std::string::npos ? "" : ATexto.substr(c, f - c);
}

// The visible text of an HTML fragment: tags dropped, entities read, blanks collapsed.
std::string TextoVisivel(const std::string& AHtml) {
  // First pass: what lies between the angle brackets of a tag is skipped, and its end leaves one
  // blank, so that two words parted only by a tag do not run together.
  std::string t;
  bool tag = false;
  for (char ch : AHtml) {
    if (ch == '<')
      tag = true;
    else if (ch == '>')
      tag = false, t += ' ';
    else if (!tag)
      t += ch;
  }
  // Entities are read only after the tags are gone. Decoded earlier, an escaped less-than sign in
  // the text would look like the start of a tag and swallow the words after it.
  t = DecodificarEntidadesXML(t);
  // Second pass: a blank is dropped while r is empty or already ends in one, so line breaks, tabs
  // and spaces in a row shrink to a single space. "  a \n b " becomes "a b ", and Trim takes the
  // last space away.
  std::string r;
  for (char ch : t) {
    const bool branco = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t';
    if (branco && (r.empty() || r.back() == ' ')) continue;
    r += branco ? ' ' : ch;
  }
  return Trim(r);
}

}  // namespace

std::string PaginaHtmlComoMensagem(const std::string& ARetorno) {
  // The doctype may stand anywhere in the text but has to have exactly this spelling and case.
  // Returning the input unchanged is also a signal: TratarXmlRetornado of CIGA compares result and
  // input to learn whether a page was found.
  if (ARetorno.find("<!DOCTYPE html>") == std::string::npos) return ARetorno;
  std::string msg = TextoVisivel(Entre(ARetorno, "<div class=\"error\">", "</div>"));
  // a page without that division still is no answer of the service
  if (msg.empty()) msg = TextoVisivel(Entre(ARetorno, "<title>", "</title>"));
  // Last resort, so that the message has a text even when the page has neither the error division
  // nor a title.
  if (msg.empty()) msg = "O servidor devolveu uma página HTML em vez da resposta do serviço.";
  // TextoVisivel has decoded the entities, so the text must be escaped again before it goes into
  // XML; a bare ampersand would make the document malformed. The list and item names are those
  // ColetarMensagensRetorno is given by the CIGA cancellation, which lets the page travel the same
  // road as a message of the service.
  return "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" + EscaparXml(msg) +
         "</Mensagem><Correcao></Correcao></MensagemRetorno>" + "</ListaMensagemRetorno></a>";
}

}  // namespace abrasfv1soap

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Header and message as CDATA parts of "<prefix>:<operation>Request", the prefix declared in
// the envelope. BHISS: the classic names (the query by period is ConsultarNfse), the note query
// by number range under its own action, and the single-note generation.
const TLinhaOperacao kBHISS[] = {
    {tmRecepcionar,
     {.Elemento = "ws:RecepcionarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
    {tmConsultarLote,
     {.Elemento = "ws:ConsultarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
    {tmConsultarSituacao,
     {.Elemento = "ws:ConsultarSituacaoLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/ConsultarSituacaoLoteRps",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ConsultarNfsePorRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
    {tmConsultarNFSe,
     {.Elemento = "ws:ConsultarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/ConsultarNfse",
      .Caminho = {"outputXML", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:CancelarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ws:ConsultarNfsePorFaixaRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
    {tmGerar,
     {.Elemento = "ws:GerarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://ws.bhiss.pbh.gov.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.bhiss.pbh.gov.br\""}}},
};

// CIGA: the classic names, the query by RPS named "ConsultarNfseRps".
const TLinhaOperacao kCIGA[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarSituacao,
     {.Elemento = "nfse:ConsultarSituacaoLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarSituacaoLoteRps",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfseRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSe,
     {.Elemento = "nfse:ConsultarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfse",
      .Caminho = {"outputXML", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://nfse.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
};

}  // namespace

// The span views an array of static storage, so it stays valid after the return. Two of the eight
// rows have no counterpart in kCIGA: the number range and the single-note generation, which
// MontarPedidoConsultaNFSe and MontarPedidoEmite below rely on.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceBHISS::Tabela() const { return kBHISS; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceBHISS::PassosLimpeza() const {
  // Names the cleaning steps without running them. The declaration step is listed after the
  // unescaping because a declaration that came escaped inside the reply takes its literal form
  // only once unescaped.
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml};
}

// Note the query by RPS when editing kCIGA: its element says ConsultarNfseRps while its action
// says ConsultarNfsePorRps. In the other rows element and action share one name.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceCIGA::Tabela() const { return kCIGA; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceCIGA::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

std::string TRAZeROVaZWebserviceCIGA::TratarXmlRetornado(const std::string& ARetorno) {
  const std::string pagina = abrasfv1soap::PaginaHtmlComoMensagem(ARetorno);
  // Equal texts mean no page was found, and the reply takes the usual way through the base.
  if (pagina == ARetorno) return TRAZeROVaZWebserviceTabela::TratarXmlRetornado(ARetorno);
  // The message built from a page has neither a SOAP envelope nor an outputXML element, so it goes
  // around the base's treatment and gets just the two cleaning steps named here.
  return LimparRetorno(pagina, {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::QuebrasDeLinha});
}

void TRAZeROVaZWebserviceCIGA::RealizarRequisicaoHttp(int& AHttpResultCode,
                                                      int& AInternalErrorCode) {
  // Lets the base do the request and looks only at its failure. When the exception is swallowed,
  // the method returns normally with the page still in FPRetorno, and AHttpResultCode keeps
  // whatever the base put there.
  try {
    TRAZeROVaZWebserviceTabela::RealizarRequisicaoHttp(AHttpResultCode, AInternalErrorCode);
  } catch (const EZEVaVArException&) {
    // Two conditions must both hold to swallow the exception: no internal error code, and a page
    // in the body. Otherwise the bare throw passes the same exception on. The doctype text must
    // stay the same as in PaginaHtmlComoMensagem, or a page let through here would not be turned
    // into a message there.
    if (AInternalErrorCode != 0 || FPRetorno.find("<!DOCTYPE html>") == std::string::npos) throw;
  }
}

// --- BHISS -----------------------------------------------------------------------------------

void TRAVeZAZaProviderBHISS::DefinirConfiguracao() {
  // The base fills in its configuration first; the lines below then replace single values of it.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // The ceiling for one generation: a fourth RPS is refused with X003 before anything is sent.
  ConfigGeral().NumMaxRpsGerar = 3;
  TConfigAssinar& a = ConfigAssinar();
  // The generation has signing flags of its own: MontarPedidoEmite passes RpsGerarNFSe, not Rps,
  // when it prepares the notes of a single-mode request.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.LoteGerarNFSe = true;
  DefinirNameSpaceUnico(abrasfv1soap::kNameSpaceA2);
  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseFaixaEnvio";
  // The generation carries its notes in a LoteRps inside GerarNfseEnvio. MontarPedidoEmite writes
  // both names as literals, so a change here has to be made there too.
  m.GerarNFSe.InfElemento = "LoteRps";
  m.GerarNFSe.DocElemento = "GerarNfseEnvio";
  m.DadosCabecalho = MontarDadosCabecalho("");
  // An empty name would switch the version attribute of the batch off; see versao in
  // MontarPedidoEmite.
  ConfigWebServices().AtribVerLote = "versao";
}

void TRAVeZAZaProviderBHISS::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // Only the single mode is built here. AnalisarRetornoEmite tests the same condition, and the two
  // must stay in step so that a reply is read by the side that built its request.
  if (R.ModoEnvio != TmodoEnvio::meUnitario) {
    TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(R);
    return;
  }
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // An empty list gives X002 and too long a list X003, which names the limit and the count, such
  // as 3 and 4. The return below looks at the whole error list, so an error already in R stops the
  // build as well.
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (notas.Count() > R.MaxRps)
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count()));
  if (R.Erros.Count() > 0) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  // The prefixes come from the settings of LoteRps, not from those of GerarNFSe, because the notes
  // are written as items of a batch.
  const abrasf::TPrefixos p = abrasf::Prefixos(m, m.LoteRps);
  std::string lista;
  // Adds one entry per note, in the order of the component. The XML declaration of each note is
  // removed, since XML allows one only at the very start of a document and these notes end up in
  // the middle of another.
  for (TNotaFiscal& n : notas)
    lista += AjustarTagRps(abrasf::SemDeclaracao(
        RpsParaEnvio(n, ConfigAssinar().RpsGerarNFSe, p.P2 + m.XmlRps.DocElemento,
                     [](const std::string& xml) { return abrasf::RpsEmUmaLinha(xml); })));
  // Without a namespace decl stays empty, so no empty xmlns attribute is written; that would put
  // the elements in no namespace at all.
  const std::string ns = m.GerarNFSe.xmlns;
  const std::string decl = ns.empty() ? "" : " xmlns=\"" + EscaparXml(ns) + "\"";
  const TConfigWebServices& w = ConfigWebServices();
  // The leading blank belongs to the text, so the attributes can be joined below without
  // separators. The name versao and the version 1.00 give versao="1.00" after a blank.
  const std::string versao =
      w.AtribVerLote.empty() ? "" : " " + w.AtribVerLote + "=\"" + EscaparXml(w.VersaoDados) + "\"";
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // The namespace is repeated on LoteRps only when GerarNSLoteRps asks for it, and the Id appears
  // only with IncluirURI: batch number 7 then gives Id="Lote_7". QuantidadeRps agrees with the
  // list because the loop above adds exactly one entry for each note counted. The registration
  // numbers are cut down to their digits.
  R.ArquivoEnvio = "<GerarNfseEnvio" + decl + "><LoteRps" + (m.GerarNSLoteRps ? decl : "") +
                   (ConfigAssinar().IncluirURI ? AtributoIdLote(R.NumeroLote) : "") + versao +
                   "><NumeroLote>" + EscaparXml(R.NumeroLote) + "</NumeroLote><Cnpj>" +
                   SomenteNumeros(e.CNPJ) + "</Cnpj><InscricaoMunicipal>" +
                   SomenteNumeros(e.InscMun) + "</InscricaoMunicipal><QuantidadeRps>" +
                   std::to_string(notas.Count()) + "</QuantidadeRps><ListaRps>" + lista +
                   "</ListaRps></LoteRps></GerarNfseEnvio>";
}

// The generation's reply: a success only once its notes are read, never after X202, X203 or a
// reply that could not be read.
void TRAVeZAZaProviderBHISS::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  if (R.ModoEnvio != TmodoEnvio::meUnitario) {
    TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(R);
    return;
  }
  // The lambda works on a parsed root and captures R by reference, so what it finds goes straight
  // into the caller's response.
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    // Server messages are gathered first, under both list names, so that they are in R even when
    // the missing note list ends the reading early.
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetornoLote", "MensagemRetorno");
    R.Data = abrasf::Data(raiz, "DataRecebimento", TZUZaTipoCampo::tcDatHor);
    R.Protocolo = abrasf::Texto(raiz, "Protocolo");
    R.CodigoVerificacao = abrasf::Texto(raiz, "CodigoVerificacao");
    abrasf::No lista = NotasDoRetornoGerar(raiz);
    if (!lista) {
      R.Erros.Adicionar("X202", nfse_erros::X202);
      return;
    }
    // The code found with the notes wins over the one read from the reply itself, but only when
    // there is one; an empty cod leaves the earlier value standing.
    std::string cod;
    LerListaNfse(lista, R, cod);
    if (!cod.empty()) R.CodigoVerificacao = cod;
  });
}

// A number or a range of numbers goes as ConsultarNfseFaixaEnvio; a period (or the services
// rendered in one) as the layout's ConsultarNfseEnvio with PeriodoEmissao.
void TRAVeZAZaProviderBHISS::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  // The query for services taken is refused with X001, and no request is built.
  if (i.tpConsulta == TtpConsulta::tcServicoTomado) {
    R.Erros.Adicionar("X001", nfse_erros::X001);
    return;
  }
  if (i.tpConsulta == TtpConsulta::tcPorPeriodo || i.tpConsulta == TtpConsulta::tcServicoPrestado) {
    // A default TDateTime stands for a date not given. Both dates are tested before deciding, so a
    // call without either reports X115 and X116 together.
    if (i.DataInicial == TDateTime()) R.Erros.Adicionar("X115", "Data Inicial não informada.");
    if (i.DataFinal == TDateTime()) R.Erros.Adicionar("X116", "Data Final não informada.");
    if (R.Erros.Count() == 0) TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaNFSe(R);
    return;
  }
  // Every kind of query not handled above arrives here and is asked by number. Changing Metodo
  // selects the ConsultarNfsePorFaixa row of kBHISS, whose element, action and reply name differ
  // from those of the period query.
  R.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  const TConfigMsgDados& m = ConfigMsgDados();
  const abrasf::TPrefixos p = abrasf::Prefixos(m, m.ConsultarNFSePorFaixa);
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // SomenteNumeros keeps only digits, so "12-3/4" goes out as 1234. The prefix P1 has to be the
  // same in the opening and the closing tag. The page is written as given, without a range check
  // here.
  R.ArquivoEnvio = "<" + p.P1 + "ConsultarNfseFaixaEnvio" + p.NameSpace + "><Prestador><Cnpj>" +
                   SomenteNumeros(e.CNPJ) + "</Cnpj><InscricaoMunicipal>" +
                   SomenteNumeros(e.InscMun) +
                   "</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>" +
                   SomenteNumeros(i.NumeroIniNFSe) + "</NumeroNfseInicial><NumeroNfseFinal>" +
                   SomenteNumeros(i.NumeroFinNFSe) + "</NumeroNfseFinal></Faixa><Pagina>" +
                   std::to_string(i.Pagina) + "</Pagina></" + p.P1 + "ConsultarNfseFaixaEnvio>";
}

// --- CIGA ------------------------------------------------------------------------------------

void TRAVeZAZaProviderCIGA::DefinirConfiguracao() {
  // The base comes first here too. No signing flag is touched below, so signing stays as the base
  // leaves it.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  DefinirNameSpaceUnico(abrasfv1soap::kNameSpaceA2);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigWebServices().AtribVerLote = "versao";
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

void TRAVeZAZaProviderCIGA::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    // Two names are accepted for the outer group, Cancelamento before RetCancelamento. With
    // neither, X209 is added and RetCancelamento of the response is left untouched.
    abrasf::No no = abrasf::Filho(raiz, "Cancelamento");
    if (!no) no = abrasf::Filho(raiz, "RetCancelamento");
    if (!no) {
      R.Erros.Adicionar("X209", nfse_erros::X209);
      return;
    }
    // From here no moves down one level at a time, and each level is optional: a missing child
    // leaves it where it is. A RetCancelamento that holds InfConfirmacaoCancelamento directly is
    // therefore read at its own level.
    if (abrasf::No nc = abrasf::Filho(no, "NfseCancelamento")) no = nc;
    // the ABRASF answer keeps the data under its confirmation
    if (abrasf::No conf = abrasf::Filho(no, "Confirmacao")) no = conf;
    TRetCancelamento& rc = R.RetCancelamento;
    rc.DataHora = abrasf::Data(no, "DataHoraCancelamento", TZUZaTipoCampo::tcDatHor);
    // DataHora is only tried when DataHoraCancelamento gave no date.
    if (rc.DataHora == TDateTime())
      rc.DataHora = abrasf::Data(no, "DataHora", TZUZaTipoCampo::tcDatHor);
    // The name of the Id attribute depends on the signing setup: the configured identifier when
    // the URI is included, otherwise "ID".
    const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    // The echo of the cancellation request is optional; without it rc.Pedido keeps the values it
    // had.
    if (abrasf::No inf = abrasf::Filho(abrasf::Filho(no, "Pedido"), "InfPedidoCancelamento")) {
      if (const TZUZaXmlAttribute* a = inf->Attributes().Items(idAttr))
        rc.Pedido.InfID.ID = Trim(a->Content());
      rc.Pedido.CodigoCancelamento = abrasf::Texto(inf, "CodigoCancelamento");
      if (abrasf::No idn = abrasf::Filho(inf, "IdentificacaoNfse")) {
        rc.Pedido.IdentificacaoNfse.Numero = abrasf::Texto(idn, "Numero");
        rc.Pedido.IdentificacaoNfse.Cnpj = abrasf::Texto(idn, "Cnpj");
        rc.Pedido.IdentificacaoNfse.InscricaoMunicipal = abrasf::Texto(idn, "InscricaoMunicipal");
        rc.Pedido.IdentificacaoNfse.CodigoMunicipio = abrasf::Texto(idn, "CodigoMunicipio");
      }
    }
    // When this group is present, its DataHora replaces the date read above, and it is the only
    // source of Sucesso. The final check below needs both, so it has to come last.
    if (abrasf::No ic = abrasf::Filho(no, "InfConfirmacaoCancelamento")) {
      rc.Sucesso = abrasf::Texto(ic, "Sucesso");
      rc.DataHora = abrasf::Data(ic, "DataHora", TZUZaTipoCampo::tcDatHor);
    }
    // a reply that neither confirms nor says why is no cancellation
    if (R.Erros.Count() == 0 && rc.DataHora == TDateTime() && rc.Sucesso.empty())
      R.Erros.Adicionar("X204", nfse_erros::X204);
  });
}

// Only stores factories: CriarProvider is passed as a function and not called, so no provider
// exists yet after this.
void RegistrarProvedoresBHISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBHISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderBHISS>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proCIGA, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderCIGA>);
}
