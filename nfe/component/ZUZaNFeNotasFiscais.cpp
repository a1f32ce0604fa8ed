/*
 * Holds fiscal notes in memory and moves each one between a model (FNFe), its XML, TXT and INI
 * texts, files, printing and e-mail. Loading cuts a text into documents, and each becomes a note
 * whose reader fills the model; generation goes the other way, the writer turning the model into
 * the stored XML. A note keeps the current XML in FXMLOriginal and a copy in FXMLAssinado when
 * that text carries a signature, and signing regenerates the XML from the model first. The
 * collection repeats the note operations over its items and gives the notes the way to the owning
 * component, which supplies settings, certificate, report and mail.
 */
#include "nfe/component/ZUZaNFeNotasFiscais.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/component/ZEVaVArDANFeReport.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeIni.h"
#include "nfe/component/ZUZaNFeRegrasNegocios.h"
#include "nfe/component/internal/NFeWSTexto.h"
#include "nfe/component/pcnRetEnvEventoNFe.h"
#include "nfe/model/pcnNFeR.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/XmlDSig.h"
#include "platform/xml/XmlSeguro.h"

namespace {

using nfews::kQuebra;

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// "encoding" followed by "utf-8" within the first 50 characters, case aside.
bool DeclaradoUTF8(const std::string& xml) {
  // An xml shorter than 50 characters is fine, because substr stops at the end. The search for
  // "utf-8" starts at "encoding", so a "utf-8" standing before that word does not count.
  std::string inicio = Minusculas(xml.substr(0, 50));
  size_t p = inicio.find("encoding");
  return p != std::string::npos && inicio.find("utf-8", p) != std::string::npos;
}

// The text without its XML declaration (from the first "<?" to the next "?>").
std::string SemDeclaracao(const std::string& xml) {
  // Without a complete "<?...?>" the text comes back unchanged. The declaration has to go before
  // the text is wrapped by DividirDocumentos, since XML allows "<?xml" only at the very start of a
  // document and the parser would call the wrapped text malformed.
  size_t ini = xml.find("<?");
  if (ini == std::string::npos) return xml;
  size_t fim = xml.find("?>", ini);
  if (fim == std::string::npos) return xml;
  // Only the declaration: a processing instruction further in stays.
  if (xml.compare(ini, 5, "<?xml") != 0 || Trim(xml.substr(0, ini)) != "") return xml;
  return xml.substr(0, ini) + xml.substr(fim + 2);
}

// An empty or blank folder stays empty instead of becoming "/", so a file name joined to it stays
// relative. " /dados/nfe " gives "/dados/nfe/", and a folder already ending in "/" gets no second
// one.
std::string ComBarra(std::string pasta) {
  pasta = Trim(pasta);
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta;
}

// Whole-file write through a temporary name, so a failure leaves no half-written file.
void GravarArquivoInteiro(const std::string& caminho, const std::string& conteudo) {
  std::filesystem::path p(caminho);
  // Missing parent folders are created; a bare file name has no parent and goes to the current
  // directory.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::string tmp = caminho + ".tmp";
  {
    // The inner block closes the stream before the rename below. The temporary file sits beside
    // the target, so the rename stays within one folder and replaces an existing target only after
    // a complete write.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("Não foi possível criar o arquivo " + caminho);
    f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    // Writes are buffered, so a full disk may show up only at the flush; testing the stream after
    // it catches that while the old target is still untouched.
    f.flush();
    if (!f) {
      f.close();
      std::filesystem::remove(tmp);
      throw std::runtime_error("Não foi possível gravar o arquivo " + caminho);
    }
  }
  std::filesystem::rename(tmp, caminho);
}

// Only the last extension is replaced: "351-nfe.xml" with ".txt" becomes "351-nfe.txt". A name
// without an extension gains one.
std::string TrocarExtensao(const std::string& caminho, const std::string& ext) {
  std::filesystem::path p(caminho);
  p.replace_extension(ext);
  return p.string();
}

// ---------------------------------------------------------------------------------------------
// Splitting a text into its documents with libxml2's parser: each NFe, nfeProc or procNFe
// element not inside another is one document, cut out of the text at the byte positions the
// parser reports. No DTD is accepted and no entity is expanded.

struct TDivisao {
  // State shared by the SAX callbacks, reached through the parser context's _private pointer. It
  // points to the wrapped text rather than the caller's, because the parser's byte positions count
  // from the start of the wrapper element.
  const std::string* texto = nullptr;
  int profundidade = 0;
  // Depth at which the current document opened. With the wrapper at depth 1, an nfeProc opens at 2
  // and sets this to 2; the NFe inside it, at 3, is then not taken as a document of its own, and
  // only the end tag at depth 2 closes the cut.
  int profundidadeDocumento = 0;  // 0: not inside a document
  size_t inicio = 0;
  std::vector<std::string> documentos;
  bool doctype = false;
};

// Compares the local name only, so a namespace prefix makes no difference and the namespace itself
// is not looked at here.
bool EhDocumento(const xmlChar* nome) {
  std::string n = reinterpret_cast<const char*>(nome);
  return n == "NFe" || n == "nfeProc" || n == "procNFe";
}

void InicioElemento(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*, int,
                    const xmlChar**, int, int, const xmlChar**) {
  auto* c = static_cast<xmlParserCtxtPtr>(ctx);
  auto* d = static_cast<TDivisao*>(c->_private);
  // The depth rises for every element, document or not, and must stay paired with the decrement in
  // FimElemento; otherwise the end of a document would be matched against the wrong tag.
  ++d->profundidade;
  if (d->profundidadeDocumento == 0 && EhDocumento(localname)) {
    long pos = xmlByteConsumed(c);
    if (pos <= 0) return;
    // The parser has already read into the start tag when it calls back, so the tag's beginning is
    // the nearest "<" behind the position. A raw "<" cannot occur inside an attribute value in
    // well-formed XML, so the search cannot stop too late.
    size_t lt = d->texto->rfind('<', static_cast<size_t>(pos) - 1);
    if (lt == std::string::npos) return;
    d->inicio = lt;
    d->profundidadeDocumento = d->profundidade;
  }
}

void FimElemento(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* c = static_cast<xmlParserCtxtPtr>(ctx);
  auto* d = static_cast<TDivisao*>(c->_private);
  // The test runs before the depth is decremented, so start and end of the same element see the
  // same depth.
  if (d->profundidadeDocumento == d->profundidade && d->profundidadeDocumento > 0) {
    long pos = xmlByteConsumed(c);
    size_t fim = pos > 0 ? static_cast<size_t>(pos) : 0;
    // The reported position may fall before the closing ">" of the end tag. When the preceding
    // byte is not ">", the cut is moved past the next one, so that the document keeps its whole
    // end tag.
    if (fim == 0 || (*d->texto)[fim - 1] != '>') {
      size_t gt = d->texto->find('>', fim);
      fim = gt == std::string::npos ? d->texto->size() : gt + 1;
    }
    d->documentos.push_back(d->texto->substr(d->inicio, fim - d->inicio));
    d->profundidadeDocumento = 0;
  }
  --d->profundidade;
}

void SubconjuntoInterno(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* c = static_cast<xmlParserCtxtPtr>(ctx);
  static_cast<TDivisao*>(c->_private)->doctype = true;
  // A DOCTYPE ends the parse at once, before its declarations matter; the flag makes
  // DividirDocumentos return false whatever the parser says about well-formedness.
  xmlStopParser(c);
}

// The documents of the text, or false when it is not well-formed (or carries a DTD).
bool DividirDocumentos(const std::string& corpo, std::vector<std::string>& docs) {
  // A wrapper element makes several documents in a row one well-formed text.
  std::string texto = "<lote>" + corpo + "</lote>";
  // Both d and texto must outlive the parse, because the callbacks write to the first and cut from
  // the second.
  TDivisao d;
  d.texto = &texto;
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(texto.data(), static_cast<int>(texto.size()));
  if (!ctxt) return false;
  xmlSAXHandler* sax = ctxt->sax;
  // Only element starts, element ends and the DOCTYPE matter here. The other content handlers are
  // cleared so that no tree of the notes is built; text and comments still reach the result, since
  // documents are cut from the original bytes.
  sax->startElementNs = InicioElemento;
  sax->endElementNs = FimElemento;
  sax->startElement = nullptr;
  sax->endElement = nullptr;
  sax->characters = nullptr;
  sax->ignorableWhitespace = nullptr;
  sax->cdataBlock = nullptr;
  sax->comment = nullptr;
  sax->processingInstruction = nullptr;
  sax->reference = nullptr;
  sax->internalSubset = SubconjuntoInterno;
  sax->externalSubset = nullptr;
  sax->entityDecl = nullptr;
  sax->getEntity = nullptr;
  sax->warning = nullptr;
  sax->error = nullptr;
  sax->serror = nullptr;
  ctxt->_private = &d;
  ctxt->vctxt.error = nullptr;
  ctxt->vctxt.warning = nullptr;
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // With the context's own handlers cleared, libxml2 falls back to the global one, so an empty
  // handler keeps parse errors quiet during this call. It is removed right after the parse.
  xmlSetStructuredErrorFunc(nullptr, [](void*, xmlError*) {});
  xmlParseDocument(ctxt);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  bool ok = ctxt->wellFormed && !d.doctype;
  // The default startDocument handler is still in place and creates a document, which
  // xmlFreeParserCtxt does not release, so it is freed separately.
  if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  // On failure docs is left untouched. A well-formed text holding no note gives true with an empty
  // list, which the caller has to check for itself.
  if (!ok) return false;
  docs = std::move(d.documentos);
  return true;
}

// The local business rules. The rules unit plugs in here.
// The rejection lines of the local rules, each closed by CR LF.
bool RegrasLocais(const TNFe& nfe, const TZEVaVAr& componente, std::string& erros) {
  // The result is true exactly when the rules list no rejection, so the text and the return value
  // cannot disagree.
  erros.clear();
  for (const std::string& r : ListarRegrasNFe(nfe, ParametrosRegrasNFe(componente)))
    erros += r + kQuebra;
  return erros.empty();
}

}  // namespace

