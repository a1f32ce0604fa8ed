/*
 * Checks the Agili provider on three levels: the XML it writes and reads, the requests it sends to
 * a loopback service, and its handling of replies and bad arguments. Tests fill a note with
 * NotaAgili, drive it through a TRAZeROVaZ component and compare elements by path or whole
 * requests with golden files. TAgiliEscrita works in memory, TAgiliRetornos builds on it with
 * canned replies, and TAgiliTeste talks to the loopback server. The provider registry is shared by
 * the whole process, so Agili is registered before SetProvedor and removed again once a test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/agili/Agili.Provider.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

// Agili's published schema package (Schemas/NFSe/Agili/1.00) does not compile: line 535 of
// nfse_v_1.00.xsd names a type with blanks inside. Its messages are checked element by element
// here instead of by xmllint.

namespace {

using teste_proprio::D;
using teste_proprio::NoCaminho;

// Ends in a slash because file names are appended to it directly.
const std::string kFonteAgili = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/agili/testdata/";
// Serves both as the expected text of ChaveDigital and as the needle in searches that must find
// nothing, so it must not turn up by chance elsewhere in a note.
const char* const kChaveDigital = "0123456789abcdef0123456789ABCDEF";

// Starts from the note shared with other providers and then sets what the Agili expectations rely
// on. PreencherNota has to run first, or it could overwrite these values. The rate of 5 belongs to
// the expected figures: 5% of the service value of 500.00 is the 25.00 looked for in the tests.
void NotaAgili(TNFSe& n) {
  teste_proprio::PreencherNota(n);
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.OptanteMEISimei = TnfseSimNao::snNao;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retEstimativa;
  n.Servico.MunicipioIncidencia = 5107925;
  n.Servico.Valores.Aliquota = D("5");
  n.Tomador.Endereco.CodigoPais = 1058;
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = "13.123";
}

// Owns the component and selects the provider for a given parameter text. Tests call Provedor
// again to change parameters and Nota to get a fresh note.
class TAgiliEscrita : public ::testing::Test {
 protected:
  // Registration comes first because Provedor asks the registry for Agili and asserts that a
  // provider came back.
  void SetUp() override {
    RegistrarProvedorAgili();
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveDigital;
    Provedor("NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica");
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proAgili); }
  // Puts the parameter text in two places: the city's row in the services lines, and the
  // ConfigGeral of the provider itself. The second step needs SetProvedor to have run, as there is
  // no provider object before it. A failing ASSERT leaves only this method; during SetUp that
  // still keeps the test body from running.
  void Provedor(const std::string& AParams) {
    comp.Configuracoes().WebServices().Params() = {"[5107925]", "Nome=Sorriso", "UF=MT",
                                                   "Provedor=Agili", "Params=" + AParams};
    comp.Configuracoes().Geral().SetCodigoMunicipio(5107925);
    comp.SetProvedor(TnfseProvedor::proAgili, TVersaoNFSe::ve100);
    ASSERT_NE(comp.Provider(), nullptr);
    comp.Provider()->ConfigGeral().Params.SetAsString(AParams);
  }
  // Empties the list before adding, so the returned note is the only one and nothing carries over
  // between cases. Don't keep using a reference from an earlier call.
  TNotaFiscal& Nota() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaAgili(n.NFSe());
    return n;
  }
  TRAZeROVaZ comp;
};

// The layout's rules, one case each: element path under the declaration -> text.
TEST_F(TAgiliEscrita, WriterEdgeCases) {
  // Mudar edits a freshly filled note, and Esperado lists what must then be written. "(ausente)"
  // expects the element to be missing, while "" expects no text, as for DadosTomador with an empty
  // taker. Params separates options by "|" and the tags of one option by commas.
  // NomeTagAtividadeEconomica picks both tag and source: ItemLei116AtividadeEconomica gets the
  // formatted CNAE, 62.0.1-5.01, and CodigoAtividadeEconomica gets the municipal code, 0107.
  struct {
    const char* Nome;
    const char* Params;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;
  } casos[] = {
      {"the note's groups",
       "NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica",
       [](TNFSe&) {},
       {{"IdentificacaoPrestador/ChaveDigital", kChaveDigital},
        {"IdentificacaoPrestador/CpfCnpj/Cnpj", "11222333000181"},
        {"Rps/IdentificacaoRps/Numero", "123"},
        {"Rps/IdentificacaoRps/Tipo", "-2"},
        {"Rps/DataEmissao", "2026-12-01"},
        {"DadosTomador/IdentificacaoTomador/CpfCnpj/Cnpj", "44555666000199"},
        {"DadosTomador/RazaoSocial", teste_nfse::kTextoHostil},
        {"DadosTomador/LocalEndereco", "1"},
        {"DadosTomador/Endereco/Municipio/CodigoMunicipioIBGE", "1100106"},
        {"DadosTomador/Endereco/Pais/CodigoPaisBacen", "1058"},
        {"DadosTomador/InscricaoEstadual", "13.123"},
        {"Intermediario/RazaoSocial", "Intermediadora SA"},
        {"RegimeEspecialTributacao/Codigo", "-2"},
        {"RegimeEspecialTributacao/Descricao", "(ausente)"},
        {"OptanteSimplesNacional", "0"},
        {"ISSQNRetido", "0"},
        {"ResponsavelISSQN", "(ausente)"},
        {"ItemLei116AtividadeEconomica", "62.0.1-5.01"},
        {"ExigibilidadeISSQN/Codigo", "-1"},
        {"MunicipioIncidencia/CodigoMunicipioIBGE", "5107925"},
        {"ValorServicos", "500.00"},
        {"AliquotaISSQN", "5.00"},
        {"ValorISSQNRecolher", "25.00"},
        {"ValorDeducaoConstCivil", "0.00"},
        {"Observacao", teste_nfse::kTextoHostil},
        {"Complemento", "(ausente)"},
        {"ListaServico/DadosServico/Discriminacao", teste_nfse::kTextoHostil},
        {"ListaServico/DadosServico/CodigoCnae", "62.0.1-5.01"},
        {"ListaServico/DadosServico/ItemLei116", "1.05"},
        {"ListaServico/DadosServico/Quantidade", "2.0000"},
        {"Versao", "1.00"}}},
      {"the municipal code names the activity; items without CNAE nor item",
       "NomeTagAtividadeEconomica:CodigoAtividadeEconomica|NaoGerarTag:ItemLei116,CodigoCnae",
       [](TNFSe& n) { n.Servico.CodigoTributacaoMunicipio = "0107"; },
       {{"CodigoAtividadeEconomica", "0107"},
        {"ListaServico/DadosServico/CodigoCnae", "(ausente)"},
        {"ListaServico/DadosServico/ItemLei116", "(ausente)"}}},
      {"a taker abroad",
       "NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica",
       [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; },
       {{"DadosTomador/IdentificacaoTomador", "(ausente)"},
        {"DadosTomador/LocalEndereco", "2"},
        {"DadosTomador/Endereco", "(ausente)"},
        {"DadosTomador/EnderecoExterior/Descricao", "Brasil"},
        {"DadosTomador/EnderecoExterior/Pais/Descricao", "Brasil"}}},
      {"a taker with nothing",
       "NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica",
       [](TNFSe& n) { n.Tomador = TDadosTomador(); },
       {{"DadosTomador", ""}, {"DadosTomador/LocalEndereco", "(ausente)"}}},
      {"withheld ISS: its responsible; substitution: the group too",
       "NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica",
       [](TNFSe& n) {
         // The missing MunicipioIncidencia and ValorISSQNRecolher are expected for this change and
         // the next two taken together. Dropping one of the three alters what the case proves.
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
         n.OptanteMEISimei = TnfseSimNao::snSim;
         // retNenhum leaves the whole RegimeEspecialTributacao group out, where retEstimativa in
         // the first case writes Codigo -2.
         n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
       },
       {{"ISSQNRetido", "1"},
        {"ResponsavelISSQN/Codigo", "-1"},
        {"MunicipioIncidencia", "(ausente)"},
        {"ValorISSQNRecolher", "(ausente)"},
        {"RegimeEspecialTributacao", "(ausente)"}}},
      {"substituted ISS keeps the responsible",
       "NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao; },
       {{"ISSQNRetido", "0"}, {"ResponsavelISSQN/Codigo", "-1"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case brings its own Params, so the provider is set up again before its note is built.
    Provedor(c.Params);
    TNotaFiscal& n = Nota();
    c.Mudar(n.NFSe());
    const std::string xml = n.GerarXMLEnvio();
    // rfind with position 0 can only match at the start, which makes this a prefix test: the root
    // is Rps in the Agili namespace and the declaration follows it directly.
    EXPECT_EQ(xml.rfind("<Rps xmlns=\"" + std::string(agili::kNameSpace) + "\"><Inf", 0), 0u)
        << xml;
    // Paths in the table are relative to the declaration, so its element is put in front here.
    for (const auto& [caminho, texto] : c.Esperado)
      EXPECT_EQ(NoCaminho(xml, "InfDeclaracaoPrestacaoServico/" + caminho), texto)
          << caminho << "\n"
          << xml;
  }
}

// Eleven lines are all written, with the alert; the converted codes exceed their size.
TEST_F(TAgiliEscrita, ElevenItemsAndTheSizeAlerts) {
  // The filled note already holds two items, so the loop below adds nine to reach eleven, one
  // above the limit of ten.
  TNotaFiscal& n = Nota();
  TItemServicoCollection& itens = n.NFSe().Servico.ItemServico;
  // A copy and not a reference, since New() grows the same list and may move the element being
  // copied from.
  const TItemServicoCollectionItem copia = itens[1];
  while (itens.Count() < 11) itens.New() = copia;
  // The alerts checked below come from this writing, so it has to happen before Alertas() is read.
  const std::string xml = n.GerarXML();
  TZUZaXmlDocument d;
  d.LoadFromXml(xml);
  proprio::No lista =
      proprio::Filho(proprio::Filho(d.Root(), "InfDeclaracaoPrestacaoServico"), "ListaServico");
  // Going over the limit raises an alert but cuts nothing: all eleven elements are in the XML.
  EXPECT_EQ(proprio::Filhos(lista, "DadosServico").size(), 11u);
  EXPECT_NE(n.Alertas().find("Número de ocorrências maior que o máximo permitido - Máximo 10"),
            std::string::npos)
      << n.Alertas();
  EXPECT_NE(n.Alertas().find("Tamanho maior que o máximo permitido"), std::string::npos);
}

// Write, then read back what the layout carries; the kept RPS holds no digital key.
TEST_F(TAgiliEscrita, WriteThenReadGivesTheSameNote) {
  TNotaFiscal& n = Nota();
  // Gives the second item its own code, so that the reading shows which item sets the note's
  // ItemListaServico: 1401 is written with a dot and comes back there as 14.01.
  n.NFSe().Servico.ItemServico[1].CodServ = "1401";
  // The responsible party is left out of the XML when the tax is neither withheld nor substituted,
  // so ResponsavelRetencao could not make the round trip without this.
  n.NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  n.NFSe().Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
  n.NFSe().Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiImunidade;
  n.NFSe().Servico.NumeroProcesso = "PROC-1";
  n.NFSe().NfseSubstituida = "77";
  // GerarXML and GerarXMLEnvio differ on purpose in these tests: the first must not contain the
  // digital key, while the second carries it in IdentificacaoPrestador for sending. XmlRps is
  // checked too, as it is the text that is kept.
  const std::string xml = n.GerarXML();
  EXPECT_EQ(xml.find(kChaveDigital), std::string::npos) << xml;
  EXPECT_EQ(n.XmlRps().find(kChaveDigital), std::string::npos);
  // n is still used after this call, so the list must keep existing notes in place when it grows.
  TNotaFiscal& lida = comp.NotasFiscais().New();
  // Reads the sending form, so the reader is also shown to cope with a declaration that includes
  // the key.
  lida.LerXML(n.GerarXMLEnvio());
  const TNFSe& a = n.NFSe();
  const TNFSe& b = lida.NFSe();
  // An empty result means no differences; anything else is printed by the failed comparison.
  EXPECT_EQ(teste_proprio::Diferencas(a, b,
                                      {"Rps.Numero",
                                       "Rps.Serie",
                                       "OutrasInformacoes",
                                       "Prestador.CpfCnpj",
                                       "Prestador.InscricaoMunicipal",
                                       "Tomador.CpfCnpj",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Numero",
                                       "Tomador.Bairro",
                                       "Tomador.CodigoMunicipio",
                                       "Tomador.UF",
                                       "Tomador.CEP",
                                       "Tomador.Email",
                                       "Valores.ValorServicos",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorInss",
                                       "Valores.ValorIr",
                                       "Valores.ValorCsll",
                                       "Valores.BaseCalculo",
                                       "Valores.ValorIss",
                                       "Valores.ValorLiquidoNfse"}),
            "");
  // The layout writes the RPS date without a time, 2026-12-01, so what returns is midnight of that
  // day whatever time the note had.
  EXPECT_EQ(b.DataEmissaoRps, TDateTime::EncodeDate(2026, 12, 1));
  // The same code has a different meaning in each group: -2 is trRPS as an RPS type here and
  // retEstimativa as a special regime on the next line.
  EXPECT_EQ(b.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
  EXPECT_EQ(b.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retEstimativa);
  EXPECT_EQ(b.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario);
  EXPECT_EQ(b.Servico.ExigibilidadeISS, TnfseExigibilidadeISS::exiImunidade);
  EXPECT_EQ(b.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  // 5% of 500.00. With the tax withheld, the amount must come back as the withheld one.
  EXPECT_EQ(b.Servico.Valores.ValorIssRetido, D("25"));
  EXPECT_EQ(b.Servico.NumeroProcesso, "PROC-1");
  EXPECT_EQ(b.NfseSubstituida, "77");
  EXPECT_EQ(b.Servico.MunicipioIncidencia, 5107925);
  EXPECT_EQ(b.Servico.Valores.Aliquota, D("5"));
  // Not the value the note started with in this field: the activity element was written from the
  // CNAE, and the reader stores its text as the municipal code.
  EXPECT_EQ(b.Servico.CodigoTributacaoMunicipio, "62.0.1-5.01");
  EXPECT_EQ(b.Servico.ItemListaServico, "14.01");
  EXPECT_EQ(b.Tomador.IdentificacaoTomador.InscricaoEstadual, "13.123");
  // ASSERT rather than EXPECT, because the loop below indexes both items and must not run on a
  // shorter list.
  ASSERT_EQ(b.Servico.ItemServico.Count(), 2);
  // Items are matched by position, so this also checks that writing and reading keep their order.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b.Servico.ItemServico[i].Descricao, a.Servico.ItemServico[i].Descricao);
    EXPECT_EQ(b.Servico.ItemServico[i].Quantidade, a.Servico.ItemServico[i].Quantidade);
    EXPECT_EQ(b.Servico.ItemServico[i].ValorUnitario, a.Servico.ItemServico[i].ValorUnitario);
    EXPECT_EQ(b.Servico.ItemServico[i].ValorTotal, a.Servico.ItemServico[i].ValorTotal);
  }
}

// What an issued note carries beyond the declaration.
TEST_F(TAgiliEscrita, ReaderOfNotes) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  // A hand-written issued note with only the elements under test. It mixes escaped text, a
  // cancelled status and a short city code, and nests the RPS number inside the declaration as the
  // service does.
  n.LerXML(
      "<Nfse xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\"><Numero>45</Numero>"
      "<CodigoAutenticidade>AB&amp;C</CodigoAutenticidade><DataEmissao>2026-12-02T10:00:00"
      "</DataEmissao><SituacaoNfse><Codigo>-2</Codigo><MotivoCancelamento>Erro &lt;x&gt;"
      "</MotivoCancelamento></SituacaoNfse><IdentificacaoOrgaoGerador><Municipio>"
      "<CodigoMunicipioIBGE>5107925</CodigoMunicipioIBGE><Uf>MT</Uf></Municipio>"
      "</IdentificacaoOrgaoGerador><DadosPrestador><RazaoSocial>P</RazaoSocial><Endereco>"
      "<Municipio><CodigoMunicipioIBGE>51925</CodigoMunicipioIBGE></Municipio></Endereco>"
      "</DadosPrestador><DeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>123</Numero>"
      "</IdentificacaoRps></Rps></DeclaracaoPrestacaoServico></Nfse>");
  const TNFSe& f = n.NFSe();
  EXPECT_EQ(f.Numero, "45");
  // Entities are decoded on reading: AB&amp;C in the XML becomes AB&C in the note, and the
  // cancellation reason is treated alike.
  EXPECT_EQ(f.CodigoVerificacao, "AB&C");
  // Status code -2 in SituacaoNfse is a cancelled note.
  EXPECT_EQ(f.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_EQ(f.MotivoCancelamento, "Erro <x>");
  EXPECT_EQ(f.OrgaoGerador.Uf, "MT");
  // The XML has 51925, which the reader expands to seven digits: the state's 51 stays in front and
  // the remaining 925 is padded to 00925, giving 5100925.
  EXPECT_EQ(f.Prestador.Endereco.CodigoMunicipio, "5100925");
  EXPECT_EQ(f.IdentificacaoRps.Numero, "123");
  // Reading an Nfse document also stores its text as the issued note's XML.
  EXPECT_FALSE(n.XmlNfse().empty());
}

// --- against the loopback service: every request, golden -----------------------------------

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const TAlvo kAgili{TnfseProvedor::proAgili, TVersaoNFSe::ve100, "Agili", "Agili", 5107925};
// Holds the five characters XML reserves. Tests pass it raw and expect it back raw from the
// request, so both missing and doubled escaping would show.
const char* const kHostil = "P&<1>\"'";

// Builds the smallest issued note the reply tests need. The RPS number is escaped because some
// callers pass kHostil; ANumero goes in as it is, so give it plain digits. The verification code
// follows from it: 45 gives CV45. Series A1 and type -2 are fixed, and queries by RPS ask for the
// same.
std::string Nfse(const std::string& ARps, const std::string& ANumero) {
  return "<Nfse><Numero>" + ANumero + "</Numero><CodigoAutenticidade>CV" + ANumero +
         "</CodigoAutenticidade><DeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" +
         CodificarEntidadesXML(ARps) +
         "</Numero><Serie>A1</Serie><Tipo>-2</Tipo></IdentificacaoRps></Rps>"
         "<DadosTomador><RazaoSocial>Tom &amp; Filhos</RazaoSocial></DadosTomador>"
         "</DeclaracaoPrestacaoServico></Nfse>";
}

// Sends real requests to the loopback server, with each service's address pointing there. Tests
// set a reply, run one operation and then examine what the server received.
class TAgiliTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the addresses below are built from its server.
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorAgili();
    Preparar(kAgili, "");
    const std::string b = Servidor().Base() + "/api/";
    // The [Agili] section maps each operation to a path on the server, and the last path segment
    // is the service name by which tests set replies and look up requests. The [5107925] section
    // is the city's row. Both must be in place before SetProvedor below.
    comp.Configuracoes().WebServices().Params() = {
        "[Agili]",
        "ProRecepcionar=" + b + "EnviarLoteRps",
        "ProConsultarLote=" + b + "ConsultarLoteRps",
        "ProConsultarNFSeRps=" + b + "ConsultarNfseRps",
        "ProConsultarNFSe=" + b + "ConsultarNfseFaixa",
        "ProCancelarNFSe=" + b + "CancelarNfse",
        "ProGerarNFSe=" + b + "GerarNfse",
        "ProSubstituirNFSe=" + b + "SubstituirNfse",
        "[5107925]",
        "Nome=Sorriso",
        "UF=MT",
        "Provedor=Agili",
        "Params=NomeTagAtividadeEconomica:ItemLei116AtividadeEconomica|NaoGerarTag:ItemLei116"};
    // The addresses above exist only under keys with the Pro prefix, so the environment has to be
    // production.
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    comp.SetProvedor(TnfseProvedor::proAgili, TVersaoNFSe::ve100);
    // Set on the provider object itself, hence after SetProvedor.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.WSChaveAcesso = kChaveDigital;
    // Appears in the batch request as UnidadeGestora.
    g.CNPJPrefeitura = "24772246000140";
    // Keeps a cancellation to a single request; the test of the follow-up query switches this on
    // for itself.
    g.ConsultaAposCancelar = false;
    // Saving is on so that the test on stored copies has files to search.
    comp.Configuracoes().WebServices().SetSalvar(true);
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override {
    // Undoes SetUp in reverse: the provider goes first, then the base fixture.
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proAgili);
    TProvedorSoapFixture::TearDown();
  }
  // Replaces the list with AQuantas notes whose RPS numbers count up from 123. Notas(2) gives 123
  // and 124, the numbers the range reply refers to.
  void Notas(int AQuantas) {
    comp.NotasFiscais().Clear();
    for (int i = 0; i < AQuantas; ++i) {
      TNFSe& n = comp.NotasFiscais().New().NFSe();
      NotaAgili(n);
      n.IdentificacaoRps.Numero = std::to_string(123 + i);
    }
  }
  // The one request of a service against its golden file; its body.
  std::string Golden(const std::string& AServico, const std::string& ANome) {
    // A wrong count is reported with ADD_FAILURE and an empty body, because ASSERT macros cannot
    // be used in a function that returns a value. Returning here also protects q[0] below.
    const auto q = Servidor().Requisicoes(AServico);
    if (q.size() != 1u) {
      ADD_FAILURE() << q.size() << " pedidos de " << AServico;
      return "";
    }
    EXPECT_EQ(q[0].Cabecalho("Content-Type"), "application/xml");
    // No Authorization header is expected: the key travels in the body.
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
    // The case name is part of the file name, for example Agili-lote.txt, so renaming a case means
    // renaming its golden file.
    teste_nfse::ConferirGolden(q[0], kFonteAgili + "golden/Agili-" + ANome + ".txt");
    return q[0].Corpo;
  }
};

TEST_F(TAgiliTeste, EveryRequestAsItsGoldenFile) {
  // Servico is both the address that gets the reply and the one whose request is checked. The
  // lambdas spell out their reference return type because a plain lambda would return a copy, and
  // std::function would then hand out a reference to a temporary.
  struct {
    const char *Nome, *Servico;
    std::string Resposta;
    std::function<const TNFSeWebserviceResponse&()> Rodar;
    std::vector<std::pair<std::string, std::string>> Esperado;
  } casos[] = {
      {"lote",
       "EnviarLoteRps",
       "<EnviarLoteRpsResposta><DataRecebimento>2026-12-01T10:00:00</DataRecebimento><Protocolo>"
       "PR1</Protocolo></EnviarLoteRpsResposta>",
       [&]() -> const TNFSeWebserviceResponse& {
         // With three notes the automatic mode must choose the batch service, and QuantidadeRps
         // must say 3.
         Notas(3);
         comp.Emitir("12", TmodoEnvio::meAutomatico, false);
         return comp.WebService().Emite;
       },
       {{"LoteRps/NumeroLote", "12"},
        {"LoteRps/QuantidadeRps", "3"},
        {"LoteRps/IdentificacaoPrestador/ChaveDigital", kChaveDigital},
        {"LoteRps/ListaRps/DeclaracaoPrestacaoServico/DadosTomador/RazaoSocial",
         teste_nfse::kTextoHostil},
        {"UnidadeGestora", "24772246000140"},
        {"Versao", "1.00"}}},
      {"gerar",
       "GerarNfse",
       "<GerarNfseResposta>" + Nfse("123", "45") + "</GerarNfseResposta>",
       [&]() -> const TNFSeWebserviceResponse& {
         Notas(1);
         // The single mode sends the declaration straight under the root, without the batch
         // wrapper and without a Versao element.
         comp.Emitir("12", TmodoEnvio::meUnitario, false);
         return comp.WebService().Emite;
       },
       {{"DeclaracaoPrestacaoServico/Observacao", teste_nfse::kTextoHostil},
        {"Versao", "(ausente)"}}},
      {"consulta-lote",
       "ConsultarLoteRps",
       "<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + Nfse("123", "45") +
           "</ListaNfse></ConsultarLoteRpsResposta>",
       [&]() -> const TNFSeWebserviceResponse& {
         Notas(1);
         comp.ConsultarLoteRps(kHostil);
         return comp.WebService().ConsultaLoteRps;
       },
       {{"Protocolo", kHostil}}},
      {"por-rps",
       "ConsultarNfseRps",
       "<ConsultarNfseRpsResposta>" + Nfse(kHostil, "45") + "</ConsultarNfseRpsResposta>",
       [&]() -> const TNFSeWebserviceResponse& {
         Notas(1);
         // The reply names the RPS asked for, not number 123 of the loaded note, and the query
         // must still succeed. The number is compared after decoding.
         comp.ConsultarNFSePorRps(kHostil, "A&1", "-2");
         return comp.WebService().ConsultaNFSeporRps;
       },
       {{"IdentificacaoRps/Numero", kHostil}, {"IdentificacaoRps/Serie", "A&1"}}},
      {"faixa",
       "ConsultarNfseFaixa",
       "<ConsultarNfseFaixaResposta><ListaNfse>" + Nfse("123", "1") + Nfse("124", "10") +
           "</ListaNfse></ConsultarNfseFaixaResposta>",
       [&]() -> const TNFSeWebserviceResponse& {
         // The two notes pair up with NFS-e 1 and 10 of the reply through RPS numbers 123 and 124.
         Notas(2);
         comp.ConsultarNFSePorFaixa("1", "10");
         return comp.WebService().ConsultaNFSe;
       },
       {{"NumeroNfseInicial", "1"}, {"NumeroNfseFinal", "10"}}},
      {"cancelar",
       "CancelarNfse",
       "<CancelarNfseResposta><DataHora>2026-12-01T10:00:00</DataHora>"
       "<ProtocoloRequerimentoCancelamento>PC1</ProtocoloRequerimentoCancelamento>"
       "</CancelarNfseResposta>",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento c;
         c.NumeroNFSe = "45";
         c.CodCancelamento = "1";
         c.MotCancelamento = teste_nfse::kTextoHostil;
         comp.CancelarNFSe(c);
         return comp.WebService().CancelaNFSe;
       },
       {{"PedidoCancelamento/JustificativaCancelamento", teste_nfse::kTextoHostil},
        {"PedidoCancelamento/IdentificacaoNfse/Numero", "45"}}},
      {"substituir",
       "SubstituirNfse",
       "<SubstituirNfseResposta><RetSubstituicao><NfseSubstituida><DataHora>2026-12-01T10:00:00"
       "</DataHora></NfseSubstituida><NfseSubstituidora>" +
           Nfse("123", "46") + "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>",
       [&]() -> const TNFSeWebserviceResponse& {
         // The new note must be loaded first, since the request carries its declaration next to
         // the cancellation of the old one.
         Notas(1);
         comp.SubstituirNFSe("45", "1", "1", teste_nfse::kTextoHostil);
         return comp.WebService().SubstituiNFSe;
       },
       {{"PedidoCancelamento/JustificativaCancelamento", teste_nfse::kTextoHostil},
        {"DeclaracaoPrestacaoServico/DadosTomador/RazaoSocial", teste_nfse::kTextoHostil}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Golden insists on exactly one request per service, so every case begins with an emptied
    // server and then sets its own reply.
    Servidor().Limpar();
    Servidor().Responder(c.Servico,
                         {TRespostaNFSe::ComEnvelope(c.Resposta, 200, "application/xml")});
    // r refers to a response object inside comp, so read it before another operation of the same
    // kind runs.
    const TNFSeWebserviceResponse& r = c.Rodar();
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const std::string corpo = Golden(c.Servico, c.Nome);
    for (const auto& [caminho, texto] : c.Esperado)
      EXPECT_EQ(NoCaminho(corpo, caminho), texto) << caminho << "\n" << corpo;
  }
}

// The single note's reply loads the note into its RPS, saved as "-nfse.xml"; no saved copy
// holds the digital key.
TEST_F(TAgiliTeste, ASingleNoteIsLoadedAndNoCopyHoldsTheKey) {
  Servidor().Responder(
      "GerarNfse",
      {TRespostaNFSe::ComEnvelope(teste_rede::LerArquivo(kFonteAgili + "respostas/Agili-gerar.xml"),
                                  200, "application/xml")});
  Notas(1);
  comp.Emitir("12", TmodoEnvio::meUnitario, false);
  ConferirNotaCarregada();
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find(kChaveDigital), std::string::npos);
  // Counting the files keeps the search honest: an empty folder would otherwise pass without
  // checking anything. At least three copies must have been saved.
  int copias = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!f.is_regular_file()) continue;
    ++copias;
    EXPECT_EQ(teste_rede::LerArquivo(f.path().string()).find(kChaveDigital), std::string::npos)
        << f.path();
  }
  EXPECT_GE(copias, 3);
}

// After a cancellation the query asks for that number as a range and reports what it got.
TEST_F(TAgiliTeste, TheQueryAfterACancellationReports) {
  comp.Configuracoes().Geral().ConsultaAposCancelar = true;
  // Two replies are set up: the cancellation succeeds, and the range query that follows it is
  // refused with E9.
  Servidor().Responder("CancelarNfse",
                       {TRespostaNFSe::ComEnvelope("<CancelarNfseResposta><ProtocoloRequerimento"
                                                   "Cancelamento>PC1</ProtocoloRequerimento"
                                                   "Cancelamento></CancelarNfseResposta>",
                                                   200, "application/xml")});
  Servidor().Responder(
      "ConsultarNfseFaixa",
      {TRespostaNFSe::ComEnvelope("<ConsultarNfseFaixaResposta><ListaMensagemRetorno>"
                                  "<MensagemRetorno><Codigo>E9</Codigo><Mensagem>"
                                  "Sem notas</Mensagem></MensagemRetorno>"
                                  "</ListaMensagemRetorno></ConsultarNfseFaixaResposta>",
                                  200, "application/xml")});
  TInfCancelamento c;
  c.NumeroNFSe = "45";
  c.CodCancelamento = "1";
  c.MotCancelamento = "Erro";
  EXPECT_NO_THROW(comp.CancelarNFSe(c));
  // The two outcomes stay apart: the failed query neither throws nor turns the successful
  // cancellation into a failure. Its error is found in ConsultaNFSe only.
  EXPECT_TRUE(comp.WebService().CancelaNFSe.Sucesso);
  const TNFSeConsultaNFSeResponse& q = comp.WebService().ConsultaNFSe;
  EXPECT_FALSE(q.Sucesso);
  ASSERT_EQ(q.Erros.Count(), 1);
  EXPECT_EQ(q.Erros[0].Codigo, "E9");
  const auto f = Servidor().Requisicoes("ConsultarNfseFaixa");
  ASSERT_EQ(f.size(), 1u);
  // One number is asked for as a range that starts and ends at 45.
  EXPECT_EQ(NoCaminho(f[0].Corpo, "NumeroNfseInicial"), "45");
  EXPECT_EQ(NoCaminho(f[0].Corpo, "NumeroNfseFinal"), "45");
}

// --- replies without a server ---------------------------------------------------------------

class TAgiliRetornos : public TAgiliEscrita {
 protected:
  void SetUp() override {
    TAgiliEscrita::SetUp();
    // Replaces all service lines, including the city's row set by the base, hence the new
    // SetProvedor call after it.
    comp.Configuracoes().WebServices().Params() = {
        "[Agili]", "ProRecepcionar=https://agili.exemplo/api/EnviarLoteRps"};
    comp.SetProvedor(TnfseProvedor::proAgili, TVersaoNFSe::ve100);
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    // These tests look at responses only, so nothing needs to be saved.
    comp.Configuracoes().Arquivos().SetSalvar(false);
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  }
};

TEST_F(TAgiliRetornos, ReplyCases) {
  // Each table starts with the cases common to all providers and adds Agili's own. An entry holds
  // a name, the reply, the expected success, the error codes and the message texts.
  std::vector<teste_proprio::TCasoRetorno> lote = teste_proprio::ComunsDaMoldura();
  lote.push_back({"messages under the root",
                  "<R><MensagemRetorno><Codigo>E1</Codigo><Mensagem>"
                  "A &amp; B</Mensagem></MensagemRetorno></R>",
                  false,
                  {"E1"},
                  {"A & B"}});
  // Succeeds because the first note was good. The direct check further down shows that note 47,
  // after the incomplete one, is not loaded either.
  lote.push_back({"the second note without declaration stops the list",
                  "<R><ListaNfse>" + Nfse("123", "45") + "<Nfse><Numero>46</Numero></Nfse>" +
                      Nfse("123", "47") + "</ListaNfse></R>",
                  true,
                  {},
                  {}});
  // An empty list is no success: without a note the query reports X203.
  lote.push_back({"an empty list", "<R><ListaNfse/></R>", false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, lote, [&]() -> const TNFSeWebserviceResponse& {
    // Starts each reply with a fresh note for RPS 123, so results of one case cannot reach the
    // next.
    Nota();
    comp.ConsultarLoteRps("P1");
    return comp.WebService().ConsultaLoteRps;
  });

  teste_proprio::TRespostasDiretas d;
  // Repeats the broken list to look at the notes themselves. Note 45 is loaded into the existing
  // RPS 123, so the count stays at 1, and reading ends at 46.
  d.Respostas = {"<R><ListaNfse>" + Nfse("123", "45") + "<Nfse><Numero>46</Numero></Nfse>" +
                 Nfse("123", "47") + "</ListaNfse></R>"};
  d.Instalar(comp);
  Nota();
  comp.ConsultarLoteRps("P1");
  EXPECT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "45");
  // Unhooks the canned replies before the next table runs.
  comp.OnTransmit = nullptr;

  std::vector<teste_proprio::TCasoRetorno> unitario = teste_proprio::ComunsDaMoldura();
  // A reply with messages but no note gives two errors: the service's own E2 and X203 for the
  // missing note.
  unitario.push_back({"messages only",
                      "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E2"
                      "</Codigo><Mensagem>M</Mensagem><Correcao>C</Correcao></MensagemRetorno>"
                      "</ListaMensagemRetorno></R>",
                      false,
                      {"E2", "X203"},
                      {"M"}});
  unitario.push_back({"the note of RPS 123", "<R>" + Nfse("123", "45") + "</R>", true, {}, {}});
  teste_proprio::ConferirRetornos(comp, unitario, [&]() -> const TNFSeWebserviceResponse& {
    Nota();
    comp.Emitir("1", TmodoEnvio::meUnitario, false);
    return comp.WebService().Emite;
  });

  std::vector<teste_proprio::TCasoRetorno> rps = teste_proprio::ComunsDaMoldura();
  // The query asks for RPS 123 and gets a note for 999, which must count as no note found.
  rps.push_back(
      {"the note of another RPS", "<R>" + Nfse("999", "45") + "</R>", false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, rps, [&]() -> const TNFSeWebserviceResponse& {
    Nota();
    comp.ConsultarNFSePorRps("123", "A1", "-2");
    return comp.WebService().ConsultaNFSeporRps;
  });
}

// The checks stop a service before anything is sent.
TEST_F(TAgiliRetornos, ChecksBeforeSending) {
  // Installed without any replies; it is there to record whatever gets sent.
  teste_proprio::TRespostasDiretas d;
  d.Instalar(comp);
  // Each case leaves out or breaks one thing, so the first error code points at exactly that
  // check.
  struct {
    const char* Nome;
    std::function<const TNFSeWebserviceResponse&()> Rodar;
    const char* Codigo;
  } casos[] = {
      {"two notes for one",
       [&]() -> const TNFSeWebserviceResponse& {
         // The single mode takes one note only, and the added blank one makes two.
         Nota();
         comp.NotasFiscais().New();
         comp.Emitir("1", TmodoEnvio::meUnitario, false);
         return comp.WebService().Emite;
       },
       "X003"},
      {"no protocol",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarLoteRps("");
         return comp.WebService().ConsultaLoteRps;
       },
       "X101"},
      {"no RPS type",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorRps("1", "A", "");
         return comp.WebService().ConsultaNFSeporRps;
       },
       "X104"},
      {"no final number",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorFaixa("1", "");
         return comp.WebService().ConsultaNFSe;
       },
       "X106"},
      {"no cancellation code",
       [&]() -> const TNFSeWebserviceResponse& {
         // Number and reason are filled in, so only the missing code can stop it. The next case
         // does the reverse and leaves out the reason.
         TInfCancelamento c;
         c.NumeroNFSe = "1";
         c.MotCancelamento = "x";
         comp.CancelarNFSe(c);
         return comp.WebService().CancelaNFSe;
       },
       "X109"},
      {"no reason",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento c;
         c.NumeroNFSe = "1";
         c.CodCancelamento = "1";
         comp.CancelarNFSe(c);
         return comp.WebService().CancelaNFSe;
       },
       "X110"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TNFSeWebserviceResponse& r = c.Rodar();
    // Guards the access to Erros[0]. Only the first error is compared; later ones are allowed.
    ASSERT_GE(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, c.Codigo);
  }
  // Covers all cases at once: none of them may have transmitted anything.
  EXPECT_TRUE(d.Enviados.empty());
  comp.OnTransmit = nullptr;
}

// Sorriso selects Agili through the services table.
TEST(AgiliTabela, ACitySelectsItsProviderThroughTheServicesTable) {
  // Uses no fixture, so it registers the provider here and removes it on its last line. The checks
  // are EXPECTs, which let the test go on to that removal after a failure.
  RegistrarProvedorAgili();
  TRAZeROVaZ comp;
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  // No service lines are given in this test, so the provider and version must come from the
  // component's own table by city code alone.
  g.SetCodigoMunicipio(5107925);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proAgili);
  comp.SetProvedor(g.Provedor(), g.Versao());
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderAgili*>(comp.Provider().get()), nullptr);
  TRAZeROVaZProviderManager::Remover(TnfseProvedor::proAgili);
}

}  // namespace
