// The status table of the service-invoice road: what each kind of reply says of a note; and the
// consultation by identity of the ABRASF bases against the loopback service (by RPS, by batch).
#include "app/nfse/TDesfechoNFSe.h"

#include <gtest/gtest.h>

#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/providers/abrasfv1/testsupport/ABRASFv1Teste.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

using teste_nfse::TRespostaNFSe;
using V = TVereditoNFSe;

// The cases follow the order of the checks in VereditoDaEmissao: a note number wins over
// everything, then whether the request left, then the HTTP status, then the duplicate codes, and
// last any code that is not the core's own.
TEST(DesfechoNFSeTest, EachReplyOfAnEmissionHasItsVerdict) {
  // The fields are, in order, the duplicate codes, the codes for "no such note" and the 404 rule.
  // An emission verdict reads only the first, so E10 is the code that matters here.
  const TCodigosDesfecho abrasf = {{"E10"}, {"E4"}, false};
  struct TCaso {
    const char* nome;
    TEnvioNFSe envio;
    int http;
    // A code of "X" and three digits is the core's own and never makes a refusal: X203 with status
    // 200 stays vnSemResposta, while E160 with status 400 is vnRecusada. E160 beside E10 is
    // vnDuplicada, since the duplicate codes are searched over all lines first.
    std::vector<std::string> codigos;
    std::string numero;
    V esperado;
  } casos[] = {
      {"a note number", TEnvioNFSe::enRespondido, 200, {}, "501", V::vnEmitida},
      {"a note number beside an error line",
       TEnvioNFSe::enRespondido,
       200,
       {"L1"},
       "501",
       V::vnEmitida},
      {"refused before it left", TEnvioNFSe::enNaoEnviado, 0, {"X800"}, "", V::vnNaoEnviada},
      {"the connection dropped", TEnvioNFSe::enSemResposta, 0, {"X999"}, "", V::vnSemResposta},
      {"a 500 with the service's error list",
       TEnvioNFSe::enRespondido,
       500,
       {"E500"},
       "",
       V::vnSemResposta},
      {"a 502 page", TEnvioNFSe::enRespondido, 502, {"X999"}, "", V::vnSemResposta},
      {"a refusal of its own", TEnvioNFSe::enRespondido, 400, {"E160"}, "", V::vnRecusada},
      {"a refusal naming a duplicate",
       TEnvioNFSe::enRespondido,
       200,
       {"E160", "E10"},
       "",
       V::vnDuplicada},
      {"an answer without a note", TEnvioNFSe::enRespondido, 200, {"X203"}, "", V::vnSemResposta},
      {"an empty answer", TEnvioNFSe::enRespondido, 200, {"X201"}, "", V::vnSemResposta},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeEmiteResponse r;
    r.Envio = c.envio;
    r.CodigoHttp = c.http;
    // The text is the same for all codes because the verdict reads only the code of each error
    // line.
    for (const std::string& k : c.codigos) r.Erros.Adicionar(k, "texto");
    EXPECT_EQ(VereditoDaEmissao(r, c.numero, abrasf), c.esperado);
  }
}

// A cancellation counts as done only when the reply has no error lines and Sucesso is set. An
// answer with only a core code, such as X209, leaves the outcome open as vnSemResposta, so the
// note is not taken as still valid.
TEST(DesfechoNFSeTest, EachReplyOfACancellationHasItsVerdict) {
  struct TCaso {
    const char* nome;
    TEnvioNFSe envio;
    int http;
    bool sucesso;
    std::vector<std::string> codigos;
    V esperado;
  } casos[] = {
      {"registered", TEnvioNFSe::enRespondido, 201, true, {}, V::vnCancelada},
      {"refused before it left", TEnvioNFSe::enNaoEnviado, 0, false, {"X108"}, V::vnNaoEnviada},
      {"a time-out", TEnvioNFSe::enSemResposta, 0, false, {"X999"}, V::vnSemResposta},
      {"a 500 page", TEnvioNFSe::enRespondido, 500, false, {"X999"}, V::vnSemResposta},
      {"refused", TEnvioNFSe::enRespondido, 400, false, {"E0840"}, V::vnRecusada},
      {"no confirmation in the answer",
       TEnvioNFSe::enRespondido,
       200,
       false,
       {"X209"},
       V::vnSemResposta},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeCancelaNFSeResponse r;
    r.Envio = c.envio;
    r.CodigoHttp = c.http;
    r.Sucesso = c.sucesso;
    for (const std::string& k : c.codigos) r.Erros.Adicionar(k, "texto");
    EXPECT_EQ(VereditoDoCancelamento(r), c.esperado);
  }
}

