#include "dfe/core/TZUZaWinReqResp.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/ZUZaUtil.h"

namespace {

const char* TF(bool b) { return b ? "True" : "False"; }

// The classic error code of each kind of transport failure.
int CodigoDoErro(const THttpResposta& r) {
  switch (r.Erro) {
    case TErroRede::erNenhum:
      return 0;
    case TErroRede::erTimeOut:
      return 12002;
    case TErroRede::erNomeNaoResolvido:
      return 12007;
    case TErroRede::erProxy:
      return 12007;
    case TErroRede::erConexaoFalhou:
      return 12029;
    case TErroRede::erConexaoEncerrada:
      return 12030;
    case TErroRede::erCertificadoServidor:
      return r.CertificadoDeOutroNome ? 12175 : 12045;
    case TErroRede::erCanalSeguro:
      return 12157;
    case TErroRede::erCertificadoCliente:
      return 12185;
    case TErroRede::erAbortado:
      return 12017;
    case TErroRede::erProtocolo:
      return 12006;
    case TErroRede::erRespostaGrande:  // an invalid server response; the text says why
      return 12152;
    case TErroRede::erOutro:
      return 12152;
  }
  return 12152;
}

std::string TextoFixo(int code) {
  switch (code) {
    case 12002:
      return "TimeOut de Requisição";
    case 12007:
      return "O nome do servidor não pode ser resolvido";
    case 12029:
      return "Conexão com o Servidor falhou";
    case 12030:
      return "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL "
             "incompatível foi encontrado";
    case 12031:
      return "A conexão com o servidor foi redefinida";
    case 12045:
      return "Certificado raiz não é confiável pelo provedor de confiança";
    case 12057:
      return "Revogação do Certificado não pode ser verificada porque o servidor de revogação "
             "está offline";
    case 12157:
      return "Erro relacionado ao Canal Seguro";
    case 12175:
      return "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) "
             "enviado pelo servidor";
    case 12185:
      return "O contexto para o certificado de cliente SSL não tem uma chave privada associada a "
             "ele. O certificado de cliente pode ter sido importado para o computador sem a "
             "chave privada";
    case 12186:
      return "Falha ao obter a Chave Privada do Certificado para comunicação segura";
    default:
      return "";
  }
}

// Header text for the trace: the Authorization line never reaches the file.
std::string SemSegredos(const THeaderList& h) {
  std::string r;
  for (const auto& l : h.Linhas) {
    if (TextoIgualSemCaixa(l.substr(0, 14), "Authorization:") ||
        TextoIgualSemCaixa(l.substr(0, 20), "Proxy-Authorization:")) {
      continue;
    }
    r += (r.empty() ? "" : "\r\n") + l;
  }
  return r;
}

struct PartesURL {
  std::string prot = "http", host, port, uri = "/";
};

PartesURL Dividir(const std::string& url) {
  PartesURL p;
  std::string resto = url;
  size_t s = resto.find("://");
  if (s != std::string::npos) {
    p.prot = resto.substr(0, s);
    resto = resto.substr(s + 3);
  }
  size_t barra = resto.find('/');
  std::string autoridade = barra == std::string::npos ? resto : resto.substr(0, barra);
  p.uri = barra == std::string::npos ? "/" : resto.substr(barra);
  size_t arroba = autoridade.rfind('@');
  if (arroba != std::string::npos) autoridade = autoridade.substr(arroba + 1);
  size_t dp = autoridade.rfind(':');
  if (dp != std::string::npos && autoridade.find(']', dp) == std::string::npos) {
    p.host = autoridade.substr(0, dp);
    p.port = autoridade.substr(dp + 1);
  } else {
    p.host = autoridade;
  }
  if (p.port.empty()) p.port = TextoIgualSemCaixa(p.prot, "https") ? "443" : "80";
  if (p.host.empty()) p.host = "localhost";
  return p;
}

}  // namespace

TZUZaWinReqResp::TZUZaWinReqResp() : FCliente(std::make_shared<THttpCliente>()) { Clear(); }

TZUZaWinReqResp::~TZUZaWinReqResp() { Abortar(); }

void TZUZaWinReqResp::SetMethod(const std::string& AValue) { FMethod = Maiusculas(AValue); }

void TZUZaWinReqResp::SetURL(const std::string& AValue) {
  if (AValue == FURL) return;
  FURL = AValue;
  PartesURL p = Dividir(AValue);
  FProt = p.prot;
  FHost = p.host;
  FPort = p.port;
  FURI = p.uri;
}

uint16_t TZUZaWinReqResp::PortNumber() const {
  if (EhNumerico(FPort) && !FPort.empty()) return static_cast<uint16_t>(std::stoi(FPort));
  return UseSSL() ? 443 : 80;
}

std::string TZUZaWinReqResp::ProxyHostAndPort() const {
  if (EhNumerico(ProxyPort) && !ProxyPort.empty() && std::stoi(ProxyPort) != 0) {
    return ProxyHost + ":" + ProxyPort;
  }
  return ProxyHost;
}

