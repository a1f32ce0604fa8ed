/*
 * Runs the correction-letter screen, its letter dialog and its invoice pickers against a test
 * database and a loopback SEFAZ, then checks what was stored, sent and shown to the operator.
 * Helpers build SEFAZ's XML answers, which a test queues before the action that triggers the
 * request. The fixture records messages and companion-program launches, so no real program starts
 * from the screens it builds, and reads results straight from the table. Dialogs that block are
 * driven by steps registered before the click that opens them. Two tables of plain cases cover the
 * text, key and e-mail checks without a screen.
 */
#include "app/nfe/ucartacorrecao.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "app/nfe/ucadcartacorrecao.h"
#include "app/nfe/upesquisanfeArqImportado.h"
#include "app/nfe/upesquisanfecartacorrecao.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "platform/DateTime.h"
#include "platform/report/ReportPrint.h"
#include "platform/testsupport/RelogioMarcado.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

namespace {

using mensagens::kChave55;
using teste_sefaz::TRespostaSefaz;

// Declared on the root of both answers below. The retEvento elements carry no xmlns of their own,
// so they belong to this namespace by being nested in one of those roots.
const std::string kNs = "http://www.portalfiscal.inf.br/nfe";

// Builds SEFAZ's result for one event of the loopback's key. An empty nProt gives an empty
// protocol element, which is how the refusals below are written. The registration time is fixed at
// 10:21 on 15 December 2026, and the receipt column is later compared with it as "15/12/2026
// 10:21:00".
std::string RetEvento(int seq, int cStat, const std::string& xMotivo, const std::string& nProt) {
  return "<retEvento versao=\"1.00\"><infEvento Id=\"ID" + nProt +
         "\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><chNFe>" + kChave55 +
         "</chNFe><tpEvento>110110</tpEvento><xEvento>Carta de Correcao</xEvento><nSeqEvento>" +
         std::to_string(seq) +
         "</nSeqEvento><dhRegEvento>2026-12-15T10:21:00-03:00</dhRegEvento><nProt>" + nProt +
         "</nProt></infEvento></retEvento>";
}

// Wraps event results in a processed batch. The batch status stays 128 whatever happened to the
// letter, whose own outcome is the cStat inside `eventos`. An empty `eventos` is therefore a batch
// that was processed but says nothing about the letter.
std::string RetEnvEvento(const std::string& eventos) {
  return "<retEnvEvento xmlns=\"" + kNs +
         "\" versao=\"1.00\"><idLote>1</idLote><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" +
         eventos + "</retEnvEvento>";
}

// Answers a consultation of the key with an authorised invoice, followed by the events SEFAZ holds
// for it. With an empty `eventos` the invoice is known but no letter is registered, which is the
// case that sends a letter back to "A".
std::string RetConsSit(const std::string& eventos) {
  return "<retConsSitNFe xmlns=\"" + kNs +
         "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>100</cStat>"
         "<xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2026-12-15T11:00:00-03:00</dhRecbto><chNFe>" +
         kChave55 +
         "</chNFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE"
         "</verAplic><chNFe>" +
         kChave55 +
         "</chNFe><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto><nProt>135260000000111</nProt>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>" +
         eventos + "</retConsSitNFe>";
}

// Lets a complete XML document be embedded in another one, since a declaration may stand only at
// the very start of a document. For example, <?xml version="1.0"?><a/> becomes <a/>.
std::string SemDeclaracao(const std::string& xml) {
  const size_t p = xml.find("?>");
  // The cut needs both a text that starts with <?xml and a closing ?> in it; otherwise the text is
  // returned whole, so an XML without a declaration loses nothing.
  return xml.rfind("<?xml", 0) == 0 && p != std::string::npos ? xml.substr(p + 2) : xml;
}

// Each test gets its own database, message recorder and launch lists. A screen made by Tela()
// keeps a pointer to the fixture in its launch hook, so it has to be destroyed before the fixture,
// as the local variables of the tests are.
class CartaCorrecaoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    // The sends need a complete company setup: environment 'H', the letter's XML option on, and
    // the web service state found by its "SP" abbreviation, so that no uf_id is written into the
    // test.
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_ambiente = 'H', "
                    "config_envio_cc_xml = 'S', config_fk_uf_web_service = (select uf_id from uf "
                    "where uf_sigla = 'SP') where config_fk_empresa = 1",
                    {});
    teste_sefaz::GravarCertificadoNoBanco(*banco.dm, 1);
    // Stored with punctuation on purpose: the first send test expects the event to carry the bare
    // digits, 11222333000181.
    cnpjEmpresa = "11.222.333/0001-81";
    tituloEmpresa = "EMPRESA TESTE";
  }
  // A waiting letter of the loopback's key.
  void NovaCarta(int64_t id, const std::string& correcao = "Peso bruto correto: 12,750 kg") {
    // Status "A" with no sequence or protocol, as a letter stands before its first send. The other
    // letters of a test share this key, so they compete for the sequence numbers of one invoice.
    banco.Inserir("NF_CARTA_CORRECAO", {{"NFCC_ID", Int(id)},
                                        {"NFCC_SITUACAO", Txt("A")},
                                        {"NFCC_FK_EMPRESA", Int(1)},
                                        {"NFCC_CHAVE_NFE", Txt(kChave55)},
                                        {"NFCC_NUMERO_NFE", Txt("123")},
                                        {"NFCC_CORRECAO", Txt(correcao)}});
  }
  // Opens the screen ready for use. Both hooks are set before it is shown, because showing it
  // already consults SEFAZ for letters left in "S"; an answer for that consultation must also be
  // queued before calling this.
  std::unique_ptr<TfrmCartaCorrecao> Tela() {
    auto f = std::make_unique<TfrmCartaCorrecao>(*banco.dm);
    f->AposConfigurar = [](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(Sefaz(), z); };
    // Records the program and its arguments as two parallel entries and reports a successful
    // start, so the screen goes on as if the companion program were running.
    f->IniciaPrograma = [this](const std::string& p, const std::vector<std::string>& a) {
      programas.push_back(p);
      argumentos.push_back(a);
      return true;
    };
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns the screen.
    EXPECT_TRUE(operador::ExibeAtiva(f.get()));
    // Shows letters of every status, so that a letter can still be located after a send moved it
    // from "A" to "P" or "S".
    operador::Clica(f->rbTodos);
    EXPECT_TRUE(f->rbTodos->isChecked());
    return f;
  }
  // Makes letter `id` the current row.
  void Seleciona(TfrmCartaCorrecao& f, int64_t id) {
    // Moves the dataset's cursor without the grid, so the buttons are refreshed by hand on the
    // next line. A failed ASSERT here leaves just this helper; the test goes on with the previous
    // row.
    ASSERT_TRUE(f.dmNFe()->cdsCartaCorrecao.Locate("NFCC_ID", {TDBValue::Integer(id)}));
    f.AtualizaBotoes();
  }
  // Reads the column with a new query rather than from the screen's dataset, so a test sees what
  // was really stored and not a value still held in memory.
  TDBValue Coluna(int64_t id, const std::string& coluna) {
    TSQLQuery q(banco.dm->FDConexao);
    q.SetSQL("select " + coluna + " from nf_carta_correcao where nfcc_id = :id");
    q.Params.ParamByName("id").SetAsInteger(id);
    q.Open();
    return q.FieldByName(coluna);
  }
  // Empty when nothing was shown, so it can be used in a failure text before a message exists.
  std::string UltimaMensagem() { return msgs.Exibidas.empty() ? "" : msgs.Exibidas.back().Texto; }

  TNFeBanco banco;
  // Stands in for the operator at message boxes: Exibidas keeps what was shown, while Respostas
  // and Textos supply the answers and typed texts, and must be filled before the action that asks.
  TMensagensGravadas msgs;
  std::vector<std::string> programas;
  std::vector<std::vector<std::string>> argumentos;
};