// One consultation by identity per case, each against a fresh script of the loopback service:
// its verdict, the note number, the note's XML, and the one service asked.
struct TCasoConsulta {
  const char* nome;
  // An empty protocolo sends the consultation straight to the query by RPS. A filled one makes it
  // ask for the batch first, provided that the provider has ConsultaLote set.
  std::string servico, resposta, protocolo;
  V esperado;
  std::string numero;
};
void ConfereConsultas(teste_nfse::TNFSeServidorTeste& s, TRAZeROVaZ& comp,
                      const TIdentidadeNFSe& base, const std::vector<TCasoConsulta>& casos) {
  for (const TCasoConsulta& c : casos) {
    SCOPED_TRACE(c.nome);
    // The count of one request below holds only if the server keeps nothing of the previous case.
    // The component itself is shared by the cases, and the consultation empties its note list
    // before each query.
    s.Limpar();
    s.Responder(c.servico, {TRespostaNFSe::ComCorpo(c.resposta)});
    TIdentidadeNFSe id = base;
    id.Protocolo = c.protocolo;
    // The last argument matters only to the national standard, which asks for a cancellation
    // event. The ABRASF road reads the cancellation from the same reply as the note.
    const TNotaDoServico n = ConsultaPorIdentidade(comp, id, false);
    EXPECT_EQ(n.Veredito, c.esperado);
    EXPECT_EQ(n.Numero, c.numero);
    // The XML is compared only for an issued note. The pending, missing and divergent cases here
    // bring no note into the list, so they have no XML to read.
    if (c.esperado == V::vnEmitida)
      EXPECT_EQ(teste_nfse_telas::NoXml(n.Xml, {"InfNfse", "Numero"}), c.numero);
    const auto req = s.Requisicoes();
    // A batch reply that shows the note must end the consultation there. Going on to the query by
    // RPS would make a second request and fail this count.
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].Servico, c.servico);
  }
}

// The ABRASF bases asked by the identity of a note, through the loopback service.
class ConsultaAbrasfTest : public teste_nfse::TNFSeServidorFixture {
 protected:
  // Puts a bare test provider in the place of Betha, so the settling code runs on the plain ABRASF
  // base class. With lote false the provider does not query batches, and a protocol would not lead
  // to a batch query.
  template <class TProvider>
  void Registra(bool lote) {
    // The factory captures only lote and no object of the fixture, so it can call Servidor() only
    // as long as that is a static member.
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         [lote](TRAZeROVaZ& c) {
                                           auto p = std::make_shared<TProvider>(&c);
                                           p->DefinirConfiguracao();
                                           p->Url = Servidor().Base() + "/abrasf";
                                           p->ConfigSchemas().Validar = false;
                                           p->ConfigGeral().ConsultaLote = lote;
                                           return p;
                                         });
    Servidor().Apontar(comp);
    // The section name is the municipality code given to SetCodigoMunicipio below, and its
    // Provedor entry names the provider registered above. The three must agree for the component
    // to end up with the test provider.
    comp.Configuracoes().WebServices().Params() = {"[4205407]", "Nome=Florianópolis", "UF=SC",
                                                   "Provedor=Betha", "Versao=2.04"};
    comp.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    comp.Configuracoes().Geral().SetCodigoMunicipio(4205407);
  }
  void TearDown() override {
    // The registration is static and would outlive this test, so it is removed here. That comes
    // before the base class's TearDown because the factory refers to the server.
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TNFSeServidorFixture::TearDown();
  }
  TIdentidadeNFSe Rps42() {
    TIdentidadeNFSe i;
    i.Rps = "42";
    i.SerieRps = "A";
    // Divergente compares this value with the note's when neither is zero, so a note of RPS 42
    // with services of 200 would come out as vnDivergente.
    i.Valor = TDecimal(100);
    return i;
  }
  TRAZeROVaZ comp;
};

