/*
 * Cuts the signed element out of the received text, completes its namespace declarations so that
 * it can stand alone, and passes it to the SSL object, turning every outcome into a bool and a
 * message.
 */
#include "cte/component/internal/CTeAssinaturaRecebida.h"

#include <exception>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/internal/CTeEventosTexto.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/ZEVaVArUtil.h"

namespace ctews {

bool ConferirAssinaturaRecebida(TDFeSSL& SSL, const std::string& Xml, const std::string& raiz,
                                const std::string& inf, std::string& Msg) {
  Msg.clear();
  std::string assinado = ExtrairGrupoComNameSpace(Xml, raiz, cte::TZUZaCTe::kNameSpaceCTe);
  if (assinado.empty()) {
    Msg = "Documento sem o grupo " + raiz + " assinado";
    return false;
  }
  // a signature written with the "ds:" prefix declared further out takes its declaration along
  const size_t inicio = assinado.find("<" + raiz);
  // npos is carried over when the opening tag is not found, so the insertion below is skipped.
  const size_t fim = inicio == std::string::npos ? inicio : assinado.find('>', inicio);
  // Only the opening tag is searched, because a second xmlns:ds on the same tag would be a
  // duplicate attribute, which XML does not allow.
  if (fim != std::string::npos && assinado.find("<ds:") != std::string::npos &&
      assinado.substr(inicio, fim - inicio).find("xmlns:ds=") == std::string::npos)
    assinado.insert(fim, std::string(" xmlns:ds=\"") + kNameSpaceDSig + "\"");
  bool valida = false;
  try {
    valida = SSL.VerificarAssinatura(assinado, Msg, inf);
  } catch (const std::exception& e) {
    Msg = e.what();
  }
  // Keeps the contract of Msg: filled on every false, empty on true, whatever the checker left in
  // it.
  if (!valida && Msg.empty()) Msg = "Assinatura inválida";
  if (valida) Msg.clear();
  return valida;
}

}  // namespace ctews
