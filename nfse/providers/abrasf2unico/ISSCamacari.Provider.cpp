/*
 * Sets up two NFS-e providers on top of the ABRASF 2 base: both turn on the same signatures, but
 * Camacari works with layout 2.01 and its schemas, while Porto Velho sends without validation.
 * Porto Velho also translates its special-regime values through one table that serves both
 * directions and the descriptions. The registration functions hand each provider's factory to the
 * provider manager, which must happen before either can be obtained from it.
 */
#include "nfse/providers/abrasf2unico/ISSCamacari.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

// Flags outside these five keep what the base configuration gave them, so the call has to follow
// the base's DefinirConfiguracao.
void AssinarRpsLoteECancelamento(TConfigAssinar& a) {
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

using R_ = TnfseRegimeEspecialTributacao;
struct TRegimePortoVelho {
  R_ Valor;
  const char* Codigo;
  const char* Descricao;
};
// No code 5.
constexpr TRegimePortoVelho kRegimesPortoVelho[] = {
    {R_::retNenhum, "", ""},
    {R_::retMovimentoMensal, "1", "1 - Movimento Mensal"},
    {R_::retEstimativa, "2", "2 - Estimativa"},
    {R_::retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {R_::retCooperativa, "4", "4 - Cooperativa"},
    {R_::retMicroempresarioEmpresaPP, "6",
     "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {R_::retMicroempresarioIndividual, "7", "7 - Microempresário Individual (MEI)"},
    {R_::retISSQNAutonomos, "8", "8 - ISSQN Profissionais Autônomos"},
    {R_::retISSQNSociedade, "9", "9 - ISSQN de Sociedade de Profissionais PJ"},
};

// The pointer refers to a row of the static table, so it stays valid and must not be freed; a
// value without a row gives null, which both callers turn into an empty text.
const TRegimePortoVelho* RegimePortoVelho(R_ t) {
  for (const TRegimePortoVelho& r : kRegimesPortoVelho)
    if (r.Valor == t) return &r;
  return nullptr;
}

}  // namespace

void TRAVeZAZaProviderISSCamacari201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  AssinarRpsLoteECancelamento(ConfigAssinar());
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

// Its messages are ABRASF's: the ABRASF package of its layout.
std::string TRAVeZAZaProviderISSCamacari201::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

void TRAVeZAZaProviderISSPortoVelho200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  AssinarRpsLoteECancelamento(ConfigAssinar());
  // No package of its own is shipped and ABRASF's does not describe its messages: they are not
  // validated before they go.
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderISSPortoVelho200::RegimeEspecialTributacaoToStr(R_ t) {
  const TRegimePortoVelho* r = RegimePortoVelho(t);
  return r ? r->Codigo : "";
}

// The code is compared with the rows in order, ignoring case. "6" gives
// retMicroempresarioEmpresaPP; "5" matches no row and gives retNenhum with ok false, so ok is what
// tells an unknown code from a real retNenhum.
TnfseRegimeEspecialTributacao TRAVeZAZaProviderISSPortoVelho200::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  for (const TRegimePortoVelho& r : kRegimesPortoVelho)
    if (TextoIgualSemCaixa(s, r.Codigo)) {
      ok = true;
      return r.Valor;
    }
  ok = false;
  return R_::retNenhum;
}

std::string TRAVeZAZaProviderISSPortoVelho200::RegimeEspecialTributacaoDescricao(R_ t) {
  const TRegimePortoVelho* r = RegimePortoVelho(t);
  return r ? r->Descricao : "";
}

void RegistrarProvedorISSCamacari() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSCamacari, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSCamacari201>);
}

void RegistrarProvedorISSPortoVelho() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSPortoVelho, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSPortoVelho200>);
}
