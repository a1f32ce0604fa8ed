// The NFS-e editor, the service-line editor, the list with its emission and cancellation, driven
// as the operator does against the loopback municipal service, on the embedded database and on
// the run's server; each screen captured (TESSALY_CAPTURAS) for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <fstream>

#include "app/core/acClassUtils.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/testsupport/CancelamentoPelaLista.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "app/nfse/testsupport/Operador.h"
#include "app/nfse/uCancelamentoNFSe.h"
#include "app/nfse/ucadnotaservico.h"
#include "app/nfse/uemissaonfseLote.h"
#include "app/nfse/unfse.h"
#include "app/nfse/userviconfse.h"
#include "nfse/core/TConfiguracoesNFSe.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "platform/DateTime.h"
#include "platform/data/TSQLQuery.h"
#include "platform/testsupport/RelogioMarcado.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_nfse_telas::CancelaPelaLista;
using teste_nfse_telas::Clica;
using teste_nfse_telas::Digita;
using teste_nfse_telas::DigitaMemo;
using teste_nfse_telas::Escolhe;
using teste_nfse_telas::kMunicipio;
using teste_nfse_telas::NoXml;
using teste_nfse_telas::RegistraProviderTeste;
using teste_nfse_telas::RemoveProviderTeste;
using teste_nfse_telas::RespostaEmissao;
using teste_nfse_telas::RespostaErros;
using teste_nfse_telas::Teclas;
using teste_nfse_telas::TLoopbackNFSe;

// Fixture for the screen tests below. The tests take the database (banco), the loopback service
// (Servidor()) and the SQL reader Nota() from the base and add the message recorder.
class TelasNFSeTest : public TLoopbackNFSe {
 protected:
  // Passed to Clica, whose return value is the text of the refusal a button press raised, or empty
  // when the press was accepted. Tests that need the title, or a message shown outside a click,
  // read Exibidas directly.
  TMensagensGravadas msgs;
};

