/*
 * Sends CT-e, CT-e OS and GTV-e documents for authorisation and brings the protocols back into the
 * loaded documents. A synchronous reception normally finds its protocol in the same reply, while a
 * lot gets only a receipt, which TCTeRetRecepcao queries until the lot is no longer in process.
 * Both ways end in AplicarProtocolo, which records an outcome per document, copies the protocol
 * and builds and saves the processed XML. The documents belong to the component and are shared by
 * these services, while each service keeps its own outcomes. The version has to be settled before
 * the address, and the address before the message, because each step uses what the one before it
 * stored.
 */
#include "cte/component/ZUZaCTeWSEnvio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/internal/CTeWSTexto.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsReciDFe.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"

namespace cte {

namespace {

using ctews::DataHoraTexto;
using ctews::kQuebra;

// Text with no declaration, or with one that is never closed, comes back unchanged and untrimmed.
std::string SemDeclaracao(const std::string& xml) {
  size_t p = xml.find("<?xml");
  if (p == std::string::npos) return xml;
  size_t f = xml.find("?>", p);
  if (f == std::string::npos) return xml;
  return Trim(xml.substr(0, p) + xml.substr(f + 2));
}

// The element <Nome ...>...</Nome> of a document's text (a "<CTeOS" is not a "<CTe"); empty
// when the text holds none.
std::string ElementoDoDocumento(const std::string& xml, const std::string& nome) {
  size_t p = 0;
  while ((p = xml.find("<" + nome, p)) != std::string::npos) {
    const size_t depois = p + 1 + nome.size();
    // Only a space or a closing bracket right after the name counts as a match, so a name followed
    // by a line break is passed over. Searching for CTe in a CTeOS document finds an "O" there and
    // moves on.
    if (depois < xml.size() && (xml[depois] == ' ' || xml[depois] == '>')) break;
    p = depois;
  }
  if (p == std::string::npos) return "";
  const size_t f = xml.find("</" + nome + ">", p);
  if (f == std::string::npos) return "";
  // The closing tag is three characters longer than the name, two before it and one after: 6 for
  // CTe.
  return xml.substr(p, f + nome.size() + 3 - p);
}

// The digest already held in the document object wins; the signed text is searched only when that
// is empty.
std::string DigestDoDocumento(Conhecimento& d) {
  std::string v = d.CTe().signature.DigestValue;
  if (v.empty()) v = Trim(TextoEntre(d.XMLAssinado(), "<DigestValue>", "</DigestValue>"));
  return v;
}

}  // namespace

// =============================================================================================
// TCTeWebServiceLote

TConhecimentos& TCTeWebServiceLote::Documentos() const { return CTe().Conhecimentos(); }

// The first document speaks for the whole set. With nothing loaded the configured version is used,
// and a document version that is not recognised counts as 2.00.
TVersaoCTe TCTeWebServiceLote::VersaoDoPrimeiroDocumento() const {
  if (Documentos().Count() == 0) return ConfiguracoesCTe().Geral().VersaoDF();
  bool ok = false;
  const TVersaoCTe v = NumeroParaVersaoCTe(ok, Documentos()[0].CTe().infCTe.versao);
  return ok ? v : TVersaoCTe::ve200;
}

// Takes model, state and environment from the first document and falls back on the configuration
// only when none is loaded, so documents of different states or models must not share one call.
void TCTeWebServiceLote::DefinirURLDosDocumentos() {
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  TModeloCTe modelo = c.Geral().ModeloDF();
  int uf = c.WebServices().UFCodigo();
  if (Documentos().Count() > 0) {
    const TCTe& d = Documentos()[0].CTe();
    bool ok = false;
    modelo = TextoParaModeloCTe(ok, std::to_string(d.ide.modelo));
    uf = d.ide.cUF;
    // Stops before the address lookup, so a document made for one environment is not sent to the
    // other.
    if (d.ide.tpAmb != c.WebServices().Ambiente())
      throw RORIvUDuRezuzavev(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
          "(Configuracoes.WebServices.Ambiente)");
  }
  std::string lugar;
  // The two SVC emission forms replace the state's own service; with any other form the state code
  // picks the place, such as 35 for SP.
  switch (c.Geral().FormaEmissao()) {
    case TpcnTipoEmissao::teSVCRS:
      lugar = "SVC-RS";
      break;
    case TpcnTipoEmissao::teSVCSP:
      lugar = "SVC-SP";
      break;
    default:
      lugar = CodigoParaSiglaUF(uf);
  }
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double v = VersaoCTeParaNumero(FVersaoCTe);
  std::string servico, acao;
  // FPLayout selects the service here, so callers set it beforehand. v is read again after the
  // call because the lookup may replace it with the version of the service it found.
  CTe().TZEVaVAr::LerServicoDeParams(ModeloCTeParaPrefixo(modelo), lugar,
                                     c.WebServices().Ambiente(), LayOutCTeParaServico(FPLayout), v,
                                     FPURL, servico, acao);
  FPVersaoServico = CTe().VersaoParaTexto(v);
}

// Compares digits only, so a key matches with or without its "CTe" prefix. A key without digits
// gives null instead of matching a document that has no key yet. The pointer is to the component's
// own document and is not the caller's to delete.
Conhecimento* TCTeWebServiceLote::DocumentoDaChave(const std::string& Chave) const {
  const std::string k = SomenteNumeros(Chave);
  if (k.empty()) return nullptr;
  for (int i = 0; i < Documentos().Count(); ++i)
    if (Documentos()[i].NumID() == k) return &Documentos()[i];
  return nullptr;
}

// Finds the document's entry by key or adds one marked as having no protocol. Callers run this
// over all documents before reading protocols, so a document the reply leaves out still shows up
// in the outcomes.
TResultadoCTe& TCTeWebServiceLote::Resultado(Conhecimento& Doc) {
  const std::string k = Doc.NumID();
  for (auto& r : FResultados)
    if (r.Chave == k) return r;
  FResultados.push_back({k, Doc.CTe().ide.nCT, TSituacaoCTe::scSemProtocolo, 0, "", ""});
  return FResultados.back();
}

void TCTeWebServiceLote::ClearResultados() {
  FResultados.clear();
  FSemCTe.clear();
}

// Returns false only when the digest differs; a protocol that rejects the document was still
// applied and gives true. ComProcessado says whether the processed XML is also built and saved.
bool TCTeWebServiceLote::AplicarProtocolo(Conhecimento& Doc, const TProcCTe& Prot,
                                          const std::string& XMLProt, bool ComProcessado) {
  TResultadoCTe& r = Resultado(Doc);
  r.cStat = Prot.cStat;
  r.xMotivo = Prot.xMotivo;
  r.nProt = Prot.nProt;
  // A protocol without a digest skips the comparison and is applied.
  if (ConfiguracoesCTe().Geral().ValidarDigest() && !Prot.digVal.empty() &&
      Prot.digVal != DigestDoDocumento(Doc)) {
    // the reply stays in the service; the document keeps what it had
    r.Situacao = TSituacaoCTe::scDigestDivergente;
    // The entry already holds the protocol's code and number at this point, so cStat may read 100
    // on a divergent document. Situacao is the field that tells them apart.
    r.xMotivo = "DigestValue do documento " + Doc.NumID() + " não confere.";
    RegistrarLog(r.xMotivo, false);
    return false;
  }
  TProcCTe& p = Doc.CTe().procCTe;
  p.tpAmb = Prot.tpAmb;
  p.verAplic = Prot.verAplic;
  p.chCTe = Prot.chCTe;
  p.dhRecbto = Prot.dhRecbto;
  p.nProt = Prot.nProt;
  p.digVal = Prot.digVal;
  p.cStat = Prot.cStat;
  p.xMotivo = Prot.xMotivo;
  // Confirmed is asked first, so the second test catches only codes that are processed without
  // being confirmed, and those count as denied.
  r.Situacao = CTe().cStatConfirmado(Prot.cStat)   ? TSituacaoCTe::scAutorizado
               : CTe().cStatProcessado(Prot.cStat) ? TSituacaoCTe::scDenegado
                                                   : TSituacaoCTe::scRejeitado;
  if (!ComProcessado) return true;
  TProcCTe proc;
  // The document is about to be nested inside another one, and XML allows a declaration only at
  // the very start.
  proc.XML_CTe = SemDeclaracao(Doc.XMLAssinado());
  proc.XML_prot = XMLProt;
  // the envelope is of the document's layout, whatever version the receipt service answered in
  proc.Versao = CTe().VersaoParaTexto(Doc.CTe().infCTe.versao);
  if (proc.Versao.empty()) proc.Versao = FPVersaoServico;
  AplicarOpcoesGerador(proc.Gerador.Opcoes);
  proc.GerarXML();
  // Has to come before SalvarDocumento, which writes the text stored here.
  Doc.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
  SalvarDocumento(Doc);
  return true;
}

// May write twice. If the document already has a file on disk, that file is overwritten first;
// GravarXML then runs unless the computed name is that same file. A document loaded from A whose
// computed name is B ends up in both; if the computed name is A, there is one write.
void TCTeWebServiceLote::SalvarDocumento(Conhecimento& Doc) {
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  if (!c.Arquivos().Salvar()) return;
  if (c.Arquivos().SalvarApenasCTeProcessados() && !Doc.Processado()) return;
  std::string lembrado;
  if (!Doc.NomeArq().empty() && std::filesystem::exists(Doc.NomeArq())) {
    CTe().Gravar(Doc.NomeArq(), Doc.XMLOriginal(), "", true);
    lembrado = Doc.NomeArq();
  }
  if (Doc.CalcularNomeArquivoCompleto() != lembrado) Doc.GravarXML();
}

// =============================================================================================
// TCTeRecepcao

TCTeRecepcao::TCTeRecepcao(TZUZaCTe* AOwner) : TCTeWebServiceLote(AOwner) { Clear(); }

std::string TCTeRecepcao::Lote() const { return Trim(FLote); }
std::string TCTeRecepcao::Recibo() const { return Trim(FRecibo); }

// Calls the Clear of TCTeWebService directly, so the outcomes are cleared explicitly below. FLote
// and Sincrono are inputs of the sending and keep their values.
void TCTeRecepcao::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeRecepcao;
  FPLayout = TLayOutCTe::LayCTeRecepcao;
  FPArqEnv = "env-lot";
  FPArqResp = "rec";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  dhRecbto = TDateTime();
  TMed = 0;
  Protocolo.clear();
  FRecibo.clear();
  ClearResultados();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  FRetEnvCTe = std::make_unique<TretEnvCTe>();
  FCTeRetornoSincrono = std::make_unique<TRetRecepcaoSincCTe>();
}

