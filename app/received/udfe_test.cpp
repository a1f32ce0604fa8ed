// The received-documents screens driven as an operator drives them, on a seeded database: the
// list's filters, the marks, "Salvar XML", the print hand-off, the manifest events against the
// loopback SEFAZ (the CT-e disagreement there too, and through a stand-in service where only the
// screen's handling is checked), the event list and the distribution run.
#undef emit
#include "app/received/udfe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#undef emit
#include "app/core/ContextoTrabalho.h"
#include "app/core/TfrmMensagemErroDFe.h"
#include "app/core/acClassUsuario.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "app/received/TConsultaDistribuicaoDFe.h"
#include "app/received/testsupport/ConsultaBanco.h"
#include "app/received/testsupport/DocumentosTeste.h"
#include "app/received/uEventos.h"
#include "app/received/uconsultadfe.h"
#include "app/received/udmdfe.h"
#include "app/received/uenviaevento.h"
#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/component/testsupport/CTeEventosFixtures.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/DateTime.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/testsupport/RelogioMarcado.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

namespace fs = std::filesystem;
using teste_sefaz::TDistribuicaoSefaz;
using teste_sefaz::TRespostaSefaz;
using teste_tela::Espera;

// The issuer's number goes both into the keys that Chave makes and into the CNPJ columns and XML
// of the seeds, so a row, its key and its document agree.
const std::string kEmitente = "11222333000181";
const std::string kTransportadora = "44555666000172";

// An access key of model `modelo`: CT-e of the carrier, NF-e of the supplier.
std::string Chave(const std::string& modelo, int numero) {
  // The issuer in the key follows the model: "57" takes the carrier's number and any other value
  // the supplier's, so Chave("55", 3) and Chave("57", 3) are different documents although their
  // number is the same.
  return teste_recebidos::Chave(modelo, modelo == "57" ? kTransportadora : kEmitente, numero);
}

// The key stands in two places, after "NFe" in the Id and alone in chNFe, and both come from the
// argument. The text starts at nfeProc without an XML declaration; the download test expects the
// stored copy to be this text with the declaration put in front.
std::string ProcNFe(const std::string& chave) {
  return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
         "Id=\"NFe" +
         chave +
         "\" versao=\"4.00\"><ide><cUF>35</cUF><mod>55</mod><serie>1</serie><dhEmi>"
         "2026-12-13T08:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>" +
         kEmitente +
         "</CNPJ><xNome>Industria Exemplo</xNome></emit><total><ICMSTot><vNF>510.25</vNF>"
         "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
         "<chNFe>" +
         chave +
         "</chNFe><nProt>135260000000002</nProt><cStat>100</cStat><xMotivo>Autorizado"
         "</xMotivo></infProt></protNFe></nfeProc>";
}

// The CT-e event service as a test sees it: records each event and answers from a list.
struct TEventoCTeFalso : IEventoCTe {
  // Both members are static because the screen gets its service from the NovoEventoCTe factory and
  // the test never holds that object. SetUp puts them back to an empty list and 135, or a test
  // would find the events of the one before.
  static inline std::vector<TDesacordoCTe> Recebidos;
  static inline int Resposta = 135;
  void EnviarDesacordo(TZUZaNFe&, const TDesacordoCTe& e, int& cStat,
                       std::string& xMotivo) override {
    // The event is copied into the list, so it can be examined after the screen that built it is
    // gone. The reason is made from the code: with Resposta = 134 the caller gets cStat 134 and
    // "Resultado 134".
    Recebidos.push_back(e);
    cStat = Resposta;
    xMotivo = "Resultado " + std::to_string(Resposta);
  }
};

// Fixture of the screen tests. One loopback SEFAZ serves the whole suite, while the database, the
// schema folder, the user and the recorded messages are made again for each test. A test seeds
// rows, opens the screen with Abre, works it by clicks and keys, and then compares the list, the
// messages, the requests received and the tables.
class TelasDFe : public ::testing::Test {
 protected:
  // The server is made once for the suite and shared through a static pointer. Tests therefore
  // have to queue their own replies and can't rely on an untouched server, which is why SetUp
  // clears it.
  static void SetUpTestSuite() { FSefaz = new teste_sefaz::TSefazTeste(); }
  static void TearDownTestSuite() {
    delete FSefaz;
    FSefaz = nullptr;
  }
  void SetUp() override {
    // Tests compare exact request counts, such as 20 events or 4 distribution queries, so nothing
    // from an earlier test may remain on the shared server.
    FSefaz->Limpar();
    // The company's name and trade name come back in the title that the query and event screens
    // show, "Empresa ativa: [ EMPRESA TESTE LTDA ] | [ TESTE ]".
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
    // Kept with its punctuation on purpose for the checks: the events must carry the bare digits,
    // 12345678000195.
    cnpjEmpresa = "12.345.678/0001-95";
    ufEmpresa = "SP";
    // Id 3 is used again later: the layout file of the grid ends in "_3" and
    // dfe_usuario_manifestou records user 3 for each event.
    banco.Inserir("USUARIO", {{"USU_ID", Int(3)},
                              {"USU_LOGIN", Txt("OPERADOR")},
                              {"USU_NOME", Txt("OPERADOR")},
                              {"USU_STATUS", Txt("A")}});
    usuarioLogado = std::make_unique<TacUsuario>(banco.dm->FDConexao, "3");
    // The environment "H" is what the tests expect to see sent as tpAmb 2 and as Producao false.
    banco.Alterar("CONFIGURACAO_SISTEMA", "CONFIG_FK_EMPRESA", 1,
                  {{"CONFIG_AMBIENTE_MANIFESTO", Txt("H")},
                   {"CONFIG_AUTO_CIENCIA", Txt("N")},
                   {"CONFIG_SSLTYPE", Txt("5")},
                   {"CONFIG_FK_UF_WEB_SERVICE", Int(26)}});
    teste_sefaz::GravarCertificadoNoBanco(*banco.dm, 1);
    // The schema folder of each test holds links to the source tree, one per document type. A test
    // can take away "NFe" to provoke a refused set-up: fs::remove deletes the link and leaves the
    // real folder untouched.
    const fs::path schemas = banco.pasta.Folder() / "Schemas";
    fs::create_directories(schemas);
    for (const char* s : {"NFe", "CTe"})
      fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Schemas" / s, schemas / s);
    // The factory is a global, so it is installed again for each test. The real service that the
    // signed-disagreement test puts in its place thus lasts for that test alone.
    NovoEventoCTe = [] { return std::unique_ptr<IEventoCTe>(new TEventoCTeFalso); };
    TEventoCTeFalso::Recebidos.clear();
    TEventoCTeFalso::Resposta = 135;
  }
  void TearDown() override {
    // Counterpart of the call in Abre's CT-e hook. The setting belongs to the class and not to an
    // object, so it would outlast the test that made it.
    TDFeSSLHttpClass::DefinirArquivoCA("");
    // The user was built on the connection of banco, and banco is destroyed after TearDown,
    // together with the fixture. The global must let go of it before that.
    usuarioLogado.reset();
  }

  // A received document of company 1 whose key is made from its id.
  void Seed(int id, const std::string& tipo = "N", const std::string& manifesto = "S",
            const std::string& consulta = "2026-12-10", const std::string& emissao = "2026-12-01",
            const std::string& razao = "Fornecedor Exemplo", const std::string& tomador = "N") {
    // Type "C" gives a model 57 key and any other type a model 55 key. The id doubles as the
    // document number, so a test can work out the key of row 30 as Chave("57", 30) without reading
    // the table.
    const std::string chave = Chave(tipo == "C" ? "57" : "55", id);
    // The values follow the column order, with the issue date before the registration date, while
    // the parameters of Seed have them the other way round. The number is the nine digits from
    // offset 25 of the key, so id 30 gives "000000030". The value is 1234.5 in each row, which
    // makes rows tie when sorted by it.
    Exec(
        "insert into dfe_manifesto (dfe_id, dfe_fk_empresa, dfe_numero, dfe_serie, dfe_chave, "
        "dfe_data_emissao, dfe_data_consulta, dfe_valor, dfe_situacao_documento, "
        "dfe_situacao_manifesto, dfe_cnpj_emitente, dfe_razao_emitente, dfe_tipo_documento, "
        "dfe_tomador_cte) values (?, 1, ?, '001', ?, ?, ?, 1234.5, 'R', ?, ?, ?, ?, ?)",
        {Int(id), Txt(chave.substr(25, 9)), Txt(chave), Txt(emissao), Txt(consulta), Txt(manifesto),
         Txt(tipo == "C" ? kTransportadora : kEmitente), Txt(razao), Txt(tipo), Txt(tomador)});
  }
  void Exec(const std::string& sql, const std::vector<TDBValue>& v = {}) {
    TSQLQuery::Exec(banco.dm->FDConexao, sql, v);
  }
  // The result is one text with "|" between fields and a line feed after each row, for example
  // "1|C\n5|C\n"; a query that yields a single value still ends in "\n".
  std::string Valor(const std::string& sql) { return Linhas(banco.dm->FDConexao, sql); }

