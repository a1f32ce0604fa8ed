/*
 * Sends batches of NF-e, polls for their result, queries a single access key and merges the
 * protocols that come back into the loaded notes. The service classes set version, address, SOAP
 * names and message body in their overrides, then read the reply in TratarResposta. The
 * asynchronous route goes from TNFeRecepcao, which obtains a receipt, to TNFeRetRecepcao, which
 * repeats the receipt query and merges the answer; the synchronous route merges directly in
 * TNFeRecepcao. Both merge through IncorporarProtocolo, while TNFeConsulta has its own merge.
 * Outcomes collect per note in FResultados and protocols without a loaded note in FSemNota, and
 * the Clear methods empty both.
 */
#include "nfe/component/ZUZaNFeWSAutorizacao.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsReciDFe.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/internal/NFeWSTexto.h"
#include "nfe/component/pcnConsSitNFe.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"

namespace {

using nfews::DataHoraTexto;
using nfews::kQuebra;
using nfews::Versao00;

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Cuts out the first XML declaration so the rest can be nested in another document, where a
// declaration is not allowed. Text before the declaration is kept, and input with no declaration
// or an unclosed one comes back unchanged.
std::string SemDeclaracao(const std::string& xml) {
  size_t p = xml.find("<?xml");
  if (p == std::string::npos) return xml;
  size_t f = xml.find("?>", p);
  if (f == std::string::npos) return xml;
  return xml.substr(0, p) + xml.substr(f + 2);
}

// An empty string counts as not numeric. The comparison against '0' and '9' accepts ASCII digits
// only, whatever the locale.
bool SoDigitos(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The parsed signature wins; the signed XML text is searched only when that field is empty. The
// result can still be empty for an unsigned note, so callers have to decide what that means.
std::string DigestDaNota(NotaFiscal& n) {
  std::string d = n.NFe().signature.DigestValue;
  if (d.empty()) d = Trim(TextoEntre(n.XMLAssinado(), "<DigestValue>", "</DigestValue>"));
  return d;
}

// Searches a lower-cased copy but cuts from the original, so the untouched text keeps its case;
// this relies on Minusculas keeping the byte length. For example "<RetEnviNFe>" becomes
// "<retConsSitNFe>". The text to find must not be empty, because the search would then match
// without ever advancing.
std::string SubstituirSemCaixa(std::string s, const std::string& de, const std::string& para) {
  std::string baixo = Minusculas(s), deB = Minusculas(de);
  std::string r;
  size_t ini = 0, p;
  while ((p = baixo.find(deB, ini)) != std::string::npos) {
    r += s.substr(ini, p - ini) + para;
    ini = p + de.size();
  }
  return r + s.substr(ini);
}

// The two SVC contingency forms have their own service regions and override the state; any other
// form uses the abbreviation of the state code.
std::string RegiaoDe(TpcnTipoEmissao forma, int cUF) {
  if (forma == TpcnTipoEmissao::teSVCAN) return "SVC-AN";
  if (forma == TpcnTipoEmissao::teSVCRS) return "SVC-RS";
  return SiglaDoCodigoUF(cUF);
}

}  // namespace

// =============================================================================================
// TNFeWebServiceLote

TNotasFiscais& TNFeWebServiceLote::Notas() const { return NFe().NotasFiscais(); }

// One layout version serves the whole batch, read from the first note. With no notes loaded, or a
// version number that does not convert, the configured version is used.
TpcnVersaoDF TNFeWebServiceLote::VersaoDaPrimeiraNota() const {
  if (Notas().Count() == 0) return ConfiguracoesNFe().Geral().VersaoDF();
  bool ok = false;
  TpcnVersaoDF v = NumeroParaVersaoDF(ok, Notas()[0].NFe().infNFe.GetVersao());
  return ok ? v : ConfiguracoesNFe().Geral().VersaoDF();
}

// FVersaoDF must be set before this runs; the PrepararServico overrides do so before calling the
// base method. The first note, if there is one, supplies model and state for the batch in place of
// the configuration, and an environment that differs from the configured one stops the request
// with an exception.
void TNFeWebServiceLote::DefinirURLDasNotas(TLayOut AAutorizacao, TLayOut AAntigo) {
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  TpcnModeloDF modelo = c.Geral().ModeloDF();
  int uf = c.WebServices().UFCodigo();
  if (Notas().Count() > 0) {
    const TNFe& n = Notas()[0].NFe();
    modelo = n.Ide.modelo == 65 ? TpcnModeloDF::moNFCe : TpcnModeloDF::moNFe;
    uf = n.Ide.cUF;
    if (n.Ide.tpAmb != c.WebServices().Ambiente())
      throw DEVUrIDeZiruzivez(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
          "(Configuracoes.WebServices.Ambiente)");
  }
  // Emptied before the lookup so nothing from an earlier request survives. DefinirServicoEAction
  // later tests these fields for emptiness to decide whether it must supply the 4.00 defaults.
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  // The same choice drives more than the address: DefinirServicoEAction compares FPLayout to pick
  // the older service names, and DefinirDadosMsg uses it when deciding on indSinc.
  FPLayout = NFe().EhAutorizacao(FVersaoDF, modelo, uf) ? AAutorizacao : AAntigo;
  double v = VersaoDFParaNumero(FVersaoDF);
  NFe().TZEVaVAr::LerServicoDeParams(
      ModeloDFParaPrefixo(modelo), RegiaoDe(c.Geral().FormaEmissao(), uf),
      c.WebServices().Ambiente(), LayOutParaServico(FPLayout), v, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = Versao00(v);
}

// Finds the entry by the note's key or creates it, so repeated calls do not produce duplicates. A
// new entry starts as snSemProtocolo, which is what remains when no protocol arrives for the note.
TResultadoNota& TNFeWebServiceLote::Resultado(NotaFiscal& Nota) {
  std::string k = Nota.NumID();
  for (auto& r : FResultados)
    if (r.Chave == k) return r;
  FResultados.push_back({k, Nota.NFe().Ide.nNF, TSituacaoNota::snSemProtocolo, 0, "", ""});
  return FResultados.back();
}

void TNFeWebServiceLote::RegistrarSemNota(const std::string& Chave) {
  FSemNota.push_back(Chave);
  RegistrarLog("Protocolo sem NF-e carregada: " + Chave, false);
}

// Copies one protocol into the note and, for a processed status, rebuilds and saves its XML. False
// means only that the digests differ; a rejection still returns true, with the outcome in the
// note's result entry.
bool TNFeWebServiceLote::IncorporarProtocolo(NotaFiscal& Nota, const TProcNFe& Prot,
                                             const std::string& XMLProt, bool ExigirDigestExato,
                                             bool RemoverAcentosMotivo) {
  TResultadoNota& r = Resultado(Nota);
  r.cStat = Prot.cStat;
  r.xMotivo = Prot.xMotivo;
  r.nProt = Prot.nProt;
  // A protocol without a digest is not compared, since a rejection may carry none. When one is
  // present, an empty note digest counts as a difference.
  if (ConfiguracoesNFe().Geral().ValidarDigest() && !Prot.digVal.empty()) {
    std::string dn = DigestDaNota(Nota);
    // The exact mode respects case, as Base64 needs: "aB=" and "AB=" are different digests there
    // but equal in the other mode.
    bool difere = ExigirDigestExato ? Prot.digVal != dn : Maiusculas(Prot.digVal) != Maiusculas(dn);
    if (difere) {
      r.Situacao = TSituacaoNota::snDigestDivergente;
      r.xMotivo = "DigestValue do documento " + Nota.NumID() + " não confere.";
      // Leaving here keeps procNFe and the stored XML as they were, so a protocol for different
      // content never reaches the note.
      return false;
    }
  }
  TProcNFe& p = Nota.NFe().procNFe;
  p.tpAmb = Prot.tpAmb;
  p.verAplic = Prot.verAplic;
  p.chNFe = Prot.chNFe;
  p.dhRecbto = Prot.dhRecbto;
  p.nProt = Prot.nProt;
  p.digVal = Prot.digVal;
  p.cStat = Prot.cStat;
  p.cMsg = Prot.cMsg;
  // With this option the received texts are stored untouched. Otherwise status 302 gets a fixed
  // reason text, and accents are removed from the other texts if the caller asks for it.
  if (ConfiguracoesNFe().Geral().MotivoComoRecebido()) {
    p.xMotivo = Prot.xMotivo;
    p.xMsg = Prot.xMsg;
  } else if (Prot.cStat == 302) {
    p.xMotivo = kMotivoUsoDenegado302;
    p.xMsg = RemoverAcentosMotivo ? RemoverAcentos(Prot.xMsg) : Prot.xMsg;
  } else {
    p.xMotivo = RemoverAcentosMotivo ? RemoverAcentos(Prot.xMotivo) : Prot.xMotivo;
    p.xMsg = RemoverAcentosMotivo ? RemoverAcentos(Prot.xMsg) : Prot.xMsg;
  }
  // Replaces the raw reason set at the start, so the result entry and the note show the same text.
  r.xMotivo = p.xMotivo;
  // A rejected note keeps the status and reason in procNFe, but its XML is not wrapped with the
  // protocol and nothing is saved.
  if (!NFe().CstatProcessado(Prot.cStat)) {
    r.Situacao = TSituacaoNota::snRejeitada;
    return true;
  }
  // The status is already known to be processed here, so whatever is not confirmed counts as
  // denied.
  r.Situacao =
      NFe().CstatConfirmada(Prot.cStat) ? TSituacaoNota::snAutorizada : TSituacaoNota::snDenegada;
  TProcNFe proc;
  proc.XML_NFe = SemDeclaracao(Nota.XMLAssinado());
  proc.XML_prot = XMLProt;
  proc.Versao = FPVersaoServico;
  AplicarOpcoesGerador(proc.Gerador.Opcoes);
  proc.GerarXML();
  Nota.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
  SalvarNotaIncorporada(Nota, true);
  return true;
}

// Saves the merged XML under the name the note remembers, if that file still exists, and under the
// calculated name as well when the two differ. The flag lets the caller apply or bypass the option
// that restricts saving to processed notes.
void TNFeWebServiceLote::SalvarNotaIncorporada(NotaFiscal& Nota, bool TestarApenasProcessadas) {
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  if (!c.Arquivos().Salvar()) return;
  if (TestarApenasProcessadas && c.Arquivos().SalvarApenasNFeProcessadas() && !Nota.Processada())
    return;
  std::string lembrado;
  if (!Nota.NomeArq().empty() && std::filesystem::exists(Nota.NomeArq())) {
    NFe().Gravar(Nota.NomeArq(), Nota.XMLOriginal(), "", true);
    lembrado = Nota.NomeArq();
  }
  // When no file was rewritten above, lembrado is empty and the calculated name is written. When
  // both names are equal the second write is skipped.
  if (Nota.CalcularNomeArquivoCompleto() != lembrado) Nota.GravarXML();
}

// =============================================================================================
// TNFeRecepcao

TNFeRecepcao::TNFeRecepcao(TZUZaNFe* AOwner) : TNFeWebServiceLote(AOwner) { Clear(); }

std::string TNFeRecepcao::Lote() const { return Trim(FLote); }
std::string TNFeRecepcao::Recibo() const { return Trim(FRecibo); }

// The reply readers are created anew so that fields from an earlier reply cannot show through.
// FLote, Sincrono and Zipado are not reset here, so they carry over to the next request.
void TNFeRecepcao::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stNFeRecepcao;
  FPLayout = TLayOut::LayNfeRecepcao;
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
  FResultados.clear();
  FSemNota.clear();
  TpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>();
  FNFeRetorno = std::make_unique<TretEnvNFe>();
}

// The header is saved before the base method runs, then put back for versions below 4.00 and
// emptied from 4.00 on. The version has to be known first because DefinirURLDasNotas reads it.
void TNFeRecepcao::PrepararServico() {
  FVersaoDF = VersaoDaPrimeiraNota();
  std::string cabecalho = FPHeaderElement;
  TNFeWebService::PrepararServico();
  FPHeaderElement = FVersaoDF < TpcnVersaoDF::ve400 ? cabecalho : "";
}

void TNFeRecepcao::DefinirURL() {
  DefinirURLDasNotas(TLayOut::LayNfeAutorizacao, TLayOut::LayNfeRecepcao);
  if (Notas().Count() > 0) cUF = Notas()[0].NFe().Ide.cUF;
  TpAmb = ConfiguracoesNFe().WebServices().Ambiente();
}

// For 4.00, names found by the address lookup are kept and only missing ones are filled in; older
// versions always build theirs from the layout. DefinirURL must run before each call, since it
// empties FPSoapAction: otherwise a second zipped 4.00 request would get "ZIP" appended twice.
void TNFeRecepcao::DefinirServicoEAction() {
  if (FVersaoDF == TpcnVersaoDF::ve400) {
    if (FPServico.empty()) FPServico = NameSpaceWsdl() + "NFeAutorizacao4";
    if (FPSoapAction.empty()) FPSoapAction = FPServico + "/nfeAutorizacaoLote";
    if (Zipado) FPSoapAction += "ZIP";
  } else {
    FPServico = NameSpaceWsdl() +
                (FPLayout == TLayOut::LayNfeAutorizacao ? "NfeAutorizacao" : "NfeRecepcao2");
    FPSoapAction = FPServico;
    if (Zipado) FPSoapAction += "LoteZip";
  }
  FPBodyElement = Zipado ? "nfeDadosMsgZip" : "nfeDadosMsg";
}

// Builds the batch envelope around the signed text of each note. The notes are copied as text
// rather than generated again, because any change inside the signed part would break the
// signature.
void TNFeRecepcao::DefinirDadosMsg() {
  std::string indSinc;
  if (FPLayout == TLayOut::LayNfeAutorizacao ||
      ConfiguracoesNFe().Geral().ModeloDF() == TpcnModeloDF::moNFCe ||
      FVersaoDF >= TpcnVersaoDF::ve310)
    indSinc = std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";
  std::string notas;
  for (auto& n : Notas()) {
    const std::string& x = n.XMLAssinado();
    // Cutting from the opening to the closing NFe tag drops the XML declaration and any wrapper
    // around the note. A note without both tags is left out of the batch.
    size_t ini = x.find("<NFe");
    size_t fim = ini == std::string::npos ? std::string::npos : x.find("</NFe>", ini);
    if (fim == std::string::npos) continue;
    notas += "<NFe" + x.substr(ini + 4, fim - ini - 4) + "</NFe>";
  }
  FPDadosMsg = std::string("<enviNFe xmlns=\"") + TZUZaNFe::kNameSpaceNFe + "\" versao=\"" +
               FPVersaoServico + "\"><idLote>" + FLote + "</idLote>" + indSinc + notas +
               "</enviNFe>";
  // The declaration goes in before compression because the receiver unpacks a complete document.
  // The Base64 text then replaces the XML as the message body.
  if (Zipado) FPDadosMsg = CodificarBase64(CompactarGZip(std::string(kDecl) + FPDadosMsg));
  // Checked after the optional compression, so the limit applies to the body that is really sent.
  ExigirTamanhoDadosMsg();
  // Drops the receipt of the previous batch, so that a failed request does not leave an old number
  // that looks current.
  FRecibo.clear();
}

// Asking for a synchronous reply is not enough: for model NF-e below version 3.10 the reply is
// still read as a receipt. TratarResposta, TextoLog and CarimboArquivo all use this test, so they
// agree on which reader holds the data.
bool TNFeRecepcao::LidoAssincrono() const {
  return !Sincrono || (ConfiguracoesNFe().Geral().ModeloDF() == TpcnModeloDF::moNFe &&
                       FVersaoDF < TpcnVersaoDF::ve310);
}

// In the asynchronous case success means that the batch was accepted with status 103, and no note
// is changed yet. In the synchronous case the protocol arrives at once, and true means it was
// merged into its note, even if that note was denied.
bool TNFeRecepcao::TratarResposta() {
  LocalizarRetorno({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult",
                    "nfeAutorizacaoLoteZipResult", "nfeResultMsg", "nfeResultMsgZip",
                    "nfeRecepcaoLote2Result"});
  ExigirRetorno();
  if (LidoAssincrono()) {
    TretEnvNFe& r = *FNFeRetorno;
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
    return cStat == 103;
  }

  // The synchronous reply is read with the reader for key queries, so the root element is renamed
  // to the one it expects. The change is made on a copy, and FPRetWS keeps the reply as received.
  std::string texto = FPRetWS;
  if (texto.find("retEnviNFe") != std::string::npos)
    texto = SubstituirSemCaixa(texto, "retEnviNFe", "retConsSitNFe");
  else if (texto.find("retConsReciNFe") != std::string::npos)
    texto = SubstituirSemCaixa(texto, "retConsReciNFe", "retConsSitNFe");
  TRetConsSitNFe& r = *FNFeRetornoSincrono;
  r.Leitor.Arquivo = texto;
  r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  FRecibo = r.nRec;
  // The status and reason of the note's own protocol take precedence; those of the batch are used
  // only when the protocol brings none.
  cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
  xMotivo = !r.protNFe.xMotivo.empty() ? r.protNFe.xMotivo : r.xMotivo;
  FPMsg = xMotivo;
  Protocolo = r.protNFe.nProt;

  // Each note's outcome is recorded, also when nothing is merged.
  for (auto& n : Notas()) Resultado(n);
  std::string chave = SomenteNumeros(r.protNFe.chNFe);
  NotaFiscal* nota = nullptr;
  for (auto& n : Notas())
    if (!chave.empty() && n.NumID() == chave) {
      nota = &n;
      break;
    }
  // A merge needs both a processed batch and a loaded note with the protocol's key. Otherwise the
  // failure goes to the most specific place: the matching note, the list of protocols without a
  // note, or, when the reply names no key, every note of the batch.
  if (r.cStat != 104 || !nota) {
    if (nota) {
      TResultadoNota& res = Resultado(*nota);
      res.Situacao = TSituacaoNota::snRejeitada;
      res.cStat = cStat;
      res.xMotivo = xMotivo;
    } else if (!chave.empty()) {
      RegistrarSemNota(chave);
      FPMsg += std::string(kQuebra) + "Protocolo sem NF-e carregada: " + chave;
    } else {
      for (auto& res : FResultados) {
        res.Situacao = TSituacaoNota::snRejeitada;
        res.cStat = cStat;
        res.xMotivo = xMotivo;
      }
    }
    return false;
  }
  // Environment and application version are taken from the reply's envelope and replace whatever
  // the protocol itself carried.
  TProcNFe prot;
  prot.Assign(r.protNFe);
  prot.tpAmb = r.tpAmb;
  prot.verAplic = r.verAplic;
  // A rejection stops here and is only recorded in the result entry, so the note's procNFe stays
  // unchanged on the synchronous route.
  if (!NFe().CstatProcessado(prot.cStat)) {
    TResultadoNota& res = Resultado(*nota);
    res.Situacao = TSituacaoNota::snRejeitada;
    res.cStat = prot.cStat;
    res.xMotivo = prot.xMotivo;
    return false;
  }
  if (!IncorporarProtocolo(*nota, prot, r.XMLprotNFe, true, false)) {
    // The only failure possible here is a digest mismatch, whose text IncorporarProtocolo has just
    // stored in the entry.
    FPMsg = Resultado(*nota).xMotivo;
    return false;
  }
  return true;
}

std::string TNFeRecepcao::TextoLog() {
  std::string amb = TipoAmbienteParaCodigo(TpAmb);
  if (LidoAssincrono())
    return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + amb + " " + kQuebra +
           "Versão Aplicativo: " + verAplic + " " + kQuebra +
           "Status Código: " + std::to_string(cStat) + " " + kQuebra +
           "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + SiglaDoCodigoUF(cUF) + " " +
           kQuebra + "Recibo: " + FRecibo + " " + kQuebra +
           "Recebimento: " + DataHoraTexto(dhRecbto) + " " + kQuebra +
           "Tempo Médio: " + std::to_string(TMed) + " " + kQuebra;
  const TRetConsSitNFe& r = *FNFeRetornoSincrono;
  return "Versão Layout: " + r.versao + " " + kQuebra + "Ambiente: " + amb + " " + kQuebra +
         "Versão Aplicativo: " + r.verAplic + " " + kQuebra +
         "Status Código: " + std::to_string(r.protNFe.cStat) + " " + kQuebra +
         "Status Descrição: " + r.protNFe.xMotivo + " " + kQuebra +
         "UF: " + SiglaDoCodigoUF(r.cUF) + " " + kQuebra +
         "dhRecbto: " + DataHoraTexto(r.dhRecbto) + " " + kQuebra + "chNFe: " + r.chNfe + " " +
         kQuebra;
}

// Also sets FPArqResp for synchronous replies, so it has a side effect besides returning the
// stamp: "pro-rec" goes with the receipt number, and "pro-lot" with the batch number when there is
// no receipt.
std::string TNFeRecepcao::CarimboArquivo() {
  if (LidoAssincrono()) return Lote();
  if (!Recibo().empty()) {
    FPArqResp = "pro-rec";
    return Recibo();
  }
  FPArqResp = "pro-lot";
  return Lote();
}

// =============================================================================================
// TNFeRecibo

TNFeRecibo::TNFeRecibo(TZUZaNFe* AOwner) : TNFeWebServiceLote(AOwner) { Clear(); }

std::string TNFeRecibo::Recibo() const { return Trim(FRecibo); }

// FRecibo is left alone on purpose of the request: DefinirDadosMsg needs the receipt number after
// a Clear.
void TNFeRecibo::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stNFeRecibo;
  FPLayout = TLayOut::LayNfeRetRecepcao;
  FPArqEnv = "ped-rec";
  FPArqResp = "pro-rec";
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  xMsg.clear();
  cStat = 0;
  cMsg = 0;
  FResultados.clear();
  FSemNota.clear();
  TpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  FNFeRetorno = std::make_unique<TRetConsReciDFe>("NFe");
}

