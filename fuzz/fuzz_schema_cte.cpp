// The quick schema test of the CT-e layouts against libxml2 (fuzz/SchemaDiferencial.h), for the
// document's schema, whose modal slot takes any element unchecked, and for the road modal's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/SchemaDiferencial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz_schema::TEsquema esquemas[] = {
      fuzz_schema::TEsquema("CTe/cte_v4.00.xsd"),
      fuzz_schema::TEsquema("CTe/cteModalRodoviario_v4.00.xsd")};
  fuzz_schema::Conferir(std::string(reinterpret_cast<const char*>(data), size), esquemas, 2);
  return 0;
}
