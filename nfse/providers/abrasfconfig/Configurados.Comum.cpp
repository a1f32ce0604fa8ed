#include "nfse/providers/abrasfconfig/Configurados.Comum.h"

#include <cctype>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace configurados {

std::string Maiusculas(std::string ATexto) {
  for (char& c : ATexto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ATexto;
}

void ColetarErrosProprios(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                          const std::string& ALista) {
  if (!ANode) return;
  const TZUZaXmlNode* lista = abrasf::Filho(ANode, ALista);
  if (!lista) lista = ANode;
  auto um = [](const TZUZaXmlNode* e, const char* a, const char* b) {
    std::string t = abrasf::Texto(e, a);
    return t.empty() ? abrasf::Texto(e, b) : t;
  };
  for (const TZUZaXmlNode* e : lista->Childrens().FindAllAnyNs("Erro"))
    R.Erros.Adicionar(um(e, "Codigo", "ErroID"), um(e, "Mensagem", "ErroMensagem"),
                      um(e, "Correcao", "ErroSolucao"));
}

std::string CodificarParaUrl(const std::string& ATexto) {
  static const char* kHexa = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : ATexto) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += kHexa[c >> 4];
      r += kHexa[c & 15];
    }
  }
  return r;
}

}  // namespace configurados
