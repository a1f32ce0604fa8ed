// The writer's item taxes: the ICMS group chosen by situation, regime and layout, IPI, II, PIS,
// COFINS and their ST groups, ISSQN, the partition to the destination state, the returned goods
// and the item observations. Nothing here raises: bad data shows as generator alerts.
#include <initializer_list>
#include <string>

#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/ZUZaUtil.h"

namespace {

using T = TpcnTipoCampo;

// These three texts are the alert messages raised by hand in this file, through wAlerta, where the
// check cannot be left to a wCampo call.
const char kInvalido[] = "Conteúdo inválido";
const char kNenhumValor[] = "Nenhum valor informado";
const char kTamanhoMaior[] = "Tamanho maior que o máximo permitido";

// Descriptions of the ICMS fields, as the alerts quote them.
const char kDscOrig[] = "Origem da mercadoria";
// Shared beyond ICMS: the IPI writer and the common PIS/COFINS writer pass the same text for their
// own CST fields, so a wording specific to ICMS would show up in their alerts too.
const char kDscCST[] = "Código da situação tributária";
const char kDscModBC[] = "Modalidade de determinação da BC do ICMS";
// Also the description of vBC in the IPI, II, PIS and COFINS groups, so a change here alters the
// alerts of those taxes as well.
const char kDscVBC[] = "Valor da BC do ICMS";
const char kDscPRedBC[] = "Percentual da Redução de BC";
const char kDscPICMS[] = "Alíquota do imposto";
const char kDscVICMS[] = "Valor do ICMS";
const char kDscVBCFCP[] = "Valor da Base de Cálculo do FCP";
const char kDscPFCP[] = "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)";
const char kDscVFCP[] = "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)";
const char kDscModBCST[] = "Modalidade de determinação da BC do ICMS ST";
const char kDscPMVAST[] = "Percentual da margem de valor Adicionado do ICMS ST";
const char kDscPRedBCST[] = "Percentual da Redução de BC do ICMS ST";
const char kDscVBCST[] = "Valor da BC do ICMS ST";
const char kDscPICMSST[] = "Alíquota do imposto do ICMS ST";
const char kDscVICMSST[] = "Valor do ICMS Substituição Tributaria";
const char kDscVBCFCPST[] = "Valor da Base de Cálculo do FCP por Substituição Tributária";
const char kDscPFCPST[] = "Percentual do FCP retido por Substituição Tributária";
const char kDscVFCPST[] = "Valor do FCP retido por Substituição Tributária";
const char kDscPBCOp[] = "Percentual da BC operação própria";
const char kDscUFST[] = "UF para qual é devido o ICMS ST";
const char kDscVICMSDeson[] = "Valor do ICMS Desoneração";
const char kDscMotDesICMS[] = "Motivo da desoneração do ICMS";
const char kDscVICMSSTDeson[] = "Valor do ICMS- ST desonerado";
const char kDscMotDesICMSST[] = "Motivo da desoneração do ICMS- ST";
const char kDscVBCSTRet[] = "Valor da BC do ICMS ST Retido";
const char kDscPST[] = "Alíquota suportada pelo Consumidor Final";
const char kDscVICMSSubstituto[] = "Valor do ICMS Substituto";
const char kDscVICMSSTRet[] = "Valor do ICMS Substituição Tributaria Retido";
const char kDscPFCPSTRet[] = "Percentual do FCP retido anteriormente por Substituição Tributária";
const char kDscVBCSTDest[] = "BC do ICMS ST da UF de destino";
const char kDscPCredSN[] = "Alíquota aplicável de cálculo do crédito (Simples Nacional).";
const char kDscVCredICMSSN[] =
    "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples "
    "Nacional)";
const char kDscQBCMono[] = "Quantidade tributada";
// The ad rem rate is an amount per unit of quantity, not a percentage, which is why the
// single-phase groups write it directly with tcDe4 instead of going through wPercentual.
const char kDscAdRemICMS[] = "Alíquota ad rem do imposto";
const char kDscVICMSMono[] = "Valor do ICMS próprio";

// Descriptions of the other taxes.
const char kDscPISOutr[] = "Grupo PIS outras operações";
const char kDscQBCProd[] = "BC da CIDE";
const char kDscVAliqProd[] = "Valor da alíquota (em reais)";

// Strictly greater than zero: zero and negative amounts both count as not given. Tests written
// with IsZero elsewhere in this file differ on purpose of reading: there a negative amount counts
// as given. With -5, Positivo is false and IsZero is false too.
bool Positivo(const TDecimal& v) { return v.Sign() > 0; }

// The suffix of the ICMS group tag of a normal-regime or single-phase situation; empty for the
// situations that have no group of their own.
std::string CSTIcmsParaCodigoGrupo(TpcnCSTIcms CST, bool v400) {
  using enum TpcnCSTIcms;
  // Distinct situations can share one group: 40, 41 and 50 all go to ICMS40, and both partition
  // situations go to ICMSPart. The CST field inside the group still tells them apart, since
  // GerarICMS writes it from the situation and not from this suffix.
  switch (CST) {
    case cst40:
    case cst41:
    case cst50:
      return "40";
    case cstPart10:
    case cstPart90:
      return "Part";
    case cstRep41:
      return "ST";
    case cstRep60:
      // The group of cstRep60 depends on the layout: ICMSST from 4.00 on, ICMS60 before. The
      // fields inside come from the cstRep60 branch of GerarICMS in both cases, because that
      // switch looks at the situation and not at the suffix.
      return v400 ? "ST" : "60";
    case cst45:
    case cstVazio:
    case cstICMSOutraUF:
    case cstICMSSN:
      // GerarICMS reads the empty suffix as the signal to raise an alert and open no group.
      // Returning any text here would make it open a group of that name.
      return "";
    default:
      // The remaining situations are named after their own code, so cst20 leads to ICMS20. A
      // situation added to the enumeration lands here as well, and then needs a branch in the
      // switch of GerarICMS to get more than orig and CST.
      return CSTIcmsParaCodigo(CST);
  }
}

// Turns a forcing option into a yes or no for the document's environment. With fgtSomenteProducao,
// a document in taProducao gives true and one in taHomologacao gives false.
bool Forcar(TForcarGeracaoTag Opcao, TpcnTipoAmbiente tpAmb) {
  switch (Opcao) {
    case TForcarGeracaoTag::fgtSempre:
      return true;
    case TForcarGeracaoTag::fgtSomenteProducao:
      return tpAmb == TpcnTipoAmbiente::taProducao;
    case TForcarGeracaoTag::fgtSomenteHomologacao:
      return tpAmb == TpcnTipoAmbiente::taHomologacao;
    // Leaves the switch for the final false, which also catches a value outside the four
    // enumerators.
    case TForcarGeracaoTag::fgtNunca:
      break;
  }
  return false;
}

}  // namespace

// Depends on the option and the environment alone; the final-consumer flag plays no part here,
// unlike in ForcarTagRejeicao906.
bool TNFeW::ForcarTagRejeicao938() const {
  return Forcar(Opcoes.ForcarGerarTagRejeicao938, NFe.Ide.tpAmb);
}

bool TNFeW::ForcarTagRejeicao906() const {
  // The effective-taxation fields are forced just for sales to a final consumer. For other
  // documents even fgtSempre gives false, and the fields then appear only if one of their values
  // is positive.
  if (NFe.Ide.indFinal != TpcnConsumidorFinal::cfConsumidorFinal) return false;
  return Forcar(Opcoes.ForcarGerarTagRejeicao906, NFe.Ide.tpAmb);
}

// Chooses the format from FUsar_tcDe4, a member and not an argument, so the flag must already
// match the document's version when a group writer runs. Rates whose precision does not follow the
// layout call Gerador.wCampo directly instead.
void TNFeW::wPercentual(std::string_view ID, std::string_view TAG, int ocorrencias,
                        const TDecimal& valor, std::string_view Descricao) {
  if (FUsar_tcDe4)
    Gerador.wCampo(T::tcDe4, ID, TAG, 1, 7, ocorrencias, valor, Descricao);
  else
    Gerador.wCampo(T::tcDe2, ID, TAG, 1, 5, ocorrencias, valor, Descricao);
}

