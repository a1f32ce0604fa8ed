/*
 * Drives the voiding screen as an operator would, with clicks and typed text, against a simulated
 * SEFAZ and a test database. Each test queues the service's reply, fills the form, presses
 * "Inutilizar" and then compares three results: the requests the service received, the rows of
 * NF_INUTILIZACAO and the message boxes recorded in msgs. Grava separates the screen's own
 * refusals from the service's answers, so a test can check both. The fixture must set up company,
 * certificate and numbering before the screen is created, and the reply must be queued before the
 * click that sends the request.
 */
#include "app/nfe/uinutilizacao.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstddef>
#include <filesystem>
#include <fstream>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;
using teste_sefaz::TRespostaSefaz;

namespace {

// Builds a reply in which the status and the reason vary and the rest is fixed: year 25, series 1,
// numbers 10 to 12, one protocol and one receipt time. A test that voids another range still gets
// these values back, so the protocol and receipt text in a stored row can be compared with
// constants. The reason goes into the XML unescaped and must hold no markup characters.
std::string RetInut(int cStat, const std::string& xMotivo) {
  return "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut>"
         "<tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><ano>25</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1"
         "</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2026-12-15T10:30:00-03:00"
         "</dhRecbto><nProt>135260000000999</nProt></infInut></retInutNFe>";
}

// Shared state of the tests: the database, the recorded message boxes and the screen under test.
// The screen is declared last because it uses the database's data module, so it would be destroyed
// first even without TearDown.
class InutilizacaoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    // The same CNPJ appears here in digits, in cnpjEmpresa with punctuation, in the prepared reply
    // and in the request id checked later. All of them must change together.
    banco.Alterar("EMPRESA", "EMP_ID", 1, {{"EMP_CNPJ", Txt("11222333000181")}});
    cnpjEmpresa = "11.222.333/0001-81";
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
    // Homologation and São Paulo agree with the tpAmb 2 and cUF 35 of the prepared reply, and 35
    // also opens the request id.
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_ambiente = 'H', "
                    "config_fk_uf_web_service = (select uf_id from uf where uf_sigla = 'SP') "
                    "where config_fk_empresa = 1",
                    {});
    // Stored before the screen exists, so a certificate is already in the database for company 1
    // when a request is prepared.
    teste_sefaz::GravarCertificadoNoBanco(*banco.dm, 1);
    // numbers up to 20 were given: only those may be voided
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_ultimo_numero_nfe = '20', "
                    "config_serie_nfe = '1' where config_fk_empresa = 1",
                    {});
    // Keeps the generated ids away from the row that one test inserts by hand with id 1.
    TSQLQuery::Exec(banco.dm->FDConexao, "alter sequence GEN_NF_INUTILIZACAO restart with 10", {});
    tela = std::make_unique<TfrmInutilizacao>(*banco.dm);
    // The hook runs after every component set-up, so the simulated addresses replace the
    // configured ones each time and no request goes to the real service.
    tela->AposConfigurandoZuza = [](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(Sefaz(), z); };
    tela->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The screen goes first, while the base fixture it was pointed at is still up.
    tela.reset();
    TSefazFixture::TearDown();
  }
  // Fills the form from whichever state the screen is in. A failed assertion here ends this helper
  // but not the test that called it. The year is left as the screen proposes it.
  void Preenche(const char* ini, const char* fim, const char* serie, const char* just) {
    ASSERT_TRUE(operador::ExibeAtiva(tela.get()));
    // "Nova" from the list; after a refusal the operator corrects the values in place
    if (tela->btnNovo->isEnabled() && tela->btnNovo->isVisible()) operador::Clica(tela->btnNovo);
    operador::Digita(tela->edtNumeracaoInicial, QString::fromUtf8(ini));
    operador::Digita(tela->edtNumeracaoFinal, QString::fromUtf8(fim));
    operador::Digita(tela->edtSerie, QString::fromUtf8(serie));
    operador::Reescreve(tela->memJustificativa, QString::fromUtf8(just));
  }
  // "Inutilizar" clicked: the refusal the click showed, or "". The service's answer is a box of
  // its own (an information); the refusal's box is taken from the record, which then holds the
  // service's boxes only.
  std::string Grava() {
    // Only boxes shown after this point count. With one box already recorded the search starts at
    // index 1, so an older warning is not taken for the result of this click.
    const size_t antes = msgs.Exibidas.size();
    operador::Clica(tela->btnGravar);
    for (size_t i = antes; i < msgs.Exibidas.size(); ++i)
      if (msgs.Exibidas[i].Icone == TMsgIcone::miAviso) {
        // The text is copied before the entry is erased, since erasing destroys it.
        const std::string texto = msgs.Exibidas[i].Texto;
        msgs.Exibidas.erase(msgs.Exibidas.begin() + static_cast<std::ptrdiff_t>(i));
        return texto;
      }
    return "";
  }
  // Reads the stored ranges straight from the table, in id order and as text, so a test can
  // compare whole rows with literals without relying on the screen's own list.
  std::vector<std::vector<std::string>> Linhas() {
    std::vector<TFieldDef> defs;
    std::vector<TRow> rows;
    TSQLQuery::Fetch(banco.dm->FDConexao,
                     "select nfinut_numero_inicial, nfinut_numero_final, nfinut_serie, "
                     "nfinut_fk_empresa, nfinut_protocolo_recebimento, nfinut_data_hora_recibo "
                     "from nf_inutilizacao order by nfinut_id",
                     {}, defs, rows);
    std::vector<std::vector<std::string>> r;
    for (const auto& row : rows) {
      std::vector<std::string> l;
      for (const auto& v : row) l.push_back(v.AsString());
      r.push_back(l);
    }
    return r;
  }

  TNFeBanco banco;
  TMensagensGravadas msgs;
  std::unique_ptr<TfrmInutilizacao> tela;
};

