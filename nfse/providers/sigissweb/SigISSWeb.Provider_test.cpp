#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "nfse/providers/sigissweb/SigISSWeb.Provider.h"

// SigISSWeb: the flat RPS written exactly and read back, the note read (its base of calculation
// from the element it carries), the login token per component under refused and accepted
// logins, the cancellation on its own endpoint, the replies judged, login -> emission ->
// cancellation over the loopback service byte for byte, and a city selecting it through the
// services table. SigISSWeb publishes no schema package: nothing goes through xmllint.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/sigissweb/testdata/";
const TAlvo kSigISSWeb{TnfseProvedor::proSigISSWeb, TVersaoNFSe::ve100, "SigISSWeb", "sigissweb",
                       3503307};
const char* const kToken = "Bearer eyJhbGciOiJIUzI1NiJ9.c2lnaXNz.dG9rZW4";

class TSigISSWebTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorSigISSWeb();
    Preparar(kSigISSWeb, "/sigiss/");
    // the loopback service demands a client certificate, which SigISSWeb does not send
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = "111.222.333-44";
    e.WSSenha = "s3nh@\"x";
    e.WSChaveAutoriz = "chave-canc";
  }
  TRAVeZAZaProviderSigISSWeb& Provedor() {
    return dynamic_cast<TRAVeZAZaProviderSigISSWeb&>(*comp.Provider());
  }
  // The replies of the next calls, in turn, without a server; what each call sent is kept.
  teste_proprio::TRespostasDiretas& Direto(const std::vector<std::string>& ARespostas) {
    FDireto = {};
    FDireto.Respostas = ARespostas;
    FDireto.Instalar(comp);
    return FDireto;
  }
  void NotaParaEmitir() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento c;
    c.NumeroNFSe = "77";
    c.SerieNFSe = "1";
    c.ChaveNFSe = "K-9";
    c.MotCancelamento = "Erro & cia";
    c.DataEmissaoNFSe = TDateTime::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    return c;
  }
  teste_proprio::TRespostasDiretas FDireto;
};

std::string Nota(const std::string& ANumero) {
  return SubstituirTexto(teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml"), "{{NUMERO}}",
                         ANumero);
}

