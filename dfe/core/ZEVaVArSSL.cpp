/*
 * Loads the certificate, sends messages, computes hashes and has XML signed and validated, by
 * handing the work to three replaceable engines for cryptography, HTTP and XML signature. TDFeSSL
 * owns the engines and the settings, and the crypt engine reads the certificate source back from
 * it. The source is a URL, PFX bytes, a file or a serial number; loading waits for the first need,
 * and setting a new source or password drops the loaded certificate so that the next use reads it
 * again. Until a library is chosen, base engines stand in, which refuse most operations by
 * throwing.
 */
#include "dfe/core/ZEVaVArSSL.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/core/ZEVaVArOpenSSL.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/ZEVaVArWinCrypt.h"
#include "dfe/core/ZEVaVArXsLibXml2.h"
#include "dfe/core/ZEVaVArXsMsXml.h"
#include "dfe/core/internal/ZEVaVArSSLUtil.h"
#include "dfe/core/internal/ZEVaVArTexto.h"
#include "platform/crypto/OpenSSLUtil.h"
#include "platform/xml/XmlSeguro.h"

using namespace zevavar_ssl;

std::string TSSLDgstToStr(TSSLDgst d) {
  switch (d) {
    case TSSLDgst::dgstMD2:
      return "dgstMD2";
    case TSSLDgst::dgstMD4:
      return "dgstMD4";
    case TSSLDgst::dgstMD5:
      return "dgstMD5";
    case TSSLDgst::dgstRMD160:
      return "dgstRMD160";
    case TSSLDgst::dgstSHA:
      return "dgstSHA";
    case TSSLDgst::dgstSHA1:
      return "dgstSHA1";
    case TSSLDgst::dgstSHA256:
      return "dgstSHA256";
    case TSSLDgst::dgstSHA512:
      return "dgstSHA512";
  }
  // A value that no case names gives an empty text rather than an error.
  return "";
}

// =============================================================================================
// TDadosCertificado

void TDadosCertificado::Clear() {
  NumeroSerie.clear();
  ThumbPrint.clear();
  CNPJ.clear();
  RazaoSocial.clear();
  Certificadora.clear();
  DataVenc = TDateTime();
  Tipo = TSSLTipoCertificado::tpcDesconhecido;
  DERBase64.clear();
  // The two names must go as well: their setters return early on an unchanged text, so a name left
  // here would keep CNPJ, RazaoSocial and Certificadora blank when the same certificate is loaded
  // again.
  FSubjectName.clear();
  FIssuerName.clear();
}

// Derives RazaoSocial and CNPJ from the subject: "CN=EMPRESA LTDA:06157250000116" gives "EMPRESA
// LTDA" and "06157250000116". Without a colon the name runs to the next comma or the end and CNPJ
// stays empty; without "CN=" both stay empty.
void TDadosCertificado::SetSubjectName(const std::string& AValue) {
  if (AValue == FSubjectName) return;
  FSubjectName = AValue;
  CNPJ.clear();
  RazaoSocial.clear();
  size_t cn = AValue.find("CN=");
  if (cn == std::string::npos) return;
  size_t ini = cn + 3;
  size_t colon = AValue.find(':', ini);
  if (colon != std::string::npos) {
    RazaoSocial = AValue.substr(ini, colon - ini);
    // The digits of the number after the colon, written plain or punctuated
    // ("06.157.250/0001-16"): up to 14 of them, blanks, dots, slashes and dashes aside.
    std::string d;
    // A blank is skipped only before the first digit; after it, a blank ends the number, as any
    // letter or comma does.
    for (size_t i = colon + 1; i < AValue.size() && d.size() < 14; ++i) {
      const char c = AValue[i];
      if (c >= '0' && c <= '9')
        d += c;
      else if (c != '.' && c != '/' && c != '-' && !(c == ' ' && d.empty()))
        break;
    }
    // An 11-digit CPF is stored in CNPJ too, and ValidarCNPJCertificado tells the two apart by
    // length. A number that passes neither check is dropped.
    if (CNPJValido(d) || CPFValido(d)) CNPJ = d;
  } else {
    size_t comma = AValue.find(',', ini);
    RazaoSocial = AValue.substr(ini, comma == std::string::npos ? std::string::npos : comma - ini);
  }
}

void TDadosCertificado::SetIssuerName(const std::string& AValue) {
  if (AValue == FIssuerName) return;
  FIssuerName = AValue;
  Certificadora.clear();
  size_t cn = AValue.find("CN=");
  if (cn == std::string::npos) return;
  size_t ini = cn + 3;
  // "CN=AC Exemplo RFB v5, O=X" gives "AC Exemplo" once the blanks at both ends are cut. Without
  // "RFB" the name stops at the comma, or at the end of the text.
  size_t fim = AValue.find("RFB", ini);
  if (fim == std::string::npos) fim = AValue.find(',', ini);
  std::string c = AValue.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
  size_t a = c.find_first_not_of(" \t");
  size_t b = c.find_last_not_of(" \t");
  Certificadora = a == std::string::npos ? std::string() : c.substr(a, b - a + 1);
}

