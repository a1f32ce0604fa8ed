#include "programs/tessalynfe/RegistraNFSe.h"

#include <QAction>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadempresa.h"
#include "app/core/udm.h"
#include "app/nfse/ucadServico.h"
#include "app/nfse/uconfigurandonfse.h"
#include "app/nfse/unfse.h"
#include "nfse/core/TRAZeROVaZDANFSeFR.h"
#include "nfse/providers/registro/RegistroProvedoresNFSe.h"
#include "programs/tessalynfe/uprincipal.h"

void RegistraTelasNFSe(tessalynfe::TfrmPrincipal& p) {
  // the providers the program carries, and its DANFSe on the template beside it
  RegistrarProvedoresNFSe();
  FabricaDANFSe = [] {
    auto d = std::make_unique<TRAZeROVaZDANFSeFR>();
    d->FastFile = TacUtils::PathEXE() + "Report/DANFSe.fr3";
    return d;
  };
  // the company register tells of a municipality without a provider as it is chosen
  TfrmCadEmpresa::AvisoNFSeDoMunicipio = [](int codigo) {
    return dm ? AvisoSemProvedorNFSe(*dm, codigo) : std::string();
  };
  // the system configuration's NFS-e page asks for what the municipality's provider needs
  RegistraPaginaNFSe();
  p.RegistraTela(p.acNFSe, [] {
    if (!dm) return;
    TfrmNFSe tela(*dm);
    tela.exec();
  });
  p.RegistraTela(p.acCadServicos, [] {
    if (dm) ChamaCadastro(frmCadServico, *dm, false);
  });
}
