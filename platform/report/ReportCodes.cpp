/*
 * Turns text into the geometry of a QR code or a bar code and leaves the drawing to the caller.
 * Both generators return an empty result for empty input, throw EReportError when the library
 * refuses the data, and copy what they need out of the library's structure before it is freed.
 */
#include "platform/report/ReportCodes.h"

#include <qrencode.h>
#include <zint.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportError.h"

TReportQRMatrix GerarQRCode(const std::string& text, char level) {
  TReportQRMatrix m;
  if (text.empty()) return m;
  QRecLevel lv = QR_ECLEVEL_M;
  switch (level) {
    case 'L':
      lv = QR_ECLEVEL_L;
      break;
    case 'Q':
      lv = QR_ECLEVEL_Q;
      break;
    case 'H':
      lv = QR_ECLEVEL_H;
      break;
    default:
      break;
  }
  // Version 0 lets libqrencode pick the smallest symbol that holds the text; the final 1 keeps
  // upper and lower case apart.
  QRcode* qr = QRcode_encodeString(text.c_str(), 0, lv, QR_MODE_8, 1);
  if (!qr) {
    // errno is saved first, since building the message could change it.
    int err = errno;
    throw EReportError(std::string("Não foi possível gerar o QR Code: ") +
                       (err == ERANGE ? "texto longo demais" : std::strerror(err)) + ".");
  }
  m.Size = qr->width;
  m.Dark.resize(static_cast<size_t>(m.Size) * m.Size);
  // Only the lowest bit of a module says dark or light; the others are the library's own flags.
  for (int i = 0; i < m.Size * m.Size; ++i) m.Dark[i] = qr->data[i] & 1;
  QRcode_free(qr);
  return m;
}

bool TipoCodigoBarrasValido(const std::string& type) {
  return type == "code128" || type == "ean13" || type == "itf";
}

TReportBarShape GerarCodigoBarras(const std::string& type, const std::string& data) {
  TReportBarShape shape;
  if (data.empty()) return shape;
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
  if (!s) throw EReportError("Não foi possível gerar o código de barras.");
  // A type other than these two is encoded as code128, so a wrong name raises no error here.
  s->symbology = type == "ean13" ? BARCODE_EANX
                 : type == "itf" ? BARCODE_C25INTER
                                 : BARCODE_CODE128;
  s->input_mode = UNICODE_MODE;
  s->show_hrt = 0;
  s->whitespace_width = 0;
  s->border_width = 0;
  s->height = 50;
  s->scale = 1;
  std::string bytes = data;
  int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<int>(bytes.size()));
  // Codes below ZINT_ERROR are warnings and let the symbol through.
  if (rc >= ZINT_ERROR)
    throw EReportError("Código de barras inválido para \"" + data + "\": " + s->errtxt + ".");
  rc = ZBarcode_Buffer_Vector(s.get(), 0);
  if (rc >= ZINT_ERROR || !s->vector)
    throw EReportError(std::string("Não foi possível gerar o código de barras: ") + s->errtxt +
                       ".");
  shape.Width = s->vector->width;
  shape.Height = s->vector->height;
  for (auto* r = s->vector->rectangles; r; r = r->next)
    shape.Bars.push_back({r->x, r->y, r->width, r->height});
  return shape;
}
