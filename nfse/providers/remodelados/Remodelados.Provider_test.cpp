#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/remodelados/ISSNet.Provider.h"
#include "nfse/providers/remodelados/Sigep.Provider.h"
#include "nfse/providers/remodelados/SimplISS.Provider.h"
#include "nfse/providers/remodelados/Tecnos.Provider.h"

// ISSNet 1.00 and 2.04, SimplISS 1.00 and 2.03, Tecnos and Sigep against the loopback service
// through one table: every operation's request byte for byte (testdata/golden), every signature
// through xmlsec1 after the provider's reshaping, the messages through xmllint where a package
// was handed over (ISSNet and SimplISS 1.00; the ABRASF 2.04 and 2.03 packages for the messages
// of ISSNet 2.04 and SimplISS 2.03 that are the standard's; none exists for Tecnos, Sigep, nor
// for ISSNet's "Pedido" queries), the hostile texts read back unchanged; then the markers each
// reshaping needs, the providers' own rules and codes, a road of each provider's emission and
// the cities of the services table.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/remodelados/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";

const TAlvo kISSNet{TnfseProvedor::proISSNet, TVersaoNFSe::ve100, "ISSNet", "issnet", 3541000};
const TAlvo kISSNet204{TnfseProvedor::proISSNet, TVersaoNFSe::ve204, "ISSNet", "issnet204",
                       3543402};
const TAlvo kSimplISS{TnfseProvedor::proSimplISS, TVersaoNFSe::ve100, "SimplISS", "simpliss",
                      3541406};
const TAlvo kSimplISS203{TnfseProvedor::proSimplISS, TVersaoNFSe::ve203, "SimplISS", "simpliss203",
                         3541406};
const TAlvo kTecnos{TnfseProvedor::proTecnos, TVersaoNFSe::ve201, "Tecnos", "tecnos", 4301008};
const TAlvo kSigep{TnfseProvedor::proSigep, TVersaoNFSe::ve200, "Sigep", "sigep", 4106902};

const std::string kUsuario = "usu<ario&1";
const std::string kSenha = "S3nh@&<1>\"x'";

// How a request's signatures are checked: none; every one through the Ids of ANos; or only the
// message's own (the last, over the whole document), the RPS inside it being signed over their
// own documents and checked as the note keeps them; or only those RPS (a unit emission whose
// message is not signed itself).
enum class TAssinaturas { Nenhuma, Todas, Mensagem, Rps };

struct TCaso {
  std::string Nome, Operacao, Resposta, Parte, Esquema;
  TAssinaturas Assinaturas = TAssinaturas::Nenhuma;
  std::string NoId = "";  // names joined by " "
};

const std::string kNs1 = "http://www.issnetonline.com.br/webserviceabrasf/vsd/";
const std::string kNs2 = "http://www.abrasf.org.br/nfse.xsd:";

struct TLinha {
  const TAlvo* Alvo;
  std::string Acao;  // the SOAPAction's stem; the operation's name follows
  std::vector<TCaso> Casos;
};

