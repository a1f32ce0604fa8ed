// Pictures of the management screens with data, for a person to look at: written only when
// TESSALY_CAPTURAS names a folder (run under a virtual X server to see the real window style).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/ucancelandonfe.h"
#include "app/nfe/uinutilizacao.h"
#include "app/nfe/unfe.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

// Shows the widget and runs the event loop five times, so that pending layout and paint events are
// handled before the grab. The assertion sits in a void helper and leaves only this helper: a
// picture that cannot be saved fails the test, but the caller goes on to the next screen.
void Salva(QWidget& w, const std::string& pasta, const std::string& nome) {
  w.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(QString::fromStdString(pasta + "/" + nome + ".png")));
}

TEST(CapturasGerencia, ScreensWithData) {
  const char* pasta = std::getenv("TESSALY_CAPTURAS");
  if (!pasta) GTEST_SKIP() << "TESSALY_CAPTURAS não definido";
  // A folder that exists already is no error here.
  std::filesystem::create_directories(pasta);
  // Declared before the screens, which are built on its data module, so that it is destroyed after
  // them.
  TNFeBanco banco;
  TMensagensGravadas msgs;
  cnpjEmpresa = "12.345.678/0001-95";
  tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
  // Picked by i % 5 in the loop below: invoice 2 takes the third name and invoice 5 the first. One
  // name holds an apostrophe and an ampersand.
  const char* razoes[] = {"COMERCIAL SANTOS LTDA", "MERCADO BOA VISTA", "D'AVILA & FILHOS",
                          "DISTRIBUIDORA NORTE SUL", "FULANO DE TAL"};
  // One entry for each of invoices 2 to 9, read at i - 2, and the same for the types below. A
  // longer loop needs longer arrays.
  const char* situacoes[] = {"1", "2", "4", "0", "5", "1", "1", "0"};
  const char* tipos[] = {"1", "1", "1", "1", "1", "2", "3", "1"};
  // Invoice 1 is altered, not inserted, so the loop below starts its ids at 2.
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", TDBValue::Date(TDateTime::Today())}});
  // Invoice 2 gets number 1002 and total 300.90, invoice 9 number 1009 and total 1350.90. The
  // access key is 31 fixed digits, three from 100 + i and ten more, which makes 44; the middle
  // part must keep its three digits.
  for (int i = 2; i <= 9; ++i)
    banco.Inserir("NF", {{"NF_ID", Int(i)},
                         {"NF_FK_EMPRESA", Int(1)},
                         {"NF_EMITIDA", Txt(situacoes[i - 2])},
                         {"NF_TIPO_EMISSAO", Txt(tipos[i - 2])},
                         {"NF_NUMERO", Txt(std::to_string(1000 + i))},
                         {"NF_SERIE", Txt("1")},
                         {"NF_DEST_ID", Int(1)},
                         {"NF_VALOR_TOTAL_NF", Num(std::to_string(150 * i) + ".90")},
                         {"NF_NATUREZA_OPERACAO", Txt("VENDA DE MERCADORIA")},
                         {"NF_CHAVE_NFE", Txt("3526121234567800019555001000001" +
                                              std::to_string(100 + i) + "1234567890")},
                         {"NF_DEST_RAZAO_SOCIAL", Txt(razoes[i % 5])},
                         {"NF_DEST_NOME_FANTASIA", Txt("LOJA " + std::to_string(i))},
                         {"NF_DEST_CNPJCPF", Txt("11144477735")},
                         {"NF_DATA_LANCAMENTO", TDBValue::Date(TDateTime::Today())}});
  {
    // The dialogs below live in the same block as this screen and go before it, as the cancel
    // dialog is built on it.
    TfrmNFe grade(*banco.dm);
    Salva(grade, pasta, "gerenciamento_nfe");
    // the operator ticks the first invoice in its box
    ASSERT_TRUE(operador::ExibeAtiva(&grade));
    QTableView& g = *grade.gridPrincipal;
    // The click goes to the viewport, because visualRect answers in viewport coordinates; the cell
    // is row 0, column 1.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier,
                      g.visualRect(g.model()->index(0, 1)).center());
    // The waiting state is switched on for one picture only and off again before the screen is
    // used further.
    grade.Setaguarde(true);
    Salva(grade, pasta, "gerenciamento_nfe_aguarde");
    grade.Setaguarde(false);
    // The invoice is loaded into the management screen first, since the cancel dialog gets nothing
    // but that screen.
    grade.CarregandoNFe("2");
    TfrmCancelandoNFe canc(grade);
    ASSERT_TRUE(operador::ExibeAtiva(&canc));
    operador::Teclas(canc.memJustificativa, "Nota emitida com valores errados para o cliente");
    // The send button is not clicked, so the picture shows the filled form and no cancellation
    // starts.
    Salva(canc, pasta, "cancelando_nfe");
    // The result row is written by hand, with the same three columns that
    // TTelaCancelamento::CancelandoNFe fills, so the result window has something to show without a
    // send.
    dmNFe->cdsNFErro.Append();
    dmNFe->cdsNFErro.FieldByName("Numero").SetAsString("1003");
    dmNFe->cdsNFErro.FieldByName("Serie").SetAsString("1");
    dmNFe->cdsNFErro.FieldByName("Motivo").SetAsString(
        "Cancelamento enviado com sucesso. Evento vinculado à NF-e.");
    dmNFe->cdsNFErro.Post();
    TfrmProcessamentoNFe proc;
    proc.Mostra(dmNFe->cdsNFErro);
    Salva(proc, pasta, "processamento_nfe");
  }
  // Inserted before the screen below is built, so that its list has a row for the first picture.
  banco.Inserir("NF_INUTILIZACAO", {{"NFINUT_ID", Int(1)},
                                    {"NFINUT_NUMERO_INICIAL", Txt("10")},
                                    {"NFINUT_NUMERO_FINAL", Txt("12")},
                                    {"NFINUT_SERIE", Txt("1")},
                                    {"NFINUT_FK_EMPRESA", Int(1)},
                                    {"NFINUT_PROTOCOLO_RECEBIMENTO", Txt("135260000000999")},
                                    {"NFINUT_DATA_HORA_RECIBO", Txt("15/12/2026 10:30:00")}});
  TfrmInutilizacao inut(*banco.dm);
  Salva(inut, pasta, "inutilizacao_lista");
  ASSERT_TRUE(operador::ExibeAtiva(&inut));
  // Clicked only after the list has been pictured. The new range, 20 to 25, stays apart from the
  // stored 10 to 12 of the same series.
  operador::Clica(inut.btnNovo);
  operador::Digita(inut.edtNumeracaoInicial, "20");
  operador::Digita(inut.edtNumeracaoFinal, "25");
  operador::Digita(inut.edtSerie, "1");
  operador::Teclas(inut.memJustificativa, "Numeracao pulada por falha no sistema");
  // The form is left unconfirmed: the picture is the last step.
  Salva(inut, pasta, "inutilizacao_dados");
}

}  // namespace
