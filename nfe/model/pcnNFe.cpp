/*
 * Supplies the behaviour behind the otherwise plain NF-e data classes: the version text, the copy
 * of a whole document and the fuel name. A new TNFe starts with Brazil as the issuer's and
 * recipient's country; Assign later overwrites that along with every other group, leaving each
 * copy to the group's own Assign. CombDescricao reads its code through LerInteiro, whose 0 for bad
 * text lies outside the table.
 */
#include "nfe/model/pcnNFe.h"

#include <charconv>

namespace {

// "12" and "012" alike; anything but a whole number reads as 0.
int LerInteiro(const std::string& Texto) {
  if (Texto.empty()) return 0;
  std::size_t i = 0;
  bool negativo = false;
  if (Texto[0] == '-' || Texto[0] == '+') {
    negativo = Texto[0] == '-';
    i = 1;
  }
  if (i >= Texto.size()) return 0;
  long long v = 0;
  for (; i < Texto.size(); ++i) {
    const char c = Texto[i];
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    // Tested after each digit, so v stays far below the end of long long however long the text is:
    // "2147483648" stops at its tenth digit and reads as 0.
    if (v > 2147483647LL) return 0;
  }
  return static_cast<int>(negativo ? -v : v);
}

}  // namespace

std::string TInfNFe::VersaoStr() const {
  if (FVersao <= 0) return "versao=\"2.00\"";
  // to_chars ignores the locale: the attribute always takes a point.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, FVersao, std::chars_format::fixed, 2);
  return std::string("versao=\"") + std::string(buf, r.ptr) + "\"";
}

void TInfNFe::Assign(const TInfNFe& Source) {
  if (this == &Source) return;
  ID = Source.ID;
  // Goes through GetVersao, so a stored 0 or -1 arrives as 2.0; copying the field itself would
  // keep the raw value.
  FVersao = Source.GetVersao();
}

std::string TveicProd::CombDescricao() const {
  static const char* const kTextos[] = {
      "01 - ALCOOL",
      "02 - GASOLINA",
      "03 - DIESEL",
      "04 - GASOGENIO",
      "05 - GAS METANO",
      "06 - ELETRICO/FONTE INTERNA",
      "07 - ELETRICO/FONTE EXTERNA",
      "08 - GASOL/GAS NATURAL COMBUSTIVEL",
      "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
      "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
      "11 - VIDE/CAMPO/OBSERVACAO",
      "12 - ALCOOL/GAS NATURAL VEICULAR",
      "13 - GASOLINA/GAS NATURAL VEICULAR",
      "14 - DIESEL/GAS NATURAL VEICULAR",
      "15 - GAS NATURAL VEICULAR",
      "16 - ALCOOL/GASOLINA",
      "17 - GASOLINA/ALCOOL/GAS NATURAL",
      "18 - GASOLINA/ELETRICO",
  };
  const int codigo = LerInteiro(tpComb);
  // "6" and "06" both give index 5; "0", "19" and text with letters come back as they were.
  if (codigo >= 1 && codigo <= 18) return kTextos[codigo - 1];
  return tpComb;
}

TNFe::TNFe() {
  Emit.EnderEmit.cPais = 1058;
  Emit.EnderEmit.xPais = "BRASIL";
  Dest.EnderDest.cPais = 1058;
  Dest.EnderDest.xPais = "BRASIL";
}

// A group added to TNFe needs its own line here, or the target keeps its old value.
void TNFe::Assign(const TNFe& Source) {
  if (this == &Source) return;
  infNFe.Assign(Source.infNFe);
  Ide.Assign(Source.Ide);
  Emit.Assign(Source.Emit);
  Avulsa.Assign(Source.Avulsa);
  Dest.Assign(Source.Dest);
  Retirada.Assign(Source.Retirada);
  Entrega.Assign(Source.Entrega);
  autXML.Assign(Source.autXML);
  Det.Assign(Source.Det);
  Total.Assign(Source.Total);
  Transp.Assign(Source.Transp);
  Cobr.Assign(Source.Cobr);
  pag.Assign(Source.pag);
  infIntermed.Assign(Source.infIntermed);
  InfAdic.Assign(Source.InfAdic);
  exporta.Assign(Source.exporta);
  compra.Assign(Source.compra);
  cana.Assign(Source.cana);
  infNFeSupl.Assign(Source.infNFeSupl);
  signature.Assign(Source.signature);
  procNFe.Assign(Source.procNFe);
  infRespTec.Assign(Source.infRespTec);
}
