/*
 * Drives both providers through the component against a local server that gives prepared replies
 * and keeps the requests it received. Each fixture chooses its provider in SetUp; a test then sets
 * a reply, calls an operation on comp and checks the errors, the loaded notes or the text of the
 * recorded request. Requests pile up on the server until Limpar, so the loops clear it before each
 * case and can then count or index from zero. Error texts are compared whole, with code, wording
 * and the closing bar.
 */
#include <gtest/gtest.h>

#include <string>

#include "nfse/core/testsupport/NotaInteira.h"
#include "nfse/providers/abrasfv1soap/testsupport/VariantesTeste.h"

// BHISS' single-note generation and number-range query, its reader, and CIGA's HTML error pages
// and cancellation replies, against the loopback service.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_variantes::Envolver;
using teste_variantes::Resposta;
using teste_variantes::Variante;

// Fixture for the BHISS tests. GoogleTest builds a new object and runs SetUp for each test.
class TBHISSTeste : public teste_variantes::TVariantesTeste {
 protected:
  void SetUp() override {
    // The shared setup comes first; Preparar then turns it into a component for this provider.
    TVariantesTeste::SetUp();
    Preparar(Variante(TnfseProvedor::proBHISS));
  }
};

// Up to three RPS, at least one; a reply is a success only once its notes are read.
TEST_F(TBHISSTeste, SingleNoteGenerationIsASuccessOnlyWithItsNotes) {
  // Four notes are one more than the limit of three. The index runs 0, 1, 2 and then 0 again, so
  // the fourth note repeats the first sample.
  for (int i = 0; i < 4; ++i) CarregarNota(i % 3);
  comp.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4|");
  // Emptying the list moves the same call from the upper limit to the lower one.
  comp.NotasFiscais().Clear();
  comp.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "X002 Nenhum RPS adicionado ao componente.|");
  // Covers both attempts at once, since nothing was cleared between them: a refused batch must not
  // reach the server.
  EXPECT_TRUE(Servidor().Requisicoes().empty());

  const teste_variantes::TVariante& v = Variante(TnfseProvedor::proBHISS);
  // Each case pairs a reply with the exact error text it must lead to. An empty Erros stands for a
  // success, and the loop derives the expected Sucesso from it, so the two cannot disagree. The
  // case with a note has to stay last, because the check after the loop depends on it.
  struct {
    const char* Nome;
    TRespostaNFSe Resposta;
    const char* Erros;
  } casos[] = {
      {"sem ListaNfse", Envolver(v, Resposta("bhiss-gerar-sem-lista")),
       "X202 Lista de NFSe não encontrada! (ListaNfse)|"},
      {"sem CompNfse", Envolver(v, Resposta("bhiss-gerar-sem-nota")),
       "X203 Não foi retornado nenhuma NFSe.|"},
      {"vazia", TRespostaNFSe::SemCorpo(200), "X201 WebService retornou um XML vazio.|"},
      {"com a nota", Envolver(v, Resposta("gerar")), ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Clearing the server drops the request of the previous case; without it the count of one
    // below would fail from the second round on.
    Servidor().Limpar();
    Servidor().Responder("*", {c.Resposta});
    // The notes are renewed as well, so that what one case read into the component does not reach
    // the next, and the batch holds one RPS instead of growing.
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = comp.WebService().Emite;
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.Sucesso, std::string(c.Erros).empty());
    // Even the failing cases must have sent their request: the errors have to come from reading
    // the reply, not from refusing to build the message.
    ASSERT_EQ(Servidor().Requisicoes().size(), 1u);
  }
  // Looks at what the last case left behind. The generated note was read into the component, and
  // its number came from the reply.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "777");
}

