/*
 * Connects the SmarAPD services to the library: a web service client and a provider for its own
 * layout, and a pair for each of ABRASF 2.03 and 2.04. For the own layout the provider builds the
 * message text, the client escapes it and sends it with the credentials through Chamar, and the
 * provider then takes receipt, notes and errors from the reply. Sending is asynchronous: the
 * emission yields a receipt number, which the batch query needs to fetch the notes. The ABRASF
 * versions mostly set options and operation tables for the shared classes.
 * RegistrarProvedoresSmarAPD ties each version to its provider.
 */
#include "nfse/providers/smarapd/SmarAPD.Provider.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace smarapd {

// The steps must keep this order, since each changes the bytes the digest is taken of: "senha1"
// becomes "SENHA1", then Windows-1252, then SHA-1, then Base64. The 20 digest bytes are encoded as
// they are, not as hexadecimal digits, which gives 28 characters.
std::string HashSenha(const std::string& ASenha) {
  std::string t = ASenha;
  // Only the letters a to z are raised. The bytes of an accented letter in UTF-8 lie outside that
  // range and stay unchanged.
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // An accented letter such as "é" becomes one byte here instead of two, which changes the digest
  // of a password that has one.
  const std::string bytes = UTF8ParaWin1252(t);
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha1(), nullptr) != 1)
    throw EZEVaVArException("Erro ao calcular o SHA-1 da senha.");
  // The length is passed explicitly because a digest may contain zero bytes, which would end a
  // plain C string early.
  return CodificarBase64(std::string(reinterpret_cast<const char*>(d), n));
}

namespace {

using proprio::Filho;
using proprio::No;
using proprio::Texto;

// "dd/mm/yyyy".
std::string DataBr(const TDateTime& AData) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", AData.Day(), AData.Month(), AData.Year());
  return buf;
}

}  // namespace
}  // namespace smarapd

// --- client ------------------------------------------------------------------------------------

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSmarAPD::PassosLimpeza() const {
  // The escape stands before the declaration and the blanks between tags, as an inner document
  // that is still escaped shows no tags to clean.
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags};
}

// The user name may hold characters special to XML and is escaped; the digest is Base64, whose
// alphabet has none, so it goes in as it is.
std::string TRAZeROVaZWebserviceSmarAPD::MontarCredenciais() const {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return "<cpfUsuario>" + EscaparXml(e.WSUser) + "</cpfUsuario><hashSenha>" +
         smarapd::HashSenha(e.WSSenha) + "</hashSenha>";
}

// The common way of the three operations: it wraps credentials and content, in that order, in the
// prefixed operation element, for example sil:nfdSaida, and sends it. AConteudo must already be
// escaped where needed, because it is joined in unchanged.
std::string TRAZeROVaZWebserviceSmarAPD::Chamar(const std::string& AOperacao,
                                                const std::string& AConteudo,
                                                const std::string& AMSG) {
  // Keeps the message as built, before the escaping and without the credentials.
  FPMsgOrig = AMSG;
  // the digest goes in every call: the body carries a credential
  FPCredenciaisNoCorpo = true;
  const std::string corpo = "<sil:" + AOperacao + " xmlns:sil=\"" + smarapd::kServico + "\">" +
                            MontarCredenciais() + AConteudo + "</sil:" + AOperacao + ">";
  std::string r = Executar("", corpo, {}, {});
  // A reply that counts as empty is turned into an empty string, so the callers see one form of
  // "no answer".
  return ResultadoVazio(r) ? std::string() : r;
}

// The message goes escaped, "&" first: what the server unescapes is the message as built.
std::string TRAZeROVaZWebserviceSmarAPD::Recepcionar(const std::string&, const std::string& AMSG) {
  return Chamar("nfdEntrada", "<nfd>" + EscaparConteudo(AMSG) + "</nfd>", AMSG);
}

std::string TRAZeROVaZWebserviceSmarAPD::ConsultarLote(const std::string&,
                                                       const std::string& AMSG) {
  // The registration goes in an element of its own beside the receipt. The outer recibo belongs to
  // the operation and holds, as escaped text, the recibo built by MontarPedidoConsultaLoteRps, so
  // the double name is intended.
  const std::string im = EscaparXml(FPConfiguracoes->Geral().Emitente.InscMun);
  return Chamar("nfdSaida",
                "<inscricaoMunicipal>" + im + "</inscricaoMunicipal><recibo>" +
                    EscaparConteudo(AMSG) + "</recibo>",
                AMSG);
}