// Hidden columns are skipped, so a column that becomes visible by mistake changes the count of
// six. The size hint is the width the title needs; a narrower section would cut it.
TEST_F(InutilizacaoTest, TheHeadersFitAndTheScreenClosesByItsButton) {
  QHeaderView* h = tela->gridInutilizacao->horizontalHeader();
  const QAbstractItemModel* m = tela->gridInutilizacao->model();
  ASSERT_NE(m, nullptr);
  int vistas = 0;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (tela->gridInutilizacao->isColumnHidden(c)) continue;
    ++vistas;
    const std::string titulo = m->headerData(c, Qt::Horizontal).toString().toStdString();
    SCOPED_TRACE(titulo);
    EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << "the header is cut";
  }
  EXPECT_EQ(vistas, 6);
  ASSERT_TRUE(tela->btnFechar->isVisible());
  QTest::mouseClick(tela->btnFechar, Qt::LeftButton);
  EXPECT_FALSE(tela->isVisible());
  EXPECT_EQ(tela->result(), QDialog::Rejected);
}

// Each case breaks one rule and expects its message and the focus on the field to correct. A final
// number of one space and a justification of two spaces count as missing. In the last case 10 to 5
// runs backwards, and the focus goes to the initial number.
TEST_F(InutilizacaoTest, TypedValuesAreCheckedBeforeAnythingIsSent) {
  struct TCaso {
    const char* nome;
    const char *ini, *fim, *serie, *just;
    const char* erro;
    const char* foco;
  } casos[] = {
      {"sem_inicial", "", "5", "1", "Numeracao pulada no sistema",
       "Erro. Informe a numeração inicial.", "edtNumeracaoInicial"},
      {"sem_final", "1", " ", "1", "Numeracao pulada no sistema",
       "Erro. Informe a numeração final.", "edtNumeracaoFinal"},
      {"sem_justificativa", "1", "5", "1", "  ", "Erro. Informe a justificativa.",
       "memJustificativa"},
      {"sem_serie", "1", "5", "", "Numeracao pulada no sistema", "Erro. Informe a série.",
       "edtSerie"},
      {"inicial_maior", "10", "5", "1", "Numeracao pulada no sistema",
       "Erro. A numeração final deve ser maior que a numeração inicial.", "edtNumeracaoInicial"},
  };
  // The same screen serves all the cases, so each one starts from the refused values of the case
  // before it.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Preenche(c.ini, c.fim, c.serie, c.just);
    EXPECT_EQ(Grava(), c.erro);
    // Checked first because the next line dereferences the focused widget.
    ASSERT_TRUE(tela->focusWidget());
    EXPECT_EQ(tela->focusWidget()->objectName().toStdString(), c.foco);
  }
  // the component refuses a justification the screen let through, and nothing is stored
  Preenche("2", "5", "1", "curta 0123");
  // "curta 0123" has 10 characters: it passes the screen's test for a blank text and fails the
  // component's minimum of 15.
  EXPECT_EQ(Grava(),
            "Erro ao inutilizar. A Justificativa para Inutilização de numeração da Nota Fiscal "
            "Eletrônica deve ter no mínimo 15 caracteres");
  // No request was received and no row remains, not even one in doubt, since the refusal came
  // before the range could reach SEFAZ.
  EXPECT_TRUE(Sefaz().Requisicoes("inutNFe").empty());
  EXPECT_TRUE(Linhas().empty());
  EXPECT_EQ(tela->edtNumeracaoInicial->text().toStdString(), "2") << "the typed values stay";
}

