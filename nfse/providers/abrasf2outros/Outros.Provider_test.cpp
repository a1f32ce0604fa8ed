#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/abrasf2outros/Outros.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "platform/testsupport/SaidaComando.h"

// The providers of this folder through one table: every operation of every provider against the
// loopback service, its request byte for byte (testdata/golden), every signature through
// xmlsec1, the message through xmllint with the ABRASF package of its layout where it is
// ABRASF's (SigCorp, Prodata, Saatri; for the others none was handed over: the golden files
// hold them), the hostile texts and the credentials read back unchanged; then each provider's own
// rules, PublicSoft's token, Saatri's header, SigCorp's cancellation and dates, the family's
// batch end to end and the cities of the services table.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/abrasf2outros/testdata/";
const std::string kRespostas = kPasta + "conformidade/";

// The issuer's credentials: what an encoder treats apart.
const std::string kUsuario = "usu\xc3\xa1rio&<1>";
const std::string kSenha = "S3nh@&<1>\"x'";
const std::string kChaveAcesso = "Ch&ve<Acesso>9f8e";

// The services by the fixture's names (its Rodar), and the substitution.
const std::vector<std::string> kServicos = {"lote",     "sincrono",  "gerar",    "consulta-lote",
                                            "por-rps",  "faixa",     "prestado", "tomado",
                                            "cancelar", "substituir"};

// One provider as its tests see it.
struct TProvedor {
  TAlvo Alvo;
  // Local name of the part that carries the message ("": the body is bare, the envelope is read;
  // "*": the operation element's last part, named after the message).
  const char* Parte;
  const char* Esquema;              // under Schemas/NFSe; "" for none
  const char* Servicos;             // the operations it serves, by name; "*" for all ten
  std::vector<std::string> Tabela;  // keys of its city in the services table
};

const std::string kNsSigCorp204 = "http://sigcorp.exemplo/ws";
const std::string kNsNotaInteligente = "http://nfse.notainteligente.exemplo/api";

const std::vector<TProvedor>& Provedores() {
  static const std::vector<TProvedor> p = {
      {{TnfseProvedor::proSigCorp, TVersaoNFSe::ve203, "SigCorp", "sigcorp203", 3550308},
       "nfseDadosMsg",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "*",
       {}},
      {{TnfseProvedor::proSigCorp, TVersaoNFSe::ve204, "SigCorp", "sigcorp204", 3550308},
       "xml",
       "abrasf_v2.04/nfse_v2_04.xsd",
       "*",
       {"HomNameSpace=" + kNsSigCorp204, "ProNameSpace=http://sigcorp.exemplo/producao"}},
      {{TnfseProvedor::proPublicSoft, TVersaoNFSe::ve203, "PublicSoft", "publicsoft", 3550308},
       "xml",
       "",
       "lote sincrono gerar consulta-lote por-rps prestado tomado cancelar substituir",
       {}},
      {{TnfseProvedor::proSiapSistemas, TVersaoNFSe::ve203, "SiapSistemas", "siapsistemas",
        3550308},
       "",
       "",
       "lote sincrono gerar consulta-lote cancelar",
       {"Params=AliasCidade:http://siap.exemplo/cidade/"}},
      {{TnfseProvedor::proProdata, TVersaoNFSe::ve201, "Prodata", "prodata", 5205109},
       "nfseDadosMsg",
       "abrasf_v2.01/nfse_v2_01.xsd",
       "*",
       {}},
      {{TnfseProvedor::proSaatri, TVersaoNFSe::ve201, "Saatri", "saatri", 3550308},
       "nfseDadosMsg",
       "abrasf_v2.01/nfse_v2_01.xsd",
       "*",
       {}},
      {{TnfseProvedor::proSH3, TVersaoNFSe::ve200, "SH3", "sh3", 3162500},
       "nfseDadosMsg",
       "",
       "*",
       {"Params=ResponseTag:outputXML"}},
      {{TnfseProvedor::proSiapNet, TVersaoNFSe::ve200, "SiapNet", "siapnet", 3550308},
       "nfseDadosMsg",
       "",
       "*",
       {}},
      {{TnfseProvedor::proNEAInformatica, TVersaoNFSe::ve200, "NEAInformatica", "neainformatica",
        3550308},
       "*",
       "",
       "*",
       {}},
      {{TnfseProvedor::proNotaInteligente, TVersaoNFSe::ve200, "NotaInteligente", "notainteligente",
        3132701},
       "*",
       "",
       "lote gerar consulta-lote cancelar substituir",
       {"HomNameSpace=" + kNsNotaInteligente}},
      {{TnfseProvedor::proSafeWeb, TVersaoNFSe::ve200, "SafeWeb", "safeweb", 3550308},
       "*",
       "",
       "lote consulta-lote por-rps faixa cancelar substituir",
       {}},
      {{TnfseProvedor::proSiam, TVersaoNFSe::ve200, "Siam", "siam", 3550308},
       "param",
       "",
       "sincrono consulta-lote cancelar",
       {}},
  };
  return p;
}

bool Serve(const TProvedor& p, const std::string& AServico) {
  const std::vector<std::string> v = teste_provedor::Separar(p.Servicos);
  return v == std::vector<std::string>{"*"} || std::find(v.begin(), v.end(), AServico) != v.end();
}