std::string TRAZeROVaZWebserviceSmarAPD::Cancelar(const std::string&, const std::string& AMSG) {
  // As in the sending, the outer nfd is the parameter of the operation, and the nfd of the request
  // travels inside it as escaped text.
  return Chamar("nfdEntradaCancelar", "<nfd>" + EscaparConteudo(AMSG) + "</nfd>", AMSG);
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderSmarAPD::DefinirConfiguracao() {
  // The base settings come first, because the assignments below replace some of them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  // The reply to a batch brings a receipt, not the notes; AnalisarRetornoEmite keeps its number as
  // the protocol for the later query.
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;

  TConfigAssinar& a = ConfigAssinar();
  // The batch and the cancellation are marked for signing; the single RPS is not named here.
  a.LoteRps = a.CancelarNFSe = true;
  a.IncluirURI = false;

  DefinirNameSpaceUnico(smarapd::kServico);
  TConfigMsgDados& m = ConfigMsgDados();
  m.LoteRps.InfElemento = "nfd";
  m.LoteRps.DocElemento = "tbnfd";
  // MontarPedidoCancelaNFSe builds its nfd without a namespace, so the cancellation gets none.
  // This stands after the call that sets the common namespace, which could otherwise put it back.
  m.CancelarNFSe.xmlns.clear();
  m.CancelarNFSe.InfElemento = "nfdEntradaCancelar";
  m.CancelarNFSe.DocElemento = "nfd";

  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "WSEntradaNfd.xsd";
  s.ConsultarLote = "WSSaidaNfd.xsd";
  s.CancelarNFSe = "WSEntradaCancelar.xsd";
  // The schema names above are set, but validation is switched off for this layout.
  s.Validar = false;
}

std::string TRAVeZAZaProviderSmarAPD::AjustarTagRps(const std::string& AXml) {
  // The writer declares the service namespace on the nfd; it is taken off here by element name, so
  // the tag has to stay in step with GerarXml.
  return proprio::ElementoSemNamespace(AXml, "nfd");
}

void TRAVeZAZaProviderSmarAPD::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  // All the RPS of the batch go side by side in one tbnfd, the document element named in the
  // configuration.
  R.ArquivoEnvio = "<tbnfd>" + P.Xml + "</tbnfd>";
}

// Takes errors in two shapes, checked for each return element: free text containing "Erro:", or a
// Codigo with its Descricao. It only adds to R.Erros and decides nothing, so the callers run it
// first and then judge the reply themselves.
void TRAVeZAZaProviderSmarAPD::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                       TNFSeWebserviceResponse& R,
                                                       const std::string&, const std::string&) {
  for (smarapd::No item : proprio::Filhos(ANode, "return")) {
    const std::string texto = item->Content();
    if (texto.find("Erro:") != std::string::npos) {
      // The message may sit in a second return inside the first. That inner text is preferred, and
      // the outer text serves when there is none; the code stays empty either way.
      smarapd::No dentro = smarapd::Filho(item, "return");
      R.Erros.Adicionar("", Trim(dentro ? dentro->Content() : texto));
      continue;
    }
    const std::string codigo = smarapd::Texto(item, "Codigo");
    const std::string descricao = smarapd::Texto(item, "Descricao");
    // Both parts are required, so an element with only a code or only a description is not taken
    // as an error.
    if (!codigo.empty() && !descricao.empty()) R.Erros.Adicionar(codigo, descricao);
  }
}

void TRAVeZAZaProviderSmarAPD::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemProtocolo, [&](smarapd::No raiz) {
    // Errors are collected before the receipt is looked for, so they are kept even when there is
    // no receipt.
    ColetarMensagensRetorno(raiz, R, "", "");
    smarapd::No recibo =
        smarapd::Filho(smarapd::Filho(smarapd::Filho(raiz, "return"), "nfd"), "recibo");
    if (!recibo) return false;
    R.Protocolo = smarapd::Texto(recibo, "codrecibo");
    R.Data = proprio::Data(recibo, "datahora", TZUZaTipoCampo::tcDatVcto);
    // a refused receipt is a failure even without a message; an accepted one does not
    // outweigh the server's error lines
    if (smarapd::Texto(recibo, "Sucesso") == "N") {
      // The general refusal is added only when the server gave no reason of its own, which keeps
      // its specific message from being joined by a vague one.
      if (R.Erros.Count() == 0)
        R.Erros.Adicionar(smarapd::kLoteRecusado.Codigo, smarapd::kLoteRecusado.Descricao);
      return false;
    }
    // A receipt without a number is no success, since the batch could not be queried afterwards.
    return !R.Protocolo.empty();
  });
}

void TRAVeZAZaProviderSmarAPD::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // Without the receipt number there is nothing to ask for: the error is recorded and ArquivoEnvio
  // is left as it was.
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  R.ArquivoEnvio = "<recibo>" + proprio::Tag("codrecibo", R.Protocolo) + "</recibo>";
}

