// Grid, image, message and system operations of the framework's utility class.
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QTableView>
#include <filesystem>
#include <memory>

#include "app/core/acClassUtils.h"
#include "framework/TClassUtils.h"
#include "framework/internal/Jpeg.h"
#include "framework/internal/Texto.h"
#include "framework/uKvAlphaFormDialog.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDialogoModal.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

TDataSetModel* Modelo(QObject* grade) {
  auto* g = qobject_cast<QTableView*>(grade);
  return g ? dynamic_cast<TDataSetModel*>(g->model()) : nullptr;
}

// The picture is written beside its target and linked into place only when the target does not
// exist: an existing file is never replaced, not even by a conversion running at the same time.
bool GravaSemSobrescrever(const fs::path& destino,
                          const std::function<void(const fs::path&)>& grava) {
  const fs::path tmp = destino.string() + ".tmp-" + std::to_string(::getpid());
  std::error_code ec;
  fs::remove(tmp, ec);
  try {
    grava(tmp);
  } catch (...) {
    fs::remove(tmp, ec);
    throw;
  }
  fs::create_hard_link(tmp, destino, ec);
  fs::remove(tmp);
  return !ec;
}

fs::path ComExtensao(const std::string& caminho, const char* extensao) {
  return fs::path(caminho).replace_extension(extensao);
}

// The service manager's answer for a unit: its load state and active state.
TStatusServico Estado(const std::string& saida) {
  std::string carga, ativo;
  for (const auto& linha : QString::fromStdString(saida).split('\n')) {
    if (linha.startsWith("LoadState=")) carga = linha.mid(10).trimmed().toStdString();
    if (linha.startsWith("ActiveState=")) ativo = linha.mid(12).trimmed().toStdString();
  }
  if (carga == "not-found") return TStatusServico::stNaoLocalizado;
  if (ativo == "active") return TStatusServico::stExecutando;
  if (ativo == "inactive" || ativo == "failed") return TStatusServico::stParado;
  return TStatusServico::stDesconhecido;
}

}  // namespace

void TClassUtils::alteraSelecaoGrid(QTableView* Grid) { TacUtils::SelectGrid(Grid); }

int TClassUtils::RetornaColunaGrid(QObject* Sender, const std::string& NomeField) {
  TDataSetModel* m = Modelo(Sender);
  if (!m) return -1;
  const std::string nome = kv_interno::MaiusculasASCII(NomeField);
  for (int c = 0; c < m->columnCount(); ++c)
    if (TField* f = m->FieldOfColumn(c); f && kv_interno::MaiusculasASCII(f->FieldName()) == nome)
      return c;
  return -1;
}

void TClassUtils::TitleClick(QTableView* Grid, const std::string& aFieldName) {
  TDataSetModel* m = Modelo(Grid);
  if (!m) return;
  TClientDataSet& ds = m->DataSet();
  if (ds.IndexFieldNames() != aFieldName) {
    ds.SetIndexFieldNames(aFieldName);
  } else {
    const std::string nome = kv_interno::MaiusculasASCII(aFieldName + "_INV");
    if (!ds.FindIndexDef(nome)) ds.AddIndexDef({nome, aFieldName, true});
    ds.SetIndexName(nome);
  }
  ds.First();
}

std::string TClassUtils::ConverterBmpToJpeg(const std::string& CaminhoBMP,
                                            const std::string& CaminhoJpeg) {
  std::error_code ec;
  if (!fs::is_regular_file(CaminhoBMP, ec)) return "";
  const fs::path destino = ComExtensao(CaminhoJpeg, ".jpg");
  if (fs::exists(destino, ec)) return "";
  const QImage bmp(QString::fromStdString(CaminhoBMP), "BMP");
  if (bmp.isNull()) throw std::runtime_error("Imagem BMP inválida " + CaminhoBMP + ".");
  if (!GravaSemSobrescrever(destino, [&](const fs::path& p) { kv_interno::GravaJpeg(bmp, p); }))
    return "";
  return destino.string();
}

