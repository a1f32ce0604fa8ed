/*
 * Builds notes, events and a voiding reply from fixed values. PreencherVendaDANFe is the base:
 * each variation in PreencherNotaDANFe calls it first and then overwrites what differs. Totals
 * follow the item count and the access key is computed from the fields, so a variation that
 * changes a field of the key has to build the key again. The sale and the events are appended to
 * the collections they find, so the targets should be empty.
 */
#include "nfe/component/testsupport/DANFeFixtures.h"

#include "dfe/core/ZEVaVArUtil.h"

namespace {
// Takes text so that amounts such as 5.52 need no double literal, which could not hold them
// exactly.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// Writes the key to ID with the NFe prefix, to procNFe.chNFe without it, and its last digit to
// cDV. State, date, issuer, model, series, number, emission type and cNF must be set before the
// call.
void Chave(TNFe& n) {
  // A copy goes into the call, so Ide.cNF keeps its value whatever happens to the argument.
  int codigo = n.Ide.cNF;
  std::string k =
      MontarChaveAcessoDFe(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.modelo, n.Ide.serie,
                           n.Ide.nNF, std::stoi(TipoEmissaoParaCodigo(n.Ide.tpEmis)), codigo);
  n.infNFe.ID = "NFe" + k;
  n.Ide.cDV = k.back() - '0';
  n.procNFe.chNFe = k;
}
}  // namespace

