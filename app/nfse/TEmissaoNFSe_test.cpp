// The emission run against the loopback municipal service, on the embedded database and on the
// run's server: numbering, storing, rejections, replies without a note and the TLS floor; and
// the RPS built from the rows.
#include "app/nfse/TEmissaoNFSe.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <chrono>
#include <thread>

#include "app/core/udm.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "platform/data/TSQLQuery.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_nfse_telas::NoXml;
using teste_nfse_telas::RespostaConsultaRps;
using teste_nfse_telas::RespostaEmissao;
using teste_nfse_telas::RespostaErros;
using teste_nfse_telas::TLoopbackNFSe;

// Adds no members to the base; its own name gives the TEST_P cases here a suite, which the macro
// further down has to name. The cases share one pattern: create rows through banco, queue replies
// on Servidor(), call Emite with the note ids, then check both the requests received and the
// columns left in the database.
class EmissaoNFSeTest : public TLoopbackNFSe {};

// The order of ids given to Emite decides everything here: a is sent first, so it takes RPS 42 and
// the first queued reply (note 501), and b takes 43 and note 502. Swapping the ids without
// swapping the replies would pair a note with the other's RPS.
TEST_P(EmissaoNFSeTest, TwoMarkedNotesGetConsecutiveRpsAndTheReplyIsStored) {
  const int64_t a = banco->NovaNota({{"2.75", "100", "5"}});
  const int64_t b = banco->NovaNota({{"1", "50", "2", "S"}});
  Servidor().Responder("RecepcionarLoteRpsSincrono",
                       {TRespostaNFSe::ComCorpo(RespostaEmissao("501", "42")),
                        TRespostaNFSe::ComCorpo(RespostaEmissao("502", "43"))});
  EXPECT_EQ(Motivos(Emite({a, b})), "");

  // each RPS alone, with its own batch and Id, numbered after the configuration's last one
  const auto req = Servidor().Requisicoes("RecepcionarLoteRpsSincrono");
  // An ASSERT, since the loop below indexes req[0] and req[1]; with fewer requests it would read
  // past the end.
  ASSERT_EQ(req.size(), 2u);
  std::vector<std::string> lotes;
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string rps = std::to_string(42 + i);
    EXPECT_EQ(NoXml(req[i].Corpo, {"LoteRps", "QuantidadeRps"}), "1");
    EXPECT_EQ(NoXml(req[i].Corpo, {"IdentificacaoRps", "Numero"}), rps);
    EXPECT_EQ(NoXml(req[i].Corpo, {"IdentificacaoRps", "Serie"}), "A");
    // The Id joins number and series, "Dec_42A" for the first note and "Dec_43A" for the second.
    EXPECT_EQ(NoXml(req[i].Corpo, {"InfDeclaracaoPrestacaoServico", "@Id"}), "Dec_" + rps + "A");
    // homologation: the test taker; CNPJs as digits
    EXPECT_EQ(NoXml(req[i].Corpo, {"TomadorServico", "IdentificacaoTomador", "CpfCnpj", "Cnpj"}),
              "99999999000191");
    EXPECT_EQ(NoXml(req[i].Corpo, {"Prestador", "CpfCnpj", "Cnpj"}), "11222333000181");
    lotes.push_back(NoXml(req[i].Corpo, {"LoteRps", "NumeroLote"}));
  }
  // Compared with each other and not with fixed values: what matters is that two sends of one run
  // do not share a batch number.
  EXPECT_NE(lotes[0], lotes[1]);
  // the rate and the withheld ISS follow the lines
  EXPECT_EQ(NoXml(req[0].Corpo, {"Valores", "Aliquota"}), "5.0000");
  // 2.75 x 100 = 275, and 5% of that is 13.75; a quantity cut to a whole number would give 10.00.
  EXPECT_EQ(NoXml(req[0].Corpo, {"Valores", "ValorIss"}), "13.75");
  EXPECT_EQ(NoXml(req[0].Corpo, {"Servico", "IssRetido"}), "2");
  // The "S" on b's line marks its ISS as withheld, which goes out as IssRetido 1 together with a
  // ResponsavelRetencao; a's line has no such mark and goes out as 2. The tax itself is still sent
  // for b: 2% of 50 is 1.00.
  EXPECT_EQ(NoXml(req[1].Corpo, {"Servico", "IssRetido"}), "1");
  EXPECT_EQ(NoXml(req[1].Corpo, {"Servico", "ResponsavelRetencao"}), "1");
  EXPECT_EQ(NoXml(req[1].Corpo, {"Valores", "ValorIss"}), "1.00");

  // The counter holds the last number used, not the next one: it stands at 43 after RPS 42 and 43.
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "43");
  const std::pair<int64_t, const char*> notas[] = {{a, "501"}, {b, "502"}};
  for (const auto& [id, numero] : notas) {
    SCOPED_TRACE(numero);
    EXPECT_EQ(Nota(id, "nfs_emitida"), "1");
    EXPECT_EQ(Nota(id, "nfs_numero"), numero);
    EXPECT_EQ(Nota(id, "nfs_codigo_verificacao"), std::string("CV") + numero);
    EXPECT_EQ(Nota(id, "nfs_protocolo"), std::string("P-") + numero);
    EXPECT_EQ(Nota(id, "nfs_data_emissao"), "2026-12-02");
    EXPECT_EQ(Nota(id, "nfs_hora_emissao"), "10:11:12");
    EXPECT_EQ(NoXml(Nota(id, "nfs_xml_nota"), {"InfNfse", "Numero"}), numero);
    EXPECT_EQ(NoXml(Nota(id, "nfs_xml_rps"), {"Protocolo"}), std::string("P-") + numero);
  }
  // The RPS number is checked apart from the note's number: nfs_rps is the company's own
  // numbering, nfs_numero the one the municipality gives in its reply.
  EXPECT_EQ(Nota(a, "nfs_rps"), "42");
  EXPECT_EQ(Nota(b, "nfs_rps"), "43");
}

