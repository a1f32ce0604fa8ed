/*
 * Carries one SOAP web service call from preparation to a treated reply. Executar fixes the order:
 * URL and action, payload, envelope, saved request, transmission, treatment of the reply, saved
 * reply. The steps hand their results on through shared fields: the payload in FPDadosMsg is
 * wrapped into FPEnvelopeSoap, and the raw answer lands in FPRetornoWS. The base versions of
 * several service-specific steps only raise an error that names the class. ConteudoElemento stands
 * apart from the class and pulls the content of one element out of an XML text.
 */
#include "dfe/core/ZEVaVArWebService.h"

#include <libxml/encoding.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/internal/ZEVaVArTexto.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/DateTime.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/xml/XmlSeguro.h"

// One handler for the whole program, not one per service object. While it is empty, RegistrarLog
// displays nothing.
std::function<void(const std::string&)> TDFeWebService::ExibirMensagem;

namespace {

const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Text that already declares UTF-8 comes back unchanged. Otherwise the old declaration is cut out
// before the new one goes in front, because a document may hold only one. For a 21-character
// declaration at position 0, "?>" is found at 19 and 19 + 2 - 0 = 21 characters are erased.
std::string ComUTF8(const std::string& xml) {
  if (zevavar_interno::DeclaraUTF8(xml)) return xml;
  std::string corpo = xml;
  size_t ini = corpo.find("<?xml");
  if (ini != std::string::npos) {
    size_t fim = corpo.find("?>", ini);
    if (fim != std::string::npos) corpo.erase(ini, fim + 2 - ini);
  }
  return kDeclaracaoUTF8 + zevavar_interno::ParaUTF8(corpo);
}

std::string Data(const TDateTime& d) {
  int a, m, dia;
  d.DecodeDate(a, m, dia);
  char buf[16];
  snprintf(buf, sizeof buf, "%02d/%02d/%04d", dia, m, a);
  return buf;
}

}  // namespace

TDFeWebService::TDFeWebService(TZEVaVAr* AOwner) : FPDFeOwner(AOwner) {
  if (AOwner) {
    FPConfiguracoes = &AOwner->Configuracoes();
    // The facade may have made its engine before the HTTP layer installed its factory.
    InstalarFabricaHttpDFe();
    TDFeSSL& ssl = AOwner->SSL();
    if (ssl.SSLHttpLib() != TSSLHttpLib::httpNone &&
        !dynamic_cast<TDFeSSLHttpClass*>(&ssl.SSLHttpClass())) {
      TSSLHttpLib lib = ssl.SSLHttpLib();
      // Passing through httpNone makes the second call a real change of library, although the
      // final value equals the one already set.
      ssl.SetSSLHttpLib(TSSLHttpLib::httpNone);
      ssl.SetSSLHttpLib(lib);
    }
  }
  // FPSoapVersion is also the namespace prefix of the envelope tags, so it must match the
  // xmlns:soap12 declaration in FPSoapEnvelopeAtributtes. Changing one without the other gives an
  // envelope with an undeclared prefix.
  FPSoapVersion = "soap12";
  FPHeaderElement = "nfeCabecMsg";
  FPBodyElement = "nfeDadosMsg";
  FPSoapEnvelopeAtributtes =
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
  FPValidateReturnCode = true;
  Clear();
}

// Runs at the start of each preparation, so the payload and reply of a finished call stay readable
// until the next one begins. The envelope, URL and action are not touched here.
void TDFeWebService::Clear() {
  FPDadosMsg.clear();
  FPRetornoWS.clear();
  FPRetWS.clear();
  FPMsg.clear();
}

bool TDFeWebService::UsaIntegrador() const {
  return FPDFeOwner && FPDFeOwner->Integrador() != nullptr;
}

// ------------------------------------------------------------------ the order of a call

