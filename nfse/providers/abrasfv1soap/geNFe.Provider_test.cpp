#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv1soap/testsupport/VariantesTeste.h"

// The eleven ABRASF 1.00 SOAP variants through one table: every service's request byte for byte
// (golden files in testdata/golden), each signed message through xmlsec1, each message through
// xmllint with its package (the provider's own, else the ABRASF 1.00 one of its namespace), the
// hostile texts read back unchanged, and the services table selecting the providers it names.

namespace {

using teste_variantes::TEnvolucro;
using teste_variantes::TVariantesTeste;
using teste_variantes::TVarianteTeste;
using teste_variantes::Variantes;

const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";
// One service of the table: what runs it, the canned answer, the names the wrappings use.
struct TServico {
  const char* Nome;
  const char* Resposta;
  const char* Resultado;  // .NET result element (without "Result")
  const char* FISSLex;    // FISSLex's reply element
  const char* ParteFISSLex;
  const char* Documento;  // the message's document element
};
const TServico kServicos[] = {
    {"lote", "enviar", "RecepcionarLoteRps", "Enviarloterpsresposta", "fiss:Enviarloterpsenvio",
     "EnviarLoteRpsEnvio"},
    {"situacao", "situacao4", "ConsultarSituacaoLoteRps", "Consultarsituacaoloterpsresposta",
     "fiss:Consultarsituacaoloterpsenvio", "ConsultarSituacaoLoteRpsEnvio"},
    {"consulta-lote", "lote", "ConsultarLoteRps", "Consultarloterpsresposta",
     "fiss:Consultarloterpsenvio", "ConsultarLoteRpsEnvio"},
    {"por-rps", "rps", "ConsultarNfsePorRps", "Consultarnfserpsresposta",
     "fiss:Consultarnfserpsenvio", "ConsultarNfseRpsEnvio"},
    {"nfse", "nfse", "ConsultarNfse", "Consultarnfseresposta", "fiss:Consultarnfseenvio",
     "ConsultarNfseEnvio"},
    {"cancelar", "cancelar", "CancelarNfse", "Cancelarnfseresposta", "fiss:Cancelarnfseenvio",
     "CancelarNfseEnvio"},
    {"gerar", "gerar", "GerarNfse", "", "", "GerarNfseEnvio"},
};

class TVariantesTabela : public TVariantesTeste,
                         public ::testing::WithParamInterface<TVarianteTeste> {
 protected:
  void SetUp() override {
    TVariantesTeste::SetUp();
    Preparar(GetParam());
  }
  // Runs the service; its reply object.
  const TNFSeWebserviceResponse& Rodar(const std::string& ANome) {
    TWebServices& w = comp.WebService();
    if (ANome == "lote" || ANome == "gerar") {
      comp.NotasFiscais().Clear();
      CarregarNota();
      comp.Emitir("1", ANome == "lote" ? TmodoEnvio::meLoteAssincrono : TmodoEnvio::meUnitario,
                  false);
      return w.Emite;
    }
    if (ANome == "situacao") {
      comp.ConsultarSituacao("PROT123");
      return w.ConsultaSituacao;
    }
    if (ANome == "consulta-lote") {
      comp.ConsultarLoteRps("PROT123");
      return w.ConsultaLoteRps;
    }
    if (ANome == "por-rps") {
      comp.ConsultarNFSePorRps("101", "A", "1");
      return w.ConsultaNFSeporRps;
    }
    if (ANome == "nfse") {
      comp.ConsultarNFSePorNumero("123");
      return w.ConsultaNFSe;
    }
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    comp.CancelarNFSe(ic);
    return w.CancelaNFSe;
  }
  bool Assinado(const std::string& ANome) {
    const TConfigAssinar& a = comp.Provider()->ConfigAssinar();
    if (ANome == "lote") return a.LoteRps || a.Rps;
    if (ANome == "situacao") return a.ConsultarSituacao;
    if (ANome == "consulta-lote") return a.ConsultarLote;
    if (ANome == "por-rps") return a.ConsultarNFSeRps;
    if (ANome == "nfse") return a.ConsultarNFSe;
    if (ANome == "cancelar") return a.CancelarNFSe;
    return a.LoteGerarNFSe || a.RpsGerarNFSe;
  }
};

TEST_P(TVariantesTabela, RequestsAreGoldenSignedAndValid) {
  const TVarianteTeste& v = GetParam();
  const bool fisslex = v.Provedor == TnfseProvedor::proFISSLex;
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  for (const TServico& s : kServicos) {
    const std::string nome = s.Nome;
    if (nome == "gerar" && v.Provedor != TnfseProvedor::proBHISS) continue;
    SCOPED_TRACE(nome);
    Servidor().Limpar();
    Servidor().Responder(
        "*",
        {teste_variantes::Envolver(
            v,
            // a query by number is answered with the note of that number
            teste_variantes::Resposta(
                v.Provedor == TnfseProvedor::proBHISS && nome == "nfse" ? "nfse-faixa" : s.Resposta,
                nome == "nfse" ? "123" : "777"),
            fisslex ? s.FISSLex : s.Resultado)});
    const TNFSeWebserviceResponse& r = Rodar(nome);
    EXPECT_TRUE(r.Sucesso) << teste_nfse::TNFSeServidorFixture::Erros(r);
    // a cancellation may be followed by the query of the note
    const std::vector<teste_nfse::TRequisicaoNFSe> q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), nome == "cancelar" ? q.size() : 1u);
    ASSERT_FALSE(q.empty());
    // the service's own address (DBSeller's namespace) without the port of this run
    teste_nfse::TRequisicaoNFSe pedido = q[0];
    pedido.Corpo = SubstituirTexto(pedido.Corpo, Servidor().Base(), "https://127.0.0.1:PORTA");
    teste_nfse::ConferirGolden(
        pedido, teste_variantes::kPasta + "golden/" + v.Arquivos + "-" + nome + ".txt");
    // FISSLex's queries carry their message's content, not a document
    if (fisslex && nome != "lote" && nome != "cancelar") continue;
    const std::string mensagem =
        teste_variantes::Mensagem(q[0].Corpo, fisslex ? s.ParteFISSLex : v.ParteEnvio);
    ASSERT_FALSE(mensagem.empty()) << q[0].Corpo;
    if (*v.Esquema)
      EXPECT_EQ(teste_nfse::ValidarNoEsquema(mensagem, kEsquemas + v.Esquema), "") << mensagem;
    if (Assinado(nome)) {
      EXPECT_NE(mensagem.find("<Signature"), std::string::npos) << mensagem;
      const std::string id = comp.Provider()->ConfigGeral().Identificador;
      EXPECT_EQ(teste_variantes::VerificarAssinatura(mensagem, id.empty() ? "Id" : id), "");
    } else {
      EXPECT_EQ(mensagem.find("<Signature"), std::string::npos) << mensagem;
    }
    if (nome == "lote" || nome == "gerar") {
      TZUZaXmlDocument d;
      d.LoadFromXml(mensagem);
      EXPECT_EQ(teste_variantes::Procurar(d.Root(), "RazaoSocial")->Content(),
                teste_nfse::kTextoHostil);
      EXPECT_EQ(teste_variantes::Procurar(d.Root(), "Discriminacao")->Content(),
                teste_nfse::kTextoHostil);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variantes, TVariantesTabela, ::testing::ValuesIn(Variantes()),
                         [](const auto& i) { return std::string(i.param.Nome); });

using teste_nfse::TRespostaNFSe;
using teste_variantes::Envolver;
using teste_variantes::Resposta;
using teste_variantes::Variante;

class TgeNFeFamilia : public TVariantesTeste {};

// The family's road over HTTPS (ISSNatal): the batch goes, the status is asked until it is
// processed, the batch query loads the note into the RPS sent and saves it as "-nfse.xml".
TEST_F(TgeNFeFamilia, AsynchronousBatchEndToEnd) {
  const TVarianteTeste& v = Variante(TnfseProvedor::proISSNatal);
  Preparar(v);
  Servidor().Responder("RecepcionarLoteRpsRequest", {Envolver(v, Resposta("enviar"))});
  Servidor().Responder("ConsultarSituacaoLoteRpsRequest",
                       {Envolver(v, Resposta("situacao2")), Envolver(v, Resposta("situacao4"))});
  Servidor().Responder("ConsultarLoteRpsRequest", {Envolver(v, Resposta("lote"))});
  comp.Configuracoes().WebServices().SetTentativas(5);
  CarregarNota();
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "PROT123");
  EXPECT_EQ(Servidor().Requisicoes("ConsultarSituacaoLoteRpsRequest").size(), 2u);
  const TNFSeConsultaLoteRpsResponse& lote = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(lote.Sucesso) << Erros(lote);
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "777");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV777");
  EXPECT_FALSE(Arquivos("777-nfse.xml").empty());
  // the header states version "1" in both of its fields
  EXPECT_EQ(comp.Provider()->ConfigMsgDados().DadosCabecalho,
            "<cabecalho versao=\"1\" xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
            "<versaoDados>1</versaoDados></cabecalho>");
}

