/*
 * Checks the printed result from outside: each fixture test adds a note to a component, prints or
 * fills it through the linked DANFSe, then looks at the data set cells, the prepared pages or the
 * finished PDF. PDFs are read back with the command line tools pdftotext, pdftoppm and zbarimg, so
 * those must be installed where the tests run. The fixture registers a test provider and keeps
 * PDFs and print spools in a temporary folder. A data set check needs a preceding fill, either
 * directly with PreencherDados or as part of a preparation, and sees the note filled last.
 */
#include "nfse/core/TRAZeROVaZDANFSeFR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/report/ReportPrint.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace {

namespace fs = std::filesystem;

// The result ends in ".fr3", so FastFile takes it as a path and not as template text. It is built
// from the source directory, which makes the tests independent of the folder they run in.
std::string Modelo() { return std::string(TESSALY_SOURCE_DIR) + "/Report/DANFSe.fr3"; }

// pdftotext's reading of the PDF (or of one page), runs of blanks as one.
std::string TextoDoPdf(const std::string& pdf, int pagina = 0) {
  // With pagina 0 the whole document is read; -layout keeps values that print side by side on the
  // same line of text.
  std::vector<std::string> args = {"pdftotext", "-layout"};
  if (pagina > 0)
    args.insert(args.end(), {"-f", std::to_string(pagina), "-l", std::to_string(pagina)});
  // The final "-" makes pdftotext write to its standard output, which is what Saida hands back.
  args.insert(args.end(), {pdf, "-"});
  std::string t = teste_rede::Saida(args);
  std::string out;
  for (char c : t) {
    // Only spaces are merged, line breaks stay. The column gaps -layout produces vary in width,
    // and a search for a phrase with single spaces would otherwise depend on them.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// zbarimg's reading of the first page's QR code, rendered at that resolution (dpi).
std::string QRCodeDoPdf(const std::string& pdf, const std::string& pasta, int dpi = 300) {
  // pdftoppm adds ".png" itself, and -singlefile leaves out the page number, so the image is
  // exactly "pagina.png". Each call in the same folder overwrites the previous image.
  const std::string png = pasta + "pagina";
  teste_rede::Executar({"pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile", "-f", "1",
                        "-l", "1", pdf, png});
  // The order of the switches matters: every symbology is turned off first, then QR alone is
  // turned on, so no other barcode can be reported. A page without a QR code gives an empty
  // string, which the tests compare against.
  std::string s =
      teste_rede::Saida({"zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", png + ".png"});
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  // What is left is the bare text of the code, without the line end zbarimg adds, so it can be
  // compared with the link exactly.
  return s;
}

// The mixed case in host and query is deliberate test data: a link changed to lower or upper case
// on its way to the QR code would no longer compare equal.
const char* const kLink = "https://nfse.Exemplo.gov.br/Consulta?Codigo=AbC123&Numero=123";

// Shared setup of the printing tests: one component, one DANFSe linked to it, and a spool that
// receives the prints. Members are destroyed in reverse order, so danfse goes before the component
// it is linked to, and the temporary folder goes after both.
class DANFSeTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration is made on the class, not on an object, so it outlives the fixture; TearDown
    // removes it to keep it from reaching other tests. It comes before SetProvedor below, which
    // selects this same provider.
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNet, std::nullopt, [](TRAZeROVaZ& c) {
      auto p = std::make_shared<teste_nfse::TProviderTeste>(&c);
      p->DefinirConfiguracao();
      return p;
    });
    comp.Configuracoes().Arquivos().SetPathSalvar(pasta.Texto());
    comp.SetProvedor(TnfseProvedor::proISSNet, TVersaoNFSe::ve100);
    danfse.SetRAVeZAZa(&comp);
    danfse.FastFile = Modelo();
    danfse.SetPathPDF(pasta.Texto() + "pdf");
    // Without the preview, printing goes straight to the sink set below, so no test waits for a
    // window.
    danfse.MostraPreview = false;
    // The spool records the path of each print job in Written; the fixture keeps its own pointer
    // to it to read that list after printing.
    sink = std::make_shared<TReportSpoolPrintSink>(pasta.Texto() + "spool");
    danfse.SetPrintSink(sink);
  }
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proISSNet); }

  // Adds a complete note to the component and returns a reference for the test to alter. Each call
  // appends, so a test that prints all notes prints as many as it made here. The values are chosen
  // to exercise the masks: raw digits in the documents, and amounts with fewer decimals than the
  // print shows.
  TNotaFiscal& Nota(const std::string& numero) {
    TNotaFiscal& nota = comp.NotasFiscais().New();
    TNFSe& n = nota.NFSe();
    n.Numero = numero;
    n.CodigoVerificacao = "AB12-CD34";
    n.IdentificacaoRps.Numero = "45";
    n.IdentificacaoRps.Serie = "A1";
    n.DataEmissao = TDateTime::EncodeDateTime(2026, 3, 5, 14, 30, 0);
    n.DataEmissaoRps = TDateTime::EncodeDateTime(2026, 3, 4, 9, 0, 0);
    n.Competencia = TDateTime::EncodeDateTime(2026, 3, 1, 0, 0, 0);
    n.Link = kLink;
    TDadosPrestador& p = n.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    p.IdentificacaoPrestador.InscricaoMunicipal = "998877";
    p.IdentificacaoPrestador.InscricaoEstadual = "110042490114";
    p.RazaoSocial = "SERVICOS TESTE LTDA";
    p.Endereco.Endereco = "RUA DAS FLORES";
    p.Endereco.Numero = "100";
    p.Endereco.Bairro = "CENTRO";
    p.Endereco.UF = "SP";
    // Seven digits, as when a leading zero was lost: the print must restore it and show 01001-000.
    p.Endereco.CEP = "1001000";
    p.Endereco.xMunicipio = "SAO PAULO";
    p.Contato.Telefone = "11987654321";
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = "12345678909";
    t.RazaoSocial = "CLIENTE DA SILVA";
    t.Endereco.CEP = "20040-020";
    // A toll-free number, which takes a mask of its own: 0800-123-4567, not the area code in
    // parentheses the provider's telephone gets.
    t.Contato.Telefone = "08001234567";
    // The "|" is kept as text until the provider's QuebradeLinha names it as the line break, as
    // DataSetsOfANote does.
    n.Servico.Discriminacao = "Consultoria|Mensal";
    n.Servico.CodigoMunicipio = "3550308";
    n.Servico.MunicipioIncidencia = 3550308;
    n.Servico.Valores.ValorServicos = TDecimal::FromString("1234.5");
    // The net value is given on the service alone. ValoresNfse.ValorLiquidoNfse stays zero, which
    // lets a test see both that the fill finds the value here and that it does not write it back
    // to the note.
    n.Servico.Valores.ValorLiquidoNfse = TDecimal::FromString("1200");
    n.ValoresNfse.ValorIss = TDecimal::FromString("61.73");
    n.ValoresNfse.BaseCalculo = TDecimal::FromString("1234.5");
    n.ValoresNfse.Aliquota = TDecimal::FromString("5");
    auto& item = n.Servico.ItemServico.New();
    item.Descricao = "Hora técnica";
    item.Quantidade = TDecimal::FromString("2.5");
    item.ValorUnitario = TDecimal::FromString("1234.5");
    item.ValorTotal = TDecimal::FromString("3086.25");
    item.Aliquota = TDecimal::FromString("5");
    return nota;
  }
  // Reads a cell as text, row 0 by default. The data set name has to be one of the nine, since
  // DataSet returns null for others and the result is used at once. Numeric cells come back as
  // held, with a decimal comma: 1234.5 reads "1234,5", while the printed page shows "1.234,50".
  std::string Campo(const char* ds, const char* campo, int linha = 0) {
    TReportDataSet* s = danfse.DataSet(ds);
    return s->Cell(linha, s->FieldIndex(campo)).AsString();
  }

  teste::TPastaTemporaria pasta;
  TRAZeROVaZ comp;
  TRAZeROVaZDANFSeFR danfse;
  std::shared_ptr<TReportSpoolPrintSink> sink;
};

}  // namespace

