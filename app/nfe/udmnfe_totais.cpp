// Totals, transport, payments, billing and additional information of the builder.
#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/internal/udmnfe_montagem.h"

namespace {
using udmnfe::Converte;
using udmnfe::D;
using udmnfe::FormataValor;
using udmnfe::Nulo;
using udmnfe::S;
using udmnfe::UmDe;
}  // namespace

namespace {

// Two decimals, halves to the even neighbour.
TDecimal ArredPar2(const TDecimal& v) {
  // Works on the truncated value and its remainder, which has the sign of v, so negatives mirror
  // positives. 2.345 gives t = 2.34 and a remainder of exactly 0.005; 234 is even, so 2.34 stays.
  // 2.355 gives 235, which is odd, so one step is added and the result is 2.36.
  const TDecimal t = v.Trunc(2);
  const TDecimal resto = v - t;
  const TDecimal meio = TDecimal::FromString("0.005");
  const TDecimal abs = resto.Sign() < 0 ? -resto : resto;
  const int c = Compare(abs, meio);
  if (c < 0) return t;
  const TDecimal passo = TDecimal::FromString(v.Sign() < 0 ? "-0.01" : "0.01");
  if (c > 0) return t + passo;
  // Reached only on an exact half. Scaling by 100 turns the last kept decimal into the parity of
  // an integer; for -2.355 the count is -235, and -235 % 2 is -1, still different from zero, so
  // the result moves away from zero to -2.36.
  const int64_t centavos = (t * TDecimal(100)).ToInt64();
  return centavos % 2 == 0 ? t : t + passo;
}

}  // namespace