// Pins the order of the editor's checks: a press of btnResumoNFe reports one missing item, the
// test supplies just that one and presses again. The sequence is taker, taxation, municipality,
// activity, description; swapping two checks in the form breaks this test even if both still
// exist.
TEST_P(TelasNFSeTest, TheEditorChecksInOrderAndCopiesTheTaker) {
  TfrmCadNotaServico f(*banco->dm);
  f.Prepara("I");
  f.show();
  EXPECT_FALSE(f.ListaDeServicos());  // the ABRASF provider takes one service
  EXPECT_EQ(f.lblProvedor->text().toStdString(), "Provedor: Betha");
  EXPECT_TRUE(f.pnAmbiente->isVisible());
  EXPECT_EQ(Clica(msgs, f.btnResumoNFe), "Informe o destinatário da nota!");

  // the typed search is bound: a quote finds the customer
  f.edtPesquisaDestinatario->setFocus();
  // Typing goes through the search box, so the apostrophe reaches the query as a user would send
  // it. Exactly one customer must come back before one is picked.
  Teclas(f.edtPesquisaDestinatario, "D'Á");
  ASSERT_EQ(f.edtComboDestinatario->count(), 1);
  Escolhe(f.edtComboDestinatario, "44.555.666/0001-99");
  TClientDataSet& n = banco->dm->cdsCadNFSe;
  // Picking the taker copies its data into the note's own columns. The CNPJ is chosen with
  // punctuation but stored as digits: 44.555.666/0001-99 becomes 44555666000199.
  const std::pair<const char*, const char*> copia[] = {{"NFS_DEST_ID", "1"},
                                                       {"NFS_DEST_RAZAO", "CLIENTE D'ÁGUA LTDA"},
                                                       {"NFS_DEST_CNPJ", "44555666000199"},
                                                       {"NFS_DEST_CEP", "88015200"},
                                                       {"NFS_DEST_TELEFONE", "48987654321"},
                                                       {"NFS_DEST_UF", "SC"},
                                                       {"NFS_DEST_CIDADE", "Florianópolis"},
                                                       {"NFS_DEST_COD_CIDADE", "4205407"},
                                                       {"NFS_DEST_CODIGO", "C1"}};
  // The column name is streamed so that a failure tells which field was not copied.
  for (const auto& [c, v] : copia) EXPECT_EQ(n.FieldByName(c).AsString(), v) << c;
  EXPECT_EQ(f.edtRazaoSocial->text().toStdString(), "CLIENTE D'ÁGUA LTDA");

  EXPECT_EQ(Clica(msgs, f.btnResumoNFe), "Informe a tributação antes de gravar!");
  Escolhe(f.edtTributacao, "TRIBUTAÇÃO NO MUNICIPIO");
  // Blanked on purpose, to reach the municipality check that comes after the taxation one.
  Escolhe(f.edtMuincipioNFSe, "");
  EXPECT_EQ(Clica(msgs, f.btnResumoNFe), "Informe o Município da prestação!");
  Escolhe(f.edtMuincipioNFSe, "Florianópolis");
  // The activity is already filled without the test choosing it, so it has to be cleared next for
  // its own message to appear.
  EXPECT_EQ(f.edtAtividade->currentText().toStdString(), "010501 - DESENVOLVIMENTO");
  Escolhe(f.edtAtividade, "");
  EXPECT_EQ(Clica(msgs, f.btnResumoNFe), "Informe a atividade da empresa!");
  Escolhe(f.edtAtividade, "010501");
  EXPECT_EQ(Clica(msgs, f.btnResumoNFe),
            "Informe a descrição do serviço prestado antes de gravar!");
  // The description sits on another tab. A missing or renamed tab stops the test here instead of
  // typing into a hidden field.
  ASSERT_TRUE(operador::ClicaAba(f.pgcServicos, "Detalhamento Serviço"));
  DigitaMemo(f.memoDetalhamento, "Desenvolvimento do módulo fiscal");
  ASSERT_TRUE(operador::ClicaAba(f.pgcServicos, "Serviço / Impostos"));
  Escolhe(f.edtServico, "DEV");
  // Brazilian notation: the dot groups thousands and the comma marks decimals, so this is stored
  // as 1200.00.
  Digita(f.edtValorServico, "1.200,00");
  // the taker withholds the ISS of the single line
  operador::Clica(f.chkIssDevido);
  teste_tela::Captura(f, "nfse-editor");
  // Read while the dataset still stands on the note being inserted; the queries after the save
  // find the row by this key.
  const int64_t id = n.FieldByName("NFS_ID").AsInteger();
  EXPECT_EQ(Clica(msgs, f.btnResumoNFe), "");
  EXPECT_EQ(f.result(), QDialog::Accepted);

  // the note's totals are its line's: 1200 at ISS 5 %, IR 1.5 % over 1260
  EXPECT_EQ(Nota(id,
                 "nfs_emitida || '|' || nfs_valor_total_nfs || '|' || nfs_iss_valor || '|' || "
                 "nfs_irrf || '|' || nfs_pis || '|' || nfs_detalhamento_serv"),
            "0|1200.00|60.00000|18.90000|7.80000|Desenvolvimento do módulo fiscal");
  // The quantity of 1.00 was not typed by the test, and S comes from the withholding box ticked
  // above.
  EXPECT_EQ(banco->Valor("select nfserv_fk_servico || '|' || nfserv_qtde || '|' || "
                         "nfserv_valor_total || '|' || nfserv_iss_devido from nfs_servicos "
                         "where nfserv_fk_nfs = ?",
                         {TDBValue::Integer(id)}),
            "1|1.00|1200.00|S");
}

// 00:30 UTC of the 19th is 21:30 of the 18th in Florianópolis: a note launched then through the
// editor, its competence, its clone and the list's range are of the 18th, the day its documents
// carry, whatever zone the machine runs in.
TEST_P(TelasNFSeTest, ANoteLaunchedAt2130InBrazilIsDatedThatDay) {
  // Declared before the forms and alive until the test ends, so the editor, the clone and the list
  // all work under the same marked instant.
  const teste::TRelogioMarcado relogio("2026-12-19T00:30:00Z");
  TfrmCadNotaServico f(*banco->dm);
  f.Prepara("I");
  f.show();
  f.edtPesquisaDestinatario->setFocus();
  Teclas(f.edtPesquisaDestinatario, "D'Á");
  Escolhe(f.edtComboDestinatario, "44.555.666/0001-99");
  Escolhe(f.edtTributacao, "TRIBUTAÇÃO NO MUNICIPIO");
  // The competence is filled by the form itself; a date taken in UTC would read the 19th.
  EXPECT_EQ(f.edtCompetencia->date(), QDate(2026, 12, 18));
  ASSERT_TRUE(operador::ClicaAba(f.pgcServicos, "Detalhamento Serviço"));
  DigitaMemo(f.memoDetalhamento, "Desenvolvimento do módulo fiscal");
  ASSERT_TRUE(operador::ClicaAba(f.pgcServicos, "Serviço / Impostos"));
  Escolhe(f.edtServico, "DEV");
  Digita(f.edtValorServico, "1.200,00");
  // Taken before the save, as the later steps look the note up by it.
  const int64_t id = banco->dm->cdsCadNFSe.FieldByName("NFS_ID").AsInteger();
  EXPECT_EQ(Clica(msgs, f.btnResumoNFe), "");
  EXPECT_EQ(Nota(id, "nfs_data_lancamento || '|' || nfs_data_prestacao_serv"),
            "2026-12-18|2026-12-18");

  // A fresh list opened under the same marked clock, so its upper date limit also has to be the
  // local day.
  TfrmNFSe lista(*banco->dm);
  lista.show();
  EXPECT_EQ(lista.edtAte->date(), QDate(2026, 12, 18));
  lista.Seleciona(id);
  // Cloning works on the current row, so the test stops here if the selection did not land on the
  // new note.
  ASSERT_EQ(lista.IdAtual(), id);
  lista.ClonarNotaFiscal1->trigger();
  // After the action the list stands on the copy, which is how the test learns the new key; it
  // must differ from the source's.
  const int64_t clone = lista.IdAtual();
  EXPECT_NE(clone, id);
  EXPECT_EQ(Nota(clone, "nfs_data_lancamento"), "2026-12-18");
}

