#pragma once
// The signature benchmarks' floor: `n` bare RSA signatures (SHA-1 of 600 bytes), what the
// signer's RSA costs without the XML around it.
//
// The floor signs with a signer of its own, loaded with the same certificate as the work's. A
// key renews its blinding every 32 private operations (OpenSSL); with one signature of the work
// and one of the floor in turn on one key, every renewal falls on the same one of the two, and
// the ratio is off by two renewals' share. Each key pays its own renewals so.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/core/ZEVaVArSSL.h"

namespace bench {

class TAssinaturasNuas {
 public:
  TAssinaturasNuas(const std::string& pfx, const std::string& senha) {
    ssl_.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl_.SetDadosPFX(pfx);
    ssl_.SetSenha(senha);
    ssl_.CarregarCertificado();
  }
  void operator()(int n = 1) {
    static const std::string si(600, 'x');
    for (int k = 0; k < n; ++k)
      benchmark::DoNotOptimize(
          ssl_.CalcHash(si, TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true));
  }

 private:
  TDFeSSL ssl_;
};

}  // namespace bench
