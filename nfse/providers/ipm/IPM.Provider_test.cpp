#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/ipm/IPM.Provider.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_proprio::D;

// The text of the element at a "/"-separated path under the root; "(ausente)" when missing.
std::string Em(const std::string& AXml, const std::string& ACaminho) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  proprio::No no = d.Root();
  std::string resto = ACaminho;
  while (no && !resto.empty()) {
    const size_t barra = resto.find('/');
    no = proprio::Filho(no, resto.substr(0, barra));
    resto = barra == std::string::npos ? "" : resto.substr(barra + 1);
  }
  return no ? Trim(no->Content()) : "(ausente)";
}

bool EndsWith(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

class TIPMEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistrarProvedoresIPM();
    Versao(TVersaoNFSe::ve100);
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proIPM); }
  void Versao(TVersaoNFSe v) {
    comp.SetProvedor(TnfseProvedor::proIPM, v);
    ASSERT_NE(comp.Provider(), nullptr);
  }
  TNotaFiscal& Nota() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    n.NFSe().Competencia = TDateTime::EncodeDate(2026, 11, 30);
    n.NFSe().Servico.ItemServico[0].ItemListaServico = "1.05";
    n.NFSe().Servico.ItemServico[1].ItemListaServico = "1.05";
    n.NFSe().Servico.ItemServico[0].CodMunPrestacao = "1100205";
    n.NFSe().Servico.ItemServico[1].CodMunPrestacao = "1100205";
    return n;
  }
  TRAZeROVaZ comp;
};

