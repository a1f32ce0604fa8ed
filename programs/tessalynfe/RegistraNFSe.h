#pragma once
// The main menu's service-invoice entries: "Gerenciar NFS-e" (the NFS-e list, waiting for a
// selected company as the invoice entries do) and "Cadastro de Serviços" (the service register),
// each opened modally over the dimmer.

namespace tessalynfe {
class TfrmPrincipal;
}

void RegistraTelasNFSe(tessalynfe::TfrmPrincipal& principal);
