// The list's own actions driven as the operator does, on the embedded database and on the run's
// server: deleting a note not issued (never one sent), cloning a note with its lines, and
// e-mailing an issued note's XML and DANFSe to its taker through the loopback SMTP server, read
// back by Python's email parser.
#include "app/nfse/unfse.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <filesystem>

#include "app/core/acClassUtils.h"
#include "app/core/uCertificadosConfiaveis.h"
#include "app/core/uContaEmail.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/testsupport/CancelamentoPelaLista.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "app/nfse/testsupport/Operador.h"
#include "app/nfse/uconfigurandonfse.h"
#include "dfe/core/testsupport/CaixaPostalTeste.h"
#include "nfse/core/TRAZeROVaZDANFSeFR.h"
#include "platform/data/TSQLQuery.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_nfse_telas::Clica;
using teste_nfse_telas::MenuDaLista;
using teste_nfse_telas::RespostaEmissao;
using teste_nfse_telas::TLoopbackNFSe;

// Each TEST_P below gets a new instance of this fixture, so messages and queued answers from one
// test don't reach the next. The base supplies the database (`banco`), the loopback provider and
// `Nota`, which reads an SQL expression from one note's row; this class adds the note's lines and
// the list's menu.
class ListaNFSeTest : public TLoopbackNFSe {
 protected:
  // Flattens the note's lines into one string so a single comparison covers them all:
  // service|quantity|unit price|total|ISS, each line closed by ";". Two units at 10 with a 5% rate
  // read "1|2.00|10.00000|20.00|1.00000;". Ordering by nfserv_id keeps the text stable, and a note
  // with no lines gives "", which is how the deletion test sees that they are gone.
  std::string Linhas(int64_t id) {
    std::vector<TFieldDef> c;
    std::vector<TRow> l;
    TSQLQuery::Fetch(banco->dm->FDConexao,
                     "select nfserv_fk_servico || '|' || nfserv_qtde || '|' || "
                     "nfserv_valor_unitario || '|' || nfserv_valor_total || '|' || "
                     "nfserv_iss_valor from nfs_servicos where nfserv_fk_nfs = ? order by "
                     "nfserv_id",
                     {TDBValue::Integer(id)}, c, l);
    std::string r;
    for (const TRow& x : l) r += x[0].AsString() + ";";
    return r;
  }
  // Gives the fixture's `msgs` to MenuDaLista, so answers queued there reach the action. The tests
  // compare the result with the error shown to the operator; "" means the action raised none, even
  // when it displayed a success message.
  std::string Menu(TfrmNFSe& f, QAction* a, const char* captura = nullptr) {
    return MenuDaLista(f, msgs, a, captura);
  }
  // Checks two buttons that don't depend on the selected note's status, as a sample that the
  // toolbar was enabled again after an action that failed.
  void EsperaBotoesLivres(TfrmNFSe& f) {
    EXPECT_TRUE(f.btnNovo->isEnabled());
    EXPECT_TRUE(f.btnAtualizar->isEnabled());
  }
  // `Respostas` holds the answers for the questions to come and must be filled before the click,
  // because the question is asked while the click runs. `Exibidas` keeps the texts shown, newest
  // last.
  TMensagensGravadas msgs;
};

