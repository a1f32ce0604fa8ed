/*
 * Drives the component's event and number-voiding calls end to end against a loopback SEFAZ, and
 * checks where each request went, what it carried, what was read back and what was saved. The
 * helpers build reply XML and run xmllint and xmlsec1 on the results, while the fixture holds the
 * component under test. A typical test scripts the reply first, then fills the event list or calls
 * the voiding entry, and finally reads the outcome from that same component and from the server's
 * record of requests.
 */
#include "nfe/component/ZUZaNFeWSEventos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/testsupport/NFeRegrasExemplo.h"

namespace {

using mensagens::ErrosXsd;
using mensagens::kChave55;
using mensagens::kChave55b;
using teste_sefaz::TRespostaSefaz;

const std::string kNs = "http://www.portalfiscal.inf.br/nfe";

// One event's result. It declares no namespace and takes the default one from the retEnvEvento
// around it, so it is not usable alone. Arguments are pasted in as they are: a caller must pass
// text that is already valid XML, such as "&amp;amp;" written as an entity. The protocol also
// forms the Id, so 135260000000457 gives Id "ID135260000000457".
std::string RetEvento(const std::string& chave, const std::string& tpEvento, int seq, int cStat,
                      const std::string& xMotivo, const std::string& nProt) {
  return "<retEvento versao=\"1.00\"><infEvento Id=\"ID" + nProt +
         "\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>" + tpEvento + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>" +
         std::to_string(seq) +
         "</nSeqEvento><dhRegEvento>2026-12-15T10:21:00-03:00</dhRegEvento><nProt>" + nProt +
         "</nProt></infEvento></retEvento>";
}

// Wraps zero or more results in a batch reply. The default 128 marks the batch as processed,
// whatever status the events inside have. The lot number is fixed at 7 although tests send lots
// such as 8 or 9, so no test here may rely on the lot echoed back.
std::string RetEnvEvento(const std::string& eventos, int cStat = 128,
                         const std::string& xMotivo = "Lote de Evento Processado") {
  return "<retEnvEvento xmlns=\"" + kNs +
         "\" versao=\"1.00\"><idLote>7</idLote><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + eventos +
         "</retEnvEvento>";
}

std::string Ler(const std::string& caminho) { return teste_rede::LerArquivo(caminho); }

// Every well-formedness error of the text, empty when none.
std::string ErrosForma(const std::string& xml) {
  // The tool reads from a file, so the text goes through a temporary one, which is removed before
  // returning both when the check passes and when it fails.
  const std::string arq = mensagens::ArquivoTemporario("forma.xml", xml);
  std::string saida;
  int rc = mensagens::Rodar("xmllint --noout --nonet " + arq, saida);
  std::remove(arq.c_str());
  return rc == 0 ? "" : saida;
}

// Empty when xmlsec1 verifies the signatures against the loopback PKI's authority (whose
// certificate the component signs with); else its output.
std::string ErrosAssinatura(const std::string& xml, const std::string& idNo) {
  const std::string arq = mensagens::ArquivoTemporario("sig.xml", xml);
  std::string saida;
  // xmlsec1 must be told which element's Id attribute counts as an identifier. Without --id-attr
  // for idNo it cannot resolve the signature's "#ID..." reference and verification fails even for
  // a good signature.
  int rc = mensagens::Rodar("xmlsec1 --verify --id-attr:Id " + idNo + " --trusted-pem " +
                                teste_rede::Pki().P("ca.pem") + " " + arq,
                            saida);
  std::remove(arq.c_str());
  return rc == 0 ? "" : saida;
}

// Googletest builds a new fixture object for each test, so events, configuration changes and
// loaded notes in nfe do not carry over to the next test. Within one test they do, which is why
// tests that send twice clear the event list in between.
class EventosTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(nfe);
    // Saving is on for the whole suite, since several tests compare the saved file with the text
    // kept in memory.
    nfe.Configuracoes().Arquivos().SetSalvar(true);
  }
  // Appends an event to the component's own list and returns a reference into it, so what the
  // caller sets afterwards lands in the event that will be sent. Only the fields common to the
  // event types are filled; protocol, justification and other details are left to the test.
  TInfEvento& NovoEvento(TpcnTpEvento tipo, const std::string& chave, int seq = 1) {
    TInfEvento& ev = nfe.EventoNFe().Evento.New().InfEvento;
    ev.tpEvento = tipo;
    ev.chNFe = chave;
    ev.CNPJ = "11222333000181";
    ev.nSeqEvento = seq;
    ev.dhEvento = TDateTime::Now();
    return ev;
  }
  // Path of the latest request for the service, or an empty string when none arrived. Taking the
  // last one lets a test send twice and check the second route.
  std::string CaminhoRequisicao(const std::string& servico) {
    auto r = Sefaz().Requisicoes(servico);
    return r.empty() ? "" : r.back().Caminho;
  }
  // The fixture note, with a valid key, as the only loaded note; its key.
  std::string CarregarNota() {
    nfe.NotasFiscais().Clear();
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromFile("testdata/nfe_v4.00.xml"));
    NotaFiscal& nota = nfe.NotasFiscais()[0];
    nota.SetNomeArq("");
    // The key is brought up to date before GerarXML rebuilds the note's text, and NumID is read
    // last. The returned key is the one scripted replies must repeat, because results are matched
    // by key.
    AtualizarChaveRegras(nota.NFe());
    nota.GerarXML();
    return nota.NumID();
  }
  TZUZaNFe nfe;
};

