#include "cte/model/pcteProcCTe.h"

#include <filesystem>
#include <system_error>

#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace cte {

namespace {

const char kNameSpaceCTe[] = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
const char kNaoEncontrado[] = "Arquivo não encontrado";
const char kNenhumValor[] = "Nenhum valor informado";

bool ArquivoExiste(const std::string& Caminho) {
  std::error_code ec;
  return !Caminho.empty() && std::filesystem::is_regular_file(Caminho, ec);
}

// The access key in a document text: what follows the first Id="CTe up to the next quote.
std::string ChaveDoDocumento(const std::string& Texto) {
  return Trim(TextoEntre(Texto, "Id=\"CTe", "\""));
}

// The document element and its envelope for the model of a key: 64 GTV-e, 67 CT-e OS, any
// other (or no number) CT-e.
struct TRaiz {
  const char* envelope;
  const char* raiz;
  int modelo;
};

TRaiz RaizDaChave(const std::string& Chave) {
  const auto m = LerNumeroInteiro(ModeloDaChave(Chave), false);
  const int modelo = m ? static_cast<int>(*m) : 57;
  if (modelo == 64) return {"GTVeProc", "GTVe", modelo};
  if (modelo == 67) return {"cteOSProc", "CTeOS", modelo};
  return {"cteProc", "CTe", modelo};
}

// The element <Raiz ...>...</Raiz> of a text: from the first "<Raiz" followed by a blank or ">"
// (so "<CTe" never matches "<CTeOS") to the first "</Raiz>" after it; empty when either is missing.
std::string CortarRaiz(const std::string& Texto, const std::string& Raiz) {
  const std::string abre = "<" + Raiz;
  std::size_t p = 0;
  while ((p = Texto.find(abre, p)) != std::string::npos) {
    const std::size_t d = p + abre.size();
    if (d < Texto.size() && (Texto[d] == '>' || static_cast<unsigned char>(Texto[d]) <= ' ')) break;
    p = d;
  }
  if (p == std::string::npos) return "";
  const std::string fecha = "</" + Raiz + ">";
  const auto f = Texto.find(fecha, p);
  if (f == std::string::npos) return "";
  return Texto.substr(p, f + fecha.size() - p);
}

std::string Escapar(const std::string& s) { return CodificarEntidadesXML(s); }

// <Tag>valor</Tag> of the value between the tags in Bloco, decoded once and escaped again, so
// that whatever the reply held the element is well formed. Optional: left out when absent.
std::string ElementoDoBloco(const std::string& Tag, const std::string& Bloco, bool Opcional) {
  const std::string abre = "<" + Tag + ">";
  const std::string fecha = "</" + Tag + ">";
  if (Opcional && Bloco.find(abre) == std::string::npos) return "";
  return abre + Escapar(DecodificarTextoXML(TextoEntre(Bloco, abre, fecha))) + fecha;
}

// Layouts from 3.00 on write the receipt time with its offset.
bool VersaoComFuso(const std::string& Versao) {
  const auto v = LerFloat(Versao);
  return v && *v >= 3.0 - 1e-6;
}

}  // namespace

TProcCTe::TProcCTe() {
  // The declaration is no group the alerts should name.
  Gerador.FIgnorarTagNivel = "|?xml version|";
}

void TProcCTe::Assign(const TProcCTe& Source) {
  if (this == &Source) return;
  PathCTe = Source.PathCTe;
  PathRetConsReciCTe = Source.PathRetConsReciCTe;
  PathRetConsSitCTe = Source.PathRetConsSitCTe;
  tpAmb = Source.tpAmb;
  verAplic = Source.verAplic;
  chCTe = Source.chCTe;
  dhRecbto = Source.dhRecbto;
  nProt = Source.nProt;
  digVal = Source.digVal;
  cStat = Source.cStat;
  xMotivo = Source.xMotivo;
  Id = Source.Id;
  Versao = Source.Versao;
  cMsg = Source.cMsg;
  xMsg = Source.xMsg;
  XML_CTe = Source.XML_CTe;
  XML_prot = Source.XML_prot;
}