// Three notes cover the three outcomes: `a` can be deleted, `b` is still "0" but holds a reserved
// RPS, and `c` is issued. The rows are prepared before the list is shown, so its first read
// already has them.
TEST_P(ListaNFSeTest, DeletesOnlyANoteNotIssuedAndNeverOneSent) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}, {"2", "10", "5"}});
  const int64_t b = banco->NovaNota({{"1", "50", "5"}});
  const int64_t c = banco->NovaNota({{"1", "10", "5"}});
  // Only the reservation is written: nfs_emitida stays "0". That is why the button is enabled for
  // this note further down and the refusal has to come from the action itself.
  banco->Exec("update nfs set nfs_rps_reservado = '42', nfs_serie_rps = 'A' where nfs_id = ?",
              {TDBValue::Integer(b)});
  banco->Exec("update nfs set nfs_emitida = '1', nfs_numero = '77' where nfs_id = ?",
              {TDBValue::Integer(c)});
  TfrmNFSe f(*banco->dm);
  f.show();
  ASSERT_EQ(f.gridPrincipal->rowCount(), 3);

  f.Seleciona(c);
  EXPECT_FALSE(f.btnExcluir->isEnabled());  // an issued note is a fiscal record
  try {
    // Called directly because a disabled button emits no click. This shows that the handler checks
    // the status by itself and doesn't rely on the button's state.
    f.btnExcluirClick();
    ADD_FAILURE() << "sem exceção";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Somente uma NFS-e não emitida pode ser excluída.");
  }

  // a note sent with its RPS may be at the municipality: it stays, and the toolbar comes back
  f.Seleciona(b);
  ASSERT_TRUE(f.btnExcluir->isEnabled());
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Clica(msgs, f.btnExcluir),
            "Erro ao excluir a NFS-e. A NFS-e ID " + std::to_string(b) +
                " já foi enviada com o RPS 42 e a prefeitura pode tê-la recebido: consulte-a "
                "antes. Ela não será excluída.");
  // The refusal must leave both the header and its lines: 1 x 50 at 5% is still there with its ISS
  // of 2.50.
  EXPECT_EQ(Nota(b, "nfs_emitida"), "0");
  EXPECT_EQ(Linhas(b), "1|1.00|50.00000|50.00|2.50000;");
  EsperaBotoesLivres(f);
  EXPECT_TRUE(f.btnExcluir->isEnabled());

  // read again when deleting: another PC may have issued it since the list was read
  f.Seleciona(a);
  // Changes the row behind the open list, which still shows the note as "0". The button therefore
  // stays enabled, and only a fresh read inside the action can refuse.
  banco->Exec("update nfs set nfs_emitida = '1' where nfs_id = ?", {TDBValue::Integer(a)});
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Clica(msgs, f.btnExcluir),
            "Erro ao excluir a NFS-e. Somente uma NFS-e não emitida pode ser excluída.");
  EXPECT_EQ(Linhas(a), "1|1.00|100.00000|100.00|5.00000;1|2.00|10.00000|20.00|1.00000;");
  EXPECT_FALSE(f.btnExcluir->isEnabled());  // the list shows it issued now
  // Puts the note back to "0" and refreshes, since the failed attempt left the list showing it as
  // issued, with the button disabled. Without both steps the clicks below would do nothing.
  banco->Exec("update nfs set nfs_emitida = '0' where nfs_id = ?", {TDBValue::Integer(a)});
  EXPECT_EQ(Clica(msgs, f.btnAtualizar), "");

  // "No" keeps it; "Yes" deletes the note with its lines
  f.Seleciona(a);
  msgs.Respostas.push_back(TMsgResposta::mrNao);
  EXPECT_EQ(Clica(msgs, f.btnExcluir), "");
  // With "No" the question is the last message recorded, so nothing was reported after it.
  EXPECT_EQ(msgs.Exibidas.back().Texto,
            "Deseja realmente excluir a NFS-e selecionada?\rID: " + std::to_string(a));
  EXPECT_EQ(Nota(a, "nfs_emitida"), "0");
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Clica(msgs, f.btnExcluir), "");
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Registro excluído com sucesso!");
  // `Nota` returns "<nenhuma linha>" when the row doesn't exist. The lines are checked separately,
  // so lines left behind without their note would be noticed too; `b` and `c` remain in the grid.
  EXPECT_EQ(Nota(a, "nfs_id"), "<nenhuma linha>");
  EXPECT_EQ(Linhas(a), "");
  EXPECT_EQ(f.gridPrincipal->rowCount(), 2);
}