TModeloCTe TCTeRecepcao::Modelo() const { return ConfiguracoesCTe().Geral().ModeloDF(); }

// Only the plain CT-e can travel in a lot. This also decides which reader takes the reply and
// which log text is used.
bool TCTeRecepcao::EmLote() const { return Modelo() == TModeloCTe::moCTe && !Sincrono; }

void TCTeRecepcao::PrepararServico() {
  // Set before anything else because the address lookup reads FVersaoCTe.
  FVersaoCTe = VersaoDoPrimeiroDocumento();
  TCTeWebServiceLote::PrepararServico();
  // the synchronous CT-e and the GTV-e never take a header
  const bool semCabecalho =
      Em400() || Modelo() == TModeloCTe::moGTVe || (Modelo() == TModeloCTe::moCTe && Sincrono);
  FPHeaderElement = semCabecalho ? "" : "cteCabecMsg";
}

// The layout is chosen first, since the lookup turns FPLayout into the name of the service to
// find.
void TCTeRecepcao::DefinirURL() {
  switch (Modelo()) {
    case TModeloCTe::moCTeOS:
      FPLayout = TLayOutCTe::LayCTeRecepcaoOS;
      break;
    case TModeloCTe::moGTVe:
      FPLayout = TLayOutCTe::LayCTeRecepcaoGTVe;
      break;
    default:
      FPLayout = Sincrono ? TLayOutCTe::LayCTeRecepcaoSinc : TLayOutCTe::LayCTeRecepcao;
  }
  DefinirURLDosDocumentos();
}