TEST_F(TSigISSWebTeste, TheRpsIsWrittenAsTheLayoutAsks) {
  TNotaFiscal& nf = comp.NotasFiscais().New();
  TNFSe& n = nf.NFSe();
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678901";
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = "ISENTO";
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "998";
  n.Tomador.RazaoSocial = teste_nfse::kTextoHostil;
  n.Tomador.Endereco.Endereco = "Rua A";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Complemento = "fundos";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CEP = "13600000";
  n.Tomador.Endereco.xMunicipio = "Araras";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.xPais = "Brasil";
  n.Servico.Valores.ValorLiquidoNfse = teste_proprio::D("1234.5");
  n.Servico.Valores.ValorServicos = teste_proprio::D("1234.5");
  n.Servico.Valores.Aliquota = teste_proprio::D("2");
  n.Servico.Valores.ValorIss = teste_proprio::D("24.69");
  n.Servico.Valores.BaseCalculo = teste_proprio::D("1234.5");
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  n.DataEmissao = TDateTime::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  n.Servico.Discriminacao = "Consultoria";
  n.Servico.ItemListaServico = "1705";
  n.verAplic = "Tessaly";
  n.IdentificacaoRps.Serie = "1";
  n.IdentificacaoRps.Numero = "45";
  std::string esperado =
      "<notafiscal><cnpj_cpf_prestador>11222333000181</cnpj_cpf_prestador>"
      "<exterior_dest>0</exterior_dest><cnpj_cpf_destinatario>12345678901</cnpj_cpf_destinatario>"
      "<pessoa_destinatario>F</pessoa_destinatario><ie_destinatario>ISENTO</ie_destinatario>"
      "<im_destinatario>998</im_destinatario>"
      "<razao_social_destinatario>Tom &amp; Filhos &lt;Ltda&gt; \"X\" ]]&gt; fim"
      "</razao_social_destinatario><endereco_destinatario>Rua A</endereco_destinatario>"
      "<numero_ende_destinatario>10</numero_ende_destinatario>"
      "<complemento_ende_destinatario>fundos</complemento_ende_destinatario>"
      "<bairro_destinatario>Centro</bairro_destinatario><cep_destinatario>13600000"
      "</cep_destinatario><cidade_destinatario>Araras</cidade_destinatario>"
      "<uf_destinatario>SP</uf_destinatario><pais_destinatario>Brasil</pais_destinatario>"
      "<valor_nf>1234,50</valor_nf><deducao>0,00</deducao><valor_servico>1234,50</valor_servico>"
      "<data_emissao>05/03/2024</data_emissao><forma_de_pagamento></forma_de_pagamento>"
      "<descricao>Consultoria</descricao><id_codigo_servico>1705</id_codigo_servico>"
      "<cancelada>N</cancelada><iss_retido>S</iss_retido><aliq_iss>2,00</aliq_iss>"
      "<valor_iss>24,69</valor_iss>"
      "<bc_pis>1234,50</bc_pis><aliq_pis>0,00</aliq_pis><valor_pis>0,00</valor_pis>"
      "<bc_cofins>1234,50</bc_cofins><aliq_cofins>0,00</aliq_cofins><valor_cofins>0,00"
      "</valor_cofins><bc_csll>1234,50</bc_csll><aliq_csll>0,00</aliq_csll><valor_csll>0,00"
      "</valor_csll><bc_irrf>1234,50</bc_irrf><aliq_irrf>0,00</aliq_irrf><valor_irrf>0,00"
      "</valor_irrf><bc_inss>1234,50</bc_inss><aliq_inss>0,00</aliq_inss><valor_inss>0,00"
      "</valor_inss><sistema_gerador>Tessaly</sistema_gerador><serie_rps>1</serie_rps>"
      "<rps>45</rps></notafiscal>\n";
  EXPECT_EQ(abrasf::SemDeclaracao(nf.GerarXML()), esperado);

  // a taker from abroad: no identification, the rest still written; a CNPJ is "J"
  struct {
    const char* Nome;
    std::string Doc, Tem, NaoTem;
  } casos[] = {
      {"exterior", "", "<exterior_dest>1</exterior_dest><razao_social_destinatario>",
       "cnpj_cpf_destinatario"},
      {"cnpj", "44555666000199", "<pessoa_destinatario>J</pessoa_destinatario>", "exterior_dest>1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    n.Tomador.IdentificacaoTomador.CpfCnpj = c.Doc;
    const std::string xml = nf.GerarXML();
    EXPECT_NE(xml.find(c.Tem), std::string::npos) << xml;
    EXPECT_EQ(xml.find(c.NaoTem), std::string::npos) << xml;
  }
}

TEST_F(TSigISSWebTeste, WhatTheWriterWritesTheReaderReadsBack) {
  TNotaFiscal& nf = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(nf.NFSe());
  nf.NFSe().verAplic = "Tessaly 1";
  nf.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  const TNFSe& escrita = nf.NFSe();
  const std::string xml = nf.GerarXML();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  ASSERT_TRUE(lida.LerXML(xml));
  EXPECT_EQ(teste_proprio::Diferencas(escrita, lida.NFSe(),
                                      {"Rps.Numero",
                                       "Rps.Serie",
                                       "Prestador.CpfCnpj",
                                       "Tomador.CpfCnpj",
                                       "Tomador.InscricaoMunicipal",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Numero",
                                       "Tomador.Complemento",
                                       "Tomador.Bairro",
                                       "Tomador.xMunicipio",
                                       "Tomador.UF",
                                       "Tomador.CEP",
                                       "Tomador.Telefone",
                                       "Tomador.Email",
                                       "IssRetido",
                                       "Valores.ValorServicos",
                                       "Valores.ValorDeducoes",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorInss",
                                       "Valores.ValorIr",
                                       "Valores.ValorCsll",
                                       "Valores.ValorIss",
                                       "Valores.ValorLiquidoNfse",
                                       "Valores.BaseCalculo"}),
            "");
  const TNFSe& l = lida.NFSe();
  EXPECT_EQ(l.DataEmissao, TDateTime::EncodeDate(2026, 12, 1));
  EXPECT_EQ(l.Servico.Discriminacao, teste_nfse::kTextoHostil);
  EXPECT_EQ(l.Servico.ItemListaServico, escrita.Servico.ItemListaServico);
  EXPECT_EQ(l.verAplic, "Tessaly 1");
  EXPECT_EQ(l.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJdoMunicipio);
  // an RPS carries no verification code and no issuer name
  EXPECT_EQ(l.CodigoVerificacao, "");
  EXPECT_EQ(l.Prestador.RazaoSocial, "");
}

TEST_F(TSigISSWebTeste, TheNoteIsReadWithTheBaseOfCalculationItCarries) {
  TNotaFiscal& nf = comp.NotasFiscais().New();
  ASSERT_TRUE(nf.LerXML(Nota("77")));
  const TNFSe& n = nf.NFSe();
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.CodigoVerificacao, "AB12CD");
  EXPECT_EQ(n.SeriePrestacao, "1");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "45");
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestadora de Servicos Ltda");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.Tipo, TTipoPessoa::tpPJdoMunicipio);
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente & Filhos");
  EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse, teste_proprio::D("100"));
  // only "bc_pis" is there: the base is its value, not that of the absent "bc_inss"
  EXPECT_EQ(n.Servico.Valores.BaseCalculo, teste_proprio::D("100"));
  EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDate(2026, 12, 1));
  for (const char* ruim : {"", "<notafiscal>"}) {
    SCOPED_TRACE(ruim);
    TNotaFiscal& x = comp.NotasFiscais().New();
    EXPECT_ANY_THROW(x.LerXML(ruim));
  }
}

