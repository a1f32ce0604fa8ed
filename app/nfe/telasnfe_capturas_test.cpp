// Pictures of the composition screens with data, for looking at them: with TESSALY_CAPTURAS set
// to a folder, each screen is opened as the operator sees it and every page of its tab widgets
// is saved there as a PNG. Without it the test is skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <filesystem>
#include <functional>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uexportacao.h"
#include "app/nfe/ugerarparcelas.h"
#include "app/nfe/uinfolote.h"
#include "app/nfe/uinfopagamento.h"
#include "app/nfe/unfedadosadicao.h"
#include "app/nfe/unfref.h"
#include "app/nfe/uprodutosnfe.h"
#include "app/nfe/uprodutosnfecomplemento.h"
#include "app/nfe/uresumonfe.h"
#include "app/nfe/uvencimento.h"
#include "platform/ui/TMensagem.h"

namespace {

// Shows the window and runs the pending events before the first grab, so that layout and deferred
// painting are done by then. k runs on across the tab widgets, found at any depth: two of them
// with 3 and 2 visible pages give nome.png and then nome_1.png to nome_5.png.
void Salva(QWidget* w, const std::string& pasta, const std::string& nome) {
  w->show();
  QApplication::processEvents();
  int k = 0;
  w->grab().save(QString::fromStdString(pasta + "/" + nome + ".png"));
  for (QTabWidget* abas : w->findChildren<QTabWidget*>()) {
    for (int i = 0; i < abas->count(); ++i) {
      // Hidden pages are passed over before k is raised, so the numbering has no gaps.
      if (!abas->isTabVisible(i)) continue;
      abas->setCurrentIndex(i);
      QApplication::processEvents();
      w->grab().save(
          QString::fromStdString(pasta + "/" + nome + "_" + std::to_string(++k) + ".png"));
    }
    // Back to index 0, so that the pictures of the next tab widget do not show this one on its
    // last page.
    abas->setCurrentIndex(0);
  }
}

TEST(TelasNFe, Capturas) {
  // Asked before TNFeBanco is built, so a skipped run copies and fills no database.
  const char* pasta = std::getenv("TESSALY_CAPTURAS");
  if (!pasta) GTEST_SKIP() << "TESSALY_CAPTURAS não definida";
  std::filesystem::create_directories(pasta);
  TNFeBanco b;
  CadastrosComposicao(b);
  tituloEmpresa =
      MontaTituloEmpresa("Comércio de Máquinas e Equipamentos Paulista Ltda", "Máquinas Paulista");
  // Has to follow CadastrosComposicao, which sets this same column to "N".
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_NF_IMPORT_EXPORT", Txt("S")}});
  // Tied to invoice 1 and item 1, the pair CarregaExportacao is called with further down.
  b.Inserir("NF_EXPORTACAO", {{"NFEXP_ID", Int(1)},
                              {"NFEXP_FK_NF", Int(1)},
                              {"NFEXP_FK_NFPROD", Int(1)},
                              {"NFEXP_NUMERO_DRAWBACK", Txt("20260001")}});
  b.Inserir("NF_VENCIMENTO", {{"NFVENC_ID", Int(1)},
                              {"NFVENC_FK_NF", Int(1)},
                              {"NFVENC_NUMERO_PARC", Int(1)},
                              {"NFVENC_NUMERO_FATURA", Txt("001")},
                              {"NFVENC_VALOR_PARCELA", Num("100")},
                              {"NFVENC_DATA_VENCIMENTO", Data(2027, 1, 10)}});
  TMensagensGravadas msgs;
  TdmNFe& d = *b.dmNFe;
  // A screen lives only within one call: cria builds it, Salva pictures it, and it is closed and
  // destroyed on return. The next step can then reload or change the datasets of d with no earlier
  // screen still attached to them.
  auto tela = [&](const std::string& nome, const std::function<std::unique_ptr<QWidget>()>& cria) {
    std::unique_ptr<QWidget> w = cria();
    Salva(w.get(), pasta, nome);
    w->close();
  };
  tela("TfrmCadNFe_novo", [&] {
    auto f = std::make_unique<TfrmCadNFe>(*b.dm, d);
    f->Prepara("I");
    return f;
  });
  d.CarregaGridNFe();
  // The grid is placed on invoice 1 before the screen is prepared with "A"; the new-invoice screen
  // above needs no current row.
  d.cdsGridNFe.Locate("NF_ID", {Int(1)});
  tela("TfrmCadNFe", [&] {
    auto f = std::make_unique<TfrmCadNFe>(*b.dm, d);
    f->Prepara("A");
    f->FormActivate();
    f->btnOKClick();
    return f;
  });
  d.CarregaNF("1");
  d.CarregaProdutosNF("1");
  tela("TfrmProdutoNFe", [&] {
    auto f = std::make_unique<TfrmProdutoNFe>(*b.dm, d);
    f->Prepara("A");
    return f;
  });
  d.CarregaProdutosNF("1");
  tela("TfrmProdutoNFeComplemento", [&] {
    auto f = std::make_unique<TfrmProdutoNFeComplemento>(*b.dm, d);
    f->Prepara("A");
    return f;
  });
  d.CarregaProdutosNF("1");
  tela("TfrmResumoNFe", [&] { return std::make_unique<TfrmResumoNFe>(*b.dm, d); });
  tela("TfrmGerarVencimentos", [&] {
    auto f = std::make_unique<TfrmGerarVencimentos>(*b.dm, d);
    f->SetValor(TDecimal(100));
    return f;
  });
  d.CarregaVencimentoNF("1");
  // The dataset is put in edit state before the screen is built on it, and the Cancel after the
  // picture drops the edit, so nothing is posted. The payment below goes the same way.
  d.cdsNFVenc.Edit();
  tela("TfrmVencimento", [&] { return std::make_unique<TfrmVencimento>(d); });
  d.cdsNFVenc.Cancel();
  d.CarregaPagamentosNF("1");
  d.cdsPagamento.Edit();
  tela("TfrmInfoPagamento", [&] { return std::make_unique<TfrmInfoPagamento>(d); });
  d.cdsPagamento.Cancel();
  d.CarregaExportacao("1", "1");
  d.cdsNFExportacao.Edit();
  tela("TfrmExportacao", [&] { return std::make_unique<TfrmExportacao>(d); });
  d.CarregaImportacao("1", "1");
  // Append rather than Edit, as the set-up of this test inserts no import row that could be
  // edited; batches and referenced invoices are handled alike.
  d.cdsNFImportacao.Append();
  tela("TfrmNfeDadosAdicao", [&] { return std::make_unique<TfrmNfeDadosAdicao>(d); });
  d.CarregaProdLote("1");
  d.cdsProdLote.Append();
  tela("TfrmInfoLote", [&] { return std::make_unique<TfrmInfoLote>(d); });
  d.CarregaNFReferenciadas("1");
  d.cdsNFREF.Append();
  tela("TfrmNFRef", [&] { return std::make_unique<TfrmNFRef>(*b.dm, d); });
}

}  // namespace
