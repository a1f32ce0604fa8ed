#include "nfe/component/ZUZaNFeDANFeFonte.h"

#include <cmath>

#include "platform/ZUZaUtil.h"

std::string IZUZaNFeDANFeFonte::GerarChaveContingencia(const TNFe& NFe) const {
  std::string uf;
  if (NFe.Dest.EnderDest.UF == "EX") {
    uf = "99";
  } else {
    int mun =
        NFe.Ide.tpNF == TpcnTipoNFe::tnSaida ? NFe.Dest.EnderDest.cMun : NFe.Emit.EnderEmit.cMun;
    uf = PreencherEsquerda(std::to_string(mun), 7, '0').substr(0, 2);
  }
  std::string tp = "0";
  switch (NFe.Ide.tpEmis) {
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teFSDA:
    case TpcnTipoEmissao::teSVCAN:
    case TpcnTipoEmissao::teSVCRS:
      tp = TipoEmissaoParaCodigo(NFe.Ide.tpEmis);
      break;
    default:
      break;
  }
  std::string doc;
  if (NFe.Dest.EnderDest.UF == "EX") {
    doc = std::string(14, '0');
  } else {
    doc = PreencherEsquerda(Trim(NFe.Dest.CNPJCPF), 14, '0').substr(0, 14);
  }
  // cents, ties to even
  double cents = std::nearbyint(NFe.Total.ICMSTot.vNF.ToDouble() * 100.0);
  std::string v = PreencherEsquerda(std::to_string(static_cast<long long>(cents)), 14, '0');
  std::string icms = NFe.Total.ICMSTot.vICMS.IsZero() ? "2" : "1";
  std::string st = NFe.Total.ICMSTot.vST.IsZero() ? "2" : "1";
  std::string dia = PreencherEsquerda(std::to_string(NFe.Ide.dEmi.Day()), 2, '0');
  std::string s = uf + tp + doc + v + icms + st + dia;
  std::string dig = SomenteNumeros(s);
  static const char* pesos = "43298765432987654329876543298765432";
  int dv = 0;
  if (dig.size() >= 35) {
    int soma = 0;
    for (int i = 0; i < 35; ++i) soma += (dig[i] - '0') * (pesos[i] - '0');
    int r = soma % 11;
    dv = (r == 0 || r == 1) ? 0 : 11 - r;
  }
  return s + std::to_string(dv);
}

std::string IZUZaNFeDANFeFonte::GetURLConsultaNFCe(int, TpcnTipoAmbiente, double) const {
  return {};
}
std::string IZUZaNFeDANFeFonte::GetURLQRCode(const TNFe&) const { return {}; }
