// The decimal reader on any text: whatever it takes, its own text reads back to the same value,
// and formatting it either writes it or raises EDecimalOverflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto d = TDecimal::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!d) return 0;
  const auto de_novo = TDecimal::Parse(d->ToString());
  if (!de_novo || *de_novo != *d) std::abort();
  // a value with more integer digits than fit at ten places overflows there: an error, by contract
  for (int casas : {0, 2, 10}) {
    try {
      (void)d->Format(casas);
    } catch (const EDecimalOverflow&) {
    }
  }
  return 0;
}
