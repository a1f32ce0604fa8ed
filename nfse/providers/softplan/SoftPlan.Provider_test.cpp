/*
 * Runs the provider through its component against canned replies and checks both what goes out and
 * what is kept. Two transports are used: Direto answers inside the process and records what was
 * sent, while Servidor answers over loopback and picks its reply by the last segment of the path.
 * Most scenarios first obtain the token "tok-1", because without it the operations stop before
 * sending. The canned note and the note prepared for emission share RPS number 45, which is how a
 * reply finds its note.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "nfse/providers/softplan/SoftPlan.Provider.h"
#include "platform/testsupport/SaidaComando.h"

// SoftPlan: the processing and substitution documents written exactly, written and read back
// (the items' activity code included), the note read (its environment without the flag), the
// OAuth2 form body and Basic header read by Python, the token per component under refused and
// accepted grants, the replies judged, and token -> emission -> cancellation over the loopback
// service with both signed documents verified by xmlsec1 and the AEDF number in no saved file
// nor in the note's RPS; the note query by number and by code through the DF-e query, what the
// queries refuse, and the substitution alone. SoftPlan publishes no schema package: nothing goes
// through xmllint.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

// Built from the source directory given at compile time, so the test data is found from any
// working directory.
const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/softplan/testdata/";
// The municipality in the last field is also the one the final test looks up in the services
// table.
const TAlvo kSoftPlan{TnfseProvedor::proSoftPlan, TVersaoNFSe::ve100, "SoftPlan", "softplan",
                      4205407};
// Searched for as plain text in saved files and in the stored RPS, so other test data must not
// contain it where that search is made. The query test's registration gives the same digits but
// makes no such search.
const char* const kAedf = "123456";
const char* const kTokenJson = R"({"access_token":"tok-1","token_type":"bearer"})";

// Quotes an argument for the shell. A single quote cannot be escaped inside single quotes, so each
// one closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Shell(const std::string& s) { return "'" + SubstituirTexto(s, "'", "'\\''") + "'"; }

class TSoftPlanTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    // Registered before Preparar selects the provider, since selecting relies on the registration.
    RegistrarProvedorSoftPlan();
    // The address given here includes the emission path. The provider has to cut it back to
    // "/api/v1", which is why the recorded paths in later tests begin with that.
    Preparar(kSoftPlan, "/api/v1/processamento/notas/processa");
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    // The values are chosen to break careless encoding: "@", a space, "&" and "=" matter in a form
    // body, and the secret's ":" and "ç" matter in the Basic pair.
    e.WSUser = "usuario@empresa";
    e.WSSenha = "s3nh@ &x=1";
    e.WSChaveAcesso = "cliente-id";
    e.WSFraseSecr = "segredo:ç";
    e.WSChaveAutoriz = kAedf;
  }
  TRAVeZAZaProviderSoftPlan& Provedor() {
    // Casting to a reference throws when the component holds another provider, so a wrong
    // selection fails at once and is not used as a null pointer.
    return dynamic_cast<TRAVeZAZaProviderSoftPlan&>(*comp.Provider());
  }
  teste_proprio::TRespostasDiretas& Direto(const std::vector<std::string>& ARespostas) {
    // One member serves all calls, so a reference from an earlier call sees the reset as well.
    // Starting afresh empties Enviados, which lets a test read "nothing was sent" straight from
    // it.
    FDireto = {};
    FDireto.Respostas = ARespostas;
    FDireto.Instalar(comp);
    return FDireto;
  }
  TNotaFiscal& NotaParaEmitir() {
    // Clearing first leaves exactly one note, unconfirmed and without a number. The RPS number and
    // activity code are set after PreencherNota so that its values do not replace them.
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().Servico.CodigoCnae = "6201";
    return n;
  }
  // Complete for a cancellation, so a test can blank one field and know which error must follow.
  // The reason is the hostile text, full of markup characters, to show that it survives being
  // written into XML.
  TInfCancelamento Cancelamento() {
    TInfCancelamento c;
    c.NumeroNFSe = "77";
    c.CodVerificacao = "ABCD1234";
    c.MotCancelamento = teste_nfse::kTextoHostil;
    return c;
  }
  teste_proprio::TRespostasDiretas FDireto;
};

std::string Nota(const std::string& ANumero) {
  // One file serves all scenarios; only the number placeholder changes, while RPS 45 and
  // verification code ABCD1234 stay the same.
  return SubstituirTexto(teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml"), "{{NUMERO}}",
                         ANumero);
}

TEST_F(TSoftPlanTeste, TheDocumentsAreWrittenAsTheLayoutAsks) {
  TNotaFiscal& nf = comp.NotasFiscais().New();
  TNFSe& n = nf.NFSe();
  n.IdentificacaoRps.Numero = "45";
  n.DataEmissao = TDateTime::EncodeDate(2026, 12, 1);
  n.Servico.CodigoCnae = "6201";
  // Punctuated on purpose, like the telephone below: the expected document holds only the digits
  // of both.
  n.Tomador.IdentificacaoTomador.CpfCnpj = "44.555.666/0001-99";
  n.Tomador.RazaoSocial = teste_nfse::kTextoHostil;
  n.Tomador.Contato.Telefone = "(48) 3222-1111";
  n.Tomador.Contato.Email = "a@b.com.br";
  n.Tomador.Endereco.CodigoMunicipio = "4205407";
  n.Tomador.Endereco.CEP = "88010000";
  n.Tomador.Endereco.CodigoPais = 1058;
  TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
  i.Aliquota = teste_proprio::D("5");  // percent: written as the fraction, padded to 5
  i.Quantidade = teste_proprio::D("2");
  i.ValorUnitario = teste_proprio::D("10");
  i.ValorTotal = teste_proprio::D("20");
  i.BaseCalculo = teste_proprio::D("20");
  i.CodServ = "0";
  i.CodigoCnae = "6201";
  i.Descricao = "Servico";
  // The elements stand in alphabetical order, inside the item too, and the comparison is exact, so
  // moving one in the writer fails here. Street and district were never set and still appear as
  // empty elements. The note's totals are 0.00 although the item is worth 20, since they come from
  // the note's own values and are not summed. Totals carry two decimals, the item's amounts four.
  const std::string esperado =
      "<xmlProcessamentoNfpse><bairroTomador></bairroTomador><baseCalculo>0.00</baseCalculo>"
      "<cfps>6201</cfps><codigoMunicipioTomador>4205407</codigoMunicipioTomador>"
      "<codigoPostalTomador>88010000</codigoPostalTomador><dataEmissao>2026-12-01</dataEmissao>"
      "<emailTomador>a@b.com.br</emailTomador><identificacao>45</identificacao>"
      "<identificacaoTomador>44555666000199</identificacaoTomador><itensServico><itemServico>"
      "<aliquota>00.05</aliquota><baseCalculo>20.0000</baseCalculo><cst>0</cst>"
      "<descricaoServico>Servico</descricaoServico><idCNAE>6201</idCNAE>"
      "<quantidade>2.00</quantidade><valorTotal>20.0000</valorTotal>"
      "<valorUnitario>10.0000</valorUnitario></itemServico></itensServico>"
      "<logradouroTomador></logradouroTomador><paisTomador>1058</"
      "paisTomador><razaoSocialTomador>Tom &amp; Filhos &lt;Ltda&gt; \"X\" "
      "]]&gt; fim</razaoSocialTomador><telefoneTomador>4832221111</telefoneTomador>"
      "<valorISSQN>0.00</valorISSQN><valorTotalServicos>0.00</valorTotalServicos>"
      "</xmlProcessamentoNfpse>\n";
  // the note keeps its RPS without the AEDF number's element
  EXPECT_EQ(abrasf::SemDeclaracao(nf.GerarXML()), esperado);
  EXPECT_EQ(nf.XmlRps().find(kAedf), std::string::npos);
  // A country code of zero drops the element altogether, unlike the empty street and district,
  // which stay.
  n.Tomador.Endereco.CodigoPais = 0;
  EXPECT_EQ(nf.GerarXML().find("paisTomador"), std::string::npos);

  // Naming a replaced note is all it takes for the writer to change documents. The checks below
  // then expect another root, an item cut down to its description, the replaced number as
  // nuNotaFiscal, and no cfps.
  n.NfseSubstituida = "123";
  const std::string sub = abrasf::SemDeclaracao(nf.GerarXML());
  EXPECT_EQ(sub.rfind("<xmlProcessamentoNfpseSubstituta><bairroTomador>", 0), 0u) << sub;
  EXPECT_NE(sub.find("<itensServico><itemServico><descricaoServico>Servico</descricaoServico>"
                     "</itemServico></itensServico>"),
            std::string::npos)
      << sub;
  EXPECT_NE(sub.find("<nuNotaFiscal>123</nuNotaFiscal><razaoSocialTomador>"), std::string::npos)
      << sub;
  EXPECT_EQ(sub.find("cfps"), std::string::npos) << sub;
}

TEST_F(TSoftPlanTeste, WhatTheWriterWritesTheReaderReadsBack) {
  TNotaFiscal& nf = NotaParaEmitir();
  const std::string xml = nf.GerarXMLEnvio();
  // nf is still used after this call, so the test relies on New() keeping references to earlier
  // notes valid.
  TNotaFiscal& lida = comp.NotasFiscais().New();
  ASSERT_TRUE(lida.LerXML(xml));
  const TNFSe& e = nf.NFSe();
  const TNFSe& l = lida.NFSe();
  // The list names the fields allowed to differ after the round trip; with those set aside, the
  // text describing the differences has to be empty. A field the reader stops filling shows up
  // here by name.
  EXPECT_EQ(teste_proprio::Diferencas(
                e, l,
                {"Rps.Numero", "OutrasInformacoes", "Tomador.InscricaoMunicipal",
                 "Tomador.RazaoSocial", "Tomador.Endereco", "Tomador.Numero", "Tomador.Complemento",
                 "Tomador.Bairro", "Tomador.CodigoMunicipio", "Tomador.xMunicipio", "Tomador.UF",
                 "Tomador.CEP", "Tomador.Telefone", "Tomador.Email", "Tomador.CpfCnpj",
                 "Valores.ValorServicos", "Valores.ValorIss", "Valores.BaseCalculo"}),
            "");
  EXPECT_EQ(l.DataEmissao, TDateTime::EncodeDate(2026, 12, 1));
  EXPECT_EQ(l.Servico.CodigoCnae, "6201");
  // Asserted before the loop, because the loop indexes both collections up to this count.
  ASSERT_EQ(l.Servico.ItemServico.Count(), 2);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const TItemServicoCollectionItem& a = e.Servico.ItemServico[k];
    const TItemServicoCollectionItem& b = l.Servico.ItemServico[k];
    EXPECT_EQ(b.CodigoCnae, a.CodigoCnae);  // written as idCNAE, read from idCNAE
    EXPECT_EQ(b.Descricao, a.Descricao);
    EXPECT_EQ(b.Quantidade, a.Quantidade);
    EXPECT_EQ(b.ValorUnitario, a.ValorUnitario);
    EXPECT_EQ(b.ValorTotal, a.ValorTotal);
    EXPECT_EQ(b.CodServ, a.CodServ);
    EXPECT_EQ(b.Aliquota, a.Aliquota);  // written as the fraction, kept as the percentage
  }
}

TEST_F(TSoftPlanTeste, TheNoteIsReadAndItsEnvironmentIsNotGuessedFromAnAbsentFlag) {
  // Where the flag is present, the configured environment is deliberately the opposite one, so a
  // reader that ignored the flag would fail both of those cases. Where it is absent, the same text
  // is read under each environment and must follow the configuration.
  struct {
    const char* Nome;
    std::string Texto;
    TpcnTipoAmbiente Ambiente;
    TnfseSimNao Producao;
  } casos[] = {
      {"sem a marca, em homologação", Nota("77"), TpcnTipoAmbiente::taHomologacao,
       TnfseSimNao::snNao},
      {"sem a marca, em produção", Nota("77"), TpcnTipoAmbiente::taProducao, TnfseSimNao::snSim},
      {"homologacao true",
       SubstituirTexto(Nota("77"), "<cfps>", "<homologacao>true</homologacao><cfps>"),
       TpcnTipoAmbiente::taProducao, TnfseSimNao::snNao},
      {"homologacao false",
       SubstituirTexto(Nota("77"), "<cfps>", "<homologacao>false</homologacao><cfps>"),
       TpcnTipoAmbiente::taHomologacao, TnfseSimNao::snSim},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Set before the note is read, since the reader falls back on it while reading.
    comp.Configuracoes().WebServices().SetAmbiente(c.Ambiente);
    TNotaFiscal& nf = comp.NotasFiscais().New();
    ASSERT_TRUE(nf.LerXML(c.Texto));
    const TNFSe& n = nf.NFSe();
    EXPECT_EQ(n.Producao, c.Producao);
    EXPECT_EQ(n.Numero, "77");
    EXPECT_EQ(n.CodigoVerificacao, "ABCD1234");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "45");
    EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente & Filhos");
    EXPECT_EQ(n.Servico.Valores.BaseCalculo, teste_proprio::D("100"));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n.Servico.ItemServico[0].CodigoCnae, "6201");
    EXPECT_EQ(n.Servico.ItemServico[0].Quantidade, teste_proprio::D("1.5"));
  }
}

// The grant's form body (RFC 6749 4.3) and the client's Basic header (RFC 7617), as Python's
// urllib and base64 read them.
TEST_F(TSoftPlanTeste, TheGrantIsAFormAndTheClientABasicHeader) {
  // The space in the password must come out as "+" and the "ç" as its two UTF-8 bytes, %C3%A7.
  const std::string corpo = softplan::CorpoToken(comp.Configuracoes().Geral().Emitente);
  EXPECT_EQ(corpo,
            "grant_type=password&username=usuario%40empresa&password=s3nh%40+%26x%3D1"
            "&client_id=cliente-id&client_secret=segredo%3A%C3%A7");
  EXPECT_EQ(teste::SaidaDoComando("python3 -c 'import sys,urllib.parse,json; print(json.dumps("
                                  "urllib.parse.parse_qsl(sys.argv[1], strict_parsing=True)))' " +
                                  Shell(corpo)),
            R"([["grant_type", "password"], ["username", "usuario@empresa"], )"
            R"(["password", "s3nh@ &x=1"], ["client_id", "cliente-id"], )"
            R"(["client_secret", "segredo:\u00e7"]])"
            "\n");
  const std::string basic = softplan::CabecalhoBasic("cliente-id", "segredo:ç");
  ASSERT_EQ(basic.rfind("Basic ", 0), 0u);
  // validate=True refuses any character outside the Base64 alphabet. Decoding as cp1252 settles
  // the character set: UTF-8 bytes would come back as "Ã§" in place of "ç".
  EXPECT_EQ(teste::SaidaDoComando("python3 -c 'import sys,base64; print(base64.b64decode("
                                  "sys.argv[1], validate=True).decode(\"cp1252\"))' " +
                                  Shell(basic.substr(6))),
            "cliente-id:segredo:ç\n");
}

TEST_F(TSoftPlanTeste, TheTokenIsPerComponentAndOnlyAnAcceptedGrantSetsIt) {
  TWebServices& w = comp.WebService();
  // The order of the cases matters, because the component is shared. The first five must leave the
  // token empty, the sixth sets it, and the last shows that a refused grant does not take it away.
  struct {
    const char* Nome;
    std::string Resposta;
    std::vector<std::string> Codigos;
    std::string Token;
  } casos[] = {
      {"texto", "Unauthorized", {"X212"}, ""},
      {"erro", R"({"error":"invalid_grant","error_description":"Bad credentials"})", {"X999"}, ""},
      {"token e erro", R"({"access_token":"x","error":"invalid_scope"})", {"X999"}, ""},
      {"sem token", R"({"token_type":"bearer"})", {"X213"}, ""},
      {"não analisa", "{nada", {"X999"}, ""},
      {"token", kTokenJson, {}, "tok-1"},
      {"erro depois", R"({"error":"invalid_grant"})", {"X999"}, "tok-1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each grant gets its own single reply, and the component keeps whatever token the cases
    // before it left.
    Direto({c.Resposta});
    comp.GerarToken();
    EXPECT_EQ(w.GerarToken.Sucesso, c.Codigos.empty()) << Erros(w.GerarToken);
    ASSERT_EQ(w.GerarToken.Erros.Count(), static_cast<int>(c.Codigos.size()));
    for (size_t k = 0; k < c.Codigos.size(); ++k)
      EXPECT_EQ(w.GerarToken.Erros[static_cast<int>(k)].Codigo, c.Codigos[k]);
    EXPECT_EQ(Provedor().Token(), c.Token);
    // With no token held, both operations must stop at X121. The reply installed here would be a
    // valid note, so an empty Enviados shows that the refusal came before the transport.
    if (c.Token.empty()) {
      // nothing else goes out without a token
      auto& d = Direto({Nota("77")});
      NotaParaEmitir();
      comp.Emitir("1", TmodoEnvio::meAutomatico, false);
      ASSERT_EQ(w.Emite.Erros.Count(), 1);
      EXPECT_EQ(w.Emite.Erros[0].Codigo, "X121");
      comp.CancelarNFSe(Cancelamento());
      EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X121");
      EXPECT_TRUE(d.Enviados.empty());
    }
  }
  // Looks at the last case: the code is the general X999, so the server's own error name has to be
  // found in the description.
  EXPECT_EQ(w.GerarToken.Erros[0].Descricao, "invalid_grant");
  // A second component with the same address, credentials, city and provider. Its empty token
  // shows that the grant belongs to one provider object and not to the process.
  TRAZeROVaZ outro;
  Servidor().Apontar(outro);
  outro.Configuracoes().WebServices().Params() = comp.Configuracoes().WebServices().Params();
  outro.Configuracoes().Geral().SetCodigoMunicipio(kSoftPlan.Municipio);
  outro.SetProvedor(kSoftPlan.Provedor, kSoftPlan.Versao);
  EXPECT_EQ(dynamic_cast<TRAVeZAZaProviderSoftPlan&>(*outro.Provider()).Token(), "");
  // FDireto belongs to the derived fixture and is destroyed before the component of its base, so
  // the callback is dropped while its target still exists.
  comp.OnTransmit = nullptr;
}

TEST_F(TSoftPlanTeste, RepliesAreJudged) {
  // Needed first; without a token each emission below would end in X121 and its reply would never
  // be judged.
  Direto({kTokenJson});
  comp.GerarToken();
  ASSERT_EQ(Provedor().Token(), "tok-1");
  TWebServices& w = comp.WebService();
  // The expected code tells who raised the error: "unauthorized" is the server's own, an empty one
  // means the server gave none, and those beginning with X are the component's. The note for RPS
  // 46 is well formed and fails only because no note here has that RPS or the number 77.
  const std::vector<teste_proprio::TCasoRetorno> emissao = {
      {"vazia", "", false, {"X201"}, {nfse_erros::X201}},
      {"JSON",
       R"({"error":"unauthorized","error_description":"Token expirado"})",
       false,
       {"unauthorized"},
       {"Token expirado"}},
      {"JSON sem membros", "{}", false, {""}, {""}},
      {"não é JSON nem XML", "Fatal", false, {"X999"}, {}},
      {"mensagem",
       "<xmlNfpse><message>CFPS invalido</message></xmlNfpse>",
       false,
       {""},
       {"CFPS invalido"}},
      {"nota de outro RPS",
       SubstituirTexto(Nota("77"), "<identificacao>45<", "<identificacao>46<"),
       false,
       {"X203"},
       {}},
      {"nota", Nota("77"), true, {}, {}},
  };
  teste_proprio::ConferirRetornos(comp, emissao, [&]() -> const TNFSeWebserviceResponse& {
    // A new note for each case, so that a number stored by an earlier reply cannot help the lookup
    // by note number.
    NotaParaEmitir();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return w.Emite;
  });
  // These read the last case, the accepted one, so it has to stay at the end of the table.
  EXPECT_EQ(w.Emite.NumeroNota, "77");
  EXPECT_EQ(w.Emite.CodigoVerificacao, "ABCD1234");
  EXPECT_TRUE(comp.NotasFiscais()[0].Confirmada);

  struct {
    const char* Nome;
    std::function<void(TInfCancelamento&)> Ajuste;
    const char* Codigo;
  } faltas[] = {
      {"nada", [](TInfCancelamento& c) { c = {}; }, "X110"},
      {"sem número", [](TInfCancelamento& c) { c.NumeroNFSe.clear(); }, "X108"},
      {"sem código", [](TInfCancelamento& c) { c.CodVerificacao.clear(); }, "X117"},
  };
  for (const auto& f : faltas) {
    SCOPED_TRACE(f.Nome);
    auto& d = Direto({Nota("77")});
    TInfCancelamento c = Cancelamento();
    f.Ajuste(c);
    comp.CancelarNFSe(c);
    ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
    EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, f.Codigo);
    EXPECT_TRUE(d.Enviados.empty());
  }
  // The AEDF number comes from the configuration and not from the request, so this gap cannot be
  // an entry of the table above.
  comp.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
  comp.CancelarNFSe(Cancelamento());
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X125");
  comp.OnTransmit = nullptr;
}

// Token, emission and cancellation over the service: the Basic header on the grant, the bearer
// token on the others, the signed documents verified by xmlsec1, the requests byte for byte, and
// the AEDF number in no saved file.
TEST_F(TSoftPlanTeste, TokenEmissionAndCancellationOverTheService) {
  // Both saving switches are on so that there are files to search at the end of the test.
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  Servidor().Responder("token", {TRespostaNFSe::ComEnvelope(kTokenJson, 200, "application/json")});
  Servidor().Responder("processa", {TRespostaNFSe::ComEnvelope(Nota("77"))});
  // Leaves out the verification code and gives a cancellation date, which is enough to be
  // accepted. numeroSerie 77 is the number the emission stored, so the cancellation finds that
  // note only because the emission ran before it.
  Servidor().Responder("cancela", {TRespostaNFSe::ComEnvelope(
                                      "<xmlNfpse><identificacao>45</identificacao><numeroSerie>77"
                                      "</numeroSerie><dataCancelamento>2026-12-02"
                                      "</dataCancelamento></xmlNfpse>")});
  TWebServices& w = comp.WebService();
  comp.GerarToken();
  ASSERT_TRUE(w.GerarToken.Sucesso) << Erros(w.GerarToken);
  NotaParaEmitir();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  ASSERT_TRUE(w.Emite.Sucesso) << Erros(w.Emite);
  comp.CancelarNFSe(Cancelamento());
  ASSERT_TRUE(w.CancelaNFSe.Sucesso) << Erros(w.CancelaNFSe);
  EXPECT_EQ(w.CancelaNFSe.DataCanc, TDateTime::EncodeDate(2026, 12, 2));

  const auto token = Servidor().Requisicoes("token");
  ASSERT_EQ(token.size(), 1u);
  EXPECT_EQ(token[0].Caminho, "/api/v1/autenticacao/oauth/token");
  // Compared with the function's own result; that this result decodes correctly is proved in the
  // form and header test.
  EXPECT_EQ(token[0].Cabecalho("Authorization"),
            softplan::CabecalhoBasic("cliente-id", "segredo:ç"));
  EXPECT_EQ(token[0].Cabecalho("Content-Type"), "application/x-www-form-urlencoded");
  for (const char* op : {"processa", "cancela"}) {
    SCOPED_TRACE(op);
    const auto q = Servidor().Requisicoes(op);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "Bearer tok-1");
    EXPECT_EQ(q[0].Cabecalho("Accept"), "*/*");
    EXPECT_EQ(q[0].Cabecalho("Content-Type"), "application/xml");
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/softplan-" + op + ".txt");
    EXPECT_EQ(teste_nfse::VerificarAssinatura(q[0].Corpo, "xmlProcessamentoNfpse"), "");
  }
  // The number must be in the document really sent. Without this check, its absence from the RPS
  // and the files below could also mean that it was never written.
  EXPECT_NE(Servidor().Requisicoes("processa")[0].Corpo.find("<numeroAEDF>123456</numeroAEDF>"),
            std::string::npos);
  // Reading the reason back unchanged shows that the markup characters were escaped in the body.
  EXPECT_EQ(teste_provedor::Parte(Servidor().Requisicoes("cancela")[0].Corpo, "motivoCancelamento"),
            teste_nfse::kTextoHostil);
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find(kAedf), std::string::npos);
  // Counted so that an empty directory cannot pass: the search for the number proves something
  // only if files were saved.
  int arquivos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    ++arquivos;
    EXPECT_EQ(teste_rede::LerArquivo(e.path().string()).find(kAedf), std::string::npos) << e.path();
  }
  EXPECT_GE(arquivos, 4);
}

