#include "programs/tessalynfe/RegistraNFe.h"

#include <QAction>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/uinutilizacao.h"
#include "app/nfe/unfe.h"
#include "programs/tessalynfe/uprincipal.h"

void RegistraTelasNFe(tessalynfe::TfrmPrincipal& p) {
  p.RegistraTela(p.acGerenciarNFe, [] {
    if (!dm) return;
    TfrmNFe tela(*dm);
    tela.exec();
  });
  p.RegistraTela(p.acInutilizacao, [] {
    if (!dm) return;
    TfrmInutilizacao tela(*dm);
    tela.exec();
  });
}
