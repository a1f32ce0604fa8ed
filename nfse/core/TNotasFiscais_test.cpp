/*
 * Tests the note list and its notes through a real component whose provider is a test double, so
 * no municipal service is involved. The fixture registers that provider, points the component's
 * saving folder at a temporary one and offers Nota to append a note and Ordem to read the list's
 * order back. The tests then cover lookup by RPS and NFS-e number, splitting a batch into notes,
 * saving to streams and files, and e-mail. The mail tests read what a test mailbox received, and
 * one of them runs pdftotext on the attached PDF, so that program must be installed.
 */
#include "nfse/core/TNotasFiscais.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dfe/core/testsupport/CaixaPostalTeste.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZDANFSeFR.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace {

class TNotasFixture : public ::testing::Test {
 protected:
  // Registration comes first because SetProvedor asks the manager for a provider at once; in the
  // other order the component would not get this one.
  void SetUp() override {
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt, [](TRAZeROVaZ& c) {
      auto p = std::make_shared<teste_nfse::TProviderTeste>(&c);
      p->DefinirConfiguracao();
      return p;
    });
    comp.Configuracoes().Arquivos().SetPathSalvar(pasta.Texto());
    comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve100);
  }
  // The registry is shared by the whole test program, so the entry is removed before another test
  // can pick it up.
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha); }

  // The tests keep the returned references while more notes are appended, and compare their
  // addresses. That works because the list holds each note through its own unique_ptr, so growth
  // does not move the notes.
  TNotaFiscal& Nota(const std::string& rps, const std::string& serie = "1",
                    const std::string& nfse = "") {
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.NFSe().IdentificacaoRps.Numero = rps;
    n.NFSe().IdentificacaoRps.Serie = serie;
    n.NFSe().Numero = nfse;
    return n;
  }
  std::vector<std::string> Ordem() {
    std::vector<std::string> r;
    for (TNotaFiscal& n : comp.NotasFiscais()) r.push_back(n.NFSe().IdentificacaoRps.Numero);
    return r;
  }

  // Declared before the component, so it is destroyed after it and the folder outlives whatever
  // the component does on its way out.
  teste::TPastaTemporaria pasta;
  TRAZeROVaZ comp;
};

TEST_F(TNotasFixture, FindByRpsPorNumeroSerieETipoSemReordenar) {
  TNotaFiscal& n10 = Nota("10");
  TNotaFiscal& n9 = Nota("9");
  TNotaFiscal& n100 = Nota("100");
  TNotaFiscal& n9b = Nota("9", "B");
  TNotaFiscal& letras = Nota("12A");
  n100.NFSe().IdentificacaoRps.Tipo = TTipoRPS::trNFConjugada;
  TNotasFiscais& l = comp.NotasFiscais();
  // Two notes have number 9; without a series the first in the list wins.
  EXPECT_EQ(l.FindByRps("9"), &n9);
  EXPECT_EQ(l.FindByRps("007"), nullptr);
  // "009" finds "9" because leading zeros are put aside, and series "B" passes over the first 9.
  EXPECT_EQ(l.FindByRps("009", "B"), &n9b);
  // Number 100 exists, but its type was changed above, so a given type must exclude it.
  EXPECT_EQ(l.FindByRps("100", "", TTipoRPS::trRPS), nullptr);
  EXPECT_EQ(l.FindByRps("100", "1", TTipoRPS::trNFConjugada), &n100);
  EXPECT_EQ(l.FindByRps("12A"), &letras);
  // "12A" must not be read as the number 0.
  EXPECT_EQ(l.FindByRps("0"), nullptr);
  EXPECT_EQ(l.FindByRps(""), nullptr);
  EXPECT_EQ(l.FindByRps("10"), &n10);
  EXPECT_EQ(Ordem(), (std::vector<std::string>{"10", "9", "100", "9", "12A"}));
}

