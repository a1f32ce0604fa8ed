/*
 * Runs the SigISS provider against a local test server and checks the requests it sends, how it
 * judges replies, and what the writer and reader do with a note. Small builders at the top
 * assemble replies, and the two fixtures prepare a component for either layout. Tests on the
 * server must clear its recorded requests and set the provider before calling, since they count
 * what arrives. The writer and reader tests need no server: they generate XML, parse it and look
 * at single elements. Golden files pin the full request, while the parsed checks say which values
 * matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "nfse/providers/sigiss/SigISS.Provider.h"
#include "platform/ZUZaUtil.h"

// SigISS publishes no schema package: its requests are checked by their golden files and
// parsed trees.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_proprio::TCasoRetorno;
using teste_provedor::TAlvo;

const std::string kFonte = TESSALY_SOURCE_DIR;
// One file per request, named by the target's Arquivos and the case's Servico, such as
// "SigISS103-cancelar.txt". It is built from kFonte, so it must stay below it.
const std::string kGolden = kFonte + "/nfse/providers/sigiss/testdata/golden/";

// The last value is the municipality code. VersionsSelectTheirClass uses the same two codes to
// show that 3131307 leads to layout 1.00 and 4113700 to layout 1.03.
const TAlvo kSigISS{TnfseProvedor::proSigISS, TVersaoNFSe::ve100, "SigISS", "SigISS", 3131307};
const TAlvo kSigISS103{TnfseProvedor::proSigISS, TVersaoNFSe::ve103, "SigISS", "SigISS103",
                       4113700};

// A reply as the service sends it: RPC-encoded, typed, its messages an encoded array.
std::string Retorno(const std::string& AOperacao, const std::string& ACorpo) {
  // AOperacao "GerarNota" gives the wrapper ns1:GerarNotaResponse. ACorpo goes in as it is, so
  // callers pass well-formed, already escaped XML. The namespace stays urn:sigiss_ws for the 1.03
  // cases too, which shows that reading does not depend on it.
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
         "xmlns:tns=\"urn:sigiss_ws\"><SOAP-ENV:Body><ns1:" +
         AOperacao + "Response xmlns:ns1=\"urn:sigiss_ws\">" + ACorpo + "</ns1:" + AOperacao +
         "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
// The three texts are inserted without escaping, so a caller writes "&amp;" for an ampersand.
// Three empty texts make the item that must count neither as an error nor as an alert.
std::string Item(const std::string& AId, const std::string& AProcesso, const std::string& AErro) {
  return "<item xsi:type=\"tns:tcEstruturaDescricaoErros\"><id xsi:type=\"xsd:int\">" + AId +
         "</id><DescricaoProcesso xsi:type=\"xsd:string\">" + AProcesso +
         "</DescricaoProcesso><DescricaoErro xsi:type=\"xsd:string\">" + AErro +
         "</DescricaoErro></item>";
}
std::string ListaErros(const std::string& AItens) {
  return "<DescricaoErros xsi:type=\"SOAP-ENC:Array\" "
         "SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\">" +
         AItens + "</DescricaoErros>";
}
// The link is escaped twice on purpose: parsing leaves "&amp;" and the provider's replacement has
// to produce the plain "&" that the emission test expects. The autenticidade "AB12" is what an
// emission returns as its protocol.
std::string RetornoNota(const std::string& AResultado) {
  return "<RetornoNota xsi:type=\"tns:tcRetornoNota\"><Resultado xsi:type=\"xsd:int\">" +
         AResultado +
         "</Resultado><Nota xsi:type=\"xsd:int\">123</Nota><autenticidade "
         "xsi:type=\"xsd:string\">AB12</autenticidade><LinkImpressao xsi:type=\"xsd:string\">"
         "https://nf.exemplo/?n=123&amp;amp;c=AB12</LinkImpressao></RetornoNota>";
}
// The values are chosen so that a mix-up shows. The note's date is 1 December and the RPS date 30
// November, each in another format; the amounts use a point except ISSRetido, which has a comma.
// The link is escaped only once here, unlike in RetornoNota. RPS 45 is the number NotaPropria
// gives its note.
std::string DadosNota() {
  return "<DadosNota xsi:type=\"tns:tcDadosNota\"><nota xsi:type=\"xsd:int\">123</nota>"
         "<num_rps xsi:type=\"xsd:string\">45</num_rps><StatusNFe>Cancelada</StatusNFe>"
         "<autenticidade>AB12</autenticidade><LinkImpressao>https://nf.exemplo/?n=123&amp;c=AB12"
         "</LinkImpressao><dt_conversao>Tue, 01 Dec 2026 10:00:00 -0300</dt_conversao>"
         "<emissao_rps>30 Nov 2026</emissao_rps><valor>500.00</valor><aliquota_atividade>5.00"
         "</aliquota_atividade><iss>25.00</iss><ISSRetido>12,50</ISSRetido><descricao>Tom &amp; "
         "Filhos</descricao><razao_tomador>Cliente</razao_tomador></DadosNota>";
}
// A reply with this list still succeeds: its one item becomes the alert "Processado" and no error.
const std::string kSemErros = ListaErros(Item("1", "Processado", "Sem erros"));

class TSigISSTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresSigISS();
  }
  // ASoapAction false leaves the services table without a base, which exercises the fallback to
  // the layout's namespace. The entry goes in after the first line of the parameters, so Preparar
  // must have left at least one there, and before SetProvedor selects the provider.
  void PrepararSig(const TAlvo& a, bool ASoapAction = true) {
    Preparar(a);
    if (ASoapAction)
      comp.Configuracoes().WebServices().Params().insert(
          comp.Configuracoes().WebServices().Params().begin() + 1,
          std::string("HomSoapAction=") +
              (a.Versao == TVersaoNFSe::ve103 ? sigiss::kNameSpace103 : "urn:sigiss_ws"));
    comp.SetProvedor(a.Provedor, a.Versao);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = "123.456.789-09";
    // Holds characters that XML must escape, so a password written raw would break the request or
    // change on parsing.
    e.WSSenha = "s&<1>";
    // The setting belongs to the provider object, so it can only follow SetProvedor.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // Clears the list first, so the note is the only one and sits at index 0. Its number 45 matches
  // num_rps in DadosNota, which lets a query reply find it. The taxpayer type set here is the one
  // expected as tomador_tipo "3".
  void NotaPropria() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    n.NFSe().Servico.CodigoTributacaoMunicipio = "0105";
    n.NFSe().Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJdoMunicipio;
  }
};

// Every request as the server receives it, per layout: the request element as the body, the
// xsi, xsd and urn declarations, the action on the environment's base.
TEST_F(TSigISSTeste, RequestsAreGolden) {
  // Servico does two jobs: it names the golden file and chooses the call to make. "gerar-sem-acao"
  // starts with "gerar", so it emits like the first case but without the configured action.
  struct {
    const TAlvo* Alvo;
    std::string Servico, Operacao, Acao;
    bool SoapAction;
  } casos[] = {
      {&kSigISS, "gerar", "GerarNota", "urn:sigiss_ws#GerarNota", true},
      {&kSigISS, "nfse", "ConsultarNotaPrestador", "urn:sigiss_ws#ConsultarNotaPrestador", true},
      {&kSigISS, "cancelar", "CancelarNota", "urn:sigiss_ws#CancelarNota", true},
      // without a SOAP action in the services table: the layout's namespace, never an empty
      // urn declaration
      {&kSigISS, "gerar-sem-acao", "GerarNota", "urn:sigiss_ws#GerarNota", false},
      {&kSigISS103, "gerar", "GerarNota", std::string(sigiss::kNameSpace103) + "#GerarNota", true},
      {&kSigISS103, "nfse", "ConsultarNfseServicoPrestado",
       std::string(sigiss::kNameSpace103) + "#ConsultarNotaPrestador", true},
      {&kSigISS103, "cancelar", "CancelarNota",
       std::string(sigiss::kNameSpace103) + "#CancelarNota", true},
  };
  for (const auto& c : casos) {
    const std::string nome = std::string(c.Alvo->Arquivos) + "-" + c.Servico;
    SCOPED_TRACE(nome);
    PrepararSig(*c.Alvo, c.SoapAction);
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    // Requests of earlier cases would otherwise add to the count checked below, where each case
    // must find exactly one.
    Servidor().Limpar();
    const bool consulta = c.Servico == "nfse";
    // A query is answered with the note's data and the other calls with a RetornoNota. Both add
    // the "Sem erros" list, so success is tested with a message present.
    const std::string resposta =
        Retorno(c.Operacao, (consulta ? DadosNota() : RetornoNota("1")) + kSemErros);
    Servidor().Responder(c.Operacao, {TRespostaNFSe::ComEnvelope(resposta)});
    NotaPropria();
    TWebServices& w = comp.WebService();
    // Points at the emission's response by default; the query and cancellation branches redirect
    // it, and the success check below then reads the right one.
    const TNFSeWebserviceResponse* r = &w.Emite;
    // rfind with position 0 compares only the start of the text, so both "gerar" and
    // "gerar-sem-acao" match.
    if (c.Servico.rfind("gerar", 0) == 0) {
      comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    } else if (consulta) {
      comp.ConsultarNFSePorNumero("123");
      r = &w.ConsultaNFSe;
    } else {
      TInfCancelamento ic;
      ic.NumeroNFSe = "123";
      // Both layouts get a reason and a code. The check further down expects 1.00 to send the
      // reason and 1.03 the code "2".
      ic.MotCancelamento = teste_nfse::kTextoHostil;
      ic.CodCancelamento = "2";
      ic.email = "a@b.c";
      comp.CancelarNFSe(ic);
      r = &w.CancelaNFSe;
    }
    EXPECT_TRUE(r->Sucesso) << Erros(*r);
    const auto q = Servidor().Requisicoes(c.Operacao);
    // Stops the test when the count is wrong, because everything after it reads q[0].
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + nome + ".txt");
    EXPECT_EQ(teste_provedor::Acao(q[0]), c.Acao);
    // The text before '#' is the base: "urn:sigiss_ws#GerarNota" must come with
    // xmlns:urn="urn:sigiss_ws". This ties the declaration to the action, also when no base is
    // configured.
    EXPECT_NE(q[0].Corpo.find("xmlns:urn=\"" + c.Acao.substr(0, c.Acao.find('#')) + "\""),
              std::string::npos);
    EXPECT_NE(q[0].Corpo.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
              std::string::npos);
    TZUZaXmlDocument d;
    d.LoadFromXml(q[0].Corpo);
    // Parses the request again, so the values are compared as the receiver would read them, after
    // unescaping.
    proprio::No m = proprio::Filho(proprio::Filho(d.Root(), "Body"), c.Operacao);
    ASSERT_NE(m, nullptr) << q[0].Corpo;
    if (c.Servico.rfind("gerar", 0) == 0) {
      proprio::No rps = proprio::Filho(m, "DescricaoRps");
      EXPECT_EQ(proprio::Texto(rps, "senha"), "s&<1>");
      EXPECT_EQ(proprio::Texto(rps, "descricaoNF"), teste_nfse::kTextoHostil);
      EXPECT_EQ(proprio::Texto(rps, "tomador_razao"), teste_nfse::kTextoHostil);
      // Amounts go out with a decimal comma and four places: 500 becomes "500,0000".
      EXPECT_EQ(proprio::Texto(rps, "valor"), "500,0000");
      EXPECT_EQ(proprio::Texto(rps, "situacao"), "tp");
      EXPECT_EQ(proprio::Texto(rps, "tomador_tipo"), "3");
      // the note keeps its RPS without the password
      EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find("s&amp;&lt;1&gt;"), std::string::npos);
      EXPECT_NE(comp.NotasFiscais()[0].XmlRps().find(TRAZeROVaZ::kMascaraSegredo),
                std::string::npos);
      EXPECT_EQ(w.Emite.NumeroNota, "123");
      EXPECT_EQ(w.Emite.Protocolo, "AB12");
      EXPECT_EQ(w.Emite.Link, "https://nf.exemplo/?n=123&c=AB12");
    }
    // The two layouts fill different elements from the same input, so the tag and the expected
    // text both depend on the target.
    if (c.Servico == "cancelar")
      EXPECT_EQ(
          teste_provedor::Parte(q[0].Corpo, c.Alvo == &kSigISS ? "motivo" : "cod_cancelamento"),
          c.Alvo == &kSigISS ? teste_nfse::kTextoHostil : "2");
    if (consulta) {
      // the note read, loaded into the RPS asked for and saved
      EXPECT_EQ(w.ConsultaNFSe.NumeroRps, "45");
      EXPECT_EQ(w.ConsultaNFSe.Link, "https://nf.exemplo/?n=123&c=AB12");
      // Still one note: the reply went into RPS 45 rather than adding a second. The assertion also
      // guards the index 0 used next.
      ASSERT_EQ(comp.NotasFiscais().Count(), 1);
      const TNFSe& n = comp.NotasFiscais()[0].NFSe();
      EXPECT_EQ(n.Numero, "123");
      EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
      EXPECT_EQ(n.DataEmissao.IsoDate(), "2026-12-01");
      EXPECT_EQ(n.DataEmissaoRps.IsoDate(), "2026-11-30");
      // "12,50" in the reply must be read as 12.5 even though the other amounts use a point.
      EXPECT_EQ(n.Servico.Valores.ValorIssRetido, teste_proprio::D("12.5"));
      EXPECT_EQ(n.Servico.Discriminacao, "Tom & Filhos");
      EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);
    }
  }
}

// How the replies are judged: Resultado "1" and no error line is a success; an error line is
// never hidden by the result; a query reply without DadosNota loads nothing.
TEST_F(TSigISSTeste, RepliesAreJudged) {
  PrepararSig(kSigISS);
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  // The correction text holds "&amp;", so the test also sees that messages are unescaped when
  // collected.
  const std::string erro = ListaErros(Item("45", "RPS recusado", "Tomador &amp; CNPJ invalido"));
  // Starts from the shared frame cases and adds the provider's own. Each entry holds a name, the
  // reply, the expected success, the expected error codes and the expected descriptions.
  std::vector<TCasoRetorno> emite = teste_proprio::ComunsDaMoldura();
  emite.push_back({"1", Retorno("GerarNota", RetornoNota("1") + kSemErros), true, {}, {}});
  emite.push_back({"1 com uma linha de erro",
                   Retorno("GerarNota", RetornoNota("1") + erro),
                   false,
                   {"45"},
                   {"RPS recusado"}});
  // Resultado "0" with no message must still fail with a code, X203, so that a caller never sees a
  // failure without a reason.
  emite.push_back(
      {"0 sem linha de erro", Retorno("GerarNota", RetornoNota("0")), false, {"X203"}, {}});
  emite.push_back({"itens vazios",
                   Retorno("GerarNota", RetornoNota("1") + ListaErros(Item("", "", ""))),
                   true,
                   {},
                   {}});
  // Called for each case. NotaPropria rebuilds the note every time, so a reply does not act on a
  // note changed by the case before.
  teste_proprio::ConferirRetornos(comp, emite, [&]() -> const TNFSeWebserviceResponse& {
    NotaPropria();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = comp.WebService().Emite;
    // Limits the check to the case with the refused RPS; the correction has to carry DescricaoErro
    // while the description carries DescricaoProcesso.
    if (r.Erros.Count() == 1 && r.Erros[0].Codigo == "45")
      EXPECT_EQ(r.Erros[0].Correcao, "Tomador & CNPJ invalido");
    if (r.Sucesso) {
      // "Sem erros" with a processing text is an alert
      const bool semErros = r.ArquivoRetorno.find("Sem erros") != std::string::npos;
      // Tells two successes apart: the "Sem erros" list gives one alert, the empty items give
      // none.
      EXPECT_EQ(r.Alertas.Count(), semErros ? 1 : 0);
      if (semErros && r.Alertas.Count() == 1) EXPECT_EQ(r.Alertas[0].Descricao, "Processado");
    }
    return r;
  });

  std::vector<TCasoRetorno> consulta = teste_proprio::ComunsDaMoldura();
  consulta.push_back(
      {"nota", Retorno("ConsultarNotaPrestador", DadosNota() + kSemErros), true, {}, {}});
  // "Sem erros" alone does not make a query succeed; without DadosNota the result is X203.
  consulta.push_back(
      {"sem DadosNota", Retorno("ConsultarNotaPrestador", kSemErros), false, {"X203"}, {}});
  // Here both the note and an error line arrive. The error wins, and the count below shows that
  // the note was not loaded.
  consulta.push_back(
      {"erro e nota", Retorno("ConsultarNotaPrestador", DadosNota() + erro), false, {"45"}, {}});
  teste_proprio::ConferirRetornos(comp, consulta, [&]() -> const TNFSeWebserviceResponse& {
    // With an empty list the count afterwards tells whether the reply loaded a note: 1 on success,
    // 0 on failure.
    comp.NotasFiscais().Clear();
    comp.ConsultarNFSePorNumero("123");
    EXPECT_EQ(comp.NotasFiscais().Count(), comp.WebService().ConsultaNFSe.Sucesso ? 1 : 0);
    return comp.WebService().ConsultaNFSe;
  });

  std::vector<TCasoRetorno> cancela = teste_proprio::ComunsDaMoldura();
  cancela.push_back({"1", Retorno("CancelarNota", RetornoNota("1")), true, {}, {}});
  // A refused cancellation without messages has its own code, X209, where emission and query give
  // X203.
  cancela.push_back({"0", Retorno("CancelarNota", RetornoNota("0")), false, {"X209"}, {}});
  cancela.push_back({"erro", Retorno("CancelarNota", RetornoNota("1") + erro), false, {"45"}, {}});
  teste_proprio::ConferirRetornos(comp, cancela, [&]() -> const TNFSeWebserviceResponse& {
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.MotCancelamento = "Erro";
    comp.CancelarNFSe(ic);
    return comp.WebService().CancelaNFSe;
  });
}

// Missing inputs per layout: one error line each, nothing sent.
TEST_F(TSigISSTeste, MissingInputsSendNothing) {
  // Lists the codes in order, so the comparisons below fail on an extra error as well as on a
  // wrong one.
  auto codigos = [](const TNFSeWebserviceResponse& r) {
    std::vector<std::string> c;
    for (const auto& e : r.Erros) c.push_back(e.Codigo);
    return c;
  };
  for (const TAlvo* a : {&kSigISS, &kSigISS103}) {
    SCOPED_TRACE(a->Arquivos);
    PrepararSig(*a);
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    Servidor().Limpar();
    TWebServices& w = comp.WebService();
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    comp.ConsultarNFSePorNumero("");
    EXPECT_EQ(codigos(w.ConsultaNFSe), std::vector<std::string>{"X108"});
    TInfCancelamento ic;
    ic.MotCancelamento = "Erro";
    comp.CancelarNFSe(ic);
    EXPECT_EQ(codigos(w.CancelaNFSe), std::vector<std::string>{"X108"});
    ic.NumeroNFSe = "123";
    // Removes what each layout requires besides the number. Layout 1.00 loses the reason and
    // answers X110; layout 1.03 keeps its reason, has no code, and answers X109.
    ic.MotCancelamento = a == &kSigISS ? "" : "Erro";
    comp.CancelarNFSe(ic);
    EXPECT_EQ(codigos(w.CancelaNFSe), std::vector<std::string>{a == &kSigISS ? "X110" : "X109"});
    // Only this layout's query checks the user and password here. Each is emptied with the other
    // filled in, so X119 and X120 are seen alone, and the password is set again afterwards.
    if (a == &kSigISS103) {
      e.WSUser = "";
      comp.ConsultarNFSePorNumero("123");
      EXPECT_EQ(codigos(w.ConsultaNFSe), std::vector<std::string>{"X119"});
      e.WSUser = "1";
      e.WSSenha = "";
      comp.ConsultarNFSePorNumero("123");
      EXPECT_EQ(codigos(w.ConsultaNFSe), std::vector<std::string>{"X120"});
      e.WSSenha = "s";
    }
    // The operations table has no batch query, and asking for one raises instead of adding an
    // error line.
    EXPECT_THROW(comp.ConsultarLoteRps("1", "1"), EZEVaVArException);
    // After all the refused calls the server must have seen nothing; any request found is a
    // failure shown with its service name.
    for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
  }
}

// --- writer and reader -----------------------------------------------------------------------

class TSigISSEscrita : public ::testing::Test {
 protected:
  // The issuer's data is set before the provider is selected. ASSERT_NE needs a function returning
  // void and ends only this helper, so the calling test goes on after a failure here.
  void Layout(TVersaoNFSe v) {
    RegistrarProvedoresSigISS();
    comp.Configuracoes().Geral().Emitente.WSUser = "123.456.789-09";
    comp.Configuracoes().Geral().Emitente.WSSenha = "segredo";
    comp.SetProvedor(TnfseProvedor::proSigISS, v);
    ASSERT_NE(comp.Provider(), nullptr);
  }
  TRAZeROVaZ comp;
};

TEST_F(TSigISSEscrita, WriterEdgeCases) {
  struct {
    const char* Nome;
    TVersaoNFSe Versao;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // "" value: absent
    std::string Ultimo;                                         // the last element of DescricaoRps
  } casos[] = {
      {"RPS 12 series A",
       TVersaoNFSe::ve100,
       [](TNFSe& n) {
         // Number 12 and series A are joined and filled with zeros on the left to 15 characters,
         // "00000000000012A", which the check after the loop expects as the identifier.
         n.IdentificacaoRps.Numero = "12";
         n.IdentificacaoRps.Serie = "A";
       },
       {{"rps_num", "12"}, {"rps_dia", "01"}, {"rps_mes", "12"}, {"rps_ano", "2026"}},
       "csll"},
      {"values with a comma",
       TVersaoNFSe::ve100,
       [](TNFSe& n) {
         // Shows the two precisions: the amount 1500.5 has four places, "1500,5000", and the rate
         // 2.5 has two, "2,50".
         n.Servico.Valores.ValorServicos = teste_proprio::D("1500.5");
         n.Servico.Valores.AliquotaSN = teste_proprio::D("2.5");
       },
       {{"valor", "1500,5000"}, {"aliquota_simples", "2,50"}},
       "csll"},
      {"a conjugated note has the service date, no RPS",
       TVersaoNFSe::ve100,
       [](TNFSe& n) { n.IdentificacaoRps.Tipo = TTipoRPS::trNFConjugada; },
       {{"rps_num", "-"}, {"rps_ano", "-"}, {"dia_prest_servico", "01"}},
       "ano_prest_servico"},
      {"1.03: the CPF, no crc",
       TVersaoNFSe::ve103,
       [](TNFSe&) {},
       {{"cpf", "12345678909"}, {"crc", "-"}, {"aliquota", "5,00"}},
       "rps_substituido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Layout(c.Versao);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    // Fixes the date behind the expected day "01", month "12" and year "2026". The case's own
    // change runs after these defaults, so it can override them.
    n.NFSe().DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
    n.NFSe().Servico.Valores.Aliquota = teste_proprio::D("5");
    c.Mudar(n.NFSe());
    TZUZaXmlDocument d;
    d.LoadFromXml(n.GerarXML());
    EXPECT_EQ(d.Root()->Name(), "GerarNota");
    proprio::No rps = proprio::Filho(d.Root(), "DescricaoRps");
    ASSERT_NE(rps, nullptr);
    // The value "-" means that the element must not exist; any other value is compared as the
    // element's exact text.
    for (const auto& [tag, valor] : c.Esperado) {
      if (valor == "-")
        EXPECT_EQ(proprio::Filho(rps, tag), nullptr) << tag;
      else
        EXPECT_EQ(proprio::Texto(rps, tag), valor) << tag;
    }
    // Looking at the last child shows where the element sequence ends, which differs between a
    // plain RPS, a conjugated note and layout 1.03.
    EXPECT_EQ(rps->Childrens()[rps->Childrens().Count() - 1].Name(), c.Ultimo);
    if (std::string(c.Nome) == "RPS 12 series A") EXPECT_EQ(n.NFSe().InfID.ID, "00000000000012A");
  }
  // an empty user on layout 1.03: the empty cpf and its alert
  Layout(TVersaoNFSe::ve103);
  // Layout has just filled the user in, so it is emptied here and the provider selected again
  // before a new note is written.
  comp.Configuracoes().Geral().Emitente.WSUser = "";
  comp.SetProvedor(TnfseProvedor::proSigISS, TVersaoNFSe::ve103);
  comp.NotasFiscais().Clear();
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  TZUZaXmlDocument d;
  d.LoadFromXml(n.GerarXML());
  EXPECT_EQ(proprio::Texto(proprio::Filho(d.Root(), "DescricaoRps"), "cpf"), "");
  EXPECT_NE(n.Alertas().find("cpf"), std::string::npos) << n.Alertas();
  // a password longer than its element: the alert names the element, never the password
  comp.Configuracoes().Geral().Emitente.WSSenha = "senha-longa-demais";
  comp.SetProvedor(TnfseProvedor::proSigISS, TVersaoNFSe::ve103);
  n.GerarXML();
  EXPECT_NE(n.Alertas().find("senha"), std::string::npos) << n.Alertas();
  // Alerts are shown to users, so the value that was too long must not be repeated in them.
  EXPECT_EQ(n.Alertas().find("senha-longa-demais"), std::string::npos) << n.Alertas();
  // a long number and series keep their last 15 characters
  n.NFSe().IdentificacaoRps.Numero = "98765432109876";
  // 14 digits and two letters make 16 characters, so the leading 9 is cut and the series stays
  // whole.
  n.NFSe().IdentificacaoRps.Serie = "AB";
  n.GerarXML();
  EXPECT_EQ(n.NFSe().InfID.ID, "8765432109876AB");
}

// Write, then read back, on both layouts: every field the layout carries is the same.
TEST_F(TSigISSEscrita, WriteThenReadGivesTheSameNote) {
  for (TVersaoNFSe v : {TVersaoNFSe::ve100, TVersaoNFSe::ve103}) {
    SCOPED_TRACE(VersaoNFSeToStr(v));
    Layout(v);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    // f refers to the first note and is still read after New adds the second one, so the list must
    // keep its notes in place while it grows.
    TNFSe& f = n.NFSe();
    f.DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
    f.Servico.Discriminacao = teste_nfse::kTextoHostil;
    f.Servico.CodigoTributacaoMunicipio = "0105";
    f.SituacaoTrib = TSituacaoTrib::tsIsenta;
    f.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaMunicipio;
    f.Tomador.IdentificacaoTomador.InscricaoEstadual = "123456";
    f.Tomador.Endereco.xMunicipio = "Guajará-Mirim";
    // Left empty so that the "RO" expected at the end has to be filled in from the city's code.
    f.Tomador.Endereco.UF = "";
    const std::string xml = n.GerarXML();
    TNotaFiscal& lida = comp.NotasFiscais().New();
    // Reads the XML into a separate note; reading it into the first would let values already there
    // pass as read.
    ASSERT_TRUE(lida.LerXML(xml));
    const TNFSe& l = lida.NFSe();
    EXPECT_EQ(l.DataEmissaoRps.IsoDate(), "2026-12-01");
    EXPECT_EQ(l.SituacaoTrib, TSituacaoTrib::tsIsenta);
    EXPECT_EQ(l.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJforaMunicipio);
    EXPECT_EQ(l.Tomador.IdentificacaoTomador.InscricaoEstadual, "123456");
    EXPECT_EQ(l.Servico.Discriminacao, teste_nfse::kTextoHostil);
    EXPECT_EQ(l.Servico.CodigoTributacaoMunicipio, "0105");
    // Only fields that both layouts carry are listed. A new one belongs here only if both write
    // and read it; otherwise it is added per version, as the trade name is for 1.00 below.
    std::vector<std::string> campos = {"Rps.Numero",
                                       "Rps.Serie",
                                       "Rps.Tipo",
                                       "Servico.CodigoMunicipio",
                                       "Tomador.CpfCnpj",
                                       "Tomador.InscricaoMunicipal",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Numero",
                                       "Tomador.Bairro",
                                       "Tomador.CodigoMunicipio",
                                       "Tomador.CEP",
                                       "Tomador.Telefone",
                                       "Tomador.Email",
                                       "Valores.ValorServicos",
                                       "Valores.BaseCalculo",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorInss",
                                       "Valores.ValorIr",
                                       "Valores.ValorCsll",
                                       "Valores.ValorIssRetido",
                                       "Prestador.CpfCnpj"};
    if (v == TVersaoNFSe::ve100) campos.push_back("Tomador.NomeFantasia");
    // Diferencas returns the differing fields as text, so an empty result means equality and a
    // failure names the field.
    EXPECT_EQ(teste_proprio::Diferencas(f, l, campos), "");
    // the city's name from its code
    EXPECT_EQ(l.Tomador.Endereco.xMunicipio, "Guajará-Mirim");
    EXPECT_EQ(l.Tomador.Endereco.UF, "RO");
  }
}

// What the reader refuses or warns of instead of making a value up.
TEST_F(TSigISSEscrita, TheReaderInventsNothing) {
  Layout(TVersaoNFSe::ve100);
  // Left open on purpose: each case adds its fields and the closing tags follow, so a document
  // holds nothing but what is being tested.
  const std::string base = "<GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps>";
  struct {
    const char* Nome;
    std::string Campos;
    std::string Erro;    // the exception's text; empty: read
    std::string Alerta;  // a text of the alerts
  } casos[] = {
      {"a date that is none", "<rps_dia>31</rps_dia><rps_mes>02</rps_mes><rps_ano>2026</rps_ano>",
       "Data de emissão do RPS inválida: 31/02/2026", ""},
      {"a date without year", "<rps_dia>01</rps_dia><rps_mes>12</rps_mes><rps_ano></rps_ano>",
       "Data de emissão do RPS inválida: 01/12/", ""},
      {"situacao out of its list", "<situacao>9</situacao>", "", "situacao"},
      {"tomador_tipo out of its list", "<tomador_tipo>7</tomador_tipo>", "", "tomador_tipo"},
      {"id_sis_legado no number", "<id_sis_legado>abc</id_sis_legado>", "", "id_sis_legado"},
      {"no date: none", "<situacao>tt</situacao>", "", ""},
  };
  // A case with Erro must raise, and one without it must be read. An unknown code takes the second
  // way: the note loads and the alert names the element.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    const std::string xml = base + c.Campos + "</DescricaoRps></GerarNota>";
    if (!c.Erro.empty()) {
      try {
        n.LerXML(xml);
        // Reached only when no exception came. It records a failure without throwing, so the catch
        // below does not hide it.
        ADD_FAILURE() << "lido";
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(c.Erro), std::string::npos) << e.what();
      }
      continue;
    }
    ASSERT_TRUE(n.LerXML(xml));
    // None of the cases read successfully has a date element, so the date must stay zero and not
    // become today's.
    EXPECT_TRUE(n.NFSe().DataEmissaoRps.IsZero());
    if (!c.Alerta.empty())
      EXPECT_NE(n.AlertasLeitura().find(c.Alerta), std::string::npos) << n.AlertasLeitura();
  }
  // The full form, then the date alone with a one-digit day and no weekday. An ISO date has
  // another order and must raise, not be guessed at.
  EXPECT_EQ(sigiss::DataRfc822("Tue, 01 Dec 2026 10:00:00 -0300").IsoDate(), "2026-12-01");
  EXPECT_EQ(sigiss::DataRfc822("1 Dec 2026").IsoDate(), "2026-12-01");
  EXPECT_THROW(sigiss::DataRfc822("2026-12-01"), std::exception);
}

TEST(SigISSTabela, VersionsSelectTheirClass) {
  RegistrarProvedoresSigISS();
  TRAZeROVaZ comp;
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  // The municipality code alone sets both provider and version in the configuration, and
  // SetProvedor then creates the class registered for that pair.
  g.SetCodigoMunicipio(4113700);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proSigISS);
  comp.SetProvedor(g.Provedor(), g.Versao());
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderSigISS103*>(comp.Provider().get()), nullptr);
  g.SetCodigoMunicipio(3131307);
  comp.SetProvedor(g.Provedor(), g.Versao());
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderSigISS*>(comp.Provider().get()), nullptr);
  // The 1.03 class derives from the 1.00 one, so the cast above would succeed for both; this one
  // shows that it is really the base layout.
  EXPECT_EQ(dynamic_cast<TRAVeZAZaProviderSigISS103*>(comp.Provider().get()), nullptr);
  // A version that was not registered gives a null provider; there is no fallback to the nearest
  // layout.
  comp.SetProvedor(TnfseProvedor::proSigISS, TVersaoNFSe::ve203);
  EXPECT_EQ(comp.Provider(), nullptr);
}

}  // namespace