// Tests the base class on its own: its defaults, its operations, which only throw, and the two-way
// link with a component.
TEST(TRAZeROVaZDANFSeClass, DefaultsLinksAndUnimplementedOperations) {
  TRAZeROVaZDANFSeClass d;
  EXPECT_EQ(d.TamanhoFonte, 6);
  EXPECT_TRUE(d.FormatarNumeroDocumentoNFSe);
  EXPECT_EQ(d.Provedor, TnfseProvedor::proNenhum);
  // With no component linked there are no folder settings to apply, so the path comes back as
  // given.
  EXPECT_EQ(d.MontarPathPDFSeparado("/x/"), "/x/");
  std::ostringstream s;
  struct Row {
    const char* nome;
    std::function<void()> chamada;
  } rows[] = {
      {"VisualizarDANFSe", [&] { d.VisualizarDANFSe(); }},
      {"ImprimirDANFSe", [&] { d.ImprimirDANFSe(); }},
      {"ImprimirDANFSePDF", [&] { d.ImprimirDANFSePDF(); }},
      {"ImprimirDANFSePDF", [&] { d.ImprimirDANFSePDF(s); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    try {
      r.chamada();
      ADD_FAILURE() << "no exception";
    } catch (const ERAZeROVaZDANFSe& e) {
      // The message is the bare name of the operation, which tells a caller which one the class in
      // use does not implement.
      EXPECT_EQ(std::string(e.what()), r.nome);
    }
  }

  // Held by pointer so that it can be destroyed while d is still alive; the last check depends on
  // that.
  auto primeiro = std::make_unique<TRAZeROVaZ>();
  TRAZeROVaZ segundo;
  d.SetRAVeZAZa(primeiro.get());
  EXPECT_EQ(primeiro->DANFSE(), &d);
  EXPECT_EQ(d.MontarPathPDFSeparado("/x/"), "/x/");  // a component without notes
  d.SetRAVeZAZa(&segundo);
  // Linking to another component must also undo the old side of the link, or the first component
  // would still print through d.
  EXPECT_EQ(primeiro->DANFSE(), nullptr);
  EXPECT_EQ(segundo.DANFSE(), &d);
  d.SetRAVeZAZa(primeiro.get());
  primeiro.reset();
  // A component that goes away clears the pointer d holds to it, so d is not left with a dangling
  // one.
  EXPECT_EQ(d.RAVeZAZa(), nullptr);
}

// A note in homologation as its reader sees it: masks, the dotted number, the watermark and
// the QR code of its link, written by the note's own print into its own file.
TEST_F(DANFSeTeste, HomologationNoteAsPdf) {
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  comp.Configuracoes().Geral().SetProvedor(TnfseProvedor::proISSNet);
  TNotaFiscal& nota = Nota("123");
  // The note is given no DANFSe here: it reaches the one SetUp linked to its component, so this
  // also covers that path.
  nota.ImprimirPDF();

  const std::string pdf = pasta.Texto() + "pdf/123-nfse.pdf";
  EXPECT_EQ(danfse.ArquivoPDF(), pdf);
  const std::string texto = TextoDoPdf(pdf);
  // How some raw values print: number 123 becomes four digits, a dot and eleven digits,
  // 0000.00000000123; the provider's 1001000 becomes 01001-000; 1234.5 becomes 1.234,50.
  for (const char* t : {"0000.00000000123", "12.345.678/0001-95", "110.042.490.114", "01001-000",
                        "(11)98765-4321", "123.456.789-09", "20040-020", "0800-123-4567",
                        "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "05/03/2026", "03/2026",
                        "1.234,50", "61,73", "1.200,00", "Hora técnica", "3.086,25", "2,5"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  EXPECT_EQ(texto.find("RECEBEMOS DE"), std::string::npos) << "no stub unless asked for";
  EXPECT_EQ(QRCodeDoPdf(pdf, pasta.Texto()), kLink);

  // Printing changed nothing in the note.
  EXPECT_TRUE(nota.NFSe().ValoresNfse.ValorLiquidoNfse.IsZero());
  // The fill took the service's 1200 since the note's own field is zero; the check above shows
  // that this choice stayed in the data set.
  EXPECT_EQ(Campo("Servicos", "ValorLiquidoNfse"), "1200");
  EXPECT_EQ(Campo("Servicos", "BaseCalculo"), "1234,5");
  EXPECT_EQ(Campo("Servicos", "Discriminacao"), "Consultoria|Mensal");
}

// A cancelled note carries its watermark; the environment adds its line, and a normal note in
// production has none.
TEST_F(DANFSeTeste, CancelledNoteWatermark) {
  TNotaFiscal& nota = Nota("77");
  nota.NFSe().SituacaoNfse = TStatusNFSe::snCancelado;
  struct Row {
    const char* nome;
    TpcnTipoAmbiente ambiente;
    TStatusNFSe situacao;
    std::string mensagem;
  } rows[] = {
      {"cancelled, homologation", TpcnTipoAmbiente::taHomologacao, TStatusNFSe::snCancelado,
       "NFSe CANCELADA\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
      {"cancelled, production", TpcnTipoAmbiente::taProducao, TStatusNFSe::snCancelado,
       "NFSe CANCELADA"},
      {"normal, production", TpcnTipoAmbiente::taProducao, TStatusNFSe::snNormal, ""},
  };
  // The fill alone is enough for these rows, as the watermark text is a data set field. A
  // cancelled note in homologation gets both lines, the cancellation first, joined by CR LF.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    comp.Configuracoes().WebServices().SetAmbiente(r.ambiente);
    nota.NFSe().SituacaoNfse = r.situacao;
    danfse.PreencherDados(nota.NFSe());
    EXPECT_EQ(Campo("Parametros", "Mensagem0"), r.mensagem);
  }
  // The last row left the note normal, so the cancelled state is set again before the PDF is made.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  nota.NFSe().SituacaoNfse = TStatusNFSe::snCancelado;
  nota.ImprimirPDF();
  const std::string texto = TextoDoPdf(danfse.ArquivoPDF());
  EXPECT_NE(texto.find("NFSe CANCELADA"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("HOMOLOGAÇÃO"), std::string::npos) << texto;
}

// The QR code: the link, else the address in the other information as written, else none.
TEST_F(DANFSeTeste, QRCodeText) {
  TNotaFiscal& nota = Nota("5");
  struct Row {
    const char* nome;
    std::string link, outras, qr;
  } rows[] = {
      {"the link wins", kLink, "veja http://outro", kLink},
      {"an address in the other information keeps its case", "",
       "Consulte em HTTPS://Prefeitura.gov.br/NFSe?Id=AbC ",
       "HTTPS://Prefeitura.gov.br/NFSe?Id=AbC"},
      {"http before https", "", "https://b.gov.br e http://A.gov.br", "http://A.gov.br"},
      {"neither", "", "sem endereço", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    nota.NFSe().Link = r.link;
    nota.NFSe().OutrasInformacoes = r.outras;
    // A full preparation is needed here, not just the fill, because the page items are checked
    // below.
    ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
    EXPECT_EQ(danfse.TextoQRCode(), r.qr);
    bool temQR = false;
    // Without a QR text the image must be missing from the prepared page altogether, not merely be
    // blank.
    for (const auto& item : danfse.frxReport().PreparedPage(0).Items)
      temQR |= item.Name == "imgQrCode";
    EXPECT_EQ(temQR, !r.qr.empty());
  }
}

// The national links as they are, production and homologation (a 50-digit key): a printer of
// 200 dpi gives a QR code a reader reads.
TEST_F(DANFSeTeste, QRCodeOfTheNationalLinksReadsAt200Dpi) {
  TNotaFiscal& nota = Nota("123");
  const std::string chave = "42054072112223330001810000000000001232612000000001";
  for (const std::string& link :
       {"https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + chave,
        "https://www.producaorestrita.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + chave}) {
    SCOPED_TRACE(link);
    nota.NFSe().Link = link;
    // Both passes write 123-nfse.pdf, so each is read before the next replaces it.
    nota.ImprimirPDF();
    // At 200 dpi each module of the code gets a third fewer pixels than at the default 300, and
    // these links are longer than kLink, which makes the code denser. Reading them here checks
    // that the printed box is large enough.
    EXPECT_EQ(QRCodeDoPdf(danfse.ArquivoPDF(), pasta.Texto(), 200), link);
  }
}

// A note the national system issued, whose ISS the taker withholds: the figures are the national
// system's (infNFSe), who withholds is the DPS's (tribMun), the municipality of incidence and the
// provider's municipality those the note states; a note not withheld says so in words too.
TEST_F(DANFSeTeste, ANationalNoteTakesItsOwnFiguresAndWithholding) {
  TNotaFiscal& nota = Nota("501");
  TNFSe& n = nota.NFSe();
  auto D = [](const char* s) { return TDecimal::FromString(s); };
  // Every place an ordinary note would supply the figures from is cleared here and in the lines
  // below, so the expected values can only have come from infNFSe.
  n.ValoresNfse = TValoresNfse();
  n.Servico.Valores.ValorServicos = D("1234.56");
  n.Servico.Valores.ValorLiquidoNfse = TDecimal();
  n.Servico.MunicipioIncidencia = 0;
  n.Prestador.Endereco.xMunicipio.clear();
  n.infNFSe.ID = "NFS42054072112223330001810000000000005012612000000001";
  n.infNFSe.xLocEmi = "Florianópolis";
  n.infNFSe.cLocIncid = 4205407;
  n.infNFSe.valores.BaseCalculo = D("1234.56");
  n.infNFSe.valores.Aliquota = D("5");
  n.infNFSe.valores.ValorIss = D("61.73");
  n.infNFSe.valores.vTotalRet = D("61.73");
  // The figures agree with each other: 5% of 1234.56 is 61.728, rounded to 61.73, and 1234.56 less
  // 61.73 withheld is 1172.83.
  n.infNFSe.valores.ValorLiquidoNfse = D("1172.83");
  // Who withholds is stated here alone; the national block carries just the amounts.
  n.Servico.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloTomador;
  // Each row holds two expectations for the same cell: retida while the taker withholds, propria
  // after the withholding is switched off further down.
  struct Row {
    const char* ds;
    const char* campo;
    std::string retida, propria;
  } rows[] = {
      {"Servicos", "ValorServicos", "1234,56", "1234,56"},
      {"Servicos", "BaseCalculo", "1234,56", "1234,56"},
      {"Servicos", "Aliquota", "5", "5"},
      {"Servicos", "ValorIss", "61,73", "61,73"},
      {"Servicos", "ValorIssRetido", "61,73", "0"},
      {"Servicos", "ValorLiquidoNfse", "1172,83", "1172,83"},
      {"Servicos", "IssRetido", "1", "2"},
      {"Servicos", "DescricaoTotalRetDemo", "TOTAL RETENÇÕES", "TOTAL DEMONSTRATIVO"},
      {"Parametros", "TipoRecolhimento", "Retido na Fonte", "Não Retido"},
      {"Parametros", "MunicipioIncidencia", "Florianópolis / SC", "Florianópolis / SC"},
      {"Parametros", "CodigoMunicipio", "4205407", "4205407"},
      {"Prestador", "xMunicipio", "Florianópolis", "Florianópolis"},
  };
  danfse.PreencherDados(n);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("retida ") + r.ds + "." + r.campo);
    EXPECT_EQ(Campo(r.ds, r.campo), r.retida);
  }
  nota.ImprimirPDF();
  const std::string texto = TextoDoPdf(danfse.ArquivoPDF());
  for (const char* t : {"Retido na Fonte", "1.172,83", "61,73", "Florianópolis / SC"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  // Only the withholding changes. ValorIssRetido drops to 0, IssRetido goes from 1 to 2 and the
  // heading and wording follow, while the net value stays 1172,83 because it is the one the note
  // states.
  n.Servico.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trNaoRetido;
  danfse.PreencherDados(n);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("própria ") + r.ds + "." + r.campo);
    EXPECT_EQ(Campo(r.ds, r.campo), r.propria);
  }
}

// Printing every note gives one report of three parts; a PDF export of them writes each note's
// own file.
TEST_F(DANFSeTeste, ThreeNotes) {
  Nota("101");
  Nota("102");
  Nota("103");
  comp.NotasFiscais().Imprimir();
  ASSERT_EQ(danfse.frxReport().PreparedPageCount(), 3);
  // Three notes, one job: they are appended to one report and sent to the sink once.
  ASSERT_EQ(sink->Written.size(), 1u);
  const std::string impresso = TextoDoPdf(sink->Written[0]);
  size_t p1 = impresso.find("0000.00000000101"), p2 = impresso.find("0000.00000000102"),
         p3 = impresso.find("0000.00000000103");
  // npos is the largest size_t, so a missing first or second number already fails one of the "less
  // than" tests. Only p3 can be npos and still pass them, hence its own check.
  EXPECT_TRUE(p1 != std::string::npos && p1 < p2 && p2 < p3 && p3 != std::string::npos) << impresso;

  comp.NotasFiscais().ImprimirPDF();
  for (const char* n : {"101", "102", "103"}) {
    SCOPED_TRACE(n);
    const std::string pdf = pasta.Texto() + "pdf/" + n + "-nfse.pdf";
    const std::string texto = TextoDoPdf(pdf);
    EXPECT_NE(texto.find(std::string("0000.00000000") + n), std::string::npos) << texto;
    // Neither of the other two numbers may appear, which shows that each export starts from a
    // fresh report instead of adding to the last one.
    for (const char* outro : {"101", "102", "103"})
      if (std::string(outro) != n)
        EXPECT_EQ(texto.find(std::string("0000.00000000") + outro), std::string::npos);
  }
  // After several files ArquivoPDF names the last one written.
  EXPECT_EQ(danfse.ArquivoPDF(), pasta.Texto() + "pdf/103-nfse.pdf");
}

// A note of two pages: the header with the stub and the footer on each page.
TEST_F(DANFSeTeste, TwoPagesRepeatTheHeader) {
  TNotaFiscal& nota = Nota("55");
  // With the item Nota already adds this makes 41 rows, more than one page holds.
  for (int k = 0; k < 40; ++k)
    nota.NFSe().Servico.ItemServico.New().Descricao = "Item " + std::to_string(k);
  danfse.ImprimeCanhoto = true;
  nota.ImprimirPDF();
  // Asserted before the loop, as the page texts below expect "de 2".
  ASSERT_EQ(danfse.frxReport().PreparedPageCount(), 2);
  for (int p : {1, 2}) {
    SCOPED_TRACE(p);
    const std::string texto = TextoDoPdf(danfse.ArquivoPDF(), p);
    for (const std::string& t :
         {std::string("RECEBEMOS DE SERVICOS TESTE LTDA"), std::string("0000.00000000055"),
          std::string(kCreditoSistemaPadrao), "Página " + std::to_string(p) + " de 2"})
      EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  }
}

// A PDF's name: NomeDocumento for one note, otherwise the note's identifier with only safe
// characters, always inside the PDF folder.
TEST_F(DANFSeTeste, PdfFileNames) {
  // A number that cannot name a file names none: nothing is written anywhere.
  TNotaFiscal& fora = Nota("1/../../fora");
  // The refusal is an ERAVeZAZaException, not the ERAZeROVaZDANFSeFR of the template and component
  // errors, so a caller that handles bad numbers has to catch that type.
  try {
    fora.ImprimirPDF();
    ADD_FAILURE() << "accepted";
  } catch (const ERAVeZAZaException& e) {
    EXPECT_EQ(std::string(e.what()), "Nome de arquivo inválido: \"1/../../fora\"");
  }
  // Where the name would lead if it were joined as it is: from "pdf/", "1/.." returns to "pdf" and
  // the next ".." to the temporary folder, giving "fora-nfse.pdf" there.
  EXPECT_FALSE(fs::exists(pasta.Texto() + "fora-nfse.pdf"));
  // Texto() ends in a slash, so the first parent_path only drops that slash and the second goes to
  // the folder above.
  EXPECT_FALSE(fs::exists(fs::path(pasta.Texto()).parent_path().parent_path() / "fora-nfse.pdf"));
  // The refused note must go, because the export of all notes below would meet it again and
  // NomeDocumento applies only to a list of one.
  comp.NotasFiscais().Clear();
  TNotaFiscal& nota = Nota("1");
  nota.ImprimirPDF();
  EXPECT_EQ(danfse.ArquivoPDF(), pasta.Texto() + "pdf/1-nfse.pdf");
  EXPECT_TRUE(fs::is_regular_file(danfse.ArquivoPDF()));
  danfse.SetNomeDocumento("minha-nota");
  // Printing the list, not the note, still uses NomeDocumento, since the list holds just one note.
  comp.NotasFiscais().ImprimirPDF();
  EXPECT_EQ(danfse.ArquivoPDF(), pasta.Texto() + "pdf/minha-nota.pdf");
  EXPECT_TRUE(fs::is_regular_file(danfse.ArquivoPDF()));
  std::ostringstream s;
  // An export to a stream writes no file, so ArquivoPDF is emptied and does not keep the previous
  // name.
  danfse.ImprimirDANFSePDF(s, &nota.NFSe());
  EXPECT_EQ(s.str().substr(0, 5), "%PDF-");
  EXPECT_EQ(danfse.ArquivoPDF(), "");
}

// With separate folders, a note's PDF goes under the folder of its issuer and emission date.
TEST_F(DANFSeTeste, SeparatePdfFolders) {
  // Each setting adds one level below the PDF folder: the issuer's CNPJ, then 202603 for the
  // emission date of 5 March 2026, then the literal NFSe. UsaSeparadorPathPDF makes the DANFSe
  // apply them to PDFs.
  TArquivosConfNFSe& a = comp.Configuracoes().Arquivos();
  a.SetSepararPorCNPJ(true);
  a.SetSepararPorMes(true);
  a.SetAdicionarLiteral(true);
  a.EmissaoPathNFSe = true;
  danfse.UsaSeparadorPathPDF = true;
  Nota("61").ImprimirPDF();
  EXPECT_EQ(danfse.ArquivoPDF(), pasta.Texto() + "pdf/12345678000195/202603/NFSe/61-nfse.pdf");
  EXPECT_TRUE(fs::is_regular_file(danfse.ArquivoPDF()));
}

// The settings' margins replace the template's unless they are the defaults.
TEST_F(DANFSeTeste, Margins) {
  // The string does not end in ".fr3", so it is taken as the template itself. Its four margins all
  // differ, which shows up any side that is mixed up with another.
  danfse.FastFile =
      "<report name=\"m\"><page name=\"Page1\" margin-left=\"4\" margin-top=\"12\" "
      "margin-right=\"3\" margin-bottom=\"11\"><band type=\"MasterData\" name=\"B\" height=\"5\" "
      "dataset=\"Identificacao\"><text name=\"T\" left=\"0\" top=\"0\" width=\"50\" "
      "height=\"5\">[Identificacao.\"NumeroNFSe\"]</text></band></page></report>";
  TNotaFiscal& nota = Nota("9");
  // The settings stand in the order top, bottom, left, right, the same as esperado. 8, 8, 6 and
  // 5.1 are the defaults and count as "not set", and so does zero.
  struct Row {
    const char* nome;
    double sup, inf, esq, dir;
    double esperado[4];  // top, bottom, left, right
  } rows[] = {
      {"defaults keep the template's", 8, 8, 6, 5.1, {12, 11, 4, 3}},
      {"others replace them", 10, 9, 7, 10, {10, 9, 7, 10}},
      {"zero keeps the template's", 0, 0, 0, 0, {12, 11, 4, 3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    danfse.MargemSuperior = r.sup;
    danfse.MargemInferior = r.inf;
    danfse.MargemEsquerda = r.esq;
    danfse.MargemDireita = r.dir;
    // Each preparation loads the template again, so the third row sees the template's margins and
    // not those the second row put in their place.
    ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
    const TReportPreparedPage& p = danfse.frxReport().PreparedPage(0);
    EXPECT_EQ(p.TopMargin, r.esperado[0]);
    EXPECT_EQ(p.BottomMargin, r.esperado[1]);
    EXPECT_EQ(p.LeftMargin, r.esperado[2]);
    EXPECT_EQ(p.RightMargin, r.esperado[3]);
  }
}

// What the templates read of a note, under the rules of the provider and the issuer settings.
TEST_F(DANFSeTeste, DataSetsOfANote) {
  // The note is changed to reach rules the plain one does not: a taker with a CNPJ in place of a
  // CPF, a withheld ISS, and a payment condition with one instalment.
  TNotaFiscal& nota = Nota("123");
  TNFSe& n = nota.NFSe();
  n.Tomador.IdentificacaoTomador.CpfCnpj = "98765432000110";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.xItemListaServico = "Do provedor";
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  n.NaturezaOperacao = TnfseNaturezaOperacao::no2;
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.CondicaoPagamento.QtdParcela = 1;
  auto& pa = n.CondicaoPagamento.Parcelas.New();
  pa.Parcela = "1";
  pa.DataVencimento = TDateTime::EncodeDateTime(2026, 4, 10, 0, 0, 0);
  // Set on the provider in use, and read at the fill: the "|" in the description now becomes a
  // carriage return.
  comp.Provider()->ConfigGeral().QuebradeLinha = "|";
  danfse.PreencherDados(n);
  // The id joins the RPS number and series, "45" and "A1". Amounts differ by data set: Servicos
  // holds plain values ("5"), while ItensServico holds text already formatted ("5,00").
  struct Row {
    const char* ds;
    const char* campo;
    std::string esperado;
  } rows[] = {
      {"Identificacao", "id", "45A1"},
      {"Identificacao", "Numero", "0000.00000000045"},
      {"Tomador", "CpfCnpj", "98.765.432/0001-10"},
      {"Servicos", "Discriminacao", "Consultoria\rMensal"},
      {"Servicos", "xItemListaServico", "Do provedor"},
      {"Servicos", "ValorIss", "61,73"},
      {"Servicos", "Aliquota", "5"},
      {"Servicos", "DescricaoTotalRetDemo", "TOTAL RETENÇÕES"},
      {"Parametros", "MunicipioIncidencia", "São Paulo / SP"},
      {"Parametros", "CodigoMunicipio", "3550308"},
      {"Parametros", "OptanteSimplesNacional", "Sim"},
      {"Parametros", "Sistema", kCreditoSistemaPadrao},
      {"ItensServico", "Quantidade", "2,5"},
      {"ItensServico", "ValorUnitario", "1.234,50"},
      {"ItensServico", "Aliquota", "5,00"},
      {"CondicaoPagamento", "Condicao", "A_VISTA"},
      {"CondicaoPagamentoParcelas", "DataVencimento", "10/04/2026"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.ds) + "." + r.campo);
    EXPECT_EQ(Campo(r.ds, r.campo), r.esperado);
  }

  // A note that names its provider by CNPJ alone takes the issuer's name, and only the issuer's.
  TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
  e.CNPJ = "11222333000181";
  e.RazSocial = "EMITENTE CONFIGURADO";
  n.Prestador.RazaoSocial.clear();
  // The CNPJs are compared by their digits: the punctuated 11.222.333/0001-81 matches the
  // configured 11222333000181. A different CNPJ leaves the name empty instead of borrowing the
  // issuer's.
  for (const auto& [cnpj, nome] :
       {std::pair<std::string, std::string>{"11.222.333/0001-81", "EMITENTE CONFIGURADO"},
        {"12345678000195", ""}}) {
    n.Prestador.IdentificacaoPrestador.CpfCnpj = cnpj;
    danfse.PreencherDados(n);
    EXPECT_EQ(Campo("Prestador", "RazaoSocial"), nome) << cnpj;
  }

  // The issuer's own settings win over the note's provider; proEL's own texts.
  e.DadosEmitente.Endereco = "AV. CENTRAL";
  e.DadosEmitente.UF = "RJ";
  // The mask depends on the state: for RJ these eight digits print as 12.345.67-8, where the SP
  // number of Nota prints as 110.042.490.114.
  e.DadosEmitente.InscricaoEstadual = "12345678";
  // Five digits are completed on the right, to 20040-000, whereas the seven digits in Nota are
  // completed on the left.
  e.DadosEmitente.CEP = "20040";
  // Set on the DANFSe itself; the component keeps its own provider. With proEL the service
  // description comes from the table for 14.01 and not from the note's "Do provedor", and
  // CodigoMunicipio carries the municipality's name.
  danfse.Provedor = TnfseProvedor::proEL;
  n.Servico.ItemListaServico = "14.01";
  danfse.PreencherDados(n);
  struct Row2 {
    const char* ds;
    const char* campo;
    std::string esperado;
  } rows2[] = {
      {"Prestador", "Cnpj", "11.222.333/0001-81"},
      {"Prestador", "RazaoSocial", "EMITENTE CONFIGURADO"},
      {"Prestador", "InscricaoEstadual", "12.345.67-8"},
      {"Prestador", "CEP", "20040-000"},
      {"Servicos", "xItemListaServico",
       "Lubrificacao, limpeza, lustracao, revisao, carga e recarga, conserto, restauracao, "
       "blindagem, manutencao e conservacao de maquinas, veiculos, aparelhos, equipamentos, "
       "motores, elevadores ou de qualquer objeto (exceto pecas e partes empregadas, que ficam "
       "sujeitas ao ICMS)."},
      {"Parametros", "MunicipioIncidencia", "Fora do Município"},
      {"Parametros", "OptanteSimplesNacional", "Optante"},
      {"Parametros", "RegimeEspecialTributacao", "Tributação Normal"},
      {"Parametros", "TipoRecolhimento", "Retido na Fonte"},
      {"Parametros", "CodigoMunicipio", "SAO PAULO"},
  };
  for (const Row2& r : rows2) {
    SCOPED_TRACE(std::string(r.ds) + "." + r.campo);
    EXPECT_EQ(Campo(r.ds, r.campo), r.esperado);
  }
}

// Without a number the RPS date prints, under its own label.
TEST_F(DANFSeTeste, DatesAndLabels) {
  // An empty number marks an RPS not yet turned into a note. Its date prints without the 09:00 it
  // holds.
  TNotaFiscal& nota = Nota("");
  ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
  EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "04/03/2026");
  EXPECT_EQ(danfse.frxReport().FindObject<TReportText>("Memo12")->Text(), "Data do RPS");
  nota.NFSe().Numero = "8";
  ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
  // "Data e Hora de Emissão": the hour the layout gives, the date alone where it gives none
  EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "05/03/2026 14:30:00");
  // The same report object was relabelled just before, so this checks that the template's own
  // label comes back with a numbered note.
  EXPECT_EQ(danfse.frxReport().FindObject<TReportText>("Memo12")->Text(), "Data e Hora de Emissão");
  // Midnight is read as "no hour given", so the date prints alone.
  nota.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 3, 5, 0, 0, 0);
  ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
  EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "05/03/2026");
  // This provider is the exception: the hour prints even when it is midnight.
  danfse.Provedor = TnfseProvedor::proGinfes;
  ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
  EXPECT_EQ(Campo("Identificacao", "DataEmissao"), "05/03/2026 00:00:00");
}

// Without the dotted form the numbers print as the municipality counts them, the zeros a layout
// pads them with dropped; the preview saves the note as "<number>-NFSe.pdf".
TEST_F(DANFSeTeste, NumbersWithoutTheLayoutsPadding) {
  TNotaFiscal& nota = Nota("000000000000501");
  nota.NFSe().IdentificacaoRps.Numero = "00042";
  danfse.FormatarNumeroDocumentoNFSe = false;
  ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
  EXPECT_EQ(Campo("Identificacao", "NumeroNFSe"), "501");
  EXPECT_EQ(Campo("Identificacao", "Numero"), "42");
  EXPECT_EQ(danfse.frxReport().FileName, "501-NFSe.pdf");
  // The print job takes the file name without its extension.
  EXPECT_EQ(NomeTrabalhoImpressao(danfse.frxReport()), "501-NFSe");
  nota.NFSe().Numero = "2026/A-7";  // not a count: as written
  ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
  EXPECT_EQ(Campo("Identificacao", "NumeroNFSe"), "2026/A-7");
  // The slash keeps the number out of a file name, so the job falls back to "DANFSe" while the
  // data set still shows the number as written.
  EXPECT_EQ(NomeTrabalhoImpressao(danfse.frxReport()), "DANFSe") << "a number that names no file";
  danfse.SetNomeDocumento("Nota do cliente.pdf");
  ASSERT_TRUE(danfse.PrepararRelatorio(&nota.NFSe()));
  // A NomeDocumento that already ends in ".pdf" does not get the extension twice.
  EXPECT_EQ(danfse.frxReport().FileName, "Nota do cliente.pdf");
}

// The municipality of incidence a note does not state: its own, where the ISS is due there;
// "—" where nothing says which.
TEST_F(DANFSeTeste, IncidenceTheNoteDoesNotState) {
  TNotaFiscal& nota = Nota("9");
  TNFSe& n = nota.NFSe();
  // The rows give the order of choice when the ISS is due: the issuing municipality, then the
  // place of the service, then the provider's. In the second row 3518800 wins over 3550308 for
  // that reason. An operation taxed elsewhere or exempt gives "—" even with a service municipality
  // at hand.
  struct Row {
    const char* nome;
    int incidencia;
    std::string orgao, servico, prestador;
    TnfseExigibilidadeISS exigibilidade;
    TnfseNaturezaOperacao natureza;
    std::string esperado;
  } rows[] = {
      {"stated", 3304557, "", "3550308", "", TnfseExigibilidadeISS::exiExigivel,
       TnfseNaturezaOperacao::no1, "Rio de Janeiro / RJ"},
      {"due: the issuing municipality", 0, "3518800", "3550308", "",
       TnfseExigibilidadeISS::exiExigivel, TnfseNaturezaOperacao::no1, "Guarulhos / SP"},
      {"due: the place of the service", 0, "", "2917607", "", TnfseExigibilidadeISS::exiExigivel,
       TnfseNaturezaOperacao::no1, "Jaguaquara / BA"},
      {"due: the provider's", 0, "", "", "3550308", TnfseExigibilidadeISS::exiExigivel,
       TnfseNaturezaOperacao::no1, "São Paulo / SP"},
      {"taxed elsewhere", 0, "", "3550308", "", TnfseExigibilidadeISS::exiExigivel,
       TnfseNaturezaOperacao::no2, "—"},
      {"exempt", 0, "", "3550308", "", TnfseExigibilidadeISS::exiIsencao,
       TnfseNaturezaOperacao::no1, "—"},
      {"no municipality at all", 0, "", "", "", TnfseExigibilidadeISS::exiExigivel,
       TnfseNaturezaOperacao::no1, "—"},
      {"a code the table lacks", 9999999, "", "", "", TnfseExigibilidadeISS::exiExigivel,
       TnfseNaturezaOperacao::no1, "—"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    n.Servico.MunicipioIncidencia = r.incidencia;
    n.OrgaoGerador.CodigoMunicipio = r.orgao;
    n.Servico.CodigoMunicipio = r.servico;
    n.Prestador.Endereco.CodigoMunicipio = r.prestador;
    n.Servico.ExigibilidadeISS = r.exigibilidade;
    n.NaturezaOperacao = r.natureza;
    danfse.PreencherDados(n);
    EXPECT_EQ(Campo("Parametros", "MunicipioIncidencia"), r.esperado);
  }
  nota.ImprimirPDF();
  const std::string texto = TextoDoPdf(danfse.ArquivoPDF());
  EXPECT_EQ(texto.find("SEM INCIDENCIA"), std::string::npos) << texto;
}

// Without a QR code the box says how to check the note: its verification code and the
// municipality's consultation address the services table gives, the note's values in it; with
// one, the QR code and its caption.
TEST_F(DANFSeTeste, WithoutAQRCodeTheVerificationCodeAndTheAddress) {
  // The environment selects which set of addresses is read; the test fills the Producao one below.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TNotaFiscal& nota = Nota("123");
  nota.NFSe().Link.clear();
  const std::string sem = "Consulte a autenticidade com o código de verificação AB12-CD34";
  danfse.PreencherDados(nota.NFSe());
  // The table gives no address yet, so the sentence ends after the verification code, with no
  // dangling "em".
  EXPECT_EQ(Campo("Identificacao", "ConsultaAutenticidade"), sem);
  nota.ImprimirPDF();
  std::string texto = TextoDoPdf(danfse.ArquivoPDF());
  // "autenticidade pelo" belongs to the QR code's caption, which has to disappear together with
  // the code.
  EXPECT_EQ(texto.find("autenticidade pelo"), std::string::npos) << texto;
  EXPECT_NE(texto.find("verificação"), std::string::npos) << texto;
  EXPECT_EQ(QRCodeDoPdf(danfse.ArquivoPDF(), pasta.Texto()), "");

  // The names between percent signs are replaced from the note: the number goes in as 123, not in
  // its dotted print form, and the code as AB12-CD34.
  comp.Provider()->ConfigWebServices().Producao.LinkURL =
      "https://nfse.exemplo.gov.br/consulta?n=%NumeroNFSe%&c=%CodVerif%";
  danfse.PreencherDados(nota.NFSe());
  EXPECT_EQ(Campo("Identificacao", "ConsultaAutenticidade"),
            sem + " em https://nfse.exemplo.gov.br/consulta?n=123&c=AB12-CD34");

  nota.NFSe().Link = kLink;
  danfse.PreencherDados(nota.NFSe());
  EXPECT_EQ(Campo("Identificacao", "ConsultaAutenticidade"), "");
  nota.ImprimirPDF();
  texto = TextoDoPdf(danfse.ArquivoPDF());
  EXPECT_NE(texto.find("autenticidade pelo"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("verificação"), std::string::npos) << texto;
}

// Each row breaks one precondition and expects its exact message. The blank template counts as
// none, and the upper-case ".FR3" must be recognised as a file name, or the path would be parsed
// as template text.
TEST_F(DANFSeTeste, Refusals) {
  TNotaFiscal& nota = Nota("1");
  TRAZeROVaZ semProvedor;
  struct Row {
    const char* nome;
    std::string modelo;
    TRAZeROVaZ* componente;
    std::string erro;
  } rows[] = {
      {"no template", "  ", &comp, "Caminho do arquivo de impressão do DANFSe não assinalado."},
      {"a missing file", pasta.Texto() + "nao-existe.FR3", &comp,
       "Caminho do arquivo de impressão do DANFSe \"" + pasta.Texto() +
           "nao-existe.FR3\" inválido."},
      {"no component", Modelo(), nullptr, "Propriedade RAVeZAZa não assinalada."},
      {"no provider", Modelo(), &semProvedor, "Nenhum provedor selecionado"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    danfse.FastFile = r.modelo;
    danfse.SetRAVeZAZa(r.componente);
    std::string erro = "(nenhuma falha)";
    try {
      // Only ERAZeROVaZDANFSeFR is caught, so a failure of another type escapes and fails the
      // test.
      danfse.ImprimirDANFSePDF(&nota.NFSe());
    } catch (const ERAZeROVaZDANFSeFR& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, r.erro);
    EXPECT_EQ(danfse.ArquivoPDF(), "");
  }
  // The checks come before any output: not even the PDF folder was created.
  EXPECT_FALSE(fs::exists(pasta.Texto() + "pdf"));
  danfse.FastFile = Modelo();
  danfse.SetRAVeZAZa(&comp);
  // Everything is valid again here. The call still throws because this class does not override
  // VisualizarDANFSe, so the base version runs.
  EXPECT_THROW(danfse.VisualizarDANFSe(&nota.NFSe()), ERAZeROVaZDANFSe);
  danfse.FastFile = "";
  // PreparedReport answers a missing template with null, where the print methods throw.
  EXPECT_EQ(danfse.PreparedReport(), nullptr);
  danfse.FastFile = Modelo();
  ASSERT_NE(danfse.PreparedReport(), nullptr);
  // The one note added at the start is still in the component, hence one page.
  EXPECT_EQ(danfse.PreparedReport()->PreparedPageCount(), 1);
}