TEST_F(EventosTest, CancellationAcceptedSavesAValidProcEventoEqualToTheKeptText) {
  Sefaz().Responder(
      "envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(
                       RetEvento(kChave55, "110111", 1, 135,
                                 "Evento registrado &amp; vinculado a NF-e", "135260000000457")))});
  TInfEvento& ev = NovoEvento(TpcnTpEvento::teCancelamento, kChave55);
  ev.detEvento.nProt = "135260000000111";
  ev.detEvento.xJust = "Nota emitida com valores errados";
  ASSERT_TRUE(nfe.EnviarEvento(7));

  EXPECT_EQ(CaminhoRequisicao("envEvento"), "/ws/nferecepcaoevento4.asmx");
  const TInfEventoCollectionItem& item = nfe.EventoNFe().Evento.Items(0);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "135260000000457");
  // The reply carried the ampersand as an entity. The parsed field holds the decoded character,
  // while the kept XML still has to pass the schema check below.
  EXPECT_EQ(item.RetInfEvento.xMotivo, "Evento registrado & vinculado a NF-e");
  // The Id is "ID", the event type, the 44-digit key and the sequence in two digits: 2 + 6 + 44 +
  // 2 = 54 characters. The file name checked next is the same string without the leading "ID".
  EXPECT_EQ(item.InfEvento.id, "ID110111" + kChave55 + "01");
  const std::string& nome = item.RetInfEvento.NomeArquivo;
  EXPECT_EQ(std::filesystem::path(nome).filename().string(),
            "110111" + kChave55 + "01-procEventoNFe.xml");
  ASSERT_TRUE(std::filesystem::exists(nome)) << nome;
  EXPECT_EQ(Ler(nome), item.RetInfEvento.XML);
  EXPECT_EQ(ErrosXsd(item.RetInfEvento.XML, "procEventoCancNFe_v1.00.xsd"), "");
  // The signature is verified on the finished procEventoNFe, not on the request, so a change made
  // to the signed content while the request and reply were being joined would show here.
  EXPECT_EQ(ErrosAssinatura(item.RetInfEvento.XML, "infEvento"), "");
}

