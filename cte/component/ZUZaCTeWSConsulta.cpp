/*
 * Queries the situation of one CT-e by its access key and carries the answer into the loaded
 * document and the events folder. Consultar sets the key and runs Executar, whose steps for
 * address, action, message and answer are the overrides here. DefinirURL must come before
 * DefinirDadosMsg and MontarElementoUF, because it sets the environment, state code and version
 * they write out. TratarResposta copies the answer into the fields, picks the protocol and, for an
 * accepted status, goes on to AtualizarDocumento and SalvarEventos. Those two read FRetorno and
 * FPRetWS, so they make sense only after the answer has been parsed.
 */
#include "cte/component/ZUZaCTeWSConsulta.h"

#include <cctype>
#include <filesystem>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/internal/CTeAssinaturaRecebida.h"
#include "cte/component/internal/CTeEventosTexto.h"
#include "cte/component/internal/CTeWSTexto.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/ZUZaUtil.h"

namespace cte {

using ctews::DataHoraTexto;
using ctews::kQuebra;
using ctews::SemDeclaracao;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// accented bytes give where char is signed.
std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The content of the first element `tag` (attributes allowed on its start tag).
std::string Conteudo(const std::string& texto, const std::string& tag) {
  TLeitor l;
  l.Arquivo = texto;
  const std::string g = l.rExtrai(1, tag);
  // The first '>' closes the start tag and the last "</" opens the end tag, so nested elements
  // stay whole: <a x="1"><b>2</b></a> gives <b>2</b>. Text lacking either mark gives an empty
  // string.
  const size_t gt = g.find('>');
  const size_t fim = g.rfind("</");
  if (gt == std::string::npos || fim == std::string::npos || fim < gt) return "";
  return g.substr(gt + 1, fim - gt - 1);
}

// The received processed event as a document of its own: its start tag keeps every namespace it
// declares, the CT-e's is added when missing, and so is the signature's when the event writes it
// with the "ds:" prefix declared further out.
std::string EventoComoDocumento(const std::string& ev) {
  const size_t gt = ev.find('>');
  if (gt == std::string::npos) return ev;
  std::string abertura = ev.substr(0, gt);
  // The search text includes the equals sign, so a prefixed declaration such as xmlns:ds= is not
  // mistaken for the default namespace.
  if (abertura.find("xmlns=\"") == std::string::npos)
    abertura += std::string(" xmlns=\"") + TZUZaCTe::kNameSpaceCTe + "\"";
  if (ev.find("<ds:") != std::string::npos && abertura.find("xmlns:ds=") == std::string::npos)
    abertura += std::string(" xmlns:ds=\"") + ctews::kNameSpaceDSig + "\"";
  // abertura stops just before '>', so substr(gt) puts the bracket back after the added
  // declarations.
  return abertura + ev.substr(gt);
}

}  // namespace

// Clear creates FRetorno, which the getters and TextoLog dereference without a check, so it has to
// run before the object is used.
TCTeConsulta::TCTeConsulta(TZUZaCTe* AOwner) : TCTeWebService(AOwner) { Clear(); }

// The key and ExtrairEventos are left alone, so clearing keeps what the caller asked for.
// Replacing FRetorno ends the life of the old answer: references taken earlier from protCTe,
// retCancCTe or procEventoCTe are then dangling.
void TCTeConsulta::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeConsulta;
  FPLayout = TLayOutCTe::LayCTeConsulta;
  FPArqEnv = "ped-sit";
  FPArqResp = "sit";
  FverAplic.clear();
  FXMotivo.clear();
  FProtocolo.clear();
  Fversao.clear();
  FRetCTeDFe.clear();
  FcStat = 0;
  FDhRecbto = TDateTime();
  FTpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  FcUF = ConfiguracoesCTe().WebServices().UFCodigo();
  FRetorno = std::make_unique<TRetConsSitCTe>();
  FArquivosEventos.clear();
  FRecusados.clear();
  FEventos.clear();
}

// FCTeChave holds digits only, so a key typed with punctuation is validated again even when it is
// the current one. An invalid key raises before the assignment and the previous key stays.
void TCTeConsulta::SetCTeChave(const std::string& AValue) {
  if (AValue == FCTeChave) return;
  const std::string digitos = SomenteNumeros(AValue);
  if (!ValidarChaveAcesso(digitos)) throw RORIvUDuRezuzavev("Chave \"" + AValue + "\" inválida.");
  FCTeChave = digitos;
}