void TdmNFe::MontaTotais(TEstadoMontagem& st, TNFe& NFe) {
  if (S(cdsOF, "OF_SERVICO") == "S") {
    TISSQNtot& s = NFe.Total.ISSQNtot;
    s.vServ = D(cdsNF, "NF_VALOR_TOTAL_PRODUTOS");
    s.vBC = D(cdsNF, "NF_BASE_ISS");
    s.vISS = D(cdsNF, "NF_VALOR_ISS");
    s.vPIS = D(cdsNF, "NF_TOTAL_PIS");
    s.vCOFINS = D(cdsNF, "NF_TOTAL_COFINS");
    s.dCompet = cdsNF.FieldByName("NF_DATA_PRESTACAO_SERV").AsDateTime();
    s.vDeducao = D(cdsNF, "NF_VALOR_DEDUCAO");
    s.vDescCond = D(cdsNF, "NF_DESCONTO");
    static const TpcnRegTribISSQN kReg[] = {TpcnRegTribISSQN::RTISSMicroempresaMunicipal,
                                            TpcnRegTribISSQN::RTISSEstimativa,
                                            TpcnRegTribISSQN::RTISSSociedadeProfissionais,
                                            TpcnRegTribISSQN::RTISSCooperativa,
                                            TpcnRegTribISSQN::RTISSMEI,
                                            TpcnRegTribISSQN::RTISSMEEPP};
    const std::string reg = S(cdsNF, "NF_REGIME_ESPECIAL_TRIB");
    // The stored regime is a zero-based index into kReg, so "3" selects RTISSCooperativa. Empty,
    // longer or out-of-range text leaves cRegTrib untouched, and the check also keeps the index
    // inside the table.
    if (reg.size() == 1 && reg[0] >= '0' && reg[0] <= '5') s.cRegTrib = kReg[reg[0] - '0'];
    // A service invoice gets just these two ICMSTot fields. The early return leaves the goods
    // totals below at their initial values.
    NFe.Total.ICMSTot.vNF = D(cdsNF, "NF_VALOR_TOTAL_NF");
    NFe.Total.ICMSTot.vTotTrib = st.totalTributos;
    return;
  }
  TICMSTot& t = NFe.Total.ICMSTot;
  // With regime "S" the ICMS base and value are sent as zero, unless st.temCSOSN900 is set; then
  // the amounts stored on the invoice are used as for the other regimes.
  if (regimeTributarioEmpresa != "S" || st.temCSOSN900) {
    t.vBC = D(cdsNF, "NF_ICMS_BASE");
    t.vICMS = D(cdsNF, "NF_ICMS_VALOR");
  } else {
    t.vBC = t.vICMS = TDecimal();
  }
  t.vBCST = TacUtils::kvRoundTo(-2, D(cdsNF, "NF_ICMS_ST_BASE"));
  t.vST = TacUtils::kvRoundTo(-2, D(cdsNF, "NF_ICMS_ST_VALOR"));
  t.vTotTrib = st.totalTributos;
  t.vProd = D(cdsNF, "NF_VALOR_TOTAL_PRODUTOS");
  t.vFrete = D(cdsNF, "NF_VALOR_FRETE");
  t.vSeg = D(cdsNF, "NF_SEGURO");
  t.vDesc = D(cdsNF, "NF_DESCONTO");
  // FCP totals are left unset for destination "EX".
  if (st.ufDest != "EX") {
    t.vFCP = D(cdsNF, "NF_TOTAL_FCP");
    t.vFCPST = D(cdsNF, "NF_TOTAL_FCPST");
    t.vFCPSTRet = D(cdsNF, "NF_TOTAL_FCP_RETIDO");
  }
  // The first column wins only when it is positive; zero or less falls back to the per-unit total.
  // PIS and COFINS below choose between their two columns in the same way.
  t.vIPI = D(cdsNF, "NF_IPI_VALOR").Sign() > 0 ? D(cdsNF, "NF_IPI_VALOR")
                                               : D(cdsNF, "NF_IPI_TOTAL_VALOR_UND");
  t.vOutro = D(cdsNF, "NF_DESPESAS_ADICIONAIS") + D(cdsNF, "NF_TOTAL_DESP_ADUANEIRAS");
  t.vNF = D(cdsNF, "NF_VALOR_TOTAL_NF");
  t.vII = D(cdsNF, "NF_TOTAL_IMPOSTO_IMPORT");
  t.vICMSDeson = D(cdsNF, "NF_ICMS_TOTAL_DESONERADO");
  // The amounts shared between the two states apply only when all three conditions hold: final
  // consumer, interstate operation and a destination other than "EX". They come from the sums in
  // st, not from a column of the invoice.
  if (NFe.Ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal && st.ufDest != "EX" &&
      NFe.Ide.idDest == TpcnDestinoOperacao::doInterestadual) {
    t.vFCPUFDest = st.somaFCPUFDest;
    t.vICMSUFDest = st.somaUFDest;
    t.vICMSUFRemet = st.somaUFRemet;
  }
  t.vPIS =
      D(cdsNF, "NF_VALOR_PIS").Sign() > 0 ? D(cdsNF, "NF_VALOR_PIS") : D(cdsNF, "NF_TOTAL_PIS");
  t.vCOFINS = D(cdsNF, "NF_VALOR_COFINS").Sign() > 0 ? D(cdsNF, "NF_VALOR_COFINS")
                                                     : D(cdsNF, "NF_TOTAL_COFINS");
}

