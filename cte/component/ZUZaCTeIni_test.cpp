/*
 * Checks the INI form by round trips and by small hand-written texts. In a round trip a document
 * is filled, passed through the XML writer, turned into INI, read into a fresh document and
 * compared by fields or by the XML it writes again. The hand-written texts pin what the reader
 * accepts, ignores, fills in by itself or refuses with an exact message. Tests of the fixture can
 * go through the component's collection, whose settings serve as presets and must come out
 * unchanged, or call GerarCTeIni and LerCTeIni directly. The last test uses no component at all.
 */
#include "cte/component/ZUZaCTeIni.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/model/pcteCTeR.h"
#include "cte/model/pcteCTeW.h"
#include "cte/model/testsupport/CTeEscritorCasos.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace cte {
namespace {

TDecimal D(const char* s) { return TDecimal::FromString(s); }

// The INI text read into a new document.
void Ler(TCTe& c, const std::string& ini) { ASSERT_TRUE(LerCTeIni(c, ini)); }

// Takes the document by non-const reference because the writer works on it. Several tests drop the
// returned text and call this only to pass the document through the writer before GerarCTeIni,
// which refuses a document whose infCTe.Id is no valid access key.
std::string Escrito(TCTe& c) {
  TCTeW w(c);
  w.GerarXml();
  return w.Gerador.ArquivoFormatoXML;
}

// The settings are chosen to tell sources apart: layout 3.00 and production differ from the
// defaults of TCTeIniConfig (4.00 and homologation), so a document showing 3 and taProducao where
// the text is silent must have got them from the component.
class TCTeIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixarFusoDosTestesCTe();
    TConfiguracoesCTe& conf = comp.Configuracoes();
    conf.Geral().SetModeloDF(TModeloCTe::moCTe);
    conf.Geral().SetVersaoDF(TVersaoCTe::ve300);
    conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  }
  TZUZaCTe comp;
};

// Every document of the writer's table, written to INI and read back by the collection, writes
// the same XML; the INI text of what was read is the text written, and the component's model and
// layout stay what they were.
TEST_F(TCTeIniTest, FixturesDoEscritorVoltamAoMesmoXML) {
  TConhecimentos& lista = comp.Conhecimentos();
  for (const TCasoCTe& caso : CasosDoEscritorCTe()) {
    SCOPED_TRACE(caso.name);
    // Emptied for each case so that the source document is always entry 0 and the one read back
    // entry 1.
    lista.Clear();
    Conhecimento& k = lista.Add();
    PreencherCTeRodoviario(k.CTe(), caso.versao);
    caso.preparar(k.CTe());
    // The XML is generated before the INI text, and the empty Alertas below make sure the
    // comparison starts from a document the component has no complaint about.
    const std::string xml = k.GerarXML();
    ASSERT_EQ(k.Alertas(), "");
    const std::string ini = lista.GerarIni();
    ASSERT_TRUE(lista.LoadFromIni(ini));
    // Reading appends: the source stays in the list and the text of one document adds exactly one
    // entry.
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista[1].XMLOriginal(), xml);
    // The second writing catches what the XML comparison cannot: a key that the INI text carries,
    // but whose loss would not change the XML.
    EXPECT_EQ(lista[1].GerarCTeIni(), ini);
    EXPECT_EQ(comp.Configuracoes().Geral().ModeloDF(), TModeloCTe::moCTe);
    EXPECT_EQ(comp.Configuracoes().Geral().VersaoDF(), TVersaoCTe::ve300);
  }
}

// A text with a line break, a section line inside it, an equals sign, a backslash escape and
// blanks at its ends comes back as it was.
TEST_F(TCTeIniTest, TextosComQuebraEColcheteVoltamIguais) {
  TCTe a;
  PreencherCTeRodoviario(a, 4);
  // Each piece is a trap for a line format: blanks at both ends that trimming would drop, a CR LF
  // and a bare LF that would end the value, an [emit] line that would open a section, and a
  // literal \x41 that would come back as "A" if its backslash were not escaped too.
  const std::string obs = " linha 1\r\n[emit]\nCNPJ=999 \\x41 [x] ";
  a.Compl.xObs = obs;
  a.Compl.ObsCont.New().xCampo = "campo";
  // Written raw, this value would start a second ObsCont entry, so the count of 1 below proves the
  // line break was escaped.
  a.Compl.ObsCont[0].xTexto = "a=b\n[ObsCont002]\nxCampo=falso";
  Escrito(a);
  const std::string ini = GerarCTeIni(a);
  TCTe b;
  Ler(b, ini);
  EXPECT_EQ(b.Compl.xObs, obs);
  ASSERT_EQ(b.Compl.ObsCont.Count(), 1);
  EXPECT_EQ(b.Compl.ObsCont[0].xTexto, a.Compl.ObsCont[0].xTexto);
  // The CNPJ=999 inside the observation must not reach the issuer.
  EXPECT_EQ(b.emit.CNPJ, a.emit.CNPJ);
}

