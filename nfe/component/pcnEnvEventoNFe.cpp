/*
 * Builds a batch of NF-e events as envEvento XML and fills the batch back from XML or INI.
 * GerarXML writes the envelope of each event, GerarDetalhe picks the body for its type, and an
 * attached signature comes after infEvento. The writers share one TGerador, which gathers text and
 * alerts, so fields must be written in layout order. LerXMLFromString adds one event to the batch,
 * while both INI loaders empty it first and then run LerIni. Content problems become alerts;
 * unusable INI text, a missing INI file or a type without a file name raises EventoException.
 */
#include "nfe/component/pcnEnvEventoNFe.h"

#include <filesystem>

#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsCad.h"
#include "dfe/xml/pcnLeitor.h"
#include "nfe/component/pcnRetEnvEventoNFe.h"
#include "platform/IniFile.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TpcnTipoCampo;
using enum TpcnTpEvento;

// GerarXML uses this to keep its series rule away from events whose author is the recipient, since
// the series in the key concerns the issuer.
bool ManifestacaoDestinatario(TpcnTpEvento t) {
  return t == teManifDestConfirmacao || t == teManifDestCiencia ||
         t == teManifDestDesconhecimento || t == teManifDestOperNaoRealizada;
}

// Pads to the two digits the event id needs: 2 gives "02" and 12 stays "12". Nothing is cut, so
// 100 gives three characters.
std::string SequenciaComDoisDigitos(int n) {
  return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// The document digits as CPF (11) or CNPJ (14), with the check-digit alert; any other count
// writes nothing.
void GerarCPFouCNPJ(TGerador& G, const std::string& Digitos, const char* IdCNPJ,
                    const char* IdCPF) {
  if (Digitos.size() == 11) {
    G.wCampo(tcStr, IdCPF, "CPF", 11, 11, 1, Digitos, "CPF");
    // The element goes out even when the check digits fail; the alert is what makes GerarXML
    // return false.
    if (!CPFValido(Digitos)) G.wAlerta(IdCPF, "CPF", "CPF", "Conteúdo inválido");
  } else if (Digitos.size() == 14) {
    G.wCampo(tcStr, IdCNPJ, "CNPJ", 14, 14, 1, Digitos, "CNPJ(MF)");
    if (!CNPJValido(Digitos)) G.wAlerta(IdCNPJ, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  }
}

void GerarAutor(TGerador& G, const TDetEvento& d, bool tpAutorFixo = false) {
  G.wCampo(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor, "Código do Órgão do Autor");
  if (tpAutorFixo)
    G.wCampo(tcInt, "HP21", "tpAutor", 1, 1, 1, 1, "Tipo do Autor");
  else
    G.wCampo(tcStr, "P21", "tpAutor", 1, 1, 1, TipoAutorParaCodigo(d.tpAutor), "Tipo do Autor");
  G.wCampo(tcStr, "P22", "verAplic", 1, 20, 1, d.verAplic, "Versão do Aplicativo do Autor");
}

// The body depends on the model in the key: for 55 the totals sit inside dest and include vST, for
// any other they come after dest and vST is left out.
void GerarEPEC(TGerador& G, const TInfEvento& e) {
  const TDetEvento& d = e.detEvento;
  GerarAutor(G, d);
  // The offset comes from the author's code, while dhEvento in GerarXML takes it from cOrgao.
  G.wCampo(tcStr, "P23", "dhEmi", 1, 50, 1, DataHoraComFusoDoCodigoUF(d.cOrgaoAutor, d.dhEmi),
           "Data de emissão");
  G.wCampo(tcStr, "P24", "tpNF", 1, 1, 1, TipoNFeParaCodigo(d.tpNF), "Tipo de Operação");
  G.wCampo(tcStr, "P25", "IE", 2, 14, 1, d.IE, "Inscrição Estadual do Emitente");

  const std::string chave = SomenteNumeros(e.chNFe);
  // The model is at offset 20 of the key, after state (2), year and month (4) and CNPJ (14). The
  // size test keeps substr from throwing on a short key, which then takes the branch for other
  // models.
  const std::string modelo = chave.size() >= 22 ? chave.substr(20, 2) : "";
  auto documento = [&] {
    // UF "EX" selects idEstrangeiro even when that is empty; otherwise the number of digits
    // decides between CPF and CNPJ.
    if (!d.dest.idEstrangeiro.empty() || d.dest.UF == "EX")
      G.wCampo(tcStr, "P30", "idEstrangeiro", 5, 20, 1, d.dest.idEstrangeiro,
               "Identificação do Estrangeiro");
    else
      GerarCPFouCNPJ(G, SomenteNumeros(d.dest.CNPJCPF), "P28", "P29");
  };
  if (modelo == "55") {
    G.wGrupo("dest");
    G.wCampo(tcStr, "P27", "UF", 2, 2, 1, d.dest.UF, "UF do destinatário");
    documento();
    if (!d.dest.IE.empty())
      G.wCampo(tcStr, "P31", "IE", 2, 14, 1, d.dest.IE, "Inscrição Estadual do Destinatário");
    G.wCampo(tcDe2, "P32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
    G.wCampo(tcDe2, "P33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
    G.wCampo(tcDe2, "P34", "vST", 1, 15, 1, d.vST, "Valor TOTAL Icms substituição Tributária");
    G.wGrupo("/dest");
  } else {
    // Here the recipient is optional: unless both a UF and some document are given, nothing of
    // dest is written.
    if (!d.dest.UF.empty() && (!d.dest.CNPJCPF.empty() || !d.dest.idEstrangeiro.empty())) {
      G.wGrupo("dest");
      G.wCampo(tcStr, "P27", "UF", 2, 2, 1, d.dest.UF, "UF do destinatário");
      documento();
      G.wGrupo("/dest");
    }
    G.wCampo(tcDe2, "P32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
    G.wCampo(tcDe2, "P33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
  }
}

// Writes what follows descEvento inside detEvento. Types that fall to the default, such as
// teManifDestConfirmacao, carry descEvento alone.
void GerarDetalhe(TGerador& G, const TInfEvento& e) {
  const TDetEvento& d = e.detEvento;
  switch (e.tpEvento) {
    case teCCe:
      // SoLatin1 runs first, so the limits of 15 and 1000 apply to its result and not to the text
      // as typed.
      G.wCampo(tcStr, "HP20", "xCorrecao", 15, 1000, 1, SoLatin1(d.xCorrecao),
               "Texto da Carta de Correção");
      G.wCampo(tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso(), "Condições de Uso");
      break;
    case teCancelamento:
      G.wCampo(tcStr, "HP20", "nProt", 15, 15, 1, d.nProt, "Protocolo de Autorização");
      G.wCampo(tcStr, "HP21", "xJust", 15, 255, 1, d.xJust, "Justificativa");
      break;
    // Of the four recipient manifestations, only this one carries a justification.
    case teManifDestOperNaoRealizada:
      G.wCampo(tcStr, "HP21", "xJust", 15, 255, 1, d.xJust, "Justificativa");
      break;
    case teEPECNFe:
      GerarEPEC(G, e);
      break;
    case tePedProrrog1:
    case tePedProrrog2:
      G.wCampo(tcStr, "P19", "nProt", 15, 15, 1, d.nProt, "Protocolo de Autorização");
      for (const auto& item : d.itemPedido) {
        G.wGrupo("itemPedido numItem=\"" + std::to_string(item.numItem) + "\"");
        G.wCampo(tcDe2, "P22", "qtdeItem", 1, 15, 1, item.qtdeItem, "***");
        G.wGrupo("/itemPedido");
      }
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      // 54 characters is also the length of the event id GerarXML builds; the request to cancel is
      // named by such an id.
      G.wCampo(tcStr, "P19", "idPedidoCancelado", 54, 54, 1, d.idPedidoCancelado,
               "Identificador do Pedido Cancelado");
      G.wCampo(tcStr, "P20", "nProt", 15, 15, 1, d.nProt, "Protocolo de Autorização");
      break;
    case teCancSubst:
      // These fields differ from those of GerarAutor in their ids, and tpAutor is fixed at 1
      // whatever d.tpAutor holds.
      G.wCampo(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor, "Código do Órgão do Autor");
      G.wCampo(tcInt, "HP21", "tpAutor", 1, 1, 1, 1, "Tipo do Autor");
      G.wCampo(tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic, "Versão do Aplicativo do Autor");
      G.wCampo(tcStr, "HP23", "nProt", 15, 15, 1, d.nProt, "Protocolo de Autorização");
      G.wCampo(tcStr, "HP30", "xJust", 15, 255, 1, d.xJust, "Justificativa");
      G.wCampo(tcStr, "HP31", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe");
      // The size limits above accept 44 characters of any value; this adds the test of the key
      // itself. The field stays written either way.
      if (!ValidarChaveAcesso(d.chNFeRef))
        G.wAlerta("HP31", "chNFeRef", "Chave do DFe", "Chave de NFe Refenciada inválida");
      break;
    case teComprEntregaNFe:
      GerarAutor(G, d);
      G.wCampo(tcStr, "P30", "dhEntrega", 25, 25, 1,
               DataHoraComFusoDoCodigoUF(d.cOrgaoAutor, d.dhEntrega), "Data de emissão");
      G.wCampo(tcStr, "P31", "nDoc", 2, 20, 1, d.nDoc, "Documento de quem recebeu");
      G.wCampo(tcStr, "P32", "xNome", 2, 60, 1, d.xNome, "Nome de quem recebeu");
      G.wCampo(tcDe6, "P33", "latGPS", 1, 10, 0, d.latGPS, "Latitude");
      G.wCampo(tcDe6, "P34", "longGPS", 1, 11, 0, d.longGPS, "Longitude");
      G.wCampo(tcStr, "P35", "hashComprovante", 28, 28, 1, d.hashComprovante,
               "Hash do Comprovante");
      G.wCampo(tcStr, "P36", "dhHashComprovante", 25, 25, 1,
               DataHoraComFusoDoCodigoUF(d.cOrgaoAutor, d.dhHashComprovante), "Data de emissão");
      break;
    case teCancComprEntregaNFe:
      GerarAutor(G, d);
      G.wCampo(tcStr, "P23", "nProtEvento", 15, 15, 1, d.nProtEvento,
               "Protocolo do Evento de Entrega");
      break;
    case teAtorInteressadoNFe:
      GerarAutor(G, d);
      // Each entry gets an autXML group of its own; an empty list writes none.
      for (const auto& a : d.autXML) {
        G.wGrupo("autXML");
        G.wCampoCNPJCPF("P24", "P25", a.CNPJCPF, true, true);
        G.wGrupo("/autXML");
      }
      G.wCampo(tcStr, "P26", "tpAutorizacao", 1, 1, 1, AutorizacaoParaTexto(d.tpAutorizacao),
               "Tipo de Autorização");
      if (d.tpAutorizacao == TAutorizacao::taPermite)
        // Written as fixed, accent included: the official layout accepts only this exact text,
        // which accent removal would change.
        G.wCampo(tcStr, "P27", "xCondUso", 1, 255, 1, std::string(kCondUsoAtorInteressado),
                 "Condições de Uso", false);
      break;
    default:
      break;
  }
}

// Accepts a decimal comma: "10,50" is handed on as "10.50".
TDecimal LerDecimalIni(const std::string& Texto) {
  return LerDecimalOuZero(SubstituirTexto(Trim(Texto), ",", "."));
}

}  // namespace

// Copies the batch number, version and events. The text and alerts in this object's Gerador stay
// as they were.
void TEventoNFe::Assign(const TEventoNFe& Source) {
  if (this == &Source) return;
  idLote = Source.idLote;
  Versao = Source.Versao;
  Evento.Assign(Source.Evento);
}

// The text starts afresh on each call, but alerts of earlier calls remain in
// Gerador.ListaDeAlertas and keep the result false until the caller empties it. The call also
// changes the events, since each one gets a new id.
bool TEventoNFe::GerarXML() {
  TGerador& G = Gerador;
  G.ArquivoFormatoXML.clear();
  const std::string ns = std::string("xmlns=\"") + kNamespaceNFe + "\"";
  const std::string versao = "versao=\"" + Versao + "\"";

  G.wGrupo("envEvento " + ns + " " + versao);
  G.wCampo(tcInt64, "HP03", "idLote", 1, 15, 1, idLote, "Numero do Lote");
  for (TInfEventoCollectionItem& item : Evento) {
    TInfEvento& e = item.InfEvento;
    const std::string chave = SomenteNumeros(e.chNFe);
    // The id joins "ID", a six-digit type, the 44 digits of the key and the sequence: 2 + 6 + 44 +
    // 2 = 54. An earlier id, even one read by LerXMLFromString, is overwritten, and the
    // signature's URI has to refer to this value.
    e.id = "ID" + e.TipoEvento() + chave + SequenciaComDoisDigitos(e.nSeqEvento);

    G.wGrupo("evento " + ns + " " + versao);
    G.wGrupo("infEvento Id=\"" + CodificarEntidadesXML(e.id) + "\"");
    // A key with fewer than 44 digits shows up here as an id under 54.
    if (e.id.size() < 54) G.wAlerta("HP07", "ID", "", "ID de Evento inválido");

    G.wCampo(tcInt, "HP08", "cOrgao", 1, 2, 1, e.cOrgao(), "Código do órgão de recepção do Evento");
    G.wCampo(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(e.tpAmb),
             "Identificação do Ambiente");

    // The author is the document given in CNPJ or, when that has no digits, the one embedded in
    // the key.
    std::string autor = SomenteNumeros(e.CNPJ);
    if (autor.empty()) autor = SomenteNumeros(CNPJCPFDaChave(e.chNFe));
    const int serie = SerieDaChave(e.chNFe);
    // In these series the 14 positions hold a CPF with three zeros on its left. Dropping them
    // leaves 14 - 3 = 11 digits, so GerarCPFouCNPJ writes CPF instead of CNPJ. The rule applies to
    // an author given in CNPJ as well as to one taken from the key.
    if (autor.size() == 14 && serie >= 910 && serie <= 969 && !ManifestacaoDestinatario(e.tpEvento))
      autor = autor.substr(3);
    GerarCPFouCNPJ(G, autor, "HP10", "HP11");

    // Written as given: a key with separators is too long here, although the id above, built from
    // its digits alone, can be right.
    G.wCampo(tcStr, "HP12", "chNFe", 44, 44, 1, e.chNFe, "Chave do DFe");
    if (!ValidarChaveAcesso(e.chNFe))
      G.wAlerta("HP12", "chNFe", "Chave do DFe", "Chave de NFe inválida");
    G.wCampo(tcStr, "HP13", "dhEvento", 1, 50, 1, DataHoraComFusoDoCodigoUF(e.cOrgao(), e.dhEvento),
             "Data do Evento");
    G.wCampo(tcInt, "HP14", "tpEvento", 6, 6, 1, LerNumeroInteiro(e.TipoEvento()).value_or(0),
             "Tipo do Evento");
    G.wCampo(tcInt, "HP15", "nSeqEvento", 1, 2, 1, e.nSeqEvento, "Seqüencial do evento");
    G.wCampo(tcStr, "HP16", "verEvento", 1, 4, 1, Versao, "Versão do Evento");
    G.wGrupo("detEvento " + versao);
    G.wCampo(tcStr, "HP19", "descEvento", 4, 60, 1, e.DescEvento(), "Descrição do Evento");
    GerarDetalhe(G, e);
    G.wGrupo("/detEvento");
    G.wGrupo("/infEvento");

    // With no URI the event goes out unsigned. The signature has its own Gerador, so its
    // indentation is set to match and its text is appended after infEvento but still inside
    // evento.
    if (!item.signature.URI.empty()) {
      item.signature.Gerador.Opcoes.IdentarXML = G.Opcoes.IdentarXML;
      item.signature.GerarXML();
      G.ArquivoFormatoXML += item.signature.Gerador.ArquivoFormatoXML;
    }
    G.wGrupo("/evento");
  }
  G.wGrupo("/envEvento");
  return G.ListaDeAlertas.empty();
}

// Names built on idLote work even with no events. Names built on the key use the first event, so
// for a batch of several they show that key alone. Types outside the list raise EventoException.
std::string TEventoNFe::ObterNomeArquivo(TpcnTpEvento tpEvento) const {
  // Being a lambda, the check for an empty batch runs only for the names that need a key.
  auto chave = [&] {
    if (Evento.Empty()) throw EventoException("Nenhum Evento informado!");
    return SomenteNumeros(Evento.Items(0).InfEvento.chNFe);
  };
  switch (tpEvento) {
    case teCCe:
      return std::to_string(idLote) + "-cce.xml";
    case teCancelamento:
    case teCancSubst:
      return std::to_string(idLote) + "-can-eve.xml";
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      return std::to_string(idLote) + "-man-des.xml";
    case teEPECNFe:
      return chave() + "-ped-epec.xml";
    case tePedProrrog1:
    case tePedProrrog2:
      return chave() + "-ped-prorr.xml";
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      return chave() + "-can-prorr.xml";
    default:
      throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

bool TEventoNFe::LerXML(const std::string& CaminhoArquivo) {
  TLeitor arquivo;
  arquivo.CarregarArquivo(CaminhoArquivo);
  return LerXMLFromString(arquivo.Arquivo);
}

// Appends one event without clearing Evento, so repeated calls gather a batch. The event is added
// even when LerXml returns false, so on failure the caller finds an extra item in the list. idLote
// and Versao are not touched.
bool TEventoNFe::LerXMLFromString(const std::string& AXML) {
  TRetEventoNFe r;
  r.Leitor.Arquivo = AXML;
  bool ok = r.LerXml();
  TInfEventoCollectionItem& item = Evento.New();
  // The whole text is kept beside the fields taken from it.
  item.XML = AXML;
  TInfEvento& e = item.InfEvento;
  const TInfEvento& lido = r.InfEvento;
  e.id = lido.id;
  e.cOrgao(lido.cOrgao());
  e.tpAmb = lido.tpAmb;
  e.CNPJ = lido.CNPJ;
  e.chNFe = lido.chNFe;
  e.dhEvento = lido.dhEvento;
  e.tpEvento = lido.tpEvento;
  e.nSeqEvento = lido.nSeqEvento;
  e.versaoEvento = lido.versaoEvento;
  TDetEvento& d = e.detEvento;
  const TDetEvento& dl = lido.detEvento;
  // The detail is copied field by field, so a field added to TDetEvento needs a line here too, or
  // it is lost when an event is read and written back.
  d.descEvento = dl.descEvento;
  d.xCorrecao = dl.xCorrecao;
  d.xCondUso(dl.xCondUso());
  d.nProt = dl.nProt;
  d.xJust = dl.xJust;
  d.chNFeRef = dl.chNFeRef;
  d.cOrgaoAutor = dl.cOrgaoAutor;
  d.tpAutor = dl.tpAutor;
  d.verAplic = dl.verAplic;
  d.dhEmi = dl.dhEmi;
  d.tpNF = dl.tpNF;
  d.IE = dl.IE;
  d.dest.Assign(dl.dest);
  d.vNF = dl.vNF;
  d.vICMS = dl.vICMS;
  d.vST = dl.vST;
  d.dhEntrega = dl.dhEntrega;
  d.nDoc = dl.nDoc;
  d.xNome = dl.xNome;
  d.latGPS = dl.latGPS;
  d.longGPS = dl.longGPS;
  d.hashComprovante = dl.hashComprovante;
  d.dhHashComprovante = dl.dhHashComprovante;
  d.nProtEvento = dl.nProtEvento;
  d.tpAutorizacao = dl.tpAutorizacao;
  d.idPedidoCancelado = dl.idPedidoCancelado;
  // Every downloader and every extension item is kept, so a stored event writes back whole.
  d.autXML.Assign(dl.autXML);
  d.itemPedido.Assign(dl.itemPedido);
  item.signature.Assign(r.signature);
  // Only the first answer is kept; an event with no answer leaves RetInfEvento as New made it.
  if (r.retEvento.Count() > 0) item.RetInfEvento.Assign(r.retEvento.Items(0).RetInfEvento);
  return ok;
}

// Never returns false: failure is an exception. Evento is cleared first, so the former events are
// gone even when the text is refused.
bool TEventoNFe::LerFromIni(const std::string& AIniString, bool CCe) {
  Evento.Clear();
  TIniFile INI;
  try {
    INI.SetText(AIniString);
  } catch (const EIniFileError&) {
    throw EventoException("String INI informada não é válida.");
  }
  // Text with no section can pass SetText and still hold nothing to load, so it is refused with
  // the same message.
  if (INI.ReadSections().empty()) throw EventoException("String INI informada não é válida.");
  LerIni(INI, CCe);
  return true;
}

bool TEventoNFe::LerFromIniArquivo(const std::string& CaminhoArquivo, bool CCe) {
  Evento.Clear();
  std::error_code ec;
  // The error_code overload does not throw, so a directory or a path that cannot be examined ends
  // in this message too.
  if (!std::filesystem::is_regular_file(CaminhoArquivo, ec))
    throw EventoException("Arquivo: " + CaminhoArquivo + " não encontrado.");
  TIniFile INI(CaminhoArquivo);
  LerIni(INI, CCe);
  return true;
}

// Fills idLote and the events but neither Versao nor tpAmb, which are the caller's to set before
// GerarXML.
void TEventoNFe::LerIni(const TIniFile& INI, bool CCe) {
  // The CCE section supplies the batch number only when EVENTO has none; with neither it is 0.
  idLote = static_cast<int32_t>(
      INI.ReadInteger("EVENTO", "idLote", INI.ReadInteger("CCE", "idLote", 0)));
  for (int n = 1; n <= 999; ++n) {
    const std::string sec = "EVENTO" + IntParaTextoComZeros(n, 3);
    const std::string chNFe = INI.ReadString(sec, "chNFe", "");
    // The first section without a key ends the reading, so the numbering must have no gaps: with
    // EVENTO001 and EVENTO003 present, only EVENTO001 is loaded.
    if (chNFe.empty() || chNFe == "FIM") break;
    TInfEventoCollectionItem& item = Evento.New();
    TInfEvento& e = item.InfEvento;
    TDetEvento& d = e.detEvento;
    e.chNFe = chNFe;
    e.cOrgao(static_cast<int>(INI.ReadInteger(sec, "cOrgao", 0)));
    e.CNPJ = INI.ReadString(sec, "CNPJ", "");
    e.dhEvento = LerDataHoraIni(INI.ReadString(sec, "dhEvento", ""));
    bool ok = false;
    // With CCe set, the section's tpEvento is not read and every event is a correction letter.
    e.tpEvento = CCe ? teCCe : TextoParaTipoEvento(ok, INI.ReadString(sec, "tpEvento", ""));
    e.nSeqEvento = static_cast<int>(INI.ReadInteger(sec, "nSeqEvento", 1));
    e.versaoEvento = INI.ReadString(sec, "versaoEvento", "1.00");

    auto autor = [&] {
      d.cOrgaoAutor = static_cast<int>(INI.ReadInteger(sec, "cOrgaoAutor", 0));
      d.tpAutor = CodigoParaTipoAutor(ok, INI.ReadString(sec, "tpAutor", "1"));
      d.verAplic = INI.ReadString(sec, "verAplic", "1.0");
    };
    // EPEC is read apart and skips the common fields below. The recipient comes from the single
    // DEST section, so all EPEC events of one INI share it.
    if (e.tpEvento == teEPECNFe) {
      autor();
      d.dhEmi = LerDataHoraIni(INI.ReadString(sec, "dhEmi", ""));
      d.tpNF = CodigoParaTipoNFe(ok, INI.ReadString(sec, "tpNF", "1"));
      d.IE = INI.ReadString(sec, "IE", "");
      d.dest.UF = INI.ReadString("DEST", "DestUF", "");
      d.dest.CNPJCPF = INI.ReadString("DEST", "DestCNPJCPF", "");
      d.dest.IE = INI.ReadString("DEST", "DestIE", "");
      d.vNF = LerDecimalIni(INI.ReadString(sec, "vNF", ""));
      d.vICMS = LerDecimalIni(INI.ReadString(sec, "vICMS", ""));
      d.vST = LerDecimalIni(INI.ReadString(sec, "vST", ""));
      continue;
    }
    // Read for every other type, whether or not the field applies to it; GerarDetalhe later writes
    // only those of the event's type.
    d.xCorrecao = INI.ReadString(sec, "xCorrecao", "");
    d.xCondUso(INI.ReadString(sec, "xCondUso", ""));
    d.nProt = INI.ReadString(sec, "nProt", "");
    d.xJust = INI.ReadString(sec, "xJust", "");
    d.cOrgaoAutor = static_cast<int>(INI.ReadInteger(sec, "cOrgaoAutor", 0));
    d.verAplic = INI.ReadString(sec, "verAplic", "1.0");
    d.chNFeRef = INI.ReadString(sec, "chNFeRef", "");
    d.nProtEvento = INI.ReadString(sec, "nProtEvento", "");
    switch (e.tpEvento) {
      case teComprEntregaNFe:
        autor();
        d.dhEntrega = LerDataHoraIni(INI.ReadString(sec, "dhEntrega", ""));
        d.nDoc = INI.ReadString(sec, "nDoc", "");
        d.xNome = INI.ReadString(sec, "xNome", "");
        d.latGPS = LerDecimalIni(INI.ReadString(sec, "latGPS", "")).ToDouble();
        d.longGPS = LerDecimalIni(INI.ReadString(sec, "longGPS", "")).ToDouble();
        d.hashComprovante = INI.ReadString(sec, "hashComprovante", "");
        d.dhHashComprovante = LerDataHoraIni(INI.ReadString(sec, "dhHashComprovante", ""));
        break;
      case teCancComprEntregaNFe:
        autor();
        d.nProtEvento = INI.ReadString(sec, "nProtEvento", "");
        break;
      case teAtorInteressadoNFe:
        autor();
        d.tpAutorizacao = TextoParaAutorizacao(ok, INI.ReadString(sec, "tpAutorizacao", "0"));
        // The sections autXML01 to autXML99 carry no event number, so each event of this type gets
        // the same list. The first one without digits ends it.
        for (int m = 1; m <= 99; ++m) {
          const std::string doc =
              SomenteNumeros(INI.ReadString("autXML" + IntParaTextoComZeros(m, 2), "CNPJCPF", ""));
          if (doc.empty()) break;
          d.autXML.New().CNPJCPF = doc;
        }
        break;
      default:
        break;
    }
  }
}
