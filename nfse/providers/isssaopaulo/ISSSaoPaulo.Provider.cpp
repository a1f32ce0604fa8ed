/*
 * Connects the São Paulo service to the general provider: a table of SOAP operations, the
 * configuration, and a pair of methods for most operations, one that builds the request and one
 * that reads the reply. Requests are assembled as text by Elemento, Cabecalho and Raiz, while
 * replies go through Analisar, which collects messages, runs the operation's own step and then
 * settles success. Emission signs a string for each RPS before writing any of them, and queries
 * load the returned notes through CarregarNotas. Problems are added to the response's error list,
 * and the builders then return without a request.
 */
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.Provider.h"

#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace isssaopaulo {
namespace {

inline constexpr const char* X103 = "Série do Rps não informada.";
inline constexpr const char* X111 = "Número do Lote não informado.";
inline constexpr const char* X115 = "Data Inicial não informada.";
inline constexpr const char* X116 = "Data Final não informada.";
inline constexpr const char* X127 = "CNPJ do Tomador não informado.";

using No = const TZUZaXmlNode*;

// Null in gives null out, so a chain such as Cabecalho, InformacoesLote, NumeroLote ends in empty
// text when any link is missing.
No FilhoPSP(No n, const std::string& nome) { return n ? n->Childrens().FindAnyNs(nome) : nullptr; }

std::string TextoPSP(No n, const std::string& nome) {
  No f = FilhoPSP(n, nome);
  return f ? Trim(f->Content()) : "";
}

// The value is escaped, so it must be plain text; nested elements have to be joined by hand or
// their tags would come out as text.
std::string Elemento(const std::string& ANome, const std::string& AValor) {
  return "<" + ANome + ">" + EscaparXml(AValor) + "</" + ANome + ">";
}

// <CNPJ> with 14 digits, else <CPF>.
std::string CpfCnpj(const std::string& ADocumento) {
  // Anything but 14 digits goes out as CPF, an empty document included.
  const std::string d = SomenteNumeros(ADocumento);
  return Elemento(d.size() == 14 ? "CNPJ" : "CPF", d);
}

std::string DataIso(const TDateTime& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
  return b;
}

// Two decimals with ".", the first ".00" taken out: 1500 -> "1500", 1500.5 -> "1500.50".
std::string Total(const TDecimal& v) {
  // Format gives two decimals, so only whole amounts contain ".00": 0 becomes "0", while 1750.5
  // stays 1750.50.
  std::string s = v.Format(2);
  const size_t p = s.find(".00");
  if (p != std::string::npos) s.erase(p, 3);
  return s;
}

// The same number, leading zeros aside.
bool MesmoNumero(const std::string& a, const std::string& b) {
  // The comparison is on text, so length is no limit: 0012 equals 12. A number made only of zeros
  // becomes empty and therefore equals an empty one.
  auto semZeros = [](const std::string& t) {
    const std::string d = Trim(t);
    const size_t i = d.find_first_not_of('0');
    return i == std::string::npos ? std::string() : d.substr(i);
  };
  return semZeros(a) == semZeros(b);
}

// What stands between the RPS document's start tag and its end tag.
std::string ConteudoRps(const std::string& AXml) {
  // The search runs on a lower-case copy but the cut is made in AXml, so lowering the case must
  // keep every byte position. The start tag is passed over up to its closing bracket, attributes
  // included, and the last end tag is taken. If either is missing the result is empty.
  const std::string m = Minusculas(AXml);
  size_t ini = m.find("<rps");
  ini = ini == std::string::npos ? std::string::npos : AXml.find('>', ini);
  const size_t fim = m.rfind("</rps>");
  if (ini == std::string::npos || fim == std::string::npos || fim < ini) return "";
  return AXml.substr(ini + 1, fim - ini - 1);
}

}  // namespace
}  // namespace isssaopaulo