// Clones a cancelled note whose issue data is filled in, then checks the copy from three sides:
// the issue data is empty, the taker and values are equal, and the original row is unchanged.
TEST_P(ListaNFSeTest, ACloneIsANewNoteWithTheSameTakerAndLines) {
  const int64_t c = banco->NovaNota({{"2", "100", "5"}, {"1", "30", "2"}});
  // The launch date is set to the day before the issuer's current one, so a clone that copied it
  // would read 'antes' and not 'hoje' in the check below.
  banco->Exec(
      "update nfs set nfs_emitida = '2', nfs_numero = '77', nfs_rps = '40', nfs_serie = 'A', "
      "nfs_rps_reservado = '40', nfs_codigo_verificacao = 'CV77', nfs_protocolo = 'P77', "
      "nfs_xml_nota = '<Nfse/>', nfs_data_emissao = '2026-11-30', nfs_protocolo_cancelamento = "
      "'2', nfs_ambiente = 'H', nfs_data_lancamento = ? where nfs_id = ?",
      {TDBValue::Date(AgoraDoEmitenteNFSe(*banco->dm).DateOnly().AddDays(-1)),
       TDBValue::Integer(c)});
  TfrmNFSe f(*banco->dm);
  f.show();
  f.Seleciona(c);
  ASSERT_TRUE(f.ClonarNotaFiscal1->isEnabled());
  EXPECT_EQ(Menu(f, f.ClonarNotaFiscal1, "nfse-lista-menu"), "");
  // The list moves its selection to the clone, so the current id is the new note's. If it were
  // still `c`, the checks that follow would be comparing the original with itself, hence the
  // ASSERT.
  const int64_t novo = f.IdAtual();
  ASSERT_NE(novo, c);
  EXPECT_EQ(msgs.Exibidas.back().Texto,
            "NFS-e clonada com sucesso! Nova NFS-e ID: " + std::to_string(novo));
  EXPECT_EQ(f.gridPrincipal->rowCount(), 2);
  EXPECT_EQ(f.SituacaoAtual(), "0");
  EXPECT_TRUE(f.btnAlterar->isEnabled());
  // the clone is launched on the issuer's day
  std::string vazios = "trim(iif(nfs_data_lancamento = '" +
                       AgoraDoEmitenteNFSe(*banco->dm).DateOnly().IsoDate() +
                       "', 'hoje', 'antes'))";
  // Adds one mark per column: "-" when it is null, or the column's own name when the clone kept a
  // value, so a failure names the culprit. Ten columns give the ten dashes after "hoje". The trim
  // is needed because Firebird pads the shorter literal of an iif to the length of the longer one.
  for (const char* col : {"nfs_numero", "nfs_rps", "nfs_serie", "nfs_rps_reservado",
                          "nfs_codigo_verificacao", "nfs_protocolo", "nfs_xml_nota",
                          "nfs_data_emissao", "nfs_protocolo_cancelamento", "nfs_ambiente"})
    vazios += std::string(" || trim(iif(") + col + " is null, '-', '" + col + "'))";
  // The totals come from the two lines: 2 x 100 + 1 x 30 = 230.00, and ISS of 10.00 (5% of 200) +
  // 0.60 (2% of 30) = 10.60.
  EXPECT_EQ(Nota(novo, "nfs_emitida || '|' || " + vazios +
                           " || '|' || nfs_dest_id || '|' || nfs_dest_razao || '|' || "
                           "nfs_valor_total_nfs || '|' || nfs_iss_valor || '|' || "
                           "nfs_detalhamento_serv"),
            "0|hoje----------|1|CLIENTE D'ÁGUA LTDA|230.00|10.60000|DESENVOLVIMENTO DO MODULO X");
  EXPECT_EQ(Linhas(novo), Linhas(c));
  // The literal is compared as well as the original's lines, since two empty strings would satisfy
  // the comparison above.
  EXPECT_EQ(Linhas(novo), "1|2.00|100.00000|200.00|10.00000;1|1.00|30.00000|30.00|0.60000;");
  EXPECT_EQ(Nota(c, "nfs_emitida || '|' || nfs_numero"), "2|77");  // the original is untouched
  teste_tela::Captura(f, "nfse-lista-clone");
}

