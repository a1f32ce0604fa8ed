// The engine's PDF writer against cairo's PDF surface, which draws the same prepared pages: the
// words and their boxes as pdftotext reads them, the laid-out text, the codes as a reader
// decodes them, the embedded fonts and the colours of filled areas and pictures.
#include "platform/report/internal/ReportPdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/report/ReportExport.h"
#include "platform/testsupport/ComparaPdf.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace fs = std::filesystem;

namespace {

using teste::SaidaDoComando;

// Every kind of object the writer draws: texts of both weights, accents and symbols, turned,
// clipped, justified, underlined, centred and right-aligned, frames, fills, lines, codes and
// pictures, over two pages of different sizes.
const char* kModelo = R"(<report name="Todos">
<page name="P1" width="210" height="297" margin-left="6" margin-top="8" margin-right="5" margin-bottom="8">
  <band type="Overlay" name="Canhoto" height="0">
    <text name="Vira90" left="0" top="20" width="6" height="120" rotation="90" size="7" frame="all">RECEBEMOS DE ÁGUA &amp; CIA OS PRODUTOS</text>
    <text name="Vira270" left="192" top="20" width="6" height="120" rotation="270" size="7" bold="true">Leitura para baixo – nº 123</text>
  </band>
  <band type="PageHeader" name="Cabecalho" height="60">
    <text name="Titulo" left="10" top="0" width="120" height="8" size="12" bold="true" align="center" frame="all" fill="#E0E0E0">NOTA FISCAL ELETRÔNICA – “DANFE”</text>
    <text name="Corta" left="10" top="9" width="30" height="4" size="9" wrap="false">Um texto comprido demais para a sua caixa</text>
    <text name="Justo" left="10" top="14" width="80" height="20" size="7" align="justify" frame="left,bottom">Texto justificado que ocupa várias linhas para que o espaço entre as palavras mude de uma linha para outra, com acentuação: ação, informação, coração.</text>
    <text name="Sublinha" left="95" top="14" width="60" height="5" underline="true" italic="true">Sublinhado e itálico</text>
    <text name="Direita" left="95" top="20" width="60" height="5" align="right" valign="bottom" color="#0000FF">R$ 1.234,56</text>
    <line name="Traco" left="10" top="36" width="180" height="0" line-width="0.5" color="#FF0000"/>
    <rect name="Caixa" left="160" top="0" width="30" height="12" fill="#00FF00" frame-width="0.4"/>
    <barcode name="Barras" left="10" top="38" width="110" height="12" expr='Dados."Chave"'/>
    <qrcode name="Qr" left="150" top="14" width="40" height="40" expr='Dados."URL"'/>
    <picture name="Logo" left="125" top="40" width="20" height="10"/>
  </band>
  <band type="MasterData" name="Linhas" dataset="Itens" height="5">
    <text name="Cod" left="10" top="0" width="20" height="5" size="6" frame="all">[Itens."Cod"]</text>
    <text name="Desc" left="30" top="0" width="120" height="5" size="6" frame="all" stretch="true">[Itens."Desc"]</text>
    <text name="Valor" left="150" top="0" width="40" height="5" size="6" frame="all" align="right" number-format=",0.00">[Itens."Valor"]</text>
  </band>
  <band type="PageFooter" name="Rodape" height="6">
    <text name="Folha" left="10" top="0" width="180" height="6" align="right">Folha [Page]/[TotalPages]</text>
  </band>
</page>
<page name="P2" width="80" height="120" margin-left="2" margin-top="2" margin-right="2" margin-bottom="2">
  <band type="ReportTitle" name="Cupom" height="30">
    <text name="Fim" left="0" top="0" width="76" height="30" size="8" align="center" valign="center">Página pequena, outra medida: ½ ¼ € ™ ° ª º</text>
  </band>
</page>
</report>)";

