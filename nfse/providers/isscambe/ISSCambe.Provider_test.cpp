/*
 * Exercises the provider from the outside in two fixtures. The first sends real requests to a
 * loopback service, or to canned replies, and checks the envelope, the login, the judging of
 * replies and the inputs of the queries. The second needs no service: it writes notes, reads
 * mirrors, and finally reads back what was written. Sample replies and expected requests are files
 * under testdata.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/isscambe/ISSCambe.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

// The build supplies the macro. The paths below are built from one another, so their order of
// definition must stay as it is.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/isscambe/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

const TAlvo kCambe{TnfseProvedor::proISSCambe, TVersaoNFSe::ve100, "ISSCambe", "ISSCambe", 4103701};

class TISSCambeTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // The base fixture is set up first; the registration must precede any test that selects the
  // provider.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorISSCambe();
  }
  void PrepararCambe() {
    Preparar(kCambe);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = "usuario";
    // Contains "&", "<" and ">" on purpose: the login block stays well-formed only if the values
    // are escaped.
    e.WSSenha = "S3nh@&<1>";
    comp.SetProvedor(kCambe.Provedor, kCambe.Versao);
    // DefinirConfiguracao turns this setting off, so it is switched on only after the provider has
    // been selected.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  // Leaves exactly one note in the component. AnalisarNota gives an issued note to the RPS sent
  // only when a single note is loaded, so the Clear is needed.
  void NotaCambe() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  }
  // Loads a sample reply by its short name, "gerar" for ISSCambe-gerar, and puts it into a SOAP
  // envelope.
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "ISSCambe-" + ANome));
  }
};

// Both requests: golden, no SOAP action, the login block in the envelope's header, the note of
// the reply's mirror loaded and saved.
TEST_F(TISSCambeTeste, TheRequestsCarryTheLoginInTheHeader) {
  PrepararCambe();
  // Replies are registered under the request's element name, as the service has no SOAP action to
  // tell the calls apart.
  Servidor().Responder("GeracaoNFSeRequest", {R("gerar")});
  Servidor().Responder("ConsultarNFSeRequest", {R("faixa")});
  NotaCambe();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "123");
  // The "&" between the parameters must arrive plain, with no "&amp;" left over.
  EXPECT_EQ(e.Link, "https://cambe.exemplo/nfse?n=123&c=1");
  // Still one note: the reply was loaded into the RPS sent rather than added beside it.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV123");
  // The rate must be held as a percentage, whatever form the mirror gives it in.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Servico.Valores.Aliquota, TDecimal::FromString("2"));
  // Saved exactly once, under the number of the issued note.
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);
  comp.ConsultarNFSePorFaixa("100", "200");
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  for (const char* op : {"GeracaoNFSeRequest", "ConsultarNFSeRequest"}) {
    SCOPED_TRACE(op);
    const auto q = Servidor().Requisicoes(op);
    // Exactly one request each, so q[0] below is the one meant and no repeat goes unnoticed.
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + "ISSCambe-" + op + ".txt");
    EXPECT_EQ(teste_provedor::Acao(q[0]), "");
    TZUZaXmlDocument d;
    d.LoadFromXml(q[0].Corpo);
    // The search goes by local names, so the prefixes of envelope and login block do not matter.
    proprio::No auth = proprio::Filho(proprio::Filho(d.Root(), "Header"), "authentication");
    ASSERT_NE(auth, nullptr) << q[0].Corpo;
    EXPECT_EQ(proprio::Texto(auth, "username"), "usuario");
    // Parsing undoes the escaping, so the configured password must come back character for
    // character.
    EXPECT_EQ(proprio::Texto(auth, "password"), "S3nh@&<1>");
    EXPECT_EQ(proprio::Texto(auth, "CNPJ"), "11222333000181");
  }
  const auto q = Servidor().Requisicoes("GeracaoNFSeRequest");
  // The hostile text has to survive the way through writer and envelope unchanged.
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "servicoDiscriminacao"), teste_nfse::kTextoHostil);
  const auto f = Servidor().Requisicoes("ConsultarNFSeRequest");
  EXPECT_EQ(teste_provedor::Parte(f[0].Corpo, "numeroInicial"), "100");
}

// The replies: messages are errors; a reply with messages only has no note and no "X999".
TEST_F(TISSCambeTeste, TheRepliesAreJudged) {
  PrepararCambe();
  // Builds a reply around the given content, so that each case states only what differs.
  const auto resposta = [](const std::string& c) {
    return teste_proprio::Envelope("<GeracaoNFSeResponse>" + c + "</GeracaoNFSeResponse>");
  };
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  // Two messages go in and one error comes out: E2 has an empty Mensagem and is dropped.
  casos.push_back({"messages only",
                   resposta("<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                            "<Mensagem>CMC inválido</Mensagem><Correcao>Veja</Correcao>"
                            "</MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem/>"
                            "</MensagemRetorno></ListaMensagemRetorno>"),
                   false,
                   {"E1"},
                   {"CMC inválido"}});
  // A reply with neither messages nor a note must still give an error, here X201.
  casos.push_back({"nothing", resposta(""), false, {"X201"}, {}});
  // Runs once per case. Each run starts from a fresh single note, so the outcome of one case
  // cannot affect the next.
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    NotaCambe();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });
}

// The range and period queries: their inputs, and no date range without both dates.
TEST_F(TISSCambeTeste, TheQueriesCheckTheirInputs) {
  PrepararCambe();
  teste_proprio::TRespostasDiretas d;
  // One reply is enough: the first two queries stop at their input checks and only the last is
  // sent.
  d.Respostas = {teste_proprio::Envelope("<ConsultarNFSeResponse/>")};
  d.Instalar(comp);
  TWebServices& w = comp.WebService();
  comp.ConsultarNFSePorFaixa("", "2");
  // A count of one in both checks also shows that the errors of the earlier query do not pile up.
  ASSERT_EQ(w.ConsultaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.ConsultaNFSe.Erros[0].Codigo, "X105");
  comp.ConsultarNFSePorFaixa("1", "");
  ASSERT_EQ(w.ConsultaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.ConsultaNFSe.Erros[0].Codigo, "X106");
  // Neither rejected query may have reached the transport.
  EXPECT_TRUE(d.Enviados.empty());
  // Only the start date is given; the end date is left at zero.
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1), TDateTime());
  ASSERT_EQ(d.Enviados.size(), 1u);
  TZUZaXmlDocument doc;
  doc.LoadFromXml(d.Enviados[0]);
  proprio::No corpo = proprio::Filho(proprio::Filho(doc.Root(), "Body"), "ConsultarNFSeRequest");
  std::vector<std::string> nomes;
  for (int i = 0; corpo && i < corpo->Childrens().Count(); ++i)
    nomes.push_back(corpo->Childrens()[i].LocalName());
  // The whole list of children is compared, so this proves that faixaData is absent and that the
  // remaining order holds.
  EXPECT_EQ(nomes, (std::vector<std::string>{"servicosTomados", "dadosPrestador"}));
  // The canned replies are local to this test, so the component must let go of them before they
  // are destroyed.
  comp.OnTransmit = nullptr;
}

// --- writer and reader -----------------------------------------------------------------------

class TISSCambeEscrita
    : public teste_proprio::TEscrita<RegistrarProvedorISSCambe, TnfseProvedor::proISSCambe> {};

TEST_F(TISSCambeEscrita, WriterEdgeCases) {
  // Each case changes one thing on a prepared note and names the tags expected, with their text.
  // The two rate cases start from 5 and from 0.05 and expect the same 5.0000.
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;
  } casos[] = {
      {"a person",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF; },
       {{"tipoTomador", "3"}}},
      {"immune", [](TNFSe& n) { n.SituacaoTrib = TSituacaoTrib::tsImune; }, {{"ISSDevido", "7"}}},
      {"exempt", [](TNFSe& n) { n.SituacaoTrib = TSituacaoTrib::tsIsenta; }, {{"ISSDevido", "5"}}},
      {"a rate of 5 in percent",
       [](TNFSe& n) { n.Servico.Valores.Aliquota = TDecimal::FromString("5"); },
       {{"aliquota", "5.0000"}}},
      {"a rate of 5 % kept as a fraction",
       [](TNFSe& n) { n.Servico.Valores.Aliquota = TDecimal::FromString("0.05"); },
       {{"aliquota", "5.0000"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Escrever applies the change to the note and returns the XML written.
    const std::string xml = Escrever(c.Mudar);
    for (const auto& [tag, texto] : c.Esperado) EXPECT_EQ(teste_provedor::Parte(xml, tag), texto);
  }
  const std::string sem = Escrever([](TNFSe& n) { n.IdentificacaoRps.Numero.clear(); });
  TZUZaXmlDocument d;
  d.LoadFromXml(sem);
  // Looking at the first child shows that the RPS group is gone entirely, not merely empty.
  EXPECT_EQ(d.Root()->Childrens()[0].LocalName(), "dadosPrestador");
}

TEST_F(TISSCambeEscrita, TheMirrorIsRead) {
  // Demais is the content of demaisDados, inserted into a minimal mirror; Conferir checks the note
  // read from it.
  struct {
    const char* Nome;
    std::string Demais;
    std::function<void(const TNFSe&)> Conferir;
  } casos[] = {
      {"item 7", "<servicoISS>7</servicoISS>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ItemListaServico, "07.01"); }},
      {"item 1401", "<servicoISS>1401</servicoISS>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ItemListaServico, "14.01"); }},
      {"no item", "<servicoISS></servicoISS>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ItemListaServico, ""); }},
      {"a rate as a fraction", "<aliquota>0.02</aliquota>",
       [](const TNFSe& n) {
         // Both places that hold the rate are checked, since the reader fills the second from the
         // first: 0.02 must appear as 2 in each.
         EXPECT_EQ(n.ValoresNfse.Aliquota, TDecimal::FromString("2"));
         EXPECT_EQ(n.Servico.Valores.Aliquota, TDecimal::FromString("2"));
       }},
      {"no ISSRetido", "",
       [](const TNFSe& n) {
         // A missing element must read as not withheld.
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
       }},
      {"withheld", "<ISSRetido>true</ISSRetido>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
       }},
      {"exempt and immune apart", "<ISSDevido>7</ISSDevido>",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoTrib, TSituacaoTrib::tsImune); }},
      {"exempt", "<ISSDevido>5</ISSDevido>",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoTrib, TSituacaoTrib::tsIsenta); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // A new note per case, so values read in one case cannot carry over into another.
    TNotaFiscal& n = comp.NotasFiscais().New();
    // The outer element is called r to show that the root's name plays no part; only the path
    // below it counts.
    n.LerXML(
        "<r><ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><identificacaoNFSe><numero>9"
        "</numero></identificacaoNFSe><demaisDados>" +
        c.Demais + "</demaisDados></NFSe></EspelhoXML></DadosNFSe></ListaDadosNFSeInfo></r>");
    // Proves that the mirror was found. Cases that expect an empty or default value would
    // otherwise pass even if nothing had been read.
    EXPECT_EQ(n.NFSe().Numero, "9");
    c.Conferir(n.NFSe());
  }
}

// Write, then read back.
TEST_F(TISSCambeEscrita, WriteThenReadGivesTheSameNote) {
  const std::string xml = Escrever([](TNFSe& n) {
    // Written as 1401, so the dot has to be restored on reading.
    n.Servico.ItemListaServico = "14.01";
    n.SituacaoTrib = TSituacaoTrib::tsImune;
    // Neither this kind nor tsImune is in the first row of its table, so a failed lookup that fell
    // back to that row would be noticed.
    n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaMunicipio;
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = "123";
    n.Servico.Valores.Aliquota = TDecimal::FromString("5");
  });
  const TNFSe& a = comp.NotasFiscais()[0].NFSe();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  const TNFSe& b = lida.NFSe();
  // Compares the named fields and returns the differences as text; empty text means that all of
  // them agree.
  EXPECT_EQ(teste_proprio::Diferencas(a, b,
                                      {"Rps.Numero",
                                       "Prestador.InscricaoMunicipal",
                                       "Tomador.CpfCnpj",
                                       "Tomador.InscricaoMunicipal",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Numero",
                                       "Tomador.Complemento",
                                       "Tomador.Bairro",
                                       "Tomador.CEP",
                                       "Tomador.CodigoMunicipio",
                                       "Tomador.UF",
                                       "Tomador.Email",
                                       "Valores.ValorServicos",
                                       "Valores.BaseCalculo",
                                       "Valores.ValorDeducoes",
                                       "Valores.ValorIr",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorCsll",
                                       "Valores.ValorInss",
                                       "OptanteSimplesNacional"}),
            "");
  // Compared as dates without the time, because the RPS is written with the day only.
  EXPECT_EQ(b.DataEmissao.IsoDate(), a.DataEmissao.IsoDate());
  EXPECT_EQ(b.SituacaoTrib, TSituacaoTrib::tsImune);
  EXPECT_EQ(b.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJforaMunicipio);
  EXPECT_EQ(b.Servico.ItemListaServico, "14.01");
  // Written as 5.0000 and read as a percentage; the fraction conversion belongs to the mirror
  // alone.
  EXPECT_EQ(b.Servico.Valores.Aliquota, TDecimal::FromString("5"));
  EXPECT_EQ(b.Servico.Discriminacao, a.Servico.Discriminacao);
}

}  // namespace
