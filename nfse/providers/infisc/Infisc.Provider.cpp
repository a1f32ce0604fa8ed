/*
 * Talks to Infisc's service in two families: the proprietary layouts 1.00 and 1.01, whose messages
 * are built and whose replies are read here, and ABRASF 2.01 and 2.03, which mostly configure the
 * shared ABRASF provider. In the proprietary family each operation is a pair: one method puts the
 * request into R.ArquivoEnvio or adds an error and leaves it unset, the other reads the reply into
 * the same R. A batch is sent first and gives a batch number, with which its result is asked for
 * later. The client classes supply the table of operations and the cleaning steps for the replies.
 * The registration at the end ties each layout version to its provider.
 */
#include "nfse/providers/infisc/Infisc.Provider.h"

#include <cstdio>

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace infisc {
namespace {

using proprio::Filho;
using proprio::No;
using proprio::Texto;

// "YYYY-MM-DD".
std::string DataIso(const TDateTime& AData) {
  // The ten characters and the closing zero fit the buffer, and snprintf would cut a longer text
  // rather than write past it.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", AData.Year(), AData.Month(), AData.Day());
  return buf;
}

}  // namespace
}  // namespace infisc

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Each message is the operation element's content as it is, under the service's namespace.
const TLinhaOperacao kInfisc[] = {
    {tmRecepcionar,
     {.Elemento = "enviarLoteNotasRequest",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"confirmaLote"},
      .NameSpaces = {"xmlns=\"http://ws.infisc.com.br/\""}}},
    {tmConsultarLote,
     {.Elemento = "obterCriticaLoteRequest",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"resultadoLote"},
      .NameSpaces = {"xmlns=\"http://ws.infisc.com.br/\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "obterLoteNotaFiscalRequest",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"resPedidoLoteNFSe"},
      .NameSpaces = {"xmlns=\"http://ws.infisc.com.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "cancelarNotaFiscalRequest",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"resCancelaNFSe"},
      .NameSpaces = {"xmlns=\"http://ws.infisc.com.br/\""}}},
};

}  // namespace

// The span does not own its lines; it can be returned because kInfisc has static storage and
// outlives every client.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceInfisc::Tabela() const { return kInfisc; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceInfisc::PassosLimpeza() const {
  // Unescaping heads the list because the declaration and the gaps between tags of an escaped
  // inner document are recognizable only once it is markup.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderInfisc::DefinirConfiguracao() {
  // The base settings come first, so that the values below override them and not the other way
  // round.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaPorFaixa = true;
  g.DetalharServico = true;
  TConfigWebServices& w = ConfigWebServices();
  w.VersaoDados = "1.00";
  // This is the value that goes into the versao attribute of each request, through Pedido;
  // VersaoDados is a separate setting and does not reach that attribute.
  w.VersaoAtrib = "1.0";
  w.AtribVerLote = "versao";
  ConfigMsgDados().UsarNumLoteConsLote = true;
  DefinirNameSpaceUnico(infisc::kServico);
  // no schema package of the layout is published
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderInfisc101::DefinirConfiguracao() {
  // Starts from the 1.00 settings and changes only what differs. VersaoAtrib is not among the
  // changes, so the requests keep versao 1.0 while VersaoDados becomes 1.1.
  TRAVeZAZaProviderInfisc::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSe = a.CancelarNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = "1.1";
  TConfigMsgDados& m = ConfigMsgDados();
  // Both names are set to the message's root. They have to match the root names the Montar methods
  // give to Pedido: renaming one there means renaming it here too.
  const auto elemento = [](TDocElement& e, const char* nome) {
    e.DocElemento = e.InfElemento = nome;
  };
  elemento(m.LoteRps, "envioLote");
  elemento(m.ConsultarLote, "pedidoStatusLote");
  elemento(m.ConsultarNFSe, "pedidoLoteNFSe");
  elemento(m.CancelarNFSe, "pedCancelaNFSe");
}

std::string TRAVeZAZaProviderInfisc::SimNaoToStr(TnfseSimNao t) {
  return t == TnfseSimNao::snSim ? "S" : "N";
}

