/*
 * Builds the texts and percentages that a DANFE shows beyond its plain fields, from a TNFe that is
 * only read. Two paths join the pieces: ManterinfAdProd for one item, and
 * ManterInformacoesDadosAdicionais for the whole note. The item builders return an empty text for
 * an index that ItemValido refuses or a group that is not filled in, so the pieces can be joined
 * without checks. The public option fields decide what is written and are read anew at each call.
 * Within the note texts a semicolon stands for a line break until the last step replaces it.
 */
#include "nfe/component/ZUZaNFeDANFEClass.h"

#include "dfe/core/DANFeFormatacao.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfe/model/pcnNFeDescricoes.h"
#include "platform/ZUZaUtil.h"

// Leaving ptPersonalizado clears the custom percentage, so an old figure cannot come back when
// that mode is chosen again.
void TZUZaNFeDANFEClass::SetTributosPercentual(TpcnPercentualTributos v) {
  FTributosPercentual = v;
  if (v != TpcnPercentualTributos::ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

// The mode has to be set first: 12.5 given while the mode is ptValorProdutos is stored as 0, and
// switching to ptPersonalizado afterwards does not bring it back.
void TZUZaNFeDANFEClass::SetTributosPercentualPersonalizado(double v) {
  FTributosPercentualPersonalizado =
      FTributosPercentual == TpcnPercentualTributos::ptPersonalizado ? v : 0;
}

// Puts the base class text first, then the approximate taxes, then the detail groups.
// ImprimeDetalhamentoEspecifico turns off the groups only; the taxes follow
// ExibeTotalTributosItem. The group builders are virtual, so a derived report's own version is
// used here.
std::string TZUZaNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem) const {
  std::string r = TZEVaVArDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
  if (ImprimeDetalhamentoEspecifico)
    r += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) +
         ManterRastro(aNFE, inItem) + ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
  return r;
}

std::string TZUZaNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem) || !ExibeTotalTributosItem) return {};
  const TDetCollectionItem& d = aNFE.Det[inItem];
  if (d.Imposto.vTotTrib.IsZero()) return {};
  std::string r =
      SeparadorDetalhamentos() + "Val Aprox Tributos: " + DANFeMoeda(d.Imposto.vTotTrib);
  // The product value is the base in every mode but ptValorNF, which adds freight, other costs,
  // insurance, IPI and ICMS-ST. With taxes of 18, products of 100 and freight of 20, the share is
  // 18% on the products and 18 * 100 / 120 = 15% on the note value.
  TDecimal base = d.Prod.vProd;
  if (FTributosPercentual == TpcnPercentualTributos::ptValorNF)
    base = d.Prod.vProd + d.Prod.vFrete + d.Prod.vOutro + d.Prod.vSeg + d.Imposto.IPI.vIPI +
           d.Imposto.ICMS.vICMSST;
  // A zero base would mean a division by zero, so the amount is then shown without a percentage.
  if (!base.IsZero())
    r += " (" + DANFeMoeda((d.Imposto.vTotTrib * TDecimal(100)).Div(base, 10)) + "%)";
  return r;
}