// The layout's rules, one case each: element path -> text ("(ausente)": not written).
TEST_F(TIPMEscrita, WriterEdgeCases) {
  struct {
    const char* Nome;
    TVersaoNFSe Versao;
    std::function<void(TRAZeROVaZ&, TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;
  } casos[] = {
      {"the RPS group and identifier",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe&) {},
       {{"identificador", "nfse_123.A1"},
        {"rps/nro_recibo_provisorio", "123"},
        {"rps/serie_recibo_provisorio", "A1"},
        {"rps/data_emissao_recibo_provisorio", "01/12/2026"},
        {"rps/hora_emissao_recibo_provisorio", "09:30:00"},
        {"nfse_teste", "(ausente)"},
        {"nf/data_fato_gerador", "30/11/2026"}}},
      {"RPS 0: no rps group",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) { n.IdentificacaoRps.Numero = "0"; },
       {{"rps", "(ausente)"}}},
      {"a number that is no integer: no rps group",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) { n.IdentificacaoRps.Numero = "12A"; },
       {{"rps", "(ausente)"}}},
      {"NaoGerarGrupoRps",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ& c, TNFSe&) {
         c.Provider()->ConfigGeral().Params.SetAsString("NaoGerarGrupoRps");
       },
       {{"rps", "(ausente)"}, {"identificador", "nfse_123.A1"}}},
      {"homologation in 1.00",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ& c, TNFSe&) {
         c.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
       },
       {{"nfse_teste", "1"}}},
      {"values with a comma; zero IR and total written, zero deduction not",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) {
         n.Servico.Valores.ValorIr = D("0");
         n.Servico.Valores.ValorInss = D("0");
       },
       {{"nf/valor_total", "500,00"},
        {"nf/valor_ir", "0,00"},
        {"nf/valor_inss", "(ausente)"},
        {"nf/valor_desconto", "(ausente)"},
        {"nf/valor_pis", "3,25"},
        {"itens/lista/unidade_quantidade", "2,00"},
        {"itens/lista/aliquota_item_lista_servico", "5,0000"},
        {"itens/lista/codigo_item_lista_servico", "105"},
        {"itens/lista/codigo_atividade", "(ausente)"}}},
      {"an item without rate takes the note's, without description the note's text",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) {
         n.Servico.ItemServico[0].Aliquota = D("0");
         n.Servico.Valores.Aliquota = D("2");
         n.Servico.ItemServico[0].Descricao = "";
         n.Servico.Discriminacao = "Discriminada";
       },
       {{"itens/lista/aliquota_item_lista_servico", "2,0000"},
        {"itens/lista/descritivo", "Discriminada"}}},
      {"the issuer and the SIAFI codes",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe&) {},
       {{"prestador/cpfcnpj", "11222333000181"},
        {"prestador/cidade", "0003"},
        {"itens/lista/codigo_local_prestacao_servico", "0003"},
        {"itens/lista/tributa_municipio_prestador", "1"}}},
      {"a cancelled note: number and C first, no payment",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) {
         n.SituacaoNfse = TStatusNFSe::snCancelado;
         n.Numero = "77";
       },
       {{"nf/numero", "77"}, {"nf/situacao", "C"}, {"forma_pagamento", "(ausente)"}}},
      {"a substituted note: neither",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) { n.SituacaoNfse = TStatusNFSe::snSubstituido; },
       {{"nf/numero", "(ausente)"}, {"forma_pagamento", "(ausente)"}}},
      {"payment by credit card in instalments",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) {
         n.CondicaoPagamento.Condicao = TnfseCondicaoPagamento::cpCartaoCredito;
         n.CondicaoPagamento.QtdParcela = 1;
         TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
         p.Parcela = "1";
         p.Valor = D("500");
         p.DataVencimento = TDateTime::EncodeDate(2027, 1, 10);
       },
       {{"forma_pagamento/tipo_pagamento", "5"},
        {"forma_pagamento/parcelas/parcela/valor", "500,00"},
        {"forma_pagamento/parcelas/parcela/data_vencimento", "10/01/2027"}}},
      {"a foreign taker",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) {
         n.Tomador.IdentificacaoTomador.DocEstrangeiro = " P-998 ";
         n.Tomador.Endereco.UF = "EX";
         n.Tomador.Endereco.xPais = "Argentina";
       },
       {{"tomador/tipo", "E"},
        {"tomador/identificador", "P-998"},
        {"tomador/pais", "Argentina"},
        {"tomador/cpfcnpj", "(ausente)"},
        {"tomador/ie", "(ausente)"}}},
      {"a person with 14 digits is J",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF; },
       {{"tomador/tipo", "J"}}},
      {"a person with 11 digits is F",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) {
         n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
         n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
       },
       {{"tomador/tipo", "F"}, {"tomador/cpfcnpj", "12345678909"}}},
      {"a company of 11 digits is J",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe& n) {
         n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJdoMunicipio;
         n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
       },
       {{"tomador/tipo", "J"}}},
      {"empty taker fields are written empty",
       TVersaoNFSe::ve100,
       [](TRAZeROVaZ&, TNFSe&) {},
       {{"tomador/ponto_referencia", ""}, {"tomador/fone_fax", ""}}},
      {"1.01: no test mark, the activity code on request",
       TVersaoNFSe::ve101,
       [](TRAZeROVaZ& c, TNFSe&) {
         c.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
         c.Provider()->ConfigGeral().Params.SetAsString("GerarTag:codigo_atividade");
       },
       {{"nfse_teste", "(ausente)"}, {"itens/lista/codigo_atividade", "6201501"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Versao(c.Versao);
    TNotaFiscal& n = Nota();
    c.Mudar(comp, n.NFSe());
    const std::string xml = n.GerarXML();
    for (const auto& [caminho, texto] : c.Esperado)
      EXPECT_EQ(Em(xml, caminho), texto) << caminho << "\n" << xml;
  }
}

// 1.01 names the root's identifier after the RPS; more than 10 items are all written, with
// the alert.
TEST_F(TIPMEscrita, IdentifierAttributeAndItemLimit) {
  Versao(TVersaoNFSe::ve101);
  TNotaFiscal& n = Nota();
  std::string xml = n.GerarXML();
  EXPECT_NE(xml.find("<nfse Id=\"123\">"), std::string::npos) << xml;
  TItemServicoCollection& itens = n.NFSe().Servico.ItemServico;
  const TItemServicoCollectionItem copia = itens[0];
  while (itens.Count() < 11) itens.New() = copia;
  xml = n.GerarXML();
  TZUZaXmlDocument d;
  d.LoadFromXml(xml);
  EXPECT_EQ(proprio::Filhos(proprio::Filho(d.Root(), "itens"), "lista").size(), 11u);
  EXPECT_NE(n.Alertas().find("Número de ocorrências maior que o máximo permitido - Máximo 10"),
            std::string::npos)
      << n.Alertas();
}

// Write, then read back: what the layout carries is the same; hostile texts unchanged.
TEST_F(TIPMEscrita, WriteThenReadGivesTheSameNote) {
  for (TVersaoNFSe v : {TVersaoNFSe::ve100, TVersaoNFSe::ve101}) {
    Versao(v);
    TNotaFiscal& n = Nota();
    n.NFSe().Servico.Valores.ValorInss = D("0");  // read back as the sum of the items'
    n.NFSe().Servico.Valores.DescontoIncondicionado = D("4.5");
    const std::string xml = n.GerarXML();
    TNotaFiscal& lida = comp.NotasFiscais().New();
    lida.LerXML(xml);
    const TNFSe& a = n.NFSe();
    const TNFSe& b = lida.NFSe();
    EXPECT_EQ(teste_proprio::Diferencas(a, b, {"Rps.Numero",           "Rps.Serie",
                                               "DataEmissao",          "OutrasInformacoes",
                                               "Prestador.CpfCnpj",    "Prestador.CodigoMunicipio",
                                               "Tomador.CpfCnpj",      "Tomador.RazaoSocial",
                                               "Tomador.NomeFantasia", "Tomador.Endereco",
                                               "Tomador.Numero",       "Tomador.Complemento",
                                               "Tomador.Bairro",       "Tomador.CodigoMunicipio",
                                               "Tomador.CEP",          "Tomador.Telefone",
                                               "Tomador.Email",        "Valores.ValorServicos",
                                               "Valores.ValorPis",     "Valores.ValorCofins",
                                               "Valores.ValorInss",    "Valores.ValorIr",
                                               "Valores.ValorCsll"}),
              "");
    EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
    EXPECT_EQ(b.Servico.Valores.DescontoIncondicionado, D("4.5"));
    EXPECT_EQ(b.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJforaMunicipio);
    ASSERT_EQ(b.Servico.ItemServico.Count(), 2);
    for (int i = 0; i < 2; ++i) {
      const TItemServicoCollectionItem& x = a.Servico.ItemServico[i];
      const TItemServicoCollectionItem& y = b.Servico.ItemServico[i];
      EXPECT_EQ(y.Descricao, x.Descricao);
      EXPECT_EQ(y.Quantidade, x.Quantidade);
      EXPECT_EQ(y.ValorUnitario, x.ValorUnitario);
      EXPECT_EQ(y.ValorTotal, x.ValorTotal);
      EXPECT_EQ(y.Aliquota, x.Aliquota);
      EXPECT_EQ(y.ValorDeducoes, x.ValorDeducoes);
      EXPECT_EQ(y.ItemListaServico, "0105");
      EXPECT_EQ(y.CodMunPrestacao, "1100205");
      EXPECT_EQ(y.TribMunPrestador, TnfseSimNao::snSim);
    }
    EXPECT_EQ(b.Servico.Valores.BaseCalculo, D("500"));
    EXPECT_EQ(b.Servico.Valores.ValorIss, D("25"));
    EXPECT_EQ(b.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  }
}

// What a reply's note carries that the RPS does not.
TEST_F(TIPMEscrita, ReaderOfReplies) {
  struct {
    const char* Nome;
    std::string Xml;
    std::function<void(const TNFSe&)> Conferir;
  } casos[] = {
      {"number, series and date of the note",
       "<retorno><nfse><nf><numero_nfse>45</numero_nfse><serie_nfse>1</serie_nfse>"
       "<data_nfse>15/03/2023</data_nfse><hora_nfse>10:20:30</hora_nfse>"
       "<situacao_codigo_nfse>2</situacao_codigo_nfse>"
       "<link_nfse>https://h/x.php?a=1&amp;b=2</link_nfse>"
       "<cod_verificador_autenticidade>ABC</cod_verificador_autenticidade></nf></nfse></retorno>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Numero, "45");
         EXPECT_EQ(n.SeriePrestacao, "1");
         EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDateTime(2023, 3, 15, 10, 20, 30, 0));
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.Link, "https://h/x.php?a=1&b=2");
         EXPECT_EQ(n.CodigoVerificacao, "ABC");
       }},
      {"type 2 with 11 digits is a company",
       "<nfse><tomador><tipo>2</tipo><cpfcnpj>12345678909</cpfcnpj></tomador></nfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "00012345678909");
         EXPECT_NE(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
       }},
      {"type F with 14 digits keeps them all",
       "<nfse><tomador><tipo>F</tipo><cpfcnpj>44555666000199</cpfcnpj></tomador></nfse>",
       [](const TNFSe& n) { EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "44555666000199"); }},
      {"items named item, a 3-digit service code, S for yes",
       "<nfse><itens><item><codigo_item_lista_servico>107</codigo_item_lista_servico>"
       "<tributa_municipio_prestador>S</tributa_municipio_prestador>"
       "<valor_tributavel>10.5</valor_tributavel></item></itens></nfse>",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico[0].ItemListaServico, "0107");
         EXPECT_EQ(n.Servico.ItemServico[0].TribMunPrestador, TnfseSimNao::snSim);
         EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, D("10.5"));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.LerXML(c.Xml);
    c.Conferir(n.NFSe());
  }
}

