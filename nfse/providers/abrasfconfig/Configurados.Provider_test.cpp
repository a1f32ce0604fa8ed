#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfconfig/Configurados.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"
#include "platform/testsupport/SaidaComando.h"

// The providers of this folder through one table: every operation against the loopback service,
// its request byte for byte (testdata/golden), its signatures through xmlsec1, its message
// through xmllint where a package fits (Abaco's for its layout 1.01, ABRASF's for the layouts
// that speak it; Tributus' "id" and Abaco 1.00's namespace are off their packages: the golden
// files hold those requests), the hostile texts read back; then each provider's own rules, the
// family's batch end to end and the cities of the services table.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::Acao;
using teste_provedor::Em;
using teste_provedor::Parte;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/abrasfconfig/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kGolden = kPasta + "golden/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";
const std::string kAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const std::string kAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// The operations of each layout as the fixture runs them.
using teste_provedor::TOp;
const TOp kOps1[] = {
    {"lote", "RecepcionarLoteRps", "enviar"},
    {"situacao", "ConsultarSituacaoLoteRps", "situacao4"},
    {"consulta-lote", "ConsultarLoteRps", "lote"},
    {"por-rps", "ConsultarNfsePorRps", "rps"},
    {"nfse", "ConsultarNfse", "nfse"},
    {"cancelar", "CancelarNfse", "cancelar"},
};
constexpr const auto& kOps2 = teste_provedor::kOpsAbrasf2;

// One provider as this table sees it.
struct TProvedorConfigurado {
  TAlvo Alvo;
  int Layout;                                           // 1 or 2
  std::string Servicos;                                 // the operations it serves, "*": every one
  std::function<std::string(const TOp&)> Elemento;      // the body's first element for an operation
  std::string Parte;                                    // the element of the message
  std::string Esquema;                                  // under Schemas/NFSe; empty: none fits
  std::string NsMensagem;                               // the messages' namespace
  std::string Id;                                       // the name of the signed elements' Id
  std::string Assinados;                                // the operations whose message is signed
  std::string Validados = "*";                          // the operations the package describes
  std::vector<std::string> Tabela = {};                 // keys of its city in the services table
  std::function<std::string(const TOp&)> ParteDe = {};  // the message's element, per operation
};

// VersaTecnologia's city: hosts in Params, the service namespaces and the messages' one.
std::vector<std::string> TabelaVersa() {
  return {"Params=URLHomologacao:hom.versa.exemplo|URLProducao:versa.exemplo",
          "HomNameSpace=http://hom.versa.exemplo/webservice/nfse",
          "ProNameSpace=http://versa.exemplo/webservice/nfse",
          "ProXMLNameSpace=http://www.abrasf.org.br/nfse.xsd",
          "HomXMLNameSpace=http://www.abrasf.org.br/nfse.xsd"};
}

std::string Minusculo(std::string s) {
  s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}
std::string ComRequest(const TOp& o) { return std::string(o.Op) + "Request"; }
std::string AbacoExecute(const TOp& o) {
  return (std::string(o.Nome) == "lote" ? std::string("RecepcionarLoteRPS") : std::string(o.Op)) +
         ".Execute";
}

// The reply document of an ABRASF 2 operation.
std::string Op2Resposta(const TOp& o) {
  for (const TLinhaOperacao& l : abrasf2unico::TabelaModeloAbrasf())
    if (l.Op.Elemento == "nfse:" + std::string(o.Op) + "Request")
      return *std::prev(l.Op.Caminho.end());
  return "";
}

// SysISS's name of an operation: the reply's without "Resposta", upper case or capitalised.
std::string SysISS(const TOp& o, bool AMaiusculo) {
  std::string n = SubstituirTexto(Op2Resposta(o), "Resposta", "");
  for (size_t i = 0; i < n.size(); ++i)
    n[i] = static_cast<char>(AMaiusculo || i == 0 ? std::toupper(n[i]) : std::tolower(n[i]));
  return n;
}

// A VersaTecnologia layout: no package of its own is shipped.
TProvedorConfigurado Versa(TVersaoNFSe AVersao, const char* AArquivos, int AMunicipio) {
  return {{TnfseProvedor::proVersaTecnologia, AVersao, "VersaTecnologia", AArquivos, AMunicipio},
          2,
          "*",
          ComRequest,
          "nfseDadosMsg",
          "",
          kAbrasf,
          "Id",
          "lote sincrono gerar cancelar",
          "",
          TabelaVersa()};
}