std::string TZUZaNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TveicProd& v = aNFE.Det[inItem].Prod.veicProd;
  // The chassis number tells whether the item is a vehicle; without it the other vehicle fields
  // are not looked at.
  if (v.chassi.empty()) return {};
  std::string S = SeparadorDetalhamentos();
  std::string r = S;
  // The text opens with a separator and each chosen field closes with one. The value is worked out
  // before the option is checked, so the description functions run for unselected fields too. The
  // order of the calls below is the printed order, whatever the order in the set.
  auto add = [&](TDetVeiculo m, const char* label, const std::string& value) {
    if (DetVeiculos.count(m)) r += label + value + S;
  };
  add(TDetVeiculo::dv_tpOp, "TIPO DA OPERAÇÃO: ", TipoOperacaoDescricao(v.tpOP));
  add(TDetVeiculo::dv_chassi, "CHASSI: ", v.chassi);
  add(TDetVeiculo::dv_cCor, "CÓDIGO DA COR: ", v.cCor);
  add(TDetVeiculo::dv_xCor, "NOME DA COR: ", v.xCor);
  add(TDetVeiculo::dv_pot, "POTÊNCIA DO MOTOR: ", v.pot);
  add(TDetVeiculo::dv_cilin, "CILINDRADAS: ", v.Cilin);
  add(TDetVeiculo::dv_pesoL, "PESO LÍQUIDO: ", v.pesoL);
  add(TDetVeiculo::dv_pesoB, "PESO BRUTO: ", v.pesoB);
  add(TDetVeiculo::dv_nSerie, "NÚMERO DE SÉRIE: ", v.nSerie);
  add(TDetVeiculo::dv_tpComb, "COMBUSTÍVEL: ", CombustivelVeiculoDescricao(v.tpComb));
  add(TDetVeiculo::dv_nMotor, "NÚMERO DO MOTOR: ", v.nMotor);
  add(TDetVeiculo::dv_CMT, "CAP. MÁX. TRAÇÃO: ", v.CMT);
  add(TDetVeiculo::dv_dist, "DISTÂNCIA ENTRE EIXOS: ", v.dist);
  add(TDetVeiculo::dv_anoMod, "ANO DO MODELO: ", std::to_string(v.anoMod));
  add(TDetVeiculo::dv_anoFab, "ANO DE FABRICAÇÃO: ", std::to_string(v.anoFab));
  add(TDetVeiculo::dv_tpPint, "TIPO DE PINTURA: ", v.tpPint);
  add(TDetVeiculo::dv_tpVeic, "TIPO DE VEÍCULO: ", TipoVeiculoDescricao(v.tpVeic));
  add(TDetVeiculo::dv_espVeic, "ESPÉCIE DO VEÍCULO: ", EspecieVeiculoDescricao(v.espVeic));
  add(TDetVeiculo::dv_VIN, "VIN (CHASSI): ", VINDescricao(v.VIN));
  add(TDetVeiculo::dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", CondicaoVeiculoDescricao(v.condVeic));
  add(TDetVeiculo::dv_cMod, "CÓDIGO MARCA MODELO: ", v.cMod);
  add(TDetVeiculo::dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", CorDenatranDescricao(v.cCorDENATRAN));
  add(TDetVeiculo::dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", std::to_string(v.lota));
  add(TDetVeiculo::dv_tpRest, "RESTRIÇÃO: ", RestricaoVeiculoDescricao(v.tpRest));
  return r;
}

std::string TZUZaNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TmedCollection& med = aNFE.Det[inItem].Prod.med;
  if (med.Count() == 0) return {};
  std::string S = SeparadorDetalhamentos();
  std::string r = S;
  // The small margin lets a version held as a floating-point number just under 4 count as layout
  // 4.00.
  bool v4 = aNFE.infNFe.GetVersao() >= 4.0 - 1e-6;
  for (const auto& m : med) {
    if (!v4) {
      if (DetMedicamentos.count(TDetMedicamento::dm_nLote)) r += "LOTE: " + m.nLote + S;
      if (DetMedicamentos.count(TDetMedicamento::dm_qLote))
        r += "QTD: " + DANFeMascara(m.qLote, 3) + S;
      if (DetMedicamentos.count(TDetMedicamento::dm_dFab)) r += "FAB: " + DANFeData(m.dFab) + S;
      if (DetMedicamentos.count(TDetMedicamento::dm_dVal)) r += "VAL: " + DANFeData(m.dVal) + S;
    } else {
      // From layout 4.00 on, lot, quantity and dates are kept in the traceability group and
      // written by ManterRastro. The ANVISA code takes their place here and does not depend on
      // DetMedicamentos.
      r += "C.P. ANVISA " + m.cProdANVISA + S;
    }
    // The maximum consumer price is common to both layouts and is left out when it is zero.
    if (DetMedicamentos.count(TDetMedicamento::dm_vPMC) && m.vPMC.Sign() > 0)
      r += "PMC: R$" + DANFeMoeda(m.vPMC) + S;
  }
  return r;
}

std::string TZUZaNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TarmaCollection& arma = aNFE.Det[inItem].Prod.arma;
  if (arma.Count() == 0) return {};
  std::string S = SeparadorDetalhamentos();
  std::string r = S;
  // An item may hold several weapons; their fields follow one another in a single text, with the
  // same choice of fields for each.
  for (const auto& a : arma) {
    if (DetArmamentos.count(TDetArmamento::da_tpArma))
      r += "TIPO DE ARMA: " + TipoArmaDescricao(a.tpArma) + S;
    if (DetArmamentos.count(TDetArmamento::da_nSerie)) r += "No. SÉRIE ARMA: " + a.nSerie + S;
    if (DetArmamentos.count(TDetArmamento::da_nCano)) r += "No. SÉRIE CANO: " + a.nCano + S;
    if (DetArmamentos.count(TDetArmamento::da_descr)) r += "DESCRIÇÃO ARMA: " + a.descr + S;
  }
  return r;
}