const TProvedor& Linha(const std::string& AArquivos) {
  for (const TProvedor& p : Provedores())
    if (AArquivos == p.Alvo.Arquivos) return p;
  throw std::runtime_error("sem a linha " + AArquivos);
}

// The message a request carries (the part's text or markup), or the whole envelope for a bare
// body, whose prefixes only the envelope declares.
std::string Mensagem(const TProvedor& p, const std::string& AEnvelope) {
  if (!*p.Parte) return AEnvelope;
  if (std::string(p.Parte) != "*") return teste_provedor::Parte(AEnvelope, p.Parte);
  // "*": the text of the operation element's last part, whatever its name
  TZUZaXmlDocument d;
  d.LoadFromXml(AEnvelope);
  const TZUZaXmlNode* corpo = d.Root()->Childrens().FindAnyNs("Body");
  if (!corpo || corpo->Childrens().Count() != 1) return "";
  const TZUZaXmlNode& op = corpo->Childrens()[0];
  const int n = op.Childrens().Count();
  return n > 0 ? op.Childrens()[n - 1].Content() : "";
}

// The elements of the ABRASF messages that carry the Ids the signatures reference.
std::vector<std::string> NosAssinados(const std::string& AXml) {
  std::vector<std::string> r;
  for (const char* ns : {"http://www.abrasf.org.br/nfse.xsd:", ""})
    for (const char* e : {"InfDeclaracaoPrestacaoServico", "Rps", "LoteRps",
                          "InfPedidoCancelamento", "SubstituicaoNfse"})
      if (AXml.find(std::string(e)) != std::string::npos) r.push_back(ns + std::string(e));
  return r;
}

// Every signature of the message through xmlsec1 (their count in AQuantas): in place, or, for a
// signature of the whole document it was made in (Reference URI ""; an RPS signed on its own
// before it joined the batch), on that element alone in the ABRASF namespace.
std::string VerificarAssinaturasDaMensagem(const std::string& AXml, int& AQuantas) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  std::vector<std::pair<const TZUZaXmlNode*, const TZUZaXmlNode*>> assinaturas;  // with parent
  std::function<void(const TZUZaXmlNode&)> visitar = [&](const TZUZaXmlNode& no) {
    for (int i = 0; i < no.Childrens().Count(); ++i) {
      const TZUZaXmlNode& f = no.Childrens()[i];
      if (f.LocalName() == "Signature")
        assinaturas.emplace_back(&f, &no);
      else
        visitar(f);
    }
  };
  visitar(*d.Root());
  AQuantas = static_cast<int>(assinaturas.size());
  const std::vector<std::string> nos = NosAssinados(AXml);
  for (int k = 0; k < AQuantas; ++k) {
    const TZUZaXmlNode* ref = assinaturas[k]
                                  .first->Childrens()
                                  .FindAnyNs("SignedInfo")
                                  ->Childrens()
                                  .FindAnyNs("Reference");
    const TZUZaXmlAttribute* uri = ref ? ref->Attributes().Items("URI") : nullptr;
    const bool documento = uri && uri->Content().empty();
    std::string r;
    if (documento) {
      // alone, in the message's namespace it was signed in
      std::string so = assinaturas[k].second->OuterXml();
      const size_t fim = so.find_first_of(" >");
      if (so.substr(0, so.find('>')).find("xmlns=") == std::string::npos)
        so.insert(fim, std::string(" xmlns=\"") + abrasf2outros::kMensagemABRASF + "\"");
      r = teste_provedor::VerificarAssinatura(so, nos, 1);
    } else {
      r = teste_provedor::VerificarAssinatura(AXml, nos, k + 1);
    }
    if (!r.empty()) return r;
  }
  return "";
}

class TOutrosTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresABRASF2Outros();
    SemIntermediario = false;
  }
  // The component on the provider in AAmbiente, its city with the row's keys (and the test's,
  // first), the issuer's credentials set.
  void PrepararLinha(const TProvedor& p,
                     TpcnTipoAmbiente AAmbiente = TpcnTipoAmbiente::taHomologacao,
                     const std::vector<std::string>& ATabela = {}) {
    Preparar(p.Alvo);
    std::vector<std::string>& t = comp.Configuracoes().WebServices().Params();
    t.insert(t.end(), ATabela.begin(), ATabela.end());
    t.insert(t.end(), p.Tabela.begin(), p.Tabela.end());
    comp.Configuracoes().WebServices().SetAmbiente(AAmbiente);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = kUsuario;
    e.WSSenha = kSenha;
    e.WSChaveAcesso = kChaveAcesso;
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    comp.SetProvedor(p.Alvo.Provedor, p.Alvo.Versao);
    ASSERT_NE(comp.Provider(), nullptr);
    // the loopback service demands a client certificate; the request's bytes do not change
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // The fixture's services, and the substitution of note 501 by the fixture's note.
  const TNFSeWebserviceResponse& Executar(const std::string& AServico) {
    if (AServico != "substituir") return Rodar(AServico);
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
    return comp.WebService().SubstituiNFSe;
  }
  // The note CarregarNota added.
  TNotaFiscal& Nota() {
    CarregarNota();
    return comp.NotasFiscais()[comp.NotasFiscais().Count() - 1];
  }
  // No saved copy holds any of the texts.
  void SemSegredosGravados(const std::vector<std::string>& ASegredos) {
    for (const auto& e : fs::recursive_directory_iterator(Servidor().Docs())) {
      if (!e.is_regular_file()) continue;
      const std::string t = teste_rede::LerArquivo(e.path().string());
      for (const std::string& s : ASegredos) EXPECT_EQ(t.find(s), std::string::npos) << e.path();
    }
  }
  // The one request of the last call.
  teste_nfse::TRequisicaoNFSe Pedido() {
    const auto q = Servidor().Requisicoes();
    EXPECT_EQ(q.size(), 1u);
    return q.empty() ? teste_nfse::TRequisicaoNFSe() : q.back();
  }
  // The SOAP header a request carried, as markup.
  static std::string CabecalhoSoap(const std::string& AEnvelope) {
    return teste_provedor::Parte(AEnvelope, "Header");
  }
};

