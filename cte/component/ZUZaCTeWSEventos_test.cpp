/*
 * Drives EnviarEvento and Cancelamento from end to end against a simulated authority. A test
 * prepares the batch, queues the answers with Sefaz().Responder before the call, then examines the
 * request received, the results written into the batch and the files on disk. Desacordo supplies a
 * valid event that tests send as it is or spoil in one point, and Mensagem extracts the signed
 * text from the last request. Refusals are compared through Falha, which gives the text of the
 * raised error.
 */
#include "cte/component/ZUZaCTeWSEventos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeWSConsulta.h"
#include "cte/component/pcteEventoCTe.h"
#include "cte/component/testsupport/CTeEventosFixtures.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"

namespace cte {
namespace {

using enum TpcnTpEvento;
using teste::Falha;
using teste_sefaz::TRespostaSefaz;
namespace fs = std::filesystem;
namespace fx = teste_cte_eventos;

// The leading 35 is what DefinirURL turns into SP, so the lookups below land in SP's section even
// when another state is configured. The issuer inside the key is the same CNPJ that Desacordo
// uses.
const std::string kChave = fx::Chave("3526121122233300018157001000000123110203040");
using fx::Entre;
using fx::RetConsSitCTe;
// Holds only for version 4.00, which SetUp selects; an earlier version would use another service
// name.
const std::string kNs = "http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoEventoV4";

// GoogleTest builds a new fixture for each test, so the component, its batch and its settings
// never carry over from one test to the next.
class TEnvEventoCTeTest : public teste_sefaz::TSefazFixture {
 protected:
  // The base SetUp comes first because Sefaz() is used right after it. Switching off the general
  // saving doesn't stop the processed event from being saved: that depends on the Arquivos()
  // settings, and the first test finds its file.
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(c);
    c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
    c.Configuracoes().Geral().SetSalvar(false);
  }
  // Leaves exactly one event in the batch, with nSeqEvento and Id unset for the component to fill.
  // The reference points into the batch, so it must not be used after the next Clear.
  TInfEvento& Desacordo() {
    c.EventoCTe().Evento.Clear();
    TInfEvento& e = c.EventoCTe().Evento.New().InfEvento;
    e.tpEvento = tePrestDesacordo;
    e.chCTe = kChave;
    e.CNPJ = "11222333000181";
    e.dhEvento = TDateTime::EncodeDateTime(2026, 12, 11, 9, 0, 0);
    e.detEvento.xOBS = "Servico nao contratado pela empresa";
    return e;
  }
  // The signed message the server received.
  std::string Mensagem(const std::string& servico = "eventoCTe") {
    // Takes the latest request. With none received it returns an empty text, so the caller's
    // comparison fails instead of reading the back of an empty vector.
    auto r = Sefaz().Requisicoes(servico);
    if (r.empty()) return "";
    return Entre(r.back().Corpo, "<cteDadosMsg xmlns=\"" + kNs + "\">", "</cteDadosMsg>");
  }
  // Lists files only, at any depth, so folders created without content don't count. The docs
  // folder must exist, or the iterator throws.
  std::vector<std::string> Arquivos() const {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(Sefaz().Pasta() + "/docs"))
      if (e.is_regular_file()) r.push_back(e.path().string());
    return r;
  }
  TZUZaCTe c;
};