// The batch of the generation carries the Id only when the URI is signed, the version always;
// the range query sends digits and the page.
TEST_F(TBHISSTeste, GenerationBatchAndRangeQuery) {
  Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proBHISS), Resposta("gerar"))});
  // Both settings of IncluirURI are tried on the same batch, so the start tag of LoteRps should
  // differ only by its Id.
  for (bool uri : {true, false}) {
    SCOPED_TRACE(uri);
    Servidor().Limpar();
    Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proBHISS), Resposta("gerar"))});
    comp.Provider()->ConfigAssinar().IncluirURI = uri;
    // The three signing flags are off in both rounds, which leaves IncluirURI as the only setting
    // that changes between them.
    comp.Provider()->ConfigAssinar().LoteGerarNFSe = comp.Provider()->ConfigAssinar().Rps =
        comp.Provider()->ConfigAssinar().RpsGerarNFSe = false;
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.Emitir("7", TmodoEnvio::meUnitario, false);
    // Takes the message part out of the recorded request, so that the search below does not run
    // over the envelope or the header.
    const std::string m =
        teste_variantes::Mensagem(Servidor().Requisicoes().at(0).Corpo, "nfseDadosMsg");
    // The closing bracket is part of the searched text, so the test also proves that no further
    // attribute follows. Batch 7 becomes Lote_7 with the URI, and without it the version stands
    // alone.
    EXPECT_NE(m.find(uri ? "<LoteRps Id=\"Lote_7\" versao=\"1.00\">" : "<LoteRps versao=\"1.00\">"),
              std::string::npos)
        << m;
  }
  // Clearing again makes the range query the request at index 0.
  Servidor().Limpar();
  Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proBHISS), Resposta("nfse-faixa"))});
  // One number is asked for as a range of one, so 12-3/4 must appear as 1234 at both ends once its
  // separators are gone. The second argument, 2, must arrive as the page.
  comp.ConsultarNFSePorNumero("12-3/4", 2);
  const std::string m =
      teste_variantes::Mensagem(Servidor().Requisicoes().at(0).Corpo, "nfseDadosMsg");
  // Searched as one piece, so the order of the elements is tested along with their values.
  EXPECT_NE(m.find("<Faixa><NumeroNfseInicial>1234</NumeroNfseInicial><NumeroNfseFinal>1234"
                   "</NumeroNfseFinal></Faixa><Pagina>2</Pagina>"),
            std::string::npos)
      << m;
}

