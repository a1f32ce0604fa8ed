/*
 * Prints the fixture notes, events and number voidings to PDF through the templates in the Report
 * folder, then reads the pages back with pdftotext, pdftoppm and zbarimg, so the finished page is
 * what gets judged. Those tools must be on the PATH, and a POSIX shell runs them through Executar.
 * The DANFeTest fixture gives each test a temporary folder and a report object linked to a list of
 * notes; a test fills a note, points the list at it, sets a template, prints, and looks at the
 * file named by ArquivoPDF. Alongside the text, TextoForaDasCaixas compares where words landed
 * with the boxes of the prepared report, which the report object still holds after printing. One
 * test loads the data sets directly and compares a text dump of them with a golden file. The
 * DANFeRegras tests at the end call the text and naming rules on a bare object, with no printing.
 */
#include "nfe/component/ZUZaNFeDANFEFR.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "dfe/core/DANFeFormatacao.h"
#include "nfe/component/testsupport/DANFeFixtures.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportPrint.h"
#include "platform/testsupport/ComparaPdf.h"

namespace {

namespace fs = std::filesystem;

std::string DANFeValorTexto(const TDecimal& v) { return NumeroParaTextoBR(v); }

// Built from the source root fixed at compile time, so templates are found whatever the working
// directory is.
std::string Modelo(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/Report/" + nome;
}

// Gives back what the command wrote to standard output. The exit status is not looked at and a
// popen that fails yields an empty string, so callers judge the text alone. The command goes
// through the shell, which is why callers put single quotes around file paths.
std::string Executar(const std::string& cmd) {
  std::array<char, 4096> buf{};
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

// A folder that lives as long as the object. Set DANFE_MANTER in the environment to keep it and
// look at the PDFs after a run.
struct TPastaTemp {
  fs::path Path;
  TPastaTemp() {
    // mkdtemp writes the final name over the six X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tpl[] = "/tmp/danfe-test-XXXXXX";
    Path = mkdtemp(tpl);
  }
  ~TPastaTemp() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!getenv("DANFE_MANTER")) fs::remove_all(Path, ec);
  }
};