// =============================================================================================
// NotaFiscal

NotaFiscal::NotaFiscal(TNotasFiscais& Collection)
    : FColecao(Collection),
      FNFe(std::make_unique<TNFe>()),
      FNFeW(std::make_unique<TNFeW>(*FNFe)),
      FNFeR(std::make_unique<TNFeR>(*FNFe)) {
  // The settings are reached through the collection and its component, so a note cannot be built
  // without them. They are copied into the model once, as starting values that a later load or the
  // caller may overwrite; changing the configuration afterwards does not alter this note's copies.
  const TConfiguracoesNFe& c = Configuracoes();
  TNFe& n = *FNFe;
  n.Ide.modelo = c.Geral().ModeloDFCodigo();
  n.infNFe.SetVersao(VersaoDFParaNumero(c.Geral().VersaoDF()));
  n.Ide.tpNF = TpcnTipoNFe::tnSaida;
  n.Ide.indPag = TpcnIndicadorPagamento::ipVista;
  n.Ide.verProc = "ZUZaNFe";
  n.Ide.tpAmb = c.WebServices().Ambiente();
  n.Ide.tpEmis = c.Geral().FormaEmissao();
  // the layout the linked DANFE prints; without one the model's own default stays
  if (const TZEVaVArDANFeReport* d = Collection.ZUZaNFe().DANFE()) n.Ide.tpImp = d->TipoDANFE();
  n.Emit.EnderEmit.xPais = "BRASIL";
  n.Emit.EnderEmit.cPais = 1058;
  n.Emit.EnderEmit.nro = "SEM NUMERO";
  n.Dest.EnderDest.xPais = "BRASIL";
  n.Dest.EnderDest.cPais = 1058;
}