// Names and letter case differ between versions and must be kept exactly. A synchronous CT-e uses
// CTeRecepcaoSincV4 with /cteRecepcao in 4.00, but CteRecepcaoSinc with /cteRecepcaoSinc before
// it; the lot service has one name for both.
void TCTeRecepcao::DefinirServicoEAction() {
  const bool v4 = Em400();
  std::string nome, acao;
  switch (Modelo()) {
    case TModeloCTe::moCTeOS:
      nome = v4 ? "CTeRecepcaoOSV4" : "CteRecepcaoOS";
      acao = v4 ? "/cteRecepcaoOS" : "/cteOSRecepcao";
      break;
    case TModeloCTe::moGTVe:
      nome = v4 ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoGTVe";
      acao = "/cteRecepcaoGTVe";
      break;
    default:
      if (Sincrono) {
        nome = v4 ? "CTeRecepcaoSincV4" : "CteRecepcaoSinc";
        acao = v4 ? "/cteRecepcao" : "/cteRecepcaoSinc";
      } else {
        nome = "CteRecepcao";
        acao = "/cteRecepcaoLote";
      }
  }
  FPServico = NameSpaceWsdl() + nome;
  FPSoapAction = FPServico + acao;
}

void TCTeRecepcao::DefinirDadosMsg() {
  TConhecimentos& docs = Documentos();
  const std::string n = std::to_string(docs.Count());
  // For the services that take a single document: a second one raises an error before anything is
  // sent, and an empty list gives empty text.
  auto unico = [&](const std::string& elemento, const std::string& nomeDoc) {
    if (docs.Count() > 1)
      LevantarErro("ERRO: Conjunto de " + nomeDoc + " transmitidos (máximo de 1 " + nomeDoc +
                   ") excedido. Quantidade atual: " + n);
    return docs.Count() == 0 ? std::string() : ElementoDoDocumento(docs[0].XMLAssinado(), elemento);
  };
  bool comprimir = false;
  switch (Modelo()) {
    case TModeloCTe::moCTeOS:
      FPDadosMsg = unico("CTeOS", "CT-e OS");
      comprimir = Em400();
      break;
    case TModeloCTe::moGTVe:
      FPDadosMsg = unico("GTVe", "GTV-e");
      comprimir = true;
      break;
    default:
      if (Sincrono) {
        FPDadosMsg = unico("CTe", "CT-e");
        comprimir = true;
      } else {
        std::string elementos;
        // Only the CTe element of each text is taken, so declarations and outer envelopes do not
        // end up inside the lot.
        for (int i = 0; i < docs.Count(); ++i)
          elementos += ElementoDoDocumento(docs[i].XMLAssinado(), "CTe");
        FPDadosMsg = std::string("<enviCTe xmlns=\"") + TZUZaCTe::kNameSpaceCTe + "\" versao=\"" +
                     FPVersaoServico + "\"><idLote>" + FLote + "</idLote>" + elementos +
                     "</enviCTe>";
      }
  }
  if (comprimir) {
    // Keeps the readable message, because the next line replaces it with gzip data in Base64.
    MsgUnZip = FPDadosMsg;
    FPDadosMsg = CodificarBase64(CompactarGZip(FPDadosMsg));
  }
  // Checked after compression, so the size measured is that of the data actually sent.
  ExigirTamanhoDadosMsg();
  // A receipt left from an earlier sending would otherwise be taken by CarimboArquivo for this
  // one.
  FRecibo.clear();
}