bool TZUZaWinReqResp::UseSSL() const { return TextoIgualSemCaixa(FProt, "https"); }

void TZUZaWinReqResp::Clear() {
  Data.clear();
  HeaderReq.Clear();
  HeaderResp.Clear();
  TimeOut = 10000;
  FMethod = "GET";
  MimeType = "text/html";
  Charsets = "utf-8";
  SOAPAction.clear();
  CertContext.reset();
  EncodeDataToUTF8 = false;
  SSLType = TSSLType::LT_all;
  FRedirections = 0;
  FHttpResultCode = 0;
  FInternalErrorCode = 0;
}

void TZUZaWinReqResp::Abortar() {
  std::shared_ptr<THttpCliente> c;
  {
    std::lock_guard<std::mutex> lk(FMutex);
    c = FCliente;
  }
  c->Abortar();
}

void TZUZaWinReqResp::Log(const std::string& Linha) {
  if (LogFile.empty()) return;
  auto agora = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(agora);
  int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch()).count() %
      1000);
  std::tm lt{};
  localtime_r(&t, &lt);
  char buf[32];
  snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d - ", lt.tm_hour, lt.tm_min, lt.tm_sec, ms);
  std::ofstream f(LogFile, std::ios::app | std::ios::binary);
  f << buf << Linha << "\r\n";
}