const std::vector<TProvedorConfigurado>& Provedores() {
  static const std::vector<TProvedorConfigurado> p = {
      {{TnfseProvedor::proAbaco, TVersaoNFSe::ve100, "Abaco", "abaco", 5108402},
       1,
       "*",
       AbacoExecute,
       "Nfsedadosmsg",
       "",  // its package declares no namespace: validated apart
       abaco::kNameSpace,
       "id",
       "lote"},
      {{TnfseProvedor::proAbaco, TVersaoNFSe::ve101, "Abaco", "abaco101", 5108402},
       1,
       "*",
       AbacoExecute,
       "Nfsedadosmsg",
       "Abaco/1.00/nfse_v2010.xsd",
       "",
       "id",
       "lote"},
      {{TnfseProvedor::proAbaco, TVersaoNFSe::ve204, "Abaco", "abaco204", 3144805},
       2,
       "lote consulta-lote por-rps faixa prestado tomado cancelar",
       [](const TOp& o) { return "A24_" + AbacoExecute(o); },
       "Nfsedadosmsg",
       "abrasf_v2.04/nfse_v2_04.xsd",
       kAbrasf,
       "Id",
       "lote cancelar"},
      {{TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve100, "SilTecnologia", "siltecnologia",
        3550308},
       1,
       "*",
       [](const TOp& o) {
         const std::string n = o.Nome;
         return n == "situacao"  ? std::string("consultarSituacaoLoteRPS")
                : n == "por-rps" ? std::string("consultarNFSePorRPS")
                                 : Minusculo(o.Op);
       },
       "xml",
       "",  // its Ids are "Id", ABRASF 1.00's package names them "id"
       kAbrasf1,
       "Id",
       "lote"},
      {{TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve203, "SilTecnologia", "siltecnologia203",
        3550308},
       2,
       "*",
       [](const TOp& o) { return Minusculo(o.Op); },
       "xml",
       "abrasf_v2.03/nfse_v2_03.xsd",
       kAbrasf,
       "Id",
       "lote consulta-lote por-rps faixa prestado tomado cancelar",
       "lote sincrono gerar cancelar"},
      {{TnfseProvedor::proTributus, TVersaoNFSe::ve204, "Tributus", "tributus", 2606408},
       2,
       "*",
       ComRequest,
       "nfseDadosMsg",
       "",  // its Ids are "id", which ABRASF's package does not know
       kAbrasf,
       "id",
       "lote sincrono gerar cancelar"},
      {{TnfseProvedor::proVirtual, TVersaoNFSe::ve202, "Virtual", "virtual", 5101803},
       2,
       "*",
       ComRequest,
       "nfseDadosMsg",
       "",  // it always writes ResponsavelRetencao, empty when the note has none
       kAbrasf,
       "Id",
       ""},
      {{TnfseProvedor::proSSInformatica, TVersaoNFSe::ve203, "SSInformatica", "ssinformatica",
        3550308},
       2,
       "*",
       ComRequest,
       "nfseDadosMsg",
       "abrasf_v2.03/nfse_v2_03.xsd",
       kAbrasf,
       "Id",
       "lote sincrono"},
      Versa(TVersaoNFSe::ve200, "versatecnologia200", 3550308),
      Versa(TVersaoNFSe::ve201, "versatecnologia201", 3550308),
      Versa(TVersaoNFSe::ve202, "versatecnologia202", 3115300),
      {{TnfseProvedor::proSudoeste, TVersaoNFSe::ve202, "Sudoeste", "sudoeste", 4128104},
       2,
       "*",
       [](const TOp& o) { return std::string(o.Op); },
       "Nfsedadosmsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       kAbrasf,
       "Id",
       "",
       "lote sincrono gerar consulta-lote por-rps faixa prestado tomado"},
      {{TnfseProvedor::proSystemPro, TVersaoNFSe::ve201, "SystemPro", "systempro", 3550308},
       2,
       "sincrono gerar faixa cancelar",
       [](const TOp& o) {
         const std::string n = o.Nome;
         return n == "sincrono" ? std::string("EnviarLoteRpsSincrono")
                : n == "faixa"  ? std::string("ConsultarNfseFaixa")
                                : std::string(o.Op);
       },
       "nfseDadosMsg",
       "abrasf_v2.01/nfse_v2_01.xsd",
       kAbrasf,
       "Id",
       "sincrono gerar cancelar"},
      {{TnfseProvedor::proSistemas4R, TVersaoNFSe::ve200, "Sistemas4R", "sistemas4r", 3550308},
       2,
       "sincrono consulta-lote por-rps cancelar",
       [](const TOp& o) { return "h" + std::string(o.Op) + ".Execute"; },
       "Entrada",
       "",  // no 2.00 package is shipped
       kAbrasf,
       "Id",
       "sincrono cancelar"},
      {{TnfseProvedor::proTcheInfo, TVersaoNFSe::ve204, "TcheInfo", "tcheinfo", 3550308},
       2,
       "gerar por-rps cancelar",
       [](const TOp& o) {
         const std::string n = o.Nome;
         return "NfseWebService." + std::string(n == "gerar"     ? "GERARNFSE"
                                                : n == "por-rps" ? "CONSULTARNFSERPS"
                                                                 : "CANCELARNFSE");
       },
       "Nfsedadosmsg",
       "abrasf_v2.04/nfse_v2_04.xsd",
       kAbrasf,
       "Id",
       "cancelar"},
      {{TnfseProvedor::proSysISS, TVersaoNFSe::ve202, "SysISS", "sysiss", 3550308},
       2,
       "*",
       [](const TOp& o) { return "ws." + SysISS(o, true); },
       "",
       "abrasf_v2.02/nfse_v2_02.xsd",
       kAbrasf,
       "Id",
       "lote sincrono",
       "*",
       {},
       [](const TOp& o) { return SysISS(o, false) + "in"; }},
      {{TnfseProvedor::proTiplan, TVersaoNFSe::ve100, "Tiplan", "tiplan", 3303302},
       1,
       "*",
       ComRequest,
       "inputXML",
       "",  // its Ids are "Id", ABRASF 1.00's package names them "id"
       kAbrasf1,
       "Id",
       "lote"},
      {{TnfseProvedor::proTiplan, TVersaoNFSe::ve203, "Tiplan", "tiplan203", 3303302},
       2,
       "*",
       ComRequest,
       "nfseDadosMsg",
       "abrasf_v2.03/nfse_v2_03.xsd",
       kAbrasf,
       "Id",
       "lote sincrono gerar cancelar"},
      {{TnfseProvedor::proSintese, TVersaoNFSe::ve204, "Sintese", "sintese", 3550308},
       2,
       "*",
       [](const TOp& o) { return SubstituirTexto(Op2Resposta(o), "Resposta", "Envio"); },
       "nfseDadosMsg",
       "abrasf_v2.04/nfse_v2_04.xsd",
       kAbrasf,
       "Id",
       "lote sincrono gerar cancelar"},
      {{TnfseProvedor::proSisPMJP, TVersaoNFSe::ve202, "SisPMJP", "sispmjp", 3550308},
       2,
       "*",
       ComRequest,
       "nfseDadosMsg",
       "abrasf_v2.02/nfse_v2_02.xsd",
       kAbrasf,
       "Id",
       "lote sincrono"},
  };
  return p;
}

const TProvedorConfigurado& Provedor(const std::string& AArquivos) {
  for (const TProvedorConfigurado& p : Provedores())
    if (AArquivos == p.Alvo.Arquivos) return p;
  throw std::runtime_error("sem a linha " + AArquivos);
}

const TOp& Op(const TProvedorConfigurado& p, const std::string& ANome) {
  for (const TOp& o : p.Layout == 1 ? std::vector<TOp>(std::begin(kOps1), std::end(kOps1))
                                    : std::vector<TOp>(std::begin(kOps2), std::end(kOps2)))
    if (ANome == o.Nome) {
      static TOp r;
      r = o;
      return r;
    }
  throw std::runtime_error("sem a operação " + ANome);
}

// SSInformatica's nonce, time and token Id change with every call.
void SemTokenVariavel(teste_nfse::TRequisicaoNFSe& q) {
  static const std::regex kVariavel("(UsernameToken-|<wsse:Nonce [^>]*>|<wsu:Created>)[^\"<]*");
  q.Corpo = std::regex_replace(q.Corpo, kVariavel, "$1...");
}

class TConfiguradosTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresConfigurados();
    AjustarGolden = SemTokenVariavel;
    // the 2.x writer does not write the intermediary's city, which ABRASF's packages ask for
    SemIntermediario = true;
  }
  // The component on the provider, in homologation unless AProducao; a client certificate also
  // for the providers that send none (the loopback service asks).
  void PrepararConfigurado(const TProvedorConfigurado& p, bool AProducao = false) {
    Preparar(p.Alvo);
    auto& t = comp.Configuracoes().WebServices().Params();
    // the city's keys go into its section, right after its name
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == "[" + std::to_string(p.Alvo.Municipio) + "]") {
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, p.Tabela.begin(), p.Tabela.end());
        break;
      }
    comp.Configuracoes().WebServices().SetAmbiente(AProducao ? TpcnTipoAmbiente::taProducao
                                                             : TpcnTipoAmbiente::taHomologacao);
    comp.Configuracoes().Geral().Emitente.WSUser = "usuario&1";
    comp.Configuracoes().Geral().Emitente.WSChaveAutoriz = " chave/1+2 ";
    // TcheInfo's header carries a token
    if (p.Alvo.Provedor == TnfseProvedor::proTcheInfo)
      comp.Configuracoes().Geral().Emitente.WSSenha = "token";
    comp.SetProvedor(TnfseProvedor::proNenhum, p.Alvo.Versao);
    comp.SetProvedor(p.Alvo.Provedor, p.Alvo.Versao);
    ASSERT_NE(comp.Provider(), nullptr);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // Runs one case of the table; the request the server received.
  teste_nfse::TRequisicaoNFSe Caso(const TProvedorConfigurado& p, const TOp& o,
                                   std::string& AMensagem) {
    const std::string elemento = p.Elemento(o);
    const std::string ns = p.NsMensagem.empty() ? "" : p.NsMensagem + ":";
    const std::string id = p.Id == "Id" ? "" : p.Id + "@";
    std::string ids;
    for (const char* e :
         {"InfDeclaracaoPrestacaoServico", "Rps", "LoteRps", "InfRps", "InfPedidoCancelamento"})
      ids += id + ns + e + " ";
    const TCaso c{o.Nome,
                  elemento,
                  o.Resposta,
                  p.ParteDe ? p.ParteDe(o) : p.Parte,
                  Em(p.Validados, o.Nome) ? p.Esquema : "",
                  Em(p.Assinados, o.Nome) ? ids : ""};
    AMensagem = Conferir(p.Alvo, c, kRespostas, kGolden, kEsquemas);
    const auto q = Servidor().Requisicoes(elemento);
    return q.empty() ? teste_nfse::TRequisicaoNFSe() : q[0];
  }
};