class TOutrosTabela : public TOutrosTeste, public ::testing::WithParamInterface<TProvedor> {};

// Each operation: served ones go out once, byte for byte as the golden file, signed where the
// provider signs (xmlsec1), valid for the package, hostile texts read back unchanged; the others
// fail before any call. No saved file holds a credential.
TEST_P(TOutrosTabela, RequestsAreGoldenSignedAndValid) {
  const TProvedor& p = GetParam();
  PrepararLinha(p);
  const std::string vazia =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/>"
      "</soap:Envelope>";
  int assinadas = 0;
  for (const std::string& servico : kServicos) {
    SCOPED_TRACE(servico);
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(vazia)});
    const TNFSeWebserviceResponse& r = Executar(servico);
    const std::vector<teste_nfse::TRequisicaoNFSe> q = Servidor().Requisicoes();
    if (!Serve(p, servico)) {
      EXPECT_TRUE(q.empty());
      EXPECT_NE(Erros(r).find("Serviço não implementado para este provedor."), std::string::npos)
          << Erros(r);
      continue;
    }
    ASSERT_EQ(q.size(), 1u) << Erros(r);
    EXPECT_EQ(Erros(r), "X201 WebService retornou um XML vazio.|");
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/" + p.Alvo.Arquivos + "-" + servico + ".txt");
    const std::string m = Mensagem(p, q[0].Corpo);
    ASSERT_FALSE(m.empty()) << q[0].Corpo;
    int n = 0;
    EXPECT_EQ(VerificarAssinaturasDaMensagem(m, n), "");
    assinadas += n;
    if (*p.Esquema)
      EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, kFonte + "/Schemas/NFSe/" + p.Esquema), "");
    for (const char* hostil : {"RazaoSocial", "Discriminacao", "MotivoCancelamento"}) {
      if (m.find(std::string(hostil) + ">") == std::string::npos) continue;
      SCOPED_TRACE(hostil);
      // the taker's name (the provider's is the second RazaoSocial of a declaration)
      if (std::string(hostil) == "RazaoSocial" && m.find("Tomador") == std::string::npos) continue;
      EXPECT_EQ(teste_provedor::Parte(m, hostil), teste_nfse::kTextoHostil);
    }
  }
  EXPECT_EQ(assinadas > 0, comp.Provider()->ConfigAssinar().Rps ||
                               comp.Provider()->ConfigAssinar().LoteRps ||
                               comp.Provider()->ConfigAssinar().CancelarNFSe);
  SemSegredosGravados({kSenha, kChaveAcesso, EscaparXml(kSenha), EscaparXml(kChaveAcesso)});
}

INSTANTIATE_TEST_SUITE_P(Familia, TOutrosTabela, ::testing::ValuesIn(Provedores()),
                         [](const auto& i) { return std::string(i.param.Alvo.Arquivos); });

// --- each provider's own rules -------------------------------------------------------------

const std::string kEnvelope =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
const std::string kFimEnvelope = "</soap:Body></soap:Envelope>";