TEST_F(EventosTest, TwoCorrectionLettersForOneKeyEachGetTheirOwnProtocol) {
  // The reply lists the second letter first: results follow key, type and sequence, not order.
  Sefaz().Responder(
      "envEvento",
      {TRespostaSefaz::ComCorpo(RetEnvEvento(
          RetEvento(kChave55, "110110", 2, 135, "Evento registrado", "135260000000502") +
          RetEvento(kChave55, "110110", 1, 135, "Evento registrado", "135260000000501")))});
  // The letters go into the correction letter's own list, not the component's event list.
  // EnviarCartaCorrecao carries them over, so the checks below can read both.
  for (int seq = 1; seq <= 2; ++seq) {
    TInfEvento& c = nfe.CartaCorrecao().CCe.Evento.New().InfEvento;
    c.chNFe = kChave55;
    c.CNPJ = "11222333000181";
    c.nSeqEvento = seq;
    c.dhEvento = TDateTime::Now();
    c.detEvento.xCorrecao = "Correcao numero " + std::to_string(seq) + " do endereco";
  }
  ASSERT_TRUE(nfe.EnviarCartaCorrecao(8));

  const auto& eventos = nfe.EventoNFe().Evento;
  ASSERT_EQ(eventos.Count(), 2);
  EXPECT_EQ(eventos.Items(0).RetInfEvento.nProt, "135260000000501");
  EXPECT_EQ(eventos.Items(1).RetInfEvento.nProt, "135260000000502");
  // The result must also come back to the list the caller filled, not just to the event list that
  // was sent.
  EXPECT_EQ(nfe.CartaCorrecao().CCe.Evento.Items(1).RetInfEvento.nProt, "135260000000502");
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TRetInfEvento& r = eventos.Items(i).RetInfEvento;
    EXPECT_EQ(ErrosXsd(r.XML, "procCCeNFe_v1.00.xsd"), "");
    EXPECT_EQ(Ler(r.NomeArquivo), r.XML);
    // Each text must pair a request with its own reply. For i = 0 that means sequence 1 and
    // protocol 135260000000501, although the reply listed that result second.
    EXPECT_NE(r.XML.find("<nSeqEvento>" + std::to_string(i + 1) + "</nSeqEvento>"),
              std::string::npos);
    EXPECT_NE(r.XML.find("<nProt>13526000000050" + std::to_string(i + 1) + "</nProt>"),
              std::string::npos);
  }
  // Both letters share key and event type, so the sequence number is what keeps their file names
  // apart; otherwise the second file would overwrite the first.
  EXPECT_NE(eventos.Items(0).RetInfEvento.NomeArquivo, eventos.Items(1).RetInfEvento.NomeArquivo);
}

// The correction goes as written, accents included (the layout takes ISO-8859-1's letters; what
// lies beyond becomes its plain form); the fixed conditions of use go as the layout gives them.
TEST_F(EventosTest, ACorrectionLetterKeepsItsAccents) {
  Sefaz().Responder("envEvento",
                    {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                        kChave55, "110110", 1, 135, "Evento registrado", "135260000000701")))});
  TInfEvento& c = nfe.CartaCorrecao().CCe.Evento.New().InfEvento;
  c.chNFe = kChave55;
  c.CNPJ = "11222333000181";
  c.nSeqEvento = 1;
  c.dhEvento = TDateTime::Now();
  c.detEvento.xCorrecao = "Endereço de entrega: Avenida São João, nº 120 — Piauí";
  // the dash lies beyond ISO-8859-1: it goes as the layout takes it
  const std::string correcao = "Endereço de entrega: Avenida São João, nº 120 - Piauí";
  ASSERT_TRUE(nfe.EnviarCartaCorrecao(10));
  const auto envios = Sefaz().Requisicoes("envEvento");
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_NE(envios[0].Corpo.find("<xCorrecao>" + correcao + "</xCorrecao>"), std::string::npos)
      << envios[0].Corpo;
  // The fixed conditions of use are expected without accents ("Correcao"), unlike the user's text
  // checked just above.
  EXPECT_NE(envios[0].Corpo.find("<xCondUso>A Carta de Correcao e disciplinada"),
            std::string::npos);
  const TRetInfEvento& r = nfe.EventoNFe().Evento.Items(0).RetInfEvento;
  EXPECT_EQ(ErrosXsd(r.XML, "procCCeNFe_v1.00.xsd"), "");
  // The signature covers accented text here, so an encoding change between signing and building
  // the final text would break it.
  EXPECT_EQ(ErrosAssinatura(r.XML, "infEvento"), "");
  EXPECT_NE(r.XML.find(correcao), std::string::npos);
}

