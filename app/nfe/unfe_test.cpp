/*
 * Drives the invoice screen TfrmNFe as an operator would and checks the grid, the database rows,
 * the files written and the exact messages shown, with a loopback SEFAZ giving the replies. The
 * screen is built at the first call of Tela(), so rows and replies it must meet on opening have to
 * be in place before that call. Answers to its questions are queued in msgs.Respostas and what it
 * showed gathers in msgs.Exibidas, which tests clear between steps. A derived fixture puts invoice
 * 1 in processing and waits for the background consultation while pumping events.
 */
#include "app/nfe/unfe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/NotaAutorizada.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/preview/TfrmPreview.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TTraducoes.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;
using teste_sefaz::TRespostaSefaz;

namespace {

// Holds no space at either end, so the text before it must end in a space and the text after it
// must begin with one. It is a std::string so that the literals around it can be joined with +.
const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// Builds the reply to a consultation by key. prot and eventos go in as ready XML, protocol first,
// and leave nothing when empty; no argument is escaped, so a reason with markup characters would
// break the message.
std::string RetConsSit(int cStat, const std::string& xMotivo, const std::string& chave,
                       const std::string& prot = "", const std::string& eventos = "") {
  return "<retConsSitNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T11:00:00-03:00</dhRecbto><chNFe>" + chave +
         "</chNFe>" + prot + eventos + "</retConsSitNFe>";
}

// The cancellation of the invoice as SEFAZ registered it (procEventoNFe, status 135).
std::string EventoCancelamento(const TNotaTeste& n) {
  // The Id joins "ID", the event type 110111, the key and the sequence number in two digits, here
  // 01. Two protocols appear and must not be confused: detEvento carries the invoice's own
  // authorisation, retEvento carries 135260000000999, the registration of the event, which tests
  // expect in NF_PROTOCOLO_CANCELAMENTO.
  return "<procEventoNFe " + kNs +
         " versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + n.Chave +
         "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + n.Chave +
         "</chNFe><dhEvento>2026-12-15T10:20:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>Cancelamento</descEvento><nProt>" +
         n.Protocolo +
         "</nProt><xJust>Nota emitida com valores errados</xJust></detEvento></infEvento>"
         "</evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE"
         "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado "
         "a NF-e</xMotivo><chNFe>" +
         n.Chave +
         "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1"
         "</nSeqEvento><dhRegEvento>2026-12-15T10:21:00-03:00</dhRegEvento><nProt>135260000000999"
         "</nProt></infEvento></retEvento></procEventoNFe>";
}

// The text of a PDF and the Code 128 barcode of its first page, as poppler and zbar read them.
std::string TextoPDF(const std::string& pdf) {
  // The final "-" sends the text to standard output, where Saida collects it. pdftotext ends each
  // page with a form feed, which the label test counts to learn the number of pages.
  return teste_rede::Saida({"pdftotext", "-layout", pdf, "-"});
}
// Renders page 1 to a PNG and lets zbar read that image, so the check covers what is drawn and not
// only what the PDF says. Returns an empty string when no image came out.
std::string CodigoDeBarras(const std::string& pdf, const fs::path& pasta) {
  fs::create_directories(pasta);
  teste_rede::Executar(
      {"pdftoppm", "-r", "200", "-f", "1", "-l", "1", "-png", pdf, (pasta / "p").string()});
  std::string imagem;
  // pdftoppm adds the page number to the prefix "p" itself, so the file is looked up by extension.
  // If several PNGs were there the last one listed would win, which is why callers pass a folder
  // of their own.
  for (const auto& e : fs::directory_iterator(pasta))
    if (e.path().extension() == ".png") imagem = e.path().string();
  if (imagem.empty()) return "";
  // Every symbology is switched off and then Code 128 alone is enabled, so another code on the
  // page cannot be returned. --raw leaves out the symbology prefix.
  std::string barras =
      teste_rede::Saida({"zbarimg", "-q", "--raw", "-Sdisable", "-Scode128.enable", imagem});
  while (!barras.empty() && (barras.back() == '\n' || barras.back() == '\r')) barras.pop_back();
  // Without its line ends the text can be compared directly with a key.
  return barras;
}

// Holds the database, the recorded messages and the lazily opened screen of one test. Tests reach
// the grid's rows through dmNFe, after Tela() has been called.
class GerenciamentoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    // the company of the loopback PKI's certificate
    banco.Alterar("EMPRESA", "EMP_ID", 1, {{"EMP_CNPJ", Txt("11222333000181")}});
    // The same CNPJ as in the row, here with punctuation. The document folders checked further
    // down use the digits only: NFe/11222333000181.
    cnpjEmpresa = "11.222.333/0001-81";
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
    // Environment H and the state SP agree with the replies built above, which carry tpAmb 2 and
    // cUF 35.
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_ambiente = 'H', "
                    "config_fk_uf_web_service = (select uf_id from uf where uf_sigla = 'SP') "
                    "where config_fk_empresa = 1",
                    {});
    teste_sefaz::GravarCertificadoNoBanco(*banco.dm, 1);
    // the keys the test rows took by hand are behind the generators
    for (const char* g : {"GEN_NF", "GEN_NF_PRODUTO", "GEN_NF_PAGAMENTO", "GEN_NF_REF"})
      TSQLQuery::Exec(banco.dm->FDConexao,
                      std::string("alter sequence ") + g + " restart with 1000", {});
    banco.CopiaRelatorios();
    // Prints become PDF files in this folder and their paths gather in Written, so a test can
    // count and read them without a printer.
    spool = std::make_shared<TReportSpoolPrintSink>((banco.pasta.Folder() / "spool").string());
    fs::create_directories(spool->Folder);
  }
  void TearDown() override {
    // The screen goes first because it was built on banco.dm and must not outlive what the base
    // class tears down.
    tela.reset();
    // TelasNFe is global and a test may have stored a lambda there that captures its locals by
    // reference; a fresh value keeps that lambda from being called by the next test.
    TelasNFe = TTelasNFe();
    TSefazFixture::TearDown();
  }
  // Returns the same screen on every call within a test. The hooks are set before show(), since
  // opening the screen can start a consultation by itself and that must already go to the loopback
  // addresses.
  TfrmNFe& Tela() {
    if (!tela) {
      tela = std::make_unique<TfrmNFe>(*banco.dm);
      tela->AposConfigurandoZuza = [](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(Sefaz(), z); };
      tela->Danfe.SetPrintSink(spool);
      // straight to the spool; the preview has a test of its own
      tela->Danfe.MostraPreview = false;
      tela->show();
      // Runs what show() queued, so that callers see the screen as it stands after opening.
      QApplication::processEvents();
    }
    return *tela;
  }
  // The ids the grid shows, in order.
  std::vector<int64_t> Ids() {
    std::vector<int64_t> r;
    // Moves the dataset's cursor and leaves it past the last row, so a test that needs a current
    // row has to locate it afterwards. It sees the loaded page only: of 450 matching rows it
    // returns 200.
    TClientDataSet& g = dmNFe->cdsGridNFe;
    for (g.First(); !g.Eof(); g.Next()) r.push_back(g.FieldByName("NF_ID").AsInteger());
    return r;
  }
  // The number is the ID as text. The codes used for emitida in these tests are 0 not issued, 1
  // authorised, 2 cancelled, 4 in processing and 5 denied. Key, protocol and XML are not given,
  // nor are payments.
  void NovaNota(int64_t id, const std::string& emitida, const TDBValue& lancamento,
                const std::string& razao, int64_t empresa = 1) {
    banco.Inserir("NF", {{"NF_ID", Int(id)},
                         {"NF_FK_EMPRESA", Int(empresa)},
                         {"NF_EMITIDA", Txt(emitida)},
                         {"NF_NUMERO", Txt(std::to_string(id))},
                         {"NF_DEST_ID", Int(1)},
                         {"NF_DATA_LANCAMENTO", lancamento},
                         {"NF_DEST_RAZAO_SOCIAL", Txt(razao)},
                         {"NF_NATUREZA_OPERACAO", Txt("VENDA")}});
  }
  // Asks the database and not the grid's dataset, so it shows what was really stored.
  std::string Situacao(int64_t id) {
    std::vector<TFieldDef> defs;
    std::vector<TRow> rows;
    TSQLQuery::Fetch(banco.dm->FDConexao, "select nf_emitida from nf where nf_id = ?",
                     {TDBValue::Integer(id)}, defs, rows);
    // An empty string means the row is gone, which the deletion test relies on.
    return rows.empty() ? "" : rows[0][0].AsString();
  }
  TDBValue Coluna(const std::string& coluna, int64_t id) {
    std::vector<TFieldDef> defs;
    std::vector<TRow> rows;
    // Only the ID is bound. A column name cannot be a parameter, so it becomes part of the SQL
    // text and must be a name written in the test.
    TSQLQuery::Fetch(banco.dm->FDConexao, "select " + coluna + " from nf where nf_id = ?",
                     {TDBValue::Integer(id)}, defs, rows);
    return rows.empty() ? TDBValue() : rows[0][0];
  }
  // The period typed in and "Atualizar" clicked, as the operator filters the grid.
  void Periodo(const QDate& de, const QDate& ate) {
    // A failed ASSERT leaves this function only; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(operador::ExibeAtiva(&Tela()));
    EXPECT_TRUE(operador::DigitaData(Tela().edtDe, de));
    EXPECT_TRUE(operador::DigitaData(Tela().edtAte, ate));
  }
  void Filtra(const QDate& de, const QDate& ate) {
    Periodo(de, ate);
    operador::Clica(Tela().btnAtualizar);
  }
  // The texts since msgs.Exibidas was last cleared, in the order shown. Comparing the whole list
  // also catches a message too many.
  std::vector<std::string> Textos() {
    std::vector<std::string> r;
    for (const auto& m : msgs.Exibidas) r.push_back(m.Texto);
    return r;
  }

  // Declared before tela: members are destroyed in reverse order, so the database would still
  // outlive a screen that TearDown had not released.
  TNFeBanco banco;
  TMensagensGravadas msgs;
  std::unique_ptr<TfrmNFe> tela;
  // Shared with the screen's Danfe, so Written can still be read here after the screen has
  // printed.
  std::shared_ptr<TReportSpoolPrintSink> spool;
};

