#include "nfe/component/ZUZaNFeDANFEFR.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "nfe/component/testsupport/DANFeFixtures.h"
#include "platform/report/ReportPrint.h"

namespace {

namespace fs = std::filesystem;

std::string Modelo(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/Report/" + nome;
}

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

struct TPastaTemp {
  fs::path Path;
  TPastaTemp() {
    char tpl[] = "/tmp/danfe-test-XXXXXX";
    Path = mkdtemp(tpl);
  }
  ~TPastaTemp() {
    std::error_code ec;
    if (!getenv("DANFE_MANTER")) fs::remove_all(Path, ec);
  }
};

int Contar(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// Every word pdftotext finds lies inside the box of a text the report laid out on that page.
std::string TextoForaDasCaixas(const TReport& r, const std::string& pdf) {
  std::string html = Executar("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::regex word_re(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  const double k = 72.0 / 25.4;
  std::string erros;
  int pagina = -1;
  size_t pos = 0;
  while (true) {
    size_t np = html.find("<page ", pos);
    size_t nw = html.find("<word ", pos);
    if (nw == std::string::npos) break;
    if (np != std::string::npos && np < nw) {
      ++pagina;
      pos = np + 6;
      continue;
    }
    size_t end = html.find("</word>", nw);
    std::smatch m;
    std::string w = html.substr(nw, end + 7 - nw);
    pos = end + 7;
    if (!std::regex_match(w, m, word_re)) continue;
    double x0 = std::stod(m[1]) / k, y0 = std::stod(m[2]) / k, x1 = std::stod(m[3]) / k,
           y1 = std::stod(m[4]) / k;
    const TReportPreparedPage& pg = r.PreparedPage(pagina);
    bool dentro = false;
    for (const auto& it : pg.Items) {
      if (it.Kind != TReportPreparedItem::TKind::ikText) continue;
      double bx = pg.LeftMargin + it.X, by = pg.TopMargin + it.Y;
      const double tol = 0.6;  // glyph boxes reach a little past the ink
      if (x0 >= bx - tol && x1 <= bx + it.W + tol && y0 >= by - tol && y1 <= by + it.H + tol) {
        dentro = true;
        break;
      }
    }
    if (!dentro) erros += "página " + std::to_string(pagina + 1) + ": \"" + m[5].str() + "\"\n";
  }
  return erros;
}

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
};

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
        "DISTRIBUIDORA GOIANA DE MATERIAIS LTDA", "R$ 48,30"},
       {},
       {}},
  };
  const char* so = getenv("DANFE_CASO");  // one row alone, to look at its pages
  for (const auto& c : casos) {
    if (so && std::string(so) != c.Nome) continue;
    SCOPED_TRACE(c.Nome);
    TNFe n;
    PreencherNotaDANFe(n, c.Tipo);
    notas.NotasFiscais = {&n};
    danfe.SetFastFile(Modelo(c.Modelo));
    danfe.ImprimirDANFEPDF();
    std::string chave = n.infNFe.ID.substr(3);
    EXPECT_EQ(danfe.ArquivoPDF(), (pasta.Path / (chave + "-nfe.pdf")).string());
    ASSERT_TRUE(fs::exists(danfe.ArquivoPDF()));
    TReport& r = danfe.DadosRelatorio().frxReport();
    ASSERT_EQ(r.PreparedPageCount(), c.Paginas);
    std::string pdf = "'" + danfe.ArquivoPDF() + "'";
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
      EXPECT_EQ(Contar(todo, "PARAFUSO SEXTAVADO"), n.Det.Count());
    }
    EXPECT_EQ(TextoForaDasCaixas(r, danfe.ArquivoPDF()), "");
    std::string barras = Executar("zbarimg -q --raw -Sdisable -Scode128.enable '" +
                                  PNG(danfe.ArquivoPDF(), pasta.Path, 1) + "'");
    EXPECT_EQ(barras, chave + "\n");
  }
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
  EXPECT_EQ(qr, n.infNFeSupl.qrCode + "\n");
}

}  // namespace
