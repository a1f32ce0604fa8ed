// The management grid's controls follow its current row through the NF-e data module's
// data-change handler, and only while the management screen is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unfe.h"
#include "platform/ui/TMensagem.h"

namespace {

// The expected states as a string of flags, in the order of TEstadoGridNFe's members.
std::string Flags(const TEstadoGridNFe& e) {
  std::string r;
  for (bool b : {e.btnAlterar, e.btnExcluir, e.btnCancelar, e.Danfe1, e.Etiqueta1, e.btnImprimir,
                 e.popConsultarNFe, e.EnviarNFeemitidaFSDA1, e.SalvarDanfe1, e.SalvarXML1,
                 e.EnviarXMLporEMail1, e.SalvarXMLCancelado1, e.ClonarNotaFiscal1,
                 e.CopiarConteudodaColuna1})
    r += b ? '1' : '0';
  return r;
}

struct TLinha {
  const char* name;
  bool vazio;
  const char *s, *e, *t;
  // alterar excluir cancelar danfe simplificado imprimir consultar fsda salvarDanfe salvarXML
  // email xmlCancelado clonar copiar
  const char* esperado;
};

const TLinha kLinhas[] = {
    {"empty grid disables everything", true, "1", "P", "1", "00000000000000"},
    {"not issued: edit and delete only", false, "0", "P", "1", "11000100000011"},
    {"not released behaves as not issued", false, "9", "P", "1", "11000100000011"},
    {"authorised: cancel, print, consult, files, e-mail", false, "1", "P", "1", "00111110111011"},
    // the screen never deletes an invoice SEFAZ knows, homologation included: no button for it
    {"authorised in homologation is not deletable", false, "1", "H", "1", "00111110111011"},
    {"cancelled in homologation is not deletable", false, "2", "H", "1", "00010110111111"},
    {"authorised FS-DA: re-send instead of consult", false, "1", "P", "2", "00111101111011"},
    {"cancelled: DANFE, files, e-mail and the cancellation XML", false, "2", "P", "1",
     "00010110111111"},
    {"in processing: only consult", false, "4", "P", "1", "00000110000011"},
    {"in processing in contingency SVC still consults", false, "4", "P", "3", "00000110000011"},
    {"in processing FS-DA: no consult", false, "4", "P", "2", "00000100000011"},
    {"denied: DANFE and XML files, no e-mail", false, "5", "P", "1", "00000110110011"},
    {"not issued in homologation", false, "0", "H", "1", "11000100000011"},
};

TEST(EstadoGridNFe, EveryControlFollowsStatusEnvironmentAndEmissionForm) {
  for (const auto& l : kLinhas) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(Flags(TdmNFe::EstadoGridNFe(l.vazio, l.s, l.e, l.t)), l.esperado);
  }
}

TEST(EstadoGridNFe, TheOpenScreenFollowsTheCurrentRowAndAClosedOneIsLeftAlone) {
  TNFeBanco banco;
  TMensagensGravadas msgs;
  tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
  const QDate hoje = QDate::currentDate();
  const TDBValue lancamento = Data(hoje.year(), hoje.month(), hoje.day());
  banco.Alterar(
      "NF", "NF_ID", 1,
      {{"NF_EMITIDA", Txt("0")}, {"NF_AMBIENTE", Txt("P")}, {"NF_DATA_LANCAMENTO", lancamento}});
  banco.Inserir("NF", {{"NF_ID", Int(2)},
                       {"NF_FK_EMPRESA", Int(1)},
                       {"NF_EMITIDA", Txt("2")},
                       {"NF_AMBIENTE", Txt("P")},
                       {"NF_TIPO_EMISSAO", Txt("1")},
                       {"NF_DEST_ID", Int(1)},
                       {"NF_DATA_LANCAMENTO", lancamento}});
  auto tela = std::make_unique<TfrmNFe>(*banco.dm);
  tela->show();
  QApplication::processEvents();
  ASSERT_NE(dmNFe, nullptr);
  TfrmNFe& f = *tela;
  auto estado = [&f] {
    std::string r;
    for (bool b : {f.btnAlterar->isEnabled(), f.btnExcluir->isEnabled(), f.btnCancelar->isEnabled(),
                   f.Danfe1->isEnabled(), f.Etiqueta1->isEnabled(), f.btnImprimir->isEnabled(),
                   f.popConsultarNFe->isEnabled(), f.EnviarNFeemitidaFSDA1->isEnabled(),
                   f.SalvarDanfe1->isEnabled(), f.SalvarXML1->isEnabled(),
                   f.EnviarXMLporEMail1->isEnabled(), f.SalvarXMLCancelado1->isEnabled(),
                   f.ClonarNotaFiscal1->isEnabled(), f.CopiarConteudodaColuna1->isEnabled()})
      r += b ? '1' : '0';
    return r;
  };
  ASSERT_TRUE(f.Seleciona(1));
  EXPECT_EQ(estado(), "11000100000011");
  ASSERT_TRUE(f.Seleciona(2));
  EXPECT_EQ(estado(), "00010110111111");
  // the wait panel gives the buttons back as the row allows, not all of them
  f.Setaguarde(true);
  EXPECT_FALSE(f.btnAlterar->isEnabled());
  f.Setaguarde(false);
  EXPECT_EQ(estado(), "00010110111111");
  // a filter with no rows leaves nothing to act on
  f.edtDe->setDate(hoje.addDays(5));
  f.edtAte->setDate(hoje.addDays(6));
  EXPECT_FALSE(f.FiltraDados());
  EXPECT_EQ(estado(), "00000000000000");
  // once the screen is gone the handler does nothing, whatever the data set does
  TdmNFe outro(*banco.dm);
  dmNFe = &outro;
  {
    TfrmNFe segunda(*banco.dm);
    EXPECT_TRUE(static_cast<bool>(outro.BotoesGridNFe));
  }
  EXPECT_FALSE(static_cast<bool>(outro.BotoesGridNFe));
  outro.CarregaGridNFe();
  outro.dsGridNFeDataChange();
  dmNFe = nullptr;
  tela.reset();
  EXPECT_EQ(dmNFe, nullptr);
}

}  // namespace