// The writers' rules: what the RPS of note 0 (as each case leaves it) holds and lacks.
TEST_F(TOutrosTeste, WritersFollowTheirProvidersRules) {
  using TAjuste = std::function<void(TNFSe&)>;
  struct TCaso {
    const char* Nome;
    const char* Provedor;
    TAjuste Ajuste;
    std::vector<std::string> Tem, NaoTem;
  };
  const TAjuste nada = [](TNFSe&) {};
  const std::vector<TCaso> casos = {
      {"Prodata: the rate even when zero, never ValorIss, the item without one zero",
       "prodata",
       [](TNFSe& n) {
         n.Servico.Valores.Aliquota = {};
         n.Servico.ItemListaServico = "01.07";
       },
       {"<Aliquota>0.0000</Aliquota>", "<ItemListaServico>1.07</ItemListaServico>",
        "<ValorInss>0.00</ValorInss>"},
       {"<ValorIss>"}},
      {"SH3: a line break as &lt;br&gt",
       "sh3",
       [](TNFSe& n) { n.Servico.Discriminacao = "linha 1;linha 2"; },
       {"<Discriminacao>linha 1&amp;lt;br&amp;gtlinha 2</Discriminacao>", "<ValorIss>",
        "<Aliquota>"},
       {}},
      {"SigCorp 2.03: rates in two decimals, taxes and discounts always",
       "sigcorp203",
       [](TNFSe& n) { n.Servico.Discriminacao = "Desenvolvimento de sistemas;Parcela 1/2"; },
       {"<Aliquota>5.00</Aliquota>", "<ValorInss>0.00</ValorInss>",
        "<DescontoCondicionado>0.00</DescontoCondicionado>",
        "<Discriminacao>Desenvolvimento de sistemas|Parcela 1/2</Discriminacao>"},
       {}},
      {"SigCorp 2.04: TomadorServico, the rate and CEP always, no country code",
       "sigcorp204",
       [](TNFSe& n) {
         n.Servico.Valores.Aliquota = {};
         n.Tomador.Endereco.CodigoPais = 1058;
       },
       {"<TomadorServico>", "<Aliquota>0.00</Aliquota>", "<Cep>88010000</Cep>",
        "<CodigoMunicipio>4205407</CodigoMunicipio></Intermediario>"},
       {"<Tomador>", "<CodigoPais>1058"}},
      {"NEAInformatica: the taxes always",
       "neainformatica",
       nada,
       {"<ValorInss>0.00</ValorInss>", "<ValorIss>50.00</ValorIss>"},
       {}},
      {"NotaInteligente: TomadorServico", "notainteligente", nada, {"<TomadorServico>"}, {}},
      {"SiapSistemas: dates, two-decimal rates, the Id element, no regime or country",
       "siapsistemas",
       nada,
       {"<TomadorServico>", "<Aliquota>5.00</Aliquota>", "<Id>Dec_101A</Id>"},
       {"<RegimeEspecialTributacao>", "<CodigoPais>"}},
      {"Saatri: the Ids of its own, leading zeros kept",
       "saatri",
       [](TNFSe& n) {
         n.IdentificacaoRps.Numero = "00123";
         n.IdentificacaoRps.Serie = "A";
         n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
         n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
       },
       {"<Rps Id=\"rps00123A1\">",
        "<InfDeclaracaoPrestacaoServico Id=\"Declaracao_11222333000181\">"},
       {}},
      {"SafeWeb: the RPS's Id without a type, none on the declaration, dates with time",
       "safeweb",
       [](TNFSe& n) {
         n.IdentificacaoRps.Numero = "00123";
         n.IdentificacaoRps.Serie = "A";
       },
       {"<Rps Id=\"rps00123A\">", "<InfDeclaracaoPrestacaoServico><Rps",
        "<DataEmissao>2026-12-01T09:30:00</DataEmissao>", "<Aliquota>5.00</Aliquota>"},
       {}},
  };
  // the RPS of the case's note as its provider writes it
  auto rps = [&](const TCaso& c) {
    comp.NotasFiscais().Clear();
    PrepararLinha(Linha(c.Provedor));
    TNFSe& n = Nota().NFSe();
    c.Ajuste(n);
    std::string xml, alertas;
    EXPECT_TRUE(comp.Provider()->GerarXml(n, xml, alertas)) << alertas;
    return xml;
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const std::string xml = rps(c);
    for (const auto& [textos, presente] : {std::pair{&c.Tem, true}, std::pair{&c.NaoTem, false}})
      for (const std::string& t : *textos)
        EXPECT_EQ(xml.find(t) != std::string::npos, presente) << t << "\n" << xml;
  }
}

// PublicSoft's token: none before a token reply; a failed reply (plain text, or a message list)
// is no success and keeps the token in force; a reply with "Bearer" gives the token every later
// call carries, until another one does.
TEST_F(TOutrosTeste, PublicSoftTokenFlow) {
  PrepararLinha(Linha("publicsoft"), TpcnTipoAmbiente::taProducao);
  auto token = [&] { return teste_provedor::Parte(CabecalhoSoap(Pedido().Corpo), "token"); };
  auto lote = [&] {
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
    Executar("consulta-lote");
    return token();
  };
  // the reply's bytes as given
  auto pedirToken = [&](const std::string& AResposta) -> const TNFSeGerarTokenResponse& {
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(AResposta)});
    comp.GerarToken();
    return comp.WebService().GerarToken;
  };
  EXPECT_EQ(lote(), "");
  // in production the header says so; the city code is the issuer's password setting
  const std::string cab = CabecalhoSoap(Pedido().Corpo);
  EXPECT_EQ(teste_provedor::Parte(cab, "producao"), "true");
  EXPECT_EQ(teste_provedor::Parte(cab, "codigoCidade"), kSenha);

  const TNFSeGerarTokenResponse& falha = pedirToken("Acesso negado: chave inválida & expirada");
  EXPECT_FALSE(falha.Sucesso);
  EXPECT_EQ(Erros(falha), " Acesso negado: chave inválida & expirada|");
  EXPECT_EQ(falha.Token, "");
  // the token request: the access key in the header, the empty operation element
  const teste_nfse::TRequisicaoNFSe pt = Pedido();
  EXPECT_EQ(teste_provedor::Parte(CabecalhoSoap(pt.Corpo), "token"), kChaveAcesso);
  EXPECT_NE(pt.Corpo.find("<soapenv:Body><urn:GerarToken soapenv:encodingStyle=\"http://"
                          "schemas.xmlsoap.org/soap/encoding/\"></urn:GerarToken></soapenv:Body>"),
            std::string::npos)
      << pt.Corpo;
  EXPECT_EQ(teste_provedor::Acao(pt), "urn:index.GerarToken#GerarToken");
  EXPECT_EQ(lote(), "");

  const std::string bearer = "Bearer abc&def<1>";
  const TNFSeGerarTokenResponse& ok = pedirToken(
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<urn:GerarTokenResponse xmlns:urn=\"urn:index.GerarToken\"><return>" +
      EscaparXml("<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo/>"
                 "<Mensagem>" +
                 EscaparXml(bearer) + "</Mensagem></MensagemRetorno></ListaMensagemRetorno>" +
                 "</EnviarLoteRpsResposta>") +
      "</return></urn:GerarTokenResponse></soap:Body></soap:Envelope>");
  EXPECT_TRUE(ok.Sucesso) << Erros(ok);
  EXPECT_EQ(ok.Token, bearer);
  EXPECT_EQ(lote(), bearer);

  const TNFSeGerarTokenResponse& erro = pedirToken(
      kEnvelope +
      "<r><ListaMensagemRetorno><MensagemRetorno><Codigo>T1</Codigo><Mensagem>Chave expirada"
      "</Mensagem></MensagemRetorno></ListaMensagemRetorno></r>" +
      kFimEnvelope);
  EXPECT_FALSE(erro.Sucesso);
  EXPECT_EQ(Erros(erro), "T1 Chave expirada|");
  EXPECT_EQ(lote(), bearer);
  // no saved copy holds the token or the secrets
  SemSegredosGravados({EscaparXml(bearer), EscaparXml(kSenha), EscaparXml(kChaveAcesso)});
}

