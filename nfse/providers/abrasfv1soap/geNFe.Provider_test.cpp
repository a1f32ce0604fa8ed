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
        "*", {teste_variantes::Envolver(
                 v,
                 teste_variantes::Resposta(v.Provedor == TnfseProvedor::proBHISS && nome == "nfse"
                                               ? "nfse-faixa"
                                               : s.Resposta),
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

}  // namespace
