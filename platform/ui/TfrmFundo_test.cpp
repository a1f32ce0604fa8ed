/*
 * Checks that the dimmer covers its window while a step runs, stays through nested steps and goes
 * when the outermost one ends, by return or by exception. The first two tests ask the widget for
 * its state; the last reads pixels back from a real X screen. Each test points the global frmFundo
 * at a dimmer on its own stack and sets it back to null before that dimmer is destroyed.
 */
#include "platform/ui/TfrmFundo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <stdexcept>

namespace {

// Window 0 means the whole screen, so the point is in screen coordinates and the pixel includes
// whatever the window system has put there.
QColor CorDaTela(const QPoint& ponto) {
  QImage tela = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  return tela.pixelColor(ponto);
}

// Processes events until the screen shows `quer` at `ponto` or two seconds pass.
QColor EsperaCor(const QPoint& ponto, const std::function<bool(const QColor&)>& quer) {
  QElapsedTimer t;
  t.start();
  QColor c;
  // Samples at least once and returns the last colour even on timeout, so the caller must test the
  // result again.
  do {
    QCoreApplication::processEvents();
    QThread::msleep(20);
    c = CorDaTela(ponto);
  } while (!quer(c) && t.elapsed() < 2000);
  return c;
}

}  // namespace

// The step raises on purpose: the dimmer can then be hidden only by the guard's destructor during
// unwinding. Visibility and geometry are copied out within the step because they are checked after
// it has ended.
TEST(TfrmFundo, CoversTheWindowWhileTheScreenRunsAndHidesAlsoWhenItRaises) {
  QWidget janela;
  janela.resize(400, 300);
  TfrmFundo fundo(&janela);
  frmFundo = &fundo;
  janela.show();
  bool visivel = false;
  QRect area;
  EXPECT_THROW(ExecutaSobreFundo([&] {
                 visivel = fundo.isVisible();
                 area = fundo.geometry();
                 throw std::runtime_error("falha");
               }),
               std::runtime_error);
  EXPECT_TRUE(visivel);
  EXPECT_EQ(area, janela.rect());
  EXPECT_FALSE(fundo.isVisible());
  EXPECT_TRUE(fundo.parentWidget() == &janela) << "a layer of the window, not a window";
  // The dimmer is hidden during this resize; the next step must still see it at the new size.
  janela.resize(640, 480);
  ExecutaSobreFundo([&] { area = fundo.geometry(); });
  EXPECT_EQ(area, QRect(0, 0, 640, 480)) << "follows the window's size";
  frmFundo = nullptr;
}

TEST(TfrmFundo, StaysWhileAnOuterScreenIsStillOpen) {
  QWidget janela;
  janela.resize(400, 300);
  TfrmFundo fundo(&janela);
  frmFundo = &fundo;
  janela.show();
  bool aposInterna = false;
  EXPECT_THROW(ExecutaSobreFundo([&] {
                 // The count of open screens goes from 1 to 2 and back to 1 here, so the inner
                 // guard leaves the dimmer shown.
                 ExecutaSobreFundo([] {});
                 aposInterna = fundo.isVisible();
                 try {
                   ExecutaSobreFundo([] { throw std::runtime_error("falha"); });
                 } catch (const std::runtime_error&) {
                 }
                 EXPECT_TRUE(fundo.isVisible()) << "an inner screen that raised";
                 throw std::runtime_error("falha");
               }),
               std::runtime_error);
  EXPECT_TRUE(aposInterna) << "the outer screen is still open";
  EXPECT_FALSE(fundo.isVisible());
  // A count left above zero by the exceptions would keep the dimmer visible after this step.
  ExecutaSobreFundo([&] { aposInterna = fundo.isVisible(); });
  EXPECT_TRUE(aposInterna) << "the count starts again from zero";
  EXPECT_FALSE(fundo.isVisible());
  frmFundo = nullptr;
}

// On a plain X server (no compositor) the window behind the dimmer must stay visible, dimmed:
// the screen is read back and its pixels compared. tools/test.sh runs this under xvfb-run; under
// the offscreen platform there is no screen to read.
TEST(TfrmFundoX11, DimsTheMainWindowWithoutBlackingOutTheScreen) {
  if (QGuiApplication::platformName() != "xcb") {
    // With the variable set, a missing X server fails the test instead of skipping it.
    if (qEnvironmentVariableIsSet("TESSALY_EXIGE_X11")) FAIL() << "servidor X não disponível";
    GTEST_SKIP() << "sem servidor X (corre sob xvfb-run em tools/test.sh)";
  }
  // Without a frame, the contents fill the geometry set below, so its middle is (100 + 400/2, 100
  // + 300/2) = (300, 250).
  QWidget janela(nullptr, Qt::FramelessWindowHint);
  janela.setAutoFillBackground(true);
  QPalette p = janela.palette();
  p.setColor(QPalette::Window, QColor(255, 255, 255));
  janela.setPalette(p);
  janela.setGeometry(100, 100, 400, 300);
  TfrmFundo fundo(&janela);
  frmFundo = &fundo;
  janela.show();
  const QPoint centro(300, 250);
  auto branco = [](const QColor& c) {
    return c.red() == 255 && c.green() == 255 && c.blue() == 255;
  };
  ASSERT_TRUE(branco(EsperaCor(centro, branco))) << "the window is on the screen";

  // 180 of 255 black over white leaves 75 of 255
  auto escurecido = [](const QColor& c) {
    // The tolerance accepts 67 to 83 in each channel, so neither full black nor undimmed white
    // passes.
    return std::abs(c.red() - 75) <= 8 && std::abs(c.green() - 75) <= 8 &&
           std::abs(c.blue() - 75) <= 8;
  };
  QColor durante, fora;
  ExecutaSobreFundo([&] {
    durante = EsperaCor(centro, escurecido);
    // The window starts at (100, 100), so (50, 50) lies outside it and must look the same during
    // and after the step.
    fora = CorDaTela(QPoint(50, 50));
  });
  EXPECT_TRUE(escurecido(durante)) << "dimmed, not black: " << durante.name().toStdString();
  EXPECT_NE(durante, QColor(0, 0, 0));
  QColor antesFora = CorDaTela(QPoint(50, 50));
  EXPECT_EQ(fora, antesFora) << "the rest of the screen is left alone";
  EXPECT_TRUE(branco(EsperaCor(centro, branco))) << "shown again once the screen closes";
  frmFundo = nullptr;
}
