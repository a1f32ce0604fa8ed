#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/codificados/DSF.Provider.h"
#include "nfse/providers/codificados/DataSmart.Provider.h"

// DataSmart and DSF. DSF's three layouts through one table: every operation against the loopback
// service, its request byte for byte (testdata/golden), its signatures through xmlsec1 and the
// hostile texts read back; no package was handed over for its messages, so the golden files hold
// them. Then the layouts' own rules and the 1.x batch end to end.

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

}  // namespace
