/*
 * Reads event texts into TRetEventoNFe and puts texts under a UTF-8 declaration. LerXml goes over
 * the same text twice: first for the evento as sent with its signature, then for the reply root
 * and its results, so a procEventoNFe fills both halves. The reader works on the group selected
 * last, so the order of the rExtrai and rCampo calls matters. Each result also keeps its own XML,
 * which passes through ComDeclaracaoUTF8.
 */
#include "nfe/component/pcnRetEnvEventoNFe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"
#include "platform/ZUZaUtil.h"

namespace {

// The value of the `encoding` pseudo-attribute of a declaration, lower case ("" when none).
std::string CodificacaoDeclarada(std::string_view declaracao) {
  // The 8 added below is the length of "encoding". Blanks are accepted on both sides of the equals
  // sign, so "encoding = 'latin1'" gives "latin1".
  const size_t p = declaracao.find("encoding");
  if (p == std::string_view::npos) return {};
  size_t i = declaracao.find_first_not_of(" \t\r\n", p + 8);
  if (i == std::string_view::npos || declaracao[i] != '=') return {};
  i = declaracao.find_first_not_of(" \t\r\n", i + 1);
  if (i == std::string_view::npos || (declaracao[i] != '"' && declaracao[i] != '\'')) return {};
  // The closing quote must be the same character as the opening one, single or double.
  const size_t f = declaracao.find(declaracao[i], i + 1);
  if (f == std::string_view::npos) return {};
  return Minusculas(std::string(declaracao.substr(i + 1, f - i - 1)));
}

}  // namespace

std::string ComDeclaracaoUTF8(const std::string& Texto) {
  static const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // The declaration, when the text opens with one (a processing instruction such as
  // <?xml-stylesheet?> is not one): a UTF-8 one stays, any other gives way to it, so the text
  // never carries two.
  const size_t ini = Texto.find_first_not_of(" \t\r\n");
  if (ini != std::string::npos && Texto.compare(ini, 5, "<?xml") == 0 && ini + 5 < Texto.size() &&
      std::string_view(" \t\r\n?").find(Texto[ini + 5]) != std::string_view::npos) {
    // Without a closing "?>" the text is treated as having no declaration and goes whole to the
    // last return.
    const size_t fim = Texto.find("?>", ini);
    if (fim != std::string::npos) {
      // Only the part before "?>" is searched, so the word utf-8 in the content does not count as
      // a declared encoding.
      const std::string codificacao =
          CodificacaoDeclarada(std::string_view(Texto).substr(ini, fim - ini));
      if (codificacao == "utf-8" || codificacao == "utf8") return Texto;
      // The text is taken from just behind "?>", which drops blanks that stood before the old
      // declaration but keeps a line break after it.
      return kDeclaracao + TextoParaUTF8(std::string_view(Texto).substr(fim + 2));
    }
  }
  return kDeclaracao + TextoParaUTF8(Texto);
}