// Every operation of every provider: one request each, as the golden file, signed where the
// provider signs, valid where a package fits; the operations a provider does not serve send
// nothing.
TEST_F(TConfiguradosTeste, EveryOperationIsGoldenSignedAndValid) {
  for (const TProvedorConfigurado& p : Provedores()) {
    SCOPED_TRACE(p.Alvo.Arquivos);
    PrepararConfigurado(p);
    const std::vector<TOp> ops = p.Layout == 1
                                     ? std::vector<TOp>(std::begin(kOps1), std::end(kOps1))
                                     : std::vector<TOp>(std::begin(kOps2), std::end(kOps2));
    for (const TOp& o : ops) {
      SCOPED_TRACE(o.Nome);
      if (!Em(p.Servicos, o.Nome)) {
        Servidor().Limpar();
        const TNFSeWebserviceResponse& r = Rodar(o.Nome);
        EXPECT_FALSE(r.Sucesso);
        EXPECT_TRUE(Servidor().Requisicoes().empty());
        continue;
      }
      std::string m;
      Caso(p, o, m);
      if (p.Alvo.Arquivos == std::string("abaco")) {
        // its package declares no namespace: the message is read without Abaco's
        const std::string semNs =
            SubstituirTexto(m, " xmlns=\"" + std::string(abaco::kNameSpace) + "\"", "");
        EXPECT_EQ(teste_nfse::ValidarNoEsquema(semNs, kEsquemas + "Abaco/1.00/nfse_v2010.xsd"), "");
      }
    }
  }
}

// The substitution of the 2.x providers that serve it, as the golden file, read from the
// reply's SubstituirNfseResposta.
TEST_F(TConfiguradosTeste, SubstitutionIsGoldenAndReadsItsReply) {
  for (const TProvedorConfigurado& p : Provedores()) {
    // Sistemas4R and TcheInfo serve no substitution
    if (p.Layout == 1 || p.Alvo.Provedor == TnfseProvedor::proSistemas4R ||
        p.Alvo.Provedor == TnfseProvedor::proTcheInfo)
      continue;
    SCOPED_TRACE(p.Alvo.Arquivos);
    PrepararConfigurado(p);
    const std::string elemento = p.Elemento({"substituir", "SubstituirNfse", "substituir"});
    Servidor().Limpar();
    Servidor().Responder(elemento, {TRespostaNFSe::ComEnvelope(Resposta(
                                       kRespostas, std::string(p.Alvo.Arquivos) + "-substituir"))});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
    const TNFSeSubstituiNFSeResponse& r = comp.WebService().SubstituiNFSe;
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    EXPECT_EQ(r.NumNotaSubstituidora, "123");
    const auto q = Servidor().Requisicoes(elemento);
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::TRequisicaoNFSe g = q[0];
    SemTokenVariavel(g);
    teste_nfse::ConferirGolden(g, kGolden + p.Alvo.Arquivos + "-substituir.txt");
  }
}

// The query by RPS fills the note, and a batch query's error line keeps its code and "&".
TEST_F(TConfiguradosTeste, RepliesFillTheNoteAndKeepTheAmpersand) {
  for (const TProvedorConfigurado& p : Provedores()) {
    // those without a batch query read their replies in the conformance table
    if (!Em(p.Servicos, "consulta-lote")) continue;
    SCOPED_TRACE(p.Alvo.Arquivos);
    PrepararConfigurado(p);
    ConferirRespostas(p.Alvo, kRespostas);
  }
}

// The SOAPAction and the envelope each provider sends, for the cases its table names.
TEST_F(TConfiguradosTeste, SoapActionsAndEnvelopes) {
  const std::string a2 = " xmlns:nfse=\"http://nfse.abrasf.org.br\"";
  const std::string api = " xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"";
  struct {
    const char* Arquivos;
    const char* Caso;
    std::string Acao;
    std::string Envelope;  // what the envelope's start tag declares after soapenv
  } casos[] = {
      {"abaco", "lote", "http://www.e-nfs.com.braction/ARECEPCIONARLOTERPS.Execute",
       " xmlns:e=\"http://www.e-nfs.com.br\""},
      {"abaco101", "situacao", "http://www.e-nfs.com.braction/ACONSULTARSITUACAOLOTERPS.Execute",
       " xmlns:e=\"http://www.e-nfs.com.br\""},
      {"abaco204", "lote", "http://www.e-nfs.com.braction/AA24_RECEPCIONARLOTERPS.Execute",
       " xmlns:e=\"http://www.e-nfs.com.br\""},
      {"abaco204", "faixa", "http://www.e-nfs.com.braction/AA24_CONSULTARNFSEPORFAIXA.Execute",
       " xmlns:e=\"http://www.e-nfs.com.br\""},
      {"siltecnologia", "cancelar", "", " xmlns:ns2=\"http://nfse.abrasf.org.br\""},
      {"siltecnologia203", "prestado", "", a2},
      {"tributus", "lote", "https://www.tributosmunicipais.com.br/nfse/api/RecepcionarLoteRps",
       api},
      {"tributus", "cancelar", "https://www.tributosmunicipais.com.br/nfse/api/CancelarNfse",
       api + " xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""},
      {"virtual", "cancelar", "http://www.abrasf.org.braction/awsnfsebarradogarcas.CANCELARNFSE",
       " xmlns:nfse=\"http://www.abrasf.org.br\""},
      {"virtual", "faixa", "http://www.abrasf.org.braction/awsnfsebarradogarcas.CONSULTARNFSEFAIXA",
       " xmlns:nfse=\"http://www.abrasf.org.br\""},
      {"ssinformatica", "tomado", "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado", a2},
      {"sudoeste", "por-rps", "", " xmlns:def=\"http://DefaultNamespace\""},
      {"sistemas4r", "consulta-lote", "AbrasfNFSeactionAHCONSULTARLOTERPS.Execute", ""},
      {"sistemas4r", "cancelar", "Abrasf2action/AHCANCELARNFSE.Execute", ""},
      {"sistemas4r", "sincrono", "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute", ""},
      {"tiplan", "lote", "http://www.nfse.tiplan.com.br/RecepcionarLoteRps", ""},
      {"tiplan203", "cancelar", "http://nfse.abrasf.org.br/CancelarNfse",
       " xmlns:nfse=\"http://nfse.abrasf.org.br/\""},
      {"sysiss", "lote", "wsaction/AWS.ENVIARLOTERPS", " xmlns:ws=\"ws\""},
      {"sysiss", "por-rps", "wsaction/AWS.CONSULTARNFSERPS", " xmlns:ws=\"ws\""},
      {"systempro", "gerar", "", " xmlns:ns2=\"http://ws.systempro.com.br/\""},
      {"systempro", "cancelar", "", " xmlns:ns2=\"http://ws.systempro.com.br/\""},
      {"sintese", "lote", "http://nfse.sintese.com.br/RecepcionarLoteRps", a2},
      {"sintese", "faixa", "http://nfse.sintese.com.br/ConsultarNfseFaixa", a2},
      {"sintese", "por-rps", "http://nfse.sintese.com.br/ConsultarNfseRps", a2},
      {"sispmjp", "por-rps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps", a2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Arquivos) + " " + c.Caso);
    const TProvedorConfigurado& p = Provedor(c.Arquivos);
    PrepararConfigurado(p);
    std::string m;
    const teste_nfse::TRequisicaoNFSe q = Caso(p, Op(p, c.Caso), m);
    EXPECT_EQ(Acao(q), c.Acao);
    const std::string inicio = q.Corpo.substr(0, q.Corpo.find('>') + 1);
    EXPECT_EQ(inicio,
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/"
              "envelope/\"" +
                  c.Envelope + ">");
  }
}