// Over every column of the NFS-e table, whatever script added it: a clone of a note with every
// column filled keeps only what the note is made of (the taker, the service, its values and
// taxes); the number, RPS, code, key, DPS Id, protocol, batch, XML, pending act, claim, where it
// was sent and what the municipality gave start empty. A later column a clone keeps fails here
// until it is named as the note's own.
TEST_P(ListaNFSeTest, ACloneKeepsOnlyWhatTheNoteIsMadeOfWhateverColumnsTheTableHas) {
  // Names are separated by single spaces, with one at each end, because `eh` looks for the name
  // between spaces. A name added here needs the same spacing, including the space before each
  // closing quote, and upper case: the search is case-sensitive.
  static const std::string kDaNota =
      " NFS_FK_EMPRESA NFS_NATUREZA_OPERACAO NFS_VALOR_TOTAL_NFS NFS_VALOR_TOTAL_SERVICOS "
      "NFS_ISS_BASE NFS_ISS_VALOR NFS_IRRF NFS_COFINS NFS_PIS NFS_CSLL NFS_INSS NFS_FRETE "
      "NFS_SEGURO NFS_VALOR_FCP NFS_IRRF_BASE NFS_INSS_BASE NFS_DESCONTO_PERCENT "
      "NFS_VALOR_DEDUCAO_ISS NFS_DESCONTO_VALOR NFS_DEST_ID NFS_DEST_CODIGO NFS_DEST_RAZAO "
      "NFS_DEST_NOME_FANTASIA NFS_DEST_IE NFS_DEST_CNPJ NFS_DEST_RUA NFS_DEST_NUMERO "
      "NFS_DEST_BAIRRO NFS_DEST_COMPLEMENTO NFS_DEST_UF NFS_DEST_COD_UF NFS_DEST_CIDADE "
      "NFS_DEST_COD_CIDADE NFS_DEST_CEP NFS_DEST_TELEFONE NFS_DESCONTA_IMP_FEDERAIS "
      "NFS_INF_VR_IMP_MANUAL NFS_TIPO_DESCONTO NFS_TIPO_DEDUCAO NFS_OBSERVACAO_USUARIO "
      "NFS_FK_OPERACAO_FISCAL NFS_FK_TIPO_TRIBUTACAO NFS_FK_UF_PRESTACAO_SERV "
      "NFS_FK_MUNICIPIO_PRES_SERV NFS_DATA_PRESTACAO_SERV NFS_DETALHAMENTO_SERV "
      "NFS_FK_ATIVIDADE_EMP ";
  // what the copy is given of its own
  static const std::string kDaCopia = " NFS_ID NFS_EMITIDA NFS_DATA_LANCAMENTO ";
  // Matches whole names only: " NFS_IRRF " isn't found inside " NFS_IRRF_BASE ", so a column can't
  // pass because its name begins another's.
  auto eh = [](const std::string& lista, const std::string& coluna) {
    return lista.find(" " + coluna + " ") != std::string::npos;
  };
  const int64_t c = banco->NovaNota({{"1", "100", "5"}});
  banco->Exec("update nfs set nfs_emitida = '1' where nfs_id = ?", {TDBValue::Integer(c)});
  std::vector<TFieldDef> campos;
  std::vector<TRow> colunas;
  // The columns come from Firebird's own catalogue, so one added by a later script is covered
  // without touching this test. The names are blank-padded there, hence the trim.
  TSQLQuery::Fetch(banco->dm->FDConexao,
                   "select trim(rf.rdb$field_name), f.rdb$field_type from rdb$relation_fields rf "
                   "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source where "
                   "rf.rdb$relation_name = 'NFS' order by rf.rdb$field_position",
                   {}, campos, colunas);
  // Guards against a catalogue query that returns little or nothing, which would leave the columns
  // unfilled.
  ASSERT_GT(colunas.size(), 60u);
  // every empty column of the original filled, by its type
  for (const TRow& col : colunas) {
    const std::string nome = col[0].AsString();
    const int64_t tipo = col[1].AsInteger();
    // The literal follows the field type: a date, a time, a timestamp, quoted text, or a bare
    // number for the rest. A single "7" also fits the narrowest text column.
    const std::string valor = tipo == 12                                ? "'2026-01-02'"
                              : tipo == 13                              ? "'10:11:12'"
                              : tipo == 35                              ? "'2026-01-02 10:11:12'"
                              : tipo == 14 || tipo == 37 || tipo == 261 ? "'7'"
                                                                        : "7";
    // "is null" leaves alone what the note already has, such as its id, its taker and the "1" in
    // nfs_emitida. The column name is concatenated because SQL can't bind an identifier; it comes
    // from the catalogue.
    banco->Exec(
        "update nfs set " + nome + " = " + valor + " where nfs_id = ? and " + nome + " is null",
        {TDBValue::Integer(c)});
  }
  TfrmNFSe f(*banco->dm);
  f.show();
  f.Seleciona(c);
  EXPECT_EQ(Menu(f, f.ClonarNotaFiscal1), "");
  const int64_t novo = f.IdAtual();
  ASSERT_NE(novo, c);
  std::vector<TFieldDef> nomes;
  std::vector<TRow> linhas;
  // Ordering by id puts the original in linhas[0] and the clone in linhas[1], because the clone's
  // id is the later one.
  TSQLQuery::Fetch(banco->dm->FDConexao, "select * from nfs where nfs_id in (?, ?) order by nfs_id",
                   {TDBValue::Integer(c), TDBValue::Integer(novo)}, nomes, linhas);
  ASSERT_EQ(linhas.size(), 2u);
  for (size_t i = 0; i < nomes.size(); ++i) {
    const std::string coluna = nomes[i].Name;
    SCOPED_TRACE(coluna);
    const TDBValue& original = linhas[0][i];
    const TDBValue& copia = linhas[1][i];
    // A null in the original would make the check on the copy meaningless: an empty copy would
    // prove nothing. This confirms that the filling above reached the column.
    ASSERT_FALSE(original.IsNull());
    if (eh(kDaCopia, coluna)) continue;
    // A column is either part of the note, and must be equal, or must be null in the copy. One
    // that is in neither list falls in the second case, so a new column that gets cloned fails
    // until someone classifies it.
    if (eh(kDaNota, coluna))
      EXPECT_EQ(copia.IsNull() ? "<nulo>" : copia.AsString(), original.AsString());
    else
      EXPECT_TRUE(copia.IsNull()) << "a copy keeps " << coluna << " = " << copia.AsString()
                                  << ": a column the municipality or a send gave starts empty";
  }
  // nfs_emitida is skipped in the loop as the copy's own, so it is checked here: the original is
  // "1" and the clone must start as "0".
  EXPECT_EQ(Nota(novo, "nfs_emitida"), "0");
}