// Prepares one report from the template above and exports it in the ways each test needs.
// googletest builds a new fixture per test, so a change made to r_ in one does not reach the next.
class ReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dados_.AddField("Chave", TReportFieldType::ftString, 44);
    dados_.AddField("URL", TReportFieldType::ftString, 200);
    dados_.CreateDataSet();
    dados_.Append();
    // The template draws this value as the barcode and the next one as the QR code; the decoding
    // test expects both back character for character.
    dados_.SetField("Chave", "35241012345678000195550010000045211123456786");
    dados_.SetField("URL",
                    "https://www.fazenda.sp.gov.br/nfce/"
                    "qrcode?p=35241012345678000195650010000008811123456785|2|1");
    dados_.Post();
    itens_.AddField("Cod", TReportFieldType::ftString, 20);
    itens_.AddField("Desc", TReportFieldType::ftString, 500);
    itens_.AddField("Valor", TReportFieldType::ftFloat);
    itens_.CreateDataSet();
    // 70 rows of at least 5 mm need 350 mm, more than the 297 mm page is high, so the first
    // template page spills onto a second sheet.
    for (int i = 1; i <= 70; ++i) {
      itens_.Append();
      itens_.SetField("Cod", "P" + std::to_string(1000 + i));
      // Accents and the dash put non-ASCII glyphs in every row. Each ninth row gets a longer text,
      // so seven rows exercise the stretching column.
      std::string d = "Produto número " + std::to_string(i) + " – parafuso sextavado zincado";
      if (i % 9 == 0)
        d += " com uma descrição longa que passa de uma linha e faz a banda crescer; fim";
      itens_.SetField("Desc", d);
      itens_.SetField("Valor", TDecimal::FromString("12.34") * TDecimal(i));
      itens_.Post();
    }
    r_.LoadFromText(kModelo);
    // The template finds the data by the names given to the datasets below, "Dados" and "Itens";
    // they must match its expressions and its dataset attribute.
    r_.AddDataSet(dados_);
    r_.AddDataSet(itens_);
    // Half-transparent blue over the page: the writer keeps the picture's alpha.
    std::vector<uint32_t> px(8 * 4, 0x80000080u);
    // The pixels are premultiplied: alpha 0x80 with blue 0x80 is full blue at half strength. 8 × 4
    // pixels have the same 2:1 shape as the 20 × 10 mm box.
    r_.FindObject<TReportPicture>("Logo")->Picture = TReportImage::FromPixels(8, 4, px);
    // A fatal failure in SetUp keeps the test body from running, so no test works on an unprepared
    // report.
    ASSERT_TRUE(r_.PrepareReport());
  }

  // Exports the prepared pages with either writer, chosen by the flag, and returns the path. Both
  // exports start from the same r_, so differences come from the writers.
  std::string Gravar(const std::string& nome, bool cairo) {
    TReportPDFExport e;
    e.Cairo = cairo;
    e.Title = "Relatório de teste";
    e.Author = "Tessaly";
    e.FileName = (pasta_.Pasta() / nome).string();
    e.Export(r_);
    return e.FileName;
  }

  // Colour (0xRRGGBB) of the page's pixel at (x, y) mm.
  uint32_t Pixel(const std::string& pdf, int pagina, int x, int y) {
    // At 25.4 dpi one pixel is one millimetre, so x and y serve directly as pixel indices. The
    // name depends on the page alone: a later call for the same page overwrites the PNG, which has
    // been read by then.
    std::string prefixo = (pasta_.Pasta() / ("px" + std::to_string(pagina))).string();
    SaidaDoComando("pdftoppm -r 25.4 -png -singlefile -f " + std::to_string(pagina) + " -l " +
                   std::to_string(pagina) + " '" + pdf + "' '" + prefixo + "'");
    // -singlefile keeps pdftoppm from adding a page number, so the name is just the prefix and
    // ".png". The mask drops the alpha.
    return TReportImage::FromFile(prefixo + ".png")->Pixel(x, y) & 0xFFFFFF;
  }

  // Members are destroyed in reverse order: the report goes first, then the datasets added to it,
  // and the folder last.
  teste::TPastaTemporaria pasta_;
  TReportDataSet dados_{"Dados"}, itens_{"Itens"};
  TReport r_;
};

