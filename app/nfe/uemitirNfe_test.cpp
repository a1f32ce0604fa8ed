/*
 * Drives the emission screen, the contingency justification dialog and the emission-date dialog
 * with simulated mouse and keyboard, then checks the widgets, the recorded messages and the
 * database rows. For an emission, a test builds a database, queues the service's answers, sets
 * PreparaEmissao so the worker's run talks to the test service, shows the screen and clicks.
 * Results come back through calls queued to the interface thread, so the tests wait with Espera
 * for Concluida() before reading them. Where a dialog blocks its caller, the code that operates it
 * is put on a timer before the call that opens it.
 */
#include "app/nfe/uemitirNfe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/unfeocorrencias.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfe/uinfodataemissaonfe.h"
#include "app/nfe/ujustificativacontingencianfe.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Chave;
using teste_emissao::Prepara;
using teste_emissao::ProtNFe;
using teste_emissao::RetConsReci;
using teste_emissao::RetEnviNFe103;
using teste_emissao::TBancoEmissao;
using teste_sefaz::TRespostaSefaz;
using teste_tela::Captura;
using teste_tela::Espera;
namespace op = operador;

// Joins the simulated service of the base fixture with a recorder of the program's messages. Each
// test gets a new fixture object, so the messages of one test are not counted in another.
class TelaEmissaoTest : public teste_sefaz::TSefazFixture {
 protected:
  // SEFAZ takes the batch and authorises invoice `k` at the receipt query.
  static void AutorizaPorRecibo(const std::string& k) {
    // Sending only yields a receipt (103); the protocol with the authorisation arrives in the
    // answer to the receipt query. Both answers have to be queued before the click, because the
    // worker asks for them on its own thread.
    Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
    Sefaz().Responder("consReciNFe",
                      {TRespostaSefaz::ComCorpo(RetConsReci(
                          104, "Lote processado",
                          ProtNFe(k, 100, "Autorizado o uso da NF-e", "135260000000042")))});
  }
  // Keeps the messages shown in Exibidas and answers questions from Respostas, so a test fills
  // Respostas before the action that leads to the question.
  TMensagensGravadas msgs;
};

