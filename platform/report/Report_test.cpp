/*
 * Drives the report engine from template to finished output and checks what comes out, with the
 * PDF and image tests reading the files back through pdftotext, pdfinfo, pdffonts and zbarimg,
 * which have to be installed. A test loads a template from testdata or from a literal, registers
 * its data sets, prepares the pages, and then looks at the prepared items or exports, renders,
 * prints or previews them. That order matters, because preparation resolves the data set names and
 * an export needs prepared pages. The fixture gives each test a temporary directory and two open
 * data sets, one holding a single row and one still empty, so tests share no files or rows.
 * Preview handler and print settings are set through free functions instead of a report, so the
 * test that changes them puts them back.
 */
#include "platform/report/Report.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "platform/report/ReportExport.h"
#include "platform/report/ReportPrint.h"
#include "platform/testsupport/SaidaComando.h"

namespace fs = std::filesystem;

namespace {

using teste::SaidaDoComando;

// Makes extracted text comparable line by line. Blanks and form feeds go from the end of a line,
// form feeds from its start, and lines left empty are dropped; leading blanks stay. pdftotext ends
// a page with a form feed, which lands at the front of the next page's first line: "A \n\n\fB\n"
// gives {"A", "B"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string l;
  while (std::getline(ss, l)) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\f')) l.pop_back();
    while (!l.empty() && l.front() == '\f') l.erase(l.begin());
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

// Reads in binary so that PDF and PNG bytes arrive unchanged. A file that cannot be opened gives
// an empty string instead of an exception, so a missing file shows up as a failed comparison in
// the caller.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// googletest builds a new fixture object for each test, so rows added or data sets rebuilt in one
// test are not seen by the next.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer. The copied range
    // leaves out the string's terminator, which is why a NUL is appended by hand.
    std::string tmpl = (fs::temp_directory_path() / "tessaly-report-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    // The number is the field's declared width; the Id stored below fills its 44 characters
    // exactly.
    Identificacao.AddField("Id", TReportFieldType::ftString, 44);
    Identificacao.AddField("NNF", TReportFieldType::ftString, 11);
    Identificacao.AddField("NatOp", TReportFieldType::ftString, 60);
    Identificacao.AddField("DEmi", TReportFieldType::ftString, 19);
    Identificacao.AddField("VNF", TReportFieldType::ftFloat);
    Identificacao.AddField("URL", TReportFieldType::ftString, 1000);
    // Fields are declared first, then CreateDataSet opens the set, then rows go in between Append
    // and Post. The data sets built inside the tests follow the same order.
    Identificacao.CreateDataSet();
    Identificacao.Append();
    Identificacao.SetField("Id", "35231012345678000199550010000001231000001236");
    Identificacao.SetField("NNF", "000.000.123");
    Identificacao.SetField("NatOp", "VENDA DE MERCADORIA");
    Identificacao.SetField("DEmi", "05/10/2023 14:07:09");
    // Decimals are given as text with a point and come out in Portuguese form, 1.246,30. The value
    // equals the two products of the first test together: 12.50 + 1233.80 = 1246.30.
    Identificacao.SetField("VNF", TDecimal::FromString("1246.30"));
    Identificacao.SetField("URL",
                           "https://www.fazenda.sp.gov.br/nfce/"
                           "qrcode?p=35231012345678000199650010000001231000001236|2|1|1|ABCDEF");
    Identificacao.Post();
    Produtos.AddField("CProd", TReportFieldType::ftString, 60);
    Produtos.AddField("XProd", TReportFieldType::ftString, 120);
    Produtos.AddField("VProd", TReportFieldType::ftFloat);
    Produtos.CreateDataSet();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Adds one posted row at the end of the set, so rows print in the order of the calls. The value
  // is decimal text with a point, such as "12.5".
  void AddProduto(const std::string& c, const std::string& x, const char* v) {
    Produtos.Append();
    Produtos.SetField("CProd", c);
    Produtos.SetField("XProd", x);
    Produtos.SetField("VProd", TDecimal::FromString(v));
    Produtos.Post();
  }

  // Loads the template, hands it the data sets in order and prepares it.
  template <typename... D>
  static bool Preparar(TReport& r, const std::string& modelo, D&... dataSets) {
    // A template that fails to load throws here, before any data set is registered or page
    // prepared.
    r.LoadFromFile(modelo);
    (r.AddDataSet(dataSets), ...);
    // The fold above registers the data sets from left to right, and all of them have to be known
    // by now, since preparation is where a band's or expression's data set is looked up.
    return r.PrepareReport();
  }

  // Exports an already prepared report into the test's directory and returns the path. A second
  // call with the same name replaces the first file, so tests that keep two PDFs side by side pass
  // different names.
  std::string Pdf(TReport& r, const std::string& name = "saida.pdf") {
    TReportPDFExport e;
    e.FileName = (dir_ / name).string();
    e.Title = "Teste";
    e.Export(r);
    return e.FileName;
  }

  // Pages count from 1 here, as pdftotext counts them, while PreparedPage counts from 0; 0 means
  // the whole document. Page 2 becomes " -f 2 -l 2", and the final "-" sends the text to standard
  // output instead of a file.
  std::string PdfText(const std::string& pdf, int page = 0) {
    std::string range =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return SaidaDoComando("pdftotext -enc UTF-8" + range + " '" + pdf + "' -");
  }

  // Takes the number after "Pages:" in pdfinfo's output; stoi skips the blanks between them. When
  // there is no such line the result is -1, which matches no expected count, so an unreadable PDF
  // fails the test.
  int PdfPages(const std::string& pdf) {
    for (const auto& l : Lines(SaidaDoComando("pdfinfo '" + pdf + "'")))
      if (l.rfind("Pages:", 0) == 0) return std::stoi(l.substr(6));
    return -1;
  }

  // Returns one "TYPE:data" line for each symbol found. They are sorted because the order in which
  // the decoder finds symbols is not part of what is tested; expected lists must therefore be
  // written in sorted order too.
  std::vector<std::string> Decode(const std::string& png) {
    auto l = Lines(SaidaDoComando("zbarimg -q '" + png + "'"));
    std::sort(l.begin(), l.end());
    return l;
  }
  // The bytes of the one symbol of an image, without the decoder's guess at their charset.
  std::string DecodeBytes(const std::string& png) {
    // The raw option drops the "QR-Code:" prefix, and nothing then tells one symbol from another,
    // so the image may hold only one.
    return SaidaDoComando("zbarimg -q --raw -Sbinary '" + png + "'");
  }

  fs::path dir_;
  // Templates find a data set by the name in the braces, not by the C++ member: rows of Produtos
  // are read as DadosProdutos."CProd".
  TReportDataSet Identificacao{"Identificacao"};
  TReportDataSet Produtos{"DadosProdutos"};
};

TEST_F(ReportTest, TwoDataSetsRenderToPdfWithAccentsAndEmbeddedFonts) {
  AddProduto("001", "Caneta esferográfica azul", "12.5");
  AddProduto("002", "Caderno universitário 200 folhas", "1233.8");
  TReport r;
  ASSERT_TRUE(Preparar(r, "testdata/pedido.xml", Identificacao, Produtos));
  std::string pdf = Pdf(r);
  EXPECT_EQ(PdfPages(pdf), 1);
  // Follows the values through their formats: 12.5 is printed as 12,50 and 1233.8 as 1.233,80,
  // with a decimal comma, a point between thousands and two places. The accents and the en dash
  // check that text outside ASCII survives both fonts and extraction.
  std::vector<std::string> expected = {
      "PEDIDO Nº 000.000.123 – VENDA DE MERCADORIA",
      "Emissão: 05/10/2023 14:07:09",
      "001 Caneta esferográfica azul 12,50",
      "002 Caderno universitário 200 folhas 1.233,80",
      "Total: 1.246,30",
  };
  EXPECT_EQ(Lines(PdfText(pdf)), expected);
  // every font is embedded
  auto fonts = Lines(SaidaDoComando("pdffonts '" + pdf + "'"));
  // pdffonts starts with a line of column titles and a dashed rule, so fonts begin at index 2.
  // Requiring more than two lines keeps the loop below from passing on a PDF that lists no font at
  // all.
  ASSERT_GT(fonts.size(), 2u);
  for (size_t i = 2; i < fonts.size(); ++i)
    EXPECT_NE(fonts[i].find(" yes "), std::string::npos) << fonts[i];
}

TEST_F(ReportTest, TemplateTextLoadsLikeTheFileAndStreamsGetTheWholePdf) {
  AddProduto("001", "Lápis", "1");
  TReport r;
  r.LoadFromText(ReadFile("testdata/pedido.xml"));
  r.AddDataSet(Identificacao);
  r.AddDataSet(Produtos);
  ASSERT_TRUE(r.PrepareReport());
  std::ostringstream out;
  // No FileName is set, because this way of exporting writes to the stream it is given.
  TReportPDFExport e;
  e.ExportToStream(r, out);
  std::string bytes = out.str();
  ASSERT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before pdftotext opens it. Other tests write their PNGs in the same way and rely on the
  // same thing.
  std::ofstream(dir_ / "stream.pdf", std::ios::binary) << bytes;
  auto lines = Lines(PdfText((dir_ / "stream.pdf").string()));
  // Four lines instead of the five of the first test, as there is one product: title, issue date,
  // product, total. The product is therefore at index 2.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "001 Lápis 1,00");
}

TEST_F(ReportTest, ManyRowsBreakIntoPagesWithGroupsHeadersAndPageNumbers) {
  TReportDataSet emitente("Emitente"), notas("Notas");
  emitente.AddField("XNome", TReportFieldType::ftString, 60);
  emitente.CreateDataSet();
  emitente.Append();
  emitente.SetField("XNome", "Indústria São João Ltda");
  emitente.Post();
  notas.AddField("Numero", TReportFieldType::ftInteger);
  notas.AddField("Cliente", TReportFieldType::ftString, 60);
  notas.AddField("UF", TReportFieldType::ftString, 2);
  notas.CreateDataSet();
  // The UF changes after row 60, which falls in the middle of page 2, so one page shows a group
  // ending and the next one starting.
  for (int i = 1; i <= 100; ++i) {
    notas.Append();
    // Numero runs 1000 ahead of the row counter, so a line such as "49. 1049 Cliente 49" shows
    // separately that the counter and the field are right.
    notas.SetField("Numero", 1000 + i);
    notas.SetField("Cliente", "Cliente " + std::to_string(i));
    notas.SetField("UF", i <= 60 ? "SP" : "RJ");
    notas.Post();
  }
  TReport r;
  ASSERT_TRUE(Preparar(r, "testdata/listagem.xml", emitente, notas));
  std::string pdf = Pdf(r);
  ASSERT_EQ(PdfPages(pdf), 3);
  ASSERT_EQ(r.PreparedPageCount(), 3);
  std::vector<size_t> itens;
  // Item counts of the first preparation, kept to be compared when the pages are prepared again
  // further down.
  for (int i = 0; i < 3; ++i) itens.push_back(r.PreparedPage(i).Items.size());

  auto p1 = Lines(PdfText(pdf, 1));
  // 1 + 1 + 1 + 1 + 48 + 1 = 53. Four lines come before the rows, so row n stands at index n + 3,
  // and row 48 at 51.
  ASSERT_EQ(p1.size(), 53u);  // title, header, columns, group, 48 rows, footer
  EXPECT_EQ(p1[0], "RELAÇÃO DE NOTAS");
  EXPECT_EQ(p1[1], "Emitente: Indústria São João Ltda");
  EXPECT_EQ(p1[2], "Número Cliente");
  EXPECT_EQ(p1[3], "UF SP");
  EXPECT_EQ(p1[4], "1. 1001 Cliente 1");
  EXPECT_EQ(p1[51], "48. 1048 Cliente 48");
  EXPECT_EQ(p1[52], "Página 1 de 3");

  auto p2 = Lines(PdfText(pdf, 2));
  // Without the title, row 49 is at index 2 and row 60 at 13. The group's footer and the next
  // group's header take 14 and 15, so row 61 is at 16 and row 97 at 16 + 36 = 52. That row is
  // still numbered 97, which shows that the counter runs on across the group change.
  ASSERT_EQ(p2.size(),
            54u);  // header, reprinted columns, 12 rows, group footer and header, 37 rows, footer
  EXPECT_EQ(p2[0], "Emitente: Indústria São João Ltda");
  EXPECT_EQ(p2[1], "Número Cliente");
  EXPECT_EQ(p2[2], "49. 1049 Cliente 49");
  EXPECT_EQ(p2[13], "60. 1060 Cliente 60");
  EXPECT_EQ(p2[14], "Fim UF SP");
  EXPECT_EQ(p2[15], "UF RJ");
  EXPECT_EQ(p2[52], "97. 1097 Cliente 97");
  EXPECT_EQ(p2[53], "Página 2 de 3");

  // The closing order is fixed here: last rows, footer of the open group, total, end-of-report
  // text, and the page footer after them all. The columns are reprinted although only three rows
  // are left.
  std::vector<std::string> p3 = {
      "Emitente: Indústria São João Ltda",
      "Número Cliente",
      "98. 1098 Cliente 98",
      "99. 1099 Cliente 99",
      "100. 1100 Cliente 100",
      "Fim UF RJ",
      "Total de notas: 100",
      "Fim do relatório",
      "Página 3 de 3",
  };
  EXPECT_EQ(Lines(PdfText(pdf, 3)), p3);

  // appending a second preparation numbers its own pages
  ASSERT_TRUE(r.PrepareReport(false));
  // With false the new pages are added to the old ones, 3 + 3 = 6, instead of replacing them.
  EXPECT_EQ(r.PreparedPageCount(), 6);
  std::string both = Pdf(r, "ambos.pdf");
  // Page 4 is the first page of the second run. The title is back at index 0, which moves the
  // header to index 1, and the footer counts within its own run: 1 of 3, not 4 of 6.
  EXPECT_EQ(Lines(PdfText(both, 4))[1], "Emitente: Indústria São João Ltda");
  EXPECT_EQ(Lines(PdfText(both, 4)).back(), "Página 1 de 3");

  // replaced (twice: the second time on the storage of the pages the first replaced), the
  // pages hold what they held the first time, nothing more
  for (int vez = 0; vez < 2; ++vez) {
    ASSERT_TRUE(r.PrepareReport());
    ASSERT_EQ(r.PreparedPageCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.PreparedPage(i).Items.size(), itens[i]) << i;
  }
  std::string denovo = Pdf(r, "denovo.pdf");
  EXPECT_EQ(Lines(PdfText(denovo, 1)), p1);
  EXPECT_EQ(Lines(PdfText(denovo, 3)), p3);
}

TEST_F(ReportTest, Code128AndQrCodesDecodeToTheirData) {
  TReport r;
  r.LoadFromFile("testdata/codigos.xml");
  r.AddDataSet(Identificacao);
  // the caller draws a QR code into a picture object before it prints
  r.OnBeforePrint = [](TReportComponent& sender) {
    if (sender.Name == "ImgQrCode")
      static_cast<TReportPicture&>(sender).Picture = TReportImage::FromQRCode("Consulta 123");
  };
  ASSERT_TRUE(r.PrepareReport());
  TReportImageExport img;
  img.Resolution = 200;
  std::string png = (dir_ / "codigos.png").string();
  std::ofstream(png, std::ios::binary) << img.RenderPage(r, 0);
  // In the sorted order that Decode returns: "CODE-128" comes before "QR-Code", and among the QR
  // codes the capital C comes before the small h.
  std::vector<std::string> expected = {
      "CODE-128:35231012345678000199550010000001231000001236",
      "QR-Code:Consulta 123",
      "QR-Code:https://www.fazenda.sp.gov.br/nfce/"
      "qrcode?p=35231012345678000199650010000001231000001236|2|1|1|ABCDEF",
  };
  EXPECT_EQ(Decode(png), expected);

  // the same page as PDF holds the codes as vectors; its PNG rendering by the export decodes too
  auto files = img.ExportPages(r, (dir_ / "pagina").string());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Decode(files[0]), expected);