// Totals grow with itens: two items give vProd 92.00, vIPI 4.60 and vNF 96.60.
void PreencherVendaDANFe(TNFe& n, int itens) {
  n.infNFe.SetVersao(4.0);
  TIde& Ide = n.Ide;
  Ide.cUF = 35;
  Ide.cNF = 12345678;
  Ide.natOp = "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS";
  Ide.indPag = TpcnIndicadorPagamento::ipPrazo;
  Ide.modelo = 55;
  Ide.serie = 1;
  Ide.nNF = 4521;
  Ide.dEmi = TDateTime::EncodeDateTime(2024, 10, 7, 9, 15, 0);
  Ide.dSaiEnt = TDateTime::EncodeDateTime(2024, 10, 7, 14, 30, 0);
  Ide.tpNF = TpcnTipoNFe::tnSaida;
  Ide.cMunFG = 3550308;
  Ide.tpImp = TpcnTipoImpressao::tiRetrato;
  Ide.verProc = "Tessaly 1.0";

  TEmit& Emit = n.Emit;
  Emit.CNPJCPF = "12345678000195";
  Emit.xNome = "COMERCIAL TESSALY DE FERRAGENS LTDA";
  Emit.xFant = "FERRAGENS TESSALY";
  Emit.EnderEmit.xLgr = "RUA DAS FLORES";
  Emit.EnderEmit.nro = "100";
  Emit.EnderEmit.xCpl = "SALA 3";
  Emit.EnderEmit.xBairro = "CENTRO";
  Emit.EnderEmit.cMun = 3550308;
  Emit.EnderEmit.xMun = "São Paulo";
  Emit.EnderEmit.UF = "SP";
  Emit.EnderEmit.CEP = 1310100;
  Emit.EnderEmit.cPais = 1058;
  Emit.EnderEmit.xPais = "BRASIL";
  Emit.EnderEmit.fone = "1133334444";
  Emit.IE = "123456789110";
  Emit.CRT = TpcnCRT::crtRegimeNormal;

  TDest& Dest = n.Dest;
  Dest.CNPJCPF = "11222333000181";
  Dest.xNome = "DISTRIBUIDORA GOIANA DE MATERIAIS LTDA";
  Dest.EnderDest.xLgr = "AVENIDA GOIÁS";
  Dest.EnderDest.nro = "1500";
  Dest.EnderDest.xBairro = "SETOR CENTRAL";
  Dest.EnderDest.cMun = 5200308;
  Dest.EnderDest.xMun = "São João d'Aliança";
  Dest.EnderDest.UF = "GO";
  Dest.EnderDest.CEP = 74000000;
  Dest.EnderDest.cPais = 1058;
  Dest.EnderDest.xPais = "BRASIL";
  Dest.EnderDest.fone = "62988887777";
  Dest.IE = "101234567";

  TDecimal total;
  for (int i = 1; i <= itens; ++i) {
    TDetCollectionItem& d = n.Det.New();
    d.Prod.nItem = i;
    // Item 1 gets P1001 and item 990 gets P1990, so the codes keep the same length in the largest
    // fixture.
    d.Prod.cProd = std::string("P").append(std::to_string(1000 + i));
    d.Prod.cEAN = "SEM GTIN";
    d.Prod.xProd =
        std::string("PARAFUSO SEXTAVADO ZINCADO 1/4 X ").append(std::to_string(i)).append(" POL");
    d.Prod.NCM = "73181500";
    d.Prod.CFOP = "6102";
    d.Prod.uCom = "CX";
    // The amounts of an item belong together: 2.5 boxes at 18.40 give 46.00, of which 12% is the
    // ICMS of 5.52 and 5% the IPI of 2.30.
    d.Prod.qCom = D("2.5");
    d.Prod.vUnCom = D("18.40");
    d.Prod.vProd = D("46.00");
    d.Prod.uTrib = "CX";
    d.Prod.qTrib = D("2.5");
    d.Prod.vUnTrib = D("18.40");
    d.Imposto.ICMS.CST = TpcnCSTIcms::cst00;
    d.Imposto.ICMS.vBC = D("46.00");
    d.Imposto.ICMS.pICMS = D("12.00");
    d.Imposto.ICMS.vICMS = D("5.52");
    d.Imposto.IPI.pIPI = D("5.00");
    d.Imposto.IPI.vIPI = D("2.30");
    d.Imposto.vTotTrib = D("9.10");
    total += D("46.00");
  }
  TICMSTot& t = n.Total.ICMSTot;
  t.vProd = total;
  t.vBC = total;
  // This and the next two totals repeat the literals of the loop instead of summing the items, so
  // a tax changed there must be changed here too.
  t.vICMS = D("5.52") * TDecimal(itens);
  t.vIPI = D("2.30") * TDecimal(itens);
  t.vTotTrib = D("9.10") * TDecimal(itens);
  // IPI is charged on top of the goods while ICMS is already inside their price, so only vIPI is
  // added: one item gives 46.00 + 2.30 = 48.30.
  t.vNF = t.vProd + t.vIPI;

  n.Transp.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
  n.Transp.Transporta.CNPJCPF = "99888777000166";
  n.Transp.Transporta.xNome = "TRANSPORTES RAPIDOS DO CERRADO LTDA";
  n.Transp.Transporta.IE = "908765432";
  n.Transp.Transporta.xEnder = "RODOVIA BR 153 KM 10";
  n.Transp.Transporta.xMun = "Anápolis";
  n.Transp.Transporta.UF = "GO";
  n.Transp.veicTransp.placa = "ABC1D23";
  n.Transp.veicTransp.UF = "GO";
  n.Transp.veicTransp.RNTC = "12345678";
  TVolCollectionItem& v = n.Transp.Vol.New();
  v.qVol = 3;
  v.esp = "CAIXA";
  v.marca = "TESSALY";
  v.nVol = "1/3";
  v.pesoL = D("12.500");
  v.pesoB = D("13.250");

  n.Cobr.Fat.nFat = "4521";
  // The invoice, its single instalment and the payment all take vNF, so billing agrees with the
  // note for any item count.
  n.Cobr.Fat.vOrig = t.vNF;
  n.Cobr.Fat.vLiq = t.vNF;
  TDupCollectionItem& d1 = n.Cobr.Dup.New();
  d1.nDup = "001";
  d1.dVenc = TDateTime::EncodeDate(2024, 11, 7);
  d1.vDup = t.vNF;
  TpagCollectionItem& p = n.pag.New();
  p.tPag = TpcnFormaPagamento::fpBoletoBancario;
  p.vPag = t.vNF;

  n.InfAdic.infCpl = "PEDIDO 7788;ENTREGA NO PERIODO DA MANHA";
  n.InfAdic.infAdFisco = "ICMS RECOLHIDO CONFORME REGIME NORMAL";

  // Runs once all fields of the key are set. It also fills procNFe.chNFe, and the lines below
  // complete that record as an authorised protocol.
  Chave(n);
  n.procNFe.nProt = "135240000123456";
  n.procNFe.dhRecbto = TDateTime::EncodeDateTime(2024, 10, 7, 9, 16, 42);
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = "Autorizado o uso da NF-e";
  n.signature.DigestValue = "7rLtbkXZpX3yZ9rD9dD6J3W2g0E=";
}

