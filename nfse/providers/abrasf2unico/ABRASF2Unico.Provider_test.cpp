#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"

// The eleven providers of this folder through one table: every operation against the loopback
// service, its request byte for byte (testdata/golden), its signatures through xmlsec1, its
// message through xmllint where a package fits (ISSJoinville's and MegaSoft's own, the ABRASF
// 2.01 and 2.02 ones for the providers that speak them; Libre, Mitra and the 2.00 layouts have
// none: the golden files hold their requests), the hostile texts read back; then each
// provider's own rules, the family's batch end to end and the cities of the services table.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::Acao;
using teste_provedor::Em;
using teste_provedor::Parte;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/abrasf2unico/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kGolden = kPasta + "golden/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";
const std::string kAbrasf = "http://www.abrasf.org.br/nfse.xsd";

using teste_provedor::TOp;
constexpr const auto& kOps = teste_provedor::kOpsAbrasf2;

// One provider as this table sees it.
struct TProvedorUnico {
  TAlvo Alvo;
  std::string Servicos;                             // the operations it serves, "*": every one
  std::function<std::string(const TOp&)> Elemento;  // the body's first element for an operation
  std::string Parte;                // the element of the message; empty: the body's first element
  std::string Esquema;              // under Schemas/NFSe; empty: none fits
  std::string NsMensagem;           // the messages' namespace (of the signed elements' Ids)
  std::string Assinados;            // the operations whose message is signed
  std::vector<std::string> Tabela;  // keys of its city in the services table
};

std::string Comum(const TOp& o) { return o.Op; }
std::string ComRequest(const TOp& o) { return std::string(o.Op) + "Request"; }
// ISSDigital and ISSVitoria name the range query ConsultarNfseFaixa.
std::string Faixa(const TOp& o) {
  return std::string(o.Nome) == "faixa" ? "ConsultarNfseFaixa" : o.Op;
}