// --- client ----------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Over the default namespace; the provider's batch namespace replaces it (AjustarLinha).
const TLinhaOperacao kISSSaoPaulo[] = {
    {tmRecepcionar,
     {.Elemento = "nfe:EnvioLoteRPSRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/envioLoteRPS",
      .Caminho = {"RetornoXML", "RetornoEnvioLoteRPS"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmTeste,
     {.Elemento = "nfe:TesteEnvioLoteRPSRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/testeenvio",
      .Caminho = {"RetornoXML", "RetornoEnvioLoteRPS"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmGerar,
     {.Elemento = "nfe:EnvioRPSRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/envioRPS",
      .Caminho = {"RetornoXML", "RetornoEnvioRPS"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmConsultarSituacao,
     {.Elemento = "nfe:ConsultaInformacoesLoteRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/consultaInformacoesLote",
      .Caminho = {"RetornoXML", "RetornoInformacoesLote"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmConsultarLote,
     {.Elemento = "nfe:ConsultaLoteRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/consultaLote",
      .Caminho = {"RetornoXML", "RetornoConsulta"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfe:ConsultaNFeRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/consultaNFe",
      .Caminho = {"RetornoXML", "RetornoConsulta"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmConsultarNFSe,
     {.Elemento = "nfe:ConsultaNFeRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/consultaNFe",
      .Caminho = {"RetornoXML", "RetornoConsulta"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfe:ConsultaNFeRecebidasRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/consultaNFeRecebidas",
      .Caminho = {"RetornoXML", "RetornoConsulta"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfe:CancelamentoNFeRequest",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .SoapAction = "http://www.prefeitura.sp.gov.br/nfe/ws/cancelamentoNFe",
      .Caminho = {"RetornoXML", "RetornoCancelamentoNFe"},
      .NameSpaces = {"xmlns:nfe=\"http://www.prefeitura.sp.gov.br/nfe\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSSaoPaulo::Tabela() const {
  return kISSSaoPaulo;
}

// The city's namespace can come from configuration, and both the SOAP action and the declared
// prefix must follow it.
void TRAZeROVaZWebserviceISSSaoPaulo::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const auto& p = FPDFeOwner ? FPDFeOwner->Provider() : nullptr;
  // Without an owner or a provider the values of the table stand as they are.
  if (!p) return;
  const std::string& ns = p->ConfigMsgDados().LoteRps.xmlns;
  // The default namespace is cut off by length, without comparing it, so every SoapAction in the
  // table must begin with exactly that text. What remains is the operation's path, which is put
  // behind the configured namespace.
  AOp.SoapAction = ns + AOp.SoapAction.substr(std::string_view(isssaopaulo::kNameSpace).size());
  // The namespace goes inside a quoted attribute, hence the escaping.
  AOp.NameSpaces = {"xmlns:nfe=\"" + EscaparXml(ns) + "\""};
}

// The reply document comes escaped inside RetornoXML: one level undone, its declaration off.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSSaoPaulo::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderISSSaoPaulo::DefinirConfiguracao() {
  // The general configuration is loaded first; the assignments below then replace parts of it.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  // GerarXml copies this mark into the writer's options.
  g.QuebradeLinha = "|";
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;

  TConfigAssinar& a = ConfigAssinar();
  // The single RPS gets no XML signature, as it carries its own signed string in Assinatura; the
  // requests listed next are the ones signed as documents.
  a.Rps = false;
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe =
      a.CancelarNFSe = a.LoteGerarNFSe = a.ConsultarNFSeServicoTomado = true;
  a.IncluirURI = false;

  // A namespace configured for production is used for both environments; blank text falls back to
  // the built-in one. Raiz, AjustarLinha and the RPS writer read it later from LoteRps.xmlns.
  const std::string& tabela = ConfigWebServices().Producao.NameSpace;
  DefinirNameSpaceUnico(Trim(tabela).empty() ? isssaopaulo::kNameSpace : Trim(tabela));

  TConfigMsgDados& m = ConfigMsgDados();
  m.DadosCabecalho = "1";
  m.UsarNumLoteConsLote = true;
  m.LoteRps.InfElemento = "RPS";
  m.LoteRps.DocElemento = "PedidoEnvioLoteRPS";
  m.ConsultarSituacao.DocElemento = "PedidoInformacoesLote";
  m.ConsultarLote.DocElemento = "PedidoConsultaLote";
  m.ConsultarNFSeRps.DocElemento = "PedidoConsultaNFe";
  // This name is only a starting value: the two note query builders change it for each request.
  m.ConsultarNFSe.DocElemento = "PedidoConsultaNFe";
  m.CancelarNFSe.DocElemento = "PedidoCancelamentoNFe";
  m.GerarNFSe.DocElemento = "PedidoEnvioRPS";
  // These requests have no inner element to name, unlike the batch with its RPS, so the names are
  // emptied.
  for (TDocElement* e : {&m.ConsultarSituacao, &m.ConsultarLote, &m.ConsultarNFSeRps,
                         &m.ConsultarNFSe, &m.CancelarNFSe, &m.GerarNFSe})
    e->InfElemento.clear();

  // The common value has to come before the file names below, or it would overwrite them.
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  // Test and real sending use the same batch document and so the same schema.
  s.Recepcionar = s.Teste = "PedidoEnvioLoteRPS_v01.xsd";
  s.ConsultarSituacao = "PedidoInformacoesLote_v01.xsd";
  s.ConsultarLote = "PedidoConsultaLote_v01.xsd";
  s.ConsultarNFSeRps = s.ConsultarNFSe = "PedidoConsultaNFe_v01.xsd";
  s.ConsultarNFSeServicoTomado = "PedidoConsultaNFePeriodo_v01.xsd";
  s.CancelarNFSe = "PedidoCancelamentoNFe_v01.xsd";
  s.GerarNFSe = "PedidoEnvioRPS_v01.xsd";
  s.Validar = true;
}

// The hash is taken over Windows-1252 bytes, not UTF-8, so an accented letter counts as one byte.
// Exceptions are left to the callers, which turn them into error X801.
std::string TRAVeZAZaProviderISSSaoPaulo::Assinar(const std::string& ACadeia) {
  return RAVeZAZa().SSL().CalcHash(UTF8ParaWin1252(ACadeia), TSSLDgst::dgstSHA1,
                                   TSSLHashOutput::outBase64, true);
}

// The result is valid only for the values the note holds now: changing the number, date, amounts
// or documents afterwards calls for a new signature before the XML is written.
void TRAVeZAZaProviderISSSaoPaulo::CalcularAssinatura(TNFSe& ANFSe) {
  ANFSe.Assinatura = Assinar(isssaopaulo::CadeiaAssinaturaRps(ANFSe));
}

// Takes the registration from the configured issuer, not from a note, since the queries and the
// cancellation may run without one loaded.
std::string TRAVeZAZaProviderISSSaoPaulo::InscricaoPrestador() {
  return isssaopaulo::Inscricao(RAVeZAZa().Configuracoes().Geral().Emitente.InscMun);
}

// The empty xmlns takes this element out of the default namespace that Raiz declares on the root.
// AResto is inserted as markup, so its values must already be escaped, as Elemento does.
std::string TRAVeZAZaProviderISSSaoPaulo::Cabecalho(const std::string& AResto) {
  const std::string& cnpj = RAVeZAZa().Configuracoes().Geral().Emitente.CNPJ;
  return "<Cabecalho xmlns=\"\" Versao=\"1\"><CPFCNPJRemetente>" + isssaopaulo::CpfCnpj(cnpj) +
         "</CPFCNPJRemetente>" + AResto + "</Cabecalho>";
}

// ACorpo goes in unchanged and must be well-formed markup. With no namespace configured the root
// simply has no declaration.
std::string TRAVeZAZaProviderISSSaoPaulo::Raiz(const std::string& ANome,
                                               const std::string& ACorpo) {
  const std::string& ns = ConfigMsgDados().LoteRps.xmlns;
  const std::string decl = ns.empty() ? "" : " xmlns=\"" + EscaparXml(ns) + "\"";
  return "<" + ANome + decl + ">" + ACorpo + "</" + ANome + ">";
}

void TRAVeZAZaProviderISSSaoPaulo::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                           TNFSeWebserviceResponse& R,
                                                           const std::string&, const std::string&) {
  // Looks only at the direct children of ANode and takes errors and alerts in one pass; the last
  // two parameters are not used.
  if (!ANode) return;
  for (int i = 0; i < ANode->Childrens().Count(); ++i) {
    const TZUZaXmlNode& c = ANode->Childrens()[i];
    const bool erro = c.LocalName() == "Erro";
    if (!erro && c.LocalName() != "Alerta") continue;
    const std::string descricao = isssaopaulo::TextoPSP(&c, "Descricao");
    // An alert without a description is dropped, but an error is kept even when empty, because the
    // count of errors decides success.
    if (!erro && descricao.empty()) continue;
    std::string correcao;
    // When the message names an RPS, its number and series go into the correction text, so that in
    // a batch the user can tell which one it concerns.
    if (isssaopaulo::No chave = isssaopaulo::FilhoPSP(&c, "ChaveRPS"))
      correcao = "Numero/Série Rps: " + isssaopaulo::TextoPSP(chave, "NumeroRPS") + "/" +
                 isssaopaulo::TextoPSP(chave, "SerieRPS");
    (erro ? R.Erros : R.Alertas)
        .Adicionar(isssaopaulo::TextoPSP(&c, "Codigo"), descricao, correcao);
  }
}

// The common frame for reading a reply: checks that there is one, parses it, gathers errors and
// alerts, reads Situacao from the header and passes the root to APasso. APasso also runs when the
// city reported errors, so it must cope with missing elements.
template <class F>
void TRAVeZAZaProviderISSSaoPaulo::Analisar(TNFSeWebserviceResponse& R, F APasso) {
  // An empty reply ends here, before any parsing, and APasso is not called.
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    return;
  }
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(R.ArquivoRetorno);
    const TZUZaXmlNode* raiz = d.Root();
    // Thrown inside the try, so it reaches the user as X999 with this text behind the prefix.
    if (!raiz) throw EZEVaVArException(nfse_erros::X201);
    ColetarMensagensRetorno(raiz, R, "", "Erro");
    // A first result, in place while APasso runs; it is worked out again at the end.
    R.Sucesso = R.Erros.Count() == 0;
    if (isssaopaulo::No cab = isssaopaulo::FilhoPSP(raiz, "Cabecalho"))
      R.Situacao = isssaopaulo::TextoPSP(cab, "Sucesso");
    APasso(raiz);
  } catch (const std::exception& e) {
    // Catches parsing failures and also anything APasso throws, such as a problem while loading or
    // storing a note; what APasso had done by then stays.
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  // Counted again because APasso may add errors of its own, as CarregarNotas does with X203, and
  // because the catch adds one.
  R.Sucesso = R.Erros.Count() == 0;
}

// --- emission --------------------------------------------------------------------------------

void TRAVeZAZaProviderISSSaoPaulo::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // Turns the loaded notes into one request. The three checks all run before the return, so the
  // user sees every problem at once.
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (R.ModoEnvio == TmodoEnvio::meLoteSincrono) R.Erros.Adicionar("X001", nfse_erros::X001);
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (notas.Count() > R.MaxRps)
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count()));
  if (R.Erros.Count() > 0) return;

  // every RPS string signed before anything is written: a failure leaves no file behind
  try {
    for (TNotaFiscal& n : notas) CalcularAssinatura(n.NFSe());
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
    return;
  }
  // The batch header needs the earliest and latest issue dates and both totals, so they are
  // gathered in the same loop that writes the notes.
  TDateTime inicio, fim;
  TDecimal servicos, deducoes;
  std::string lista;
  bool primeira = true;
  for (TNotaFiscal& n : notas) {
    // Has to follow the signing loop, because the writer copies the Assinatura the note holds at
    // this moment.
    const std::string xml = PrepararRps(n, false, "");
    const TNFSe& f = n.NFSe();
    // The first note sets both dates; without that, inicio would be compared with its default
    // value. Notes of days 10, 5 and 20 of a month give 5 as start and 20 as end.
    if (primeira || f.DataEmissao < inicio) inicio = f.DataEmissao;
    if (primeira || f.DataEmissao > fim) fim = f.DataEmissao;
    primeira = false;
    servicos += f.Servico.Valores.ValorServicos;
    deducoes += f.Servico.Valores.ValorDeducoes;
    // The writer's own root carries the provider's namespace; only its content is kept and wrapped
    // in an RPS element without one, like the header.
    lista += "<RPS xmlns=\"\">" + isssaopaulo::ConteudoRps(xml) + "</RPS>";
  }
  lista = AjustarQuebraDeLinha(lista, "");

  // A single sending uses a header with the sender alone; dates, count and totals belong only to
  // the batch.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) {
    R.ArquivoEnvio = Raiz("PedidoEnvioRPS", Cabecalho("") + lista);
    return;
  }
  // These elements are joined in the order they will have in the header. Services of 1500 and
  // 250.5 give a total of 1750.50, and no deductions give 0.
  const std::string resto =
      isssaopaulo::Elemento("transacao", notas.Transacao ? "true" : "false") +
      isssaopaulo::Elemento("dtInicio", isssaopaulo::DataIso(inicio)) +
      isssaopaulo::Elemento("dtFim", isssaopaulo::DataIso(fim)) +
      isssaopaulo::Elemento("QtdRPS", std::to_string(notas.Count())) +
      isssaopaulo::Elemento("ValorTotalServicos", isssaopaulo::Total(servicos)) +
      isssaopaulo::Elemento("ValorTotalDeducoes", isssaopaulo::Total(deducoes));
  R.ArquivoEnvio = Raiz("PedidoEnvioLoteRPS", Cabecalho(resto) + lista);
}

void TRAVeZAZaProviderISSSaoPaulo::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // Reads the batch number and date from the header, then hands each returned key to the loaded
  // note it belongs to.
  Analisar(R, [&](isssaopaulo::No raiz) {
    isssaopaulo::No cab = isssaopaulo::FilhoPSP(raiz, "Cabecalho");
    isssaopaulo::No info = isssaopaulo::FilhoPSP(cab, "InformacoesLote");
    const std::string lote = isssaopaulo::TextoPSP(info, "NumeroLote");
    // Replaced only when the reply brings a number, so a reply without one keeps what the response
    // already had.
    if (!lote.empty()) R.NumeroLote = lote;
    if (isssaopaulo::No d = isssaopaulo::FilhoPSP(info, "DataEnvioLote"))
      R.Data = ConteudoNodePorTipo(d, TZUZaTipoCampo::tcDatHor).AsDateTime();
    // the city answers with the key of each note it issued: number and verification code go to
    // the note of that RPS at once (the first key also to the response)
    bool primeira = true;
    for (int i = 0; i < raiz->Childrens().Count(); ++i) {
      const TZUZaXmlNode& c = raiz->Childrens()[i];
      if (c.LocalName() != "ChaveNFeRPS") continue;
      isssaopaulo::No rps = isssaopaulo::FilhoPSP(&c, "ChaveRPS");
      isssaopaulo::No nfe = isssaopaulo::FilhoPSP(&c, "ChaveNFe");
      const std::string numeroRps = isssaopaulo::TextoPSP(rps, "NumeroRPS");
      const std::string numero = isssaopaulo::TextoPSP(nfe, "NumeroNFe");
      const std::string codigo = isssaopaulo::TextoPSP(nfe, "CodigoVerificacao");
      // The response has room for one note only, so it takes the first key, whether or not a
      // loaded note matches it.
      if (primeira) {
        R.SerieRps = isssaopaulo::TextoPSP(rps, "SerieRPS");
        R.NumeroRps = numeroRps;
        R.NumeroNota = numero;
        R.CodigoVerificacao = codigo;
        primeira = false;
      }
      // The search is by number alone, and an empty number is not searched for.
      TNotaFiscal* nota =
          numeroRps.empty() ? nullptr : RAVeZAZa().NotasFiscais().FindByRps(numeroRps);
      const std::string serie = isssaopaulo::TextoPSP(rps, "SerieRPS");
      // The series is checked afterwards, and only when both sides have one: reply A against note
      // B is skipped, but a note without a series is accepted.
      if (!nota || (!serie.empty() && !nota->NFSe().IdentificacaoRps.Serie.empty() &&
                    Trim(nota->NFSe().IdentificacaoRps.Serie) != serie))
        continue;
      TNFSe& n = nota->NFSe();
      n.Numero = numero;
      n.CodigoVerificacao = codigo;
      if (!lote.empty()) n.NumeroLote = lote;
      // The registration the city returned replaces the note's, but an empty one does not erase
      // it.
      if (const std::string im = isssaopaulo::TextoPSP(nfe, "InscricaoPrestador"); !im.empty())
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = im;
    }
  });
}

// --- batch status and batch query --------------------------------------------------------------

void TRAVeZAZaProviderISSSaoPaulo::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  // The batch number is the one thing the caller must give; the issuer's registration comes from
  // the configuration.
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", isssaopaulo::X111);
    return;
  }
  R.ArquivoEnvio =
      Raiz("PedidoInformacoesLote",
           Cabecalho(isssaopaulo::Elemento("NumeroLote", R.NumeroLote) +
                     isssaopaulo::Elemento("InscricaoPrestador", InscricaoPrestador())));
}

void TRAVeZAZaProviderISSSaoPaulo::AnalisarRetornoConsultaSituacao(
    TNFSeConsultaSituacaoResponse& R) {
  // The status itself is set by Analisar from the header's Sucesso; this step only refreshes the
  // batch number when the reply carries one.
  Analisar(R, [&](isssaopaulo::No raiz) {
    isssaopaulo::No cab = isssaopaulo::FilhoPSP(raiz, "Cabecalho");
    const std::string lote =
        isssaopaulo::TextoPSP(isssaopaulo::FilhoPSP(cab, "InformacoesLote"), "NumeroLote");
    if (!lote.empty()) R.NumeroLote = lote;
  });
}

// Unlike the status request, this one sends the batch number without the issuer's registration.
void TRAVeZAZaProviderISSSaoPaulo::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", isssaopaulo::X111);
    return;
  }
  R.ArquivoEnvio =
      Raiz("PedidoConsultaLote", Cabecalho(isssaopaulo::Elemento("NumeroLote", R.NumeroLote)));
}

// Loads the notes of a reply into the collection. ARps and ANota are filters: an empty one accepts
// every note, and a filled one must match by number, leading zeros aside.
void TRAVeZAZaProviderISSSaoPaulo::CarregarNotas(TNFSeWebserviceResponse& R,
                                                 const TZUZaXmlNode* ARaiz, const std::string& ARps,
                                                 const std::string& ANota) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  bool alguma = false;
  std::string outra;  // the first note of the reply that was not asked for
  for (int i = 0; i < ARaiz->Childrens().Count(); ++i) {
    const TZUZaXmlNode& nfe = ARaiz->Childrens()[i];
    if (nfe.LocalName() != "NFe") continue;
    // A note issued without an RPS gives empty text here; a filled RPS filter other than plain
    // zeros then rejects it.
    const std::string rps =
        isssaopaulo::TextoPSP(isssaopaulo::FilhoPSP(&nfe, "ChaveRPS"), "NumeroRPS");
    const std::string numero =
        isssaopaulo::TextoPSP(isssaopaulo::FilhoPSP(&nfe, "ChaveNFe"), "NumeroNFe");
    // the city may answer with several notes: the one asked for is taken, never another
    const bool outroRps = !ARps.empty() && !isssaopaulo::MesmoNumero(ARps, rps);
    const bool outroNumero = !ANota.empty() && !isssaopaulo::MesmoNumero(ANota, numero);
    if (outroRps || outroNumero) {
      // Only the first rejected note is remembered, for the message at the end; the RPS text is
      // preferred when both filters fail.
      if (outra.empty())
        outra = outroRps ? "A NFS-e devolvida é do RPS " + rps + ", não do RPS " + ARps + "."
                         : "A NFS-e devolvida é a " + numero + ", não a " + ANota + ".";
      continue;
    }
    alguma = true;
    // A loaded note is looked for by RPS number first and by note number only if that fails, so a
    // note already in memory is updated. With neither found, CarregarXmlNfse gets a null pointer.
    TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
    if (!nota && !numero.empty()) nota = notas.FindByNFSe(numero);
    TNotaFiscal& carregada = CarregarXmlNfse(R, nota, nfe.OuterXml());
    GravarXmlNfse(carregada);
    // The first note accepted fills the response, unless it already has a note number.
    if (R.NumeroNota.empty()) {
      R.NumeroNota = carregada.NFSe().Numero;
      R.CodigoVerificacao = carregada.NFSe().CodigoVerificacao;
    }
  }
  // Reached with no note accepted, whether the reply had none or only others; in the second case
  // outra explains which came back. Rejected notes are not reported when at least one was
  // accepted.
  if (!alguma) R.Erros.Adicionar("X203", nfse_erros::X203, outra);
}

void TRAVeZAZaProviderISSSaoPaulo::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // No filter is given, because every note of the batch is wanted.
  Analisar(R, [&](isssaopaulo::No raiz) { CarregarNotas(R, raiz); });
}

// --- note queries ------------------------------------------------------------------------------

void TRAVeZAZaProviderISSSaoPaulo::MontarPedidoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  // Number and series are both part of the RPS key, so both are required; the first one missing
  // ends the build.
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  if (R.SerieRps.empty()) {
    R.Erros.Adicionar("X103", isssaopaulo::X103);
    return;
  }
  R.ArquivoEnvio =
      Raiz("PedidoConsultaNFe",
           Cabecalho("") + "<Detalhe xmlns=\"\"><ChaveRPS>" +
               isssaopaulo::Elemento("InscricaoPrestador", InscricaoPrestador()) +
               isssaopaulo::Elemento("SerieRPS", R.SerieRps) +
               isssaopaulo::Elemento("NumeroRPS", R.NumeroRps) + "</ChaveRPS></Detalhe>");
}

