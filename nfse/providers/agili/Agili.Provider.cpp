/*
 * Connects the common NFS-e operations to Agili's messages. Code tables translate enumerations in
 * both directions for the XML writer and reader, and DefinirConfiguracao sets the defaults. For
 * each operation a Montar method checks its input and puts the finished request in R.ArquivoEnvio,
 * and an Analisar method reads the reply into the same R. Errors go to R.Erros instead of being
 * thrown, except for an unusable address in InstanciarClienteWebService. Replies that hold notes
 * pass through LerNotas, which matches them to the loaded RPS and saves them.
 */
#include "nfse/providers/agili/Agili.Provider.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/tables/UtilNFSe.h"
#include "platform/ZUZaUtil.h"

namespace agili {

namespace {

// A code table of the layout: the first row of a value is its code; reading takes the first
// row of a code and, for a code it does not know, the table's first value.
template <class E>
struct TLinhaCodigo {
  // Escrito is the code sent and Lido the code accepted, kept apart because they can differ. An
  // empty Escrito writes nothing for that value; an empty Lido makes the row write-only, since
  // DeCodigo passes over it.
  E Valor;
  const char* Escrito;
  const char* Lido;
};

// A value without a row gives an empty string, the same result as a row whose Escrito is empty.
template <class E, size_t N>
std::string ParaCodigo(const TLinhaCodigo<E> (&t)[N], E v) {
  for (const auto& l : t)
    if (l.Valor == v) return l.Escrito;
  return "";
}

// Spaces around the code and the case of letters do not matter. The caller has to look at ok to
// tell an unknown code from a real first value, because both return t[0].Valor.
template <class E, size_t N>
E DeCodigo(const TLinhaCodigo<E> (&t)[N], bool& ok, const std::string& s) {
  const std::string c = Trim(s);
  // Rows with an empty Lido are passed over; otherwise empty text would match one and count as a
  // known code, as with exiISSFixo below.
  for (const auto& l : t)
    if (*l.Lido && TextoIgualSemCaixa(c, l.Lido)) {
      ok = true;
      return l.Valor;
    }
  ok = false;
  // Row order matters here: whichever value stands first in a table is what unknown or empty text
  // becomes.
  return t[0].Valor;
}

using TSN = TnfseSimNao;
// snNao stands first, so a missing yes/no element reads as no; TNFSeR_Agili relies on this when it
// ignores ok.
constexpr TLinhaCodigo<TSN> kSimNao[] = {{TSN::snNao, "0", "0"}, {TSN::snSim, "1", "1"}};
using TRE = TnfseRegimeEspecialTributacao;
// retNenhum is written as nothing but read from "-1", so writing and then reading it back goes
// through the unknown-code path: ok is false, yet the value is still retNenhum because it is the
// first row.
constexpr TLinhaCodigo<TRE> kRegimes[] = {
    {TRE::retNenhum, "", "-1"},
    {TRE::retEstimativa, "-2", "-2"},
    {TRE::retCooperativa, "-4", "-4"},
    {TRE::retMicroempresarioIndividual, "-5", "-5"},
    {TRE::retMicroempresarioEmpresaPP, "-6", "-6"},
};
using TRR = TnfseResponsavelRetencao;
constexpr TLinhaCodigo<TRR> kResponsaveis[] = {{TRR::rtTomador, "-1", "-1"},
                                               {TRR::rtIntermediario, "-2", "-2"},
                                               {TRR::rtPrestador, "-3", "-3"}};
using TEX = TnfseExigibilidadeISS;
// exiISSFixo is only written: reading "-8" finds no row, sets ok to false and returns exiExigivel.
constexpr TLinhaCodigo<TEX> kExigibilidades[] = {
    {TEX::exiExigivel, "-1", "-1"},
    {TEX::exiNaoIncidencia, "-2", "-2"},
    {TEX::exiIsencao, "-3", "-3"},
    {TEX::exiExportacao, "-4", "-4"},
    {TEX::exiImunidade, "-5", "-5"},
    {TEX::exiSuspensaDecisaoJudicial, "-6", "-6"},
    {TEX::exiSuspensaProcessoAdministrativo, "-7", "-7"},
    {TEX::exiISSFixo, "-8", ""},
};
// An unknown type reads as trRPS with ok false.
constexpr TLinhaCodigo<TTipoRPS> kTipos[] = {{TTipoRPS::trRPS, "-2", "-2"},
                                             {TTipoRPS::trNFConjugada, "-4", "-4"},
                                             {TTipoRPS::trCupom, "-5", "-5"}};

}  // namespace

}  // namespace agili

