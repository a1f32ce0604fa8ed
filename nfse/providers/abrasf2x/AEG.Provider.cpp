#include "nfse/providers/abrasf2x/AEG.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace aeg {

inline constexpr const char* kServico = "urn:uWSPortalInteg-IWSPortalInteg";

namespace {

// The document element of a method's message; empty for the others.
std::string RaizDoMetodo(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return "EnviarLoteRpsEnvio";
    case TMetodo::tmRecepcionarSincrono:
      return "EnviarLoteRpsSincronoEnvio";
    case TMetodo::tmGerar:
      return "GerarNfseEnvio";
    case TMetodo::tmConsultarLote:
      return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps:
      return "ConsultarNfseRpsEnvio";
    case TMetodo::tmConsultarNFSePorFaixa:
      return "ConsultarNfsePorFaixaEnvio";
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return "ConsultarNfseServicoPrestadoEnvio";
    case TMetodo::tmConsultarNFSeServicoTomado:
      return "ConsultarNfseServicoTomadoEnvio";
    case TMetodo::tmCancelarNFSe:
      return "CancelarNfseEnvio";
    case TMetodo::tmSubstituirNFSe:
      return "SubstituirNfseEnvio";
    default:
      return "";
  }
}

// The text inside the first element of that local name (any prefix, any case), or, when there is
// none, inside the document element (the range query is built as ConsultarNfseFaixaEnvio).
std::string ConteudoDe(const std::string& ATexto, const std::string& ANome) {
  for (size_t i = ATexto.find('<'); i != std::string::npos; i = ATexto.find('<', i + 1)) {
    if (i + 1 >= ATexto.size() || ATexto[i + 1] == '/' || ATexto[i + 1] == '?' ||
        ATexto[i + 1] == '!')
      continue;
    size_t f = ATexto.find_first_of(" \t\r\n/>", i + 1);
    if (f == std::string::npos) return "";
    const std::string qualificado = ATexto.substr(i + 1, f - i - 1);
    const size_t dois = qualificado.find(':');
    const std::string local =
        dois == std::string::npos ? qualificado : qualificado.substr(dois + 1);
    if (!ANome.empty() && !TextoIgualSemCaixa(local, ANome)) continue;
    const size_t fim = ATexto.find('>', f);
    if (fim == std::string::npos || ATexto[fim - 1] == '/') return "";
    const size_t fecha = ATexto.find("</" + qualificado + ">", fim);
    return fecha == std::string::npos ? "" : ATexto.substr(fim + 1, fecha - fim - 1);
  }
  return ANome.empty() ? "" : ConteudoDe(ATexto, "");
}

}  // namespace
}  // namespace aeg

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceAEG202::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const std::string u = aeg::kServico;
  TOperacaoSoap o = abrasf2x::Linha("urn:" + op->Op, abrasf2x::Declaracao("urn", u),
                                    u + "#" + op->Op, {"return", "DocumentElement"});
  o.Forma = TFormaCorpo::UmaParte;
  return o;
}

// A "return" that holds an escaped reply is read one level; one of markup is left as it is.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceAEG202::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

void TRAVeZAZaProviderAEG202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso),
                               Credencial(TCredencialWS::cwChaveAutorizacao)};
  ConfigGeral().UseCertificateHTTP = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().GerarNSLoteRps = true;
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderAEG202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

// AEG signs nothing, so the root is rebuilt after validation without breaking a signature.
void TRAVeZAZaProviderAEG202::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  if (Response.Erros.Count() > 0) return;
  const std::string raiz = aeg::RaizDoMetodo(aMetodo);
  if (raiz.empty()) return;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const std::string seguranca = "<Seguranca><ChaveAcesso>" + EscaparXml(e.WSChaveAcesso) +
                                "</ChaveAcesso><ChaveAutorizacao>" + EscaparXml(e.WSChaveAutoriz) +
                                "</ChaveAutorizacao></Seguranca>";
  Response.ArquivoEnvio = "<" + raiz + " xmlns=\"" + kNameSpaceABRASFv2 + "\">" +
                          aeg::ConteudoDe(Response.ArquivoEnvio, raiz) + "<MetodoInfo>" +
                          seguranca + "<Versao><VersaoNumero>2.02</VersaoNumero><VersaoMetodo>" +
                          raiz + "</VersaoMetodo></Versao></MetodoInfo></" + raiz + ">";
}

// Every Resultado child is a server message, whatever list the analysis names.
void TRAVeZAZaProviderAEG202::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                      TNFSeWebserviceResponse& R,
                                                      const std::string& /*ALista*/,
                                                      const std::string& /*AItem*/) {
  if (!ANode) return;
  for (const TZUZaXmlNode* r : ANode->Childrens().FindAllAnyNs("Resultado"))
    R.Erros.Adicionar(abrasf::Texto(r, "ResultadoCodigo"), abrasf::Texto(r, "ResultadoErro"), "");
}

void RegistrarProvedorAEG() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAEG, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAEG202>);
}
