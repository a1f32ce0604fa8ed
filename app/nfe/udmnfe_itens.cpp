// The items of the builder: product group, its sub-groups and the item taxes.
#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/internal/udmnfe_montagem.h"

namespace {
using udmnfe::CodigoInvalido;
using udmnfe::Converte;
using udmnfe::D;
using udmnfe::FormataValor;
using udmnfe::Inteiro;
using udmnfe::Nulo;
using udmnfe::S;
using udmnfe::UmDe;
}  // namespace

namespace {
// Printed instead of the product's own description on each item when the invoice's NF_AMBIENTE is
// "H"; any other value keeps PROD_DESCRICAO.
const char* kHomologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// NCM, CFOP and CEST may be stored with punctuation, while the note takes bare digits: a CFOP kept
// as 6.108 goes out as 6108.
std::string SemPontos(const std::string& s) { return TacUtils::RemoveCarecter(s, ". "); }

// Halves away from zero, on the exact value.
TDecimal Arred2(const TDecimal& v) { return v.Round(2); }

// The quantity base of PIS and COFINS is not sent for these situations.
bool ZeraQtdeBase(const std::string& cst) {
  // Situation codes have two characters, so an empty or one-character code keeps its quantity.
  if (cst.size() != 2) return false;
  // Two characters that are not digits give 0 here, and 0 lies in none of the ranges below.
  const int n = std::atoi(cst.c_str());
  // 57 to 59, 68, 69 and 76 to 97 fall between the ranges and keep the quantity: "99" is zeroed,
  // "01" is not.
  return n == 49 || (n >= 50 && n <= 56) || (n >= 60 && n <= 67) || (n >= 70 && n <= 75) ||
         n == 98 || n == 99;
}
}  // namespace