std::string TZUZaNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TComb& c = aNFE.Det[inItem].Prod.comb;
  // A positive ANP product code marks the item as fuel; without one the CIDE and pump data are not
  // shown either.
  if (c.cProdANP <= 0) return {};
  std::string S = SeparadorDetalhamentos();
  std::string r = S;
  auto has = [&](TDetCombustivel m) { return DetCombustiveis.count(m) > 0; };
  if (has(TDetCombustivel::dc_cProdANP)) r += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + S;
  if (has(TDetCombustivel::dc_CODIF) && !c.CODIF.empty()) r += "AUTORIZAÇÃO/CODIF: " + c.CODIF + S;
  if (has(TDetCombustivel::dc_qTemp) && c.qTemp.Sign() > 0)
    r += "QTD. FATURADA TEMP. AMBIENTE: " + DANFeMascara(c.qTemp, 4) + S;
  if (has(TDetCombustivel::dc_UFCons)) r += "UF DE CONSUMO: " + c.UFcons + S;
  // The CIDE base quantity decides for the whole block: at zero, rate and value are left out even
  // when they are selected.
  if (c.CIDE.qBCProd.Sign() > 0) {
    if (has(TDetCombustivel::dc_qBCProd))
      r += "BASE DE CÁLCULO CIDE: " + DANFeMascara(c.CIDE.qBCProd, 4) + S;
    if (has(TDetCombustivel::dc_vAliqProd))
      r += "ALÍQUOTA CIDE: " + DANFeMascara(c.CIDE.vAliqProd, 4) + S;
    if (has(TDetCombustivel::dc_vCIDE)) r += "VALOR CIDE: " + DANFeMoeda(c.CIDE.vCIDE) + S;
  }
  // The pump readings appear whenever a nozzle number is given and have no option in
  // DetCombustiveis. The pump number is optional, so it alone is checked again.
  if (c.encerrante.nBico > 0) {
    r += "ENCERRANTE" + S;
    r += "BICO: " + std::to_string(c.encerrante.nBico) + S;
    if (c.encerrante.nBomba > 0) r += "BOMBA: " + std::to_string(c.encerrante.nBomba) + S;
    r += "TANQUE: " + std::to_string(c.encerrante.nTanque) + S;
    r += "NO INÍCIO: " + DANFeMascara(c.encerrante.vEncIni, 3) + S;
    r += "NO FINAL: " + DANFeMascara(c.encerrante.vEncFin, 3) + S;
  }
  return r;
}

std::string TZUZaNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem) const {
  // With no field selected the method ends before the opening separator is added, so the item text
  // gains nothing.
  if (!ItemValido(aNFE, inItem) || DetRastros.empty()) return {};
  const TRastroCollection& rs = aNFE.Det[inItem].Prod.rastro;
  if (rs.Count() == 0) return {};
  std::string S = SeparadorDetalhamentos();
  std::string r = S;
  for (const auto& x : rs) {
    if (DetRastros.count(TDetRastro::dr_nLote)) r += "LOTE: " + x.nLote + S;
    if (DetRastros.count(TDetRastro::dr_qLote)) r += "QTD: " + DANFeMascara(x.qLote, 2) + S;
    if (DetRastros.count(TDetRastro::dr_dFab)) r += "FAB: " + DANFeData(x.dFab) + S;
    if (DetRastros.count(TDetRastro::dr_dVal)) r += "VAL: " + DANFeData(x.dVal) + S;
    if (DetRastros.count(TDetRastro::dr_cAgreg) && !x.cAgreg.empty())
      r += "C.AGREGAÇÃO: " + x.cAgreg + S;
  }
  return r;
}

