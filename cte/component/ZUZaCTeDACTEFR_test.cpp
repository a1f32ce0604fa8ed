/*
 * Checks the DACTE component at three depths: the text formats, the data sets the fills write, and
 * the finished PDF as a reader or scanner sees it. The data set tests assign a document, event
 * batch or voiding to the component and call a fill directly, with no template. The PDF tests load
 * a source object, print through a template into a folder of their own, and read the file back
 * with pdftotext, pdftoppm and zbarimg, so those programs must be installed. The source and its
 * documents are held by pointer and must outlive each print.
 */
#include "cte/component/ZUZaCTeDACTEFR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "cte/component/internal/DACTeFormatacao.h"
#include "cte/component/testsupport/DACTeFixtures.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPrint.h"

namespace {

namespace fs = std::filesystem;
using cte::TCTe;

// The path is built from a macro set at build time, so the templates are found from any working
// directory. The golden file of the contract test is instead relative to the working directory.
std::string Modelo(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/Report/" + nome;
}

// A folder for one test, gone when the test ends, so file names made from the same key do not meet
// across tests.
struct TPastaTemp {
  fs::path Path;
  TPastaTemp() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tpl[] = "/tmp/dacte-test-XXXXXX";
    Path = mkdtemp(tpl);
  }
  ~TPastaTemp() {
    std::error_code ec;
    // Only the presence of DACTE_MANTER counts: even an empty value keeps the folder. The
    // error_code form of remove_all reports a failed removal without throwing, which matters
    // inside a destructor.
    if (!getenv("DACTE_MANTER")) fs::remove_all(Path, ec);
  }
};

