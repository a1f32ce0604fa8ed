#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/codificados/Centi.Provider.h"
#include "nfse/providers/codificados/DSF.Provider.h"
#include "nfse/providers/codificados/DataSmart.Provider.h"

// DataSmart, Centi and DSF. DSF's three layouts through one table: every operation against the
// loopback service, its request byte for byte (testdata/golden), its signatures through xmlsec1 and
// the hostile texts read back; no package was handed over for its messages, so the golden files
// hold them. Then the layouts' own rules and the 1.x batch end to end.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::Acao;
using teste_provedor::Parte;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/codificados/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kGolden = kPasta + "golden/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";

// One operation: the fixture's name, the server's operation, the reply file, the message's
// element (1.x: "arg1").
struct TOp {
  const char* Nome;
  const char* Operacao;
  const char* Resposta;
  const char* Mensagem;
};

struct TLayout {
  TAlvo Alvo;
  std::vector<TOp> Ops;
  std::string Ids;        // the elements whose Id the signatures reference
  std::string Assinados;  // the operations whose message is signed
};

const std::string kIds1 = std::string(dsf::kA2s) + ":LoteRps " + dsf::kA2s +
                          ":InfPedidoCancelamento " + dsf::kA2s + ":InfRps";
const std::string kIds2 = "InfDeclaracaoPrestacaoServico LoteRps InfPedidoCancelamento";

const std::vector<TOp> kOps2 = {
    {"lote", "RecepcionarLoteRps", "enviar", "EnviarLoteRpsEnvio"},
    {"sincrono", "RecepcionarLoteRpsSincrono", "sincrono", "EnviarLoteRpsSincronoEnvio"},
    {"gerar", "GerarNfse", "gerar", "GerarNfseEnvio"},
    {"consulta-lote", "ConsultarLoteRps", "lote", "ConsultarLoteRpsEnvio"},
    {"por-rps", "ConsultarNfsePorRps", "rps", "ConsultarNfseRpsEnvio"},
    {"faixa", "ConsultarNfseFaixa", "faixa", "ConsultarNfseFaixaEnvio"},
    {"prestado", "ConsultarNfseServicoPrestado", "prestado", "ConsultarNfseServicoPrestadoEnvio"},
    {"tomado", "ConsultarNfseServicoTomado", "tomado", "ConsultarNfseServicoTomadoEnvio"},
    {"cancelar", "CancelarNfse", "cancelar", "CancelarNfseEnvio"},
};

const std::vector<TLayout>& Layouts() {
  static const std::vector<TLayout> l = {
      {{TnfseProvedor::proDSF, TVersaoNFSe::ve100, "DSF", "dsf", 3509502},
       {{"lote", "RecepcionarLoteRpsV3", "enviar", "arg1"},
        {"situacao", "ConsultarSituacaoLoteRpsV3", "situacao4", "arg1"},
        {"consulta-lote", "ConsultarLoteRpsV3", "lote", "arg1"},
        {"por-rps", "ConsultarNfsePorRpsV3", "rps", "arg1"},
        {"nfse", "ConsultarNfseV3", "nfse", "arg1"},
        {"cancelar", "CancelarNfseV3", "cancelar", "arg1"}},
       kIds1,
       "lote cancelar"},
      {{TnfseProvedor::proDSF, TVersaoNFSe::ve200, "DSF", "dsf200", 3509502},
       kOps2,
       kIds2,
       "lote sincrono"},
      {{TnfseProvedor::proDSF, TVersaoNFSe::ve203, "DSF", "dsf203", 3509502},
       kOps2,
       kIds2,
       "lote sincrono gerar consulta-lote por-rps faixa prestado tomado cancelar"},
  };
  return l;
}

bool Em(const std::string& ALista, const std::string& ANome) {
  std::istringstream s(ALista);
  for (std::string n; s >> n;)
    if (n == ANome) return true;
  return false;
}

class TCodificadosTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresDSF();
  }
  void PrepararLayout(const TLayout& l) {
    Preparar(l.Alvo);
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    ASSERT_NE(comp.Provider(), nullptr);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
};