// Numbers, dates and times in one form whatever the machine: decimal comma, dd/mm/yyyy and a
// time of day with its seconds.
TEST_F(TCTeIniTest, NumerosEDatasTemFormaFixa) {
  TCTe a;
  PreencherCTeRodoviario(a, 4);
  // The kind of hour is set twice, as the selector of the delivery and inside the comHora group,
  // so that both agree on a fixed hour and hProg is the value in use.
  a.Compl.Entrega.TipoHora = TpcteTipoHorarioIntervalo::thNoHorario;
  a.Compl.Entrega.comHora.tpHor = TpcteTipoHorarioIntervalo::thNoHorario;
  // 30/12/1899 is day zero of TDateTime, so this value is a pure time of day, and the comparison
  // after reading only holds if the reader adds no date of its own.
  a.Compl.Entrega.comHora.hProg = TDateTime::EncodeDateTime(1899, 12, 30, 14, 5, 9);
  Escrito(a);
  const std::string ini = GerarCTeIni(a);
  // The CR LF on both sides makes each match a whole line: neither a longer key with the same
  // ending nor a value with extra digits would pass.
  for (const char* linha : {"\r\ndhEmi=15/01/2024 10:30:00\r\n", "\r\nvTPrest=1234,56\r\n",
                            "\r\nhProg=14:05:09\r\n", "\r\ndEmi=14/01/2024\r\n"}) {
    SCOPED_TRACE(linha);
    EXPECT_NE(ini.find(linha), std::string::npos);
  }
  TCTe b;
  Ler(b, ini);
  EXPECT_EQ(b.Compl.Entrega.comHora.hProg, a.Compl.Entrega.comHora.hProg);

  // With both marks present the dot separates thousands, so "1.234,56" is 1234.56; a dot alone is
  // the decimal mark. More than four decimals are rounded, 1,23456 giving 1.2346. Unlike codes and
  // dates, text that is no number raises nothing and reads as zero.
  struct {
    const char* texto;
    TDecimal esperado;
  } const casos[] = {{"1.234,56", D("1234.56")}, {"1234,56", D("1234.56")},
                     {"1234.56", D("1234.56")},  {"1,23456", D("1.2346")},
                     {"letras", D("0")},         {"", D("0")}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.texto);
    TCTe c;
    Ler(c, std::string("[vPrest]\r\nvTPrest=") + k.texto + "\r\n");
    EXPECT_EQ(c.vPrest.vTPrest, k.esperado);
  }
}