bool TDFeWebService::Executar() {
  RegistrarLog("Inicio " + NomeClasse(), false);
  // A failure in preparation leaves before the second phase, so EncerrarServico does not run for
  // it. An exception marked as handled turns into a false result.
  try {
    PrepararServico();
  } catch (const EZEVaVArException& e) {
    if (e.Tratado()) return false;
    throw;
  }
  bool resultado = false;
  try {
    DefinirDadosMsg();
    if (UsaIntegrador()) DefinirParametrosIntegrador();
    MontarEnvelopeSoap();
    GravarRequisicao();
    // Only errors from sending and from treating the reply are reworded by TextoErro. Errors in
    // building the payload, the envelope or the saved request go straight to the outer handlers.
    try {
      TransmitirEnvelope();
      try {
        resultado = TratarResposta();
      } catch (...) {
        // The reply is logged and saved even when its treatment fails, so the text that caused the
        // failure is kept. This must come before the rethrow, which leaves the block.
        RegistrarLog(TextoLog(), true);
        GravarRetorno();
        throw;
      }
      RegistrarLog(TextoLog(), true);
      GravarRetorno();
    } catch (const std::exception& E) {
      LevantarErro(TextoErro(E), E);
    }
  } catch (const EZEVaVArException& e) {
    // Both handlers and the normal path call EncerrarServico, so the second phase ends with it
    // whatever the outcome.
    EncerrarServico();
    if (e.Tratado()) return false;
    throw;
  } catch (...) {
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return resultado;
}

// The owner's log sees the message first and can set tratado to stop the display. Showing it also
// needs Exibir, the Visualizar setting and an assigned handler.
void TDFeWebService::RegistrarLog(const std::string& AMsg, bool Exibir) {
  if (AMsg.empty() || !FPDFeOwner) return;
  bool tratado = false;
  FPDFeOwner->FazerLog(AMsg, tratado);
  if (!tratado && Exibir && FPConfiguracoes && FPConfiguracoes->WebServices().Visualizar() &&
      ExibirMensagem) {
    ExibirMensagem(AMsg);
  }
}

void TDFeWebService::LevantarErro(const std::string& AMsg) {
  if (!FPDFeOwner) throw EZEVaVArException(AMsg);
  FPDFeOwner->GerarException(AMsg);
}

void TDFeWebService::LevantarErro(const std::string& AMsg, const std::exception& E) {
  if (!FPDFeOwner) throw EZEVaVArException(AMsg + "\r\n" + E.what());
  FPDFeOwner->GerarException(AMsg, E);
}

void TDFeWebService::PrepararServico() {
  Clear();
  DefinirURL();
  if (FPURL.empty()) LevantarErro("URL não definida para: " + NomeClasse());
  DefinirServicoEAction();
  if (FPServico.empty()) LevantarErro("Servico não definido para: " + NomeClasse());
  if (FPSoapAction.empty()) LevantarErro("SoapAction não definido para: " + NomeClasse());
  // The replacement has to follow the empty check above: "*" is how a service states that it has
  // no action without being rejected as undefined.
  if (FPSoapAction == "*") FPSoapAction.clear();  // sent without a SOAP action
}

void TDFeWebService::DefinirServicoEAction() {
  FPServico.clear();
  FPSoapAction.clear();
  LevantarErro("DefinirServicoEAction não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirURL() {
  LevantarErro("DefinirURL não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirDadosMsg() {
  FPDadosMsg.clear();
  LevantarErro("DefinirDadosMsg não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirParametrosIntegrador() {
  // No fiscal integrator is part of this program; a linked one is refused when sending.
}

bool TDFeWebService::TratarResposta() {
  LevantarErro("TratarResposta não implementado para: " + NomeClasse());
  return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
  LevantarErro("GerarVersaoDadosSoap não implementado para: " + NomeClasse());
  return "";
}

// Without a configuration the code is 0, giving <cUF>0</cUF>.
std::string TDFeWebService::MontarElementoUF() {
  int uf = FPConfiguracoes ? FPConfiguracoes->WebServices().UFCodigo() : 0;
  return "<cUF>" + std::to_string(uf) + "</cUF>";
}

std::string TDFeWebService::MontarCabecalhoSoap() {
  return MontarElementoUF() + GerarVersaoDadosSoap();
}

// Gives 14 digits, year first, so names sort by time: 5 March 2024 at 07:08:09 becomes
// 20240305070809.
std::string TDFeWebService::CarimboArquivo() {
  TDateTime d = TDateTime::Now();  // machine clock: a file name
  int a, m, dia, h, mi, s, ms;
  d.DecodeDate(a, m, dia);
  d.DecodeTime(h, mi, s, ms);
  char buf[32];
  snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", a, m, dia, h, mi, s);
  return buf;
}

std::string TDFeWebService::NameSpaceWsdl() {
  return (FPDFeOwner ? FPDFeOwner->GetNameSpaceURI() : "") + "/wsdl/";
}

// FPDadosMsg goes in as it stands, with no escaping, so it must already be a well-formed fragment
// without an XML declaration. FPServico becomes the default namespace of the header and body
// elements. An empty FPHeaderElement leaves the whole header out.
void TDFeWebService::MontarEnvelopeSoap() {
  const std::string& P = FPSoapVersion;
  std::string e = "<" + P + ":Envelope " + FPSoapEnvelopeAtributtes + ">";
  if (!FPHeaderElement.empty()) {
    e += "<" + P + ":Header><" + FPHeaderElement + " xmlns=\"" + FPServico + "\">" +
         MontarCabecalhoSoap() + "</" + FPHeaderElement + "></" + P + ":Header>";
  }
  e += "<" + P + ":Body><" + FPBodyElement + " xmlns=\"" + FPServico + "\">" + FPDadosMsg + "</" +
       FPBodyElement + "></" + P + ":Body></" + P + ":Envelope>";
  FPEnvelopeSoap = e;
}

std::string TDFeWebService::CarimboGravacao() {
  // A receipt, key or batch names the files. One that cannot name a file (a reply's text) is
  // refused: the log says so, and the files are named by the time.
  std::string s = CarimboArquivo();
  if (NomeArquivoValido(s)) return NomeArquivoSeguro(s);
  RegistrarLog("Nome de arquivo inválido: " + ValorParaMensagem(s), false);
  // The qualified name picks the digits-only time stamp even when a derived class supplies its own
  // CarimboArquivo.
  return TDFeWebService::CarimboArquivo();
}

// Two independent settings decide what is written: Geral saves the bare payload, WebServices the
// full envelope under the "-soap" suffix. An empty FPArqEnv turns both off.
void TDFeWebService::GravarRequisicao() {
  if (FPArqEnv.empty() || !FPDFeOwner || !FPConfiguracoes) return;
  std::string s = CarimboGravacao();
  if (FPConfiguracoes->Geral().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqEnv + ".xml", FPDadosMsg, "",
                       ContemAssinaturaXml(FPDadosMsg));
  }
  if (FPConfiguracoes->WebServices().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqEnv + "-soap.xml", FPEnvelopeSoap, "",
                       ContemAssinaturaXml(FPEnvelopeSoap));
  }
}

// The stamp is taken afresh here, so a time-based name can differ from that of the request: sent
// at 07:08:09, answered at 07:08:12.
void TDFeWebService::GravarRetorno() {
  if (FPArqResp.empty() || !FPDFeOwner || !FPConfiguracoes) return;
  std::string s = CarimboGravacao();
  if (FPConfiguracoes->Geral().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqResp + ".xml", FPRetWS, "", true);
  }
  if (FPConfiguracoes->WebServices().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqResp + "-soap.xml", FPRetornoWS, "", true);
  }
}