void TRAVeZAZaProviderISSSaoPaulo::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  // Only notes with the requested RPS number are accepted, so 0012 in the request still matches 12
  // in the reply.
  Analisar(R, [&](isssaopaulo::No raiz) { CarregarNotas(R, raiz, R.NumeroRps); });
}

// One entry point for two requests: services taken go to their own builder, and everything else is
// a query by note number.
void TRAVeZAZaProviderISSSaoPaulo::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  if (R.InfConsultaNFSe.tpConsulta == TtpConsulta::tcServicoTomado) {
    MontarPedidoConsultaNFSeServicoTomado(R);
    return;
  }
  // a range asks for its first note
  if (R.InfConsultaNFSe.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  // The method recorded here tells AnalisarRetornoConsultaNFSe whether to filter by number.
  R.Metodo = TMetodo::tmConsultarNFSe;
  // Set on every call because the services-taken query changes the same shared setting; otherwise
  // a query by number made after it would be signed under the wrong root.
  ConfigMsgDados().ConsultarNFSe.DocElemento = "PedidoConsultaNFe";
  R.ArquivoEnvio = Raiz("PedidoConsultaNFe",
                        Cabecalho("") + "<Detalhe xmlns=\"\"><ChaveNFe>" +
                            isssaopaulo::Elemento("InscricaoPrestador", InscricaoPrestador()) +
                            isssaopaulo::Elemento("NumeroNFe", R.InfConsultaNFSe.NumeroIniNFSe) +
                            "</ChaveNFe></Detalhe>");
}