// A note whose send left it in doubt shows in the list the RPS it went out under, which the
// municipality's message names.
TEST_P(TelasNFSeTest, ANoteInDoubtShowsTheRpsItWentOutUnder) {
  // The second string of a line is its amount, the third its ISS rate. The state is then written
  // straight into the row, so the doubt needs no failed send to be staged.
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  banco->Exec("update nfs set nfs_emitida = '4', nfs_rps_reservado = '77' where nfs_id = " +
              std::to_string(a));
  TfrmNFSe f(*banco->dm);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  ASSERT_TRUE(operador::EscolheComMouse(f.cbPesquisa, "ID"));  // by ID: whatever its dates
  operador::Digita(f.edtPesquisa, QString::number(a));
  // The search criterion and text take effect with this call; the row can be selected only once
  // the filter has brought it in.
  ASSERT_TRUE(f.FiltraDados());
  f.Seleciona(a);
  // The row comes from the selection, not from a fixed index, so the check does not depend on how
  // many notes are listed.
  const int l = f.gridPrincipal->currentRow();
  EXPECT_EQ(f.gridPrincipal->item(l, 0)->text().toStdString(), "Em dúvida");
  EXPECT_EQ(f.gridPrincipal->item(l, 3)->text().toStdString(), "77");
}

// A provider that takes a list of items: the lines are added through the line form.
TEST_P(TelasNFSeTest, AListProviderTakesSeveralLinesThroughTheLineForm) {
  // Registered against the loopback's address so that this provider, too, talks to the test
  // server.
  RegistraProviderTeste(Servidor().Base(), TnfseProvedor::proIPM);
  // The registration would outlast the test, so a destructor undoes it, even when an ASSERT
  // returns early. The form is declared later and is therefore destroyed first, while the provider
  // is still registered.
  struct TLimpa {
    ~TLimpa() { RemoveProviderTeste(TnfseProvedor::proIPM); }
  } limpa;
  // Has to precede the form: the provider in force decides whether the editor shows one service or
  // a list.
  banco->ApontaServico(Servidor().Base(), "IPM");
  TfrmCadNotaServico f(*banco->dm);
  f.Prepara("I");
  f.show();
  ASSERT_TRUE(f.ListaDeServicos());
  EXPECT_EQ(f.pgcServicos->tabText(1).toStdString(), "Lista de Serviço");
  Teclas(f.edtPesquisaDestinatario, "CLIENTE");
  Escolhe(f.edtComboDestinatario, "44.555.666/0001-99");
  Escolhe(f.edtTributacao, "TRIBUTAÇÃO NO MUNICIPIO");
  ASSERT_TRUE(operador::ClicaAba(f.pgcServicos, "Detalhamento Serviço"));
  DigitaMemo(f.memoDetalhamento, "Duas linhas");
  ASSERT_TRUE(operador::ClicaAba(f.pgcServicos, "Lista de Serviço"));
  // The same service goes in twice with different quantities, and must stay as two lines.
  for (const char* qtde : {"2", "3"}) {
    // The script is armed before btnIncluir is pressed, because the line form opens and closes
    // inside that click; code placed after the click would come too late to fill it.
    TRoteiro r;
    r.Quando<TfrmServicoNFSe>("linha", [&](TfrmServicoNFSe& l) {
      Escolhe(l.edtServico, "DEV");
      Digita(l.edtQuantidade, qtde);
      EXPECT_EQ(Clica(msgs, l.btnOK), "");
    });
    r.Inicia();
    EXPECT_EQ(Clica(msgs, f.btnIncluir), "");
    // Catches the case where the line form did not open or its step failed. Falhas may be empty,
    // hence the test before reading its first entry.
    EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  }
  EXPECT_EQ(f.gridServicos->model()->rowCount(), 2);
  const int64_t id = banco->dm->cdsCadNFSe.FieldByName("NFS_ID").AsInteger();
  EXPECT_EQ(Clica(msgs, f.btnResumoNFe), "");
  // 200 + 300 at ISS 5 %
  EXPECT_EQ(Nota(id, "nfs_valor_total_nfs || '|' || nfs_iss_valor"), "500.00|25.00000");
}