const std::vector<TProvedorUnico>& Provedores() {
  const std::string todos =
      "lote sincrono gerar consulta-lote por-rps faixa prestado tomado cancelar";
  static const std::vector<TProvedorUnico> p = {
      {{TnfseProvedor::proISSJoinville, TVersaoNFSe::ve204, "ISSJoinville", "issjoinville",
        4209102},
       "lote consulta-lote por-rps cancelar",
       [](const TOp& o) {
         const std::string n = o.Nome;
         return n == "lote"            ? "EnviarLoteRpsEnvio"
                : n == "consulta-lote" ? "ConsultarLoteRpsEnvio"
                : n == "por-rps"       ? "ConsultarNfseRpsEnvio"
                                       : "CancelarNfseEnvio";
       },
       "",
       "",  // its package has no target namespace: validated apart
       issjoinville::kNameSpaceHomologacao,
       "lote cancelar",
       {}},
      {{TnfseProvedor::proLibre, TVersaoNFSe::ve204, "Libre", "libre", 3167202},
       "lote consulta-lote por-rps faixa prestado tomado cancelar",
       Comum,
       "xml",
       "",
       libre::kNameSpace,
       "",
       {"HomNameSpace=http://nfse.libre.exemplo/ws"}},
      {{TnfseProvedor::proISSCamacari, TVersaoNFSe::ve201, "ISSCamacari", "isscamacari", 2905701},
       todos,
       ComRequest,
       "nfseDadosMsg",
       "abrasf_v2.01/nfse_v2_01.xsd",
       kAbrasf,
       "lote sincrono gerar cancelar",
       {}},
      {{TnfseProvedor::proISSPortoVelho, TVersaoNFSe::ve200, "ISSPortoVelho", "issportovelho",
        1100205},
       todos,
       ComRequest,
       "nfseDadosMsg",
       "",
       kAbrasf,
       "lote sincrono gerar cancelar",
       {}},
      {{TnfseProvedor::proMegaSoft, TVersaoNFSe::ve202, "MegaSoft", "megasoft", 5206503},
       "gerar por-rps",
       ComRequest,
       "nfseDadosMsg",
       "MegaSoft/2.00/nfse_v01.xsd",
       megasoft::kNameSpace,
       "gerar",
       {}},
      {{TnfseProvedor::proMitra, TVersaoNFSe::ve200, "Mitra", "mitra", 3550308},
       todos,
       ComRequest,
       "nfseDadosMsg",
       "",
       mitra::kNameSpace,
       "",
       {}},
      {{TnfseProvedor::proModernizacaoPublica, TVersaoNFSe::ve202, "ModernizacaoPublica",
        "modernizacaopublica", 2910727},
       todos,
       Comum,
       "Nfsedadosmsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       kAbrasf,
       "lote sincrono gerar cancelar",
       {}},
      {{TnfseProvedor::proISSDigital, TVersaoNFSe::ve200, "ISSDigital", "issdigital", 3550308},
       todos,
       Faixa,
       "xml",
       "",
       kAbrasf,
       "",
       {}},
      {{TnfseProvedor::proISSe, TVersaoNFSe::ve201, "ISSe", "isse", 3550308},
       todos,
       [](const TOp& o) {
         const std::string n = o.Nome;
         return n == "lote"       ? std::string("EnviarLoteRps")
                : n == "sincrono" ? std::string("EnviarLoteRpsSincrono")
                : n == "faixa"    ? std::string("ConsultarNfseFaixa")
                : n == "por-rps"  ? std::string("ConsultarNfseRps")
                                  : std::string(o.Op);
       },
       "xml",
       "abrasf_v2.01/nfse_v2_01.xsd",
       kAbrasf,
       "lote sincrono gerar cancelar",
       {"HomSoapAction=http://nfse.isse.exemplo/ws"}},
      {{TnfseProvedor::proISSVitoria, TVersaoNFSe::ve201, "ISSVitoria", "issvitoria", 3205309},
       todos,
       Faixa,
       "mensagemXML",
       "abrasf_v2.01/nfse_v2_01.xsd",
       kAbrasf,
       "lote sincrono gerar cancelar",
       {}},
      {{TnfseProvedor::proLink3, TVersaoNFSe::ve200, "Link3", "link3", 3550308},
       todos,
       [](const TOp& o) {
         std::string n = o.Op;
         n[0] = static_cast<char>(n[0] - 'A' + 'a');
         return n;
       },
       "",
       "",
       kAbrasf,
       "cancelar",  // its RPS goes without Id: see Link3RpsSignatureCoversTheRps
       {}},
  };
  return p;
}

const TProvedorUnico& Provedor(const std::string& AArquivos) {
  for (const TProvedorUnico& p : Provedores())
    if (AArquivos == p.Alvo.Arquivos) return p;
  throw std::runtime_error("sem a linha " + AArquivos);
}

class TABRASF2UnicoTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresABRASF2Unico();
  }
  // The component on the provider, its city's extra keys, in homologation unless AProducao;
  // a client certificate also for the providers that send none (the loopback service asks).
  void PrepararUnico(const TProvedorUnico& p, bool AProducao = false) {
    // MegaSoft's layout has no intermediary; ISSJoinville's asks for its city, which the 2.x
    // writer does not write yet
    SemIntermediario = p.Alvo.Provedor == TnfseProvedor::proMegaSoft ||
                       p.Alvo.Provedor == TnfseProvedor::proISSJoinville;
    Preparar(p.Alvo);
    auto& t = comp.Configuracoes().WebServices().Params();
    for (const std::string& k : p.Tabela) t.push_back(k);
    comp.Configuracoes().WebServices().SetAmbiente(AProducao ? TpcnTipoAmbiente::taProducao
                                                             : TpcnTipoAmbiente::taHomologacao);
    comp.SetProvedor(TnfseProvedor::proNenhum, p.Alvo.Versao);
    comp.SetProvedor(p.Alvo.Provedor, p.Alvo.Versao);
    ASSERT_NE(comp.Provider(), nullptr);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    // ISSDigital's RPS and queries carry the issuer's password and phrase
    if (p.Alvo.Provedor == TnfseProvedor::proISSDigital) {
      comp.Configuracoes().Geral().Emitente.WSSenha = "senha";
      comp.Configuracoes().Geral().Emitente.WSFraseSecr = "frase";
    }
  }
  // Runs one case of the table; the request the server received.
  teste_nfse::TRequisicaoNFSe Caso(const TProvedorUnico& p, const TOp& o, std::string& AMensagem) {
    const std::string elemento = p.Elemento(o);
    const std::string ns = p.NsMensagem + ":";
    const std::string ids =
        ns + "InfDeclaracaoPrestacaoServico " + ns + "LoteRps " + ns + "InfPedidoCancelamento";
    const TCaso c{o.Nome, elemento, o.Resposta, p.Parte.empty() ? elemento : p.Parte,
                  // ModernizacaoPublica's cancellation carries a reason ABRASF's does not
                  p.Alvo.Provedor == TnfseProvedor::proModernizacaoPublica &&
                          std::string(o.Nome) == "cancelar"
                      ? ""
                      : p.Esquema,
                  Em(p.Assinados, o.Nome) ? ids : ""};
    AMensagem = Conferir(p.Alvo, c, kRespostas, kGolden, kEsquemas);
    const auto q = Servidor().Requisicoes(elemento);
    return q.empty() ? teste_nfse::TRequisicaoNFSe() : q[0];
  }
};

