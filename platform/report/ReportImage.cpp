/*
 * Builds in-memory pictures from JPEG or PNG bytes, from a file, from a QR matrix or from ready
 * pixels. Whatever the source, the result is one vector of 32-bit pixels, row by row with no
 * padding, behind a shared pointer to const. The signature of the bytes picks the decoder: libjpeg
 * reports errors by a jump that is turned into a return value, cairo by a surface status, and both
 * end as EReportError. The QR path paints its own pixels and goes through the same size check as a
 * caller's pixels.
 */
#include "platform/report/ReportImage.h"

#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/report/ReportCodes.h"

namespace {

// Pub must stay the first member: libjpeg hands back only a pointer to it, and the error handler
// casts that pointer to the whole struct.
struct TJpegErro {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return, and its default ends the process. The message is
// formatted before the jump, while cinfo still describes the error.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<TJpegErro*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->Message);
  std::longjmp(e->Jump, 1);
}

void JpegSilent(j_common_ptr, int) {}

// Decodes into `out` (0xFFRRGGBB); returns false with `why` filled. Kept free of C++ objects
// with destructors between setjmp and longjmp.
bool DecodificarJpeg(const std::string& bytes, int& w, int& h, std::vector<uint32_t>& out,
                     std::string& why) {
  jpeg_decompress_struct cinfo;
  TJpegErro err;
  std::vector<unsigned char> row;  // before setjmp: a jump must not skip its destructor
  // The error manager has to be in place before jpeg_create_decompress, which can already report
  // an error.
  cinfo.err = jpeg_std_error(&err.Pub);
  err.Pub.error_exit = JpegErrorExit;
  err.Pub.emit_message = JpegSilent;
  err.Message[0] = 0;
  // A libjpeg error in any later call lands here. w, h and out may be partly filled by then, so
  // the caller must discard them on false.
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    why = err.Message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // libjpeg converts YCCK to CMYK but neither of them to RGB, so that last step is done by hand
  // below. Both output formats take four bytes per pixel, which fixes the row size at w * 4.
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    cinfo.out_color_space = JCS_CMYK;
  } else {
    cinfo.out_color_space = JCS_EXT_BGRX;
  }
  jpeg_start_decompress(&cinfo);
  w = static_cast<int>(cinfo.output_width);
  h = static_cast<int>(cinfo.output_height);
  // Checked before the buffers are sized. The product is taken in 64 bits so that it cannot
  // overflow; 8192 × 8192 is exactly the limit and still passes.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 64LL * 1024 * 1024) {
    jpeg_destroy_decompress(&cinfo);
    why = "dimensões fora do limite";
    return false;
  }
  out.resize(static_cast<size_t>(w) * h);
  row.resize(static_cast<size_t>(w) * 4);
  bool cmyk = cinfo.out_color_space == JCS_CMYK;
  bool adobeInverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    unsigned char* rp = row.data();
    // Read before jpeg_read_scanlines, which advances output_scanline.
    int y = static_cast<int>(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, &rp, 1);
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &row[static_cast<size_t>(x) * 4];
      uint32_t r, g, b;
      if (cmyk) {
        // Adobe writes CMYK inverted; the usual naive conversion suffices for a logo.
        unsigned c = p[0], m = p[1], yy = p[2], k = p[3];
        if (!adobeInverted) {
          c = 255 - c;
          m = 255 - m;
          yy = 255 - yy;
          k = 255 - k;
        }
        // Here 255 means no ink, in the inks and in black alike, so the product is the light left:
        // c = 255 with k = 128 gives r = 128.
        r = c * k / 255;
        g = m * k / 255;
        b = yy * k / 255;
      } else {
        b = p[0];
        g = p[1];
        r = p[2];
      }
      out[static_cast<size_t>(y) * w + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Reading position for cairo's callback. Data is borrowed, so the string must outlive the decoding
// call.
struct TPngLeitura {
  const std::string* Data;
  size_t Pos;
};

cairo_status_t LerPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<TPngLeitura*>(closure);
  // cairo asks for exact lengths, so a short remainder is an error; a truncated PNG thus ends as a
  // failed surface status.
  if (r->Pos + length > r->Data->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->Data->data() + r->Pos, length);
  r->Pos += length;
  return CAIRO_STATUS_SUCCESS;
}

bool EhJpeg(const std::string& b) {
  return b.size() > 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
         static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}
bool EhPng(const std::string& b) {
  return b.size() > 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

}  // namespace