// ---------------------------------------------------------------------------------------------
// ICMS

void TNFeW::GerarICMS(int i) {
  // Writes one ICMS element with one inner group for item i. The first half defines field blocks
  // as lambdas, the second picks the group and calls them in layout order. The regime branch comes
  // first and returns, so a document of the simplified regime reaches the CST switch only with a
  // single-phase situation. The order of the calls is the order of the tags in the XML: moving a
  // line changes the document, not just the code.
  const TICMS& ICMS = NFe.Det[i].Imposto.ICMS;
  using enum TpcnCSTIcms;
  // The version thresholds are worked out once because the blocks below capture them by reference.
  // They are cumulative: for layout 3.10, v200, v300 and v310 are true and v400 is false.
  const bool v200 = VersaoMaiorIgual(2.00);
  const bool v300 = VersaoMaiorIgual(3.00);
  const bool v310 = VersaoMaiorIgual(3.10);
  const bool v400 = VersaoMaiorIgual(4.00);
  const bool f938 = ForcarTagRejeicao938();
  const bool f906 = ForcarTagRejeicao906();
  // The forcing flag as an occurrence count: the retained-ST fields that take r938 are passed with
  // 1 when forced and 0 otherwise.
  const int r938 = f938 ? 1 : 0;

  // Shorthand for an amount: two decimals, size up to 15. The occurrence stays a parameter because
  // the same field is passed with 1 in some groups and 0 in others.
  auto v2 = [this](const char* ID, const char* TAG, int occ, const TDecimal& v, const char* Dsc) {
    Gerador.wCampo(T::tcDe2, ID, TAG, 1, 15, occ, v, Dsc);
  };
  auto p = [this](const char* ID, const char* TAG, int occ, const TDecimal& v, const char* Dsc) {
    wPercentual(ID, TAG, occ, v, Dsc);
  };
  // Shorthand for a code or short text. The occurrence is fixed at 1, so a text field that may be
  // left out has to call Gerador.wCampo directly, as motDesICMS does before layout 3.10.
  auto s = [this](const char* ID, const char* TAG, int max, const std::string& v, const char* Dsc) {
    Gerador.wCampo(T::tcStr, ID, TAG, 1, max, 1, v, Dsc);
  };

  // Decides whether a block of related fields is written at all. One positive value is enough to
  // bring the whole block, zeros included; with none the block is left out entirely.
  auto algum = [](std::initializer_list<TDecimal> valores) {
    for (const TDecimal& v : valores)
      if (Positivo(v)) return true;
    return false;
  };

  auto modBC = [&] { s("N13", "modBC", 1, DeterminacaoBaseIcmsParaCodigo(ICMS.modBC), kDscModBC); };
  // Own-operation poverty fund, from layout 4.00 on. With pFCP 2 and the other two still zero, all
  // three tags are written, so the incomplete data stays visible in the document instead of
  // vanishing.
  auto blocoFCP = [&] {
    if (!v400 || !algum({ICMS.vBCFCP, ICMS.pFCP, ICMS.vFCP})) return;
    v2("N17a", "vBCFCP", 1, ICMS.vBCFCP, kDscVBCFCP);
    p("N17b", "pFCP", 1, ICMS.pFCP, kDscPFCP);
    v2("N17c", "vFCP", 1, ICMS.vFCP, kDscVFCP);
  };
  // The ST fields written without any test on their values. Groups in which ST is optional, such
  // as CSOSN 900, must test before calling it. CST 90 does not use this block, because its pMVAST
  // has a format of its own.
  auto blocoST = [&] {
    s("N18", "modBCST", 1, DeterminacaoBaseIcmsSTParaCodigo(ICMS.modBCST), kDscModBCST);
    p("N19", "pMVAST", 0, ICMS.pMVAST, kDscPMVAST);
    p("N20", "pRedBCST", 0, ICMS.pRedBCST, kDscPRedBCST);
    v2("N21", "vBCST", 1, ICMS.vBCST, kDscVBCST);
    p("N22", "pICMSST", 1, ICMS.pICMSST, kDscPICMSST);
    v2("N23", "vICMSST", 1, ICMS.vICMSST, kDscVICMSST);
  };
  // The occurrence is a parameter because CST 90 passes 0, while the other groups that use the
  // block pass 1. The block brings its own version and value tests, so it can be called
  // unconditionally.
  auto blocoFCPST = [&](int occ) {
    if (!v400 || !algum({ICMS.vBCFCPST, ICMS.pFCPST, ICMS.vFCPST})) return;
    v2("N23a", "vBCFCPST", occ, ICMS.vBCFCPST, kDscVBCFCPST);
    p("N23b", "pFCPST", occ, ICMS.pFCPST, kDscPFCPST);
    v2("N23d", "vFCPST", occ, ICMS.vFCPST, kDscVFCPST);
  };
  // The caller passes the version flag, since the groups gained these fields at different layouts:
  // CST 70 passes v300, while 20, 30 and 90 pass v310. The reason code is written only together
  // with a positive relieved amount.
  auto blocoDES = [&](bool versao) {
    if (!versao || !Positivo(ICMS.vICMSDeson)) return;
    v2("N27a", "vICMSDeson", 1, ICMS.vICMSDeson, kDscVICMSDeson);
    s("N28", "motDesICMS", 2, MotivoDesoneracaoICMSParaCodigo(ICMS.motDesICMS), kDscMotDesICMS);
  };
  // The ST counterpart of blocoDES, with its own amount and its own reason code. Its threshold is
  // the same for the groups that use it, so it is tested here and not passed in.
  auto blocoDESST = [&] {
    if (!v400 || !Positivo(ICMS.vICMSSTDeson)) return;
    v2("N33a", "vICMSSTDeson", 1, ICMS.vICMSSTDeson, kDscVICMSSTDeson);
    s("N33b", "motDesICMSST", 2, MotivoDesoneracaoICMSParaCodigo(ICMS.motDesICMSST),
      kDscMotDesICMSST);
  };
  // With f906 set, the four fields are written even when all are zero, which is what the forcing
  // option is for. The block makes no version test of its own.
  auto blocoEFET = [&] {
    if (!f906 && !algum({ICMS.pRedBCEfet, ICMS.vBCEfet, ICMS.pICMSEfet, ICMS.vICMSEfet})) return;
    p("N34", "pRedBCEfet", 1, ICMS.pRedBCEfet, "Percentual de redução da base de cálculo efetiva");
    v2("N35", "vBCEfet", 1, ICMS.vBCEfet, "Valor da base de cálculo efetiva");
    p("N36", "pICMSEfet", 1, ICMS.pICMSEfet, "Alíquota do ICMS efetiva");
    v2("N37", "vICMSEfet", 1, ICMS.vICMSEfet, "Valor do ICMS efetivo");
  };
  // The retained-ST values of ICMS60 and ICMSSN500 (pST carries N26.1 in the latter).
  auto blocoRetido = [&](const char* IDpST) {
    // Forcing (f938) writes the block even with four zero values; otherwise one positive value is
    // needed. With only vICMSSTRet 12.00 given, vBCSTRet is written as well, with its zero.
    if (!f938 && !algum({ICMS.vBCSTRet, ICMS.pST, ICMS.vICMSSubstituto, ICMS.vICMSSTRet})) return;
    v2("N26", "vBCSTRet", 1, ICMS.vBCSTRet, kDscVBCSTRet);
    // pST and vICMSSubstituto join the block from 4.00 on, and their place is between the base and
    // the retained amount, so they cannot be moved after vICMSSTRet.
    if (v400) {
      p(IDpST, "pST", 1, ICMS.pST, kDscPST);
      v2("N26b", "vICMSSubstituto", r938, ICMS.vICMSSubstituto, kDscVICMSSubstituto);
    }
    v2("N27", "vICMSSTRet", 1, ICMS.vICMSSTRet, kDscVICMSSTRet);
  };
  // Tested apart from blocoRetido: fund values alone bring this block even when the retained ST
  // itself is zero, and forcing through f938 has no effect on it.
  auto blocoFCPSTRet = [&] {
    if (!v400 || !algum({ICMS.vBCFCPSTRet, ICMS.pFCPSTRet, ICMS.vFCPSTRet})) return;
    v2("N27a", "vBCFCPSTRet", 1, ICMS.vBCFCPSTRet, kDscVBCFCPST);
    p("N27b", "pFCPSTRet", 1, ICMS.pFCPSTRet, kDscPFCPSTRet);
    v2("N27d", "vFCPSTRet", 1, ICMS.vFCPSTRet, kDscVFCPST);
  };
  // The simplified regime's credit: rate and amount go together. CSOSN 101 and 201 call it
  // unconditionally, 900 only after testing the rate.
  auto creditoSN = [&] {
    p("N29", "pCredSN", 1, ICMS.pCredSN, kDscPCredSN);
    v2("N30", "vCredICMSSN", 1, ICMS.vCredICMSSN, kDscVCredICMSSN);
  };
  auto origem = [&] { s("N11", "orig", 1, OrigemMercadoriaParaCodigo(ICMS.orig), kDscOrig); };

  // Single-phase situations are described by CST whatever the issuer's regime, so they must be
  // recognised before the regime is looked at. A simplified-regime issuer with cst61 therefore
  // gets ICMS61 and its CSOSN is ignored, while the same issuer with cst00 gets an ICMSSN group.
  const bool monofasico =
      ICMS.CST == cst02 || ICMS.CST == cst15 || ICMS.CST == cst53 || ICMS.CST == cst61;

  // Tests for crtSimplesNacional exactly; every other CRT value is written through the CST groups
  // below.
  if (!monofasico && NFe.Emit.CRT == TpcnCRT::crtSimplesNacional) {
    using enum TpcnCSOSNIcms;
    // Kept in a variable because the closing tag at the end of the branch is built from the same
    // text; the opening and closing names must match for the XML to be well formed.
    const std::string grupo = "ICMSSN" + CSOSNParaCodigoGrupo(ICMS.CSOSN);
    Gerador.wGrupo("ICMS", "N01");
    // The group identifier comes from its own conversion and not from the group's name, so a new
    // CSOSN needs an answer from both CSOSNParaCodigoGrupo and CSOSNParaIdGrupo.
    Gerador.wGrupo(grupo, "N" + CSOSNParaIdGrupo(ICMS.CSOSN));
    origem();
    Gerador.wCampo(T::tcStr, "N12a", "CSOSN", 3, 3, 1, CSOSNIcmsParaCodigo(ICMS.CSOSN),
                   "Código de Situação da Operação – Simples Nacional");
    switch (ICMS.CSOSN) {
      case csosn101:
        creditoSN();
        break;
      case csosn201:
        // 201 differs from 202 and 203 just in the credit fields, which come after the ST and its
        // fund.
        blocoST();
        blocoFCPST(1);
        creditoSN();
        break;
      case csosn202:
      case csosn203:
        blocoST();
        blocoFCPST(1);
        break;
      case csosn500:
        // Passes the pST identifier of this group; CST 60 passes N26a for the same tag.
        blocoRetido("N26.1");
        blocoFCPSTRet();
        if (v400) blocoEFET();
        break;
      case csosn900:
        // CSOSN 900 may carry own ICMS, ST and credit in any combination, so each part is tested
        // by itself. With vBC 100.00 and vBCST 0, the own-ICMS fields are written and the ST block
        // is left out.
        if (algum({ICMS.vBC, ICMS.vICMS})) {
          modBC();
          v2("N15", "vBC", 1, ICMS.vBC, kDscVBC);
          // In this group vBC comes before pRedBC, the reverse of CST 20, 51 and 70. The sequence
          // belongs to the layout; sorting the lines by identifier would break it.
          p("N14", "pRedBC", 0, ICMS.pRedBC, kDscPRedBC);
          p("N16", "pICMS", 1, ICMS.pICMS, kDscPICMS);
          v2("N17", "vICMS", 1, ICMS.vICMS, kDscVICMS);
        }
        if (algum({ICMS.vBCST, ICMS.vICMSST})) blocoST();
        blocoFCPST(1);
        // The rate alone decides: a credit amount with a zero rate writes neither field.
        if (Positivo(ICMS.pCredSN)) creditoSN();
        break;
      // The other CSOSN codes carry no amounts, so their group holds orig and CSOSN and nothing
      // more.
      default:
        break;
    }
    Gerador.wGrupo("/" + grupo);
    Gerador.wGrupo("/ICMS");
    // Ends the simplified-regime path here. Without it the item would receive a second ICMS
    // element from the CST branch below.
    return;
  }

  const std::string sufixo = CSTIcmsParaCodigoGrupo(ICMS.CST, v400);
  // This test has to stay ahead of the first wGrupo call, so that returning here leaves no element
  // open.
  if (sufixo.empty()) {
    // These situations have no group of their own in any layout: writing orig and CST in a
    // second ICMS inside the first would only give a document the schema refuses.
    Gerador.wAlerta("N12", "CST", kDscCST, ICMS.CST == cstVazio ? kNenhumValor : kInvalido);
    return;
  }

  const std::string grupo = "ICMS" + sufixo;
  Gerador.wGrupo("ICMS", "N01");
  Gerador.wGrupo(grupo, "N" + CSTIcmsParaIdGrupo(ICMS.CST));
  origem();
  Gerador.wCampo(T::tcStr, "N12", "CST", 2, 2, 1, CSTIcmsParaCodigo(ICMS.CST), kDscCST);

  switch (ICMS.CST) {
    case cst00:
      modBC();
      v2("N15", "vBC", 1, ICMS.vBC, kDscVBC);
      p("N16", "pICMS", 1, ICMS.pICMS, kDscPICMS);
      v2("N17", "vICMS", 1, ICMS.vICMS, kDscVICMS);
      // ICMS00 has no tag for the fund's base, so vBCFCP is neither tested nor written. Calling
      // blocoFCP here would add a tag the group does not accept.
      if (v400 && algum({ICMS.pFCP, ICMS.vFCP})) {
        p("N17b", "pFCP", 1, ICMS.pFCP, kDscPFCP);
        v2("N17c", "vFCP", 1, ICMS.vFCP, kDscVFCP);
      }
      break;

    case cst10:
    case cstPart10: {
      // The plain and the partition situations share most fields. The partition adds pRedBC and
      // the pBCOp/UFST pair; the plain one adds the own-operation fund and the relieved ST.
      const bool partilha = ICMS.CST == cstPart10;
      modBC();
      v2("N15", "vBC", 1, ICMS.vBC, kDscVBC);
      // Two decimals in every layout, while the neighbouring pICMS follows wPercentual. Replacing
      // this call with the p shorthand would change the text written from 3.10 on.
      if (partilha) Gerador.wCampo(T::tcDe2, "N14", "pRedBC", 1, 5, 0, ICMS.pRedBC, kDscPRedBC);
      p("N16", "pICMS", 1, ICMS.pICMS, kDscPICMS);
      v2("N17", "vICMS", 1, ICMS.vICMS, kDscVICMS);
      if (!partilha) blocoFCP();
      blocoST();
      blocoFCPST(1);
      // Either value brings both tags. A state given with a zero percentage still writes pBCOp,
      // and a percentage without a state still passes the empty UFST on as a required field.
      if (partilha && (!ICMS.UFST.empty() || !ICMS.pBCOp.IsZero())) {
        p("N25", "pBCOp", 1, ICMS.pBCOp, kDscPBCOp);
        s("N24", "UFST", 2, ICMS.UFST, kDscUFST);
      }
      if (!partilha) blocoDESST();
      break;
    }

    case cst20:
      modBC();
      // In this group the reduction is what defines the situation, so pRedBC is passed with
      // occurrence 1, unlike in CST 90 and CSOSN 900, where it is passed with 0.
      p("N14", "pRedBC", 1, ICMS.pRedBC, kDscPRedBC);
      v2("N15", "vBC", 1, ICMS.vBC, kDscVBC);
      p("N16", "pICMS", 1, ICMS.pICMS, kDscPICMS);
      v2("N17", "vICMS", 1, ICMS.vICMS, kDscVICMS);
      blocoFCP();
      blocoDES(v310);
      break;

    case cst30:
      // CST 30 writes ST values only; the item's own ICMS fields are ignored even if the model
      // holds them.
      blocoST();
      blocoFCPST(1);
      blocoDES(v310);
      break;

    case cst40:
    case cst41:
    case cst50:
      // Before 3.10 the relieved amount travels in vICMS with a one-character reason. From 3.10 on
      // it has a field of its own, vICMSDeson, with room for two characters. A value put in the
      // field of the other layout is not written.
      if (!v310) {
        v2("N17", "vICMS", 0, ICMS.vICMS, kDscVICMS);
        if (Positivo(ICMS.vICMS))
          Gerador.wCampo(T::tcStr, "N28", "motDesICMS", 1, 1, 0,
                         MotivoDesoneracaoICMSParaCodigo(ICMS.motDesICMS), kDscMotDesICMS);
      } else if (Positivo(ICMS.vICMSDeson)) {
        // Not done through blocoDES, because the same two tags carry the identifiers N13a and N13b
        // in this group.
        v2("N13a", "vICMSDeson", 1, ICMS.vICMSDeson, kDscVICMSDeson);
        s("N13b", "motDesICMS", 2, MotivoDesoneracaoICMSParaCodigo(ICMS.motDesICMS),
          kDscMotDesICMS);
      }
      break;

    case cst51:
      // The calculation mode may be absent under deferral, and dbiNenhum is how the model says so.
      // The numeric fields after it are passed with occurrence 1 whether or not the mode is
      // written.
      if (ICMS.modBC != TpcnDeterminacaoBaseIcms::dbiNenhum) modBC();
      p("N14", "pRedBC", 1, ICMS.pRedBC, kDscPRedBC);
      v2("N15", "vBC", 1, ICMS.vBC, kDscVBC);
      p("N16", "pICMS", 1, ICMS.pICMS, kDscPICMS);
      v2("N16a", "vICMSOp", 1, ICMS.vICMSOp, kDscVICMS);
      p("N16b", "pDif", 1, ICMS.pDif, "Percentual do diferimento");
      v2("N16c", "vICMSDif", 1, ICMS.vICMSDif, kDscVICMS);
      v2("N17", "vICMS", 1, ICMS.vICMS, kDscVICMS);
      blocoFCP();
      // The deferred part of the fund is tested apart from blocoFCP, so it can appear without the
      // block before it. vFCPEfet is passed with occurrence 0, the other two with 1.
      if (v400 && algum({ICMS.pFCPDif, ICMS.vFCPDif, ICMS.vFCPEfet})) {
        p("N17d", "pFCPDif", 1, ICMS.pFCPDif,
          "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        v2("N17e", "vFCPDif", 1, ICMS.vFCPDif,
           "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido");
        v2("N17f", "vFCPEfet", 0, ICMS.vFCPEfet,
           "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
      }
      break;

    case cst60:
      // Layouts before 2.00 carry the retained values in the ordinary ST tags, read from vBCST and
      // vICMSST and not from the Ret fields. The break leaves the switch, so the group is still
      // closed normally below.
      if (!v200) {
        v2("N21", "vBCST", 1, ICMS.vBCST, kDscVBCST);
        v2("N23", "vICMSST", 1, ICMS.vICMSST, kDscVICMSST);
        break;
      }
      blocoRetido("N26a");
      blocoFCPSTRet();
      if (v400) blocoEFET();
      break;

    case cst70:
      modBC();
      p("N14", "pRedBC", 1, ICMS.pRedBC, kDscPRedBC);
      v2("N15", "vBC", 1, ICMS.vBC, kDscVBC);
      p("N16", "pICMS", 1, ICMS.pICMS, kDscPICMS);
      v2("N17", "vICMS", 1, ICMS.vICMS, kDscVICMS);
      // the fund's fields of ICMS70 have always carried the identifiers of the ST fund
      if (v400 && algum({ICMS.vBCFCP, ICMS.pFCP, ICMS.vFCP})) {
        v2("N23a", "vBCFCP", 1, ICMS.vBCFCP, kDscVBCFCP);
        p("N23b", "pFCP", 1, ICMS.pFCP, kDscPFCP);
        v2("N23d", "vFCP", 1, ICMS.vFCP, kDscVFCP);
      }
      blocoST();
      blocoFCPST(1);
      // The threshold is 3.00 here, against 3.10 in the other groups that call blocoDES. The
      // blocks run in the order ST, ST fund, relief, ST relief.
      blocoDES(v300);
      blocoDESST();
      break;

    case cst90:
    case cstPart90: {
      const bool partilha = ICMS.CST == cstPart90;
      // Each part of ICMS90 is optional as a whole. A rate alone does not bring the own-ICMS part:
      // pICMS 18 with vBC and vICMS both zero writes none of these five fields.
      if (algum({ICMS.vBC, ICMS.vICMS})) {
        modBC();
        v2("N15", "vBC", 1, ICMS.vBC, kDscVBC);
        p("N14", "pRedBC", 0, ICMS.pRedBC, kDscPRedBC);
        p("N16", "pICMS", 1, ICMS.pICMS, kDscPICMS);
        v2("N17", "vICMS", 1, ICMS.vICMS, kDscVICMS);
      }
      // Not done through blocoFCP, because the three fields are passed with occurrence 0 here and
      // with 1 there.
      if (!partilha && v400 && algum({ICMS.vBCFCP, ICMS.pFCP, ICMS.vFCP})) {
        v2("N17a", "vBCFCP", 0, ICMS.vBCFCP, kDscVBCFCP);
        p("N17b", "pFCP", 0, ICMS.pFCP, kDscPFCP);
        v2("N17c", "vFCP", 0, ICMS.vFCP, kDscVFCP);
      }
      if (algum({ICMS.vBCST, ICMS.vICMSST})) {
        // Written out instead of calling blocoST because pMVAST keeps two decimals and a maximum
        // of 5 in every layout in this group. The other fields match the block.
        s("N18", "modBCST", 1, DeterminacaoBaseIcmsSTParaCodigo(ICMS.modBCST), kDscModBCST);
        Gerador.wCampo(T::tcDe2, "N19", "pMVAST", 1, 5, 0, ICMS.pMVAST, kDscPMVAST);
        p("N20", "pRedBCST", 0, ICMS.pRedBCST, kDscPRedBCST);
        v2("N21", "vBCST", 1, ICMS.vBCST, kDscVBCST);
        p("N22", "pICMSST", 1, ICMS.pICMSST, kDscPICMSST);
        v2("N23", "vICMSST", 1, ICMS.vICMSST, kDscVICMSST);
      }
      blocoFCPST(0);
      if (!partilha) blocoDES(v310);
      // Same pairing as in the partition form of CST 10. A negative pBCOp also counts as given,
      // since the test is for non-zero and not for positive.
      if (partilha && (!ICMS.UFST.empty() || !ICMS.pBCOp.IsZero())) {
        p("N25", "pBCOp", 1, ICMS.pBCOp, kDscPBCOp);
        s("N24", "UFST", 2, ICMS.UFST, kDscUFST);
      }
      if (!partilha) blocoDESST();
      break;
    }

    case cstRep41:
    case cstRep60:
      // The base is passed with occurrence 1 and without any test on the values, unlike in
      // blocoRetido, where four zeros leave the whole block out.
      v2("N26", "vBCSTRet", 1, ICMS.vBCSTRet, "BC do ICMS ST retido");
      if (v400) {
        // Here both pST and vICMSSubstituto take their occurrence from the forcing flag. In
        // blocoRetido just vICMSSubstituto does, and pST is passed with 1.
        p("N26a", "pST", r938, ICMS.pST, kDscPST);
        v2("N26b", "vICMSSubstituto", r938, ICMS.vICMSSubstituto, kDscVICMSSubstituto);
      }
      v2("N27", "vICMSSTRet", 1, ICMS.vICMSSTRet, kDscVICMSSTRet);
      if (algum({ICMS.vBCFCPSTRet, ICMS.pFCPSTRet, ICMS.vFCPSTRet})) {
        v2("N27a", "vBCFCPSTRet", 0, ICMS.vBCFCPSTRet, kDscVBCFCP);
        p("N27b", "pFCPSTRet", 0, ICMS.pFCPSTRet, kDscPFCP);
        v2("N27c", "vFCPSTRet", 0, ICMS.vFCPSTRet, kDscVFCP);
      }
      v2("N31", "vBCSTDest", 1, ICMS.vBCSTDest, kDscVBCSTDest);
      v2("N32", "vICMSSTDest", 1, ICMS.vICMSSTDest, kDscVBCSTDest);
      blocoEFET();
      break;

    // Single-phase fuel groups: their rates keep four decimals in every layout.
    case cst02:
      Gerador.wCampo(T::tcDe4, "N15", "qBCMono", 1, 15, 0, ICMS.qBCMono, kDscQBCMono);
      // The rate is passed with occurrence 1 and the quantity above it with 0. CST 15 repeats this
      // pattern for its own and for its withheld part.
      Gerador.wCampo(T::tcDe4, "N15", "adRemICMS", 1, 5, 1, ICMS.adRemICMS, kDscAdRemICMS);
      v2("N17", "vICMSMono", 1, ICMS.vICMSMono, kDscVICMSMono);
      break;

    case cst15:
      Gerador.wCampo(T::tcDe4, "N15", "qBCMono", 1, 15, 0, ICMS.qBCMono, kDscQBCMono);
      Gerador.wCampo(T::tcDe4, "N15", "adRemICMS", 1, 5, 1, ICMS.adRemICMS, kDscAdRemICMS);
      v2("N17", "vICMSMono", 1, ICMS.vICMSMono, kDscVICMSMono);
      Gerador.wCampo(T::tcDe4, "N15", "qBCMonoReten", 1, 15, 0, ICMS.qBCMonoReten,
                     "Quantidade tributada sujeita a retenção");
      Gerador.wCampo(T::tcDe4, "N15", "adRemICMSReten", 1, 5, 1, ICMS.adRemICMSReten,
                     "Alíquota ad rem do imposto com retenção");
      v2("N17", "vICMSMonoReten", 1, ICMS.vICMSMonoReten, "Valor do ICMS com retenção");
      // The reduction and its reason go together: a zero pRedAdRem leaves out both, even if the
      // model holds a reason.
      if (!ICMS.pRedAdRem.IsZero()) {
        Gerador.wCampo(T::tcDe2, "N17", "pRedAdRem", 1, 5, 1, ICMS.pRedAdRem,
                       "Percentual de redução do valor da alíquota adrem do ICMS");
        s("N33b", "motRedAdRem", 1, MotRedAdRemParaTexto(ICMS.motRedAdRem),
          "Motivo da redução do adrem");
      }
      break;

    case cst53:
      // Under deferral every field of this group is passed with occurrence 0, the rate included,
      // while CST 02, 15 and 61 pass theirs with 1.
      Gerador.wCampo(T::tcDe4, "N15", "qBCMono", 1, 15, 0, ICMS.qBCMono, kDscQBCMono);
      Gerador.wCampo(T::tcDe4, "N15", "adRemICMS", 1, 5, 0, ICMS.adRemICMS, kDscAdRemICMS);
      v2("N17", "vICMSMonoOp", 0, ICMS.vICMSMonoOp, "Valor do ICMS da operação");
      // a deferral percentage runs up to 100: sized as the other rates of 4.00, so that 50% is
      // no size alert
      Gerador.wCampo(T::tcDe4, "N17", "pDif", 1, 7, 0, ICMS.pDif, "Percentual do diferimento");
      v2("N17", "vICMSMonoDif", 0, ICMS.vICMSMonoDif, "Valor do ICMS diferido");
      v2("N17", "vICMSMono", 0, ICMS.vICMSMono, kDscVICMSMono);
      break;

    case cst61:
      // The Ret fields hold what was withheld earlier and are separate members of the model;
      // filling qBCMono or adRemICMS has no effect on this group.
      Gerador.wCampo(T::tcDe4, "N15", "qBCMonoRet", 1, 15, 0, ICMS.qBCMonoRet,
                     "Quantidade tributada retida anteriormente");
      Gerador.wCampo(T::tcDe4, "N15", "adRemICMSRet", 1, 5, 1, ICMS.adRemICMSRet,
                     "Alíquota ad rem do imposto retido anteriormente");
      v2("N17", "vICMSMonoRet", 1, ICMS.vICMSMonoRet, "Valor do ICMS retido anteriormente");
      break;

    default:  // cst80 and cst81: orig and CST only
      break;
  }

  // Common end of all the CST branches. A branch must therefore leave with break; a return inside
  // the switch would leave two elements open.
  Gerador.wGrupo("/" + grupo);
  Gerador.wGrupo("/ICMS");
}

// ---------------------------------------------------------------------------------------------
// IPI and II

void TNFeW::GerarIPI(int i) {
  // Taken by non-const reference because cEnq may be filled in below, which changes the caller's
  // document. The early returns come before that, so an item without an IPI group keeps its model
  // untouched.
  TIPI& IPI = NFe.Det[i].Imposto.IPI;
  // IPI belongs to model 55 alone; for other models the item's IPI data is ignored without an
  // alert.
  if (NFe.Ide.modelo != 55) return;
  using enum TpcnCstIpi;
  const bool tributado =
      IPI.CST == ipi00 || IPI.CST == ipi49 || IPI.CST == ipi50 || IPI.CST == ipi99;
  if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado()) return;
  // A blank code, the first situation and five zero values are taken as an IPI nobody filled in.
  // Each part matters: the same zeros with cEnq given, or with another CST, still write the group.
  if (IPI.cEnq.empty() && IPI.CST == ipi00 && IPI.vBC.IsZero() && IPI.qUnid.IsZero() &&
      IPI.vUnid.IsZero() && IPI.pIPI.IsZero() && IPI.vIPI.IsZero())
    return;
  // Must stay after the test above, which relies on cEnq still being blank. Filled in earlier, the
  // code would make every untouched item look as if it had IPI data.
  if (IPI.cEnq.empty()) IPI.cEnq = "999";

  Gerador.wGrupo("IPI", "O01");
  if (VersaoMenor(4.00))
    Gerador.wCampo(T::tcStr, "O02", "clEnq", 1, 5, 0, IPI.clEnq,
                   "Classe de enquadramento do IPI para Cigarros e Bebidas");
  Gerador.wCampo(T::tcStr, "O03", "CNPJProd", 14, 14, 0, IPI.CNPJProd,
                 "CNPJ do produtor da mercadoria, quando diferente do emitente");
  Gerador.wCampo(T::tcStr, "O04", "cSelo", 1, 60, 0, IPI.cSelo, "Código do selo");
  Gerador.wCampo(T::tcInt, "O05", "qSelo", 1, 12, 0, IPI.qSelo, "Quantidade de selo de controle");
  Gerador.wCampo(T::tcStr, "O06", "cEnq", 3, 3, 1, IPI.cEnq,
                 "Código de Enquadramento Legal do IPI");
  if (tributado) {
    // One positive value of the pair is enough to choose taxation by unit. With qUnid 10, vUnid
    // 0.50 and vBC 100.00 the sum is 10.50, so the alert is raised and qUnid and vUnid are
    // written; vBC and pIPI are left out, but vIPI still follows.
    const bool porUnidade = Positivo(IPI.vUnid + IPI.qUnid);
    if (Positivo(IPI.pIPI + IPI.vBC) && porUnidade)
      Gerador.wAlerta("O07", "IPITrib", "IPI Tributável",
                      "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG "
                      "<qUnid> e <vUnid>");
    Gerador.wGrupo("IPITrib", "O07");
    Gerador.wCampo(T::tcStr, "O09", "CST", 2, 2, 1, CstIpiParaCodigo(IPI.CST), kDscCST);
    if (!porUnidade) {
      Gerador.wCampo(T::tcDe2, "O10", "vBC", 1, 15, 1, IPI.vBC, kDscVBC);
      wPercentual("O13", "pIPI", 1, IPI.pIPI, "Alíquota do IPI");
    } else {
      Gerador.wCampo(T::tcDe4, "O11", "qUnid", 1, 16, 1, IPI.qUnid,
                     "Quantidade total na unidade padrão para tributação (somente para os "
                     "produtos tributados por unidade)");
      Gerador.wCampo(T::tcDe4, "O12", "vUnid", 1, 15, 1, IPI.vUnid, "Valor por Unidade Tributável");
    }
    Gerador.wCampo(T::tcDe2, "O14", "vIPI", 1, 15, 1, IPI.vIPI,
                   "Valor do Imposto sobre Produtos Industrializados");
    Gerador.wGrupo("/IPITrib");
  } else {
    // A non-taxed situation carries its CST and no amounts, whatever values the model holds.
    Gerador.wGrupo("IPINT", "O08");
    Gerador.wCampo(T::tcStr, "O09", "CST", 2, 2, 1, CstIpiParaCodigo(IPI.CST), kDscCST);
    Gerador.wGrupo("/IPINT");
  }
  Gerador.wGrupo("/IPI");
}