// Every operation of every provider: one request each, as the golden file, signed where the
// provider signs, valid where a package fits; the operations a provider does not serve send
// nothing.
TEST_F(TABRASF2UnicoTeste, EveryOperationIsGoldenSignedAndValid) {
  for (const TProvedorUnico& p : Provedores()) {
    SCOPED_TRACE(p.Alvo.Nome);
    PrepararUnico(p);
    for (const TOp& o : kOps) {
      SCOPED_TRACE(o.Nome);
      if (!Em(p.Servicos, o.Nome)) {
        Servidor().Limpar();
        const TNFSeWebserviceResponse& r = Rodar(o.Nome);
        EXPECT_FALSE(r.Sucesso);
        EXPECT_TRUE(Servidor().Requisicoes().empty());
        continue;
      }
      std::string m;
      const teste_nfse::TRequisicaoNFSe q = Caso(p, o, m);
      if (p.Alvo.Provedor == TnfseProvedor::proISSJoinville) {
        // its package declares no namespace: the message is read without its own
        const std::string semNs = SubstituirTexto(
            m, " xmlns=\"" + std::string(issjoinville::kNameSpaceHomologacao) + "\"", "");
        EXPECT_EQ(teste_nfse::ValidarNoEsquema(
                      semNs, kEsquemas + "ISSJoinville/2.04/Homologacao/nfse_v2-04.xsd"),
                  "");
      }
    }
  }
}

// The substitution of the providers that serve it, as the golden file, read from the reply's
// SubstituirNfseResposta.
TEST_F(TABRASF2UnicoTeste, SubstitutionIsGoldenAndReadsItsReply) {
  for (const TProvedorUnico& p : Provedores()) {
    if (p.Alvo.Provedor == TnfseProvedor::proISSJoinville ||
        p.Alvo.Provedor == TnfseProvedor::proMegaSoft)
      continue;
    SCOPED_TRACE(p.Alvo.Nome);
    PrepararUnico(p);
    const std::string elemento = p.Elemento({"substituir", "SubstituirNfse", "substituir"});
    Servidor().Limpar();
    Servidor().Responder(elemento, {TRespostaNFSe::ComEnvelope(Resposta(
                                       kRespostas, std::string(p.Alvo.Arquivos) + "-substituir"))});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
    const TNFSeSubstituiNFSeResponse& r = comp.WebService().SubstituiNFSe;
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    EXPECT_EQ(r.NumNotaSubstituida, "501");
    EXPECT_EQ(r.NumNotaSubstituidora, "123");
    const auto q = Servidor().Requisicoes(elemento);
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + p.Alvo.Arquivos + "-substituir.txt");
  }
}

// The query by RPS fills the note, and a batch query's error line keeps its code and "&".
TEST_F(TABRASF2UnicoTeste, RepliesFillTheNoteAndKeepTheAmpersand) {
  for (const TProvedorUnico& p : Provedores()) {
    if (!Em(p.Servicos, "consulta-lote")) continue;
    SCOPED_TRACE(p.Alvo.Nome);
    PrepararUnico(p);
    ConferirRespostas(p.Alvo, kRespostas);
  }
}

