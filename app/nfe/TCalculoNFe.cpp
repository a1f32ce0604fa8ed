/*
 * Calculates the taxes of a Brazilian electronic invoice (NF-e), item by item, and then its
 * totals. CalculandoTotais writes shares, bases and taxes into each item, SomaItensNFe adds the
 * items up, and GravaTotalNF copies the sums to the invoice and works out its final value; they
 * have to run in that order. Within an item the order matters too: discount and charges come
 * first, then IPI, then ICMS, then PIS and COFINS, as later steps read what earlier ones wrote.
 * The ICMS rules sit in TRegras, which picks one by CSOSN or by CST depending on the company's tax
 * regime.
 */
#include "app/nfe/TCalculoNFe.h"

#include <algorithm>
#include <cctype>

#include "app/core/acClassUtils.h"

namespace {

bool Sim(const std::string& flag) { return flag == "S"; }

bool Um(const std::string& codigo, std::initializer_list<const char*> lista) {
  return std::any_of(lista.begin(), lista.end(), [&](const char* c) { return codigo == c; });
}

// Strips spaces at both ends, so " 00 " matches "00"; a blank code becomes the empty string, which
// matches no rule.
std::string Codigo(const std::string& texto) {
  auto i = texto.find_first_not_of(' ');
  if (i == std::string::npos) return "";
  auto f = texto.find_last_not_of(' ');
  return texto.substr(i, f - i + 1);
}

// Two families of rounding: R2 and R3 use TDecimal's Round, K2 and K4 use kvRoundTo, whose
// argument is a power of ten (-2 keeps two places). Check ties before exchanging one for the other
// in a rule, as a cent may move.
TDecimal R2(const TDecimal& v) { return v.Round(2); }
TDecimal R3(const TDecimal& v) { return v.Round(3); }
TDecimal K2(const TDecimal& v) { return TacUtils::kvRoundTo(-2, v); }
TDecimal K4(const TDecimal& v) { return TacUtils::kvRoundTo(-4, v); }
// Leaves the result unrounded, so each rule decides where rounding happens: 200 at 18 gives 36.
TDecimal Pct(const TDecimal& v, const TDecimal& taxa) { return v * taxa / TDecimal(100); }

// Names the quantity in the message, so the operator learns which rate caused the zero divisor.
TDecimal Dividir(const TDecimal& a, const TDecimal& b, const char* oQue) {
  if (b.IsZero()) throw ECalculoNFe(std::string("Divisão por zero ao calcular ") + oQue + ".");
  return a / b;
}

// What the rules of one item see of the invoice, the operation and the company.
struct TRegras {
  // Everything is held by reference: the object must not outlive the call that builds it, and each
  // rule writes straight into the caller's item.
  const TNFCalculo& nf;
  TItemCalculoNFe& it;
  const TOperacaoCalculoNFe& of;
  const TContextoCalculoNFe& ctx;
  const TFontesAliquotasNFe& fontes;
  // Filled by AdicoesImportacao for rules "10" and "70" and read by CST10 when it builds the ST
  // base per unit. It starts at zero for each item, so one item's import amounts can't reach the
  // next.
  TDecimal& somaImportacao;

  // The rate sources are optional callbacks. An unset one counts as a zero rate, or as no state
  // rule in TributacaoUF, so the calculation runs without them.
  TDecimal AliqProdFCP(const std::string& uf) const {
    return fontes.getAliqProdFCP ? fontes.getAliqProdFCP(it.NFPROD_FK_PRODUTO, uf) : TDecimal();
  }
  TDecimal PFCP(const std::string& uf) const {
    return fontes.getPFCP ? fontes.getPFCP(uf) : TDecimal();
  }
  std::optional<TTributacaoUFCalculo> TributacaoUF() const {
    if (!fontes.CarregaTributacaoUF) return std::nullopt;
    return fontes.CarregaTributacaoUF(it.PROD_FK_NCM, nf.NF_DEST_UF);
  }
  std::string UFFcp() const {
    return nf.NF_DEST_UF != ctx.ufEmpresa ? nf.NF_DEST_UF : ctx.ufEmpresa;
  }
  // The product's own rate for the state wins; a zero there means "not set" and falls back to the
  // state's general rate.
  TDecimal TaxaFCP(const std::string& uf) const {
    TDecimal t = AliqProdFCP(uf);
    return t.IsZero() ? PFCP(uf) : t;
  }
  bool Importacao() const { return of.OF_NF_IMPORT_EXPORT == "S" && of.OF_TIPO_OPERACAO == "E"; }
  // The Simples rules take the invoice's operation type.
  bool ImportacaoSimples() const {
    return of.OF_NF_IMPORT_EXPORT == "S" && nf.NF_TIPO_OPERACAO == "E";
  }
  bool Suframa() const { return Sim(of.OF_NF_ZONA_FRANCA_MANAUS); }

  // The base the operator typed: kept apart so that a reduction does not compound pass by pass.
  TDecimal BaseInformada() {
    // The first call saves the typed base and later calls restore it. With 1000 typed and a 20%
    // reduction the item ends at 800; the next pass starts from 1000 again and gives 800, not 640.
    // A newly typed base takes effect only once the saved one has been cleared.
    if (!it.NFPROD_ICMS_BASE_INFORMADA) it.NFPROD_ICMS_BASE_INFORMADA = it.NFPROD_ICMS_BASE.Valor();
    it.NFPROD_ICMS_BASE = *it.NFPROD_ICMS_BASE_INFORMADA;
    return it.NFPROD_ICMS_BASE;
  }

  // Starts from the item total and applies what the operation's flags ask for. With a total of
  // 1000, discount 50, freight 30 and IPI 100, all flags on, the base is 1080. `sempreIPI` adds
  // IPI even when the sale isn't flagged as one to a final consumer.
  TDecimal BaseOperacao(bool sempreIPI = false) const {
    TDecimal b = it.NFPROD_VALOR_TOTAL;
    if (Sim(of.OF_BASE_ICMS_DESCONTO)) b -= it.NFPROD_NF_VALOR_DESCONTO;
    if (Sim(of.OF_BASE_ICMS_FRETE)) b += it.NFPROD_VALOR_FRETE;
    if (Sim(of.OF_BASE_ICMS_SEGURO)) b += it.NFPROD_VALOR_SEGURO;
    if (Sim(of.OF_BASE_ICMS_DESP_ACESS)) b += it.NFPROD_VALOR_DESP_ACESS;
    if (sempreIPI || Sim(of.OF_NF_VENDA_CONSUMIDOR_FINAL))
      b += it.NFPROD_VALOR_IPI + it.NFPROD_IPI_TOTAL_UND_TRIB;
    return b;
  }
  // Differs from BaseOperacao in two ways: the discount is taken off whatever the flag says, and
  // IPI charged per unit is not added.
  TDecimal BaseOperacaoSimples() const {
    TDecimal b = it.NFPROD_VALOR_TOTAL - it.NFPROD_NF_VALOR_DESCONTO;
    if (it.NFPROD_VALOR_FRETE > 0 && Sim(of.OF_BASE_ICMS_FRETE)) b += it.NFPROD_VALOR_FRETE;
    if (it.NFPROD_VALOR_DESP_ACESS > 0 && Sim(of.OF_BASE_ICMS_DESP_ACESS))
      b += it.NFPROD_VALOR_DESP_ACESS;
    if (it.NFPROD_VALOR_SEGURO > 0 && Sim(of.OF_BASE_ICMS_SEGURO)) b += it.NFPROD_VALOR_SEGURO;
    if (Sim(of.OF_NF_VENDA_CONSUMIDOR_FINAL)) b += it.NFPROD_VALOR_IPI;
    return b;
  }

  TDecimal Fator() const { return FatorImportacao(it.NFPROD_ALIQ_ICMS); }

