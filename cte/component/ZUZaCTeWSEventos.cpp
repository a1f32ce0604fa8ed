/*
 * Completes, signs, validates and sends an event, then turns the authority's answer into a
 * processed event document. EnviarEvento fills the gaps of the batch's event from the loaded
 * documents and runs TCTeEnvEvento; Cancelamento queries each loaded document and calls
 * EnviarEvento once for it. The address step must run before the data step, because DefinirURL
 * sets the FTpAmb, FPLayout and FPVersaoServico that DefinirDadosMsg reads. The signed text stays
 * in FPDadosMsg, used first by the envelope and later by TratarResposta. FEvento points at the
 * caller's batch, so Ids and results appear in the caller's own items.
 */
#include "cte/component/ZUZaCTeWSEventos.h"

#include <cstdlib>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeWSConsulta.h"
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
using enum TpcnTpEvento;

namespace {

// A type not listed here, teNaoMapeado included, takes the national layout in DefinirURL, so a new
// state event has to be added to this list.
bool EventoDaUF(TpcnTpEvento t) {
  switch (t) {
    case teCCe:
    case teCancelamento:
    case teMultiModal:
    case tePrestDesacordo:
    case teGTV:
    case teComprEntrega:
    case teCancComprEntrega:
    case teCancPrestDesacordo:
    case teInsucessoEntregaCTe:
    case teCancInsucessoEntregaCTe:
      return true;
    default:
      return false;
  }
}

}  // namespace

// AEvento is kept as a pointer, not copied, so the batch must outlive this object. Clear also
// creates FEventoRetorno, which the getters and TextoLog dereference without a null test.
TCTeEnvEvento::TCTeEnvEvento(TZUZaCTe* AOwner, TEventoCTe& AEvento)
    : TCTeWebService(AOwner), FEvento(&AEvento) {
  RegistrarConversorTpEventoCTe();
  Clear();
}

// idLote is left alone, so a lot number already assigned survives. References taken earlier from
// EventoRetorno() die here, because the answer object is replaced.
void TCTeEnvEvento::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeEvento;
  FPLayout = TLayOutCTe::LayCTeEvento;
  FPArqEnv = "ped-eve";
  FPArqResp = "eve";
  FcStat = 0;
  FxMotivo.clear();
  FTpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  FEventoRetorno = std::make_unique<TRetEventoCTe>();
}

void TCTeEnvEvento::DefinirURL() {
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  double versao = VersaoCTeParaNumero(c.Geral().VersaoDF());
  std::string prefixo = ModeloCTeParaPrefixo(c.Geral().ModeloDF());
  std::string secao = c.WebServices().UF();
  TpcnTpEvento tipo = teNaoMapeado;
  // The first event decides the route, overriding the configured model, state and environment. A
  // key starting with 35 gives "SP", whatever state the component is set to. With an empty batch
  // the configured values stand.
  if (FEvento->Evento.Count() > 0) {
    const TInfEvento& ev = FEvento->Evento.Items(0).InfEvento;
    FTpAmb = ev.tpAmb;
    bool ok = false;
    prefixo = ModeloCTeParaPrefixo(TextoParaModeloCTe(ok, ModeloDaChave(ev.chCTe)));
    secao = CodigoParaSiglaUF(CodigoUFDaChave(ev.chCTe));
    tipo = ev.tpEvento;
  }
  // These come after the key's state has been read because a contingency form must win over it.
  if (c.Geral().FormaEmissao() == TpcnTipoEmissao::teSVCRS) secao = "SVC-RS";
  if (c.Geral().FormaEmissao() == TpcnTipoEmissao::teSVCSP) secao = "SVC-SP";
  // The layout chosen here selects the service in the address table and, later, the schema file
  // for the whole message.
  FPLayout = EventoDaUF(tipo) ? TLayOutCTe::LayCTeEvento : TLayOutCTe::LayCTeEventoAN;
  FPURL.clear();
  CTe().TZEVaVAr::LerServicoDeParams(prefixo, secao, FTpAmb, LayOutCTeParaServico(FPLayout), versao,
                                     FPURL);
  // The version as text, such as "4.00", goes into the message; DefinirDadosMsg parses it back to
  // a number to name the schema files.
  FPVersaoServico = ctews::Versao00(versao);
}

// FPServico is more than a name: it is the namespace of the SOAP header and body and the prefix of
// the action, so it must be set before FPSoapAction. The version 4 name differs from the earlier
// one in letter case as well as in its suffix.
void TCTeEnvEvento::DefinirServicoEAction() {
  FPServico = NameSpaceWsdl() + (Em400() ? "CTeRecepcaoEventoV4" : "CteRecepcaoEvento");
  FPSoapAction = FPServico + "/cteRecepcaoEvento";
}