bool TCTeRecepcao::TratarResposta() {
  // The result element is named differently by each service and version; the first one with
  // content is used, and if none has any FPRetWS stays empty for ExigirRetorno.
  for (const char* e : {"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult",
                        "cteRecepcaoOSCTResult", "cteRecepcaoSincResult", "CTeRecepcaoGTVeResult",
                        "cteRecepcaoResult"}) {
    FPRetWS = Trim(ConteudoElemento(FPRetornoWS, e));
    if (!FPRetWS.empty()) break;
  }
  ExigirRetorno();
  for (int i = 0; i < Documentos().Count(); ++i) Resultado(Documentos()[i]);
  if (!EmLote()) return TratarSincrono();
  TretEnvCTe& r = *FRetEnvCTe;
  r.Leitor.Arquivo = FPRetWS;
  r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  dhRecbto = r.infRec.dhRecbto;
  TMed = r.infRec.tMed;
  FRecibo = r.infRec.nRec;
  FPMsg = xMotivo;
  // Success here means only that the lot was received and has a receipt to query; nothing is
  // authorised yet.
  return cStat == 103;
}

bool TCTeRecepcao::TratarSincrono() {
  TRetRecepcaoSincCTe& r = *FCTeRetornoSincrono;
  r.Leitor.Arquivo = FPRetWS;
  r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  // The protocol speaks about the document and the outer reply about the request, so the protocol
  // wins when it has a code: 104 outside with 100 inside gives 100.
  cStat = r.protCTe.cStat > 0 ? r.protCTe.cStat : r.cStat;
  xMotivo = !r.protCTe.xMotivo.empty() ? r.protCTe.xMotivo : r.xMotivo;
  FPMsg = xMotivo;
  // a 3.00 synchronous reception may still answer with a receipt: the polling follows
  if (r.cStat == 103 && r.protCTe.cStat == 0) {
    FRecibo = Trim(TextoEntre(FPRetWS, "<nRec>", "</nRec>"));
    // Without a receipt there is nothing to query, so the reply goes on to the checks below.
    if (!FRecibo.empty()) return true;
  }
  if (!CTe().cStatProcessado(r.protCTe.cStat)) {
    // A synchronous sending holds at most one document, so the reply's reason belongs to every
    // entry in the list.
    for (auto& res : FResultados) {
      res.Situacao = TSituacaoCTe::scRejeitado;
      res.cStat = cStat;
      res.xMotivo = xMotivo;
    }
    return false;
  }
  Protocolo = r.protCTe.nProt;
  Conhecimento* doc = DocumentoDaChave(r.protCTe.chCTe);
  // The protocol's key matches no loaded document: it is kept in FSemCTe and named in the message,
  // and the sending counts as failed although a protocol exists.
  if (!doc) {
    const std::string k = SomenteNumeros(r.protCTe.chCTe);
    FSemCTe.push_back(k);
    FPMsg += std::string(kQuebra) + "Protocolo sem CT-e carregado: " + k;
    return false;
  }
  TProcCTe prot;
  prot.Assign(r.protCTe);
  // These two come from the outer reply and must follow Assign, which would overwrite them.
  prot.tpAmb = r.tpAmb;
  prot.verAplic = r.verAplic;
  if (!AplicarProtocolo(*doc, prot, r.XMLprotCTe, true)) {
    FPMsg = Resultado(*doc).xMotivo;
    return false;
  }
  // True means processed, not necessarily authorised: a denied document gets here as well.
  return true;
}