  // accented text goes into the QR code as UTF-8 bytes
  r.OnBeforePrint = [](TReportComponent& sender) {
    // Hides the other two codes so that the picture's QR code is the one symbol left on the page,
    // as DecodeBytes needs.
    if (sender.Name == "Barras" || sender.Name == "QrNativo") sender.Visible = false;
    if (sender.Name == "ImgQrCode")
      static_cast<TReportPicture&>(sender).Picture =
          TReportImage::FromQRCode("Consulta São Paulo 123");
  };
  ASSERT_TRUE(r.PrepareReport());
  std::ofstream(png, std::ios::binary | std::ios::trunc) << img.RenderPage(r, 0);
  EXPECT_EQ(DecodeBytes(png), "Consulta São Paulo 123");
}

// A code made once is drawn again only for the same data: one per row, repeated and changed,
// each row on a page of its own so that the decoder reads one code at a time.
TEST_F(ReportTest, ACodePerRowDecodesToItsRow) {
  // The same value twice, then another, then the first again. This covers a code that may be
  // reused, one that must not be, and a return to an earlier value after a change.
  const std::vector<std::string> codigos = {"11112222", "11112222", "33334444", "11112222"};
  for (const std::string& c : codigos) AddProduto(c, "", "1");
  TReport r;
  // The band's height is what puts one row on a page: 297 - 8 - 8 leaves 281 mm, which holds one
  // band of 200 mm but not two. Four rows make four pages.
  r.LoadFromText(R"(<report name="Codigos">
<page name="P1" width="210" height="297" margin-left="6" margin-top="8" margin-right="5" margin-bottom="8">
  <band type="MasterData" name="Linhas" dataset="DadosProdutos" height="200">
    <barcode name="Barras" left="10" top="5" width="120" height="20" expr='DadosProdutos."CProd"'/>
  </band>
</page>
</report>)");
  r.AddDataSet(Produtos);
  ASSERT_TRUE(r.PrepareReport());
  // Fatal on purpose, since the loop below uses the row's index as the page's index.
  ASSERT_EQ(r.PreparedPages().size(), codigos.size());
  TReportImageExport img;
  img.Resolution = 150;
  for (size_t i = 0; i < codigos.size(); ++i) {
    std::string png = (dir_ / ("codigo" + std::to_string(i) + ".png")).string();
    std::ofstream(png, std::ios::binary) << img.RenderPage(r, static_cast<int>(i));
    EXPECT_EQ(Decode(png), std::vector<std::string>{"CODE-128:" + codigos[i]}) << "linha " << i;
  }
}