// The return value speaks for the batch, not for its events. The lot is 128, so EnviarEvento
// returns true although the second event was refused with 573; a caller has to look at each
// event's cStat.
TEST_F(EventosTest, RejectedEventKeepsStatusAndReasonAndGetsNoFile) {
  Sefaz().Responder(
      "envEvento",
      {TRespostaSefaz::ComCorpo(RetEnvEvento(
          RetEvento(kChave55, "110111", 1, 135, "Evento registrado", "135260000000601") +
          RetEvento(kChave55b, "110111", 1, 573, "Rejeição: Duplicidade de Evento",
                    "135260000000602")))});
  for (const auto& k : {kChave55, kChave55b}) {
    TInfEvento& ev = NovoEvento(TpcnTpEvento::teCancelamento, k);
    ev.detEvento.nProt = "135260000000111";
    ev.detEvento.xJust = "Nota emitida com valores errados";
  }
  ASSERT_TRUE(nfe.EnviarEvento(9));
  const TRetInfEvento& rej = nfe.EventoNFe().Evento.Items(1).RetInfEvento;
  EXPECT_EQ(rej.cStat, 573);
  EXPECT_EQ(rej.xMotivo, "Rejeição: Duplicidade de Evento");
  EXPECT_EQ(rej.XML, "");
  EXPECT_EQ(rej.NomeArquivo, "");
  const std::string aceito = nfe.EventoNFe().Evento.Items(0).RetInfEvento.NomeArquivo;
  ASSERT_FALSE(aceito.empty());
  // An empty NomeArquivo does not prove that nothing was written, so the folder of the accepted
  // event is counted as well: a file for the refused one would be expected beside it.
  int arquivos = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(aceito).parent_path()))
    if (e.path().string().find("-procEventoNFe.xml") != std::string::npos) ++arquivos;
  EXPECT_EQ(arquivos, 1);
}

TEST_F(EventosTest, BatchNotProcessedRaisesTheReason) {
  // Here the refusal is at batch level, with 489 and no retEvento inside. EnviarEvento then raises
  // the reply's xMotivo instead of returning false.
  Sefaz().Responder(
      "envEvento",
      {TRespostaSefaz::ComCorpo(RetEnvEvento("", 489, "Rejeição: CNPJ informado inválido"))});
  TInfEvento& ev = NovoEvento(TpcnTpEvento::teCancelamento, kChave55);
  ev.detEvento.nProt = "135260000000111";
  ev.detEvento.xJust = "Nota emitida com valores errados";
  EXPECT_EQ(teste::Falha([&] { nfe.EnviarEvento(1); }), "Rejeição: CNPJ informado inválido");
}