// Returns either an amount or a percentage, depending on ImprimeDescPorPercentual, so the caller
// must label the figure accordingly. A discount of 5 on 4 units at 10 gives 5 * 100 / 40 = 12.5.
// Requiring all three values to be positive also keeps the divisor from being zero.
TDecimal TZUZaNFeDANFEClass::ManterVDesc(const TDecimal& dvDesc, const TDecimal& dVUnCom,
                                         const TDecimal& dQCom) const {
  if (!ImprimeDescPorPercentual) return dvDesc;
  if (dvDesc.Sign() > 0 && dVUnCom.Sign() > 0 && dQCom.Sign() > 0)
    return (dvDesc * TDecimal(100)).Div(dVUnCom * dQCom, 10);
  return TDecimal(0);
}

namespace {
// Adds one reference to the list in R and writes a label only the first time it occurs. Two NF-e
// keys in a row give "NFe Ref.:(key1), (key2)", and a CT-e after them adds ", CTe Ref.:(key3)".
void Mesclar(std::string& R, const std::string& label, const std::string& detail) {
  if (R.empty())
    R = label;
  else if (R.find(label) != std::string::npos)
    R += ", ";
  else
    R += ", " + label;
  R += "(" + detail + ")";
}
}  // namespace

std::string TZUZaNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE) const {
  if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0) return {};
  std::string R;
  for (const auto& ref : aNFE.Ide.NFref) {
    // The tests in this loop are independent, not alternatives. Each kind of reference counts as
    // present by its own key field: the access key, the ECF model, the CNPJ or the note number.
    if (!ref.refNFe.empty()) {
      std::string k = SomenteNumeros(ref.refNFe);
      // The document model is the 21st and 22nd digit of the access key. The length check keeps
      // substr within the text; a shorter key gets no model and so the NFe label.
      std::string mod = k.size() >= 22 ? k.substr(20, 2) : std::string();
      std::string label = mod == "59" ? "CFe-SAT Ref.:" : mod == "65" ? "NFCe Ref.:" : "NFe Ref.:";
      Mesclar(R, label, ChaveAcessoEmGrupos(ref.refNFe));
    }
    if (!ref.refCTe.empty()) Mesclar(R, "CTe Ref.:", ChaveAcessoEmGrupos(ref.refCTe));
    if (ref.RefECF.modelo != TpcnECFModRef::ECFModRefVazio)
      Mesclar(R, "ECF Ref.:",
              "modelo: " + ECFModRefParaCodigo(ref.RefECF.modelo) + " ECF: " + ref.RefECF.nECF +
                  " COO: " + ref.RefECF.nCOO);
    if (!ref.RefNF.CNPJ.empty())
      Mesclar(R, "NF Ref.:",
              "série: " + std::to_string(ref.RefNF.serie) + " número: " +
                  std::to_string(ref.RefNF.nNF) + " emit: " + DANFeCNPJ(ref.RefNF.CNPJ) +
                  " modelo: " + std::to_string(ref.RefNF.modelo));
    if (ref.RefNFP.nNF > 0)
      Mesclar(R, "NFP Ref.:",
              "série: " + std::to_string(ref.RefNFP.serie) +
                  " número: " + std::to_string(ref.RefNFP.nNF) + " modelo: " + ref.RefNFP.modelo +
                  " emit: " + DANFeCNPJouCPF(ref.RefNFP.CNPJCPF) + " IE: " + ref.RefNFP.IE +
                  " UF: " + CodigoParaSiglaUF(ref.RefNFP.cUF));
  }
  // The separator is added only after real content, so a list with no usable reference leaves no
  // stray break.
  if (!R.empty()) R += SeparadorDetalhamentos();
  return R;
}

// Picks the notice by emission type and returns an empty text for types not listed. The semicolons
// become line breaks in ManterInformacoesDadosAdicionais.
std::string TZUZaNFeDANFEClass::ManterContingencia(const TNFe& aNFE) const {
  switch (aNFE.Ide.tpEmis) {
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teSCAN:
    case TpcnTipoEmissao::teFSDA:
    case TpcnTipoEmissao::teSVCAN:
    case TpcnTipoEmissao::teSVCRS:
    case TpcnTipoEmissao::teSVCSP:
    case TpcnTipoEmissao::teOffLine:
      return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;";
    case TpcnTipoEmissao::teDPEC: {
      // A missing date or reason becomes a blank, so both labels still appear in the DPEC notice.
      std::string dh = aNFE.Ide.dhCont.IsZero() ? " " : DANFeDataHora(aNFE.Ide.dhCont);
      std::string j = aNFE.Ide.xJust.empty() ? " " : aNFE.Ide.xJust;
      return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
             "BRASIL;"
             "DATA/HORA INÍCIO: " +
             dh + ";MOTIVO CONTINGÊNCIA: " + j + ";";
    }
    default:
      return {};
  }
}