// The note query by number and by verification code: a GET with the token and no body, the
// JSON summary's "id" (the note's NSU) fetched by the DF-e query as the note's XML, which is
// loaded as a note of its own; a summary without "notas" is read from the object itself.
TEST_F(TSoftPlanTeste, TheNoteIsQueriedByNumberOrCodeAndFetchedByItsNsu) {
  // Formatted on purpose; the paths below expect it reduced to 123456.
  comp.Configuracoes().Geral().Emitente.InscMun = "12.345-6";
  Servidor().Responder("token", {TRespostaNFSe::ComEnvelope(kTokenJson, 200, "application/json")});
  comp.GerarToken();
  ASSERT_EQ(Provedor().Token(), "tok-1");
  TWebServices& w = comp.WebService();
  const std::string nota = Nota("77");
  // The two summaries differ in shape as well as in query. The first has the note inside "notas",
  // with numeric id and number and a null cancellation date; the second has an empty "notas" and
  // string values on the object itself. Both must yield the same result.
  struct {
    const char* Nome;
    std::function<void()> Consultar;
    std::string Caminho, Resumo;
  } casos[] = {
      {"por número", [&] { comp.ConsultarNFSePorNumero("77"); },
       "/api/v1/consultas/notas/numero/77",
       R"({"notas":[{"id":9001,"numero":77,"cdVerificacao":"ABCD1234",)"
       R"("dataEmissao":"2026-12-01T10:30:00","dataCancelamento":null}]})"},
      {"por código",
       [&] {
         TInfConsultaNFSe i;
         i.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
         i.CodVerificacao = "ABCD1234";
         comp.ConsultarNFSeGenerico(i);
       },
       "/api/v1/consultas/notas/codigo/ABCD1234/123456",
       R"({"notas":[],"id":"9001","numero":"77","cdVerificacao":"ABCD1234",)"
       R"("dataEmissao":"2026-12-01T10:30:00"})"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Drops the requests recorded so far, the token's among them, so that the count of two further
    // down covers this case alone.
    Servidor().Limpar();
    comp.NotasFiscais().Clear();
    // the query's last segment is its service; the code's is the DF-e query's too
    const std::string servico = c.Caminho.substr(c.Caminho.rfind('/') + 1);
    // A query by code ends in the registration, just like the DF-e query, so one key must answer
    // both: the summary first, then the note. A query by number ends in 77 and gets a key of its
    // own.
    if (servico == "123456") {
      Servidor().Responder(servico, {TRespostaNFSe::ComEnvelope(c.Resumo, 200, "application/json"),
                                     TRespostaNFSe::ComEnvelope(nota)});
    } else {
      Servidor().Responder(servico,
                           {TRespostaNFSe::ComEnvelope(c.Resumo, 200, "application/json")});
      Servidor().Responder("123456", {TRespostaNFSe::ComEnvelope(nota)});
    }
    c.Consultar();
    const TNFSeConsultaNFSeResponse& r = w.ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << Erros(r);
    EXPECT_EQ(r.Alertas.Count(), 0);
    EXPECT_EQ(r.NumeroNota, "77");
    EXPECT_EQ(r.CodigoVerificacao, "ABCD1234");
    EXPECT_EQ(r.Data, TDateTime::EncodeDateTime(2026, 12, 1, 10, 30, 0, 0));
    EXPECT_EQ(r.DataCanc, TDateTime());
    // The caller gets the note's XML and no longer the JSON summary that answered the first
    // request.
    EXPECT_EQ(r.XmlRetorno(), nota);
    const auto q = Servidor().Requisicoes();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].Caminho, c.Caminho);
    // 9001 is the summary's "id", once a number and once a string, and gives the same path in both
    // cases.
    EXPECT_EQ(q[1].Caminho, "/api/v1/consultas/notas/xml/9001/123456");
    for (const auto& e : q) {
      EXPECT_EQ(e.Metodo, "GET");
      EXPECT_EQ(e.Corpo, "");
      EXPECT_EQ(e.Cabecalho("Authorization"), "Bearer tok-1");
    }
    // The collection was emptied before the query, so this note can only have come from the
    // fetched XML.
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "77");
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "ABCD1234");
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero, "45");
  }

  // what the DF-e query could not fetch is told, the summary is still read
  Servidor().Limpar();
  comp.NotasFiscais().Clear();
  Servidor().Responder("77",
                       {TRespostaNFSe::ComEnvelope(casos[0].Resumo, 200, "application/json")});
  // Status 200 with plain text: the transport succeeds, and it is the missing tags that make the
  // DF-e query answer X203.
  Servidor().Responder("123456", {TRespostaNFSe::ComEnvelope("Not Found", 200, "text/plain")});
  comp.ConsultarNFSePorNumero("77");
  EXPECT_TRUE(w.ConsultaNFSe.Sucesso) << Erros(w.ConsultaNFSe);
  EXPECT_EQ(w.ConsultaNFSe.NumeroNota, "77");
  // The failure of the second request shows up as an alert, so the note query stays successful and
  // keeps number 77, while no note is loaded.
  ASSERT_EQ(w.ConsultaNFSe.Alertas.Count(), 1);
  EXPECT_EQ(w.ConsultaNFSe.Alertas[0].Codigo, "X203");
  EXPECT_EQ(comp.NotasFiscais().Count(), 0);
  comp.OnTransmit = nullptr;
}

