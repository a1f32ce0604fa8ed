#include "app/received/ulistagemNotas.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

namespace {

class ListagemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
    // the stored invoice 1 (not issued) goes out of September's listings
    banco.Alterar(
        "NF", "NF_ID", 1,
        {{"NF_DATA_EMISSAO", Data(2023, 8, 31)}, {"NF_DATA_LANCAMENTO", Data(2023, 8, 31)}});
    Nota(10, "000000010", "1", Data(2023, 9, 1), Data(2023, 8, 30), "1000.00", "ZETA COMERCIO");
    Nota(11, "000000002", "2", Data(2023, 9, 30), Data(2023, 9, 30), "234.50", "ALFA LTDA");
    Nota(12, "000000003", "0", Data(2023, 9, 15), Data(2023, 9, 15), "10.00", "BETA SA");
    Nota(13, "000000004", "4", Data(2023, 9, 16), Data(2023, 9, 16), "5.00", "GAMA ME");
    Nota(14, "000000005", "5", Data(2023, 10, 1), Data(2023, 9, 20), "7.25", "DELTA EIRELI");
    banco.Inserir("EMPRESA", {{"EMP_ID", Int(2)}, {"EMP_RAZAO", Txt("OUTRA")}});
    Nota(15, "000000006", "1", Data(2023, 9, 10), Data(2023, 9, 10), "99.00", "OUTRA EMPRESA", 2);
    banco.CopiaRelatorios();
  }
  void Nota(int64_t id, const std::string& numero, const std::string& emitida,
            const TDBValue& emissao, const TDBValue& lancamento, const std::string& total,
            const std::string& razao, int64_t empresa = 1) {
    banco.Inserir("NF", {{"NF_ID", Int(id)},
                         {"NF_FK_EMPRESA", Int(empresa)},
                         {"NF_NUMERO", Txt(numero)},
                         {"NF_SERIE", Txt("1")},
                         {"NF_EMITIDA", Txt(emitida)},
                         {"NF_DEST_ID", Int(1)},
                         {"NF_DATA_EMISSAO", emissao},
                         {"NF_DATA_LANCAMENTO", lancamento},
                         {"NF_VALOR_TOTAL_NF", Num(total)},
                         {"NF_NATUREZA_OPERACAO", Txt("VENDA")},
                         {"NF_CHAVE_NFE", Txt("3523091122233300018155001" + numero + "1")},
                         {"NF_DEST_RAZAO_SOCIAL", Txt(razao)}});
  }
  // The form shown, the period of September typed in.
  static void Setembro(TfrmListagemNotas& f) {
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    EXPECT_TRUE(operador::DigitaData(f.edtDe, QDate(2023, 9, 1)));
    EXPECT_TRUE(operador::DigitaData(f.edtAte, QDate(2023, 9, 30)));
  }
  // "id:situação" of the listing set, in its order.
  static std::string Lista(TfrmListagemNotas& f) {
    std::string r;
    TClientDataSet& l = f.cdsListagemNFe;
    for (l.First(); !l.Eof(); l.Next())
      r += (r.empty() ? "" : " ") + l.FieldByName("NF_ID").AsString() + ":" +
           l.FieldByName("SITUACAO").AsString();
    return r;
  }

  TNFeBanco banco;
  TMensagensGravadas msgs;
};