  // The screen shown with the period set to December 1 to 11, 2026, and its first list read.
  std::unique_ptr<TfrmDFe> Abre() {
    auto f = std::make_unique<TfrmDFe>(*banco.dm);
    // Set before the screen is shown, so that the runs started from it go to the loopback server.
    // The screen also hands this hook to the event and query screens it opens, so one place
    // adjusts them all.
    f->PreparaRun = [](TConsultaDistribuicaoDFe& run) {
      // The pauses of the run are replaced by nothing and the interval is zero, so the tests don't
      // sit through waits meant for the real service.
      run.Esperar = [](int) {};
      run.IntervaloCiencia = 0;
      run.AposConfigurarNFe = [](TZUZaNFe& z) {
        teste_sefaz::ApontarEnderecos(*FSefaz, z);
        // One attempt per request keeps replies and requests in step. With retries, a dropped
        // connection would use up the reply queued for the next document, and counts such as 20
        // requests for 20 rows would no longer hold.
        z.Configuracoes().WebServices().SetTentativas(1);
        z.Configuracoes().WebServices().SetIntervaloTentativas(0);
      };
      // The CT-e query is pointed by its own address and needs the test certificate authority to
      // accept the loopback server's certificate.
      run.AposConfigurarCTe = [](IDistribuicaoCTe& c) {
        TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
        c.DefinirURLServico(FSefaz->Base() + "/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
      };
    };
    // These checks are EXPECT and not ASSERT because a fatal assertion can't be used in a function
    // that returns a value.
    EXPECT_TRUE(operador::ExibeAtiva(f.get()));
    // Showing the screen starts a read of its own, and one background run goes on at a time. The
    // dates are typed and the refresh clicked once that read has ended.
    EXPECT_TRUE(Espera([&] { return !f->Ocupado(); }));
    DigitaData(f->edtDe, QDate(2026, 12, 1));
    DigitaData(f->edtAte, QDate(2026, 12, 11));
    Atualiza(*f);
    return f;
  }
  static void DigitaData(QDateEdit* e, const QDate& d) {
    // On failure the date the field really holds is printed, which tells a refused key from a
    // wrong one.
    EXPECT_TRUE(operador::DigitaData(e, d)) << e->date().toString("dd/MM/yyyy").toStdString();
  }
  static void Atualiza(TfrmDFe& f) {
    // The read runs on a worker, so the click returns before the rows are there. Comparing the
    // list without this wait would see the old rows.
    operador::Clica(f.btnAtualizar);
    EXPECT_TRUE(Espera([&] { return !f.Ocupado(); }));
  }
  // The ids of the list, in its order, and its marks.
  static std::string Ids(TfrmDFe& f, bool marcas = false) {
    // Rows are read by position with ValueAt, which leaves the current record where it is. The
    // select-all test depends on this, since it checks RecNo after calling Ids. With marcas, rows
    // 1 to 3 with the first marked read "1* 2 3".
    std::string r;
    TClientDataSet& d = f.dmDFe()->cdsDF;
    // A closed dataset gets a text of its own, so a list that was never loaded can't pass for an
    // empty one, which reads "".
    if (!d.Active()) return "(fechada)";
    for (int i = 0; i < d.RecordCount(); ++i) {
      const int id = static_cast<int>(d.ValueAt(i, d.FieldByName("DFE_ID").Index()).AsInteger());
      const bool m = d.ValueAt(i, d.FieldByName("SELECIONE").Index()).AsBoolean();
      r += (r.empty() ? "" : " ") + std::to_string(id) + (marcas && m ? "*" : "");
    }
    return r;
  }
  // A click on the cell of `linha` (0-based) and `coluna`, scrolled into view first.
  static void ClicaCelula(TfrmDFe& f, int linha, int coluna) {
    // visualRect is given in the viewport's coordinates, so the click is sent to the viewport and
    // not to the table. Column 1 holds the mark and toggles it; tests click columns such as 5 to
    // change the current row without marking it.
    QTableView* g = f.gridPrincipal;
    const QModelIndex i = g->model()->index(linha, coluna);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  }
  // Runs the action without opening its popup menu. For actions that open a screen the call
  // returns when that screen is closed, so the TRoteiro that works the screen must be started
  // before it.
  static void Menu(QAction* a) { a->trigger(); }

  static inline teste_sefaz::TSefazTeste* FSefaz = nullptr;
  // The test framework builds a new fixture for each test, so each has its own database and ids
  // can start from 1 again.
  TNFeBanco banco;
  // Messages are recorded in Exibidas in the order shown instead of waiting for an answer. Tests
  // check the count as well as the text, so an unexpected box also fails them.
  TMensagensGravadas msgs;
};

TEST_F(TelasDFe, FilterStateGivesItsRows) {
  // Each row differs from row 1 in what one of the cases filters by: situation, type, taker,
  // registration date, issue date or issuer name. Row 6 was registered before the period but
  // issued inside it.
  Seed(1, "N", "S", "2026-12-10", "2026-12-01", "Alfa Beta Ltda");
  Seed(2, "N", "C", "2026-12-10", "2026-12-02", "Gama Abrasivos");
  Seed(3, "N", "F", "2026-12-11", "2026-12-03");
  Seed(4, "C", "S", "2026-12-10", "2026-12-01", "Transportes", "S");
  Seed(5, "C", "O", "2026-12-10", "2026-12-01", "Transportes", "N");
  Seed(6, "N", "S", "2026-11-20", "2026-12-04");
  Seed(7, "N", "D", "2026-12-10", "2026-12-08");
  Seed(8, "N", "N", "2026-12-10", "2026-12-09", "O'Brien & Filhos");
  // Both dates lie before the period, so this row turns up only where the period doesn't count.
  Seed(12, "N", "S", "2026-11-01", "2026-11-01");
  // With the default registration period, rows 6 and 12 fall out by date and 4 and 5 by type. The
  // rest comes ordered by registration date and then id: 3, registered on the 11th, follows 8,
  // registered on the 10th.
  auto f = Abre();
  // One case is a set of operations on a newly opened screen and the ids expected afterwards, in
  // list order.
  struct Caso {
    const char* nome;
    std::function<void(TfrmDFe&)> opera;
    const char* ids;
  } casos[] = {
      {"NF-e of the period (start)", [](TfrmDFe&) {}, "1 2 7 8 3"},
      {"situation chosen refreshes at once",
       [](TfrmDFe& t) { EXPECT_TRUE(operador::EscolheComMouse(t.cbSituacao, "Ciência da")); }, "2"},
      {"issue date period",
       [](TfrmDFe& t) {
         // The issue dates from December 1 to 4 admit 1, 2, 3 and 6 and drop 7 and 8, issued on
         // the 8th and 9th. The order stays that of registration, so 6, registered in November,
         // comes first.
         EXPECT_TRUE(operador::EscolheComMouse(t.cbPeriodo, "Data de Emissão"));
         DigitaData(t.edtAte, QDate(2026, 12, 4));
       },
       "6 1 2 3"},
      {"CT-e only, taker unchecked: the others' CT-e",
       [](TfrmDFe& t) {
         // The screen starts with NF-e checked and CT-e unchecked, so these two clicks swap the
         // types. Row 5 has taker "N" and row 4 has "S"; with the taker box unchecked the list
         // gives 5 and leaves 4 out.
         operador::Clica(t.cbkTipoDocNfe);
         operador::Clica(t.cbkTipoDocCTe);
       },
       "5"},
      {"CT-e only, taker checked",
       [](TfrmDFe& t) {
         // The taker box turns the choice round: now 4 is listed and 5 is not. The two cases after
         // this one show that the split also applies with both types checked, where 4 is missing,
         // and doesn't apply with neither checked, where 4 and 5 both appear.
         operador::Clica(t.cbkTipoDocNfe);
         operador::Clica(t.cbkTipoDocCTe);
         operador::Clica(t.cbkSomenteTomadorServico);
       },
       "4"},
      {"both types", [](TfrmDFe& t) { operador::Clica(t.cbkTipoDocCTe); }, "1 2 5 7 8 3"},
      {"neither type lists both", [](TfrmDFe& t) { operador::Clica(t.cbkTipoDocNfe); },
       "1 2 4 5 7 8 3"},
      {"id with blanks, no period",
       [](TfrmDFe& t) {
         // Searching by ID greys out the period and hides the "contains" choice, which has no
         // sense for a number. The blanks around 12 are dropped, and the row is found although its
         // dates are in November.
         EXPECT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "ID"));
         EXPECT_FALSE(t.gbFiltro->isEnabled());
         EXPECT_FALSE(t.rbContem->isVisible());
         operador::Digita(t.edtPesquisa, " 12 ");
       },
       "12"},
      {"id that is not a number",
       [](TfrmDFe& t) {
         // The text is not read as far as its digits go: "12a" must not find row 12. The list is
         // open and empty, and no message is shown.
         EXPECT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "ID"));
         operador::Digita(t.edtPesquisa, "12a");
       },
       ""},
      {"issuer name contains, any case and accent",
       [](TfrmDFe& t) {
         // "ab" is found in "Gama Abrasivos" whatever its case. "Alfa Beta Ltda" doesn't match,
         // since a blank stands between the two letters.
         EXPECT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "Razão"));
         operador::Clica(t.rbContem);
         operador::Digita(t.edtPesquisa, "ab");
       },
       "2"},
      {"issuer name starts with",
       [](TfrmDFe& t) {
         // The choice is left at its default, "starts with", so "alf" finds "Alfa Beta Ltda"
         // alone.
         EXPECT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "Razão"));
         operador::Digita(t.edtPesquisa, "alf");
       },
       "1"},
      {"a quote in the text is a value, not SQL",
       [](TfrmDFe& t) {
         EXPECT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "Razão"));
         operador::Digita(t.edtPesquisa, "O'Brien");
       },
       "8"},
      {"empty search text adds nothing, and the greyed-out period filters nothing",
       [](TfrmDFe& t) { EXPECT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "Chave")); },
       "12 6 1 2 7 8 3"},
      {"a greyed-out filter filters nothing",
       [](TfrmDFe& t) {
         // If the greyed-out situation still counted, only row 2 would be listed. Row 1 has
         // situation "S" and an "a" in its name, so its presence proves that the filter is off;
         // the other NF-e have no "a" in the issuer's name.
         EXPECT_TRUE(operador::EscolheComMouse(t.cbSituacao, "Ciência da"));
         // Choosing a situation starts a read at once, and the next control is worked only after
         // it ends.
         EXPECT_TRUE(Espera([&] { return !t.Ocupado(); }));
         EXPECT_TRUE(operador::EscolheComMouse(t.cbPesquisa, "Razão"));
         EXPECT_FALSE(t.gbFiltro->isEnabled());
         operador::Clica(t.rbContem);
         operador::Digita(t.edtPesquisa, "a");
       },
       "1 2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The old screen is destroyed before the new one is built. Assigning directly would open the
    // second while the first still existed, with its choices carried in no case but its layout
    // file shared.
    f.reset();
    f = Abre();
    c.opera(*f);
    // The case whose name contains "situation" gets no click on refresh, because it has to prove
    // that the choice alone reads the list. The test goes by the case's name, so renaming a case
    // can change how it is run.
    if (std::string(c.nome).find("situation") == std::string::npos) Atualiza(*f);
    EXPECT_TRUE(Espera([&] { return !f->Ocupado(); }));
    EXPECT_EQ(Ids(*f), c.ids);
  }
  // a title click orders by its column; the next refresh brings the registration order back
  f.reset();
  f = Abre();
  // Row 3 gets the smallest value while the others stay tied at 1234.5, so an ascending sort by
  // value must put it first and keep 1 2 7 8 in their former order.
  Exec("update dfe_manifesto set dfe_valor = 10 where dfe_id = 3");
  Atualiza(*f);
  QHeaderView* h = f->gridPrincipal->horizontalHeader();
  // The click lands 10 pixels inside the seventh title, clear of the border that would resize the
  // column. The result is compared without a wait, so the sort has to act on the rows already
  // loaded.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(6) + 10, h->height() / 2));
  EXPECT_EQ(Ids(*f), "3 1 2 7 8");
  Atualiza(*f);
  EXPECT_EQ(Ids(*f), "1 2 7 8 3");
  // None of the cases may have shown a message, not even the id that isn't a number.
  EXPECT_TRUE(msgs.Exibidas.empty());
  // every situation's picture, CT-e rows in blue, two marks: for a person to look at
  operador::Clica(f->cbkTipoDocNfe);
  // Unchecking NF-e leaves neither type checked, which lists both: 1 2 4 5 7 8 3. Positions 0 and
  // 3 are therefore ids 1 and 5, the two that must carry the mark.
  Atualiza(*f);
  ClicaCelula(*f, 0, 1);
  ClicaCelula(*f, 3, 1);
  EXPECT_EQ(Ids(*f, true), "1* 2 4 5* 7 8 3");
  teste_tela::Captura(*f, "dfe-lista-figuras");
}