// Walks the rows of cdsNFProd and adds one Det entry for each. MontaICMS, MontaICMSUFDest and
// MontaPISCOFINS take no row argument: they read whichever row cdsNFProd stands on, so nothing
// called inside the loop may move that cursor. NFe.Ide and NFe.Dest must be filled beforehand,
// because the interstate share tests them. The item number and the running tax sums are kept in st
// for the steps after this one.
void TdmNFe::MontaItens(TEstadoMontagem& st, TNFe& NFe) {
  const bool servico = S(cdsOF, "OF_SERVICO") == "S";
  // The same operation flag marks imports and exports; the direction, E for entry or S for exit,
  // tells them apart, so at most one of the two is true.
  const bool importacao =
      S(cdsOF, "OF_NF_IMPORT_EXPORT") == "S" && S(cdsOF, "OF_TIPO_OPERACAO") == "E";
  const bool exportacao =
      S(cdsOF, "OF_NF_IMPORT_EXPORT") == "S" && S(cdsOF, "OF_TIPO_OPERACAO") == "S";
  const bool homologacao = S(cdsNF, "NF_AMBIENTE") == "H";
  const std::string idNF = S(cdsNF, "NF_ID");
  // If the load reports no products, NFe.Det gains nothing and st keeps its values; no error is
  // raised at this point.
  if (!CarregaProdutosNF(idNF)) return;

  for (cdsNFProd.First(); !cdsNFProd.Eof(); cdsNFProd.Next()) {
    TClientDataSet& p = cdsNFProd;
    // A missing NCM ends the build of the whole note, not just of this item.
    if (Nulo(p, "PROD_FK_NCM")) throw EdmNFe("ERRO. NCM NÃO INFORMADO.");
    // items of one NCM and the one recipient state read their rows once
    if (!dm.cdsNCM.Active() || dm.cdsNCM.IsEmpty() || S(dm.cdsNCM, "NCM_ID") != S(p, "PROD_FK_NCM"))
      CarregaNCM(S(p, "PROD_FK_NCM"));
    // The state is looked up by its symbol, with the id left empty. st.ufDest is the same for the
    // whole loop, so a row loaded for the first item serves the next ones too.
    if (!dm.cdsUF.Active() || dm.cdsUF.IsEmpty() || S(dm.cdsUF, "UF_SIGLA") != st.ufDest)
      CarregaUF("", st.ufDest);

    TDetCollectionItem& det = NFe.Det.New();
    TProd& prod = det.Prod;
    // Numbered before the tax methods run, because they read det.Prod.nItem to name the item in
    // their error messages.
    prod.nItem = ++st.item;

    const TDecimal unitario = D(p, "NFPROD_VALOR_UNITARIO");
    const TDecimal perc = D(p, "NFPROD_PERC_DESCONTO");
    // The line discount is worked out per unit: 50 at 10 % gives 5. A zero or negative percentage
    // gives no discount. It is subtracted from the unit prices below and is separate from vDesc.
    const TDecimal desc = perc.Sign() > 0 ? unitario * perc / TDecimal(100) : TDecimal();

    prod.cProd = S(p, "PROD_CODIGO");
    const std::string ean = Trim(S(p, "PROD_CEAN"));
    // A blank or all-space barcode becomes the literal "SEM GTIN", and the trade and tax barcodes
    // get the same text.
    prod.cEAN = prod.cEANTrib = ean.empty() ? "SEM GTIN" : ean;
    prod.xProd = homologacao ? kHomologacao : S(p, "PROD_DESCRICAO");
    prod.NCM = SemPontos(S(p, "NCM_CODIGO"));
    prod.CFOP = SemPontos(S(p, "NFPROD_FK_CFOP"));
    prod.uCom = S(p, "UND_SIGLA");
    prod.qCom = D(p, "NFPROD_QUANTIDADE");
    prod.vUnCom = unitario - desc;
    // Taken as stored rather than multiplied out, so it has to be net of the line discount
    // already: 2 units at 50 less 10 % are stored as 90.
    prod.vProd = D(p, "NFPROD_VALOR_TOTAL");
    prod.uTrib = Nulo(p, "UNDTRIB") ? S(p, "UND_SIGLA") : S(p, "UNDTRIB");
    const TDecimal qTrib = D(p, "NFPROD_QTDE_TRIB"), vTrib = D(p, "NFPROD_VALOR_TRIB");
    // For a sale abroad the taxable quantity and price go out as stored, even when zero; the
    // fallback to the commercial figures belongs to the other branch.
    if (S(cdsNF, "NF_TIPO_OPERACAO") == "S" && st.ufDest == "EX") {
      prod.qTrib = qTrib;
      prod.vUnTrib = vTrib - desc;
    } else {
      // Without a positive taxable quantity the commercial one is used, and likewise the unit
      // price: 50 less the discount of 5 gives 45 in both vUnCom and vUnTrib.
      prod.qTrib = qTrib.Sign() > 0 ? qTrib : prod.qCom;
      prod.vUnTrib = (vTrib.Sign() > 0 ? vTrib : unitario) - desc;
    }
    prod.vFrete = D(p, "NFPROD_VALOR_FRETE");
    prod.vSeg = D(p, "NFPROD_VALOR_SEGURO");
    // Customs expenses are added to the other expenses here and, on an import, are also reported
    // on their own in II.vDespAdu.
    prod.vOutro = D(p, "NFPROD_VALOR_DESP_ACESS") + D(p, "NFPROD_IMP_DESP_ADUANEIRAS");
    // This item's part of the invoice discount. The percentage discount of the line is not in it,
    // since the unit prices already carry that one.
    prod.vDesc = D(p, "NFPROD_NF_VALOR_DESCONTO");
    prod.xPed = S(p, "NFPROD_NUM_PED_COMPRA");
    prod.nItemPed = S(p, "NFPROD_ITEM_PEDIDO_COMPRA");
    prod.nFCI = S(p, "NFPROD_NUMERO_FCI");
    prod.CEST = SemPontos(S(p, "PROD_CODIGO_CEST"));
    det.infAdProd = S(p, "NFPROD_INFORMACOES_ADICIONAIS");

    const std::string idItem = S(p, "NFPROD_ID");
    // The tests run from left to right, so the batch is looked up only for a product of type M
    // that names one; if the lookup finds nothing, no medicine group is added.
    if (S(p, "PROD_TIPO_PRODUTO") == "M" && !Trim(S(p, "NFPROD_FK_PROD_LOTE_MED")).empty() &&
        CarregaLoteMedicamento(idNF, S(p, "NFPROD_FK_PROD_LOTE_MED"), "")) {
      TmedCollectionItem& med = prod.med.New();
      med.vPMC = D(p, "NFPROD_VR_MAX_MED");
      const std::string anvisa = S(p, "NFPROD_COD_ANVISA");
      med.cProdANVISA = anvisa.empty() ? "ISENTO" : anvisa;
      // A medicine batch is also a traced batch. If the product controls lots as well, the block
      // below appends its lots after this one, so one item can hold entries from both sources.
      TRastroCollectionItem& r = prod.rastro.New();
      r.nLote = S(cdsProdLotMed, "PRODLT_MED_LOTE");
      r.qLote = D(cdsProdLotMed, "PRODLT_MED_QTD");
      r.dFab = cdsProdLotMed.FieldByName("PRODLT_MED_DATA_FAB").AsDateTime();
      r.dVal = cdsProdLotMed.FieldByName("PRODLT_MED_DATA_VAL").AsDateTime();
    }
    if (S(p, "PROD_CONTROLA_LOTE") == "S" && CarregaProdLote(idItem)) {
      for (cdsProdLote.First(); !cdsProdLote.Eof(); cdsProdLote.Next()) {
        TRastroCollectionItem& r = prod.rastro.New();
        r.nLote = S(cdsProdLote, "NFPRODLOTE_NUMERO_LOTE");
        r.qLote = D(cdsProdLote, "NFPRODLOTE_QTDE");
        r.dFab = cdsProdLote.FieldByName("NFPRODLOTE_DATA_FABRICACAO").AsDateTime();
        r.dVal = cdsProdLote.FieldByName("NFPRODLOTE_DATA_VALIDADE").AsDateTime();
        r.cAgreg = S(cdsProdLote, "NFPRODLOTE_COD_AGREGADO");
      }
    }

    // Leads the message of a rejected code, as in "Item 1: código ...", so the operator can find
    // the row.
    const std::string onde = "Item " + std::to_string(prod.nItem);
    // The declaration itself comes from the invoice header, so each imported item repeats it; the
    // rows of cdsNFImportacao supply the additions belonging to this item.
    if (importacao && CarregaImportacao(idNF, idItem)) {
      TDICollectionItem& di = prod.DI.New();
      di.nDi = S(cdsNF, "NF_DI_NUMERO");
      di.dDi = cdsNF.FieldByName("NF_DI_DATA_REGISTRO").AsDateTime();
      di.xLocDesemb = S(cdsNF, "NF_DI_DESEMBARACO_LOCAL");
      di.UFDesemb = dm.getUFSigla(cdsNF.FieldByName("NF_DI_DESEMBARACO_FK_UF").AsInteger());
      di.dDesemb = cdsNF.FieldByName("NF_DI_DESEMBARACO_DATA").AsDateTime();
      // The exporter is taken from the first import row, so the cursor is placed there before the
      // read. The loop further down rewinds again and visits this row too.
      cdsNFImportacao.First();
      di.cExportador = S(cdsNFImportacao, "NFIMP_COD_FABRICANTE");
      const std::string via = S(cdsNF, "NF_DI_TIPO_TRANSPORTE");
      di.tpViaTransp =
          Converte<TpcnTipoViaTransp>(CodigoParaTipoViaTransp, via, onde, "NF_DI_TIPO_TRANSPORTE");
      // The freight surcharge is sent for transport code 1, the sea route, and only when positive;
      // otherwise vAFRMM keeps its initial value.
      if (via == "1" && D(cdsNF, "NF_VALOR_ARFMM").Sign() > 0)
        di.vAFRMM = D(cdsNF, "NF_VALOR_ARFMM");
      const std::string forma = S(cdsNF, "NF_DI_FORMA_IMPORTACAO");
      // P is on own account and O on a third party's order; any other content, an empty column
      // included, counts as made to order.
      di.tpIntermedio = forma == "P"   ? TpcnTipoIntermedio::tiContaPropria
                        : forma == "O" ? TpcnTipoIntermedio::tiContaOrdem
                                       : TpcnTipoIntermedio::tiEncomenda;
      if (!S(cdsNF, "NF_DI_CNPJ_ADQUIRENTE").empty())
        di.CNPJ = TacUtils::RemoveCarecter(S(cdsNF, "NF_DI_CNPJ_ADQUIRENTE"), "./-");
      if (!S(cdsNF, "NF_DI_FK_UF_ADQUIRENTE").empty())
        di.UFTerceiro = dm.getUFSigla(cdsNF.FieldByName("NF_DI_FK_UF_ADQUIRENTE").AsInteger());
      for (cdsNFImportacao.First(); !cdsNFImportacao.Eof(); cdsNFImportacao.Next()) {
        TAdiCollectionItem& a = di.adi.New();
        a.nAdicao = Inteiro(S(cdsNFImportacao, "NFIMP_NUMERO_ADICAO"), "NFIMP_NUMERO_ADICAO");
        a.nSeqAdi = static_cast<int>(cdsNFImportacao.FieldByName("NFIMP_SEQ_ITEM").AsInteger());
        a.cFabricante = S(cdsNFImportacao, "NFIMP_COD_FABRICANTE");
        a.vDescDI = D(cdsNFImportacao, "NFIMP_VALOR_DESCONTO");
        a.nDraw = S(cdsNFImportacao, "NFIMP_DRAWBACK");
      }
    }
    if (exportacao && CarregaExportacao(idNF, idItem)) {
      for (cdsNFExportacao.First(); !cdsNFExportacao.Eof(); cdsNFExportacao.Next()) {
        TdetExportCollectionItem& e = prod.detExport.New();
        e.nDraw = S(cdsNFExportacao, "NFEXP_NUMERO_DRAWBACK");
        e.nRE = S(cdsNFExportacao, "NFEXP_INDIRETA_NUM_REG");
        e.chNFe = S(cdsNFExportacao, "NFEXP_INDIRETA_CHAVE_NFE");
        // This column is spelled IDIRETA, unlike its INDIRETA neighbours, and the tests insert it
        // under the same spelling, so the name has to stay as it is.
        e.qExport = D(cdsNFExportacao, "NFEXP_IDIRETA_QUANTIDADE");
      }
    }
    // Filled for each item of an import, even when no import rows were found and the item has no
    // DI entry.
    if (importacao) {
      TII& ii = det.Imposto.II;
      ii.vBc = D(p, "NFPROD_IMP_BASE_CALCULO");
      ii.vDespAdu = D(p, "NFPROD_IMP_DESP_ADUANEIRAS");
      ii.vII = D(p, "NFPROD_IMP_IMPORTACAO");
      ii.vIOF = D(p, "NFPROD_IMP_IOF");
    }

    if (S(p, "NFPROD_INFO_VALOR_IMPOS") == "S") {
      const std::string orig = S(p, "NFPROD_CST_ORIGEM_MERCADORIA");
      // Starts at zero. An origin in neither list, such as "8", leaves it there and the block
      // below is skipped.
      TDecimal aliq;
      if (UmDe(orig, {"0", "3", "4", "5"})) aliq = D(dm.cdsNCM, "NCM_ALIQ_NAC");
      if (UmDe(orig, {"1", "2", "6", "7"})) aliq = D(dm.cdsNCM, "NCM_ALIQ_IMP");
      if (aliq.Sign() > 0) {
        // Rounded per item, so that the invoice total is the sum of the figures printed: 13.45 %
        // of 100.00 gives 13.45.
        const TDecimal vTot = Arred2(aliq * prod.vProd / TDecimal(100));
        det.Imposto.vTotTrib = vTot;
        st.totalTributos = Arred2(st.totalTributos) + vTot;
        // Appended after the item's own information. Where that is empty, the text starts with the
        // " - " separator.
        det.infAdProd += " - Valor Apoximado dos Tributos R$ " + FormataValor(vTot) + " ( " +
                         FormataValor(aliq) + " % )" +
                         S(dm.cdsConfig, "CONFIG_FONTE_INFO_LEI_TRASP");
      }
    }

    // A service item gets ISSQN in place of ICMS and IPI. MontaICMS is not called for it, so a
    // service without an origin of goods does not stop the build.
    if (servico) {
      TISSQN& iss = det.Imposto.ISSQN;
      iss.cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL;
      iss.vBC = D(p, "NFPROD_BASE_ISS");
      iss.vAliq = D(p, "NFPROD_ALIQ_ISS");
      iss.vISSQN = D(p, "NFPROD_VALOR_ISS");
      iss.cMunFG = Inteiro(S(p, "MI_CODIGO"), "MI_CODIGO");
      // Padded with zeros to five characters: "1.05" becomes "01.05".
      iss.cListServ = TacUtils::FormataTexto(S(p, "LISTSERV_CODIGO"), 5, false, "0");
      // "O" means the tax is not withheld; any other content, empty included, is reported as
      // withheld.
      iss.indISSRet =
          S(p, "NFPROD_DEDUCAO_LOCAL") == "O" ? TpcnindISSRet::iirNao : TpcnindISSRet::iirSim;
      // The column holds the code with its description, as in "1 - Exigível", and the first
      // character is the code. On an empty column substr returns an empty string and does not
      // throw.
      const std::string exig = S(p, "NFPROD_EXIG_ISS").substr(0, 1);
      iss.indISS = Converte<TpcnindISS>(CodigoParaIndISS, exig, onde, "NFPROD_EXIG_ISS");
      if (!S(p, "CODMUNIIMP").empty()) iss.cMun = Inteiro(S(p, "CODMUNIIMP"), "CODMUNIIMP");
      if (!S(p, "NFPROD_COD_BACEN_PAIS_SERV").empty())
        iss.cPais = static_cast<int>(p.FieldByName("NFPROD_COD_BACEN_PAIS_SERV").AsInteger());
      iss.indIncentivo = S(p, "NFPROD_INCENTIVO_FISCAL") == "S" ? TpcnindIncentivo::iiSim
                                                                : TpcnindIncentivo::iiNao;
    } else {
      // MontaICMS goes first because it rejects a missing or unknown origin, which MontaICMSUFDest
      // then uses to choose the interstate rate.
      MontaICMS(st, NFe, det);
      MontaICMSUFDest(st, NFe, det);
      const std::string cstIPI = S(p, "NFPROD_CST_IPI");
      // Without a situation code the item has no IPI data, and this is not an error; a code that
      // is present but unknown does stop the build.
      if (!cstIPI.empty()) {
        TIPI& ipi = det.Imposto.IPI;
        ipi.CST = Converte<TpcnCstIpi>(CodigoParaCstIpi, cstIPI, onde, "NFPROD_CST_IPI");
        if (!Trim(S(p, "NFPROD_FK_ENQUADRAMENTO_IPI")).empty()) {
          const std::string enq =
              dm.getEnquadramentoIPI(p.FieldByName("NFPROD_FK_ENQUADRAMENTO_IPI").AsInteger());
          if (!enq.empty()) ipi.cEnq = enq;
        }
        // The same column, NFPROD_ALIQ_IPI, is an amount per unit when the type is V and a
        // percentage otherwise, so it goes to different fields.
        if (S(p, "NFPROD_TIPO_TRIB_IPI") == "V") {
          ipi.qUnid = D(p, "NFPROD_QUANTIDADE");
          ipi.vUnid = D(p, "NFPROD_ALIQ_IPI");
          ipi.vIPI = D(p, "NFPROD_IPI_TOTAL_UND_TRIB");
        } else {
          ipi.vIPI = D(p, "NFPROD_VALOR_IPI");
          ipi.vBC = D(p, "NFPROD_IPI_BASE");
          // The percentage goes out only beside a positive tax value; a zero IPI has a zero rate
          // even if the row stores one.
          ipi.pIPI = ipi.vIPI.Sign() > 0 ? D(p, "NFPROD_ALIQ_IPI") : TDecimal();
        }
      }
    }
    MontaPISCOFINS(st, det);
  }
}

