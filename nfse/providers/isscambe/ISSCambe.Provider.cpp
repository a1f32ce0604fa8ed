/*
 * Joins three parts: the code tables for taker kind and tax situation, the SOAP client, and the
 * provider that builds requests and judges replies. A request body made by the provider reaches
 * the client, which finds the operation's row in its table and sends the body with the login in
 * the envelope's header. Replies to emission and to queries all end in AnalisarNota, which
 * collects the messages and then loads the note through the reader. The writer and the reader call
 * back into the provider for the codes, so both directions rest on the same tables.
 */
#include "nfse/providers/isscambe/ISSCambe.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace isscambe {
namespace {

using proprio::No;

// The codes of the taker's kind and of the tax situation.
struct TCodigoPessoa {
  TTipoPessoa Valor;
  const char* Codigo;
};
// Searched in both directions, so a kind or a code listed twice would be answered by its first
// row. The first row is also the value handed back for an unknown code.
constexpr TCodigoPessoa kPessoas[] = {
    {TTipoPessoa::tpPJdoMunicipio, "1"},
    {TTipoPessoa::tpPJforaMunicipio, "2"},
    {TTipoPessoa::tpPF, "3"},
    {TTipoPessoa::tpPFNaoIdentificada, "4"},
    {TTipoPessoa::tpPJforaPais, "5"},
};
// Has the same member names as TCodigoPessoa, which is all the two search templates below need.
struct TCodigoSituacao {
  TSituacaoTrib Valor;
  const char* Codigo;
};
// exempt and immune apart, so that each reads back as itself
constexpr TCodigoSituacao kSituacoes[] = {
    {TSituacaoTrib::tsTributadaNoPrestador, "1"},
    {TSituacaoTrib::tsFixo, "2"},
    {TSituacaoTrib::tsTibutadaNoTomador, "3"},
    {TSituacaoTrib::tsOutroMunicipio, "4"},
    {TSituacaoTrib::tsIsenta, "5"},
    {TSituacaoTrib::tsNaoTributada, "6"},
    {TSituacaoTrib::tsImune, "7"},
};

// Returns the code of the first row with this value, for example "7" for tsImune.
template <class T, class E, size_t N>
std::string Codigo(const T (&ATabela)[N], E AValor) {
  for (const T& l : ATabela)
    if (l.Valor == AValor) return l.Codigo;
  // A value without a row yields empty text, not an error.
  return "";
}

// The reverse search. E occurs only in the return type and cannot be deduced, which is why callers
// spell out both template arguments.
template <class T, class E, size_t N>
E Valor(const T (&ATabela)[N], bool& ok, const std::string& ACodigo) {
  // The code is trimmed before comparing, so " 7 " still finds tsImune.
  for (const T& l : ATabela)
    if (TextoIgualSemCaixa(l.Codigo, Trim(ACodigo))) {
      ok = true;
      return l.Valor;
    }
  // For an unknown code such as "9" the result is merely the first row's value, so a caller has to
  // look at ok before using it.
  ok = false;
  return ATabela[0].Valor;
}

}  // namespace
}  // namespace isscambe

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The SOAP header carries the login (MontarCabecalho).
const TLinhaOperacao kISSCambe[] = {
    {tmGerar,
     {.Elemento = "GeracaoNFSeRequest",
      .Declaracao = " xmlns=\"http://www.cambe.pr.gov.br/nfse-ws/xmlschema/v1_0\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ConsultarNFSeRequest",
      .Declaracao = " xmlns=\"http://www.cambe.pr.gov.br/nfse-ws/xmlschema/v1_0\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .CabecalhoNoHeaderSoap = true}},
};

}  // namespace

// The span points at a constant with static lifetime, so it stays valid after the client is gone.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSCambe::Tabela() const { return kISSCambe; }

// Unescaping is listed before the removal of prefixes, because the prefixes inside an escaped note
// become visible as tags only after it.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSCambe::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::PrefixosNamespace};
}

// The auth prefix is declared once on the outer element and covers the three children. The values
// are read from the configuration at each call, so a changed login takes effect with the next
// request.
std::string TRAZeROVaZWebserviceISSCambe::MontarCabecalho() const {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return std::string("<auth:authentication xmlns:auth=\"") + isscambe::kSeguranca + "\">" +
         proprio::Tag("auth:username", e.WSUser) + proprio::Tag("auth:password", e.WSSenha) +
         proprio::Tag("auth:CNPJ", SomenteNumeros(e.CNPJ)) + "</auth:authentication>";
}

// The header passed in is ignored in favour of the login block. The dereference relies on
// kISSCambe having a row for tmGerar.
std::string TRAZeROVaZWebserviceISSCambe::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Chamar(*Operacao(TMetodo::tmGerar), MontarCabecalho(), AMSG);
}

