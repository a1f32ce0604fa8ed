/*
 * Writes the XML requests of the DSF layout and reads its replies, for the ISSDSF and Siat SOAP
 * clients. Each operation is a pair: a MontarPedido method checks the input and fills
 * ArquivoEnvio, and an AnalisarRetorno method reads ArquivoRetorno through a lambda given to
 * Analisar. Raiz and Cabecalho wrap the requests, and Analisar collects messages and decides
 * Sucesso. Refused input and unreadable replies end up as entries in R.Erros. Raiz reads prefixes
 * and namespaces from the configuration, so DefinirConfiguracao has to run before a request is
 * built.
 */
#include "nfse/providers/issdsf/ISSDSF.Provider.h"

#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

namespace issdsf {
namespace {

// These texts belong to this provider's own checks; the other messages used below come from
// nfse_erros.
inline constexpr const char* X103 = "Série do Rps não informada.";
inline constexpr const char* X111 = "Número do Lote não informado.";
inline constexpr const char* X115 = "Data Inicial não informada.";
inline constexpr const char* X116 = "Data Final não informada.";

using No = const TZUZaXmlNode*;

// A null node gives null, so lookups can be nested without a test at each level: a missing outer
// element simply makes the inner lookup null too.
No FilhoPDSF(No n, const std::string& nome) { return n ? n->Childrens().FindAnyNs(nome) : nullptr; }

// A missing element and an empty one both come back as "", so callers can't tell them apart.
std::string TextoPDSF(No n, const std::string& nome) {
  No f = FilhoPDSF(n, nome);
  return f ? Trim(f->Content()) : "";
}

// Only the value is escaped, so ANome has to be a valid element name already. An empty value still
// writes the element, with nothing inside.
std::string Elemento(const std::string& ANome, const std::string& AValor) {
  return "<" + ANome + ">" + EscaparXml(AValor) + "</" + ANome + ">";
}

std::string DataIso(const TDateTime& d) {
  // A date such as 2024-03-05 takes 10 characters and the terminator, so 16 bytes leave room;
  // snprintf cuts the text rather than write past the end.
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
  return b;
}

// Two decimals with ".", the first ".00" taken out: 1500 -> "1500", 1500.5 -> "1500.50".
std::string Total(const TDecimal& v) {
  std::string s = v.Format(2);
  // With two decimals ".00" can only stand at the end, so 1500.05 keeps its cents and zero becomes
  // "0".
  const size_t p = s.find(".00");
  if (p != std::string::npos) s.erase(p, 3);
  return s;
}

// The company name as the header carries it: no accents, only printable ASCII.
std::string NomeCabecalho(const std::string& ANome) {
  // Accents go first: the loop works byte by byte, and an accented letter still in UTF-8 would
  // turn into one space for each of its bytes. Backspace, line feed and carriage return pass
  // through unchanged.
  std::string s = RemoverAcentos(Trim(ANome));
  for (char& c : s)
    if ((static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) && c != '\b' &&
        c != '\n' && c != '\r')
      c = ' ';
  return s;
}

// The RPS text without its XML declaration.
std::string SemDeclaracao(const std::string& AXml) {
  // Tests for the declaration at position 0 only. It has to go because the RPS texts are joined
  // inside one Lote, and XML allows a declaration only at the very start of a document. A
  // declaration that is never closed leaves the text as it was.
  if (AXml.rfind("<?", 0) != 0) return AXml;
  const size_t f = AXml.find("?>");
  return f == std::string::npos ? AXml : AXml.substr(f + 2);
}

// The element of that name: the node itself or its child.
No Proprio(No n, const std::string& nome) {
  // Looks at the node and its direct children, no deeper; null means that neither has the name.
  if (!n) return nullptr;
  return n->LocalName() == nome ? n : n->Childrens().FindAnyNs(nome);
}

}  // namespace
}  // namespace issdsf

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The message alone in "mensagemXml"; the namespace of "lot:" is the municipality's when the
// provider's configuration gives one (AjustarLinha), else this default.
const TLinhaOperacao kISSDSF[] = {
    {tmRecepcionar,
     {.Elemento = "lot:enviar",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"enviarReturn", "RetornoEnvioLoteRPS"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "lot:enviarSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"enviarSincronoReturn", "RetornoEnvioLoteRPS"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmTeste,
     {.Elemento = "lot:testeEnviar",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"testeEnviarReturn", "RetornoEnvioLoteRPS"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmConsultarLote,
     {.Elemento = "lot:consultarLote",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"consultarLoteReturn"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "lot:consultarNFSeRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"consultarNFSeRpsReturn"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmConsultarNFSe,
     {.Elemento = "lot:consultarNota",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"consultarNotaReturn"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmCancelarNFSe,
     {.Elemento = "lot:cancelar",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"cancelarReturn"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
};

// Siat escapes the message; its paths end in the reply's own element, not the request's.
const TLinhaOperacao kSiat[] = {
    {tmRecepcionar,
     {.Elemento = "lot:enviar",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::Escapado,
      .Caminho = {"enviarReturn", "RetornoEnvioLoteRPS"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmConsultarLote,
     {.Elemento = "lot:consultarLote",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::Escapado,
      .Caminho = {"consultarLoteReturn", "RetornoConsultaLote"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmConsultarNFSe,
     {.Elemento = "lot:consultarNota",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::Escapado,
      .Caminho = {"consultarNotaReturn", "RetornoConsultaNotas"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
    {tmCancelarNFSe,
     {.Elemento = "lot:cancelar",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "mensagemXml",
      .Tratamento = TTratamento::Escapado,
      .Caminho = {"cancelarReturn", "RetornoCancelamentoNFSe"},
      .NameSpaces = {"xmlns:lot=\"http://localhost:8080/WsNFe2/lote\""}}},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid after the return.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSDSF::Tabela() const { return kISSDSF; }

void TRAZeROVaZWebserviceISSDSF::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const auto& p = FPDFeOwner ? FPDFeOwner->Provider() : nullptr;
  if (!p) return;
  // The environment in use picks which configured namespace is read. A blank one leaves the
  // table's default, and a filled one replaces the whole namespace list of the operation, not just
  // one entry.
  const std::string ns = Trim(Homologacao() ? p->ConfigWebServices().Homologacao.NameSpace
                                            : p->ConfigWebServices().Producao.NameSpace);
  if (!ns.empty()) AOp.NameSpaces = {"xmlns:lot=\"" + EscaparXml(ns) + "\""};
}

// The reply document comes escaped inside the return element: one level undone.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSDSF::PassosLimpeza() const {
  // Unescaping stands first because the declaration, tags and prefixes of the inner document are
  // plain text until it is done, and the other steps deal with them as markup.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSiat::Tabela() const { return kSiat; }

// Siat keeps the namespace prefixes of its replies.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSiat::PassosLimpeza() const {
  // Prefixes left in the text don't disturb the lookups of this provider, which go through
  // FindAnyNs, FindAllAnyNs and LocalName.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

// --- provider --------------------------------------------------------------------------------

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::DefinirConfiguracao() {
  // The base settings come first so that the values below replace them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = this->ConfigGeral();
  // each municipality has a namespace of its own, which the table lacks
  g.NameSpaceDoOperador = true;
  g.QuebradeLinha = "<br >";
  // Siat sets its own mode after this method has run.
  g.ModoEnvio = TmodoEnvio::meLoteSincrono;
  g.DetalharServico = true;
  g.CancPreencherMotivo = true;

  TConfigAssinar& a = this->ConfigAssinar();
  // The batch query is the one request here marked as not signed.
  a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
  a.ConsultarLote = false;

  TConfigWebServices& w = this->ConfigWebServices();
  w.VersaoDados = w.VersaoAtrib = "1.00";
  this->DefinirNameSpaceUnico(issdsf::kLote);

  TConfigMsgDados& m = this->ConfigMsgDados();
  // Raiz writes these two prefixes: the first on the root element, the second only in the
  // declaration of the types namespace.
  m.Prefixo = "ns1";
  m.PrefixoTS = "tipos";
  m.UsarNumLoteConsLote = true;
  m.XmlRps.xmlns = issdsf::kTipos;
  // The element names given here have to match the ones the MontarPedido methods write as
  // literals, such as "Lote" and "ReqEnvioLoteRPS". Renaming one side alone would leave the
  // configuration naming an element that the request doesn't have.
  m.LoteRps.InfElemento = m.LoteRpsSincrono.InfElemento = "Lote";
  m.LoteRps.DocElemento = m.LoteRpsSincrono.DocElemento = "ReqEnvioLoteRPS";
  m.ConsultarLote.InfElemento = "";
  m.ConsultarLote.DocElemento = "ReqConsultaLote";
  m.ConsultarNFSeRps.InfElemento = "Lote";
  m.ConsultarNFSeRps.DocElemento = "ReqConsultaNFSeRPS";
  // the note query has no Lote: the signature covers the document
  m.ConsultarNFSe.InfElemento = "";
  m.ConsultarNFSe.DocElemento = "ReqConsultaNotas";
  m.CancelarNFSe.InfElemento = "Lote";
  m.CancelarNFSe.DocElemento = "ReqCancelamentoNFSe";

  this->DefinirSchemaUnico("***");
  TConfigSchemas& s = this->ConfigSchemas();
  // The same file names are passed to Raiz for the schemaLocation, so a change here needs the
  // matching change in the MontarPedido methods.
  s.Recepcionar = s.RecepcionarSincrono = s.Teste = "ReqEnvioLoteRPS.xsd";
  s.ConsultarLote = "ReqConsultaLote.xsd";
  s.ConsultarNFSeRps = "ReqConsultaNFSeRPS.xsd";
  s.ConsultarNFSe = "ReqConsultaNotas.xsd";
  s.CancelarNFSe = "ReqCancelamentoNFSe.xsd";
  s.Validar = true;
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::CalcularAssinatura(TNFSe& ANFSe) {
  // The hash is taken over bytes, so the encoding matters: "ã" is one byte in Windows-1252 and two
  // in UTF-8, and would give another SHA-1. The Base64 result is stored in the note itself, so it
  // must be computed before the note's XML is prepared.
  ANFSe.Assinatura =
      this->RAVeZAZa().SSL().CalcHash(UTF8ParaWin1252(issdsf::CadeiaAssinatura(ANFSe)),
                                      TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true);
}

template <class C, class W, class L>
std::string TProvedorDSF<C, W, L>::Raiz(const std::string& ANome, const std::string& AEsquema,
                                        const std::string& ACorpo) {
  // Every request takes its namespace from LoteRps, whatever the operation. With the prefix "ns1",
  // the name "ReqConsultaLote" becomes "ns1:ReqConsultaLote" and the namespace is declared as
  // xmlns:ns1; with no prefix it becomes the default namespace, and with no namespace the name
  // stays bare.
  const TConfigMsgDados& m = this->ConfigMsgDados();
  const std::string ns = m.LoteRps.xmlns;
  std::string nome = ANome, decl;
  if (!ns.empty()) {
    if (!m.Prefixo.empty()) {
      decl += " xmlns:" + m.Prefixo + "=\"" + EscaparXml(ns) + "\"";
      nome = m.Prefixo + ":" + ANome;
    } else {
      decl += " xmlns=\"" + EscaparXml(ns) + "\"";
    }
  }
  // The types namespace is declared only when it is set and differs from the one already declared
  // above.
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != ns)
    decl += (m.PrefixoTS.empty() ? std::string(" xmlns") : " xmlns:" + m.PrefixoTS) + "=\"" +
            EscaparXml(m.XmlRps.xmlns) + "\"";
  // schemaLocation holds a pair parted by a space: the namespace, then the place of its schema.
  // Both are escaped together as one attribute value.
  decl += " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
          EscaparXml(ns + " " + issdsf::kEsquemas + "/xsd/" + AEsquema) + "\"";
  // ACorpo goes in as it is, so callers must pass well-formed XML whose values are already
  // escaped; Elemento does that for them.
  return "<" + nome + decl + ">" + ACorpo + "</" + nome + ">";
}

template <class C, class W, class L>
std::string TProvedorDSF<C, W, L>::Cabecalho(const std::string& AResto) {
  // The city goes out as its SIAFI code, converted from the configured IBGE code, and the CNPJ as
  // digits only: "00.000.000/0001-00" becomes "00000000000100". AResto is ready-made XML that
  // follows these two elements, in the order the caller chose.
  const TGeralConfNFSe& g = this->RAVeZAZa().Configuracoes().Geral();
  return "<Cabecalho>" + issdsf::Elemento("CodCidade", CodIBGEToCodSIAFI(g.CodigoMunicipio())) +
         issdsf::Elemento("CPFCNPJRemetente", SomenteNumeros(g.Emitente.CNPJ)) + AResto +
         "</Cabecalho>";
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                    TNFSeWebserviceResponse& R,
                                                    const std::string& ALista,
                                                    const std::string& AItem) {
  if (!ANode) return;
  auto coletar = [&](const std::string& lista, const std::string& item, TNFSeEventoCollection& c,
                     bool correcao) {
    // The list element is optional: without it, the items are looked for directly under ANode.
    issdsf::No l = issdsf::FilhoPDSF(ANode, lista);
    if (!l) l = ANode;
    for (issdsf::No e : l->Childrens().FindAllAnyNs(item)) {
      const std::string codigo = issdsf::TextoPDSF(e, "Codigo");
      std::string descricao = issdsf::TextoPDSF(e, "Descricao");
      // An item with neither code nor description is dropped, so an empty placeholder doesn't
      // count as an error and spoil Sucesso.
      if (codigo.empty() && descricao.empty()) continue;
      // Reached only when there is a code but no description; the whole text of the item then
      // serves as the description.
      if (descricao.empty()) descricao = Trim(e->Content());
      std::string corr;
      // For errors, the RPS number of the key goes into the correction text, for example "RPS 15",
      // so the user can see which RPS of the batch was refused. Alerts get an empty correction.
      if (issdsf::No chave = issdsf::FilhoPDSF(e, "ChaveRPS"); chave && correcao)
        corr = "RPS " + issdsf::TextoPDSF(chave, "NumeroRPS");
      c.Adicionar(codigo, descricao, corr);
    }
  };
  coletar(ALista, AItem, R.Erros, true);
  coletar("Alertas", "Alerta", R.Alertas, false);
}

template <class C, class W, class L>
template <class F>
void TProvedorDSF<C, W, L>::Analisar(TNFSeWebserviceResponse& R, const std::string& ANome,
                                     bool AExigir, F APasso) {
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    return;
  }
  // A parser failure, and also one raised while APasso loads notes, ends as an X999 entry. Control
  // then goes on to the last line, where that entry makes Sucesso false.
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(R.ArquivoRetorno);
    issdsf::No raiz = d.Root();
    if (!raiz) throw EZEVaVArException(nfse_erros::X201);
    issdsf::No e = issdsf::Proprio(raiz, ANome);
    // This return skips the last line of the method, so Sucesso has to be set here.
    if (!e && AExigir) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      R.Sucesso = false;
      return;
    }
    // When the element isn't required, the root stands in for it. A caller that passes AExigir as
    // false may therefore get a node of another name and has to check it if that matters.
    if (!e) e = raiz;
    ColetarMensagensRetorno(e, R, "Erros", "Erro");
    // Messages can stand beside the header or inside it, so both places are read. Without a
    // header, Situacao keeps the value it had.
    if (issdsf::No cab = issdsf::FilhoPDSF(e, "Cabecalho")) {
      ColetarMensagensRetorno(cab, R, "Erros", "Erro");
      R.Situacao = issdsf::TextoPDSF(cab, "Sucesso");
    }
    // Runs even when errors were already collected. It comes before the success test because the
    // step may add errors of its own or change Situacao.
    APasso(e);
  } catch (const std::exception& ex) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + ex.what());
  }
  // a "true" header with an alert or error is still no success
  R.Sucesso = R.Erros.Count() == 0 && R.Alertas.Count() == 0 && R.Situacao != "false";
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::CarregarNotas(TNFSeWebserviceResponse& R, const TZUZaXmlNode* ALista,
                                          bool APropriosFilhos, const std::string& ARps) {
  // A missing list and a list without notes are treated alike: X203.
  const auto notas = ALista ? ALista->Childrens().FindAllAnyNs("Nota") : TZUZaXmlNodeArray{};
  if (notas.empty()) {
    R.Erros.Adicionar("X203", nfse_erros::X203);
    return;
  }
  TNotasFiscais& lista = this->RAVeZAZa().NotasFiscais();
  for (issdsf::No n : notas) {
    // The numbers normally sit inside the two key elements. APropriosFilhos also accepts them as
    // direct children of the note, but only where the key gave nothing.
    std::string rps = issdsf::TextoPDSF(issdsf::FilhoPDSF(n, "ChaveRPS"), "NumeroRPS");
    std::string nota = issdsf::TextoPDSF(issdsf::FilhoPDSF(n, "ChaveNFe"), "NumeroNFe");
    if (APropriosFilhos && rps.empty()) rps = issdsf::TextoPDSF(n, "NumeroRPS");
    if (APropriosFilhos && nota.empty()) nota = issdsf::TextoPDSF(n, "NumeroNota");
    // the note of another RPS than the one asked for is not taken in: the RPS of its key (the
    // note's own, which its reader loads, is compared on loading)
    const std::string chave = issdsf::TextoPDSF(issdsf::FilhoPDSF(n, "ChaveRPS"), "NumeroRPS");
    // Makes RPS numbers comparable whatever their padding: "000123" and "123" both give "123". A
    // number made only of zeros, or a text without digits, gives "".
    auto semZeros = [](const std::string& t) {
      const std::string d = SomenteNumeros(t);
      const size_t i = d.find_first_not_of('0');
      return i == std::string::npos ? std::string() : d.substr(i);
    };
    // Asked for RPS 123, a key of "000123" passes, while "124" is refused and the loop goes on to
    // the next note. Nothing is compared when the caller named no RPS or the note has no key.
    if (!ARps.empty() && !chave.empty() && semZeros(chave) != semZeros(ARps)) {
      R.RecusarNota("A NFS-e devolvida é do RPS " + chave + ", não do RPS " + ARps + ".");
      continue;
    }
    // The RPS number is tried first, and the note number only if that finds nothing. When neither
    // matches, alvo goes on to CarregarXmlNfse as null.
    TNotaFiscal* alvo = rps.empty() ? nullptr : lista.FindByRps(rps);
    if (!alvo && !nota.empty()) alvo = lista.FindByNFSe(nota);
    TNotaFiscal& f = this->CarregarXmlNfse(R, alvo, n->OuterXml());
    this->GravarXmlNfse(f);
  }
}

// --- emission --------------------------------------------------------------------------------

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = this->RAVeZAZa().NotasFiscais();
  // This method only builds a batch request, so the single-note mode is refused at once.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) {
    R.Erros.Adicionar("X001", nfse_erros::X001);
    return;
  }
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  // Exactly MaxRps notes are still accepted. The count checks only add their errors; the test
  // below them is what stops the method.
  if (notas.Count() > R.MaxRps)
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count()));
  if (R.Erros.Count() > 0) return;

  // every note signed before anything is written: a failure leaves no file behind
  try {
    for (TNotaFiscal& n : notas) CalcularAssinatura(n.NFSe());
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
    return;
  }
  TDateTime inicio, fim;
  TDecimal servicos, deducoes;
  std::string lista;
  // Makes the first note set both dates, so the initial values of inicio and fim never take part
  // in a comparison. Notes of the 5th, 3rd and 9th give inicio the 3rd and fim the 9th.
  bool primeira = true;
  for (TNotaFiscal& n : notas) {
    const std::string xml = this->PrepararRps(n, false, "");
    const TNFSe& f = n.NFSe();
    if (primeira || f.DataEmissao < inicio) inicio = f.DataEmissao;
    if (primeira || f.DataEmissao > fim) fim = f.DataEmissao;
    primeira = false;
    // The service total adds up the items of each note, while the deductions come from the note's
    // own total. A note without items adds nothing to the services.
    for (int i = 0; i < f.Servico.ItemServico.Count(); ++i)
      servicos += f.Servico.ItemServico[i].ValorTotal;
    deducoes += f.Servico.Valores.ValorDeducoes;
    lista += issdsf::SemDeclaracao(xml);
  }
  // Done on the joined RPS texts, before the header and the Lote element are put around them.
  lista = this->AjustarQuebraDeLinha(lista, "");
  const TGeralConfNFSe& g = this->RAVeZAZa().Configuracoes().Geral();
  // The dates, totals and count come from the same notes that make up the Lote, so header and
  // content agree. Unlike the queries by RPS and the cancellation, which always send "false",
  // transacao follows the setting of the note list.
  const std::string cab = Cabecalho(
      issdsf::Elemento("RazaoSocialRemetente", issdsf::NomeCabecalho(g.Emitente.RazSocial)) +
      issdsf::Elemento("transacao", notas.Transacao ? "true" : "false") +
      issdsf::Elemento("dtInicio", issdsf::DataIso(inicio)) +
      issdsf::Elemento("dtFim", issdsf::DataIso(fim)) +
      issdsf::Elemento("QtdRPS", std::to_string(notas.Count())) +
      issdsf::Elemento("ValorTotalServicos", issdsf::Total(servicos)) +
      issdsf::Elemento("ValorTotalDeducoes", issdsf::Total(deducoes)) +
      issdsf::Elemento("Versao", "1") + issdsf::Elemento("MetodoEnvio", "WS"));
  // With the identifier "Id" and batch number 7, the Lote element gets the attribute Id with the
  // value "Lote_7". An empty identifier leaves the attribute out.
  const std::string id = this->ConfigGeral().Identificador;
  const std::string atr =
      id.empty() ? "" : " " + id + "=\"" + EscaparXml("Lote_" + R.NumeroLote) + "\"";
  R.ArquivoEnvio =
      Raiz("ReqEnvioLoteRPS", "ReqEnvioLoteRPS.xsd", cab + "<Lote" + atr + ">" + lista + "</Lote>");
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // The reply's NumeroLote is kept as Protocolo, the value that the batch query prefers over the
  // number the sender gave.
  Analisar(R, "RetornoEnvioLoteRPS", false, [&](issdsf::No e) {
    if (issdsf::No cab = issdsf::FilhoPDSF(e, "Cabecalho"))
      R.Protocolo = issdsf::TextoPDSF(cab, "NumeroLote");
    // One key pair is read, even if the reply lists several; the batch query is what returns a
    // summary for each note.
    issdsf::No c = issdsf::FilhoPDSF(issdsf::FilhoPDSF(e, "ChavesNFSeRPS"), "ChaveNFSeRPS");
    if (c) {
      issdsf::No rps = issdsf::FilhoPDSF(c, "ChaveRPS");
      issdsf::No nfe = issdsf::FilhoPDSF(c, "ChaveNFe");
      R.SerieRps = issdsf::TextoPDSF(rps, "SerieRPS");
      R.NumeroRps = issdsf::TextoPDSF(rps, "NumeroRPS");
      R.NumeroNota = issdsf::TextoPDSF(nfe, "NumeroNFe");
      R.CodigoVerificacao = issdsf::TextoPDSF(nfe, "CodigoVerificacao");
    }
  });
}

// --- batch query -----------------------------------------------------------------------------

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // The batch number is required even when Protocolo is filled, although Protocolo is then the one
  // sent: with NumeroLote 7 and Protocolo 98123, the request carries 98123.
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", issdsf::X111);
    return;
  }
  R.ArquivoEnvio = Raiz(
      "ReqConsultaLote", "ReqConsultaLote.xsd",
      Cabecalho(issdsf::Elemento("Versao", "1") +
                issdsf::Elemento("NumeroLote", R.Protocolo.empty() ? R.NumeroLote : R.Protocolo)));
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  Analisar(R, "RetornoConsultaLote", true, [&](issdsf::No e) {
    if (issdsf::No cab = issdsf::FilhoPDSF(e, "Cabecalho")) {
      R.Protocolo = issdsf::TextoPDSF(cab, "NumeroLote");
      // Converted only when the element is present, so a reply without it leaves R.Data unchanged.
      if (issdsf::No d = issdsf::FilhoPDSF(cab, "DataEnvioLote"))
        R.Data = ConteudoNodePorTipo(d, TZUZaTipoCampo::tcDatHor).AsDateTime();
    }
    issdsf::No l = issdsf::FilhoPDSF(e, "ListaNFSe");
    // A reply without the list adds no error of its own, while a list that is present but empty
    // gives X203.
    if (!l) return;
    const auto itens = l->Childrens().FindAllAnyNs("ConsultaNFSe");
    if (itens.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
    for (issdsf::No c : itens) {
      TNFSeResumoCollectionItem& s = R.Resumos.New();
      // Each item gets its own summary, and the fields of R are overwritten every time, so after
      // the loop they hold the last note's values.
      s.NumeroNota = R.NumeroNota = issdsf::TextoPDSF(c, "NumeroNFe");
      s.CodigoVerificacao = R.CodigoVerificacao = issdsf::TextoPDSF(c, "CodigoVerificacao");
      s.NumeroRps = R.NumeroRps = issdsf::TextoPDSF(c, "NumeroRPS");
      s.SerieRps = R.SerieRps = issdsf::TextoPDSF(c, "SerieRPS");
      // The link may still contain "&amp;" after parsing, when the reply escaped it twice; it is
      // turned back into "&" so that the address can be opened.
      s.Link = SubstituirTexto(issdsf::TextoPDSF(c, "URLNotaFiscal"), "&amp;", "&");
    }
  });
}

// --- query by RPS ----------------------------------------------------------------------------

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  if (R.SerieRps.empty()) {
    R.Erros.Adicionar("X103", issdsf::X103);
    return;
  }
  const TGeralConfNFSe& g = this->RAVeZAZa().Configuracoes().Geral();
  R.ArquivoEnvio =
      Raiz("ReqConsultaNFSeRPS", "ReqConsultaNFSeRPS.xsd",
           Cabecalho(issdsf::Elemento("transacao", "false") + issdsf::Elemento("Versao", "1")) +
               "<Lote><RPSConsulta><RPS>" +
               issdsf::Elemento("InscricaoMunicipalPrestador", SomenteNumeros(g.Emitente.InscMun)) +
               issdsf::Elemento("NumeroRPS", R.NumeroRps) +
               issdsf::Elemento("SeriePrestacao", R.SerieRps) + "</RPS></RPSConsulta></Lote>");
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  Analisar(R, "RetornoConsultaNFSeRPS", true, [&](issdsf::No e) {
    // Passing the RPS number makes CarregarNotas refuse a note whose key names another RPS.
    CarregarNotas(R, issdsf::FilhoPDSF(e, "NotasConsultadas"), true, R.NumeroRps);
  });
}

// --- note query ------------------------------------------------------------------------------

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  // A default-constructed date stands for "not filled in".
  if (i.DataInicial == TDateTime()) {
    R.Erros.Adicionar("X115", issdsf::X115);
    return;
  }
  if (i.DataFinal == TDateTime()) {
    R.Erros.Adicionar("X116", issdsf::X116);
    return;
  }
  // Set only once both dates are present, so a refused request leaves Metodo as it was.
  R.Metodo = TMetodo::tmConsultarNFSe;
  const TGeralConfNFSe& g = this->RAVeZAZa().Configuracoes().Geral();
  R.ArquivoEnvio = Raiz("ReqConsultaNotas", "ReqConsultaNotas.xsd",
                        Cabecalho(issdsf::Elemento("InscricaoMunicipalPrestador",
                                                   SomenteNumeros(g.Emitente.InscMun)) +
                                  issdsf::Elemento("dtInicio", issdsf::DataIso(i.DataInicial)) +
                                  issdsf::Elemento("dtFim", issdsf::DataIso(i.DataFinal)) +
                                  issdsf::Elemento("Versao", "1")));
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  // No RPS number is passed, because a query by period may return notes of many RPS, and the
  // numbers are taken from the key elements only.
  Analisar(R, "RetornoConsultaNotas", true,
           [&](issdsf::No e) { CarregarNotas(R, issdsf::FilhoPDSF(e, "Notas"), false); });
}

// --- cancellation ----------------------------------------------------------------------------

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& i = R.InfCancelamento;
  // The checks stop at the first missing value, so the caller gets one error at a time.
  if (i.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (i.CodVerificacao.empty()) {
    R.Erros.Adicionar("X117", nfse_erros::X117);
    return;
  }
  if (i.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  const TGeralConfNFSe& g = this->RAVeZAZa().Configuracoes().Geral();
  R.ArquivoEnvio =
      Raiz("ReqCancelamentoNFSe", "ReqCancelamentoNFSe.xsd",
           Cabecalho(issdsf::Elemento("transacao", "false") + issdsf::Elemento("Versao", "1")) +
               "<Lote><Nota>" +
               issdsf::Elemento("InscricaoMunicipalPrestador", SomenteNumeros(g.Emitente.InscMun)) +
               issdsf::Elemento("NumeroNota", i.NumeroNFSe) +
               issdsf::Elemento("CodigoVerificacao", i.CodVerificacao) +
               issdsf::Elemento("MotivoCancelamento", i.MotCancelamento) + "</Nota></Lote>");
}

template <class C, class W, class L>
void TProvedorDSF<C, W, L>::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // a reply without the cancellation element is no success, nor an error of ours
  Analisar(R, "RetornoCancelamentoNFSe", false, [&](issdsf::No e) {
    // Analisar may hand over the root here, since the element isn't required. Setting Situacao to
    // "false" makes its last line give no success, without an entry in Erros.
    if (e->LocalName() != "RetornoCancelamentoNFSe") {
      R.Situacao = "false";
      return;
    }
    issdsf::No l = issdsf::FilhoPDSF(e, "NotasCanceladas");
    if (!l) return;
    const auto notas = l->Childrens().FindAllAnyNs("Nota");
    if (notas.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
    TNotasFiscais& lista = this->RAVeZAZa().NotasFiscais();
    for (issdsf::No n : notas) {
      const std::string numero = issdsf::TextoPDSF(n, "NumeroNota");
      // The note number decides when the reply gives one; the RPS number serves only as a
      // fallback.
      TNotaFiscal* alvo = numero.empty() ? lista.FindByRps(issdsf::TextoPDSF(n, "NumeroRPS"))
                                         : lista.FindByNFSe(numero);
      this->GravarXmlNfse(this->CarregarXmlNfse(R, alvo, n->OuterXml()));
    }
  });
}

// The template bodies live in this source file, so other sources can link only the instantiations
// made here. A further client, writer and reader combination needs its own line.
template class TProvedorDSF<TRAZeROVaZWebserviceISSDSF, TNFSeW_ISSDSF, TNFSeR_ISSDSF>;
template class TProvedorDSF<TRAZeROVaZWebserviceSiat, TNFSeW_Siat, TNFSeR_Siat>;

void TRAVeZAZaProviderSiat::DefinirConfiguracao() {
  // The shared settings must come first, as they choose the synchronous mode. Siat's operation
  // table has no row for synchronous sending, so the mode is changed to asynchronous afterwards.
  TProvedorDSF::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "<br >";
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
}

// Creating the provider through the manager depends on this having been called; nothing here
// registers it on its own at program start.
void RegistrarProvedorISSDSF() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSDSF, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSDSF>);
}

void RegistrarProvedorSiat() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSiat, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSiat>);
}
