#pragma once
// The main menu's tools of the received-documents library: the received documents ("DF-e -
// Manifesto do Destinatário"), the interstate ICMS table, the TXT
// register import (without the dimmer), and the "Integração" settings and log over the
// program's integration data module.

namespace tessalynfe {
class TfrmPrincipal;
}

void RegistraFerramentas(tessalynfe::TfrmPrincipal& principal);