void TNFeRecibo::PrepararServico() {
  FVersaoDF = VersaoDaPrimeiraNota();
  std::string cabecalho = FPHeaderElement;
  TNFeWebService::PrepararServico();
  FPHeaderElement = FVersaoDF < TpcnVersaoDF::ve400 ? cabecalho : "";
}

void TNFeRecibo::DefinirURL() {
  DefinirURLDasNotas(TLayOut::LayNfeRetAutorizacao, TLayOut::LayNfeRetRecepcao);
}

void TNFeRecibo::DefinirServicoEAction() {
  if (FVersaoDF == TpcnVersaoDF::ve400) {
    if (FPServico.empty()) FPServico = NameSpaceWsdl() + "NFeRetAutorizacao4";
    if (FPSoapAction.empty()) FPSoapAction = FPServico + "/nfeRetAutorizacaoLote";
  } else {
    FPServico = NameSpaceWsdl() + (FPLayout == TLayOut::LayNfeRetAutorizacao ? "NfeRetAutorizacao"
                                                                             : "NfeRetRecepcao2");
    FPSoapAction = FPServico;
  }
}

// The message holds only the environment and the receipt. Notes matter to this query solely for
// choosing version and address.
void TNFeRecibo::DefinirDadosMsg() {
  TConsReciDFe cons(FPVersaoServico, std::string("xmlns=\"") + TZUZaNFe::kNameSpaceNFe + "\"",
                    "NFe");
  cons.tpAmb = TpAmb;
  cons.nRec = Recibo();
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

// Reads the reply into the members without touching any note; TNFeRetRecepcao does the merging.
// True means status 104.
bool TNFeRecibo::TratarResposta() {
  LocalizarRetorno({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg",
                    "nfeRetRecepcao2Result"});
  ExigirRetorno();
  TRetConsReciDFe& r = *FNFeRetorno;
  // Has to be set before LerXML, because it governs how that call treats the reason texts.
  r.MotivoComoRecebido = ConfiguracoesNFe().Geral().MotivoComoRecebido();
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
  return cStat == 104;
}

std::string TNFeRecibo::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) +
         " " + kQuebra + "Versão Aplicativo: " + verAplic + " " + kQuebra +
         "Recibo: " + FNFeRetorno->nRec + " " + kQuebra +
         "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + SiglaDoCodigoUF(cUF) + " " +
         kQuebra;
}