TEST_F(ReportTest, BadTemplatesFailNamingTheCulpritAndWriteNoPdf) {
  const std::string head =
      "<report>\n<page>\n<band type=\"MasterData\" name=\"MasterData1\" dataset=\"Identificacao\" "
      "height=\"10\">\n";
  const std::string tail = "\n</band>\n</page>\n</report>";
  struct Row {
    const char* name;
    std::string xml;
    // The whole message, compared exactly. Positions count from 1 within the object's text: in
    // Nota [Identificacao."NNF" there are 5 + 1 + 13 + 1 + 5 = 25 characters, so the missing
    // bracket is expected at 26. For [Executar('rm')] position 10 is the parenthesis after the
    // name, not the start of the name.
    const char* message;
  } rows[] = {
      {"unknown object", head + "<ellipse name=\"Oval1\" left=\"0\"/>" + tail,
       "Modelo de relatório inválido: tipo de objeto desconhecido \"ellipse\" no objeto \"Oval1\" "
       "(linha 4)."},
      {"unclosed expression",
       head + "<text name=\"Memo3\">Nota [Identificacao.\"NNF\"</text>" + tail,
       "Modelo de relatório inválido: expressão inválida no objeto \"Memo3\": \"]\" esperado na "
       "posição 26 (linha 4)."},
      {"unknown function", head + "<text name=\"Memo4\">[Executar('rm')]</text>" + tail,
       "Modelo de relatório inválido: expressão inválida no objeto \"Memo4\": função desconhecida "
       "\"Executar\" na posição 10 (linha 4)."},
      {"script is not data", "<report>\n<script>begin end.</script>\n</report>",
       "Modelo de relatório inválido: elemento desconhecido <script> no relatório (linha 2)."},
      {"unknown attribute", head + "<text name=\"Memo5\" colour=\"red\">x</text>" + tail,
       "Modelo de relatório inválido: atributo desconhecido \"colour\" no objeto \"Memo5\" (linha "
       "4)."},
      {"malformed xml", head + "<text name=\"Memo6\">x" + tail,
       "Modelo de relatório inválido: XML mal formado: Premature end of data in tag report line 1 "
       "(linha 7)."},
      {"missing data set",
       "<report>\n<page>\n<band type=\"MasterData\" name=\"MasterData2\" dataset=\"Volumes\" "
       "height=\"10\"/>\n</page>\n</report>",
       "O conjunto de dados \"Volumes\", usado pelo objeto \"MasterData2\", não foi registrado no "
       "relatório."},
      {"unknown field", head + "<text name=\"Memo7\">[Identificacao.\"XNome\"]</text>" + tail,
       "O campo \"XNome\" do conjunto de dados \"Identificacao\", usado pelo objeto \"Memo7\", não "
       "existe."},
      {"unknown variable", head + "<text name=\"Memo8\">[PossuiNFe]</text>" + tail,
       "A variável \"PossuiNFe\", usada pelo objeto \"Memo8\", não existe no relatório."},
      {"data set in a condition",
       head + "<text name=\"Memo9\" visible-if=\"Fatura.nFat &lt;&gt; ''\">x</text>" + tail,
       "O conjunto de dados \"Fatura\", usado pelo objeto \"Memo9\", não foi registrado no "
       "relatório."},
      {"division by zero at print time", head + "<text name=\"Memo10\">[1 / 0]</text>" + tail,
       "Erro na expressão do objeto \"Memo10\": divisão por zero."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TReport r;
    // Registered with its one row, so the band has something to print and an expression such as 1
    // / 0 really gets evaluated.
    r.AddDataSet(Identificacao);
    TReportPDFExport e;
    e.FileName = (dir_ / "ruim.pdf").string();
    // Load, prepare and export share one try because the rows fail at different stages: bad syntax
    // when loading, other errors once names are looked up or values computed. The table checks the
    // message, not the stage.
    try {
      r.LoadFromText(row.xml);
      r.PrepareReport();
      e.Export(r);
      // Not fatal, so the directory check below still runs for this row and the remaining rows are
      // tried.
      ADD_FAILURE() << "no error";
    } catch (const EReportError& err) {
      EXPECT_EQ(std::string(err.what()), row.message);
    }
    // Also catches a temporary file left behind, not only a finished PDF.
    EXPECT_TRUE(fs::is_empty(dir_)) << "something was written";
  }
}

TEST_F(ReportTest, AFailedLoadKeepsThePreviousTemplateAndAMissingFileIsNamed) {
  TReport r;
  r.LoadFromFile("testdata/pedido.xml");
  try {
    r.LoadFromFile("testdata/naoexiste.xml");
    ADD_FAILURE();
  } catch (const EReportError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Arquivo de modelo de relatório \"testdata/naoexiste.xml\" não encontrado.");
  }
  // The old template is still there after the failed load. The lower-case name here and the
  // capitalised one below find the same object, so lookup ignores case.
  EXPECT_NE(r.FindObject("titulo"), nullptr);
  // A report without any page is refused, and this failure too leaves the earlier template loaded.
  EXPECT_THROW(r.LoadFromText("<report/>"), EReportError);
  EXPECT_NE(r.FindObject("Titulo"), nullptr);
}