std::string TCTeRecepcao::TextoLog() {
  const std::string amb = TipoAmbienteParaCodigo(TpAmb);
  if (EmLote())
    return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + amb + " " + kQuebra +
           "Versão Aplicativo: " + verAplic + " " + kQuebra +
           "Status Código: " + std::to_string(cStat) + " " + kQuebra +
           "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + CodigoParaSiglaUF(cUF) + " " +
           kQuebra + "Recibo: " + FRecibo + " " + kQuebra +
           "Recebimento: " + DataHoraTexto(dhRecbto) + " " + kQuebra +
           "Tempo Médio: " + std::to_string(TMed) + " " + kQuebra;
  const TRetRecepcaoSincCTe& r = *FCTeRetornoSincrono;
  // Only a CT-e with a protocol logs the protocol's code and reason; the other models log those of
  // the outer reply.
  const bool doProtocolo = Modelo() == TModeloCTe::moCTe && r.protCTe.cStat > 0;
  return "Versão Layout: " + r.versao + " " + kQuebra + "Ambiente: " + amb + " " + kQuebra +
         "Versão Aplicativo: " + r.verAplic + " " + kQuebra +
         "Status Código: " + std::to_string(doProtocolo ? r.protCTe.cStat : r.cStat) + " " +
         kQuebra + "Status Descrição: " + (doProtocolo ? r.protCTe.xMotivo : r.xMotivo) + " " +
         kQuebra + "UF: " + CodigoParaSiglaUF(r.cUF) + " " + kQuebra +
         "dhRecbto: " + DataHoraTexto(r.dhRecbto) + " " + kQuebra + "chCTe: " + r.chCTe + " " +
         kQuebra;
}