// =============================================================================================
// TNFeRetRecepcao

TNFeRetRecepcao::TNFeRetRecepcao(TZUZaNFe* AOwner) : TNFeRecibo(AOwner) {
  // The wait is a replaceable callable, so the polling in Executar can run with another kind of
  // pause.
  Aguardar = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  Clear();
}

// The notes must be cleaned before TNFeRecibo::Clear runs, because that call replaces FNFeRetorno,
// the only list of which protocols were received. Notes that had no protocol in the last reply are
// not touched.
void TNFeRetRecepcao::Clear() {
  // The protocol data the previous reply merged leaves the notes.
  if (FNFeRetorno) {
    for (const auto& p : FNFeRetorno->ProtDFe()) {
      std::string k = SomenteNumeros(p.chDFe);
      for (auto& n : Notas()) {
        if (n.NumID() != k) continue;
        TProcNFe& pr = n.NFe().procNFe;
        pr.verAplic.clear();
        pr.chNFe.clear();
        pr.dhRecbto = TDateTime();
        pr.nProt.clear();
        pr.digVal.clear();
        pr.cStat = 0;
        pr.xMotivo.clear();
        pr.cMsg = 0;
        pr.xMsg.clear();
      }
    }
  }
  TNFeRecibo::Clear();
  FPStatus = TStatusZUZaNFe::stNFeRetRecepcao;
  Protocolo.clear();
  ChaveNFe.clear();
}

