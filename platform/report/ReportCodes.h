#pragma once
// Bar codes (zint) and QR codes (libqrencode) as geometry for the renderer and for images.

#include <string>
#include <vector>

struct TReportQRMatrix {
  int Size = 0;                     // modules per side, without quiet zone
  std::vector<unsigned char> Dark;  // Size*Size, row by row
};

// Empty matrix for an empty text; EReportError when the text does not fit a QR code.
TReportQRMatrix GerarQRCode(const std::string& text, char level);

struct TReportBarRect {
  double X, Y, W, H;  // in the symbol's own units
};
struct TReportBarShape {
  double Width = 0, Height = 0;
  std::vector<TReportBarRect> Bars;
};

// type: "code128", "ean13", "itf". EReportError with zint's reason for data the symbology
// refuses.
TReportBarShape GerarCodigoBarras(const std::string& type, const std::string& data);
bool TipoCodigoBarrasValido(const std::string& type);