std::string TProcCTe::ProtocoloDoRecibo() {
  if (!ArquivoExiste(PathRetConsReciCTe)) {
    Gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", kNaoEncontrado);
    return "";
  }
  TLeitor Leitor;
  Leitor.CarregarArquivo(PathRetConsReciCTe);
  // Only the group of this document's key can be its protocol. A reply without any protCTe
  // has none either.
  bool algum = false;
  for (int i = 1;; ++i) {
    const std::string grupo = Leitor.rExtrai(1, "protCTe", "", i);
    if (grupo.empty()) break;
    algum = true;
    const std::string chave = Trim(Leitor.rCampo(TpcnTipoCampo::tcStr, "chCTe").AsString());
    if (!chCTe.empty() && chave == chCTe) {
      nProt = Leitor.rCampo(TpcnTipoCampo::tcStr, "nProt").AsString();
      if (!Trim(nProt).empty()) {
        Gerador.ListaDeAlertas.clear();
        return grupo;
      }
    }
    Gerador.wAlerta("XR01", "PROTOCOLO/CTe", "Numero do protocolo", kNenhumValor);
  }
  if (!algum) Gerador.wAlerta("XR01", "PROTOCOLO/CTe", "Numero do protocolo", kNenhumValor);
  return "";
}

std::string TProcCTe::ProtocoloDaSituacao() {
  if (!ArquivoExiste(PathRetConsSitCTe)) {
    Gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", kNaoEncontrado);
    return "";
  }
  const std::string R = CarregarTextoArquivo(PathRetConsSitCTe);
  std::string bloco;
  if (Trim(TextoEntre(R, "<cStat>", "</cStat>")) == "101")
    bloco = TextoEntre(R, "<infCanc", "</infCanc>");
  if (bloco.empty()) bloco = TextoEntre(R, "<infProt", "</infProt>");

  // A protocol of another key, or one without a number, authorises nothing of this document.
  const std::string chave = Trim(DecodificarTextoXML(TextoEntre(bloco, "<chCTe>", "</chCTe>")));
  const std::string numero = DecodificarTextoXML(TextoEntre(bloco, "<nProt>", "</nProt>"));
  if (chCTe.empty() || chave != chCTe || numero.empty()) {
    Gerador.wAlerta("XR01", "PROTOCOLO/CTe", "Numero do protocolo", kNenhumValor);
    return "";
  }
  nProt = numero;

  const std::string IdBloco = DecodificarTextoXML(TextoEntre(bloco, "Id=\"", "\">"));
  std::string p = "<protCTe versao=\"" + Escapar(Versao) + "\"><infProt";
  if (!IdBloco.empty()) p += " Id=\"" + Escapar(IdBloco) + "\"";
  p += ">";
  p += ElementoDoBloco("tpAmb", bloco, false);
  p += ElementoDoBloco("verAplic", bloco, false);
  p += ElementoDoBloco("chCTe", bloco, false);
  p += ElementoDoBloco("dhRecbto", bloco, false);
  p += ElementoDoBloco("nProt", bloco, false);
  p += ElementoDoBloco("digVal", bloco, true);
  p += ElementoDoBloco("cStat", bloco, false);
  p += ElementoDoBloco("xMotivo", bloco, false);
  p += "</infProt>";
  // The fiscal message: inside the block, or in the infFisco group the layouts put beside it.
  std::string fisco = bloco;
  if (Trim(TextoEntre(fisco, "<cMsg>", "</cMsg>")).empty())
    fisco = TextoEntre(R, "<infFisco>", "</infFisco>");
  if (!Trim(TextoEntre(fisco, "<cMsg>", "</cMsg>")).empty())
    p += "<infFisco>" + ElementoDoBloco("cMsg", fisco, false) +
         ElementoDoBloco("xMsg", fisco, false) + "</infFisco>";
  p += "</protCTe>";
  return p;
}