// Gives the tax share of the totals for the chosen mode: taxes of 18 give 18 on products of 100
// and 15 on a note value of 120. A total that is not positive gives 0 instead of a division by
// zero. In ptPersonalizado mode the three arguments are ignored and the stored percentage is
// returned.
TDecimal TZUZaNFeDANFEClass::ManterVTribPerc(const TDecimal& dVTotTrib, const TDecimal& dVProd,
                                             const TDecimal& dVNF) const {
  switch (FTributosPercentual) {
    case TpcnPercentualTributos::ptValorProdutos:
      return dVProd.Sign() > 0 ? (dVTotTrib * TDecimal(100)).Div(dVProd, 10) : TDecimal(0);
    case TpcnPercentualTributos::ptValorNF:
      return dVNF.Sign() > 0 ? (dVTotTrib * TDecimal(100)).Div(dVNF, 10) : TDecimal(0);
    case TpcnPercentualTributos::ptPersonalizado:
      return TDecimal::FromDouble(FTributosPercentualPersonalizado, 10);
  }
  return TDecimal(0);
}

// Only idaiComValor looks at the value; the other two modes give the same answer for any amount.
bool TZUZaNFeDANFEClass::ManterColunaDesconto(const TDecimal& Value) const {
  switch (ImprimeDescAcrescItem) {
    case TpcnImprimeDescAcrescItem::idaiSempre:
      return true;
    case TpcnImprimeDescAcrescItem::idaiNunca:
      return false;
    case TpcnImprimeDescAcrescItem::idaiComValor:
      return Value.Sign() > 0;
  }
  return true;
}

std::string TZUZaNFeDANFEClass::ManterProtocolo(const TNFe& aNFE) const {
  // The protocol is added only for these two contingency types, and only once the note carries
  // status 100, use authorised.
  if ((aNFE.Ide.tpEmis == TpcnTipoEmissao::teContingencia ||
       aNFE.Ide.tpEmis == TpcnTipoEmissao::teFSDA) &&
      aNFE.procNFe.cStat == 100)
    return "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + aNFE.procNFe.nProt + " " +
           DANFeDataHora(aNFE.procNFe.dhRecbto) + ";";
  return {};
}

std::string TZUZaNFeDANFEClass::ManterSuframa(const TNFe& aNFE) const {
  if (!aNFE.Dest.ISUF.empty() && ExibeDadosInscricaoSuframa)
    return "INSCRIÇÃO SUFRAMA: " + aNFE.Dest.ISUF + ";";
  return {};
}

std::string TZUZaNFeDANFEClass::ManterPagamentos(const TNFe& aNFE) const {
  // Returning early on an empty list means R always holds the opening bracket by the time the
  // closing one is added.
  if (ExibeCampoDePagamento != TpcnInformacoesDePagamento::eipAdicionais || aNFE.pag.Count() == 0)
    return {};
  std::string R;
  for (const auto& p : aNFE.pag) {
    std::string item = FormaPagamentoParaDescricao(p.tPag, p.xPag) + " R$" + DANFeMoeda(p.vPag);
    if (R.empty())
      R = "Pagamento(s): (" + item;
    else
      R += ", " + item;
  }
  return R + ")" + SeparadorDetalhamentos();
}

// The order of the calls is the order on the page. The replacement comes last and covers the
// joined text, so a semicolon in the note's own free text also starts a new line: "INSCRIÇÃO
// SUFRAMA: 123;" ends its line there.
std::string TZUZaNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE) const {
  std::string r = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) +
                  ManterDocreferenciados(aNFE) + ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE) +
                  ManterProcreferenciado(aNFE) + ManterInfContr(aNFE) + ManterInfCompl(aNFE) +
                  ManterContingencia(aNFE);
  return SubstituirTodos(r, ";", "\r\n");
}
