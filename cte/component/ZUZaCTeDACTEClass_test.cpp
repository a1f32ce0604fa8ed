#include "cte/component/ZUZaCTeDACTEClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/component/testsupport/DACTeFixtures.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArConfiguracoes.h"

namespace {

// Each print operation the base does not provide names itself.
TEST(TZUZaCTeDACTEClass, PrintOperationsOfTheBase) {
  TZUZaCTeDACTEClass d;
  std::ostringstream s;
  struct Row {
    std::function<void()> f;
    const char* msg;
  } rows[] = {
      {[&] { d.ImprimirDACTe(); }, "ImprimirDACTE"},
      {[&] { d.ImprimirDACTePDF(); }, "ImprimirDACTEPDF"},
      {[&] { d.ImprimirDACTePDF(s); }, "ImprimirDACTEPDF"},
      {[&] { d.ImprimirEVENTO(); }, "ImprimirEVENTO"},
      {[&] { d.ImprimirEVENTOPDF(); }, "ImprimirEVENTOPDF"},
      {[&] { d.ImprimirINUTILIZACAO(); }, "ImprimirINUTILIZACAO"},
      {[&] { d.ImprimirINUTILIZACAOPDF(); }, "ImprimirINUTILIZACAOPDF"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.msg);
    EXPECT_EQ(ErroDACTe(r.f), r.msg);
  }
}

// The link is held on both sides; a source going away unlinks only its own DACTE.
TEST(TZUZaCTeDACTEClass, LinkOnBothSides) {
  TZUZaCTeDACTeConhecimentos a, b;
  TZUZaCTeDACTEFR d1, d2;
  d1.SetZUZaCTE(&a);
  d1.SetZUZaCTE(&a);
  EXPECT_EQ(a.DACTE(), &d1);
  d2.SetZUZaCTE(&b);
  d1.Notification(&b);  // another component removed: d1 keeps its link
  EXPECT_EQ(d1.ZUZaCTE(), &a);
  d1.SetZUZaCTE(&b);
  EXPECT_EQ(a.DACTE(), nullptr);
  EXPECT_EQ(b.DACTE(), &d1);
  d1.SetZUZaCTE(nullptr);
  EXPECT_EQ(b.DACTE(), nullptr);
  {
    auto c = std::make_unique<TZUZaCTeDACTeConhecimentos>();
    d1.SetZUZaCTE(c.get());
  }
  EXPECT_EQ(d1.ZUZaCTE(), nullptr);
  EXPECT_EQ(d2.ZUZaCTE(), &b);
}

// The separate PDF folder: by the component's file settings, with the model literal.
TEST(TZUZaCTeDACTEClass, SeparatePdfFolder) {
  char tmpl[] = "/tmp/dacte-pasta-XXXXXX";
  const std::string raiz = mkdtemp(tmpl);
  TZEVaVAr componente;
  TArquivosConf& arquivos = componente.Configuracoes().Arquivos();
  arquivos.SetAdicionarLiteral(true);
  arquivos.SetSepararPorCNPJ(true);
  auto os = LerCTeDACTe(kCTeOS);
  auto gtve = LerCTeDACTe(kGTVe);
  TZUZaCTeDACTeConhecimentos docs;
  TZUZaCTeDACTEFR d;
  d.UsaSeparadorPathPDF = true;
  d.SetPathPDF(raiz);
  d.SetZUZaCTE(&docs);
  EXPECT_EQ(d.PathPDF(), raiz + "/");  // nothing loaded
  docs.Conhecimentos = {os.get()};
  EXPECT_EQ(d.PathPDF(), raiz + "/");  // no file settings
  docs.Arquivos = &arquivos;
  EXPECT_EQ(d.PathPDF(), raiz + "/11222333000181/CTeOS/");
  docs.Conhecimentos = {gtve.get()};
  EXPECT_EQ(d.PathPDF(), raiz + "/11222333000181/");
  std::filesystem::remove_all(raiz);
}

}  // namespace