// Every title reads whole: no column is narrower than its title, nor the title row lower than
// its text.
TEST_F(TelasDFe, TheTitlesAreNotClipped) {
  Seed(1);
  auto f = Abre();
  QHeaderView* h = f->gridPrincipal->horizontalHeader();
  // The count is fatal when wrong, so a column added or removed has to be acknowledged here. The
  // loop then compares each width with the size its title asks for.
  ASSERT_EQ(h->count(), 13);
  for (int i = 0; i < h->count(); ++i) {
    SCOPED_TRACE(h->model()->headerData(i, Qt::Horizontal).toString().toStdString());
    EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i));
  }
  EXPECT_GE(h->height(), h->sizeHint().height());
}

// A run that cannot do what it was asked says why in a box at its end, and its bar stands where
// it stopped and says the query was not concluded (a full bar read as done).
TEST_F(TelasDFe, AFailedQueryIsToldAndItsBarEnds) {
  auto f = Abre();
  // The schema link is taken away after the screen is open, so the list works and it's the set-up
  // of the query that is refused.
  fs::remove(banco.pasta.Folder() / "Schemas" / "NFe");
  std::string texto;
  // The starting values fail the later check by themselves: if the script never reaches the bar,
  // valor -1 is not less than maximo -2.
  int valor = -1, maximo = -2;
  std::string barra;
  TRoteiro r;
  // The steps run when the query screen appears, while the click on btnConsultarDFe further down
  // is still waiting for it to close. What has to be checked later is copied to locals, because
  // the screen is gone by then.
  r.Quando<TfrmConsultaDFe>("consulta", [&](TfrmConsultaDFe& t) {
    operador::Clica(t.btnConsultarDFe);
    ASSERT_TRUE(Espera([&] { return !t.Executando(); }));
    // The timer may still be active after the run has ended, so the bar and the log are read when
    // it too has stopped.
    ASSERT_TRUE(Espera([&] { return !t.Timer1->isActive(); }));
    valor = t.ProgressBar->value();
    maximo = t.ProgressBar->maximum();
    barra = t.ProgressBar->text().toStdString();
    texto = t.MemoConsulta->toPlainText().toStdString();
    operador::Clica(t.btnFechar);
  });
  r.Inicia();
  operador::Clica(f->btnConsultarDFe);
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  EXPECT_NE(texto.find("PASTA SCHEMA NF-E NÃO LOCALIZADA."), std::string::npos) << texto;
  EXPECT_LT(valor, maximo);
  // rfind with position 0 tests only the start of the text, so the rest of the message in brackets
  // is free to vary.
  EXPECT_EQ(barra.rfind("Consulta não concluída (", 0), 0u) << barra;
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Atenção");
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "A consulta DF-e não foi concluída.\rPasta schema NF-e não localizada.");
  // The set-up was refused before anything was asked of the service.
  EXPECT_TRUE(FSefaz->Requisicoes("distDFeInt").empty());
}

TEST_F(TelasDFe, AFailedListReadIsReportedNotShownEmpty) {
  Seed(1);
  auto f = Abre();
  EXPECT_EQ(Ids(*f), "1");
  // Renaming a column that the list reads makes the query itself fail in the database, after a
  // first read that worked.
  Exec("alter table dfe_manifesto alter column dfe_razao_emitente to dfe_razao_antiga");
  Atualiza(*f);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Atenção");
  EXPECT_EQ(msgs.Exibidas[0].Texto.rfind("Erro. Não foi possível listar os documentos.\r", 0), 0u)
      << msgs.Exibidas[0].Texto;
  // The reason given by the database is passed on, down to the name of the column it could not
  // find.
  EXPECT_NE(msgs.Exibidas[0].Texto.find("DFE_RAZAO_EMITENTE"), std::string::npos);
  // The panels locked for the read must be released on failure too, or the operator couldn't try
  // again.
  EXPECT_TRUE(f->pnBotoes->isEnabled());
  EXPECT_FALSE(f->pnCarregando()->isVisible());
}

TEST_F(TelasDFe, SelectAllMarksTheFirstTwentyAndARefreshClearsTheMarks) {
  // Five rows more than the twenty that can be marked at a time, so the limit shows in the result.
  for (int i = 1; i <= 25; ++i) Seed(i);
  auto f = Abre();
  ClicaCelula(*f, 22, 5);  // row 23 is the current one
  EXPECT_EQ(f->dmDFe()->cdsDF.RecNo(), 23);
  operador::Clica(f->cbkSelecionaTodos);
  std::string primeiras, esperado;
  // Builds the expected text "1* 2* ... 20* 21 ... 25".
  for (int i = 1; i <= 25; ++i)
    esperado += (i > 1 ? " " : "") + std::to_string(i) + (i <= 20 ? "*" : "");
  EXPECT_EQ(Ids(*f, true), esperado);
  // Marking goes through the rows but has to leave the operator on the one that was current.
  EXPECT_EQ(f->dmDFe()->cdsDF.RecNo(), 23);
  operador::Clica(f->cbkSelecionaTodos);
  EXPECT_EQ(Ids(*f, true).find('*'), std::string::npos);
  // a mark by its cell; other cells only move
  ClicaCelula(*f, 2, 1);
  ClicaCelula(*f, 3, 4);
  EXPECT_EQ(Ids(*f, true).substr(0, 8), "1 2 3* 4");
  operador::Clica(f->cbkSelecionaTodos);
  EXPECT_TRUE(f->cbkSelecionaTodos->isChecked());
  Atualiza(*f);
  EXPECT_EQ(Ids(*f, true).find('*'), std::string::npos);
  // The refresh loses the marks but not the state of the box, so a checked box doesn't mean that
  // rows are marked.
  EXPECT_TRUE(f->cbkSelecionaTodos->isChecked());
  // an empty list unchecks the box
  Exec("delete from dfe_manifesto");
  Atualiza(*f);
  operador::Clica(f->cbkSelecionaTodos);
  EXPECT_FALSE(f->cbkSelecionaTodos->isChecked());
  teste_tela::Captura(*f, "dfe-lista-vazia");
}