TEST_F(TNotasFixture, FindByNFSe) {
  Nota("1", "1", "500");
  TNotaFiscal& b = Nota("2", "1", "0042");
  Nota("3", "1", "");
  TNotasFiscais& l = comp.NotasFiscais();
  // The zeros are put aside on the stored side too: the note holds "0042".
  EXPECT_EQ(l.FindByNFSe("42"), &b);
  // An empty number finds nothing, even though the third note has an empty number itself.
  EXPECT_EQ(l.FindByNFSe(""), nullptr);
  EXPECT_EQ(l.FindByNFSe("7"), nullptr);
  EXPECT_EQ(Ordem(), (std::vector<std::string>{"1", "2", "3"}));
}

const char* const kLote =
    "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><ListaNfse>"
    "<CompNfse><Numero>11</Numero><Nfse/></CompNfse>\n"
    "<CompNfse><Numero>12</Numero><Nfse/></CompNfse>"
    "<CompNfse><Numero>13</Numero><Nfse/></CompNfse>"
    "</ListaNfse></ConsultarLoteRpsResposta>";

TEST_F(TNotasFixture, LoadFromLoteNfseCarregaCadaCompNfse) {
  TNotasFiscais& l = comp.NotasFiscais();
  ASSERT_TRUE(l.LoadFromLoteNfse(kLote));
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(Ordem(), (std::vector<std::string>{"11", "12", "13"}));
  // The kept text is exactly the element: neither the line break after the first CompNfse nor the
  // root's namespace declarations get into it.
  EXPECT_EQ(l[1].XmlNfse(), "<CompNfse><Numero>12</Numero><Nfse/></CompNfse>");
  EXPECT_TRUE(l[0].XmlRps().empty());

  l.Clear();
  // The same text through LoadFromString is one document and gives one note, whatever it contains.
  ASSERT_TRUE(l.LoadFromString(kLote));
  EXPECT_EQ(l.Count(), 1);

  l.Clear();
  EXPECT_FALSE(l.LoadFromLoteNfse("<Lista><Outra/></Lista>"));
  EXPECT_EQ(l.Count(), 0);
}

TEST_F(TNotasFixture, GravarStreamNaoMudaANota) {
  TNotaFiscal& n = Nota("5");
  std::ostringstream s;
  ASSERT_TRUE(n.GravarStream(s));
  // Nothing was kept, so the RPS is generated for the stream alone; the next checks prove that the
  // note did not store it.
  EXPECT_EQ(s.str(), "<Rps><Numero>5</Numero></Rps>\n");
  EXPECT_TRUE(n.XmlRps().empty());
  EXPECT_TRUE(n.XmlNfse().empty());

  n.SetXmlRps("<Rps>r</Rps>");
  std::ostringstream s2;
  n.GravarStream(s2);
  // A kept RPS goes out as it is, without being generated again.
  EXPECT_EQ(s2.str(), "<Rps>r</Rps>");
  EXPECT_TRUE(n.XmlNfse().empty());
}

TEST_F(TNotasFixture, GravarXmlNomes) {
  TNotaFiscal& n = Nota("5");
  n.SetXmlRps("<Rps>r</Rps>");
  ASSERT_TRUE(n.GravarXML("nota", pasta.Texto(), TtpXML::txmlNFSe));
  // NomeArq receives the name with its added extension but no folder, while NomeArqRps below holds
  // the full path.
  EXPECT_EQ(n.NomeArq, "nota.xml");
  ASSERT_TRUE(n.GravarXML("x-rps.xml", pasta.Texto()));
  EXPECT_EQ(n.NomeArqRps, pasta.Texto() + (pasta.Texto().back() == '/' ? "" : "/") + "x-rps.xml");
  EXPECT_TRUE(std::filesystem::exists(n.NomeArqRps));
}

