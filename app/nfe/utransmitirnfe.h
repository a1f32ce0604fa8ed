#pragma once
// TfrmTransmitirNFe ("Transmitir NF-e"): the emission screen over imported invoices (IMPORT_NF).
// It is the emission screen (TfrmEmitirNFe) with its rows and its run taken from the imported
// road: TEmissaoNFe::TransmiteImportadas, and ReenviaFSDAImportada for the re-send.
//
// Use (the imported-invoice grid's "Emitir NF-e", over the ids of the marked invoices):
//   TfrmTransmitirNFe f(dm, idsImpNF);
//   f.exec();                  // or, without a window: f.btnEmitirClick(), then wait for
//                              // OnConcluido (or Concluida()) while events are processed
// and, for the invoice issued in FS-DA whose XML is to be sent now:
//   TfrmTransmitirNFe f(dm, {idImpNF});
//   f.ChamaFormEmissaoFSDA();  // or PreparaEmissaoFSDA() + btnEnviarNFeClick()
// PreparaEmissao points the run at a test's SEFAZ before it starts.

#include "app/nfe/uemitirNfe.h"

class TfrmTransmitirNFe : public TfrmEmitirNFe {
 public:
  TfrmTransmitirNFe(Tdm& dm, std::vector<int64_t> idsImpNF, QWidget* parent = nullptr);
};
