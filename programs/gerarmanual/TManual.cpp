#include "programs/gerarmanual/TManual.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 300;
// A screenshot this wide (the operator's screen) takes the whole width of the text; the others
// keep the same scale, so every screen's letters print at one size.
constexpr double kLarguraTela = 1280.0;

QString Le(const fs::path& p) {
  QFile f(QString::fromStdString(p.string()));
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error("Não foi possível ler \"" + p.string() + "\".");
  return QString::fromUtf8(f.readAll());
}

struct TFigura {
  int inicio = 0, tamanho = 0;
  QTextImageFormat formato;
};

}  // namespace

TManualGerado GeraManual(const fs::path& textos, const fs::path& figuras, const fs::path& pdf) {
  std::vector<fs::path> capitulos;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(textos, ec))
    if (e.is_regular_file() && e.path().extension() == ".md") capitulos.push_back(e.path());
  std::sort(capitulos.begin(), capitulos.end());
  if (capitulos.empty())
    throw std::runtime_error("Nenhum capítulo do manual (*.md) em \"" + textos.string() + "\".");
  QString markdown;
  for (const fs::path& c : capitulos) markdown += Le(c) + "\n\n";

  QTextDocument doc;
  // about 10 points, given in pixels of the 96 dpi layout whatever the screen's dpi; no
  // ligatures: "fi" stays two letters, which a search of the PDF finds
  QFont fonte("DejaVu Sans");
  fonte.setPixelSize(13);
  fonte.setStyleStrategy(QFont::PreferNoShaping);
  doc.setDefaultFont(fonte);
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

  const fs::path temporario = pdf.string() + ".tmp";
  TManualGerado r;
  {
    QPdfWriter escritor(QString::fromStdString(temporario.string()));
    escritor.setPageSize(QPageSize(QPageSize::A4));
    escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
    escritor.setResolution(kDpi);
    escritor.setTitle("Manual Tessaly NF-e");
    escritor.setCreator("Tessaly NF-e");
    // laid out in pixels of a 96 dpi screen (the A4 page 794 of them wide, 2 cm of margin
    // around the text), drawn on the PDF's at its scale
    const double escala = kDpi / 96.0;
    const double margem = 2 / 2.54 * 96;
    const QSizeF pagina(escritor.width() / escala, escritor.height() / escala);
    QTextFrameFormat moldura = doc.rootFrame()->frameFormat();
    moldura.setMargin(margem);
    doc.rootFrame()->setFrameFormat(moldura);
    doc.setPageSize(pagina);
    const double largura = pagina.width() - 2 * margem;

    QTextCursor cursor(&doc);
    std::vector<TFigura> lista;
    bool primeiro = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      cursor.setPosition(b.position());
      QTextBlockFormat f = b.blockFormat();
      const int nivel = f.headingLevel();
      if (nivel == 1) {
        r.Capitulos.push_back(b.text().toStdString());
        // each chapter on a page of its own
        if (!primeiro) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        primeiro = false;
      }
      // air between the paragraphs and above a section's title; a table's cells keep theirs, a
      // block of code its lines together
      auto codigo = [](const QTextBlock& x) {
        return x.isValid() && x.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage);
      };
      const bool codigoSegue = codigo(b) && codigo(b.next());
      if (!cursor.currentTable() && !codigoSegue) {
        if (nivel > 1) f.setTopMargin(std::max(f.topMargin(), 14.0));
        f.setBottomMargin(std::max(f.bottomMargin(), nivel ? 6.0 : 8.0));
      }
      cursor.setBlockFormat(f);
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        if (fr.charFormat().isImageFormat())
          lista.push_back({fr.position(), fr.length(), fr.charFormat().toImageFormat()});
      }
    }
    // from the end: a figure replaced by its notice moves none of those before it
    std::reverse(lista.begin(), lista.end());
    for (TFigura& f : lista) {
      const QString nome = f.formato.name();
      const std::string arquivo = QUrl(nome).fileName().toStdString();
      QImage img(QString::fromStdString((figuras / arquivo).string()));
      cursor.setPosition(f.inicio);
      cursor.setPosition(f.inicio + f.tamanho, QTextCursor::KeepAnchor);
      if (img.isNull()) {
        r.FigurasAusentes.insert(r.FigurasAusentes.begin(), arquivo);
        QTextCharFormat aviso;
        aviso.setFontItalic(true);
        cursor.insertText("[Figura \"" + QString::fromStdString(arquivo) +
                              "\": as figuras do manual são as telas que os testes do programa "
                              "fotografam; esta não foi gerada.]",
                          aviso);
        continue;
      }
      r.Figuras.insert(r.Figuras.begin(), arquivo);
      doc.addResource(QTextDocument::ImageResource, QUrl(nome), img);
      const double w = std::min(largura, img.width() * largura / kLarguraTela);
      f.formato.setWidth(w);
      f.formato.setHeight(w * img.height() / img.width());
      cursor.setCharFormat(f.formato);
    }

    // page by page, its number at the foot
    r.Paginas = doc.pageCount();
    QPainter p(&escritor);
    if (!p.isActive()) r.Paginas = 0;  // the file could not be made: said below
    p.scale(escala, escala);
    QFont rodape("DejaVu Sans");
    rodape.setPixelSize(12);
    for (int i = 0; i < r.Paginas; ++i) {
      if (i > 0) escritor.newPage();
      const QRectF area(0, i * pagina.height(), pagina.width(), pagina.height());
      p.save();
      p.translate(0, -area.top());
      p.setClipRect(area);
      QAbstractTextDocumentLayout::PaintContext contexto;
      contexto.clip = area;
      contexto.palette.setColor(QPalette::Text, Qt::black);
      doc.documentLayout()->draw(&p, contexto);
      p.restore();
      p.setFont(rodape);
      p.drawText(QRectF(0, pagina.height() - margem, pagina.width(), margem / 2), Qt::AlignCenter,
                 QString::number(i + 1));
    }
    if (p.isActive() && !p.end()) r.Paginas = 0;
  }
  if (r.Paginas == 0 || !fs::exists(temporario, ec) || fs::file_size(temporario, ec) == 0) {
    fs::remove(temporario, ec);
    throw std::runtime_error("Não foi possível gravar o manual em \"" + pdf.string() + "\".");
  }
  fs::rename(temporario, pdf, ec);
  if (ec) {
    fs::remove(temporario, ec);
    throw std::runtime_error("Não foi possível gravar o manual em \"" + pdf.string() + "\".");
  }
  return r;
}