// --- the upload against the loopback service ------------------------------------------------

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const char* const kUsuario = "usu\xC3\xA1rio";
const std::string kSenhaIPM = "S3nh@&<1>";
const TAlvo kIPM{TnfseProvedor::proIPM, TVersaoNFSe::ve100, "IPM", "IPM", 4205407};
const TAlvo kIPM101{TnfseProvedor::proIPM, TVersaoNFSe::ve101, "IPM", "IPM101", 4205407};

// The reply of an emission: a success line, the note of RPS 123, the HTML block IPM appends.
const char* const kRetornoEmissao =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00001 - "
    "Sucesso</codigo></mensagem><nfse><nf><numero_nfse>45</numero_nfse><serie_nfse>1"
    "</serie_nfse><data_nfse>15/03/2023</data_nfse><hora_nfse>10:20:30</hora_nfse>"
    "<cod_verificador_autenticidade>AUT-99</cod_verificador_autenticidade>"
    "<situacao_codigo_nfse>1</situacao_codigo_nfse><situacao_descricao_nfse>Emitida"
    "</situacao_descricao_nfse></nf><rps><nro_recibo_provisorio>123</nro_recibo_provisorio>"
    "</rps></nfse><codigo_html>&lt;html&gt;&lt;b&gt;Nota&lt;/b&gt;</codigo_html></retorno>";

class TIPMTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresIPM();
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override {
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proIPM);
    TProvedorSoapFixture::TearDown();
  }
  void PrepararIPM(const TAlvo& a) {
    Preparar(a, "/ipm/upload");
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
    comp.Configuracoes().Geral().Emitente.WSSenha = kSenhaIPM;
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
  }
  const TNFSeEmiteResponse& Emitir() {
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  }
};

// 1.00: login, password and the file as three form fields, which Python's parser reads back;
// the RPS goes whole and its hostile texts arrive unchanged; the reply's note is loaded into the
// RPS sent and saved; the HTML block is kept apart; no saved copy holds the password.
TEST_F(TIPMTeste, UploadWithLoginFieldsRoundTrip) {
  PrepararIPM(kIPM);
  comp.Configuracoes().WebServices().SetSalvar(true);
  Servidor().Responder("upload", {TRespostaNFSe::ComEnvelope(kRetornoEmissao, 200, "text/xml")});
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.CodigoVerificacao, "AUT-99");
  EXPECT_EQ(r.NumeroNota, "45");
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos[0].Situacao, "1");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "45");
  const auto q = Servidor().Requisicoes("upload");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Metodo, "POST");
  EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
  ASSERT_TRUE(q[0].Multipart);
  ASSERT_EQ(q[0].Partes.size(), 3u);
  EXPECT_EQ(q[0].Partes[0].Nome, "login");
  EXPECT_EQ(q[0].Partes[0].Conteudo, UTF8ParaWin1252(kUsuario));
  EXPECT_EQ(q[0].Partes[1].Nome, "senha");
  EXPECT_EQ(q[0].Partes[1].Conteudo, kSenhaIPM);
  EXPECT_EQ(q[0].Partes[2].Nome, "f1");
  EXPECT_EQ(q[0].Partes[2].ContentType, "text/xml");
  EXPECT_TRUE(EndsWith(q[0].Partes[2].Arquivo, "-ger-nfse.xml")) << q[0].Partes[2].Arquivo;
  const std::string rps = q[0].Partes[2].Conteudo;
  EXPECT_EQ(Em(rps, "tomador/nome_razao_social"), teste_nfse::kTextoHostil) << rps;
  EXPECT_EQ(Em(rps, "nf/observacao"), teste_nfse::kTextoHostil);
  EXPECT_EQ(Em(rps, "rps/nro_recibo_provisorio"), "123");
  int copias = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!f.is_regular_file()) continue;
    ++copias;
    const std::string t = teste_rede::LerArquivo(f.path().string());
    for (const char* segredo : {"S3nh@", "S3nh@&amp;&lt;1&gt;"})
      EXPECT_EQ(t.find(segredo), std::string::npos) << f.path() << " guarda " << segredo;
  }
  EXPECT_GE(copias, 2);
}