TEST_F(ConsultaAbrasfTest, AnAbrasfTwoNoteIsFoundByItsRpsOrByItsBatch) {
  Registra<teste_abrasf::TProviderABRASFv2Teste>(true);
  // With no protocol, E4 means that the service holds nothing and gives vnInexistente, while E160
  // is not among those codes and leaves the verdict at vnPendente. The reply for RPS 43 is refused
  // by the component, which leaves the number empty and the verdict vnDivergente.
  const std::vector<TCasoConsulta> casos = {
      {"by RPS", "ConsultarNfsePorRps", teste_nfse_telas::RespostaConsultaRps("501", "42"), "",
       V::vnEmitida, "501"},
      {"cancelled", "ConsultarNfsePorRps", teste_nfse_telas::RespostaConsultaRps("502", "42", true),
       "", V::vnCancelada, "502"},
      // the note of another RPS is not taken, nor its number
      {"of another RPS", "ConsultarNfsePorRps", teste_nfse_telas::RespostaConsultaRps("503", "43"),
       "", V::vnDivergente, ""},
      {"none", "ConsultarNfsePorRps",
       teste_nfse_telas::RespostaErros({{"E4", "Esse RPS nao foi enviado para a nossa base"}},
                                       "ConsultarNfseRpsResposta"),
       "", V::vnInexistente, ""},
      {"another error", "ConsultarNfsePorRps",
       teste_nfse_telas::RespostaErros({{"E160", "Falha"}}, "ConsultarNfseRpsResposta"), "",
       V::vnPendente, ""},
      {"by the batch the service accepted", "ConsultarLoteRps",
       "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Situacao>4"
       "</Situacao><ListaNfse>" +
           teste_nfse_telas::CompNfseTeste("504", "42") + "</ListaNfse></ConsultarLoteRpsResposta>",
       "P-1", V::vnEmitida, "504"},
  };
  ConfereConsultas(Servidor(), comp, Rps42(), casos);
  // This reads the requests of the last case, which are still there because each case clears the
  // server at its start. The batch case must therefore stay last in the table.
  const auto req = Servidor().Requisicoes("ConsultarLoteRps");
  ASSERT_EQ(req.size(), 1u);
  EXPECT_NE(req[0].Corpo.find("<Protocolo>P-1</Protocolo>"), std::string::npos) << req[0].Corpo;
}

TEST_F(ConsultaAbrasfTest, AnAbrasfOneNoteIsFoundByItsRps) {
  Registra<teste_abrasf::TProviderABRASFv1Teste>(false);
  const std::string ns = kNameSpaceABRASFv1;
  // The two replies are used in order, one for each of the consultations below: first the note,
  // then E4.
  Servidor().Responder(
      "ConsultarNfsePorRps",
      {TRespostaNFSe::ComCorpo("<ConsultarNfseRpsResposta xmlns=\"" + ns + "\">" +
                               teste_abrasf::CompNfseV1("601", "42") +
                               "</ConsultarNfseRpsResposta>"),
       TRespostaNFSe::ComCorpo("<ConsultarNfseRpsResposta xmlns=\"" + ns +
                               "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
                               "<Mensagem>Esse RPS nao foi enviado</Mensagem></MensagemRetorno>"
                               "</ListaMensagemRetorno></ConsultarNfseRpsResposta>")});
  TNotaDoServico n = ConsultaPorIdentidade(comp, Rps42(), false);
  EXPECT_EQ(n.Veredito, V::vnEmitida);
  EXPECT_EQ(n.Numero, "601");
  EXPECT_EQ(n.CodigoVerificacao, "CV601");
  // The same identity now finds nothing, although the first call left note 601 in the component's
  // list. The consultation clears that list first; otherwise NotaComNumero would find the old note
  // and report it as issued.
  n = ConsultaPorIdentidade(comp, Rps42(), false);
  EXPECT_EQ(n.Veredito, V::vnInexistente);
  const auto req = Servidor().Requisicoes("ConsultarNfsePorRps");
  ASSERT_EQ(req.size(), 2u);
  EXPECT_NE(req[0].Corpo.find("<Numero>42</Numero>"), std::string::npos) << req[0].Corpo;
}