TEST(VerificaCartaCorrecao, TextLengthAndTypedKey) {
  const std::string chave = kChave55;
  std::string digitoErrado = chave;
  // Index 43 is the last of the key's 44 characters, its check digit. Swapping '0' for '1' and
  // anything else for '0' guarantees a digit different from the right one.
  digitoErrado[43] = digitoErrado[43] == '0' ? '1' : '0';
  struct Row {
    const char* name;
    std::string correcao;
    bool manual;
    std::string chave, numero, erro;
  };
  const std::string curta = "É necessário ter mais de 15 caracteres na descrição da correção.";
  const std::string invalida = "A Chave da NF-e informada está inválida. Verifique.";
  // The text is counted without the blanks around it: "Peso correto12" has 14 characters and is
  // refused, "Peso correto123" has 15 and passes. The key and number are looked at just for a
  // manual letter, hence the empty ones in the first rows. The key with an X has the right 44
  // characters, so it is refused for the letter and not for its length.
  const std::vector<Row> rows = {
      {"empty", "   ", false, "", "", "Informe a descrição da correção."},
      {"14 characters", "  Peso correto12  ", false, "", "", curta},
      {"15 characters", " Peso correto123 ", false, "", "", ""},
      {"15 with accents", "Correção dá açã", false, "", "", ""},
      {"manual without key", "Peso bruto correto", true, " ", "12", "Informe a Chave da NF-e."},
      {"manual without number", "Peso bruto correto", true, chave, "", "Informe o Número da NF-e"},
      {"short key", "Peso bruto correto", true, chave.substr(0, 43), "12", invalida},
      {"45 characters", "Peso bruto correto", true, chave + "9", "12", invalida},
      {"wrong check digit", "Peso bruto correto", true, digitoErrado, "12", invalida},
      {"letters in the key", "Peso bruto correto", true,
       "3526121122233300018155001000000123112345678X", "12", invalida},
      {"good key", "Peso bruto correto", true, " " + chave + " ", "12", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // An empty result means the letter may be saved; otherwise the result is the exact text for
    // the operator.
    EXPECT_EQ(VerificaCartaCorrecao(row.correcao, row.manual, row.chave, row.numero), row.erro);
  }
}

TEST(EmailValido, OneAddressNothingElse) {
  EXPECT_TRUE(EmailValido("cliente@exemplo.com.br"));
  EXPECT_TRUE(EmailValido("a.b-c+d@x-y.com"));
  // Besides malformed addresses, the list holds the two shapes that would harm a command line: a
  // leading hyphen, which reads as an option, and two addresses joined by a blank or a semicolon.
  // Hyphens inside a name or domain are accepted above.
  for (const char* e : {"", "-", "cliente", "a b@x.com", "-x@y.com", "a@b", "a@b.com c@d.com",
                        "a@b.com;c@d.com", "a@-b.com"})
    EXPECT_FALSE(EmailValido(e)) << e;
}

// The sequence belongs to the invoice and not to the letter: both letters carry the same key, so
// the second one must leave with number 2 although it was never sent before.
TEST_F(CartaCorrecaoTest, TwoLettersForOneInvoiceAreAcceptedWithSequencesOneAndTwo) {
  NovaCarta(1);
  NovaCarta(2, "Volumes corretos: 3 caixas de papelao");
  auto f = Tela();
  EXPECT_TRUE(f->btnNovo->isEnabled());
  // `seq` serves both as the letter's id and as the expected sequence, because letter 1 is sent
  // first. The protocol follows it too, ending in 501 and then 502.
  for (int seq = 1; seq <= 2; ++seq) {
    SCOPED_TRACE(seq);
    Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(
                                       RetEvento(seq, 135, "Evento registrado e vinculado a NF-e",
                                                 "13526000000050" + std::to_string(seq))))});
    Seleciona(*f, seq);
    EXPECT_TRUE(f->btnEnviarCarta->isEnabled());
    EXPECT_FALSE(f->btnImprimir->isEnabled());
    f->btnEnviarCartaClick();
    EXPECT_EQ(Coluna(seq, "NFCC_SITUACAO").AsString(), "P");
    EXPECT_EQ(Coluna(seq, "NFCC_PROTOCOLO").AsString(), "13526000000050" + std::to_string(seq));
    EXPECT_EQ(Coluna(seq, "NFCC_SEQ_EVENTO").AsInteger(), seq);
    EXPECT_EQ(Coluna(seq, "NFCC_DATA_HORA_RECIBO").AsString(), "15/12/2026 10:21:00");
    const std::string xml = Coluna(seq, "NFCC_XML").AsString();
    // The stored XML must be the component's own text for the accepted event, unchanged, and the
    // next check holds it to the published schema of a processed letter.
    EXPECT_EQ(xml, f->ZUZaNFe1().EventoNFe().Evento.Items(0).RetInfEvento.XML);
    EXPECT_EQ(mensagens::ErrosXsd(xml, "procCCeNFe_v1.00.xsd"), "");
    auto env = Sefaz().Requisicoes("envEvento");
    // The loopback keeps the requests of the whole test, so the count equals the number of letters
    // sent so far and back() is the one just sent.
    ASSERT_EQ(env.size(), static_cast<size_t>(seq));
    EXPECT_NE(env.back().Corpo.find("<nSeqEvento>" + std::to_string(seq) + "</nSeqEvento>"),
              std::string::npos);
    EXPECT_NE(env.back().Corpo.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
    ASSERT_GE(msgs.Exibidas.size(), 2u);
    // Acceptance shows two messages, the registration first and the e-mail request last, so the
    // first is read one place before the end.
    EXPECT_EQ(msgs.Exibidas[msgs.Exibidas.size() - 2].Texto,
              "Evento Registrado e Homologado com Sucesso no SEFAZ");
    EXPECT_EQ(UltimaMensagem(), "Sucesso...\rRequisição para envio de e-mail.");
    ASSERT_EQ(argumentos.size(), static_cast<size_t>(seq));
    EXPECT_EQ(programas.back(), "Lumeport");
    // The first argument is the letter's id. This automatic mailing passes "|" where a mailing
    // asked for by the operator passes "-" or the typed address, as the printing and mailing test
    // shows.
    EXPECT_EQ(argumentos.back(), (std::vector<std::string>{std::to_string(seq), "1", "|", "TRUE"}));
    // Selecting again refreshes the buttons for the new status: sending and printing swap places,
    // since a letter in "P" can be printed but not sent again.
    Seleciona(*f, seq);
    EXPECT_FALSE(f->btnEnviarCarta->isEnabled());
    EXPECT_TRUE(f->btnImprimir->isEnabled());
  }
}