// ---------------------------------------------------------------------------------------------
// Filters, pages and marks
// ---------------------------------------------------------------------------------------------

TEST_F(GerenciamentoTest, FiltersNarrowTheGridWithBoundValues) {
  // The 10th and the 12th are the two ends of the first case's period, so that case also proves
  // both ends inclusive; the 20th lies outside it.
  const TDBValue d10 = Data(2026, 12, 10), d12 = Data(2026, 12, 12), d20 = Data(2026, 12, 20);
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_DATA_LANCAMENTO", d10}, {"NF_DEST_RAZAO_SOCIAL", Txt("ALFA LTDA")}});
  NovaNota(2, "1", d12, "D'AVILA COMERCIO");
  // Holds ALFA but does not start with it, which separates "contains" from "starts with".
  NovaNota(3, "2", d12, "BETA ALFA SA");
  NovaNota(4, "0", d20, "ALFAMA");
  NovaNota(5, "0", d12, "ALFA OUTRA EMPRESA", 2);  // another company: never shown
  // One row per combination of filters. In "razao_comeca_mantem_periodo" the text "alfa" finds
  // ALFA LTDA whatever the case, BETA ALFA SA does not start with it, and ALFAMA does but is dated
  // the 20th, outside the period: only ID 1 is left. Widening the period and choosing "contains"
  // gives 1, 3 and 4.
  struct TCaso {
    const char* nome;
    // Positions in the two combo boxes, not codes of the database; 0 means no restriction.
    // Reordering the items would change what the cases choose.
    int situacao, pesquisa;
    // Takes effect only when pesquisa is 3 or more; searches by ID or number do not use the radio
    // buttons.
    bool contem;
    const char* texto;
    QDate de, ate;
    // Expected IDs in grid order; an empty list means that nothing may match.
    std::vector<int64_t> ids;
  } casos[] = {
      {"todas_no_periodo", 0, 0, false, "", QDate(2026, 12, 10), QDate(2026, 12, 12), {1, 2, 3}},
      {"emitidas", 2, 0, false, "", QDate(2026, 12, 1), QDate(2026, 12, 31), {2}},
      {"canceladas", 3, 0, false, "", QDate(2026, 12, 1), QDate(2026, 12, 31), {3}},
      {"nao_emitidas", 1, 0, false, "", QDate(2026, 12, 1), QDate(2026, 12, 31), {1, 4}},
      {"id_ignora_periodo", 0, 1, false, "4", QDate(2026, 1, 1), QDate(2026, 1, 2), {4}},
      {"id_de_outra_empresa", 0, 1, false, "5", QDate(2026, 1, 1), QDate(2026, 12, 31), {}},
      {"id_nao_numerico", 0, 1, false, "4 or 1=1", QDate(2026, 1, 1), QDate(2026, 12, 31), {}},
      {"razao_comeca_mantem_periodo",
       0,
       4,
       false,
       "alfa",
       QDate(2026, 12, 10),
       QDate(2026, 12, 12),
       {1}},
      {"razao_contem", 0, 4, true, "ALFA", QDate(2026, 12, 1), QDate(2026, 12, 31), {1, 3, 4}},
      {"aspa_e_um_literal", 0, 4, false, "D'AVILA", QDate(2026, 12, 1), QDate(2026, 12, 31), {2}},
      {"aspa_nao_abre_sql",
       0,
       4,
       false,
       "x' or '1'='1",
       QDate(2026, 12, 1),
       QDate(2026, 12, 31),
       {}},
  };
  // One screen serves all the cases, so each round must set every filter again and not rely on
  // what the last one left.
  TfrmNFe& t = Tela();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // the period first: a search by ID or number locks it
    ASSERT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "Nenhum"));
    Periodo(c.de, c.ate);
    ASSERT_TRUE(operador::EscolheComMouse(t.cbSituacao, t.cbSituacao->itemText(c.situacao)));
    ASSERT_TRUE(operador::EscolheComMouse(t.cbPesquisa, t.cbPesquisa->itemText(c.pesquisa)));
    if (c.pesquisa >= 3) operador::Clica(c.contem ? t.rbContem : t.rbComecaCom);
    if (c.pesquisa != 0) operador::Digita(t.edtPesquisa, QString::fromUtf8(c.texto));
    // a search by ID or number has a button of its own, the period's is locked then
    operador::Clica(c.pesquisa == 1 || c.pesquisa == 2 ? t.btnPesquisar : t.btnAtualizar);
    // front() is evaluated only when the expectation fails, hence never on an empty list.
    EXPECT_TRUE(msgs.Exibidas.empty()) << msgs.Exibidas.front().Texto;
    EXPECT_EQ(Ids(), c.ids);
  }
}

// The page size is 200, so 450 rows on the same day make pages of 200, 200 and 50. Only the first
// and the last page have one of the two buttons locked.
TEST_F(GerenciamentoTest, TheGridReadsOnePageAtATime) {
  // One Firebird block inserts 2 to 450 on the server, which spares 449 round trips. Invoice 1
  // exists already and is moved to the same day below, completing the 450.
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "execute block as declare i integer = 2; begin while (i <= 450) do begin "
                  "insert into nf (nf_id, nf_fk_empresa, nf_emitida, nf_dest_id, "
                  "nf_data_lancamento) values (:i, 1, '0', 1, date '2026-12-12'); i = i + 1; "
                  "end end",
                  {});
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  std::vector<int64_t> ids = Ids();
  ASSERT_EQ(ids.size(), 200u);
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 200);
  EXPECT_TRUE(t.btnProximaPagina->isEnabled());
  EXPECT_FALSE(t.btnPaginaAnterior->isEnabled());
  t.ProximaPagina();
  t.ProximaPagina();
  // Two steps forward lead to the page of index 2, shown as 3, which starts after 2 x 200 rows, at
  // ID 401.
  ids = Ids();
  ASSERT_EQ(ids.size(), 50u);
  EXPECT_EQ(ids.front(), 401);
  EXPECT_FALSE(t.btnProximaPagina->isEnabled());
  EXPECT_EQ(t.lblPagina->text().toStdString(), "Página 3");
  // a click on a column title orders the whole set, not only the page
  t.OrdenaPor("NF_ID");
  // The grid was in ascending ID order, so ordering by that column turns it round and 450 comes
  // first.
  EXPECT_EQ(Ids().front(), 450);
  // Tells a new read of the whole set from a sort of the page in view: the last page also ends in
  // 450, but the index must have gone back to 0.
  EXPECT_EQ(t.Filtro.Pagina, 0);
}