// A refused login sets no token and nothing else is sent; an accepted one sets it; a refusal
// after it keeps it; another component holds its own.
TEST_F(TSigISSWebTeste, TheTokenIsPerComponentAndOnlyAnAcceptedLoginSetsIt) {
  TWebServices& w = comp.WebService();
  auto& d = Direto({"Usuario ou senha invalidos"});
  comp.GerarToken();
  EXPECT_FALSE(w.GerarToken.Sucesso);
  ASSERT_EQ(w.GerarToken.Erros.Count(), 1);
  EXPECT_EQ(w.GerarToken.Erros[0].Codigo, "");
  EXPECT_EQ(w.GerarToken.Erros[0].Descricao, "Usuario ou senha invalidos");
  EXPECT_EQ(Provedor().Token(), "");
  // the login: the user's digits and the password, by a JSON writer
  ASSERT_EQ(d.Enviados.size(), 1u);
  EXPECT_EQ(d.Enviados[0], R"({"login":"11122233344","senha":"s3nh@\"x"})");

  NotaParaEmitir();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_FALSE(w.Emite.Sucesso);
  ASSERT_EQ(w.Emite.Erros.Count(), 1);
  EXPECT_EQ(w.Emite.Erros[0].Codigo, "X121");
  comp.CancelarNFSe(Cancelamento());
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X121");
  EXPECT_EQ(d.Enviados.size(), 1u);  // nothing went out without a token

  Direto({kToken});
  comp.GerarToken();
  EXPECT_TRUE(w.GerarToken.Sucesso) << Erros(w.GerarToken);
  EXPECT_EQ(w.GerarToken.Token, kToken);
  EXPECT_EQ(Provedor().Token(), kToken);

  Direto(
      {"<retorno><erros><erro><codigo>L1</codigo><descricao>Bloqueado</descricao></erro>"
       "</erros></retorno>"});
  comp.GerarToken();
  EXPECT_FALSE(w.GerarToken.Sucesso);
  EXPECT_EQ(w.GerarToken.Erros[0].Codigo, "L1");
  EXPECT_EQ(Provedor().Token(), kToken);  // never the refusal
  EXPECT_EQ(w.GerarToken.Token, kToken);

  TRAZeROVaZ outro;
  Servidor().Apontar(outro);
  outro.Configuracoes().WebServices().Params() = comp.Configuracoes().WebServices().Params();
  outro.Configuracoes().Geral().SetCodigoMunicipio(kSigISSWeb.Municipio);
  outro.SetProvedor(kSigISSWeb.Provedor, kSigISSWeb.Versao);
  EXPECT_EQ(dynamic_cast<TRAVeZAZaProviderSigISSWeb&>(*outro.Provider()).Token(), "");
  comp.OnTransmit = nullptr;
}