void TNFeW::GerarII(int i) {
  const TII& II = NFe.Det[i].Imposto.II;
  const std::string& CFOP = NFe.Det[i].Prod.CFOP;
  // A CFOP beginning with 3 marks an entry from abroad, for which the group is written even with
  // all its values at zero. For CFOP 3102 and no values, II appears with four zero amounts; for
  // 5102 it is left out.
  const bool importacao = !CFOP.empty() && CFOP[0] == '3';
  // For other operations one positive value is enough to bring the group, and then all four fields
  // are written.
  if (!importacao && !Positivo(II.vBc) && !Positivo(II.vDespAdu) && !Positivo(II.vII) &&
      !Positivo(II.vIOF))
    return;
  Gerador.wGrupo("II", "P01");
  Gerador.wCampo(T::tcDe2, "P02", "vBC", 1, 15, 1, II.vBc, kDscVBC);
  Gerador.wCampo(T::tcDe2, "P03", "vDespAdu", 1, 15, 1, II.vDespAdu,
                 "Valor das despesas aduaneiras");
  Gerador.wCampo(T::tcDe2, "P04", "vII", 1, 15, 1, II.vII, "Valor do Imposto de Importação");
  Gerador.wCampo(T::tcDe2, "P04", "vIOF", 1, 15, 1, II.vIOF,
                 "Valor do Imposto sobre operações Financeiras");
  Gerador.wGrupo("/II");
}

