#pragma once
// The transaction of an operation on a caller's connection: its own when the caller has none
// open (committed by Commit, rolled back when it ends otherwise), the caller's when one is
// open (left alone).

#include <stdexcept>

#include "platform/data/TDBConnection.h"

namespace kv_interno {

class TTransacaoPropria {
 public:
  explicit TTransacaoPropria(TDBConnection* c) : c_(Verifica(c)) {
    if (!c_.InTransaction()) {
      c_.StartTransaction();
      propria_ = true;
    }
  }
  ~TTransacaoPropria() {
    if (propria_ && c_.InTransaction()) {
      try {
        c_.Rollback();
      } catch (...) {
        // the connection went away: nothing is left to undo
      }
    }
  }
  TTransacaoPropria(const TTransacaoPropria&) = delete;
  TTransacaoPropria& operator=(const TTransacaoPropria&) = delete;

  void Commit() {
    if (propria_) c_.Commit();
  }
  TDBConnection& Conexao() { return c_; }

  static TDBConnection& Verifica(TDBConnection* c) {
    if (!c) throw std::invalid_argument("Conexão com o banco de dados não informada.");
    return *c;
  }

 private:
  TDBConnection& c_;
  bool propria_ = false;
};

}  // namespace kv_interno