// A refusal before sending must leave the batch as it was: nothing running, both buttons usable,
// no request at the server and no RPS number reserved, so the operator can fix the configuration
// and press again.
TEST_P(TelasNFSeTest, TheBatchWithoutACertificateStaysReady) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  banco->Exec("update configuracao_sistema set config_certificado = null");
  TfrmEmissaoNFSeLote f(*banco->dm, {a});
  f.show();
  EXPECT_EQ(f.gridEmissaoNFSe->item(0, 0)->text().toStdString(), "AGUARDANDO ENVIO");
  EXPECT_EQ(Clica(msgs, f.btnEmitir),
            "Certificado digital não informado na configuração do sistema!\r"
            "Para informar: Tela Inicial -> Menu Gerenciamento -> Configuração do Sistema.");
  EXPECT_FALSE(f.Executando());
  EXPECT_TRUE(f.btnEmitir->isEnabled());
  EXPECT_TRUE(f.btnCancelar->isEnabled());
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  // Nota() gives this marker text for a null column.
  EXPECT_EQ(Nota(a, "nfs_rps_reservado"), "<nulo>");  // no number was taken
}

TEST_P(TelasNFSeTest, ANoteOfAnInactiveTakerIsRefused) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  banco->Exec("update destinatario set dest_situacao = 'I' where dest_id = 1");
  TfrmCadNotaServico f(*banco->dm);
  // A try block rather than EXPECT_THROW, because the message itself is checked. Reaching the line
  // after Prepara means the note was opened, which is the failure.
  try {
    // "A" with a key opens an existing note, where "I" starts a new one. The refusal comes from
    // Prepara, before the form is shown.
    f.Prepara("A", id);
    ADD_FAILURE() << "sem exceção";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Destinatário com a situação inativa!");
  }
}

// Runs the line form on its own, without the note editor, so the test has to open both datasets
// the form works on.
TEST_P(TelasNFSeTest, TheLineEditorComputesAndChecks) {
  const int64_t id = banco->NovaNota({});
  Tdm& dm = *banco->dm;
  // Closed before the command text changes and reopened after it, so the dataset holds this one
  // note. The same is done for its lines, which start out empty.
  dm.cdsCadNFSe.Close();
  dm.cdsCadNFSe.SetCommandText("select * from nfs where nfs_id = " + std::to_string(id));
  dm.cdsCadNFSe.Open();
  dm.cdsCadNFSeServico.Close();
  dm.cdsCadNFSeServico.SetCommandText("select s.* from nfs_servicos s where s.nfserv_fk_nfs = " +
                                      std::to_string(id));
  // The select reads through an alias, so the table that receives the edited line is named here.
  dm.cdsCadNFSeServico.UpdateTableName = "NFS_SERVICOS";
  dm.cdsCadNFSeServico.Open();
  TfrmServicoNFSe f(dm);
  f.Prepara("I");
  f.show();
  // The checks run in the order service, quantity, unit price; the zeros typed below pass the
  // earlier ones and stop at their own.
  EXPECT_EQ(Clica(msgs, f.btnOK), "Informe o serviço antes de continuar.");
  Escolhe(f.edtServico, "DEV");
  // The rate arrives with the chosen service, not by typing.
  EXPECT_EQ(f.edtAliqISS->text().toStdString(), "5,00");
  Digita(f.edtQuantidade, "0");
  EXPECT_EQ(Clica(msgs, f.btnOK), "Informe a quantidade antes de continuar.");
  Digita(f.edtQuantidade, "3");
  Digita(f.edtvalorUnitario, "0");
  EXPECT_EQ(Clica(msgs, f.btnOK), "Informe um valor unitário antes de continuar.");
  Digita(f.edtvalorUnitario, "100");
  // The discount is a percentage: 3 x 100 = 300, less 10 % (30) = 270, where an amount of 10 would
  // have left 290. ISS is then 270 x 5 % = 13.50.
  Digita(f.edtDesconto, "10");
  // Read before OK is pressed, so the total and taxes must follow the typing and not wait for the
  // save.
  EXPECT_EQ(f.lblTotal->text().toStdString(), "Total Serviço: 270,00");
  EXPECT_EQ(f.edtValorISS->text().toStdString(), "13,50");
  EXPECT_EQ(f.edtValorIR->text().toStdString(), "0,00");
  f.chkIssDevido->click();
  teste_tela::Captura(f, "nfse-linha");
  EXPECT_EQ(Clica(msgs, f.btnOK), "");
  // Queries the table itself, which shows that OK wrote the line through. The discount is kept as
  // its value, 30, not as the 10 that was typed.
  EXPECT_EQ(banco->Valor("select nfserv_qtde || '|' || nfserv_desc_valor || '|' || "
                         "nfserv_valor_total || '|' || nfserv_iss_valor || '|' || "
                         "nfserv_iss_devido from nfs_servicos where nfserv_fk_nfs = ?",
                         {TDBValue::Integer(id)}),
            "3.00|30.00000|270.00|13.50000|S");
}