std::string TCTeRecepcao::TextoErro(const std::exception& /*E*/) {
  return std::string("WebService Envio:") + kQuebra + "- Inativo ou Inoperante tente novamente.";
}

// Besides giving the stamp for the file names, this sets the reply's file suffix, so it must run
// before the reply is saved. A CT-e OS or synchronous sending is stamped with the receipt if it
// got one, otherwise with the lot; the rest always use the lot.
std::string TCTeRecepcao::CarimboArquivo() {
  if (Modelo() != TModeloCTe::moCTeOS && !Sincrono) return Lote();
  if (!Recibo().empty()) {
    FPArqResp = "pro-rec";
    return Recibo();
  }
  FPArqResp = "pro-lot";
  return Lote();
}

// =============================================================================================
// TCTeRecibo

TCTeRecibo::TCTeRecibo(TZUZaCTe* AOwner) : TCTeWebServiceLote(AOwner) { Clear(); }

std::string TCTeRecibo::Recibo() const { return Trim(FRecibo); }

// FRecibo is the input of the query and is left alone, so the same receipt can be asked for again.
void TCTeRecibo::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeRecibo;
  FPLayout = TLayOutCTe::LayCTeRetRecepcao;
  FPArqEnv = "ped-rec";
  FPArqResp = "pro-rec";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  xMsg.clear();
  cStat = 0;
  cMsg = 0;
  ClearResultados();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  FCTeRetorno = std::make_unique<TRetConsReciDFe>("CTe");
}

void TCTeRecibo::PrepararServico() {
  FVersaoCTe = VersaoDoPrimeiroDocumento();
  TCTeWebServiceLote::PrepararServico();
}

void TCTeRecibo::DefinirURL() {
  FPLayout = TLayOutCTe::LayCTeRetRecepcao;
  DefinirURLDosDocumentos();
}

void TCTeRecibo::DefinirServicoEAction() {
  FPServico = NameSpaceWsdl() + "CteRetRecepcao";
  FPSoapAction = FPServico + "/cteRetRecepcao";
}

