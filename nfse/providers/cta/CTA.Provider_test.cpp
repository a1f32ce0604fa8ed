/*
 * Checks the CTA provider at three depths: the RPS writer and reader in memory, the analysis of
 * canned replies, and full uploads to a loopback service. TCTAEscrita serves the first two with a
 * bare component, and TCTATeste adds the service and compares the requests with golden files. Both
 * fixtures register the provider before selecting it and remove it afterwards, because the
 * registry outlives a single test. The security keys are computed a second time by the openssl
 * command, so the provider's hashing is not checked against itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/cta/CTA.Provider.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"
#include "platform/testsupport/SaidaComando.h"

// CTA has no schema package in the shared collection: its documents are checked element by
// element here. The services table names no city of it yet, so no city selects it there.

namespace {

using teste_proprio::D;
using teste_proprio::NoCaminho;

const std::string kFonteCTA = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/cta/testdata/";

// What openssl makes of the text (in Windows-1252): the emission key (the SHA-256 in lower-case
// hexadecimal, in Base64) or the cancellation key (the SHA-1 in Base64).
std::string ChaveOpenssl(const std::string& ATexto, bool AEmissao) {
  // The text reaches openssl through a file, so quotes, "&" or "<" in it never meet the shell. f
  // must live until the command has run.
  teste_nfse::TArquivoTeste f(UTF8ParaWin1252(ATexto));
  // With -r openssl prints the digest first and the file name after it, so cut keeps the first
  // word. The line break has to go before base64, or it would be encoded as a 65th character.
  const std::string cmd = AEmissao ? "openssl dgst -sha256 -r < " + f.Nome +
                                         " | cut -d' ' -f1 | tr -d '\\n' | base64 -w0"
                                   : "openssl dgst -sha1 -binary < " + f.Nome + " | base64 -w0";
  return Trim(teste::SaidaDoComando(cmd));
}

// Fixture without a server: a component with the CTA provider selected and an access key set.
class TCTAEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes first, because SetProvedor can select only a provider the registry knows.
    RegistrarProvedorCTA();
    comp.Configuracoes().Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    comp.SetProvedor(TnfseProvedor::proCTA, TVersaoNFSe::ve200);
    ASSERT_NE(comp.Provider(), nullptr);
    // the key every service of the provider asks for
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave";
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proCTA); }
  // Empties the list and returns one freshly filled note, so each call starts from the same
  // values. A reference from an earlier call must not be used afterwards.
  TNotaFiscal& Nota() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    // A fixed month, taker type and country give the expected texts below something definite to
    // match.
    n.NFSe().Competencia = TDateTime::EncodeDateTime(2026, 11, 30, 8, 0, 0, 0);
    n.NFSe().Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaMunicipio;
    n.NFSe().Tomador.Endereco.CodigoPais = 1058;
    return n;
  }
  TRAZeROVaZ comp;
};

// The layout's rules, one case each: element path -> text ("(ausente)": not written).
TEST_F(TCTAEscrita, WriterEdgeCases) {
  // Each case changes a fresh note through Mudar and lists the paths to look at. In the first case
  // the lines give 2 x 50.00 = 100.00 and 400.00, so the total must be 500.00; the 999 put into
  // ValorServicos shows that the writer adds up the lines and ignores that field.
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;
  } casos[] = {
      {"two items: two lines filled, three of zeros, the total their sum",
       [](TNFSe& n) { n.Servico.Valores.ValorServicos = D("999"); },
       {{"IdentificacaoRps/Numero", "123"},
        {"IdentificacaoRps/Competencia", "2026-11-30T08:00:00"},
        {"IdentificacaoRps/TipodeTributacao", "0"},
        {"Servico1/QuantidadeDoItem", "2"},
        {"Servico1/ValorUnitarioDoItem", "50.00"},
        {"Servico1/ValorTotalDoItem", "100.00"},
        {"Servico2/DescritivoDoItem", "Manutencao"},
        {"Servico2/ValorTotalDoItem", "400.00"},
        {"Servico3/QuantidadeDoItem", "0"},
        {"Servico3/DescritivoDoItem", ""},
        {"Servico5/ValorTotalDoItem", "0.00"},
        {"Servico6", "(ausente)"},
        {"Valores/ValorTotalDosServicos", "500.00"},
        {"Valores/Aliquota", "0.00"},
        {"Informacoes/IssRetido", "2"},
        {"Informacoes/ResponsavelRetencao", "1"},
        {"Informacoes/ItemListaServico", "01.05"},
        {"Informacoes/ClassificacaoCNAE", "6201501"},
        {"ValoresRetencoes/BaseCalculoINSS", "490.00"},
        {"ValoresRetencoes/ValorPIS", "3.25"},
        {"Tomador/Tipo", "1"},
        {"Endereco/CodigoPais", "1058"},
        {"Endereco/Cep", "76850000"}}},
      {"a fractional quantity is written as a fraction, its total from it",
       [](TNFSe& n) {
         // Item 1 gives 1.5 x 50.00 = 75.00 and item 2 gives 0.125 x 400.00 = 50.00, together
         // 125.00. The items' own ValorTotal is left as it was, so the expected totals can come
         // only from the multiplication.
         n.Servico.ItemServico[0].Quantidade = D("1.5");
         n.Servico.ItemServico[1].Quantidade = D("0.125");
       },
       {{"Servico1/QuantidadeDoItem", "1.5"},
        {"Servico1/ValorTotalDoItem", "75.00"},
        {"Servico2/QuantidadeDoItem", "0.125"},
        {"Servico2/ValorTotalDoItem", "50.00"},
        {"Valores/ValorTotalDosServicos", "125.00"}}},
      {"taxation codes",
       [](TNFSe& n) { n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMunImune; },
       {{"IdentificacaoRps/TipodeTributacao", "2"}}},
      {"export has no code",
       [](TNFSe& n) { n.TipoTributacaoRPS = TTipoTributacaoRPS::ttExpServicos; },
       {{"IdentificacaoRps/TipodeTributacao", ""}}},
      {"a person; an unidentified taker has no type",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF; },
       {{"Tomador/Tipo", "2"}}},
      {"an unidentified taker",
       [](TNFSe& n) {
         // The two empty values differ in the output: Tipo is written as an empty element, while
         // RazaoSocial is not written at all.
         n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPFNaoIdentificada;
         n.Tomador.RazaoSocial = "";
       },
       {{"Tomador/Tipo", ""}, {"Tomador/RazaoSocial", "(ausente)"}}},
      {"retained ISS by the intermediary",
       [](TNFSe& n) {
         // Both codes differ from those of the first case, where the same paths give "2" and "1",
         // so a fixed value in the writer would fail one of the two.
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
         n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
       },
       {{"Informacoes/IssRetido", "1"}, {"Informacoes/ResponsavelRetencao", "2"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // A new note for each case keeps one change from leaking into the next.
    TNotaFiscal& n = Nota();
    c.Mudar(n.NFSe());
    const std::string xml = n.GerarXML();
    for (const auto& [caminho, texto] : c.Esperado)
      EXPECT_EQ(NoCaminho(xml, caminho), texto) << caminho << "\n" << xml;
  }
}

// Six items: five lines written, the alert for the sixth.
TEST_F(TCTAEscrita, MoreThanFiveItemsAreCutWithAnAlert) {
  TNotaFiscal& n = Nota();
  TItemServicoCollection& itens = n.NFSe().Servico.ItemServico;
  // The copy is held by value, because New may move the collection's items and a reference into it
  // could then dangle.
  const TItemServicoCollectionItem copia = itens[1];
  while (itens.Count() < 6) itens.New() = copia;
  const std::string xml = n.GerarXML();
  EXPECT_EQ(NoCaminho(xml, "Servico5/ValorTotalDoItem"), "400.00");
  EXPECT_EQ(NoCaminho(xml, "Servico6"), "(ausente)");
  // The first item is worth 100.00 and the four after it 400.00 each: 100 + 4 x 400 = 1700. A
  // sixth line in the sum would make it 2100.
  EXPECT_EQ(NoCaminho(xml, "Valores/ValorTotalDosServicos"), "1700.00");
  EXPECT_NE(n.Alertas().find("Número de ocorrências maior que o máximo permitido - Máximo 5"),
            std::string::npos)
      << n.Alertas();
}

// Write, then read back: what the layout carries is the same, hostile texts unchanged, a
// fractional quantity kept.
TEST_F(TCTAEscrita, WriteThenReadGivesTheSameNote) {
  TNotaFiscal& n = Nota();
  // The writer multiplies quantity by unit value, so the source note must agree with itself to
  // compare equal: 2.5 x 400 = 1000 for this item, and with the other item's 100 the total is
  // 1100.
  n.NFSe().Servico.ItemServico[1].Quantidade = D("2.5");
  n.NFSe().Servico.ItemServico[1].ValorTotal = D("1000");
  n.NFSe().Servico.Valores.ValorServicos = D("1100");
  n.NFSe().Servico.Valores.Aliquota = D("5");
  n.NFSe().Servico.ItemListaServico = "01.05";
  n.NFSe().Servico.CodigoTributacaoMunicipio = "620150100";
  n.NFSe().Servico.Valores.AliquotaPis = D("0.65");
  n.NFSe().Tomador.IdentificacaoTomador.InscricaoEstadual = "ISENTO";
  const std::string xml = n.GerarXML();
  // The second note joins the same list while n is still in use, so the test relies on New leaving
  // earlier notes where they are.
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  const TNFSe& a = n.NFSe();
  const TNFSe& b = lida.NFSe();
  EXPECT_EQ(teste_proprio::Diferencas(
                a, b, {"Rps.Numero",          "OutrasInformacoes",     "Tomador.CpfCnpj",
                       "Tomador.RazaoSocial", "Tomador.Endereco",      "Tomador.Numero",
                       "Tomador.Complemento", "Tomador.Bairro",        "Tomador.CodigoMunicipio",
                       "Tomador.UF",          "Tomador.CEP",           "Tomador.Telefone",
                       "Tomador.Email",       "Valores.ValorServicos", "Valores.ValorPis",
                       "Valores.ValorCofins", "Valores.ValorInss",     "Valores.ValorIr",
                       "Valores.ValorCsll",   "Valores.ValorDeducoes", "Valores.BaseCalculo",
                       "Valores.ValorIss"}),
            "");
  EXPECT_EQ(b.Servico.Valores.Aliquota, D("5"));
  EXPECT_EQ(b.Servico.CodigoCnae, "6201501");
  EXPECT_EQ(b.Servico.CodigoTributacaoMunicipio, "620150100");
  // Competencia carries a time of day here, so this also shows that 08:00 survives the writing.
  EXPECT_EQ(b.Competencia, a.Competencia);
  EXPECT_EQ(b.TipoTributacaoRPS, a.TipoTributacaoRPS);
  EXPECT_EQ(b.Tomador.IdentificacaoTomador.InscricaoMunicipal, "998877");
  EXPECT_EQ(b.Tomador.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  EXPECT_EQ(b.Tomador.Endereco.TipoLogradouro, "Avenida");
  // The code is text in the XML and a number in the note, so this covers the conversion in both
  // directions.
  EXPECT_EQ(b.Tomador.Endereco.CodigoPais, 1058);
  EXPECT_EQ(b.Servico.ItemListaServico, "01.05");
  EXPECT_EQ(b.Servico.Valores.AliquotaPis, D("0.65"));
  // The XML has five service lines, but the three of zeros must not come back as items. The
  // assertion is fatal because the loop below indexes both items.
  ASSERT_EQ(b.Servico.ItemServico.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TItemServicoCollectionItem& x = a.Servico.ItemServico[i];
    const TItemServicoCollectionItem& y = b.Servico.ItemServico[i];
    EXPECT_EQ(y.Descricao, x.Descricao);
    EXPECT_EQ(y.Quantidade, x.Quantidade);
    EXPECT_EQ(y.ValorUnitario, x.ValorUnitario);
    EXPECT_EQ(y.ValorTotal, x.ValorTotal);
  }
  // Comparing with the constant as well shows that the source note really held the hostile text;
  // two equal but harmless texts would have passed the loop.
  EXPECT_EQ(b.Servico.ItemServico[0].Descricao, teste_nfse::kTextoHostil);
}

// The keys against openssl's digests of the same text; one second apart they differ.
TEST_F(TCTAEscrita, SecurityKeysAreOpensslsDigests) {
  // The second case keeps the CNPJ's punctuation and has an accented letter of two bytes in UTF-8
  // and one in Windows-1252, so a missing conversion would change the digest.
  struct {
    const char* Nome;
    std::string Cnpj, Chave, Carimbo;
  } casos[] = {
      {"plain", "11222333000181", "Chave-Acesso-9f8e7d6c", "2026-12-01T09:30:00"},
      {"as held, with marks and an accent", "11.222.333/0001-81", "ch\xC3\xA1ve&<1>",
       "2026-12-01T09:30:01"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const std::string texto = cta::TextoChave(c.Cnpj, c.Chave, c.Carimbo);
    // Pins the order and the lack of separators, which a digest mismatch alone would not explain.
    EXPECT_EQ(texto, c.Cnpj + c.Chave + c.Carimbo);
    const std::string emissao = cta::ChaveEmissao(comp.SSL(), texto);
    const std::string cancelamento = cta::ChaveCancelamento(comp.SSL(), texto);
    EXPECT_EQ(emissao.size(), 88u);
    EXPECT_EQ(cancelamento.size(), 28u);
    EXPECT_EQ(emissao, ChaveOpenssl(texto, true));
    EXPECT_EQ(cancelamento, ChaveOpenssl(texto, false));
  }
  // The same text must give the same key twice, and one second more must give another. This shows
  // that the key depends on nothing but the text.
  const std::string a =
      cta::ChaveEmissao(comp.SSL(), cta::TextoChave("1", "k", "2026-12-01T09:30:00"));
  EXPECT_EQ(a, cta::ChaveEmissao(comp.SSL(), cta::TextoChave("1", "k", "2026-12-01T09:30:00")));
  EXPECT_NE(a, cta::ChaveEmissao(comp.SSL(), cta::TextoChave("1", "k", "2026-12-01T09:30:01")));
}

// --- replies without a server ---------------------------------------------------------------

TEST_F(TCTAEscrita, RepliesOfTheEmissionAndTheCancellation) {
  // The parameters are lines of sections: one gives the provider's addresses, and the one headed
  // by a municipality code ties that city to the provider.
  comp.Configuracoes().WebServices().Params() = {"[CTA]",
                                                 "ProRecepcionar=https://cta.exemplo/wsnfse/",
                                                 "HomRecepcionar=https://cta.exemplo/wsnfse/",
                                                 "[4205407]",
                                                 "Nome=Cidade",
                                                 "UF=SC",
                                                 "Provedor=CTA",
                                                 "Versao=2.00"};
  comp.Configuracoes().Geral().SetCodigoMunicipio(4205407);
  // The provider is selected again, because the selection in SetUp was made before these
  // parameters and the city were there.
  comp.SetProvedor(TnfseProvedor::proCTA, TVersaoNFSe::ve200);
  comp.Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
  // With saving off, the many replies below leave no files behind.
  comp.Configuracoes().Arquivos().SetSalvar(false);
  // The cases shared by the providers of this family run first, then CTA's own. A case has a name,
  // the reply, the expected success, the error codes and the messages.
  std::vector<teste_proprio::TCasoRetorno> emissao = teste_proprio::ComunsDaMoldura();
  emissao.push_back({"the RPS received",
                     "<Informacoes><Rps><NumeroRPS>123</NumeroRPS><EstadoDoRPS>"
                     "Recebido</EstadoDoRPS></Rps></Informacoes>",
                     true,
                     {},
                     {}});
  // The text has no markup, so TratarRetorno wraps it. The "&" is escaped on the way in and must
  // come out plain again, with an empty code.
  emissao.push_back({"a refusal in plain text",
                     "Chave de seguranca invalida & expirada",
                     false,
                     {""},
                     {"Chave de seguranca invalida & expirada"}});
  // These errors sit under Rps in ListadeErros elements, which exercises both fallbacks of
  // ColetarMensagensRetorno: no list "a" and no item "mensagem". Each element becomes an error of
  // its own.
  emissao.push_back({"error lists",
                     "<Informacoes><Rps><ListadeErros>Serie &lt;A&gt; invalida"
                     "</ListadeErros><ListadeErros>Data futura</ListadeErros></Rps></Informacoes>",
                     false,
                     {"", ""},
                     {"Serie <A> invalida", "Data futura"}});
  emissao.push_back(
      {"an HTML page is no reply", "<html><body><h1>502</h1></body></html>", false, {"X221"}, {}});
  // The function runs once for each case. Nota() resets the list first, so a note changed by one
  // reply is not sent with the next.
  teste_proprio::ConferirRetornos(comp, emissao, [&]() -> const TNFSeWebserviceResponse& {
    Nota();
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });

  // A complete note with its RPS number, which is the number LerNota uses to find the note in the
  // list.
  const std::string nota =
      "<nfse><nf><numero_nfse>45</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>15/03/2023"
      "</data_nfse><hora_nfse>10:20:30</hora_nfse><link_nfse>https://h/x?a=1&amp;b=2</link_nfse>"
      "<cod_verificador_autenticidade>AUT</cod_verificador_autenticidade>"
      "<situacao_codigo_nfse>2</situacao_codigo_nfse></nf><rps><nro_recibo_provisorio>123"
      "</nro_recibo_provisorio></rps></nfse>";
  std::vector<teste_proprio::TCasoRetorno> cancelamento = teste_proprio::ComunsDaMoldura();
  cancelamento.push_back(
      {"the cancelled note", "<GerarNfseResposta>" + nota + "</GerarNfseResposta>", true, {}, {}});
  // An nfse element was found but has no nf, so nothing is loaded and the analysis adds X203.
  cancelamento.push_back({"a note element without nf",
                          "<GerarNfseResposta><nfse><rps/></nfse>"
                          "</GerarNfseResposta>",
                          false,
                          {"X203"},
                          {}});
  // With no nf, no nfse and no message the analysis reports the reply as not recognised, and X209
  // results.
  cancelamento.push_back({"neither note nor message",
                          "<GerarNfseResposta><x/></GerarNfseResposta>",
                          false,
                          {"X209"},
                          {}});
  teste_proprio::ConferirRetornos(comp, cancelamento, [&]() -> const TNFSeWebserviceResponse& {
    Nota();
    // Number and reason are both given, so the checks that precede the sending pass and the reply
    // is what gets tested.
    TInfCancelamento c;
    c.NumeroNFSe = "45";
    c.MotCancelamento = "Erro";
    comp.CancelarNFSe(c);
    return comp.WebService().CancelaNFSe;
  });
}

// The checks of the cancellation stop it before anything is sent.
TEST_F(TCTAEscrita, CancellationChecks) {
  // Stands in for the transport and records what would be sent, so the test can prove that nothing
  // was.
  teste_proprio::TRespostasDiretas d;
  d.Instalar(comp);
  // the addresses the operator gives
  comp.Provider()->ConfigWebServices().Producao.Recepcionar = "https://cta.exemplo/wsnfse/";
  comp.Provider()->ConfigWebServices().Homologacao.Recepcionar = "https://cta.exemplo/wsnfse/";
  struct {
    // Each case leaves out one field and fills the other, so the code tells which check stopped
    // the request.
    const char *Nome, *Numero, *Motivo, *Codigo;
  } casos[] = {{"no number", "", "Erro", "X108"}, {"no reason", "45", "", "X110"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TInfCancelamento i;
    i.NumeroNFSe = c.Numero;
    i.MotCancelamento = c.Motivo;
    comp.CancelarNFSe(i);
    const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
    // Exactly one error shows that the request was given up at the first failed check. The
    // assertion is fatal because the next line reads entry 0.
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, c.Codigo);
  }
  // Tested after both cases, so it covers the two of them together.
  EXPECT_TRUE(d.Enviados.empty());
}

// --- the upload against the loopback service ------------------------------------------------

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const TAlvo kCTA{TnfseProvedor::proCTA, TVersaoNFSe::ve200, "CTA", "CTA", 4205407};
// Kept as a constant because the fixture sets it and ConferirPedido hashes it again; the two must
// be the same text.
const char* const kChaveAcesso = "Chave-Acesso-9f8e7d6c";

// Fixture with the loopback service: production environment and one note in the list, plus the
// check that both upload tests share.
class TCTATeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first, then the registration, then Preparar, which selects the
    // provider named in kCTA.
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorCTA();
    Preparar(kCTA, "/cta/wsnfse");
    // DefinirConfiguracao turns this off, so it has to be set after Preparar has created the
    // provider.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveAcesso;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    // The list is refilled with a note of known content, since the golden files hold its values.
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().Competencia = TDateTime::EncodeDateTime(2026, 11, 30, 8, 0, 0, 0);
    n.NFSe().Prestador.IdentificacaoPrestador.InscricaoEstadual = "ISENTO";
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override {
    // The registration is removed before the base fixture takes its own parts down, the reverse of
    // SetUp.
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proCTA);
    TProvedorSoapFixture::TearDown();
  }
  // The one request's file part; its key recomputed by openssl from its own time stamp; the
  // request with the time stamp and key fixed, against its golden file.
  std::string ConferirPedido(const std::string& AGolden, const std::string& ARaiz, bool AEmissao) {
    const auto q = Servidor().Requisicoes("wsnfse");
    // The function returns a string, and googletest's fatal assertions work only in functions
    // returning void. Hence the added failure and the empty result, which also keep q[0] from
    // being read when it is not there.
    if (q.size() != 1u) {
      ADD_FAILURE() << q.size() << " pedidos";
      return "";
    }
    EXPECT_EQ(q[0].Metodo, "POST");
    // The access key must travel only inside the hashed key, so no authorization header is
    // expected.
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
    EXPECT_TRUE(q[0].Multipart);
    if (q[0].Partes.size() != 1u) {
      ADD_FAILURE() << q[0].Partes.size() << " partes";
      return "";
    }
    const teste_nfse::TParteNFSe& p = q[0].Partes[0];
    EXPECT_EQ(p.Nome, p.Arquivo);
    EXPECT_EQ(p.ContentType, "text/xml");
    const std::string doc = p.Conteudo;
    // The test cannot know the second at which the request was built, so it reads the stamp from
    // the document and checks its form.
    const std::string carimbo = NoCaminho(doc, "Prestador/DataEmissao");
    EXPECT_TRUE(std::regex_match(carimbo, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
        << carimbo;
    // Hashing the stamp found in the document proves that the key and DataEmissao were made from
    // the same one.
    EXPECT_EQ(NoCaminho(doc, "ChaveSeguranca"),
              ChaveOpenssl(std::string("11222333000181") + kChaveAcesso + carimbo, AEmissao));
    TZUZaXmlDocument d;
    d.LoadFromXml(doc);
    EXPECT_EQ(d.Root()->LocalName(), ARaiz);
    // The replacements work on a copy, so the request as received stays intact.
    teste_nfse::TRequisicaoNFSe g = q[0];
    // The multipart boundary changes with each run and would never match a stored file, so a fixed
    // word takes its place.
    g.Corpo = std::regex_replace(
        g.Corpo, std::regex("[0-9A-Fa-f]{8}_Synapse_boundary|----=_Part_3_[0-9A-Fa-f]{8}"),
        "FRONTEIRA");
    // The stamp and the key also change with each request. Both are looked up in doc, which the
    // replacements do not touch, so their order does not matter.
    g.Corpo = SubstituirTexto(g.Corpo, carimbo, "AAAA-MM-DDTHH:MM:SS");
    g.Corpo = SubstituirTexto(g.Corpo, NoCaminho(doc, "ChaveSeguranca"), "CHAVE");
    // The part's name starts with digits that vary too; the optional quote is captured and put
    // back, so quoted and bare names both match.
    g.Corpo = std::regex_replace(g.Corpo, std::regex("name=(\"?)[0-9]+-"), "name=$1CARIMBO-");
    for (auto& [k, v] : g.Cabecalhos)
      v = std::regex_replace(v, std::regex("----=_Part_3_[0-9A-Fa-f]{8}"), "FRONTEIRA");
    teste_nfse::ConferirGolden(g, kFonteCTA + "golden/" + AGolden);
    return doc;
  }
};

// A batch of the one RPS: the file part Python's parser reads, the key openssl recomputes, the
// hostile texts unchanged, the RPS without its own declaration; the reply's state read.
TEST_F(TCTATeste, EmissionUploadsTheBatchWithItsKey) {
  // The reply is queued before the call, because Emitir sends and reads within it.
  Servidor().Responder("wsnfse", {TRespostaNFSe::ComEnvelope(
                                     teste_rede::LerArquivo(kFonteCTA + "respostas/CTA-enviar.xml"),
                                     200, "text/xml")});
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.NumeroRps, "123");
  // The "&" must arrive as a plain character, which shows that the state was read as XML text and
  // not cut out of the markup.
  EXPECT_EQ(r.DescSituacao, "Recebido & em fila");
  const std::string doc = ConferirPedido("CTA-lote.txt", "RpsNfse", true);
  // The fixture works in production, which the layout writes as "2".
  EXPECT_EQ(NoCaminho(doc, "Producao"), "2");
  EXPECT_EQ(NoCaminho(doc, "Prestador/Cnpj"), "11222333000181");
  EXPECT_EQ(NoCaminho(doc, "Prestador/InscricaoEstadual"), "ISENTO");
  EXPECT_EQ(NoCaminho(doc, "Prestador/InscricaoMunicipal"), "12345");
  EXPECT_EQ(NoCaminho(doc, "Prestador/OptanteSimplesNacional"), "1");
  EXPECT_EQ(NoCaminho(doc, "Prestador/IncentivoFiscal"), "2");
  // The same hostile text goes into three fields of the RPS, and each must survive the nesting of
  // the RPS inside the batch.
  EXPECT_EQ(NoCaminho(doc, "ListaRps/Rps/Tomador/RazaoSocial"), teste_nfse::kTextoHostil);
  EXPECT_EQ(NoCaminho(doc, "ListaRps/Rps/Observacoes"), teste_nfse::kTextoHostil);
  EXPECT_EQ(NoCaminho(doc, "ListaRps/Rps/Servico1/DescritivoDoItem"), teste_nfse::kTextoHostil);
  // rfind with position 0 matches only at the very start, so the document must open with the
  // declaration. The search from position 1 would find a second one left over from the RPS.
  EXPECT_EQ(doc.rfind("<?xml", 0), 0u);
  EXPECT_EQ(doc.find("<?xml", 1), std::string::npos);
  // The batch number "15" given to Emitir shows up in the Id, and the space before it comes from
  // the attribute text itself.
  EXPECT_NE(doc.find("<RpsNfse versao=\"2.00\" Id=\"Lote_15\">"), std::string::npos) << doc;
}

// The cancellation in homologation: its document, the SHA-1 key; the returned note loaded into
// the RPS and saved.
TEST_F(TCTATeste, CancellationUploadsItsDocumentAndLoadsTheNote) {
  // Overrides the production set by the fixture, so the "1" expected for Producao below has its
  // cause here.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  Servidor().Responder(
      "wsnfse",
      {TRespostaNFSe::ComEnvelope(teste_rede::LerArquivo(kFonteCTA + "respostas/CTA-cancelar.xml"),
                                  200, "text/xml")});
  TInfCancelamento c;
  c.NumeroNFSe = "45";
  // The reason is free text typed by a user, so it is the field worth filling with markup
  // characters.
  c.MotCancelamento = teste_nfse::kTextoHostil;
  comp.CancelarNFSe(c);
  const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.NumeroNota, "45");
  // The link must hold a plain "&" between its parameters.
  EXPECT_EQ(r.Link, "https://nfse.exemplo/nota?n=45&c=AUT-99");
  // One note in the list means that the reply was loaded into the RPS already there and not added
  // as a second note. The assertion is fatal because entry 0 is read next.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "45");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "AUT-99");
  // The search goes through all folders below the service's directory and looks at the name's
  // ending, so it does not depend on the folder layout.
  bool salva = false;
  for (const auto& f : std::filesystem::recursive_directory_iterator(Servidor().Docs()))
    if (f.path().filename().string().find("-nfse.xml") != std::string::npos) salva = true;
  EXPECT_TRUE(salva);
  // The false selects the SHA-1 key; the emission key would have 88 characters and could not
  // match.
  const std::string doc = ConferirPedido("CTA-cancelar.txt", "CancelaNfse", false);
  EXPECT_EQ(NoCaminho(doc, "Producao"), "1");
  EXPECT_EQ(NoCaminho(doc, "Nfse/IdentificacaoNfse/Justificativa"), teste_nfse::kTextoHostil);
  // The Id is the number of the note to cancel, whereas the emission's Id names the batch.
  EXPECT_NE(doc.find("<CancelaNfse versao=\"2.00\" Id=\"45\">"), std::string::npos) << doc;
}

}  // namespace