TEST_F(TelasDFe, SaveXmlOfThreeMarkedRowsWritesTwoFilesAndNamesTheMissingOne) {
  // Row 1 is an NF-e with XML, 2 an NF-e without, 3 a CT-e with XML, and 4 stays unmarked. One
  // save thus covers both file names, a failure and a row that must not be mentioned.
  Seed(1);
  Seed(2);
  Seed(3, "C");
  Seed(4);
  Exec(
      "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) values "
      "(1, 1, '2026-12-10', ?)",
      {Txt("<nfeProc>um</nfeProc>")});
  Exec(
      "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) values "
      "(3, 3, '2026-12-10', ?)",
      {Txt("<cteProc>três</cteProc>")});
  auto f = Abre();
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  ASSERT_EQ(Ids(*f), "1 2 3 4");
  // nothing marked
  operador::Clica(f->btnGravarXMLLocal);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Selecione ao menos um documento para gravar o arquivo xml.");
  for (int linha : {0, 1, 2}) ClicaCelula(*f, linha, 1);
  const fs::path pasta = banco.pasta.Folder() / "saida";
  fs::create_directories(pasta);
  std::string escolha;
  f->EscolhePasta = [&] { return escolha; };
  operador::Clica(f->btnGravarXMLLocal);
  ASSERT_EQ(msgs.Exibidas.size(), 2u);
  EXPECT_EQ(msgs.Exibidas[1].Texto, "É necessário informar um local para gravar o arquivo xml.");
  escolha = pasta.string();
  // The rows are not marked again: a cancelled folder choice leaves the marks as they were.
  operador::Clica(f->btnGravarXMLLocal);
  // The click returns while the worker is still saving, and the buttons are locked until it ends.
  EXPECT_FALSE(f->pnBotoes->isEnabled());
  ASSERT_TRUE(Espera([&] { return !f->Ocupado(); }));
  EXPECT_TRUE(f->pnBotoes->isEnabled());
  const std::string k1 = Chave("55", 1), k2 = Chave("55", 2), k3 = Chave("57", 3);
  std::vector<std::string> arquivos;
  // The order in which a directory is listed is not specified, so the names are sorted before the
  // comparison. Comparing the whole list also proves that nothing was written for rows 2 and 4.
  for (const auto& e : fs::directory_iterator(pasta)) arquivos.push_back(e.path().filename());
  std::sort(arquivos.begin(), arquivos.end());
  EXPECT_EQ(arquivos, (std::vector<std::string>{k1 + "-NFe.XML", k3 + "-CTe.XML"}));
  // Read in binary so that the comparison is byte for byte, accents included.
  auto le = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(le(pasta / (k1 + "-NFe.XML")), "<nfeProc>um</nfeProc>");
  EXPECT_EQ(le(pasta / (k3 + "-CTe.XML")), "<cteProc>três</cteProc>");
  ASSERT_EQ(msgs.Exibidas.size(), 3u);
  EXPECT_EQ(msgs.Exibidas[2].Titulo, "Atenção");
  // One message gives the count and folder, the files written, and then each key not written with
  // its reason. A document without XML doesn't stop the others from being saved.
  EXPECT_EQ(msgs.Exibidas[2].Texto, "2 arquivo(s) XML gravado(s) em " + pasta.string() + ":\r" +
                                        k1 + "-NFe.XML\r" + k3 + "-CTe.XML\rNão gravado(s):\r" +
                                        k2 + ": nenhum xml vinculado ao registro.");
}

TEST_F(TelasDFe, PrintHandsTheStoredXmlToTheDanfeWithTemplateLayoutMarginsAndDecimals) {
  std::ifstream in(std::string(TESSALY_SOURCE_DIR) + "/nfe/component/testdata/nfeProc_v4.00.xml");
  std::stringstream xml;
  xml << in.rdbuf();
  Seed(1);
  Seed(2);
  Exec(
      "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) values "
      "(1, 1, '2026-12-10', ?)",
      {Txt(xml.str())});
  // The two numbers differ, 4 for the unit value and 3 for the quantity, so a mix-up between the
  // settings would show in the checks below.
  banco.Alterar("CONFIGURACAO_SISTEMA", "CONFIG_FK_EMPRESA", 1,
                {{"CONFIG_CASAS_DECIMAIS", Int(4)}, {"CONFIG_CASAS_DECIMAIS_QTD", Int(3)}});
  auto f = Abre();
  std::vector<std::string> impressos;
  // The hook is called after the set-up and in place of the preview, so the component can be
  // examined at the point where it is ready to print.
  f->Imprime = [&](bool cte) {
    impressos.push_back(cte ? "DACTE" : "DANFE");
    TZUZaNFeDANFEFR& d = *f->Danfe;
    EXPECT_EQ(d.FastFile(), TacUtils::PathEXE() + "Report/DANFeRetrato.fr3");
    EXPECT_EQ(d.TipoDANFE(), TpcnTipoImpressao::tiRetrato);
    EXPECT_EQ(d.MargemSuperior, 5);
    EXPECT_EQ(d.MargemEsquerda, 5);
    EXPECT_EQ(d.MargemDireita, 8);
    EXPECT_EQ(d.MargemInferior, 8);
    EXPECT_EQ(d.CasasDecimais.vUnCom(), 4);
    EXPECT_EQ(d.CasasDecimais.qCom(), 3);
    EXPECT_TRUE(d.MostraSetup);
    ASSERT_EQ(f->NFeDanfe->NotasFiscais().Count(), 1);
    // The Id starts with "NFe", which substr(3) drops. The key that remains is the sample
    // document's own and not the one seeded for row 1, which proves that the print comes from the
    // stored XML.
    EXPECT_EQ(f->NFeDanfe->NotasFiscais()[0].NFe().infNFe.ID.substr(3),
              "35200112345678000195550010000000011876543210");
  };
  ClicaCelula(*f, 0, 5);
  operador::Clica(f->btnDanfeDacte);
  EXPECT_EQ(impressos, std::vector<std::string>{"DANFE"});
  ClicaCelula(*f, 1, 5);
  operador::Clica(f->btnDanfeDacte);
  // Row 2 has no XML: the message is shown and the print is never reached, so the count stays at
  // one.
  EXPECT_EQ(impressos.size(), 1u);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Nenhum xml vinculado ao registro!");
  // a CT-e goes to the DACTE
  std::ifstream ic(std::string(TESSALY_SOURCE_DIR) + "/cte/model/testdata/cte_v4.00.xml");
  std::stringstream cte;
  cte << ic.rdbuf();
  // The screen is already open, so the new row appears only after the type is checked and the list
  // refreshed.
  Seed(3, "C");
  Exec(
      "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) values "
      "(3, 3, '2026-12-10', ?)",
      {Txt(cte.str())});
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  ASSERT_EQ(Ids(*f), "1 2 3");
  // The hook is replaced for the DACTE. It differs from the DANFE in its template and in
  // MostraSetup, which is off here; margins and decimals follow the same settings.
  f->Imprime = [&](bool ehCTe) {
    impressos.push_back(ehCTe ? "DACTE" : "DANFE");
    TZUZaCTeDACTEFR& d = *f->Dacte;
    EXPECT_EQ(d.FastFile, TacUtils::PathEXE() + "Report/DACTE_Retrato.fr3");
    EXPECT_EQ(d.TipoDACTE, TpcnTipoImpressao::tiRetrato);
    EXPECT_EQ(d.MargemSuperior, 5);
    EXPECT_EQ(d.MargemEsquerda, 5);
    EXPECT_EQ(d.MargemDireita, 8);
    EXPECT_EQ(d.CasasDecimais.vUnCom(), 4);
    EXPECT_EQ(d.CasasDecimais.qCom(), 3);
    EXPECT_FALSE(d.MostraSetup);
  };
  ClicaCelula(*f, 2, 5);
  operador::Clica(f->btnDanfeDacte);
  EXPECT_EQ(impressos, (std::vector<std::string>{"DANFE", "DACTE"}));
  EXPECT_EQ(msgs.Exibidas.size(), 1u);
}

TEST_F(TelasDFe, ManifestRuleOfTwentyRowsAndTheTypesAllowed) {
  for (int i = 1; i <= 21; ++i) Seed(i);
  // Rows 30 and 31 are registered a day later than the others, so they sort to the end and the
  // first 21 positions are ids 1 to 21.
  Seed(30, "C", "S", "2026-12-11");
  Seed(31, "N", "F", "2026-12-11");
  auto f = Abre();
  bool abriu = false;
  // Called before the event screen runs, so abriu staying false proves that a refused attempt
  // never gets as far as opening it.
  f->AoAbrirEnvio = [&](TfrmEnviaEvento&) { abriu = true; };
  operador::Clica(f->cbkSelecionaTodos);
  // Select-all gives twenty marks; this click adds the one that breaks the limit.
  ClicaCelula(*f, 20, 1);  // the 21st
  Menu(f->CinciadaOperao1);
  EXPECT_FALSE(abriu);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Selecione apenas 20 notas por vez, para serem manifestadas.");
  EXPECT_EQ(Ids(*f, true).find('*'), std::string::npos);  // every attempt clears the marks
  // nothing marked
  Menu(f->ConfirmarOperao1);
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Selecione ao menos uma nota para ser manifestada!.");
  // a CT-e among NF-e rows, an NF-e for the disagreement, an already confirmed row
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  // Finds the row by id because positions change with the filter. The click toggles, so it marks
  // only a row that is unmarked; that holds here since each attempt has cleared the marks.
  auto marca = [&](std::initializer_list<int> ids) {
    TClientDataSet& d = f->dmDFe()->cdsDF;
    for (int id : ids)
      for (int i = 0; i < d.RecordCount(); ++i)
        if (d.ValueAt(i, d.FieldByName("DFE_ID").Index()).AsInteger() == id) ClicaCelula(*f, i, 1);
  };
  marca({1, 2, 30});
  Menu(f->ConfirmarOperao1);
  EXPECT_EQ(msgs.Exibidas.back().Texto,
            "Para os eventos de \rCiência da operação, \rConfirmação da Operação, \rOperação Não "
            "Realizada e \rDesconhecimento da Operação.\rNão é permitido selecionar CT-e. "
            "Selecione apenas NF-e!");
  // The two NF-e were already in the working set when the CT-e caused the refusal. The accepted
  // attempt further down finds exactly 20 rows, so the set is started anew for each attempt.
  EXPECT_EQ(f->dmDFe()->cdsManifestar.RecordCount(), 2);
  marca({1});
  Menu(f->DesacordoCTe1);
  EXPECT_EQ(msgs.Exibidas.back().Texto,
            "Para evento de desacordo, só é permitido selecionar CT-e.");
  // Row 31 was seeded with situation "F", which the screen takes as already confirmed.
  marca({31});
  Menu(f->ConfirmarOperao1);
  EXPECT_EQ(msgs.Exibidas.back().Texto,
            "Existem nota(s) selecionada(s) que já foram manifestadas, como o evento Confirmação "
            "da Operação Verifique!");
  EXPECT_FALSE(abriu);
  // twenty are accepted
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  operador::Clica(f->cbkSelecionaTodos);
  TRoteiro r;
  // Of the 21 or more rows listed, the first twenty are taken. This event asks for no
  // justification, so its panel stays hidden.
  r.Quando<TfrmEnviaEvento>("envio", [&](TfrmEnviaEvento& t) {
    EXPECT_EQ(t.lblTituloEvento->text(), "Enviando Evento: [ Ciência da Operação ] ");
    EXPECT_FALSE(t.pnJustificatvia->isVisible());
    EXPECT_EQ(f->dmDFe()->cdsManifestar.RecordCount(), 20);
    operador::Clica(t.btnCancelar);
  });
  r.Inicia();
  Menu(f->CinciadaOperao1);
  EXPECT_TRUE(r.Completo());
}

