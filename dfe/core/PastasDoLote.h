#pragma once
// The folders of a batch's documents, looked at once for the whole batch.
//
// A document's folder is found (or made) each time its path is asked for. While a TPastasDoLote
// lives on a thread (a batch of RPS being built, a distribution reply being written), a folder
// that thread found already is not looked at again: the batch's documents share a few folders.
// Outside one every call looks, as a folder may have gone since.
#include <string>
#include <vector>

class TPastasDoLote {
 public:
  TPastasDoLote();
  ~TPastasDoLote();
  TPastasDoLote(const TPastasDoLote&) = delete;
  TPastasDoLote& operator=(const TPastasDoLote&) = delete;

  // The folder (not empty) made when missing.
  static void Garantir(const std::string& pasta);

 private:
  std::vector<std::string> FVistas;
  TPastasDoLote* FAnterior;
};