// Two sends of the same note. The first is refused and must leave the note free to be sent but
// still tied to RPS 42; the second must reuse that number even though another note has moved the
// counter on in between.
TEST_P(EmissaoNFSeTest, ARejectedNoteStaysNotIssuedAndIsResentWithItsOwnRps) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder("RecepcionarLoteRpsSincrono",
                       {TRespostaNFSe::ComCorpo(RespostaErros({{"E160", "CNPJ invalido"}})),
                        TRespostaNFSe::ComCorpo(RespostaEmissao("601", "42"))});
  // the refusal is checked by the query by RPS before the note is released
  Servidor().Responder("ConsultarNfsePorRps",
                       {TRespostaNFSe::ComCorpo(RespostaErros(
                           {{"E4", "Esse RPS nao foi enviado para a nossa base de dados"}},
                           "ConsultarNfseRpsResposta"))});
  // One note yields two entries, in this order: the refusal from the emission reply, then what the
  // query by RPS came to. The second is reported as X202, no list of notes found, and not as the
  // E4 the service answered with.
  EXPECT_EQ(Motivos(Emite({a})),
            std::to_string(a) +
                ": Código  : E160\r\nMensagem: CNPJ invalido\r\nCorreção: Corrija\r\n---------|" +
                std::to_string(a) +
                ": Código  : X202\r\nMensagem: Lista de NFSe não encontrada! (ListaNfse)\r\n"
                "Correção: \r\n---------|");
  EXPECT_EQ(Nota(a, "nfs_emitida"), "0");
  EXPECT_EQ(Nota(a, "nfs_numero"), "<nulo>");
  // The reservation is what ties the note to 42 once it is back to not issued. Without it the next
  // send would take a fresh number and leave a gap at 42.
  EXPECT_EQ(Nota(a, "nfs_rps_reservado"), "42");
  // The refusal does not turn the counter back, or the next new note would be given 42 as well.
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "42");
  EXPECT_EQ(Servidor().Requisicoes("ConsultarNfsePorRps").size(), 1u);

  // another note takes the next number; the rejected one keeps its own on the next send
  const int64_t b = banco->NovaNota({{"1", "10", "5"}});
  // Replies are queued in sending order, b before a, so the one for RPS 43 comes first.
  Servidor().Responder("RecepcionarLoteRpsSincrono",
                       {TRespostaNFSe::ComCorpo(RespostaEmissao("602", "43")),
                        TRespostaNFSe::ComCorpo(RespostaEmissao("601", "42"))});
  EXPECT_EQ(Motivos(Emite({b, a})), "");
  const auto req = Servidor().Requisicoes("RecepcionarLoteRpsSincrono");
  // The requests add up over the whole test, as the server was not cleared: req[0] is the refused
  // send, req[1] is b and req[2] is a sent again.
  ASSERT_EQ(req.size(), 3u);
  EXPECT_EQ(NoXml(req[1].Corpo, {"IdentificacaoRps", "Numero"}), "43");
  EXPECT_EQ(NoXml(req[2].Corpo, {"IdentificacaoRps", "Numero"}), "42");
  EXPECT_EQ(Nota(a, "nfs_numero"), "601");
  EXPECT_EQ(Nota(b, "nfs_numero"), "602");
  // Still 43 after a's second send: reusing a reserved number does not advance the counter.
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "43");
}