// A letter accepted at 00:30 UTC of the 19th, 21:30 of the 18th in São Paulo: its "Data Evento"
// is the 18th, the day of the event it sent, whatever zone the machine runs in.
TEST_F(CartaCorrecaoTest, ALetterSentAt2130InBrazilIsDatedThatDay) {
  // Set before the letter and the screen are made, so that whatever reads the time during the test
  // already gets this instant.
  const teste::TRelogioMarcado relogio("2026-12-19T00:30:00Z");
  NovaCarta(1);
  auto f = Tela();
  Sefaz().Responder("envEvento",
                    {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                        1, 135, "Evento registrado e vinculado a NF-e", "135260000000501")))});
  Seleciona(*f, 1);
  QTest::mouseClick(f->btnEnviarCarta, Qt::LeftButton);
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "P") << UltimaMensagem();
  // Compared with a pure date: a time of day left in the column would make the values differ.
  EXPECT_EQ(Coluna(1, "NFCC_DATA_EVENTO").AsDateTime(), TDateTime::EncodeDate(2026, 12, 18));
  auto env = Sefaz().Requisicoes("envEvento");
  ASSERT_EQ(env.size(), 1u);
  // The text stops after the hour, so minutes and seconds do not matter. A UTC time would read
  // 2026-12-19T00: and fail.
  EXPECT_NE(env[0].Corpo.find("<dhEvento>2026-12-18T21:"), std::string::npos) << env[0].Corpo;
}

// While the letter is sent the wait panel stands where the grid was: the window, its buttons
// and filters stay where the operator left them.
TEST_F(CartaCorrecaoTest, TheScreenKeepsItsLayoutWhileTheLetterIsSent) {
  NovaCarta(1);
  auto f = Tela();
  // Lets pending layout events run first; otherwise the reference positions could be taken before
  // the window has settled and differ for a reason unrelated to the send.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  Sefaz().Responder("envEvento",
                    {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                        1, 135, "Evento registrado e vinculado a NF-e", "135260000000501")))});
  Seleciona(*f, 1);
  auto posicoes = [&] {
    std::vector<QRect> r = {f->geometry()};
    for (QWidget* w : f->findChildren<QPushButton*>()) r.push_back(w->geometry());
    r.push_back(f->edtPesquisa->geometry());
    return r;
  };
  const std::vector<QRect> antes = posicoes();
  const QRect grade = f->gridPrincipal->geometry();
  std::vector<QRect> enviando;
  QRect painel;
  bool mostrado = false;
  // The click below does not return until the send is over, so the look at the screen is scheduled
  // beforehand. It runs when the waiting send lets the event loop turn. `mostrado` starts false,
  // so a send that froze the interface would fail the test.
  QTimer::singleShot(0, f.get(), [&] {
    mostrado = f->pnCarregando->isVisible() && !f->gridPrincipal->isVisible();
    painel = f->pnCarregando->geometry();
    enviando = posicoes();
  });
  QTest::mouseClick(f->btnEnviarCarta, Qt::LeftButton);
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "P");
  EXPECT_TRUE(mostrado);
  // Grid and wait panel are pages of the same stacked widget, so their rectangles share one origin
  // and can be compared directly.
  EXPECT_EQ(painel, grade);
  EXPECT_EQ(enviando, antes);
  EXPECT_TRUE(f->gridPrincipal->isVisible());
  EXPECT_EQ(posicoes(), antes);
}

