/*
 * Checks one invoice against numbered business rules and gathers a text for each broken rule; an
 * empty list means the note passed. A verifier built for a single run fixes the clock, layout
 * version and model flags, then goes through the header rules, the rules of the model, the items,
 * the totals and the payments. The rules report independently and do not stop at the first
 * failure. The item pass also adds up sums and sets flags, which the totals rules then compare
 * with the declared values. Sums that leave the decimal range are caught and treated as a
 * mismatch, so an extreme amount becomes a reported error.
 */
#include "nfe/component/ZUZaNFeRegrasNegocios.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArConfiguracoes.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TpcnTipoEmissao;

// An item whose comb.cProdANP equals this code falls under the GLP rules 854, 855 and 856; rule
// 461 covers the items with another code.
constexpr int kANPGLP = 210203001;
constexpr int64_t kMsPorDia = 86400000LL;
constexpr int64_t kMsPorMinuto = 60000LL;
// The days 0001-01-01 and 9999-12-31 of the serial count: dates outside are not decoded.
constexpr int64_t kMsMinimo = -693594LL * kMsPorDia;
// This bound is exclusive: it is the midnight after the last accepted day, so every millisecond of
// that day still decodes.
constexpr int64_t kMsMaximo = 2958466LL * kMsPorDia;

// A field holding just blanks counts as absent here, while rules that call empty() take the same
// field as filled in. Swapping one test for the other changes which notes are rejected.
bool Branco(std::string_view s) { return TrimView(s).empty(); }

// Must hold before a date is split into calendar parts; Year, Month and DateOnly are called below
// only after this test.
bool DataDecodificavel(const TDateTime& d) {
  return d.Milliseconds() >= kMsMinimo && d.Milliseconds() < kMsMaximo;
}

// Drops the time of day so that a due date on the day of issue is not earlier than the issue: 10
// March 15:00 becomes 10 March 00:00. A date that cannot be decoded comes back unchanged.
TDateTime SoData(const TDateTime& d) { return DataDecodificavel(d) ? d.DateOnly() : d; }

// a - b in milliseconds, without overflow for any pair of values.
__int128 DiferencaMs(const TDateTime& a, const TDateTime& b) {
  // Widening the first operand makes the whole subtraction run in 128 bits; the difference of two
  // extreme 64-bit values would not fit in 64.
  return static_cast<__int128>(a.Milliseconds()) - b.Milliseconds();
}

// The limit is exact to the millisecond: 30 days apart gives false, one millisecond more gives
// true. When `depois` is in fact the earlier date the difference is negative and the answer is
// false, so callers need not order the dates first.
bool MaisDe30Dias(const TDateTime& depois, const TDateTime& antes) {
  return DiferencaMs(depois, antes) > 30 * static_cast<__int128>(kMsPorDia);
}

// The number in decimal, left-filled with zeros up to `largura`; a longer one is kept whole.
std::string ComZeros(long long numero, std::size_t largura) {
  std::string s = std::to_string(numero);
  // A minus sign counts towards the width and ends up behind the zeros: -1 at width 8 gives
  // "000000-1". A number that is too long, such as 12345 at width 3, keeps its five characters and
  // so cannot match a three-character piece of the key.
  if (s.size() < largura) s.insert(0, largura - s.size(), '0');
  return s;
}

