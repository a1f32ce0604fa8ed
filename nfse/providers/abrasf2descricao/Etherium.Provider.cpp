#include "nfse/providers/abrasf2descricao/Etherium.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace etherium {
namespace {

// The operation's name in Etherium's services and its answer element.
struct TOpEtherium {
  std::string Op, Resposta;
};

std::optional<TOpEtherium> Op203(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionarSincrono:
      return TOpEtherium{"RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono"};
    case TMetodo::tmConsultarNFSePorFaixa:
      return TOpEtherium{"ConsultarNfsePorFaixa", "ConsultarNfsePorFaixa"};
    case TMetodo::tmConsultarNFSeServicoPrestado:
    case TMetodo::tmConsultarNFSeServicoTomado:
      return std::nullopt;
    default:
      if (auto op = abrasf2x::OperacaoAbrasf(AMetodo)) return TOpEtherium{op->Op, op->Resposta};
      return std::nullopt;
  }
}

std::optional<TOpEtherium> Op204(TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmConsultarNFSePorFaixa)
    return TOpEtherium{"ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"};
  if (auto op = abrasf2x::OperacaoAbrasf(AMetodo)) return TOpEtherium{op->Op, op->Resposta};
  return std::nullopt;
}

}  // namespace
}  // namespace etherium

// --- 2.03 ------------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceEtherium203::Operacao(TMetodo AMetodo) const {
  const auto op = etherium::Op203(AMetodo);
  if (!op) return std::nullopt;
  const std::string t = etherium::kTempuri;
  return abrasf2x::Linha(op->Op, "", t + op->Op, {op->Op + "Result", op->Resposta},
                         {"xmlns=\"" + t + "\""});
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEtherium203::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

std::string TRAZeROVaZWebserviceEtherium203::TratarXmlRetornado(const std::string& ARetorno) {
  const std::string t = TRAZeROVaZWebserviceTabela::TratarXmlRetornado(ARetorno);
  if (t.find("RecepcionarLoteRpsSincronoResult") == std::string::npos) return t;
  return SubstituirTexto(t, "EnviarLoteRpsResposta", "RecepcionarLoteRpsSincrono");
}

void TRAVeZAZaProviderEtherium203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // Reception and cancellation dates are month/day/year; the note's emission date is read as the
  // note reader reads the same element (a query by RPS could never read it otherwise).
  FpFormatoDataRecebimento = FpFormatoDataHora = TZUZaTipoCampo::tcDatUSA;
  FpFormatoDataEmissao = TZUZaTipoCampo::tcDatHor;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho(etherium::kTempuri);
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderEtherium203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

// --- 2.04 ------------------------------------------------------------------------------------

// Read each time: no local check, an empty entry gives an empty declaration.
std::string TRAZeROVaZWebserviceEtherium204::URLNameSpace() const {
  return FPDFeOwner ? abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace : "";
}

std::string TRAZeROVaZWebserviceEtherium204::NameSpace() const {
  return abrasf2x::Declaracao("ws", URLNameSpace(), false);
}

std::string TRAZeROVaZWebserviceEtherium204::SoapAction() const { return URLNameSpace() + "#"; }

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceEtherium204::Operacao(TMetodo AMetodo) const {
  const auto op = etherium::Op204(AMetodo);
  if (!op) return std::nullopt;
  TOperacaoSoap o = abrasf2x::Linha("ws:" + op->Op, "", SoapAction() + op->Op,
                                    {op->Op + "Result", op->Resposta}, {NameSpace()});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "xml";
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEtherium204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::QuebrasDeLinha};
}

void TRAVeZAZaProviderEtherium204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  abrasf2descricao::DefinirVersao(*this, "2.04");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderEtherium204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void RegistrarProvedoresEtherium() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEtherium, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderEtherium203>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEtherium, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderEtherium204>);
}