void TCTeRecibo::DefinirDadosMsg() {
  TConsReciDFe cons(FPVersaoServico, std::string("xmlns=\"") + TZUZaCTe::kNameSpaceCTe + "\"",
                    "CTe");
  cons.tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cons.nRec = Recibo();
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

bool TCTeRecibo::TratarResposta() {
  FPRetWS = Trim(ConteudoElemento(FPRetornoWS, "cteRetRecepcaoResult"));
  ExigirRetorno();
  TRetConsReciDFe& r = *FCTeRetorno;
  r.MotivoComoRecebido = true;
  r.Leitor.Arquivo = FPRetWS;
  r.LerXML();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  cUF = r.cUF;
  xMotivo = r.xMotivo;
  cMsg = r.cMsg;
  xMsg = r.xMsg;
  FPMsg = xMotivo;
  // True means the lot was processed; the protocols inside may still be rejections.
  return cStat == 104;
}

std::string TCTeRecibo::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) +
         " " + kQuebra + "Versão Aplicativo: " + verAplic + " " + kQuebra +
         "Recibo: " + FCTeRetorno->nRec + " " + kQuebra +
         "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + CodigoParaSiglaUF(cUF) + " " +
         kQuebra;
}

std::string TCTeRecibo::TextoErro(const std::exception& /*E*/) {
  return std::string("WebService Retorno de Recepção:") + kQuebra +
         "- Inativo ou Inoperante tente novamente.";
}

// =============================================================================================
// TCTeRetRecepcao

TCTeRetRecepcao::TCTeRetRecepcao(TZUZaCTe* AOwner) : TCTeRecibo(AOwner) {
  // Stored as a callable taking milliseconds, so the pause can be replaced without changing the
  // polling.
  Aguardar = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  // The base constructor could only run its own Clear, since virtual calls do not reach a derived
  // class during construction.
  Clear();
}

void TCTeRetRecepcao::Clear() {
  // What the previous reply gave the documents goes, except a processed document's protocol.
  if (FCTeRetorno) {
    // Has to run before TCTeRecibo::Clear, which replaces the reply that names the affected
    // documents.
    for (const auto& p : FCTeRetorno->ProtDFe()) {
      Conhecimento* d = DocumentoDaChave(p.chDFe);
      if (!d || d->Processado()) continue;
      TProcCTe& pr = d->CTe().procCTe;
      pr.verAplic.clear();
      pr.chCTe.clear();
      pr.dhRecbto = TDateTime();
      pr.nProt.clear();
      pr.digVal.clear();
      pr.cStat = 0;
      pr.xMotivo.clear();
    }
  }
  TCTeRecibo::Clear();
  // Set after the base Clear, which leaves stCTeRecibo here.
  FPStatus = TStatusZUZaCTe::stCTeRetRecepcao;
  Protocolo.clear();
  ChaveCTe.clear();
}

// Polls the receipt. While polling, r being true means "still in process", not success. With
// Tentativas at 3 there are at most four requests: the first one and three more.
bool TCTeRetRecepcao::Executar() {
  CTe().SetStatus(TStatusZUZaCTe::stCTeRetRecepcao);
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  bool r = false;
  try {
    if (c.WebServices().AguardarConsultaRet() > 0) Aguardar(c.WebServices().AguardarConsultaRet());
    // At least one second passes between queries: a configured 200 becomes 1000.
    const unsigned intervalo = std::max(1000u, c.WebServices().IntervaloTentativas());
    int tentativas = 0;
    r = TCTeWebServiceLote::Executar();
    while (r && tentativas < c.WebServices().Tentativas()) {
      Aguardar(intervalo);
      ++tentativas;
      r = TCTeWebServiceLote::Executar();
    }
  } catch (...) {
    // Without this an exception would leave the component showing a query in progress.
    CTe().SetStatus(TStatusZUZaCTe::stCTeIdle);
    throw;
  }
  CTe().SetStatus(TStatusZUZaCTe::stCTeIdle);
  // Also the way out when the attempts run out with the lot still in process; the receipt can be
  // queried again later.
  if (cStat != 104) return false;
  return AplicarProtocolos();
}