TEST_F(ReportTest, AnExportThatCannotWriteLeavesTheOldFileAndNoTemporary) {
  AddProduto("001", "Lápis", "1");
  TReport r;
  ASSERT_TRUE(Preparar(r, "testdata/pedido.xml", Identificacao, Produtos));
  TReportPDFExport e;
  // The folder "nao" does not exist and the export is expected not to create it; the system's own
  // error text ends the message.
  e.FileName = (dir_ / "nao" / "existe.pdf").string();
  try {
    e.Export(r);
    ADD_FAILURE();
  } catch (const EReportError& err) {
    EXPECT_EQ(std::string(err.what()), "Não foi possível gravar o arquivo PDF \"" + e.FileName +
                                           "\": No such file or directory.");
  }
  // an older PDF of the same name is replaced whole, never truncated
  std::ofstream(dir_ / "saida.pdf") << "antigo";
  // Writes to saida.pdf, the default name of the helper, and so over the old file just made.
  Pdf(r);
  EXPECT_EQ(ReadFile(dir_ / "saida.pdf").compare(0, 5, "%PDF-"), 0);
  // One regular file in the end means that neither the failed export nor the successful one left a
  // temporary beside saida.pdf.
  int files = 0;
  for (auto& f : fs::directory_iterator(dir_)) files += f.is_regular_file();
  EXPECT_EQ(files, 1);
  // Loaded but not prepared: there are no pages to export, and that is an error instead of an
  // empty PDF.
  TReport empty;
  empty.LoadFromFile("testdata/pedido.xml");
  EXPECT_THROW(TReportPDFExport().ExportToString(empty), EReportError);
}

// Shared by the two tests below. Dados names ChildProcEvento as its child, but no band names
// ChildCorrecao, so that one prints only when a handler links it. The variable's value is an
// expression, hence the quotes inside the quotes: 'N' is a text literal, and it keeps TemNFe
// hidden until a caller replaces it.
const char* kHandlers = R"(<report>
<variable name="PossuiNFe" value="'N'"/>
<page margin-left="10" margin-top="10">
<band type="MasterData" name="Dados" dataset="Identificacao" height="6" child="ChildProcEvento">
  <text name="Memo12" left="0" top="0" width="100" height="5">Data de emissão</text>
  <text name="Memo25" left="100" top="0" width="80" height="5">Contingência</text>
</band>
<band type="Child" name="ChildProcEvento" height="6">
  <text name="TemNFe" left="0" top="0" width="100" height="5" visible-if="PossuiNFe = 'S'">Com NF-e</text>
</band>
<band type="Child" name="ChildCorrecao" height="6">
  <text name="Correcao" left="0" top="0" width="180" height="5" stretch="true">[Identificacao."NatOp"]</text>
</band>
</page>
</report>)";

TEST_F(ReportTest, BeforePrintHandlersAndVariablesShapeTheReport) {
  TReport r;
  r.LoadFromText(kHandlers);
  r.AddDataSet(Identificacao);
  // Changes the loaded template before it is prepared, so the new text is what gets printed in
  // place of "Data de emissão".
  r.FindObject<TReportText>("Memo12")->SetText("Data do RPS");
  // Both changes are made while the component is about to print and still count for that same
  // printing: the text does not appear, and the band goes on to the child it has just been given.
  r.OnBeforePrint = [](TReportComponent& sender) {
    if (sender.Name == "Memo25") sender.Visible = false;
    if (sender.Name == "ChildProcEvento") static_cast<TReportBand&>(sender).Child = "ChildCorrecao";
  };
  ASSERT_TRUE(r.PrepareReport());
  std::string pdf = Pdf(r);
  // TemNFe is hidden because PossuiNFe is 'N', yet its band still leads to ChildCorrecao: hiding
  // the objects of a band does not break the chain of children.
  EXPECT_EQ(Lines(PdfText(pdf)), (std::vector<std::string>{"Data do RPS", "VENDA DE MERCADORIA"}));

  // Prepared again after this, the report shows the conditional text without the template being
  // reloaded.
  r.SetVariable("PossuiNFe", "'S'");
  ASSERT_TRUE(r.PrepareReport());
  EXPECT_EQ(Lines(PdfText(Pdf(r, "com.pdf"))),
            (std::vector<std::string>{"Data do RPS", "Com NF-e", "VENDA DE MERCADORIA"}));
  // The value is parsed when it is set, so the unclosed literal is refused here and not at the
  // next preparation.
  EXPECT_THROW(r.SetVariable("PossuiNFe", "'S"), EReportError);

  r.OnBeforePrint = [](TReportComponent& sender) {
    if (sender.Name == "Dados") sender.Visible = false;
  };
  ASSERT_TRUE(r.PrepareReport());
  // Hiding the parent band takes its children with it, since they are reached only through it. The
  // page itself still exists, only without items.
  EXPECT_TRUE(r.PreparedPage(0).Items.empty());
}

