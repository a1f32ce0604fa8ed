#include "nfe/model/pcnProcNFe.h"

#include <filesystem>
#include <system_error>

#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace {

const char kNameSpaceNFe[] = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const char kNaoEncontrado[] = "Arquivo não encontrado";
const char kNenhumValor[] = "Nenhum valor informado";

bool ArquivoExiste(const std::string& Caminho) {
  std::error_code ec;
  return !Caminho.empty() && std::filesystem::is_regular_file(Caminho, ec);
}

// The file's text, or empty when it cannot be read (the caller has already checked it exists).
std::string LerArquivo(const std::string& Caminho) {
  try {
    return CarregarTextoArquivo(Caminho);
  } catch (const ETextFile&) {
    return "";
  }
}

// The element <Nome>...</Nome> cut from the first start tag without attributes to the next end
// tag; empty text when the start tag is absent.
std::string ExtrairTag(const std::string& Nome, const std::string& Texto) {
  const std::string abre = "<" + Nome + ">";
  const std::string fecha = "</" + Nome + ">";
  const auto i = Texto.find(abre);
  if (i == std::string::npos) return "";
  const auto ini = i + abre.size();
  const auto f = Texto.find(fecha, ini);
  const std::string conteudo =
      f == std::string::npos ? Texto.substr(ini) : Texto.substr(ini, f - ini);
  return abre + conteudo + fecha;
}

// As ExtrairTag for an element the schema requires: an empty element when it is absent.
std::string ExtrairTagObrigatoria(const std::string& Nome, const std::string& Texto) {
  const std::string t = ExtrairTag(Nome, Texto);
  return t.empty() ? "<" + Nome + "></" + Nome + ">" : t;
}

// The NFe element of a text: from "<NFe" (followed by a blank or ">") to the first "</NFe>";
// empty when there is none.
std::string CortarNFe(const std::string& Texto) {
  std::size_t p = 0;
  while ((p = Texto.find("<NFe", p)) != std::string::npos) {
    const std::size_t d = p + 4;
    if (d < Texto.size() && (Texto[d] == '>' || Texto[d] == ' ' || Texto[d] == '\t' ||
                             Texto[d] == '\r' || Texto[d] == '\n'))
      break;
    p = d;
  }
  if (p == std::string::npos) return "";
  const auto f = Texto.find("</NFe>", p);
  if (f == std::string::npos) return "";
  return Texto.substr(p, f + 6 - p);
}

// Versions compare as the numbers they name; a text that is no number compares as text.
bool VersaoNaoAbaixoDe310(const std::string& Versao) {
  if (auto v = LerFloat(Versao)) return *v >= 3.10 - 1e-6;
  return Versao >= "3.10";
}

}  // namespace