TEST_F(TSigISSWebTeste, RepliesAreJudged) {
  Direto({kToken});
  comp.GerarToken();
  ASSERT_EQ(Provedor().Token(), kToken);
  TWebServices& w = comp.WebService();
  const std::vector<teste_proprio::TCasoRetorno> emissao = {
      {"vazia", "", false, {"X201"}, {nfse_erros::X201}},
      {"texto", "Servico indisponivel", false, {""}, {"Servico indisponivel"}},
      {"não analisa", "<retorno><numero_nf>1</retorno>", false, {"X999"}, {}},
      {"sem nota", "<retorno><protocolo>1</protocolo></retorno>", false, {"X203"}, {}},
      {"erro e nota",
       SubstituirTexto(teste_rede::LerArquivo(kPasta + "conformidade/erro-e-nota.xml"),
                       "{{NUMERO}}", "77"),
       false,
       {"E45"},
       {"Aliquota invalida"}},
      {"nota de outro RPS",
       SubstituirTexto(Nota("77"), "<rps>45</rps>", "<rps>46</rps>"),
       false,
       {"X203"},
       {}},
      {"nota", Nota("77"), true, {}, {}},
  };
  teste_proprio::ConferirRetornos(comp, emissao, [&]() -> const TNFSeWebserviceResponse& {
    NotaParaEmitir();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return w.Emite;
  });
  EXPECT_EQ(w.Emite.NumeroNota, "77");
  EXPECT_EQ(w.Emite.CodigoVerificacao, "AB12CD");
  EXPECT_TRUE(comp.NotasFiscais()[0].Confirmada);

  const std::vector<teste_proprio::TCasoRetorno> cancelamento = {
      {"vazia", "", false, {"X201"}, {}},
      {"sem resultado", "<retorno/>", false, {"X209"}, {}},
      {"erro",
       "<retorno><erros><erro><codigo>C9</codigo><descricao>Nota ja cancelada</descricao>"
       "</erro></erros></retorno>",
       false,
       {"C9"},
       {"Nota ja cancelada"}},
      {"cancelada",
       "<retorno><protocolo>P1</protocolo><codigoStatus>100</codigoStatus></retorno>",
       true,
       {},
       {}},
  };
  teste_proprio::ConferirRetornos(comp, cancelamento, [&]() -> const TNFSeWebserviceResponse& {
    comp.CancelarNFSe(Cancelamento());
    return w.CancelaNFSe;
  });
  EXPECT_EQ(w.CancelaNFSe.Protocolo, "P1");
  EXPECT_EQ(w.CancelaNFSe.Situacao, "100");

  // inputs missing: the first one alone, nothing sent
  struct {
    const char* Nome;
    std::function<void(TInfCancelamento&)> Ajuste;
    const char* Codigo;
  } faltas[] = {
      {"nada", [](TInfCancelamento& c) { c = {}; }, "X108"},
      {"sem chave", [](TInfCancelamento& c) { c.ChaveNFSe.clear(); }, "X118"},
      {"sem data", [](TInfCancelamento& c) { c.DataEmissaoNFSe = TDateTime(); }, "X122"},
  };
  for (const auto& f : faltas) {
    SCOPED_TRACE(f.Nome);
    auto& d = Direto({"<retorno><protocolo>P1</protocolo></retorno>"});
    TInfCancelamento c = Cancelamento();
    f.Ajuste(c);
    comp.CancelarNFSe(c);
    ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
    EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, f.Codigo);
    EXPECT_TRUE(d.Enviados.empty());
  }
  comp.NotasFiscais().Clear();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(w.Emite.Erros[0].Codigo, "X002");
  NotaParaEmitir();
  comp.NotasFiscais().New();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  ASSERT_EQ(w.Emite.Erros.Count(), 1);
  EXPECT_EQ(w.Emite.Erros[0].Descricao,
            "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  comp.OnTransmit = nullptr;
  for (const char* ruim : {"", "Emitente.WSUser"}) {
    SCOPED_TRACE(ruim);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = std::string(ruim).empty() ? "" : "1";
    e.WSSenha = std::string(ruim).empty() ? "x" : "";
    comp.GerarToken();
    EXPECT_EQ(w.GerarToken.Erros[0].Codigo, std::string(ruim).empty() ? "X119" : "X120");
  }
}

