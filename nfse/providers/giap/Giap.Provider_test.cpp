/*
 * Checks the Giap provider in three ways: the XML written for a note and read back, replies handed
 * over in memory, and real HTTP requests to a loopback service. The fixtures build on NotaGiap,
 * which makes the one sample note whose texts the expectations quote. The provider has to be in
 * the global registry before a component can select it, so setup registers it and teardown removes
 * it. Reply tests put a canned answer behind the component, run a service and inspect the response
 * object and the notes it changed. Replies are tied to notes by RPS number, which is why the
 * sample's 123 recurs in them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/giap/Giap.Provider.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

// Giap has no schema package in the shared collection: its documents are checked element by
// element here.

namespace {

using teste_proprio::D;
using teste_proprio::NoCaminho;

// Ends in a slash so that callers append a relative name directly, as in
// "respostas/Giap-enviar.xml".
const std::string kFonteGiap = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/giap/testdata/";

// The shared sample comes first because the lines after it override its fields. 1 December is
// written as 01/12/2026, so swapping day and month would show. The state registration "123.456"
// has a dot to prove that the writer keeps digits alone, and the hostile description exercises
// escaping.
void NotaGiap(TNFSe& n) {
  teste_proprio::PreencherNota(n);
  n.DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
  n.Prestador.Endereco.xPais = "Brasil";
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.Endereco.Complemento = "Bloco B";
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = "123.456";
  n.Servico.Discriminacao = teste_nfse::kTextoHostil;
  n.Servico.Valores.Aliquota = D("5");
}

// GoogleTest builds a new fixture object for each test, so settings on comp do not leak between
// tests. The provider registry is global and does, hence the removal in TearDown.
class TGiapEscrita : public ::testing::Test {
 protected:
  // Registration comes before SetProvedor, which needs the entry to make the provider. A null
  // provider fails fatally here, and GoogleTest then skips the test body that would dereference
  // it.
  void SetUp() override {
    RegistrarProvedorGiap();
    comp.SetProvedor(TnfseProvedor::proGiap, TVersaoNFSe::ve100);
    ASSERT_NE(comp.Provider(), nullptr);
    // the key every service of the provider asks for
    comp.Configuracoes().Geral().Emitente.WSChaveAutoriz = "tok";
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proGiap); }
  // Leaves exactly one sample note in the list. The reference points into comp's list, so one
  // obtained from an earlier call must not be used after this clears it.
  TNotaFiscal& Nota() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaGiap(n.NFSe());
    return n;
  }
  TRAZeROVaZ comp;
};

// The layout's rules, one case each: element path -> text ("(ausente)": not written).
TEST_F(TGiapEscrita, WriterEdgeCases) {
  // Mudar edits a fresh sample note before it is written. An empty Alerta means that alerts are
  // not looked at, not that there must be none.
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;
    const char* Alerta;
  } casos[] = {
      {"the note's groups",
       [](TNFSe&) {},
       {{"dadosPrestador/dataEmissao", "01/12/2026"},
        {"dadosPrestador/im", "12345"},
        {"dadosPrestador/numeroRps", "123"},
        {"dadosPrestador/numeroNota", "(ausente)"},
        {"dadosServico/cidade", "Porto Velho"},
        {"dadosServico/complemento", "Sala 2"},
        {"dadosTomador/documento", "44555666000199"},
        {"dadosTomador/tipoDoc", "J"},
        {"dadosTomador/ie", "123456"},
        {"dadosTomador/nomeTomador", teste_nfse::kTextoHostil},
        {"detalheServico/issRetido", "0"},
        {"detalheServico/pisPasep", "3.25"},
        {"detalheServico/item/aliquota", "5.00"},
        {"detalheServico/item/cnae", "6201501"},
        {"detalheServico/item/codigo", "105"},
        {"detalheServico/item/descricao", teste_nfse::kTextoHostil},
        {"detalheServico/item/valor", "500.00"},
        {"detalheServico/obs", teste_nfse::kTextoHostil}},
       ""},
      {"a person",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
       {{"dadosTomador/documento", "12345678909"}, {"dadosTomador/tipoDoc", "F"}},
       ""},
      {"no document",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = ""; },
       {{"dadosTomador/documento", "0"}, {"dadosTomador/tipoDoc", "J"}},
       ""},
      {"an RPS number with a letter",
       [](TNFSe& n) { n.IdentificacaoRps.Numero = "12A"; },
       {{"dadosPrestador/numeroRps", "0"}},
       ""},
      {"line breaks become the marker",
       [](TNFSe& n) {
         // A semicolon and a newline both turn into the same marker. The literal "\\\\" is two
         // backslash characters, so the element holds linha 1, two backslashes, linha 2.
         n.Servico.Discriminacao = "linha 1;linha 2";
         n.OutrasInformacoes = "obs 1\nobs 2";
       },
       {{"detalheServico/item/descricao", "linha 1\\\\linha 2"},
        {"detalheServico/obs", "obs 1\\\\obs 2"}},
       ""},
      {"withheld ISS; no CNAE",
       [](TNFSe& n) {
         // The sample note gives issRetido 0 and a CNAE of 6201501. Here the flag turns to 1, and
         // the empty CNAE drops its element altogether instead of writing it empty.
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
         n.Servico.CodigoCnae = "";
       },
       {{"detalheServico/issRetido", "1"}, {"detalheServico/item/cnae", "(ausente)"}},
       ""},
      {"a long e-mail is written whole, with the size alert",
       [](TNFSe&) {},
       {{"dadosTomador/email", "compras@cliente.com.br"}},
       "Tamanho maior que o máximo permitido"},
  };
  // Nota() starts over for each case, so one case's edit cannot reach the next.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNotaFiscal& n = Nota();
    c.Mudar(n.NFSe());
    const std::string xml = n.GerarXML();
    for (const auto& [caminho, texto] : c.Esperado)
      EXPECT_EQ(NoCaminho(xml, caminho), texto) << caminho << "\n" << xml;
    // Testing the first character is enough to tell the empty string from a real alert. The alert
    // is searched for as a part of the text, so other alerts may stand beside it.
    if (*c.Alerta) EXPECT_NE(n.Alertas().find(c.Alerta), std::string::npos) << n.Alertas();
  }
}

// Write, then read back: what the layout carries is the same, hostile texts unchanged; a bare
// notaFiscal is an RPS, the batch around it a note.
TEST_F(TGiapEscrita, WriteThenReadGivesTheSameNote) {
  // The number and code are set before writing because a note without a number has no numeroNota
  // element, as the writer cases show; there would be nothing to read back.
  TNotaFiscal& n = Nota();
  n.NFSe().Numero = "77";
  n.NFSe().CodigoVerificacao = "CV77";
  const std::string xml = n.GerarXML();
  struct {
    const char* Nome;
    std::string Xml;
    TtpXML Tipo;
  } casos[] = {{"the RPS", xml, TtpXML::txmlRPS},
               {"inside the batch", "<nfe>" + xml + "</nfe>", TtpXML::txmlNFSe}};
  // Both cases hold the same notaFiscal text. The nfe element around it is the sole difference,
  // and it decides which kind of document the reader takes it for.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The note read is appended beside the one written. n is still used after both appends, so
    // this test relies on the list keeping its references valid as it grows.
    TNotaFiscal& lida = comp.NotasFiscais().New();
    lida.LerXML(c.Xml);
    // The text must be kept byte for byte, and in the slot that matches its kind: XmlRps for the
    // bare note, XmlNfse for the batch.
    EXPECT_EQ(c.Tipo == TtpXML::txmlRPS ? lida.XmlRps() : lida.XmlNfse(), c.Xml);
    const TNFSe& a = n.NFSe();
    const TNFSe& b = lida.NFSe();
    // An empty result means no difference. Anything else is printed by the failed expectation and
    // names what went astray.
    EXPECT_EQ(teste_proprio::Diferencas(a, b,
                                        {"Rps.Numero",
                                         "OutrasInformacoes",
                                         "Prestador.InscricaoMunicipal",
                                         "Tomador.CpfCnpj",
                                         "Tomador.RazaoSocial",
                                         "Tomador.Endereco",
                                         "Tomador.Numero",
                                         "Tomador.Complemento",
                                         "Tomador.Bairro",
                                         "Tomador.UF",
                                         "Tomador.CEP",
                                         "Tomador.Email",
                                         "Valores.ValorServicos",
                                         "Valores.ValorPis",
                                         "Valores.ValorCofins",
                                         "Valores.ValorInss",
                                         "Valores.ValorIr",
                                         "Valores.ValorCsll",
                                         "Valores.ValorDeducoes",
                                         "Valores.ValorIss"}),
              "");
    EXPECT_EQ(b.Numero, "77");
    EXPECT_EQ(b.CodigoVerificacao, "CV77");
    EXPECT_EQ(b.Servico.Valores.Aliquota, D("5"));
    EXPECT_EQ(b.Servico.Discriminacao, teste_nfse::kTextoHostil);
    EXPECT_EQ(b.Servico.CodigoCnae, "6201501");
    // The layout has one dataEmissao, written from the RPS date, so the reader's DataEmissao is
    // compared with a's DataEmissaoRps and not with its namesake.
    EXPECT_EQ(b.DataEmissao, a.DataEmissaoRps);
    EXPECT_EQ(b.Tomador.Endereco.xMunicipio, a.Tomador.Endereco.xMunicipio);
    EXPECT_EQ(b.Prestador.Endereco.Endereco, a.Prestador.Endereco.Endereco);
    EXPECT_EQ(b.Prestador.Endereco.xPais, "Brasil");
    // Compared with the text of detalheServico/item/codigo, since the reader returns the code as
    // the layout carries it.
    EXPECT_EQ(b.Servico.ItemListaServico, "105");
    EXPECT_EQ(b.Servico.Valores.IssRetido, a.Servico.Valores.IssRetido);
    // 500 less 10 is 490, so the base must differ from the 500.00 that item/valor carries.
    EXPECT_EQ(b.Servico.Valores.BaseCalculo, D("500") - D("10"));
  }
}

// --- replies without a server ---------------------------------------------------------------

class TGiapRetornos : public TGiapEscrita {
 protected:
  // The base setup runs first because it registers the provider. The city's rows are in place
  // before its code is set, and the provider is selected again after both so that it works with
  // these settings.
  void SetUp() override {
    TGiapEscrita::SetUp();
    // The rows sit under the city code 3510609, the same number passed to SetCodigoMunicipio
    // below; the two must change together. The test address differs from the production one by its
    // "/simula" ending.
    comp.Configuracoes().WebServices().Params() = {
        "[3510609]",
        "Nome=Carapicuiba",
        "UF=SP",
        "Provedor=Giap",
        "ProRecepcionar=https://giap.exemplo/WSNfsesCarapi/nfseresources/ws/v2/emissao",
        "HomRecepcionar=https://giap.exemplo/WSNfsesCarapi/nfseresources/ws/v2/emissao/simula"};
    comp.Configuracoes().Geral().SetCodigoMunicipio(3510609);
    comp.SetProvedor(TnfseProvedor::proGiap, TVersaoNFSe::ve100);
    comp.Configuracoes().Arquivos().SetSalvar(false);
  }
  // Sends one fresh sample note as batch "15". The result refers to the component's own response
  // object, so a second call changes what an earlier reference shows.
  const TNFSeWebserviceResponse& Emitir() {
    Nota();
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  }
};

// Text for failure messages: one error X203 with description "abc" gives "X203 abc|", and no
// errors give an empty string.
std::string ErrosGiap(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (const auto& e : r.Erros) s += e.Codigo + " " + e.Descricao + "|";
  return s;
}

// Builds one notaFiscal of a reply. Arguments are pasted in without escaping, so they must already
// be valid XML text. The code and link derive from the number: "9" gives CV9 and a link with a=9.
// The ampersand in the link is escaped here, and tests expect it decoded.
std::string NotaDaResposta(const std::string& ARps, const std::string& ANumero,
                           const std::string& AStatus, const std::string& AMensagens = "") {
  return "<notaFiscal><numeroNota>" + ANumero + "</numeroNota><codigoVerificacao>CV" + ANumero +
         "</codigoVerificacao><statusEmissao>" + AStatus +
         "</statusEmissao><link>https://giap/n?a=" + ANumero + "&amp;b=1</link><numeroRps>" + ARps +
         "</numeroRps>" + AMensagens + "</notaFiscal>";
}

// Every message is an error, whatever status the reply's note carries.
TEST_F(TGiapRetornos, EmissionReplies) {
  // Escaped once for the XML attribute; the first case expects the decoded forms "Aliquota & base"
  // and "CNAE <x>".
  const std::string mensagens =
      "<messages code=\"E1\" message=\"Aliquota &amp; base\"/><messages code=\"E2\" "
      "message=\"CNAE &lt;x&gt;\"/>";
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  // RPS 123 is the sample note's number, so this reply finds its note; number 9 with no messages
  // makes a success.
  casos.push_back(
      {"the note issued", "<nfe>" + NotaDaResposta("123", "9", "200") + "</nfe>", true, {}, {}});
  // Status 200 alone would look like the success above; the messages are what turn it into a
  // failure.
  casos.push_back({"status 200 with messages",
                   "<nfe>" + NotaDaResposta("123", "", "200", mensagens) + "</nfe>",
                   false,
                   {"E1", "E2"},
                   {"Aliquota & base", "CNAE <x>"}});
  casos.push_back({"another status with messages",
                   "<nfe>" + NotaDaResposta("123", "", "400", mensagens) + "</nfe>",
                   false,
                   {"E1", "E2"},
                   {}});
  // The reply is well formed and has status 200 and number 9, but RPS 999 was not in the batch.
  // With no sent note matched, the service reports X203, the same code as a reply without a note.
  casos.push_back({"the note of an RPS not sent",
                   "<nfe>" + NotaDaResposta("999", "9", "200") + "</nfe>",
                   false,
                   {"X203"},
                   {}});
  casos.push_back({"no note", "<nfe><outro/></nfe>", false, {"X203"}, {}});
  // The lambda spells out its return type because deduction would drop the reference and return a
  // copy. It goes through Emitir, so each run starts from a fresh note.
  teste_proprio::ConferirRetornos(comp, casos,
                                  [&]() -> const TNFSeWebserviceResponse& { return Emitir(); });
}

// The issued note takes the number, code and link of the reply and becomes its NFS-e; the
// response keeps them.
TEST_F(TGiapRetornos, TheIssuedNoteIsMadeAgainWithItsNumber) {
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {"<nfe>" + NotaDaResposta("123", "123", "200") + "</nfe>"};
  // Hooks d into the component in place of the network. d is a local and dies before comp, so
  // OnTransmit is cleared at the end to leave no hook to a destroyed object.
  d.Instalar(comp);
  const TNFSeWebserviceResponse& r = Emitir();
  EXPECT_TRUE(r.Sucesso) << ErrosGiap(r);
  EXPECT_EQ(r.NumeroNota, "123");
  // The reply carries the link with "&amp;"; the response must hold the plain ampersand.
  EXPECT_EQ(r.Link, "https://giap/n?a=123&b=1");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  // The stored NFS-e must show the number, code and link that came with the reply, next to the
  // taker's name from the note that was sent.
  const TNotaFiscal& n = comp.NotasFiscais()[0];
  EXPECT_EQ(n.NFSe().Numero, "123");
  EXPECT_EQ(NoCaminho(n.XmlNfse(), "dadosPrestador/numeroNota"), "123");
  EXPECT_EQ(NoCaminho(n.XmlNfse(), "dadosPrestador/codigoVerificacao"), "CV123");
  EXPECT_EQ(NoCaminho(n.XmlNfse(), "dadosPrestador/link"), "https://giap/n?a=123&b=1");
  EXPECT_EQ(NoCaminho(n.XmlNfse(), "dadosTomador/nomeTomador"), teste_nfse::kTextoHostil);
  comp.OnTransmit = nullptr;
}

// A batch of three: each note keeps its own data, whatever the order of the reply.
TEST_F(TGiapRetornos, EachNoteOfABatchKeepsItsOwnData) {
  comp.NotasFiscais().Clear();
  // Markup characters in the names show both wrong matching and wrong escaping.
  const char* tomadores[] = {"Primeiro & Cia", "Segundo <SA>", "Terceiro \"ME\""};
  // Gives RPS 201, 202 and 203 with service values 100, 200 and 300, so that no two notes can be
  // mistaken for each other.
  for (int i = 0; i < 3; ++i) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaGiap(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = std::to_string(201 + i);
    n.NFSe().Tomador.RazaoSocial = tomadores[i];
    n.NFSe().Servico.Valores.ValorServicos = D(std::to_string(100 * (i + 1)).c_str());
  }
  teste_proprio::TRespostasDiretas d;
  // The reply's order is 203, 201, 202. Matching by position would give the first note number 503;
  // matching by RPS gives it 501.
  d.Respostas = {"<nfe>" + NotaDaResposta("203", "503", "200") +
                 NotaDaResposta("201", "501", "200") + NotaDaResposta("202", "502", "200") +
                 "</nfe>"};
  d.Instalar(comp);
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << ErrosGiap(r);
  EXPECT_EQ(r.Resumos.Count(), 3);
  // Three notes, one transmission: they travel together in a single batch.
  ASSERT_EQ(d.Enviados.size(), 1u);
  ASSERT_EQ(comp.NotasFiscais().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The list keeps the order in which notes were added, so index i stands for RPS 201 + i and
    // must now have number 501 + i.
    const TNotaFiscal& n = comp.NotasFiscais()[i];
    EXPECT_EQ(n.NFSe().Numero, std::to_string(501 + i));
    EXPECT_EQ(NoCaminho(n.XmlNfse(), "dadosPrestador/numeroRps"), std::to_string(201 + i));
    EXPECT_EQ(NoCaminho(n.XmlNfse(), "dadosPrestador/numeroNota"), std::to_string(501 + i));
    EXPECT_EQ(NoCaminho(n.XmlNfse(), "dadosTomador/nomeTomador"), tomadores[i]);
    EXPECT_EQ(n.NFSe().Tomador.RazaoSocial, tomadores[i]);
    EXPECT_EQ(n.NFSe().Servico.Valores.ValorServicos, D(std::to_string(100 * (i + 1)).c_str()));
  }
  comp.OnTransmit = nullptr;
}

// For both services the shared envelope cases run first in the list, followed by the provider's
// own replies.
TEST_F(TGiapRetornos, QueryAndCancellationReplies) {
  std::vector<teste_proprio::TCasoRetorno> consulta = teste_proprio::ComunsDaMoldura();
  consulta.push_back({"authorised",
                      "<consulta><codigoVerificacao>CV1</codigoVerificacao>"
                      "<notaExiste>Sim</notaExiste><numeroNota>1</numeroNota></consulta>",
                      true,
                      {},
                      {}});
  // The page is well-formed markup but no answer of the service, so it must end as X999 and not as
  // an empty success.
  consulta.push_back({"an HTML page", "<html><body>erro</body></html>", false, {"X999"}, {}});
  teste_proprio::ConferirRetornos(comp, consulta, [&]() -> const TNFSeWebserviceResponse& {
    comp.ConsultarNFSePorRps("1", "", "", "CV1");
    return comp.WebService().ConsultaNFSeporRps;
  });
  // Run outside the case table because the status text, cancellation date and note number of the
  // response are checked too.
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {
      "<consulta><codigoVerificacao>CV1</codigoVerificacao><notaExiste>Cancelada"
      "</notaExiste><dataCancelamento>05/03/2024</dataCancelamento><numeroNota>1"
      "</numeroNota></consulta>"};
  d.Instalar(comp);
  comp.ConsultarNFSePorRps("1", "", "", "CV1");
  const TNFSeConsultaNFSeporRpsResponse& q = comp.WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso);
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  // 05/03/2024 is read day first, as 5 March; month first would give 3 May.
  EXPECT_EQ(q.Cancelamento.DataHora, TDateTime::EncodeDate(2024, 3, 5));
  EXPECT_EQ(q.NumeroNota, "1");
  comp.OnTransmit = nullptr;

  std::vector<teste_proprio::TCasoRetorno> cancela = teste_proprio::ComunsDaMoldura();
  cancela.push_back({"cancelled",
                     "<nfe><NumeroLote>77</NumeroLote><notaFiscal><numeroNota>1"
                     "</numeroNota></notaFiscal></nfe>",
                     true,
                     {},
                     {}});
  // A batch number alone does not prove a cancellation. Without a notaFiscal in the reply the
  // result is X203.
  cancela.push_back({"no note", "<nfe><NumeroLote>77</NumeroLote></nfe>", false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, cancela, [&]() -> const TNFSeWebserviceResponse& {
    TInfCancelamento c;
    c.NumeroNFSe = "1";
    c.CodCancelamento = "2";
    comp.CancelarNFSe(c);
    return comp.WebService().CancelaNFSe;
  });
}

// The checks stop a service before anything is sent; a substitution has no cancellation to
// carry.
TEST_F(TGiapRetornos, ChecksBeforeSending) {
  // No reply is queued. The recorder is there so that Enviados, still empty at the end, shows that
  // no check let a request out.
  teste_proprio::TRespostasDiretas d;
  d.Instalar(comp);
  // The query tests pass "CV1" as the last argument; leaving it empty is what brings X117.
  comp.ConsultarNFSePorRps("1", "", "", "");
  EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.Erros[0].Codigo, "X117");
  struct {
    const char *Numero, *Codigo, *Erro;
  } casos[] = {{"1", "", "X109"}, {"", "2", "X108"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Erro);
    TInfCancelamento i;
    i.NumeroNFSe = c.Numero;
    i.CodCancelamento = c.Codigo;
    comp.CancelarNFSe(i);
    // Exactly one error also shows that the previous case's error was not carried over, and guards
    // the index below.
    ASSERT_EQ(comp.WebService().CancelaNFSe.Erros.Count(), 1);
    EXPECT_EQ(comp.WebService().CancelaNFSe.Erros[0].Codigo, c.Erro);
  }
  EXPECT_TRUE(d.Enviados.empty());
  comp.OnTransmit = nullptr;
}

// Carapicuiba selects Giap through the services table.
TEST(GiapTabela, ACitySelectsItsProviderThroughTheServicesTable) {
  // A plain TEST has no fixture, so it registers and removes the provider itself. No service rows
  // are supplied here; the choice must come from the table the component already has.
  RegistrarProvedorGiap();
  TRAZeROVaZ comp;
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(3510609);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proGiap);
  comp.SetProvedor(g.Provedor(), g.Versao());
  // The cast gives null for a provider of another class, so this checks the type made and not
  // merely that one exists.
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderGiap*>(comp.Provider().get()), nullptr);
  TRAZeROVaZProviderManager::Remover(TnfseProvedor::proGiap);
}

// --- against the loopback service -----------------------------------------------------------

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const TAlvo kGiap{TnfseProvedor::proGiap, TVersaoNFSe::ve100, "Giap", "Giap", 3510609};

// Runs the provider over real HTTP against the local service, so headers, body and status codes
// are covered as well.
class TGiapTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // Registration comes before Preparar, which selects the provider; the provider's settings can be
  // changed only after that. The list is cleared so that the batch holds this one note.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorGiap();
    Preparar(kGiap, "/WSNfsesCarapi/nfseresources/ws/v2/emissao");
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    // Dots, slashes, plus and equals signs would change under URL encoding, so the header checks
    // show that the key goes out as it is.
    comp.Configuracoes().Geral().Emitente.WSChaveAutoriz = "tok.abc/def+ghi=";
    comp.NotasFiscais().Clear();
    NotaGiap(comp.NotasFiscais().New().NFSe());
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override {
    // Undone in the reverse order of SetUp, with the base fixture last.
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proGiap);
    TProvedorSoapFixture::TearDown();
  }
};

// The batch posted bare with its two headers, against its golden file; the reply's note
// loaded and saved.
TEST_F(TGiapTeste, EmissionPostsTheBatchWithTheAuthorisationHeaders) {
  Servidor().Responder(
      "emissao",
      {TRespostaNFSe::ComEnvelope(teste_rede::LerArquivo(kFonteGiap + "respostas/Giap-enviar.xml"),
                                  200, "application/xml")});
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.NumeroNota, "123");
  const auto q = Servidor().Requisicoes("emissao");
  ASSERT_EQ(q.size(), 1u);
  // The digits, a dash and the key. 12345 is also what the writer cases expect in
  // dadosPrestador/im. The second header has the key alone.
  EXPECT_EQ(q[0].Cabecalho("Authorization"), "12345-tok.abc/def+ghi=");
  EXPECT_EQ(q[0].Cabecalho("postman-token"), "tok.abc/def+ghi=");
  EXPECT_EQ(q[0].Cabecalho("Content-Type"), "application/xml");
  // Paths start below the root, which here is the batch element; hence the extra notaFiscal step
  // compared with the writer cases.
  EXPECT_EQ(NoCaminho(q[0].Corpo, "notaFiscal/dadosTomador/nomeTomador"), teste_nfse::kTextoHostil);
  EXPECT_EQ(NoCaminho(q[0].Corpo, "notaFiscal/detalheServico/obs"), teste_nfse::kTextoHostil);
  teste_nfse::ConferirGolden(q[0], kFonteGiap + "golden/Giap-emissao.txt");
  ConferirNotaCarregada();
}

// A refusal sent with an HTTP error status fails, in the server's words.
TEST_F(TGiapTeste, ARefusalWithAnErrorStatusFails) {
  // The message sits inside the note, as in a normal reply, but the HTTP status is 400. The
  // outcome is one X999 error whose description ends with the server's code and text, not an error
  // coded E7.
  Servidor().Responder("emissao",
                       {TRespostaNFSe::ComEnvelope(
                           "<nfe><notaFiscal><statusEmissao>400</statusEmissao><messages "
                           "code=\"E7\" message=\"Chave inv&#225;lida\"/></notaFiscal></nfe>",
                           400, "application/xml")});
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
  EXPECT_EQ(r.Erros[0].Codigo, "X999");
  // The character reference 225 in the reply must arrive decoded as the accented letter.
  const std::string fim = "\r\nE7 - Chave inválida";
  const std::string& d = r.Erros[0].Descricao;
  // Compares the tail only. The std::min keeps the start at zero when the description is shorter
  // than the expected ending; otherwise the unsigned subtraction would wrap and substr would
  // throw.
  EXPECT_EQ(d.substr(d.size() - std::min(d.size(), fim.size())), fim) << d;
  // A refused note must not pick up a number.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "");
}

}  // namespace
