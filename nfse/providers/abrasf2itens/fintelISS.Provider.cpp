#include "nfse/providers/abrasf2itens/fintelISS.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace fintel {
// The service namespace: the environment's NameSpace of the services table, else the address's
// scheme and host + "/WebService".
std::string Servico(TRAZeROVaZ& AComponente, const std::string& AURL) {
  const std::string ns = abrasf2x::InfoAmbiente(AComponente).NameSpace;
  if (!ns.empty()) return ns;
  const size_t esquema = AURL.find("//");
  const size_t barra = esquema == std::string::npos ? esquema : AURL.find('/', esquema + 2);
  return AURL.substr(0, barra) + "/WebService";
}
}  // namespace fintel

std::optional<TOperacaoSoap> TRAZeROVaZWebservicefintelISS200::Operacao(TMetodo AMetodo) const {
  auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  if (AMetodo == TMetodo::tmConsultarNFSePorFaixa) op->Op = "ConsultarNfseFaixa";
  const std::string f = fintel::Servico(*FPDFeOwner, URL());
  TOperacaoSoap o =
      abrasf2x::Linha("web:" + op->Op, "", f + "/" + op->Op, {op->Op + "Result", op->Resposta},
                      {abrasf2x::Declaracao("web", f, false)});
  o.ParteCabecalho = "web:cabecalho";
  o.ParteDados = "web:xml";
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebservicefintelISS200::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// The attribute goes before the escape is undone as well: an inner document that uses the xsi
// prefix without declaring it would not parse.
std::string TRAZeROVaZWebservicefintelISS200::TratarXmlRetornado(const std::string& ARetorno) {
  const std::string r = SubstituirTexto(ARetorno, " xsi:nil=&quot;true&quot;", "");
  return SubstituirTexto(TRAZeROVaZWebserviceTabela::TratarXmlRetornado(r), " xsi:nil=\"true\"",
                         "");
}

void TRAVeZAZaProviderfintelISS200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigWebServices().AtribVerLote = "versao";
  DefinirNameSpaceUnico(kNameSpaceABRASFv2);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
}

void TRAVeZAZaProviderfintelISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderfintelISS200::DefinirConfiguracao();
  ConfigGeral().DetalharServico = true;
  ConfigAssinar().Rps = false;
  ConfigWebServices().AtribVerLote.clear();
  // a city without one keeps the ABRASF namespace (an empty one would make every RPS fail)
  const std::string ns = ConfigWebServices().Producao.XMLNameSpace;
  if (!ns.empty()) {
    ConfigMsgDados().XmlRps.xmlns = ns;
    DefinirNameSpaceUnico(ns);
  }
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho(ns);
}

void RegistrarProvedorfintelISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::profintelISS, TVersaoNFSe::ve200,
                                       CriarProvider<TRAVeZAZaProviderfintelISS200>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::profintelISS, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderfintelISS202>);
}
