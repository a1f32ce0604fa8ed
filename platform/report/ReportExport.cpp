/*
 * Renders the prepared pages of a report to PDF or PNG bytes in memory, then hands the finished
 * bytes to a stream or to GravarArquivoAtomico. ExportToString is the core of the PDF side: Export
 * and ExportToStream both go through it first, so a rendering error surfaces before the output is
 * touched. It tries EscreverPdf and can fall back to cairo, while the PNG side draws through cairo
 * alone. Both cairo paths share DesenharPagina for the drawing and Acumular as the byte sink.
 */
#include "platform/report/ReportExport.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/report/internal/ReportCanvas.h"
#include "platform/report/internal/ReportPdf.h"

namespace {

// Cairo write callback: closure must point to a std::string that outlives the surface, since bytes
// may still arrive while the surface is being finished.
cairo_status_t Acumular(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string DataPdf() {
  TDateTime now = TDateTime::Now();  // machine clock: the PDF file's own creation date
  return now.IsoDateTime();
}

}  // namespace

std::string TReportPDFExport::ExportToString(const TReport& report) const {
  if (report.PreparedPageCount() == 0)
    throw EReportError("Não há páginas preparadas para exportar.");
  // Only EReportPdfSemSuporte leads on to cairo; other exceptions from EscreverPdf reach the
  // caller.
  if (!Cairo) {
    try {
      return EscreverPdf(report, {Title, Author, Subject, Keywords, Creator, Producer, DataPdf()},
                         Copies);
    } catch (const EReportPdfSemSuporte&) {
      // What our writer does not write (a font that is not TrueType), cairo does.
    }
  }
  std::string out;
  const auto& first = report.PreparedPage(0);
  // The first page's size only opens the surface; the loop below sets it again per page, so mixed
  // paper formats keep their own sizes.
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(
      Acumular, &out, first.PaperWidth * kPontosPorMm, first.PaperHeight * kPontosPorMm);
  auto meta = [&](cairo_pdf_metadata_t k, const std::string& v) {
    if (!v.empty()) cairo_pdf_surface_set_metadata(s, k, v.c_str());
  };
  meta(CAIRO_PDF_METADATA_TITLE, Title);
  meta(CAIRO_PDF_METADATA_AUTHOR, Author);
  meta(CAIRO_PDF_METADATA_SUBJECT, Subject);
  meta(CAIRO_PDF_METADATA_KEYWORDS, Keywords);
  // Producer is not passed on here, as cairo's metadata keys have no entry for it.
  meta(CAIRO_PDF_METADATA_CREATOR, Creator);
  meta(CAIRO_PDF_METADATA_CREATE_DATE, DataPdf());
  cairo_t* cr = cairo_create(s);
  // Zero or a negative number still gives one copy.
  int copies = Copies < 1 ? 1 : Copies;
  for (int c = 0; c < copies; ++c) {
    for (const auto& page : report.PreparedPages()) {
      // Must come before anything is drawn on the page, because cairo applies the size to the
      // current page.
      cairo_pdf_surface_set_size(s, page.PaperWidth * kPontosPorMm,
                                 page.PaperHeight * kPontosPorMm);
      DesenharPagina(cr, page);
      cairo_show_page(cr);
    }
  }
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF into out, so the status is read after it, yet before
  // destroy gives up the surface.
  cairo_surface_finish(s);
  cairo_status_t st = cairo_surface_status(s);
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS)
    throw EReportError(std::string("Falha ao gerar o PDF: ") + cairo_status_to_string(st) + ".");
  return out;
}

void TReportPDFExport::ExportToStream(const TReport& report, std::ostream& out) const {
  std::string pdf = ExportToString(report);
  out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  // A stream normally reports failure through its state, not by throwing. Nothing is flushed here,
  // so an error in a later flush is the caller's to notice.
  if (!out) throw EReportError("Falha ao gravar o PDF no fluxo de saída.");
}

void TReportPDFExport::Export(const TReport& report) const {
  if (FileName.empty()) throw EReportError("Nome do arquivo PDF não informado.");
  std::string pdf = ExportToString(report);
  GravarArquivoAtomico(FileName, pdf, "PDF");
}

void GravarArquivoAtomico(const std::string& fileName, const std::string& bytes,
                          const std::string& what) {
  namespace fs = std::filesystem;
  fs::path target(fileName);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // For "nota.pdf" this gives "./.nota.pdf.XXXXXX". mkstemp fills in the six X in place, hence the
  // writable, null-terminated copy; staying in the target's folder keeps the rename within one
  // file system.
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  // Takes the error number by value, since the close and unlink that precede a throw could
  // overwrite errno.
  auto fail = [&](int err) {
    return EReportError("Não foi possível gravar o arquivo " + what + " \"" + fileName +
                        "\": " + std::strerror(err) + ".");
  };
  if (fd < 0) throw fail(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    // write may accept fewer bytes than asked, so done advances by n and the loop sends the rest;
    // an interrupted call is simply retried.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(name.data());
      throw fail(err);
    }
    done += static_cast<size_t>(n);
  }
  // Readable like any file the program writes (mkstemp makes it private).
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // Flushed before the rename, so the target name is not switched to data the system has yet to
  // store.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(name.data());
    throw fail(err);
  }
  if (::rename(name.data(), fileName.c_str()) != 0) {
    int err = errno;
    ::unlink(name.data());
    throw fail(err);
  }
}

std::string TReportImageExport::RenderPage(const TReport& report, int index) const {
  const TReportPreparedPage& page = report.PreparedPage(index);
  // Drawing is in units of 72 per inch, so 96 dpi gives a scale of 1.33.
  double scale = Resolution / 72.0;
  int w = static_cast<int>(std::lround(page.PaperWidth * kPontosPorMm * scale));
  int h = static_cast<int>(std::lround(page.PaperHeight * kPontosPorMm * scale));
  // Multiplied as long long because the product of two ints could overflow; 200 million pixels is
  // about 800 MB at RGB24's four bytes each.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 200LL * 1000 * 1000)
    throw EReportError("Resolução inválida para a imagem da página.");
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  DesenharPagina(cr, page);
  cairo_destroy(cr);
  std::string png;
  cairo_status_t st = cairo_surface_write_to_png_stream(s, Acumular, &png);
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS)
    throw EReportError(std::string("Falha ao gerar a imagem da página: ") +
                       cairo_status_to_string(st) + ".");
  return png;
}

std::vector<std::string> TReportImageExport::ExportPages(const TReport& report,
                                                         const std::string& prefix) const {
  std::vector<std::string> names;
  // Files already written stay in place if a later page fails. With no prepared pages the result
  // is an empty list, not an error.
  for (int i = 0; i < report.PreparedPageCount(); ++i) {
    std::string name = prefix + "-" + std::to_string(i + 1) + ".png";
    GravarArquivoAtomico(name, RenderPage(report, i), "de imagem");
    names.push_back(name);
  }
  return names;
}
