/*
 * Tests the Infisc providers from note to wire and back: the 39-character note key, the XML
 * writers and readers of layouts 1.00 and 1.01, the requests and judged replies, and the ABRASF
 * 2.01 and 2.03 variants. Every route starts with RegistrarProvedoresInfisc, then SetProvedor (or
 * the fixture's Preparar) picks the class by version, and only then are notes made or calls run.
 * One fixture works on XML alone. The other sends to a loopback service, or answers through an
 * OnTransmit hook when just the request or the judgement of a reply matters. Expected bytes live
 * in golden files under testdata, which can be rewritten through an environment variable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/infisc/Infisc.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_proprio::D;
using teste_provedor::TAlvo;

// The four path constants build on one another, and globals of one source file are initialised
// from top to bottom, so this one must stay first.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/infisc/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

// The services table carries no Infisc city and the shared collection no Infisc package: the
// requests are compared with golden files and parsed, not validated against a schema.
const TAlvo kInfisc100{TnfseProvedor::proInfisc, TVersaoNFSe::ve100, "Infisc", "Infisc", 4305108};
const TAlvo kInfisc101{TnfseProvedor::proInfisc, TVersaoNFSe::ve101, "Infisc", "Infisc", 4305108};

// The fixture note as an Infisc note: issuer in RS, model 56, series "a", number 15, cNFSe 7,
// an expense, two instalments, a carrier, an item with ISS withheld by substitution.
void NotaInfisc(TNFSe& n) {
  // PreencherNota fills the whole note first and the lines below overwrite parts of it; called
  // later, it could undo them. It must leave at least two service items, since the second is
  // changed at the end.
  teste_proprio::PreencherNota(n);
  n.Prestador.Endereco.UF = "RS";
  n.Prestador.Endereco.CodigoPais = 1058;
  n.Prestador.Endereco.xPais = "Brasil";
  n.Prestador.Contato.xSite = "www.prestadora.com.br";
  n.Prestador.IdentificacaoPrestador.InscricaoEstadual = "0960000000";
  // Model, series, number and cNFSe are the last four parts of the key: with "RS" and the CNPJ,
  // these values give 43, 11222333000181, 56, 00A, 000000015, 000000007.
  n.ModeloNFSe = "56";
  n.SeriePrestacao = "a";
  n.Numero = "15";
  n.cNFSe = 7;
  n.Servico.MunicipioIncidencia = 4305108;
  n.Servico.CodigoMunicipio = "4305108";
  n.Tomador.Endereco.CodigoPais = 1058;
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = "123456";
  n.Prestador.Contato.Email = "fiscal@prestadora.com.br";
  n.OutrasInformacoes = teste_nfse::kTextoHostil;
  // New() appends the item and returns a reference to it, so the fields are set inside the note's
  // own list.
  TDespesaCollectionItem& d = n.Despesa.New();
  d.nItemDesp = "1";
  d.xDesp = "Frete";
  d.dDesp = TDateTime::EncodeDate(2026, 11, 30);
  d.vDesp = D("12.5");
  // The counter is both the instalment number and the month: 1 falls due on 10 January 2027 and 2
  // on 10 February, each of 218.75. The round trip checks the second one.
  for (int i = 1; i <= 2; ++i) {
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = std::to_string(i);
    p.DataVencimento = TDateTime::EncodeDate(2027, i, 10);
    p.Valor = D("218.75");
  }
  TDadosTransportadora& t = n.Transportadora;
  t.xNomeTrans = "Transportes Rapidos";
  t.xCpfCnpjTrans = "12345678000190";
  t.xInscEstTrans = "1234";
  t.xPlacaTrans = "ABC1D23";
  t.xEndTrans = "Rodovia 101";
  t.cMunTrans = 4305108;
  t.xMunTrans = "Caxias do Sul";
  t.xUFTrans = "RS";
  t.cPaisTrans = 1058;
  t.xPaisTrans = "Brasil";
  t.vTipoFreteTrans = TnfseFrete::tfTomador;
  // Index 1 is the second item. Its figures agree with each other: 0.65% of 400 is the PIS of 2.6,
  // and 2% of 400 is the ISSST of 8. Change a base and its tax together, and then the golden files
  // too.
  TItemServicoCollectionItem& i = n.Servico.ItemServico[1];
  i.ValorIRRF = D("6");
  i.ValorPIS = D("2.6");
  i.ValorBCPIS = D("400");
  i.AliqRetPIS = D("0.65");
  i.ValorISSST = D("8");
  i.AliqISSST = D("2");
  i.BaseCalculo = D("400");
}

// Fixture for writing and reading without any transmission: the notes live in comp, whose provider
// supplies the writer and reader of the chosen version.
class TInfiscEscrita : public ::testing::Test {
 protected:
  // Has to run before SetProvedor, which leaves comp without a provider when the version has no
  // registered class.
  void SetUp() override { RegistrarProvedoresInfisc(); }
  // Gives one fresh fixture note under the given version. The list is emptied on each call, so a
  // reference from an earlier call must not be used after the next one.
  TNotaFiscal& Nota(TVersaoNFSe AVersao) {
    comp.SetProvedor(TnfseProvedor::proInfisc, AVersao);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    NotaInfisc(n.NFSe());
    return n;
  }
  TRAZeROVaZ comp;
};

// The note key over the 27 states, each with its published IBGE code (an outside list, typed
// here), and the width of every part.
TEST(InfiscChave, TheKeyOverTheTwentySevenStates) {
  const std::pair<const char*, int> kIbge[] = {
      {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
      {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
      {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
      {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53},
  };
  for (const auto& [uf, codigo] : kIbge) {
    SCOPED_TRACE(uf);
    const std::optional<std::string> k =
        infisc::ChaveNota(uf, "1.222.333/0001-81", "56", "a", "15", 7);
    // Stops the test here when there is no key, because reading an empty optional is undefined.
    ASSERT_TRUE(k);
    // The CNPJ has 13 digits once its punctuation is gone, so it gets a zero in front to fill 14;
    // series "a" is raised to upper case and padded to "00A". The widths 2 + 14 + 2 + 3 + 9 + 9
    // make the 39 characters checked next.
    EXPECT_EQ(*k,
              std::to_string(codigo) + "01222333000181" + "56" + "00A" + "000000015" + "000000007");
    EXPECT_EQ(k->size(), 39u);
  }
  // Values too long for their part lose their tail, and blanks go before the cut: " ab12 " becomes
  // "ab12", then "AB1", and " 1234567890 " becomes "123456789". Cutting first would leave the
  // blank inside the key. The UF is matched exactly as given, so "rs" yields no key.
  struct {
    const char *Nome, *UF, *Cnpj, *Serie, *Numero;
    int cNFSe;
    const char* Chave;  // empty: none
  } casos[] = {
      {"a longer CNPJ keeps its first 14", "SP", "112223330001810", "1", "1", 1,
       "3511222333000181"
       "56"
       "001"
       "000000001"
       "000000001"},
      {"series and number trimmed and cut", "SP", "11222333000181", " ab12 ", " 1234567890 ", 12,
       "3511222333000181"
       "56"
       "AB1"
       "123456789"
       "000000012"},
      {"a UF in lower case is no state", "rs", "11222333000181", "1", "1", 1, ""},
      {"abroad is no state", "EX", "11222333000181", "1", "1", 1, ""},
      {"no UF", "", "11222333000181", "1", "1", 1, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const std::optional<std::string> k =
        infisc::ChaveNota(c.UF, c.Cnpj, "56", c.Serie, c.Numero, c.cNFSe);
    // An absent key is compared as the empty string, the table's mark for none.
    EXPECT_EQ(k.value_or(""), c.Chave);
  }
}

// The two versions' notes byte for byte.
TEST_F(TInfiscEscrita, TheNotesAreGolden) {
  for (const auto& [versao, arquivo] : {std::pair{TVersaoNFSe::ve100, "Infisc-1.00-nota.xml"},
                                        std::pair{TVersaoNFSe::ve101, "Infisc-1.01-nota.xml"}}) {
    SCOPED_TRACE(arquivo);
    TNotaFiscal& n = Nota(versao);
    const std::string xml = n.GerarXML();
    // With the variable set, even to an empty value, the file is rewritten before the comparison
    // below, which then reads back what was just written and passes. Such a run proves nothing by
    // itself: look at the changed files, then run again without it. The unnamed stream is closed
    // at the end of the statement, so the file is complete when read, and binary mode keeps the
    // line ends as they are.
    if (std::getenv("TESSALY_GRAVAR_GOLDEN"))
      std::ofstream(kGolden + arquivo, std::ios::binary) << xml;
    EXPECT_EQ(xml, teste_rede::LerArquivo(kGolden + arquivo));
    // GerarXML stores the key in the note as it writes, so refNF has its value only after that
    // call.
    EXPECT_EQ(n.NFSe().refNF,
              "431122233300018156"
              "00A"
              "000000015"
              "000000007");
    EXPECT_EQ(n.NFSe().InfID.ID, "15");
  }
}

// Each row changes one thing in a fresh fixture note, writes it and checks chosen elements, then
// the tree itself where a row gives a Conferir. The CPF rows mark the limit: 11 characters are
// written as a CPF, 12 are not.
TEST_F(TInfiscEscrita, WriterEdgeCases) {
  // Captured by reference in the rows below, so it has to be declared before the table and outlive
  // it.
  const std::string t600(600, 'x');
  struct {
    const char* Nome;
    TVersaoNFSe Versao;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // element, text ("-": absent)
    // Receives the infNFSe node; nullptr makes an empty function, which the loop tests for before
    // calling.
    std::function<void(const TZUZaXmlNode&)> Conferir;
  } casos[] = {
      {"a taker's CPF",
       TVersaoNFSe::ve101,
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909"; },
       {{"CPF", "12345678909"}},
       nullptr},
      {"12 characters are a CNPJ",
       TVersaoNFSe::ve101,
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123456789012"; },
       {{"CPF", "-"}},
       nullptr},
      {"an unknown UF: no key, an alert",
       TVersaoNFSe::ve101,
       [](TNFSe& n) { n.Prestador.Endereco.UF = "XX"; },
       {{"refNF", ""}},
       nullptr},
      {"600 characters of remarks in 1.01: three infAdic",
       TVersaoNFSe::ve101,
       [&](TNFSe& n) { n.OutrasInformacoes = t600; },
       {{"Observacoes", "-"}},
       [](const TZUZaXmlNode& inf) {
         // Pieces hold up to 250 characters: 600 gives 250 + 250 + 100. The row after this one
         // takes 500, an exact multiple, which must give two pieces and no empty third.
         const std::vector<proprio::No> a = proprio::Filhos(&inf, "infAdic");
         ASSERT_EQ(a.size(), 3u);
         EXPECT_EQ(a[0]->Content().size(), 250u);
         EXPECT_EQ(a[2]->Content().size(), 100u);
       }},
      {"500 characters: two",
       TVersaoNFSe::ve101,
       [](TNFSe& n) { n.OutrasInformacoes = std::string(500, 'y'); },
       {},
       [](const TZUZaXmlNode& inf) { EXPECT_EQ(proprio::Filhos(&inf, "infAdic").size(), 2u); }},
      {"no remarks: none",
       TVersaoNFSe::ve101,
       [](TNFSe& n) { n.OutrasInformacoes = ""; },
       {{"infAdic", "-"}, {"infAdicLT", "4305108"}},
       nullptr},
      {"600 characters in 1.00: Observacoes with the first 100",
       TVersaoNFSe::ve100,
       [&](TNFSe& n) { n.OutrasInformacoes = t600; },
       {{"xInf", std::string(100, 'x')}, {"infAdic", "-"}},
       nullptr},
      {"not Simples Nacional: no zero ISS",
       TVersaoNFSe::ve101,
       [](TNFSe& n) {
         n.OptanteSimplesNacional = TnfseSimNao::snNao;
         // The second item is removed so that the one left is the item with zero ISS; otherwise a
         // vISS belonging to the other item could be found and the check for its absence would
         // fail.
         n.Servico.ItemServico[0].ValorISS = TDecimal();
         n.Servico.ItemServico.Delete(1);
       },
       {{"vISS", "-"}},
       nullptr},
      {"Simples Nacional: ISS written at zero",
       TVersaoNFSe::ve101,
       [](TNFSe& n) {
         // OptanteSimplesNacional is not set here: the row relies on the value PreencherNota
         // gives, unlike the row above, which turns it off.
         n.Servico.ItemServico[0].ValorISS = TDecimal();
         n.Servico.ItemServico.Delete(1);
       },
       {{"vISS", "0.00"}},
       nullptr},
      {"ISS by substitution: an empty ISS group",
       TVersaoNFSe::ve101,
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao; },
       {{"ISS", ""}},
       nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNotaFiscal& n = Nota(c.Versao);
    c.Mudar(n.NFSe());
    const std::string xml = n.GerarXML();
    for (const auto& [tag, texto] : c.Esperado) {
      // The closing bracket is part of the search, so "infAdic" does not match "<infAdicLT>",
      // which the row without remarks needs: the first must be absent and the second present. For
      // the same reason an element written with attributes is not found, so do not use "-" for
      // one.
      const bool existe = xml.find("<" + tag + ">") != std::string::npos ||
                          xml.find("<" + tag + "/>") != std::string::npos;
      if (texto == "-")
        EXPECT_FALSE(existe) << tag << "\n" << xml;
      else
        EXPECT_EQ(teste_provedor::Parte(xml, tag), texto) << tag;
    }
    // The document must stay in scope while Conferir runs, since the node handed over belongs to
    // its tree. A row with a Conferir needs an infNFSe under the root, because the result of Filho
    // is dereferenced.
    if (c.Conferir) {
      TZUZaXmlDocument d;
      d.LoadFromXml(xml);
      c.Conferir(*proprio::Filho(d.Root(), "infNFSe"));
    }
    // The row is recognised by the words "unknown UF" in its name; renaming it would silently skip
    // the checks on the key and the alert.
    if (std::string(c.Nome).find("unknown UF") != std::string::npos) {
      EXPECT_EQ(n.NFSe().refNF, "");
      // Writing does not fail without a key: refNF stays empty and the alert quotes the bad UF in
      // brackets. The provider turns this into error X130 when sending, see
      // MissingInputsSendNothing.
      EXPECT_NE(n.Alertas().find("UF do prestador inválida [XX]"), std::string::npos)
          << n.Alertas();
    }
  }
  // the withheld item: no vBCISS, an ISSST, and its base still in the ISS group's sum
  TNotaFiscal& n = Nota(TVersaoNFSe::ve101);
  // Owns every node used below; inf and det only point into it.
  TZUZaXmlDocument d;
  d.LoadFromXml(n.GerarXML());
  proprio::No inf = proprio::Filho(d.Root(), "infNFSe");
  const std::vector<proprio::No> det = proprio::Filhos(inf, "det");
  ASSERT_EQ(det.size(), 2u);
  // Filho gives null when there is no such child, which is how the missing element is tested. The
  // 8.00 and the 400.00 that follow are the ValorISSST and BaseCalculo that NotaInfisc gives this
  // item.
  EXPECT_EQ(proprio::Filho(proprio::Filho(det[1], "serv"), "vBCISS"), nullptr);
  EXPECT_EQ(proprio::Texto(proprio::Filho(det[1], "ISSST"), "vISSST"), "8.00");
  EXPECT_EQ(proprio::Texto(proprio::Filho(proprio::Filho(inf, "total"), "ISS"), "vBCISS"),
            "400.00");
}

// Write, then read back, in both versions: every field the note carries is the same.
TEST_F(TInfiscEscrita, WriteThenReadGivesTheSameNote) {
  for (const TVersaoNFSe versao : {TVersaoNFSe::ve100, TVersaoNFSe::ve101}) {
    SCOPED_TRACE(VersaoNFSeToStr(versao));
    TNotaFiscal& n = Nota(versao);
    // With stSubstituicao the 1.01 writer leaves the ISS group empty, as WriterEdgeCases shows,
    // and its figures could not come back. Normal taxation keeps them in the XML to be compared.
    n.NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    const std::string xml = n.GerarXML();
    // The written note n is still used after this, so the list must keep its items in place as it
    // grows. Reading into the same comp also uses the reader of the version that wrote the XML.
    TNotaFiscal& lida = comp.NotasFiscais().New();
    lida.LerXML(xml);
    const TNFSe& a = n.NFSe();
    const TNFSe& l = lida.NFSe();
    // not carried: the RPS, the intermediary, the regime's own value (a code of three), the
    // taker's country and the totals the note does not state
    std::vector<std::string> fora = {"Rps.Numero",
                                     "Rps.Serie",
                                     "Rps.Tipo",
                                     "InfID.ID",
                                     "NaturezaOperacao",
                                     "RegimeEspecialTributacao",
                                     "OptanteSimplesNacional",
                                     "IncentivadorCultural",
                                     "Intermediario.RazaoSocial",
                                     "Intermediario.CpfCnpj",
                                     "Intermediario.InscricaoMunicipal",
                                     "Prestador.TipoLogradouro",
                                     "Tomador.TipoLogradouro",
                                     "Tomador.NomeFantasia",
                                     "Servico.CodigoMunicipio",
                                     "Valores.ValorDeducoes",
                                     "Valores.OutrasRetencoes",
                                     "Valores.OutrosDescontos",
                                     "Valores.BaseCalculo",
                                     "ItemServico"};
    // the issuer's e-mail is 1.01's only
    if (versao == TVersaoNFSe::ve100) fora.push_back("Prestador.Email");
    // Fields not named in fora are compared, and an empty result means no difference. A field that
    // a layout stops carrying has to be added to the list, or the test fails with its name.
    EXPECT_EQ(teste_proprio::Diferencas(a, l, teste_proprio::CamposExceto(fora)), "");
    EXPECT_EQ(l.refNF, a.refNF);
    EXPECT_EQ(l.cNFSe, 7);
    EXPECT_EQ(l.SeriePrestacao, "a");
    EXPECT_EQ(l.ModeloNFSe, "56");
    EXPECT_EQ(l.Servico.MunicipioIncidencia, 4305108);
    // The site, like the issuer's e-mail, comes back in 1.01 and stays empty in 1.00.
    EXPECT_EQ(l.Prestador.Contato.xSite,
              versao == TVersaoNFSe::ve101 ? "www.prestadora.com.br" : "");
    EXPECT_EQ(l.Prestador.IdentificacaoPrestador.InscricaoEstadual, "0960000000");
    EXPECT_EQ(l.Tomador.IdentificacaoTomador.InscricaoEstadual, "123456");
    ASSERT_EQ(l.CondicaoPagamento.Parcelas.Count(), 2);
    // Index 1 is instalment 2, so month 2 of 2027.
    EXPECT_EQ(l.CondicaoPagamento.Parcelas[1].DataVencimento, TDateTime::EncodeDate(2027, 2, 10));
    EXPECT_EQ(l.CondicaoPagamento.Parcelas[1].Valor, D("218.75"));
    // What the two layouts carry differs: 1.01 returns the expense, 1.00 returns none.
    if (versao == TVersaoNFSe::ve101) {
      ASSERT_EQ(l.Despesa.Count(), 1);
      EXPECT_EQ(l.Despesa[0].xDesp, "Frete");
      EXPECT_EQ(l.Despesa[0].dDesp, TDateTime::EncodeDate(2026, 11, 30));
      EXPECT_EQ(l.Despesa[0].vDesp, D("12.5"));
    } else {
      // NaturezaOperacao is left out of the common comparison for both versions, so its return in
      // 1.00 is checked here on its own.
      EXPECT_EQ(l.NaturezaOperacao, a.NaturezaOperacao);
      EXPECT_EQ(l.Despesa.Count(), 0);
    }
    const TDadosTransportadora& t = l.Transportadora;
    EXPECT_EQ(t.xPlacaTrans, "ABC1D23");
    EXPECT_EQ(t.cMunTrans, 4305108);
    EXPECT_EQ(t.xUFTrans, "RS");
    EXPECT_EQ(t.vTipoFreteTrans, TnfseFrete::tfTomador);
    ASSERT_EQ(l.Servico.ItemServico.Count(), 2);
    // The digits tell the notes apart, not the items: i0 is the second item as written, i1 the
    // second item as read.
    const TItemServicoCollectionItem& i0 = a.Servico.ItemServico[1];
    const TItemServicoCollectionItem& i1 = l.Servico.ItemServico[1];
    // the description is read with its code in front; the item code stays beside it
    EXPECT_EQ(i1.Descricao, "0105 - Manutencao");
    EXPECT_EQ(i1.Quantidade, i0.Quantidade);
    EXPECT_EQ(i1.ValorUnitario, i0.ValorUnitario);
    EXPECT_EQ(i1.ValorTotal, i0.ValorTotal);
    EXPECT_EQ(i1.ValorISS, i0.ValorISS);
    EXPECT_EQ(i1.ValorIRRF, D("6"));
    EXPECT_EQ(i1.ValorPIS, D("2.6"));
    EXPECT_EQ(i1.ValorISSST, D("8"));
    EXPECT_EQ(i1.BaseCalculo, D(versao == TVersaoNFSe::ve101 ? "400" : "0"));
  }
}

// Reading: hEmi at fixed positions; regimeTrib 3 and a missing one; a 1.00 note keeps its
// remarks; 1.01's pieces replace them.
TEST_F(TInfiscEscrita, ReaderEdgeCases) {
  // AId is placed inside Id, after the issue date, and AResto after Id. Every sample is therefore
  // note 7 of 1 December 2026, and a row states only what it tests.
  auto nota = [](const std::string& AId, const std::string& AResto) {
    return "<NFS-e><infNFSe versao=\"1.1\"><Id><cNFS-e>7</cNFS-e><dEmi>2026-12-01</dEmi>" + AId +
           "</Id>" + AResto + "</infNFSe></NFS-e>";
  };
  comp.SetProvedor(TnfseProvedor::proInfisc, TVersaoNFSe::ve101);
  // Pieces of infAdic are joined with nothing between them: "a b " and "c" give "a b c", so the
  // blank at the end of a piece has to survive the parse. Their presence drops the text already
  // taken from Observacoes, here "antes".
  struct {
    const char* Nome;
    std::string Xml;
    std::function<void(const TNFSe&)> Conferir;
  } casos[] = {
      {"hour and minute", nota("<hEmi>09:05</hEmi>", ""),
       [](const TNFSe& n) {
         EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDateTime(2026, 12, 1, 9, 5, 0, 0));
         // The sample has no verification code of its own; the 7 is the note's cNFS-e.
         EXPECT_EQ(n.CodigoVerificacao, "7");
       }},
      {"a one-digit hour is no hour", nota("<hEmi>9:05</hEmi>", ""),
       [](const TNFSe& n) {
         // With "9:05" the first two characters are "9:", which is no number, so the hour is 0.
         // The minute starts at the fourth character, here "5", so the time becomes 00:05 and not
         // 09:05, with no error.
         EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDateTime(2026, 12, 1, 0, 5, 0, 0));
       }},
      {"regime 3", nota("", "<prest><regimeTrib>3</regimeTrib></prest>"),
       [](const TNFSe& n) {
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retLucroReal);
       }},
      {"no regime", nota("", "<prest><xNome>P</xNome></prest>"),
       [](const TNFSe& n) {
         // A missing regimeTrib is not left unset: it reads as Simples Nacional.
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retSimplesNacional);
       }},
      {"1.00 remarks stay", nota("", "<Observacoes><xInf>Obs &amp; mais</xInf></Observacoes>"),
       [](const TNFSe& n) { EXPECT_EQ(n.OutrasInformacoes, "Obs & mais"); }},
      {"1.01 pieces joined",
       nota("",
            "<Observacoes><xInf>antes</xInf></Observacoes><infAdic>a b </infAdic>"
            "<infAdic>c</infAdic>"),
       [](const TNFSe& n) { EXPECT_EQ(n.OutrasInformacoes, "a b c"); }},
      {"cancelled", nota("<cancelada>S</cancelada><motCanc>Erro</motCanc>", ""),
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.MotivoCancelamento, "Erro");
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // A new note for each row, so that no value left by the previous one can satisfy a check.
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.LerXML(c.Xml);
    c.Conferir(n.NFSe());
  }
}

// --- provider -------------------------------------------------------------------------------

class TInfiscTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresInfisc();
  }
  // Preparar comes first because it selects the provider: the setting on comp.Provider() below has
  // to reach the object that will send.
  void PrepararInfisc(const TAlvo& AAlvo) {
    Preparar(AAlvo);
    // Given with punctuation on purpose: the messages must carry digits only, which the batch test
    // checks as 11222333000181.
    comp.Configuracoes().Geral().Emitente.CNPJ = "11.222.333/0001-81";
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    // dhTrans is the clock's
    AjustarGolden = [](teste_nfse::TRequisicaoNFSe& g) {
      // The pattern stops at the next tag, so a match never runs past its own element. The golden
      // file holds the three dots in place of the time. Being static, the expression is compiled
      // once.
      static const std::regex kHora("<dhTrans>[^<]*</dhTrans>");
      g.Corpo = std::regex_replace(g.Corpo, kHora, "<dhTrans>...</dhTrans>");
    };
  }
  // Replaces the list with AQuantas fixture notes numbered from 15. The number is set after
  // NotaInfisc, which puts 15 in each; without that, the notes of a batch would all have the same
  // key, as cNFSe is 7 in all of them.
  void NotasInfisc(int AQuantas) {
    comp.NotasFiscais().Clear();
    for (int k = 0; k < AQuantas; ++k) {
      TNotaFiscal& n = comp.NotasFiscais().New();
      NotaInfisc(n.NFSe());
      n.NFSe().Numero = std::to_string(15 + k);
    }
  }
  // The reply stored as "Infisc-" plus the name in the respostas folder, wrapped in a SOAP
  // envelope.
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "Infisc-" + ANome));
  }
  using TProvedorSoapFixture::Resposta;
};

// A batch of two notes: one envioLote with CNPJ (digits), dhTrans and both NFS-e; signed on
// envioLote in 1.01, unsigned in 1.00; golden.
TEST_F(TInfiscTeste, TheBatchIsGoldenInBothVersions) {
  for (const TAlvo* a : {&kInfisc100, &kInfisc101}) {
    // The version is told by address, so the list above must point at the constants themselves and
    // not at copies.
    const bool v101 = a == &kInfisc101;
    SCOPED_TRACE(VersaoNFSeToStr(a->Versao));
    PrepararInfisc(*a);
    // Drops the requests of the previous version, which would otherwise count in the size check
    // below.
    Servidor().Limpar();
    Servidor().Responder("enviarLoteNotasRequest", {R("enviar")});
    NotasInfisc(2);
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = comp.WebService().Emite;
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    // The batch number comes from the reply: 880 takes the place of the "1" passed to Emitir.
    // Situation 100 is also the server's.
    EXPECT_EQ(r.NumeroLote, "880");
    EXPECT_EQ(r.Situacao, "100");
    const auto q = Servidor().Requisicoes("enviarLoteNotasRequest");
    ASSERT_EQ(q.size(), 1u);
    // A copy, because AjustarGolden changes the body. The signature further down is verified on
    // q[0] as it was sent: masking dhTrans there would alter the signed content and break its
    // digest.
    teste_nfse::TRequisicaoNFSe g = q[0];
    AjustarGolden(g);
    teste_nfse::ConferirGolden(g, kGolden + "Infisc-" + VersaoNFSeToStr(a->Versao) + "-lote.txt");
    const std::string m = teste_provedor::Parte(q[0].Corpo, "envioLote");
    TZUZaXmlDocument d;
    d.LoadFromXml(m);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the tag. The attribute is "1.0" in both layouts, although 1.01 has "1.1"
    // as its VersaoDados.
    EXPECT_EQ(m.rfind("<envioLote versao=\"1.0\">", 0), 0u) << m;
    EXPECT_EQ(proprio::Texto(d.Root(), "CNPJ"), "11222333000181");
    const std::vector<proprio::No> notas = proprio::Filhos(d.Root(), "NFS-e");
    ASSERT_EQ(notas.size(), 2u);
    EXPECT_NE(proprio::Filho(notas[1], "infNFSe"), nullptr);
    int assinaturas = 0;
    // An empty result means that no signature failed, which also holds when there is none, as in
    // 1.00. The count is what tells the versions apart: one signature for the whole 1.01 batch,
    // not one for each of its two notes.
    EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {}, assinaturas), "");
    EXPECT_EQ(assinaturas, v101 ? 1 : 0);
  }
}

// The queries and the cancellation, in 1.01: signed and golden.
TEST_F(TInfiscTeste, QueriesAndCancellationAreSignedAndGolden) {
  PrepararInfisc(kInfisc101);
  // Keeps the cancellation to a single request, with no query after it; the size check below
  // expects just one.
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  TWebServices& w = comp.WebService();
  // Starting from an empty list, the single note found at the end can only have been loaded by the
  // range query.
  comp.NotasFiscais().Clear();
  struct {
    const char *Nome, *Operacao, *Resposta, *Raiz;
    std::function<void()> Rodar;
  } casos[] = {
      {"consulta-lote", "obterCriticaLoteRequest", "lote", "pedidoStatusLote",
       [&] { comp.ConsultarLoteRps("", "880"); }},
      {"cancelar", "cancelarNotaFiscalRequest", "cancelar", "pedCancelaNFSe",
       [&] {
         TInfCancelamento c;
         c.ChaveNFSe =
             "4311222333000181560000000001500000000"
             "7";
         // The reason holds markup characters, so the golden file also fixes how they are escaped
         // in the message.
         c.CodCancelamento = "Erro & <emissao>";
         comp.CancelarNFSe(c);
       }},
      {"faixa", "obterLoteNotaFiscalRequest", "faixa", "pedidoLoteNFSe",
       [&] { comp.ConsultarNFSePorFaixa("10", "20"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder(c.Operacao, {R(c.Resposta)});
    c.Rodar();
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    // Compared without masking: these three requests carry no time of sending, so their bytes
    // repeat from run to run.
    teste_nfse::ConferirGolden(q[0], kGolden + "Infisc-1.01-" + c.Nome + ".txt");
    const std::string m = teste_provedor::Parte(q[0].Corpo, c.Raiz);
    int assinaturas = 0;
    EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {}, assinaturas), "");
    EXPECT_EQ(assinaturas, 1);
  }
  // The results are checked after the loop because each operation fills its own response object
  // and the later ones do not overwrite it.
  EXPECT_TRUE(w.ConsultaLoteRps.Sucesso) << Erros(w.ConsultaLoteRps);
  ASSERT_EQ(w.ConsultaLoteRps.Resumos.Count(), 2);
  EXPECT_EQ(w.ConsultaLoteRps.Resumos[1].ChaveDFe, "CHAVE16");
  EXPECT_TRUE(w.ConsultaNFSe.Sucesso) << Erros(w.ConsultaNFSe);
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  EXPECT_EQ(Arquivos("1231-nfse.xml").size(), 1u);  // number and series
  EXPECT_TRUE(w.CancelaNFSe.Sucesso) << Erros(w.CancelaNFSe);
  EXPECT_EQ(w.CancelaNFSe.DescSituacao, "NFS-e Cancelada");
  EXPECT_EQ(w.CancelaNFSe.Protocolo, "PROT9");
}

// The criteria of the note query per version.
TEST_F(TInfiscTeste, TheNoteQueryCriteria) {
  const TDateTime ini = TDateTime::EncodeDate(2026, 11, 1),
                  fim = TDateTime::EncodeDate(2026, 11, 30);
  // In 1.00 the number range gives way to the dates as soon as one end is missing.
  // ConsultarNFSePorFaixa supplies no dates, so both go out as a zero TDateTime, whose day is
  // 1899-12-30.
  struct {
    const char* Nome;
    const TAlvo* Alvo;
    std::function<void()> Rodar;
    const char* Criterios;
  } casos[] = {
      {"1.01 numbers only", &kInfisc101, [&] { comp.ConsultarNFSePorFaixa("10", "20"); },
       "<notaInicial>10</notaInicial><notaFinal>20</notaFinal>"},
      {"1.00 dates only", &kInfisc100, [&] { comp.ConsultarNFSePorPeriodo(ini, fim); },
       "<emissaoInicial>2026-11-01</emissaoInicial><emissaoFinal>2026-11-30</emissaoFinal>"},
      {"1.00 one number missing: the dates, even zero", &kInfisc100,
       [&] { comp.ConsultarNFSePorFaixa("10", ""); },
       "<emissaoInicial>1899-12-30</emissaoInicial><emissaoFinal>1899-12-30</emissaoFinal>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    PrepararInfisc(*c.Alvo);
    teste_proprio::TRespostasDiretas d;
    // An empty reply is enough, as only the request is examined here.
    d.Respostas = {teste_proprio::Envelope("<resPedidoLoteNFSe/>")};
    d.Instalar(comp);
    c.Rodar();
    ASSERT_EQ(d.Enviados.size(), 1u);
    const std::string m = teste_provedor::Parte(d.Enviados[0], "pedidoLoteNFSe");
    TZUZaXmlDocument x;
    x.LoadFromXml(m);
    std::string criterios;
    for (int i = 0; i < x.Root()->Childrens().Count(); ++i) {
      const TZUZaXmlNode& f = x.Root()->Childrens()[i];
      // What is left after the issuer and the signature are the criteria, in document order, so a
      // change of order fails too. Skipping Signature lets signed 1.01 and unsigned 1.00 share one
      // kind of expectation.
      if (f.LocalName() != "CNPJ" && f.LocalName() != "Signature") criterios += f.OuterXml();
    }
    EXPECT_EQ(criterios, c.Criterios);
    // The hook answers from d, which ends with this turn of the loop, so it has to be taken off
    // comp first.
    comp.OnTransmit = nullptr;
  }
}

// The replies: every mot an error without code, the nested mot's text, an empty mot nothing;
// the notes named NFSe are read as NFS-e; no note is "X203".
TEST_F(TInfiscTeste, TheRepliesAreJudged) {
  PrepararInfisc(kInfisc101);
  // The cases common to the providers come first and the Infisc ones are added. After the reply, a
  // row gives the expected success, the error codes and the error texts. A mot has no code, so its
  // code is expected as an empty string.
  std::vector<teste_proprio::TCasoRetorno> emissao = teste_proprio::ComunsDaMoldura();
  emissao.push_back({"two mot: two errors, the batch number kept",
                     teste_proprio::Envelope(
                         "<confirmaLote><cLote>880</cLote><sit>200</sit><motivos><mot>CNPJ "
                         "inválido</mot><mot><mot>Série &amp; número</mot></mot><mot/></motivos>"
                         "</confirmaLote>"),
                     false,
                     {"", ""},
                     {"CNPJ inválido", "Série & número"}});
  emissao.push_back({"no batch number, no message",
                     teste_proprio::Envelope("<confirmaLote/>"),
                     false,
                     {"X201"},
                     {}});
  teste_proprio::ConferirRetornos(comp, emissao, [&]() -> const TNFSeWebserviceResponse& {
    // The note is rebuilt for every case, so that nothing written into it by the previous sending
    // affects the next.
    NotasInfisc(1);
    comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
    return comp.WebService().Emite;
  });

  std::vector<teste_proprio::TCasoRetorno> lote = teste_proprio::ComunsDaMoldura();
  lote.push_back({"NFSe instead of NFS-e",
                  teste_proprio::Envelope("<resultadoLote><cLote>880</cLote><NFSe><chvAcessoNFSe>C1"
                                          "</chvAcessoNFSe><sit>100</sit></NFSe></resultadoLote>"),
                  true,
                  {},
                  {}});
  lote.push_back({"no note",
                  teste_proprio::Envelope("<resultadoLote><cLote>880</cLote></resultadoLote>"),
                  false,
                  {"X203"},
                  {}});
  lote.push_back({"a note's own message",
                  teste_proprio::Envelope("<resultadoLote><NFS-e><chvAcessoNFSe>C1</chvAcessoNFSe>"
                                          "<motivos><mot>Rejeitada</mot></motivos></NFS-e>"
                                          "</resultadoLote>"),
                  false,
                  {""},
                  {"Rejeitada"}});
  teste_proprio::ConferirRetornos(comp, lote, [&]() -> const TNFSeWebserviceResponse& {
    comp.ConsultarLoteRps("", "880");
    return comp.WebService().ConsultaLoteRps;
  });

  // both names present: only the NFS-e ones
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {teste_proprio::Envelope(
      "<resultadoLote><NFS-e><chvAcessoNFSe>A</chvAcessoNFSe></NFS-e><NFSe><chvAcessoNFSe>B"
      "</chvAcessoNFSe></NFSe></resultadoLote>")};
  // Once installed, the hook answers from the current content of d.Respostas, so the cancellation
  // below needs only a new list and no second Instalar.
  d.Instalar(comp);
  comp.ConsultarLoteRps("", "880");
  ASSERT_EQ(comp.WebService().ConsultaLoteRps.Resumos.Count(), 1);
  EXPECT_EQ(comp.WebService().ConsultaLoteRps.Resumos[0].ChaveDFe, "A");
  // a cancellation other than 100 leaves the description alone
  d.Respostas = {teste_proprio::Envelope("<resCancelaNFSe><sit>217</sit></resCancelaNFSe>")};
  TInfCancelamento c;
  // Both the key and the code are needed: without either one the cancellation stops at an error,
  // X118 or X109, and the reply would never be read.
  c.ChaveNFSe = "K";
  c.CodCancelamento = "1";
  comp.CancelarNFSe(c);
  EXPECT_EQ(comp.WebService().CancelaNFSe.Situacao, "217");
  EXPECT_EQ(comp.WebService().CancelaNFSe.DescSituacao, "");
  // d is local to the test while comp belongs to the fixture and lives longer, so the hook is
  // removed before d goes away.
  comp.OnTransmit = nullptr;
}

// Missing inputs and a note without key: the errors, nothing sent.
TEST_F(TInfiscTeste, MissingInputsSendNothing) {
  PrepararInfisc(kInfisc101);
  // No reply is prepared after this: nothing should arrive, and the last line of the test looks
  // for any request that did.
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  // A protocol alone does not identify a batch here; the batch number is the required input.
  comp.ConsultarLoteRps("PROT", "");
  ASSERT_EQ(w.ConsultaLoteRps.Erros.Count(), 1);
  EXPECT_EQ(w.ConsultaLoteRps.Erros[0].Codigo, "X111");
  TInfCancelamento nada;
  comp.CancelarNFSe(nada);
  // Key and code are both missing, yet there is one error: the check stops at the first absent
  // input. With the key filled in, the next call reaches the code's X109, and its count of one
  // shows that the earlier error was cleared.
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X118");
  TInfCancelamento semCodigo;
  semCodigo.ChaveNFSe = "K";
  comp.CancelarNFSe(semCodigo);
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X109");
  NotasInfisc(1);
  // Changed after NotasInfisc, which sets the UF to "RS". The note can still be written, but
  // without a key, so the batch is refused before it is sent.
  comp.NotasFiscais()[0].NFSe().Prestador.Endereco.UF = "XX";
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  ASSERT_EQ(w.Emite.Erros.Count(), 1) << Erros(w.Emite);
  EXPECT_EQ(w.Emite.Erros[0].Codigo, "X130");
  EXPECT_FALSE(w.Emite.Sucesso);
  // This layout has no query by RPS: asking for one throws instead of adding an error to a
  // response.
  EXPECT_THROW(comp.ConsultarNFSePorRps("45", "1", "1"), std::exception);
  // Fails once for each request that reached the service, naming it.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

TEST(InfiscRegistro, EachVersionHasItsClass) {
  RegistrarProvedoresInfisc();
  TRAZeROVaZ comp;
  comp.SetProvedor(TnfseProvedor::proInfisc, TVersaoNFSe::ve100);
  // A plain pointer to an object that comp owns; it is not used after the next SetProvedor, which
  // replaces the provider.
  auto* p = comp.Provider().get();
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderInfisc*>(p), nullptr);
  // The 1.01 class derives from the 1.00 class, so the cast above would succeed for either. Only
  // this negative check shows that 1.00 did not get the derived one.
  EXPECT_EQ(dynamic_cast<TRAVeZAZaProviderInfisc101*>(p), nullptr);
  EXPECT_EQ(p->ConfigWebServices().VersaoDados, "1.00");
  comp.SetProvedor(TnfseProvedor::proInfisc, TVersaoNFSe::ve101);
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderInfisc101*>(comp.Provider().get()), nullptr);
  EXPECT_EQ(comp.Provider()->ConfigWebServices().VersaoDados, "1.1");
  // A version without a class leaves no provider at all; the one set before is not kept.
  comp.SetProvedor(TnfseProvedor::proInfisc, TVersaoNFSe::ve202);
  EXPECT_EQ(comp.Provider(), nullptr);
}

// The mending of the 2.01 replies, case by case: in markup and escaped, every occurrence, and
// a reply without them unchanged.
TEST(InfiscConsertos, TheRepliesAreMendedBeforeParsing) {
  struct TCaso {
    const char* Nome;
    std::string Entrada, Saida;
  };
  // The bad forms are told by what follows them. A Signature tag is rewritten when a closing
  // parenthesis comes right after it, so a real one is left alone. An opening Resposta tag
  // standing directly before the closing Response tag is really the end tag and gets its slash,
  // while the genuine opening tag earlier in the same reply stays as it is.
  const TCaso casos[] = {
      {"assinatura entre parênteses", "<a>x (<Signature>) y <Signature>)</a>",
       "<a>x ([Signature]) y [Signature])</a>"},
      {"assinatura escapada", "<a>&lt;b&gt;(&lt;Signature&gt;)&lt;/b&gt;</a>",
       "<a>&lt;b&gt;([Signature])&lt;/b&gt;</a>"},
      {"fim da resposta da faixa",
       "<ConsultarNfseFaixaResponse><ConsultarNfseFaixaResposta><ListaNfse/>"
       "<ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>",
       "<ConsultarNfseFaixaResponse><ConsultarNfseFaixaResposta><ListaNfse/>"
       "</ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>"},
      {"fim da resposta de tomado",
       "<ConsultarNfseServicoTomadoResponse><ConsultarNfseServicoTomadoResposta>"
       "<ConsultarNfseServicoTomadoResposta></ConsultarNfseServicoTomadoResponse>",
       "<ConsultarNfseServicoTomadoResponse><ConsultarNfseServicoTomadoResposta>"
       "</ConsultarNfseServicoTomadoResposta></ConsultarNfseServicoTomadoResponse>"},
      {"resposta sã", "<ConsultarNfseFaixaResposta><Signature/></ConsultarNfseFaixaResposta>",
       "<ConsultarNfseFaixaResposta><Signature/></ConsultarNfseFaixaResposta>"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(infisc::ConsertarRetorno201(c.Entrada), c.Saida);
  }
}

// ABRASF 2.01 and 2.03: every operation once, byte for byte as its golden file, with the
// version's header as it is, the message as markup and its signatures verified by xmlsec1.
TEST_F(TInfiscTeste, TheAbrasfLayoutsAreGoldenAndSigned) {
  struct TVersao {
    const char* Nome;
    TAlvo Alvo;
    std::string Cabecalho, NameSpace;
  };
  const std::string w = "http://www.abrasf.org.br";
  const TVersao versoes[] = {
      {"2.01",
       {TnfseProvedor::proInfisc, TVersaoNFSe::ve201, "Infisc", "infisc201", 4318705},
       "<cabecalho versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>",
       ""},
      {"2.03",
       {TnfseProvedor::proInfisc, TVersaoNFSe::ve203, "Infisc", "infisc203", 4317400},
       "<cabecalho xmlns=\"" + w + "\" versao=\"2.03\"><versaoDados>2.03</versaoDados></cabecalho>",
       w + ":"},
  };
  // Every operation gets this empty body, so each one ends in the same single X201. That is
  // expected: the requests are under test, not the replies.
  const std::string vazia =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body/>"
      "</soap:Envelope>";
  for (const TVersao& v : versoes) {
    SCOPED_TRACE(v.Nome);
    Preparar(v.Alvo);
    // Set again for each version, since Preparar has just selected another provider.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    int assinadas = 0;
    for (const teste_provedor::TOp& op : teste_provedor::kOpsAbrasf2) {
      SCOPED_TRACE(op.Nome);
      Servidor().Limpar();
      // The asterisk answers whatever operation is called, so the loop needs no service names.
      Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(vazia)});
      const TNFSeWebserviceResponse& r = Rodar(op.Nome);
      const auto q = Servidor().Requisicoes();
      ASSERT_EQ(q.size(), 1u) << Erros(r);
      EXPECT_EQ(Erros(r), "X201 WebService retornou um XML vazio.|");
      teste_nfse::ConferirGolden(q[0], kGolden + v.Alvo.Arquivos + "-" + op.Nome + ".txt");
      EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "nfseCabecMsg"),
                "<nfseCabecMsg>" + v.Cabecalho + "</nfseCabecMsg>");
      // the message as it went, without its part's tags
      std::string m = teste_provedor::Parte(q[0].Corpo, "nfseDadosMsg");
      // The opening tag takes 14 characters and the closing one 15, hence 29. The size is
      // unsigned, so a shorter text would make the subtraction below wrap to a huge length; this
      // check comes first for that reason.
      ASSERT_GT(m.size(), 29u);
      m = m.substr(14, m.size() - 29);
      ASSERT_FALSE(m.empty()) << q[0].Corpo;
      int n = 0;
      std::vector<std::string> nos;
      // One list of signed elements serves all the operations, whichever of them a given message
      // contains.
      for (const char* e : {"InfDeclaracaoPrestacaoServico", "LoteRps", "InfPedidoCancelamento",
                            "Pedido", "Prestador"})
        nos.push_back(v.NameSpace + e);
      EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, nos, n), "");
      assinadas += n;
    }
    // Verification also gives an empty result for a message without signatures, so this total
    // guards against a version in which nothing was signed.
    EXPECT_GT(assinadas, 0);
  }
}

// Versions 2.01 and 2.03 have their classes; a version of no class gets no provider.
TEST(InfiscTabela, EachVersionHasItsClass) {
  RegistrarProvedoresInfisc();
  TRAZeROVaZ comp;
  comp.SetProvedor(TnfseProvedor::proInfisc, TVersaoNFSe::ve201);
  // The 2.01 and 2.03 classes do not derive from each other, so one positive cast for each is
  // enough to tell them apart.
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderInfisc201*>(comp.Provider().get()), nullptr);
  comp.SetProvedor(TnfseProvedor::proInfisc, TVersaoNFSe::ve203);
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderInfisc203*>(comp.Provider().get()), nullptr);
  // 2.02 lies between two registered versions and still gets none: the match is exact, with no
  // fall back to a neighbour.
  comp.SetProvedor(TnfseProvedor::proInfisc, TVersaoNFSe::ve202);
  EXPECT_EQ(comp.Provider(), nullptr);
}

}  // namespace