  // The additions of the import gross-up for `regra` ("00", "10", "20", "30", "70", "SN").
  TDecimal AdicoesImportacao(const std::string& regra, TDecimal base) {
    const bool frete = Sim(of.OF_BASE_ICMS_FRETE);
    if (regra == "SN") {
      base += it.NFPROD_VALOR_IPI;
    } else {
      base += it.NFPROD_VALOR_IPI + it.NFPROD_IPI_TOTAL_UND_TRIB;
    }
    // ICMS is calculated before the PIS and COFINS step, so these are the amounts the item already
    // carried. ZeraColunasItem doesn't clear them, and for import operations the later step leaves
    // them alone.
    if (Sim(nf.NF_IMP_CALC_ICMS_PIS_COF)) base += it.NFPROD_VALOR_PIS + it.NFPROD_VALOR_COFINS;
    if (regra == "00") {
      if (it.NFPROD_IMP_IMPORTACAO > 0) base += it.NFPROD_IMP_IMPORTACAO;
      if (it.NFPROD_IMP_DESP_ADUANEIRAS > 0 && Sim(of.OF_BASE_ICMS_DESP_ACESS))
        base += it.NFPROD_IMP_DESP_ADUANEIRAS;
    } else if (regra == "10" || regra == "70" || regra == "SN") {
      // Customs expenses count once: they are part of the customs value, freight flag or not.
      base += it.NFPROD_IMP_IMPORTACAO + it.NFPROD_IMP_DESP_ADUANEIRAS;
    } else {  // "20", "30"
      if (it.NFPROD_IMP_DESP_ADUANEIRAS > 0 && frete) base += it.NFPROD_IMP_DESP_ADUANEIRAS;
    }
    if (regra == "SN") {
      base += it.NFPROD_IMP_AFRMM;
    } else if (it.NFPROD_IMP_AFRMM > 0 && frete) {
      base += it.NFPROD_IMP_AFRMM;
    }
    // A side effect besides the returned base: CST10 needs this sum later, so the gross-up has to
    // run before its ST base is built.
    if (regra == "10" || regra == "70")
      somaImportacao = it.NFPROD_IMP_IMPORTACAO + it.NFPROD_IMP_DESP_ADUANEIRAS;
    return base;
  }
  // Makes the tax part of its own base. With 820 at 18% the factor is 0.82 and the base becomes
  // 1000; the tax is then 180, and 1000 less 180 is the 820 it started from. A rate of 100% gives
  // a zero factor and raises ECalculoNFe.
  void GrossUp(const std::string& regra) {
    TDecimal base = AdicoesImportacao(regra, it.NFPROD_ICMS_BASE);
    it.NFPROD_ICMS_BASE =
        Dividir(base, Fator(), "o fator de importação (alíquota de ICMS de 100%)");
  }

  // Reads the ICMS base as it stands at the moment of the call, so moving the call before or after
  // a gross-up or reduction changes the result. With a zero rate only the percentage is written,
  // and base and value keep what they held.
  void FCPProprio() {
    it.NFPROD_PERC_FCP = TaxaFCP(UFFcp());
    if (it.NFPROD_PERC_FCP > 0) {
      it.NFPROD_FCP_BASE = it.NFPROD_ICMS_BASE.Valor();
      it.NFPROD_VALOR_FCP = R2(Pct(it.NFPROD_FCP_BASE, it.NFPROD_PERC_FCP));
    }
  }

  // Has to run after the rule itself, because it overwrites its results. The ICMS becomes a
  // discount and is taken off the ST: a total of 1000 at 7%, margin 40% and internal rate 18%
  // gives a discount of 70, an ST base of 1400 and ST of 252 - 70 = 182. The item's own ICMS ends
  // at zero.
  void PassoSuframa(bool arredondaBaseST) {
    if (!Suframa()) return;
    it.NFPROD_REDUCAO_ICMS = 0;
    it.NFPROD_NF_VALOR_DESCONTO = Pct(it.NFPROD_VALOR_TOTAL, it.NFPROD_ALIQ_ICMS);
    TDecimal s = it.NFPROD_VALOR_TOTAL + it.NFPROD_VALOR_IPI + it.NFPROD_IPI_TOTAL_UND_TRIB;
    TDecimal st = s + Pct(s, it.NFPROD_IVA);
    it.NFPROD_ST_BASE = arredondaBaseST ? K2(st) : st;
    it.NFPROD_VALOR_ST = Pct(it.NFPROD_ST_BASE, it.NFPROD_ALIQ_INTERNA) -
                         Pct(it.NFPROD_VALOR_TOTAL, it.NFPROD_ALIQ_ICMS);
    it.NFPROD_VALOR_ICMS = 0;
    it.NFPROD_ICMS_BASE = 0;
  }

  void ZeraRetidos() {
    it.NFPROD_BASE_ST_RETIDO = 0;
    it.NFPROD_PERC_ST_RETIDO = 0;
    it.NFPROD_VR_ICMS_SUBSTITUTO = 0;
    it.NFPROD_VR_ICMS_ST_RETIDO = 0;
    it.NFPROD_FCP_RETIDO_BASE = 0;
    it.NFPROD_FCP_RETIDO_PERC = 0;
    it.NFPROD_FCP_RETIDO_VALOR = 0;
  }
  // Leaves the FCP-ST value and the withheld columns alone; a rule that needs those cleared does
  // it separately.
  void ZeraICMSeFCP() {
    it.NFPROD_ICMS_BASE = 0;
    it.NFPROD_VALOR_ICMS = 0;
    it.NFPROD_ST_REDUC_BASE = 0;
    it.NFPROD_ST_BASE = 0;
    it.NFPROD_VALOR_ST = 0;
    it.NFPROD_FCP_BASE = 0;
    it.NFPROD_FCP_BASE_ST = 0;
    it.NFPROD_FCP_PRECT_ST = 0;
    it.NFPROD_PERC_FCP = 0;
    it.NFPROD_VALOR_FCP = 0;
  }
  // The base of the rule: built from the operation, or the typed one (modality "T").
  bool BaseDigitada() const { return it.NFPROD_MOD_BASE_ICMS == "T"; }

  // ---- Simples Nacional, by CSOSN ----
  void CSOSN() {
    // A code that matches no branch leaves the item unchanged.
    const std::string c = Codigo(it.NFPROD_CSOSN);
    if (c == "101") {
      it.NFPROD_VALOR_SIMPLES = Pct(it.NFPROD_VALOR_TOTAL, it.NFPROD_ALIQ_SIMPLES);
      it.NFPROD_ICMS_BASE = 0;
      it.NFPROD_ALIQ_ICMS = 0;
      ZeraRetidos();
    } else if (Um(c, {"102", "103", "300", "400", "500"})) {
      it.NFPROD_VALOR_SIMPLES = 0;
      it.NFPROD_ALIQ_SIMPLES = 0;
      it.NFPROD_ALIQ_ICMS = 0;
      it.NFPROD_VALOR_ICMS = 0;
      it.NFPROD_ICMS_BASE = 0;
      // Code 500 keeps the amounts withheld earlier; the other codes of this group clear them.
      if (c != "500") ZeraRetidos();
    } else if (Um(c, {"201", "202", "203"})) {
      ZeraRetidos();
      if (!BaseDigitada()) {
        it.NFPROD_ICMS_BASE = BaseOperacaoSimples();
      } else {
        BaseInformada();
      }
      if (ImportacaoSimples()) GrossUp("SN");
      it.NFPROD_VALOR_ICMS = R2(Pct(it.NFPROD_ICMS_BASE, it.NFPROD_ALIQ_ICMS));
      // The modality decides what NFPROD_IVA means. Here it acts as an amount per unit: 10 units
      // at 15.00 give 150, a 10% reduction leaves an ST base of 135, and 18% of that is 24.30
      // before the item's own ICMS is deducted.
      if (it.NFPROD_MOD_BASE_ICMS != "V") {
        TDecimal r = K4(it.NFPROD_ST_REDUC_BASE / TDecimal(100));
        TDecimal g = K4(it.NFPROD_QUANTIDADE * it.NFPROD_IVA);
        it.NFPROD_ST_BASE = g - r * g;
        it.NFPROD_VALOR_ST =
            K4(Pct(it.NFPROD_ST_BASE, it.NFPROD_ALIQ_INTERNA)) - it.NFPROD_VALOR_ICMS;
      } else {
        // With modality "V" the margin is a percentage. An ICMS base of 1000 plus IPI 100 at 40%
        // gives an ST base of 1540; 18% of it is 277.20, and deducting own ICMS of 180 leaves ST
        // of 97.20.
        TDecimal s = it.NFPROD_ICMS_BASE + it.NFPROD_VALOR_IPI;
        it.NFPROD_ST_BASE = s + Pct(s, it.NFPROD_IVA);
        it.NFPROD_VALOR_ST = Pct(it.NFPROD_ST_BASE, it.NFPROD_ALIQ_INTERNA) - it.NFPROD_VALOR_ICMS;
      }
      FCPProprio();
    } else if (c == "900") {
      ZeraRetidos();
      // A typed base (modality "T" or "M") gets no FCP here. For a built base, FCP is calculated
      // before the import gross-up and the reduction, so it rests on the plain operation base.
      if (it.NFPROD_MOD_BASE_ICMS != "T" && it.NFPROD_MOD_BASE_ICMS != "M") {
        it.NFPROD_ICMS_BASE = BaseOperacaoSimples();
        FCPProprio();
      } else {
        BaseInformada();
      }
      if (ImportacaoSimples()) GrossUp("SN");
      if (it.NFPROD_ALIQ_ICMS <= 0) {
        it.NFPROD_ICMS_BASE = 0;
        it.NFPROD_VALOR_ICMS = 0;
      } else {
        it.NFPROD_ICMS_BASE =
            it.NFPROD_ICMS_BASE - Pct(it.NFPROD_ICMS_BASE, it.NFPROD_REDUCAO_ICMS);
        it.NFPROD_VALOR_ICMS = R2(Pct(it.NFPROD_ICMS_BASE, it.NFPROD_ALIQ_ICMS));
      }
      it.NFPROD_VALOR_SIMPLES = 0;
      it.NFPROD_ALIQ_SIMPLES = 0;
    }
  }