std::string TCTeEnvEvento::CarimboArquivo() { return std::to_string(idLote); }

// Works on a copy of the batch, so a refused event leaves the caller's untouched. The copy is
// generated and signed, checked as a whole, then its detail group is checked alone.
void TCTeEnvEvento::DefinirDadosMsg() {
  TEventoCTe envio;
  envio.idLote = idLote;
  // Starting from the error value makes an empty batch end in the same refusal as a type without a
  // detail schema.
  TSchemaCTe schema = TSchemaCTe::schErro;
  std::string grupo;
  for (int i = 0; i < FEvento->Evento.Count(); ++i) {
    const TInfEvento& orig = FEvento->Evento.Items(i).InfEvento;
    TInfEvento& novo = envio.Evento.New().InfEvento;
    // the whole detail goes, the state of the delivery events too (their times' offset)
    novo.Assign(orig);
    // The environment must match the one the address was looked up for.
    novo.tpAmb = FTpAmb;
    novo.cOrgao(orig.cOrgao());
    schema = TEventoCTe::SchemaDetalhe(orig.tpEvento);
    grupo = TEventoCTe::GrupoDetalhe(orig.tpEvento);
  }
  envio.Versao = FPVersaoServico;
  AplicarOpcoesGerador(envio.Gerador.Opcoes);
  envio.GerarXML();
  // The declaration is removed both before and after signing: the text ends up inside the SOAP
  // body, where an XML declaration would make the envelope ill-formed.
  AssinarDadosMsg(SemDeclaracao(envio.Gerador.ArquivoFormatoXML), "eventoCTe", "infEvento",
                  "Falha ao assinar o Envio de Evento ");
  FPDadosMsg = SemDeclaracao(FPDadosMsg);

  const double v = std::strtod(FPVersaoServico.c_str(), nullptr);
  // a type without detail group has nothing to check its detail against
  if (schema == TSchemaCTe::schErro)
    throw RORIvUDuRezuzavev(
        "Falha na validação dos dados do Evento: Schema do Evento não foi definido");
  std::string erro;
  if (!CTe().SSL().Validar(FPDadosMsg, CTe().GerarNomeArqSchema(FPLayout, v), erro))
    throw RORIvUDuRezuzavev("Falha na validação dos dados do Evento: " + erro);
  // Cuts out what lies between, say, <evPrestDesacordo> and </evPrestDesacordo>. If either tag is
  // absent, corpo is empty and the schema judges an empty group.
  const std::string abre = "<" + grupo + ">", fecha = "</" + grupo + ">";
  const size_t i = FPDadosMsg.find(abre), f = FPDadosMsg.find(fecha);
  const std::string corpo = i == std::string::npos || f == std::string::npos || f < i
                                ? std::string()
                                : Trim(FPDadosMsg.substr(i + abre.size(), f - i - abre.size()));
  // Inside the message the group inherits its namespace from the root, so as a document of its own
  // it has to declare it.
  const std::string detalhe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + grupo + " xmlns=\"" +
                              TZUZaCTe::kNameSpaceCTe + "\">" + corpo + fecha;
  if (!CTe().SSL().Validar(detalhe, CTe().GerarNomeArqSchemaEvento(schema, v), erro))
    throw RORIvUDuRezuzavev("Falha na validação dos dados do Evento: " + erro);

  // The Id is generated on the copy and TratarResposta needs it on the original to name the file.
  // It is written back only once both validations have passed.
  for (int k = 0; k < FEvento->Evento.Count() && k < envio.Evento.Count(); ++k)
    FEvento->Evento.Items(k).InfEvento.Id = envio.Evento.Items(k).InfEvento.Id;
}

void TCTeEnvEvento::MontarEnvelopeSoap() {
  // Only the prefix changes for the configured state 51; the namespace bound to it is the SOAP 1.2
  // one in both cases.
  const std::string P = ConfiguracoesCTe().WebServices().UFCodigo() == 51 ? "soap" : "soap12";
  FPEnvelopeSoap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + P +
                   ":Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:" +
                   P + "=\"http://www.w3.org/2003/05/soap-envelope\"><" + P +
                   ":Header><cteCabecMsg xmlns=\"" + FPServico + "\">" + MontarElementoUF() +
                   GerarVersaoDadosSoap() + "</cteCabecMsg></" + P + ":Header><" + P +
                   ":Body><cteDadosMsg xmlns=\"" + FPServico + "\">" + FPDadosMsg +
                   "</cteDadosMsg></" + P + ":Body></" + P + ":Envelope>";
}

