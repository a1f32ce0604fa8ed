// The CT-e reader on any text: it reads or raises its own exception, nothing else; a failed read
// leaves the document as it was, the text is given back whole, and a text read once reads the
// same again. Its light reading is held to libxml2's tree: the same document, field by field, or
// the same error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cte/model/pcteCTeR.h"
#include "cte/model/testsupport/CTeDespejo.h"

namespace {

// What a read leaves in the places most groups feed.
std::string Marcas(const cte::TCTe& c) {
  return c.infCTe.Id + "|" + std::to_string(c.ide.nCT) + "|" + c.emit.xNome + "|" + c.Compl.xObs +
         "|" + std::to_string(c.infCTeNorm.infDoc.infNFe.Count()) + "|" +
         std::to_string(c.infCTeNorm.seg.Count()) + "|" + c.infCTeNorm.multimodal.xSeg + "|" +
         c.procCTe.nProt + "|" + c.signature.DigestValue + "|" + c.infCTeSupl.qrCodCTe;
}

// The whole document read, or the error, through libxml2's tree.
std::string PelaArvore(const std::string& texto) {
  cte::TCTe c;
  cte::TCTeR r(c);
  r.SempreArvore = true;
  r.Leitor.Arquivo = texto;
  try {
    r.LerXml();
  } catch (const cte::ECTeRException& e) {
    return std::string("erro: ") + e.what();
  }
  return DespejarCTe(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  cte::TCTe documento;
  documento.ide.nCT = 42;  // a read that fails must not touch it
  cte::TCTeR leitor(documento);
  leitor.Leitor.Arquivo = texto;
  try {
    leitor.LerXml();
  } catch (const cte::ECTeRException& e) {
    if (documento.ide.nCT != 42 || !documento.infCTe.Id.empty()) std::abort();
    if (PelaArvore(texto) != std::string("erro: ") + e.what()) std::abort();
    return 0;
  }
  if (leitor.Leitor.Arquivo != texto) std::abort();
  if (DespejarCTe(documento) != PelaArvore(texto)) std::abort();
  cte::TCTe outro;
  cte::TCTeR segundo(outro);
  segundo.Leitor.Arquivo = texto;
  segundo.LerXml();
  if (Marcas(outro) != Marcas(documento)) std::abort();
  return 0;
}
