/*
 * Supplies the operation names of the two ABRASF generations and a linear search over such lists.
 * The first list is written out literally, while the second is derived from the operation table in
 * abrasf2x and so follows any renaming there.
 */
#include "nfse/providers/frame/Nomes.h"

#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace configurados {

// The first match wins; the pointer aims into ANomes and holds only while that vector is neither
// changed nor destroyed.
const TNomes* Procurar(const std::vector<TNomes>& ANomes, TMetodo AMetodo) {
  for (const TNomes& n : ANomes)
    if (n.Metodo == AMetodo) return &n;
  return nullptr;
}

const std::vector<TNomes>& NomesABRASFv1() {
  // Reply names can't be derived from the operation: RecepcionarLoteRps is answered by
  // EnviarLoteRpsResposta.
  static const std::vector<TNomes> n = {
      {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps",
       "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRps",
       "ConsultarSituacaoLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps",
       "ConsultarNfseRpsResposta"},
      {TMetodo::tmConsultarNFSe, "ConsultarNfse", "ConsultarNfse", "ConsultarNfseResposta"},
      {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfse", "CancelarNfseResposta"},
  };
  return n;
}

const std::vector<TNomes>& NomesABRASFv2() {
  static const std::vector<TNomes> n = [] {
    std::vector<TNomes> r;
    for (TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmRecepcionarSincrono, TMetodo::tmGerar,
                      TMetodo::tmConsultarLote, TMetodo::tmConsultarNFSePorFaixa,
                      TMetodo::tmConsultarNFSePorRps, TMetodo::tmConsultarNFSeServicoPrestado,
                      TMetodo::tmConsultarNFSeServicoTomado, TMetodo::tmCancelarNFSe,
                      TMetodo::tmSubstituirNFSe}) {
      const auto op = abrasf2x::OperacaoAbrasf(m);
      // op->Op fills both operation and action, so the two are identical here.
      r.push_back({m, op->Op, op->Op, op->Resposta});
    }
    return r;
  }();
  return n;
}

}  // namespace configurados