// ---------------------------------------------------------------------------------------------
// PIS and COFINS, their ST groups

namespace {

// What tells the PIS and COFINS writers apart: tags, identifiers and texts.
struct TContribuicao {
  const char* Grupo;     // "PIS"
  const char* IDGrupo;   // "Q01"
  // GerarContribuicao reads these by position, so the order is the order of roles and not of
  // numbers.
  const char* IDs[6];    // CST, vBC, rate, qBCProd, vAliqProd, value
  const char* TagAliq;   // "pPIS"
  const char* TagValor;  // "vPIS"
  const char* DscAliq;
  const char* DscValor;
  const char* IDInterno[4];  // Aliq, Qtde, NT, Outr
  const char* AlertaOutr;
};

// The identifiers look out of sequence because slot 5 is the tax amount: PIS numbers it Q09, ahead
// of the quantity pair Q10 and Q11. In COFINS the amount comes last in the numbering too, so its
// list runs straight from S06 to S11.
const TContribuicao kPIS = {
    "PIS",
    "Q01",
    {"Q06", "Q07", "Q08", "Q10", "Q11", "Q09"},
    "pPIS",
    "vPIS",
    "Alíquota do PIS (em percentual)",
    "Valor do PIS",
    {"Q02", "Q03", "Q04", "Q05"},
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
    "<vAliqProd>"};

const TContribuicao kCOFINS = {
    "COFINS",
    "S01",
    {"S06", "S07", "S08", "S09", "S10", "S11"},
    "pCOFINS",
    "vCOFINS",
    "Alíquota da COFINS (em percentual)",
    "Valor do COFINS",
    {"S02", "S03", "S04", "S05"},
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
    "<vAliqProd>"};

struct TValoresContribuicao {
  // The position of the situation in its enumeration, not its fiscal code. GerarContribuicao
  // selects the group from it, so reordering either the PIS or the COFINS enumeration would send
  // items to the wrong group.
  int IndiceCST;
  std::string CST;
  // Filled by position in GerarPIS and GerarCOFINS. All five share one type, so two swapped values
  // would compile and simply end up under each other's tags.
  TDecimal vBC, Aliq, Valor, qBCProd, vAliqProd;
};

// percentual(ID, TAG, ocorrencias, valor, Descricao) writes a rate field.
template <typename FPercentual>
void GerarContribuicao(TGerador& Gerador, const TContribuicao& c, const TValoresContribuicao& v,
                       int modelo, FPercentual&& percentual) {
  const int n = v.IndiceCST;
  // Outside model 55 an item with five zero values gets no group, unless its index is 3 to 9 or
  // 32. With model 65 and zero values, index 0 writes nothing while index 4 writes the NT group.
  // Model 55 gets a group in every case.
  if (modelo != 55 && v.vBC.IsZero() && v.Aliq.IsZero() && v.Valor.IsZero() && v.qBCProd.IsZero() &&
      v.vAliqProd.IsZero() && !(n >= 3 && n <= 9) && n != 32)
    return;
  const std::string g = c.Grupo;
  auto cst = [&] { Gerador.wCampo(T::tcStr, c.IDs[0], "CST", 2, 2, 1, v.CST, kDscCST); };
  auto vBC = [&] {
    Gerador.wCampo(T::tcDe2, c.IDs[1], "vBC", 1, 15, 1, v.vBC, kDscVBC);
    percentual(c.IDs[2], c.TagAliq, 1, v.Aliq, c.DscAliq);
  };
  auto qtde = [&] {
    Gerador.wCampo(T::tcDe4, c.IDs[3], "qBCProd", 1, 16, 1, v.qBCProd, kDscQBCProd);
    Gerador.wCampo(T::tcDe4, c.IDs[4], "vAliqProd", 1, 15, 1, v.vAliqProd, kDscVAliqProd);
  };
  // Separate from the base and quantity blocks because the amount closes the group in either form.
  auto valor = [&] {
    Gerador.wCampo(T::tcDe2, c.IDs[5], c.TagValor, 1, 15, 1, v.Valor, c.DscValor);
  };

  Gerador.wGrupo(g, c.IDGrupo);
  std::string interno;
  // The tests run upwards and each relies on the ones before it. Index 1 gives Aliq, 2 gives Qtde,
  // 5 gives NT with the CST alone, and 12 gives Outr. The name chosen is kept in interno for the
  // closing tag.
  if (n <= 1) {
    interno = g + "Aliq";
    Gerador.wGrupo(interno, c.IDInterno[0]);
    cst();
    vBC();
    valor();
  } else if (n == 2) {
    interno = g + "Qtde";
    Gerador.wGrupo(interno, c.IDInterno[1]);
    cst();
    qtde();
    valor();
  } else if (n <= 8) {
    interno = g + "NT";
    Gerador.wGrupo(interno, c.IDInterno[2]);
    cst();
  } else {
    interno = g + "Outr";
    // The quantity form wins when both forms are given. With vBC 100.00, rate 1.65 and qBCProd 3,
    // the alert is raised, then qBCProd and vAliqProd are written and the base and rate are left
    // out.
    const bool porQuantidade = Positivo(v.vAliqProd + v.qBCProd);
    if (Positivo(v.Aliq + v.vBC) && porQuantidade)
      Gerador.wAlerta(c.IDInterno[3], interno, kDscPISOutr, c.AlertaOutr);
    Gerador.wGrupo(interno, c.IDInterno[3]);
    cst();
    if (!porQuantidade)
      vBC();
    else
      qtde();
    valor();
  }
  Gerador.wGrupo("/" + interno);
  Gerador.wGrupo("/" + g);
}

}  // namespace