  // ---- regime normal, by CST ----
  void InicioST() {
    ZeraRetidos();
    it.NFPROD_ST_BASE = 0;
    it.NFPROD_VALOR_ST = 0;
  }
  // Step 1 of most rules: the operation base, or the typed one.
  void BaseDaRegra(bool sempreIPI = false) {
    if (!BaseDigitada()) {
      it.NFPROD_ICMS_BASE = BaseOperacao(sempreIPI);
    } else {
      BaseInformada();
    }
  }

  // Chooses the rule by the trimmed code, and a code not listed leaves the item as it is. Branches
  // that tax the item settle NFPROD_ICMS_BASE first, because the tax, the ST and the FCP are all
  // derived from it.
  void CST() {
    const std::string c = Codigo(it.NFPROD_CST_ICMS);
    if (c == "00") {
      InicioST();
      // Only a built base goes through the import gross-up and the FCP step; a typed one is simply
      // multiplied by the rate.
      if (!BaseDigitada()) {
        it.NFPROD_ICMS_BASE = BaseOperacao();
        if (Importacao()) GrossUp("00");
        FCPProprio();
        it.NFPROD_VALOR_ICMS = R2(Pct(it.NFPROD_ICMS_BASE, it.NFPROD_ALIQ_ICMS));
      } else {
        it.NFPROD_VALOR_ICMS = Pct(BaseInformada(), it.NFPROD_ALIQ_ICMS);
      }
    } else if (c == "10") {
      InicioST();
      // CST10 returns from several places, so the free-zone step stands outside it and applies to
      // every path.
      CST10();
      PassoSuframa(true);
    } else if (c == "20") {
      InicioST();
      BaseDaRegra();
      if (Importacao()) {
        TDecimal base = AdicoesImportacao("20", it.NFPROD_ICMS_BASE);
        // "SC" divides by the full-rate factor, other values by one that allows for the reduction.
        // At 18% with a 50% reduction the second divisor is (100 - 0.18 * 50) / 100 = 0.91: 910
        // becomes 1000, is reduced to 500 and bears 90 of tax, and 910 + 90 is 1000 again.
        if (of.OF_UF_TIPO_RED_IMPORTACAO == "SC") {
          base = Dividir(base, Fator(), "o fator de importação (alíquota de ICMS de 100%)");
        } else {
          TDecimal d = (TDecimal(100) - it.NFPROD_ALIQ_ICMS / TDecimal(100) *
                                            (TDecimal(100) - it.NFPROD_REDUCAO_ICMS)) /
                       TDecimal(100);
          base = Dividir(base, d, "o fator de importação com redução");
        }
        it.NFPROD_ICMS_BASE = base;
      }
      // The reduction comes after the gross-up, since both divisors yield the unreduced base.
      it.NFPROD_ICMS_BASE = it.NFPROD_ICMS_BASE - Pct(it.NFPROD_ICMS_BASE, it.NFPROD_REDUCAO_ICMS);
      it.NFPROD_VALOR_ICMS = R2(Pct(it.NFPROD_ICMS_BASE, it.NFPROD_ALIQ_ICMS));
      FCPProprio();
    } else if (c == "30") {
      InicioST();
      BaseDaRegra();
      // The gross-up divides by the factor like every other rule.
      if (Importacao()) GrossUp("30");
      it.NFPROD_VALOR_ICMS = R2(Pct(it.NFPROD_ICMS_BASE, it.NFPROD_ALIQ_ICMS));
      // Kept aside because this rule only needs the item's own ICMS to work out the ST; the base
      // and value on the item are zeroed at the end.
      const TDecimal base = it.NFPROD_ICMS_BASE;
      auto regra = TributacaoUF();
      TDecimal proprio;
      // With "T" the margin is an amount per unit, and charges, PIS and COFINS are added to it.
      // Otherwise it is a percentage on base plus IPI.
      if (regra && regra->TRIBUF_TIPO_ST == "T") {
        it.NFPROD_ST_BASE = it.NFPROD_QUANTIDADE * it.NFPROD_IVA + it.NFPROD_VALOR_IPI +
                            it.NFPROD_IPI_TOTAL_UND_TRIB + it.NFPROD_VALOR_FRETE +
                            it.NFPROD_VALOR_SEGURO + it.NFPROD_VALOR_DESP_ACESS +
                            it.NFPROD_VALOR_PIS + it.NFPROD_VALOR_COFINS -
                            it.NFPROD_NF_VALOR_DESCONTO;
        proprio = K2(it.NFPROD_ALIQ_ICMS / TDecimal(100) *
                     (base + it.NFPROD_IPI_TOTAL_UND_TRIB + it.NFPROD_VALOR_IPI));
      } else {
        TDecimal s = base + it.NFPROD_VALOR_IPI + it.NFPROD_IPI_TOTAL_UND_TRIB;
        proprio = K2(Pct(base, it.NFPROD_ALIQ_ICMS));
        it.NFPROD_ST_BASE = s + Pct(s, it.NFPROD_IVA);
      }
      it.NFPROD_VALOR_ST = Pct(it.NFPROD_ST_BASE, it.NFPROD_ALIQ_INTERNA) - proprio;
      PassoSuframa(false);
      // Clearing has to wait until the ST has been derived from the own ICMS. FCP-ST follows
      // PassoSuframa because that step may replace the ST base it is charged on.
      it.NFPROD_ICMS_BASE = 0;
      it.NFPROD_VALOR_ICMS = 0;
      it.NFPROD_FCP_PRECT_ST = TaxaFCP(UFFcp());
      if (it.NFPROD_FCP_PRECT_ST > 0) {
        it.NFPROD_FCP_BASE_ST = it.NFPROD_ST_BASE.Valor();
        it.NFPROD_VALOR_FCP_ST = R2(Pct(it.NFPROD_FCP_BASE_ST, it.NFPROD_FCP_PRECT_ST));
      }
    } else if (Um(c, {"40", "41", "50", "51", "90"})) {
      // Only purpose "1", a normal invoice, is cleared; with any other purpose the item keeps the
      // amounts it arrived with.
      if (nf.NF_FINALIDADE_NFE == "1") {
        ZeraICMSeFCP();
        it.NFPROD_VALOR_FCP_ST = 0;
        ZeraRetidos();
      }
    } else if (c == "60") {
      // The withheld columns are deliberately left out of this clearing, so tax retained earlier
      // stays on the item.
      ZeraICMSeFCP();
    } else if (c == "70") {
      // An item with an average load is left exactly as it came, including its ST columns.
      if (!it.NFPROD_CARGA_MEDIA.Valor().IsZero()) return;
      InicioST();
      it.NFPROD_ICMS_BASE = BaseOperacao();
      if (Importacao()) GrossUp("70");
      // Keeps the unreduced base, on which the ST rests unless the state's rule is "T". With 1000,
      // a 20% reduction, 18% for both rates and a 40% margin, own ICMS is 144 on 800, the ST base
      // is 1400 and the ST is 252 - 144 = 108.
      const TDecimal u = it.NFPROD_ICMS_BASE;
      it.NFPROD_ICMS_BASE = it.NFPROD_ICMS_BASE - Pct(it.NFPROD_ICMS_BASE, it.NFPROD_REDUCAO_ICMS);
      it.NFPROD_VALOR_ICMS = Pct(it.NFPROD_ICMS_BASE, it.NFPROD_ALIQ_ICMS);
      auto regra = TributacaoUF();
      TDecimal s = (regra && regra->TRIBUF_TIPO_ST == "T")
                       ? it.NFPROD_ICMS_BASE + it.NFPROD_VALOR_IPI
                       : u + it.NFPROD_VALOR_IPI + it.NFPROD_IPI_TOTAL_UND_TRIB;
      it.NFPROD_ST_BASE = s + Pct(s, it.NFPROD_IVA);
      it.NFPROD_VALOR_ST = Pct(it.NFPROD_ST_BASE, it.NFPROD_ALIQ_INTERNA) - it.NFPROD_VALOR_ICMS;
      FCPProprio();
      if (it.NFPROD_PERC_FCP > 0) {
        it.NFPROD_FCP_BASE_ST = it.NFPROD_ST_BASE.Valor();
        it.NFPROD_FCP_PRECT_ST = it.NFPROD_PERC_FCP.Valor();
        TDecimal v = R2(Pct(it.NFPROD_FCP_BASE_ST, it.NFPROD_FCP_PRECT_ST));
        // Within the same state the item's own FCP is deducted: 2% of an ST base of 1400 is 28,
        // less 16 on an own base of 800, leaves 12. Across states the full 28 stands.
        it.NFPROD_VALOR_FCP_ST = nf.NF_DEST_UF != ctx.ufEmpresa ? v : v - it.NFPROD_VALOR_FCP;
      }
    }
  }