// pdftotext's reading of the PDF, runs of blanks as one.
std::string TextoDoPdf(const std::string& pdf) {
  std::string t = teste_rede::Saida({"pdftotext", "-layout", pdf, "-"});
  std::string out;
  for (char c : t) {
    // The -layout option pads columns with blanks, so "A    B" becomes "A B" and a search does not
    // depend on column widths. Line breaks and form feeds stay, and the two-page test splits on
    // the latter.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// zbarimg's reading of a page rendered at that resolution (dpi), one symbol kind at a time.
std::string Codigo(const std::string& pdf, const std::string& simbolo, const fs::path& pasta,
                   int dpi = 300) {
  // The name has no extension because pdftoppm adds ".png" itself; with -singlefile it adds no
  // page number either. Each call overwrites the picture of the one before.
  const std::string png = (pasta / "pagina").string();
  teste_rede::Executar({"pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile", "-f", "1",
                        "-l", "1", pdf, png});
  // -Sdisable turns every symbol kind off before one is turned on, so the QR code and the bar code
  // of the same page do not mix. Two symbols of the same kind would come back on two lines and
  // fail an exact comparison, since only the line ends at the tail are cut.
  std::string s = teste_rede::Saida(
      {"zbarimg", "-q", "--raw", "-Sdisable", "-S" + simbolo + ".enable", png + ".png"});
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// The DACTE of one document written by the portrait template as a PDF file into `pasta`; the
// file's name.
std::string PdfDoDACTe(cte::TCTe& c, const fs::path& pasta) {
  // Declared before the component that keeps its address, so it is destroyed after it. The file
  // name comes from the document's key: a second call for the same key and folder writes to the
  // same path.
  TZUZaCTeDACTeConhecimentos docs;
  docs.Conhecimentos = {&c};
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  d.FastFile = Modelo("DACTE_Retrato.fr3");
  d.SetPathPDF(pasta.string());
  d.ImprimirDACTePDF();
  return d.ArquivoPDF();
}

// Rows count from 0. The data set name must be a registered one, because DataSet gives null for
// others and the result is used at once.
std::string Campo(const TZUZaCTeDACTEFR& d, const char* ds, const char* campo, int linha = 0) {
  TReportDataSet* s = d.DataSet(ds);
  return s->Cell(linha, s->FieldIndex(campo)).AsString();
}

// In these 44-digit keys, digits 3 to 6 are year and month (2401), 21 and 22 the model (57, 67,
// 64) and 26 to 34 the number (000001001 in the first). The contingency key has 36 digits and a
// layout of its own, so it prints as nine groups of four instead of eleven.
const char* const kChave57 = "35240111222333000181570010000010011102030406";
const char* const kChave67 = "35240111222333000181670010000020011203040501";
const char* const kChave64 = "35240111222333000181640010000030011304050603";
const char* const kChaveContingencia = "351122233300018100000000150000011234";

}  // namespace

// Formats of the fill.
TEST(DACTeFormatacao, TextsOfTheDataSets) {
  // Accents and apostrophes go and letters become capitals, but the hyphen of the second name
  // stays.
  EXPECT_EQ(NormalizarNomeMunicipio("SÃO JOÃO D'ALIANÇA"), "SAO JOAO DALIANCA");
  EXPECT_EQ(NormalizarNomeMunicipio("Pau-d'Arco"), "PAU-DARCO");
  // The postal code is held as a number and so loses its leading zero: 1001000 is padded to
  // 01001000 before the hyphen goes in. Zero means no code and gives an empty text.
  EXPECT_EQ(TextoCEP(1001000), "01001-000");
  EXPECT_EQ(TextoCEP(0), "");
  // A semicolon ends a line unless it stands between double quotes, and the last line gets its CR
  // LF too. Blank text gives no line at all, not an empty one.
  EXPECT_EQ(TextoEmLinhas("A;B"), "A\r\nB\r\n");
  EXPECT_EQ(TextoEmLinhas("\"x;y\";z"), "x;y\r\nz\r\n");
  EXPECT_EQ(TextoEmLinhas("  "), "");
  EXPECT_EQ(NumeroComZeros("123", 9), "000000123");
  EXPECT_EQ(NumeroComZeros("12A-3", 9), "12A-3");
  EXPECT_EQ(FormatarMascaraEdicao("12345678901", "###.###.###-##"), "123.456.789-01");
  // Positions count from 1: nine digits from the 26th are the document number. A key too short for
  // that gives an empty text.
  EXPECT_EQ(ParteDaChave(kChave57, 26, 9), "000001001");
  EXPECT_EQ(ParteDaChave("35", 26, 9), "");
}

// The road CT-e: its identification, parties, taker, values, cargo and protocol as the
// templates read them.
TEST(TZUZaCTeDACTEFR, DocumentDataSetsOfARoadCTe) {
  auto c = LerCTeDACTe(kCTeRodoviario);
  // Differs on purpose from the number inside the key (1001), so the expected 000.001.234 shows
  // that NCT is read from the field and not cut out of the key.
  c->ide.nCT = 1234;
  c->Compl.xObs = "A;B";
  c->infCTeNorm.infCarga.infQ.Clear();
  // Two cargo quantities in the same unit: 10.5 + 2 = 12.5. Both rows of Volumes are expected to
  // show that total, "12,5", and not their own quantity.
  for (const char* q : {"10.5", "2"}) {
    auto& i = c->infCTeNorm.infCarga.infQ.New();
    i.cUnid = TUnidMed::uM3;
    i.qCarga = *TDecimal::Parse(q);
  }
  TZUZaCTeDACTeConhecimentos docs;
  // The environment is printed as the enum's ordinal, 1 for homologation, while the TpAmb field of
  // the same document shows the code "2". The version is cut to its whole part, 4 here.
  docs.URLConsulta = [](int uf, TpcnTipoAmbiente a, double v) {
    return "https://consulta/" + std::to_string(uf) + "/" + std::to_string(static_cast<int>(a)) +
           "/" + std::to_string(static_cast<int>(v));
  };
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  // The fill reads the document from this pointer. The source's own list stays empty here, and the
  // source serves only to give the URL callback.
  d.CTE = c.get();
  d.PreencherDadosCTe();
  struct Row {
    const char* ds;
    const char* campo;
    std::string esperado;
  } rows[] = {
      {"Identificacao", "Id", kChave57},
      {"Identificacao", "Chave", "3524 0111 2223 3300 0181 5700 1000 0010 0111 0203 0406"},
      {"Identificacao", "NCT", "000.001.234"},
      {"Identificacao", "Mod_", "57"},
      {"Identificacao", "modal", "01"},
      {"Identificacao", "TpAmb", "2"},
      {"Identificacao", "toma", "Outros"},
      {"Identificacao", "URL", "https://consulta/35/1/4"},
      {"Emitente", "XNome", "TRANSPORTADORA TESTE LTDA"},
      {"Emitente", "CNPJ", "11.222.333/0001-81"},
      {"Tomador", "XNome", "TOMADOR & CIA LTDA"},
      {"Parametros", "Versao", "3.00"},
      {"Parametros", "Mensagem0", "CT-e sem Valor Fiscal\r\nHOMOLOGAÇÃO"},
      {"Parametros", "Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
      {"Parametros", "Contingencia_ID", ""},
      {"InformacoesAdicionais", "OBS", "A\r\nB\r\n"},
      {"Volumes", "MCub", "12,5"},
      {"ComponentesPrestacao", "TotalServico", "1500"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.ds) + "." + r.campo);
    EXPECT_EQ(Campo(d, r.ds, r.campo), r.esperado);
  }
  EXPECT_EQ(Campo(d, "Volumes", "MCub", 1), "12,5");
  // rfind with position 0 tests for a prefix: the cell must start with the protocol number and a
  // blank, and what follows is left open.
  EXPECT_EQ(Campo(d, "Parametros", "Contingencia_Valor").rfind("135240000012345 ", 0), 0u);
  EXPECT_EQ(d.DataSet("ModalRodoviario")->RecordCount(), 1);
  EXPECT_EQ(d.DataSet("ModalAereo")->RecordCount(), 0);
  EXPECT_EQ(d.DataSet("Eventos")->RecordCount(), 0);
  EXPECT_EQ(d.DataSets().size(), 30u);

  // With Protocolo set, the protocol box shows it instead of the document's.
  d.Protocolo = "999999999999999";
  // The component's own protocol fills the whole cell, with nothing added after it, unlike the
  // document's protocol above.
  d.PreencherDadosCTe();
  EXPECT_EQ(Campo(d, "Parametros", "Contingencia_Valor"), "999999999999999");
}

// The CT-e OS takes its taker from toma, the OS texts, one vehicle row and no road row.
TEST(TZUZaCTeDACTEFR, DocumentDataSetsOfACTeOS) {
  auto c = LerCTeDACTe(kCTeOS);
  // A homologation document gets the "sem Valor Fiscal" text, so the test moves to production and
  // clears the protocol to reach the "sem Autorização" one. The watermark breaks it over two
  // lines, the protocol box keeps it on one. No source is assigned: the fill does without one.
  c->ide.tpAmb = TpcnTipoAmbiente::taProducao;
  c->procCTe.nProt.clear();
  TZUZaCTeDACTEFR d;
  d.CTE = c.get();
  d.PreencherDadosCTe();
  EXPECT_EQ(Campo(d, "Tomador", "XNome"), "JOSE TOMADOR");
  EXPECT_EQ(Campo(d, "Parametros", "Mensagem0"), "CT-e OS sem Autorização\r\nde Uso da SEFAZ");
  EXPECT_EQ(Campo(d, "Parametros", "Contingencia_Valor"),
            "CT-e OS sem Autorização de Uso da SEFAZ");
  EXPECT_EQ(d.DataSet("ModalRodoviario")->RecordCount(), 0);
  EXPECT_EQ(d.DataSet("Veiculos")->RecordCount(), 1);
}

// A contingency document not yet authorised: its contingency key, no watermark.
TEST(TZUZaCTeDACTEFR, ContingencyBox) {
  auto c = LerCTeDACTe(kCTeRodoviario);
  c->ide.tpAmb = TpcnTipoAmbiente::taProducao;
  // Like the CT-e OS test, this is a production document with no protocol, but the contingency
  // emission type gives it an empty watermark and puts the contingency key where the protocol
  // would be.
  c->ide.tpEmis = TpcnTipoEmissao::teFSDA;
  c->procCTe.nProt.clear();
  c->procCTe.cStat = 0;
  TZUZaCTeDACTeConhecimentos docs;
  docs.ChaveContingencia = [](const TCTe&) { return std::string(kChaveContingencia); };
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  d.CTE = c.get();
  d.PreencherDadosCTe();
  EXPECT_EQ(Campo(d, "Parametros", "Mensagem0"), "");
  EXPECT_EQ(Campo(d, "Parametros", "Contingencia_ID"), kChaveContingencia);
  EXPECT_EQ(Campo(d, "Parametros", "Contingencia_Descricao"), "DADOS DO CT-E");
  EXPECT_EQ(Campo(d, "Parametros", "Contingencia_Valor"),
            "3511 2223 3300 0181 0000 0000 1500 0001 1234");
}

// Texts a received document carries where numbers belong print as they came.
TEST(TZUZaCTeDACTEFR, NonNumericTextsPrintAsGiven) {
  auto c = LerCTeDACTe(kCTeRodoviario);
  auto& nf = c->infCTeNorm.infDoc.infNF.New();
  nf.serie = "1";
  nf.nDoc = "12A-3";
  c->infCTeNorm.infDoc.infNFe.New().chave = "3524XX";
  // The road fixture is switched to the waterway mode so that the ModalAquaviario data set gets a
  // row to look at.
  c->ide.modal = TpcteModal::mdAquaviario;
  c->infCTeNorm.aquav.nViag = "V-12";
  TZUZaCTeDACTEFR d;
  d.CTE = c.get();
  d.PreencherDadosCTe();
  TReportDataSet& nfs = *d.DataSet("DadosNotasFiscais");
  // The bar closes each row's text, so finding "12A-3|" also shows that nothing was added after
  // it. Blanks are not collapsed here: the six before "3524XX" must match exactly.
  std::string textos;
  for (int i = 0; i < nfs.RecordCount(); ++i)
    textos += Campo(d, "DadosNotasFiscais", "TextoImpressao", i) + "|";
  EXPECT_NE(textos.find("  /  12A-3|"), std::string::npos) << textos;
  EXPECT_NE(textos.find("NF-e " + std::string(6, ' ') + "3524XX|"), std::string::npos) << textos;
  EXPECT_EQ(Campo(d, "ModalAquaviario", "nViag"), "V-12");
}

// Events: rows by type, the cancellation text, and the type the bands follow.
TEST(TZUZaCTeDACTEFR, EventDataSet) {
  TDACTeEventos eventos;
  // The letter gives rows 0 to 2, one for each correction, and the cancellation row 3; with
  // nothing from the third event the count is 4.
  eventos.Evento = {EventoDACTe(TpcnTpEvento::teCCe, kChave57),
                    EventoDACTe(TpcnTpEvento::teCancelamento, kChave57)};
  // Built as a correction letter and then given another type, so it still carries corrections.
  // That it adds no row shows that the type decides, not the content.
  TDACTeEventoItem epec = EventoDACTe(TpcnTpEvento::teCCe, kChave57);
  epec.InfEvento.tpEvento = TpcnTpEvento::teEPEC;
  eventos.Evento.push_back(epec);
  TZUZaCTeDACTEFR d;
  d.Evento = &eventos;
  d.PreencherEventos();
  TReportDataSet& ds = *d.DataSet("Eventos");
  ASSERT_EQ(ds.RecordCount(), 4);
  EXPECT_EQ(Campo(d, "Eventos", "campoAlterado", 2), "qCarga");
  EXPECT_EQ(Campo(d, "Eventos", "nroItemAlterado", 2), "2");
  EXPECT_EQ(Campo(d, "Eventos", "Numero", 0), "000001001");
  EXPECT_EQ(Campo(d, "Eventos", "MesAno", 0), "01/24");
  EXPECT_EQ(Campo(d, "Eventos", "xJust", 3),
            "Protocolo do CTe Cancelado:135240000012345\r\nFrete contratado em duplicidade pelo "
            "tomador");
  EXPECT_EQ(Campo(d, "Eventos", "tpAmb", 3), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  // The EPEC adds nothing and leaves the cancellation remembered.
  EXPECT_EQ(d.TipoEventoLembrado(), TpcnTpEvento::teCancelamento);
  // A document fill forgets it.
  auto c = LerCTeDACTe(kCTeRodoviario);
  // The event batch is still assigned to the component at this point, yet the document fill
  // empties the Eventos data set. Whoever needs both must fill the document first.
  d.CTE = c.get();
  d.PreencherDadosCTe();
  EXPECT_EQ(d.TipoEventoLembrado(), TpcnTpEvento::teNaoMapeado);
  EXPECT_EQ(d.DataSet("Eventos")->RecordCount(), 0);
}

TEST(TZUZaCTeDACTEFR, VoidingDataSet) {
  TDACTeInutilizacao i = InutilizacaoDACTe();
  TZUZaCTeDACTEFR d;
  d.Inutilizacao = &i;
  d.PreencherInutilizacao();
  EXPECT_EQ(Campo(d, "Inutilizacao", "CNPJ"), "01.222.333/0001-81");
  EXPECT_EQ(Campo(d, "Inutilizacao", "TpAmb"), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  EXPECT_EQ(Campo(d, "Inutilizacao", "cUF"), "SP");
  EXPECT_EQ(Campo(d, "Inutilizacao", "nCTFin"), "20");
}

// Refusals, each before anything is printed or written.
TEST(TZUZaCTeDACTEFR, Refusals) {
  // The rows share one component and run in order. It has no source until the loop is over, so the
  // first two rows also show that the template is checked before the source; the third gets past
  // the template and stops at the source.
  TPastaTemp tmp;
  TZUZaCTeDACTEFR d;
  d.SetPathPDF(tmp.Path.string());
  struct Row {
    const char* name;
    std::function<void()> f;
    std::string msg;
  } rows[] = {
      {"blank template",
       [&] {
         d.FastFile = "   ";
         d.ImprimirDACTePDF();
       },
       "Caminho do arquivo de impressão do DACTE não assinalado."},
      {"missing template",
       [&] {
         d.FastFile = "/nao/existe/DACTE.fr3";
         d.ImprimirDACTePDF();
       },
       "Caminho do arquivo de impressão do DACTE \"/nao/existe/DACTE.fr3\" inválido."},
      {"no source",
       [&] {
         d.FastFile = Modelo("DACTE_Retrato.fr3");
         d.ImprimirDACTePDF();
       },
       "Propriedade ZUZaCTe não assinalada."},
      {"blank event template",
       [&] {
         d.FastFileEvento = "";
         d.ImprimirEVENTOPDF();
       },
       "Caminho do arquivo de impressão do EVENTO não assinalado."},
      {"voiding template as text",
       [&] {
         // Template text is accepted for a DACTE, but a voiding takes only a file, so this text is
         // treated as a wrong path and quoted in the message.
         d.FastFileInutilizacao = "<report/>";
         d.ImprimirINUTILIZACAOPDF();
       },
       "Caminho do arquivo de impressão de INUTILIZAÇÃO \"<report/>\" inválido."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ErroDACTe(r.f), r.msg);
  }
  // With a source present and good templates, the event and voiding prints get as far as the last
  // check, that there is something to print. This source holds neither.
  TZUZaCTeDACTeConhecimentos docs;
  d.SetZUZaCTE(&docs);
  d.FastFileEvento = Modelo("DACTE_EVENTOS.fr3");
  EXPECT_EQ(ErroDACTe([&] { d.ImprimirEVENTOPDF(); }), "Evento não foi assinalado.");
  d.FastFileInutilizacao = Modelo("DACTE_INUTILIZACAO.fr3");
  EXPECT_EQ(ErroDACTe([&] { d.ImprimirINUTILIZACAOPDF(); }), "INUTILIZAÇÃO não foi assinalada.");
  // Nothing loaded: nothing printed, nothing raised, no file named.
  d.FastFile = Modelo("DACTE_Retrato.fr3");
  // ErroDACTe gives this text when nothing was raised. An empty document list is no failure,
  // unlike a missing event or voiding, and the folder check at the end covers all the attempts
  // above.
  EXPECT_EQ(ErroDACTe([&] { d.ImprimirDACTePDF(); }), "(nenhuma falha)");
  EXPECT_EQ(d.ArquivoPDF(), "");
  EXPECT_TRUE(fs::is_empty(tmp.Path));
}

// The DACTE of each model as a reader sees it: pdftotext, zbarimg and a picture.
TEST(TZUZaCTeDACTEFR, PdfOfEachModel) {
  TPastaTemp tmp;
  struct Row {
    const char* fixture;
    const char* chave;
    std::vector<std::string> textos;
  } rows[] = {
      {kCTeRodoviario,
       kChave57,
       {"3524 0111 2223 3300 0181 5700 1000 0010 0111 0203 0406", "TRANSPORTADORA TESTE LTDA",
        "TOMADOR & CIA LTDA", "1.500,00", "CT-e sem Valor Fiscal", "HOMOLOGAÇÃO",
        "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135240000012345", "RODOVIÁRIO"}},
      {kCTeOS,
       kChave67,
       {"3524 0111 2223 3300 0181 6700 1000 0020 0112 0304 0501", "JOSE TOMADOR", "3.200,00",
        "CT-e OS sem Valor Fiscal", "OUTROS SERVIÇOS", "135240000022222"}},
      {kGTVe,
       kChave64,
       {"3524 0111 2223 3300 0181 6400 1000 0030 0113 0405 0603", "TRANSPORTADORA DE VALORES TESTE",
        "BANCO CONTRATANTE SA", "TRANSPORTE DE VALORES", "135240000033333"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.fixture);
    auto c = LerCTeDACTe(r.fixture);
    const std::string pdf = (tmp.Path / (std::string(r.chave) + "-cte.pdf")).string();
    EXPECT_EQ(PdfDoDACTe(*c, tmp.Path), pdf);
    const std::string texto = TextoDoPdf(pdf);
    for (const auto& t : r.textos)
      EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    // The bar code must hold the bare 44 digits, though the text printed on the page shows them in
    // groups of four.
    EXPECT_EQ(Codigo(pdf, "code128", tmp.Path), r.chave);
    if (!c->infCTeSupl.qrCodCTe.empty())
      EXPECT_EQ(Codigo(pdf, "qrcode", tmp.Path), c->infCTeSupl.qrCodCTe);
  }
}

// The links of the address table as they are, the longest of production (Minas Gerais) and one of
// homologation: a printer of 200 dpi gives a QR code a reader reads.
TEST(TZUZaCTeDACTEFR, QRCodeOfTheTablesLinksReadsAt200Dpi) {
  // A longer link needs a QR code with more modules, so in a given width each module gets fewer
  // pixels. At 200 dpi, against the 300 of the other tests, a code printed too small stops being
  // readable.
  TPastaTemp tmp;
  const std::string k = kChave57;
  for (const std::string& link :
       {"https://portalcte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml?chCTe=" + k +
            "&tpAmb=1",
        "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + k + "&tpAmb=2"}) {
    SCOPED_TRACE(link);
    auto c = LerCTeDACTe(kCTeRodoviario);
    // Both links belong to the same key and so to the same PDF path; each file is decoded before
    // the next turn overwrites it.
    c->infCTeSupl.qrCodCTe = link;
    EXPECT_EQ(Codigo(PdfDoDACTe(*c, tmp.Path), "qrcode", tmp.Path, 200), link);
  }
}

// The cancellation watermark and the contingency box on paper.
TEST(TZUZaCTeDACTEFR, PdfOfCancelledAndContingencyDocuments) {
  TPastaTemp tmp;
  auto cancelado = LerCTeDACTe(kCTeRodoviario);
  // The fixture is a homologation document, whose own text takes the watermark, so both copies
  // move to production to let their states show. Status 101 marks the first as cancelled.
  cancelado->ide.tpAmb = TpcnTipoAmbiente::taProducao;
  cancelado->procCTe.cStat = 101;
  auto contingencia = LerCTeDACTe(kCTeRodoviario);
  contingencia->ide.tpAmb = TpcnTipoAmbiente::taProducao;
  contingencia->ide.tpEmis = TpcnTipoEmissao::teFSDA;
  contingencia->procCTe.nProt.clear();
  contingencia->procCTe.cStat = 0;
  TZUZaCTeDACTeConhecimentos docs;
  docs.Conhecimentos = {cancelado.get(), contingencia.get()};
  docs.ChaveContingencia = [](const TCTe&) { return std::string(kChaveContingencia); };
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  d.FastFile = Modelo("DACTE_Retrato.fr3");
  d.SetPathPDF(tmp.Path.string());
  // A name set here replaces the one made from the key: the file is dois.pdf, without the "-cte"
  // ending.
  d.SetNomeDocumento("dois");
  d.ImprimirDACTePDF();
  EXPECT_EQ(d.ArquivoPDF(), (tmp.Path / "dois.pdf").string());
  ASSERT_EQ(d.frxReport().PreparedPageCount(), 2);
  const std::string texto = TextoDoPdf(d.ArquivoPDF());
  // pdftotext ends each page with a form feed, so the first one separates the cancelled document
  // from the contingency one, in the order of the list.
  const size_t quebra = texto.find('\f');
  ASSERT_NE(quebra, std::string::npos);
  const std::string p1 = texto.substr(0, quebra), p2 = texto.substr(quebra);
  for (const char* t : {"CT-e Cancelado", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"})
    EXPECT_NE(p1.find(t), std::string::npos) << t << "\n" << p1;
  for (const char* t : {"DADOS DO CT-E", "3511 2223 3300 0181 0000 0000 1500 0001 1234",
                        "DACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS"})
    EXPECT_NE(p2.find(t), std::string::npos) << t << "\n" << p2;
  // Catches a watermark left over from the page before, since both pages come from the same
  // component.
  EXPECT_EQ(p2.find("Cancelado"), std::string::npos);
}

// Event and voiding prints: texts, the key's bar code, the bands of each type.
TEST(TZUZaCTeDACTEFR, PdfOfEventsAndVoiding) {
  TPastaTemp tmp;
  auto c = LerCTeDACTe(kCTeRodoviario);
  TDACTeEventos eventos;
  TDACTeInutilizacao inut = InutilizacaoDACTe();
  TZUZaCTeDACTeConhecimentos docs;
  docs.Conhecimentos = {c.get()};
  docs.Eventos = &eventos;
  docs.Inutilizacao = &inut;
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  d.FastFileEvento = Modelo("DACTE_EVENTOS.fr3");
  d.FastFileInutilizacao = Modelo("DACTE_INUTILIZACAO.fr3");
  d.SetPathPDF(tmp.Path.string());
  struct Row {
    TpcnTpEvento tipo;
    // The second list holds headings that belong to another event type's bands; finding one means
    // a band was shown for the wrong type.
    std::vector<std::string> textos, ausentes;
  } rows[] = {
      {TpcnTpEvento::teCancelamento,
       {"CANCELAMENTO", "Protocolo do CTe Cancelado:135240000012345",
        "Frete contratado em duplicidade", "135240000099999", "HOMOLOGAÇÃO - SEM VALOR FISCAL",
        "TRANSPORTADORA TESTE LTDA"},
       {"CORREÇÕES"}},
      {TpcnTpEvento::teCCe,
       {"CARTA DE CORREÇÃO ELETRÔNICA", "CORREÇÕES", "natOp", "ENTREGAR NA DOCA 3", "qCarga",
        "CONVENIO/SINIEF"},
       {"JUSTIFICATIVA"}},
      {TpcnTpEvento::tePrestDesacordo,
       {"PRESTAÇÃO DO SERVIÇO EM DESACORDO", "Mercadoria entregue com avarias"},
       {"CORREÇÕES"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.tipo));
    // The source keeps pointing at the same batch, so changing its content is enough for the next
    // print. The same component serves all three types, which also tests that one event's bands do
    // not stay for the next.
    eventos.Evento = {EventoDACTe(r.tipo, kChave57)};
    d.ImprimirEVENTOPDF();
    const std::string pdf =
        (tmp.Path / (SomenteNumeros(eventos.Evento[0].InfEvento.Id) + "-procEventoCTe.pdf"))
            .string();
    EXPECT_EQ(d.ArquivoPDF(), pdf);
    const std::string texto = TextoDoPdf(pdf);
    for (const auto& t : r.textos)
      EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    for (const auto& t : r.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t;
    EXPECT_EQ(Codigo(pdf, "code128", tmp.Path), kChave57);
  }
  // Runs with the road CT-e still loaded and after three event prints, so the check on the
  // carrier's name below would catch document data left in the report.
  d.ImprimirINUTILIZACAOPDF();
  const std::string pdf =
      (tmp.Path / "35241122233300018157001000000010000000020-procInutCTe.pdf").string();
  EXPECT_EQ(d.ArquivoPDF(), pdf);
  const std::string texto = TextoDoPdf(pdf);
  for (const char* t :
       {"INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E", "01.222.333/0001-81", "Falha no sistema de emissao",
        "135240000077777", "SP", "HOMOLOGAÇÃO - SEM VALOR FISCAL"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  // The voiding report shows no document's data.
  EXPECT_EQ(texto.find("TRANSPORTADORA TESTE"), std::string::npos);
}

// A DACTE printed after a correction letter never gets the letter's band.
TEST(TZUZaCTeDACTEFR, EventBandsBelongToTheirReport) {
  // The first child band is linked from the master band and prints in both reports. ChildCorrecao
  // is linked from nowhere in the template, so it appears only when the component attaches it for
  // a correction letter. Using the same template for event and document leaves the remembered
  // event type as the only reason for a different result.
  const std::string modelo = R"(<report name="t"><page name="P">
<band type="MasterData" name="M" height="5" dataset="Identificacao" child="ChildProcEvento">
<text name="A" left="0" top="0" width="50" height="5">[Identificacao."Id"]</text></band>
<band type="Child" name="ChildProcEvento" height="5"><text name="B" left="0" top="0" width="50" height="5">PROC</text></band>
<band type="Child" name="ChildCorrecao" height="5"><text name="C" left="0" top="0" width="50" height="5">CORRECAO</text></band>
</page></report>)";
  auto c = LerCTeDACTe(kCTeRodoviario);
  TDACTeEventos eventos;
  eventos.Evento = {EventoDACTe(TpcnTpEvento::teCCe, kChave57)};
  TZUZaCTeDACTeConhecimentos docs;
  docs.Conhecimentos = {c.get()};
  docs.Eventos = &eventos;
  auto textos = [](TReport& r) {
    std::string s;
    for (const auto& p : r.PreparedPages())
      for (const auto& i : p.Items) s += i.Text + "|";
    return s;
  };
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  d.FastFile = modelo;
  d.FastFileEvento = modelo;
  ASSERT_TRUE(d.PrepararRelatorioEvento());
  EXPECT_EQ(textos(d.frxReport()), std::string(kChave57) + "|PROC|CORRECAO|");
  ASSERT_TRUE(d.PrepararRelatorio());
  EXPECT_EQ(textos(d.frxReport()), std::string(kChave57) + "|PROC|");
  // Another DACTE does not share what this one remembered.
  TZUZaCTeDACTEFR outro;
  // A new component with the same source prints no letter band, although the source still holds
  // the letter: the remembered type belongs to the instance, not to the process.
  outro.SetZUZaCTE(&docs);
  outro.FastFile = modelo;
  ASSERT_TRUE(outro.PrepararRelatorio());
  EXPECT_EQ(textos(outro.frxReport()), std::string(kChave57) + "|PROC|");
}

// Several documents make one report, in load order, named after the last.
TEST(TZUZaCTeDACTEFR, SeveralDocumentsInOneReport) {
  TPastaTemp tmp;
  auto a = LerCTeDACTe(kCTeRodoviario), b = LerCTeDACTe(kCTeOS), c = LerCTeDACTe(kGTVe);
  TZUZaCTeDACTeConhecimentos docs;
  docs.Conhecimentos = {a.get(), b.get(), c.get()};
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  d.FastFile = Modelo("DACTE_Retrato.fr3");
  d.SetPathPDF(tmp.Path.string());
  d.ImprimirDACTePDF();
  EXPECT_EQ(d.frxReport().PreparedPageCount(), 3);
  EXPECT_EQ(d.ArquivoPDF(), (tmp.Path / (std::string(kChave64) + "-cte.pdf")).string());
  std::ostringstream s;
  // Passing a document prints it to the stream; the test looks only at the signature that opens
  // every PDF.
  d.ImprimirDACTePDF(s, b.get());
  EXPECT_EQ(s.str().rfind("%PDF-", 0), 0u);
  // A PNG of each page, to look at (DACTE_MANTER=1 keeps them).
  TReportImageExport png;
  png.Resolution = 110;
  // Prepares again without an argument, so that the report holds the three loaded documents and
  // not what the stream print left. One picture per page is expected.
  d.PrepararRelatorio();
  EXPECT_EQ(png.ExportPages(d.frxReport(), (tmp.Path / "dacte").string()).size(), 3u);
}

namespace {

// These words are written into the golden file, so changing one means writing that file again. The
// switch has no default, which lets a compiler warn about a field type not yet listed.
const char* NomeTipo(TReportFieldType t) {
  switch (t) {
    case TReportFieldType::ftString:
      return "texto";
    case TReportFieldType::ftInteger:
      return "inteiro";
    case TReportFieldType::ftFloat:
      return "float";
    case TReportFieldType::ftBoolean:
      return "lógico";
    case TReportFieldType::ftDateTime:
      return "data-hora";
    case TReportFieldType::ftBlob:
      return "blob";
    case TReportFieldType::ftGraphic:
      return "imagem";
  }
  return "?";
}

// Every data set with its fields (type, size) and the rows the fill gave.
std::string Despejar(const TZUZaCTeDACTEFR& d) {
  std::ostringstream o;
  // Follows registration order, so moving a data set changes the golden file even when its content
  // stays the same.
  for (const TReportDataSet* ds : d.DataSets()) {
    o << "== " << ds->Name << " (" << ds->RecordCount() << ")\n";
    for (int i = 0; i < ds->FieldCount(); ++i) {
      const TReportFieldDef& f = ds->FieldDef(i);
      o << "  " << f.Name << " " << NomeTipo(f.DataType);
      if (f.DataType == TReportFieldType::ftString) o << " " << f.Size;
      o << "\n";
    }
    // Null cells are left out, while an empty text still gets a line with nothing after the equals
    // sign; the golden file thus tells the two apart. Rows are numbered from 1 here, though Cell
    // counts from 0.
    for (int r = 0; r < ds->RecordCount(); ++r)
      for (int i = 0; i < ds->FieldCount(); ++i)
        if (!ds->Cell(r, i).IsNull())
          o << "  [" << (r + 1) << "] " << ds->FieldDef(i).Name << " = "
            << ds->Cell(r, i).AsString() << "\n";
  }
  return o.str();
}

}  // namespace

// The contract of the templates: names, types and sizes of the thirty data sets, and what the
// road CT-e, a correction letter and a voiding put in them (DACTE_GRAVAR_GOLDEN=1 rewrites it).
TEST(TZUZaCTeDACTEFR, DataSetsMatchTheContract) {
  auto c = LerCTeDACTe(kCTeRodoviario);
  TDACTeEventos eventos;
  eventos.Evento = {EventoDACTe(TpcnTpEvento::teCCe, kChave57)};
  TDACTeInutilizacao inut = InutilizacaoDACTe();
  TZUZaCTeDACTEFR d;
  d.ExibeResumoCanhoto = true;
  d.CTE = c.get();
  d.Evento = &eventos;
  d.Inutilizacao = &inut;
  // Has to come first: the document fill empties Eventos, and after PreencherEventos it would wipe
  // the letter's rows from the dump.
  d.PreencherDadosCTe();
  d.PreencherEventos();
  d.PreencherInutilizacao();
  const std::string atual = Despejar(d);
  const std::string golden = "testdata/conjuntos-de-dados.txt";
  // A run with this variable set compares the file with what it has just written, so it passes
  // whatever the fills gave; read the difference before keeping it. The temporary stream closes at
  // the end of the statement, in time for the read below, and binary mode keeps the CR LF inside
  // cells unchanged.
  if (getenv("DACTE_GRAVAR_GOLDEN")) std::ofstream(golden, std::ios::binary) << atual;
  EXPECT_EQ(atual, teste_rede::LerArquivo(golden));
}

// Printing without preview sends the prepared document to the print sink, once per request.
TEST(TZUZaCTeDACTEFR, PrintGoesToTheSink) {
  TPastaTemp tmp;
  // The test keeps its own share of the sink to read the list of written files after printing.
  // Each entry is the path of a PDF, which is why pdftotext can open it.
  auto sink = std::make_shared<TReportSpoolPrintSink>(tmp.Path.string());
  auto c = LerCTeDACTe(kCTeRodoviario);
  TZUZaCTeDACTeConhecimentos docs;
  docs.Conhecimentos = {c.get()};
  TZUZaCTeDACTEFR d;
  d.SetZUZaCTE(&docs);
  d.SetPrintSink(sink);
  // Without this the request could go to the preview instead of the sink.
  d.MostraPreview = false;
  d.FastFile = Modelo("DACTE_Retrato.fr3");
  d.ImprimirDACTe();
  ASSERT_EQ(sink->Written.size(), 1u);
  EXPECT_NE(TextoDoPdf(sink->Written[0]).find("TRANSPORTADORA TESTE LTDA"), std::string::npos);
}
