// The XML layer writes and reads every document: a 100-item NF-e through the text generator and
// reader, and the same tree through the object model.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "dfe/xml/pcnGerador.h"
#include "dfe/xml/pcnLeitor.h"

namespace {

using enum TpcnTipoCampo;

// Shared by the text generator and the object model, so both write the same number of items.
constexpr int kItens = 100;

// Writes one whole document into the generator's text. The two clears at the start let the same
// TGerador be used again: without them each call would add to the text of the one before. A group
// is opened by its name and closed by the same name after a slash, so each opening needs its
// closing in reverse order.
void GerarNFe(TGerador& g) {
  g.ArquivoFormatoXML.clear();
  g.ListaDeAlertas.clear();
  const TDateTime emissao = TDateTime::EncodeDateTime(2024, 3, 5, 8, 9, 10);
  g.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
  g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe35240311222333000181550010000000011000000019\"");
  g.wGrupo("ide", "B01");
  g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35, "Código da UF");
  g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "Venda de mercadoria", "Natureza da Operação");
  g.wCampo(tcInt, "B06", "mod", 2, 2, 1, 55);
  g.wCampo(tcInt, "B07", "serie", 1, 3, 1, 1);
  g.wCampo(tcInt, "B08", "nNF", 1, 9, 1, 1);
  g.wCampo(tcStr, "B09", "dhEmi", 25, 25, 1, "2024-03-05T08:09:10-03:00");
  // The one field given as a date for the generator to format; dhEmi above goes in as ready text
  // of 25 characters, the size its call states.
  g.wCampo(tcDat, "B10", "dSaiEnt", 10, 10, 0, emissao);
  g.wGrupo("/ide");
  g.wGrupo("emit", "C01");
  g.wCampoCNPJCPF("C02", "C02a", "11222333000181");
  g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "Empresa de Teste Ltda");
  g.wGrupo("/emit");
  for (int i = 1; i <= kItens; ++i) {
    // Attributes travel inside the group's name, quotes included, as in det nItem="7"; the closing
    // call gives the bare name.
    g.wGrupo("det nItem=\"" + std::to_string(i) + "\"", "H01");
    g.wGrupo("prod", "I01");
    g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, "PROD" + std::to_string(i));
    g.wCampo(tcStr, "I03", "cEAN", 0, 14, 1, "SEM GTIN");
    g.wCampo(tcStr, "I04", "xProd", 1, 120, 1, "Parafuso sextavado aço inox M8 x 40 mm");
    g.wCampo(tcStr, "I05", "NCM", 2, 8, 1, "73181500");
    g.wCampo(tcInt, "I08", "CFOP", 4, 4, 1, 5102);
    g.wCampo(tcStr, "I09", "uCom", 1, 6, 1, "UN");
    g.wCampo(tcDe4, "I10", "qCom", 1, 15, 1, TDecimal(i));
    g.wCampo(tcDe10, "I10a", "vUnCom", 1, 21, 1, TDecimal::FromString("12.3456789012"));
    // Amounts grow with the item number, so the texts differ in length: vProd is 12.35 at item 1
    // and 1235.00 at item 100.
    g.wCampo(tcDe2, "I11", "vProd", 1, 15, 1, TDecimal::FromString("12.35") * TDecimal(i));
    g.wCampo(tcStr, "I12", "cEANTrib", 0, 14, 1, "SEM GTIN");
    g.wCampo(tcStr, "I13", "uTrib", 1, 6, 1, "UN");
    g.wCampo(tcDe4, "I14", "qTrib", 1, 15, 1, TDecimal(i));
    g.wCampo(tcDe10, "I14a", "vUnTrib", 1, 21, 1, TDecimal::FromString("12.3456789012"));
    g.wCampo(tcInt, "I17b", "indTot", 1, 1, 1, 1);
    g.wGrupo("/prod");
    g.wGrupo("imposto", "M01");
    g.wGrupo("ICMS", "N01");
    g.wGrupo("ICMS00", "N02");
    g.wCampo(tcInt, "N11", "orig", 1, 1, 1, 0);
    g.wCampo(tcStr, "N12", "CST", 2, 2, 1, "00");
    g.wCampo(tcInt, "N13", "modBC", 1, 1, 1, 3);
    g.wCampo(tcDe2, "N15", "vBC", 1, 15, 1, TDecimal::FromString("12.35") * TDecimal(i));
    g.wCampo(tcDe4, "N16", "pICMS", 1, 7, 1, TDecimal(18));
    g.wCampo(tcDe2, "N17", "vICMS", 1, 15, 1, TDecimal::FromString("2.22") * TDecimal(i));
    g.wGrupo("/ICMS00");
    g.wGrupo("/ICMS");
    g.wGrupo("/imposto");
    g.wGrupo("/det");
  }
  g.wGrupo("/infNFe");
  g.wGrupo("/NFe");
}

// The input of both reading benchmarks, generated once on the first call and kept. They ask for it
// before their loops, so generating it is not in their time.
const std::string& TextoNFe() {
  static const std::string xml = [] {
    TGerador g;
    GerarNFe(g);
    return g.ArquivoFormatoXML;
  }();
  return xml;
}