std::string TProcCTe::ProtocoloDosCampos() const {
  std::string dh = DataHoraParaISO(dhRecbto);
  if (VersaoComFuso(Versao)) dh += ObterTimeZone(SiglaDoCodigoUF(CodigoUFDaChave(chCTe)), dhRecbto);
  std::string p = "<protCTe versao=\"" + Escapar(Versao) + "\"><infProt";
  if (!Id.empty()) p += " Id=\"" + Escapar(Id) + "\"";
  p += "><tpAmb>" + TipoAmbienteParaCodigo(tpAmb) + "</tpAmb><verAplic>" + Escapar(verAplic) +
       "</verAplic><chCTe>" + Escapar(chCTe) + "</chCTe><dhRecbto>" + dh + "</dhRecbto>";
  // Both are optional in the layouts: an empty one is left out rather than written invalid.
  if (!nProt.empty()) p += "<nProt>" + Escapar(nProt) + "</nProt>";
  if (!digVal.empty()) p += "<digVal>" + Escapar(digVal) + "</digVal>";
  p += "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + Escapar(xMotivo) + "</xMotivo>";
  p += "</infProt>";
  if (cMsg > 0 || !xMsg.empty())
    p += "<infFisco><cMsg>" + std::to_string(cMsg) + "</cMsg><xMsg>" + Escapar(xMsg) +
         "</xMsg></infFisco>";
  p += "</protCTe>";
  return p;
}

bool TProcCTe::GerarXML() {
  Gerador.ListaDeAlertas.clear();
  // A run that writes nothing leaves nothing behind that a caller could take for the file.
  Gerador.ArquivoFormatoXML.clear();

  if (XML_CTe.empty() && XML_prot.empty()) {
    // The caller's protocol number serves the route that rebuilds the protocol from the fields;
    // the reply routes take theirs from the reply.
    const std::string nProtDado = nProt;
    nProt.clear();

    std::string texto;
    if (ArquivoExiste(PathCTe))
      texto = CarregarTextoArquivo(PathCTe);
    else
      Gerador.wAlerta("XR04", "CTe", "CTe", kNaoEncontrado);
    chCTe = ChaveDoDocumento(texto);
    if (chCTe.empty()) Gerador.wAlerta("XR01", "ID/CTe", "Numero da chave do CTe", kNenhumValor);

    std::string protocolo;
    const bool recibo = !PathRetConsReciCTe.empty();
    const bool situacao = !PathRetConsSitCTe.empty();
    if (recibo && situacao) {
      // Two replies cannot both be the source: nothing is chosen on a guess.
      Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO",
                      "Informe somente um arquivo de retorno");
    } else if (recibo) {
      protocolo = ProtocoloDoRecibo();
    } else if (situacao) {
      protocolo = ProtocoloDaSituacao();
    } else if (!chCTe.empty() || !nProtDado.empty()) {
      nProt = nProtDado;
      protocolo = ProtocoloDosCampos();
    } else {
      Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", kNaoEncontrado);
    }
    XML_CTe = texto;
    XML_prot = protocolo;
  }
  if (!Gerador.ListaDeAlertas.empty()) return false;

  // Nothing is written without both parts; the alert says which one is missing.
  chCTe = ChaveDoDocumento(XML_CTe);
  if (Trim(XML_CTe).empty()) Gerador.wAlerta("XR04", "CTe", "CTe", kNenhumValor);
  if (Trim(XML_prot).empty())
    Gerador.wAlerta("XR01", "PROTOCOLO/CTe", "Numero do protocolo", kNenhumValor);
  if (!Gerador.ListaDeAlertas.empty()) return false;

  const TRaiz r = RaizDaChave(chCTe);
  const std::string documento = CortarRaiz(XML_CTe, r.raiz);
  if (documento.empty()) {
    Gerador.wAlerta("XR04", r.raiz, r.raiz,
                    std::string("Elemento ") + r.raiz + " do modelo " + std::to_string(r.modelo) +
                        " não encontrado");
    return false;
  }

  Gerador.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  Gerador.wGrupo(std::string(r.envelope) + " versao=\"" + Escapar(Versao) + "\" " + kNameSpaceCTe,
                 "");
  Gerador.wTexto(documento);
  Gerador.wTexto(XML_prot);
  Gerador.wGrupo(std::string("/") + r.envelope);
  return Gerador.ListaDeAlertas.empty();
}

}  // namespace cte