// =============================================================================================
// TDFeSSLCryptClass

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// Throws in every case; callers such as CalcHash and ValidarHash have no return statement and
// depend on that.
void TDFeSSLCryptClass::NaoSuportado(const std::string& Operacao) const {
  throw EZEVaVArException("\"" + Operacao + "\" não suportado em: " + NomeClasse());
}

std::string TDFeSSLCryptClass::GetCertPFXData() { return FpDFeSSL.DadosPFX(); }

// Turns the file into bytes held by TDFeSSL and loads from those. SetDadosPFX empties ArquivoPFX
// and URLPFX, so a later reload works from memory and does not open the file again.
void TDFeSSLCryptClass::AbrirArquivoPFX() {
  std::string arq = FpDFeSSL.ArquivoPFX();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(arq, ec))
    throw EZEVaVArException("Arquivo: " + arq + " não encontrado");
  std::ifstream f(arq, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  std::string bytes = ss.str();
  FpDFeSSL.SetDadosPFX(bytes);
  // Comes before the load, which may throw, so the local copy is cleared in that case too.
  LimparSegredo(bytes);
  CarregarCertificadoDeDadosPFX();
}

// Uses the cached file while it will do; otherwise downloads, loads and checks a new certificate.
// The cache is written last, so a body that does not load, or that belongs to another CNPJ, does
// not replace the file.
void TDFeSSLCryptClass::BaixarPFXDaURL() {
  // Taken as copies because SetDadosPFX, reached on both paths below, empties these two settings
  // while the messages and the cache write still need them.
  const std::string cache = FpDFeSSL.ArquivoPFX();
  const std::string url = FpDFeSSL.URLPFX();
  std::string cnpjAtual;
  std::error_code ec;
  if (!cache.empty() && std::filesystem::is_regular_file(cache, ec)) {
    AbrirArquivoPFX();
    PreencherDadosCertificado();
    cnpjAtual = FpDadosCertificado.CNPJ;
    int64_t dias = static_cast<int64_t>(FpDadosCertificado.DataVenc.ToDays()) -
                   static_cast<int64_t>(TDateTime::Today().ToDays());
    // With 16 days left the cached file is used at once. With 15 or fewer, or already expired, it
    // is used only if it was written today, so a certificate just downloaded is not fetched again
    // the same day.
    bool usar = dias > 15;
    if (!usar) {
      struct stat st {};
      if (stat(cache.c_str(), &st) == 0) {
        std::tm tm{};
        localtime_r(&st.st_mtime, &tm);
        // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The day is the
        // local one, to match Today().
        TDateTime dia = TDateTime::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        usar = dia >= TDateTime::Today();
      }
    }
    // The cached certificate is loaded and its data filled in by now, so nothing is left to do.
    if (usar) return;
  }
  std::string corpo;
  {
    bool usarCert = FpDFeSSL.UseCertificateHTTP();
    // The certificate is the very thing being fetched, so this request must go without one. The
    // former setting is put back on the throwing path as well.
    FpDFeSSL.SetUseCertificateHTTP(false);
    try {
      corpo = FpDFeSSL.HTTPGet(url);
    } catch (...) {
      FpDFeSSL.SetUseCertificateHTTP(usarCert);
      throw;
    }
    FpDFeSSL.SetUseCertificateHTTP(usarCert);
  }
  int status = FpDFeSSL.HTTPResultCode();
  char buf[64];
  // 200, 201 and 202 pass. 204 is refused, and so is the 0 that the engine without transfer
  // reports.
  if (status < 200 || status > 202) {
    std::snprintf(buf, sizeof buf, "%d", status);
    throw EZEVaVArException("Http erro " + std::string(buf) + ", baixando Certificado de " + url);
  }
  if (corpo.empty()) throw EZEVaVArException("Certificado obtido de " + url + " é inválido");
  try {
    FpDFeSSL.SetDadosPFX(corpo);
    // SetDadosPFX unloads only a certificate marked as read, and that mark is not set until
    // CarregarCertificado ends. This call drops what the cached file left before the new bytes are
    // loaded.
    DescarregarCertificado();
    CarregarCertificadoDeDadosPFX();
  } catch (const std::exception&) {
    throw EZEVaVArException("Certificado obtido de " + url + " é inválido");
  }
  PreencherDadosCertificado();
  // With no cached file, or one whose CNPJ was not recognised, there is nothing to compare and any
  // CNPJ is accepted.
  if (!cnpjAtual.empty() && FpDadosCertificado.CNPJ != cnpjAtual)
    throw EZEVaVArException("CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual");
  if (!cache.empty()) {
    // Whole or not at all, as every other file: the old cache stays until the new one is in.
    std::filesystem::path p(cache);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    try {
      if (ec)
        throw std::runtime_error("Não foi possível gravar o arquivo: " + cache + " (" +
                                 ec.message() + ")");
      zevavar_interno::GravarArquivoInteiro(cache, corpo);
    } catch (const std::runtime_error& e) {
      LimparSegredo(corpo);
      throw EZEVaVArException(e.what());
    }
  }
  LimparSegredo(corpo);
}