// Every operation of every layout: the request as its golden file, its signatures verified, the
// hostile texts read back; the SOAPAction empty and the envelope declaring the layout's namespace.
TEST_F(TCodificadosTeste, EveryOperationIsGoldenAndSigned) {
  for (const TLayout& l : Layouts()) {
    SCOPED_TRACE(l.Alvo.Arquivos);
    PrepararLayout(l);
    for (const TOp& o : l.Ops) {
      const TCaso c{o.Nome,     o.Operacao, o.Resposta,
                    o.Mensagem, "",         Em(l.Assinados, o.Nome) ? l.Ids : ""};
      const std::string m = Conferir(l.Alvo, c, kRespostas, kGolden, "");
      const auto q = Servidor().Requisicoes(o.Operacao);
      ASSERT_EQ(q.size(), 1u);
      EXPECT_EQ(Acao(q[0]), "");
      const bool v1 = l.Alvo.Versao == TVersaoNFSe::ve100;
      EXPECT_NE(q[0].Corpo.find(std::string("xmlns:nfse=\"") + (v1 ? dsf::kA2 : dsf::kW) + "\""),
                std::string::npos);
      if (v1) {
        // the message in the single-slash namespace, the header fixed
        EXPECT_EQ(m.find(dsf::kA2), std::string::npos) << m;
        EXPECT_NE(m.find(dsf::kA2s), std::string::npos) << m;
        EXPECT_EQ(Parte(q[0].Corpo, "arg0"), dsf::Cabecalho());
      } else {
        // the document element declares no namespace (an inner element may)
        EXPECT_EQ(m.substr(0, m.find('>')).find("xmlns"), std::string::npos) << m;
      }
    }
  }
}

// The 2.x substitution no golden file covers: it reaches its operation with no action, and an
// error reply at the row's path is read back with its code and its "&".
TEST_F(TCodificadosTeste, SubstitutionWithoutGoldenReachesItsRow) {
  for (const TLayout& l : {Layouts()[1], Layouts()[2]}) {
    SCOPED_TRACE(l.Alvo.Arquivos);
    PrepararLayout(l);
    const std::string erro =
        "<SubstituirNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
        "<ListaMensagemRetorno><MensagemRetorno><Codigo>E99</Codigo>"
        "<Mensagem>A &amp; B</Mensagem></MensagemRetorno>"
        "</ListaMensagemRetorno></SubstituirNfseResposta>";
    Servidor().Limpar();
    Servidor().Responder("SubstituirNfse",
                         {TRespostaNFSe::ComCorpo("<ns:SubstituirNfseResponse "
                                                  "xmlns:ns=\"http://www.abrasf.org.br\">" +
                                                  erro + "</ns:SubstituirNfseResponse>")});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
    const TNFSeSubstituiNFSeResponse& r = comp.WebService().SubstituiNFSe;
    const auto q = Servidor().Requisicoes("SubstituirNfse");
    ASSERT_EQ(q.size(), 1u) << Erros(r);
    EXPECT_EQ(Acao(q[0]), "");
    EXPECT_EQ(Erros(r).substr(0, 10), "E99 A & B|");
  }
}

// The services a layout lacks are refused with nothing sent.
TEST_F(TCodificadosTeste, ServicesOfAnotherLayoutSendNothing) {
  const struct {
    size_t Layout;
    const char* Nome;
  } casos[] = {{0, "sincrono"}, {0, "gerar"}, {0, "faixa"}, {1, "situacao"}, {2, "nfse"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    PrepararLayout(Layouts()[c.Layout]);
    Servidor().Limpar();
    try {
      EXPECT_FALSE(Rodar(c.Nome).Sucesso);
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
    }
    EXPECT_TRUE(Servidor().Requisicoes().empty());
  }
}

// Replies: the note of a query by RPS with its "&", a batch query's error line.
TEST_F(TCodificadosTeste, RepliesFillTheNoteAndKeepTheAmpersand) {
  for (const TLayout& l : Layouts()) {
    SCOPED_TRACE(l.Alvo.Arquivos);
    PrepararLayout(l);
    ConferirRespostas(l.Alvo, kRespostas);
  }
}

// The 1.x batch end to end: sent, its status polled until processed, queried, the note loaded
// and saved.
TEST_F(TCodificadosTeste, Layout1BatchEndToEnd) {
  PrepararLayout(Layouts()[0]);
  LoteAssincronoPontaAPonta("RecepcionarLoteRpsV3", "ConsultarSituacaoLoteRpsV3",
                            "ConsultarLoteRpsV3", [&](const std::string& r) {
                              return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "dsf-" + r));
                            });
}

