#include "nfse/providers/abrasf2x/Asten.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

// The operation's namespace ends with a slash; its SOAPAction has one slash only.
std::optional<TOperacaoSoap> TRAZeROVaZWebserviceAsten202::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const std::string w = abrasf2x::kW;
  TOperacaoSoap o = abrasf2x::Linha("nfse:" + op->Op, abrasf2x::Declaracao("nfse", w + "/"),
                                    w + "/" + op->Op, {"return", "outputXML", op->Resposta});
  o.Envoltorio = "parameters";
  return o;
}

void TRAVeZAZaProviderAsten202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwChaveAutorizacao, "", {TServicoCredencial::scEmissao})};
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // No package of its own is shipped and ABRASF's does not describe its messages (its batch carries
  // a Token): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

// The batch of the base with the Token after the provider's identification.
void TRAVeZAZaProviderAsten202::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  if (R.ModoEnvio != TmodoEnvio::meLoteAssincrono && R.ModoEnvio != TmodoEnvio::meLoteSincrono) {
    R.ArquivoEnvio = abrasf::Envelope(P, P.Xml);
    return;
  }
  const std::string& p2 = P.Prefixo2;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  std::string ident = ConfigMsgDados().GerarPrestadorLoteRps
                          ? MontarPrestador("Prestador", p2, p2)
                          : MontarIdentificacao(e.CNPJ, e.InscMun, p2);
  ident += abrasf::Tag(p2, "Token", EscaparXml(e.WSChaveAutoriz));
  R.ArquivoEnvio = abrasf::Envelope(
      P, abrasf::GrupoLoteRps(P, R.NumeroLote, ident, RAVeZAZa().NotasFiscais().Count()));
}

void RegistrarProvedorAsten() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAsten, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAsten202>);
}