bool TCTeEnvEvento::TratarResposta() {
  FEvento->idLote = idLote;
  FPRetWS = Trim(ConteudoElemento(FPRetornoWS, "cteRecepcaoEventoResult"));
  ExigirRetorno();
  FEventoRetorno->Leitor.Arquivo = FPRetWS;
  FEventoRetorno->LerXml();
  FcStat = FEventoRetorno->cStat;
  FxMotivo = FEventoRetorno->xMotivo;
  FTpAmb = FEventoRetorno->tpAmb;
  // Set before the status test, so that a refusal also carries its reason to EnviarEvento, which
  // raises it.
  FPMsg = FxMotivo;
  // Returning here leaves the events' RetInfEvento as it was; only EventoRetorno holds the refused
  // answer.
  if (FcStat != 134 && FcStat != 135 && FcStat != 136) return false;

  const std::string v = CTe().LerVersaoDeParams(TLayOutCTe::LayCTeEvento);
  TRetInfEventoCollection& ret = FEventoRetorno->retEvento;
  TArquivosConfCTe& arq = ConfiguracoesCTe().Arquivos();
  for (int i = 0; i < FEvento->Evento.Count(); ++i) {
    TInfEventoCollectionItem& item = FEvento->Evento.Items(i);
    const TInfEvento& ev = item.InfEvento;
    int j = -1;
    // Answers are paired by key, not by position, and the first one with the key wins. An event
    // without an answer is passed over.
    for (int k = 0; k < ret.Count() && j < 0; ++k)
      if (ret.Items(k).RetInfEvento.chCTe == ev.chCTe) j = k;
    if (j < 0) continue;
    TRetInfEvento& rj = ret.Items(j).RetInfEvento;
    TRetInfEvento& destino = item.RetInfEvento;
    destino.tpAmb = rj.tpAmb;
    destino.nProt = rj.nProt;
    destino.dhRegEvento = rj.dhRegEvento;
    destino.cStat = rj.cStat;
    destino.xMotivo = rj.xMotivo;
    destino.chCTe = rj.chCTe;

    // The signed parts are copied from the message that was sent, not generated again, since a
    // change in the signed content would break the signature. ExtrairGrupo counts from 1, hence i
    // + 1 for the event and j + 1 for its answer.
    const std::string texto = ComDeclaracaoUTF8(
        "<procEventoCTe versao=\"" + v + "\" xmlns=\"" + TZUZaCTe::kNameSpaceCTe +
        "\"><eventoCTe versao=\"" + v + "\">" +
        TLeitor::ExtrairGrupo(FPDadosMsg, "infEvento", i + 1) + "<Signature xmlns=\"" +
        ctews::kNameSpaceDSig + "\">" + TLeitor::ExtrairGrupo(FPDadosMsg, "SignedInfo", i + 1) +
        TLeitor::ExtrairGrupo(FPDadosMsg, "SignatureValue", i + 1) +
        TLeitor::ExtrairGrupo(FPDadosMsg, "KeyInfo", i + 1) +
        "</Signature></eventoCTe><retEventoCTe versao=\"" + v + "\">" +
        TLeitor::ExtrairGrupo(FPRetWS, "infEvento", j + 1) + "</retEventoCTe></procEventoCTe>");
    rj.XML = destino.XML = texto;
    // An Id without digits gives no file name, so nothing is written; the XML is still kept in
    // memory. NomeArquivo changes only when a file is saved.
    const std::string digitos = ctews::DigitosDoIdEvento(ev.Id);
    if (arq.Salvar() && !digitos.empty()) {
      const std::string pasta = PastaComBarra(
          arq.GetPathEvento(FEvento->Evento.Items(0).InfEvento.tpEvento, ev.CNPJ, ev.detEvento.IE));
      const std::string nome = NomeArquivoDFe(digitos) + "-procEventoCTe.xml";
      CTe().Gravar(nome, texto, pasta);
      rj.NomeArquivo = destino.NomeArquivo = pasta + nome;
    }
  }
  return true;
}

std::string TCTeEnvEvento::TextoLog() {
  const TRetEventoCTe& r = *FEventoRetorno;
  std::string s = "Versão Layout: " + r.versao + " " + kQuebra +
                  "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " " + kQuebra +
                  "Versão Aplicativo: " + r.verAplic + " " + kQuebra +
                  "Status Código: " + std::to_string(r.cStat) + " " + kQuebra +
                  "Status Descrição: " + r.xMotivo + " " + kQuebra;
  // An answer that refuses the whole lot may bring no event, and so no registration time.
  if (r.retEvento.Count() > 0)
    s += "Recebimento: " + DataHoraTexto(r.retEvento.Items(0).RetInfEvento.dhRegEvento) + " " +
         kQuebra;
  return s;
}