TEST_F(ReportTest, StretchedTextGrowsItsBandAndCarriageReturnsBreakLines) {
  TReport r;
  r.LoadFromText(kHandlers);
  // Closing and creating the set again drops the row made by SetUp but keeps the declared fields,
  // so no AddField is needed and the report prints just the row below.
  Identificacao.Close();
  Identificacao.CreateDataSet();
  Identificacao.Append();
  // A lone carriage return and a carriage return with line feed each count as one break, so this
  // makes three lines with no empty line between them.
  Identificacao.SetField("NatOp", "linha um\rlinha dois\r\nlinha três");
  Identificacao.Post();
  r.AddDataSet(Identificacao);
  r.OnBeforePrint = [](TReportComponent& sender) {
    if (sender.Name == "ChildProcEvento") static_cast<TReportBand&>(sender).Child = "ChildCorrecao";
  };
  ASSERT_TRUE(r.PrepareReport());
  const auto& items = r.PreparedPage(0).Items;
  auto it =
      std::find_if(items.begin(), items.end(), [](const auto& i) { return i.Name == "Correcao"; });
  ASSERT_NE(it, items.end());
  EXPECT_GT(it->H, 10.0);  // three lines of 8 points are more than two 5 mm rows
  // The order is that of pdftotext, which reads the left column down before the text beside it.
  // "Contingência" stands at 100 mm on the first row and still comes last.
  EXPECT_EQ(Lines(PdfText(Pdf(r))),
            (std::vector<std::string>{"Data de emissão", "linha um", "linha dois", "linha três",
                                      "Contingência"}));
}

// The first of the two passes only counts the pages and lays out only the texts that stretch:
// the total it gives is the pages the report has when stretched rows move the breaks.
TEST_F(ReportTest, TheCountingPassSeesTheRowsThatStretchedTextsMakeTaller) {
  // Of the 80 mm of the page, 5 + 5 go to margins and 6 to the footer, which leaves 64 mm, or
  // twelve rows of 5 mm. Unstretched, 40 rows would need four pages (12 + 12 + 12 + 4).
  const char* modelo = R"(<report name="Contagem">
<page name="P" width="100" height="80" margin-left="5" margin-top="5" margin-right="5" margin-bottom="5">
  <band type="MasterData" name="Linhas" dataset="DadosProdutos" height="5">
    <text name="Cod" left="0" top="0" width="20" height="5" size="6">[DadosProdutos."CProd"]</text>
    <text name="Desc" left="20" top="0" width="40" height="5" size="6" stretch="true">[DadosProdutos."XProd"]</text>
  </band>
  <band type="PageFooter" name="Rodape" height="6">
    <text name="Folha" left="0" top="0" width="90" height="6">Folha [Page] de [TotalPages]</text>
  </band>
</page>
</report>)";
  const std::string longa =
      "uma descrição bem mais longa que a sua caixa, que a leva a seis linhas ou mais: parafuso "
      "sextavado zincado de rosca inteira, caixa com cem unidades";
  // Rows 3, 6 and so on up to 39 get the long text, thirteen of the 40, spread out so that breaks
  // move on more than one page.
  for (int i = 1; i <= 40; ++i) AddProduto("P" + std::to_string(i), i % 3 ? "curto" : longa, "1");
  TReport r;
  r.LoadFromText(modelo);
  r.AddDataSet(Produtos);
  ASSERT_TRUE(r.PrepareReport());
  int n = r.PreparedPageCount();
  EXPECT_EQ(n, 5);  // rows of one line alone would fill four
  std::string pdf = Pdf(r);
  ASSERT_EQ(PdfPages(pdf), n);
  size_t itens = 0;
  for (int p = 1; p <= n; ++p) {
    EXPECT_EQ(Lines(PdfText(pdf, p)).back(),
              "Folha " + std::to_string(p) + " de " + std::to_string(n));
    itens += r.PreparedPage(p - 1).Items.size();
  }
  // Two texts for each of the 40 rows and one footer text on each page: 80 + 5 = 85. Items left
  // over from the counting pass would raise the sum.
  EXPECT_EQ(itens, 40u * 2 + static_cast<size_t>(n));  // no item of the counting pass is left
}

// Where the pages' total stands alone in texts that do not stretch, it is written after one
// pass; the pages are those of the counting pass, item for item. The counting pass is forced
// by one more object that reads the total in its condition and never shows.
TEST_F(ReportTest, OnePassGivesThePagesOfTheCountingPass) {
  struct Caso {
    const char* nome;
    const char* folha;  // the footer's texts
  };
  const Caso casos[] = {
      {"alone in a text",
       R"(<text name="Folha" left="0" top="0" width="90" height="6">Folha [Page] de [TotalPages]</text>)"},
      {"twice, shrinking to its box",
       R"(<text name="Folha" left="0" top="0" width="12" height="3" size="9" shrink="true">[TotalPages#] folhas: [Page] de [TotalPages] ao todo</text>)"},
      {"with a number format",
       R"(<text name="Folha" left="0" top="0" width="90" height="6" number-format="000">[Page]/[TotalPages]</text>)"},
      {"in a turned text",
       R"(<text name="Folha" left="0" top="0" width="6" height="40" rotation="90">[TotalPages]</text>)"},
  };
  const std::string longa = "uma descrição mais longa que a caixa, de três linhas ou mais nela";
  for (int i = 1; i <= 30; ++i) AddProduto("P" + std::to_string(i), i % 3 ? "curto" : longa, "1");
  // Builds the same template with or without the extra object. TotalPages is never below 0, so
  // that object adds no item and the two reports can be compared index by index. The "less than"
  // sign is escaped because it stands in an XML attribute.
  auto modelo = [](const char* folha, bool contar) {
    return std::string(R"(<report name="Total">
<page name="P" width="100" height="80" margin-left="5" margin-top="5" margin-right="5" margin-bottom="5">
  <band type="MasterData" name="Linhas" dataset="DadosProdutos" height="5">
    <text name="Cod" left="0" top="0" width="20" height="5" size="6">[DadosProdutos."CProd"]</text>
    <text name="Desc" left="20" top="0" width="40" height="5" size="6" stretch="true">[DadosProdutos."XProd"]</text>
  </band>
  <band type="PageFooter" name="Rodape" height="6">)") +
           folha +
           (contar
                ? R"(<text name="Nunca" left="0" top="0" width="9" height="6" visible-if="TotalPages &lt; 0">x</text>)"
                : "") +
           R"(</band>
</page>
</report>)";
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TReport uma, duas;
    uma.LoadFromText(modelo(c.folha, false));
    duas.LoadFromText(modelo(c.folha, true));
    uma.AddDataSet(Produtos);
    duas.AddDataSet(Produtos);
    ASSERT_TRUE(uma.PrepareReport());
    ASSERT_TRUE(duas.PrepareReport());
    // Fatal, like the check of the item counts below, because the loops use the indexes of one
    // report to read the other.
    ASSERT_EQ(uma.PreparedPageCount(), duas.PreparedPageCount());
    // Makes sure the total is printed on several pages, including pages laid out well before it is
    // known.
    EXPECT_GT(uma.PreparedPageCount(), 2);
    for (int p = 0; p < uma.PreparedPageCount(); ++p) {
      const auto& a = uma.PreparedPage(p).Items;
      const auto& b = duas.PreparedPage(p).Items;
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].Name);
        EXPECT_EQ(a[i].Name, b[i].Name);
        EXPECT_EQ(a[i].Text, b[i].Text);
        // Matters for the shrinking text: the size that fits depends on the digits of the final
        // total, so a size chosen for some other text would show up here.
        EXPECT_EQ(a[i].Font.Size, b[i].Font.Size);
        // Positions and sizes are compared exactly, not within a tolerance: both ways have to
        // arrive at the very same numbers.
        EXPECT_EQ(a[i].X, b[i].X);
        EXPECT_EQ(a[i].Y, b[i].Y);
        EXPECT_EQ(a[i].W, b[i].W);
        EXPECT_EQ(a[i].H, b[i].H);
      }
    }
    // The compiler may evaluate the two arguments in either order, so each report gets a file of
    // its own.
    EXPECT_EQ(PdfText(Pdf(uma, "uma.pdf")), PdfText(Pdf(duas, "duas.pdf")));
  }
}

