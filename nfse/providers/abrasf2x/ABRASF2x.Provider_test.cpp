#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/abrasf2x/ABRASF2x.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"

// The twelve ABRASF 2.0x wrappings through one table: every operation of every provider against
// the loopback service, its request byte for byte (testdata/golden), every signature through
// xmlsec1, the message through xmllint with the provider's package or the ABRASF package of
// its layout, the hostile texts and the credentials read back unchanged; then each provider's
// own rules, the family's batch end to end and the cities of the services table.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/abrasf2x/testdata/";

// The issuer's credentials: what an encoder treats apart.
const std::string kUsuario = "usuario&1";
const std::string kChaveAcesso = "Ch&ve<Acesso>9f8e";
const std::string kChaveAutoriz = "tok\"abc\"/def+ghi=";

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
  TnfseProvedor Provedor;
  const char* Nome;
  TVersaoNFSe Versao;
  const char* Arquivos;  // prefix of its golden files
  int Municipio;
  const char* Parte;  // local name of the part that carries the message ("": the Body's child)
  // The schema the message is validated with (under Schemas/NFSe), "" for none, and what the
  // message is given before: its namespace mapped to the package's, an element taken out.
  const char* Esquema;
  const char* NameSpaceMensagem;
  const char* Retirar;              // names of elements, blank-separated
  const char* Servicos;             // the operations it serves, by name; "*" for all ten
  std::vector<std::string> Tabela;  // keys of its city in the services table
};

const std::string kNsActcon201 =
    "http://nfevaladares.portalfacil.com.br/homologacao/schema/nfse_v201.xsd";
const std::string kNsActcon202 = "http://nfejf.portalfacil.com.br/nfseserv/schema/nfse_v202.xsd";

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
       {"HomNameSpace=http://www.admnotafiscal.com.br/ws"}},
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
  };
  return p;
}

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
  std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
  while (!pilha.empty()) {
    const TZUZaXmlNode* n = pilha.back();
    pilha.pop_back();
    if (n->LocalName() == ANome) return AExterno ? n->OuterXml() : n->Content();
    for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
  }
  return "";
}

// The message a request carries: the part's text, or the Body's only child.
std::string Mensagem(const TProvedor2x& p, const std::string& AEnvelope) {
  if (*p.Parte) return Elemento(AEnvelope, p.Parte);
  TZUZaXmlDocument d;
  d.LoadFromXml(AEnvelope);
  for (int i = 0; i < d.Root()->Childrens().Count(); ++i) {
    const TZUZaXmlNode& b = d.Root()->Childrens()[i];
    if (b.LocalName() == "Body" && b.Childrens().Count() == 1) return b.Childrens()[0].OuterXml();
  }
  return "";
}

// Empty when xmlsec1 verifies every signature of the message (each by its own start point), the
// references resolved through the Id of the elements that carry one.
std::string VerificarAssinaturas(const std::string& AXml, int& AQuantas) {
  static const std::regex kAssinatura("<(\\w+:)?Signature[ >]");
  static const std::regex kComId("<(?:\\w+:)?(\\w+)[^<>]*\\sId=\"");
  static const std::regex kNs("xmlns=\"([^\"]+)\"");
  AQuantas = static_cast<int>(std::distance(
      std::sregex_iterator(AXml.begin(), AXml.end(), kAssinatura), std::sregex_iterator()));
  std::smatch ns;
  const std::string uri = std::regex_search(AXml, ns, kNs) ? ns[1].str() + ":" : "";
  std::set<std::string> nos;
  for (auto i = std::sregex_iterator(AXml.begin(), AXml.end(), kComId); i != std::sregex_iterator();
       ++i)
    nos.insert(uri + (*i)[1].str());
  teste_nfse::TArquivoTeste f(AXml);
  for (int k = 1; k <= AQuantas; ++k) {
    std::vector<std::string> args = {"xmlsec1", "--verify"};
    for (const std::string& n : nos) args.insert(args.end(), {"--id-attr:Id", n});
    args.insert(args.end(),
                {"--node-xpath", "(//*[local-name()='Signature'])[" + std::to_string(k) + "]",
                 "--trusted-pem", teste_rede::Pki().P("ca.pem"), f.Nome});
    if (teste_rede::Executar(args) != 0)
      return "xmlsec1 recusou a assinatura " + std::to_string(k) + ":\n" + AXml;
  }
  return "";
}

// The message as its package reads it (see TProvedor2x), through xmllint.
std::string Validar(const TProvedor2x& p, std::string AXml) {
  if (*p.NameSpaceMensagem)
    AXml = SubstituirTexto(AXml, std::string("\"") + p.NameSpaceMensagem + "\"",
                           "\"http://www.abrasf.org.br/nfse.xsd\"");
  std::istringstream retirar(p.Retirar);
  for (std::string e; retirar >> e;)
    AXml = std::regex_replace(AXml, std::regex("<" + e + "[ >].*?</" + e + ">"), "");
  return teste_nfse::ValidarNoEsquema(AXml, kFonte + "/Schemas/NFSe/" + p.Esquema);
}