// Builds three independent parts: the freight mode, the carrier with its vehicle, and at most one
// volume entry. An empty or unlisted freight letter becomes mfSemFrete.
void TdmNFe::MontaTransporte(TEstadoMontagem&, TNFe& NFe) {
  TTransp& tr = NFe.Transp;
  const std::string frete = S(cdsNF, "NF_FRETE_CONTA");
  tr.modFrete = frete == "E"   ? TpcnModalidadeFrete::mfContaEmitente
                : frete == "D" ? TpcnModalidadeFrete::mfContaDestinatario
                : frete == "T" ? TpcnModalidadeFrete::mfContaTerceiros
                : frete == "R" ? TpcnModalidadeFrete::mfProprioRemetente
                : frete == "O" ? TpcnModalidadeFrete::mfProprioDestinatario
                               : TpcnModalidadeFrete::mfSemFrete;
  // Both tests are needed: the invoice must name a carrier and the carrier dataset must have a
  // row. The fields are read from its current row, so it has to be loaded before this method runs.
  if (!Nulo(cdsNF, "NF_FK_TRANSPORTADORA") && !dm.cdsTransportadora.IsEmpty()) {
    TClientDataSet& t = dm.cdsTransportadora;
    const std::string doc = S(t, "TRANS_CNPJ_CPF");
    // A document shorter than 12 characters, such as an 11-digit CPF, gets an empty IE. Longer
    // ones have dots, slashes and hyphens removed from it.
    tr.Transporta.IE = doc.size() < 12 ? "" : TacUtils::RemoveCarecter(S(t, "TRANS_IE"), "./-");
    tr.Transporta.xNome = S(t, "TRANS_RAZAO");
    tr.Transporta.CNPJCPF = doc;
    tr.Transporta.xEnder = S(t, "TRANS_LOGRADOURO");
    tr.Transporta.xMun = S(t, "MI_NOME");
    tr.Transporta.UF = S(t, "UF_SIGLA");
    // The vehicle is written only with a carrier, and only when state and plate are both present;
    // a plate made of blanks counts as missing.
    if (!Nulo(cdsNF, "NF_VOL_TRANSP_FK_UF") &&
        !Trim(S(cdsNF, "NF_VOL_TRANSP_PLACA_VEICULO")).empty()) {
      tr.veicTransp.placa = S(cdsNF, "NF_VOL_TRANSP_PLACA_VEICULO");
      tr.veicTransp.UF = dm.getUFSigla(cdsNF.FieldByName("NF_VOL_TRANSP_FK_UF").AsInteger());
    }
  }
  const TDecimal qtde = D(cdsNF, "NF_VOL_TRANSP_QTDE");
  const std::string esp = S(cdsNF, "NF_VOL_TRANSP_ESPECIE"),
                    marca = S(cdsNF, "NF_VOL_TRANSP_MARCA"),
                    nVol = S(cdsNF, "NF_VOL_TRANSP_NUMERO");
  const TDecimal pesoL = D(cdsNF, "NF_VOL_TRANSP_PESO_L"), pesoB = D(cdsNF, "NF_VOL_TRANSP_PESO_B");
  // One filled field is enough to create the entry, so a gross weight alone produces a volume
  // without qVol. With nothing filled, no entry is added.
  if (qtde.Sign() > 0 || !esp.empty() || !marca.empty() || !nVol.empty() || pesoL.Sign() > 0 ||
      pesoB.Sign() > 0) {
    TVolCollectionItem& v = tr.Vol.New();
    if (qtde.Sign() > 0) {
      // the layout counts whole volumes: a fraction is a typing error, never cut silently
      if (Compare(qtde, qtde.Trunc(0)) != 0)
        throw EdmNFe(
            "ERRO. A quantidade de volumes (NF_VOL_TRANSP_QTDE) deve ser um número inteiro: " +
            [&] {
              // The message shows the number with a decimal comma, as the operator types it: 2.5
              // appears as 2,5. A quantity such as 3.000 equals its truncation and never gets
              // here.
              std::string t = qtde.Normalized().ToString();
              for (char& c : t)
                if (c == '.') c = ',';
              return t;
            }() +
            ".");
      v.qVol = static_cast<int>(qtde.ToInt64());
    }
    if (!esp.empty()) v.esp = esp;
    if (!marca.empty()) v.marca = marca;
    if (!nVol.empty()) v.nVol = nVol;
    if (pesoL.Sign() > 0) v.pesoL = pesoL;
    if (pesoB.Sign() > 0) v.pesoB = pesoB;
  }
}

// Adds one payment entry per row of cdsPagamento. Purposes "3" and "4" skip the table and carry a
// single entry without payment and with value zero.
void TdmNFe::MontaPagamentos(TEstadoMontagem& st, TNFe& NFe) {
  const std::string fin = S(cdsNF, "NF_FINALIDADE_NFE");
  if (fin == "3" || fin == "4") {
    TpagCollectionItem& p = NFe.pag.New();
    p.tPag = TpcnFormaPagamento::fpSemPagamento;
    p.vPag = TDecimal();
    p.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
    return;
  }
  CarregaPagamentosNF(S(cdsNF, "NF_ID"));
  // codes 16 to 19 exist in production from 5 April 2021 (a fixed date, not the locale's)
  const bool codigosNovos =
      S(cdsNF, "NF_AMBIENTE") == "H" || st.hoje >= TDateTime::EncodeDate(2021, 4, 5);
  int n = 0;
  for (cdsPagamento.First(); !cdsPagamento.Eof(); cdsPagamento.Next()) {
    // The stored code is kept apart from the one sent, since the description and the value rule
    // below test what was stored, not the replacement.
    const std::string armazenado = S(cdsPagamento, "NFPAG_FORMA_PAGTO");
    std::string codigo = armazenado;
    // In production before the cut-off date, a stored "17" is sent as "15"; in environment "H" it
    // goes out unchanged.
    if (!codigosNovos && UmDe(codigo, {"16", "17", "18", "19"})) codigo = "15";
    TpagCollectionItem& p = NFe.pag.New();
    ++n;
    p.xPag = armazenado == "99" ? "OUTROS" : "";
    p.tPag = Converte<TpcnFormaPagamento>(CodigoParaFormaPagamento, codigo,
                                          "Pagamento " + std::to_string(n), "NFPAG_FORMA_PAGTO");
    // For code "90" vPag keeps its initial value, even if the row holds an amount.
    if (armazenado != "90") p.vPag = D(cdsPagamento, "NFPAG_VALOR_PAGAMENTO");
    p.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
  }
}