// Carries the number range and the period query alike; they differ only in the body built by
// MontarPedidoConsultaNFSePorFaixa.
std::string TRAZeROVaZWebserviceISSCambe::ConsultarNFSePorFaixa(const std::string&,
                                                                const std::string& AMSG) {
  return Chamar(*Operacao(TMetodo::tmConsultarNFSePorFaixa), MontarCabecalho(), AMSG);
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderISSCambe::DefinirConfiguracao() {
  // The base settings are applied first, since the assignments below override some of them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  // Sends go out one RPS at a time; AnalisarNota builds on this when it gives the reply's note to
  // the only note loaded.
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  DefinirSchemaUnico("nfse-cambe-schema-v1_0.xsd");
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderISSCambe::TipoPessoaToStr(TTipoPessoa t) {
  return isscambe::Codigo(isscambe::kPessoas, t);
}

TTipoPessoa TRAVeZAZaProviderISSCambe::StrToTipoPessoa(bool& ok, const std::string& s) {
  return isscambe::Valor<isscambe::TCodigoPessoa, TTipoPessoa>(isscambe::kPessoas, ok, s);
}

std::string TRAVeZAZaProviderISSCambe::SituacaoTribToStr(TSituacaoTrib t) {
  return isscambe::Codigo(isscambe::kSituacoes, t);
}

TSituacaoTrib TRAVeZAZaProviderISSCambe::StrToSituacaoTrib(bool& ok, const std::string& s) {
  return isscambe::Valor<isscambe::TCodigoSituacao, TSituacaoTrib>(isscambe::kSituacoes, ok, s);
}

void TRAVeZAZaProviderISSCambe::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  // The writer's document is the whole message; the GeracaoNFSeRequest element around it is named
  // in the client's table.
  R.ArquivoEnvio = P.Xml;
}

// The two name parameters are unused because this layout's names are fixed. A reply without the
// list adds nothing.
void TRAVeZAZaProviderISSCambe::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string&, const std::string&) {
  isscambe::No lista = proprio::Filho(ANode, "ListaMensagemRetorno");
  for (isscambe::No m : proprio::Filhos(lista, "MensagemRetorno")) {
    const std::string texto = proprio::Texto(m, "Mensagem");
    // An item without text is skipped even when it has a code.
    if (!texto.empty())
      R.Erros.Adicionar(proprio::Texto(m, "Codigo"), texto, proprio::Texto(m, "Correcao"));
  }
}

void TRAVeZAZaProviderISSCambe::AnalisarNota(TNFSeWebserviceResponse& R, bool AEmissao) {
  proprio::Analisar(R, proprio::kSemNota, [&](isscambe::No raiz) {
    // Messages are collected before the note is looked for, so they are kept when the function
    // leaves early for lack of a mirror.
    ColetarMensagensRetorno(raiz, R, "", "");
    isscambe::No id = proprio::Filho(isscambe::Espelho(raiz), "identificacaoNFSe");
    // False reports that there is no note; this also covers a broken mirror path, where Espelho
    // gives null.
    if (!id) return false;
    R.NumeroNota = proprio::Texto(id, "numero");
    R.Link = SubstituirTexto(proprio::Texto(id, "linkImpressao"), "&amp;", "&");
    // The number identifies the note first. A freshly sent RPS usually has no note number yet,
    // hence the fallback below.
    TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByNFSe(R.NumeroNota);
    // the one RPS sent receives the note issued for it
    if (!nota && AEmissao && RAVeZAZa().NotasFiscais().Count() == 1)
      nota = &RAVeZAZa().NotasFiscais()[0];
    // The complete reply is handed on, not just the mirror: the reader walks down to the NFSe
    // element itself. For a query that matches no loaded note, nota is null here.
    GravarXmlNfse(CarregarXmlNfse(R, nota, raiz->OuterXml()));
    return !R.NumeroNota.empty();
  });
}

void TRAVeZAZaProviderISSCambe::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  AnalisarNota(R, true);
}

void TRAVeZAZaProviderISSCambe::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  // False keeps a queried note from being written over a lone, unrelated note in the component.
  AnalisarNota(R, false);
}

void TRAVeZAZaProviderISSCambe::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  AnalisarNota(R, false);
}

// Both input errors return before Metodo and ArquivoEnvio are set, and nothing is sent.
void TRAVeZAZaProviderISSCambe::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  const std::string prestador =
      "<dadosPrestador>" +
      proprio::Tag("prestadorCMC",
                   SomenteNumeros(RAVeZAZa().Configuracoes().Geral().Emitente.InscMun)) +
      "</dadosPrestador>";
  std::string faixa;
  if (c.tpConsulta == TtpConsulta::tcPorFaixa) {
    if (c.NumeroIniNFSe.empty()) {
      R.Erros.Adicionar("X105", "Número Inicial da NFSe não informado.");
      return;
    }
    if (c.NumeroFinNFSe.empty()) {
      R.Erros.Adicionar("X106", "Número Final da NFSe não informado.");
      return;
    }
    // For 100 to 200 this yields numeroInicial 100 and numeroFinal 200, followed by the range
    // kind.
    faixa = "<faixaNumero>" + proprio::Tag("numeroInicial", c.NumeroIniNFSe) +
            proprio::Tag("numeroFinal", c.NumeroFinNFSe) + "<tipoFaixa>1</tipoFaixa></faixaNumero>";
  } else if (!c.DataInicial.IsZero() && !c.DataFinal.IsZero()) {
    // Reached only with both dates present. If one is missing, faixa stays empty and the query
    // goes out without a range.
    faixa = "<faixaData>" + proprio::Tag("dataInicial", c.DataInicial.IsoDate()) +
            proprio::Tag("dataFinal", c.DataFinal.IsoDate()) +
            "<tipoFaixa>1</tipoFaixa></faixaData>";
  }
  R.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  // The order is fixed: servicosTomados, the range if there is one, then the provider.
  R.ArquivoEnvio = "<servicosTomados>2</servicosTomados>" + faixa + prestador;
}

void RegistrarProvedorISSCambe() {
  // Until this has run, the manager has no factory for proISSCambe.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSCambe, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSCambe>);
}