// The query by period is the layout's ConsultarNfseEnvio with its period, under the action of
// ConsultarNfse, valid for BH's package; without a date nothing goes.
TEST_F(TBHISSTeste, PeriodQueryIsConsultarNfseEnvio) {
  // The prepared reply does not itself prove which operation was called; that is what the checks
  // on the recorded request are for.
  Servidor().Responder("*", {Envolver(Variante(TnfseProvedor::proBHISS), Resposta("nfse"))});
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2018, 11, 1),
                               TDateTime::EncodeDate(2018, 11, 30));
  // On failure the streamed error list tells why the query did not succeed.
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  // An assertion and not an expectation, because the lines below index the first request.
  ASSERT_EQ(Servidor().Requisicoes().size(), 1u);
  // Compares the recorded request with a stored one. An intended change to the request means the
  // stored file has to change with it.
  teste_nfse::ConferirGolden(Servidor().Requisicoes()[0],
                             teste_variantes::kPasta + "golden/bhiss-periodo.txt");
  const std::string m =
      teste_variantes::Mensagem(Servidor().Requisicoes()[0].Corpo, "nfseDadosMsg");
  // The dates must go out without a time of day, 1 November 2018 as 2018-11-01, and the period
  // must follow the provider's identification directly.
  EXPECT_NE(m.find("<ConsultarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Prestador>"
                   "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                   "</Prestador><PeriodoEmissao><DataInicial>2018-11-01</DataInicial><DataFinal>"
                   "2018-11-30</DataFinal></PeriodoEmissao></ConsultarNfseEnvio>"),
            std::string::npos)
      << m;
  // The validator gives back its complaint as text, so an empty string means the message fits the
  // schema and a failure prints the reason.
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(
                m, std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/BHISS/1.00/nfse.xsd"),
            "");
  // This wrapper belongs to the ConsultarNfse row of the operation table. The range query would
  // have written ConsultarNfsePorFaixaRequest, which does not match this text.
  EXPECT_NE(Servidor().Requisicoes()[0].Corpo.find("<ws:ConsultarNfseRequest>"), std::string::npos);

  // Needed for the last check: without it the request of the successful query would still be
  // recorded.
  Servidor().Limpar();
  // Only the first date is left at its default, so X115 must come alone, without X116 for the
  // final date.
  comp.ConsultarNFSePorPeriodo(TDateTime(), TDateTime::EncodeDate(2018, 11, 30));
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X115 Data Inicial não informada.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Belo Horizonte's own reply to a period query (ConsultarNfseResponse/outputXML holding three
// CompNfse) loads its three notes, each read whole.
TEST_F(TBHISSTeste, PublishedPeriodReplyIsReadWhole) {
  // The reply is a sample file wrapped in an envelope, so it passes the same cleaning and reading
  // as a live answer.
  const std::string resposta = teste_rede::LerArquivo(
      teste_variantes::kPasta + "amostras/bhiss-ConsultarNfseResposta_with.xml");
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(resposta)});
  // The dates only have to be present for the request to be built; the notes come from the sample.
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2018, 11, 1),
                               TDateTime::EncodeDate(2018, 11, 30));
  const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  // Stops the test when the count is wrong, because the loop at the end indexes notes 0 to 2.
  ASSERT_EQ(comp.NotasFiscais().Count(), 3);
  // The provider turns enumerated values back into the text used in its XML, which is what they
  // are compared with.
  IRAZeROVaZProvider& p = *comp.Provider();
  using teste_nfse::Iso;
  auto dec = [](const TDecimal& v) { return v.ToString(); };
  // Each row pairs the path of an element with a function that gives the loaded value as text, so
  // XML and note can be compared as strings. The paths follow the reply and not the structure: the
  // provider's Cnpj stands directly in its identification, the taker's one level deeper under
  // CpfCnpj, and both land in a field named CpfCnpj. Rows that use p or dec capture them by
  // reference, so the list must not outlive this test.
  const std::vector<teste_nfse::TCampoNota> campos = {
      {"Nfse/InfNfse/Numero", [](const TNFSe& n) { return n.Numero; }},
      {"Nfse/InfNfse/CodigoVerificacao", [](const TNFSe& n) { return n.CodigoVerificacao; }},
      {"Nfse/InfNfse/DataEmissao", [](const TNFSe& n) { return Iso(n.DataEmissao); }},
      {"Nfse/InfNfse/NaturezaOperacao",
       [](const TNFSe& n) { return NaturezaOperacaoToStr(n.NaturezaOperacao); }},
      {"Nfse/InfNfse/RegimeEspecialTributacao",
       [&](const TNFSe& n) { return p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao); }},
      {"Nfse/InfNfse/OptanteSimplesNacional",
       [&](const TNFSe& n) { return p.SimNaoToStr(n.OptanteSimplesNacional); }},
      {"Nfse/InfNfse/IncentivadorCultural",
       [&](const TNFSe& n) { return p.SimNaoToStr(n.IncentivadorCultural); }},
      {"Nfse/InfNfse/Competencia", [](const TNFSe& n) { return Iso(n.Competencia); }},
      {"Nfse/InfNfse/NfseSubstituida", [](const TNFSe& n) { return n.NfseSubstituida; }},
      {"Nfse/InfNfse/Servico/Valores/ValorServicos",
       [&](const TNFSe& n) { return dec(n.Servico.Valores.ValorServicos); }},
      {"Nfse/InfNfse/Servico/Valores/ValorPis",
       [&](const TNFSe& n) { return dec(n.Servico.Valores.ValorPis); }},
      {"Nfse/InfNfse/Servico/Valores/ValorCofins",
       [&](const TNFSe& n) { return dec(n.Servico.Valores.ValorCofins); }},
      {"Nfse/InfNfse/Servico/Valores/ValorIr",
       [&](const TNFSe& n) { return dec(n.Servico.Valores.ValorIr); }},
      {"Nfse/InfNfse/Servico/Valores/ValorCsll",
       [&](const TNFSe& n) { return dec(n.Servico.Valores.ValorCsll); }},
      {"Nfse/InfNfse/Servico/Valores/IssRetido",
       [&](const TNFSe& n) { return p.SituacaoTributariaToStr(n.Servico.Valores.IssRetido); }},
      {"Nfse/InfNfse/Servico/Valores/BaseCalculo",
       [&](const TNFSe& n) { return dec(n.Servico.Valores.BaseCalculo); }},
      {"Nfse/InfNfse/Servico/Valores/ValorLiquidoNfse",
       [&](const TNFSe& n) { return dec(n.Servico.Valores.ValorLiquidoNfse); }},
      {"Nfse/InfNfse/Servico/ItemListaServico",
       [](const TNFSe& n) { return n.Servico.ItemListaServico; }},
      {"Nfse/InfNfse/Servico/CodigoTributacaoMunicipio",
       [](const TNFSe& n) { return n.Servico.CodigoTributacaoMunicipio; }},
      {"Nfse/InfNfse/Servico/Discriminacao",
       [](const TNFSe& n) { return n.Servico.Discriminacao; }},
      {"Nfse/InfNfse/Servico/CodigoMunicipio",
       [](const TNFSe& n) { return n.Servico.CodigoMunicipio; }},
      {"Nfse/InfNfse/PrestadorServico/IdentificacaoPrestador/Cnpj",
       [](const TNFSe& n) { return n.Prestador.IdentificacaoPrestador.CpfCnpj; }},
      {"Nfse/InfNfse/PrestadorServico/IdentificacaoPrestador/InscricaoMunicipal",
       [](const TNFSe& n) { return n.Prestador.IdentificacaoPrestador.InscricaoMunicipal; }},
      {"Nfse/InfNfse/PrestadorServico/RazaoSocial",
       [](const TNFSe& n) { return n.Prestador.RazaoSocial; }},
      {"Nfse/InfNfse/PrestadorServico/NomeFantasia",
       [](const TNFSe& n) { return n.Prestador.NomeFantasia; }},
      {"Nfse/InfNfse/PrestadorServico/Endereco/Endereco",
       [](const TNFSe& n) { return n.Prestador.Endereco.Endereco; }},
      {"Nfse/InfNfse/PrestadorServico/Endereco/Numero",
       [](const TNFSe& n) { return n.Prestador.Endereco.Numero; }},
      {"Nfse/InfNfse/PrestadorServico/Endereco/Bairro",
       [](const TNFSe& n) { return n.Prestador.Endereco.Bairro; }},
      {"Nfse/InfNfse/PrestadorServico/Endereco/CodigoMunicipio",
       [](const TNFSe& n) { return n.Prestador.Endereco.CodigoMunicipio; }},
      {"Nfse/InfNfse/PrestadorServico/Endereco/Uf",
       [](const TNFSe& n) { return n.Prestador.Endereco.UF; }},
      {"Nfse/InfNfse/PrestadorServico/Endereco/Cep",
       [](const TNFSe& n) { return n.Prestador.Endereco.CEP; }},
      {"Nfse/InfNfse/PrestadorServico/Contato/Telefone",
       [](const TNFSe& n) { return n.Prestador.Contato.Telefone; }},
      {"Nfse/InfNfse/PrestadorServico/Contato/Email",
       [](const TNFSe& n) { return n.Prestador.Contato.Email; }},
      {"Nfse/InfNfse/TomadorServico/IdentificacaoTomador/CpfCnpj/Cnpj",
       [](const TNFSe& n) { return n.Tomador.IdentificacaoTomador.CpfCnpj; }},
      {"Nfse/InfNfse/TomadorServico/RazaoSocial",
       [](const TNFSe& n) { return n.Tomador.RazaoSocial; }},
      {"Nfse/InfNfse/TomadorServico/Endereco/Endereco",
       [](const TNFSe& n) { return n.Tomador.Endereco.Endereco; }},
      {"Nfse/InfNfse/TomadorServico/Endereco/Numero",
       [](const TNFSe& n) { return n.Tomador.Endereco.Numero; }},
      {"Nfse/InfNfse/TomadorServico/Endereco/Complemento",
       [](const TNFSe& n) { return n.Tomador.Endereco.Complemento; }},
      {"Nfse/InfNfse/TomadorServico/Endereco/Bairro",
       [](const TNFSe& n) { return n.Tomador.Endereco.Bairro; }},
      {"Nfse/InfNfse/TomadorServico/Endereco/CodigoMunicipio",
       [](const TNFSe& n) { return n.Tomador.Endereco.CodigoMunicipio; }},
      {"Nfse/InfNfse/TomadorServico/Endereco/Uf",
       [](const TNFSe& n) { return n.Tomador.Endereco.UF; }},
      {"Nfse/InfNfse/TomadorServico/Endereco/Cep",
       [](const TNFSe& n) { return n.Tomador.Endereco.CEP; }},
      {"Nfse/InfNfse/OrgaoGerador/CodigoMunicipio",
       [](const TNFSe& n) { return n.OrgaoGerador.CodigoMunicipio; }},
      {"Nfse/InfNfse/OrgaoGerador/Uf", [](const TNFSe& n) { return n.OrgaoGerador.Uf; }},
  };
  // The numbers stand in the order expected of the component, which makes the loop a test of the
  // order as well.
  const char* numeros[] = {"201800000000480", "201800000000481", "201800000000482"};
  for (int i = 0; i < 3; ++i) {
    // Puts the note number into any failure message, since the checks are the same in all three
    // rounds.
    SCOPED_TRACE(numeros[i]);
    const TNotaFiscal& nota = comp.NotasFiscais()[i];
    EXPECT_EQ(nota.NFSe().Numero, numeros[i]);
    // The XML kept with the note is held against its loaded fields. An empty result means no
    // difference; otherwise the text says what differs.
    EXPECT_EQ(teste_nfse::ConferirNotaInteira(nota.XmlNfse(), nota.NFSe(), campos), "");
  }
}

