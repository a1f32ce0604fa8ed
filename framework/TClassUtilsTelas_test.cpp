// Grid, image, message and system operations of the framework's utility class.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/core/testsupport/SuiteDatabase.h"
#include "framework/TClassUtils.h"
#include "platform/data/TDataSetModel.h"
#include "platform/testsupport/SaidaComando.h"

namespace fs = std::filesystem;

namespace {

using kv::TClassUtils;
using kv::TGrafico;
using kv::TTipoGrafico;
using KvTipos::TStatusServico;

// A picture with gradients and blocks, which JPEG keeps close to.
QImage Figura(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, (x / 16 + y / 16) % 2 ? 200 : 40));
  return img;
}

// Mean and largest difference of the channels of two pictures of the same size.
std::pair<double, int> Diferenca(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB888);
  const QImage y = b.convertToFormat(QImage::Format_RGB888);
  double soma = 0;
  int maior = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QColor p = x.pixelColor(i, j), q = y.pixelColor(i, j);
      for (int d : {p.red() - q.red(), p.green() - q.green(), p.blue() - q.blue()}) {
        soma += std::abs(d);
        maior = std::max(maior, std::abs(d));
      }
    }
  return {soma / (3.0 * x.width() * x.height()), maior};
}

class TTelas : public ::testing::Test {
 protected:
  TSuiteFolder pasta_;
  std::string P(const std::string& nome) const { return (pasta_.Folder() / nome).string(); }
};

TEST_F(TTelas, BmpToJpegDecodedByDjpeg) {
  const QImage origem = Figura(64, 48);
  ASSERT_TRUE(origem.save(QString::fromStdString(P("logo.bmp")), "BMP"));
  EXPECT_EQ(TClassUtils::ConverterBmpToJpeg(P("logo.bmp"), P("saida.png")), P("saida.jpg"))
      << "the extension becomes .jpg";
  const std::string ppm = teste::SaidaDoComando("djpeg -pnm '" + P("saida.jpg") + "'");
  QImage decodificada;
  ASSERT_TRUE(decodificada.loadFromData(reinterpret_cast<const uchar*>(ppm.data()),
                                        static_cast<int>(ppm.size()), "PPM"));
  ASSERT_EQ(decodificada.size(), origem.size());
  const auto [media, maior] = Diferenca(origem, decodificada);
  EXPECT_LT(media, 5.0);
  EXPECT_LT(maior, 60);

  // an existing target is never overwritten
  std::ofstream(P("outra.jpg")) << "antiga";
  EXPECT_EQ(TClassUtils::ConverterBmpToJpeg(P("logo.bmp"), P("outra.jpg")), "");
  EXPECT_EQ(teste::SaidaDoComando("cat '" + P("outra.jpg") + "'"), "antiga");
  EXPECT_EQ(TClassUtils::ConverterBmpToJpeg(P("nada.bmp"), P("x.jpg")), "");
  EXPECT_FALSE(fs::exists(P("x.jpg")));
  std::ofstream(P("quebrado.bmp")) << "BM nada";
  EXPECT_THROW(TClassUtils::ConverterBmpToJpeg(P("quebrado.bmp"), P("y.jpg")), std::runtime_error);
  EXPECT_FALSE(fs::exists(P("y.jpg")));
}

TEST_F(TTelas, JpegToBmpAsDjpegDecodesIt) {
  // the JPEG made by the referee's encoder
  ASSERT_TRUE(Figura(40, 30).save(QString::fromStdString(P("fonte.ppm")), "PPM"));
  teste::SaidaDoComando("cjpeg -quality 85 -outfile '" + P("foto.jpg") + "' '" + P("fonte.ppm") +
                        "'");
  ASSERT_TRUE(fs::exists(P("foto.jpg")));
  EXPECT_EQ(TClassUtils::ConverterJpegToBmp(P("foto.jpg"), P("foto")), P("foto.bmp"));
  teste::SaidaDoComando("djpeg -bmp -outfile '" + P("referencia.bmp") + "' '" + P("foto.jpg") +
                        "'");
  const QImage nossa(QString::fromStdString(P("foto.bmp")), "BMP");
  const QImage dele(QString::fromStdString(P("referencia.bmp")), "BMP");
  ASSERT_FALSE(nossa.isNull());
  ASSERT_EQ(nossa.size(), dele.size());
  EXPECT_EQ(Diferenca(nossa, dele).second, 0) << "the same pixels as djpeg decodes";
  EXPECT_EQ(teste::SaidaDoComando("head -c 2 '" + P("foto.bmp") + "'"), "BM");

  EXPECT_EQ(TClassUtils::ConverterJpegToBmp(P("foto.jpg"), P("foto.bmp")), "")
      << "the bitmap exists already";
  std::ofstream(P("ruim.jpg")) << "\xFF\xD8\xFF nada";
  try {
    TClassUtils::ConverterJpegToBmp(P("ruim.jpg"), P("ruim.bmp"));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Imagem JPEG inválida " + P("ruim.jpg") + ": ", 0), 0u)
        << e.what();
  }
  EXPECT_FALSE(fs::exists(P("ruim.bmp")));
}