void TNFeW::GerarPIS(int i) {
  const TPIS& PIS = NFe.Det[i].Imposto.PIS;
  // The braces fill TValoresContribuicao by position: index, CST, base, rate, amount, quantity,
  // amount per unit. The rate writer is handed in as a lambda because wPercentual is a private
  // member that the free template cannot call.
  GerarContribuicao(Gerador, kPIS,
                    {static_cast<int>(PIS.CST), CstPisParaCodigo(PIS.CST), PIS.vBC, PIS.pPIS,
                     PIS.vPIS, PIS.qBCProd, PIS.vAliqProd},
                    NFe.Ide.modelo,
                    [this](const char* ID, const char* TAG, int occ, const TDecimal& v,
                           const char* Dsc) { wPercentual(ID, TAG, occ, v, Dsc); });
}

void TNFeW::GerarCOFINS(int i) {
  const TCOFINS& COFINS = NFe.Det[i].Imposto.COFINS;
  // Same order as in GerarPIS. The CST text and the index both come from COFINS.CST, so the tag
  // and the chosen group cannot disagree.
  GerarContribuicao(Gerador, kCOFINS,
                    {static_cast<int>(COFINS.CST), CstCofinsParaCodigo(COFINS.CST), COFINS.vBC,
                     COFINS.pCOFINS, COFINS.vCOFINS, COFINS.qBCProd, COFINS.vAliqProd},
                    NFe.Ide.modelo,
                    [this](const char* ID, const char* TAG, int occ, const TDecimal& v,
                           const char* Dsc) { wPercentual(ID, TAG, occ, v, Dsc); });
}