  // Tries three cases in order, and the first that fits settles the item: average load in MT, then
  // same state or no final consumer, then a final consumer in another state. Only the second one
  // calculates FCP-ST.
  void CST10() {
    const TDecimal taxaST = TDecimal::FromString("0.075");
    // a. average load
    if (nf.NF_DEST_UF == "MT" && it.NFPROD_CARGA_MEDIA > 0) {
      it.NFPROD_REDUCAO_ICMS = 0;
      if (!BaseDigitada()) {
        it.NFPROD_ICMS_BASE = K2(it.NFPROD_VALOR_TOTAL - it.NFPROD_NF_VALOR_DESCONTO);
      } else {
        BaseInformada();
      }
      const TDecimal base = it.NFPROD_ICMS_BASE;
      it.NFPROD_VALOR_ICMS = ctx.ufEmpresa != "MT" ? Pct(base, it.NFPROD_ALIQ_ICMS)
                                                   : Pct(base, it.NFPROD_ALIQ_INTERNA);
      if (nf.NF_DEST_REGIME_TRIBUTARIO == "S") {
        // The ST is a flat 7.5% of the base, and the ST base is worked back from it so that base
        // times rate less ICMS gives the same ST. For 1000 with ICMS of 120: ST 75, base 195 /
        // 0.075 = 2600.
        it.NFPROD_VALOR_ST = base * taxaST;
        it.NFPROD_ST_BASE = (it.NFPROD_VALOR_ICMS + it.NFPROD_VALOR_ST) / taxaST;
      } else {
        const TDecimal v = it.NFPROD_VALOR_TOTAL + it.NFPROD_VALOR_IPI;
        const TDecimal c = it.NFPROD_CARGA_MEDIA / TDecimal(100);
        const TDecimal interna = it.NFPROD_ALIQ_INTERNA / TDecimal(100);
        // The ST is the average load applied to total plus IPI, and its base is again worked
        // backwards. With 1000, a load of 10%, ICMS of 120 and an internal rate of 17%, the ST is
        // 100 and the base 220 / 0.17 = 1294.12. A zero internal rate raises an error. The two
        // branches round at different points.
        if (ctx.ufEmpresa != "MT") {
          it.NFPROD_ST_BASE = K2(Dividir(it.NFPROD_VALOR_ICMS + K2(c * K2(v)), interna,
                                         "a carga média (alíquota interna zero)"));
          it.NFPROD_VALOR_ST = c * v;
        } else {
          it.NFPROD_ST_BASE = K2(Dividir(it.NFPROD_VALOR_ICMS + c * K2(v), interna,
                                         "a carga média (alíquota interna zero)"));
          it.NFPROD_VALOR_ST = K2(c * v);
        }
      }
      return;
    }
    // b. same state, or not a sale to a final consumer
    if (nf.NF_DEST_UF == ctx.ufEmpresa || !Sim(of.OF_NF_VENDA_CONSUMIDOR_FINAL)) {
      it.NFPROD_ST_REDUC_BASE = 0;
      BaseDaRegra();
      if (Importacao()) GrossUp("10");
      const TDecimal base = it.NFPROD_ICMS_BASE;
      it.NFPROD_VALOR_ICMS = K2(Pct(base, it.NFPROD_ALIQ_ICMS));
      if (nf.NF_DEST_UF == "MT" && nf.NF_DEST_REGIME_TRIBUTARIO == "S") {
        it.NFPROD_VALOR_ST = base * taxaST;
        it.NFPROD_ST_BASE = (it.NFPROD_VALOR_ICMS + it.NFPROD_VALOR_ST) / taxaST;
      } else {
        // Unless the operation uses "T", the margin is a percentage: 1000 plus IPI 50 gives 1050,
        // with 40% it is 1470, and 18% less own ICMS of 180 leaves 264.60 - 180 = 84.60. With "T"
        // it is an amount per unit plus the charges, including the import sum that the gross-up
        // above has just stored.
        if (of.OF_ICMS_TIPO_ST != "T") {
          it.NFPROD_ST_BASE = K2(base + it.NFPROD_VALOR_IPI + it.NFPROD_IPI_TOTAL_UND_TRIB);
          it.NFPROD_ST_BASE = K2(it.NFPROD_ST_BASE + Pct(it.NFPROD_ST_BASE, it.NFPROD_IVA));
        } else {
          it.NFPROD_ST_BASE =
              K2(K2(it.NFPROD_QUANTIDADE * it.NFPROD_IVA) + it.NFPROD_VALOR_IPI +
                 it.NFPROD_IPI_TOTAL_UND_TRIB + it.NFPROD_VALOR_FRETE + it.NFPROD_VALOR_SEGURO +
                 it.NFPROD_VALOR_DESP_ACESS + it.NFPROD_VALOR_PIS + it.NFPROD_VALOR_COFINS +
                 somaImportacao - it.NFPROD_NF_VALOR_DESCONTO);
        }
        it.NFPROD_VALOR_ST = K2(Pct(K2(it.NFPROD_ST_BASE), it.NFPROD_ALIQ_INTERNA));
        it.NFPROD_VALOR_ST = K2(it.NFPROD_VALOR_ST - it.NFPROD_VALOR_ICMS);
      }
      // FCP-ST
      it.NFPROD_PERC_FCP = 0;
      it.NFPROD_FCP_BASE = 0;
      it.NFPROD_VALOR_FCP = 0;
      it.NFPROD_FCP_PRECT_ST = TaxaFCP(nf.NF_DEST_UF);
      if (it.NFPROD_FCP_PRECT_ST > 0) {
        it.NFPROD_FCP_BASE_ST = it.NFPROD_ST_BASE.Valor();
        TDecimal v = R2(Pct(it.NFPROD_FCP_BASE_ST, it.NFPROD_FCP_PRECT_ST));
        if (nf.NF_DEST_UF != ctx.ufEmpresa) {
          it.NFPROD_VALOR_FCP_ST = v;
        } else {
          // Only the product's own FCP rate is deducted here, without the fallback to the state's
          // rate. With an ST base of 1400 and an own base of 1000, both at 2%, the result is 28 -
          // 20 = 8; if the 2% comes from the state's rate alone, it stays 28.
          TDecimal proprio = R2(Pct(base, AliqProdFCP(ctx.ufEmpresa)));
          it.NFPROD_VALOR_FCP_ST = v - proprio;
        }
      }
      return;
    }
    // c. sale to a final consumer in another state
    it.NFPROD_ST_REDUC_BASE = 0;
    BaseDaRegra(true);
    const TDecimal base = it.NFPROD_ICMS_BASE;
    const TDecimal d = it.NFPROD_ALIQ_ICMS - it.NFPROD_ALIQ_INTERNA;
    // Without "T" the margin on the item itself is set to zero and the ST base equals the
    // operation base, IPI included.
    if (of.OF_ICMS_TIPO_ST != "T") {
      it.NFPROD_IVA = 0;
      it.NFPROD_ST_BASE = base;
    } else {
      it.NFPROD_ST_BASE =
          K2(K2(it.NFPROD_IVA) * ArredondaPar(it.NFPROD_QUANTIDADE, 2) + it.NFPROD_VALOR_IPI +
             it.NFPROD_IPI_TOTAL_UND_TRIB + it.NFPROD_VALOR_FRETE + it.NFPROD_VALOR_SEGURO +
             it.NFPROD_VALOR_DESP_ACESS + it.NFPROD_VALOR_PIS + it.NFPROD_VALOR_COFINS -
             it.NFPROD_NF_VALOR_DESCONTO);
    }
    it.NFPROD_VALOR_ST = K2(Pct(it.NFPROD_ST_BASE, d));
    it.NFPROD_VALOR_ICMS = Pct(base, it.NFPROD_ALIQ_ICMS);
  }
};

// Clears what an earlier pass left, so a recalculation doesn't build on old results.
// NFPROD_VALOR_PIS and NFPROD_VALOR_COFINS are not in the list, because the ICMS rules may read
// them before the PIS and COFINS step.
void ZeraColunasItem(TItemCalculoNFe& it) {
  for (N2* c :
       {&it.NFPROD_VALOR_DESP_ACESS, &it.NFPROD_VALOR_FRETE, &it.NFPROD_VALOR_SEGURO,
        &it.NFPROD_IPI_BASE, &it.NFPROD_PIS_TOTAL_UND_TRIB, &it.NFPROD_COFINS_TOTAL_UND_TRIB,
        &it.NFPROD_VALOR_IPI, &it.NFPROD_IPI_TOTAL_UND_TRIB, &it.NFPROD_VALOR_ICMS,
        &it.NFPROD_VALOR_ST, &it.NFPROD_VALOR_SIMPLES, &it.NFPROD_NF_VALOR_DESCONTO,
        &it.NFPROD_FCP_BASE, &it.NFPROD_FCP_BASE_ST, &it.NFPROD_VALOR_FCP, &it.NFPROD_VALOR_FCP_ST})
    *c = 0;
  for (N5* c : {&it.NFPROD_VALOR_IR, &it.NFPROD_VALOR_ISS, &it.NFPROD_VALOR_CSLL,
                &it.NFPROD_VALOR_INSS, &it.NFPROD_FCP_PRECT_ST, &it.NFPROD_PERC_FCP})
    *c = 0;
}

// PIS or COFINS of a goods item (step 7); `porUnidade` "V" with a rate means an amount per unit.
void PisCofinsMercadoria(const std::string& cstTexto, const std::string& tipo, N5& aliq, N2& valor,
                         N2& totalUnd, N2& baseInformada, bool semICMS, const TItemCalculoNFe& it,
                         const TOperacaoCalculoNFe& of, const TContextoCalculoNFe& ctx,
                         N2& despAcess) {
  // The references passed in are columns of `it` itself, so the writes below change the item
  // directly.
  const std::string cst = Codigo(cstTexto);
  const bool suframa = Sim(of.OF_NF_ZONA_FRANCA_MANAUS);
  // May take the ICMS out of the base, which is why ICMS has to be calculated first: 1000 less 180
  // is 820, and 1.65% of that is 13.53.
  auto formula = [&] {
    TDecimal base =
        semICMS ? it.NFPROD_VALOR_TOTAL - it.NFPROD_VALOR_ICMS : TDecimal(it.NFPROD_VALOR_TOTAL);
    return Pct(base, aliq);
  };
  valor = 0;
  // These two codes yield an amount only in the free zone; elsewhere the value stays at the zero
  // just set.
  if (cst == "05" || cst == "09") {
    if (suframa) {
      totalUnd = 0;
      valor = formula();
    }
  } else if (Um(cst, {"01", "02", "03", "04", "49", "50", "51", "52", "53", "54", "55", "56"})) {
    // A per-unit amount goes to its own column, 10 units at 0.50 giving 5.00, while `valor` stays
    // zero, so the same tax isn't counted in both totals.
    if (tipo == "V" && aliq > 0) {
      totalUnd = aliq * it.NFPROD_QUANTIDADE;
    } else if (Sim(of.OF_INFO_BASE_PIS_COFINS)) {
      valor = Pct(baseInformada, aliq);
    } else {
      valor = formula();
    }
    // In the free zone, under regime "N", the amount moves to the item's other charges. It is
    // cleared here so that it counts once; PIS and COFINS each add their part to the same column.
    if (suframa && ctx.regimeTributarioEmpresa == "N") {
      despAcess = despAcess + valor;
      valor = 0;
      totalUnd = 0;
    }
  } else {
    // Any other code also wipes the rate and the typed base on the item, so they can't reappear in
    // a later pass.
    totalUnd = 0;
    valor = 0;
    aliq = 0;
    baseInformada = 0;
  }
}

void PisCofinsServico(const std::string& cstTexto, const N5& aliq, N2& valor, N2& base,
                      const TItemCalculoNFe& it) {
  const std::string cst = Codigo(cstTexto);
  // Writes nothing when the rate is zero or the code isn't listed, so the caller has to zero value
  // and base beforehand.
  if (aliq > 0 &&
      Um(cst, {"01", "02", "03", "04", "05", "50", "51", "52", "53", "54", "55", "56"})) {
    valor = ArredondaPar(Pct(aliq, it.NFPROD_VALOR_TOTAL), 2);
    base = it.NFPROD_VALOR_TOTAL.Valor();
  }
}

}  // namespace