// What the queries refuse before sending, and the replies they judge.
TEST_F(TSoftPlanTeste, TheQueriesRefuseWhatTheyCannotAskAndJudgeTheReply) {
  Direto({kTokenJson});
  comp.GerarToken();
  ASSERT_EQ(Provedor().Token(), "tok-1");
  TWebServices& w = comp.WebService();
  struct {
    const char* Nome;
    std::function<void()> Consultar;
    const char* Codigo;
    std::string Descricao;
  } recusas[] = {
      {"número vazio", [&] { comp.ConsultarNFSePorNumero(" "); }, "X108",
       "Número da NFSe não informado."},
      {"código vazio",
       [&] {
         TInfConsultaNFSe i;
         i.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
         comp.ConsultarNFSeGenerico(i);
       },
       "X117", "Código de Verificação/Validação não informado."},
      {"faixa", [&] { comp.ConsultarNFSePorFaixa("1", "9"); }, "X001",
       std::string("Serviço não implementado pelo Provedor.\rConsulta por ") +
           TpConsultaToStr(TtpConsulta::tcPorFaixa)},
      {"período",
       [&] {
         comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 1, 1),
                                      TDateTime::EncodeDate(2026, 1, 31));
       },
       "X001",
       std::string("Serviço não implementado pelo Provedor.\rConsulta por ") +
           TpConsultaToStr(TtpConsulta::tcPorPeriodo)},
  };
  for (const auto& c : recusas) {
    SCOPED_TRACE(c.Nome);
    // A reply is ready although none should be needed, so an empty Enviados means the provider
    // refused and not that the transport failed.
    auto& d = Direto({"{}"});
    c.Consultar();
    EXPECT_FALSE(w.ConsultaNFSe.Sucesso);
    ASSERT_EQ(w.ConsultaNFSe.Erros.Count(), 1) << Erros(w.ConsultaNFSe);
    EXPECT_EQ(w.ConsultaNFSe.Erros[0].Codigo, c.Codigo);
    EXPECT_EQ(w.ConsultaNFSe.Erros[0].Descricao, c.Descricao);
    EXPECT_TRUE(d.Enviados.empty());
  }
  {
    auto& d = Direto({"<xmlNfpse/>"});
    // -1 is the value that stands for "no NSU", and it is refused before any path is built.
    comp.ConsultarDFe(-1);
    ASSERT_EQ(w.ConsultarDFe.Erros.Count(), 1);
    EXPECT_EQ(w.ConsultarDFe.Erros[0].Codigo, "X128");
    EXPECT_EQ(w.ConsultarDFe.Erros[0].Descricao, "NSU não informado.");
    EXPECT_TRUE(d.Enviados.empty());
  }
  struct {
    const char* Nome;
    std::string Resposta;
    const char* Codigo;
    const char* Descricao;
  } respostas[] = {
      {"vazia", "", "X201", nfse_erros::X201},
      {"texto", "Forbidden", "X212", softplan::X212},
      {"erro", R"({"error":"unauthorized","error_description":"Token expirado"})", "unauthorized",
       "Token expirado"},
      {"não analisa", "{nada", "X999", nullptr},
  };
  for (const auto& c : respostas) {
    SCOPED_TRACE(c.Nome);
    auto& d = Direto({c.Resposta});
    comp.ConsultarNFSePorNumero("77");
    EXPECT_FALSE(w.ConsultaNFSe.Sucesso);
    ASSERT_EQ(w.ConsultaNFSe.Erros.Count(), 1) << Erros(w.ConsultaNFSe);
    EXPECT_EQ(w.ConsultaNFSe.Erros[0].Codigo, c.Codigo);
    if (c.Descricao) EXPECT_EQ(w.ConsultaNFSe.Erros[0].Descricao, c.Descricao);
    EXPECT_EQ(d.Enviados.size(), 1u);  // no DF-e query after a refused summary
  }
  comp.OnTransmit = nullptr;
}