// Follows one accepted voiding through everything it leaves behind: the request, the row, the
// message, the stored file, its copy and the file the component saves.
TEST_F(InutilizacaoTest, AnAcceptedVoidingOfAnEarlierYearStoresItsRowAndFiles) {
  // The folder is created on disk and registered as a copy destination of configuration 1, so the
  // voiding file can be looked for there.
  fs::create_directories(banco.pasta.Folder() / "copia");
  banco.Inserir("CONFIGURACAO_COPIA_XML",
                {{"CCXML_ID", Int(1)},
                 {"CCXML_FK_CONFIG", Int(1)},
                 {"CCXML_LOCAL", Txt((banco.pasta.Folder() / "copia").string())}});
  Sefaz().Responder("inutNFe",
                    {TRespostaSefaz::ComCorpo(RetInut(102, "Inutilizacao de numero homologado"))});
  Preenche("10", "12", "1", "Numeracao pulada no sistema");
  // Typed after Preenche, which opens the new entry and does not touch the year. The next line
  // confirms that the spin box took the value before it is sent.
  operador::Digita(tela->edtAno, "2025");
  ASSERT_EQ(tela->edtAno->value(), 2025);
  EXPECT_EQ(Grava(), "");
  auto r = Sefaz().Requisicoes("inutNFe");
  ASSERT_EQ(r.size(), 1u);
  // The request carries the year in two digits, so 2025 must appear as 25.
  EXPECT_NE(r[0].Corpo.find("<ano>25</ano>"), std::string::npos);
  EXPECT_NE(r[0].Corpo.find("<nNFIni>10</nNFIni><nNFFin>12</nNFFin>"), std::string::npos);
  // The receipt time 2026-12-15T10:30:00-03:00 is stored as local text with its time part, not
  // just as a date.
  EXPECT_EQ(Linhas(), (std::vector<std::vector<std::string>>{
                          {"10", "12", "1", "1", "135260000000999", "15/12/2026 10:30:00"}}));
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Inutilizacao de numero homologado");
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Atenção");
  // the voiding file: stored, copied under the request's id, and saved by the component
  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  TSQLQuery::Fetch(banco.dm->FDConexao, "select nfinut_xml from nf_inutilizacao", {}, defs, rows);
  const std::string xml = rows.at(0).at(0).AsString();
  // The stored file joins request and reply and must be valid against the schema of the processed
  // voiding, not that of the reply alone.
  EXPECT_EQ(mensagens::ErrosXsd(xml, "procInutNFe_v4.00.xsd"), "");
  // The id is ID, 35 for the state, 25 for the year, the 14 digits of the CNPJ, 55 for the model,
  // 001 for the series, then 000000010 and 000000012 for the range. The copy's file name starts
  // with it.
  const std::string id = "ID35251122233300018155001000000010000000012";
  std::ifstream in(banco.pasta.Folder() / "copia" / (id + "-InutilizacaoNF-e.xml"));
  std::string copia((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copia, xml);
  // The file is searched for by its suffix at any depth, so the test does not depend on the
  // subfolders the component creates.
  bool salvo = false;
  for (const auto& e : fs::recursive_directory_iterator(banco.pasta.Folder() / "NFe"))
    salvo |= e.path().filename().string().find("-procInutNFe.xml") != std::string::npos;
  EXPECT_TRUE(salvo);
  // the list shows the row and the screen is back on it
  EXPECT_EQ(tela->pgcInutilizacao->currentIndex(), 0);
  EXPECT_EQ(tela->gridInutilizacao->model()->rowCount(), 1);
}

// A refusal by SEFAZ is an answer and not an error of the screen: Grava returns an empty text, the
// reason remains as the only recorded box, and the range stored before sending is gone.
TEST_F(InutilizacaoTest, ARejectedVoidingStoresNothing) {
  Sefaz().Responder(
      "inutNFe",
      {TRespostaSefaz::ComCorpo(RetInut(256, "Rejeicao: Faixa de numeracao ja inutilizada"))});
  Preenche("10", "10", "1", "Numeracao pulada no sistema");
  EXPECT_EQ(Grava(), "");
  EXPECT_TRUE(Linhas().empty());
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Rejeicao: Faixa de numeracao ja inutilizada");
}

// Prepares one obstacle for each rule: an invoice numbered 15, an imported one numbered 17 and a
// range 5 to 6 already voided, all in series 1, with 20 as the last number given.
TEST_F(InutilizacaoTest, NumbersStillToBeGivenOrKeptByStoredInvoicesAreNotVoided) {
  banco.Alterar("NF", "NF_ID", 1, {{"NF_NUMERO", Txt("15")}, {"NF_SERIE", Txt("1")}});
  banco.Inserir("IMPORT_NF", {{"IMPNF_ID", Int(7)},
                              {"IMPNF_FK_EMPRESA", Int(1)},
                              {"IMPNF_NUMERO", Txt("17")},
                              {"IMPNF_SERIE", Txt("1")},
                              {"IMPNF_SITUACAO", Txt("0")},
                              {"IMPNF_AMBIENTE", Txt("H")},
                              {"IMPNF_TIPO_EMISSAO", Txt("1")},
                              {"IMPNF_FINALIDADE_NFE", Txt("1")}});
  banco.Inserir("NF_INUTILIZACAO", {{"NFINUT_ID", Int(1)},
                                    {"NFINUT_NUMERO_INICIAL", Txt("5")},
                                    {"NFINUT_NUMERO_FINAL", Txt("6")},
                                    {"NFINUT_SERIE", Txt("1")},
                                    {"NFINUT_FK_EMPRESA", Int(1)},
                                    {"NFINUT_PROTOCOLO_RECEBIMENTO", Txt("135260000000555")}});
  // The field expected to have the focus is a pointer to member, resolved against the current
  // screen inside the loop.
  struct TCaso {
    const char* name;
    const char *ini, *fim, *serie;
    std::string erro;
    QLineEdit* TfrmInutilizacao::*foco;
  } casos[] = {
      {"alem_do_ultimo_numero", "19", "25", "1",
       "Erro. A numeração final 25 é maior que o último número usado pela empresa (20).",
       &TfrmInutilizacao::edtNumeracaoFinal},
      {"nota_com_o_numero", "14", "17", "1",
       "Erro. A faixa contém NF-e gravadas que mantêm o seu número: NF-e ID 1 (número 15), NF-e "
       "importada ID 7 (número 17).",
       &TfrmInutilizacao::edtNumeracaoInicial},
      {"faixa_ja_inutilizada", "6", "8", "1",
       "Erro. A faixa contém números já inutilizados (5 a 6).",
       &TfrmInutilizacao::edtNumeracaoInicial},
  };
  // 19 to 25 ends past 20; 14 to 17 holds both 15 and 17, and the message names both; 6 to 8 meets
  // the voided 5 to 6 at number 6.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    Preenche(c.ini, c.fim, c.serie, "Numeracao pulada no sistema");
    EXPECT_EQ(Grava(), c.erro);
    EXPECT_TRUE((tela.get()->*c.foco)->hasFocus());
  }
  // another series holds none of them
  Sefaz().Responder("inutNFe",
                    {TRespostaSefaz::ComCorpo(RetInut(102, "Inutilizacao de numero homologado"))});
  // The range refused in series 1 is accepted in series 2, which shows that the invoices are
  // matched by series as well as by number.
  Preenche("14", "17", "2", "Numeracao pulada no sistema");
  EXPECT_EQ(Grava(), "");
  // One request in all: the three refusals above sent nothing.
  EXPECT_EQ(Sefaz().Requisicoes("inutNFe").size(), 1u);
}