// Rounds half to even: 2.345 becomes 2.34, 2.355 becomes 2.36 and -2.355 becomes -2.36. It
// truncates, compares the remainder with half a unit of the last place, and steps away from zero
// when needed.
TDecimal ArredondaPar(const TDecimal& v, int casas) {
  const TDecimal t = v.Trunc(casas);
  const TDecimal resto = Abs(v - t);
  const TDecimal meio = TDecimal::FromUnscaled(5, casas + 1);
  const TDecimal passo = TDecimal::FromUnscaled(v.Sign() < 0 ? -1 : 1, casas);
  if (resto > meio) return t + passo;
  if (resto < meio) return t;
  // a tie: towards the even last digit
  __int128 m = t.Mantissa();
  // Brings the digits to exactly `casas` places before testing parity. The value 5 with scale 0
  // has to be read as 500 for two places, or the wrong digit would decide the tie.
  for (int i = t.Scale(); i < casas; ++i) m *= 10;
  for (int i = t.Scale(); i > casas; --i) m /= 10;
  return (m % 2 == 0) ? t : t + passo;
}

// 18 gives 0.82. A rate of 100 gives zero, so callers divide through Dividir.
TDecimal FatorImportacao(const TDecimal& iAliquota) {
  return (TDecimal(100) - iAliquota) / TDecimal(100);
}

// Each part is rounded on its own before adding: 1000 with PIS 1.65 and COFINS 7.6 gives 70 +
// 16.50 + 76 = 162.50.
TDecimal DescontoSuframa(const TDecimal& iValorTotalProdutos, const TDecimal& aliqPis,
                         const TDecimal& aliqCofins) {
  return K2(iValorTotalProdutos * TDecimal::FromString("0.07")) +
         K2(Pct(iValorTotalProdutos, aliqPis)) + K2(Pct(iValorTotalProdutos, aliqCofins));
}

// Gives an item its share by value, using a ratio rounded to three places; the last item absorbs
// the difference. Sharing 100 among three equal items gives 33.30, 33.30 and 33.30 + 0.10 = 33.40.
// It works only if items are handled in order, with `item` counted from 1 and `iTotal` holding the
// shares already given.
TDecimal RateiaProdutos(const TDecimal& iValorRateio, const TDecimal& iTotal,
                        const TDecimal& valorItem, const TDecimal& totalProdutos, int item,
                        int quantidade) {
  const TDecimal valor = R2(iValorRateio);
  const TDecimal produtos = R2(totalProdutos);
  if (produtos.IsZero())
    throw ECalculoNFe("O valor total dos produtos da nota é zero: não há como ratear o valor.");
  const TDecimal razao = R3(R2(valorItem) / produtos);
  TDecimal parte = R2(razao * valor);
  const TDecimal dado = iTotal + parte;
  if (item == quantidade && dado != valor) parte = parte + R2(valor - dado);
  return parte;
}

// Regime "S" uses the CSOSN rules, and any other value uses those by CST.
void CalculaICMSItem(const TNFCalculo& nf, TItemCalculoNFe& item, const TOperacaoCalculoNFe& of,
                     const TContextoCalculoNFe& ctx, const TFontesAliquotasNFe& fontes,
                     TDecimal& somaImportacao) {
  TRegras r{nf, item, of, ctx, fontes, somaImportacao};
  if (ctx.regimeTributarioEmpresa == "S") {
    r.CSOSN();
  } else {
    r.CST();
  }
}