// Looks at the leading bytes only: true does not promise that FromBytes will succeed.
bool TReportImage::IsImageData(const std::string& bytes) { return EhJpeg(bytes) || EhPng(bytes); }

std::shared_ptr<const TReportImage> TReportImage::FromBytes(const std::string& bytes) {
  auto img = std::make_shared<TReportImage>();
  if (EhJpeg(bytes)) {
    std::string why;
    if (!DecodificarJpeg(bytes, img->width_, img->height_, img->pixels_, why))
      throw EReportError("Imagem inválida: JPEG ilegível (" + why + ").");
    img->jpeg_ = bytes;
    return img;
  }
  if (EhPng(bytes)) {
    TPngLeitura r{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(LerPng, &r);
    // On failure cairo returns a surface in an error state, not null, and it still has to be
    // destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      throw EReportError("Imagem inválida: PNG ilegível.");
    }
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The stride can be larger than the pixels of a row need, so source rows are located by stride
    // while the target is packed by width.
    int stride = cairo_image_surface_get_stride(s);
    cairo_format_t fmt = cairo_image_surface_get_format(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    img->width_ = w;
    img->height_ = h;
    img->pixels_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t v = 0;
        if (fmt == CAIRO_FORMAT_ARGB32 || fmt == CAIRO_FORMAT_RGB24) {
          // cairo stores each pixel as a native-endian 32-bit word, so copying the word gives
          // 0xAARRGGBB on any byte order. RGB24 leaves the top byte undefined, hence the forced
          // opaque alpha.
          std::memcpy(&v, data + static_cast<size_t>(y) * stride + x * 4, 4);
          if (fmt == CAIRO_FORMAT_RGB24) v |= 0xFF000000u;
        } else if (fmt == CAIRO_FORMAT_A8) {
          uint32_t a = data[static_cast<size_t>(y) * stride + x];
          // An alpha-only image becomes black with that alpha, which is already premultiplied.
          v = a << 24;
        } else {
          v = 0xFF000000u;
        }
        img->pixels_[static_cast<size_t>(y) * w + x] = v;
      }
    }
    // data belongs to the surface, so this comes after the last pixel is copied.
    cairo_surface_destroy(s);
    return img;
  }
  throw EReportError("Imagem inválida: formato não reconhecido (use JPEG ou PNG).");
}

std::shared_ptr<const TReportImage> TReportImage::FromFile(const std::string& fileName) {
  std::ifstream f(fileName, std::ios::binary);
  if (!f) throw EReportError("Arquivo de imagem \"" + fileName + "\" não encontrado.");
  std::ostringstream ss;
  ss << f.rdbuf();
  try {
    return FromBytes(ss.str());
  } catch (const EReportError& e) {
    // Rethrown with the file name, which FromBytes does not know.
    throw EReportError(std::string(e.what()) + " Arquivo: \"" + fileName + "\".");
  }
}

std::shared_ptr<const TReportImage> TReportImage::FromQRCode(const std::string& text, int quietZone,
                                                             char level) {
  TReportQRMatrix m = GerarQRCode(text, level);
  if (quietZone < 0) quietZone = 0;
  // 25 modules with a quiet zone of 1 give a side of 27, and module (0, 0) lands at index 28. An
  // empty matrix gives a 0 × 0 image, whatever the zone.
  int side = m.Size + 2 * quietZone;
  if (m.Size == 0) side = 0;
  // Everything starts white, so only the dark modules are painted and the quiet zone needs no
  // code.
  std::vector<uint32_t> px(static_cast<size_t>(side) * side, 0xFFFFFFFFu);
  for (int y = 0; y < m.Size; ++y)
    for (int x = 0; x < m.Size; ++x)
      if (m.Dark[static_cast<size_t>(y) * m.Size + x])
        px[static_cast<size_t>(y + quietZone) * side + x + quietZone] = 0xFF000000u;
  return FromPixels(side, side, std::move(px), true);
}

std::shared_ptr<const TReportImage> TReportImage::FromPixels(int width, int height,
                                                             std::vector<uint32_t> pixels,
                                                             bool pixelated) {
  // A 0 × 0 image with no pixels is accepted. The sign tests come first because a negative size
  // would turn into a huge size_t.
  if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * height)
    throw EReportError("Imagem inválida: dimensões não conferem com os pixels.");
  auto img = std::make_shared<TReportImage>();
  img->width_ = width;
  img->height_ = height;
  img->pixels_ = std::move(pixels);
  img->pixelated_ = pixelated;
  return img;
}