// Engines that can read PFX bytes override this; with the base engine, a load from DadosPFX or
// ArquivoPFX ends here.
void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
  throw EZEVaVArException("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + NomeClasse());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() {
  NaoSuportado("CarregarCertificadoDeNumeroSerie");
}

void TDFeSSLCryptClass::Clear() {
  FpDadosCertificado.Clear();
  FpListaCertificados.Clear();
}

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }

bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) {
  NaoSuportado("ValidarHash");
}

// Forgets what was read but not where it came from: the source settings stay in TDFeSSL, so the
// same certificate can be loaded again on demand.
void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  FpCertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }

void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) {
  NaoSuportado("CarregarCertificadoPublico");
}

// Uses the first source that is set, in this fixed order. URLPFX stands before ArquivoPFX because
// both may be set together, the file then being the cache of the download.
void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  if (!FpDFeSSL.URLPFX().empty())
    BaixarPFXDaURL();
  else if (!FpDFeSSL.DadosPFX().empty())
    CarregarCertificadoDeDadosPFX();
  else if (!FpDFeSSL.ArquivoPFX().empty())
    AbrirArquivoPFX();
  else if (!FpDFeSSL.NumeroSerie().empty())
    CarregarCertificadoDeNumeroSerie();
  else
    throw EZEVaVArException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  PreencherDadosCertificado();
  // Set last: if the load or the reading of its data throws, the flag stays false and the next use
  // tries again.
  FpCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
  if (!FpCertificadoLido) CarregarCertificado();
}

// Gate of the Cert getters below. Data that already hold a serial number are served as they are,
// even when FpCertificadoLido is false; otherwise the getter triggers the load and passes on its
// exceptions.
void TDFeSSLCryptClass::CarregarSeSemNumeroSerie() {
  if (FpDadosCertificado.NumeroSerie.empty()) CarregarCertificadoSeNecessario();
}

std::string TDFeSSLCryptClass::CertNumeroSerie() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.NumeroSerie;
}
std::string TDFeSSLCryptClass::CertIssuerName() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.IssuerName();
}
std::string TDFeSSLCryptClass::CertCertificadora() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.Certificadora;
}
TDateTime TDFeSSLCryptClass::CertDataVenc() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.DataVenc;
}
std::string TDFeSSLCryptClass::CertSubjectName() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.SubjectName();
}
std::string TDFeSSLCryptClass::CertRazaoSocial() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.RazaoSocial;
}
std::string TDFeSSLCryptClass::CertCNPJ() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.CNPJ;
}
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.Tipo;
}

// Feeds the whole stream to f in blocks, from the start wherever the position was. An empty stream
// ends without a call to f.
void TDFeSSLCryptClass::LerBlocos(std::istream& AStream,
                                  const std::function<void(const char*, size_t)>& f) {
  // A stream that was read to its end is in a failed state, in which a seek does nothing, so the
  // state is cleared before the rewind.
  AStream.clear();
  AStream.seekg(0, std::ios::beg);
  char buf[32768];
  while (AStream) {
    AStream.read(buf, sizeof buf);
    // The count is looked at before the stream state, because a short last block also sets the
    // fail bit: 70000 bytes arrive as 32768, 32768 and 4464.
    std::streamsize n = AStream.gcount();
    if (n <= 0) break;
    f(buf, static_cast<size_t>(n));
  }
  // OPENSSL_cleanse rather than a plain fill, which may be optimised away for a buffer about to
  // leave scope.
  OPENSSL_cleanse(buf, sizeof buf);
}