// Changes the items in place. If one fails, those before it keep their new values, so the caller
// must not treat the list as unchanged after an exception.
void CalculandoTotais(const TNFCalculo& nf, std::vector<TItemCalculoNFe>& itens,
                      const TOperacaoCalculoNFe& of, const TContextoCalculoNFe& ctx,
                      const TFontesAliquotasNFe& fontes) {
  if (itens.empty()) return;
  // A complementary invoice gets no tax calculation: its charges go whole to the first item and
  // the typed taxes stay.
  if (Sim(of.OF_NF_COMPLEMENTAR)) {
    itens.front().NFPROD_VALOR_SEGURO = nf.NF_SEGURO.Valor();
    itens.front().NFPROD_VALOR_DESP_ACESS = nf.NF_DESPESAS_ADICIONAIS.Valor();
    itens.front().NFPROD_VALOR_FRETE = nf.NF_VALOR_FRETE.Valor();
    return;
  }
  const int n = static_cast<int>(itens.size());
  TDecimal somaDesconto, somaFrete, somaSeguro, somaDesp, somaDeducao;
  const bool suframa = Sim(of.OF_NF_ZONA_FRANCA_MANAUS);
  const bool servico = Sim(of.OF_SERVICO);
  for (int k = 0; k < n; ++k) {
    TItemCalculoNFe& it = itens[k];
    const int contador = k + 1;
    try {
      // Only returns the share; the caller adds it to the running sum after storing it in the
      // item, so for item columns the sum counts what was really stored and the last item closes
      // the gap exactly.
      auto rateia = [&](const TDecimal& valor, TDecimal& soma) {
        TDecimal parte = RateiaProdutos(valor, soma, it.NFPROD_VALOR_TOTAL,
                                        nf.NF_VALOR_TOTAL_PRODUTOS, contador, n);
        return parte;
      };
      // Must come before the shares are handed out, since it clears the columns they are written
      // to.
      if (nf.NF_FINALIDADE_NFE == "1") ZeraColunasItem(it);
      TDecimal somaImportacao;

      // discount
      if (!suframa || ctx.regimeTributarioEmpresa == "S") {
        if (nf.NF_DESCONTO_PERCENTUAL > 0) {
          // NF_DESCONTO_PERCENTUAL holds an amount to be shared out unless the type is "P"; then
          // it is a percentage taken from each item, and no remainder has to be balanced.
          if (nf.NF_TIPO_DESCONTO != "P") {
            it.NFPROD_NF_VALOR_DESCONTO = rateia(nf.NF_DESCONTO_PERCENTUAL, somaDesconto);
            somaDesconto += it.NFPROD_NF_VALOR_DESCONTO;
          } else {
            it.NFPROD_NF_VALOR_DESCONTO = Pct(K2(it.NFPROD_VALOR_TOTAL), nf.NF_DESCONTO_PERCENTUAL);
          }
        }
      } else {
        const std::string cst = Codigo(it.NFPROD_CST_ICMS);
        // For codes 10 and 30 the free-zone discount is written later, by PassoSuframa.
        if (cst != "10" && cst != "30")
          it.NFPROD_NF_VALOR_DESCONTO =
              DescontoSuframa(it.NFPROD_VALOR_TOTAL, it.NFPROD_ALIQ_PIS, it.NFPROD_ALIQ_COFINS);
      }
      // freight, insurance, other charges
      if (nf.NF_VALOR_FRETE > 0) {
        it.NFPROD_VALOR_FRETE = rateia(nf.NF_VALOR_FRETE, somaFrete);
        somaFrete += it.NFPROD_VALOR_FRETE;
      }
      if (nf.NF_SEGURO > 0) {
        it.NFPROD_VALOR_SEGURO = rateia(nf.NF_SEGURO, somaSeguro);
        somaSeguro += it.NFPROD_VALOR_SEGURO;
      }
      if (nf.NF_DESPESAS_ADICIONAIS > 0) {
        it.NFPROD_VALOR_DESP_ACESS = rateia(nf.NF_DESPESAS_ADICIONAIS, somaDesp);
        somaDesp += it.NFPROD_VALOR_DESP_ACESS;
      }
      // IPI
      if (!servico) {
        const std::string cstIPI = Codigo(it.NFPROD_CST_IPI);
        // Only codes 00 and 50 bear IPI. Tax per unit is kept in its own column, apart from the
        // percentage tax.
        if (cstIPI != "00" && cstIPI != "50") {
          it.NFPROD_IPI_BASE = 0;
          it.NFPROD_VALOR_IPI = 0;
        } else if (it.NFPROD_TIPO_TRIB_IPI == "V" && it.NFPROD_ALIQ_IPI > 0) {
          it.NFPROD_IPI_TOTAL_UND_TRIB = it.NFPROD_QUANTIDADE * it.NFPROD_ALIQ_IPI;
        } else {
          TDecimal base = it.NFPROD_VALOR_TOTAL;
          if (Sim(of.OF_BASE_IPI_DESCONTO)) base -= it.NFPROD_NF_VALOR_DESCONTO;
          if (Sim(of.OF_BASE_IPI_FRETE)) base += it.NFPROD_VALOR_FRETE;
          if (Sim(of.OF_BASE_IPI_SEGURO)) base += it.NFPROD_VALOR_SEGURO;
          // For an import the invoice's own flag decides whether other charges enter the IPI base,
          // in place of the operation's flag, and the import tax is added in any case.
          if (of.OF_NF_IMPORT_EXPORT == "S" && of.OF_TIPO_OPERACAO == "E") {
            if (Sim(nf.NF_IMP_CALC_IPI_DES_ACESS))
              base += it.NFPROD_VALOR_DESP_ACESS + it.NFPROD_IMP_DESP_ADUANEIRAS;
            base += it.NFPROD_IMP_IMPORTACAO;
          } else if (Sim(of.OF_BASE_IPI_DESP_ACESS)) {
            base += it.NFPROD_VALOR_DESP_ACESS;
          }
          if (suframa) base = it.NFPROD_VALOR_TOTAL;
          it.NFPROD_IPI_BASE = base;
          it.NFPROD_VALOR_IPI = Pct(it.NFPROD_IPI_BASE, it.NFPROD_ALIQ_IPI);
        }
      } else {
        it.NFPROD_IPI_BASE = 0;
        it.NFPROD_IPI_TOTAL_UND_TRIB = 0;
        it.NFPROD_VALOR_IPI = 0;
      }
      // ICMS, ICMS-ST, FCP
      if (!servico) {
        // Runs after IPI, which the ICMS bases may include, and before PIS and COFINS, whose base
        // may exclude the ICMS.
        CalculaICMSItem(nf, it, of, ctx, fontes, somaImportacao);
      } else {
        it.NFPROD_ICMS_BASE = 0;
        it.NFPROD_VALOR_ICMS = 0;
        it.NFPROD_ST_REDUC_BASE = 0;
        it.NFPROD_ST_BASE = 0;
        it.NFPROD_VALOR_ST = 0;
      }
      // PIS and COFINS
      if (!servico) {
        // Unless the flag is exactly "N", PIS and COFINS are not calculated here and keep the
        // amounts the item came with.
        if (of.OF_NF_IMPORT_EXPORT != "N") {
          it.NFPROD_IMP_BASE_CALCULO = it.NFPROD_VALOR_TOTAL + it.NFPROD_VALOR_FRETE;
        } else {
          it.NFPROD_VALOR_COFINS = 0;
          PisCofinsMercadoria(it.NFPROD_CST_PIS, it.NFPROD_TIPO_TRIB_PIS, it.NFPROD_ALIQ_PIS,
                              it.NFPROD_VALOR_PIS, it.NFPROD_PIS_TOTAL_UND_TRIB,
                              it.NFPROD_VR_BASE_PIS, Sim(of.OF_BASE_PIS_VR_ICMS), it, of, ctx,
                              it.NFPROD_VALOR_DESP_ACESS);
          PisCofinsMercadoria(
              it.NFPROD_CST_COFINS, it.NFPROD_TIPO_TRIB_COFINS, it.NFPROD_ALIQ_COFINS,
              it.NFPROD_VALOR_COFINS, it.NFPROD_COFINS_TOTAL_UND_TRIB, it.NFPROD_VR_BASE_COFINS,
              Sim(of.OF_BASE_COFINS_VR_ICMS), it, of, ctx, it.NFPROD_VALOR_DESP_ACESS);
        }
      } else {
        for (N2* c :
             {&it.NFPROD_PIS_TOTAL_UND_TRIB, &it.NFPROD_COFINS_TOTAL_UND_TRIB, &it.NFPROD_VALOR_PIS,
              &it.NFPROD_VALOR_COFINS, &it.NFPROD_VR_BASE_PIS, &it.NFPROD_VR_BASE_COFINS})
          *c = 0;
        PisCofinsServico(it.NFPROD_CST_PIS, it.NFPROD_ALIQ_PIS, it.NFPROD_VALOR_PIS,
                         it.NFPROD_VR_BASE_PIS, it);
        PisCofinsServico(it.NFPROD_CST_COFINS, it.NFPROD_ALIQ_COFINS, it.NFPROD_VALOR_COFINS,
                         it.NFPROD_VR_BASE_COFINS, it);
        // service taxes
        if (it.NFPROD_ALIQ_CSLL > 0)
          it.NFPROD_VALOR_CSLL = Pct(it.NFPROD_VALOR_TOTAL, it.NFPROD_ALIQ_CSLL);
        if (it.NFPROD_ALIQ_INSS > 0)
          it.NFPROD_VALOR_INSS = Pct(it.NFPROD_VALOR_TOTAL, it.NFPROD_ALIQ_INSS);
        it.NFPROD_BASE_IR = it.NFPROD_VALOR_TOTAL.Valor();
        it.NFPROD_VALOR_IR = Pct(it.NFPROD_BASE_IR, it.NFPROD_ALIQ_IR);
        // A fixed deduction belongs to the invoice: each item takes its share of it once.
        TDecimal deducao;
        if (nf.NF_VALOR_DEDUCAO > 0) {
          if (nf.NF_DEDUCAO_POR != "P") {
            deducao = rateia(nf.NF_VALOR_DEDUCAO, somaDeducao);
            somaDeducao += deducao;
          } else {
            deducao = Pct(it.NFPROD_VALOR_TOTAL, nf.NF_VALOR_DEDUCAO);
          }
        }
        // The stored base is net of the deduction but not of the discount, which only the tax
        // takes into account: 1000 less a deduction of 100 stores 900, and with a discount of 50
        // the ISS at 5% is 42.50.
        it.NFPROD_BASE_ISS = it.NFPROD_VALOR_TOTAL - deducao;
        it.NFPROD_VALOR_ISS =
            Pct(it.NFPROD_BASE_ISS - it.NFPROD_NF_VALOR_DESCONTO, it.NFPROD_ALIQ_ISS);
      }
    } catch (const ECalculoNFe& e) {
      // Adds the position, counted from 1, so the operator can find the item at fault.
      throw ECalculoNFe("Item " + std::to_string(contador) + ": " + e.what());
    } catch (const std::domain_error&) {
      throw ECalculoNFe("Item " + std::to_string(contador) + ": divisão por zero no cálculo.");
    }
  }
}

