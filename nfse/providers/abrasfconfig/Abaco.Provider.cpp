#include "nfse/providers/abrasfconfig/Abaco.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

using configurados::TNomes;

TOperacaoSoap LinhaAbaco(const TNomes& n) {
  TOperacaoSoap o = abrasf2x::Linha(
      "e:" + n.Operacao + ".Execute", "", std::string(abaco::kNameSpace) + "action/" + n.Acao,
      {"Outputxml", n.Resposta}, {abrasf2unico::DeclaracaoEnvelope("e", abaco::kNameSpace)});
  o.ParteCabecalho = "e:Nfsecabecmsg";
  o.ParteDados = "e:Nfsedadosmsg";
  return o;
}

}  // namespace

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceAbaco::Operacao(TMetodo AMetodo) const {
  const TNomes* n = configurados::Procurar(configurados::NomesABRASFv1(), AMetodo);
  if (!n) return std::nullopt;
  TNomes s = *n;
  if (AMetodo == TMetodo::tmRecepcionar) s.Operacao = "RecepcionarLoteRPS";
  s.Acao = "A" + configurados::Maiusculas(s.Acao) + ".Execute";
  return LinhaAbaco(s);
}

// Layout 2.04 serves neither the synchronous batch nor the single note.
std::optional<TOperacaoSoap> TRAZeROVaZWebserviceAbaco204::Operacao(TMetodo AMetodo) const {
  if (AMetodo == TMetodo::tmRecepcionarSincrono || AMetodo == TMetodo::tmGerar) return std::nullopt;
  const TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  TNomes s = *n;
  if (AMetodo == TMetodo::tmRecepcionar) s.Operacao = "RecepcionarLoteRPS";
  if (AMetodo == TMetodo::tmConsultarNFSePorFaixa) s.Resposta = "ConsultarNfsePorFaixaResposta";
  s.Operacao = "A24_" + s.Operacao;
  s.Acao = "AA24_" + configurados::Maiusculas(s.Acao) + ".Execute";
  return LinhaAbaco(s);
}

void TRAVeZAZaProviderAbaco::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  DefinirNameSpaceUnico(abaco::kNameSpace);
  // the batch alone, signed as the whole document (its Ids are "id", the reference is empty)
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
  ConfigWebServices().VersaoDados = "V2010";
  ConfigWebServices().VersaoAtrib = "201001";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v2010.xsd");
  // its package declares no namespace: it describes the 1.01 messages, not these
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderAbaco::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "Abaco/1.00/";
}

std::string TRAVeZAZaProviderAbaco::AtributoIdLote(const std::string& ANumLote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"L" + EscaparXml(ANumLote) + "\"";
}

// The messages lose their namespace; the header, built before, keeps Abaco's.
void TRAVeZAZaProviderAbaco101::DefinirConfiguracao() {
  TRAVeZAZaProviderAbaco::DefinirConfiguracao();
  DefinirNameSpaceUnico("");
  ConfigSchemas().Validar = true;
}

void TRAVeZAZaProviderAbaco204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigAssinar().Rps = ConfigAssinar().CancelarNFSe = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "201001";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderAbaco204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void RegistrarProvedoresAbaco() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAbaco, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderAbaco>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAbaco, TVersaoNFSe::ve101,
                                       CriarProvider<TRAVeZAZaProviderAbaco101>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAbaco, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderAbaco204>);
}