namespace {

// Counterpart of TContribuicao for the ST groups. These have no inner group and no CST, so the
// group's own identifier sits in slot 0 and the sum indicator takes the last slot.
struct TContribuicaoST {
  const char* Grupo;   // "PISST"
  const char* IDs[7];  // group, vBC, rate, qBCProd, vAliqProd, value, indicator
  const char* TagAliq;
  const char* TagValor;
  const char* TagInd;
  const char* DscAliq;
  const char* DscValor;
  const char* DscInd;
  const char* Alerta;
  const char* DscAlerta;
};

// TagAliq and TagValor are the same names the ordinary PIS group uses; the enclosing PISST element
// is what sets them apart.
const TContribuicaoST kPISST = {
    "PISST",
    {"R01", "R02", "R03", "R04", "R05", "R06", "R07"},
    "pPIS",
    "vPIS",
    "indSomaPISST",
    "Alíquota do PIS (em percentual)",
    "Valor do PIS",
    "Indica se o valor do PIS ST compõe o valor total da NF-e",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
    "<vAliqProd>",
    "Grupo PIS outras operações"};

const TContribuicaoST kCOFINSST = {
    "COFINSST",
    {"T01", "T02", "T03", "T04", "T05", "T06", "T07"},
    "pCOFINS",
    "vCOFINS",
    "indSomaCOFINSST",
    "Alíquota da COFINS (em percentual)",
    "Valor do COFINS",
    "Indica se o valor da COFINS ST compõe o valor total da NF-e",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
    "<vAliqProd>",
    "Grupo de COFINS Substituição Tributária"};

// indicador: the code of the sum indicator, empty when none is given or the layout has none.
template <typename FPercentual>
void GerarContribuicaoST(TGerador& Gerador, const TContribuicaoST& c, const TDecimal& vBC,
                         const TDecimal& Aliq, const TDecimal& qBCProd, const TDecimal& vAliqProd,
                         const TDecimal& Valor, const std::string& indicador,
                         FPercentual&& percentual) {
  // With no positive value the group is left out, and an indicator given on its own does not bring
  // it.
  if (!Positivo(vBC) && !Positivo(Aliq) && !Positivo(qBCProd) && !Positivo(vAliqProd) &&
      !Positivo(Valor))
    return;
  // The two forms are judged independently, so both can hold. Then the alert is raised and both
  // branches below run, each writing a complete group; the Outr form of the ordinary contribution
  // writes just the quantity fields in that case.
  const bool porAliquota = Positivo(Aliq + vBC);
  const bool porQuantidade = Positivo(vAliqProd + qBCProd);
  if (porAliquota && porQuantidade) Gerador.wAlerta(c.IDs[0], c.Grupo, c.DscAlerta, c.Alerta);
  // The common end of both forms: amount, optional indicator, closing tag. Each branch must have
  // opened the group before calling it.
  auto fim = [&] {
    Gerador.wCampo(T::tcDe2, c.IDs[5], c.TagValor, 1, 15, 1, Valor, c.DscValor);
    if (!indicador.empty())
      Gerador.wCampo(T::tcStr, c.IDs[6], c.TagInd, 1, 1, 1, indicador, c.DscInd);
    Gerador.wGrupo(std::string("/") + c.Grupo);
  };
  if (porAliquota) {
    Gerador.wGrupo(c.Grupo, c.IDs[0]);
    Gerador.wCampo(T::tcDe2, c.IDs[1], "vBC", 1, 15, 1, vBC, kDscVBC);
    percentual(c.IDs[2], c.TagAliq, 1, Aliq, c.DscAliq);
    fim();
  }
  if (porQuantidade) {
    Gerador.wGrupo(c.Grupo, c.IDs[0]);
    Gerador.wCampo(T::tcDe4, c.IDs[3], "qBCProd", 1, 16, 1, qBCProd, kDscQBCProd);
    Gerador.wCampo(T::tcDe4, c.IDs[4], "vAliqProd", 1, 15, 1, vAliqProd, kDscVAliqProd);
    fim();
  }
}

}  // namespace