// The situation of the document is written once, in its own section: a CT-e OS's insurance once,
// ICMS45 and ICMSOutraUF read from XML come back.
TEST_F(TCTeIniTest, SeguroDoCTeOSEIcmsDeOutrasSituacoesVoltam) {
  TCTe os;
  PreencherCTeRodoviario(os, 4);
  PreparacaoDoCasoCTe("CT-e OS de passageiros 4.00")(os);
  Escrito(os);
  const std::string ini = GerarCTeIni(os);
  // The closing "[" belongs to the next section, so the match also proves that nApol is the last
  // key of the insurance and that nothing follows it.
  EXPECT_NE(ini.find("[Seg001]\r\nrespSeg=4\r\nxSeg=SEGURADORA TESTE\r\nnApol=APOLICE1\r\n["),
            std::string::npos);
  EXPECT_EQ(ini.find("infSeg"), std::string::npos);
  TCTe lido;
  Ler(lido, ini);
  EXPECT_EQ(lido.infCTeNorm.seg.Count(), 1);

  // Each row swaps the ICMS group in the XML and names the section expected for it. CST 40 and 51
  // share ICMS45, where the key tells them apart; ICMSOutraUF carries CST 90, so there the section
  // name, not the code, must give the situation.
  struct {
    const char* name;
    const char* grupo;
    TpcnCSTIcms situacao;
    const char* secao;
  } const casos[] = {
      {"ICMS45 isento", "<ICMS45><CST>40</CST></ICMS45>", TpcnCSTIcms::cst40,
       "[ICMS45]\r\nCST=40\r\n"},
      {"ICMS45 diferido", "<ICMS45><CST>51</CST></ICMS45>", TpcnCSTIcms::cst51,
       "[ICMS45]\r\nCST=51\r\n"},
      {"ICMSOutraUF",
       "<ICMSOutraUF><CST>90</CST><pRedBCOutraUF>10.00</pRedBCOutraUF><vBCOutraUF>100.00"
       "</vBCOutraUF><pICMSOutraUF>12.00</pICMSOutraUF><vICMSOutraUF>12.00</vICMSOutraUF>"
       "</ICMSOutraUF>",
       TpcnCSTIcms::cstICMSOutraUF,
       "[ICMSOutraUF]\r\nCST=90\r\npRedBCOutraUF=10\r\nvBCOutraUF=100\r\npICMSOutraUF=12\r\n"
       "vICMSOutraUF=12\r\n"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    TCTe a;
    PreencherCTeRodoviario(a, 4);
    std::string xml = Escrito(a);
    // The 9 is the length of "</ICMS00>", so the range to replace covers the whole element,
    // closing tag included. The base document must hold an ICMS00 group for this to work.
    const std::size_t i = xml.find("<ICMS00>"), f = xml.find("</ICMS00>") + 9;
    xml.replace(i, f - i, k.grupo);
    TCTe r;
    // The document goes through the XML reader instead of being set by hand, so the INI writer
    // gets the situation just as a loaded file would leave it.
    TCTeR R(r);
    R.Leitor.Arquivo = xml;
    ASSERT_TRUE(R.LerXml());
    const std::string ini2 = GerarCTeIni(r);
    EXPECT_NE(ini2.find(k.secao), std::string::npos);
    EXPECT_EQ(ini2.find("[ICMS00]"), std::string::npos);
    TCTe b;
    Ler(b, ini2);
    EXPECT_EQ(b.imp.ICMS.SituTrib, k.situacao);
    // The comparison is with the patched text, not with the XML of the base document, so the
    // swapped group must survive both readings unchanged.
    EXPECT_EQ(Escrito(b), xml);
  }
}

// The nested numbering of the units of a document and the two kinds of cargo unit.
TEST_F(TCTeIniTest, UnidadesAninhadasPelaNumeracao) {
  // Each level adds three digits to its parent's number: infUnidTransp001001 is transport unit 1
  // of invoice 1, infUnidCarga001001001 is cargo unit 1 inside that transport unit, and its seal
  // lacUnidCarga001001001001 has twelve digits.
  const std::string base =
      "[infNF001]\r\nmod=01\r\nnDoc=123\r\n"
      "[infUnidTransp001001]\r\ntpUnidTransp=1\r\nidUnidTransp=ABC1234\r\nqtdRat=1,5\r\n"
      "[lacUnidTransp001001001]\r\nnLacre=L1\r\n"
      "[infUnidCarga001001001]\r\ntpUnidCarga=1\r\nidUnidCarga=CONT1\r\n"
      "[lacUnidCarga001001001001]\r\nnLacre=LC1\r\n";
  TCTe a;
  Ler(a, base);
  ASSERT_EQ(a.infCTeNorm.infDoc.infNF.Count(), 1);
  const TInfNFCollectionItem& nf = a.infCTeNorm.infDoc.infNF[0];
  ASSERT_EQ(nf.infUnidTransp.Count(), 1);
  EXPECT_EQ(nf.infUnidTransp[0].idUnidTransp, "ABC1234");
  EXPECT_EQ(nf.infUnidTransp[0].qtdRat, D("1.5"));
  ASSERT_EQ(nf.infUnidTransp[0].lacUnidTransp.Count(), 1);
  EXPECT_EQ(nf.infUnidTransp[0].lacUnidTransp[0].nLacre, "L1");
  ASSERT_EQ(nf.infUnidTransp[0].infUnidCarga.Count(), 1);
  EXPECT_EQ(nf.infUnidTransp[0].infUnidCarga[0].idUnidCarga, "CONT1");
  ASSERT_EQ(nf.infUnidTransp[0].infUnidCarga[0].lacUnidCarga.Count(), 1);
  EXPECT_EQ(nf.infUnidTransp[0].infUnidCarga[0].lacUnidCarga[0].nLacre, "LC1");
  // A cargo unit numbered with nine digits belongs to the transport unit and must not also appear
  // directly under the invoice.
  EXPECT_EQ(nf.infUnidCarga.Count(), 0);

  TCTe b;
  // Six digits put the cargo unit directly under the invoice, with its seals at nine. The seal
  // section has the same number of digits as the nested cargo unit above, so both the name and the
  // depth count.
  Ler(b, base +
             "[infUnidCarga001001]\r\nidUnidCarga=PROPRIA\r\n[lacUnidCarga001001001]\r\n"
             "nLacre=LP1\r\n");
  const TInfNFCollectionItem& nf2 = b.infCTeNorm.infDoc.infNF[0];
  ASSERT_EQ(nf2.infUnidCarga.Count(), 1);
  EXPECT_EQ(nf2.infUnidCarga[0].idUnidCarga, "PROPRIA");
  ASSERT_EQ(nf2.infUnidCarga[0].lacUnidCarga.Count(), 1);
  EXPECT_EQ(nf2.infUnidCarga[0].lacUnidCarga[0].nLacre, "LP1");
  // The cargo unit inside the transport unit is still there: the two kinds are read side by side,
  // not one instead of the other.
  EXPECT_EQ(nf2.infUnidTransp[0].infUnidCarga.Count(), 1);

  // what the writer writes of units reads back the same
  PreencherCTeRodoviario(b, 4);
  Escrito(b);
  TCTe c;
  Ler(c, GerarCTeIni(b));
  // Filling b again kept the units read above and added no second invoice, so both kinds of cargo
  // unit go through the writer here.
  ASSERT_EQ(c.infCTeNorm.infDoc.infNF.Count(), 1);
  const auto& u = c.infCTeNorm.infDoc.infNF[0];
  ASSERT_EQ(u.infUnidTransp.Count(), 1);
  EXPECT_EQ(u.infUnidTransp[0].infUnidCarga[0].lacUnidCarga[0].nLacre, "LC1");
  EXPECT_EQ(u.infUnidCarga[0].lacUnidCarga[0].nLacre, "LP1");
}

// Previous documents under the stems DocAnt / emiDocAnt and idDocAnt / idDocAntPap.
TEST_F(TCTeIniTest, DocumentosAnterioresPelosDoisNomes) {
  const std::string papel =
      "[DocAnt001]\r\nCNPJCPF=11444777000161\r\nxNome=EMITENTE ANTERIOR\r\nUF=SP\r\n"
      "[idDocAnt001001]\r\ntpDoc=07\r\nserie=1\r\nnDoc=10\r\ndEmi=10/01/2024\r\n"
      "[idDocAnt001002]\r\ntpDoc=07\r\nnDoc=11\r\n";
  TCTe a;
  Ler(a, papel);
  ASSERT_EQ(a.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
  const TEmiDocAntCollectionItem& e = a.infCTeNorm.docAnt.emiDocAnt[0];
  EXPECT_EQ(e.xNome, "EMITENTE ANTERIOR");
  // The two paper sections are gathered into a single idDocAnt with two entries, not into one
  // idDocAnt per section.
  ASSERT_EQ(e.idDocAnt.Count(), 1);
  ASSERT_EQ(e.idDocAnt[0].idDocAntPap.Count(), 2);
  EXPECT_EQ(e.idDocAnt[0].idDocAntPap[0].nDoc, "10");
  EXPECT_EQ(e.idDocAnt[0].idDocAntPap[0].dEmi, TDateTime::EncodeDate(2024, 1, 10));
  EXPECT_EQ(e.idDocAnt[0].idDocAntPap[1].nDoc, "11");

  TCTe b;
  Ler(b, papel + "[idDocAntEle001001]\r\nchCTe=35240111222333000181570010000001001102030405\r\n");
  const TEmiDocAntCollectionItem& e2 = b.infCTeNorm.docAnt.emiDocAnt[0];
  // Electronic documents get an idDocAnt of their own, placed after the one holding the paper
  // documents.
  ASSERT_EQ(e2.idDocAnt.Count(), 2);
  EXPECT_EQ(e2.idDocAnt[0].idDocAntPap.Count(), 2);
  ASSERT_EQ(e2.idDocAnt[1].idDocAntEle.Count(), 1);
  EXPECT_EQ(e2.idDocAnt[1].idDocAntEle[0].chCTe, "35240111222333000181570010000001001102030405");

  // the newer names, which the writer writes, read the same
  PreencherCTeRodoviario(b, 4);
  Escrito(b);
  const std::string ini = GerarCTeIni(b);
  EXPECT_NE(ini.find("[emiDocAnt001]"), std::string::npos);
  EXPECT_NE(ini.find("[idDocAntPap001002]"), std::string::npos);
  TCTe c;
  Ler(c, ini);
  ASSERT_EQ(c.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
  ASSERT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0].idDocAnt.Count(), 2);
  EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntPap[1].nDoc, "11");
  EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[1].idDocAntEle[0].chCTe,
            e2.idDocAnt[1].idDocAntEle[0].chCTe);
}