std::vector<TLinha> Linhas() {
  using enum TAssinaturas;
  const std::string i1 = "ISSNet/1.00/", s1 = "SimplISS/1.00/nfse_3.xsd";
  const std::string a4 = "abrasf_v2.04/nfse_v2_04.xsd", a3 = "abrasf_v2.03/nfse_v2_03.xsd";
  const std::string dec = kNs2 + "InfDeclaracaoPrestacaoServico";
  return {
      {&kISSNet,
       "http://www.issnetonline.com.br/webservice/nfd/",
       {{"lote", "RecepcionarLoteRps", "enviar", "xml", i1 + "servico_enviar_lote_rps_envio.xsd",
         Todas, "LoteRps"},
        {"situacao", "ConsultaSituacaoLoteRPS", "situacao4", "xml",
         i1 + "servico_consultar_situacao_lote_rps_envio.xsd"},
        {"consulta-lote", "ConsultarLoteRps", "lote", "xml",
         i1 + "servico_consultar_lote_rps_envio.xsd"},
        {"por-rps", "ConsultarNFSePorRPS", "rps", "xml",
         i1 + "servico_consultar_nfse_rps_envio.xsd"},
        {"nfse", "ConsultarNfse", "nfse", "xml", i1 + "servico_consultar_nfse_envio.xsd"},
        {"cancelar", "CancelarNfse", "cancelar", "xml", i1 + "servico_cancelar_nfse_envio.xsd",
         Todas, "Pedido"}}},
      {&kISSNet204,
       "http://nfse.abrasf.org.br/",
       {{"lote", "RecepcionarLoteRps", "enviar", "nfseDadosMsg", a4, Mensagem},
        {"sincrono", "RecepcionarLoteRpsSincrono", "sincrono", "nfseDadosMsg", a4, Mensagem},
        {"gerar", "GerarNfse", "gerar", "nfseDadosMsg", a4, Rps},
        {"consulta-lote", "ConsultarLoteRps", "lote", "nfseDadosMsg", a4},
        {"por-rps", "ConsultarNfsePorRps", "rps", "nfseDadosMsg", "", Todas,
         "ConsultarNfseRpsEnvio"},
        {"faixa", "ConsultarNfsePorFaixa", "faixa", "nfseDadosMsg", "", Todas, "Pedido"},
        {"prestado", "ConsultarNfseServicoPrestado", "prestado", "nfseDadosMsg", "", Todas,
         "Pedido"},
        {"tomado", "ConsultarNfseServicoTomado", "tomado", "nfseDadosMsg", "", Todas, "Pedido"},
        {"cancelar", "CancelarNfse", "cancelar", "nfseDadosMsg", a4, Todas, "Pedido"}}},
      {&kSimplISS,
       "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/",
       {{"lote", "RecepcionarLoteRps", "enviar", "EnviarLoteRpsEnvio", s1},
        {"situacao", "ConsultarSituacaoLoteRps", "situacao4", "ConsultarSituacaoLoteRpsEnvio", s1},
        {"consulta-lote", "ConsultarLoteRps", "lote", "ConsultarLoteRpsEnvio", s1},
        {"por-rps", "ConsultarNfsePorRps", "rps", "ConsultarNfseRpsEnvio", s1},
        {"nfse", "ConsultarNfse", "nfse", "ConsultarNfseEnvio", s1},
        {"cancelar", "CancelarNfse", "cancelar", "CancelarNfseEnvio", s1}}},
      {&kSimplISS203,
       "http://nfse.abrasf.org.br/INfseService/",
       {{"lote", "RecepcionarLoteRpsRequest", "enviar", "nfseDadosMsg", a3, Todas,
         dec + " " + kNs2 + "LoteRps"},
        {"gerar", "GerarNfseRequest", "gerar", "nfseDadosMsg", a3, Todas, dec},
        {"consulta-lote", "ConsultarLoteRpsRequest", "lote", "nfseDadosMsg", a3},
        {"por-rps", "ConsultarNfseRpsRequest", "rps", "nfseDadosMsg", a3},
        {"faixa", "ConsultarNfseFaixaRequest", "faixa", "nfseDadosMsg", a3},
        {"prestado", "ConsultarNfseServicoPrestadoRequest", "prestado", "nfseDadosMsg", a3},
        {"tomado", "ConsultarNfseServicoTomadoRequest", "tomado", "nfseDadosMsg", a3},
        {"cancelar", "CancelarNfseRequest", "cancelar", "nfseDadosMsg", a3}}},
      {&kTecnos,
       "http://tempuri.org/",
       {{"lote", "mRecepcaoLoteRPS", "enviar", "remessa", "", Todas, dec},
        {"sincrono", "mEnvioLoteRPSSincrono", "sincrono", "remessa", "", Todas, dec},
        {"consulta-lote", "mConsultaLoteRPS", "lote", "remessa", ""},
        {"por-rps", "mConsultaNFSePorRPS", "rps", "remessa", ""},
        {"faixa", "mConsultaNFSePorFaixa", "faixa", "remessa", ""},
        {"prestado", "mConsultaNFSeServicosPrestados", "prestado", "remessa", ""},
        {"tomado", "mConsultaNFSeServicosTomadosIntermediados", "tomado", "remessa", ""},
        {"cancelar", "mCancelamentoNFSe", "cancelar", "remessa", "", Todas,
         kNs2 + "InfPedidoCancelamento"}}},
      {&kSigep,
       "",
       {{"sincrono", "enviarLoteRpsSincrono", "sincrono", "EnviarLoteRpsSincronoEnvio", "",
         Mensagem},
        {"gerar", "gerarNfse", "gerar", "GerarNfseEnvio", "", Rps},
        {"consulta-lote", "consultarLoteRps", "lote", "ConsultarLoteRpsEnvio", ""},
        {"por-rps", "consultarNfseRps", "rps", "ConsultarNfseRpsEnvio", ""},
        {"cancelar", "cancelarNfse", "cancelar", "CancelarNfseEnvio", "", Todas, "Pedido"}}},
  };
}

// The first element of that local name inside the first element named AGrupo (any of them
// when AGrupo is empty): its text.
std::string TextoEm(const std::string& AXml, const std::vector<std::string>& AGrupos,
                    const std::string& ANome) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  std::function<const TZUZaXmlNode*(const TZUZaXmlNode*, const std::string&)> achar =
      [&](const TZUZaXmlNode* n, const std::string& nome) -> const TZUZaXmlNode* {
    if (n->LocalName() == nome) return n;
    for (int i = 0; i < n->Childrens().Count(); ++i)
      if (const TZUZaXmlNode* r = achar(&n->Childrens()[i], nome)) return r;
    return nullptr;
  };
  for (const std::string& g : AGrupos)
    if (const TZUZaXmlNode* grupo = achar(d.Root(), g))
      if (const TZUZaXmlNode* n = achar(grupo, ANome)) return n->Content();
  return "(ausente)";
}