// Horus takes "teste" in homologation whatever the city says, the city's alias in production,
// and without one refuses the call instead of calling a host that begins with ".".
TEST_F(TgeNFeFamilia, HorusAliasOfTheCity) {
  TVarianteTeste v = Variante(TnfseProvedor::proHorus);
  struct {
    const char* Params;
    TpcnTipoAmbiente Ambiente;
    const char* Servico;  // empty: refused
  } casos[] = {
      {"Params=AliasCidade:cidade", TpcnTipoAmbiente::taHomologacao,
       "http://teste.horusnfse.com.br/service?wsdl"},
      {"Params=AliasCidade:cidade", TpcnTipoAmbiente::taProducao,
       "http://cidade.horusnfse.com.br/service?wsdl"},
      {"", TpcnTipoAmbiente::taProducao, ""},
      {"Params=AliasCidade:a\"b/c", TpcnTipoAmbiente::taProducao, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Params) + " " + std::to_string(static_cast<int>(c.Ambiente)));
    v.Params = c.Params;
    Servidor().Limpar();
    Servidor().Responder("*", {Envolver(v, Resposta("situacao4"))});
    Preparar(v);
    comp.Configuracoes().WebServices().SetAmbiente(c.Ambiente);
    comp.ConsultarSituacao("PROT123");
    const auto q = Servidor().Requisicoes();
    if (!*c.Servico) {
      EXPECT_TRUE(q.empty());
      EXPECT_EQ(Erros(comp.WebService().ConsultaSituacao),
                *c.Params ? "X999 Erro de Conexão: Parâmetro AliasCidade inválido para o "
                            "município: \"a\"b/c\" não é um nome de servidor.|"
                          : "X999 Erro de Conexão: Parâmetro AliasCidade não informado para o "
                            "município: o endereço do serviço Horus não pode ser montado.|");
      continue;
    }
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Cabecalho("SOAPAction"),
              std::string(c.Servico) + "#ConsultarSituacaoLoteRpsEnvio");
    EXPECT_NE(q[0].Corpo.find("xmlns:ser=\"" + std::string(c.Servico) + "\""), std::string::npos);
  }
}