// The SOAPAction and the envelope each provider sends, for the cases its table names.
TEST_F(TABRASF2UnicoTeste, SoapActionsAndEnvelopes) {
  struct {
    const char* Arquivos;
    const char* Caso;
    std::string Acao;
    std::string Envelope;  // a text the envelope's start tag holds
  } casos[] = {
      {"issjoinville", "lote", "https://nfemwshomologacao.joinville.sc.gov.br/EnviarLoteRpsEnvio",
       " xmlns=\"https://nfemwshomologacao.joinville.sc.gov.br/\""},
      {"libre", "faixa", "", " xmlns:nfse=\"http://nfse.libre.exemplo/ws\""},
      {"isscamacari", "sincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
       " xmlns:nfse=\"http://nfse.abrasf.org.br\""},
      {"issportovelho", "tomado", "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado",
       " xmlns:nfse=\"http://nfse.abrasf.org.br\""},
      {"megasoft", "por-rps", "http://ws.megasoftarrecadanet.com.br/ConsultarNfsePorRps",
       " xmlns:ws=\"http://ws.megasoftarrecadanet.com.br\""},
      {"mitra", "consulta-lote", "", std::string(" xmlns:ns2=\"") + mitra::kNameSpace + "\""},
      {"modernizacaopublica", "faixa", "", " xmlns:def=\"http://DefaultNamespace\""},
      {"issdigital", "cancelar", "", " xmlns:ws=\"http://ws.issdigital.com.br/\""},
      {"isse", "cancelar", "http://nfse.isse.exemplo/ws#CancelarNfse",
       " xmlns:ws=\"http://nfse.isse.exemplo/ws\""},
      {"issvitoria", "por-rps", kAbrasf + "/ConsultarNfsePorRps", ""},
      {"link3", "por-rps", "consultarNfsePorRps", " xmlns:tns=\"http://impl.nfse.link3.com.br/\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Arquivos);
    const TProvedorUnico& p = Provedor(c.Arquivos);
    PrepararUnico(p);
    const TOp* op = nullptr;
    for (const TOp& o : kOps)
      if (std::string(o.Nome) == c.Caso) op = &o;
    ASSERT_NE(op, nullptr);
    std::string m;
    const teste_nfse::TRequisicaoNFSe q = Caso(p, *op, m);
    EXPECT_EQ(Acao(q), c.Acao);
    const std::string inicio = q.Corpo.substr(0, q.Corpo.find('>') + 1);
    const std::string soap =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"";
    EXPECT_EQ(inicio, soap + c.Envelope + ">");
  }
}

// A city whose services table leaves the namespace of ISSe or Libre empty still sends a readable
// envelope: ISSe's actions "#<op>" and the ABRASF namespace, Libre's message namespace.
TEST_F(TABRASF2UnicoTeste, AnEmptyNamespaceOfTheTableKeepsTheEnvelopeReadable) {
  for (const char* arquivos : {"isse", "libre"}) {
    SCOPED_TRACE(arquivos);
    TProvedorUnico p = Provedor(arquivos);
    p.Tabela.clear();
    PrepararUnico(p);
    const std::string elemento = p.Elemento(kOps[8]);
    Servidor().Limpar();
    Servidor().Responder(
        elemento,
        {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, std::string(arquivos) + "-cancelar"))});
    const TNFSeWebserviceResponse& r = Rodar("cancelar");
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto pedidos = Servidor().Requisicoes(elemento);
    ASSERT_EQ(pedidos.size(), 1u);
    const teste_nfse::TRequisicaoNFSe& q = pedidos[0];
    const bool isse = std::string(arquivos) == "isse";
    EXPECT_EQ(Acao(q), isse ? "#CancelarNfse" : "");
    EXPECT_NE(q.Corpo.find(isse ? " xmlns:ws=\"" + kAbrasf + "\""
                                : std::string(" xmlns:nfse=\"") + libre::kNameSpace + "\""),
              std::string::npos)
        << q.Corpo;
  }
}