// The recipient's disagreement: the signed request verifies with xmlsec1 and validates against
// the event and the detail schemas; the answer 135 gives a processed event, well-formed, valid
// and still verifying, saved under the digits of its Id.
TEST_F(TEnvEventoCTeTest, DesacordoAssinadoValidadoE135) {
  Desacordo();
  Sefaz().Responder("eventoCTe",
                    {TRespostaSefaz::ComCorpo(fx::RetEventoCTe(kChave, 135,
                                                               "Evento registrado "
                                                               "e vinculado a CT-e"))});
  ASSERT_TRUE(c.EnviarEvento(7));

  auto r = Sefaz().Requisicoes("eventoCTe");
  // Has to be an ASSERT, since r[0] is read next.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Caminho, "/CTeWS/WS/CTeRecepcaoEventoV4.asmx");
  EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + kNs + "/cteRecepcaoEvento\"");
  // The 35 here is the code of the configured state, not the one read from the key; the two
  // coincide in this test.
  EXPECT_EQ(Entre(r[0].Corpo, "<soap12:Header>", "</soap12:Header>"),
            "<cteCabecMsg xmlns=\"" + kNs +
                "\"><cUF>35</cUF><versaoDados>4.00</versaoDados></cteCabecMsg>");
  const std::string msg = Mensagem();
  // rfind from position 0 equal to 0 means "starts with": the body opens directly with the event,
  // with no XML declaration before it.
  ASSERT_EQ(
      msg.rfind("<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">", 0), 0u)
      << msg;
  EXPECT_EQ(fx::ErrosAssinaturaEvento(msg), "");
  EXPECT_EQ(fx::ErrosXsdCTe(msg, "eventoCTe_v4.00.xsd"), "");
  EXPECT_EQ(fx::ErrosXsdCTe(fx::DetalheComoDocumento(msg, "evPrestDesacordo"),
                            "evPrestDesacordo_v4.00.xsd"),
            "");

  const TInfEventoCollectionItem& item = c.EventoCTe().Evento.Items(0);
  // The Id is "ID", the type 610110, the key and the sequence in three digits. The 001 comes from
  // the sequence EnviarEvento supplied.
  const std::string id = "ID610110" + kChave + "001";
  EXPECT_EQ(item.InfEvento.Id, id);
  EXPECT_EQ(item.InfEvento.nSeqEvento, 1);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "135260000000077");
  EXPECT_EQ(c.EventoCTe().idLote, 7);
  const std::string arquivo = item.RetInfEvento.NomeArquivo;
  // Dropping the two letters of "ID" leaves the digits that name the file.
  EXPECT_EQ(fs::path(arquivo).filename().string(), id.substr(2) + "-procEventoCTe.xml");
  ASSERT_TRUE(fs::exists(arquivo)) << arquivo;
  const std::string proc = teste_rede::LerArquivo(arquivo);
  EXPECT_EQ(proc, item.RetInfEvento.XML);
  EXPECT_EQ(fx::ErrosXsdCTe(proc, "procEventoCTe_v4.00.xsd"), "");
  // The signature must still verify after its parts have been moved into the procEventoCTe
  // document.
  EXPECT_EQ(fx::ErrosAssinaturaEvento(proc), "");
}

// A rejection raises its reason; the answer stays readable and nothing is saved.
TEST_F(TEnvEventoCTeTest, Rejeicao128LevantaComXMotivo) {
  Desacordo();
  Sefaz().Responder("eventoCTe",
                    {TRespostaSefaz::ComCorpo(fx::RetEventoCTe(
                        kChave, 128, "Rejeicao: CT-e nao pode receber evento de desacordo"))});
  EXPECT_EQ(Falha([&] { c.EnviarEvento(8); }),
            "Rejeicao: CT-e nao pode receber evento de desacordo");
  // The answer object keeps the 128 while the event's own result stays at 0, because
  // TratarResposta returns before copying anything into the batch.
  EXPECT_EQ(c.WebServices().EnvEvento().EventoRetorno().cStat, 128);
  EXPECT_EQ(c.EventoCTe().Evento.Items(0).RetInfEvento.cStat, 0);
  EXPECT_TRUE(Arquivos().empty());
  // The component must be back to idle even though the call ended in an exception.
  EXPECT_EQ(c.Status(), TStatusZUZaCTe::stCTeIdle);
}