// The namespace texts: every A2 of a 1.x message changes; a 2.00 request loses only its first
// default declaration; a ";" of the description goes as the layouts' line break.
TEST_F(TCodificadosTeste, NamespaceTextsAndLineBreaks) {
  const std::string a2 = dsf::kA2, a2s = dsf::kA2s;
  EXPECT_EQ(dsf::AlterarNameSpace("<a xmlns=\"" + a2 + "\"><b xmlns=\"" + a2 + "\"/></a>"),
            "<a xmlns=\"" + a2s + "\"><b xmlns=\"" + a2s + "\"/></a>");
  EXPECT_EQ(dsf::SemNameSpacePadrao("<a xmlns=\"" + a2 + "\"><b xmlns=\"" + a2 + "\"/></a>"),
            "<a><b xmlns=\"" + a2 + "\"/></a>");
  EXPECT_EQ(dsf::SemNameSpacePadrao("<a/>"), "<a/>");
  for (size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    PrepararLayout(Layouts()[i]);
    Servidor().Limpar();
    Servidor().Responder("GerarNfse",
                         {TRespostaNFSe::ComEnvelope(Resposta(
                             kRespostas, Layouts()[i].Alvo.Arquivos + std::string("-gerar")))});
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.NotasFiscais()[0].NFSe().Servico.Discriminacao = "Linha 1;Linha 2";
    comp.Emitir("1", TmodoEnvio::meUnitario, false);
    const auto q = Servidor().Requisicoes("GerarNfse");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NE(q[0].Corpo.find("Linha 1&amp;#xD;&amp;#xA;Linha 2"), std::string::npos) << q[0].Corpo;
  }
}

// proDSF in layouts 2.01 and 2.02 has no provider.
TEST_F(TCodificadosTeste, OtherLayoutVersionsHaveNoProvider) {
  for (TVersaoNFSe v : {TVersaoNFSe::ve201, TVersaoNFSe::ve202}) {
    TAlvo a = Layouts()[1].Alvo;
    a.Versao = v;
    Preparar(a);
    EXPECT_EQ(comp.Provider(), nullptr);
  }
}

// --- DataSmart -------------------------------------------------------------------------------

const TAlvo kDataSmart{TnfseProvedor::proDataSmart, TVersaoNFSe::ve202, "DataSmart", "datasmart",
                       3509502};
const char* kUsuario = "usu\"<&>'ario";

class TDataSmartTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorDataSmart();
  }
  // In homologation unless AProducao, the city's extra keys of the services table after.
  void PrepararDataSmart(bool AProducao = false, const std::string& AParams = "") {
    Preparar(kDataSmart);
    if (!AParams.empty()) comp.Configuracoes().WebServices().Params().push_back(AParams);
    comp.Configuracoes().WebServices().SetAmbiente(AProducao ? TpcnTipoAmbiente::taProducao
                                                             : TpcnTipoAmbiente::taHomologacao);
    comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
    comp.Configuracoes().Geral().Emitente.WSSenha = teste_nfse::kTextoHostil;
    comp.SetProvedor(TnfseProvedor::proNenhum, kDataSmart.Versao);
    comp.SetProvedor(kDataSmart.Provedor, kDataSmart.Versao);
    ASSERT_NE(comp.Provider(), nullptr);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  const TNFSeWebserviceResponse& Responder(const std::string& AOp, const std::string& AArquivo,
                                           const std::string& ANome) {
    Servidor().Limpar();
    Servidor().Responder(AOp, {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, AArquivo))});
    return Rodar(ANome);
  }
};

