#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/abrasfv1classicos/Classicos.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"

// ISSSalvador, ISSSJP, Lexsom, MetropolisWeb, SpeedGov and Tinus against the loopback service:
// every operation's request byte for byte (testdata/golden), every signed message through
// xmlsec1 and SpeedGov's through xmllint with its package (the other five have no package at
// hand), and each provider's own edge cases. None of the six is in the services table.

namespace {

using teste_nfse::TRespostaNFSe;

const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/abrasfv1classicos/testdata/";
const std::string kEsquemasSpeedGov =
    std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/SpeedGov/1.00/";

struct TProvedor {
  TnfseProvedor Provedor;
  const char* Nome;
  const char* Arquivos;   // prefix of its reply files and golden requests
  const char* Parte;      // the element holding the message
  const char* Cabecalho;  // the element holding the header, or ""
  bool Cancela;
};
const TProvedor kProvedores[] = {
    {TnfseProvedor::proISSSalvador, "ISSSalvador", "salvador", "loteXML", "", false},
    {TnfseProvedor::proISSSJP, "ISSSJP", "sjp", "arg1", "arg0", true},
    {TnfseProvedor::proLexsom, "Lexsom", "lexsom", "xml", "", true},
    {TnfseProvedor::proMetropolisWeb, "MetropolisWeb", "metropolis", "nfseDadosMsg", "nfseCabecMsg",
     true},
    {TnfseProvedor::proSpeedGov, "SpeedGov", "speedgov", "parameters", "header", true},
    {TnfseProvedor::proTinus, "Tinus", "tinus", "", "", true},
};

std::string Resposta(const TProvedor& p, const std::string& nome) {
  return teste_rede::LerArquivo(kPasta + "respostas/" + p.Arquivos + "-" + nome + ".xml");
}

const TZUZaXmlNode* Achar(const TZUZaXmlNode* n, const std::string& ANome) {
  if (n->LocalName() == ANome || n->Name() == ANome) return n;
  for (int i = 0; i < n->Childrens().Count(); ++i)
    if (const TZUZaXmlNode* r = Achar(&n->Childrens()[i], ANome)) return r;
  return nullptr;
}
// The text of the first element of that local name, as libxml2 reads it.
std::string Parte(const std::string& AXml, const std::string& ANome) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  const TZUZaXmlNode* n = Achar(d.Root(), ANome);
  return n ? n->Content() : "";
}
// The message as it stands in the body: Tinus' operation element holds it as markup.
std::string Mensagem(const TProvedor& p, const std::string& ACorpo) {
  TZUZaXmlDocument d;
  d.LoadFromXml(ACorpo);
  if (p.Provedor != TnfseProvedor::proLexsom && *p.Parte) {
    const std::string m = Parte(ACorpo, p.Parte);
    return m.empty() ? Parte(ACorpo, "consultaxml") : m;  // Salvador's queries
  }
  const TZUZaXmlNode* n = Achar(d.Root(), *p.Parte ? p.Parte : "Body");
  if (n && !*p.Parte && n->Childrens().Count()) n = &n->Childrens()[0];  // Tinus' operation
  return n && n->Childrens().Count() ? n->Childrens()[0].OuterXml() : "";
}

// Every signature of the text verifies, the references resolved through Id, id or ID.
std::string Assinatura(const std::string& AXml, const std::vector<std::string>& ANos) {
  teste_nfse::TArquivoTeste f(AXml);
  std::vector<std::string> args = {"xmlsec1", "--verify"};
  for (const std::string& n : ANos)
    for (const char* a : {"--id-attr:Id", "--id-attr:id", "--id-attr:ID"}) {
      args.push_back(a);
      args.push_back(n);
    }
  args.insert(args.end(), {"--trusted-pem", teste_rede::Pki().P("ca.pem"), f.Nome});
  return teste_rede::Executar(args) == 0 ? "" : "xmlsec1 recusou:\n" + AXml;
}

