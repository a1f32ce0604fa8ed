/*
 * Builds the XML of a test invoice as one line of text, from fixed header data, a repeated item
 * block and totals worked out from the item count. Every item has the same price and taxes, so the
 * totals are plain multiples and agree with the items for any ordinary count. The result depends
 * on the two arguments alone, so equal calls give equal bytes.
 */
#pragma once
// A schema-valid NF-e 4.00 (before signing) with any number of items, for the signing,
// validation and benchmark tests.

#include <string>

namespace teste {

// The digits repeat fields written in the ide and emit blocks below: state 35, year and month
// 2612, the CNPJ, model 55, series 001, number 000000123, tpEmis 1, cNF 00000123 and cDV 0. Change
// the key and those fields together.
inline std::string ChaveNFeTeste() { return "35261211222333000181550010000001231000001230"; }

inline std::string NFeTeste(int itens = 1, bool declaracao = true) {
  std::string s;
  // A size estimate that spares most reallocations with many items; going over it does no harm.
  s.reserve(2048 + static_cast<size_t>(itens) * 900);
  if (declaracao) s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  s += "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
       ChaveNFeTeste() +
       "\"><ide><cUF>35</cUF><cNF>00000123</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>"
       "<serie>1</serie><nNF>123</nNF><dhEmi>2026-12-15T10:00:00-03:00</dhEmi><tpNF>1</tpNF>"
       "<idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
       "<cDV>0</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres>"
       "<procEmi>0</procEmi><verProc>TessalyNFe 1.0</verProc></ide>"
       "<emit><CNPJ>11222333000181</CNPJ><xNome>MERCADO EXEMPLO LTDA</xNome><enderEmit>"
       "<xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
       "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais>"
       "<xPais>BRASIL</xPais></enderEmit><IE>111111111111</IE><CRT>3</CRT></emit>";
  for (int i = 1; i <= itens; ++i) {
    std::string n = std::to_string(i);
    s += "<det nItem=\"" + n + "\"><prod><cProd>" + n +
         "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE NUMERO " + n +
         "</xProd><NCM>22030000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
         "<vUnCom>10.00</vUnCom><vProd>10.00</vProd><cEANTrib>SEM GTIN</cEANTrib>"
         "<uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>10.00</vUnTrib><indTot>1</indTot>"
         "</prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
         "<vBC>10.00</vBC><pICMS>18.00</pICMS><vICMS>1.80</vICMS></ICMS00></ICMS>"
         "<PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS>"
         "</PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>10.00</vBC>"
         "<pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></COFINSAliq></COFINS></imposto></det>";
  }
  std::string v = std::to_string(itens * 10) + ".00";
  // Totals are counted in whole cents, free of floating-point rounding. At 180 cents an item, 3
  // items make 540, written "5.40"; the added "0" pads cents below ten.
  std::string icms = std::to_string(itens * 180 / 100) + "." + (itens * 180 % 100 < 10 ? "0" : "") +
                     std::to_string(itens * 180 % 100);
  // Sums the rounded 0.17 of each item instead of applying 1.65% to the total: 10 items give 1.70,
  // not 1.65. Six items give 102 cents, where the padding makes "1.02".
  std::string pis = std::to_string(itens * 17 / 100) + "." + (itens * 17 % 100 < 10 ? "0" : "") +
                    std::to_string(itens * 17 % 100);
  std::string cof = std::to_string(itens * 76 / 100) + "." + (itens * 76 % 100 < 10 ? "0" : "") +
                    std::to_string(itens * 76 % 100);
  // With no discount, freight or other charge, the same value v serves as tax base, product total,
  // invoice total and payment.
  s += "<total><ICMSTot><vBC>" + v + "</vBC><vICMS>" + icms +
       "</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST>"
       "<vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>" +
       v +
       "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII>"
       "<vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>" +
       pis + "</vPIS><vCOFINS>" + cof + "</vCOFINS><vOutro>0.00</vOutro><vNF>" + v +
       "</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><detPag>"
       "<tPag>01</tPag><vPag>" +
       v +
       "</vPag></detPag></pag><infAdic><infCpl>DOCUMENTO DE TESTE &amp; HOMOLOGACAO</infCpl>"
       "</infAdic></infNFe></NFe>";
  return s;
}

}  // namespace teste
