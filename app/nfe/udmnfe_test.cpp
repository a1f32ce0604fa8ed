/*
 * Builds notes from a small test database and compares the result with expected fields, messages
 * and sums. Most tests follow one path: a fresh TNFeBanco holds a stored invoice, the test changes
 * or inserts rows, Monta runs the builder, and the finished TNFe is inspected. Tables of cases
 * give each variation its own database, so changes do not carry over. Changes must be made before
 * Monta, because it reads the rows when it runs. Other tests call the loaders, the sums and the
 * code generator directly.
 */
#include "app/nfe/udmnfe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/component/ZUZaNFeRegrasNegocios.h"
#include "nfe/model/pcnNFeW.h"

namespace {

// Parses decimal text instead of taking a double, so amounts such as 12.6 are compared exactly and
// need no tolerance.
TDecimal Dec(const char* s) { return TDecimal::FromString(s); }

// Builds a 44-digit access key: state 35, year and month, CNPJ, model 55, series 001, number,
// emission type 1, an eight-digit code and the check digit. The caller must pass four digits for
// `aamm` and nine for `numero`, or the later parts shift: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 makes 43,
// plus the check digit.
std::string Chave(const std::string& aamm, const std::string& numero) {
  std::string c = "35" + aamm + "12345678000195" + "55" + "001" + numero + "1" + "12345678";
  int dv = 0;
  // The check digit is calculated over the 43 digits joined so far, so this has to run before the
  // digit is appended.
  CalcularDigitoChaveAcesso(dv, c);
  return c + std::to_string(dv);
}

// Builds the stored invoice 1 into `n`, as the emission run does.
void Monta(TNFeBanco& b, TNFe& n, TpcnTipoEmissao te = TpcnTipoEmissao::teNormal,
           const std::string& just = "") {
  // The invoice is loaded first because the next line reads its environment from cdsNF.
  b.dmNFe->CarregaNF("1");
  // Anything but "P" prepares the note for homologation.
  PreparaNotaComponente(n, b.dmNFe->cdsNF.FieldByName("NF_AMBIENTE").AsString() != "P");
  // Errors of the builder leave through here as exceptions; Monta catches none, so the error test
  // can compare their text.
  b.dmNFe->GerandoCabecalhoNFe(te, n, just);
}

// The built note written, checked by the schema and by the local rules.
void Confere(TNFe& n) {
  // An empty string means that the schema check had nothing to report; otherwise its text appears
  // in the failure.
  EXPECT_EQ(EsquemaDaNota(n), "");
  TParametrosRegrasNFe p;
  p.UFCodigo = 35;
  // Environment and emission type are copied from the note itself, so the rules judge it under the
  // settings it was built with.
  p.Ambiente = n.Ide.tpAmb;
  p.FormaEmissao = n.Ide.tpEmis;
  // A fixed time keeps the result the same on whatever day the tests run. It is half an hour after
  // 10:00 on the same day, the time the contingency test finds in dhCont.
  p.DataHoraAtual = TDateTime::EncodeDateTime(2026, 12, 10, 10, 30, 0);
  std::string erros;
  EXPECT_TRUE(ValidarRegrasNFe(n, p, erros)) << erros;
}

// Invoice 1 to a consumer in Rio de Janeiro under `cfop`, at the interstate 12 %; the NCM's
// internal rate there is 18 %.
void VendaAoConsumidorNoRJ(TNFeBanco& b, const char* cfop) {
  // Header and item change together: the header total of 12 has to equal the tax of the one item,
  // or totals and items would disagree.
  b.Alterar("NF", "NF_ID", 1,
            {{"NF_DEST_UF", Txt("RJ")},
             {"NF_DEST_MUNICIPIO", Txt("Rio de Janeiro")},
             {"NF_DEST_COD_IBGE_MUNICIPIO", Txt("3304557")},
             {"NF_DEST_CEP", Txt("20000-000")},
             {"NF_ICMS_VALOR", Num("12")}});
  b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
            {{"NFPROD_FK_CFOP", Txt(cfop)},
             {"NFPROD_ALIQ_ICMS", Num("12")},
             {"NFPROD_VALOR_ICMS", Num("12")}});
  // Gives NCM 1 an internal rate of 18 in state 19, which is RJ. Without such a row the build
  // stops with the message about the missing internal rate, as the error table shows.
  b.Inserir("TRIBUTACAO_UF", {{"TRIBUF_ID", Int(1)},
                              {"TRIBUF_FK_NCM", Int(1)},
                              {"TRIBUF_FK_UF", Int(19)},
                              {"TRIBUF_ALIQUOTA_INTERNA", Num("18")}});
}

// Shared by the tests below. It holds no database: each test or case creates its own TNFeBanco.
class TdmNFeTest : public ::testing::Test {
 protected:
  // Sets the time zone by hand to -03:00 before each test, so dates in the notes do not depend on
  // the zone of the machine.
  void SetUp() override {
    InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  }
};

// The builder's own constant sits in an unnamed namespace and cannot be reached from here, so the
// text is repeated; the two must be changed together.
const char* kHomolog = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// A sale of 1000.00 with ICMS 180.00 to a contributor in Manaus under a Zona Franca operation.
void PreparaZonaFranca(TNFeBanco& b, const char* cst) {
  // The builder enters its Zona Franca branch on this flag of the operation; the recipient's state
  // alone does not lead there.
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_NF_ZONA_FRANCA_MANAUS", Txt("S")}});
  // Makes the recipient a contributor, which also keeps the interstate share for consumers out of
  // these cases.
  b.Alterar("DESTINATARIO", "DEST_ID", 1, {{"DEST_INDICADOR_IE", Txt("1")}});
  // The header already holds the reduced tax of 12.6, which is 7 % of the item's 180, so that the
  // total matches what the builder works out for a taxed item.
  b.Alterar("NF", "NF_ID", 1,
            {{"NF_DEST_UF", Txt("AM")},
             {"NF_DEST_MUNICIPIO", Txt("Manaus")},
             {"NF_DEST_COD_IBGE_MUNICIPIO", Txt("1302603")},
             {"NF_DEST_CEP", Txt("69000-000")},
             {"NF_DEST_CNPJCPF", Txt("11222333000181")},
             {"NF_DEST_IE", Txt("041234567")},
             {"NF_DEST_SUFRAMA", Txt("123456789")},
             {"NF_CONSUMIDOR_FINAL", Txt("N")},
             {"NF_ICMS_BASE", Num("1000")},
             {"NF_ICMS_VALOR", Num("12.6")},
             {"NF_VALOR_TOTAL_PRODUTOS", Num("1000")},
             {"NF_VALOR_TOTAL_NF", Num("1000")}});
  // The item keeps the full 180: the builder applies the 7 % itself, and storing 12.6 here would
  // reduce it twice.
  b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
            {{"NFPROD_FK_CFOP", Txt("6.109")},
             {"NFPROD_CST_ICMS", Txt(cst)},
             {"NFPROD_VALOR_UNITARIO", Num("1000")},
             {"NFPROD_VALOR_TOTAL", Num("1000")},
             {"NFPROD_ICMS_BASE", Num("1000")},
             {"NFPROD_VALOR_ICMS", Num("180")}});
  // The payment follows the new invoice total of 1000.
  b.Alterar("NF_PAGAMENTO", "NFPAG_ID", 1, {{"NFPAG_VALOR_PAGAMENTO", Num("1000")}});
}

// One row of a case table: `prepara` changes the fresh database before the build, and `confere`
// looks at the finished note. `name` goes into the trace, so a failure shows which case it belongs
// to.
struct TCaso {
  const char* name;
  std::function<void(TNFeBanco&)> prepara;
  std::function<void(const TNFe&)> confere;
};

