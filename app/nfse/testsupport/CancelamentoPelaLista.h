#pragma once
// The operator cancelling the list's selected note: the question answered yes, the cancellation
// screen driven by `operador`; the script's failure and a missing success message fail the test.
// Header-only.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfse/uCancelamentoNFSe.h"
#include "app/nfse/unfse.h"
#include "platform/ui/TMensagem.h"

namespace teste_nfse_telas {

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
}

}  // namespace teste_nfse_telas