// A stray "&>" of the server reads as a blank.
TEST_F(TBHISSTeste, ReaderTurnsAmpersandBracketIntoABlank) {
  // Plants the stray characters in a stored reply. If the replaced phrase were no longer in that
  // file, the comparison at the end would fail, so the test cannot pass without them.
  const std::string xml =
      SubstituirTexto(Resposta("nfse"), "Desenvolvimento de sistemas", "Linha um&>linha dois");
  // The end tag is 11 characters long, so f points just past it and the piece from a to f holds
  // the whole element with both its tags.
  const size_t a = xml.find("<CompNfse>"), f = xml.find("</CompNfse>") + 11;
  TNFSe n;
  TtpXML tipo{};
  std::string tratado, alertas;
  // Calls the reader directly, without a server. On failure the alerts are printed, as they are
  // the reader's only explanation here.
  ASSERT_TRUE(comp.Provider()->LerXML(xml.substr(a, f - a), n, tipo, tratado, alertas)) << alertas;
  // Two characters become one blank. Without the override in the reader the ampersand would
  // survive in the description.
  EXPECT_EQ(n.Servico.Discriminacao, "Linha um linha dois");
}

// The same setup on the other provider, so these tests run with CIGA's operation table, cleaning
// and cancellation reading.
class TCIGATeste : public teste_variantes::TVariantesTeste {
 protected:
  void SetUp() override {
    TVariantesTeste::SetUp();
    Preparar(Variante(TnfseProvedor::proCIGA));
  }
};