// Follows one run over two invoices, where invoice 1 is authorised and invoice 2 fails the local
// check. The screen is examined in four stages: ready, sending, finished, and with the problems of
// the refused invoice open.
TEST_F(TelaEmissaoTest, TheRunShowsProgressThenTheResultAndTheInvoicesProblems) {
  const std::string k = Chave(42);
  TBancoEmissao banco;
  // The company title is shared state that the screen copies into its label, so it is set before
  // the screen is built and shown.
  tituloEmpresa = "[ EMPRESA TESTE LTDA ] | [ TESTE ]";
  // a second invoice the local check refuses: no operation, recipient nor item
  banco.Inserir("NF", {{"NF_ID", Int(2)},
                       {"NF_FK_EMPRESA", Int(1)},
                       {"NF_EMITIDA", Txt("0")},
                       {"NF_MODELO_DOC_FISCAL", Txt("55")},
                       {"NF_NATUREZA_OPERACAO", Txt("VENDA")},
                       {"NF_DEST_RAZAO_SOCIAL", Txt("CICRANO")},
                       {"NF_VALOR_TOTAL_NF", Num("1234.56")},
                       {"NF_DATA_LANCAMENTO", Data(2026, 12, 3)}});
  // The 1500 ms delay holds the run in its sending stage long enough for the checks on the
  // progress line, the gauge and the disabled buttons. With an immediate answer the run could end
  // before they are made.
  Sefaz().Responder("enviNFe", {TRespostaSefaz::Atraso(1500, RetEnviNFe103())});
  Sefaz().Responder("consReciNFe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(
                        104, "Lote processado",
                        ProtNFe(k, 100, "Autorizado o uso da NF-e", "135260000000042")))});
  TfrmEmitirNFe f(*banco.dm, {1, 2});
  // The worker calls this on its run before starting, so it must be in place before the click on
  // btnEmitir.
  f.PreparaEmissao = [](TEmissaoNFe& run) { Prepara(run, Sefaz()); };
  ASSERT_TRUE(op::ExibeAtiva(&f));
  EXPECT_EQ(f.windowTitle().toStdString(), "Emitir NF-e");
  EXPECT_EQ(f.lblEmpresaAtiva->text().toStdString(),
            "Empresa ativa: [ EMPRESA TESTE LTDA ] | [ TESTE ]");
  EXPECT_TRUE(f.pnHomologacao->isVisible());
  EXPECT_EQ(f.cbTipoEmissao->currentText().toStdString(), "Normal");
  ASSERT_EQ(f.gridEmissaoNFe->rowCount(), 2);
  EXPECT_EQ(f.gridEmissaoNFe->item(0, 0)->text().toStdString(), "NÃO EMITIDA");
  // the date and the amount as the operator reads them
  EXPECT_EQ(f.gridEmissaoNFe->item(1, 3)->text().toStdString(), "03/12/2026");
  EXPECT_EQ(f.gridEmissaoNFe->item(1, 4)->text().toStdString(), "1.234,56");
  Captura(f, "emissao-1-pronta");

  // The click returns while the worker is still sending, which is why the busy state can be
  // checked right after it.
  op::Clica(f.btnEmitir);
  EXPECT_TRUE(f.Executando());
  EXPECT_FALSE(f.btnEmitir->isEnabled());
  EXPECT_FALSE(f.btnFechar->isEnabled());
  EXPECT_TRUE(f.pnCarregando2->isVisible());
  // The progress text is set by a call queued from the worker, so it appears only once the
  // interface thread has handled events; reading the label straight after the click would be too
  // early.
  ASSERT_TRUE(Espera([&] { return f.lblInfo2->text().contains("ID: 1"); }));
  EXPECT_EQ(f.lblInfo2->text().toStdString(), "aguarde. Enviando NF-e ID: 1");
  EXPECT_EQ(f.Gauge1->value(), 1);
  EXPECT_EQ(f.Gauge1->maximum(), 1);  // the refused one is not run
  Captura(f, "emissao-2-progresso");
  op::Clica(f.btnFecharTitulo);  // disabled: no closing while the run goes on
  // Escape reaches the dialog by another route than the close buttons, through reject(), so
  // disabling the buttons would not be enough to keep the screen open.
  op::Tecla(Qt::Key_Escape, &f);
  EXPECT_TRUE(f.isVisible());

  ASSERT_TRUE(Espera([&] { return f.Concluida(); }));
  EXPECT_FALSE(f.pnCarregando2->isVisible());
  EXPECT_FALSE(f.btnEmitir->isEnabled()) << "a screen runs once";
  EXPECT_TRUE(f.btnFechar->isEnabled());
  // The whole run ends in a single message, however many invoices and reasons it covers.
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Confirmação");
  // The three reasons are compared in this order twice: joined by "\r" inside the message, and as
  // the list FiltraErros returns for invoice 2.
  const std::vector<std::string> esperados = {
      "ID NF: 2  -  Operação Fiscal: Informe a Operação Fiscal que deseja usar!",
      "ID NF: 2  -  Destinatário: Informe o Destinatário!",
      "ID NF: 2  -  Produtos: Inclua ao menos um produto na NF-e."};
  // the reasons in the message itself, not only behind a double-click
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Processo concluído. \rAlgumas NF-e não foram emitidas.\r"
            "Verifique os erros clicando 2x sobre o registro.\r\r" +
                esperados[0] + "\r" + esperados[1] + "\r" + esperados[2]);
  EXPECT_EQ(f.gridEmissaoNFe->item(0, 0)->text().toStdString(), "NF-E AUTORIZADA");
  EXPECT_EQ(f.gridEmissaoNFe->item(0, 2)->text().toStdString(), "42");
  EXPECT_EQ(f.gridEmissaoNFe->item(1, 0)->text().toStdString(), "NÃO EMITIDA");
  EXPECT_EQ(f.gridEmissaoNFe->item(1, 2)->text().toStdString(), "")
      << "an invoice the local check refuses gets no number";
  // The reasons are kept per invoice: the authorised one has none, although the run as a whole
  // reported three.
  EXPECT_TRUE(f.FiltraErros(1).empty());
  const auto problemas = f.FiltraErros(2);
  EXPECT_EQ(problemas, esperados);
  // Stops the test here if the list is empty, since problemas[0] is read further down.
  ASSERT_FALSE(problemas.empty());
  Captura(f, "emissao-3-resultado");

  // the occurrences of the refused invoice, shown by a double-click
  bool mostrou = false;
  // looks for the dialog until it is open (the clicks may take their time)
  std::function<void(int)> procura = [&](int resta) {
    auto* o = dynamic_cast<TfrmNFeOcorrencias*>(QApplication::activeModalWidget());
    if (!o) {
      if (resta > 0) QTimer::singleShot(20, &f, [&procura, resta] { procura(resta - 1); });
      return;
    }
    mostrou = true;
    EXPECT_EQ(o->gridOcorrencias->rowCount(), static_cast<int>(problemas.size()));
    EXPECT_EQ(o->gridOcorrencias->item(0, 0)->text().toStdString(), problemas[0]);
    EXPECT_TRUE(o->gridOcorrencias->wordWrap());
    Captura(*o, "emissao-4-ocorrencias");
    // Closing the dialog ends its modal loop, which lets the double-click further down return.
    op::Clica(o->btnFechar);
  };
  // Scheduled before the double-click, because that call does not return while the modal dialog is
  // open; only a timer fired inside the dialog's own event loop can operate it.
  QTimer::singleShot(20, &f, [&procura] { procura(250); });
  QTableWidget* g = f.gridEmissaoNFe;
  // visualItemRect gives viewport coordinates, so the mouse events go to viewport() and not to the
  // table itself. Row 1 holds invoice 2, the refused one.
  const QPoint celula = g->visualItemRect(g->item(1, 0)).center();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celula);
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celula);
  EXPECT_TRUE(mostrou);
  op::Clica(f.btnFechar);
  EXPECT_FALSE(f.isVisible());
}