// A PublicSoft reply in plain text is one server message; the synchronous batch goes escaped,
// the asynchronous one in CDATA; in homologation the header says "false".
TEST_F(TOutrosTeste, PublicSoftPlainTextRepliesAndEnvironment) {
  PrepararLinha(Linha("publicsoft"));
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope("Erro interno: lote 1 & recusado")});
  const TNFSeWebserviceResponse& r = Executar("consulta-lote");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(Erros(r).rfind(" Erro interno: lote 1 & recusado|", 0), 0u) << Erros(r);
  EXPECT_EQ(teste_provedor::Parte(CabecalhoSoap(Pedido().Corpo), "producao"), "false");
  Servidor().Limpar();
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
  Executar("lote");
  EXPECT_NE(Pedido().Corpo.find("<xml><![CDATA["), std::string::npos);
  Servidor().Limpar();
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
  Executar("sincrono");
  EXPECT_NE(Pedido().Corpo.find("<xml>&lt;EnviarLoteRpsSincronoEnvio"), std::string::npos);
}

// Saatri's SOAP header is a WS-Security 1.0 UsernameToken (the OASIS profile): Security in the
// extension namespace, understood by force, holding one UsernameToken with a utility Id, the
// Username and a PasswordText Password; the user and password read back unchanged, in every call
// and environment; saved copies mask the password.
TEST_F(TOutrosTeste, SaatriHeaderIsAUsernameToken) {
  for (TpcnTipoAmbiente amb : {TpcnTipoAmbiente::taHomologacao, TpcnTipoAmbiente::taProducao}) {
    PrepararLinha(Linha("saatri"), amb);
    for (const char* m : {"consulta-lote", "cancelar"}) {
      Servidor().Limpar();
      Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
      Executar(m);
      const std::string corpo = Pedido().Corpo;
      // the header's one child, its namespaces and attributes, as XPath (xmllint) reads them
      teste_nfse::TArquivoTeste f(corpo);
      const std::string xpath =
          "concat(count(/*/*[local-name()='Header']/*), '|',"
          " namespace-uri(/*/*[local-name()='Header']/*), ':',"
          " local-name(/*/*[local-name()='Header']/*), '|',"
          " //*[local-name()='Security']/@*[local-name()='mustUnderstand'"
          " and namespace-uri()='http://schemas.xmlsoap.org/soap/envelope/'], '|',"
          " count(//*[local-name()='Security']/*), namespace-uri(//*[local-name()='Security']/*),"
          " ':', local-name(//*[local-name()='Security']/*), '|',"
          " //*[local-name()='UsernameToken']/@*[local-name()='Id' and namespace-uri()='" +
          std::string(saatri::kWsu) +
          "'], '|',"
          " count(//*[local-name()='UsernameToken']/*), '|',"
          " namespace-uri(//*[local-name()='UsernameToken']/*[1]), ':',"
          " local-name(//*[local-name()='UsernameToken']/*[1]), '|',"
          " namespace-uri(//*[local-name()='UsernameToken']/*[2]), ':',"
          " local-name(//*[local-name()='UsernameToken']/*[2]), '|',"
          " //*[local-name()='Password']/@Type)";
      const std::string w = saatri::kWsse;
      EXPECT_EQ(Trim(teste::SaidaDoComando("xmllint --xpath \"" + xpath + "\" " + f.Nome)),
                "1|" + w + ":Security|1|1" + w + ":UsernameToken|UsernameToken-18|2|" + w +
                    ":Username|" + w + ":Password|" + saatri::kPasswordText);
      EXPECT_EQ(teste_provedor::Parte(corpo, "Username"), kUsuario);
      EXPECT_EQ(teste_provedor::Parte(corpo, "Password"), kSenha);
      // the message still carries the ABRASF header in its part
      EXPECT_NE(teste_provedor::Parte(corpo, "nfseCabecMsg").find("<versaoDados>2.01"),
                std::string::npos);
      EXPECT_EQ(teste_provedor::Acao(Pedido()).rfind("http://www.abrasf.org.br/Infse/", 0), 0u);
    }
  }
  SemSegredosGravados({EscaparXml(kSenha)});
}

