/*
 * Writes a number-voiding request as XML and reads one back together with the authority's reply.
 * Writing first derives the ID from the fields, then emits each field with its checks and adds the
 * signature when there is one. Reading uses one shared text for three parts in turn: the request,
 * its signature and the reply. What Leitor.Grupo holds at each step decides where the next field
 * is looked for, so the order of those assignments matters.
 */
#include "cte/component/pcteInutCTe.h"

#include <exception>

#include "cte/component/ZUZaCTe.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "platform/ZUZaUtil.h"

namespace cte {

namespace {

// Zero-padded on the left to the width; a longer number keeps every digit (and fails the ID's
// size check) instead of losing some.
std::string ComZeros(int n, std::size_t largura) {
  // 7 with width 3 gives "007", while 1234 gives "1234" and makes the ID one character too long. A
  // negative number keeps its sign, so -1 gives "0-1", which the digits check refuses.
  std::string s = std::to_string(n);
  return s.size() < largura ? std::string(largura - s.size(), '0') + s : s;
}

// An empty text passes, so the length has to be tested separately.
bool SoDigitos(const std::string& s) {
  for (unsigned char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool TinutCTe::GerarXML() {
  using enum TpcnTipoCampo;
  const std::string D = SomenteNumeros(CNPJ);
  // Built before the group is opened, because it is written there as the Id attribute. With 35,
  // series 1 of model 57 and numbers 10 to 12, it ends in 57001000000010000000012.
  ID = "ID" + ComZeros(cUF, 2) + D + ComZeros(modelo, 2) + ComZeros(serie, 3) +
       ComZeros(nCTIni, 9) + ComZeros(nCTFin, 9);

  TGerador& G = Gerador;
  G.ArquivoFormatoXML.clear();
  G.wGrupo(std::string("inutCTe xmlns=\"") + TZUZaCTe::kNameSpaceCTe + "\" versao=\"" + Versao +
           "\"");
  G.wGrupo("infInut Id=\"" + ID + "\"");
  // Only the total length is seen here: a CNPJ one digit short and a series one digit long still
  // add up to 41. The checks on the separate fields below catch that.
  if (ID.size() != 41 || !SoDigitos(ID.substr(2)))
    G.wAlerta("DP04", "ID", "", "ID de inutilização inválido");
  G.wCampo(tcStr, "DP05", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
           "Identificação do Ambiente");
  G.wCampo(tcStr, "DP06", "xServ", 10, 10, 1, "INUTILIZAR", "Descrição do serviço");
  G.wCampo(tcInt, "DP07", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
  if (!CodigoUFValido(cUF))
    G.wAlerta("DP07", "cUF", "Código do UF (Unidade da Federação)", "Conteúdo inválido");
  // Changes the field itself, 2026 to 26, so that it fits the width of two; a second call finds 26
  // and leaves it.
  if (ano > 2000) ano -= 2000;
  G.wCampo(tcInt, "DP08", "ano", 2, 2, 1, ano, "Ano");
  G.wCampo(tcStr, "DP09", "CNPJ", 14, 14, 1, D, "CNPJ(MF)");
  if (!CNPJValido(D)) G.wAlerta("DP09", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  G.wCampo(tcInt, "DP10", "mod", 2, 2, 1, modelo, "Modelo");
  G.wCampo(tcInt, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
  G.wCampo(tcInt, "DP12", "nCTIni", 1, 9, 1, nCTIni, "Numero inicial");
  G.wCampo(tcInt, "DP13", "nCTFin", 1, 9, 1, nCTFin, "Numero final");
  // Equal numbers are accepted and void a single one.
  if (nCTFin < nCTIni)
    G.wAlerta("DP13", "nCTFin", "Numero final", "O numero final não pode ser menor que o inicial");
  // The limits of 15 and 255 apply to the converted text, not to the one the caller stored.
  G.wCampo(tcStr, "CP14", "xJust", 15, 255, 1, QuebrasComoPontoEVirgula(xJust), "Justificativa");
  G.wGrupo("/infInut");
  // An empty URI means nothing was signed or read, and no Signature element is written. Otherwise
  // it goes after infInut and still inside inutCTe, using the indentation chosen for the request.
  if (!signature.URI.empty()) {
    signature.Gerador.Opcoes.IdentarXML = G.Opcoes.IdentarXML;
    signature.GerarXML();
    G.ArquivoFormatoXML += signature.Gerador.ArquivoFormatoXML;
  }
  G.wGrupo("/inutCTe");
  return G.ListaDeAlertas.empty();
}

bool TinutCTe::LerXML(const std::string& CaminhoArquivo) {
  // A separate reader loads the file, so a file error leaves the text in Leitor untouched.
  TLeitor arquivo;
  arquivo.CarregarArquivo(CaminhoArquivo);
  return LerXMLFromString(arquivo.Arquivo);
}

bool TinutCTe::LerXMLFromString(const std::string& AXML) {
  using enum TpcnTipoCampo;
  try {
    TLeitor& L = Leitor;
    L.Arquivo = TextoParaUTF8(AXML);
    L.Grupo = L.Arquivo;
    if (!L.rExtrai(1, "infInut").empty()) {
      ID = L.rAtributo("Id", "infInut");
      // The version is on the outer element, so the search widens to the whole text and narrows
      // again before the fields; otherwise they could come from the reply, which has elements of
      // the same names.
      L.Grupo = L.Arquivo;
      Versao = L.rAtributo("versao", "inutCTe");
      L.rExtrai(1, "infInut");
      bool informado = false;
      tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
      cUF = L.rCampo(tcInt, "cUF").AsInteger();
      ano = L.rCampo(tcInt, "ano").AsInteger();
      CNPJ = L.rCampo(tcStr, "CNPJ").AsString();
      modelo = L.rCampo(tcInt, "mod").AsInteger();
      serie = L.rCampo(tcInt, "serie").AsInteger();
      nCTIni = L.rCampo(tcInt, "nCTIni").AsInteger();
      nCTFin = L.rCampo(tcInt, "nCTFin").AsInteger();
      xJust = L.rCampo(tcStr, "xJust").AsString();
    }
    L.Grupo = L.Arquivo;
    if (!L.rExtrai(1, "Signature").empty()) {
      signature.URI = L.rAtributo("URI", "Reference");
      signature.DigestValue = L.rCampo(tcStr, "DigestValue").AsString();
      signature.SignatureValue = L.rCampo(tcStr, "SignatureValue").AsString();
      signature.X509Certificate = L.rCampo(tcStr, "X509Certificate").AsString();
    }
  } catch (const std::exception&) {
    // Fields read before the error stay filled, and RetInutCTe keeps its earlier content.
    return false;
  }
  TRetInutCTe r;
  r.Leitor.Arquivo = Leitor.Arquivo;
  const bool ok = r.LerXml();
  // Only a text without a request gets its ID and environment from the reply; an ID already held
  // by this object is not replaced.
  if (ID.empty()) {
    ID = r.Id;
    tpAmb = r.tpAmb;
  }
  // Stored even when the reply could not be read, so an older reply does not linger. The result
  // tells about the reply alone, whatever was read of the request.
  RetInutCTe = r;
  return ok;
}

}  // namespace cte
