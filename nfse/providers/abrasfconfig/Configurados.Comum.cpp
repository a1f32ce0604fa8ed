#include "nfse/providers/abrasfconfig/Configurados.Comum.h"

#include <cctype>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/abrasfv2/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace configurados {

const TNomes* Procurar(const std::vector<TNomes>& ANomes, TMetodo AMetodo) {
  for (const TNomes& n : ANomes)
    if (n.Metodo == AMetodo) return &n;
  return nullptr;
}

const std::vector<TNomes>& NomesABRASFv1() {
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
      r.push_back({m, op->Op, op->Op, op->Resposta});
    }
    return r;
  }();
  return n;
}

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

std::string PastaABRASFv1(TRAZeROVaZProvider& AProvider) {
  std::string raiz = Trim(AProvider.RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "abrasf_v1.00/";
}

}  // namespace configurados