TnfseSimNao TRAVeZAZaProviderInfisc::StrToSimNao(bool& ok, const std::string& s) {
  // The comparison is exact, so "s" or an empty text sets ok to false and still returns snNao; a
  // caller has to look at ok to tell that from a real "N".
  ok = s == "S" || s == "N";
  return s == "S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

std::string TRAVeZAZaProviderInfisc::AjustarTagRps(const std::string& AXml) {
  return proprio::ElementoSemNamespace(AXml, "NFS-e");
}

std::string TRAVeZAZaProviderInfisc::Pedido(const std::string& ARaiz,
                                            const std::string& AConteudo) {
  const TConfigWebServices& w = ConfigWebServices();
  // Builds the frame shared by the requests: the root with its version attribute, the issuer's
  // CNPJ as first child, then AConteudo. A batch query for number 15 is thus pedidoStatusLote
  // holding CNPJ and cLote 15. AConteudo goes in as it is, so the caller must pass finished
  // markup, as proprio::Tag builds it.
  return "<" + ARaiz + " " + w.AtribVerLote + "=\"" + w.VersaoAtrib + "\">" +
         proprio::Tag("CNPJ", proprio::CnpjEmitente(*this)) + AConteudo + "</" + ARaiz + ">";
}

void TRAVeZAZaProviderInfisc::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  // a note without its key is refused here, not by the server
  for (const TNotaFiscal& n : RAVeZAZa().NotasFiscais())
    if (n.NFSe().refNF.empty()) {
      // The key is set when the note's XML is written, so that must have happened before. The
      // issuer's UF is added in brackets because an unknown UF is what leaves the key empty.
      R.Erros.Adicionar(infisc::kSemChave.Codigo,
                        infisc::kSemChave.Descricao + " [" + n.NFSe().Prestador.Endereco.UF + "]");
      // One note without a key stops the whole batch: ArquivoEnvio is not filled, not even with
      // the other notes.
      return;
    }
  const TConfigWebServices& w = ConfigWebServices();
  P.Versao = " " + w.AtribVerLote + "=\"" + w.VersaoAtrib + "\"";
  const TConfiguracoesNFSe& c = RAVeZAZa().Configuracoes();
  // The sending time is taken in the time zone of the issuer's state, with the configured time
  // zone settings, and not simply from the machine's clock.
  const TDateTime agora =
      DataHoraAtualDaSiglaUF(c.Geral().Emitente.DadosEmitente.UF, c.WebServices().TimeZoneConf());
  int h = 0, m = 0, s = 0, ms = 0;
  agora.DecodeTime(h, m, s, ms);
  char hora[16];
  // The leading space separates the time from the date put before it, so dhTrans reads YYYY-MM-DD
  // hh:mm:ss. Milliseconds are dropped.
  std::snprintf(hora, sizeof hora, " %02d:%02d:%02d", h, m, s);
  R.ArquivoEnvio =
      Pedido("envioLote", proprio::Tag("dhTrans", infisc::DataIso(agora) + hora) + P.Xml);
}

void TRAVeZAZaProviderInfisc::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                      TNFSeWebserviceResponse& R,
                                                      const std::string&, const std::string&) {
  infisc::No grupo = infisc::Filho(ANode, "motivos");
  // The messages may sit in a motivos group or directly under the node, so without the group the
  // node itself is searched.
  if (!grupo) grupo = ANode;
  for (infisc::No mot : proprio::Filhos(grupo, "mot")) {
    // Two forms are read: a mot that holds another mot with the text, and a mot that is the text
    // itself. Empty ones are skipped, and the code of each error is left blank because only the
    // text is read.
    std::string texto = infisc::Texto(mot, "mot");
    if (texto.empty()) texto = Trim(mot->Content());
    if (!texto.empty()) R.Erros.Adicionar("", texto);
  }
}

void TRAVeZAZaProviderInfisc::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemProtocolo, [&](infisc::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    R.NumeroLote = infisc::Texto(raiz, "cLote");
    R.Data = proprio::Data(raiz, "dhRecbto");
    R.Situacao = infisc::Texto(raiz, "sit");
    // The reply counts as received when it brings a batch number, whatever sit says; that number
    // is what the later batch query cannot do without.
    return !R.NumeroLote.empty();
  });
}

void TRAVeZAZaProviderInfisc::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // Without the number no request is built, as cLote is the only criterion of this query.
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  R.ArquivoEnvio = Pedido("pedidoStatusLote", proprio::Tag("cLote", R.NumeroLote));
}

std::vector<const TZUZaXmlNode*> TRAVeZAZaProviderInfisc::Notas(const TZUZaXmlNode* ARaiz) {
  std::vector<infisc::No> r = proprio::Filhos(ARaiz, "NFS-e");
  // The name NFSe is tried only when there is no NFS-e at all, so a reply mixing both yields just
  // the NFS-e ones. The pointers lead into ARaiz's tree and are good only as long as it lives.
  return r.empty() ? proprio::Filhos(ARaiz, "NFSe") : r;
}