// Waits once, then repeats the query while the batch is still being processed. With Tentativas at
// 5 there are at most six requests: the first one and five repeats. Every pause is noted in
// FPausas, including those of zero length, which do not sleep.
bool TNFeRetRecepcao::Executar() {
  FPausas.clear();
  NFe().SetStatus(TStatusZUZaNFe::stNFeRetRecepcao);
  auto pausar = [&](unsigned ms) {
    FPausas.push_back(ms);
    if (ms > 0) Aguardar(ms);
  };
  bool r = false;
  try {
    pausar(ConfiguracoesNFe().WebServices().AguardarConsultaRet());
    // The interval between queries never falls below one second, even if a smaller value is
    // configured: 200 becomes 1000, while 3000 stays.
    unsigned intervalo = std::max(1000u, ConfiguracoesNFe().WebServices().IntervaloTentativas());
    int tentativas = 0;
    for (;;) {
      r = TNFeWebServiceLote::Executar();
      // Set again after each request, so the following pause still shows this status whatever the
      // request left behind.
      NFe().SetStatus(TStatusZUZaNFe::stNFeRetRecepcao);
      if (r && tentativas < ConfiguracoesNFe().WebServices().Tentativas()) {
        ++tentativas;
        pausar(intervalo);
        continue;
      }
      break;
    }
  } catch (...) {
    // An exception must not leave the component looking busy; the error itself is passed on
    // unchanged.
    NFe().SetStatus(TStatusZUZaNFe::stIdle);
    throw;
  }
  NFe().SetStatus(TStatusZUZaNFe::stIdle);
  // Must be tested before merging, since IncorporarProtocolos overwrites cStat with the first
  // protocol's status. A batch still at 105 after the last attempt also ends here.
  if (cStat != 104) return false;
  return IncorporarProtocolos();
}

