#include "dfe/core/TVUDiDezu.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "platform/DateTime.h"
#include "platform/ZUZaUtil.h"

std::function<void(const std::function<void()>&)> TVUDiDezu::Sincronizar;

// The outcome of a send in a worker thread, shared by the caller and the worker.
struct TVUDiDezuEnvio {
  std::mutex m;
  std::condition_variable cv;
  bool fim = false;
  std::string erro;
};

namespace {

// Only one mail at a time is sent by worker threads in the whole program.
std::mutex GMailLock;

const char* NomeCharset(TMimeChar c) {
  switch (c) {
    case TMimeChar::UTF_8:
      return "UTF-8";
    case TMimeChar::ISO_8859_1:
      return "ISO-8859-1";
    case TMimeChar::CP1252:
      return "windows-1252";
  }
  return "UTF-8";
}

std::string Converter(const std::string& utf8, TMimeChar destino) {
  return destino == TMimeChar::UTF_8 ? utf8 : UTF8ParaWin1252(utf8);
}

bool SoAscii(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

// RFC 2047 encoded words of at most 75 characters, split on character boundaries.
std::string PalavraCodificada(const std::string& utf8) {
  if (SoAscii(utf8)) return utf8;
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = 0;
    while (i + n < utf8.size() && n < 42) {
      size_t k = 1;
      unsigned char c = static_cast<unsigned char>(utf8[i + n]);
      if (c >= 0xF0)
        k = 4;
      else if (c >= 0xE0)
        k = 3;
      else if (c >= 0xC0)
        k = 2;
      n += k;
    }
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + CodificarBase64(utf8.substr(i, n)) + "?=";
    i += n;
  }
  return out;
}

// The sender as the header writes it: the name as an RFC 5322 quoted string (quotes and
// backslashes escaped), or as encoded words when it is not ASCII; the address in angle brackets.
std::string Remetente(const std::string& nome, const std::string& endereco) {
  if (Trim(nome).empty()) return endereco;
  if (!SoAscii(nome)) return PalavraCodificada(nome) + " <" + endereco + ">";
  std::string r = "\"";
  for (const char c : nome) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\" <" + endereco + ">";
}

// "Name" <a@b> with a non-ASCII name gets its name encoded.
std::string Endereco(const std::string& entrada) {
  if (SoAscii(entrada)) return entrada;
  size_t lt = entrada.rfind('<');
  if (lt == std::string::npos) return entrada;
  std::string nome = Trim(entrada.substr(0, lt));
  if (nome.size() >= 2 && nome.front() == '"' && nome.back() == '"')
    nome = nome.substr(1, nome.size() - 2);
  return PalavraCodificada(nome) + " " + entrada.substr(lt);
}

std::string Base64Linhas(const std::string& bytes) {
  std::string b = CodificarBase64(bytes);
  std::string out;
  for (size_t i = 0; i < b.size(); i += 76) out += b.substr(i, 76) + "\r\n";
  return out;
}

std::string MimeDeExtensao(const std::string& nome) {
  std::string ext = Minusculas(std::filesystem::path(nome).extension().string());
  static const std::pair<const char*, const char*> tabela[] = {
      {".xml", "text/xml"},         {".pdf", "application/pdf"}, {".txt", "text/plain"},
      {".htm", "text/html"},        {".html", "text/html"},      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},      {".png", "image/png"},       {".gif", "image/gif"},
      {".bmp", "image/bmp"},        {".zip", "application/zip"}, {".csv", "text/csv"},
      {".json", "application/json"}};
  for (const auto& [e, t] : tabela) {
    if (ext == e) return t;
  }
  return "application/octet-stream";
}

// Printable ASCII with no quote or backslash: safe between plain double quotes.
bool SoAsciiSemAspas(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
  return true;
}