namespace {

// The event version as the number it stands for, in its shortest form ("1.00" gives "1").
std::string VersaoCurta(const TDecimal& v) {
  std::string s = FormatarDecimal(v, 2);
  // Zeros are removed only behind a decimal point; otherwise "10" would shrink to "1". For "1.00"
  // the zeros go first and then the bare point.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

// Drops the success flag of a conversion, so an unknown code does not fail the reading: the field
// takes whatever the conversion returns for it.
template <typename E>
E Codigo(E (*Conversao)(bool&, std::string_view), const std::string& texto) {
  bool ok = false;
  return Conversao(ok, texto);
}

}  // namespace

bool TRetEventoNFe::LerXml() {
  using enum TpcnTipoCampo;
  // Becomes true once an evento is found, even one without infEvento, and is the answer when no
  // reply root follows.
  bool resultado = false;
  try {
    TLeitor& L = Leitor;
    if (!L.rExtrai(1, "evento").empty()) {
      if (!L.rExtrai(2, "infEvento").empty()) {
        InfEvento.id = L.rAtributo("Id", "infEvento");
        InfEvento.cOrgao(L.rCampo(tcInt, "cOrgao").AsInteger());
        // The flag stays local because the member tpAmbInformado speaks for the reply root alone.
        // After a text with only an evento it is still at its initial false.
        bool informado = false;
        InfEvento.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
        // Takes the CPF when the author is a person, so the field named CNPJ may hold 11 digits.
        InfEvento.CNPJ = L.rCampoCNPJCPF();
        InfEvento.chNFe = L.rCampo(tcStr, "chNFe").AsString();
        InfEvento.dhEvento = L.rCampo(tcDatHor, "dhEvento").AsDateTime();
        InfEvento.tpEvento = Codigo(TextoParaTipoEvento, L.rCampo(tcStr, "tpEvento").AsString());
        InfEvento.nSeqEvento = L.rCampo(tcInt, "nSeqEvento").AsInteger();
        InfEvento.versaoEvento = VersaoCurta(L.rCampo(tcDe2, "verEvento").AsDecimal());

        if (!L.rExtrai(3, "detEvento").empty()) {
          TDetEvento& d = InfEvento.detEvento;
          d.versao = L.rAtributo("versao", "detEvento");
          d.descEvento = L.rCampo(tcStr, "descEvento").AsString();
          d.xCorrecao = L.rCampo(tcStr, "xCorrecao").AsString();
          d.xCondUso(L.rCampo(tcStr, "xCondUso").AsString());
          d.nProt = L.rCampo(tcStr, "nProt").AsString();
          d.xJust = L.rCampo(tcStr, "xJust").AsString();
          d.cOrgaoAutor = L.rCampo(tcInt, "cOrgaoAutor").AsInteger();
          d.tpAutor = Codigo(CodigoParaTipoAutor, L.rCampo(tcStr, "tpAutor").AsString());
          d.verAplic = L.rCampo(tcStr, "verAplic").AsString();
          d.dhEmi = L.rCampo(tcDatHor, "dhEmi").AsDateTime();
          d.tpNF = Codigo(CodigoParaTipoNFe, L.rCampo(tcStr, "tpNF").AsString());
          d.IE = L.rCampo(tcStr, "IE").AsString();
          d.idPedidoCancelado = L.rCampo(tcStr, "idPedidoCancelado").AsString();
          d.chNFeRef = L.rCampo(tcStr, "chNFeRef").AsString();
          d.dhEntrega = L.rCampo(tcDatHor, "dhEntrega").AsDateTime();
          d.nDoc = L.rCampo(tcStr, "nDoc").AsString();
          d.xNome = L.rCampo(tcStr, "xNome").AsString();
          d.latGPS = L.rCampo(tcDe6, "latGPS").AsDouble();
          d.longGPS = L.rCampo(tcDe6, "longGPS").AsDouble();
          d.hashComprovante = L.rCampo(tcStr, "hashComprovante").AsString();
          d.dhHashComprovante = L.rCampo(tcDatHor, "dhHashComprovante").AsDateTime();
          d.nProtEvento = L.rCampo(tcStr, "nProtEvento").AsString();
          d.tpAutorizacao =
              Codigo(TextoParaAutorizacao, L.rCampo(tcStr, "tpAutorizacao").AsString());
          // Groups are numbered from 1, and the first empty extraction ends the loop.
          for (int i = 1; !L.rExtrai(4, "itemPedido", "", i).empty(); ++i) {
            auto& item = d.itemPedido.New();
            // A numItem that is missing or no number becomes 0, whereas a bad number in a field
            // read by rCampo ends the whole reading.
            item.numItem = static_cast<int>(
                LerNumeroInteiro(L.rAtributo("numItem", "itemPedido")).value_or(0));
            item.qtdeItem = L.rCampo(tcDe2, "qtdeItem").AsDecimal();
          }
          // The loop above moved the reader down to level 4, so the detail is selected again
          // before dest is looked for.
          L.rExtrai(3, "detEvento");
          if (!L.rExtrai(4, "dest").empty()) {
            d.dest.UF = L.rCampo(tcStr, "UF").AsString();
            d.dest.CNPJCPF = L.rCampoCNPJCPF();
            d.dest.idEstrangeiro = L.rCampo(tcStr, "idEstrangeiro").AsString();
            d.dest.IE = L.rCampo(tcStr, "IE").AsString();
          }
          // The values of a model-65 EPEC lie outside dest, so they are read from the detail.
          L.rExtrai(3, "detEvento");
          d.vNF = L.rCampo(tcDe2, "vNF").AsDecimal();
          d.vICMS = L.rCampo(tcDe2, "vICMS").AsDecimal();
          d.vST = L.rCampo(tcDe2, "vST").AsDecimal();
          for (int i = 1; !L.rExtrai(4, "autXML", "", i).empty(); ++i)
            d.autXML.New().CNPJCPF = L.rCampoCNPJCPF();
        }

        // The signature is a sibling of infEvento inside evento, hence level 2. It is read only
        // when infEvento was found.
        if (!L.rExtrai(2, "Signature").empty()) {
          signature.URI = L.rAtributo("URI", "Reference");
          signature.DigestValue = L.rCampo(tcStr, "DigestValue").AsString();
          signature.SignatureValue = L.rCampo(tcStr, "SignatureValue").AsString();
          signature.X509Certificate = L.rCampo(tcStr, "X509Certificate").AsString();
        }
      }
      resultado = true;
    }

    // The batch root is tried first because it contains retEvento elements itself. Looking for
    // retEvento first would match the first of them and lose idLote and the other results.
    std::string raiz = "retEnvEvento";
    if (L.rExtrai(1, raiz).empty()) {
      raiz = "retEvento";
      if (L.rExtrai(1, raiz).empty()) return resultado;
    }
    versao = L.rAtributo("versao", raiz);
    idLote = L.rCampo(tcInt64, "idLote").AsInt64();
    tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), tpAmbInformado);
    verAplic = L.rCampo(tcStr, "verAplic").AsString();
    cOrgao = L.rCampo(tcInt, "cOrgao").AsInteger();
    cStat = L.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = L.rCampo(tcStr, "xMotivo").AsString();

