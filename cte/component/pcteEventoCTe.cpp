/*
 * Builds the XML of a CT-e event and reads events back from XML or INI, all through the list
 * Evento. The readers fill that list; GerarXML writes its first item, with GerarDetalhe adding the
 * part that differs by event type. Problems in the data to be written become alerts in Gerador and
 * make the result false, while unusable INI input and file names that cannot be formed raise
 * EventoCTeException. The tables kTipos and kDetalhes and the switch in GerarDetalhe are all keyed
 * by the event type and have to agree.
 */
#include "cte/component/pcteEventoCTe.h"

#include <filesystem>

#include "cte/component/internal/CTeEventosTexto.h"
#include "cte/component/pcteRetEventoCTe.h"
#include "dfe/core/EventoIni.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/IniFile.h"
#include "platform/ZUZaUtil.h"

namespace cte {

using ctews::Codigo;

// The literals join into one text with nothing put between them, so the blanks at their ends
// belong to it. Splitting a line elsewhere is harmless as long as no blank is lost or added.
const char* const kCondUsoCCeCTe =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a "
    "utilizacao de carta de correcao, para regularizacao de erro ocorrido na emissao de documentos "
    "fiscais relativos a prestacao de servico de transporte, desde que o erro nao esteja "
    "relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a correcao de "
    "dados "
    "cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatario;III - a "
    "data de emissao ou de saida.";

namespace {

using enum TpcnTipoCampo;
using enum TpcnTpEvento;

// desc goes into the XML as descEvento, exibicao is for people. Only exibicao carries accents: in
// UTF-8 an accent takes more than one byte, and the length of desc is counted in bytes.
struct TTipoEventoCTe {
  TpcnTpEvento tipo;
  const char* desc;
  const char* exibicao;  // nullptr: the same as desc
};

// The length of desc is tied to the limits GerarDetalhe passes for descEvento: "Carta de Correcao"
// has the 17 characters asked for there, "Prestacao do Servico em Desacordo" the 33. A changed
// text needs its limit changed too.
constexpr TTipoEventoCTe kTipos[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {teGTV, "Informacoes da GTV", "Informações da GTV"},
    {teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
    {teCancCteComplementar, "Cancelado CTe Complementar", nullptr},
    {teCTeSubstituicao, "CTe de Substituicao", nullptr},
    {teCTeAnulacao, "CTe de Anulacao", nullptr},
    {teLiberacaoEPEC, "Liberacao de EPEC", nullptr},
    {teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", nullptr},
    {teAutorizadoRedespacho, "Autorizado Redespacho", nullptr},
    {teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", nullptr},
    {teAutorizadoSubcontratacao, "Autorizado Subcontratacao", nullptr},
    {teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", nullptr},
    {teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", nullptr},
    {teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", nullptr},
    {teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", nullptr},
};

// The pointer leads into the constant table, so it stays valid and nobody frees it. A type without
// a row gives nullptr, which both callers turn into a text of their own.
const TTipoEventoCTe* Tipo(TpcnTpEvento t) {
  for (const auto& k : kTipos)
    if (k.tipo == t) return &k;
  return nullptr;
}

// The state code at the head of a key: "3526..." gives 35. Fewer than two characters, or anything
// but digits, gives 0; with that ruled out, stoi has nothing to throw on.
int DoisPrimeirosDigitos(const std::string& chave) {
  const std::string d = Trim(chave).substr(0, 2);
  if (d.size() != 2 || SomenteNumeros(d) != d) return 0;
  return std::stoi(d);
}

std::string ComZeros(int n, int largura) { return IntParaTextoComZeros(n, largura); }

// A party's CNPJ (14 digits) or CPF (11); any other count is an alert and writes nothing.
void GerarAutor(TGerador& G, const std::string& documento) {
  const std::string d = SomenteNumeros(documento);
  if (d.size() == 11) {
    G.wCampo(tcStr, "EP07", "CPF", 11, 11, 1, d, "CPF");
    // A number of the right length is written even when its check digits fail; the alert is what
    // makes GerarXML return false.
    if (!CPFValido(d)) G.wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
  } else if (d.size() == 14) {
    G.wCampo(tcStr, "EP07", "CNPJ", 14, 14, 1, d, "CNPJ(MF)");
    if (!CNPJValido(d)) G.wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  } else {
    G.wAlerta("EP07", "CNPJ", "CNPJ/CPF", "Conteúdo inválido");
  }
}

// 19 characters of date and time plus 6 of offset, as in "2026-12-12T10:00:00-03:00", make the 25
// that the fields in GerarDetalhe ask for. The offset depends on the state and on the date itself.
std::string ComFuso(const std::string& UF, const TDateTime& d) {
  return DataHoraParaISO(d) + ObterTimeZone(UF, d);
}

void GerarIE(TGerador& G, const std::string& ID, const std::string& IE, int ocorrencias) {
  const std::string t = Trim(IE);
  G.wCampo(tcStr, ID, "IE", 0, 14, ocorrencias, t == "ISENTO" ? t : SomenteNumeros(t),
           "Inscrição Estadual");
}

// Sender and recipient have the same layout and differ only in the group name and the field IDs
// shown in alerts, hence the parameters. The group name has to come without attributes, as the
// closing tag is made from it.
void GerarParteGTV(TGerador& G, const char* grupo, const TInfRemDest& p,
                   const pcteEventoCTe::TGeradorOpcoes& Opcoes, const char* idCNPJ,
                   const char* idCPF, const char* idIE, const char* idUF, const char* idNome) {
  G.wGrupo(grupo);
  G.wCampoCNPJCPF(idCNPJ, idCPF, p.CNPJCPF, true, true);
  // A blank registration is left out altogether and is not checked either.
  if (!Trim(p.IE).empty()) {
    GerarIE(G, idIE, p.IE, 1);
    if (Opcoes.ValidarInscricoes && !InscricaoEstadualValida(p.IE, p.UF))
      G.wAlerta(idIE, "IE", "Inscrição Estadual", "Conteúdo inválido");
  }
  G.wCampo(tcStr, idUF, "UF", 2, 2, 1, p.UF, "Sigla da UF");
  G.wCampo(tcStr, idNome, "xNome", 2, 60, 1, p.xNome, "Razão Social ou Nome");
  G.wGrupo(std::string("/") + grupo);
}

// One group for each key; an empty list writes nothing and gives no alert.
void GerarInfEntrega(TGerador& G, const TInfEntregaCollection& l) {
  for (const auto& e : l) {
    G.wGrupo("infEntrega");
    G.wCampo(tcStr, "EP12", "chNFe", 44, 44, 1, e.chNFe);
    G.wGrupo("/infEntrega");
  }
}

void UFAlerta(TGerador& G, const char* ID, const char* tag, const std::string& UF) {
  if (!UFValida(UF)) G.wAlerta(ID, tag, "Sigla da UF", "Conteúdo inválido");
}

// Writes the group inside detEvento for the event's type. Elements come out in the order of the
// calls, which is the order a schema sequence checks, so moving a line changes the validity of the
// document. The IDs serve the alerts and do not have to rise from line to line.
void GerarDetalhe(TGerador& G, const TInfEvento& e, TVersaoCTe versao,
                  const pcteEventoCTe::TGeradorOpcoes& Opcoes) {
  const TDetEvento& d = e.detEvento;
  const std::string desc = e.DescEvento();
  // Used as a limit where the text is taken at whatever length it has; as both minimum and maximum
  // it always fits.
  const int n = static_cast<int>(desc.size());
  // True for every version but 2.00. GerarXML turns a version it does not know into 2.00, so such
  // a text gets the older layout.
  const bool v3 = versao != TVersaoCTe::ve200;
  switch (e.tpEvento) {
    case teCCe:
      G.wGrupo("evCCeCTe");
      G.wCampo(tcStr, "EP02", "descEvento", 17, 17, 1, desc);
      for (const auto& c : d.infCorrecao) {
        G.wGrupo("infCorrecao");
        G.wCampo(tcStr, "EP04", "grupoAlterado", 1, 20, 1, c.grupoAlterado);
        G.wCampo(tcStr, "EP05", "campoAlterado", 1, 20, 1, c.campoAlterado);
        G.wCampo(tcStr, "EP06", "valorAlterado", 1, 500, 1, c.valorAlterado);
        // The 0 after the two sizes is the occurrences argument, the one GerarIE has by name; the
        // other fields of this group pass 1.
        G.wCampo(tcInt, "EP07", "nroItemAlterado", 2, 2, 0, c.nroItemAlterado);
        G.wGrupo("/infCorrecao");
      }
      G.wCampo(tcStr, "EP08", "xCondUso", 1, 5000, 1, d.xCondUso());
      G.wGrupo("/evCCeCTe");
      break;
    case teCancelamento:
      G.wGrupo("evCancCTe");
      G.wCampo(tcStr, "EP02", "descEvento", 12, 12, 1, desc);
      G.wCampo(tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
      G.wCampo(tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
      G.wGrupo("/evCancCTe");
      break;
    case teEPEC:
      G.wGrupo("evEPECCTe");
      G.wCampo(tcStr, "EP02", "descEvento", 4, 4, 1, desc);
      G.wCampo(tcStr, "EP04", "xJust", 15, 255, 1, d.xJust);
      G.wCampo(tcDe2, "EP05", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
      G.wCampo(tcDe2, "EP05", "vICMSST", 1, 15, 0, d.vICMSST, "Valor do ICMS");
      G.wCampo(tcDe2, "EP06", "vTPrest", 1, 15, 1, d.vTPrest,
               "Valor total da prestação do serviço");
      G.wCampo(tcDe2, "EP07", "vCarga", 1, 15, 1, d.vCarga, "Valor total da mercadoria");
      // The closing call further down repeats this choice; changing one without the other leaves
      // the group badly closed.
      G.wGrupo(v3 ? "toma4" : "toma04");
      G.wCampo(tcStr, "EP09", "toma", 1, 1, 1, TomadorParaTexto(d.toma), "Tomador do Serviço");
      G.wCampo(tcStr, "EP10", "UF", 2, 2, 1, d.UF, "Sigla da UF");
      UFAlerta(G, "EP10", "UF", d.UF);
      G.wCampoCNPJCPF("EP11", "EP12", d.CNPJCPF, true, true);
      // Unlike the parties of a GTV, the registration here is checked whatever ValidarInscricoes
      // says.
      if (!d.IE.empty()) {
        GerarIE(G, "EP13", d.IE, 0);
        if (!InscricaoEstadualValida(d.IE, d.UF))
          G.wAlerta("EP13", "IE", "Inscrição Estadual", "Conteúdo inválido");
      }
      G.wGrupo(v3 ? "/toma4" : "/toma04");
      G.wCampo(tcStr, "EP14", "modal", 2, 2, 1, ModalParaCodigo(d.modal), "Tipo de Modal");
      G.wCampo(tcStr, "EP15", "UFIni", 2, 2, 1, d.UFIni, "Sigla da UF");
      UFAlerta(G, "EP15", "UFIni", d.UFIni);
      G.wCampo(tcStr, "EP16", "UFFim", 2, 2, 1, d.UFFim, "Sigla da UF");
      UFAlerta(G, "EP16", "UFFim", d.UFFim);
      // These two elements go only with the layouts after 2.00. The type is a fixed "0", and the
      // offset of the emission date is that of d.UF, the state written in the taker's group above.
      if (v3) {
        G.wCampo(tcStr, "EP17", "tpCTe", 1, 1, 1, std::string("0"), "Tipo do Conhecimento");
        G.wCampo(tcStr, "EP18", "dhEmi", 25, 25, 1, ComFuso(d.UF, d.dhEmi), "Data de emissão");
      }
      G.wGrupo("/evEPECCTe");
      break;
    case teMultiModal:
      G.wGrupo("evRegMultimodal");
      G.wCampo(tcStr, "EP02", "descEvento", n, n, 1, desc);
      G.wCampo(tcStr, "EP03", "xRegistro", 15, 1000, 1, d.xRegistro);
      G.wCampo(tcStr, "EP04", "nDoc", 1, 43, 0, d.nDoc);
      G.wGrupo("/evRegMultimodal");
      break;
    case tePrestDesacordo:
      G.wGrupo("evPrestDesacordo");
      G.wCampo(tcStr, "EP02", "descEvento", 33, 33, 1, desc);
      G.wCampo(tcStr, "EP03", "indDesacordoOper", 1, 1, 1, std::string("1"));
      G.wCampo(tcStr, "EP04", "xObs", 15, 255, 1, d.xOBS);
      G.wGrupo("/evPrestDesacordo");
      break;
    case teCancPrestDesacordo:
      G.wGrupo("evCancPrestDesacordo");
      G.wCampo(tcStr, "EP02", "descEvento", 46, 46, 1, desc);
      // The field d.nProt is shared: under this event it holds the protocol of the event being
      // cancelled, while the cancellation of a CT-e writes it as nProt.
      G.wCampo(tcStr, "EP03", "nProtEvPrestDes", 1, 15, 1, d.nProt);
      G.wGrupo("/evCancPrestDesacordo");
      break;
    case teGTV:
      G.wGrupo("evGTV");
      G.wCampo(tcStr, "EP02", "descEvento", n, n, 1, desc);
      // A GTV event may carry several documents, each with its own species and its own two
      // parties.
      for (const auto& g : d.infGTV) {
        G.wGrupo("infGTV");
        G.wCampo(tcStr, "EP04", "nDoc", 20, 20, 1, g.nDoc);
        G.wCampo(tcStr, "EP05", "id", 20, 20, 1, g.id);
        G.wCampo(tcStr, "EP06", "serie", 3, 3, 0, g.serie);
        G.wCampo(tcStr, "EP07", "subserie", 3, 3, 0, g.subserie);
        G.wCampo(tcDat, "EP08", "dEmi", 10, 10, 1, g.dEmi);
        G.wCampo(tcInt, "EP09", "nDV", 1, 1, 1, g.nDV);
        G.wCampo(tcDe4, "EP10", "qCarga", 1, 15, 1, g.qCarga);
        for (const auto& s : g.infEspecie) {
          G.wGrupo("infEspecie");
          G.wCampo(tcStr, "EP12", "tpEspecie", 1, 1, 1, EspecieParaTexto(s.tpEspecie));
          G.wCampo(tcDe2, "EP13", "vEspecie", 1, 15, 0, s.vEspecie);
          G.wGrupo("/infEspecie");
        }
        GerarParteGTV(G, "rem", g.rem, Opcoes, "EP15", "EP16", "EP17", "EP18", "EP19");
        GerarParteGTV(G, "dest", g.dest, Opcoes, "EP21", "EP22", "EP23", "EP24", "EP25");
        G.wCampo(tcStr, "EP26", "placa", 7, 7, 0, g.placa, "Placa do Veículo");
        G.wCampo(tcStr, "EP27", "UF", 2, 2, 0, g.UF, "Sigla da UF");
        G.wCampo(tcStr, "EP28", "RNTRC", 6, 8, 0, g.RNTRC,
                 "Registro Nacional de Transportadores Rodoviários de Carga");
        G.wGrupo("/infGTV");
      }
      G.wGrupo("/evGTV");
      break;
    case teComprEntrega:
      G.wGrupo("evCECTe");
      // The minimum is the text's own length, 30 for the present one, so only the maximum of 46
      // can be broken.
      G.wCampo(tcStr, "EP02", "descEvento", n, 46, 1, desc);
      G.wCampo(tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
      // d.UF is not written in this group; it only chooses the offset of the two date-times.
      G.wCampo(tcStr, "EP05", "dhEntrega", 25, 25, 1, ComFuso(d.UF, d.dhEntrega),
               "Data de emissão");
      G.wCampo(tcStr, "EP04", "nDoc", 2, 20, 1, d.nDoc);
      G.wCampo(tcStr, "EP06", "xNome", 2, 60, 1, d.xNome);
      G.wCampo(tcDe6, "EP07", "latitude", 1, 10, 0, d.latitude);
      G.wCampo(tcDe6, "EP08", "longitude", 1, 11, 0, d.longitude);
      G.wCampo(tcStr, "EP09", "hashEntrega", 28, 28, 1, d.hashEntrega);
      G.wCampo(tcStr, "EP10", "dhHashEntrega", 25, 25, 1, ComFuso(d.UF, d.dhHashEntrega),
               "Data de emissão");
      GerarInfEntrega(G, d.infEntrega);
      G.wGrupo("/evCECTe");
      break;
    case teCancComprEntrega:
      G.wGrupo("evCancCECTe");
      G.wCampo(tcStr, "IP02", "descEvento", 12, 46, 1, desc);
      G.wCampo(tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
      G.wCampo(tcStr, "IP04", "nProtCE", 15, 15, 1, d.nProtCE);
      G.wGrupo("/evCancCECTe");
      break;
    case teInsucessoEntregaCTe:
      G.wGrupo("evIECTe");
      G.wCampo(tcStr, "EP02", "descEvento", 28, 46, 1, desc);
      G.wCampo(tcStr, "EP03", "nProt", 15, 15, 1, d.nProt);
      // As in the proof of delivery, d.UF serves only the offsets here.
      G.wCampo(tcStr, "EP05", "dhTentativaEntrega", 25, 25, 1, ComFuso(d.UF, d.dhTentativaEntrega),
               "Data de emissão");
      G.wCampo(tcInt, "EP04", "nTentativa", 3, 3, 0, d.nTentativa);
      G.wCampo(tcStr, "EP06", "tpMotivo", 1, 1, 1, TpMotivoParaTexto(d.tpMotivo));
      G.wCampo(tcStr, "EP07", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
      G.wCampo(tcDe6, "EP08", "latitude", 1, 10, 0, d.latitude);
      G.wCampo(tcDe6, "EP09", "longitude", 1, 11, 0, d.longitude);
      G.wCampo(tcStr, "EP10", "hashTentativaEntrega", 28, 28, 1, d.hashTentativaEntrega);
      G.wCampo(tcStr, "EP11", "dhHashTentativaEntrega", 25, 25, 1,
               ComFuso(d.UF, d.dhHashTentativaEntrega), "Data de emissão");
      GerarInfEntrega(G, d.infEntrega);
      G.wGrupo("/evIECTe");
      break;
    case teCancInsucessoEntregaCTe:
      G.wGrupo("evCancIECTe");
      G.wCampo(tcStr, "IP02", "descEvento", 12, 44, 1, desc);
      G.wCampo(tcStr, "IP03", "nProt", 15, 15, 1, d.nProt);
      G.wCampo(tcStr, "IP04", "nProtIE", 15, 15, 1, d.nProtIE);
      G.wGrupo("/evCancIECTe");
      break;
    // Any other type writes nothing, and detEvento comes out empty. No alert is raised here.
    default:
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Model

int TInfEvento::cOrgao() const {
  // The body the event is addressed to. For an EPEC it is derived from the key alone and a value
  // set by hand is ignored: a key starting with 35 gives 43, one starting with 31 gives 35. For
  // the other types a set value wins, and 0 means not set, so the state of the key is taken.
  const int uf = DoisPrimeirosDigitos(chCTe);
  if (tpEvento == teEPEC) {
    switch (uf) {
      case 26:
      case 35:
      case 50:
      case 51:
        return 43;
      // 0 is what an empty or unreadable key gives; it goes with the larger group, while a number
      // that is no listed state ends in the default.
      case 0:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
      case 16:
      case 17:
      case 21:
      case 22:
      case 23:
      case 24:
      case 25:
      case 27:
      case 28:
      case 29:
      case 31:
      case 32:
      case 33:
      case 41:
      case 42:
      case 43:
      case 52:
      case 53:
        return 35;
      default:
        return 0;
    }
  }
  return FcOrgao != 0 ? FcOrgao : uf;
}

std::string TInfEvento::DescEvento() const {
  // A type without a row gives the empty text, so descEvento would be written empty.
  const TTipoEventoCTe* t = Tipo(tpEvento);
  return t ? t->desc : "";
}

std::string TInfEvento::TipoEvento() const { return TpEventoParaCodigo(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento) {
  const TTipoEventoCTe* t = Tipo(TipoEvento);
  // Two fallbacks: a fixed text for a type without a row, and desc for a row whose exibicao is
  // nullptr. Building a std::string from nullptr is undefined, so the second test has to stay.
  if (!t) return "Não Definido";
  return t->exibicao ? t->exibicao : t->desc;
}

// ---------------------------------------------------------------------------------------------
// The message

namespace {

// Ties an event type to the group its detail is written in and to the schema for that group.
struct TDetalheEvento {
  TpcnTpEvento tipo;
  const char* grupo;
  TSchemaCTe schema;
};

// One row for each case of GerarDetalhe, with the same group name that is written there. A new
// event type needs a row here, a case in that switch and a row in kTipos.
constexpr TDetalheEvento kDetalhes[] = {
    {teCCe, "evCCeCTe", TSchemaCTe::schevCCeCTe},
    {teCancelamento, "evCancCTe", TSchemaCTe::schevCancCTe},
    {teEPEC, "evEPECCTe", TSchemaCTe::schevEPECCTe},
    {teMultiModal, "evRegMultimodal", TSchemaCTe::schevRegMultimodal},
    {tePrestDesacordo, "evPrestDesacordo", TSchemaCTe::schevPrestDesacordo},
    {teGTV, "evGTV", TSchemaCTe::schevGTV},
    {teComprEntrega, "evCECTe", TSchemaCTe::schevCECTe},
    {teCancComprEntrega, "evCancCECTe", TSchemaCTe::schevCancCECTe},
    {teCancPrestDesacordo, "evCancPrestDesacordo", TSchemaCTe::schevCancPrestDesacordo},
    {teInsucessoEntregaCTe, "evIECTe", TSchemaCTe::schevIECTe},
    {teCancInsucessoEntregaCTe, "evCancIECTe", TSchemaCTe::schevCancIECTe},
};

const TDetalheEvento* Detalhe(TpcnTpEvento t) {
  for (const auto& d : kDetalhes)
    if (d.tipo == t) return &d;
  return nullptr;
}

}  // namespace

std::string TEventoCTe::GrupoDetalhe(TpcnTpEvento tpEvento) {
  // The empty text tells the caller that the type has no detail group.
  const TDetalheEvento* d = Detalhe(tpEvento);
  return d ? d->grupo : "";
}

TSchemaCTe TEventoCTe::SchemaDetalhe(TpcnTpEvento tpEvento) {
  const TDetalheEvento* d = Detalhe(tpEvento);
  // schErro plays the part the empty text plays in GrupoDetalhe.
  return d ? d->schema : TSchemaCTe::schErro;
}

// Writes the first event of the list and ignores the rest. It can be called again: text and alerts
// start empty and the Id is made anew. Alerts do not stop it, so after a false there may still be
// a complete text to look at.
bool TEventoCTe::GerarXML() {
  bool ok = false;
  VersaoDF = TextoParaVersaoCTe(ok, Versao);
  // Only the layout falls back to 2.00; the version attributes below still carry Versao as it was
  // given.
  if (!ok) VersaoDF = TVersaoCTe::ve200;
  TGerador& G = Gerador;
  G.ArquivoFormatoXML.clear();
  G.ListaDeAlertas.clear();
  // Comes before any writing, since Items(0) below needs an item.
  if (Evento.Empty()) {
    G.wAlerta("EP01", "infEvento", "Evento", "Nenhum Evento informado");
    return false;
  }
  TInfEventoCollectionItem& item = Evento.Items(0);
  TInfEvento& e = item.InfEvento;
  const bool v400 = VersaoDF == TVersaoCTe::ve400;

  G.wGrupo(std::string("eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"") +
           CodificarEntidadesXML(Versao) + "\"");
  // "ID", 6 digits of type, 44 of key and the sequence: sequence 1 ends as "01" and makes 54
  // characters, or under 4.00 as "001" and makes 55. The Id is stored in the event, so any earlier
  // value is lost.
  e.Id = "ID" + e.TipoEvento() + SomenteNumeros(e.chCTe) + ComZeros(e.nSeqEvento, v400 ? 3 : 2);
  G.wGrupo("infEvento Id=\"" + CodificarEntidadesXML(e.Id) + "\"");
  // 54 is the shorter of the two valid lengths; an incomplete key is what usually falls below it.
  if (e.Id.size() < 54) G.wAlerta("EP04", "ID", "", "ID de Evento inválido");

  G.wCampo(tcInt, "EP05", "cOrgao", 1, 2, 1, e.cOrgao());
  G.wCampo(tcStr, "EP06", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(e.tpAmb),
           "Identificação do Ambiente");
  GerarAutor(G, e.CNPJ);
  G.wCampo(tcStr, "EP08", "chCTe", 44, 44, 1, e.chCTe, "Chave do DFe");
  if (!ValidarChaveAcesso(e.chCTe))
    G.wAlerta("EP08", "chCTe", "Chave do DFe", "Chave de CTe inválida");
  // Version 2.00 takes the time without offset, 19 characters; the others take 25. The offset is
  // that of the body addressed, not of the issuer: an EPEC whose key starts with 35 takes the one
  // of state 43.
  const std::string dh = VersaoDF == TVersaoCTe::ve200
                             ? DataHoraParaISO(e.dhEvento)
                             : ComFuso(SiglaDoCodigoUF(e.cOrgao()), e.dhEvento);
  G.wCampo(tcStr, "EP09", "dhEvento", 1, 27, 1, dh, "Data de emissão");
  // A type code that is not a number becomes 0 instead of raising.
  G.wCampo(tcInt, "EP10", "tpEvento", 6, 6, 1, LerNumeroInteiro(e.TipoEvento()).value_or(0));
  G.wCampo(tcInt, "EP11", "nSeqEvento", 1, v400 ? 3 : 2, 1, e.nSeqEvento);
  G.wGrupo("detEvento versaoEvento=\"" + CodificarEntidadesXML(Versao) + "\"");
  GerarDetalhe(G, e, VersaoDF, Opcoes);
  G.wGrupo("/detEvento");
  G.wGrupo("/infEvento");
  // A signature is written again only when the event has one, known by its URI. It goes after
  // infEvento is closed and before eventoCTe is, because it signs infEvento and stands beside it.
  if (!item.signature.URI.empty()) {
    item.signature.Gerador.Opcoes.IdentarXML = G.Opcoes.IdentarXML;
    item.signature.GerarXML();
    // Appended directly, as it is already XML; going through a field would escape its tags.
    G.ArquivoFormatoXML += item.signature.Gerador.ArquivoFormatoXML;
  }
  G.wGrupo("/eventoCTe");
  return G.ListaDeAlertas.empty();
}

// ---------------------------------------------------------------------------------------------
// Reading back

bool TEventoCTe::LerXML(const std::string& CaminhoArquivo) {
  TLeitor arquivo;
  // Loading is all this method adds; the text then takes the same path as one given directly.
  arquivo.CarregarArquivo(CaminhoArquivo);
  return LerXMLFromString(arquivo.Arquivo);
}

bool TEventoCTe::LerXMLFromString(const std::string& AXML) {
  // Kept before reading, so XML holds the last text given even when nothing could be read from it.
  XML = AXML;
  TRetEventoCTe r;
  r.Leitor.Arquivo = AXML;
  // Two answers are combined: a text in which something was found but not read well still adds its
  // item, and the result is false. The caller cannot take false to mean that the list is
  // unchanged.
  const bool ok = r.LerXml();
  // nothing read, nothing added
  if (!ok && !r.Encontrado()) return false;
  // Added at the end without clearing: reading several texts collects their events, while GerarXML
  // goes on writing the first.
  TInfEventoCollectionItem& item = Evento.New();
  item.InfEvento.Assign(r.InfEvento);
  item.InfEvento.cOrgao(r.InfEvento.cOrgao());
  item.signature.Assign(r.signature);
  if (r.retEvento.Count() > 0) {
    // A copy, so that clearing the file name does not touch the reader's item. Only the first
    // answer is taken over.
    TRetInfEvento ret = r.retEvento.Items(0).RetInfEvento;
    ret.NomeArquivo.clear();
    item.RetInfEvento.Assign(ret);
  }
  return ok;
}

// ---------------------------------------------------------------------------------------------
// INI form

namespace {

// Turns the reader's exception into the event's own type, so callers of LerFromIni meet one type
// for a bad date, with the same message.
TDateTime DataHoraIni(const TIniFile& INI, const std::string& sec, const std::string& chave) {
  try {
    return LerDataHoraIni(INI.ReadString(sec, chave, ""));
  } catch (const std::exception& e) {
    throw EventoCTeException(e.what());
  }
}

TDecimal DecimalIni(const TIniFile& INI, const std::string& sec, const std::string& chave) {
  // Takes a decimal comma too: "1234,56" is read as "1234.56".
  return LerDecimalOuZero(SubstituirTexto(Trim(INI.ReadString(sec, chave, "")), ",", "."));
}

double DoubleIni(const TIniFile& INI, const std::string& sec, const std::string& chave) {
  return DecimalIni(INI, sec, chave).ToDouble();
}

// Ends the numbered lists of the INI: a missing key reads as empty, so a gap in the numbering
// hides everything after it. "FIM" has to be in capitals and without blanks.
bool FimDaLista(const std::string& v) { return v.empty() || v == "FIM"; }

void LerEntregas(const TIniFile& INI, TDetEvento& d) {
  d.infEntrega.Clear();
  for (int k = 1; k <= 9999; ++k) {
    // Sections run from infEntrega0001 and do not name the event, so every delivery event of one
    // INI reads the same list.
    const std::string ch = INI.ReadString("infEntrega" + ComZeros(k, 4), "chNFe", "");
    if (FimDaLista(ch)) break;
    d.infEntrega.New().chNFe = ch;
  }
}

bool LerParte(const TIniFile& INI, const std::string& sec, TInfRemDest& p) {
  const std::string doc = INI.ReadString(sec, "CNPJCPF", "");
  // Leaves before the first assignment, so a false means p is untouched.
  if (FimDaLista(doc)) return false;
  p.CNPJCPF = doc;
  p.IE = INI.ReadString(sec, "IE", "");
  p.UF = INI.ReadString(sec, "UF", "");
  p.xNome = INI.ReadString(sec, "xNome", "");
  return true;
}

void LerGTV(const TIniFile& INI, TDetEvento& d) {
  // Cleared first because the items are added with New; anything already in the event would
  // otherwise stay in front.
  d.infGTV.Clear();
  for (int j = 1; j <= 999; ++j) {
    const std::string sec = "infGTV" + ComZeros(j, 3);
    const std::string nDoc = INI.ReadString(sec, "nDoc", "");
    if (FimDaLista(nDoc)) break;
    // Added as soon as nDoc is there, so an item stays in the list even when one of its parties
    // ends the reading below.
    TInfGTVCollectionItem& g = d.infGTV.New();
    g.nDoc = nDoc;
    g.id = INI.ReadString(sec, "id", "");
    g.serie = INI.ReadString(sec, "serie", "");
    g.subserie = INI.ReadString(sec, "subserie", "");
    g.dEmi = DataHoraIni(INI, sec, "dEmi");
    g.nDV = static_cast<int>(INI.ReadInteger(sec, "nDV", 0));
    g.qCarga = DecimalIni(INI, sec, "qCarga");
    g.placa = INI.ReadString(sec, "placa", "");
    g.UF = INI.ReadString(sec, "UF", "");
    g.RNTRC = INI.ReadString(sec, "RNTRC", "");
    g.infEspecie.Clear();
    for (int k = 1; k <= 999; ++k) {
      // The document's number comes first, then that of the species: the third species of the
      // second document is in infEspecie002003.
      const std::string se = "infEspecie" + ComZeros(j, 3) + ComZeros(k, 3);
      const std::string tp = INI.ReadString(se, "tpEspecie", "");
      if (FimDaLista(tp)) break;
      TInfEspecieCollectionItem& s = g.infEspecie.New();
      s.tpEspecie = Codigo(TextoParaEspecie, tp);
      s.vEspecie = DecimalIni(INI, se, "vEspecie");
    }
    // a party without document ends the whole list at this item
    if (!LerParte(INI, "rem" + ComZeros(j, 3), g.rem)) break;
    if (!LerParte(INI, "dest" + ComZeros(j, 3), g.dest)) break;
  }
}

}  // namespace

// Takes either the INI text or the name of a file holding it. Problems it finds in the input are
// raised, so a return is always true. The list is emptied before the input is looked at: after an
// exception it holds only the events read up to then, the last one perhaps in part.
bool TEventoCTe::LerFromIni(const std::string& AIniString, bool /*CCe*/) {
  Evento.Clear();
  TIniFile INI;
  // All three signs of an INI are asked for, so a path with brackets in its name is still taken as
  // a path unless it has "=" as well.
  const bool texto = AIniString.find('[') != std::string::npos &&
                     AIniString.find(']') != std::string::npos &&
                     AIniString.find('=') != std::string::npos;
  if (texto) {
    try {
      INI.SetText(AIniString);
    } catch (const std::exception&) {
      throw EventoCTeException("String INI informada não é válida.");
    }
  } else {
    // Neither an empty text nor one of more than 254 characters is tried as a path; the message
    // speaks of the text, not of a file.
    if (AIniString.empty() || AIniString.size() > 254)
      throw EventoCTeException("String INI informada não é válida.");
    // The form with error_code does not throw, so a path that cannot be examined ends in the same
    // exception as a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(AIniString, ec))
      throw EventoCTeException("Arquivo: " + AIniString + " não encontrado.");
    INI = TIniFile(AIniString);
  }

  idLote = static_cast<int32_t>(INI.ReadInteger("EVENTO", "idLote", 0));
  // Reads EVENTO001, EVENTO002 and so on, up to 999, and stops at the first section without chCTe.
  for (int n = 1; n <= 999; ++n) {
    const std::string sec = "EVENTO" + ComZeros(n, 3);
    const std::string chCTe = INI.ReadString(sec, "chCTe", "");
    if (FimDaLista(chCTe)) break;
    TInfEvento& e = Evento.New().InfEvento;
    TDetEvento& d = e.detEvento;
    e.chCTe = chCTe;
    e.cOrgao(static_cast<int>(INI.ReadInteger(sec, "cOrgao", 0)));
    e.CNPJ = INI.ReadString(sec, "CNPJ", "");
    e.dhEvento = DataHoraIni(INI, sec, "dhEvento");
    e.tpEvento = Codigo(TextoParaTipoEventoCTe, INI.ReadString(sec, "tpEvento", ""));
    // A missing sequence counts as the first event of its kind.
    e.nSeqEvento = static_cast<int>(INI.ReadInteger(sec, "nSeqEvento", 1));
    // Read for every type, since several share them; the switch below reads only what belongs to
    // the type, and the other fields keep their initial values.
    d.xJust = INI.ReadString(sec, "xJust", "");
    d.nProt = INI.ReadString(sec, "nProt", "");
    d.nProtCE = INI.ReadString(sec, "nProtCE", "");
    d.nProtIE = INI.ReadString(sec, "nProtIE", "");
    d.xCondUso("");
    switch (e.tpEvento) {
      case teCCe:
        d.infCorrecao.Clear();
        for (int k = 1; k <= 999; ++k) {
          // The corrections are numbered from 001 without the event's number, so two correction
          // letters in one INI share them.
          const std::string sd = "DETEVENTO" + ComZeros(k, 3);
          const std::string grupo = INI.ReadString(sd, "grupoAlterado", "");
          if (FimDaLista(grupo)) break;
          TInfCorrecaoCollectionItem& c = d.infCorrecao.New();
          c.grupoAlterado = grupo;
          c.campoAlterado = INI.ReadString(sd, "campoAlterado", "");
          c.valorAlterado = INI.ReadString(sd, "valorAlterado", "");
          c.nroItemAlterado = static_cast<int>(INI.ReadInteger(sd, "nroItemAlterado", 0));
        }
        break;
      case teEPEC:
        d.vICMS = DecimalIni(INI, sec, "vICMS");
        d.vICMSST = DecimalIni(INI, sec, "vICMSST");
        d.vTPrest = DecimalIni(INI, sec, "vTPrest");
        d.vCarga = DecimalIni(INI, sec, "vCarga");
        // The defaults stand for a missing key only: without modal the code read is "01", and
        // without toma below it is "1".
        d.modal = Codigo(CodigoParaModal, INI.ReadString(sec, "modal", "01"));
        d.UFIni = INI.ReadString(sec, "UFIni", "");
        d.UFFim = INI.ReadString(sec, "UFFim", "");
        d.dhEmi = DataHoraIni(INI, sec, "dhEmi");
        // The taker has a section of its own, which every EPEC of the INI shares.
        d.toma = Codigo(TextoParaTomador, INI.ReadString("TOMADOR", "toma", "1"));
        d.UF = INI.ReadString("TOMADOR", "UF", "");
        d.CNPJCPF = INI.ReadString("TOMADOR", "CNPJCPF", "");
        d.IE = INI.ReadString("TOMADOR", "IE", "");
        break;
      case teMultiModal:
        d.xRegistro = INI.ReadString(sec, "xRegistro", "");
        d.nDoc = INI.ReadString(sec, "nDoc", "");
        break;
      case tePrestDesacordo:
        d.xOBS = INI.ReadString(sec, "xObs", "");
        break;
      case teGTV:
        LerGTV(INI, d);
        break;
      case teComprEntrega:
        d.UF = INI.ReadString(sec, "UF", "");
        d.dhEntrega = DataHoraIni(INI, sec, "dhEntrega");
        d.nDoc = INI.ReadString(sec, "nDoc", "");
        d.xNome = INI.ReadString(sec, "xNome", "");
        d.latitude = DoubleIni(INI, sec, "latitude");
        d.longitude = DoubleIni(INI, sec, "longitude");
        d.hashEntrega = INI.ReadString(sec, "hashEntrega", "");
        d.dhHashEntrega = DataHoraIni(INI, sec, "dhHashEntrega");
        LerEntregas(INI, d);
        break;
      case teInsucessoEntregaCTe:
        // the state whose offset the delivery times take, as for the proof of delivery
        d.UF = INI.ReadString(sec, "UF", "");
        d.dhTentativaEntrega = DataHoraIni(INI, sec, "dhTentativaEntrega");
        d.nTentativa = static_cast<int>(INI.ReadInteger(sec, "nTentativa", 0));
        // Without the key, the code "1" is converted.
        d.tpMotivo = Codigo(TextoParaTpMotivo, INI.ReadString(sec, "tpMotivo", "1"));
        d.xJustMotivo = INI.ReadString(sec, "xJustMotivo", "");
        d.latitude = DoubleIni(INI, sec, "latitude");
        d.longitude = DoubleIni(INI, sec, "longitude");
        d.hashTentativaEntrega = INI.ReadString(sec, "hashTentativaEntrega", "");
        d.dhHashTentativaEntrega = DataHoraIni(INI, sec, "dhHashTentativaEntrega");
        LerEntregas(INI, d);
        break;
      default:
        break;
    }
  }
  return true;
}

std::string TEventoCTe::ObterNomeArquivo(TpcnTpEvento tpEvento) const {
  // A function and not a value, so the list is only touched by the names that need a key: the
  // correction letter is named by its batch and works with an empty list.
  auto chave = [&] {
    if (Evento.Empty()) throw EventoCTeException("Nenhum Evento informado!");
    // digits only: the name never carries a folder
    return SomenteNumeros(Evento.Items(0).InfEvento.chCTe);
  };
  switch (tpEvento) {
    case teCCe:
      // idLote 7 gives "7-cce.xml".
      return std::to_string(idLote) + "-cce.xml";
    case teCancelamento:
      return chave() + "-can-eve.xml";
    case teEPEC:
      return chave() + "-ped-epec.xml";
    default:
      // The type asked for is the argument, not that of the event in the list; any type other than
      // the three above raises.
      throw EventoCTeException("Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace cte
