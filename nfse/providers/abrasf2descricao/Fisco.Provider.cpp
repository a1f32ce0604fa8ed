#include "nfse/providers/abrasf2descricao/Fisco.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

std::string TRAZeROVaZWebserviceFisco203::NameSpace() const {
  return abrasf2x::Declaracao("nfse", fisco::kServico, false);
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceFisco203::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const std::string nome = abrasf2descricao::Minuscula(op->Op);
  // the synchronous batch answers with the asynchronous batch's element
  const std::string resposta =
      AMetodo == TMetodo::tmRecepcionarSincrono ? "EnviarLoteRpsResposta" : op->Resposta;
  TOperacaoSoap o = abrasf2x::Linha("nfse:" + nome, "", SoapAction() + nome,
                                    {nome + "Result", resposta}, {NameSpace()});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "nfse:xml";
  o.Tratamento = TTratamento::CDATA;
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceFisco203::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

void TRAVeZAZaProviderFisco203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigWebServices().AtribVerLote = "versao";
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderFisco203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void RegistrarProvedorFisco() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFisco, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFisco203>);
}