std::string TRAVeZAZaProviderAgili::SimNaoToStr(TnfseSimNao t) {
  return agili::ParaCodigo(agili::kSimNao, t);
}
TnfseSimNao TRAVeZAZaProviderAgili::StrToSimNao(bool& ok, const std::string& s) {
  return agili::DeCodigo(agili::kSimNao, ok, s);
}
std::string TRAVeZAZaProviderAgili::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return agili::ParaCodigo(agili::kRegimes, t);
}
TnfseRegimeEspecialTributacao TRAVeZAZaProviderAgili::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return agili::DeCodigo(agili::kRegimes, ok, s);
}
// Text for people to read: the leading digit is the layout code without its sign ("-2" -> "2 -
// Estimativa"). retNenhum and regimes outside the table give an empty string.
std::string TRAVeZAZaProviderAgili::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  switch (t) {
    case TnfseRegimeEspecialTributacao::retEstimativa:
      return "2 - Estimativa";
    case TnfseRegimeEspecialTributacao::retCooperativa:
      return "4 - Cooperativa";
    case TnfseRegimeEspecialTributacao::retMicroempresarioIndividual:
      return "5 - Microempresário Individual (MEI)";
    case TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP:
      return "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)";
    default:
      return "";
  }
}
std::string TRAVeZAZaProviderAgili::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return agili::ParaCodigo(agili::kResponsaveis, t);
}
TnfseResponsavelRetencao TRAVeZAZaProviderAgili::StrToResponsavelRetencao(bool& ok,
                                                                          const std::string& s) {
  return agili::DeCodigo(agili::kResponsaveis, ok, s);
}
std::string TRAVeZAZaProviderAgili::ExigibilidadeISSToStr(TnfseExigibilidadeISS t) {
  return agili::ParaCodigo(agili::kExigibilidades, t);
}
TnfseExigibilidadeISS TRAVeZAZaProviderAgili::StrToExigibilidadeISS(bool& ok,
                                                                    const std::string& s) {
  return agili::DeCodigo(agili::kExigibilidades, ok, s);
}
std::string TRAVeZAZaProviderAgili::TipoRPSToStr(TTipoRPS t) {
  return agili::ParaCodigo(agili::kTipos, t);
}
TTipoRPS TRAVeZAZaProviderAgili::StrToTipoRPS(bool& ok, const std::string& s) {
  return agili::DeCodigo(agili::kTipos, ok, s);
}

namespace {

using enum TMetodo;

// Every message is posted as it is.
const TLinhaOperacao kAgili[] = {
    {tmRecepcionar, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmGerar, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarLote, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarNFSePorRps, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarNFSePorFaixa,
     {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmCancelarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmSubstituirNFSe, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
};

}  // namespace

// The span refers to an array with static storage, so it stays valid after the call. The range
// query has its own row, which is why the client must be created with that method and not with
// tmConsultarNFSe.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceAgili::Tabela() const { return kAgili; }

// The base configuration runs first so that the values set here replace its defaults; in the other
// order it could overwrite them.
void TRAVeZAZaProviderAgili::DefinirConfiguracao() {
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.DetalharServico = true;
  // the query after a cancellation asks for that number as a range, which the service has
  g.ConsultaPorFaixa = true;
  // NameSpace later takes the xmlns of each request from this configuration.
  DefinirNameSpaceUnico(agili::kNameSpace);
  DefinirSchemaUnico("nfse_v_1.00.xsd");
  // the published package does not compile (a type name with blanks inside): the messages are
  // not checked against it
  ConfigSchemas().Validar = false;
}

// The manager receives a factory function, not an instance; a provider is built only when one is
// asked for.
void RegistrarProvedorAgili() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAgili, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAgili>);
}

// Only the range query is handled here. Its address is looked up under tmConsultarNFSe, while the
// client still gets AMetodo, so the client finds the range query's own row in kAgili. The caller
// owns the client returned.
std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderAgili::InstanciarClienteWebService(
    TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmConsultarNFSePorFaixa)
    return TFabricasPadrao::InstanciarClienteWebService(AMetodo);
  const std::string url = ObterUrlServico(TMetodo::tmConsultarNFSe);
  // Stops before a client exists when the address is not absolute, with a message that names the
  // missing address instead of a later connection failure.
  if (!UrlAbsoluta(url)) throw EZEVaVArException(TextoSemUrl(*this));
  return std::make_unique<TRAZeROVaZWebserviceAgili>(&RAVeZAZa(), AMetodo, url);
}

