/*
 * Drives the provider family from one table, Provedores(), whose rows tell how to configure a
 * provider and how to judge its requests. The fixture TFamilia2x turns a row into a configured
 * component aimed at a local server (Preparar), loads a fixed note (CarregarNota) and runs an
 * operation (Rodar). The parameterised test takes every row through all ten operations, and the
 * single tests reuse the fixture for rules that belong to one provider. The last test works
 * without a server and checks the built-in city table. The external programs xmlsec1, xmllint and
 * python3 have to be installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/abrasf2x/ABRASF2x.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"
#include "platform/testsupport/SaidaComando.h"

// The ABRASF 2.0x wrappings through one table: every operation of every provider against
// the loopback service, its request byte for byte (testdata/golden), every signature through
// xmlsec1, the message through xmllint with the provider's package or the ABRASF package of
// its layout, the hostile texts and the credentials read back unchanged; then each provider's
// own rules, the family's batch end to end and the cities of the services table.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;

// A macro set by the build. Test data and schemas are found from it, so the tests do not depend on
// the directory they are started in.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/abrasf2x/testdata/";

// The issuer's credentials: what an encoder treats apart.
const std::string kUsuario = "usuario&1";
const std::string kChaveAcesso = "Ch&ve<Acesso>9f8e";
const std::string kChaveAutoriz = "tok\"abc\"/def+ghi=";

// Nome is also the word that Serve() looks for in TProvedor2x::Servicos. Renaming an operation
// means renaming its golden files and changing those lists too.
struct TOperacaoTeste {
  const char* Nome;  // of its golden file
  TMetodo Metodo;
};
const std::vector<TOperacaoTeste> kOperacoes = {
    {"lote", TMetodo::tmRecepcionar},
    {"lote-sincrono", TMetodo::tmRecepcionarSincrono},
    {"gerar", TMetodo::tmGerar},
    {"consulta-lote", TMetodo::tmConsultarLote},
    {"por-rps", TMetodo::tmConsultarNFSePorRps},
    {"faixa", TMetodo::tmConsultarNFSePorFaixa},
    {"prestado", TMetodo::tmConsultarNFSeServicoPrestado},
    {"tomado", TMetodo::tmConsultarNFSeServicoTomado},
    {"cancelar", TMetodo::tmCancelarNFSe},
    {"substituir", TMetodo::tmSubstituirNFSe},
};

// One provider as its tests see it.
struct TProvedor2x {
  // With Versao, this picks the implementation in SetProvedor; Actcon has two rows that differ in
  // the version.
  TnfseProvedor Provedor;
  const char* Nome;
  TVersaoNFSe Versao;
  // Also the key of Linha() and the name of the parameterised test, so it has to be unique and
  // made of letters and digits.
  const char* Arquivos;  // prefix of its golden files
  // Becomes the section of the city in the test's services table. Several rows share 3550308,
  // which does no harm because each Preparar writes a table with a single city.
  int Municipio;
  const char* Parte;  // local name of the part that carries the message ("": the Body's child)
  // The schema the message is validated with (under Schemas/NFSe), "" for none, and what the
  // message is given before: its namespace mapped to the package's, an element taken out.
  const char* Esquema;
  // Matched together with its quotes, so only a complete attribute value is replaced. Empty leaves
  // the message's namespace as it is.
  const char* NameSpaceMensagem;
  // For elements the schema does not know; they are cut from the copy that is validated, never
  // from the request compared with the golden file.
  const char* Retirar;              // names of elements, blank-separated
  // An operation left out of this list is tested too: it has to fail without reaching the server.
  const char* Servicos;             // the operations it serves, by name; "*" for all ten
  // Lines in "key=value" form, added at the end of the city's section, where an earlier line with
  // the same key hides them.
  std::vector<std::string> Tabela;  // keys of its city in the services table
};

// Goes into the table as the message namespace of the city. The rows that use it validate against
// that city's own package, so they need no namespace mapping.
const std::string kNsActcon201 =
    "http://nfevaladares.portalfacil.com.br/homologacao/schema/nfse_v201.xsd";
const std::string kNsActcon202 = "http://nfejf.portalfacil.com.br/nfseserv/schema/nfse_v202.xsd";

// The table is built once, on the first call, and lives until the program ends; the row references
// that Linha() returns rely on that.
const std::vector<TProvedor2x>& Provedores() {
  static const std::vector<TProvedor2x> p = {
      {TnfseProvedor::proABase,
       "ABase",
       TVersaoNFSe::ve201,
       "abase",
       4303301,
       "nfseDadosMsg",
       "abrasf_v2.01/nfse_v2_01.xsd",
       abase::kEsquema,
       "",
       "lote consulta-lote por-rps cancelar",
       {}},
      {TnfseProvedor::proActcon,
       "Actcon",
       TVersaoNFSe::ve201,
       "actcon201",
       3127701,
       "nfseDadosMsg",
       "Actcon/2.01/3127701/Homologacao/nfse_v201.xsd",
       "",
       "",
       "*",
       {"HomXMLNameSpace=" + kNsActcon201, "HomNameSpace=http://nfse.actcon.exemplo/ws",
        "HomSoapAction=http://nfse.actcon.exemplo/ws#"}},
      {TnfseProvedor::proActcon,
       "Actcon",
       TVersaoNFSe::ve202,
       "actcon202",
       3136702,
       "nfseDadosMsg",
       "Actcon/2.02/3136702/Homologacao/nfse_v202.xsd",
       "",
       "",
       "*",
       {"HomXMLNameSpace=" + kNsActcon202, "HomNameSpace=http://nfse.actcon.exemplo/ws",
        "HomSoapAction=http://nfse.actcon.exemplo/ws#", "Params=DataEmissao:Date"}},
      {TnfseProvedor::proAdm,
       "Adm",
       TVersaoNFSe::ve201,
       "adm",
       1400100,
       "nfseDadosMsg",
       "Adm/2.01/nfse_v201.xsd",
       adm::kEsquema,
       "Key Auth RequestId Resposta",
       "*",
       {}},
      {TnfseProvedor::proADPM,
       "ADPM",
       TVersaoNFSe::ve203,
       "adpm",
       3550308,
       "nfseDadosMsg",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "",
       "",
       "*",
       {}},
      // AEG's MetodoInfo is its own; the rest is ABRASF 2.02.
      {TnfseProvedor::proAEG,
       "AEG",
       TVersaoNFSe::ve202,
       "aeg",
       3550308,
       "nfseDadosMsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       "",
       "MetodoInfo",
       "*",
       {}},
      // Asten's Token is its own; the rest is ABRASF 2.02.
      {TnfseProvedor::proAsten,
       "Asten",
       TVersaoNFSe::ve202,
       "asten",
       4314407,
       "nfseDadosMsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       "",
       "Token",
       "*",
       {}},
      // Citta: no package of its own, and what it sends is not in the ABRASF namespace (the root
      // is the operation's element, the tax codes are its own): the golden files hold it.
      {TnfseProvedor::proCitta,
       "Citta",
       TVersaoNFSe::ve203,
       "citta",
       3550308,
       "",
       "",
       "",
       "",
       "*",
       {}},
      {TnfseProvedor::proCoplan,
       "Coplan",
       TVersaoNFSe::ve201,
       "coplan",
       3300407,
       "nfseDadosMsg",
       "abrasf_v2.01/nfse_v2_01.xsd",
       "",
       "",
       "*",
       {}},
      {TnfseProvedor::proDeISS,
       "DeISS",
       TVersaoNFSe::ve203,
       "deiss",
       3550308,
       "nfseDadosMsg",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "",
       "",
       "*",
       {"HomNameSpace=http://nfse.deiss.exemplo/ws",
        "HomSoapAction=http://nfse.deiss.exemplo/ws/"}},
      // Desenvolve signs its queries, which ABRASF's do not carry.
      {TnfseProvedor::proDesenvolve,
       "Desenvolve",
       TVersaoNFSe::ve203,
       "desenvolve",
       1505502,
       "xml",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "",
       "Signature",
       "lote lote-sincrono gerar consulta-lote por-rps cancelar",
       {}},
      // Digifred: no 2.00 package in the collection, and the later ones want dates where it
      // writes dates and times: the golden files hold its requests.
      {TnfseProvedor::proDigifred,
       "Digifred",
       TVersaoNFSe::ve200,
       "digifred",
       4307054,
       "nfseDadosMsg",
       "",
       "",
       "",
       "*",
       {}},
      {TnfseProvedor::proeReceita,
       "eReceita",
       TVersaoNFSe::ve202,
       "ereceita",
       3132909,
       "nfseDadosMsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       "",
       "",
       "lote lote-sincrono gerar consulta-lote por-rps faixa cancelar substituir",
       {}},
      {TnfseProvedor::proRLZ,
       "RLZ",
       TVersaoNFSe::ve203,
       "rlz203",
       3505500,
       "nfseDadosMsg",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "",
       "",
       "*",
       {}},
      // DBSeller 2.04: ABRASF 2.04 in its namespace; its batches carry no version and its query
      // of services rendered nests a ConsultarNfseEnvio of its own.
      {TnfseProvedor::proDBSeller,
       "DBSeller",
       TVersaoNFSe::ve204,
       "dbseller204",
       4319901,
       "xml",
       "abrasf_v2.04/nfse_v2_04.xsd",
       "",
       "",
       "*",
       {"HomNameSpace=http://nfse.dbseller.exemplo/webservice/index/homologacao",
        "ProNameSpace=http://nfse.dbseller.exemplo/webservice/index/producao"}},
  };
  return p;
}

// Compares whole words, so a list with only "lote-sincrono" does not serve "lote". A substring
// search would take one for the other.
bool Serve(const TProvedor2x& p, const std::string& AOperacao) {
  if (std::string(p.Servicos) == "*") return true;
  std::istringstream s(p.Servicos);
  for (std::string n; s >> n;)
    if (n == AOperacao) return true;
  return false;
}

// The first element of that local name: its text as libxml2 reads it, or (AExterno) its markup.
std::string Elemento(const std::string& AXml, const std::string& ANome, bool AExterno = false) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  // A stack of its own replaces recursion in this depth-first walk.
  std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
  while (!pilha.empty()) {
    const TZUZaXmlNode* n = pilha.back();
    pilha.pop_back();
    if (n->LocalName() == ANome) return AExterno ? n->OuterXml() : n->Content();
    // Pushed from last to first, so the first child is popped next and the walk keeps document
    // order. For <a><b/><c/></a> it visits a, b, c.
    for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
  }
  // An element that is missing and one that is empty both give an empty string; callers that care
  // check for the tag first.
  return "";
}

// The message a request carries: the part's text, or the Body's only child.
std::string Mensagem(const TProvedor2x& p, const std::string& AEnvelope) {
  // Reading the part's text undoes one level of escaping, so a message sent as escaped text or
  // CDATA comes back as markup ready to be verified.
  if (*p.Parte) return Elemento(AEnvelope, p.Parte);
  TZUZaXmlDocument d;
  d.LoadFromXml(AEnvelope);
  for (int i = 0; i < d.Root()->Childrens().Count(); ++i) {
    const TZUZaXmlNode& b = d.Root()->Childrens()[i];
    // Here the message is markup inside the Body. With no child or more than one there is no
    // single message, and the empty result makes the caller's assertion fail.
    if (b.LocalName() == "Body" && b.Childrens().Count() == 1) return b.Childrens()[0].OuterXml();
  }
  return "";
}

// Empty when xmlsec1 verifies every signature of the message (each by its own start point), the
// references resolved through the Id of the elements that carry one.
std::string VerificarAssinaturas(const std::string& AXml, int& AQuantas) {
  // The space or ">" after the name keeps SignatureValue, SignatureMethod and SignedInfo out of
  // the count.
  static const std::regex kAssinatura("<(\\w+:)?Signature[ >]");
  // Captures the local name of each element with an Id attribute. The blank required before Id
  // keeps out attributes whose names merely end in those letters.
  static const std::regex kComId("<(?:\\w+:)?(\\w+)[^<>]*\\sId=\"");
  static const std::regex kNs("xmlns=\"([^\"]+)\"");
  // Counts the matches. A message without signatures gives 0 and an empty result, so the caller
  // has to look at AQuantas to know whether anything was verified.
  AQuantas = static_cast<int>(std::distance(
      std::sregex_iterator(AXml.begin(), AXml.end(), kAssinatura), std::sregex_iterator()));
  std::smatch ns;
  const std::string uri = std::regex_search(AXml, ns, kNs) ? ns[1].str() + ":" : "";
  // A set, because a batch repeats the same element names and each needs a single --id-attr
  // option.
  std::set<std::string> nos;
  for (auto i = std::sregex_iterator(AXml.begin(), AXml.end(), kComId); i != std::sregex_iterator();
       ++i)
    nos.insert(uri + (*i)[1].str());
  teste_nfse::TArquivoTeste f(AXml);
  // Runs xmlsec1 once per signature, counting from 1 as XPath positions do. The brackets around
  // the path make [k] the k-th signature of the whole document, where without them it would count
  // inside each parent.
  for (int k = 1; k <= AQuantas; ++k) {
    std::vector<std::string> args = {"xmlsec1", "--verify"};
    for (const std::string& n : nos) args.insert(args.end(), {"--id-attr:Id", n});
    args.insert(args.end(),
                {"--node-xpath", "(//*[local-name()='Signature'])[" + std::to_string(k) + "]",
                 "--trusted-pem", teste_rede::Pki().P("ca.pem"), f.Nome});
    // Stops at the first signature refused and returns its number with the message, so the failing
    // test shows what was signed.
    if (teste_rede::Executar(args) != 0)
      return "xmlsec1 recusou a assinatura " + std::to_string(k) + ":\n" + AXml;
  }
  return "";
}

// The message as its package reads it (see TProvedor2x), through xmllint.
std::string Validar(const TProvedor2x& p, std::string AXml) {
  // Works on a copy, since AXml is passed by value; the caller's message keeps its own namespace.
  if (*p.NameSpaceMensagem)
    AXml = SubstituirTexto(AXml, std::string("\"") + p.NameSpaceMensagem + "\"",
                           "\"http://www.abrasf.org.br/nfse.xsd\"");
  // Takes each name out with the shortest match up to its closing tag. "<Key" has to be followed
  // by a space or ">", so KeyInfo inside a signature stays when Key is removed. The dot does not
  // match a line break, so the element has to stand on one line.
  std::istringstream retirar(p.Retirar);
  for (std::string e; retirar >> e;)
    AXml = std::regex_replace(AXml, std::regex("<" + e + "[ >].*?</" + e + ">"), "");
  return teste_nfse::ValidarNoEsquema(AXml, kFonte + "/Schemas/NFSe/" + p.Esquema);
}

// The component on one provider of the table, pointed at the loopback service.
class TFamilia2x : public teste_nfse::TNFSeServidorFixture {
 protected:
  // The server fixture comes up first and the providers are registered after it; Preparar needs
  // both.
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    RegistrarProvedoresABRASF2x();
  }
  // Finds a row by its golden prefix. An unknown name throws and fails the test with that name in
  // the text, where a default row would quietly test the wrong provider.
  static const TProvedor2x& Linha(const std::string& AArquivos) {
    for (const TProvedor2x& p : Provedores())
      if (AArquivos == p.Arquivos) return p;
    throw std::runtime_error("sem a linha " + AArquivos);
  }
  // Writes the whole configuration for a row and can be called again in the same test to move on
  // to another provider or environment. The order counts: the table has to be there before the
  // city is set, and the city and credentials before the provider is created.
  void Preparar(const TProvedor2x& p, TpcnTipoAmbiente AAmbiente = TpcnTipoAmbiente::taHomologacao,
                std::vector<std::string> ATabela = {}) {
    Servidor().Apontar(comp);
    const std::string url = Servidor().Base() + "/ws";
    std::vector<std::string>& t = comp.Configuracoes().WebServices().Params();
    // Assigning the list drops what an earlier call left. Both environments point at the local
    // server, so a test in production does not reach a real service.
    t = {"[" + std::string(p.Nome) + "]",
         "ProRecepcionar=" + url,
         "HomRecepcionar=" + url,
         "[" + std::to_string(p.Municipio) + "]",
         "Nome=Cidade",
         "UF=MG",
         "Provedor=" + std::string(p.Nome),
         "Versao=" + VersaoNFSeToStr(p.Versao)};
    // the first of a repeated key wins: the test's own before the row's
    t.insert(t.end(), ATabela.begin(), ATabela.end());
    // Example: with ATabela {"HomNameSpace="} the empty line comes first and hides the value that
    // the row gives, which is how a test takes a setting away.
    t.insert(t.end(), p.Tabela.begin(), p.Tabela.end());
    comp.Configuracoes().WebServices().SetAmbiente(AAmbiente);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.Emitente.WSUser = kUsuario;
    g.Emitente.WSChaveAcesso = kChaveAcesso;
    g.Emitente.WSChaveAutoriz = kChaveAutoriz;
    g.SetCodigoMunicipio(p.Municipio);
    // The follow-up queries would add requests of their own, and the golden test expects exactly
    // one for each operation.
    g.ConsultaLoteAposEnvio = false;
    g.ConsultaAposCancelar = false;
    // Saved files are needed later: one test searches them for credentials and another looks for
    // the saved note.
    comp.Configuracoes().Arquivos().SetSalvar(true);
    // Replaces the component's waiting with nothing, so the tests do not stand still between
    // steps.
    comp.Aguardar = [](unsigned) {};
    comp.SetProvedor(p.Provedor, p.Versao);
    // A fatal assertion returns from this function alone, which is enough to keep the next
    // statement from using a null provider.
    ASSERT_NE(comp.Provider(), nullptr);
    // the loopback service demands a client certificate; the request's bytes do not change
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // Note k of the ABRASF fixtures with the hostile texts.
  TNotaFiscal& CarregarNota(int k = 0) {
    // Returns a reference into the component's list, valid only until the notes are cleared.
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(k, n.NFSe());
    // A fixed moment, because the golden files hold it byte for byte and the writers' test expects
    // 2026-12-01T09:30:00.
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    n.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    // the golden files were written with no intermediary
    n.NFSe().Intermediario = TDadosIntermediario();
    // The same difficult text goes into two fields that the golden test reads back from the
    // message, so an escape missing or applied twice shows as a difference.
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    return n;
  }
  // Runs an operation with fixed arguments, the same ones the golden files were made with. The
  // result refers to an object inside comp: the three ways of issuing share Emite and three
  // queries share ConsultaNFSe, so check it before the next call.
  const TNFSeWebserviceResponse& Rodar(TMetodo AMetodo) {
    TWebServices& w = comp.WebService();
    auto emitir = [&](TmodoEnvio modo) -> const TNFSeWebserviceResponse& {
      // Starts from an empty list so that each run sends one note, however many operations came
      // before.
      comp.NotasFiscais().Clear();
      CarregarNota();
      comp.Emitir("1", modo, false);
      return w.Emite;
    };
    switch (AMetodo) {
      case TMetodo::tmRecepcionar:
        return emitir(TmodoEnvio::meLoteAssincrono);
      case TMetodo::tmRecepcionarSincrono:
        return emitir(TmodoEnvio::meLoteSincrono);
      case TMetodo::tmGerar:
        return emitir(TmodoEnvio::meUnitario);
      case TMetodo::tmConsultarLote:
        comp.ConsultarLoteRps("PROT123", "1");
        return w.ConsultaLoteRps;
      case TMetodo::tmConsultarNFSePorRps:
        comp.ConsultarNFSePorRps("101", "A", "1");
        return w.ConsultaNFSeporRps;
      case TMetodo::tmConsultarNFSePorFaixa:
        comp.ConsultarNFSePorFaixa("1", "2");
        return w.ConsultaNFSe;
      case TMetodo::tmConsultarNFSeServicoPrestado:
        comp.ConsultarNFSeServicoPrestadoPorNumero("7");
        return w.ConsultaNFSe;
      case TMetodo::tmConsultarNFSeServicoTomado:
        comp.ConsultarNFSeServicoTomadoPorNumero("7");
        return w.ConsultaNFSe;
      case TMetodo::tmCancelarNFSe: {
        TInfCancelamento ic;
        ic.NumeroNFSe = "123";
        ic.CodCancelamento = "1";
        ic.MotCancelamento = teste_nfse::kTextoHostil;
        comp.CancelarNFSe(ic);
        return w.CancelaNFSe;
      }
      // Stands for tmSubstituirNFSe, the one operation of kOperacoes without a case above. Any
      // method added later without its own case would run a substitution.
      default:
        // A substitution needs the new note, so one is loaded as for issuing.
        comp.NotasFiscais().Clear();
        CarregarNota();
        comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
        return w.SubstituiNFSe;
    }
  }
  // One component for the whole test, so settings and notes carry over from one operation to the
  // next.
  TRAZeROVaZ comp;
};

// The same fixture with a table row as its parameter.
class TABRASF2xTeste : public TFamilia2x, public ::testing::WithParamInterface<TProvedor2x> {
 protected:
  void SetUp() override {
    // Has to come before Preparar, which asks the server for its address and the manager for the
    // provider.
    TFamilia2x::SetUp();
    Preparar(GetParam());
  }
};

// Each operation: served ones go out once, byte for byte as the golden file, signed where the
// provider signs (xmlsec1), valid for the package, hostile texts and credentials read back
// unchanged; the others fail before any call. No saved file holds a credential.
TEST_P(TABRASF2xTeste, RequestsAreGoldenSignedAndValid) {
  const TProvedor2x& p = GetParam();
  // An envelope with an empty Body, a reply that carries no result. The test is about what goes
  // out, and each served operation then ends in the same known error.
  const std::string vazia =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/>"
      "</soap:Envelope>";
  // Summed over all operations, since a provider may sign its batches and nothing else.
  int assinadas = 0;
  for (const TOperacaoTeste& o : kOperacoes) {
    SCOPED_TRACE(o.Nome);
    // Forgets the requests of the operation before, so q below holds those of this one alone.
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(vazia)});
    const TNFSeWebserviceResponse& r = Rodar(o.Metodo);
    const std::vector<teste_nfse::TRequisicaoNFSe> q = Servidor().Requisicoes();
    // Both halves matter: no request went out, and the operator was told that the service does not
    // exist here.
    if (!Serve(p, o.Nome)) {
      EXPECT_TRUE(q.empty());
      EXPECT_NE(Erros(r).find("Serviço não implementado para este provedor."), std::string::npos)
          << Erros(r);
      continue;
    }
    // Fatal, since everything below reads q[0].
    ASSERT_EQ(q.size(), 1u) << Erros(r);
    // This error comes from reading the reply, so it also shows that nothing stopped the operation
    // before sending.
    EXPECT_EQ(Erros(r), "X201 WebService retornou um XML vazio.|");
    // Row "abase" and operation "lote" compare with golden/abase-lote.txt.
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/" + p.Arquivos + "-" + o.Nome + ".txt");
    const std::string m = Mensagem(p, q[0].Corpo);
    ASSERT_FALSE(m.empty()) << q[0].Corpo;
    int n = 0;
    EXPECT_EQ(VerificarAssinaturas(m, n), "");
    assinadas += n;
    // AEG's range query goes as ConsultarNfsePorFaixaEnvio, an element of its own
    const bool proprio =
        (p.Provedor == TnfseProvedor::proAEG && o.Metodo == TMetodo::tmConsultarNFSePorFaixa) ||
        (p.Provedor == TnfseProvedor::proDBSeller &&
         (o.Metodo == TMetodo::tmConsultarNFSeServicoPrestado ||
          o.Metodo == TMetodo::tmRecepcionar || o.Metodo == TMetodo::tmRecepcionarSincrono));
    // Rows with no schema and the requests named above skip xmllint; the golden comparison still
    // holds their content.
    if (*p.Esquema && !proprio) EXPECT_EQ(Validar(p, m), "");
    for (const char* hostil : {"RazaoSocial", "Discriminacao", "MotivoCancelamento"}) {
      // Not every message has each field: a cancellation carries no RazaoSocial, for instance.
      if (m.find(hostil) == std::string::npos) continue;
      SCOPED_TRACE(hostil);
      // Elemento reads through the XML parser, so the comparison is with the text itself and not
      // with its escaped form.
      EXPECT_EQ(Elemento(m, hostil), teste_nfse::kTextoHostil);
    }
    // Pairs each element name with the credential expected in it. One list serves every provider,
    // as only the elements found in the message are compared.
    const std::vector<std::pair<const char*, std::string>> credenciais = {
        {"Key", kChaveAcesso},    {"ChaveAcesso", kChaveAcesso},
        {"Auth", kChaveAutoriz},  {"ChaveAutorizacao", kChaveAutoriz},
        {"Token", kChaveAutoriz}, {"RequestId", kUsuario}};
    for (const auto& [elemento, valor] : credenciais)
      if (m.find(std::string("<") + elemento + ">") != std::string::npos)
        EXPECT_EQ(Elemento(m, elemento), valor) << elemento;
  }
  // a provider that signs shows it on some operation
  EXPECT_EQ(assinadas > 0, comp.Provider()->ConfigAssinar().Rps ||
                               comp.Provider()->ConfigAssinar().LoteRps ||
                               comp.Provider()->ConfigAssinar().CancelarNFSe);
  // Walks everything the component saved during the ten operations, once all of them have run.
  for (const auto& e : fs::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    // A credential may be stored as it is, escaped for XML or written with entities, so a search
    // for the plain text alone could miss it. The user name is not among the values searched.
    for (const std::string& s : {kChaveAcesso, kChaveAutoriz, EscaparXml(kChaveAcesso),
                                 EscaparXml(kChaveAutoriz), CodificarEntidadesXML(kChaveAutoriz)})
      EXPECT_EQ(t.find(s), std::string::npos) << e.path();
  }
}

// Names each case by its golden prefix, as in .../RequestsAreGoldenSignedAndValid/adpm. The
// provider's name would not do, because gtest demands unique names and Actcon appears twice.
INSTANTIATE_TEST_SUITE_P(Familia, TABRASF2xTeste, ::testing::ValuesIn(Provedores()),
                         [](const auto& i) { return std::string(i.param.Arquivos); });

// --- each provider's own rules -------------------------------------------------------------

const std::string kEnvelope =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
const std::string kFimEnvelope = "</soap:Body></soap:Envelope>";

// The writers' rules: what the RPS of note 0 (as each case leaves it) holds and lacks.
TEST_F(TFamilia2x, WritersFollowTheirProvidersRules) {
  using TAjuste = std::function<void(TNFSe&)>;
  // Provedor is the key for Linha(), Tabela goes before the row's own lines, and Ajuste changes
  // the note before writing. Tem and NaoTem are plain pieces of text to find or not to find in the
  // XML.
  struct TCaso {
    const char* Nome;
    const char* Provedor;
    std::vector<std::string> Tabela;
    TAjuste Ajuste;
    std::vector<std::string> Tem, NaoTem;
  };
  const TAjuste nada = [](TNFSe&) {};
  // A piece without its closing tag checks only how the value begins, such as "<Aliquota>0.0500".
  // In the first Actcon 2.02 case the test's Params line hides the row's Params=DataEmissao:Date,
  // which is why the date comes out with its time.
  const std::vector<TCaso> casos = {
      {"Coplan: ISS not withheld, no party responsible",
       "coplan",
       {},
       [](TNFSe& n) { n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador; },
       {"<ItemListaServico>0105</ItemListaServico>", "<Aliquota>5.00</Aliquota>",
        "<DescontoCondicionado>0.00</DescontoCondicionado>"},
       {"<ResponsavelRetencao>"}},
      {"Coplan: ISS withheld by the taker",
       "coplan",
       {},
       [](TNFSe& n) {
         // The responsible party is the same as in the case before; only the withheld ISS is new,
         // and it is what brings the element into the XML.
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
         n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
       },
       {"<ResponsavelRetencao>1</ResponsavelRetencao>"},
       {}},
      {"DeISS: ValorIss always",
       "deiss",
       {},
       [](TNFSe& n) { n.Servico.Valores.ValorIss = {}; },
       {"<ValorIss>0.00</ValorIss>", "<ValorDeducoes>0.00</ValorDeducoes>"},
       {}},
      {"DeISS: the city's NaoGerarTag names ValorIss",
       "deiss",
       {"Params=NaoGerarTag:ValorIss"},
       nada,
       {"<ValorPis>"},
       {"<ValorIss>"}},
      {"Digifred: dates with time of day",
       "digifred",
       {},
       nada,
       {"<DataEmissao>2026-12-01T09:30:00</DataEmissao>", "<Competencia>2026-12-01T00:00:00"},
       {"<CodigoPais>"}},
      {"eReceita: the item without its leading zero",
       "ereceita",
       {},
       [](TNFSe& n) { n.Servico.ItemListaServico = "01.07"; },
       {"<ItemListaServico>1.07</ItemListaServico>", "<Aliquota>5.00</Aliquota>"},
       {}},
      {"Actcon 2.02: date and time",
       "actcon202",
       {"Params=Aliquota4Casas:"},
       nada,
       {"<DataEmissao>2026-12-01T09:30:00</DataEmissao>", "<Tomador>", "<Aliquota>0.0500"},
       {"<TomadorServico>"}},
      {"Actcon 2.02: the city asks for a date",
       "actcon202",
       {"Params=DataEmissao:date"},
       nada,
       {"<DataEmissao>2026-12-01</DataEmissao>"},
       {}},
      {"Actcon 2.01: dates, TomadorServico",
       "actcon201",
       {},
       nada,
       {"<DataEmissao>2026-12-01</DataEmissao>", "<TomadorServico>"},
       {}},
      {"Asten: the Token in the provider's group",
       "asten",
       {},
       nada,
       {"<Token>tok\"abc\"/def+ghi=</Token>"},
       {}},
      {"Asten: the item as the service list numbers it",
       "asten",
       {},
       [](TNFSe& n) { n.Servico.ItemListaServico = "06.05"; },
       {"<ItemListaServico>6.05</ItemListaServico>"},
       {}},
      {"ADPM: rates in two decimals", "adpm", {}, nada, {"<Aliquota>5.00</Aliquota>"}, {}},
      {"Desenvolve: rate and CNAE always",
       "desenvolve",
       {},
       [](TNFSe& n) {
         // With no rate and no CNAE the elements still have to appear, as 0.00 and as an empty
         // element.
         n.Servico.Valores.Aliquota = {};
         n.Servico.CodigoCnae.clear();
       },
       {"<Aliquota>0.00</Aliquota>", "<CodigoCnae></CodigoCnae>"},
       {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    // Configures everything again for each case, so the table lines of one case do not reach the
    // next.
    Preparar(Linha(c.Provedor), TpcnTipoAmbiente::taHomologacao, c.Tabela);
    TNFSe& n = CarregarNota().NFSe();
    // Runs after the fixture has filled the note, so the change of the case has the last word.
    c.Ajuste(n);
    std::string xml, alertas;
    // Asks the provider for the XML directly; no request is sent, so the server has nothing to
    // answer here.
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    for (const std::string& t : c.Tem)
      EXPECT_NE(xml.find(t), std::string::npos) << t << "\n" << xml;
    for (const std::string& t : c.NaoTem) EXPECT_EQ(xml.find(t), std::string::npos) << t;
  }
}

// Citta writes every tax situation with the code it reads it by.
TEST_F(TFamilia2x, CittaTaxSituationsReadBackAsWritten) {
  Preparar(Linha("citta"));
  // The reverse mapping is tested too: each code is written first and then read back to the same
  // situation.
  const std::vector<std::pair<TnfseSituacaoTributaria, const char*>> codigos = {
      {TnfseSituacaoTributaria::stRetencao, "1"},
      {TnfseSituacaoTributaria::stNormal, "0"},
      {TnfseSituacaoTributaria::stSubstituicao, "2"}};
  for (const auto& [situacao, codigo] : codigos) {
    SCOPED_TRACE(codigo);
    TNFSe& n = CarregarNota().NFSe();
    n.Servico.Valores.IssRetido = situacao;
    std::string xml, alertas, tratado;
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    EXPECT_NE(xml.find(std::string("<IssRetido>") + codigo + "</IssRetido>"), std::string::npos);
    // A blank note, so the values compared below can only come from the XML that was read.
    TNFSe lida;
    TtpXML tipo{};
    ASSERT_TRUE(comp.Provider()->LerXML(xml, lida, tipo, tratado, alertas)) << alertas;
    EXPECT_EQ(lida.Servico.Valores.IssRetido, situacao);
    EXPECT_EQ(lida.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  }
  bool ok = true;
  // An empty code is accepted and means no situation, with ok left true.
  EXPECT_EQ(comp.Provider()->StrToSituacaoTributaria(ok, ""), TnfseSituacaoTributaria::stNenhum);
  EXPECT_TRUE(ok);
  // An unknown code still returns a value, stRetencao, and only ok tells that it was not
  // recognised. Callers therefore have to look at ok before using the result.
  EXPECT_EQ(comp.Provider()->StrToSituacaoTributaria(ok, "3"), TnfseSituacaoTributaria::stRetencao);
  EXPECT_FALSE(ok);
}

// Adm sends nothing without its three credentials, and names only the first one missing, by
// the label the configuration shows.
TEST_F(TFamilia2x, AdmWithoutACredentialSendsNothing) {
  struct TCaso {
    std::string Usuario, Chave, Autoriz, Erro;
  };
  // The second case lacks both keys and yet expects one message, which pins the order of the
  // checks: user, then access key, then authorisation key.
  const std::vector<TCaso> casos = {
      {"", kChaveAcesso, kChaveAutoriz, "X119 Informe \"Usuário do WebService\" (provedor Adm).|"},
      {kUsuario, "", "", "X124 Informe \"Chave de acesso\" (provedor Adm).|"},
      {kUsuario, kChaveAcesso, "", "X125 Informe \"Chave de autorização\" (provedor Adm).|"},
  };
  // Called once before the loop because it fills in all three credentials; each case then
  // overwrites them.
  Preparar(Linha("adm"));
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Erro);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = c.Usuario;
    e.WSChaveAcesso = c.Chave;
    e.WSChaveAutoriz = c.Autoriz;
    // Two ways of issuing and one query, so the check is seen to cover more than the sending of
    // notes.
    for (TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmConsultarLote, TMetodo::tmGerar})
      EXPECT_EQ(Erros(Rodar(m)), c.Erro);
  }
  // Placed after the loops, it covers all nine attempts at once.
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Adm's cities give no operations' namespace: then its layout's, never an empty declaration
// (which a namespace-aware parser refuses); one the table gives wins.
TEST_F(TFamilia2x, AdmDeclaresTheOperationsNamespaceOfTheTableOrOfItsLayout) {
  struct {
    std::vector<std::string> Tabela;
    std::string NameSpace;
  } casos[] = {
      {{}, "http://nfse.abrasf.org.br"},
      {{"HomNameSpace=http://ws.adm.exemplo/nfse"}, "http://ws.adm.exemplo/nfse"},
  };
  // The first case leaves the table without a namespace for the operations and expects the
  // default; the second gives one and expects exactly that.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.NameSpace);
    Servidor().Limpar();
    Preparar(Linha("adm"), TpcnTipoAmbiente::taHomologacao, c.Tabela);
    Rodar(TMetodo::tmConsultarLote);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::TArquivoTeste f(q[0].Corpo);
    // Python's minidom resolves the prefix, so the test compares the namespace the element really
    // has and not the way it is declared. The line break is the one print adds, and 2>&1 brings a
    // parser's complaint into the failure text.
    EXPECT_EQ(teste::SaidaDoComando(
                  "python3 -c 'import sys, xml.dom.minidom as m; print(m.parse(sys.argv[1])."
                  "getElementsByTagNameNS(\"*\", \"ConsultarLoteRpsRequest\")[0].namespaceURI)' " +
                  f.Nome + " 2>&1"),
              c.NameSpace + "\n");
  }
}

// Actcon and DeISS declare their operations with the environment's NameSpace of the services
// table: without one the request would bind a prefix to no namespace, so nothing is sent and
// the operator is told what is missing (a note never left: not in doubt).
TEST_F(TFamilia2x, OperationsWithoutTheEnvironmentsNamespaceAreNotSent) {
  struct {
    const char* Linha;
    TpcnTipoAmbiente Ambiente;
    std::vector<std::string> Tabela;
    const char* Falta;
  } casos[] = {
      {"actcon201", TpcnTipoAmbiente::taHomologacao, {"HomNameSpace="}, "Homologação"},
      {"actcon202", TpcnTipoAmbiente::taHomologacao, {"HomNameSpace= "}, "Homologação"},
      {"deiss", TpcnTipoAmbiente::taProducao, {}, "Produção"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Linha);
    Servidor().Limpar();
    Preparar(Linha(c.Linha), c.Ambiente, c.Tabela);
    // One method that issues and one that queries, both of which declare the operation's
    // namespace.
    for (TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmConsultarLote}) {
      const TNFSeWebserviceResponse& r = Rodar(m);
      EXPECT_FALSE(r.Sucesso);
      EXPECT_NE(Erros(r).find(std::string("Não informado o NameSpace de ") + c.Falta +
                              ", favor entrar em contato com a Prefeitura ou Provedor."),
                std::string::npos)
          << Erros(r);
      // Tells a note that was never sent from one whose fate is unknown, so the operator can
      // correct the table and send it again.
      EXPECT_EQ(r.Envio, TEnvioNFSe::enNaoEnviado);
    }
    EXPECT_TRUE(Servidor().Requisicoes().empty());
  }
}

// The replies each provider reads in its own way.
TEST_F(TFamilia2x, RepliesReadTheProvidersWay) {
  {
    SCOPED_TRACE("AEG: each Resultado is an error line, in document order");
    Preparar(Linha("aeg"));
    // The result is escaped inside return. Its "&amp;" is escaped a second time by EscaparXml, is
    // "&amp;" again once the result is taken out, and reads as "&" in the message expected below.
    Servidor().Responder(
        "*", {TRespostaNFSe::ComEnvelope(
                 kEnvelope + "<urn:ConsultarLoteRpsResponse xmlns:urn=\"urn:x\"><return>" +
                 EscaparXml("<DocumentElement><Resultado><ResultadoCodigo>A1</ResultadoCodigo>"
                            "<ResultadoErro>Primeiro &amp; um</ResultadoErro></Resultado>"
                            "<Resultado><ResultadoCodigo>A2</ResultadoCodigo><ResultadoErro>"
                            "Segundo</ResultadoErro></Resultado></DocumentElement>") +
                 "</return></urn:ConsultarLoteRpsResponse>" + kFimEnvelope)});
    const TNFSeWebserviceResponse& r = Rodar(TMetodo::tmConsultarLote);
    // rfind with position 0 tests how the text begins, so other errors may follow these two
    // without failing the case.
    EXPECT_EQ(Erros(r).rfind("A1 Primeiro & um|A2 Segundo|", 0), 0u) << Erros(r);
    EXPECT_FALSE(r.Sucesso);
  }
  {
    SCOPED_TRACE("Actcon: the cleaned reply starts with the UTF-8 declaration");
    Preparar(Linha("actcon201"));
    // A local class that makes TratarXmlRetornado callable from the test and takes over the
    // constructors. The cleaning is tested alone, with no request sent.
    struct TActcon : TRAZeROVaZWebserviceActcon200 {
      using TRAZeROVaZWebserviceActcon200::TratarXmlRetornado;
      using TRAZeROVaZWebserviceActcon200::TRAZeROVaZWebserviceActcon200;
    } cliente(&comp, TMetodo::tmConsultarLote, Servidor().Base() + "/ws");
    const std::string limpo = cliente.TratarXmlRetornado(
        kEnvelope + "<r><outputXML>" +
        EscaparXml("<?xml version=\"1.0\"?><ConsultarLoteRpsResposta/>") + "</outputXML></r>" +
        kFimEnvelope);
    // The expected text goes from the declaration straight to <r>, the Body's child: the envelope
    // is gone, and the declaration names the encoding that the inner one left out.
    EXPECT_EQ(limpo.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>", 0), 0u) << limpo;
  }
  {
    SCOPED_TRACE("ABase: the query by RPS");
    Preparar(Linha("abase"));
    // A reply with two gaps: %ID% takes the RPS identification and %CANC% the cancellation. Each
    // case fills or empties them through comp_.
    const std::string nota =
        "<CompNfse><Nfse><InfNfse><Numero>77</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
        "%ID%</InfNfse></Nfse>%CANC%</CompNfse>";
    const std::string id = "<IdentificacaoRps><Numero>101</Numero></IdentificacaoRps>";
    struct TCaso {
      const char* Nome;
      std::string Resposta, Erros, Numero;
      int Notas;
    };
    // Named with a final underscore because comp is already the fixture's component.
    auto comp_ = [&](const std::string& i, const std::string& c) {
      return SubstituirTexto(SubstituirTexto(nota, "%ID%", i), "%CANC%", c);
    };
    // The number and the count are separate results. A note without its RPS still reports 77 but
    // is not loaded into any note of the list, while a cancellation without confirmation gives
    // neither a number nor an error.
    const std::vector<TCaso> casos = {
        {"CompNfse under the root", "<R>" + comp_(id, "") + "</R>", "", "77", 1},
        {"CompNfse in ListaNfse", "<R><ListaNfse>" + comp_(id, "") + "</ListaNfse></R>", "", "77",
         1},
        {"cancelled without a confirmation", "<R>" + comp_(id, "<NfseCancelamento/>") + "</R>", "",
         "", 0},
        {"another number, no RPS", "<R>" + comp_("", "") + "</R>", "", "77", 0},
        {"no note", "<R><ListaNfse/></R>", "X203 Não foi retornado nenhuma NFSe.|", "", 0},
    };
    for (const TCaso& c : casos) {
      SCOPED_TRACE(c.Nome);
      Servidor().Limpar();
      comp.NotasFiscais().Clear();
      // A note has to be in the list for the reply to be matched with its RPS.
      CarregarNota();
      // The short root R of the cases is replaced by the real name through the text "R>", which
      // catches both the opening and the closing tag. No other tag in a case may end in a capital
      // R.
      Servidor().Responder(
          "*", {TRespostaNFSe::ComEnvelope(
                   kEnvelope + "<x><ConsultaNfseRpsResult>" +
                   EscaparXml(SubstituirTexto(c.Resposta, "R>", "ConsultarNfseRpsResposta>")) +
                   "</ConsultaNfseRpsResult></x>" + kFimEnvelope)});
      comp.ConsultarNFSePorRps("101", "A", "1");
      const TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
      EXPECT_EQ(Erros(r), c.Erros);
      EXPECT_EQ(r.NumeroNota, c.Numero);
      int carregadas = 0;
      // Counts the notes that received an XML from the reply; the note loaded above starts without
      // one.
      for (const TNotaFiscal& n : comp.NotasFiscais()) carregadas += !n.XmlNfse().empty();
      EXPECT_EQ(carregadas, c.Notas);
    }
  }
  {
    SCOPED_TRACE("DBSeller 2.04: ErroWebServiceResposta when the ABRASF list is missing");
    Preparar(Linha("dbseller204"));
    const std::string erro =
        "<ErroWebServiceResposta><CodigoErro>E99</CodigoErro><MensagemErro>Lote inexistente"
        "</MensagemErro></ErroWebServiceResposta>";
    const std::string lista =
        "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>Da lista</Mensagem>"
        "</MensagemRetorno></ListaMensagemRetorno>";
    struct TCaso {
      const char* Nome;
      std::string Resposta, Erros;
    };
    // The provider's own error block is a fallback: when the ABRASF list is there, its message is
    // the one expected first.
    const std::vector<TCaso> casos = {
        {"its own error", erro, "E99 Lote inexistente|"},
        {"the ABRASF list first", lista + erro, "E10 Da lista|"},
        {"an empty message", SubstituirTexto(erro, "Lote inexistente", ""), ""},
    };
    for (const TCaso& c : casos) {
      SCOPED_TRACE(c.Nome);
      Servidor().Limpar();
      Servidor().Responder(
          "*", {TRespostaNFSe::ComEnvelope(
                   kEnvelope + "<e:ConsultarLoteRpsResponse xmlns:e=\"urn:x\"><return>" +
                   EscaparXml("<ConsultarLoteRpsResposta>" + c.Resposta +
                              "</ConsultarLoteRpsResposta>") +
                   "</return></e:ConsultarLoteRpsResponse>" + kFimEnvelope)});
      const TNFSeWebserviceResponse& r = Rodar(TMetodo::tmConsultarLote);
      EXPECT_EQ(Erros(r).rfind(c.Erros, 0), 0u) << Erros(r);
      // Only the cases that expect an error have to fail as well.
      if (!c.Erros.empty()) EXPECT_FALSE(r.Sucesso);
    }
  }
}

// The envelope and headers each provider sends besides its golden requests.
TEST_F(TFamilia2x, EnvironmentHeadersAndFollowUps) {
  {
    SCOPED_TRACE("ADPM: the issuer's authorisation as HTTP header");
    Preparar(Linha("adpm"));
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
    Rodar(TMetodo::tmConsultarLote);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    // The header carries the value exactly as configured, quotes and signs included, without XML
    // escaping.
    EXPECT_EQ(q[0].Cabecalho("Authorization"), kChaveAutoriz);
  }
  {
    SCOPED_TRACE("Coplan in production");
    // The golden requests are made in the test environment, so the production name is checked
    // here.
    Preparar(Linha("coplan"), TpcnTipoAmbiente::taProducao);
    // The server is shared by the blocks of this test; without this the request of the block
    // before would still be counted.
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
    Rodar(TMetodo::tmConsultarLote);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    // The space in front and the closing bracket belong to the search, so the declaration has to
    // end the tag.
    EXPECT_NE(q[0].Corpo.find(" xmlns:trib1=\"Tributario_PRODUCAO_FULL\">"), std::string::npos);
  }
  {
    SCOPED_TRACE("Desenvolve: no note query after a cancellation");
    Preparar(Linha("desenvolve"));
    // Set after Preparar, which turns it off. The provider has to leave the query out even when
    // the user asks for it.
    comp.Configuracoes().Geral().ConsultaAposCancelar = true;
    Servidor().Limpar();
    // A complete confirmation with its date, so the cancellation succeeds and a follow-up query
    // would have been due.
    Servidor().Responder(
        "*", {TRespostaNFSe::ComCorpo(
                 "<r><return>" +
                 EscaparXml("<CancelarNfseResposta><RetCancelamento><NfseCancelamento>"
                            "<Confirmacao><DataHora>2026-12-02T11:00:00</DataHora></Confirmacao>"
                            "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>") +
                 "</return></r>")});
    const TNFSeWebserviceResponse& r = Rodar(TMetodo::tmCancelarNFSe);
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    // One request in all: the cancellation itself.
    EXPECT_EQ(Servidor().Requisicoes().size(), 1u);
  }
}

// The family's road: ADPM's synchronous batch loads the note into the RPS sent and saves it.
TEST_F(TFamilia2x, SynchronousBatchEndToEnd) {
  Preparar(Linha("adpm"));
  // The reply comes from a file whose {{NUMERO}} mark is filled with 777, the number expected in
  // the note below.
  Servidor().Responder(
      "*",
      {TRespostaNFSe::ComEnvelope(SubstituirTexto(
          teste_rede::LerArquivo(kPasta + "conformidade/adpm-enviar.xml"), "{{NUMERO}}", "777"))});
  CarregarNota();
  // The mode is left to the component, which has to choose the batch by itself.
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  // Still one note: the reply was merged into the RPS that was sent and not added as a second
  // entry.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "777");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV777");
  // Looks through the whole document folder, as the test depends on the file name's ending and not
  // on the subfolder.
  bool salva = false;
  for (const auto& e : fs::recursive_directory_iterator(Servidor().Docs()))
    salva = salva || e.path().filename().string().find("-nfse.xml") != std::string::npos;
  EXPECT_TRUE(salva);
}

// Cities of the built-in services table select their provider (Actcon, ADPM, AEG, Citta and
// DeISS serve no city of the table).
TEST(ABRASF2xTabela, CitiesSelectTheirProviderThroughTheServicesTable) {
  // This test does not use the fixture, so it has to register the providers itself.
  RegistrarProvedoresABRASF2x();
  // Classe tests the concrete class through dynamic_cast, which catches a right provider code with
  // the wrong version behind it. An empty Producao means that no production address is expected
  // for the city.
  struct {
    int Municipio;
    TnfseProvedor Provedor;
    std::function<bool(IRAZeROVaZProvider*)> Classe;
    const char* Producao;
  } casos[] = {
      {4303301, TnfseProvedor::proABase,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderABase201*>(p) != nullptr; }, ""},
      {1400100, TnfseProvedor::proAdm,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderAdm201*>(p) != nullptr; },
       "https://boavista.saatri.com.br/servicos/nfse.svc?wsdl"},
      {4314407, TnfseProvedor::proAsten,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderAsten202*>(p) != nullptr; },
       "https://ws.pelotas.rs.gov.br/wsnfse/NfseWSISAPI.dll/soap/INfse"},
      {3300407, TnfseProvedor::proCoplan,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderCoplan201*>(p) != nullptr; }, ""},
      {1505502, TnfseProvedor::proDesenvolve,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderDesenvolve203*>(p) != nullptr; },
       "https://paragominas.desenvolvecidade.com.br/nfsd/IntegracaoNfsd?wsdl"},
      {4307054, TnfseProvedor::proDigifred,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderDigifred200*>(p) != nullptr; },
       "https://sim.digifred.net.br/ernestina/nfse/ws/principal"},
      {3132909, TnfseProvedor::proeReceita,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProvidereReceita202*>(p) != nullptr; },
       "https://webservice.ereceita.net.br/ws/itamogimg/wsProducao.php?wsdl"},
      {4319901, TnfseProvedor::proDBSeller,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderDBSeller204*>(p) != nullptr; },
       "https://nfse.sapiranga.rs.gov.br/webservice/index/producao?wsdl"},
      {3505500, TnfseProvedor::proRLZ,
       [](auto* p) { return dynamic_cast<TRAVeZAZaProviderRLZ203*>(p) != nullptr; }, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Municipio);
    // A new component for each city, so nothing chosen for one remains for the next.
    TRAZeROVaZ comp;
    // Without this the address compared at the end would be that of another environment.
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    // The city code is all that is given; provider and version follow from the built-in table and
    // are then used to create the provider.
    g.SetCodigoMunicipio(c.Municipio);
    EXPECT_EQ(g.Provedor(), c.Provedor);
    comp.SetProvedor(g.Provedor(), g.Versao());
    ASSERT_NE(comp.Provider(), nullptr);
    EXPECT_TRUE(c.Classe(comp.Provider().get()));
    auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionar), c.Producao);
  }
}

}  // namespace