void TRAVeZAZaProviderInfisc::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](infisc::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    R.NumeroLote = infisc::Texto(raiz, "cLote");
    R.Data = proprio::Data(raiz, "dhRecbto");
    R.Situacao = infisc::Texto(raiz, "sit");
    const std::vector<infisc::No> notas = Notas(raiz);
    if (notas.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      // With no notes, R.Situacao keeps the sit of the batch, which tells the caller how far the
      // batch has got.
      return false;
    }
    for (infisc::No n : notas) {
      ColetarMensagensRetorno(n, R, "", "");
      R.idNota = infisc::Texto(n, "chvAcessoNFSe");
      // Each turn overwrites idNota and Situacao, so after the loop they describe the last note
      // and the sit of the batch is gone. With notes in situations 100 and 200, R.Situacao ends as
      // 200; the state of each note is to be read from Resumos.
      R.Situacao = infisc::Texto(n, "sit");
      TNFSeResumoCollectionItem& s = R.Resumos.New();
      s.ChaveDFe = R.idNota;
      s.Situacao = R.Situacao;
    }
    // One note is enough for true, even if it carries reasons; those were already added to
    // R.Erros, by the call inside the loop.
    return true;
  });
}

void TRAVeZAZaProviderInfisc::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  R.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  std::string criterios;
  // With true, a date that is not filled in is left out; with false, both dates are written as
  // they are.
  const auto datas = [&](bool ASoPreenchidas) {
    if (!ASoPreenchidas || !c.DataInicial.IsZero())
      criterios += proprio::Tag("emissaoInicial", infisc::DataIso(c.DataInicial));
    if (!ASoPreenchidas || !c.DataFinal.IsZero())
      criterios += proprio::Tag("emissaoFinal", infisc::DataIso(c.DataFinal));
  };
  const auto numeros = [&]() {
    criterios +=
        proprio::Tag("notaInicial", c.NumeroIniNFSe) + proprio::Tag("notaFinal", c.NumeroFinNFSe);
  };
  // Layout 1.01 combines the criteria: the number range always, then the dates that are filled in.
  // Layout 1.00 takes one kind only: numbers when both ends are given, else dates. With a first
  // number of 10 and no last one, 1.00 therefore asks by date and the 10 is not sent.
  if (ConfigGeral().Versao == TVersaoNFSe::ve101) {
    numeros();
    datas(true);
  } else if (!c.NumeroIniNFSe.empty() && !c.NumeroFinNFSe.empty()) {
    numeros();
  } else {
    datas(false);
  }
  if (!c.SerieNFSe.empty()) criterios += proprio::Tag("serieNotaFiscal", c.SerieNFSe);
  R.ArquivoEnvio = Pedido("pedidoLoteNFSe", criterios);
}

void TRAVeZAZaProviderInfisc::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](infisc::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    const std::vector<infisc::No> notas = Notas(raiz);
    if (notas.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    bool alguma = false;
    for (infisc::No n : notas) {
      infisc::No inf = infisc::Filho(n, "infNFSe");
      infisc::No id = inf ? infisc::Filho(inf, "Id") : nullptr;
      // Reading ends at the first note without its identification group. Notes already loaded
      // stay, and the result is true if there was at least one.
      if (!id) break;
      const std::string numero = infisc::Texto(id, "nNFS-e");
      // The number links the reply to a note already in the list; the pointer found is passed on
      // so that CarregarXmlNfse can work with that note.
      TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByNFSe(numero);
      GravarXmlNfse(CarregarXmlNfse(R, nota, n->OuterXml()));
      // NumeroNota keeps the number of the first note read, unlike the batch query, where the last
      // one stays.
      if (!alguma) R.NumeroNota = numero;
      alguma = true;
    }
    return alguma;
  });
}

void TRAVeZAZaProviderInfisc::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  // Both the key and the reason code are required, and only the first one missing is reported:
  // with both empty, the caller gets X118 and not X109.
  if (c.ChaveNFSe.empty()) {
    R.Erros.Adicionar("X118", nfse_erros::X118);
    return;
  }
  if (c.CodCancelamento.empty()) {
    R.Erros.Adicionar("X109", nfse_erros::X109);
    return;
  }
  // The motivo element carries the cancellation code. The key's tag is chvAcessoNFS-e in this
  // request but chvAcessoNFSe in the batch reply, so the two names must not be merged.
  R.ArquivoEnvio = Pedido("pedCancelaNFSe", proprio::Tag("chvAcessoNFS-e", c.ChaveNFSe) +
                                                proprio::Tag("motivo", c.CodCancelamento));
}

void TRAVeZAZaProviderInfisc::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](infisc::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    R.DataCanc = proprio::Data(raiz, "dhRecbto");
    R.Protocolo = infisc::Texto(raiz, "nProt");
    R.Situacao = infisc::Texto(raiz, "sit");
    if (R.Situacao == "100") R.DescSituacao = "NFS-e Cancelada";
    // Any situation counts as an answer. Only 100 gets the description of a cancelled note, so a
    // caller has to look at Situacao and the errors for the outcome.
    return !R.Situacao.empty();
  });
}

