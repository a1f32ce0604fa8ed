/*
 * Live objects form a chain per thread, and Garantir records the folders it has ensured in the
 * innermost one; they must therefore be destroyed in reverse order of creation.
 */
#include "dfe/core/PastasDoLote.h"

#include <algorithm>
#include <filesystem>

namespace {
thread_local TPastasDoLote* tLote = nullptr;
}

TPastasDoLote::TPastasDoLote() : FAnterior(tLote) { tLote = this; }

TPastasDoLote::~TPastasDoLote() { tLote = FAnterior; }

void TPastasDoLote::Garantir(const std::string& pasta) {
  TPastasDoLote* lote = tLote;
  if (lote && std::find(lote->FVistas.begin(), lote->FVistas.end(), pasta) != lote->FVistas.end())
    return;
  if (!std::filesystem::is_directory(pasta)) std::filesystem::create_directories(pasta);
  // Reached only when nothing threw, so a failed folder is tried again.
  if (lote) lote->FVistas.push_back(pasta);
}
