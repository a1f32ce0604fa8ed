// The integration settings screen and the log viewer, over the integration data module.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "app/core/udmCustVerdanta.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/received/testsupport/ConsultaBanco.h"
#include "app/received/uconfigintegracao.h"
#include "app/received/ulogintegracao.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

namespace {

class IntegracaoTest : public ::testing::Test {
 protected:
  std::string Valor(const std::string& sql) { return Linhas(banco.dm->FDConexao, sql); }
  static void Escreve(QLineEdit* e, const std::string& texto) {
    operador::Digita(e, QString::fromStdString(texto));
  }
  TNFeBanco banco;
  TdmCustVerdanta dados{banco.dm->FDConexao};
  TMensagensGravadas msgs;
};

TEST_F(IntegracaoTest, SettingsRoundTripWithTheirFoldersAndInterval) {
  const fs::path leitura = banco.pasta.Folder() / "xml", processados = banco.pasta.Folder() / "ok";
  fs::create_directories(leitura);
  fs::create_directories(processados);
  {
    TfrmConfigIntegracao f(*banco.dm, dados);
    f.show();
    EXPECT_EQ(f.edtTempoLeitura->currentText().toStdString(), "10 MINUTOS");
    EXPECT_EQ(f.edtLocalLeituraArquivoXML->text().toStdString(), "");
    struct Row {
      std::string leitura, processados;
      const char* erro;
    } rows[] = {{"", processados.string(), TfrmConfigIntegracao::kSemLeitura},
                {(banco.pasta.Folder() / "nada").string(), processados.string(),
                 TfrmConfigIntegracao::kSemLeitura},
                {leitura.string(), "", TfrmConfigIntegracao::kSemProcessados}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.erro);
      Escreve(f.edtLocalLeituraArquivoXML, r.leitura);
      Escreve(f.edtLocalArquivosProcessados, r.processados);
      msgs.Exibidas.clear();
      operador::Clica(f.btnOK);
      ASSERT_EQ(msgs.Exibidas.size(), 1u);
      EXPECT_EQ(msgs.Exibidas[0].Texto, r.erro);
      EXPECT_EQ(Valor("select count(*) from configuracao_integracao"), "0\n");
    }
    Escreve(f.edtLocalArquivosProcessados, processados.string());
    ASSERT_TRUE(operador::EscolheComMouse(f.edtTempoLeitura, "2 HORAS"));
    ASSERT_EQ(f.edtTempoLeitura->currentText().toStdString(), "2 HORAS");
    msgs.Exibidas.clear();
    operador::Clica(f.btnOK);
    EXPECT_TRUE(msgs.Exibidas.empty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Valor("select confinteg_local_pasta_geradas, confinteg_local_pasta_proc, "
                  "confinteg_tempo_leitura, confinteg_fk_empresa is null from "
                  "configuracao_integracao"),
            leitura.string() + "|" + processados.string() + "|12|True\n");
  {
    TfrmConfigIntegracao f(*banco.dm, dados);
    f.show();
    EXPECT_EQ(f.edtLocalLeituraArquivoXML->text().toStdString(), leitura.string());
    EXPECT_EQ(f.edtLocalArquivosProcessados->text().toStdString(), processados.string());
    EXPECT_EQ(f.edtTempoLeitura->currentText().toStdString(), "2 HORAS");
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    ASSERT_TRUE(operador::EscolheComMouse(f.edtTempoLeitura, "1 MINUTO"));
    operador::Clica(f.btnFechar);  // nothing saved
  }
  EXPECT_EQ(Valor("select count(*), max(confinteg_tempo_leitura) from configuracao_integracao"),
            "1|12\n");
}

TEST_F(IntegracaoTest, LogSearchByPeriodWholeLastDayAndBoundText) {
  auto entrada = [&](int id, const char* momento, const char* arquivo, const char* pedido) {
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "insert into log_integracao (log_id, log_data_hora_integracao, "
                    "log_nome_arquivo_integrado, log_numero_pedido, log_ocorrencia_importacao) "
                    "values (?, cast(? as timestamp), ?, ?, 'ok')",
                    {Int(id), Txt(momento), Txt(arquivo), Txt(pedido)});
  };
  entrada(1, "2023-09-01 00:00:00", "pedido_abc.xml", "100");
  entrada(2, "2023-09-30 23:59:59", "xabc.xml", "O'Brien");
  entrada(3, "2023-10-01 00:00:00", "abc-outubro.xml", "300");
  entrada(4, "2023-08-31 23:59:59", "abc-agosto.xml", "400");
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "insert into log_integracao_dados (logdados_id, logdados_fk_log, "
                  "logdados_campo_leitura, logdados_ocorrencia_integ, logdados_datahora) values "
                  "(1, 2, 'CNPJ', 'inválido', current_timestamp)",
                  {});
  TfrmLogIntegracao f(*banco.dm, dados);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  EXPECT_TRUE(operador::DigitaData(f.edtDe, QDate(2023, 9, 1)));
  EXPECT_TRUE(operador::DigitaData(f.edtAte, QDate(2023, 9, 30)));
  auto lista = [&] {
    QElapsedTimer t;
    t.start();
    while ((f.Ocupado() || f.aguarde()) && t.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::string r;
    QAbstractItemModel* m = f.gridPrincipal->model();
    for (int i = 0; m && i < m->rowCount(); ++i)
      r += (r.empty() ? "" : " ") + m->index(i, 1).data().toString().toStdString();
    return r;
  };
  operador::Clica(f.btnAtualizar);
  EXPECT_EQ(lista(), "pedido_abc.xml xabc.xml") << "both days whole";
  // the detail lines of the entry under the cursor
  QTest::mouseClick(f.gridPrincipal->viewport(), Qt::LeftButton, Qt::NoModifier,
                    f.gridPrincipal->visualRect(f.gridPrincipal->model()->index(1, 0)).center());
  ASSERT_NE(f.gridDados->model(), nullptr);
  EXPECT_EQ(f.gridDados->model()->rowCount(), 1);
  EXPECT_EQ(f.gridDados->model()->index(0, 0).data().toString().toStdString(), "CNPJ");

  ASSERT_TRUE(operador::EscolheComMouse(f.cbCampo, "Nome Arquivo"));
  EXPECT_TRUE(f.edtPesquisa->isVisibleTo(&f));
  QTest::keyClicks(f.edtPesquisa, "abc");
  operador::Clica(f.btnPesquisa);
  EXPECT_EQ(lista(), "") << "'Começa com' abc";
  operador::Clica(f.rbContem);
  QTest::keyClicks(f.edtPesquisa, "abc");
  operador::Clica(f.btnPesquisa);
  EXPECT_EQ(lista(), "pedido_abc.xml xabc.xml");
  ASSERT_TRUE(operador::EscolheComMouse(f.cbCampo, "Número do Pedido"));
  QTest::keyClicks(f.edtPesquisa, "O'B");
  operador::Clica(f.btnPesquisa);
  EXPECT_EQ(lista(), "xabc.xml") << "a quote is a bound value's letter";
  ASSERT_TRUE(operador::EscolheComMouse(f.cbCampo, "Nenhum"));  // "Nenhum": no text condition
  EXPECT_FALSE(f.edtPesquisa->isVisibleTo(&f));
  operador::Clica(f.btnAtualizar);
  EXPECT_EQ(lista(), "pedido_abc.xml xabc.xml");
  operador::Clica(f.rbTodos);  // refreshes by itself
  EXPECT_EQ(lista(), "pedido_abc.xml xabc.xml");
  EXPECT_TRUE(operador::DigitaData(f.edtDe, QDate(2023, 10, 1)));
  EXPECT_TRUE(operador::DigitaData(f.edtAte, QDate(2023, 10, 1)));
  operador::Clica(f.btnAtualizar);
  EXPECT_EQ(lista(), "abc-outubro.xml");
  EXPECT_TRUE(msgs.Exibidas.empty());
}

}  // namespace
