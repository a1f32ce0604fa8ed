// Every register form opens at a size that shows all its controls, on the list and on the data
// tab. With TESSALY_CAPTURA set to a folder, the forms are also saved there as pictures.
#include <gtest/gtest.h>

#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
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
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace {

// Gives each form type one plain function returning a base-class pointer, so Cria<TfrmCadUF> and
// the others fit the same std::function member of the table below.
template <class T>
std::unique_ptr<TfrmCadastro> Cria(Tdm& dm) {
  return std::make_unique<T>(dm);
}

}  // namespace

// One database copy and one data module serve all the forms in turn. A row is inserted in several
// registers so that these have something to open for changing, while a register that is still
// empty goes through "Novo".
TEST(TelasCadastro, EveryFormShowsAllItsControls) {
  // Declared before the data module and so destroyed after it: the folder object outlives the
  // connection to the file inside it.
  TSuiteFolder pasta;
  TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
  Tdm modulo("TessalyNFe");
  // The path has to be stored before the connection check below, which is to find the copy and not
  // another database.
  TacUtils::escreveKey(modulo.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
  ASSERT_TRUE(modulo.VerificaConexaoBancoDados());
  TSQLQuery::Exec(
      modulo.FDConexao,
      "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao) values (5, 'Comércio "
      "Exemplo Ltda', 'Exemplo', 'A')",
      {});
  TSQLQuery::Exec(modulo.FDConexao,
                  "insert into observacoes (obs_id, obs_fk_empresa, obs_texto) values (1, 5, "
                  "'Frete por conta do "
                  "destinatário')",
                  {});
  TSQLQuery::Exec(
      modulo.FDConexao,
      "insert into ncm (ncm_id, ncm_codigo, ncm_nome, ncm_status, ncm_aliq_nac) values (1, "
      "'3004.90.99', 'Medicamentos', 'A', 13.45)",
      {});
  TSQLQuery::Exec(modulo.FDConexao,
                  "insert into usuario (usu_id, usu_nome, usu_login, usu_status) values (1, "
                  "'Maria', 'maria', 'A')",
                  {});
  TSQLQuery::Exec(
      modulo.FDConexao,
      "insert into grupo_clientes (grpcli_id, grpcli_fk_empresa, grpcli_descricao) values (1, 5, "
      "'Atacado')",
      {});
  // The global points at a local object, so it must be reset before the test returns. The
  // assertion above can return early only while these globals are still untouched.
  dm = &modulo;
  // The same id as the emp_id and the company keys inserted above; with another value the
  // per-company forms would not list those rows.
  idEmpresa = modulo.idEmpresa = "5";
  regimeTributarioEmpresa = "N";
  tituloEmpresa = "[ Comércio Exemplo Ltda ] | [ Exemplo ]";
  TMensagensGravadas msgs;
  const char* captura = std::getenv("TESSALY_CAPTURA");
  struct Row {
    const char* name;
    std::function<std::unique_ptr<TfrmCadastro>(Tdm&)> cria;
  } rows[] = {{"uf", Cria<TfrmCadUF>},
              {"municipio", Cria<TfrmCadMunicipio>},
              {"origem", Cria<TfrmCadStbOrigemMercadoria>},
              {"icms", Cria<TfrmCadStbICMS>},
              {"ipi", Cria<TfrmCadSTBIPI>},
              {"piscofins", Cria<TfrmSTBPISCOFINS>},
              {"unidade", Cria<TfrmCadUnidade>},
              {"grupo", Cria<TfrmGrupoCliente>},
              {"cfop", Cria<TfrmCadCFOP>},
              {"observacoes", Cria<TfrmCadObservacoes>},
              {"usuario", Cria<TfrmCadUsuario>},
              {"operacaofiscal", Cria<TfrmCadOperacaoFiscal>},
              {"ncm", Cria<TfrmCadNCM>},
              {"empresa", Cria<TfrmCadEmpresa>},
              {"transportadora", Cria<TfrmCadTransportadora>},
              {"localretirada", Cria<TfrmCadLocalRetirada>},
              {"destinatario", Cria<TfrmCadDestinatario>},
              {"produtos", Cria<TfrmCadProdutos>}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // An exception from one form is reported under its name and the loop goes on with the next.
    try {
      // Emptied before the form is created, so a box shown by its constructor or by show() is
      // charged to this form alone.
      msgs.Exibidas.clear();
      auto f = r.cria(modulo);
      f->show();
      for (const auto& m : msgs.Exibidas) ADD_FAILURE() << "box on opening: " << m.Texto;
      // Pass 0 measures the list and pass 1 the data tab. An empty register has no row to change,
      // so it starts a new one instead.
      for (int aba = 0; aba < 2; ++aba) {
        if (aba == 1) {
          if (f->DataSet().IsEmpty())
            f->btnNovoClick();
          else
            f->btnAlterarClick();
        }
        // Applies pending layout changes now, because no event loop runs between switching the tab
        // and measuring.
        f->layout()->activate();
        const QSize minimo = f->minimumSizeHint();
        EXPECT_GE(f->width(), minimo.width()) << "tab " << aba;
        EXPECT_GE(f->height(), minimo.height()) << "tab " << aba;
        if (captura)
          f->grab().save(QString("%1/%2-%3.png").arg(captura, r.name, aba ? "dados" : "lista"));
      }
      // Ends the insert or edit begun in pass 1 before the form is destroyed.
      f->btnCancelarClick();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  dm = nullptr;
  LimpaContexto();
}