// Marked at 00:30 UTC of the 19th, 21:30 of the 18th in São Paulo: the event window's "Data
// Evento" is the 18th, the day its events carry, whatever zone the machine runs in.
TEST_F(TelasDFe, AManifestAt2130InBrazilIsDatedThatDay) {
  Seed(1);
  // The clock is set before the screen opens and stays set to the end of the test. The row is
  // listed all the same, since the period is typed as December 1 to 11 and it was registered on
  // the 10th.
  const teste::TRelogioMarcado relogio("2026-12-19T00:30:00Z");
  auto f = Abre();
  ClicaCelula(*f, 0, 1);
  TRoteiro r;
  r.Quando<TfrmEnviaEvento>("envio", [&](TfrmEnviaEvento& t) {
    TClientDataSet& w = f->dmDFe()->cdsManifestar;
    ASSERT_EQ(w.RecordCount(), 1);
    // EncodeDate carries no time of day, so the field must hold the bare date.
    EXPECT_EQ(w.FieldByName("MTF_DATA_EVENTO").AsDateTime(), TDateTime::EncodeDate(2026, 12, 18));
    operador::Clica(t.btnCancelar);
  });
  r.Inicia();
  Menu(f->CinciadaOperao1);
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
}

TEST_F(TelasDFe, ManifestRunOfTwentyRowsAgainstTheEventService) {
  for (int i = 1; i <= 20; ++i) Seed(i);
  std::vector<TRespostaSefaz> respostas;
  // The twenty replies repeat a group of four: accepted, refused with 573, refused with 656,
  // connection dropped. Accepted rows are therefore 1, 5, 9, 13 and 17, and dropped ones 4, 8, 12,
  // 16 and 20.
  for (int i = 0; i < 5; ++i) {
    respostas.push_back(teste_recebidos::RetEvento(135, Chave("55", 4 * i + 1)));
    respostas.push_back(teste_recebidos::RetEvento(573, Chave("55", 4 * i + 2)));
    respostas.push_back(teste_recebidos::RetEvento(656, Chave("55", 4 * i + 3)));
    respostas.push_back(TRespostaSefaz::Queda());
  }
  FSefaz->Responder("envEvento", respostas);
  // the first accepted document comes with its full XML; the others are not released
  FSefaz->Responder("distDFeInt",
                    {TDistribuicaoSefaz(138, "000000000000001", "000000000000001")
                         .Doc("000000000000001", "procNFe_v4.00.xsd", ProcNFe(Chave("55", 1)))
                         .Resposta(),
                     TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()});
  auto f = Abre();
  operador::Clica(f->cbkSelecionaTodos);
  std::string statuses, erros, transporte;
  TRoteiro r;
  r.Quando<TfrmEnviaEvento>("envio", [&](TfrmEnviaEvento& t) {
    // the 9th row is accepted but its recording fails every time
    t.AntesDeGravar = [](int64_t id) {
      if (id == 9) throw std::runtime_error("lock conflict on no wait transaction");
    };
    operador::Clica(t.btnManifestar);
    EXPECT_FALSE(t.btnManifestar->isEnabled());
    operador::Clica(t.btnCancelar);  // refused while sending
    ASSERT_TRUE(Espera([&] { return !t.Ocupado(); }, 240000));
    // The screen is still there, so the click on cancel during the sending had no effect.
    EXPECT_TRUE(t.isVisible());
    TClientDataSet& w = f->dmDFe()->cdsManifestar;
    // Walking the set moves its current record to the end; the steps below place it again by a
    // click or by SetRecNo.
    for (w.First(); !w.Eof(); w.Next())
      statuses += w.FieldByName("MFT_FK_DFE").AsString() + ":" +
                  w.FieldByName("MTF_STATUS").AsString() + "\n";
    for (t.cdsErro.First(); !t.cdsErro.Eof(); t.cdsErro.Next()) {
      const std::string m = t.cdsErro.FieldByName("Mesagem").AsString();
      const std::string id = t.cdsErro.FieldByName("idDFe").AsString();
      // Row 4 is the first with a dropped connection. Its text is kept apart because its words
      // belong to the component and can't be compared literally.
      if (id == "4") transporte = m;
      const std::string pendente =
          "Evento aceito pela SEFAZ, mas não gravado no banco de dados: lock conflict";
      // Each error is reduced to a fixed word: "Resultado ..." is kept, a recording failure
      // becomes "pendente" and anything else "*". The list can then be compared exactly although
      // the transport texts vary.
      erros += id + ":" +
               (m.rfind("Resultado", 0) == 0 ? m
                : m.rfind(pendente, 0) == 0  ? std::string("pendente")
                                             : std::string("*")) +
               "\n";
    }
    // After a complete run the events can't be sent a second time; what is left to do is the
    // pending recording, whose button appears now.
    EXPECT_FALSE(t.btnManifestar->isEnabled());
    EXPECT_TRUE(t.btnGravarPendentes->isVisible());
    // the error of a row by its double click
    TRoteiro erro;
    std::string texto;
    // A second script inside the first, because the error window opens while the event screen is
    // still running.
    erro.Quando<TfrmMensagemErroDFe>("erro", [&](TfrmMensagemErroDFe& e) {
      texto = e.memMensagem->toPlainText().toStdString();
      operador::Clica(e.btnFechar);
    });
    erro.Inicia();
    // Position 1 is the row of id 2, the first refused with 573.
    const QModelIndex i = t.gridNotas->model()->index(1, 0);
    // a person's double click: a click, then the second press that makes it double
    QTest::mouseClick(t.gridNotas->viewport(), Qt::LeftButton, {},
                      t.gridNotas->visualRect(i).center());
    QTest::mouseDClick(t.gridNotas->viewport(), Qt::LeftButton, {},
                       t.gridNotas->visualRect(i).center());
    EXPECT_TRUE(erro.Completo()) << (erro.Falhas.empty() ? "" : erro.Falhas[0]) << " linha "
                                 << w.RecNo();
    EXPECT_EQ(texto, "Resultado 573");
    // The error set is narrowed to one row to show its message, and must be whole again
    // afterwards.
    EXPECT_FALSE(t.cdsErro.Filtered());
    // the pending recording, later
    t.AntesDeGravar = nullptr;
    // Records row 9 from the answer already received. No event is sent again: the total checked
    // below stays at twenty requests.
    operador::Clica(t.btnGravarPendentes);
    ASSERT_TRUE(Espera([&] { return !t.Ocupado(); }));
    w.SetRecNo(9);
    EXPECT_EQ(w.FieldByName("MTF_STATUS").AsString(), "sucesso. evento registrado...");
    EXPECT_FALSE(t.btnGravarPendentes->isVisible());
    teste_tela::Captura(t, "dfe-envio-evento");
    operador::Clica(t.btnCancelar);
  });
  r.Inicia();
  Menu(f->CinciadaOperao1);
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  std::string esperado;
  // k is the place in the group of four, so i = 9 gives k = 0, an accepted row, and is the one
  // whose recording was made to fail. The texts were collected before the pending recording, hence
  // "não gravado" for it here.
  for (int i = 1; i <= 20; ++i) {
    const int k = (i - 1) % 4;
    esperado +=
        std::to_string(i) + ":" +
        (k == 0 ? (i == 9 ? "aceito. evento não gravado..." : "sucesso. evento registrado...")
                : "erro. evento rejeitado...") +
        "\n";
  }
  EXPECT_EQ(statuses, esperado);
  std::string errosEsperados;
  for (int i = 1; i <= 20; ++i) {
    const int k = (i - 1) % 4;
    if (k == 1) errosEsperados += std::to_string(i) + ":Resultado 573\n";
    if (k == 2) errosEsperados += std::to_string(i) + ":Resultado 656\n";
    if (k == 3) errosEsperados += std::to_string(i) + ":*\n";
    // Row 9 is the one accepted document that also has an error line, since its recording failed.
    if (i == 9) errosEsperados += "9:pendente\n";
  }
  EXPECT_EQ(erros, errosEsperados);
  EXPECT_FALSE(transporte.empty());
  // The refusals are written "Resultado ..."; the dropped connection must not repeat the one that
  // came before it.
  EXPECT_EQ(transporte.find("Resultado"), std::string::npos);
  // the twenty events went one per request, each of its own key
  const auto pedidos = FSefaz->Requisicoes("envEvento");
  // A dropped connection isn't tried again, so requests and rows match one to one and request i -
  // 1 belongs to row i.
  ASSERT_EQ(pedidos.size(), 20u);
  for (int i = 1; i <= 20; ++i)
    EXPECT_NE(pedidos[i - 1].Corpo.find("<chNFe>" + Chave("55", i) + "</chNFe>"),
              std::string::npos);
  EXPECT_NE(pedidos[0].Corpo.find("<tpEvento>210210</tpEvento>"), std::string::npos);
  // what the store holds: accepted rows 1, 5, 9, 13, 17
  EXPECT_EQ(Valor("select dfe_id, dfe_situacao_manifesto from dfe_manifesto where "
                  "dfe_situacao_manifesto <> 'S' order by dfe_id"),
            "1|C\n5|C\n9|C\n13|C\n17|C\n");
  EXPECT_EQ(
      Valor("select dfeevent_fk_dfe, dfeevent_fk_tipo_evento, dfeevent_justificatvia, "
            "dfeevent_data_cadastro = '" +
            AgoraDoEmitente().DateOnly().IsoDate() + "' from dfe_eventos order by dfeevent_fk_dfe"),
      "1|4||True\n5|4||True\n9|4||True\n13|4||True\n17|4||True\n");
  EXPECT_EQ(Valor("select dfeusu_fk_dfe, dfeusu_fk_tipo_evento, dfeusu_fk_empresa, "
                  "dfeusu_fk_usuario from dfe_usuario_manifestou order by dfeusu_fk_dfe"),
            "1|4|1|3\n5|4|1|3\n9|4|1|3\n13|4|1|3\n17|4|1|3\n");
  // Of the five accepted documents only row 1 had its XML released.
  EXPECT_EQ(Valor("select x.dfexml_fk_dfe from dfe_xml x"), "1\n");
  // the list comes back read again, without marks
  EXPECT_EQ(Ids(*f, true).find('*'), std::string::npos);
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Concluído");
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Processo de envio concluído. \rCaso tenha registro com erro, visualize clicando 2x "
            "no registro.");
}

