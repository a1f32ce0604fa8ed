/*
 * Reads a taxpayer-register reply from Leitor.Arquivo into the fields of TRetConsCad and its list
 * of establishments. LerXML narrows the text level by level: the reply group, then infCons with
 * the data of the query, then one infCad after another. Each cut replaces Leitor.Grupo, from which
 * the fields are read, so the query's fields have to be read before the loop starts.
 */
#include "dfe/xml/pcnRetConsCad.h"

#include <exception>

#include "platform/ZUZaUtil.h"

namespace {

// A document number cut short by the sender regains its leading zeros; an empty one stays empty.
std::string Preencher(const std::string& valor, int largura) {
  // Blanks go first so that they do not count towards the width: " 909 " with width 11 gives
  // 00000000909. Without the test for empty, an absent CPF would turn into eleven zeros.
  const std::string t = Trim(valor);
  return t.empty() ? t : PreencherEsquerda(t, largura, '0');
}

}  // namespace

bool TRetConsCad::LerXML() {
  using enum TpcnTipoCampo;
  try {
    Leitor.Grupo = Leitor.Arquivo;
    if (Leitor.rExtrai(1, "retConsCad").empty()) return false;
    // Read while Grupo still holds retConsCad, whose attribute it is. If infCons is then missing,
    // versao has changed but the old establishments remain, because Clear comes later.
    versao = Leitor.rAtributo("versao", "retConsCad");
    if (Leitor.rExtrai(2, "infCons").empty()) return false;
    FInfCad.Clear();  // a second reading replaces the establishments, it does not repeat them
    // The stop tag "infCad" keeps the search within the query's own part. Establishments use the
    // same names for CNPJ, CPF, UF and IE, so without it an absent CPF of the query would be
    // filled from an establishment.
    CNPJ = Preencher(Leitor.rCampo(tcStr, "CNPJ", "infCad").AsString(), 14);
    CPF = Preencher(Leitor.rCampo(tcStr, "CPF", "infCad").AsString(), 11);
    verAplic = Leitor.rCampo(tcStr, "verAplic").AsString();
    cStat = Leitor.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = Leitor.rCampo(tcStr, "xMotivo").AsString();
    UF = Leitor.rCampo(tcStr, "UF", "infCad").AsString();
    IE = Leitor.rCampo(tcStr, "IE", "infCad").AsString();
    dhCons = Leitor.rCampo(tcDatHor, "dhCons").AsDateTime();
    cUF = Leitor.rCampo(tcInt, "cUF").AsInteger();

    for (int i = 1;; ++i) {
      if (Leitor.rExtrai(3, "infCad", "", i).empty()) break;
      // The item joins the list before its fields are read. A field that fails, such as cMun with
      // 35A, therefore leaves a partly filled item at the end.
      TInfCadCollectionItem& item = FInfCad.New();
      item.CNPJ = Preencher(Leitor.rCampo(tcStr, "CNPJ").AsString(), 14);
      item.CPF = Preencher(Leitor.rCampo(tcStr, "CPF").AsString(), 11);
      item.IE = Leitor.rCampo(tcStr, "IE").AsString();
      item.UF = Leitor.rCampo(tcStr, "UF").AsString();
      item.cSit = Leitor.rCampo(tcInt, "cSit").AsInteger();
      item.indCredNFe = Leitor.rCampo(tcInt, "indCredNFe").AsInteger();
      item.indCredCTe = Leitor.rCampo(tcInt, "indCredCTe").AsInteger();
      item.xNome = Leitor.rCampo(tcStr, "xNome").AsString();
      item.xFant = Leitor.rCampo(tcStr, "xFant").AsString();
      item.xRegApur = Leitor.rCampo(tcStr, "xRegApur").AsString();
      item.CNAE = Leitor.rCampo(tcInt, "CNAE").AsInteger();
      item.dIniAtiv = Leitor.rCampo(tcDat, "dIniAtiv").AsDateTime();
      item.dUltSit = Leitor.rCampo(tcDat, "dUltSit").AsDateTime();
      item.dBaixa = Leitor.rCampo(tcDat, "dBaixa").AsDateTime();
      item.IEUnica = Leitor.rCampo(tcStr, "IEUnica").AsString();
      item.IEAtual = Leitor.rCampo(tcStr, "IEAtual").AsString();
      item.xLgr = Leitor.rCampo(tcStr, "xLgr").AsString();
      item.nro = Leitor.rCampo(tcStr, "nro").AsString();
      item.xCpl = Leitor.rCampo(tcStr, "xCpl").AsString();
      item.xBairro = Leitor.rCampo(tcStr, "xBairro").AsString();
      item.cMun = Leitor.rCampo(tcInt, "cMun").AsInteger();
      item.xMun = Leitor.rCampo(tcStr, "xMun").AsString();
      // Held as a number, so leading zeros are lost: 01001000 becomes 1001000.
      item.CEP = Leitor.rCampo(tcInt, "CEP").AsInteger();
    }
    if (FInfCad.Empty()) FInfCad.New();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