// Takes one letter through three unsuccessful sends in a row, because each result depends on the
// sequence and status the previous one left behind.
TEST_F(CartaCorrecaoTest, DuplicateAdvancesTheSequenceAndOtherRefusalsStoreNothing) {
  NovaCarta(1);
  auto f = Tela();
  Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(
                                     RetEvento(1, 573, "Rejeicao: Duplicidade de evento", "")))});
  Seleciona(*f, 1);
  f->btnEnviarCartaClick();
  EXPECT_EQ(UltimaMensagem(), "Rejeicao: Duplicidade de evento.Favor enviar novamente!");
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "A");
  // The duplicate's own number is kept, which is what makes the next send move on: 1 is stored, so
  // 2 goes out.
  EXPECT_EQ(Coluna(1, "NFCC_SEQ_EVENTO").AsInteger(), 1);
  // the next send takes the following number; a refusal stores nothing
  Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                                     2, 594, "Rejeicao: Sequencial do evento excedido", "")))});
  Seleciona(*f, 1);
  f->btnEnviarCartaClick();
  EXPECT_NE(Sefaz().Requisicoes("envEvento").back().Corpo.find("<nSeqEvento>2</nSeqEvento>"),
            std::string::npos);
  EXPECT_EQ(UltimaMensagem(), "Rejeicao: Sequencial do evento excedido");
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "A");
  // Number 2 was sent and refused, yet the column still holds 1. Keeping the refused number would
  // make a later send skip one.
  EXPECT_EQ(Coluna(1, "NFCC_SEQ_EVENTO").AsInteger(), 1);
  EXPECT_TRUE(Coluna(1, "NFCC_PROTOCOLO").IsNull());
  // a processed batch that does not answer for this letter leaves it to the consultation
  Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(""))});
  Seleciona(*f, 1);
  f->btnEnviarCartaClick();
  // With no result SEFAZ may or may not have registered the letter, so it stays in "S". Going back
  // to "A" would invite a second send of a letter that might already exist.
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "S");
  EXPECT_EQ(UltimaMensagem(),
            "A SEFAZ processou o lote sem devolver o resultado da Carta de Correção.\rEla será "
            "conferida com a SEFAZ na próxima abertura desta tela.");
  // Covers the three sends together: none of them may start the mailing.
  EXPECT_TRUE(argumentos.empty());
}

TEST_F(CartaCorrecaoTest, AStoringFailureAfterAcceptanceIsReportedAndRecoveredFromSefaz) {
  NovaCarta(1);
  std::string procEvento;
  {
    auto f = Tela();
    Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                                       1, 135, "Evento registrado", "135260000000601")))});
    // Fails at the worst moment, after SEFAZ accepted and before the letter is stored. The
    // exception's text has to reach the operator inside the message checked below.
    f->AntesDeGravarAceite = [] { throw std::runtime_error("disco cheio"); };
    Seleciona(*f, 1);
    f->btnEnviarCartaClick();
    EXPECT_EQ(UltimaMensagem(),
              "A Carta de Correção foi registrada pela SEFAZ (protocolo 135260000000601), mas não "
              "foi possível gravá-la: disco cheio\rEla será recuperada da SEFAZ na próxima "
              "abertura desta tela.");
    // This status was stored before the event left, so it survives the failure and marks the
    // letter for the next opening.
    EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "S");
    EXPECT_TRUE(argumentos.empty());  // no e-mail for a letter not stored
    // Copied out because the component is destroyed with the screen at the end of this block. The
    // text then serves as the event SEFAZ holds.
    procEvento = f->ZUZaNFe1().EventoNFe().Evento.Items(0).RetInfEvento.XML;
  }
  // Opening again consults the key; SEFAZ lists the letter among the invoice's events.
  Sefaz().Responder("consSitNFe",
                    {TRespostaSefaz::ComCorpo(RetConsSit(SemDeclaracao(procEvento)))});
  // Nothing is clicked to recover the letter: showing the screen is enough, and it consults the
  // key exactly once.
  auto f = Tela();
  ASSERT_EQ(Sefaz().Requisicoes("consSitNFe").size(), 1u);
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "P");
  EXPECT_EQ(Coluna(1, "NFCC_PROTOCOLO").AsString(), "135260000000601");
  EXPECT_EQ(Coluna(1, "NFCC_SEQ_EVENTO").AsInteger(), 1);
  EXPECT_NE(Coluna(1, "NFCC_XML").AsString().find("135260000000601"), std::string::npos);
  // The recovered XML was cut out of a larger answer, so it is validated again as a document of
  // its own.
  EXPECT_EQ(mensagens::ErrosXsd(Coluna(1, "NFCC_XML").AsString(), "procCCeNFe_v1.00.xsd"), "");
}