// ISSIntel reads the items again with lower-case names: one line per pass; without the list
// the second pass adds nothing; an "&" of a message stays one "&".
TEST_F(TgeNFeFamilia, ISSIntelLowerCaseMessages) {
  const TVarianteTeste& v = Variante(TnfseProvedor::proISSIntel);
  Preparar(v);
  Servidor().Responder("*", {Envolver(v, Resposta("issintel-mensagens"))});
  comp.ConsultarSituacao("PROT123");
  const TNFSeConsultaSituacaoResponse& r = comp.WebService().ConsultaSituacao;
  EXPECT_EQ(Erros(r), "E1 Primeira & única|e2 segunda|");
  ASSERT_EQ(r.Erros.Count(), 2);
  EXPECT_EQ(r.Erros[1].Correcao, "corrija");
  EXPECT_FALSE(r.Sucesso);
  Servidor().Limpar();
  Servidor().Responder("*", {Envolver(v, Resposta("issintel-sem-lista"))});
  comp.ConsultarSituacao("PROT123");
  EXPECT_EQ(Erros(comp.WebService().ConsultaSituacao), "");
  EXPECT_EQ(comp.WebService().ConsultaSituacao.Situacao, "4");
}

// Item codes as each writer formats them, rates as fractions; ISSIntel writes the rate of a
// Simples Nacional optant even when it is not filled.
TEST_F(TgeNFeFamilia, WritersFormatItemsAndRates) {
  struct {
    TnfseProvedor Provedor;
    const char* Item;
  } casos[] = {{TnfseProvedor::proISSCuritiba, "<ItemListaServico>0105<"},
               {TnfseProvedor::proISSIntel, "<ItemListaServico>1.05<"},
               {TnfseProvedor::proBHISS, "<ItemListaServico>1.05<"},
               {TnfseProvedor::proGovBR, "<ItemListaServico>01.05<"}};
  for (const auto& c : casos) {
    const TVarianteTeste& v = Variante(c.Provedor);
    SCOPED_TRACE(v.Nome);
    Preparar(v);
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    std::string xml, alertas;
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    EXPECT_NE(xml.find(c.Item), std::string::npos) << xml;
    if (c.Provedor != TnfseProvedor::proGovBR)
      EXPECT_NE(xml.find("<Aliquota>0.0500</Aliquota>"), std::string::npos) << xml;
    if (c.Provedor != TnfseProvedor::proISSIntel) continue;
    for (TnfseSimNao optante : {TnfseSimNao::snSim, TnfseSimNao::snNao}) {
      n.OptanteSimplesNacional = optante;
      n.Servico.Valores.Aliquota = TDecimal();
      ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<Aliquota>") != std::string::npos, optante == TnfseSimNao::snSim);
    }
  }
}

