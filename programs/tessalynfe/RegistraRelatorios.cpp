/*
 * Binds the listing entry to a modal screen built at each click, which needs dm to be set.
 */
#include "programs/tessalynfe/RegistraRelatorios.h"

#include <QAction>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/received/ulistagemNotas.h"
#include "programs/tessalynfe/uprincipal.h"

void RegistraRelatorios(tessalynfe::TfrmPrincipal& p) {
  p.RegistraTela(p.acListagem, [] {
    if (!dm) return;
    TfrmListagemNotas tela(*dm);
    tela.exec();
  });
}