// Follows the send through its obstacles in order: note not issued, taker without an address,
// company without an account, success, and a refused login. Each step sets up just what the
// previous message asked for.
TEST_P(ListaNFSeTest, AnIssuedNoteGoesToItsTakerByEmail) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  const int64_t b = banco->NovaNota({{"1", "10", "5"}});
  // The reply is queued before the emission that consumes it. Note `a` is really issued through
  // the loopback provider, so the XML that is e-mailed later is the one stored by the emission.
  Servidor().Responder("RecepcionarLoteRpsSincrono",
                       {TRespostaNFSe::ComCorpo(RespostaEmissao("501", "42"))});
  TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
  ASSERT_TRUE(run.Executa({a}).empty());
  teste_email::TCaixaPostal caixa;
  // The account's password is encrypted with this same key further down. The two must match, or
  // the stored password would not decrypt to the one intended.
  TacUtils::escreveKey("chaveSenhaCertificado", "chave-da-instalacao");
  TacUtils::escreveKey(TCertificadosConfiaveis::kChave, teste_rede::Pki().P("ca.pem"));
  FabricaDANFSe = [] {
    auto d = std::make_unique<TRAZeROVaZDANFSeFR>();
    d->FastFile = std::string(TESSALY_SOURCE_DIR) + "/Report/DANFSe.fr3";
    return d;
  };
  // a temporary folder of this test's own: the other tests running beside it make theirs
  QTemporaryDir propria;
  ASSERT_TRUE(propria.isValid());
  const std::filesystem::path temporaria = propria.path().toStdString();
  const QByteArray tmpAntes = qgetenv("TMPDIR");
  qputenv("TMPDIR", QByteArray::fromStdString(temporaria.string()));
  // Undoes the process-wide changes in a destructor, so they are undone even when an ASSERT leaves
  // the test early. It is declared after `propria` and so destroyed before it: TMPDIR stops
  // pointing at the folder before the folder is removed. An empty previous value is treated as
  // unset.
  struct TLimpa {
    QByteArray tmp;
    ~TLimpa() {
      FabricaDANFSe = nullptr;
      TacUtils::escreveKey(TCertificadosConfiaveis::kChave, "");
      if (tmp.isEmpty())
        qunsetenv("TMPDIR");
      else
        qputenv("TMPDIR", tmp);
    }
  } limpa{tmpAntes};
  TfrmNFSe f(*banco->dm);
  f.show();

  // a note not issued has nothing to send
  f.Seleciona(b);
  EXPECT_FALSE(f.EnviarEmail1->isEnabled());
  f.Seleciona(a);
  ASSERT_TRUE(f.EnviarEmail1->isEnabled());
  // Neither the taker's address nor the company's account exists yet, and the message is about the
  // taker: that check comes first.
  EXPECT_EQ(Menu(f, f.EnviarEmail1), "O destinatário da NFS-e não tem e-mail cadastrado.");
  EsperaBotoesLivres(f);
  banco->Exec("update destinatario set dest_email = 'cliente@exemplo.com.br' where dest_id = 1");
  banco->Exec(
      "insert into destinatario_email (destemail_id, destemail_fk_dest, destemail_email, "
      "destemail_situacao) values (1, 1, 'compras@exemplo.com.br', 'A')");
  // A second address with status 'I'. It must be absent from the message's CC, where the 'A'
  // address appears.
  banco->Exec(
      "insert into destinatario_email (destemail_id, destemail_fk_dest, destemail_email, "
      "destemail_situacao) values (2, 1, 'antigo@exemplo.com.br', 'I')");
  EXPECT_EQ(Menu(f, f.EnviarEmail1),
            "Conta de e-mail da empresa não configurada!\r"
            "Para informar: Tela Inicial -> Menu Gerenciamento -> Configuração do Sistema.");
  // The mixed-case account address is deliberate input for the From check, which expects it in
  // lower case, beside the company's name and not 'Usuario'. The port is the one the loopback SMTP
  // server is listening on.
  banco->Exec(
      "insert into configuracao_conta_email (configemail_fk_config, configemail_nome_usuario, "
      "configemail_conta_email, configemail_senha, configemail_smtp, configemail_smtp_porta, "
      "configemail_serv_requer_autent, configemail_serv_requer_cript) values (1, 'Usuario', "
      "'NFSe@Empresa.com.br', ?, '127.0.0.1', ?, 'S', 'S')",
      {TDBValue::Text(TacUtils::CriptDecript("E", "segredo", "chave-da-instalacao")),
       TDBValue::Text(caixa.Mail.SMTP().Config.Port)});

  msgs.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Menu(f, f.EnviarEmail1), "");
  // Two messages are recorded, the question and then the success notice, so the question is the
  // one before last.
  EXPECT_EQ(msgs.Exibidas[msgs.Exibidas.size() - 2].Texto,
            "Enviar a NFS-e 501 por e-mail para cliente@exemplo.com.br?");
  const std::string kNome = "35261256000000000000501";  // the note's id, as the component names it
  EXPECT_EQ(msgs.Exibidas.back().Texto, "E-mail enviado com sucesso para cliente@exemplo.com.br!");
  EXPECT_EQ(caixa.Mensagem(),
            "From: EMPRESA TESTE & CIA <nfse@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "CC: compras@exemplo.com.br\n"
            "Subject: NFS-e 501 - EMPRESA TESTE & CIA\n"
            "multipart/mixed\n"
            "  text/plain inline\n"
            "  text/xml attachment " +
                kNome +
                "-nfse.xml\n"
                "  application/pdf attachment " +
                kNome + "-nfse.pdf\n");
  // The attachment must equal the stored XML exactly; reformatting or re-encoding it on the way
  // would fail here.
  EXPECT_EQ(caixa.Anexo(kNome + "-nfse.xml"), Nota(a, "nfs_xml_nota"));
  // The final "-" makes pdftotext write to standard output, so the PDF's text can be searched for
  // the note's number and the test environment's wording.
  const std::string pdf =
      teste_rede::Saida({"pdftotext", "-layout", caixa.CaminhoAnexo(kNome + "-nfse.pdf"), "-"});
  EXPECT_NE(pdf.find("501"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("HOMOLOGAÇÃO"), std::string::npos) << pdf;
  // rfind(prefix, 0) is 0 only when the name begins with the prefix, so this fails if a temporary
  // DANFSe file is left after the send. The private TMPDIR keeps other tests' files out of the
  // scan.
  for (const auto& e : std::filesystem::directory_iterator(temporaria))
    EXPECT_NE(e.path().filename().string().rfind("tessaly-danfse-", 0), 0u) << e.path();

  // a refused login is the operator's message, and the toolbar comes back
  banco->Exec("update configuracao_conta_email set configemail_senha = ?",
              {TDBValue::Text(TacUtils::CriptDecript("E", "errada", "chave-da-instalacao"))});
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  const std::string erro = Menu(f, f.EnviarEmail1);
  // Only the beginning is compared, since what follows the colon is the reason for the failure.
  EXPECT_EQ(erro.rfind("Não foi possível enviar o e-mail para cliente@exemplo.com.br: ", 0), 0u)
      << erro;
  // Asks for a second message and expects none: the refused login delivered nothing.
  EXPECT_EQ(caixa.Mensagem(2), "");
  EsperaBotoesLivres(f);
  EXPECT_TRUE(f.EnviarEmail1->isEnabled());
}

// A TEST_P body runs only through an instantiation; this one runs each test above on the embedded
// database and on the server.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(ListaNFSeTest);

}  // namespace