std::string TClassUtils::ConverterJpegToBmp(const std::string& CaminhoJpeg,
                                            const std::string& CaminhoBMP) {
  std::error_code ec;
  if (!fs::is_regular_file(CaminhoJpeg, ec)) return "";
  const fs::path destino = ComExtensao(CaminhoBMP, ".bmp");
  if (fs::exists(destino, ec)) return "";
  const QImage jpeg = kv_interno::LeJpeg(CaminhoJpeg);
  const bool gravou = GravaSemSobrescrever(destino, [&](const fs::path& p) {
    if (!jpeg.save(QString::fromStdString(p.string()), "BMP"))
      throw std::runtime_error("Não foi possível gravar a imagem " + destino.string() + ".");
  });
  return gravou ? destino.string() : "";
}

std::unique_ptr<TGrafico> TClassUtils::PadronizaTamanho(const TGrafico& Imagem, int W, int H,
                                                        TTipoGrafico Tipo) {
  if (W < 1 || H < 1 || Imagem.Imagem.isNull())
    throw std::runtime_error("Tamanho de imagem inválido: " + std::to_string(W) + " x " +
                             std::to_string(H) + ".");
  QImage bitmap(W, H, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  QPainter p(&bitmap);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(0, 0, W, H), Imagem.Imagem);
  p.end();
  auto g = std::make_unique<TGrafico>();
  g->Tipo = Tipo == TTipoGrafico::tgNenhum ? Imagem.Tipo : Tipo;
  g->Imagem = bitmap;
  return g;
}

std::string TClassUtils::CarregaLogoRelat(const std::string& path, int idEmp, bool EhFastReport) {
  const std::string jpg = path + std::to_string(idEmp) + ".jpg";
  const std::string bmp = path + std::to_string(idEmp) + ".bmp";
  std::error_code ec;
  if (EhFastReport) {
    if (fs::exists(jpg, ec)) return jpg;
    return fs::exists(bmp, ec) ? bmp : "";
  }
  if (fs::exists(bmp, ec)) return bmp;
  return ConverterJpegToBmp(jpg, bmp);
}

int TClassUtils::Mensagem(QWidget* FormularioPai, TTipoMensagem TipoMensagem,
                          const std::string& Msg01, const std::string& Msg02,
                          const std::string& Msg03, bool FocoBotaoSim) {
  // one overlay for the process at a time
  static TKvAlphaFormDialog* aberto = nullptr;
  if (aberto) return 0;
  auto overlay = std::make_unique<TKvAlphaFormDialog>(FormularioPai);
  aberto = overlay.get();
  struct TFim {
    ~TFim() { aberto = nullptr; }
  } fim;
  overlay->setWindowTitle("Tessaly System");
  overlay->setGeometry(0, 0, 1, 1);
  if (FormularioPai) {
    const QRect r = FormularioPai->geometry();
    overlay->setGeometry(r.left() + 7, r.top(), r.width() - 14, r.height() - 6);
    overlay->setWindowTitle(FormularioPai->windowTitle());
  }
  overlay->TipoMensagem = TipoMensagem;
  overlay->Mensagem01 = Msg01;
  overlay->Mensagem02 = Msg02;
  overlay->Mensagem03 = Msg03;
  overlay->FocoSim = FocoBotaoSim;
  ExecutaDialogo(*overlay);
  return overlay->Resultado;
}

std::string TClassUtils::VersaoWindows() { return ""; }

void TClassUtils::TrimAppMemorySize() {
  ::malloc_trim(0);
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

TStatusServico TClassUtils::getStatusServico(const std::string& NomeServico) {
  // a unit name only: it is one argument of the service manager, never an option
  if (NomeServico.empty() || NomeServico[0] == '-' ||
      NomeServico.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                    "0123456789_.@:-") != std::string::npos)
    return TStatusServico::stNaoLocalizado;
  try {
    QProcess p;
    p.start("systemctl",
            {"show", "-p", "LoadState", "-p", "ActiveState", QString::fromStdString(NomeServico)});
    if (!p.waitForStarted(5000) || !p.waitForFinished(10000) ||
        p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return TStatusServico::stDesconhecido;
    return Estado(p.readAllStandardOutput().toStdString());
  } catch (...) {
    return TStatusServico::stDesconhecido;
  }
}

}  // namespace kv
