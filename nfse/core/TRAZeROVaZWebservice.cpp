/*
 * Carries one web service call from request message to reply text over HTTP. Executar drives it:
 * the transport's MontarCorpoRequisicao builds the body, copies are saved, the certificate is
 * checked, the request is sent with retries, and the result is cut out of the reply. The transport
 * classes at the end differ in how they wrap the message (SOAP envelope, plain text, JSON or
 * multipart form) and in the flags and media type they set. The steps share FPCorpo, FPEnvio,
 * FPRetorno and HttpClient, so the body build, which also readies HttpClient, has to come before
 * sending. Service operations of the base class just throw.
 */
#include "nfse/core/TRAZeROVaZWebservice.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "dfe/core/ZEVaVArWebService.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"

namespace {

// Name endings for the saved copies of a request and its reply. Both point to string literals, so
// nobody owns or frees them.
struct TNomesArquivo {
  const char* Env;
  const char* Resp;
};

// The endings follow the stamp of CarimboArquivo: with prefix 123, tmRecepcionar gives 123-env-lot
// for the request and 123-rec for the reply. An empty ending switches saving off, because the
// Gravar methods test it first.
TNomesArquivo NomesDoMetodo(TMetodo m) {
  switch (m) {
    case TMetodo::tmRecepcionar:
      return {"env-lot", "rec"};
    case TMetodo::tmConsultarSituacao:
      return {"con-sit", "sit"};
    case TMetodo::tmConsultarLote:
      return {"con-lot", "lista-nfse-con-lot"};
    case TMetodo::tmConsultarNFSePorRps:
      return {"con-nfse-rps", "comp-nfse"};
    case TMetodo::tmConsultarNFSe:
      return {"con-nfse", "lista-nfse-con"};
    case TMetodo::tmConsultarNFSePorFaixa:
      return {"con-nfse-fai", "lista-nfse-fai"};
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return {"con-nfse-ser-pres", "lista-nfse-ser-pres"};
    case TMetodo::tmConsultarNFSeServicoTomado:
      return {"con-nfse-ser-tom", "lista-nfse-ser-tom"};
    case TMetodo::tmCancelarNFSe:
      return {"ped-can", "can"};
    case TMetodo::tmGerar:
      return {"ger-nfse", "lista-nfse-ger"};
    case TMetodo::tmRecepcionarSincrono:
      return {"env-lot-sinc", "lista-nfse-sinc"};
    case TMetodo::tmSubstituirNFSe:
      return {"ped-sub", "sub"};
    case TMetodo::tmAbrirSessao:
      return {"abr-ses", "ret-abr"};
    case TMetodo::tmFecharSessao:
      return {"fec-ses", "ret-fec"};
    case TMetodo::tmTeste:
      return {"env-lot-teste", "rec-teste"};
    case TMetodo::tmGerarToken:
      return {"ped-token", "ret-token"};
    case TMetodo::tmEnviarEvento:
      return {"env-eve", "eve"};
    case TMetodo::tmConsultarEvento:
      return {"con-eve", "eve"};
    case TMetodo::tmConsultarDFe:
      return {"con-dfe", "dfe"};
    case TMetodo::tmConsultarParam:
      return {"con-param", "param"};
    // These two leave the switch and get the empty pair. As there is no default label, a compiler
    // can warn about a new enumerator that has no case here.
    case TMetodo::tmGerarLote:
    case TMetodo::tmTodos:
      break;
  }
  return {"", ""};
}

// A cheap test for both angle brackets, without regard to order or structure. A text that passes
// may still fail to parse, so code that relies on it must be ready for the parser's exception.
bool EhXml(const std::string& s) {
  return s.find('<') != std::string::npos && s.find('>') != std::string::npos;
}

// "encoding" and, after it, "utf-8" in the first 50 characters, in lower case.
bool DeclaraUTF8(const std::string& s) {
  // substr shortens itself to the text, so fewer than 50 characters are fine. The second search
  // starts at the place of the first, so a utf-8 standing before the word encoding does not count.
  std::string ini = Minusculas(s.substr(0, 50));
  size_t e = ini.find("encoding");
  return e != std::string::npos && ini.find("utf-8", e) != std::string::npos;
}

// Cuts the XML declaration out of a text unless that declaration says UTF-8. A text with no
// declaration, or with one that is not closed, comes back unchanged. The 2 added to fim steps over
// the closing mark.
std::string SemDeclaracao(const std::string& s) {
  if (DeclaraUTF8(s)) return s;
  size_t ini = s.find("<?");
  if (ini == std::string::npos) return s;
  size_t fim = s.find("?>", ini);
  if (fim == std::string::npos) return s;
  return s.substr(0, ini) + s.substr(fim + 2);
}

// A missing node reads as empty text, which lets VerificarFalhaSoap pass the result of a lookup
// straight in without testing it.
std::string Conteudo(TZUZaXmlNode* n) { return n ? Trim(n->Content()) : ""; }

// Looks by local name among the children of n, whatever their namespace. Callers must expect null
// when there is no match.
TZUZaXmlNode* FilhoLocal(TZUZaXmlNode& n, const std::string& nome) {
  return n.Childrens().FindAnyNs(nome);
}

}  // namespace

// =============================================================================================

TRAZeROVaZWebservice::TRAZeROVaZWebservice(TRAZeROVaZ* AOwner, TMetodo AMetodo,
                                           const std::string& AURL, const std::string& AMethod)
    : FPDFeOwner(AOwner), FPURL(AURL), FPMethod(AMethod), FMetodo(AMetodo) {
  // Without an owner FPConfiguracoes is not set here, so code that reads the settings has to know
  // first that there is an owner.
  if (AOwner) FPConfiguracoes = &AOwner->Configuracoes();
  TNomesArquivo n = NomesDoMetodo(AMetodo);
  FPArqEnv = n.Env;
  FPArqResp = n.Resp;
}