NotaFiscal::~NotaFiscal() {
  // The writer and the reader were built on *FNFe, so they go before the model they work on.
  FNFeW.reset();
  FNFeR.reset();
  FNFe.reset();
}

TZUZaNFe& NotaFiscal::Componente() const { return FColecao.ZUZaNFe(); }
TConfiguracoesNFe& NotaFiscal::Configuracoes() const { return Componente().Configuracoes(); }

void NotaFiscal::SetXMLOriginal(const std::string& AValue) {
  // The two texts are set together. A new text without a signature empties FXMLAssinado, so an old
  // signed version cannot survive a change to the note, and the next XMLAssinado() signs again.
  FXMLOriginal = ComDeclaracaoUTF8(AValue);
  FXMLAssinado = ContemAssinaturaXml(FXMLOriginal) ? FXMLOriginal : std::string();
}

const std::string& NotaFiscal::XMLAssinado() {
  // Signs on first use, so this getter may regenerate the XML, use the certificate, write a file
  // or throw. The returned reference is to the member, which changes with the next generation or
  // signing.
  if (FXMLAssinado.empty()) Assinar();
  return FXMLAssinado;
}

// Keeps the digits of the Id, which turns "NFe" plus 44 digits into the bare access key. An Id not
// yet generated gives an empty string, which CalcularNomeArquivoCompleto refuses.
std::string NotaFiscal::NumID() const { return SomenteNumeros(FNFe->infNFe.ID); }

namespace {

// Turns a missing report component into an exception, so callers may use the result without a null
// check. The message names the report after the configured model.
TZEVaVArDANFeReport& DANFEDaNota(TZUZaNFe& c) {
  if (!c.DANFE())
    throw DEVUrIDeZiruzivez("Componente DA" +
                            ModeloDFParaPrefixo(c.Configuracoes().Geral().ModeloDF()) +
                            " não associado.");
  return *c.DANFE();
}

TZEVaVArDANFeReport& DANFEDaColecao(TZUZaNFe& c) {
  if (!c.DANFE()) throw DEVUrIDeZiruzivez("Componente DANFE não associado.");
  return *c.DANFE();
}

}  // namespace

// A single note hands its own model to the report; the collection's versions pass none.
void NotaFiscal::Imprimir() { DANFEDaNota(Componente()).ImprimirDANFE(FNFe.get()); }
void NotaFiscal::ImprimirPDF() { DANFEDaNota(Componente()).ImprimirDANFEPDF(FNFe.get()); }
bool NotaFiscal::ImprimirPDF(std::string& AStream) {
  TZEVaVArDANFeReport& d = DANFEDaNota(Componente());
  // Cleared only after the report was found, so a missing component leaves the caller's text
  // alone. This version replaces the text, whereas the collection's stream versions append to it.
  AStream.clear();
  std::ostringstream out;
  d.ImprimirDANFEPDF(out, FNFe.get());
  AStream = out.str();
  return true;
}