void TDFeWebService::TransmitirEnvelope() {
  FPRetWS.clear();
  FPRetornoWS.clear();
  if (!FPDFeOwner) throw EZEVaVArException("Erro ao Transmitir");
  TDFeSSL& ssl = FPDFeOwner->SSL();

  // Nothing goes out under a certificate that has expired, whichever source it came from.
  const TCertificadosConf& c = FPConfiguracoes->Certificados();
  // The expiry date is consulted only when at least one certificate source is configured and the
  // validity check is switched on.
  bool temFonte = !c.NumeroSerie().empty() || !c.DadosPFX().empty() || !c.ArquivoPFX().empty() ||
                  !c.URLPFX().empty();
  if (temFonte && c.VerificarValidade()) {
    TDateTime venc = ssl.CertDataVenc();
    if (venc < TDateTime::Now()) {  // machine clock: the certificate's validity
      throw EZEVaVArException("Data de Validade do Certificado já expirou: " + Data(venc));
    }
  }

  // Works on a copy. FPEnvelopeSoap, already saved by GravarRequisicao, keeps the text from before
  // any conversion to UTF-8.
  std::string envelope = FPEnvelopeSoap;
  if ((FPMimeType.empty() || Minusculas(FPMimeType).find("xml") != std::string::npos) &&
      !envelope.empty() && !ContemAssinaturaXml(envelope)) {
    envelope = ComUTF8(envelope);  // a signed envelope keeps its signed bytes untouched
  }

  int tentativas = 0;
  bool retentar;
  do {
    retentar = false;
    bool tratado = false;
    FPRetWS.clear();
    FPRetornoWS.clear();
    int httpCode = 0, internalCode = 0;
    try {
      if (FPDFeOwner->OnTransmit) {
        FPDFeOwner->OnTransmit(envelope, FPURL, FPSoapAction, FPMimeType, FPRetornoWS, httpCode,
                               internalCode);
        // Throwing here sends a failure reported by the event through the same error handling and
        // retry path as an HTTP failure.
        if (internalCode != 0) throw EZEVaVArException("Erro ao Transmitir");
      } else if (UsaIntegrador()) {
        throw EZEVaVArException("Resposta do Integrador inválida");
      } else {
        // The SSL object belongs to the owner and outlives this call. The destructor resets the
        // flag on normal exit and on exceptions, so a later send does not inherit it.
        struct TRepetivel {
          TDFeSSL& s;
          ~TRepetivel() { s.SetEnvioRepetivel(false); }
        } repetivel{ssl};
        ssl.SetEnvioRepetivel(FPRepetivel);
        try {
          FPRetornoWS = ssl.Enviar(envelope, FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader,
                                   FPValidateReturnCode);
        } catch (...) {
          // The codes are read before the rethrow because the outer handler passes them to
          // OnTransmitError.
          httpCode = ssl.HTTPResultCode();
          internalCode = ssl.InternalErrorCode();
          throw;
        }
        httpCode = ssl.HTTPResultCode();
        internalCode = ssl.InternalErrorCode();
      }
    } catch (const std::exception&) {
      if (!FPDFeOwner->OnTransmitError) throw;
      FPDFeOwner->OnTransmitError(httpCode, internalCode, FPURL, envelope, FPSoapAction, retentar,
                                  tratado);
      // An error that is handled but not retried is swallowed: the loop ends and Executar goes on
      // to TratarResposta, with FPRetornoWS still empty if the HTTP send threw.
      if (!retentar && !tratado) throw;
      if (retentar) {
        // MaxRetentativas counts repeats, not attempts. With 3, the first send and three repeats
        // may fail, and the fourth failure is rethrown even if the handler asks for another try.
        if (++tentativas > MaxRetentativas) throw;
        if (IntervaloRetentativas > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(IntervaloRetentativas));
        }
      }
    }
  } while (retentar);
}