// The HTML error page, with any status, becomes one server message with no code.
TEST_F(TCIGATeste, HtmlErrorPageIsAServerMessage) {
  // Read once outside the loop, so both statuses get the identical page and only the HTTP result
  // differs.
  const std::string pagina =
      teste_rede::LerArquivo(teste_variantes::kPasta + "respostas/ciga-pagina-erro.html");
  // The two statuses take different ways. With 200 the page is simply the body of the reply; with
  // 500 the failed call has to be caught by RealizarRequisicaoHttp before the page can be read.
  for (int status : {200, 500}) {
    SCOPED_TRACE(status);
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo(pagina, status)});
    comp.ConsultarSituacao("PROT123");
    const TNFSeConsultaSituacaoResponse& r = comp.WebService().ConsultaSituacao;
    EXPECT_FALSE(r.Sucesso);
    // Exactly one error: the HTTP failure must not be reported next to the message of the page.
    // The assertion also protects the two lines that read the first entry.
    ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
    EXPECT_EQ(r.Erros[0].Codigo, "");
    // The bare ampersand shows that the text came through the decoding of the page, the escaping
    // into the built message and the reading of that message without being altered.
    EXPECT_EQ(r.Erros[0].Descricao, "Serviço & fila indisponível");
  }
  // without the error division, the title speaks
  EXPECT_NE(abrasfv1soap::PaginaHtmlComoMensagem(
                "<!DOCTYPE html><html><head><title>Manutenção</title></head></html>")
                .find("<Mensagem>Manutenção</Mensagem>"),
            std::string::npos);
  // an XML reply is no page
  EXPECT_EQ(abrasfv1soap::PaginaHtmlComoMensagem("<a>x</a>"), "<a>x</a>");
}