// Copies the current row's ICMS into the item. The company's regime decides between the CST branch
// and the CSOSN branch, and the code of the branch not taken is set to its empty value, so the
// item carries one kind of code. Stored amounts are copied first and then corrected for the
// special situations, so the order of the blocks matters.
void TdmNFe::MontaICMS(TEstadoMontagem& st, TNFe&, TDetCollectionItem& det) {
  TClientDataSet& p = cdsNFProd;
  TICMS& icms = det.Imposto.ICMS;
  const std::string onde = "Item " + std::to_string(det.Prod.nItem);
  // Null has its own message; an empty or unknown origin is reported as an invalid code a few
  // lines below.
  if (Nulo(p, "NFPROD_CST_ORIGEM_MERCADORIA"))
    throw EdmNFe("ERRO. ORIGEM DA MERCADORIA NÃO INFORMADA.");
  const std::string origem = S(p, "NFPROD_CST_ORIGEM_MERCADORIA");
  if (origem.size() != 1 || origem[0] < '0' || origem[0] > '8')
    CodigoInvalido(onde, "NFPROD_CST_ORIGEM_MERCADORIA", origem);
  icms.orig = Converte<TpcnOrigemMercadoria>(CodigoParaOrigemMercadoria, origem, onde,
                                             "NFPROD_CST_ORIGEM_MERCADORIA");
  const std::string cst = S(p, "NFPROD_CST_ICMS"), csosn = S(p, "NFPROD_CSOSN");

  auto copiaRetido = [&] {
    icms.vBCSTRet = D(p, "NFPROD_BASE_ST_RETIDO");
    icms.pST = D(p, "NFPROD_PERC_ST_RETIDO");
    icms.vICMSSTRet = D(p, "NFPROD_VR_ICMS_ST_RETIDO");
    icms.vICMSSubstituto = D(p, "NFPROD_VR_ICMS_SUBSTITUTO");
  };
  auto copiaFCP = [&] {
    icms.vBCFCP = D(p, "NFPROD_FCP_BASE");
    icms.pFCP = D(p, "NFPROD_PERC_FCP");
    icms.vFCP = D(p, "NFPROD_VALOR_FCP");
    icms.vBCFCPST = D(p, "NFPROD_FCP_BASE_ST");
    icms.pFCPST = D(p, "NFPROD_FCP_PRECT_ST");
    icms.vFCPST = D(p, "NFPROD_VALOR_FCP_ST");
    icms.vBCFCPSTRet = D(p, "NFPROD_FCP_RETIDO_BASE");
    icms.pFCPSTRet = D(p, "NFPROD_FCP_RETIDO_PERC");
    icms.vFCPSTRet = D(p, "NFPROD_FCP_RETIDO_VALOR");
  };

  // Only "S" selects the CSOSN branch; any other regime, an empty one included, is treated as
  // using CST.
  if (regimeTributarioEmpresa != "S") {
    icms.CSOSN = TpcnCSOSNIcms::csosnVazio;
    icms.CST = Converte<TpcnCSTIcms>(CodigoParaCSTIcms, cst, onde, "NFPROD_CST_ICMS");
    const std::string mod = S(p, "NFPROD_MOD_BASE_ICMS");
    icms.modBC = mod == "M"   ? TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado
                 : mod == "P" ? TpcnDeterminacaoBaseIcms::dbiPauta
                 : mod == "T" ? TpcnDeterminacaoBaseIcms::dbiPrecoTabelado
                              : TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    icms.vBC = D(p, "NFPROD_ICMS_BASE");
    icms.pICMS = D(p, "NFPROD_ALIQ_ICMS");
    icms.vICMS = D(p, "NFPROD_VALOR_ICMS");
    icms.pRedBC = D(p, "NFPROD_REDUCAO_ICMS");
    const std::string tipoST = S(cdsOF, "OF_ICMS_TIPO_ST");
    if (tipoST == "T") icms.modBCST = TpcnDeterminacaoBaseIcmsST::dbisPauta;
    if (tipoST == "P") icms.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    icms.pMVAST = D(p, "NFPROD_IVA");
    icms.pRedBCST = D(p, "NFPROD_ST_REDUC_BASE");
    icms.vBCST = D(p, "NFPROD_ST_BASE");
    icms.pICMSST = D(p, "NFPROD_ALIQ_INTERNA");
    icms.vICMSST = D(p, "NFPROD_VALOR_ST");
    if (D(p, "NFPROD_VR_ICMS_DESONERACAO").Sign() > 0) {
      icms.vICMSDeson = D(p, "NFPROD_VR_ICMS_DESONERACAO");
      const int64_t mot = p.FieldByName("NFPROD_FK_DESONERACAO_ICMS").AsInteger();
      // The exemption value is kept for any reason id, but the reason is set only for the ids
      // listed here: 7 gives the Suframa reason.
      if (mot == 1 || (mot >= 3 && mot <= 12) || mot == 16) {
        bool ok = true;
        icms.motDesICMS = CodigoParaMotivoDesoneracaoICMS(ok, std::to_string(mot));
      }
    }
    // Read afresh from the row, because the Zona Franca cases below start from the full stored tax
    // whatever was put in icms before.
    const TDecimal valorICMS = D(p, "NFPROD_VALOR_ICMS");
    if (S(cdsOF, "OF_NF_ZONA_FRANCA_MANAUS") == "S") {
      // Seven percent of the stored tax stays as ICMS: 180.00 becomes 12.60, while base and rate
      // keep the copied values.
      if (UmDe(cst, {"00", "20", "51", "60", "70", "80", "81", "90"}))
        icms.vICMS = valorICMS * TDecimal::FromString("0.07");
      else if (cst == "10")
        icms.vICMSDeson = valorICMS * TDecimal::FromString("0.07");
      else if (cst == "30")
        icms.vICMS = icms.vBC = icms.pICMS = TDecimal();
      else if (UmDe(cst, {"40", "41", "50"})) {
        // these situations carry no taxed value in the layout: the model says what is sent
        icms.vICMSDeson = valorICMS;
        icms.vICMS = icms.vBC = icms.pICMS = TDecimal();
      }
    } else if (cst == "60") {
      // For tax already withheld earlier in the chain, the item's own base, rate and value are
      // cleared and the withheld amounts take their place.
      icms.vICMS = icms.vBC = icms.pICMS = TDecimal();
      copiaRetido();
      copiaFCP();
    }
  } else {
    icms.CST = TpcnCSTIcms::cstVazio;
    icms.CSOSN = Converte<TpcnCSOSNIcms>(CodigoParaCSOSNIcms, csosn, onde, "NFPROD_CSOSN");
    if (UmDe(csosn, {"101", "201", "202", "203"})) {
      icms.pCredSN = D(p, "NFPROD_ALIQ_SIMPLES");
      icms.vCredICMSSN = D(p, "NFPROD_VALOR_SIMPLES");
    }
    if (UmDe(csosn, {"201", "202", "203"})) {
      const std::string mod = S(p, "NFPROD_MOD_BASE_ICMS");
      if (mod == "M") icms.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
      if (mod == "P") icms.modBCST = TpcnDeterminacaoBaseIcmsST::dbisPauta;
      if (mod == "T") icms.modBCST = TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado;
      if (mod == "V") icms.modBCST = TpcnDeterminacaoBaseIcmsST::dbisValordaOperacao;
      icms.pMVAST = D(p, "NFPROD_IVA");
      icms.pRedBCST = D(p, "NFPROD_REDUCAO_ICMS");
      icms.vBCST = D(p, "NFPROD_ST_BASE");
      icms.pICMSST = D(p, "NFPROD_ALIQ_INTERNA");
      icms.vICMSST = D(p, "NFPROD_VALOR_ST");
    }
    if (csosn == "500") {
      copiaRetido();
      copiaFCP();
    }
    if (csosn == "900") {
      icms.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
      icms.vBC = D(p, "NFPROD_ICMS_BASE");
      icms.pICMS = D(p, "NFPROD_ALIQ_ICMS");
      icms.vICMS = D(p, "NFPROD_VALOR_ICMS");
      icms.pRedBC = D(p, "NFPROD_REDUCAO_ICMS");
      // Never set back to false here, so a single item with 900 is enough for the totals to show
      // ICMS again.
      st.temCSOSN900 = true;
    }
  }
  // CST 60 and CSOSN 500 are left out because their own branches deal with the withheld amounts.
  // Either percentage being positive copies the three FCP groups together.
  if (st.ufDest != "EX" &&
      (D(p, "NFPROD_PERC_FCP").Sign() > 0 || D(p, "NFPROD_FCP_PRECT_ST").Sign() > 0) &&
      cst != "60" && csosn != "500")
    copiaFCP();
}