TEST_F(CartaCorrecaoTest, ALetterSefazDoesNotKnowGoesBackToWaiting) {
  NovaCarta(1);
  // Puts the letter in the state of a lost reply, sent under sequence 1 with no answer stored. No
  // filter is needed, as the table holds this one letter.
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update nf_carta_correcao set nfcc_situacao = 'S', nfcc_seq_evento = 1", {});
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::ComCorpo(RetConsSit(""))});
  auto f = Tela();
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "A");
  // a consultation that fails leaves it in doubt, and says so
  TSQLQuery::Exec(banco.dm->FDConexao, "update nf_carta_correcao set nfcc_situacao = 'S'", {});
  // No answer is not the same as "SEFAZ has none": the connection fails, so the letter must stay
  // in "S" and be settled at another opening.
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::Queda()});
  auto g = Tela();
  EXPECT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "S");
  // rfind with position 0 tests for a prefix. The message goes on with the error's own text, which
  // the test does not fix.
  EXPECT_EQ(UltimaMensagem().rfind("Não foi possível conferir com a SEFAZ as Cartas de Correção "
                                   "enviadas sem resposta gravada:\rCarta 1: ",
                                   0),
            0u)
      << UltimaMensagem();
}

TEST_F(CartaCorrecaoTest, AcceptedLetterPrintsMailsAndSavesItsXml) {
  NovaCarta(1);
  banco.CopiaRelatorios();
  auto f = Tela();
  Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(
                                     RetEvento(1, 135, "Evento registrado", "135260000000701")))});
  Seleciona(*f, 1);
  f->btnEnviarCartaClick();
  ASSERT_EQ(Coluna(1, "NFCC_SITUACAO").AsString(), "P");
  // The acceptance above already started one automatic mailing. Clearing it leaves positions 0 and
  // 1 for the mailings the operator asks for below.
  argumentos.clear();

  Seleciona(*f, 1);
  auto spool = std::make_shared<TReportSpoolPrintSink>((banco.pasta.Folder() / "spool").string());
  f->Danfe().SetPrintSink(spool);
  // Checks the default before changing it: the preview would wait for an operator, so it is
  // switched off for the print that follows.
  EXPECT_TRUE(f->Danfe().MostraPreview);  // the operator sees the letter first
  f->Danfe().MostraPreview = false;
  f->btnImprimirClick();
  ASSERT_EQ(spool->Written.size(), 1u);
  // Reads the printed letter back through the pdftotext program, so the checks cover the text on
  // the page and not just the fact that a file was written.
  const std::string texto = teste_rede::Saida({"pdftotext", "-layout", spool->Written[0], "-"});
  EXPECT_NE(texto.find("Peso bruto correto: 12,750 kg"), std::string::npos) << texto;
  EXPECT_NE(texto.find("135260000000701"), std::string::npos) << texto;

  // e-mail: no address, a typed one, a refused one
  msgs.Respostas = {TMsgResposta::mrNao};
  // Answering No to the question mails the letter with "-" in place of an address; answering Yes
  // asks for one. The typed address is passed on with its capitals untouched.
  f->EnviarCartaPorEmail();
  msgs.Respostas = {TMsgResposta::mrSim};
  msgs.Textos = {std::string("Cliente@Exemplo.com.br")};
  f->EnviarCartaPorEmail();
  msgs.Respostas = {TMsgResposta::mrSim};
  msgs.Textos = {std::string("-o /tmp/x a@b.com")};
  f->EnviarCartaPorEmail();
  EXPECT_EQ(UltimaMensagem(), "E-mail do destinatário inválido: -o /tmp/x a@b.com");
  // Two launches for three attempts: the refused address stopped before the program was started.
  ASSERT_EQ(argumentos.size(), 2u);
  EXPECT_EQ(argumentos[0], (std::vector<std::string>{"1", "1", "-", "TRUE"}));
  EXPECT_EQ(argumentos[1], (std::vector<std::string>{"1", "1", "Cliente@Exemplo.com.br", "TRUE"}));

  const std::string destino = (banco.pasta.Folder() / "carta.xml").string();
  std::string proposto;
  f->EscolheArquivo = [&](const std::string& p) {
    proposto = p;
    // Returning a path stands for the operator choosing a file; an empty one would count as
    // cancelling.
    return destino;
  };
  f->SalvarXMLCarta();
  EXPECT_EQ(proposto, kChave55 + "-CartaCorrecao.xml");
  EXPECT_EQ(teste_rede::LerArquivo(destino), Coluna(1, "NFCC_XML").AsString());
  EXPECT_EQ(UltimaMensagem(), "Arquivo salvo com sucesso!");
}

TEST_F(CartaCorrecaoTest, TheDialogStoresANewLetterWithATypedKey) {
  auto f = Tela();
  TClientDataSet& cds = f->dmNFe()->cdsCartaCorrecao;
  // The dialog edits the dataset's pending row instead of making one, so the test appends it and
  // fills in the id, status and company first.
  cds.Append();
  cds.FieldByName("NFCC_ID").SetAsInteger(banco.dm->geraID("GERA_ID_CARTA_CORRECAO"));
  cds.FieldByName("NFCC_SITUACAO").SetAsString("A");
  cds.FieldByName("NFCC_FK_EMPRESA").SetAsInteger(1);
  const int64_t id = cds.FieldByName("NFCC_ID").AsInteger();
  TfrmCadCorrecao dlg(cds, f.get());
  ASSERT_TRUE(operador::ExibeAtiva(&dlg));
  dlg.SetOrigem(TfrmCadCorrecao::orManual);
  EXPECT_EQ(UltimaMensagem(), "Informe o Número e a Chave da NF-e.");
  operador::Digita(dlg.edtNumero, "123");
  std::string errada = kChave55;
  errada[43] = errada[43] == '0' ? '1' : '0';
  operador::Digita(dlg.edtChave, QString::fromStdString(errada));
  // Text and key are both wrong at this point, and the message is about the text, so the text is
  // checked first. One more character brings it to 15 and lets the key's error appear.
  operador::Reescreve(dlg.edtCorrecao, "Peso correto12");  // 14
  operador::Clica(dlg.btnGravar);
  EXPECT_EQ(UltimaMensagem(), "É necessário ter mais de 15 caracteres na descrição da correção.");
  operador::Reescreve(dlg.edtCorrecao, "Peso correto123");
  operador::Clica(dlg.btnGravar);
  EXPECT_EQ(UltimaMensagem(), "A Chave da NF-e informada está inválida. Verifique.");
  operador::Digita(dlg.edtChave, QString::fromStdString(kChave55));
  operador::Clica(dlg.btnGravar);
  EXPECT_EQ(Coluna(id, "NFCC_CHAVE_NFE").AsString(), kChave55);
  EXPECT_EQ(Coluna(id, "NFCC_CORRECAO").AsString(), "Peso correto123");
  EXPECT_EQ(Coluna(id, "NFCC_SITUACAO").AsString(), "A");
}