// Each case here must build without an exception, show the expected fields and then pass both the
// schema and the local rules. Cases that need values the rules would dispute do not belong in this
// table.
TEST_F(TdmNFeTest, FixtureInvoicesBecomeValidNotes) {
  const TCaso casos[] = {
      {"homologation names and the plain sale", [](TNFeBanco&) {},
       [](const TNFe& n) {
         // The stored names are FULANO DE TAL and CAMISETA, as the production case shows; in
         // homologation both give way to the fixed text.
         EXPECT_EQ(n.Dest.xNome, kHomolog);
         EXPECT_EQ(n.Det[0].Prod.xProd, kHomolog);
         EXPECT_EQ(n.Ide.verProc, "3.18 - TessalyNFe");
         EXPECT_EQ(n.Ide.nNF, 1);
         EXPECT_EQ(n.Ide.serie, 1);
         EXPECT_EQ(n.Ide.modelo, 55);
         EXPECT_EQ(n.Ide.cUF, 35);
         EXPECT_EQ(n.Ide.cMunFG, 3550308);
         EXPECT_EQ(n.Ide.tpImp, TpcnTipoImpressao::tiRetrato);
         EXPECT_EQ(n.Ide.indFinal, TpcnConsumidorFinal::cfConsumidorFinal);
         EXPECT_EQ(n.Ide.indPres, TpcnPresencaComprador::pcPresencial);
         EXPECT_EQ(n.Ide.idDest, TpcnDestinoOperacao::doInterna);
         EXPECT_EQ(n.Emit.CRT, TpcnCRT::crtRegimeNormal);
         // Postal codes are numbers in the note, so a leading zero disappears: 01001000 is
         // compared as 1001000.
         EXPECT_EQ(n.Emit.EnderEmit.CEP, 1001000);
         EXPECT_EQ(n.Emit.EnderEmit.xMun, "São Paulo");
         EXPECT_EQ(n.Dest.EnderDest.CEP, 1310100);
         EXPECT_EQ(n.Dest.EnderDest.cMun, 3550308);
         EXPECT_EQ(n.Dest.indIEDest, TpcnindIEDest::inNaoContribuinte);
         EXPECT_EQ(n.Det[0].Prod.NCM, "61091000");
         EXPECT_EQ(n.Det[0].Prod.CFOP, "5102");
         // The fixture's product has no barcode, so the literal for a missing one is expected.
         EXPECT_EQ(n.Det[0].Prod.cEAN, "SEM GTIN");
         EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, TpcnCSTIcms::cst00);
         EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMS, Dec("18"));
         EXPECT_EQ(n.Det[0].Imposto.PIS.vBC, Dec("100"));
         EXPECT_EQ(n.Total.ICMSTot.vNF, Dec("100"));
         EXPECT_EQ(n.Transp.modFrete, TpcnModalidadeFrete::mfSemFrete);
         // An ASSERT, because indexing pag[0] on the next line needs an entry to exist.
         ASSERT_EQ(n.pag.Count(), 1);
         EXPECT_EQ(n.pag[0].tPag, TpcnFormaPagamento::fpDinheiro);
         EXPECT_EQ(n.infRespTec.CNPJ, "11222333000181");
         EXPECT_EQ(n.InfAdic.infAdFisco, "");
         // With no rows in NF_VENCIMENTO the note has neither instalments nor a bill number.
         EXPECT_EQ(n.Cobr.Dup.Count(), 0);
         EXPECT_EQ(n.Cobr.Fat.nFat, "");
       }},
      {"production keeps the stored names",
       [](TNFeBanco& b) {
         // The only change is the environment, so the difference in names comes from that alone.
         b.Alterar("NF", "NF_ID", 1, {{"NF_AMBIENTE", Txt("P")}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Dest.xNome, "FULANO DE TAL");
         EXPECT_EQ(n.Det[0].Prod.xProd, "CAMISETA");
       }},
      {"foreign recipient",
       [](TNFeBanco& b) {
         // The invoice asks for a delivery address with "G", and a matching row is inserted below,
         // so the empty Entrega at the end shows that a foreign recipient suppresses it and not
         // that data was lacking.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_DEST_UF", Txt("EX")},
                    {"NF_DEST_DOC_ESTRANGEIRO", Txt("AB123")},
                    {"NF_DEST_COD_PAIS", Txt("0639")},
                    {"NF_DEST_NOME_PAIS", Txt("ARGENTINA")},
                    {"NF_CONSUMIDOR_FINAL", Txt("N")},
                    {"NF_USAR_ENDERECO", Txt("G")}});
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_FK_CFOP", Txt("7.102")}});
         b.Inserir("DESTINATARIO_LOC_ENTREGA", {{"DLOCENT_FK_DESTINATARIO", Int(1)},
                                                {"DLOCENT_LOGRADOURO", Txt("RUA B")},
                                                {"DLOCENT_FK_MUNICIPIO", Int(3830)}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.idDest, TpcnDestinoOperacao::doExterior);
         // The recipient is identified by idEstrangeiro; tax numbers stored for the recipient must
         // not go out beside it.
         EXPECT_EQ(n.Dest.CNPJCPF, "");
         EXPECT_EQ(n.Dest.IE, "");
         EXPECT_EQ(n.Dest.idEstrangeiro, "AB123");
         // Town code and name are fixed values for an address abroad, and the postal code is zero.
         EXPECT_EQ(n.Dest.EnderDest.cMun, 9999999);
         EXPECT_EQ(n.Dest.EnderDest.xMun, "EXTERIOR");
         EXPECT_EQ(n.Dest.EnderDest.CEP, 0);
         // The country code is stored as the text "0639" and goes out as a number, without its
         // zero.
         EXPECT_EQ(n.Dest.EnderDest.cPais, 639);
         EXPECT_EQ(n.Dest.EnderDest.xPais, "ARGENTINA");
         EXPECT_EQ(n.Entrega.xLgr, "") << "never a delivery place abroad";
       }},
      {"referenced documents",
       [](TNFeBanco& b) {
         // Four kinds of reference data in one note: two access keys, a receipt printer document
         // and an invoice identified by its number instead of a key. The order of the ids is the
         // order expected in NFref.
         b.Inserir("NF_REFERENCIADA", {{"NFREF_ID", Int(1)},
                                       {"NFREF_FK_NF", Int(1)},
                                       {"NFREF_CHAVE_NFE", Txt(Chave("2611", "000000123"))},
                                       {"NFREF_DATA_EMISSAO", Data(2026, 11, 5)}});
         b.Inserir("NF_REFERENCIADA", {{"NFREF_ID", Int(2)},
                                       {"NFREF_FK_NF", Int(1)},
                                       {"NFREF_CHAVE_NFE", Txt(Chave("2610", "000000099"))},
                                       {"NFREF_DATA_EMISSAO", Data(2026, 10, 1)}});
         // The counter column is spelled NREF, without the F of its neighbours; the name has to
         // match the table.
         b.Inserir("NF_REFERENCIADA", {{"NFREF_ID", Int(3)},
                                       {"NFREF_FK_NF", Int(1)},
                                       {"NFREF_MODELO", Txt("2D")},
                                       {"NFREF_ORDEM_SEQ_ECF", Int(7)},
                                       {"NREF_ORDEM_OPERACAO_COO", Int(4512)}});
         // Has no access key, so the builder has to describe the document by state, month, CNPJ,
         // series and number. The empty series is there to be read as 0.
         b.Inserir("NF_REFERENCIADA", {{"NFREF_ID", Int(4)},
                                       {"NFREF_FK_NF", Int(1)},
                                       {"NFREF_MODELO", Txt("55")},
                                       {"NFREF_NUMERO", Txt("321")},
                                       {"NFREF_SERIE", Txt("")},
                                       {"NFREF_CNPJ", Txt("12.345.678/0001-95")},
                                       {"NFREF_FK_UF", Int(26)},
                                       {"NFREF_DATA_EMISSAO", Data(2025, 3, 15)}});
       },
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.NFref.Count(), 4);
         EXPECT_EQ(n.Ide.NFref[0].refNFe, Chave("2611", "000000123"));
         EXPECT_EQ(n.Ide.NFref[1].refNFe, Chave("2610", "000000099"));
         EXPECT_EQ(n.Ide.NFref[2].RefECF.modelo, TpcnECFModRef::ECFModRef2D);
         EXPECT_EQ(n.Ide.NFref[2].RefECF.nECF, "7");
         EXPECT_EQ(n.Ide.NFref[2].RefECF.nCOO, "4512");
         const TRefNF& r = n.Ide.NFref[3].RefNF;
         EXPECT_EQ(r.cUF, 35);
         // Year and month come from the emission date: 15 March 2025 gives "2503".
         EXPECT_EQ(r.AAMM, "2503");
         EXPECT_EQ(r.CNPJ, "12345678000195");
         // The row says 55, but a reference made without a key is expected as model 1.
         EXPECT_EQ(r.modelo, 1);
         EXPECT_EQ(r.serie, 0);
         EXPECT_EQ(r.nNF, 321);
       }},
      {"line discount, header discount and instalments",
       [](TNFeBanco& b) {
         // The figures follow from each other: 2 units at 50 less 10 % give 90, the header
         // discount of 5 leaves a base of 85, and 18 % of that is 15.3.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
                   {{"NFPROD_QUANTIDADE", Num("2")},
                    {"NFPROD_VALOR_UNITARIO", Num("50")},
                    {"NFPROD_PERC_DESCONTO", Num("10")},
                    {"NFPROD_VALOR_TOTAL", Num("90")},
                    {"NFPROD_NF_VALOR_DESCONTO", Num("5")},
                    {"NFPROD_ICMS_BASE", Num("85")},
                    {"NFPROD_VALOR_ICMS", Num("15.3")},
                    {"NFPROD_PIS_TOTAL_UND_TRIB", Num("0")}});
         // The header repeats the item's results, because the note has one item and its totals
         // must agree with it.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_VALOR_TOTAL_PRODUTOS", Num("90")},
                    {"NF_DESCONTO", Num("5")},
                    {"NF_ICMS_BASE", Num("85")},
                    {"NF_ICMS_VALOR", Num("15.3")},
                    {"NF_VALOR_TOTAL_NF", Num("85")},
                    {"NF_VOL_TRANSP_QTDE", Num("3")},
                    {"NF_VOL_TRANSP_ESPECIE", Txt("CAIXA")},
                    {"NF_VOL_TRANSP_PESO_B", Num("12.5")}});
         b.Alterar("NF_PAGAMENTO", "NFPAG_ID", 1,
                   {{"NFPAG_FORMA_PAGTO", Txt("14")}, {"NFPAG_VALOR_PAGAMENTO", Num("85")}});
         // The later instalment is inserted first, with the lower id and no invoice number. It
         // tests both the ordering by due date and the fallback to the instalment number.
         b.Inserir("NF_VENCIMENTO", {{"NFVENC_ID", Int(1)},
                                     {"NFVENC_FK_NF", Int(1)},
                                     {"NFVENC_NUMERO_PARC", Int(2)},
                                     {"NFVENC_VALOR_PARCELA", Num("42.49")},
                                     {"NFVENC_DATA_VENCIMENTO", Data(2027, 2, 10)}});
         // Together the instalments give 84.99, one cent below the invoice total of 85.
         b.Inserir("NF_VENCIMENTO", {{"NFVENC_ID", Int(2)},
                                     {"NFVENC_FK_NF", Int(1)},
                                     {"NFVENC_NUMERO_PARC", Int(1)},
                                     {"NFVENC_VALOR_PARCELA", Num("42.50")},
                                     {"NFVENC_DATA_VENCIMENTO", Data(2027, 1, 10)},
                                     {"NFVENC_NUMERO_FATURA", Txt("001")}});
       },
       [](const TNFe& n) {
         // The unit price is reduced by the line discount, 50 - 5; the header discount shows up in
         // vDesc and not in the price.
         EXPECT_EQ(n.Det[0].Prod.vUnCom, Dec("45"));
         EXPECT_EQ(n.Det[0].Prod.vUnTrib, Dec("45"));
         EXPECT_EQ(n.Det[0].Prod.vProd, Dec("90"));
         EXPECT_EQ(n.Det[0].Prod.vDesc, Dec("5"));
         EXPECT_EQ(n.Total.ICMSTot.vDesc, Dec("5"));
         EXPECT_EQ(n.Cobr.Fat.nFat, "1");
         EXPECT_EQ(n.Cobr.Fat.vOrig, Dec("85"));
         EXPECT_EQ(n.Cobr.Fat.vLiq, Dec("84.99"));
         // The missing cent, 85 - 84.99, is reported as a discount on the bill, so that original,
         // discount and net value agree. Instalments above the total are an error instead, tested
         // further down.
         EXPECT_EQ(n.Cobr.Fat.vDesc, Dec("0.01"));
         ASSERT_EQ(n.Cobr.Dup.Count(), 2);
         EXPECT_EQ(n.Cobr.Dup[0].nDup, "001") << "ordered by due date";
         EXPECT_EQ(n.Cobr.Dup[1].nDup, "2") << "the instalment number without an invoice number";
         EXPECT_EQ(n.pag[0].tPag, TpcnFormaPagamento::fpDuplicataMercantil);
         ASSERT_EQ(n.Transp.Vol.Count(), 1);
         EXPECT_EQ(n.Transp.Vol[0].qVol, 3);
         EXPECT_EQ(n.Transp.Vol[0].esp, "CAIXA");
         EXPECT_EQ(n.Transp.Vol[0].pesoB, Dec("12.5"));
       }},
      {"approximate taxes",
       [](TNFeBanco& b) {
         // The item opts in through this flag; without it no approximate tax is worked out or
         // written.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_INFO_VALOR_IMPOS", Txt("S")}});
       },
       [](const TNFe& n) {
         // The rate of 13.45 % on a product value of 100.
         EXPECT_EQ(n.Det[0].Imposto.vTotTrib, Dec("13.45"));
         // Compared in full, so the wording, the comma decimals and the leading separator are
         // fixed by this test. The separator comes first because the item has no information of
         // its own.
         EXPECT_EQ(n.Det[0].infAdProd,
                   " - Valor Apoximado dos Tributos R$ 13,45 ( 13,45 % ) Fonte: IBPT");
         EXPECT_EQ(n.Total.ICMSTot.vTotTrib, Dec("13.45"));
         EXPECT_EQ(n.InfAdic.infAdFisco, "Lei da Transparência Fiscal N.º 12.741/2012 ");
       }},
      {"Zona Franca de Manaus: exempt ICMS goes to vICMSDeson",
       [](TNFeBanco& b) {
         // Leaves NFPROD_VALOR_ICMS at 180; for code 40 the builder moves that amount to the
         // exempted value and clears base, rate and tax.
         PreparaZonaFranca(b, "40");
         // The header must show the same result: no base and no tax, with the 180 as exempted
         // total.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_ICMS_BASE", Num("0")},
                    {"NF_ICMS_VALOR", Num("0")},
                    {"NF_ICMS_TOTAL_DESONERADO", Num("180")}});
         // Reason 7 is among the ids the builder accepts, and it becomes the Suframa reason below.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
                   {{"NFPROD_ICMS_BASE", Num("0")},
                    {"NFPROD_ALIQ_ICMS", Num("0")},
                    {"NFPROD_VR_ICMS_DESONERACAO", Num("180")},
                    {"NFPROD_FK_DESONERACAO_ICMS", Int(7)}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.idDest, TpcnDestinoOperacao::doInterestadual);
         EXPECT_EQ(n.Dest.ISUF, "123456789");
         EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, TpcnCSTIcms::cst40);
         EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMSDeson, Dec("180"));
         EXPECT_EQ(n.Det[0].Imposto.ICMS.motDesICMS, TpcnMotivoDesoneracaoICMS::mdiSuframa);
         EXPECT_EQ(n.Total.ICMSTot.vICMSDeson, Dec("180"));
         EXPECT_EQ(n.Det[0].Imposto.ICMSUFDest.vICMSUFDest, Dec("0"))
             << "a contributor has no share";
       }},
      {"interstate share to a consumer after 2019",
       [](TNFeBanco& b) {
         VendaAoConsumidorNoRJ(b, "6.108");
         // The product has no FCP rate of its own in this case, so the 2 % set on the state is
         // used.
         b.Alterar("UF", "UF_ID", 19, {{"UF_PERCENT_FCP", Num("2")}});
       },
       [](const TNFe& n) {
         const TICMSUFDest& u = n.Det[0].Imposto.ICMSUFDest;
         EXPECT_EQ(u.vBCUFDest, Dec("100"));
         EXPECT_EQ(u.pICMSUFDest, Dec("18"));
         EXPECT_EQ(u.pICMSInter, Dec("12"));
         EXPECT_EQ(u.pICMSInterPart, Dec("100"));
         EXPECT_EQ(u.pFCPUFDest, Dec("2"));
         // 18 % less 12 % on 100 is 6, and the 2026 issue date gives the destination the full
         // share, so the origin state gets 0.
         EXPECT_EQ(u.vICMSUFDest, Dec("6"));
         EXPECT_EQ(u.vICMSUFRemet, Dec("0"));
         // The FCP is 2 % of the same base and is added on top; it is not taken out of the 6.
         EXPECT_EQ(u.vFCPUFDest, Dec("2"));
         EXPECT_EQ(n.Total.ICMSTot.vICMSUFDest, Dec("6"));
         EXPECT_EQ(n.Total.ICMSTot.vFCPUFDest, Dec("2"));
         EXPECT_EQ(n.InfAdic.infAdFisco,
                   "Valores totais do ICMS Interestadual: DIFAL da UF destino R$ 6,00 + FCP R$ "
                   "2,00 DIFAL "
                   "da UF Origem R$ 0,00.");
       }},
      {"interstate share at the destination's rate of the state table",
       [](TNFeBanco& b) {
         VendaAoConsumidorNoRJ(b, "6.108");
         // RJ to RJ: the internal rate the operator keeps in the table wins over the NCM's
         b.Inserir("UF_RELACAO_ICMS", {{"UFICMS_ID", Int(9000)},
                                       {"UFICMS_FK_UF_ORIGEM", Int(19)},
                                       {"UFICMS_FK_UF_DESTINO", Int(19)},
                                       {"UFICMS_ALIQUOTA", Num("20")}});
       },
       [](const TNFe& n) {
         const TICMSUFDest& u = n.Det[0].Imposto.ICMSUFDest;
         // Both rates exist here, 20 in the state table and 18 for the NCM. The difference to 12
         // is therefore 8 and not 6.
         EXPECT_EQ(u.pICMSUFDest, Dec("20"));
         EXPECT_EQ(u.pICMSInter, Dec("12"));
         EXPECT_EQ(u.vICMSUFDest, Dec("8"));
         EXPECT_EQ(u.vICMSUFRemet, Dec("0"));
       }},
      {"interstate share by the year of a 2017 reference",
       [](TNFeBanco& b) {
         VendaAoConsumidorNoRJ(b, "6.202");
         // Purpose 4 is a return, which also explains the payment form expected below.
         b.Alterar("NF", "NF_ID", 1, {{"NF_FINALIDADE_NFE", Txt("4")}});
         // The date of this reference sets the share: the invoice is issued in 2026, but 2017
         // means 60 %.
         b.Inserir("NF_REFERENCIADA", {{"NFREF_ID", Int(1)},
                                       {"NFREF_FK_NF", Int(1)},
                                       {"NFREF_CHAVE_NFE", Txt(Chave("1705", "000000010"))},
                                       {"NFREF_DATA_EMISSAO", Data(2017, 5, 2)}});
       },
       [](const TNFe& n) {
         const TICMSUFDest& u = n.Det[0].Imposto.ICMSUFDest;
         EXPECT_EQ(u.pICMSInterPart, Dec("60"));
         // The difference is 6 again, of which 60 % is 3.6 and the remainder 2.4.
         EXPECT_EQ(u.vICMSUFDest, Dec("3.6"));
         EXPECT_EQ(u.vICMSUFRemet, Dec("2.4"));
         // This case sets no FCP percentage, unlike the earlier one, and the FCP part is also
         // missing from the text checked below.
         EXPECT_EQ(u.vFCPUFDest, Dec("0"));
         ASSERT_EQ(n.pag.Count(), 1) << "a return pays nothing";
         EXPECT_EQ(n.pag[0].tPag, TpcnFormaPagamento::fpSemPagamento);
         EXPECT_EQ(n.InfAdic.infAdFisco,
                   "Valores totais do ICMS Interestadual: DIFAL da UF destino R$ 3,60 DIFAL da UF "
                   "Origem R$ "
                   "2,40.");
       }},
      {"PIS per unit with the quantity base reset, COFINS by its own type",
       [](TNFeBanco& b) {
         // PIS is switched to type V with a total per unit. COFINS receives such a total as well
         // but keeps its type, so it must still be taxed by percentage: a total alone does not
         // switch the method.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
                   {{"NFPROD_CST_PIS", Txt("99")},
                    {"NFPROD_TIPO_TRIB_PIS", Txt("V")},
                    {"NFPROD_ALIQ_PIS", Num("0.25")},
                    {"NFPROD_PIS_TOTAL_UND_TRIB", Num("0.25")},
                    {"NFPROD_COFINS_TOTAL_UND_TRIB", Num("0.9")}});
         b.Alterar("NF", "NF_ID", 1, {{"NF_TOTAL_PIS", Num("0.25")}});
       },
       [](const TNFe& n) {
         const TPIS& p = n.Det[0].Imposto.PIS;
         EXPECT_EQ(p.CST, TpcnCstPis::pis99);
         // Code 99 is one of those whose quantity is not sent, although the tax is per unit.
         EXPECT_EQ(p.qBCProd, Dec("0"));
         EXPECT_EQ(p.vAliqProd, Dec("0.25"));
         EXPECT_EQ(p.vPIS, Dec("0.25"));
         const TCOFINS& c = n.Det[0].Imposto.COFINS;
         EXPECT_EQ(c.vBC, Dec("100")) << "COFINS is taxed by rate: its own type is A";
         EXPECT_EQ(c.vCOFINS, Dec("7.6"));
         EXPECT_EQ(n.Total.ICMSTot.vPIS, Dec("0.25"));
       }},
      {"PIX in production today",
       [](TNFeBanco& b) {
         // Production is needed for this to mean anything, because the date rule that replaces
         // code 17 applies there; the test with fixed dates covers both sides of it.
         b.Alterar("NF", "NF_ID", 1, {{"NF_AMBIENTE", Txt("P")}});
         b.Alterar("NF_PAGAMENTO", "NFPAG_ID", 1, {{"NFPAG_FORMA_PAGTO", Txt("17")}});
       },
       [](const TNFe& n) { EXPECT_EQ(n.pag[0].tPag, TpcnFormaPagamento::fpPagamentoInstantaneo); }},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.name);
    // A new database for each case, so that one case's rows cannot affect the next.
    TNFeBanco banco;
    c.prepara(banco);
    TNFe n;
    // A build that throws ends the whole test here, and the cases after it do not run.
    ASSERT_NO_THROW(Monta(banco, n));
    // Runs before Confere, which takes the note by a reference that allows changes, so the case
    // sees the note as the builder left it.
    c.confere(n);
    Confere(n);
  }
}

}  // namespace

