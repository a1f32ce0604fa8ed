/*
 * Tests how a component and its DACTE link and unlink, and how documents and events reach PDF
 * files and e-mails through that link. The fixture loads one road CT-e and prepares a DACTE but
 * leaves it unlinked, so a test decides with SetDACTE when printing becomes possible. PDFs land in
 * a temporary folder and are checked by name and by the text pdftotext takes back out of them, and
 * mails go to a loopback mailbox. The refusal cases compare the exact message and then look for
 * leftovers.
 */
#include "cte/component/ZUZaCTeImpressao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/component/testsupport/DACTeFixtures.h"
#include "cte/model/testsupport/CTeEscritorCasos.h"
#include "cte/model/testsupport/CTeExemplo.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/testsupport/CaixaPostalTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace cte {
namespace {

// Ends in a slash because the model names are appended to it directly.
const std::string kModelos = std::string(TESSALY_SOURCE_DIR) + "/Report/";
// The expected event names embed this key: 110111, then these 44 digits, then 001 form the stem
// used in the tests below.
const char* const kChave57 = "35240111222333000181570010000010011102030406";

// A DACTE whose export writes nothing, or names a file it did not write.
class TDACTeSemArquivo : public TZUZaCTeDACTEClass {
 public:
  // Left empty, the export reports no file; set, it reports a path that nothing wrote. The e-mail
  // has to stop in both cases.
  std::string Nome;
  void ImprimirDACTePDF(const TCTe*) override { FArquivoPDF = Nome; }
};

// Linking and unlinking: each side lets go only of what it is linked to.
TEST(TZUZaCTeDACTE, CadaLadoSoSoltaOQueEstaLigadoAEle) {
  // Held by pointers so that b can be freed halfway through, while both DACTEs are still alive.
  auto a = std::make_unique<TZUZaCTe>();
  auto b = std::make_unique<TZUZaCTe>();
  TZUZaCTeDACTEFR d1, d2;
  a->SetDACTE(&d1);
  EXPECT_EQ(a->DACTE(), &d1);
  EXPECT_EQ(d1.ZUZaCTE(), &a->FonteDACTE());
  // Linked from the DACTE's side this time: the component has to learn of it without a SetDACTE
  // call.
  d2.SetZUZaCTE(&b->FonteDACTE());
  EXPECT_EQ(b->DACTE(), &d2);

  // the same DACTE twice changes nothing
  a->SetDACTE(&d1);
  EXPECT_EQ(d1.ZUZaCTE(), &a->FonteDACTE());

  // freeing one component leaves the other's DACTE linked
  b.reset();
  EXPECT_EQ(d2.ZUZaCTE(), nullptr);
  EXPECT_EQ(d1.ZUZaCTE(), &a->FonteDACTE());
  EXPECT_EQ(a->DACTE(), &d1);

  // a new DACTE for the component unlinks the old one from it
  a->SetDACTE(&d2);
  EXPECT_EQ(d1.ZUZaCTE(), nullptr);
  EXPECT_EQ(d2.ZUZaCTE(), &a->FonteDACTE());
  // the DACTE moved to another component leaves the first without one
  TZUZaCTe c;
  d2.SetZUZaCTE(&c.FonteDACTE());
  EXPECT_EQ(a->DACTE(), nullptr);
  EXPECT_EQ(c.DACTE(), &d2);
  c.SetDACTE(nullptr);
  EXPECT_EQ(d2.ZUZaCTE(), nullptr);
  {
    // Freed at the end of this block while still linked; without the unlinking on destruction the
    // component would keep a dangling pointer.
    TZUZaCTeDACTEFR d3;
    a->SetDACTE(&d3);
  }
  EXPECT_EQ(a->DACTE(), nullptr);
}

// Gives each test a loaded document and a configured DACTE that is not yet linked to the
// component. Texto() of the folder is joined to file names without a separator, both here and in
// the expected paths.
class TImpressaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixarFusoDosTestesCTe();
    ASSERT_TRUE(comp.Conhecimentos().LoadFromString(LerFixtureCTe(kCTeRodoviario)));
    dacte.FastFile = kModelos + "DACTE_Retrato.fr3";
    dacte.FastFileEvento = kModelos + "DACTE_EVENTOS.fr3";
    dacte.SetPathPDF(pasta.Texto());
    dacte.MostraPreview = false;
  }
  // Declared first and so destroyed last: the folder outlives the component and the DACTE that
  // write into it.
  teste::TPastaTemporaria pasta{"cte_impressao_"};
  TZUZaCTe comp;
  TZUZaCTeDACTEFR dacte;
};