TEST_F(EventosTest, RoutingByEventTypeAndEmissionForm) {
  Sefaz().Responder("envEvento",
                    {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                        kChave55, "210210", 1, 135, "Evento registrado", "891260000000001")))});
  // A recipient's manifest goes to the national environment.
  TInfEvento& m = NovoEvento(TpcnTpEvento::teManifDestCiencia, kChave55);
  m.cOrgao(91);
  ASSERT_TRUE(nfe.EnviarEvento(2));
  EXPECT_EQ(CaminhoRequisicao("envEvento"), "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx");
  EXPECT_EQ(nfe.WebServices().EnvEvento().Layout(), TLayOut::LayNFeEventoAN);

  // A cancellation in SVC-AN contingency goes to the virtual authority, not the state.
  nfe.EventoNFe().Evento.Clear();
  Sefaz().Responder("envEvento",
                    {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                        kChave55, "110111", 1, 135, "Evento registrado", "135260000000701")))});
  // The emission form alone moves the cancellation: with normal emission the first test sends the
  // same event type to /ws/nferecepcaoevento4.asmx.
  nfe.Configuracoes().Geral().SetFormaEmissao(TpcnTipoEmissao::teSVCAN);
  TInfEvento& c = NovoEvento(TpcnTpEvento::teCancelamento, kChave55);
  c.detEvento.nProt = "135260000000111";
  c.detEvento.xJust = "Nota emitida com valores errados";
  ASSERT_TRUE(nfe.EnviarEvento(3));
  EXPECT_EQ(CaminhoRequisicao("envEvento"), "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx");
  // The path equals the one the manifest took above, so it cannot tell the two routes apart. The
  // layout does: LayNFeEvento here, LayNFeEventoAN there.
  EXPECT_EQ(nfe.WebServices().EnvEvento().Layout(), TLayOut::LayNFeEvento);
}