// A handler that makes a text read the total otherwise, or makes its text stretch, while the one
// pass runs: the pages, then counted, are laid out again with their total.
TEST_F(ReportTest, AHandlerThatReadsTheTotalOtherwiseGetsItRight) {
  for (int i = 1; i <= 40; ++i) AddProduto("P" + std::to_string(i), "curto", "1");
  const std::string modelo = R"(<report name="Total">
<page name="P" width="100" height="80" margin-left="5" margin-top="5" margin-right="5" margin-bottom="5">
  <band type="MasterData" name="Linhas" dataset="DadosProdutos" height="5">
    <text name="Cod" left="0" top="0" width="20" height="5" size="6">[DadosProdutos."CProd"]</text>
  </band>
  <band type="PageFooter" name="Rodape" height="6">
    <text name="Folha" left="0" top="0" width="40" height="6">[Page] de [TotalPages]</text>
    <text name="Extra" left="40" top="0" width="40" height="6">x</text>
  </band>
</page>
</report>)";
  // The expected text of Extra is a function of page and total, so the table does not have to fix
  // how many pages the rows make.
  struct Caso {
    const char* nome;
    std::function<void(TReportComponent&)> handler;
    std::function<std::string(int, int)> extra;
  };
  const Caso casos[] = {
      {"a text given an expression of the total",
       [](TReportComponent& c) {
         // SetText parses the new text during preparation, so the use of the total inside an
         // expression is not known from the template as loaded. On page 1 of 4 the result is
         // "faltam 3".
         if (c.Name == "Extra") static_cast<TReportText&>(c).SetText("faltam [TotalPages - Page]");
       },
       [](int p, int n) { return "faltam " + std::to_string(n - p); }},
      {"the total's text made to stretch",
       [](TReportComponent& c) {
         if (c.Name == "Folha") static_cast<TReportText&>(c).Stretch = true;
       },
       [](int, int) { return std::string("x"); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TReport r;
    r.LoadFromText(modelo);
    r.AddDataSet(Produtos);
    r.OnBeforePrint = c.handler;
    ASSERT_TRUE(r.PrepareReport());
    const int n = r.PreparedPageCount();
    ASSERT_GT(n, 2);
    for (int p = 1; p <= n; ++p) {
      // Keeps the last text under each name. The Cod rows overwrite one another, which does no
      // harm, as only Folha and Extra are read and each occurs once on a page. A name that is
      // absent reads as an empty text and fails the comparison.
      std::map<std::string, std::string> textos;
      for (const auto& it : r.PreparedPage(p - 1).Items) textos[it.Name] = it.Text;
      EXPECT_EQ(textos["Folha"], std::to_string(p) + " de " + std::to_string(n)) << "page " << p;
      EXPECT_EQ(textos["Extra"], c.extra(p, n)) << "page " << p;
    }
  }
}

// Where the total is read otherwise, the pages are counted first: in a condition, in an
// expression, in a text that stretches.
TEST_F(ReportTest, TheTotalReadOtherwiseIsCountedFirst) {
  struct Caso {
    const char* nome;
    const char* folha;
    // Returns the text expected on a page, or an empty one where the object must not appear.
    std::function<std::string(int, int)> esperado;  // by page and total
  };
  const Caso casos[] = {
      {"in an expression",
       R"(<text name="Folha" left="0" top="0" width="90" height="6">faltam [TotalPages - Page]</text>)",
       [](int p, int n) { return "faltam " + std::to_string(n - p); }},
      {"in a condition",
       R"(<text name="Folha" left="0" top="0" width="90" height="6" visible-if="Page = TotalPages">última de [TotalPages]</text>)",
       [](int p, int n) { return p == n ? "última de " + std::to_string(n) : std::string(); }},
      {"in a text that stretches",
       R"(<text name="Folha" left="0" top="0" width="90" height="6" stretch="true">[Page] de [TotalPages]</text>)",
       [](int p, int n) { return std::to_string(p) + " de " + std::to_string(n); }},
  };
  for (int i = 1; i <= 40; ++i) AddProduto("P" + std::to_string(i), "curto", "1");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TReport r;
    // The same 64 mm of room as in the tests above, twelve rows to a page, so the 40 rows fill
    // four pages and the first case runs from "faltam 3" down to "faltam 0".
    r.LoadFromText(std::string(R"(<report name="Total">
<page name="P" width="100" height="80" margin-left="5" margin-top="5" margin-right="5" margin-bottom="5">
  <band type="MasterData" name="Linhas" dataset="DadosProdutos" height="5">
    <text name="Cod" left="0" top="0" width="20" height="5" size="6">[DadosProdutos."CProd"]</text>
  </band>
  <band type="PageFooter" name="Rodape" height="6">)") +
                   c.folha + R"(</band>
</page>
</report>)");
    r.AddDataSet(Produtos);
    ASSERT_TRUE(r.PrepareReport());
    const int n = r.PreparedPageCount();
    ASSERT_GT(n, 2);
    for (int p = 1; p <= n; ++p) {
      // Stays empty when the page holds no Folha item, which is what the condition case expects on
      // every page but the last.
      std::string texto;
      for (const auto& it : r.PreparedPage(p - 1).Items)
        if (it.Name == "Folha") texto = it.Text;
      EXPECT_EQ(texto, c.esperado(p, n)) << "page " << p;
    }
  }
}