class TClassicosTeste : public teste_nfse::TNFSeServidorFixture,
                        public ::testing::WithParamInterface<TProvedor> {
 protected:
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    RegistrarProvedoresABRASFv1Classicos();
    Preparar(GetParam(), TVersaoNFSe::ve100);
  }
  void Preparar(const TProvedor& p, TVersaoNFSe AVersao) {
    Servidor().Apontar(comp);
    const std::string url = Servidor().Base() + "/ws";
    comp.Configuracoes().WebServices().Params() = {"[" + std::string(p.Nome) + "]",
                                                   "ProRecepcionar=" + url,
                                                   "HomRecepcionar=" + url,
                                                   "[2927408]",
                                                   "Nome=Cidade",
                                                   "UF=BA",
                                                   "Provedor=" + std::string(p.Nome)};
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.SetCodigoMunicipio(2927408);
    g.SetSalvar(false);
    g.ConsultaLoteAposEnvio = false;
    g.ConsultaAposCancelar = false;
    comp.Configuracoes().WebServices().SetSalvar(false);
    comp.Configuracoes().Arquivos().SetSalvar(true);
    comp.Aguardar = [](unsigned) {};
    comp.SetProvedor(p.Provedor, AVersao);
    // the package SpeedGov's requests are validated with; the others have none at hand
    if (p.Provedor != TnfseProvedor::proSpeedGov) comp.Provider()->ConfigSchemas().Validar = false;
    // the loopback service asks every client for its certificate
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  void CarregarNota(int k = 0) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(k, n.NFSe());
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    n.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  }
  // Runs one service against the reply file; the response of the service.
  const TNFSeWebserviceResponse& Executar(const std::string& AServico) {
    const TProvedor& p = GetParam();
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(p, AServico))});
    if (AServico == "enviar") {
      comp.NotasFiscais().Clear();
      CarregarNota();
      comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
      return comp.WebService().Emite;
    }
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
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    comp.CancelarNFSe(ic);
    return comp.WebService().CancelaNFSe;
  }
  TRAZeROVaZ comp;
};

// Each service: the request byte for byte, signatures through xmlsec1, SpeedGov's message
// through xmllint, the hostile texts read back unchanged, the reply read.
TEST_P(TClassicosTeste, RequestsAreGoldenSignedAndValid) {
  const TProvedor& p = GetParam();
  const TConfigAssinar& a = comp.Provider()->ConfigAssinar();
  const TConfigSchemas& e = comp.Provider()->ConfigSchemas();
  struct TCaso {
    const char* Nome;
    bool Assinado;
    std::string Esquema;
    std::vector<std::string> Nos;
  };
  const std::vector<TCaso> casos = {
      {"enviar", a.LoteRps || a.Rps, e.Recepcionar, {"LoteRps", "InfRps"}},
      {"situacao", a.ConsultarSituacao, e.ConsultarSituacao, {"ConsultarSituacaoLoteRpsEnvio"}},
      {"lote", a.ConsultarLote, e.ConsultarLote, {"ConsultarLoteRpsEnvio"}},
      {"rps", a.ConsultarNFSeRps, e.ConsultarNFSeRps, {"ConsultarNfseRpsEnvio"}},
      {"nfse", a.ConsultarNFSe, e.ConsultarNFSe, {"ConsultarNfseEnvio"}},
      {"cancelar", a.CancelarNFSe, e.CancelarNFSe, {"InfPedidoCancelamento"}},
  };
  for (const TCaso& c : casos) {
    const std::string nome = c.Nome;
    if (nome == "cancelar" && !p.Cancela) continue;
    SCOPED_TRACE(nome);
    const TNFSeWebserviceResponse& r = Executar(nome);
    EXPECT_TRUE(r.Sucesso) << Erros(r) << r.ArquivoRetorno;
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/" + p.Arquivos + "-" + nome + ".txt");
    const std::string mensagem = Mensagem(p, q[0].Corpo);
    ASSERT_FALSE(mensagem.empty()) << q[0].Corpo;
    if (c.Assinado) {
      EXPECT_NE(mensagem.find("<Signature"), std::string::npos) << mensagem;
      EXPECT_EQ(Assinatura(mensagem, c.Nos), "");
    }
    if (p.Provedor == TnfseProvedor::proSpeedGov)
      EXPECT_EQ(teste_nfse::ValidarNoEsquema(mensagem, kEsquemasSpeedGov + c.Esquema), "");
    if (nome == "enviar") {
      EXPECT_EQ(Parte(mensagem, "RazaoSocial"), teste_nfse::kTextoHostil);
      EXPECT_EQ(Parte(mensagem, "Discriminacao"), teste_nfse::kTextoHostil);
      EXPECT_EQ(comp.WebService().Emite.Protocolo, "PROT123");
      if (*p.Cabecalho)
        EXPECT_EQ(Parte(q[0].Corpo, p.Cabecalho), comp.Provider()->ConfigMsgDados().DadosCabecalho);
    }
    if (nome == "situacao") EXPECT_EQ(comp.WebService().ConsultaSituacao.Situacao, "4");
    if (nome == "lote" || nome == "rps" || nome == "nfse")
      EXPECT_GE(comp.NotasFiscais().Count(), 1);
  }
}

