/*
 * Turns the reception service's replies into fields. Both readers first settle how the root is
 * spelled, since the attribute lookup needs the matching name, and then read the fields from the
 * extracted group. The single-document reader also separates the protocol from the rest, because
 * the two repeat element names such as cStat and dhRecbto. Any exception on the way ends in a
 * false result.
 */
#include "cte/component/pcteRetEnvCTe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"
#include "platform/ZUZaUtil.h"

namespace cte {

namespace {

// The name of the first of the roots present in the text, as written there; empty when none.
std::string RaizPresente(const std::string& texto, std::initializer_list<const char*> nomes) {
  // The search runs on the lowercase copy but the name is cut from the original at the same
  // offsets, so the two texts must keep equal byte positions.
  const std::string baixo = Minusculas(texto);
  for (const char* n : nomes) {
    const std::string procurado = "<" + Minusculas(n);
    size_t p = 0;
    while ((p = baixo.find(procurado, p)) != std::string::npos) {
      const size_t fim = p + procurado.size();
      // The character after the name must end it, otherwise "<retCTe" would also match the start
      // of "<retCTeOS". On such a partial match the search moves past it and goes on. The order of
      // the list decides between several roots, not their position in the text.
      if (fim < baixo.size() && (baixo[fim] == ' ' || baixo[fim] == '>' || baixo[fim] == '\t' ||
                                 baixo[fim] == '\r' || baixo[fim] == '\n'))
        return texto.substr(p + 1, procurado.size() - 1);
      p = fim;
    }
  }
  return "";
}

}  // namespace

bool TretEnvCTe::LerXml() {
  using enum TpcnTipoCampo;
  try {
    Leitor.Grupo = Leitor.Arquivo;
    std::string raiz = "retEnviCte";
    // The second spelling is tried only when the first gives nothing, and raiz keeps the one that
    // matched for the attribute lookup.
    if (Leitor.rExtrai(1, raiz).empty()) {
      raiz = "retEnviCTe";
      if (Leitor.rExtrai(1, raiz).empty()) return false;
    }
    versao = Leitor.rAtributo("versao", raiz);
    // The call needs this flag, but its answer is not used here: an environment that was not
    // informed does not make the reading fail.
    bool informado = false;
    tpAmb = LerTipoAmbiente(Leitor.rCampo(tcStr, "tpAmb").AsString(), informado);
    cUF = Leitor.rCampo(tcInt, "cUF").AsInteger();
    verAplic = Leitor.rCampo(tcStr, "verAplic").AsString();
    cStat = Leitor.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = Leitor.rCampo(tcStr, "xMotivo").AsString();
    infRec.nRec = Leitor.rCampo(tcStr, "nRec").AsString();
    infRec.dhRecbto = Leitor.rCampo(tcDatHor, "dhRecbto").AsDateTime();
    infRec.tMed = Leitor.rCampo(tcInt, "tMed").AsInteger();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetRecepcaoSincCTe::LerXml() {
  using enum TpcnTipoCampo;
  try {
    const std::string raiz = RaizPresente(
        Leitor.Arquivo,
        {"retCTe", "retCTeOS", "retGTVe", "retEnviOS", "retConsReciCTe", "retConsSitCTe"});
    if (raiz.empty()) return false;
    Leitor.Grupo = Leitor.Arquivo;
    const std::string grupo = Leitor.rExtrai(1, raiz);
    if (grupo.empty()) return false;
    // Narrows the reader to the protocol, so Grupo has to be set again before the reply's own
    // fields are read.
    XMLprotCTe = Leitor.rExtrai(2, "protCTe");
    // the reply's own fields, not the protocol's of the same names
    std::string proprio = grupo;
    // Without this cut, a reply lacking its own dhRecbto would take the protocol's. If the
    // extracted text were not found in the group, erase would throw and the reading would end as
    // false.
    if (!XMLprotCTe.empty()) proprio.erase(proprio.find(XMLprotCTe), XMLprotCTe.size());
    Leitor.Grupo = proprio;
    versao = Leitor.rAtributo("versao", raiz);
    bool informado = false;
    tpAmb = LerTipoAmbiente(Leitor.rCampo(tcStr, "tpAmb").AsString(), informado);
    verAplic = Leitor.rCampo(tcStr, "verAplic").AsString();
    cStat = Leitor.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = Leitor.rCampo(tcStr, "xMotivo").AsString();
    cUF = Leitor.rCampo(tcInt, "cUF").AsInteger();
    dhRecbto = Leitor.rCampo(tcDatHor, "dhRecbto").AsDateTime();
    // Clears just the status. When the object is reused for a reply without a protocol, the other
    // protocol fields and chCTe still hold the previous values, so test cStat or XMLprotCTe before
    // using them.
    protCTe.cStat = 0;
    Leitor.Grupo = XMLprotCTe;
    if (!XMLprotCTe.empty()) {
      protCTe.Versao = Leitor.rAtributo("versao", "protCTe");
      protCTe.Id = Leitor.rAtributo("Id", "infProt");
      protCTe.tpAmb = LerTipoAmbiente(Leitor.rCampo(tcStr, "tpAmb").AsString(), informado);
      protCTe.verAplic = Leitor.rCampo(tcStr, "verAplic").AsString();
      protCTe.chCTe = Leitor.rCampo(tcStr, "chCTe").AsString();
      protCTe.dhRecbto = Leitor.rCampo(tcDatHor, "dhRecbto").AsDateTime();
      protCTe.nProt = Leitor.rCampo(tcStr, "nProt").AsString();
      protCTe.digVal = Leitor.rCampo(tcStr, "digVal").AsString();
      protCTe.cStat = Leitor.rCampo(tcInt, "cStat").AsInteger();
      protCTe.xMotivo = Leitor.rCampo(tcStr, "xMotivo").AsString();
      protCTe.cMsg = Leitor.rCampo(tcInt, "cMsg").AsInteger();
      protCTe.xMsg = Leitor.rCampo(tcStr, "xMsg").AsString();
      chCTe = protCTe.chCTe;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