namespace {
// The noreturn mark lets the operations below end without a return statement although they promise
// a string. They fail before any request is built, so an operation a provider offers needs its own
// implementation in a derived class.
[[noreturn]] void NaoImplementado() {
  throw EZEVaVArException("Serviço não implementado para este provedor.");
}
}  // namespace

std::string TRAZeROVaZWebservice::Recepcionar(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarLote(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarSituacao(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarNFSePorRps(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarNFSe(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarNFSePorFaixa(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarNFSeServicoPrestado(const std::string&,
                                                               const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarNFSeServicoTomado(const std::string&,
                                                             const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::Cancelar(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::GerarNFSe(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::RecepcionarSincrono(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::SubstituirNFSe(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::GerarToken(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::AbrirSessao(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::FecharSessao(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::TesteEnvio(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::EnviarEvento(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarEvento(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarDFe(const std::string&, const std::string&) {
  NaoImplementado();
}
std::string TRAZeROVaZWebservice::ConsultarParam(const std::string&, const std::string&) {
  NaoImplementado();
}

std::string TRAZeROVaZWebservice::BaseURL() const {
  if (FPURL.empty()) return "";
  size_t i = FPURL.find("//");
  size_t barra = FPURL.find('/', i == std::string::npos ? 0 : i + 2);
  return barra == std::string::npos ? FPURL : FPURL.substr(0, barra + 1);
}

// --------------------------------------------------------------------------------------------
// Log, errors, secrets

std::string TRAZeROVaZWebservice::MascararSegredos(const std::string& ATexto) const {
  // The owner does the masking; with no owner the text passes through unchanged.
  return FPDFeOwner ? FPDFeOwner->MascararSegredos(ATexto) : ATexto;
}

// The text is masked before it goes anywhere, so both the owner's log and the message display get
// the masked form. The display is used when FazerLog left tratado false, the caller asked for it,
// the settings allow it and a display function is set.
void TRAZeROVaZWebservice::RegistrarLog(const std::string& AMsg, bool Exibir) {
  if (AMsg.empty() || !FPDFeOwner) return;
  std::string msg = MascararSegredos(AMsg);
  bool tratado = false;
  FPDFeOwner->FazerLog(msg, tratado);
  if (!tratado && Exibir && FPConfiguracoes->WebServices().Visualizar() &&
      TDFeWebService::ExibirMensagem)
    TDFeWebService::ExibirMensagem(msg);
}

// With no owner the exception is thrown here with the text as given. With one, the masked text
// goes to the owner's GerarException, which decides how the error is raised.
void TRAZeROVaZWebservice::LevantarErro(const std::string& AMsg) {
  if (!FPDFeOwner) throw EZEVaVArException(AMsg);
  FPDFeOwner->GerarException(MascararSegredos(AMsg));
}

// Goes through the other overload so that the text of E is masked together with AMsg.
void TRAZeROVaZWebservice::LevantarErro(const std::string& AMsg, const std::exception& E) {
  LevantarErro(AMsg + "\r\n" + E.what());
}

// The value is trimmed before the test, so a user name of blanks counts as missing, and callers
// send the trimmed form.
std::string TRAZeROVaZWebservice::UsuarioObrigatorio() {
  std::string u = Trim(FPConfiguracoes->Geral().Emitente.WSUser);
  if (u.empty())
    LevantarErro("O provedor " + FPConfiguracoes->Geral().xProvedor() +
                 " necessita que a propriedade: Configuracoes.Geral.Emitente.WSUser seja "
                 "informada.");
  return u;
}

// Works like UsuarioObrigatorio: blanks at either end of the password are dropped and do not reach
// the request.
std::string TRAZeROVaZWebservice::SenhaObrigatoria() {
  std::string s = Trim(FPConfiguracoes->Geral().Emitente.WSSenha);
  if (s.empty())
    LevantarErro("O provedor " + FPConfiguracoes->Geral().xProvedor() +
                 " necessita que a propriedade: Configuracoes.Geral.Emitente.WSSenha seja "
                 "informada.");
  return s;
}

// --------------------------------------------------------------------------------------------
// Files

std::string PrefixoArquivoNFSe(const std::string& ATexto) {
  // Drops blanks, brackets, commas, hyphens, dots and slashes: 123/45-A becomes 12345A. The result
  // can be empty, so CarimboArquivo still has to check it as a file name.
  std::string r;
  for (char c : ATexto)
    if (std::string(" (),-./").find(c) == std::string::npos) r += c;
  return r;
}

std::string TRAZeROVaZWebservice::CarimboArquivo() {
  // A batch number or protocol names the files. One that cannot name a file is refused: the log
  // says so, and the call's files are named by the time, as without a prefix.
  if (!Prefixo.empty()) {
    const std::string p = PrefixoArquivoNFSe(Prefixo);
    if (NomeArquivoValido(p)) return p;
    if (!FPrefixoRecusado) RegistrarLog("Nome de arquivo inválido: " + ValorParaMensagem(p));
    FPrefixoRecusado = true;  // once a call
  }
  // The time is read anew at each call, so without a usable prefix the request and reply copies of
  // one call can carry different stamps.
  TDateTime agora = TDateTime::Now();  // machine clock: a file name
  int a, m, d, h, n, s, ms;
  agora.DecodeDate(a, m, d);
  agora.DecodeTime(h, n, s, ms);
  char buf[32];
  // Fourteen digits, year first and zero-padded, so names sort by time. Milliseconds are dropped,
  // so two stamps within the same second are equal.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", a, m, d, h, n, s);
  return buf;
}

// A folder inside NomeArquivo wins over Pasta: a/b.txt with Pasta c is written to a, while plain
// b.txt goes to c. The parameter Conteudo hides the helper function of the same name in this
// method.
bool TRAZeROVaZWebservice::GravarArquivoTexto(const std::string& NomeArquivo,
                                              const std::string& Conteudo,
                                              const std::string& Pasta) {
  std::filesystem::path p(NomeArquivo);
  std::string nome = p.filename().string();
  // The file name part is empty for an empty text and for a path that ends in a separator, such as
  // a/.
  if (Trim(nome).empty()) LevantarErro("Erro ao salvar.\r\nNome de arquivo não informado");
  std::string dir = p.has_parent_path() ? p.parent_path().string() : Pasta;
  return FPDFeOwner->GravarCopia(dir, nome, Conteudo, TFormatoCopia::fcTexto);
}

// A text that is not XML gets the json extension, whatever it holds. An XML copy loses a
// declaration that does not name UTF-8.
void TRAZeROVaZWebservice::GravarCopia(const std::string& ANome, const std::string& ATexto,
                                       bool AXml) {
  if (AXml)
    FPDFeOwner->GravarCopia(Path, ANome + ".xml", SemDeclaracao(ATexto), TFormatoCopia::fcXml);
  else
    GravarArquivoTexto(ANome + ".json", ATexto, Path);
}

// Two settings act on their own: Geral saves the bare message, WebServices saves the whole
// envelope with -soap added to the name. The stamp is taken once so that both files share it even
// if the clock moves on. The message decides the format of both, so an envelope around a message
// that is not XML is saved as json.
void TRAZeROVaZWebservice::GravarArquivosEnvio(const std::string& AEnvelope,
                                               const std::string& AMensagem) {
  if (FPArqEnv.empty() || !FPDFeOwner) return;
  const bool xml = EhXml(AMensagem);
  const std::string nome = CarimboArquivo() + "-" + FPArqEnv;
  if (FPConfiguracoes->Geral().Salvar()) GravarCopia(nome, AMensagem, xml);
  if (FPConfiguracoes->WebServices().Salvar()) GravarCopia(nome + "-soap", AEnvelope, xml);
}

namespace {
// The reply of a token or session call is the credential itself, which nothing knows to mask
// before it is read: no copy of it is kept.
bool RetornoEhCredencial(TMetodo m) {
  return m == TMetodo::tmGerarToken || m == TMetodo::tmAbrirSessao;
}
}  // namespace

// Keeps the whole reply, before Executar checks or parses it, so a reply that later proves
// unreadable still leaves its copy.
void TRAZeROVaZWebservice::GravarEnvelopeRetorno(const std::string& ARetorno) {
  if (FPArqResp.empty() || !FPDFeOwner || !FPConfiguracoes->WebServices().Salvar()) return;
  if (RetornoEhCredencial(FMetodo)) return;
  GravarCopia(CarimboArquivo() + "-" + FPArqResp + "-soap", ARetorno, EhXml(ARetorno));
}

// Keeps the extracted result under the Geral setting. Executar gets here after a successful
// extraction, so a reply holding a fault has its -soap copy at most.
void TRAZeROVaZWebservice::GravarArquivoRetorno(const std::string& AResultado) {
  if (FPArqResp.empty() || !FPDFeOwner || !FPConfiguracoes->Geral().Salvar()) return;
  if (RetornoEhCredencial(FMetodo)) return;
  GravarCopia(CarimboArquivo() + "-" + FPArqResp, AResultado, EhXml(AResultado));
}

// --------------------------------------------------------------------------------------------
// Request

void TRAZeROVaZWebservice::PrepararClienteHttp() {
  // Sets and clears HttpClient for a new call. Body builders that add headers must do so after
  // this, because the pointer is set here.
  if (!FPDFeOwner) throw EZEVaVArException("Componente RAZeROVaZ não informado");
  // The cast gives null when the configured HTTP class is not a TDFeSSLHttpClass, and the next
  // line turns that into an error.
  HttpClient = dynamic_cast<TDFeSSLHttpClass*>(&FPDFeOwner->SSL().SSLHttpClass());
  if (!HttpClient) throw EZEVaVArException("Biblioteca HTTP não configurada");
  HttpClient->Clear();
}

std::string TRAZeROVaZWebservice::MontarCorpoRequisicao(const std::string& AMensagem,
                                                        const std::string&,
                                                        const std::vector<std::string>&,
                                                        const std::string&) {
  // The plain form: the message is the body, and action, namespaces and header are ignored. Any
  // override must also call PrepararClienteHttp, since the sending steps use HttpClient.
  PrepararClienteHttp();
  return AMensagem;
}

// The key is sent as configured, with no scheme word put before it. The same provider flag makes
// Executar demand https.
void TRAZeROVaZWebservice::IncluirCabecalhosHttp(THeaderList& AHeaders) {
  if (FPDFeOwner && FPDFeOwner->Provider() &&
      FPDFeOwner->Provider()->ConfigGeral().UseAuthorizationHeader)
    AHeaders.Add("Authorization", FPConfiguracoes->Geral().Emitente.WSChaveAutoriz);
}

// Copies the call's address, method, media type and body into the client. It runs again for each
// attempt, after MontarCorpoRequisicao has settled FPMimeType. The body is handed over just when
// the method is exactly POST, in capitals.
void TRAZeROVaZWebservice::AjustarClienteHttp() {
  HttpClient->URL = FPURL;
  HttpClient->Method = FPMethod;
  HttpClient->MimeType = FPMimeType;
  IncluirCabecalhosHttp(HttpClient->HeaderReq());
  if (FPMethod == "POST") HttpClient->SetDataReq(FPCorpo);
}

// Besides checking the date, this tells the SSL layer whether to use the certificate, so it has to
// run before the request is sent. Without a provider the certificate is used.
void TRAZeROVaZWebservice::ChecarVencimentoCertificado() {
  if (!FPDFeOwner) return;
  bool usar = !FPDFeOwner->Provider() || FPDFeOwner->Provider()->ConfigGeral().UseCertificateHTTP;
  FPDFeOwner->SSL().SetUseCertificateHTTP(usar);
  const TCertificadosConf& c = FPConfiguracoes->Certificados();
  bool configurado = !c.NumeroSerie().empty() || !c.DadosPFX().empty() || !c.ArquivoPFX().empty();
  // Leaves before the expiry date is asked for, so a setup that uses no certificate, names none or
  // has the check switched off does not need one to be readable.
  if (!usar || !configurado || !c.VerificarValidade()) return;
  TDateTime venc = FPDFeOwner->SSL().CertDataVenc();
  // The test is strict: at the very moment of expiry the certificate still passes.
  if (TDateTime::Now() > venc) {  // machine clock: the certificate's validity
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", venc.Day(), venc.Month(), venc.Year());
    throw EZEVaVArException(std::string("Data de Validade do Certificado já expirou: ") + buf);
  }
}

void TRAZeROVaZWebservice::RealizarRequisicaoHttp(int& AHttpResultCode, int& AInternalErrorCode) {
  AjustarClienteHttp();
  try {
    // The inner try copies both codes out before the exception leaves, because EnviarComRepeticao
    // hands them to the OnTransmitError handler.
    try {
      HttpClient->Execute();
    } catch (...) {
      AHttpResultCode = HttpClient->HTTPResultCode();
      AInternalErrorCode = HttpClient->InternalErrorCode();
      throw;
    }
    AHttpResultCode = HttpClient->HTTPResultCode();
    AInternalErrorCode = HttpClient->InternalErrorCode();
    // The bytes as received: the XML parser decodes them by their declaration.
    FPRetorno = HttpClient->DataResp();
    int status = HttpClient->HTTPResultCode();
    bool statusOk = status >= 200 && status <= 299;
    // An empty reply is an error even with a good status: 204 without a body ends in the second
    // message, 500 without a body in the first.
    if (FPRetorno.empty()) {
      if (!statusOk) throw EZEVaVArException("Erro HTTP: " + std::to_string(status));
      throw EZEVaVArException("WebService retornou um XML vazio.");
    }
    if (!statusOk) {
      // LevantarExcecaoHttp returns normally when it finds no fault, and then the status is
      // reported by the line below.
      if (EhXml(FPRetorno)) LevantarExcecaoHttp();  // a fault gives its own words
      throw EZEVaVArException("Erro HTTP: " + std::to_string(status));
    }
  } catch (const std::exception& e) {
    // Errors thrown above pass through here too, so they gain the codes, the address and the
    // client's last error in front of their own words. The buffer has room for both labels with
    // two integers of eleven characters each.
    char buf[64];
    std::snprintf(buf, sizeof buf, "Erro Interno: %d\r\nErro HTTP: %d\r\n",
                  HttpClient->InternalErrorCode(), HttpClient->HTTPResultCode());
    throw EZEVaVArException(std::string(buf) + "URL: " + HttpClient->URL + "\r\n" +
                            HttpClient->LastErrorDesc() + "\r\n" + e.what());
  }
}

// Throws when FPRetorno holds a fault and returns otherwise, so the caller needs its own error
// after it.
void TRAZeROVaZWebservice::LevantarExcecaoHttp() {
  TZUZaXmlDocument doc;
  try {
    doc.LoadFromXml(FPRetorno);
  } catch (const EZUZaXmlException&) {
    return;  // not XML after all: the status speaks
  }
  VerificarFalhaSoap(doc);
  // A fault inside the envelope's Body counts too.
  if (TZUZaXmlNode* raiz = doc.Root())
    if (TZUZaXmlNode* body = FilhoLocal(*raiz, "Body")) {
      TZUZaXmlDocument interno;
      if (TZUZaXmlNode* f = FilhoLocal(*body, FPFaultNode)) {
        // VerificarFalhaSoap looks no deeper than the children of the root. Parsing the fault
        // element again as its own document makes it the root, where it is found.
        interno.LoadFromXml(f->OuterXml());
        VerificarFalhaSoap(interno);
      }
    }
}

// Accepts the fault as the root or as a direct child of it, which fits a reply whose envelope was
// already removed. No fault means a plain return.
void TRAZeROVaZWebservice::VerificarFalhaSoap(TZUZaXmlDocument& ADocument) {
  TZUZaXmlNode* raiz = ADocument.Root();
  if (!raiz) return;
  TZUZaXmlNode* falha = raiz->LocalName() == FPFaultNode ? raiz : FilhoLocal(*raiz, FPFaultNode);
  if (!falha) return;
  std::string codigo = Conteudo(FilhoLocal(*falha, FPFaultCodeNode));
  std::string msg = Conteudo(FilhoLocal(*falha, FPFaultMsgNode));
  std::string texto;
  if (!codigo.empty() || !msg.empty()) {
    // A missing half is filled in: a message X without a code gives 999 - X, and code 12 without a
    // message gives 12 - Erro Desconhecido.
    texto = (codigo.empty() ? "999" : codigo) + " - " + (msg.empty() ? "Erro Desconhecido." : msg);
  } else {
    // With neither of the configured nodes filled, the names used by SOAP 1.2 are tried. The
    // separators stay even where a part is empty.
    texto = Conteudo(FilhoLocal(*falha, "Code")) + " - " + Conteudo(FilhoLocal(*falha, "Reason")) +
            " - " + Conteudo(FilhoLocal(*falha, "Detail"));
  }
  throw EZEVaVArException(texto);
}

// Sends until one attempt succeeds or the failure is final. The count starts at 0, so a
// MaxRetentativas of 3 allows up to four sends. Exceptions of other types are not caught here and
// end the call at once.
void TRAZeROVaZWebservice::EnviarComRepeticao(const std::string& ASoapAction) {
  for (int tentativa = 0;; ++tentativa) {
    // Cleared for each attempt so that a reply from a failed one cannot be taken for the next
    // one's.
    FPRetorno.clear();
    int http = 0, interno = 0;
    try {
      if (FPDFeOwner && FPDFeOwner->OnTransmit) {
        // the HTTP client holds the request as it would go (address, method, headers, body)
        // for a handler that sends it itself
        if (HttpClient) AjustarClienteHttp();
        // The handler receives the real body in FPCorpo, because it has to send it, and fills in
        // the reply and both codes. A nonzero interno marks failure here; the HTTP code by itself
        // raises nothing on this path.
        FPDFeOwner->OnTransmit(FPCorpo, FPURL, ASoapAction, FPMimeType, FPRetorno, http, interno);
        if (interno != 0) throw EZEVaVArException("Erro ao Transmitir");
      } else {
        RealizarRequisicaoHttp(http, interno);
      }
      return;
    } catch (EZEVaVArException& e) {
      bool retentar = false, tratado = false;
      if (FPDFeOwner && FPDFeOwner->OnTransmitError)
        FPDFeOwner->OnTransmitError(http, interno, FPURL, FPEnvio, ASoapAction, retentar, tratado);
      if (retentar && tentativa < MaxRetentativas) {
        if (FPDFeOwner && FPDFeOwner->Aguardar) FPDFeOwner->Aguardar(IntervaloRetentativas);
        continue;
      }
      // Treated or not, the call has failed: the caller reports it.
      e.SetTratado(tratado);
      throw;
    }
  }
}

// --------------------------------------------------------------------------------------------
// Reply

std::string TRAZeROVaZWebservice::ObterCorpoSoap(const std::string& ARetorno) {
  // The start tag of an element whose local name is Body (any prefix; unprefixed, any case).
  size_t pos = 0;
  // Walks from one opening bracket to the next. In a closing tag the slash comes first, so its
  // name reads as empty and is passed over.
  while ((pos = ARetorno.find('<', pos)) != std::string::npos) {
    size_t fimNome = ARetorno.find_first_of(" \t\r\n/>", pos + 1);
    if (fimNome == std::string::npos) break;
    std::string nome = ARetorno.substr(pos + 1, fimNome - pos - 1);
    size_t dp = nome.find(':');
    std::string local = dp == std::string::npos ? nome : nome.substr(dp + 1);
    bool eBody = dp == std::string::npos ? TextoIgualSemCaixa(local, "Body") : local == "Body";
    char depois = ARetorno[fimNome];
    if (eBody &&
        (depois == ' ' || depois == '>' || depois == '\t' || depois == '\r' || depois == '\n')) {
      size_t ini = ARetorno.find('>', fimNome);
      if (ini == std::string::npos) break;
      ++ini;
      // Takes the last closing tag of that name, so an element with the same name nested in the
      // content does not cut the body short.
      size_t fim = ARetorno.rfind("</" + nome);
      if (fim == std::string::npos || fim < ini) break;
      std::string corpo = ARetorno.substr(ini, fim - ini);
      // A blank Body gives the whole reply back, as does a reply with no usable Body.
      return Trim(corpo).empty() ? ARetorno : corpo;
    }
    pos = fimNome;
  }
  return ARetorno;
}

// The cleaning step between reply and parser. ObterConteudoRetorno prepares the text both before
// and after it.
std::string TRAZeROVaZWebservice::TratarXmlRetornado(const std::string& ARetorno) {
  return ObterCorpoSoap(ARetorno);
}

bool UrlAbsoluta(const std::string& AURL) {
  const std::string u = Trim(AURL);
  for (const char* esquema : {"https://", "http://"}) {
    const size_t n = std::char_traits<char>::length(esquema);
    if (u.size() > n && TextoIgualSemCaixa(u.substr(0, n), esquema))
      return u[n] != '/' && u[n] != ':' && u[n] != '?' && u[n] != '#';
  }
  return false;
}

// Decodes HTML entities in texts that begin like XML; JSON and other texts come back untouched.
// The byte-order mark and leading blanks are skipped just for this test and are still part of what
// is passed on.
std::string PrepararXmlRetorno(const std::string& ATexto) {
  size_t i = ATexto.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < ATexto.size() && static_cast<unsigned char>(ATexto[i]) <= ' ') ++i;
  if (i >= ATexto.size() || ATexto[i] != '<') return ATexto;
  return DecodificarEntidadesHtml(ATexto);
}

// Each text the parser reads is prepared first: the reply, the result the cleaning left and
// the document a result element holds as text (one level unescaped by the parser itself).
std::string TRAZeROVaZWebservice::ObterConteudoRetorno(
    const std::string& ARetorno, const std::vector<std::string>& AResponseTag) {
  // Order matters: the first preparation lets the cleaning see real tags where they arrived
  // escaped, and the second treats what the cleaning uncovered.
  std::string conteudo = PrepararXmlRetorno(TratarXmlRetornado(PrepararXmlRetorno(ARetorno)));
  if (conteudo.empty()) return "";
  // A result that is not XML, such as JSON, or a call without tag names takes the whole text, and
  // no fault check is made.
  if (!EhXml(conteudo) || AResponseTag.empty()) return conteudo;
  TZUZaXmlDocument doc;
  doc.LoadFromXml(conteudo);
  VerificarFalhaSoap(doc);
  TZUZaXmlNode* raiz = doc.Root();
  if (!raiz) return conteudo;
  TZUZaXmlNode* no = raiz;
  // When the root is named a, the tag names are not applied and the root itself is the result.
  if (raiz->Name() != "a") {
    // The names form a path, one level each. With R and S the walk takes child R of the root, then
    // child S of R. If S is missing, the lookup after the loop gives R; if R is missing too, the
    // root is used.
    for (const std::string& nome : AResponseTag) {
      no = FilhoLocal(*no, nome);
      if (!no) break;
    }
    if (!no) no = FilhoLocal(*raiz, AResponseTag.front());
    if (!no) no = raiz;
  }
  // FUseOuterXml keeps the element's own tags around the result; otherwise its content is
  // returned, prepared again in case it is an escaped document.
  return FUseOuterXml ? no->OuterXml() : PrepararXmlRetorno(no->Content());
}

// The first character after blanks chooses the check. An empty or blank reply passes here without
// an error.
void ConferirTextoRetorno(const std::string& ARetorno) {
  const size_t ini = ARetorno.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return;
  const char c = ARetorno[ini];
  // an XML reply as the note readers take it (a byte-order mark of UTF-8 or UTF-16 included);
  // a PDF or another binary answer is no text to check
  if (c == '<' || c == '\xEF' || c == '\xFF' || c == '\xFE') {
    ConferirBytesXml(ARetorno);
  } else if (c == '{' || c == '[') {
    const size_t nulo = ARetorno.find('\0');
    // Positions are reported from 1, so a null at index 4 is named as position 5.
    if (nulo != std::string::npos)
      throw EZEVaVArException("Erro ao ler o retorno: caractere nulo na posição " +
                              std::to_string(nulo + 1));
  }
}

// Works on the raw reply and gives an empty string when the opening mark is absent. The 14 is the
// length of the closing mark, so both marks stay in the result.
std::string ExtrairHtmlRetorno(const std::string& ARetorno) {
  size_t ini = ARetorno.find("<codigo_html>");
  if (ini == std::string::npos) return "";
  size_t fim = ARetorno.find("</codigo_html>", ini);
  std::string html =
      fim == std::string::npos ? "</codigo_html>" : ARetorno.substr(ini, fim + 14 - ini);
  // Just these three entities are turned back; an escaped ampersand stays as it is.
  html = SubstituirTexto(html, "&lt;", "<");
  html = SubstituirTexto(html, "&gt;", ">");
  return SubstituirTexto(html, "&quot;", "\"");
}

// --------------------------------------------------------------------------------------------

std::string TRAZeROVaZWebservice::Executar(const std::string& SoapAction,
                                           const std::string& Message,
                                           const std::string& SoapHeader,
                                           const std::vector<std::string>& responseTag,
                                           const std::vector<std::string>& namespaces) {
  // This comes first because it readies HttpClient and may change FPMimeType. It also raises the
  // errors for a missing user or password before anything is saved or sent.
  std::string texto = MontarCorpoRequisicao(Message, SoapAction, namespaces, SoapHeader);
  // FPEnvio is the masked text for error handlers, while FPCorpo holds the bytes to send, recoded
  // when the transport asks for Windows-1252.
  FPEnvio = MascararSegredos(texto);
  FPCorpo = FPCorpoWin1252 ? UTF8ParaWin1252(texto) : texto;

  // Nothing that carries a credential leaves over a connection without TLS.
  bool credenciais = FPCredenciaisNoCorpo || FPEnvio != texto;
  if (FPDFeOwner && FPDFeOwner->Provider() &&
      FPDFeOwner->Provider()->ConfigGeral().UseAuthorizationHeader)
    credenciais = true;
  if (credenciais && !TextoIgualSemCaixa(FPURL.substr(0, 8), "https://"))
    throw EZEVaVArException("Credenciais não são enviadas sem criptografia (https): " + FPURL);

  try {
    // Saved before the certificate check and the sending, so a call that fails there still has its
    // request on disk. The bare message comes from the member FPMsgOrig and not from the Message
    // argument, so it must be set before the call.
    GravarArquivosEnvio(texto, FPMsgOrig);
    ChecarVencimentoCertificado();
    EnviarComRepeticao(SoapAction);
    GravarEnvelopeRetorno(FPRetorno);
    // Runs on the received bytes before anything is extracted from them.
    ConferirTextoRetorno(FPRetorno);
    FHtmlRetorno = ExtrairHtmlRetorno(FPRetorno);
    std::string resultado = ObterConteudoRetorno(FPRetorno, responseTag);
    GravarArquivoRetorno(resultado);
    return resultado;
  } catch (const EZEVaVArException& e) {
    // A server's fault or the transport's text may echo a credential; the reply error and the
    // log never show it.
    std::string msg = MascararSegredos(e.what());
    // When masking changes nothing, the original exception goes on. Otherwise a new one is thrown,
    // and its handled mark has to be copied because a new object does not carry it.
    if (msg == e.what()) throw;
    EZEVaVArException mascarada(msg);
    mascarada.SetTratado(e.Tratado());
    throw mascarada;
  }
}

std::string TRAZeROVaZWebservice::Executar(const std::string& SoapAction,
                                           const std::string& Message,
                                           const std::vector<std::string>& responseTag,
                                           const std::vector<std::string>& namespaces) {
  return Executar(SoapAction, Message, "", responseTag, namespaces);
}

// =============================================================================================
// Transports

namespace {

// The namespaces are joined as they are, so each must be a complete attribute. The message is not
// escaped either: it must be well-formed XML without a declaration, which XML allows just at the
// start of a document.
std::string Envelope(const std::string& ns, const std::string& AMensagem,
                     const std::vector<std::string>& ANameSpaces, const std::string& ACabecalho) {
  std::string r = "<soapenv:Envelope xmlns:soapenv=\"" + ns + "\"";
  for (const std::string& d : ANameSpaces) r += " " + d;
  r += ">";
  r += ACabecalho.empty() ? "<soapenv:Header/>"
                          : "<soapenv:Header>" + ACabecalho + "</soapenv:Header>";
  return r + "<soapenv:Body>" + AMensagem + "</soapenv:Body></soapenv:Envelope>";
}

// Eight hexadecimal digits in capitals, zero-padded: 255 becomes 000000FF.
std::string Hexa8(std::uint32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", n);
  return buf;
}

// Returns a reference to one shared function object, which DefinirSorteioFronteira replaces. Being
// local, it is created at first use and does not depend on the order in which global objects are
// built.
std::function<std::uint32_t()>& SorteioFronteira() {
  static std::function<std::uint32_t()> f;
  return f;
}

std::uint32_t Sortear() {
  if (SorteioFronteira()) return SorteioFronteira()();
  // Each thread has its own generator, seeded once, so drawing needs no lock. The upper limit is
  // 7FFFFFFE in hexadecimal, so the first of the eight digits is at most 7.
  static thread_local std::mt19937 gerador{std::random_device{}()};
  return std::uniform_int_distribution<std::uint32_t>(0, 2147483646)(gerador);
}

// Quotes inside the value are doubled, so they do not end the quoted text early by themselves.
std::string Aspas(const std::string& s) { return "\"" + SubstituirTexto(s, "\"", "\"\"") + "\""; }

// Line breaks separate the headers and parts of a multipart form, so a value holding one could
// change its structure. The error names the field and not its value.
void SemQuebra(const std::string& nome, const std::string& valor) {
  if (valor.find_first_of("\r\n") != std::string::npos)
    throw EZEVaVArException("Campo do formulário com quebra de linha: " + nome);
}

}  // namespace

TRAZeROVaZWebserviceSoap11::TRAZeROVaZWebserviceSoap11(TRAZeROVaZ* AOwner, TMetodo AMetodo,
                                                       const std::string& AURL,
                                                       const std::string& AMethod,
                                                       const std::string& AMimeType)
    : TRAZeROVaZWebservice(AOwner, AMetodo, AURL, AMethod) {
  FPMimeType = AMimeType;
}

std::string TRAZeROVaZWebserviceSoap11::MontarCorpoRequisicao(
    const std::string& AMensagem, const std::string& ASoapAction,
    const std::vector<std::string>& ANameSpaces, const std::string& ACabecalho) {
  std::string corpo =
      Envelope("http://schemas.xmlsoap.org/soap/envelope/", AMensagem, ANameSpaces, ACabecalho);
  PrepararClienteHttp();
  // SOAP 1.1 carries the action in a header of its own, added after the client was prepared.
  HttpClient->HeaderReq().Add("SOAPAction", ASoapAction);
  return corpo;
}

// The given type is kept in FMimeTypeBase as well, because each body build writes a new FPMimeType
// from it.
TRAZeROVaZWebserviceSoap12::TRAZeROVaZWebserviceSoap12(TRAZeROVaZ* AOwner, TMetodo AMetodo,
                                                       const std::string& AURL,
                                                       const std::string& AMethod,
                                                       const std::string& AMimeType)
    : TRAZeROVaZWebservice(AOwner, AMetodo, AURL, AMethod), FMimeTypeBase(AMimeType) {
  FPMimeType = AMimeType;
}

std::string TRAZeROVaZWebserviceSoap12::MontarCorpoRequisicao(
    const std::string& AMensagem, const std::string& ASoapAction,
    const std::vector<std::string>& ANameSpaces, const std::string& ACabecalho) {
  std::string corpo =
      Envelope("http://www.w3.org/2003/05/soap-envelope", AMensagem, ANameSpaces, ACabecalho);
  PrepararClienteHttp();
  // Built from the constructor's type each time, so a second build does not add it twice.
  FPMimeType = FMimeTypeBase + ";action=\"" + ASoapAction + "\"";
  return corpo;
}

TRAZeROVaZWebserviceNoSoap::TRAZeROVaZWebserviceNoSoap(TRAZeROVaZ* AOwner, TMetodo AMetodo,
                                                       const std::string& AURL,
                                                       const std::string& AMethod,
                                                       const std::string& AMimeType)
    : TRAZeROVaZWebservice(AOwner, AMetodo, AURL, AMethod) {
  FPMimeType = AMimeType;
}

// Sends the message without an envelope but still with a SOAPAction header. The namespaces and the
// SOAP header are not used.
std::string TRAZeROVaZWebserviceNoSoap::MontarCorpoRequisicao(const std::string& AMensagem,
                                                              const std::string& ASoapAction,
                                                              const std::vector<std::string>&,
                                                              const std::string&) {
  PrepararClienteHttp();
  HttpClient->HeaderReq().Add("SOAPAction", ASoapAction);
  return AMensagem;
}

// Like NoSoap, but without the SOAPAction header.
std::string TRAZeROVaZWebserviceRest::MontarCorpoRequisicao(const std::string& AMensagem,
                                                            const std::string&,
                                                            const std::vector<std::string>&,
                                                            const std::string&) {
  PrepararClienteHttp();
  return AMensagem;
}

TRAZeROVaZWebserviceRest2::TRAZeROVaZWebserviceRest2(TRAZeROVaZ* AOwner, TMetodo AMetodo,
                                                     const std::string& AURL,
                                                     const std::string& AMethod,
                                                     const std::string& AMimeType)
    : TRAZeROVaZWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, AMimeType) {
  // The login travels in the JSON, so the flag makes Executar insist on https even if masking
  // finds nothing to hide.
  FPCredenciaisNoCorpo = true;
  FPCorpoWin1252 = true;
}

std::string TRAZeROVaZWebserviceRest2::MontarCorpoRequisicao(const std::string& AMensagem,
                                                             const std::string&,
                                                             const std::vector<std::string>&,
                                                             const std::string&) {
  std::string usuario = UsuarioObrigatorio();
  std::string senha = SenhaObrigatoria();
  // The ordered type writes the keys in the order they are added; the plain json type would sort
  // them by name.
  nlohmann::ordered_json j;
  j["xml"] = AMensagem;
  j["usuario"] = usuario;
  j["senha"] = senha;
  // Every character outside ASCII as a \u escape: the body is the same bytes in any code page.
  std::string corpo = j.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  PrepararClienteHttp();
  return corpo;
}

// Replaces the random source of the boundaries, and an empty function restores it. The shared
// object has no lock, so set it before other threads create multipart transports.
void DefinirSorteioFronteira(std::function<std::uint32_t()> ASorteio) {
  SorteioFronteira() = std::move(ASorteio);
}

// The boundary is drawn once per object, so the media type and the body agree and retries repeat
// the same bytes. The media type argument is ignored because the type must name this boundary.
TRAZeROVaZWebserviceMulti1::TRAZeROVaZWebserviceMulti1(TRAZeROVaZ* AOwner, TMetodo AMetodo,
                                                       const std::string& AURL,
                                                       const std::string& AMethod,
                                                       const std::string&)
    : TRAZeROVaZWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, "") {
  FPBound = Hexa8(Sortear()) + "_Synapse_boundary";
  FPMimeType = "multipart/form-data; boundary=\"" + FPBound + "\"";
  FPCredenciaisNoCorpo = true;
  FPCorpoWin1252 = true;
}

std::string TRAZeROVaZWebserviceMulti1::MontarCorpoRequisicao(const std::string& AMensagem,
                                                              const std::string&,
                                                              const std::vector<std::string>&,
                                                              const std::string&) {
  std::string usuario = UsuarioObrigatorio();
  std::string senha = SenhaObrigatoria();
  // The form's file name is built like the names of the saved copies, for example 123-env-lot.xml.
  std::string arquivo = CarimboArquivo() + "-" + FPArqEnv + ".xml";
  SemQuebra("login", usuario);
  SemQuebra("senha", senha);
  SemQuebra("f1", arquivo);
  const std::string fl = "\r\n";
  // Three parts: login, password and the XML file. Each opens with two hyphens and the boundary,
  // and an empty line, made by the doubled fl, parts its headers from its value. The last boundary
  // ends in two more hyphens, which close the form.
  std::string corpo =
      "--" + FPBound + fl + "Content-Disposition: form-data; name=" + Aspas("login") + fl + fl +
      usuario + fl + "--" + FPBound + fl +
      "Content-Disposition: form-data; name=" + Aspas("senha") + fl + fl + senha + fl + "--" +
      FPBound + fl + "Content-Disposition: form-data; name=" + Aspas("f1") +
      "; filename=" + Aspas(arquivo) + fl + "Content-Type: text/xml" + fl + fl + AMensagem + fl +
      "--" + FPBound + "--" + fl;
  PrepararClienteHttp();
  return corpo;
}

// Unlike Multi1 this form carries no login, so FPCredenciaisNoCorpo is left alone and https is
// demanded when masking finds a secret or the authorization header is in use.
TRAZeROVaZWebserviceMulti2::TRAZeROVaZWebserviceMulti2(TRAZeROVaZ* AOwner, TMetodo AMetodo,
                                                       const std::string& AURL,
                                                       const std::string& AMethod,
                                                       const std::string&)
    : TRAZeROVaZWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, "") {
  FPBound = "----=_Part_3_" + Hexa8(Sortear());
  FPMimeType = "multipart/form-data; boundary=\"" + FPBound + "\"";
  FPCorpoWin1252 = true;
}

std::string TRAZeROVaZWebserviceMulti2::MontarCorpoRequisicao(const std::string& AMensagem,
                                                              const std::string&,
                                                              const std::vector<std::string>&,
                                                              const std::string&) {
  std::string arquivo = CarimboArquivo() + "-" + FPArqEnv + ".xml";
  SemQuebra("arquivo", arquivo);
  const std::string fl = "\r\n";
  // A single part with the file. The hyphens at the start of FPBound belong to the boundary, and
  // the delimiter puts two more before them. The declared charset Cp1252 must match
  // FPCorpoWin1252, which has Executar recode the body; change one and the other has to follow.
  std::string corpo =
      "--" + FPBound + fl + "Content-Type: text/xml; charset=Cp1252; name=" + arquivo + fl +
      "Content-Transfer-Encoding: binary" + fl +
      "Content-Disposition: form-data; name=" + Aspas(arquivo) + "; filename=" + Aspas(arquivo) +
      fl + fl + AMensagem + fl + "--" + FPBound + "--" + fl;
  PrepararClienteHttp();
  return corpo;
}