// The note goes by mail as its XML, the DANFSe PDF and the caller's files, as the recipient
// reads them; the PDF is gone afterwards unless kept, also when sending fails.
TEST_F(TNotasFixture, EnviarEmailComXmlEDANFSe) {
  teste_email::TCaixaPostal caixa;
  comp.SetMAIL(&caixa.Mail);
  TRAZeROVaZDANFSeFR danfse;
  danfse.SetRAVeZAZa(&comp);
  danfse.FastFile = std::string(TESSALY_SOURCE_DIR) + "/Report/DANFSe.fr3";
  danfse.SetPathPDF(pasta.Texto() + "pdf");
  TNotaFiscal& n = Nota("7", "1", "321");
  n.SetXmlRps("<Rps>r</Rps>");
  const std::string extra = pasta.Texto() + "condicoes.txt";
  teste_rede::GravarArquivo(extra, "Condições");
  const std::vector<std::string> mensagem = {"Segue a NFS-e 321."},
                                 cc = {"contador@exemplo.com.br"}, anexos = {extra},
                                 responder = {"vendas@empresa.com.br"};

  n.EnviarEmail("cliente@exemplo.com.br", "NFS-e 321", &mensagem, true, &cc, &anexos, &responder,
                false);

  EXPECT_EQ(caixa.Mensagem(),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "CC: contador@exemplo.com.br\n"
            "Reply-To: vendas@empresa.com.br\n"
            "Subject: NFS-e 321\n"
            "multipart/mixed\n"
            "  text/plain inline\n"
            "  text/xml attachment 321-nfse.xml\n"
            "  text/plain attachment condicoes.txt\n"
            "  application/pdf attachment 321-nfse.pdf\n");
  // The note has no NFS-e text, so its RPS is what travels under the "-nfse.xml" name.
  EXPECT_EQ(caixa.Anexo("321-nfse.xml"), "<Rps>r</Rps>");
  const std::string texto =
      teste_rede::Saida({"pdftotext", "-layout", caixa.CaminhoAnexo("321-nfse.pdf"), "-"});
  EXPECT_NE(texto.find("0000.00000000321"), std::string::npos) << texto;
  const std::string pdf = pasta.Texto() + "pdf/321-nfse.pdf";
  EXPECT_FALSE(std::filesystem::exists(pdf));

  // Kept when asked to; deleted when sending fails.
  n.EnviarEmail("cliente@exemplo.com.br", "NFS-e 321", nullptr, true);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // Nothing is expected to listen on this port, so the connection fails after the PDF has been
  // made.
  caixa.Mail.SetPort("1");
  EXPECT_ANY_THROW(n.EnviarEmail("cliente@exemplo.com.br", "NFS-e 321", nullptr, true, nullptr,
                                 nullptr, nullptr, false));
  // The previous call left this PDF in place, so the failed send has to remove a file that was
  // already there.
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(TNotasFixture, EnviarEmailRecusasNadaEnviam) {
  teste_email::TCaixaPostal caixa;
  TNotaFiscal& n = Nota("7", "1", "321");
  n.SetXmlRps("<Rps>r</Rps>");
  struct Row {
    const char* nome;
    bool mail;
    bool pdf;
    std::string erro;
  } rows[] = {
      {"no mail component", false, false, "Componente VUDiDezu não associado"},
      {"a PDF without a DANFSe", true, true, "Componente DANFSE não associado."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    comp.SetMAIL(r.mail ? &caixa.Mail : nullptr);
    // Stays in place when nothing is raised, so a missing exception shows up as a readable
    // mismatch.
    std::string erro = "(nenhuma falha)";
    try {
      n.EnviarEmail("cliente@exemplo.com.br", "NFS-e", nullptr, r.pdf);
    } catch (const ERAVeZAZaException& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, r.erro);
    // The mailbox must still be empty: the refusal comes before any sending.
    EXPECT_EQ(caixa.Mensagem(), "");
  }
  EXPECT_THROW(comp.NotasFiscais().Imprimir(), ERAVeZAZaException);
  EXPECT_THROW(comp.NotasFiscais().ImprimirPDF(), ERAVeZAZaException);
}

}  // namespace