// Lists and single groups the way the form reads them.
TEST_F(TCTeIniTest, CasosDeLeitura) {
  const std::string k1 = "35240111222333000181570010000001001102030405";
  const std::string k2 = "35240111222333000181570010000001011102030406";
  // Each text is read into a fresh document. A failed ASSERT inside conferir leaves only that
  // lambda, so the later cases still run. Two rows have their rule in the text alone: a gap in the
  // numbering ends the list, so ObsCont003 is not reached without ObsCont002, and with ICMS00 and
  // ICMS90 both present the situation ends as 90.
  struct {
    const char* name;
    std::string ini;
    std::function<void(const TCTe&)> conferir;
  } const casos[] = {
      {"infCteComp01 lido duas vezes",
       "[infCteComp01]\r\nchCte=" + k1 + "\r\n[infCteComp02]\r\nchave=" + k2 + "\r\n",
       [&](const TCTe& c) {
         // The first section feeds both the single group and the list, so the list holds two
         // entries, not one. The key may be written as chCte or as chave.
         EXPECT_EQ(c.infCteComp.chave, k1);
         ASSERT_EQ(c.infCteComp10.Count(), 2);
         EXPECT_EQ(c.infCteComp10[0].chCTe, k1);
         EXPECT_EQ(c.infCteComp10[1].chCTe, k2);
       }},
      {"infDocRef com chBPe ou nDoc",
       "[infDocRef001]\r\nchBPe=" + k1 +
           "\r\n[infDocRef002]\r\nnDoc=5\r\nserie=1\r\nsubserie=2\r\n"
           "dEmi=02/01/2024\r\nvDoc=10,5\r\n",
       [&](const TCTe& c) {
         ASSERT_EQ(c.infCTeNorm.infDocRef.Count(), 2);
         EXPECT_EQ(c.infCTeNorm.infDocRef[0].chBPe, k1);
         EXPECT_EQ(c.infCTeNorm.infDocRef[0].nDoc, "");
         EXPECT_EQ(c.infCTeNorm.infDocRef[1].nDoc, "5");
         EXPECT_EQ(c.infCTeNorm.infDocRef[1].subserie, "2");
         EXPECT_EQ(c.infCTeNorm.infDocRef[1].vDoc, D("10.5"));
       }},
      {"infGTVe com componentes",
       "[infGTVe001]\r\nchCTe=" + k1 +
           "\r\n[infGTVeComp001001]\r\ntpComp=1\r\nvComp=1\r\n"
           "[infGTVeComp001002]\r\nvComp=2\r\n[infGTVe002]\r\nchCTe=" +
           k2 +
           "\r\n"
           "[infGTVeComp002001]\r\nvComp=3\r\n",
       [](const TCTe& c) {
         // The first three digits choose the parent: 001001 and 001002 go to the first GTV-e,
         // 002001 to the second.
         ASSERT_EQ(c.infCTeNorm.infGTVe.Count(), 2);
         EXPECT_EQ(c.infCTeNorm.infGTVe[0].Comp.Count(), 2);
         ASSERT_EQ(c.infCTeNorm.infGTVe[1].Comp.Count(), 1);
         EXPECT_EQ(c.infCTeNorm.infGTVe[1].Comp[0].vComp, D("3"));
       }},
      {"Rodo sem RNTRC nao le ordens de coleta", "[Rodo]\r\nlota=1\r\n[occ001]\r\nnOcc=1\r\n",
       [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.rodo.occ.Count(), 0); }},
      {"RodoOS so com NroRegEstadual",
       "[RodoOS]\r\nTAF=\r\nNroRegEstadual=123\r\n[veic001]\r\nplaca=ABC1234\r\n",
       [](const TCTe& c) {
         // The empty TAF does not hold the group back: the state registration alone is enough for
         // the vehicle to be read.
         EXPECT_EQ(c.infCTeNorm.rodoOS.NroRegEstadual, "123");
         EXPECT_EQ(c.infCTeNorm.rodoOS.veic.placa, "ABC1234");
       }},
      {"RodoOS sem numero",
       "[RodoOS]\r\nxNome=x\r\n[veic001]\r\nplaca=ABC1234\r\n[infFretamento]\r\ntpFretamento=1\r\n",
       [](const TCTe& c) {
         // With neither TAF nor NroRegEstadual the vehicle and the charter are ignored although
         // their sections are in the text, and the fields keep their empty values.
         EXPECT_EQ(c.infCTeNorm.rodoOS.veic.placa, "");
         EXPECT_EQ(c.infCTeNorm.rodoOS.infFretamento.tpFretamento, TtpFretamento::tfNenhum);
       }},
      {"ferrov 2.00 com vagoes",
       "[infCTe]\r\nversao=2.00\r\n[ferrov]\r\ntpTraf=0\r\nidTrem=T1\r\nchCTeFerroOrigem=" + k1 +
           "\r\n[detVag001]\r\nnVag=12\r\ncap=1,5\r\n",
       [](const TCTe& c) {
         // The layout given in the text decides which half of the railway group is read: 2.00
         // takes the train and the wagons and passes over chCTeFerroOrigem, while 3.00, in the
         // next case, does the opposite.
         EXPECT_EQ(c.infCTeNorm.ferrov.idTrem, "T1");
         EXPECT_EQ(c.infCTeNorm.ferrov.trafMut.chCTeFerroOrigem, "");
         ASSERT_EQ(c.infCTeNorm.ferrov.detVag.Count(), 1);
         EXPECT_EQ(c.infCTeNorm.ferrov.detVag[0].nVag, 12);
       }},
      {"ferrov 3.00 sem vagoes",
       "[infCTe]\r\nversao=3.00\r\n[ferrov]\r\ntpTraf=0\r\nidTrem=T1\r\nchCTeFerroOrigem=" + k1 +
           "\r\n[detVag001]\r\nnVag=12\r\n",
       [&](const TCTe& c) {
         EXPECT_EQ(c.infCTeNorm.ferrov.idTrem, "");
         EXPECT_EQ(c.infCTeNorm.ferrov.trafMut.chCTeFerroOrigem, k1);
         EXPECT_EQ(c.infCTeNorm.ferrov.detVag.Count(), 0);
       }},
      {"aereo com dois codigos de manuseio",
       "[aereo]\r\nCL=G\r\ncInfManu001=01\r\ncInfManu002=99\r\n",
       [](const TCTe& c) {
         // These codes are numbered keys inside one section, not numbered sections like the other
         // lists.
         ASSERT_EQ(c.infCTeNorm.aereo.natCarga.cinfManu.Count(), 2);
         EXPECT_EQ(c.infCTeNorm.aereo.natCarga.cinfManu[1].nInfManu, TpInfManu::imOUTRO);
       }},
      {"duto", "[duto]\r\npesoRat=12,5\r\ndIni=01/02/2024\r\n",
       [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.duto.vTar, D("12.5")); }},
      {"ObsCont com falta na numeracao",
       "[ObsCont001]\r\nxCampo=a\r\nxTexto=1\r\n[ObsCont003]\r\nxCampo=c\r\n",
       [](const TCTe& c) { EXPECT_EQ(c.Compl.ObsCont.Count(), 1); }},
      {"ICMS00 e ICMS90", "[ICMS00]\r\nCST=00\r\n[ICMS90]\r\nCST=90\r\nvBC=1\r\n",
       [](const TCTe& c) { EXPECT_EQ(c.imp.ICMS.SituTrib, TpcnCSTIcms::cst90); }},
      {"autXML de dois e tres digitos",
       "[autXML01]\r\nCNPJCPF=1\r\n[autXML02]\r\nCNPJCPF=2\r\n[autXML003]\r\nCNPJCPF=3\r\n",
       [](const TCTe& c) { EXPECT_EQ(c.autXML.Count(), 3); }},
      {"so ide com mod 67", "[ide]\r\nmod=67\r\n",
       [](const TCTe& c) {
         // Only the model is in the text; the series, the program name, the road mode and Brazil
         // as the sender's country are there without being written.
         EXPECT_EQ(c.ide.modelo, 67);
         EXPECT_EQ(c.ide.serie, 1);
         EXPECT_EQ(c.ide.verProc, "ZUZaCTe");
         EXPECT_EQ(c.ide.modal, TpcteModal::mdRodoviario);
         EXPECT_EQ(c.rem.enderReme.cPais, 1058);
         EXPECT_EQ(c.rem.enderReme.xPais, "BRASIL");
       }},
      {"cUF da UF do emitente", "[emit]\r\nUF=SP\r\n",
       [](const TCTe& c) {
         // No cUF is given, so it follows from the issuer's state, SP giving 35; without mod the
         // model is 57.
         EXPECT_EQ(c.ide.cUF, 35);
         EXPECT_EQ(c.ide.modelo, 57);
       }},
      {"tpPer e tpHor sem seletores", "[compl]\r\ntpPer=2\r\ntpHor=2\r\n",
       [](const TCTe& c) {
         // Without its selector, tpPer leaves TipoData at "no date", yet the code 2 is still kept
         // in the semData group. tpHor lands in semHora in the same way.
         EXPECT_EQ(c.Compl.Entrega.TipoData, TpcteTipoDataPeriodo::tdSemData);
         EXPECT_EQ(c.Compl.Entrega.semData.tpPer, TpcteTipoDataPeriodo::tdAteData);
         EXPECT_EQ(c.Compl.Entrega.semHora.tpHor, TpcteTipoHorarioIntervalo::thAteHorario);
       }},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    TCTe c;
    Ler(c, k.ini);
    k.conferir(c);
  }
}