// The fixture's DACTE exists but SetDACTE is not called, so each entry point has to refuse before
// it writes to the folder or the stream. No mail component is set either, which shows that
// EnviarEmailEvento asks for the DACTE first.
TEST_F(TImpressaoTest, SemDACTENadaEImpresso) {
  Conhecimento& k = comp.Conhecimentos()[0];
  std::ostringstream pdf;
  const std::function<void()> casos[] = {
      [&] { k.Imprimir(); },
      [&] { k.ImprimirPDF(); },
      [&] { comp.Conhecimentos().Imprimir(); },
      [&] { comp.Conhecimentos().ImprimirPDF(); },
      [&] { comp.Conhecimentos().ImprimirPDF(pdf); },
      [&] { comp.ImprimirEvento(); },
      [&] { comp.ImprimirEventoPDF(); },
      [&] { comp.ImprimirInutilizacao(); },
      [&] { comp.ImprimirInutilizacaoPDF(); },
      [&] { comp.EnviarEmailEvento("a@b.com", "x"); },
  };
  int n = 0;
  for (const auto& f : casos) {
    // Numbers the cases from 1, so a failure tells which lambda it came from.
    SCOPED_TRACE(++n);
    try {
      f();
      ADD_FAILURE() << "sem erro";
    } catch (const RORIvUDuRezuzavev& e) {
      EXPECT_EQ(std::string(e.what()), "Componente DACTE não associado.");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(pasta.Texto()));
  EXPECT_EQ(pdf.str(), "");
}

// The DACTE prints the component's documents: one by the item, all by the collection; the
// voiding and the event from what the component holds of them.
TEST_F(TImpressaoTest, ODACTEImprimeOQueOComponenteTem) {
  comp.SetDACTE(&dacte);
  dacte.TipoDACTE = TpcnTipoImpressao::tiPaisagem;
  // A document added while a DACTE is linked takes its print orientation from that DACTE.
  EXPECT_EQ(comp.Conhecimentos().Add().CTe().ide.tpImp, TpcnTipoImpressao::tiPaisagem);
  // Drops the blank document just added, so that index 0 is the road CT-e and index 1 the CT-e OS.
  comp.Conhecimentos().Clear();
  ASSERT_TRUE(comp.Conhecimentos().LoadFromString(LerFixtureCTe(kCTeRodoviario)));
  ASSERT_TRUE(comp.Conhecimentos().LoadFromString(LerFixtureCTe(kCTeOS)));
  comp.Conhecimentos()[0].ImprimirPDF();
  const std::string chave = comp.Conhecimentos()[0].NumID();
  EXPECT_EQ(dacte.ArquivoPDF(), pasta.Texto() + chave + "-cte.pdf");
  const std::string texto = teste_rede::Saida({"pdftotext", "-layout", dacte.ArquivoPDF(), "-"});
  EXPECT_NE(texto.find(ChaveAcessoEmGrupos(chave)), std::string::npos) << texto;

  std::ostringstream todos;
  comp.Conhecimentos().ImprimirPDF(todos);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(todos.str().rfind("%PDF-", 0), 0u);
  const std::string os = comp.Conhecimentos()[1].NumID();
  const std::string arquivo = pasta.Texto() + "todos.pdf";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // pdftotext opens it.
  std::ofstream(arquivo, std::ios::binary) << todos.str();
  const std::string ambos = teste_rede::Saida({"pdftotext", "-layout", arquivo, "-"});
  for (const std::string& k : {chave, os})
    EXPECT_NE(ambos.find(ChaveAcessoEmGrupos(k)), std::string::npos) << k;

  comp.FonteDACTE().Eventos.Evento = {EventoDACTe(TpcnTpEvento::teCancelamento, kChave57)};
  comp.ImprimirEventoPDF();
  EXPECT_EQ(
      dacte.ArquivoPDF(),
      pasta.Texto() + "11011135240111222333000181570010000010011102030406001-procEventoCTe.pdf");
  EXPECT_TRUE(std::filesystem::is_regular_file(dacte.ArquivoPDF()));

  std::string xml;
  EXPECT_TRUE(comp.GravarStream(xml));
  EXPECT_EQ(xml, ComDeclaracaoUTF8(comp.FonteDACTE().Eventos.Evento[0].XML));
  comp.FonteDACTE().Eventos.Evento.clear();
  // xml still holds the event of the previous call, so the empty text checked next proves that a
  // refused call clears it.
  EXPECT_FALSE(comp.GravarStream(xml));
  EXPECT_EQ(xml, "");
}

// The document's e-mail: its XML and the PDF the export wrote reach the loopback mailbox, read by
// Python's email parser; a PDF asked for and not written stops it.
TEST_F(TImpressaoTest, EmailDoDocumentoComXMLEPDF) {
  teste_email::TCaixaPostal caixa;
  comp.SetMAIL(&caixa.Mail);
  comp.SetDACTE(&dacte);
  std::vector<TStatusZUZaCTe> estados;
  comp.OnStatusChange = [&](void*) { estados.push_back(comp.Status()); };
  Conhecimento& k = comp.Conhecimentos()[0];
  const std::string chave = k.NumID();
  const std::vector<std::string> mensagem = {"Segue o CT-e."};
  k.EnviarEmail("cliente@exemplo.com.br", "CT-e " + chave, &mensagem, true);
  EXPECT_EQ(caixa.Mensagem(),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "Subject: CT-e " +
                chave +
                "\n"
                "multipart/mixed\n"
                "  text/plain inline\n"
                "  text/xml attachment " +
                chave +
                "-cte.xml\n"
                "  application/pdf attachment " +
                chave + "-cte.pdf\n");
  EXPECT_EQ(caixa.Anexo(chave + "-cte.xml"), k.XMLOriginal());
  EXPECT_EQ(caixa.Anexo(chave + "-cte.pdf"), teste_rede::LerArquivo(dacte.ArquivoPDF()));
  EXPECT_EQ(estados,
            (std::vector<TStatusZUZaCTe>{TStatusZUZaCTe::stCTeEmail, TStatusZUZaCTe::stCTeIdle}));

  TDACTeSemArquivo semArquivo;
  // The cases run in order and build on one another: the third only names a file on the DACTE
  // linked by the second. In the last one the DACTE is still unlinked, yet the e-mail message is
  // expected, so the document's e-mail checks the mail component first.
  struct {
    const char* name;
    std::function<void()> preparar;
    std::string msg;
  } const casos[] = {
      {"modelo ausente", [&] { dacte.FastFile = "/nao/existe/DACTE.fr3"; },
       "Caminho do arquivo de impressão do DACTE \"/nao/existe/DACTE.fr3\" inválido."},
      {"exportacao sem arquivo", [&] { comp.SetDACTE(&semArquivo); },
       "Falha ao gerar o PDF do DACTE."},
      {"arquivo nomeado e nao escrito", [&] { semArquivo.Nome = pasta.Texto() + "x.pdf"; },
       "Falha ao gerar o PDF do DACTE."},
      {"sem DACTE", [&] { comp.SetDACTE(nullptr); }, "Componente DACTE não associado."},
      {"sem e-mail", [&] { comp.SetMAIL(nullptr); }, "Componente VUDiDezu não associado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    c.preparar();
    EXPECT_EQ(ErroDACTe([&] { k.EnviarEmail("cliente@exemplo.com.br", "x", nullptr, true); }),
              c.msg);
  }
  // The earlier successful export had set this name; the failed one must clear it, or an old PDF
  // could be mailed for a new request.
  EXPECT_EQ(dacte.ArquivoPDF(), "");
  // No second message arrived: the five refusals sent nothing.
  EXPECT_EQ(caixa.Mensagem(2), "");
}

// The event's e-mail through the component: the signed processed event under the name its Id
// declares, and the event PDF; a failed send leaves the status idle.
TEST_F(TImpressaoTest, EmailDoEventoPeloComponente) {
  teste_email::TCaixaPostal caixa;
  comp.SetMAIL(&caixa.Mail);
  comp.SetDACTE(&dacte);
  comp.FonteDACTE().Eventos.Evento = {EventoDACTe(TpcnTpEvento::teCancelamento, kChave57)};
  // Event code 110111, the document's key and the sequence 001; both attachments take their names
  // from it.
  const std::string id = "11011135240111222333000181570010000010011102030406001";
  comp.EnviarEmailEvento("cliente@exemplo.com.br", "Cancelamento");
  EXPECT_EQ(caixa.Mensagem(),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "Subject: Cancelamento\n"
            "multipart/mixed\n"
            "  text/xml attachment " +
                id +
                "-procEventoCTe.xml\n"
                "  application/pdf attachment " +
                id + "-procEventoCTe.pdf\n");
  std::string xml;
  ASSERT_TRUE(comp.GravarStream(xml));
  EXPECT_EQ(caixa.Anexo(id + "-procEventoCTe.xml"), xml);
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_EQ(caixa.Anexo(id + "-procEventoCTe.pdf"), teste_rede::LerArquivo(dacte.ArquivoPDF()));

  // The DACTE stays linked here, so the missing mail component is what stops the call.
  comp.SetMAIL(nullptr);
  EXPECT_EQ(ErroDACTe([&] { comp.EnviarEmailEvento("cliente@exemplo.com.br", "x"); }),
            "Componente VUDiDezu não associado");
  EXPECT_EQ(comp.Status(), TStatusZUZaCTe::stCTeIdle);
}

}  // namespace
}  // namespace cte