// The four services: the body as its golden file (the operation pointing at the request, the
// header and message escaped, the user data escaped), the message valid against ABRASF 2.02,
// the SOAPAction on the provider's namespace, user and password read back unchanged.
TEST_F(TDataSmartTeste, BodiesAreGoldenValidAndEscaped) {
  PrepararDataSmart();
  const struct {
    const char* Nome;
    const char* Op;
    const char* Resposta;
  } casos[] = {{"gerar", "GerarNfse", "gerar"},
               {"por-rps", "ConsultarNfsePorRps", "rps"},
               {"faixa", "ConsultarNfseFaixa", "faixa"},
               {"cancelar", "CancelarNfse", "cancelar"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TCaso caso{c.Nome,
                     c.Op,
                     c.Resposta,
                     "nfseDadosMsg",
                     std::string(c.Nome) == "cancelar" ? "" : "abrasf_v2.02/nfse_v2_02.xsd",
                     ""};
    Conferir(kDataSmart, caso, kRespostas, kGolden, kEsquemas);
    const auto q = Servidor().Requisicoes(c.Op);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Acao(q[0]), std::string(datasmart::kD1) + c.Op);
    EXPECT_NE(q[0].Corpo.find("<dat:" + std::string(c.Op) + "><parameters href=\"#1\"/></dat:"),
              std::string::npos);
    EXPECT_EQ(Parte(q[0].Corpo, "Username"), kUsuario);
    EXPECT_EQ(Parte(q[0].Corpo, "Password"), teste_nfse::kTextoHostil);
    EXPECT_EQ(Parte(q[0].Corpo, "Prefeitura"), datasmart::kDemonstracao);
  }
  // the services it lacks send nothing
  for (const char* n : {"lote", "sincrono", "consulta-lote", "prestado"}) {
    Servidor().Limpar();
    try {
      EXPECT_FALSE(Rodar(n).Sucesso) << n;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
    }
    EXPECT_TRUE(Servidor().Requisicoes().empty()) << n;
  }
}

// Production sends the city's alias, or an empty one; homologation the demonstration base.
TEST_F(TDataSmartTeste, CityByEnvironment) {
  const struct {
    bool Producao;
    const char* Params;
    const char* Prefeitura;
  } casos[] = {{true, "Params=AliasCidade:B_SJOSE", "B_SJOSE"},
               {false, "Params=AliasCidade:B_SJOSE", "BANCO_DEMONSTRACAO"},
               {true, "", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Prefeitura);
    PrepararDataSmart(c.Producao, c.Params);
    Responder("ConsultarNfsePorRps", "datasmart-rps", "por-rps");
    const auto q = Servidor().Requisicoes("ConsultarNfsePorRps");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Parte(q[0].Corpo, "Prefeitura"), c.Prefeitura);
  }
}

// Replies: two notes of an emission both loaded and saved, the response the second's; a
// cancelled note's date and situation; the error reply's messages; the early stops are no
// success.
TEST_F(TDataSmartTeste, Replies) {
  PrepararDataSmart();
  {
    std::string dois = Resposta(kRespostas, "datasmart-gerar");
    const size_t i = dois.find("<CompNfse>"), f = dois.find("</outputXML>");
    std::string segunda = SubstituirTexto(dois.substr(i, f - i), ">101<", ">102<");
    segunda = SubstituirTexto(SubstituirTexto(segunda, ">123<", ">124<"), "CV123", "CV124");
    dois.insert(f, SubstituirTexto(segunda, "2026-12-02T10:00:00", "2026-12-05T10:00:00"));
    Servidor().Limpar();
    Servidor().Responder("GerarNfse", {TRespostaNFSe::ComEnvelope(dois)});
    const TNFSeWebserviceResponse& r = Rodar("gerar");
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto& e = comp.WebService().Emite;
    EXPECT_EQ(e.NumeroNota, "124");
    EXPECT_EQ(e.CodigoVerificacao, "CV124");
    EXPECT_EQ(e.Data, TDateTime::EncodeDate(2026, 12, 5));
    ASSERT_EQ(comp.NotasFiscais().Count(), 2);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
    EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "124");
  }
  {
    comp.NotasFiscais().Clear();
    const TNFSeWebserviceResponse& r =
        Responder("ConsultarNfsePorRps", "datasmart-rps-cancelada", "por-rps");
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto& c = comp.WebService().ConsultaNFSeporRps;
    EXPECT_EQ(c.DescSituacao, "Nota Cancelada");
    EXPECT_EQ(c.DataCanc, TDateTime::EncodeDateTime(2026, 12, 3, 8, 15, 0, 0));
    EXPECT_EQ(c.Data, TDateTime::EncodeDate(2026, 12, 2));
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Servico.Discriminacao, "Desenvolvimento & testes");
  }
  {
    const TNFSeWebserviceResponse& r = Responder("CancelarNfse", "datasmart-cancelar", "cancelar");
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const TRetCancelamento& rc = comp.WebService().CancelaNFSe.RetCancelamento;
    EXPECT_EQ(rc.DataHora, TDateTime::EncodeDateTime(2026, 12, 2, 11, 0, 0, 0));
    EXPECT_EQ(rc.Pedido.CodigoCancelamento, "1");
    EXPECT_EQ(rc.Pedido.IdentificacaoNfse.Numero, "123");
    EXPECT_EQ(rc.Pedido.IdentificacaoNfse.Cnpj, "12345678909");
    EXPECT_EQ(rc.Pedido.IdentificacaoNfse.CodigoMunicipio, "3550308");
  }
  const struct {
    const char* Op;
    const char* Arquivo;
    const char* Nome;
    const char* Erros;
  } falhas[] = {
      {"CancelarNfse", "datasmart-cancelar-erro", "cancelar",
       "E79 Nota já cancelada.|E80 Prazo & vencido.|"},
      {"GerarNfse", "datasmart-gerar-vazio", "gerar", "X203 Não foi retornado nenhuma NFSe.|"},
      {"CancelarNfse", "datasmart-gerar-vazio", "cancelar",
       "X209 Retorno do Cancelamento não encontrado.|"},
      {"ConsultarNfsePorRps", "datasmart-rps-outra-nota", "por-rps", ""},
  };
  for (const auto& f : falhas) {
    SCOPED_TRACE(f.Arquivo);
    const TNFSeWebserviceResponse& r = Responder(f.Op, f.Arquivo, f.Nome);
    EXPECT_FALSE(r.Sucesso);
    if (*f.Erros) EXPECT_EQ(Erros(r), f.Erros);
  }
}