void TDFeWebService::ExigirRetorno() {
  if (FPRetWS.empty()) {
    std::string m = "Erro ao obter resposta do webservice.";
    if (!FPRetornoWS.empty()) m += "\r\n" + FPRetornoWS;
    throw EZEVaVArException(m);
  }
}

void TDFeWebService::ExigirTamanhoDadosMsg() {
  // The limit is 500 * 1024 bytes, and exactly 512000 still passes. The size in the message is
  // rounded down: 600000 bytes reads as 585 Kbytes.
  if (FPDadosMsg.size() > 512000)
    LevantarErro("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                 std::to_string(FPDadosMsg.size() / 1024) + " Kbytes");
}

void TDFeWebService::AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                                     const std::string& infElement, const std::string& MsgErro,
                                     const std::string& SignatureNode,
                                     const std::string& SelectionNamespaces,
                                     const std::string& IdSignature) {
  try {
    // The assignment happens only after signing succeeds, so a failure leaves the earlier
    // FPDadosMsg in place.
    FPDadosMsg = FPDFeOwner->SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                           SelectionNamespaces, IdSignature, "");
  } catch (const std::exception& E) {
    LevantarErro(MsgErro + (MsgErro.empty() ? "" : "\r\n") + E.what());
  }
}

void TDFeWebService::AplicarOpcoesGerador(TGeradorOpcoes& AOpcoes) {
  if (!FPConfiguracoes) return;
  const TGeralConf& g = FPConfiguracoes->Geral();
  AOpcoes.FormatoAlerta = g.FormatoAlerta();
  AOpcoes.RetirarAcentos = g.RetirarAcentos();
  AOpcoes.RetirarEspacos = g.RetirarEspacos();
  AOpcoes.IdentarXML = g.IdentarXML();
  // The time-zone settings of the generating thread take the component's.
  InstanciaTimeZoneConf().Assign(FPConfiguracoes->WebServices().TimeZoneConf());
  // Unlike the options above, which come from Geral, this one is a web service setting.
  AOpcoes.QuebraLinha = FPConfiguracoes->WebServices().QuebradeLinha();
}