// The list opens empty, as it does; the operator writes a letter by hand ("Nova", "Informar
// Manualmente", typing, "Gravar") and finds it in the list, its status in words.
TEST_F(CartaCorrecaoTest, TheLetterJustSavedIsShownWithItsStatusInWords) {
  // Built without Tela(), which would select "all" itself: here the filter has to be widened by
  // the screen, once the saved letter would be hidden by it.
  auto f = std::make_unique<TfrmCartaCorrecao>(*banco.dm);
  f->show();
  QApplication::processEvents();
  ASSERT_TRUE(f->dmNFe()->cdsCartaCorrecao.IsEmpty()) << "the list starts empty";
  TRoteiro r;
  // The letter dialog blocks the click on "Nova", so its steps are registered and the script
  // started beforehand; they run while that click is still waiting.
  r.Quando<TfrmCadCorrecao>("carta", [&](TfrmCadCorrecao& d) {
    QTest::mouseClick(d.rbManual, Qt::LeftButton);
    QTest::keyClicks(d.edtNumero, "123");
    QTest::keyClick(d.edtNumero, Qt::Key_Tab);
    QTest::keyClicks(d.edtChave, QString::fromStdString(kChave55));
    QTest::keyClicks(d.edtCorrecao, "Peso bruto correto: 12,750 kg");
    QTest::mouseClick(d.btnGravar, Qt::LeftButton);
  });
  r.Inicia();
  QTest::mouseClick(f->btnNovo, Qt::LeftButton);
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  const QAbstractItemModel* m = f->gridPrincipal->model();
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->data(m->index(0, 0)).toString().toStdString(), "Aguardando envio para SEFAZ");
  EXPECT_EQ(m->data(m->index(0, 2)).toString().toStdString(), "Peso bruto correto: 12,750 kg");
  EXPECT_EQ(f->gridPrincipal->currentIndex().row(), 0);
  // Nobody clicked this option. The screen chose it so that the new letter could be listed and
  // made current.
  EXPECT_TRUE(f->rbTodos->isChecked());
  EXPECT_TRUE(f->btnEnviarCarta->isEnabled()) << "the saved letter is the current one";
  const int64_t id = f->dmNFe()->cdsCartaCorrecao.FieldByName("NFCC_ID").AsInteger();
  EXPECT_EQ(Coluna(id, "NFCC_CHAVE_NFE").AsString(), kChave55);
  // an accepted letter reads as such
  banco.Alterar("NF_CARTA_CORRECAO", "NFCC_ID", id, {{"NFCC_SITUACAO", Txt("P")}});
  // The status was changed behind the screen's back, so the list has to be reloaded. `m` is used
  // again afterwards, which also requires the reload to keep the same model.
  QTest::mouseClick(f->btnAtualizar, Qt::LeftButton);
  EXPECT_EQ(m->data(m->index(0, 0)).toString().toStdString(), "Processamento OK");
}

// The stored invoice authorised with the loopback's key, and one imported invoice.
void NotasParaCorrigir(TNFeBanco& banco) {
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_EMITIDA", Txt("1")},
                 {"NF_NUMERO", Txt("123")},
                 {"NF_CHAVE_NFE", Txt(kChave55)},
                 {"NF_NATUREZA_OPERACAO", Txt("VENDA DE MERCADORIA")}});
  banco.Inserir("IMPORT_NF", {{"IMPNF_ID", Int(7)},
                              {"IMPNF_SITUACAO", Txt("1")},
                              {"IMPNF_FK_EMPRESA", Int(1)},
                              {"IMPNF_NUMERO", Txt("456")},
                              {"IMPNF_CHAVE_NFE", Txt(std::string(kChave55).substr(0, 43) + "0")},
                              {"IMPNF_NATUREZA_OPERACAO", Txt("REMESSA")},
                              {"IMPNF_DEST_RAZAO", Txt("CICLANO IMPORTADO")},
                              {"IMPNF_VALOR_TOTAL_NF", Num("55.10")},
                              {"IMPNF_DATA_EMISSAO", Data(2026, 12, 1)},
                              {"IMPNF_FINALIDADE_NFE", Txt("1")}});
  // neither one not authorised nor one of another company is offered
  banco.Inserir("IMPORT_NF", {{"IMPNF_ID", Int(8)},
                              {"IMPNF_SITUACAO", Txt("0")},
                              {"IMPNF_FK_EMPRESA", Int(1)},
                              {"IMPNF_NUMERO", Txt("457")}});
  // Invoice 8 has the right company but the wrong status, and invoice 9 the reverse, so each of
  // the two filters is tested alone.
  banco.Inserir("IMPORT_NF", {{"IMPNF_ID", Int(9)},
                              {"IMPNF_SITUACAO", Txt("1")},
                              {"IMPNF_FK_EMPRESA", Int(2)},
                              {"IMPNF_NUMERO", Txt("458")}});
}