void TNotasFiscais::Imprimir() { DANFEDaColecao(*FZUZaNFe).ImprimirDANFE(); }
void TNotasFiscais::ImprimirCancelado() { DANFEDaColecao(*FZUZaNFe).ImprimirDANFECancelado(); }
void TNotasFiscais::ImprimirResumido() { DANFEDaColecao(*FZUZaNFe).ImprimirDANFEResumido(); }
void TNotasFiscais::ImprimirPDF() { DANFEDaColecao(*FZUZaNFe).ImprimirDANFEPDF(); }
void TNotasFiscais::ImprimirPDF(std::string& AStream) {
  TZEVaVArDANFeReport& d = DANFEDaColecao(*FZUZaNFe);
  std::ostringstream out;
  d.ImprimirDANFEPDF(out);
  AStream += out.str();
}
void TNotasFiscais::ImprimirResumidoPDF() { DANFEDaColecao(*FZUZaNFe).ImprimirDANFEResumidoPDF(); }
void TNotasFiscais::ImprimirResumidoPDF(std::string& AStream) {
  TZEVaVArDANFeReport& d = DANFEDaColecao(*FZUZaNFe);
  std::ostringstream out;
  d.ImprimirDANFEResumidoPDF(out);
  AStream += out.str();
}

bool NotaFiscal::Confirmada() const { return Componente().CstatConfirmada(cStat()); }
bool NotaFiscal::Processada() const { return Componente().CstatProcessado(cStat()); }
bool NotaFiscal::Cancelada() const { return Componente().CstatCancelada(cStat()); }

// XML and TXT come out of one run of the writer with the same settings, and a failed generation
// raises whichever form was asked for.
void NotaFiscal::Gerar(bool TXT) {
  // Taken before the writer runs, because generation may give the model a new Id and the stored
  // file name then has to follow it.
  std::string idAnterior = FNFe->infNFe.ID;
  TConfiguracoesNFe& c = Configuracoes();
  TGeradorOpcoes& go = FNFeW->Gerador.Opcoes;
  // Settings are pushed to the writer on each run, so a configuration change takes effect at the
  // next generation.
  go.FormatoAlerta = c.Geral().FormatoAlerta();
  go.RetirarAcentos = c.Geral().RetirarAcentos();
  go.RetirarEspacos = c.Geral().RetirarEspacos();
  go.IdentarXML = c.Geral().IdentarXML();
  FNFeW->Opcoes.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios();
  FNFeW->Opcoes.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios();
  FNFeW->Opcoes.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios();
  FNFeW->Opcoes.ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938();
  FNFeW->Opcoes.ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906();
  // The time zone settings live in an instance outside the note, so each generation overwrites
  // them with those of its own component.
  InstanciaTimeZoneConf().Assign(c.WebServices().TimeZoneConf());
  FNFeW->IdCSRT = c.RespTec().IdCSRT();
  FNFeW->CSRT = c.RespTec().CSRT();
  FNFeW->Opcoes.GerarTXTSimultaneamente = TXT;

  bool ok = false;
  try {
    ok = FNFeW->GerarXml();
  } catch (...) {
    // The TXT flag is switched off on both ways out, so that a later plain XML run does not
    // produce TXT as well.
    FNFeW->Opcoes.GerarTXTSimultaneamente = false;
    throw;
  }
  FNFeW->Opcoes.GerarTXTSimultaneamente = false;
  // The text and the alerts are stored before the failure is raised, so after the exception the
  // note still shows what the writer produced.
  SetXMLOriginal(FNFeW->Gerador.ArquivoFormatoXML);
  // A changed Id renames the file but keeps its folder: "/notas/antiga.xml" becomes "/notas/", the
  // new key's name and "-nfe.xml". A stored name without a folder leads to the configured folder
  // instead.
  if (!FNomeArq.empty() && FNFe->infNFe.ID != idAnterior)
    FNomeArq =
        CalcularNomeArquivoCompleto("", std::filesystem::path(FNomeArq).parent_path().string());
  FAlertas.clear();
  for (const auto& a : FNFeW->Gerador.ListaDeAlertas) FAlertas += a + kQuebra;
  if (!ok)
    throw DEVUrIDeZiruzivez(std::string("Erro ao gerar o ") + (TXT ? "TXT" : "XML") +
                            " da nota: " + std::to_string(FNFe->Ide.nNF) + kQuebra + FAlertas);
}

std::string NotaFiscal::GerarXML() {
  Gerar(false);
  return FXMLOriginal;
}

std::string NotaFiscal::GerarTXT() {
  // This run also replaces the stored XML, just as GerarXML does.
  Gerar(true);
  return FNFeW->Gerador.ArquivoFormatoTXT;
}

void NotaFiscal::ValidarCNPJAoAssinar(const std::string& /*XML*/) {
  TDFeSSL& ssl = Componente().SSL();
  // The checks use the emitter in the model, not the XML passed in; Assinar has just generated
  // that XML from the same model.
  ssl.ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);
  // SEFAZ takes a company's note signed by its own CNPJ certificate only, and a person's (a rural
  // producer's) by that holder's e-CPF.
  const std::string emitente = SomenteNumeros(FNFe->Emit.CNPJCPF);
  // Other lengths, such as an empty emitter, end here without the stricter checks. For 14 digits
  // only an 11-digit certificate holder is refused below; for 11 digits the holder must be equal,
  // so a certificate giving no number is refused too.
  if (emitente.size() != 14 && emitente.size() != 11) return;
  const std::string doCert = SomenteNumeros(ssl.CertCNPJ());
  if (emitente.size() == 14 && doCert.size() == 11)
    throw EZEVaVArException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
  if (emitente.size() == 11 && doCert != emitente)
    throw EZEVaVArException("O CPF do Documento é diferente do CPF do Certificado Digital");
}