// The year of the issuer's clock that Tecnos writes into its batch Ids, as a mark.
std::string SemAno(std::string ATexto) {
  const std::string ano = std::to_string(DataHoraAtualDaSiglaUF("SP", TTimeZoneConf()).Year());
  return SubstituirTexto(ATexto, "1" + ano + "11222333000181", "1AAAA11222333000181");
}

class TRemodeladosTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresISSNet();
    RegistrarProvedoresSimplISS();
    RegistrarProvedoresTecnos();
    RegistrarProvedoresSigep();
  }
  void Preparar(const TAlvo& a) {
    TProvedorSoapFixture::Preparar(a);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = kUsuario;
    e.WSSenha = kSenha;
    e.WSChaveAcesso = "chave&privada";
    e.RazSocial = "Prestadora São João & Cia";
    // the loopback service demands a client certificate; the request's bytes do not change
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // The fixture's note, with a service line where the provider details its services (SimplISS
  // 1.00's package asks for one at least), sent in that mode.
  const TNFSeWebserviceResponse& Emitir(TmodoEnvio AModo) {
    comp.NotasFiscais().Clear();
    CarregarNota();
    if (comp.Provider()->ConfigGeral().DetalharServico) {
      TItemServicoCollectionItem& i = comp.NotasFiscais()[0].NFSe().Servico.ItemServico.New();
      i.Descricao = teste_nfse::kTextoHostil;
      i.Quantidade = TDecimal::FromString("2");
      i.ValorUnitario = TDecimal::FromString("500");
    }
    comp.Emitir("1", AModo, false);
    return comp.WebService().Emite;
  }
  // The fixture's cancellation, with the verification code Sigep asks for.
  const TNFSeWebserviceResponse& Cancelar() {
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    ic.MotCancelamento = teste_nfse::kTextoHostil;
    ic.CodVerificacao = "CV123";
    comp.CancelarNFSe(ic);
    return comp.WebService().CancelaNFSe;
  }
  // The case against its canned reply: the request byte for byte, the message through xmllint
  // and xmlsec1, the hostile texts read back unchanged. The message.
  std::string Conferir(const TLinha& l, const TCaso& c) {
    const TAlvo& a = *l.Alvo;
    SCOPED_TRACE(std::string(a.Arquivos) + " " + c.Nome);
    Servidor().Limpar();
    Servidor().Responder(
        c.Operacao,
        {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, a.Arquivos + ("-" + c.Resposta)))});
    const bool emissao = c.Nome == "lote" || c.Nome == "sincrono" || c.Nome == "gerar";
    const TNFSeWebserviceResponse& r =
        emissao                ? Emitir(c.Nome == "lote"       ? TmodoEnvio::meLoteAssincrono
                                        : c.Nome == "sincrono" ? TmodoEnvio::meLoteSincrono
                                                               : TmodoEnvio::meUnitario)
        : c.Nome == "cancelar" ? Cancelar()
                               : Rodar(c.Nome);
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    std::vector<teste_nfse::TRequisicaoNFSe> q = Servidor().Requisicoes(c.Operacao);
    if (q.size() != 1u) {
      ADD_FAILURE() << q.size() << " pedidos de " << c.Operacao;
      return "";
    }
    EXPECT_EQ(teste_provedor::Acao(q[0]),
              l.Acao.empty() ? ""
                             : l.Acao + (a.Provedor == TnfseProvedor::proSimplISS &&
                                                 a.Versao != TVersaoNFSe::ve100
                                             ? c.Operacao.substr(0, c.Operacao.size() - 7)
                                             : c.Operacao));
    q[0].Corpo = SemAno(q[0].Corpo);
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/" + a.Arquivos + "-" + c.Nome + ".txt");
    std::string m = teste_provedor::Parte(q[0].Corpo, c.Parte);
    EXPECT_FALSE(m.empty()) << q[0].Corpo;
    // a part that holds the message as markup: the message is its content
    const std::string parte = "<" + c.Parte + ">";
    if (c.Parte != "xml" && m.rfind(parte, 0) == 0)
      m = m.substr(parte.size(), m.size() - 2 * parte.size() - 1);
    // SimplISS 1.00's message as its package reads it: the document element back in "nfse"
    std::string x = m;
    if (a.Provedor == TnfseProvedor::proSimplISS && a.Versao == TVersaoNFSe::ve100)
      x = SubstituirTexto(SubstituirTexto(x, "<sis:" + c.Parte + ">",
                                          "<nfse:" + c.Parte + " xmlns:nfse=\"" +
                                              simpliss::NameSpaceMensagem() + "\">"),
                          "</sis:" + c.Parte + ">", "</nfse:" + c.Parte + ">");
    if (!c.Esquema.empty()) EXPECT_EQ(teste_nfse::ValidarNoEsquema(x, kEsquemas + c.Esquema), "");
    int n = 0;
    switch (c.Assinaturas) {
      case TAssinaturas::Nenhuma:
        EXPECT_EQ(teste_provedor::ContarAssinaturas(m), 0) << m;
        break;
      case TAssinaturas::Todas:
        EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, teste_provedor::Separar(c.NoId), n), "");
        EXPECT_GE(n, 1) << m;
        break;
      case TAssinaturas::Mensagem:
      case TAssinaturas::Rps: {
        n = teste_provedor::ContarAssinaturas(m);
        EXPECT_GE(n, 1) << m;
        if (c.Assinaturas == TAssinaturas::Mensagem)
          EXPECT_EQ(teste_provedor::VerificarAssinatura(m, {}, n), "");
        int k = 0;
        EXPECT_EQ(comp.NotasFiscais().Count(), 1);
        if (comp.NotasFiscais().Count() == 1)
          EXPECT_EQ(teste_provedor::VerificarAssinaturas(comp.NotasFiscais()[0].XmlRps(), {}, k),
                    "");
        EXPECT_EQ(k, 1);
        break;
      }
    }
    if (emissao) {
      EXPECT_EQ(TextoEm(x, {"Tomador", "TomadorServico"}, "RazaoSocial"), teste_nfse::kTextoHostil);
      EXPECT_EQ(TextoEm(x, {"Servico"}, "Discriminacao"), teste_nfse::kTextoHostil);
    }
    return m;
  }
};

