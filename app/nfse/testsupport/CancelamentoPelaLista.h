#pragma once
// The operator's acts on the list of NFS-e: cancelling the selected note (the question answered
// yes, the cancellation screen driven by `operador`; the script's failure and a missing success
// message fail the test), and clicking an item of the grid's pop-up menu. Header-only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfse/uCancelamentoNFSe.h"
#include "app/nfse/unfse.h"
#include "platform/ui/TMensagem.h"

namespace teste_nfse_telas {

// Opens the grid's pop-up menu over the current row and clicks the item, as the operator does;
// answers the text of the first "Atenção" box it showed. With TESSALY_CAPTURAS the screen is saved
// with the menu open as `captura`.
inline std::string MenuDaLista(TfrmNFSe& f, TMensagensGravadas& msgs, QAction* a,
                               const char* captura = nullptr) {
  QWidget* v = f.gridPrincipal->viewport();
  const QPoint p =
      f.gridPrincipal->visualItemRect(f.gridPrincipal->item(f.gridPrincipal->currentRow(), 2))
          .center();
  QContextMenuEvent e(QContextMenuEvent::Mouse, p, v->mapToGlobal(p));
  QApplication::sendEvent(v, &e);
  EXPECT_TRUE(f.PopGrade->isVisible());
  if (captura) {
    const char* pasta = std::getenv("TESSALY_CAPTURAS");
    QApplication::processEvents();
    if (pasta && QGuiApplication::primaryScreen())
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString::fromStdString(std::string(pasta) + "/" + captura + ".png"));
  }
  const size_t antes = msgs.Exibidas.size();
  QTest::mouseClick(f.PopGrade, Qt::LeftButton, {}, f.PopGrade->actionGeometry(a).center());
  f.PopGrade->close();
  for (size_t i = antes; i < msgs.Exibidas.size(); ++i)
    if (msgs.Exibidas[i].Titulo == "Atenção" && msgs.Exibidas[i].Botoes == TMsgBotoes::mbOK)
      return msgs.Exibidas[i].Texto;
  return "";
}

inline void CancelaPelaLista(TfrmNFSe& f, TMensagensGravadas& msgs,
                             std::function<void(TfrmCancelamentoNFSe&)> operador) {
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  TRoteiro cancelamento;
  cancelamento.Quando<TfrmCancelamentoNFSe>("cancelamento", std::move(operador));
  cancelamento.Inicia();
  QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
  EXPECT_TRUE(cancelamento.Completo())
      << (cancelamento.Falhas.empty() ? "" : cancelamento.Falhas[0]);
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Cancelamento Realizado com Sucesso!");
  // a success, not a warning
  EXPECT_EQ(msgs.Exibidas.back().Icone, TMsgIcone::miInformacao);
}

}  // namespace teste_nfse_telas
