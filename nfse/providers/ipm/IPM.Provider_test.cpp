/*
 * Checks the provider on three levels: writing and reading notes in memory, the requests and
 * replies of versions 1.00, 1.01 and 2.04 against a loopback service, and the choice of class and
 * address by the services table. The provider registry outlives a single test, so the fixtures
 * register the provider in SetUp and remove it in TearDown. The order that matters is SetProvedor
 * first, then the settings made on Provider(), the issuer's credentials and the note, and last the
 * service call. Results are then read from two sides: the response objects inside
 * comp.WebService() and the requests recorded by Servidor(). Many tests are tables of cases run by
 * one loop, which puts the note, the provider and the recorded requests back to a known state
 * before the next case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/ipm/IPM.Provider.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_proprio::D;

// The text of the element at a "/"-separated path under the root; "(ausente)" when missing.
std::string Em(const std::string& AXml, const std::string& ACaminho) {
  // The path starts below the root, whose own name is not checked. For "rps/nro_recibo_provisorio"
  // the first pass finds the child rps and the second the number inside it. A missing step makes
  // the node null and ends the loop, which gives "(ausente)", while an element that exists but is
  // empty gives "". The cases depend on that difference to tell "not written" from "written
  // empty".
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  proprio::No no = d.Root();
  std::string resto = ACaminho;
  while (no && !resto.empty()) {
    const size_t barra = resto.find('/');
    // On the last step barra is npos, and substr(0, npos) takes the whole rest, so a path without
    // a slash needs no case of its own.
    no = proprio::Filho(no, resto.substr(0, barra));
    // An emptied rest is what ends the loop on success. The npos test must come first, because
    // barra + 1 would wrap to 0 and the same step would be looked up again below itself.
    resto = barra == std::string::npos ? "" : resto.substr(barra + 1);
  }
  return no ? Trim(no->Content()) : "(ausente)";
}

// The length test guards the subtraction: with s shorter than fim the unsigned difference would
// wrap and compare would throw. It is used for upload file names, whose front part varies while
// the end, such as the 13 characters of "-ger-nfse.xml", is fixed.
bool EndsWith(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

// Fixture for the writer and the reader, with no server involved. Versao() installs the provider
// of a version and Nota() gives a fresh filled note, so a test only states what differs from that
// note.
class TIPMEscrita : public ::testing::Test {
 protected:
  // Registration has to come before Versao(), which expects SetProvedor to find a class for the
  // provider. Version 1.00 is the default, so a test that needs another one calls Versao() again.
  void SetUp() override {
    RegistrarProvedoresIPM();
    Versao(TVersaoNFSe::ve100);
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proIPM); }
  // Selecting the version also decides which configuration later changes through comp.Provider()
  // apply to. A failed ASSERT ends only this helper: googletest skips the test body when that
  // happens during SetUp, but a test that calls it from its own body goes on with its next line.
  void Versao(TVersaoNFSe v) {
    comp.SetProvedor(TnfseProvedor::proIPM, v);
    ASSERT_NE(comp.Provider(), nullptr);
  }
  // The list is emptied first, so the returned note is the only one, and references from an
  // earlier call are no longer valid. The environment is set back to production here because the
  // component is shared by the cases of a test, and a homologation case would otherwise leave its
  // mark on the next one.
  TNotaFiscal& Nota() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    // The last day of November differs from the emission date of 01/12/2026 on purpose: the
    // expected data_fato_gerador of 30/11/2026 can then not have come from the emission date.
    n.NFSe().Competencia = TDateTime::EncodeDate(2026, 11, 30);
    // The dotted code shows three forms of one value: "1.05" here, "105" in the written document
    // and "0105" when it is read back. The municipality set below likewise leaves as the SIAFI
    // code "0003" and returns as 1100205.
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
  // Mudar changes the component or the note just before the XML is generated, and Esperado lists
  // paths for Em() with their texts. A case names only the elements its rule touches, so other
  // parts of the document can change without breaking it.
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
         // Both taxes are set to zero so that their rules show side by side in one document:
         // valor_ir is still written, as "0,00", while valor_inss is left out.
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
         // Item 0 is the one the path itens/lista is expected to reach, so the fallback is set up
         // there. A rate of 0 counts as no rate: the note's 2 takes its place and is written with
         // four decimals, "2,0000". The empty description is replaced in the same way by
         // Discriminacao.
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
         // The status and the number go together: this is the case in which the document carries
         // the note's number, since it speaks of a note that already exists. The later case with
         // snSubstituido expects neither number nor payment.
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
         // One instalment is enough to see the group and its formats: the value 500 becomes
         // "500,00" and the due date becomes "10/01/2027", day first.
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
         // The filled note already has a 14-digit CpfCnpj, which the later case "a person with 14
         // digits" relies on. Its absence from the output here shows that the foreign document
         // replaces it and is not merely added.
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
         // F needs both conditions, a type of person and 11 digits. "123.456.789-09" loses its
         // punctuation and counts 11, so it is F; the case before has a person with 14 digits and
         // the case after a company with 11, and both are J.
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
         // The same homologation setting writes nfse_teste in 1.00 and nothing in 1.01. The
         // activity code is a separate matter: it appears only because the GerarTag parameter on
         // the next line asks for it, as the 1.00 case with the plain note expects it absent.
         c.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
         c.Provider()->ConfigGeral().Params.SetAsString("GerarTag:codigo_atividade");
       },
       {{"nfse_teste", "(ausente)"}, {"itens/lista/codigo_atividade", "6201501"}}},
  };
  // The order of the steps is part of the test. Versao() comes first because Mudar may change the
  // configuration of the provider it installs; Nota() comes next because it resets the note and
  // the environment; Mudar must follow both or its changes would be undone before GerarXML() runs.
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
  // The attribute belongs to 1.01, so the version is changed before the note is made. Its value is
  // the number of the RPS alone, 123, while the element identificador of the 1.00 cases also
  // carries the series, as in "nfse_123.A1".
  Versao(TVersaoNFSe::ve101);
  TNotaFiscal& n = Nota();
  std::string xml = n.GerarXML();
  EXPECT_NE(xml.find("<nfse Id=\"123\">"), std::string::npos) << xml;
  TItemServicoCollection& itens = n.NFSe().Servico.ItemServico;
  // The item is copied into a value of its own first, so the loop does not assign from a reference
  // into the collection it is enlarging. The note starts with 2 items and the loop adds 9, which
  // gives 11, the smallest count above the limit of 10.
  const TItemServicoCollectionItem copia = itens[0];
  while (itens.Count() < 11) itens.New() = copia;
  // The document is generated a second time because the alert belongs to the note with 11 items.
  // The limit only warns: the two checks below want all 11 items in the XML and also the message
  // in Alertas().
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
    // A value other than zero, so that the comparison after reading proves the discount was
    // carried. With zero, a layout that dropped it would pass as well.
    n.NFSe().Servico.Valores.DescontoIncondicionado = D("4.5");
    const std::string xml = n.GerarXML();
    // The note read back is added to the same list, and n is still used afterwards. The test
    // therefore depends on New() leaving the notes already in the list where they are.
    TNotaFiscal& lida = comp.NotasFiscais().New();
    lida.LerXML(xml);
    const TNFSe& a = n.NFSe();
    const TNFSe& b = lida.NFSe();
    // Diferencas receives the names of the fields to compare and gives an empty text when they
    // agree. The list holds what this layout can carry; a field that the document does not
    // transport would differ after reading and must not be added here.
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
    // The items are compared one by one because the field list above names none of their members.
    // The service code is checked against a literal, not against x, since it comes back in another
    // form than it was set, "0105" for "1.05".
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
      // The document holds a SIAFI code, not this number, so equality here needs both conversions
      // to agree: 1100205 to "0003" in the writer and back again in the reader.
      EXPECT_EQ(y.CodMunPrestacao, "1100205");
      EXPECT_EQ(y.TribMunPrestador, TnfseSimNao::snSim);
    }
    // The base and the tax are compared with figures because they are not among the fields
    // compared above: 5 % of 500 is 25.
    EXPECT_EQ(b.Servico.Valores.BaseCalculo, D("500"));
    EXPECT_EQ(b.Servico.Valores.ValorIss, D("25"));
    EXPECT_EQ(b.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  }
}

// What a reply's note carries that the RPS does not.
TEST_F(TIPMEscrita, ReaderOfReplies) {
  // These replies are written by hand because they hold elements and spellings that GerarXML()
  // does not produce in the tests above, so the round trip cannot cover them. Conferir checks only
  // the fields its own fragment sets.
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
         // The date and the time arrive in two elements, data_nfse and hora_nfse, and have to be
         // joined into one value. A reader that ignored the hour would give midnight here.
         EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDateTime(2023, 3, 15, 10, 20, 30, 0));
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.Link, "https://h/x.php?a=1&b=2");
         EXPECT_EQ(n.CodigoVerificacao, "ABC");
       }},
      {"type 2 with 11 digits is a company",
       "<nfse><tomador><tipo>2</tipo><cpfcnpj>12345678909</cpfcnpj></tomador></nfse>",
       [](const TNFSe& n) {
         // The type decides the length of the document. Type 2 is a company, so "12345678909" is
         // filled up to 14 digits with three zeros in front; without that step its 11 digits would
         // look like those of a person. The next case holds the opposite rule, that type F does
         // not cut a 14-digit number.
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
         // The list must have its entry before index 0 is read, hence ASSERT. The case gathers
         // spellings the writer does not use: item in place of lista, S in place of 1, and a
         // decimal point in place of the comma.
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico[0].ItemListaServico, "0107");
         EXPECT_EQ(n.Servico.ItemServico[0].TribMunPrestador, TnfseSimNao::snSim);
         EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, D("10.5"));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The roots differ between the cases, retorno in the first and nfse in the others, and LerXML
    // has to find the note under both.
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.LerXML(c.Xml);
    c.Conferir(n.NFSe());
  }
}

// --- the upload against the loopback service ------------------------------------------------

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

// The two escaped bytes are one accented letter in UTF-8 and become a single byte in Windows-1252,
// so a login sent without conversion fails the comparison. The escape may be followed directly by
// "rio" because r is not a hexadecimal digit.
const char* const kUsuario = "usu\xC3\xA1rio";
// The characters &, < and > would change if the password were escaped as XML. The tests compare it
// unescaped in the form field of 1.00 and inside the Basic header of 1.01.
const std::string kSenhaIPM = "S3nh@&<1>";
// The name "IPM" or "IPM101" is the front part of the golden file names, so both versions can have
// a case called "emissao". The municipality is the issuer's, which the requests show as the SIAFI
// code 8105.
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

// Fixture for the tests against the loopback service. The base class brings the component, the
// server and Preparar(); this class adds the registration, the issuer's credentials and a note
// that suits the layout.
class TIPMTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresIPM();
  }
  // only the registry's own rows stay registered for the tests that follow
  void TearDown() override {
    // The golden test fixes the source of the form boundary, which is global. Putting it back here
    // and not at the end of that test makes it happen even when an ASSERT leaves the test early.
    DefinirSorteioFronteira(nullptr);
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proIPM);
    TProvedorSoapFixture::TearDown();
  }
  // AParams: the Params of the city in the services table.
  void PrepararIPM(const TAlvo& a, const std::string& AParams = "") {
    Preparar(a, "/ipm/upload");
    if (!AParams.empty()) {
      // Preparar() has already selected the provider, so a parameter added to the table now has no
      // effect until SetProvedor reads the city again. The signature test asserts that its
      // parameter arrived this way.
      comp.Configuracoes().WebServices().Params().push_back("Params=" + AParams);
      comp.SetProvedor(a.Provedor, a.Versao);
    }
    // This is set on the provider now in use, so it must stay below the second SetProvedor above.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
    comp.Configuracoes().Geral().Emitente.WSSenha = kSenhaIPM;
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
    for (int i = 0; i < n.NFSe().Servico.ItemServico.Count(); ++i) {
      n.NFSe().Servico.ItemServico[i].ItemListaServico = "1.05";
      n.NFSe().Servico.ItemServico[i].CodMunPrestacao = "4205407";
    }
  }
  // The returned reference is the component's own response object, not a copy. A second call
  // overwrites what the first one left there, so a test has to check its result before it emits
  // again.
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
  // Saving is switched on so that there are files to search at the end of the test. The check that
  // the password is in none of them would otherwise say nothing.
  comp.Configuracoes().WebServices().SetSalvar(true);
  Servidor().Responder("upload", {TRespostaNFSe::ComEnvelope(kRetornoEmissao, 200, "text/xml")});
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.CodigoVerificacao, "AUT-99");
  EXPECT_EQ(r.NumeroNota, "45");
  // The block arrives escaped inside codigo_html and is handed over unescaped within that tag. The
  // line below checks the other half: the reply kept for the analysis no longer contains it.
  EXPECT_EQ(r.HtmlRetorno, "<codigo_html><html><b>Nota</b></codigo_html>");
  EXPECT_EQ(r.ArquivoRetorno.find("codigo_html"), std::string::npos) << r.ArquivoRetorno;
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos[0].Situacao, "1");
  // The note in the list is the one that was sent. The reply names RPS 123, the number of that
  // note, and so the number 45 is stored in it.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "45");
  const auto q = Servidor().Requisicoes("upload");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Metodo, "POST");
  EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
  ASSERT_TRUE(q[0].Multipart);
  ASSERT_EQ(q[0].Partes.size(), 3u);
  EXPECT_EQ(q[0].Partes[0].Nome, "login");
  // Form fields have no XML around them, so the login is expected as plain Windows-1252 bytes and
  // the password exactly as configured, without escapes.
  EXPECT_EQ(q[0].Partes[0].Conteudo, UTF8ParaWin1252(kUsuario));
  EXPECT_EQ(q[0].Partes[1].Nome, "senha");
  EXPECT_EQ(q[0].Partes[1].Conteudo, kSenhaIPM);
  EXPECT_EQ(q[0].Partes[2].Nome, "f1");
  EXPECT_EQ(q[0].Partes[2].ContentType, "text/xml");
  EXPECT_TRUE(EndsWith(q[0].Partes[2].Arquivo, "-ger-nfse.xml")) << q[0].Partes[2].Arquivo;
  // The uploaded file is parsed again, not searched as text: the texts with special characters
  // have to be equal after unescaping, which also proves that the form did not alter the document.
  const std::string rps = q[0].Partes[2].Conteudo;
  EXPECT_EQ(Em(rps, "tomador/nome_razao_social"), teste_nfse::kTextoHostil) << rps;
  EXPECT_EQ(Em(rps, "nf/observacao"), teste_nfse::kTextoHostil);
  EXPECT_EQ(Em(rps, "rps/nro_recibo_provisorio"), "123");
  int copias = 0;
  // The saved files are searched for the start of the password and for its XML-escaped form. The
  // counter guards the loop itself, since an empty folder would pass without comparing anything;
  // at least two files must have been read.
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
  // In the raw string the sequence for the accented letter stays as typed, so it is the JSON
  // reader that must decode it. The characters <, > and & in the message test the step after that,
  // in which the text is put into an XML message and read out again unchanged.
  TRespostaNFSe json = TRespostaNFSe::ComEnvelope(
      R"({"retorno":{"code":"035","msg":"Contribuinte <n\u00e3o> autorizado & bloqueado"}})", 200,
      "application/json");
  Servidor().Responder("upload", {json});
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1) << Erros(r) << r.ArquivoRetorno;
  // The code "035" receives two zeros in front, which gives it the five digits that the message
  // analysis expects.
  EXPECT_EQ(r.Erros[0].Codigo, "00035");
  EXPECT_EQ(r.Erros[0].Descricao, "Contribuinte <não> autorizado & bloqueado");
  const auto q = Servidor().Requisicoes("upload");
  ASSERT_EQ(q.size(), 1u);
  // User, colon and password are joined first and then converted and encoded as one text.
  // Converting to Windows-1252 matters because Base64 of the UTF-8 bytes would be a different
  // header.
  EXPECT_EQ(q[0].Cabecalho("Authorization"),
            "Basic " + CodificarBase64(UTF8ParaWin1252(std::string(kUsuario) + ":" + kSenhaIPM)));
  ASSERT_EQ(q[0].Partes.size(), 1u);
  // With no login fields, the single part uses its file name as the field name too, where 1.00 has
  // the fixed name "f1".
  EXPECT_TRUE(EndsWith(q[0].Partes[0].Nome, "-ger-nfse.xml")) << q[0].Partes[0].Nome;
  EXPECT_EQ(q[0].Partes[0].Nome, q[0].Partes[0].Arquivo);
  EXPECT_NE(q[0].Partes[0].Conteudo.find("<nfse Id=\"123\">"), std::string::npos);
}

// The services as these tests run them: note 45 of series 1, RPS 123 of series A1.
void CancelarNota(TRAZeROVaZ& c, const std::string& AMotivo = "Erro na emissao") {
  TInfCancelamento i;
  i.NumeroNFSe = "45";
  i.SerieNFSe = "1";
  i.MotCancelamento = AMotivo;
  c.CancelarNFSe(i);
}
void ConsultarPorNumero(TRAZeROVaZ& c, const std::string& ACadastro) {
  TInfConsultaNFSe i;
  i.NumeroIniNFSe = "45";
  i.SerieNFSe = "1";
  i.CadEconomico = ACadastro;
  c.ConsultarNFSeGenerico(i);
}
// tpConsulta has to be set here, because it selects the query by authenticity code.
// ConsultarPorNumero leaves it at its default and fills number and series.
void ConsultarPorCodigo(TRAZeROVaZ& c) {
  TInfConsultaNFSe i;
  i.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
  i.CodVerificacao = "AUT-99";
  c.ConsultarNFSeGenerico(i);
}

// A note of a reply: RPS 123, note 45, authenticity code AUT-99, the given status.
std::string NotaIPM(const std::string& ASituacao) {
  // The root is nfse. Tests send it as it is or put it inside retorno, with or without a success
  // line, since the provider accepts these shapes. The status "1" stands for an issued note and
  // "2" for a cancelled one.
  return "<nfse><nf><numero_nfse>45</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>15/03/2023"
         "</data_nfse><hora_nfse>10:20:30</hora_nfse><cod_verificador_autenticidade>AUT-99"
         "</cod_verificador_autenticidade><situacao_codigo_nfse>" +
         ASituacao +
         "</situacao_codigo_nfse></nf><rps><nro_recibo_provisorio>123</nro_recibo_provisorio>"
         "</rps></nfse>";
}

const std::string kGoldenIPM =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/ipm/testdata/golden/";

// Each service of 1.00 and 1.01 as the server receives it, byte for byte against its golden file
// (the boundary fixed), and the form as Python's email parser reads it part by part: 1.00's login,
// password and file, 1.01's one file with the Basic header.
TEST_F(TIPMTeste, RequestsOfTheUploadAgainstGoldenFiles) {
  // The boundary of a multipart form is normally drawn anew, which would make a byte comparison
  // with a stored file impossible. With a constant source the same request gives the same bytes.
  DefinirSorteioFronteira([] { return 0x1A2B3C4Du; });
  // The expected paths refer to the uploaded file, not to the whole form. They repeat a few values
  // of the golden file by name, so a failure shows which element is wrong and not just that the
  // bytes differ.
  struct {
    const char* Nome;
    const TAlvo& Alvo;
    const char* Params;
    std::function<void(TRAZeROVaZ&)> Rodar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // path in the file -> text
  } casos[] = {
      {"emissao",
       kIPM,
       "",
       [](TRAZeROVaZ& c) { c.Emitir("15", TmodoEnvio::meAutomatico, false); },
       {{"rps/nro_recibo_provisorio", "123"},
        {"tomador/nome_razao_social", teste_nfse::kTextoHostil}}},
      {"consulta-lote",
       kIPM,
       "",
       [](TRAZeROVaZ& c) { c.ConsultarLoteRps("AUT-99"); },
       {{"pesquisa/codigo_autenticidade", "AUT-99"}}},
      {"por-rps",
       kIPM,
       "",
       [](TRAZeROVaZ& c) { c.ConsultarNFSePorRps("123", "A1", "1"); },
       {{"cidade", "8105"}, {"serie_rps", "1"}, {"numero_rps", "123"}}},
      {"nfse-numero",
       kIPM,
       "",
       [](TRAZeROVaZ& c) { ConsultarPorNumero(c, "77.88-9"); },
       {{"pesquisa/numero", "45"}, {"pesquisa/serie", "1"}, {"pesquisa/cadastro", "77889"}}},
      {"nfse-codigo",
       kIPM,
       "",
       [](TRAZeROVaZ& c) { ConsultarPorCodigo(c); },
       {{"pesquisa/codigo_autenticidade", "AUT-99"}}},
      {"cancelar",
       kIPM,
       "",
       [](TRAZeROVaZ& c) { CancelarNota(c, teste_nfse::kTextoHostil); },
       {{"nf/numero", "45"},
        {"nf/serie_nfse", "(ausente)"},
        {"nf/situacao", "C"},
        {"nf/observacao", teste_nfse::kTextoHostil},
        {"prestador/cpfcnpj", "11222333000181"},
        {"prestador/cidade", "8105"}}},
      {"solicitacao",
       kIPM,
       "SolicitarCancelamento:1",
       [](TRAZeROVaZ& c) { CancelarNota(c, teste_nfse::kTextoHostil); },
       {{"documentos/nfse/numero", "45"},
        {"documentos/nfse/serie", "1"},
        {"documentos/nfse/substituta", "(ausente)"},
        {"prestador/cidade", "8105"}}},
      {"emissao",
       kIPM101,
       "",
       [](TRAZeROVaZ& c) { c.Emitir("15", TmodoEnvio::meAutomatico, false); },
       {{"rps/nro_recibo_provisorio", "123"}}},
      {"nfse-numero",
       kIPM101,
       "",
       [](TRAZeROVaZ& c) { ConsultarPorNumero(c, "778899"); },
       {{"pesquisa/serie_nfse", "1"}, {"pesquisa/serie", "(ausente)"}}},
      {"cancelar",
       kIPM101,
       "",
       [](TRAZeROVaZ& c) { CancelarNota(c, "Erro na emissao"); },
       {{"nf/serie_nfse", "1"}}},
  };
  // The versions part in the series of the note: 1.00 asks with pesquisa/serie and sends no series
  // when cancelling, while 1.01 asks with pesquisa/serie_nfse and sends nf/serie_nfse. The
  // registration number is reduced to its digits, so "77.88-9" goes as 77889.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Alvo.Arquivos) + " " + c.Nome);
    PrepararIPM(c.Alvo, c.Params);
    // The recorded requests of the previous case are dropped here, so the count of exactly one
    // below refers to this case alone.
    Servidor().Limpar();
    Servidor().Responder(
        "upload",
        {TRespostaNFSe::ComEnvelope("<retorno>" + NotaIPM("1") + "</retorno>", 200, "text/xml")});
    c.Rodar(comp);
    const auto q = Servidor().Requisicoes("upload");
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGoldenIPM + c.Alvo.Arquivos + "-" + c.Nome + ".txt");
    ASSERT_TRUE(q[0].Multipart);
    const bool v100 = c.Alvo.Versao == TVersaoNFSe::ve100;
    ASSERT_EQ(q[0].Partes.size(), v100 ? 3u : 1u);
    // The file is the last part in both versions, the third of three in 1.00 and the only one in
    // 1.01, so the checks on its content need no distinction.
    const teste_nfse::TParteNFSe& arquivo = q[0].Partes.back();
    if (v100) {
      EXPECT_EQ(q[0].Partes[0].Nome, "login");
      EXPECT_EQ(q[0].Partes[1].Nome, "senha");
      EXPECT_EQ(q[0].Partes[1].Conteudo, kSenhaIPM);
      EXPECT_EQ(arquivo.Nome, "f1");
      EXPECT_EQ(arquivo.ContentType, "text/xml");
      EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
    } else {
      EXPECT_EQ(arquivo.Nome, arquivo.Arquivo);
      EXPECT_EQ(arquivo.ContentType, "text/xml");
      EXPECT_EQ(
          q[0].Cabecalho("Authorization"),
          "Basic " + CodificarBase64(UTF8ParaWin1252(std::string(kUsuario) + ":" + kSenhaIPM)));
    }
    for (const auto& [caminho, texto] : c.Esperado)
      EXPECT_EQ(Em(arquivo.Conteudo, caminho), texto) << caminho << "\n" << arquivo.Conteudo;
  }
}

// The replies of the services as the analyses judge them: the errors, then what was read.
TEST_F(TIPMTeste, RepliesOfTheServices) {
  // A message line with code 00001 reports success and must not turn up among the errors. It is
  // placed both beside a note and alone, since success without a note still has to end in an
  // error.
  const std::string ok = "<mensagem><codigo>00001 - Sucesso</codigo></mensagem>";
  // Servico selects the call, and Tipo is the content type of the reply. Erros is the complete
  // expected text, empty for success; the bare value "X999" asks only for an error with that code,
  // as the rest of the text is not fixed.
  struct {
    const char* Nome;
    const char* Servico;
    std::string Resposta;
    const char* Tipo;
    std::string Erros;
    std::function<void(TRAZeROVaZ&)> Conferir;
  } casos[] = {
      {"two notes and success lines", "emissao",
       "<retorno>" + ok + ok + NotaIPM("1") + SubstituirTexto(NotaIPM("1"), "123<", "124<") +
           "</retorno>",
       "text/xml", "",
       [](TRAZeROVaZ& c) {
         // One note was sent, with RPS 123, and the reply holds RPS 123 and 124. The first updates
         // the note sent and the second matches none, so it is added, which makes two. The search
         // text "123<" includes the bracket so that the replacement hits only the number of the
         // RPS.
         EXPECT_EQ(c.WebService().Emite.Resumos.Count(), 2);
         EXPECT_EQ(c.NotasFiscais().Count(), 2);
       }},
      {"the root alone, no note", "emissao", "<nfse><situacao>Em análise</situacao></nfse>",
       "text/xml", "X203 Não foi retornado nenhuma NFSe.|", nullptr},
      {"a JSON refusal", "emissao", R"({"retorno":{"code":"035","msg":"Lote & RPS"}})",
       "application/json", "00035 Lote & RPS|", nullptr},
      {"JSON without retorno", "emissao", R"({"erro":"x"})", "application/json",
       "X201 WebService retornou um XML vazio.|", nullptr},
      {"neither XML nor JSON", "emissao", "Servico indisponivel", "text/plain", "X999", nullptr},
      {"a SOAP fault", "emissao",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
       "<faultcode>s:Server</faultcode><faultstring>Falha interna</faultstring></s:Fault>"
       "</s:Body></s:Envelope>",
       "text/xml", "X999 Erro de Conexão: s:Server - Falha interna|", nullptr},
      {"a query by RPS answered with another RPS's note", "por-rps",
       SubstituirTexto(NotaIPM("1"), "123<", "99<"), "text/xml",
       "X203 Não foi retornado nenhuma NFSe.|", nullptr},
      {"a query by RPS answered about the RPS, before its note", "por-rps",
       "<retorno><rps><nro_recibo_provisorio>123</nro_recibo_provisorio><numero_nfe>45"
       "</numero_nfe><serie_nfe>1</serie_nfe><data_hora_conversao>15/03/2023 10:20:30"
       "</data_hora_conversao><situacao>Convertido</situacao><codigo_autenticidade>AUT-99"
       "</codigo_autenticidade></rps></retorno>",
       "text/xml", "",
       [](TRAZeROVaZ& c) {
         // This reply has an rps element and no nfse. The fields of the response come from it, and
         // the missing note is not an error here, unlike in the case above where a note of another
         // RPS comes back.
         const TNFSeConsultaNFSeporRpsResponse& r = c.WebService().ConsultaNFSeporRps;
         EXPECT_EQ(r.NumeroNota, "45");
         EXPECT_EQ(r.SerieNota, "1");
         EXPECT_EQ(r.Data, TDateTime::EncodeDateTime(2023, 3, 15, 10, 20, 30, 0));
         EXPECT_EQ(r.DescSituacao, "Convertido");
         EXPECT_EQ(r.CodigoVerificacao, "AUT-99");
       }},
      {"a cancellation without a note", "cancelar", "<retorno>" + ok + "</retorno>", "text/xml",
       "X203 Não foi retornado nenhuma NFSe.|", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    PrepararIPM(kIPM);
    Servidor().Limpar();
    Servidor().Responder("upload", {TRespostaNFSe::ComEnvelope(c.Resposta, 200, c.Tipo)});
    const std::string servico = c.Servico;
    // The three calls fill responses of different types, so their common base is what the checks
    // below look at. The objects belong to the component and remain after the call.
    const TNFSeWebserviceResponse* r = nullptr;
    if (servico == "emissao") {
      r = &Emitir();
    } else if (servico == "por-rps") {
      comp.ConsultarNFSePorRps("123", "A1", "1");
      r = &comp.WebService().ConsultaNFSeporRps;
    } else {
      CancelarNota(comp);
      r = &comp.WebService().CancelaNFSe;
    }
    // rfind with position 0 tests for the beginning of the text only. The SOAP fault also gives
    // X999 but states its full message, so it takes the exact comparison.
    if (c.Erros == "X999")
      EXPECT_EQ(Erros(*r).rfind("X999 ", 0), 0u) << Erros(*r);
    else
      EXPECT_EQ(Erros(*r), c.Erros) << r->ArquivoRetorno;
    // Success and errors are tied together: a response may report success only when the case
    // expects no error text.
    EXPECT_EQ(r->Sucesso, c.Erros.empty());
    if (c.Conferir) c.Conferir(comp);
  }
}

// With the city's Assinar parameter the RPS and the cancellation go signed, and what the server
// receives verifies with xmlsec1 (the upload rewrites nothing after signing).
TEST_F(TIPMTeste, SignedRpsAndCancellationVerify) {
  for (const TAlvo* a : {&kIPM, &kIPM101}) {
    SCOPED_TRACE(a->Arquivos);
    PrepararIPM(*a, "Assinar:AssRpsGerarNfse,AssCancelarNfse");
    // Checked first because an unread parameter would send unsigned documents, and the failures
    // further down would then point at the signature and not at the configuration.
    ASSERT_TRUE(comp.Provider()->ConfigAssinar().RpsGerarNFSe);
    Servidor().Limpar();
    Servidor().Responder(
        "upload",
        {TRespostaNFSe::ComEnvelope("<retorno>" + NotaIPM("1") + "</retorno>", 200, "text/xml")});
    Emitir();
    CancelarNota(comp);
    const auto q = Servidor().Requisicoes("upload");
    ASSERT_EQ(q.size(), 2u);
    for (const auto& r : q) {
      // The document is taken from the form as the server received it. A signature covers the
      // exact content, so any rewriting between signing and sending would make the verification
      // fail.
      const std::string doc = r.Partes.back().Conteudo;
      EXPECT_EQ(teste_provedor::ContarAssinaturas(doc), 1) << doc;
      EXPECT_EQ(teste_nfse::VerificarAssinatura(doc, "nfse"), "");
    }
    // The cancellation is the second request. Its root has the fixed Id "nota", where the RPS
    // document of 1.01 has the number of the RPS; the signature needs some Id to refer to.
    EXPECT_NE(q[1].Partes.back().Conteudo.find("<nfse Id=\"nota\">"), std::string::npos);
  }
}

// Emission, the query by the authenticity code, the query by RPS, the note query by code and the
// cancellation, one after another against the loopback service: each reply lands in the note.
TEST_F(TIPMTeste, EmitQueryAndCancelEndToEnd) {
  PrepararIPM(kIPM);
  const std::string ok = "<mensagem><codigo>00001 - Sucesso</codigo></mensagem>";
  // The replies are listed in the order of the five calls below, so adding or moving a call means
  // changing this list as well. The second has its success line inside nfse, the next two are a
  // bare nfse, and the last has status 2.
  Servidor().Responder(
      "upload",
      {TRespostaNFSe::ComEnvelope("<retorno>" + ok + NotaIPM("1") + "</retorno>", 200, "text/xml"),
       TRespostaNFSe::ComEnvelope(SubstituirTexto(NotaIPM("1"), "<nf>", ok + "<nf>"), 200,
                                  "text/xml"),
       TRespostaNFSe::ComEnvelope(NotaIPM("1"), 200, "text/xml"),
       TRespostaNFSe::ComEnvelope(NotaIPM("1"), 200, "text/xml"),
       TRespostaNFSe::ComEnvelope("<retorno>" + ok + NotaIPM("2") + "</retorno>", 200,
                                  "text/xml")});
  // e stays a reference to the emission's response. The later queries fill other response objects,
  // so its authenticity code can still be used for the queries by code.
  const TNFSeEmiteResponse& e = Emitir();
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.CodigoVerificacao, "AUT-99");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "45");

  comp.ConsultarLoteRps(e.CodigoVerificacao);
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.NumeroNota, "45");

  comp.ConsultarNFSePorRps("123", "A1", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.CodigoVerificacao, "AUT-99");

  TInfConsultaNFSe i;
  i.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
  i.CodVerificacao = e.CodigoVerificacao;
  comp.ConsultarNFSeGenerico(i);
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  EXPECT_EQ(comp.WebService().ConsultaNFSe.NumeroNota, "45");

  CancelarNota(comp);
  const TNFSeCancelaNFSeResponse& k = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Situacao, "2");
  // The note is looked up by its RPS because that is the key by which the replies find it. The
  // cancelled status must have reached this same note and not a new one.
  TNotaFiscal* nota = comp.NotasFiscais().FindByRps("123");
  ASSERT_NE(nota, nullptr);
  EXPECT_EQ(nota->NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
  const auto q = Servidor().Requisicoes("upload");
  ASSERT_EQ(q.size(), 5u);
  // The indexes follow the calls: 1 is the batch query, 3 the note query by code and 4 the
  // cancellation. The code sent in 1 and 3 is the one the emission returned.
  EXPECT_EQ(Em(q[1].Partes.back().Conteudo, "pesquisa/codigo_autenticidade"), "AUT-99");
  EXPECT_EQ(Em(q[3].Partes.back().Conteudo, "pesquisa/codigo_autenticidade"), "AUT-99");
  EXPECT_EQ(Em(q[4].Partes.back().Conteudo, "nf/numero"), "45");
}

// Before sending: the checks of each service, one failing input each.
TEST_F(TIPMTeste, InputChecksStopBeforeSending) {
  // Each check starts from a working setup and leaves out one input. The results lie in separate
  // response objects, so one failure does not hide another, and the last line confirms that no
  // request reached the server.
  PrepararIPM(kIPM);
  TInfConsultaNFSe semSerie;
  semSerie.NumeroIniNFSe = "45";
  comp.ConsultarNFSeGenerico(semSerie);
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X112 Série da NFSe não informada.|");
  comp.ConsultarLoteRps("");
  EXPECT_EQ(Erros(comp.WebService().ConsultaLoteRps), "X101 Número do Protocolo não informado.|");
  comp.ConsultarNFSePorRps("123", "", "1");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSeporRps), "X103 Série do Rps não informada.|");
  TInfCancelamento semMotivo;
  semMotivo.NumeroNFSe = "45";
  semMotivo.SerieNFSe = "1";
  comp.CancelarNFSe(semMotivo);
  EXPECT_EQ(Erros(comp.WebService().CancelaNFSe), "X110 Motivo do Cancelamento não informado.|");
  // A single blank counts as no user, so the value must be trimmed before it is tested.
  comp.Configuracoes().Geral().Emitente.WSUser = " ";
  Emitir();
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X119 Informe \"Usuário do WebService\" (provedor IPM).|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// 1.01 sends its credentials as a Basic header: without them, nothing goes.
TEST_F(TIPMTeste, Version101WithoutCredentialsSendsNothing) {
  PrepararIPM(kIPM101);
  // With both missing, only the user is reported; the password is reported once the user is
  // present. The checks run in that order and stop at the first failure.
  comp.Configuracoes().Geral().Emitente.WSUser = "";
  comp.Configuracoes().Geral().Emitente.WSSenha = "";
  Servidor().Responder("upload", {TRespostaNFSe::ComEnvelope(
                                     "<retorno>" + NotaIPM("1") + "</retorno>", 200, "text/xml")});
  Emitir();
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X119 Informe \"Usuário do WebService\" (provedor IPM).|");
  comp.Configuracoes().Geral().Emitente.WSUser = "u";
  Emitir();
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X120 Informe \"Senha do WebService\" (provedor IPM).|");
  EXPECT_TRUE(Servidor().Requisicoes("upload").empty());
}

// Plain HTTP would carry the password (1.00's form field, 1.01's Basic header): refused unsent.
TEST_F(TIPMTeste, CredentialsNeverTravelWithoutTls) {
  for (const TAlvo* a : {&kIPM, &kIPM101}) {
    SCOPED_TRACE(a->Arquivos);
    PrepararIPM(*a);
    // The whole table is replaced by two sections: one with the addresses of the provider and one
    // for the city, which refers to the first through Provedor. Production and homologation get
    // the same address, so the result does not depend on the environment.
    comp.Configuracoes().WebServices().Params() = {"[IPM]",
                                                   "ProRecepcionar=http://127.0.0.1:9/upload",
                                                   "HomRecepcionar=http://127.0.0.1:9/upload",
                                                   "[4205407]",
                                                   "Nome=Cidade",
                                                   "UF=SC",
                                                   "Provedor=IPM",
                                                   "Versao=" + VersaoNFSeToStr(a->Versao)};
    comp.SetProvedor(a->Provedor, a->Versao);
    // The expected text names the missing encryption and not a failed connection, which shows that
    // the refusal comes before any attempt to connect.
    const TNFSeEmiteResponse& r = Emitir();
    EXPECT_EQ(Erros(r),
              "X999 Erro de Conexão: Credenciais não são enviadas sem criptografia (https): "
              "http://127.0.0.1:9/upload|");
  }
}

// The reply preparation, without a server.
TEST(TIPMRetorno, PreparationOfReplies) {
  // The code is "00" followed by the server's "001", so it equals the success code 00001 of the
  // XML replies and both kinds can be judged by the same rule.
  EXPECT_EQ(ipm::TratarRetorno(R"({"retorno":{"code":"001","msg":"ok"}})"),
            "<a><mensagem><codigo>00001 - ok</codigo><Mensagem></Mensagem><Correcao></Correcao>"
            "</mensagem></a>");
  // An empty result is meaningful: the service test above sees it reported as X201. Text that is
  // neither XML nor JSON raises instead, as the last check here wants, and is reported there as
  // X999.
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
  // The refusal arrives as real elements inside return, while the ABRASF replies in the later
  // tests arrive there as escaped text. The preparation of 2.04 has to cope with both.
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
  // The operation is taken from what the server recorded and not written out, so the test does not
  // fix which ABRASF message Emitir chooses. It does require that the element, the SOAP action and
  // the recorded operation agree.
  EXPECT_NE(corpo.find("<net:" + q[0].Servico + ">"), std::string::npos) << corpo;
  EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(ipm::kNameSpace204) + "#" + q[0].Servico);
  EXPECT_EQ(q[0].Cabecalho("Authorization"),
            "Basic " + CodificarBase64(UTF8ParaWin1252(std::string(kUsuario) + ":" + kSenhaIPM)));
  EXPECT_NE(corpo.find("<TomadorServico>"), std::string::npos);
  teste_nfse::ConferirGolden(q[0], std::string(TESSALY_SOURCE_DIR) +
                                       "/nfse/providers/ipm/testdata/golden/IPM204-emissao.txt");
}

// Every ABRASF 2.04 operation IPM serves, each request against its golden file (the message's
// content re-wrapped as a "net:" element, the action, the Basic header) and its reply read.
TEST_F(TIPMTeste, Version204RequestsAgainstGoldenFiles) {
  // A different city and a prefix in lower case, "ipm204", keep these golden files apart from the
  // one of the test above, which uses "IPM204".
  const TAlvo alvo{TnfseProvedor::proIPM, TVersaoNFSe::ve204, "IPM", "ipm204", 4313409};
  Preparar(alvo);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
  comp.Configuracoes().Geral().Emitente.WSSenha = kSenhaIPM;
  SemIntermediario = true;
  const std::string respostas =
      std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/ipm/testdata/conformidade/";
  const std::vector<teste_provedor::TCaso> casos = {
      {"lote", "EnviarLoteRpsEnvio", "enviar", "EnviarLoteRpsEnvio", "", ""},
      {"sincrono", "EnviarLoteRpsSincronoEnvio", "sincrono", "EnviarLoteRpsSincronoEnvio", "", ""},
      {"gerar", "GerarNfseEnvio", "gerar", "GerarNfseEnvio", "", ""},
      {"consulta-lote", "ConsultarLoteRpsEnvio", "lote", "ConsultarLoteRpsEnvio", "", ""},
      {"por-rps", "ConsultarNfseRpsEnvio", "rps", "ConsultarNfseRpsEnvio", "", ""},
      {"faixa", "ConsultarNfseFaixaEnvio", "faixa", "ConsultarNfseFaixaEnvio", "", ""},
      {"prestado", "ConsultarNfseServicoPrestadoEnvio", "prestado",
       "ConsultarNfseServicoPrestadoEnvio", "", ""},
      {"cancelar", "CancelarNfseEnvio", "cancelar", "CancelarNfseEnvio", "", ""},
  };
  for (const teste_provedor::TCaso& c : casos) {
    const std::string mensagem = Conferir(alvo, c, respostas, kGoldenIPM, "");
    // Conferir returns the message as sent, after its own comparison with the golden file. It must
    // begin with the net element of the operation, so no ABRASF root may be left around it.
    EXPECT_EQ(mensagem.rfind("<net:" + c.Operacao + ">", 0), 0u) << mensagem;
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(ipm::kNameSpace204) + "#" + c.Operacao);
    EXPECT_EQ(q[0].Cabecalho("Authorization"),
              "Basic " + CodificarBase64(UTF8ParaWin1252(std::string(kUsuario) + ":" + kSenhaIPM)));
  }
}

// The substitution, which has no golden request, goes as its row says: the action and the
// message re-wrapped as its "net:" element.
TEST_F(TIPMTeste, Version204SubstitutionGoesAsItsRow) {
  Preparar(kIPM204);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
  comp.Configuracoes().Geral().Emitente.WSSenha = kSenhaIPM;
  SemIntermediario = true;
  // The reply has an empty return because only the request is examined; the outcome of the
  // substitution is not checked.
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<ns1:R><return/></ns1:R>")});
  CarregarNota();
  comp.SubstituirNFSe("501", "", "1", "Erro na emissao");
  const auto q = Servidor().Requisicoes("SubstituirNfseEnvio");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(ipm::kNameSpace204) + "#SubstituirNfseEnvio");
  EXPECT_NE(q[0].Corpo.find("<soapenv:Body><net:SubstituirNfseEnvio>"), std::string::npos)
      << q[0].Corpo;
}

// The services table may name the namespace of the "net" prefix and the actions.
TEST_F(TIPMTeste, Version204TakesTheNamespaceOfTheServicesTable) {
  Preparar(kIPM204);
  // The entry must be in the table before SetProvedor reads the city again. The settings on
  // Provider() and the issuer follow after it, as in the other tests.
  comp.Configuracoes().WebServices().Params().push_back(
      "HomNameSpace=http://nfse.cidade.exemplo/ws");
  comp.SetProvedor(kIPM204.Provedor, kIPM204.Versao);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
  comp.Configuracoes().Geral().Emitente.WSSenha = kSenhaIPM;
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo("<ns1:R><return/></ns1:R>")});
  comp.ConsultarNFSePorRps("45", "1", "1");
  const auto q = Servidor().Requisicoes();
  ASSERT_EQ(q.size(), 1u);
  // The namespace is used in two places, the SOAP action and the declaration of the net prefix,
  // and both have to change together. This line and the next check one each.
  EXPECT_EQ(teste_provedor::Acao(q[0]), "http://nfse.cidade.exemplo/ws#ConsultarNfseRpsEnvio");
  EXPECT_NE(q[0].Corpo.find("xmlns:net=\"http://nfse.cidade.exemplo/ws\""), std::string::npos)
      << q[0].Corpo;
}

// 2.04's replies: a note wrapped in an "item" reads like one without; an emitted note without
// its RPS loads nothing; a range query leaves exactly the reply's notes; the query of services
// taken is not offered.
TEST_F(TIPMTeste, Version204RepliesWithItemsAndLists) {
  const TAlvo alvo{TnfseProvedor::proIPM, TVersaoNFSe::ve204, "IPM", "ipm204", 4313409};
  Preparar(alvo);
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  comp.Configuracoes().Geral().Emitente.WSUser = kUsuario;
  comp.Configuracoes().Geral().Emitente.WSSenha = kSenhaIPM;
  // Builds one CompNfse. An empty ARps leaves the Rps group out entirely, and AItem puts the Nfse
  // inside the additional item element. The verification code is "CV" followed by the number, so a
  // value loaded from the wrong note is noticed.
  auto comp_nfse = [](const std::string& ANumero, const std::string& ARps, bool AItem) {
    const std::string rps =
        ARps.empty() ? ""
                     : "<Rps><IdentificacaoRps><Numero>" + ARps +
                           "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>";
    const std::string nfse = "<Nfse><InfNfse><Numero>" + ANumero +
                             "</Numero><CodigoVerificacao>CV" + ANumero +
                             "</CodigoVerificacao><DeclaracaoPrestacaoServico>"
                             "<InfDeclaracaoPrestacaoServico>" +
                             rps +
                             "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
                             "</InfNfse></Nfse>";
    return "<CompNfse>" + (AItem ? "<item>" + nfse + "</item>" : nfse) + "</CompNfse>";
  };
  // The ABRASF reply is escaped before it goes into return, since the 2.04 service undoes one
  // level of escaping. Limpar() first removes the reply and the requests of the previous step.
  auto responder = [&](const std::string& AResposta, const std::string& ACorpo) {
    Servidor().Limpar();
    Servidor().Responder(
        "*", {TRespostaNFSe::ComCorpo("<ns1:R xmlns:ns1=\"" + std::string(ipm::kNameSpace204) +
                                      "\"><return>" +
                                      EscaparXml("<" + AResposta + "><ListaNfse>" + ACorpo +
                                                 "</ListaNfse></" + AResposta + ">") +
                                      "</return></ns1:R>")});
  };

  // Note 7 has no RPS and matches nothing, so it must be ignored. Note 8 names RPS 101, the one
  // sent, and its number and code go into that note; the list therefore keeps one entry.
  responder("EnviarLoteRpsSincronoResposta",
            comp_nfse("7", "", true) + comp_nfse("8", "101", true));
  comp.NotasFiscais().Clear();
  CarregarNota();
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e) << e.ArquivoRetorno;
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "8");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV8");

  // Note 21 is wrapped in item and 22 is not, so one reply tests both shapes. The expected count
  // of 2 also shows that note 8 of the emission was removed before the list was read.
  responder("ConsultarNfseFaixaResposta", comp_nfse("21", "1", true) + comp_nfse("22", "2", false));
  comp.ConsultarNFSePorFaixa("21", "22");
  const TNFSeConsultaNFSeResponse& f = comp.WebService().ConsultaNFSe;
  EXPECT_TRUE(f.Sucesso) << Erros(f);
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "21");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "22");

  // Clears the requests of the earlier steps; without this the final check, that the unsupported
  // query sent nothing, would fail because of them.
  Servidor().Limpar();
  comp.ConsultarNFSeServicoTomadoPorNumero("21");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe),
            "X999 Erro de Conexão: Serviço não implementado para este provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// 2.04's RPS: the rate with 2 decimals, the taker as TomadorServico, no country code in its
// address; a foreign taker with its NIF and the exterior address.
TEST_F(TIPMTeste, Version204WriterRules) {
  Preparar(kIPM204);
  CarregarNota();
  TNFSe& n = comp.NotasFiscais()[0].NFSe();
  // The country code is given a value so that its absence from the XML is the effect of the rule
  // and not of an empty field.
  n.Tomador.Endereco.CodigoPais = 1058;
  std::string xml = comp.NotasFiscais()[0].GerarXML();
  // 2.04 writes the rate with a point and two decimals, where 1.00 and 1.01 have a comma and four,
  // "5,0000".
  EXPECT_EQ(Em(xml, "InfDeclaracaoPrestacaoServico/Servico/Valores/Aliquota"), "5.00") << xml;
  EXPECT_EQ(Em(xml, "InfDeclaracaoPrestacaoServico/Tomador"), "(ausente)");
  EXPECT_EQ(Em(xml, "InfDeclaracaoPrestacaoServico/TomadorServico/Endereco/Cep"), "88010000");
  EXPECT_EQ(Em(xml, "InfDeclaracaoPrestacaoServico/TomadorServico/Endereco/CodigoPais"),
            "(ausente)");
  // The reference n still points to the note in the list, so these changes appear when GerarXML()
  // runs again. The CPF or CNPJ is removed in favour of the NIF, and the state EX switches the
  // address: EnderecoExterior is written and Endereco is not.
  n.Tomador.IdentificacaoTomador.CpfCnpj = "";
  n.Tomador.IdentificacaoTomador.Nif = "NIF-77";
  n.Tomador.Endereco.UF = "EX";
  xml = comp.NotasFiscais()[0].GerarXML();
  EXPECT_EQ(Em(xml, "InfDeclaracaoPrestacaoServico/TomadorServico/NifTomador"), "NIF-77") << xml;
  EXPECT_NE(Em(xml, "InfDeclaracaoPrestacaoServico/TomadorServico/EnderecoExterior"), "(ausente)");
  EXPECT_EQ(Em(xml, "InfDeclaracaoPrestacaoServico/TomadorServico/Endereco"), "(ausente)");
}

// A city of each version selects its class and addresses through the built-in services table.
TEST(TIPMTabela, CitiesSelectTheirVersionThroughTheServicesTable) {
  // This test has no fixture, so it registers the provider itself and removes it at the end.
  RegistrarProvedoresIPM();
  struct {
    int Municipio;
    TVersaoNFSe Versao;
    std::function<bool(IRAZeROVaZProvider*)> Classe;
    const char* Url;
  } casos[] = {
      {3107406, TVersaoNFSe::ve100,
       [](IRAZeROVaZProvider* p) {
         // TRAVeZAZaProviderIPM101 derives from TRAVeZAZaProviderIPM, so the first cast alone
         // would also accept the provider of 1.01. The second one excludes it.
         return dynamic_cast<TRAVeZAZaProviderIPM*>(p) &&
                !dynamic_cast<TRAVeZAZaProviderIPM101*>(p);
       },
       "http://sync.nfs-e.net/datacenter/include/nfw/importa_nfw/nfw_import_upload.php?eletron=1"},
      {4101408, TVersaoNFSe::ve101,
       [](IRAZeROVaZProvider* p) { return dynamic_cast<TRAVeZAZaProviderIPM101*>(p) != nullptr; },
       "https://apucarana.atende.net/atende.php?pg=rest&service=WNERestServiceNFSe"},
      {4313409, TVersaoNFSe::ve204,
       [](IRAZeROVaZProvider* p) { return dynamic_cast<TRAVeZAZaProviderIPM204*>(p) != nullptr; },
       "https://novohamburgo.atende.net/"
       "?pg=services&service=WNENotaFiscalEletronicaNfe&cidade=padrao"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Municipio);
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    // Setting the municipality is what looks up the table and fills provider and version.
    // SetProvedor is then given exactly those values, so a wrong row shows up in the class and in
    // the address.
    g.SetCodigoMunicipio(c.Municipio);
    EXPECT_EQ(g.Provedor(), TnfseProvedor::proIPM);
    EXPECT_EQ(g.Versao(), c.Versao);
    comp.SetProvedor(g.Provedor(), g.Versao());
    ASSERT_NE(comp.Provider(), nullptr);
    EXPECT_TRUE(c.Classe(comp.Provider().get()));
    // The address lookup is called on the concrete base class, so the provider is cast from its
    // interface. Emission and cancellation are both checked because they are expected to share one
    // address.
    auto* p = dynamic_cast<TRAZeROVaZProvider*>(comp.Provider().get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmGerar), c.Url);
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmCancelarNFSe), c.Url);
  }
  TRAZeROVaZProviderManager::Remover(TnfseProvedor::proIPM);
}

}  // namespace
