#include "nfse/providers/abrasf2descricao/Fiorilli.Provider.h"

#include <cctype>
#include <regex>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

TRAZeROVaZWebserviceFiorilli200::TRAZeROVaZWebserviceFiorilli200(TRAZeROVaZ* AOwner,
                                                                 TMetodo AMetodo,
                                                                 const std::string& AURL)
    : TRAZeROVaZWebserviceTabela(AOwner, AMetodo, AURL) {
  FPCredenciaisNoCorpo = true;
}

std::string TRAZeROVaZWebserviceFiorilli200::DadosUsuario() const {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return "<username>" + EscaparXml(e.WSUser) + "</username><password>" + EscaparXml(e.WSSenha) +
         "</password>";
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceFiorilli200::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  std::string nome = op->Op;
  nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
  TOperacaoSoap o = abrasf2x::Linha("ws:" + nome, "", nome, {op->Resposta},
                                    {abrasf2x::Declaracao("ws", fiorilli::kServico, false)});
  o.Forma = TFormaCorpo::Nua;
  o.Tratamento = TTratamento::Intacto;
  return o;
}

std::string TRAZeROVaZWebserviceFiorilli200::MontarCorpoRequisicao(
    const std::string& AMensagem, const std::string& ASoapAction,
    const std::vector<std::string>& ANameSpaces, const std::string& ACabecalho) {
  std::string corpo = AMensagem;
  const size_t fim = corpo.rfind("</");
  corpo.insert(fim == std::string::npos ? corpo.size() : fim, DadosUsuario());
  return TRAZeROVaZWebserviceSoap11::MontarCorpoRequisicao(corpo, ASoapAction, ANameSpaces,
                                                           ACabecalho);
}

std::string TRAZeROVaZWebserviceFiorilli200::TratarXmlRetornado(const std::string& ARetorno) {
  if (CorpoSoapVazio(ARetorno)) return "";
  // blanks between tags are no text: they go before the line feeds left in texts are marked
  static const std::regex kEntreTags(">[ \t\r\n]+<");
  std::string t = std::regex_replace(TRAZeROVaZWebserviceSoap11::TratarXmlRetornado(ARetorno),
                                     kEntreTags, "><");
  for (const char* cr : {"&#xd;", "&#xD;"}) t = SubstituirTexto(t, cr, fiorilli::kQuebra);
  t = SubstituirTexto(Trim(t), "\n", fiorilli::kQuebra);
  return LimparRetorno(t, {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::PrefixosNamespace,
                           TPassoLimpeza::QuebrasDeLinha});
}

void TRAVeZAZaProviderFiorilli200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = fiorilli::kQuebra;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  if (a.Assinaturas == TAssinaturas::taConfigProvedor)
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
        true;
  // No 2.00 package is shipped: its messages are not validated before they go.
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderFiorilli200::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  const std::string n = Trim(R.NumeroLote);
  long long valor = 0;
  if (!n.empty() && n.size() <= 18 && SomenteNumeros(n) == n) valor = std::stoll(n);
  R.NumeroLote = std::to_string(valor);
  TRAVeZAZaProviderABRASFv2::MontarPedidoEmite(R);
}

void RegistrarProvedorFiorilli() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFiorilli, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFiorilli200>);
}