// Renames the wrapper by taking the inner content out and putting it between new tags, which drops
// the outer "Rps" as well:
// <Rps><InfDeclaracaoPrestacaoServico>X</InfDeclaracaoPrestacaoServico></Rps> leaves X inside
// DeclaracaoPrestacaoServico. Replies use this same name, and LerNotas looks for it.
std::string TRAVeZAZaProviderAgili::AjustarTagRps(const std::string& AXml) {
  return "<DeclaracaoPrestacaoServico>" +
         ExtrairConteudoTag(AXml, "InfDeclaracaoPrestacaoServico", false, true) +
         "</DeclaracaoPrestacaoServico>";
}

// The result starts with a space so that it can follow the element's name directly; without a
// namespace nothing is added, not even an empty xmlns.
std::string TRAVeZAZaProviderAgili::NameSpace(const TDocElement& E) const {
  return E.xmlns.empty() ? "" : " xmlns=\"" + EscaparXml(E.xmlns) + "\"";
}

std::string TRAVeZAZaProviderAgili::UnidadeGestora() {
  return proprio::Tag("UnidadeGestora", RAVeZAZa().Configuracoes().Geral().CNPJPrefeitura);
}

// The document is reduced to digits before its length decides the tag, so a CNPJ typed with its
// punctuation still counts 14 and goes out as "Cnpj". Any other length goes out as "Cpf". The
// digital key is the WSChaveAcesso credential that DefinirConfiguracao asks for.
std::string TRAVeZAZaProviderAgili::IdentificacaoPrestador() {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const std::string doc = SomenteNumeros(e.CNPJ);
  return "<IdentificacaoPrestador>" + proprio::Tag("ChaveDigital", e.WSChaveAcesso) + "<CpfCnpj>" +
         proprio::Tag(doc.size() == 14 ? "Cnpj" : "Cpf", doc) + "</CpfCnpj>" +
         proprio::Tag("InscricaoMunicipal", e.InscMun) + "</IdentificacaoPrestador>";
}

// Names Agili's tags for the shared collector. The Analisar methods call this before looking at
// the answer, because their result depends on how many errors R.Erros holds.
void TRAVeZAZaProviderAgili::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                     TNFSeWebserviceResponse& R,
                                                     const std::string& ALista,
                                                     const std::string& AItem) {
  proprio::TListaMensagens l;
  l.Grupo = ALista;
  l.Item = AItem;
  l.Codigo = "Codigo";
  l.Descricao = "Mensagem";
  l.Correcao = "Correcao";
  proprio::ColetarMensagens(ANode, R, l);
}

// Returns the last RPS number seen, or an empty string if no note had one. With notes for RPS 10
// and 11 and a third without identification, the result is "11"; if the second has no "Rps",
// reading ends there with "10".
std::string TRAVeZAZaProviderAgili::LerNotas(TNFSeWebserviceResponse& R,
                                             const std::vector<proprio::No>& ANotas) {
  std::string ultimo;
  for (proprio::No e : ANotas) {
    proprio::No d = proprio::Filho(e, "DeclaracaoPrestacaoServico");
    proprio::No rps = proprio::Filho(d, "Rps");
    if (!d || !rps) break;
    proprio::No id = proprio::Filho(rps, "IdentificacaoRps");
    if (!id) continue;
    ultimo = proprio::Texto(id, "Numero");
    TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(ultimo);
    // The whole "Nfse" element is passed on, so the reader sees that root and treats the text as
    // an issued note, not as an RPS.
    GravarXmlNfse(CarregarXmlNfse(R, nota, e->OuterXml()));
  }
  return ultimo;
}

// P.Xml arrives with the RPS documents already written and is inserted as it is. Only meUnitario
// sends "GerarNfseEnvio"; every other mode sends a batch.
void TRAVeZAZaProviderAgili::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  const TConfigMsgDados& m = ConfigMsgDados();
  const bool unitario = R.ModoEnvio == TmodoEnvio::meUnitario;
  const std::string elemento = unitario ? "GerarNfseEnvio" : "EnviarLoteRpsEnvio";
  std::string conteudo = P.Xml;
  // The single note needs no header, but a batch adds its number, the issuer and the count. Two
  // loaded notes in batch 5 give NumeroLote 5 and QuantidadeRps 2, with "Versao" after the closing
  // LoteRps. The count is that of the loaded notes, so P.Xml has to hold exactly those.
  if (!unitario)
    conteudo = "<LoteRps>" + proprio::Tag("NumeroLote", R.NumeroLote) + IdentificacaoPrestador() +
               proprio::Tag("QuantidadeRps", std::to_string(RAVeZAZa().NotasFiscais().Count())) +
               "<ListaRps>" + P.Xml + "</ListaRps></LoteRps>" + proprio::Tag("Versao", "1.00");
  R.ArquivoEnvio = "<" + elemento + NameSpace(unitario ? m.GerarNFSe : m.LoteRps) + ">" +
                   UnidadeGestora() + conteudo + "</" + elemento + ">";
}