void TRAVeZAZaProviderISSSaoPaulo::MontarPedidoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  // Checked on the digits, so a document made only of punctuation counts as missing. Document,
  // start date and end date are tested in turn, and only the first one missing is reported.
  if (SomenteNumeros(i.CNPJTomador).empty()) {
    R.Erros.Adicionar("X127", isssaopaulo::X127);
    return;
  }
  if (i.DataInicial.IsZero()) {
    R.Erros.Adicionar("X115", isssaopaulo::X115);
    return;
  }
  if (i.DataFinal.IsZero()) {
    R.Erros.Adicionar("X116", isssaopaulo::X116);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
  // the note query's signing step signs under this root
  ConfigMsgDados().ConsultarNFSe.DocElemento = "PedidoConsultaNFePeriodo";
  // The document element stands inside CPFCNPJ, so it is joined as markup instead of passing
  // through Elemento, which would escape it. One request asks for one page; moving to the next is
  // left to the caller.
  const std::string resto = "<CPFCNPJ>" + isssaopaulo::CpfCnpj(i.CNPJTomador) + "</CPFCNPJ>" +
                            isssaopaulo::Elemento("dtInicio", isssaopaulo::DataIso(i.DataInicial)) +
                            isssaopaulo::Elemento("dtFim", isssaopaulo::DataIso(i.DataFinal)) +
                            isssaopaulo::Elemento("NumeroPagina", std::to_string(i.Pagina));
  R.ArquivoEnvio = Raiz("PedidoConsultaNFePeriodo", Cabecalho(resto));
}