// One generator serves all the iterations, so a buffer it has already grown can be used again. The
// bytes counter is the size of the last document, as GerarNFe clears the text each time.
void BM_GerarNFe100Itens(benchmark::State& state) {
  TGerador g;
  for (auto _ : state) {
    GerarNFe(g);
    benchmark::DoNotOptimize(g.ArquivoFormatoXML.data());
  }
  state.counters["bytes"] = double(g.ArquivoFormatoXML.size());
}
BENCHMARK(BM_GerarNFe100Itens)->Unit(benchmark::kMicrosecond);

// Reads nine fields of each item by way of nested extractions: rExtrai picks a group at a level,
// and rCampo then reads from the group picked last. The level counts the extractions, not the
// tags: ICMS lies inside imposto, yet is asked for at level 3 like prod.
void BM_LerNFe100Itens(benchmark::State& state) {
  const std::string& xml = TextoNFe();
  for (auto _ : state) {
    TLeitor r;
    r.Arquivo = xml;
    r.rExtrai(1, "infNFe");
    TDecimal total;
    // No upper limit is needed: the request for det number 101 comes back empty and ends the loop.
    for (int i = 1;; ++i) {
      if (r.rExtrai(2, "det", "", i).empty()) break;
      r.rExtrai(3, "prod");
      benchmark::DoNotOptimize(r.rCampo(tcStr, "cProd").AsString());
      benchmark::DoNotOptimize(r.rCampo(tcStr, "xProd").AsString());
      benchmark::DoNotOptimize(r.rCampo(tcInt, "CFOP").AsInteger());
      benchmark::DoNotOptimize(r.rCampo(tcDe4, "qCom").AsDecimal());
      benchmark::DoNotOptimize(r.rCampo(tcDe10, "vUnCom").AsDecimal());
      // The sum makes use of each value converted; over the 100 items it comes to 12.35 * 5050 =
      // 62367.50.
      total += r.rCampo(tcDe2, "vProd").AsDecimal();
      // Takes the place of prod at level 3, so the fields of prod have to be read before this
      // line.
      r.rExtrai(3, "ICMS");
      benchmark::DoNotOptimize(r.rCampo(tcStr, "CST").AsString());
      benchmark::DoNotOptimize(r.rCampo(tcDe2, "vBC").AsDecimal());
      benchmark::DoNotOptimize(r.rCampo(tcDe2, "vICMS").AsDecimal());
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LerNFe100Itens)->Unit(benchmark::kMicrosecond);

// Builds the tree and turns it into text in each iteration. It has no ide or emit and only part of
// the item fields GerarNFe writes, so its time is not for the same amount of XML.
void BM_DomEscreverNFe100Itens(benchmark::State& state) {
  for (auto _ : state) {
    TZUZaXmlDocument doc("NFe", "http://www.portalfiscal.inf.br/nfe");
    TZUZaXmlNode& inf = doc.Root()->AddChild("infNFe");
    inf.SetAttribute("versao", "4.00");
    for (int i = 1; i <= kItens; ++i) {
      TZUZaXmlNode& det = inf.AddChild("det");
      det.SetAttribute("nItem", std::to_string(i));
      TZUZaXmlNode& prod = det.AddChild("prod");
      prod.AddChild("cProd").SetContent("PROD" + std::to_string(i));
      prod.AddChild("xProd").SetContent("Parafuso sextavado aço inox M8 x 40 mm");
      prod.AddChild("NCM").SetContent("73181500");
      prod.AddChild("CFOP").SetContent("5102");
      // SetContent is given text, so the number is formatted here, to four places, and the
      // formatting is timed too.
      prod.AddChild("qCom").SetContent(TDecimal(i).Format(4));
      prod.AddChild("vUnCom").SetContent("12.3456789012");
      // Multiplied as a decimal and then written with two places: item 3 gives 37.05.
      prod.AddChild("vProd").SetContent((TDecimal::FromString("12.35") * TDecimal(i)).Format(2));
      TZUZaXmlNode& icms = det.AddChild("imposto").AddChild("ICMS").AddChild("ICMS00");
      icms.AddChild("CST").SetContent("00");
      icms.AddChild("vBC").SetContent((TDecimal::FromString("12.35") * TDecimal(i)).Format(2));
      icms.AddChild("vICMS").SetContent((TDecimal::FromString("2.22") * TDecimal(i)).Format(2));
    }
    std::string xml = doc.Xml();
    benchmark::DoNotOptimize(xml.data());
  }
}
BENCHMARK(BM_DomEscreverNFe100Itens)->Unit(benchmark::kMicrosecond);

// Parses the whole text into a tree in each iteration but reads only two fields of each item,
// against nine in BM_LerNFe100Itens.
void BM_DomLerNFe100Itens(benchmark::State& state) {
  const std::string& xml = TextoNFe();
  for (auto _ : state) {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(xml);
    TDecimal total;
    // What Find returns is used without a test for null. That rests on the input being TextoNFe's,
    // where infNFe is present and each det has a prod with cProd and vProd; another text would
    // need the checks.
    for (TZUZaXmlNode* det : doc.Root()->Childrens().Find("infNFe")->Childrens().FindAll("det")) {
      TZUZaXmlNode* prod = det->Childrens().Find("prod");
      benchmark::DoNotOptimize(prod->Childrens().Find("cProd")->Content());
      total += LerDecimalOuZero(prod->Childrens().Find("vProd")->Content());
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_DomLerNFe100Itens)->Unit(benchmark::kMicrosecond);

}  // namespace