// Parameter value: quoted plain ASCII, or RFC 2231 for anything else (a quote or backslash
// too, which would otherwise end the value and start parameters of its own).
std::string Parametro(const std::string& nome, const std::string& valor) {
  if (SoAsciiSemAspas(valor)) return nome + "=\"" + valor + "\"";
  std::string out = nome + "*=UTF-8''";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : valor) {
    if (isalnum(c) || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string Fronteira() {
  static std::atomic<unsigned> n{0};
  std::random_device rd;
  char buf[64];
  snprintf(buf, sizeof buf, "=_Tessaly_%08x_%u", rd(), ++n);
  return buf;
}

std::string DataRfc(const TDateTime& d) {
  std::time_t t;
  if (d.IsZero()) {
    t = static_cast<std::time_t>(RelogioUnixSegundos());
  } else {
    int y, mo, da, h, mi, s, ms;
    d.DecodeDate(y, mo, da);
    d.DecodeTime(h, mi, s, ms);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = da;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    t = std::mktime(&tm);
  }
  std::tm lt{};
  localtime_r(&t, &lt);
  static const char* dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char z[8];
  strftime(z, sizeof z, "%z", &lt);
  char buf[64];
  snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %s", dias[lt.tm_wday], lt.tm_mday,
           meses[lt.tm_mon], lt.tm_year + 1900, lt.tm_hour, lt.tm_min, lt.tm_sec, z);
  return buf;
}

std::string Juntar(const std::vector<std::string>& v, const std::string& sep) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) r += (i ? sep : "") + v[i];
  return r;
}

// The address of an entry: between the "<" and ">" that end it, or the whole entry. false when
// the envelope and the header could read the entry differently: an address holding "<" or ">",
// or one of them outside the quoted name before it.
bool EnderecoDaEntrada(const std::string& entrada, std::string& endereco) {
  const std::string t = Trim(entrada);
  size_t fimNome = t.size();
  endereco = t;
  if (!t.empty() && t.back() == '>') {
    const size_t a = t.rfind('<');
    if (a != std::string::npos) {
      endereco = Trim(t.substr(a + 1, t.size() - a - 2));
      fimNome = a;
    }
  }
  if (endereco.find_first_of("<>") != std::string::npos) return false;
  bool aspas = false;
  for (size_t i = 0; i < fimNome; ++i) {
    const char c = t[i];
    if (aspas && c == '\\') {
      ++i;
    } else if (c == '"') {
      aspas = !aspas;
    } else if (!aspas && (c == '<' || c == '>')) {
      return false;
    }
  }
  return !aspas;
}

std::string EnderecoSmtp(const std::string& entrada) {
  std::string endereco;
  EnderecoDaEntrada(entrada, endereco);
  return endereco;
}