// The wait before the receipt query goes by on a test clock: at each of its ticks the test
// reads the line the operator sees.
TEST_F(TelaEmissaoTest, TheWaitForSefazIsCountedDownOnTheScreen) {
  const std::string k = Chave(42);
  TBancoEmissao banco;
  AutorizaPorRecibo(k);
  TfrmEmitirNFe f(*banco.dm, {1});
  std::vector<std::string> vistos;
  std::vector<unsigned> passos;
  f.PreparaEmissao = [&](TEmissaoNFe& run) {
    Prepara(run, Sefaz());
    // Assigning AposConfigurar replaces what is there, so the callback found after Prepara is
    // copied first and called from the new one. Without that, the setup it does would be lost.
    auto aponta = run.AposConfigurar;
    run.AposConfigurar = [&, aponta](TZUZaNFe& z) {
      aponta(z);
      // The 2500 ms wait is cut into steps of 1000, 1000 and 500 ms. The screen shows the time
      // left rounded up to whole seconds: 2500 gives 3 s, 1500 gives 2 s and 500 gives 1 s.
      z.Configuracoes().WebServices().SetAguardarConsultaRet(2500);
      // the clock's tick: no time passes; the screen's line is read once the screen has drawn
      // everything the run told it so far
      z.WebServices().Retorno().Aguardar = [&](unsigned ms) {
        passos.push_back(ms);
        // The call runs on the interface thread, after the updates the worker queued earlier, and
        // holds the worker until the text is stored. The wait must therefore run on the worker: a
        // blocking queued call made from the interface thread to itself would deadlock.
        QMetaObject::invokeMethod(
            &f,
            [&] {
              vistos.push_back(f.lblInfo2->text().toStdString());
              if (vistos.size() == 1) Captura(f, "emissao-espera-sefaz");
            },
            Qt::BlockingQueuedConnection);
      };
    };
  };
  ASSERT_TRUE(op::ExibeAtiva(&f));
  op::Clica(f.btnEmitir);
  ASSERT_TRUE(Espera([&] { return f.Concluida(); }));
  EXPECT_EQ(passos, (std::vector<unsigned>{1000, 1000, 500}));
  EXPECT_EQ(vistos, (std::vector<std::string>{"Aguardando o processamento da SEFAZ… 3 s",
                                              "Aguardando o processamento da SEFAZ… 2 s",
                                              "Aguardando o processamento da SEFAZ… 1 s"}));
  EXPECT_EQ(f.gridEmissaoNFe->item(0, 0)->text().toStdString(), "NF-E AUTORIZADA");
}

