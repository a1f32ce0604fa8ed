/*
 * Sets up the shared invoice picker for imported invoices: it hands the base dialog the imported
 * set, a loader that forwards to the data module, and the column names, which are matched by
 * position.
 */
#include "app/nfe/upesquisanfeArqImportado.h"

#include "app/nfe/udmnfe.h"

TfrmPesquisaNFeArqImportado::TfrmPesquisaNFeArqImportado(TdmNFe& dmNFe, TClientDataSet& carta,
                                                         QWidget* parent)
    : TfrmPesquisaNFe(
          dmNFe.dm.cdsGridImpNF,
          [&dmNFe](int campo, const std::string& texto) {
            return dmNFe.CarregaImpNFAutorizadas(campo, texto);
          },
          {"IMPNF_ID", "IMPNF_NUMERO", "IMPNF_NATUREZA_OPERACAO", "IMPNF_CHAVE_NFE",
           "IMPNF_VALOR_TOTAL_NF", "IMPNF_DATA_EMISSAO", "IMPNF_DEST_RAZAO", "NFCC_FK_NF_IMP"},
          carta, parent) {
  setObjectName("frmPesquisaNFeArqImportado");
}