// SigCorp 2.03 reads its cancellation reply its own way: the server's messages first, then each
// missing group by its code; the date in the city's order.
TEST_F(TOutrosTeste, SigCorp203CancellationReply) {
  const std::string msg =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Nota já cancelada"
      "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
  const std::string pedido =
      "<Pedido><InfPedidoCancelamento Id=\"C9\"><IdentificacaoNfse><Numero>123</Numero>"
      "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
      "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2"
      "</CodigoCancelamento></InfPedidoCancelamento></Pedido>";
  struct TCaso {
    const char* Nome;
    std::string FormatoData, Conteudo, Erros;
    TDateTime Data;
  };
  const std::vector<TCaso> casos = {
      {"refused: the server's errors, then X209",
       "",
       msg,
       "E79 Nota já cancelada|X209 Retorno do "
       "Cancelamento não encontrado.|",
       {}},
      {"no NfseCancelamento",
       "",
       "<RetCancelamento/>",
       "X210 Nfse do Cancelamento não encontrada.|",
       {}},
      {"no Cancelamento",
       "",
       "<RetCancelamento><NfseCancelamento/></RetCancelamento>",
       "X204 Confirmação do Cancelamento não encontrada.|",
       {}},
      {"no Confirmacao",
       "",
       "<RetCancelamento><NfseCancelamento><Cancelamento/></NfseCancelamento></RetCancelamento>",
       "X204 Confirmação do Cancelamento não encontrada.|",
       {}},
      {"confirmed, the date as YYYY/MM/DD", "",
       "<RetCancelamento><NfseCancelamento><Cancelamento><Confirmacao>" + pedido +
           "<DataHoraCancelamento>2024/03/05</DataHoraCancelamento></Confirmacao></Cancelamento>"
           "</NfseCancelamento></RetCancelamento>",
       "", TDateTime::EncodeDate(2024, 3, 5)},
      {"confirmed, the city writes the day first", "Params=FormatoData:CancDDMMAAAA",
       "<RetCancelamento><NfseCancelamento><Cancelamento><Confirmacao>" + pedido +
           "<DataHoraCancelamento>05/03/2024</DataHoraCancelamento></Confirmacao></Cancelamento>"
           "</NfseCancelamento></RetCancelamento>",
       "", TDateTime::EncodeDate(2024, 3, 5)},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    std::vector<std::string> tabela;
    if (!c.FormatoData.empty()) tabela.push_back(c.FormatoData);
    PrepararLinha(Linha("sigcorp203"), TpcnTipoAmbiente::taHomologacao, tabela);
    Servidor().Limpar();
    Servidor().Responder(
        "*", {TRespostaNFSe::ComEnvelope(
                 kEnvelope +
                 "<CancelaNotaResponse xmlns=\"http://tempuri.org/\">"
                 "<CancelaNotaResult>" +
                 EscaparXml("<CancelarNfseResposta>" + c.Conteudo + "</CancelarNfseResposta>") +
                 "</CancelaNotaResult></CancelaNotaResponse>" + kFimEnvelope)});
    const TNFSeCancelaNFSeResponse& r =
        static_cast<const TNFSeCancelaNFSeResponse&>(Executar("cancelar"));
    EXPECT_EQ(Erros(r), c.Erros);
    EXPECT_EQ(r.Sucesso, c.Erros.empty());
    if (!c.Erros.empty()) continue;
    EXPECT_EQ(r.RetCancelamento.DataHora, c.Data);
    const TPedidoCancelamento& pc = r.RetCancelamento.Pedido;
    EXPECT_EQ(pc.InfID.ID, "C9");
    EXPECT_EQ(pc.CodigoCancelamento, "2");
    EXPECT_EQ(pc.IdentificacaoNfse.Numero, "123");
    EXPECT_EQ(pc.IdentificacaoNfse.Cnpj, "11222333000181");
    EXPECT_EQ(pc.IdentificacaoNfse.InscricaoMunicipal, "12345");
    EXPECT_EQ(pc.IdentificacaoNfse.CodigoMunicipio, "3550308");
  }
}

// SigCorp 2.03's synchronous batch looks for the batch's reply element: one named after the
// synchronous reply stops its path at the result element, which is then the result (no note, no
// success).
TEST_F(TOutrosTeste, SigCorp203SynchronousReplyOfAnotherName) {
  PrepararLinha(Linha("sigcorp203"));
  Servidor().Responder(
      "*", {TRespostaNFSe::ComEnvelope(
               kEnvelope +
               "<RecepcionarLoteRpsSincronoResponse xmlns=\"http://tempuri.org/\">"
               "<RecepcionarLoteRpsSincronoResult>" +
               EscaparXml("<EnviarLoteRpsSincronoResposta><Protocolo>P1</Protocolo>"
                          "</EnviarLoteRpsSincronoResposta>") +
               "</RecepcionarLoteRpsSincronoResult></RecepcionarLoteRpsSincronoResponse>" +
               kFimEnvelope)});
  const TNFSeWebserviceResponse& r = Executar("sincrono");
  EXPECT_EQ(r.ArquivoRetorno.rfind("<RecepcionarLoteRpsSincronoResult", 0), 0u) << r.ArquivoRetorno;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "");
}