// Each message form: escaped, or in CDATA (the hostile texts, "]]>" among them, read back whole).
TEST_F(TConfiguradosTeste, MessagesTravelEscapedOrInCData) {
  for (const char* arquivos : {"tributus", "siltecnologia203", "virtual"}) {
    SCOPED_TRACE(arquivos);
    const TProvedorConfigurado& p = Provedor(arquivos);
    PrepararConfigurado(p);
    std::string m;
    const teste_nfse::TRequisicaoNFSe q = Caso(p, Op(p, "lote"), m);
    const bool cdata = std::string(arquivos) != "virtual";
    EXPECT_EQ(q.Corpo.find("<![CDATA[") != std::string::npos, cdata) << q.Corpo;
    EXPECT_EQ(q.Corpo.find("&lt;EnviarLoteRpsEnvio") != std::string::npos, !cdata);
    EXPECT_EQ(Parte(m, "RazaoSocial"), teste_nfse::kTextoHostil);
  }
}

// SSInformatica's WS-Security header: its structure, the password as the Base64 of the CNPJ as
// stored, the token Id recomputed with openssl and base64, and two calls with different nonces.
TEST_F(TConfiguradosTeste, SSInformaticaUsernameToken) {
  const TProvedorConfigurado& p = Provedor("ssinformatica");
  PrepararConfigurado(p);
  comp.Configuracoes().Geral().Emitente.CNPJ = "11.222.333/0001-81";
  comp.Configuracoes().WebServices().SetUF("AC");
  std::set<std::string> nonces, ids;
  for (int i = 0; i < 2; ++i) {
    Servidor().Limpar();
    Servidor().Responder("ConsultarLoteRpsRequest",
                         {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "ssinformatica-lote"))});
    Rodar("consulta-lote");
    const auto q = Servidor().Requisicoes("ConsultarLoteRpsRequest");
    ASSERT_EQ(q.size(), 1u);
    const std::string& e = q[0].Corpo;
    const size_t h =
        e.find("<soapenv:Header><wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"" +
               std::string(ssinformatica::kWsse) + "\" xmlns:wsu=\"" + ssinformatica::kWsu +
               "\"><wsse:UsernameToken wsu:Id=\"UsernameToken-");
    ASSERT_NE(h, std::string::npos) << e;
    EXPECT_TRUE(std::regex_search(
        e, std::regex("\"><wsse:Username>[^<]*</wsse:Username><wsse:Password Type=\"[^\"]+"
                      "#PasswordText\">[^<]*</wsse:Password><wsse:Nonce EncodingType=\"[^\"]+"
                      "#Base64Binary\">[^<]*</wsse:Nonce><wsu:Created>[^<]*</wsu:Created>"
                      "</wsse:UsernameToken></wsse:Security></soapenv:Header>")))
        << e;
    TZUZaXmlDocument d;
    d.LoadFromXml(e);
    const TZUZaXmlNode* s =
        d.Root()->Childrens().FindAnyNs("Header")->Childrens().FindAnyNs("Security");
    ASSERT_NE(s, nullptr);
    const TZUZaXmlNode* t = s->Childrens().FindAnyNs("UsernameToken");
    ASSERT_NE(t, nullptr);
    auto texto = [&](const char* n) { return t->Childrens().FindAnyNs(n)->Content(); };
    EXPECT_EQ(texto("Username"), "usuario&1");
    EXPECT_NE(e.find("<wsse:Username>usuario&amp;1</wsse:Username>"), std::string::npos);
    EXPECT_EQ(texto("Password"), CodificarBase64("11.222.333/0001-81"));
    const std::string nonce = texto("Nonce"), criado = texto("Created");
    const std::string numero = DecodificarBase64(nonce);
    ASSERT_FALSE(numero.empty());
    EXPECT_TRUE(std::all_of(numero.begin(), numero.end(), ::isdigit)) << numero;
    EXPECT_LE(std::stoul(numero), 99999998ul);
    EXPECT_TRUE(std::regex_match(criado, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d-05:00)")))
        << criado;
    // the Id by an outside referee: openssl's SHA-1 of nonce, created and password, in Base64
    teste_nfse::TArquivoTeste f(nonce + criado + texto("Password"));
    const std::string esperado =
        teste::SaidaDoComando("openssl sha1 -binary " + f.Nome + " | base64");
    const std::string id = "wsu:Id=\"UsernameToken-" + Trim(esperado) + "\"";
    EXPECT_NE(e.find(id), std::string::npos) << e << " " << esperado;
    nonces.insert(nonce);
    ids.insert(id);
    // the body still carries the ABRASF header, escaped
    EXPECT_NE(q[0].Corpo.find("<nfseCabecMsg>&lt;cabecalho versao=\"2.03\""), std::string::npos);
  }
  EXPECT_EQ(nonces.size(), 2u);
  EXPECT_EQ(ids.size(), 2u);
}