// 1.01: the file alone, the credentials in a Basic header; a JSON refusal is one error line.
TEST_F(TIPMTeste, UploadWithBasicAuthorisationAndJsonRefusal) {
  PrepararIPM(kIPM101);
  TRespostaNFSe json = TRespostaNFSe::ComEnvelope(
      R"({"retorno":{"code":"035","msg":"Contribuinte <n\u00e3o> autorizado & bloqueado"}})", 200,
      "application/json");
  Servidor().Responder("upload", {json});
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1) << Erros(r) << r.ArquivoRetorno;
  EXPECT_EQ(r.Erros[0].Codigo, "00035");
  EXPECT_EQ(r.Erros[0].Descricao, "Contribuinte <não> autorizado & bloqueado");
  const auto q = Servidor().Requisicoes("upload");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Cabecalho("Authorization"),
            "Basic " + CodificarBase64(UTF8ParaWin1252(std::string(kUsuario) + ":" + kSenhaIPM)));
  ASSERT_EQ(q[0].Partes.size(), 1u);
  EXPECT_TRUE(EndsWith(q[0].Partes[0].Nome, "-ger-nfse.xml")) << q[0].Partes[0].Nome;
  EXPECT_EQ(q[0].Partes[0].Nome, q[0].Partes[0].Arquivo);
  EXPECT_NE(q[0].Partes[0].Conteudo.find("<nfse Id=\"123\">"), std::string::npos);
}

// The reply preparation, without a server.
TEST(TIPMRetorno, PreparationOfReplies) {
  EXPECT_EQ(ipm::TratarRetorno(R"({"retorno":{"code":"001","msg":"ok"}})"),
            "<a><mensagem><codigo>00001 - ok</codigo><Mensagem></Mensagem><Correcao></Correcao>"
            "</mensagem></a>");
  EXPECT_EQ(ipm::TratarRetorno(R"({"outro":{}})"), "");
  EXPECT_EQ(ipm::TratarRetorno("<retorno><a>1</a><codigo_html>x</codigo_html></retorno>"),
            "<retorno><a>1</a></retorno>");
  // a Latin-1 reply is UTF-8 once its declaration goes
  EXPECT_EQ(ipm::TratarRetorno("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>n\xE3o</a>"),
            "<a>n\xC3\xA3o</a>");
  EXPECT_THROW(ipm::TratarRetorno("nem xml nem json"), std::exception);
}

// --- 2.04 ----------------------------------------------------------------------------------

const TAlvo kIPM204{TnfseProvedor::proIPM, TVersaoNFSe::ve204, "IPM", "IPM204", 4205407};

// The ABRASF 2.04 message re-wrapped as a "net:" element, the action and the Basic header; a
// refusal as retorno/msg/code is one error line with the server's code.
TEST_F(TIPMTeste, Version204WrapsTheMessageAsNetAndMapsARefusal) {
  Preparar(kIPM204);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
  comp.Configuracoes().Geral().Emitente.WSSenha = kSenhaIPM;
  SemIntermediario = true;
  CarregarNota();
  Servidor().Responder(
      "*", {TRespostaNFSe::ComCorpo("<ns1:Resposta xmlns:ns1=\"" + std::string(ipm::kNameSpace204) +
                                    "\"><return><retorno><msg>RPS &amp; lote recusados</msg>"
                                    "<code>E10</code></retorno></return></ns1:Resposta>")});
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  // the server's line first; the base then misses the note list
  ASSERT_GE(r.Erros.Count(), 1) << Erros(r) << r.ArquivoRetorno;
  EXPECT_EQ(r.Erros[0].Codigo, "E10");
  EXPECT_EQ(r.Erros[0].Descricao, "RPS & lote recusados");
  const auto q = Servidor().Requisicoes();
  ASSERT_EQ(q.size(), 1u);
  const std::string corpo = q[0].Corpo;
  EXPECT_NE(corpo.find("xmlns:net=\"" + std::string(ipm::kNameSpace204) + "\""), std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("<net:" + q[0].Servico + ">"), std::string::npos) << corpo;
  EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(ipm::kNameSpace204) + "#" + q[0].Servico);
  EXPECT_EQ(q[0].Cabecalho("Authorization"),
            "Basic " + CodificarBase64(UTF8ParaWin1252(std::string(kUsuario) + ":" + kSenhaIPM)));
  EXPECT_NE(corpo.find("<TomadorServico>"), std::string::npos);
  teste_nfse::ConferirGolden(q[0], std::string(TESSALY_SOURCE_DIR) +
                                       "/nfse/providers/ipm/testdata/golden/IPM204-emissao.txt");
}

}  // namespace