TEST_F(TRemodeladosTeste, RequestsAreGoldenSignedAfterReshapingAndValid) {
  for (const TLinha& l : Linhas()) {
    Preparar(*l.Alvo);
    SemIntermediario = l.Alvo->Versao != TVersaoNFSe::ve100;
    std::vector<std::string> m;
    for (const TCaso& c : l.Casos) m.push_back(Conferir(l, c));
    if (HasFailure()) return;
    const std::string& lote = m[0];
    switch (l.Alvo->Provedor) {
      case TnfseProvedor::proISSNet:
        if (l.Alvo->Versao == TVersaoNFSe::ve100) {
          // the issuer's Cnpj wrapped, once, in every message but the cancellation
          for (size_t i = 0; i + 1 < m.size(); ++i)
            EXPECT_NE(m[i].find("<tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>"),
                      std::string::npos)
                << m[i];
          // the message after a declaration of its own; the cancellation wrapped once
          EXPECT_EQ(m[0].rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsEnvio", 0),
                    0u);
          EXPECT_EQ(m.back().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                   "<p1:CancelarNfseEnvio xmlns:ts=",
                                   0),
                    0u)
              << m.back();
          EXPECT_EQ(m.back().find("<Pedido xmlns"), std::string::npos) << m.back();
          EXPECT_NE(lote.find("<tc:Aliquota>0.05"), std::string::npos) << lote;
          EXPECT_NE(lote.find("<tc:ItemListaServico>105<"), std::string::npos) << lote;
        }
        break;
      case TnfseProvedor::proSimplISS:
        if (l.Alvo->Versao == TVersaoNFSe::ve100) {
          const auto q = Servidor().Requisicoes("CancelarNfse");
          ASSERT_EQ(q.size(), 1u);
          // the login after the message, the password (and the user) as XML text
          EXPECT_NE(q[0].Corpo.find("</sis:CancelarNfseEnvio><sis:pParam><sis1:P1>usu&lt;ario&amp;1"
                                    "</sis1:P1><sis1:P2>S3nh@&amp;&lt;1&gt;&quot;x&#39;</sis1:P2>"),
                    std::string::npos)
              << q[0].Corpo;
        }
        break;
      case TnfseProvedor::proTecnos:
        EXPECT_NE(m[2].find("<RazaoSocial>Prestadora Sao Joao &amp; Cia</RazaoSocial>"
                            "<InscricaoMunicipal>"),
                  std::string::npos)
            << m[2];
        EXPECT_NE(m[3].find("</RazaoSocial><InscricaoMunicipal>"), std::string::npos) << m[3];
        break;
      case TnfseProvedor::proSigep:
        for (const std::string& x : m)
          EXPECT_NE(x.find("<credenciais><usuario>usu&lt;ario&amp;1</usuario><senha>"
                           "S3nh@&amp;&lt;1&gt;&quot;x&#39;</senha><chavePrivada>chave&amp;"
                           "privada</chavePrivada></credenciais>"),
                    std::string::npos)
              << x;
        EXPECT_NE(m[1].find("<Status>CO</Status>"), std::string::npos) << m[1];
        EXPECT_NE(m[1].find("<Tipo>R1</Tipo>"), std::string::npos) << m[1];
        EXPECT_EQ(m[3].find("<Serie>"), std::string::npos) << m[3];
        EXPECT_NE(m[4].find("<DescricaoCancelamento>"), std::string::npos) << m[4];
        EXPECT_EQ(m[4].find("CodigoMunicipio"), std::string::npos) << m[4];
        break;
      default:
        break;
    }
  }
}