// The first two characters of the number in decimal, read back as a number; 0 when they are not.
int DoisPrimeirosDigitos(long long numero) {
  const std::string s = std::to_string(numero);
  const std::string_view p = std::string_view(s).substr(0, 2);
  int v = 0;
  for (char c : p) {
    // The sign of a negative number ends here, so -35 gives 0, while 3550308 gives 35 and a single
    // digit such as 7 gives 7.
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Positions count from 1. A start past the end gives an empty view where substr would throw, and a
// start of 0 wraps round to the largest size_t and is caught by the same test. The result points
// into `s`, which must outlive it.
std::string_view Parte(std::string_view s, std::size_t inicio1, std::size_t tamanho) {
  if (inicio1 - 1 >= s.size()) return {};
  return s.substr(inicio1 - 1, tamanho);
}

bool UmDe(TpcnTipoEmissao t, std::initializer_list<TpcnTipoEmissao> lista) {
  for (TpcnTipoEmissao x : lista)
    if (t == x) return true;
  return false;
}

// A sum that remembers when it left the range of the decimal type; such a sum matches nothing.
struct TSoma {
  TDecimal Valor;
  bool Estouro = false;
  // The flag is sticky: after one overflow later terms are ignored, so a negative term cannot
  // bring the sum back into range. Valor is then a partial sum, and readers must test Estouro
  // first.
  void operator+=(const TDecimal& x) {
    if (Estouro) return;
    try {
      Valor += x;
    } catch (const EDecimalOverflow&) {
      Estouro = true;
    }
  }
};

// Exact comparison without tolerance: a sum of 10.01 against a declared 10.00 differs.
bool Difere(const TSoma& s, const TDecimal& total) { return s.Estouro || s.Valor != total; }

// The difference, rounded to 9 places, above the tolerance.
bool DifereAlemDe(const TDecimal& a, const TDecimal& b, const TDecimal& tolerancia) {
  try {
    return Abs(a - b).Round(9) > tolerancia;
  } catch (const EDecimalOverflow&) {
    // Two values too far apart for the decimal type to hold their difference count as different.
    return true;
  }
}

// The comparison is strict, so a difference of 0.009 passes and one cent, 0.01, does not. Between
// amounts with two decimals this amounts to equality.
const TDecimal kTolerancia0009 = TDecimal::FromUnscaled(9, 3);

// Holds references to the note, the parameters and the error list and owns none of them, so all
// three must outlive it. It serves one run: the sums and flags are not reset, and a second
// Executar on the same object would add the items twice.
class TVerificacao {
 public:
  TVerificacao(const TNFe& nfe, const TParametrosRegrasNFe& parametros,
               std::vector<std::string>& erros)
      : N(nfe), P(parametros), Erros(erros) {
    const TDateTime agora =  // machine clock: only when the caller gives no issuer's clock
        parametros.DataHoraAtual.IsZero() ? TDateTime::Now() : parametros.DataHoraAtual;
    // Five minutes of grace for an issuer's clock that runs ahead. Since T is also the reference
    // for the age rules, those limits shift too: rule 228 triggers once a note is older than 30
    // days less five minutes by the real clock.
    T = agora.AddMinutes(5);
    Versao = nfe.infNFe.GetVersao();
    NFCe = nfe.Ide.modelo == 65;
    NFe55 = nfe.Ide.modelo == 55;
    // Holds for layout 4.00 and for later ones; the item rules of TabelaC and most payment rules
    // depend on it.
    V400 = CompararVersao(Versao, 4.0) >= 0;
  }

  void Executar() {
    Tabela1();
    // A note of another model sets neither flag and skips both tables, but still goes through the
    // common, item and total rules.
    if (NFCe)
      Tabela2();
    else if (NFe55)
      Tabela3();
    Tabela4();
    // Has to run before Totais, which would otherwise compare the declared totals with sums that
    // are still empty and report each non-zero one.
    Itens();
    Totais();
    Pagamentos();
  }

 private:
  const TNFe& N;
  const TParametrosRegrasNFe& P;
  std::vector<std::string>& Erros;
  TDateTime T;
  double Versao = 0;
  bool NFCe = false;
  bool NFe55 = false;
  bool V400 = false;

  // Kept while the items are walked.
  bool FaturamentoDireto = false;
  // One item whose CFOP starts with 3 sets this and switches off rule 610, the check of the
  // invoice total, for the whole note.
  bool Importacao = false;
  // Set in TabelaC, which runs from layout 4.00 on; under an older layout it stays false and rule
  // 772 knows no fuel exemption.
  bool CombustivelOutraUF = false;
  // Filled by Somar from the items marked as part of the total. PIS and COFINS are kept twice, for
  // goods and for services, because the note declares them in two separate total groups.
  TSoma vTotTrib, vBC, vICMS, vICMSDeson, vBCST, vST, vFrete, vSeg, vDesc, vOutro, vII, vIPI,
      vPISProd, vCOFINSProd, vPISServ, vCOFINSServ, vPISST, vCOFINSST, vFCP, vFCPST, vFCPSTRet,
      vIPIDevol, vProd;

  void Add(const char* texto) { Erros.emplace_back(texto); }
  // The texts passed in end with an open "[nItem: " and this closes them, giving for example
  // "[nItem: 3]". A new item text has to end the same way.
  void AddItem(const char* texto, int nItem) {
    std::string s(texto);
    s += std::to_string(nItem);
    s += ']';
    Erros.push_back(std::move(s));
  }

  // --- The note ---------------------------------------------------------------------------

  bool ChaveConfereComCampos() const {
    // With the "NFe" prefix the key's digits start at position 4: state 4-5, year 6-7, month 8-9,
    // document 10-23, model 24-25, series 26-28, number 29-37, emission type 38, numeric code
    // 39-46. The check digit at 47 is not compared here, as rule 253 validates the key itself. An
    // ID that is too short yields short or empty pieces, which match nothing.
    const std::string K = "NFe" + SomenteNumeros(N.infNFe.ID);
    const TIde& I = N.Ide;
    // K holds digits after its prefix, so these marks cannot match: a date outside the decodable
    // range makes the comparison fail without being decoded.
    std::string ano = "??", mes = "??";
    if (DataDecodificavel(I.dEmi)) {
      // The key carries a two-digit year: 2024 gives "24" and 2005 gives "05".
      ano = ComZeros(I.dEmi.Year() % 100, 2);
      mes = ComZeros(I.dEmi.Month(), 2);
    }
    std::string doc = SomenteNumeros(N.Emit.CNPJCPF);
    // The key reserves 14 places for the issuer, so an 11-digit CPF gets three zeros in front. A
    // longer number is cut to its first 14 digits by the next step.
    if (doc.size() < 14) doc.insert(0, 14 - doc.size(), '0');
    doc.resize(14);
    // The value -1 is passed on as it is, becomes "000000-1" in the comparison and therefore fails
    // it.
    const long long cNF = I.cNF < -1 ? 0 : I.cNF;  // below -1: a code that really is zero
    return Parte(K, 4, 2) == ComZeros(I.cUF, 2) && Parte(K, 6, 2) == ano && Parte(K, 8, 2) == mes &&
           Parte(K, 10, 14) == doc && Parte(K, 24, 2) == ComZeros(I.modelo, 2) &&
           Parte(K, 26, 3) == ComZeros(I.serie, 3) && Parte(K, 29, 9) == ComZeros(I.nNF, 9) &&
           Parte(K, 38, 1) == TipoEmissaoParaCodigo(I.tpEmis) &&
           Parte(K, 39, 8) == ComZeros(cNF, 8);
  }

  // Rules common to all models. One wrong field can bring several messages: a bad issuer
  // municipality code may break 226, 272 and 273 together.
  void Tabela1() {
    const TIde& I = N.Ide;
    const TEmit& E = N.Emit;
    const TenderEmit& EE = E.EnderEmit;
    // The numeric state code of the issuer, set against the first two digits of municipality
    // codes: SP is 35, and 3550308 starts with 35.
    const int ufEmit = CodigoDaSiglaUF(EE.UF);

    if (CompararVersao(Versao, 3.10) < 0) Add("701-Rejeição: Versão inválida");
    if (!ChaveConfereComCampos())
      Add("502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos "
          "campos correspondentes");
    // Values below -1 are turned into 0 exactly as in the key comparison. The two places must stay
    // alike, or one code would be judged as two different numbers.
    if (!CodigoNumericoPermitido(I.cNF < -1 ? 0 : I.cNF, I.nNF, 8))
      Add("897-Rejeição: Código numérico em formato inválido ");
    // The state is compared as text with the one configured for the web service. The view points
    // into a temporary string, which lives until the whole condition has been evaluated, so it
    // must not be stored for later use.
    if (std::string_view(std::to_string(EE.cMun)).substr(0, 2) != std::to_string(P.UFCodigo))
      Add("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    // T already contains the grace: with the clock at 10:00 a note issued at 10:05 passes and one
    // issued at 10:06 is rejected.
    if (I.dEmi > T) Add("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
    if (MaisDe30Dias(T, I.dEmi)) Add("228-Rejeição: Data de Emissão muito atrasada");
    if (!ValidarChaveAcesso(N.infNFe.ID))
      Add("253-Rejeição: Digito Verificador da chave de acesso composta inválida");
    if (!CodigoMunicipioValido(I.cMunFG))
      Add("270-Rejeição: Código Município do Fato Gerador: dígito inválido");
    if (DoisPrimeirosDigitos(I.cMunFG) != ufEmit)
      Add("271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");
    // Rules 570, 571 and 713 set the note's emission type against the one the component is
    // configured for. 570 catches a SCAN or SVC note under normal operation, the other two a note
    // that does not fit the configured contingency. For 713 either SVC type will do, whichever of
    // the two is configured.
    if (UmDe(I.tpEmis, {teSCAN, teSVCAN, teSVCRS}) && P.FormaEmissao == teNormal)
      Add("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
    if (P.FormaEmissao == teSCAN && I.tpEmis != teSCAN)
      Add("571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN");
    if (UmDe(P.FormaEmissao, {teSVCAN, teSVCRS}) && !UmDe(I.tpEmis, {teSVCAN, teSVCRS}))
      Add("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
    if (I.tpAmb != P.Ambiente)
      Add("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente "
          "da NF-e difere do ambiente do Web Service)");
    if ((I.procEmi == TpcnProcessoEmissao::peAvulsaFisco ||
         I.procEmi == TpcnProcessoEmissao::peAvulsaContribuinte) &&
        I.tpEmis != teNormal)
      Add("370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
    // Normal emission may carry neither the reason nor the date of a contingency; one of them is
    // enough to break the rule.
    if (I.tpEmis == teNormal && (!I.xJust.empty() || !I.dhCont.IsZero()))
      Add("556-Justificativa de entrada em contingência não deve ser informada para tipo de "
          "emissão normal");
    if (UmDe(I.tpEmis, {teContingencia, teFSDA, teOffLine}) && I.xJust.empty())
      Add("557-A Justificativa de entrada em contingência deve ser informada");
    if (I.dhCont > T)
      Add("558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
    // An unset date would look far older than 30 days, so dates not later than the default value
    // are left out first.
    if (I.dhCont > TDateTime() && MaisDe30Dias(T, I.dhCont))
      Add("569-Rejeição: Data de entrada em contingência muito atrasada");
    if (!CNPJCPFValido(E.CNPJCPF)) Add("207-Rejeição: CNPJ do emitente inválido");
    if (!CodigoMunicipioValido(EE.cMun))
      Add("272-Rejeição: Código Município do Emitente: dígito inválido");
    if (DoisPrimeirosDigitos(EE.cMun) != ufEmit)
      Add("273-Rejeição: Código Município do Emitente: difere da UF do emitente");
    if (E.IE.empty()) Add("229-Rejeição: IE do emitente não informada");
    if (!InscricaoEstadualValida(E.IE, EE.UF)) Add("209-Rejeição: IE do emitente inválida ");
    // Shorter documents are not judged here, since the recipient may be a person with an 11-digit
    // CPF; for model 55 rule 237 looks at those.
    if (SomenteNumeros(TrimView(N.Dest.CNPJCPF)).size() >= 14 && !CNPJValido(N.Dest.CNPJCPF))
      Add("208-Rejeição: CNPJ do destinatário inválido");

    const TRetirada& R = N.Retirada;
    if (R.UF == "EX" && R.cMun != 9999999)
      Add("513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada "
          "= \"EX\"");
    // The digit test waits for a municipality name, so an unused pick-up place does not fail
    // because of its empty code. A place abroad is left to rule 513.
    if (R.UF != "EX" && !R.xMun.empty() && !CodigoMunicipioValido(R.cMun))
      Add("276-Rejeição: Código Município do Local de Retirada: dígito inválido");
    // A place abroad has no state code; 9999999, which rule 513 asks of it, is not a mismatch.
    if (!R.UF.empty() && R.UF != "EX" && R.cMun > 0 &&
        DoisPrimeirosDigitos(R.cMun) != CodigoDaSiglaUF(R.UF))
      Add("277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de "
          "Retirada");
    const TEntrega& En = N.Entrega;
    // The delivery place gets the same three tests as the pick-up place, so a change in how "EX"
    // or an absent place is treated belongs in both blocks.
    if (En.UF == "EX" && En.cMun != 9999999)
      Add("515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
          "\"EX\"");
    if (En.UF != "EX" && !En.xMun.empty() && !CodigoMunicipioValido(En.cMun))
      Add("278-Rejeição: Código Município do Local de Entrega: dígito inválido");
    if (!En.UF.empty() && En.UF != "EX" && En.cMun > 0 &&
        DoisPrimeirosDigitos(En.cMun) != CodigoDaSiglaUF(En.UF))
      Add("279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega");

    const TTransporta& Tr = N.Transp.Transporta;
    if (!Branco(Tr.CNPJCPF)) {
      // The number of digits decides which document is checked. A filled field without any digit
      // counts 0 and is tried as a CPF.
      const std::size_t digitos = SomenteNumeros(TrimView(Tr.CNPJCPF)).size();
      if (digitos >= 14 && !CNPJValido(Tr.CNPJCPF))
        Add("542-Rejeição: CNPJ do Transportador inválido");
      if (digitos <= 11 && !CPFValido(Tr.CNPJCPF))
        Add("543-Rejeição: CPF do Transportador inválido");
    }
    if (!Branco(Tr.IE) && Branco(Tr.UF)) Add("559-Rejeição: UF do Transportador não informada");
    if (!Branco(Tr.IE) && !InscricaoEstadualValida(Tr.IE, Tr.UF))
      Add("544-Rejeição: IE do Transportador inválida");
  }

  bool CobrancaInformada() const {
    const TFat& F = N.Cobr.Fat;
    // Zero amounts count as not informed, so a billing group with blank number, zero values and no
    // installments does not trigger rule 760.
    return !Branco(F.nFat) || F.vOrig > 0 || F.vDesc > 0 || F.vLiq > 0 || N.Cobr.Dup.Count() > 0;
  }

  void Tabela2() {
    using enum TpcnPresencaComprador;
    const TIde& I = N.Ide;
    const TTransp& Tp = N.Transp;
    const TTransporta& Tr = Tp.Transporta;
    // Home delivery turns several rules round: freight and carrier data, otherwise refused by 753
    // and 754, become allowed, while 786 and 787 then demand the carrier's document and name and a
    // delivery address.
    const bool domicilio = I.indPres == pcEntregaDomicilio;

    // T lies five minutes ahead, so ten minutes before T means five before the clock. With the
    // clock at 10:00, an issue time of 09:55 gives exactly -10 minutes and passes, while 09:54
    // fails. Off-line contingency is not in the list, so such notes may arrive later.
    if (DiferencaMs(I.dEmi, T) < -10 * static_cast<__int128>(kMsPorMinuto) &&
        UmDe(I.tpEmis, {teNormal, teSCAN, teSVCAN, teSVCRS}))
      Add("704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
    if (!I.dSaiEnt.IsZero()) Add("705-Rejeição: NFC-e com data de entrada/saída");
    if (I.tpNF == TpcnTipoNFe::tnEntrada) Add("706-Rejeição: NFC-e para operação de entrada");
    if (I.idDest != TpcnDestinoOperacao::doInterna)
      Add("707-NFC-e para operação interestadual ou com o exterior");
    if (I.tpImp != TpcnTipoImpressao::tiNFCe && I.tpImp != TpcnTipoImpressao::tiMsgEletronica)
      Add("709-Rejeição: NFC-e com formato de DANFE inválido");
    if (I.tpEmis == teOffLine && N.Emit.EnderEmit.UF == "SP")
      Add("712-Rejeição: NF-e com contingência off-line");
    if (I.tpEmis == teSCAN) Add("782-Rejeição: NFC-e não é autorizada pelo SCAN");
    if (UmDe(I.tpEmis, {teSVCAN, teSVCRS})) Add("783-Rejeição: NFC-e não é autorizada pela SVC");
    if (I.finNFe != TpcnFinalidadeNFe::fnNormal)
      Add("715-Rejeição: Rejeição: NFC-e com finalidade inválida");
    if (I.indFinal == TpcnConsumidorFinal::cfNao)
      Add("716-Rejeição: NFC-e em operação não destinada a consumidor final");
    if (I.indPres != pcPresencial && !domicilio)
      Add("717-Rejeição: NFC-e em operação não presencial");
    // The states that refuse home delivery: none does today; "XX" keeps the rule's place.
    if (domicilio && N.Emit.EnderEmit.UF == "XX")
      Add("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF");
    if (I.NFref.Count() > 0) Add("708-Rejeição: NFC-e não pode referenciar documento fiscal");
    if (!Branco(N.Emit.IEST))
      Add("718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
    // Either address will do: the rule breaks when both the delivery place and the recipient lack
    // a street.
    if (domicilio && Branco(N.Entrega.xLgr) && Branco(N.Dest.EnderDest.xLgr))
      Add("787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
    if (N.Dest.indIEDest != TpcnindIEDest::inNaoContribuinte)
      Add("789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
    if (!Branco(N.Dest.IE)) Add("729-Rejeição: NFC-e com informação da IE do destinatário");
    if (!Branco(N.Dest.ISUF)) Add("730-Rejeição: NFC-e com Inscrição Suframa");
    if (Tp.modFrete != TpcnModalidadeFrete::mfSemFrete && !domicilio)
      Add("753-Rejeição: NFC-e com Frete");
    if (!domicilio && (!Branco(Tr.CNPJCPF) || !Branco(Tr.xNome) || !Branco(Tr.IE) ||
                       !Branco(Tr.xEnder) || !Branco(Tr.xMun) || !Branco(Tr.UF)))
      Add("754-Rejeição: NFC-e com dados do Transportador");
    if (domicilio && (Branco(Tr.CNPJCPF) || Branco(Tr.xNome)))
      Add("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
    const TretTransp& Rt = Tp.retTransp;
    if (Rt.vServ > 0 || Rt.vBCRet > 0 || Rt.pICMSRet > 0 || Rt.vICMSRet > 0 || !Branco(Rt.CFOP) ||
        Rt.cMunFG > 0)
      Add("755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
    const TveicTransp& Vt = Tp.veicTransp;
    if (!Branco(Vt.placa) || !Branco(Vt.UF) || !Branco(Vt.RNTC))
      Add("756-Rejeição: NFC-e com dados do veículo de Transporte");
    if (Tp.Reboque.Count() > 0)
      Add("757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
    if (!Branco(Tp.vagao)) Add("758-Rejeição: NFC-e com dados do Vagão de Transporte");
    if (!Branco(Tp.balsa)) Add("759-Rejeição: NFC-e com dados da Balsa de Transporte");
    if (CobrancaInformada()) Add("760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
    // Asked of consumer notes in every layout, whereas Tabela3 asks it of model 55 from 4.00 on
    // and forbids the group before that.
    if (N.pag.Count() == 0) Add("769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
    const TCompra& C = N.compra;
    if (!Branco(C.xNEmp) || !Branco(C.xPed) || !Branco(C.xCont))
      Add("762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
    const TCana& Ca = N.cana;
    if (!Branco(Ca.safra) || !Branco(Ca.ref) || Ca.fordia.Count() > 0 || Ca.deduc.Count() > 0)
      Add("763-Rejeição: NFC-e com dados de aquisição de Cana");
  }

  // The single referenced document of a complementary note names another issuer.
  bool ReferenciadaDeOutroEmitente() const {
    // Needs at least one entry in NFref; the callers test refs == 1 first, and the order of their
    // && conditions keeps that guarantee. An entry that fills neither RefNF nor RefNFP gives
    // false. The documents are compared as plain text.
    const TNFrefCollectionItem& r = N.Ide.NFref[0];
    const std::string& emit = N.Emit.CNPJCPF;
    return (!r.RefNF.CNPJ.empty() && r.RefNF.CNPJ != emit) ||
           (!r.RefNFP.CNPJCPF.empty() && r.RefNFP.CNPJCPF != emit);
  }

  bool ReferenciadaDeOutraUF() const {
    const TNFrefCollectionItem& r = N.Ide.NFref[0];
    const int uf = CodigoDaSiglaUF(N.Emit.EnderEmit.UF);
    // A number above zero shows that the reference is filled in; without that test the state code
    // of an unused group would count as another state.
    return (r.RefNF.nNF > 0 && r.RefNF.cUF != uf) || (r.RefNFP.nNF > 0 && r.RefNFP.cUF != uf);
  }

  void Tabela3() {
    using enum TpcnFinalidadeNFe;
    using enum TpcnDestinoOperacao;
    const TIde& I = N.Ide;
    const TDest& D = N.Dest;
    const int refs = I.NFref.Count();

    if (MaisDe30Dias(I.dSaiEnt, T))
      Add("504-Rejeição: Data de Entrada/Saída posterior ao permitido");
    // Rules 505 and 506 skip an unset date, which would otherwise look older than any limit. Rule
    // 504 needs no such test, because an unset date does not lie 30 days after T.
    if (!I.dSaiEnt.IsZero() && MaisDe30Dias(T, I.dSaiEnt))
      Add("505-Rejeição: Data de Entrada/Saída anterior ao permitido");
    // The time of day counts: leaving at 09:00 a note issued at 10:00 on the same day breaks the
    // rule.
    if (!I.dSaiEnt.IsZero() && I.dSaiEnt < I.dEmi)
      Add("506-Rejeição: Data de Saída menor que a Data de Emissão");
    if (I.tpImp == TpcnTipoImpressao::tiNFCe || I.tpImp == TpcnTipoImpressao::tiMsgEletronica)
      Add("710-Rejeição: NF-e com formato de DANFE inválido");
    if (I.tpEmis == teOffLine) Add("711-Rejeição: NF-e com contingência off-line");
    if (I.finNFe == fnComplementar && refs == 0)
      Add("254-Rejeição: NF-e complementar não possui NF referenciada");
    if (I.finNFe == fnComplementar && refs > 1)
      Add("255-Rejeição: NF-e complementar possui mais de uma NF referenciada");
    if (I.finNFe == fnComplementar && refs == 1 && ReferenciadaDeOutroEmitente())
      Add("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada");
    if (I.finNFe == fnComplementar && refs == 1 && ReferenciadaDeOutraUF())
      Add("678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
    if (I.finNFe == fnDevolucao && refs == 0)
      Add("321-Rejeição: NF-e devolução não possui NF referenciada");
    if (I.indPres == TpcnPresencaComprador::pcEntregaDomicilio)
      Add("794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");
    const std::size_t digitosDest = SomenteNumeros(TrimView(D.CNPJCPF)).size();
    // A recipient without digits is not judged here, as it may be a foreigner or left blank; rule
    // 721 demands a document when the operation crosses states.
    if (digitosDest > 0 && digitosDest <= 11 && !CPFValido(D.CNPJCPF))
      Add("237-Rejeição: CPF do destinatário inválido");
    if (I.idDest == doInterestadual && Branco(D.CNPJCPF))
      Add("721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
    if (I.idDest == doInterna && !Branco(D.idEstrangeiro) &&
        I.indFinal != TpcnConsumidorFinal::cfConsumidorFinal)
      Add("723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor "
          "final");
    if (Branco(D.xNome)) Add("724-Rejeição: NF-e sem o nome do destinatário");
    if (Branco(D.EnderDest.xLgr))
      Add("726-Rejeição: NF-e sem a informação de endereço do destinatário");
    // What the text says: a recipient abroad must carry the municipality code 9999999, as the
    // pick-up and delivery places must (rules 513 and 515).
    if (D.EnderDest.UF == "EX" && D.EnderDest.cMun != 9999999)
      Add("509-Rejeição: Informado código de município diferente de \"9999999\" para operação "
          "com o exterior");
    if (I.idDest == doExterior && D.EnderDest.UF != "EX")
      Add("727-Rejeição: Operação com Exterior e UF diferente de EX");
    if (I.idDest == doInterestadual && D.EnderDest.UF == "EX")
      Add("771-Rejeição: Operação Interestadual e UF de destino com EX");
    // A buyer from another state is accepted in an internal operation when physically present, for
    // example a customer from RJ buying in a shop in SP.
    if (I.idDest == doInterna && D.EnderDest.UF != N.Emit.EnderEmit.UF &&
        I.indPres != TpcnPresencaComprador::pcPresencial)
      Add("773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não "
          "presencial");
    if (I.idDest == doExterior && D.indIEDest != TpcnindIEDest::inNaoContribuinte)
      Add("790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
    if (!V400 && N.pag.Count() > 0)
      Add("768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
    if (V400 && N.pag.Count() == 0)
      Add("769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");
    if (V400 && I.indPres == TpcnPresencaComprador::pcPresencialForaEstabelecimento && refs == 0)
      Add("864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e "
          "não informada NF referenciada");
    const TveicTransp& Vt = N.Transp.veicTransp;
    if (V400 && I.idDest == doInterestadual &&
        (!Branco(Vt.placa) || !Branco(Vt.UF) || !Branco(Vt.RNTC) || N.Transp.Reboque.Count() > 0))
      Add("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");

    // Adjustment and return notes are exempt from the billing rules, and so is every layout before
    // 4.00.
    if (V400 && (I.finNFe == fnNormal || I.finNFe == fnComplementar)) Cobranca();
  }

  void Cobranca() {
    // A note without billing data passes: zero minus zero equals the zero net value, and without
    // installments neither the loop nor the sum test applies.
    const TFat& F = N.Cobr.Fat;
    TDecimal liquidoEsperado;
    bool estouro = false;
    try {
      liquidoEsperado = F.vOrig - F.vDesc;
    } catch (const EDecimalOverflow&) {
      // The expected net value is meaningless after this, so the later conditions test the flag
      // before they use it.
      estouro = true;
    }
    if (F.vOrig < F.vDesc)
      Add("895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
    if (estouro || F.vLiq != liquidoEsperado)
      Add("896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
          "Desconto");
    const TDateTime emissao = SoData(N.Ide.dEmi);
    // The first installment is measured against the day of issue, so one due earlier breaks both
    // 894 and 867. Equal dates pass in both rules.
    TDateTime anterior = emissao;
    TSoma S;
    for (const TDupCollectionItem& d : N.Cobr.Dup) {
      if (d.nDup.empty()) Add("857-Rejeição: Número da parcela inválido ou não informado");
      if (emissao > d.dVenc)
        Add("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de "
            "Emissão");
      if (anterior > d.dVenc)
        Add("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de "
            "vencimento da parcela anterior");
      // Moves on even after a failed installment: with due days 10, 5 and 7, the second breaks
      // rule 867 and the third is then compared with 5 and passes.
      anterior = d.dVenc;
      S += d.vDup;
    }
    // A sum below the net value breaks the rule, a larger one does not: against a net value of
    // 100, installments of 50 and 49 fail while 50 and 51 pass. The overflow flags come first
    // because the amounts behind them cannot be relied on.
    if (N.Cobr.Dup.Count() > 0 &&
        (S.Estouro || estouro || (F.vLiq > 0 && F.vLiq > S.Valor) || S.Valor < liquidoEsperado))
      Add("872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura");
  }

  void Tabela4() {
    for (const TautXMLCollectionItem& a : N.autXML) {
      // Each entry falls on exactly one side: up to 11 digits it is checked as a CPF, above that
      // as a CNPJ. An entry without digits is therefore tried as a CPF.
      const std::size_t digitos = SomenteNumeros(TrimView(a.CNPJCPF)).size();
      if (digitos <= 11 && !CPFValido(a.CNPJCPF))
        Add("325-Rejeição: CPF autorizado para download inválido");
      if (digitos > 11 && !CNPJValido(a.CNPJCPF))
        Add("323-Rejeição: CNPJ autorizado para download inválido");
    }
  }

  // --- Items ------------------------------------------------------------------------------

  void Itens() {
    for (const TDetCollectionItem& d : N.Det) Item(d);
  }

  void Item(const TDetCollectionItem& d) {
    const TProd& p = d.Prod;
    const TImposto& im = d.Imposto;
    const int n = p.nItem;
    // NCM "00" or a service list code makes the item a service. That frees it from the length test
    // of rule 777, which "00" could not meet, and sends its PIS and COFINS to the service sums in
    // Somar.
    const bool servico = TrimView(p.NCM) == "00" || !Branco(im.ISSQN.cListServ);

    if (!servico && TrimView(p.NCM).size() < 8)
      AddItem("777-Rejeição: Obrigatória a informação do NCM completo [nItem: ", n);
    if (NFCe) TabelaA(d);
    if (NFe55 && V400 && p.comb.cProdANP == kANPGLP && !(p.comb.vPart > 0))
      AddItem("856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem: ", n);
    TabelaB(d);
    if (V400) TabelaC(d);
    // An item with another indicator stays out of every sum, so its amounts must not be part of
    // the declared totals. It is still checked by the item tables.
    if (p.IndTot == TpcnIndicadorTotal::itSomaTotalNFe) Somar(d, servico);
    // One such item is enough to change the total formula for the whole note.
    if (p.veicProd.tpOP == TpcnTipoOperacao::toFaturamentoDireto) FaturamentoDireto = true;
    if (!p.CFOP.empty() && p.CFOP[0] == '3') Importacao = true;
  }

  void TabelaA(const TDetCollectionItem& d) {
    using enum TpcnCSTIcms;
    const TProd& p = d.Prod;
    const TImposto& im = d.Imposto;
    const int n = p.nItem;
    static constexpr std::string_view kCFOPNFCe =
        "XXXX,5101,5102,5103,5104,5115,5405,5656,5667,5933";
    // With everything but digits removed, "5.102" is looked up as "5102", and the "XXXX" entry
    // cannot match.
    const std::string cfop = SomenteNumeros(p.CFOP);
    // find reports an empty string at position 0, so a missing CFOP must be ruled out before the
    // search.
    if (cfop.empty() || kCFOPNFCe.find(cfop) == std::string_view::npos)
      AddItem("725-Rejeição: NFC-e com CFOP inválido [nItem: ", n);
    if (p.IndTot == TpcnIndicadorTotal::itNaoSomaTotalNFe)
      AddItem("774-Rejeição: NFC-e com indicador de item não participante do total [nItem: ", n);
    if (!p.veicProd.chassi.empty())
      AddItem("736-Rejeição: NFC-e com grupo de Veículos novos [nItem: ", n);
    if (p.med.Count() > 0) AddItem("737-Rejeição: NFC-e com grupo de Medicamentos [nItem: ", n);
    if (p.arma.Count() > 0) AddItem("738-Rejeição: NFC-e com grupo de Armamentos [nItem: ", n);
    if (!p.nRECOPI.empty()) AddItem("348-Rejeição: NFC-e com grupo RECOPI [nItem: ", n);
    if (im.ICMS.CST == cst50) AddItem("766-Rejeição: NFC-e com CST 50-Suspensão [nItem: ", n);
    if (im.ICMS.CST == cst51) AddItem("740-Rejeição: NFC-e com CST 51-Diferimento [nItem: ", n);
    if (im.ICMS.CST == cstPart10 || im.ICMS.CST == cstPart90)
      AddItem("741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: ", n);
    const TIPI& ipi = im.IPI;
    // Any non-zero value counts as the group being present, negative ones included; the II, PIS-ST
    // and COFINS-ST tests below react to positive values.
    if (!ipi.cEnq.empty() || !ipi.vBC.IsZero() || !ipi.qUnid.IsZero() || !ipi.vUnid.IsZero() ||
        !ipi.pIPI.IsZero() || !ipi.vIPI.IsZero())
      AddItem("742-Rejeição: NFC-e com grupo do IPI [nItem: ", n);
    const TII& ii = im.II;
    // An import CFOP, one starting with 3, breaks rule 743 even when the II amounts are all zero.
    if (ii.vBc > 0 || ii.vDespAdu > 0 || ii.vII > 0 || ii.vIOF > 0 ||
        (!p.CFOP.empty() && p.CFOP[0] == '3'))
      AddItem("743-Rejeição: NFC-e com grupo do II [nItem: ", n);
    const TPISST& ps = im.PISST;
    if (ps.vBc > 0 || ps.pPis > 0 || ps.qBCProd > 0 || ps.vAliqProd > 0 || ps.vPIS > 0)
      AddItem("746-Rejeição: NFC-e com grupo do PIS-ST [nItem: ", n);
    const TCOFINSST& cs = im.COFINSST;
    if (cs.vBC > 0 || cs.pCOFINS > 0 || cs.qBCProd > 0 || cs.vAliqProd > 0 || cs.vCOFINS > 0)
      AddItem("749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: ", n);
  }

  // BC x rate / 100 against the ICMS, with the tolerance 0.01; compared a hundred times larger
  // so that no division runs per item.
  static bool ICMSDifereDoCalculado(const TICMS& c) {
    try {
      // Base 100.00 at rate 18 gives 1800. An ICMS of 18.01 becomes 1801, a difference of 1 that
      // still passes; 18.02 becomes 1802 and is rejected.
      return Abs(c.vBC * c.pICMS - c.vICMS * 100).Round(7) > 1;
    } catch (const EDecimalOverflow&) {
      return true;
    }
  }

  void TabelaB(const TDetCollectionItem& d) {
    using enum TpcnCSTIcms;
    const TICMS& c = d.Imposto.ICMS;
    const TISSQN& iss = d.Imposto.ISSQN;
    const int n = d.Prod.nItem;
    // Held to base times rate are just these four CSTs, and just on normal notes; a complementary
    // or return note may carry an ICMS that does not follow from its base.
    if ((c.CST == cst00 || c.CST == cst10 || c.CST == cst20 || c.CST == cst70) &&
        N.Ide.finNFe == TpcnFinalidadeNFe::fnNormal && ICMSDifereDoCalculado(c))
      AddItem("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: ", n);
    if (c.motDesICMS == TpcnMotivoDesoneracaoICMS::mdiSuframa && N.Dest.ISUF.empty())
      AddItem(
          "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM "
          "[nItem: ",
          n);
    // Any trace of ISSQN on the item is enough to require the issuer's municipal registration,
    // even when no tax amount is given.
    if (N.Emit.IM.empty() && (iss.vBC > 0 || iss.vAliq > 0 || iss.vISSQN > 0 || iss.cMunFG >= 1 ||
                              !iss.cListServ.empty()))
      AddItem(
          "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal "
          "[nItem: ",
          n);
    if (iss.cMunFG > 0 && !CodigoMunicipioValido(iss.cMunFG))
      AddItem("287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: ", n);
  }

  static bool GTINInformado(std::string_view gtin) {
    // The literal "SEM GTIN" declares that the product has no code. It skips the digit and prefix
    // tests, yet still satisfies rule 889, which asks for a field that is not blank.
    return !Branco(gtin) && TrimView(gtin) != "SEM GTIN";
  }

  void TabelaC(const TDetCollectionItem& d) {
    const TProd& p = d.Prod;
    const TIde& I = N.Ide;
    const int n = p.nItem;
    const bool ean = GTINInformado(p.cEAN);
    const bool eanTrib = GTINInformado(p.cEANTrib);
    const bool glp = p.comb.cProdANP == kANPGLP;

    if (ean && !GTINValido(p.cEAN)) AddItem("611-Rejeição: GTIN (cEAN) inválido [nItem: ", n);
    if (ean && !PrefixoGTINValido(p.cEAN))
      AddItem("882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: ", n);
    // Together with rule 886 below, this demands that the two codes come as a pair: both real
    // codes or neither.
    if (ean && !eanTrib)
      AddItem(
          "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável "
          "[nItem: ",
          n);
    if (eanTrib && !GTINValido(p.cEANTrib))
      AddItem("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: ", n);
    if (eanTrib && !PrefixoGTINValido(p.cEANTrib))
      AddItem("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: ",
              n);
    if (eanTrib && !ean)
      AddItem(
          "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN "
          "[nItem: ",
          n);
    if (Branco(p.cEAN))
      AddItem("889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: ", n);
    if (p.indEscala == TpcnIndEscala::ieNaoRelevante && p.CNPJFab.empty())
      AddItem(
          "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado "
          "CNPJ do Fabricante [nItem: ",
          n);
    if (!p.CNPJFab.empty() && !CNPJValido(p.CNPJFab))
      AddItem("489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: ", n);
    if (glp && MaiusculasASCII(p.uTrib) != "KG")
      AddItem(
          "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado "
          "[nItem: ",
          n);
    // No error is added here; the flag is read by rule 772 once all items have been walked.
    if (!p.comb.UFcons.empty() && p.comb.UFcons != N.Emit.EnderEmit.UF) CombustivelOutraUF = true;
    for (const TRastroCollectionItem& r : p.rastro) {
      if (r.dFab > I.dEmi)
        AddItem("877-Rejeição: Data de fabricação maior que a data de processamento [nItem: ", n);
      if (r.dVal < r.dFab)
        AddItem("870-Rejeição: Data de validade incompatível com data de fabricação [nItem: ", n);
    }
    for (const TmedCollectionItem& m : p.med) {
      // One batch entry in rastro satisfies every medicine of the item. Without any, the message
      // is added once per medicine with an ANVISA code, on normal outbound notes that are not
      // remote sales and whose CFOP is not exempt.
      if (!m.cProdANVISA.empty() && p.rastro.Count() == 0 &&
          I.finNFe == TpcnFinalidadeNFe::fnNormal &&
          I.indPres != TpcnPresencaComprador::pcInternet &&
          I.indPres != TpcnPresencaComprador::pcTeleatendimento &&
          !CFOPSemRastreabilidade(p.CFOP) && I.tpNF == TpcnTipoNFe::tnSaida)
        AddItem(
            "873-Rejeição: Operação com medicamentos e não informado os campos de "
            "rastreabilidade [nItem: ",
            n);
    }
    if (!glp && (p.comb.pGLP > 0 || p.comb.pGNn > 0 || p.comb.pGNi > 0))
      AddItem(
          "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para "
          "produto diferente de GLP [nItem: ",
          n);
    if (glp && SomaGLPDiferenteDe100(p.comb))
      AddItem(
          "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi "
          "diferente de 100 [nItem: ",
          n);
  }

  // Changes the bytes a to z and nothing else, whatever the locale, so accented letters in UTF-8
  // stay intact. It lets "kg" and "Kg" pass as "KG".
  static std::string MaiusculasASCII(std::string_view s) {
    std::string r(s);
    for (char& c : r)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
  }

  static bool CFOPSemRastreabilidade(std::string_view cfop) {
    for (std::string_view c : {"5922", "6922", "5118", "6118", "5119", "6119", "5120", "6120"})
      if (cfop == c) return true;
    return false;
  }

  // The sum must be exactly 100: 60 + 30 + 10 passes, three times 33.33 gives 99.99 and fails. A
  // GLP item with all percentages at zero fails too.
  static bool SomaGLPDiferenteDe100(const TComb& c) {
    TSoma s;
    s += c.pGLP;
    s += c.pGNn;
    s += c.pGNi;
    return Difere(s, 100);
  }

  void Somar(const TDetCollectionItem& d, bool servico) {
    const TProd& p = d.Prod;
    const TImposto& im = d.Imposto;
    vTotTrib += im.vTotTrib;
    vBC += im.ICMS.vBC;
    vICMS += im.ICMS.vICMS;
    vICMSDeson += im.ICMS.vICMSDeson;
    vBCST += im.ICMS.vBCST;
    vST += im.ICMS.vICMSST;
    vFrete += p.vFrete;
    vSeg += p.vSeg;
    vDesc += p.vDesc;
    vOutro += p.vOutro;
    vII += im.II.vII;
    vIPI += im.IPI.vIPI;
    // The service sums are compared with ISSQNtot and the goods sums with ICMSTot, so an item put
    // on the wrong side breaks a rule in both groups.
    if (servico) {
      vPISServ += im.PIS.vPIS;
      vCOFINSServ += im.COFINS.vCOFINS;
    } else {
      vPISProd += im.PIS.vPIS;
      vCOFINSProd += im.COFINS.vCOFINS;
    }
    // The substitution amounts of PIS and COFINS enter the invoice total, so they are added only
    // when the item declares that they form part of it.
    if (im.PISST.indSomaPISST == TIndSomaPISST::ispPISSTCompoe) vPISST += im.PISST.vPIS;
    if (im.COFINSST.indSomaCOFINSST == TIndSomaCOFINSST::iscCOFINSSTCompoe)
      vCOFINSST += im.COFINSST.vCOFINS;
    vFCP += im.ICMS.vFCP;
    vFCPST += im.ICMS.vFCPST;
    vFCPSTRet += im.ICMS.vFCPSTRet;
    vIPIDevol += d.vIPIDevol;
    // A service stays out of the product sum because its value reaches the expected total through
    // the declared vServ; adding it here as well would count it twice. Adjustment notes include
    // all their items.
    if (!servico || N.Ide.finNFe == TpcnFinalidadeNFe::fnAjuste) vProd += p.vProd;
  }

  // --- Totals -----------------------------------------------------------------------------

  // The expected invoice total; empty when a term left the decimal range.
  bool TotalEsperado(TDecimal& E) const {
    // Services enter with the value declared in the totals group, since the item pass keeps no sum
    // of them. On a false result E is left as it was.
    const TDecimal vServ = N.Total.ISSQNtot.vServ;
    const TSoma* somados[] = {&vProd, &vFrete, &vSeg, &vOutro, &vII, &vIPI, &vPISST, &vCOFINSST};
    const TSoma* diretos[] = {&vST, &vFCPST, &vIPIDevol};  // left out on direct invoicing
    TSoma e;
    for (const TSoma* s : somados) {
      if (s->Estouro) return false;
      e += s->Valor;
    }
    if (!FaturamentoDireto) {
      for (const TSoma* s : diretos) {
        if (s->Estouro) return false;
        e += s->Valor;
      }
    }
    e += vServ;
    if (vDesc.Estouro || vICMSDeson.Estouro) return false;
    // Discount and exempted ICMS are added up first and subtracted in one step. With goods 100,
    // freight 10, ST 5, discount 3 and exempted ICMS 2, the result is 115 - 5 = 110.
    TSoma abatimento;
    abatimento += vDesc.Valor;
    abatimento += vICMSDeson.Valor;
    if (e.Estouro || abatimento.Estouro) return false;
    try {
      E = e.Valor - abatimento.Valor;
    } catch (const EDecimalOverflow&) {
      return false;
    }
    return true;
  }

  // Two totals are accepted: the one with the exempted ICMS deducted, matched exactly, and the one
  // without that deduction, within 0.009. If E is 98 and the exempted ICMS 2, a declared 98 or 100
  // passes and 99 fails. An expected total that cannot be computed counts as different.
  bool TotalDifere(const TDecimal& vNF) const {
    TDecimal E;
    if (!TotalEsperado(E)) return true;
    if (E == vNF) return false;
    if (vICMSDeson.Estouro) return true;
    try {
      return DifereAlemDe(E + vICMSDeson.Valor, vNF, kTolerancia0009);
    } catch (const EDecimalOverflow&) {
      return true;
    }
  }

  void Totais() {
    const TICMSTot& t = N.Total.ICMSTot;
    const TISSQNtot& is = N.Total.ISSQNtot;
    const TIde& I = N.Ide;
    const TDest& D = N.Dest;
    const std::string& ufEmit = N.Emit.EnderEmit.UF;

    // Breaks when both the recipient and the delivery place lie in the issuer's state although the
    // operation is declared interstate. A transfer to the issuer's own document and fuel consumed
    // in another state are exempt.
    if (!CombustivelOutraUF && I.idDest == TpcnDestinoOperacao::doInterestadual &&
        D.EnderDest.UF == ufEmit && D.CNPJCPF != N.Emit.CNPJCPF && N.Entrega.UF == ufEmit)
      Add("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");
    if (Difere(vBC, t.vBC)) Add("531-Rejeição: Total da BC ICMS difere do somatório dos itens");
    if (Difere(vICMS, t.vICMS)) Add("532-Rejeição: Total do ICMS difere do somatório dos itens");
    if (Difere(vICMSDeson, t.vICMSDeson))
      Add("795-Rejeição: Total do ICMS desonerado difere do somatório dos itens");
    if (Difere(vBCST, t.vBCST))
      Add("533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens");
    if (Difere(vST, t.vST)) Add("534-Rejeição: Total do ICMS-ST difere do somatório dos itens");
    // The product sum gets the tolerance that the other sums compared here do not have: 100.005
    // against a declared 100.00 passes.
    if (vProd.Estouro || DifereAlemDe(vProd.Valor, t.vProd, kTolerancia0009))
      Add("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens");
    if (Difere(vFrete, t.vFrete)) Add("535-Rejeição: Total do Frete difere do somatório dos itens");
    if (Difere(vSeg, t.vSeg)) Add("536-Rejeição: Total do Seguro difere do somatório dos itens");
    if (Difere(vDesc, t.vDesc))
      Add("537-Rejeição: Total do Desconto difere do somatório dos itens");
    if (Difere(vII, t.vII)) Add("601-Rejeição: Total do II difere do somatório dos itens");
    if (Difere(vIPI, t.vIPI)) Add("538-Rejeição: Total do IPI difere do somatório dos itens");
    if (Difere(vPISProd, t.vPIS))
      Add("602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS");
    if (Difere(vCOFINSProd, t.vCOFINS))
      Add("603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS");
    if (Difere(vOutro, t.vOutro))
      Add("604-Rejeição: Total do vOutro difere do somatório dos itens");
    if (Difere(vPISServ, is.vPIS))
      Add("608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN");
    if (Difere(vCOFINSServ, is.vCOFINS))
      Add("609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN");
    if (Difere(vFCP, t.vFCP)) Add("861-Rejeição: Total do FCP difere do somatório dos itens");
    // The totals of rules 862, 859 and 863 are checked for model 55 alone, though the sums are
    // gathered for every model.
    if (NFe55 && Difere(vFCPST, t.vFCPST))
      Add("862-Rejeição: Total do FCP ST difere do somatório dos itens");
    if (NFe55 && Difere(vFCPSTRet, t.vFCPSTRet))
      Add("859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do "
          "somatório dos itens");
    if (NFe55 && Difere(vIPIDevol, t.vIPIDevol))
      Add("863-Rejeição: Total do IPI devolvido difere do somatório dos itens");
    if (!Importacao && TotalDifere(t.vNF))
      Add("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.");
    if (Difere(vTotTrib, t.vTotTrib))
      Add("685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens");
  }

  // --- Payments ---------------------------------------------------------------------------

  void Pagamentos() {
    using enum TpcnFinalidadeNFe;
    const TpagCollection& pag = N.pag;
    // The payments are measured against the total the note declares, whether or not rule 610
    // accepted it.
    const TDecimal& vNF = N.Total.ICMSTot.vNF;
    TSoma P;
    for (const TpagCollectionItem& p : pag) P += p.vPag;

    // Before layout 4.00 a consumer note has no separate check of the change, so the payments must
    // equal the total exactly. Other models have no payment rules there.
    if (NFCe && !V400) {
      if (Difere(P, vNF))
        Add("767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal");
      return;
    }
    if (!V400) return;
    const TpcnFinalidadeNFe fin = N.Ide.finNFe;
    if (fin == fnNormal || fin == fnComplementar) {
      if (NFCe) {
        for (const TpagCollectionItem& p : pag) {
          if (p.tPag == TpcnFormaPagamento::fpSemPagamento) {
            Add("899-Rejeição: Informado incorretamente o campo meio de pagamento");
            // The message is wanted once, however many entries say "no payment"; on return notes
            // rule 871 is reported for every wrong entry.
            break;
          }
        }
        // Paying less than the total is an error on consumer notes; model 55 may declare less
        // here.
        if (P.Estouro || vNF > P.Valor)
          Add("865-Rejeição: Total dos pagamentos menor que o total da nota");
      }
      // Paying 100 for a total of 90 needs a change amount; with zero change this rule breaks.
      // With a change of 10, rule 869 takes over and finds 100 - 10 = 90, which is correct.
      if (pag.vTroco.IsZero() && (P.Estouro || vNF < P.Valor))
        Add("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior "
            "que o total da nota");
      if (pag.vTroco > 0 && TrocoIncorreto(P, vNF, pag.vTroco))
        Add("869-Rejeição: Valor do troco incorreto");
    } else if (fin == fnDevolucao) {
      // A return must not carry any real means of payment. Notes of the remaining purposes, such
      // as adjustments, get no payment check.
      for (const TpagCollectionItem& p : pag)
        if (p.tPag != TpcnFormaPagamento::fpSemPagamento)
          Add("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem "
              "Pagamento");
    }
  }

  static bool TrocoIncorreto(const TSoma& P, const TDecimal& vNF, const TDecimal& vTroco) {
    if (P.Estouro) return true;
    try {
      return vNF != P.Valor - vTroco;
    } catch (const EDecimalOverflow&) {
      return true;
    }
  }
};

}  // namespace

TParametrosRegrasNFe ParametrosRegrasNFe(const TZEVaVAr& AComponente) {
  const TConfiguracoes& conf = AComponente.Configuracoes();
  TParametrosRegrasNFe p;
  p.UFCodigo = conf.WebServices().UFCodigo();
  p.Ambiente = conf.WebServices().Ambiente();
  p.FormaEmissao = conf.Geral().FormaEmissao();
  // The clock is read at this moment, so parameters kept for later notes would make the date rules
  // judge by an old time; build them anew for each check.
  p.DataHoraAtual = DataHoraAtualNoFusoConfigurado(AComponente);
  return p;
}

std::vector<std::string> ListarRegrasNFe(const TNFe& nfe, const TParametrosRegrasNFe& parametros) {
  std::vector<std::string> erros;
  // The temporary verifier writes into `erros` through a reference and is gone at the end of this
  // statement, before the list is returned. The messages keep the order in which the rules ran.
  TVerificacao(nfe, parametros, erros).Executar();
  return erros;
}

// True means no rule was broken. `erros` is replaced, not appended to, and ends up empty on
// success; on failure it holds a heading with the note number and then one message per CRLF-ended
// line.
bool ValidarRegrasNFe(const TNFe& nfe, const TParametrosRegrasNFe& parametros, std::string& erros) {
  const std::vector<std::string> lista = ListarRegrasNFe(nfe, parametros);
  erros.clear();
  if (lista.empty()) return true;
  erros = "Erro(s) nas Regras de negócios da nota: " + std::to_string(nfe.Ide.nNF) + "\r\n";
  for (const std::string& e : lista) {
    erros += e;
    erros += "\r\n";
  }
  return false;
}