// Splits the difference between the destination's internal rate and the interstate rate between
// the two states, and adds the results to the sums in st. If any condition fails, it returns
// before loading or writing anything, so the item keeps an untouched group and the sums do not
// move.
void TdmNFe::MontaICMSUFDest(TEstadoMontagem& st, TNFe& NFe, TDetCollectionItem& det) {
  TClientDataSet& p = cdsNFProd;
  const std::string cst = S(p, "NFPROD_CST_ICMS");
  if (!(S(cdsNF, "NF_MODELO_DOC_FISCAL") == "55" &&
        NFe.Ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal &&
        NFe.Dest.indIEDest == TpcnindIEDest::inNaoContribuinte && UmDe(cst, {"00", "20", "60"}) &&
        st.ufDest != "EX" && NFe.Ide.idDest == TpcnDestinoOperacao::doInterestadual &&
        S(cdsNF, "NF_CONSUMIDOR_FINAL") == "S"))
    return;
  // Fills dm.cdsTribUF, from which the internal rate and the state's FCP percentage are read
  // below, so it has to come first.
  dm.CarregaTributacaoUF(p.FieldByName("PROD_FK_NCM").AsInteger(), st.ufDest);
  const TDecimal base = D(p, "NFPROD_ICMS_BASE");
  const TDecimal rel = dm.getRelacaoICMS(st.ufEmit, st.ufDest);
  const TDecimal interna = D(dm.cdsTribUF, "TRIBUF_ALIQUOTA_INTERNA");
  // the destination's own rate: its row of the state table (the diagonal), or the NCM's for
  // that state; the seeded table has the interstate rates only, and a missing internal rate
  // would give a negative share
  TDecimal pDest = rel.Sign() > 0 ? dm.getRelacaoICMS(st.ufDest, st.ufDest) : TDecimal();
  // Falls back to the rate kept for the NCM in that state: 20 in the state table wins over 18
  // here, and without the table row 18 is used.
  if (pDest.Sign() <= 0) pDest = interna;
  if (pDest.Sign() <= 0)
    throw EdmNFe("Não foi definido a alíquota Interna do Produto na UF do Destinatário.");
  // Goods of these origins use the fixed interstate rate of 4 %, whatever rate the item stores;
  // the others use the item's own ICMS rate.
  const TDecimal pInter = UmDe(S(p, "NFPROD_CST_ORIGEM_MERCADORIA"), {"1", "2", "3", "8"})
                              ? TDecimal(4)
                              : D(p, "NFPROD_ALIQ_ICMS");
  TDecimal pFCP = dm.getAliqProdFCP(p.FieldByName("NFPROD_FK_PRODUTO").AsInteger(), st.ufDest);
  // A rate set for the product wins; the state's general percentage is used when the product has
  // none.
  if (pFCP.Sign() <= 0) pFCP = D(dm.cdsTribUF, "UF_PERCENT_FCP");

  auto partilha = [](int ano) {
    // Years outside 2016 to 2018, earlier ones too, give 100.
    return ano == 2016 ? 40 : ano == 2017 ? 60 : ano == 2018 ? 80 : 100;
  };
  int ano, m, d;
  cdsNF.FieldByName("NF_DATA_EMISSAO").AsDateTime().DecodeDate(ano, m, d);
  int part = partilha(ano);
  // A return follows the year of the invoice it refers to: issued in 2026 against one of 2017, it
  // is split at 60 %. A reference year below 2016, or none, keeps the share of the issue year.
  if (cdsNFREF.Active() && !cdsNFREF.IsEmpty() && st.anoReferencia >= 2016)
    part = partilha(st.anoReferencia);

  const TDecimal cem(100);
  const TDecimal vFCP = pFCP / cem * base;
  const TDecimal dif = (pDest - pInter) / cem * base;
  const TDecimal vDest = TDecimal(part) / cem * dif;
  // Taken as the remainder, so the two parts add up to the difference exactly: of 6.00 at 60 %,
  // 3.60 goes to the destination and 2.40 to the origin.
  const TDecimal vRemet = dif - vDest;
  TICMSUFDest& u = det.Imposto.ICMSUFDest;
  u.vBCUFDest = base;
  u.vBCFCPUFDest = base;
  u.pFCPUFDest = pFCP;
  u.pICMSUFDest = pDest;
  u.pICMSInter = pInter;
  u.pICMSInterPart = part;
  u.vFCPUFDest = vFCP;
  u.vICMSUFDest = vDest;
  u.vICMSUFRemet = vRemet;
  st.somaFCPUFDest += vFCP;
  st.somaUFDest += vDest;
  st.somaUFRemet += vRemet;
}