    // Counts the infEvento groups across the whole root, so one loop serves both a batch and a
    // lone retEvento.
    for (int i = 1;; ++i) {
      const std::string grupo = L.rExtrai(2, "infEvento", "", i);
      if (grupo.empty()) break;
      // The entry is added before its fields are read. After a malformed dhRegEvento it stays in
      // the list with its cStat but with an empty nProt.
      TRetInfEvento& r = retEvento.New().RetInfEvento;
      r.XML = ComDeclaracaoUTF8(grupo);
      r.Id = L.rAtributo("Id", "infEvento");
      r.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), r.tpAmbInformado);
      r.verAplic = L.rCampo(tcStr, "verAplic").AsString();
      r.cOrgao = L.rCampo(tcInt, "cOrgao").AsInteger();
      r.cStat = L.rCampo(tcInt, "cStat").AsInteger();
      r.xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
      r.chNFe = L.rCampo(tcStr, "chNFe").AsString();
      r.tpEvento = Codigo(TextoParaTipoEvento, L.rCampo(tcStr, "tpEvento").AsString());
      r.xEvento = L.rCampo(tcStr, "xEvento").AsString();
      r.nSeqEvento = L.rCampo(tcInt, "nSeqEvento").AsInteger();
      r.CNPJDest = L.rCampo(tcStr, "CNPJDest").AsString();
      if (r.CNPJDest.empty()) r.CNPJDest = L.rCampo(tcStr, "CPFDest").AsString();
      r.emailDest = L.rCampo(tcStr, "emailDest").AsString();
      r.cOrgaoAutor = L.rCampo(tcInt, "cOrgaoAutor").AsInteger();
      r.dhRegEvento = L.rCampo(tcDatHor, "dhRegEvento").AsDateTime();
      r.nProt = L.rCampo(tcStr, "nProt").AsString();
      // The extraction by index only selects the k-th key and signals the end; the key itself is
      // then read from the selected text by its tag.
      for (int k = 1;; ++k) {
        const std::string pend = L.rExtrai(3, "chNFePend", "", k);
        if (pend.empty()) break;
        r.chNFePend.New().ChavePend = L.rCampo(tcStr, "chNFePend").AsString();
      }
    }
    return true;
  } catch (const std::exception&) {
    // This also overrides an evento already read in full: one bad field in the reply gives false,
    // though the event's data stays filled.
    return false;
  }
}