// Writes the bill header only when the instalments add up to more than zero, while the loop over
// cdsNFVenc adds a duplicate for each row in either case.
void TdmNFe::MontaCobranca(TEstadoMontagem&, TNFe& NFe) {
  const TDecimal parcelas = PegaTotalVencimento(S(cdsNF, "NF_ID"));
  if (parcelas.Sign() > 0) {
    TFat& f = NFe.Cobr.Fat;
    f.nFat = S(cdsNF, "NF_NUMERO");
    // Both sides are rounded to cents before they are compared, so a residue below half a cent
    // does not reject the invoice: instalments of 100.004 against a total of 100.00 compare as
    // equal.
    f.vOrig = ArredPar2(D(cdsNF, "NF_VALOR_TOTAL_NF"));
    f.vLiq = ArredPar2(parcelas);
    if (Compare(f.vLiq, f.vOrig) > 0)
      throw EdmNFe("ERRO. A soma das parcelas (R$ " + FormataValor(f.vLiq) +
                   ") é maior que o valor total da nota (R$ " + FormataValor(f.vOrig) + ").");
    // Never negative, because a larger instalment sum has already thrown. A total of 100.00 with
    // instalments of 95.00 gives a discount of 5.00.
    f.vDesc = f.vOrig - f.vLiq;
  }
  for (cdsNFVenc.First(); !cdsNFVenc.Eof(); cdsNFVenc.Next()) {
    TDupCollectionItem& d = NFe.Cobr.Dup.New();
    const std::string fatura = S(cdsNFVenc, "NFVENC_NUMERO_FATURA");
    // A blank invoice number falls back to the instalment number.
    d.nDup = Trim(fatura).empty() ? S(cdsNFVenc, "NFVENC_NUMERO_PARC") : fatura;
    d.dVenc = cdsNFVenc.FieldByName("NFVENC_DATA_VENCIMENTO").AsDateTime();
    d.vDup = D(cdsNFVenc, "NFVENC_VALOR_PARCELA");
  }
}

// Starts from the two texts typed on the invoice and appends the generated notices to the tax
// authority text only; infCpl goes out as stored. The " - " separator is added just when there is
// text before it.
void TdmNFe::MontaInfAdic(TEstadoMontagem& st, TNFe& NFe) {
  TInfAdic& a = NFe.InfAdic;
  a.infAdFisco = S(cdsNF, "NF_INFORMACOES_FISCO");
  a.infCpl = S(cdsNF, "NF_INFORMACOES_CONTRIBUINTE");
  if (st.totalTributos.Sign() > 0) {
    if (!a.infAdFisco.empty())
      a.infAdFisco += std::string(" - ") + " Lei da Transparência Fiscal N.º 12.741/2012 ";
    else
      a.infAdFisco = "Lei da Transparência Fiscal N.º 12.741/2012 ";
  }
  if (st.somaUFDest.Sign() > 0) {
    if (!a.infAdFisco.empty())
      a.infAdFisco +=
          std::string(" - ") + " Valores totais do ICMS Interestadual: DIFAL da UF destino R$ ";
    else
      a.infAdFisco = "Valores totais do ICMS Interestadual: DIFAL da UF destino R$ ";
    a.infAdFisco += FormataValor(st.somaUFDest);
    // The FCP part depends on the enclosing test: with no destination share, an FCP sum is not
    // mentioned. The origin share is printed even when it is zero.
    if (st.somaFCPUFDest.Sign() > 0) a.infAdFisco += " + FCP R$ " + FormataValor(st.somaFCPUFDest);
    a.infAdFisco += " DIFAL da UF Origem R$ " + FormataValor(st.somaUFRemet) + ".";
  }
}