// Per unit when the item's own PIS (or COFINS) taxation is "V" (value per unit), as the item
// screen and the totals pass decide it.
void TdmNFe::MontaPISCOFINS(TEstadoMontagem&, TDetCollectionItem& det) {
  TClientDataSet& p = cdsNFProd;
  const std::string onde = "Item " + std::to_string(det.Prod.nItem);
  const TDecimal total = D(p, "NFPROD_VALOR_TOTAL"), icms = D(p, "NFPROD_VALOR_ICMS");
  const TDecimal qtde = D(p, "NFPROD_QUANTIDADE");
  const bool infoBase = S(cdsOF, "OF_INFO_BASE_PIS_COFINS") == "S";

  {
    TPIS& pis = det.Imposto.PIS;
    const std::string cst = S(p, "NFPROD_CST_PIS");
    // Type V with a zero per-unit total falls back to taxation by percentage.
    const bool porUnidade =
        S(p, "NFPROD_TIPO_TRIB_PIS") == "V" && D(p, "NFPROD_PIS_TOTAL_UND_TRIB").Sign() > 0;
    // Takes the item's ICMS out of the base: a total of 100 with ICMS of 18 gives 82.
    const bool baseMenosICMS = S(cdsOF, "OF_BASE_PIS_VR_ICMS") == "S";
    // Code 05 is split in two: the PIS group is sent as 01 with rate and value zero, and the
    // amount due goes to the PISST group.
    if (cst == "05") {
      pis.CST = TpcnCstPis::pis01;
      pis.vBC = baseMenosICMS ? total - icms : total;
      pis.pPIS = pis.vPIS = TDecimal();
      TPISST& st = det.Imposto.PISST;
      if (porUnidade) {
        st.qBCProd = qtde;
        st.vAliqProd = D(p, "NFPROD_ALIQ_PIS");
        st.vPIS = D(p, "NFPROD_PIS_TOTAL_UND_TRIB");
      } else {
        st.vBc = infoBase ? D(p, "NFPROD_VR_BASE_PIS") : TDecimal();
        st.pPis = D(p, "NFPROD_ALIQ_PIS");
        st.vPIS = D(p, "NFPROD_VALOR_PIS");
      }
    } else {
      pis.CST = Converte<TpcnCstPis>(CodigoParaCstPis, cst, onde, "NFPROD_CST_PIS");
      if (porUnidade) {
        pis.qBCProd = qtde;
        pis.vAliqProd = D(p, "NFPROD_ALIQ_PIS");
        pis.vPIS = D(p, "NFPROD_PIS_TOTAL_UND_TRIB");
      } else {
        // The operation's flag is tested first, so with it on the base is the full total, without
        // deducting ICMS and even at a zero rate.
        if (infoBase)
          pis.vBC = total;
        else if (D(p, "NFPROD_ALIQ_PIS").Sign() <= 0)
          pis.vBC = TDecimal();
        else
          pis.vBC = baseMenosICMS ? total - icms : total;
        pis.pPIS = D(p, "NFPROD_ALIQ_PIS");
        pis.vPIS = D(p, "NFPROD_VALOR_PIS");
        pis.qBCProd = qtde;
      }
      // Has to come after both branches, since each of them sets the quantity. With code 99 taxed
      // per unit, the rate and value per unit stay and only the quantity becomes zero.
      if (ZeraQtdeBase(cst)) pis.qBCProd = TDecimal();
    }
  }
  {
    // The same steps as for PIS, but with the COFINS columns and its own ICMS deduction flag, so
    // one item can have PIS per unit and COFINS by percentage.
    TCOFINS& cof = det.Imposto.COFINS;
    const std::string cst = S(p, "NFPROD_CST_COFINS");
    const bool porUnidade =
        S(p, "NFPROD_TIPO_TRIB_COFINS") == "V" && D(p, "NFPROD_COFINS_TOTAL_UND_TRIB").Sign() > 0;
    const bool baseMenosICMS = S(cdsOF, "OF_BASE_COFINS_VR_ICMS") == "S";
    if (cst == "05") {
      cof.CST = TpcnCstCofins::cof01;
      cof.vBC = baseMenosICMS ? total - icms : total;
      cof.pCOFINS = cof.vCOFINS = TDecimal();
      TCOFINSST& st = det.Imposto.COFINSST;
      if (porUnidade) {
        st.qBCProd = qtde;
        st.vAliqProd = D(p, "NFPROD_ALIQ_COFINS");
        st.vCOFINS = D(p, "NFPROD_COFINS_TOTAL_UND_TRIB");
      } else {
        st.vBC = infoBase ? D(p, "NFPROD_VR_BASE_COFINS") : TDecimal();
        st.pCOFINS = D(p, "NFPROD_ALIQ_COFINS");
        st.vCOFINS = D(p, "NFPROD_VALOR_COFINS");
      }
    } else {
      cof.CST = Converte<TpcnCstCofins>(CodigoParaCstCofins, cst, onde, "NFPROD_CST_COFINS");
      if (porUnidade) {
        cof.qBCProd = qtde;
        cof.vAliqProd = D(p, "NFPROD_ALIQ_COFINS");
        cof.vCOFINS = D(p, "NFPROD_COFINS_TOTAL_UND_TRIB");
      } else {
        if (infoBase)
          cof.vBC = total;
        else if (D(p, "NFPROD_ALIQ_COFINS").Sign() <= 0)
          cof.vBC = TDecimal();
        else
          cof.vBC = baseMenosICMS ? total - icms : total;
        cof.pCOFINS = D(p, "NFPROD_ALIQ_COFINS");
        cof.vCOFINS = D(p, "NFPROD_VALOR_COFINS");
        cof.qBCProd = qtde;
      }
      // Last here too, because both branches above fill the quantity.
      if (ZeraQtdeBase(cst)) cof.qBCProd = TDecimal();
    }
  }
}
