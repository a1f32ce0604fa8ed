/*
 * Exercises the provider through the component: requests are compared with golden files and parsed
 * again, and replies are fed in to see how they are judged. TConamTeste prepares the component
 * with valid credentials, and its Notas and Cancelamento supply complete inputs that a test then
 * alters. Tests about the wire use the fixture's loopback service; those with many replies, or
 * that expect nothing to be sent, install TRespostasDiretas instead and must clear OnTransmit at
 * the end. The last test uses a component of its own to check the selection by city.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/conam/Conam.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

// The shared schema collection has no package of Conam's: its requests are checked against
// their golden files and parsed, not validated. Nothing of Conam's is signed.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_proprio::D;
using teste_proprio::TCasoRetorno;
using teste_provedor::TCaso;

// The paths below are built from this one during static initialisation, which runs from top to
// bottom within a source file, so their order matters.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/conam/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";
// Bebedouro, one of Conam's cities in the services table
const teste_provedor::TAlvo kConam{TnfseProvedor::proConam, TVersaoNFSe::ve200, "Conam", "Conam",
                                   3506102};
const char* const kUsuario = "usuario.conam";
// Holds characters that XML must escape. Its raw and escaped forms therefore differ, and the test
// of the saved copies can look for both.
const char* const kContribuinte = "C0d&<9>\"x";
// The operations as the loopback service knows them. Each begins with "ws_nfe.", seven characters
// that the test of the queries cuts off to obtain the SOAP action.
const char* const kEnvio = "ws_nfe.PROCESSARPS";
const char* const kSituacao = "ws_nfe.CONSULTAPROTOCOLO";
const char* const kLote = "ws_nfe.CONSULTANOTASPROTOCOLO";
const char* const kCancela = "ws_nfe.CANCELANOTAELETRONICA";

// A reply of operation AOp ("PROCESSARPS", ...) with the document AResposta.
std::string Retorno(const std::string& AOp, const std::string& AResposta) {
  return teste_proprio::Envelope("<ws_nfe." + AOp + "Response xmlns=\"NFe\">" + AResposta +
                                 "</ws_nfe." + AOp + "Response>");
}

// Messages holding one Message per (Id, Description).
std::string Mensagens(const std::vector<std::pair<std::string, std::string>>& AItens) {
  // The texts go in unescaped, so a caller that wants an ampersand in a description has to write
  // "&amp;".
  std::string r = "<Messages>";
  for (const auto& [id, d] : AItens)
    r += "<Message><Id>" + id + "</Id><Description>" + d + "</Description></Message>";
  return r + "</Messages>";
}

// A Reg20 of the batch query: note ANota of RPS ARps, its RPS date ADataRps.
std::string Reg20(const std::string& ANota, const std::string& ARps,
                  const std::string& ADataRps = "01/12/2026") {
  // Carries DtEmiNf and no DtEmi, so the reader's second choice for the issue date is the one
  // used. There is no DtHrGerNf either, which makes the reader fall back to the clock.
  return "<Reg20><Reg20Item><NumNf>" + ANota + "</NumNf><CodVernf>CV" + ANota +
         "</CodVernf><DtEmiNf>02/12/2026</DtEmiNf><DtEmiRps>" + ADataRps + "</DtEmiRps><NumRps>" +
         ARps + "</NumRps><SerRps>A1</SerRps><VlNFS>500,00</VlNFS><RazSocTom>Tom &amp; Filhos" +
         "</RazSocTom></Reg20Item></Reg20>";
}

std::string Lote(const std::string& AConteudo) {
  return Retorno("CONSULTANOTASPROTOCOLO", "<Sdt_consultanotasprotocoloout>" + AConteudo +
                                               "</Sdt_consultanotasprotocoloout>");
}

// Base of the tests that need a prepared component. comp lives in the fixture and outlasts the
// locals of a test.
class TConamTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    // The provider must be registered before the component is prepared for it.
    RegistrarProvedorConam();
    Preparar(kConam);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = kUsuario;
    e.WSSenha = kContribuinte;
    // Off by default so that a cancellation is a single request; the cancellation test turns it on
    // to show that nothing follows even then.
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  // RPS 45 of 5 March 2026 (a Simples Nacional provider) and, with ADuas, RPS 46 of 2 March
  // (not opting), with the fixture's values.
  void Notas(bool ADuas = false) {
    // Starts from an empty list, so a test may call this once per case and still have one or two
    // notes.
    comp.NotasFiscais().Clear();
    TNotaFiscal& a = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(a.NFSe());
    TNFSe& n = a.NFSe();
    n.IdentificacaoRps.Numero = "45";
    // Later than the date of RPS 46. The batch's earliest date is thus not the first note's, and
    // taking the first by mistake would show.
    n.DataEmissao = n.DataEmissaoRps = TDateTime::EncodeDateTime(2026, 3, 5, 9, 30, 0, 0);
    n.DataOptanteSimplesNacional = TDateTime::EncodeDate(2020, 1, 1);
    n.Servico.Discriminacao = teste_nfse::kTextoHostil;
    n.Servico.Valores.Aliquota = D("5");
    // Below 1 on purpose: in the batch header it must come out as ",50".
    n.Servico.Valores.AliquotaSN = D("0.5");
    n.Servico.Valores.AliquotaPis = D("0.65");
    n.Servico.Valores.AliquotaCofins = D("3");
    if (!ADuas) return;
    TNotaFiscal& b = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(b.NFSe());
    TNFSe& m = b.NFSe();
    m.IdentificacaoRps.Numero = "46";
    m.DataEmissao = m.DataEmissaoRps = TDateTime::EncodeDateTime(2026, 3, 2, 8, 0, 0, 0);
    // Opposite to the first note, so that the header shows which of the two decides the regime.
    m.OptanteSimplesNacional = TnfseSimNao::snNao;
    m.Servico.Discriminacao = "Manutencao";
    // With the 500 of the first note the batch total is 1234.50.
    m.Servico.Valores.ValorServicos = D("734.5");
    m.Servico.Valores.ValorIssRetido = D("12.25");
    // The third rate above zero of the batch, beside the PIS and COFINS rates of the first note.
    // The value of IR is left as the fixture set it.
    m.Servico.Valores.AliquotaIr = D("1.5");
  }
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "Conam-" + ANome));
  }
  // The message of a request (the operation element's only child), parsed.
  static proprio::No Mensagem(TZUZaXmlDocument& d, const std::string& ACorpo,
                              const std::string& ARaiz) {
    // The node returned belongs to d, which the caller owns and must keep alive while it uses the
    // node.
    d.LoadFromXml(teste_provedor::Parte(ACorpo, ARaiz));
    return d.Root();
  }
  // Passes every check of the cancellation as it stands, so a test can blank one field and know
  // which check answers.
  TInfCancelamento Cancelamento() {
    TInfCancelamento c;
    c.NumeroNFSe = "123";
    c.SerieNFSe = "E";
    c.NumeroRps = 45;
    c.SerieRps = "A1";
    c.ValorNFSe = D("150");
    c.MotCancelamento = teste_nfse::kTextoHostil;
    return c;
  }
  using TProvedorSoapFixture::Resposta;
};

TEST(ConamValores, TheAmountFormat) {
  const struct {
    const char* Valor;
    char Separador;
    const char* Texto;
  } casos[] = {
      {"1234.5", ',', "1234,50"}, {"0.5", ',', ",50"},   {"0", ',', ",00"},
      {"150", '.', "150.00"},     {"0.5", '.', ".50"},   {"1.005", ',', "1,01"},
      {"0.004", ',', ",00"},      {"-0.5", ',', "-,50"}, {"10", ',', "10,00"},
  };
  // The rows cover both separators, the dropped zero on either side of the sign, and rounding:
  // 1.005 gives "1,01", while 0.004 falls to ",00".
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Valor);
    EXPECT_EQ(conam::FormatarValor(D(c.Valor), c.Separador), c.Texto);
  }
}

// The batch over the loopback service: golden, its SOAP action, the header from the notes (the
// earliest date's year and month, the first note's regime), the records and the totals; the
// hostile texts carried unchanged; the saved copies mask the contributor code.
TEST_F(TConamTeste, TheBatchIsGoldenWithItsHeaderAndTotals) {
  // Saving is switched on for the sake of the last part of the test, which searches the saved
  // copies.
  comp.Configuracoes().WebServices().SetSalvar(true);
  comp.Configuracoes().Geral().SetSalvar(true);
  Servidor().Responder(kEnvio, {R("enviar")});
  Notas(true);
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "1234567");
  // "Arquivo Aceito" is an alert, so it appears here without spoiling the success. The ampersand
  // in its description shows that entities are decoded.
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas[0].Codigo, "Arquivo Aceito");
  EXPECT_EQ(r.Alertas[0].Descricao, "Arquivo recebido & aceito para processamento");
  const auto q = Servidor().Requisicoes(kEnvio);
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "Conam-lote.txt");
  EXPECT_EQ(teste_provedor::Acao(q[0]), "NFeaction/AWS_NFE.PROCESSARPS");
  TZUZaXmlDocument d;
  proprio::No m = Mensagem(d, q[0].Corpo, "Sdt_processarpsin");
  proprio::No login = proprio::Filho(m, "Login");
  // Reading the codes back from the parsed request proves that they were escaped on the way out:
  // the contributor code has "&", "<" and a quote.
  EXPECT_EQ(proprio::Texto(login, "CodigoUsuario"), kUsuario);
  EXPECT_EQ(proprio::Texto(login, "CodigoContribuinte"), kContribuinte);
  proprio::No s = proprio::Filho(m, "SDTRPS");
  // Issue dates of 5 and 2 March give the period 02/03 to 05/03 and the month "03". TipoTrib "4"
  // and the two elements after it come from the first note.
  const std::vector<std::pair<std::string, std::string>> cabecalho = {
      {"Ano", "2026"},           {"Mes", "03"},           {"CPFCNPJ", "11222333000181"},
      {"DTIni", "02/03/2026"},   {"DTFin", "05/03/2026"}, {"TipoTrib", "4"},
      {"DtAdeSN", "01/01/2020"}, {"AlqIssSN_IP", ",50"},  {"Versao", "2.00"},
  };
  for (const auto& [k, v] : cabecalho) EXPECT_EQ(proprio::Texto(s, k), v) << k;
  const std::vector<proprio::No> registros =
      proprio::Filhos(proprio::Filho(s, "Reg20"), "Reg20Item");
  // The records must follow the order of the notes in the component, not that of their dates.
  ASSERT_EQ(registros.size(), 2u);
  EXPECT_EQ(proprio::Texto(registros[0], "NumRps"), "45");
  EXPECT_EQ(proprio::Texto(registros[0], "RazSocTom"), teste_nfse::kTextoHostil);
  EXPECT_EQ(proprio::Texto(registros[0], "DiscrSrv"), teste_nfse::kTextoHostil);
  EXPECT_EQ(proprio::Texto(registros[1], "NumRps"), "46");
  // 500 + 734.50; the federal values of both notes, whatever their rates; three rates above zero
  const std::vector<std::pair<std::string, std::string>> totais = {
      {"QtdRegNormal", "2"},      {"ValorNFS", "1234,50"},     {"ValorISS", "50,00"},
      {"ValorDed", "20,00"},      {"ValorIssRetTom", "12,25"}, {"QtdReg30", "3"},
      {"ValorTributos", "72,50"},
  };
  proprio::No reg90 = proprio::Filho(s, "Reg90");
  // Both notes start from the same fixture values: ISS 25,00 twice makes 50,00, deductions 10,00
  // twice make 20,00 and federal values 36,25 twice make 72,50. The withheld 12,25 comes from the
  // second note alone.
  for (const auto& [k, v] : totais) EXPECT_EQ(proprio::Texto(reg90, k), v) << k;

  // every saved copy of the request: the contributor code masked, in every form
  int copias = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    // Files that do not hold the element are passed over; the others must show the mask and
    // neither form of the code.
    if (t.find("CodigoContribuinte") == std::string::npos) continue;
    ++copias;
    EXPECT_EQ(t.find(kContribuinte), std::string::npos) << e.path();
    EXPECT_EQ(t.find(EscaparXml(kContribuinte)), std::string::npos) << e.path();
    EXPECT_NE(t.find(TRAZeROVaZ::kMascaraSegredo), std::string::npos) << e.path();
  }
  // Keeps the loop from passing on nothing: had no copy been saved, none of its checks would have
  // run.
  EXPECT_GE(copias, 2);
}

// The regime part of the header by the first note: the Simples Nacional whatever the second
// says, else the ISS liability, and none for the fixed ISS.
TEST_F(TConamTeste, TheRegimeOfTheHeaderIsTheFirstNotes) {
  const struct {
    const char* Nome;
    TnfseSimNao Optante;
    TnfseExigibilidadeISS Exigibilidade;
    std::vector<std::string> Elementos;  // TipoTrib, DtAdeSN, AlqIssSN_IP ("-": absent)
  } casos[] = {
      {"Simples Nacional",
       TnfseSimNao::snSim,
       TnfseExigibilidadeISS::exiISSFixo,
       {"4", "01/01/2020", ",50"}},
      {"liable", TnfseSimNao::snNao, TnfseExigibilidadeISS::exiExigivel, {"1", "-", "-"}},
      {"no incidence",
       TnfseSimNao::snNao,
       TnfseExigibilidadeISS::exiNaoIncidencia,
       {"2", "-", "-"}},
      {"exempt", TnfseSimNao::snNao, TnfseExigibilidadeISS::exiIsencao, {"2", "-", "-"}},
      {"immune", TnfseSimNao::snNao, TnfseExigibilidadeISS::exiImunidade, {"2", "-", "-"}},
      {"suspended by a court",
       TnfseSimNao::snNao,
       TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial,
       {"3", "-", "-"}},
      {"suspended by the administration",
       TnfseSimNao::snNao,
       TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo,
       {"3", "-", "-"}},
      {"export", TnfseSimNao::snNao, TnfseExigibilidadeISS::exiExportacao, {"5", "-", "-"}},
      {"fixed ISS", TnfseSimNao::snNao, TnfseExigibilidadeISS::exiISSFixo, {"-", "-", "-"}},
  };
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {Resposta(kRespostas, "Conam-enviar")};
  // Requests now go to d, which records them in Enviados and answers with the prepared reply.
  d.Instalar(comp);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The notes are rebuilt for each case, so one case's changes do not carry over to the next.
    Notas(true);
    comp.NotasFiscais()[0].NFSe().OptanteSimplesNacional = c.Optante;
    comp.NotasFiscais()[0].NFSe().Servico.ExigibilidadeISS = c.Exigibilidade;
    // The second note opts for the regime in every case. If the header looked beyond the first
    // note, the cases expecting "1", "2", "3", "5" or nothing would get "4".
    comp.NotasFiscais()[1].NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    ASSERT_FALSE(d.Enviados.empty());
    TZUZaXmlDocument x;
    proprio::No s = proprio::Filho(Mensagem(x, d.Enviados.back(), "Sdt_processarpsin"), "SDTRPS");
    const char* nomes[] = {"TipoTrib", "DtAdeSN", "AlqIssSN_IP"};
    for (int i = 0; i < 3; ++i) {
      proprio::No f = proprio::Filho(s, nomes[i]);
      // "-" stands for an element that is absent, which an empty element must not be mistaken for.
      EXPECT_EQ(f ? f->Content() : "-", c.Elementos[static_cast<size_t>(i)]) << nomes[i];
    }
  }
  // comp outlives the local d, so the handler installed for it is removed before d goes away.
  comp.OnTransmit = nullptr;
}

// A batch of zeros, and federal values without rates: counted in the value, not as taxes.
TEST_F(TConamTeste, ZeroTotalsAndFederalValuesWithoutRates) {
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {Resposta(kRespostas, "Conam-enviar")};
  d.Instalar(comp);
  // Sends one note altered by AValores and returns the Reg90 group as "name=value " pairs.
  auto reg90 = [&](const std::function<void(TValores&)>& AValores) {
    Notas();
    AValores(comp.NotasFiscais()[0].NFSe().Servico.Valores);
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    std::string r;
    TZUZaXmlDocument x;
    proprio::No s = proprio::Filho(Mensagem(x, d.Enviados.back(), "Sdt_processarpsin"), "SDTRPS");
    proprio::No g = proprio::Filho(s, "Reg90");
    // Walks all the children in document order, so an element that is absent, added or out of
    // place fails the comparison as a wrong value does.
    for (int i = 0; g && i < g->Childrens().Count(); ++i)
      r += g->Childrens()[i].LocalName() + "=" + g->Childrens()[i].Content() + " ";
    return r;
  };
  // Amounts of zero are still written, as ",00", whereas the counters are plain integers.
  EXPECT_EQ(reg90([](TValores& v) { v = TValores(); }),
            "QtdRegNormal=1 ValorNFS=,00 ValorISS=,00 ValorDed=,00 ValorIssRetTom=,00 QtdReg30=0 "
            "ValorTributos=,00 ");
  // Clearing the two rates that Notas sets brings QtdReg30 to 0, yet ValorTributos stays at 36,25:
  // the counter follows the rates and the total follows the values. The 0.5 of services is written
  // ",50".
  EXPECT_EQ(reg90([](TValores& v) {
              v.AliquotaPis = v.AliquotaCofins = TDecimal();
              v.ValorServicos = D("0.5");
            }),
            "QtdRegNormal=1 ValorNFS=,50 ValorISS=25,00 ValorDed=10,00 ValorIssRetTom=,00 "
            "QtdReg30=0 ValorTributos=36,25 ");
  comp.OnTransmit = nullptr;
}

// The status and batch queries: golden, each with its SOAP action and the protocol and Login.
TEST_F(TConamTeste, TheQueriesAreGolden) {
  const std::vector<TCaso> casos = {
      {"situacao", kSituacao, "situacao", "Sdt_consultaprotocoloin", "", ""},
      {"consulta-lote", kLote, "lote", "Sdt_consultanotasprotocoloin", "", ""},
  };
  for (const TCaso& c : casos) {
    Notas();
    const std::string m = Conferir(kConam, c, kRespostas, kGolden, "");
    // Cutting the seven characters of "ws_nfe." leaves the procedure's name:
    // "ws_nfe.CONSULTAPROTOCOLO" must go out with the action
    // "NFeaction/AWS_NFE.CONSULTAPROTOCOLO".
    EXPECT_EQ(teste_provedor::Acao(Servidor().Requisicoes(c.Operacao).at(0)),
              "NFeaction/AWS_NFE." + c.Operacao.substr(7));
    TZUZaXmlDocument d;
    d.LoadFromXml(m);
    EXPECT_EQ(proprio::Texto(d.Root(), "Protocolo"), "1234567");
    // The contributor code comes back whole from the parsed request here too, so the queries
    // escape it as the batch does.
    EXPECT_EQ(proprio::Texto(proprio::Filho(d.Root(), "Login"), "CodigoContribuinte"),
              kContribuinte);
  }
  EXPECT_EQ(comp.WebService().ConsultaSituacao.Protocolo, "1234567");
}

// The cancellation: golden, the value in its own format, the reason unchanged; no note query
// follows it, Conam has none.
TEST_F(TConamTeste, TheCancellationIsGolden) {
  Servidor().Responder(kCancela, {R("cancelar")});
  comp.Configuracoes().Geral().ConsultaAposCancelar = true;
  comp.CancelarNFSe(Cancelamento());
  // Counts the requests of all services, not just cancellations, so a query sent afterwards would
  // be caught.
  EXPECT_EQ(Servidor().Requisicoes().size(), 1u);
  const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  // Taken from PrtCSerRps of the reply; the cancellation request has no protocol of its own.
  EXPECT_EQ(r.Protocolo, "7654321");
  const auto q = Servidor().Requisicoes(kCancela);
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "Conam-cancelar.txt");
  EXPECT_EQ(teste_provedor::Acao(q[0]), "NFeaction/AWS_NFE.CANCELANOTAELETRONICA");
  TZUZaXmlDocument d;
  proprio::No nota = proprio::Filho(Mensagem(d, q[0].Corpo, "Sdt_cancelanfe"), "Nota");
  // The amount has a point, 150 as "150.00", where the batch would write a comma. The RPS number
  // is held as an integer and comes out without padding.
  const std::vector<std::pair<std::string, std::string>> campos = {
      {"SerieNota", "E"},        {"NumeroNota", "123"},
      {"SerieRPS", "A1"},        {"NumeroRps", "45"},
      {"ValorNota", "150.00"},   {"MotivoCancelamento", teste_nfse::kTextoHostil},
      {"PodeCancelarGuia", "S"},
  };
  for (const auto& [k, v] : campos) EXPECT_EQ(proprio::Texto(nota, k), v) << k;
}

// The batch end to end: sent, the batch queried by its protocol, the note loaded into the RPS
// sent and saved as "-nfse.xml".
TEST_F(TConamTeste, BatchEndToEnd) {
  Servidor().Responder(kEnvio, {R("enviar")});
  Servidor().Responder(kLote, {R("lote")});
  // Makes Emitir go on to query the batch with the protocol just received, so one call covers both
  // services.
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  Notas();
  comp.Emitir("15", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "1234567");
  const auto q = Servidor().Requisicoes(kLote);
  ASSERT_EQ(q.size(), 1u);
  TZUZaXmlDocument d;
  EXPECT_EQ(proprio::Texto(Mensagem(d, q[0].Corpo, "Sdt_consultanotasprotocoloin"), "Protocolo"),
            "1234567");
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  // Still one note: the reply was loaded into the RPS already in the list and did not add a
  // second.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.CodigoVerificacao, "CV123");
  // The RPS was dated 5 March 2026, so this value can only come from the reply. DtEmiNf has no
  // time, hence midnight.
  EXPECT_EQ(n.DataEmissao.IsoDateTime(), "2026-12-02T00:00:00");
  EXPECT_EQ(n.Servico.Discriminacao, "Desenvolvimento & testes");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, D("500"));
  EXPECT_TRUE(comp.NotasFiscais()[0].Confirmada);
  // named by the note's number and series
  EXPECT_EQ(Arquivos("123E-nfse.xml").size(), 1u);
}

// How each service's replies are judged.
TEST_F(TConamTeste, RepliesAreJudged) {
  // The three errors include one with an empty Id, which must be kept in its place and not
  // dropped. "&amp;" is expected back as "&".
  const std::string tres = Mensagens({{"E1", "CNPJ inválido"}, {"E2", "A &amp; B"}, {"", "?"}});
  // Each service starts from the cases common to the whole frame and adds its own. A case gives a
  // name, the reply, whether it succeeds, the error codes and their texts; the texts are left
  // empty where only the codes matter.
  std::vector<TCasoRetorno> emite = teste_proprio::ComunsDaMoldura();
  auto envio = [](const std::string& c) {
    return Retorno("PROCESSARPS", "<Sdt_processarpsout>" + c + "</Sdt_processarpsout>");
  };
  emite.push_back({"accepted",
                   envio(Mensagens({{"Arquivo Aceito", "ok"}}) + "<Protocolo>9</Protocolo>"),
                   true,
                   {},
                   {}});
  emite.push_back({"OK adds nothing",
                   envio(Mensagens({{"OK", "x"}}) + "<Protocolo>9</Protocolo>"),
                   true,
                   {},
                   {}});
  emite.push_back({"three errors in their order",
                   envio(tres),
                   false,
                   {"E1", "E2", ""},
                   {"CNPJ inválido", "A & B", "?"}});
  // The protocol alone would satisfy the lambda of AnalisarRetornoEmite, but a recorded error
  // still makes the reply a failure.
  emite.push_back({"an error beside the protocol",
                   envio(Mensagens({{"E9", "Falha"}}) + "<Protocolo>9</Protocolo>"),
                   false,
                   {"E9"},
                   {}});
  // The Id must match "Arquivo Aceito" letter by letter; in lower case it is an unknown Id and so
  // an error.
  emite.push_back({"an Id only differing in case is an error",
                   envio(Mensagens({{"arquivo aceito", "x"}}) + "<Protocolo>9</Protocolo>"),
                   false,
                   {"arquivo aceito"},
                   {}});
  // No message and no protocol: the code comes from kSemProtocolo, the fallback passed to
  // Analisar.
  emite.push_back({"no protocol", envio(Mensagens({})), false, {"X212"}, {}});
  teste_proprio::ConferirRetornos(comp, emite, [&]() -> const TNFSeWebserviceResponse& {
    // Fresh notes for every reply, so no case meets a note changed by the one before.
    Notas();
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });

  std::vector<TCasoRetorno> situacao = teste_proprio::ComunsDaMoldura();
  auto sit = [](const std::string& c) {
    return Retorno("CONSULTAPROTOCOLO",
                   "<Sdt_consultaprotocoloout>" + c + "</Sdt_consultaprotocoloout>");
  };
  // For this service a protocol alone is enough, and so is a message "EXITO" alone, as the next
  // case shows.
  situacao.push_back({"protocol", sit("<PrtCSerRps>5</PrtCSerRps>"), true, {}, {}});
  situacao.push_back({"EXITO", sit(Mensagens({{"EXITO", "x"}})), true, {}, {}});
  // The server's own error stands by itself; the fallback "X221" is not added to it.
  situacao.push_back({"an error", sit(Mensagens({{"E7", "Em processamento"}})), false, {"E7"}, {}});
  situacao.push_back({"nothing", sit("<Retorno>false</Retorno>"), false, {"X221"}, {}});
  teste_proprio::ConferirRetornos(comp, situacao, [&]() -> const TNFSeWebserviceResponse& {
    comp.ConsultarSituacao("1234567", "");
    return comp.WebService().ConsultaSituacao;
  });

  std::vector<TCasoRetorno> lote = teste_proprio::ComunsDaMoldura();
  lote.push_back({"a note", Lote("<XML_Notas>" + Reg20("1", "45") + "</XML_Notas>"), true, {}, {}});
  // Here the method itself adds the code, because XML_Notas is present but empty. In the last case
  // there is no XML_Notas, and the same code comes from kSemNota.
  lote.push_back({"XML_Notas without Reg20",
                  Lote("<XML_Notas/>"),
                  false,
                  {"X203"},
                  {"Não foi retornado nenhuma NFSe."}});
  // A note that loads does not outweigh an error in the same reply.
  lote.push_back({"an error and a note",
                  Lote(Mensagens({{"E10", "RPS já informado"}}) + "<XML_Notas>" + Reg20("1", "45") +
                       "</XML_Notas>"),
                  false,
                  {"E10"},
                  {}});
  lote.push_back(
      {"neither message nor notes", Lote("<Retorno>false</Retorno>"), false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, lote, [&]() -> const TNFSeWebserviceResponse& {
    Notas();
    comp.ConsultarLoteRps("1234567", "");
    return comp.WebService().ConsultaLoteRps;
  });

  std::vector<TCasoRetorno> cancela = teste_proprio::ComunsDaMoldura();
  auto canc = [](const std::string& c) {
    return Retorno("CANCELANOTAELETRONICA",
                   "<Sdt_retornocancelanfe>" + c + "</Sdt_retornocancelanfe>");
  };
  // The cancellation reply has no protocol here, so the message "OK" by itself must count as the
  // result.
  cancela.push_back({"cancelled", canc(Mensagens({{"OK", "Cancelada"}})), true, {}, {}});
  cancela.push_back({"refused", canc(Mensagens({{"E3", "Nota já cancelada"}})), false, {"E3"}, {}});
  cancela.push_back({"nothing", canc("<Retorno>false</Retorno>"), false, {"X209"}, {}});
  teste_proprio::ConferirRetornos(comp, cancela, [&]() -> const TNFSeWebserviceResponse& {
    comp.CancelarNFSe(Cancelamento());
    return comp.WebService().CancelaNFSe;
  });
}

// Each note of the batch query goes into the note of its RPS, or a new one; a Reg20 without
// NumRps is skipped; a note that cannot be read stops the rest, the ones before it stay.
TEST_F(TConamTeste, TheBatchQueryLoadsEachNoteIntoItsRps) {
  teste_proprio::TRespostasDiretas d;
  // The order is chosen with care: the note of RPS 46 comes before that of 45, so matching by
  // position would swap them. Then come an item without NumRps and an empty Reg20, both to be
  // skipped, a note whose RPS date is not in the layout's form, and one placed after the failure.
  d.Respostas = {Lote("<XML_Notas>" + Reg20("7", "46") +
                      "<Reg20><Reg20Item><NumNf>8</NumNf></Reg20Item></Reg20><Reg20/>" +
                      Reg20("9", "45") + Reg20("10", "47", "2026-12-01") + Reg20("11", "48") +
                      "</XML_Notas>")};
  d.Instalar(comp);
  Notas(true);
  comp.ConsultarLoteRps("1234567", "");
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_FALSE(l.Sucesso);
  ASSERT_EQ(l.Erros.Count(), 1);
  EXPECT_EQ(l.Erros[0].Codigo, "X999");
  // The part after the prefix is the text raised by conam::LerData, with the name of the element
  // and the value it could not read.
  EXPECT_EQ(l.Erros[0].Descricao, "Erro de Conexão: Data inválida em DtEmiRps: \"2026-12-01\"");
  // 45 and 46 hold their notes; 47 came as a new note and failed, 48 was not reached
  ASSERT_EQ(comp.NotasFiscais().Count(), 3);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "9");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "7");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Tomador.RazaoSocial, "Tom & Filhos");
  // Reg20 writes no SerNf, so the file name has the number alone, without the series seen in
  // "123E-nfse.xml".
  EXPECT_EQ(Arquivos("7-nfse.xml").size(), 1u);
  EXPECT_EQ(Arquivos("9-nfse.xml").size(), 1u);
  EXPECT_TRUE(Arquivos("11-nfse.xml").empty());
  comp.OnTransmit = nullptr;
}

// Missing inputs: their error, in the order of the checks, nothing sent. The batch's RPS are
// generated and saved before its credentials are checked.
TEST_F(TConamTeste, MissingInputsSendNothing) {
  teste_proprio::TRespostasDiretas d;
  // No reply is prepared: these calls are expected to stop before any transmission, and Enviados
  // would show one that did not.
  d.Instalar(comp);
  TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
  TWebServices& w = comp.WebService();
  comp.ConsultarSituacao("", "15");
  // Erros joins each error as its code, a space, the text and "|", so the comparison also proves
  // that there is just one.
  EXPECT_EQ(Erros(w.ConsultaSituacao), "X101 Número do Protocolo não informado.|");
  comp.ConsultarLoteRps("", "15");
  EXPECT_EQ(Erros(w.ConsultaLoteRps), "X101 Número do Protocolo não informado.|");

  const struct {
    const char* Nome;
    std::function<void(TInfCancelamento&)> Mudar;
    const char* Erro;
  } cancelamentos[] = {
      {"number", [](TInfCancelamento& c) { c.NumeroNFSe = ""; },
       "X108 Número da NFSe não informado.|"},
      {"series", [](TInfCancelamento& c) { c.SerieNFSe = ""; },
       "X112 Série da NFSe não informada.|"},
      {"RPS", [](TInfCancelamento& c) { c.NumeroRps = 0; }, "X102 Número do RPS não informado.|"},
      {"RPS series", [](TInfCancelamento& c) { c.SerieRps = ""; },
       "X103 Série do Rps não informada.|"},
      {"value", [](TInfCancelamento& c) { c.ValorNFSe = TDecimal(); },
       "X113 Valor da NFSe não informado.|"},
      {"reason", [](TInfCancelamento& c) { c.MotCancelamento = ""; },
       "X110 Motivo do Cancelamento não informado.|"},
      {"first check first",
       [](TInfCancelamento& c) { c.NumeroNFSe = c.SerieRps = c.MotCancelamento = ""; },
       "X108 Número da NFSe não informado.|"},
  };
  // Each case alters a fresh complete cancellation. The last one blanks three fields at once and
  // must still report only the number, the first in the provider's table.
  for (const auto& c : cancelamentos) {
    SCOPED_TRACE(c.Nome);
    TInfCancelamento i = Cancelamento();
    c.Mudar(i);
    comp.CancelarNFSe(i);
    EXPECT_EQ(Erros(w.CancelaNFSe), c.Erro);
  }

  // the credentials, by the labels the configuration shows: the user first; the emission
  // refused before its RPS are built
  const struct {
    const char *Usuario, *Contribuinte, *Erro;
  } credenciais[] = {
      {"", kContribuinte, "X119 Informe \"Usuário do WebService\" (provedor Conam).|"},
      {"", "", "X119 Informe \"Usuário do WebService\" (provedor Conam).|"},
      {kUsuario, "", "X120 Informe \"Código do contribuinte\" (provedor Conam).|"},
  };
  // Saving must be on for the count of "-rps.xml" files further down to mean anything; with it off
  // there would be none in any case.
  comp.Configuracoes().Arquivos().SetSalvar(true);
  for (const auto& c : credenciais) {
    SCOPED_TRACE(c.Erro);
    e.WSUser = c.Usuario;
    e.WSSenha = c.Contribuinte;
    comp.ConsultarSituacao("1", "");
    EXPECT_EQ(Erros(w.ConsultaSituacao), c.Erro);
    comp.ConsultarLoteRps("1", "");
    EXPECT_EQ(Erros(w.ConsultaLoteRps), c.Erro);
    comp.CancelarNFSe(Cancelamento());
    EXPECT_EQ(Erros(w.CancelaNFSe), c.Erro);
    // Clears what the service has recorded, so that the check for requests at the end of the pass
    // concerns the emission.
    Servidor().Limpar();
    Notas(true);
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(Erros(w.Emite), c.Erro);
    // Looks at the second note, so it also covers a batch in which more than the first RPS might
    // have been generated.
    EXPECT_TRUE(comp.NotasFiscais()[1].XmlRps().empty());
    int salvos = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(Servidor().Docs()))
      salvos += f.path().filename().string().find("-rps.xml") != std::string::npos ? 1 : 0;
    EXPECT_EQ(salvos, 0);
    EXPECT_TRUE(Servidor().Requisicoes().empty());
  }
  // The credentials are put back so that the empty list is the one thing left to complain about.
  e.WSUser = kUsuario;
  e.WSSenha = kContribuinte;
  comp.NotasFiscais().Clear();
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(Erros(w.Emite), "X002 Nenhum RPS adicionado ao componente.|");
  EXPECT_TRUE(d.Enviados.empty());
  comp.OnTransmit = nullptr;
}

// No query by RPS and no note query: refused before anything is sent.
TEST_F(TConamTeste, TheQueriesByRpsAndOfNotesAreNotOffered) {
  const std::function<void()> servicos[] = {
      [&] { comp.ConsultarNFSePorRps("45", "A1", "1"); },
      [&] { comp.ConsultarNFSePorNumero("123"); },
      [&] { comp.ConsultarNFSePorFaixa("1", "2"); },
  };
  for (const auto& s : servicos) {
    // A service not offered raises, unlike the failures above, which end in the response's error
    // list. A call that returns normally is therefore a failure of the test.
    try {
      s();
      ADD_FAILURE() << "oferecido";
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(std::string(e.what()), "Serviço não implementado para este provedor.");
      // The refusal must leave the component idle, or the next call would find it still busy with
      // the earlier one.
      EXPECT_EQ(comp.Status(), TStatusRAVeZAZa::stNFSeIdle);
    }
  }
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Bebedouro selects Conam through the services table, whatever its version; the table has no
// addresses of Conam's, so a service ends with the environment's text and sends nothing.
TEST(ConamTabela, ACitySelectsTheProvider) {
  // This test does not use the fixture, so it registers the provider itself.
  RegistrarProvedorConam();
  TRAZeROVaZ comp;
  // Selects the environment that the expected message names as "Produção".
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(3506102);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proConam);
  comp.SetProvedor(g.Provedor(), g.Versao());
  auto* p = dynamic_cast<TRAVeZAZaProviderConam*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  // The settings as DefinirConfiguracao leaves them. The fixture changes UseCertificateHTTP for
  // its own service, so the real value is checked here.
  EXPECT_EQ(p->ConfigGeral().QuebradeLinha, "\\\\");
  EXPECT_FALSE(p->ConfigGeral().UseCertificateHTTP);
  EXPECT_FALSE(p->ConfigGeral().ConsultaNFSe);
  // With both credentials filled, the address is the only thing still to be supplied, which is why
  // exactly one error is expected.
  g.Emitente.WSUser = kUsuario;
  g.Emitente.WSSenha = kContribuinte;
  int enviados = 0;
  // Does nothing but count, so any attempt to transmit would show in enviados.
  comp.OnTransmit = [&](const std::string&, const std::string&, const std::string&,
                        const std::string&, std::string&, int&, int&) { ++enviados; };
  comp.ConsultarSituacao("1", "");
  EXPECT_EQ(comp.WebService().ConsultaSituacao.Erros.Count(), 1);
  // a city without addresses in the table: the operator is to give them
  EXPECT_EQ(comp.WebService().ConsultaSituacao.Erros[0].Descricao,
            "Informe \"Endereço do WebService (Produção)\" (provedor Conam).");
  EXPECT_EQ(enviados, 0);
  // Another version than the fixture's must create the same provider class, since the registration
  // is not tied to a version.
  comp.SetProvedor(TnfseProvedor::proConam, TVersaoNFSe::ve100);
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderConam*>(comp.Provider().get()), nullptr);
}

}  // namespace