// A batch sends its one event or is refused: nothing is dropped while reporting success.
TEST_F(TEnvEventoCTeTest, LoteVazioOuComMaisDeUmEventoERecusado) {
  c.EventoCTe().Evento.Clear();
  EXPECT_EQ(Falha([&] { c.EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  Desacordo();
  c.EventoCTe().Evento.New().InfEvento.Assign(c.EventoCTe().Evento.Items(0).InfEvento);
  EXPECT_EQ(Falha([&] { c.EnviarEvento(1); }),
            "ERRO: O CT-e recebe um evento por mensagem. Quantidade atual: 2");
  // Two events plus 19 make 21, just over the limit, so the message changes from the one-event
  // rule to the limit of 20.
  for (int i = 0; i < 19; ++i) c.EventoCTe().Evento.New();
  EXPECT_EQ(Falha([&] { c.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
  EXPECT_TRUE(Sefaz().Requisicoes("eventoCTe").empty());
}

// Each event is checked against its own detail schema before it leaves; a type without one
// is refused.
TEST_F(TEnvEventoCTeTest, DetalheInvalidoNaoSai) {
  TInfEvento& e = Desacordo();
  // The text is the only difference from the valid event, so the refusal can come only from it.
  e.detEvento.xOBS = "curta";
  const std::string erro = Falha([&] { c.EnviarEvento(1); });
  // Only the start is compared, since the rest is the schema validator's own wording.
  EXPECT_EQ(erro.rfind("Falha na validação dos dados do Evento: ", 0), 0u) << erro;
  // a national event: the published table has no address for it
  e.tpEvento = teEncerramento;
  EXPECT_EQ(Falha([&] { c.EnviarEvento(1); }),
            "URL para o serviço \"RecepcaoEventoAN\" não encontrada na sessão \"CTe_SP_H\" no "
            "arquivo \"ZUZaCTeServicos\"");
  // with one, it still has no detail schema to pass
  auto& params = c.Configuracoes().WebServices().Params();
  // Inserting at i + 1 puts the address right under its section header, which makes it part of
  // that section. The loop stops there, having changed the list it was walking.
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i] == "[CTe_SP_H]") {
      params.insert(params.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    "RecepcaoEventoAN_4.00=" + Sefaz().Base() + "/cte/eventoAN");
      break;
    }
  // The edited list takes effect only once it is loaded again.
  c.CarregarParamsServicos(false);
  // The same event now gets past the address lookup and is stopped by the missing detail schema,
  // which shows the order of the two checks.
  EXPECT_EQ(Falha([&] { c.EnviarEvento(1); }),
            "Falha na validação dos dados do Evento: Schema do Evento não foi definido");
  EXPECT_TRUE(Sefaz().Requisicoes("eventoCTe").empty());
}

// The proof of delivery takes the offset of its own state for its times.
TEST_F(TEnvEventoCTeTest, EntregaLevaOFusoDoSeuEstado) {
  c.EventoCTe().Evento.Clear();
  TInfEvento& e = c.EventoCTe().Evento.New().InfEvento;
  e.tpEvento = teComprEntrega;
  e.chCTe = kChave;
  e.CNPJ = "11222333000181";
  e.dhEvento = TDateTime::EncodeDateTime(2026, 12, 11, 9, 0, 0);
  TDetEvento& d = e.detEvento;
  d.nProt = "135260000000001";
  // A state other than the key's, chosen so that the two offsets differ: the key belongs to 35,
  // the delivery to AM.
  d.UF = "AM";
  d.dhEntrega = TDateTime::EncodeDateTime(2026, 12, 11, 8, 0, 0);
  d.nDoc = "12345678900";
  d.xNome = "RECEBEDOR TESTE";
  d.hashEntrega = "aGFzaGhhc2hoYXNoaGFzaGhhc2g=";
  d.dhHashEntrega = TDateTime::EncodeDateTime(2026, 12, 11, 8, 5, 0);
  Sefaz().Responder(
      "eventoCTe",
      {TRespostaSefaz::ComCorpo(fx::RetEventoCTe(kChave, 135, "Evento registrado", "110180"))});
  ASSERT_TRUE(c.EnviarEvento(2));
  const std::string msg = Mensagem();
  // The clock time is kept and only the offset differs: 08:00 goes out with -04:00 for the
  // delivery and 09:00 with -03:00 for the event.
  EXPECT_EQ(Entre(msg, "<dhEntrega>", "</dhEntrega>"), "2026-12-11T08:00:00-04:00");
  EXPECT_EQ(Entre(msg, "<dhEvento>", "</dhEvento>"), "2026-12-11T09:00:00-03:00");
}

// Where the event goes and how it is wrapped: the key's state, the contingency authoriser of
// the emission form whatever the key, and the "soap" prefix of state 51.
TEST_F(TEnvEventoCTeTest, EnderecoEEnvelopePorFormaEEstado) {
  // The uf column is the configured state, which decides the header's cUF and the prefix, while
  // the key stays in state 35. That is why the MT row expects code 51 and "soap" but still the
  // same path as the first row.
  const struct {
    const char* name;
    TpcnTipoEmissao forma;
    std::string uf, caminho, prefixo;
    int cUF;
  } casos[] = {
      {"estado da chave", TpcnTipoEmissao::teNormal, "SP", "/CTeWS/WS/CTeRecepcaoEventoV4.asmx",
       "soap12", 35},
      {"SVC-RS", TpcnTipoEmissao::teSVCRS, "SP", "/ws/CTeRecepcaoEventoV4/CTeRecepcaoEventoV4.asmx",
       "soap12", 35},
      {"estado 51", TpcnTipoEmissao::teNormal, "MT", "/CTeWS/WS/CTeRecepcaoEventoV4.asmx", "soap",
       51},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // Forgets the requests of the previous case, so that exactly one is expected in each turn.
    Sefaz().Limpar();
    c.Configuracoes().Geral().SetFormaEmissao(k.forma);
    c.Configuracoes().WebServices().SetUF(k.uf);
    Desacordo();
    Sefaz().Responder("eventoCTe",
                      {TRespostaSefaz::ComCorpo(fx::RetEventoCTe(kChave, 135, "Registrado"))});
    ASSERT_TRUE(c.EnviarEvento(1));
    auto r = Sefaz().Requisicoes("eventoCTe");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Caminho, k.caminho);
    const std::string P = k.prefixo;
    // Compares everything before the body. With a wrong prefix the search finds nothing, the whole
    // envelope is compared and the check fails.
    EXPECT_EQ(r[0].Corpo.substr(0, r[0].Corpo.find("<" + P + ":Body>")),
              fx::kDecl + "<" + P +
                  ":Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:" +
                  P + "=\"http://www.w3.org/2003/05/soap-envelope\"><" + P +
                  ":Header><cteCabecMsg xmlns=\"" + kNs + "\"><cUF>" + std::to_string(k.cUF) +
                  "</cUF><versaoDados>4.00</versaoDados></cteCabecMsg></" + P + ":Header>");
  }
}

// Cancelling queries each loaded document without unloading it and sends the cancellation with
// the protocol the query gave; a failed query reports its own reason.
TEST_F(TEnvEventoCTeTest, CancelamentoConsultaSemDescarregar) {
  // The certificate must be configured first, because CTeAssinado signs the document with this
  // component.
  fx::ConfigurarAssinatura(c);
  ASSERT_TRUE(c.Conhecimentos().LoadFromString(fx::CTeAssinado(c, kChave)));
  // The document's own digest goes into the protocol of the simulated answer, so that the query's
  // result belongs to the loaded document.
  const std::string digest = c.Conhecimentos().Items(0).CTe().signature.DigestValue;
  ASSERT_FALSE(digest.empty());
  Sefaz().Responder("consSitCTe",
                    {TRespostaSefaz::ComCorpo(RetConsSitCTe(100, "Autorizado o uso do CT-e",
                                                            fx::ProtCTe(kChave, digest)))});
  Sefaz().Responder(
      "eventoCTe",
      {TRespostaSefaz::ComCorpo(fx::RetEventoCTe(kChave, 135, "Evento registrado", "110111"))});
  ASSERT_TRUE(c.Cancelamento("Conhecimento emitido com erro de valor", 3));
  EXPECT_EQ(c.Conhecimentos().Count(), 1);
  const std::string msg = Mensagem();
  // The protocol ending in 001 is the one the query returned, which shows that its result reached
  // the cancellation.
  EXPECT_EQ(Entre(msg, "<evCancCTe>", "</evCancCTe>"),
            "<descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt><xJust>"
            "Conhecimento emitido com erro de valor</xJust>");
  EXPECT_EQ(fx::ErrosXsdCTe(msg, "eventoCTe_v4.00.xsd"), "");

  // From here the query is refused, so Cancelamento raises before it builds a new event, and the
  // document stays loaded.
  Sefaz().Responder("consSitCTe",
                    {TRespostaSefaz::ComCorpo(RetConsSitCTe(
                        217, "Rejeicao: CT-e nao consta na base de dados da SEFAZ", ""))});
  EXPECT_EQ(Falha([&] { c.Cancelamento("Conhecimento emitido com erro de valor", 4); }),
            "Rejeicao: CT-e nao consta na base de dados da SEFAZ");
  EXPECT_EQ(c.Conhecimentos().Count(), 1);
  // A component with nothing loaded is refused before any query, so this one needs no server
  // settings.
  EXPECT_EQ(Falha([&] {
              TZUZaCTe vazio;
              vazio.Cancelamento("Conhecimento emitido com erro de valor");
            }),
            "ERRO: Nenhum CT-e Informado!");
}

}  // namespace
}  // namespace cte