// The cities of the services table select their provider, class and addresses.
TEST(geNFeTabela, CitiesSelectTheirProviderThroughTheServicesTable) {
  RegistrarProvedoresBHISS();
  RegistrarProvedoresgeNFe();
  struct {
    int Municipio;
    TnfseProvedor Provedor;
    const char* Homologacao;
  } casos[] = {
      {3106200, TnfseProvedor::proBHISS, "https://bhisshomologa.pbh.gov.br:443/bhiss-ws/nfse"},
      {4106902, TnfseProvedor::proISSCuritiba,
       "https://piloto-iss.curitiba.pr.gov.br/nfse_ws/NfseWs.asmx?wsdl"},
      {2408102, TnfseProvedor::proISSNatal,
       "https://wsnfsev1homologacao.natal.rn.gov.br:8443/axis2/services/NfseWSServiceV1?wsdl"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Municipio);
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.SetCodigoMunicipio(c.Municipio);
    EXPECT_EQ(g.Provedor(), c.Provedor);
    comp.SetProvedor(g.Provedor(), g.Versao());
    auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
    ASSERT_NE(p, nullptr);
    const bool classe = c.Provedor == TnfseProvedor::proBHISS
                            ? dynamic_cast<TRAVeZAZaProviderBHISS*>(p) != nullptr
                        : c.Provedor == TnfseProvedor::proISSCuritiba
                            ? dynamic_cast<TRAVeZAZaProviderISSCuritiba*>(p) != nullptr
                            : dynamic_cast<TRAVeZAZaProviderISSNatal*>(p) != nullptr;
    EXPECT_TRUE(classe);
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionar), c.Homologacao);
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmCancelarNFSe), c.Homologacao);
  }
}

}  // namespace