// ISSJoinville: the production environment's namespace (fixed at configuration) and service
// base; the schema folders of each environment.
TEST_F(TABRASF2UnicoTeste, ISSJoinvilleEnvironments) {
  const TProvedorUnico& p = Provedor("issjoinville");
  PrepararUnico(p, true);
  Servidor().Responder("EnviarLoteRpsEnvio",
                       {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "issjoinville-enviar"))});
  CarregarNota();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "1234567");
  const auto q = Servidor().Requisicoes("EnviarLoteRpsEnvio");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(Acao(q[0]), "https://nfemws.joinville.sc.gov.br/EnviarLoteRpsEnvio");
  EXPECT_NE(q[0].Corpo.find(" xmlns=\"https://nfemws.joinville.sc.gov.br/\""), std::string::npos);
  EXPECT_NE(q[0].Corpo.find("<EnviarLoteRpsEnvio xmlns=\"http://nfemws.joinville.sc.gov.br\""),
            std::string::npos)
      << q[0].Corpo;
  comp.Configuracoes().Arquivos().SetPathSchemas("/esquemas");
  comp.Provider()->ConfigGeral().Ambiente = TZUZaTipoAmbiente::taProducao;
  EXPECT_EQ(comp.Provider()->GetSchemaPath(), "/esquemas/ISSJoinville/2.04/Producao/");
  comp.Provider()->ConfigGeral().Ambiente = TZUZaTipoAmbiente::taHomologacao;
  EXPECT_EQ(comp.Provider()->GetSchemaPath(), "/esquemas/ISSJoinville/2.04/Homologacao/");
}

// ISSJoinville's batch query: a reply that does not load, one without ListaNfse, a note without
// InfNfse, and two notes matched by their NumeroRps.
TEST_F(TABRASF2UnicoTeste, ISSJoinvilleBatchQuery) {
  PrepararUnico(Provedor("issjoinville"));
  const std::string ns = issjoinville::kNameSpaceHomologacao;
  auto consultar = [&](const std::string& corpo) -> const TNFSeConsultaLoteRpsResponse& {
    Servidor().Limpar();
    Servidor().Responder("ConsultarLoteRpsEnvio", {TRespostaNFSe::ComEnvelope(corpo)});
    comp.ConsultarLoteRps("1234567", "1");
    return comp.WebService().ConsultaLoteRps;
  };
  auto env = [](const std::string& b) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           b + "</soap:Body></soap:Envelope>";
  };
  {
    const auto& r = consultar(env("erro interno"));
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Situacao, "3");
    ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
    EXPECT_EQ(r.Erros[0].Codigo, "X999");
  }
  {
    const auto& r = consultar(env("<ConsultarLoteRpsResposta xmlns=\"" + ns +
                                  "\"><Situacao>2</Situacao></ConsultarLoteRpsResposta>"));
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Situacao, "2");
    EXPECT_EQ(Erros(r), "X202 Lista de NFSe não encontrada! (ListaNfse)|");
  }
  {
    const auto& r = consultar(
        env("<ConsultarLoteRpsResposta xmlns=\"" + ns +
            "\"><ListaMensagemRetornoLote><MensagemRetornoLote><Codigo>L1</Codigo><Mensagem>Lote "
            "&amp; erro</Mensagem></MensagemRetornoLote></ListaMensagemRetornoLote><ListaNfse>"
            "<CompNfse><Nfse/></CompNfse></ListaNfse></ConsultarLoteRpsResposta>"));
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(Erros(r), "L1 Lote & erro|X203 Não foi retornado nenhuma NFSe.|");
  }
  // two notes: each into the RPS of its NumeroRps
  comp.NotasFiscais().Clear();
  CarregarNota();
  CarregarNota();
  comp.NotasFiscais()[1].NFSe().IdentificacaoRps.Numero = "102";
  std::string dois = Resposta(kRespostas, "issjoinville-lote");
  const size_t i = dois.find("<CompNfse>"), f = dois.find("</ListaNfse>");
  std::string segunda =
      SubstituirTexto(SubstituirTexto(dois.substr(i, f - i), "101", "102"), ">123<", ">124<");
  segunda = SubstituirTexto(segunda, "CV123", "CV124");
  dois.insert(f, segunda);
  const auto& r = consultar(dois);
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Situacao, "4");
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "124");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().CodigoVerificacao, "CV124");
}