class TABRASF2xTeste : public teste_nfse::TNFSeServidorFixture,
                       public ::testing::WithParamInterface<TProvedor2x> {
 protected:
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    RegistrarProvedoresABRASF2x();
    Preparar(GetParam());
  }
  void Preparar(const TProvedor2x& p, TpcnTipoAmbiente AAmbiente = TpcnTipoAmbiente::taHomologacao,
                std::vector<std::string> ATabela = {}) {
    Servidor().Apontar(comp);
    const std::string url = Servidor().Base() + "/ws";
    std::vector<std::string>& t = comp.Configuracoes().WebServices().Params();
    t = {"[" + std::string(p.Nome) + "]",
         "ProRecepcionar=" + url,
         "HomRecepcionar=" + url,
         "[" + std::to_string(p.Municipio) + "]",
         "Nome=Cidade",
         "UF=MG",
         "Provedor=" + std::string(p.Nome),
         "Versao=" + VersaoNFSeToStr(p.Versao)};
    t.insert(t.end(), p.Tabela.begin(), p.Tabela.end());
    t.insert(t.end(), ATabela.begin(), ATabela.end());
    comp.Configuracoes().WebServices().SetAmbiente(AAmbiente);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.Emitente.WSUser = kUsuario;
    g.Emitente.WSChaveAcesso = kChaveAcesso;
    g.Emitente.WSChaveAutoriz = kChaveAutoriz;
    g.SetCodigoMunicipio(p.Municipio);
    g.ConsultaLoteAposEnvio = false;
    g.ConsultaAposCancelar = false;
    comp.Configuracoes().Arquivos().SetSalvar(true);
    comp.Aguardar = [](unsigned) {};
    comp.SetProvedor(p.Provedor, p.Versao);
    ASSERT_NE(comp.Provider(), nullptr);
    // the schemas are the test's referee; the packages of Actcon and Adm are the providers' own
    const bool proprio =
        p.Provedor == TnfseProvedor::proActcon || p.Provedor == TnfseProvedor::proAdm;
    comp.Provider()->ConfigSchemas().Validar = proprio;
    // the loopback service demands a client certificate; the request's bytes do not change
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // Note k of the ABRASF fixtures with the hostile texts.
  TNotaFiscal& CarregarNota(int k = 0) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(k, n.NFSe());
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    n.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    // the ABRASF 2 writer leaves out the intermediary's city, which 2.03 asks for
    n.NFSe().Intermediario = TDadosIntermediario();
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    return n;
  }
  const TNFSeWebserviceResponse& Rodar(TMetodo AMetodo) {
    TWebServices& w = comp.WebService();
    auto emitir = [&](TmodoEnvio modo) -> const TNFSeWebserviceResponse& {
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
      default:
        comp.NotasFiscais().Clear();
        CarregarNota();
        comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
        return w.SubstituiNFSe;
    }
  }
  TRAZeROVaZ comp;
};

// Each operation: served ones go out once, byte for byte as the golden file, signed where the
// provider signs (xmlsec1), valid for the package, hostile texts and credentials read back
// unchanged; the others fail before any call. No saved file holds a credential.
TEST_P(TABRASF2xTeste, RequestsAreGoldenSignedAndValid) {
  const TProvedor2x& p = GetParam();
  const std::string vazia =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/>"
      "</soap:Envelope>";
  int assinadas = 0;
  for (const TOperacaoTeste& o : kOperacoes) {
    SCOPED_TRACE(o.Nome);
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(vazia)});
    const TNFSeWebserviceResponse& r = Rodar(o.Metodo);
    const std::vector<teste_nfse::TRequisicaoNFSe> q = Servidor().Requisicoes();
    if (!Serve(p, o.Nome)) {
      EXPECT_TRUE(q.empty());
      EXPECT_NE(Erros(r).find("Serviço não implementado para este provedor."), std::string::npos)
          << Erros(r);
      continue;
    }
    ASSERT_EQ(q.size(), 1u) << Erros(r);
    EXPECT_EQ(Erros(r), "X201 WebService retornou um XML vazio.|");
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/" + p.Arquivos + "-" + o.Nome + ".txt");
    const std::string m = Mensagem(p, q[0].Corpo);
    ASSERT_FALSE(m.empty()) << q[0].Corpo;
    int n = 0;
    EXPECT_EQ(VerificarAssinaturas(m, n), "");
    assinadas += n;
    // AEG's range query goes as ConsultarNfsePorFaixaEnvio, an element of its own
    const bool proprio =
        p.Provedor == TnfseProvedor::proAEG && o.Metodo == TMetodo::tmConsultarNFSePorFaixa;
    if (*p.Esquema && !proprio) EXPECT_EQ(Validar(p, m), "");
    for (const char* hostil : {"RazaoSocial", "Discriminacao", "MotivoCancelamento"}) {
      if (m.find(hostil) == std::string::npos) continue;
      SCOPED_TRACE(hostil);
      EXPECT_EQ(Elemento(m, hostil), teste_nfse::kTextoHostil);
    }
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
  for (const auto& e : fs::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    for (const std::string& s : {kChaveAcesso, kChaveAutoriz, EscaparXml(kChaveAcesso),
                                 EscaparXml(kChaveAutoriz), CodificarEntidadesXML(kChaveAutoriz)})
      EXPECT_EQ(t.find(s), std::string::npos) << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Familia, TABRASF2xTeste, ::testing::ValuesIn(Provedores()),
                         [](const auto& i) { return std::string(i.param.Arquivos); });

}  // namespace