// What the services do not offer fails before any call: SpeedGov's and ISSSJP's by the schema
// "***", Salvador's cancellation with the component back to idle.
TEST_P(TClassicosTeste, ServicesNotOfferedFailBeforeAnyCall) {
  const TProvedor& p = GetParam();
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(Resposta(p, "nfse"))});
  comp.ConsultarNFSePorFaixa("1", "2");
  EXPECT_NE(Erros(comp.WebService().ConsultaNFSe).find("X001"), std::string::npos);
  if (!p.Cancela) {
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    comp.CancelarNFSe(ic);
    EXPECT_EQ(Erros(comp.WebService().CancelaNFSe),
              "X001 Serviço não implementado pelo Provedor.|");
    EXPECT_EQ(comp.Status(), TStatusRAVeZAZa::stNFSeIdle);
  }
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

INSTANTIATE_TEST_SUITE_P(Provedor, TClassicosTeste, ::testing::ValuesIn(kProvedores),
                         [](const auto& i) { return std::string(i.param.Nome); });

// --- each provider's own edge cases ---------------------------------------------------------

class TClassicosCasos : public TClassicosTeste {};

// Salvador: the RPS identifier of a number with other characters, whole amounts without
// decimals, the reception date read in day/month/year.
TEST_P(TClassicosCasos, SalvadorIdentifierAmountsAndDate) {
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.IdentificacaoRps.Numero = "A-45/7";
  n.Servico.Valores.ValorServicos = TDecimal::FromString("150");
  std::string xml, alertas;
  ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("id=\"rps457\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ValorServicos>150</ValorServicos>"), std::string::npos) << xml;

  Executar("enviar");
  EXPECT_EQ(comp.WebService().Emite.Data, TDateTime::EncodeDate(2026, 12, 1));
}

INSTANTIATE_TEST_SUITE_P(Salvador, TClassicosCasos, ::testing::Values(kProvedores[0]),
                         [](const auto& i) { return std::string(i.param.Nome); });

class TTinusTeste : public TClassicosTeste {};

// Tinus per version and environment: 1.00 in homologation names the homologation host in the
// message and "Arg" for its document element, the SOAPAction the production host; 1.02 the
// ABRASF 2 namespace with "Id". The signature verifies on what is sent.
TEST_P(TTinusTeste, VersionsAndEnvironments) {
  const TProvedor& p = GetParam();
  struct TCaso {
    TVersaoNFSe Versao;
    TpcnTipoAmbiente Ambiente;
    const char* Raiz;
    std::string NameSpace, Acao;
    const char* Id;
  };
  const std::string n1 = classicos::kTinusProducao, n2 = classicos::kTinusHomologacao;
  const std::string v2 = "http://www.abrasf.org.br/nfse.xsd";
  const std::vector<TCaso> casos = {
      {TVersaoNFSe::ve100, TpcnTipoAmbiente::taHomologacao, "Arg", n2, n1, "id"},
      {TVersaoNFSe::ve100, TpcnTipoAmbiente::taProducao, "Arg", n1, n1, "id"},
      {TVersaoNFSe::ve101, TpcnTipoAmbiente::taHomologacao, "EnviarLoteRpsEnvio", n2, n1, "id"},
      {TVersaoNFSe::ve102, TpcnTipoAmbiente::taHomologacao, "EnviarLoteRpsEnvio", v2, v2, "Id"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(VersaoNFSeToStr(c.Versao) +
                 (c.Ambiente == TpcnTipoAmbiente::taProducao ? " pro" : " hom"));
    Preparar(p, c.Versao);
    comp.Configuracoes().WebServices().SetAmbiente(c.Ambiente);
    const TNFSeWebserviceResponse& r = Executar("enviar");
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 1u);
    const std::string m = Mensagem(p, q[0].Corpo);
    EXPECT_EQ(m.rfind("<" + std::string(c.Raiz) + " xmlns=\"" + c.NameSpace + "\">", 0), 0u) << m;
    EXPECT_NE(m.find("<LoteRps " + std::string(c.Id) + "=\""), std::string::npos) << m;
    EXPECT_NE(q[0].Corpo.find("xmlns:tin=\"" + c.NameSpace + "\""), std::string::npos);
    std::string acao;
    for (const auto& [k, v] : q[0].Cabecalhos)
      if (TextoIgualSemCaixa(k, "SOAPAction")) acao = v;
    EXPECT_EQ(acao, c.Acao + "/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps");
    EXPECT_EQ(Assinatura(m, {"LoteRps", "InfRps"}), "");
  }
  // the rate always for an optant, else only when filled
  for (TnfseSimNao optante : {TnfseSimNao::snSim, TnfseSimNao::snNao}) {
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.OptanteSimplesNacional = optante;
    n.Servico.Valores.Aliquota = TDecimal();
    std::string xml, alertas;
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("<Aliquota>") != std::string::npos, optante == TnfseSimNao::snSim) << xml;
  }
}

INSTANTIATE_TEST_SUITE_P(Tinus, TTinusTeste, ::testing::Values(kProvedores[5]),
                         [](const auto& i) { return std::string(i.param.Nome); });

}  // namespace