// The substitutions no golden file covers: each reaches its operation with its action, and an
// error reply at the row's path (ISSNet's result element is the reply itself) is read back with
// its code and its "&".
TEST_F(TRemodeladosTeste, SubstitutionsWithoutGoldenReachTheirRows) {
  const std::string a = "http://nfse.abrasf.org.br";
  const std::string lista =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E99</Codigo><Mensagem>A &amp; B</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno>";
  const std::string resposta =
      "<SubstituirNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + lista +
      "</SubstituirNfseResposta>";
  struct TSubstituicao {
    const TAlvo* Alvo;
    std::string Operacao, Acao, Corpo;
  };
  for (const TSubstituicao& s :
       {TSubstituicao{&kISSNet204, "SubstituirNfse", a + "/SubstituirNfse",
                      "<SubstituirNfseResult>" + lista + "</SubstituirNfseResult>"},
        TSubstituicao{&kSimplISS203, "SubstituirNfseRequest", a + "/INfseService/SubstituirNfse",
                      "<outputXML>" + EscaparXml(resposta) + "</outputXML>"}}) {
    SCOPED_TRACE(s.Alvo->Arquivos);
    Preparar(*s.Alvo);
    SemIntermediario = true;
    Servidor().Limpar();
    Servidor().Responder(s.Operacao,
                         {TRespostaNFSe::ComCorpo("<SubstituirNfseResponse xmlns=\"" + a + "\">" +
                                                  s.Corpo + "</SubstituirNfseResponse>")});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
    const TNFSeSubstituiNFSeResponse& r = comp.WebService().SubstituiNFSe;
    const auto q = Servidor().Requisicoes(s.Operacao);
    ASSERT_EQ(q.size(), 1u) << Erros(r);
    EXPECT_EQ(teste_provedor::Acao(q[0]), s.Acao);
    EXPECT_EQ(Erros(r).substr(0, 10), "E99 A & B|");
  }
}

// The query by RPS fills the note, a message line keeps its code and its "&".
TEST_F(TRemodeladosTeste, RepliesFillTheNoteAndKeepTheAmpersand) {
  for (const TAlvo* a : {&kISSNet, &kISSNet204, &kSimplISS, &kSimplISS203, &kTecnos, &kSigep}) {
    SCOPED_TRACE(a->Arquivos);
    Preparar(*a);
    ConferirRespostas(*a, kRespostas);
  }
}

// One road of each provider's emission: the 1.00 batches sent, polled and queried; the
// synchronous ones with the note in the reply; the note loaded into the RPS and saved.
TEST_F(TRemodeladosTeste, EachProviderEmitsEndToEnd) {
  auto resposta = [this](const TAlvo& a) {
    return [this, &a](const std::string& nome) {
      return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, a.Arquivos + ("-" + nome)));
    };
  };
  Preparar(kISSNet);
  comp.NotasFiscais().Clear();
  LoteAssincronoPontaAPonta("RecepcionarLoteRps", "ConsultaSituacaoLoteRPS", "ConsultarLoteRps",
                            resposta(kISSNet));
  Preparar(kSimplISS);
  // the road's note has no service line, which the package asks for (checked above)
  comp.Provider()->ConfigSchemas().Validar = false;
  comp.NotasFiscais().Clear();
  LoteAssincronoPontaAPonta("RecepcionarLoteRps", "ConsultarSituacaoLoteRps", "ConsultarLoteRps",
                            resposta(kSimplISS));
  for (const auto& [a, op] : std::vector<std::pair<const TAlvo*, std::string>>{
           {&kISSNet204, "RecepcionarLoteRpsSincrono"},
           {&kTecnos, "mEnvioLoteRPSSincrono"},
           {&kSigep, "enviarLoteRpsSincrono"}}) {
    SCOPED_TRACE(a->Arquivos);
    Preparar(*a);
    Servidor().Limpar();
    Servidor().Responder(op, {resposta(*a)("sincrono")});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    ConferirNotaCarregada();
  }
  // SimplISS 2.03 sends its batch and queries it
  Preparar(kSimplISS203);
  Servidor().Limpar();
  Servidor().Responder("RecepcionarLoteRpsRequest", {resposta(kSimplISS203)("enviar")});
  Servidor().Responder("ConsultarLoteRpsRequest", {resposta(kSimplISS203)("lote")});
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  comp.NotasFiscais().Clear();
  CarregarNota();
  comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Serie = "1";
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "1234567");
  ConferirNotaCarregada();
}