// --- Centi ------------------------------------------------------------------------------------

const TAlvo kCenti{TnfseProvedor::proCenti, TVersaoNFSe::ve202, "Centi", "centi", 3509502};
// What a JSON writer must escape, in the user, the password and the description.
const char* kUsuarioCenti = "usu\"ario\\1";
const char* kSenhaCenti = "se\"n\\ha\r\nlinha 2\t<&>";
const char* kDescricaoCenti = "Linha \"1\" c:\\pasta\nLinha 2";

class TCentiTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorCenti();
    Preparar(kCenti);
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = kUsuarioCenti;
    e.WSSenha = kSenhaCenti;
    ASSERT_NE(comp.Provider(), nullptr);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    AjustarNota = [](TNFSe& n) { n.Servico.Discriminacao = kDescricaoCenti; };
  }
  // One service against a reply of the provider's folder (the bare XML the service answers).
  const TNFSeWebserviceResponse& Responder(const std::string& ANome, const std::string& ATexto) {
    Servidor().Limpar();
    Servidor().Responder("ws", {TRespostaNFSe::ComCorpo(ATexto)});
    if (ANome != "cancelar") return Rodar(ANome);
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    ic.CodVerificacao = "CV<123>";
    ic.ChaveNFSe = "K&123";
    ic.MotCancelamento = "  Erro \"de\" digitacao  ";
    comp.CancelarNFSe(ic);
    return comp.WebService().CancelaNFSe;
  }
  // The text read by the provider's reader into the one note of the list.
  const TNFSe& Ler(const std::string& AXml) {
    static const TNFSe kVazia;
    comp.NotasFiscais().Clear();
    EXPECT_TRUE(comp.NotasFiscais().LoadFromString(AXml));
    return comp.NotasFiscais().Count() ? comp.NotasFiscais()[0].NFSe() : kVazia;
  }
};