void TRAVeZAZaProviderISSSaoPaulo::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  // A query by number must yield that note only, while a query by period accepts all notes on the
  // page, so its filter stays empty.
  const bool porNumero = R.Metodo == TMetodo::tmConsultarNFSe;
  Analisar(R, [&](isssaopaulo::No raiz) {
    CarregarNotas(R, raiz, "", porNumero ? R.InfConsultaNFSe.NumeroIniNFSe : "");
  });
}

// --- cancellation ------------------------------------------------------------------------------

void TRAVeZAZaProviderISSSaoPaulo::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // A cancellation carries a signed string of its own inside the request, apart from the XML
  // signature configured for the whole document.
  const std::string& numero = R.InfCancelamento.NumeroNFSe;
  if (numero.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  std::string assinatura;
  try {
    // Signed before the request is put together, so a failure adds X801 and leaves ArquivoEnvio
    // untouched.
    assinatura = Assinar(isssaopaulo::CadeiaAssinaturaCancelamento(
        RAVeZAZa().Configuracoes().Geral().Emitente.InscMun, numero));
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
    return;
  }
  // The number goes out here as bare digits, while the signed string pads it: 1234 in the XML is
  // 000000001234 in the string. Both come from the same field, as does the registration from the
  // same issuer setting.
  R.ArquivoEnvio = Raiz(
      "PedidoCancelamentoNFe",
      Cabecalho(isssaopaulo::Elemento("transacao", "false")) + "<Detalhe xmlns=\"\"><ChaveNFe>" +
          isssaopaulo::Elemento("InscricaoPrestador", InscricaoPrestador()) +
          isssaopaulo::Elemento("NumeroNFe", SomenteNumeros(numero)) + "</ChaveNFe>" +
          isssaopaulo::Elemento("AssinaturaCancelamento", assinatura) + "</Detalhe>");
}

void TRAVeZAZaProviderISSSaoPaulo::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The step is empty because a cancellation reply has nothing to load: success is simply the
  // absence of errors, which Analisar settles.
  Analisar(R, [](isssaopaulo::No) {});
}

// Must run before this provider is requested from the manager, which gets a creation function here
// and not an instance.
void RegistrarProvedorISSSaoPaulo() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSSaoPaulo, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSSaoPaulo>);
}