void NotaFiscal::Assinar() {
  // The XML is regenerated from the model each time, so edits made after the last generation are
  // signed, and a signature present only in an old text is not reused.
  std::string xml = ComDeclaracaoUTF8(GerarXML());
  const std::string assinado =
      AssinarConferindoTitular(Componente().SSL(), xml, "NFe", "infNFe",
                               [this](const std::string& texto) { ValidarCNPJAoAssinar(texto); });

  FXMLAssinado = assinado;
  FXMLOriginal = assinado;

  TSignature& sig = FNFe->signature;
  // The signature values go back into the model because the QR code below needs DigestValue and
  // the writer needs them to write the signature again.
  LerValoresAssinatura(assinado, sig);

  // Model 65 needs a QR code that depends on the signature's digest, so it can only be built after
  // signing. A foreign identification takes precedence over the CNPJ or CPF as the recipient.
  if (FNFe->Ide.modelo == 65) {
    TNFe& n = *FNFe;
    std::string dest = !n.Dest.idEstrangeiro.empty() ? n.Dest.idEstrangeiro : n.Dest.CNPJCPF;
    n.infNFeSupl.qrCode = Componente().GetURLQRCode(
        n.Ide.cUF, n.Ide.tpAmb, NumID(), Trim(dest), n.Ide.dEmi, n.Total.ICMSTot.vNF,
        n.Total.ICMSTot.vICMS, sig.DigestValue, n.infNFe.GetVersao());
    // The consultation address is filled from layout 4.0 on: version 3.10 leaves urlChave as it
    // is, 4.00 sets it.
    if (CompararVersao(n.infNFe.GetVersao(), 4.0) >= 0)
      n.infNFeSupl.urlChave =
          Componente().GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.GetVersao());
    // The writer now writes the supplement and the signature from the model; the signed infNFe
    // comes out unchanged, so the signature stays valid.
    GerarXML();
  }

  const TConfiguracoesNFe& c = Configuracoes();
  // Signed notes are saved here unless saving is off or limited to processed notes. A computed
  // name is used for this write only and is not kept in FNomeArq.
  if (c.Arquivos().Salvar() && !c.Arquivos().SalvarApenasNFeProcessadas()) {
    std::string nome = !FNomeArq.empty() ? FNomeArq : CalcularNomeArquivoCompleto();
    Componente().Gravar(nome, FXMLAssinado, "", true);
  }
}

void NotaFiscal::Validar() {
  // The signed text is preferred. Nothing is generated here, so a note without any XML fails with
  // the "não encontrada" message.
  std::string xml = !FXMLAssinado.empty() ? FXMLAssinado : FXMLOriginal;
  bool ok = false;
  TpcnVersaoDF versao = NumeroParaVersaoDF(ok, FNFe->infNFe.GetVersao());
  bool okm = false;
  TpcnModeloDF modelo = TextoParaModeloDF(okm, std::to_string(FNFe->Ide.modelo));
  TLayOut layout = Componente().EhAutorizacao(versao, modelo, FNFe->Ide.cUF)
                       ? TLayOut::LayNfeAutorizacao
                       : TLayOut::LayNfeRecepcao;
  // Only the NFe element goes to the schema check, so a note loaded inside an nfeProc is validated
  // without its envelope.
  std::string doc = ExtrairGrupoComNameSpace(xml, "NFe", TZUZaNFe::kNameSpaceNFe);
  std::string erro;
  bool valido = false;
  if (doc.empty()) {
    erro = "NFe não encontrada no XML";
  } else {
    std::string schema = Componente().GerarNomeArqSchema(layout, FNFe->infNFe.GetVersao());
    valido = Componente().SSL().Validar(doc, schema, erro);
  }
  if (valido) return;
  // Both texts are written only on failure. The short one holds the note number and the writer's
  // alerts, the full one adds the schema errors, and the setting decides which of them the
  // exception carries.
  FErroValidacao =
      "Falha na validação dos dados da nota: " + std::to_string(FNFe->Ide.nNF) + kQuebra + FAlertas;
  FErroValidacaoCompleto = FErroValidacao + kQuebra + erro;
  throw DEVUrIDeZiruzivez(Configuracoes().Geral().ExibirErroSchema() ? FErroValidacaoCompleto
                                                                     : FErroValidacao);
}