// The three services: the body a JSON object as Python's json.tool reads it, with the message,
// user and password exactly as given (quotes, backslashes, line breaks); the request as its golden
// file, the signed messages through xmlsec1, the message in the provider's namespace.
TEST_F(TCentiTeste, BodyIsJsonGoldenAndSigned) {
  const struct {
    const char* Nome;
    const char* Resposta;
    const char* Ids;  // empty: unsigned
  } casos[] = {{"gerar", "centi-gerar", "InfDeclaracaoPrestacaoServico"},
               {"por-rps", "centi-rps", ""},
               {"cancelar", "centi-cancelar", "InfPedidoCancelamento"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TNFSeWebserviceResponse& r = Responder(c.Nome, Resposta(kRespostas, c.Resposta));
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto q = Servidor().Requisicoes("ws");
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + "centi-" + c.Nome + ".txt");
    EXPECT_EQ(q[0].Cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(Acao(q[0]), "(ausente)");
    teste_nfse::TArquivoTeste corpo(q[0].Corpo);
    EXPECT_EQ(teste_rede::Executar({"python3", "-m", "json.tool", corpo.Nome}), 0) << q[0].Corpo;
    ASSERT_TRUE(q[0].Json.is_object()) << q[0].Corpo;
    EXPECT_EQ(q[0].Json.size(), 3u);
    EXPECT_EQ(q[0].Json.value("usuario", ""), kUsuarioCenti);
    EXPECT_EQ(q[0].Json.value("senha", ""), kSenhaCenti);
    const std::string m = q[0].Json.value("xml", "");
    EXPECT_NE(m.substr(0, m.find('>')).find(std::string("xmlns=\"") + centi::kC1 + "\""),
              std::string::npos)
        << m;
    if (*c.Ids) {
      int n = 0;
      EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {c.Ids}, n), "");
      EXPECT_GE(n, 1) << m;
    }
    if (std::string(c.Nome) == "gerar") {
      // the line break as the writer's ";", the rest as typed
      EXPECT_EQ(Parte(m, "Discriminacao"), SubstituirTexto(kDescricaoCenti, "\n", ";"));
      EXPECT_EQ(Parte(m, "RazaoSocial"), teste_nfse::kTextoHostil);
      // the loopback round trip: the returned note loaded into the RPS sent and saved
      ASSERT_EQ(comp.NotasFiscais().Count(), 1);
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
      EXPECT_EQ(comp.WebService().Emite.Protocolo, "987");
    }
    if (std::string(c.Nome) == "cancelar") {
      // the reason trimmed, after the verification code and before the key
      EXPECT_EQ(Parte(m, "CodigoVerificacao"), "CV<123>");
      EXPECT_EQ(Parte(m, "DescricaoCancelamento"), "Erro \"de\" digitacao");
      EXPECT_EQ(Parte(m, "Id"), "K&123");
      const size_t cv = m.find("<CodigoVerificacao>"), ds = m.find("<DescricaoCancelamento>"),
                   id = m.find("<Id>");
      EXPECT_TRUE(cv < ds && ds < id && id != std::string::npos) << m;
    }
  }
  // the services it lacks send nothing
  for (const char* n : {"lote", "consulta-lote", "faixa"}) {
    Servidor().Limpar();
    try {
      EXPECT_FALSE(Rodar(n).Sucesso) << n;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
    }
    EXPECT_TRUE(Servidor().Requisicoes().empty()) << n;
  }
}

// A cancellation without a verification code or with an empty reason; blank credentials.
TEST_F(TCentiTeste, CancellationAndCredentials) {
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.CodCancelamento = "1";
  Servidor().Limpar();
  comp.CancelarNFSe(ic);
  EXPECT_EQ(Erros(comp.WebService().CancelaNFSe).substr(0, 4), "X117");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  ic.CodVerificacao = "CV1";
  Servidor().Responder("ws", {TRespostaNFSe::ComCorpo(Resposta(kRespostas, "centi-cancelar"))});
  comp.CancelarNFSe(ic);
  ASSERT_EQ(Servidor().Requisicoes("ws").size(), 1u);
  const std::string m = Servidor().Requisicoes("ws")[0].Json.value("xml", "");
  EXPECT_EQ(m.find("DescricaoCancelamento"), std::string::npos) << m;
  comp.Configuracoes().Geral().Emitente.WSSenha = " ";
  Servidor().Limpar();
  EXPECT_FALSE(Rodar("por-rps").Sucesso);
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSeporRps),
            "X120 Informe \"Senha do WebService\" (provedor Centi).|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Replies: two notes of an emission, the one of the RPS sent into it, the other a new one; the