namespace {

// The taxed Zona Franca item keeps 7 % of its ICMS over the full base and rate; the local rules
// then see value and base disagree (528), which is what the operation writes.
TEST_F(TdmNFeTest, ZonaFrancaTaxedItemKeepsSevenPercent) {
  // Kept out of the case table because Confere would report the mismatch described above.
  TNFeBanco b;
  PreparaZonaFranca(b, "00");
  TNFe n;
  Monta(b, n);
  // 180 x 0.07.
  EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMS, Dec("12.6"));
  EXPECT_EQ(n.Det[0].Imposto.ICMS.vBC, Dec("1000"));
}

}  // namespace

namespace {

// Each case breaks one thing in an otherwise good invoice and expects the build to end with one
// exact message. The comparison covers the full text, so rewording a message in the builder means
// changing it here too.
TEST_F(TdmNFeTest, ABuildThatCannotBeSentStopsWithTheReason) {
  struct TErro {
    const char* name;
    std::function<void(TNFeBanco&)> prepara;
    std::string mensagem;
  };
  const TErro casos[] = {
      {"product without NCM",
       [](TNFeBanco& b) {
         // The statement has no condition, so each product loses its NCM, whichever one the item
         // uses.
         TSQLQuery::Exec(b.dm->FDConexao, "update produtos set prod_fk_ncm = null", {});
       },
       "ERRO. NCM NÃO INFORMADO."},
      {"item without origin",
       [](TNFeBanco& b) {
         // A default TDBValue stores null. Null has its own message, unlike the invalid origin "9"
         // further down.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_ORIGEM_MERCADORIA", TDBValue()}});
       },
       "ERRO. ORIGEM DA MERCADORIA NÃO INFORMADA."},
      {"unknown ICMS situation is never 00",
       [](TNFeBanco& b) {
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_ICMS", Txt("XX")}});
       },
       "ERRO. Item 1: código \"XX\" inválido em NFPROD_CST_ICMS."},
      {"empty ICMS situation",
       [](TNFeBanco& b) {
         // Null is read as an empty code and takes the same path as an unknown one, so the message
         // shows empty quotes.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_ICMS", TDBValue()}});
       },
       "ERRO. Item 1: código \"\" inválido em NFPROD_CST_ICMS."},
      {"unknown origin",
       [](TNFeBanco& b) {
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_ORIGEM_MERCADORIA", Txt("9")}});
       },
       "ERRO. Item 1: código \"9\" inválido em NFPROD_CST_ORIGEM_MERCADORIA."},
      {"unknown CSOSN of a Simples company",
       [](TNFeBanco& b) {
         // The regime is a global and not a column. Without it the builder takes the CST branch
         // and never looks at NFPROD_CSOSN.
         regimeTributarioEmpresa = "S";
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CSOSN", Txt("999")}});
       },
       "ERRO. Item 1: código \"999\" inválido em NFPROD_CSOSN."},
      {"unknown IPI situation",
       [](TNFeBanco& b) {
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_IPI", Txt("77")}});
       },
       "ERRO. Item 1: código \"77\" inválido em NFPROD_CST_IPI."},
      {"unknown PIS situation",
       [](TNFeBanco& b) {
         // Codes have two digits: "7" is rejected rather than read as 07.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_PIS", Txt("7")}});
       },
       "ERRO. Item 1: código \"7\" inválido em NFPROD_CST_PIS."},
      {"unknown COFINS situation",
       [](TNFeBanco& b) {
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_COFINS", Txt("ZZ")}});
       },
       "ERRO. Item 1: código \"ZZ\" inválido em NFPROD_CST_COFINS."},
      {"unknown payment form",
       [](TNFeBanco& b) {
         // Payments are numbered in the message in the same way as items, so the operator can find
         // the row.
         b.Alterar("NF_PAGAMENTO", "NFPAG_ID", 1, {{"NFPAG_FORMA_PAGTO", Txt("55")}});
       },
       "ERRO. Pagamento 1: código \"55\" inválido em NFPAG_FORMA_PAGTO."},
      {"unknown receipt model",
       [](TNFeBanco& b) {
         b.Inserir("NF_REFERENCIADA",
                   {{"NFREF_ID", Int(1)}, {"NFREF_FK_NF", Int(1)}, {"NFREF_MODELO", Txt("2X")}});
       },
       "ERRO. Documento referenciado 1: código \"2X\" inválido em NFREF_MODELO."},
      {"a fraction of a volume",
       [](TNFeBanco& b) {
         // The count of volumes must be whole; the message shows the stored value with a decimal
         // comma.
         b.Alterar("NF", "NF_ID", 1, {{"NF_VOL_TRANSP_QTDE", Num("2.5")}});
       },
       "ERRO. A quantidade de volumes (NF_VOL_TRANSP_QTDE) deve ser um número inteiro: 2,5."},
      {"instalments above the total",
       [](TNFeBanco& b) {
         // One cent above the invoice total is enough to stop the build.
         b.Inserir("NF_VENCIMENTO", {{"NFVENC_ID", Int(1)},
                                     {"NFVENC_FK_NF", Int(1)},
                                     {"NFVENC_NUMERO_PARC", Int(1)},
                                     {"NFVENC_VALOR_PARCELA", Num("100.01")},
                                     {"NFVENC_DATA_VENCIMENTO", Data(2027, 1, 10)}});
       },
       "ERRO. A soma das parcelas (R$ 100,01) é maior que o valor total da nota (R$ 100,00)."},
      {"no internal rate for the destination",
       [](TNFeBanco& b) {
         // The same state as in the interstate cases but without the TRIBUTACAO_UF row, so neither
         // source has a rate for RJ.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_DEST_UF", Txt("RJ")}, {"NF_DEST_COD_IBGE_MUNICIPIO", Txt("3304557")}});
       },
       "Não foi definido a alíquota Interna do Produto na UF do Destinatário."},
      {"a number that is not a number",
       [](TNFeBanco& b) {
         b.Alterar("NF", "NF_ID", 1, {{"NF_NUMERO", Txt("12A")}});
       },
       "ERRO. O campo NF_NUMERO não é um número válido: \"12A\"."},
  };
  for (const TErro& c : casos) {
    SCOPED_TRACE(c.name);
    TNFeBanco b;
    c.prepara(b);
    TNFe n;
    try {
      Monta(b, n);
      // Reached only if the build went through, which is the failure here. It does not throw, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      // One side is a std::string, so the texts are compared and not the pointers.
      EXPECT_EQ(e.what(), c.mensagem);
    }
  }
}

// The builder swaps the PIX code and drops the intermediary before certain dates, in production
// only. The cases replace its clock to stand on either side of each date.
TEST_F(TdmNFeTest, PaymentCodesAndIntermediaryFollowFixedDates) {
  struct TData {
    const char* name;
    const char* ambiente;
    TDateTime hoje;
    TpcnFormaPagamento pix;
    bool intermediador;
  };
  // The first case is the last minute before the change of 5 April, the third is the very first
  // day of the rule for the intermediary. Homologation has both already in January 2021.
  const TData casos[] = {
      {"production before 5 April 2021 swaps PIX for 15", "P",
       TDateTime::EncodeDateTime(2021, 4, 4, 23, 59, 0), TpcnFormaPagamento::fpBoletoBancario,
       false},
      // read as month/day, "05/04/2021" would be 4 May and still swap here
      {"production on 20 April 2021 keeps PIX", "P",
       TDateTime::EncodeDateTime(2021, 4, 20, 8, 0, 0), TpcnFormaPagamento::fpPagamentoInstantaneo,
       false},
      {"production from 1 September 2021 sends the intermediary", "P",
       TDateTime::EncodeDate(2021, 9, 1), TpcnFormaPagamento::fpPagamentoInstantaneo, true},
      {"homologation keeps PIX and the intermediary", "H", TDateTime::EncodeDate(2021, 1, 10),
       TpcnFormaPagamento::fpPagamentoInstantaneo, true},
  };
  for (const TData& c : casos) {
    SCOPED_TRACE(c.name);
    TNFeBanco b;
    // The same intermediary data is stored in each case, so whether it appears in the note depends
    // on environment and date alone.
    b.Alterar("NF", "NF_ID", 1,
              {{"NF_AMBIENTE", Txt(c.ambiente)},
               {"NF_INTERMEDIADOR", Txt("1")},
               {"NF_INTERMEDIADOR_CNPJ", Txt("11.222.333/0001-81")},
               {"NF_INTERMEDIADOR_NOME", Txt("LOJA")},
               {"NF_INDICADOR_PRESENCA_COMP", Txt("2")}});
    b.Alterar("NF_PAGAMENTO", "NFPAG_ID", 1, {{"NFPAG_FORMA_PAGTO", Txt("17")}});
    // A second payment with code 90 and a value of 5, which the builder is expected to turn into
    // zero.
    b.Inserir("NF_PAGAMENTO", {{"NFPAG_ID", Int(2)},
                               {"NFPAG_FK_NF", Int(1)},
                               {"NFPAG_FORMA_PAGTO", Txt("90")},
                               {"NFPAG_VALOR_PAGAMENTO", Num("5")}});
    const TDateTime hoje = c.hoje;
    // Agora is the builder's replaceable clock. It has to be set before Monta, and it holds its
    // own copy of the date.
    b.dmNFe->Agora = [hoje] { return hoje; };
    TNFe n;
    Monta(b, n);
    // Both payments stay in the note; changing a code or a value must not remove the entry.
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag[0].tPag, c.pix);
    EXPECT_EQ(n.pag[1].tPag, TpcnFormaPagamento::fpSemPagamento);
    EXPECT_EQ(n.pag[1].vPag, Dec("0")) << "code 90 never carries a value";
    EXPECT_EQ(n.Ide.indIntermed, c.intermediador ? TindIntermed::iiOperacaoComIntermediador
                                                 : TindIntermed::iiSemOperacao);
    EXPECT_EQ(n.infIntermed.CNPJ, c.intermediador ? "11222333000181" : "");
    EXPECT_EQ(n.infIntermed.idCadIntTran, c.intermediador ? "LOJA" : "");
  }
}