// Counts matches that do not overlap, since the search resumes after the end of the last one: "aa"
// occurs twice in "aaaa". The searched text must not be empty, because the position would then
// never advance.
int Contar(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// Every word pdftotext finds lies inside the box of a text the report laid out on that page.
std::string TextoForaDasCaixas(const TReport& r, const std::string& pdf) {
  // With -bbox, pdftotext writes markup in which the words of a page follow its page tag, each
  // with its box in points measured from the top left corner.
  std::string html = Executar("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::regex word_re(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  // Points per millimetre. The report keeps positions in millimetres, so dividing by k brings a
  // word into the same unit: 595.28 points become 210 mm, the width of an A4 sheet.
  const double k = 72.0 / 25.4;
  std::string erros;
  // Starts before the first page: the first page tag raises it to 0, the index PreparedPage
  // expects.
  int pagina = -1;
  size_t pos = 0;
  while (true) {
    size_t np = html.find("<page ", pos);
    size_t nw = html.find("<word ", pos);
    if (nw == std::string::npos) break;
    // Whichever tag comes next decides the step. A page tag ahead of the next word moves the page
    // index on, so a word is always compared with the boxes of its own page, and a page without
    // words is still counted.
    if (np != std::string::npos && np < nw) {
      ++pagina;
      pos = np + 6;
      continue;
    }
    size_t end = html.find("</word>", nw);
    std::smatch m;
    std::string w = html.substr(nw, end + 7 - nw);
    // Seven is the length of the closing word tag; the search goes on right behind it.
    pos = end + 7;
    if (!std::regex_match(w, m, word_re)) continue;
    double x0 = std::stod(m[1]) / k, y0 = std::stod(m[2]) / k, x1 = std::stod(m[3]) / k,
           y1 = std::stod(m[4]) / k;
    const TReportPreparedPage& pg = r.PreparedPage(pagina);
    bool dentro = false;
    for (const auto& it : pg.Items) {
      if (it.Kind != TReportPreparedItem::TKind::ikText) continue;
      // Item positions are relative to the margins, while pdftotext measures from the edge of the
      // sheet, hence the added margin.
      double bx = pg.LeftMargin + it.X, by = pg.TopMargin + it.Y;
      const double tol = 0.6;  // glyph boxes reach a little past the ink
      // One box that holds the whole word is enough. With a left margin of 5, X of 10 and W of 40,
      // the box runs from 15 to 55 mm and words from 14.4 to 55.6 mm are accepted.
      if (x0 >= bx - tol && x1 <= bx + it.W + tol && y0 >= by - tol && y1 <= by + it.H + tol) {
        dentro = true;
        break;
      }
    }
    // Pages are reported from 1, as a PDF viewer numbers them. An empty result means no word was
    // found outside the boxes, so callers compare it with "".
    if (!dentro) erros += "página " + std::to_string(pagina + 1) + ": \"" + m[5].str() + "\"\n";
  }
  return erros;
}

// Member order matters on destruction, which runs backwards: danfe goes first, then the list it
// points to, and the folder is removed last.
class DANFeTest : public ::testing::Test {
 protected:
  TPastaTemp pasta;
  TZUZaNFeDANFeNotas notas;
  TZUZaNFeDANFEFR danfe;
  void SetUp() override {
    danfe.SetZUZaNFe(&notas);
    danfe.MostraPreview = false;
    danfe.Sistema = "TessalyNFe 1.0";
    danfe.SetPathPDF(pasta.Path.string());
  }
  // The fixture note printed to PDF with the template (a simplified template prints the
  // note as simplified).
  void ImprimirFixture(TNFe& n, TFixtureDANFe tipo, const std::string& modelo) {
    PreencherNotaDANFe(n, tipo);
    // Has to follow the fill, which receives the whole note and could otherwise set the print type
    // again.
    if (modelo.find("Simplificado") != std::string::npos)
      n.Ide.tpImp = TpcnTipoImpressao::tiSimplificado;
    // The list keeps the address of the note and not a copy, so the caller's note must outlive
    // every print that goes through the list.
    notas.NotasFiscais = {&n};
    danfe.SetFastFile(Modelo(modelo));
    danfe.ImprimirDANFEPDF();
  }
};

// Draws one page, numbered from 1, at 300 dpi so that the bars are sharp enough to decode. With
// -singlefile pdftoppm adds no page number of its own, so the name is exactly the prefix plus
// .png.
std::string PNG(const std::string& pdf, const fs::path& pasta, int pagina) {
  std::string prefixo = (pasta / ("pg" + std::to_string(pagina))).string();
  Executar("pdftoppm -r 300 -png -singlefile -f " + std::to_string(pagina) + " -l " +
           std::to_string(pagina) + " '" + pdf + "' '" + prefixo + "'");
  return prefixo + ".png";
}

TEST_F(DANFeTest, PDFDeCadaNotaDaTabela) {
  struct TCaso {
    const char* Nome;
    TFixtureDANFe Tipo;
    const char* Modelo;
    int Paginas;
    std::vector<std::string> Textos;    // on page 1
    std::vector<std::string> Ultima;    // on the last page
    std::vector<std::string> Ausentes;  // nowhere
  };
  const std::vector<TCaso> casos = {
      {"um item",
       TFixtureDANFe::fdUmItem,
       "DANFeRetrato.fr3",
       1,
       {"DANFE",
        "FOLHA 1/1",
        "COMERCIAL TESSALY DE",
        "DISTRIBUIDORA GOIANA DE MATERIAIS LTDA",
        "11.222.333/0001-81",
        "12.345.678/0001-95",
        "SAO JOAO D'ALIANCA",
        "Nº 000.004.521",
        "SÉRIE 1",
        "135240000123456 07/10/2024 09:16:42",
        "PROTOCOLO DE AUTORIZAÇÃO DE USO",
        "PARAFUSO SEXTAVADO",
        "46,00",
        "1 - DESTINATARIO",
        "TRANSPORTES RAPIDOS DO CERRADO LTDA",
        "ABC1D23",
        "PEDIDO 7788",
        "ENTREGA NO PERIODO DA MANHA",
        "01310-100",
        "(62)98888-7777",
        "48,30",
        "14:30:00",
        "3524 1012 3456 7800 0195 5500 1000 0045 2111 2345 6786",
        "DADOS ADICIONAIS",
        "TessalyNFe 1.0"},
       {},
       {"NFe Cancelada", "HOMOLOGAÇÃO", "CONTINGÊNCIA"}},
      {"sessenta itens em duas folhas",
       TFixtureDANFe::fdSessentaItens,
       "DANFeRetrato.fr3",
       2,
       {"FOLHA 1/2", "DADOS ADICIONAIS", "1/4 X 1 POL"},
       {"FOLHA 2/2", "1/4 X 60 POL", "DADOS DO PRODUTO / SERVIÇO", "COMERCIAL TESSALY DE",
        "Nº 000.004.521"},
       {}},
      {"novecentos e noventa itens",
       TFixtureDANFe::fdNoveNoventaItens,
       "DANFeRetrato.fr3",
       15,
       {"FOLHA 1/15"},
       {"FOLHA 15/15", "1/4 X 990 POL"},
       {}},
      {"contingência FS-DA",
       TFixtureDANFe::fdContingencia,
       "DANFeRetrato.fr3",
       1,
       {"DADOS DA NF-E", "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS"},
       {},
       {"Consulta de autenticidade", "NFe sem Autorização"}},
      {"cancelada",
       TFixtureDANFe::fdCancelada,
       "DANFeRetrato.fr3",
       1,
       {"NFe Cancelada", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", "135240000999999"},
       {},
       {}},
      {"todos os grupos de detalhe",
       TFixtureDANFe::fdDetalhes,
       "DANFeRetrato.fr3",
       1,
       {"CHASSI: 9BWZZZ377VT004251", "NOME DA COR: PRATA", "ANO DO MODELO: 2025",
        "C.P. ANVISA 1234567890123", "PMC: R$12,35", "TIPO DE ARMA: 0-USO PERMITIDO",
        "No. SÉRIE ARMA: KFR12345", "CÓD. PRODUTO ANP: 820101034", "AUTORIZAÇÃO/CODIF: 998877",
        "UF DE CONSUMO: GO", "LOTE: L2024-10", "FAB: 01/09/2024", "VAL: 01/09/2025",
        "LOTE CONFERIDO", "ARMAZENAR EM LOCAL SECO"},
       {},
       {}},
      {"paisagem",
       TFixtureDANFe::fdUmItem,
       "DANFePaisagem_Basic.fr3",
       1,
       {"FOLHA 1/1", "COMERCIAL TESSALY DE", "PARAFUSO SEXTAVADO"},
       {},
       {}},
      {"simplificado",
       TFixtureDANFe::fdUmItem,
       "DANFeSimplificado-Etiqueta.fr3",
       1,
       {"DANFE SIMPLIFICADO - ETIQUETA", "3524 1012 3456 7800 0195 5500 1000 0045 2111 2345 6786",
        "DISTRIBUIDORA GOIANA DE MATERIAIS LTDA", "R$ 48,30", "EMISSÃO NORMAL",
        "COMERCIAL TESSALY DE"},
       {},
       {}},
  };
  // Holds the Nome of a row, compared exactly; a value that matches no row skips them all.
  const char* so = getenv("DANFE_CASO");  // one row alone, to look at its pages
  for (const auto& c : casos) {
    if (so && std::string(so) != c.Nome) continue;
    SCOPED_TRACE(c.Nome);
    // A new note for each row, so that nothing a former fixture set is carried over.
    TNFe n;
    ImprimirFixture(n, c.Tipo, c.Modelo);
    // Drops the three letters "NFe" that stand before the 44 digits of the access key in the
    // note's ID.
    std::string chave = n.infNFe.ID.substr(3);
    EXPECT_EQ(danfe.ArquivoPDF(), (pasta.Path / (chave + "-nfe.pdf")).string());
    ASSERT_TRUE(fs::exists(danfe.ArquivoPDF()));
    TReport& r = danfe.DadosRelatorio().frxReport();
    // An assertion that stops the test, because the last page is asked for by this number and
    // TextoForaDasCaixas indexes the prepared pages by their place in the PDF.
    ASSERT_EQ(r.PreparedPageCount(), c.Paginas);
    std::string pdf = "'" + danfe.ArquivoPDF() + "'";
    // -layout keeps the text of neighbouring columns on one line as printed, which the longer
    // expected phrases rely on.
    std::string p1 = Executar("pdftotext -layout -f 1 -l 1 " + pdf + " -");
    for (const auto& t : c.Textos) EXPECT_NE(p1.find(t), std::string::npos) << t << "\n" << p1;
    std::string ult = Executar("pdftotext -layout -f " + std::to_string(c.Paginas) + " -l " +
                               std::to_string(c.Paginas) + " " + pdf + " -");
    for (const auto& t : c.Ultima) EXPECT_NE(ult.find(t), std::string::npos) << t << "\n" << ult;
    std::string todo = Executar("pdftotext -layout " + pdf + " -");
    for (const auto& t : c.Ausentes) EXPECT_EQ(todo.find(t), std::string::npos) << t;
    if (c.Paginas > 1) {
      // additional data on the first page only; every item once
      EXPECT_EQ(Contar(todo, "DADOS ADICIONAIS"), 1);
      // Fewer than the note's items means a line lost at a page break, more means one printed
      // twice.
      EXPECT_EQ(Contar(todo, "PARAFUSO SEXTAVADO"), n.Det.Count());
    }
    EXPECT_EQ(TextoForaDasCaixas(r, danfe.ArquivoPDF()), "");
    // All symbologies are turned off and Code 128 alone turned on again, and --raw leaves out the
    // type prefix. The output is then the decoded digits and a line feed, so the comparison also
    // fails on a second, different barcode.
    std::string barras = Executar("zbarimg -q --raw -Sdisable -Scode128.enable '" +
                                  PNG(danfe.ArquivoPDF(), pasta.Path, 1) + "'");
    EXPECT_EQ(barras, chave + "\n");
  }
}

// The PDF the engine writes against cairo's drawing of the same prepared pages: every word in
// the same place (to half a point) and the same text, for each kind of DANFE.
TEST_F(DANFeTest, PDFIgualAoDesenhoDoCairo) {
  struct TCaso {
    const char* Nome;
    TFixtureDANFe Tipo;
    const char* Modelo;
  };
  const std::vector<TCaso> casos = {
      {"retrato", TFixtureDANFe::fdDetalhes, "DANFeRetrato.fr3"},
      {"paisagem de duas páginas", TFixtureDANFe::fdSessentaItens, "DANFePaisagem_Basic.fr3"},
      {"modelo em retrato", TFixtureDANFe::fdCancelada, "DANFeRetrato_Modelo.fr3"},
      {"NFC-e", TFixtureDANFe::fdNFCe, "DANFeNFCe.fr3"},
      {"simplificado", TFixtureDANFe::fdContingencia, "DANFeSimplificado-Etiqueta.fr3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFe n;
    ImprimirFixture(n, c.Tipo, c.Modelo);
    TReportPDFExport cairo;
    cairo.Cairo = true;
    cairo.FileName = (pasta.Path / "cairo.pdf").string();
    // Exports the pages already prepared by the print above, with no second preparation, so a
    // difference can come only from the two PDF writers.
    cairo.Export(danfe.DadosRelatorio().frxReport());
    EXPECT_EQ(teste::DiferencasPdf(danfe.ArquivoPDF(), cairo.FileName, 0.5), "");
    // Asked in both directions, so the check does not depend on DiferencasPdf treating its two
    // files alike.
    EXPECT_EQ(teste::DiferencasPdf(cairo.FileName, danfe.ArquivoPDF(), 0.5), "");
    EXPECT_EQ(teste::TextoPdfCompacto(danfe.ArquivoPDF()), teste::TextoPdfCompacto(cairo.FileName));
  }
}

TEST_F(DANFeTest, DadosAdicionaisLongosSaemInteiros) {
  TNFe n;
  PreencherNotaDANFe(n, TFixtureDANFe::fdUmItem);
  std::string longo;
  // Numbered sentences let a failure name the one that was lost.
  for (int i = 1; i <= 60; ++i)
    longo += "OBSERVACAO NUMERO " + std::to_string(i) + " DO CONTRIBUINTE SOBRE A ENTREGA; ";
  longo += "FIM DAS OBSERVACOES";
  n.InfAdic.infCpl = longo;
  notas.NotasFiscais = {&n};
  danfe.SetFastFile(Modelo("DANFeRetrato.fr3"));
  danfe.ImprimirDANFEPDF();
  std::string txt = Executar("pdftotext -layout '" + danfe.ArquivoPDF() + "' -");
  // The words after the number matter: "NUMERO 1" alone would also be found in "NUMERO 10", while
  // "NUMERO 1 DO" is not.
  for (int i = 1; i <= 60; ++i)
    EXPECT_NE(txt.find("OBSERVACAO NUMERO " + std::to_string(i) + " DO CONTRIBUINTE"),
              std::string::npos)
        << i;
  EXPECT_NE(txt.find("FIM DAS OBSERVACOES"), std::string::npos);
  // However far the text flows on, its heading must appear a single time.
  EXPECT_EQ(Contar(txt, "DADOS ADICIONAIS"), 1);
  EXPECT_EQ(TextoForaDasCaixas(danfe.DadosRelatorio().frxReport(), danfe.ArquivoPDF()), "");
}

TEST_F(DANFeTest, CupomNFCeComQRCode) {
  TNFe n;
  PreencherNotaDANFe(n, TFixtureDANFe::fdNFCe);
  notas.NotasFiscais = {&n};
  danfe.ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipQuadro;
  danfe.SetFastFile(Modelo("DANFeNFCe.fr3"));
  danfe.ImprimirDANFEPDF();
  std::string txt = Executar("pdftotext -layout '" + danfe.ArquivoPDF() + "' -");
  for (const char* t :
       {"DANFE NFC-e", "CONSUMIDOR CPF: 111.444.777-35 FULANO DE TAL", "COMERCIAL TESSALY DE",
        "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO", "Troco R$", "Dinheiro", "VALOR A PAGAR R$", "144,90",
        "149,90", "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta", "QTD. TOTAL DE ITENS",
        "Protocolo de autorização: 135240000123456", "07/10/2024 09:15:00",
        "3524 1012 3456 7800 0195 6500 1000 0008 8111 2345 6785", "R$ 27,30"})
    EXPECT_NE(txt.find(t), std::string::npos) << t << "\n" << txt;
  EXPECT_EQ(TextoForaDasCaixas(danfe.DadosRelatorio().frxReport(), danfe.ArquivoPDF()), "");
  std::string qr = Executar("zbarimg -q --raw -Sdisable -Sqrcode.enable '" +
                            PNG(danfe.ArquivoPDF(), pasta.Path, 1) + "'");
  // The decoded code must equal the note's own qrCode text to the last character, which reading
  // the printed address alone would not show.
  EXPECT_EQ(qr, n.infNFeSupl.qrCode + "\n");
}

// --- data sets ------------------------------------------------------------------------------

std::string NomeTipo(TReportFieldType t) {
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
  // Reached by a type that has no case above, which then shows in the dump as a question mark.
  return "?";
}

// One cell as one line of the dump. Null is told apart from an empty text, and line breaks are
// written as the visible characters \r and \n, since a real one would split the line. Binary cells
// show their length alone, so a changed image of the same size leaves the dump as it was.
std::string Valor(const TReportValue& v) {
  if (v.IsNull()) return "(nulo)";
  if (v.IsBytes()) return "<" + std::to_string(v.Bytes().Data.size()) + " bytes>";
  std::string s = v.AsString();
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Writes the structure of each set, then its rows, in registration and field order. Renaming,
// moving or resizing a field therefore changes the dump even if no value does. Fields and rows are
// numbered from 1 here, from 0 in the calls.
std::string Despejar(DIVUdUZuVUDiror& dm) {
  std::ostringstream o;
  for (TReportDataSet* ds : dm.DataSets()) {
    o << "== " << ds->Name << " (" << ds->RecordCount()
      << (ds->RecordCount() == 1 ? " linha" : " linhas") << ")\n";
    for (int i = 0; i < ds->FieldCount(); ++i) {
      const TReportFieldDef& f = ds->FieldDef(i);
      o << "  " << (i + 1) << " " << f.Name << " " << NomeTipo(f.DataType);
      // Size is printed for texts and images; for the other types it is left out of the contract.
      if (f.DataType == TReportFieldType::ftString || f.DataType == TReportFieldType::ftGraphic)
        o << " " << f.Size;
      o << "\n";
    }
    for (int r = 0; r < ds->RecordCount(); ++r)
      for (int i = 0; i < ds->FieldCount(); ++i)
        o << "  [" << (r + 1) << "] " << ds->FieldDef(i).Name << " = " << Valor(ds->Cell(r, i))
          << "\n";
  }
  return o.str();
}

TEST_F(DANFeTest, ConjuntosDeDadosIguaisAoContrato) {
  TNFe n;
  PreencherNotaDANFe(n, TFixtureDANFe::fdDetalhes);
  n.Entrega.xLgr = "RUA DO PORTO";
  n.Entrega.nro = "9";
  n.Entrega.xMun = "Santa Bárbara (Norte)";
  n.Entrega.CNPJCPF = "11.222.333/0001-81";
  // The postal code 01310-100 as a number. The leading zero must stay out, as C++ would read the
  // literal as octal.
  n.Entrega.CEP = 1310100;
  n.Dest.ISUF = "123456789";
  TDANFeEventos ev;
  PreencherEventosDANFe(ev, n.infNFe.ID.substr(3));
  TDANFeInutilizacao inu;
  PreencherInutilizacaoDANFe(inu);
  notas.Eventos = &ev;
  notas.Inutilizacao = &inu;
  danfe.ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipQuadro;
  danfe.MarcaDaguaMSG = "CÓPIA";
  DIVUdUZuVUDiror& dm = danfe.DadosRelatorio();
  // The loaders are called directly, without a template or a preparation, so the note, events and
  // voiding they read are set by hand first.
  dm.NFe = &n;
  dm.Evento = &ev;
  dm.Inutilizacao = &inu;
  dm.CarregaDadosNFe();
  dm.CarregaDadosEventos();
  dm.CarregaDadosInutilizacao();
  ASSERT_EQ(dm.DataSets().size(), 18u);
  std::string atual = Despejar(dm);
  // Relative, so the test has to run from the directory that holds testdata.
  const std::string golden = "testdata/conjuntos-de-dados.txt";
  // Setting the variable rewrites the golden file from the current output, and the comparison
  // below then passes; look at the difference before keeping it. The temporary stream closes at
  // the end of this statement, so the read that follows sees the complete file.
  if (getenv("DANFE_GRAVAR_GOLDEN")) std::ofstream(golden, std::ios::binary) << atual;
  std::ifstream f(golden, std::ios::binary);
  std::stringstream esperado;
  esperado << f.rdbuf();
  // If the golden file cannot be opened, the expected text stays empty and the comparison fails.
  EXPECT_EQ(atual, esperado.str());
}

TEST_F(DANFeTest, RelatorioDeEventoSemNotaNaoMostraANotaAnterior) {
  TNFe n;
  PreencherNotaDANFe(n, TFixtureDANFe::fdUmItem);
  notas.NotasFiscais = {&n};
  danfe.SetFastFile(Modelo("DANFeRetrato.fr3"));
  // Fills the data sets with a real note first, so that anything left over from it would show in
  // the event report.
  danfe.ImprimirDANFEPDF();
  TDANFeEventos ev;
  PreencherEventosDANFe(ev, n.infNFe.ID.substr(3));
  notas.Eventos = &ev;
  // Empties the list but leaves the note itself alive; its ID is still used for the expected file
  // name.
  notas.NotasFiscais.clear();
  danfe.SetFastFileEvento(Modelo("EVENTOS.fr3"));
  danfe.ImprimirEVENTOPDF();
  EXPECT_EQ(danfe.ArquivoPDF(),
            (pasta.Path / ("110111" + n.infNFe.ID.substr(3) + "01-procEventoNFe.pdf")).string());
  std::string txt = Executar("pdftotext -layout '" + danfe.ArquivoPDF() + "' -");
  EXPECT_EQ(txt.find("COMERCIAL TESSALY"), std::string::npos) << txt;
  // No record at all, not one with blank fields. The text search above could miss data that the
  // template happens not to print.
  EXPECT_EQ(danfe.DadosRelatorio().DataSet("Emitente")->RecordCount(), 0);
  EXPECT_EQ(danfe.DadosRelatorio().DataSet("DadosProdutos")->RecordCount(), 0);
  for (const char* t :
       {"CANCELAMENTO", "CARTA DE CORREÇÃO ELETRÔNICA", "VENDA DESFEITA A PEDIDO DO CLIENTE",
        "ONDE SE LE PESO 12,500", "LEIA-SE PESO 12,750", "135240000888888", "08/10/2024 10:00:05"})
    EXPECT_NE(txt.find(t), std::string::npos) << t;
  EXPECT_EQ(danfe.DadosRelatorio().frxReport().PreparedPageCount(), 2);
  EXPECT_EQ(TextoForaDasCaixas(danfe.DadosRelatorio().frxReport(), danfe.ArquivoPDF()), "");
  // With the note, its parties print.
  notas.NotasFiscais = {&n};
  danfe.ImprimirEVENTOPDF();
  txt = Executar("pdftotext -layout '" + danfe.ArquivoPDF() + "' -");
  EXPECT_NE(txt.find("COMERCIAL TESSALY"), std::string::npos) << txt;
  std::string barras = Executar("zbarimg -q --raw -Sdisable -Scode128.enable '" +
                                PNG(danfe.ArquivoPDF(), pasta.Path, 1) + "'");
  EXPECT_EQ(barras, n.infNFe.ID.substr(3) + "\n");
}

TEST_F(DANFeTest, InutilizacaoComJustificativaInteira) {
  TDANFeInutilizacao inu;
  PreencherInutilizacaoDANFe(inu);
  notas.Inutilizacao = &inu;
  danfe.SetFastFileInutilizacao(Modelo("INUTILIZACAO.fr3"));
  danfe.ImprimirINUTILIZACAOPDF();
  EXPECT_EQ(danfe.ArquivoPDF(),
            (pasta.Path / "35241234567800019555001000004600000004610-procInutNFe.pdf").string());
  // The justification wraps over several printed lines, so line feeds become spaces; otherwise a
  // phrase broken by the wrap would not be found.
  std::string txt = Executar("pdftotext '" + danfe.ArquivoPDF() + "' - | tr '\\n' ' '");
  // Guards the fixture: the text must be long enough for a cut to show, and still within the 255
  // that the field holds.
  ASSERT_GT(inu.xJust.size(), 200u);
  ASSERT_LE(inu.xJust.size(), 255u);
  for (const char* t : {"12.345.678/0001-95", "SP", "PRODUÇÃO", "4600", "4610", "135240000555555",
                        "10/10/2024 16:20:00", "INTERVALO INFORMADO NESTE PEDIDO"})
    EXPECT_NE(txt.find(t), std::string::npos) << t << "\n" << txt;
  // Fields are counted from 0, so this is the one the data set dump numbers 9. It proves the text
  // is whole in the data, apart from how the template prints it.
  EXPECT_EQ(danfe.DadosRelatorio().DataSet("Inutilizacao")->Cell(0, 8).Text(), inu.xJust);
  EXPECT_EQ(TextoForaDasCaixas(danfe.DadosRelatorio().frxReport(), danfe.ArquivoPDF()), "");
}

TEST_F(DANFeTest, VariasNotasNumCoPDFImpressaoEFluxo) {
  // The first two notes take one page each and the third two, so four pages are prepared. Two
  // copies make eight printed sheets: four marked 1/1, two marked 1/2 and two marked 2/2.
  TNFe a, b, c;
  PreencherNotaDANFe(a, TFixtureDANFe::fdUmItem);
  PreencherNotaDANFe(b, TFixtureDANFe::fdCancelada);
  PreencherNotaDANFe(c, TFixtureDANFe::fdSessentaItens);
  notas.NotasFiscais = {&a, &b, &c};
  danfe.SetFastFile(Modelo("DANFeRetrato.fr3"));
  danfe.MargemSuperior = 5;
  danfe.MargemEsquerda = 5;
  danfe.MargemDireita = 8;
  // Shared with the report object, so the test can still read the list of written files after
  // printing.
  auto spool = std::make_shared<TReportSpoolPrintSink>((pasta.Path / "spool").string());
  // Made before printing, so that the sink finds its folder ready.
  fs::create_directories(spool->Folder);
  danfe.SetPrintSink(spool);
  danfe.SetNumCopias(2);
  danfe.ImprimirDANFE();
  TReport& r = danfe.DadosRelatorio().frxReport();
  // Copies do not multiply the prepared pages; they appear when the pages reach the sink.
  ASSERT_EQ(r.PreparedPageCount(), 4);
  for (const auto& p : r.PreparedPages()) {
    EXPECT_DOUBLE_EQ(p.TopMargin, 5);
    EXPECT_DOUBLE_EQ(p.LeftMargin, 5);
    EXPECT_DOUBLE_EQ(p.RightMargin, 8);
    // The bottom margin is not set in this test, unlike the other three.
    EXPECT_DOUBLE_EQ(p.BottomMargin, 8);
  }
  // Both copies of all three notes arrive as a single print job.
  ASSERT_EQ(spool->Written.size(), 1u);
  std::string txt = Executar("pdftotext -layout '" + spool->Written[0] + "' -");
  // two copies of three notes, each note numbered on its own
  EXPECT_EQ(Contar(txt, "FOLHA 1/1"), 4);
  EXPECT_EQ(Contar(txt, "FOLHA 1/2"), 2);
  EXPECT_EQ(Contar(txt, "FOLHA 2/2"), 2);
  // One note into a stream: the whole PDF, no file.
  std::ostringstream fluxo;
  // A note passed as argument is printed in place of the three in the list.
  danfe.ImprimirDANFEPDF(fluxo, &b);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // stream begins with the PDF signature.
  EXPECT_EQ(fluxo.str().rfind("%PDF-", 0), 0u);
  EXPECT_NE(fluxo.str().find("%%EOF"), std::string::npos);
  EXPECT_FALSE(fs::exists(pasta.Path / (b.infNFe.ID.substr(3) + "-nfe.pdf")));
  // NomeDocumento names the file; a folder in it becomes the PDF folder.
  danfe.SetNomeDocumento((pasta.Path / "sub" / "espelho").string());
  danfe.ImprimirDANFEPDF(&a);
  EXPECT_EQ(danfe.ArquivoPDF(), (pasta.Path / "sub" / "espelho.pdf").string());
  // Nothing in the test creates the folder "sub", so the file's existence shows that printing made
  // it.
  EXPECT_TRUE(fs::exists(danfe.ArquivoPDF()));
}

TEST_F(DANFeTest, RecusasComAsMensagensDoSistema) {
  TNFe n;
  PreencherNotaDANFe(n, TFixtureDANFe::fdUmItem);
  struct TCaso {
    const char* Nome;
    std::function<void()> Acao;
    std::string Mensagem;
  };
  // Never linked to a list of notes, for the row that expects the missing link to be refused.
  TZUZaNFeDANFEFR solto;
  // The rows share one danfe and run in order. The two rows with a blank event or voiding template
  // must come before those that set these templates, since a template once set stays set.
  const std::vector<TCaso> casos = {
      {"modelo em branco",
       [&] {
         danfe.SetFastFile("   ");
         danfe.ImprimirDANFEPDF(&n);
       },
       "Caminho do arquivo de impressão do DANFE não assinalado."},
      {"arquivo que não existe",
       [&] {
         // The capital extension still marks a file name. Taken as template text, it would fail
         // with a template error and not with this message.
         danfe.SetFastFile("/nao/existe/DANFe.FR3");
         danfe.ImprimirDANFEPDF(&n);
       },
       "Caminho do arquivo de impressão do DANFE \"/nao/existe/DANFe.FR3\" inválido."},
      {"evento em branco", [&] { danfe.ImprimirEVENTOPDF(); },
       "Caminho do arquivo de impressão do EVENTO não assinalado."},
      {"inutilização em branco", [&] { danfe.ImprimirINUTILIZACAOPDF(); },
       "Caminho do arquivo de impressão de INUTILIZAÇÃO não assinalado."},
      {"sem ligação",
       [&] {
         solto.SetFastFile(Modelo("DANFeRetrato.fr3"));
         solto.ImprimirDANFEPDF();
       },
       "Propriedade ZUZaNFe não assinalada."},
      {"sem evento",
       [&] {
         danfe.SetFastFileEvento(Modelo("EVENTOS.fr3"));
         danfe.ImprimirEVENTOPDF();
       },
       "Evento não foi assinalado."},
      {"sem inutilização",
       [&] {
         danfe.SetFastFileInutilizacao(Modelo("INUTILIZACAO.fr3"));
         danfe.ImprimirINUTILIZACAOPDF();
       },
       "INUTILIZAÇÃO não foi assinalada."},
      {"marca d'água maior que o aviso",
       [&] {
         danfe.SetFastFile(Modelo("DANFeRetrato.fr3"));
         // One character over the limit of 255, so a limit moved by one would be noticed.
         danfe.MarcaDaguaMSG = std::string(256, 'X');
         danfe.ImprimirDANFEPDF(&n);
       },
       "Mensagem da marca d'água (MarcaDaguaMSG) longa demais: o aviso do DANFE comporta até 255 "
       "caracteres."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    try {
      c.Acao();
      // Reached when the action returns normally. An exception of another type is not caught here
      // and fails the test by leaving it.
      ADD_FAILURE() << "não recusou";
    } catch (const EZUZaNFeDANFEFR& e) {
      EXPECT_EQ(e.what(), c.Mensagem);
    }
  }
  // Checked once after all rows: each refusal has to come before a file is created, even an empty
  // one.
  EXPECT_TRUE(fs::is_empty(pasta.Path)) << "nenhum PDF depois de uma recusa";
  // The base DANFE prints nothing and says so; the cancelled flag never stays set.
  TZEVaVArDANFeReport base;
  try {
    base.ImprimirDANFECancelado();
    ADD_FAILURE();
  } catch (const EZEVaVArException& e) {
    EXPECT_STREQ(e.what(), "ImprimirDANFE não implementado em: TZEVaVArDANFeReport");
  }
  // The exception leaves the call midway, so the flag has to be put back on that path too.
  EXPECT_FALSE(base.Cancelada);
}

// --- text rules ------------------------------------------------------------------------------

TEST(DANFeRegras, RegrasDeTexto) {
  // One object serves all rows, so a row that changes a setting restores it before returning,
  // except where the next row needs it.
  TZUZaNFeDANFEFR d;
  TNFe n;
  PreencherNotaDANFe(n, TFixtureDANFe::fdUmItem);
  n.Det[0].Prod.xPed = "PED-1";
  n.Det[0].Prod.nItemPed = "7";
  struct TCaso {
    const char* Nome;
    std::function<std::string()> Obter;
    std::string Esperado;
  };
  const std::vector<TCaso> casos = {
      {"quantidade inteira", [&] { return d.FormatarQuantidade(TDecimal(3), false); }, "3"},
      {"quantidade forçada", [&] { return d.FormatarQuantidade(TDecimal(3), true); }, "3,00"},
      {"quantidade com milhar",
       [&] { return d.FormatarQuantidade(TDecimal::FromString("1234.5"), false); }, "1.234,50"},
      {"valor unitário com dez casas",
       [&] {
         // Asks for twelve places but gets ten: 1/9 prints with ten digits after the comma and the
         // setting reads back as 10.
         d.CasasDecimais.SetvUnCom(12);
         std::string r = d.FormatarValorUnitario(TDecimal(1).Div(TDecimal(9), 12)) + " " +
                         std::to_string(d.CasasDecimais.vUnCom());
         d.CasasDecimais.SetvUnCom(2);
         return r;
       },
       "0,1111111111 10"},
      {"CNPJ formatado tratado pelos dígitos",
       [&] { return d.TrataDocumento("11.222.333/0001-81"); }, " CNPJ: 11.222.333/0001-81"},
      {"CPF", [&] { return d.TrataDocumento("11144477735"); }, " CPF: 111.444.777-35"},
      {"pedido de item fora da lista",
       [&] {
         // Left on for the next row, which expects the order text. Here an index past the list and
         // a negative one both give an empty text and not an error.
         d.ImprimeXPedNItemPed = true;
         return d.ManterXPedNItemPed(n, 5) + "|" + d.ManterXPedNItemPed(n, -1);
       },
       "|"},
      {"pedido do item", [&] { return d.ManterXPedNItemPed(n, 0); },
       "\r\nN.Pedido = PED-1  N.Item = 7"},
      {"código SEM GTIN",
       [&] {
         d.ImprimeCodigoEan = true;
         // "SEM GTIN" counts as having no barcode number, so only the product code remains,
         // without its outer spaces.
         std::string r = d.ManterCodigo("SEM GTIN", " P1 ");
         d.ImprimeCodigoEan = false;
         return r;
       },
       "P1"},
      {"unidades", [&] { return d.ManterUnidades("UN", "") + "|" + d.ManterUnidades("CX", "UN"); },
       "UN|CX\r\nUN"},
      {"desconto em percentual",
       [&] {
         std::string r = DANFeValorTexto(d.ManterVDesc(TDecimal(10), TDecimal(20), TDecimal(2)));
         d.ImprimeDescPorPercentual = true;
         // A discount of 10 on 20 times 2 is 10 out of 40, hence 25; with the option off the
         // amount 10 comes back as it is.
         r += " " + DANFeValorTexto(d.ManterVDesc(TDecimal(10), TDecimal(20), TDecimal(2)));
         d.ImprimeDescPorPercentual = false;
         return r;
       },
       "10 25"},
      {"DPEC sem início nem motivo",
       [&] {
         TNFe x;
         x.Ide.tpEmis = TpcnTipoEmissao::teDPEC;
         return d.ManterContingencia(x);
       },
       "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
       "DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"},
      {"referências agrupadas",
       [&] {
         TNFe x;
         x.Ide.NFref.New().refNFe = "35241012345678000195550010000045211123456786";
         x.Ide.NFref.New().refNFe = "35241012345678000195650010000045211123456786";
         x.Ide.NFref.New().refNFe = "35241012345678000195550010000045221123456786";
         x.Ide.NFref.New().refCTe = "35241012345678000195570010000045211123456786";
         d.QuebraLinhaEmDetalhamentos = false;
         std::string r = d.ManterDocreferenciados(x);
         d.QuebraLinhaEmDetalhamentos = true;
         return r;
       },
       "NFe Ref.:(3524 1012 3456 7800 0195 5500 1000 0045 2111 2345 6786), NFCe Ref.:(3524 1012 "
       "3456 7800 0195 "
       "6500 1000 0045 2111 2345 6786), (3524 1012 3456 7800 0195 5500 1000 0045 2211 2345 6786), "
       "CTe Ref.:(3524 "
       "1012 3456 7800 0195 5700 1000 0045 2111 2345 6786) - "},
      {"observações do contribuinte",
       [&] {
         TNFe x;
         auto& a = x.InfAdic.obsCont.New();
         a.xCampo = "A";
         a.xTexto = "x";
         // The first entry is complete before the list grows, so its reference is not used after
         // this call.
         auto& b = x.InfAdic.obsCont.New();
         b.xCampo = "B";
         b.xTexto = "y";
         return d.ManterInfContr(x);
       },
       "A: x;B: y; "},
      {"informação adicional do item separada",
       [&] {
         TNFe x;
         x.Det.New().infAdProd = "P1;P2";
         // With line breaks off, " - " goes before the text and in place of each semicolon:
         // "P1;P2" becomes " - P1 - P2".
         d.QuebraLinhaEmDetalhamentos = false;
         std::string r = d.ManterinfAdProd(x, 0);
         d.QuebraLinhaEmDetalhamentos = true;
         return r;
       },
       " - P1 - P2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(c.Obter(), c.Esperado);
  }
}

TEST(DANFeRegras, PastaENomeDoPDF) {
  TZUZaNFeDANFEFR d;
  EXPECT_EQ(d.PathPDF(), PastaDoPrograma() + "pdf/");
  // A path ending in a file name is split: the folder, with its slash, becomes PathPDF and the
  // last part the document name.
  d.SetPathPDF("/saida/notas/danfe.pdf");
  EXPECT_EQ(d.PathPDF(), "/saida/notas/");
  EXPECT_EQ(d.NomeDocumento(), "danfe.pdf");
  d.SetNomeDocumento("espelho");
  EXPECT_EQ(d.NomeDocumento(), "espelho.pdf");
  d.SetNumCopias(3);
  // A negative count is ignored and the former value stays.
  d.SetNumCopias(-1);
  EXPECT_EQ(d.NumCopias(), 3);
  // Values above the limit are brought down to it, so 7 becomes 4.
  d.CasasDecimais.SetqCom(7);
  EXPECT_EQ(d.CasasDecimais.qCom(), 4);
  d.CasasDecimais.SetqCom(-1);
  // The negative setting acts as zero places, and a half rounds up: 2,5 gives 3, where rounding to
  // the even digit would give 2.
  EXPECT_EQ(d.FormatarQuantidade(TDecimal::FromString("2.5"), false), "3");
  d.SetTributosPercentualPersonalizado(5);
  // On an object with no other setting changed for it, the 5 is not taken and the percentage reads
  // 0.
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
}

}  // namespace
