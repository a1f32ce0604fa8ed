/*
 * Checks the SmarAPD provider in its three layouts, from building the nfd to judging the replies.
 * The writer and reader tests turn a filled note into XML and back without a server; the provider
 * tests run whole operations against a loopback service or canned replies and look at the request
 * sent, the errors recorded and the notes updated. Each test registers the provider before
 * selecting a version, since selection depends on it. NotaSmarAPD supplies the common note, and
 * golden files fix the bytes of the nfd and of the requests. The last tests cover the choice of
 * class by city and version and the two ABRASF layouts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "nfse/providers/smarapd/SmarAPD.Provider.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_proprio::D;
using teste_provedor::TAlvo;

// The paths are built from one another, so these definitions must keep their order: within one
// source file, constants are initialised from top to bottom.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/smarapd/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

// The city code is the one that the services table test below maps to this provider in version
// 1.00; the two names are the prefixes of the files the target uses.
const TAlvo kSmarAPD{TnfseProvedor::proSmarAPD, TVersaoNFSe::ve100, "SmarAPD", "SmarAPD", 3201308};
// Accented letters test the character set of the digest and the markup characters test the
// escaping, so a mistake in either shows in the credentials compared by ConferirCredenciais.
const char* const kSenha = "senhação&<1>";

// The provider's package (WSEntradaNfd.xsd) describes another nfd than the one its service takes
// (a unidade per line, no numeroendereco nor fatorgerador, one nfd per batch): the requests are
// compared with golden files and parsed, not validated against it.

// The RPS of the fixture note as SmarAPD numbers it: RPS 45 series 1, no note number yet, two
// instalments, a carrier, the competence of September 2023.
void NotaSmarAPD(TNFSe& n) {
  // The shared fixture comes first because the lines after it replace some of its values; moved
  // below them, it could undo the changes.
  teste_proprio::PreencherNota(n);
  n.IdentificacaoRps.Numero = "45";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
  // The day is there to be lost: the nfd carries "092023", and reading that back gives 1
  // September, not the 15th.
  n.Competencia = TDateTime::EncodeDate(2023, 9, 15);
  n.Servico.Valores.JustificativaDeducao = "Material";
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = "0012345";
  // Free text full of characters that need escaping; it ends in the element observacao, where the
  // batch test reads it back unchanged.
  n.OutrasInformacoes = teste_nfse::kTextoHostil;
  // The counter serves as number and as month, so the instalments are "1", due 10 January 2027,
  // and "2", due 10 February, which lets a reader that mixes them up be noticed.
  for (int i = 1; i <= 2; ++i) {
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = std::to_string(i);
    p.DataVencimento = TDateTime::EncodeDate(2027, i, 10);
    p.Valor = D("218.75");
  }
  n.Transportadora.xNomeTrans = "Transportes Rapidos";
  // Typed with punctuation on purpose: the nfd carries digits alone, and the read-back test
  // expects "12345678000190".
  n.Transportadora.xCpfCnpjTrans = "12.345.678/0001-90";
  n.Transportadora.xEndTrans = "Rodovia 101, km 5";
}

// Component with the 1.00 layout selected and no server behind it, for tests that just write and
// read XML. Each test gets a fresh one.
class TSmarAPDEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must precede SetProvedor, which finds the class among those registered. It runs again for
    // each test of the process, so registering has to tolerate repetition.
    RegistrarProvedoresSmarAPD();
    comp.SetProvedor(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve100);
    // A fatal failure here keeps the test body from running, so no test goes on with a null
    // provider.
    ASSERT_NE(comp.Provider(), nullptr);
  }
  TRAZeROVaZ comp;
};

// The nfd of the fixture, byte for byte: comma decimals, the RPS fields of a note without a
// number, the competence as MMYYYY, the hostile texts escaped once.
TEST_F(TSmarAPDEscrita, TheNfdIsGolden) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  NotaSmarAPD(n.NFSe());
  const std::string xml = n.GerarXML();
  const std::string arquivo = kGolden + "SmarAPD-nfd.xml";
  // With the variable set, the golden file is rewritten before it is read, so the comparison below
  // then holds by construction: look at the difference in the file itself. The temporary stream
  // closes at the end of the statement, which is what makes the new content readable on the next
  // line.
  if (std::getenv("TESSALY_GRAVAR_GOLDEN")) std::ofstream(arquivo, std::ios::binary) << xml;
  EXPECT_EQ(xml, teste_rede::LerArquivo(arquivo));
  // Generating the XML also sets the note's identifier, here RPS number "45" followed by series
  // "1".
  EXPECT_EQ(n.NFSe().InfID.ID, "451");
}

TEST_F(TSmarAPDEscrita, WriterEdgeCases) {
  // Each row changes one aspect of the fixture note and lists just the elements that this change
  // decides. Values it does not touch are left to the golden test.
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // element, text ("-": absent)
    const char* Alerta;  // a text the alerts hold, or empty: none about it
  } casos[] = {
      {"note number 0: the RPS fields",
       [](TNFSe& n) { n.Numero = "0"; },
       {{"numeronfd", "0"},
        {"numerort", "45"},
        {"codigoseriert", "1"},
        {"dataemissaort", "01/12/2026"}},
       ""},
      {"a note number that is no number",
       [](TNFSe& n) { n.Numero = "12A"; },
       {{"numeronfd", "0"}, {"numerort", "45"}},
       ""},
      {"note number 15: no RPS fields",
       [](TNFSe& n) { n.Numero = "15"; },
       {{"numeronfd", "15"}, {"numerort", "-"}, {"codigoseriert", "-"}, {"dataemissaort", "-"}},
       ""},
      {"a taker abroad",
       [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = "9999999"; },
       {{"tppessoa", "O"}},
       ""},
      {"a taker's CPF",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
       {{"tppessoa", "F"}, {"cpfcnpjtomador", "12345678909"}},
       ""},
      {"no document",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = ""; },
       {{"tppessoa", "J"}},
       ""},
      {"no instalments, no items",
       [](TNFSe& n) {
         // The two lists behave differently when empty: tbfatura disappears with its instalments,
         // whereas for the items the row asks that tbservico have no text and that no servico be
         // written.
         n.CondicaoPagamento.Parcelas.Clear();
         n.Servico.ItemServico.Clear();
       },
       {{"tbfatura", "-"}, {"tbservico", ""}, {"servico", "-"}},
       ""},
      {"no deduction",
       [](TNFSe& n) {
         // A zero is treated by field: the deduction elements are left out, while a zero PIS is
         // still written as "0,00".
         n.Servico.Valores.ValorDeducoes = TDecimal();
         n.Servico.Valores.JustificativaDeducao = "";
         n.Servico.Valores.ValorPis = TDecimal();
       },
       {{"totaldeducoesconstrucao", "-"}, {"descdeducoesconstrucao", "-"}, {"pis", "0,00"}},
       ""},
      {"exempt: i whatever the ISS says",
       [](TNFSe& n) {
         // Both conditions are set to show which wins: nature 400 gives "i" even though the
         // withholding alone would give "true", as the next row shows.
         n.NaturezaOperacao = TnfseNaturezaOperacao::no400;
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
       },
       {{"impostoretido", "i"}, {"codnaturezaoperacao", "400"}},
       ""},
      {"withheld",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {{"impostoretido", "true"}},
       ""},
      {"no ISS is not withheld",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum; },
       {{"impostoretido", "false"}},
       ""},
      {"no competence", [](TNFSe& n) { n.Competencia = TDateTime(); }, {{"fatorgerador", "-"}}, ""},
      {"taxed elsewhere",
       [](TNFSe& n) { n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun; },
       {{"tributadonomunicipio", "false"}},
       ""},
      {"eleven instalments: all written, an alert",
       [](TNFSe& n) {
         // Nine more join the two of the fixture, which makes eleven, one above the limit of ten
         // named in the alert.
         for (int i = 3; i <= 11; ++i) n.CondicaoPagamento.Parcelas.New().Parcela = "9";
       },
       {},
       "Máximo 10"},
      {"an RPS number longer than its field: written whole, an alert",
       [](TNFSe& n) { n.IdentificacaoRps.Numero = "12345"; },
       {{"numerort", "12345"}},
       "numerort"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Starts each row from an empty list, so that neither changes nor alerts of the row before can
    // reach it.
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaSmarAPD(n.NFSe());
    c.Mudar(n.NFSe());
    const std::string xml = n.GerarXML();
    ASSERT_NE(xml.find("<nfd"), std::string::npos);
    for (const auto& [tag, texto] : c.Esperado) {
      // Looks for the bare tag, open or self-closed, because an empty text alone could not tell an
      // empty element from a missing one.
      const bool existe = xml.find("<" + tag + ">") != std::string::npos ||
                          xml.find("<" + tag + "/>") != std::string::npos;
      if (texto == "-")
        EXPECT_FALSE(existe) << tag;
      else
        EXPECT_EQ(teste_provedor::Parte(xml, tag), texto) << tag;
    }
    // A row without an alert text rules out just the "Máximo" alerts; other alerts of the fixture
    // note do not fail it.
    if (std::string(c.Alerta).empty())
      EXPECT_EQ(n.Alertas().find("Máximo"), std::string::npos) << n.Alertas();
    else
      EXPECT_NE(n.Alertas().find(c.Alerta), std::string::npos) << n.Alertas();
  }
  // eleven instalments are all there
  comp.NotasFiscais().Clear();
  // The table compares single texts and cannot count repeated elements, so the eleven instalments
  // are written once more and counted in the parsed tree.
  TNotaFiscal& n = comp.NotasFiscais().New();
  NotaSmarAPD(n.NFSe());
  for (int i = 3; i <= 11; ++i) n.NFSe().CondicaoPagamento.Parcelas.New().Parcela = "9";
  TZUZaXmlDocument d;
  d.LoadFromXml(n.GerarXML());
  EXPECT_EQ(proprio::Filhos(proprio::Filho(d.Root(), "tbfatura"), "fatura").size(), 11u);
}

// Write, then read back: every field the nfd carries is the same.
TEST_F(TSmarAPDEscrita, WriteThenReadGivesTheSameNote) {
  // Both values are tried because impostoretido is a plain true or false: the reader has to get
  // back to stNormal from one and to stRetencao from the other.
  for (const TnfseSituacaoTributaria iss :
       {TnfseSituacaoTributaria::stNormal, TnfseSituacaoTributaria::stRetencao}) {
    SCOPED_TRACE(static_cast<int>(iss));
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaSmarAPD(n.NFSe());
    n.NFSe().Servico.Valores.IssRetido = iss;
    const std::string xml = n.GerarXML();
    // Read into a second note of the same component, while n is still used for the comparison; the
    // list must therefore keep its notes in place when it grows.
    TNotaFiscal& lida = comp.NotasFiscais().New();
    lida.LerXML(xml);
    // what the nfd does not carry: the issuer but its registration, the regime, the
    // intermediary, the place of service, the totals (the lines make them), the taker's
    // municipality (only "abroad" is told) and the time of issue
    EXPECT_EQ(
        teste_proprio::Diferencas(n.NFSe(), lida.NFSe(),
                                  teste_proprio::CamposExceto({"Rps.Tipo",
                                                               "DataEmissao",
                                                               "RegimeEspecialTributacao",
                                                               "OptanteSimplesNacional",
                                                               "IncentivadorCultural",
                                                               "Servico.CodigoMunicipio",
                                                               "Intermediario.RazaoSocial",
                                                               "Intermediario.CpfCnpj",
                                                               "Intermediario.InscricaoMunicipal",
                                                               "Prestador.CpfCnpj",
                                                               "Prestador.RazaoSocial",
                                                               "Prestador.NomeFantasia",
                                                               "Prestador.TipoLogradouro",
                                                               "Prestador.Endereco",
                                                               "Prestador.Numero",
                                                               "Prestador.Complemento",
                                                               "Prestador.Bairro",
                                                               "Prestador.CodigoMunicipio",
                                                               "Prestador.xMunicipio",
                                                               "Prestador.UF",
                                                               "Prestador.CEP",
                                                               "Prestador.Telefone",
                                                               "Prestador.Email",
                                                               "Tomador.TipoLogradouro",
                                                               "Tomador.CodigoMunicipio",
                                                               "Valores.ValorServicos",
                                                               "Valores.ValorIss",
                                                               "Valores.OutrasRetencoes",
                                                               "Valores.ValorLiquidoNfse",
                                                               "Valores.OutrosDescontos",
                                                               "Valores.BaseCalculo",
                                                               "ItemServico"})),
        "");
    const TNFSe& l = lida.NFSe();
    // The nfd gives a date without a time, so the issue date comes back as 1 December 2026 at
    // midnight; that is why DataEmissao is left out of the general comparison and checked here.
    EXPECT_EQ(l.DataEmissao, TDateTime::EncodeDate(2026, 12, 1));
    // the competence keeps its month and year
    EXPECT_EQ(l.Competencia, TDateTime::EncodeDate(2023, 9, 1));
    EXPECT_EQ(l.DataEmissaoRps, n.NFSe().DataEmissaoRps);
    EXPECT_EQ(l.Tomador.IdentificacaoTomador.InscricaoEstadual, "0012345");
    EXPECT_EQ(l.Tomador.Endereco.xPais, "Brasil");
    EXPECT_EQ(l.Servico.Valores.JustificativaDeducao, "Material");
    ASSERT_EQ(l.CondicaoPagamento.Parcelas.Count(), 2);
    EXPECT_EQ(l.CondicaoPagamento.Parcelas[1].Parcela, "2");
    EXPECT_EQ(l.CondicaoPagamento.Parcelas[1].DataVencimento, TDateTime::EncodeDate(2027, 2, 10));
    EXPECT_EQ(l.CondicaoPagamento.Parcelas[1].Valor, D("218.75"));
    EXPECT_EQ(l.Transportadora.xNomeTrans, "Transportes Rapidos");
    EXPECT_EQ(l.Transportadora.xCpfCnpjTrans, "12345678000190");
    EXPECT_EQ(l.Transportadora.xEndTrans, "Rodovia 101, km 5");
    ASSERT_EQ(l.Servico.ItemServico.Count(), 2);
    // The general comparison leaves out ItemServico as a whole, so the fields that a line of the
    // nfd does carry are compared here one by one.
    for (int i = 0; i < 2; ++i) {
      const TItemServicoCollectionItem& a = n.NFSe().Servico.ItemServico[i];
      const TItemServicoCollectionItem& b = l.Servico.ItemServico[i];
      EXPECT_EQ(b.Quantidade, a.Quantidade);
      EXPECT_EQ(b.Descricao, a.Descricao);
      EXPECT_EQ(b.CodServ, a.CodServ);
      EXPECT_EQ(b.ValorUnitario, a.ValorUnitario);
      EXPECT_EQ(b.Aliquota, a.Aliquota);
    }
  }
}

// The letterhead lines of an issued note, split by their separators; positions are characters.
TEST(SmarAPDTimbre, TheLetterheadLinesGiveTheIssuer) {
  // Rows state how the cutting works at its edges, so a change in LerTimbre that moves a separator
  // shows here. In the postcode row the first hyphen splits "CEP 29140-000 - Cariacica - ES", so
  // "000" becomes the city and all that follows goes to the state. In the last row "Inscricao"
  // takes nine characters, and the tenth onwards, trimmed, is "Municipal: 12345".
  struct {
    const char *Nome, *L2, *L3, *L4;
    smarapd::TTimbre Esperado;  // RazaoSocial is line 1 trimmed in every row
  } casos[] = {
      {"complete",
       "Rua das Palmeiras, 100 - Centro",
       "Centro - Cariacica - ES",
       "Inscrição Municipal: 12345 CPF/CNPJ: 11.222.333/0001-81",
       {"Prestadora Ltda", "Rua das Palmeiras", "100", "Centro", "Cariacica", "ES", "12345",
        "11.222.333/0001-81"}},
      {"no comma: no street",
       "Rua das Palmeiras 100 - Centro",
       "",
       "",
       {"Prestadora Ltda", "", "Rua das Palmeiras 100", "Centro", "", "", "", ""}},
      {"no hyphen: all but the last character as district",
       "Rua A, 7 Centro",
       "",
       "",
       {"Prestadora Ltda", "Rua A", "", "Rua A, 7 Centr", "", "", "", ""}},
      {"a hyphen in the postcode moves the city",
       "",
       "CEP 29140-000 - Cariacica - ES",
       "",
       {"Prestadora Ltda", "", "", "", "000", "Cariacica - ES", "", ""}},
      {"without CPF/CNPJ: no registration, the document from the tenth character",
       "",
       "",
       "Inscricao Municipal: 12345",
       {"Prestadora Ltda", "", "", "", "", "", "", "Municipal: 12345"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const smarapd::TTimbre t = smarapd::LerTimbre(" Prestadora Ltda ", c.L2, c.L3, c.L4);
    const smarapd::TTimbre& e = c.Esperado;
    // Fields are compared separately so that a failure names the one that was cut wrongly.
    EXPECT_EQ(t.RazaoSocial, e.RazaoSocial);
    EXPECT_EQ(t.Endereco, e.Endereco);
    EXPECT_EQ(t.Numero, e.Numero);
    EXPECT_EQ(t.Bairro, e.Bairro);
    EXPECT_EQ(t.xMunicipio, e.xMunicipio);
    EXPECT_EQ(t.UF, e.UF);
    EXPECT_EQ(t.InscricaoMunicipal, e.InscricaoMunicipal);
    EXPECT_EQ(t.CpfCnpj, e.CpfCnpj);
  }
}

// hashSenha against Python's hashlib over the Windows-1252 bytes of the upper-cased password.
TEST(SmarAPDSenha, TheDigestOfThePassword) {
  // The first two rows differ only in letter case and share one digest, which proves the
  // upper-casing; the accented row proves that letters outside a-z are left alone. A digest of 20
  // bytes gives 28 characters in Base64.
  struct {
    const char *Senha, *Hash;
  } casos[] = {
      {"senha123", "tuLBFLcbRb8ljZPI8DQG+Zz47CU="},
      {"SENHA123", "tuLBFLcbRb8ljZPI8DQG+Zz47CU="},
      {"Senha&<1>\"x'", "bKUK5ukMNi9eZJt3Docn9Sfqey0="},
      // accented letters stay as they are, in their Windows-1252 bytes
      {"senhação", "I+x1roamFPYzd7CTAcV/txx7Tf0="},
      {"", "2jmj7l5rSw0yVb/vlWAYkK/YBwk="},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Senha);
    EXPECT_EQ(smarapd::HashSenha(c.Senha), c.Hash);
  }
}

// Two forms are accepted: six digits are month and year and give the first day of the month, a
// date with slashes keeps its day. Text of neither form must raise an exception and not turn into
// some default date.
TEST(SmarAPDLeitura, FatorGeradorIsMonthAndYear) {
  EXPECT_EQ(smarapd::LerFatorGerador("092023"), TDateTime::EncodeDate(2023, 9, 1));
  EXPECT_EQ(smarapd::LerFatorGerador("15/09/2023"), TDateTime::EncodeDate(2023, 9, 15));
  EXPECT_THROW(smarapd::LerFatorGerador("132023x"), std::exception);
  // Writing drops the day, so 15 September 2023 becomes "092023", and reading that again yields
  // the 1st.
  EXPECT_EQ(smarapd::FatorGerador(TDateTime::EncodeDate(2023, 9, 15)), "092023");
}

// An issued note: the issuer from the letterhead, the lines from ITENS, the totals from them.
TEST_F(TSmarAPDEscrita, TheIssuedNoteIsRead) {
  // The file is a template: {{NUMERO}} stands where the note number goes and is filled in by each
  // test that uses it.
  const std::string nota = teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml");
  // The second row derives from the same template by chained replacements. The withholding pattern
  // includes the closing tags of ITENS and NOTA, so it aims at the flag of the last line alone and
  // still has to make the whole note withheld. Changing the template's layout would break these
  // matches.
  struct {
    const char* Nome;
    std::string Texto;
  } casos[] = {
      {"normal", SubstituirTexto(nota, "{{NUMERO}}", "123")},
      {"cancelled and withheld",
       SubstituirTexto(
           SubstituirTexto(SubstituirTexto(SubstituirTexto(nota, "{{NUMERO}}", "123"),
                                           "<SituacaoNf>Normal", "<SituacaoNf>Cancelada"),
                           "<ImpostoRetido>false</ImpostoRetido></ITENS></NOTA",
                           "<ImpostoRetido>true</ImpostoRetido></ITENS></NOTA"),
           "<ISSQNCliente>0,00", "<ISSQNCliente>3,00")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.LerXML(c.Texto);
    const TNFSe& l = n.NFSe();
    // The expectations hang on the row's name, so renaming the "normal" row would turn them round.
    const bool cancelada = std::string(c.Nome) != "normal";
    EXPECT_EQ(l.Numero, "123");
    EXPECT_EQ(l.CodigoVerificacao, "CV123");
    EXPECT_EQ(l.IdentificacaoRps.Numero, "45");
    EXPECT_EQ(l.DataEmissao, TDateTime::EncodeDate(2026, 12, 2));
    // No separate competence is expected from an issued note: it takes the date of issue.
    EXPECT_EQ(l.Competencia, l.DataEmissao);
    EXPECT_EQ(l.SituacaoNfse, cancelada ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal);
    EXPECT_EQ(l.Prestador.RazaoSocial, "Prestadora Exemplo Ltda");
    EXPECT_EQ(l.Prestador.Endereco.Endereco, "Rua das Palmeiras");
    EXPECT_EQ(l.Prestador.Endereco.Numero, "10");
    EXPECT_EQ(l.Prestador.Endereco.Bairro, "Centro");
    EXPECT_EQ(l.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
    EXPECT_EQ(l.Prestador.IdentificacaoPrestador.CpfCnpj, "11.222.333/0001-81");
    EXPECT_EQ(l.Tomador.RazaoSocial, "Cliente & Filhos Ltda");
    EXPECT_EQ(l.Tomador.Endereco.xMunicipio, "Vitória");
    const TValores& v = l.Servico.Valores;
    // Totals come from the lines: 150 in services, of which the second line gives 50, and 2 per
    // cent of 150 is the ISS of 3.
    EXPECT_EQ(v.ValorServicos, D("150"));
    EXPECT_EQ(v.ValorIss, D("3"));
    EXPECT_EQ(v.Aliquota, D("2"));
    // The descriptions of both lines are joined with a semicolon to make the note's description.
    EXPECT_EQ(l.Servico.Discriminacao, "Desenvolvimento;Suporte");
    EXPECT_EQ(v.IssRetido,
              cancelada ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal);
    // The ISS reduces the net value only when withheld: 150 - 3 = 147 in the second row, the full
    // 150 in the first.
    EXPECT_EQ(v.ValorLiquidoNfse, cancelada ? D("147") : D("150"));
    ASSERT_EQ(l.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(l.Servico.ItemServico[1].ValorTotal, D("50"));
  }
  // no nfdok path: a note with nothing but its situation
  TNotaFiscal& n = comp.NotasFiscais().New();
  // An empty nfdok must be read without an exception and leave the number empty, yet the situation
  // still gets its normal value.
  n.LerXML("<tbnfd><nfdok/></tbnfd>");
  EXPECT_EQ(n.NFSe().Numero, "");
  EXPECT_EQ(n.NFSe().SituacaoNfse, TStatusNFSe::snNormal);
}

// --- provider -------------------------------------------------------------------------------

class TSmarAPDTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    // The override replaces the inherited set-up, so that one has to be called by hand, and first,
    // before anything uses the component.
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresSmarAPD();
  }
  // Kept apart from SetUp because the ABRASF test shares this fixture but prepares other targets
  // with its own call to Preparar.
  void PrepararSmarAPD() {
    Preparar(kSmarAPD);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSUser = "123.456.789-09";
    e.WSSenha = kSenha;
    // Typed with a dot to tell two treatments apart: the batch query sends "12.345" as it stands,
    // the cancellation sends "12345".
    e.InscMun = "12.345";
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  void NotaPropria() {
    // Clearing first leaves exactly one note, so each emission sends this note and nothing left by
    // an earlier call.
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaSmarAPD(n.NFSe());
    // These five characters are the value itself, not an escape, so they must survive both layers
    // of escaping and be read back as typed.
    n.NFSe().Tomador.RazaoSocial = "Tom &amp; Filhos";  // an "&amp;" as typed
  }
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "SmarAPD-" + ANome));
  }
  // The message of an operation: the text of its element after the credentials.
  static std::string Mensagem(const teste_nfse::TRequisicaoNFSe& q, const std::string& AParte) {
    // Parte returns the text with one layer of escaping removed, so the result is the signed XML
    // document that travelled inside the element and can be parsed directly.
    return teste_provedor::Parte(q.Corpo, AParte);
  }
  // The digest is recomputed with HashSenha, which is enough here because its values are fixed by
  // a test of their own. The user goes out as typed, punctuation included, and the SOAP action is
  // empty.
  void ConferirCredenciais(const teste_nfse::TRequisicaoNFSe& q) {
    EXPECT_EQ(teste_provedor::Parte(q.Corpo, "cpfUsuario"), "123.456.789-09");
    EXPECT_EQ(teste_provedor::Parte(q.Corpo, "hashSenha"), smarapd::HashSenha(kSenha));
    EXPECT_EQ(teste_provedor::Acao(q), "");
  }
  using TProvedorSoapFixture::Resposta;
};

// The batch: one tbnfd of nfd without namespace, signed, golden, escaped "&" first (so an
// "&amp;" of the message arrives as "&amp;amp;"), with user and digest; the digest is in no saved
// file.
TEST_F(TSmarAPDTeste, TheBatchIsSignedAndGolden) {
  PrepararSmarAPD();
  // Saving must be on before the emission: the search for the digest below needs copies on disk to
  // look through.
  comp.Configuracoes().WebServices().SetSalvar(true);
  Servidor().Responder("nfdEntrada", {R("enviar")});
  NotaPropria();
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "1234567");
  EXPECT_EQ(r.Data, TDateTime::EncodeDate(2026, 12, 1));
  const auto q = Servidor().Requisicoes("nfdEntrada");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "SmarAPD-lote.txt");
  ConferirCredenciais(q[0]);
  // Follows one "&" through the layers: typed as "&amp;", it is "&amp;amp;" in the nfd and
  // "&amp;amp;amp;" in the envelope. A missing or doubled escape changes this count.
  EXPECT_NE(q[0].Corpo.find("razaotomador&gt;Tom &amp;amp;amp; Filhos&lt;/razaotomador"),
            std::string::npos);
  const std::string m = Mensagem(q[0], "nfd");
  // The count is compared as well as the error text, so that a message with no signature at all
  // cannot pass as one without errors.
  int assinaturas = 0;
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {}, assinaturas), "");
  EXPECT_EQ(assinaturas, 1);
  TZUZaXmlDocument d;
  d.LoadFromXml(m);
  EXPECT_EQ(d.Root()->Name(), "tbnfd");
  proprio::No nfd = proprio::Filho(d.Root(), "nfd");
  ASSERT_NE(nfd, nullptr);
  // Searched in the raw text, since the nfd must not declare a namespace of its own inside the
  // batch.
  EXPECT_EQ(m.find("<nfd xmlns"), std::string::npos) << m;
  EXPECT_EQ(proprio::Texto(nfd, "razaotomador"), "Tom &amp; Filhos");
  EXPECT_EQ(proprio::Texto(nfd, "observacao"), teste_nfse::kTextoHostil);
  // the digest and the password are in no copy
  int copias = 0;
  // Walks every folder under the server's documents, so a copy saved in an unexpected place is
  // examined too. The digest can be searched as it is because Base64 uses no character that XML
  // escapes.
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    ++copias;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    EXPECT_EQ(t.find(smarapd::HashSenha(kSenha)), std::string::npos) << e.path();
    // Just the part of the password before its "&" is searched, so it would be found in an escaped
    // copy as well as in a plain one.
    EXPECT_EQ(t.find("senhação"), std::string::npos) << e.path();
  }
  // At least two copies must have been examined; otherwise the loop could succeed by finding
  // nothing.
  EXPECT_GE(copias, 2);
}

// The batch query and the cancellation: golden, with the credentials; the query's notes go into
// the component by their RPS and are saved; the cancellation is signed and dated today.
TEST_F(TSmarAPDTeste, QueryAndCancellationAreGolden) {
  PrepararSmarAPD();
  Servidor().Responder("nfdSaida", {R("lote")});
  // The component must hold RPS 45 before the query, because the returned note is matched by that
  // number and updates this one: the count stays at 1 and the number becomes "123".
  NotaPropria();
  comp.ConsultarLoteRps("1234567", "");
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.NumeroNota, "123");
  auto q = Servidor().Requisicoes("nfdSaida");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "SmarAPD-consulta-lote.txt");
  ConferirCredenciais(q[0]);
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "inscricaoMunicipal"), "12.345");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  // The fixture note is filled from the reply, not just numbered: 150 is the total of the returned
  // lines.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Servico.Valores.ValorServicos, D("150"));
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);

  Servidor().Responder("nfdEntradaCancelar", {R("cancelar")});
  TInfCancelamento c;
  c.NumeroNFSe = "123";
  c.MotCancelamento = teste_nfse::kTextoHostil;
  comp.CancelarNFSe(c);
  const TNFSeCancelaNFSeResponse& k = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  q = Servidor().Requisicoes("nfdEntradaCancelar");
  ASSERT_EQ(q.size(), 1u);
  ConferirCredenciais(q[0]);
  const std::string m = Mensagem(q[0], "nfd");
  int assinaturas = 0;
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {}, assinaturas), "");
  EXPECT_EQ(assinaturas, 1);
  const TDateTime hoje = DataHoraAtualDaSiglaUF("", TTimeZoneConf());
  // The form dd/mm/yyyy takes ten characters and a terminator, which fits the sixteen reserved.
  char data[16];
  std::snprintf(data, sizeof data, "%02d/%02d/%04d", hoje.Day(), hoje.Month(), hoje.Year());
  EXPECT_EQ(teste_provedor::Parte(m, "datacancelamento"), data);
  EXPECT_EQ(teste_provedor::Parte(m, "inscricaomunicipalemissor"), "12345");
  EXPECT_EQ(teste_provedor::Parte(m, "motivocancelamento"), teste_nfse::kTextoHostil);
  // The date varies with the day of the run, so a copy gets a fixed mark in its place before the
  // comparison. The signature was verified above on the untouched message.
  teste_nfse::TRequisicaoNFSe g = q[0];
  g.Corpo = SubstituirTexto(g.Corpo, data, "dd/mm/aaaa");
  teste_nfse::ConferirGolden(g, kGolden + "SmarAPD-cancelar.txt");
}

const std::string kNs = smarapd::kServico;

// Wraps a reply in the element named after the operation plus "Response", in the service's
// namespace, so callers write just the content, normally one or more "return" elements.
std::string Retorno(const std::string& AOperacao, const std::string& AConteudo) {
  return teste_proprio::Envelope("<ns:" + AOperacao + "Response xmlns:ns=\"" + kNs + "\">" +
                                 AConteudo + "</ns:" + AOperacao + "Response>");
}

// The emission's replies: the receipt's Sucesso "N" fails even without a message; an accepted
// receipt does not outweigh an error line; "Erro:" texts are errors without code.
TEST_F(TSmarAPDTeste, TheEmissionJudgesItsReplies) {
  PrepararSmarAPD();
  // Builds a receipt that varies only in Sucesso, so the accepted and refused cases differ by that
  // letter and by nothing else.
  auto recibo = [](const std::string& ASucesso) {
    return "<return><nfd><recibo><codrecibo>99</codrecibo><datahora>01/12/2026</datahora>"
           "<Sucesso>" +
           ASucesso + "</Sucesso></recibo></nfd></return>";
  };
  // The cases shared by the providers come first, then this layout's own. Each entry holds its
  // name, the reply, whether it must succeed, the expected error codes and the expected texts; a
  // code written as an empty text means an error that carries no code.
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"accepted", Retorno("nfdEntrada", recibo("S")), true, {}, {}});
  // The X222 error is for a refusal the server does not explain; it is what keeps the emission
  // from failing silently.
  casos.push_back({"refused without a message",
                   Retorno("nfdEntrada", recibo("N")),
                   false,
                   {"X222"},
                   {"Lote não aceito pelo WebService (Sucesso N)."}});
  // Both "return" elements are examined: the error in the first makes the emission fail although
  // the second holds a receipt with "S", and X222 is not added.
  casos.push_back({"accepted beside an error line",
                   Retorno("nfdEntrada",
                           "<return><Codigo>E5</Codigo><Descricao>CNPJ inválido"
                           "</Descricao></return>" +
                               recibo("S")),
                   false,
                   {"E5"},
                   {"CNPJ inválido"}});
  // This "return" has no child of the same name, so its whole text becomes the message.
  casos.push_back({"an Erro: text",
                   Retorno("nfdEntrada", "<return>Erro: usuário ou senha inválidos</return>"),
                   false,
                   {""},
                   {"Erro: usuário ou senha inválidos"}});
  // Here the text is taken from the inner "return", and it must be recorded once, not again for
  // the outer element.
  casos.push_back({"an Erro: with its own return",
                   Retorno("nfdEntrada", "<return><return>Erro: lote vazio</return></return>"),
                   false,
                   {""},
                   {"Erro: lote vazio"}});
  // Codigo and Descricao must both be filled to count as a message. With E7 alone there is neither
  // message nor receipt, and the emission ends in X212.
  casos.push_back({"a code without description is no message",
                   Retorno("nfdEntrada", "<return><Codigo>E7</Codigo><Descricao/></return>"),
                   false,
                   {"X212"},
                   {}});
  // Runs a complete emission for each case and hands back its result. The return type is written
  // out because a deduced one would copy the response, and the caller needs a reference to the
  // component's own object.
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    NotaPropria();
    comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
    return comp.WebService().Emite;
  });
}

// The batch query: two notes fill the two RPS of the component, the last number stays; no
// tbnfd is "X203"; a reply without return or a tbnfd without nfdok is unreadable ("X999").
TEST_F(TSmarAPDTeste, TheBatchQueryLoadsEveryNote) {
  PrepararSmarAPD();
  const std::string nota = teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml");
  // Makes one returned note with its own number and RPS. The replacement includes the NumeroRps
  // tags, so that another "45" in the template stays as it is.
  auto tbnfd = [&](const std::string& ANumero, const std::string& ARps) {
    return SubstituirTexto(SubstituirTexto(nota, "{{NUMERO}}", ANumero),
                           "<NumeroRps>45</NumeroRps>", "<NumeroRps>" + ARps + "</NumeroRps>");
  };
  comp.NotasFiscais().Clear();
  for (const char* rps : {"10", "11"}) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaSmarAPD(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = rps;
  }
  // Answers calls through the component's OnTransmit, with no server involved; it must stay alive
  // as long as that handler is installed.
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {
      Retorno("nfdSaida", "<return>" + tbnfd("200", "10") + tbnfd("201", "11") + "</return>")};
  d.Instalar(comp);
  comp.ConsultarLoteRps("99", "");
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.NumeroNota, "201");
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  // Matching by RPS puts number 200 on RPS 10 and 201 on RPS 11, without adding notes to the list.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "200");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "201");
  // Takes off the handler before the cases below, so that the two-note reply does not answer them.
  comp.OnTransmit = nullptr;

  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  // Separates two outcomes: a "return" with no tbnfd says there are no notes, X203, while the next
  // two rows lack an element the reply must have and count as unreadable, X999.
  casos.push_back({"no tbnfd", Retorno("nfdSaida", "<return/>"), false, {"X203"}, {}});
  casos.push_back({"no return", Retorno("nfdSaida", "<outro/>"), false, {"X999"}, {}});
  casos.push_back({"a tbnfd without nfdok",
                   Retorno("nfdSaida", "<return><tbnfd/></return>"),
                   false,
                   {"X999"},
                   {}});
  // The path down to nfdok exists and merely holds no note, so this ends as X203, unlike the row
  // above.
  casos.push_back(
      {"a tbnfd without a note only",
       Retorno("nfdSaida", "<return><tbnfd><nfdok><NewDataSet/></nfdok></tbnfd></return>"),
       false,
       {"X203"},
       {}});
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    comp.ConsultarLoteRps("99", "");
    return comp.WebService().ConsultaLoteRps;
  });
}

// Missing inputs: the errors, nothing sent; the services the layout has not are refused.
TEST_F(TSmarAPDTeste, MissingInputsSendNothing) {
  PrepararSmarAPD();
  // Empties the record of requests, so the loop at the end reports just what this test caused.
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  // The batch number is given but the receipt code is not; only the receipt identifies a batch in
  // this layout, so the call stops with X101.
  comp.ConsultarLoteRps("", "15");
  ASSERT_EQ(w.ConsultaLoteRps.Erros.Count(), 1);
  EXPECT_EQ(w.ConsultaLoteRps.Erros[0].Codigo, "X101");
  // Each cancellation lacks a single input, so exactly one error is expected. The count of 1 after
  // the second call also shows that the errors of the first were not kept.
  TInfCancelamento semNumero;
  semNumero.MotCancelamento = "Erro";
  comp.CancelarNFSe(semNumero);
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X108");
  TInfCancelamento semMotivo;
  semMotivo.NumeroNFSe = "123";
  comp.CancelarNFSe(semMotivo);
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X110");
  // A service the layout does not offer raises an exception instead of recording an error in the
  // response.
  EXPECT_THROW(comp.ConsultarSituacao("1", "1"), std::exception);
  EXPECT_THROW(comp.ConsultarNFSePorRps("45", "1", "1"), std::exception);
  // Any request that reached the server is a failure, reported by the name of its service.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

// A city of the services table selects the own layout; another version gets no provider.
TEST(SmarAPDTabela, ACitySelectsTheOwnLayout) {
  RegistrarProvedoresSmarAPD();
  TRAZeROVaZ comp;
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  // Setting the city fills in provider and version from the services table; they are then passed
  // to SetProvedor, as selection is a step of its own.
  g.SetCodigoMunicipio(3201308);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proSmarAPD);
  EXPECT_EQ(g.Versao(), TVersaoNFSe::ve100);
  comp.SetProvedor(g.Provedor(), g.Versao());
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderSmarAPD*>(comp.Provider().get()), nullptr);
  // A version without a class has to leave the provider null and not keep the one selected just
  // before.
  comp.SetProvedor(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve202);
  EXPECT_EQ(comp.Provider(), nullptr);
}

// The ABRASF 2.03 and 2.04 layouts: every operation goes out once, byte for byte as its golden
// file, its message valid for the ABRASF package of the version and every signature verified by
// xmlsec1; 2.03 sends the message in CDATA under "xml" and no header, 2.04 the header
// "cabecalho" of version 2.04 and the message, both escaped.
struct TVersao2x {
  // One row per version, holding what differs between the two: the target, the element that
  // carries the message, the schema to validate with and the operations exempt from a check.
  const char* Nome;
  TAlvo Alvo;
  const char* Parte;
  const char* Esquema;
  const char* Cabecalho;  // the header part's text ("": none sent)
  // Services whose message the package does not describe (2.03 signs the query by RPS), and
  // those whose signature covers an RPS signed alone before it joined the message (2.03 signs
  // without Id references): the golden file holds them.
  const char* ForaDoEsquema;
  const char* AssinaturaAvulsa;
};

TEST_F(TSmarAPDTeste, TheAbrasfLayoutsAreGoldenSignedAndValid) {
  // The signed elements are named below as this namespace, a colon and the local name.
  const std::string ns = "http://www.abrasf.org.br/nfse.xsd";
  const TVersao2x versoes[] = {
      {"2.03",
       {TnfseProvedor::proSmarAPD, TVersaoNFSe::ve203, "SmarAPD", "smarapd203", 3550308},
       "xml",
       "abrasf_v2.03/nfse_v2_03.xsd",
       "",
       "por-rps",
       "gerar"},
      {"2.04",
       {TnfseProvedor::proSmarAPD, TVersaoNFSe::ve204, "SmarAPD", "smarapd204", 3550308},
       "nfseDadosMsg",
       "abrasf_v2.04/nfse_v2_04.xsd",
       "<cabecalho versao=\"2.04\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
       "<versaoDados>2.04</versaoDados></cabecalho>",
       "",
       ""},
  };
  // An envelope with an empty body makes each operation end in the same way, with X201, so the
  // test can concentrate on the request.
  const std::string vazia =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/>"
      "</soap:Envelope>";
  for (const TVersao2x& v : versoes) {
    SCOPED_TRACE(v.Nome);
    Preparar(v.Alvo);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    // With the query after cancelling switched off, the cancellation goes out alone and meets the
    // demand for one request per operation.
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    int assinadas = 0;
    for (const teste_provedor::TOp& op : teste_provedor::kOpsAbrasf2) {
      SCOPED_TRACE(op.Nome);
      // Clearing for each operation is what makes the count of one request meaningful; "*" then
      // prepares the same reply for whatever service is called.
      Servidor().Limpar();
      Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(vazia)});
      const TNFSeWebserviceResponse& r = Rodar(op.Nome);
      const auto q = Servidor().Requisicoes();
      ASSERT_EQ(q.size(), 1u) << Erros(r);
      EXPECT_EQ(Erros(r), "X201 WebService retornou um XML vazio.|");
      // The file name joins the target's prefix and the operation, for instance
      // smarapd203-gerar.txt.
      teste_nfse::ConferirGolden(q[0], kGolden + v.Alvo.Arquivos + "-" + op.Nome + ".txt");
      EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "nfseCabecMsg"), v.Cabecalho);
      const std::string m = teste_provedor::Parte(q[0].Corpo, v.Parte);
      // Stops here if the message was not found in its element, since validating or verifying an
      // empty text would say nothing about the request.
      ASSERT_FALSE(m.empty()) << q[0].Corpo;
      if (!teste_provedor::Em(v.ForaDoEsquema, op.Nome))
        EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, kFonte + "/Schemas/NFSe/" + v.Esquema), "");
      // Skips the signature check alone: the golden comparison and the schema validation have
      // already run for this operation.
      if (teste_provedor::Em(v.AssinaturaAvulsa, op.Nome)) continue;
      int n = 0;
      EXPECT_EQ(
          teste_provedor::VerificarAssinaturas(m,
                                               {ns + ":InfDeclaracaoPrestacaoServico",
                                                ns + ":LoteRps", ns + ":InfPedidoCancelamento"},
                                               n),
          "");
      assinadas += n;
    }
    // Not every operation has to carry a signature, so the sum is judged per version: above zero,
    // it proves that some signatures were really verified.
    EXPECT_GT(assinadas, 0);
  }
}

// Versions 2.03 and 2.04 have their classes; a version of no class gets no provider.
TEST(SmarAPDTabela, EachVersionHasItsClass) {
  RegistrarProvedoresSmarAPD();
  TRAZeROVaZ comp;
  comp.SetProvedor(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve203);
  // The cast checks the concrete class, not merely that some provider was created, so exchanging
  // the two registrations would be noticed.
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderSmarAPD203*>(comp.Provider().get()), nullptr);
  comp.SetProvedor(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve204);
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderSmarAPD204*>(comp.Provider().get()), nullptr);
  comp.SetProvedor(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve201);
  EXPECT_EQ(comp.Provider(), nullptr);
}

}  // namespace
