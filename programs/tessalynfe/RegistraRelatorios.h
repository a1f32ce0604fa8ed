#pragma once
// The main menu's reports: "Listagem de Notas Fiscais", opened modally over the dimmer.

namespace tessalynfe {
class TfrmPrincipal;
}

void RegistraRelatorios(tessalynfe::TfrmPrincipal& principal);
