/*
 * Decodes a JPEG through the report writer's decoder and encodes one through libjpeg itself. For
 * writing, GravaJpeg owns the file, the compressor and the error record, while Grava makes the
 * libjpeg calls that may fail. A fatal error jumps from Sai back into Grava, which answers false,
 * and GravaJpeg throws only after releasing everything.
 */
#include "framework/internal/Jpeg.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/report/ReportImage.h"

namespace kv_interno {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the call's set-up point with the library's text.
struct TErro {
  jpeg_error_mgr mgr;
  std::jmp_buf volta;
  char texto[JMSG_LENGTH_MAX];
};

void Sai(j_common_ptr cinfo) {
  // The cast holds because mgr is the first member of TErro: the address of one is the address of
  // the other.
  auto* e = reinterpret_cast<TErro*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->texto);
  std::longjmp(e->volta, 1);
}

struct TArquivo {
  FILE* f;
  ~TArquivo() {
    if (f) std::fclose(f);
  }
};

// The steps that may jump back hold no object with a destructor.
bool Grava(FILE* f, jpeg_compress_struct& cinfo, TErro& erro, const QImage& rgb, int qualidade) {
  if (setjmp(erro.volta)) return false;
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults are derived from in_color_space, so it must be set first; the quality comes
  // after, or the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, qualidade, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library's row type is not const, though compressing only reads it. Going row by row also
    // skips QImage's padding: 5 RGB pixels fill 15 bytes of a 16-byte row.
    auto* linha = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &linha, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

QImage LeJpeg(const std::string& arquivo) {
  // the report writer's decoder, which reads the logos of the printed documents
  std::shared_ptr<const TReportImage> img;
  try {
    img = TReportImage::FromFile(arquivo);
  } catch (const std::exception& e) {
    throw std::runtime_error("Imagem JPEG inválida " + arquivo + ": " + e.what());
  }
  QImage q(img->Width(), img->Height(), QImage::Format_RGB32);
  for (int y = 0; y < img->Height(); ++y)
    std::copy_n(img->Pixels().data() + static_cast<size_t>(y) * img->Width(), img->Width(),
                reinterpret_cast<uint32_t*>(q.scanLine(y)));
  return q;
}

void GravaJpeg(const QImage& imagem, const std::string& arquivo, int qualidade) {
  if (imagem.isNull()) throw std::runtime_error("Imagem vazia: " + arquivo + ".");
  const QImage rgb = imagem.convertToFormat(QImage::Format_RGB888);
  TArquivo f{std::fopen(arquivo.c_str(), "wb")};
  if (!f.f) throw std::runtime_error("Não foi possível gravar a imagem " + arquivo + ".");
  // Zeroed, so jpeg_destroy_compress finds nothing to free when creation itself failed.
  jpeg_compress_struct cinfo{};
  TErro erro{};
  cinfo.err = jpeg_std_error(&erro.mgr);
  erro.mgr.error_exit = Sai;
  const bool ok = Grava(f.f, cinfo, erro, rgb, qualidade);
  jpeg_destroy_compress(&cinfo);
  // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
  // Clearing the pointer keeps ~TArquivo from closing twice.
  const bool fechou = std::fclose(f.f) == 0;
  f.f = nullptr;
  if (!ok)
    throw std::runtime_error("Não foi possível gravar a imagem " + arquivo + ": " + erro.texto);
  if (!fechou) throw std::runtime_error("Não foi possível gravar a imagem " + arquivo + ".");
}

}  // namespace kv_interno