// "Imprimir" lists what the period, the boxes and the order chosen say: the listing as the
// report gets it.
TEST_F(ListagemTest, TheQueryFollowsPeriodStatusesAndOrderOfTheActiveCompanyOnly) {
  struct Row {
    const char* name;
    const char* data;  // cbData
    std::vector<QCheckBox * TfrmListagemNotas::*> caixas;
    const char* ordem;
    const char* esperado;
  } rows[] = {
      {"every status by issue date, by number (text order)",
       "Data de Emissão",
       {},
       "Número Nota",
       "11:Cancelada 12:Não Emitida 13: 10:Emitida"},
      {"by entry date the period moves",
       "Data de Lançamento",
       {},
       "Número Nota",
       "11:Cancelada 12:Não Emitida 13: 14:Denegada"},
      {"issued and cancelled only",
       "Data de Emissão",
       {&TfrmListagemNotas::cbkEmitidas, &TfrmListagemNotas::cbkCanceladas},
       "Número Nota",
       "11:Cancelada 10:Emitida"},
      {"not issued and denied by entry date",
       "Data de Lançamento",
       {&TfrmListagemNotas::cbkNaoEmitidas, &TfrmListagemNotas::cbkDenegadas},
       "Número Nota",
       "12:Não Emitida 14:Denegada"},
      {"by recipient",
       "Data de Emissão",
       {},
       "Destinatário",
       "11:Cancelada 12:Não Emitida 13: 10:Emitida"},
      {"by value", "Data de Emissão", {}, "Valor", "13: 12:Não Emitida 11:Cancelada 10:Emitida"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TfrmListagemNotas f(*banco.dm);
    std::string listada = "(nada impresso)";
    f.MostraRelatorio = [&](TReport&) { listada = Lista(f); };
    Setembro(f);
    EXPECT_TRUE(operador::EscolheComMouse(f.cbData, QString::fromUtf8(r.data)));
    EXPECT_TRUE(operador::EscolheComMouse(f.cbOrdenacao, QString::fromUtf8(r.ordem)));
    for (auto c : r.caixas) operador::Clica(f.*c);
    EXPECT_EQ(f.cbkTodas->isChecked(), r.caixas.empty());
    operador::Clica(f.btnImprimir);
    EXPECT_TRUE(msgs.Exibidas.empty()) << msgs.Exibidas.front().Texto;
    EXPECT_EQ(listada, r.esperado);
  }
}

TEST_F(ListagemTest, TodasClearsTheStatusBoxesAndAStatusBoxClearsTodas) {
  TfrmListagemNotas f(*banco.dm);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  EXPECT_EQ(f.lblEmpresaAtiva->text().toStdString(),
            "Empresa ativa: [ EMPRESA TESTE LTDA ] | [ TESTE ]");
  EXPECT_EQ(f.cbData->currentText().toStdString(), "Data de Emissão");
  EXPECT_EQ(f.edtDe->date(), HojeDaMaquina());
  EXPECT_TRUE(f.cbkTodas->isChecked());
  operador::Clica(f.cbkEmitidas);
  operador::Clica(f.cbkCanceladas);
  EXPECT_TRUE(f.cbkEmitidas->isChecked());
  EXPECT_TRUE(f.cbkCanceladas->isChecked());
  EXPECT_FALSE(f.cbkTodas->isChecked());
  operador::Clica(f.cbkTodas);
  EXPECT_TRUE(f.cbkTodas->isChecked());
  EXPECT_FALSE(f.cbkEmitidas->isChecked());
  EXPECT_FALSE(f.cbkCanceladas->isChecked());
  // unchecking "Todas" by hand changes nothing else
  operador::Clica(f.cbkTodas);
  EXPECT_FALSE(f.cbkTodas->isChecked());
  EXPECT_GE(f.width(), 635);
  EXPECT_GE(f.height(), 410);
  EXPECT_GE(f.width(), f.minimumSizeHint().width());
  EXPECT_GE(f.height(), f.minimumSizeHint().height());
}

TEST_F(ListagemTest, PrintLaysOutTheListingAsAPdfWithThePeriodAndTheTotal) {
  TfrmListagemNotas f(*banco.dm);
  Setembro(f);
  operador::Clica(f.cbkTodas);  // nothing checked: the print lists every status
  EXPECT_FALSE(f.cbkTodas->isChecked());
  std::string pdf;
  bool abertaNaImpressao = false;
  f.MostraRelatorio = [&](TReport& r) {
    abertaNaImpressao = f.cdsListagemNFe.Active();
    pdf = TReportPDFExport().ExportToString(r);
  };
  operador::Clica(f.btnImprimir);
  EXPECT_TRUE(msgs.Exibidas.empty()) << msgs.Exibidas.front().Texto;
  ASSERT_FALSE(pdf.empty());
  EXPECT_TRUE(f.cbkTodas->isChecked());
  EXPECT_TRUE(abertaNaImpressao);
  EXPECT_FALSE(f.cdsListagemNFe.Active()) << "the run's rows are let go";
  EXPECT_EQ(f.TextoFiltro(), "de Emissão no Período de: 01/09/2023 Até 30/09/2023");
  const fs::path arquivo = banco.pasta.Folder() / "listagem.pdf";
  std::ofstream(arquivo, std::ios::binary) << pdf;
  if (const char* captura = std::getenv("TESSALY_CAPTURA"))
    fs::copy_file(arquivo, fs::path(captura) / "listagem.pdf",
                  fs::copy_options::overwrite_existing);
  const std::string texto = teste_rede::Saida({"pdftotext", "-layout", arquivo.string(), "-"});
  for (const char* esperado : {"Listagem de Notas Fiscais",
                               "Data de Emissão no Período de: 01/09/2023 Até 30/09/2023",
                               "Número NF-e",
                               "Chave de Acesso",
                               "Situação",
                               "000000002",
                               "ALFA LTDA",
                               "234,50",
                               "Cancelada",
                               "ZETA COMERCIO",
                               "1.000,00",
                               "Emitida",
                               "Não Emitida",
                               "35230911222333000181550010000000021",
                               "01/09/2023",
                               "30/08/2023",
                               "Valor Total...... ->",
                               "1.249,50",
                               "Data e Hora da Impressão:",
                               "Páginas: 1/1"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  for (const char* ausente : {"OUTRA EMPRESA", "DELTA EIRELI", "000000006"})
    EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente;
}

// Each failure of "Imprimir" is shown in the error box in the operator's words.
TEST_F(ListagemTest, NothingFoundOrNoTemplateStopsWithTheirMessageAndClosesTheSet) {
  TfrmListagemNotas f(*banco.dm);
  bool mostrou = false;
  f.MostraRelatorio = [&](TReport&) { mostrou = true; };
  auto imprime = [&] {
    const size_t antes = msgs.Exibidas.size();
    operador::Clica(f.btnImprimir);
    if (msgs.Exibidas.size() != antes + 1) return std::string("(nenhuma mensagem)");
    EXPECT_EQ(msgs.Exibidas.back().Titulo, "Atenção");
    return msgs.Exibidas.back().Texto;
  };
  // a period whose first day is after its last
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  EXPECT_TRUE(operador::DigitaData(f.edtDe, QDate(2023, 9, 30)));
  EXPECT_TRUE(operador::DigitaData(f.edtAte, QDate(2023, 9, 1)));
  EXPECT_EQ(imprime(), TfrmListagemNotas::kNenhumaNota);
  EXPECT_FALSE(f.cdsListagemNFe.Active());
  Setembro(f);
  fs::remove(banco.pasta.Folder() / "Report" / "ListagemNFe.fr3");
  EXPECT_EQ(imprime(), "Arquivo de relatório não encontrado: " + TacUtils::PathEXE() +
                           "Report/ListagemNFe.fr3");
  EXPECT_FALSE(mostrou);
  EXPECT_FALSE(f.cdsListagemNFe.Active());
}

}  // namespace
