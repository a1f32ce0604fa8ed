// DF-e distribution: one reply of 50 documents (summaries, 20-item authorised invoices and
// events, each gzip + Base64 as the national service sends them) decoded and read.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/xml/pcnRetDistDFeInt.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"

namespace {

constexpr int kDocumentos = 50;

// Adding 100000000 and dropping the leading 1 pads the number with zeros to eight digits: n = 7
// gives 100000007, then "00000007". Keys therefore differ by document but keep one length, as long
// as n stays below 100000000.
std::string Chave(int n) {
  std::string nnf = std::to_string(100000000 + n).substr(1);
  return "352612112223330001815500100" + nnf + "1123456780";
}

// The name carries character references (&#231; and &amp;), so the text holds escapes as well as
// plain ASCII.
std::string Resumo(int n) {
  return "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + Chave(n) +
         "</chNFe><CNPJ>11222333000181</CNPJ><xNome>Pe&#231;as &amp; Servi&#231;os Ltda</xNome>"
         "<IE>110042490114</IE><dhEmi>2026-12-14T09:30:00-03:00</dhEmi><tpNF>1</tpNF>"
         "<vNF>1234.56</vNF><digVal>q8Zp2mJ6C1b0Wg3wN5mH2kQ0f3s=</digVal>"
         "<dhRecbto>2026-12-14T09:31:05-03:00</dhRecbto><nProt>135260000000001</nProt>"
         "<cSitNFe>1</cSitNFe></resNFe>";
}

// The same n must feed both uses of the key, the Id after its "NFe" prefix and the protocol's
// chNFe, so that note and protocol agree.
std::string Completo(int n) {
  std::string itens;
  // The totals further down are literals that match this count: 20 items of 10.00 give 200.00.
  // Changing the loop means changing them too.
  for (int i = 1; i <= 20; ++i)
    itens += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>P" + std::to_string(i) +
             "</cProd><cEAN>SEM GTIN</cEAN><xProd>Produto de teste n&#250;mero " +
             std::to_string(i) +
             "</xProd><NCM>84713012</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
             "<vUnCom>10.00</vUnCom><vProd>10.00</vProd></prod><imposto><ICMS><ICMS00><orig>0"
             "</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS><vICMS>1.80"
             "</vICMS></ICMS00></ICMS></imposto></det>";
  return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
         "Id=\"NFe" +
         Chave(n) +
         "\" versao=\"4.00\"><ide><cUF>35</cUF><dhEmi>2026-12-13T08:00:00"
         "-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>11222333000181</CNPJ><xNome>Ind&#250;stria"
         " Exemplo S/A</xNome><IE>110042490114</IE></emit>" +
         itens +
         "<total><ICMSTot><vProd>200.00</vProd><vNF>200.00</vNF></ICMSTot></total></infNFe></NFe>"
         "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>" +
         Chave(n) +
         "</chNFe><dhRecbto>2026-12-13T08:00:10-03:00</dhRecbto><nProt>135260000000002</nProt>"
         "<digVal>Zm9vYmFyZm9vYmFyZm9vYmFyZm8=</digVal><cStat>100</cStat><xMotivo>Autorizado o "
         "uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

std::string Evento(int n) {
  return "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>35"
         "</cOrgao><CNPJ>11222333000181</CNPJ><chNFe>" +
         Chave(n) +
         "</chNFe><dhEvento>"
         "2026-12-14T11:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
         "</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>2026-12-14T11:00:02-03:00"
         "</dhRecbto><nProt>135260000000009</nProt></resEvento>";
}

std::string Resposta() {
  std::string r =
      "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1"
      "</tpAmb><verAplic>1.7.6</verAplic><cStat>138</cStat><xMotivo>Documento(s) localizado(s)"
      "</xMotivo><dhResp>2026-12-15T10:20:30-03:00</dhResp><ultNSU>000002147483700</ultNSU>"
      "<maxNSU>000002147483800</maxNSU><loteDistDFeInt>";
  // Starting at 1, the remainders of 3 share the 50 documents out as 17 invoices, 17 events and 16
  // summaries, interleaved. The last one, n = 50, is an event.
  for (int n = 1; n <= kDocumentos; ++n) {
    const int tipo = n % 3;
    const std::string doc = tipo == 0 ? Resumo(n) : tipo == 1 ? Completo(n) : Evento(n);
    // Chosen by the same tipo as the document above, since the schema name tells the receiver
    // which kind of XML is inside the docZip.
    const char* schema = tipo == 0   ? "resNFe_v1.01.xsd"
                         : tipo == 1 ? "procNFe_v4.00.xsd"
                                     : "resEvento_v1.01.xsd";
    // The long long literal is needed because these numbers lie past the signed 32-bit limit of
    // 2147483647. They run from 2147483651 to 2147483700, the last being the reply's ultNSU.
    r += "<docZip NSU=\"" + std::to_string(2147483650LL + n) + "\" schema=\"" + schema + "\">" +
         CodificarBase64(CompactarGZip(doc)) + "</docZip>";
  }
  return r + "</loteDistDFeInt></retDistDFeInt>";
}

void BM_LerDistribuicao50Documentos(benchmark::State& state) {
  // Built once before the loop, so the compression and Base64 encoding stay out of the measured
  // time.
  const std::string resposta = Resposta();
  for (auto _ : state) {
    // A new object on each pass starts with no documents from the previous one; its construction
    // and destruction are timed as well.
    TRetDistDFeInt r("NFe");
    r.Leitor.Arquivo = resposta;
    // The count is compared as well as the result, so a reading that succeeds but yields fewer
    // documents is reported as an error.
    if (!r.LerXml() || r.docZip().Count() != kDocumentos) state.SkipWithError("leitura falhou");
    benchmark::DoNotOptimize(r.docZip().GetItem(kDocumentos - 1).XML.data());
  }
  // The bytes counted are those of the encoded reply, so the reported rate is of compressed Base64
  // input, not of the XML it expands to.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(resposta.size()));
}
BENCHMARK(BM_LerDistribuicao50Documentos)->Unit(benchmark::kMillisecond);

}  // namespace