// Separates three cases: a reply without the expected structure raises, a reply without any tbnfd
// is recorded as error X203, and a tbnfd whose data set has no NOTA_FISCAL is skipped. The result
// is true once at least one note was loaded.
void TRAVeZAZaProviderSmarAPD::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](smarapd::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    smarapd::No ret = smarapd::Filho(raiz, "return");
    if (!ret) throw std::runtime_error("Elemento return não encontrado.");
    const std::vector<smarapd::No> lista = proprio::Filhos(ret, "tbnfd");
    if (lista.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    bool alguma = false;
    for (smarapd::No tbnfd : lista) {
      smarapd::No ds = smarapd::Filho(smarapd::Filho(tbnfd, "nfdok"), "NewDataSet");
      if (!ds) throw std::runtime_error("Elemento nfdok/NewDataSet não encontrado.");
      smarapd::No nota = smarapd::Filho(ds, "NOTA_FISCAL");
      if (!nota) continue;
      // Every note overwrites the number, so after several notes R.NumeroNota holds the last one.
      R.NumeroNota = smarapd::Texto(nota, "NumeroNota");
      // The RPS number links the returned note to the one that was sent.
      TNotaFiscal* n = RAVeZAZa().NotasFiscais().FindByRps(smarapd::Texto(nota, "NumeroRps"));
      // The whole tbnfd is handed on, not just NOTA_FISCAL, because the reader tells an issued
      // note by its document element and looks for the data from there down.
      GravarXmlNfse(CarregarXmlNfse(R, n, tbnfd->OuterXml()));
      alguma = true;
    }
    return alguma;
  });
}

void TRAVeZAZaProviderSmarAPD::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  // The number is checked before the reason, and the first one missing ends the method, so a
  // request lacking both reports only X108.
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  const TConfiguracoesNFSe& cfg = RAVeZAZa().Configuracoes();
  const TEmitenteConfNFSe& e = cfg.Geral().Emitente;
  // the day of the request, on the issuer's clock
  const TDateTime hoje =
      DataHoraAtualDaSiglaUF(e.DadosEmitente.UF, cfg.WebServices().TimeZoneConf());
  // Only the digits of the registration are sent. The date goes as day, month and year, for
  // example "05/03/2024", while the number and the reason are taken as the caller gave them.
  R.ArquivoEnvio = "<nfd>" + proprio::Tag("inscricaomunicipalemissor", SomenteNumeros(e.InscMun)) +
                   proprio::Tag("numeronf", c.NumeroNFSe) +
                   proprio::Tag("motivocancelamento", c.MotCancelamento) +
                   proprio::Tag("datacancelamento", smarapd::DataBr(hoje)) + "</nfd>";
}

void TRAVeZAZaProviderSmarAPD::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](smarapd::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    // True says only that a return element came; what the server complained about is already in
    // R.Erros.
    return smarapd::Filho(raiz, "return") != nullptr;
  });
}

namespace smarapd {
// The reply of every ABRASF 2 call: line breaks, one level of escape, the declaration and the
// blanks between tags go.
const std::vector<TPassoLimpeza> kLimpeza2x = {
    TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
    TPassoLimpeza::EspacosEntreTags};
}  // namespace smarapd

namespace {

using enum TMetodo;

// The ABRASF names with a lower-case initial.
const TLinhaOperacao kSmarAPD203[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:recepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:consultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:consultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:consultarNfsePorFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:consultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:consultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:cancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:gerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:recepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:substituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSmarAPD203::Tabela() const {
  // Every row sends the XML as CDATA in one part named "xml" and finds the answer under return, in
  // the response element of its operation. The table has static storage, so the span stays valid
  // after the call.
  return kSmarAPD203;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSmarAPD203::PassosLimpeza() const {
  // The list is shared with version 2.04, so a change to it alters the cleaning of both.
  return smarapd::kLimpeza2x;
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSmarAPD204::Tabela() const {
  // This version has no table of its own; it uses the common ABRASF request rows, so changes there
  // reach it too.
  return abrasf2outros::LinhasRequestAbrasf();
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSmarAPD204::PassosLimpeza() const {
  return smarapd::kLimpeza2x;
}

void TRAVeZAZaProviderSmarAPD203::DefinirConfiguracao() {
  // The ABRASF defaults are laid down first and then adjusted for this version.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // The query by RPS is signed here, unlike in 2.04, which does not turn that on; 2.04 in turn
  // signs each single RPS.
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.ConsultarNFSeRps = true;
  a.IncluirURI = false;
  // Data version and attribute version are set together, and the schema and its folder below
  // repeat the same "2.03", so the three places must agree.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
  // the service takes a signed query by RPS, which ABRASF's package refuses
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderSmarAPD203::GetSchemaPath() {
  // The schemas come from the folder of the ABRASF package, chosen by the version given here.
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void TRAVeZAZaProviderSmarAPD204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigAssinar& a = ConfigAssinar();
  // Here the single RPS is marked for signing as well as the batch that carries it.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Unlike 2.03, this version does not switch validation off, so it keeps whatever the base
  // configuration set.
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderSmarAPD204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

// One provider identifier covers three layouts, and the version picks the class: 1.00 is SmarAPD's
// own nfd layout, 2.03 and 2.04 are the ABRASF ones. A further version needs its own entry here to
// be found by the manager.
void RegistrarProvedoresSmarAPD() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderSmarAPD>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderSmarAPD203>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderSmarAPD204>);
}