// early stops and a cancellation the service does not confirm are no success.
TEST_F(TCentiTeste, Replies) {
  const std::string gerar = Resposta(kRespostas, "centi-gerar");
  {
    const size_t i = gerar.find("<CompNfse>"), f = gerar.find("</ListaNfse>");
    std::string segunda = SubstituirTexto(gerar.substr(i, f - i), ">101<", ">102<");
    segunda = SubstituirTexto(SubstituirTexto(segunda, ">123<", ">124<"), "CV123", "CV124");
    std::string dois = gerar;
    dois.insert(f, segunda);
    const TNFSeWebserviceResponse& r = Responder("gerar", dois);
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    ASSERT_EQ(comp.NotasFiscais().Count(), 2);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
    EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "124");
  }
  {
    comp.NotasFiscais().Clear();
    std::string canc = Resposta(kRespostas, "centi-rps");
    canc = SubstituirTexto(canc, "</Nfse>",
                           "</Nfse><NfseCancelamento><Confirmacao><DataHora>2026-12-03T08:15:00"
                           "</DataHora></Confirmacao></NfseCancelamento>");
    const TNFSeWebserviceResponse& r = Responder("por-rps", canc);
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const auto& c = comp.WebService().ConsultaNFSeporRps;
    EXPECT_EQ(c.DescSituacao, "Nota Cancelada");
    EXPECT_EQ(c.DataCanc, TDateTime::EncodeDateTime(2026, 12, 3, 8, 15, 0, 0));
    EXPECT_EQ(c.NumeroNota, "123");
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Servico.Discriminacao, "Desenvolvimento & testes");
  }
  const std::string semLista = "<GerarNfseResposta><Protocolo>1</Protocolo></GerarNfseResposta>";
  const std::string listaVazia = "<GerarNfseResposta><ListaNfse/></GerarNfseResposta>";
  const std::string naoCancelada =
      SubstituirTexto(Resposta(kRespostas, "centi-cancelar"), "<Status>3<", "<Status>1<");
  const struct {
    const char* Nome;
    std::string Texto;
    const char* Codigo;
  } falhas[] = {
      {"gerar", "", "X201"},
      {"gerar", semLista, "X202"},
      {"gerar", listaVazia, "X203"},
      {"gerar", "<GerarNfseResposta><ListaNfse>", "X999"},
      {"gerar",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
       "<faultcode>s:Server</faultcode><faultstring>Falha</faultstring></s:Fault></s:Body>"
       "</s:Envelope>",
       "X999"},
      {"por-rps", semLista, "X202"},
      {"por-rps", Resposta(kRespostas, "centi-rps-outra-nota"), ""},
      {"cancelar", listaVazia, "X203"},
      {"cancelar", naoCancelada, "X204"},
  };
  for (const auto& f : falhas) {
    SCOPED_TRACE(std::string(f.Nome) + " " + f.Texto.substr(0, 60));
    const TNFSeWebserviceResponse& r = Responder(f.Nome, f.Texto);
    EXPECT_FALSE(r.Sucesso);
    if (*f.Codigo) EXPECT_EQ(Erros(r).substr(0, 4), f.Codigo) << Erros(r);
  }
}