TEST_F(CartaCorrecaoTest, PickersSearchTheAuthorisedInvoicesByNumberKeyOrRecipient) {
  NotasParaCorrigir(banco);
  auto f = Tela();
  TClientDataSet& cartas = f->dmNFe()->cdsCartaCorrecao;
  struct Row {
    const char* name;
    bool importada;
    int campo;
    std::string texto;
    std::vector<std::string> numeros;
  };
  const std::string chaveImp = std::string(kChave55).substr(0, 43) + "0";
  // The columns are the picker's search field (0 number, 1 key, 2 recipient), the typed text and
  // the numbers expected. A number must match whole, so "12" does not find "123". A recipient is a
  // pattern: "FULANO" finds nothing, "FULANO%" finds the invoice.
  const std::vector<Row> rows = {
      {"own, all", false, 0, "", {"123"}},
      {"own, number", false, 0, "123", {"123"}},
      {"own, other number", false, 0, "12", {}},
      {"own, key", false, 1, kChave55, {"123"}},
      {"own, recipient without wildcard", false, 2, "FULANO", {}},
      {"own, recipient with a typed wildcard", false, 2, "FULANO%", {"123"}},
      {"own, a quote is only text", false, 2, "' or '1'='1", {}},
      {"imported, all", true, 0, "", {"456"}},
      {"imported, number", true, 0, "456", {"456"}},
      {"imported, not authorised", true, 0, "457", {}},
      {"imported, another company", true, 0, "458", {}},
      {"imported, key", true, 1, chaveImp, {"456"}},
      {"imported, recipient", true, 2, "CICLANO%", {"456"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both pickers are driven through their common base, so own and imported invoices must show
    // the same fields, headings and search behaviour.
    std::unique_ptr<TfrmPesquisaNFe> p;
    if (row.importada)
      p = std::make_unique<TfrmPesquisaNFeArqImportado>(*f->dmNFe(), cartas, f.get());
    else
      p = std::make_unique<TfrmPesquisaNFeCartaCorrecao>(*f->dmNFe(), cartas, f.get());
    ASSERT_TRUE(operador::ExibeAtiva(p.get()));
    EXPECT_EQ(p->windowTitle().toStdString(), "Pesquisa NF-e");
    EXPECT_EQ(p->lblEmpresaAtiva->text().toStdString(), "Empresa ativa: EMPRESA TESTE");
    EXPECT_EQ(p->gridPrincipal->model()->rowCount(), 1);  // opens with every authorised one
    ASSERT_TRUE(
        operador::EscolheComMouse(p->edtCampoPesquisa, p->edtCampoPesquisa->itemText(row.campo)));
    ASSERT_EQ(p->edtCampoPesquisa->currentIndex(), row.campo);
    operador::Digita(p->edtPesquisa, QString::fromStdString(row.texto));
    // The click's result tells whether anything was found, so a row expecting no numbers expects
    // false.
    EXPECT_EQ(p->btnPesquisaClick(), !row.numeros.empty());
    std::vector<std::string> numeros;
    auto* m = p->gridPrincipal->model();
    for (int i = 0; i < m->rowCount(); ++i)
      numeros.push_back(m->data(m->index(i, 0)).toString().toStdString());
    EXPECT_EQ(numeros, row.numeros);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString().toStdString(), "Chave NF-e");
  }
  // The pickers hold the letters' dataset because choosing an invoice writes into it; a search
  // alone must leave it out of edit or insert state.
  EXPECT_EQ(cartas.State(), TDataSetState::dsBrowse);  // searching wrote nothing
}

// "Nova" -> "Buscar NF-e" -> the picker -> "Gravar", as the operator does it.
TEST_F(CartaCorrecaoTest, ANewLetterTakesItsInvoiceFromEitherPicker) {
  NotasParaCorrigir(banco);
  auto f = Tela();
  struct Row {
    const char* name;
    TfrmCadCorrecao::TOrigem origem;
    std::string numero, chave, destinatario, fk, outraFk;
    int64_t id;
  };
  const std::vector<Row> rows = {
      {"own invoice", TfrmCadCorrecao::orSistema, "123", kChave55, "FULANO DE TAL", "NFCC_FK_NF",
       "NFCC_FK_NF_IMP", 1},
      {"imported invoice", TfrmCadCorrecao::orImportada, "456",
       std::string(kChave55).substr(0, 43) + "0", "CICLANO IMPORTADO", "NFCC_FK_NF_IMP",
       "NFCC_FK_NF", 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, because the confirmation is checked as the first message of that row.
    msgs.Exibidas.clear();
    std::string mostrado, emissao;
    TRoteiro r;
    // The two steps nest: the click on btnLocalizaNF opens the picker and returns after the second
    // step has closed it. What follows that click therefore already sees the chosen invoice.
    r.Quando<TfrmCadCorrecao>("carta", [&](TfrmCadCorrecao& d) {
       d.SetOrigem(row.origem);
       EXPECT_TRUE(d.btnLocalizaNF->isEnabled());
       // The text stays locked until an invoice is chosen, and the same field is checked as open
       // after the picker closes.
       EXPECT_FALSE(d.edtCorrecao->isEnabled());
       operador::Clica(d.btnLocalizaNF);
       mostrado = d.edtNumero->text().toStdString() + "|" + d.edtChave->text().toStdString() + "|" +
                  d.edtDestinatario->text().toStdString();
       emissao = d.edtEmissao->text().toStdString();
       EXPECT_TRUE(d.edtCorrecao->isEnabled());
       operador::Reescreve(d.edtCorrecao, "Peso bruto correto: 12,750 kg");
       operador::Clica(d.btnGravar);
     }).Quando<TfrmPesquisaNFe>("pesquisa", [&](TfrmPesquisaNFe& p) {
      EXPECT_TRUE(operador::EscolheComMouse(p.edtCampoPesquisa, p.edtCampoPesquisa->itemText(0)));
      operador::Digita(p.edtPesquisa, QString::fromStdString(row.numero));
      operador::Clica(p.btnPesquisa);
      // The confirmation is asked inside the next click, so its answer has to be waiting before
      // it.
      msgs.Respostas.push_back(TMsgResposta::mrSim);
      operador::Clica(p.btnSelecionar);
    });
    r.Inicia();
    operador::Clica(f->btnNovo);
    ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
    ASSERT_FALSE(msgs.Exibidas.empty());
    EXPECT_EQ(msgs.Exibidas.front().Texto, "Confirmar a correção da NF-e de número: " + row.numero);
    EXPECT_EQ(mostrado, row.numero + "|" + row.chave + "|" + row.destinatario);
    EXPECT_FALSE(emissao.empty());
    TSQLQuery q(banco.dm->FDConexao);
    q.SetSQL("select * from nf_carta_correcao where nfcc_numero_nfe = :n");
    q.Params.ParamByName("n").SetAsString(row.numero);
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    // A letter links to one source: the chosen table's key is filled and the other stays null.
    // Here that gives 1 in NFCC_FK_NF or 7 in NFCC_FK_NF_IMP.
    EXPECT_EQ(q.FieldByName(row.fk).AsInteger(), row.id);
    EXPECT_TRUE(q.FieldByName(row.outraFk).IsNull());
    EXPECT_EQ(q.FieldByName("NFCC_CHAVE_NFE").AsString(), row.chave);
    EXPECT_EQ(q.FieldByName("NFCC_SITUACAO").AsString(), "A");
    EXPECT_EQ(q.FieldByName("NFCC_FK_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("NFCC_CORRECAO").AsString(), "Peso bruto correto: 12,750 kg");
  }
}

TEST_F(CartaCorrecaoTest, APickerClosedWithoutChoosingDropsTheNewLetter) {
  NotasParaCorrigir(banco);
  auto f = Tela();
  TRoteiro r;
  // This step does not close the letter dialog. Leaving the picker without an invoice has to end
  // it, or the click on "Nova" would not return.
  r.Quando<TfrmCadCorrecao>("carta", [&](TfrmCadCorrecao& d) {
     operador::Clica(d.btnLocalizaNF);
   }).Quando<TfrmPesquisaNFe>("pesquisa", [&](TfrmPesquisaNFe& p) {
    msgs.Respostas.push_back(TMsgResposta::mrNao);  // "Selecionar", then No
    operador::Clica(p.btnSelecionar);
    // Answering No rejects that invoice but not the search: the picker stays open for another
    // choice until it is cancelled.
    EXPECT_TRUE(p.isVisible());
    operador::Clica(p.btnCancelar);
  });
  r.Inicia();
  operador::Clica(f->btnNovo);
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  EXPECT_EQ(UltimaMensagem(), "Nenhuma NF-e selecionada.");
  TSQLQuery q(banco.dm->FDConexao);
  q.SetSQL("select count(*) as n from nf_carta_correcao");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
  // Checked besides the table, since a pending row could linger in the list without having been
  // stored.
  EXPECT_TRUE(f->dmNFe()->cdsCartaCorrecao.IsEmpty());
}

// With TESSALY_CAPTURAS set to a folder: pictures of the letters' screen with its letters, the
// letter dialog with a picked invoice and the picker, for looking at them.
TEST_F(CartaCorrecaoTest, Capturas) {
  const char* pasta = std::getenv("TESSALY_CAPTURAS");
  // Leaves the test here in ordinary runs, before the database is filled or a folder is created.
  if (!pasta) GTEST_SKIP() << "TESSALY_CAPTURAS não definida";
  fs::create_directories(pasta);
  tituloEmpresa = "[ Comércio de Máquinas Paulista Ltda ] | [ Máquinas Paulista ]";
  NotasParaCorrigir(banco);
  NovaCarta(1);
  NovaCarta(2, "Endereço do destinatário: Rua das Palmeiras, 120 - sala 4");
  // Gives letter 1 what an accepted letter shows, while letter 2 stays waiting, so that both
  // statuses appear in one picture.
  banco.Alterar("NF_CARTA_CORRECAO", "NFCC_ID", 1,
                {{"NFCC_SITUACAO", Txt("P")},
                 {"NFCC_FK_NF", Int(1)},
                 {"NFCC_PROTOCOLO", Txt("135260000000501")},
                 {"NFCC_SEQ_EVENTO", Int(1)},
                 {"NFCC_DATA_EVENTO", Data(2026, 12, 15)}});
  auto f = Tela();
  auto salva = [&](QWidget& w, const char* nome) {
    w.show();
    // Lets the window finish its layout and painting before it is grabbed.
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(std::string(pasta) + "/" + nome + ".png"));
  };
  f->gridPrincipal->selectRow(1);  // the accepted letter
  salva(*f, "TfrmCartaCorrecao");
  TClientDataSet& cds = f->dmNFe()->cdsCartaCorrecao;
  // The picker needs a pending letter to write the chosen invoice into; the dialog pictured
  // afterwards shows that same row.
  cds.Append();
  cds.FieldByName("NFCC_ID").SetAsInteger(3);
  {
    TfrmPesquisaNFeCartaCorrecao p(*f->dmNFe(), cds, f.get());
    salva(p, "TfrmPesquisaNFeCartaCorrecao");
    msgs.Respostas.push_back(TMsgResposta::mrSim);
    p.btnSelecionarClick();
  }
  TfrmCadCorrecao d(cds, f.get());
  salva(d, "TfrmCadCorrecao");
  d.edtCorrecao->setEnabled(true);
  d.edtCorrecao->setPlainText("Peso bruto correto: 12,750 kg");
  salva(d, "TfrmCadCorrecao_texto");
  // Ends by cancelling, as the dialog was opened for its pictures and not to save the letter.
  d.reject();
}

}  // namespace