TEST_F(EventosTest, BatchSizeAndUnknownTypeAreRefusedBeforeSending) {
  EXPECT_EQ(teste::Falha([&] { nfe.EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  // One event over the limit of 20. The sequence runs from 1 to 21, so all of them differ and the
  // count is the only thing to object to.
  for (int i = 0; i < 21; ++i) NovoEvento(TpcnTpEvento::teCCe, kChave55, i + 1);
  EXPECT_EQ(teste::Falha([&] { nfe.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
  // Both refusals happen before transmission, so the server has no request for the service.
  EXPECT_TRUE(Sefaz().Requisicoes("envEvento").empty());
}

TEST_F(EventosTest, AFailedSendRaisesWithNoReplyReasonLeft) {
  // No answer scripted for envEvento: the loopback answers 500.
  TInfEvento& ev = NovoEvento(TpcnTpEvento::teCancelamento, kChave55);
  ev.detEvento.nProt = "135260000000111";
  ev.detEvento.xJust = "Nota emitida com valores errados";
  std::string erro = teste::Falha([&] { nfe.EnviarEvento(1); });
  // The wording of the error is left open; what counts is that there is one. The next check
  // matters to callers that read EventoRetorno after catching the exception: it must not show a
  // reason as if a reply had come.
  EXPECT_NE(erro, "");
  EXPECT_EQ(nfe.WebServices().EnvEvento().EventoRetorno().xMotivo, "");
}

std::string RetConsSit(int cStat, const std::string& xMotivo, const std::string& chave,
                       const std::string& nProt) {
  std::string prot;
  // An empty nProt leaves out the whole protNFe block, giving a reply that has a status but no
  // authorisation. When present, the inner status is 100 whatever cStat the outer reply has.
  if (!nProt.empty())
    prot =
        "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
        "<chNFe>" +
        chave + "</chNFe><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto><nProt>" + nProt +
        "</nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
        "</protNFe>";
  return "<retConsSitNFe xmlns=\"" + kNs +
         "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T11:00:00-03:00</dhRecbto><chNFe>" + chave +
         "</chNFe>" + prot + "</retConsSitNFe>";
}

// Cancelamento makes two calls in a fixed order: it consults the loaded note's key, then sends the
// event with the protocol from that answer.
TEST_F(EventosTest, CancelamentoConsultsTheKeyAndSendsTheProtocolSefazGave) {
  const std::string k = CarregarNota();
  NotaFiscal& nota = nfe.NotasFiscais()[0];
  // A protocol stored on the note that SEFAZ does not know: the consultation's wins.
  nota.NFe().procNFe.nProt = "135269999999999";
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::ComCorpo(RetConsSit(
                                      100, "Autorizado o uso da NF-e", k, "135260000000111"))});
  Sefaz().Responder(
      "envEvento",
      {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
          k, "110111", 1, 135, "Evento registrado e vinculado a NF-e", "135260000000460")))});
  ASSERT_TRUE(nfe.Cancelamento("Nota emitida com valores errados", 9));

  // Without a service name the requests of all services come back in the order they arrived, which
  // proves that the consultation precedes the event.
  auto todas = Sefaz().Requisicoes();
  ASSERT_EQ(todas.size(), 2u);
  EXPECT_EQ(todas[0].Servico, "consSitNFe");
  EXPECT_NE(todas[0].Corpo.find("<chNFe>" + k + "</chNFe>"), std::string::npos);
  EXPECT_EQ(todas[1].Servico, "envEvento");
  EXPECT_NE(todas[1].Corpo.find("<nProt>135260000000111</nProt>"), std::string::npos);
  // The stale number must be absent from the whole message, not merely from its nProt element.
  EXPECT_EQ(todas[1].Corpo.find("135269999999999"), std::string::npos);
  const TInfEventoCollectionItem& item = nfe.EventoNFe().Evento.Items(0);
  EXPECT_EQ(item.InfEvento.detEvento.nProt, "135260000000111");
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(ErrosXsd(item.RetInfEvento.XML, "procEventoCancNFe_v1.00.xsd"), "");
  // The consultation was merged into the loaded note.
  EXPECT_EQ(nota.NFe().procNFe.nProt, "135260000000111");
}

TEST_F(EventosTest, CancelamentoStopsWhenTheConsultationFindsNoAuthorisation) {
  const std::string k = CarregarNota();
  struct Row {
    const char* name;
    std::string resposta;
    std::string erro;
  };
  // The first row is refused by status and raises the reply's own reason. The second has status
  // 100 but no protNFe: the status alone is not enough, and the message is put together from key,
  // status and reason.
  const std::vector<Row> rows = {
      {"217", RetConsSit(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", k, ""),
       "Rejeicao: NF-e nao consta na base de dados da SEFAZ"},
      {"no protocol", RetConsSit(100, "Autorizado o uso da NF-e", k, ""),
       "Protocolo de autorização não encontrado na consulta da chave [" + k +
           "]: 100 - Autorizado o uso da NF-e"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sefaz().Responder("consSitNFe", {TRespostaSefaz::ComCorpo(row.resposta)});
    EXPECT_EQ(teste::Falha([&] { nfe.Cancelamento("Nota emitida com valores errados", 9); }),
              row.erro);
    EXPECT_TRUE(Sefaz().Requisicoes("envEvento").empty());
  }
  // The key to cancel comes from the loaded note, so with an empty list the call stops with its
  // own error instead of consulting.
  nfe.NotasFiscais().Clear();
  EXPECT_EQ(teste::Falha([&] { nfe.Cancelamento("Nota emitida com valores errados"); }),
            "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
}

TEST_F(EventosTest, CancellationEventWithoutProtocolTakesTheConsultedOne) {
  const std::string k = CarregarNota();
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::ComCorpo(RetConsSit(
                                      100, "Autorizado o uso da NF-e", k, "135260000000222"))});
  Sefaz().Responder("envEvento",
                    {TRespostaSefaz::ComCorpo(RetEnvEvento(
                        RetEvento(k, "110111", 1, 135, "Evento registrado", "135260000000461")))});
  // The protocol is left unset, and that is what makes EnviarEvento consult the key before
  // sending. The first cancellation test sets it and succeeds with no consultation scripted.
  TInfEvento& ev = NovoEvento(TpcnTpEvento::teCancelamento, k);
  ev.detEvento.xJust = "Nota emitida com valores errados";
  ASSERT_TRUE(nfe.EnviarEvento(4));
  EXPECT_EQ(Sefaz().Requisicoes("consSitNFe").size(), 1u);
  EXPECT_NE(Sefaz().Requisicoes("envEvento")[0].Corpo.find("<nProt>135260000000222</nProt>"),
            std::string::npos);
}

TEST_F(EventosTest, EpecGoesToTheNationalEnvironmentAndSaoPauloNfceEpecToItsOwnService) {
  // Runs once per row, so it empties the list first; otherwise the second send would also carry
  // the first row's event.
  auto epec = [&](const std::string& chave, const std::string& uf) {
    nfe.EventoNFe().Evento.Clear();
    TInfEvento& e = NovoEvento(TpcnTpEvento::teEPECNFe, chave);
    e.cOrgao(91);
    TDetEvento& d = e.detEvento;
    d.cOrgaoAutor = 35;
    d.tpAutor = TpcnTipoAutor::taEmpresaEmitente;
    d.verAplic = "Tessaly 1.0";
    d.dhEmi = TDateTime::Now();
    d.tpNF = TpcnTipoNFe::tnSaida;
    d.IE = "110042490114";
    d.dest.UF = uf;
    d.dest.CNPJCPF = "11444777000161";
    d.vNF = TDecimal::FromDouble(150.5);
    d.vICMS = TDecimal::FromDouble(18.06);
    d.vST = TDecimal();
  };
  struct Row {
    const char* name;
    std::string chave;
    TpcnModeloDF modelo;
    std::string uf;
    std::string caminho;
    TLayOut layout;
  };
  // Event type and destination state are the same in both rows. The model changes, in the
  // configuration and in the key together, and with it the service address and layout.
  const std::vector<Row> rows = {
      {"NF-e EPEC", kChave55, TpcnModeloDF::moNFe, "SP",
       "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx", TLayOut::LayNFeEventoAN},
      {"NFC-e EPEC of SP", mensagens::kChave65, TpcnModeloDF::moNFCe, "SP",
       "/EPECws/RecepcaoEPEC.asmx", TLayOut::LayNFCeEPEC},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sefaz().Limpar();
    Sefaz().Responder("envEvento",
                      {TRespostaSefaz::ComCorpo(RetEnvEvento(RetEvento(
                          row.chave, "110140", 1, 136, "Evento registrado", "891260000000009")))});
    nfe.Configuracoes().Geral().SetModeloDF(row.modelo);
    epec(row.chave, row.uf);
    ASSERT_TRUE(nfe.EnviarEvento(5));
    EXPECT_EQ(CaminhoRequisicao("envEvento"), row.caminho);
    EXPECT_EQ(nfe.WebServices().EnvEvento().Layout(), row.layout);
    // 136 counts as registered just like 135, so the batch result is accepted and reaches the
    // event.
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).RetInfEvento.cStat, 136);
  }
}