namespace {

// Where the content of the element that starts the `ordem`-th start tag (counted from 0) lies in
// a well-formed text: [inicio, fim). false when the text does not read as the parser read it
// (an encoding other than an ASCII-compatible one), and the caller serialises instead.
bool ConteudoBruto(std::string_view xml, size_t ordem, std::string_view nome, size_t& inicio,
                   size_t& fim) {
  // In <a><b x=">"/><c>t<d/></c></a>, ordem 2 with nome "c" skips a and b, then gives inicio 16
  // and fim 21, which is t<d/>.
  size_t i = 0, elementos = 0;
  int profundidade = 0;  // inside the element, once found
  bool achado = false;
  auto pular = [&](std::string_view ate) {
    const size_t p = xml.find(ate, i);
    // A missing terminator moves i to the end of the text, which stops the loop and yields false.
    i = p == std::string_view::npos ? xml.size() : p + ate.size();
  };
  while (i < xml.size()) {
    if (xml[i] != '<') {
      const size_t p = xml.find('<', i);
      if (p == std::string_view::npos) break;
      i = p;
      continue;
    }
    const size_t tag = i;
    // Comments, CDATA and processing instructions are skipped whole, since a '<' inside them is no
    // tag and would upset the count. The "<!" test must stay after the first two, which share that
    // prefix.
    if (xml.compare(i, 4, "<!--") == 0) {
      i += 4;
      pular("-->");
    } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
      i += 9;
      pular("]]>");
    } else if (xml.compare(i, 2, "<?") == 0) {
      i += 2;
      pular("?>");
    } else if (xml.compare(i, 2, "<!") == 0) {
      return false;  // a DOCTYPE, which the parser refuses
    } else if (xml.compare(i, 2, "</") == 0) {
      pular(">");
      // Closing tags before the element is found are ignored. Afterwards the depth returns to 0 at
      // the element's own closing tag, whose '<' marks the end of the content.
      if (achado && --profundidade == 0) {
        fim = tag;
        return true;
      }
    } else {
      // a start tag: its name, then attributes whose quoted values may hold '>' or '/'
      size_t j = i + 1;
      while (j < xml.size() && xml[j] != '>' && xml[j] != '/' && xml[j] != ' ' && xml[j] != '\t' &&
             xml[j] != '\r' && xml[j] != '\n')
        ++j;
      const std::string_view qnome = xml.substr(i + 1, j - i - 1);
      char aspas = 0;
      for (; j < xml.size(); ++j) {
        if (aspas != 0) {
          if (xml[j] == aspas) aspas = 0;
        } else if (xml[j] == '"' || xml[j] == '\'') {
          aspas = xml[j];
        } else if (xml[j] == '>') {
          break;
        }
      }
      if (j >= xml.size()) return false;
      // Only a '/' directly before the closing '>' marks an empty element. In <a b="x/"> that
      // character is the quote, so the tag counts as open.
      const bool vazio = xml[j - 1] == '/';
      i = j + 1;
      if (achado) {
        if (!vazio) ++profundidade;
      } else if (elementos++ == ordem) {
        // Compares the name without its prefix. A mismatch means the scan and the parser counted
        // differently, so the offsets are not to be used.
        const size_t dois = qnome.find(':');
        if ((dois == std::string_view::npos ? qnome : qnome.substr(dois + 1)) != nome) return false;
        inicio = fim = i;
        if (vazio) return true;
        achado = true;
        profundidade = 1;
      }
    }
  }
  return false;
}