// Tributus: the key, trimmed and percent-encoded, after "?tokenAuth=" in place of the table's
// query; no address in homologation; an HTTP failure's error line without the key.
TEST_F(TConfiguradosTeste, TributusKeyInTheAddress) {
  EXPECT_EQ(tributus::UrlComChave("https://h/nfse/api/?tokenAuth={MunicipioToken}", " a b/+& "),
            "https://h/nfse/api/?tokenAuth=a%20b%2F%2B%26");
  const TProvedorConfigurado& p = Provedor("tributus");
  PrepararConfigurado(p, true);
  std::string m;
  const teste_nfse::TRequisicaoNFSe q = Caso(p, Op(p, "consulta-lote"), m);
  EXPECT_NE(q.Caminho.find("?tokenAuth=chave%2F1%2B2"), std::string::npos) << q.Caminho;

  // a server that fails: the error names the address without the key
  Servidor().Limpar();
  Servidor().Responder("ConsultarLoteRpsRequest", {TRespostaNFSe::ComCorpo("falhou", 500)});
  Rodar("consulta-lote");
  const std::string erros = Erros(comp.WebService().ConsultaLoteRps);
  EXPECT_NE(erros.find("X999"), std::string::npos) << erros;
  EXPECT_NE(erros.find("tokenAuth="), std::string::npos) << erros;
  EXPECT_EQ(erros.find("chave"), std::string::npos) << erros;
  EXPECT_EQ(erros.find("%2F1%2B2"), std::string::npos) << erros;

  // homologation has no address in the city's table: the operator is to give it
  Preparar(p.Alvo, "");
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  comp.SetProvedor(TnfseProvedor::proNenhum, p.Alvo.Versao);
  comp.SetProvedor(p.Alvo.Provedor, p.Alvo.Versao);
  Servidor().Limpar();
  Rodar("consulta-lote");
  EXPECT_EQ(Erros(comp.WebService().ConsultaLoteRps),
            "X140 Informe \"Endereço do WebService (Homologação)\" (provedor Tributus).|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Sudoeste: its Erro items in either naming, Codigo before ErroID; an ABRASF message or an
// error written straight under the list is an error too (no reply passes for a success).
TEST_F(TConfiguradosTeste, SudoesteErrorsInEveryForm) {
  PrepararConfigurado(Provedor("sudoeste"));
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
            doc +
            "</ConsultarLoteRpsReturn></def:ConsultarLoteRpsResponse></soap:Body>"
            "</soap:Envelope>")});
    comp.ConsultarLoteRps("1234567", "1");
    EXPECT_FALSE(comp.WebService().ConsultaLoteRps.Sucesso);
    return Erros(comp.WebService().ConsultaLoteRps);
  };
  const std::string x202 = "X202 Lista de NFSe não encontrada! (ListaNfse)|";
  EXPECT_EQ(consultar("<ListaMensagemRetorno><Erro><ErroID>E1</ErroID><ErroMensagem>Um"
                      "</ErroMensagem><ErroSolucao>S</ErroSolucao></Erro></ListaMensagemRetorno>"),
            "E1 Um|" + x202);
  EXPECT_EQ(consultar("<ListaMensagemRetorno><Erro><Codigo>C1</Codigo><ErroID>E1</ErroID>"
                      "<Mensagem>Um</Mensagem></Erro></ListaMensagemRetorno>"),
            "C1 Um|" + x202);
  EXPECT_EQ(consultar("<Erro><ErroID>E2</ErroID><ErroMensagem>Dois</ErroMensagem></Erro>"),
            "E2 Dois|" + x202);
  EXPECT_EQ(consultar("<ListaMensagemRetorno><Codigo>D1</Codigo><Mensagem>Direto</Mensagem>"
                      "</ListaMensagemRetorno>"),
            "D1 Direto|" + x202);
  EXPECT_EQ(consultar("<ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>ABRASF"
                      "</Mensagem></MensagemRetorno></ListaMensagemRetorno>"),
            "A1 ABRASF|" + x202);
  // a rate of 2.5 % as the fraction 0.0250: with two decimals it would be 0.03, a rate of 3 %;
  // the RPS with its Id
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.Servico.Valores.Aliquota = TDecimal::FromString("2.5");
  std::string xml, alertas;
  ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<Aliquota>0.0250</Aliquota>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Rps Id=\"Rps_"), std::string::npos) << xml;
}

// SilTecnologia 2.03: an emission answered with plain text in "return" is an error with that
// text; the 1.x cancellation is read from "return" alone.
TEST_F(TConfiguradosTeste, SilTecnologiaPlainTextReturnIsAnError) {
  PrepararConfigurado(Provedor("siltecnologia203"));
  Servidor().Responder(
      "recepcionarLoteRpsSincrono",
      {TRespostaNFSe::ComEnvelope(
          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
          "<nfse:recepcionarLoteRpsSincronoResponse xmlns:nfse=\"http://nfse.abrasf.org.br\">"
          "<return>Lote recusado: A &amp; B</return></nfse:recepcionarLoteRpsSincronoResponse>"
          "</soap:Body></soap:Envelope>")});
  CarregarNota();
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  ASSERT_GE(r.Erros.Count(), 1) << Erros(r);
  EXPECT_EQ(r.Erros[r.Erros.Count() - 1].Codigo, "");
  EXPECT_EQ(r.Erros[r.Erros.Count() - 1].Descricao, "Lote recusado: A & B");
  EXPECT_EQ(siltecnologia::TextoDoReturn("<a><RETURN>x</RETURN></a>"), "x");
  EXPECT_EQ(siltecnologia::TextoDoReturn("<a><return><b/></return></a>"), std::nullopt);
  EXPECT_EQ(siltecnologia::TextoDoReturn("texto"), std::nullopt);

  // the RPS of the single emission is signed with an empty reference: as the document it was
  // signed in
  std::string m;
  Caso(Provedor("siltecnologia203"), kOps2[2], m);
  const size_t i = m.find("<Rps><InfDeclaracaoPrestacaoServico");
  const size_t f = m.rfind("</GerarNfseEnvio>");
  ASSERT_NE(i, std::string::npos) << m;
  const std::string rps = "<Rps xmlns=\"" + kAbrasf + "\">" + m.substr(i + 5, f - i - 5);
  EXPECT_EQ(teste_provedor::VerificarAssinatura(rps, {}, 1), "");

  PrepararConfigurado(Provedor("siltecnologia"));
  Servidor().Limpar();
  Servidor().Responder(
      "cancelarNfse", {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "siltecnologia-cancelar"))});
  EXPECT_TRUE(Rodar("cancelar").Sucesso) << Erros(comp.WebService().CancelaNFSe);
}