// First checks the generator by itself and then the code in a built note and in its access key.
// The draws are random, so the limits are wide enough for chance not to fail the test.
TEST_F(TdmNFeTest, AccessKeyCodeIsUniformEightDigitsAndNeverTheNumber) {
  std::set<int> vistos;
  int baixos = 0;
  for (int i = 0; i < 4000; ++i) {
    const int c = udmnfe::GeraCodigoNumerico(12345);
    ASSERT_GE(c, 0);
    ASSERT_LE(c, 99999999);
    // The code must differ from the invoice number passed in, here 12345.
    ASSERT_NE(c, 12345);
    if (c < 50000000) ++baixos;
    vistos.insert(c);
  }
  // Among 4000 draws from a hundred million values a repeat is rare, about 0.08 expected, so ten
  // or more lost to repeats would point to a poor source.
  EXPECT_GT(vistos.size(), 3990u);
  // About 2000 are expected, with a standard deviation near 32, so limits 200 away are more than
  // six deviations off.
  EXPECT_GT(baixos, 1800);  // about half in the lower half
  EXPECT_LT(baixos, 2200);

  TNFeBanco b;
  TNFe n;
  Monta(b, n);
  EXPECT_NE(n.Ide.cNF, n.Ide.nNF);
  // -2 is accepted besides the normal range; the comparison with the key below treats a negative
  // code as 00000000.
  EXPECT_TRUE((n.Ide.cNF >= 1 && n.Ide.cNF <= 99999999) || n.Ide.cNF == -2);
  // Remembered before the writer runs, to show that writing the XML does not draw another code.
  const int sorteado = n.Ide.cNF;
  TNFeW w(n);
  w.GerarXml();
  EXPECT_EQ(n.Ide.cNF, sorteado) << "the writer keeps the drawn code";
  char esperado[16];
  std::snprintf(esperado, sizeof esperado, "%08d", sorteado < 0 ? 0 : sorteado);
  // The ID has three letters before the key, and 35 digits stand in front of the code: state 2,
  // month 4, CNPJ 14, model 2, series 3, number 9, emission type 1.
  EXPECT_EQ(n.infNFe.ID.substr(3 + 35, 8), esperado);
}

