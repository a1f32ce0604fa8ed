// The quick schema test of the service invoices against libxml2 (fuzz/SchemaDiferencial.h): the
// national DPS and the ABRASF 2.04 batch (numbers, decimals and dates).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/SchemaDiferencial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz_schema::TEsquema esquemas[] = {
      fuzz_schema::TEsquema("NFSe/nacional_v1.01/DPS_v1.01.xsd"),
      fuzz_schema::TEsquema("NFSe/abrasf_v2.04/nfse_v2_04.xsd")};
  fuzz_schema::Conferir(std::string(reinterpret_cast<const char*>(data), size), esquemas, 2);
  return 0;
}
