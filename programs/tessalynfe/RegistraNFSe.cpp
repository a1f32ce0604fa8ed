#include "programs/tessalynfe/RegistraNFSe.h"

#include <QAction>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfse/ucadServico.h"
#include "app/nfse/unfse.h"
#include "programs/tessalynfe/uprincipal.h"

void RegistraTelasNFSe(tessalynfe::TfrmPrincipal& p) {
  p.RegistraTela(p.acNFSe, [] {
    if (!dm) return;
    TfrmNFSe tela(*dm);
    tela.exec();
  });
  p.RegistraTela(p.acCadServicos, [] {
    if (dm) ChamaCadastro(frmCadServico, *dm, false);
  });
}