// Reverses the meaning of the inherited result: true says "ask again" and drives the loop in
// Executar. The inherited call is made only to fill the members.
bool TNFeRetRecepcao::TratarResposta() {
  TNFeRecibo::TratarResposta();
  return cStat == 105;
}

// Matches each protocol to a note by key, merges it and builds the message about unconfirmed
// notes. One confirmed note is enough to return true, so the caller has to look at the result
// entries to learn about the others.
bool TNFeRetRecepcao::IncorporarProtocolos() {
  const TProtDFeCollection& prots = FNFeRetorno->ProtDFe();
  if (prots.Count() > 0) {
    FPMsg = prots.Items(0).xMotivo;
    xMotivo = FPMsg;
  }
  // Creates the entries before matching, so a note that the reply does not mention is still
  // listed, as snSemProtocolo.
  for (auto& n : Notas()) Resultado(n);
  for (const auto& p : prots) {
    std::string k = SomenteNumeros(p.chDFe);
    NotaFiscal* nota = nullptr;
    for (auto& n : Notas())
      if (n.NumID() == k) {
        nota = &n;
        break;
      }
    // An unknown key is recorded and skipped, and the remaining protocols are still merged.
    if (!nota) {
      RegistrarSemNota(k);
      continue;
    }
    TProcNFe prot;
    prot.tpAmb = p.tpAmb;
    prot.verAplic = p.verAplic;
    prot.chNFe = p.chDFe;
    prot.dhRecbto = p.dhRecbto;
    prot.nProt = p.nProt;
    prot.digVal = p.digVal;
    prot.cStat = p.cStat;
    prot.xMotivo = p.xMotivo;
    prot.cMsg = p.cMSg;
    prot.xMsg = p.xMsg;
    IncorporarProtocolo(*nota, prot, p.XMLprotDFe, true, true);
  }
  bool algumaConfirmada = false;
  std::string lista;
  for (auto& n : Notas()) {
    if (n.Confirmada()) {
      algumaConfirmada = true;
      continue;
    }
    const TResultadoNota& res = Resultado(n);
    // After a digest mismatch the note was not updated, so its own message would say nothing about
    // it; the reason comes from the result entry instead.
    std::string motivo = res.Situacao == TSituacaoNota::snDigestDivergente ? res.xMotivo : n.Msg();
    lista +=
        std::to_string(n.NFe().Ide.nNF) + "->" + std::to_string(n.cStat()) + "-" + motivo + kQuebra;
  }
  // Replaces the first protocol's reason only if some note is unconfirmed. A line looks like
  // "15->302-reason" for note number 15.
  if (!lista.empty()) FPMsg = std::string("Nota(s) não confirmadas:") + kQuebra + lista;
  for (const auto& k : FSemNota) FPMsg += "Protocolo sem NF-e carregada: " + k + kQuebra;
  // The members end up describing the first protocol instead of the batch, so cStat is no longer
  // 104 in general after this.
  if (prots.Count() > 0) {
    ChaveNFe = prots.Items(0).chDFe;
    Protocolo = prots.Items(0).nProt;
    cStat = prots.Items(0).cStat;
  }
  return algumaConfirmada;
}