void TRAVeZAZaProviderAgili::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemProtocolo, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    R.Data = proprio::Data(raiz, "DataRecebimento");
    R.Protocolo = proprio::Texto(raiz, "Protocolo");
    // A batch reply brings only a receipt: a protocol or at least one error counts as an answer.
    // The notes themselves come later, through the batch query with that protocol.
    if (R.ModoEnvio != TmodoEnvio::meUnitario) return !R.Protocolo.empty() || R.Erros.Count() > 0;
    proprio::No nfse = proprio::Filho(raiz, "Nfse");
    // A single-note reply must hold the note itself, so its absence is recorded as X203 next to
    // any server messages already collected.
    if (!nfse) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return true;
    }
    LerNotas(R, {nfse});
    return true;
  });
}

// Without a protocol there is nothing to ask for: the error is recorded and ArquivoEnvio is left
// alone.
void TRAVeZAZaProviderAgili::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  R.ArquivoEnvio = "<ConsultarLoteRpsEnvio" + NameSpace(ConfigMsgDados().ConsultarLote) + ">" +
                   UnidadeGestora() + IdentificacaoPrestador() +
                   proprio::Tag("Protocolo", R.Protocolo) + proprio::Tag("Versao", "1.00") +
                   "</ConsultarLoteRpsEnvio>";
}

void TRAVeZAZaProviderAgili::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    R.Situacao = proprio::Texto(raiz, "Situacao");
    proprio::No lista = proprio::Filho(raiz, "ListaNfse");
    // A reply without a list is still an answer if it gives the batch's status or an error. A list
    // that is present but empty is recorded as X203.
    if (!lista) return !R.Situacao.empty() || R.Erros.Count() > 0;
    const std::vector<proprio::No> notas = proprio::Filhos(lista, "Nfse");
    if (notas.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
    LerNotas(R, notas);
    return true;
  });
}

// Number, series and type together identify the RPS, so all three are required. The checks stop at
// the first one missing, which leaves a single error per call.
void TRAVeZAZaProviderAgili::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  if (R.SerieRps.empty()) {
    R.Erros.Adicionar("X103", "Série do Rps não informada.");
    return;
  }
  if (R.TipoRps.empty()) {
    R.Erros.Adicionar("X104", "Tipo do Rps não informado.");
    return;
  }
  R.ArquivoEnvio = "<ConsultarNfseRpsEnvio" + NameSpace(ConfigMsgDados().ConsultarNFSeRps) + ">" +
                   UnidadeGestora() + "<IdentificacaoRps>" + proprio::Tag("Numero", R.NumeroRps) +
                   proprio::Tag("Serie", R.SerieRps) + proprio::Tag("Tipo", R.TipoRps) +
                   "</IdentificacaoRps>" + IdentificacaoPrestador() +
                   proprio::Tag("Versao", "1.00") + "</ConsultarNfseRpsEnvio>";
}

void TRAVeZAZaProviderAgili::AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    const std::vector<proprio::No> notas = proprio::Filhos(raiz, "Nfse");
    if (notas.empty()) return R.Erros.Count() > 0;
    // the note of another RPS than the one asked for is not this query's answer
    for (proprio::No e : notas) {
      // This runs before LerNotas so that one note of another RPS rejects the whole reply and
      // nothing is loaded or saved. Numbers are compared as text, so "007" and "7" differ. A note
      // without identification passes here and is left to LerNotas.
      proprio::No id =
          proprio::Filho(proprio::Filho(proprio::Filho(e, "DeclaracaoPrestacaoServico"), "Rps"),
                         "IdentificacaoRps");
      if (id && proprio::Texto(id, "Numero") != R.NumeroRps) {
        R.Erros.Adicionar("X203", nfse_erros::X203);
        return true;
      }
    }
    const std::string ultimo = LerNotas(R, notas);
    // Keeps the number asked for when no note could be identified.
    if (!ultimo.empty()) R.NumeroRps = ultimo;
    if (!notas.empty()) {
      // Number and authenticity code come from the last "Nfse" in the reply.
      R.NumeroNota = proprio::Texto(notas.back(), "Numero");
      R.CodigoVerificacao = proprio::Texto(notas.back(), "CodigoAutenticidade");
    }
    return true;
  });
}