// Follows the operator's whole path: mark two notes, emit them in a batch where the first is
// authorized and the second refused, then cancel the authorized one. The third note is already
// issued and serves to show it cannot be marked.
TEST_P(TelasNFSeTest, TheListEmitsTheMarkedNotesAndCancelsAnIssuedOne) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  const int64_t b = banco->NovaNota({{"2", "50", "5"}});
  const int64_t c = banco->NovaNota({{"1", "10", "5"}});
  banco->Exec(
      "update nfs set nfs_emitida = '1', nfs_numero = '77', nfs_data_emissao = "
      "'2026-11-30', nfs_hora_emissao = '09:00:00' where nfs_id = ?",
      {TDBValue::Integer(c)});
  // The answers are handed out in the order of the requests, so note a gets number 501 under RPS
  // 42 and note b gets the refusal. The RPS is 42 because the configuration's counter starts at
  // 41.
  Servidor().Responder("RecepcionarLoteRpsSincrono",
                       {TRespostaNFSe::ComCorpo(RespostaEmissao("501", "42")),
                        TRespostaNFSe::ComCorpo(RespostaErros({{"E160", "CNPJ invalido"}}))});
  // the refused one is checked by the query by RPS: the municipality holds none
  Servidor().Responder("ConsultarNfsePorRps",
                       {TRespostaNFSe::ComCorpo(RespostaErros(
                           {{"E4", "Esse RPS nao foi enviado para a nossa base de dados"}},
                           "ConsultarNfseRpsResposta"))});
  TfrmNFSe f(*banco->dm);
  f.show();
  ASSERT_EQ(f.gridPrincipal->rowCount(), 3);
  EXPECT_EQ(f.gridPrincipal->item(2, 9)->text().toStdString(), "44.555.666/0001-99");
  // an issued note cannot be marked
  f.MarcaNota(2);
  EXPECT_TRUE(f.Marcadas().empty());
  // With nothing marked the press is refused with a message and no batch form opens.
  EXPECT_EQ(Clica(msgs, f.btnEmitir),
            "Antes de emitir a NFS-e, faça um filtro de notas não emitidas e marque ao menos uma "
            "nota fiscal!");
  for (int l : {0, 1}) {
    // visualItemRect gives viewport coordinates, so the click has to be sent to the viewport and
    // not to the table widget.
    const QRect r = f.gridPrincipal->visualItemRect(f.gridPrincipal->item(l, 1));
    QTest::mouseClick(f.gridPrincipal->viewport(), Qt::LeftButton, {}, r.center());
  }
  // The order matters as well: the batch rows and the queued answers are matched to a and b by
  // position.
  ASSERT_EQ(f.Marcadas(), (std::vector<int64_t>{a, b}));
  teste_tela::Captura(f, "nfse-lista");

  TRoteiro roteiro;
  bool concluida = false;
  // Must be set before the click that opens the batch form. It hooks the form's end-of-run
  // callback, which is how the script below learns that the emission is over.
  f.AoAbrirEmissao = [&](TfrmEmissaoNFSeLote& e) { e.OnConcluido = [&] { concluida = true; }; };
  roteiro.Quando<TfrmEmissaoNFSeLote>("emissão", [&](TfrmEmissaoNFSeLote& e) {
    QTest::mouseClick(e.btnEmitir, Qt::LeftButton);
    // The emission goes on after the click returns, so the rows can be read only once the flag is
    // set. The exception leaves the step, since the checks below would mean nothing on an
    // unfinished run.
    if (!Espera([&] { return concluida; })) throw std::runtime_error("a emissão não terminou");
    EXPECT_EQ(e.gridEmissaoNFSe->item(0, 0)->text().toStdString(), "NFS-E AUTORIZADA");
    EXPECT_EQ(e.gridEmissaoNFSe->item(1, 0)->text().toStdString(), "ERRO");
    // Two entries for one refusal: the municipality's own E160, and X202, added because the answer
    // carried no list of notes.
    EXPECT_EQ(e.FiltraErros(b),
              (std::vector<std::string>{
                  "Código  : E160\r\nMensagem: CNPJ invalido\r\nCorreção: Corrija\r\n---------",
                  "Código  : X202\r\nMensagem: Lista de NFSe não encontrada! (ListaNfse)\r\n"
                  "Correção: \r\n---------"}));
    // After a completed run the form can be closed but not emitted again, unlike the refusal for a
    // missing certificate, which leaves btnEmitir enabled.
    EXPECT_TRUE(e.btnCancelar->isEnabled());
    EXPECT_FALSE(e.btnEmitir->isEnabled());
    teste_tela::Captura(e, "nfse-emissao");
    // Closes the batch form, which lets the click on the list's btnEmitir return.
    QTest::mouseClick(e.btnCancelar, Qt::LeftButton);
  });
  roteiro.Inicia();
  EXPECT_EQ(Clica(msgs, f.btnEmitir), "");
  EXPECT_TRUE(roteiro.Completo()) << (roteiro.Falhas.empty() ? "" : roteiro.Falhas[0]);
  EXPECT_EQ(Nota(a, "nfs_emitida || '|' || nfs_numero || '|' || nfs_rps"), "1|501|42");
  // The refused note goes back to not issued, so it may be sent again.
  EXPECT_EQ(Nota(b, "nfs_emitida"), "0");
  EXPECT_EQ(f.gridPrincipal->item(0, 5)->text().toStdString(), "501");  // the list refreshed

  // the cancellation of the note just issued keeps its emission date
  Servidor().Responder(
      "CancelarNfse",
      {TRespostaNFSe::ComCorpo(
          "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetCancelamento>"
          "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"C1\">"
          "<IdentificacaoNfse><Numero>501</Numero></IdentificacaoNfse><CodigoCancelamento>2"
          "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2026-12-03T08:09:10"
          "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
          "</CancelarNfseResposta>")});
  f.Seleciona(a);
  EXPECT_TRUE(f.btnCancelar->isEnabled());
  f.Seleciona(b);
  EXPECT_FALSE(f.btnCancelar->isEnabled());  // only an issued note
  f.Seleciona(a);
  // The callback fills the cancellation form while it is open; the first press, with no code
  // chosen, must be refused.
  CancelaPelaLista(f, msgs, [&](TfrmCancelamentoNFSe& k) {
    EXPECT_EQ(Clica(msgs, k.btnEmitir), "Informe o código de cancelamento.");
    // The index counts from zero: button 1 stands for code 2, the value found in the request
    // below.
    k.rbCodigo[1]->click();
    // Betha takes no reason text: the form says so instead of a box that drops what is typed
    EXPECT_FALSE(k.gbJustificativa->isVisible());
    EXPECT_TRUE(k.lblSemJustificativa->isVisible());
    EXPECT_EQ(k.lblSemJustificativa->text().toStdString(),
              "Justificativa: o provedor Betha não recebe justificativa no cancelamento; o código "
              "de cancelamento basta.");
    EXPECT_FALSE(k.pnMotivo->isVisible());
    teste_tela::Captura(k, "nfse-cancelamento");
    EXPECT_EQ(Clica(msgs, k.btnEmitir), "");
  });
  // The cancellation date is the DataHora of the answer, 2026-12-03 08:09:10, while the emission
  // date and time stay as they were on the 2nd.
  EXPECT_EQ(Nota(a,
                 "nfs_emitida || '|' || nfs_protocolo_cancelamento || '|' || "
                 "nfs_data_emissao || '|' || nfs_hora_emissao || '|' || nfs_data_cancelamento"),
            "2|2|2026-12-02|10:11:12.0000|2026-12-03 08:09:10.0000");
  // Exactly one request was sent, and it identifies the note by its NFS-e number, 501, not by RPS
  // 42.
  const auto req = Servidor().Requisicoes("CancelarNfse");
  ASSERT_EQ(req.size(), 1u);
  EXPECT_EQ(NoXml(req[0].Corpo, {"IdentificacaoNfse", "Numero"}), "501");
  EXPECT_EQ(NoXml(req[0].Corpo, {"CodigoCancelamento"}), "2");
}