// A small red JPEG, written with libjpeg.
std::string RedJpeg() {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // Has to be in place before the compressor is created, because creation can already report an
  // error. The standard handler ends the process on a fatal one.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 the library allocates the memory itself and leaves it to the
  // caller to free.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = 16;
  c.image_height = 16;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Needs the input colour space set above, as the defaults are derived from it.
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  unsigned char row[16 * 3];
  for (int i = 0; i < 16; ++i) {
    row[i * 3] = 255;
    row[i * 3 + 1] = 0;
    row[i * 3 + 2] = 0;
  }
  // The library advances next_scanline with each row it takes, so the loop ends after 16; the same
  // red row is passed every time.
  while (c.next_scanline < 16) {
    unsigned char* rp = row;
    jpeg_write_scanlines(&c, &rp, 1);
  }
  // Flushes the remaining data and brings the buffer's address and size up to date, so the copy
  // must come after this call and before the free. Destroying the compressor does not release that
  // buffer.
  jpeg_finish_compress(&c);
  std::string out(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

TEST_F(ReportTest, JpegLogoFromABlobAndMarginsChangedAfterPreparation) {
  TReportDataSet par("Parametros");
  par.AddField("LogoCarregado", TReportFieldType::ftBlob);
  par.CreateDataSet();
  par.Append();
  par.SetBlob("LogoCarregado", RedJpeg());
  par.Post();
  TReport r;
  r.LoadFromText(
      R"(<report><page width="100" height="100" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10">
<band type="PageHeader" name="PageHeader1" height="20">
  <picture name="ImgLogo" left="0" top="0" width="20" height="20" expr='Parametros."LogoCarregado"'/>
</band></page></report>)");
  r.AddDataSet(par);
  ASSERT_TRUE(r.PrepareReport());
  TReportImageExport img;
  img.Resolution = 25.4;  // one pixel per millimetre
  // Renders the page afresh on each call, which is how a margin changed between two calls becomes
  // visible. The mask keeps the three colour bytes of the pixel.
  auto pixel = [&](int x, int y) {
    std::string png = (dir_ / "logo.png").string();
    std::ofstream(png, std::ios::binary) << img.RenderPage(r, 0);
    auto image = TReportImage::FromFile(png);
    return image->Pixel(x, y) & 0xFFFFFF;
  };
  // JPEG is lossy, so red is accepted within a range (above 200, with green and blue below 60)
  // instead of as exactly FF0000.
  auto red = [](uint32_t p) {
    return (p >> 16) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
  };
  // With margins of 10 mm the 20 mm logo covers 10 to 30 in both directions: 20 is its middle and
  // 35 lies outside.
  EXPECT_TRUE(red(pixel(20, 20)));
  EXPECT_FALSE(red(pixel(35, 20)));
  // Not prepared again: the margin is applied when the page is drawn. The logo moves to 30 to 50
  // mm, so x = 20 is now outside it and x = 40 is its middle.
  r.PreparedPage(0).LeftMargin = 30;
  EXPECT_FALSE(red(pixel(20, 20)));
  EXPECT_TRUE(red(pixel(40, 20)));
  // the PDF carries the JPEG stream itself
  EXPECT_NE(ReadFile(Pdf(r)).find("/DCTDecode"), std::string::npos);
}

TEST_F(ReportTest, PrintingGoesToTheSinkWithCopies) {
  AddProduto("001", "Lápis", "1");
  TReport r;
  ASSERT_TRUE(Preparar(r, "testdata/pedido.xml", Identificacao, Produtos));
  auto spool = std::make_shared<TReportSpoolPrintSink>((dir_ / "spool").string());
  r.PrintSink = spool;
  r.Copies = 2;
  r.Print();
  ASSERT_EQ(spool->Written.size(), 1u);
  // The report has one page, and the two copies are written as two pages of a single file.
  EXPECT_EQ(PdfPages(spool->Written[0]), 2);
  // rfind with position 0 tests only the start of the name: the file is called after the report,
  // followed by a dash.
  EXPECT_EQ(fs::path(spool->Written[0]).filename().string().rfind("pedido-", 0), 0u);

  // lp gets an argument vector: a printer name with blanks and quotes stays one argument
  fs::path fake = dir_ / "lp";
  // A small shell script in place of lp. It writes each argument on a line of its own, so an
  // argument split at its blanks would show as extra lines, and it fails with a message on the
  // error stream when the second argument, the printer after -d, is Quebrada. The file is closed
  // at the end of the statement, before it is run.
  std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir_ / "args").string()
                      << "'\ncase \"$2\" in Quebrada) echo 'lp: The printer or class does not "
                         "exist.' >&2; exit 1;; esac\n";
  fs::permissions(fake, fs::perms::owner_all);
  auto lp = std::make_shared<TReportLpPrintSink>(fake.string());
  r.PrintSink = lp;
  r.PrinterName = "Sala 2 'fiscal'; rm -rf";
  // Here the copies are left to the print command: they arrive as "-n 3".
  r.Copies = 3;
  r.Print();
  auto args = Lines(ReadFile(dir_ / "args"));
  // Eight arguments: -d and the printer, -n and the count, -t and the title, the "--" that ends
  // the options, and the file.
  ASSERT_EQ(args.size(), 8u) << ReadFile(dir_ / "args");
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "Sala 2 'fiscal'; rm -rf");
  EXPECT_EQ(args[2], "-n");
  EXPECT_EQ(args[3], "3");
  EXPECT_EQ(args[4], "-t");
  EXPECT_EQ(args[5], "pedido");
  EXPECT_EQ(args[6], "--");
  EXPECT_FALSE(fs::exists(args[7]));  // the job file is removed after lp took it
  r.PrinterName = "Padrão";
  r.Print();
  // For this name no -d is passed, so the first argument is already -n and the choice of printer
  // is left to the command.
  EXPECT_EQ(Lines(ReadFile(dir_ / "args"))[0], "-n");
  r.PrinterName = "Quebrada";
  try {
    r.Print();
    ADD_FAILURE();
  } catch (const EReportError& e) {
    EXPECT_EQ(std::string(e.what()),
              "A impressão na impressora \"Quebrada\" foi recusada: a impressora não existe no "
              "serviço de impressão deste computador.");
  }
}