// Starts from zero on each call and only reads the items, so it can be repeated after any change.
TSomasItensNFe SomaItensNFe(const std::vector<TItemCalculoNFe>& itens) {
  TSomasItensNFe s;
  for (const auto& it : itens) {
    s.TOTALPISUND += it.NFPROD_PIS_TOTAL_UND_TRIB;
    s.TOTALCOFINSUND += it.NFPROD_COFINS_TOTAL_UND_TRIB;
    s.TOTALIPI += it.NFPROD_VALOR_IPI;
    s.TOTALPIS += it.NFPROD_VALOR_PIS;
    s.TOTALCOFINS += it.NFPROD_VALOR_COFINS;
    s.TOTALICMS += it.NFPROD_VALOR_ICMS;
    s.TOTALIPIUND += it.NFPROD_IPI_TOTAL_UND_TRIB;
    s.TOTALBASEIPI += it.NFPROD_IPI_BASE;
    s.TOTALBASEICMS += it.NFPROD_ICMS_BASE;
    // Rounded item by item, so that the total equals the sum of the two-place amounts.
    s.TOTALST += it.NFPROD_VALOR_ST.Valor().Round(2);
    s.TOTALSTBASE += it.NFPROD_ST_BASE;
    s.TOTALDESCONTO += it.NFPROD_NF_VALOR_DESCONTO;
    s.TOTALFRETE += it.NFPROD_VALOR_FRETE;
    s.TOTALSEGURO += it.NFPROD_VALOR_SEGURO;
    s.TOTALDESPACESS += it.NFPROD_VALOR_DESP_ACESS;
    s.TOTALICMSDESONERADO += it.NFPROD_VR_ICMS_DESONERACAO;
    s.TOTALIMPOSTOIMPORTACAO += it.NFPROD_IMP_IMPORTACAO;
    s.TOTALDESPADUANEIRAS += it.NFPROD_IMP_DESP_ADUANEIRAS;
    s.TOTALIOF += it.NFPROD_IMP_IOF;
    s.TOTALAFRMM += it.NFPROD_IMP_AFRMM;
    s.TOTALBASEIMPORTACAO += it.NFPROD_IMP_BASE_CALCULO;
    s.TOTALSIMPLES += it.NFPROD_VALOR_SIMPLES;
    s.TOTALIR += it.NFPROD_VALOR_IR;
    s.TOTALISS += it.NFPROD_VALOR_ISS;
    s.TOTALCSLL += it.NFPROD_VALOR_CSLL;
    s.TOTALINSS += it.NFPROD_VALOR_INSS;
    s.TOTALBASEIR += it.NFPROD_BASE_IR;
    s.TOTALBASEISS += it.NFPROD_BASE_ISS;
    s.TOTALDESCONTOPRODUTO += it.NFPROD_TOTAL_DESCONTO;
    s.TOTALFCP += it.NFPROD_VALOR_FCP;
    s.TOTALFCPST += it.NFPROD_VALOR_FCP_ST;
    s.TOTALFCPRETIDO += it.NFPROD_FCP_RETIDO_VALOR;
    if (it.NFPROD_IPI_TOTAL_UND_TRIB > 0) s.QTDE_UND_IPI += it.NFPROD_QUANTIDADE;
    const std::string cstPis = Codigo(it.NFPROD_CST_PIS), cstCofins = Codigo(it.NFPROD_CST_COFINS);
    // CalcTotalPis and CalcTotalCofins leave out codes 05 and 09, while TOTALPIS and TOTALCOFINS
    // include them; GravaTotalNF uses the former.
    if (cstPis != "05" && cstPis != "09") s.CalcTotalPis += it.NFPROD_VALOR_PIS;
    if (cstCofins != "05" && cstCofins != "09") s.CalcTotalCofins += it.NFPROD_VALOR_COFINS;
    if (Codigo(it.NFPROD_CST_ICMS) == "30") {
      s.TotalPisSUFRAMA += it.NFPROD_VALOR_PIS;
      s.TotalCofinsSUFRAMA += it.NFPROD_VALOR_COFINS;
    }
  }
  return s;
}

// Writes a number with a comma for decimals and dots between thousands: 1234567.891 with two
// places gives "1.234.567,89". With significant digits set, surplus places become zeros:
// 1234567.12345 with five places and ten digits gives "1.234.567,12300".
std::string FormataNumeroBR(const TDecimal& v, int casas, int digitosSignificativos) {
  TDecimal x = v;
  if (digitosSignificativos > 0 && !x.IsZero()) {
    // digits before the point decide how many places the significant digits leave
    std::string inteiro = Abs(x).Trunc(0).Format(0);
    int antes = inteiro == "0" ? 0 : static_cast<int>(inteiro.size());
    int lugares = digitosSignificativos - antes;
    if (lugares < 0) lugares = 0;
    if (lugares < casas) x = x.Round(lugares);
  }
  std::string t = x.Format(casas, ',');
  // The sign is taken off before grouping, or it would count as a digit and -123456 would come out
  // as "-.123.456".
  bool negativo = !t.empty() && t[0] == '-';
  if (negativo) t.erase(0, 1);
  auto virgula = t.find(',');
  std::string inteiro = t.substr(0, virgula);
  std::string resto = virgula == std::string::npos ? "" : t.substr(virgula);
  std::string agrupado;
  for (std::size_t i = 0; i < inteiro.size(); ++i) {
    if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += '.';
    agrupado += inteiro[i];
  }
  return (negativo ? "-" : "") + agrupado + resto;
}