// Covers the refusal path: an empty justification, Yes to cancelling, then the warning. No worker
// starts, the screen stays usable for another attempt, and neither a number nor a request to the
// service is spent.
TEST_F(TelaEmissaoTest, AContingencyWithoutJustificationStopsBeforeAnyInvoice) {
  TBancoEmissao banco;
  TfrmEmitirNFe f(*banco.dm, {1});
  ASSERT_TRUE(op::ExibeAtiva(&f));
  ASSERT_TRUE(op::EscolheComMouse(f.cbTipoEmissao, "Contingência - SVC-AN"));
  msgs.Respostas = {TMsgResposta::mrSim};  // "deseja cancelar?"
  // The click on btnEmitir opens the justification dialog and waits for it, so the press on its OK
  // button is scheduled beforehand.
  QTimer::singleShot(100, [] {
    auto* j = dynamic_cast<TfrmJustificativaContingenciaNfe*>(QApplication::activeModalWidget());
    if (j) op::Clica(j->btnOK);
  });
  op::Clica(f.btnEmitir);
  EXPECT_FALSE(f.Executando());
  // The first message is the question answered by mrSim, raised by the justification dialog; the
  // second is the emission screen's own warning that it cannot go on.
  ASSERT_EQ(msgs.Exibidas.size(), 2u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Não foi informado nenhuma justificativa, deseja cancelar?");
  EXPECT_EQ(msgs.Exibidas[1].Titulo, "Atenção");
  EXPECT_EQ(msgs.Exibidas[1].Texto,
            "Para o tipo de emissão selecionado é necessário uma justificativa.");
  EXPECT_TRUE(f.btnEmitir->isEnabled());
  EXPECT_TRUE(f.btnFechar->isEnabled());
  EXPECT_TRUE(banco.Nota()[1].IsNull()) << "no number given";
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

// An invoice is first issued in FS-DA by a direct run, then sent from the screen in re-send mode,
// where the type is locked on "Normal".
TEST_F(TelaEmissaoTest, TheFsdaResendModeSendsTheOneInvoice) {
  const std::string k = Chave(42, 5);
  TBancoEmissao banco;
  {
    // The run lives in its own block, so it is destroyed before the screen opens its own. The
    // service's answers are queued only after this block, for the re-send.
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    ASSERT_TRUE(
        run.Executa({1}, tpNFeEmissao::tpnfeFSDA, "Sefaz fora do ar desde as 9 horas").empty());
  }
  AutorizaPorRecibo(k);
  TfrmEmitirNFe f(*banco.dm, {1});
  f.PreparaEmissao = [](TEmissaoNFe& run) { Prepara(run, Sefaz()); };
  // Prepares the re-send mode without ChamaFormEmissaoFSDA, which shows the screen modally and
  // would keep the test from going on to its clicks.
  f.PreparaEmissaoFSDA();
  ASSERT_TRUE(op::ExibeAtiva(&f));
  EXPECT_FALSE(f.btnEmitir->isVisible());
  EXPECT_TRUE(f.btnEnviarNFe->isVisible());
  EXPECT_FALSE(f.cbTipoEmissao->isEnabled());
  EXPECT_EQ(f.cbTipoEmissao->currentText().toStdString(), "Normal");
  op::Clica(f.btnEnviarNFe);
  ASSERT_TRUE(Espera([&] { return f.Concluida(); }));
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Processo concluído.\rNF-e enviada com sucesso.");
  // The protocol scripted in the answer to the receipt query has reached the invoice's row, not
  // just the screen.
  EXPECT_EQ(banco.Nota()[4].AsString(), "135260000000042");
  EXPECT_FALSE(f.btnEnviarNFe->isEnabled());
}

// Sending with no network (the service's name cannot be resolved), through the program's own
// HTTP engine and the other one: the operator reads that sending failed and why, in Portuguese,
// and the invoice is back to not issued (nothing left), to be sent again.
TEST_F(TelaEmissaoTest, ASendWithoutNetworkSaysSoAndLeavesTheInvoiceNotIssued) {
  // Both HTTP engines must give the operator the same text, although each reports the failure in
  // its own way. Each round has a new database; the recorded messages belong to the fixture and
  // are cleared by hand.
  for (const TSSLHttpLib motor : {TSSLHttpLib::httpWinHttp, TSSLHttpLib::httpOpenSSL}) {
    SCOPED_TRACE(static_cast<int>(motor));
    TBancoEmissao banco;
    msgs.Exibidas.clear();
    TfrmEmitirNFe f(*banco.dm, {1});
    f.PreparaEmissao = [motor](TEmissaoNFe& run) {
      // The .invalid domain is reserved and never resolves, so the failure occurs at name lookup
      // even on a machine with a working network.
      Prepara(run, teste_sefaz::TSefazTeste::TabelaServicos("https://sefaz.invalid"));
      auto aponta = run.AposConfigurar;
      run.AposConfigurar = [aponta, motor](TZUZaNFe& z) {
        aponta(z);
        z.Configuracoes().Geral().SetSSLHttpLib(motor);
      };
    };
    ASSERT_TRUE(op::ExibeAtiva(&f));
    op::Clica(f.btnEmitir);
    ASSERT_TRUE(Espera([&] { return f.Concluida(); }));
    const std::string motivo =
        "ID NF: 1\rNão foi possível enviar a NF-e: o endereço do serviço não pôde ser resolvido "
        "(sem rede?)\rServiço: https://sefaz.invalid/ws/nfeautorizacao4.asmx";
    EXPECT_EQ(f.FiltraErros(1), std::vector<std::string>{motivo});
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_NE(msgs.Exibidas[0].Texto.find(motivo), std::string::npos) << msgs.Exibidas[0].Texto;
    // Nothing was sent when the name lookup failed, so the message must not bring up a query.
    EXPECT_EQ(msgs.Exibidas[0].Texto.find("consultar"), std::string::npos);
    EXPECT_EQ(f.gridEmissaoNFe->item(0, 0)->text().toStdString(), "NÃO EMITIDA");
    EXPECT_EQ(banco.Nota()[0].AsString(), "0");
  }
}

// Pins both limits as inclusive: 15 and 256 are accepted, 14 and 257 refused. An empty result from
// ValidaJustificativaContingencia means accepted; otherwise it is the text for the operator.
TEST(JustificativaContingenciaTest, FifteenToTwoHundredFiftySixCharacters) {
  struct Caso {
    const char* name;
    std::string texto;
    bool aceita;
  };
  // In the accented case two of the 14 letters are replaced by "çã", which takes four bytes in
  // UTF-8. The text then has 16 bytes but 14 characters, so counting bytes would wrongly accept
  // it.
  const Caso casos[] = {
      {"14", std::string(14, 'a'), false},
      {"15", std::string(15, 'a'), true},
      {"15_com_brancos_em_volta", "   " + std::string(15, 'a') + "  ", true},
      {"14_acentuados_contam_como_um", std::string(7 * 2, 'a').replace(0, 2, "çã"), false},
      {"256", std::string(256, 'b'), true},
      {"257", std::string(257, 'b'), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidaJustificativaContingencia(c.texto).empty(), c.aceita);
  }
  EXPECT_EQ(ValidaJustificativaContingencia("curta"),
            "A justificativa de contingência deve ter de 15 a 256 caracteres (informados: 5).");
}

// Goes through three attempts in the same dialog: blank, too short and valid. Only the last one
// closes it.
TEST(JustificativaContingenciaTest, BlankAsksToCancelAndAShortTextKeepsTheDialogOpen) {
  TMensagensGravadas msgs;
  TfrmJustificativaContingenciaNfe d;
  ASSERT_TRUE(op::ExibeAtiva(&d));
  // typed over what the box holds, as the operator does
  auto digita = [&](const char* texto) {
    d.edtJustificativa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.edtJustificativa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d.edtJustificativa, Qt::Key_Backspace);
    QTest::keyClicks(d.edtJustificativa, texto);
  };
  // Spaces alone count as blank, so this asks whether to cancel instead of complaining about the
  // length.
  digita("   ");
  msgs.Respostas = {TMsgResposta::mrNao};
  op::Clica(d.btnOK);
  EXPECT_TRUE(d.isVisible()) << "No keeps the dialog open";
  EXPECT_EQ(d.edtJustificativa->toPlainText().toStdString(), "   ");
  // "sem internet" has 12 characters, below the minimum of 15, so the dialog stays open with a
  // notice that needs no answer.
  digita("sem internet");
  op::Clica(d.btnOK);
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(msgs.Exibidas.size(), 2u);
  EXPECT_EQ(msgs.Exibidas[1].Texto,
            "A justificativa de contingência deve ter de 15 a 256 caracteres (informados: 12).");
  digita("Sefaz fora do ar desde as 9 horas");
  op::Clica(d.btnOK);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.Justificativa, "Sefaz fora do ar desde as 9 horas");
}

