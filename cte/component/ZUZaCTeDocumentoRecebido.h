#pragma once
// TDocumentoRecebido: a document the authority delivered (distribution, query by key) that a
// service named and stored, with the check of its issuer's signature: a document whose signature
// fails is kept and flagged, never taken for good.

#include <string>

namespace cte {

struct TDocumentoRecebido {
  std::string NSU;  // empty outside the distribution
  std::string NomeArq;
  bool AssinaturaValida = false;
  std::string MsgAssinatura;  // why the signature failed; empty when it holds
};

}  // namespace cte