// Covers the two ways a reply can be missing. If SEFAZ had voided the range, the second send gets
// 563; if the request never arrived, it gets 102. Either way one row must remain, settled as
// voided.
TEST_F(InutilizacaoTest, ALostReplyLeavesTheRangeInDoubtUntilItIsSentAgain) {
  struct TCaso {
    const char* name;
    TRespostaSefaz primeira;  // SEFAZ voided it and the reply was lost, or never got it
    int segunda;              // what the second send gets
  } casos[] = {
      {"sefaz_inutilizou", TRespostaSefaz::DaMemoria(true), 563},
      {"sefaz_nao_recebeu", TRespostaSefaz::Queda(), 102},
  };
  int linha = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // One voiding is expected in the service's memory after each case, so nothing of the previous
    // case may remain there.
    Sefaz().Lembrar();
    // The first reply is the lost one, and the second is worked out from what the service
    // remembers when the range is sent again.
    Sefaz().Responder("inutNFe", {c.primeira, TRespostaSefaz::DaMemoria()});
    msgs.Exibidas.clear();
    // The first case uses number 10 and the second 13. They must differ because the row of the
    // first case stays voided and would make the screen refuse the same number.
    const std::string ini = std::to_string(10 + 3 * linha);
    Preenche(ini.c_str(), ini.c_str(), "1", "Numeracao pulada no sistema");
    const std::string erro = Grava();
    // A search anchored at position 0 tests the start of the text; the cause in the middle varies
    // with the kind of failure, and the fixed ending is compared separately.
    EXPECT_EQ(erro.rfind("Erro ao inutilizar. ", 0), 0u) << erro;
    const std::string fim =
        "\rA faixa ficou em dúvida: envie a mesma inutilização de novo para confirmá-la com a "
        "Sefaz.";
    EXPECT_EQ(erro.substr(erro.size() - fim.size()), fim);
    std::vector<TFieldDef> defs;
    std::vector<TRow> rows;
    TSQLQuery::Fetch(banco.dm->FDConexao,
                     "select nfinut_situacao, nfinut_protocolo_recebimento from nf_inutilizacao "
                     "where nfinut_numero_inicial = ?",
                     {Txt(ini)}, defs, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].AsString(), "D");
    // the list shows it in doubt; sending it again settles it
    tela->FiltraDados();
    // Locate also makes this the current row, which is the one the confirmation sends again.
    TClientDataSet& l = dmNFe->cdsNFInutilizacao;
    ASSERT_TRUE(l.Locate("NFINUT_NUMERO_INICIAL", {Txt(ini)}));
    EXPECT_EQ(l.FieldByName("SITUACAO").AsString(), "EM DÚVIDA");
    msgs.Exibidas.clear();
    // An exception is recorded as a failure and the test goes on, so the checks below still show
    // the state it left.
    try {
      tela->ConfirmarInutilizacao1Click();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    const auto sefaz = Sefaz().Estado();
    ASSERT_EQ(sefaz.Inutilizacoes.size(), 1u);
    TSQLQuery::Fetch(banco.dm->FDConexao,
                     "select nfinut_situacao, nfinut_protocolo_recebimento, nfinut_xml from "
                     "nf_inutilizacao where nfinut_numero_inicial = ?",
                     {Txt(ini)}, defs, rows);
    ASSERT_EQ(rows.size(), 1u) << "one row for the range";
    // A null status means settled: the "D" written before the first send has been cleared on the
    // same row.
    EXPECT_TRUE(rows[0][0].IsNull());
    // With 102 the protocol is the one the service gave; with 563 the column stays empty.
    EXPECT_EQ(rows[0][1].AsString(), c.segunda == 102 ? sefaz.Inutilizacoes[0].nProt : "");
    // The stored file must hold the second reply, the one that settled the range.
    EXPECT_NE(rows[0][2].AsString().find("<cStat>" + std::to_string(c.segunda) + "</cStat>"),
              std::string::npos);
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_EQ(msgs.Exibidas[0].Texto,
              c.segunda == 102 ? std::string("Inutilizacao de numero homologado")
                               : std::string("Rejeicao: Ja existe pedido de Inutilizacao com a "
                                             "mesma faixa de inutilizacao\rA Sefaz já tinha esta "
                                             "faixa inutilizada: ela foi gravada como "
                                             "inutilizada."));
    ++linha;
  }
}

}  // namespace