// A request that lacks the marker a reshaping needs is an error line, and nothing is signed or
// sent: never a malformed or shrunken request.
TEST_F(TRemodeladosTeste, AMissingMarkerIsAnErrorLineAndNothingIsSent) {
  struct TFalta {
    const TAlvo* Alvo;
    std::function<void(TRAZeROVaZ&)> Preparar, Rodar;
    std::function<const TNFSeWebserviceResponse&(TRAZeROVaZ&)> Resposta;
    std::string Erro;
  };
  auto lote = [](TRAZeROVaZ& c) { c.ConsultarLoteRps("1234567", "1"); };
  auto respLote = [](TRAZeROVaZ& c) -> const TNFSeWebserviceResponse& {
    return c.WebService().ConsultaLoteRps;
  };
  const std::vector<TFalta> casos = {
      // an issuer without municipal registration: no place for Tecnos' company name
      {&kTecnos, [](TRAZeROVaZ& c) { c.Configuracoes().Geral().Emitente.InscMun.clear(); }, lote,
       respLote, "X802 Pedido fora do formato esperado pelo provedor: \"<InscricaoMunicipal>\""},
      // a message in another namespace than ABRASF's: no start tag for Sigep's credentials
      {&kSigep,
       [](TRAZeROVaZ& c) {
         dynamic_cast<TRAZeROVaZProvider&>(*c.Provider())
             .DefinirNameSpaceUnico("http://outro.exemplo/nfse");
       },
       lote, respLote,
       "X802 Pedido fora do formato esperado pelo provedor: \"<ConsultarLoteRpsEnvio"},
      // a message whose issuer has no Cnpj element: nothing to wrap for ISSNet
      {&kISSNet, [](TRAZeROVaZ& c) { c.Provider()->ConfigMsgDados().PrefixoTS = "ts"; }, lote,
       respLote, "X802 Pedido fora do formato esperado pelo provedor: \"<tc:Cnpj>\""},
      // a message whose document element is not the one SimplISS renames
      {&kSimplISS, [](TRAZeROVaZ& c) { c.Provider()->ConfigMsgDados().Prefixo = "ns"; }, lote,
       respLote,
       "X802 Pedido fora do formato esperado pelo provedor: \"<nfse:ConsultarLoteRpsEnvio"},
      {&kSigep, [](TRAZeROVaZ& c) { c.Configuracoes().Geral().Emitente.WSUser.clear(); }, lote,
       respLote, "X119 Informe \"Usuário do WebService\" (provedor Sigep).|"},
      {&kSigep, [](TRAZeROVaZ& c) { c.Configuracoes().Geral().Emitente.WSSenha.clear(); }, lote,
       respLote, "X120 Informe \"Senha do WebService\" (provedor Sigep).|"},
  };
  for (const TFalta& f : casos) {
    SCOPED_TRACE(f.Erro);
    Preparar(*f.Alvo);
    comp.Provider()->ConfigSchemas().Validar = false;
    f.Preparar(comp);
    Servidor().Limpar();
    f.Rodar(comp);
    const TNFSeWebserviceResponse& r = f.Resposta(comp);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(Erros(r).rfind(f.Erro, 0), 0u) << Erros(r);
    EXPECT_TRUE(Servidor().Requisicoes().empty());
  }
}

// Tecnos' Ids: the declaration 31 characters, the batch 35, the cancellation the CNPJ and the
// note number in 9 digits.
TEST_F(TRemodeladosTeste, TecnosIdLengths) {
  Preparar(kTecnos);
  auto* p = dynamic_cast<TRAVeZAZaProviderTecnos201*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.IdentificacaoRps.Numero = "123";
  std::string xml, alertas;
  ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
  const std::string id = "1112223330001810000000000000123";
  EXPECT_EQ(id.size(), 31u);
  EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
                     "Id=\"" +
                     id + "\">"),
            std::string::npos)
      << xml;
  EXPECT_NE(
      xml.find("<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><tcDeclaracaoPrestacaoServico>"
               "<InfDeclaracaoPrestacaoServico"),
      std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<Servico><tcDadosServico><Valores>"), std::string::npos) << xml;
  const std::string lote = SemAno(p->AtributoIdLote("45"));
  EXPECT_EQ(lote, " Id=\"1AAAA11222333000181" + std::string(14, '0') + "45\"");
  EXPECT_EQ(lote.size() - 6, 35u);
  EXPECT_EQ(p->AtributoIdCancelamento("11222333000181", "12345", "987"),
            " Id=\"11222333000181000000987\"");
}