namespace {

// An NF-e's signature references its own infNFe, whose Id is "NFe" and the 44 digits of the
// access key: anything else (the whole document, URI "", or another element) is refused before
// any other check. "" when it does, or when the text holds no signature to look at (the
// verifier then says why).
std::string ConferirReferenciaNFe(const std::string& doc) {
  TXmlDocPtr arvore = LerXmlSeguro(doc);
  if (!arvore) return {};
  // Without a tree or without any Reference this check stays silent and leaves the verdict to the
  // verifier that runs next.
  const std::vector<xmlNodePtr> referencias = ElementosDSig(arvore.get(), "Reference");
  if (referencias.empty()) return {};
  xmlNodePtr inf = BuscarElemento(xmlDocGetRootElement(arvore.get()), "infNFe");
  xmlChar* v = inf != nullptr ? xmlGetNoNsProp(inf, BAD_CAST "Id") : nullptr;
  const std::string id = v != nullptr ? reinterpret_cast<const char*>(v) : "";
  // xmlGetNoNsProp returns an allocated copy, so the value is moved to a std::string and the copy
  // released before v is used again.
  xmlFree(v);
  v = xmlGetNoNsProp(referencias.front(), BAD_CAST "URI");
  const std::string uri = v != nullptr ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  // 47 characters are the 3 of "NFe" plus 44 digits. For an Id "NFe35...1" the one accepted URI is
  // "#NFe35...1". A missing infNFe leaves the id empty and is refused, and so is a second
  // Reference, even if the first one matches.
  const bool chave = id.size() == 47 && id.compare(0, 3, "NFe") == 0 &&
                     id.find_first_not_of("0123456789", 3) == std::string::npos;
  if (!chave || referencias.size() != 1 || uri != "#" + id)
    return "A Reference URI da Assinatura não aponta para o elemento \"infNFe\"";
  return {};
}

}  // namespace

bool NotaFiscal::VerificarAssinatura() {
  std::string xml = !FXMLAssinado.empty() ? FXMLAssinado : FXMLOriginal;
  std::string doc = ExtrairGrupoComNameSpace(xml, "NFe", TZUZaNFe::kNameSpaceNFe);
  std::string erro;
  bool ok = false;
  if (doc.empty()) {
    erro = "NFe não encontrada no XML";
  } else {
    erro = ConferirReferenciaNFe(doc);
    // The reference check comes first and short-circuits: a signature over the wrong element never
    // reaches the verifier. A bad signature gives false and a text in FErroValidacao, not an
    // exception of this method's own.
    ok = erro.empty() && Componente().SSL().VerificarAssinatura(doc, erro, "infNFe");
  }
  if (!ok)
    FErroValidacao = "Falha na validação da assinatura da nota: " + std::to_string(FNFe->Ide.nNF) +
                     kQuebra + erro;
  return ok;
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
  std::string erros;
  bool ok = RegrasLocais(*FNFe, Componente(), erros);
  // Written on success as well, so a passing check clears the errors of an earlier one.
  FErroRegrasdeNegocios =
      ok ? std::string()
         : "Erro(s) nas Regras de negócios da nota: " + std::to_string(FNFe->Ide.nNF) + kQuebra +
               erros;
  return ok;
}

namespace {

TNFeIniConfig ConfigIni(const TConfiguracoesNFe& conf) {
  TNFeIniConfig c;
  c.ModeloDF = conf.Geral().ModeloDF();
  c.VersaoDF = conf.Geral().VersaoDF();
  c.Ambiente = conf.WebServices().Ambiente();
  c.FormaEmissao = conf.Geral().FormaEmissao();
  return c;
}

}  // namespace

bool NotaFiscal::LerArqIni(const std::string& AIniString) {
  // The INI text fills the model and the XML is then generated from it, so both agree afterwards.
  // Problems surface as exceptions; the return value is true whenever the method returns.
  LerNFeIniTexto(*FNFe, AIniString, ConfigIni(Configuracoes()));
  GerarXML();
  return true;
}

bool NotaFiscal::LerArqIniArquivo(const std::string& CaminhoArquivo) {
  LerNFeIniArquivo(*FNFe, CaminhoArquivo, ConfigIni(Configuracoes()));
  GerarXML();
  return true;
}

std::string NotaFiscal::GerarNFeIni() const {
  try {
    // The leading "::" calls the free function; without it the name would find this method. Its
    // invalid-key exception is converted to the component's own type for callers.
    return ::GerarNFeIni(*FNFe, ConfigIni(Configuracoes()));
  } catch (const ENFeIniChaveInvalida& e) {
    throw DEVUrIDeZiruzivez(e.what());
  }
}

bool NotaFiscal::LerXML(const std::string& AXML) {
  std::string texto = ComDeclaracaoUTF8(AXML);
  // The reader decodes each field's entities itself; the text goes to it as it is.
  FNFeR->Leitor.Arquivo = texto;
  try {
    FNFeR->LerXml();
  } catch (const std::exception&) {
    return false;  // the reader leaves the note as it was
  }
  // The text is kept as it was read, not rewritten by the writer, so a signature in it still
  // covers the same content. This happens only after a successful read, so a failed one leaves the
  // stored texts alone.
  SetXMLOriginal(texto);
  return true;
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(const std::string& NomeArquivo,
                                                    const std::string& PathArquivo) {
  std::string nome = NomeArquivo;
  if (nome.empty()) {
    // A name can be derived only once the note has an Id, so a note never generated needs an
    // explicit file name.
    if (NumID().empty()) throw DEVUrIDeZiruzivez("ID Inválido. Impossível Salvar XML");
    nome = NomeArquivoDFe(NumID()) + "-nfe.xml";
  }
  // A name that already contains a folder wins, and PathArquivo is ignored. Otherwise a blank
  // PathArquivo means the configured folder, chosen by issue date or by today: name "a.xml" with
  // path "/tmp" gives "/tmp/a.xml".
  if (std::filesystem::path(nome).has_parent_path()) return nome;
  std::string pasta;
  if (Trim(PathArquivo).empty()) {
    TConfiguracoesNFe& c = Configuracoes();
    // machine clock: a folder name
    TDateTime data = c.Arquivos().EmissaoPathNFe() ? FNFe->Ide.dEmi : TDateTime::Now();
    pasta = c.Arquivos().GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo);
  } else {
    pasta = PathArquivo;
  }
  return ComBarra(pasta) + nome;
}