// Ginfes (an ABRASF provider of the frame) on the settling table: whatever became of the
// emission's reply (dropped after the request was read, 500 or 502 after the work, a time-out,
// a duplicate refusal), the verdict leaves the note in doubt or duplicated, never refused, and the
// consultation by the batch protocol or the RPS finds the note the service holds; where it holds
// none ("E4"), the note may go again. The service's replies are Ginfes' own (escaped in
// "return").
class DesfechoGinfesTest : public teste_nfse::TNFSeServidorFixture {
 protected:
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    RegistrarProvedoresGinfes();
    Servidor().Apontar(comp);
    // The production and the homologation address both point to the loopback server, so the
    // requests stay on it whichever environment the component is set to.
    comp.Configuracoes().WebServices().Params() = {
        "[Ginfes]",
        "ProRecepcionar=" + Servidor().Base() + "/ginfes",
        "HomRecepcionar=" + Servidor().Base() + "/ginfes",
        "[1500800]",
        "Nome=Ananindeua",
        "UF=PA",
        "Provedor=Ginfes"};
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.SetCodigoMunicipio(1500800);
    // Keeps the emission from asking for the batch by itself. Its verdict then rests on the reply
    // to the sending alone, and the consultation is left to the test.
    g.ConsultaLoteAposEnvio = false;
    // a sanitised handshake on a busy machine takes more than a short time-out: only the
    // time-out case waits briefly
    comp.Configuracoes().WebServices().SetTimeOut(kTempoNormal);
    // Replaces the component's waiting with nothing, so a pause it asks for does not slow the
    // tests.
    comp.Aguardar = [](unsigned) {};
    comp.SetProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100);
    comp.Provider()->ConfigSchemas().Validar = false;
  }
  // A Ginfes reply file with note 701 of RPS 42 series A.
  static std::string Ginfes(const std::string& nome, const std::string& numero = "701",
                            const std::string& rps = "42") {
    std::string t =
        teste_rede::LerArquivo(std::string(TESSALY_SOURCE_DIR) +
                               "/nfse/providers/ginfes/testdata/respostas/ginfes-" + nome + ".xml");
    // The reply is escaped inside its envelope, so the search texts are escaped too. The closing
    // "&lt;" makes the whole value match: 45 is replaced, but 451 would not be.
    t = SubstituirTexto(t, "{{NUMERO}}", numero);
    t = SubstituirTexto(t, "&lt;ns4:Numero&gt;45&lt;", "&lt;ns4:Numero&gt;" + rps + "&lt;");
    return SubstituirTexto(t, "&lt;ns4:Serie&gt;1&lt;", "&lt;ns4:Serie&gt;A&lt;");
  }
  // Valor stays zero here, so the value of the note found is not compared and only its RPS can
  // make it divergent.
  TIdentidadeNFSe Rps42() {
    TIdentidadeNFSe i;
    i.Rps = "42";
    i.SerieRps = "A";
    return i;
  }
  // In milliseconds, as is the delay of the slow reply.
  static constexpr int kTempoNormal = 10000;
  TRAZeROVaZ comp;
};