TEST_P(EmissaoNFSeTest, AReplyWithoutANoteNumberIsNotAuthorised) {
  // The note has a verification code, and the one Numero in the reply is that of the RPS, inside
  // IdentificacaoRps. Reading a Numero at whatever depth would wrongly store 42 as the number of
  // the note.
  const std::string semNumero =
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>"
      "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"n\"><CodigoVerificacao>CV</CodigoVerificacao>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>"
      "42</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
      "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>"
      "</ListaNfse></EnviarLoteRpsSincronoResposta>";
  // Here the error list sits inside ListaNfse, where a note would be, and the message has no
  // correction text; the expected motive therefore ends with an empty "Correção:".
  const std::string comErro =
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>"
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E999</Codigo><Mensagem>Falha</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno></ListaNfse></EnviarLoteRpsSincronoResposta>";
  // a reply without a note settles nothing: the query by RPS says whether the municipality holds
  // the note; a refusal of its own stands once the query shows the municipality holds none
  struct TCaso {
    const char* nome;
    std::string resposta, motivo;
    int consultas;
  } casos[] = {
      {"sem número e sem erro", semNumero,
       " (RPS 42) não chegou à prefeitura: ela voltou a aguardar envio. Emita-a de novo.", 1},
      {"linha de erro sem número", comErro,
       "Código  : E999\r\nMensagem: Falha\r\nCorreção: \r\n---------", 1},
  };
  // The first case names RPS 42 in its text, so it has to stay first: the counter is not reset
  // between cases, and its note keeps that number reserved.
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Drops the requests of the previous case, so the count of queries at the end is that of this
    // case alone.
    Servidor().Limpar();
    const int64_t id = banco->NovaNota({{"1", "100", "5"}});
    Servidor().Responder("RecepcionarLoteRpsSincrono", {TRespostaNFSe::ComCorpo(c.resposta)});
    Servidor().Responder("ConsultarNfsePorRps",
                         {TRespostaNFSe::ComCorpo(RespostaErros(
                             {{"E4", "Esse RPS nao foi enviado para a nossa base de dados"}},
                             "ConsultarNfseRpsResposta"))});
    const auto erros = Emite({id});
    ASSERT_FALSE(erros.empty());
    // Looks at the first entry only; a refusal may be followed by a further entry with the outcome
    // of the query, as in the rejection test above.
    EXPECT_EQ(erros[0].idNFS, id);
    // A leading space in the table marks a motive that starts with the note's id, known only once
    // the row exists; the other motive is compared as it stands.
    EXPECT_EQ(erros[0].Motivo,
              c.motivo[0] == ' ' ? "A NFS-e ID " + std::to_string(id) + c.motivo : c.motivo);
    EXPECT_EQ(Nota(id, "nfs_emitida"), "0");
    EXPECT_EQ(Nota(id, "nfs_numero"), "<nulo>");
    EXPECT_EQ(Servidor().Requisicoes("ConsultarNfsePorRps").size(),
              static_cast<size_t>(c.consultas));
  }
}