bool TProcNFe::GerarXML() {
  Gerador.ListaDeAlertas.clear();

  if (XML_NFe.empty() && XML_prot.empty()) {
    // The NF-e.
    std::string textoNFe;
    if (ArquivoExiste(PathNFe))
      textoNFe = LerArquivo(PathNFe);
    else
      Gerador.wAlerta("XR04", "NFE", "NFE", kNaoEncontrado);
    chNFe = Trim(TextoEntre(textoNFe, "Id=\"NFe", "\""));
    if (chNFe.empty()) Gerador.wAlerta("XR01", "ID/NFE", "Numero da chave da NFe", kNenhumValor);

    // The protocol, from exactly one source.
    std::string protocolo;
    const bool recibo = !PathRetConsReciNFe.empty();
    const bool situacao = !PathRetConsSitNFe.empty();
    auto semProtocolo = [this] {
      Gerador.wAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", kNenhumValor);
    };

    if (recibo && situacao) {
      // Two replies cannot both be the source: nothing is chosen on a guess.
      Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO",
                      "Informe somente um arquivo de retorno");
    } else if (recibo) {
      if (!ArquivoExiste(PathRetConsReciNFe)) {
        Gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", kNaoEncontrado);
      } else {
        TLeitor Leitor;
        try {
          Leitor.CarregarArquivo(PathRetConsReciNFe);
        } catch (const ELeitorException&) {
          Leitor.Arquivo.clear();
        }
        // Only the group of this NF-e's key can be its protocol, whatever nProt held before.
        for (int i = 1;; ++i) {
          const std::string grupo = Leitor.rExtrai(1, "protNFe", "", i);
          if (grupo.empty()) break;
          const std::string chave = Trim(Leitor.rCampo(TpcnTipoCampo::tcStr, "chNFe").AsString());
          if (!chNFe.empty() && chave == chNFe) {
            nProt = Leitor.rCampo(TpcnTipoCampo::tcStr, "nProt").AsString();
            if (!Trim(nProt).empty()) {
              protocolo = grupo;
              Gerador.ListaDeAlertas.clear();
              break;
            }
          }
          semProtocolo();
        }
      }
    } else if (situacao) {
      if (!ArquivoExiste(PathRetConsSitNFe)) {
        Gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", kNaoEncontrado);
      } else {
        const std::string R = LerArquivo(PathRetConsSitNFe);
        const std::string S = Trim(TextoEntre(R, "<cStat>", "</cStat>"));
        const bool cancelada = S == "101" || S == "151" || S == "155";
        const std::string P = cancelada ? TextoEntre(R, "<infCanc", "</infCanc>")
                                        : TextoEntre(R, "<infProt", "</infProt>");
        const std::string N = Trim(TextoEntre(P, "<nProt>", "</nProt>"));
        const std::string chave = Trim(TextoEntre(R, "<chNFe>", "</chNFe>"));
        if (N.empty() || chNFe.empty() || chave != chNFe) {
          semProtocolo();
        } else {
          nProt = N;
          protocolo = "<protNFe versao=\"" + CodificarEntidadesXML(Versao) + "\">" +
                      "<infProt Id=\"ID" + CodificarEntidadesXML(DecodificarEntidadesXML(N)) +
                      "\">" + ExtrairTagObrigatoria("tpAmb", R) +
                      ExtrairTagObrigatoria("verAplic", R) + ExtrairTagObrigatoria("chNFe", R) +
                      ExtrairTagObrigatoria("dhRecbto", P) + ExtrairTagObrigatoria("nProt", P) +
                      ExtrairTag("digVal", R) + ExtrairTagObrigatoria("cStat", R) +
                      ExtrairTagObrigatoria("xMotivo", R);
          // cMsg and xMsg go together or not at all, and only when the reply has them.
          const std::string msg = ExtrairTag("cMsg", R);
          if (!msg.empty()) protocolo += msg + ExtrairTagObrigatoria("xMsg", R);
          protocolo += "</infProt></protNFe>";
        }
      }
    } else if (!chNFe.empty() || !nProt.empty()) {
      // From the fields. The state that decides the offset is that of the authority's
      // application, or of the key when a virtual authority (SV...) answered.
      std::string UF = verAplic.substr(0, 2);
      if (UF == "SV") UF = SiglaDoCodigoUF(CodigoUFDaChave(chNFe));
      std::string dh = DataHoraParaISO(dhRecbto);
      if (VersaoNaoAbaixoDe310(Versao)) dh += ObterTimeZone(UF, dhRecbto);
      const std::string Id = nProt.find("ID") != std::string::npos ? nProt : "ID" + nProt;
      auto x = [](const std::string& s) { return CodificarEntidadesXML(s); };
      protocolo = "<protNFe versao=\"" + x(Versao) + "\"><infProt Id=\"" + x(Id) + "\">" +
                  "<tpAmb>" + TipoAmbienteParaCodigo(tpAmb) + "</tpAmb>" + "<verAplic>" +
                  x(verAplic) + "</verAplic>" + "<chNFe>" + x(chNFe) + "</chNFe>" + "<dhRecbto>" +
                  dh + "</dhRecbto>" + "<nProt>" + x(nProt) + "</nProt>" + "<digVal>" + x(digVal) +
                  "</digVal>" + "<cStat>" + std::to_string(cStat) + "</cStat>" + "<xMotivo>" +
                  x(xMotivo) + "</xMotivo>";
      // An empty xMsg is no message: the pair is left out, as the authority leaves it out.
      if (cMsg > 0 || !xMsg.empty())
        protocolo += "<cMsg>" + std::to_string(cMsg) + "</cMsg><xMsg>" + x(xMsg) + "</xMsg>";
      protocolo += "</infProt></protNFe>";
    } else {
      Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", kNaoEncontrado);
    }

    XML_NFe = textoNFe;
    XML_prot = protocolo;
  }

  Gerador.ArquivoFormatoXML.clear();
  if (!Gerador.ListaDeAlertas.empty()) return false;

  // Nothing is written without both parts; the alert says which one is missing.
  const std::string elementoNFe = CortarNFe(XML_NFe);
  if (elementoNFe.empty()) Gerador.wAlerta("XR04", "NFE", "NFE", kNenhumValor);
  if (Trim(XML_prot).empty())
    Gerador.wAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", kNenhumValor);
  if (!Gerador.ListaDeAlertas.empty()) return false;

  Gerador.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  Gerador.wGrupo("nfeProc versao=\"" + CodificarEntidadesXML(Versao) + "\" " + kNameSpaceNFe, "");
  Gerador.wTexto(elementoNFe);
  Gerador.wTexto(XML_prot);
  Gerador.wGrupo("/nfeProc");
  return Gerador.ListaDeAlertas.empty();
}