TEST_F(TTelas, ReportLogosAndScaling) {
  const std::string dir = pasta_.Folder().string() + "/";
  ASSERT_TRUE(Figura(20, 10).save(QString::fromStdString(dir + "1.bmp"), "BMP"));
  EXPECT_EQ(TClassUtils::CarregaLogoRelat(dir, 1, true), dir + "1.bmp");
  EXPECT_EQ(TClassUtils::CarregaLogoRelat(dir, 1, false), dir + "1.bmp");
  teste::SaidaDoComando("cjpeg -outfile '" + dir + "2.jpg' '" + dir + "1.bmp'");
  EXPECT_EQ(TClassUtils::CarregaLogoRelat(dir, 2, true), dir + "2.jpg");
  EXPECT_EQ(TClassUtils::CarregaLogoRelat(dir, 2, false), dir + "2.bmp") << "made beside it";
  EXPECT_TRUE(fs::exists(dir + "2.bmp"));
  EXPECT_EQ(TClassUtils::CarregaLogoRelat(dir, 3, true), "");
  EXPECT_EQ(TClassUtils::CarregaLogoRelat(dir, 3, false), "");

  TGrafico g{TTipoGrafico::tgJpeg, Figura(20, 10)};
  auto igual = TClassUtils::PadronizaTamanho(g, 100, 40, TTipoGrafico::tgNenhum);
  EXPECT_EQ(igual->Imagem.size(), QSize(100, 40));
  EXPECT_EQ(igual->Tipo, TTipoGrafico::tgJpeg) << "the image's own kind";
  auto bmp = TClassUtils::PadronizaTamanho(g, 10, 5, TTipoGrafico::tgBitmap);
  EXPECT_EQ(bmp->Tipo, TTipoGrafico::tgBitmap);
  EXPECT_THROW(TClassUtils::PadronizaTamanho(g, 0, 5, TTipoGrafico::tgBitmap), std::runtime_error);
}

TEST_F(TTelas, GridColumnsAndSortingByTitle) {
  TClientDataSet ds;
  ds.AddFieldDef({"CODIGO", TFieldType::ftInteger, 0, 0, "", false});
  ds.AddFieldDef({"Nome", TFieldType::ftString, 30, 0, "", false});
  ds.CreateDataSet();
  for (auto [c, n] : {std::pair{2, "Bia"}, {1, "Ana"}, {3, "Caio"}}) {
    ds.Append();
    ds.FieldByName("CODIGO").SetAsInteger(c);
    ds.FieldByName("Nome").SetAsString(n);
    ds.Post();
  }
  TDataSetModel modelo(ds);
  QTableView grade;
  grade.setModel(&modelo);
  TClassUtils::alteraSelecaoGrid(&grade);
  EXPECT_NE(grade.itemDelegate(), nullptr);
  EXPECT_EQ(TClassUtils::RetornaColunaGrid(&grade, "NOME"), 1);
  EXPECT_EQ(TClassUtils::RetornaColunaGrid(&grade, "codigo"), 0);
  EXPECT_EQ(TClassUtils::RetornaColunaGrid(&grade, "OUTRO"), -1);
  QLabel rotulo;
  EXPECT_EQ(TClassUtils::RetornaColunaGrid(&rotulo, "NOME"), -1);

  auto ordem = [&] {
    std::vector<std::string> v;
    for (int i = 0; i < modelo.rowCount(); ++i)
      v.push_back(modelo.data(modelo.index(i, 1)).toString().toStdString());
    return v;
  };
  const std::vector<std::string> sobe = {"Ana", "Bia", "Caio"}, desce = {"Caio", "Bia", "Ana"};
  ds.Last();
  TClassUtils::TitleClick(&grade, "Nome");
  EXPECT_EQ(ordem(), sobe);
  EXPECT_EQ(ds.RecNo(), 1) << "on the first row";
  TClassUtils::TitleClick(&grade, "Nome");
  EXPECT_EQ(ordem(), desce);
  EXPECT_EQ(ds.IndexName(), "NOME_INV");
  TClassUtils::TitleClick(&grade, "Nome");
  EXPECT_EQ(ordem(), sobe);
}

TEST_F(TTelas, SystemServicesAndTheRest) {
  // the service manager answers through a stand-in that knows three units
  const std::string bin = P("bin");
  fs::create_directories(bin);
  std::ofstream(bin + "/systemctl")
      << "#!/bin/sh\ncase \"$6\" in\n"
         "  banco) echo LoadState=loaded; echo ActiveState=active;;\n"
         "  fila) echo LoadState=loaded; echo ActiveState=inactive;;\n"
         "  subindo) echo LoadState=loaded; echo ActiveState=activating;;\n"
         "  *) echo LoadState=not-found; echo ActiveState=inactive;;\nesac\n";
  fs::permissions(bin + "/systemctl", fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (bin + ":" + path).c_str(), 1);
  EXPECT_EQ(TClassUtils::getStatusServico("banco"), TStatusServico::stExecutando);
  EXPECT_EQ(TClassUtils::getStatusServico("fila"), TStatusServico::stParado);
  EXPECT_EQ(TClassUtils::getStatusServico("subindo"), TStatusServico::stDesconhecido);
  EXPECT_EQ(TClassUtils::getStatusServico("outro"), TStatusServico::stNaoLocalizado);
  EXPECT_EQ(TClassUtils::getStatusServico("--all"), TStatusServico::stNaoLocalizado);
  EXPECT_EQ(TClassUtils::getStatusServico("a b"), TStatusServico::stNaoLocalizado);
  ::setenv("PATH", bin.c_str(), 1);
  fs::remove(bin + "/systemctl");
  EXPECT_EQ(TClassUtils::getStatusServico("banco"), TStatusServico::stDesconhecido)
      << "no service manager";
  ::setenv("PATH", path.c_str(), 1);

  EXPECT_EQ(TClassUtils::VersaoWindows(), "");
  TClassUtils::TrimAppMemorySize();
}

}  // namespace
