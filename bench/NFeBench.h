#pragma once
// The typical invoice the NF-e benches measure: `itens` items, each with GTIN, CEST, ICMS with
// ST, IPI, PIS and COFINS, plus transport, three instalments, one payment and placeholder
// signature values. Shared so that the reader and the writer benches measure the same document.

#include <string>

#include "nfe/model/pcnNFe.h"

namespace nfe_bench {

inline TDecimal D(const char* s) { return TDecimal::FromString(s); }

inline void PreencherNFe(TNFe& n, int itens) {
  n.infNFe.SetVersao(4.0);
  n.Ide.cUF = 35;
  n.Ide.cNF = 12345678;
  n.Ide.natOp = "VENDA DE MERCADORIA";
  n.Ide.modelo = 55;
  n.Ide.serie = 1;
  n.Ide.nNF = 1;
  n.Ide.dEmi = TDateTime::EncodeDateTime(2024, 3, 5, 8, 9, 10);
  n.Ide.tpNF = TpcnTipoNFe::tnSaida;
  n.Ide.cMunFG = 3550308;
  n.Ide.tpImp = TpcnTipoImpressao::tiRetrato;
  n.Ide.verProc = "Tessaly 1.0";
  n.Emit.CNPJCPF = "12345678000195";
  n.Emit.xNome = "EMPRESA DE TESTE LTDA";
  n.Emit.EnderEmit.xLgr = "RUA DAS FLORES";
  n.Emit.EnderEmit.nro = "100";
  n.Emit.EnderEmit.xBairro = "CENTRO";
  n.Emit.EnderEmit.cMun = 3550308;
  n.Emit.EnderEmit.xMun = "São Paulo";
  n.Emit.EnderEmit.UF = "SP";
  n.Emit.IE = "123456789110";
  n.Dest.CNPJCPF = "11222333000181";
  n.Dest.xNome = "CLIENTE DE TESTE S.A.";
  n.Dest.EnderDest.xLgr = "AV BRASIL";
  n.Dest.EnderDest.nro = "1";
  n.Dest.EnderDest.xBairro = "JARDIM";
  n.Dest.EnderDest.cMun = 3304557;
  n.Dest.EnderDest.xMun = "Rio de Janeiro";
  n.Dest.EnderDest.UF = "RJ";
  n.Dest.IE = "ISENTO";
  for (int i = 1; i <= itens; ++i) {
    TDetCollectionItem& d = n.Det.New();
    TProd& p = d.Prod;
    p.nItem = i;
    p.cProd = "PROD" + std::to_string(i);
    p.cEAN = "7891000315507";
    p.cEANTrib = "7891000315507";
    p.xProd = "Produto de teste número " + std::to_string(i);
    p.NCM = "61091000";
    p.CEST = "2803800";
    p.CFOP = "6102";
    p.uCom = "UN";
    p.qCom = 3;
    p.vUnCom = D("12.3456789");
    p.vProd = D("37.04");
    p.uTrib = "UN";
    p.qTrib = 3;
    p.vUnTrib = D("12.3456789");
    TICMS& c = d.Imposto.ICMS;
    c.CST = TpcnCSTIcms::cst10;
    c.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    c.vBC = D("37.04");
    c.pICMS = 12;
    c.vICMS = D("4.44");
    c.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    c.pMVAST = 40;
    c.vBCST = D("51.86");
    c.pICMSST = 18;
    c.vICMSST = D("4.89");
    d.Imposto.IPI.CST = TpcnCstIpi::ipi50;
    d.Imposto.IPI.vBC = D("37.04");
    d.Imposto.IPI.pIPI = 5;
    d.Imposto.IPI.vIPI = D("1.85");
    d.Imposto.PIS.CST = TpcnCstPis::pis01;
    d.Imposto.PIS.vBC = D("37.04");
    d.Imposto.PIS.pPIS = D("1.65");
    d.Imposto.PIS.vPIS = D("0.61");
    d.Imposto.COFINS.CST = TpcnCstCofins::cof01;
    d.Imposto.COFINS.vBC = D("37.04");
    d.Imposto.COFINS.pCOFINS = D("7.6");
    d.Imposto.COFINS.vCOFINS = D("2.82");
    d.infAdProd = "Lote " + std::to_string(i);
  }
  n.Transp.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
  n.Transp.Vol.New().qVol = itens;
  for (int k = 1; k <= 3; ++k) {
    TDupCollectionItem& u = n.Cobr.Dup.New();
    u.nDup = "00" + std::to_string(k);
    u.dVenc = TDateTime::EncodeDate(2024, 3 + k, 5);
    u.vDup = 100;
  }
  TpagCollectionItem& pag = n.pag.New();
  pag.tPag = TpcnFormaPagamento::fpBoletoBancario;
  pag.vPag = 300;
  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAA";
  n.signature.X509Certificate = "AAAA";
}

}  // namespace nfe_bench