void TZUZaWinReqResp::FindIEProxy() {
  // The user's proxy setting of this platform: the usual environment variables.
  const char* nomes[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"};
  std::string v;
  for (const char* n : nomes) {
    const char* e = getenv(n);
    if (e && *e) {
      v = e;
      break;
    }
  }
  size_t s = v.find("://");
  if (s != std::string::npos) v = v.substr(s + 3);
  while (!v.empty() && v.back() == '/') v.pop_back();
  size_t arroba = v.rfind('@');
  if (arroba != std::string::npos) v = v.substr(arroba + 1);  // credentials stay out of the trace
  Log("  FindIEProxy: " + v);
  size_t dp = v.find(':');
  if (dp != std::string::npos) {
    ProxyHost = v.substr(0, dp);
    ProxyPort = v.substr(dp + 1);
  } else {
    ProxyHost = v;
  }
}

std::string TZUZaWinReqResp::BuildRequestHeaders() {
  bool portaPadrao = (!UseSSL() && FPort == "80") || (UseSSL() && FPort == "443");
  HeaderReq.Linhas.insert(HeaderReq.Linhas.begin(),
                          "Host: " + (portaPadrao ? FHost : FHost + ":" + FPort));
  if (!MimeType.empty()) {
    HeaderReq.Add("Content-Type", MimeType + (Charsets.empty() ? "" : "; charset=" + Charsets));
  }
  if (!Charsets.empty()) HeaderReq.Add("Accept-Charset", Charsets);
  if (!SOAPAction.empty()) {
    HeaderReq.Add("SOAPAction", "\"" + SubstituirTexto(SOAPAction, "\"", "\"\"") + "\"");
  }
  return HeaderReq.Text();
}

std::string TZUZaWinReqResp::GetWinInetError(int ErrorCode) const {
  std::string texto = TextoFixo(ErrorCode);
  if (texto.empty() && ErrorCode == FInternalErrorCode) texto = FUltimaDescricao;
  std::string r = texto;
  if (ErrorCode != 0) r = std::to_string(ErrorCode) + " - " + texto;
  if (!r.empty()) r = "Erro: " + r;
  // The server's certificate is explained (which host, which issuer, what to do).
  if ((ErrorCode == 12045 || ErrorCode == 12175) && ErrorCode == FInternalErrorCode &&
      !FUltimaDescricao.empty())
    r += "\r\n" + FUltimaDescricao;
  return r;
}

void TZUZaWinReqResp::Falhar(const std::string& Passo, const THttpResposta& r) {
  FInternalErrorCode = CodigoDoErro(r);
  FHttpResultCode = r.Status;
  FUltimaDescricao = r.DescricaoErro;
  if (r.Erro == TErroRede::erAbortado) throw EZUZaWinReqResp("Conexão foi abortada");
  std::string msg = Passo;
  size_t p = msg.find("%s");
  msg.replace(p, 2, GetWinInetError(FInternalErrorCode));
  throw EZUZaWinReqResp(msg);
}

bool TZUZaWinReqResp::AdjustForRedirection() {
  ++FRedirections;
  std::string loc = HeaderResp.Values("Location");
  size_t pv = loc.find(';');
  if (pv != std::string::npos) loc = loc.substr(0, pv);
  loc = Trim(loc);
  Log("AdjustForRedirection - " + std::to_string(FRedirections));
  Log("  Location: " + loc);
  std::string novo;
  if (loc.rfind("//", 0) == 0) {
    novo = FProt + ":" + loc;
  } else if (loc.find("://") != std::string::npos || loc.rfind("www.", 0) == 0) {
    novo = loc;
  } else {
    novo = FURL.substr(0, FURL.rfind('/') + 1) + loc;
  }
  // Only to HTTPS on the same host: a redirect must not carry the request (or the client
  // certificate) to another server or into the clear.
  PartesURL p = Dividir(novo);
  if (loc.empty() || !TextoIgualSemCaixa(p.prot, "https") || !TextoIgualSemCaixa(p.host, FHost)) {
    Log("  Redirecionamento recusado: " + novo);
    return false;
  }
  SetURL(novo);
  Data.clear();
  HeaderReq.Clear();
  HeaderResp.Clear();
  MimeType = "text/html";
  if ((FMethod != "GET" && FHttpResultCode == 303) ||
      ((FHttpResultCode == 301 || FHttpResultCode == 302) && FMethod == "POST")) {
    FMethod = "GET";
  }
  return true;
}

void TZUZaWinReqResp::Execute(const std::string& AData, std::string& Resp) {
  Data = AData;
  FMethod = "POST";
  Execute(Resp);
}

void TZUZaWinReqResp::Execute(std::string& Resp) {
  HeaderResp.Clear();
  FRedirections = 0;
  FHttpResultCode = 0;
  FInternalErrorCode = 0;
  FUltimaDescricao.clear();
  Resp.clear();

  Log("OpenSession, URL: " + FURL + ", Proxy: " + ProxyHostAndPort());
  Log("  CheckProxyParams: ");
  if (ProxyHost.empty()) FindIEProxy();
  if (TimeOut > 0) Log("  SetConnectionTimeOut " + std::to_string(TimeOut));
  Log("  SetConnectionSSL, UseSSL: " + std::string(TF(UseSSL())));

  for (;;) {
    Log("OpenConnection, Port: " + FPort + ", Host: " + FHost);
    Log("OpenRequest, Method: " + FMethod + ", URI: " + FURI + ", UseSSL: " + TF(UseSSL()));
    Log("  SetConnectionCertificate, UseSSL: " + std::string(TF(UseSSL())));
    Log("  SetConnectionSecurityFlags, UseSSL: " + std::string(TF(UseSSL())));
    Log(std::string("  SetProxyUser, User: ") + (Trim(ProxyUser).empty() ? "" : "(omitido)"));

    THttpRequisicao req;
    req.Method = FMethod;
    req.URL = FURL;
    req.UserAgent = Agente();
    req.TimeOut = TimeOut > 0 ? TimeOut : 0;
    req.LimiteResposta = LimiteResposta;
    // WinHTTP's protocol set for "TLS 1.3" and "all" is the plain set of allowed protocols, not
    // a demand for 1.3; the transport raises anything older to TLS 1.2.
    TSSLType tipo = SSLType;
    if (!AplicaSSLType() || tipo == TSSLType::LT_TLSv1_3 || tipo == TSSLType::LT_SSHv2) {
      tipo = TSSLType::LT_all;
    }
    req.SSLType = tipo;
    req.CAFile = TDFeSSLHttpClass::ArquivoCA();
    if (UseCertificate()) req.Certificado = CertContext;
    req.ProxyHost = ProxyHost;
    req.ProxyPort = ProxyPort;
    req.ProxyUser = Trim(ProxyUser);
    req.ProxyPass = Trim(ProxyPass);
    // A configured proxy is used for every host, as the engine it stands for does; with none
    // configured, the transport ignores the environment's proxies.

    Log("Send");
    BuildRequestHeaders();
    Log("  SetHeaderReq:\r\n" + SemSegredos(HeaderReq));
    req.Headers = HeaderReq.Linhas;
    req.Body = EncodeDataToUTF8 ? TextoParaUTF8(Data) : Data;
    Log("  SendData: " + std::to_string(req.Body.size()) + " bytes\r\n" + req.Body);
    HeaderReq.Clear();

    std::shared_ptr<THttpCliente> cliente;
    {
      std::lock_guard<std::mutex> lk(FMutex);
      cliente = FCliente;
    }
    THttpResposta r = cliente->Executar(req);
    Log("Receive");
    if (!r.Ok()) {
      bool recebendo = r.Erro == TErroRede::erTimeOut || r.Erro == TErroRede::erConexaoEncerrada;
      Falhar(recebendo ? "Falha ao Receber Resposta. %s" : "Falha Enviando a Requisição. %s", r);
    }
    Log("  ReceiveResponse");
    HeaderResp.Linhas = r.Headers;
    std::string cab = HeaderResp.Text();
    Log("  Response Header: " + std::to_string(cab.size()) + " bytes\r\n" + cab);
    Log("  ReadData, BufferSize: 32768");
    Log("  BytesRead: " + std::to_string(r.Body.size()));
    Log("  Response Data: " + std::to_string(r.Body.size()) + " bytes\r\n" + r.Body);
    Resp = r.Body;
    FHttpResultCode = r.Status;
    FInternalErrorCode = 0;

    bool redir = FHttpResultCode == 301 || FHttpResultCode == 302 || FHttpResultCode == 303 ||
                 FHttpResultCode == 307;
    if (redir && FRedirections < 10 && AdjustForRedirection()) {
      Resp.clear();
      continue;
    }
    break;
  }
}