// Login, emission and cancellation over the service: each on its own path, method and content
// type (the cancellation after an emission and after a login alike), the token as the
// Authorization header of all but the login, the requests byte for byte.
TEST_F(TSigISSWebTeste, LoginEmissionAndCancellationOverTheService) {
  Servidor().Responder("login", {TRespostaNFSe::ComEnvelope(kToken, 200, "text/plain")});
  Servidor().Responder("nfes", {TRespostaNFSe::ComEnvelope(Nota("77"))});
  Servidor().Responder(
      "cancela", {TRespostaNFSe::ComEnvelope("<retorno><protocolo>P1</protocolo><codigoStatus>100"
                                             "</codigoStatus></retorno>")});
  TWebServices& w = comp.WebService();
  comp.GerarToken();
  ASSERT_TRUE(w.GerarToken.Sucesso) << Erros(w.GerarToken);
  comp.CancelarNFSe(Cancelamento());  // right after the login
  ASSERT_TRUE(w.CancelaNFSe.Sucesso) << Erros(w.CancelaNFSe);
  NotaParaEmitir();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  ASSERT_TRUE(w.Emite.Sucesso) << Erros(w.Emite);
  EXPECT_EQ(w.Emite.NumeroNota, "77");
  comp.CancelarNFSe(Cancelamento());  // right after an emission
  ASSERT_TRUE(w.CancelaNFSe.Sucesso) << Erros(w.CancelaNFSe);

  const auto login = Servidor().Requisicoes("login");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].Cabecalho("Authorization"), "");
  EXPECT_EQ(login[0].Json, nlohmann::json({{"login", "11122233344"}, {"senha", "s3nh@\"x"}}));
  teste_nfse::ConferirGolden(login[0], kPasta + "golden/sigissweb-login.txt");
  const auto nfes = Servidor().Requisicoes("nfes");
  ASSERT_EQ(nfes.size(), 1u);
  EXPECT_EQ(nfes[0].Cabecalho("Authorization"), kToken);
  teste_nfse::ConferirGolden(nfes[0], kPasta + "golden/sigissweb-nfes.txt");
  const auto cancela = Servidor().Requisicoes("cancela");
  ASSERT_EQ(cancela.size(), 2u);
  for (const auto& q : cancela) {
    EXPECT_EQ(q.Metodo, "POST");
    EXPECT_EQ(q.Caminho, "/sigiss/rest/nfes/cancela");
    EXPECT_EQ(q.Cabecalho("Content-Type"), "text/xml");
    EXPECT_EQ(q.Cabecalho("Authorization"), kToken);
    EXPECT_EQ(q.Corpo, cancela[0].Corpo);
  }
  teste_nfse::ConferirGolden(cancela[0], kPasta + "golden/sigissweb-cancela.txt");
  // the message inside arg1, one level down, with its values escaped
  const std::string pedido = teste_provedor::Parte(cancela[0].Corpo, "arg1");
  TZUZaXmlDocument d;
  d.LoadFromXml(pedido);
  EXPECT_EQ(proprio::Texto(d.Root(), "dtEmissao"), "2024-03-05T14:07:09");
  EXPECT_EQ(proprio::Texto(d.Root(), "codigoMunicipio"), "6165");
  EXPECT_EQ(proprio::Texto(proprio::Filho(d.Root(), "autenticacao"), "token"), "chave-canc");
}

// The services table's own cancellation address, with the note's number, series and reason.
TEST_F(TSigISSWebTeste, TheCancellationAddressOfTheTableIsFilledIn) {
  auto& p = comp.Configuracoes().WebServices().Params();
  p.insert(p.begin() + 1, "HomCancelarNFSe=" + Servidor().Base() +
                              "/sigiss/rest/nfes/cancela/{numeronf}/serie/{serie}/motivo/{motivo}");
  comp.SetProvedor(kSigISSWeb.Provedor, kSigISSWeb.Versao);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  auto& d = Direto({kToken, "<retorno><protocolo>P1</protocolo></retorno>"});
  std::vector<std::string> urls;
  auto transmitir = comp.OnTransmit;
  comp.OnTransmit = [&](const std::string& ADados, const std::string& AURL, const std::string& A,
                        const std::string& M, std::string& R, int& H, int& I) {
    urls.push_back(AURL + " " + M);
    transmitir(ADados, AURL, A, M, R, H, I);
  };
  comp.GerarToken();
  comp.CancelarNFSe(Cancelamento());
  ASSERT_TRUE(comp.WebService().CancelaNFSe.Sucesso) << Erros(comp.WebService().CancelaNFSe);
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0], Servidor().Base() + "/sigiss/rest/login application/json");
  EXPECT_EQ(urls[1], Servidor().Base() +
                         "/sigiss/rest/nfes/cancela/77/serie/1/motivo/Erro%20%26%20cia text/xml");
  EXPECT_EQ(d.Enviados.size(), 2u);
  comp.OnTransmit = nullptr;
}

TEST(SigISSWebTabela, ACitySelectsItThroughTheServicesTable) {
  RegistrarProvedorSigISSWeb();
  TRAZeROVaZ comp;
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(3503307);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proSigISSWeb);
  comp.SetProvedor(g.Provedor(), g.Versao());
  ASSERT_NE(dynamic_cast<TRAVeZAZaProviderSigISSWeb*>(comp.Provider().get()), nullptr);
  auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
  EXPECT_EQ(p->ObterUrlServico(TMetodo::tmGerar), "https://wsararas.sigissweb.com/rest/nfes");
  // a path takes the place of the service an address names, else goes under the address
  EXPECT_EQ(sigissweb::Resolver("https://wsararas.sigissweb.com/rest/nfes", "rest/login"),
            "https://wsararas.sigissweb.com/rest/login");
  EXPECT_EQ(sigissweb::Resolver("https://h/app/", "rest/login"), "https://h/app/rest/login");
  EXPECT_EQ(sigissweb::Resolver("https://h/app", "rest/login"), "https://h/app/rest/login");
}

}  // namespace
