/*
 * Drives the four single-RPS ABRASF 1 providers through the whole component, from a filled note to
 * the HTTP request and back. One fixture, TUnitarioTeste, points the component at the loopback
 * server and takes a TProvedor row as its parameter, so the shared tests run unchanged for each
 * row. Emitir and Executar clear the server, queue one reply, run one operation and return the
 * response held inside comp; the tests then read that response and the captured request. The
 * derived fixtures only give provider-specific tests a parameter list of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/abrasfv1unitario/Unitario.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"

// ISSRecife, ISSRio, Thema and Publica against the loopback service: every operation's request byte
// for byte (testdata/golden), every signed message through xmlsec1 (Publica's also through
// xmllint with its own package; none of the three others is at hand), the single-RPS and
// synchronous emissions end to end with the note list loaded and saved, and the family's edge
// cases.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;

const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/abrasfv1unitario/testdata/";

// One row of test parameters. Parte names the element the tests pull out of the captured request,
// and ModoNotas picks the mode used by the "unitario" case.
struct TProvedor {
  TnfseProvedor Provedor;
  const char* Nome;
  const char* Arquivos;  // prefix of its reply files and golden requests
  int Municipio;
  const char* Parte;     // the element holding the message
  TmodoEnvio ModoNotas;  // the mode answered with a note list
};
const TProvedor kRecife{TnfseProvedor::proISSRecife, "ISSRecife", "recife", 2611606, "inputXML",
                        TmodoEnvio::meUnitario};
const TProvedor kRio{TnfseProvedor::proISSRio, "ISSRio", "rio", 3304557, "inputXML",
                     TmodoEnvio::meUnitario};
// Thema answers with a note list in the synchronous batch mode, as its single-RPS mode sends no
// request at all; the other rows use meUnitario.
const TProvedor kThema{TnfseProvedor::proThema,   "Thema", "thema", 4314902, "xml",
                       TmodoEnvio::meLoteSincrono};
const TProvedor kPublica{TnfseProvedor::proPublica, "Publica", "publica", 2400208, "XML",
                         TmodoEnvio::meUnitario};

// Reads the reply file of one service: kRio with "lote" gives respostas/rio-lote.xml under kPasta.
std::string Resposta(const TProvedor& p, const std::string& nome) {
  return teste_rede::LerArquivo(kPasta + "respostas/" + p.Arquivos + "-" + nome + ".xml");
}

// Depth-first search that tests the node itself before its children, so the first match in
// document order wins. A name may be given with or without its prefix. The result points into the
// caller's document and is valid only while that document lives; null means no match.
const TZUZaXmlNode* Achar(const TZUZaXmlNode* n, const std::string& ANome) {
  if (n->LocalName() == ANome || n->Name() == ANome) return n;
  for (int i = 0; i < n->Childrens().Count(); ++i)
    if (const TZUZaXmlNode* r = Achar(&n->Childrens()[i], ANome)) return r;
  return nullptr;
}
// Returns a copy, because the parsed document ends with the function. An absent element and an
// empty one both give "". The tests use it twice in a row: first to take the message out of the
// envelope, then a field out of the message.
std::string Parte(const std::string& AXml, const std::string& ANome) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  const TZUZaXmlNode* n = Achar(d.Root(), ANome);
  return n ? n->Content() : "";
}

// Every signature of the text verifies, the references resolved through Id or id.
std::string Assinatura(const std::string& AXml, const std::vector<std::string>& ANos) {
  teste_nfse::TArquivoTeste f(AXml);
  std::vector<std::string> args = {"xmlsec1", "--verify"};
  // Without a DTD xmlsec1 does not know which attributes are IDs, so each element a reference may
  // point to is named. Both spellings are passed, which makes four options for two elements: Thema
  // writes id on LoteRps, Rio writes Id on InfRps.
  for (const std::string& n : ANos)
    for (const char* a : {"--id-attr:Id", "--id-attr:id"}) {
      args.push_back(a);
      args.push_back(n);
    }
  args.insert(args.end(), {"--trusted-pem", teste_rede::Pki().P("ca.pem"), f.Nome});
  // Empty text stands for success, so a failed comparison with "" prints the message that was
  // refused.
  return teste_rede::Executar(args) == 0 ? "" : "xmlsec1 recusou:\n" + AXml;
}

class TUnitarioTeste : public teste_nfse::TNFSeServidorFixture,
                       public ::testing::WithParamInterface<TProvedor> {
 protected:
  // The steps depend on each other. The base fixture goes first because Servidor() is used right
  // after it, the providers are registered and the address table is filled before one is selected,
  // and the provider's own settings are changed only after SetProvedor, on the object it put in
  // place.
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    RegistrarProvedoresABRASFv1Unitario();
    const TProvedor& p = GetParam();
    Servidor().Apontar(comp);
    const std::string url = Servidor().Base() + "/ws";
    // Ini-style lines form the services table: one section gives the provider its address, the
    // other maps the city code to the provider's name. Both environments get the same URL, so the
    // tests do not depend on which one is active.
    comp.Configuracoes().WebServices().Params() = {
        "[" + std::string(p.Nome) + "]",         "ProRecepcionar=" + url, "HomRecepcionar=" + url,
        "[" + std::to_string(p.Municipio) + "]", "Nome=Cidade",           "UF=PE",
        "Provedor=" + std::string(p.Nome)};
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.SetCodigoMunicipio(p.Municipio);
    g.SetSalvar(false);
    // Both follow-up queries are off so that an operation makes a single request; the tests assert
    // a count of exactly one.
    g.ConsultaLoteAposEnvio = false;
    g.ConsultaAposCancelar = false;
    comp.Configuracoes().WebServices().SetSalvar(false);
    // Saving is switched on for the test that looks for the "-nfse.xml" file on disk.
    comp.Configuracoes().Arquivos().SetSalvar(true);
    comp.Aguardar = [](unsigned) {};
    comp.SetProvedor(p.Provedor, TVersaoNFSe::ve100);
    // Publica's own package validates what it sends; the others have none at hand
    if (p.Provedor != TnfseProvedor::proPublica) comp.Provider()->ConfigSchemas().Validar = false;
    // the loopback service demands a client certificate; the request's bytes do not change
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // Adds one filled note. k picks one of three sample fills and the RPS number: 0 gives 101, the
  // number the note-list replies answer for, and 3 gives the first fill again with number 104. The
  // date is fixed because requests are compared with golden files byte for byte.
  void CarregarNota(int k = 0) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(k % 3, n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = std::to_string(101 + k);
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    n.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  }
  // An emission of ARps notes in that mode against the reply text.
  const TNFSeEmiteResponse& Emitir(TmodoEnvio AModo, const std::string& AResposta, int ARps = 1) {
    // Clearing the server drops requests captured earlier, so a later count covers this emission
    // alone.
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(AResposta)});
    comp.NotasFiscais().Clear();
    for (int i = 0; i < ARps; ++i) CarregarNota(i);
    comp.Emitir("1", AModo, false);
    return comp.WebService().Emite;
  }
  // Runs one service by the name used in the reply and golden files. The two emissions go through
  // Emitir, which does its own clearing and loading of notes. The result refers to a member of
  // comp, so read it before running the same service again.
  const TNFSeWebserviceResponse& Executar(const std::string& AServico) {
    const TProvedor& p = GetParam();
    if (AServico == "enviar") return Emitir(TmodoEnvio::meLoteAssincrono, Resposta(p, AServico));
    if (AServico == "unitario") return Emitir(p.ModoNotas, Resposta(p, AServico));
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(p, AServico))});
    if (AServico == "situacao") {
      comp.ConsultarSituacao("PROT123");
      return comp.WebService().ConsultaSituacao;
    }
    if (AServico == "lote") {
      comp.ConsultarLoteRps("PROT123");
      return comp.WebService().ConsultaLoteRps;
    }
    if (AServico == "rps") {
      comp.ConsultarNFSePorRps("45", "1", "1");
      return comp.WebService().ConsultaNFSeporRps;
    }
    if (AServico == "nfse") {
      comp.ConsultarNFSePorNumero("123");
      return comp.WebService().ConsultaNFSe;
    }
    // Whatever name was not matched above ends up here as a cancellation, so a new service needs
    // its own branch before this point.
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    // Publica writes the reason given
    if (p.Provedor == TnfseProvedor::proPublica) ic.MotCancelamento = teste_nfse::kTextoHostil;
    comp.CancelarNFSe(ic);
    return comp.WebService().CancelaNFSe;
  }
  TRAZeROVaZ comp;
};

// Each service: the request byte for byte, its signatures through xmlsec1 after every rewrite,
// the hostile texts read back unchanged, the reply read.
TEST_P(TUnitarioTeste, RequestsAreGoldenAndSigned) {
  const TProvedor& p = GetParam();
  const TConfigAssinar& a = comp.Provider()->ConfigAssinar();
  struct TCaso {
    const char* Nome;
    bool Assinado;
    std::vector<std::string> Nos;
  };
  // Nos lists the elements whose id a signature may refer to. For "unitario" the flags depend on
  // the mode: Thema sends a batch there and so follows the batch flags, while the other three
  // follow those of GerarNFSe.
  const std::vector<TCaso> casos = {
      {"enviar", a.LoteRps || a.Rps, {"LoteRps", "InfRps"}},
      {"unitario",
       p.Provedor == TnfseProvedor::proThema ? a.LoteRps || a.Rps
                                             : a.RpsGerarNFSe || a.LoteGerarNFSe,
       {"LoteRps", "InfRps"}},
      {"situacao", a.ConsultarSituacao, {"ConsultarSituacaoLoteRpsEnvio", "Prestador"}},
      {"lote", a.ConsultarLote, {"ConsultarLoteRpsEnvio", "Prestador"}},
      {"rps", a.ConsultarNFSeRps, {"ConsultarNfseRpsEnvio", "Prestador"}},
      {"nfse", a.ConsultarNFSe, {"ConsultarNfseEnvio", "ConsultarNfseFaixaEnvio", "Prestador"}},
      {"cancelar", a.CancelarNFSe, {"InfPedidoCancelamento"}},
  };
  for (const TCaso& c : casos) {
    const std::string nome = c.Nome;
    SCOPED_TRACE(nome);
    const TNFSeWebserviceResponse& r = Executar(nome);
    EXPECT_TRUE(r.Sucesso) << Erros(r) << r.ArquivoRetorno;
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/" + p.Arquivos + "-" + nome + ".txt");
    const std::string mensagem = Parte(q[0].Corpo, p.Parte);
    ASSERT_FALSE(mensagem.empty()) << q[0].Corpo;
    EXPECT_EQ(q[0].Corpo.find("cabecalho"), std::string::npos) << "a single part: no header";
    // Both directions are checked: a message that should be unsigned must not carry a signature
    // either.
    if (c.Assinado) {
      EXPECT_NE(mensagem.find("<Signature"), std::string::npos) << mensagem;
      EXPECT_EQ(Assinatura(mensagem, c.Nos), "");
    } else {
      EXPECT_EQ(mensagem.find("<Signature"), std::string::npos) << mensagem;
    }
    // Only the emissions carry note texts. Reading them back through the parser shows that
    // escaping and the later rewrites left them intact.
    if (nome == "enviar" || nome == "unitario") {
      EXPECT_EQ(Parte(mensagem, "RazaoSocial"), teste_nfse::kTextoHostil);
      EXPECT_EQ(Parte(mensagem, "Discriminacao"), teste_nfse::kTextoHostil);
    }
    if (nome == "situacao") EXPECT_EQ(comp.WebService().ConsultaSituacao.Situacao, "4");
  }
}

// The note-list emission end to end: the returned note goes into the RPS sent, is saved as
// "-nfse.xml", and the reception is read.
TEST_P(TUnitarioTeste, NoteListEmissionLoadsAndSavesTheNote) {
  const TProvedor& p = GetParam();
  const TNFSeEmiteResponse& r = Emitir(p.ModoNotas, Resposta(p, "unitario"));
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "PROT124");
  EXPECT_EQ(r.Data, TDateTime::EncodeDateTime(2026, 12, 1, 10, 0, 0, 0));
  // Still one note: the returned one was matched to RPS 101. An unmatched note would be a second
  // entry, as the last case of NoteListReplies shows.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  bool salva = false;
  for (const auto& e : fs::recursive_directory_iterator(Servidor().Docs()))
    if (e.path().filename().string().find("-nfse.xml") != std::string::npos) salva = true;
  EXPECT_TRUE(salva);
}

// The note-list reply's faults: no ListaNfse, no CompNfse, an error line beside a note, the
// messages of ListaMensagemRetornoLote (once each), a note of an RPS not sent (a new note).
TEST_P(TUnitarioTeste, NoteListReplies) {
  const TProvedor& p = GetParam();
  const std::string env = Resposta(p, "unitario");
  // Cuts the reply into head, note list and tail, from which the cases are rebuilt. The inner XML
  // travels as escaped text, so the tags are searched in that form, and the reply file must
  // contain both ListaNfse tags.
  const std::string ini = env.substr(0, env.find("&lt;ListaNfse&gt;"));
  // 18 is the length of the escaped closing tag: 4 + 1 + 9 + 4 characters.
  const std::string fim = env.substr(env.find("&lt;/ListaNfse&gt;") + 18);
  const std::string nota = env.substr(ini.size(), env.size() - ini.size() - fim.size());
  const std::string msg =
      "&lt;MensagemRetorno&gt;&lt;Codigo&gt;E4&lt;/Codigo&gt;&lt;Mensagem&gt;RPS inválido"
      "&lt;/Mensagem&gt;&lt;/MensagemRetorno&gt;";
  // Erros is the joined error list, each entry closed by a bar; Notas is the number of notes
  // afterwards. The RPS sent stays loaded when the reply is refused, so the error cases expect 1,
  // and only a note for number 999 makes it 2. Two messages in ListaMensagemRetornoLote must give
  // two entries, not four.
  struct TCaso {
    const char* Nome;
    std::string Resposta, Erros;
    int Notas;
  } casos[] = {
      {"no ListaNfse", ini + fim, "X202 Lista de NFSe não encontrada! (ListaNfse)|", 1},
      {"no CompNfse", ini + "&lt;ListaNfse/&gt;" + fim, "X203 Não foi retornado nenhuma NFSe.|", 1},
      {"an error line and a note",
       ini + "&lt;ListaMensagemRetorno&gt;" + msg + "&lt;/ListaMensagemRetorno&gt;" + nota + fim,
       "E4 RPS inválido|", 1},
      {"messages of the batch list, once",
       ini + "&lt;ListaMensagemRetornoLote&gt;" + msg + msg + "&lt;/ListaMensagemRetornoLote&gt;" +
           fim,
       "E4 RPS inválido|E4 RPS inválido|X202 Lista de NFSe não encontrada! (ListaNfse)|", 1},
      {"a note of another RPS",
       SubstituirTexto(env, "&lt;Numero&gt;101&lt;", "&lt;Numero&gt;999&lt;"), "", 2},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TNFSeEmiteResponse& r = Emitir(p.ModoNotas, c.Resposta);
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.Sucesso, c.Erros.empty());
    EXPECT_EQ(comp.NotasFiscais().Count(), c.Notas);
  }
}

// Three tests times four rows make twelve runs. The name function labels them, as in
// Provedor/TUnitarioTeste.NoteListReplies/ISSRio; googletest wants these names unique and without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Provedor, TUnitarioTeste,
                         ::testing::Values(kRecife, kRio, kThema, kPublica),
                         [](const auto& i) { return std::string(i.param.Nome); });

// --- each provider's own edge cases ----------------------------------------------------------

class TRecifeRio : public TUnitarioTeste {};

// Two RPS are refused by the default of one per GerarNfse, and go in one GerarNfseEnvio when
// the configuration allows two; Recife declares the ABRASF namespace under ns2 and its own as
// the default, Rio its own on GerarNfseEnvio and the ABRASF one on every InfRps; the
// synchronous batch is refused before any call.
TEST_P(TRecifeRio, SingleRpsMessage) {
  const TProvedor& p = GetParam();
  Emitir(TmodoEnvio::meUnitario, Resposta(p, "unitario"), 2);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  comp.Provider()->ConfigGeral().NumMaxRpsGerar = 2;
  const TNFSeEmiteResponse& r = Emitir(TmodoEnvio::meUnitario, Resposta(p, "unitario"), 2);
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  const auto q = Servidor().Requisicoes();
  ASSERT_EQ(q.size(), 1u);
  const std::string m = Parte(q[0].Corpo, "inputXML");
  const std::string abrasf = kNameSpaceABRASFv1;
  if (p.Provedor == TnfseProvedor::proISSRecife) {
    // rfind with position 0 matches only at the start, so this is a starts-with test that also
    // fixes the order of the namespace declarations.
    EXPECT_EQ(m.rfind("<GerarNfseEnvio xmlns:ns2=\"" + abrasf + "\" xmlns=\"" +
                          unitario::kRecifeEsquema + "\"><Rps>",
                      0),
              0u)
        << m;
  } else {
    EXPECT_EQ(
        m.rfind(std::string("<GerarNfseEnvio xmlns=\"") + unitario::kRioEsquema + "\"><Rps>", 0),
        0u)
        << m;
    EXPECT_NE(m.find("<InfRps xmlns=\"" + abrasf + "\" Id=\"Rps_102A\">"), std::string::npos) << m;
  }
  size_t n = 0;
  // The full tag with its closing bracket is counted, which leaves InfRps and IdentificacaoRps
  // out.
  for (size_t i = m.find("<Rps>"); i != std::string::npos; i = m.find("<Rps>", i + 1)) ++n;
  EXPECT_EQ(n, 2u);
  TZUZaXmlDocument d;
  d.LoadFromXml(m);  // well formed after the rewrite
  EXPECT_EQ(d.Root()->LocalName(), "GerarNfseEnvio");

  Emitir(TmodoEnvio::meLoteSincrono, Resposta(p, "unitario"));
  EXPECT_EQ(Erros(comp.WebService().Emite), "X001 Serviço não implementado pelo Provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

INSTANTIATE_TEST_SUITE_P(Provedor, TRecifeRio, ::testing::Values(kRecife, kRio),
                         [](const auto& i) { return std::string(i.param.Nome); });

// The subclass exists for its suite name: tests declared on it run with kThema only, and the
// shared tests are not repeated for it.
class TThema : public TUnitarioTeste {};

// The operation by the number of RPS; "Lote_" and the batch number on LoteRps; the single-RPS
// mode never reaches the server; the nature texts of its own.
TEST_P(TThema, OperationByRpsCountAndSynchronousBatch) {
  const TProvedor& p = GetParam();
  // 3 and 4 lie on the two sides of the limit at which the operation name changes.
  for (int rps : {3, 4}) {
    SCOPED_TRACE(rps);
    Emitir(TmodoEnvio::meLoteSincrono, Resposta(p, "unitario"), rps);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    const std::string op = rps == 3 ? "recepcionarLoteRpsLimitado" : "recepcionarLoteRps";
    EXPECT_EQ(q[0].Servico, op);
    std::string acao;
    for (const auto& [k, v] : q[0].Cabecalhos)
      if (TextoIgualSemCaixa(k, "SOAPAction")) acao = v;
    EXPECT_EQ(acao, "urn:" + op);
    const std::string m = Parte(q[0].Corpo, "xml");
    EXPECT_EQ(m.rfind(std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNameSpaceABRASFv1 +
                          "\"><LoteRps id=\"Lote_1\">",
                      0),
              0u)
        << m;
    EXPECT_EQ(Assinatura(m, {"LoteRps", "InfRps"}), "");
  }
  Emitir(TmodoEnvio::meUnitario, Resposta(p, "unitario"));
  EXPECT_FALSE(comp.WebService().Emite.Sucesso);
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  EXPECT_EQ(comp.Provider()->NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no63),
            "6.3 - Tributação fora do municipio sem retenção de ISS");
}

INSTANTIATE_TEST_SUITE_P(Provedor, TThema, ::testing::Values(kThema),
                         [](const auto& i) { return std::string(i.param.Nome); });

class TPublica : public TUnitarioTeste {};

// The range query's numbers in 15 digits (a text that is no number: zeros), the cancellation's
// note number too; the note of the query by RPS under ComplNfse as under ListaNfse, a cancelled
// one told so; the instalments all written, an alert beyond ten; the nature text of its own.
TEST_P(TPublica, RangeInstalmentsAndQueryReplies) {
  const TProvedor& p = GetParam();
  // Each bound takes fifteen digits: 123 becomes twelve zeros and 123. "12a" is no number and the
  // empty end is none either, and both are sent as fifteen zeros rather than stopping the query.
  struct {
    const char *Ini, *Fim, *Esperado;
  } faixas[] = {{"123", "456",
                 "<NumeroNfseInicial>000000000000123</NumeroNfseInicial>"
                 "<NumeroNfseFinal>000000000000456</NumeroNfseFinal>"},
                {"12a", "",
                 "<NumeroNfseInicial>000000000000000</NumeroNfseInicial>"
                 "<NumeroNfseFinal>000000000000000</NumeroNfseFinal>"}};
  for (const auto& f : faixas) {
    SCOPED_TRACE(f.Ini);
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(p, "nfse"))});
    comp.ConsultarNFSePorFaixa(f.Ini, f.Fim);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u) << Erros(comp.WebService().ConsultaNFSe);
    const std::string m = Parte(q[0].Corpo, "XML");
    EXPECT_NE(m.find(std::string("<ConsultarNfseFaixaEnvio xmlns=\"") + unitario::kPublica +
                     "\"><Prestador id=\"Prestador_11222333000181\"><Cnpj>11222333000181</Cnpj>"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find(std::string("<Faixa>") + f.Esperado + "</Faixa>"), std::string::npos) << m;
    EXPECT_EQ(Assinatura(m, {"Prestador"}), "");
  }
  // Executar clears the server first, so request 0 is the cancellation. at() throws if nothing was
  // sent.
  Executar("cancelar");
  EXPECT_NE(Servidor().Requisicoes().at(0).Corpo.find("<Numero>000000000000123</Numero>"),
            std::string::npos);

  const std::string rps = Resposta(p, "rps");
  // Unwraps the note from ListaNfse and then renames its element. The bare name is replaced,
  // without brackets, so the opening and closing tags both change.
  const std::string compl_ = SubstituirTexto(
      SubstituirTexto(SubstituirTexto(rps, "&lt;ListaNfse&gt;", ""), "&lt;/ListaNfse&gt;", ""),
      "CompNfse", "ComplNfse");
  // Puts the cancellation right after the closed Nfse, as its sibling. Its date, 5 December,
  // differs from the 2 December expected below, so the check on r.Data also shows that the note's
  // own date is the one reported.
  const std::string cancelada = SubstituirTexto(
      rps, "&lt;/Nfse&gt;",
      "&lt;/Nfse&gt;&lt;NfseCancelamento&gt;&lt;Confirmacao&gt;&lt;DataHora&gt;"
      "2026-12-05T08:00:00&lt;/DataHora&gt;&lt;/Confirmacao&gt;&lt;/NfseCancelamento&gt;");
  const std::string sem = SubstituirTexto(rps, "CompNfse", "Outra");
  struct {
    const char* Nome;
    std::string Resposta, Erros, Situacao;
  } casos[] = {{"ListaNfse", rps, "", ""},
               {"ComplNfse under the root", compl_, "", ""},
               {"cancelled", cancelada, "", "Nota Cancelada"},
               {"no note", sem, "X203 Não foi retornado nenhuma NFSe.|", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(c.Resposta)});
    comp.NotasFiscais().Clear();
    comp.ConsultarNFSePorRps("45", "1", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.Sucesso, c.Erros.empty());
    EXPECT_EQ(r.DescSituacao, c.Situacao);
    if (c.Erros.empty()) {
      EXPECT_EQ(r.NumeroNota, "123");
      EXPECT_EQ(r.Data, TDateTime::EncodeDateTime(2026, 12, 2, 10, 0, 0, 0));
      EXPECT_EQ(comp.NotasFiscais().Count(), 1);
    }
  }

  for (int n : {2, 11}) {
    SCOPED_TRACE(n);
    comp.NotasFiscais().Clear();
    CarregarNota();
    TNFSe& nf = comp.NotasFiscais()[0].NFSe();
    for (int i = 1; i <= n; ++i) {
      TParcelasCollectionItem& it = nf.CondicaoPagamento.Parcelas.New();
      it.Condicao = TnfseCondicaoPagamento::cpAPrazo;
      it.Parcela = std::to_string(i);
      it.Valor = TDecimal::FromString("10.50");
      it.DataVencimento = TDateTime::EncodeDate(2027, 1, i);
    }
    comp.NotasFiscais()[0].GerarXML();
    const std::string x = comp.NotasFiscais()[0].XmlRps();
    size_t k = 0;
    // Each instalment has its own Parcelas element, so the count equals n even for 11: the limit
    // of ten raises an alert and drops nothing.
    for (size_t i = x.find("<Parcelas>"); i != std::string::npos; i = x.find("<Parcelas>", i + 1))
      ++k;
    EXPECT_EQ(k, static_cast<size_t>(n));
    EXPECT_NE(x.find("<CondicaoPagamento><Parcelas><Condicao>" +
                     CondicaoPagamentoToNumero(TnfseCondicaoPagamento::cpAPrazo) +
                     "</Condicao><Parcela>1</Parcela><Valor>10.50</Valor>"
                     "<DataVencimento>2027-01-01</DataVencimento></Parcelas>"),
              std::string::npos)
        << x;
    const std::string alertas = comp.NotasFiscais()[0].Alertas();
    // Compares two truth values, so a needless alert with 2 instalments fails just as a missing
    // one with 11 does.
    EXPECT_EQ(alertas.find("Máximo 10") != std::string::npos, n > 10) << alertas;
  }
  comp.NotasFiscais().Clear();
  CarregarNota();
  comp.NotasFiscais()[0].GerarXML();
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find("CondicaoPagamento"), std::string::npos);
  EXPECT_EQ(comp.Provider()->NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no511),
            "511 - ISS devido para outro município (Simples Nacional)");
}

// Every message against Publica's own package (xmllint): the queries signed on the issuer's
// Prestador with the signature right after it, where the schema wants it; a cancellation
// without a reason goes (the schema does not demand one) and carries none.
TEST_P(TPublica, MessagesAreValidForPublicasOwnSchema) {
  const TProvedor& p = GetParam();
  const std::string esquema =
      std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/Publica/1.00/schema_nfse_v03.xsd";
  const std::string prestador =
      "<Prestador id=\"Prestador_11222333000181\"><Cnpj>11222333000181</Cnpj>"
      "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador><Signature";
  for (const char* nome : {"enviar", "unitario", "situacao", "lote", "rps", "nfse", "cancelar"}) {
    SCOPED_TRACE(nome);
    const TNFSeWebserviceResponse& r = Executar(nome);
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u) << Erros(r);
    const std::string m = Parte(q[0].Corpo, p.Parte);
    EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, esquema), "");
    const std::string n = nome;
    // Emissions and the cancellation sign other elements, so only the four queries are held to
    // this layout.
    if (n == "situacao" || n == "lote" || n == "rps" || n == "nfse") {
      EXPECT_NE(m.find(prestador), std::string::npos) << m;
      EXPECT_NE(m.find("<Reference URI=\"#Prestador_11222333000181\">"), std::string::npos) << m;
    }
  }
  // Done by hand because Executar gives Publica a reason, and this case needs the reason left
  // empty.
  Servidor().Limpar();
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(p, "cancelar"))});
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.CodCancelamento = "1";
  comp.CancelarNFSe(ic);
  const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  const auto q = Servidor().Requisicoes();
  ASSERT_EQ(q.size(), 1u);
  const std::string m = Parte(q[0].Corpo, p.Parte);
  EXPECT_EQ(m.find("MotivoCancelamento"), std::string::npos) << m;
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, esquema), "");
  EXPECT_EQ(Assinatura(m, {"InfPedidoCancelamento"}), "");
  // CancPreencherMotivo is on, and still the message went out without a reason and passed the
  // schema.
  EXPECT_TRUE(comp.Provider()->ConfigGeral().CancPreencherMotivo);
}

INSTANTIATE_TEST_SUITE_P(Provedor, TPublica, ::testing::Values(kPublica),
                         [](const auto& i) { return std::string(i.param.Nome); });

// Recife through the built-in services table: the provider's class and address.
TEST(UnitarioTabela, RecifeSelectsISSRecifeThroughTheServicesTable) {
  // No fixture runs here, so the test registers the providers itself.
  RegistrarProvedoresABRASFv1Unitario();
  TRAZeROVaZ comp;
  // Environment and city code are set before the provider is created, since the address expected
  // below is the production one.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(2611606);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proISSRecife);
  comp.SetProvedor(g.Provedor(), g.Versao());
  auto* p = dynamic_cast<TRAVeZAZaProviderISSRecife*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionar),
            "https://nfse.recife.pe.gov.br/WSNacional/nfse_v01.asmx?wsdl");
}

}  // namespace