// Shows which sections depend on the state and model of the document: a new one still gets a
// complete ICMS00 with zeros, while a GTV-e leaves out the sections that do not belong to it.
TEST_F(TCTeIniTest, EscritaDeDocumentoNovoEGTVe) {
  TCTe novo;
  // This document never goes through the XML writer, so its key is set by hand; without a valid
  // one GerarCTeIni would raise.
  novo.infCTe.Id = "CTe35240111222333000181570010000001231102030404";
  std::string ini = GerarCTeIni(novo);
  EXPECT_NE(ini.find("[ICMS00]\r\nCST=00\r\nvBC=0\r\npICMS=0\r\nvICMS=0\r\n["), std::string::npos);

  TCTe g;
  PreencherCTeRodoviario(g, 4);
  PreparacaoDoCasoCTe("GTV-e 4.00")(g);
  Escrito(g);
  ini = GerarCTeIni(g);
  for (const char* s : {"[Exped]", "[Receb]", "[vPrest]", "[Imp]", "[ICMS00]", "[ICMSUFFim]"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(ini.find(s), std::string::npos);
  }
  EXPECT_NE(ini.find("[origem]"), std::string::npos);
}

// Faults by kind and text; a read that fails adds no document to the collection.
TEST_F(TCTeIniTest, Falhas) {
  TCTe c;
  // Three digits are no access key, so the writer must raise before producing any text.
  c.infCTe.Id = "CTe123";
  try {
    GerarCTeIni(c);
    ADD_FAILURE() << "sem erro";
  } catch (const RORIvUDuRezuzavev& e) {
    EXPECT_EQ(std::string(e.what()), "CTe Inconsistente para gerar INI. Chave Inválida.");
  }
  teste::TPastaTemporaria pasta{"cte_ini_"};
  const std::string ausente = pasta.Texto() + "nao-existe.ini";
  // The first four arguments lack the marks of INI text: three are refused outright, and only the
  // path is taken as a file name and reported missing. The remaining rows fix the message to
  // section, key and value. The wagon row needs versao=2, since under the component's 3.00 wagons
  // are not read and the bad number would go unnoticed; it also shows that "2" is accepted as a
  // layout where "2,5" is not.
  struct {
    const char* name;
    std::string argumento;
    std::string mensagem;
  } const casos[] = {
      {"vazio", "", "String INI informada não é válida."},
      {"xml", "<CTe>x</CTe>", "String INI informada não é válida."},
      {"longo demais", std::string(255, 'a'), "String INI informada não é válida."},
      {"arquivo ausente", ausente, "Arquivo: " + ausente + " não encontrado."},
      {"codigo desconhecido", "[ide]\r\nmodal=77\r\n",
       "Seção [ide], chave modal: código \"77\" desconhecido."},
      {"data invalida", "[ide]\r\ndhEmi=31/02/2024\r\n",
       "Seção [ide], chave dhEmi: \"31/02/2024\" não é uma data válida."},
      {"hora invalida", "[compl]\r\nTipoHora=1\r\nhProg=25:00\r\n",
       "Seção [compl], chave hProg: \"25:00\" não é uma hora válida."},
      {"versao desconhecida", "[infCTe]\r\nversao=2,5\r\n",
       "Seção [infCTe], chave versao: \"2,5\" não é uma versão do leiaute (2.00, 3.00 ou 4.00)."},
      {"vagao sem numero",
       "[infCTe]\r\nversao=2\r\n[ferrov]\r\ntpTraf=0\r\n[detVag001]\r\nnVag=x\r\n",
       "Seção [detVag001], chave nVag: \"x\" não é um número inteiro."},
  };
  TConhecimentos& lista = comp.Conhecimentos();
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    try {
      lista.LoadFromIni(k.argumento);
      ADD_FAILURE() << "sem erro";
    } catch (const RORIvUDuRezuzavev& e) {
      EXPECT_EQ(std::string(e.what()), k.mensagem);
    }
    // The list is not cleared between cases, so a document left behind by one fault would show
    // here at once.
    EXPECT_EQ(lista.Count(), 0);
  }

  // from a file, with the presets of a new item where the text says nothing
  const std::string arquivo = pasta.Texto() + "cte.ini";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is loaded. Binary mode keeps the CR LF pairs as written on any platform.
  std::ofstream(arquivo, std::ios::binary) << "[ide]\r\nmod=67\r\nnCT=5\r\n";
  ASSERT_TRUE(lista.LoadFromIni(arquivo));
  EXPECT_EQ(lista[0].CTe().ide.nCT, 5);
  // Environment and layout are not in the file and come from the settings made in SetUp; the model
  // 67 of the file goes to the document only and leaves the component at moCTe.
  EXPECT_EQ(lista[0].CTe().ide.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(lista[0].CTe().infCTe.versao, 3);
  EXPECT_EQ(comp.Configuracoes().Geral().ModeloDF(), TModeloCTe::moCTe);
}

}  // namespace

