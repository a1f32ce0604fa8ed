/*
 * Tests the Conam record in both directions: what the writer produces from a note, and what the
 * component reads from a record or from an issued note. The writer tests fill a note with
 * Preencher, change one aspect and look at the elements of the resulting document. The reading
 * tests build their XML with Reg20, which starts from a complete issued note and replaces or adds
 * fields, and load it through LerXML. One test joins both halves by writing a note and reading it
 * back. The last one checks the date parser by itself, without the component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/conam/Conam.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_proprio::D;

// An element's children, one "name=text" line each, groups by name with their children indented.
std::string Arvore(const TZUZaXmlNode* ANo, const std::string& AMargem = "") {
  // The lines follow document order, so comparing the whole text checks order and nesting as well
  // as values. An element without children gives a line even when empty, as in "DiscrDed="; for
  // one with children only the name is shown.
  std::string r;
  for (int i = 0; i < ANo->Childrens().Count(); ++i) {
    const TZUZaXmlNode& f = ANo->Childrens()[i];
    if (f.Childrens().Count() > 0)
      r += AMargem + f.LocalName() + "\n" + Arvore(&f, AMargem + "  ");
    else
      r += AMargem + f.LocalName() + "=" + f.Content() + "\n";
  }
  return r;
}

// The text of one element of the record ("-" when it is not there).
std::string Elemento(const TZUZaXmlNode* ARaiz, const std::string& ANome) {
  // The "-" keeps a missing element apart from one written empty, which gives "". The edge cases
  // rely on that difference: a consumer's Telefone is there but empty, while Email3 may be absent.
  proprio::No f = proprio::Filho(ARaiz, ANome);
  return f ? f->Content() : "-";
}

// Each test gets its own component, set to Conam's version 1.00, so notes added in one test are
// not seen by another.
class TConamEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before the choice of provider, which needs Conam to be known. The
    // assertion below is fatal: if no provider results, the test body does not run and cannot work
    // with a null one.
    RegistrarProvedorConam();
    comp.SetProvedor(TnfseProvedor::proConam, TVersaoNFSe::ve100);
    ASSERT_NE(comp.Provider(), nullptr);
  }
  // The fixture's note as Conam sends it: dated, described, its place of service the
  // provider's, two copies by e-mail and two federal rates.
  static void Preencher(TNFSe& n) {
    // The common note comes first, since the lines after it overwrite or extend what it sets. The
    // edge cases count on the two rates and two addresses given here.
    teste_proprio::PreencherNota(n);
    // The record's DtEmi comes from the date of the RPS, not from that of the note, so it has to
    // be filled for the record to carry a date.
    n.DataEmissaoRps = n.DataEmissao;
    // The hostile text checks that special characters survive in the XML; the ";" after it checks
    // the conversion into the line break sequence.
    n.Servico.Discriminacao = std::string(teste_nfse::kTextoHostil) + ";linha 2";
    n.Servico.Valores.Aliquota = D("5");
    n.Servico.Valores.AliquotaPis = D("0.65");
    n.Servico.Valores.AliquotaCofins = D("3");
    n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
    n.email.New().emailCC = "a@cliente.com.br";
    n.email.New().emailCC = "b@cliente.com.br";
  }
  // The writer takes shared ownership of the provider; the configuration it reads, such as the
  // line break, comes through it.
  std::shared_ptr<IRAZeROVaZProvider> Provedor() { return comp.Provider(); }
  TRAZeROVaZ comp;
};

// Compares the complete record, so a field added, dropped or moved in the writer has to be changed
// here too.
TEST_F(TConamEscrita, TheRecordCarriesEveryFieldInItsOrder) {
  TNFSe n;
  Preencher(n);
  TNFSeW_Conam w(Provedor(), n);
  ASSERT_TRUE(w.GerarXml());
  const std::string hostil = teste_nfse::kTextoHostil;
  EXPECT_EQ(w.Document().Root()->LocalName(), "Reg20Item");
  // The amounts show that the writer copies and does not calculate: 5% of the base of 490,00 would
  // be 24,50, yet VlIss is the note's own 25,00. The ";" of the description comes out as two
  // backslashes, which the C++ literal shows as four.
  EXPECT_EQ(Arvore(w.Document().Root()),
            "TipoNFS=RPS\nNumRps=123\nSerRps=A1\nDtEmi=01/12/2026\nRetFonte=NAO\nCodSrv=105\n"
            "DiscrSrv=" +
                hostil +
                "\\\\linha 2\nVlNFS=500,00\nVlDed=10,00\nDiscrDed=\nVlBasCalc=490,00\n"
                "AlqIss=5,00\nVlIss=25,00\nVlIssRet=0,00\nCpfCnpTom=44555666000199\nRazSocTom=" +
                hostil +
                "\nTipoLogtom=Avenida\nLogTom=Brasil\nNumEndTom=2000\nComplEndTom=\n"
                "BairroTom=Industrial\nMunTom=GUAJARA-MIRIM\nSiglaUFTom=RO\nCepTom=76850000\n"
                "Telefone=35411234\nInscricaoMunicipal=998877\nTipoLogLocPre=Rua\n"
                "LogLocPre=das Palmeiras\nNumEndLocPre=10\nComplEndLocPre=Sala 2\n"
                "BairroLocPre=Centro\nMunLocPre=PORTO VELHO\nSiglaUFLocpre=RO\n"
                "CepLocPre=76801000\nEmail1=compras@cliente.com.br\nEmail2=a@cliente.com.br\n"
                "Email3=b@cliente.com.br\nReg30\n  Reg30Item\n    TributoSigla=PIS\n"
                "    TributoAliquota=0,65\n    TributoValor=3,25\n  Reg30Item\n"
                "    TributoSigla=COFINS\n    TributoAliquota=3,00\n    TributoValor=15,00\n");
  EXPECT_EQ(w.QtdReg30, 2);
  // The sum of the two TributoValor above: 3.25 + 15.00 = 18.25.
  EXPECT_EQ(w.ValReg30, D("18.25"));
  // the empty deduction reason and the taker's empty complement: written, and reported
  EXPECT_EQ(w.ListaDeAlertas,
            (std::vector<std::string>{"TAG:<DiscrDed> ID:/DiscrDed() - Nenhum valor informado.",
                                      "TAG:<ComplEndTom> ID:/ComplEndTom() - Nenhum valor "
                                      "informado."}));
}

TEST_F(TConamEscrita, WriterEdgeCases) {
  // Each case alters the filled note and names just the elements it affects. QtdReg30 is 2
  // wherever the case leaves the PIS and COFINS rates of Preencher alone.
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // element, text ("-": absent)
    int QtdReg30;
  } casos[] = {
      {"a conjugated note is RPC",
       [](TNFSe& n) { n.IdentificacaoRps.Tipo = TTipoRPS::trNFConjugada; },
       {{"TipoNFS", "RPC"}},
       2},
      {"no series: 001", [](TNFSe& n) { n.IdentificacaoRps.Serie = ""; }, {{"SerRps", "001"}}, 2},
      {"a consumer is placed where the provider is",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = " CONSUMIDOR "; },
       {{"CpfCnpTom", "CONSUMIDOR"},
        {"MunTom", "PORTO VELHO"},
        {"SiglaUFTom", "RO"},
        {"CepTom", "00000000"},
        {"Telefone", ""},
        {"InscricaoMunicipal", ""}},
       2},
      {"a foreign taker keeps the telephone",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "EXTERIOR"; },
       {{"CpfCnpTom", "EXTERIOR"},
        {"MunTom", "EXTERIOR"},
        {"SiglaUFTom", "EX"},
        {"CepTom", "00000000"},
        {"Telefone", "35411234"},
        {"InscricaoMunicipal", ""}},
       2},
      {"a CNPJ with punctuation: its digits",
       [](TNFSe& n) {
         // Document and postcode are both given with punctuation, as both are reduced to digits:
         // "76850-000" becomes "76850000".
         n.Tomador.IdentificacaoTomador.CpfCnpj = "44.555.666/0001-99";
         n.Tomador.Endereco.CEP = "76850-000";
       },
       {{"CpfCnpTom", "44555666000199"}, {"CepTom", "76850000"}},
       2},
      {"a mobile number with area code: the last eight digits",
       [](TNFSe& n) { n.Tomador.Contato.Telefone = "(11) 98765-4321"; },
       {{"Telefone", "87654321"}},
       2},
      {"a short number whole",
       [](TNFSe& n) { n.Tomador.Contato.Telefone = "3541-123"; },
       {{"Telefone", "3541123"}},
       2},
      {"an apostrophe in the city",
       [](TNFSe& n) { n.Tomador.Endereco.xMunicipio = "Santa Barbara d'Oeste"; },
       {{"MunTom", "SANTA BARBARA D OESTE"}},
       2},
      {"no federal rate: no Reg30",
       [](TNFSe& n) {
         // With these two cleared no tax has a rate left, so the group itself has to be absent,
         // not present and empty.
         n.Servico.Valores.AliquotaPis = TDecimal();
         n.Servico.Valores.AliquotaCofins = TDecimal();
       },
       {{"Reg30", "-"}},
       0},
      {"every federal rate: five items",
       [](TNFSe& n) {
         // Three rates on top of PIS and COFINS make five items. No element is listed for this
         // case; the count and the number of Reg30Item elements are checked in the loop.
         n.Servico.Valores.AliquotaCsll = D("1");
         n.Servico.Valores.AliquotaInss = D("1.1");
         n.Servico.Valores.AliquotaIr = D("1.5");
       },
       {},
       5},
      {"the service where the taker is: no place of service",
       [](TNFSe& n) {
         // The place of service is written only for llpPrestador. Three of its elements stand for
         // the whole group, which is appended by one call or not at all.
         n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
       },
       {{"TipoLogLocPre", "-"}, {"LogLocPre", "-"}, {"CepLocPre", "-"}},
       2},
      {"withheld",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {{"RetFonte", "SIM"}},
       2},
      {"one copy by e-mail",
       [](TNFSe& n) { n.email.Delete(1); },
       {{"Email2", "a@cliente.com.br"}, {"Email3", "-"}},
       2},
      {"no copy by e-mail",
       [](TNFSe& n) { n.email.Clear(); },
       {{"Email2", "-"}, {"Email3", "-"}},
       2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFSe n;
    // A fresh note for each case, filled before the change is applied: in the other order
    // Preencher would overwrite the change, and with a shared note the changes would pile up.
    Preencher(n);
    c.Mudar(n);
    TNFSeW_Conam w(Provedor(), n);
    ASSERT_TRUE(w.GerarXml());
    for (const auto& [tag, texto] : c.Esperado)
      EXPECT_EQ(Elemento(w.Document().Root(), tag), texto) << tag;
    EXPECT_EQ(w.QtdReg30, c.QtdReg30);
    // Checks the writer's counter against the elements really in the document. In the case without
    // rates there is no Reg30, and the lookup through the missing group has to give an empty list,
    // matching the 0.
    EXPECT_EQ(proprio::Filhos(proprio::Filho(w.Document().Root(), "Reg30"), "Reg30Item").size(),
              static_cast<size_t>(c.QtdReg30));
  }
}

// Write, then read back: every field the record carries is the same.
TEST_F(TConamEscrita, WriteThenReadGivesTheSameNote) {
  // This reference is used again after two more notes have been added to the same collection, so
  // the collection must not move its notes when it grows.
  TNotaFiscal& n = comp.NotasFiscais().New();
  Preencher(n.NFSe());
  TValores& v = n.NFSe().Servico.Valores;
  // The remaining taxes, the withheld amount and the deduction reason get values of their own, so
  // that a field lost in writing or reading shows up as a difference instead of matching an empty
  // default.
  v.AliquotaCsll = D("1");
  v.AliquotaInss = D("1.1");
  v.AliquotaIr = D("1.5");
  v.ValorIssRetido = D("2.5");
  v.JustificativaDeducao = "Material";
  // Both dates are set to the same day at midnight. The record has one date without a time, DtEmi,
  // so a time of day or two different days could not come back equal.
  n.NFSe().DataEmissao = n.NFSe().DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
  const std::string xml = n.GerarXML();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  ASSERT_TRUE(lida.LerXML(xml));
  const TNFSe& l = lida.NFSe();
  // what the record does not carry (the issuer and the regime go in the batch, once; the
  // provider's address only as the place of service), the city names it writes in upper case,
  // the telephone it cuts to eight digits, and the service lines, which it has not
  EXPECT_EQ(
      teste_proprio::Diferencas(n.NFSe(), l,
                                teste_proprio::CamposExceto({"InfID.ID",
                                                             "NaturezaOperacao",
                                                             "RegimeEspecialTributacao",
                                                             "OptanteSimplesNacional",
                                                             "OutrasInformacoes",
                                                             "Servico.CodigoMunicipio",
                                                             "Intermediario.RazaoSocial",
                                                             "Intermediario.CpfCnpj",
                                                             "Intermediario.InscricaoMunicipal",
                                                             "Prestador.CpfCnpj",
                                                             "Prestador.InscricaoMunicipal",
                                                             "Prestador.RazaoSocial",
                                                             "Prestador.NomeFantasia",
                                                             "Prestador.CodigoMunicipio",
                                                             "Prestador.xMunicipio",
                                                             "Prestador.Telefone",
                                                             "Prestador.Email",
                                                             "Tomador.NomeFantasia",
                                                             "Tomador.CodigoMunicipio",
                                                             "Tomador.xMunicipio",
                                                             "Tomador.Telefone",
                                                             "Valores.OutrasRetencoes",
                                                             "Valores.ValorLiquidoNfse",
                                                             "Valores.OutrosDescontos",
                                                             "ItemServico"})),
      "");
  // From here on, fields left out of the comparison above, or changed on the way, are checked one
  // by one. The single DtEmi also fills Competencia.
  EXPECT_EQ(l.DataEmissaoRps.IsoDateTime(), "2026-12-01T00:00:00");
  EXPECT_EQ(l.Competencia.IsoDateTime(), "2026-12-01T00:00:00");
  EXPECT_EQ(l.Tomador.Endereco.xMunicipio, "GUAJARA-MIRIM");
  // Known only because this note has its place of service at the provider; the name comes from
  // MunLocPre, hence the upper case.
  EXPECT_EQ(l.Prestador.Endereco.xMunicipio, "PORTO VELHO");
  EXPECT_EQ(l.Tomador.Contato.Telefone, "35411234");
  // The record has no field saying where the service took place: the reader concludes it from the
  // presence of the place of service elements.
  EXPECT_EQ(l.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpPrestador);
  // The line break is not turned back into ";": the two backslashes stay in the text that was
  // read, so this field differs from the note that was written.
  EXPECT_EQ(l.Servico.Discriminacao, std::string(teste_nfse::kTextoHostil) + "\\\\linha 2");
  EXPECT_EQ(l.Servico.Valores.JustificativaDeducao, "Material");
  EXPECT_EQ(l.Servico.Valores.Aliquota, D("5"));
  // Goes through pairs of a member pointer and the expected rate, so that each of the five taxes
  // is seen to land in its own field and none is swapped with another.
  for (const auto& [a, b] : {std::pair{&TValores::AliquotaPis, "0.65"},
                             {&TValores::AliquotaCofins, "3"},
                             {&TValores::AliquotaCsll, "1"},
                             {&TValores::AliquotaInss, "1.1"},
                             {&TValores::AliquotaIr, "1.5"}})
    EXPECT_EQ(l.Servico.Valores.*a, D(b));
  ASSERT_EQ(l.email.Count(), 2);
  EXPECT_EQ(l.email[0].emailCC, "a@cliente.com.br");
  EXPECT_EQ(l.email[1].emailCC, "b@cliente.com.br");
  EXPECT_EQ(lida.NFSe().SituacaoNfse, TStatusNFSe::snNormal);

  // the other forms come back as they went
  n.NFSe().IdentificacaoRps.Tipo = TTipoRPS::trNFConjugada;
  // Turns the place of service away from the provider, so the second record has none of those
  // elements and the reader has to manage without them.
  n.NFSe().LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
  n.NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  TNotaFiscal& outra = comp.NotasFiscais().New();
  ASSERT_TRUE(outra.LerXML(n.GerarXML()));
  // "RPC" is not read back as the conjugated type but as trNone. Writing such a note again still
  // gives "RPC", since only trRPS is written as "RPS".
  EXPECT_EQ(outra.NFSe().IdentificacaoRps.Tipo, TTipoRPS::trNone);
  EXPECT_EQ(outra.NFSe().LogradouLocalPrestacaoServico,
            TLogradouroLocalPrestacaoServico::llpTomador);
  // Without the place of service elements nothing in the record fills the provider's address, so
  // it stays empty.
  EXPECT_EQ(outra.NFSe().Prestador.Endereco.Endereco, "");
  EXPECT_EQ(outra.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
}

// --- the issued note ---------------------------------------------------------------------------

// A Reg20 of the batch query with the fields given (name, text) after the usual ones.
std::string Reg20(const std::vector<std::pair<std::string, std::string>>& ACampos) {
  // The defaults describe a normal, unwithheld note of 1000,00 at 5,00 percent, with 50,00 of tax.
  // Amounts such as ",00" have no digit before the comma, so the reader has to take that form as
  // zero.
  std::vector<std::pair<std::string, std::string>> campos = {
      {"NumNf", "77"},
      {"SerNf", "E"},
      {"CodVernf", "AB12"},
      {"SitNf", "1"},
      {"DtEmiNf", "05/03/2026"},
      {"DtHrGerNf", "05/03/2026 10:11:12"},
      {"DtEmiRps", "04/03/2026"},
      {"NumRps", "45"},
      {"SerRps", "1"},
      {"TipoTribPre", "SN"},
      {"DtAdeSN", "01/01/2020"},
      {"RazSocPre", "Prestadora &amp; Cia"},
      {"CpfCnpjPre", "11222333000181"},
      {"IEPr", "ISENTO"},
      {"CodCadBic", "12345"},
      {"LogPre", "Rua A"},
      {"MunPre", "BEBEDOURO"},
      {"SiglaUFPre", "SP"},
      {"CodSrv", "1.05"},
      {"DiscrSrv", "Sistemas"},
      {"VlNFS", "1000,00"},
      {"VlIssRet", ",00"},
      {"VlBasCalc", "1000,00"},
      {"AlqIss", "5,00"},
      {"VlIss", "50,00"},
      {"VlDed", ",00"},
      {"RazSocTom", "Cliente"},
      {"CpfCnpjTom", "44555666000199"},
      {"MunTom", "BEBEDOURO"},
  };
  std::string r = "<Reg20><Reg20Item>";
  // A field that is among the defaults is replaced where it stands, so {"SitNf", "2"} does not
  // give two SitNf elements. If a name is passed twice, the last value counts.
  for (const auto& c : ACampos)
    for (auto& x : campos)
      if (x.first == c.first) x.second = c.second;
  // Names and values are joined as they are, without escaping. Callers therefore escape special
  // characters themselves, as in "&amp;", and may pass child elements as a value, as is done with
  // Reg30.
  for (const auto& [k, v] : campos) r += "<" + k + ">" + v + "</" + k + ">";
  // Fields unknown to the defaults, such as MotivoCncNf or DtEmi, are appended at the end, in the
  // order given.
  for (const auto& c : ACampos) {
    bool havia = false;
    for (const auto& x : campos) havia = havia || x.first == c.first;
    if (!havia) r += "<" + c.first + ">" + c.second + "</" + c.first + ">";
  }
  return r + "</Reg20Item></Reg20>";
}

TEST_F(TConamEscrita, TheIssuedNoteIsRead) {
  TNotaFiscal& nota = comp.NotasFiscais().New();
  // Two tax items whose abbreviations differ only in case: "IR" with 1,50 and "ir" with 9,00. Were
  // the comparison to ignore case, the second would replace the first.
  ASSERT_TRUE(nota.LerXML(Reg20({{"Reg30",
                                  "<Reg30Item><TributoSigla>IR</TributoSigla>"
                                  "<TributoAliquota>1,50</TributoAliquota><TributoValor>"
                                  "15,00</TributoValor></Reg30Item><Reg30Item>"
                                  "<TributoSigla>ir</TributoSigla><TributoAliquota>9,00"
                                  "</TributoAliquota></Reg30Item>"}})));
  const TNFSe& n = nota.NFSe();
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.SeriePrestacao, "E");
  EXPECT_EQ(n.CodigoVerificacao, "AB12");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
  // With no DtEmi in the record, DtEmiNf gives the issue date, and the Competencia as well. The
  // RPS keeps its own date, a day earlier.
  EXPECT_EQ(n.DataEmissao.IsoDateTime(), "2026-03-05T00:00:00");
  EXPECT_EQ(n.Competencia.IsoDateTime(), "2026-03-05T00:00:00");
  EXPECT_EQ(n.DataEmissaoRps.IsoDateTime(), "2026-03-04T00:00:00");
  EXPECT_EQ(n.dhRecebimento.IsoDateTime(), "2026-03-05T10:11:12");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "45");
  // The number of the RPS followed by its series: "45" and "1" give "451".
  EXPECT_EQ(n.InfID.ID, "451");
  EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim);
  EXPECT_EQ(n.DataOptanteSimplesNacional.IsoDateTime(), "2020-01-01T00:00:00");
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestadora & Cia");
  // The provider's municipal registration comes from CodCadBic.
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoEstadual, "ISENTO");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "44555666000199");
  EXPECT_EQ(n.Servico.ItemListaServico, "1.05");
  // The record carries only the service code 1.05, so the description has to be filled in by the
  // reader.
  EXPECT_FALSE(n.Servico.xItemListaServico.empty());
  EXPECT_EQ(n.Servico.Valores.ValorServicos, D("1000"));
  // Nothing in this record says outright whether tax was withheld; a VlIssRet of ",00" counts as
  // not withheld.
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(n.Servico.Valores.ValorIss, D("50"));
  // the exact abbreviation only
  EXPECT_EQ(n.Servico.Valores.AliquotaIr, D("1.5"));
  // The "ir" item has no TributoValor, so 15 shows that it did not clear the amount either.
  EXPECT_EQ(n.Servico.Valores.ValorIr, D("15"));
}

TEST_F(TConamEscrita, IssuedNoteCases) {
  struct {
    const char* Nome;
    std::vector<std::pair<std::string, std::string>> Campos;
    std::function<void(const TNFSe&)> Conferir;
  } casos[] = {
      {"withheld: the net value",
       {{"VlNFS", "1000,00"}, {"VlIssRet", "50,00"}},
       [](const TNFSe& n) {
         // The withheld tax is taken off the amount of the services: 1000 - 50 = 950. Both the net
         // value of the note and ValorServicos hold the result, so the gross amount is in neither
         // of them.
         EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse, D("950"));
         EXPECT_EQ(n.Servico.Valores.ValorServicos, D("950"));
         EXPECT_EQ(n.Servico.Valores.ValorIssRetido, D("50"));
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         // On a withheld note the service's own ValorIss is zero, while the 50 of VlIss is kept in
         // ValoresNfse and the withheld amount in ValorIssRetido.
         EXPECT_EQ(n.Servico.Valores.ValorIss, D("0"));
         EXPECT_EQ(n.ValoresNfse.ValorIss, D("50"));
       }},
      {"cancelled",
       {{"SitNf", "2"}, {"MotivoCncNf", "Erro"}},
       [](const TNFSe& n) {
         // Only "2" is tested as cancelled; the next case shows that an unfamiliar code such as
         // "3" leaves the note normal.
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.MotivoCancelamento, "Erro");
       }},
      {"another situation is normal",
       {{"SitNf", "3"}},
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal); }},
      {"DtEmi before DtEmiNf",
       {{"DtEmi", "06/03/2026"}},
       [](const TNFSe& n) { EXPECT_EQ(n.DataEmissao.IsoDateTime(), "2026-03-06T00:00:00"); }},
      {"no Simples Nacional, a blank date",
       {{"TipoTribPre", "NT"}, {"DtAdeSN", "/  /"}},
       [](const TNFSe& n) {
         // The date "/  /", separators without digits, counts as no date and raises no error,
         // unlike the malformed dates refused in UnreadableDatesAreRefused.
         EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
         EXPECT_TRUE(n.DataOptanteSimplesNacional.IsZero());
       }},
      {"an amount with a point",
       {{"VlNFS", "1234.50"}},
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.ValorServicos, D("1234.5")); }},
      {"the amounts without digits before the comma",
       {{"VlNFS", ",50"}, {"VlIss", ",03"}},
       [](const TNFSe& n) {
         // ",50" is half a unit and ",03" three hundredths: the missing integer part is read as
         // zero and the leading zero of the decimals keeps its weight.
         EXPECT_EQ(n.Servico.Valores.ValorServicos, D("0.5"));
         EXPECT_EQ(n.Servico.Valores.ValorIss, D("0.03"));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case reads into a new note, so no value of an earlier case can make a later one pass.
    TNotaFiscal& nota = comp.NotasFiscais().New();
    ASSERT_TRUE(nota.LerXML(Reg20(c.Campos)));
    c.Conferir(nota.NFSe());
  }
}

// A date that is no "dd/mm/yyyy", or a note without the date of its RPS, is refused with the
// element's name; a receipt time that cannot be read is the time of reading.
TEST_F(TConamEscrita, UnreadableDatesAreRefused) {
  // One row for each kind of refusal: a required date left empty, another notation, day and month
  // without leading zero, and a well-formed date that is not in the calendar. The message has to
  // name the element and quote the value.
  const struct {
    const char *Campo, *Valor, *Erro;
  } casos[] = {
      {"DtEmiRps", "", "Data de emissão do RPS não informada (DtEmiRps)."},
      {"DtEmiRps", "2026-03-04", "Data inválida em DtEmiRps: \"2026-03-04\""},
      {"DtEmiNf", "5/3/2026", "Data inválida em DtEmiNf: \"5/3/2026\""},
      {"DtAdeSN", "31/02/2020", "Data inválida em DtAdeSN: \"31/02/2020\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Campo) + " " + c.Valor);
    TNotaFiscal& nota = comp.NotasFiscais().New();
    try {
      nota.LerXML(Reg20({{c.Campo, c.Valor}}));
      // Reached only when the reading raised nothing. It records the failure without leaving the
      // loop, so the remaining rows are still tried.
      ADD_FAILURE() << "lida";
    } catch (const std::exception& e) {
      // The expected text is searched for within the message, so whatever surrounds it may differ.
      EXPECT_NE(std::string(e.what()).find(c.Erro), std::string::npos) << e.what();
    }
  }
  // The moment of reading cannot be predicted exactly, so the test asks only for a time later than
  // two days ago. A receipt time left empty would fail.
  const TDateTime antes = TDateTime::Now().AddDays(-2);
  TNotaFiscal& nota = comp.NotasFiscais().New();
  ASSERT_TRUE(nota.LerXML(Reg20({{"DtHrGerNf", "ontem"}})));
  EXPECT_GT(nota.NFSe().dhRecebimento, antes);
}

// The document element decides: a record whose description names the note's element is an RPS.
TEST_F(TConamEscrita, TheDocumentElementDecidesRpsOrNote) {
  TNotaFiscal& rps = comp.NotasFiscais().New();
  // Both element names occur in the description, one of them as escaped markup. A search through
  // the raw text would take this for an issued note; here the root Reg20Item makes it an RPS, and
  // so Numero stays empty.
  ASSERT_TRUE(
      rps.LerXML("<Reg20Item><NumRps>9</NumRps><DiscrSrv>o &lt;Reg20Item&gt; de"
                 " CompNfse</DiscrSrv><DtEmi>02/03/2026</DtEmi></Reg20Item>"));
  EXPECT_EQ(rps.NFSe().IdentificacaoRps.Numero, "9");
  EXPECT_EQ(rps.NFSe().Servico.Discriminacao, "o <Reg20Item> de CompNfse");
  EXPECT_EQ(rps.NFSe().Numero, "");
  TNotaFiscal& nota = comp.NotasFiscais().New();
  // A note may also come as CompNfse under another root. The date of the RPS is included because
  // an issued note without it is refused.
  ASSERT_TRUE(
      nota.LerXML("<Nota><CompNfse><NumNf>8</NumNf><DtEmiRps>02/03/2026</DtEmiRps>"
                  "</CompNfse></Nota>"));
  EXPECT_EQ(nota.NFSe().Numero, "8");
  TNotaFiscal& vazia = comp.NotasFiscais().New();
  // A batch element with no note inside is accepted and leaves the note empty; the required RPS
  // date is not asked for when there is no record.
  ASSERT_TRUE(vazia.LerXML("<Reg20/>"));
  EXPECT_EQ(vazia.NFSe().Numero, "");
}

// The second argument is the element name used in the error message. Blanks around the date are
// ignored, the time and its seconds may be missing, and an empty text gives a zero date instead of
// an error.
TEST(ConamDatas, DatesAreReadInTheirOwnFormat) {
  EXPECT_EQ(conam::LerData("02/12/2026", "X").IsoDateTime(), "2026-12-02T00:00:00");
  EXPECT_EQ(conam::LerData(" 02/12/2026 10:05:09 ", "X").IsoDateTime(), "2026-12-02T10:05:09");
  EXPECT_EQ(conam::LerData("02/12/2026 10:05", "X").IsoDateTime(), "2026-12-02T10:05:00");
  EXPECT_TRUE(conam::LerData("", "X").IsZero());
  // Each text breaks one rule: year first, a two-digit year, day 32, month 13, hour 25, "T" in
  // place of the blank, and dots in place of the slashes.
  for (const char* d : {"2026-12-02", "12/02/26", "32/01/2026", "01/13/2026", "02/12/2026 25:00",
                        "02/12/2026T10:00:00", "02.12.2026"})
    EXPECT_THROW(conam::LerData(d, "X"), std::runtime_error) << d;
}

}  // namespace