// With an open connection, no rows means zero; with a closed one, the same calls must raise. A
// failed query read as zero would look like an invoice without instalments or payments.
TEST_F(TdmNFeTest, SumsAndCommandsRaiseInsteadOfReadingZero) {
  TNFeBanco b;
  TdmNFe& d = *b.dmNFe;
  // No instalments stored yet: the sum over nothing is 0 and not an error.
  EXPECT_EQ(d.PegaTotalVencimento("1"), Dec("0"));
  EXPECT_EQ(d.PegaTotalPagamento("1"), Dec("100"));
  EXPECT_EQ(d.CarregaTotalProduto("1"), Dec("100"));
  EXPECT_EQ(d.PegaSequenciaEnvento("1", ""), 0);
  // 10.005 has more decimals than the sum keeps: it counts as 10.01, and with 20 the total is
  // 30.01.
  b.Inserir(
      "NF_VENCIMENTO",
      {{"NFVENC_ID", Int(1)}, {"NFVENC_FK_NF", Int(1)}, {"NFVENC_VALOR_PARCELA", Num("10.005")}});
  b.Inserir("NF_VENCIMENTO",
            {{"NFVENC_ID", Int(2)}, {"NFVENC_FK_NF", Int(1)}, {"NFVENC_VALOR_PARCELA", Num("20")}});
  EXPECT_EQ(d.PegaTotalVencimento("1"), Dec("30.01")) << "each instalment as numeric(15,2)";
  // The apostrophe in the key is deliberate test data: the lookup by "K'1" further down has to
  // find this row and not break on the quote.
  b.Inserir("NF_CARTA_CORRECAO", {{"NFCC_ID", Int(1)},
                                  {"NFCC_FK_NF", Int(1)},
                                  {"NFCC_CHAVE_NFE", Txt("K'1")},
                                  {"NFCC_SEQ_EVENTO", Int(3)}});
  b.Inserir("NF_CARTA_CORRECAO", {{"NFCC_ID", Int(2)},
                                  {"NFCC_FK_NF", Int(2)},
                                  {"NFCC_CHAVE_NFE", Txt("K2")},
                                  {"NFCC_SEQ_EVENTO", Int(5)}});
  // With an empty key the search goes by invoice, and with an empty invoice it goes by key, so the
  // correction of invoice 2 does not affect this result.
  EXPECT_EQ(d.PegaSequenciaEnvento("1", ""), 3);
  EXPECT_EQ(d.PegaSequenciaEnvento("", "K2"), 5);
  EXPECT_EQ(d.PegaSequenciaEnvento("", "K'1"), 3);
  d.AtualizaValorTotalProdutos(Dec("123.45"), "1");
  // Loaded again after the update, so that the comparison reads the stored row and not an earlier
  // copy in cdsNF.
  d.CarregaNF("1");
  EXPECT_EQ(d.cdsNF.FieldByName("NF_VALOR_TOTAL_PRODUTOS").AsDecimal(), Dec("123.45"));
  b.Inserir("NF_OCORRENCIAS",
            {{"NFO_ID", Int(1)}, {"NFO_FK_NF", Int(1)}, {"NFO_OCORRENCIA", Txt("X")}});
  EXPECT_TRUE(d.CarregaOcorrencias("1"));
  // The check before this line proves that there was a row to delete, so the false result after it
  // means something.
  d.deletaOcorrencias("1");
  EXPECT_FALSE(d.CarregaOcorrencias("1"));

  // Comes after the checks that need the database; from here on each call is meant to fail.
  b.dm->FDConexao.Close();
  // Each operation with the start of the message it must raise, so the operator learns which step
  // failed.
  const std::pair<const char*, std::function<void()>> falhas[] = {
      {"Erro ao somar as parcelas da nota. ", [&] { d.PegaTotalVencimento("1"); }},
      {"Erro ao somar os pagamentos da nota. ", [&] { d.PegaTotalPagamento("1"); }},
      {"Erro ao obter a sequência da carta de correção. ",
       [&] { d.PegaSequenciaEnvento("1", ""); }},
      {"Erro ao atualizar o total dos produtos. ",
       [&] { d.AtualizaValorTotalProdutos(Dec("1"), "1"); }},
      {"Erro ao excluir as ocorrências da nota. ", [&] { d.deletaOcorrencias("1"); }},
  };
  for (const auto& [prefixo, f] : falhas) {
    SCOPED_TRACE(prefixo);
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
      // rfind with position 0 tests that the message starts with the prefix; whatever follows it
      // is left open.
      EXPECT_EQ(std::string(e.what()).rfind(prefixo, 0), 0u) << e.what();
    }
  }
}

}  // namespace

