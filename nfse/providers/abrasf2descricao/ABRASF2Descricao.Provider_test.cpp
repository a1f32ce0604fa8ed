/*
 * Sends each provider's operations through a component to a local server and compares what the
 * server received, and what the component made of the reply, with stored files and expected text.
 * Linhas holds one row of expectations per provider; PrepararLinha selects a row on the shared
 * component, a canned reply is queued, the operation runs, and Pedido fetches the captured
 * request. The helpers above the fixture turn a row and a service name into a schema path and a
 * list of signed elements. Provider settings are made after the provider is selected, and requests
 * are cleared between cases that repeat an operation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasf2descricao/ABRASF2Descricao.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

// The providers of this folder through one table against the loopback service: every
// operation's request byte for byte (testdata/golden, with the SOAP 1.2 content types), the
// signed ones through xmlsec1, the messages through xmllint with the ABRASF package of their
// layout (GovDigital's and Fiorilli's 2.00 have none in the collection), the hostile texts read
// back; then each provider's own rules, ISSGoiania's moved signature and replies, and the cities
// of the services table.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kFonte = TESSALY_SOURCE_DIR;
// The constants below are built from kFonte and kPasta. Within one source file such objects are
// initialised in the order they are written, so a constant must stay below the ones it uses.
const std::string kPasta = kFonte + "/nfse/providers/abrasf2descricao/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kGolden = kPasta + "golden/";
const std::string kEsquemas = kFonte + "/Schemas/NFSe/";
// The trailing colon lets an element name be appended directly, which gives the "namespace:name"
// form that the signature check takes.
const std::string kNs = std::string(kNameSpaceABRASFv2) + ":";

// The services a provider is run with, by the fixture's names, and the reply file of each.
const std::vector<std::pair<std::string, std::string>> kServicos = {
    {"lote", "enviar"},        {"sincrono", "sincrono"}, {"gerar", "gerar"},
    {"consulta-lote", "lote"}, {"por-rps", "rps"},       {"faixa", "faixa"},
    {"prestado", "prestado"},  {"tomado", "tomado"},     {"cancelar", "cancelar"}};
// The ABRASF operation of each service, and the element its message goes in.
const std::map<std::string, std::pair<std::string, std::string>> kOperacao = {
    {"lote", {"RecepcionarLoteRps", "EnviarLoteRpsEnvio"}},
    {"sincrono", {"RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoEnvio"}},
    {"gerar", {"GerarNfse", "GerarNfseEnvio"}},
    {"consulta-lote", {"ConsultarLoteRps", "ConsultarLoteRpsEnvio"}},
    {"por-rps", {"ConsultarNfsePorRps", "ConsultarNfseRpsEnvio"}},
    {"faixa", {"ConsultarNfsePorFaixa", "ConsultarNfseFaixaEnvio"}},
    {"prestado", {"ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoEnvio"}},
    {"tomado", {"ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoEnvio"}},
    {"cancelar", {"CancelarNfse", "CancelarNfseEnvio"}}};

// One provider as the table sees it.
struct TLinhaProvedor {
  // Provider, version, names and city code. Its Arquivos value, such as "etherium203", is the key
  // Linha searches for and the prefix of the row's reply and golden files.
  TAlvo Alvo;
  // the operation the server sees (the Body's first element) for an ABRASF operation
  std::function<std::string(const std::string&)> Operacao;
  // Fiorilli's row leaves this empty, so for "lote" the message is looked up as
  // EnviarLoteRpsEnvio, the second name in kOperacao.
  std::string Parte;      // element holding the message; empty: the message's own element
  std::string Esquema;    // under Schemas/NFSe; empty: none
  // Service names separated by spaces, as they appear in kServicos. The substitution is not in
  // that table, so its signatures are checked whatever stands here.
  std::string Assinados;  // the services whose message is signed
  std::string Fora;       // the services it does not offer
};

// PrepararLinha puts this namespace in the homologation entry of every row, not just Etherium's.
// Changing it changes the requests of any provider that writes that entry, and so their golden
// files.
const std::string kEtheriumNs = "http://nfse.etherium.exemplo/ws";

// The table is a function-local static, built on the first call and alive until the program ends,
// so the references that Linha returns stay valid.
const std::vector<TLinhaProvedor>& Linhas() {
  // The server knows some operations by their message name: RecepcionarLoteRps is seen as
  // RecepcionarLoteRpsRequest.
  auto request = [](const std::string& op) { return op + "Request"; };
  auto igual = [](const std::string& op) { return op; };
  static const std::vector<TLinhaProvedor> l = {
      {{TnfseProvedor::proFuturize, TVersaoNFSe::ve202, "Futurize", "futurize", 3550308},
       request,
       "nfseDadosMsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       "lote sincrono gerar cancelar",
       ""},
      {{TnfseProvedor::proGestaoISS, TVersaoNFSe::ve202, "GestaoISS", "gestaoiss", 3550308},
       request,
       "nfseDadosMsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       "lote sincrono gerar cancelar",
       ""},
      {{TnfseProvedor::proGiss, TVersaoNFSe::ve204, "Giss", "giss", 3548500},
       request,
       "nfseDadosMsg",
       "Giss/2.04/",
       "lote sincrono cancelar",
       ""},
      {{TnfseProvedor::proGovDigital, TVersaoNFSe::ve200, "GovDigital", "govdigital", 3550308},
       request,
       "nfseDadosMsg",
       "",
       "lote sincrono gerar cancelar",
       ""},
      {{TnfseProvedor::proEtherium, TVersaoNFSe::ve203, "Etherium", "etherium203", 3550308},
       igual,
       "nfseDadosMsg",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "lote sincrono gerar cancelar",
       "prestado tomado"},
      {{TnfseProvedor::proEtherium, TVersaoNFSe::ve204, "Etherium", "etherium204", 3550308},
       [](const std::string& op) {
         // Etherium 2.04 renames just this one operation. The others pass through unchanged, so
         // ConsultarLoteRps is still seen as ConsultarLoteRps.
         return op == "ConsultarNfsePorFaixa" ? std::string("ConsultarNfseFaixa") : op;
       },
       "xml",
       "abrasf_v2.04/nfse_v2_04.xsd",
       "lote sincrono gerar cancelar",
       ""},
      {{TnfseProvedor::proFiorilli, TVersaoNFSe::ve201, "Fiorilli", "fiorilli", 3504008},
       abrasf2descricao::Minuscula,
       "",
       "abrasf_v2.01/nfse_v2_01.xsd",
       "lote sincrono gerar cancelar",
       ""},
      // Fisco's messages are in ABRASF's namespace, as its examples are
      {{TnfseProvedor::proFisco, TVersaoNFSe::ve203, "Fisco", "fisco", 3550308},
       abrasf2descricao::Minuscula,
       "xml",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "",
       ""},
  };
  return l;
}

// GISS's package: each message in its own namespace and file, the RPS and the cancellation's
// Pedido in the types namespace.
const std::map<std::string, std::string> kMensagensGiss = {
    {"lote", "enviar-lote-rps-envio"},
    {"sincrono", "enviar-lote-rps-sincrono-envio"},
    {"gerar", "gerar-nfse-envio"},
    {"consulta-lote", "consultar-lote-rps-envio"},
    {"por-rps", "consultar-nfse-rps-envio"},
    {"faixa", "consultar-nfse-faixa-envio"},
    {"prestado", "consultar-nfse-servico-prestado-envio"},
    {"tomado", "consultar-nfse-servico-tomado-envio"},
    {"cancelar", "cancelar-nfse-envio"},
    {"substituir", "substituir-nfse-envio"}};
// Ends in a colon for the same reason as kNs: InfDeclaracaoPrestacaoServico is appended straight
// after it.
const std::string kTiposGiss = "http://www.giss.com.br/tipos-v2_04.xsd:";

// The schema a row's service is validated with: a folder (ending in "/") holds one file per
// message, GISS's way.
std::string EsquemaDe(const std::string& AEsquema, const std::string& AServico) {
  // The empty test comes first because back() needs a non-empty string. For "Giss/2.04/" and
  // "lote" the result is "Giss/2.04/enviar-lote-rps-envio-v2_04.xsd"; a service that
  // kMensagensGiss lacks makes at() throw, so a new service needs an entry there.
  if (AEsquema.empty() || AEsquema.back() != '/') return AEsquema;
  return AEsquema + kMensagensGiss.at(AServico) + "-v2_04.xsd";
}

// The elements whose Id a signature of the service references, as "namespace:name".
std::string NosAssinados(const std::string& AEsquema, const std::string& AServico) {
  // One list serves every service of the row, so it names elements that a given message lacks: a
  // batch has no InfPedidoCancelamento. The names are separated by the space that ends each
  // literal, which must be kept.
  if (AEsquema.empty() || AEsquema.back() != '/')
    return kNs + "InfDeclaracaoPrestacaoServico " + kNs + "LoteRps " + kNs +
           "InfPedidoCancelamento " + kNs + "SubstituicaoNfse";
  // the package declares the substitution in the namespace of GerarNfse's reply
  const std::string msg = "http://www.giss.com.br/" +
                          (AServico == "substituir" ? std::string("gerar-nfse-resposta")
                                                    : kMensagensGiss.at(AServico)) +
                          "-v2_04.xsd:";
  return kTiposGiss + "InfDeclaracaoPrestacaoServico " + msg + "LoteRps " + kTiposGiss +
         "InfPedidoCancelamento " + msg + "SubstituicaoNfse";
}

// Compares whole names after splitting the list. A plain substring search would find "lote" inside
// "consulta-lote" and take an unsigned query for a signed service.
bool Contem(const std::string& ALista, const std::string& ANome) {
  for (const std::string& n : teste_provedor::Separar(ALista))
    if (n == ANome) return true;
  return false;
}

// Base of the tests that need the loopback server. It adds the registration of the providers, the
// settings shared by the table rows and the lookup of rows and requests.
class TDescricaoTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // The base fixture is set up first. Registration then runs before each test, so in one process
  // the same providers are registered many times over.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresABRASF2Descricao();
  }
  // Returns void because ASSERT_NE leaves its function with a bare return. It can be called
  // repeatedly within one test, and each call selects the row's provider on the same component.
  void PrepararLinha(const TLinhaProvedor& p) {
    // 2.03 and 2.04 ask for the intermediary's city, which the ABRASF 2 writer leaves out
    SemIntermediario = true;
    Preparar(p.Alvo);
    ASSERT_NE(comp.Provider(), nullptr);
    // This entry belongs to the selected provider's configuration, so it is written after
    // Preparar. A test that calls SetProvedor again has to set the provider's values once more.
    comp.Provider()->ConfigWebServices().Homologacao.NameSpace = kEtheriumNs;
    // the loopback service demands a client certificate; the request's bytes do not change
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    // User and password hold the characters that XML must escape (&, <, > and the quote), so a
    // provider that writes them raw produces a request that differs from the expected text.
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = "usuario&1";
    e.WSSenha = "S3nh@<&>\"x";
  }
  // Searches the rows by file prefix. An unknown name throws, so a misspelt row stops the test
  // instead of letting it run against another provider.
  static const TLinhaProvedor& Linha(const std::string& AArquivos) {
    for (const TLinhaProvedor& p : Linhas())
      if (AArquivos == p.Alvo.Arquivos) return p;
    throw std::runtime_error("sem a linha " + AArquivos);
  }
  // The one request of the server's operation.
  teste_nfse::TRequisicaoNFSe Pedido(const std::string& AOperacao) {
    // More than one request fails the check and the first is returned. With none, an empty request
    // comes back, so the caller's comparisons fail normally instead of reading past the end of the
    // list.
    const auto q = Servidor().Requisicoes(AOperacao);
    EXPECT_EQ(q.size(), 1u) << AOperacao;
    return q.empty() ? teste_nfse::TRequisicaoNFSe() : q[0];
  }
};

TEST_F(TDescricaoTeste, EveryOperationIsGoldenSignedAndValid) {
  for (const TLinhaProvedor& p : Linhas()) {
    SCOPED_TRACE(p.Alvo.Arquivos);
    PrepararLinha(p);
    for (const auto& [nome, resposta] : kServicos) {
      // A service the row does not offer has no reply or golden file to compare with; Etherium
      // 2.03 skips "prestado" and "tomado" here.
      if (Contem(p.Fora, nome)) continue;
      const auto& [op, envio] = kOperacao.at(nome);
      std::string noId;
      // Left empty for an unsigned service. Fisco lists no signed service, so its whole row goes
      // through Conferir with an empty list.
      if (Contem(p.Assinados, nome)) noId = NosAssinados(p.Esquema, nome);
      const TCaso c{nome,
                    p.Operacao(op),
                    resposta,
                    p.Parte.empty() ? envio : p.Parte,
                    EsquemaDe(p.Esquema, nome),
                    noId};
      const std::string m = Conferir(p.Alvo, c, kRespostas, kGolden, kEsquemas);
      // The leading space makes the search match a default xmlns declaration and not a prefixed
      // one such as xmlns:ws.
      if (p.Alvo.Provedor == TnfseProvedor::proFisco)
        EXPECT_NE(m.find(std::string(" xmlns=\"") + kNameSpaceABRASFv2 + "\""), std::string::npos)
            << m;
    }
    // the substitution: the note's RPS and the cancellation of the one it replaces
    SCOPED_TRACE("substituir");
    // Each row's own rule also names this operation: Futurize's is SubstituirNfseRequest,
    // Fiorilli's starts with a small letter.
    const std::string op = p.Operacao("SubstituirNfse");
    Servidor().Limpar();
    Servidor().Responder(op, {TRespostaNFSe::ComEnvelope(Resposta(
                                 kRespostas, p.Alvo.Arquivos + std::string("-substituir")))});
    // The table's services leave notes in the component. They are removed so that the substitution
    // carries the one note loaded next.
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
    EXPECT_TRUE(comp.WebService().SubstituiNFSe.Sucesso) << Erros(comp.WebService().SubstituiNFSe);
    const auto q = Pedido(op);
    teste_nfse::ConferirGolden(q, kGolden + p.Alvo.Arquivos + "-substituir.txt");
    // Same choice as in the table: the row's wrapping element, or the message's own name when the
    // row has none.
    const std::string m =
        teste_provedor::Parte(q.Corpo, p.Parte.empty() ? "SubstituirNfseEnvio" : p.Parte);
    int n = 0;
    // The check reports problems as text, so an empty string is the pass. "substituir" makes
    // NosAssinados use GISS's reply namespace for SubstituicaoNfse.
    EXPECT_EQ(teste_provedor::VerificarAssinaturas(
                  m, teste_provedor::Separar(NosAssinados(p.Esquema, "substituir")), n),
              "");
    // Schema validation of the substitution runs for the folder kind of schema, which is GISS's
    // row; its file is Giss/2.04/substituir-nfse-envio-v2_04.xsd.
    if (!p.Esquema.empty() && p.Esquema.back() == '/')
      EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, kEsquemas + EsquemaDe(p.Esquema, "substituir")),
                "");
    EXPECT_EQ(teste_provedor::Parte(m, "RazaoSocial"), teste_nfse::kTextoHostil);
  }
}

// The unoffered services fail before anything is sent; the other versions have no provider.
TEST_F(TDescricaoTeste, WhatIsNotOfferedSendsNothing) {
  // The 2.03 row names "prestado" in Fora, so this query must end in an error of the component's
  // own.
  PrepararLinha(Linha("etherium203"));
  comp.ConsultarNFSeServicoPrestadoPorNumero("1");
  EXPECT_NE(Erros(comp.WebService().ConsultaNFSe).find("Serviço não implementado"),
            std::string::npos)
      << Erros(comp.WebService().ConsultaNFSe);
  // Called without an operation name, so a request sent under any name would be seen.
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  // Selecting a version that was not registered leaves the component without a provider. A new
  // component is used for each version, so a null result cannot be confused with an earlier
  // selection.
  for (TVersaoNFSe v : {TVersaoNFSe::ve200, TVersaoNFSe::ve202}) {
    TRAZeROVaZ outro;
    outro.SetProvedor(TnfseProvedor::proEtherium, v);
    EXPECT_EQ(outro.Provider(), nullptr);
  }
}

// The writers' rules: what the RPS of note 0, as each case leaves it, holds and lacks.
TEST_F(TDescricaoTeste, WritersFollowTheirProvidersRules) {
  using TAjuste = std::function<void(TNFSe&)>;
  // Ajuste changes a freshly filled note before it is written. Each text in Tem must occur in the
  // XML and each in NaoTem must be absent.
  struct TCasoEscrita {
    const char* Nome;
    const char* Provedor;
    TAjuste Ajuste;
    std::vector<std::string> Tem, NaoTem;
  };
  const TAjuste nada = [](TNFSe&) {};
  // Returns the adjustment itself. The inner function copies s, so it remains valid after this
  // call ends. The default TDecimal gives the zero rate, and the item "01.07" is expected as 0107
  // in GestaoISS's XML.
  auto simples = [](TnfseSimNao s) {
    return [s](TNFSe& n) {
      n.OptanteSimplesNacional = s;
      n.Servico.Valores.Aliquota = TDecimal();
      n.Servico.ItemListaServico = "01.07";
    };
  };
  // The first two cases differ only in OptanteSimplesNacional: snSim writes the zero rate as
  // 0.0000, snNao leaves the element out. In Fiorilli's case both the newline and the semicolon
  // become the four characters \s\n, which the C++ text spells with doubled backslashes.
  const std::vector<TCasoEscrita> casos = {
      {"GestaoISS: Simples Nacional, zero rate",
       "gestaoiss",
       simples(TnfseSimNao::snSim),
       {"<Aliquota>0.0000</Aliquota>", "<ItemListaServico>0107</ItemListaServico>"},
       {}},
      {"GestaoISS: another issuer", "gestaoiss", simples(TnfseSimNao::snNao), {}, {"<Aliquota>"}},
      {"Giss: its types namespace, TomadorServico, four decimals, zeros written, no country",
       "giss",
       // a percentage, as GISS's published lot writes it (5.0000), to four decimals
       [](TNFSe& n) { n.Servico.Valores.Aliquota = TDecimal::FromString("4.1125"); },
       {"<tipos:Rps xmlns:tipos=\"http://www.giss.com.br/tipos-v2_04.xsd\">",
        "<tipos:TomadorServico>", "<tipos:Aliquota>4.1125</tipos:Aliquota>",
        "<tipos:ValorInss>0.00</tipos:ValorInss>",
        "<tipos:DescontoCondicionado>0.00</tipos:DescontoCondicionado>"},
       {"<tipos:Tomador>", "<tipos:CodigoPais>"}},
      {"Futurize: the ABRASF 2 rules", "futurize", nada, {"<Aliquota>5.0000", "<Tomador>"}, {}},
      {"Etherium 2.03: the item with its dot",
       "etherium203",
       nada,
       {"<ItemListaServico>01.05</ItemListaServico>", "<Aliquota>5.00</Aliquota>"},
       {}},
      {"Etherium 2.04: the rate always, TomadorServico",
       "etherium204",
       [](TNFSe& n) { n.Servico.Valores.Aliquota = TDecimal(); },
       {"<Aliquota>0.00</Aliquota>", "<TomadorServico>"},
       {"<CodigoPais>"}},
      {"Fiorilli: the line-break marker, the competence as a date",
       "fiorilli",
       [](TNFSe& n) { n.Servico.Discriminacao = "linha 1\nlinha 2;fim"; },
       {"<Discriminacao>linha 1\\s\\nlinha 2\\s\\nfim</Discriminacao>",
        "<Competencia>2026-12-01</Competencia>"},
       {}},
      {"Fisco: two decimals", "fisco", nada, {"<Aliquota>5.00</Aliquota>"}, {}},
  };
  for (const TCasoEscrita& c : casos) {
    SCOPED_TRACE(c.Nome);
    PrepararLinha(Linha(c.Provedor));
    // A new note per case keeps one adjustment from reaching the next.
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    c.Ajuste(n);
    std::string xml, alertas;
    // The writer is called directly, without sending, so these cases need no reply from the
    // server.
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    for (const std::string& t : c.Tem)
      EXPECT_NE(xml.find(t), std::string::npos) << t << "\n" << xml;
    for (const std::string& t : c.NaoTem) EXPECT_EQ(xml.find(t), std::string::npos) << t;
  }
  // Fiorilli signs what it signs only when the provider decides; ISSGoiania's package is 2.00's
  for (TAssinaturas a : {TAssinaturas::taConfigProvedor, TAssinaturas::taNaoAssinar}) {
    // Assinaturas is set before the provider is selected, because the signing flags are read
    // straight after SetProvedor. taConfigProvedor must leave LoteRps on and taNaoAssinar must
    // turn it off.
    TRAZeROVaZ outro;
    outro.Configuracoes().Geral().Assinaturas = a;
    outro.SetProvedor(TnfseProvedor::proFiorilli, TVersaoNFSe::ve201);
    ASSERT_NE(outro.Provider(), nullptr);
    EXPECT_EQ(outro.Provider()->ConfigAssinar().LoteRps, a == TAssinaturas::taConfigProvedor);
  }
  {
    TRAZeROVaZ outro;
    outro.Configuracoes().Arquivos().SetPathSchemas(kEsquemas);
    outro.SetProvedor(TnfseProvedor::proISSGoiania, TVersaoNFSe::ve204);
    ASSERT_NE(outro.Provider(), nullptr);
    // The folder and the file name are joined without a separator, so GetSchemaPath has to end in
    // one. The provider is selected as 2.04 here, although its package is the 2.00 one.
    const std::string pasta = outro.Provider()->GetSchemaPath();
    EXPECT_TRUE(fs::exists(pasta + outro.Provider()->ConfigSchemas().GerarNFSe)) << pasta;
  }
  // Futurize opens its connection without the client certificate; the others present it
  for (const TLinhaProvedor& p : Linhas()) {
    // A fresh component shows the provider's own default. The shared one would not do, since
    // PrepararLinha turns the client certificate on for every row.
    TRAZeROVaZ outro;
    outro.SetProvedor(p.Alvo.Provedor, p.Alvo.Versao);
    ASSERT_NE(outro.Provider(), nullptr);
    EXPECT_EQ(outro.Provider()->ConfigGeral().UseCertificateHTTP,
              p.Alvo.Provedor != TnfseProvedor::proFuturize)
        << p.Alvo.Arquivos;
  }
}

// Opens the envelope and its Body but closes neither; text built on it must end with kFimEnvelope.
const std::string kEnvelope =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
const std::string kFimEnvelope = "</soap:Body></soap:Envelope>";

// The replies each provider reads in its own way.
TEST_F(TDescricaoTeste, RepliesReadTheProvidersWay) {
  {
    SCOPED_TRACE("Giss: an answer without return falls back and is no success");
    PrepararLinha(Linha("giss"));
    // "*" gives this reply to whatever operation is called. The answer is escaped because it
    // travels as text inside outputXML, and it has an empty ListaNfse, which must come out as
    // error X202.
    Servidor().Responder(
        "*", {TRespostaNFSe::ComCorpo("<ns2:GerarNfseResponse xmlns:ns2=\"urn:x\"><outputXML>" +
                                      EscaparXml("<GerarNfseResposta xmlns=\"" +
                                                 std::string(kNameSpaceABRASFv2) +
                                                 "\"><ListaNfse/></GerarNfseResposta>") +
                                      "</outputXML></ns2:GerarNfseResponse>")});
    const TNFSeWebserviceResponse& r = Rodar("gerar");
    EXPECT_FALSE(r.Sucesso);
    EXPECT_NE(Erros(r).find("X202"), std::string::npos) << Erros(r);
  }
  {
    SCOPED_TRACE("Etherium 2.03: dates month/day/year, the synchronous answer renamed");
    PrepararLinha(Linha("etherium203"));
    Servidor().Limpar();
    std::string env = Resposta(kRespostas, "etherium203-enviar");
    // A day of 31 removes the ambiguity: 12/02/2026 can be read in either order, but 12/31/2023
    // gives a valid date only with the month first.
    env = SubstituirTexto(env, "12/02/2026", "12/31/2023");
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(env)});
    const TNFSeWebserviceResponse& r = Rodar("lote");
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    EXPECT_EQ(r.Data, TDateTime::EncodeDate(2023, 12, 31));
    // the synchronous answer holds the note; another operation keeps its answer's name
    struct TEtherium : TRAZeROVaZWebserviceEtherium203 {
      using TRAZeROVaZWebserviceEtherium203::TratarXmlRetornado;
      using TRAZeROVaZWebserviceEtherium203::TRAZeROVaZWebserviceEtherium203;
    } cliente(&comp, TMetodo::tmRecepcionar, Servidor().Base() + "/ws");
    // The same client object cleans both replies and they get different element names, so the
    // renaming depends on the reply's content and not on the method the client was created with.
    // The local struct makes TratarXmlRetornado callable from the test.
    EXPECT_NE(cliente.TratarXmlRetornado(Resposta(kRespostas, "etherium203-sincrono"))
                  .find("<RecepcionarLoteRpsSincrono xmlns"),
              std::string::npos);
    EXPECT_NE(cliente.TratarXmlRetornado(env).find("<EnviarLoteRpsResposta xmlns"),
              std::string::npos);
  }
  {
    SCOPED_TRACE("Fiorilli: line breaks marked, & kept, UTF-8 kept");
    PrepararLinha(Linha("fiorilli"));
    struct TFiorilli : TRAZeROVaZWebserviceFiorilli200 {
      using TRAZeROVaZWebserviceFiorilli200::TratarXmlRetornado;
      using TRAZeROVaZWebserviceFiorilli200::TRAZeROVaZWebserviceFiorilli200;
    } cliente(&comp, TMetodo::tmConsultarLote, Servidor().Base() + "/ws");
    // The message holds both kinds of line break, a carriage return written as an entity and a
    // plain newline. Each must become the marker, giving pão\s\nlinha\s\nfim, while the accented
    // letters stay as they are.
    const std::string limpo = cliente.TratarXmlRetornado(
        kEnvelope +
        "<ns2:r xmlns:ns2=\"urn:f\">\n  <ns2:ConsultarLoteRpsResposta><Mensagem>Açaí &amp; "
        "pão&#xd;linha\nfim</Mensagem></ns2:ConsultarLoteRpsResposta>\n</ns2:r>" +
        kFimEnvelope);
    TZUZaXmlDocument d;
    d.LoadFromXml(limpo);
    EXPECT_EQ(teste_provedor::Parte(limpo, "Mensagem"), "Açaí & pão\\s\\nlinha\\s\\nfim") << limpo;
    // Parte returns the decoded value, where the ampersand is a bare character. The raw text is
    // searched as well, to show that the entity is still escaped there.
    EXPECT_NE(limpo.find("&amp;"), std::string::npos) << limpo;
    EXPECT_EQ(limpo.find("ns2:"), std::string::npos) << limpo;
  }
}

// Fiorilli's body: the message as it is, then user and password escaped, before the end tag;
// the saved copies without the password; the batch number in plain decimal form.
TEST_F(TDescricaoTeste, FiorilliCredentialsAndBatchNumber) {
  PrepararLinha(Linha("fiorilli"));
  // Both save switches are turned on so that copies of the traffic land under the server's
  // document folder, where the loop below looks for the password.
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "fiorilli-lote"))});
  comp.ConsultarLoteRps("1234567", "1");
  const auto q = Pedido("consultarLoteRps");
  // The order matters: the credentials follow the complete message and are still inside the
  // operation element. The password S3nh@<&>"x appears with all four special characters escaped.
  const std::string fim =
      "</ConsultarLoteRpsEnvio><username>usuario&amp;1</username><password>S3nh@&lt;&amp;&gt;"
      "&quot;x</password></ws:consultarLoteRps>";
  EXPECT_NE(q.Corpo.find(fim), std::string::npos) << q.Corpo;
  EXPECT_NE(q.Corpo.find("<ws:consultarLoteRps><ConsultarLoteRpsEnvio xmlns="), std::string::npos);
  int copias = 0;
  for (const auto& f : fs::recursive_directory_iterator(Servidor().Docs())) {
    if (!f.is_regular_file()) continue;
    const std::string t = teste_rede::LerArquivo(f.path().string());
    ++copias;
    // S3nh@ is the part of the password before its first escaped character, so this finds the
    // password in a copy whether it was written raw or escaped.
    EXPECT_EQ(t.find("S3nh@"), std::string::npos) << f.path();
  }
  // Without this check the loop would also pass if no copy had been saved.
  EXPECT_GT(copias, 0);
  // over plain http nothing that carries them leaves
  comp.Configuracoes().WebServices().Params()[1] = "ProRecepcionar=http://127.0.0.1:9/ws";
  comp.Configuracoes().WebServices().Params()[2] = "HomRecepcionar=http://127.0.0.1:9/ws";
  // Two entries of the address list were replaced by position, not by name, so they depend on the
  // order of that list. The provider is then selected again, and the query must fail with the
  // error about missing encryption.
  comp.SetProvedor(TnfseProvedor::proFiorilli, TVersaoNFSe::ve201);
  comp.ConsultarLoteRps("1234567", "1");
  EXPECT_NE(Erros(comp.WebService().ConsultaLoteRps).find("sem criptografia"), std::string::npos);

  struct TCasoLote {
    std::string Lote, Enviado;
  };
  // Spaces and leading zeros are dropped and text that is no number becomes 0. The zeros must not
  // switch the reading to octal, where 0042 would be 34 instead of 42.
  const TCasoLote lotes[] = {{" 0042 ", "42"}, {" 007 ", "7"}, {"ABC", "0"}};
  // Prepares the row again, which replaces the plain http addresses set above; the batches below
  // have to reach the server.
  PrepararLinha(Linha("fiorilli"));
  for (const TCasoLote& c : lotes) {
    SCOPED_TRACE(c.Lote);
    // Each case sends the same operation and Pedido expects exactly one request, so the earlier
    // ones are cleared.
    Servidor().Limpar();
    Servidor().Responder("*",
                         {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "fiorilli-enviar"))});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.Emitir(c.Lote, TmodoEnvio::meLoteAssincrono, false);
    EXPECT_NE(Pedido("recepcionarLoteRps").Corpo.find("<NumeroLote>" + c.Enviado + "</NumeroLote>"),
              std::string::npos);
  }
}

// Etherium 2.04 takes the namespace of the environment's entry; a Fisco request that fails
// validation is not sent.
TEST_F(TDescricaoTeste, EnvironmentNamespacesAndValidation) {
  for (TpcnTipoAmbiente amb : {TpcnTipoAmbiente::taHomologacao, TpcnTipoAmbiente::taProducao}) {
    PrepararLinha(Linha("etherium204"));
    comp.Configuracoes().WebServices().SetAmbiente(amb);
    // The environment is changed first and the provider selected again after it. The certificate
    // flag and the namespaces belong to the provider, so they are set last.
    comp.SetProvedor(TnfseProvedor::proEtherium, TVersaoNFSe::ve204);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    // The two environments get different namespaces, so taking the wrong entry shows in both the
    // action and the xmlns:ws declaration.
    comp.Provider()->ConfigWebServices().Producao.NameSpace = "urn:producao";
    comp.Provider()->ConfigWebServices().Homologacao.NameSpace = "urn:homologacao";
    Servidor().Limpar();
    Servidor().Responder("*",
                         {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "etherium204-lote"))});
    comp.ConsultarLoteRps("1234567", "1");
    const std::string ns = amb == TpcnTipoAmbiente::taProducao ? "urn:producao" : "urn:homologacao";
    const auto q = Pedido("ConsultarLoteRps");
    EXPECT_EQ(teste_provedor::Acao(q), ns + "#ConsultarLoteRps");
    EXPECT_NE(q.Corpo.find("xmlns:ws=\"" + ns + "\""), std::string::npos);
  }
  PrepararLinha(Linha("fisco"));
  // The loop above left requests on the server; they are cleared because the last check of this
  // test wants the whole record empty.
  Servidor().Limpar();
  CarregarNota();
  // Sixty digits are more than the schema accepts for this field, which brings about the
  // validation error X800.
  comp.NotasFiscais()[0].NFSe().Prestador.IdentificacaoPrestador.InscricaoMunicipal =
      std::string(60, '9');
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  EXPECT_NE(Erros(comp.WebService().Emite).find("X800"), std::string::npos)
      << Erros(comp.WebService().Emite);
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// The family's road: Giss's synchronous batch (SOAP 1.2) loads the note into the RPS sent and
// saves it; the query replies fill the number, code and note.
TEST_F(TDescricaoTeste, SynchronousBatchEndToEnd) {
  PrepararLinha(Linha("giss"));
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "giss-sincrono"))});
  CarregarNota();
  // With one note loaded, the automatic mode must choose the synchronous batch; the operation name
  // fetched below proves the choice.
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  ConferirNotaCarregada();
  const auto q = Pedido("RecepcionarLoteRpsSincronoRequest");
  // SOAP 1.2 carries the action as a parameter of Content-Type instead of in a separate header.
  // The comparison covers the whole value, so even an added charset would fail it.
  EXPECT_EQ(q.Cabecalho("Content-Type"),
            "application/soap+xml;action=\"http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono\"");
  for (const char* p : {"futurize", "fiorilli", "etherium204"}) {
    SCOPED_TRACE(p);
    PrepararLinha(Linha(p));
    // Notes from the previous provider are removed, so the replies are checked against a component
    // that starts without any.
    comp.NotasFiscais().Clear();
    ConferirRespostas(Linha(p).Alvo, kRespostas);
  }
}

// GISS's own example of a 2.04 lot: ours for the same note equals it after canonical XML (but
// for the Ids and the signature), and both are valid for GISS's package.
TEST_F(TDescricaoTeste, GissBatchEqualsGissPublishedExample) {
  PrepararLinha(Linha("giss"));
  // The issuer's values replace those left by PrepararLinha, so that the batch header agrees with
  // the published example as the note does.
  TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
  e.CNPJ = "12345678000190";
  e.InscMun = "123456";
  // The note is created inside the component and filled through this reference, so Emitir sends
  // exactly this one.
  TNFSe& n = comp.NotasFiscais().New().NFSe();
  n.IdentificacaoRps.Numero = "1";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = n.Competencia = TDateTime::EncodeDate(2026, 6, 28);
  n.OptanteSimplesNacional = n.IncentivadorCultural = TnfseSimNao::snNao;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000190";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  TDadosServico& s = n.Servico;
  // The amounts have to agree with one another as in the example: 5 percent of 1000 is 50. The
  // rate is given as the percentage 5, not as the fraction 0.05.
  s.Valores.ValorServicos = 1000;
  s.Valores.ValorIss = 50;
  s.Valores.Aliquota = 5;
  s.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  s.ItemListaServico = "01.01";
  s.CodigoCnae = "6201500";
  s.CodigoTributacaoMunicipio = "620150001";
  s.Discriminacao = "Desenvolvimento de sistema de software sob encomenda";
  s.CodigoMunicipio = "3550308";
  s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  s.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "98765432000110";
  t.IdentificacaoTomador.InscricaoMunicipal = "654321";
  t.RazaoSocial = "Empresa Tomadora de Servicos Ltda";
  t.Endereco.Endereco = "Avenida Paulista";
  t.Endereco.Numero = "1000";
  t.Endereco.Complemento = "Conjunto 101";
  t.Endereco.Bairro = "Bela Vista";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.UF = "SP";
  t.Endereco.CEP = "01310100";
  t.Contato.Telefone = "1133334444";
  t.Contato.Email = "contato@tomador.com.br";
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "giss-enviar"))});
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  // The comparison is made on the message alone, taken out of nfseDadosMsg, because the published
  // file has no SOAP envelope.
  const std::string nosso =
      teste_provedor::Parte(Pedido("RecepcionarLoteRpsRequest").Corpo, "nfseDadosMsg");
  const std::string publicado =
      teste_rede::LerArquivo(kPasta + "amostras/exemplo-enviar-lote-rps-envio-v2_04.xml");
  // GISS published its example unsigned; the lot is signed as GISS asks
  EXPECT_EQ(teste_nfse::DiferencasDaPublicada(publicado, nosso, {"Signature"}), "");
  const std::string pacote = kEsquemas + "Giss/2.04/enviar-lote-rps-envio-v2_04.xsd";
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(nosso, pacote), "");
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(publicado, pacote), "");
}

// --- ISSGoiania -------------------------------------------------------------------------------

const TAlvo kGoiania{TnfseProvedor::proISSGoiania, TVersaoNFSe::ve204, "ISSGoiania", "issgoiania",
                     5208707};
// Prefix for the signed element's name, built as kNs is but with Goiânia's message namespace.
const std::string kGyn = std::string(issgoiania::kMensagens) + ":";

// Uses the base fixture's registration but selects its provider with Preparar directly. The
// credentials, namespace and certificate flag of PrepararLinha are therefore not applied here.
class TISSGoianiaTeste : public TDescricaoTeste {
 protected:
  void SetUp() override {
    TDescricaoTeste::SetUp();
    Preparar(kGoiania);
    ASSERT_NE(comp.Provider(), nullptr);
  }
  // A reply of the provider's wrapping for the operation with that answer.
  static std::string Envelope(const std::string& AOp, const std::string& AResposta) {
    // For GerarNfse this nests GerarNfseResult inside GerarNfseResponse and puts the answer in it
    // as escaped text, so the reader has to decode it before parsing.
    return kEnvelope + "<" + AOp + "Response xmlns=\"" + issgoiania::kServico + "\"><" + AOp +
           "Result>" + EscaparXml(AResposta) + "</" + AOp + "Result></" + AOp + "Response>" +
           kFimEnvelope;
  }
};

// The note request: golden, the signature moved to the end of Rps and still valid (xmlsec1),
// the message valid for Goiânia's package; the query by RPS golden too.
TEST_F(TISSGoianiaTeste, RequestsAreGoldenAndTheMovedSignatureVerifies) {
  const std::string pacote = "ISSGoiania/2.00/nfse_gyn_v02.xsd";
  // The signature is expected to refer to Rps, not to the declaration inside it, so the list names
  // that single element.
  const std::string m =
      Conferir(kGoiania, {"gerar", "GerarNfse", "gerar", "ArquivoXML", pacote, kGyn + "Rps"},
               kRespostas, kGolden, kEsquemas);
  const std::string fim = "</Signature></Rps></GerarNfseEnvio>";
  // The sizes are unsigned: if the message were shorter than the ending, the subtraction below
  // would wrap round to a huge position and substr would throw.
  ASSERT_GE(m.size(), fim.size());
  EXPECT_EQ(m.substr(m.size() - fim.size()), fim);
  EXPECT_NE(m.find("</InfDeclaracaoPrestacaoServico><Signature"), std::string::npos) << m;
  // The Id must sit on the element that the signature refers to. It is therefore required on Rps,
  // and the next check requires that the declaration has none.
  EXPECT_NE(m.find("<Rps Id=\"rps101A\">"), std::string::npos) << m;
  EXPECT_EQ(m.find("<InfDeclaracaoPrestacaoServico Id"), std::string::npos) << m;
  const auto q = Pedido("GerarNfse");
  EXPECT_EQ(teste_provedor::Acao(q), "http://nfse.goiania.go.gov.br/ws/GerarNfse");

  // The query is sent unsigned, hence the empty last value; the message is still validated with
  // the same package.
  Conferir(kGoiania, {"por-rps", "ConsultarNfseRps", "rps", "ArquivoXML", pacote, ""}, kRespostas,
           kGolden, kEsquemas);
  EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.NumeroNota, "123");
  // the other services are not offered
  comp.ConsultarLoteRps("1", "1");
  EXPECT_NE(Erros(comp.WebService().ConsultaLoteRps).find("Serviço não implementado"),
            std::string::npos);
}

// A signature wherever the signer put it ends as the last child of Rps.
TEST(ISSGoianiaAssinatura, TheSignatureBecomesTheLastChildOfRps) {
  const std::string dec = "<InfDeclaracaoPrestacaoServico>x</InfDeclaracaoPrestacaoServico>";
  const std::string s = "<Signature xmlns=\"d\"><a/></Signature>";
  // The input has the signature after the closing Rps tag, as a sibling. Only its position may
  // change: the declaration and the signature's own text must come out identical.
  EXPECT_EQ(issgoiania::AssinaturaNoRps("<GerarNfseEnvio><Rps>" + dec + "</Rps>" + s +
                                        "</GerarNfseEnvio>"),
            "<GerarNfseEnvio><Rps>" + dec + s + "</Rps></GerarNfseEnvio>");
  // A message without a signature must be returned unchanged.
  EXPECT_EQ(issgoiania::AssinaturaNoRps("<GerarNfseEnvio><Rps>" + dec + "</Rps></GerarNfseEnvio>"),
            "<GerarNfseEnvio><Rps>" + dec + "</Rps></GerarNfseEnvio>");
}

// The emission and query-by-RPS replies as Goiânia writes them.
TEST_F(TISSGoianiaTeste, RepliesAreReadAsGoianiaWritesThem) {
  const std::string ns = std::string(" xmlns=\"") + issgoiania::kMensagens + "\"";
  // Builds one note whose verification code follows from its number: "123" gives CV123. The
  // declaration goes inside InfNfse, and an empty text leaves it out.
  auto comp_ = [](const std::string& numero, const std::string& dec) {
    return "<CompNfse><Nfse><InfNfse><Numero>" + numero + "</Numero><CodigoVerificacao>CV" +
           numero + "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao>" + dec +
           "</InfNfse></Nfse></CompNfse>";
  };
  // Identifies RPS 101, the number of the note that the emission sends, so the first note of the
  // reply can be matched to it.
  const std::string id101 =
      "<DeclaracaoPrestacaoServico><IdentificacaoRps><Numero>101</Numero></IdentificacaoRps>"
      "</DeclaracaoPrestacaoServico>";
  {
    SCOPED_TRACE("the second note lacks its declaration: the first loaded, no success");
    Servidor().Responder(
        "*", {TRespostaNFSe::ComEnvelope(Envelope(
                 "GerarNfse", "<GerarNfseResposta" + ns + "><ListaNfse>" + comp_("123", id101) +
                                  comp_("124", "") + "</ListaNfse></GerarNfseResposta>"))});
    // Note 123 names its RPS and note 124 does not, which raises X215. The failure of the second
    // must not undo the first.
    const TNFSeWebserviceResponse& r = Rodar("gerar");
    EXPECT_FALSE(r.Sucesso);
    EXPECT_NE(Erros(r).find("X215"), std::string::npos) << Erros(r);
    // The component still holds just the note it sent, now with its number; the second note of the
    // reply was not added as a new one.
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  }
  // Erros is the expected start of the error text, and an empty one stands for success. Corpo is
  // what goes inside the reply element.
  struct TCasoRps {
    const char* Nome;
    std::string Corpo, Erros, Situacao;
    bool Cancelada;
  };
  const std::string canc =
      "<NfseCancelamento><Confirmacao><DataHora>2026-12-03T08:00:00</DataHora></Confirmacao>"
      "</NfseCancelamento>";
  // RPS 45 is the one the query asks about. A note that names RPS 101 is therefore refused with
  // X203 in the last case.
  const std::string id45 =
      "<DeclaracaoPrestacaoServico><IdentificacaoRps><Numero>45</Numero></IdentificacaoRps>"
      "</DeclaracaoPrestacaoServico>";
  std::string cancelada = comp_("123", id45);
  // The last 11 characters are the closing tag </CompNfse>, so the cancellation is inserted after
  // Nfse as the last child of CompNfse. Changing how comp_ ends the note would move this position.
  cancelada.insert(cancelada.size() - 11, canc);
  const std::vector<TCasoRps> casos = {
      {"cancelled and the note", cancelada, "", "Nota Cancelada", true},
      {"CompNfse inside ListaNfse", "<ListaNfse>" + comp_("123", id45) + "</ListaNfse>",
       "X203 Não foi retornado nenhuma NFSe.|", "", false},
      {"the note of another RPS", comp_("123", id101), "X203", "", false},
  };
  for (const TCasoRps& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    comp.NotasFiscais().Clear();
    Servidor().Responder(
        "*", {TRespostaNFSe::ComEnvelope(
                 Envelope("ConsultarNfseRps", "<ConsultarNfseRpsResposta" + ns + ">" + c.Corpo +
                                                  "</ConsultarNfseRpsResposta>"))});
    // Rodar returns the base response type. The cast is valid because this service's response is
    // of the derived type, which holds the cancellation date and the situation text.
    const TNFSeConsultaNFSeporRpsResponse& r =
        static_cast<const TNFSeConsultaNFSeporRpsResponse&>(Rodar("por-rps"));
    // Compares only as many characters as the case gives. For the case without expected errors
    // that is none, and the next check decides it through Sucesso.
    EXPECT_EQ(Erros(r).substr(0, c.Erros.size()), c.Erros) << Erros(r);
    EXPECT_EQ(r.Sucesso, c.Erros.empty());
    EXPECT_EQ(r.DescSituacao, c.Situacao);
    if (c.Cancelada) {
      // Two dates are kept apart: the confirmation's DataHora becomes the cancellation date, while
      // Data keeps the issue time of the note.
      EXPECT_EQ(r.DataCanc, TDateTime::EncodeDateTime(2026, 12, 3, 8, 0, 0, 0));
      EXPECT_EQ(r.Data, TDateTime::EncodeDateTime(2026, 12, 2, 10, 0, 0, 0));
    }
  }
}

// The addresses take the name and state from the city file, keyed by the code without its
// first character; no "Logradouro" stands in for "Endereco"; a taker abroad is "EX".
TEST_F(TISSGoianiaTeste, AddressesComeFromTheCityFile) {
  teste::TPastaTemporaria pasta;
  // The first line lists the full code as a decoy, since 5208707 must be looked up as 208707. The
  // second has spaces around the name and state, which the expected values lack. The stream is a
  // temporary, so the file is flushed and closed before it is read.
  std::ofstream(pasta.Pasta() / "CidadesISSGoiania.txt")
      << "5208707;Outra;XX\n208707; Goiânia ; GO \n";
  // A static setting shared by all readers of this class; it outlives the test, so the last line
  // puts it back to empty.
  TNFSeR_ISSGoiania200::DefinirPastaArquivoCidades(pasta.Pasta().string());
  struct TCasoEndereco {
    const char* Nome;
    std::string Prestador, Tomador;
    std::string Endereco, Municipio, UF, UFTomador;
  };
  const std::string pr =
      "<Endereco><Logradouro>Rua L</Logradouro><CodigoMunicipio>5208707"
      "</CodigoMunicipio></Endereco>";
  // The provider has no Uf and gets GO from the file. The taker abroad with country code 1058
  // keeps its SP, and the one with 249 becomes EX although its XML also says SP. The two cases put
  // EnderecoExterior before and after Endereco, so the result cannot depend on that order.
  const std::vector<TCasoEndereco> casos = {
      {"listed code, no state", pr,
       "<Endereco><Endereco>Rua T</Endereco><CodigoMunicipio>5208707</CodigoMunicipio><Uf>MG"
       "</Uf></Endereco>",
       "", "Goiânia", "GO", "MG"},
      {"abroad, Brazil", pr,
       "<EnderecoExterior><CodigoPais>1058</CodigoPais></EnderecoExterior>"
       "<Endereco><Uf>SP</Uf></Endereco>",
       "", "Goiânia", "GO", "SP"},
      {"abroad", pr,
       "<Endereco><Uf>SP</Uf></Endereco><EnderecoExterior><EnderecoCompletoExterior>X"
       "</EnderecoCompletoExterior><CodigoPais>249</CodigoPais></EnderecoExterior>",
       "", "Goiânia", "GO", "EX"},
  };
  for (const TCasoEndereco& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Searching for "Endereco>" matches both the opening and the closing tag, so one replacement
    // renames the provider's element. The taker's address is inserted unchanged and keeps its
    // name.
    const std::string xml =
        "<CompNfse xmlns=\"" + std::string(issgoiania::kMensagens) +
        "\"><Nfse><InfNfse><Numero>7</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
        "<DataEmissao>2026-12-01T00:00:00</DataEmissao>" +
        SubstituirTexto(c.Prestador, "Endereco>", "EnderecoPrestadorServico>") +
        "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Servico><Valores>"
        "<ValorServicos>1.00</ValorServicos></Valores><Discriminacao>d</Discriminacao>"
        "<CodigoMunicipio>5208707</CodigoMunicipio></Servico><Prestador><CpfCnpj><Cnpj>"
        "11222333000181</Cnpj></CpfCnpj></Prestador><TomadorServico><RazaoSocial>T</RazaoSocial>" +
        c.Tomador +
        "</TomadorServico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse>"
        "</Nfse></CompNfse>";
    TNFSe n;
    TtpXML tipo{};
    std::string tratado, alertas;
    // Reads the note through the provider without any request; the alerts are printed if reading
    // fails.
    ASSERT_TRUE(comp.Provider()->LerXML(xml, n, tipo, tratado, alertas)) << alertas;
    EXPECT_EQ(n.Prestador.Endereco.Endereco, c.Endereco);
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, c.Municipio);
    EXPECT_EQ(n.Prestador.Endereco.UF, c.UF);
    EXPECT_EQ(n.Tomador.Endereco.UF, c.UFTomador);
  }
  // without the file the name is empty and the state stays the XML's
  std::string uf = "MG", nome = "x";
  TNFSeR_ISSGoiania200::DefinirPastaArquivoCidades((pasta.Pasta() / "nada").string());
  // The name starts as "x", so an empty result proves that the lookup cleared it, while the state
  // passed in must survive.
  TNFSeR_ISSGoiania200::ObterCidadePorCodigo("5208707", uf, nome);
  EXPECT_EQ(nome, "");
  EXPECT_EQ(uf, "MG");
  TNFSeR_ISSGoiania200::DefinirPastaArquivoCidades("");
}

// Cities of the built-in services table select their provider and its production address.
TEST(ABRASF2DescricaoTabela, CitiesSelectTheirProviderThroughTheServicesTable) {
  // A plain TEST has no fixture to register the providers, so it is done here.
  RegistrarProvedoresABRASF2Descricao();
  struct {
    int Municipio;
    TnfseProvedor Provedor;
    std::function<bool(IRAZeROVaZProvider*)> Classe;
    const char* Producao;
  } casos[] = {
      {3548500, TnfseProvedor::proGiss,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderGiss204*>(p) != nullptr; },
       "https://ws-santos.giss.com.br/service-ws/nf/nfse-ws?wsdl"},
      {3504008, TnfseProvedor::proFiorilli,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderFiorilli200*>(p) != nullptr; },
       "https://nfsews.assis.sp.gov.br/IssWeb-ejb/IssWebWS/IssWebWS"},
      {5208707, TnfseProvedor::proISSGoiania,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderISSGoiania200*>(p) != nullptr; },
       "https://nfse.issnetonline.com.br/abrasf204/goiania/nfse.asmx"},
  };
  // Each city gets its own component, so nothing chosen for one city carries over to the next.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Municipio);
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    // Setting the city code fills provider and version from the services table. It does not create
    // the provider; the SetProvedor call below does that with the two values found.
    g.SetCodigoMunicipio(c.Municipio);
    EXPECT_EQ(g.Provedor(), c.Provedor);
    comp.SetProvedor(g.Provedor(), g.Versao());
    ASSERT_NE(comp.Provider(), nullptr);
    EXPECT_TRUE(c.Classe(comp.Provider().get()));
    // ObterUrlServico is reached through the common base class, so the interface pointer is cast
    // first. The address is the production one because the environment was set before the provider
    // was selected.
    auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmGerar), c.Producao);
  }
}

}  // namespace