// Whether the reply's bytes are in an encoding whose markup is ASCII and whose characters never
// hold an ASCII byte (UTF-8, a single-byte code page), so that its tags can be found in the bytes
// as the parser found them.
bool BytesLegiveis(std::string_view xml, xmlDocPtr doc) {
  // The first four bytes are enough to reveal UTF-16 and similar encodings, where a byte search
  // for '<' would not line up with the characters.
  const xmlCharEncoding detectada =
      xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(xml.data()),
                            static_cast<int>(std::min<size_t>(xml.size(), 4)));
  if (detectada != XML_CHAR_ENCODING_NONE && detectada != XML_CHAR_ENCODING_UTF8) return false;
  // With no declared encoding, the detection above decides alone.
  if (doc->encoding == nullptr) return true;
  const std::string declarada = Minusculas(reinterpret_cast<const char*>(doc->encoding));
  for (const char* prefixo : {"utf-8", "utf8", "us-ascii", "ascii", "iso-8859-", "iso8859-",
                              "latin", "windows-125", "cp125"})
    if (declarada.rfind(prefixo, 0) == 0) return true;
  return false;
}

}  // namespace

// Finds the first element with this local name, whatever its prefix. An empty name, unreadable XML
// or a missing element all give an empty string, the same result as an element with no content.
std::string ConteudoElemento(const std::string& xml, const std::string& nome) {
  if (nome.empty()) return "";
  TXmlDocPtr doc = LerXmlSeguro(xml);
  if (!doc) return "";
  xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
  xmlNodePtr alvo = nullptr;
  // Counts the elements met before the match, the same count ConteudoBruto makes over start tags,
  // so the third element has ordem 2.
  size_t ordem = 0;
  for (xmlNodePtr n = raiz; n != nullptr; n = ProximoNo(n, raiz)) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (nome == reinterpret_cast<const char*>(n->name)) {
      alvo = n;
      break;
    }
    ++ordem;
  }
  if (alvo == nullptr) return "";
  bool temElementos = false;
  for (xmlNodePtr c = alvo->children; c != nullptr && !temElementos; c = c->next)
    temElementos = c->type == XML_ELEMENT_NODE;
  if (!temElementos) return ConteudoNo(alvo);
  size_t inicio = 0, fim = 0;
  // Slicing the original text keeps spacing, quoting and namespace declarations byte for byte.
  // Serialising the nodes again could change them, which would matter for signed content, so it is
  // only the fallback.
  if (BytesLegiveis(xml, doc.get()) && ConteudoBruto(xml, ordem, nome, inicio, fim))
    return xml.substr(inicio, fim - inicio);
  std::string r;
  for (xmlNodePtr c = alvo->children; c != nullptr; c = c->next) r += GravarNo(doc.get(), c);
  return r;
}