// SigCorp 2.03 reads a note's date in the order the city's FormatoData names; the RPS's by its
// own keys.
TEST_F(TOutrosTeste, SigCorp203DatesFollowFormatoData) {
  struct TCaso {
    const char* FormatoData;
    const char *Nota, *Rps;
  };
  const std::vector<TCaso> casos = {
      {"", "2024-03-05", "2024-03-05"},
      {"Params=FormatoData:NFSeDDMMAAAA", "05/03/2024", "2024/03/05"},
      {"Params=FormatoData:nfseddmmaaaa,NFSeMMDDAAAA,RpsDDMMAAAA", "03/05/2024", "05/03/2024"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.FormatoData);
    std::vector<std::string> tabela;
    if (*c.FormatoData) tabela.push_back(c.FormatoData);
    PrepararLinha(Linha("sigcorp203"), TpcnTipoAmbiente::taHomologacao, tabela);
    const std::string xml =
        std::string(
            "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse><InfNfse>"
            "<Numero>9</Numero><DataEmissao>") +
        c.Nota +
        "</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps>"
        "<IdentificacaoRps><Numero>1</Numero></IdentificacaoRps><DataEmissao>" +
        c.Rps +
        "</DataEmissao></Rps></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
        "</InfNfse></Nfse></CompNfse>";
    TNFSe n;
    TtpXML tipo{};
    std::string tratado, alertas;
    ASSERT_TRUE(comp.Provider()->LerXML(xml, n, tipo, tratado, alertas)) << alertas;
    EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDate(2024, 3, 5));
    EXPECT_EQ(n.DataEmissaoRps, TDateTime::EncodeDate(2024, 3, 5));
  }
}

// SigCorp 2.04 takes its service namespace from the city's key of the environment; without one
// nothing is sent and the call says what is missing.
TEST_F(TOutrosTeste, SigCorp204NamespaceOfTheEnvironment) {
  PrepararLinha(Linha("sigcorp204"), TpcnTipoAmbiente::taProducao);
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
  Executar("consulta-lote");
  const teste_nfse::TRequisicaoNFSe q = Pedido();
  EXPECT_EQ(teste_provedor::Acao(q), "http://sigcorp.exemplo/producao#ConsultarLoteRps");
  EXPECT_NE(q.Corpo.find("xmlns:ws=\"http://sigcorp.exemplo/producao\""), std::string::npos);

  TProvedor sem = Linha("sigcorp204");
  sem.Tabela.clear();
  PrepararLinha(sem);
  Servidor().Limpar();
  const TNFSeWebserviceResponse& r = Executar("consulta-lote");
  EXPECT_NE(Erros(r).find("Não informado o NameSpace de Homologação"), std::string::npos)
      << Erros(r);
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// The replies each provider unwraps in its own way reach the note.
TEST_F(TOutrosTeste, RepliesUnwrapTheProvidersWay) {
  struct TCaso {
    const char* Provedor;
    std::vector<std::string> Tabela;
    std::string Corpo;
  };
  const std::string nota = teste_rede::LerArquivo(kRespostas + "nfse.xml");
  const std::string semDecl = nota.substr(nota.find("?>") + 2);
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::vector<TCaso> casos = {
      // two copies of its declaration inside CDATA, under the city's response tag
      {"sh3",
       {},
       "<nfse:ConsultarLoteRpsResponse xmlns:nfse=\"http://www.abrasf.org.br\"><outputXML>"
       "<![CDATA[" +
           decl + decl + "<ConsultarLoteRpsResposta><ListaNfse>" + semDecl +
           "</ListaNfse></ConsultarLoteRpsResposta>]]></outputXML></"
           "nfse:ConsultarLoteRpsResponse>"},
      // the whole cleaned body, blanks and line breaks between tags gone
      {"notainteligente",
       {},
       "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">\n  <ListaNfse> " +
           semDecl + "\n</ListaNfse></ConsultarLoteRpsResposta>"},
      // return / outputXML / the reply
      {"siam",
       {},
       "<tem:ConsultarLoteRpsEnvioResponse xmlns:tem=\"http://tempuri.org/\"><return><outputXML>" +
           EscaparXml("<ConsultarLoteRpsResposta><ListaNfse>" + semDecl +
                      "</ListaNfse></ConsultarLoteRpsResposta>") +
           "</outputXML></return></tem:ConsultarLoteRpsEnvioResponse>"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Provedor);
    PrepararLinha(Linha(c.Provedor), TpcnTipoAmbiente::taHomologacao, c.Tabela);
    Servidor().Limpar();
    comp.NotasFiscais().Clear();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(kEnvelope + c.Corpo + kFimEnvelope)});
    const TNFSeWebserviceResponse& r = Executar("consulta-lote");
    EXPECT_TRUE(r.Sucesso) << Erros(r) << "\n" << r.ArquivoRetorno;
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  }
}

