#include "nfse/providers/abrasf2outros/Saatri.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

void TNFSeW_Saatri201::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  NrOcorrValorIss = NrOcorrAliquota = 1;
  NrOcorrNIFTomador = 0;
  GerarIDRps = true;
}

void TNFSeW_Saatri201::DefinirIdRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  NFSe().InfID.ID = "rps" + SomenteNumeros(r.Numero) + r.Serie + FpAOwner->TipoRPSToStr(r.Tipo);
}

void TNFSeW_Saatri201::DefinirIdDeclaracao() {
  NFSe().InfID.ID = "Declaracao_" + SomenteNumeros(NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSaatri201::Operacao(TMetodo AMetodo) const {
  const std::string w = abrasf2x::kW;
  return abrasf2outros::LinhaRequest(AMetodo, "nfse", w, w + "/Infse/", "outputXML",
                                     [](TMetodo m, std::string& resposta) {
                                       if (m == TMetodo::tmConsultarNFSePorFaixa)
                                         resposta = "ConsultarNfsePorFaixaResposta";
                                     });
}

std::string TRAZeROVaZWebserviceSaatri201::MontarCabecalhoSeguranca() {
  const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
  return std::string("<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"") + saatri::kWsse +
         "\" xmlns:wsu=\"" + saatri::kWsu +
         "\"><wsse:UsernameToken wsu:Id=\"UsernameToken-18\"><wsse:Username>" +
         EscaparXml(e.WSUser) + "</wsse:Username><wsse:Password Type=\"" + saatri::kPasswordText +
         "\">" + EscaparXml(e.WSSenha) + "</wsse:Password></wsse:UsernameToken></wsse:Security>";
}

void TRAVeZAZaProviderSaatri201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

void RegistrarProvedorSaatri() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSaatri, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSaatri201>);
}
