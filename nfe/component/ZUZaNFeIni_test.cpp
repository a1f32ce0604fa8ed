// The INI form of a note: the writer's fixtures carried through INI and back to the same XML, the
// older keys, the presence tests, escapes, list limits, unknown codes and the entry points.
#include "nfe/component/ZUZaNFeIni.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "nfe/model/pcnNFeW.h"
#include "nfe/model/testsupport/NFeCasosEscritor.h"
#include "nfe/model/testsupport/NFeExemplo.h"

namespace {

// Amounts are built from text with a dot as decimal mark, so an expected value such as 0.54 does
// not pass through a binary double before it is compared.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// The note is taken by non-const reference because generating the XML also changes it: the Id is
// computed on the way, and the INI writer depends on that Id.
std::string Xml(TNFe& n) {
  TNFeW W(n);
  W.GerarXml();
  return W.Gerador.ArquivoFormatoXML;
}

// A note with a valid Id: the XML generation computes it.
void ComChave(TNFe& n) { Xml(n); }

// Turns the outcome of a reading into text: the exception's message, or an empty string when
// nothing was thrown. Tests compare that text directly, so a failed reading shows its reason in
// the test output.
std::string Ler(TNFe& n, const std::string& ini) {
  try {
    // The bool result is dropped here; a return of false without an exception would look like
    // success to the callers.
    LerNFeIniTexto(n, ini);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The lines of a section as written, "key=value" each; empty when the section is absent.
std::vector<std::string> Secao(const std::string& ini, const std::string& nome) {
  std::vector<std::string> r;
  // The header must match exactly, capitals and zero padding included, and must be followed by
  // CRLF. A test that asks for a section under another spelling gets an empty list.
  const std::string cab = "[" + nome + "]\r\n";
  std::size_t p = ini.find(cab);
  if (p == std::string::npos) return r;
  p += cab.size();
  // At each turn p stands at the start of a line, so only a bracket in the first column ends the
  // section; one inside a value does not.
  while (p < ini.size() && ini[p] != '[') {
    // Every line, the last one included, must end in CRLF: the step to the next line is f + 2 and
    // has no branch for a missing line end.
    const std::size_t f = ini.find("\r\n", p);
    r.push_back(ini.substr(p, f - p));
    p = f + 2;
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// Round trip of the writer's fixtures

struct TCasoIda {
  std::string name;
  std::function<void(TNFe&)> preencher;
};

std::vector<TCasoIda> Fixtures() {
  std::vector<TCasoIda> r;
  for (const TCasoEsquema& c : CasosDoEsquema()) {
    // The lambda takes its own copy of the preparation step, since it is called long after this
    // loop and the list it walks have gone.
    auto prep = c.preparar;
    r.push_back({c.name, [prep](TNFe& n) {
                   // The common document comes first and the case then alters it; in the other
                   // order the base values could overwrite what the case sets.
                   PreencherDocumento(n);
                   prep(n);
                 }});
  }
  // These three functions are stored as they are, without PreencherDocumento before them, because
  // each one fills a note by itself.
  r.push_back({"golden 3.10", PreencherDocumentoGolden310});
  r.push_back({"golden 2.00", PreencherDocumentoGolden200});
  r.push_back({"exemplo do leitor", PreencherNFeExemplo});
  return r;
}

// Each note goes from A to XML and INI, from the INI into an empty B, and from B to XML and INI
// again. Comparing whole texts means that a field lost by either the writer or the reader shows up
// without a separate check for it.
TEST(ZUZaNFeIni, FixturesDoEscritorVoltamAoMesmoXML) {
  FixarFusoDosTestes();
  const std::vector<TCasoIda> casos = Fixtures();
  // The fixed count makes a change in the shared case list visible: 49 + 2 + 1 = 52. Adding a
  // schema case means raising this number.
  EXPECT_EQ(casos.size(), 52u);  // the 49 schema cases, the two golden notes, the reader's note
  for (const TCasoIda& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe A;
    c.preencher(A);
    // This must run before GerarNFeIni, which refuses a note whose Id is not a valid key.
    const std::string xmlA = Xml(A);
    // Without the closing tag the XML would be incomplete, and the later comparison could pass on
    // two equally truncated texts.
    ASSERT_NE(xmlA.find("</infNFe>"), std::string::npos);
    const std::string ini = GerarNFeIni(A);

    TNFe B;
    ASSERT_TRUE(LerNFeIniTexto(B, ini));
    // Not part of the INI form: the signature (the note is signed after its XML is generated
    // anew) and the export detail that carries nothing.
    B.signature.Assign(A.signature);
    if (std::string(c.name) == "exportacao indireta") B.Det[0].Prod.detExport.New();
    EXPECT_EQ(Xml(B), xmlA);
    // and the text written again is the same text
    EXPECT_EQ(GerarNFeIni(B), ini);
  }
}

// Covers values that are checked field by field on the note read back, instead of through the XML
// as in the fixtures' round trip.
TEST(ZUZaNFeIni, OQueSoOFormatoIniLevaTambemVolta) {
  FixarFusoDosTestes();
  TNFe A;
  PreencherDocumento(A);
  A.Ide.NFref.New();  // a reference without data leaves no gap
  // Entry 0 is the blank one just added, so this reference has index 1 in A, and the two lines
  // after it address it that way. Once written and read it becomes index 0 in B.
  A.Ide.NFref.New().RefECF.modelo = TpcnECFModRef::ECFModRef2D;
  A.Ide.NFref[1].RefECF.nECF = "001";
  A.Ide.NFref[1].RefECF.nCOO = "000123";
  A.Ide.NFref.New().refCTe = "35200112345678000195570010000000011000000010";
  A.Ide.dhCont = TDateTime::EncodeDateTime(2020, 2, 3, 8, 7, 6);
  // Day 30/12/1899 is the zero day of TDateTime, so this value carries a time of day and no date.
  // It has to come back as 14:30 and not be taken for an empty date.
  A.Ide.hSaiEnt = TDateTime::EncodeDateTime(1899, 12, 30, 14, 30, 0);
  A.Dest.IM = "12345";
  A.Entrega.CNPJCPF = "11222333000181";
  A.Entrega.xNome = "LOJA";
  A.Entrega.CEP = 1001000;
  A.Entrega.cPais = 1058;
  A.Entrega.xPais = "BRASIL";
  A.Entrega.fone = "1133334444";
  A.Entrega.Email = "a@b.com";
  A.Entrega.IE = "ISENTO";
  A.compra.xPed = "PED-9";
  // With the payment entries cleared there is no numbered section left to hold the change, so it
  // is expected in a plain [pag] section.
  A.pag.Clear();
  A.pag.vTroco = D("2.5");
  A.Det[0].Imposto.ICMS.CST = TpcnCSTIcms::cstPart90;
  A.Det[0].Imposto.IPI.CST = TpcnCstIpi::ipi53;
  A.Det[0].Imposto.IPI.cEnq = "301";
  TmedCollectionItem& m = A.Det[0].Prod.med.New();
  m.nLote = "L9";
  m.cProdANVISA = "1234567890123";
  A.Det[0].Prod.detExport.New().nDraw = "20200000001";
  // In memory the text holds a real line break, a backslash followed by x41, and a blank at the
  // end. The backslash has to be escaped too: written as it is, the reader would decode \x41 to
  // the letter A.
  A.InfAdic.infCpl = "linha 1\r\nlinha 2 \\x41 ";
  // Blanks around a value are trimmed on reading, so the outer two must travel escaped while the
  // inner one can stay as it is.
  A.Emit.xFant = " com brancos ";
  ComChave(A);
  const std::string ini = GerarNFeIni(A);
  EXPECT_EQ(Secao(ini, "pag"), std::vector<std::string>{"vTroco=2,5"});
  // what the line format would lose travels escaped
  EXPECT_EQ(Secao(ini, "DadosAdicionais")[1], "infCpl=linha 1\\x0D\\x0Alinha 2 \\x5Cx41\\x20");
  EXPECT_EQ(Secao(ini, "Emitente")[2], "xFant=\\x20com brancos\\x20");
  // The blank reference was skipped before numbering, so the second entry of A takes number 001.
  // The reader stops at the first missing number, and a gap here would hide every later reference.
  EXPECT_EQ(Secao(ini, "NFRef001"),
            (std::vector<std::string>{"Tipo=ECF", "modelo=2D", "nECF=001", "nCOO=000123"}));

  TNFe B;
  ASSERT_EQ(Ler(B, ini), "");
  // A fatal check, because the lines below index the list; a wrong count must stop the test before
  // that.
  ASSERT_EQ(B.Ide.NFref.Count(), 2);
  EXPECT_EQ(B.Ide.NFref[0].RefECF.modelo, TpcnECFModRef::ECFModRef2D);
  EXPECT_EQ(B.Ide.NFref[0].RefECF.nCOO, "000123");
  // Index 1 in B against index 2 in A: the blank first reference was not written, so the others
  // moved up by one.
  EXPECT_EQ(B.Ide.NFref[1].refCTe, A.Ide.NFref[2].refCTe);
  EXPECT_EQ(B.Ide.dhCont, A.Ide.dhCont);
  EXPECT_EQ(B.Ide.hSaiEnt, A.Ide.hSaiEnt);
  EXPECT_EQ(B.Dest.IM, "12345");
  EXPECT_EQ(B.Entrega.xNome, "LOJA");
  EXPECT_EQ(B.Entrega.CEP, 1001000);
  EXPECT_EQ(B.Entrega.fone, "1133334444");
  EXPECT_EQ(B.Entrega.Email, "a@b.com");
  EXPECT_EQ(B.Entrega.IE, "ISENTO");
  EXPECT_EQ(B.compra.xPed, "PED-9");
  EXPECT_EQ(B.pag.Count(), 0);
  EXPECT_EQ(B.pag.vTroco, D("2.5"));
  EXPECT_EQ(B.Det[0].Imposto.ICMS.CST, TpcnCSTIcms::cstPart90);
  EXPECT_EQ(B.Det[0].Imposto.IPI.CST, TpcnCstIpi::ipi53);
  EXPECT_EQ(B.Det[0].Imposto.IPI.cEnq, "301");
  ASSERT_EQ(B.Det[0].Prod.med.Count(), 1);
  EXPECT_EQ(B.Det[0].Prod.med[0].cProdANVISA, "1234567890123");
  ASSERT_EQ(B.Det[0].Prod.detExport.Count(), 1);
  EXPECT_EQ(B.Det[0].Prod.detExport[0].nDraw, "20200000001");
  EXPECT_EQ(B.InfAdic.infCpl, A.InfAdic.infCpl);
  EXPECT_EQ(B.Emit.xFant, " com brancos ");
}

// In each of four lists a first entry without its key field is followed by a complete one. The
// writer has to drop the incomplete entry and number the rest without a gap: ABC1234, second in A,
// becomes Reboque001. Otherwise the reader would end the list at the incomplete section.
TEST(ZUZaNFeIni, EntradaSemCampoChaveNaoEscondeAsSeguintes) {
  TNFe A;
  PreencherDocumento(A);
  A.Transp.Reboque.New().UF = "SP";  // no plate
  A.Transp.Reboque.New().placa = "ABC1234";
  // The value alone does not keep this entry; the number is the field that decides, so the
  // instalment is dropped together with its amount.
  A.Cobr.Dup.New().vDup = 1;  // no number
  A.Cobr.Dup.New().nDup = "002";
  A.Det[0].Prod.arma.New().descr = "SEM SERIE";
  A.Det[0].Prod.arma.New().nSerie = "S2";
  A.InfAdic.obsCont.New().xTexto = "sem campo";
  A.InfAdic.obsCont.New().xCampo = "C2";
  ComChave(A);
  const std::string ini = GerarNFeIni(A);
  // Within a section that is written, empty fields still get their line, as UF= and RNTC= show.
  EXPECT_EQ(Secao(ini, "Reboque001"), (std::vector<std::string>{"placa=ABC1234", "UF=", "RNTC="}));
  EXPECT_TRUE(Secao(ini, "Reboque002").empty());
  TNFe B;
  ASSERT_EQ(Ler(B, ini), "");
  ASSERT_EQ(B.Transp.Reboque.Count(), 1);
  EXPECT_EQ(B.Transp.Reboque[0].placa, "ABC1234");
  ASSERT_EQ(B.Cobr.Dup.Count(), 1);
  EXPECT_EQ(B.Cobr.Dup[0].nDup, "002");
  ASSERT_EQ(B.Det[0].Prod.arma.Count(), 1);
  EXPECT_EQ(B.Det[0].Prod.arma[0].nSerie, "S2");
  ASSERT_EQ(B.InfAdic.obsCont.Count(), 1);
  EXPECT_EQ(B.InfAdic.obsCont[0].xCampo, "C2");
}

// This medicine is written without a cProdANVISA key, so the reader has to recognise the section
// by its batch, nLote.
TEST(ZUZaNFeIni, MedicamentoDeLeiauteAnteriorVoltaPeloLote) {
  TNFe A;
  PreencherDocumentoGolden310(A);
  ComChave(A);
  const std::string ini = GerarNFeIni(A);
  // The six digits are two counters of three: item 002, medicine 001. Dates are day first, and
  // decimals take a comma with no trailing zeros.
  EXPECT_EQ(Secao(ini, "Medicamento002001"),
            (std::vector<std::string>{"nLote=L1", "qLote=2", "dFab=01/05/2019", "dVal=01/05/2021",
                                      "vPMC=35,9"}));
  TNFe B;
  ASSERT_EQ(Ler(B, ini), "");
  ASSERT_EQ(B.Det[1].Prod.med.Count(), 1);
  // Read day first, 01/05/2021 is 1 May; a month-first reading would give 5 January.
  EXPECT_EQ(B.Det[1].Prod.med[0].dVal, TDateTime::EncodeDate(2021, 5, 1));
}

// ---------------------------------------------------------------------------------------------
// The text written

TEST(ZUZaNFeIni, TextoEscritoTemFormatoFixoESemLinhasVazias) {
  TNFe A;
  PreencherDocumento(A);
  // Seven decimals and a value above one thousand show that a unit price is written with all its
  // decimals and no thousands separator.
  A.Det[0].Prod.vUnCom = D("1234.5678901");
  ComChave(A);
  const std::string ini = GerarNFeIni(A);
  EXPECT_EQ(ini.find("\r\n\r\n"), std::string::npos);
  // The section name stands in the very first eight characters, so nothing, not even a byte order
  // mark, may come before it.
  EXPECT_EQ(ini.substr(0, 8), "[infNFe]");
  const std::vector<std::string> inf = Secao(ini, "infNFe");
  ASSERT_EQ(inf.size(), 2u);
  EXPECT_EQ(inf[1], "Versao=4");
  const std::vector<std::string> ide = Secao(ini, "Identificacao");
  // Checking by position pins the order of the keys as well as their values; a key added earlier
  // in the section shifts these indexes.
  EXPECT_EQ(ide[7], "dhEmi=03/02/2020 09:15:00");
  // A zero date is written out in full instead of being left blank. The reader takes this same
  // text as no date, so the value survives the round trip.
  EXPECT_EQ(ide[8], "dhSaiEnt=30/12/1899 00:00:00");
  const std::vector<std::string> prod = Secao(ini, "Produto001");
  EXPECT_EQ(prod[15], "vUnCom=1234,5678901");
  EXPECT_EQ(prod[16], "vProd=100,25");
  // sections in the writer's order, each once
  std::vector<std::string> nomes;
  // The first header is found at position 0 by its bracket alone, the later ones by CRLF and
  // bracket, so a bracket inside a value is not counted as a section.
  for (std::size_t p = ini.find('['); p != std::string::npos; p = ini.find("\r\n[", p + 1)) {
    // After the first turn p points at the CR, two characters before the bracket, hence the p + 2.
    const std::size_t i = ini[p] == '[' ? p : p + 2;
    // Takes what lies between the brackets: for [Total] at i = 0 the closing bracket is at 6,
    // which gives five characters starting at 1.
    nomes.push_back(ini.substr(i + 1, ini.find(']', i) - i - 1));
  }
  EXPECT_EQ(nomes,
            (std::vector<std::string>{
                "infNFe",      "Identificacao",   "Emitente",      "Destinatario", "Produto001",
                "ICMS001",     "ICMSUFDEST001",   "PIS001",        "COFINS001",    "Total",
                "ISSQNtot",    "retTrib",         "Transportador", "Fatura",       "pag001",
                "infIntermed", "DadosAdicionais", "cana",          "infRespTec",   "procNFe"}));
}

TEST(ZUZaNFeIni, IdSemChaveValidaNaoEscreve) {
  TNFe A;
  // ComChave is deliberately not called, so the note has no computed Id and the writer must refuse
  // it.
  PreencherDocumento(A);
  struct Caso {
    const char* name;
    TpcnModeloDF modelo;
    const char* msg;
  } casos[] = {
      {"NF-e", TpcnModeloDF::moNFe, "NFe Inconsistente para gerar INI. Chave Inválida."},
      {"NFC-e", TpcnModeloDF::moNFCe, "NFCe Inconsistente para gerar INI. Chave Inválida."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFeIniConfig cfg;
    // The same note serves both cases, so it is the model in the configuration that decides
    // between NFe and NFCe in the message.
    cfg.ModeloDF = c.modelo;
    try {
      GerarNFeIni(A, cfg);
      ADD_FAILURE() << "sem exceção";
    } catch (const ENFeIniChaveInvalida& e) {
      EXPECT_EQ(std::string(e.what()), c.msg);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Reading hand-written INI

const char kCabecalho[] = "[Emitente]\nCNPJ=12345678000195\nUF=SP\ncMun=3550308\n";

// One hand-written text and the check to run on the note read from it. A fatal assertion inside
// conferir leaves only that lambda, so the remaining cases still run.
struct TCasoLeitura {
  const char* name;
  std::string ini;
  std::function<void(const TNFe&)> conferir;
};

TEST(ZUZaNFeIni, ChavesESecoesAntigasENomesEmQualquerCaixa) {
  const TCasoLeitura casos[] = {
      {"secao e chave em maiusculas", "[IDENTIFICACAO]\nNATOP=VENDA\n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "VENDA"); }},
      {"chaves descritivas da identificacao",
       "[ide]\nNaturezaOperacao=VENDA\nCodigo=123\nNumero=45\nEmissao=05/03/2024 08:09:10\n"
       "Tipo=0\nFinalidade=4\nFormaPag=1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "VENDA");
         EXPECT_EQ(n.Ide.cNF, 123);
         EXPECT_EQ(n.Ide.nNF, 45);
         EXPECT_EQ(n.Ide.dEmi, TDateTime::EncodeDateTime(2024, 3, 5, 8, 9, 10));
         EXPECT_EQ(n.Ide.tpNF, TpcnTipoNFe::tnEntrada);
         EXPECT_EQ(n.Ide.finNFe, TpcnFinalidadeNFe::fnDevolucao);
         EXPECT_EQ(n.Ide.indPag, TpcnIndicadorPagamento::ipPrazo);
       }},
      {"sem modelo a identificacao e de NFC-e, tpAmb e tpEmis da configuracao",
       "[Identificacao]\nnatOp=X\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.modelo, 65);
         EXPECT_EQ(n.Ide.serie, 1);
         EXPECT_EQ(n.Ide.tpAmb, TpcnTipoAmbiente::taHomologacao);
         EXPECT_EQ(n.Ide.tpEmis, TpcnTipoEmissao::teNormal);
         EXPECT_EQ(n.Ide.verProc, "ZUZaNFe");
         EXPECT_EQ(n.Ide.finNFe, TpcnFinalidadeNFe::fnNormal);
         // The text has no infNFe section, so the layout version comes from the default
         // configuration as well.
         EXPECT_EQ(n.infNFe.GetVersao(), 4.0);
       }},
      {"emitente antigo: cUF do estado e cMunFG da cidade",
       "[emit]\nCNPJ=12345678000195\nRazao=EMPRESA\nFantasia=EMP\nLogradouro=RUA\nNumero=10\n"
       "Bairro=CENTRO\nCidadeCod=3304557\nCidade=Rio\nUF=RJ\nPaisCod=1058\nPais=BRASIL\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Emit.CNPJCPF, "12345678000195");
         EXPECT_EQ(n.Emit.xNome, "EMPRESA");
         EXPECT_EQ(n.Emit.xFant, "EMP");
         EXPECT_EQ(n.Emit.EnderEmit.xLgr, "RUA");
         EXPECT_EQ(n.Emit.EnderEmit.nro, "10");
         EXPECT_EQ(n.Emit.EnderEmit.cMun, 3304557);
         // There is no identification section in this text; both values are derived from the
         // issuer's: RJ gives state code 33, and the issuer's city becomes the city of the taxable
         // event.
         EXPECT_EQ(n.Ide.cUF, 33);
         EXPECT_EQ(n.Ide.cMunFG, 3304557);
       }},
      {"produto, ICMS e totais pelos nomes antigos",
       "[det001]\nCodigo=P1\nDescricao=PROD\nUnidade=UN\nQuantidade=2\nValorUnitario=1,5\n"
       "ValorTotal=3\n[ICMS001]\nCST=00\nOrigem=1\nValorBase=3\nAliquota=18\nValor=0,54\n"
       "[Total]\nValorProduto=3\nValorNota=3\nBaseICMS=3\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 1);
         const TProd& p = n.Det[0].Prod;
         EXPECT_EQ(p.cProd, "P1");
         EXPECT_EQ(p.xProd, "PROD");
         EXPECT_EQ(p.uTrib, "UN");  // the taxable unit and values default to the commercial ones
         EXPECT_EQ(p.qTrib, 2);
         EXPECT_EQ(p.vUnTrib, D("1.5"));
         EXPECT_EQ(n.Det[0].Imposto.ICMS.orig, TpcnOrigemMercadoria::oeEstrangeiraImportacaoDireta);
         EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMS, D("0.54"));
         EXPECT_EQ(n.Total.ICMSTot.vNF, 3);
         EXPECT_EQ(n.Total.ICMSTot.vBC, 3);
       }},
      {"veiculo, IPI e ISSQN pelas chaves antigas",
       "[Produto001]\ncProd=A\n[veicProd001]\nChassi=9BW\nCM3=1600\nCMKG=1500\n"
       "[IPI001]\nCST=50\nCodigoEnquadramento=999\nValorBase=10\nAliquota=5\nValor=0,5\n"
       "[ISSQN001]\nValorBase=10\nMunicipioFatoGerador=3550308\nCodigoServico=14.01\n",
       [](const TNFe& n) {
         const TDetCollectionItem& d = n.Det[0];
         EXPECT_EQ(d.Prod.veicProd.Cilin, "1600");
         EXPECT_EQ(d.Prod.veicProd.CMT, "1500");
         // The text has no key for the operation type, and the reader then settles on toOutros.
         EXPECT_EQ(d.Prod.veicProd.tpOP, TpcnTipoOperacao::toOutros);
         EXPECT_EQ(d.Imposto.IPI.CST, TpcnCstIpi::ipi50);
         EXPECT_EQ(d.Imposto.IPI.cEnq, "999");
         EXPECT_EQ(d.Imposto.IPI.vIPI, D("0.5"));
         EXPECT_EQ(d.Imposto.ISSQN.cMunFG, 3550308);
         EXPECT_EQ(d.Imposto.ISSQN.cListServ, "14.01");
         EXPECT_EQ(d.Imposto.ISSQN.indISS, TpcnindISS::iiExigivel);
       }},
      {"decimais com milhar nos dois estilos e hexadecimal",
       "[Total]\nvProd=1.234,56\nvNF= 1,234.56 \nvDesc=abc\n[Emitente]\nCEP=0x10\n",
       [](const TNFe& n) {
         // 1.234,56 and 1,234.56 give the same amount: in both, the separator furthest to the
         // right is the decimal mark and the other one groups thousands.
         EXPECT_EQ(n.Total.ICMSTot.vProd, D("1234.56"));
         EXPECT_EQ(n.Total.ICMSTot.vNF, D("1234.56"));
         // A decimal that cannot be read becomes zero without an exception, unlike unknown codes
         // and malformed dates, which stop the reading.
         EXPECT_EQ(n.Total.ICMSTot.vDesc, 0);
         EXPECT_EQ(n.Emit.EnderEmit.CEP, 16);
       }},
      {"decimal com mais de quatro casas fica com quatro",
       "[Total]\nvNF=1,23456\n[Produto001]\ncProd=1\nvUnCom=0,1234567\n",
       [](const TNFe& n) {
         // 1,23456 is rounded to 1.2346 here, while the unit price below keeps all seven decimals.
         // The limit depends on the field, not on the text.
         EXPECT_EQ(n.Total.ICMSTot.vNF, D("1.2346"));
         EXPECT_EQ(n.Det[0].Prod.vUnCom, D("0.1234567"));
       }},
      {"primeiro bloco de secao repetida e primeira chave repetida valem",
       "[Identificacao]\nnatOp=PRIMEIRA\nnatOp=SEGUNDA\n[Identificacao]\nnatOp=OUTRA\nnNF=9\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "PRIMEIRA");
         // The number 9 stands only in the second block of the repeated section. The blocks are
         // not merged, so the field stays at zero.
         EXPECT_EQ(n.Ide.nNF, 0);
       }},
      {"chaves parecidas nao se confundem; repetida em outra caixa nao vale",
       "[Total]\nvICST=5\nvBCST=1\nvbcst=9\nvST=3\nvBC=2\n",
       [](const TNFe& n) {
         // Keys are compared whole and without regard to case: vICST and vST do not answer for
         // vBCST, and vbcst=9 is a repeat of vBCST, so the first value, 1, stands.
         EXPECT_EQ(n.Total.ICMSTot.vBCST, 1);
         EXPECT_EQ(n.Total.ICMSTot.vST, 3);
         EXPECT_EQ(n.Total.ICMSTot.vBC, 2);
       }},
      {"comentarios, linhas antes da primeira secao e brancos em volta",
       "natOp=ANTES\n; [Identificacao]\n  [ Identificacao ]  \n  natOp  =  VENDA  \n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "VENDA"); }},
      {"chave presente e vazia", "[Identificacao]\nnatOp=\nSerie=\n[Emitente]\nnro=\nxPais=\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "");
         // An empty number falls back to the same default as an absent key, here 1, while the text
         // fields around it stay empty.
         EXPECT_EQ(n.Ide.serie, 1);
         EXPECT_EQ(n.Emit.EnderEmit.nro, "");
         EXPECT_EQ(n.Emit.EnderEmit.xPais, "");
       }},
      {"referencia so com IE e de produtor; Tipo desconhecido da referencia vazia",
       "[NFref001]\nIE=123\nCPF=11144477735\nmod=04\n[NFREF002]\nTipo=XYZ\nrefNFe=1\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.NFref.Count(), 2);
         EXPECT_EQ(n.Ide.NFref[0].RefNFP.CNPJCPF, "11144477735");
         EXPECT_EQ(n.Ide.NFref[0].RefNFP.modelo, "04");
         // The unknown Tipo still produces an entry, but no kind of reference is chosen, so the
         // refNFe given in the section is not read.
         EXPECT_EQ(n.Ide.NFref[1].refNFe, "");
       }},
      {"autXML de tres e de dois digitos, so os digitos",
       "[autXML001]\nCNPJ=11.222.333/"
       "0001-81\n[autXML02]\nCPF=111.444.777-35\n[autXML03]\nCNPJ=FIM\n"
       "[autXML04]\nCNPJ=11222333000181\n",
       [](const TNFe& n) {
         // FIM in the third section ends the list, so the valid fourth one is not read. The
         // punctuation is dropped: 11.222.333/0001-81 becomes 11222333000181.
         ASSERT_EQ(n.autXML.Count(), 2);
         EXPECT_EQ(n.autXML[0].CNPJCPF, "11222333000181");
         EXPECT_EQ(n.autXML[1].CNPJCPF, "11144477735");
       }},
      {"lacres preferidos a Lacre; volume so com marca",
       "[vol001]\nMarca=M\n[Lacre001001]\nnLacre=A\n[lacres001001]\nnLacre=B\n[Volume002]\nesp=\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Transp.Vol.Count(), 1);
         EXPECT_EQ(n.Transp.Vol[0].marca, "M");
         ASSERT_EQ(n.Transp.Vol[0].Lacres.Count(), 1);
         // The section named lacres wins although Lacre comes first in the text, so the preference
         // goes by name and not by position.
         EXPECT_EQ(n.Transp.Vol[0].Lacres[0].nLacre, "B");
       }},
      {"troco: a ultima secao de pagamento com valor vence",
       "[pag001]\ntPag=01\nvTroco=5\n[pag002]\ntPag=03\nvTroco=0\ntBand=\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.pag.Count(), 2);
         // The zero in the second section does not replace the 5 from the first; only a value
         // other than zero takes over.
         EXPECT_EQ(n.pag.vTroco, 5);
         // A key that is present but empty means not informed, whereas in the first payment the
         // key is missing and the reader chooses bcOutros. The two cases must not be merged.
         EXPECT_EQ(n.pag[1].tBand, ValorNaoInformado<TpcnBandeiraCartao>());
         EXPECT_EQ(n.pag[0].tBand, TpcnBandeiraCartao::bcOutros);
       }},
      {"compra so com pedido e lida; infRespTec presente e vazio",
       "[compra]\nxPed=P1\n[infRespTec]\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.compra.xPed, "P1");
         EXPECT_EQ(n.infRespTec.CNPJ, "");
       }},
      {"PISST com ValorBase vazio e sem Quantidade e lido",
       "[Produto001]\ncProd=1\n[PISST001]\nValorBase=\nAliquotaPerc=1,65\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.PISST.pPis, D("1.65")); }},
      {"escape \\x41 le a letra A; \\xE9 o e acentuado",
       "[Identificacao]\nnatOp=\\x41BC caf\\xE9\n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "ABC café"); }},
      {"texto em Windows-1252", std::string("[Identificacao]\nnatOp=caf\xE9\n"),
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "café"); }},
  };
  for (const TCasoLeitura& c : casos) {
    SCOPED_TRACE(c.name);
    // Each case needs a new note, because reading adds to the lists already there.
    TNFe n;
    // Unlike a failed check inside conferir, an exception in the reading ends the whole test here,
    // and the cases after it do not run.
    ASSERT_EQ(Ler(n, c.ini), "");
    c.conferir(n);
  }
}