void TNFeW::GerarPISST(int i) {
  const TPISST& st = NFe.Det[i].Imposto.PISST;
  // Blank when the model gives no indicator or the layout is older than 4.00, and a blank text
  // makes GerarContribuicaoST leave the tag out.
  const std::string ind = VersaoMaiorIgual(4.00) && st.indSomaPISST != TIndSomaPISST::ispNenhum
                              ? IndSomaPISSTParaCodigo(st.indSomaPISST)
                              : std::string();
  // Here the amount comes last, after the quantity pair, while TValoresContribuicao has it third.
  // The five arguments share one type, so mixing up the two orders would go unnoticed by the
  // compiler.
  GerarContribuicaoST(Gerador, kPISST, st.vBc, st.pPis, st.qBCProd, st.vAliqProd, st.vPIS, ind,
                      [this](const char* ID, const char* TAG, int occ, const TDecimal& v,
                             const char* Dsc) { wPercentual(ID, TAG, occ, v, Dsc); });
}

void TNFeW::GerarCOFINSST(int i) {
  const TCOFINSST& st = NFe.Det[i].Imposto.COFINSST;
  const std::string ind =
      VersaoMaiorIgual(4.00) && st.indSomaCOFINSST != TIndSomaCOFINSST::iscNenhum
          ? IndSomaCOFINSSTParaCodigo(st.indSomaCOFINSST)
          : std::string();
  // Same argument order as in GerarPISST, with the amount after the quantity pair and the
  // indicator at the end.
  GerarContribuicaoST(Gerador, kCOFINSST, st.vBC, st.pCOFINS, st.qBCProd, st.vAliqProd, st.vCOFINS,
                      ind,
                      [this](const char* ID, const char* TAG, int occ, const TDecimal& v,
                             const char* Dsc) { wPercentual(ID, TAG, occ, v, Dsc); });
}

// ---------------------------------------------------------------------------------------------
// ISSQN, partition to the destination state, returned goods, item observations