// ---------------------------------------------------------------------------------------------

std::string RetInut(int cStat, const std::string& xMotivo) {
  // Year, series and range are fixed at 26, 1 and 10 to 12, the values the tests pass to
  // Inutilizar. A protocol is present even when the status is a rejection, so a test cannot take
  // its presence for success.
  return "<retInutNFe xmlns=\"" + kNs +
         "\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1"
         "</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2026-12-15T10:00:00-03:00"
         "</dhRecbto><nProt>135260000000999</nProt></infInut></retInutNFe>";
}

std::string Elemento(const std::string& xml, const std::string& nome) {
  // The blank after the name demands an attribute and keeps longer names that start alike from
  // matching. The 3 in the length below covers "</" and ">": for inutNFe the closing tag is 7 + 3
  // = 10 characters.
  size_t a = xml.find("<" + nome + " ");
  size_t f = xml.find("</" + nome + ">");
  if (a == std::string::npos || f == std::string::npos) return "";
  return xml.substr(a, f + nome.size() + 3 - a);
}

TEST_F(EventosTest, VoidingAcceptedSavesProcInutNFeWhosePartsValidate) {
  Sefaz().Responder("inutNFe",
                    {TRespostaSefaz::ComCorpo(RetInut(102, "Inutilizacao de numero homologado"))});
  // The CNPJ goes in with punctuation and the justification with blanks around it; the checks
  // below expect bare digits and trimmed text. The numbers are year, series, first and last
  // number.
  ASSERT_TRUE(
      nfe.Inutilizar("11.222.333/0001-81", "  Numeracao pulada por falha  ", 26, 1, 10, 12));
  TNFeInutilizacao& inu = nfe.WebServices().Inutilizacao();
  EXPECT_EQ(inu.cStat, 102);
  EXPECT_EQ(inu.Protocolo, "135260000000999");
  EXPECT_EQ(inu.CNPJ, "11222333000181");
  EXPECT_EQ(inu.Justificativa(), "Numeracao pulada por falha");
  EXPECT_EQ(CaminhoRequisicao("inutNFe"), "/ws/nfeinutilizacao4.asmx");
  // Drops the leading "ID", as the file name uses only the digits after it.
  const std::string digitos = inu.ID.substr(2);
  EXPECT_EQ(std::filesystem::path(inu.NomeArquivo).filename().string(),
            digitos + "-procInutNFe.xml");
  ASSERT_TRUE(std::filesystem::exists(inu.NomeArquivo)) << inu.NomeArquivo;
  const std::string arq = Ler(inu.NomeArquivo);
  EXPECT_EQ(arq, inu.XML_ProcInutNFe);
  // rfind with start position 0 can match only at the very beginning, so this tests for a prefix:
  // declaration and root element must come first, with nothing ahead of them.
  EXPECT_EQ(arq.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" "
                      "xmlns=\"" +
                          kNs + "\">",
                      0),
            0u);
  EXPECT_EQ(ErrosForma(arq), "");
  // Cut out of ProcInutNFe, a part no longer inherits its xmlns, so each must declare the
  // namespace itself to pass its schema.
  EXPECT_EQ(ErrosXsd(Elemento(arq, "inutNFe"), "inutNFe_v4.00.xsd"), "");
  EXPECT_EQ(ErrosXsd(Elemento(arq, "retInutNFe"), "retInutNFe_v4.00.xsd"), "");
  EXPECT_EQ(ErrosAssinatura(Elemento(arq, "inutNFe"), "infInut"), "");
}

