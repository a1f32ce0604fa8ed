#pragma once
// JPEG files through libjpeg: reading one into an image (the report writer's decoder) and writing
// one. Both raise std::runtime_error with the reason for a damaged or unwritable file.

#include <QImage>
#include <string>

namespace kv_interno {

QImage LeJpeg(const std::string& arquivo);
void GravaJpeg(const QImage& imagem, const std::string& arquivo, int qualidade = 90);

}  // namespace kv_interno
