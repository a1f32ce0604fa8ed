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

namespace {

using teste_nfse::TRespostaNFSe;
using V = TVereditoNFSe;

TEST(DesfechoNFSeTest, EachReplyOfAnEmissionHasItsVerdict) {
  const TCodigosDesfecho abrasf = {{"E10"}, {"E4"}, false};
  struct TCaso {
    const char* nome;
    TEnvioNFSe envio;
    int http;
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
    for (const std::string& k : c.codigos) r.Erros.Adicionar(k, "texto");
    EXPECT_EQ(VereditoDaEmissao(r, c.numero, abrasf), c.esperado);
  }
}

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

// The ABRASF bases asked by the identity of a note, through the loopback service.
class ConsultaAbrasfTest : public teste_nfse::TNFSeServidorFixture {
 protected:
  template <class TProvider>
  void Registra(bool lote) {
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
    comp.Configuracoes().WebServices().Params() = {"[4205407]", "Nome=Florianópolis", "UF=SC",
                                                   "Provedor=Betha", "Versao=2.04"};
    comp.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    comp.Configuracoes().Geral().SetCodigoMunicipio(4205407);
  }
  void TearDown() override {
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TNFSeServidorFixture::TearDown();
  }
  TIdentidadeNFSe Rps42() {
    TIdentidadeNFSe i;
    i.Rps = "42";
    i.SerieRps = "A";
    i.Valor = TDecimal(100);
    return i;
  }
  TRAZeROVaZ comp;
};

TEST_F(ConsultaAbrasfTest, AnAbrasfTwoNoteIsFoundByItsRpsOrByItsBatch) {
  Registra<teste_abrasf::TProviderABRASFv2Teste>(true);
  struct TCaso {
    const char* nome;
    std::string servico, resposta, protocolo;
    V esperado;
    std::string numero;
  } casos[] = {
      {"by RPS", "ConsultarNfsePorRps", teste_nfse_telas::RespostaConsultaRps("501", "42"), "",
       V::vnEmitida, "501"},
      {"cancelled", "ConsultarNfsePorRps", teste_nfse_telas::RespostaConsultaRps("502", "42", true),
       "", V::vnCancelada, "502"},
      {"of another RPS", "ConsultarNfsePorRps", teste_nfse_telas::RespostaConsultaRps("503", "43"),
       "", V::vnDivergente, "503"},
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
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    Servidor().Limpar();
    Servidor().Responder(c.servico, {TRespostaNFSe::ComCorpo(c.resposta)});
    TIdentidadeNFSe id = Rps42();
    id.Protocolo = c.protocolo;
    const TNotaDoServico n = ConsultaPorIdentidade(comp, id, false);
    EXPECT_EQ(n.Veredito, c.esperado);
    EXPECT_EQ(n.Numero, c.numero);
    if (c.esperado == V::vnEmitida)
      EXPECT_EQ(teste_nfse_telas::NoXml(n.Xml, {"InfNfse", "Numero"}), c.numero);
    const auto req = Servidor().Requisicoes();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].Servico, c.servico);
  }
  const auto req = Servidor().Requisicoes("ConsultarLoteRps");
  ASSERT_EQ(req.size(), 1u);
  EXPECT_NE(req[0].Corpo.find("<Protocolo>P-1</Protocolo>"), std::string::npos) << req[0].Corpo;
}

TEST_F(ConsultaAbrasfTest, AnAbrasfOneNoteIsFoundByItsRps) {
  Registra<teste_abrasf::TProviderABRASFv1Teste>(false);
  const std::string ns = kNameSpaceABRASFv1;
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
  n = ConsultaPorIdentidade(comp, Rps42(), false);
  EXPECT_EQ(n.Veredito, V::vnInexistente);
  const auto req = Servidor().Requisicoes("ConsultarNfsePorRps");
  ASSERT_EQ(req.size(), 2u);
  EXPECT_NE(req[0].Corpo.find("<Numero>42</Numero>"), std::string::npos) << req[0].Corpo;
}

}  // namespace