TEST_F(EventosTest, VoidingRejectedRaisesAndSavesNothing) {
  Sefaz().Responder(
      "inutNFe",
      {TRespostaSefaz::ComCorpo(RetInut(241, "Rejeição: Um número da faixa já foi utilizado"))});
  EXPECT_EQ(teste::Falha([&] {
              nfe.Inutilizar("11222333000181", "Numeracao pulada por falha", 26, 1, 10, 12);
            }),
            "Rejeição: Um número da faixa já foi utilizado");
  // The reply did contain a protocol, yet no voiding text may be kept for a rejected range.
  EXPECT_EQ(nfe.WebServices().Inutilizacao().XML_ProcInutNFe, "");
}

TEST_F(EventosTest, VoidingRefusesABadCnpjAndAShortJustification) {
  struct Caso {
    const char* nome;
    std::string cnpj, just, erro;
  } casos[] = {
      {"cnpj", "11222333000180", "Numeracao pulada por falha", "CNPJ: 11222333000180, inválido."},
      {"vazia", "11222333000181", "   ",
       "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica"},
      {"curta", "11222333000181", "  14 caracteres  ",
       "A Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica deve ter no "
       "mínimo 15 caracteres"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(teste::Falha([&] { nfe.Inutilizar(c.cnpj, c.just, 26, 1, 10, 12); }), c.erro);
  }
  EXPECT_TRUE(Sefaz().Requisicoes("inutNFe").empty());
}

}  // namespace