// Expects an empty note, since the sale appends items, volumes, an instalment and a payment. A
// value outside the enumeration leaves the note untouched.
void PreencherNotaDANFe(TNFe& n, TFixtureDANFe tipo) {
  switch (tipo) {
    case TFixtureDANFe::fdUmItem:
      PreencherVendaDANFe(n, 1);
      break;
    case TFixtureDANFe::fdSessentaItens:
      PreencherVendaDANFe(n, 60);
      break;
    case TFixtureDANFe::fdNoveNoventaItens:
      PreencherVendaDANFe(n, 990);
      break;
    case TFixtureDANFe::fdCancelada:
      PreencherVendaDANFe(n, 2);
      // Replaces the authorised status 100 that the sale has just set, so it must come after that
      // call; the key stays the same.
      n.procNFe.cStat = 101;
      n.procNFe.nProt = "135240000999999";
      break;
    case TFixtureDANFe::fdContingencia:
      PreencherVendaDANFe(n, 2);
      // The emission type and the number below are part of the key, so the key computed by the
      // sale no longer fits and is rebuilt at the end of this case.
      n.Ide.tpEmis = TpcnTipoEmissao::teFSDA;
      n.Ide.dhCont = TDateTime::EncodeDateTime(2024, 10, 7, 8, 0, 0);
      n.Ide.xJust = "SEFAZ FORA DO AR DESDE AS OITO HORAS";
      n.Ide.cNF = 12345678;
      // A new record drops the protocol, its date, the status and the key together, leaving a note
      // without authorisation.
      n.procNFe = TProcNFe();
      n.Ide.nNF = 4522;
      {
        // The key is built here without Chave, which would put chNFe back into the emptied
        // procNFe. Model 55, series 1 and emission type 5 are literals and must follow the fields
        // of the note.
        int codigo = n.Ide.cNF;
        std::string k = MontarChaveAcessoDFe(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, 55, 1,
                                             n.Ide.nNF, 5, codigo);
        n.infNFe.ID = "NFe" + k;
      }
      break;
    case TFixtureDANFe::fdNFCe: {
      PreencherVendaDANFe(n, 3);
      // Model and number enter the key, which is why Chave is called a second time below.
      n.Ide.modelo = 65;
      n.Ide.tpImp = TpcnTipoImpressao::tiNFCe;
      n.Ide.indPag = TpcnIndicadorPagamento::ipVista;
      n.Ide.nNF = 881;
      n.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
      // Assigning new records for recipient, transport and billing clears what the sale filled in,
      // such as the address, the carrier and the instalment; only what is set afterwards remains.
      n.Dest = TDest();
      n.Dest.CNPJCPF = "11144477735";
      n.Dest.xNome = "FULANO DE TAL";
      n.Transp = TTransp();
      n.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
      n.Cobr = TCobr();
      // Without this the boleto of the sale would stay beside the cash payment.
      n.pag.Clear();
      TpagCollectionItem& p1 = n.pag.New();
      p1.tPag = TpcnFormaPagamento::fpDinheiro;
      // The customer hands over 5.00 too much and gets it back as vTroco: three items give vNF
      // 144.90, so vPag is 149.90.
      p1.vPag = n.Total.ICMSTot.vNF + TDecimal(5);
      n.pag.vTroco = TDecimal(5);
      Chave(n);
      // Skips the three letters NFe to get the bare key for the QR code, so it has to follow
      // Chave.
      std::string k = n.infNFe.ID.substr(3);
      n.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
      n.infNFeSupl.qrCode =
          "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + k + "|2|2|1|3A6F1E0B";
      break;
    }
    case TFixtureDANFe::fdDetalhes: {
      PreencherVendaDANFe(n, 5);
      // Each of the five items gets a different detail group: vehicle, medicine, weapon, fuel and
      // batch. Det counts from 0, so Det[0] is the item with nItem 1. Prices and taxes are left
      // alone, which keeps the totals valid.
      TProd& veic = n.Det[0].Prod;
      veic.xProd = "AUTOMOVEL SEDAN 2.0 FLEX";
      veic.veicProd.chassi = "9BWZZZ377VT004251";
      veic.veicProd.xCor = "PRATA";
      veic.veicProd.nSerie = "004251";
      veic.veicProd.tpComb = "16";
      veic.veicProd.nMotor = "CFZ123456";
      veic.veicProd.anoMod = 2025;
      veic.veicProd.anoFab = 2024;
      TProd& med = n.Det[1].Prod;
      med.xProd = "DIPIRONA SODICA 500MG";
      auto& m = med.med.New();
      m.cProdANVISA = "1234567890123";
      m.vPMC = D("12.35");
      TProd& arma = n.Det[2].Prod;
      arma.xProd = "PISTOLA CALIBRE .380";
      auto& a = arma.arma.New();
      a.tpArma = TpcnTipoArma::taUsoPermitido;
      a.nSerie = "KFR12345";
      a.nCano = "CN998877";
      a.descr = "PISTOLA SEMIAUTOMATICA";
      TProd& comb = n.Det[3].Prod;
      comb.xProd = "OLEO DIESEL S10";
      comb.comb.cProdANP = 820101034;
      comb.comb.UFcons = "GO";
      comb.comb.CODIF = "998877";
      TProd& rastro = n.Det[4].Prod;
      rastro.xProd = "RACAO BOVINA 40KG";
      auto& r = rastro.rastro.New();
      r.nLote = "L2024-10";
      r.qLote = D("40");
      r.dFab = TDateTime::EncodeDate(2024, 9, 1);
      r.dVal = TDateTime::EncodeDate(2025, 9, 1);
      n.Det[4].infAdProd = "LOTE CONFERIDO;ARMAZENAR EM LOCAL SECO";
      break;
    }
  }
}