namespace {

// Variations checked on the built note alone: this table does not call Confere, so its cases need
// not meet the schema or the local rules.
TEST_F(TdmNFeTest, EdgeCasesOfTheStoredInvoice) {
  const TCaso casos[] = {
      {"Simples company with CSOSN 102 sends no ICMS totals",
       [](TNFeBanco& b) {
         // Switches the builder to the CSOSN branch; the header still holds the stored ICMS
         // totals.
         regimeTributarioEmpresa = "S";
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CSOSN", Txt("102")}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosn102);
         EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, TpcnCSTIcms::cstVazio);
         // The stored base of 100 and tax of 18 are left out because no item has CSOSN 900; the
         // next case changes just the code and gets them back.
         EXPECT_EQ(n.Total.ICMSTot.vBC, Dec("0"));
         EXPECT_EQ(n.Total.ICMSTot.vICMS, Dec("0"));
       }},
      {"one CSOSN 900 item brings the ICMS totals back",
       [](TNFeBanco& b) {
         regimeTributarioEmpresa = "S";
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CSOSN", Txt("900")}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMS, Dec("18"));
         EXPECT_EQ(n.Total.ICMSTot.vBC, Dec("100"));
         EXPECT_EQ(n.Total.ICMSTot.vICMS, Dec("18"));
       }},
      {"carrier with a CPF, plate without a state",
       [](TNFeBanco& b) {
         // The carrier has a state registration on file, but its document is a CPF, and the note
         // is expected to leave the registration out.
         b.Inserir("TRANSPORTADORA", {{"TRANS_ID", Int(1)},
                                      {"TRANS_FK_EMPRESA", Int(1)},
                                      {"TRANS_CNPJ_CPF", Txt("11144477735")},
                                      {"TRANS_RAZAO", Txt("JOAO FRETES")},
                                      {"TRANS_IE", Txt("1100.4249.0114")},
                                      {"TRANS_LOGRADOURO", Txt("RUA C")},
                                      {"TRANS_FK_MUNICIPIO", Int(3830)}});
         // A plate is stored without the state of the vehicle; the two go together, so the plate
         // is dropped as well.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_FK_TRANSPORTADORA", Int(1)},
                    {"NF_FRETE_CONTA", Txt("D")},
                    {"NF_VOL_TRANSP_PLACA_VEICULO", Txt("ABC1D23")}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Transp.modFrete, TpcnModalidadeFrete::mfContaDestinatario);
         EXPECT_EQ(n.Transp.Transporta.CNPJCPF, "11144477735");
         EXPECT_EQ(n.Transp.Transporta.IE, "");
         EXPECT_EQ(n.Transp.Transporta.xMun, "São Paulo");
         EXPECT_EQ(n.Transp.Transporta.UF, "SP");
         EXPECT_EQ(n.Transp.veicTransp.placa, "");
       }},
      {"carrier with a CNPJ and a vehicle",
       [](TNFeBanco& b) {
         b.Inserir("TRANSPORTADORA", {{"TRANS_ID", Int(1)},
                                      {"TRANS_FK_EMPRESA", Int(1)},
                                      {"TRANS_CNPJ_CPF", Txt("11222333000181")},
                                      {"TRANS_RAZAO", Txt("FRETES SA")},
                                      {"TRANS_IE", Txt("1100.4249.0114")},
                                      {"TRANS_FK_MUNICIPIO", Int(3830)}});
         // The counterpart of the case above: with state 19 stored beside it, the plate is sent,
         // with RJ.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_FK_TRANSPORTADORA", Int(1)},
                    {"NF_FRETE_CONTA", Txt("E")},
                    {"NF_VOL_TRANSP_PLACA_VEICULO", Txt("ABC1D23")},
                    {"NF_VOL_TRANSP_FK_UF", Int(19)}});
       },
       [](const TNFe& n) {
         // The dots of the stored registration are removed.
         EXPECT_EQ(n.Transp.Transporta.IE, "110042490114");
         EXPECT_EQ(n.Transp.veicTransp.placa, "ABC1D23");
         EXPECT_EQ(n.Transp.veicTransp.UF, "RJ");
       }},
      {"unlisted purpose and presence, pick-up place",
       [](TNFeBanco& b) {
         // Neither 7 nor 8 is a listed value for its column. These two fall back to a default,
         // while an unknown tax or payment code stops the build.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_FINALIDADE_NFE", Txt("7")},
                    {"NF_INDICADOR_PRESENCA_COMP", Txt("8")},
                    {"NF_USAR_ENDERECO", Txt("T")}});
         b.Inserir("LOCAL_RETIRADA", {{"LOCRET_ID", Int(5)},
                                      {"LOCRET_FK_EMPRESA", Int(1)},
                                      {"LOCRET_CNPJ_CPF", Txt("11222333000181")},
                                      {"LOCRET_CEP", Txt("01002000")},
                                      {"LOCRET_LOGRADOURO", Txt("RUA D")},
                                      {"LOCRET_NUMERO", Txt("5")},
                                      {"LOCRET_BAIRRO", Txt("SE")},
                                      {"LOCRET_FK_UF", Int(26)},
                                      {"LOCRET_FK_MUNICIPIO", Int(3830)}});
         // The pick-up place is found through this link on the recipient, so without it the
         // LOCAL_RETIRADA row would not be reached.
         b.Alterar("DESTINATARIO", "DEST_ID", 1, {{"DEST_FK_END_RETIRADA", Int(5)}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.finNFe, TpcnFinalidadeNFe::fnNormal);
         EXPECT_EQ(n.Ide.indPres, TpcnPresencaComprador::pcNao);
         EXPECT_EQ(n.Retirada.CNPJCPF, "11222333000181");
         EXPECT_EQ(n.Retirada.CEP, 1002000);
         EXPECT_EQ(n.Retirada.xLgr, "RUA D");
         EXPECT_EQ(n.Retirada.cMun, 3550308);
         EXPECT_EQ(n.Retirada.UF, "SP");
       }},
      {"delivery place and XML-download parties",
       [](TNFeBanco& b) {
         b.Alterar("NF", "NF_ID", 1, {{"NF_USAR_ENDERECO", Txt("G")}});
         b.Inserir("DESTINATARIO_LOC_ENTREGA", {{"DLOCENT_FK_DESTINATARIO", Int(1)},
                                                {"DLOCENT_CEP", Txt("01003-000")},
                                                {"DLOCENT_LOGRADOURO", Txt("RUA E")},
                                                {"DLOCENT_NUMERO", Txt("9")},
                                                {"DLOCENT_FK_MUNICIPIO", Int(3830)},
                                                {"DLOCENT_FK_UF", Int(26)}});
         b.Inserir("NF_XML_AUTORIZACAO", {{"NFXMLAUTO", Int(1)},
                                          {"NFXMLAUTO_FK_NF", Int(1)},
                                          {"NFXMLAUTO_CNPJ", Txt("11222333000181")}});
       },
       [](const TNFe& n) {
         // The inserted place has no document column, so this number does not come from that row.
         EXPECT_EQ(n.Entrega.CNPJCPF, "11144477735");
         EXPECT_EQ(n.Entrega.CEP, 1003000);
         EXPECT_EQ(n.Entrega.xLgr, "RUA E");
         EXPECT_EQ(n.Entrega.UF, "SP");
         ASSERT_EQ(n.autXML.Count(), 1);
         EXPECT_EQ(n.autXML[0].CNPJCPF, "11222333000181");
       }},
      {"exempt recipient that received ST sends no IE",
       [](TNFeBanco& b) {
         b.Alterar("DESTINATARIO", "DEST_ID", 1, {{"DEST_INDICADOR_IE", Txt("1")}});
         // The recipient is marked as a contributor but has ISENTO as registration. With
         // substitution tax on the invoice the expected result is exempt, with no registration
         // sent.
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_ICMS_ST_VALOR", Num("10")},
                    {"NF_DEST_CNPJCPF", Txt("11222333000181")},
                    {"NF_DEST_IE", Txt("ISENTO")}});
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Dest.IE, "");
         EXPECT_EQ(n.Dest.indIEDest, TpcnindIEDest::inIsento);
         EXPECT_EQ(n.Total.ICMSTot.vST, Dec("10"));
       }},
      {"service invoice",
       [](TNFeBanco& b) {
         b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_SERVICO", Txt("S")}});
         b.Inserir("LISTA_SERVICO", {{"LISTSERV_ID", Int(1)}, {"LISTSERV_CODIGO", Txt("1.05")}});
         // The origin of goods is removed on purpose: on goods it stops the build, so its absence
         // here shows that a service item never reaches the ICMS step.
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
                   {{"NFPROD_FK_LIST_SERV", Int(1)},
                    {"NFPROD_FK_MUNICIPIO", Int(3830)},
                    {"NFPROD_BASE_ISS", Num("100")},
                    {"NFPROD_ALIQ_ISS", Num("5")},
                    {"NFPROD_VALOR_ISS", Num("5")},
                    {"NFPROD_EXIG_ISS", Txt("1 - Exigível")},
                    {"NFPROD_DEDUCAO_LOCAL", Txt("O")},
                    {"NFPROD_CST_ORIGEM_MERCADORIA", TDBValue()}});
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_BASE_ISS", Num("100")},
                    {"NF_VALOR_ISS", Num("5")},
                    {"NF_REGIME_ESPECIAL_TRIB", Txt("5")},
                    {"NF_DATA_PRESTACAO_SERV", Data(2026, 12, 9)}});
       },
       [](const TNFe& n) {
         const TISSQN& i = n.Det[0].Imposto.ISSQN;
         EXPECT_EQ(i.cSitTrib, TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL);
         EXPECT_EQ(i.vISSQN, Dec("5"));
         EXPECT_EQ(i.cMunFG, 3550308);
         // Stored as "1.05" and padded to five characters.
         EXPECT_EQ(i.cListServ, "01.05");
         EXPECT_EQ(i.indISSRet, TpcnindISSRet::iirNao);
         // Only the first character of "1 - Exigível" is converted.
         EXPECT_EQ(i.indISS, TpcnindISS::iiExigivel);
         EXPECT_EQ(n.Total.ISSQNtot.vServ, Dec("100"));
         EXPECT_EQ(n.Total.ISSQNtot.vISS, Dec("5"));
         EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, TpcnRegTribISSQN::RTISSMEEPP);
         EXPECT_EQ(n.Total.ICMSTot.vNF, Dec("100"));
         EXPECT_EQ(n.Total.ICMSTot.vICMS, Dec("0")) << "no goods totals";
         // PIS is worked out for services too, since that step follows both the service and the
         // goods branch.
         EXPECT_EQ(n.Det[0].Imposto.PIS.vPIS, Dec("1.65"));
       }},
      {"imported goods with a declaration",
       [](TNFeBanco& b) {
         // Both columns are needed: the flag alone would make an outgoing operation an export.
         b.Alterar("OPERACAO_FISCAL", "OF_ID", 1,
                   {{"OF_TIPO_OPERACAO", Txt("E")}, {"OF_NF_IMPORT_EXPORT", Txt("S")}});
         b.Alterar("NF", "NF_ID", 1,
                   {{"NF_DI_NUMERO", Txt("2612345678")},
                    {"NF_DI_DATA_REGISTRO", Data(2026, 12, 1)},
                    {"NF_DI_DESEMBARACO_FK_UF", Int(26)},
                    {"NF_DI_DESEMBARACO_DATA", Data(2026, 12, 2)},
                    {"NF_DI_DESEMBARACO_LOCAL", Txt("SANTOS")},
                    {"NF_DI_TIPO_TRANSPORTE", Txt("1")},
                    {"NF_VALOR_ARFMM", Num("25")},
                    {"NF_DI_FORMA_IMPORTACAO", Txt("P")}});
         b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
                   {{"NFPROD_IMP_BASE_CALCULO", Num("100")},
                    {"NFPROD_IMP_IMPORTACAO", Num("14")},
                    {"NFPROD_CST_ORIGEM_MERCADORIA", Txt("1")}});
         // This row makes the DI group appear, because the builder adds it only when it finds
         // import rows for the item.
         b.Inserir("NF_IMPORTACAO", {{"NFIMP_ID", Int(1)},
                                     {"NFIMP_FK_NF_PROD", Int(1)},
                                     {"NFIMP_FK_NF", Int(1)},
                                     {"NFIMP_NUMERO_ADICAO", Txt("1")},
                                     {"NFIMP_COD_FABRICANTE", Txt("FAB1")},
                                     {"NFIMP_SEQ_ITEM", Int(1)}});
       },
       [](const TNFe& n) {
         ASSERT_EQ(n.Det[0].Prod.DI.Count(), 1);
         const TDICollectionItem& di = n.Det[0].Prod.DI[0];
         EXPECT_EQ(di.nDi, "2612345678");
         EXPECT_EQ(di.UFDesemb, "SP");
         // Taken from the manufacturer code of the first import row.
         EXPECT_EQ(di.cExportador, "FAB1");
         EXPECT_EQ(di.tpViaTransp, TpcnTipoViaTransp::tvMaritima);
         // Sent because the transport code is 1 and the value is positive.
         EXPECT_EQ(di.vAFRMM, Dec("25"));
         EXPECT_EQ(di.tpIntermedio, TpcnTipoIntermedio::tiContaPropria);
         ASSERT_EQ(di.adi.Count(), 1);
         EXPECT_EQ(di.adi[0].nAdicao, 1);
         EXPECT_EQ(n.Det[0].Imposto.II.vII, Dec("14"));
         EXPECT_EQ(n.Det[0].Imposto.II.vBc, Dec("100"));
       }},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFeBanco banco;
    c.prepara(banco);
    TNFe n;
    ASSERT_NO_THROW(Monta(banco, n));
    // Only the case's own checks follow the build in this table.
    c.confere(n);
  }
}