void TNFeW::GerarISSQN(int i) {
  const TISSQN& s = NFe.Det[i].Imposto.ISSQN;
  // A municipality or a service code alone is enough to bring the group, even with zero amounts. A
  // cMunFG of zero or less counts as not given.
  if (!Positivo(s.vBC) && !Positivo(s.vAliq) && !Positivo(s.vISSQN) && s.cMunFG <= 0 &&
      s.cListServ.empty())
    return;
  const bool v310 = VersaoMaiorIgual(3.10);
  const char* dscCMunFG = "Código do Município FG";
  Gerador.wGrupo("ISSQN", "U01");
  Gerador.wCampo(T::tcDe2, "U02", "vBC", 1, 15, 1, s.vBC, "Valor da Base de Cálculo do ISSQN");
  wPercentual("U03", "vAliq", 1, s.vAliq, "Alíquota");
  Gerador.wCampo(T::tcDe2, "U04", "vISSQN", 1, 15, 1, s.vISSQN,
                 "Valor do Imposto sobre Serviço de Qualquer Natureza");
  Gerador.wCampo(T::tcInt, "U05", "cMunFG", 7, 7, 1, s.cMunFG, dscCMunFG);
  // The wCampo call above is given the length of seven digits; this adds the test of the code
  // itself. The field is written in either case, and the problem shows up as an alert.
  if (!CodigoMunicipioValido(s.cMunFG)) Gerador.wAlerta("U05", "cMunFG", dscCMunFG, kInvalido);
  // The list code has exactly five characters from 3.10 on and three to four before, so a code
  // kept in the older form does not fit the newer layouts. It is checked and not converted.
  Gerador.wCampo(T::tcStr, "U06", "cListServ", v310 ? 5 : 3, v310 ? 5 : 4, 1, s.cListServ,
                 "Lista Prestação de Serviços");
  // The situation code exists from 2.00 up to, but not including, 3.00.
  if (VersaoMaiorIgual(2.00) && VersaoMenor(3.00))
    Gerador.wCampo(T::tcStr, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribParaCodigo(s.cSitTrib),
                   "Código de Tributação do ISSQN");
  // From 3.10 on the amounts and the service data are passed with occurrence 0, while indISS and
  // indIncentivo are passed with 1, so those two need a meaningful value in the model.
  if (v310) {
    Gerador.wCampo(T::tcDe2, "U07", "vDeducao", 1, 15, 0, s.vDeducao, "Valor da Dedução");
    Gerador.wCampo(T::tcDe2, "U08", "vOutro", 1, 15, 0, s.vOutro, "Valor Outras Deduções");
    Gerador.wCampo(T::tcDe2, "U09", "vDescIncond", 1, 15, 0, s.vDescIncond,
                   "Valor Desconto Incondicionado");
    Gerador.wCampo(T::tcDe2, "U10", "vDescCond", 1, 15, 0, s.vDescCond,
                   "Valor Desconto Condicionado");
    Gerador.wCampo(T::tcDe2, "U12", "vISSRet", 1, 15, 0, s.vISSRet, "Valor Retenção ISS");
    Gerador.wCampo(T::tcStr, "U13", "indISS", 1, 1, 1, IndISSParaCodigo(s.indISS),
                   "Indicador da Exigibilidade do ISS");
    Gerador.wCampo(T::tcStr, "U14", "cServico", 1, 20, 0, s.cServico, "Código do Serviço");
    Gerador.wCampo(T::tcInt, "U15", "cMun", 1, 7, 0, s.cMun, "Código do Município");
    Gerador.wCampo(T::tcInt, "U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
    Gerador.wCampo(T::tcStr, "U17", "nProcesso", 1, 30, 0, s.nProcesso, "Número do Processo");
    Gerador.wCampo(T::tcStr, "U18", "indIncentivo", 1, 1, 1, IndIncentivoParaCodigo(s.indIncentivo),
                   "Indicador de Incentivo Fiscal");
  }
  Gerador.wGrupo("/ISSQN");
}

void TNFeW::GerarICMSUFDest(int i) {
  const TICMSUFDest& d = NFe.Det[i].Imposto.ICMSUFDest;
  const char* dscBC = "Valor da BC do ICMS na UF do destinatário";
  // No value is tested before the group is opened, so calling this method is already the decision
  // to write it; an item without this partition must be filtered out by the caller.
  Gerador.wGrupo("ICMSUFDest", "NA01");
  Gerador.wCampo(T::tcDe2, "NA03", "vBCUFDest", 1, 15, 1, d.vBCUFDest, dscBC);
  // The fund's own base has a tag from 4.00 on. It takes its value from its own member and is not
  // copied from vBCUFDest.
  if (VersaoMaiorIgual(4.00))
    Gerador.wCampo(T::tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, d.vBCFCPUFDest, dscBC);
  wPercentual("NA05", "pFCPUFDest", 1, d.pFCPUFDest,
              "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
  wPercentual("NA07", "pICMSUFDest", 1, d.pICMSUFDest, "Alíquota interna da UF do destinatário");
  // Two decimals in every layout, unlike the other three rates of this group, which go through
  // wPercentual.
  Gerador.wCampo(T::tcDe2, "NA09", "pICMSInter", 1, 5, 1, d.pICMSInter,
                 "Alíquota interestadual das UF envolvidas");
  wPercentual("NA11", "pICMSInterPart", 1, d.pICMSInterPart,
              "Percentual provisório de partilha entre os Estados");
  Gerador.wCampo(T::tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, d.vFCPUFDest,
                 "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
  Gerador.wCampo(T::tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, d.vICMSUFDest,
                 "Valor do ICMS de partilha para a UF do destinatário");
  Gerador.wCampo(T::tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, d.vICMSUFRemet,
                 "Valor do ICMS de partilha para a UF do remetente");
  Gerador.wGrupo("/ICMSUFDest");
}

void TNFeW::GerarImpostoDevol(int i) {
  const TDetCollectionItem& det = NFe.Det[i];
  // Written without any test, so the caller decides whether the item is a return. The inner
  // element is also called IPI, but it is unrelated to the one from GerarIPI and holds the
  // returned amount alone.
  Gerador.wGrupo("impostoDevol", "U50");
  Gerador.wCampo(T::tcDe2, "U51", "pDevol", 1, 5, 1, det.pDevol,
                 "Percentual da Mercadoria Devolvida");
  Gerador.wGrupo("IPI", "U60");
  Gerador.wCampo(T::tcDe2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol, "Valor do IPI Devolvido");
  Gerador.wGrupo("/IPI");
  Gerador.wGrupo("/impostoDevol");
}

void TNFeW::GerarObsItem(int i) {
  const TDetCollectionItem& det = NFe.Det[i];
  // Keeps an empty obsItem element out of the document. The lambda below repeats the test for each
  // observation, because one may be filled in and the other not.
  if (det.obsCont.xTexto.empty() && det.obsFisco.xTexto.empty()) return;
  // The field name is typed by the operator: escaped, so that it can never break the element.
  auto obs = [this](const TobsItem& o, const char* grupo, const char* IDGrupo, const char* IDCampo,
                    const char* IDTexto) {
    if (o.xTexto.empty()) return;
    // The attribute is part of the opening text only; the closing call further down uses the bare
    // group name.
    Gerador.wGrupo(std::string(grupo) + " xCampo=\"" + CodificarEntidadesXML(o.xCampo) + "\"",
                   IDGrupo);
    const std::string aparado = Trim(o.xCampo);
    const char* dsc = "Identificação do Campo";
    // An attribute does not pass through wCampo, so its size and presence are checked by hand. The
    // length is taken from the trimmed text before escaping: A&B is measured as typed, not in its
    // longer escaped form. Trimming serves the checks alone; the attribute is written with its
    // spaces.
    if (TamanhoUTF8(aparado) > 20) Gerador.wAlerta(IDCampo, "xCampo", dsc, kTamanhoMaior);
    // A blank field name raises an alert but does not stop the element, which is still written
    // with its text.
    if (aparado.empty()) Gerador.wAlerta(IDCampo, "xCampo", dsc, kNenhumValor);
    Gerador.wCampo(T::tcStr, IDTexto, "xTexto", 1, 60, 1, o.xTexto, "Conteúdo do Campo");
    Gerador.wGrupo(std::string("/") + grupo);
  };
  Gerador.wGrupo("obsItem", "VA01");
  // obsCont goes before obsFisco, as the layout orders them, and each has its own three
  // identifiers.
  obs(det.obsCont, "obsCont", "VA02", "VA03", "VA04");
  obs(det.obsFisco, "obsFisco", "VA05", "VA06", "VA07");
  Gerador.wGrupo("/obsItem");
}
