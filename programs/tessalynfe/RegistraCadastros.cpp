/*
 * Binds the main window's register actions to functions that open the forms, and gives the
 * recipient register its CNPJ lookup. Most entries go through Abre, which hands the form's global
 * pointer to ChamaCadastro; the company register and the price table build the form on the stack
 * and keep that pointer themselves. The menu functions test dm when the entry is chosen, so
 * registering needs no connected data module.
 */
#include "programs/tessalynfe/RegistraCadastros.h"

#include <QAction>

#include "app/core/ContextoTrabalho.h"
#include "app/core/ucadNCM.h"
#include "app/core/ucadUnidade.h"
#include "app/core/ucadcfop.h"
#include "app/core/ucaddestinatario.h"
#include "app/core/ucadempresa.h"
#include "app/core/ucadlocalretirada.h"
#include "app/core/ucadmunicipio.h"
#include "app/core/ucadobservacoes.h"
#include "app/core/ucadoperacaofiscal.h"
#include "app/core/ucadprodutos.h"
#include "app/core/ucadstbIicms.h"
#include "app/core/ucadstbipi.h"
#include "app/core/ucadstborigemmercadoria.h"
#include "app/core/ucadstbpiscofins.h"
#include "app/core/ucadtransportadora.h"
#include "app/core/ucaduf.h"
#include "app/core/ucadusuario.h"
#include "app/core/udm.h"
#include "app/core/ugrupoclientes.h"
#include "app/core/utabelapreco.h"
#include "app/received/uConsultaCNPJEdge.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"
#include "platform/web/TPaginaWeb.h"
#include "programs/tessalynfe/uprincipal.h"

namespace {
// Captures the pointer variable by reference, not its present value, because the returned function
// runs long after this call. Pass only variables that live as long as the menu, as the static form
// pointers do; a local one would dangle at the first click.
template <class T>
std::function<void()> Abre(T*& referencia) {
  return [&referencia] {
    if (dm) ChamaCadastro(referencia, *dm, false);
  };
}
}  // namespace

void RegistraCadastros(tessalynfe::TfrmPrincipal& p) {
  // also what "Cadastrar Empresa" of the company selection opens
  p.RegistraTela(p.acCadempresa, [] {
    if (dm) {
      TfrmCadEmpresa f(*dm);
      frmCadEmpresa = &f;
      // Clears the pointer on every way out of the block, an exception from exec included.
      // Declared after f, it is destroyed first, so frmCadEmpresa never points at a form already
      // gone.
      struct TLimpa {
        ~TLimpa() { frmCadEmpresa = nullptr; }
      } limpa;
      f.exec();
    }
  });
  p.RegistraTela(p.acCadDestinatario, Abre(frmCadDestinatario));
  // the recipient register's lookup at the tax authority, a screen of the received documents
  TfrmCadDestinatario::ConsultaCNPJ = [](TfrmCadDestinatario& f, const std::string& cnpj) {
    ExecutaSobreFundo([&f, &cnpj] {
      try {
        // The recipient form is the parent, so the lookup opens on top of it.
        TfrmConsultaCNPJEdge c(*dm, &f);
        c.SetCNPJConsultar(cnpj);
        c.exec();
      } catch (const EPaginaWeb& e) {  // the browser engine could not be loaded
        // Only EPaginaWeb becomes a message here; other exceptions go on to the caller.
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    });
  };
  p.RegistraTela(p.acCadTransportadora, Abre(frmCadTransportadora));
  p.RegistraTela(p.acCadLocRetirada, Abre(frmCadLocalRetirada));
  p.RegistraTela(p.acCadUsuario, Abre(frmCadUsuario));
  p.RegistraTela(p.acCadOperacaoFiscal, Abre(frmCadOperacaoFiscal));
  p.RegistraTela(p.acCadOrigemMercadoria, Abre(frmCadStbOrigemMercadoria));
  p.RegistraTela(p.acCadSTBICMS, Abre(frmCadStbICMS));
  p.RegistraTela(p.acCadSTBIPI, Abre(frmCadSTBIPI));
  p.RegistraTela(p.acCadSTBPisCofins, Abre(frmSTBPISCOFINS));
  p.RegistraTela(p.acCadEstados, Abre(frmCadUF));
  p.RegistraTela(p.acCadMunicipio, Abre(frmCadMunicipio));
  p.RegistraTela(p.acCadNCM, Abre(frmCadNCM));
  p.RegistraTela(p.acCadUnidade, Abre(frmCadUnidade));
  p.RegistraTela(p.acCadCFOP, Abre(frmCadCFOP));
  p.RegistraTela(p.acCadObservacoes, Abre(frmCadObservacoes));
  p.RegistraTela(p.CadastrodeGrupodeClientes1, Abre(frmGrupoCliente));
  p.RegistraTela(p.acCadProdutos, Abre(frmCadProdutos));
  p.RegistraTela(p.abeladePreo1, [] {
    if (!dm) return;
    // Same order as for the company register: form, pointer, then the guard that resets the
    // pointer before the form is destroyed.
    TfrmTabelaPreco f(*dm);
    frmTabelaPreco = &f;
    struct TLimpa {
      ~TLimpa() { frmTabelaPreco = nullptr; }
    } limpa;
    f.exec();
  });
}