TEST_F(TelasDFe, DisagreementNeedsFifteenCharactersAndCTe134IsAccepted) {
  Seed(30, "C", "S", "2026-12-10", "2026-12-01", "Transportes", "N");
  auto f = Abre();
  // Two clicks leave CT-e alone checked. The row has taker "N", which is what the unchecked taker
  // box lists.
  operador::Clica(f->cbkTipoDocNfe);
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  ASSERT_EQ(Ids(*f), "30");
  ClicaCelula(*f, 0, 1);
  TEventoCTeFalso::Resposta = 134;
  TRoteiro r;
  r.Quando<TfrmEnviaEvento>("envio", [&](TfrmEnviaEvento& t) {
    EXPECT_TRUE(t.pnJustificatvia->isVisible());
    EXPECT_TRUE(t.pnAmbiente->isVisible());
    t.edtJustificativa->setFocus();
    // The field holds 18 characters, but the four outer blanks don't count, so the text is
    // refused.
    QTest::keyClicks(t.edtJustificativa, "  Carga avariada  ");  // 14 after trimming
    operador::Clica(t.btnManifestar);
    EXPECT_TRUE(t.btnManifestar->isEnabled());
    // The refusal comes before any run starts, and the button stays ready for another try.
    EXPECT_FALSE(t.Ocupado());
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_EQ(msgs.Exibidas[0].Texto, "Informe uma justificativa maior que 15 caracteres.");
    // End and two Backspaces remove the trailing blanks, and "!" brings the text to 15. The two
    // leading blanks are still in the field, so the stored value shows that they are trimmed.
    QTest::keyClick(t.edtJustificativa, Qt::Key_End);
    QTest::keyClick(t.edtJustificativa, Qt::Key_Backspace);
    QTest::keyClick(t.edtJustificativa, Qt::Key_Backspace);
    QTest::keyClicks(t.edtJustificativa, "!");  // 15
    operador::Clica(t.btnManifestar);
    ASSERT_TRUE(Espera([&] { return !t.Ocupado(); }));
    TClientDataSet& w = f->dmDFe()->cdsManifestar;
    w.First();
    EXPECT_EQ(w.FieldByName("MTF_STATUS").AsString(), "sucesso. evento registrado...");
    EXPECT_EQ(w.FieldByName("MTF_JUSTIFICATIVA").AsString(), "Carga avariada!");
    operador::Clica(t.btnFechar);
  });
  r.Inicia();
  Menu(f->DesacordoCTe1);
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  // One event and no more: the attempt with the short text sent nothing.
  ASSERT_EQ(TEventoCTeFalso::Recebidos.size(), 1u);
  const TDesacordoCTe& e = TEventoCTeFalso::Recebidos[0];
  EXPECT_EQ(e.chCTe, Chave("57", 30));
  EXPECT_EQ(e.cOrgao, 35);
  EXPECT_EQ(e.UF, "SP");
  // The company's number loses its punctuation on the way from cnpjEmpresa.
  EXPECT_EQ(e.CNPJ, "12345678000195");
  EXPECT_EQ(e.xObs, "Carga avariada!");
  EXPECT_FALSE(e.Producao);
  EXPECT_EQ(Valor("select dfe_situacao_manifesto from dfe_manifesto where dfe_id = 30"), "O\n");
  EXPECT_EQ(Valor("select dfeevent_fk_tipo_evento, dfeevent_justificatvia from dfe_eventos"),
            "5|Carga avariada!\n");
  // the event list of that document
  TRoteiro ev;
  // The event screen works on the same store and shows the events of the current row, here the one
  // recorded a moment ago.
  ev.Quando<TfrmEventos>("eventos", [&](TfrmEventos& t) {
    EXPECT_EQ(t.lblEmpresaAtiva->text(), "Empresa ativa: [ EMPRESA TESTE LTDA ] | [ TESTE ]");
    EXPECT_EQ(t.gridEventos->model()->rowCount(), 1);
    EXPECT_EQ(t.gridEventos->model()->index(0, 0).data().toString(),
              "Prestação do Serviço em Desacordo");
    EXPECT_EQ(t.gridEventos->model()->headerData(1, Qt::Horizontal).toString(),
              "Data e Hora do Evento");
    teste_tela::Captura(t, "dfe-eventos");
    operador::Clica(t.btnFechar);
  });
  ev.Inicia();
  operador::Clica(f->btnEventos);
  EXPECT_TRUE(ev.Completo());
}