// SiapSistemas lays out its batch itself: number, issuer, count, list, Id and version as
// elements, the LoteRps start tag bare; the header goes unescaped before the message; its
// namespace and actions come from the city's AliasCidade.
TEST_F(TOutrosTeste, SiapSistemasBatchLayout) {
  PrepararLinha(Linha("siapsistemas"));
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
  for (int k = 0; k < 3; ++k) {
    TNotaFiscal& n = Nota();
    n.NFSe().IdentificacaoRps.Numero = std::to_string(101 + k);
  }
  comp.Emitir("15", TmodoEnvio::meLoteAssincrono, false);
  const teste_nfse::TRequisicaoNFSe q = Pedido();
  EXPECT_EQ(teste_provedor::Acao(q),
            "http://siap.exemplo/cidade/RPSaction/ARECEPCIONARLOTERPS.Execute");
  const std::string inicio =
      "<soapenv:Body><nfse:RecepcionarLoteRps.Execute><nfse:Cabecalho xmlns=\"http://www.abrasf."
      "org.br/nfse.xsd\"><Versao>1.0</Versao><versaoDados>2.03</versaoDados></nfse:Cabecalho>"
      "<nfse:Enviarloterpsenvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps>"
      "<NumeroLote>15</NumeroLote><Cnpj><Cnpj>11222333000181</Cnpj></Cnpj><InscricaoMunicipal>"
      "12345</InscricaoMunicipal><QuantidadeRps>3</QuantidadeRps><ListaRps><Rps>";
  EXPECT_NE(q.Corpo.find(inicio), std::string::npos) << q.Corpo;
  EXPECT_NE(q.Corpo.find("</ListaRps><Id>Lote_15</Id><Versao>2.00</Versao></LoteRps>"
                         "</nfse:Enviarloterpsenvio></nfse:RecepcionarLoteRps.Execute>"),
            std::string::npos)
      << q.Corpo;
  EXPECT_NE(q.Corpo.find("xmlns:nfse=\"http://siap.exemplo/cidade/RPS\""), std::string::npos);
}

// SafeWeb's header is made with the provider, from the settings of that moment.
TEST_F(TOutrosTeste, SafeWebHeaderOfItsEnvironment) {
  PrepararLinha(Linha("safeweb"));
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<x/>")});
  Executar("consulta-lote");
  EXPECT_EQ(
      teste_provedor::Parte(Pedido().Corpo, "cabecalho"),
      "<CabecalhoEnvio versao=\"2\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>2"
      "</versaoDados><TpAmb>2</TpAmb><Cnpj>" +
          EscaparXml(kUsuario) + "</Cnpj><CodigoIbge>3550308</CodigoIbge></CabecalhoEnvio>");
  EXPECT_EQ(teste_provedor::Acao(Pedido()), "http://tempuri.org/ConsultarLoteRps");
}

// The family's road: SigCorp 2.03's synchronous batch loads the note into the RPS sent and
// saves it.
TEST_F(TOutrosTeste, SynchronousBatchEndToEnd) {
  PrepararLinha(Linha("sigcorp203"));
  Servidor().Responder(
      "*", {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, std::string("sigcorp203-enviar")))});
  Nota();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  ConferirNotaCarregada();
  EXPECT_EQ(Servidor().Requisicoes("RecepcionarLoteRpsSincrono").size(), 1u);
}

// Cities of the built-in services table select their provider (the others serve none of its
// cities).
TEST(OutrosTabela, CitiesSelectTheirProviderThroughTheServicesTable) {
  RegistrarProvedoresABRASF2Outros();
  const std::vector<std::tuple<int, TnfseProvedor, std::type_index, std::string>> casos = {
      {5205109, TnfseProvedor::proProdata, typeid(TRAVeZAZaProviderProdata201),
       "http://187.111.62.130/prodataws/services/NfseWSService"},
      {3162500, TnfseProvedor::proSH3, typeid(TRAVeZAZaProviderSH3200),
       "https://saojoaodelrei.nfiss.com.br/?WSDL"},
      {3132701, TnfseProvedor::proNotaInteligente, typeid(TRAVeZAZaProviderNotaInteligente200),
       "https://itambacuri-mg.notainteligente.com/api/action"},
  };
  for (const auto& [municipio, provedor, classe, producao] : casos) {
    SCOPED_TRACE(municipio);
    TRAZeROVaZ c;
    c.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    c.Configuracoes().Geral().SetCodigoMunicipio(municipio);
    const TGeralConfNFSe& g = c.Configuracoes().Geral();
    EXPECT_EQ(g.Provedor(), provedor);
    c.SetProvedor(g.Provedor(), g.Versao());
    ASSERT_NE(c.Provider(), nullptr);
    const IRAZeROVaZProvider& p = *c.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), classe);
    EXPECT_EQ(
        dynamic_cast<TRAZeROVaZProvider&>(*c.Provider()).ObterUrlServico(TMetodo::tmRecepcionar),
        producao);
  }
  // SigCorp has a class for 2.03 and 2.04 only
  TRAZeROVaZ outro;
  outro.SetProvedor(TnfseProvedor::proSigCorp, TVersaoNFSe::ve202);
  EXPECT_EQ(outro.Provider(), nullptr);
}

}  // namespace