// =============================================================================================
// TDFeSSLXmlSignClass

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&) {
  throw EZEVaVArException(NomeClasse() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& MsgErro) {
  MsgErro.clear();
  throw EZEVaVArException("\"Validar\" não suportado em: " + NomeClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string& MsgErro,
                                              const std::string&, const std::string&,
                                              const std::string&, const std::string&,
                                              const std::string&) {
  MsgErro.clear();
  throw EZEVaVArException("\"ValidarAssinatura\" não suportado em: " + NomeClasse());
}

// Inserts the signature template just before the last closing tag of docElement. The name must be
// written as in the text, prefix included, since the tag is found by plain search.
std::string TDFeSSLXmlSignClass::InserirModeloAssinatura(const std::string& ConteudoXML,
                                                         bool AddX509Data,
                                                         const std::string& IdAttr,
                                                         const std::string& IdSignature,
                                                         const std::string& docElement) {
  // the Id as the parser reads it; a text that does not parse is refused by the signer next
  std::string uri;
  if (TXmlDocPtr doc = LerXmlSeguro(ConteudoXML))
    ElementoAssinado(xmlDocGetRootElement(doc.get()), docElement, "", IdAttr, uri);
  std::string fim = "</" + docElement + ">";
  size_t p = ConteudoXML.rfind(fim);
  if (p == std::string::npos) throw EZEVaVArException("Não encontrei final do elemento: " + fim);
  std::string r = ConteudoXML;
  // The Id was taken from the parsed document, so it is escaped again before it goes into an
  // attribute.
  r.insert(p, MontarModeloAssinatura(EscaparAtributo(uri), AddX509Data, IdSignature,
                                     FpDFeSSL.SSLDgst()));
  return r;
}

// Flattens the signed XML to a single line and settles the certificate inside its last signature:
// the given one replaces what the signer wrote, and with none given the signer's last certificate
// is kept. A text without a signature value just loses its line breaks.
std::string TDFeSSLXmlSignClass::CompletarXMLAssinado(const std::string& XML,
                                                      const std::string& CertificadoBase64) {
  std::string s = DeclaraUTF8(XML) ? XML : RemoverDeclaracao(XML);
  std::string t;
  t.reserve(s.size());
  for (char c : s)
    if (c != '\r' && c != '\n') t += c;
  // The last signature is the one completed; signatures before it keep their certificates.
  size_t S = t.rfind("<SignatureValue>");
  if (S != std::string::npos) {
    if (!CertificadoBase64.empty()) {
      size_t a = t.find("<X509Data>", S);
      size_t b = t.rfind("</X509Data>");
      if (a != std::string::npos && b != std::string::npos && a < b) {
        // Skips the 10 characters of the opening tag, so the tag pair stays and everything between
        // is replaced, several certificates included.
        a += 10;
        t.replace(a, b - a, "<X509Certificate>" + CertificadoBase64 + "</X509Certificate>");
      } else {
        // No X509Data pair: it is created inside KeyInfo, replacing the content after that tag's 9
        // characters.
        a = t.find("<KeyInfo>", S);
        b = t.rfind("</KeyInfo>");
        if (a != std::string::npos && b != std::string::npos && a < b) {
          a += 9;
          t.replace(
              a, b - a,
              "<X509Data><X509Certificate>" + CertificadoBase64 + "</X509Certificate></X509Data>");
        }
      }
    } else {
      // Erases from the first certificate tag up to the last one, so of three certificates the
      // third remains. With a single one both searches meet at the same place and nothing is
      // erased.
      size_t a = t.find("<X509Certificate>", S);
      size_t b = t.rfind("<X509Certificate>");
      if (a != std::string::npos && b > a) t.erase(a, b - a);
    }
    size_t ini = t.rfind("<SignatureValue>");
    size_t fim = t.find("</KeyInfo>", ini);
    // Blanks are removed just between the signature value and the end of KeyInfo, so "AB CD" in
    // the base64 becomes "ABCD" while the blanks in the document's own texts stay.
    if (fim != std::string::npos) {
      std::string meio = t.substr(ini, fim - ini);
      std::string sem;
      for (char c : meio)
        if (c != ' ') sem += c;
      t.replace(ini, fim - ini, sem);
    }
  }
  return t;
}

// Finds the digest by plain text search, without parsing: an Algorithm ending in "#rsa-sha256"
// gives dgstSHA256. The attribute must follow the element name after one blank and use double
// quotes. An unknown or absent algorithm throws.
TSSLDgst TDFeSSLXmlSignClass::LerAlgoritmoAssinatura(const std::string& XMLAssinatura) {
  auto buscar = [&](const std::string& ns, std::string& nome) {
    std::string chave = "SignatureMethod Algorithm=\"" + ns + "#";
    size_t p = XMLAssinatura.find(chave);
    if (p == std::string::npos) return false;
    p += chave.size();
    size_t q = XMLAssinatura.find('"', p);
    if (q == std::string::npos) return false;
    nome = Minusculas(XMLAssinatura.substr(p, q - p));
    return true;
  };
  std::string nome;
  // Two namespaces are tried because XML Signature defines rsa-sha1 in the first and the SHA-2
  // variants in the second.
  if (!buscar("http://www.w3.org/2000/09/xmldsig", nome) &&
      !buscar("http://www.w3.org/2001/04/xmldsig-more", nome))
    throw EZEVaVArException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  if (nome == "rsa-sha1") return TSSLDgst::dgstSHA1;
  if (nome == "rsa-sha256") return TSSLDgst::dgstSHA256;
  if (nome == "rsa-sha512") return TSSLDgst::dgstSHA512;
  throw EZEVaVArException("Digest Algorithm, \"" + nome + "\" não suportado");
}

// =============================================================================================
// The engine that transfers nothing (httpNone, and every value without an installed factory).

namespace {

// Stands in so that TDFeSSL can call its HTTP engine without testing for null. Its result code is
// 0 and its response empty, which BaixarPFXDaURL, for one, turns into an HTTP error.
class TDFeSSLHttpNenhum : public IDFeSSLHttpEngine {
 public:
  void Clear() override {
    req_.clear();
    url_.clear();
  }
  void HTTPMethod(const std::string&, const std::string& AURL) override { url_ = AURL; }
  std::string Enviar(const std::string&, const std::string& AURL, const std::string&,
                     const std::string&, const std::string&, bool AValidateReturnCode) override {
    url_ = AURL;
    // A caller that wants the return code checked gets an exception; one that does not gets an
    // empty response.
    if (AValidateReturnCode)
      throw EZEVaVArException("Erro Interno: 0\r\nErro HTTP: 0\r\nURL: " + AURL + "\r\n\r\n");
    return {};
  }
  std::string EnviarPorThread(const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&) override {
    throw EZEVaVArException("Timeout - Não foi possível obter a resposta do servidor");
  }
  void SetDataReq(const std::string& ADados) override { req_ = ADados; }
  std::string DataResp() const override { return {}; }
  int HTTPResultCode() const override { return 0; }
  int InternalErrorCode() const override { return 0; }

 private:
  std::string req_, url_;
};

// Guards the factory below. std::mutex has a constexpr constructor, so it is ready even for static
// initializers of other units that run earlier.
std::mutex g_fabrica_mutex;
// Made on first use: the HTTP layer installs its factory from a static initializer of its own
// unit, which may run before this unit's globals are constructed.
TDFeSSLFabricaHttp& FabricaHttp() {
  static TDFeSSLFabricaHttp f;
  return f;
}

// Never returns null: with no factory installed, or one that yields nothing for this library, the
// engine without transfer is used.
std::unique_ptr<IDFeSSLHttpEngine> CriarHttp(TDFeSSL& ssl, TSSLHttpLib lib) {
  TDFeSSLFabricaHttp f;
  {
    // The factory is copied under the lock and called outside it, so one that takes long or
    // installs another factory does not block or deadlock.
    std::lock_guard<std::mutex> lock(g_fabrica_mutex);
    f = FabricaHttp();
  }
  std::unique_ptr<IDFeSSLHttpEngine> e;
  if (f) e = f(ssl, lib);
  if (!e) e = std::make_unique<TDFeSSLHttpNenhum>();
  return e;
}

// A random pad as long as the text: the password never sits in memory as it was typed.
void Cifrar(const std::string& texto, const std::string& chave, std::string& saida) {
  // XOR with the same key undoes itself, so this one routine both hides and recovers the password.
  // The key must not be empty when there is text, because its size is the divisor below.
  saida.assign(texto.size(), '\0');
  for (size_t i = 0; i < texto.size(); ++i)
    saida[i] = static_cast<char>(texto[i] ^ chave[i % chave.size()]);
}

}  // namespace

// =============================================================================================
// TDFeSSL

void TDFeSSL::DefinirFabricaHttp(TDFeSSLFabricaHttp AFabrica) {
  // Affects engines created from now on; one that a TDFeSSL already owns stays until its library
  // setting changes or Clear runs.
  std::lock_guard<std::mutex> lock(g_fabrica_mutex);
  FabricaHttp() = std::move(AFabrica);
}

TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL() {
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  // The engines refer back to this object, so they go first, while the settings they may read
  // still exist.
  FSSLCryptClass.reset();
  FSSLHttpClass.reset();
  FSSLXmlSignClass.reset();
  LimparSegredo(FSenha);
  LimparSegredo(FK);
  LimparSegredo(FDadosPFX);
}

// Returns to the starting state, base engines included, so libraries must be chosen again
// afterwards. The constructor calls it too, when no crypt engine exists yet, hence the null test.
void TDFeSSL::Clear() {
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  FURLPFX.clear();
  FArquivoPFX.clear();
  LimparSegredo(FDadosPFX);
  FNumeroSerie.clear();
  LimparSegredo(FSenha);
  // An empty FK marks that no password is set; Senha() then returns an empty text.
  LimparSegredo(FK);
  FProxyHost.clear();
  FProxyPort.clear();
  FProxyUser.clear();
  FProxyPass.clear();
  FNameSpaceURI.clear();
  FTimeOut = 5000;
  FTimeOutPorThread = false;
  FSSLType = TSSLType::LT_TLSv1_2;
  FSSLDgst = TSSLDgst::dgstSHA1;
  FStoreLocation = TSSLStoreLocation::slCurrentUser;
  FStoreName = "My";
  FUseCertificateHTTP = true;
  FSSLCryptLib = TSSLCryptLib::cryNone;
  FSSLHttpLib = TSSLHttpLib::httpNone;
  FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
  FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
  FSSLHttpClass = CriarHttp(*this, TSSLHttpLib::httpNone);
  FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

// The unsupported library is refused before anything is touched, so the current engine survives
// the exception. A change of engine loses the loaded certificate but not its source, and the new
// engine loads it when needed.
void TDFeSSL::SetSSLCryptLib(TSSLCryptLib AValue) {
  if (AValue == FSSLCryptLib) return;
  if (AValue == TSSLCryptLib::cryCapicom)
    throw EZEVaVArException(
        "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  FSSLCryptClass.reset();
  switch (AValue) {
    case TSSLCryptLib::cryOpenSSL:
      FSSLCryptClass = std::make_unique<TDFeOpenSSL>(*this);
      break;
    case TSSLCryptLib::cryWinCrypt:
      FSSLCryptClass = std::make_unique<TDFeWinCrypt>(*this);
      break;
    default:
      FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
      break;
  }
  FSSLCryptLib = AValue;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib AValue) {
  if (AValue == FSSLHttpLib) return;
  FSSLHttpClass.reset();
  FSSLHttpLib = AValue;
  // FSSLHttpLib keeps the value asked for even when CriarHttp falls back to the engine without
  // transfer.
  FSSLHttpClass = CriarHttp(*this, AValue);
}

// Both refusals come before the reset, so the signing engine in use stays when they throw. Values
// without an engine of their own get the base class, whose operations throw.
void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib AValue) {
  if (AValue == FSSLXmlSignLib) return;
  if (AValue == TSSLXmlSignLib::xsXmlSec)
    throw EZEVaVArException(
        "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_XMLSEC} "
        "{$DEFINE DFE_SEM_LIBXML2}");
  if (AValue == TSSLXmlSignLib::xsMsXmlCapicom)
    throw EZEVaVArException(
        "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de "
        "compilação {$DEFINE DFE_SEM_CAPICOM}");
  FSSLXmlSignClass.reset();
  switch (AValue) {
    case TSSLXmlSignLib::xsMsXml:
      FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignMsXml>(*this);
      break;
    case TSSLXmlSignLib::xsLibXml2:
      FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
      break;
    default:
      FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
      break;
  }
  FSSLXmlSignLib = AValue;
}

// ArquivoPFX is kept on purpose of the pairing: with a URL set, it names the cache file. An empty
// value just clears the URL and unloads nothing.
void TDFeSSL::SetURLPFX(const std::string& AValue) {
  if (AValue == FURLPFX) return;
  FURLPFX = AValue;
  if (!AValue.empty()) {
    FNumeroSerie.clear();
    LimparSegredo(FDadosPFX);
    if (CertificadoLido()) DescarregarCertificado();
  }
}

void TDFeSSL::SetArquivoPFX(const std::string& AValue) {
  if (AValue == FArquivoPFX) return;
  FArquivoPFX = AValue;
  if (!AValue.empty()) {
    FNumeroSerie.clear();
    // Must go, since CarregarCertificado prefers bytes to a file and would otherwise load the old
    // certificate.
    LimparSegredo(FDadosPFX);
    if (CertificadoLido()) DescarregarCertificado();
  }
}

// Replaces every other source. The URL matters most here: it ranks above the bytes and would win
// if it stayed. The load itself also comes through here, after reading a file or a download.
void TDFeSSL::SetDadosPFX(const std::string& AValue) {
  if (AValue == FDadosPFX) return;
  LimparSegredo(FDadosPFX);
  FDadosPFX = AValue;
  if (!AValue.empty()) {
    FArquivoPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
    if (CertificadoLido()) DescarregarCertificado();
  }
}

void TDFeSSL::SetNumeroSerie(const std::string& AValue) {
  if (AValue == FNumeroSerie) return;
  std::string v;
  // Blanks and tabs go and letters become capitals: "0a 1b 2c" is stored as "0A1B2C". A value of
  // blanks alone ends up empty and leaves the other sources in place.
  for (char c : AValue)
    if (c != ' ' && c != '\t') v += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  FNumeroSerie = v;
  if (!v.empty()) {
    // The serial number ranks last in CarregarCertificado, so any other source left set would hide
    // it.
    FArquivoPFX.clear();
    LimparSegredo(FDadosPFX);
    FURLPFX.clear();
    if (CertificadoLido()) DescarregarCertificado();
  }
}

// Decodes a plain copy for the caller; the member itself stays hidden.
std::string TDFeSSL::Senha() const {
  if (FK.empty()) return {};
  std::string s;
  Cifrar(FSenha, FK, s);
  return s;
}

void TDFeSSL::SetSenha(const std::string& AValue) {
  if (!FK.empty()) {
    std::string c;
    Cifrar(AValue, FK, c);
    // Compared in hidden form under the current key. Setting the same password again changes
    // nothing and so keeps the loaded certificate.
    bool igual = c == FSenha;
    LimparSegredo(c);
    if (igual) return;
  }
  LimparSegredo(FK);
  LimparSegredo(FSenha);
  // At least 32 bytes, so even an empty password leaves FK filled and counts as set. A 7-character
  // password gets a 32-byte key of which 7 are used; a 40-character one gets 40, so no key byte
  // repeats.
  FK.assign(std::max<size_t>(AValue.size(), 32), '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(FK.data()), static_cast<int>(FK.size()));
  Cifrar(AValue, FK, FSenha);
  // The loaded certificate was opened under the former password; the next use opens it again with
  // this one.
  if (CertificadoLido()) DescarregarCertificado();
}

void* TDFeSSL::CertContextWinApi() {
  FSSLCryptClass->CarregarCertificadoSeNecessario();
  return FSSLCryptClass->GetCertContextWinApi();
}

// Signs through the engine unless the AntesDeAssinar handler did so, and gives the text back with
// the XML declaration it came with, whatever the engine did to it.
std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr) {
  std::string declaracao = DeclaraUTF8(ConteudoXML) ? DeclaracaoXml(ConteudoXML) : "";
  if (AntesDeAssinar) {
    std::string copia = ConteudoXML;
    AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    // An unchanged copy means that the handler declined, and the engine signs. A changed one is
    // the final result and skips the declaration step below.
    if (copia != ConteudoXML) {
      // The handler signed the text itself; an unsigned text is never handed back as signed.
      if (Minusculas(copia).find("<signature") == std::string::npos)
        throw EZEVaVArException("O evento AntesDeAssinar alterou o XML sem assiná-lo");
      return copia;
    }
  }
  std::string r = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                            SelectionNamespaces, IdSignature, IdAttr);
  if (!declaracao.empty()) {
    std::string atual = DeclaracaoXml(r);
    size_t ini = r.find_first_not_of(" \t\r\n");
    // Three outcomes: no declaration in the result, and the saved one is put in front; a different
    // one, and it is replaced; the same one, and the text stays as it is.
    bool temDecl = ini != std::string::npos && r.compare(ini, 5, "<?xml") == 0;
    if (!temDecl)
      r = declaracao + r;
    else if (atual != declaracao)
      r.replace(r.find(atual), atual.size(), declaracao);
  }
  return r;
}

bool TDFeSSL::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                  const std::string& infElement, const std::string& SignatureNode,
                                  const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr) {
  MsgErro.clear();
  return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode,
                                               SelectionNamespaces, IdSignature, IdAttr);
}

bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                      std::string& MsgErro) {
  MsgErro.clear();
  if (ArqSchema.empty()) throw EZEVaVArException("Arquivo de Schema não especificado");
  // what this reads of the file serves the schema cache in this validation only
  struct TEsquecer {
    // Runs on every way out, the exceptions below included, which is why the object is declared
    // before the first look at the file.
    ~TEsquecer() { EsquecerArquivoDeSchema(); }
  } esquecer;
  if (!ArquivoDeSchemaExiste(ArqSchema))
    throw EZEVaVArException("Arquivo \r\n" + ArqSchema + "\r\nNão encontrado");
  return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

std::string TDFeSSL::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                            const std::string& ASoapAction, const std::string& AMimeType,
                            const std::string& AAuthorizationHeader, bool AValidateReturnCode) {
  // Cleared at the start and set only when loading the certificate fails, so that a caller can
  // tell this from a failed transfer.
  FCertificadoRecusadoNoEnvio = false;
  if (FUseCertificateHTTP) {
    try {
      CarregarCertificadoSeNecessario();
    } catch (...) {
      FCertificadoRecusadoNoEnvio = true;
      throw;
    }
  }
  std::string mime = AMimeType.empty() ? "application/soap+xml; charset=utf-8" : AMimeType;
  // This path does not take the lock below, and AValidateReturnCode has no effect on it.
  if (FTimeOutPorThread)
    return FSSLHttpClass->EnviarPorThread(ConteudoXML, AURL, ASoapAction, mime,
                                          AAuthorizationHeader);
  // Sends share one engine, which keeps request and response, so they go one at a time.
  std::lock_guard<std::mutex> lock(FHttpSendCriticalSection);
  return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader,
                               AValidateReturnCode);
}