namespace {

std::string Maiusculas(std::string s) {
  // case-blind search over ASCII letters; the accented letters of these texts are not searched
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Finds matches in upper-case copies but cuts from the original text, which works because the
// conversion keeps every byte position. The search goes on after each match, so inserted text
// isn't searched again. An empty `de` would match forever, hence the early return.
std::string SubstituiSemCaixa(const std::string& texto, const std::string& de,
                              const std::string& para) {
  if (de.empty()) return texto;
  const std::string t = Maiusculas(texto), d = Maiusculas(de);
  std::string r;
  std::size_t i = 0;
  while (true) {
    auto p = t.find(d, i);
    if (p == std::string::npos) break;
    r += texto.substr(i, p - i) + para;
    i = p + de.size();
  }
  return r + texto.substr(i);
}

}  // namespace

// Reads only invoice fields, so GravaTotalNF must have filled them first. For an import, own ICMS,
// PIS and COFINS are part of the value; otherwise they are left out and FCP-ST is added.
TDecimal TotalizaNF(const TNFCalculo& nf, const TOperacaoCalculoNFe& of) {
  if (of.OF_NF_IMPORT_EXPORT == "S" && of.OF_TIPO_OPERACAO == "E") {
    return nf.NF_VALOR_INDUS + nf.NF_VALOR_TOTAL_PRODUTOS + nf.NF_ICMS_VALOR + nf.NF_TOTAL_FRETE +
           nf.NF_TOTAL_SEGURO + nf.NF_TOTAL_DESP_ACESS + nf.NF_IPI_VALOR +
           nf.NF_IPI_TOTAL_VALOR_UND + nf.NF_ICMS_ST_VALOR + nf.NF_TOTAL_DESP_ADUANEIRAS +
           nf.NF_VALOR_ARFMM + nf.NF_TOTAL_PIS + nf.NF_TOTAL_COFINS + nf.NF_VALOR_PIS +
           nf.NF_VALOR_COFINS + nf.NF_TOTAL_IMPOSTO_IMPORT - nf.NF_DESCONTO;
  }
  return nf.NF_VALOR_INDUS + nf.NF_VALOR_TOTAL_PRODUTOS + nf.NF_TOTAL_FRETE + nf.NF_TOTAL_SEGURO +
         nf.NF_TOTAL_DESP_ACESS + nf.NF_IPI_VALOR + nf.NF_IPI_TOTAL_VALOR_UND +
         K2(nf.NF_ICMS_ST_VALOR) + nf.NF_TOTAL_DESP_ADUANEIRAS + nf.NF_VALOR_ARFMM +
         nf.NF_TOTAL_FCPST + nf.NF_TOTAL_IMPOSTO_IMPORT - nf.NF_DESCONTO;
}

void GravaTotalNF(TNFCalculo& nf, const TSomasItensNFe& s, const TOperacaoCalculoNFe& of,
                  const TContextoCalculoNFe& ctx) {
  // Read before it is overwritten, because the old amount is needed to find and replace it in the
  // note to the tax authority.
  const TDecimal simplesAnterior = nf.NF_SIMPLES_VALOR_TOTAL;
  nf.NF_ICMS_BASE = s.TOTALBASEICMS;
  nf.NF_ICMS_VALOR = s.TOTALICMS;
  nf.NF_ICMS_ST_BASE = s.TOTALSTBASE;
  nf.NF_ICMS_ST_VALOR = s.TOTALST;
  nf.NF_IPI_TOTAL_VALOR_UND = s.TOTALIPIUND;
  nf.NF_IPI_BASE = s.TOTALBASEIPI;
  nf.NF_IPI_VALOR = s.TOTALIPI;
  nf.NF_TOTAL_PIS = s.CalcTotalPis;
  nf.NF_TOTAL_COFINS = s.CalcTotalCofins;
  // NF_VALOR_PIS and NF_VALOR_COFINS take the per-unit totals; the percentage totals go to
  // NF_TOTAL_PIS and NF_TOTAL_COFINS.
  nf.NF_VALOR_PIS = s.TOTALPISUND;
  nf.NF_VALOR_COFINS = s.TOTALCOFINSUND;
  nf.NF_DESCONTO = s.TOTALDESCONTO;
  nf.NF_TOTAL_FRETE = s.TOTALFRETE;
  nf.NF_TOTAL_SEGURO = s.TOTALSEGURO;
  nf.NF_ICMS_TOTAL_DESONERADO = s.TOTALICMSDESONERADO;
  nf.NF_VALOR_ARFMM = s.TOTALAFRMM;
  nf.NF_TOTAL_IOF = s.TOTALIOF;
  nf.NF_IMPORTACAO_BASE = s.TOTALBASEIMPORTACAO;
  nf.NF_TOTAL_IMPOSTO_IMPORT = s.TOTALIMPOSTOIMPORTACAO;
  nf.NF_TOTAL_DESP_ADUANEIRAS = s.TOTALDESPADUANEIRAS;
  nf.NF_TOTAL_DESP_ACESS = s.TOTALDESPACESS;
  nf.NF_TOTAL_FCP = s.TOTALFCP;
  nf.NF_TOTAL_FCPST = s.TOTALFCPST;
  nf.NF_TOTAL_FCP_RETIDO = s.TOTALFCPRETIDO;
  // Adds the PIS and COFINS still held by items with ICMS code 30. Amounts that
  // PisCofinsMercadoria moved to the charges were zeroed on the item, so they aren't added twice.
  if (Sim(of.OF_NF_ZONA_FRANCA_MANAUS) && ctx.regimeTributarioEmpresa == "N")
    nf.NF_TOTAL_DESP_ACESS = nf.NF_TOTAL_DESP_ACESS + s.TotalPisSUFRAMA + s.TotalCofinsSUFRAMA;
  nf.NF_SIMPLES_VALOR_TOTAL = s.TOTALSIMPLES;
  nf.NF_IPI_QTDE_TOTAL = s.QTDE_UND_IPI;

  if (ctx.regimeTributarioEmpresa == "N") {
    nf.NF_SIMPLES_VALOR_TOTAL = 0;
  } else if (nf.NF_SIMPLES_VALOR_TOTAL > 0) {
    const std::string valor = FormataNumeroBR(nf.NF_SIMPLES_VALOR_TOTAL, 5, 10);
    // The operation's rate has priority; the company's is used when the operation has none above
    // zero.
    const TDecimal taxa = of.OF_ALIQ_SIMPLES > 0 ? of.OF_ALIQ_SIMPLES : ctx.EMP_ALIQUOTA_SIMPLES;
    const std::string credito = " PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ " +
                                valor + "; CORRESPONDENTE À ALÍQUOTA DE " +
                                FormataNumeroBR(taxa, 2) +
                                "%, NOS TERMOS DO ART. 23 DA LC 123/2006. ";
    const std::string anterior = nf.NF_INFORMACOES_FISCO;
    if (anterior.empty()) {
      nf.NF_INFORMACOES_FISCO = credito;
    } else if (anterior.find(credito) != std::string::npos) {
      // already there
    } else if (nf.NF_SIMPLES_VALOR_TOTAL != simplesAnterior && simplesAnterior > 0) {
      // Replaces only the amount and keeps the rest of the note: a credit going from 12.50 to 20
      // turns "R$ 12,50000" into "R$ 20,00000". If the old amount isn't in the text, nothing
      // changes.
      nf.NF_INFORMACOES_FISCO = SubstituiSemCaixa(
          anterior, "R$ " + FormataNumeroBR(simplesAnterior, 5, 10), "R$ " + valor);
    } else {
      nf.NF_INFORMACOES_FISCO = credito + "\r\n" + anterior;
    }
  }
  nf.NF_BASE_ISS = s.TOTALBASEISS;
  nf.NF_VALOR_ISS = s.TOTALISS;
  nf.NF_VALOR_CSLL = s.TOTALCSLL;
  nf.NF_VALOR_INSS = s.TOTALINSS;
  // The minimum is tested against the invoice's sum, not per item, and must be exceeded: a sum
  // equal to it gives no IR.
  if (s.TOTALIR > of.OF_VR_MINIMO_CALC_IR) {
    nf.NF_BASE_IR = s.TOTALBASEIR;
    nf.NF_VALOR_IR = s.TOTALIR;
  } else {
    nf.NF_BASE_IR = 0;
    nf.NF_VALOR_IR = 0;
  }
  // Must stay after all the assignments above, as TotalizaNF adds up the fields they fill.
  nf.NF_VALOR_TOTAL_NF = K2(TotalizaNF(nf, of));
  if (nf.NF_EMITIDA == "9") nf.NF_EMITIDA = "0";
}