// "RetCancelamento" without "NfseCancelamento" is read itself; neither gives X209.
TEST_F(TCIGATeste, CancellationReplies) {
  // Used to wrap each reply in the envelope this provider expects.
  const teste_variantes::TVariante& v = Variante(TnfseProvedor::proCIGA);
  const std::string ns = "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  // Sucesso here is the text expected in the confirmation, not a flag; it is empty when the reply
  // holds no cancellation. The first case puts the confirmation directly under RetCancelamento,
  // the second has an unrelated element, and the third uses a stored reply.
  struct {
    const char* Nome;
    std::string Resposta, Erros, Sucesso;
  } casos[] = {
      {"RetCancelamento",
       "<CancelarNfseResposta " + ns +
           "><RetCancelamento><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
           "<DataHora>2026-12-03T11:00:00</DataHora></InfConfirmacaoCancelamento>"
           "</RetCancelamento></CancelarNfseResposta>",
       "", "true"},
      {"nenhum", "<CancelarNfseResposta " + ns + "><Outro/></CancelarNfseResposta>",
       "X209 Retorno do Cancelamento não encontrado.|", ""},
      {"Cancelamento", Resposta("cancelar"), "", "true"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case starts with an empty server, so its own reply is the one served.
    Servidor().Limpar();
    Servidor().Responder("*", {Envolver(v, c.Resposta)});
    // A fresh request for each round, with just the note number and the cancellation code filled
    // in.
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    comp.CancelarNFSe(ic);
    const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
    // Compares the full error list, so an additional X204 next to the expected text would fail
    // too.
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.RetCancelamento.Sucesso, c.Sucesso);
    // The date is checked only for the replies that confirm, because X209 returns before any date
    // is read. Both confirmations must give 3 December 2026 at 11:00.
    if (c.Erros.empty())
      EXPECT_EQ(r.RetCancelamento.DataHora, TDateTime::EncodeDateTime(2026, 12, 3, 11, 0, 0, 0));
  }
}

}  // namespace
