#include "nfse/providers/abrasfconfig/TcheInfo.Provider.h"

#include "nfse/core/TConfiguracoesNFSe.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace tcheinfo {

std::string Cabecalho(const TConfiguracoesNFSe& AConfiguracoes) {
  const TGeralConfNFSe& g = AConfiguracoes.Geral();
  const bool producao = AConfiguracoes.WebServices().AmbienteCodigo() == 1;
  return std::string("<cabecalho versao=\"1.00\" xmlns=\"") + kNameSpace +
         "\"><versaoDados>2.04</versaoDados><CodigoIBGE>" +
         (producao ? std::to_string(g.CodigoMunicipio()) : std::string("9999999")) +
         "</CodigoIBGE><CpfCnpj>" + EscaparXml(g.Emitente.WSUser) + "</CpfCnpj><Token>" +
         EscaparXml(g.Emitente.WSSenha) + "</Token></cabecalho>";
}

}  // namespace tcheinfo

std::string TRAZeROVaZWebserviceTcheInfo204::CabecalhoAtual(const std::string& ACab) const {
  return FPConfiguracoes ? tcheinfo::Cabecalho(*FPConfiguracoes) : ACab;
}

std::string TRAZeROVaZWebserviceTcheInfo204::GerarNFSe(const std::string& ACab,
                                                       const std::string& AMSG) {
  return TCliente::GerarNFSe(CabecalhoAtual(ACab), AMSG);
}
std::string TRAZeROVaZWebserviceTcheInfo204::ConsultarNFSePorRps(const std::string& ACab,
                                                                 const std::string& AMSG) {
  return TCliente::ConsultarNFSePorRps(CabecalhoAtual(ACab), AMSG);
}
std::string TRAZeROVaZWebserviceTcheInfo204::Cancelar(const std::string& ACab,
                                                      const std::string& AMSG) {
  return TCliente::Cancelar(CabecalhoAtual(ACab), AMSG);
}

namespace {

using enum TMetodo;

// Procedures of one application server, their actions the procedure's name.
const TLinhaOperacao kTcheInfo204[] = {
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:NfseWebService.CONSULTARNFSERPS",
      .ParteCabecalho = "nfse:Nfsecabecmsg",
      .ParteDados = "nfse:Nfsedadosmsg",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsdaction/ANFSEWEBSERVICE.CONSULTARNFSERPS",
      .Caminho = {"Outputxml", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:NfseWebService.CANCELARNFSE",
      .ParteCabecalho = "nfse:Nfsecabecmsg",
      .ParteDados = "nfse:Nfsedadosmsg",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsdaction/ANFSEWEBSERVICE.CANCELARNFSE",
      .Caminho = {"Outputxml", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmGerar,
     {.Elemento = "nfse:NfseWebService.GERARNFSE",
      .ParteCabecalho = "nfse:Nfsecabecmsg",
      .ParteDados = "nfse:Nfsedadosmsg",
      .SoapAction = "http://www.abrasf.org.br/nfse.xsdaction/ANFSEWEBSERVICE.GERARNFSE",
      .Caminho = {"Outputxml", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceTcheInfo204::Tabela() const {
  return kTcheInfo204;
}

void TRAVeZAZaProviderTcheInfo204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario, "CPF/CNPJ do usuário"),
                               Credencial(TCredencialWS::cwSenha, "Token")};
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  ConfigAssinar().CancelarNFSe = ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().IncluirURI = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // the client builds its own header at each call (tcheinfo::Cabecalho)
  ConfigMsgDados().DadosCabecalho.clear();
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderTcheInfo204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void RegistrarProvedorTcheInfo() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTcheInfo, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderTcheInfo204>);
}
