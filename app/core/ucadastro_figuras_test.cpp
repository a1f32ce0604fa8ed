// The status columns of the users, companies and carriers lists draw the active/inactive
// picture at the register's offset in each cell, and no text. Checked on the pixels of the
// grid as it is painted offscreen; with TESSALY_CAPTURA set to a folder the lists are also saved
// there as pictures.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <functional>
#include <memory>

#include "app/core/testsupport/RegistroTeste.h"
#include "app/core/ucadempresa.h"
#include "app/core/ucadtransportadora.h"
#include "app/core/ucadusuario.h"
#include "platform/data/TDataSetModel.h"

namespace {

bool Verde(QRgb c) { return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 40; }
bool Vermelho(QRgb c) { return qRed(c) > qGreen(c) + 80 && qRed(c) > qBlue(c) + 80; }

class FigurasSituacaoTest : public TRegistroTeste {};

TEST_F(FigurasSituacaoTest, StatusColumnsDrawTheActiveAndInactivePictureAtTheirOffset) {
  Exec(
      "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao) values (6, 'Parada', "
      "'Parada', 'I')");
  Exec(
      "insert into usuario (usu_id, usu_nome, usu_login, usu_status) values (41, 'Ana', 'ana', "
      "'A')");
  Exec(
      "insert into usuario (usu_id, usu_nome, usu_login, usu_status) values (42, 'Bruno', "
      "'bruno', 'I')");
  Exec(
      "insert into transportadora (trans_id, trans_fk_empresa, trans_situacao, trans_razao) "
      "values (1, 5, 'A', 'Rodovia Ltda')");
  Exec(
      "insert into transportadora (trans_id, trans_fk_empresa, trans_situacao, trans_razao) "
      "values (2, 5, 'I', 'Parada Ltda')");
  struct Row {
    const char* name;
    std::function<std::unique_ptr<TfrmCadastro>()> cria;
    const char* campo;
    int x;
    bool primeira;
  } rows[] = {
      {"usuario", [this] { return std::make_unique<TfrmCadUsuario>(dm_); }, "USU_STATUS", 20, true},
      {"empresa", [this] { return std::make_unique<TfrmCadEmpresa>(dm_); }, "EMP_SITUACAO", 20,
       false},
      {"transportadora", [this] { return std::make_unique<TfrmCadTransportadora>(dm_); },
       "TRANS_SITUACAO", 25, false},
  };
  const char* captura = std::getenv("TESSALY_CAPTURA");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto f = r.cria();
    f->show();
    QTableView* g = f->grid;
    auto* m = static_cast<TDataSetModel*>(g->model());
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->FieldOfColumn(c)->FieldName() == r.campo) coluna = c;
    ASSERT_GE(coluna, 0);
    if (r.primeira) {
      EXPECT_EQ(g->horizontalHeader()->visualIndex(coluna), 0);
    }
    ASSERT_GE(m->rowCount(), 2);
    const QImage tela = g->viewport()->grab().toImage();
    if (captura) f->grab().save(QString("%1/situacao-%2.png").arg(captura, r.name));
    int ativos = 0, inativos = 0;
    for (int linha = 0; linha < m->rowCount(); ++linha) {
      SCOPED_TRACE(linha);
      const std::string valor =
          m->data(m->index(linha, coluna), Qt::EditRole).toString().toStdString();
      const QRect cel = g->visualRect(m->index(linha, coluna));
      const qreal dpr = tela.devicePixelRatio();
      auto px = [&](int x, int y) {
        return tela.pixel(static_cast<int>((cel.left() + x) * dpr),
                          static_cast<int>((cel.top() + y) * dpr));
      };
      // the disc's colour lies inside the picture's square only, from the offset on
      const QRgb meio = px(r.x + 3, 1 + 4);
      if (valor == "A") {
        ++ativos;
        EXPECT_TRUE(Verde(meio)) << std::hex << meio;
      } else if (valor == "I") {
        ++inativos;
        EXPECT_TRUE(Vermelho(meio)) << std::hex << meio;
      }
      for (int x = 0; x < r.x - 1; ++x)
        for (int y = 0; y < cel.height(); ++y) {
          const QRgb c = px(x, y);
          ASSERT_FALSE(Verde(c) || Vermelho(c)) << "colour before the offset at " << x << "," << y;
        }
      // the picture starts one pixel below the top: its white mark (the tick's stroke, the
      // bar) crosses the middle
      const QRgb marca = px(r.x + 8, 1 + (valor == "A" ? 9 : 8));
      EXPECT_GT(qRed(marca) + qGreen(marca) + qBlue(marca), 600) << std::hex << marca;
    }
    EXPECT_GE(ativos, 1);
    EXPECT_GE(inativos, 1);
  }
}

}  // namespace