bool NotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (FXMLOriginal.empty()) GerarXML();
  // The path is remembered before writing, so later saves and Assinar use it even if this write
  // fails.
  FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return Componente().Gravar(FNomeArq, FXMLOriginal, "", true);
}

bool NotaFiscal::GravarTXT(const std::string& NomeArquivo, const std::string& PathArquivo) {
  FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  // Generation stays outside the try, so its errors reach the caller directly. It may also change
  // FNomeArq along with the Id, which is why the path is read again for the write.
  std::string txt = GerarTXT();
  try {
    try {
      GravarArquivoInteiro(TrocarExtensao(FNomeArq, ".txt"), txt);
    } catch (const std::exception& e) {
      // Write errors go through the component, whose exception says whether it was already
      // handled: handled ones become false, others are passed on.
      Componente().GerarException("Erro ao salvar.", e);
    }
  } catch (const EZEVaVArException& e) {
    if (e.Tratado()) return false;
    throw;
  }
  return true;
}

bool NotaFiscal::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  AStream = FXMLOriginal;
  return true;
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const std::vector<std::string>* sMensagem, bool EnviaPDF,
                             const std::vector<std::string>* sCC,
                             const std::vector<std::string>* Anexos,
                             const std::vector<std::string>* sReplyTo) {
  if (!Componente().MAIL()) throw DEVUrIDeZiruzivez("Componente VUDiDezu não associado");
  std::vector<std::string> anexos;
  // Works on a copy, so adding the PDF does not change the caller's list; a null pointer means no
  // extra attachments.
  if (Anexos) anexos = *Anexos;
  std::string xml;
  GravarStream(xml);
  if (EnviaPDF) {
    // Asked for the DANFE and sent without it would be a failure reported as success.
    ImprimirPDF();
    // ImprimirPDF throws when no report is linked, so DANFE() is not null at this point.
    const std::string pdf = Componente().DANFE()->ArquivoPDF();
    if (pdf.empty()) throw DEVUrIDeZiruzivez("Falha ao gerar o PDF do DANFE.");
    anexos.push_back(pdf);
  }
  Componente().EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml,
                           NomeArquivoDFe(NumID()) + "-nfe.xml", sReplyTo, nullptr);
}

// =============================================================================================
// TNotasFiscais

TNotasFiscais::TNotasFiscais(TZUZaNFe* AOwner) : FZUZaNFe(AOwner) {
  // Refused here because the other methods dereference the owner without testing it.
  if (!AOwner) throw DEVUrIDeZiruzivez("AOwner deve ser do tipo TZUZaNFe");
}

NotaFiscal& TNotasFiscais::Add() { return FItens.Add(std::make_unique<NotaFiscal>(*this)); }

NotaFiscal& TNotasFiscais::Insert(int Index) {
  return FItens.Insert(Index, std::make_unique<NotaFiscal>(*this));
}

void TNotasFiscais::GerarNFe() {
  // Here and in the two loops below, the first note that throws ends the loop; notes already
  // handled keep their new state.
  for (NotaFiscal& n : FItens) n.GerarXML();
}

void TNotasFiscais::Assinar() {
  for (NotaFiscal& n : FItens) n.Assinar();
}

void TNotasFiscais::Validar() {
  for (NotaFiscal& n : FItens) n.Validar();
}

bool TNotasFiscais::VerificarAssinatura(std::string& Erros) {
  Erros.clear();
  // An empty collection counts as a failure here, while ValidarRegrasdeNegocios returns true for
  // one.
  if (Count() == 0) {
    Erros = "Nenhuma " + ModeloDFParaPrefixo(FZUZaNFe->Configuracoes().Geral().ModeloDF()) +
            " carregada";
    return false;
  }
  bool ok = true;
  // Each note is checked even after a failure, so the caller gets the errors together.
  for (NotaFiscal& n : FItens) {
    if (!n.VerificarAssinatura()) {
      ok = false;
      Erros += n.ErroValidacao() + kQuebra;
    }
  }
  return ok;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& Erros) {
  Erros.clear();
  bool ok = true;
  for (NotaFiscal& n : FItens) {
    if (!n.ValidarRegrasdeNegocios()) {
      ok = false;
      // An error text already contained in the result is not repeated, for instance when the same
      // note was loaded twice.
      if (Erros.find(n.ErroRegrasdeNegocios()) == std::string::npos)
        Erros += n.ErroRegrasdeNegocios() + kQuebra;
    }
  }
  return ok;
}

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFe) {
  std::string texto = AXMLString;
  // The mark has to go first: standing before "<?xml" it would count as content, and SemDeclaracao
  // would leave the declaration in place.
  if (texto.rfind("\xEF\xBB\xBF", 0) == 0) texto.erase(0, 3);  // a byte-order mark
  if (DeclaradoUTF8(texto))
    texto = TextoParaUTF8(SemDeclaracao(texto));
  else if (texto.find("<?xml") != std::string::npos)
    texto = TextoParaUTF8(SemDeclaracao(texto));  // another code page: read as Windows-1252

  std::vector<std::string> docs;
  if (!DividirDocumentos(texto, docs) || docs.empty()) return false;

  // Every document is read before any note is kept: a text with one unreadable note adds none.
  int antes = Count();
  try {
    for (const std::string& doc : docs) {
      NotaFiscal& n = Add();
      if (!n.LerXML(doc)) {
        while (Count() > antes) Delete(Count() - 1);
        return false;
      }
      // Regenerating replaces the text as read with one written from the model. If it throws, the
      // notes added by this call are removed again, in reverse order, and those loaded before
      // stay.
      if (AGerarNFe) n.GerarXML();
    }
  } catch (...) {
    while (Count() > antes) Delete(Count() - 1);
    throw;
  }
  return true;
}

