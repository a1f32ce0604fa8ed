/*
 * Binds the tool entries to functions that build their screen on the stack and run it modally, so
 * a screen and its state last only as long as it is open. The data modules are tested at each
 * click, and without them the entry does nothing.
 */
#include "programs/tessalynfe/RegistraFerramentas.h"

#include <QAction>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/core/udmCustVerdanta.h"
#include "app/received/uconfigintegracao.h"
#include "app/received/uconsultaNFePortal.h"
#include "app/received/udfe.h"
#include "app/received/uimportador.h"
#include "app/received/ulogintegracao.h"
#include "app/received/urelacaoicms.h"
#include "programs/tessalynfe/uprincipal.h"

void RegistraFerramentas(tessalynfe::TfrmPrincipal& p) {
  p.RegistraTela(p.acDFeManifesto, [] {
    if (!dm) return;
    TfrmDFe tela(*dm);
    // Set before exec, since the screen can call it only while it is open.
    tela.AbrePortal = [](const std::string& idDFe, const std::string& chave) {
      TfrmConsultaNFePortal portal(*dm);
      portal.ChamaForm(idDFe, chave);
    };
    tela.exec();
  });
  p.RegistraTela(p.RelaoICMSUFOrigemxUFDestino1, [] {
    if (!dm) return;
    TfrmRelacaoICMS tela(*dm);
    tela.exec();
  });
  // The closing false opens this screen without the dimmer.
  p.RegistraTela(
      p.acImportaDados,
      [] {
        if (!dm) return;
        TfrmImportador tela(*dm);
        tela.exec();
      },
      false);
  p.RegistraTela(p.ConfiguraesdoProcessodeIntegrao1, [] {
    // Both modules are dereferenced below, so either one missing ends the call.
    if (!dm || !dmCustVerdanta) return;
    TfrmConfigIntegracao tela(*dm, *dmCustVerdanta);
    tela.exec();
  });
  p.RegistraTela(p.LogdaIntegrao1, [] {
    if (!dm || !dmCustVerdanta) return;
    TfrmLogIntegracao tela(*dm, *dmCustVerdanta);
    tela.exec();
  });
}