std::string TNFeRetRecepcao::TextoLog() {
  return TNFeRecibo::TextoLog() + "cMsg: " + std::to_string(cMsg) + " " + kQuebra +
         "xMsg: " + xMsg + " " + kQuebra;
}

std::string TNFeRetRecepcao::CarimboArquivo() { return Recibo(); }

// =============================================================================================
// TNFeConsulta

TNFeConsulta::TNFeConsulta(TZUZaNFe* AOwner)
    : TNFeWebServiceLote(AOwner), FSemEventos(std::make_unique<TRetEventoNFeCollection>()) {
  Clear();
}

// A reply without events gives a null pointer; the empty collection held by this object stands in,
// so callers can loop without a check. Nothing should be added to it, or it would appear as events
// of later replies.
TRetEventoNFeCollection& TNFeConsulta::procEventoNFe() const {
  TRetEventoNFeCollection* c = FRetorno->procEventoNFe();
  return c ? *c : *FSemEventos;
}

// Stores digits only, so a key with spaces or punctuation is accepted. An invalid key throws
// before the assignment and the previous key stays in place.
void TNFeConsulta::SetNFeChave(const std::string& AValue) {
  if (AValue == FNFeChave) return;
  std::string d = SomenteNumeros(AValue);
  if (!ValidarChaveAcesso(d)) throw DEVUrIDeZiruzivez("Chave \"" + AValue + "\" inválida.");
  FNFeChave = d;
}

// FNFeChave survives, since it is the input of the query rather than part of its result.
void TNFeConsulta::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stNFeConsulta;
  FPLayout = TLayOut::LayNfeConsulta;
  FPArqEnv = "ped-sit";
  FPArqResp = "sit";
  versao.clear();
  verAplic.clear();
  XMotivo.clear();
  cStat = 0;
  Protocolo.clear();
  DhRecbto = TDateTime();
  RetNFeDFe.clear();
  FResultados.clear();
  FSemNota.clear();
  FEventosRecusados.clear();
  TpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  FprotNFe = std::make_unique<TProcNFe>();
  FretCancNFe = std::make_unique<TRetCancNFe>();
  FRetorno = std::make_unique<TRetConsSitNFe>();
}

