#pragma once
// The pooled unit of work of the framework's operations without a connection argument: a
// connection of "TESSALYPOOL", a transaction of its own, the step, the commit, and the
// connection back to the pool in every case. Agrupado answers `padrao` when the pool gives no
// connection or a step raises (rolled back, nothing reaches the caller); AgrupadoOuErro answers
// `padrao` only without a connection and lets a failing step's error go on after the rollback.

#include <utility>

#include "framework/KvConexao.h"
#include "framework/TClassUtils.h"

namespace kv_interno {

template <class R, class F>
R AgrupadoOuErro(R padrao, F&& passo) {
  TKvConexao c;
  if (!kv::TClassUtils::getConexao(c, kv::TClassUtils::kPool)) return padrao;
  TKvTransacao t(c.Conexao());
  t.StartTransaction();
  R r = passo(*c.Conexao());
  t.Commit();
  return r;
}

template <class R, class F>
R Agrupado(R padrao, F&& passo) {
  try {
    return AgrupadoOuErro(padrao, std::forward<F>(passo));
  } catch (...) {
    return padrao;
  }
}

}  // namespace kv_interno