TEST_F(DesfechoGinfesTest, TheEmissionsLostRepliesAreSettledByTheServicesNote) {
  // No codes are added through the parameters in SetUp, so these sets are exactly what the Ginfes
  // provider's own configuration gives.
  EXPECT_EQ(CodigosDesfecho(comp).Duplicidade, std::set<std::string>{"E10"});
  EXPECT_EQ(CodigosDesfecho(comp).Inexistente, std::set<std::string>{"E4"});
  TRespostaNFSe lenta = TRespostaNFSe::ComCorpo(Ginfes("enviar"));
  // Longer than the 1000 ms the client is given for this case and well below the normal 10000 ms,
  // so only the shortened time-out makes it fail.
  lenta.AtrasoMs = 2500;
  // The duplicate case reuses a batch query's error reply with its root element renamed, so that
  // it reads as the answer to a sending. The 500 and 502 cases did get an answer, but a status
  // from 500 up says nothing certain about the note.
  struct TCaso {
    const char* nome;
    TRespostaNFSe envio;
    V emissao;
  } casos[] = {
      {"dropped after the request was read", TRespostaNFSe::Queda(), V::vnSemResposta},
      {"500 after the work",
       TRespostaNFSe::ComEnvelope("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
                                  "envelope/\"><soap:Body><soap:Fault><faultcode>soap:Server"
                                  "</faultcode><faultstring>Erro interno</faultstring></soap:Fault>"
                                  "</soap:Body></soap:Envelope>",
                                  500),
       V::vnSemResposta},
      {"502 after the work",
       TRespostaNFSe::ComEnvelope("<html><body>502 Bad Gateway</body></html>", 502, "text/html"),
       V::vnSemResposta},
      {"client time-out", lenta, V::vnSemResposta},
      {"an empty reply", TRespostaNFSe::SemCorpo(200), V::vnSemResposta},
      {"a duplicate refusal",
       TRespostaNFSe::ComCorpo(SubstituirTexto(Ginfes("lote-erro"), "ConsultarLoteRpsResposta",
                                               "EnviarLoteRpsResposta")),
       V::vnDuplicada},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    Servidor().Limpar();
    Servidor().Responder("RecepcionarLoteRpsV3", {c.envio});
    // Stands for a service that did issue the note although its reply to the sending was lost or
    // refused.
    Servidor().Responder("ConsultarNfsePorRpsV3", {TRespostaNFSe::ComCorpo(Ginfes("rps"))});
    comp.NotasFiscais().Clear();
    TNotaFiscal& nota = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(0, nota.NFSe());
    nota.NFSe().IdentificacaoRps.Numero = "42";
    nota.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    // Only the slow reply has a delay, so only that case gets the short time-out. The normal one
    // is restored before the consultation, which must not time out as well.
    comp.Configuracoes().WebServices().SetTimeOut(c.envio.AtrasoMs ? 1000 : kTempoNormal);
    comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
    comp.Configuracoes().WebServices().SetTimeOut(kTempoNormal);
    const TNFSeEmiteResponse& e = comp.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // The number is passed empty so that the verdict comes from the reply alone. Every case must
    // end in doubt or as a duplicate, since vnRecusada would declare a note void that the service
    // holds.
    EXPECT_EQ(VereditoDaEmissao(e, "", CodigosDesfecho(comp)), c.emissao);
    const TNotaDoServico n = ConsultaPorIdentidade(comp, Rps42(), false);
    EXPECT_EQ(n.Veredito, V::vnEmitida);
    EXPECT_EQ(n.Numero, "701");
    EXPECT_EQ(n.CodigoVerificacao, "CV701");
    EXPECT_EQ(teste_nfse_telas::NoXml(n.Xml, {"InfNfse", "Numero"}), "701");
    // Settling the note must only ask about it. A second sending could make the service issue
    // another note for the same work.
    EXPECT_EQ(Servidor().Requisicoes("RecepcionarLoteRpsV3").size(), 1u);
  }
}

TEST_F(DesfechoGinfesTest, TheConsultationByBatchOrRpsHasItsVerdict) {
  // In the last case E4 is turned into E160 in the same reply, which shows that the code alone
  // decides between vnInexistente and vnPendente. The "&lt;" after it keeps longer codes that
  // begin with E4 from matching.
  const std::vector<TCasoConsulta> casos = {
      {"by RPS", "ConsultarNfsePorRpsV3", Ginfes("rps"), "", V::vnEmitida, "701"},
      {"by the batch the service accepted", "ConsultarLoteRpsV3", Ginfes("lote", "702"), "PROT1",
       V::vnEmitida, "702"},
      {"of another RPS", "ConsultarNfsePorRpsV3", Ginfes("rps", "703", "43"), "", V::vnDivergente,
       ""},
      {"none", "ConsultarNfsePorRpsV3", Ginfes("rps-nenhuma"), "", V::vnInexistente, ""},
      {"another error", "ConsultarNfsePorRpsV3",
       SubstituirTexto(Ginfes("rps-nenhuma"), "E4&lt;", "E160&lt;"), "", V::vnPendente, ""},
  };
  ConfereConsultas(Servidor(), comp, Rps42(), casos);
}

}  // namespace