// Abaco's layouts: the batch and RPS Ids of 1.00, 1.01 without any namespace but its header's,
// rates as fractions and items without dot in 1.x; 2.04's batch with its provider and only its
// RPS signed, its synchronous emission refused; a layout it lacks gives no provider.
TEST_F(TConfiguradosTeste, AbacoLayouts) {
  const TProvedorConfigurado& p = Provedor("abaco");
  PrepararConfigurado(p);
  CarregarNota();
  comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero = "345";
  comp.NotasFiscais()[0].NFSe().Servico.ItemListaServico = "01.07";
  comp.NotasFiscais()[0].NFSe().Servico.Valores.Aliquota = TDecimal::FromString("5");
  Servidor().Responder("RecepcionarLoteRPS.Execute",
                       {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "abaco-enviar"))});
  comp.Emitir("12", TmodoEnvio::meLoteAssincrono, false);
  auto q = Servidor().Requisicoes("RecepcionarLoteRPS.Execute");
  ASSERT_EQ(q.size(), 1u);
  std::string m = Parte(q[0].Corpo, "Nfsedadosmsg");
  EXPECT_NE(m.find("<LoteRps id=\"L12\""), std::string::npos) << m;
  EXPECT_NE(m.find("<InfRps id=\"345A\""), std::string::npos) << m;
  EXPECT_NE(m.find("<Aliquota>0.05"), std::string::npos) << m;
  EXPECT_NE(m.find("<ItemListaServico>107</ItemListaServico>"), std::string::npos) << m;
  EXPECT_NE(m.find("<Reference URI=\"\">"), std::string::npos) << m;

  PrepararConfigurado(Provedor("abaco101"));
  std::string m101;
  q = {Caso(Provedor("abaco101"), kOps1[0], m101)};
  EXPECT_EQ(m101.rfind("<EnviarLoteRpsEnvio>", 0), 0u) << m101;
  EXPECT_EQ(m101.find(abaco::kNameSpace), std::string::npos) << m101;
  EXPECT_NE(Parte(q[0].Corpo, "Nfsecabecmsg").find("xmlns=\"http://www.e-nfs.com.br\""),
            std::string::npos);

  const TProvedorConfigurado& p204 = Provedor("abaco204");
  PrepararConfigurado(p204);
  std::string m204;
  Caso(p204, kOps2[0], m204);
  const size_t lote = m204.find("<LoteRps"), lista = m204.find("<ListaRps>");
  ASSERT_NE(lote, std::string::npos);
  EXPECT_NE(m204.substr(lote, lista - lote).find("<Prestador><CpfCnpj>"), std::string::npos)
      << m204;
  EXPECT_EQ(teste_provedor::ContarAssinaturas(m204), 1) << m204;
  EXPECT_EQ(m204.rfind("</Signature></Rps>"), m204.rfind("</Signature>")) << m204;
  Servidor().Limpar();
  CarregarNota();
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  EXPECT_NE(Erros(comp.WebService().Emite).find("X999"), std::string::npos);
  EXPECT_TRUE(Servidor().Requisicoes().empty());

  comp.SetProvedor(TnfseProvedor::proAbaco, TVersaoNFSe::ve202);
  EXPECT_EQ(comp.Provider(), nullptr);
}

// Virtual writes its declaration with an empty Id and signs nothing.
TEST_F(TConfiguradosTeste, VirtualEmptyIdsUnsigned) {
  const TProvedorConfigurado& p = Provedor("virtual");
  PrepararConfigurado(p);
  std::string m;
  Caso(p, kOps2[0], m);
  EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico Id=\"\""), std::string::npos) << m;
  EXPECT_EQ(teste_provedor::ContarAssinaturas(m), 0);
  EXPECT_FALSE(TRAVeZAZaProviderVirtual202(&comp).ConfigGeral().UseCertificateHTTP);
}

// VersaTecnologia: namespace and SOAPActions from the environment's host; the document element
// in the service namespace (2.01 without its first "/webservice"), its children in the messages'
// one (the signatures verify in the table above); a document that does not declare the
// messages' namespace is refused; the schema folder per city.
TEST_F(TConfiguradosTeste, VersaTecnologiaNamespaces) {
  const TProvedorConfigurado& p = Provedor("versatecnologia201");
  PrepararConfigurado(p, true);
  // production: no golden file of its own
  Servidor().Responder(
      "RecepcionarLoteRpsRequest",
      {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "versatecnologia201-enviar"))});
  EXPECT_TRUE(Rodar("lote").Sucesso) << Erros(comp.WebService().Emite);
  ASSERT_EQ(Servidor().Requisicoes("RecepcionarLoteRpsRequest").size(), 1u);
  teste_nfse::TRequisicaoNFSe q = Servidor().Requisicoes("RecepcionarLoteRpsRequest")[0];
  std::string m = Parte(q.Corpo, "nfseDadosMsg");
  int assinaturas = 0;
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(
                m, {kAbrasf + ":LoteRps", kAbrasf + ":InfDeclaracaoPrestacaoServico"}, assinaturas),
            "");
  EXPECT_EQ(assinaturas, 2);
  EXPECT_EQ(Acao(q), "http://versa.exemplo/webservice/servicos#RecepcionarLoteRps");
  EXPECT_NE(q.Corpo.find(" xmlns:ns1=\"http://versa.exemplo/webservice/nfse.wsdl\""),
            std::string::npos);
  EXPECT_EQ(m.rfind("<EnviarLoteRpsEnvio xmlns=\"http://versa.exemplo/nfse\"><LoteRps xmlns=\"" +
                        kAbrasf + "\" Id=",
                    0),
            0u)
      << m;
  comp.Configuracoes().Arquivos().SetPathSchemas("/esquemas");
  EXPECT_EQ(comp.Provider()->GetSchemaPath().substr(0, 10), "/esquemas/");
  EXPECT_NE(comp.Provider()->GetSchemaPath().find("/3550308/"), std::string::npos)
      << comp.Provider()->GetSchemaPath();

  const TProvedorConfigurado& p2 = Provedor("versatecnologia202");
  PrepararConfigurado(p2);
  q = Caso(p2, Op(p2, "cancelar"), m);
  EXPECT_EQ(Acao(q), "http://hom.versa.exemplo/webservices/2.02/servicos#CancelarNfse");
  EXPECT_NE(q.Corpo.find(" xmlns:ns1=\"http://hom.versa.exemplo/webservices/2.02/nfse.wsdl\""),
            std::string::npos);

  std::string x =
      "<ConsultarNfseRpsEnvio xmlns=\"velho\"><A><B/></A><C xmlns=\"c\"/></"
      "ConsultarNfseRpsEnvio>";
  ASSERT_TRUE(versatecnologia::TrocarNameSpace(x, "velho", "novo"));
  EXPECT_EQ(x,
            "<ConsultarNfseRpsEnvio xmlns=\"novo\"><A xmlns=\"velho\"><B/></A><C "
            "xmlns=\"c\"/></ConsultarNfseRpsEnvio>");
  std::string outro = "<ConsultarNfseRpsEnvio xmlns=\"outro\"><A/></ConsultarNfseRpsEnvio>";
  EXPECT_FALSE(versatecnologia::TrocarNameSpace(outro, "velho", "novo"));
  std::string nota = "<ConsultarNfseEnvio xmlns=\"velho\"><A/></ConsultarNfseEnvio>";
  ASSERT_TRUE(versatecnologia::TrocarNameSpace(nota, "velho", "novo"));
  EXPECT_EQ(nota, "<ConsultarNfseEnvio xmlns=\"velho\"><A/></ConsultarNfseEnvio>");
  EXPECT_EQ(versatecnologia::Host("https://h.exemplo:8443/webservices/2.02/servicos"),
            "h.exemplo:8443");
}