// Shows where the reader stops: at a missing number, at a section without its key fields, or at
// the word FIM in a key field. Sections beyond that point are ignored without an error.
TEST(ZUZaNFeIni, TestesDeFimEncerramListasEGrupos) {
  const TCasoLeitura casos[] = {
      {"produto FIM encerra os itens",
       "[Produto001]\ncProd=A\n[Produto002]\nCodigo=FIM\ncProd=B\n[Produto003]\ncProd=C\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 1); }},
      {"Codigo presente e cProd vazio ainda e item; falta de ambos encerra",
       "[Produto001]\nCodigo=\n[Produto002]\nxProd=X\n[Produto003]\ncProd=C\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 1); }},
      {"Produto vence det", "[Produto001]\ncProd=A\n[det001]\ncProd=B\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 1);
         EXPECT_EQ(n.Det[0].Prod.cProd, "A");
       }},
      {"NFref001 ausente encerra as referencias", "[NFref002]\nrefNFe=1\n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.NFref.Count(), 0); }},
      {"combustivel FIM nao le CIDE nem encerrante",
       "[Produto001]\ncProd=A\n[Combustivel001]\ncProdANP=FIM\n[CIDE001]\nvCIDE=5\n"
       "[encerrante001]\nnBico=3\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0].Prod.comb.cProdANP, 0);
         // With FIM as the product code the whole fuel group is skipped, including the dependent
         // sections of the same item, although they hold values.
         EXPECT_EQ(n.Det[0].Prod.comb.CIDE.vCIDE, 0);
         EXPECT_EQ(n.Det[0].Prod.comb.encerrante.nBico, 0);
       }},
      {"ISSQN com base zero nao e lido", "[Produto001]\ncProd=A\n[ISSQN001]\nvBC=0\nvAliq=5\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.ISSQN.vAliq, 0); }},
      {"veiculo sem chassi nao e lido", "[Produto001]\ncProd=A\n[Veiculo001]\nChassi=\ncCor=1\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det[0].Prod.veicProd.cCor, ""); }},
      {"exportacao so com nRE escrita a mao e lida",
       "[Produto001]\ncProd=A\n[detExport001001]\nnRE=123\n[detExport001002]\nnRE=FIM\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det[0].Prod.detExport.Count(), 1);
         EXPECT_EQ(n.Det[0].Prod.detExport[0].nRE, "123");
       }},
      {"lista para no primeiro numero que falta",
       "[Duplicata001]\nnDup=1\n[Duplicata003]\nnDup=3\n",
       [](const TNFe& n) { EXPECT_EQ(n.Cobr.Dup.Count(), 1); }},
      {"adicao por nome antigo e FIM",
       "[Produto001]\ncProd=A\n[DI001001]\nNumeroDI=D1\n[adi001001001]\nNumeroAdicao=7\n"
       "[LADI001001002]\nnAdicao=FIM\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det[0].Prod.DI.Count(), 1);
         ASSERT_EQ(n.Det[0].Prod.DI[0].adi.Count(), 1);
         EXPECT_EQ(n.Det[0].Prod.DI[0].adi[0].nAdicao, 7);
         // The text gives no sequence for this addition, and it comes back as 1.
         EXPECT_EQ(n.Det[0].Prod.DI[0].adi[0].nSeqAdi, 1);
       }},
  };
  for (const TCasoLeitura& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    ASSERT_EQ(Ler(n, c.ini), "");
    c.conferir(n);
  }
}

// Each message names the section and key as found in the text, so an older spelling such as [ide]
// with Finalidade is reported under that spelling. For the missing ISSQN city, where there is
// nothing to quote, it names cMunFG with an empty value.
TEST(ZUZaNFeIni, CodigosDesconhecidosEConversoesRecusados) {
  struct Caso {
    const char* name;
    std::string ini;
    const char* msg;
  } casos[] = {
      {"CST de IPI 77", "[Produto001]\ncProd=A\n[IPI001]\nCST=77\n",
       "Seção [IPI001], chave CST: código \"77\" desconhecido."},
      {"CST de ICMS", "[Produto001]\ncProd=A\n[ICMS001]\nCST=99\n",
       "Seção [ICMS001], chave CST: código \"99\" desconhecido."},
      {"CST de PIS", "[Produto001]\ncProd=A\n[PIS001]\nCST=10\n",
       "Seção [PIS001], chave CST: código \"10\" desconhecido."},
      {"finalidade pela chave antiga", "[ide]\nFinalidade=7\n",
       "Seção [ide], chave Finalidade: código \"7\" desconhecido."},
      {"forma de pagamento", "[pag001]\ntPag=77\n",
       "Seção [pag001], chave tPag: código \"77\" desconhecido."},
      {"modalidade do frete", "[Transportador]\nmodFrete=5\n",
       "Seção [Transportador], chave modFrete: código \"5\" desconhecido."},
      {"data invalida", "[Identificacao]\ndhEmi=31/02/2020\n",
       "Seção [Identificacao], chave dhEmi: \"31/02/2020\" não é uma data válida."},
      {"data ISO nao e a forma do arquivo", "[Duplicata001]\nnDup=1\ndVenc=2020-01-15\n",
       "Seção [Duplicata001], chave dVenc: \"2020-01-15\" não é uma data válida."},
      {"nAdicao que nao e inteiro",
       "[Produto001]\ncProd=A\n[DI001001]\nnDi=1\n[LADI001001001]\nnAdicao=x1\n",
       "Seção [LADI001001001], chave nAdicao: \"x1\" não é um número inteiro."},
      {"ISSQN sem municipio", "[Produto001]\ncProd=A\n[ISSQN001]\nvBC=10\n",
       "Seção [ISSQN001], chave cMunFG: \"\" não é um número inteiro."},
      {"dia do fornecimento", "[forDia001]\ndia=um\n",
       "Seção [forDia001], chave dia: \"um\" não é um número inteiro."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    // The prefix supplies an issuer and ends in a line break, so the section of the case starts on
    // its own line. A reading that wrongly succeeds returns an empty text and fails this
    // comparison.
    EXPECT_EQ(Ler(n, std::string(kCabecalho) + c.ini), c.msg);
  }
}

TEST(ZUZaNFeIni, DataVaziaOuZeroNaoEData) {
  TNFe n;
  // Three ways to say there is no date: a zero, an empty value and the zero date as the writer
  // puts it.
  ASSERT_EQ(Ler(n, "[Identificacao]\ndhEmi=0\ndhSaiEnt=\ndhCont=30/12/1899 00:00:00\n"), "");
  EXPECT_TRUE(n.Ide.dEmi.IsZero());
  EXPECT_TRUE(n.Ide.dSaiEnt.IsZero());
  EXPECT_TRUE(n.Ide.dhCont.IsZero());
  // The same note is read again; its date was just found to be zero, so the value below can come
  // only from this text. Dots, single digits, a two-digit year and missing seconds are accepted:
  // 24 becomes 2024 and the seconds 0.
  ASSERT_EQ(Ler(n, "[Identificacao]\ndhEmi=5.3.24 8:09\n"), "");
  EXPECT_EQ(n.Ide.dEmi, TDateTime::EncodeDateTime(2024, 3, 5, 8, 9, 0));
}

// ---------------------------------------------------------------------------------------------
// List limits

TEST(ZUZaNFeIni, ListasParamNoLimiteDaNumeracao) {
  TNFe A;
  PreencherDocumento(A);
  // The key is computed once and reaches each case through Assign. Without it the writer would
  // complain about the key before the list limit could be seen.
  ComChave(A);
  struct Caso {
    const char* name;
    std::function<void(TNFe&)> encher;
    const char* msg;
  } casos[] = {
      {"reboques alem de 999",
       [](TNFe& n) {
         // One thousand is the first count that does not fit: the section number has three digits,
         // so 999 is the last one.
         for (int k = 0; k < 1000; ++k) n.Transp.Reboque.New().placa = "ABC" + std::to_string(k);
       },
       "A lista Reboque tem 1000 entradas; o formato INI numera no máximo 999."},
      {"autXML alem de 99",
       [](TNFe& n) {
         // This list is numbered with two digits when written, so one hundred entries already
         // exceed it.
         for (int k = 0; k < 100; ++k) n.autXML.New().CNPJCPF = "11222333000181";
       },
       "A lista autXML tem 100 entradas; o formato INI numera no máximo 99."},
      {"origens do combustivel alem de 99",
       [](TNFe& n) {
         n.Det[0].Prod.comb.cProdANP = 210203001;
         for (int k = 0; k < 100; ++k) n.Det[0].Prod.comb.origComb.New().cUFOrig = 35;
       },
       "A lista origComb tem 100 entradas; o formato INI numera no máximo 99."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    n.Assign(A);
    c.encher(n);
    try {
      GerarNFeIni(n);
      ADD_FAILURE() << "sem exceção";
    } catch (const ENFeIniException& e) {
      EXPECT_EQ(std::string(e.what()), c.msg);
    }
  }

  // 999 entries are written and read back whole; the reader looks no further
  TNFe n;
  n.Assign(A);
  // Plates count from 0 and sections from 1: P0 goes to Reboque001 and P998 to Reboque999.
  for (int k = 0; k < 999; ++k) n.Transp.Reboque.New().placa = "P" + std::to_string(k);
  std::string ini = GerarNFeIni(n);
  // Neither addition may count: number 1000 is past the limit, and Reboque100 repeats a section
  // already written, whose first block stands. Index 99 therefore still holds P99.
  ini += "[Reboque1000]\r\nplaca=X\r\n[Reboque100]\r\nplaca=Y\r\n";
  TNFe B;
  ASSERT_EQ(Ler(B, ini), "");
  ASSERT_EQ(B.Transp.Reboque.Count(), 999);
  EXPECT_EQ(B.Transp.Reboque[998].placa, "P998");
  EXPECT_EQ(B.Transp.Reboque[99].placa, "P99");
}

// ---------------------------------------------------------------------------------------------
// Entry points

TEST(ZUZaNFeIni, TextoEArquivoPorEntradasSeparadas) {
  TNFe A;
  PreencherDocumento(A);
  ComChave(A);
  const std::string ini = GerarNFeIni(A);
  const std::string arquivo = ::testing::TempDir() + "zuzanfeini_teste.ini";
  // Binary mode keeps the CRLF pairs unchanged on every platform. The stream is a temporary, so
  // the file is flushed and closed at the end of this statement, before it is read.
  std::ofstream(arquivo, std::ios::binary) << ini;
  TNFe B;
  EXPECT_TRUE(LerNFeIniArquivo(B, arquivo));
  EXPECT_EQ(B.Ide.natOp, "VENDA");
  // a file decodes escapes as a text does, so what the writer escaped reads back from disk too
  std::ofstream(arquivo, std::ios::binary) << "[Identificacao]\r\nnatOp=A\\x0D\\x0AB\r\n";
  TNFe C;
  EXPECT_TRUE(LerNFeIniArquivo(C, arquivo));
  EXPECT_EQ(C.Ide.natOp, "A\r\nB");
  std::remove(arquivo.c_str());

  struct Caso {
    const char* name;
    // Chooses the entry point: true passes the argument as a file name, false as INI text. Neither
    // entry point tries the other when its argument does not fit.
    bool arquivo;
    std::string argumento;
    // A std::string and not a plain pointer, because the last message is put together at run time
    // from the first 40 characters of the generated text.
    std::string msg;
  } casos[] = {
      {"texto sem secao nao e tomado por nome de arquivo", false, "natOp=VENDA",
       "String INI informada não é válida."},
      {"nome vazio", true, "", "String INI informada não é válida."},
      {"nome longo demais", true, std::string(255, 'a'), "String INI informada não é válida."},
      {"nome com < e >", true, "<a>.ini", "String INI informada não é válida."},
      {"arquivo que nao existe", true, "/nao/existe.ini",
       "Arquivo: /nao/existe.ini não encontrado."},
      {"texto INI passado como arquivo", true, ini.substr(0, 40),
       "Arquivo: " + ini.substr(0, 40) + " não encontrado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    try {
      if (c.arquivo)
        LerNFeIniArquivo(n, c.argumento);
      else
        LerNFeIniTexto(n, c.argumento);
      ADD_FAILURE() << "sem exceção";
    } catch (const ENFeIniException& e) {
      EXPECT_EQ(std::string(e.what()), c.msg);
    }
  }
}

// Reading adds to what the note already holds; a caller who wants just the content of the text
// must pass an empty note.
TEST(ZUZaNFeIni, LeituraAcrescentaAsListasSemLimparANota) {
  TNFe n;
  n.Det.New().Prod.cProd = "JA";
  ASSERT_EQ(Ler(n, "[Produto001]\ncProd=NOVO\n"), "");
  ASSERT_EQ(n.Det.Count(), 2);
  EXPECT_EQ(n.Det[1].Prod.cProd, "NOVO");
  // The item number follows the section, Produto001, and not the position in the list, where this
  // product is the second.
  EXPECT_EQ(n.Det[1].Prod.nItem, 1);
}

}  // namespace