// Tecnos' own codes and messages, and the one city that keeps its descriptions as typed.
TEST_F(TRemodeladosTeste, TecnosCodesMessagesAndDescription) {
  Preparar(kTecnos);
  IRAZeROVaZProvider& p = *comp.Provider();
  EXPECT_EQ(p.ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtPrestador), "");
  EXPECT_EQ(p.ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtNenhum), "1");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retNenhum), "0");
  bool ok = true;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "9"), TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToResponsavelRetencao(ok, "3"), TnfseResponsavelRetencao::rtIntermediario);
  EXPECT_TRUE(ok);
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtPrestador;
  n.Servico.Discriminacao = "Serviço  de   ação";
  for (const char* cidade : {"4301008", "3304557"}) {
    n.Prestador.Endereco.CodigoMunicipio = cidade;
    std::string xml, alertas;
    comp.Provider()->GerarXml(n, xml, alertas);
    EXPECT_NE(xml.find("<ResponsavelRetencao></ResponsavelRetencao>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<RegimeEspecialTributacao>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<Discriminacao>Serviço  de   ação<") != std::string::npos,
              std::string(cidade) == "3304557")
        << xml;
  }
  // "A0000" is an alert; only the first list is read
  const std::string lista =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>A0000</Codigo><Mensagem>Lote recebido"
      "</Mensagem></MensagemRetorno></ListaMensagemRetorno><ListaMensagemRetornoLote>"
      "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>ignorada</Mensagem></MensagemRetorno>"
      "</ListaMensagemRetornoLote>";
  for (const auto& [cod, erros] :
       std::vector<std::pair<std::string, int>>{{"A0000", 0}, {"E5", 1}}) {
    Servidor().Limpar();
    const std::string corpo = SubstituirTexto(lista, "A0000", cod);
    Servidor().Responder(
        "mConsultaLoteRPS",
        {TRespostaNFSe::ComEnvelope(
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<mConsultaLoteRPSResponse xmlns=\"http://tempuri.org/\"><mConsultaLoteRPSResult>" +
            EscaparXml("<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" +
                       corpo + "</ConsultarLoteRpsResposta>") +
            "</mConsultaLoteRPSResult></mConsultaLoteRPSResponse></soap:Body></soap:Envelope>")});
    comp.ConsultarLoteRps("1234567", "1");
    const TNFSeConsultaLoteRpsResponse& r = comp.WebService().ConsultaLoteRps;
    int proprios = 0;
    for (int i = 0; i < r.Erros.Count(); ++i) proprios += r.Erros[i].Codigo == cod ? 1 : 0;
    EXPECT_EQ(proprios, erros) << Erros(r);
    EXPECT_EQ(r.Alertas.Count(), erros == 0 ? 1 : 0);
    for (int i = 0; i < r.Erros.Count(); ++i) EXPECT_NE(r.Erros[i].Codigo, "E1");
  }
}

// ISSNet's writers: the city's parameters, a taker abroad, the range's final number.
TEST_F(TRemodeladosTeste, ISSNetWriterRules) {
  struct TParam {
    std::string Params, Aliquota, Item;
  };
  for (const TParam& t : {TParam{"", "<tc:Aliquota>0.0500<", "<tc:ItemListaServico>105<"},
                          TParam{"NaoDividir100:", "<tc:Aliquota>5.0000<", ">105<"},
                          TParam{"NaoFormatarItemServico:", "0.0500<", ">0105<"}}) {
    SCOPED_TRACE(t.Params);
    Preparar(kISSNet);
    comp.Provider()->ConfigGeral().Params.SetAsString(t.Params);
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.Servico.ItemListaServico = "0105";
    std::string xml, alertas;
    comp.Provider()->GerarXml(n, xml, alertas);
    EXPECT_NE(xml.find(t.Aliquota), std::string::npos) << xml;
    EXPECT_NE(xml.find(t.Item), std::string::npos) << xml;
    EXPECT_NE(xml.find("<tc:MunicipioPrestacaoServico>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<tc:Cidade>4205407</tc:Cidade><tc:Estado>SC</tc:Estado>"),
              std::string::npos)
        << xml;
  }
  Preparar(kISSNet204);
  for (const char* uf : {"SC", "EX"}) {
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.Tomador.Endereco.UF = uf;
    n.Servico.CodigoPais = 1058;
    std::string xml, alertas;
    comp.Provider()->GerarXml(n, xml, alertas);
    EXPECT_EQ(xml.find("<CodigoPais>1058</CodigoPais></Servico>") != std::string::npos ||
                  xml.find("<CodigoPais>1058</CodigoPais><Exig") != std::string::npos,
              std::string(uf) == "EX")
        << xml;
    EXPECT_NE(xml.find("<TomadorServico>"), std::string::npos) << xml;
  }
  EXPECT_EQ(comp.Provider()->NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no2),
            "2 - Não Incidência");
  Servidor().Limpar();
  comp.ConsultarNFSePorFaixa("7", "7");
  const auto q = Servidor().Requisicoes();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NE(q[0].Corpo.find("<Pedido><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                            "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador><Faixa>"
                            "<NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>7<"),
            std::string::npos)
      << q[0].Corpo;
}

// ISSNet codes an item without dot or leading zero and a group of the list by its number: a
// group is written and read back as the group, never as its first subitem (another service).
TEST_F(TRemodeladosTeste, ISSNetKeepsAGroupOfTheListAGroup) {
  struct TItem {
    std::string Nota, Escrito, Lido;
  };
  for (const TItem& t : {TItem{"12", "12", "12"}, TItem{"7", "7", "7"}, TItem{"12.", "12", "12"},
                         TItem{"01.05", "105", "01.05"}, TItem{"0105", "105", "01.05"},
                         TItem{"14.01", "1401", "14.01"}, TItem{"12.01", "1201", "12.01"}}) {
    SCOPED_TRACE(t.Nota);
    Preparar(kISSNet);
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    n.Servico.ItemListaServico = t.Nota;
    std::string xml, alertas;
    comp.Provider()->GerarXml(n, xml, alertas);
    EXPECT_NE(xml.find("<tc:ItemListaServico>" + t.Escrito + "</"), std::string::npos) << xml;
    TNotaFiscal& lida = comp.NotasFiscais().New();
    lida.LerXML(xml);
    EXPECT_EQ(lida.NFSe().Servico.ItemListaServico, t.Lido);
    comp.Provider()->GerarXml(lida.NFSe(), xml, alertas);
    EXPECT_NE(xml.find("<tc:ItemListaServico>" + t.Escrito + "</"), std::string::npos) << xml;
  }
}