// Sistemas4R: production names without the "h" and actions without the "H"; the batch query in
// its own service; the message escaped in Entrada with no header; the RPS dated with its time,
// its Id on the inner Rps; no note query.
TEST_F(TConfiguradosTeste, Sistemas4RNamesPerEnvironment) {
  const TProvedorConfigurado& p = Provedor("sistemas4r");
  PrepararConfigurado(p, true);
  const struct {
    const char* Caso;
    const char* Elemento;
    const char* Acao;
    const char* Servico;
  } casos[] = {
      {"sincrono", "RecepcionarLoteRpsSincrono.Execute",
       "Abrasf2action/ARECEPCIONARLOTERPSSINCRONO.Execute", "Abrasf2"},
      {"consulta-lote", "ConsultarLoteRps.Execute", "AbrasfNFSeactionACONSULTARLOTERPS.Execute",
       "AbrasfNFSe"},
      {"por-rps", "ConsultarNfsePorRps.Execute", "Abrasf2action/ACONSULTARNFSEPORRPS.Execute",
       "Abrasf2"},
      {"cancelar", "CancelarNfse.Execute", "Abrasf2action/ACANCELARNFSE.Execute", "Abrasf2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Servidor().Limpar();
    const TOp& o = Op(p, c.Caso);
    Servidor().Responder(c.Elemento, {TRespostaNFSe::ComEnvelope(Resposta(
                                         kRespostas, "sistemas4r-" + std::string(o.Resposta)))});
    EXPECT_TRUE(Rodar(c.Caso).Sucesso);
    const auto q = Servidor().Requisicoes(c.Elemento);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Acao(q[0]), c.Acao);
    const std::string corpo =
        "<soapenv:Body><" + std::string(c.Elemento) + " xmlns=\"" + c.Servico + "\"><Entrada>&lt;";
    EXPECT_NE(q[0].Corpo.find(corpo), std::string::npos) << q[0].Corpo;
    EXPECT_EQ(q[0].Corpo.find("abecMsg"), std::string::npos);
    if (std::string(c.Caso) == "sincrono") {
      const std::string m = Parte(q[0].Corpo, "Entrada");
      EXPECT_NE(m.find("<DataEmissao>2026-12-01T09:30:00</DataEmissao>"), std::string::npos) << m;
      EXPECT_NE(m.find("<Competencia>2026-12-01T00:00:00</Competencia>"), std::string::npos);
      EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico><Rps Id=\"Rps_101A\">"), std::string::npos);
      // the RPS's signature names its Id and closes the outer Rps; the batch's names the batch
      const std::string rps = m.substr(0, m.find("</ListaRps>"));
      EXPECT_NE(rps.find("<Reference URI=\"#Rps_101A\">"), std::string::npos) << rps;
      EXPECT_NE(rps.find("</InfDeclaracaoPrestacaoServico><Signature "), std::string::npos);
      EXPECT_EQ(rps.find("URI=\"\""), std::string::npos) << rps;
      int n = 0;
      EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {"Rps", "LoteRps"}, n), "");
      EXPECT_EQ(n, 2);
    }
  }
  EXPECT_FALSE(comp.Provider()->ConfigGeral().ConsultaNFSe);
}

// TcheInfo's header at each call: the test city 9999999 in homologation, the city's code once
// the environment turns to production, the login and token escaped and read back whole; no
// batch is offered.
TEST_F(TConfiguradosTeste, TcheInfoHeaderFollowsTheEnvironment) {
  const TProvedorConfigurado& p = Provedor("tcheinfo");
  PrepararConfigurado(p);
  auto cabecalho = [&]() {
    Servidor().Limpar();
    Servidor().Responder("NfseWebService.CANCELARNFSE",
                         {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "tcheinfo-cancelar"))});
    EXPECT_TRUE(Rodar("cancelar").Sucesso) << Erros(comp.WebService().CancelaNFSe);
    const auto q = Servidor().Requisicoes("NfseWebService.CANCELARNFSE");
    EXPECT_EQ(q.size(), 1u);
    if (q.empty()) return std::string();
    EXPECT_NE(q[0].Corpo.find("<nfse:Nfsecabecmsg>&lt;cabecalho versao=\"1.00\" xmlns=\"" +
                              kAbrasf + "\"&gt;&lt;versaoDados&gt;2.04&lt;/versaoDados&gt;"),
              std::string::npos)
        << q[0].Corpo;
    return Parte(q[0].Corpo, "Nfsecabecmsg");
  };
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.Emitente.WSUser = "11222333000181";
  g.Emitente.WSSenha = "tok<&>\"1";
  std::string c = cabecalho();
  EXPECT_EQ(Parte(c, "CodigoIBGE"), "9999999");
  EXPECT_EQ(Parte(c, "CpfCnpj"), "11222333000181");
  EXPECT_EQ(Parte(c, "Token"), "tok<&>\"1");
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  g.Emitente.WSSenha = "outro";
  c = cabecalho();
  EXPECT_EQ(Parte(c, "CodigoIBGE"), "3550308");
  EXPECT_EQ(Parte(c, "Token"), "outro");
  EXPECT_FALSE(TRAVeZAZaProviderTcheInfo204(&comp).ConfigGeral().UseCertificateHTTP);

  Servidor().Limpar();
  Rodar("lote");
  EXPECT_NE(Erros(comp.WebService().Emite).find("Serviço não implementado para este provedor."),
            std::string::npos)
      << Erros(comp.WebService().Emite);
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Tiplan: the 1.x batch in its service namespace with the message escaped in inputXML; the 2.03
// declaration in ABRASF's namespace, line breaks as "\\s\\n", at most three notes in a unit send.
// SysISS sends no header and mends a bare "&" of a reply without doubling an escaped one.
TEST_F(TConfiguradosTeste, TiplanAndSysISSForms) {
  const TProvedorConfigurado& p = Provedor("tiplan");
  PrepararConfigurado(p);
  std::string m;
  teste_nfse::TRequisicaoNFSe q = Caso(p, Op(p, "lote"), m);
  EXPECT_NE(q.Corpo.find("<soapenv:Body><RecepcionarLoteRpsRequest xmlns=\"" +
                         std::string(tiplan::kServico) + "\"><inputXML>&lt;EnviarLoteRpsEnvio"),
            std::string::npos)
      << q.Corpo;
  EXPECT_EQ(q.Corpo.find("abecMsg"), std::string::npos);

  const TProvedorConfigurado& p2 = Provedor("tiplan203");
  PrepararConfigurado(p2);
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.Servico.Discriminacao = "linha 1\nlinha 2";
  std::string xml, alertas;
  ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico xmlns=\"" + kAbrasf + "\""), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("linha 1\\s\\nlinha 2"), std::string::npos) << xml;
  for (int notas : {3, 4}) {
    SCOPED_TRACE(notas);
    Servidor().Limpar();
    Servidor().Responder("*",
                         {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "tiplan203-gerar"))});
    comp.NotasFiscais().Clear();
    for (int i = 0; i < notas; ++i) CarregarNota(i % 2);
    comp.Emitir("1", TmodoEnvio::meUnitario, false);
    const std::string erros = Erros(comp.WebService().Emite);
    EXPECT_EQ(erros.find("X003") != std::string::npos, notas == 4) << erros;
    EXPECT_EQ(Servidor().Requisicoes().empty(), notas == 4) << erros;
  }

  PrepararConfigurado(Provedor("sysiss"));
  q = Caso(Provedor("sysiss"), Op(Provedor("sysiss"), "cancelar"), m);
  EXPECT_NE(q.Corpo.find("<ws:ws.CANCELARNFSE><ws:Cancelarnfsein>&lt;CancelarNfseEnvio"),
            std::string::npos)
      << q.Corpo;
  EXPECT_EQ(q.Corpo.find("cabecalho"), std::string::npos);
  for (const auto& [de, para] : std::vector<std::pair<std::string, std::string>>{
           {"A & B", "A &amp; B"},
           {"A &amp; B &#38; &lt;x&gt; &quot;", "A &amp; B &#38; &lt;x&gt; &quot;"},
           {"fim &", "fim &amp;"},
           {"&;&#;", "&amp;;&amp;#;"}})
    EXPECT_EQ(sintese::EscaparEComercialSolto(de), para) << de;
}