// The family's road end to end over ISSJoinville: the batch sent, its query, the note loaded
// into the RPS sent and saved as "-nfse.xml".
TEST_F(TABRASF2UnicoTeste, AsynchronousBatchEndToEnd) {
  PrepararUnico(Provedor("issjoinville"));
  Servidor().Responder("EnviarLoteRpsEnvio",
                       {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "issjoinville-enviar"))});
  Servidor().Responder("ConsultarLoteRpsEnvio",
                       {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "issjoinville-lote"))});
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  CarregarNota();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "1234567");
  EXPECT_EQ(Servidor().Requisicoes("ConsultarLoteRpsEnvio").size(), 1u);
  EXPECT_TRUE(comp.WebService().ConsultaLoteRps.Sucesso)
      << Erros(comp.WebService().ConsultaLoteRps);
  ConferirNotaCarregada();
}

// Libre: the server's error reply becomes one error line; the batch has no Id and no version.
TEST_F(TABRASF2UnicoTeste, LibreErrorReplyAndBareBatch) {
  PrepararUnico(Provedor("libre"));
  const std::string erro =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<nfse:RecepcionarLoteRpsResponse xmlns:nfse=\"http://nfse.libre.exemplo/ws\"><return>"
      "&lt;ErroWebServiceResposta&gt;&lt;CodigoErro&gt;E99&lt;/CodigoErro&gt;&lt;MensagemErro"
      "&gt;Lote &amp;amp; recusado&lt;/MensagemErro&gt;&lt;ListaMensagemRetorno&gt;&lt;/"
      "ListaMensagemRetorno&gt;&lt;/ErroWebServiceResposta&gt;</return>"
      "</nfse:RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>";
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComEnvelope(erro)});
  CarregarNota();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
  EXPECT_EQ(r.Erros[0].Codigo, "E99");
  EXPECT_EQ(r.Erros[0].Descricao, "Lote & recusado");
  const auto q = Servidor().Requisicoes("RecepcionarLoteRps");
  ASSERT_EQ(q.size(), 1u);
  const std::string m = Parte(q[0].Corpo, "xml");
  EXPECT_NE(m.find("<LoteRps><NumeroLote>"), std::string::npos) << m;
  EXPECT_EQ(m.find(" Id="), std::string::npos) << m;
  // a reply with CodigoErro and messages of its own goes on as it is
  const std::string proprias =
      "<EnviarLoteRpsResposta><CodigoErro>1</CodigoErro><ListaMensagemRetorno><MensagemRetorno>"
      "<Codigo>A</Codigo><Mensagem>M</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
      "</EnviarLoteRpsResposta>";
  EXPECT_EQ(libre::ErroComoMensagem(proprias), proprias);
  EXPECT_NE(libre::ErroComoMensagem("<EnviarLoteRpsResposta><CodigoErro>7</CodigoErro>"
                                    "<MensagemErro>X</MensagemErro></EnviarLoteRpsResposta>")
                .find("<Codigo>7</Codigo><Mensagem>X</Mensagem>"),
            std::string::npos);
}

// ISSPortoVelho's special regimes, both ways, and the RPS always carrying one.
TEST_F(TABRASF2UnicoTeste, ISSPortoVelhoRegimes) {
  PrepararUnico(Provedor("issportovelho"));
  IRAZeROVaZProvider& p = *comp.Provider();
  using R = TnfseRegimeEspecialTributacao;
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(R::retMicroempresarioIndividual), "7");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(R::retSimplesNacional), "");
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(R::retSimplesNacional), "");
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(R::retISSQNSociedade),
            "9 - ISSQN de Sociedade de Profissionais PJ");
  bool ok = false;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "6"), R::retMicroempresarioEmpresaPP);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "5"), R::retNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, ""), R::retNenhum);
  EXPECT_TRUE(ok);
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.RegimeEspecialTributacao = R::retISSQNAutonomos;
  std::string xml, alertas;
  ASSERT_TRUE(p.GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<RegimeEspecialTributacao>8</RegimeEspecialTributacao>"), std::string::npos);
}

