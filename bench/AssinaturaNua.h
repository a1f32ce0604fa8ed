#pragma once
// The signature benchmarks' floor: `n` bare RSA signatures (SHA-1 of 600 bytes, signed with the
// key the signer loaded), what the signer's RSA costs without the XML around it.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/core/ZEVaVArSSL.h"

namespace bench {

inline void AssinaturasNuas(TDFeSSL& ssl, int n = 1) {
  static const std::string si(600, 'x');
  for (int k = 0; k < n; ++k)
    benchmark::DoNotOptimize(ssl.CalcHash(si, TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true));
}

}  // namespace bench