// SystemPro: header and message in CDATA where RPS travel, escaped for the cancellation; the
// range query always with its final number; no batch query.
TEST_F(TConfiguradosTeste, SystemProCDataOrEscapedHeader) {
  const TProvedorConfigurado& p = Provedor("systempro");
  PrepararConfigurado(p);
  std::string m;
  teste_nfse::TRequisicaoNFSe q = Caso(p, Op(p, "gerar"), m);
  EXPECT_NE(q.Corpo.find("<nfseCabecMsg><![CDATA[<cabecalho versao=\"2.01\""), std::string::npos)
      << q.Corpo;
  EXPECT_NE(q.Corpo.find("<nfseDadosMsg><![CDATA[<GerarNfseEnvio"), std::string::npos);
  EXPECT_EQ(Parte(m, "RazaoSocial"), teste_nfse::kTextoHostil);
  EXPECT_EQ(m.find("<IdentificacaoRps>"), std::string::npos) << m;
  q = Caso(p, Op(p, "cancelar"), m);
  EXPECT_NE(q.Corpo.find("<nfseCabecMsg>&lt;cabecalho versao=\"2.01\""), std::string::npos)
      << q.Corpo;
  EXPECT_EQ(q.Corpo.find("CDATA"), std::string::npos);
  q = Caso(p, Op(p, "faixa"), m);
  EXPECT_NE(m.find("<NumeroNfseFinal>"), std::string::npos) << m;
  Servidor().Limpar();
  Rodar("consulta-lote");
  const std::string erros = Erros(comp.WebService().ConsultaLoteRps);
  EXPECT_NE(erros.find("X999"), std::string::npos) << erros;
  EXPECT_NE(erros.find("Serviço não implementado para este provedor."), std::string::npos);
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// SisPMJP writes ValorIss only for a non-optant of the Simples under a micro-enterprise regime,
// and then also when zero; Sintese and SisPMJP send their header escaped with their version.
TEST_F(TConfiguradosTeste, SisPMJPValorIssByRegime) {
  PrepararConfigurado(Provedor("sispmjp"));
  using R = TnfseRegimeEspecialTributacao;
  const struct {
    TnfseSimNao Optante;
    R Regime;
    bool Escrito;
  } casos[] = {
      {TnfseSimNao::snSim, R::retMicroempresaMunicipal, false},
      {TnfseSimNao::snSim, R::retNenhum, false},
      {TnfseSimNao::snNao, R::retMicroempresaMunicipal, true},
      {TnfseSimNao::snNao, R::retMicroempresarioEmpresaPP, true},
      {TnfseSimNao::snNao, R::retNenhum, false},
      {TnfseSimNao::snNao, R::retEstimativa, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.Regime) * 10 + static_cast<int>(c.Optante));
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.OptanteSimplesNacional = c.Optante;
    n.RegimeEspecialTributacao = c.Regime;
    n.Servico.Valores.ValorIss = TDecimal::FromString("0");
    n.Servico.Valores.Aliquota = TDecimal::FromString("2");
    n.Servico.ItemListaServico = "01.05";
    std::string xml, alertas;
    ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("<ValorIss>0.00</ValorIss>") != std::string::npos, c.Escrito) << xml;
    EXPECT_EQ(xml.find("<ValorIss>") != std::string::npos, c.Escrito) << xml;
    EXPECT_NE(xml.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ItemListaServico>105</ItemListaServico>"), std::string::npos) << xml;
  }
  for (const char* arquivos : {"sispmjp", "sintese"}) {
    SCOPED_TRACE(arquivos);
    const TProvedorConfigurado& p = Provedor(arquivos);
    PrepararConfigurado(p);
    std::string m;
    const teste_nfse::TRequisicaoNFSe q = Caso(p, Op(p, "cancelar"), m);
    const std::string v = arquivos == std::string("sintese") ? "2.04" : "2.02";
    EXPECT_NE(q.Corpo.find("<nfseCabecMsg>&lt;cabecalho versao=\"" + v + "\""), std::string::npos)
        << q.Corpo;
    EXPECT_NE(q.Corpo.find("&lt;versaoDados&gt;" + v + "&lt;/versaoDados&gt;"), std::string::npos);
  }
}

// The family's road end to end over Abaco 1.00: the batch sent, its status polled, its query,
// the note loaded into the RPS sent and saved as "-nfse.xml".
TEST_F(TConfiguradosTeste, AsynchronousBatchEndToEnd) {
  PrepararConfigurado(Provedor("abaco"));
  LoteAssincronoPontaAPonta(
      "RecepcionarLoteRPS.Execute", "ConsultarSituacaoLoteRps.Execute", "ConsultarLoteRps.Execute",
      [&](const std::string& r) {
        return TRespostaNFSe::ComEnvelope(
            Resposta(kRespostas, "abaco-" + (r == "situacao2"   ? std::string("situacao2")
                                             : r == "situacao4" ? std::string("situacao4")
                                                                : r)));
      });
}

// The same road over Tiplan 1.00, whose service answers each message in its own request
// element.
TEST_F(TConfiguradosTeste, TiplanAsynchronousBatchEndToEnd) {
  PrepararConfigurado(Provedor("tiplan"));
  LoteAssincronoPontaAPonta(
      "RecepcionarLoteRpsRequest", "ConsultarSituacaoLoteRpsRequest", "ConsultarLoteRpsRequest",
      [&](const std::string& r) {
        return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "tiplan-" + r));
      });
}

// Cities of the built-in services table select their provider (SilTecnologia, Virtual,
// SSInformatica, Sudoeste, Sistemas4R, TcheInfo, Sintese, SysISS and SisPMJP serve no city of
// the table): the class, by its name, and the production address of the batch.
TEST(ConfiguradosTabela, CitiesSelectTheirProviderThroughTheServicesTable) {
  RegistrarProvedoresConfigurados();
  const struct {
    int Municipio;
    TnfseProvedor Provedor;
    const char* Classe;
    const char* Producao;
  } casos[] = {
      {3144805, TnfseProvedor::proAbaco, "ProviderAbaco204",
       "https://www.e-nfs.com.br/e-nfs_novalima/servlet/aa24_recepcionarloterps?wsdl"},
      {5108402, TnfseProvedor::proAbaco, "ProviderAbaco", ""},
      {3115300, TnfseProvedor::proVersaTecnologia, "ProviderVersaTecnologia202",
       "http://nfse.cataguases.mg.gov.br/webservices/2.02/servicos"},
      {2606408, TnfseProvedor::proTributus, "ProviderTributus204",
       "https://www.tributosmunicipais.com.br/nfse/api/?tokenAuth={MunicipioToken}"},
      {3300100, TnfseProvedor::proTiplan, "ProviderTiplan203", ""},
      {4301701, TnfseProvedor::proSystemPro, "ProviderSystemPro201", ""},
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
    if (*c.Producao) EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionar), c.Producao);
  }
}

}  // namespace