// Turns the meaning of the result round: the base's answer is dropped and true asks Executar for
// another round.
bool TCTeRetRecepcao::TratarResposta() {
  TCTeRecibo::TratarResposta();
  return cStat == 105;
}

// Hands each protocol to its document, then builds the message from the documents not confirmed.
// One confirmed document is enough for true, so a caller who needs all of them must look at the
// individual outcomes.
bool TCTeRetRecepcao::AplicarProtocolos() {
  const TProtDFeCollection& prots = FCTeRetorno->ProtDFe();
  if (prots.Count() > 0) {
    FPMsg = prots.Items(0).xMotivo;
    xMotivo = FPMsg;
  }
  for (int i = 0; i < Documentos().Count(); ++i) Resultado(Documentos()[i]);
  for (const auto& p : prots) {
    Conhecimento* d = DocumentoDaChave(p.chDFe);
    if (!d) {
      // A protocol for a document that is not loaded is noted and skipped; the remaining ones are
      // still applied.
      FSemCTe.push_back(SomenteNumeros(p.chDFe));
      RegistrarLog("Protocolo sem CT-e carregado: " + SomenteNumeros(p.chDFe), false);
      continue;
    }
    TProcCTe prot;
    prot.tpAmb = p.tpAmb;
    prot.verAplic = p.verAplic;
    prot.chCTe = p.chDFe;
    prot.dhRecbto = p.dhRecbto;
    prot.nProt = p.nProt;
    prot.digVal = p.digVal;
    prot.cStat = p.cStat;
    prot.xMotivo = p.xMotivo;
    // Only these codes get the processed XML built and saved; with any other code the document
    // receives just the protocol fields.
    const bool comProcessado = p.cStat == 100 || p.cStat == 110 || p.cStat == 150 || p.cStat == 301;
    AplicarProtocolo(*d, prot, p.XMLprotDFe, comProcessado);
  }
  bool algum = false;
  std::string lista;
  for (int i = 0; i < Documentos().Count(); ++i) {
    Conhecimento& d = Documentos()[i];
    if (d.Confirmado()) {
      algum = true;
      continue;
    }
    const TResultadoCTe& res = Resultado(d);
    // On a digest mismatch the document was left untouched, so its own message and code do not
    // describe this reply; they are taken from the outcome entry instead.
    const std::string motivo =
        res.Situacao == TSituacaoCTe::scDigestDivergente ? res.xMotivo : d.Msg();
    // Document 123 refused with code 204 gives a line starting "123->204-", followed by the
    // reason.
    lista +=
        std::to_string(d.CTe().ide.nCT) + "->" +
        std::to_string(res.Situacao == TSituacaoCTe::scDigestDivergente ? res.cStat : d.cStat()) +
        "-" + motivo + kQuebra;
  }
  if (!lista.empty()) FPMsg = std::string("Conhecimento(s) não confirmados:") + kQuebra + lista;
  for (const auto& k : FSemCTe) FPMsg += "Protocolo sem CT-e carregado: " + k + kQuebra;
  if (prots.Count() > 0) {
    ChaveCTe = prots.Items(0).chDFe;
    Protocolo = prots.Items(0).nProt;
    // From here on cStat holds the first protocol's code instead of the lot's, so this must stay
    // after the test for 104 in Executar.
    cStat = prots.Items(0).cStat;
  }
  return algum;
}

std::string TCTeRetRecepcao::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) +
         " " + kQuebra + "Versão Aplicativo: " + verAplic + " " + kQuebra + "Recibo: " + Recibo() +
         " " + kQuebra + "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + CodigoParaSiglaUF(cUF) + " " +
         kQuebra + "cMsg: " + std::to_string(cMsg) + " " + kQuebra + "xMsg: " + xMsg + " " +
         kQuebra;
}

// Every query for the same receipt gives the same stamp.
std::string TCTeRetRecepcao::CarimboArquivo() { return Recibo(); }

}  // namespace cte