// The pointer belongs to the collection and is null when no loaded document has this key. With
// duplicates the first one is taken.
Conhecimento* TCTeConsulta::DocumentoDaChave() const {
  TConhecimentos& docs = CTe().Conhecimentos();
  for (int i = 0; i < docs.Count(); ++i)
    if (docs.Items(i).NumID() == FCTeChave) return &docs.Items(i);
  return nullptr;
}

void TCTeConsulta::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  bool ok = false;
  const std::string prefixo =
      ModeloCTeParaPrefixo(TextoParaModeloCTe(ok, ModeloDaChave(FCTeChave)));
  // The state comes from the key and not from the settings, so the query goes to the service of
  // the state that the key names.
  FcUF = CodigoUFDaChave(FCTeChave);
  double versao = VersaoCTeParaNumero(c.Geral().VersaoDF());
  // the environment of the document of this key, not of whichever came first
  const Conhecimento* doc = DocumentoDaChave();
  FTpAmb = doc ? doc->CTe().ide.tpAmb : c.WebServices().Ambiente();
  std::string secao = CodigoParaSiglaUF(FcUF);
  // Contingency changes only the section looked up; FcUF keeps the state of the key, which
  // MontarElementoUF still sends.
  if (c.Geral().FormaEmissao() == TpcnTipoEmissao::teSVCRS) secao = "SVC-RS";
  if (c.Geral().FormaEmissao() == TpcnTipoEmissao::teSVCSP) secao = "SVC-SP";
  CTe().TZEVaVAr::LerServicoDeParams(
      prefixo, secao, FTpAmb, LayOutCTeParaServico(TLayOutCTe::LayCTeConsulta), versao, FPURL);
  FPVersaoServico = ctews::Versao00(versao);
}

// The two names differ in letter case as well as in the suffix. In 4.00 the action ends in
// "CTeConsultaV4/cteConsultaCT".
void TCTeConsulta::DefinirServicoEAction() {
  FPServico = NameSpaceWsdl() + (Em400() ? "CTeConsultaV4" : "CteConsulta");
  FPSoapAction = FPServico + "/cteConsultaCT";
}

