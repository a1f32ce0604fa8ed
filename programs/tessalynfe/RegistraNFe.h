#pragma once
// The main menu's invoice entries that the NF-e screens bring: the management grid, the
// correction letters and the number voiding, each opened modally over the dimmer.

namespace tessalynfe {
class TfrmPrincipal;
}

void RegistraTelasNFe(tessalynfe::TfrmPrincipal& principal);
