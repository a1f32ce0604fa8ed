/*
 * Sends signed events about notes and requests to void a range of numbers, two services built on
 * the common call. In both, DefinirURL must run before DefinirDadosMsg, because it sets the
 * service version written into the message, and for events also the environment and layout. The
 * signed request stays in FPDadosMsg until TratarResposta joins it with the reply in FPRetWS into
 * one distribution document. That document is kept in memory and written to disk only when saving
 * is on.
 */
#include "nfe/component/ZUZaNFeWSEventos.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnLeitor.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/internal/NFeWSTexto.h"
#include "nfe/component/pcnInutNFe.h"
#include "nfe/component/pcnRetInutNFe.h"
#include "platform/ZUZaUtil.h"

namespace {

using nfews::DataHoraTexto;
using nfews::kQuebra;
using nfews::Versao00;

constexpr const char* kNameSpaceDSig = "http://www.w3.org/2000/09/xmldsig#";

double NumeroVersao(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The content of the first element `tag` of the text (the tag may carry attributes).
std::string ConteudoDe(const std::string& Texto, const std::string& tag) {
  // The first closing bracket ends the opening tag and the last closing tag is the element's own,
  // so nested elements come back whole. A missing or self-closed element gives an empty string.
  std::string g = TLeitor::ExtrairGrupo(Texto, tag, 1);
  size_t gt = g.find('>');
  size_t fim = g.rfind("</");
  if (gt == std::string::npos || fim == std::string::npos || fim < gt) return "";
  return g.substr(gt + 1, fim - gt - 1);
}

// Events listed here go to the state's service; DefinirURL sends the others to the national one,
// apart from its EPEC exception. A new event type therefore goes national until it is added here.
bool EventoNaUF(TpcnTpEvento t) {
  switch (t) {
    case TpcnTpEvento::teCCe:
    case TpcnTpEvento::teCancelamento:
    case TpcnTpEvento::tePedProrrog1:
    case TpcnTpEvento::tePedProrrog2:
    case TpcnTpEvento::teCanPedProrrog1:
    case TpcnTpEvento::teCanPedProrrog2:
    case TpcnTpEvento::teCancSubst:
      return true;
    default:
      return false;
  }
}

}  // namespace

// =============================================================================================
// TNFeEnvEvento

TNFeEnvEvento::TNFeEnvEvento(TZUZaNFe* AOwner, TEventoNFe& AEvento)
    : TNFeWebService(AOwner), FEvento(&AEvento) {
  // FEvento points at the caller's object, which must outlive this service: results and ids are
  // written back into it.
  Clear();
}

void TNFeEnvEvento::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stNFeEvento;
  FPLayout = TLayOut::LayNFeEvento;
  FPArqEnv = "ped-eve";
  FPArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  FCNPJ.clear();
  // Only a starting value: DefinirURL replaces it with the environment of the first event, if
  // there is one.
  TpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

// A type without an entry gives schErro, which makes DefinirDadosMsg raise even when the message
// itself validates. A new event type needs an entry here before it can be sent.
TSchemaNFe TNFeEnvEvento::SchemaDoEvento(TpcnTpEvento ATipo) {
  switch (ATipo) {
    case TpcnTpEvento::teCCe:
      return TSchemaNFe::schEnvCCe;
    case TpcnTpEvento::teCancelamento:
      return TSchemaNFe::schcancNFe;
    case TpcnTpEvento::teManifDestConfirmacao:
      return TSchemaNFe::schManifDestConfirmacao;
    case TpcnTpEvento::teManifDestCiencia:
      return TSchemaNFe::schManifDestCiencia;
    case TpcnTpEvento::teManifDestDesconhecimento:
      return TSchemaNFe::schManifDestDesconhecimento;
    case TpcnTpEvento::teManifDestOperNaoRealizada:
      return TSchemaNFe::schManifDestOperNaoRealizada;
    case TpcnTpEvento::teEPECNFe:
      return TSchemaNFe::schEnvEPEC;
    case TpcnTpEvento::tePedProrrog1:
      return TSchemaNFe::schPedProrrog1;
    case TpcnTpEvento::tePedProrrog2:
      return TSchemaNFe::schPedProrrog2;
    case TpcnTpEvento::teCanPedProrrog1:
      return TSchemaNFe::schCanPedProrrog1;
    case TpcnTpEvento::teCanPedProrrog2:
      return TSchemaNFe::schCanPedProrrog2;
    case TpcnTpEvento::teCancSubst:
      return TSchemaNFe::schCancSubst;
    case TpcnTpEvento::teComprEntregaNFe:
      return TSchemaNFe::schCompEntrega;
    case TpcnTpEvento::teCancComprEntregaNFe:
      return TSchemaNFe::schCancCompEntrega;
    case TpcnTpEvento::teAtorInteressadoNFe:
      return TSchemaNFe::schAtorInteressadoNFe;
    default:
      return TSchemaNFe::schErro;
  }
}

void TNFeEnvEvento::DefinirURL() {
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  FPLayout = TLayOut::LayNFeEvento;
  double versao = VersaoDFParaNumero(c.Geral().VersaoDF());
  TpcnModeloDF modelo = c.Geral().ModeloDF();
  std::string regiao;
  TpcnTpEvento primeiro = TpcnTpEvento::teNaoMapeado;
  // The first event alone decides environment, model, region and layout for the whole lot, so
  // events sent together must share a destination. An empty list leaves the type unmapped, which
  // leads to the national region below.
  if (FEvento->Evento.Count() > 0) {
    const TInfEvento& ev = FEvento->Evento.Items(0).InfEvento;
    FCNPJ = ev.CNPJ;
    TpAmb = ev.tpAmb;
    modelo = ModeloDFDaChave(ev.chNFe);
    FIE = ev.detEvento.IE;
    primeiro = ev.tpEvento;
    // The first two digits of an access key are the state's code, so a key starting with 3526
    // gives 35.
    regiao = SiglaDoCodigoUF(std::atoi(Trim(ev.chNFe).substr(0, 2).c_str()));
  }
  // Contingency replaces the state taken from the key. This has to come before the national check,
  // which overrides both.
  switch (c.Geral().FormaEmissao()) {
    case TpcnTipoEmissao::teSVCAN:
      regiao = "SVC-AN";
      break;
    case TpcnTipoEmissao::teSVCRS:
      regiao = "SVC-RS";
      break;
    default:
      break;
  }
  // Tested first because EPEC is not in EventoNaUF: the second branch would otherwise send this
  // case to the national service. Here the region already chosen stays and only the layout
  // changes.
  if (primeiro == TpcnTpEvento::teEPECNFe && c.WebServices().UFCodigo() == 35 &&
      c.Geral().ModeloDF() == TpcnModeloDF::moNFCe) {
    FPLayout = TLayOut::LayNFCeEPEC;
  } else if (!EventoNaUF(primeiro)) {
    FPLayout = TLayOut::LayNFeEventoAN;
    regiao = "AN";
  }
  // Emptied first so that no address or action of an earlier call can remain if the lookup fills
  // nothing in.
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  NFe().TZEVaVAr::LerServicoDeParams(ModeloDFParaPrefixo(modelo), regiao, TpAmb,
                                     LayOutParaServico(FPLayout), versao, FPURL, FPServico,
                                     FPSoapAction);
  FPVersaoServico = Versao00(versao);
}

void TNFeEnvEvento::DefinirServicoEAction() {
  DefinirServicoEActionNFe("NFeRecepcaoEvento4", "/nfeRecepcaoEvento", "RecepcaoEvento", "");
}

std::string TNFeEnvEvento::CarimboArquivo() { return std::to_string(idLote); }

void TNFeEnvEvento::DefinirDadosMsg() {
  // The message is generated from a copy, so setting the environment for sending does not change
  // the caller's events.
  TEventoNFe envio;
  envio.idLote = idLote;
  TSchemaNFe schema = TSchemaNFe::schErro;
  for (int i = 0; i < FEvento->Evento.Count(); ++i) {
    const TInfEvento& orig = FEvento->Evento.Items(i).InfEvento;
    TInfEventoCollectionItem& novo = envio.Evento.New();
    novo.InfEvento.Assign(orig);
    // One lot goes to one environment, so each event takes the one DefinirURL settled on, whatever
    // its own says.
    novo.InfEvento.tpAmb = TpAmb;
    novo.InfEvento.cOrgao(orig.cOrgao());
    if (orig.tpEvento == TpcnTpEvento::teCCe)
      novo.InfEvento.detEvento.xCondUso(orig.detEvento.xCondUso());
    // The last event's schema is the one left after the loop, and it serves the text options and
    // the validation of every event's details. The events of one lot must therefore share a
    // schema. An empty lot leaves schErro.
    schema = SchemaDoEvento(orig.tpEvento);
  }
  envio.Versao = FPVersaoServico;
  AplicarOpcoesGerador(envio.Gerador.Opcoes);
  // the correction letter's text goes as the operator wrote it: the layout takes the accented
  // letters of ISO-8859-1 there (its fixed conditions of use have none)
  if (schema == TSchemaNFe::schAtorInteressadoNFe || schema == TSchemaNFe::schEnvCCe)
    envio.Gerador.Opcoes.RetirarAcentos = false;
  envio.GerarXML();
  const std::string gerado = envio.Gerador.ArquivoFormatoXML;

  // The text is split into the part before the first event and the events themselves, without the
  // lot's closing tag. Each event is signed on its own, and the lot is put together again
  // afterwards.
  size_t ini = gerado.find("<evento ");
  std::string cabecalho = gerado.substr(0, ini);
  std::string corpo;
  if (ini != std::string::npos) {
    size_t fim = gerado.rfind("</envEvento>");
    corpo = gerado.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
  }
  std::string assinados;
  size_t p = 0;
  while (p < corpo.size()) {
    size_t f = corpo.find("</evento>", p);
    if (f == std::string::npos) break;
    // 9 is the length of the closing tag, so the piece to sign includes it.
    f += 9;
    // The signed text lands in FPDadosMsg, which the next turn overwrites, so it has to be
    // collected at once.
    AssinarDadosMsg(corpo.substr(p, f - p), "evento", "infEvento",
                    "Falha ao assinar o Envio de Evento ");
    assinados += FPDadosMsg;
    p = f;
  }
  // An XML declaration may stand only at the very start. Two signed events arriving as D1 E1 D2 E2
  // become D1, lot header, E1, E2, closing tag.
  size_t decl = assinados.find("?>");
  if (decl != std::string::npos) {
    std::string resto = assinados.substr(decl + 2);
    // Every signed event may carry its own declaration; only the first one stays, in front.
    size_t d;
    while ((d = resto.find("<?xml")) != std::string::npos) {
      size_t e = resto.find("?>", d);
      if (e == std::string::npos) break;
      resto.erase(d, e + 2 - d);
    }
    FPDadosMsg = assinados.substr(0, decl + 2) + cabecalho + resto + "</envEvento>";
  } else {
    FPDadosMsg = cabecalho + assinados + "</envEvento>";
  }

  double v = NumeroVersao(FPVersaoServico);
  std::string erro;
  // First check: the whole signed lot against the layout's schema.
  bool ok = NFe().SSL().Validar(FPDadosMsg, NFe().GerarNomeArqSchema(FPLayout, v), erro);
  FPMsg = erro;
  if (!ok || schema == TSchemaNFe::schErro) {
    // The validator's own text has priority; this one is used only when the lot validated but the
    // type has no schema.
    if (schema == TSchemaNFe::schErro && FPMsg.empty()) FPMsg = "Schema do Evento não foi definido";
    throw DEVUrIDeZiruzivez("Falha na validação da Mensagem do Evento: " + FPMsg);
  }

  // Second check: each event's details against the schema of their type. They are rebuilt as a
  // document of their own, with namespace and version, because inside the lot the namespace comes
  // from an outer element. Groups are counted from 1, and an empty result ends the loop.
  for (int i = 1;; ++i) {
    std::string ev = TLeitor::ExtrairGrupo(gerado, "evento", i);
    if (ev.empty()) break;
    std::string det = "<detEvento versao=\"" + FPVersaoServico + "\" xmlns=\"" +
                      TZUZaNFe::kNameSpaceNFe + "\">" + ConteudoDe(ev, "detEvento") +
                      "</detEvento>";
    std::string erroDet;
    if (!NFe().SSL().Validar(det, NFe().GerarNomeArqSchemaEvento(schema, v), erroDet)) {
      FPMsg = erroDet;
      throw DEVUrIDeZiruzivez("Falha na validação dos dados do Evento: " + FPMsg);
    }
  }

  // The ids held by the copy after generation go back to the caller's events, because
  // TratarResposta builds the file names from them.
  for (int i = 0; i < FEvento->Evento.Count() && i < envio.Evento.Count(); ++i)
    FEvento->Evento.Items(i).InfEvento.id = envio.Evento.Items(i).InfEvento.id;
}

bool TNFeEnvEvento::TratarResposta() {
  FEvento->idLote = idLote;
  LocalizarRetorno({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
  ExigirRetorno();
  // The reader decodes each field; the text itself stays as received so the groups copied into
  // the distribution files stay well-formed.
  FEventoRetorno->Leitor.Arquivo = FPRetWS;
  FEventoRetorno->LerXml();
  cStat = FEventoRetorno->cStat;
  xMotivo = FEventoRetorno->xMotivo;
  TpAmb = FEventoRetorno->tpAmb;
  FPMsg = xMotivo;
  // 128 speaks for the lot, not for its events. A true result can still include refused events, so
  // callers must look at the cStat of each one.
  if (cStat != 128) return false;

  const std::string versaoEvento = NFe().LerVersaoDeParams(TLayOut::LayNFeEvento);
  TRetInfEventoCollection& ret = FEventoRetorno->retEvento;
  // Marks replies already taken. If two events share key, type and sequence, the first takes the
  // first matching reply and the second takes the next.
  std::vector<bool> usado(static_cast<size_t>(ret.Count()), false);
  for (int i = 0; i < FEvento->Evento.Count(); ++i) {
    TInfEventoCollectionItem& item = FEvento->Evento.Items(i);
    const TInfEvento& ev = item.InfEvento;
    // Key, type and sequence: two letters of correction for one note are two results.
    int j = -1;
    for (int k = 0; k < ret.Count() && j < 0; ++k) {
      const TRetInfEvento& r = ret.Items(k).RetInfEvento;
      if (!usado[static_cast<size_t>(k)] && r.chNFe == ev.chNFe && r.tpEvento == ev.tpEvento &&
          r.nSeqEvento == ev.nSeqEvento)
        j = k;
    }
    // An event the reply does not mention is passed over, and its RetInfEvento stays as it was.
    if (j < 0) continue;
    usado[static_cast<size_t>(j)] = true;
    TRetInfEvento& rj = ret.Items(j).RetInfEvento;
    TRetInfEvento& destino = item.RetInfEvento;
    destino.tpAmb = rj.tpAmb;
    destino.nProt = rj.nProt;
    destino.dhRegEvento = rj.dhRegEvento;
    destino.cStat = rj.cStat;
    destino.xMotivo = rj.xMotivo;
    // Cleared before the status is tested, so a refused event does not keep the document or file
    // name of an earlier send.
    destino.XML.clear();
    destino.NomeArquivo.clear();
    // Only these three statuses lead to a distribution document; with others the event gets just
    // its status, reason and protocol data.
    if (rj.cStat != 135 && rj.cStat != 136 && rj.cStat != 155) continue;

    // i counts events in the request and j in the reply, and the two orders may differ. If the
    // second event sent is answered first, i is 1 and j is 0: group 2 of the request is joined
    // with group 1 of the reply.
    const std::string infEnv = TLeitor::ExtrairGrupo(FPDadosMsg, "infEvento", i + 1);
    const std::string signedInfo = TLeitor::ExtrairGrupo(FPDadosMsg, "SignedInfo", i + 1);
    const std::string signatureValue = TLeitor::ExtrairGrupo(FPDadosMsg, "SignatureValue", i + 1);
    const std::string keyInfo = TLeitor::ExtrairGrupo(FPDadosMsg, "KeyInfo", i + 1);
    const std::string infRet = TLeitor::ExtrairGrupo(FPRetWS, "infEvento", j + 1);
    // The signed parts are copied as text and not generated again, since a change in their content
    // would break the signature.
    std::string texto = "<procEventoNFe versao=\"" + versaoEvento + "\" xmlns=\"" +
                        TZUZaNFe::kNameSpaceNFe + "\"><evento versao=\"" + versaoEvento + "\">" +
                        infEnv + "<Signature xmlns=\"" + kNameSpaceDSig + "\">" + signedInfo +
                        signatureValue + keyInfo + "</Signature></evento><retEvento versao=\"" +
                        versaoEvento + "\">" + infRet + "</retEvento></procEventoNFe>";
    texto = ComDeclaracaoUTF8(texto);

    if (ConfiguracoesNFe().Arquivos().Salvar()) {
      const TInfEvento& ev0 = FEvento->Evento.Items(0).InfEvento;
      // Only the digits of the id are used, so its letters do not reach the file name.
      std::string nome = NomeArquivoDFe(SomenteNumeros(ev.id)) + "-procEventoNFe.xml";
      // The folder follows the type of the first event but the CNPJ and IE of the current one.
      std::string pasta = PastaComBarra(
          ConfiguracoesNFe().Arquivos().GetPathEvento(ev0.tpEvento, ev.CNPJ, ev.detEvento.IE));
      NFe().Gravar(nome, texto, pasta);
      rj.NomeArquivo = pasta + nome;
      destino.NomeArquivo = pasta + nome;
    }
    // The text is stored in both the parsed reply and the caller's event, even when no file is
    // saved.
    rj.XML = texto;
    destino.XML = texto;
  }
  return true;
}

std::string TNFeEnvEvento::TextoLog() {
  std::string r = "Versão Layout: " + FEventoRetorno->versao + " " + kQuebra +
                  "Ambiente: " + TipoAmbienteParaCodigo(FEventoRetorno->tpAmb) + " " + kQuebra +
                  "Versão Aplicativo: " + FEventoRetorno->verAplic + " " + kQuebra +
                  "Status Código: " + std::to_string(FEventoRetorno->cStat) + " " + kQuebra +
                  "Status Descrição: " + FEventoRetorno->xMotivo + " " + kQuebra;
  // Only the first result's time is logged, and a reply refused as a whole may have no results.
  if (FEventoRetorno->retEvento.Count() > 0)
    r += "Recebimento: " +
         DataHoraTexto(FEventoRetorno->retEvento.Items(0).RetInfEvento.dhRegEvento) + " " + kQuebra;
  return r;
}

// =============================================================================================
// TNFeInutilizacao

TNFeInutilizacao::TNFeInutilizacao(TZUZaNFe* AOwner) : TNFeWebService(AOwner) { Clear(); }

void TNFeInutilizacao::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stNFeInutilizacao;
  FPLayout = TLayOut::LayNfeInutilizacao;
  FPArqEnv = "ped-inu";
  FPArqResp = "inu";
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  versao.clear();
  dhRecbto = TDateTime();
  Protocolo.clear();
  XML_ProcInutNFe.clear();
  TpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  cUF = ConfiguracoesNFe().WebServices().UFCodigo();
}

void TNFeInutilizacao::SetJustificativa(const std::string& AValue) {
  std::string j = Trim(AValue);
  if (j.empty())
    LevantarErro(
        "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica");
  // Characters, not bytes: an accented letter counts once.
  size_t caracteres = 0;
  // In UTF-8 the second and later bytes of a character have 10 as their top bits, so skipping them
  // counts characters: "ção" is five bytes but counts as three. The text was trimmed before, so
  // outer spaces do not help to reach 15.
  for (unsigned char c : j)
    if ((c & 0xC0) != 0x80) ++caracteres;
  if (caracteres < 15)
    LevantarErro(
        "A Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica deve ter no "
        "mínimo 15 caracteres");
  FJustificativa = j;
}

std::string TNFeInutilizacao::CaminhoInutilizacao() {
  TArquivosConfNFe& a = ConfiguracoesNFe().Arquivos();
  // The CNPJ is passed only when folders are separated by it; otherwise an empty one is.
  return a.GetPathInu(a.SepararPorCNPJ() ? CNPJ : "", "");
}

// ID is filled by DefinirDadosMsg, so the stamp belongs to the current request only after that
// step.
std::string TNFeInutilizacao::CarimboArquivo() { return Trim(SomenteNumeros(ID)); }

void TNFeInutilizacao::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  bool ok = false;
  TpcnModeloDF modelo = TextoParaModeloDF(ok, std::to_string(Modelo));
  // Models 55 and 65 are the only ones accepted, even if the conversion recognises others.
  if (!ok || (Modelo != 55 && Modelo != 65))
    throw DEVUrIDeZiruzivez("Modelo Inválido: " + std::to_string(Modelo));
  double versao = VersaoDFParaNumero(c.Geral().VersaoDF());
  // Voiding always goes to the state, whatever the emission form.
  NFe().TZEVaVAr::LerServicoDeParams(
      ModeloDFParaPrefixo(modelo), c.WebServices().UF(), c.WebServices().Ambiente(),
      LayOutParaServico(TLayOut::LayNfeInutilizacao), versao, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = Versao00(versao);
}

void TNFeInutilizacao::DefinirServicoEAction() {
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  bool bahia310 = c.WebServices().UFCodigo() == 29 && c.Geral().VersaoDF() == TpcnVersaoDF::ve310 &&
                  Modelo == 55 && c.Geral().FormaEmissao() == TpcnTipoEmissao::teNormal;
  // This combination builds the action from the service name plus the method. A name found by
  // DefinirURL is kept, and the fixed one only fills a gap.
  if (bahia310) {
    if (FPServico.empty()) FPServico = NameSpaceWsdl() + "NfeInutilizacao";
    FPSoapAction = FPServico + "/NfeInutilizacao";
  } else {
    DefinirServicoEActionNFe("NFeInutilizacao4", "/nfeInutilizacaoNF", "NfeInutilizacao2", "");
  }
}

void TNFeInutilizacao::DefinirDadosMsg() {
  TinutNFe inut;
  AplicarOpcoesGerador(inut.Gerador.Opcoes);
  inut.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  inut.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  inut.ano = Ano;
  inut.CNPJ = CNPJ;
  inut.modelo = Modelo;
  inut.serie = Serie;
  inut.nNFIni = NumeroInicial;
  inut.nNFFin = NumeroFinal;
  inut.xJust = FJustificativa;
  inut.Versao = FPVersaoServico;
  inut.GerarXML();
  AssinarDadosMsg(inut.Gerador.ArquivoFormatoXML, "inutNFe", "infInut",
                  "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
  // The ID is read back from the generator after GerarXML, for CarimboArquivo and the name of the
  // saved file.
  ID = inut.ID;
}

bool TNFeInutilizacao::TratarResposta() {
  LocalizarRetorno({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
  ExigirRetorno();
  TRetInutNFe ret;
  ret.Leitor.Arquivo = FPRetWS;
  ret.LerXml();
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  dhRecbto = ret.dhRecbto;
  Protocolo = ret.nProt;
  FPMsg = xMotivo;

  // Both statuses produce the document, but only 102 makes the call succeed. After 563 the result
  // is false although XML_ProcInutNFe and NomeArquivo are filled.
  if (cStat == 102 || cStat == 563) {
    XML_ProcInutNFe = MontarProcInutilizacao("ProcInutNFe", FPVersaoServico,
                                             TZUZaNFe::kNameSpaceNFe, FPDadosMsg, FPRetWS);
    std::string pasta = PastaComBarra(CaminhoInutilizacao());
    std::string nome = NomeArquivoDFe(CarimboArquivo()) + "-procInutNFe.xml";
    // The name is set even when saving is off, so a filled NomeArquivo does not prove that a file
    // exists.
    NomeArquivo = pasta + nome;
    if (ConfiguracoesNFe().Arquivos().Salvar()) NFe().Gravar(nome, XML_ProcInutNFe, pasta);
  }
  return cStat == 102;
}

std::string TNFeInutilizacao::TextoLog() {
  // The values are those TratarResposta copied from the reply; before that, they are what Clear
  // left, with the environment and state from the configuration.
  return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) +
         " " + kQuebra + "Versão Aplicativo: " + verAplic + " " + kQuebra +
         "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + SiglaDoCodigoUF(cUF) + " " +
         kQuebra + "Recebimento: " + DataHoraTexto(dhRecbto) + " " + kQuebra;
}