void TCTeConsulta::DefinirDadosMsg() {
  TConsSitCTe cons;
  cons.tpAmb = FTpAmb;
  cons.chCTe = FCTeChave;
  cons.Versao = FPVersaoServico;
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

std::string TCTeConsulta::MontarElementoUF() { return "<cUF>" + std::to_string(FcUF) + "</cUF>"; }

std::string TCTeConsulta::CarimboArquivo() { return Trim(FCTeChave); }

// The fields are filled before the status is judged, so a refused query still leaves its status
// and reason readable. FTpAmb and FcUF now hold what the answer says, replacing the values used
// for sending.
bool TCTeConsulta::TratarResposta() {
  FPRetWS = Trim(ConteudoElemento(FPRetornoWS, "cteConsultaCTResult"));
  ExigirRetorno();
  TRetConsSitCTe& r = *FRetorno;
  r.Leitor.Arquivo = FPRetWS;
  r.LerXml();
  Fversao = r.versao;
  FTpAmb = r.tpAmb;
  FverAplic = r.verAplic;
  FcStat = r.cStat;
  FXMotivo = r.xMotivo;
  FcUF = r.cUF;
  FPMsg = FXMotivo;

  bool cancelado = false;
  if (r.retCancCTe.cStat > 0) {
    FProtocolo = r.retCancCTe.nProt;
    FDhRecbto = r.retCancCTe.dhRecbto;
    FPMsg = r.xMotivo;
    cancelado = true;
  }
  // Events are read after retCancCTe, so a cancellation event overrides it, and among several
  // cancellation events the last one wins.
  for (int i = 0; i < r.procEventoCTe.Count(); ++i) {
    const TRetEventoCTe& ev = r.procEventoCTe.Items(i).RetEventoCTe;
    for (int j = 0; j < ev.retEvento.Count(); ++j) {
      const TRetInfEvento& ret = ev.retEvento.Items(j).RetInfEvento;
      if (ret.tpEvento != TpcnTpEvento::teCancelamento) continue;
      cancelado = true;
      FProtocolo = ret.nProt;
      FDhRecbto = ret.dhRegEvento;
      FPMsg = ret.xMotivo;
    }
  }
  // The authorisation counts only without a cancellation. When there is no protocol either, as in
  // a rejection, FPMsg stays the general reason of the answer.
  if (!cancelado && !r.protCTe.nProt.empty()) {
    FProtocolo = r.protCTe.nProt;
    FDhRecbto = r.protCTe.dhRecbto;
    FPMsg = r.protCTe.xMotivo;
  }

  const bool resultado = CTe().cStatProcessado(FcStat) || CTe().cStatCancelado(FcStat);
  if (!resultado) return false;
  // With documents loaded, events are handled only if one of them has this key. With none loaded,
  // saving must be on and the answer must hold an event.
  if (CTe().Conhecimentos().Count() > 0) {
    // only the document of this key: another loaded document changes nothing
    if (Conhecimento* doc = DocumentoDaChave()) {
      AtualizarDocumento(*doc);
      if (ExtrairEventos) SalvarEventos();
    }
  } else if (ExtrairEventos && ConfiguracoesCTe().Arquivos().Salvar() &&
             FPRetWS.find("<procEventoCTe") != std::string::npos) {
    SalvarEventos();
  }
  return true;
}

// The digest check comes before the first write to the document, so a mismatch raises with the
// document unchanged. It is skipped when the setting is off or either digest is empty.
void TCTeConsulta::AtualizarDocumento(Conhecimento& doc) {
  TRetConsSitCTe& r = *FRetorno;
  TCTe& cte = doc.CTe();
  const bool atualizar = (!r.XMLprotCTe.empty() && !CTe().cStatCancelado(r.protCTe.cStat)) ||
                         (FcUF == 51 && FcStat == 101);
  if (ConfiguracoesCTe().Geral().ValidarDigest() && !r.protCTe.digVal.empty() &&
      !cte.signature.DigestValue.empty() &&
      Minusculas(r.protCTe.digVal) != Minusculas(cte.signature.DigestValue))
    throw RORIvUDuRezuzavev("DigestValue do documento " + doc.NumID() + " não confere.");
  // The status is copied even when the rest is not updated, for example when the protocol's own
  // status is a cancelled one.
  cte.procCTe.cStat = r.protCTe.cStat;
  if (!atualizar) return;
  TProcCTe& p = cte.procCTe;
  p.Id = r.protCTe.Id;
  p.tpAmb = r.protCTe.tpAmb;
  p.verAplic = r.protCTe.verAplic;
  p.chCTe = r.chCTe;
  p.dhRecbto = FDhRecbto;
  p.nProt = FProtocolo;
  p.digVal = r.protCTe.digVal;
  p.cStat = r.protCTe.cStat;
  p.xMotivo = r.protCTe.xMotivo;

  TProcCTe proc;
  // The document's text becomes an inner part of the new one, and an XML declaration is allowed
  // only at the very start.
  proc.XML_CTe = SemDeclaracao(doc.XMLOriginal());
  proc.XML_prot = r.XMLprotCTe;
  proc.Versao = FPVersaoServico;
  if (proc.GerarXML()) doc.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);

  // This follows SetXMLOriginal because the content is taken from the cteProc element just built.
  // The events are cut as one block, from the first <procEventoCTe to the end tag of the answer,
  // or to the end of the text without that tag.
  FRetCTeDFe.clear();
  const size_t ev = FPRetWS.find("<procEventoCTe");
  if (ev != std::string::npos) {
    const size_t fim = FPRetWS.find("</retConsSitCTe");
    FRetCTeDFe = "<CTeDFe><procCTe versao=\"" + Fversao + "\">" +
                 Conteudo(doc.XMLOriginal(), "cteProc") + "</procCTe><procEventoCTe versao=\"" +
                 Fversao + "\">" +
                 FPRetWS.substr(ev, fim == std::string::npos ? std::string::npos : fim - ev) +
                 "</procEventoCTe></CTeDFe>";
  }

  TArquivosConfCTe& arq = ConfiguracoesCTe().Arquivos();
  if (!arq.Salvar() || (arq.SalvarApenasCTeProcessados() && !doc.Processado())) return;
  // machine clock: a folder name
  const TDateTime data = arq.EmissaoPathCTe() ? cte.ide.dhEmi : TDateTime::Now();
  const std::string pasta = arq.GetPathCTe(data, cte.emit.CNPJ, cte.emit.IE);
  if (!FRetCTeDFe.empty())
    CTe().Gravar(NomeArquivoDFe(FCTeChave) + "-CTeDFe.xml", FRetCTeDFe, pasta);
  // A document that came from an existing file is rewritten there. GravarXML then runs only if the
  // calculated path is another one, which leaves a copy in both places.
  std::string gravado;
  if (!doc.NomeArq().empty() && std::filesystem::exists(doc.NomeArq())) {
    CTe().Gravar(doc.NomeArq(), doc.XMLOriginal());
    gravado = doc.NomeArq();
  }
  if (gravado != doc.CalcularNomeArquivoCompleto()) doc.GravarXML();
}