// The real CT-e event service: each disagreement goes signed and valid to the key's state; an
// accepted one is recorded, a refusal shows its reason and a dropped connection the component's
// error, and neither takes the status of the event sent before it.
TEST_F(TelasDFe, DisagreementGoesSignedToTheCTeEventServiceAndARefusalShowsItsReason) {
  namespace fx = teste_cte_eventos;
  for (int id : {30, 31, 32, 33})
    Seed(id, "C", "S", "2026-12-10", "2026-12-01", "Transportes", "N");
  const std::vector<std::string> tabela =
      teste_sefaz::TSefazTeste::TabelaDeServicos(FSefaz->Base(), "ZUZaCTeServicos");
  // The table is captured by copy because the global factory remains installed after this function
  // returns.
  NovoEventoCTe = [tabela] { return NovoEventoCTeZUZa(tabela); };
  // The accepted reply comes first and the failures after it. If a failure kept the status left by
  // the event before it, it would pass for an acceptance.
  const std::pair<int, std::string> respostas[] = {
      {135, "Evento registrado e vinculado a CT-e"},
      {0, ""},  // the connection drops
      {128, "Rejeicao: CT-e nao pode receber evento de desacordo"},
      {631, "Rejeicao: Duplicidade de evento"}};
  // the replies go in the order the requests come; each names the key of its request
  std::vector<TRespostaSefaz> lista;
  for (const auto& [cStat, motivo] : respostas)
    lista.push_back(
        cStat == 0 ? TRespostaSefaz::Queda()
                   : TRespostaSefaz::ComCorpo(fx::RetEventoCTe(Chave("57", 30), cStat, motivo)));
  FSefaz->Responder("eventoCTe", lista);
  auto f = Abre();
  // The hook made in Abre is kept and called first, so this test adds to its settings instead of
  // replacing them.
  auto preparar = f->PreparaRun;
  f->PreparaRun = [preparar](TConsultaDistribuicaoDFe& run) {
    preparar(run);
    // The earlier hook is copied before the member is overwritten. Calling the member from inside
    // the new one would make it call itself.
    auto apontar = run.AposConfigurarCTe;
    run.AposConfigurarCTe = [apontar](IDistribuicaoCTe& c) {
      apontar(c);
      // Abre limits the attempts for the NF-e component only. The same limit is needed here, or
      // the dropped connection would be retried and take the reply meant for the next document.
      c.Componente().Configuracoes().WebServices().SetTentativas(1);
      c.Componente().Configuracoes().WebServices().SetIntervaloTentativas(0);
    };
  };
  operador::Clica(f->cbkTipoDocNfe);
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  for (int i = 0; i < 4; ++i) ClicaCelula(*f, i, 1);
  // Both maps are keyed by the document's id, so the comparison doesn't depend on the order in
  // which the rows were sent.
  std::map<std::string, std::string> status, erro;
  TRoteiro r;
  r.Quando<TfrmEnviaEvento>("envio", [&](TfrmEnviaEvento& t) {
    t.edtJustificativa->setFocus();
    QTest::keyClicks(t.edtJustificativa, "Carga avariada!");  // 15
    operador::Clica(t.btnManifestar);
    ASSERT_TRUE(Espera([&] { return !t.Ocupado(); }, 120000));
    TClientDataSet& w = f->dmDFe()->cdsManifestar;
    for (w.First(); !w.Eof(); w.Next())
      status[w.FieldByName("MFT_FK_DFE").AsString()] = w.FieldByName("MTF_STATUS").AsString();
    for (t.cdsErro.First(); !t.cdsErro.Eof(); t.cdsErro.Next())
      erro[t.cdsErro.FieldByName("idDFe").AsString()] = t.cdsErro.FieldByName("Mesagem").AsString();
    operador::Clica(t.btnFechar);
  });
  r.Inicia();
  Menu(f->DesacordoCTe1);
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);

  const auto pedidos = FSefaz->Requisicoes("eventoCTe");
  ASSERT_EQ(pedidos.size(), 4u);
  std::map<std::string, std::string> statusEsperado, erroEsperado;
  std::string aceito;
  // Request k received reply k, but which document it was for is read from the request itself. The
  // expected results are then built per document from these pairs.
  for (size_t k = 0; k < pedidos.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pedidos[k].Caminho, "/CTeWS/WS/CTeRecepcaoEventoV4.asmx");
    const std::string msg = fx::Entre(
        pedidos[k].Corpo,
        "<cteDadosMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoEventoV4\">",
        "</cteDadosMsg>");
    // The helpers return the errors found, so an empty text is a pass. The event is checked three
    // times: its signature, its schema, and the schema of its detail taken as a document of its
    // own.
    EXPECT_EQ(fx::ErrosAssinaturaEvento(msg), "");
    EXPECT_EQ(fx::ErrosXsdCTe(msg, "eventoCTe_v4.00.xsd"), "");
    EXPECT_EQ(fx::ErrosXsdCTe(fx::DetalheComoDocumento(msg, "evPrestDesacordo"),
                              "evPrestDesacordo_v4.00.xsd"),
              "");
    const std::string chave = fx::Entre(msg, "<chCTe>", "</chCTe>");
    // The Id is "ID", the event type 610110, the 44-digit key and the sequence 001. The numbers
    // after it repeat the key's state, the test environment and the company's bare CNPJ.
    EXPECT_EQ(fx::Entre(msg, "<infEvento", "<dhEvento>"),
              " Id=\"ID610110" + chave + "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" +
                  "12345678000195</CNPJ><chCTe>" + chave + "</chCTe>");
    EXPECT_EQ(fx::Entre(msg, "<evPrestDesacordo>", "</evPrestDesacordo>"),
              "<descEvento>Prestacao do Servico em Desacordo</descEvento><indDesacordoOper>1"
              "</indDesacordoOper><xObs>Carga avariada!</xObs>");
    // The nine digits from offset 25 are the document number, which Seed made from the id:
    // "000000031" becomes "31".
    const std::string id = std::to_string(std::stoi(chave.substr(25, 9)));
    if (respostas[k].first == 135) {
      statusEsperado[id] = "sucesso. evento registrado...";
      aceito = id;
    } else {
      statusEsperado[id] = "erro. evento rejeitado...";
      // the dropped connection: the component's own error, whatever its words
      erroEsperado[id] = respostas[k].first == 0 ? erro[id] : respostas[k].second;
      if (respostas[k].first == 0) EXPECT_NE(erro[id], "") << id;
    }
  }
  EXPECT_EQ(statusEsperado.size(), 4u);  // one request per document
  EXPECT_EQ(status, statusEsperado);
  // The accepted document is absent from the expected map, so an error kept for it would fail here
  // too.
  EXPECT_EQ(erro, erroEsperado);
  std::string situacoes;
  // The accepted document moves to situation "O"; the other three keep the "S" they were seeded
  // with.
  for (const char* id : {"30", "31", "32", "33"})
    situacoes += std::string(id) + (aceito == id ? "|O\n" : "|S\n");
  EXPECT_EQ(Valor("select dfe_id, dfe_situacao_manifesto from dfe_manifesto order by dfe_id"),
            situacoes);
  EXPECT_EQ(Valor("select dfeevent_fk_dfe, dfeevent_fk_tipo_evento, dfeevent_justificatvia from "
                  "dfe_eventos"),
            aceito + "|5|Carga avariada!\n");
}

TEST_F(TelasDFe, DistributionRunStartedFollowedInterruptedAndRunTwice) {
  // the first NF-e batch comes late, time enough to press "Interromper"
  FSefaz->Responder("distDFeInt",
                    {[] {
                       // The reply is built in a lambda because its delay has to be set after it
                       // is made. It gives 1 as the last number and 50 as the highest, so the run
                       // knows there is more to ask for and the interruption has something to cut
                       // short.
                       TRespostaSefaz r =
                           TDistribuicaoSefaz(138, "000000000000001", "000000000000050")
                               .Doc("000000000000001", "procNFe_v4.00.xsd", ProcNFe(Chave("55", 1)))
                               .Resposta();
                       r.AtrasoMs = 1500;
                       return r;
                     }(),
                     TDistribuicaoSefaz(137, "000000000000050", "000000000000050").Resposta()});
  FSefaz->Responder("cte:distDFeInt",
                    {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()});
  auto f = Abre();
  // The run registers what it receives under the current date, outside the December period typed
  // by Abre.
  DigitaData(f->edtAte, HojeDaMaquina());  // today's registrations too
  std::vector<std::string> logs;
  TRoteiro r;
  r.Quando<TfrmConsultaDFe>("consulta", [&](TfrmConsultaDFe& t) {
    EXPECT_EQ(t.lblEmpresaAtiva->text(), "Empresa ativa: [ EMPRESA TESTE LTDA ] | [ TESTE ]");
    // The first pass is interrupted and the next two run to the end, on the same open screen,
    // which shows that an interrupted run leaves it able to start again.
    for (int vez = 0; vez < 3; ++vez) {
      operador::Clica(t.btnConsultarDFe);
      EXPECT_FALSE(t.btnConsultarDFe->isEnabled());
      // While a run goes on it can be neither started again nor left by closing the screen.
      EXPECT_FALSE(t.btnFechar->isEnabled());
      if (vez == 0) {
        // The stop is pressed when the log says that the NF-e query has begun. Pressed sooner, it
        // could end the run before the delayed batch was asked for.
        ASSERT_TRUE(Espera(
            [&] { return t.MemoConsulta->toPlainText().contains("INICIANDO CONSULTA NF-E"); }));
        operador::Clica(t.btnInterromper);
      }
      // A run that doesn't end is reported and then wound up: stopped, waited for and closed.
      // Without this the screen would stay open and the click that opened it would not return.
      if (!Espera([&] { return !t.Executando(); }, 120000)) {
        ADD_FAILURE() << t.MemoConsulta->toPlainText().toStdString();
        operador::Clica(t.btnInterromper);
        Espera([&] { return !t.Executando(); }, 120000);
        operador::Clica(t.btnFechar);
        return;
      }
      ASSERT_TRUE(Espera([&] { return !t.Timer1->isActive(); }));
      EXPECT_TRUE(t.btnConsultarDFe->isEnabled());
      EXPECT_FALSE(t.btnInterromper->isEnabled());
      EXPECT_TRUE(t.btnFechar->isEnabled());
      logs.push_back(t.MemoConsulta->toPlainText().toStdString());
      if (vez == 0) teste_tela::Captura(t, "dfe-consulta");
    }
    operador::Clica(t.btnFechar);
  });
  r.Inicia();
  operador::Clica(f->btnConsultarDFe);
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  ASSERT_EQ(logs.size(), 3u);
  const std::string fim = "PROCESSO CONCLUIDO...\n\n************* END-PROC ************\n";
  for (const std::string& l : logs) {
    SCOPED_TRACE(l);
    EXPECT_EQ(l.rfind("\nINICIANDO CONSULTA DF-E.\n\nCONFIGURANDO DADOS PARA CONSULTA NF-E.\n", 0),
              0u);
    // Fatal, because the sizes are unsigned: for a log shorter than the closing text the
    // subtraction below would wrap round.
    ASSERT_GT(l.size(), fim.size());
    EXPECT_EQ(l.substr(l.size() - fim.size()), fim);
    // The first and last finds coincide only if the marker occurs once, so the log is emptied when
    // a new run starts.
    EXPECT_EQ(l.find("END-PROC"), l.rfind("END-PROC"));  // each run's log is its own
  }
  // the stop came during the first batch: it finished and was saved, the rest was not asked
  EXPECT_NE(logs[0].find("PROCESSO INTERROMPIDO PELO USUÁRIO: "), std::string::npos) << logs[0];
  EXPECT_EQ(logs[1].find("INTERROMPIDO"), std::string::npos);
  // The later runs carried on from the saved position and reached 50, the highest number offered.
  EXPECT_EQ(Valor("select config_nsu_nfe from configuracao_sistema where config_fk_empresa = 1"),
            "50\n");
  // Three runs stored one document, the one of the first batch, and did not repeat it.
  EXPECT_EQ(Valor("select dfe_chave from dfe_manifesto"), Chave("55", 1) + "\n");
  // the list shows what the run stored without being asked to
  ASSERT_TRUE(Espera([&] { return !f->Ocupado(); }));
  // Valor ends each row with a line feed, so one is added to the ids before comparing.
  EXPECT_EQ(Ids(*f) + "\n", Valor("select dfe_id from dfe_manifesto"));
  teste_tela::Captura(*f, "dfe-lista");
}

}  // namespace