// A DANFSe of the tests: records, for each note printed, its number, environment and state.
class TDANFSeFalso : public TRAZeROVaZDANFSeClass {
 public:
  // Keeps a reference, so the vector has to outlive the printer object.
  explicit TDANFSeFalso(std::vector<std::string>& r) : registro_(r) {}
  // Builds entries such as "501|H|normal". Producao is not set in this class: it must hold the
  // note's environment by the time printing starts.
  void ImprimirDANFSe(TNFSe* n) override {
    registro_.push_back(n->Numero + "|" + (Producao == TnfseSimNao::snSim ? "P" : "H") + "|" +
                        (n->SituacaoNfse == TStatusNFSe::snCancelado ? "cancelada" : "normal"));
  }
  // Both print routes feed the same record, so a test need not care which one the screen takes.
  void ImprimirDANFSePDF(TNFSe* n) override { ImprimirDANFSe(n); }

 private:
  std::vector<std::string>& registro_;
};

TEST_P(TelasNFSeTest, PrintAndConsultationUseTheNoteItself) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder("RecepcionarLoteRpsSincrono",
                       {TRespostaNFSe::ComCorpo(RespostaEmissao("501", "42"))});
  // Issues the note without any screen; an empty result means no errors.
  TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
  ASSERT_TRUE(run.Executa({a}).empty());
  // the configuration now says production: the note was issued in homologation
  banco->Exec("update configuracao_sistema set config_ambiente_nfse = 'P'");

  // Declared before the factory and its guard, so it is still alive when the guard clears the
  // factory.
  std::vector<std::string> impressas;
  // The global factory is replaced so that printing leaves a record instead of a document.
  FabricaDANFSe = [&impressas] { return std::make_unique<TDANFSeFalso>(impressas); };
  // Clears the factory on any exit from the test; left in place, it would hold a reference to a
  // vector that no longer exists.
  struct TLimpa {
    ~TLimpa() { FabricaDANFSe = nullptr; }
  } limpa;
  TfrmNFSe f(*banco->dm);
  f.show();
  f.Seleciona(a);
  f.ImprimeDANFSe();
  banco->Exec("update nfs set nfs_emitida = '2' where nfs_id = ?", {TDBValue::Integer(a)});
  f.ImprimeDANFSe();
  // H both times although the configuration says P, and the second entry follows the state changed
  // in the table between the two prints.
  EXPECT_EQ(impressas, (std::vector<std::string>{"501|H|normal", "501|H|cancelada"}));

  // the consultation reports the provider's errors, then the note's state
  banco->Exec("update nfs set nfs_emitida = '1' where nfs_id = ?", {TDBValue::Integer(a)});
  const std::string ns = "http://www.abrasf.org.br/nfse.xsd";
  const std::string emissao = RespostaEmissao("501", "42");
  // Cuts the complete CompNfse element out of the emission answer to reuse it in the query's
  // answer; 11 is the length of the closing tag "</CompNfse>", so the tag is included.
  const size_t inicio = emissao.find("<CompNfse>"), fim = emissao.find("</CompNfse>") + 11;
  const std::string comp = emissao.substr(inicio, fim - inicio);
  // Queued in order: the first query finds an error, the second the note.
  Servidor().Responder(
      "ConsultarNfsePorRps",
      {TRespostaNFSe::ComCorpo("<ConsultarNfseRpsResposta xmlns=\"" + ns +
                               "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
                               "<Mensagem>RPS nao encontrado</Mensagem></MensagemRetorno>"
                               "</ListaMensagemRetorno></ConsultarNfseRpsResposta>"),
       TRespostaNFSe::ComCorpo("<ConsultarNfseRpsResposta xmlns=\"" + ns + "\">" + comp +
                               "</ConsultarNfseRpsResposta>")});
  f.Seleciona(a);
  // E10 is the municipality's; X203 is added because no note came back.
  EXPECT_EQ(Clica(msgs, f.btnConsultar),
            "Código  : E10\r\nMensagem: RPS nao encontrado\r\nCorreção: \r\n---------\r\n"
            "Código  : X203\r\nMensagem: Não foi retornado nenhuma NFSe.\r\nCorreção: \r\n"
            "---------");
  const std::string xml = Nota(a, "nfs_xml_nota");
  // An empty return does not mean silence here: the success is announced by a message, read from
  // the recorder next.
  EXPECT_EQ(Clica(msgs, f.btnConsultar), "");
  EXPECT_EQ(msgs.Exibidas.back().Titulo, "Confirmação");
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Nota Fiscal Autorizada!");
  EXPECT_EQ(Nota(a, "nfs_xml_nota"), xml);  // a stored XML is not replaced
  const auto req = Servidor().Requisicoes("ConsultarNfsePorRps");
  ASSERT_EQ(req.size(), 2u);
  // The query goes by the RPS number and series the note was issued under, not by its NFS-e
  // number.
  EXPECT_EQ(NoXml(req[0].Corpo, {"IdentificacaoRps", "Numero"}), "42");
  EXPECT_EQ(NoXml(req[0].Corpo, {"IdentificacaoRps", "Serie"}), "A");
}

