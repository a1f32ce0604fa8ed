// The INI reader on any text: what it reads, written and read again, reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TIniFile a;
  a.SetText(std::string(reinterpret_cast<const char*>(data), size));
  for (const std::string& s : a.ReadSections())
    for (const std::string& k : a.ReadSection(s)) (void)a.ReadInteger(s, k, 0);
  TIniFile b;
  b.SetText(a.GetText());
  if (b.GetText() != a.GetText()) std::abort();
  return 0;
}