TEST_P(EmissaoNFSeTest, ATlsChoiceBelowOneDotTwoSendsNothing) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  // The setting '3' selects LT_TLSv1, as the expected message shows. It is changed after the note
  // is created and before Emite, which must pick it up from the database.
  banco->Exec("update configuracao_sistema set config_ssltype = '3'");
  const auto erros = Emite({id});
  ASSERT_EQ(erros.size(), 1u);
  // The library's version text is asked for at run time, so the expectation holds with whichever
  // OpenSSL the test is linked to.
  const std::string recusa =
      std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta LT_TLSv1";
  EXPECT_EQ(erros[0].Motivo,
            "Código  : X999\r\nMensagem: Erro de Conexão: Erro Interno: 0\r\n"
            "Erro HTTP: 0\r\nURL: " +
                Servidor().Base() + "/abrasf\r\n" + recusa + "\r\n" + recusa +
                "\r\nCorreção: \r\n---------");
  // Called without an operation name, this covers every request: neither the emission nor a query
  // by RPS reached the service.
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  EXPECT_EQ(Nota(id, "nfs_emitida"), "0");
}

TEST_P(EmissaoNFSeTest, ANoteIssuedWhoseRowChangedMeanwhileIsReported) {
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  TRespostaNFSe lenta = TRespostaNFSe::ComCorpo(RespostaEmissao("701", "42"));
  // Holds the reply for 1.5 s, the window in which the row is changed. The wait loop below polls
  // every 10 ms, for about 2 s at most, and ends as soon as the request arrives.
  lenta.AtrasoMs = 1500;
  Servidor().Responder("RecepcionarLoteRpsSincrono", {lenta});
  std::vector<TErroNFSe> erros;
  // Emite blocks until the reply comes, so it runs on its own thread. erros is written there and
  // read here only after join().
  std::thread run([&] { erros = Emite({id}); });
  // while the municipality answers, another program cancels the note's row
  for (int i = 0; i < 200 && Servidor().Requisicoes().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // This must come after the request has arrived and before the reply: earlier, the run might not
  // send the note at all; later, the note would already be stored as issued.
  banco->Exec("update nfs set nfs_emitida = '2' where nfs_id = ?", {TDBValue::Integer(id)});
  run.join();
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].idNFS, id);
  // The municipality holds note 701 even though the row could not take it, so the message has to
  // give both the note's number and the RPS for someone to find it.
  EXPECT_EQ(erros[0].Motivo,
            "A NFS-e número 701 (RPS 42) foi emitida pela prefeitura, mas a nota ID " +
                std::to_string(id) + " não está mais aguardando envio no banco de dados.");
  EXPECT_EQ(Nota(id, "nfs_numero"), "<nulo>");  // nothing was written over the other's change
}