// The substitution posts the signed substitution document naming the note it replaces; no
// cancellation goes out with it, and the new note is loaded.
TEST_F(TSoftPlanTeste, TheSubstitutionPostsTheSignedSubstituteAlone) {
  Servidor().Responder("token", {TRespostaNFSe::ComEnvelope(kTokenJson, 200, "application/json")});
  // The new note comes back as 78 with RPS 45, the number of the prepared note, so it is loaded
  // into that note and not refused as unknown.
  Servidor().Responder("processa-substituta", {TRespostaNFSe::ComEnvelope(Nota("78"))});
  TWebServices& w = comp.WebService();
  comp.GerarToken();
  ASSERT_TRUE(w.GerarToken.Sucesso) << Erros(w.GerarToken);
  NotaParaEmitir();
  // The first argument is the note being replaced, and nothing was set on the new note itself; the
  // provider has to carry the 77 over for nuNotaFiscal to show it.
  comp.SubstituirNFSe("77", "", "1", "Valor errado", "", "ABCD1234");
  ASSERT_TRUE(w.SubstituiNFSe.Sucesso) << Erros(w.SubstituiNFSe);
  EXPECT_EQ(w.SubstituiNFSe.NumeroNota, "78");
  EXPECT_EQ(w.SubstituiNFSe.CodigoVerificacao, "ABCD1234");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "78");
  EXPECT_EQ(Servidor().Requisicoes("cancela").size(), 0u);
  const auto q = Servidor().Requisicoes("processa-substituta");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Metodo, "POST");
  EXPECT_EQ(q[0].Cabecalho("Authorization"), "Bearer tok-1");
  EXPECT_EQ(q[0].Cabecalho("Content-Type"), "application/xml");
  teste_nfse::ConferirGolden(q[0], kPasta + "golden/softplan-processa-substituta.txt");
  // The signature must cover the substitution's element, which holds only if the provider swapped
  // the configured name while it built the document.
  EXPECT_EQ(teste_nfse::VerificarAssinatura(q[0].Corpo, "xmlProcessamentoNfpseSubstituta"), "");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "nuNotaFiscal"), "77");

  // more than one note is refused before anything is sent
  Servidor().Limpar();
  NotaParaEmitir();
  // With NotaParaEmitir's note this makes two, one above the limit for a substitution. The token
  // is still held, so the single X003 comes from the count.
  TNotaFiscal& outra = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(outra.NFSe());
  comp.SubstituirNFSe("77", "", "1", "Valor errado", "", "ABCD1234");
  ASSERT_EQ(w.SubstituiNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.SubstituiNFSe.Erros[0].Codigo, "X003");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

TEST(SoftPlanTabela, ACitySelectsItThroughTheServicesTable) {
  // This test runs without the fixture, so it has to register the provider itself.
  RegistrarProvedorSoftPlan();
  TRAZeROVaZ comp;
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(4205407);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proSoftPlan);
  // The city only fills in provider and version in the configuration; this call hands them to the
  // component, which the next check then inspects.
  comp.SetProvedor(g.Provedor(), g.Versao());
  ASSERT_NE(dynamic_cast<TRAVeZAZaProviderSoftPlan*>(comp.Provider().get()), nullptr);
  auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
  // The environment was set to production above, so this is the table's production address, and it
  // must come out without the emission path or a trailing slash.
  EXPECT_EQ(softplan::BaseSoftPlan(p->ObterUrlServico(TMetodo::tmRecepcionar)),
            "https://nfps-e.pmf.sc.gov.br/api/v1");
}

}  // namespace