void TDFeSSL::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  FSSLHttpClass->HTTPMethod(AMethod, AURL);
}

std::string TDFeSSL::HTTPGet(const std::string& AURL) {
  FSSLHttpClass->Clear();
  FSSLHttpClass->HTTPMethod("GET", AURL);
  return FSSLHttpClass->DataResp();
}

std::string TDFeSSL::HTTPPost(const std::string& ADataToSend, const std::string& AURL) {
  FSSLHttpClass->Clear();
  // Must follow Clear, which empties the request data.
  FSSLHttpClass->SetDataReq(ADataToSend);
  FSSLHttpClass->HTTPMethod("POST", AURL);
  return FSSLHttpClass->DataResp();
}

namespace {
std::string Saida(const std::string& raw, TSSLHashOutput ModoSaida) {
  switch (ModoSaida) {
    case TSSLHashOutput::outHexa:
      return ParaHexa(raw);
    case TSSLHashOutput::outBase64:
      return Base64Codificar(raw);
    case TSSLHashOutput::outBinary:
      break;
  }
  return raw;
}
std::string TextoDaLista(const std::vector<std::string>& l) {
  std::string s;
  // The last line gets its CR LF too, so "a" and "b" make 6 bytes, and the hash differs from that
  // of the lines merely joined. An empty list gives an empty text, which CalcHash refuses.
  for (const auto& x : l) s += x + "\r\n";
  return s;
}
}  // namespace