// A municipality the services table gives no provider: the list says so when it opens and in the
// rows of the notes that cannot go, the batch screen in its rows and at "Emitir NFS-e", where
// nothing is sent; once the configuration chooses the national standard the same notes can go.
// Amounts read as the operator writes them: 1.234,56.
TEST_P(TelasNFSeTest, AMunicipalityWithoutAProviderIsToldAndItsNotesSaySo) {
  const int64_t a = banco->NovaNota({{"1", "1234.56", "5"}});
  // Writes a services table beside the program whose entry for this city has an empty Provedor.
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a form reads it.
  std::ofstream(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                std::ios::binary)
      << "[" << kMunicipio << "]\nNome=Florianópolis\nUF=SC\nProvedor=\nVersao=2.04\n";
  // One text checked in three places: the message on opening the list, the tooltip of the row, and
  // the refusal at btnEmitir.
  const std::string aviso =
      "Não é possível emitir NFS-e para o município da empresa.\r"
      "CodIBGE/Município: [4205407/Florianópolis] não está associado a nenhum Provedor.\r\r"
      "O que fazer: se o município emite pelo Padrão Nacional (Emissor Nacional), marque \"Emitir "
      "NFS-e pelo Padrão Nacional\" na Configuração do Sistema, aba NFS-e; se ele tem um provedor "
      "próprio, coloque ao lado do programa uma tabela de serviços (DEZiDOVuDAdudirad.ini) que "
      "traga esse provedor.";
  {
    // The block destroys this list before the configuration changes, so the second list starts
    // afresh.
    TfrmNFSe f(*banco->dm);
    f.show();
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_EQ(msgs.Exibidas[0].Titulo, "Atenção");
    EXPECT_EQ(msgs.Exibidas[0].Texto, aviso);
    ASSERT_EQ(f.gridPrincipal->rowCount(), 1);
    EXPECT_EQ(f.gridPrincipal->item(0, 0)->text().toStdString(),
              "Não pode ser enviada: município sem provedor");
    EXPECT_EQ(f.gridPrincipal->item(0, 0)->toolTip().toStdString(), aviso);
    EXPECT_EQ(f.gridPrincipal->item(0, 7)->text().toStdString(), "1.234,56");
    const QRect r = f.gridPrincipal->visualItemRect(f.gridPrincipal->item(0, 1));
    QTest::mouseClick(f.gridPrincipal->viewport(), Qt::LeftButton, {}, r.center());
    // Unlike an issued note, one that lacks a provider can still be marked; the stop comes in the
    // batch form.
    ASSERT_EQ(f.Marcadas(), (std::vector<int64_t>{a}));
    TRoteiro roteiro;
    roteiro.Quando<TfrmEmissaoNFSeLote>("emissão", [&](TfrmEmissaoNFSeLote& e) {
      EXPECT_EQ(e.gridEmissaoNFSe->item(0, 0)->text().toStdString(),
                "NÃO PODE SER ENVIADA: MUNICÍPIO SEM PROVEDOR");
      EXPECT_EQ(e.gridEmissaoNFSe->item(0, 3)->text().toStdString(), "1.234,56");
      // Refused before anything starts: the message appears and the run does not begin.
      EXPECT_EQ(Clica(msgs, e.btnEmitir), aviso);
      EXPECT_FALSE(e.Executando());
      teste_tela::Captura(e, "nfse-emissao-sem-provedor");
      QTest::mouseClick(e.btnCancelar, Qt::LeftButton);
    });
    roteiro.Inicia();
    Clica(msgs, f.btnEmitir);
    EXPECT_TRUE(roteiro.Completo()) << (roteiro.Falhas.empty() ? "" : roteiro.Falhas[0]);
  }
  // A null would swallow the whole concatenation, so coalesce turns the missing reservation into
  // "-".
  EXPECT_EQ(Nota(a, "nfs_emitida || '|' || coalesce(nfs_rps_reservado, '-')"), "0|-");
  // The counter still stands at 41, so the refused attempt used up no RPS number.
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "41");

  // the national standard chosen: nothing to tell, the note waits to be sent
  RegistrarProvedorPadraoNacional();
  banco->Exec("update configuracao_sistema set config_nfse_padrao_nacional = 'S'");
  // Counted first, because the recorder already holds messages from the part above; opening the
  // new list must add none.
  const size_t antes = msgs.Exibidas.size();
  TfrmNFSe f(*banco->dm);
  f.show();
  EXPECT_EQ(msgs.Exibidas.size(), antes);
  EXPECT_EQ(f.gridPrincipal->item(0, 0)->text().toStdString(), "Não emitida");
  EXPECT_TRUE(f.gridPrincipal->item(0, 0)->toolTip().isEmpty());
}

// Instantiates the tests above for the embedded database and for the run's server.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TelasNFSeTest);

}  // namespace