TEST_F(TdmNFeTest, ContingencyCarriesItsJustificationAndTime) {
  TNFeBanco b;
  TNFe n;
  Monta(b, n, TpcnTipoEmissao::teSVCAN, "SEFAZ FORA DO AR HA MAIS DE UMA HORA");
  EXPECT_EQ(n.Ide.tpEmis, TpcnTipoEmissao::teSVCAN);
  EXPECT_EQ(n.Ide.xJust, "SEFAZ FORA DO AR HA MAIS DE UMA HORA");
  // The moment is taken from the builder's clock, which the fixture keeps at 10:00; Monta passes
  // the justification but no time.
  EXPECT_EQ(n.Ide.dhCont, TDateTime::EncodeDateTime(2026, 12, 10, 10, 0, 0));
  TNFe normal;
  // A second note from the same database in normal emission, to show that justification and time
  // do not linger from the first.
  Monta(b, normal);
  EXPECT_EQ(normal.Ide.xJust, "");
  EXPECT_EQ(normal.Ide.dhCont, TDateTime());
}

}  // namespace

namespace {

// Opens the queries one after another against the test structure, so a missing table or column
// shows up here and not when a screen is opened. A false result means no rows, which is the normal
// answer for tables the fixture leaves empty.
TEST_F(TdmNFeTest, EveryLoaderOpensOnTheScriptedStructure) {
  TNFeBanco b;
  TdmNFe& d = *b.dmNFe;
  d.CarregaGridNFe();
  EXPECT_EQ(d.cdsGridNFe.RecordCount(), 1);
  EXPECT_EQ(d.cdsGridNFe.FieldByName("OPERACAO").AsString(), "SAÍDA");
  d.CarregaNF("1");
  EXPECT_EQ(d.cdsNF.FieldByName("STATUS").AsString(), "NÃO EMITIDA");
  EXPECT_EQ(d.cdsNF.FieldByName("CONTRIBUINTE").AsString(), "NÃO");
  EXPECT_TRUE(d.CarregaProdutosNF("1"));
  EXPECT_TRUE(d.CarregaPagamentosNF("1"));
  EXPECT_EQ(d.cdsPagamento.FieldByName("FORMAPAGTO").AsString(), "DINHEIRO");
  EXPECT_FALSE(d.CarregaNFReferenciadas("1"));
  EXPECT_FALSE(d.CarregaImportacao("1", "1"));
  EXPECT_FALSE(d.CarregaExportacao("1", "1"));
  EXPECT_FALSE(d.CarregaProdLote("1"));
  EXPECT_FALSE(d.CarregaLoteMedicamento("1", "1", ""));
  EXPECT_FALSE(d.getNFAutorizacao("1"));
  EXPECT_FALSE(d.CarregaCFOPOperacao("1"));
  EXPECT_FALSE(d.CarregaCartaCorrecao());
  EXPECT_FALSE(d.CarregaInutilizacao());
  EXPECT_TRUE(d.CarregaDadosEmpresa("1"));
  EXPECT_EQ(d.dm.cdsEmpresa.FieldByName("UF_SIGLA").AsString(), "SP");
  EXPECT_TRUE(d.CarregaDestinatario("1"));
  // An empty id still finds a recipient, unlike the pick-up and delivery places below, where it
  // finds nothing.
  EXPECT_TRUE(d.CarregaDestinatario(""));
  EXPECT_FALSE(d.CarregaLocalRetirada("")) << "no id, no row";
  EXPECT_FALSE(d.CarregaLocalEntrega(""));
  EXPECT_FALSE(d.CarregaTransportadora("1"));
  EXPECT_TRUE(d.CarregaUF("1", "RJ"));
  EXPECT_EQ(d.dm.cdsUF.FieldByName("UF_SIGLA").AsString(), "RJ") << "the symbol wins over the id";
  EXPECT_TRUE(d.CarregaNCM("1"));
  EXPECT_TRUE(d.CarregaUFServico());
  EXPECT_TRUE(d.CarregaUFImposto());
  EXPECT_TRUE(d.CarregaMunicipioServico("SP"));
  // A state with an apostrophe has to give an empty result and not a broken query.
  EXPECT_FALSE(d.CarregaMunicipioImposto("X'"));
  d.CarregaListaServico();
  d.CarregaGravaAutorizacao("1");
  EXPECT_EQ(d.cdsGravaAutorizacao.RecordCount(), 1);
  EXPECT_TRUE(d.CarregaPesquisaProduto());
  d.CarregaCalcTotaisProd("1");
  // The item's tax of 18 is the whole sum, since invoice 1 has one item; a total with nothing
  // stored reads as 0.
  EXPECT_EQ(d.cdsCalcTotaisProd.FieldByName("TotalICMS").AsDecimal(), Dec("18"));
  EXPECT_EQ(d.cdsCalcTotaisProd.FieldByName("TotalFCPRetido").AsDecimal(), Dec("0"));
  EXPECT_EQ(d.CarregaTotaisQtde("1"), Dec("0"));
  d.CarregaListagemNFe("1");
  EXPECT_EQ(d.cdsListagemNFe.FieldByName("SITUACAO").AsString(), "Não Emitida");
  d.CarregaClientClone();
  EXPECT_FALSE(d.CarregaCloneProduto());
  EXPECT_FALSE(d.CarregaClonePagamento());
  d.CarregaCloneReferencia();
  EXPECT_TRUE(d.cdsNFErro.Active());
}

}  // namespace