void TRAVeZAZaProviderAgili::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  if (c.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X105", "Número Inicial da NFSe não informado.");
    return;
  }
  if (c.NumeroFinNFSe.empty()) {
    R.Erros.Adicionar("X106", "Número Final da NFSe não informado.");
    return;
  }
  // Switches the response to the method that InstanciarClienteWebService singles out, so the
  // request goes out as a range query. A single note is asked for with the same number at both
  // ends.
  R.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  R.ArquivoEnvio = "<ConsultarNfseFaixaEnvio" + NameSpace(ConfigMsgDados().ConsultarNFSe) + ">" +
                   UnidadeGestora() + IdentificacaoPrestador() +
                   proprio::Tag("NumeroNfseInicial", c.NumeroIniNFSe) +
                   proprio::Tag("NumeroNfseFinal", c.NumeroFinNFSe) +
                   proprio::Tag("Versao", "1.00") + "</ConsultarNfseFaixaEnvio>";
}

void TRAVeZAZaProviderAgili::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    proprio::No lista = proprio::Filho(raiz, "ListaNfse");
    // Unlike the batch query there is no status to fall back on: without a list, only server
    // errors count as an answer.
    if (!lista) return R.Erros.Count() > 0;
    const std::vector<proprio::No> notas = proprio::Filhos(lista, "Nfse");
    if (notas.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
    LerNotas(R, notas);
    return true;
  });
}

// Number, code and reason are all required, checked in that order. Here the issuer goes inside
// "IdentificacaoNfse" and "Versao" inside "PedidoCancelamento", not at the end of the message as
// in the queries.
void TRAVeZAZaProviderAgili::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.CodCancelamento.empty()) {
    R.Erros.Adicionar("X109", nfse_erros::X109);
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  R.ArquivoEnvio = "<CancelarNfseEnvio" + NameSpace(ConfigMsgDados().CancelarNFSe) + ">" +
                   UnidadeGestora() + "<PedidoCancelamento><IdentificacaoNfse>" +
                   proprio::Tag("Numero", c.NumeroNFSe) + IdentificacaoPrestador() +
                   "</IdentificacaoNfse>" + proprio::Tag("CodigoCancelamento", c.CodCancelamento) +
                   proprio::Tag("JustificativaCancelamento", c.MotCancelamento) +
                   proprio::Tag("Versao", "1.00") + "</PedidoCancelamento></CancelarNfseEnvio>";
}

void TRAVeZAZaProviderAgili::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    R.Data = proprio::Data(raiz, "DataHora");
    R.Protocolo = proprio::Texto(raiz, "ProtocoloRequerimentoCancelamento");
    // The request's protocol is the proof of acceptance; a date alone does not count as an answer.
    return !R.Protocolo.empty() || R.Erros.Count() > 0;
  });
}

// Both parts are inserted without escaping, so R.PedCanc and P.Xml must already be finished XML,
// the cancellation first and the replacing RPS after it.
void TRAVeZAZaProviderAgili::MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R,
                                                         TNFSeParamsResponse& P) {
  R.ArquivoEnvio = "<SubstituirNfseEnvio" + NameSpace(ConfigMsgDados().SubstituirNFSe) + ">" +
                   R.PedCanc + P.Xml + "</SubstituirNfseEnvio>";
}

// The reply has two halves: "NfseSubstituida" gives the time the old note was cancelled, and
// "NfseSubstituidora" holds the new note, which is loaded like that of any query. Without
// "RetSubstituicao" only server errors count as an answer.
void TRAVeZAZaProviderAgili::AnalisarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) {
  proprio::Analisar(R, {"X205", nfse_erros::X205}, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    proprio::No ret = proprio::Filho(raiz, "RetSubstituicao");
    if (!ret) return R.Erros.Count() > 0;
    R.RetCancelamento.DataHora = proprio::Data(proprio::Filho(ret, "NfseSubstituida"), "DataHora");
    const std::vector<proprio::No> notas =
        proprio::Filhos(proprio::Filho(ret, "NfseSubstituidora"), "Nfse");
    if (notas.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
    LerNotas(R, notas);
    return true;
  });
}