// Address and region come from the key itself, so a query works with no note loaded. The key must
// be set first: its first two digits are the state code, for example 35 from a key that starts
// with "3526". The version is the configured one.
void TNFeConsulta::DefinirURL() {
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  TpcnModeloDF modelo = ModeloDFDaChave(FNFeChave);
  cUF = std::atoi(FNFeChave.substr(0, 2).c_str());
  TpAmb = Notas().Count() > 0 ? Notas()[0].NFe().Ide.tpAmb : c.WebServices().Ambiente();
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double v = VersaoDFParaNumero(c.Geral().VersaoDF());
  NFe().TZEVaVAr::LerServicoDeParams(ModeloDFParaPrefixo(modelo),
                                     RegiaoDe(c.Geral().FormaEmissao(), cUF), TpAmb,
                                     "NfeConsultaProtocolo", v, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = Versao00(v);
}

// One combination, state 29 with version 3.10, model NF-e and normal emission, passes a different
// older service name.
void TNFeConsulta::DefinirServicoEAction() {
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  bool bahia310 = c.WebServices().UFCodigo() == 29 && c.Geral().VersaoDF() == TpcnVersaoDF::ve310 &&
                  c.Geral().ModeloDF() == TpcnModeloDF::moNFe &&
                  c.Geral().FormaEmissao() == TpcnTipoEmissao::teNormal;
  DefinirServicoEActionNFe("NFeConsultaProtocolo4", "/nfeConsultaNF",
                           bahia310 ? "NfeConsulta" : "NfeConsulta2", "");
}

void TNFeConsulta::DefinirDadosMsg() {
  TConsSitNFe cons;
  cons.tpAmb = TpAmb;
  cons.chNFe = FNFeChave;
  cons.Versao = FPVersaoServico;
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

// Uses the state taken from the key in DefinirURL, not the configured one.
std::string TNFeConsulta::MontarElementoUF() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

// Reads the status of one key, chooses between cancellation and authorisation data, and then
// updates the loaded note with that key. The checks on key and digest come before any change to
// procNFe, so a refused reply leaves the note's protocol data as it was.
bool TNFeConsulta::TratarResposta() {
  LocalizarRetorno({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
  ExigirRetorno();
  TRetConsSitNFe& r = *FRetorno;
  r.Leitor.Arquivo = FPRetWS;
  r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  XMotivo = r.xMotivo;
  cUF = r.cUF;
  FPMsg = XMotivo;
  bool cancelada = false;
  if (r.retCancNFe.cStat > 0) {
    *FretCancNFe = r.retCancNFe;
    cancelada = true;
    Protocolo = r.retCancNFe.nProt;
    DhRecbto = r.retCancNFe.dhRecbto;
    FPMsg = r.xMotivo;
  }
  FprotNFe->Assign(r.protNFe);
  // Cancellations can also come as events. Each one found overwrites the values before it, so the
  // last cancellation in the reply supplies protocol, date and message.
  for (const auto& ev : procEventoNFe()) {
    for (const auto& ri : ev.RetEventoNFe.retEvento) {
      const TRetInfEvento& i = ri.RetInfEvento;
      if (i.tpEvento == TpcnTpEvento::teCancelamento || i.tpEvento == TpcnTpEvento::teCancSubst) {
        cancelada = true;
        Protocolo = i.nProt;
        DhRecbto = i.dhRegEvento;
        FPMsg = i.xMotivo;
      }
    }
  }
  // The authorisation data is used only without a cancellation, otherwise it would hide the
  // cancellation protocol just stored.
  if (!cancelada && !r.protNFe.nProt.empty()) {
    Protocolo = r.protNFe.nProt;
    DhRecbto = r.protNFe.dhRecbto;
    FPMsg = r.protNFe.xMotivo;
  }
  bool resultado = NFe().CstatProcessado(cStat) || NFe().CstatCancelada(cStat);
  if (!resultado) {
    // the loaded note's outcome is what SEFAZ said of its key (217: it holds no such note)
    for (auto& n : Notas())
      if (n.NumID() == FNFeChave) {
        TResultadoNota& res = Resultado(n);
        res.cStat = cStat;
        res.xMotivo = FPMsg;
        break;
      }
    return false;
  }

  // Takes the raw events from the first one up to the closing tag of the reply, or to the end of
  // the text if that tag is not found. They are needed as received text for the files written
  // later.
  std::string eventos;
  size_t pe = FPRetWS.find("<procEventoNFe");
  if (pe != std::string::npos) {
    size_t fe = FPRetWS.find("</retConsSitNFe", pe);
    eventos = FPRetWS.substr(pe, fe == std::string::npos ? std::string::npos : fe - pe);
  }
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  // With nothing loaded there is no note to merge into; the query has succeeded and can at most
  // write the extracted events.
  if (Notas().Count() == 0) {
    if (ExtrairEventos && c.Arquivos().Salvar() && !eventos.empty())
      GravarEventosExtraidos(eventos);
    return true;
  }
  NotaFiscal* nota = nullptr;
  for (auto& n : Notas())
    if (n.NumID() == FNFeChave) {
      nota = &n;
      break;
    }
  // Notes are loaded, but none has this key. The query itself succeeded, so the key is recorded
  // and the result stays true.
  if (!nota) {
    RegistrarSemNota(FNFeChave);
    return true;
  }
  TResultadoNota& res = Resultado(*nota);
  res.cStat = cStat;
  res.xMotivo = FPMsg;
  res.nProt = Protocolo;
  // a protocol of another key is not this note's, whatever its status
  const std::string chaveProt = SomenteNumeros(r.protNFe.chNFe);
  if (!chaveProt.empty() && chaveProt != FNFeChave) {
    res.Situacao = TSituacaoNota::snChaveDivergente;
    res.nProt.clear();
    res.xMotivo =
        "Protocolo da consulta é da NF-e " + chaveProt + ", não do documento " + FNFeChave + ".";
    FPMsg = res.xMotivo;
    return false;
  }
  // Decides whether the note takes over the protocol. A cancelled note is left out when
  // AtualizarXMLCancelado is off, unless the next test brings it back.
  bool atualizar = !r.XMLprotNFe.empty();
  if (atualizar && NFe().CstatCancelada(cStat) && !c.Geral().AtualizarXMLCancelado())
    atualizar = false;
  // A protocol with a processed status is merged in any case. A cancelled note with the option off
  // therefore still receives its original authorisation protocol, through the second branch below.
  if (!atualizar && NFe().CstatProcessado(r.protNFe.cStat)) atualizar = true;
  std::string dn = DigestDaNota(*nota);
  // Unlike IncorporarProtocolo, this ignores case and skips the test when the note has no digest.
  if (c.Geral().ValidarDigest() && !r.protNFe.digVal.empty() && !dn.empty() &&
      Maiusculas(r.protNFe.digVal) != Maiusculas(dn)) {
    res.Situacao = TSituacaoNota::snDigestDivergente;
    res.xMotivo = "DigestValue do documento " + nota->NumID() + " não confere.";
    FPMsg = res.xMotivo;
    return false;
  }
  TProcNFe& p = nota->NFe().procNFe;
  // The queried status reaches the note even when its protocol is not updated; the second branch
  // below replaces it with the protocol's own status.
  p.cStat = cStat;
  if (atualizar) {
    // Here procNFe takes the number and date of the cancellation, and the note generates its XML
    // again. The other branch keeps the authorisation protocol and wraps the existing NFe text.
    if (NFe().CstatCancelada(cStat) && c.Geral().AtualizarXMLCancelado()) {
      p.tpAmb = r.protNFe.tpAmb;
      p.verAplic = r.protNFe.verAplic;
      p.chNFe = r.protNFe.chNFe;
      p.dhRecbto = DhRecbto;
      p.nProt = Protocolo;
      p.digVal = r.protNFe.digVal;
      p.cStat = cStat;
      p.xMotivo = r.xMotivo;
      p.Versao = r.protNFe.Versao;
      nota->GerarXML();
    } else {
      p.tpAmb = r.protNFe.tpAmb;
      p.verAplic = r.protNFe.verAplic;
      p.chNFe = r.protNFe.chNFe;
      p.dhRecbto = r.protNFe.dhRecbto;
      p.nProt = r.protNFe.nProt;
      p.digVal = r.protNFe.digVal;
      p.cStat = r.protNFe.cStat;
      p.xMotivo = r.protNFe.xMotivo;
      p.Versao = r.protNFe.Versao;
      p.cMsg = r.protNFe.cMsg;
      p.xMsg = r.protNFe.xMsg;
      TProcNFe proc;
      // A note that already holds its nfeProc is rebuilt from its signed NFe.
      std::string x = SemDeclaracao(nota->XMLOriginal());
      size_t a = x.find("<NFe"), b = x.find("</NFe>");
      // The closing tag has 6 characters, so they are added to the length: with a = 10 and b = 500
      // the cut takes 496 characters. Removing the old wrapper avoids nesting one nfeProc inside
      // another.
      if (a != std::string::npos && b != std::string::npos) x = x.substr(a, b + 6 - a);
      proc.XML_NFe = x;
      std::string xp = r.XMLprotNFe;
      // Brings the attribute quotes of the received protocol to the double form before it is
      // embedded.
      std::replace(xp.begin(), xp.end(), '\'', '"');
      proc.XML_prot = xp;
      proc.Versao = r.protNFe.Versao.empty() ? FPVersaoServico : r.protNFe.Versao;
      AplicarOpcoesGerador(proc.Gerador.Opcoes);
      proc.GerarXML();
      nota->SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
    }
  }
  // Uses p.cStat, not the reply's status, because the merge may have replaced it. A cancelled note
  // is reported as snRejeitada.
  res.Situacao = NFe().CstatConfirmada(p.cStat)  ? TSituacaoNota::snAutorizada
                 : NFe().CstatDenegada(p.cStat)  ? TSituacaoNota::snDenegada
                 : NFe().CstatCancelada(p.cStat) ? TSituacaoNota::snRejeitada
                                                 : TSituacaoNota::snRejeitada;
  RetNFeDFe.clear();
  // Builds one document with the note and its events. It has to follow the merge, because it reads
  // the XML that the merge has just stored.
  if (!eventos.empty()) {
    std::string proc = TextoEntre(nota->XMLOriginal(), "<nfeProc", "</nfeProc>");
    // The extracted text still begins with the attributes of the nfeProc tag; cutting after the
    // first '>' leaves only its content. A note without nfeProc gives an empty part.
    size_t gt = proc.find('>');
    proc = gt == std::string::npos ? "" : proc.substr(gt + 1);
    RetNFeDFe = std::string(kDecl) + "<NFeDFe><procNFe versao=\"" + versao + "\">" + proc +
                "</procNFe><procEventoNFe versao=\"" + versao + "\">" + eventos +
                "</procEventoNFe></NFeDFe>";
  }
  if (c.Arquivos().Salvar() && atualizar) {
    const TNFe& n = nota->NFe();
    std::string pasta =  // machine clock: a folder name
        c.Arquivos().GetPathNFe(c.Arquivos().EmissaoPathNFe() ? n.Ide.dEmi : TDateTime::Now(),
                                n.Emit.CNPJCPF, n.Emit.IE, n.Ide.modelo);
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    if (!RetNFeDFe.empty())
      NFe().Gravar(NomeArquivoDFe(FNFeChave) + "-NFeDFe.xml", RetNFeDFe, pasta, true);
    // Passing false saves the note even if only processed ones are normally kept, so a cancelled
    // note is written too.
    SalvarNotaIncorporada(*nota, false);
    if (ExtrairEventos && !eventos.empty()) GravarEventosExtraidos(eventos);
  }
  return true;
}

// Splits the raw text into single events and writes each to its own file. An unclosed event ends
// the loop, and the text after it is not examined.
void TNFeConsulta::GravarEventosExtraidos(const std::string& Texto) {
  std::string resto = Texto;
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  while (!resto.empty()) {
    size_t a = resto.find("<procEventoNFe");
    if (a == std::string::npos) break;
    size_t b = resto.find("</procEventoNFe>", a);
    if (b == std::string::npos) break;
    // The closing tag is 16 characters long; the same number is used to cut the event, to advance
    // past it and to strip the tag from the content.
    std::string evento = resto.substr(a, b + 16 - a);
    resto = resto.substr(b + 16);
    size_t gt = evento.find('>');
    std::string conteudo = evento.substr(gt + 1, evento.size() - 16 - gt - 1);
    // The event gets a new opening tag with the reply's version and the NF-e namespace, so the
    // separate file does not depend on declarations of the surrounding reply.
    std::string xml = "<procEventoNFe versao=\"" + versao + "\" xmlns=\"" +
                      TZUZaNFe::kNameSpaceNFe + "\">" + conteudo + "</procEventoNFe>";
    std::string nome;
    size_t id = conteudo.find("Id=");
    if (id != std::string::npos) {
      // Skips the 6 characters of Id="ID and takes 52 digits: 6 of event type, 44 of access key
      // and 2 of sequence. That is why the key check below starts at position 6.
      nome = conteudo.substr(id + 6, 52);
      // Only event type, key and sequence number may name a file: the reply's text is not
      // trusted to stay inside the folder.
      if (nome.size() != 52 || !SoDigitos(nome) || !ValidarChaveAcesso(nome.substr(6, 44))) {
        // The refused name is kept for the caller, and the loop goes on with the next event.
        FEventosRecusados.push_back(nome);
        RegistrarLog("Evento recusado: nome de arquivo inválido na resposta", false);
        continue;
      }
    } else {
      TDateTime a = TDateTime::Now();  // machine clock: a file name
      int ano, mes, dia, h, mi, se, ms;
      a.DecodeDate(ano, mes, dia);
      a.DecodeTime(h, mi, se, ms);
      char b[32];
      std::snprintf(b, sizeof b, "%04d%02d%02d%02d%02d%02d", ano, mes, dia, h, mi, se);
      nome = b;
    }
    bool ok = false;
    TpcnTpEvento tp =
        TextoParaTipoEventoDFe(ok, Trim(TextoEntre(conteudo, "<tpEvento>", "</tpEvento>")), "NFe");
    // The folder depends on event type and on the CNPJ found in the event, so events from one
    // reply can land in different folders.
    std::string pasta =
        c.Arquivos().GetPathEvento(tp, Trim(TextoEntre(conteudo, "<CNPJ>", "</CNPJ>")));
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    NFe().Gravar(NomeArquivoDFe(nome) + "-procEventoNFe.xml", xml, pasta, true);
  }
}

// The digest shown is the one in the received protocol, copied into FprotNFe by TratarResposta,
// not the digest of the loaded note.
std::string TNFeConsulta::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Identificador: " + FNFeChave + " " +
         kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) + " " + kQuebra +
         "Versão Aplicativo: " + verAplic + " " + kQuebra +
         "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + XMotivo + " " + kQuebra + "UF: " + SiglaDoCodigoUF(cUF) + " " +
         kQuebra + "Chave Acesso: " + FNFeChave + " " + kQuebra +
         "Recebimento: " + DataHoraTexto(DhRecbto) + " " + kQuebra + "Protocolo: " + Protocolo +
         " " + kQuebra + "Digest Value: " + FprotNFe->digVal + " " + kQuebra;
}

std::string TNFeConsulta::CarimboArquivo() { return Trim(FNFeChave); }