// Each case sets an emission reply that leaves the outcome open, or a duplicate refusal, and then
// what the query answers. The note ends as '1' (found and stored), '0' (the municipality has none,
// free to send) or '4' (in doubt). A query that fails or finds a note of another value must not
// lead to '0', since sending again could issue the service twice.
TEST_P(EmissaoNFSeTest, ALostReplyOrADuplicateIsSettledByTheQueryByRps) {
  const std::string nenhuma = RespostaErros(
      {{"E4", "Esse RPS nao foi enviado para a nossa base de dados"}}, "ConsultarNfseRpsResposta");
  struct TCaso {
    const char* nome;
    TRespostaNFSe emissao;
    std::vector<TRespostaNFSe> consulta;
    int64_t valor;
    std::string situacao, motivo;
  } casos[] = {
      {"resposta perdida, a nota na prefeitura",
       TRespostaNFSe::Queda(),
       {TRespostaNFSe::ComCorpo(RespostaConsultaRps("801", "#"))},
       100,
       "1",
       ""},
      {"recusa por duplicidade",
       TRespostaNFSe::ComCorpo(RespostaErros({{"E10", "RPS ja informado"}})),
       {TRespostaNFSe::ComCorpo(RespostaConsultaRps("802", "#"))},
       100,
       "1",
       ""},
      {"resposta perdida, nada na prefeitura",
       TRespostaNFSe::Queda(),
       {TRespostaNFSe::ComCorpo(nenhuma)},
       100,
       "0",
       " (RPS #) não chegou à prefeitura: ela voltou a aguardar envio. Emita-a de novo."},
      {"a consulta falha",
       TRespostaNFSe::Queda(),
       {TRespostaNFSe::Queda()},
       100,
       "4",
       " (RPS #) ficou em dúvida: a prefeitura pode tê-la emitido, e a consulta não o confirmou."},
      {"a nota de outro valor",
       TRespostaNFSe::Queda(),
       {TRespostaNFSe::ComCorpo(RespostaConsultaRps("803", "#"))},
       50,
       "4",
       " (RPS #) ficou em dúvida: a prefeitura pode tê-la emitido, e a consulta não o confirmou."},
  };
  // Each note takes a new number, 42 to 46 in table order. The third one goes back to waiting but
  // keeps 44 reserved, so the fourth gets 45.
  int rps = 42;
  // Taken by non-const reference because the "#" in the query replies is replaced in place by the
  // case's RPS number; the checks below read the number of the note back from those same replies.
  for (TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int64_t id = banco->NovaNota({{"1", std::to_string(c.valor), "5"}});
    const std::string numero = std::to_string(rps++);
    for (TRespostaNFSe& r : c.consulta) r.Corpo = SubstituirTexto(r.Corpo, "#", numero);
    Servidor().Responder("RecepcionarLoteRpsSincrono", {c.emissao});
    Servidor().Responder("ConsultarNfsePorRps", c.consulta);
    const auto erros = Emite({id});
    EXPECT_EQ(Nota(id, "nfs_emitida"), c.situacao);
    if (c.motivo.empty()) {
      EXPECT_EQ(Motivos(erros), "");
      // An SQL expression passed as the column, so three values are compared as one text:
      // "801|42|CV801" for the first case.
      EXPECT_EQ(Nota(id, "nfs_numero || '|' || nfs_rps || '|' || nfs_codigo_verificacao"),
                NoXml(c.consulta[0].Corpo, {"InfNfse", "Numero"}) + "|" + numero + "|CV" +
                    NoXml(c.consulta[0].Corpo, {"InfNfse", "Numero"}));
      EXPECT_EQ(NoXml(Nota(id, "nfs_xml_nota"), {"IdentificacaoRps", "Numero"}), numero);
    } else {
      ASSERT_FALSE(erros.empty());
      // rfind with position 0 matches only at the start, so this is a prefix test: the motive may
      // go on with the details of the failed query.
      EXPECT_EQ(erros[0].Motivo.rfind(
                    "A NFS-e ID " + std::to_string(id) + SubstituirTexto(c.motivo, "#", numero), 0),
                0u)
          << erros[0].Motivo;
    }
    const auto q = Servidor().Requisicoes("ConsultarNfsePorRps");
    ASSERT_FALSE(q.empty());
    // Requests pile up over the cases, so the last one is this case's. It must ask for the RPS
    // that was sent.
    EXPECT_EQ(NoXml(q.back().Corpo, {"IdentificacaoRps", "Numero"}), numero);
  }
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "46");
  // the note whose consultation failed is settled when the list next opens
  Servidor().Responder("ConsultarNfsePorRps",
                       {TRespostaNFSe::ComCorpo(RespostaConsultaRps("804", "45")),
                        TRespostaNFSe::ComCorpo(RespostaConsultaRps("803", "46"))});
  // A new run on the same database file, knowing the notes in doubt only from their rows. The
  // replies are queued in RPS order, 45 and then 46.
  TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
  std::string resto;
  for (const auto& e : run.CompletaEmDuvida()) resto += e.Motivo + "|";
  // Finds the note by its reserved RPS and joins status and number: "1804" is status 1 with note
  // 804. The coalesce is needed because joining a null number would make the whole text null; with
  // it, a note without a number gives just "4".
  auto situacao = [this](const char* rps) {
    return banco->Valor(
        "select nfs_emitida || coalesce(nfs_numero, '') from nfs where "
        "nfs_rps_reservado = ?",
        {TDBValue::Text(rps)});
  };
  EXPECT_EQ(situacao("45"), "1804");
  EXPECT_EQ(situacao("46"), "4") << "a note of another value is never stored";
  // The found note is worth 100,00 and the row 50,00; the message states both values so that the
  // user can see why the note stays in doubt.
  EXPECT_NE(resto.find("A NFS-e 803 que o serviço guarda para o RPS 46 tem o valor de serviços de "
                       "100,00, e esta nota de 50,00: não é a desta nota."),
            std::string::npos)
      << resto;
}

