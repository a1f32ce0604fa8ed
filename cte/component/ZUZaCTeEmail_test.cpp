/*
 * Sends one cancellation event through a loopback mail server and reads the message back, then
 * runs the refusals and checks that they sent nothing. The refusal rows alter the same batch and
 * DACTE that the successful sending used, so their order matters and new checks on the good
 * message belong before them.
 */
#include "cte/component/ZUZaCTeEmail.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/component/testsupport/DACTeFixtures.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/testsupport/CaixaPostalTeste.h"

namespace {

const char* const kChave57 = "35240111222333000181570010000010011102030406";

// The event e-mail reaches the loopback SMTP server with the registered event as its XML
// attachment and the event PDF; Python's email parser reads both back.
TEST(EnviarEmailEventoCTe, EventXMLAndPDFReachTheRecipient) {
  teste_email::TCaixaPostal caixa;
  char tmpl[] = "/tmp/tessaly-dacte-email-XXXXXX";
  // mkdtemp overwrites the X's in place, which is why tmpl is a writable array and not a string
  // constant.
  const std::filesystem::path pasta = mkdtemp(tmpl);
  TZEVaVAr componente;
  componente.SetMAIL(&caixa.Mail);
  auto c = LerCTeDACTe(kCTeRodoviario);
  TDACTeEventos eventos;
  eventos.Evento = {EventoDACTe(TpcnTpEvento::teCancelamento, kChave57)};
  TZUZaCTeDACTeConhecimentos docs;
  // docs keeps bare pointers to the document and the batch, so c and eventos are declared ahead of
  // it and destroyed after it.
  docs.Conhecimentos = {c.get()};
  docs.Eventos = &eventos;
  TZUZaCTeDACTEFR dacte;
  dacte.SetZUZaCTE(&docs);
  dacte.FastFileEvento = std::string(TESSALY_SOURCE_DIR) + "/Report/DACTE_EVENTOS.fr3";
  dacte.SetPathPDF(pasta.string());
  // Event code 110111, then the 44 digits of kChave57, then sequence 001; both attachments are
  // expected under this stem.
  const std::string id = "11011135240111222333000181570010000010011102030406001";
  const std::vector<std::string> mensagem = {"Segue o cancelamento do CT-e."};
  EnviarEmailEventoCTe(componente, &dacte, "cliente@exemplo.com.br", "Cancelamento do CT-e 1001",
                       &mensagem);
  EXPECT_EQ(caixa.Mensagem(),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "Subject: Cancelamento do CT-e 1001\n"
            "multipart/mixed\n"
            "  text/plain inline\n"
            "  text/xml attachment " +
                id +
                "-procEventoCTe.xml\n"
                "  application/pdf attachment " +
                id + "-procEventoCTe.pdf\n");
  // Equality holds only while the fixture's XML already has the form ComDeclaracaoUTF8 produces,
  // since the sender passes it through that function.
  EXPECT_EQ(caixa.Anexo(id + "-procEventoCTe.xml"), eventos.Evento[0].XML);
  EXPECT_EQ(caixa.Anexo(id + "-procEventoCTe.pdf"),
            teste_rede::LerArquivo((pasta / (id + "-procEventoCTe.pdf")).string()));
  const std::string texto = teste_rede::Saida(
      {"pdftotext", "-layout", caixa.CaminhoAnexo(id + "-procEventoCTe.pdf"), "-"});
  for (const char* t : {"CANCELAMENTO", "135240000099999"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  // Refusals send nothing.
  struct Row {
    const char* name;
    std::function<void()> preparar;
    TZUZaCTeDACTEFR* dacte;
    std::string msg;
  } rows[] = {
      {"no DACTE", [] {}, nullptr, "Componente DACTE não associado."},
      {"event never registered", [&] { eventos.Evento[0].XML.clear(); }, &dacte,
       "Evento sem o XML processado."},
      {"no event", [&] { eventos.Evento.clear(); }, &dacte,
       "ERRO: Nenhum Evento adicionado ao Lote"},
      {"no PDF written",
       [&] {
         // The row before emptied the batch; without a new event the call would stop at the batch
         // check and never reach the missing template.
         eventos.Evento = {EventoDACTe(TpcnTpEvento::teCancelamento, kChave57)};
         dacte.FastFileEvento = "/nao/existe/DACTE_EVENTOS.fr3";
       },
       &dacte,
       "Caminho do arquivo de impressão do EVENTO \"/nao/existe/DACTE_EVENTOS.fr3\" inválido."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    r.preparar();
    EXPECT_EQ(ErroDACTe([&] {
                EnviarEmailEventoCTe(componente, r.dacte, "cliente@exemplo.com.br", "x");
              }),
              r.msg);
  }
  // The failed export names no file.
  EXPECT_EQ(dacte.ArquivoPDF(), "");
  // One message went out above, so an empty second one shows that the four refusals sent nothing.
  EXPECT_EQ(caixa.Mensagem(2), "");
  std::filesystem::remove_all(pasta);
}

}  // namespace