// Three rows stand for three outcomes: 1 is not issued and has a payment, so it is marked; 2 has
// no payment and brings a message; 3 is authorised and is refused without a word.
TEST_F(GerenciamentoTest, OnlyANotIssuedInvoiceWithPaymentsCanBeMarked) {
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_EMITIDA", Txt("0")}, {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  NovaNota(2, "0", Data(2026, 12, 12), "SEM PAGAMENTO");
  NovaNota(3, "1", Data(2026, 12, 12), "AUTORIZADA");
  // With a payment of its own, invoice 3 can be refused only for being authorised.
  banco.Inserir("NF_PAGAMENTO", {{"NFPAG_ID", Int(3)},
                                 {"NFPAG_FK_NF", Int(3)},
                                 {"NFPAG_FORMA_PAGTO", Txt("01")},
                                 {"NFPAG_VALOR_PAGAMENTO", Num("1")}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  const int colMarca = 1;
  msgs.Respostas = {TMsgResposta::mrNao};  // nothing marked: the not-issued filter not taken
  t.btnEmitirClick();
  EXPECT_EQ(t.cbSituacao->currentText().toStdString(), "Todas");
  msgs.Exibidas.clear();
  for (int linha = 0; linha < 3; ++linha) t.gridPrincipalCellClick(linha, colMarca);
  EXPECT_EQ(t.Marcadas(), (std::set<int64_t>{1}));
  // The single message belongs to invoice 2.
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Não é possível selecionar a NF-e!\r\rNão foram geradas informações de pagamentos.\r\r"
            "Para gerar essa informação, \raltere a nota e clique no botão resumo.\r\r"
            "No quadro pagamento\rinforme o tipo de pagamento para NF-e.");
  // the mark shows as a ticked box
  QAbstractItemModel* m = t.gridPrincipal->model();
  EXPECT_EQ(m->data(m->index(0, colMarca), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m->data(m->index(1, colMarca), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // money and dates as the operator reads them, on every row
  EXPECT_EQ(m->data(m->index(0, 4)).toString().toStdString(), "100,00");
  EXPECT_EQ(m->data(m->index(1, 6)).toString().toStdString(), "12/12/2026");
  // the emission screen receives the marked invoices loaded
  std::vector<int64_t> carregadas;
  // Takes the place of the emission screen and notes the rows loaded for it. The lambda holds a
  // reference to a local, which TearDown makes harmless by resetting TelasNFe.
  TelasNFe.Emitir = [&](TfrmNFe&) {
    for (dmNFe->cdsNF.First(); !dmNFe->cdsNF.Eof(); dmNFe->cdsNF.Next())
      carregadas.push_back(dmNFe->cdsNF.FieldByName("NF_ID").AsInteger());
  };
  t.btnEmitirClick();
  EXPECT_EQ(carregadas, (std::vector<int64_t>{1}));
  // The marks are dropped once the emission screen returns, so the next click starts with nothing
  // marked.
  EXPECT_TRUE(t.Marcadas().empty());
  // "Emitir" with nothing marked offers the not-issued invoices, and shows them when taken
  msgs.Exibidas.clear();
  msgs.Respostas = {TMsgResposta::mrSim};
  carregadas.clear();
  operador::Clica(t.btnEmitir);
  // Accepting the offer changes the filter but emits nothing; the operator still has to mark.
  EXPECT_TRUE(carregadas.empty());
  EXPECT_EQ(Textos(), std::vector<std::string>{"Nenhuma nota fiscal não emitida está marcada "
                                               "para emitir.\rDeseja ver as notas não "
                                               "emitidas, para marcar as que vai emitir?"});
  EXPECT_EQ(t.cbSituacao->currentText().toStdString(), "Não Emitidas");
  for (int64_t id : Ids()) EXPECT_EQ(Situacao(id), "0") << id;
  // the filter on: only the marks are missing, and the operator is told where to mark
  msgs.Exibidas.clear();
  operador::Clica(t.btnEmitir);
  EXPECT_EQ(Textos(), std::vector<std::string>{"Nenhuma nota fiscal está marcada para emitir: "
                                               "marque as notas a emitir na coluna "
                                               "\"Selecione\" e clique em \"Emitir\" de novo."});
  EXPECT_TRUE(carregadas.empty());
}

// Each refused status goes through the same steps and must end in the exception with the row
// untouched; status 0 then shows that the same click does delete.
TEST_F(GerenciamentoTest, DeleteRefusesInvoicesSefazKnows) {
  for (const char* s : {"1", "2", "4", "5"}) {
    SCOPED_TRACE(s);
    banco.Alterar("NF", "NF_ID", 1,
                  {{"NF_EMITIDA", Txt(s)}, {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
    TfrmNFe& t = Tela();
    Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
    // Assigned and not appended, so an answer left over from one round cannot pile up into the
    // next.
    msgs.Respostas = {TMsgResposta::mrSim};
    try {
      // The handler is called directly because it reports the refusal by throwing, and Qt does not
      // support exceptions passing through its event delivery, as a mouse click would make them
      // do.
      t.btnExcluirClick();
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(),
                   "Não é possível excluir uma NF-e autorizada, cancelada, denegada ou em "
                   "processamento.");
    }
    EXPECT_EQ(Situacao(1), s);
  }
  banco.Alterar("NF", "NF_ID", 1, {{"NF_EMITIDA", Txt("0")}});
  TfrmNFe& t = Tela();
  // The grid still holds the last status of the loop; reading again brings the 0 just written.
  operador::Clica(t.btnAtualizar);
  msgs.Exibidas.clear();
  msgs.Respostas = {TMsgResposta::mrSim};
  t.btnExcluirClick();
  EXPECT_EQ(Situacao(1), "");
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Deseja realmente excluir a NF-e selecionada?",
                                                "Registro excluído com sucesso!"}));
  EXPECT_TRUE(Ids().empty());
}

// The copy takes over recipient, items, payments and one reference, and starts without number,
// series, key, protocol, XML and emission date.
TEST_F(GerenciamentoTest, CloneCopiesItemsPaymentsAndTheFirstReference) {
  // An authorised source has a key, a protocol and a stored XML, so finding them null in the copy
  // means they were left out on purpose.
  TNotaTeste nota = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  // Quantity 3 differs from the 1 of the item the invoice already has, so the two can be told
  // apart and ordered in the comparison.
  banco.Inserir("NF_PRODUTO", {{"NFPROD_ID", Int(2)},
                               {"NFPROD_FK_PRODUTO", Int(1)},
                               {"NFPROD_FK_NF", Int(1)},
                               {"NFPROD_QUANTIDADE", Num("3")},
                               {"NFPROD_VALOR_TOTAL", Num("30")}});
  banco.Inserir("NF_PAGAMENTO", {{"NFPAG_ID", Int(2)},
                                 {"NFPAG_FK_NF", Int(1)},
                                 {"NFPAG_FORMA_PAGTO", Txt("17")},
                                 {"NFPAG_VALOR_PAGAMENTO", Num("30")}});
  // Only the first row has kChave55; the other two share kChave55b, so the copied key tells which
  // reference was taken.
  for (int i = 1; i <= 3; ++i)
    banco.Inserir("NF_REFERENCIADA",
                  {{"NFREF_ID", Int(i)},
                   {"NFREF_FK_NF", Int(1)},
                   {"NFREF_CHAVE_NFE", Txt(i == 1 ? mensagens::kChave55 : mensagens::kChave55b)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  msgs.Exibidas.clear();
  t.ClonarNotaFiscal1Click();
  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  // SetUp restarted the generators at 1000, above the IDs given by hand, so the highest ID is the
  // copy.
  TSQLQuery::Fetch(banco.dm->FDConexao, "select max(nf_id) from nf", {}, defs, rows);
  const int64_t novo = rows[0][0].AsInteger();
  ASSERT_NE(novo, 1);
  // the operator is told which invoice was made (the period shown does not hold today)
  EXPECT_EQ(Textos(), std::vector<std::string>{
                          "A NF-e ID 1 foi clonada: a nova NF-e é a de ID " + std::to_string(novo) +
                          ", não emitida, lançada hoje. Ela não aparece no filtro atual: filtre "
                          "as não emitidas de hoje para vê-la."});
  // with today in the period, the copy is chosen in the grid
  Filtra(std::min(QDate(2026, 12, 12), HojeDaMaquina()),
         std::max(QDate(2026, 12, 12), HojeDaMaquina()));
  // The period above runs between the 12th and today, whichever comes first, so the source and its
  // copies are loaded whatever the machine's date.
  ASSERT_TRUE(dmNFe->cdsGridNFe.Locate("NF_ID", {Int(1)}));
  // RecNo counts from 1, the rows of the view from 0.
  t.gridPrincipal->selectRow(dmNFe->cdsGridNFe.RecNo() - 1);
  msgs.Exibidas.clear();
  t.ClonarNotaFiscal1Click();
  std::vector<TRow> maior;
  TSQLQuery::Fetch(banco.dm->FDConexao, "select max(nf_id) from nf", {}, defs, maior);
  const int64_t terceira = maior.at(0).at(0).AsInteger();
  EXPECT_EQ(Textos(),
            std::vector<std::string>{"A NF-e ID 1 foi clonada: a nova NF-e é a de ID " +
                                     std::to_string(terceira) + ", não emitida, lançada hoje."});
  // Dataset and view must both stand on the new copy, or the next action of the operator would
  // fall on another invoice.
  EXPECT_EQ(dmNFe->cdsGridNFe.FieldByName("NF_ID").AsInteger(), terceira);
  EXPECT_EQ(t.gridPrincipal->currentIndex().row() + 1, dmNFe->cdsGridNFe.RecNo());
  EXPECT_EQ(Situacao(novo), "0");
  for (const char* c : {"NF_NUMERO", "NF_SERIE", "NF_CHAVE_NFE", "NF_PROTOCOLO_AUTORIZACAO",
                        "NF_XML_AUTORIZADO", "NF_DATA_EMISSAO"}) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(Coluna(c, novo).IsNull());
  }
  EXPECT_EQ(Coluna("NF_VALIDADA", novo).AsString(), "N");
  EXPECT_EQ(Coluna("NF_DEST_RAZAO_SOCIAL", novo).AsString(),
            Coluna("NF_DEST_RAZAO_SOCIAL", 1).AsString());
  // the issuer's day, not the machine's (a machine in UTC is a day ahead after 21:00 in Brazil)
  EXPECT_EQ(Coluna("NF_DATA_LANCAMENTO", novo).AsDateTime(), AgoraDoEmitente().DateOnly());
  // Turns each row read for the copy into one string with "|" after every value, so product 1 with
  // quantity 3 becomes "1|3|" and whole result sets compare as lists. Queries that return several
  // rows need an ORDER BY to be comparable.
  auto linhas = [&](const std::string& sql) {
    std::vector<TFieldDef> d;
    std::vector<TRow> r;
    TSQLQuery::Fetch(banco.dm->FDConexao, sql, {TDBValue::Integer(novo)}, d, r);
    std::vector<std::string> s;
    for (const auto& row : r) {
      std::string l;
      for (const auto& v : row) l += v.AsString() + "|";
      s.push_back(l);
    }
    return s;
  };
  EXPECT_EQ(linhas("select nfprod_fk_produto, nfprod_quantidade from nf_produto where "
                   "nfprod_fk_nf = ? order by nfprod_quantidade"),
            (std::vector<std::string>{"1|1|", "1|3|"}));
  EXPECT_EQ(linhas("select nfpag_forma_pagto, nfpag_valor_pagamento from nf_pagamento where "
                   "nfpag_fk_nf = ? order by nfpag_forma_pagto"),
            (std::vector<std::string>{"01|100|", "17|30|"}));
  EXPECT_EQ(linhas("select nfref_chave_nfe from nf_referenciada where nfref_fk_nf = ?"),
            (std::vector<std::string>{mensagens::kChave55 + "|"}));
  // the source keeps its own rows
  EXPECT_EQ(Situacao(1), "1");
  (void)nota;
}

// ---------------------------------------------------------------------------------------------
// Consultation
// ---------------------------------------------------------------------------------------------

class ConsultaTest : public GerenciamentoTest {
 protected:
  // Invoice 1 in processing: its key and number stored, the signed file in the company's folder.
  TNotaTeste EmProcessamento() {
    // The invoice is signed but not sent, which is the state a run leaves behind when it stops
    // before the answer.
    TNotaTeste n = MontaNotaTeste(banco, Sefaz(), 1);
    // the screen is open already: its opening sweep does not see the invoice
    TfrmNFe& aberta = Tela();
    // Waits at most 600 x 20 ms, 12 seconds, for the opening sweep. Only then does the row get
    // status 4; otherwise the sweep could consult it before the test has set its reply.
    for (int i = 0; i < 600 && aberta.ConsultaEmAndamento(); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    banco.Alterar("NF", "NF_ID", 1,
                  {{"NF_EMITIDA", Txt("4")},
                   {"NF_CHAVE_NFE", Txt(n.Chave)},
                   {"NF_XML_AUTORIZADO", Txt(n.Assinado)},
                   {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
    const fs::path pasta = banco.pasta.Folder() / "NFe" / "11222333000181";
    fs::create_directories(pasta);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the screen looks for it.
    std::ofstream(pasta / ("TEMP-" + n.Chave + "-NF-e.xml"), std::ios::binary) << n.Assinado;
    Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
    return n;
  }
  // SEFAZ answers the consultation of the note with its authorisation 135260000000777.
  void AutorizaNaConsulta(const TNotaTeste& n) {
    // Must run before the consultation starts. The reply carries 100 twice, as the result of the
    // query and inside the protocol, and it is the protocol that gives the number stored.
    Sefaz().Responder(
        "consSitNFe",
        {TRespostaSefaz::ComCorpo(RetConsSit(
            100, "Autorizado o uso da NF-e", n.Chave,
            ProtNFeTeste(n.Chave, 100, "Autorizado o uso da NF-e", "135260000000777", "")))});
  }
  // Waits for the background consultation to end; invoice 1 is then authorised.
  void EsperaAutorizada(TfrmNFe& t) {
    // Events have to be pumped while waiting, because the screen lives on this thread and could
    // not finish otherwise. The limit is 12 seconds.
    for (int i = 0; i < 600 && t.ConsultaEmAndamento(); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Separates a wait that ran out from a consultation that ended; without it the next checks
    // would fail with a misleading cause.
    ASSERT_FALSE(t.ConsultaEmAndamento());
    EXPECT_FALSE(t.pnlAguarde->isVisible());
    EXPECT_EQ(Situacao(1), "1");
    EXPECT_EQ(Coluna("NF_PROTOCOLO_AUTORIZACAO", 1).AsString(), "135260000000777");
  }
};

// The menu entry returns while the consultation is still running, so the waiting panel is checked
// first and the result only after EsperaAutorizada.
TEST_F(ConsultaTest, AnInvoiceInProcessingThatSefazAuthorisedBecomesAuthorised) {
  TNotaTeste n = EmProcessamento();
  AutorizaNaConsulta(n);
  TfrmNFe& t = Tela();
  t.popConsultarNFeClick();
  EXPECT_TRUE(t.pnlAguarde->isVisible());
  EsperaAutorizada(t);
  const std::string xml = Coluna("NF_XML_AUTORIZADO", 1).AsString();
  // The column held the signed text before; now it has to be the signed invoice and its protocol
  // joined in one document valid as procNFe.
  EXPECT_NE(xml.find("<nProt>135260000000777</nProt>"), std::string::npos);
  EXPECT_EQ(mensagens::ErrosXsd(xml, "procNFe_v4.00.xsd"), "");
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Autorizado o uso da NF-e"}));
  // the authorised file beside the documents
  EXPECT_TRUE(
      fs::exists(banco.pasta.Folder() / "NFe" / "11222333000181" / (n.Chave + "-NF-e.xml")));
  // One request only: the consultation is not repeated once the invoice is settled.
  EXPECT_EQ(Sefaz().Requisicoes("consSitNFe").size(), 1u);
}

// Here the row has status 4 before the screen exists, unlike in EmProcessamento, so the opening
// sweep itself has to find it.
TEST_F(ConsultaTest, InvoicesLeftInProcessingAreCompletedWhenTheScreenOpens) {
  // a run died after sending: in processing with the signed text it sent; a copy folder set
  TNotaTeste n = MontaNotaTeste(banco, Sefaz(), 1);
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_EMITIDA", Txt("4")},
                 {"NF_CHAVE_NFE", Txt(n.Chave)},
                 {"NF_TIPO_EMISSAO", Txt("1")},
                 {"NF_XML_AUTORIZADO", Txt(n.Assinado)},
                 {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  const fs::path copias = banco.pasta.Folder() / "copias-xml";
  fs::create_directories(copias);
  banco.Inserir(
      "CONFIGURACAO_COPIA_XML",
      {{"CCXML_ID", Int(1)}, {"CCXML_FK_CONFIG", Int(1)}, {"CCXML_LOCAL", Txt(copias.string())}});
  // The reply has to be ready before Tela(), which starts the consultation.
  AutorizaNaConsulta(n);
  TfrmNFe& t = Tela();
  // Nobody clicked anything: the consultation is already running when the screen has opened.
  EXPECT_TRUE(t.ConsultaEmAndamento());
  EXPECT_TRUE(t.pnlAguarde->isVisible());
  EsperaAutorizada(t);
  const std::string xml = Coluna("NF_XML_AUTORIZADO", 1).AsString();
  EXPECT_EQ(mensagens::ErrosXsd(xml, "procNFe_v4.00.xsd"), "");
  // the emission's outputs: the file beside the documents and its copy
  const fs::path doc = banco.pasta.Folder() / "NFe" / "11222333000181" / (n.Chave + "-NF-e.xml");
  // Read in binary, so the file must equal the stored column byte for byte.
  std::ifstream f(doc, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()),
            xml);
  EXPECT_TRUE(fs::exists(copias / (n.Chave + "-NF-e.xml")));
  // what was settled behind the operator's back is said on the screen
  EXPECT_EQ(Textos(), std::vector<std::string>{"NF-e que estavam em processamento foram "
                                               "resolvidas com a Sefaz:\rID NF: 1  -  NF-e nº 1: "
                                               "autorizada (Autorizado o uso da NF-e)"});
  EXPECT_EQ(Sefaz().Requisicoes("consSitNFe").size(), 1u);
}

TEST_F(ConsultaTest, OnlyWhatSefazSettledChangesAnInvoiceInProcessing) {
  // cStat is the status of the reply, protStat that of the protocol inside it, and 0 means a reply
  // without protocol. Statuses 103 and 105 settle nothing and leave "4"; 302 is a denial and gives
  // "5".
  struct TCaso {
    const char* nome;
    int cStat, protStat;
    const char* situacao;
  } casos[] = {
      {"lote_recebido_103", 103, 103, "4"},
      {"lote_em_processamento_105", 105, 105, "4"},
      {"sem_protocolo", 999, 0, "4"},
      {"denegada_302", 302, 302, "5"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Writes the row again with status 4 and the signed text, so one case does not inherit the
    // result of another.
    TNotaTeste n = EmProcessamento();
    // Only the denial gets a protocol number, as the other replies settle nothing that could be
    // numbered.
    const std::string prot =
        c.protStat ? ProtNFeTeste(n.Chave, c.protStat, "Motivo " + std::to_string(c.protStat),
                                  c.protStat == 302 ? "135260000000888" : "", "")
                   : "";
    Sefaz().Responder("consSitNFe",
                      {TRespostaSefaz::ComCorpo(RetConsSit(c.cStat, "Resposta", n.Chave, prot))});
    msgs.Exibidas.clear();
    // Unlike the menu entry, SetConsulta has finished when it returns, so the row can be checked
    // at once.
    EXPECT_TRUE(Tela().SetConsulta());
    EXPECT_EQ(Situacao(1), c.situacao);
    // Key and number stay whatever the answer, since SEFAZ knows the invoice by them.
    EXPECT_EQ(Coluna("NF_CHAVE_NFE", 1).AsString(), n.Chave);
    EXPECT_EQ(Coluna("NF_NUMERO", 1).AsString(), "1");
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    // a denial is stored as the emission stores it: protocol, XML and the denied file
    const fs::path negada =
        banco.pasta.Folder() / "NFe" / "11222333000181" / (n.Chave + "-Denegada-NF-e.xml");
    // Holds in both directions: the denied file must exist for 302 and must not for the others.
    EXPECT_EQ(fs::exists(negada), c.cStat == 302);
    if (c.cStat == 302) {
      EXPECT_EQ(msgs.Exibidas[0].Texto, "Motivo 302");
      EXPECT_EQ(Coluna("NF_PROTOCOLO_AUTORIZACAO", 1).AsString(), "135260000000888");
      EXPECT_NE(Coluna("NF_XML_AUTORIZADO", 1).AsString().find("<nProt>135260000000888</nProt>"),
                std::string::npos);
      // Removed so that a case placed after this one does not find the file.
      fs::remove(negada);
    } else {
      // the signed text stays for SEFAZ to settle
      EXPECT_EQ(Coluna("NF_XML_AUTORIZADO", 1).AsString(), n.Assinado);
    }
  }
}

// When the consultation finds no invoice under the key, the stored text is sent as it is. Signing
// anew could give another document under the same key.
TEST_F(ConsultaTest, AnInvoiceSefazNeverReceivedGoesAgainWithTheTextStored) {
  // Lets the loopback server keep what it receives, so it can say that it does not know the key,
  // accept the invoice and show it afterwards through Estado().
  Sefaz().Lembrar();
  TNotaTeste n = EmProcessamento();
  // Replaces the hook that Tela() installed, so the loopback addresses must be set here again.
  Tela().AposConfigurandoZuza = [](TZUZaNFe& z) {
    teste_sefaz::ApontarEnderecos(Sefaz(), z);
    // The pause before asking for the result of the batch does nothing here, which keeps the test
    // quick.
    z.WebServices().Retorno().Aguardar = [](unsigned) {};
  };
  msgs.Exibidas.clear();
  EXPECT_TRUE(Tela().SetConsulta());
  // SEFAZ did not know the key: the same signed text went, once, and was authorised
  const auto envios = Sefaz().Requisicoes("enviNFe");
  ASSERT_EQ(envios.size(), 1u);
  // Compares from "<NFe" up to the closing tag, so an XML declaration or the envelope of the batch
  // around the invoice makes no difference.
  std::string nfe = n.Assinado.substr(n.Assinado.find("<NFe"));
  EXPECT_NE(envios[0].Corpo.find(nfe.substr(0, nfe.find("</NFe>"))), std::string::npos);
  const auto sefaz = Sefaz().Estado();
  ASSERT_EQ(sefaz.Notas.count(n.Chave), 1u);
  EXPECT_EQ(Situacao(1), "1");
  // Taken from the server's own record, as it chose the number when it authorised the invoice.
  EXPECT_EQ(Coluna("NF_PROTOCOLO_AUTORIZACAO", 1).AsString(), sefaz.Notas.at(n.Chave).nProt);
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Autorizado o uso da NF-e"}));
}

// The reply says 101 while the protocol inside it still says 100; the registered event beside it
// supplies the protocol and the text of the cancellation.
TEST_F(ConsultaTest, ARegisteredCancellationMakesTheInvoiceCancelled) {
  TNotaTeste n = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  const std::string evento = EventoCancelamento(n);
  Sefaz().Responder(
      "consSitNFe",
      {TRespostaSefaz::ComCorpo(RetConsSit(
          101, "Cancelamento de NF-e homologado", n.Chave,
          ProtNFeTeste(n.Chave, 100, "Autorizado o uso da NF-e", n.Protocolo, ""), evento))});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  EXPECT_TRUE(t.SetConsulta());
  EXPECT_EQ(Situacao(1), "2");
  // The number from retEvento, not the authorisation protocol that detEvento repeats.
  EXPECT_EQ(Coluna("NF_PROTOCOLO_CANCELAMENTO", 1).AsString(), "135260000000999");
  EXPECT_NE(Coluna("NF_XML_CANCELAMENTO", 1).AsString().find("<procEventoNFe"), std::string::npos);
  // The operator reads the reason of the event, not the "Cancelamento de NF-e homologado" of the
  // reply around it.
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Evento registrado e vinculado a NF-e"}));
}

// The database keeps the authorised XML, so a lost file can be made again from it without asking
// SEFAZ.
TEST_F(GerenciamentoTest, TheMissingXmlFileOfAnAuthorisedInvoiceIsWrittenWhenTheScreenOpens) {
  TNotaTeste n = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  const fs::path arquivo =
      banco.pasta.Folder() / "NFe" / "11222333000181" / (n.Chave + "-NF-e.xml");
  fs::remove(arquivo);
  // Called for its effect alone. The file and the message are checked right after, so the work
  // must be done by the time Tela() returns.
  Tela();
  EXPECT_EQ(Textos(), std::vector<std::string>{"ID NF: 1  -  O XML da NF-e, que faltava, foi "
                                               "gravado novamente em \"" +
                                               arquivo.string() + "\"."});
  std::ifstream f(arquivo, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()),
            n.Autorizado);
}

TEST_F(GerenciamentoTest, ANewNumberIsGivenOnlyWhenTheOperatorAsks) {
  // k is the invoice's own key, outra the one that SEFAZ named as holder of the same number.
  const std::string k = mensagens::kChave55, outra = mensagens::kChave55b;
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_EMITIDA", Txt("0")},
                 {"NF_NUMERO", Txt("123")},
                 {"NF_SERIE", Txt("1")},
                 {"NF_CHAVE_NFE", Txt(k)},
                 {"NF_CHAVE_CONFLITO", Txt(outra)},
                 {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  NovaNota(2, "1", Data(2026, 12, 12), "AUTORIZADA");
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  ASSERT_TRUE(dmNFe->cdsGridNFe.Locate("NF_ID", {Int(2)}));
  // Called by hand so that the menu entries follow the row just located.
  dmNFe->dsGridNFeDataChange();
  EXPECT_FALSE(t.NovaNumeracaoNFe1->isEnabled()) << "an authorised invoice keeps its number";
  ASSERT_TRUE(dmNFe->cdsGridNFe.Locate("NF_ID", {Int(1)}));
  dmNFe->dsGridNFeDataChange();
  EXPECT_TRUE(t.NovaNumeracaoNFe1->isEnabled());
  // The question names the number, the series and both keys, so the operator sees what will be
  // given up. \r is the line break inside messages.
  const std::string pergunta =
      "A Sefaz informou que o número 123 já é da NF-e de chave " + outra +
      ".\rA NF-e ID 1 deixará o número 123 da série 1 e a chave " + k +
      " e receberá nova numeração na próxima emissão.\r\rDeseja continuar?";
  // No: nothing changes
  msgs.Exibidas.clear();
  // No answer is queued, and the test counts on that not being taken as a Yes.
  t.NovaNumeracaoNFe1->trigger();
  EXPECT_EQ(Textos(), std::vector<std::string>{pergunta});
  EXPECT_EQ(Coluna("NF_NUMERO", 1).AsString(), "123");
  // Yes: number, series, key and the conflict go; the next emission numbers it anew
  msgs.Exibidas.clear();
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  t.NovaNumeracaoNFe1->trigger();
  EXPECT_EQ(Textos(), (std::vector<std::string>{
                          pergunta, "A NF-e receberá nova numeração na próxima emissão."}));
  // All four must go together: a number or key left behind would tie the invoice to the numbering
  // it is giving up.
  for (const char* c : {"NF_NUMERO", "NF_SERIE", "NF_CHAVE_NFE", "NF_CHAVE_CONFLITO"})
    EXPECT_TRUE(Coluna(c, 1).IsNull()) << c;
  // Still not issued, so it can be emitted again.
  EXPECT_EQ(Situacao(1), "0");
}

// ---------------------------------------------------------------------------------------------
// Printing, files and e-mail
// ---------------------------------------------------------------------------------------------

TEST_F(GerenciamentoTest, TheDanfePdfOfAGridRowIsReadableAndItsBarcodeDecodes) {
  TNotaTeste n = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  // the operator's documents folder, as the desktop names it
  const fs::path documentos = banco.pasta.Folder() / "Documentos";
  fs::create_directories(banco.pasta.Folder() / "config");
  std::ofstream(banco.pasta.Folder() / "config" / "user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=\"" << documentos.string() << "\"\n";
  // Qt reads the documents folder from user-dirs.dirs under this path. The variable belongs to the
  // whole process, so it is removed again as soon as the dialog is done.
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((banco.pasta.Folder() / "config").string()));
  // The dialog is answered by the label of its button, "Salvar", so Qt's own texts must be
  // translated first.
  ASSERT_TRUE(CarregaTraducoesQt());
  const std::string pdf = (documentos / (n.Chave + "-NFe.pdf")).string();
  TRespostasDialogos dialogos;
  dialogos.Respostas = {"Salvar"};
  std::string titulo, filtro, pasta, nome;
  // Runs while the dialog is open. What it shows is copied into strings and compared later,
  // because an ASSERT in here leaves only the lambda and the dialog does not outlast the call.
  dialogos.AoExibir = [&](QDialog& d) {
    auto* f = qobject_cast<QFileDialog*>(&d);
    ASSERT_NE(f, nullptr);
    titulo = f->windowTitle().toStdString();
    filtro = f->selectedNameFilter().toStdString();
    pasta = f->directory().absolutePath().toStdString();
    // "fileNameEdit" is the object name of the name field in Qt's own file dialog; a native dialog
    // would have no such child.
    QLineEdit* e = f->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(e, nullptr);
    nome = e->text().toStdString();
  };
  // right button on the row, "Salvar Danfe", the proposed name kept: "Salvar"
  QTableView& g = *t.gridPrincipal;
  ASSERT_TRUE(operador::ExibeAtiva(&t));
  // A point in the first row. It falls in the mark column, but an authorised invoice takes no mark
  // and brings no message, so the click only selects.
  const QPoint ponto = g.visualRect(g.model()->index(0, 1)).center();
  QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
  ASSERT_TRUE(operador::EscolheNoMenuDeContexto(g.viewport(), ponto, t.popGrid, t.SalvarDanfe1));
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(dialogos.Falhas.empty()) << dialogos.Falhas.front();
  EXPECT_EQ(titulo, "Salvar DANFE em PDF");
  EXPECT_EQ(filtro, "Arquivo PDF (*.pdf)");
  EXPECT_EQ(pasta, documentos.string());
  EXPECT_EQ(nome, n.Chave + "-NFe.pdf");
  ASSERT_TRUE(fs::exists(pdf)) << t.Danfe.ArquivoPDF();
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Arquivo salvo com sucesso!"}));
  const std::string texto = TextoPDF(pdf);
  EXPECT_NE(texto.find("DANFE"), std::string::npos) << texto;
  EXPECT_NE(texto.find("EMPRESA TESTE LTDA"), std::string::npos);
  EXPECT_NE(texto.find(n.Protocolo), std::string::npos);
  EXPECT_EQ(CodigoDeBarras(pdf, banco.pasta.Folder() / "saida"), n.Chave);

  // "Danfe" prints the same through the printer; a cancelled invoice prints its event
  t.Danfe1Click();
  // SetUp's spool gets this print directly, since Tela() switched the preview off.
  EXPECT_EQ(spool->Written.size(), 1u);
}

// "Danfe" opens the preview: the first page is drawn (the key's barcode stands where the page
// has it), and "Salvar PDF" writes the DANFE shown.
TEST_F(GerenciamentoTest, TheDanfeOfAGridRowOpensInThePreview) {
  TNotaTeste n = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  // Tela() turns the preview off for the other tests, so this one has to ask for it.
  t.Danfe.MostraPreview = true;
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  InstalaPreviewRelatorios();
  // The handlers are global. The destructor removes them however the test ends, also when an
  // ASSERT leaves it early, so later tests print to the spool again.
  struct TSemPrevia {
    ~TSemPrevia() {
      SetReportPreviewHandler(nullptr);
      SetReportPrintSetupHandler(nullptr);
    }
  } semPrevia;
  TRespostasDialogos dialogos;
  const std::string pdf = (banco.pasta.Folder() / "previa.pdf").string();
  bool visto = false;
  // The preview is modal, so its checks run in this callback while Danfe1Click is still waiting;
  // "Fechar" then closes it.
  dialogos.AoExibir = [&](QDialog& d) {
    auto* f = dynamic_cast<TfrmPreview*>(&d);
    ASSERT_NE(f, nullptr) << d.windowTitle().toStdString();
    visto = true;
    ASSERT_TRUE(operador::ExibeAtiva(f));
    // where the page's barcode stands, as a share of the paper
    const TReportPreparedPage& pg = f->Relatorio().PreparedPage(0);
    // The margins are added because item positions are relative to the printable area. With a
    // margin of 10, X of 90 and paper 200 wide the share is (10 + 90) / 200 = 0.5, which holds at
    // any zoom.
    QRectF barras;
    for (const auto& it : pg.Items)
      if (it.Kind == TReportPreparedItem::TKind::ikBarcode) {
        barras =
            QRectF((pg.LeftMargin + it.X) / pg.PaperWidth, (pg.TopMargin + it.Y) / pg.PaperHeight,
                   it.W / pg.PaperWidth, it.H / pg.PaperHeight);
        break;
      }
    // A page without a barcode would leave an empty rectangle and nothing to measure, so it fails
    // here with a clear cause.
    ASSERT_FALSE(barras.isEmpty());
    // the page is the white of the view; its barcode's place, well inside, is half dark
    double escuro = 0;
    // Drawing can come some time after the window is shown, so the view is grabbed and measured
    // again until the bars appear or 5 seconds have passed.
    const bool desenhado = QTest::qWaitFor(
        [&] {
          const QImage img = f->vista->viewport()->grab().toImage();
          // Grows into the box around all nearly white pixels, which is the sheet as long as the
          // area around it is darker.
          QRect pagina;
          for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
              if (qGray(img.pixel(x, y)) > 250) pagina |= QRect(x, y, 1, 1);
          // Under 100 pixels of width there is no page in view yet; returning false tries again.
          if (pagina.width() < 100) return false;
          // Turns the shares back into pixels of the grabbed image: a page that starts at 50 and
          // is 800 wide puts a share of 0.5 at 50 + 400 = 450.
          const QRect r(pagina.x() + int(barras.x() * pagina.width()),
                        pagina.y() + int(barras.y() * pagina.height()),
                        int(barras.width() * pagina.width()),
                        int(barras.height() * pagina.height()));
          // Leaves out a quarter of the height above and below and 2 pixels at the sides, so
          // rounding or a neighbouring text does not count as bars.
          int n = 0, total = 0;
          for (int y = r.top() + r.height() / 4; y < r.bottom() - r.height() / 4; ++y)
            for (int x = r.left() + 2; x < r.right() - 2; ++x, ++total)
              if (qGray(img.pixel(x, y)) < 128) ++n;
          // When the place is too small to sample, total is 0 and the division is avoided.
          escuro = total ? double(n) / total : 0;
          // Bars cover about half of the area; a quarter leaves room for the blurring of a reduced
          // page and is still far from blank paper.
          return escuro > 0.25;
        },
        5000);
    EXPECT_TRUE(desenhado) << "the barcode is not drawn: " << escuro;
    // With this variable set to a folder, a picture of the preview is saved there for a person to
    // look at; the result of the test does not depend on it.
    if (const char* c = std::getenv("TESSALY_CAPTURAS"))
      f->grab().save(QString::fromStdString(std::string(c) + "/previa_danfe.png"));
    // Gives the path straight to the save button, so no second dialog opens on top of the preview.
    f->PerguntaArquivo = [&](const std::string&) { return pdf; };
    operador::Clica(f->btnSalvar);
  };
  dialogos.Respostas = {"Fechar"};
  t.Danfe1Click();
  // Proves that the callback reached the preview; had no dialog opened, its checks would have been
  // skipped without a failure.
  ASSERT_TRUE(visto);
  EXPECT_TRUE(dialogos.Falhas.empty());
  // Looking and saving must not print.
  EXPECT_TRUE(spool->Written.empty());
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Arquivo salvo com sucesso!"}));
  const std::string texto = TextoPDF(pdf);
  EXPECT_NE(texto.find(n.Protocolo), std::string::npos) << texto;
  EXPECT_EQ(CodigoDeBarras(pdf, banco.pasta.Folder() / "previa"), n.Chave);
}

// The first three commands do nothing, and say nothing, for an invoice that is not authorised. The
// mirror does print, with values of its own that may live only as long as the print.
TEST_F(GerenciamentoTest, DanfeOfAnInvoiceNotAuthorisedPrintsNothingAndTheMirrorLeavesNoTrace) {
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_EMITIDA", Txt("0")},
                 {"NF_NUMERO", Txt("")},
                 {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  t.Danfe1Click();
  t.PerguntaArquivoPDF = [](const std::string&) -> std::string {
    ADD_FAILURE() << "no file for an invoice not authorised";
    return "";
  };
  t.SalvarDanfe1Click();
  t.SalvarCancelamentoPDF1Click();
  EXPECT_TRUE(spool->Written.empty());
  EXPECT_TRUE(msgs.Exibidas.empty());

  t.EspelhodaNota1Click();
  ASSERT_EQ(spool->Written.size(), 1u);
  const std::string texto = teste_rede::Saida({"pdftotext", "-layout", spool->Written[0], "-"});
  EXPECT_NE(texto.find("FULANO DE TAL"), std::string::npos) << texto;
  // the mirror's number 0 and production environment never reach the database
  EXPECT_EQ(dmNFe->cdsNF.ChangeCount(), 0);
  // Still the empty text the test stored, not the 0 used for printing.
  EXPECT_EQ(Coluna("NF_NUMERO", 1).AsString(), "");
  EXPECT_EQ(Coluna("NF_AMBIENTE", 1).AsString(), "H");
  // An edit without changes followed by ApplyUpdates would write whatever the mirror had left in
  // the record, so the environment is read once more afterwards.
  dmNFe->cdsNF.Edit();
  dmNFe->cdsNF.Post();
  EXPECT_EQ(dmNFe->cdsNF.ApplyUpdates(0), 0);
  EXPECT_EQ(Coluna("NF_AMBIENTE", 1).AsString(), "H");
  // rfind with position 0 looks at the start of the name only and gives 0 for a match, so this
  // refuses any file whose name begins with TEMP-.
  for (const auto& e : fs::recursive_directory_iterator(banco.pasta.Folder() / "NFe"))
    EXPECT_NE(e.path().filename().string().rfind("TEMP-", 0), 0u) << e.path();
}

TEST_F(GerenciamentoTest, TheEmailProgramGetsItsArgumentsAndAFailedStartIsReported) {
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_EMITIDA", Txt("1")}, {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  t.EnviarXMLporEMail1Click();
  // The program is not in the folder yet, so the first attempt has to end in a message and not in
  // silence.
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Não foi possível iniciar o programa de envio de e-mail (Lumeport): ele não foi "
            "encontrado na pasta \"" +
                TacUtils::PathEXE() + "\".");
  const fs::path prog = banco.pasta.Folder() / "Lumeport";
  const fs::path out = banco.pasta.Folder() / "args.txt";
  {
    // The inner block closes the script before it is started; Linux refuses to run a file that is
    // still open for writing.
    std::ofstream f(prog);
    // The script prints each argument in brackets on a line of its own, so an empty or split one
    // would show. It writes to a .tmp name and renames it, so the final file appears only when
    // complete.
    f << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" << out.string() << ".tmp\"\n"
      << "mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  }
  fs::permissions(prog, fs::perms::owner_all);
  msgs.Exibidas.clear();
  t.EnviarXMLporEMail1Click();
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Sucesso...\rRequisição para envio de e-mail.");
  // The message comes without waiting for the program, so its output is awaited for up to 100 x 50
  // ms, 5 seconds.
  for (int i = 0; i < 100 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(args, "[1]\n[1]\n[-]\n[FALSE]\n");
}

TEST_F(GerenciamentoTest, SavedXmlIsTheStoredTextUnchanged) {
  TNotaTeste n = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  const std::string arq = (banco.pasta.Folder() / "nota.xml").string();
  std::string proposto;
  // Replaces the save dialog: it receives the proposed name, which here has no extension, and
  // returns the path to write.
  t.PerguntaArquivo = [&](const std::string& p) {
    proposto = p;
    return arq;
  };
  t.SalvarXML1Click();
  EXPECT_EQ(proposto, n.Chave + "-NFe");
  std::ifstream in(arq, std::ios::binary);
  std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Any change to the text, even in white space, could invalidate the signature, so the file must
  // be identical to what was stored.
  EXPECT_EQ(texto, n.Autorizado);
}

// "Danfe Simplificado": the label of an authorised invoice, its barcode the key; a cancelled
// invoice has none.
TEST_F(GerenciamentoTest, TheSimplifiedDanfeIsTheLabelOfAnAuthorisedInvoice) {
  TNotaTeste n = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  banco.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  ASSERT_TRUE(t.Etiqueta1->isEnabled());
  t.Etiqueta1->trigger();
  EXPECT_EQ(Textos(), std::vector<std::string>{});
  ASSERT_EQ(spool->Written.size(), 1u);
  const std::string texto = TextoPDF(spool->Written[0]);
  EXPECT_NE(texto.find("DANFE SIMPLIFICADO - ETIQUETA"), std::string::npos) << texto;
  // One form feed means one page; a label that overflowed would give two.
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\f'), 1) << "one label, one page: " << texto;
  EXPECT_NE(texto.find("EMPRESA TESTE LTDA"), std::string::npos) << texto;
  EXPECT_EQ(CodigoDeBarras(spool->Written[0], banco.pasta.Folder() / "etiqueta"), n.Chave);

  // Changed behind the screen's back, so the grid has to be read again before the menu can follow
  // the new status.
  banco.Alterar("NF", "NF_ID", 1, {{"NF_EMITIDA", Txt("2")}});
  operador::Clica(t.btnAtualizar);
  EXPECT_FALSE(t.Etiqueta1->isEnabled());
  // Goes past the disabled entry straight to the handler, which must refuse by itself: the count
  // of prints stays at 1.
  t.Etiqueta1Click();
  EXPECT_EQ(spool->Written.size(), 1u);
}

// A cancelled invoice: "Danfe" prints its cancellation event, not the DANFE; "Salvar XML
// Cancelado" saves the stored event unchanged under the key's name.
TEST_F(GerenciamentoTest, ACancelledInvoicePrintsItsEventAndSavesItsCancellationXml) {
  TNotaTeste n = AutorizaNotaNoBanco(banco, Sefaz(), 1);
  const std::string evento = EventoCancelamento(n);
  // Sets the status and the event by hand, which leaves the authorised XML in place; the DANFE
  // saved further down comes from the same invoice.
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_EMITIDA", Txt("2")},
                 {"NF_XML_CANCELAMENTO", Txt(evento)},
                 {"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  ASSERT_TRUE(t.Danfe1->isEnabled());
  t.Danfe1->trigger();
  EXPECT_EQ(Textos(), std::vector<std::string>{});
  ASSERT_EQ(spool->Written.size(), 1u);
  const std::string texto = TextoPDF(spool->Written[0]);
  EXPECT_NE(texto.find("Nota emitida com valores errados"), std::string::npos) << texto;
  // The protocol of the event's registration, as retEvento has it.
  EXPECT_NE(texto.find("135260000000999"), std::string::npos) << texto;
  // The word is missing from the event's report, so this shows which of the two reports was
  // printed.
  EXPECT_EQ(texto.find("DANFE"), std::string::npos) << texto;

  ASSERT_TRUE(t.SalvarXMLCancelado1->isEnabled());
  const std::string arq = (banco.pasta.Folder() / "cancelada.xml").string();
  std::string proposto;
  t.PerguntaArquivo = [&](const std::string& p) {
    proposto = p;
    return arq;
  };
  t.SalvarXMLCancelado1->trigger();
  // The suffix keeps this file apart from the authorised XML, whose proposed name ends in "-NFe".
  EXPECT_EQ(proposto, n.Chave + "-NFe_Canc");
  std::ifstream in(arq, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            evento);
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Arquivo salvo com sucesso!"}));

  // "Salvar Danfe" saves its DANFE; the event's print has an entry of its own
  t.PerguntaArquivoPDF = [&](const std::string& p) {
    // Keeps the last proposed name and accepts it inside the test's folder; both PDF commands
    // below go through this hook, so proposto has to be read before the next one runs.
    proposto = p;
    return (banco.pasta.Folder() / (p + "")).string();
  };
  ASSERT_TRUE(t.SalvarDanfe1->isEnabled());
  t.SalvarDanfe1->trigger();
  EXPECT_EQ(proposto, n.Chave + "-NFe.pdf");
  const std::string danfe = TextoPDF((banco.pasta.Folder() / proposto).string());
  EXPECT_NE(danfe.find("DANFE"), std::string::npos) << danfe;
  EXPECT_NE(danfe.find(n.Protocolo), std::string::npos) << danfe;
  ASSERT_TRUE(t.SalvarCancelamentoPDF1->isEnabled());
  t.SalvarCancelamentoPDF1->trigger();
  EXPECT_EQ(proposto, n.Chave + "-NFe_Canc.pdf");
  const std::string canc = TextoPDF((banco.pasta.Folder() / proposto).string());
  EXPECT_NE(canc.find("Nota emitida com valores errados"), std::string::npos) << canc;
  EXPECT_EQ(canc.find("DANFE"), std::string::npos) << canc;
}

// "Copiar Conteúdo da Coluna": the operator clicks a cell, opens the grid's menu with the right
// button and chooses the entry; the clipboard holds the cell's text as the grid shows it.
TEST_F(GerenciamentoTest, CopyColumnPutsTheClickedCellsTextOnTheClipboard) {
  // 1654.6 needs a thousands separator and a second decimal, so "1.654,60" on the clipboard proves
  // that the displayed text was copied and not the raw value.
  banco.Alterar("NF", "NF_ID", 1,
                {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}, {"NF_VALOR_TOTAL_NF", Num("1654.6")}});
  TfrmNFe& t = Tela();
  Filtra(QDate(2026, 12, 12), QDate(2026, 12, 12));
  QTableView& g = *t.gridPrincipal;
  for (const auto& [titulo, esperado] :
       {std::pair<std::string, std::string>{"Valor Total da NF-e", "1.654,60"},
        {"Razão Social", "FULANO DE TAL"}}) {
    SCOPED_TRACE(titulo);
    // The column is found by its title, so the test does not depend on the order of the columns;
    // -1 means the title is not there.
    int coluna = -1;
    for (int c = 0; c < g.model()->columnCount(); ++c)
      if (g.model()->headerData(c, Qt::Horizontal).toString().toStdString() == titulo) coluna = c;
    ASSERT_GE(coluna, 0);
    const QModelIndex celula = g.model()->index(0, coluna);
    // A cell outside the visible part has a rectangle that no click can reach, so it is scrolled
    // into view before its position is taken.
    g.scrollTo(celula);
    const QPoint ponto = g.visualRect(celula).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
    ASSERT_TRUE(operador::EscolheNoMenuDeContexto(g.viewport(), ponto, t.popGrid,
                                                  t.CopiarConteudodaColuna1));
    EXPECT_FALSE(t.popGrid->isVisible());
    // Each round expects a different text, so what the first copy left on the clipboard cannot
    // pass for the second.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), esperado);
  }
}

}  // namespace