// FArquivosEventos and FEventos grow together, so equal indexes mean the same event. Both are
// emptied in Clear, not here.
void TCTeConsulta::SalvarEventos() {
  TRetConsSitCTe& r = *FRetorno;
  TArquivosConfCTe& arq = ConfiguracoesCTe().Arquivos();
  for (int i = 0; i < r.procEventoCTe.Count(); ++i) {
    TRetEventoCTe& ev = r.procEventoCTe.Items(i).RetEventoCTe;
    const std::string doc = EventoComoDocumento(ev.XML);
    // Stored before the checks below, so refused and unsaved events also carry the completed text.
    ev.XML = doc;
    const std::string digitos = ctews::DigitosDoIdEvento(ev.InfEvento.Id);
    // The file name is built from these digits, so an Id that yields none has no name to be saved
    // under. The number in the message counts from 1.
    if (digitos.empty()) {
      FRecusados.push_back("Evento " + std::to_string(i + 1) +
                           ": Id do evento inválido, documento não gravado");
      continue;
    }
    // Placed after the Id check, so Recusados is filled even when saving is off.
    if (!arq.Salvar()) continue;
    const std::string pasta = arq.GetPathEvento(ev.InfEvento.tpEvento, ev.InfEvento.CNPJ);
    const std::string nome = NomeArquivoDFe(digitos) + "-procEventoCTe.xml";
    CTe().Gravar(nome, doc, pasta);
    FArquivosEventos.push_back(PastaComBarra(pasta) + nome);
    TDocumentoRecebido rec;
    rec.NomeArq = nome;
    // The signature is checked on the completed text, after the file is written; a failed check is
    // recorded and does not remove the file.
    rec.AssinaturaValida = ctews::ConferirAssinaturaRecebida(CTe().SSL(), doc, "eventoCTe",
                                                             "infEvento", rec.MsgAssinatura);
    FEventos.push_back(rec);
  }
}

std::string TCTeConsulta::TextoLog() {
  return "Versão Layout: " + Fversao + " " + kQuebra + "Identificador: " + FCTeChave + " " +
         kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(FTpAmb) + " " + kQuebra +
         "Versão Aplicativo: " + FverAplic + " " + kQuebra +
         "Status Código: " + std::to_string(FcStat) + " " + kQuebra +
         "Status Descrição: " + FXMotivo + " " + kQuebra + "UF: " + SiglaDoCodigoUF(FcUF) + " " +
         kQuebra + "Chave Acesso: " + FCTeChave + " " + kQuebra +
         "Recebimento: " + DataHoraTexto(FDhRecbto) + " " + kQuebra + "Protocolo: " + FProtocolo +
         " " + kQuebra + "Digest Value: " + FRetorno->protCTe.digVal + " " + kQuebra;
}

std::string TCTeConsulta::TextoErro(const std::exception& /*E*/) {
  return std::string("WebService Consulta Situação CT-e:") + kQuebra +
         "- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------------------------
// The component's operation

bool TZUZaCTe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (Conhecimentos().Count() == 0 && Trim(AChave).empty())
    GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
  TCTeConsulta& c = WebServices().Consulta();
  c.ExtrairEventos = AExtrairEventos;
  if (!Trim(AChave).empty()) {
    // the loaded documents stay: the one of this key takes the answer
    c.SetCTeChave(AChave);
    return c.Executar();
  }
  // Executar stands on the left of && so that a false result does not stop the later queries; an
  // exception does. One TCTeConsulta serves the whole loop, so its getters describe the last
  // query.
  bool todos = true;
  for (int i = 0; i < Conhecimentos().Count(); ++i) {
    c.SetCTeChave(Conhecimentos().Items(i).NumID());
    todos = c.Executar() && todos;
  }
  return todos;
}

}  // namespace cte