// MegaSoft: the query by RPS with the number alone, the note without status, contact, CEP and
// UF, and the cancellation stopped before any call.
TEST_F(TABRASF2UnicoTeste, MegaSoftLeavesOutWhatItDoesNotTake) {
  const TProvedorUnico& p = Provedor("megasoft");
  PrepararUnico(p);
  std::string m;
  Caso(p, kOps[4], m);
  EXPECT_NE(m.find("<IdentificacaoRps><Numero>45</Numero></IdentificacaoRps>"), std::string::npos)
      << m;
  Caso(p, kOps[2], m);
  for (const char* e : {"<Status>", "<Contato>", "<Cep>", "<Uf>", "<Serie>"})
    EXPECT_EQ(m.find(e), std::string::npos) << e << " " << m;
  Servidor().Limpar();
  comp.Provider()->ConfigSchemas().Validar = true;
  comp.Configuracoes().Arquivos().SetPathSchemas(kEsquemas);
  const TNFSeWebserviceResponse& r = Rodar("cancelar");
  EXPECT_EQ(Erros(r), "X001 Serviço não implementado pelo Provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// ModernizacaoPublica: its Erro elements under the list or the root, beside ABRASF messages;
// its RPS identifier with the type.
TEST_F(TABRASF2UnicoTeste, ModernizacaoPublicaMessagesAndIdentifier) {
  PrepararUnico(Provedor("modernizacaopublica"));
  auto consultar = [&](const std::string& miolo) {
    const std::string doc = "<ConsultarLoteRpsResposta xmlns=\"" + kAbrasf + "\">" + miolo +
                            "</ConsultarLoteRpsResposta>";
    Servidor().Limpar();
    Servidor().Responder(
        "ConsultarLoteRps",
        {TRespostaNFSe::ComEnvelope(
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<def:ConsultarLoteRpsResponse xmlns:def=\"http://DefaultNamespace\">"
            "<ConsultarLoteRpsReturn>" +
            EscaparXml(doc) +
            "</ConsultarLoteRpsReturn></def:ConsultarLoteRpsResponse></soap:Body>"
            "</soap:Envelope>")});
    comp.ConsultarLoteRps("1234567", "1");
    return Erros(comp.WebService().ConsultaLoteRps);
  };
  const std::string dois =
      "<Erro><ErroID>E1</ErroID><ErroMensagem>Um</ErroMensagem><ErroSolucao>S</ErroSolucao></Erro>"
      "<Erro><ErroID>E2</ErroID><ErroMensagem>Dois</ErroMensagem></Erro>";
  EXPECT_EQ(consultar("<ListaMensagemRetorno>" + dois + "</ListaMensagemRetorno>"),
            "E1 Um|E2 Dois|X202 Lista de NFSe não encontrada! (ListaNfse)|");
  EXPECT_EQ(consultar(dois), "E1 Um|E2 Dois|X202 Lista de NFSe não encontrada! (ListaNfse)|");
  EXPECT_EQ(consultar("<ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>ABRASF"
                      "</Mensagem></MensagemRetorno></ListaMensagemRetorno>"),
            "A1 ABRASF|X202 Lista de NFSe não encontrada! (ListaNfse)|");
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.IdentificacaoRps.Numero = "0012";
  n.IdentificacaoRps.Serie = "U";
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  std::string xml, alertas;
  ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
  EXPECT_EQ(n.InfID.ID, "rps0012U1");
  EXPECT_NE(xml.find("<Rps Id=\"rps0012U1\""), std::string::npos) << xml;
}

// ISSDigital: the password and phrase, escaped, before </Prestador> of the batch query and the
// query by RPS, not in the services-taken query nor in the cancellation.
TEST_F(TABRASF2UnicoTeste, ISSDigitalCredentialsGoIntoTheQueries) {
  const TProvedorUnico& p = Provedor("issdigital");
  PrepararUnico(p);
  EXPECT_FALSE(TRAVeZAZaProviderISSDigital200(&comp).ConfigGeral().UseCertificateHTTP);
  TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
  e.WSSenha = "S3nh@&<1>";
  e.WSFraseSecr = "frase \"secreta\"";
  const std::string c =
      "<Senha>S3nh@&amp;&lt;1&gt;</Senha><FraseSecreta>frase &quot;secreta&quot;</FraseSecreta>"
      "</Prestador>";
  for (const TOp& o : kOps) {
    const std::string n = o.Nome;
    if (n != "consulta-lote" && n != "por-rps" && n != "tomado" && n != "cancelar") continue;
    SCOPED_TRACE(n);
    Servidor().Limpar();
    Servidor().Responder(p.Elemento(o), {TRespostaNFSe::ComEnvelope(Resposta(
                                            kRespostas, std::string("issdigital-") + o.Resposta))});
    Rodar(n);
    const auto q = Servidor().Requisicoes(p.Elemento(o));
    ASSERT_EQ(q.size(), 1u);
    const std::string m = Parte(q[0].Corpo, "xml");
    EXPECT_EQ(m.find(c) != std::string::npos, n == "consulta-lote" || n == "por-rps") << m;
    EXPECT_EQ(m.find("<Senha>") != std::string::npos, n == "consulta-lote" || n == "por-rps");
  }
}

// Link3 writes no Id on the declaration: its RPS signature covers the RPS as the document it was
// signed in, and the batch's covers the batch.
TEST_F(TABRASF2UnicoTeste, Link3RpsSignatureCoversTheRps) {
  const TProvedorUnico& p = Provedor("link3");
  PrepararUnico(p);
  std::string m;
  Caso(p, kOps[0], m);
  const size_t i = m.find("<Rps><InfDeclaracaoPrestacaoServico>");
  const size_t f = m.find("</ListaRps>");
  ASSERT_NE(i, std::string::npos) << m;
  const std::string rps =
      SubstituirTexto(m.substr(i, f - i), "<Rps><InfDeclaracaoPrestacaoServico>",
                      "<Rps xmlns=\"" + kAbrasf + "\"><InfDeclaracaoPrestacaoServico>");
  EXPECT_EQ(teste_provedor::VerificarAssinatura(rps, {}, 1), "");
  EXPECT_EQ(teste_provedor::VerificarAssinatura(m, {kAbrasf + ":LoteRps"}, 2), "");
}

// Cities of the built-in services table select their provider (ISSJoinville, ISSPortoVelho,
// Mitra, ISSDigital, ISSe and Link3 serve no city of the table): the class, by its name, and the
// production address of the query by RPS.
TEST(ABRASF2UnicoTabela, CitiesSelectTheirProviderThroughTheServicesTable) {
  RegistrarProvedoresABRASF2Unico();
  const struct {
    int Municipio;
    TnfseProvedor Provedor;
    const char* Classe;
    const char* Producao;
  } casos[] = {
      {2905701, TnfseProvedor::proISSCamacari, "ProviderISSCamacari201",
       "https://nfse.camacari.ba.gov.br/nfse/ws?wsdl"},
      {3167202, TnfseProvedor::proLibre, "ProviderLibre204",
       "https://nfse.setelagoas.mg.gov.br/webservice/index/producao?wsdl"},
      {3205309, TnfseProvedor::proISSVitoria, "ProviderISSVitoria200",
       "https://wsnfse.vitoria.es.gov.br/producao/NotaFiscalService.asmx?wsdl"},
      {5206503, TnfseProvedor::proMegaSoft, "ProviderMegaSoft200",
       "https://crominia.megasoftarrecadanet.com.br/crominia/ws/nfseSOAP"},
      {2910727, TnfseProvedor::proModernizacaoPublica, "ProviderModernizacaoPublica202", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Municipio);
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    comp.Configuracoes().Geral().SetCodigoMunicipio(c.Municipio);
    const TGeralConfNFSe& g = comp.Configuracoes().Geral();
    EXPECT_EQ(g.Provedor(), c.Provedor);
    comp.SetProvedor(g.Provedor(), g.Versao());
    auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
    ASSERT_NE(p, nullptr);
    EXPECT_NE(std::string(typeid(*p).name()).find(c.Classe), std::string::npos)
        << typeid(*p).name();
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmConsultarNFSePorRps), c.Producao);
  }
}

}  // namespace
