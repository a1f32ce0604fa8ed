#pragma once
// The local business rules of an NF-e or NFC-e: the rejections SEFAZ would give a note, checked
// on the model before anything is sent, so that the operator sees "225-Rejeição: ..." at once
// instead of after a round trip. Each rule that applies adds its rejection text (code, hyphen,
// reason, exactly as SEFAZ words it); item rules end with "[nItem: N]". No rule stops the check.
//
// The check reads only the model, the few settings below and one clock; it changes nothing and
// never raises for any content of the model (a value too large to compute with counts as not
// matching its total).

#include <string>
#include <vector>

#include "dfe/xml/pcnConversao.h"
#include "nfe/model/pcnNFe.h"
#include "platform/DateTime.h"

class TZEVaVAr;

// What the rules read from the owner component's configuration and environment.
struct TParametrosRegrasNFe {
  // IBGE code of the authorising state (web-service settings' UFCodigo).
  int UFCodigo = 35;
  // Environment of the web services the note goes to.
  TpcnTipoAmbiente Ambiente = TpcnTipoAmbiente::taHomologacao;
  // The configured emission form (normal, or the contingency in force).
  TpcnTipoEmissao FormaEmissao = TpcnTipoEmissao::teNormal;
  // The current time in the component's configured zone. SEFAZ is taken to receive the note
  // 5 minutes after it. Zero: the local wall clock at the moment of the check.
  TDateTime DataHoraAtual;
};

// The parameters of a component: its settings and its clock read now.
TParametrosRegrasNFe ParametrosRegrasNFe(const TZEVaVAr& AComponente);

// The rejection texts that apply to the note, in rule order (empty when it passes).
std::vector<std::string> ListarRegrasNFe(const TNFe& nfe, const TParametrosRegrasNFe& parametros);

// True exactly when no rule applies; then `erros` is empty. Otherwise `erros` is
// "Erro(s) nas Regras de negócios da nota: " + ide/nNF, CR LF, and every rejection text followed
// by CR LF.
bool ValidarRegrasNFe(const TNFe& nfe, const TParametrosRegrasNFe& parametros, std::string& erros);