namespace {

TEST_F(TelasDFe, DownloadByKeyStoresTheXmlOrSaysItWasNotReleased) {
  Seed(1);
  Seed(2);
  Seed(3, "C");
  // Row 2 already has its XML, for the case where there's nothing to download.
  Exec(
      "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) values "
      "(9, 2, '2026-12-10', '<nfeProc/>')");
  FSefaz->Responder("distDFeInt",
                    {TDistribuicaoSefaz(138, "000000000000001", "000000000000001")
                         .Doc("000000000000001", "procNFe_v4.00.xsd", ProcNFe(Chave("55", 1)))
                         .Resposta(),
                     TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()});
  auto f = Abre();
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  ASSERT_EQ(Ids(*f), "1 2 3");
  // a CT-e row hides the item
  ClicaCelula(*f, 2, 5);
  // The item's visibility follows the current row, so it changes as the operator moves and not
  // just when the menu opens.
  EXPECT_FALSE(f->Fazerdownloadarquivoxml1->isVisible());
  ClicaCelula(*f, 0, 5);
  EXPECT_TRUE(f->Fazerdownloadarquivoxml1->isVisible());
  Menu(f->Fazerdownloadarquivoxml1);
  ASSERT_TRUE(Espera([&] { return !f->Ocupado(); }));
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Confirmação");
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Download realizado com sucesso!");
  EXPECT_EQ(Valor("select x.dfexml_fk_dfe from dfe_xml x order by 1"), "1\n2\n");
  // The document is stored as received, with the XML declaration in front.
  EXPECT_EQ(Valor("select x.dfexml_arquivo from dfe_xml x where x.dfexml_fk_dfe = 1"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + ProcNFe(Chave("55", 1)) + "\n");
  EXPECT_EQ(FSefaz->Requisicoes("distDFeInt").size(), 1u);
  // already stored: no request
  ClicaCelula(*f, 1, 5);
  Menu(f->Fazerdownloadarquivoxml1);
  // The answer comes at once, without a background run, and the request count stays at one.
  EXPECT_FALSE(f->Ocupado());
  EXPECT_EQ(msgs.Exibidas.back().Texto, "O arquivo xml já foi baixado anteriormente!");
  EXPECT_EQ(FSefaz->Requisicoes("distDFeInt").size(), 1u);
  // three answered requests without the document
  Seed(4);
  Atualiza(*f);
  ClicaCelula(*f, 3, 5);
  Menu(f->Fazerdownloadarquivoxml1);
  ASSERT_TRUE(Espera([&] { return !f->Ocupado(); }));
  EXPECT_EQ(msgs.Exibidas.back().Titulo, "Atenção");
  EXPECT_EQ(msgs.Exibidas.back().Texto,
            "Download não liberado pela sefaz, tente novamente mais tarde!");
  // One request from the first download and three from this one: with 137 each time, the download
  // gives up after the third.
  EXPECT_EQ(FSefaz->Requisicoes("distDFeInt").size(), 4u);
  EXPECT_EQ(Valor("select count(*) from dfe_xml x where x.dfexml_fk_dfe = 4"), "0\n");
}

// A set-up that cannot be made (no schema folder) is reported with its reason; nothing is sent
// and the screen can send once the folder is back.
TEST_F(TelasDFe, RefusedSetUpIsReportedAndTheScreenStaysUsable) {
  Seed(1);
  // Taken away before the screen opens; the list doesn't need the schemas, so the fault shows only
  // when an event is to be sent.
  fs::remove(banco.pasta.Folder() / "Schemas" / "NFe");
  FSefaz->Responder("envEvento", {teste_recebidos::RetEvento(135, Chave("55", 1))});
  FSefaz->Responder("distDFeInt",
                    {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()});
  auto f = Abre();
  ClicaCelula(*f, 0, 1);
  TRoteiro r;
  r.Quando<TfrmEnviaEvento>("envio", [&](TfrmEnviaEvento& t) {
    operador::Clica(t.btnManifestar);
    ASSERT_TRUE(Espera([&] { return !t.Ocupado(); }));
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_EQ(msgs.Exibidas[0].Texto,
              "Não foi possível preparar o envio do evento: PASTA SCHEMA NF-E NÃO LOCALIZADA.");
    // A refused set-up counts as nothing sent, so unlike after a complete run the button is
    // offered again.
    EXPECT_TRUE(t.btnManifestar->isEnabled());
    EXPECT_FALSE(t.pnCarregando->isVisible());
    EXPECT_TRUE(FSefaz->Requisicoes("envEvento").empty());
    // With the link back, the same open screen succeeds: the set-up is done at each press and the
    // earlier failure isn't remembered.
    fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Schemas" / "NFe",
                                 banco.pasta.Folder() / "Schemas" / "NFe");
    operador::Clica(t.btnManifestar);
    ASSERT_TRUE(Espera([&] { return !t.Ocupado(); }));
    TClientDataSet& w = f->dmDFe()->cdsManifestar;
    w.First();
    EXPECT_EQ(w.FieldByName("MTF_STATUS").AsString(), "sucesso. evento registrado...");
    operador::Clica(t.btnCancelar);
  });
  r.Inicia();
  Menu(f->ConfirmarOperao1);
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  // The first press sent nothing, so the one request is that of the second.
  EXPECT_EQ(FSefaz->Requisicoes("envEvento").size(), 1u);
  EXPECT_EQ(Valor("select dfe_situacao_manifesto from dfe_manifesto"), "F\n");
}

}  // namespace

namespace {

// The grid's columns are kept per user: a width changed and the screen closed comes back at the
// next opening; the portal reader opens only for an NF-e and the list is read again after it.
TEST_F(TelasDFe, ColumnLayoutKeptPerUserAndThePortalOnlyForNFe) {
  Seed(1);
  Seed(2, "C");
  {
    // The block ends the life of the first screen before the second is opened, so the width can
    // only come back through the file.
    auto f = Abre();
    // The number at the end is the id of the logged-in user, which is what keeps the layouts of
    // different users apart.
    EXPECT_EQ(f->ArquivoLayout, TacUtils::PathEXE() + "conf_tela/Gerenciamento_DFe_CFG_3.cfgtela");
    QHeaderView* h = f->gridPrincipal->horizontalHeader();
    // A width that no default would give by chance, set on a column that is checked again after
    // reopening.
    h->resizeSection(5, 333);
    operador::Clica(f->btnFechar);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(fs::exists(f->ArquivoLayout));
  }
  auto f = Abre();
  EXPECT_EQ(f->gridPrincipal->horizontalHeader()->sectionSize(5), 333);
  std::vector<std::string> abertos;
  f->AbrePortal = [&](const std::string& id, const std::string& chave) {
    abertos.push_back(id + "|" + chave);
  };
  operador::Clica(f->cbkTipoDocCTe);
  Atualiza(*f);
  ASSERT_EQ(Ids(*f), "1 2");
  ClicaCelula(*f, 1, 5);
  Menu(f->ConsultarNFenoportal1);
  // On the CT-e row the reader isn't called, and as the last check shows no message is given
  // either.
  EXPECT_TRUE(abertos.empty());
  EXPECT_TRUE(Espera([&] { return !f->Ocupado(); }));
  ClicaCelula(*f, 0, 5);
  Menu(f->ConsultarNFenoportal1);
  EXPECT_EQ(abertos, std::vector<std::string>{"1|" + Chave("55", 1)});
  // The list is read again after the reader returns, and that read has to end before the screen is
  // destroyed.
  EXPECT_TRUE(Espera([&] { return !f->Ocupado(); }));
  EXPECT_TRUE(msgs.Exibidas.empty());
}

}  // namespace

namespace {

// A stored key that is not 44 digits names no file, wherever it points.
TEST_F(TelasDFe, SaveXmlNamesFilesOnlyFromFortyFourDigitKeys) {
  Seed(5);
  Exec("update dfe_manifesto set dfe_chave = '../../fora' where dfe_id = 5");
  Exec(
      "insert into dfe_xml (dfexml_id, dfexml_fk_dfe, dfexml_data, dfexml_arquivo) values "
      "(5, 5, '2026-12-10', '<nfeProc/>')");
  // Three levels deep so that the key used as a path, two levels up from "saida", would land in
  // "a", inside the test's own folder. The last check looks for the file exactly there.
  const fs::path pasta = banco.pasta.Folder() / "a" / "b" / "saida";
  fs::create_directories(pasta);
  auto f = Abre();
  ClicaCelula(*f, 0, 1);
  f->EscolhePasta = [&] { return pasta.string(); };
  operador::Clica(f->btnGravarXMLLocal);
  ASSERT_TRUE(Espera([&] { return !f->Ocupado(); }));
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Atenção");
  // The row is named by its id because its key can't be used. It has an XML, so the key is the
  // only reason for refusing it.
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Nenhum arquivo XML foi gravado.\rNão gravado(s):\rID 5: chave de acesso inválida.");
  EXPECT_TRUE(fs::is_empty(pasta));
  EXPECT_FALSE(fs::exists(banco.pasta.Folder() / "a" / "fora-NFe.XML"));
}

}  // namespace