// Expects chave without the NFe prefix. Each Id is ID, the event type, the key and a two-digit
// sequence, which makes 54 characters with a 44-digit key.
void PreencherEventosDANFe(TDANFeEventos& e, const std::string& chave) {
  TDANFeEvento& c = e.Evento.emplace_back();
  c.tpEvento = TpcnTpEvento::teCancelamento;
  c.DescricaoTipoEvento = "CANCELAMENTO";
  c.chNFe = chave;
  c.cOrgao = 35;
  c.dhEvento = TDateTime::EncodeDateTime(2024, 10, 8, 10, 0, 0);
  c.TipoEvento = "110111";
  c.DescEvento = "Cancelamento";
  c.xJust = "VENDA DESFEITA A PEDIDO DO CLIENTE ANTES DA SAIDA DA MERCADORIA";
  c.cStat = 135;
  c.xMotivo = "Evento registrado e vinculado a NF-e";
  c.nProt = "135240000777777";
  c.dhRegEvento = TDateTime::EncodeDateTime(2024, 10, 8, 10, 0, 5);
  c.Id = "ID110111" + chave + "01";
  TDANFeEvento& l = e.Evento.emplace_back();
  l.tpEvento = TpcnTpEvento::teCCe;
  l.DescricaoTipoEvento = "CARTA DE CORREÇÃO ELETRÔNICA";
  l.chNFe = chave;
  l.cOrgao = 35;
  l.dhEvento = TDateTime::EncodeDateTime(2024, 10, 9, 11, 0, 0);
  l.TipoEvento = "110110";
  l.DescEvento = "Carta de Correcao";
  // Must agree with the 02 that ends the Id of this event.
  l.nSeqEvento = 2;
  l.xCondUso =
      "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de "
      "dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de "
      "documento "
      "fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o "
      "valor do "
      "imposto;II - a correcao de dados cadastrais;III - a data de emissao ou de saida.";
  l.xCorrecao = "ONDE SE LE PESO 12,500|LEIA-SE PESO 12,750|DEMAIS DADOS INALTERADOS";
  l.cStat = 135;
  l.xMotivo = "Evento registrado e vinculado a NF-e";
  l.nProt = "135240000888888";
  l.dhRegEvento = TDateTime::EncodeDateTime(2024, 10, 9, 11, 0, 4);
  l.Id = "ID110110" + chave + "02";
}

void PreencherInutilizacaoDANFe(TDANFeInutilizacao& i) {
  // Written out, not derived: after ID come state 35, year 24, the CNPJ, model 55, series 001 and
  // the numbers 000004600 and 000004610. It has to follow any change to the fields below.
  i.Id = "ID35241234567800019555001000004600000004610";
  i.CNPJ = "12345678000195";
  i.nProt = "135240000555555";
  i.Modelo = 55;
  i.Serie = 1;
  i.Ano = 24;
  i.nNFIni = 4600;
  i.nNFFin = 4610;
  // longer than the 50 characters the field once held, within the 255 of the layout
  i.xJust = std::string(
                "NUMERACAO PULADA POR FALHA NO SISTEMA DE EMISSAO DURANTE A TROCA DE SERVIDOR; ") +
            "OS NUMEROS NAO FORAM USADOS EM OPERACAO ALGUMA E FICAM INUTILIZADOS CONFORME A "
            "LEGISLACAO, " +
            "SEM NOTA EMITIDA NO INTERVALO INFORMADO NESTE PEDIDO";
  i.versao = "4.00";
  i.verAplic = "SP_NFE_PL_009_V4";
  i.cStat = 102;
  i.xMotivo = "Inutilizacao de numero homologado";
  i.cUF = 35;
  i.dhRecbto = TDateTime::EncodeDateTime(2024, 10, 10, 16, 20, 0);
}