// TEST_P cases do not run until their suite is instantiated. MontaRpsTest below is a plain TEST,
// needs no database and runs once.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(EmissaoNFSeTest);

// Calls MontaRps directly on rows held in memory, so the sums, the cleaning of texts and the
// withholding flags are checked without a send.
TEST(MontaRpsTest, ValuesComeFromTheLinesAndTheRows) {
  using nfse_interno::TRegistro;
  auto D = [](const char* s) { return TDBValue::Decimal(TDecimal::FromString(s)); };
  auto T = [](const char* s) { return TDBValue::Text(s); };
  const TRegistro nota = {{"NFS_DEST_CNPJ", T("44.555.666/0001-99")},
                          {"NFS_DEST_RAZAO", T("A & B")},
                          {"NFS_DEST_CEP", T("88015-200")},
                          {"NFS_DEST_TELEFONE", T("(48) 98765-4321")},
                          {"NFS_DESCONTO_VALOR", D("1")},
                          {"NFS_DETALHAMENTO_SERV", T("Detalhe")}};
  // The two lines differ on purpose: the first is withheld ("S"), the second is not, and the
  // second has no IRRF or service code columns, which must not break the totals or the code taken
  // for the note.
  const std::vector<TRegistro> linhas = {{{"NFSERV_QTDE", D("2.75")},
                                          {"NFSERV_VALOR_UNITARIO", D("100")},
                                          {"NFSERV_VALOR_TOTAL", D("275")},
                                          {"NFSERV_ISS_ALIQ", D("5")},
                                          {"NFSERV_ISS_VALOR", D("13.75")},
                                          {"NFSERV_IRRF_VALOR", D("2")},
                                          {"NFSERV_ISS_DEVIDO", T("S")},
                                          {"SERV_COD_TRIBUTACAO_MUNICIPIO", T("01.05")},
                                          {"SERV_DESCRICAO", T("DEV")}},
                                         {{"NFSERV_QTDE", D("1")},
                                          {"NFSERV_VALOR_UNITARIO", D("25")},
                                          {"NFSERV_VALOR_TOTAL", D("25")},
                                          {"NFSERV_ISS_ALIQ", D("5")},
                                          {"NFSERV_ISS_VALOR", D("1.25")},
                                          {"NFSERV_ISS_DEVIDO", T("N")}}};
  const TRegistro empresa = {{"EMP_CNPJ", T("11.222.333/0001-81")},
                             {"EMP_CEP", T("88010-000")},
                             {"EMP_IM", T("123.45-6")},
                             {"MI_CODIGO", T("4205407")}};
  const TRegistro atividade = {{"EMPATIV_COD_ATIVIDADE", T("010501")}};
  TNFSe rps;
  // 01:15:55 with an offset of -180 minutes is 04:15:55 in UTC; the offset has to travel with the
  // time for the issue moment to stay the same instant.
  TDateTime agora = TDateTime::EncodeDateTime(2026, 12, 2, 1, 15, 55);
  agora.OffsetMinutes = -180;
  MontaRps(rps, nota, linhas, empresa, atividade, true, "7", "A", agora);
  EXPECT_EQ(rps.InfID.ID, "Rps7");
  // the moment given, with its offset; a note without competence is of that day
  EXPECT_EQ(rps.DataEmissao, agora);
  EXPECT_EQ(rps.DataEmissao.OffsetMinutes, std::optional<int>(-180));
  EXPECT_EQ(rps.DataEmissaoRps, agora);
  EXPECT_EQ(rps.Competencia, agora);
  EXPECT_EQ(rps.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(rps.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "123456");
  EXPECT_EQ(rps.Prestador.Endereco.CEP, "88010000");
  EXPECT_EQ(rps.Tomador.IdentificacaoTomador.CpfCnpj, "44555666000199");
  // The ampersand in the name is replaced by the word "e", not escaped.
  EXPECT_EQ(rps.Tomador.RazaoSocial, "A e B");
  EXPECT_EQ(rps.Tomador.Endereco.CEP, "88015200");
  EXPECT_EQ(rps.Tomador.Contato.Telefone, "48987654321");
  const TValores& v = rps.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, TDecimal(300));
  EXPECT_EQ(v.Aliquota, TDecimal(5));
  // The tax adds up both lines, 13.75 + 1.25 = 15, while the withheld part counts just the line
  // marked "S", 13.75. Only the withheld part lowers the net value below.
  EXPECT_EQ(v.ValorIss, TDecimal::FromString("15"));
  EXPECT_EQ(v.ValorIssRetido, TDecimal::FromString("13.75"));
  EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(rps.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtTomador);
  // Withholding is stated twice, in IssRetido and in the tribMun group. The two must agree, as the
  // second note at the end checks for the opposite case.
  EXPECT_EQ(v.tribMun.tpRetISSQN, TtpRetISSQN::trRetidoPeloTomador);
  EXPECT_EQ(v.ValorLiquidoNfse, TDecimal::FromString("283.25"));  // 300 - 2 - 13.75 - 1
  ASSERT_EQ(rps.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(rps.Servico.ItemServico[0].Quantidade, TDecimal::FromString("2.75"));
  // each item carries the line's service code for the layouts that code items
  EXPECT_EQ(rps.Servico.ItemServico[0].ItemListaServico, rps.Servico.ItemServico[0].CodServ);
  // The equality above would also hold with both codes blank, so the code is required to be there.
  EXPECT_FALSE(rps.Servico.ItemServico[0].ItemListaServico.empty());
  // The item comes from the service of the first line, and the municipal code below from the
  // company's activity row; the two sources must not be mixed up.
  EXPECT_EQ(rps.Servico.ItemListaServico, "01.05");
  EXPECT_EQ(rps.Servico.CodigoTributacaoMunicipio, "010501");
  EXPECT_EQ(rps.Servico.MunicipioIncidencia, 4205407);

  // a note of no withheld line: neither group says withheld
  TNFSe propria;
  // Only the second line is passed, marked "N"; the note, company and activity rows are the same,
  // so the change in the flags comes from the line.
  MontaRps(propria, nota, {linhas[1]}, empresa, atividade, true, "8", "A", agora);
  EXPECT_EQ(propria.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(propria.Servico.Valores.tribMun.tpRetISSQN, TtpRetISSQN::trNaoRetido);
}

}  // namespace