// The exception is ignored: the same text is returned whatever went wrong.
std::string TCTeEnvEvento::TextoErro(const std::exception& /*E*/) {
  return std::string("WebService Evento:") + kQuebra + "- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------------------------------------
// The component's operations

bool TZUZaCTe::EnviarEvento(int64_t idLote) {
  TInfEventoCollection& eventos = EventoCTe().Evento;
  if (eventos.Count() <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  // Tested before the one-event rule so that 21 events report the limit of 20, while 2 to 20
  // report the other message.
  if (eventos.Count() > 20)
    GerarException(
        "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
        std::to_string(eventos.Count()));
  // the message carries one event: a second one would be left behind while the call succeeds
  if (eventos.Count() > 1)
    GerarException("ERRO: O CT-e recebe um evento por mensagem. Quantidade atual: " +
                   std::to_string(eventos.Count()));
  TCTeEnvEvento& env = WebServices().EnvEvento();
  env.idLote = idLote;
  for (TInfEventoCollectionItem& item : eventos) {
    TInfEvento& ev = item.InfEvento;
    // Zero means the caller gave no sequence, and the first is assumed; the Id then ends in 001.
    if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
    ev.tpAmb = Configuracoes().WebServices().Ambiente();
    // With no document loaded there is nothing to complete from, so the event must arrive with its
    // key, CNPJ and protocol.
    if (Conhecimentos().Count() == 0) continue;
    const std::string chave = SomenteNumeros(ev.chCTe);
    Conhecimento* doc = nullptr;
    // Without a key the event belongs to the first loaded document. A given key has to match a
    // loaded one, or the call is refused.
    if (chave.empty()) {
      doc = &Conhecimentos().Items(0);
    } else {
      for (int i = 0; i < Conhecimentos().Count() && !doc; ++i)
        if (Conhecimentos().Items(i).NumID() == chave) doc = &Conhecimentos().Items(i);
      if (!doc) GerarException("Não existe CTe com a chave [" + chave + "] carregado");
    }
    if (Trim(ev.CNPJ).empty()) ev.CNPJ = doc->CTe().emit.CNPJ;
    if (chave.empty()) ev.chCTe = doc->NumID();
    // The protocol comes from the document if it has one, otherwise from a query. The key must be
    // filled in first, because the query uses it.
    if (ev.tpEvento == teCancelamento && Trim(ev.detEvento.nProt).empty()) {
      ev.detEvento.nProt = Trim(doc->CTe().procCTe.nProt);
      if (ev.detEvento.nProt.empty()) {
        TCTeConsulta& c = WebServices().Consulta();
        c.SetCTeChave(ev.chCTe);
        if (!c.Executar()) GerarException(c.Msg());
        ev.detEvento.nProt = c.Protocolo();
      }
    }
  }
  const bool ok = env.Executar();
  if (!ok) GerarException(env.Msg());
  return ok;
}

// Sends one message for each document, all with the same lot number. The first failure raises and
// ends the loop, so documents already cancelled stay cancelled. The batch is replaced on each turn
// and ends up holding the last event.
bool TZUZaCTe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (Conhecimentos().Count() == 0) GerarException("ERRO: Nenhum CT-e Informado!");
  // The query keeps the loaded documents: the loop walks the same list it started with.
  for (int i = 0; i < Conhecimentos().Count(); ++i) {
    Conhecimento& doc = Conhecimentos().Items(i);
    TCTeConsulta& c = WebServices().Consulta();
    c.SetCTeChave(doc.NumID());
    if (!c.Executar()) GerarException(c.Msg());
    EventoCTe().Evento.Clear();
    TInfEvento& ev = EventoCTe().Evento.New().InfEvento;
    ev.CNPJ = doc.CTe().emit.CNPJ;
    ev.cOrgao(CodigoUFDaChave(c.CTeChave()));
    ev.dhEvento = DataHoraAtualNoFusoConfigurado(*this);
    ev.tpEvento = teCancelamento;
    ev.chCTe = c.CTeChave();
    // Taken from the query just made, so EnviarEvento has no need to look for a protocol unless
    // this one is empty.
    ev.detEvento.nProt = c.Protocolo();
    ev.detEvento.xJust = AJustificativa;
    // a refusal keeps its own reason (the authority's, or the validation's)
    EnviarEvento(ALote);
  }
  return true;
}

}  // namespace cte