std::string TDFeSSL::CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                              bool Assina) {
  if (AStream == nullptr) throw EZEVaVArException("Stream inválido");
  // Clears an earlier end-of-file state, without which the seek would fail.
  AStream->clear();
  AStream->seekg(0, std::ios::end);
  // The size is read as the end position; 0 is empty and -1 a stream that cannot seek. The
  // position stays at the end, so the engine has to rewind, as LerBlocos does.
  if (AStream->tellg() <= 0) throw EZEVaVArException("Stream vazio");
  return Saida(FSSLCryptClass->CalcHash(*AStream, Digest, Assina), ModoSaida);
}

std::string TDFeSSL::CalcHash(const std::string& BinaryString, TSSLDgst Digest,
                              TSSLHashOutput ModoSaida, bool Assina) {
  std::istringstream ss(BinaryString);
  return CalcHash(&ss, Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                              TSSLHashOutput ModoSaida, bool Assina) {
  return CalcHash(TextoDaLista(AStringList), Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest,
                                     TSSLHashOutput ModoSaida, bool Assina) {
  std::ifstream f(NomeArquivo, std::ios::binary);
  // A file that does not open is passed as null and reported as an invalid stream; an empty file
  // is reported as an empty one.
  return CalcHash(f.is_open() ? static_cast<std::istream*>(&f) : nullptr, Digest, ModoSaida,
                  Assina);
}

bool TDFeSSL::ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado) {
  if (AStream == nullptr) throw EZEVaVArException("Stream inválido");
  AStream->clear();
  AStream->seekg(0, std::ios::end);
  if (AStream->tellg() <= 0) throw EZEVaVArException("Stream vazio");
  // An empty expected hash is an error of the call, not a mismatch, so it throws instead of
  // returning false.
  if (Hash.empty()) throw EZEVaVArException("Hash vazio");
  return FSSLCryptClass->ValidarHash(*AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado) {
  std::istringstream ss(SourceString);
  return ValidarHash(&ss, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                          const std::string& Hash, bool Assinado) {
  return ValidarHash(TextoDaLista(AStringList), Digest, Hash, Assinado);
}

// HMAC built from two plain hashes, H(opad, H(ipad, message)). The pads fill a whole block, so the
// inner text is never empty and an empty message works although CalcHash refuses empty input.
std::string TDFeSSL::CalcHMAC(const std::string& BinaryString, const std::string& AKey,
                              TSSLDgst Digest) {
  // The block size of the digest, not its output size: 128 bytes for SHA-512, 64 for SHA-1 and
  // SHA-256.
  const size_t bloco = Digest == TSSLDgst::dgstSHA512 ? 128 : 64;
  std::string chave = AKey;
  // HMAC replaces a key longer than the block by its hash, which also keeps the loop below inside
  // the pads.
  if (chave.size() > bloco) chave = CalcHash(chave, Digest, TSSLHashOutput::outBinary);
  std::string ipad(bloco, '\x36'), opad(bloco, '\x5C');
  // A 20-byte key changes the first 20 bytes; the rest keep the pad value, which equals padding
  // the key with zeros.
  for (size_t i = 0; i < chave.size(); ++i) {
    ipad[i] = static_cast<char>(ipad[i] ^ chave[i]);
    opad[i] = static_cast<char>(opad[i] ^ chave[i]);
  }
  // Raw bytes are required here: the outer hash runs over the digest itself, not over its
  // hexadecimal or base64 text.
  std::string interno = CalcHash(ipad + BinaryString, Digest, TSSLHashOutput::outBinary);
  std::string r = CalcHash(opad + interno, Digest, TSSLHashOutput::outBinary);
  LimparSegredo(chave);
  LimparSegredo(ipad);
  LimparSegredo(opad);
  return r;
}

void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario() {
  FSSLCryptClass->CarregarCertificadoSeNecessario();
}

void TDFeSSL::DescarregarCertificado() {
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

std::string TDFeSSL::SelecionarCertificado() {
  std::string ns = FSSLCryptClass->SelecionarCertificado();
  // An empty result means that nothing was chosen, and the certificate loaded before is then left
  // alone.
  if (!ns.empty()) CarregarCertificado();
  return ns;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  // Comes before the test for empty input, so a call that returns false has still dropped the
  // former certificate.
  DescarregarCertificado();
  if (DadosX509Base64.empty()) return false;
  // An engine that accepts the data but finds no subject name counts as a failure.
  return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64) &&
         !FSSLCryptClass->DadosCertificado().SubjectName().empty();
}

void TDFeSSL::ValidarCNPJCertificado(const std::string& CNPJDocumento) {
  std::string doc = SomenteNumeros(CNPJDocumento);
  // Anything but 14 digits, such as an 11-digit CPF, is not checked against the certificate.
  if (doc.size() != 14) return;
  std::string motivo = MotivoCNPJInvalido(doc);
  if (!motivo.empty()) throw EZEVaVArException("Erro CNPJ Documento: " + motivo);
  // CertCNPJ loads the certificate if its data are not there yet, so load errors can surface here.
  std::string cert = SomenteNumeros(CertCNPJ());
  if (cert.size() == 11) return;  // a CPF certificate signs for its holder's companies
  if (cert.size() != 14)
    throw EZEVaVArException("Não foi possível ler o CNPJ do Certificado Digital");
  // The first 8 digits name the company and the next 4 the branch: a certificate of 06157250/0001
  // is accepted for a document of 06157250/0002.
  if (doc.compare(0, 8, cert, 0, 8) != 0)
    throw EZEVaVArException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}