// The note reader's precedence: the declaration's service value wins, the note's stays without
// one; a net value read stays; the note's Observacao wins; the taker's own address wins.
TEST_F(TCentiTeste, ReaderPrecedence) {
  auto nota = [](const std::string& AInf, const std::string& AVn, const std::string& ADecl) {
    return "<CompNfse><Nfse><InfNfse><Numero>7</Numero><IdentificacaoRps>45</IdentificacaoRps>" +
           AInf + "<ValoresNfse>" + AVn +
           "</ValoresNfse><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>" + ADecl +
           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
           "</CompNfse>";
  };
  auto valores = [](const std::string& AV) {
    return "<Servico><Valores>" + AV + "</Valores></Servico>";
  };
  {
    const TNFSe& n = Ler(nota("", "<ValorServicos>1000.00</ValorServicos>",
                              valores("<ValorServicos>900.00</ValorServicos>")));
    EXPECT_EQ(n.Servico.Valores.ValorServicos, TDecimal::FromString("900.00"));
    EXPECT_EQ(n.IdentificacaoRps.Numero, "45");
  }
  {
    const TNFSe& n = Ler(nota("",
                              "<ValorServicos>1000.00</ValorServicos>"
                              "<ValorLiquidoNfse>500.00</ValorLiquidoNfse>",
                              valores("<ValorDeducoes>0</ValorDeducoes>")));
    EXPECT_EQ(n.Servico.Valores.ValorServicos, TDecimal::FromString("1000.00"));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, TDecimal::FromString("500.00"));
  }
  {
    const TNFSe& n =
        Ler(nota("<IssRetido>1</IssRetido><Observacao>Obs</Observacao>",
                 "<ValorIss>50.00</ValorIss><ValorLiquidoNfse>980.00</ValorLiquidoNfse>",
                 valores("<ValorServicos>1000.00</ValorServicos>") +
                     "<InformacoesComplementares>Info</InformacoesComplementares>"
                     "<TomadorServico><RazaoSocial>T &amp;amp; F</RazaoSocial>"
                     "<IdentificacaoTomador><Endereco><Endereco>Rua IT</Endereco>"
                     "</Endereco></IdentificacaoTomador><Endereco><Endereco>Rua T"
                     "</Endereco><CodigoMunicipio>x</CodigoMunicipio><Uf>SC</Uf>"
                     "</Endereco></TomadorServico>"));
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido, TDecimal::FromString("50.00"));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, TDecimal::FromString("980.00"));
    EXPECT_EQ(n.InformacoesComplementares, "Obs");
    EXPECT_EQ(n.Tomador.RazaoSocial, "T & F");
    EXPECT_EQ(n.Tomador.Endereco.Endereco, "Rua T");
    EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "");
    EXPECT_EQ(n.Tomador.Endereco.UF, "SC");
  }
  {
    // an RPS: its net value computed, its parts of InformacoesComplementares joined by ";"
    const TNFSe& n =
        Ler("<Rps><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>9</Numero>"
            "</IdentificacaoRps><Status>2</Status></Rps>" +
            valores("<ValorServicos>1000.00</ValorServicos><ValorPis>10.00</ValorPis>") +
            "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><RazaoSocial>P &amp;amp; Q"
            "</RazaoSocial></Prestador><InformacoesComplementares>a&amp;lt;br&amp;gt;b"
            "</InformacoesComplementares></InfDeclaracaoPrestacaoServico></Rps>");
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, TDecimal::FromString("990.00"));
    EXPECT_EQ(n.InformacoesComplementares, "a;b");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
    EXPECT_EQ(n.Prestador.RazaoSocial, "P & Q");
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  }
}

// The provider's tax-situation codes: written and read alike, so an RPS comes back as it went.
TEST_F(TCentiTeste, TaxSituationCodesRoundTrip) {
  IRAZeROVaZProvider& p = *comp.Provider();
  const struct {
    TnfseSituacaoTributaria Valor;
    const char* Codigo;
    const char* Descricao;
  } casos[] = {{TnfseSituacaoTributaria::stRetencao, "1", "1 - Sim"},
               {TnfseSituacaoTributaria::stNormal, "0", "0 - Não"},
               {TnfseSituacaoTributaria::stSubstituicao, "2", "2 - Substituição"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    EXPECT_EQ(p.SituacaoTributariaToStr(c.Valor), c.Codigo);
    EXPECT_EQ(p.SituacaoTributariaDescricao(c.Valor), c.Descricao);
    bool ok = false;
    EXPECT_EQ(p.StrToSituacaoTributaria(ok, c.Codigo), c.Valor);
    EXPECT_TRUE(ok);
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.NotasFiscais()[0].NFSe().Servico.Valores.IssRetido = c.Valor;
    const std::string rps = comp.NotasFiscais()[0].GerarXML();
    EXPECT_EQ(Parte(rps, "IssRetido"), c.Codigo) << rps;
    EXPECT_EQ(Ler(rps).Servico.Valores.IssRetido, c.Valor);
  }
  bool ok = true;
  EXPECT_EQ(p.StrToSituacaoTributaria(ok, "9"), TnfseSituacaoTributaria::stNormal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToSituacaoTributaria(ok, ""), TnfseSituacaoTributaria::stNenhum);
  EXPECT_TRUE(ok);
  // the item code 1.05 without its leading zero, unless the city asks for it as it is
  for (const auto& [params, item] : {std::pair{"", "105"}, {"NaoFormatarItemServico:", "0105"}}) {
    comp.Provider()->ConfigGeral().Params.SetAsString(params);
    EXPECT_EQ(Parte(comp.NotasFiscais()[0].GerarXML(), "ItemListaServico"), item) << params;
  }
}

}  // namespace