namespace {

// The reader fills in place: lists grow, fields are overwritten, an all-zero ICMSUFFim leaves the
// group as it was.
TEST(TCTeIniLeitura, LeituraSobreDocumentoPreenchido) {
  TCTe c;
  // These values are set beforehand to show the three outcomes of reading over them: nCT is
  // replaced, the component list grows behind its old entry, and the 10 stays because a section
  // whose values are all zero is not taken over.
  c.imp.ICMSUFFim.vBCUFFim = TDecimal::FromString("10");
  c.vPrest.Comp.New().xNome = "ANTES";
  c.ide.nCT = 7;
  ASSERT_TRUE(LerCTeIni(c,
                        "[ide]\r\nnCT=8\r\n[Comp001]\r\nxNome=DEPOIS\r\n[ICMSUFFim]\r\n"
                        "vBCUFFim=0\r\npICMSInter=0,00\r\n"));
  EXPECT_EQ(c.ide.nCT, 8);
  ASSERT_EQ(c.vPrest.Comp.Count(), 2);
  EXPECT_EQ(c.vPrest.Comp[1].xNome, "DEPOIS");
  EXPECT_EQ(c.imp.ICMSUFFim.vBCUFFim, TDecimal::FromString("10"));
}

}  // namespace
}  // namespace cte
