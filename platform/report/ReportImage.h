#pragma once
// TReportImage: a decoded picture for picture objects (company logos, QR codes drawn by a
// caller). Decodes JPEG (libjpeg-turbo) and PNG from bytes or a file; keeps the JPEG bytes so
// that the PDF embeds the original instead of a re-encoded bitmap. FromQRCode gives the QR code
// of a text as one pixel per module, black on white, with the quiet zone asked for; such images
// are drawn without smoothing so that scaled modules stay sharp.
// Bad data raises EReportError ("Imagem inválida: ...").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/ReportError.h"

class TReportImage {
 public:
  // JPEG or PNG, told apart by their signatures.
  static std::shared_ptr<const TReportImage> FromBytes(const std::string& bytes);
  static std::shared_ptr<const TReportImage> FromFile(const std::string& fileName);
  // QR code (error correction L, M, Q or H), UTF-8 text as 8-bit data.
  static std::shared_ptr<const TReportImage> FromQRCode(const std::string& text, int quietZone = 1,
                                                        char level = 'M');
  // Premultiplied 0xAARRGGBB pixels, row by row.
  static std::shared_ptr<const TReportImage> FromPixels(int width, int height,
                                                        std::vector<uint32_t> pixels,
                                                        bool pixelated = false);
  // Whether bytes look like an image this class decodes.
  static bool IsImageData(const std::string& bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  // Drawn with nearest-neighbour scaling (QR codes, barcodes as bitmaps).
  bool Pixelated() const { return pixelated_; }
  // The original JPEG stream when the image came from one.
  const std::string& JpegData() const { return jpeg_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
  bool pixelated_ = false;
  std::string jpeg_;
};