namespace {

template <typename Ler>
bool NovaNotaDoIni(TNotasFiscais& notas, Ler ler) {
  // Runs the given reader on a new note and removes that note if the reader throws, so an INI
  // error leaves the collection as it was.
  const int antes = notas.Count();
  try {
    ler(notas.Add());
  } catch (...) {
    // a note read half-way is not kept
    while (notas.Count() > antes) notas.Delete(notas.Count() - 1);
    throw;
  }
  return notas.Count() > 0;
}

}  // namespace

bool TNotasFiscais::LoadFromIni(const std::string& AIniString) {
  return NovaNotaDoIni(*this, [&](NotaFiscal& n) { n.LerArqIni(AIniString); });
}

bool TNotasFiscais::LoadFromIniFile(const std::string& CaminhoArquivo) {
  return NovaNotaDoIni(*this, [&](NotaFiscal& n) { n.LerArqIniArquivo(CaminhoArquivo); });
}

std::string TNotasFiscais::GerarIni() const {
  if (Count() == 0) return "";
  // Only the first note is exported; the others do not appear in the result.
  return FItens[0].GerarNFeIni();
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
  // The error state is cleared first, since a stream already read to its end may refuse to seek.
  // Reading starts at the beginning whatever the current position, so the stream must be seekable.
  AStream.clear();
  AStream.seekg(0);
  std::string texto((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  return LoadFromString(texto, AGerarNFe);
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe) {
  std::ifstream f(CaminhoArquivo, std::ios::binary);
  if (!f) return false;
  std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file without a declaration is read as UTF-8.
  size_t pi = texto.find("<?");
  if (pi == std::string::npos || texto.find("?>", pi) == std::string::npos)
    texto = kDeclaracao + texto;
  // Only the notes this call adds get the file's path: with 2 notes present and 3 in the file,
  // items 2, 3 and 4 are named.
  int antes = Count();
  bool ok = LoadFromString(texto, AGerarNFe);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(CaminhoArquivo);
  return ok;
}

bool TNotasFiscais::GravarXML(const std::string& APathNomeArquivo) {
  std::filesystem::path p(APathNomeArquivo);
  // The path is split so that each part may be missing: "/tmp/" has an empty file name, so each
  // note uses its own name in /tmp, while "a.xml" has no folder and goes to the configured one.
  std::string nome = APathNomeArquivo.empty() ? "" : p.filename().string();
  std::string pasta = APathNomeArquivo.empty() ? "" : p.parent_path().string();
  bool ok = true;
  for (NotaFiscal& n : FItens) {
    // The first false stops the loop, leaving later notes unwritten. An empty collection returns
    // true.
    ok = n.GravarXML(nome, pasta);
    if (!ok) break;
  }
  return ok;
}

bool TNotasFiscais::GravarTXT(const std::string& APathNomeArquivo) {
  std::vector<std::string> linhas;
  // The notes are generated before the file is touched, so an error in one of them leaves no
  // partial output.
  for (NotaFiscal& n : FItens) linhas.push_back(n.GerarTXT());
  if (linhas.empty()) return false;
  // For two notes the file starts with "NOTA FISCAL|2". Trailing line breaks are stripped from
  // each note's text and one is put between the parts, so no blank line separates them and the
  // file ends in a single break.
  std::string texto = "NOTA FISCAL|" + std::to_string(linhas.size());
  for (const auto& l : linhas) {
    if (l.empty()) continue;
    std::string s = l;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    texto += kQuebra + s;
  }
  texto += kQuebra;
  std::string caminho =
      !APathNomeArquivo.empty()
          ? APathNomeArquivo
          : ComBarra(FZUZaNFe->Configuracoes().Arquivos().PathSalvar()) + "NFe.TXT";
  try {
    try {
      // The text is assembled as UTF-8 and converted to Windows-1252 only here, at the moment of
      // writing.
      GravarArquivoInteiro(caminho, UTF8ParaWin1252(texto));
    } catch (const std::exception& e) {
      FZUZaNFe->GerarException("Erro ao salvar.", e);
    }
  } catch (const EZEVaVArException& e) {
    if (e.Tratado()) return false;
    throw;
  }
  return true;
}