namespace infisc {

// Each entry is a label, the broken text and its replacement. The first turns a tag name quoted
// inside a message into brackets, as it would otherwise open an element that is never closed. The
// other two mend a start tag standing where the end tag belongs; the Response end tag is part of
// the pattern, so that a genuine start tag followed by content is left alone.
const TConserto kConsertos201[3] = {
    {"assinatura entre parênteses", "<Signature>)", "[Signature])"},
    {"fim da resposta da faixa", "<ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>",
     "</ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>"},
    {"fim da resposta de tomado",
     "<ConsultarNfseServicoTomadoResposta></ConsultarNfseServicoTomadoResponse>",
     "</ConsultarNfseServicoTomadoResposta></ConsultarNfseServicoTomadoResponse>"},
};

std::string ConsertarRetorno201(const std::string& ARetorno) {
  std::string r = ARetorno;
  for (const TConserto& c : kConsertos201) {
    r = SubstituirTexto(r, c.De, c.Para);
    // The same mend is made on the escaped form, for a reply carried as text inside the envelope.
    // No replacement contains its own pattern, so running the function again on mended text
    // changes nothing.
    r = SubstituirTexto(r, EscaparConteudo(c.De), EscaparConteudo(c.Para));
  }
  return r;
}

}  // namespace infisc

namespace {

// The reply names in Caminho do not always follow the operation's name: ConsultarNfsePorRps
// answers with ConsultarNfseRpsResposta, and RecepcionarLoteRps with EnviarLoteRpsResposta. Forma
// is not given here, so it keeps its default instead of the Nua used by the proprietary table.
const TLinhaOperacao kInfisc201[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRps",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ConsultarNfseFaixa",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ConsultarNfseServicoPrestado",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ConsultarNfseServicoTomado",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"CancelarNfseResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "GerarNfse",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"GerarNfseResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "RecepcionarLoteRpsSincrono",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "SubstituirNfse",
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"SubstituirNfseResposta"},
      .NameSpaces = {"xmlns=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceInfisc201::Tabela() const { return kInfisc201; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceInfisc201::PassosLimpeza() const {
  // Differs from the proprietary client in the last step, which deals with line breaks instead of
  // the gaps between tags.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::QuebrasDeLinha};
}

// Mended before the envelope is parsed (a broken end tag would refuse it) and again after the
// escaped reply became markup.
std::string TRAZeROVaZWebserviceInfisc201::TratarXmlRetornado(const std::string& ARetorno) {
  return infisc::ConsertarRetorno201(
      abrasf2x::TCliente::TratarXmlRetornado(infisc::ConsertarRetorno201(ARetorno)));
}

namespace infisc {
// Signing, version and validation of both ABRASF layouts.
void ConfigurarAbrasf(TRAZeROVaZProvider& p, const std::string& AVersao) {
  // Takes the provider by reference and changes its settings in place, so it has to run after the
  // base DefinirConfiguracao, as both callers do.
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
  p.ConfigWebServices().VersaoDados = p.ConfigWebServices().VersaoAtrib = AVersao;
  // the messages are in no namespace (2.01) or in the service namespace (2.03): ABRASF's
  // package does not describe them
  p.ConfigSchemas().Validar = false;
}
}  // namespace infisc

void TRAVeZAZaProviderInfisc201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  infisc::ConfigurarAbrasf(*this, "2.01");
  // The empty text puts the 2.01 messages in no namespace; the header below is therefore written
  // out literally, also without one.
  DefinirNameSpaceUnico("");
  ConfigMsgDados().DadosCabecalho =
      "<cabecalho versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>";
}

void TRAVeZAZaProviderInfisc203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  infisc::ConfigurarAbrasf(*this, "2.03");
  // Set here and not in the shared function, so that 2.01 keeps what the ABRASF base decides for
  // this message.
  ConfigAssinar().RpsGerarNFSe = true;
  DefinirNameSpaceUnico(abrasf2x::kW);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
}

void RegistrarProvedoresInfisc() {
  // Each version is bound to a function that creates its own provider class. The 1.01 provider
  // shares the message methods of 1.00, and the range query tells them apart by the configured
  // version.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proInfisc, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderInfisc>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proInfisc, TVersaoNFSe::ve101,
                                       CriarProvider<TRAVeZAZaProviderInfisc101>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proInfisc, TVersaoNFSe::ve201,
                                       CriarProvider<TRAVeZAZaProviderInfisc201>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proInfisc, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderInfisc203>);
}
