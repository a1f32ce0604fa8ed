/*
 * Runs the CT-e reader over whole XML texts and judges the filled document by its text dump, which
 * is compared with expected lines, a stored golden file or the dump of another read. Small
 * builders wrap an XML fragment into a complete document, and table rows say which lines of the
 * dump must come out. The read helpers, for success and for failure alike, also send the same text
 * through the light reading and through libxml2's tree and require one result. Failure tests bind
 * a document that is already filled, so that a partly applied read would show in its dump. The
 * golden and schema tests need the fixture files on disk, and the golden files are found relative
 * to the working directory.
 */
#include "cte/model/pcteCTeR.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cte/model/testsupport/CTeDespejo.h"
#include "cte/model/testsupport/CTeDespejoResumo.h"
#include "cte/model/testsupport/CTeExemplo.h"
#include "platform/ZUZaUtil.h"

namespace cte {
namespace {

// The 44-digit key shared by the builders and tests: Documento writes it into Id after the letters
// CTe, and a protocol counts as the document's own when its chCTe repeats it.
constexpr char kChave[] = "35240111222333000181570010000010011102030406";

// A document of that layout and root around the given groups of infCte, followed inside the
// root by `depois` (infCTeSupl, Signature).
std::string Documento(const std::string& versao, const std::string& corpo,
                      const std::string& raiz = "CTe", const std::string& depois = "") {
  // The pieces are joined as they are, with nothing escaped and no XML declaration, so `corpo` may
  // hold several groups side by side or even close infCte itself. The namespace stands on the root
  // alone and the inner elements inherit it.
  return "<" + raiz + " xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"" + versao +
         "\" Id=\"CTe" + kChave + "\">" + corpo + "</infCte>" + depois + "</" + raiz + ">";
}

// The protocol element of a key.
std::string Protocolo(const std::string& chave, const std::string& nProt) {
  // The elements carry no namespace of their own, which the reader does not mind because it
  // compares names only. Where several protocols stand in one text, nProt is what tells a test
  // which of them was taken.
  return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chCTe>" + chave + "</chCTe><nProt>" +
         nProt + "</nProt><cStat>100</cStat></infProt></protCTe>";
}

// The read of a text into a new document through libxml2's tree (the referee) or the usual way:
// its dump, or its error.
std::string Leitura(const std::string& xml, bool arvore, bool* leve = nullptr) {
  // Each call binds a new document, so the two reads being compared cannot influence each other
  // through leftover values.
  TCTe c;
  TCTeR r(c);
  r.SempreArvore = arvore;
  r.Leitor.Arquivo = xml;
  // Only the reader's own exception becomes text. Another type of exception leaves this function
  // and fails the test, so it cannot pass as an expected refusal.
  try {
    r.LerXml();
  } catch (const ECTeRException& e) {
    // The prefix separates a failed read from a dump. The fixture walk below tests for exactly
    // this prefix, so the two must change together.
    return std::string("erro: ") + e.what();
  }
  // Written after a successful read only. On an error the caller's variable keeps its old value,
  // so the caller has to initialise it.
  if (leve != nullptr) *leve = r.LeituraLeve;
  return DespejarCTe(c);
}

// Every text a test reads reads the same through the light reading as through libxml2's tree.
void ConferirComArvore(const std::string& xml) {
  // Compares failures as well as dumps: a text refused by one way must be refused by the other
  // with the same message. Agreement alone does not show that the values are right, so the tests
  // check those separately.
  EXPECT_EQ(Leitura(xml, false), Leitura(xml, true)) << "the light reading differs from the tree's";
}

// Reads the text into the document; the reader must succeed and give the text back unchanged.
void Ler(TCTe& c, const std::string& xml) {
  // An ASSERT may stand only in a function returning void, and it leaves only this function: after
  // a failure the calling test goes on with the document as it is. An exception from LerXml is not
  // caught here and ends the test.
  TCTeR r(c);
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.Leitor.Arquivo, xml);
  // Works on new documents of its own, so what `c` held before the read plays no part in this
  // comparison.
  ConferirComArvore(xml);
}

// The summary dump of the text read into a new document.
std::string Resumo(const std::string& xml) {
  // In the expected texts below, a plain field that is as in a new document has no line, while the
  // items of a list print their empty and zero fields too. That is why serie 0 leaves no line, but
  // vComp of a listed Comp appears as 0.
  TCTe c;
  Ler(c, xml);
  return DespejarCTeResumo(c);
}

// The lines of a dump whose path starts with one of the prefixes.
std::string Linhas(const std::string& despejo, std::vector<std::string> prefixos) {
  // The lines come out in the order of the dump, not of the prefixes, so expected texts must
  // follow the dump. A prefix is compared as plain text: toma. with its dot does not match
  // ide.toma03, and infCteComp without one also matches infCteComp10.
  std::string r;
  std::istringstream s(despejo);
  for (std::string l; std::getline(s, l);)
    for (const std::string& p : prefixos)
      if (l.compare(0, p.size(), p) == 0) {
        r += l + "\n";
        // Stops at the first prefix that fits, so a line matched by two prefixes is kept once.
        break;
      }
  return r;
}

// Reads into the caller's document and returns the message, so that the caller can check
// afterwards that the document was left alone. Both ways of reading must first agree on the error.
std::string Erro(TCTe& c, const std::string& xml) {
  ConferirComArvore(xml);
  TCTeR r(c);
  r.Leitor.Arquivo = xml;
  try {
    r.LerXml();
  } catch (const ECTeRException& e) {
    return e.what();
  }
  // Equal to none of the expected messages, so a text that is read where it should be refused
  // fails the caller's comparison and shows plainly in the output.
  return "(sem erro)";
}

// The check guards the table rows: if a fixture changes and no longer holds `de`, the replacement
// would do nothing and the row would quietly test the unchanged text. The check does not stop the
// test, and the text is returned in any case.
std::string Substituir(const std::string& texto, const std::string& de, const std::string& para) {
  EXPECT_NE(texto.find(de), std::string::npos) << de;
  return SubstituirTexto(texto, de, para);
}

// ---------------------------------------------------------------------------------------------
// The fixtures of every model and layout, read and dumped

std::string ArquivoGolden(const std::string& fixture) {
  // Cuts the last four characters, so the name must end in a dot and three letters:
  // leitor_cteProc_v4.00.xml gives testdata/leitor_cteProc_v4.00.despejo. The dot inside the
  // version is not touched.
  return "testdata/" + fixture.substr(0, fixture.size() - 4) + ".despejo";
}

// The modal group of a 4.00 document as the stand-alone document its own schema validates.
std::string GrupoModal(const std::string& xml) {
  // The opening tag is sought letter by letter, so a document of another layout, or one with
  // further attributes on infModal, gives an empty text instead of a group.
  const std::string abre = "<infModal versaoModal=\"4.00\">";
  const std::size_t a = xml.find(abre), b = xml.find("</infModal>");
  if (a == std::string::npos || b == std::string::npos) return "";
  // Trimmed so that the text begins with the group's own opening tag, which the insertion below
  // relies on.
  std::string grupo = Trim(xml.substr(a + abre.size(), b - a - abre.size()));
  const std::size_t fimNome = grupo.find('>');
  // Cut out of its document, the group loses the default namespace it inherited, and its schema
  // would not recognise it. The declaration goes before the first closing angle bracket, so the
  // opening tag must not be an empty element, and a group without such a bracket makes insert
  // throw.
  return grupo.insert(fimNome, " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
}

TEST(TCTeR, ArquivosDeCadaModeloELeiauteConferemComOGolden) {
  // One row for each root and layout. A null schema skips that check, and GrupoModal understands
  // layout 4.00 only, so `esquemaModal` makes sense only for rows of that layout.
  const struct {
    const char* fixture;
    const char* esquema;       // null where the repository holds no schema of the layout
    const char* esquemaModal;  // the schema of the modal group, when there is one
    TVersaoCTe versao;
  } casos[] = {
      {"leitor_cteProc_v4.00.xml", "procCTe_v4.00.xsd", "cteModalRodoviario_v4.00.xsd",
       TVersaoCTe::ve400},
      {"leitor_cteOSProc_v4.00.xml", "procCTeOS_v4.00.xsd", "cteModalRodoviarioOS_v4.00.xsd",
       TVersaoCTe::ve400},
      {"leitor_GTVeProc_v4.00.xml", "procGTVe_v4.00.xsd", nullptr, TVersaoCTe::ve400},
      {"leitor_cteProc_v3.00.xml", nullptr, nullptr, TVersaoCTe::ve300},
      {"leitor_cteOSProc_v3.00.xml", nullptr, nullptr, TVersaoCTe::ve300},
      {"leitor_GTVeProc_v3.00.xml", nullptr, nullptr, TVersaoCTe::ve300},
      {"leitor_cteProc_v2.00.xml", nullptr, nullptr, TVersaoCTe::ve200},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fixture);
    const std::string xml = LerFixtureCTe(c.fixture);
    // A fatal check: it ends the whole test, and the fixtures after this one are not read.
    ASSERT_FALSE(xml.empty());
    // The fixture is checked against its schema before it is read, so the golden content of these
    // rows rests on a document the layout accepts. An empty string from the validator means no
    // complaint.
    if (c.esquema) EXPECT_EQ(ValidarNoEsquemaCTe(xml, c.esquema), "");
    if (c.esquemaModal) EXPECT_EQ(ValidarNoEsquemaCTe(GrupoModal(xml), c.esquemaModal), "");

    TCTe documento;
    TCTeR r(documento);
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
    // `versao` in the row is what the reader must deduce from infCte by itself, as nothing tells
    // it the layout beforehand.
    EXPECT_EQ(r.VersaoDF, c.versao);
    EXPECT_EQ(r.Leitor.Arquivo, xml);
    const std::string resumo = DespejarCTeResumo(documento);
    // Being set is enough, even to an empty value. The golden files are then rewritten from the
    // present result and the comparison is skipped, so such a run proves nothing about the content
    // and the changed files have to be read by a person.
    if (std::getenv("TESSALY_ATUALIZAR_GOLDEN")) {
      std::ofstream(ArquivoGolden(c.fixture), std::ios::binary) << resumo;
      continue;
    }
    // Opened in binary, as when written, so line ends are compared byte for byte on every
    // platform.
    std::ifstream f(ArquivoGolden(c.fixture), std::ios::binary);
    std::stringstream golden;
    golden << f.rdbuf();
    // A golden file that cannot be opened gives an empty text here, so a new fixture without its
    // golden file fails instead of passing unnoticed.
    EXPECT_EQ(resumo, golden.str());
  }
}

// Every CT-e fixture of the repository (the reader's, the writer's, the components' and the
// received documents'), and the plain texts the light reader takes, read through the light
// reading exactly as through libxml2's tree; each fixture that reads takes the light reading.
TEST(TCTeR, LeituraLeveConfereComAArvoreEmCadaFixture) {
  // Counts the fixtures that were read as documents. The final check on it keeps the test from
  // passing when the walk finds nothing.
  int lidos = 0;
  for (const char* pasta :
       {"cte/model/testdata", "cte/component/testdata", "app/received/testdata"}) {
    const std::filesystem::path raiz = std::filesystem::path(TESSALY_SOURCE_DIR) / pasta;
    // A folder that is absent is passed over without a failure, and only the total at the end
    // notices if too many are.
    if (!std::filesystem::exists(raiz)) continue;
    for (const auto& f : std::filesystem::recursive_directory_iterator(raiz)) {
      if (f.path().extension() != ".xml") continue;
      SCOPED_TRACE(f.path().string());
      std::ifstream in(f.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      const std::string xml = s.str();
      // Set anew for each file because Leitura leaves it alone on an error. A value from the
      // previous file could otherwise be taken for this one's.
      bool leve = false;
      const std::string pelaLeitura = Leitura(xml, false, &leve);
      EXPECT_EQ(pelaLeitura, Leitura(xml, true));
      // These folders may also hold XML the reader refuses. Such a file has already had its error
      // compared both ways, and it neither counts as read nor has to take the light reading.
      if (pelaLeitura.rfind("erro: ", 0) == 0) continue;
      ++lidos;
      // Equal results alone would also come out if the light reading gave up and the tree did the
      // work, so the way taken is checked by itself.
      EXPECT_TRUE(leve) << "read through the tree";
    }
  }
  // A lower bound rather than an exact count, so fixtures can be added without touching the test.
  EXPECT_GT(lidos, 20);
}

// ---------------------------------------------------------------------------------------------
// Each group where the layout places it

TEST(TCTeR, GruposSoOndeOLeiauteOsPoe) {
  // The sender has no CNPJ of its own, but its collection place has one, and both have an xNome. A
  // search through all descendants would give the sender the number 11444777000161, while a search
  // among its children gives none.
  const std::string rem =
      "<rem><xNome>R</xNome><locColeta><CNPJ>11444777000161</CNPJ><xNome>L</xNome></locColeta>"
      "</rem>";
  // The rows put an element of the same name in two places, or in a wrong one, and only the place
  // the layout defines may count. In the 3.00 railway row vFrete is 10.5 inside trafMut and 99
  // beside it, and the expected value is 10.5; likewise the ferroEnv with CNPJ 2 is listed and the
  // outer one with CNPJ 1 is not.
  const struct {
    const char* name;
    // The complete text, since some rows need an envelope, a foreign root or a second protocol
    // around the document.
    std::string xml;
    // Names the wrong destinations as well as the right one, so a value that strays there adds a
    // line and fails the row.
    std::vector<std::string> prefixos;
    // In the order of the dump; empty means that none of the prefixes may have a line.
    // Enumerations are printed by position and not by their code in the XML, so uniAP 2 in the
    // dangerous goods row appears as 1, and ferrEmi 1 in the railway row, being the first value,
    // has no line.
    std::string esperado;
  } casos[] = {
      {"o seguro do multimodal nao e item de seguro",
       Documento("4.00",
                 "<infCTeNorm><infModal versaoModal=\"4.00\"><multimodal><COTM>C1</COTM>"
                 "<indNegociavel>1</indNegociavel><seg><infSeg><xSeg>SEG</xSeg>"
                 "<CNPJ>11444777000161</CNPJ></infSeg><nApol>AP</nApol><nAver>AV</nAver></seg>"
                 "</multimodal></infModal></infCTeNorm>"),
       {"infCTeNorm.seg", "infCTeNorm.multimodal"},
       "infCTeNorm.multimodal.COTM=C1\n"
       "infCTeNorm.multimodal.indNegociavel=1\n"
       "infCTeNorm.multimodal.xSeg=SEG\n"
       "infCTeNorm.multimodal.CNPJ=11444777000161\n"
       "infCTeNorm.multimodal.nApol=AP\n"
       "infCTeNorm.multimodal.nAver=AV\n"},
      {"os documentos de um conteiner nao sao os do CT-e",
       Documento("4.00",
                 "<infCTeNorm><infModal versaoModal=\"4.00\"><aquav><detCont><nCont>C1</nCont>"
                 "<infDoc><infNF><serie>1</serie><nDoc>10</nDoc><unidRat>2.5</unidRat></infNF>"
                 "<infNFe><chave>35231211444777000161550010000005011112233440</chave></infNFe>"
                 "</infDoc></detCont></aquav></infModal></infCTeNorm>"),
       {"infCTeNorm.infDoc", "infCTeNorm.aquav.detCont"},
       "infCTeNorm.aquav.detCont#=1\n"
       "infCTeNorm.aquav.detCont[0].nCont=C1\n"
       "infCTeNorm.aquav.detCont[0].Lacre#=0\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNF#=1\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNF[0].serie=1\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNF[0].nDoc=10\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNF[0].unidRat=2.5\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNFe#=1\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNFe[0].chave="
       "35231211444777000161550010000005011112233440\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNFe[0].unidRat=0\n"},
      {"o toma do toma3 nao e o tomador do CT-e OS",
       Documento("3.00",
                 "<ide><toma3><toma>3</toma></toma3></ide><toma><CNPJ>11444777000161</CNPJ>"
                 "<xNome>TOMADOR</xNome></toma>"),
       {"ide.toma03", "toma."},
       "ide.toma03.Toma=3\ntoma.CNPJCPF=11444777000161\ntoma.xNome=TOMADOR\n"},
      {"o CNPJ do local de coleta nao e o do remetente",
       Documento("2.00", rem),
       {"rem."},
       "rem.xNome=R\nrem.locColeta.CNPJCPF=11444777000161\nrem.locColeta.xNome=L\n"},
      {"a chave do tomador nao contribuinte fica no seu grupo",
       Documento("3.00",
                 "<infCTeNorm><infCteSub><chCte>1</chCte><tomaNaoICMS><refCteAnu>2</refCteAnu>"
                 "</tomaNaoICMS></infCteSub></infCTeNorm>"),
       {"infCTeNorm.infCteSub.chCte", "infCTeNorm.infCteSub.ref",
        "infCTeNorm.infCteSub.tomaNaoICMS"},
       "infCTeNorm.infCteSub.chCte=1\ninfCTeNorm.infCteSub.tomaNaoICMS.refCteAnu=2\n"},
      {"produtos perigosos fora do aereo nao contam a partir de 3.00",
       Documento("3.00",
                 "<infCTeNorm><peri><nONU>1</nONU></peri><infModal versaoModal=\"3.00\"><aereo>"
                 "<peri><nONU>2</nONU><qTotEmb>E</qTotEmb><infTotAP><qTotProd>5</qTotProd>"
                 "<uniAP>2</uniAP></infTotAP></peri></aereo></infModal></infCTeNorm>"),
       {"infCTeNorm.peri"},
       "infCTeNorm.peri#=1\ninfCTeNorm.peri[0].nONU=2\ninfCTeNorm.peri[0].xNomeAE=\n"
       "infCTeNorm.peri[0].xClaRisco=\ninfCTeNorm.peri[0].grEmb=\n"
       "infCTeNorm.peri[0].qTotProd=5\ninfCTeNorm.peri[0].qVolTipo=\n"
       "infCTeNorm.peri[0].pontoFulgor=\ninfCTeNorm.peri[0].qTotEmb=E\n"
       "infCTeNorm.peri[0].uniAP=1\n"},
      {"em 3.00 as ferrovias ficam no trafego mutuo",
       Documento("3.00",
                 "<infCTeNorm><infModal versaoModal=\"3.00\"><ferrov><tpTraf>1</tpTraf>"
                 "<ferroEnv><CNPJ>1</CNPJ></ferroEnv><trafMut><respFat>2</respFat>"
                 "<ferrEmi>1</ferrEmi><vFrete>10.5</vFrete><chCTeFerroOrigem>K</chCTeFerroOrigem>"
                 "<ferroEnv><CNPJ>2</CNPJ><xNome>F</xNome><enderFerro><xLgr>R</xLgr>"
                 "<cMun>3550308</cMun></enderFerro></ferroEnv></trafMut><fluxo>FL</fluxo>"
                 "<vFrete>99</vFrete><detVag><nVag>1</nVag></detVag></ferrov></infModal>"
                 "</infCTeNorm>"),
       {"infCTeNorm.ferrov"},
       "infCTeNorm.ferrov.tpTraf=1\ninfCTeNorm.ferrov.trafMut.respFat=1\n"
       "infCTeNorm.ferrov.trafMut.chCTeFerroOrigem=K\ninfCTeNorm.ferrov.fluxo=FL\n"
       "infCTeNorm.ferrov.vFrete=10.5\ninfCTeNorm.ferrov.ferroEnv#=1\n"
       "infCTeNorm.ferrov.ferroEnv[0].CNPJ=2\ninfCTeNorm.ferrov.ferroEnv[0].cInt=\n"
       "infCTeNorm.ferrov.ferroEnv[0].IE=\ninfCTeNorm.ferrov.ferroEnv[0].xNome=F\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.xLgr=R\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.nro=\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.xCpl=\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.xBairro=\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.cMun=3550308\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.xMun=\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.CEP=0\n"
       "infCTeNorm.ferrov.ferroEnv[0].enderFerro.UF=\n"},
      {"modal fora do infModal nao e lido",
       Documento("4.00", "<infCTeNorm><rodo><RNTRC>1</RNTRC></rodo></infCTeNorm>"),
       {"infCTeNorm.rodo.RNTRC"},
       ""},
      {"campos de um subgrupo nao sao do grupo",
       Documento("4.00",
                 "<emit><xNome>E</xNome><enderEmit><CNPJ>11222333000181</CNPJ><xLgr>R</xLgr>"
                 "</enderEmit></emit><infCTeNorm><infCarga><infQ><cUnid>01</cUnid>"
                 "<vCarga>5</vCarga></infQ></infCarga></infCTeNorm>"),
       {"emit.CNPJ", "emit.xNome", "emit.enderEmit.xLgr", "infCTeNorm.infCarga.vCarga"},
       "emit.xNome=E\nemit.enderEmit.xLgr=R\n"},
      {"quantidade da unidade de transporte e a dela",
       Documento("4.00",
                 "<infCTeNorm><infDoc><infNFe><chave>K</chave><infUnidTransp>"
                 "<tpUnidTransp>2</tpUnidTransp><idUnidTransp>T</idUnidTransp><infUnidCarga>"
                 "<tpUnidCarga>1</tpUnidCarga><idUnidCarga>C</idUnidCarga><qtdRat>0.5</qtdRat>"
                 "</infUnidCarga></infUnidTransp></infNFe></infDoc></infCTeNorm>"),
       {"infCTeNorm.infDoc.infNFe[0].infUnidTransp[0].qtdRat",
        "infCTeNorm.infDoc.infNFe[0].infUnidTransp[0].infUnidCarga[0].qtdRat",
        "infCTeNorm.infDoc.infNFe[0].infUnidCarga#"},
       "infCTeNorm.infDoc.infNFe[0].infUnidTransp[0].infUnidCarga[0].qtdRat=0.5\n"
       "infCTeNorm.infDoc.infNFe[0].infUnidTransp[0].qtdRat=0\n"
       "infCTeNorm.infDoc.infNFe[0].infUnidCarga#=0\n"},
      {"assinatura e a do documento, nao a do protocolo",
       "<cteProc>" +
           Documento("4.00", "", "CTe",
                     "<Signature><SignedInfo><Reference URI=\"#CTe1\"><DigestValue>D1"
                     "</DigestValue></Reference></SignedInfo><SignatureValue>S1</SignatureValue>"
                     "</Signature>") +
           "<protCTe><infProt><chCTe>" + kChave +
           "</chCTe><nProt>1</nProt></infProt><Signature><SignedInfo><Reference URI=\"#P\">"
           "<DigestValue>D2</DigestValue></Reference></SignedInfo><SignatureValue>S2"
           "</SignatureValue><KeyInfo><X509Data><X509Certificate>X2</X509Certificate>"
           "</X509Data></KeyInfo></Signature></protCTe></cteProc>",
       {"signature."},
       "signature.URI=#CTe1\nsignature.DigestValue=D1\nsignature.SignatureValue=S1\n"},
      {"protocolo de outra chave nao e o do documento",
       "<cteProc>" + Documento("4.00", "") +
           Protocolo("35240111222333000181570010000010021102030401", "111") +
           Protocolo(kChave, "222") + "</cteProc>",
       {"procCTe.nProt", "procCTe.chCTe"},
       std::string("procCTe.chCTe=") + kChave + "\nprocCTe.nProt=222\n"},
      {"protocolo so no envelope do documento",
       "<retorno><cteProc>" + Documento("4.00", "") + "</cteProc>" + Protocolo(kChave, "333") +
           "</retorno>",
       {"procCTe.nProt"},
       ""},
      {"documento dentro de outro XML",
       "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
       "<cte:cteProc xmlns:cte=\"http://www.portalfiscal.inf.br/cte\"><cte:CTe><cte:infCte "
       "versao=\"4.00\" Id=\"CTe" +
           std::string(kChave) +
           "\"><cte:ide><cte:nCT>7</cte:nCT></cte:ide></cte:infCte></cte:CTe><cte:protCTe>"
           "<cte:infProt><cte:chCTe>" +
           kChave +
           "</cte:chCTe><cte:nProt>444</cte:nProt></cte:infProt></cte:protCTe>"
           "</cte:cteProc></soap:Body></soap:Envelope>",
       {"ide.nCT", "procCTe.nProt"},
       "ide.nCT=7\nprocCTe.nProt=444\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // Resumo goes through Ler, so each row is also compared between the two ways of reading.
    EXPECT_EQ(Linhas(Resumo(c.xml), c.prefixos), c.esperado);
  }
}

// The modal groups of each layout, read into their own objects. The 4.00 groups are checked
// against their own schemas, as the authority checks them.
TEST(TCTeR, GruposModais) {
  // Codes come out as positions here too: in the air group of 2.00, cInfManu 1 and 99 become 0 and
  // 15, and in the waterway group direc S becomes 2. The zero codes of tpTraf and indNegociavel
  // leave no line.
  const struct {
    const char* name;
    std::string versao, grupo;
    // Null for the rows of layout 2.00, which are read without a schema check.
    const char* esquema;
    std::string esperado;
  } casos[] = {
      {"aquaviario", "4.00",
       "<aquav><vPrest>100.00</vPrest><vAFRMM>25.00</vAFRMM><xNavio>NAVIO</xNavio><balsa>"
       "<xBalsa>B1</xBalsa></balsa><nViag>12</nViag><direc>S</direc><irin>IRIN1</irin><detCont>"
       "<nCont>CONT1</nCont><lacre><nLacre>L1</nLacre></lacre></detCont><tpNav>1</tpNav></aquav>",
       "cteModalAquaviario_v4.00.xsd",
       "infCTeNorm.aquav.vPrest=100\ninfCTeNorm.aquav.vAFRMM=25\ninfCTeNorm.aquav.xNavio=NAVIO\n"
       "infCTeNorm.aquav.balsa#=1\ninfCTeNorm.aquav.balsa[0].xBalsa=B1\n"
       "infCTeNorm.aquav.nViag=12\ninfCTeNorm.aquav.direc=2\ninfCTeNorm.aquav.tpNav=1\n"
       "infCTeNorm.aquav.irin=IRIN1\ninfCTeNorm.aquav.detCont#=1\n"
       "infCTeNorm.aquav.detCont[0].nCont=CONT1\ninfCTeNorm.aquav.detCont[0].Lacre#=1\n"
       "infCTeNorm.aquav.detCont[0].Lacre[0].nLacre=L1\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNF#=0\n"
       "infCTeNorm.aquav.detCont[0].infDoc.infNFe#=0\n"},
      {"dutoviario", "4.00",
       "<duto><vTar>1.123456</vTar><dIni>2024-01-01</dIni><dFim>2024-01-31</dFim></duto>",
       "cteModalDutoviario_v4.00.xsd",
       "infCTeNorm.duto.vTar=1.123456\ninfCTeNorm.duto.dIni=2024-01-01T00:00:00\n"
       "infCTeNorm.duto.dFim=2024-01-31T00:00:00\n"},
      {"ferroviario de trafego proprio", "4.00",
       "<ferrov><tpTraf>0</tpTraf><fluxo>FLUXO1</fluxo></ferrov>", "cteModalFerroviario_v4.00.xsd",
       "infCTeNorm.ferrov.fluxo=FLUXO1\n"},
      {"multimodal", "4.00",
       "<multimodal><COTM>COTM1</COTM><indNegociavel>0</indNegociavel></multimodal>",
       "cteMultiModal_v4.00.xsd", "infCTeNorm.multimodal.COTM=COTM1\n"},
      {"rodoviario de 2.00 com veiculos, lacres e motoristas", "2.00",
       "<rodo><RNTRC>ISENTO</RNTRC><dPrev>2014-05-01</dPrev><lota>1</lota><CIOT>123456789012</CIOT>"
       "<valePed><CNPJForn>11444777000161</CNPJForn><nCompra>NC1</nCompra>"
       "<CNPJPg>11222333000181</CNPJPg><vValePed>12.30</vValePed></valePed><veic><cInt>V1</cInt>"
       "<RENAVAM>123456789</RENAVAM><placa>ABC1234</placa><tara>8000</tara><capKG>20000</capKG>"
       "<capM3>60</capM3><tpProp>T</tpProp><tpVeic>1</tpVeic><tpRod>03</tpRod><tpCar>02</tpCar>"
       "<UF>SP</UF><prop><CPF>12345678909</CPF><RNTRC>87654321</RNTRC><xNome>DONO</xNome>"
       "<IE>ISENTO</IE><UF>MG</UF><tpProp>1</tpProp></prop></veic><lacRodo><nLacre>LR1</nLacre>"
       "</lacRodo><moto><xNome>MOTORISTA</xNome><CPF>12345678909</CPF></moto></rodo>",
       nullptr,
       "infCTeNorm.rodo.RNTRC=ISENTO\ninfCTeNorm.rodo.dPrev=2014-05-01T00:00:00\n"
       "infCTeNorm.rodo.lota=1\ninfCTeNorm.rodo.CIOT=123456789012\n"
       "infCTeNorm.rodo.valePed#=1\ninfCTeNorm.rodo.valePed[0].CNPJForn=11444777000161\n"
       "infCTeNorm.rodo.valePed[0].nCompra=NC1\ninfCTeNorm.rodo.valePed[0].CNPJPg=11222333000181\n"
       "infCTeNorm.rodo.valePed[0].vValePed=12.3\ninfCTeNorm.rodo.veic#=1\n"
       "infCTeNorm.rodo.veic[0].cInt=V1\ninfCTeNorm.rodo.veic[0].RENAVAM=123456789\n"
       "infCTeNorm.rodo.veic[0].placa=ABC1234\ninfCTeNorm.rodo.veic[0].tara=8000\n"
       "infCTeNorm.rodo.veic[0].capKG=20000\ninfCTeNorm.rodo.veic[0].capM3=60\n"
       "infCTeNorm.rodo.veic[0].tpProp=1\ninfCTeNorm.rodo.veic[0].tpVeic=1\n"
       "infCTeNorm.rodo.veic[0].tpRod=3\ninfCTeNorm.rodo.veic[0].tpCar=2\n"
       "infCTeNorm.rodo.veic[0].UF=SP\ninfCTeNorm.rodo.veic[0].Prop.CNPJCPF=12345678909\n"
       "infCTeNorm.rodo.veic[0].Prop.RNTRC=87654321\ninfCTeNorm.rodo.veic[0].Prop.xNome=DONO\n"
       "infCTeNorm.rodo.veic[0].Prop.IE=ISENTO\ninfCTeNorm.rodo.veic[0].Prop.UF=MG\n"
       "infCTeNorm.rodo.veic[0].Prop.tpProp=1\ninfCTeNorm.rodo.lacRodo#=1\n"
       "infCTeNorm.rodo.lacRodo[0].nLacre=LR1\ninfCTeNorm.rodo.moto#=1\n"
       "infCTeNorm.rodo.moto[0].xNome=MOTORISTA\ninfCTeNorm.rodo.moto[0].CPF=12345678909\n"},
      {"aereo de 2.00 com os codigos de um digito", "2.00",
       "<aereo><nMinu>1</nMinu><xLAgEmi>AGENCIA</xLAgEmi><IdT>ID1</IdT><tarifa><CL>M</CL>"
       "<vTar>1.50</vTar></tarifa><natCarga><cInfManu>1</cInfManu><cInfManu>99</cInfManu>"
       "<cIMP>ABC</cIMP></natCarga><peri><nONU>1</nONU></peri></aereo>",
       nullptr,
       "infCTeNorm.aereo.nMinu=1\ninfCTeNorm.aereo.xLAgEmi=AGENCIA\ninfCTeNorm.aereo.IdT=ID1\n"
       "infCTeNorm.aereo.tarifa.CL=M\ninfCTeNorm.aereo.tarifa.vTar=1.5\n"
       "infCTeNorm.aereo.natCarga.cinfManu#=2\n"
       "infCTeNorm.aereo.natCarga.cinfManu[0].nInfManu=0\n"
       "infCTeNorm.aereo.natCarga.cinfManu[1].nInfManu=15\n"
       "infCTeNorm.aereo.natCarga.cIMP=ABC\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // versaoModal repeats the layout of the document, which also gives the 4.00 rows exactly the
    // opening tag GrupoModal looks for.
    const std::string xml = Documento(c.versao, "<infCTeNorm><infModal versaoModal=\"" + c.versao +
                                                    "\">" + c.grupo + "</infModal></infCTeNorm>");
    if (c.esquema) EXPECT_EQ(ValidarNoEsquemaCTe(GrupoModal(xml), c.esquema), "");
    // Taking every line under infCTeNorm makes a field that lands in another modal group visible.
    // None of the expected texts has an ide.modal line, so reading a modal group must not set the
    // modal of ide. The peri inside the air group of 2.00 leaves no line either, unlike the one in
    // the 3.00 row of the test above.
    EXPECT_EQ(Linhas(Resumo(xml), {"infCTeNorm.", "ide.modal"}), c.esperado);
  }
}

// What the layouts read differently.
TEST(TCTeR, DiferencasEntreLeiautes) {
  // Two groups, each with both names of the key, tell apart which name and how many groups a
  // layout takes: 2.00 gives K2, 3.00 gives K3, and 4.00 gives the list K3 and Y3.
  const std::string comp =
      "<infCteComp><chave>K2</chave><chCTe>K3</chCTe></infCteComp>"
      "<infCteComp><chave>Y2</chave><chCTe>Y3</chCTe></infCteComp>";
  // Goes beyond ide to the tax group and the payer. forPag counts in 2.00 alone, while
  // indGlobalizado, indIEToma and toma count in 3.00 and 4.00; indIEToma 9 is printed as position
  // 2.
  const std::string ide =
      "<ide><forPag>1</forPag><indGlobalizado>1</indGlobalizado><indIEToma>9</indIEToma></ide>"
      "<imp><ICMS><ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN></ICMS></imp>"
      "<toma><xNome>T</xNome></toma>";
  // The earlier document also has its key under both names, K2 for 2.00 and K3 for the later
  // layouts. refCteAnu stands directly in infCteSub, where 2.00 does not take it.
  const std::string anterior =
      "<infCTeNorm><docAnt><emiDocAnt><idDocAnt><idDocAntEle><chave>K2</chave><chCTe>K3</chCTe>"
      "</idDocAntEle></idDocAnt></emiDocAnt></docAnt><infCteSub><refCteAnu>R</refCteAnu>"
      "</infCteSub></infCTeNorm>";
  // One list serves all the rows, so a field that a layout must ignore is still looked for and
  // would show as an extra line.
  const std::vector<std::string> prefixos = {
      "ide.forPag",
      "ide.indGlobalizado",
      "ide.indIEToma",
      "imp.ICMS",
      "toma.",
      "infCteComp",
      "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0]",
      "infCTeNorm.infCteSub.ref"};
  const struct {
    const char* name;
    std::string versao;
    std::string esperado;
  } casos[] = {
      {"2.00", "2.00",
       "ide.forPag=1\nimp.ICMS.SituTrib=16\nimp.ICMS.ICMSSN.indSN=1\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chave=K2\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chCTe=\ninfCteComp.chave=K2\n"},
      {"3.00", "3.00",
       "ide.indGlobalizado=0\nide.indIEToma=2\ntoma.xNome=T\nimp.ICMS.SituTrib=16\n"
       "imp.ICMS.ICMSSN.CST=14\nimp.ICMS.ICMSSN.indSN=1\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chave=\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chCTe=K3\n"
       "infCTeNorm.infCteSub.refCteAnu=R\ninfCteComp.chave=K3\n"},
      {"4.00", "4.00",
       "ide.indGlobalizado=0\nide.indIEToma=2\ntoma.xNome=T\nimp.ICMS.SituTrib=16\n"
       "imp.ICMS.ICMSSN.CST=14\nimp.ICMS.ICMSSN.indSN=1\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chave=\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chCTe=K3\n"
       "infCTeNorm.infCteSub.refCteAnu=R\ninfCteComp10#=2\ninfCteComp10[0].chCTe=K3\n"
       "infCteComp10[1].chCTe=Y3\n"},
      // no layout of its own: read as 2.00, as the writer writes it
      {"3.10", "3.10",
       "ide.forPag=1\nimp.ICMS.SituTrib=16\nimp.ICMS.ICMSSN.indSN=1\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chave=K2\n"
       "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chCTe=\ninfCteComp.chave=K2\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // The body is the same in each row and only versao changes, so a difference between the
    // results comes from the layout alone.
    EXPECT_EQ(Linhas(Resumo(Documento(c.versao, ide + anterior + comp)), prefixos), c.esperado);
  }
}

TEST(TCTeR, VersaoDoInfCteEmQualquerForma) {
  // The number and the layout are separate results: 3.10 and 1.04 are kept as numbers but both
  // read as ve200. A decimal comma and surrounding blanks are accepted, so 3,00 and a padded 3
  // both give ve300.
  const struct {
    const char* versao;
    TVersaoCTe esperada;
    double numero;
  } casos[] = {
      {"4.00", TVersaoCTe::ve400, 4},   {"3,00", TVersaoCTe::ve300, 3},
      {" 3 ", TVersaoCTe::ve300, 3},    {"2.00", TVersaoCTe::ve200, 2},
      {"3.10", TVersaoCTe::ve200, 3.1}, {"1.04", TVersaoCTe::ve200, 1.04},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    TCTe documento;
    TCTeR r(documento);
    // The envelope's versao comes first and is not the document's.
    r.Leitor.Arquivo = "<cteProc versao=\"9.99\">" + Documento(c.versao, "") + "</cteProc>";
    ASSERT_TRUE(r.LerXml());
    // A new reader already starts with ve200, so in the rows expecting that layout it is the
    // number checked next that shows versao was really read.
    EXPECT_EQ(r.VersaoDF, c.esperada);
    // Compared exactly, so the reader must arrive at the very double the compiler makes of the
    // literal, as with 3.1.
    EXPECT_EQ(documento.infCTe.versao, c.numero);
  }
}

// ---------------------------------------------------------------------------------------------
// Values and codes

TEST(TCTeR, ValoresECodigos) {
  // Shows how forgiving each kind of value is. Decimals never raise here: 1.234,56 gives 1234.56,
  // 12,5 gives 12.5 and abc gives 0. Dates keep the clock of the text and drop the offset, so
  // 10:20:30-03:00 stays 10:20:30, and missing seconds become 00. A time without a date is printed
  // on 1899-12-30.
  const struct {
    const char* name;
    // Placed inside infCte as it stands, except that the QR-code row closes infCte first to get
    // out of it.
    std::string corpo;
    std::vector<std::string> prefixos;
    // A code must match exactly apart from blanks around it: a padded 1 counts for retira, but 02
    // is not tpAmb 2 and leaves the first value. For ICMS, CST 41 is position 6 and CST 60
    // position 10. With two groups present both keep their fields and SituTrib follows the last,
    // while an ICMS00 holding CST 90 leaves nothing at all, not even its vBC.
    std::string esperado;
  } casos[] = {
      {"entidade escapada duas vezes fica escapada uma",
       "<emit><xNome>A &amp;lt; B &amp;amp; C</xNome></emit>",
       {"emit.xNome"},
       "emit.xNome=A &lt; B &amp; C\n"},
      {"referencias de caracteres e CDATA",
       "<emit><xNome>&#65;&#x42; <![CDATA[<C> & D]]></xNome></emit>",
       {"emit.xNome"},
       "emit.xNome=AB <C> & D\n"},
      {"data e hora mantem a hora do documento",
       "<ide><dhEmi>2023-09-15T10:20:30-03:00</dhEmi><dhCont>2023-09-15T10:20</dhCont></ide>",
       {"ide.dh"},
       "ide.dhEmi=2023-09-15T10:20:30\nide.dhCont=2023-09-15T10:20:00\n"},
      {"codigos desconhecidos dao o primeiro valor",
       "<ide><tpAmb>7</tpAmb><modal>09</modal><tpCTe>x</tpCTe><tpServ>5</tpServ></ide>",
       {"ide.tpAmb", "ide.modal", "ide.tpCTe", "ide.tpServ"},
       ""},
      {"codigo com zeros e caixa diferente nao e outro codigo",
       "<ide><tpAmb>02</tpAmb><retira> 1 </retira></ide><emit><CRT>3</CRT></emit>",
       {"ide.tpAmb", "ide.retira", "emit.CRT"},
       "ide.retira=1\nemit.CRT=3\n"},
      {"inteiros com sinal e zeros",
       "<ide><cUF>+35</cUF><nCT>007</nCT><serie>0</serie></ide>",
       {"ide.cUF", "ide.nCT", "ide.serie"},
       "ide.cUF=35\nide.nCT=7\n"},
      {"decimais com virgula e separadores",
       "<vPrest><vTPrest>1.234,56</vTPrest><vRec>12,5</vRec><Comp><xNome>X</xNome>"
       "<vComp>abc</vComp></Comp></vPrest>",
       {"vPrest."},
       "vPrest.vTPrest=1234.56\nvPrest.vRec=12.5\nvPrest.Comp#=1\nvPrest.Comp[0].xNome=X\n"
       "vPrest.Comp[0].vComp=0\n"},
      {"unidades de medida dos extremos",
       "<infCTeNorm><infCarga><infQ><cUnid>00</cUnid></infQ><infQ><cUnid>5</cUnid></infQ>"
       "</infCarga></infCTeNorm>",
       {"infCTeNorm.infCarga.infQ[0].cUnid", "infCTeNorm.infCarga.infQ[1].cUnid"},
       "infCTeNorm.infCarga.infQ[0].cUnid=0\ninfCTeNorm.infCarga.infQ[1].cUnid=5\n"},
      {"ICMS de um CST que o grupo nao representa nao conta",
       "<imp><ICMS><ICMS00><CST>90</CST><vBC>1</vBC></ICMS00><ICMS45><CST>45</CST></ICMS45>"
       "</ICMS></imp>",
       {"imp.ICMS"},
       ""},
      {"de dois grupos de ICMS vale o ultimo que conta",
       "<imp><ICMS><ICMS20><CST>20</CST><vBC>1</vBC></ICMS20><ICMS60><CST>60</CST>"
       "<vCred>2</vCred></ICMS60></ICMS></imp>",
       {"imp.ICMS"},
       "imp.ICMS.SituTrib=10\nimp.ICMS.ICMS20.CST=3\nimp.ICMS.ICMS20.vBC=1\n"
       "imp.ICMS.ICMS60.CST=10\nimp.ICMS.ICMS60.vCred=2\n"},
      {"ICMS45 com CST 41",
       "<imp><ICMS><ICMS45><CST>41</CST></ICMS45></ICMS></imp>",
       {"imp.ICMS"},
       "imp.ICMS.SituTrib=6\nimp.ICMS.ICMS45.CST=6\n"},
      {"observacoes com o atributo escrito de qualquer forma",
       "<compl><ObsCont  xCampo = 'A &amp; B' ><xTexto>1</xTexto></ObsCont>"
       "<ObsCont outro=\"x\" xCampo=\"C\"><xTexto>2</xTexto></ObsCont>"
       "<ObsCont><xTexto>3</xTexto></ObsCont>"
       "<cte:ObsFisco xmlns:cte=\"http://www.portalfiscal.inf.br/cte\" xCampo=\"D\">"
       "<cte:xTexto>4</cte:xTexto></cte:ObsFisco></compl>",
       {"Compl.Obs"},
       "Compl.ObsCont#=3\nCompl.ObsCont[0].xCampo=A & B\nCompl.ObsCont[0].xTexto=1\n"
       "Compl.ObsCont[1].xCampo=C\nCompl.ObsCont[1].xTexto=2\nCompl.ObsCont[2].xCampo=\n"
       "Compl.ObsCont[2].xTexto=3\nCompl.ObsFisco#=1\nCompl.ObsFisco[0].xCampo=D\n"
       "Compl.ObsFisco[0].xTexto=4\n"},
      {"entrega com data de 3 codigos e horario fixo",
       "<compl><Entrega><comData><tpPer>3</tpPer><dProg>2024-02-01</dProg></comData><comHora>"
       "<tpHor>3</tpHor><hProg>23:59:59</hProg></comHora></Entrega></compl>",
       {"Compl.Entrega"},
       "Compl.Entrega.TipoData=1\nCompl.Entrega.TipoHora=1\nCompl.Entrega.comData.tpPer=3\n"
       "Compl.Entrega.comData.dProg=2024-02-01T00:00:00\nCompl.Entrega.comHora.tpHor=3\n"
       "Compl.Entrega.comHora.hProg=1899-12-30T23:59:59\n"},
      {"sem entrega nao ha prazo",
       "<compl><xObs>X</xObs></compl>",
       {"Compl.Entrega"},
       "Compl.Entrega.TipoData=5\nCompl.Entrega.TipoHora=5\n"},
      {"QR code com marcas CDATA escapadas",
       "</infCte><infCTeSupl><qrCodCTe>&lt;![CDATA[https://q?chCTe=1&amp;tpAmb=2]]&gt;"
       "</qrCodCTe></infCTeSupl><infCte>",
       {"infCTeSupl"},
       "infCTeSupl.qrCodCTe=https://q?chCTe=1&tpAmb=2\n"},
      {"tomador de GTV-e no grupo toma",
       "<ide><toma><toma>2</toma></toma></ide>",
       {"ide.toma"},
       "ide.toma03.Toma=2\n"},
      {"percurso na ordem do documento",
       "<ide><infPercurso><UFPer>MG</UFPer></infPercurso><infPercurso><UFPer>RJ</UFPer>"
       "</infPercurso><infPercurso><UFPer>ES</UFPer></infPercurso></ide>",
       {"ide.infPercurso"},
       "ide.infPercurso#=3\nide.infPercurso[0].UFPer=MG\nide.infPercurso[1].UFPer=RJ\n"
       "ide.infPercurso[2].UFPer=ES\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // The QR-code row closes infCte itself to reach the document's own groups.
    std::string xml = Documento("4.00", c.corpo);
    // That row opens infCte once more at its end to balance the closing tag Documento adds, which
    // leaves an empty second infCte to be removed here. The plain replacement is used because
    // Substituir would report a failure in the other rows, where there is nothing to remove. The
    // real infCte has attributes and so does not match.
    xml = SubstituirTexto(xml, "<infCte></infCte>", "");
    EXPECT_EQ(Linhas(Resumo(xml), c.prefixos), c.esperado);
  }
}

// ---------------------------------------------------------------------------------------------
// Texts that cannot be read: a clear error, and the document as it was

TEST(TCTeR, TextoQueNaoSeLeDeixaODocumentoComoEstava) {
  // A complete document that reads well, so that nearly every row below fails for the one thing it
  // changes in it.
  const std::string base = LerFixtureCTe("leitor_cteProc_v4.00.xml");
  const struct {
    const char* name;
    // The whole message, with the offending text at its end as the reader saw it. For the missing
    // cUnid that text is empty and the message ends in a blank. The CDATA row expects the decoded
    // characters, not the CDATA marks.
    std::string xml, erro;
  } casos[] = {
      {"sem documento", "<cteProc><protCTe/></cteProc>", "Não encontrei o atributo: Id"},
      {"uma NF-e", "<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"/></NFe>",
       "Não encontrei o atributo: Id"},
      {"Id sem digitos", Substituir(base, std::string("Id=\"CTe") + kChave + "\"", "Id=\"CTe-\""),
       "Não encontrei o atributo: Id"},
      {"sem versao", Substituir(base, "<infCte versao=\"4.00\"", "<infCte"),
       "Não encontrei o atributo: versao"},
      {"versao vazia", Substituir(base, "<infCte versao=\"4.00\"", "<infCte versao=\"\""),
       "Não encontrei o atributo: versao"},
      {"versao que nao e numero",
       Substituir(base, "<infCte versao=\"4.00\"", "<infCte versao=\"4a\""),
       "Não encontrei o atributo: versao"},
      {"data impossivel", Substituir(base, "2024-01-15T10:20:30-03:00", "2024-02-30T10:20:30"),
       "Tag <DHEMI> com conteúdo inválido. 2024-02-30T10:20:30"},
      {"data com letras",
       Substituir(base, "<dProg>2024-01-20</dProg>", "<dProg>2024-AB-20</dProg>"),
       "Tag <DPROG> com conteúdo inválido. 2024-AB-20"},
      {"inteiro com ponto", Substituir(base, "<nCT>1001</nCT>", "<nCT>10.01</nCT>"),
       "Tag <NCT> com conteúdo inválido. 10.01"},
      {"inteiro grande demais", Substituir(base, "<nCT>1001</nCT>", "<nCT>99999999999</nCT>"),
       "Tag <NCT> com conteúdo inválido. 99999999999"},
      {"inteiro com marcas num CDATA",
       Substituir(base, "<nCT>1001</nCT>", "<nCT><![CDATA[1</nCT>]]></nCT>"),
       "Tag <NCT> com conteúdo inválido. 1</nCT>"},
      {"unidade de medida fora da tabela",
       Substituir(base, "<cUnid>03</cUnid>", "<cUnid>07</cUnid>"),
       "Tag <CUNID> com conteúdo inválido. 07"},
      {"unidade de medida negativa", Substituir(base, "<cUnid>03</cUnid>", "<cUnid>-1</cUnid>"),
       "Tag <CUNID> com conteúdo inválido. -1"},
      {"unidade de medida ausente", Substituir(base, "<cUnid>03</cUnid>", ""),
       "Tag <CUNID> com conteúdo inválido. "},
      {"hora sem segundos", Substituir(base, "<hIni>08:00:00</hIni>", "<hIni>08:00</hIni>"),
       "Tag <HINI> com conteúdo inválido. 08:00"},
      {"hora com outro separador",
       Substituir(base, "<hIni>08:00:00</hIni>", "<hIni>08.00.00</hIni>"),
       "Tag <HINI> com conteúdo inválido. 08.00.00"},
      {"hora que nao existe", Substituir(base, "<hFim>17:30:00</hFim>", "<hFim>24:00:00</hFim>"),
       "Tag <HFIM> com conteúdo inválido. 24:00:00"},
      {"DOCTYPE", "<!DOCTYPE CTe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + base.substr(39),
       "Erro ao ler o XML: declaração DOCTYPE não é permitida"},
  };
  TCTe documento;
  // The bound document is filled from a CT-e OS, which differs from the CT-e being broken, so
  // groups copied over before the error would change the dump.
  Ler(documento, LerFixtureCTe("leitor_cteOSProc_v4.00.xml"));
  // The full dump and not the summary, so that a change in any dumped field is noticed.
  const std::string antes = DespejarCTe(documento);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // The same document is bound for row after row and is not reset, so damage done by one row
    // stays visible in those that follow.
    EXPECT_EQ(Erro(documento, c.xml), c.erro);
    // Compared as a plain condition so that a failure prints one short line instead of two
    // complete dumps.
    EXPECT_TRUE(DespejarCTe(documento) == antes) << "the document changed";
  }
}

// A text cut anywhere is not XML: the parser's message, never half a document.
TEST(TCTeR, TextoCortadoERecusado) {
  const std::string base = LerFixtureCTe("leitor_cteProc_v4.00.xml");
  TCTe documento;
  Ler(documento, LerFixtureCTe("leitor_GTVeProc_v4.00.xml"));
  const std::string antes = DespejarCTe(documento);
  // the bare document without its envelope's end is cut too
  for (std::size_t corte = 1; corte < base.size() - 12; corte += 97) {
    SCOPED_TRACE(corte);
    const std::string erro = Erro(documento, base.substr(0, corte));
    // Only the beginning is fixed, because the rest of the message depends on where the text
    // breaks off. Erro still requires both ways of reading to give the same full message.
    EXPECT_EQ(erro.rfind("Erro ao ler o XML: ", 0), 0u) << erro;
  }
  // One check after the loop is enough, since the document is never reset between the cuts and a
  // change made by one of them would remain.
  EXPECT_TRUE(DespejarCTe(documento) == antes) << "the document changed";
  // Two documents in one text, as a careless split would hand them over, are not one.
  EXPECT_EQ(Erro(documento, base + base.substr(39)).rfind("Erro ao ler o XML: ", 0), 0u);
}

// ---------------------------------------------------------------------------------------------
// The reader sees what XML says: legal markup anywhere reads as the same document written plainly

TEST(TCTeR, MarcacaoXmlLegalLeComoODocumentoEscritoSimples) {
  const std::string base = LerFixtureCTe("leitor_cteProc_v4.00.xml");
  // Starts from the untouched base each time, so replacements do not add up from row to row. The
  // namespace row needs two, for the opening and the closing tag, and therefore wraps a second
  // replacement around this one.
  const auto trocar = [&](const std::string& de, const std::string& para) {
    return Substituir(base, de, para);
  };
  const struct {
    const char* name;
    // `simples` says the same thing without the special markup. It is the base itself where the
    // markup must vanish, as with 10 and 01 around a processing instruction giving 1001, and a
    // version with escaped characters where a CDATA section carries text.
    std::string simples, marcada;
  } casos[] = {
      {"CDATA com marcas de outro campo no nome",
       trocar("<xNome>TRANSPORTADORA TESTE LTDA</xNome>",
              "<xNome>X&lt;/xNome&gt;&lt;CNPJ&gt;99&lt;/CNPJ&gt;</xNome>"),
       trocar("<xNome>TRANSPORTADORA TESTE LTDA</xNome>",
              "<xNome><![CDATA[X</xNome><CNPJ>99</CNPJ>]]></xNome>")},
      {"CDATA com o fim do grupo e um protocolo",
       trocar("<xObs>CARGA &lt;FRAGIL&gt; - MANUSEAR COM CUIDADO</xObs>",
              "<xObs>&lt;/compl&gt;&lt;protCTe&gt;&lt;nProt&gt;9&lt;/nProt&gt;&lt;/protCTe&gt;"
              "</xObs>"),
       trocar("<xObs>CARGA &lt;FRAGIL&gt; - MANUSEAR COM CUIDADO</xObs>",
              "<xObs><![CDATA[</compl><protCTe><nProt>9</nProt></protCTe>]]></xObs>")},
      {"CDATA e texto juntos", trocar("<xFant>TRANSTESTE</xFant>", "<xFant>A &amp; B</xFant>"),
       trocar("<xFant>TRANSTESTE</xFant>", "<xFant>A &amp;<![CDATA[ B]]></xFant>")},
      {"comentario dentro de um valor", base,
       trocar("<xFant>TRANSTESTE</xFant>", "<xFant>TRANS<!-- <xFant>X</xFant> -->TESTE</xFant>")},
      {"comentario com um item da lista", base,
       trocar("<autXML>", "<!-- <autXML><CNPJ>1</CNPJ></autXML> --><autXML>")},
      {"comentario com outro protocolo antes do verdadeiro", base,
       trocar("<protCTe versao=\"4.00\">",
              "<!-- " + Protocolo(kChave, "1") + " -->" + "<protCTe versao=\"4.00\">")},
      {"comentario com um grupo modal", base,
       trocar("<rodo>", "<!-- <aquav><xNavio>N</xNavio></aquav> --><rodo>")},
      {"instrucao de processamento com tags", base,
       trocar("<emit>", "<?tessaly <emit><CNPJ>1</CNPJ></emit>?><emit>")},
      {"instrucao dentro de um valor", base, trocar("<nCT>1001</nCT>", "<nCT>10<?x 5?>01</nCT>")},
      {"CDATA num numero", base, trocar("<nCT>1001</nCT>", "<nCT><![CDATA[1001]]></nCT>")},
      {"prefixo de namespace", base,
       SubstituirTexto(trocar("<protCTe versao=\"4.00\">",
                              "<p:protCTe xmlns:p=\"http://www.portalfiscal.inf.br/cte\" "
                              "versao=\"4.00\">"),
                       "</protCTe>", "</p:protCTe>")},
      {"referencias de caracteres em vez de letras", base,
       trocar("<xNome>TRANSPORTADORA TESTE LTDA</xNome>",
              "<xNome>&#84;RANSPORTADORA&#x20;TESTE LTDA</xNome>")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TCTe simples, marcada;
    Ler(simples, c.simples);
    Ler(marcada, c.marcada);
    // Compares everything, so a comment or CDATA section that disturbs a field far from where it
    // stands is noticed as well.
    EXPECT_EQ(DespejarCTe(marcada), DespejarCTe(simples));
  }
  // The table only shows that two spellings agree, and both could be wrong alike. Here the values
  // themselves are checked: the marks stay part of the name, and the CNPJ is the issuer's own and
  // not the 99 written inside the CDATA section.
  TCTe d;
  Ler(d, trocar("<xNome>TRANSPORTADORA TESTE LTDA</xNome>",
                "<xNome><![CDATA[X</xNome><CNPJ>99</CNPJ>]]></xNome>"));
  EXPECT_EQ(d.emit.xNome, "X</xNome><CNPJ>99</CNPJ>");
  EXPECT_EQ(d.emit.CNPJ, "11222333000181");
}

// ---------------------------------------------------------------------------------------------
// Each read a new document

TEST(TCTeR, CadaLeituraComecaDeUmDocumentoNovo) {
  const std::string completo = LerFixtureCTe("leitor_cteProc_v4.00.xml");
  // Of another layout and with hardly any content, so almost every field the full document fills
  // has to go back to its default.
  const std::string simples = Documento("3.00", "<ide><nCT>5</nCT></ide>");
  TCTe esperado;
  // Read into a new document, this is the measure for both cases below.
  Ler(esperado, simples);

  // After a full document, and over a tree with every field filled, the second read leaves
  // nothing of before, but for the inputs of the processed-file builder.
  TCTe lido;
  Ler(lido, completo);
  // Ler makes a new reader each time, so what is tested is the reuse of the document, not of the
  // reader.
  Ler(lido, simples);
  EXPECT_EQ(DespejarCTe(lido), DespejarCTe(esperado));

  TCTe cheio;
  // Filled by code and not by a read, so it also has values in the builder's inputs, which a read
  // does not supply.
  PreencherCTeCompleto(cheio);
  Ler(cheio, simples);
  // These six are the members a read must not touch. They are copied into the expected document so
  // that the full comparison can cover all the rest, and a further input of that kind would have
  // to be added here.
  esperado.procCTe.PathCTe = cheio.procCTe.PathCTe;
  esperado.procCTe.PathRetConsReciCTe = cheio.procCTe.PathRetConsReciCTe;
  esperado.procCTe.PathRetConsSitCTe = cheio.procCTe.PathRetConsSitCTe;
  esperado.procCTe.Versao = cheio.procCTe.Versao;
  esperado.procCTe.XML_CTe = cheio.procCTe.XML_CTe;
  esperado.procCTe.XML_prot = cheio.procCTe.XML_prot;
  EXPECT_EQ(DespejarCTe(cheio), DespejarCTe(esperado));
  // The copies above are taken after the read, so the comparison would hold even if the reader had
  // cleared them. This check shows that PathCTe survived.
  EXPECT_FALSE(cheio.procCTe.PathCTe.empty());
}

}  // namespace
}  // namespace cte
