/*
 * Tests the eGoverneISS provider against a loopback service with stored replies, then its writer
 * and reader, then the choice of provider by municipality. The first fixture drives the component
 * through whole calls: it prepares the issuer and one note, queues a reply per operation, calls
 * Emitir, ConsultarLoteRps or CancelarNFSe, and compares the recorded request with a golden text
 * and the parsed response with literals. The provider carries state between calls, the batch code
 * of an emission, so the order of calls inside a test matters. The second fixture needs no
 * service: it writes one note to XML and inspects or reads back the text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/egoverneiss/eGoverneISS.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/egoverneiss/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

// The municipality code is the one that OsascoSelectsTheProvider, at the end, resolves to this
// same provider.
const TAlvo kEGoverne{TnfseProvedor::proeGoverneISS, TVersaoNFSe::ve100, "eGoverneISS",
                      "eGoverneISS", 3534401};
// The fixtures configure this key, and the scan of saved files searches for its exact text, so it
// must stay a string that no reply or note holds by chance.
const char* const kChave = "Chave-Acesso-9f8e7d6c";

// The operation's response holding its result AResultado.
std::string Retorno(const std::string& AOperacao, const std::string& AResultado) {
  // Retorno("ConsultarLote", x) puts x inside ConsultarLoteResult, inside ConsultarLoteResponse,
  // inside the SOAP envelope, so a test spells out just the part the provider judges.
  return teste_proprio::Envelope("<" + AOperacao + "Response xmlns=\"http://tempuri.org/\"><" +
                                 AOperacao + "Result>" + AResultado + "</" + AOperacao +
                                 "Result></" + AOperacao + "Response>");
}

class TeGoverneISSTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoreGoverneISS();
  }
  // The issuer's key and e-mail go into the configuration before SetProvedor; the certificate flag
  // is set on the provider's own configuration, so it has to follow the call that selects the
  // provider.
  void PrepararEGoverne() {
    Preparar(kEGoverne);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSChaveAcesso = kChave;
    e.DadosEmitente.Email = "fiscal@prestadora.com.br";
    comp.SetProvedor(kEGoverne.Provedor, kEGoverne.Versao);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  // Clearing first leaves exactly one note however often this runs. The number, date and service
  // code are fixed because they end up in requests compared with golden texts; changing one here
  // means changing those files.
  void NotaEGoverne() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
    n.NFSe().Servico.CodigoTributacaoMunicipio = "105";
  }
  // R("lote") loads the stored reply "eGoverneISS-lote" from the respostas folder and wraps it in
  // an envelope.
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "eGoverneISS-" + ANome));
  }
  // The cast gives access to CodigoLote(), which the general provider interface doesn't offer
  // here. Being a cast to a reference, it throws std::bad_cast if another provider is selected.
  TRAVeZAZaProvidereGoverneISS& Provedor() {
    return dynamic_cast<TRAVeZAZaProvidereGoverneISS&>(*comp.Provider());
  }
};

// The four requests, golden; the batch code of the emission reply goes into the next batch
// query, once; the key never reaches a saved copy or the stored RPS.
TEST_F(TeGoverneISSTeste, TheBatchCodeCrossesTwoCallsOnce) {
  PrepararEGoverne();
  // Both switches are on so that the calls leave files on disk for the scan at the end of the
  // test.
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  Servidor().Responder("EmitirEmLote", {R("enviar")});
  Servidor().Responder("ConsultarLote", {R("lote")});
  NotaEGoverne();
  comp.Emitir("15", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  // The batch was sent as number 15, and the code of the reply takes its place in the response.
  EXPECT_EQ(e.NumeroLote, "98765");
  // With Erro "false" the message of the reply is an alert, so it doesn't spoil Sucesso.
  ASSERT_EQ(e.Alertas.Count(), 1);
  EXPECT_EQ(e.Alertas[0].Descricao, "Lote recebido para processamento: 98765");
  EXPECT_EQ(Provedor().CodigoLote(), "98765");
  auto q = Servidor().Requisicoes("EmitirEmLote");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "eGoverneISS-lote.txt");
  EXPECT_EQ(teste_provedor::Acao(q[0]),
            "http://tempuri.org/INotaFiscalEletronicaServico/EmitirEmLote");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "Nome"), teste_nfse::kTextoHostil);
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "EmailContato"), "fiscal@prestadora.com.br");
  // The search spans the opening of the batch item and its first child, which fixes Aliquota in
  // first place. Data contracts expect their members in a set order, so an element put before it
  // would matter to the service.
  EXPECT_NE(q[0].Corpo.find("<eis1:NotaFiscalLoteDTO><eis1:Aliquota>"), std::string::npos)
      << q[0].Corpo;

  // The call passes batch number 7, yet the request must carry 98765: the kept code wins over the
  // argument.
  comp.ConsultarLoteRps("", "7");
  q = Servidor().Requisicoes("ConsultarLote");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "eGoverneISS-consulta-lote.txt");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "CodigoLote"), "98765");
  // Building the query has used up the code, so it is empty again even though the query succeeded.
  EXPECT_EQ(Provedor().CodigoLote(), "");
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.NumeroNota, "123");
  // A bare ampersand can't stand in XML text, so this also shows that the link arrives decoded.
  EXPECT_EQ(l.Link, "https://nfe.exemplo/nota?n=123&c=1");
  // The emission left one note and the reply brings one; the count stays at 1, so the note read
  // doesn't stand beside the emitted RPS as a second entry.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);

  // the second query no longer has the code: the batch number it is given
  comp.ConsultarLoteRps("", "7");
  // The service keeps its record of earlier requests, so the new query is q[1] and q[0] is still
  // the first one.
  q = Servidor().Requisicoes("ConsultarLote");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(teste_provedor::Parte(q[1].Corpo, "CodigoLote"), "7");

  // Walks the whole document folder, subfolders included, so a new kind of saved copy is covered
  // without a change here.
  int copias = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!f.is_regular_file()) continue;
    ++copias;
    EXPECT_EQ(teste_rede::LerArquivo(f.path().string()).find(kChave), std::string::npos)
        << f.path();
  }
  // Without a minimum count the loop would pass on an empty folder and prove nothing.
  EXPECT_GE(copias, 4);
}

// An emission reply whose message ends in digits but has no code element keeps no code.
TEST_F(TeGoverneISSTeste, NoCodeElementNoCode) {
  PrepararEGoverne();
  teste_proprio::TRespostasDiretas d;
  // The message ends in twenty digits, more than a signed 64-bit integer holds. They must neither
  // be taken for a batch code nor upset the parsing.
  d.Respostas = {Retorno("EmitirEmLote",
                         "<Erro>false</Erro><Mensagem>Protocolo 12345678901234567890</Mensagem>")};
  d.Instalar(comp);
  NotaEGoverne();
  comp.Emitir("15", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  // With no code in the reply, the response keeps the number given to Emitir.
  EXPECT_EQ(e.NumeroLote, "15");
  EXPECT_EQ(Provedor().CodigoLote(), "");
  // There is neither a kept code nor a batch number to ask for, and the query ends with the single
  // error X111.
  comp.ConsultarLoteRps("", "");
  ASSERT_EQ(comp.WebService().ConsultaLoteRps.Erros.Count(), 1);
  EXPECT_EQ(comp.WebService().ConsultaLoteRps.Erros[0].Codigo, "X111");
  // The replies live in the local d, which is destroyed before the fixture's component, so the
  // hook is removed while d still exists.
  comp.OnTransmit = nullptr;
}

// The single emission sends the one RPS through Emitir, without key or e-mail wrapper; the
// cancellation, golden.
TEST_F(TeGoverneISSTeste, TheSingleEmissionAndTheCancellationAreGolden) {
  PrepararEGoverne();
  Servidor().Responder("Emitir", {R("gerar")});
  Servidor().Responder("Cancelar", {R("cancelar")});
  NotaEGoverne();
  comp.Emitir("15", TmodoEnvio::meUnitario, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  auto q = Servidor().Requisicoes("Emitir");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "eGoverneISS-gerar.txt");
  // The contact e-mail belongs to the batch request, as checked in the batch test above; here the
  // note follows directly under the request element.
  EXPECT_EQ(q[0].Corpo.find("EmailContato"), std::string::npos);
  EXPECT_NE(q[0].Corpo.find("<tem:request><eis:NotaFiscal><eis1:Aliquota>"), std::string::npos)
      << q[0].Corpo;
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");

  TInfCancelamento c;
  c.NumeroNFSe = "123";
  // Turned off so that the cancellation stands alone: this test has queued replies for Emitir and
  // Cancelar and for no query.
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  comp.CancelarNFSe(c);
  EXPECT_TRUE(comp.WebService().CancelaNFSe.Sucesso) << Erros(comp.WebService().CancelaNFSe);
  q = Servidor().Requisicoes("Cancelar");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "eGoverneISS-cancelar.txt");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "Homologacao"), "true");
  // The same cancellation without a note number gives X108 as its one error, with nothing left
  // over from the successful call before it.
  c.NumeroNFSe.clear();
  comp.CancelarNFSe(c);
  ASSERT_EQ(comp.WebService().CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(comp.WebService().CancelaNFSe.Erros[0].Codigo, "X108");
}

// The replies: Erro other than "false" is an error; a note's MensagemErro too.
TEST_F(TeGoverneISSTeste, TheBatchQueryJudgesItsReplies) {
  PrepararEGoverne();
  const auto lote = [](const std::string& c) { return Retorno("ConsultarLote", c); };
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  // A case holds a name, the reply, the expected success, and then the codes and the texts of the
  // expected errors.
  casos.push_back({"an error",
                   lote("<Erro>true</Erro><MensagemErro>Lote inexistente</MensagemErro>"),
                   false,
                   {""},
                   {"Lote inexistente"}});
  // A missing Erro isn't "false", so an empty result counts as an error; with neither MensagemErro
  // nor Mensagem present, the fixed text is used.
  casos.push_back(
      {"no Erro, no text", lote(""), false, {""}, {"Ocorreu um erro, sem retorno do provedor"}});
  casos.push_back({"a note",
                   lote("<Erro>false</Erro><NotasGeradas><NotaFiscalLoteGeradaDTO>"
                        "<Numero>9</Numero></NotaFiscalLoteGeradaDTO></NotasGeradas>"),
                   true,
                   {},
                   {}});
  // The reply as a whole says Erro "false", but the refusal inside the note still makes the query
  // fail.
  casos.push_back({"a note refused",
                   lote("<Erro>false</Erro><NotasGeradas><NotaFiscalLoteGeradaDTO><MensagemErro>"
                        "CPF inválido</MensagemErro></NotaFiscalLoteGeradaDTO></NotasGeradas>"),
                   false,
                   {""},
                   {"CPF inválido"}});
  // An accepted reply without a note is a failure too, under the component's own code X203.
  casos.push_back({"no notes", lote("<Erro>false</Erro>"), false, {"X203"}, {}});
  // The lambda runs the query for a case and returns its response. It clears the notes first, so
  // that a note read in one case can't influence the next.
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    comp.NotasFiscais().Clear();
    comp.ConsultarLoteRps("", "7");
    return comp.WebService().ConsultaLoteRps;
  });
}

// --- writer and reader -----------------------------------------------------------------------

class TeGoverneISSEscrita
    : public teste_proprio::TEscrita<RegistrarProvedoreGoverneISS, TnfseProvedor::proeGoverneISS> {
 protected:
  // The key has to be configured here, or the case that expects it left out of the stored RPS
  // would pass without proving anything.
  void SetUp() override {
    TEscrita::SetUp();
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = kChave;
  }
  // The fixed date comes before the case's own change, so a case may override it. An empty
  // function is accepted and leaves the prepared note as it is.
  std::string Escrever(const std::function<void(TNFSe&)>& AMudar) {
    return teste_proprio::EscreverRps(comp, [&](TNFSe& n) {
      n.DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
      if (AMudar) AMudar(n);
    });
  }
};

// Each case changes one thing in the prepared note, or nothing, and lists elements with their
// expected text. CPF or CNPJ is chosen by the count of digits, not of characters: "123.456.789-09"
// has 14 characters but 11 digits, so it goes out as a CPF, punctuation kept. Telefone takes the
// last eight digits and DDD appears from ten digits on: "6935411234" gives 69 and 35411234.
TEST_F(TeGoverneISSEscrita, WriterEdgeCases) {
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // element, text ("-": absent)
  } casos[] = {
      {"an 11-character CPF",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909"; },
       {{"eis2:CPF", "12345678909"}, {"eis2:CNPJ", "-"}}},
      {"a CNPJ", [](TNFSe&) {}, {{"eis2:CNPJ", "44555666000199"}, {"eis2:CPF", "-"}}},
      {"a formatted CPF of 14 characters",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
       {{"eis2:CPF", "123.456.789-09"}, {"eis2:CNPJ", "-"}}},
      {"a phone of 9 digits",
       [](TNFSe& n) { n.Tomador.Contato.Telefone = "987654321"; },
       {{"eis2:DDD", "-"}, {"eis2:Telefone", "87654321"}}},
      {"a phone of 10 digits", [](TNFSe&) {}, {{"eis2:DDD", "69"}, {"eis2:Telefone", "35411234"}}},
      {"a foreign taker",
       [](TNFSe& n) { n.Tomador.Endereco.xPais = "ARGENTINA"; },
       {{"eis1:SemIncidenciaISS", "true"}, {"eis1:TomadorEstrangeiro", "true"}}},
      {"Brazil",
       [](TNFSe& n) { n.Tomador.Endereco.xPais = "BRASIL"; },
       {{"eis1:SemIncidenciaISS", "false"}, {"eis1:TomadorEstrangeiro", "false"}}},
      {"no taker document",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
       {{"eis1:Tomador", "-"}}},
      // the stored RPS leaves out the element of the key
      {"the key left out", [](TNFSe&) {}, {{"eis1:ChaveAutenticacao", "-"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const std::string xml = Escrever(c.Mudar);
    for (const auto& [tag, texto] : c.Esperado) {
      // "-" stands for an element that must be absent, so a case can't use it as an expected text.
      if (texto == "-") {
        EXPECT_EQ(xml.find("<" + tag + ">"), std::string::npos) << tag;
        continue;
      }
      // The opening tag is the name plus two brackets: for eis2:DDD that is 8 + 2 = 10 characters,
      // so the text starts at i + 10 and is f - i - 10 long. An element with attributes wouldn't
      // be found this way.
      const size_t i = xml.find("<" + tag + ">");
      ASSERT_NE(i, std::string::npos) << tag << "\n" << xml;
      const size_t f = xml.find("</" + tag + ">", i);
      EXPECT_EQ(xml.substr(i + tag.size() + 2, f - i - tag.size() - 2), texto) << tag;
    }
  }
}

// Write, then read back: what the RPS carries; the stored RPS leaves the key out.
TEST_F(TeGoverneISSEscrita, WriteThenReadGivesTheSameNote) {
  const std::string xml = Escrever([](TNFSe& n) {
    n.Servico.CodigoTributacaoMunicipio = "105";
    n.Servico.Valores.Aliquota = TDecimal::FromString("2.5");
    n.Tomador.Endereco.Complemento = "Sala 1";
    n.Tomador.Endereco.xPais = "BRASIL";
    n.Tomador.Endereco.CEP = "76850000";
    n.Producao = TnfseSimNao::snNao;
  });
  const TNFSe& a = comp.NotasFiscais()[0].NFSe();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  const TNFSe& b = lida.NFSe();
  // Compares the listed fields, which are those the RPS carries. A field the writer starts to
  // carry has to be added here or checked below, or its loss on reading goes unnoticed.
  EXPECT_EQ(teste_proprio::Diferencas(a, b,
                                      {"Rps.Numero",
                                       "OutrasInformacoes",
                                       "Tomador.CpfCnpj",
                                       "Tomador.InscricaoMunicipal",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Numero",
                                       "Tomador.Complemento",
                                       "Tomador.Bairro",
                                       "Tomador.xMunicipio",
                                       "Tomador.UF",
                                       "Tomador.CEP",
                                       "Tomador.Telefone",
                                       "Tomador.Email",
                                       "Valores.ValorServicos",
                                       "Valores.ValorDeducoes",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorInss",
                                       "Valores.ValorIr",
                                       "Valores.ValorCsll",
                                       "Valores.OutrasRetencoes"}),
            "");
  // These fields aren't in the list above, so they are checked one by one; the rate must come back
  // as 2.5, the percentage it was set to.
  EXPECT_EQ(b.Producao, TnfseSimNao::snNao);
  EXPECT_EQ(b.Servico.CodigoTributacaoMunicipio, "105");
  EXPECT_EQ(b.Servico.Valores.Aliquota, TDecimal::FromString("2.5"));
  EXPECT_EQ(b.Tomador.Endereco.xPais, "BRASIL");
  EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
  EXPECT_EQ(b.Prestador.Endereco.Endereco, a.Tomador.Endereco.Endereco);
}

TEST(eGoverneISSTabela, OsascoSelectsTheProvider) {
  RegistrarProvedoreGoverneISS();
  TRAZeROVaZ comp;
  // The address expected below is the production one, so the environment is set before the
  // provider is selected.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(3534401);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proeGoverneISS);
  comp.SetProvedor(g.Provedor(), g.Versao());
  // A cast to a pointer gives null for another class, so the next line reports a wrong provider as
  // a failed check instead of an exception.
  auto* p = dynamic_cast<TRAVeZAZaProvidereGoverneISS*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ObterUrlServico(TMetodo::tmConsultarLote),
            "https://nfe.osasco.sp.gov.br/EissnfeWebServices/NotaFiscalEletronica.svc?wsdl");
}

}  // namespace