TEST_F(ReportPdfTest, WordsBoxesAndTextAsCairoDrawsThem) {
  // cairo keeps the glyphs of a clipped text up to ten ems past the clip, where a reader still
  // finds them; ours leaves out those wholly outside (see the next test).
  r_.FindObject("Corta")->Visible = false;
  // SetUp laid the pages out with the text visible, so they are prepared again for the change to
  // reach the exports.
  ASSERT_TRUE(r_.PrepareReport());
  std::string proprio = Gravar("proprio.pdf", false), cairo = Gravar("cairo.pdf", true);
  ASSERT_GE(r_.PreparedPageCount(), 3);
  // Compared in both orders, so a difference that shows up from one side only is still caught.
  EXPECT_EQ(teste::DiferencasPdf(proprio, cairo, 0.5), "");
  EXPECT_EQ(teste::DiferencasPdf(cairo, proprio, 0.5), "");
  EXPECT_EQ(teste::TextoPdfCompacto(proprio), teste::TextoPdfCompacto(cairo));
  std::string texto = teste::TextoPdfCompacto(proprio);
  // Equal texts would also pass if both writers lost the same words, so samples of the template's
  // texts are looked for as well.
  for (const char* t : {"NOTA FISCAL ELETRÔNICA – “DANFE”", "RECEBEMOS DE ÁGUA & CIA OS PRODUTOS",
                        "Leitura para baixo – nº 123", "ação, informação, coração.",
                        "Sublinhado e itálico", "R$ 1.234,56", "Folha 1/3", "½ ¼ € ™ ° ª º"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
}

TEST_F(ReportPdfTest, TextCutByItsBoxLeavesOutTheGlyphsNoOneSees) {
  std::string proprio = Gravar("proprio.pdf", false);
  std::string linha;
  // Picks the words of the clipped text by position, converting millimetres to points with 72 /
  // 25.4. With margins of 6 and 8 mm the box spans x 16 to 46 and y 17 to 21; the bounds leave 1
  // mm of slack on the right and half a millimetre below.
  for (const auto& w : teste::PalavrasPdf(proprio))
    if (w.Pagina == 1 && w.Y0 > 8 * 72 / 25.4 + 9 * 72 / 25.4 &&
        w.Y1 < 8 * 72 / 25.4 + 13.5 * 72 / 25.4 && w.X0 < 6 * 72 / 25.4 + 41 * 72 / 25.4)
      linha += w.Texto + " ";
  // the box ends in the middle of "comprido"; what is past it is not in the text
  EXPECT_EQ(linha.rfind("Um texto compri", 0), 0u) << linha;
  EXPECT_EQ(linha.find("demais"), std::string::npos) << linha;
  for (const auto& w : teste::PalavrasPdf(proprio)) {
    // The cut word itself has to begin left of the box's right edge, 6 + 40 = 46 mm or about 130
    // points.
    if (w.Pagina == 1 && w.Texto.find("comprid") == 0) {
      EXPECT_LT(w.X0, (6 + 40) * 72 / 25.4);
    }
  }
}

TEST_F(ReportPdfTest, CodesDecodeAndFontsAreEmbeddedSubsets) {
  std::string proprio = Gravar("proprio.pdf", false);
  std::string png = (pasta_.Pasta() / "pg1").string();
  // 300 dpi, unlike the coarse raster of Pixel(), gives the bars and modules enough pixels to be
  // read. Page 1 suffices, since both codes are in its header.
  SaidaDoComando("pdftoppm -r 300 -png -singlefile -f 1 -l 1 '" + proprio + "' '" + png + "'");
  // Reads the rendered picture, so the codes are tested as drawn. Standard error is dropped to
  // keep the tool's notices out of the searched text.
  std::string codigos = SaidaDoComando("zbarimg -q '" + png + ".png' 2>/dev/null");
  EXPECT_NE(codigos.find("CODE-128:35241012345678000195550010000045211123456786"),
            std::string::npos)
      << codigos;
  EXPECT_NE(codigos.find("QR-Code:https://www.fazenda.sp.gov.br/nfce/"
                         "qrcode?p=35241012345678000195650010000008811123456785|2|1"),
            std::string::npos)
      << codigos;
  std::string fontes = SaidaDoComando("pdffonts '" + proprio + "' 2>/dev/null");
  std::stringstream ss(fontes);
  std::string l;
  int n = 0;
  for (int i = 0; std::getline(ss, l); ++i) {
    // The first two lines of pdffonts are the column titles and a rule, so fonts are counted from
    // the third.
    if (i < 2 || l.empty()) continue;
    ++n;
    EXPECT_NE(l.find("CID TrueType"), std::string::npos) << l;
    EXPECT_NE(l.find(" yes yes yes "), std::string::npos) << l;  // embedded, subset, ToUnicode
  }
  EXPECT_GE(n, 3);  // regular, bold, italic
  std::string info = SaidaDoComando("pdfinfo '" + proprio + "' 2>/dev/null");
  EXPECT_NE(info.find("Relatório de teste"), std::string::npos) << info;
  // The run of spaces is pdfinfo's own column padding and must match exactly. The three pages are
  // two sheets of the first template page and one of the second.
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
}

TEST_F(ReportPdfTest, FillsLinesAndPicturesKeepTheirColours) {
  std::string proprio = Gravar("proprio.pdf", false), cairo = Gravar("cairo.pdf", true);
  // Sample points in whole millimetres, each the page margin plus a spot inside an object: the
  // green box spans x 160 to 190 and y 0 to 12, so (175, 6) is its middle. The grey point is near
  // the left end of the title box, clear of the centred text.
  struct TPonto {
    const char* Nome;
    int X, Y;
  };
  // paper millimetres: margins 6 and 8
  for (const TPonto& p : std::vector<TPonto>{{"caixa verde", 6 + 175, 8 + 6},
                                             {"título cinza", 6 + 12, 8 + 4},
                                             {"traço vermelho", 6 + 100, 8 + 36},
                                             {"figura semitransparente", 6 + 135, 8 + 45},
                                             {"papel", 6 + 100, 8 + 55}}) {
    SCOPED_TRACE(p.Nome);
    uint32_t a = Pixel(proprio, 1, p.X, p.Y), b = Pixel(cairo, 1, p.X, p.Y);
    // Takes red, green and blue in turn. The tolerance absorbs antialiasing: a thin line is
    // blended with the paper inside a one-millimetre pixel, and the two files need not blend it
    // alike.
    for (int s : {16, 8, 0})
      EXPECT_NEAR(static_cast<int>((a >> s) & 0xFF), static_cast<int>((b >> s) & 0xFF), 40);
  }
  // The comparison above would pass if both writers were wrong in the same way, so one colour is
  // also checked absolutely. The point lies well inside a solid fill, where nothing is blended.
  EXPECT_EQ(Pixel(proprio, 1, 6 + 175, 8 + 6), 0x00FF00u);
}

TEST_F(ReportPdfTest, CopiesRepeatThePagesCollated) {
  TReportPDFExport e;
  e.Copies = 2;
  e.FileName = (pasta_.Pasta() / "copias.pdf").string();
  e.Export(r_);
  auto palavras = teste::PalavrasPdf(e.FileName);
  int paginas = 0;
  // The page count is taken as the highest page number that has a word on it; this works because
  // the last page carries text.
  for (const auto& w : palavras) paginas = std::max(paginas, w.Pagina);
  EXPECT_EQ(paginas, 2 * r_.PreparedPageCount());
  std::string t = teste::TextoPdfCompacto(e.FileName);
  // Different first and last positions mean at least two occurrences. With none, both are npos,
  // and the check fails as well.
  EXPECT_NE(t.find("Folha 2/3"), t.rfind("Folha 2/3"));
  // "medida" is on the last page of a copy. In the order 1, 2, 3, 1, 2, 3 its first occurrence
  // precedes the second "Folha 1/3"; in 1, 1, 2, 2, 3, 3 it would follow it.
  EXPECT_LT(t.find("medida"), t.rfind("Folha 1/3"));
}

}  // namespace
