/*
 * Binds the invoice entries of the menu and fills the TelasNFe hooks, through which the management
 * grid reaches its dialogs. Each hook runs its dialog to the end and then calls FiltraDados, so
 * that the grid shows what the dialog changed.
 */
#include "programs/tessalynfe/RegistraNFe.h"

#include <QAction>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/ucartacorrecao.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uemitirNfe.h"
#include "app/nfe/ugerarqnfe.h"
#include "app/nfe/uinfodataemissaonfe.h"
#include "app/nfe/uinutilizacao.h"
#include "app/nfe/unfe.h"
#include "programs/tessalynfe/uprincipal.h"

void RegistraTelasNFe(tessalynfe::TfrmPrincipal& p) {
  TelasNFe.Emitir = [](TfrmNFe& t) {
    // The marked ids are copied into a vector, so the dialog keeps the set it was opened with.
    TfrmEmitirNFe f(t.dm, std::vector<int64_t>(t.Marcadas().begin(), t.Marcadas().end()), &t);
    f.exec();
    t.FiltraDados();
  };
  TelasNFe.EmitirFSDA = [](TfrmNFe& t, const std::string&) {
    // Takes the invoice from the current record of cdsNF, not from the string argument, and passes
    // it as a list of one.
    const int64_t id = dmNFe->cdsNF.FieldByName("NF_ID").AsInteger();
    TfrmEmitirNFe f(t.dm, {id}, &t);
    f.ChamaFormEmissaoFSDA();
    t.FiltraDados();
  };
  TelasNFe.CadNFe = [](TfrmNFe& t, const std::string& modo, const std::string& idNF) {
    // An empty idNF leaves the grid's selection alone; "15" selects invoice 15. Text that does not
    // start with a number makes stoll throw.
    if (!idNF.empty()) t.Seleciona(std::stoll(idNF));
    TfrmCadNFe f(t.dm, *dmNFe, &t);
    f.ChamaForm(modo);
    t.FiltraDados();
  };
  TelasNFe.DataEmissao = [](TfrmNFe& t, const std::string& idNF, const TDateTime& data) {
    TfrmInfoDataEmissaoNFe f(t.dm, &t);
    f.ChamaForm(data, idNF);
    t.FiltraDados();
  };
  p.RegistraTela(p.acGerenciarNFe, [] {
    if (!dm) return;
    TfrmNFe tela(*dm);
    tela.exec();
  });
  p.RegistraTela(p.acGerenciarArquivoNFe, [] {
    if (!dm) return;
    TfrmGerArqNFe tela(*dm);
    tela.exec();
  });
  p.RegistraTela(p.acCartaCorrecao, [] {
    if (!dm) return;
    TfrmCartaCorrecao tela(*dm);
    tela.exec();
  });
  p.RegistraTela(p.acInutilizacao, [] {
    if (!dm) return;
    TfrmInutilizacao tela(*dm);
    tela.exec();
  });
}