namespace {

TEST_F(TdmNFeTest, MedicineBatchesAndExportDetails) {
  TNFeBanco b;
  // Both switches are on, so the item takes a batch from the medicine table and another from the
  // lots of the invoice item.
  b.Alterar("PRODUTOS", "PROD_ID", 1,
            {{"PROD_TIPO_PRODUTO", Txt("M")}, {"PROD_CONTROLA_LOTE", Txt("S")}});
  b.Inserir("PROD_LOTE_MED", {{"PRODLT_MED_ID", Int(3)},
                              {"PRODLT_MED_FK_PROD", Int(1)},
                              {"PRODLT_MED_LOTE", Txt("L-MED")},
                              {"PRODLT_MED_QTD", Num("10")},
                              {"PRODLT_MED_DATA_FAB", Data(2026, 1, 1)},
                              {"PRODLT_MED_DATA_VAL", Data(2028, 1, 1)}});
  b.Inserir("NF_PROD_LOTE", {{"NFPRODLOTE_ID", Int(1)},
                             {"NFPRODLOTE_FK_NF_PROD", Int(1)},
                             {"NFPRODLOTE_NUMERO_LOTE", Txt("L2")},
                             {"NFPRODLOTE_QTDE", Num("1")},
                             {"NFPRODLOTE_DATA_FABRICACAO", Data(2026, 2, 1)},
                             {"NFPRODLOTE_DATA_VALIDADE", Data(2027, 2, 1)},
                             {"NFPRODLOTE_COD_AGREGADO", Txt("AG")}});
  // Links the item to medicine batch 3; without this id the builder does not search for one.
  b.Alterar("NF_PRODUTO", "NFPROD_ID", 1,
            {{"NFPROD_FK_PROD_LOTE_MED", Int(3)}, {"NFPROD_VR_MAX_MED", Num("150")}});
  // The fixture's operation is an outgoing one, so this flag alone makes it an export.
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_NF_IMPORT_EXPORT", Txt("S")}});
  b.Alterar("NF", "NF_ID", 1,
            {{"NF_FK_UF_EXPORTACAO", Int(26)},
             {"NF_LOCAL_EMBARQUE_EXP", Txt("PORTO DE SANTOS")},
             {"NF_LOCAL_DESPACHO_EXP", Txt("SANTOS")}});
  // The registration number is stored as an integer and read as text, hence the quotes in the
  // comparison below.
  b.Inserir("NF_EXPORTACAO", {{"NFEXP_ID", Int(1)},
                              {"NFEXP_FK_NFPROD", Int(1)},
                              {"NFEXP_FK_NF", Int(1)},
                              {"NFEXP_INDIRETA_NUM_REG", Int(123456789)},
                              {"NFEXP_IDIRETA_QUANTIDADE", Num("1")},
                              {"NFEXP_NUMERO_DRAWBACK", Txt("20269999999")}});
  TNFe n;
  Monta(b, n);
  const TProd& p = n.Det[0].Prod;
  ASSERT_EQ(p.med.Count(), 1);
  // No ANVISA code is stored for the item, so the exempt literal takes its place.
  EXPECT_EQ(p.med[0].cProdANVISA, "ISENTO");
  EXPECT_EQ(p.med[0].vPMC, Dec("150"));
  // The medicine batch comes first because the builder adds it before it goes through the item's
  // lots.
  ASSERT_EQ(p.rastro.Count(), 2);
  EXPECT_EQ(p.rastro[0].nLote, "L-MED");
  EXPECT_EQ(p.rastro[0].qLote, Dec("10"));
  EXPECT_EQ(p.rastro[0].dVal, TDateTime::EncodeDate(2028, 1, 1));
  EXPECT_EQ(p.rastro[1].nLote, "L2");
  EXPECT_EQ(p.rastro[1].cAgreg, "AG");
  ASSERT_EQ(p.detExport.Count(), 1);
  EXPECT_EQ(p.detExport[0].nRE, "123456789");
  EXPECT_EQ(p.detExport[0].nDraw, "20269999999");
  EXPECT_EQ(n.exporta.UFSaidaPais, "SP");
  EXPECT_EQ(n.exporta.xLocExporta, "PORTO DE SANTOS");
  EXPECT_EQ(n.exporta.xLocDespacho, "SANTOS");
}

}  // namespace