// SimplISS' writers and codes: every service line and the alert past 999, the rate's places by
// the city's parameters, its regime codes.
TEST_F(TRemodeladosTeste, SimplISSWriterRulesAndCodes) {
  Preparar(kSimplISS);
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  for (int i = 0; i < 1000; ++i) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = "Item";
    it.Quantidade = TDecimal::FromString("1");
    it.ValorUnitario = TDecimal::FromString("2.5");
  }
  std::string xml, alertas;
  comp.Provider()->GerarXml(n, xml, alertas);
  size_t itens = 0;
  for (size_t p = 0; (p = xml.find("<nfse:ItensServico>", p)) != std::string::npos; ++p) ++itens;
  EXPECT_EQ(itens, 1000u);
  EXPECT_NE(xml.find("<nfse:ItensServico><nfse:Descricao>Item</nfse:Descricao><nfse:Quantidade>"
                     "1.00</nfse:Quantidade><nfse:ValorUnitario>2.50</nfse:ValorUnitario>"),
            std::string::npos);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 999"),
            std::string::npos)
      << alertas;
  for (const auto& [params, aliquota] : std::vector<std::pair<std::string, std::string>>{
           {"", "<Aliquota>5.00<"}, {"Aliquota4Casas:", "<Aliquota>5.0000<"}}) {
    Preparar(kSimplISS203);
    comp.Provider()->ConfigGeral().Params.SetAsString(params);
    TNFSe m;
    teste_abrasf::PreencherNota(0, m);
    comp.Provider()->GerarXml(m, xml, alertas);
    EXPECT_NE(xml.find(aliquota), std::string::npos) << xml;
  }
  IRAZeROVaZProvider& p = *comp.Provider();
  bool ok = false;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, ""), TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "13"), TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "10"), TnfseRegimeEspecialTributacao::retImune);
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retFixo),
            "8 - Fixo");
}

// Versions the manager does not list give no provider.
TEST_F(TRemodeladosTeste, VersionsWithoutAClassGiveNoProvider) {
  for (const auto& [p, v] : std::vector<std::pair<TnfseProvedor, TVersaoNFSe>>{
           {TnfseProvedor::proISSNet, TVersaoNFSe::ve203},
           {TnfseProvedor::proSimplISS, TVersaoNFSe::ve204}}) {
    TRAZeROVaZ outro;
    outro.SetProvedor(p, v);
    EXPECT_EQ(outro.Provider(), nullptr);
  }
}

// A city of the services table selects each provider's class and its address.
TEST(RemodeladosTabela, ACitySelectsItsProviderThroughTheServicesTable) {
  RegistrarProvedoresISSNet();
  RegistrarProvedoresSimplISS();
  RegistrarProvedoresTecnos();
  struct TCidade {
    int Codigo;
    TnfseProvedor Provedor;
    std::function<bool(IRAZeROVaZProvider*)> Classe;
    std::string Endereco;
  };
  const std::vector<TCidade> cidades = {
      {3543402, TnfseProvedor::proISSNet,
       [](IRAZeROVaZProvider* p) {
         return dynamic_cast<TRAVeZAZaProviderISSNet204*>(p) != nullptr;
       },
       "https://www.issnetonline.com.br/homologaabrasf/webservicenfse204/nfse.asmx?wsdl"},
      {1501303, TnfseProvedor::proISSNet,
       [](IRAZeROVaZProvider* p) { return dynamic_cast<TRAVeZAZaProviderISSNet*>(p) != nullptr; },
       "http://www.issnetonline.com.br/webserviceabrasf/homologacao/servicos.asmx"},
      {3541406, TnfseProvedor::proSimplISS,
       [](IRAZeROVaZProvider* p) {
         return dynamic_cast<TRAVeZAZaProviderSimplISS203*>(p) != nullptr;
       },
       "http://wshomologacao.simplissweb.com.br/nfseservice.svc"},
      {4301008, TnfseProvedor::proTecnos,
       [](IRAZeROVaZProvider* p) {
         return dynamic_cast<TRAVeZAZaProviderTecnos201*>(p) != nullptr;
       },
       ""},
  };
  for (const TCidade& c : cidades) {
    SCOPED_TRACE(c.Codigo);
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.SetCodigoMunicipio(c.Codigo);
    EXPECT_EQ(g.Provedor(), c.Provedor);
    comp.SetProvedor(g.Provedor(), g.Versao());
    ASSERT_NE(comp.Provider(), nullptr);
    EXPECT_TRUE(c.Classe(comp.Provider().get()));
    if (!c.Endereco.empty())
      EXPECT_EQ(dynamic_cast<TRAZeROVaZProvider&>(*comp.Provider())
                    .ObterUrlServico(TMetodo::tmRecepcionar),
                c.Endereco);
  }
}

}  // namespace
