#pragma once
// The main menu's register entries: each opens its register form over the dimmer (not as a
// picker) and becomes enabled. Kept apart from the main window so that the window's own code
// and the registers can change independently.

namespace tessalynfe {
class TfrmPrincipal;
}

void RegistraCadastros(tessalynfe::TfrmPrincipal& principal);