// The four states share one row, whose state and date are reset on each round. The refused ones
// must keep day 10 in the database even though the operator confirmed day 14.
TEST(InfoDataEmissaoTest, OnlyAnInvoiceNotYetIssuedGetsANewDate) {
  TNFeBanco banco;
  TMensagensGravadas msgs;
  struct Caso {
    const char* name;
    const char* situacao;
    bool muda;
  };
  const Caso casos[] = {{"nao_emitida", "0", true},
                        {"nao_liberada", "9", true},
                        {"em_processamento", "4", false},
                        {"autorizada", "1", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    msgs.Exibidas.clear();
    banco.Alterar("NF", "NF_ID", 1,
                  {{"NF_EMITIDA", Txt(c.situacao)}, {"NF_DATA_EMISSAO", Data(2026, 12, 10)}});
    TfrmInfoDataEmissaoNFe d(*banco.dm);
    // ChamaForm returns only after the dialog is closed, so the typing and the confirmation are
    // scheduled before it.
    QTimer::singleShot(50, [&] {
      // the day typed over the date's first part; the month and year stay
      d.edtDataEmissao->setFocus(Qt::TabFocusReason);
      QTest::keyClick(d.edtDataEmissao, Qt::Key_Home);
      QTest::keyClick(d.edtDataEmissao, Qt::Key_Right, Qt::ShiftModifier);
      QTest::keyClick(d.edtDataEmissao, Qt::Key_Right, Qt::ShiftModifier);
      QTest::keyClicks(d.edtDataEmissao, "14");
      EXPECT_EQ(d.edtDataEmissao->date(), QDate(2026, 12, 14));
      msgs.Respostas = {TMsgResposta::mrSim};
      op::Clica(d.btnConfirma);
      // A refused change leaves the dialog open; Escape closes it so that ChamaForm can return.
      if (d.isVisible()) op::Tecla(Qt::Key_Escape, &d);
    });
    d.ChamaForm(TDateTime::EncodeDate(2026, 12, 10), "1");
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    // Reads the date back from the database, since the dialog's own field shows 14 in the refused
    // cases too.
    TSQLQuery::Fetch(banco.dm->FDConexao, "select nf_data_emissao from nf where nf_id = 1", {},
                     campos, linhas);
    int a, m, dia;
    linhas.at(0).at(0).AsDateTime().DecodeDate(a, m, dia);
    EXPECT_EQ(dia, c.muda ? 14 : 10);
    ASSERT_EQ(msgs.Exibidas.size(), 2u);
    EXPECT_EQ(msgs.Exibidas[0].Texto,
              "A data da emissão informada está correta? \rData Emissão: 14/12/2026");
    EXPECT_EQ(msgs.Exibidas[1].Texto,
              c.muda ? "Data de emissão alterada com sucesso!"
                     : "A data de emissão só pode ser alterada em NF-e não emitida.\r"
                       "Esta NF-e já foi enviada à Sefaz: a data faz parte da sua chave e do seu "
                       "XML.");
  }
  // an invoice that no longer exists: nothing changes, nothing is said
  msgs.Exibidas.clear();
  TfrmInfoDataEmissaoNFe d(*banco.dm);
  QTimer::singleShot(50, [&] {
    msgs.Respostas = {TMsgResposta::mrSim};
    op::Clica(d.btnConfirma);
    EXPECT_TRUE(d.isVisible());
    op::Tecla(Qt::Key_Escape, &d);
  });
  d.ChamaForm(TDateTime::EncodeDate(2026, 12, 10), "999");
  // The single message is the question about the date; for id 999 neither success nor refusal
  // follows, and the dialog stays open until Escape.
  EXPECT_EQ(msgs.Exibidas.size(), 1u);
}

}  // namespace
