/*
 * Hands the ids to the emission screen, then renames the window and title label it has built.
 */
#include "app/nfe/utransmitirnfe.h"

#include <QLabel>

TfrmTransmitirNFe::TfrmTransmitirNFe(Tdm& dm, std::vector<int64_t> idsImpNF, QWidget* parent)
    : TfrmEmitirNFe(dm, std::move(idsImpNF), true, parent) {
  setObjectName("frmTransmitirNFe");
  setWindowTitle("Transmitir NF-e");
  lblTitulo->setText("Transmitir NF-e");
}