TEST_F(ReportTest, ReportsPrepareInParallelThreads) {
  std::string pdfs[2];
  // Runs in both threads at once. Each works on its own report, its own element of pdfs and its
  // own file name, and only reads the fixture's directory, so no lock is needed.
  auto work = [&](int i) {
    TReport r;
    r.LoadFromFile("testdata/pedido.xml");
    TReportDataSet ident("Identificacao");  // each thread its own data sets: cursors move
    ident.AddField("NNF", TReportFieldType::ftString, 11);
    ident.AddField("NatOp", TReportFieldType::ftString, 60);
    ident.AddField("DEmi", TReportFieldType::ftString, 19);
    ident.AddField("VNF", TReportFieldType::ftFloat);
    ident.CreateDataSet();
    // One row with no field set: the order has its single record, but all its values are left
    // unfilled.
    ident.Append();
    ident.Post();
    r.AddDataSet(ident);
    TReportDataSet itens("DadosProdutos");
    itens.AddField("CProd", TReportFieldType::ftString, 60);
    itens.AddField("XProd", TReportFieldType::ftString, 120);
    itens.AddField("VProd", TReportFieldType::ftFloat);
    itens.CreateDataSet();
    for (int k = 0; k < 30; ++k) {
      itens.Append();
      itens.SetField("CProd", std::to_string(i));
      itens.SetField("XProd", "Item de linha");
      itens.SetField("VProd", TDecimal(k));
      itens.Post();
    }
    r.AddDataSet(itens);
    r.PrepareReport();
    pdfs[i] = Pdf(r, "t" + std::to_string(i) + ".pdf");
  };
  std::thread a(work, 0), b(work, 1);
  // Both threads must have finished before pdfs is read below.
  a.join();
  b.join();
  for (int i = 0; i < 2; ++i) {
    auto lines = Lines(PdfText(pdfs[i]));
    // Title, issue date, 30 items and total: 33 lines. The first item is at index 2 with k = 0,
    // hence 0,00, and it carries the thread's own number, so rows mixed between the reports would
    // be noticed.
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[2], std::to_string(i) + " Item de linha 0,00");
  }
}

TEST_F(ReportTest, PreviewGoesToTheInstalledHandler) {
  AddProduto("001", "Lápis", "1");
  TReport r;
  ASSERT_TRUE(Preparar(r, "testdata/pedido.xml", Identificacao, Produtos));
  int pages = 0;
  // The handler is not tied to this report and refers to a local variable, so it is removed again
  // before that variable goes out of scope.
  SetReportPreviewHandler([&](TReport& rep) { pages = rep.PreparedPageCount(); });
  r.ShowPreparedReport();
  SetReportPreviewHandler(nullptr);
  EXPECT_EQ(pages, 1);
  // With no handler installed, the preview goes to the folder named in the settings, which does
  // not exist yet.
  TReportPrintSettings s;
  s.PastaPreview = (dir_ / "preview").string();
  SetReportPrintSettings(s);
  r.ShowPreparedReport();
  // Goes back to default settings, so that later tests in the same process do not write previews
  // into a folder that has been removed.
  SetReportPrintSettings(TReportPrintSettings());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "preview"), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// The numbers are chosen so that the footer decides the page count. The page has 210 - 10 - 10 =
// 190 mm of room. The footer takes 100 on page 1, leaving 90 mm, at most 18 rows of 5 mm; without
// it page 2 holds 38. The 40 rows fit on two pages only if page 2 does not keep room for the
// hidden footer, since 18 + 18 = 36 would not be enough.
const char* kLateral = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Lateral">
  <page name="Page1" width="297" height="210" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10">
    <band type="Overlay" name="Canhoto" height="1">
      <text name="Girado" left="0" top="0" width="8" height="150" size="10" rotation="90" visible-if="Page = 1">RECEBEMOS DE FULANO</text>
    </band>
    <band type="MasterData" name="Itens" dataset="DadosProdutos" height="5">
      <text name="Codigo" left="20" top="0" width="30" height="5" frame="left,right,bottom" grow-to-band="true">[DadosProdutos."CProd"]</text>
      <text name="Descricao" left="50" top="0" width="40" height="5" stretch="true">[DadosProdutos."XProd"]</text>
      <text name="Caber" left="90" top="0" width="20" height="5" shrink="true" size="12">[DadosProdutos."XProd"]</text>
    </band>
    <band type="PageFooter" name="Rodape" height="100" visible-if="Page = 1">
      <text name="SoNaPrimeira" left="20" top="0" width="100" height="5">Dados adicionais</text>
    </band>
  </page>
</report>)";

}  // namespace

TEST_F(ReportTest, TurnedStubOverlayGrowingFramesShrinkingTextAndAFooterOfTheFirstPageOnly) {
  // Only the first row has a long description, so it is the one that stretches, and its items are
  // the ones looked up by name further down.
  for (int i = 0; i < 40; ++i)
    AddProduto("C" + std::to_string(i),
               i == 0 ? "uma descrição longa que ocupa várias linhas na coluna" : "curta", "1");
  TReport r;
  r.LoadFromText(kLateral);
  r.AddDataSet(Produtos);
  ASSERT_TRUE(r.PrepareReport());
  // The first page keeps 100 mm for its footer, the others do not: more rows fit on page 2.
  ASSERT_EQ(r.PreparedPageCount(), 2);
  auto count = [&](int p, const char* name) {
    const auto& it = r.PreparedPage(p).Items;
    return std::count_if(it.begin(), it.end(), [&](const auto& x) { return x.Name == name; });
  };
  EXPECT_EQ(count(0, "SoNaPrimeira"), 1);
  EXPECT_EQ(count(1, "SoNaPrimeira"), 0);
  EXPECT_EQ(count(0, "Girado"), 1);
  EXPECT_EQ(count(1, "Girado"), 0);
  // No row is lost or printed twice at the page break.
  EXPECT_EQ(count(0, "Codigo") + count(1, "Codigo"), 40);
  EXPECT_GT(count(1, "Codigo"), count(0, "Codigo"));
  const auto& items = r.PreparedPage(0).Items;
  // Gives a copy of the first item with that name on page 1, which for the row objects is the long
  // first row. The name has to occur there.
  auto find = [&](const char* name) {
    return *std::find_if(items.begin(), items.end(), [&](const auto& x) { return x.Name == name; });
  };
  const TReportPreparedItem& desc = find("Descricao");
  EXPECT_GT(desc.H, 5.0);
  EXPECT_DOUBLE_EQ(find("Codigo").H, desc.H);  // the frame follows the stretched row
  // The long text starts at 12 points in a box of 20 by 5 mm and has to come out smaller.
  EXPECT_LT(find("Caber").Font.Size, 12.0);
  EXPECT_EQ(find("Girado").Rotation, 90);
  // The turned text is found, whole, by the PDF's text extraction.
  std::string pdf = Pdf(r);
  EXPECT_NE(PdfText(pdf, 1).find("RECEBEMOS DE FULANO"), std::string::npos);
  // Bad values are refused when the template loads.
  std::string bad = kLateral;
  // 13 is the length of rotation="90", and the replacement is just as long; the rest of the
  // template stays valid, so the angle is the one thing that can be refused.
  bad.replace(bad.find("rotation=\"90\""), 13, "rotation=\"45\"");
  try {
    r.LoadFromText(bad);
    FAIL() << "rotation 45 accepted";
  } catch (const EReportError& e) {
    EXPECT_NE(std::string(e.what()).find("rotação inválida no objeto \"Girado\""),
              std::string::npos)
        << e.what();
  }
}