bool TemQuebra(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// A message's own identifier (RFC 5322): random, and under the sender's domain so that it is
// unique across the offices that send through one server.
std::string IdentificadorMensagem(const std::string& remetente) {
  std::string dominio = "localhost";
  const std::string endereco = EnderecoSmtp(remetente);
  const size_t a = endereco.rfind('@');
  if (a != std::string::npos && a + 1 < endereco.size()) {
    const std::string d = endereco.substr(a + 1);
    bool ok = true;
    for (unsigned char c : d)
      if (!(isalnum(c) || c == '.' || c == '-')) ok = false;
    if (ok) dominio = d;
  }
  std::random_device rd;
  char buf[64];
  snprintf(buf, sizeof buf, "%08x%08x%08x.%lld", rd(), rd(), rd(),
           static_cast<long long>(std::time(nullptr)));
  return "<" + std::string(buf) + "@" + dominio + ">";
}

bool TemCabecalho(const std::vector<std::string>& cabecalhos, const std::string& nome) {
  const std::string procura = Minusculas(nome) + ":";
  for (const auto& c : cabecalhos)
    if (Minusculas(c.substr(0, procura.size())) == procura) return true;
  return false;
}

// The plain text of an HTML body, for readers that show no HTML: tags go, block ends become line
// breaks, the usual entities are decoded, blank runs fold to one empty line.
std::vector<std::string> TextoDeHtml(const std::vector<std::string>& html) {
  std::string h;
  for (const auto& l : html) h += l + "\n";
  std::string texto;
  size_t i = 0;
  auto fechaBloco = [](const std::string& tag) {
    static const char* const blocos[] = {"br",  "br/", "/p",  "p",   "/div",   "/tr",   "/li",
                                         "/h1", "/h2", "/h3", "/h4", "/table", "/title"};
    for (const char* b : blocos)
      if (tag == b) return true;
    return false;
  };
  while (i < h.size()) {
    const char c = h[i];
    if (c == '<') {
      const size_t fim = h.find('>', i);
      if (fim == std::string::npos) break;
      std::string tag = Minusculas(h.substr(i + 1, fim - i - 1));
      const size_t espaco = tag.find_first_of(" \t\n");
      if (espaco != std::string::npos) tag.resize(espaco);
      if (tag == "style" || tag == "script" || tag == "head") {
        // their content is not text
        const size_t fecha = Minusculas(h).find("</" + tag, fim);
        i = fecha == std::string::npos ? h.size() : h.find('>', fecha);
        i = i == std::string::npos ? h.size() : i + 1;
        continue;
      }
      if (fechaBloco(tag)) texto += '\n';
      if (tag == "td" || tag == "th") texto += ' ';
      i = fim + 1;
    } else if (c == '&') {
      static const std::pair<const char*, const char*> entidades[] = {
          {"&nbsp;", " "},   {"&amp;", "&"},    {"&lt;", "<"},     {"&gt;", ">"},
          {"&quot;", "\""},  {"&#39;", "'"},    {"&ccedil;", "ç"}, {"&atilde;", "ã"},
          {"&eacute;", "é"}, {"&aacute;", "á"}, {"&oacute;", "ó"}, {"&iacute;", "í"},
          {"&uacute;", "ú"}, {"&ecirc;", "ê"},  {"&ocirc;", "ô"},  {"&otilde;", "õ"},
          {"&acirc;", "â"},  {"&ordm;", "º"},   {"&ordf;", "ª"}};
      bool achou = false;
      for (const auto& [e, t] : entidades) {
        if (h.compare(i, strlen(e), e) == 0) {
          texto += t;
          i += strlen(e);
          achou = true;
          break;
        }
      }
      if (!achou) texto += h[i++];
    } else {
      texto += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
      ++i;
    }
  }
  std::vector<std::string> linhas;
  size_t ini = 0;
  while (ini <= texto.size()) {
    size_t fim = texto.find('\n', ini);
    if (fim == std::string::npos) fim = texto.size();
    std::string l = Trim(texto.substr(ini, fim - ini));
    // runs of blanks inside a line, from the markup's indentation
    std::string dobrada;
    for (char ch : l)
      if (!(ch == ' ' && !dobrada.empty() && dobrada.back() == ' ')) dobrada += ch;
    if (!dobrada.empty() || (!linhas.empty() && !linhas.back().empty())) linhas.push_back(dobrada);
    ini = fim + 1;
  }
  while (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
  return linhas;
}

}  // namespace

void TMessHeader::Clear() {
  From.clear();
  ToList.clear();
  CCList.clear();
  Subject.clear();
  Organization.clear();
  CustomHeaders.clear();
  Date = TDateTime();
  XMailer.clear();
  ReplyTo.clear();
}

TVUDiDezu::TVUDiDezu() = default;
TVUDiDezu::~TVUDiDezu() = default;

// ------------------------------------------------------------------ errors

void TVUDiDezu::TratarErro(const std::exception& E) {
  bool throwIt = true;
  if (OnMailException) OnMailException(*this, E, throwIt);
  if (FSemRaise || !throwIt) return;  // the handler took it: a silent end
  throw EVUDiDezuException(E.what());
}

void TVUDiDezu::Falhar(const std::string& msg) { throw EVUDiDezuException(msg); }

void TVUDiDezu::ChecarLinha(const std::string& texto, const std::string& campo) {
  // A CR or LF would let the text add header lines (or recipients) of its own.
  if (TemQuebra(texto)) Falhar("Quebra de linha não permitida em " + campo);
}

void TVUDiDezu::ChecarEndereco(const std::string& entrada) {
  // The envelope sends the address, the header shows the entry: both must name the same mailbox.
  std::string endereco;
  if (!EnderecoDaEntrada(entrada, endereco)) Falhar("Endereço de e-mail inválido: " + entrada);
}

// ------------------------------------------------------------------ content

std::vector<std::string> TVUDiDezu::Dividir(const std::string& aEmail) const {
  std::string t = Trim(aEmail);
  char sep = 0;
  if (t.find(';') != std::string::npos)
    sep = ';';
  else if (t.find(',') != std::string::npos)
    sep = ',';
  else if (t.find('|') != std::string::npos)
    sep = '|';
  if (!sep) return {t};
  std::vector<std::string> r;
  std::string atual;
  bool aspas = false;
  for (char c : t) {
    if (c == '"') aspas = !aspas;
    if (c == sep && !aspas) {
      if (!Trim(atual).empty()) r.push_back(Trim(atual));
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!Trim(atual).empty()) r.push_back(Trim(atual));
  return r;
}

namespace {
std::vector<std::string> Entradas(const std::vector<std::string>& partes, const std::string& aEmail,
                                  const std::string& aName) {
  if (!Trim(aName).empty()) return {"\"" + aName + "\" <" + aEmail + ">"};
  return partes;
}
}  // namespace

void TVUDiDezu::AddAddress(const std::string& aEmail, const std::string& aName) {
  try {
    ChecarLinha(aEmail + aName, "endereço de e-mail");
    const std::vector<std::string> entradas = Entradas(Dividir(aEmail), aEmail, aName);
    for (const auto& e : entradas) ChecarEndereco(e);
    for (auto& e : entradas) FMIMEMess.Header.ToList.push_back(e);
  } catch (const EVUDiDezuException& E) {
    TratarErro(E);
  }
}

void TVUDiDezu::AddReplyTo(const std::string& aEmail, const std::string& aName) {
  try {
    ChecarLinha(aEmail + aName, "endereço de e-mail");
    const std::vector<std::string> entradas = Entradas(Dividir(aEmail), aEmail, aName);
    for (const auto& e : entradas) ChecarEndereco(e);
    for (auto& e : entradas) ReplyTo.push_back(e);
  } catch (const EVUDiDezuException& E) {
    TratarErro(E);
  }
}

void TVUDiDezu::AddCC(const std::string& aEmail, const std::string& aName) {
  try {
    ChecarLinha(aEmail + aName, "endereço de e-mail");
    const std::vector<std::string> entradas = Entradas(Dividir(aEmail), aEmail, aName);
    for (const auto& e : entradas) ChecarEndereco(e);
    for (auto& e : entradas) FMIMEMess.Header.CCList.push_back(e);
  } catch (const EVUDiDezuException& E) {
    TratarErro(E);
  }
}

void TVUDiDezu::AddBCC(const std::string& aEmail) {
  try {
    ChecarLinha(aEmail, "endereço de e-mail");
    const std::vector<std::string> entradas = Dividir(aEmail);
    for (const auto& e : entradas) ChecarEndereco(e);
    for (auto& e : entradas) BCC.push_back(e);
  } catch (const EVUDiDezuException& E) {
    TratarErro(E);
  }
}

void TVUDiDezu::AddAttachment(const std::string& aFileName, const std::string& aDescription,
                              TMailAttachmentDisposition aDisposition) {
  try {
    std::error_code ec;
    if (aFileName.empty() || !std::filesystem::is_regular_file(aFileName, ec)) {
      Falhar("Add Attachment: File not Exists.");
    }
    std::ifstream f(aFileName, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    if (!f) Falhar("Add Attachment: File not Exists.");
    std::string descr =
        aDescription.empty() ? std::filesystem::path(aFileName).filename().string() : aDescription;
    ChecarLinha(descr, "descrição do anexo");
    auto& a = FAttachments.New();
    a.FileName = aFileName;
    a.Description = descr;
    a.Disposition = aDisposition;
    a.Stream = ss.str();
  } catch (const EVUDiDezuException& E) {
    TratarErro(E);
  }
}

void TVUDiDezu::AddAttachment(const std::string& aFileName) {
  AddAttachment(aFileName, "", TMailAttachmentDisposition::adInline);
}

void TVUDiDezu::AddAttachment(const std::string* aStream, const std::string& aDescription,
                              TMailAttachmentDisposition aDisposition) {
  try {
    if (!aStream) Falhar("Add Attachment: Access Violation.");
    std::string descr = Trim(aDescription);
    if (descr.empty()) {
      TDateTime agora = TDateTime::Now();  // machine clock: an attachment's name
      int h, m, s, ms;
      agora.DecodeTime(h, m, s, ms);
      char buf[32];
      snprintf(buf, sizeof buf, "file_%02d%02d%02d%03d", h, m, s, ms);
      descr = buf;
    }
    ChecarLinha(descr, "descrição do anexo");
    auto& a = FAttachments.New();
    a.FileName = descr;
    a.Description = descr;
    a.Disposition = aDisposition;
    a.Stream = *aStream;
  } catch (const EVUDiDezuException& E) {
    TratarErro(E);
  }
}

void TVUDiDezu::AddAttachment(const std::string* aStream) {
  AddAttachment(aStream, "", TMailAttachmentDisposition::adInline);
}

void TVUDiDezu::Clear() {
  ClearAttachments();
  FMIMEMess.Clear();
  ReplyTo.clear();
  BCC.clear();
  Subject.clear();
  Body.clear();
  AltBody.clear();
}

// ------------------------------------------------------------------ composition

void TVUDiDezu::BuildMimeMess() {
  if (OnBeforeMailProcess) OnBeforeMailProcess(*this);
  MailProcess(TMailStatus::pmsStartProcess);
  MailProcess(TMailStatus::pmsConfigHeaders);

  ChecarLinha(From, "From");
  ChecarLinha(FromName, "FromName");
  ChecarLinha(Subject, "Subject");
  for (const auto& e : FMIMEMess.Header.ToList) ChecarLinha(e, "endereço de e-mail");
  for (const auto& e : FMIMEMess.Header.CCList) ChecarLinha(e, "endereço de e-mail");
  for (const auto& e : ReplyTo) ChecarLinha(e, "endereço de e-mail");
  for (const auto& e : BCC) ChecarLinha(e, "endereço de e-mail");
  for (const auto& h : FMIMEMess.Header.CustomHeaders) ChecarLinha(h, "cabeçalho");
  ChecarLinha(FMIMEMess.Header.Organization, "Organization");
  ChecarEndereco(Remetente(FromName, From));
  for (const auto* lista : {&FMIMEMess.Header.ToList, &FMIMEMess.Header.CCList, &ReplyTo, &BCC})
    for (const auto& e : *lista) ChecarEndereco(e);

  TMessHeader& H = FMIMEMess.Header;
  H.CharsetCode = DefaultCharset;
  H.TargetCharset = IDECharset;
  H.Subject = Subject;
  H.From = Remetente(FromName, From);
  if (!ReplyTo.empty()) H.ReplyTo = Juntar(ReplyTo, ";");
  if (ReadingConfirmation) {
    H.CustomHeaders.insert(H.CustomHeaders.begin(), "Disposition-Notification-To: " + H.From);
  }
  if (DeliveryConfirmation) {
    H.CustomHeaders.insert(H.CustomHeaders.begin(), "Return-Receipt-To: " + H.From);
  }
  H.XMailer = "Synapse - VUDiDezu";

  MailProcess(TMailStatus::pmsAddingMimeParts);
  const std::string charset = NomeCharset(DefaultCharset);

  auto parteTexto = [&](const char* tipo, const std::vector<std::string>& linhas,
                        const char* descr) {
    std::string texto;
    for (const auto& l : linhas) texto += l + "\r\n";
    return std::string("Content-Type: ") + tipo + "; charset=" + charset +
           "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: inline\r\n"
           "Content-Description: " +
           descr + "\r\n\r\n" + Base64Linhas(Converter(texto, DefaultCharset));
  };

  std::string htmlMinusculo;
  if (IsHTML) {
    for (const auto& l : Body) htmlMinusculo += Minusculas(l) + "\n";
  }
  std::vector<std::string> filhos;  // the HTML body and the attachments
  std::vector<bool> daPagina;       // an attachment the HTML shows (by its Content-ID)
  if (IsHTML && !Body.empty()) {
    filhos.push_back(parteTexto("text/html", Body, "HTML text"));
    daPagina.push_back(true);
  }
  for (int i = 0; i < FAttachments.Count(); ++i) {
    const TMailAttachment& a = FAttachments[i];
    std::string nome = std::filesystem::path(a.FileName).filename().string();
    ChecarLinha(nome, "nome do anexo");
    std::string p =
        "Content-Type: " + MimeDeExtensao(nome) + "; " + Parametro("name", nome) +
        "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: " +
        (a.Disposition == TMailAttachmentDisposition::adInline ? "inline" : "attachment") + "; " +
        Parametro("filename", nome) + "\r\n";
    if (!a.Description.empty())
      p += "Content-Description: " + PalavraCodificada(a.Description) + "\r\n";
    const bool citado =
        IsHTML && htmlMinusculo.find(":" + Minusculas(a.Description)) != std::string::npos;
    if (citado) p += "Content-ID: <" + a.Description + ">\r\n";
    p += "\r\n" + Base64Linhas(a.Stream);
    filhos.push_back(p);
    daPagina.push_back(citado);
  }

  auto multipart = [&](const char* subtipo, const std::vector<std::string>& partes) {
    std::string f = Fronteira();
    std::string s =
        std::string("Content-Type: multipart/") + subtipo + "; boundary=\"" + f + "\"\r\n\r\n";
    s += "This is a multi-part message in MIME format.\r\n";
    for (const auto& p : partes) s += "\r\n--" + f + "\r\n" + p;
    s += "\r\n--" + f + "--\r\n";
    return s;
  };

  // every message has a plain-text part: an HTML one without it gets the text of its HTML
  std::vector<std::string> texto = AltBody;
  if (texto.empty() && IsHTML && !Body.empty()) texto = TextoDeHtml(Body);
  const bool alternativa = IsHTML && !Body.empty() && !texto.empty();
  std::string corpo;
  if (alternativa) {
    // the two readings of one text side by side; the files beside them, where every reader
    // lists them (inside the alternative a reader showing the text would hide them)
    std::vector<std::string> pagina, anexos;
    for (size_t k = 0; k < filhos.size(); ++k) (daPagina[k] ? pagina : anexos).push_back(filhos[k]);
    const std::string html = pagina.size() == 1 ? pagina[0] : multipart("related", pagina);
    const std::string alt =
        multipart("alternative", {parteTexto("text/plain", texto, "Message text"), html});
    if (anexos.empty()) {
      corpo = alt;
    } else {
      anexos.insert(anexos.begin(), alt);
      corpo = multipart("mixed", anexos);
    }
  } else {
    std::vector<std::string> raiz;
    if (!texto.empty()) raiz.push_back(parteTexto("text/plain", texto, "Message text"));
    raiz.insert(raiz.end(), filhos.begin(), filhos.end());
    corpo = multipart("mixed", raiz);
  }

  std::string cab;
  cab += "From: " + Endereco(H.From) + "\r\n";
  if (!H.ToList.empty()) {
    std::vector<std::string> v;
    for (const auto& e : H.ToList) v.push_back(Endereco(e));
    cab += "To: " + Juntar(v, ",\r\n ") + "\r\n";
  }
  if (!H.CCList.empty()) {
    std::vector<std::string> v;
    for (const auto& e : H.CCList) v.push_back(Endereco(e));
    cab += "CC: " + Juntar(v, ",\r\n ") + "\r\n";
  }
  cab += "Subject: " + PalavraCodificada(H.Subject) + "\r\n";
  if (!H.Organization.empty()) cab += "Organization: " + PalavraCodificada(H.Organization) + "\r\n";
  cab += "Date: " + DataRfc(H.Date) + "\r\n";
  if (!TemCabecalho(H.CustomHeaders, "Message-ID"))
    cab += "Message-ID: " + IdentificadorMensagem(H.From) + "\r\n";
  cab += "X-Mailer: " + H.XMailer + "\r\n";
  if (!H.ReplyTo.empty()) cab += "Reply-To: " + Endereco(H.ReplyTo) + "\r\n";
  switch (H.Priority) {
    case TMessPriority::MP_low:
      cab += "X-Priority: 5\r\n";
      break;
    case TMessPriority::MP_normal:
      cab += "X-Priority: 3\r\n";
      break;
    case TMessPriority::MP_high:
      cab += "X-Priority: 1\r\n";
      break;
    case TMessPriority::MP_unknown:
      break;
  }
  for (const auto& c : H.CustomHeaders) cab += c + "\r\n";
  cab += "MIME-Version: 1.0\r\n";

  FMimeStream = cab + corpo;
  FMIMEMess.Lines.clear();
  size_t i = 0;
  while (i < FMimeStream.size()) {
    size_t e = FMimeStream.find("\r\n", i);
    if (e == std::string::npos) e = FMimeStream.size();
    FMIMEMess.Lines.push_back(FMimeStream.substr(i, e - i));
    i = e + 2;
  }
}

void TVUDiDezu::SaveToFile(const std::string& AFileName) {
  BuildMimeMess();
  if (!AFileName.empty()) {
    std::ofstream f(AFileName, std::ios::binary | std::ios::trunc);
    f << FMimeStream;
  }
  Clear();
}

bool TVUDiDezu::SaveToStream(std::string& AStream) const {
  AStream = FMimeStream;
  return true;
}

void TVUDiDezu::MailProcess(TMailStatus aStatus) const {
  if (OnMailProcess) OnMailProcess(*this, aStatus);
}

// ------------------------------------------------------------------ sending

void TVUDiDezu::Registrar(std::string& log, const std::string& linha) const {
  if (linha.empty()) return;
  std::istringstream ss(log);
  std::string l;
  while (std::getline(ss, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l == linha) return;
  }
  log += (log.empty() ? "" : "\r\n") + linha;
}

void TVUDiDezu::EnviarAgora() {
  {
    std::lock_guard<std::mutex> lk(FMutexErro);
    FLastSmtpError.clear();
  }
  try {
    BuildMimeMess();
    if (TimeOut > 0) FSMTP.Config.TimeOut = TimeOut;
    MailProcess(TMailStatus::pmsLoginSMTP);
    if (Trim(FSMTP.Config.Host).empty()) Falhar("SMTP Error: Server not informed");

    // Each step has its own tries: a step whose connection dropped is tried again over a new
    // one, which sends the steps before it again (the server forgot them with the connection).
    std::string log;
    std::map<std::string, int> tentativas;  // failed tries, by step
    auto esgotou = [&](const std::string& passo) { return ++tentativas[passo] >= FAttempts; };
    const std::string kLogin = "SMTP Error: Unable to Login.";
    auto registrarSocket = [&] {
      if (FSMTP.CodigoErro() != 0) {
        Registrar(log, std::to_string(FSMTP.CodigoErro()) + " - " + FSMTP.DescricaoErro());
      }
    };
    while (!FSMTP.Login()) {
      Registrar(log, FSMTP.UltimaResposta());
      registrarSocket();
      if (esgotou(kLogin)) Falhar(kLogin + "\r\n" + log);
    }

    if (DeliveryConfirmation && !FSMTP.TemCapacidade("DSN")) {
      Falhar("SMTP Error: The SMTP Server does not support Delivery Status Notification");
    }

    std::vector<std::string> rcpts;
    for (const auto& e : FMIMEMess.Header.ToList) rcpts.push_back(EnderecoSmtp(e));
    for (const auto& e : FMIMEMess.Header.CCList) rcpts.push_back(EnderecoSmtp(e));
    for (const auto& e : BCC) rcpts.push_back(EnderecoSmtp(e));
    const int nTo = static_cast<int>(FMIMEMess.Header.ToList.size());
    const int nCC = static_cast<int>(FMIMEMess.Header.CCList.size());

    // Progress follows the commands as they go out, each status once: a step sent again after a
    // lost connection reports nothing new.
    TMailStatus ultimo = TMailStatus::pmsLoginSMTP;
    auto avancar = [&](TMailStatus s) {
      if (s <= ultimo) return;
      MailProcess(s);
      ultimo = s;
    };
    FSMTP.OnComando = [&](const std::string& cmd) {
      std::string up = Maiusculas(cmd);
      if (up.rfind("MAIL FROM", 0) == 0) {
        avancar(TMailStatus::pmsStartSends);
      } else if (up.rfind("RCPT TO", 0) == 0) {
        int k = FSMTP.RcptEnviados();
        avancar(k <= nTo         ? TMailStatus::pmsSendTo
                : k <= nTo + nCC ? TMailStatus::pmsSendCC
                                 : TMailStatus::pmsSendBCC);
      } else if (up == "DATA") {
        avancar(TMailStatus::pmsSendData);
      }
    };
    while (!FSMTP.Enviar(EnderecoSmtp(From), rcpts, FMimeStream)) {
      Registrar(log, FSMTP.UltimaResposta());
      std::string cmd = Maiusculas(FSMTP.UltimoComando());
      std::string passo;
      std::string chave;  // each recipient is a step of its own
      if (cmd.rfind("MAIL FROM", 0) == 0) {
        passo = "SMTP Error: Unable to send MailFrom.";
      } else if (cmd.rfind("RCPT TO", 0) == 0) {
        int k = FSMTP.RcptEnviados();
        passo = k <= nTo         ? "SMTP Error: Unable to send MailTo."
                : k <= nTo + nCC ? "SMTP Error: Unable to send CC list."
                                 : "SMTP Error: Unable to send BCC list.";
        chave = std::to_string(k);
      } else if (cmd == "DATA") {
        passo = "SMTP Error: Unable to send Mail data.";
      } else {
        // the connection was lost and could not be opened again
        passo = kLogin;
        registrarSocket();
      }
      if (esgotou(passo + chave)) Falhar(passo + "\r\n" + log);
    }
    FSMTP.OnComando = nullptr;

    MailProcess(TMailStatus::pmsLogoutSMTP);
    const std::string kLogout = "SMTP Error: Unable to Logout.";
    while (!FSMTP.Quit()) {
      Registrar(log, FSMTP.UltimaResposta());
      if (esgotou(kLogout)) Falhar(kLogout + "\r\n" + log);
    }
    MailProcess(TMailStatus::pmsDone);
    if (OnAfterMailProcess) OnAfterMailProcess(*this);
    Clear();
  } catch (const std::exception& E) {
    FSMTP.OnComando = nullptr;
    FSMTP.Logout();
    {
      std::lock_guard<std::mutex> lk(FMutexErro);
      FLastSmtpError = E.what();
    }
    MailProcess(TMailStatus::pmsError);
    Clear();
    TratarErro(E);
  }
}

void TVUDiDezu::Send(bool UseThreadNow) {
  if (!UseThreadNow) {
    FEnvio.reset();
    EnviarAgora();
    return;
  }
  auto clone = std::make_unique<TVUDiDezu>();
  clone->Assign(*this);
  auto envio = std::make_shared<TVUDiDezuEnvio>();
  FEnvio = envio;

  std::thread([clone = std::move(clone), envio]() mutable {
    {
      std::unique_lock<std::mutex> trava(GMailLock);
      auto noPrincipal = [](const std::function<void()>& f) {
        if (Sincronizar)
          Sincronizar(f);
        else
          f();
      };
      TMailProcessEvent onProcess = clone->OnMailProcess;
      TMailNotifyEvent onBefore = clone->OnBeforeMailProcess;
      TMailNotifyEvent onAfter = clone->OnAfterMailProcess;
      TMailExceptionEvent onException = clone->OnMailException;
      TVUDiDezu* mail = clone.get();
      if (onProcess) {
        clone->OnMailProcess = [=](const TVUDiDezu&, TMailStatus s) {
          noPrincipal([&] { onProcess(*mail, s); });
        };
      }
      if (onBefore) {
        clone->OnBeforeMailProcess = [=](const TVUDiDezu&) {
          noPrincipal([&] { onBefore(*mail); });
        };
      }
      if (onAfter) {
        clone->OnAfterMailProcess = [=](const TVUDiDezu&) { noPrincipal([&] { onAfter(*mail); }); };
      }
      clone->OnMailException = [=](const TVUDiDezu&, const std::exception& E, bool& ThrowIt) {
        ThrowIt = false;
        if (onException) {
          noPrincipal([&] {
            bool t = false;
            onException(*mail, E, t);
          });
        }
      };
      clone->UseThread = false;
      clone->FSemRaise = true;
      try {
        clone->EnviarAgora();
      } catch (const std::exception& E) {
        std::lock_guard<std::mutex> lk(clone->FMutexErro);
        clone->FLastSmtpError = E.what();
      }
      std::string erro = clone->GetLastSmtpError();
      clone.reset();
      trava.unlock();
      std::lock_guard<std::mutex> lk(envio->m);
      envio->erro = erro;
      envio->fim = true;
    }
    envio->cv.notify_all();
  }).detach();
}

std::string TVUDiDezu::GetLastSmtpError() const {
  if (FEnvio) {
    std::lock_guard<std::mutex> lk(FEnvio->m);
    if (FEnvio->fim) return FEnvio->erro;
  }
  std::lock_guard<std::mutex> lk(FMutexErro);
  return FLastSmtpError;
}

bool TVUDiDezu::AguardarEnvio(int ms) const {
  if (!FEnvio) return true;
  std::unique_lock<std::mutex> lk(FEnvio->m);
  if (ms < 0) {
    FEnvio->cv.wait(lk, [&] { return FEnvio->fim; });
    return true;
  }
  return FEnvio->cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return FEnvio->fim; });
}

void TVUDiDezu::Assign(const TVUDiDezu& Source) {
  FSMTP.Config = Source.FSMTP.Config;
  FMIMEMess.Header.Priority = Source.FMIMEMess.Header.Priority;
  ReadingConfirmation = Source.ReadingConfirmation;
  DeliveryConfirmation = Source.DeliveryConfirmation;
  IsHTML = Source.IsHTML;
  UseThread = Source.UseThread;
  FAttempts = Source.FAttempts;
  TimeOut = Source.TimeOut;
  From = Source.From;
  FromName = Source.FromName;
  Subject = Source.Subject;
  DefaultCharset = Source.DefaultCharset;
  IDECharset = Source.IDECharset;
  OnBeforeMailProcess = Source.OnBeforeMailProcess;
  OnMailProcess = Source.OnMailProcess;
  OnAfterMailProcess = Source.OnAfterMailProcess;
  OnMailException = Source.OnMailException;
  Tag = Source.Tag;
  FAttachments.Clear();
  for (int i = 0; i < Source.FAttachments.Count(); ++i) {
    const TMailAttachment& a = Source.FAttachments[i];
    auto& n = FAttachments.New();
    n.FileName = a.FileName;
    n.Description = a.Description;
    n.Stream = a.Stream;
    n.Disposition = a.Disposition;
  }
  AltBody = Source.AltBody;
  Body = Source.Body;
  ReplyTo = Source.ReplyTo;
  BCC = Source.BCC;
  const TMessHeader& h = Source.FMIMEMess.Header;
  FMIMEMess.Header.ToList = h.ToList;
  FMIMEMess.Header.CCList = h.CCList;
  FMIMEMess.Header.Organization = h.Organization;
  FMIMEMess.Header.CustomHeaders = h.CustomHeaders;
  FMIMEMess.Header.Date = h.Date;
  FMIMEMess.Header.XMailer = h.XMailer;
}
